#pragma once
// An integrator that keeps what a constraint reader hands over, in order:
// the definitions to add and the removal requests.
#include <vector>

#include "ConstraintMkIIDefinition.h"
#include "IConstraintsIntegratorMkII.h"

class RecordingConstraintsIntegrator : public IConstraintsIntegratorMkII {
 public:
  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpoDefinition) override {
    vshpoAdded.push_back(kshpoDefinition);
  }
  void AddConstraintMkIIDefinitionToBeRemoved(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpoDefinition) override {
    vshpoRemovals.push_back(kshpoDefinition);
  }
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>&) override {}

  std::vector<OdqSharedPtr<ConstraintMkIIDefinition>> vshpoAdded;
  std::vector<OdqSharedPtr<ConstraintMkIIDefinition>> vshpoRemovals;
};
