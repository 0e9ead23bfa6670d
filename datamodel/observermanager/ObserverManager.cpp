/*
 * Keeps observer registrations by subject and passes each incoming notification to the observers
 * whose subject matches. Exact subjects live in a hashed map, those with wildcards in an ordered
 * map with an index by match key. ProcessNotification splits bundles, SendNotification tries exact
 * subjects and then wildcards, and SendNotificationHelper serves the registrations found. While
 * any delivery runs, unregistering only marks a registration, so the walks in progress stay valid;
 * the outermost delivery erases the marked ones as it ends.
 */
#include "ObserverManager.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "IObserverSubject.h"
#include "Notification.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "ObserverRef.h"
#include "OrdanAssert.h"

namespace {

// A registration: the reference and its removed mark. The mark is changed in
// place while a walk may stand on the element; it never moves the element
// past another reference.
struct Registration {
  IObserver::ObserverRefPtr oRef;
  mutable bool fRemoved;
};

// For one reference the live registration sorts before the removed one, so the two can stand side
// by side. That lets an observer unregister and register again within a delivery: the insert finds
// no live element and adds one next to the marked one.
struct ObserverSetLess {
  bool operator()(const Registration& a, const Registration& b) const {
    if (a.oRef < b.oRef) return true;
    if (b.oRef < a.oRef) return false;
    return !a.fRemoved && b.fRemoved;
  }
};

// Hashing and equality look at the subject, not at its address, so a caller's subject finds the
// stored clone. Subjects that are equal must have equal hash values.
struct SubjectHash {
  size_t operator()(const IObserverSubject* kp) const { return kp->GetHashValue(); }
};
struct SubjectEqual {
  bool operator()(const IObserverSubject* a, const IObserverSubject* b) const { return a->IsEqual(*b); }
};
struct SubjectLess {
  bool operator()(const IObserverSubject* a, const IObserverSubject* b) const { return a->LessThan(*b); }
};

}  // namespace

struct ObserverManager::ObserverSet {
  // Owns the subject that the map's key points to. Erasing the node frees the key with it, so
  // whatever needs the key must read it first.
  std::unique_ptr<IObserverSubject> apoKey;
  std::set<Registration, ObserverSetLess> setRegistrations;
};

// Map nodes never move, so a walk may hold a set while registrations add
// subjects.
struct ObserverManager::Registry {
  // Each reference's live registrations, all subjects together, and the
  // references whose last one went during a delivery.
  std::map<IObserver::ObserverRefPtr, size_t> mapLive;
  std::set<IObserver::ObserverRefPtr> setLeftInDelivery;
  typedef std::map<const IObserverSubject*, ObserverSet, SubjectLess> WildcardMap;
  std::unordered_map<const IObserverSubject*, ObserverSet, SubjectHash, SubjectEqual> mapExact;
  WildcardMap mapWildcard;
  // The wildcard subjects again, by match key (those without one apart),
  // each list in mapWildcard's order: a subject with a key need test only
  // its key's list and the list without.
  std::unordered_map<ULONGLONG, std::vector<WildcardMap::iterator>> mapWildcardByKey;
  std::vector<WildcardMap::iterator> vWildcardWithoutKey;
  // How many exact subjects have each hash value: a subject whose hash is
  // missing here equals none of them.
  std::unordered_map<size_t, uint32_t> mapExactHashCounts;
  // Moves on whenever a subject is added or erased.
  uint64_t uiGeneration = 0;

  // If two subjects hash to 7, the count is 2 and the entry goes with the second one. No zero
  // entry may stay, as MayHaveObserversOfExactSubject tests only for presence.
  void ForgetExactHash(const IObserverSubject& kroKey) {
    auto it = mapExactHashCounts.find(kroKey.GetHashValue());
    if (it != mapExactHashCounts.end() && --it->second == 0) mapExactHashCounts.erase(it);
  }

