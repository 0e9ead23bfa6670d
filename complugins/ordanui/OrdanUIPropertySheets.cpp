// The document and printer property sheets: the plug-in checks the queue's
// installation, binds the GUI workflow and lets it add the pages; on close
// it saves what the sheet left behind.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <set>

#include "BasicExecutionContext.h"
#include "Application.h"
#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "ExceptionClasses.h"
#include "MsFeatureManager.h"
#include "SavedSettingsMgr.h"
#include "XDevmode.h"
#include "CoreDriverPropSheets.h"
#include "ExecutionContextLifetime.h"
#include "LastError.h"
#include "MSDeviceCapabilities.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUI.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "Printer.h"
#include "ProcmonDiagnosticCounter.h"
#include "TestAutomationSupport.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "UtilDllEntryPointFlag.h"
#include "WatermarkVerticalFeature.h"
#include "ZevOzeVerticalFeature.h"
#include "WorkflowBase.h"

namespace {

// Passed to the diagnostic counters of both sheets. Each kind of sheet counts its openings under
// its own counter id, but the limit is the same for both.
constexpr DWORD kdwSheetCounterLimit = 1000;
// A phase 1 running in another process is waited for this many seconds.
constexpr int kiInstallWaits = 31;
// The query DevicePropertySheetsInit sends to GetDriverCapability. Only an answer of 0 matters
// there: it stops the printer sheets before a workflow is bound.
constexpr ULONGLONG kullDriverPdlQuery = 0x807C0;
constexpr INT kiForceInstallPrinterCallback = 10501;  // X_FORCEINSTALL_PRINTER_CALLBACK
// The platform's no-permission flags of the document and printer sheets.
constexpr DWORD kdwDocumentSheetsNoPermission = 0x20;
// Both flags are tested against the same dwFlags field, but the document sheets and the printer
// sheets use different bits for the same meaning, so the two constants must not be exchanged.
constexpr DWORD kdwPrinterSheetsNoPermission = 0x01;
// Number of the string item in the private devmode that holds the application name. The saved
// settings manager is created for that name.
constexpr WORD kwSheetsItemApplication = 2;
// Number of the item that ResetPhotoWizardItem turns from 1 back to 0 once the document sheets
// deliver their result.
constexpr WORD kwSheetsItemPhotoWizard = 25;

// Names the callback reason for the execution context. The context is built before the block is
// checked, so a null block must be accepted here; it reads as INIT. A reason without a name of its
// own is shown in decimal and hex, so 4 gives "Reason=4 (0x4)".
CXString SheetReasonText(PPROPSHEETUI_INFO pPSUIInfo) {
  if (pPSUIInfo == nullptr || pPSUIInfo->Reason == PROPSHEETUI_REASON_INIT)
    return CXString(u"PROPSHEETUI_REASON_INIT");
  if (pPSUIInfo->Reason == PROPSHEETUI_REASON_DESTROY) return CXString(u"PROPSHEETUI_REASON_DESTROY");
  if (pPSUIInfo->Reason == PROPSHEETUI_REASON_SET_RESULT) return CXString(u"PROPSHEETUI_REASON_SET_RESULT");
  CXString csText;
  csText.Format(u"Reason=%d (0x%lx)", int(pPSUIInfo->Reason), static_cast<unsigned long>(pPSUIInfo->Reason));
  return csText;
}

// Valid only for PROPSHEETUI_REASON_SET_RESULT, where lParam points to a SETRESULT_INFO. A null
// pointer gives 0.
ULONG_PTR SetResultOf(LPARAM lParam) {
  const auto* kpResult = reinterpret_cast<const SETRESULT_INFO*>(lParam);
  return kpResult != nullptr ? static_cast<ULONG_PTR>(kpResult->Result) : 0;
}

// The line comes from the caller, because __LINE__ in here would name this helper instead of the
// catch block. A null exception stands for the catch-all case, where there is no object to
// describe.
void ShowSheetException(const std::exception* kpoException, int iLine, const char16_t* pszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException,
                                          OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(pszMethod), nullptr, nullptr, CXString(), CXString());
}

