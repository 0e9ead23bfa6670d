#pragma once
// What one import collects between its steps; each kind of import has its
// own state class. A state lives for exactly one import.
#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API ImportState {
 public:
  virtual ~ImportState();
  // The state's class, for the reports of a step given the wrong kind.
  virtual CXString GetClassName() const = 0;

 protected:
  ImportState() = default;
  ImportState(const ImportState&) = delete;
  ImportState& operator=(const ImportState&) = delete;
};
