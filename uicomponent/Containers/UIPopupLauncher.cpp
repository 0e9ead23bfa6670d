/*
 * Turns a dialog or sheet number into a modal window and reports whether the user ended it with
 * OK. Both launch methods choose the feature path, build the content, register it with the message
 * manager and run the window inside a group transaction. Afterwards they close the transaction
 * with the outcome and unregister the content before destroying it. A colour adjustment handler
 * may be held for the time of a dialog, whose path it then supplies. The fax check builds on the
 * dialog launch and repeats it until the device accepts the passcode or the user cancels.
 */
#include "UIPopupLauncher.h"

#include "BooleanFeatureRef.h"
#include "UIEventIds.h"
#include "BytesFeatureRef.h"
#include "CActivityIndicator.h"
#include "DataModelFeatureServices.h"
#include "EventNotification.h"
#include "FeatureId.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "PlatformResources.h"
#include "Printer.h"
#include "ProductData.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIDescriptors.h"
#include "UIDialogProcedure.h"
#include "UIEventProcessor.h"
#include "UIMessageManager.h"
#include "UIMoreColorAdjustmentsHandler.h"
#include "UINamedPaperDialogs.h"
#include "UIPopupDialog.h"
#include "UIPopupTabManager.h"
#include "UISpecialPagesDialogs.h"
#include "UiDialogs.h"
#include "ValueId.h"
#include "XSkelby.h"

namespace DM = DataModelIds;

