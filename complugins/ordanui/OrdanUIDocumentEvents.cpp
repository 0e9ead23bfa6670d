// The document events of the core driver: the entry, the dispatcher of the
// ordinary drivers and the device-context events.
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "BasicExecutionContext.h"
#include "CXString.h"
#include "CoreDriverDocumentEvents.h"
#include "DataModelIds.h"
#include "DriverCallScope.h"
#include "DriverLoadedContext.h"
#include "ExecutionContextLifetime.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MessageText.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanTiming.h"
#include "OrdanUI.h"
#include "OrdanUtilities.h"
#include "PerformanceEvents.h"
#include "PerformanceScopes.h"
#include "PlatformThreads.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "UtilDllEntryPointFlag.h"
#include "WorkflowBase.h"
#include "WatermarkVerticalFeature.h"
#include "WorkflowObjectWithReusableDataModelLock.h"
#include "MsFeatureManager.h"
#include "XDevmode.h"

namespace {

// The low four capability bits, which DocumentEvent asks for before it chooses between the XPS
// handlers and the ordinary one.
constexpr ULONGLONG kullDocEventBaseDriverMask = 15;
constexpr ULONGLONG kullDocEventXpsClassBits = DRVCAP_BASE_XPS_PSCRIPT_UI | DRVCAP_BASE_XPS_UNIDRV_UI;
// Bits 6 to 10 and bit 19 of the capabilities. CREATEDCPRE asks for them all but tests only
// DRVCAP_PDL_PCLXL in the answer.
constexpr ULONGLONG kullDocEventPdlMask = 0x807C0;
constexpr DWORD kdwDocEventUniversalWorkflow = 3;
// The item number under which StoreDefaultSourceItem keeps the paper bin in the XDevmode.
constexpr WORD kwDocEventItemDefaultSource = 11;
// Written to dmDisplayFrequency at CREATEDCPRE when the application creates an information
// context. A real device context gets 0 there, so the field tells the two apart later.
constexpr DWORD kdwInformationContextMarker = 4321;
constexpr SHORT ksDocEventMonochrome = 1;  // DMCOLOR_MONOCHROME
// The events the plug-in asks the core driver for, in the order it lists
// them (STARTDOC and ENDDOC twice, as the driver always has).
constexpr DWORD kadwDocEventFilter[] = {2, 3, 4, 5, 5, 6, 7, 8, 8, 9, 10, 12, 13};
// Derived from the array, 13 with the entries above. AnswerDocEventFilter uses it both to test the
// caller's room and to copy, so a new event needs only a new array entry.
constexpr UINT kcDocEventFilter = sizeof(kadwDocEventFilter) / sizeof(kadwDocEventFilter[0]);

// Returns one of two literals and no built string, because DocEventScopeText keys its cache by the
// address of the text.
LPCWSTR DocEventProcessKind(OrdanUI& roUi) { return roUi.GetDriverLoadedContext().IsSpoolerContext() ? u"Spooler" : u"App"; }

// The scope text of an event: the event's name and the process's kind, both
// fixed texts, so one formatting serves every later event of the pair (a
// page's events come twice a page).
CXString DocEventScopeText(LPCWSTR pszEvent, LPCWSTR pszKind) {
  // The map and the mutex that guards it sit in one static object, so they are built and destroyed
  // together.
  struct Texts {
    std::mutex oLock;
    std::map<std::pair<LPCWSTR, LPCWSTR>, CXString> mapTexts;
  };
  // Ends with the module, as the texts its keys point to may.
  static Texts s_texts;
  // Held over the search, the formatting and the insert, so two threads with the same new pair
  // cannot both format it. The text is returned by value, so the caller needs no lock to use it.
  std::lock_guard<std::mutex> oLock(s_texts.oLock);
  // The key compares the two addresses, not the characters. Equal texts at different addresses get
  // separate entries, and a reused buffer with new contents would get the old text back, so
  // callers must pass fixed texts.
  const auto kKey = std::make_pair(pszEvent, pszKind);
  const auto it = s_texts.mapTexts.find(kKey);
  if (it != s_texts.mapTexts.end()) return it->second;
  const CXString kcsText = OrdanUtilities::SafeFormatString(u"%s / %s", pszEvent, pszKind);
  s_texts.mapTexts.emplace(kKey, kcsText);
  return kcsText;
}

// The catching method passes its own line and name, since __LINE__ taken here would name this
// helper. The file name is taken here, so it is right only for callers in this file. A null
// exception stands for a catch (...) that has no object to describe.
void ShowDocumentEventException(const std::exception* kpoException, int iLine, LPCWSTR pszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(pszMethod), nullptr, nullptr, CXString(), CXString());
}

