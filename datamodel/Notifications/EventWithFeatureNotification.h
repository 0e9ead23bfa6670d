#pragma once
// An event about one setting. It equals only an event notification of the
// same event about an equal setting, and orders by event, then capability
// type, then path.
#include "EventNotification.h"
#include "HubmodelExport.h"
#include "SettingIdentifier.h"

class HUBMODEL_API EventWithFeatureNotification : public EventNotification {
 public:
  EventWithFeatureNotification(const EventId& kroEventId, const SettingIdentifier& kroSetting, void* pvParam)
      : EventNotification(kroEventId, pvParam), m_oSettingWithContext(kroSetting) {}
  EventWithFeatureNotification(const EventWithFeatureNotification&) = default;
  EventWithFeatureNotification& operator=(const EventWithFeatureNotification& kroOther) {
    EventNotification::operator=(kroOther);
    m_oSettingWithContext = kroOther.m_oSettingWithContext;
    return *this;
  }
  ~EventWithFeatureNotification() override;

  bool IsEqual(const INotification& kroOther) const override;
  bool LessThan(const INotification& kroOther) const override;
  std::unique_ptr<INotification> Clone() const override;

  const SettingIdentifier& GetFeatureIdWithContext() const { return m_oSettingWithContext; }
  DataModelIds::tagFeatureEnum GetFeatureEnum() const { return m_oSettingWithContext.GetLeafFeatureEnum(); }

 private:
  SettingIdentifier m_oSettingWithContext;
};
