/*
 * Collects notifications into one bundle per observer reference and later delivers the bundles in
 * reference order. AddNotification fills the bundles, the revoke and replace calls thin them out,
 * and NotifyObservers takes the front entry again and again until none is left that it may
 * deliver. Since an entry leaves the map before its observer runs, that observer can stage more,
 * revoke or call NotifyObservers again. A log of staged notifications, kept while revocable
 * staging is open, lets a scope undo its own additions.
 */
#include "NotificationStagingArea.h"

#include <exception>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "IObserverSubject.h"
#include "Notification.h"
#include "NotificationBundle.h"
#include "ObserverRef.h"
#include "OrdanAssert.h"

namespace {

typedef IObserver::ObserverRefPtr RefPtr;
typedef OdqSharedPtr<NotificationBundle, SharedPtrCompare<NotificationBundle>> BundlePtr;

// Both limits count repeats, not deliveries. The first delivery counts 0, so the 21st still goes
// out at 20 and the 22nd is dropped. For equal bundles starting from 0, the 12th is reported but
// delivered and the 13th is dropped.
constexpr int kiMostDeliveriesInARow = 20;
constexpr int kiEqualBundleReport = 11;

}  // namespace

// Everything staged, together with the modes that decide what AddNotification accepts and what it
// logs.
struct NotificationStagingArea::State {
  // One notification staged while revocable staging was open.
  struct Staged {
    RefPtr oRef;
    BundlePtr oBundle;
    NotificationBundle::NotificationPtr oNote;
    // Set when staging this notification also created the bundle, so that undoing it may remove
    // the bundle too.
    bool fMadeBundle;
  };
  std::map<RefPtr, BundlePtr> mapStaged;
  std::vector<Staged> vRevocable;
  int iRevocableDepth = 0;
  // The references being delivered, outermost first: a delivery nested in
  // another only reaches references before all of those, so the last is the
  // least. Each points at its delivery's own copy.
  std::vector<const RefPtr*> vpInDelivery;
  std::set<RefPtr> setReplacementObservers;
  bool fReplacing = false;
  std::function<bool(const RefPtr&)> fnHasLeft;
};

NotificationStagingArea::NotificationStagingArea() : m_apoState(new State) {}
NotificationStagingArea::~NotificationStagingArea() = default;

void NotificationStagingArea::AddNotification(const RefPtr& kroRef, const Notification& kroNotification,
                                              const NotificationBundle::NotificationPtr* kpShared) {
  X_ASSERT((!kroNotification.HasWildcards()),
           u"For performance, notifications are not allowed to contain wildcards. Observers are allowed to register "
           u"with wildcards, but that's it!");
  State& ro = *m_apoState;
  // During a replacement, an observer that did not hold the replaced notification is passed over
  // silently.
  if (ro.fReplacing && ro.setReplacementObservers.count(kroRef) == 0) return;
  auto it = ro.mapStaged.lower_bound(kroRef);
  const bool fMadeBundle = it == ro.mapStaged.end() || kroRef < it->first;
  if (fMadeBundle) it = ro.mapStaged.emplace_hint(it, kroRef, BundlePtr(new NotificationBundle));
  try {
    const NotificationBundle::NotificationPtr* kpStored = it->second->AddNotification(kroNotification, kpShared);
    // A duplicate stores nothing and is not logged, or revoking this scope would take away a
    // notification staged before it.
    if (ro.iRevocableDepth > 0 && (kpStored != nullptr || fMadeBundle))
      ro.vRevocable.push_back(State::Staged{kroRef, it->second,
                                            kpStored != nullptr ? *kpStored : NotificationBundle::NotificationPtr(nullptr),
                                            fMadeBundle});
  } catch (...) {
    X_ASSERT(false, u"Call to NotificationBundle::AddNotification() failed. Notification contents: %s ",
             kroNotification.GetObserverSubject().GetDumpDisplayString(false).GetLpcwstr());
  }
}

void NotificationStagingArea::RevokeOrReplaceNotificationHelper(const Predicate& kfnPredicate, bool fRecord) {
  State& ro = *m_apoState;
  for (auto& entry : ro.mapStaged) {
    const bool fDiscarded =
        entry.second->DiscardAnyMatching([&](const NotificationBundle::NotificationPtr& kp) { return kfnPredicate(*kp); });
    // Remembers who lost something, so that AddNotification lets just those observers have the
    // substitute.
    if (fDiscarded && fRecord) ro.setReplacementObservers.insert(entry.first);
  }
}

