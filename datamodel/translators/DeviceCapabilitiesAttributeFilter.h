#pragma once
// Lets through the settings and capabilities of features whose capabilities
// come from the device (status features excepted), and screens the items of
// lists of features by the feature each names. Secret features never leave
// through it.
#include "AttributeFilter.h"

class HUBMODEL_API DeviceCapabilitiesAttributeFilter : public AttributeFilter {
 public:
  DeviceCapabilitiesAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                    DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                    DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  ~DeviceCapabilitiesAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool FiltersFeatureListItems() const override { return true; }
  // The two identifiers are not read: the named feature decides.
  bool MayFeatureListItemParticipateInExport(const SettingIdentifier& kroList,
                                             const SettingIdentifier& kroItem,
                                             const FeatureId& kroValue) const override;
  bool MayFeatureListItemParticipateInImport(const SettingIdentifier& kroList,
                                             const SettingIdentifier& kroItem,
                                             const FeatureId& kroValue) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

 private:
  DeviceCapabilitiesAttributeFilter(const DeviceCapabilitiesAttributeFilter& kroOther);
  bool MayFeatureListItemParticipate(const FeatureId& kroValue) const;
};
