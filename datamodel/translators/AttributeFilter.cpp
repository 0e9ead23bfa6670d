#include "AttributeFilter.h"

#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

AttributeFilter::AttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                 DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                 DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures,
                                 UnspecifiedAttributePolicyEnumType eUnspecifiedAttributePolicy, bool fNoFiltering,
                                 bool fKeepsSecretsOut)
    : m_kroFeaturePolicies(kroFeaturePolicies),
      m_eIncludeOrExcludeContexts(eIncludeOrExcludeContexts),
      m_eIncludeOrExcludeFeatures(eIncludeOrExcludeFeatures),
      m_eUnspecifiedAttributePolicy(eUnspecifiedAttributePolicy),
      m_fNoFiltering(fNoFiltering),
      m_fKeepsSecretsOut(fKeepsSecretsOut) {}

AttributeFilter::~AttributeFilter() = default;

bool AttributeFilter::MayExportUnspecifiedAttribute(const Settings&, const Attribute&) const { return false; }

bool AttributeFilter::MayFeatureListItemParticipateInExport(const SettingIdentifier&, const SettingIdentifier&,
                                                            const FeatureId&) const {
  return true;
}

bool AttributeFilter::MayFeatureListItemParticipateInImport(const SettingIdentifier&, const SettingIdentifier&,
                                                            const FeatureId&) const {
  return true;
}

bool AttributeFilter::IsManagedParentToUnspecifyIfNotFound(const SettingIdentifier& kroSettingIdWithContext) const {
  return kroSettingIdWithContext.IsFeatureIdentifier() &&
         kroSettingIdWithContext.GetFeatureIdByRef().GetParentTypeEnum() == DM::E_MANAGED_CONTEXT_PARENT &&
         PassesContextTest(kroSettingIdWithContext);
}

bool AttributeFilter::IsManagedParentToResetToDefaults(const SettingIdentifier& kroSettingIdWithContext) const {
  return AttributeFilter::IsManagedParentToUnspecifyIfNotFound(kroSettingIdWithContext);
}

bool AttributeFilter::IsInFixedFeatureList(const SettingIdentifier&) const { return false; }

bool AttributeFilter::PassesContextTest(const SettingIdentifier& kroSettingIdWithContext) const {
  if (m_eIncludeOrExcludeContexts != DM::IOECONTEXT_EXCLUSIVE) return true;
  return kroSettingIdWithContext.GetFeatureIdByRef().GetParentTypeEnum() != DM::E_QTSY_XXX_CONTEXT_PARENT;
}

namespace {

// Steps shared by the participation and validation tests; the parent is
// asked with the caller's own test.
template <class AskParent>
bool DecideByModes(const AttributeFilter& kroFilter, const SettingIdentifier& kroSettingIdWithContext,
                   bool fSelectedByRule, AskParent fnAskParent) {
  const bool fSelected =
      fSelectedByRule && (!kroSettingIdWithContext.IsFeatureIdentifier() || kroFilter.PassesContextTest(kroSettingIdWithContext));
  if (kroFilter.GetIncludeOrExcludeFeatures() == DM::IOEFE_INCLUSIVE) return fSelected;
  if (!fSelected) return true;
  const OdqUniquePtr<SettingIdentifier> apoParent = kroSettingIdWithContext.GetSettingParent();
  return apoParent ? fnAskParent(*apoParent) : false;
}

}  // namespace

bool AttributeFilter::Decide(const SettingIdentifier& kroSettingIdWithContext, bool fIsList, bool fSelectedByRule,
                             ParticipationTest pfnSameTest) const {
  return DecideByModes(*this, kroSettingIdWithContext, fSelectedByRule,
                       [&](const SettingIdentifier& kroParent) { return (this->*pfnSameTest)(kroParent, fIsList); });
}

