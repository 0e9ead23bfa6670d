/*
 * Puts staging between a send and its delivery: every send still runs through the base class's
 * matching, which calls DeliverNotification per matching registration, and that method either
 * calls the observer or files the notification in the staging area. Replacing, revoking and
 * revocable scopes work on that same area, so they affect only what has not been handed out yet.
 * NotifyObservers empties it, unless the hold count shared by the disable, enable and
 * revocable-staging calls is above zero.
 */
#include "ObserverManagerWithNotificationBundling.h"

#include "Notification.h"
#include "ObserverRef.h"
#include "OrdanAssert.h"

ObserverManagerWithNotificationBundling::ObserverManagerWithNotificationBundling(const CXString& krcsName,
                                                                                 bool fHashedLookup)
    : ObserverManager(krcsName, fHashedLookup), m_iDisableCount(0) {
  // An observer whose last registration was taken back during a delivery
  // hears nothing staged for it, as it hears nothing more of the delivery.
  m_oStagingArea.SetLeftTest([this](const ObserverRefPtr& kroRef) { return HasLeftDuringADelivery(kroRef); });
}

ObserverManagerWithNotificationBundling::~ObserverManagerWithNotificationBundling() = default;

void ObserverManagerWithNotificationBundling::DeliverNotification(const ObserverRefPtr& kroRef,
                                                                  const Notification& kroNotification) {
  if (kroRef->GetObserverPriority() != 0)
    m_oStagingArea.AddNotification(kroRef, kroNotification, GetSharedCloneBeingDelivered(kroNotification));
  else
    ObserverManager::DeliverNotification(kroRef, kroNotification);
}

void ObserverManagerWithNotificationBundling::AddNotification(const Notification& kroNotification,
                                                              const IObserverSubject& kroSubject) {
  SendNotification(kroNotification, kroSubject);
}

// The replacement is an ordinary send made while the staging area is in replacement mode. The
// guard ends that mode even when an immediate observer throws out of the send; otherwise later
// sends would still be treated as replacements.
void ObserverManagerWithNotificationBundling::ReplaceNotification(const Notification& kroOld, const Notification& kroNew) {
  struct ReplacementGuard {
    NotificationStagingArea& ro;
    ~ReplacementGuard() { ro.EndNotificationReplacement(); }
  } oGuard{m_oStagingArea};
  m_oStagingArea.BeginNotificationReplacement(kroOld);
  SendNotification(kroNew, kroNew.GetObserverSubject());
}

void ObserverManagerWithNotificationBundling::RevokeNotification(const Notification& kroNotification) {
  m_oStagingArea.RevokeNotification(kroNotification);
}

void ObserverManagerWithNotificationBundling::NotifyObservers() {
  if (m_iDisableCount != 0) return;
  m_oStagingArea.NotifyObservers();
  // The references of observers that left are kept while any bundle waits, since the left test
  // must still be able to refuse it.
  if (!m_oStagingArea.HasStagedBundles()) ForgetLeftDuringADelivery();
}

void ObserverManagerWithNotificationBundling::ReplaceMatchingNotifications(const Predicate& kfnPredicate,
                                                                           const Maker& kfnMaker) {
  m_oStagingArea.ReplaceMatchingNotifications(kfnPredicate, [&](const Notification& kroOld) {
    const std::unique_ptr<Notification> apoNew = kfnMaker(kroOld);
    // A null result from the maker sends nothing in place of that match.
    if (apoNew) SendNotification(*apoNew, apoNew->GetObserverSubject());
  });
}

void ObserverManagerWithNotificationBundling::RevokeMatchingNotifications(const Predicate& kfnPredicate) {
  m_oStagingArea.RevokeMatchingNotifications(kfnPredicate);
}

void ObserverManagerWithNotificationBundling::EnableObserverNotification() {
  // An end without a begin leaves the hold at zero: below it nothing would
  // ever be delivered again.
  X_VERIFY((m_iDisableCount > 0),
           u"Observer notification is not currently held (the hold count is zero). You may have a mismatch of "
           u"DisableObserverNotification() and EnableObserverNotification() calls!");
  if (m_iDisableCount <= 0) return;
  // The count must drop before the call, because NotifyObservers returns at once while it is not
  // zero.
  if (--m_iDisableCount == 0) NotifyObservers();
}

size_t ObserverManagerWithNotificationBundling::BeginRevocableStaging() {
  DisableObserverNotification();
  return m_oStagingArea.BeginRevocableStaging();
}

void ObserverManagerWithNotificationBundling::EndRevocableStaging(size_t uiMark, bool fRevoke) {
  // The scope is closed before the hold is released, since releasing the last hold delivers at
  // once.
  m_oStagingArea.EndRevocableStaging(uiMark, fRevoke);
  if (!fRevoke) {
    EnableObserverNotification();
  } else if (m_iDisableCount > 0) {
    // Lowered directly, as EnableObserverNotification would deliver at zero. The check keeps an
    // unmatched end from taking the count to -1, which NotifyObservers would treat as held.
    --m_iDisableCount;
  }
}
