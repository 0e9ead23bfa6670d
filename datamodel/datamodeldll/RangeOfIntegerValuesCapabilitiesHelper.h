/*
 * Ties a vector supplied by the caller to one capability query, so the ranges are exchanged
 * through that vector and the return value carries just the state.
 */
#pragma once
// The integer ranges of a list-of-ranges capability, in stored order.
#include "CapabilitiesHelper.h"
#include <vector>

class RangeOfInteger;

class HUBMODEL_API RangeOfIntegerValuesCapabilitiesHelper : public CapabilitiesHelper {
 public:
  explicit RangeOfIntegerValuesCapabilitiesHelper(std::vector<RangeOfInteger>& rvRanges) : m_rvRanges(rvRanges) {}
  DataModelIds::CapabilityTypeEnum GetCapabilityType() const override { return DataModelIds::CAPTYPE_LIST_OF_RANGES; }
  Settings::SettingsStateEnum GetCapabilities(const Settings& kroCapabilities,
                                              const SettingIdentifier& kroCapabilityIdWithContext) override;

 private:
  // Held by reference, so the vector must outlive this helper.
  std::vector<RangeOfInteger>& m_rvRanges;
};
