/*
 * Passes the caller's two integers, lower bound first, to the settings' range query and returns
 * its state unchanged.
 */
#include "RangeValuesCapabilitiesHelper.h"

Settings::SettingsStateEnum RangeValuesCapabilitiesHelper::GetCapabilities(const Settings& kroCapabilities,
                                                 const SettingIdentifier& kroCapabilityIdWithContext) {
  return kroCapabilities.GetRangeValues(kroCapabilityIdWithContext, m_riLower, m_riUpper);
}
