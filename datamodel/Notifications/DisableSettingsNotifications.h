#pragma once
// Silences the reports of settings instances while it lives: each Disable
// takes one disable of the instance's notification manager, and the
// destructor gives every one of them back.
#include <cstddef>
#include <vector>

#include "HubmodelExport.h"

class SettingsNotificationManager;

class HUBMODEL_API DisableSettingsNotifications {
 public:
  DisableSettingsNotifications() = default;
  ~DisableSettingsNotifications();
  DisableSettingsNotifications(const DisableSettingsNotifications&) = delete;
  DisableSettingsNotifications& operator=(const DisableSettingsNotifications&) = delete;

  void Disable(SettingsNotificationManager& roManager);
  size_t GetNumberOfDisables() const { return m_vpoManagers.size(); }

 private:
  std::vector<SettingsNotificationManager*> m_vpoManagers;
};
