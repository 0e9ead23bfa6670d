// The two entry points every workflow library exports; the plug-ins find
// them by name.
#include <exception>

#include "OrdanAssert.h"
#include "OrdanException.h"
#include "UniversalWorkflow.h"

#define FLOWPLUG_EXPORT extern "C" __attribute__((visibility("default")))

// The argument is reserved (passed null). Null when the object cannot be
// made: the binding reports a failed binding.
FLOWPLUG_EXPORT WorkflowBase* GetWorkflowObject(void* /*pReserved*/) {
  try {
    return new UniversalWorkflow();
  } catch (const std::exception& kroException) {
    X_ASSERT(false, u"GetWorkflowObject: %s", OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
    return nullptr;
  }
}

// A null object is ignored.
FLOWPLUG_EXPORT void ReleaseWorkflowObject(WorkflowBase* pWorkflow) { delete pWorkflow; }
