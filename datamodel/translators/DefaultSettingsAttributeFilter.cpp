#include "DefaultSettingsAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;
DefaultSettingsAttributeFilter::DefaultSettingsAttributeFilter(
    const FeaturePolicies& kroFeaturePolicies, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures, DM::DataModelModeEnum eDataModelMode)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_ANY_UNSPECIFIED, false, true),
      m_eDataModelMode(eDataModelMode) {
  // The table's passwords are left out: a stored export never carries them.
  for (int32_t iFeature :
       {477 /* kvnd-effective-col */, 478 /* kvnd-application-col */, 48 /* feed-orientation */,
        599 /* kvnd-msdevcap-input-tray */, 333 /* kvnd-zevoze-firsttime */, 286 /* kvnd-print-jtkf */,
        350 /* max-recipients-col-supported */, 351 /* kvnd-zevoze-add-duplicate-recipients-prompt */,
        352 /* kvnd-zevoze-remove-recipient-prompt */, 353 /* kvnd-zevoze-persist-recipients */,
        354 /* kvnd-zevoze-persist-coversheet-notes */})
    m_oFixedFeatureList.insert(static_cast<DM::tagFeatureEnum>(iFeature));
}

DefaultSettingsAttributeFilter::DefaultSettingsAttributeFilter(
    const DefaultSettingsAttributeFilter& kroOther) = default;

DefaultSettingsAttributeFilter::~DefaultSettingsAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> DefaultSettingsAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new DefaultSettingsAttributeFilter(*this));
}

bool DefaultSettingsAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                            bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  if (IsSecretKeptOut(kroSettingIdWithContext)) return false;
  return Decide(kroSettingIdWithContext, fIsList,
                m_kroFeaturePolicies.IsSavedInDefaultSettings(kroSettingIdWithContext, m_eDataModelMode),
                &AttributeFilter::MayParticipateInExport);
}

bool DefaultSettingsAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                            bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Decide(kroSettingIdWithContext, fIsList,
                m_kroFeaturePolicies.IsLoadedFromDefaultSettings(kroSettingIdWithContext, m_eDataModelMode),
                &AttributeFilter::MayParticipateInImport);
}

bool DefaultSettingsAttributeFilter::IsInFixedFeatureList(
    const SettingIdentifier& kroSettingIdWithContext) const {
  return m_oFixedFeatureList.count(kroSettingIdWithContext.GetLeafFeatureEnum()) != 0;
}
