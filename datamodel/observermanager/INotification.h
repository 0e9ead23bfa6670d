#pragma once
// The abstract notification: what the data model reports to its observers.
// Concrete notifications (single ones and bundles) derive from it; observers
// receive them through IObserver::ProcessNotification.
#include <memory>

#include "CXString.h"
#include "PlatformTypes.h"

class ObserverRef;

class INotification {
 public:
  virtual ~INotification() = default;
  // How many notifications the object stands for.
  virtual DWORD GetNumberOfNotifications() const = 0;
  virtual bool HasWildcards() const = 0;
  // Equality without wildcard matching, and the order inside sets.
  virtual bool IsEqual(const INotification& kroOther) const = 0;
  virtual bool LessThan(const INotification& kroOther) const = 0;
  virtual std::unique_ptr<INotification> Clone() const = 0;
  virtual void AboutToBeDeliveredTo(const ObserverRef&, unsigned int) const {}
  virtual CXString GetDebugDisplayStringForPriority(unsigned int uiPriority) const = 0;
  virtual void Dump(bool, ULONGLONG) const {}

  bool operator==(const INotification& kroOther) const { return IsEqual(kroOther); }
  bool operator<(const INotification& kroOther) const { return LessThan(kroOther); }

 protected:
  INotification() = default;
  INotification(const INotification&) = default;
  // Assignment copies nothing.
  INotification& operator=(const INotification&) { return *this; }
};
