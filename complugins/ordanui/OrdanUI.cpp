/*
 * Implements the plug-in object's lifetime, its helper interfaces and its lighter calls from the
 * core UI driver. GetInfo names the helper interface wanted, PublishDriverInterface stores what
 * the driver offers, and HideStandardUI later answers from what was stored. The
 * reference-counting, GetInfo and publishing methods first check that the utilities library was
 * not loaded early; CommonUIProp and QueryJobAttributes set gfUtilDllEntryPointCalled on entry,
 * which silences that check. CommonUIProp and the deletion in Release catch exceptions and show
 * them instead of letting them reach the caller.
 */
#include "OrdanUI.h"
#include "WorkflowObjectWithReusableDataModelLock.h"
#include "LayoutFeatureManager.h"

#include <exception>
#include <new>

#include "Application.h"
#include "BasicExecutionContext.h"
#include "CXString.h"
#include "DlgplugLifetime.h"
#include "DllManagerThread.h"
#include "DriverLoadedContext.h"
#include "OwnedCriticalResource.h"
#include "PerformanceEvents.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PlatformTime.h"
#include "ExecutionContextLifetime.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUiClassFactory.h"
#include "PrintCoreHelper.h"
#include "PrintTicketProvider.h"
#include "UtilDllEntryPointFlag.h"
#include "XDevmode.h"

namespace {

constexpr LPCWSTR kszHideDeviceSettingsTab = u"#HIDE_DEV_SET_TAB#";

// A null kpoException stands for a caught object that is not a std::exception. iLine comes from
// the caller's catch block, so it tells where the exception was caught, not where it was thrown.
void ShowOrdanUiException(const std::exception* kpoException, int iLine, LPCWSTR pszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(pszMethod), nullptr, nullptr, CXString(), CXString());
}

// Windows lets a name pointer carry a 16-bit resource number instead of an address. 0xFFFF shifted
// right by 16 gives 0 and counts as a number; 0x10000 gives 1 and counts as a pointer. Such a
// number must never be read as a string.
bool IsResourceNumber(LPCWSTR pszName) { return (reinterpret_cast<ULONG_PTR>(pszName) >> 16) == 0; }

}  // namespace

// The creator owns the initial reference and gives it up through Release. The module count is
// raised here to match it, because AddRef is not called for that reference.
OrdanUI::OrdanUI()
    : m_cRef(1),
      m_pOEMHelp(nullptr),
      m_pOemCUIPParam(nullptr),
      m_pCoreHelper(nullptr),
      m_poLifetimeRecord(nullptr),
      m_poLifetimeRecordScopes(nullptr),
      m_llLifetimeStartCount(0),
      m_llLifetimeEndCount(0),
      m_pDocEventDevmodeViaLocalAlloc(nullptr),
      m_fJobCancelled(false),
      m_dwPublishState(0) {
  // This runs before the session and the module count are touched, so an exception thrown here
  // leaves neither of them raised without a destructor to balance it.
  StartLifetimeRecord();
  GetDllManagerThread().SessionStarted();
  ++glOrdanUiObjectReferences;
  m_oWorkflowWrapperForGuiSessions.m_iLockCount = 1;
}

// Ends the session begun in the constructor and gives back the references obtained in
// PublishDriverInterface. The module count is not touched here, since Release has already lowered
// it.
OrdanUI::~OrdanUI() {
  GetDllManagerThread().SessionEnded();
  if (m_pOEMHelp != nullptr) m_pOEMHelp->Release();
  m_pOEMHelp = nullptr;
  if (m_pCoreHelper != nullptr) m_pCoreHelper->Release();
  m_pCoreHelper = nullptr;
  // Completed after the helpers are released, so the recorded lifetime includes the time their
  // release takes.
  CompleteLifetimeRecord();
  m_mapDeviceCapabilitiesCounts.clear();
}

