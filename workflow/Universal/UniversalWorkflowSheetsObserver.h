#pragma once
// The document sheets' OK and Apply, as the workflow hears them: once the
// pages have applied and the model has taken the event, the copies count the
// pages show becomes the application's and the model's settings go into the
// sheet's DEVMODE (its public fields and the private part), and
// "kvnd-ui-ok-or-apply-result" tells the tab manager whether they fitted.
#include "IObserver.h"

class DataModelManager;
class UniversalWorkflow;

class UniversalWorkflowSheetsObserver final : public IObserver {
 public:
  explicit UniversalWorkflowSheetsObserver(UniversalWorkflow& roWorkflow) : m_roWorkflow(roWorkflow) {}
  ~UniversalWorkflowSheetsObserver() override;
  UniversalWorkflowSheetsObserver(const UniversalWorkflowSheetsObserver&) = delete;
  UniversalWorkflowSheetsObserver& operator=(const UniversalWorkflowSheetsObserver&) = delete;

  // Watches OK and Apply on that model (once; a new model replaces the old).
  void Watch(DataModelManager& roModel);
  // Stops watching, before the model goes.
  void Release();

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  UniversalWorkflow& m_roWorkflow;
  DataModelManager* m_poModel = nullptr;
};
