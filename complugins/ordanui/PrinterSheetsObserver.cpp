#include "PrinterSheetsObserver.h"

#include <memory>

#include "AttributeBytes.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListIterator.h"
#include "AttributeBytesRawList.h"
#include "DataModelManager.h"
#include "DeviceSettingsManager.h"
#include "EventId.h"
#include "EventNotification.h"
#include "OrdanDebugMsg.h"
#include "Printer.h"
#include "SettingsSecrets.h"
#include "WorkflowBase.h"
#include "WorkflowObject.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::EventEnum kaWatchedEvents[] = {DM::EVENT_DRIVER_UI_MAIN_OK, DM::EVENT_DRIVER_UI_MAIN_APPLY};
// Last: what other observers settle on OK belongs in the stored settings too.
constexpr unsigned int kuiPriority = DM::OBSERVER_PRIORITY_EVENT_DELAYED;

}  // namespace

PrinterSheetsObserver::~PrinterSheetsObserver() { Release(); }

void PrinterSheetsObserver::Watch(DataModelManager& roModel, HANDLE hPrinter) {
  m_hPrinter = hPrinter;
  if (m_poModel == &roModel) return;
  Release();
  for (DM::EventEnum e : kaWatchedEvents) roModel.RegisterObserver(*this, EventId(e), kuiPriority);
  m_poModel = &roModel;
}

void PrinterSheetsObserver::Release() {
  if (m_poModel == nullptr) return;
  for (DM::EventEnum e : kaWatchedEvents) m_poModel->UnregisterObserver(*this, EventId(e), kuiPriority);
  m_poModel = nullptr;
}

void PrinterSheetsObserver::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr || m_poModel == nullptr) return;
  const DM::EventEnum keEvent = kpoEvent->GetEventId().GetEventEnum();
  if (keEvent != DM::EVENT_DRIVER_UI_MAIN_OK && keEvent != DM::EVENT_DRIVER_UI_MAIN_APPLY) return;
  WorkflowBase* poWorkflow = m_roWorkflow.IsWorkflowInitialized() ? m_roWorkflow.GetWorkflowPtr() : nullptr;
  if (poWorkflow == nullptr || poWorkflow->m_fNoPermission) return;
  // The settings first: the state stored next belongs to them.
  if (!StoreDeviceSettings() || !m_roWorkflow.UpdateRegistryWithDataModelData(true, false))
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"The printer sheets' settings were not stored.");
}

bool PrinterSheetsObserver::StoreDeviceSettings() {
  if (m_hPrinter == nullptr) return false;
  const AttributeBytesRawList koModel = m_poModel->ExportAttributeBytesRawList(
      DM::SETTINGS_CURRENT, IDefaultSettings::DEFAULT_SETTINGS_ACTIVE, DM::FPE_DEVICE_FEATURES,
      DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  AttributeBytesRawList oClean;
  if (!settingssecrets::CopyWithoutSecrets(koModel, oClean) || oClean.IsEmpty()) return false;
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oSettings(oPrinter);
  AttributeBytesRawList oStored;
  AttributeBytesIndexedList oMerged;
  if (oSettings.GetDeviceSettingsRawListForDataModel(oStored)) oMerged.ImportFromRawList(oStored);
  // Each setting of the model replaces the stored one of its identifier.
  for (std::unique_ptr<AttributeBytesListIterator> apo = oClean.GetIterator(); oClean.IsValid(*apo);) {
    const AttributeBytes koRecord = oClean.GetNextAttributeBytes(*apo);
    oMerged.DeleteAttributesBytes(koRecord.GetAttributeBytesId());
    oMerged.AddAttributeBytes(koRecord);
  }
  AttributeBytesRawList oWritten;
  oWritten.ImportFromIndexedList(oMerged);
  oSettings.SaveUpdatedDeviceSettingsFromDataModel(oWritten);
  return true;
}
