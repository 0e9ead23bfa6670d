#include "EventNotification.h"

namespace {

const EventNotification* AsEvent(const INotification& kro) { return dynamic_cast<const EventNotification*>(&kro); }

}  // namespace

EventNotification::~EventNotification() = default;

bool EventNotification::IsEqual(const INotification& kroOther) const {
  const EventNotification* kp = AsEvent(kroOther);
  return kp != nullptr && m_oSubject.IsEqual(kp->m_oSubject);
}

bool EventNotification::LessThan(const INotification& kroOther) const {
  if (IsEqual(kroOther)) return false;
  const EventNotification* kp = AsEvent(kroOther);
  if (kp == nullptr) return static_cast<const void*>(this) < static_cast<const void*>(&kroOther);
  return m_oSubject.LessThan(kp->m_oSubject);
}

std::unique_ptr<INotification> EventNotification::Clone() const { return std::make_unique<EventNotification>(*this); }

bool EventNotification::IsEqualWithWildcards(const INotification& kroOther) const {
  const EventNotification* kp = AsEvent(kroOther);
  return kp != nullptr && m_oSubject.IsEqualWithWildcards(kp->m_oSubject);
}

bool EventNotification::IsEqualWithWildcardsOnlyOnRight(const INotification& kroOther) const {
  const EventNotification* kp = AsEvent(kroOther);
  return kp != nullptr && m_oSubject.IsEqualWithWildcardsOnlyOnRight(kp->m_oSubject);
}
