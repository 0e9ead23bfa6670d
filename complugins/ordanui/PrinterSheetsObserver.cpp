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
#include "TextResourceLoader.h"
#include "UiWindows.h"
#include "WorkflowBase.h"
#include "WorkflowObject.h"

namespace DM = DataModelIds;

namespace {

// The pages' activation names the page shown (its parameter).
constexpr DM::EventEnum keTabActivated = static_cast<DM::EventEnum>(21023);
constexpr DM::EventEnum kaWatchedEvents[] = {DM::EVENT_DRIVER_UI_MAIN_OK, DM::EVENT_DRIVER_UI_MAIN_APPLY,
                                             keTabActivated};
// "The printer's settings could not be saved; nothing was changed."
constexpr UINT kuiNotStoredText = 5830;
// Last: what other observers settle on OK belongs in the stored settings too.
constexpr unsigned int kuiPriority = DM::OBSERVER_PRIORITY_EVENT_DELAYED;

}  // namespace

PrinterSheetsObserver::~PrinterSheetsObserver() { Release(); }

void PrinterSheetsObserver::Watch(DataModelManager& roModel, HANDLE hPrinter) {
  m_hPrinter = hPrinter;
  m_hwndPage = nullptr;
  if (m_poModel != &roModel) {
    Release();
    for (DM::EventEnum e : kaWatchedEvents) roModel.RegisterObserver(*this, EventId(e), kuiPriority);
    m_poModel = &roModel;
  }
  m_oShown = DeviceSettingsOfModel();
}

AttributeBytesRawList PrinterSheetsObserver::DeviceSettingsOfModel() const {
  AttributeBytesRawList oClean;
  if (m_poModel == nullptr) return oClean;
  const AttributeBytesRawList koModel = m_poModel->ExportAttributeBytesRawList(
      DM::SETTINGS_CURRENT, IDefaultSettings::DEFAULT_SETTINGS_ACTIVE, DM::FPE_DEVICE_FEATURES,
      DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  if (!settingssecrets::CopyWithoutSecrets(koModel, oClean)) oClean.DeleteAllAttributeBytes();
  return oClean;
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
  if (keEvent == keTabActivated) {
    m_hwndPage = static_cast<HWND>(kpoEvent->GetParam());
    return;
  }
  if (keEvent != DM::EVENT_DRIVER_UI_MAIN_OK && keEvent != DM::EVENT_DRIVER_UI_MAIN_APPLY) return;
  WorkflowBase* poWorkflow = m_roWorkflow.IsWorkflowInitialized() ? m_roWorkflow.GetWorkflowPtr() : nullptr;
  if (poWorkflow == nullptr || poWorkflow->m_fNoPermission) return;
  // The settings first: the state stored next belongs to them. Nothing
  // changed, nothing is stored; settings refused, nothing either.
  switch (StoreDeviceSettings()) {
    case Stored::Nothing:
      return;
    case Stored::Refused:
      SayTheSettingsWereNotStored();
      return;
    case Stored::Written:
      if (!m_roWorkflow.UpdateRegistryWithDataModelData(true, false))
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"The printer sheets' model state was not stored.");
      return;
  }
}

void PrinterSheetsObserver::SayTheSettingsWereNotStored() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll | DebugMessageCategories::errors,
              u"The printer sheets' device settings were not stored (error %u).", unsigned(GetLastError()));
  CXString csPrinter;
  Printer(m_hPrinter).GetPrinterName(m_hPrinter, csPrinter);
  const HWND khwndSheet = m_hwndPage != nullptr && IsWindow(m_hwndPage) ? GetParent(m_hwndPage) : nullptr;
  MessageBoxW(
      khwndSheet, TextResourceLoader::LoadStringW(kuiNotStoredText).GetLpcwstr(), csPrinter.GetLpcwstr(),
      MB_OK | MB_ICONERROR | (TextResourceLoader::IsRightToLeftLanguage() ? UINT(MB_RTLREADING) : 0u));
}

PrinterSheetsObserver::Stored PrinterSheetsObserver::StoreDeviceSettings() {
  if (m_hPrinter == nullptr) return Stored::Nothing;
  const AttributeBytesRawList koClean = DeviceSettingsOfModel();
  if (koClean.IsEmpty()) return Stored::Nothing;
  // The settings as the sheets showed them are not written again: the
  // stored state of every user holds while the stored settings do.
  if (koClean == m_oShown) return Stored::Nothing;
  Printer oPrinter(m_hPrinter);
  DeviceSettingsManager oSettings(oPrinter);
  AttributeBytesRawList oStored;
  AttributeBytesIndexedList oMerged;
  if (oSettings.GetDeviceSettingsRawListForDataModel(oStored)) oMerged.ImportFromRawList(oStored);
  // Each setting the pages changed replaces the stored one of its
  // identifier; the others stay as stored (the device's address, and what
  // the sheets' model holds that the printer's learning did not store),
  // so that no account's state of the printer is outdated by them.
  AttributeBytesIndexedList oShown;
  oShown.ImportFromRawList(m_oShown);
  for (std::unique_ptr<AttributeBytesListIterator> apo = koClean.GetIterator(); koClean.IsValid(*apo);) {
    const AttributeBytes koRecord = koClean.GetNextAttributeBytes(*apo);
    const AttributeBytes* kpoShown = oShown.GetAttributeBytesPtr(koRecord.GetAttributeBytesId());
    if (kpoShown != nullptr && *kpoShown == koRecord) continue;
    oMerged.DeleteAttributesBytes(koRecord.GetAttributeBytesId());
    oMerged.AddAttributeBytes(koRecord);
  }
  AttributeBytesRawList oWritten;
  oWritten.ImportFromIndexedList(oMerged);
  // Refused, the change stays the sheets' own: the next OK tries it again.
  if (!oSettings.SaveUpdatedDeviceSettingsFromDataModel(oWritten)) return Stored::Refused;
  // An Apply's settings are the ones the next OK starts from.
  m_oShown = koClean;
  return Stored::Written;
}