// The spooler test of the printer sheets; the assertion begins with the
// prefix given.
bool PrinterHandlePasses(HANDLE hPrinter, const char16_t* pszPrefix) {
  // Filled by the handle test and used only for the text of the assertion when that test fails.
  CXString csDetails;
  if (Printer::TestPrinterHandle(hPrinter, csDetails)) return true;
  X_ASSERT(
      0,
      u"%s The printer handle failed a sanity-check spooler API test. The driver cannot handle this callback "
      u"without a valid handle and will skip it and return E_FAIL. \n\nIf you just switched to a different "
      u"driver in Properties, pressed Apply, and the old driver was called again, the OS should not have "
      u"called "
      u"the previous driver anyway, and this will be fine.\n\n%s\n\nNew assertion added 29-SEP-09.",
      pszPrefix, static_cast<LPCWSTR>(csDetails));
  return false;
}

}  // namespace

// Removes the page directly before the plug-in's own group by counting down from the group's
// handle. The result says only that the delete call was made, not that a page went away. A null
// block, a missing callback or a group index below 2 gives false with nothing touched.
bool OrdanUI::DeletePageBeforePluginGroup(PPROPSHEETUI_INFO pPSUIInfo) {
  if (pPSUIInfo == nullptr || pPSUIInfo->pfnComPropSheet == nullptr) return false;
  const auto kuGroup = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(pPSUIInfo->hComPropSheet));
  // Index 0 or 1 has no core driver page before it: lowering it would wrap
  // into the high word and name another group's page.
  if ((kuGroup & 0xFFFFu) < 2) return false;
  // The handle's low word is an index, so neighbours are found by subtraction: for group
  // 0x00030005 the page is 0x00030004 and its parent 0x00030003. The test above keeps the high
  // word unchanged.
  const auto kuParent = static_cast<ULONG_PTR>(kuGroup - 2);
  const auto kuPage = static_cast<LPARAM>(kuGroup - 1);
  pPSUIInfo->pfnComPropSheet(reinterpret_cast<HANDLE>(kuParent), CPSFUNC_DELETE_HCOMPROPSHEET, kuPage, 0);
  return true;
}

// Runs before a sheet binds its workflow. A queue without installation is repaired if the thread
// has admin rights, and a first phase still running is waited for. It reports no outcome: the
// sheets go on opening whatever was found.
void OrdanUI::CheckInstallationForSheets(HANDLE hPrinter, const char16_t* pszMethod) {
  PrintDriver oDriver;
  unsigned short usState = oDriver.GetInstallationStateFromHandle(hPrinter);
  // NONE is tested as a bit and so matches when other bits are set too, while the started phase
  // below has to be the whole state.
  if ((usState & INSTALLSTATE_NONE) != 0) {
    if (User::IsThreadRunningAsAdmin()) {
      X_ASSERT(
          0,
          u"Warning this should no longer occur: The driver does not appear to have been succesfuly "
          u"installed. "
          u"Since you have admin rights, %s() will fire a X_FORCEINSTALL_PRINTER_CALLBACK event in order to "
          u"repair the driver. If that is succesful, the driver will work fine from now on.",
          pszMethod);
      X_DEBUG_MSG(DebugMessageCategories::guidll,
                  u"Forcing an install of the driver because we aren't installed yet");
      // Through the event handler, as an event of the spooler would come:
      // its all-access handle, device-settings check and folder repair.
      const CXString kcsPrinterName = Printer(hPrinter).GetPrinterName();
      // The handler takes the printer's name, not the handle, so the name is read from the handle
      // first. The local string has to stay alive for the call, because only a pointer into it is
      // passed.
      PrinterEventInitalizeDeleteAndPrinterUpgradeHandler(kcsPrinterName.GetLpcwstr(), kiForceInstallPrinterCallback);
    } else {
      X_ASSERT(0,
               u"Warning this should no longer occur: The driver does not appear to have been succesfuly "
               u"installed. If "
               u"you had admin rights, the driver would repair itself, but you do not, so the driver will "
               u"probably "
               u"fail with a series of confusing assertions and/or exceptions. If we ever find a common "
               u"scenerio that "
               u"triggers this, we might consider unpacking the product data to the user's temp folder as a "
               u"stop-gap "
               u"in order to recover.");
    }
    // A queue that was not installed is done with here, repaired or not. The wait below is only
    // for a phase that had already started when the state was read.
    return;
  }
  if (usState == INSTALLSTATE_PHASE1_STARTED) WaitWhileInstallationRunsElsewhere(hPrinter, pszMethod);
}

