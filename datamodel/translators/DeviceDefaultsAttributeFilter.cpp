#include "DeviceDefaultsAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;
DeviceDefaultsAttributeFilter::DeviceDefaultsAttributeFilter(
    const FeaturePolicies& kroFeaturePolicies, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN, false, true) {}

DeviceDefaultsAttributeFilter::DeviceDefaultsAttributeFilter(const DeviceDefaultsAttributeFilter& kroOther) =
    default;

DeviceDefaultsAttributeFilter::~DeviceDefaultsAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> DeviceDefaultsAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new DeviceDefaultsAttributeFilter(*this));
}

bool DeviceDefaultsAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                           bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  if (IsSecretKeptOut(kroSettingIdWithContext)) return false;
  return Decide(
      kroSettingIdWithContext, fIsList,
      kroSettingIdWithContext.GetFeatureIdByRef().GetCapabilitySourceEnum() == DM::E_CAPSOURCE_DEVICE,
      &AttributeFilter::MayParticipateInExport);
}

bool DeviceDefaultsAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                           bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Decide(
      kroSettingIdWithContext, fIsList,
      kroSettingIdWithContext.GetFeatureIdByRef().GetCapabilitySourceEnum() == DM::E_CAPSOURCE_DEVICE,
      &AttributeFilter::MayParticipateInImport);
}