// The form name up to its terminator, at most the field.
CXString FormNameText(const DEVMODEW* kpDm) {
  // A name that fills the whole field has no terminator, so the bound is tested before the
  // character is read. "A4" gives length 2, and a full field gives CCHFORMNAME.
  int iLength = 0;
  while (iLength < CCHFORMNAME && kpDm->dmFormName[iLength] != 0) ++iLength;
  return CXString(kpDm->dmFormName, iLength);
}

// The last four numbers are 1 or 0 and show whether dmFields marks paper size, width, length and
// form name as set, in that order. A paper value whose bit is 0 is present in the structure but
// not in force.
void TraceDevmodePaper(LPCWSTR pszEvent, const DEVMODEW* kpDm) {
  X_DEBUG_MSG(DebugMessageCategories::devmode,
              u"////%s dmPaperSize=%u [%u x %u], FormName=%s, dmFields Bits=%u %u %u %u. (Note: Unidrv may have "
              u"changed this w/o calling OrdanUI::Devmode()!)",
              pszEvent, unsigned(kpDm->dmPaperSize), unsigned(kpDm->dmPaperWidth), unsigned(kpDm->dmPaperLength),
              FormNameText(kpDm).GetLpcwstr(), unsigned((kpDm->dmFields & DM_PAPERSIZE) != 0),
              unsigned((kpDm->dmFields & DM_PAPERWIDTH) != 0), unsigned((kpDm->dmFields & DM_PAPERLENGTH) != 0),
              unsigned((kpDm->dmFields & DM_FORMNAME) != 0));
}

// The DEVMODE an earlier event handed on through pvIn; null (asserted) when
// missing or of a bad size, which only a DEVMODE stress test produces. The
// report of RESETDCPRE names the application's new DEVMODE pDmRawIn.
DEVMODEW* DocEventDevmodeFromInput(void* pvIn, bool fApplicationsNewDevmode = false) {
  // pvIn is the address of a DEVMODE pointer, not of the DEVMODE itself. Both levels are tested,
  // the outer one first, before anything is read through them.
  if (pvIn == nullptr) {
    X_ASSERT(pvIn, u"pvIn should never be NULL except during WHQL Devmode Corrupter stress test.");
    return nullptr;
  }
  DEVMODEW* pDm = *static_cast<DEVMODEW**>(pvIn);
  // The null test must come first, as the size check is given the pointer itself.
  if (pDm == nullptr || !XDevmode::IsPublicDevmodeSizeValid(pDm)) {
    static const char16_t kszMessage[] =
        u"*pvIn is NULL or size is invalid. Should never occur except during WHQL Devmode Corrupter stress test.";
    // The two branches differ only in the expression text they report. Either way the caller gets
    // null and must skip its work on the DEVMODE.
    if (fApplicationsNewDevmode)
      ORDAN_CHECK_FAIL_(Assert, "XDevmode::IsPublicDevmodeSizeValid(pDmRawIn)", true, kszMessage);
    else
      ORDAN_CHECK_FAIL_(Assert, "XDevmode::IsPublicDevmodeSizeValid(pDm)", true, kszMessage);
    return nullptr;
  }
  return pDm;
}

}  // namespace

