/*
 * Ties two dimensions supplied by the caller to one capability query: the constructor keeps
 * references to them, and GetCapabilities hands those on to the settings.
 */
#pragma once
// The two dimensions of a dimension-range capability.
#include "CapabilitiesHelper.h"

class Dimension;

class HUBMODEL_API RangeOfDimensionValuesCapabilitiesHelper : public CapabilitiesHelper {
 public:
  explicit RangeOfDimensionValuesCapabilitiesHelper(Dimension& roLeast, Dimension& roGreatest) : m_roLeast(roLeast), m_roGreatest(roGreatest) {}
  DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return DataModelIds::CAPTYPE_DIMENSION_RANGE; }
  Settings::SettingsStateEnum GetCapabilities(const Settings& kroCapabilities,
                                              const SettingIdentifier& kroCapabilityIdWithContext) override;

 private:
  // References, not copies: both dimensions must outlive this helper.
  Dimension& m_roLeast;
  Dimension& m_roGreatest;
};
