#include "EventObserverManager.h"

#include "EventNotification.h"
#include "EventObserverSubject.h"
#include "ObserverManager.h"
#include "ObserverRef.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {

void CheckPriority(unsigned int uiPriority) {
  X_ASSERT(((uiPriority == 0) || ((DataModelIds::OBSERVER_PRIORITY_EVENT_PRIVILEGED <= uiPriority) &&
                                  (uiPriority <= DataModelIds::OBSERVER_PRIORITY_EVENT_DELAYED))),
           u"Invalid priority (%ld)! This is probably a parameter ordering issue. The priority is not in the valid "
           u"range: zero OR OBSERVER_PRIORITY_EVENT_PRIVILEGED (%ld) <-> OBSERVER_PRIORITY_EVENT_DELAYED (%ld)",
           static_cast<LONG>(uiPriority), static_cast<LONG>(DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED),
           static_cast<LONG>(DM::OBSERVER_PRIORITY_EVENT_DELAYED));
}

}  // namespace

EventObserverManager::EventObserverManager(const CXString& krcsName, bool fHashedLookup)
    : m_apoObserverManager(new ObserverManager(krcsName, fHashedLookup)) {}

EventObserverManager::~EventObserverManager() = default;

void EventObserverManager::RegisterObserver(IObserver& roObserver, const EventObserverSubject& kroSubject,
                                            unsigned int uiPriority) {
  CheckPriority(uiPriority);
  m_apoObserverManager->RegisterObserver(roObserver.GetObserverRef(uiPriority), kroSubject);
}

void EventObserverManager::UnregisterObserver(IObserver& roObserver, const EventObserverSubject& kroSubject,
                                              unsigned int uiPriority) {
  CheckPriority(uiPriority);
  m_apoObserverManager->UnregisterObserver(roObserver.GetObserverRef(uiPriority), kroSubject);
}

void EventObserverManager::ProcessEventNotification(const EventNotification& kroNotification) {
  const EventObserverSubject* krpEventObserverSubject =
      dynamic_cast<const EventObserverSubject*>(&kroNotification.GetObserverSubject());
  X_ASSERT(krpEventObserverSubject);
  if (krpEventObserverSubject == nullptr) return;
  m_apoObserverManager->SendNotification(kroNotification, *krpEventObserverSubject);
}

bool EventObserverManager::HasObservers() const { return m_apoObserverManager->HasObservers(); }
