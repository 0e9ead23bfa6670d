#include "ExecutionContextLifetime.h"

#include "ExecutionContextBase.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

// The shared pointer takes the context over only once its count block
// exists; without one the context is deleted here and nothing is pushed.
ExecutionContextSharedPtr Adopt(std::unique_ptr<ExecutionContextBase>& rapoContext) {
  ExecutionContextSharedPtr shpoContext(rapoContext.get());
  if (shpoContext.get() == rapoContext.get()) rapoContext.release();
  return shpoContext;
}

}  // namespace

ExecutionContextLifetime::ExecutionContextLifetime(std::unique_ptr<ExecutionContextBase> apoExecutionContext)
    : ExecutionContextLifetime(UtilitiesDllPerThreadStorage::GetExecutionContextStack(),
                               std::move(apoExecutionContext)) {}

ExecutionContextLifetime::ExecutionContextLifetime(ExecutionContextStack& roExecutionContextStack,
                                                   std::unique_ptr<ExecutionContextBase> apoExecutionContext)
    : m_roExecutionContextStack(roExecutionContextStack), m_shpoExecutionContext(Adopt(apoExecutionContext)) {
  m_roExecutionContextStack.PushContext(m_shpoExecutionContext);
}

ExecutionContextLifetime::ExecutionContextLifetime(ExecutionContextSharedPtr shpoExecutionContext)
    : m_roExecutionContextStack(UtilitiesDllPerThreadStorage::GetExecutionContextStack()),
      m_shpoExecutionContext(std::move(shpoExecutionContext)) {
  // An empty one is reported by the stack and never pushed.
  m_roExecutionContextStack.PushContext(m_shpoExecutionContext);
}

ExecutionContextLifetime::~ExecutionContextLifetime() {
  try {
    // A context that was refused was never pushed.
    if (m_shpoExecutionContext) m_roExecutionContextStack.PopContext(m_shpoExecutionContext);
  } catch (...) {
    // A scope's end never raises; the stack reports its own problems.
  }
}
