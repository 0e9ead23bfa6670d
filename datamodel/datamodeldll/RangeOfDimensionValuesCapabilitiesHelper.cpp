/*
 * Passes the caller's two dimensions, held by reference, to the settings' dimension-range query
 * and returns its state unchanged.
 */
#include "RangeOfDimensionValuesCapabilitiesHelper.h"

Settings::SettingsStateEnum RangeOfDimensionValuesCapabilitiesHelper::GetCapabilities(const Settings& kroCapabilities,
                                                 const SettingIdentifier& kroCapabilityIdWithContext) {
  return kroCapabilities.GetDimensionRangeValues(kroCapabilityIdWithContext, m_roLeast, m_roGreatest);
}