void NotificationStagingArea::RevokeNotification(const Notification& kroNotification) {
  RevokeOrReplaceNotificationHelper(
      [&](const Notification& kroPending) { return kroPending.IsEqualWithLimitedWildcardsOnlyOnTheRight(kroNotification); },
      false);
}

void NotificationStagingArea::RevokeMatchingNotifications(const Predicate& kfnPredicate) {
  RevokeOrReplaceNotificationHelper(kfnPredicate, false);
}

void NotificationStagingArea::BeginNotificationReplacement(const Notification& kroNotification) {
  // Staging is restricted from here until EndNotificationReplacement. If no observer held the
  // notification, the set stays empty and what is added in between reaches nobody. A second begin
  // before the end adds its observers to the same set.
  m_apoState->fReplacing = true;
  RevokeOrReplaceNotificationHelper(
      [&](const Notification& kroPending) { return kroPending.IsEqualWithLimitedWildcardsOnlyOnTheRight(kroNotification); },
      true);
}

void NotificationStagingArea::EndNotificationReplacement() {
  m_apoState->setReplacementObservers.clear();
  m_apoState->fReplacing = false;
}

// Works in two passes because the action is expected to stage into the map being searched. First
// the matches are pulled out and grouped by notification with their holders, then the action runs
// once per group. If A and B held n1 and B also held n2, it runs for n1 with A and B admitted,
// then for n2 with B alone.
void NotificationStagingArea::ReplaceMatchingNotifications(const Predicate& kfnPredicate, const Action& kfnAction) {
  State& ro = *m_apoState;
  std::map<NotificationBundle::NotificationPtr, std::set<RefPtr>> mapReplaced;
  for (auto& entry : ro.mapStaged) {
    entry.second->DiscardAnyMatching([&](const NotificationBundle::NotificationPtr& kp) {
      if (!kfnPredicate(*kp)) return false;
      // The pointer kept here holds on to the notification after the bundles have dropped it,
      // since the action still needs it.
      mapReplaced[kp].insert(entry.first);
      return true;
    });
  }
  // Lifts the restriction on every way out, also when the action throws; otherwise later
  // notifications would be withheld from observers outside the last group.
  struct ReplacementGuard {
    NotificationStagingArea& ro;
    ~ReplacementGuard() { ro.EndNotificationReplacement(); }
  } oGuard{*this};
  ro.fReplacing = true;
  for (auto& entry : mapReplaced) {
    ro.setReplacementObservers = entry.second;
    kfnAction(*entry.first);
  }
}

void NotificationStagingArea::RemoveObserver(const RefPtr& kroRef) { m_apoState->mapStaged.erase(kroRef); }

void NotificationStagingArea::SetLeftTest(std::function<bool(const RefPtr&)> fnHasLeft) {
  m_apoState->fnHasLeft = std::move(fnHasLeft);
}

size_t NotificationStagingArea::BeginRevocableStaging() {
  ++m_apoState->iRevocableDepth;
  // The mark is the length of the log. With 3 entries logged the mark is 3, and a revoking end
  // pops entries until 3 are left.
  return m_apoState->vRevocable.size();
}

void NotificationStagingArea::EndRevocableStaging(size_t uiMark, bool fRevoke) {
  State& ro = *m_apoState;
  X_VERIFY((ro.iRevocableDepth > 0 && uiMark <= ro.vRevocable.size()),
           u"EndRevocableStaging() without a matching BeginRevocableStaging().");
  // A wrong mark or a missing begin leaves the depth and the log as they are.
  if (ro.iRevocableDepth <= 0 || uiMark > ro.vRevocable.size()) return;
  if (fRevoke) {
    // Newest first, so a bundle is looked at for removal only once its own
    // notifications are gone. Only the bundle still staged is touched: one
    // delivered meanwhile is out of reach.
    while (ro.vRevocable.size() > uiMark) {
      const State::Staged& kro = ro.vRevocable.back();
      auto it = ro.mapStaged.find(kro.oRef);
      // The reference may have been served and given a new bundle since. Comparing addresses tells
      // that one from the bundle this entry was staged in.
      if (it != ro.mapStaged.end() && it->second.get() == kro.oBundle.get()) {
        if (kro.oNote)
          it->second->DiscardAnyMatching(
              [&](const NotificationBundle::NotificationPtr& kp) { return kp.get() == kro.oNote.get(); });
        // A bundle that existed before this staging stays even when empty, so the observer still
        // gets its delivery.
        if (kro.fMadeBundle && it->second->GetNumberOfNotifications() == 0) ro.mapStaged.erase(it);
      }
      ro.vRevocable.pop_back();
    }
  }
  // An inner end that keeps its notifications leaves them in the log for the outer scope to
  // revoke. Only the outermost end clears it.
  if (--ro.iRevocableDepth == 0) ro.vRevocable.clear();
}