  // A key seen for the first time gets an empty list here.
  std::vector<WildcardMap::iterator>& WildcardList(const IObserverSubject& kroKey) {
    ULONGLONG uiKey = 0;
    return kroKey.GetWildcardMatchKey(uiKey) ? mapWildcardByKey[uiKey] : vWildcardWithoutKey;
  }
  // Inserts at the sorted position, because SendToWildcardSubjects merges two of these lists and
  // needs both in order.
  void IndexWildcard(WildcardMap::iterator it) {
    std::vector<WildcardMap::iterator>& rv = WildcardList(*it->first);
    const SubjectLess kLess;
    rv.insert(std::lower_bound(rv.begin(), rv.end(), it,
                               [&kLess](WildcardMap::iterator a, WildcardMap::iterator b) {
                                 return kLess(a->first, b->first);
                               }),
              it);
  }
  // Must run while the map node still exists: it reads the key through the iterator, and expects
  // to find that iterator in its list.
  void ForgetWildcard(WildcardMap::iterator it) {
    ULONGLONG uiKey = 0;
    const bool kfKeyed = it->first->GetWildcardMatchKey(uiKey);
    std::vector<WildcardMap::iterator>& rv = kfKeyed ? mapWildcardByKey[uiKey] : vWildcardWithoutKey;
    rv.erase(std::find(rv.begin(), rv.end(), it));
    if (kfKeyed && rv.empty()) mapWildcardByKey.erase(uiKey);
  }

  // The wildcard flag picks the map. A subject with wildcards is looked up here as a registered
  // key, not used as a pattern over the exact ones.
  ObserverSet* Find(const IObserverSubject& kroSubject) {
    if (kroSubject.HasWildcards()) {
      auto it = mapWildcard.find(&kroSubject);
      return it == mapWildcard.end() ? nullptr : &it->second;
    }
    auto it = mapExact.find(&kroSubject);
    return it == mapExact.end() ? nullptr : &it->second;
  }
  ObserverSet& FindOrAdd(const IObserverSubject& kroSubject) {
    if (ObserverSet* p = Find(kroSubject)) return *p;
    // The map key has to point at the clone, since the caller's subject may not last. Moving the
    // owning pointer into the set later does not move the clone, so kpKey stays good.
    std::unique_ptr<IObserverSubject> apoKey = kroSubject.Clone();
    const IObserverSubject* kpKey = apoKey.get();
    ++uiGeneration;
    if (kroSubject.HasWildcards()) {
      const WildcardMap::iterator it = mapWildcard.emplace(kpKey, ObserverSet()).first;
      it->second.apoKey = std::move(apoKey);
      IndexWildcard(it);
      return it->second;
    }
    ++mapExactHashCounts[kpKey->GetHashValue()];
    ObserverSet& ro = mapExact[kpKey];
    ro.apoKey = std::move(apoKey);
    return ro;
  }
  void EraseWildcard(WildcardMap::iterator it) {
    // The index goes first, as erasing the node makes the iterator invalid.
    ForgetWildcard(it);
    mapWildcard.erase(it);
    ++uiGeneration;
  }
  void Erase(const IObserverSubject& kroSubject) {
    if (kroSubject.HasWildcards()) {
      const WildcardMap::iterator it = mapWildcard.find(&kroSubject);
      if (it != mapWildcard.end()) EraseWildcard(it);
      return;
    }
    auto it = mapExact.find(&kroSubject);
    if (it == mapExact.end()) return;
    ForgetExactHash(*it->first);
    mapExact.erase(it);
    ++uiGeneration;
  }
};

ObserverManager::ObserverManager(const CXString& krcsName, bool fHashedLookup)
    : m_apoRegistry(new Registry), m_fHashedLookup(fHashedLookup), m_iDeliveryDepth(0), m_fRemovalsPending(false),
      m_csName(krcsName) {}

ObserverManager::~ObserverManager() = default;

bool ObserverManager::HasObservers() const {
  // A subject whose registrations are all marked removed still counts until the purge.
  return !m_apoRegistry->mapExact.empty() || !m_apoRegistry->mapWildcard.empty();
}

