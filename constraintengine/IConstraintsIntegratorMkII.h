#pragma once
// The interface through which data sources hand constraints to the engine.
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class ConstraintMkIIDefinition;
class IConstraintMsgGenerator;

class HUBMODEL_API IConstraintsIntegratorMkII {
 public:
  virtual ~IConstraintsIntegratorMkII() = default;
  virtual void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& rshpoConstraintMkIIDefinition) = 0;
  virtual void AddConstraintMkIIDefinitionToBeRemoved(
      const OdqSharedPtr<ConstraintMkIIDefinition>& rshpoConstraintMkIIDefinition) = 0;
  virtual void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>& rshpoConstraintMsgGenerator) = 0;

 protected:
  IConstraintsIntegratorMkII() = default;
};
