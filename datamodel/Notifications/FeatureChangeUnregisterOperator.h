#pragma once
#include "BaseFeatureChangeRegistrationOperator.h"

class HUBMODEL_API FeatureChangeUnregisterOperator : public BaseFeatureChangeRegistrationOperator {
 public:
  using BaseFeatureChangeRegistrationOperator::BaseFeatureChangeRegistrationOperator;
  void Apply(const IObserver::ObserverRefPtr& kroRef, const IObserverSubject& kroSubject) override;
};
