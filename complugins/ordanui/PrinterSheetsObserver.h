#pragma once
// The printer sheets' OK and Apply, as the UI plug-in hears them: once the
// pages have applied and the model has taken the event, the device settings
// the pages changed (the installable options among them) are stored with
// the printer over the stored ones, which keep the rest (the device's
// address, and what the sheets' model holds that the printer's learning did
// not store), and then the user's state of the model, so that the
// printer's next models (the sheets opened again, the document sheets, a
// job, every account's) start from them. Sheets shown to a user who may
// not change the printer store nothing. Settings the printer's data refuse
// are said in a box over the sheet, in the user's language, and then
// nothing of the change is stored.
#include "AttributeBytesRawList.h"
#include "IObserver.h"
#include "PlatformTypes.h"

class DataModelManager;
class WorkflowObject;

class PrinterSheetsObserver final : public IObserver {
 public:
  explicit PrinterSheetsObserver(WorkflowObject& roWorkflow) : m_roWorkflow(roWorkflow) {}
  ~PrinterSheetsObserver() override;
  PrinterSheetsObserver(const PrinterSheetsObserver&) = delete;
  PrinterSheetsObserver& operator=(const PrinterSheetsObserver&) = delete;

  // Watches OK and Apply on the printer sheets' model of the printer (a new
  // model replaces the old), whose device settings are then the ones the
  // sheets show; the handle stays the caller's.
  void Watch(DataModelManager& roModel, HANDLE hPrinter);
  // Stops watching, before the model goes.
  void Release();

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  enum class Stored { Nothing, Written, Refused };
  // Nothing: the pages changed none of the device settings, or the model
  // has none. Refused: the printer's data took no write, and nothing is
  // stored.
  Stored StoreDeviceSettings();
  AttributeBytesRawList DeviceSettingsOfModel() const;
  // Tells the user, over the sheet, that the change was not stored.
  void SayTheSettingsWereNotStored() const;

  WorkflowObject& m_roWorkflow;
  DataModelManager* m_poModel = nullptr;
  HANDLE m_hPrinter = nullptr;
  HWND m_hwndPage = nullptr;       // the page last shown, whose sheet owns what is said
  AttributeBytesRawList m_oShown;  // the model's device settings as shown (or last applied)
};
