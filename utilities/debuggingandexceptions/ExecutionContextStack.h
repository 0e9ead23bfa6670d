#pragma once
// The per-thread stack of execution contexts, outermost first. Failure
// reports copy it so that they keep the chain of operations that led to them.
//
// Contexts are pushed and popped by ExecutionContextLifetime; until that
// scope object exists every stack is empty and displays as its header alone.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API ExecutionContextStack {
 public:
  ExecutionContextStack();
  ExecutionContextStack(const ExecutionContextStack& other);
  ExecutionContextStack& operator=(const ExecutionContextStack& other);
  ~ExecutionContextStack();

  // Number of contexts on the stack.
  size_t GetDepth() const;

  // "Execution context (Process=%s, Thread=0x%04lx) (%ld levels deep):\r\n"
  // followed by one indented line per context, oldest first.
  CXString GetMultiLineDisplayString(bool fWithMessages) const;

  // "<No Context>" for an empty stack, else the top context's display.
  CXString GetMostRecentContextDisplayString(bool fWithMessage) const;
};
