#include "FeatureChangeUnregisterOperator.h"

#include "ObserverManager.h"
#include "ObserverRef.h"

void FeatureChangeUnregisterOperator::Apply(const IObserver::ObserverRefPtr& kroRef, const IObserverSubject& kroSubject) {
  m_poManager->UnregisterObserver(kroRef, kroSubject);
}
