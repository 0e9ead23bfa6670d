#pragma once
// Lets through the settings kept with the device: device features, and the
// members of device lists. Features only.
// Secret features never leave through it.

#include "AttributeFilter.h"

class HUBMODEL_API DeviceSettingsAttributeFilter : public AttributeFilter {
 public:
  DeviceSettingsAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  ~DeviceSettingsAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

 private:
  DeviceSettingsAttributeFilter(const DeviceSettingsAttributeFilter& kroOther);
};
