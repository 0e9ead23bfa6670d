#include "ListOfValuesCapabilitiesHelper.h"

#include "ListOfValuesSettingsReference.h"
Settings::SettingsStateEnum ListOfValuesCapabilitiesHelper::GetCapabilities(const Settings& kroCapabilities,
                                                 const SettingIdentifier& kroCapabilityIdWithContext) {
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  ListOfValuesSettingsReference oFound = kroCapabilities.GetListOfOptions(kroCapabilityIdWithContext, eState);
  if (eState != Settings::SSET_NONEXISTENT) m_roValues = oFound;
  return eState;
}
