#pragma once
// The scope of one constraint execution context: pushes it when made, pops
// it when destroyed.
#include <memory>

#include "ConstraintExecutionContextStack.h"
#include "ToolbaseExport.h"

class ConstraintExecutionContextBase;

class TOOLBASE_API ConstraintExecutionContextLifetime {
 public:
  // Pushes on the calling thread's constraint stack.
  explicit ConstraintExecutionContextLifetime(
      std::unique_ptr<ConstraintExecutionContextBase> apoConstraintExecutionContext);
  // Pushes on the given stack, which must outlive the scope.
  ConstraintExecutionContextLifetime(
      ConstraintExecutionContextStack& roConstraintExecutionContextStack,
      std::unique_ptr<ConstraintExecutionContextBase> apoConstraintExecutionContext);
  // Pops; never throws.
  ~ConstraintExecutionContextLifetime();
  ConstraintExecutionContextLifetime(const ConstraintExecutionContextLifetime&) = delete;
  ConstraintExecutionContextLifetime& operator=(const ConstraintExecutionContextLifetime&) = delete;

 private:
  ConstraintExecutionContextStack& m_roConstraintExecutionContextStack;
  ConstraintExecutionContextSharedPtr m_shpoConstraintExecutionContext;
};
