/*
 * Passes the caller's vector of resolutions, held by reference, to the settings' resolution-list
 * query and returns its state unchanged.
 */
#include "ResolutionValuesCapabilitiesHelper.h"

#include "Resolution.h"
Settings::SettingsStateEnum ResolutionValuesCapabilitiesHelper::GetCapabilities(const Settings& kroCapabilities,
                                                 const SettingIdentifier& kroCapabilityIdWithContext) {
  return kroCapabilities.GetListOfResolutionValues(kroCapabilityIdWithContext, m_rvResolutions);
}