bool ObserverManager::MayHaveObserversOfExactSubject(size_t uiHashValue) const {
  // A false answer is certain, a true one is not: the wildcards may not match, or another subject
  // may share the hash.
  return !m_apoRegistry->mapWildcard.empty() || m_apoRegistry->mapExactHashCounts.count(uiHashValue) != 0;
}

size_t ObserverManager::GetExactSubjectCount() const { return m_apoRegistry->mapExact.size(); }

bool ObserverManager::HasWildcardSubjects() const { return !m_apoRegistry->mapWildcard.empty(); }

uint64_t ObserverManager::GetSubjectsGeneration() const { return m_apoRegistry->uiGeneration; }

void ObserverManager::VisitExactSubjects(void (*pfnVisit)(const void*, const IObserverSubject&),
                                         const void* kpContext) const {
  // The callback must not add or remove exact subjects, since that can invalidate this walk.
  for (const auto& kro : m_apoRegistry->mapExact) pfnVisit(kpContext, *kro.first);
}

void ObserverManager::RegisterObserver(const ObserverRefPtr& kroRef, const IObserverSubject& kroSubject) {
  // The live count rises only for a new registration, so registering twice for one subject needs
  // just one unregister.
  if (m_apoRegistry->FindOrAdd(kroSubject).setRegistrations.insert(Registration{kroRef, false}).second)
    ++m_apoRegistry->mapLive[kroRef];
  // A reference that comes back no longer counts as having left.
  m_apoRegistry->setLeftInDelivery.erase(kroRef);
}

void ObserverManager::ForgetLiveRegistration(const ObserverRefPtr& kroRef) {
  auto it = m_apoRegistry->mapLive.find(kroRef);
  if (it == m_apoRegistry->mapLive.end()) return;
  if (--it->second != 0) return;
  m_apoRegistry->mapLive.erase(it);
  // A reference enters the set only when its last live registration goes: from 2 to 1 nothing
  // happens. During a delivery it is then always recorded; outside one, IsServedAfterItLeaves
  // decides.
  if (m_iDeliveryDepth > 0 || !IsServedAfterItLeaves(kroRef)) m_apoRegistry->setLeftInDelivery.insert(kroRef);
}

bool ObserverManager::HasLeftDuringADelivery(const ObserverRefPtr& kroRef) const {
  return m_apoRegistry->setLeftInDelivery.count(kroRef) != 0;
}

void ObserverManager::ForgetLeftDuringADelivery() { m_apoRegistry->setLeftInDelivery.clear(); }

void ObserverManager::UnregisterObserver(const ObserverRefPtr& kroRef, const IObserverSubject& kroSubject) {
  ObserverSet* poSet = m_apoRegistry->Find(kroSubject);
  if (poSet == nullptr) return;
  // Looks for the live element only. A second unregister in the same delivery finds none and
  // returns, so the live count is not lowered twice.
  auto it = poSet->setRegistrations.find(Registration{kroRef, false});
  if (it == poSet->setRegistrations.end()) return;
  if (m_iDeliveryDepth > 0) {
    it->fRemoved = true;
    m_fRemovalsPending = true;
  } else {
    poSet->setRegistrations.erase(it);
    if (poSet->setRegistrations.empty()) m_apoRegistry->Erase(kroSubject);
  }
  ForgetLiveRegistration(kroRef);
}

