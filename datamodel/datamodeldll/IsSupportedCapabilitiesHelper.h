#pragma once
// The Boolean of an is-supported capability (no test of support).
#include "CapabilitiesHelper.h"


class HUBMODEL_API IsSupportedCapabilitiesHelper : public CapabilitiesHelper {
 public:
  explicit IsSupportedCapabilitiesHelper(bool& rfValue) : m_rfValue(rfValue) {}
  DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return DataModelIds::CAPTYPE_IS_SUPPORTED; }
  Settings::SettingsStateEnum GetCapabilities(const Settings& kroCapabilities,
                                              const SettingIdentifier& kroCapabilityIdWithContext) override;

 private:
  bool& m_rfValue;
};
