#include "DevModeAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;
DevModeAttributeFilter::DevModeAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                               DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                               DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN, false, true) {
  // The table's passwords are left out: a stored export never carries them.
  for (int32_t iFeature :
       {DM::FEAT_MSDEVCAP_INPUT_TRAY, DM::FEAT_ZEVOZE_FIRSTTIME,
        DM::FEAT_MAX_RECIPIENTS_COL_SUPPORTED, DM::FEAT_ZEVOZE_ADD_DUPLICATE_RECIPIENTS_PROMPT,
        DM::FEAT_ZEVOZE_REMOVE_RECIPIENT_PROMPT, DM::FEAT_ZEVOZE_PERSIST_RECIPIENTS,
        DM::FEAT_ZEVOZE_PERSIST_COVERSHEET_NOTES, DM::FEAT_RECIPIENT_NAME_PREFERENCE,
        DM::FEAT_SENDER_NAME_PREFERENCE, DM::FEAT_JOB_NAME_PREFERENCE})
    m_oFixedFeatureList.insert(static_cast<DM::tagFeatureEnum>(iFeature));
}

DevModeAttributeFilter::DevModeAttributeFilter(const DevModeAttributeFilter& kroOther) = default;

DevModeAttributeFilter::~DevModeAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> DevModeAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new DevModeAttributeFilter(*this));
}

bool DevModeAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                    bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  if (IsSecretKeptOut(kroSettingIdWithContext)) return false;
  return Decide(kroSettingIdWithContext, fIsList,
                IsDevModeParticipation(kroSettingIdWithContext, DM::E_DEVMODE_SAVE_ONLY),
                &AttributeFilter::MayParticipateInExport);
}

bool DevModeAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                    bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Decide(kroSettingIdWithContext, fIsList,
                IsDevModeParticipation(kroSettingIdWithContext, DM::E_DEVMODE_LOAD_ONLY),
                &AttributeFilter::MayParticipateInImport);
}

bool DevModeAttributeFilter::IsInFixedFeatureList(const SettingIdentifier& kroSettingIdWithContext) const {
  return m_oFixedFeatureList.count(kroSettingIdWithContext.GetLeafFeatureEnum()) != 0;
}

bool DevModeAttributeFilter::IsDevModeParticipation(const SettingIdentifier& kroSettingIdWithContext,
                                                    DM::DevmodeParticipationEnum eOneWay) {
  const DM::DevmodeParticipationEnum e =
      kroSettingIdWithContext.GetFeatureIdByRef().GetDevmodeParticipationEnum();
  return e == DM::E_DEVMODE_SAVE_AND_LOAD || e == eOneWay;
}
