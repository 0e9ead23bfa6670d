// A workflow library for the tests: "GetWorkflowObject" makes a TestWorkflow
// (or nothing, when told to fail), "ReleaseWorkflowObject" destroys it. The
// variant without exports has only the test controls.
#include "TestWorkflow.h"

#define TEST_WORKFLOW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int g_iLiveTestWorkflows = 0;
bool g_fFailCreation = false;
}  // namespace

TEST_WORKFLOW_EXPORT int TestWorkflowLiveObjects() { return g_iLiveTestWorkflows; }
TEST_WORKFLOW_EXPORT void TestWorkflowFailCreation(int iFail) { g_fFailCreation = iFail != 0; }

#ifndef TEST_WORKFLOW_WITHOUT_EXPORTS
TEST_WORKFLOW_EXPORT WorkflowBase* GetWorkflowObject(void* /*pReserved*/) {
  if (g_fFailCreation) return nullptr;
  ++g_iLiveTestWorkflows;
  return new TestWorkflow();
}

TEST_WORKFLOW_EXPORT void ReleaseWorkflowObject(WorkflowBase* pWorkflow) {
  if (pWorkflow == nullptr) return;
  --g_iLiveTestWorkflows;
  delete pWorkflow;
}
#endif
