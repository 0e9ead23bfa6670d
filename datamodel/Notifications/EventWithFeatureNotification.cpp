#include "EventWithFeatureNotification.h"

EventWithFeatureNotification::~EventWithFeatureNotification() = default;

bool EventWithFeatureNotification::IsEqual(const INotification& kroOther) const {
  if (!EventNotification::IsEqual(kroOther)) return false;
  const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kroOther);
  return kp != nullptr && m_oSettingWithContext == kp->m_oSettingWithContext &&
         m_eSettingsInstance == kp->m_eSettingsInstance;
}

bool EventWithFeatureNotification::LessThan(const INotification& kroOther) const {
  if (IsEqual(kroOther)) return false;
  const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroOther);
  if (kpEvent == nullptr) return static_cast<const void*>(this) < static_cast<const void*>(&kroOther);
  if (GetEventId() != kpEvent->GetEventId()) return GetEventId() < kpEvent->GetEventId();
  const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kroOther);
  if (kp == nullptr) return static_cast<const void*>(this) < static_cast<const void*>(&kroOther);
  if (!(m_oSettingWithContext == kp->m_oSettingWithContext)) return m_oSettingWithContext < kp->m_oSettingWithContext;
  return m_eSettingsInstance < kp->m_eSettingsInstance;
}

std::unique_ptr<INotification> EventWithFeatureNotification::Clone() const {
  return std::make_unique<EventWithFeatureNotification>(*this);
}
