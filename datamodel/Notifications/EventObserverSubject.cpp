#include "EventObserverSubject.h"

namespace {

const EventObserverSubject* AsEvent(const IObserverSubject& kro) {
  return kro.GetIObserverSubjectType() == IObserverSubject::IOSET_EVENT ? static_cast<const EventObserverSubject*>(&kro)
                                                                        : nullptr;
}

}  // namespace

bool EventObserverSubject::IsEqual(const IObserverSubject& kroOther) const {
  const EventObserverSubject* kp = AsEvent(kroOther);
  return kp != nullptr && m_oEventId == kp->m_oEventId;
}

bool EventObserverSubject::IsEqualWithWildcards(const IObserverSubject& kroOther) const {
  const EventObserverSubject* kp = AsEvent(kroOther);
  return kp != nullptr && m_oEventId.IsEqualWithWildcards(kp->m_oEventId);
}

bool EventObserverSubject::IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& kroOther) const {
  const EventObserverSubject* kp = AsEvent(kroOther);
  return kp != nullptr && m_oEventId.IsEqualWithWildcardsOnlyOnRight(kp->m_oEventId);
}

bool EventObserverSubject::LessThan(const IObserverSubject& kroOther) const {
  const EventObserverSubject* kp = AsEvent(kroOther);
  if (kp == nullptr) return static_cast<const void*>(this) < static_cast<const void*>(&kroOther);
  return m_oEventId < kp->m_oEventId;
}

std::unique_ptr<IObserverSubject> EventObserverSubject::Clone() const {
  return std::make_unique<EventObserverSubject>(*this);
}