namespace popuplauncher {

namespace DM = DataModelIds;
// One template serves every dialog number. The number itself travels in UIDialogProcedureParams,
// and size, title and controls come from UIPopupDialog.
constexpr int kDialogTemplate = 101;
constexpr int32_t kFaxPasscodeDialog = 301;
constexpr UINT kActivityText = 4469;
#ifndef PSH_NOCONTEXTHELP
// Used when the platform headers do not define the flag by name.
constexpr DWORD kNoContextHelp = 0x02000000u;
#else
constexpr DWORD kNoContextHelp = PSH_NOCONTEXTHELP;
#endif

// The order of the list is the order of nesting: {DM::FEAT_FAX_OUT_COL,
// DM::FEAT_JOB_ORIGINATING_USER_PASSWORD} names the password inside the fax collection.
SettingIdentifier Setting(std::initializer_list<int32_t> il) {
  SettingIdentifier o;
  for (int32_t i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

}  // namespace popuplauncher

UIPopupLauncher::UIPopupLauncher(UIMessageManager* pMessageManager, HINSTANCE hInstance,
                                 DataModelFeatureServices* pFeatureServices,
                                 UIDataDrivenStringGenerator* pStringGenerator, ProductData* pProductData, UIData* pData,
                                 UIEventProcessor* pEventProcessor, UIServices* pServices, HANDLE hActCtx, UIMode eMode)
    : m_pMessageManager(pMessageManager),
      m_hInstance(hInstance),
      m_pFeatureServices(pFeatureServices),
      m_pStringGenerator(pStringGenerator),
      m_pProductData(pProductData),
      m_pData(pData),
      m_pEventProcessor(pEventProcessor),
      m_pServices(pServices),
      m_hActCtx(hActCtx),
      m_eMode(eMode) {}

UIPopupLauncher::~UIPopupLauncher() = default;

void UIPopupLauncher::dump() const {}

ListOfFeaturesRef UIPopupLauncher::adjustFeaturePath(const ListOfFeaturesRef& kroFeatures, int32_t iDialog,
                                                     bool fKeepPending) {
  // These numbers work on a fixed collection, whatever path the caller passed in.
  switch (iDialog) {
    case 33:
      return m_pFeatureServices->GetListOfFeatures(
          popuplauncher::Setting({DM::FEAT_CUSTOM_CONFIG_COLOR_ADJUSTMENTS_COL}));
    case 120:
      return m_pFeatureServices->GetListOfFeatures(
          popuplauncher::Setting({DM::FEAT_UI_PCL_TRAY_TEMP_COL}));
    case 130:
    case 145:
    case 288:
      return m_pFeatureServices->GetListOfFeatures(popuplauncher::Setting({DM::FEAT_COVER_FRONT}));
    default:
      break;
  }
  // With fKeepPending true the current handler is left alone and the caller's path comes back
  // unchanged.
  if (UIMoreColorAdjustmentsHandler::isColorAdjustmentDialog(iDialog) && !fKeepPending) {
    // Destroys the old handler before the new one is constructed; the assignment alone would do it
    // the other way round and have both alive for a moment.
    m_apoPendingColorHandler.reset();
    m_apoPendingColorHandler = std::make_unique<UIMoreColorAdjustmentsHandler>(iDialog, m_pFeatureServices, kroFeatures);
    // The dialog edits the handler's collection rather than the caller's features, which is why
    // doLaunchDialog has to call processOK after an OK.
    return m_apoPendingColorHandler->GetAdjustmentCollection();
  }
  return kroFeatures;
}

std::unique_ptr<UIPopupDialog> UIPopupLauncher::createDialog(int32_t iDialog, const ListOfFeaturesRef& kroFeatures,
                                                             const UIContainerData* pkData, void* pvCustomData,
                                                             bool fBuildForDisplay, HWND hwndParent) {
  // Filled by position, so the order has to follow the members of UIPopupDialogParams. The
  // compiler would not notice if the two flags, display and run-as-dialog, changed places.
  UIPopupDialogParams oParams{m_pFeatureServices, m_pStringGenerator, kroFeatures,   m_pProductData,
                              pkData,             m_pEventProcessor,  m_pServices,   pvCustomData,
                              fBuildForDisplay,   m_fRunAsDialog,     hwndParent};
  if (iDialog == 50 || iDialog == 334) return std::make_unique<UINamedPaperSummaryDialog>(oParams);
  // For these numbers pvCustomData has to point to a UINamedPaperDialogParameters, because the
  // dialog casts it without a check.
  if ((iDialog >= 52 && iDialog <= 54) || (iDialog >= 335 && iDialog <= 337))
    return std::make_unique<UINamedPaperDialog>(oParams);
  if (iDialog >= 134 && iDialog <= 139) return std::make_unique<UIInsertsDialog>(oParams);
  // The validator gets the same path, custom data and parent window as the launch, and the dialog
  // takes ownership of it.
  if (iDialog >= 140 && iDialog <= 142)
    return std::make_unique<UIExceptionsDialog>(
        oParams, std::make_unique<UIExceptionsDialogValidator>(m_pFeatureServices, kroFeatures, pvCustomData, hwndParent));
  // From here on the general dialog class is used; these numbers only narrow the caller's path to
  // a collection below it.
  if (iDialog == 285 || iDialog == 306)
    oParams.oFeaturePath = kroFeatures.GetListOfFeatures(FeatureId(DM::FEAT_WRAP_COVER_COL));
  if (iDialog == 307)
    oParams.oFeaturePath = kroFeatures.GetListOfFeatures(FeatureId(DM::FEAT_SEPARATOR_SHEETS));
  return std::make_unique<UIPopupDialog>(oParams);
}

bool UIPopupLauncher::doLaunchDialog(int32_t iDialog, ListOfFeaturesRef oFeatures, HWND hwndParent, void* pvCustomData) {
  if (m_pData == nullptr || m_pFeatureServices == nullptr) return false;
  // Owned here and declared before the dialog, which keeps a bare pointer to it and has to be
  // destroyed first.
  std::unique_ptr<UIContainerData> apoData(m_pData->getDialog(iDialog));
  // An unknown number gives false, which callers cannot tell from a cancelled dialog.
  if (!apoData) return false;
  if (iDialog == 319) {
    bool fDoNotShow = false;
    const SettingIdentifier kOff = popuplauncher::Setting({DM::FEAT_DO_NOT_SHOW_AGAIN_ENVELOPE_WARNING});
    if (m_pFeatureServices->IsFeatureSupported(kOff, true))
      m_pFeatureServices->GetBooleanFeature(kOff).GetValue(fDoNotShow, popuplauncher::DM::E_UNSUPPORTED_OK);
    // The warning appears only if the product asks for it and the user has not switched it off.
    // Leaving here is still simple, as no transaction is open and no handler is registered.
    if (m_pProductData == nullptr || !m_pProductData->IsShowEnvelopeWarning() || fDoNotShow) return false;
  }
  // Opened before the dialog is built, so changes made while the path is adjusted and the
  // molecules are created share the fate of the user's own.
  OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenGroupTransactionRef();
  std::unique_ptr<UIPopupDialog> apoDialog =
      createDialog(iDialog, adjustFeaturePath(oFeatures, iDialog, false), apoData.get(), pvCustomData, true, hwndParent);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User launching dialog box with ID = %d", static_cast<int>(iDialog));
  // Must come before DialogBoxParamW, which sends WM_INITDIALOG before it returns; the dialog
  // would otherwise miss the message that sets it up.
  m_pMessageManager->addDialogHandler(apoDialog.get());
  // May live on the stack because DialogBoxParamW returns only when the dialog has ended.
  UIDialogProcedureParams oParams{m_pMessageManager, static_cast<int>(iDialog)};
  const INT_PTR nResult = DialogBoxParamW(m_hInstance, MAKEINTRESOURCEW(popuplauncher::kDialogTemplate), hwndParent, DialogProcedure,
                                          reinterpret_cast<LPARAM>(&oParams));
  // DialogBoxParamW gives -1 when the dialog could not be created. So 1 is OK, while 0 and -1 both
  // count as cancelled.
  const bool fOk = nResult != 0 && nResult != -1;
  if (fOk) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit OK to close dialog box");
    // Runs while the transaction is still open, so that what the handler writes is closed together
    // with the rest.
    if (m_apoPendingColorHandler) m_apoPendingColorHandler->processOK();
  } else {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"User cancelled out of dialog box");
  }
  if (apoTransaction) apoTransaction->Close(fOk);
  // Removes by position, not by pointer. This works because a dialog launched from within this one
  // is modal and has already removed its own entry. It precedes the reset so that the manager
  // never holds a destroyed dialog.
  m_pMessageManager->removeLastDialogHandler();
  apoDialog.reset();
  // Released after the dialog, which was working on the handler's collection.
  m_apoPendingColorHandler.reset();
  return fOk;
}