namespace {

// The jobs' printer handles (a job's own; the spooler never hands out a
// handle's value again) that have waited for the installation once.
std::mutex g_waitedLock;
// Every use must hold g_waitedLock, since jobs may arrive on several threads. Handles are only
// added, so a job stays marked as having waited until the process ends.
std::set<HANDLE>& JobsThatWaited() {
  static auto* s_pWaited = new std::set<HANDLE>();  // outlives every static user
  return *s_pWaited;
}

}  // namespace

// Reads the installation state once a second until it leaves the started phase, the installing
// process ends or the waits run out. It returns the state read last, so
// INSTALLSTATE_PHASE1_STARTED as the result means that the installation did not finish. With fJob
// set it also tells the user on stderr and waits only once per printer handle.
unsigned short OrdanUI::WaitWhileInstallationRunsElsewhere(HANDLE hPrinter, const char16_t* pszMethod, bool fJob) {
  PrintDriver oDriver;
  unsigned short usState = oDriver.GetInstallationStateFromHandle(hPrinter);
  if (usState != INSTALLSTATE_PHASE1_STARTED) return usState;
  // A phase whose process has ended never ends: nothing to wait for.
  if (!PrintDriver::InstallationUnderWay(hPrinter)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"%s: the installation's first phase was left by a process that has ended; not waited for.",
                pszMethod);
    return usState;
  }
  if (fJob) {
    // A job waits once, however many of its events find the phase running.
    {
      // The lock covers only the lookup and ends with this block. Held across the sleeps below, it
      // would stop every other job for up to 31 seconds.
      std::lock_guard<std::mutex> oLock(g_waitedLock);
      // insert() reports false when the handle is already in the set. A later event of the same
      // job then returns at once with the phase still marked as started.
      if (!JobsThatWaited().insert(hPrinter).second) return usState;
    }
    const CXString kcsPrinter = Printer(hPrinter).GetPrinterName();
    // fprintf writes narrow text, so the wide printer name is converted to UTF-8. The copy into a
    // std::string supplies the terminating zero that %s needs.
    const ByteBuffer kbufName = OrdanUtilities::UTF8_Encode(kcsPrinter.GetLpcwstr(), DWORD(kcsPrinter.GetLength()));
    const std::string kstrName(kbufName.begin(), kbufName.end());
    std::fprintf(stderr,
                 "%s: the printer \"%s\" is being installed by another program: the job waits for it (%d s at "
                 "most)\n",
                 program_invocation_short_name, kstrName.c_str(), kiInstallWaits);
    // Flushed before the first sleep, so that the user sees why the job stands still while it
    // waits and not afterwards.
    std::fflush(stderr);
  }
  int iCount = 0;
  // The state was read just before, so each pass sleeps first and reads again. An installation
  // that ends during the third second leaves the loop with iCount 3 and the new state.
  while (usState == INSTALLSTATE_PHASE1_STARTED && iCount < kiInstallWaits) {
    Sleep(1000);
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Waiting for installation to complete...");
    ++iCount;
    usState = oDriver.GetInstallationStateFromHandle(hPrinter);
    // Killed meanwhile: its phase will not end.
    if (usState == INSTALLSTATE_PHASE1_STARTED && !PrintDriver::InstallationUnderWay(hPrinter)) break;
  }
  // Only the full wait is reported. In this branch iCount is 31, so the condition iCount <= 30 is
  // false and the assertion fires. A process found dead after five seconds leaves iCount at 5 and
  // skips it.
  if (usState == INSTALLSTATE_PHASE1_STARTED && iCount == kiInstallWaits) {
    X_ASSERT(iCount <= 30,
             u"%s: While waiting for installation to complete, 30 seconds elapsed and the installation flag "
             u"was not "
             u"set. There was a failure during an event.",
             pszMethod);
  }
  return usState;
}

