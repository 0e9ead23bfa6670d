#pragma once
// The check a property-sheet page runs when it receives PSN_APPLY: a job
// type that needs a name, a save location or a passcode the device's rules
// accept refuses the apply (PSNRET_INVALID keeps the sheet on the page),
// tells the user why through the message dialog (247) and opens the dialog
// where the data is entered. Every other message passes unread.
#include "CXString.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class DataModelFeatureServices;
class UIEventProcessor;
struct _UIWindowsMessage;

class PANELKIT_API UIDataValidator {
 public:
  UIDataValidator(DataModelFeatureServices* pFeatureServices, UIEventProcessor* pEventProcessor)
      : m_pFeatureServices(pFeatureServices), m_pEventProcessor(pEventProcessor) {}
  virtual ~UIDataValidator();
  // False (the page's result set to PSNRET_INVALID, the message handled)
  // when a check fails.
  bool validateOnApply(const _UIWindowsMessage& krMessage);

 private:
  // The passcode feature's rules: the minimum, maximum and characters the
  // model gives for it; false when the passcode breaks one.
  bool passcodeFollowsRules(int iPasscodeFeature);
  // The passcode rule's text in the message feature, then 247 and the dialog.
  void showPasscodeMessage(int iPasscodeFeature, int iDigitsFormat, int iGeneralFormat, bool fWithMaximum, int iTitle,
                           int iDialog, HWND hwndPage);
  void showMessage(const CXString& krcsText, int iDialog, HWND hwndPage);
  bool nameMissing(int iParent, int iParentFeature, int iName);

  DataModelFeatureServices* m_pFeatureServices;
  UIEventProcessor* m_pEventProcessor;
};