// With logging off both record pointers stay null, and CompleteLifetimeRecord then does nothing.
void OrdanUI::StartLifetimeRecord() {
  PerformanceScopes& roScopes = GetPerformanceScopes();
  if (!roScopes.IsPerformanceLoggingRequested()) return;
  auto apoRecord = std::make_unique<PerformanceScopeDataType>();
  apoRecord->m_strName = u"OrdanUI Object";
  apoRecord->m_strFunctionName = u"OrdanUI::OrdanUI";
  apoRecord->m_lPerformanceEvent = PE_NOT_SPECIFIED;
  apoRecord->m_dwThreadId = GetCurrentThreadId();
  GetLocalTime(&apoRecord->m_stStartTime);
  // The start count is kept in the member as well as in the record; the elapsed time is later
  // worked out from the member.
  m_llLifetimeStartCount = ReadPerformanceTimer();
  apoRecord->m_llStartCount = m_llLifetimeStartCount;
  m_poLifetimeRecord = roScopes.AddScope(apoRecord);
  m_poLifetimeRecordScopes = &roScopes;
}

// Fills in the end values of the record made by StartLifetimeRecord. With a start count of 1000
// and an end count of 1500 the elapsed value is 500 ticks, which at 10,000,000 ticks a second is
// 50 microseconds.
void OrdanUI::CompleteLifetimeRecord() {
  if (m_poLifetimeRecord == nullptr) return;
  PerformanceScopeDataType& roRecord = *m_poLifetimeRecord;
  GetLocalTime(&roRecord.m_stEndTime);
  m_llLifetimeEndCount = ReadPerformanceTimer();
  roRecord.m_llEndCount = m_llLifetimeEndCount;
  roRecord.m_llElapsedTicks = m_llLifetimeEndCount - m_llLifetimeStartCount;
  roRecord.m_dElapsedMicroseconds = ElapsedMicrosecondsOfTicks(roRecord.m_llElapsedTicks, ReadPerformanceFrequency());
  // The lock covers the scope count, the ended flag and both widenings, so they change together
  // for other holders of this lock.
  OwnedCriticalResource oLock(*m_poLifetimeRecordScopes->GetLock());
  roRecord.m_lEndPosition = m_poLifetimeRecordScopes->GetScopeCount();
  roRecord.m_fScopeEnded = true;
  m_poLifetimeRecordScopes->WidenCounts(roRecord.m_llStartCount, roRecord.m_llEndCount);
  m_poLifetimeRecordScopes->WidenTimes(roRecord.m_stStartTime, roRecord.m_stEndTime);
  // The scopes own the record, so the pointer is dropped, not deleted; a second call then returns
  // at once.
  m_poLifetimeRecord = nullptr;
}

void OrdanUI::CheckUtilitiesNotLoadedEarly() const {
  if (gfUtilDllEntryPointCalled.load() || !HasUtilitiesDllHasBeenDelayLoaded())
    return;
  // Asked last, so the calling application is looked up only when the check would otherwise fail.
  if (Application::IsCallingApplicationTheBoundsCheckerTestApp()) return;
  ORDAN_CHECK_FAIL_(Assert,
                    "(gfUtilDllEntryPointCalled || !gTheDllDelayLoader.HasUtilitiesDllHasBeenDelayLoaded() || "
                    "Application::IsCallingApplicationTheBoundsCheckerTestApp())",
                    true, u"PERFORMANCE REGRESSION! The utilities library was loaded before any entry point that needs it was "
           u"called. Find what loaded it and keep this light method from needing it.");
}

