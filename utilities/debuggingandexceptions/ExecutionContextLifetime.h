#pragma once
// The scope of one execution context: pushes it when made, pops it when
// destroyed. The context is deleted when the last reference goes: the
// stack's, this scope's, or that of a failure report that copied the stack.
#include <memory>

#include "ExecutionContextStack.h"
#include "ToolbaseExport.h"

class ExecutionContextBase;

class TOOLBASE_API ExecutionContextLifetime {
 public:
  // Pushes on the calling thread's stack.
  explicit ExecutionContextLifetime(std::unique_ptr<ExecutionContextBase> apoExecutionContext);
  // Pushes on the given stack, which must outlive the scope.
  ExecutionContextLifetime(ExecutionContextStack& roExecutionContextStack,
                           std::unique_ptr<ExecutionContextBase> apoExecutionContext);
  // Pushes a context made earlier on the calling thread's stack: a scope
  // entered often can keep its (unchanging) context instead of making it again.
  explicit ExecutionContextLifetime(ExecutionContextSharedPtr shpoExecutionContext);
  // Pops; never throws.
  ~ExecutionContextLifetime();
  ExecutionContextLifetime(const ExecutionContextLifetime&) = delete;
  ExecutionContextLifetime& operator=(const ExecutionContextLifetime&) = delete;

 private:
  ExecutionContextStack& m_roExecutionContextStack;
  ExecutionContextSharedPtr m_shpoExecutionContext;
};
