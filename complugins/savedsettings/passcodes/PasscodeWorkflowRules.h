#pragma once

#include "CXString.h"
#include "PlatformTypes.h"

class WorkflowObject;

// What a module's workflow answers about passcodes. The shared plug-in code
// installs its answers in every module it is built into; a library without a
// workflow (panelkit) installs none and takes the rules from the model alone.
class PasscodeWorkflowRules {
 public:
  virtual ~PasscodeWorkflowRules() = default;
  // Rule lKind in the workflow's numbering; false (and the outputs left
  // alone) when the workflow knows none.
  virtual bool GetRule(WorkflowObject* poWorkflowObject, HANDLE hPrinter, LONG lKind, LONG& rlLength,
                       CXString& rcsCharacters) const = 0;
  // The limits of the cached model information items lMinimumItem and
  // lMinimumItem + 1; a limit the cache does not hold leaves its output alone.
  virtual void GetCachedLimits(WorkflowObject* poWorkflowObject, HANDLE hPrinter, LONG lMinimumItem,
                               bool& rfFromModel, int& riMinimum, int& riMaximum) const = 0;

  static const PasscodeWorkflowRules* Installed();
  static void Install(const PasscodeWorkflowRules* poRules);
};
