#include "ConstraintExecutionContextLifetime.h"

#include "ConstraintExecutionContextBase.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

// The shared pointer takes the context over only once its count block
// exists; without one the context is deleted here and nothing is pushed.
ConstraintExecutionContextSharedPtr Adopt(std::unique_ptr<ConstraintExecutionContextBase>& rapoContext) {
  ConstraintExecutionContextSharedPtr shpoContext(rapoContext.get());
  if (shpoContext.get() == rapoContext.get()) rapoContext.release();
  return shpoContext;
}

}  // namespace

ConstraintExecutionContextLifetime::ConstraintExecutionContextLifetime(
    std::unique_ptr<ConstraintExecutionContextBase> apoConstraintExecutionContext)
    : ConstraintExecutionContextLifetime(UtilitiesDllPerThreadStorage::GetConstraintExecutionContextStack(),
                                         std::move(apoConstraintExecutionContext)) {}

ConstraintExecutionContextLifetime::ConstraintExecutionContextLifetime(
    ConstraintExecutionContextStack& roConstraintExecutionContextStack,
    std::unique_ptr<ConstraintExecutionContextBase> apoConstraintExecutionContext)
    : m_roConstraintExecutionContextStack(roConstraintExecutionContextStack),
      m_shpoConstraintExecutionContext(Adopt(apoConstraintExecutionContext)) {
  m_roConstraintExecutionContextStack.PushContext(m_shpoConstraintExecutionContext);
}

ConstraintExecutionContextLifetime::~ConstraintExecutionContextLifetime() {
  try {
    // A context that was refused was never pushed.
    if (m_shpoConstraintExecutionContext) {
      m_roConstraintExecutionContextStack.PopContext(m_shpoConstraintExecutionContext);
    }
  } catch (...) {
    // A scope's end never raises; the stack reports its own problems.
  }
}
