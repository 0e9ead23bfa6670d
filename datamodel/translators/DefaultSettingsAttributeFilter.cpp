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
       {DM::FEAT_EFFECTIVE_COL, DM::FEAT_APPLICATION_COL, DM::FEAT_FEED_ORIENTATION,
        DM::FEAT_MSDEVCAP_INPUT_TRAY, DM::FEAT_ZEVOZE_FIRSTTIME, DM::FEAT_PRINT_Jtkf,
        DM::FEAT_MAX_RECIPIENTS_COL_SUPPORTED, DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT,
        DM::FEAT_ZEVOZE_REMOVE_RECIPIENT_PROMPT, DM::FEAT_ZEVOZE_PERSIST_RECIPIENTS,
        DM::FEAT_ZEVOZE_PERSIST_COVERSHEET_NOTES})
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
