/*
 * Holds the default steps a capability kind may override: going one path element up, and copying a
 * found value to the requested identifier unchanged.
 */
#include "CapabilitiesHelper.h"

#include "SettingIdentifier.h"

CapabilitiesHelper::~CapabilitiesHelper() = default;

OdqUniquePtr<SettingIdentifier> CapabilitiesHelper::GetParentCapabilityId(
    const SettingIdentifier& kroCapabilityIdWithContext) const {
  return kroCapabilityIdWithContext.GetCopyWithoutFirstParentSettingId();
}

void CapabilitiesHelper::CopyParentCapabilities(Settings& roCapabilities, const SettingIdentifier& kroFoundAt,
                                                const SettingIdentifier& kroRequested, const SettingIdentifier&) {
  // GetValue needs a place for the state; the copy goes ahead without looking at it.
  Settings::SettingsStateEnum eState;
  roCapabilities.CopyValue(roCapabilities.GetValue(kroFoundAt, eState), kroRequested);
}