void ObserverManager::SendNotification(const Notification& kroNotification, const IObserverSubject& kroSubject) {
  // Counts nested deliveries and purges when the outermost one ends, also by an exception. An
  // inner end must not purge, as outer walks may stand on marked elements.
  struct DepthGuard {
    ObserverManager& ro;
    explicit DepthGuard(ObserverManager& r) : ro(r) { ++ro.m_iDeliveryDepth; }
    ~DepthGuard() {
      if (--ro.m_iDeliveryDepth == 0 && ro.m_fRemovalsPending) ro.PurgeRemovedObservers();
    }
  } oGuard(*this);

  if (m_fHashedLookup) {
    // At most one exact subject can equal the given one, so a single lookup replaces the scan
    // below.
    auto it = m_apoRegistry->mapExact.find(&kroSubject);
    if (it != m_apoRegistry->mapExact.end()) SendNotificationHelper(it->second, kroNotification, *it->second.apoKey);
  } else {
    // Collected first: a registration made while delivering may rehash.
    std::vector<ObserverSet*> vpoMatching;
    for (auto& ro : m_apoRegistry->mapExact)
      if (kroSubject.IsEqual(*ro.first)) vpoMatching.push_back(&ro.second);
    // The collected pointers hold through the deliveries: unregistering meanwhile only marks, so
    // no set is erased before the depth is back at 0.
    for (ObserverSet* po : vpoMatching) SendNotificationHelper(*po, kroNotification, *po->apoKey);
  }
  // An observer registered for both the exact subject and a matching wildcard is served once for
  // each.
  SendToWildcardSubjects(kroNotification, kroSubject);
}

void ObserverManager::SendToWildcardSubjects(const Notification& kroNotification, const IObserverSubject& kroSubject) {
  Registry& roRegistry = *m_apoRegistry;
  typedef Registry::WildcardMap::iterator WildcardIt;
  // From a position on, every later subject in order, as a registration
  // made while delivering may add one there.
  const auto SendFrom = [&](WildcardIt it) {
    // Walks the map itself, whose iterators survive insertions, so it needs no copy.
    for (; it != roRegistry.mapWildcard.end(); ++it)
      if (kroSubject.IsEqualWithWildcardsOnlyOnRight(*it->first))
        SendNotificationHelper(it->second, kroNotification, *it->second.apoKey);
  };
  // A few registrations are tested sooner than looked up.
  constexpr size_t kcTestedInTurnAtMost = 4;
  ULONGLONG uiKey = 0;
  if (roRegistry.mapWildcard.empty()) return;
  if (roRegistry.mapWildcard.size() <= kcTestedInTurnAtMost || !kroSubject.GetWildcardMatchKey(uiKey)) {
    SendFrom(roRegistry.mapWildcard.begin());
    return;
  }
  // Only the subjects of the same key and those without one can match; the
  // two lists are merged into the map's order while no subject comes or goes.
  static const std::vector<WildcardIt> s_kvNone;
  // Uses find rather than the index operator, so that sending for an unknown key leaves no empty
  // list behind.
  const auto itKeyed = roRegistry.mapWildcardByKey.find(uiKey);
  const std::vector<WildcardIt>& krvKeyed = itKeyed == roRegistry.mapWildcardByKey.end() ? s_kvNone : itKeyed->second;
  const std::vector<WildcardIt>& krvOthers = roRegistry.vWildcardWithoutKey;
  const uint64_t kuiGeneration = roRegistry.uiGeneration;
  const SubjectLess kLess;
  size_t i = 0, j = 0;
  while (i < krvKeyed.size() || j < krvOthers.size()) {
    // Takes the lesser head of the two lists. With a and d keyed and b without a key, the order is
    // a, b, d, just as in the map.
    const bool kfKeyed =
        j == krvOthers.size() || (i < krvKeyed.size() && kLess(krvKeyed[i]->first, krvOthers[j]->first));
    const WildcardIt it = kfKeyed ? krvKeyed[i++] : krvOthers[j++];
    if (!kroSubject.IsEqualWithWildcardsOnlyOnRight(*it->first)) continue;
    SendNotificationHelper(it->second, kroNotification, *it->second.apoKey);
    // A subject was added during the delivery, so the lists may have been reallocated and their
    // positions shifted. The map iterator is still valid, and the rest is tested in map order from
    // the next subject on.
    if (roRegistry.uiGeneration != kuiGeneration) {
      SendFrom(std::next(it));
      return;
    }
  }
}

