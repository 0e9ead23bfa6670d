#pragma once
// An observer manager that stages what it sends, one bundle per observer
// reference, until NotifyObservers hands the bundles out in priority order.
// Registrations of priority 0 are still called at once. Staged notifications
// can be revoked or replaced before delivery. While disabled (nested
// DisableObserverNotification calls) NotifyObservers delivers nothing.
#include <functional>
#include <memory>

#include "HubmodelExport.h"
#include "NotificationStagingArea.h"
#include "ObserverManager.h"

class HUBMODEL_API ObserverManagerWithNotificationBundling : public ObserverManager {
 public:
  typedef std::function<bool(const Notification&)> Predicate;
  typedef std::function<std::unique_ptr<Notification>(const Notification&)> Maker;

  ObserverManagerWithNotificationBundling(const CXString& krcsName, bool fHashedLookup);
  ~ObserverManagerWithNotificationBundling() override;

  virtual void AddNotification(const Notification& kroNotification, const IObserverSubject& kroSubject);
  // The new notification reaches only the observers that held the old one
  // (and the immediate ones).
  virtual void ReplaceNotification(const Notification& kroOld, const Notification& kroNew);
  virtual void RevokeNotification(const Notification& kroNotification);
  virtual void NotifyObservers();

  void ReplaceMatchingNotifications(const Predicate& kfnPredicate, const Maker& kfnMaker);
  void RevokeMatchingNotifications(const Predicate& kfnPredicate);
  void DisableObserverNotification() { ++m_iDisableCount; }
  // Delivers when the count returns to 0; at 0 it reports and stays there.
  void EnableObserverNotification();
  // A scope whose staged notifications can be taken back: it holds delivery
  // while open. Kept, it ends like EnableObserverNotification; revoked, it
  // drops what it staged and lets go of its hold without delivering.
  size_t BeginRevocableStaging();
  void EndRevocableStaging(size_t uiMark, bool fRevoke);

 protected:
  void DeliverNotification(const ObserverRefPtr& kroRef, const Notification& kroNotification) override;

 private:
  NotificationStagingArea m_oStagingArea;
  int32_t m_iDisableCount;
};
