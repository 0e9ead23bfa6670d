#pragma once
// What each observer reference will receive: one bundle per reference,
// delivered in reference order (priority, then observer id) by
// NotifyObservers, which keeps going while observers stage more. A bundle
// revoked to nothing is still delivered, empty. An observer served more than
// 20 times in a row, or given an equal bundle more than 11 times in a row,
// loses its next bundle after a report (a suspected endless loop).
// Revocable staging nests: what is staged after a begin is taken back by the
// matching end when asked; a kept inner scope stays revocable by the outer.
#include <cstddef>
#include <functional>
#include <memory>

#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"

class Notification;

class HUBMODEL_API NotificationStagingArea {
 public:
  typedef std::function<bool(const Notification&)> Predicate;
  typedef std::function<void(const Notification&)> Action;

  NotificationStagingArea();
  ~NotificationStagingArea();
  NotificationStagingArea(const NotificationStagingArea&) = delete;
  NotificationStagingArea& operator=(const NotificationStagingArea&) = delete;

  // A shared copy of the notification, when given, is kept instead of a clone.
  void AddNotification(const IObserver::ObserverRefPtr& kroRef, const Notification& kroNotification,
                       const OdqSharedPtr<Notification, SharedPtrCompare<Notification>>* kpShared = nullptr);
  // Drops every staged notification that matches the given one with its
  // wildcards on the right.
  void RevokeNotification(const Notification& kroNotification);
  void RevokeMatchingNotifications(const Predicate& kfnPredicate);
  // While a replacement runs, only the observers that held the replaced
  // notification are staged.
  void BeginNotificationReplacement(const Notification& kroNotification);
  void EndNotificationReplacement();
  void ReplaceMatchingNotifications(const Predicate& kfnPredicate, const Action& kfnAction);
  void RemoveObserver(const IObserver::ObserverRefPtr& kroRef);
  // Asked as each bundle's turn comes: a reference it answers true for has
  // left, and its bundle goes undelivered.
  void SetLeftTest(std::function<bool(const IObserver::ObserverRefPtr&)> fnHasLeft);
  // The mark to hand back to the matching end.
  size_t BeginRevocableStaging();
  // With fRevoke, drops what was staged since the mark, with the bundles
  // that staging made; nothing staged before the mark is touched.
  void EndRevocableStaging(size_t uiMark, bool fRevoke);
  void NotifyObservers();
  bool HasStagedBundles() const;

 private:
  struct State;
  void RevokeOrReplaceNotificationHelper(const Predicate& kfnPredicate, bool fRecord);

  std::unique_ptr<State> m_apoState;
};
