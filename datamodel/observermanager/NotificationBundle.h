#pragma once
// All the notifications one observer receives in one delivery: a set ordered
// by the notifications' LessThan, never holding two equivalent ones (the one
// added first stays). A copy shares the notification objects.
#include <functional>
#include <set>

#include "HubmodelExport.h"
#include "Notification.h"
#include "OdqSharedPtr.h"

class NotificationBundleIterator;

class HUBMODEL_API NotificationBundle : public INotification {
 public:
  typedef OdqSharedPtr<Notification, SharedPtrCompare<Notification>> NotificationPtr;
  typedef std::set<NotificationPtr> NotificationSet;

  NotificationBundle() = default;
  NotificationBundle(const NotificationBundle& kroOther) : INotification(kroOther), m_setNotifications(kroOther.m_setNotifications) {}
  NotificationBundle& operator=(const NotificationBundle& kroOther) {
    m_setNotifications = kroOther.m_setNotifications;
    return *this;
  }
  ~NotificationBundle() override;

  DWORD GetNumberOfNotifications() const override { return static_cast<DWORD>(m_setNotifications.size()); }
  bool HasWildcards() const override;
  bool IsEqual(const INotification& kroOther) const override;
  // Against a single notification: an empty bundle is less, else the first
  // element decides. Against a bundle: lexicographic over the elements.
  bool LessThan(const INotification& kroOther) const override;
  std::unique_ptr<INotification> Clone() const override;
  CXString GetDebugDisplayStringForPriority(unsigned int uiPriority) const override;

  // Stores a clone (or shares the given copy of it) unless an equivalent
  // notification is held; the stored element, or null when none was stored.
  const NotificationPtr* AddNotification(const Notification& kroNotification, const NotificationPtr* kpShared = nullptr);
  // Removes every element the predicate selects; true when any went.
  bool DiscardAnyMatching(const std::function<bool(const NotificationPtr&)>& kfnPredicate);
  NotificationBundleIterator GetIterator() const;

 private:
  NotificationSet m_setNotifications;
};