namespace {

// The sheets' model belongs to the thread that made its data sources; a
// call from another is reported, not refused.
void CheckGuiSessionsThread(const WorkflowObjectWithReusableDataModel& kroGui) {
  // Both entry points call this before they look at the block. A mismatch only raises the
  // assertion below, and the callback then continues on the calling thread.
  if (kroGui.CanAccessFromCurrentThread()) return;
  ORDAN_CHECK_FAIL_(Assert, "m_oWorkflowWrapperForGuiSessions.CanAccessFromCurrentThread()", true,
                    u"The current DataSources were initialized by a different thread. This is not supported. "
                    u"Dynamic value IDs may be wrong, and if the old thread exits while the DataModel is still "
                    u"running, the driver could possibly crash. This is not expected to ever occur-additional "
                    u"coding will be required if we need to support this case.\n\nNew Assertion added 14-OCT-09");
}

// A block the core driver did not fill for this version is refused untouched.
bool IsSheetBlockValid(PPROPSHEETUI_INFO pPSUIInfo, const char16_t* pszMethod) {
  // The null test has to come first, because Version is read through the pointer. Both entry
  // points rely on this check before they use lParamInit or Reason.
  if (pPSUIInfo != nullptr && pPSUIInfo->Version == PROPSHEETUI_INFO_VERSION) return true;
  X_DEBUG_MSG(DebugMessageCategories::errors, u"%s() ERROR_INVALID_PARAMETER.", pszMethod);
  // Set after the debug message, so that nothing done while writing the message can replace the
  // error code the caller will read.
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

// Call it only after IsSheetBlockValid has passed. lParamInit carries the plug-in's OEMUIPSPARAM,
// and without one the handle is null.
HANDLE SheetPrinter(PPROPSHEETUI_INFO pPSUIInfo) {
  const auto* kpParam = reinterpret_cast<const OEMUIPSPARAM*>(pPSUIInfo->lParamInit);
  return kpParam != nullptr ? kpParam->hPrinter : nullptr;
}

}  // namespace

// The closing steps common to both kinds of sheet. The printer sheets call it last, after their
// capability caches are saved; the document sheets call it directly on DESTROY.
void OrdanUI::SheetsClosed(HANDLE hPrinter) {
  // The sheets' model goes; the two features must not reach into it later.
  if (WatermarkVerticalFeature* poWatermark = m_oWorkflowWrapper.GetWatermarkVerticalFeature())
    poWatermark->ClearDataModelReferences();
  // As with the watermark feature, the pointer may be null, in which case there are no references
  // to clear.
  if (ZevOzeVerticalFeature* poLanFax = m_oWorkflowWrapper.GetZevOzeVerticalFeature())
    poLanFax->ClearDataModelReferences();
  CheckForAndUpdateQueuesForDCPUpdates(hPrinter);
  TestAutomationSupport::RecordTickCountForClosedDriverUiIfAutomationEnabled();
}

// Entry point for the document sheets: it sets up the context, checks the block and then acts on
// the reason. INIT adds the pages, SET_RESULT passes on the user's answer and DESTROY cleans up;
// other reasons succeed without work. Exceptions end here as a message and E_FAIL, because they
// must not reach the caller across the plug-in interface.
HRESULT OrdanUI::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  static constexpr const char16_t* kpszMethod = u"OrdanUI::DocumentPropertySheets";
  try {
    gfUtilDllEntryPointCalled = true;
    // The context lasts until the end of the try block, so it covers the thread check, a refused
    // block and whichever handler runs.
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_DOCUMENT_PROPERTY_SHEETS, CXString(__FILE__), CXString(kpszMethod), DWORD(__LINE__), false,
        SheetReasonText(pPSUIInfo)));
    CheckGuiSessionsThread(m_oWorkflowWrapperForGuiSessions);
    if (!IsSheetBlockValid(pPSUIInfo, kpszMethod)) return E_FAIL;
    const HANDLE khPrinter = SheetPrinter(pPSUIInfo);
    HRESULT hr = S_OK;
    ULONG_PTR uResult = 0;
    switch (pPSUIInfo->Reason) {
      case PROPSHEETUI_REASON_INIT:
        hr = DocumentPropertySheetsInit(pPSUIInfo, lParam, khPrinter);
        break;
      case PROPSHEETUI_REASON_DESTROY:
        // A missing feature manager is only reported. The sheets still have to be closed, so
        // SheetsClosed runs in either case.
        if (m_oWorkflowWrapperForGuiSessions.PeekMsFeatureManager() == nullptr)
          X_ASSERT(
              0,
              u"DocumentProperties(PROPSHEETUI_REASON_DESTROY): WARNING: m_apMsFeatureManager was not "
              u"available, "
              u"new devmode could not be added to cache.  Nothing will break, but this may slow the driver "
              u"down.");
        SheetsClosed(khPrinter);
        break;
      case PROPSHEETUI_REASON_SET_RESULT:
        // Done at SET_RESULT, before the result is handed on. Callers that do not use the photo
        // wizard's library keep the item as it is.
        if (Application::IsCallingApplicationUsingPhotoWizDll()) ResetPhotoWizardItem();
        uResult = SetResultOf(lParam);
        break;
      default:
        break;
    }
    // Written only when no exception was thrown. It is 0 for every reason but SET_RESULT, which
    // carries the value from lParam. A failed INIT also sets it to 0 and returns its own error.
    pPSUIInfo->Result = uResult;
    return hr;
  } catch (const std::exception& e) {
    ShowSheetException(&e, __LINE__, kpszMethod);
  } catch (...) {
    ShowSheetException(nullptr, __LINE__, kpszMethod);
  }
  return E_FAIL;
}

