#include "IsSupportedCapabilitiesHelper.h"

Settings::SettingsStateEnum IsSupportedCapabilitiesHelper::GetCapabilities(const Settings& kroCapabilities,
                                                 const SettingIdentifier& kroCapabilityIdWithContext) {
  return kroCapabilities.GetBooleanValue(kroCapabilityIdWithContext, m_rfValue);
}
