#include "DeferSettingsNotifications.h"

#include "SettingsNotificationManager.h"

DeferSettingsNotifications::~DeferSettingsNotifications() {
  for (auto it = m_vpoManagers.rbegin(); it != m_vpoManagers.rend(); ++it) (*it)->EndDeferredNotifications();
}

void DeferSettingsNotifications::Defer(SettingsNotificationManager& roManager) {
  roManager.BeginDeferredNotifications();
  m_vpoManagers.push_back(&roManager);
}