bool UIPopupLauncher::launchPropertySheet(int32_t iSheet, ListOfFeaturesRef oFeatures, HWND hwndParent,
                                          void* pvCustomData) {
  if (m_pData == nullptr || m_pFeatureServices == nullptr) return false;
  const ListOfFeaturesRef oPath = adjustFeaturePath(oFeatures, iSheet, false);
  std::vector<UIContainerData*> vTabs, vOffTabs;
  if (!m_pData->getPropertySheetTabsAndOfftabs(iSheet, vTabs, vOffTabs)) return false;
  std::vector<std::unique_ptr<UIContainerData>> vapoOwned;
  // The lists hold bare pointers that this method has to free. vTabs and vOffTabs stay usable
  // beside the owners, which live until the method returns.
  for (UIContainerData* p : vTabs) vapoOwned.emplace_back(p);
  for (UIContainerData* p : vOffTabs) vapoOwned.emplace_back(p);
  std::unique_ptr<UIPopupTabManager> apoManager;
  // Sheets 28 to 30 need the exceptions validator; other numbers get the general tab manager.
  if (iSheet >= 28 && iSheet <= 30)
    apoManager = std::make_unique<UIExceptionsPropertySheet>(
        m_pServices, m_pMessageManager, m_hInstance, m_pFeatureServices, m_pStringGenerator, m_pProductData,
        m_pEventProcessor, m_eMode,
        std::make_unique<UIExceptionsDialogValidator>(m_pFeatureServices, oPath, pvCustomData, hwndParent));
  else
    apoManager = std::make_unique<UIPopupTabManager>(m_pServices, m_pMessageManager, m_hInstance, m_pFeatureServices,
                                                     m_pStringGenerator, m_pProductData, m_pEventProcessor, m_eMode);
  // Registered before the pages are made and the sheet runs, so that messages of the first page
  // already find it.
  m_pMessageManager->addPrimaryHandler(apoManager.get());
  std::vector<const UIContainerData*> vkTabs(vTabs.begin(), vTabs.end());
  // Holds one null entry more than there are tabs, so three tabs give four slots.
  std::vector<HPROPSHEETPAGE> vPages(vkTabs.size() + 1, nullptr);
  // Kept in a local because the header stores only a pointer to the text, which has to stay valid
  // while PropertySheetW runs.
  const CXString csCaption = m_pData->getPropertySheetTitle(iSheet);
  PROPSHEETHEADERW oHeader{};
  oHeader.dwSize = PROPSHEETHEADERW_V2_SIZE;
  oHeader.dwFlags = PSH_NOAPPLYNOW | popuplauncher::kNoContextHelp;
  oHeader.hwndParent = hwndParent;
  oHeader.hInstance = m_hInstance;
  oHeader.phpage = vPages.data();
  // The count comes from the pages actually created, not from the size of the vector with its
  // spare slot.
  oHeader.nPages = static_cast<UINT>(apoManager->createPropertySheetPages(vPages.data(), vkTabs, oPath, m_hActCtx));
  oHeader.nStartPage = 0;
  oHeader.pszCaption = csCaption.GetLpcwstr();
  apoManager->createOfftabs(std::vector<const UIContainerData*>(vOffTabs.begin(), vOffTabs.end()));
  // Opened only after the pages and off-tabs have been created, so unlike a dialog's, the building
  // of the sheet lies outside the transaction.
  OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenGroupTransactionRef();
  const INT_PTR nResult = PropertySheetW(&oHeader);
  // PropertySheetW gives 0 on cancel and -1 on failure; both close the transaction as cancelled
  // and send the cancel event.
  const bool fOk = nResult > 0;
  // Tells observers which feature path the sheet worked on. The event goes out before the
  // transaction closes, so changes made in answer still belong to it.
  SettingIdentifier oPathSetting(oPath.GetFeatureIdWithContextRef());
  if (fOk) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"User hit OK to close property sheet");
    if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(popuplauncher::DM::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK, &oPathSetting);
  } else {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"User cancelled out of property sheet");
    if (m_pEventProcessor != nullptr)
      m_pEventProcessor->notifyDataModel(popuplauncher::DM::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL, &oPathSetting);
  }
  if (apoTransaction) apoTransaction->Close(fOk);
  // Same order as for dialogs: first out of the message manager, then destroyed.
  m_pMessageManager->removeLastPrimaryHandler();
  apoManager.reset();
  return fOk;
}

