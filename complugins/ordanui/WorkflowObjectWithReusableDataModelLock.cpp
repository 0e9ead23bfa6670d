/*
 * Raises the claim count of a workflow object for as long as the lock object lives, so the count
 * also drops when an exception leaves the scope.
 */
#include "WorkflowObjectWithReusableDataModelLock.h"

#include "OrdanAssert.h"
#include "WorkflowObjectWithReusableDataModel.h"

WorkflowObjectWithReusableDataModelLock::WorkflowObjectWithReusableDataModelLock(
    WorkflowObjectWithReusableDataModel& roWorkflow)
    : m_roWorkflowObjectWithReusableDataModel(roWorkflow) {
  if (m_roWorkflowObjectWithReusableDataModel.m_iLockCount.load() != 0)
    ORDAN_CHECK_FAIL_(Assert, "m_roWorkflowObjectWithReusableDataModel.m_iLockCount==0", true,
                      u"Programming error-Attempted to lock a workfow that is alrady in use. This may be caused by "
                      u"unexpected reentrance");
  // Not tied to the test above, so the destructor's decrement has its match after a reported claim
  // too.
  ++m_roWorkflowObjectWithReusableDataModel.m_iLockCount;
}

WorkflowObjectWithReusableDataModelLock::~WorkflowObjectWithReusableDataModelLock() {
  --m_roWorkflowObjectWithReusableDataModel.m_iLockCount;
}
