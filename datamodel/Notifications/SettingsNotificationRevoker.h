/*
 * Binds a manager to one kind of change, so that visiting a set of settings calls that manager's
 * revoke helper for each.
 */
#pragma once
// Withdraws the staged notifications of each setting it visits.
#include "FeatureChangeId.h"
#include "SettingIdWithContextOperator.h"

class SettingsNotificationManager;

class SettingsNotificationRevoker : public SettingIdWithContextOperator {
 public:
  SettingsNotificationRevoker(SettingsNotificationManager& roManager, const FeatureChangeId& kroChange)
      : m_poManager(&roManager), m_oFeatureChangeId(kroChange) {}
  using SettingIdWithContextOperator::operator();
  void operator()(const SettingIdentifier& kroSetting) const override;

 private:
  // Not owned; the manager must outlive this object.
  SettingsNotificationManager* m_poManager;
  FeatureChangeId m_oFeatureChangeId;
};