// True lets the caller go on. False comes only from cancelling the passcode dialog in the loop;
// without services or a fax password feature there is nothing to ask.
bool UIPopupLauncher::runFaxPreCheck(HWND hwndParent) {
  if (m_pFeatureServices == nullptr) return true;
  if (!m_pFeatureServices->IsFeatureSupported(
          popuplauncher::Setting({DM::FEAT_FAX_OUT_COL, DM::FEAT_JOB_ORIGINATING_USER_PASSWORD}), true))
    return true;
  // The address book counts only if the product supports it and the looked-up entry is empty after
  // trimming; any other text there switches it off.
  const bool fAddressBook = m_pProductData != nullptr && m_pProductData->SupportsDeviceAddressBook() &&
                            [&] {
                              CXString cs = m_pProductData->GetInfo(CXString(u"Qlnk_SUPPORT"));
                              cs.TrimLeft();
                              cs.TrimRight();
                              return cs.IsEmpty();
                            }();
  ValueId oOption;
  const SettingIdentifier kOption = popuplauncher::Setting({DM::FEAT_UI_INSTALLABLE_FAX_PASSCODE});
  // Each step runs only if the one before it succeeded, so the enum is compared only after a value
  // was read.
  const bool fPasscodeOption =
      m_pFeatureServices->IsFeatureSupported(kOption, true) &&
      m_pFeatureServices->GetOptionFeature(kOption).GetValue(oOption, popuplauncher::DM::E_UNSUPPORTED_OK) &&
      static_cast<int32_t>(oOption.GetValueEnum()) == DM::VAL_UI_INSTALLABLE_FAX_PASSCODE_FAX_PASSCODE_ENABLE;
  // With address book and passcode option, the dialog returns until the device accepts the entry.
  // Without the address book it is shown once and its result is ignored, so Cancel goes on too.
  // With the address book alone nothing is asked.
  if (fAddressBook && fPasscodeOption) {
    do {
      if (!doLaunchDialog(popuplauncher::kFaxPasscodeDialog, m_pFeatureServices->GetFeatures(), hwndParent, nullptr)) return false;
    } while (!checkFaxPasscodeOnDevice(hwndParent));
  } else if (!fAddressBook) {
    doLaunchDialog(popuplauncher::kFaxPasscodeDialog, m_pFeatureServices->GetFeatures(), hwndParent, nullptr);
  }
  // Sent whenever the check is passed by one of these three ways, even if no dialog was shown, but
  // not after a cancel.
  m_pFeatureServices->ProcessEvent(EventNotification(EventId(popuplauncher::DM::EVENT_UI_FAX_PASSCODE_UPDATED)));
  return true;
}

