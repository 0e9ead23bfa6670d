#pragma once
// What the configuration updater may do to the debug log while the process
// runs: empty it, or close it so that the next line opens the file anew.
#include "ToolbaseExport.h"

class TOOLBASE_API DebugMessageHelperInterface {
 public:
  DebugMessageHelperInterface() = default;
  virtual ~DebugMessageHelperInterface();
  virtual void ClearTheLog() = 0;
  virtual void CloseLogFile() = 0;

 protected:
  DebugMessageHelperInterface(const DebugMessageHelperInterface&) = default;
  DebugMessageHelperInterface& operator=(const DebugMessageHelperInterface&) = default;
};
