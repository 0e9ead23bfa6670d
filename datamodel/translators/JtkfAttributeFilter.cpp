/*
 * Selects the settings that take part in a job ticket, either as a stored file or as printed. The
 * constructor settles the purpose once, and both tests branch on it to choose the policy question
 * that fits. The answer goes to Decide together with the test of the same direction. Export has
 * one more step than import, since secrets are held back only on the way out.
 */
#include "JtkfAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeaturePolicies.h"
#include "FeatureServices.h"
#include "PlatformTypes.h"

namespace DM = DataModelIds;

JtkfAttributeFilter::JtkfAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                         DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                         DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures,
                                         DM::FeaturesParticipatingInFormatEnum epfeParticipatingFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_ONLY_SPECIFIED),
      m_epfeParticipatingFeatures(epfeParticipatingFeatures) {
  const bool fKnown = (m_epfeParticipatingFeatures == DataModelIds::FPE_JTKF_FILE_FEATURES) ||
                      (m_epfeParticipatingFeatures == DataModelIds::FPE_JTKF_PRINT_FEATURES);
  // The report has to come before the replacement below, because its message prints the value that
  // was passed in.
  X_VERIFY(((m_epfeParticipatingFeatures == DataModelIds::FPE_JTKF_FILE_FEATURES) ||
            (m_epfeParticipatingFeatures == DataModelIds::FPE_JTKF_PRINT_FEATURES)),
           u"The specified feature filter enum value %s (%ld, 0x%lx) is not valid for JtkfAttributeFilter. "
           u"Replacing it "
           u"with DataModelIds::FPE_JTKF_PRINT_FEATURES.",
           FeatureServices::GetDebugDisplayStringForParticipatingFeatures(m_epfeParticipatingFeatures)
               .GetLpcwstr(),
           static_cast<LONG>(m_epfeParticipatingFeatures), static_cast<DWORD>(m_epfeParticipatingFeatures));
  // From here on the purpose is one of two values, which lets both tests treat everything that is
  // not the file purpose as print. A filter created with 5, for example, is reported and then
  // works as 218. The secrets flag after this line depends on the corrected value.
  if (!fKnown) m_epfeParticipatingFeatures = DM::FPE_JTKF_PRINT_FEATURES;
  // A ticket file is stored; the printed ticket carries what the printer needs.
  m_fKeepsSecretsOut = m_epfeParticipatingFeatures == DM::FPE_JTKF_FILE_FEATURES;
}

JtkfAttributeFilter::JtkfAttributeFilter(const JtkfAttributeFilter& kroOther) = default;

JtkfAttributeFilter::~JtkfAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> JtkfAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new JtkfAttributeFilter(*this));
}

bool JtkfAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                 bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  // Returns without going through Decide, so neither the policies nor the base class rules can let
  // a withheld secret back in.
  if (IsSecretKeptOut(kroSettingIdWithContext)) return false;
  // What a file saves and what it loads are separate policies, so a setting may be written but not
  // read back, or the reverse. The print purpose asks the same question in both directions.
  const bool fSelected = m_epfeParticipatingFeatures == DM::FPE_JTKF_FILE_FEATURES
                             ? m_kroFeaturePolicies.IsSavedInJtkf(kroSettingIdWithContext)
                             : m_kroFeaturePolicies.IsPrintedInJtkf(kroSettingIdWithContext);
  return Decide(kroSettingIdWithContext, fIsList, fSelected, &AttributeFilter::MayParticipateInExport);
}

bool JtkfAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                 bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  const bool fSelected = m_epfeParticipatingFeatures == DM::FPE_JTKF_FILE_FEATURES
                             ? m_kroFeaturePolicies.IsLoadedFromJtkf(kroSettingIdWithContext)
                             : m_kroFeaturePolicies.IsPrintedInJtkf(kroSettingIdWithContext);
  return Decide(kroSettingIdWithContext, fIsList, fSelected, &AttributeFilter::MayParticipateInImport);
}