bool UIPopupLauncher::checkFaxPasscodeOnDevice(HWND hwndParent) {
  const SettingIdentifier kName = popuplauncher::Setting({DM::FEAT_KVND_PRINTER_NAME});
  CXString csPrinter;
  ValueId oValue;
  // The name is the display text of the option's value; if it cannot be read, the printer is
  // opened with an empty name.
  if (m_pFeatureServices->IsFeatureSupported(kName, true) &&
      m_pFeatureServices->GetOptionFeature(kName).GetValue(oValue, popuplauncher::DM::E_UNSUPPORTED_OK))
    csPrinter = oValue.GetDisplayString();
  CXString csAddress;
  Printer oPrinter(csPrinter.GetLpcwstr(), false);
  oPrinter.GetCurrentPrinterIPOrHost(csAddress, nullptr);
  XSkelby oDevice(csAddress.GetLpcwstr(), false);
  // A device that cannot be reached accepts the entry unchecked; otherwise the loop in
  // runFaxPreCheck could end only by Cancel.
  if (!oDevice.IsReady()) return true;
  // Stays empty when the feature is unsupported, and is then what the device is asked about.
  CXString csPasscode;
  const SettingIdentifier kPasscode = popuplauncher::Setting({DM::FEAT_PRIV_UI_ZEVOZE_PASSCODE});
  if (m_pFeatureServices->IsFeatureSupported(kPasscode, true))
    m_pFeatureServices->GetStringFeature(kPasscode).GetValue(csPasscode, popuplauncher::DM::E_UNSUPPORTED_OK);
  // Shows activity while the device is queried, since this method waits for the answers.
  CActivityIndicator oIndicator(hwndParent, 0, nullptr);
  oIndicator.StartActivity(TextResourceLoader::LoadStringW(popuplauncher::kActivityText), CXString(), 100, 200);
  // The passcode is sent for checking only if the device requires one; otherwise the entry counts
  // as valid.
  const bool fValid = !oDevice.IsPasswordRequired() || oDevice.IsPasswordValid(csPasscode.GetLpcwstr());
  oIndicator.StopActivity(false);
  return fValid;
}
