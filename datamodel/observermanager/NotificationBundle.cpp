/*
 * Keeps the notifications meant for one observer in a sorted set of shared pointers. Adding looks
 * up the sorted position first and stores only when no equivalent element sits there. Comparison
 * walks two sets in step, relying on that same order, and discarding edits the set in place.
 * Readers go through an iterator that refers to the set itself.
 */
#include "NotificationBundle.h"

#include <algorithm>

#include "FeatureChangeObserverManager.h"
#include "NotificationBundleIterator.h"

NotificationBundle::~NotificationBundle() = default;

bool NotificationBundle::HasWildcards() const {
  return std::any_of(m_setNotifications.begin(), m_setNotifications.end(),
                     [](const NotificationPtr& kp) { return kp->HasWildcards(); });
}

bool NotificationBundle::IsEqual(const INotification& kroOther) const {
  const NotificationBundle* kpOther = dynamic_cast<const NotificationBundle*>(&kroOther);
  // The sizes must agree first: std::equal takes its length from this set alone and would run past
  // the end of a shorter one.
  if (kpOther == nullptr || kpOther->m_setNotifications.size() != m_setNotifications.size()) return false;
  return std::equal(m_setNotifications.begin(), m_setNotifications.end(), kpOther->m_setNotifications.begin(),
                    [](const NotificationPtr& a, const NotificationPtr& b) { return a->IsEqual(*b); });
}

bool NotificationBundle::LessThan(const INotification& kroOther) const {
  const NotificationBundle* kpOther = dynamic_cast<const NotificationBundle*>(&kroOther);
  // The empty test comes first because begin() of an empty set can't be dereferenced.
  if (kpOther == nullptr) return m_setNotifications.empty() || (*m_setNotifications.begin())->LessThan(kroOther);
  return std::lexicographical_compare(m_setNotifications.begin(), m_setNotifications.end(),
                                      kpOther->m_setNotifications.begin(), kpOther->m_setNotifications.end(),
                                      [](const NotificationPtr& a, const NotificationPtr& b) { return a->LessThan(*b); });
}

std::unique_ptr<INotification> NotificationBundle::Clone() const { return std::make_unique<NotificationBundle>(*this); }

CXString NotificationBundle::GetDebugDisplayStringForPriority(unsigned int uiPriority) const {
  return FeatureChangeObserverManager::GetDebugDisplayStringForPriority(uiPriority);
}

const NotificationBundle::NotificationPtr* NotificationBundle::AddNotification(const Notification& kroNotification,
                                                                              const NotificationPtr* kpShared) {
  // An equivalent element keeps its place without a clone being made.
  NotificationPtr oProbe(const_cast<Notification*>(&kroNotification), false);
  // This is the first element not less than the probe. If the probe isn't less than it either, the
  // two are equivalent and nothing is stored; otherwise the position serves as the insertion hint.
  const auto itAt = m_setNotifications.lower_bound(oProbe);
  if (itAt != m_setNotifications.end() && !(oProbe < *itAt)) return nullptr;
  // The given pointer is shared only when it holds the very object passed in; for a different
  // object it is ignored and a clone is made.
  if (kpShared != nullptr && kpShared->get() == &kroNotification)
    return &*m_setNotifications.emplace_hint(itAt, *kpShared);
  return &*m_setNotifications.emplace_hint(itAt, kroNotification.CloneNotification().release());
}

bool NotificationBundle::DiscardAnyMatching(const std::function<bool(const NotificationPtr&)>& kfnPredicate) {
  bool fDiscarded = false;
  for (auto it = m_setNotifications.begin(); it != m_setNotifications.end();) {
    if (kfnPredicate(*it)) {
      // erase returns the following element, so the walk never steps from a removed one.
      it = m_setNotifications.erase(it);
      fDiscarded = true;
    } else {
      ++it;
    }
  }
  return fDiscarded;
}

NotificationBundleIterator NotificationBundle::GetIterator() const { return NotificationBundleIterator(m_setNotifications); }