void ObserverManager::SendNotificationHelper(ObserverSet& roSet, const Notification& kroNotification,
                                             const IObserverSubject& kroKey) {
  // One clone per matching subject, shared by its observers.
  const NotificationPtr oClone(kroNotification.CloneNotification().release());
  // The member points at a local clone. Putting back the outer value on every exit keeps a nested
  // send from leaving it pointing at a clone that is gone.
  struct CloneScope {
    const NotificationPtr*& rkp;
    const NotificationPtr* kpOuter;
    ~CloneScope() { rkp = kpOuter; }
  } oScope{m_kpSharedClone, m_kpSharedClone};
  // An observer registered for this subject during the walk is still reached if its reference
  // sorts after the current one.
  for (auto it = roSet.setRegistrations.begin(); it != roSet.setRegistrations.end(); ++it) {
    if (it->fRemoved) continue;
    const ObserverRefPtr oRef = it->oRef;
    m_kpSharedClone = &oClone;
    try {
      DeliverNotification(oRef, *oClone);
    } catch (const std::exception&) {
      // Standard exceptions go to the sender and end the walk; anything else costs this observer
      // its registration, and the walk goes on.
      throw;
    } catch (...) {
      X_ASSERT(0, u"Call to ProcessNotification() on an IObserver failed. A potential reason is that the observer "
                  u"wasn't unregistered prior to being deleted.");
      // The delivery depth is above 0 here, so this only marks the element and the loop's iterator
      // stays valid.
      UnregisterObserver(oRef, kroKey);
    }
  }
}

void ObserverManager::PurgeRemovedObservers() {
  Registry& ro = *m_apoRegistry;
  std::vector<ObserverRefPtr> vGone;
  // Serves both maps; fnForget keeps the hash counts or the wildcard index in step with the nodes
  // erased.
  auto purge = [&ro, &vGone](auto& rmap, auto fnForget) {
    for (auto it = rmap.begin(); it != rmap.end();) {
      auto& rset = it->second.setRegistrations;
      for (auto itReg = rset.begin(); itReg != rset.end();) {
        if (itReg->fRemoved) {
          itReg = rset.erase(itReg);
        } else if (!itReg->oRef->DoesObserverExist()) {
          // An observer that no longer exists never unregistered, so its live count is still due.
          // Marked registrations were already counted off by UnregisterObserver.
          vGone.push_back(itReg->oRef);
          itReg = rset.erase(itReg);
        } else {
          ++itReg;
        }
      }
      if (!rset.empty()) {
        ++it;
        continue;
      }
      // Reads the key, so it comes before the erase that frees it.
      fnForget(it);
      it = rmap.erase(it);
      ++ro.uiGeneration;
    }
  };
  purge(ro.mapExact, [&ro](auto it) { ro.ForgetExactHash(*it->first); });
  purge(ro.mapWildcard, [&ro](auto it) { ro.ForgetWildcard(it); });
  m_fRemovalsPending = false;
  // A reference found gone under 3 subjects is listed 3 times and counted down by 3.
  for (const ObserverRefPtr& kro : vGone) ForgetLiveRegistration(kro);
}

void ObserverManager::DeliverNotification(const ObserverRefPtr& kroRef, const Notification& kroNotification) {
  kroRef->ProcessNotification(kroNotification, kroRef->GetObserverPriority());
}

void ObserverManager::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const NotificationBundle* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    NotificationBundleIterator oIterator = kpBundle->GetIterator();
    while (oIterator.MoreNotifications()) {
      const Notification& kro = oIterator.GetNext();
      // Each element is a delivery of its own. Unless this call is itself nested in one, pending
      // removals are purged between elements.
      SendNotification(kro, kro.GetObserverSubject());
    }
    return;
  }
  const Notification* poNotification = dynamic_cast<const Notification*>(&kroNotification);
  X_VERIFY(poNotification);
  // An object that is neither a bundle nor a Notification is not delivered.
  if (poNotification == nullptr) return;
  SendNotification(*poNotification, poNotification->GetObserverSubject());
}