// Acts only when the item exists and is exactly 1. A missing item or another value leaves the
// devmode untouched.
void OrdanUI::ResetPhotoWizardItem() {
  auto& roXDm = *static_cast<XDevmode*>(m_oWorkflowWrapper.GetXDevmode());
  LONG lValue = 0;
  if (!roXDm.GetLongItem(kwSheetsItemPhotoWizard, lValue) || lValue != 1) return;
  const DWORD kdwZero = 0;
  // The item is stored as the raw bytes of a 32-bit zero, so it stays present with the value 0
  // instead of being removed.
  roXDm.StoreItem(kwSheetsItemPhotoWizard, ByteBuffer(reinterpret_cast<const BYTE*>(&kdwZero), DWORD(sizeof(kdwZero))));
  // Changing the item alters only the XDevmode object. The binary form is generated again when a
  // private devmode block is attached; with none there is nothing to write into.
  if (roXDm.GetPOemDm() != nullptr) roXDm.GenerateBinary(roXDm.GetPOemDm());
}

// Opens the document sheets in a fixed order: installation check, workflow, message texts, feature
// manager, saved settings, capabilities, data sources and finally the pages. Later steps take the
// results of earlier ones as arguments. If the workflow cannot be bound, no page is added and
// E_FAIL is returned.
HRESULT OrdanUI::DocumentPropertySheetsInit(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam, HANDLE hPrinter) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"----------- Opening Document GUI -----------");
  OrdanUtilities::IncrementProcmonDiagnosticCounter(hPrinter, ProcmonDiagnosticCounter::PDC_DOCPROPUI,
                                                    kdwSheetCounterLimit);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Handle Dump #1 0x%lx).",
              static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hPrinter)));
  // Comes before the workflow is bound, so that a repair or a wait for a running installation is
  // over when the queue is first used.
  CheckInstallationForSheets(hPrinter, u"OrdanUI::DocumentPropertySheets");
  HRESULT hr = E_FAIL;
  if (m_oWorkflowWrapperForGuiSessions.InitializeWorkflowIfNotAlreadyInitialized(hPrinter)) {
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_DOCPROP_INIT_WITH_WORKFLOW, CXString(__FILE__), CXString(u"OrdanUI::DocumentPropertySheets"),
        DWORD(__LINE__), false, CXString(u"PROPSHEETUI_REASON_INIT")));
    // The sheets' messages load their texts on this thread; a workflow bound
    // earlier, on another thread, loaded none here.
    TextResourceLoader::Initialize(hPrinter, false);
    const auto* kpParam = reinterpret_cast<const OEMUIPSPARAM*>(pPSUIInfo->lParamInit);
    // Without a parameter block the opening continues with a null public devmode and no flags,
    // which also means that the no-permission flag counts as not set.
    DEVMODEW* pPublicDM = kpParam != nullptr ? kpParam->pPublicDM : nullptr;
    const DWORD kdwFlags = kpParam != nullptr ? kpParam->dwFlags : 0;
    WorkflowObjectWithReusableDataModel& roGui = m_oWorkflowWrapperForGuiSessions;
    MSDeviceCapabilities* poCaps = roGui.GetMSDeviceCapabilities();
    ApplicationFeatureServices* poServices = roGui.GetApplicationFeatureServices(hPrinter, pPublicDM, poCaps);
    // Needs the services made on the line before, and must precede the booklet question below,
    // which is put to this manager.
    roGui.CreateMsFeatureManagerFromDevmodeForGui(hPrinter, pPublicDM, m_pCoreHelper, m_pOEMHelp, m_pOemCUIPParam,
                                                  poServices);
    roGui.SetUserPrivileges((kdwFlags & kdwDocumentSheetsNoPermission) != 0);
    // The core driver's own booklet needs EMF spooling, which it offers as
    // its advanced printing feature.
    MsFeatureManager* poManager = roGui.PeekMsFeatureManager();
    // Without a feature manager the booklet counts as not available. The answer goes to the data
    // sources further down.
    const bool kfBooklet =
        poManager != nullptr && poManager->IsMsFeatureAvailable(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES);
    // The manager is kept in the workflow, so a second opening with the same workflow uses the
    // existing one and does not read the application name again.
    if (roGui.GetSavedSettingsMgr() == nullptr) {
      CXString csApplication;
      static_cast<XDevmode*>(roGui.GetXDevmode())->GetStringItem(kwSheetsItemApplication, csApplication);
      try {
        // Only ExceptionUserFailure is tolerated, at the price of an empty saved settings list.
        // Any other exception leaves this method and makes the entry point return E_FAIL.
        roGui.GetWorkflowPtr()->m_pSavedSettingsMgr =
            roGui.CreateSavedSettingsMgr(csApplication, hPrinter, LONG(roGui.GetWorkFlowType()), true);
      } catch (const ExceptionUserFailure&) {
        X_ASSERT(0,
                 u"OrdanUI::DocumentPropertySheets(): Creation of SavedSettingsManager failed with "
                 u"ExceptionUserFailure.  Saved Settings combo box will be empty in the GUI.");
      }
    }
    // The product data is set before Initialize runs. A workflow without product data skips this
    // step, and the capabilities are initialized all the same.
    if (ProductData* poProduct = roGui.GetProductDataObj()) poCaps->SetProductData(*poProduct);
    poCaps->Initialize(hPrinter, roGui.GetWorkFlowType(), false);
    // The data sources are set up before the workflow is asked for its pages, and after the
    // capabilities, services and booklet answer they are given.
    roGui.InitializeGenericDataSources(hPrinter, poServices, kfBooklet, false);
    const HRESULT khrWorkflow =
        m_oWorkflowWrapperForGuiSessions.GetWorkflowPtr()->HandleDocumentPropertySheets(pPSUIInfo, lParam);
    // Runs after the workflow has had its turn, whether or not that succeeded. With a core helper
    // present the page is left in place.
    if (m_pCoreHelper == nullptr) DeletePageBeforePluginGroup(pPSUIInfo);
    // The workflow's own codes are reduced to two: any negative value becomes E_FAIL, and any
    // other value, S_FALSE included, becomes S_OK.
    hr = khrWorkflow < 0 ? E_FAIL : S_OK;
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              u"----------- End Opening Document GUI PROPSHEETUI_REASON_INIT -----------");
  return hr;
}