bool NotificationStagingArea::HasStagedBundles() const { return !m_apoState->mapStaged.empty(); }

// Starts again from the front of the map after each delivery, since an observer may have staged
// for a reference that sorts earlier. In a nested call the loop stops at the first reference that
// does not sort before the one being delivered: with 5 in delivery, it serves 3 but leaves 5 and 7
// to the outer call.
void NotificationStagingArea::NotifyObservers() {
  State& ro = *m_apoState;
  RefPtr oLastRef(nullptr);
  BundlePtr oLastBundle(nullptr);
  int iSameObserver = 0;
  int iEqualBundles = 0;
  for (;;) {
    if (ro.mapStaged.empty()) return;
    auto it = ro.mapStaged.begin();
    // Read in place: most calls come nested in a delivery further out that
    // owns the front, and return here without taking anything.
    const RefPtr& kroRef = it->first;
    const BundlePtr& kroBundle = it->second;
    if (oLastRef && kroRef == oLastRef) {
      if (++iSameObserver > kiMostDeliveriesInARow) {
        X_ASSERT(0, u"The following observer has been notified more than 20 times in a row within a single call to "
                    u"NotifyObservers(). An infinite loop is suspected. - %s",
                 kroRef->GetDumpDisplayString(true).GetLpcwstr());
        // Dropping the entry before going on is what breaks the loop; the count stays above the
        // limit until another observer is served.
        ro.mapStaged.erase(it);
        continue;
      }
      if (oLastBundle && oLastBundle->IsEqual(*kroBundle)) {
        ++iEqualBundles;
        if (iEqualBundles == kiEqualBundleReport) {
          X_ASSERT(0, u"The following observer has received the same exact same notification bundle more than 10 "
                      u"times in a row within a single call to NotifyObservers(). An infinite loop is suspected. - "
                      u"Observer: %s. The loop will occur 1 more time for debugging purposes, so now would be a good "
                      u"time to set a breakpoint in the debugger and track it through.",
                   kroRef->GetDumpDisplayString(true).GetLpcwstr());
        } else if (iEqualBundles > kiEqualBundleReport) {
          ro.mapStaged.erase(it);
          continue;
        }
      } else {
        iEqualBundles = 0;
      }
    } else {
      // An observer served in between starts the count again: in A, B, A the second A counts 0.
      iSameObserver = 0;
    }
    // Deliveries further out own the references from theirs on.
    if (!ro.vpInDelivery.empty() && !(kroRef < *ro.vpInDelivery.back())) return;
    // The delivery keeps its own copies: the entry goes before it starts.
    const RefPtr oRef = kroRef;
    const BundlePtr oBundle = kroBundle;
    // kroRef and kroBundle refer into this entry and must not be used past this line.
    ro.mapStaged.erase(it);
    // Asked after the entry is taken, so the bundle of a reference that has left is gone for good
    // and does not come up again.
    if (ro.fnHasLeft && ro.fnHasLeft(oRef)) continue;
    ro.vpInDelivery.push_back(&oRef);
    try {
      oRef->ProcessNotification(*oBundle, oRef->GetObserverPriority());
    } catch (const std::exception&) {
      // The stack holds the address of the local oRef, so it must be popped before the exception
      // leaves. The bundle taken is not staged again; the others stay for a later call.
      ro.vpInDelivery.pop_back();
      throw;
    } catch (...) {
    }
    ro.vpInDelivery.pop_back();
    oLastRef = oRef;
    oLastBundle = oBundle;
  }
}
