/*
 * Hands each visited setting, with the stored change, to the manager's revoke helper.
 */
#include "SettingsNotificationRevoker.h"

#include "SettingsNotificationManager.h"

void SettingsNotificationRevoker::operator()(const SettingIdentifier& kroSetting) const {
  m_poManager->RevokeNotificationHelper(kroSetting, m_oFeatureChangeId);
}