// Entry point for the printer sheets, built like the document one but stricter about the handle:
// INIT, DESTROY and SET_RESULT each test it with the spooler first. When the test fails they
// return E_FAIL and leave Result unwritten.
HRESULT OrdanUI::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  static constexpr const char16_t* kpszMethod = u"OrdanUI::DevicePropertySheets";
  try {
    gfUtilDllEntryPointCalled = true;
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_DEVICE_PROPERTY_SHEETS, CXString(__FILE__), CXString(kpszMethod), DWORD(__LINE__), false,
        SheetReasonText(pPSUIInfo)));
    CheckGuiSessionsThread(m_oWorkflowWrapperForGuiSessions);
    if (!IsSheetBlockValid(pPSUIInfo, kpszMethod)) return E_FAIL;
    const HANDLE khPrinter = SheetPrinter(pPSUIInfo);
    HRESULT hr = S_OK;
    ULONG_PTR uResult = 0;
    switch (pPSUIInfo->Reason) {
      case PROPSHEETUI_REASON_INIT: {
        bool fHandleRejected = false;
        // The flag separates two kinds of failure. A rejected handle returns at once, while an
        // INIT that fails for another reason still sets Result to 0 below.
        hr = DevicePropertySheetsInit(pPSUIInfo, lParam, khPrinter, fHandleRejected);
        // A handle the spooler rejects leaves Result as it was.
        if (fHandleRejected) return hr;
        break;
      }
      case PROPSHEETUI_REASON_DESTROY:
        hr = DevicePropertySheetsDestroy(khPrinter);
        if (FAILED(hr)) return hr;
        break;
      case PROPSHEETUI_REASON_SET_RESULT:
        // The handle can have gone bad since INIT, for example after a change of driver in the
        // same properties window, so it is tested again before a result is accepted.
        if (!PrinterHandlePasses(khPrinter, u"DevicePropertySheets():")) return E_FAIL;
        uResult = SetResultOf(lParam);
        break;
      default:
        break;
    }
    pPSUIInfo->Result = uResult;
    return hr;
  } catch (const std::exception& e) {
    ShowSheetException(&e, __LINE__, kpszMethod);
  } catch (...) {
    ShowSheetException(nullptr, __LINE__, kpszMethod);
  }
  return E_FAIL;
}

