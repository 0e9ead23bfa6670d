#pragma once
// Delivers model events at once: first to the observers of the event, then
// to those of EVENT_ANY, each group by priority and observer id. Events are
// never staged.
#include <memory>

#include "CXString.h"
#include "HubmodelExport.h"

class EventNotification;
class EventObserverSubject;
class IObserver;
class ObserverManager;

class HUBMODEL_API EventObserverManager {
 public:
  EventObserverManager(const CXString& krcsName, bool fHashedLookup);
  ~EventObserverManager();
  EventObserverManager(const EventObserverManager&) = delete;
  EventObserverManager& operator=(const EventObserverManager&) = delete;

  // Priorities 0 and 26022 to 26024; any other is reported and used.
  void RegisterObserver(IObserver& roObserver, const EventObserverSubject& kroSubject, unsigned int uiPriority);
  void UnregisterObserver(IObserver& roObserver, const EventObserverSubject& kroSubject, unsigned int uiPriority);
  void ProcessEventNotification(const EventNotification& kroNotification);
  bool HasObservers() const;

 private:
  std::unique_ptr<ObserverManager> m_apoObserverManager;
};
