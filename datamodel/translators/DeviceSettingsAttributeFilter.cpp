#include "DeviceSettingsAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;
DeviceSettingsAttributeFilter::DeviceSettingsAttributeFilter(
    const FeaturePolicies& kroFeaturePolicies, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN, false, true) {}

DeviceSettingsAttributeFilter::DeviceSettingsAttributeFilter(const DeviceSettingsAttributeFilter& kroOther) =
    default;

DeviceSettingsAttributeFilter::~DeviceSettingsAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> DeviceSettingsAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new DeviceSettingsAttributeFilter(*this));
}

bool DeviceSettingsAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                           bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  if (IsSecretKeptOut(kroSettingIdWithContext)) return false;
  return Decide(kroSettingIdWithContext, fIsList,
                m_kroFeaturePolicies.IsSavedInDeviceSettings(kroSettingIdWithContext),
                &AttributeFilter::MayParticipateInExport);
}

bool DeviceSettingsAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                           bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Decide(kroSettingIdWithContext, fIsList,
                m_kroFeaturePolicies.IsLoadedFromDeviceSettings(kroSettingIdWithContext),
                &AttributeFilter::MayParticipateInImport);
}
