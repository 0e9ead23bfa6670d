#include "UniversalWorkflowSheetsObserver.h"

#include "DataModelManager.h"
#include "CXString.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "MsFeatureManager.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "UniversalWorkflow.h"
#include "ValueId.h"
#include "XDevmode.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::EventEnum kaWatchedEvents[] = {DM::EVENT_DRIVER_UI_MAIN_OK, DM::EVENT_DRIVER_UI_MAIN_APPLY};
// Last: what other observers settle on OK belongs in the DEVMODE too.
constexpr unsigned int kuiPriority = DM::OBSERVER_PRIORITY_EVENT_DELAYED;

}  // namespace

UniversalWorkflowSheetsObserver::~UniversalWorkflowSheetsObserver() { Release(); }

void UniversalWorkflowSheetsObserver::Watch(DataModelManager& roModel) {
  if (m_poModel == &roModel) return;
  Release();
  for (DM::EventEnum e : kaWatchedEvents) roModel.RegisterObserver(*this, EventId(e), kuiPriority);
  m_poModel = &roModel;
}

void UniversalWorkflowSheetsObserver::Release() {
  if (m_poModel == nullptr) return;
  for (DM::EventEnum e : kaWatchedEvents) m_poModel->UnregisterObserver(*this, EventId(e), kuiPriority);
  m_poModel = nullptr;
}

void UniversalWorkflowSheetsObserver::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr || m_poModel == nullptr) return;
  const DM::EventEnum keEvent = kpoEvent->GetEventId().GetEventEnum();
  if (keEvent != DM::EVENT_DRIVER_UI_MAIN_OK && keEvent != DM::EVENT_DRIVER_UI_MAIN_APPLY) return;
  // Sheets opened without a DEVMODE have nothing to write into: OK stands.
  MsFeatureManager* poManager = m_roWorkflow.m_pMsFeatureManager;
  bool fFitted = true;
  // The model whose sheet said OK is written, also when the printer's
  // sheets got a model of their own meanwhile.
  if (poManager != nullptr) {
    m_roWorkflow.TakeSheetsCopiesAsApplications(*m_poModel);
    const bool kfWritten = m_roWorkflow.WriteSheetsModelIntoDevmode(*m_poModel);
    // A private part too small for the settings keeps the sheet open; a
    // foreign DEVMODE (no private part) takes the public fields alone.
    fFitted = kfWritten || poManager->GetXDevmode().GetPOemDm() == nullptr;
  }
  const SettingIdentifier koResult(FeatureId(CXString(u"kvnd-ui-ok-or-apply-result")));
  if (m_poModel->IsFeatureSupported(koResult, true))
    m_poModel->GetOptionFeature(koResult).SetValue(
        ValueId(fFitted ? DM::VAL_UI_OK_OR_APPLY_RESULT_ACCEPTED
                        : DM::VAL_UI_OK_OR_APPLY_RESULT_REJECTED_TOO_MUCH_DEVMODE_DATA),
        true, false);
}
