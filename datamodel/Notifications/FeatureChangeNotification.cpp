/*
 * Compares, copies and allocates feature change notifications, and walks the ones inside a bundle.
 * The comparisons first find out whether the other notification is a feature change too and then
 * leave the answer to the two subjects, so the rules for wildcards and order live there.
 */
#include "FeatureChangeNotification.h"

#include <typeinfo>

#include "CoreDllPerThreadStorage.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"

FeatureChangeNotification::~FeatureChangeNotification() = default;

namespace {

// Bundles compare their elements often; the exact class is the common case.
const FeatureChangeNotification* AsFeatureChange(const INotification& kro) {
  // typeid gives the dynamic type of the object, so the static cast is exact here; a derived class
  // fails this test and is still found by the slower dynamic_cast.
  if (typeid(kro) == typeid(FeatureChangeNotification)) return static_cast<const FeatureChangeNotification*>(&kro);
  return dynamic_cast<const FeatureChangeNotification*>(&kro);
}

}  // namespace

bool FeatureChangeNotification::IsEqual(const INotification& kroOther) const {
  const FeatureChangeNotification* kp = AsFeatureChange(kroOther);
  return kp != nullptr && m_oSubject.IsEqual(kp->m_oSubject);
}

bool FeatureChangeNotification::LessThan(const INotification& kroOther) const {
  const FeatureChangeNotification* kp = AsFeatureChange(kroOther);
  // Another kind of notification has no subject to compare, so the addresses decide. The answer
  // belongs to these two objects, not to their values: a clone may order differently.
  if (kp == nullptr) return static_cast<const void*>(this) < static_cast<const void*>(&kroOther);
  return m_oSubject.LessThan(kp->m_oSubject);
}

std::unique_ptr<INotification> FeatureChangeNotification::Clone() const {
  return std::unique_ptr<INotification>(new FeatureChangeNotification(*this));
}

bool FeatureChangeNotification::IsEqualWithWildcards(const INotification& kroOther) const {
  const FeatureChangeNotification* kp = AsFeatureChange(kroOther);
  return kp != nullptr && m_oSubject.IsEqualWithWildcards(kp->m_oSubject);
}

bool FeatureChangeNotification::IsEqualWithWildcardsOnlyOnRight(const INotification& kroOther) const {
  const FeatureChangeNotification* kp = AsFeatureChange(kroOther);
  return kp != nullptr && m_oSubject.IsEqualWithWildcardsOnlyOnRight(kp->m_oSubject);
}

void FeatureChangeNotification::ForEachInBundle(
    const INotification& kroNotification, const std::function<bool(const FeatureChangeNotification&)>& krfnVisit) {
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    // GetNext() also moves the iterator on, so it must be called once in each round. An element of
    // another kind is passed over without ending the walk.
    const FeatureChangeNotification* kpoChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpoChange != nullptr && !krfnVisit(*kpoChange)) return;
  }
}

void* FeatureChangeNotification::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_FEATURECHANGENOTIFICATION, size);
}

// The size must reach the pool with the block, as it did on allocation, and both operators must
// name the same pool.
void FeatureChangeNotification::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_FEATURECHANGENOTIFICATION, pBlock, size);
}