HRESULT OrdanUI::QueryInterface(REFIID riid, void** ppv) {
  CheckUtilitiesNotLoadedEarly();
  if (ppv == nullptr) return E_POINTER;
  // IPrintOemUI2 derives from the other two interfaces, so one pointer serves all three
  // identifiers.
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IPrintOemUI2) || IsEqualGUID(riid, IID_IPrintOemUI)) {
    *ppv = static_cast<IPrintOemUI2*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG OrdanUI::AddRef() {
  CheckUtilitiesNotLoadedEarly();
  // Each AddRef raises the module count along with the object's own, and Release lowers both;
  // changing one alone would unbalance the module's total.
  ++glOrdanUiObjectReferences;
  return static_cast<ULONG>(++m_cRef);
}

ULONG OrdanUI::Release() {
  CheckUtilitiesNotLoadedEarly();
  if (m_cRef.load() == 0) ORDAN_CHECK_FAIL_(Assert, "0 != m_cRef", true);
  --glOrdanUiObjectReferences;
  // The result of the decrement is kept in a local, because the object may be gone by the time the
  // value is tested again or returned.
  const LONG c = --m_cRef;
  if (c == 0) {
    try {
      // Tracking must stop while the object still exists, otherwise the tracker would hold a
      // pointer to deleted memory.
      GetOrdanUiTracker().StopTrackingThisObject(this);
      delete this;
    } catch (const std::exception& e) {
      ShowOrdanUiException(&e, __LINE__, u"OrdanUI::Release");
    } catch (...) {
      ShowOrdanUiException(nullptr, __LINE__, u"OrdanUI::Release");
    }
  }
  return static_cast<ULONG>(c);
}

// Asks for the core helper first and returns as soon as it is obtained, so the driver UI helper is
// queried only when the core helper was refused or is already held. Each pointer kept carries the
// reference that QueryInterface added, which the destructor releases.
HRESULT OrdanUI::PublishDriverInterface(IUnknown* pIUnknown) {
  CheckUtilitiesNotLoadedEarly();
  if (pIUnknown == nullptr) return E_FAIL;
  // Only state 0 is raised to 1, so a repeated call cannot take the state back from 2.
  if (m_dwPublishState == 0) m_dwPublishState = 1;
  HRESULT hr = S_OK;
  if (m_pCoreHelper == nullptr) {
    void* pv = nullptr;
    hr = pIUnknown->QueryInterface(IID_IPrintCoreHelper, &pv);
    if (SUCCEEDED(hr) && pv != nullptr) {
      m_pCoreHelper = static_cast<IPrintCoreHelper*>(pv);
      m_dwPublishState = 2;
      return S_OK;
    }
    m_pCoreHelper = nullptr;
    // A query that reports success but gives a null pointer is turned into a failure, so the next
    // return cannot report S_OK without a core helper.
    if (SUCCEEDED(hr)) hr = E_NOINTERFACE;
  }
  // hr is S_OK here when the core helper was already held, and the failure of its query otherwise.
  if (m_pOEMHelp != nullptr) return hr;
  void* pv = nullptr;
  if (SUCCEEDED(pIUnknown->QueryInterface(IID_IPrintOemDriverUI, &pv)) && pv != nullptr) {
    m_pOEMHelp = static_cast<IPrintOemDriverUI*>(pv);
    return S_OK;
  }
  m_pOEMHelp = nullptr;
  return E_FAIL;
}

HRESULT OrdanUI::GetInfo(DWORD dwMode, void* pBuffer, DWORD cbSize, DWORD* pcbNeeded) {
  CheckUtilitiesNotLoadedEarly();
  if (pcbNeeded == nullptr || (dwMode != OEMGI_GETSIGNATURE && dwMode != OEMGI_GETVERSION &&
                               dwMode != OEMGI_GETPUBLISHERINFO && dwMode != OEMGI_GETREQUESTEDHELPERINTERFACES)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  *pcbNeeded = sizeof(DWORD);
  // The needed size is already set at this point, so a caller can pass a null buffer, read 4 from
  // pcbNeeded and call again.
  if (cbSize < sizeof(DWORD) || pBuffer == nullptr) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return E_FAIL;
  }
  DWORD dwValue = 0;
  switch (dwMode) {
    case OEMGI_GETSIGNATURE:
      dwValue = XDevmode::kdwOemDevmodeSignature;
      break;
    case OEMGI_GETVERSION:
      dwValue = 1;
      break;
    case OEMGI_GETREQUESTEDHELPERINTERFACES:
      // Asks the core driver to publish the interface that PublishDriverInterface looks for first.
      dwValue = OEMPUBLISH_IPRINTCOREHELPER;
      break;
    default:  // the publisher information
      *pcbNeeded = 0;
      SetLastError(ERROR_NOT_SUPPORTED);
      return E_FAIL;
  }
  // Written byte by byte: the buffer need not be aligned.
  BYTE* pb = static_cast<BYTE*>(pBuffer);
  // The lowest byte goes first: a value of 1 is stored as 01 00 00 00.
  for (int i = 0; i < 4; ++i) pb[i] = static_cast<BYTE>(dwValue >> (8 * i));
  return S_OK;
}

HRESULT OrdanUI::CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) {
  gfUtilDllEntryPointCalled = true;
  try {
    // The calls are told apart by the plug-in's item array alone: null means the first call, which
    // asks for the item count, and non-null means the second.
    const bool kfSecondCall = pOemCUIPParam != nullptr && pOemCUIPParam->pOEMOptItems != nullptr;
    CXString csText;
    csText.Format(u"%s, %s call", dwMode == OEMCUIP_DOCPROP ? u"OEMCUIP_DOCPROP" : u"OEMCUIP_DEVPROP",
                  kfSecondCall ? u"2nd" : u"1st");
    // Created inside the try block, so an exception while building it is shown too; it has already
    // ended when a catch block runs.
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_COMMON_UI_PROP, CXString(__FILE__), CXString(u"OrdanUI::CommonUIProp"), DWORD(__LINE__), false,
        csText));
    if (pOemCUIPParam == nullptr) return S_OK;
    if (!kfSecondCall) {
      m_pOemCUIPParam = pOemCUIPParam;
      pOemCUIPParam->cOEMOptItems = 0;
      return S_OK;
    }
    OPTITEM* pItems = pOemCUIPParam->pDrvOptItems;
    // A missing item array counts as zero items, whatever cDrvOptItems says, so the loops below
    // never index a null pointer.
    const DWORD cItems = pItems != nullptr ? pOemCUIPParam->cDrvOptItems : 0;
    if (dwMode == OEMCUIP_DEVPROP) {
      for (DWORD i = 0; i < cItems; ++i) {
        LPCWSTR pszName = pItems[i].pName;
        // Items without a real string name are skipped before the comparison, which would
        // otherwise read a resource number as an address.
        if (pszName == nullptr || IsResourceNumber(pszName)) continue;
        if (CXString(pszName).CompareNoCase(kszHideDeviceSettingsTab) == 0) {
          // The marker hides the whole list, including items before it. The assignment replaces
          // the other flag bits, whereas the document sheet adds the hide bit and keeps the rest.
          for (DWORD j = 0; j < cItems; ++j) pItems[j].Flags = OPTIF_HIDE;
          break;
        }
      }
    } else if (dwMode == OEMCUIP_DOCPROP) {
      for (DWORD i = 0; i < cItems; ++i)
        if (pItems[i].DMPubID != DMPUB_FORMNAME) pItems[i].Flags |= OPTIF_HIDE;
    }
    return S_OK;
  } catch (const std::exception& e) {
    ShowOrdanUiException(&e, __LINE__, u"OrdanUI::CommonUIProp");
  } catch (...) {
    ShowOrdanUiException(nullptr, __LINE__, u"OrdanUI::CommonUIProp");
  }
  return E_FAIL;
}

