#pragma once
// The counted claim on a workflow object that an entry point holds while it
// uses it: a re-entrancy guard, not a mutual-exclusion lock. Claiming an
// object already claimed is reported and counted all the same. (This
// module's portion so far: the claim and its count.)
class WorkflowObjectWithReusableDataModel;

class WorkflowObjectWithReusableDataModelLock {
 public:
  explicit WorkflowObjectWithReusableDataModelLock(WorkflowObjectWithReusableDataModel& roWorkflow);
  ~WorkflowObjectWithReusableDataModelLock();
  WorkflowObjectWithReusableDataModelLock(const WorkflowObjectWithReusableDataModelLock&) = delete;
  WorkflowObjectWithReusableDataModelLock& operator=(const WorkflowObjectWithReusableDataModelLock&) = delete;

 private:
  WorkflowObjectWithReusableDataModel& m_roWorkflowObjectWithReusableDataModel;
};