// Opens the printer sheets. rfHandleRejected is set on every path that returns normally, and is
// true only if one of the two handle tests failed. An unknown PDL or an unbound workflow gives
// E_FAIL with the flag false.
HRESULT OrdanUI::DevicePropertySheetsInit(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam, HANDLE hPrinter,
                                          bool& rfHandleRejected) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"----------- Opening Device GUI -----------");
  OrdanUtilities::IncrementProcmonDiagnosticCounter(hPrinter, ProcmonDiagnosticCounter::PDC_PRPROPUI,
                                                    kdwSheetCounterLimit);
  rfHandleRejected = !PrinterHandlePasses(hPrinter, u"DevicePropertySheets():");
  if (rfHandleRejected) return E_FAIL;
  CheckInstallationForSheets(hPrinter, u"OrdanUI::DevicePropertySheets");
  // Tested a second time because the installation check may have repaired the driver or waited up
  // to 31 seconds. The other prefix shows which of the two tests failed.
  rfHandleRejected = !PrinterHandlePasses(hPrinter, u"PROPSHEETUI_REASON_INIT:");
  if (rfHandleRejected) return E_FAIL;
  HRESULT hr = E_FAIL;
  // Asked before the workflow is bound. When the answer is 0, hr stays E_FAIL and no model is
  // built.
  if (PrintDriver().GetDriverCapability(hPrinter, kullDriverPdlQuery) == 0) {
    X_ASSERT(0,
             u"OrdanUI::DevicePropertySheets: Unable to determine driver's PDL, assuming we do not have "
             u"access we need "
             u"to instantiate a datamodel.  This usually occurs during remote driver switching (see "
             u"TRKQ00219999).  If "
             u"you see this assertion for any other reason, please alert Tavrin or Mirel.  This assertion "
             u"was added "
             u"09-25-09.");
  } else if (m_oWorkflowWrapperForGuiSessions.InitializeWorkflowIfNotAlreadyInitialized(hPrinter)) {
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_DEVPROP_INIT_WITH_WORKFLOW, CXString(__FILE__), CXString(u"OrdanUI::DevicePropertySheets"),
        DWORD(__LINE__), false, CXString(u"PROPSHEETUI_REASON_INIT")));
    TextResourceLoader::Initialize(hPrinter, false);
    const auto* kpParam = reinterpret_cast<const OEMUIPSPARAM*>(pPSUIInfo->lParamInit);
    DEVMODEW* pPublicDM = kpParam != nullptr ? kpParam->pPublicDM : nullptr;
    WorkflowObjectWithReusableDataModel& roGui = m_oWorkflowWrapperForGuiSessions;
    // Without a parameter block the no-permission flag counts as not set, as in the document
    // sheets.
    roGui.SetUserPrivileges(kpParam != nullptr && (kpParam->dwFlags & kdwPrinterSheetsNoPermission) != 0);
    MSDeviceCapabilities* poCaps = roGui.GetMSDeviceCapabilities();
    if (ProductData* poProduct = roGui.GetProductDataObj()) poCaps->SetProductData(*poProduct);
    poCaps->Initialize(hPrinter, roGui.GetWorkFlowType(), true);
    // The printer's sheets publish what the device can do to its directory values.
    poCaps->PublishCapabilities();
    // The booklet argument is a plain true here. No feature manager is created for the printer
    // sheets, so there is none to ask as the document sheets do.
    roGui.InitializeGenericDataSources(hPrinter, roGui.GetApplicationFeatureServices(hPrinter, pPublicDM, poCaps),
                                       true, false);
    WorkflowBase* poWorkflow = m_oWorkflowWrapperForGuiSessions.GetWorkflowPtr();
    // The observer starts only if the pages were added and a model exists. It is released in
    // DevicePropertySheetsDestroy. If the workflow fails, hr keeps its E_FAIL and nothing is
    // watched.
    if (poWorkflow->HandleDevicePropertySheets(pPSUIInfo, lParam) >= 0) {
      // Their OK and Apply store what the pages changed.
      if (DataModelManager* poModel = poWorkflow->GetDataModelManager())
        m_oPrinterSheetsObserver.Watch(*poModel, hPrinter);
      TestAutomationSupport().RecordPerformanceDataWhenDriverUiOpenedIfAutomationEnabled(nullptr);
      hr = S_OK;
    }
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              u"----------- End Opening Device GUI PROPSHEETUI_REASON_INIT -----------");
  return hr;
}