// The answer depends on an earlier PublishDriverInterface call: holding only the driver UI helper
// still gives E_NOTIMPL.
HRESULT OrdanUI::HideStandardUI(DWORD dwMode) {
  return dwMode == OEMCUIP_DOCPROP && m_pCoreHelper != nullptr ? S_OK : E_NOTIMPL;
}

HRESULT OrdanUI::QueryJobAttributes(HANDLE hPrinter, DEVMODEW* pDevmode, DWORD dwLevel, BYTE* lpAttributeInfo) {
  gfUtilDllEntryPointCalled = true;
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_QUERY_JOB_ATTRIBUTES, CXString(__FILE__), CXString(u"OrdanUI::QueryJobAttributes"), DWORD(__LINE__),
      false, CXString(u"OrdanUI::QueryJobAttributes")));
  // Both invalid forms, null and INVALID_HANDLE_VALUE, are turned away before the workflow lock is
  // taken.
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) {
    X_UNREACHABLE(u"hPrinter is unexpectedly 0x%p, which is invalid. Look back through the call stack to determine "
                  u"where the bad handle originated. Aborting call but returning E_NOTIMPL.",
                  hPrinter);
    return E_NOTIMPL;
  }
  // The layout feature manager answers under the reusable workflow's lock.
  WorkflowObjectWithReusableDataModelLock oLock(m_oWorkflowWrapper);
  X_ASSERT(pDevmode, u"OrdanUI::QueryJobAttributes(): Bad input: pdevmode is NULL.");
  XDevmode oXDevmode(pDevmode);
  // The handler finishes before the locals are destroyed in reverse order, so the lock is held for
  // the whole call and released before the execution context ends.
  return m_oWorkflowWrapper.GetLayoutFeatureManager()->Handle_QueryJobAttributes(
      hPrinter, dwLevel, lpAttributeInfo, oXDevmode, nullptr, nullptr);
}