// Tests the printer handle, asks for the driver's base class and passes the event to one of three
// handlers with its arguments unchanged. The handler's HRESULT is returned as it is; a bad handle
// or an exception gives E_FAIL. The event's own outcome travels separately through piResult, which
// may be null.
HRESULT OrdanUI::DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut,
                               INT* piResult) {
  DriverCallScope oDriverCall;  // the asks of this call read the driver name once
  gfUtilDllEntryPointCalled = true;
  // This member carries the new DEVMODE from the allocation to the PRE handlers. It starts null,
  // so that the cleanup in AllocateForDocumentEventGuarded frees only a block made during this
  // event.
  m_pDocEventDevmodeViaLocalAlloc = nullptr;
  try {
    // Inside the try block, so that a failure while building the scope text is also shown and
    // turned into E_FAIL.
    const CXString kcsScope = DocEventScopeText(OrdanUtilities::DocumentEventString(iEsc), DocEventProcessKind(*this));
    XTIMING_EVENT_MSG(PE_NOT_SPECIFIED, kcsScope.GetLpcwstr());
    static const CXString kcsFile(__FILE__);
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_NOT_SPECIFIED, kcsFile, CXString(u"OrdanUI::DocumentEvent"), DWORD(__LINE__), false, kcsScope));
    CXString csDetails;
    CXString csDriverName;
    // Comes before any driver query or workflow, as those all work through this handle. It also
    // yields the driver name used for the capability query below.
    if (!Printer::TestPrinterHandle(hPrinter, csDetails, &csDriverName)) {
      X_ASSERT(0,
               u"The printer handle failed a sanity-check spooler API test. The driver cannot handle this callback "
               u"without a valid handle and will skip it and return E_FAIL. \n\nIf you just switched to a different "
               u"driver in Properties, pressed Apply, and the old driver was called again, the OS should not have "
               u"called the previous driver anyway, and this will be fine.\n\n%s\n\nNew assertion added 29-SEP-09.",
               csDetails.GetLpcwstr());
      if (piResult != nullptr) *piResult = DOCUMENTEVENT_FAILURE;
      return E_FAIL;
    }
    // Keyed by the name the test above read: one driver read for both.
    PrintDriver oDriver;
    const ULONGLONG kullBase = CallDriverCapability(oDriver, hPrinter, kullDocEventBaseDriverMask, csDriverName);
    if ((kullBase & kullDocEventXpsClassBits) != 0) {
      // For an XPS driver, an hdc of INVALID_HANDLE_VALUE marks an XPS document event. Its iEsc
      // belongs to a different set of codes, hence the separate name function and handler; with
      // any other hdc the same number means a GDI event.
      if (hdc == reinterpret_cast<HDC>(INVALID_HANDLE_VALUE)) {
        X_DEBUG_MSG(DebugMessageCategories::devmode, u"XPS Document event (%s) / %s",
                    OrdanUtilities::XpsDocumentEventString(iEsc), DocEventProcessKind(*this));
        return XpsDocumentEventHandlerForXpsDrivers(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, piResult);
      }
      X_DEBUG_MSG(DebugMessageCategories::devmode, u"%s / %s", OrdanUtilities::DocumentEventString(iEsc),
                  DocEventProcessKind(*this));
      return GdiDocumentEventHandlerForXpsDrivers(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, piResult);
    }
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"%s / %s", OrdanUtilities::DocumentEventString(iEsc),
                DocEventProcessKind(*this));
    return DocumentEventHandlerForNonXpsDrivers(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, piResult);
  } catch (const std::exception& e) {
    // Exceptions from the handlers stop here, are shown to the user and fall through to E_FAIL, so
    // that they do not unwind into the calling system code.
    ShowDocumentEventException(&e, __LINE__, u"OrdanUI::DocumentEvent");
  } catch (...) {
    ShowDocumentEventException(nullptr, __LINE__, u"OrdanUI::DocumentEvent");
  }
  return E_FAIL;
}

// Returns true when rlResult holds an answer to pass on. On false rlResult is untouched, and the
// dispatcher then leaves *piResult as the caller set it.
bool OrdanUI::AnswerDocEventFilter(void* pvOut, const DWORD* kadwEvents, UINT cEvents, LONG& rlResult) {
  if (pvOut == nullptr) return false;
  auto* pFilter = static_cast<DOCEVENT_FILTER*>(pvOut);
  // The list is given whole or not at all. With 13 events and room for 10, cElementsNeeded becomes
  // 13 and no entry is written; with room for 13 or more all are copied and cElementsReturned
  // becomes 13.
  if (pFilter->cElementsAllocated < cEvents) {
    pFilter->cElementsNeeded = cEvents;
    return false;
  }
  for (UINT i = 0; i < cEvents; ++i) pFilter->aDocEventCall[i] = kadwEvents[i];
  pFilter->cElementsReturned = cEvents;
  rlResult = DOCUMENTEVENT_SUCCESS;
  return true;
}

