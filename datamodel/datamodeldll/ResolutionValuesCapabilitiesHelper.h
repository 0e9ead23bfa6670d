/*
 * Ties a vector supplied by the caller to one capability query, so the resolutions are exchanged
 * through that vector and the return value carries just the state.
 */
#pragma once
// The supported resolutions of a resolution feature, in stored order.
#include "CapabilitiesHelper.h"
#include <vector>

class Resolution;

class HUBMODEL_API ResolutionValuesCapabilitiesHelper : public CapabilitiesHelper {
 public:
  explicit ResolutionValuesCapabilitiesHelper(std::vector<Resolution>& rvResolutions) : m_rvResolutions(rvResolutions) {}
  DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return DataModelIds::CAPTYPE_SUPPORTED_VALUES; }
  Settings::SettingsStateEnum GetCapabilities(const Settings& kroCapabilities,
                                              const SettingIdentifier& kroCapabilityIdWithContext) override;

 private:
  // Held by reference, so the vector must outlive this helper.
  std::vector<Resolution>& m_rvResolutions;
};