// This method and the next three take unnamed parameters and leave the caller's output untouched.
HRESULT OrdanUI::QueryColorProfile(HANDLE, POEMUIOBJ, DEVMODEW*, void*, ULONG, void*, ULONG*, FLONG*) {
  return E_NOTIMPL;
}
HRESULT OrdanUI::DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, DEVMODEW*, void*) { return E_NOTIMPL; }
HRESULT OrdanUI::FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) { return E_NOTIMPL; }
HRESULT OrdanUI::UpdateExternalFonts(HANDLE, HANDLE, LPWSTR) { return E_NOTIMPL; }

// The codes are not continuous: 8 has no case and gives "UNKNOWN". The results are string
// literals, so callers may keep the pointer and must not free it.
LPCWSTR OrdanUI::GetPrinterEventName(INT iEvent) {
  switch (iEvent) {
    case 0: return u"PRINTER_EVENT_CONFIGURATION_CHANGE";
    case 1: return u"PRINTER_EVENT_ADD_CONNECTION";
    case 2: return u"PRINTER_EVENT_DELETE_CONNECTION";
    case 3: return u"PRINTER_EVENT_INITIALIZE";
    case 4: return u"PRINTER_EVENT_DELETE";
    case 5: return u"PRINTER_EVENT_CACHE_REFRESH";
    case 6: return u"PRINTER_EVENT_CACHE_DELETE";
    case 7: return u"PRINTER_EVENT_ATTRIBUTES_CHANGED";
    case 9: return u"PRINTER_EVENT_ADD_CONNECTION_NO_UI";
    case 10: return u"PRINTER_EVENT_DELETE_CONNECTION_NO_UI";
    case 10500: return u"X_UPGRADE_PRINTER_CALLBACK";
    case 10501: return u"X_FORCEINSTALL_PRINTER_CALLBACK";
    case 10502: return u"X_NOREGMAPPING_PRINTER_CALLBACK";
    case 10503: return u"X_REGMAPPING_PRINTER_CALLBACK";
    case 10504: return u"X_NOVELL_IPRINT_TERMSERV_USERPRINTER_INSTALL_CALLBACK";
    default: return u"UNKNOWN";
  }
}

// The context belongs to this OrdanUI object, so the returned reference must not be used after the
// object is deleted.
DriverLoadedContext& OrdanUI::GetDriverLoadedContext() {
  if (!m_apDriverLoadedContext) m_apDriverLoadedContext = std::make_unique<DriverLoadedContext>();
  return *m_apDriverLoadedContext;
}