// Runs one event under the workflow lock. It returns S_OK even for an unsupported or failed event,
// because the outcome goes into *piResult.
HRESULT OrdanUI::DocumentEventHandlerForNonXpsDrivers(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, void* pvIn,
                                                      ULONG cbOut, void* pvOut, INT* piResult) {
  PrintDriver oDriver;
  unsigned short usState = oDriver.GetInstallationStateFromHandle(hPrinter);
  // Tested as a bit, so it also holds when other state bits are set. The event is then answered as
  // unsupported before any workflow object is touched.
  if ((usState & INSTALLSTATE_NONE) != 0) {
    if (piResult != nullptr) *piResult = DOCUMENTEVENT_UNSUPPORTED;
    return S_OK;
  }
  // Compared for equality, unlike the test above, so a state with further bits set does not wait.
  // The wait comes before the workflow lock is taken, so the lock is not held meanwhile.
  if (usState == INSTALLSTATE_PHASE1_STARTED) WaitWhileInstallationRunsElsewhere(hPrinter, u"OrdanUI::DocumentEvent", true);

  // Must be taken before m_iLockCount is read. A count of 1 then means that this call is the only
  // holder; a higher count means another holder may still use the reusable objects, so they are
  // left alone.
  WorkflowObjectWithReusableDataModelLock oLock(m_oWorkflowWrapper);
  WorkflowObjectWithReusableDataModel& roWorkflow = m_oWorkflowWrapper;
  // Every event builds its objects anew, also after a DEVMODE call that
  // left its own behind.
  if (m_oWorkflowWrapper.m_iLockCount.load() == 1) m_oWorkflowWrapper.ReleaseReusableObjects();
  LONG lResult = DOCUMENTEVENT_UNSUPPORTED;
  // Only the filter query can clear this. Every other event writes its result.
  bool fResultSet = true;
  // Only the low word selects the event, so 0x10005 is handled like 5. The handlers and the
  // workflow are given the DOCUMENTEVENT constants and not the raw iEsc.
  switch (iEsc & 0xFFFF) {
    case DOCUMENTEVENT_CREATEDCPRE:
      lResult = DrvDocumentEvent_CREATEDCPRE(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_CREATEDCPOST:
      // Must run before the handler, which frees this DEVMODE with LocalFree. After the handler
      // the pointer would no longer be valid.
      KeepJobDevmodeInBag(hPrinter, hdc, pvIn != nullptr ? *static_cast<DEVMODEW* const*>(pvIn) : nullptr);
      lResult = DrvDocumentEvent_CREATEDCPOST(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_RESETDCPRE:
      lResult = DrvDocumentEvent_RESETDCPRE(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      // Here the order is the reverse of CREATEDCPOST: the handler first fills *pvOut, and the bag
      // is then given that new DEVMODE, or null if none was made.
      KeepJobDevmodeInBag(hPrinter, hdc, pvOut != nullptr ? *static_cast<DEVMODEW* const*>(pvOut) : nullptr);
      break;
    case DOCUMENTEVENT_RESETDCPOST:
      lResult = DrvDocumentEvent_RESETDCPOST(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_STARTPAGE:
      GetUtilsDllPerformanceScopes().AddEventToLastSession(PE_DOCEVENT_START_PAGE);
      X_DEBUG_MSG(DebugMessageCategories::devmode, u"----> Page: _STARTPAGE Called from '%s', hDC=%p",
                  DocEventProcessKind(*this), static_cast<void*>(hdc));
      lResult = DOCUMENTEVENT_SUCCESS;
      break;
    case DOCUMENTEVENT_ENDPAGE:
      lResult = DOCUMENTEVENT_SUCCESS;
      break;
    case DOCUMENTEVENT_DELETEDC:
      lResult = DrvDocumentEvent_DELETEDC(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      // Ends what KeepJobDevmodeInBag began for the same printer and hdc. It comes after the
      // handler, once the event itself is finished.
      ReleaseJobBag(hPrinter, hdc);
      break;
    case DOCUMENTEVENT_QUERYFILTER:
      // The result is set through the reference, and the return value says whether it may be
      // reported.
      fResultSet = AnswerDocEventFilter(pvOut, kadwDocEventFilter, kcDocEventFilter, lResult);
      break;
    case DOCUMENTEVENT_STARTDOC:
      GetUtilsDllPerformanceScopes().AddEventToLastSession(PE_PRINT_JOB);
      lResult = DrvDocumentEvent_STARTDOCPRE(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_STARTDOCPOST:
      lResult = DrvDocumentEvent_STARTDOCPOST(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_ENDDOC:
      lResult = DrvDocumentEvent_ENDDOCPRE(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_ABORTDOC:
      lResult = DrvDocumentEvent_ABORTDOC(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_ENDDOCPOST:
      GetUtilsDllPerformanceScopes().AddEventToLastSession(PE_END_PRINT_JOB);
      lResult = DrvDocumentEvent_ENDDOCPOST(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    default:
      // The escape and unknown codes are unsupported.
      lResult = DOCUMENTEVENT_UNSUPPORTED;
      break;
  }
  if (fResultSet && piResult != nullptr) *piResult = INT(lResult);
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"Returning S_OK");
  // Nothing one event built for its printer and DEVMODE serves the next:
  // the last holder lets the objects go before its claim ends.
  if (m_oWorkflowWrapper.m_iLockCount.load() == 1) m_oWorkflowWrapper.ReleaseReusableObjects();
  return S_OK;
}

// Ties the capabilities object to this printer for the rest of the event. The workflow is
// initialized first because product data and workflow type come from it, and the product data is
// set before Initialize runs. A printer without a workflow is still initialized, with type 0 and
// no product data.
void OrdanUI::BindAndPrepareForDocumentEvent(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter) {
  roWorkflow.InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
  MSDeviceCapabilities* poCaps = roWorkflow.GetMSDeviceCapabilities();
  const bool kfBound = roWorkflow.IsWorkflowInitialized();
  if (ProductData* poProduct = kfBound ? roWorkflow.GetProductDataObj() : nullptr) poCaps->SetProductData(*poProduct);
  poCaps->Initialize(hPrinter, kfBound ? roWorkflow.GetWorkFlowType() : 0, false);
}

// Does nothing when no workflow is bound to the printer, so callers need no test of their own. The
// PRE events pass the merged DEVMODE as pReturnedDevmode, while the POST events pass null.
void OrdanUI::HandDocumentEventToWorkflow(WorkflowObjectWithReusableDataModel& roWorkflow, INT iEvent,
                                          HANDLE hPrinter, HDC hdc, ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut,
                                          DEVMODEW* pReturnedDevmode) {
  if (!roWorkflow.IsWorkflowInitialized()) return;
  if (WorkflowBase* poWorkflow = roWorkflow.GetWorkflowPtr())
    poWorkflow->HandleDocumentEvent(iEvent, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut, pReturnedDevmode);
}

// On true the new DEVMODE is in m_pDocEventDevmodeViaLocalAlloc and the calling PRE handler takes
// it over. An exception is shown under pszMethod and becomes false, so that the PRE handler can
// still finish and answer its event with a null DEVMODE.
bool OrdanUI::AllocateForDocumentEventGuarded(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter,
                                              bool fInformationContext, DEVMODEW* pApplicationDevmode,
                                              LPCWSTR pszMethod) {
  try {
    return AllocateNewDevmodeConvertAndMergeForDocEvent(roWorkflow, hPrinter, fInformationContext,
                                                        pApplicationDevmode);
  } catch (const std::exception& e) {
    ShowDocumentEventException(&e, __LINE__, pszMethod);
  } catch (...) {
    ShowDocumentEventException(nullptr, __LINE__, pszMethod);
  }
  // A block the failed call made is not handed out: it goes here.
  if (m_pDocEventDevmodeViaLocalAlloc != nullptr) {
    // The block came from LocalAlloc, so it is released with LocalFree. Clearing the member keeps
    // the dead address from being used again.
    LocalFree(m_pDocEventDevmodeViaLocalAlloc);
    m_pDocEventDevmodeViaLocalAlloc = nullptr;
  }
  return false;
}

namespace {

// Collation, copies, N-up, booklet and advanced printing of the validated
// DEVMODE, through the data sources' platform feature manager.
void ApplyLayoutBeforeDc(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                         DEVMODEW* pDmRawIn) {
  // Without a feature manager the layout step is skipped and the event goes on. pDmRawIn is the
  // application's own DEVMODE, which may be null at CREATEDCPRE.
  MsFeatureManager* poManager = roWorkflow.GetMsFeatureManager();
  if (poManager == nullptr) return;
  roWorkflow.GetLayoutFeatureManager()->Handle_CREATEDCPRE_RESETDCPRE(hPrinter, static_cast<HANDLE>(hdc), pDmRawIn,
                                                                      *poManager, nullptr, nullptr);
}

}  // namespace

// Builds the DEVMODE for a new device context: adjust the application's DEVMODE, merge it into a
// new block, add the marker and bin, apply the layout, then tell the workflow. It returns success
// even when nothing could be built; a null *pvOut is the sign of that.
LONG OrdanUI::DrvDocumentEvent_CREATEDCPRE(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                           ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut) {
  auto* ppDmOut = static_cast<DEVMODEW**>(pvOut);
  // Cleared before the first early return, so the caller never reads an old pointer from it.
  if (ppDmOut != nullptr) *ppDmOut = nullptr;
  if (pvIn == nullptr) {
    X_ASSERT(pvIn, u"OS bug: pvIn should never be NULL!");
    return DOCUMENTEVENT_SUCCESS;
  }
  const auto* kpRecord = static_cast<const DOCEVENT_CREATEDCPRE*>(pvIn);
  DEVMODEW* pAppDm = kpRecord->pdm;
  // bIC is true for an information context. It goes into the merge and later decides the marker in
  // dmDisplayFrequency.
  const bool kfIC = kpRecord->bIC != FALSE;
  if (pAppDm != nullptr) TraceDevmodePaper(u"CreateDcPre", pAppDm);

  BindAndPrepareForDocumentEvent(roWorkflow, hPrinter);
  // A monochrome-only PCL XL model under the universal workflow never gets
  // a colour context, whatever the application asked.
  if (pAppDm != nullptr && roWorkflow.IsWorkflowInitialized() &&
      roWorkflow.GetWorkFlowType() == kdwDocEventUniversalWorkflow &&
      (CallDriverCapability(hPrinter, kullDocEventPdlMask) & DRVCAP_PDL_PCLXL) != 0) {
    ProductData* poProduct = roWorkflow.GetProductDataObj();
    // The colour mode is forced in the application's own DEVMODE, before the merge below reads it.
    // A change after the merge would not be part of what was merged.
    if (poProduct != nullptr &&
        poProduct->GetPrinterColorModeSupportedFromModel(poProduct->GetModelName()) ==
            DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)
      pAppDm->dmColor = ksDocEventMonochrome;
  }
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_CREATEDCPRE Called from '%s' for Device=%s",
              DocEventProcessKind(*this), kpRecord->pszDevice != nullptr ? kpRecord->pszDevice : u"");

  DEVMODEW* pDmValidated = nullptr;
  // On failure all the steps inside are skipped and pDmValidated stays null.
  if (AllocateForDocumentEventGuarded(roWorkflow, hPrinter, kfIC, pAppDm, u"OrdanUI::DrvDocumentEvent_CREATEDCPRE")) {
    pDmValidated = m_pDocEventDevmodeViaLocalAlloc;
    auto* poXDm = static_cast<XDevmode*>(roWorkflow.GetXDevmode());
    if (DEVMODEW* pDm = poXDm->GetPPublicDevmode()) {
      // dmDisplayFrequency lies near the end of the structure. A DEVMODE with a smaller dmSize may
      // not have the field, and writing it would then change bytes that belong to something else,
      // such as the private part.
      if (pDm->dmSize >= sizeof(DEVMODEW)) pDm->dmDisplayFrequency = kfIC ? kdwInformationContextMarker : 0;
      StoreDefaultSourceItem(*poXDm, pDm);
      ApplyLayoutBeforeDc(roWorkflow, hPrinter, hdc, pAppDm);
      HandDocumentEventToWorkflow(roWorkflow, DOCUMENTEVENT_CREATEDCPRE, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut,
                                  pDm);
    }
  }
  // From here the block belongs to the caller. It comes back through pvIn at CREATEDCPOST, which
  // frees it.
  if (ppDmOut != nullptr) *ppDmOut = pDmValidated;
  // Only forgets the address. The block must not be freed here, as it has just been handed out.
  m_pDocEventDevmodeViaLocalAlloc = nullptr;
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"pDmValidated = %p", static_cast<void*>(pDmValidated));
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_CREATEDCPRE returning. pDmValidated = %p",
              static_cast<void*>(pDmValidated));
  return DOCUMENTEVENT_SUCCESS;
}

// Keeps the paper bin in the private items as four bytes, lowest first, and rebuilds the private
// binary from them. Both PRE events call it after the merge, so it stores the bin of the merged
// DEVMODE.
void OrdanUI::StoreDefaultSourceItem(XDevmode& roXDm, DEVMODEW* pDm) {
  // The start of the document restores the bin from this item.
  const LONG klSource = LONG(SHORT(pDm->dmDefaultSource));
  BYTE abSource[4];
  // The shift works on an unsigned value, so negative bins are well defined too. Bin 258 (0x102)
  // is stored as 02 01 00 00, and -1 as FF FF FF FF because the sign is extended to 32 bits first.
  for (int i = 0; i < 4; ++i) abSource[i] = BYTE(DWORD(klSource) >> (8 * i));
  roXDm.StoreItem(kwDocEventItemDefaultSource, ByteBuffer(abSource, sizeof(abSource)));
  // Storing the item changes only the XDevmode's items. The binary is rebuilt afterwards so that
  // it includes the new one, and only if there is a private part.
  if (OEMDEV* pOemDm = roXDm.GetPOemDm()) roXDm.GenerateBinary(pOemDm);
}

// Takes back the block that CREATEDCPRE handed out, lets the workflow and the layout manager use
// it, and frees it. With a missing or badly sized DEVMODE it does nothing and still reports
// success.
LONG OrdanUI::DrvDocumentEvent_CREATEDCPOST(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                            ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut) {
  DEVMODEW* pDm = DocEventDevmodeFromInput(pvIn);
  if (pDm == nullptr) return DOCUMENTEVENT_SUCCESS;
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_CREATEDCPOST Called. pDm from _CREATEDCPRE= %p",
              static_cast<void*>(pDm));
  {
    // Lives in its own block, so that this wrapper is destroyed before LocalFree releases the
    // DEVMODE it was built on.
    XDevmode oXDm(pDm);
    roWorkflow.InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
    HandDocumentEventToWorkflow(roWorkflow, DOCUMENTEVENT_CREATEDCPOST, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut,
                                nullptr);
    // dmDriverExtra is the size of the private part behind the public DEVMODE. With 0 there are no
    // private settings for the layout manager to read.
    if (pDm->dmDriverExtra != 0) {
      roWorkflow.GetLayoutFeatureManager()->Initialize(hPrinter, oXDm);
    } else {
      X_DEBUG_MSG(DebugMessageCategories::devmode,
                  u"_CREATEDCPOST: Note: pDm->dmDriverExtra is 0, no private devmode, skipping call to "
                  u"LayoutFeatureManager.");
    }
  }
  // The last use of the DEVMODE. Nothing called after this point may keep or read the pointer.
  LocalFree(pDm);
  return DOCUMENTEVENT_SUCCESS;
}

// Does for ResetDC what CREATEDCPRE does for a new context, but pvIn leads straight to a DEVMODE
// pointer and not to a record. It has no information context flag, so the merge gets false and no
// marker is written, and a missing DEVMODE ends the event early.
LONG OrdanUI::DrvDocumentEvent_RESETDCPRE(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                          ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut) {
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_RESETDCPRE Called");
  auto* ppDmOut = static_cast<DEVMODEW**>(pvOut);
  // Cleared before the input is checked, because the dispatcher reads *pvOut afterwards even when
  // this method returns early.
  if (ppDmOut != nullptr) *ppDmOut = nullptr;
  DEVMODEW* pDmRawIn = DocEventDevmodeFromInput(pvIn, true);
  if (pDmRawIn == nullptr) return DOCUMENTEVENT_SUCCESS;
  TraceDevmodePaper(u"ResetDcPre", pDmRawIn);
  BindAndPrepareForDocumentEvent(roWorkflow, hPrinter);

  DEVMODEW* pDmValidated = nullptr;
  if (AllocateForDocumentEventGuarded(roWorkflow, hPrinter, false, pDmRawIn, u"OrdanUI::DrvDocumentEvent_RESETDCPRE")) {
    pDmValidated = m_pDocEventDevmodeViaLocalAlloc;
    auto* poXDm = static_cast<XDevmode*>(roWorkflow.GetXDevmode());
    if (DEVMODEW* pDm = poXDm->GetPPublicDevmode()) {
      StoreDefaultSourceItem(*poXDm, pDm);
      ApplyLayoutBeforeDc(roWorkflow, hPrinter, hdc, pDmRawIn);
      HandDocumentEventToWorkflow(roWorkflow, DOCUMENTEVENT_RESETDCPRE, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut,
                                  pDm);
    }
  }
  // The caller now owns the block, and RESETDCPOST frees it when it comes back. The dispatcher
  // passes the same pointer to the job bag right after this method.
  if (ppDmOut != nullptr) *ppDmOut = pDmValidated;
  m_pDocEventDevmodeViaLocalAlloc = nullptr;
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"pDmValidated = %p", static_cast<void*>(pDmValidated));
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_RESETDCPRE returning. pDmValidated = %p",
              static_cast<void*>(pDmValidated));
  return DOCUMENTEVENT_SUCCESS;
}

// Uses the DEVMODE that RESETDCPRE handed out a last time, for the workflow and the watermark, and
// then frees it.
LONG OrdanUI::DrvDocumentEvent_RESETDCPOST(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                           ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut) {
  DEVMODEW* pDm = DocEventDevmodeFromInput(pvIn);
  if (pDm == nullptr) return DOCUMENTEVENT_SUCCESS;
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"pDm = %p", static_cast<void*>(pDm));
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_RESETDCPOST Called. pDm from _RESETDCPRE= %p",
              static_cast<void*>(pDm));
  BindAndPrepareForDocumentEvent(roWorkflow, hPrinter);
  HandDocumentEventToWorkflow(roWorkflow, DOCUMENTEVENT_RESETDCPOST, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut,
                              nullptr);
  X_DEBUG_MSG(DebugMessageCategories::devmode,
              u"WatermarkVerticalFeature::DocumentEventHandler: DOCUMENTEVENT_RESETDCPOST");
  // The watermark again, for the DEVMODE of the ResetDC.
  WatermarkVerticalFeature* poWatermark = roWorkflow.GetWatermarkVerticalFeature();
  // The watermark is made only outside the spooler process, and only if the workflow has such a
  // feature.
  if (poWatermark != nullptr && !GetDriverLoadedContext().IsSpoolerContext()) {
    try {
      // The feature is set up for this printer with the restriction it already has, before
      // CreateWatermark draws on that state.
      poWatermark->Initialize(hPrinter, poWatermark->GetRestriction());
      poWatermark->CreateWatermark(hPrinter, static_cast<HANDLE>(hdc), pDm, m_pCoreHelper);
    } catch (const OrdanException& kroException) {
      X_DEBUG_MSG(DebugMessageCategories::devmode, u"_RESETDCPOST: no watermark: %s",
                  kroException.GetExceptionMesage().GetLpcwstr());
    }
  }
  LocalFree(pDm);
  return DOCUMENTEVENT_SUCCESS;
}

// Only traces the call, so its other parameters are unnamed. The dispatcher releases the job bag
// of this hdc afterwards.
LONG OrdanUI::DrvDocumentEvent_DELETEDC(WorkflowObjectWithReusableDataModel&, HANDLE, HDC hdc, ULONG, void*, ULONG,
                                        void*) {
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"_DELETEDC Called from '%s', hDC=%p", DocEventProcessKind(*this),
              static_cast<void*>(hdc));
  return DOCUMENTEVENT_SUCCESS;
}
