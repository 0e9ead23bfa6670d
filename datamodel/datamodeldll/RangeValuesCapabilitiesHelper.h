/*
 * Ties two integers supplied by the caller to one capability query, so the bounds travel through
 * them and the return value carries just the state.
 */
#pragma once
// The bounds of an integer-range capability.
#include "CapabilitiesHelper.h"


class HUBMODEL_API RangeValuesCapabilitiesHelper : public CapabilitiesHelper {
 public:
  explicit RangeValuesCapabilitiesHelper(int& riLower, int& riUpper) : m_riLower(riLower), m_riUpper(riUpper) {}
  DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return DataModelIds::CAPTYPE_INT_RANGE; }
  Settings::SettingsStateEnum GetCapabilities(const Settings& kroCapabilities,
                                              const SettingIdentifier& kroCapabilityIdWithContext) override;

 private:
  // Both integers must outlive this helper.
  int& m_riLower;
  int& m_riUpper;
};