// Closes the printer sheets: stop watching the model, bring the capability caches up to date,
// publish the printer's information again and then run the common closing steps. A failed handle
// test returns before any of this.
HRESULT OrdanUI::DevicePropertySheetsDestroy(HANDLE hPrinter) {
  CXString csDetails;
  // Calls the test directly instead of PrinterHandlePasses, so that a dead handle on closing is
  // written to the debug log and does not raise an assertion.
  if (!Printer::TestPrinterHandle(hPrinter, csDetails)) {
    X_DEBUG_MSG(
        DebugMessageCategories::errors,
        u"DevicePropertySheets() PROPSHEETUI_REASON_DESTROY: The printer handle failed a sanity-check "
        u"spooler "
        u"API test. The driver cannot handle this callback without a valid handle and will skip it and "
        u"return "
        u"E_FAIL. \n\nIf you just switched to a different driver in Properties, pressed Apply, and the old "
        u"driver was called again, the OS should not have called the previous driver anyway, and this will "
        u"be "
        u"fine.\n\n%s.",
        static_cast<LPCWSTR>(csDetails));
    return E_FAIL;
  }
  // Stops the observer before the capabilities are refreshed and before SheetsClosed lets go of
  // the model's references.
  m_oPrinterSheetsObserver.Release();
  // What the printer sheets changed reaches the capability caches: the
  // finisher's stapling and, once per object, the media ready.
  MSDeviceCapabilities* poCaps = m_oWorkflowWrapperForGuiSessions.GetMSDeviceCapabilities();
  // DESTROY can follow an INIT that never bound a workflow, for instance when the PDL was unknown.
  // The workflow is therefore asked only when it is initialized; otherwise there is no product
  // data, and the type passed below is 0.
  if (ProductData* poProduct = m_oWorkflowWrapperForGuiSessions.IsWorkflowInitialized()
                                   ? m_oWorkflowWrapperForGuiSessions.GetProductDataObj()
                                   : nullptr)
    poCaps->SetProductData(*poProduct);
  poCaps->Initialize(hPrinter,
                     m_oWorkflowWrapperForGuiSessions.IsWorkflowInitialized()
                         ? m_oWorkflowWrapperForGuiSessions.GetWorkFlowType()
                         : 0,
                     true);
  {
    // The read-only state is lifted for the updates and the save, then put back as it was found,
    // so an object that was read-only before is so again afterwards.
    const bool kfReadOnly = poCaps->IsReadOnly();
    poCaps->SetReadOnly(false);
    if (poCaps->HasModel()) poCaps->UpdateStaplingFromFinisher();
    // The flag is set even when there was no model to update from, so later closings with the same
    // object skip this step.
    if (!poCaps->IsMediaReadyRefreshed()) {
      if (poCaps->HasModel()) poCaps->UpdateMediasReady();
      poCaps->SetMediaReadyRefreshed(true);
    }
    // Must stay after both updates, to include what they changed, and before the read-only state
    // is put back.
    poCaps->SaveChangedCaches();
    poCaps->SetReadOnly(kfReadOnly);
  }
  // Comes after the caches are saved, so that the printer's information is published from the new
  // state.
  Printer(hPrinter).RepublishInformation(hPrinter);
  SheetsClosed(hPrinter);
  return S_OK;
}
