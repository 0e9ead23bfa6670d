#pragma once
// The utilities library's per-thread state. Each thread gets its own
// execution-context stack, created empty on first use and released when the
// thread ends.
#include "ToolbaseExport.h"

class ExecutionContextStack;

class TOOLBASE_API UtilitiesDllPerThreadStorage {
 public:
  // The calling thread's execution-context stack.
  static ExecutionContextStack& GetExecutionContextStack();
};
