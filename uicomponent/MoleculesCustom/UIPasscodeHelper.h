#pragma once
// The interface side of the secure-print and saved-job passcodes. This
// portion runs their dialogs through the event processor; the per-user
// passcode store and its named passcodes come with the job molecules.
#include "PanelkitExport.h"
#include "SettingIdentifier.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class UIEventProcessor;

class PANELKIT_API UIPasscodeHelper {
 public:
  UIPasscodeHelper(UIEventProcessor* pEventProcessor, DataModelFeatureServices* pFeatureServices,
                   const SettingIdentifier& kroPasscodeFeature, HWND hwndParent);
  virtual ~UIPasscodeHelper();
  UIPasscodeHelper(const UIPasscodeHelper&) = delete;
  UIPasscodeHelper& operator=(const UIPasscodeHelper&) = delete;

  // The secure-print passcode dialog (66) and its confirmation (265): false
  // only when the confirmation is cancelled.
  bool displaySecurePrintDialog();
  // A saved-job dialog (72, 83): what the dialog answered.
  bool displaySavedJobDialog(int32_t iDialogId);

 private:
  UIEventProcessor* m_pEventProcessor;
  [[maybe_unused]] DataModelFeatureServices* m_pFeatureServices;
  [[maybe_unused]] SettingIdentifier m_oPasscodeFeature;
  HWND m_hwndParent;
};
