/*
 * Passes the caller's vector of ranges, held by reference, to the settings' list-of-ranges query
 * and returns its state unchanged.
 */
#include "RangeOfIntegerValuesCapabilitiesHelper.h"

#include "RangeOfInteger.h"
Settings::SettingsStateEnum RangeOfIntegerValuesCapabilitiesHelper::GetCapabilities(const Settings& kroCapabilities,
                                                 const SettingIdentifier& kroCapabilityIdWithContext) {
  return kroCapabilities.GetListOfRangeValues(kroCapabilityIdWithContext, m_rvRanges);
}
