#pragma once
// One notification about one observer subject. In every comparison the
// object itself is the left side and the argument the right side; a
// notification of another family never compares equal.
#include <memory>

#include "HubmodelExport.h"
#include "INotification.h"

class IObserverSubject;

class HUBMODEL_API Notification : public INotification {
 public:
  DWORD GetNumberOfNotifications() const override { return 1; }
  CXString GetDebugDisplayStringForPriority(unsigned int uiPriority) const override;

  virtual const IObserverSubject& GetObserverSubject() const = 0;
  virtual void ProcessMatchingRegisteredObserverSubject(const IObserverSubject&) {}
  virtual bool IsEqualWithWildcards(const INotification& kroOther) const = 0;
  virtual bool IsEqualWithWildcardsOnlyOnRight(const INotification& kroOther) const = 0;
  virtual bool IsEqualWithLimitedWildcardsOnlyOnTheRight(const Notification& kroOther) const = 0;

  // Clone, typed.
  std::unique_ptr<Notification> CloneNotification() const {
    return std::unique_ptr<Notification>(static_cast<Notification*>(Clone().release()));
  }

 protected:
  Notification() = default;
  Notification(const Notification&) = default;
  Notification& operator=(const Notification&) = default;
};
