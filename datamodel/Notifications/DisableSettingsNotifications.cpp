#include "DisableSettingsNotifications.h"

#include "SettingsNotificationManager.h"

DisableSettingsNotifications::~DisableSettingsNotifications() {
  for (auto it = m_vpoManagers.rbegin(); it != m_vpoManagers.rend(); ++it) (*it)->EnableNotifications();
}

void DisableSettingsNotifications::Disable(SettingsNotificationManager& roManager) {
  roManager.DisableNotifications();
  m_vpoManagers.push_back(&roManager);
}
