#pragma once
// The per-thread stack of execution contexts, outermost first. Failure
// reports copy it: a copy shares the context objects, so it keeps the chain
// of operations that led to the failure after the scopes have ended.
//
// A stack and its shared pointers belong to one thread; no lock guards them.
// Misuse (popping an empty stack, or a context that is not on top) is
// reported as a failed check and never thrown.
#include <vector>

#include "CXString.h"
#include "ExecutionContextBaseCompare.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ExecutionContextBase;

typedef OdqSharedPtr<ExecutionContextBase, ExecutionContextBaseCompare> ExecutionContextSharedPtr;

class TOOLBASE_API ExecutionContextStack {
 public:
  ExecutionContextStack();
  ExecutionContextStack(const ExecutionContextStack& other);
  ExecutionContextStack& operator=(const ExecutionContextStack& other);
  ~ExecutionContextStack();

  // Writes "New Context: ..." when the debug output admits it, then pushes.
  // A pointer to nothing is reported and not pushed.
  void PushContext(ExecutionContextSharedPtr shpoExecutionContextBase);
  // Pops the top; reports a pop from an empty stack (nothing is removed) and
  // a top that is not the given context (the top is removed all the same).
  void PopContext(const ExecutionContextSharedPtr& kshpoExecutionContextBase);

  // Number of contexts on the stack.
  size_t GetDepth() const;

  // "Execution context (Process=%s, Thread=0x%04lx) (%ld levels deep):\r\n"
  // followed by one indented line per context, oldest first.
  CXString GetMultiLineDisplayString(bool fWithMessages) const;

  // "<No Context>" for an empty stack, else the top context's display.
  CXString GetMostRecentContextDisplayString(bool fWithMessage) const;

 private:
  std::vector<ExecutionContextSharedPtr> m_vshpoExecutionContextStack;
};
