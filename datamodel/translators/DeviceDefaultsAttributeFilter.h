#pragma once
// Lets through the features whose capabilities come from the device, for the
// defaults a capabilities document carries. Features only.
// Secret features never leave through it.

#include "AttributeFilter.h"

class HUBMODEL_API DeviceDefaultsAttributeFilter : public AttributeFilter {
 public:
  DeviceDefaultsAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  ~DeviceDefaultsAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

 private:
  DeviceDefaultsAttributeFilter(const DeviceDefaultsAttributeFilter& kroOther);
};
