#pragma once
// Holds back the reports of settings instances while it lives: each Defer
// begins one deferral, and the destructor ends every deferral it began.
#include <cstddef>
#include <vector>

#include "HubmodelExport.h"

class SettingsNotificationManager;

class HUBMODEL_API DeferSettingsNotifications {
 public:
  DeferSettingsNotifications() = default;
  ~DeferSettingsNotifications();
  DeferSettingsNotifications(const DeferSettingsNotifications&) = delete;
  DeferSettingsNotifications& operator=(const DeferSettingsNotifications&) = delete;

  void Defer(SettingsNotificationManager& roManager);
  size_t GetNumberOfDeferrals() const { return m_vpoManagers.size(); }

 private:
  std::vector<SettingsNotificationManager*> m_vpoManagers;
};
