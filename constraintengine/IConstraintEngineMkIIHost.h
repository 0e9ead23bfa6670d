#pragma once
// The engine's way into the model. This portion holds the brackets of one
// constraint run: feature-change notifications wait from BeginMassSet until
// the matching EndMassSet.
#include "HubmodelExport.h"

class HUBMODEL_API IConstraintEngineMkIIHost {
 public:
  virtual ~IConstraintEngineMkIIHost() = default;
  virtual void BeginMassSet() = 0;
  virtual void EndMassSet() = 0;
};
