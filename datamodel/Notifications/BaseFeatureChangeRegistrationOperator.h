#pragma once
// The choice between registering and unregistering, applied by the
// feature-change observer manager to each subject a registration fans out to.
#include "HubmodelExport.h"
#include "IObserver.h"

class IObserverSubject;
class ObserverManager;

class HUBMODEL_API BaseFeatureChangeRegistrationOperator {
 public:
  explicit BaseFeatureChangeRegistrationOperator(ObserverManager& roManager) : m_poManager(&roManager) {}
  virtual ~BaseFeatureChangeRegistrationOperator() = default;
  virtual void Apply(const IObserver::ObserverRefPtr& kroRef, const IObserverSubject& kroSubject) = 0;

 protected:
  ObserverManager* m_poManager;
};
