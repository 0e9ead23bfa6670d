#pragma once
// The one road from the interface to dialogs, help, the browser, programs
// and the model. Dialog requests are decided here (some ids stand for
// another dialog, or for none) and shown through the pop-up launcher; user
// events reach the model; the job-status monitor starts with a command line
// passed whole (every argument quoted by the platform's rule); the device
// configuration file is chosen in the save dialog. Only http and https
// addresses are opened in the browser; help opens an http(s) address or a
// help file that exists, the topic put in the template's one "%s" as text.
#include <memory>

#include "CXString.h"
#include "DataModelIds.h"
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "UiTypes.h"

class DataModelFeatureServices;
class ProductData;
class SettingIdentifier;
class UIDataDrivenStringGenerator;
class UIDoNotShowProcessor;
class UIPopupLauncher;

// A dialog or property sheet of the UI definition data, by number.
typedef int32_t DialogId;
// What a button or picture asks for (the definition's action codes).
enum ButtonAction : int32_t { BUTTON_ACTION_NONE = 0 };

class PANELKIT_API UIEventProcessor {
 public:
  UIEventProcessor(UIPopupLauncher* pLauncher, DataModelFeatureServices* pFeatureServices, ProductData* pProductData,
                   UIDataDrivenStringGenerator* pStringGenerator);
  virtual ~UIEventProcessor();
  UIEventProcessor(const UIEventProcessor&) = delete;
  UIEventProcessor& operator=(const UIEventProcessor&) = delete;

  // Dialogs and sheets: true when the user confirmed (or, for a request that
  // stands for no dialog, at once).
  bool displayDialog(DialogId iDialog, ListOfFeaturesRef oFeatures, HWND hwndParent) const;
  bool displayBookletCreationDialog(ListOfFeaturesRef oFeatures, HWND hwndParent) const;
  bool calculateAndDisplayDialog(DialogId iDialog, ListOfFeaturesRef oFeatures, HWND hwndParent);
  bool displayConditionalDialog(DialogId iDialog, ListOfFeaturesRef oFeatures, HWND hwndParent);
  bool displayCustomDialog(DialogId iDialog, ListOfFeaturesRef oFeatures, HWND hwndParent, void* pvCustomData);
  bool calculateAndDisplayPropertySheet(DialogId iSheet, ListOfFeaturesRef oFeatures, HWND hwndParent);
  bool displayPropertySheet(DialogId iSheet, ListOfFeaturesRef oFeatures, HWND hwndParent, void* pvCustomData);
  // The dialog a request stands for after the model's rules; 0 for none.
  DialogId calculateDialogId(DialogId iDialog, const ListOfFeaturesRef& kroFeatures, bool& rfConditional);

  void notifyDataModel(DataModelIds::EventEnum eEvent, void* pvParam);
  void notifyDataModel(DataModelIds::EventEnum eEvent, const SettingIdentifier& kroSetting, void* pvParam);
  void notifyDataModel(ButtonAction eAction, const SettingIdentifier& kroSetting, void* pvParam);
  void notifyDataModel(ButtonAction eAction, const SettingIdentifier& kroSetting, void* pvParam, HWND hwndParent);

  // False (nothing opened) for an address that is not http or https.
  bool launchBrowser(const CXString& krcsUrl, HWND hwndParent);
  // False (nothing started) unless the application is a full path.
  bool launchApp(HWND hwndParent, const CXString& krcsApplication, const CXString& krcsArguments);
  // A blank topic takes the stored help id; false when nothing is opened.
  bool launchHelp(const CXString& krcsTopic);
  void setHelpId(const CXString& krcsHelpId) { m_csHelpId = krcsHelpId; }
  CXString getHelpId() const { return m_csHelpId; }
  // True when the monitor was started.
  bool launchTrackwell(HWND hwndParent, bool fReportFailure);
  // The monitor's command line for a program, printer and device address.
  static CXString buildTrackwellCommandLine(const CXString& krcsProgram, const CXString& krcsPrinter,
                                            const CXString& krcsAddress);
  bool launchConfigFileSetup(HWND hwndParent);
  UINT_PTR ProcessOFNHookProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
  CXString getNameFromProductData(int iKind);
  // The product suffix of the driver's page-description bits.
  static CXString getPdlSuffix(ULONGLONG ullCapabilities);
  void displayAboutBox(HWND hwndParent);
  // The about box's title: the model name (or the driver's name) with the
  // page-description language's suffix.
  CXString getAboutBoxTitle();
  void displayDCPUpdate(HWND hwndParent);
  void initializeStringFromCurrentValue(ListOfFeaturesRef oFeatures, const SettingIdentifier& kroString,
                                        const SettingIdentifier& kroOption);

  void incrementVisitedTabCount() { ++m_iVisitedTabCount; }
  int getVisitedTabCount() const { return m_iVisitedTabCount; }
  void resetNotificationCount() { m_iNotificationCount = 0; }
  // True when the new count is a multiple of the visited-tab count (never
  // with no page visited).
  bool incrementNotificationCount();
  int getNotificationCount() const { return m_iNotificationCount; }
  UIPopupLauncher* getPopupLauncher() const { return m_pLauncher; }
  ProductData* getProductData() const { return m_pProductData; }
  UIDataDrivenStringGenerator* getStringGenerator() const { return m_pStringGenerator; }
  DataModelFeatureServices* getFeatureServices() const { return m_pFeatureServices; }
  // The model's root list of features.
  ListOfFeaturesRef getRootFeatures() const;

 protected:
  bool okToRemove(const SettingIdentifier& kroSetting, HWND hwndParent) const;

 private:
  CXString printerName() const;

  UIPopupLauncher* m_pLauncher;
  DataModelFeatureServices* m_pFeatureServices;
  ProductData* m_pProductData;
  UIDataDrivenStringGenerator* m_pStringGenerator;
  std::unique_ptr<UIDoNotShowProcessor> m_apoDoNotShow;
  int m_iVisitedTabCount = 0;
  int m_iNotificationCount = 0;
  CXString m_csHelpId;
  // The open save dialog's default extension and file name, for its hook.
  LPCWSTR* m_ppszDefaultExtension = nullptr;
};
