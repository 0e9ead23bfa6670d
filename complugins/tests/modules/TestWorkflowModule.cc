// A workflow library for the tests: "GetWorkflowObject" makes a TestWorkflow
// (or nothing, when told to fail), "ReleaseWorkflowObject" destroys it; the
// test's code can be run when an object is handed its printer. The
// variant without exports has only the test controls.
#include "TestWorkflow.h"

#define TEST_WORKFLOW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int g_iLiveTestWorkflows = 0;
bool g_fFailCreation = false;
void (*g_pfnOnSetPrinterHandle)(HANDLE) = nullptr;
}  // namespace

TEST_WORKFLOW_EXPORT int TestWorkflowLiveObjects() { return g_iLiveTestWorkflows; }
TEST_WORKFLOW_EXPORT void TestWorkflowFailCreation(int iFail) { g_fFailCreation = iFail != 0; }
// Given to every object made from now on (null: none).
TEST_WORKFLOW_EXPORT void TestWorkflowOnSetPrinterHandle(void (*pfnOnSetPrinterHandle)(HANDLE)) {
  g_pfnOnSetPrinterHandle = pfnOnSetPrinterHandle;
}

#ifndef TEST_WORKFLOW_WITHOUT_EXPORTS
TEST_WORKFLOW_EXPORT WorkflowBase* GetWorkflowObject(void* /*pReserved*/) {
  if (g_fFailCreation) return nullptr;
  ++g_iLiveTestWorkflows;
  TestWorkflow* poWorkflow = new TestWorkflow();
  poWorkflow->m_pfnOnSetPrinterHandle = g_pfnOnSetPrinterHandle;
  return poWorkflow;
}

TEST_WORKFLOW_EXPORT void ReleaseWorkflowObject(WorkflowBase* pWorkflow) {
  if (pWorkflow == nullptr) return;
  --g_iLiveTestWorkflows;
  delete pWorkflow;
}
#endif
