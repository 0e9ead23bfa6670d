#include "DeviceCapabilitiesAttributeFilter.h"

#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

DeviceCapabilitiesAttributeFilter::DeviceCapabilitiesAttributeFilter(
    const FeaturePolicies& kroFeaturePolicies, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN, false, true) {}

DeviceCapabilitiesAttributeFilter::DeviceCapabilitiesAttributeFilter(
    const DeviceCapabilitiesAttributeFilter& kroOther) = default;

DeviceCapabilitiesAttributeFilter::~DeviceCapabilitiesAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> DeviceCapabilitiesAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new DeviceCapabilitiesAttributeFilter(*this));
}

bool DeviceCapabilitiesAttributeFilter::MayParticipateInExport(
    const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const {
  if (IsSecretKeptOut(kroSettingIdWithContext)) return false;
  return Decide(kroSettingIdWithContext, fIsList,
                m_kroFeaturePolicies.IsSavedInDeviceCapabilties(kroSettingIdWithContext),
                &AttributeFilter::MayParticipateInExport);
}

bool DeviceCapabilitiesAttributeFilter::MayParticipateInImport(
    const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const {
  return Decide(kroSettingIdWithContext, fIsList,
                m_kroFeaturePolicies.IsLoadedFromDeviceCapabilties(kroSettingIdWithContext),
                &AttributeFilter::MayParticipateInImport);
}

bool DeviceCapabilitiesAttributeFilter::MayFeatureListItemParticipate(const FeatureId& kroValue) const {
  return m_kroFeaturePolicies.IsSavedInDeviceCapabilties(kroValue) ==
         (m_eIncludeOrExcludeFeatures == DM::IOEFE_INCLUSIVE);
}

bool DeviceCapabilitiesAttributeFilter::MayFeatureListItemParticipateInExport(
    const SettingIdentifier&, const SettingIdentifier&, const FeatureId& kroValue) const {
  return MayFeatureListItemParticipate(kroValue);
}

bool DeviceCapabilitiesAttributeFilter::MayFeatureListItemParticipateInImport(
    const SettingIdentifier&, const SettingIdentifier&, const FeatureId& kroValue) const {
  return MayFeatureListItemParticipate(kroValue);
}
