#include "FeatureChangeRegisterOperator.h"

#include "ObserverManager.h"
#include "ObserverRef.h"

void FeatureChangeRegisterOperator::Apply(const IObserver::ObserverRefPtr& kroRef, const IObserverSubject& kroSubject) {
  m_poManager->RegisterObserver(kroRef, kroSubject);
}