bool AttributeFilter::IsValidatedHelper(const SettingIdentifier& kroSettingIdWithContext,
                                        ValidationPolicy pfnPolicy) const {
  return DecideByModes(*this, kroSettingIdWithContext, (m_kroFeaturePolicies.*pfnPolicy)(kroSettingIdWithContext),
                       [&](const SettingIdentifier& kroParent) { return IsValidatedHelper(kroParent, pfnPolicy); });
}

bool AttributeFilter::IsSupportForFeatureValidated(const SettingIdentifier& kroSettingIdWithContext) const {
  return IsValidatedHelper(kroSettingIdWithContext, &FeaturePolicies::IsSupportForFeatureValidated);
}

bool AttributeFilter::AreValuesForFeatureValidated(const SettingIdentifier& kroSettingIdWithContext) const {
  return IsValidatedHelper(kroSettingIdWithContext, &FeaturePolicies::AreValuesForFeatureValidated);
}

CXString AttributeFilter::GetDebugDisplayString(UnspecifiedAttributePolicyEnumType ePolicy) {
  switch (ePolicy) {
    case E_ALLOW_ONLY_SPECIFIED:
      return CXString(u"E_ALLOW_ONLY_SPECIFIED");
    case E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN:
      return CXString(u"E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN");
    case E_ALLOW_ANY_UNSPECIFIED:
      return CXString(u"E_ALLOW_ANY_UNSPECIFIED");
  }
  X_UNREACHABLE(u"Unrecognized UnspecifiedAttributePolicyEnumType value of %ld (0x%lx). You may need to update "
                u"GetDebugDisplayString() with a recently added enum value.",
                static_cast<LONG>(ePolicy), static_cast<DWORD>(ePolicy));
  return CXString(u"UNKNOWN!");
}

CXString AttributeFilter::GetDebugDisplayString() const {
  return GetDebugDisplayString(m_eIncludeOrExcludeFeatures, m_eIncludeOrExcludeContexts,
                               m_eUnspecifiedAttributePolicy, m_fNoFiltering);
}

CXString AttributeFilter::GetDebugDisplayString(DM::IncludeOrExcludeFeaturesEnum eFeatures,
                                                DM::IncludeOrExcludeContextsEnum eContexts,
                                                UnspecifiedAttributePolicyEnumType ePolicy, bool fNoFiltering) {
  const auto Mode = [](bool fInclusive) { return fInclusive ? u"Including" : u"Excluding"; };
  const CXString csPolicy = GetDebugDisplayString(ePolicy);
  return OrdanUtilities::SafeFormatString(u"%s features ,%s context features, %s%s",
                                          Mode(eFeatures == DM::IOEFE_INCLUSIVE),
                                          Mode(eContexts == DM::IOECONTEXT_INCLUSIVE), csPolicy.GetLpcwstr(),
                                          fNoFiltering ? u" <NO FILTERING!>" : u"");
}

bool AttributeFilter::IsSecretFeature(DM::tagFeatureEnum eFeature) {
  switch (static_cast<int32_t>(eFeature)) {
    case DM::FEAT_JOB_PASSWORD:                   // job-password
    case DM::FEAT_SAVE_PASSWORD:                  // save-password
    case DM::FEAT_JOB_ACCOUNTING_USER_PASSCODE:   // job-accounting-user-passcode
    case DM::FEAT_JOB_BILLING_PASSCODE:           // job-billing-passcode
    case DM::FEAT_JOB_ORIGINATING_USER_PASSWORD:  // job-originating-user-password
    case DM::FEAT_ENCRYPTED_PASSPHRASE:           // encrypted-passphrase
      return true;
    default:
      return false;
  }
}

bool AttributeFilter::IsSecretKeptOut(const SettingIdentifier& kroSettingIdWithContext) const {
  return m_fKeepsSecretsOut && kroSettingIdWithContext.IsFeatureIdentifier() &&
         IsSecretFeature(kroSettingIdWithContext.GetLeafFeatureEnum());
}
