#pragma once
// An event about one setting of one settings instance. It equals only an
// event notification of the same event about an equal setting of the same
// instance, and orders by event, then capability type, then path, then
// instance.
#include "EventNotification.h"
#include "HubmodelExport.h"
#include "SettingIdentifier.h"

class HUBMODEL_API EventWithFeatureNotification : public EventNotification {
 public:
  EventWithFeatureNotification(const EventId& kroEventId, const SettingIdentifier& kroSetting, void* pvParam,
                               DataModelIds::SettingsEnum eSettingsInstance = DataModelIds::SETTINGS_CURRENT)
      : EventNotification(kroEventId, pvParam), m_oSettingWithContext(kroSetting), m_eSettingsInstance(eSettingsInstance) {}
  EventWithFeatureNotification(const EventWithFeatureNotification&) = default;
  EventWithFeatureNotification& operator=(const EventWithFeatureNotification& kroOther) {
    EventNotification::operator=(kroOther);
    m_oSettingWithContext = kroOther.m_oSettingWithContext;
    m_eSettingsInstance = kroOther.m_eSettingsInstance;
    return *this;
  }
  ~EventWithFeatureNotification() override;

  bool IsEqual(const INotification& kroOther) const override;
  bool LessThan(const INotification& kroOther) const override;
  std::unique_ptr<INotification> Clone() const override;

  const SettingIdentifier& GetFeatureIdWithContext() const { return m_oSettingWithContext; }
  DataModelIds::tagFeatureEnum GetFeatureEnum() const { return m_oSettingWithContext.GetLeafFeatureEnum(); }
  // The settings the setting belongs to: a list event of another instance
  // than the current settings says nothing about the current ones.
  DataModelIds::SettingsEnum GetSettingsEnum() const { return m_eSettingsInstance; }

 private:
  SettingIdentifier m_oSettingWithContext;
  DataModelIds::SettingsEnum m_eSettingsInstance;
};
