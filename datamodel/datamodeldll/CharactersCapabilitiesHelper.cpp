/*
 * Reads the supported characters into the caller's string and hands back the state of that
 * look-up.
 */
#include "CharactersCapabilitiesHelper.h"

Settings::SettingsStateEnum CharactersCapabilitiesHelper::GetCapabilities(const Settings& kroCapabilities,
                                                 const SettingIdentifier& kroCapabilityIdWithContext) {
  return kroCapabilities.GetStringValue(kroCapabilityIdWithContext, m_rcsCharacters);
}
