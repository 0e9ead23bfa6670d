// The life of a queue as the core driver reports it: driver upgrades,
// printer events and driver events. Upgrades and printer events meet in one
// handler that opens the handle the event needs, repairs per-user state,
// runs both initialisation phases and cleans up after removals.
#include <exception>
#include <initializer_list>
#include <memory>
#include <new>

#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "BasicExecutionContext.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DeviceSettingsManager.h"
#include "DriverLoadedContext.h"
#include "ExecutionContextLifetime.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanPortMonitor.h"
#include "OrdanThrowSite.h"
#include "OrdanTiming.h"
#include "OrdanUI.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "PrinterEventCleanUp.h"
#include "ProductData.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Spooler.h"
#include "User.h"
#include "UtilDllEntryPointFlag.h"
#include "WorkflowObjectWithReusableDataModelLock.h"

namespace {

constexpr INT kiEventAddConnection = 1;
constexpr INT kiEventInitialize = 3;
constexpr INT kiEventCacheRefresh = 5;
constexpr INT kiEventAddConnectionNoUi = 9;
// UpgradePrinter passes this number itself, so that an upgrade goes through the same handler as
// the printer events.
constexpr INT kiEventUpgrade = 10500;
constexpr INT kiEventForceInstall = 10501;
constexpr INT kiEventUserPrinterInstall = 10504;

constexpr ULONGLONG kullEventPdlMask = 0x807C0;
// Together these are 0x80400, and both bits lie inside kullEventPdlMask. A bit added here must be
// in that mask as well, since the capability is asked for with it.
constexpr ULONGLONG kullEventXpsOrPdf = 0x400 | 0x80000;
constexpr ULONGLONG kullOwnPrintProcessor = 0x10000;

bool IsEventOneOf(INT iEvent, std::initializer_list<INT> events) {
  for (const INT k : events)
    if (k == iEvent) return true;
  return false;
}

// The handlers for unknown exceptions pass null, as they have no object to show. Each caller gives
// its own line and method, so the report points to the place of the catch and not to this helper.
void ShowEventException(const std::exception* kpoException, int iLine, LPCWSTR pszMethod, const CXString& krcsText) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(pszMethod), nullptr, nullptr, CXString(), krcsText);
}

CXString EventText(LPCWSTR pszFormat, INT iEvent, const CXString& krcsPrinter) {
  CXString cs;
  cs.Format(pszFormat, unsigned(iEvent), OrdanUI::GetPrinterEventName(iEvent), krcsPrinter.GetLpcwstr());
  return cs;
}

// A queue whose cached device settings name the family that keeps stale
// settings starts from fresh ones.
void ResetDeviceSettingsIfNeeded(Printer& roPrinter) {
  DeviceSettingsManager oSettings(roPrinter);
  ByteBuffer bufData;
  DWORD dwCrc = 0;
  // A queue with nothing stored has nothing stale, so it is left alone.
  if (!oSettings.GetDeviceSettingsDataFromStorage(bufData, dwCrc, false) || bufData.empty()) return;
  bool fFound = false;
  const LONG klModel = oSettings.GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_UNIVERSAL_DRIVER_MODELS), &fFound);
  // The found flag tells a missing setting from a stored value of 0; a missing one does not
  // trigger the reset.
  if (!fFound || klModel != DataModelIds::VAL_UNIVERSAL_DRIVER_MODELS_HYL_FAMILY_M) return;
  const HANDLE khPrinter = roPrinter.GetPrinterHandle(false);
  // The stored copy is deleted only by an administrator and only on a local queue, as a
  // connection's data belongs to the server. The cache is cleared in either case.
  if (User::IsThreadRunningAsAdmin() && !roPrinter.IsRemotePrinterConnection(khPrinter))
    DeletePrinterDataExW(khPrinter, u"PrinterDriverData", u"OdqDeviceSettings");
  roPrinter.ClearDeviceSettingsCacheIfExists(false);
}

// Event 3: the print processor the driver needs is the queue's.
void CheckPrintProcessor(Printer& roPrinter, bool fVistaOrLater) {
  const HANDLE khPrinter = roPrinter.GetPrinterHandle(false);
  PrintDriver oDriver;
  CXString csProcessor;
  roPrinter.GetPrintProcessorName(khPrinter, csProcessor);
  // Before Vista, a driver with the XPS or PDF capability is moved to MS_XPS unless the queue
  // already uses it. The name is then read back, so the assertion tests what the spooler reports
  // and not what was asked for.
  if (!fVistaOrLater && (oDriver.GetDriverCapability(khPrinter, kullEventPdlMask) & kullEventXpsOrPdf) != 0 &&
      csProcessor.Compare(u"MS_XPS") != 0) {
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"Attempting to manually select MS_XPS Print Processor for XPS driver on WinXP or Server2003.");
    roPrinter.SetPrintProcessorName(khPrinter, u"MS_XPS");
    roPrinter.GetPrintProcessorName(khPrinter, csProcessor);
    X_ASSERT(csProcessor.Compare(u"MS_XPS") == 0, u"The MS_XPS print processor could not be selected.");
    return;
  }
  // The driver's own processor is considered only if this bit is set. It must also be known to the
  // spooler before it is selected; if it is not, the queue keeps the processor it has.
  if ((oDriver.GetPrintProcessorInstalledFromHandle(khPrinter) & kullOwnPrintProcessor) == 0) return;
  if (!roPrinter.IsPrintProcessorInstalled(u"OrdanV5Print")) {
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"The driver's own print processor, OrdanV5Print, should have been installed by the INF, but the "
                u"spooler does not report it.");
    return;
  }
  // A queue that already uses the processor is not written to again.
  if (roPrinter.IsUsingOrdanMarrowPrintProcessor(khPrinter)) return;
  roPrinter.SetPrintProcessorName(khPrinter, u"OrdanV5Print");
  X_ASSERT(roPrinter.IsUsingOrdanMarrowPrintProcessor(khPrinter),
           u"The OrdanV5Print print processor could not be selected.");
}

}  // namespace

// Turns an upgrade into a call of the shared event handler. S_OK means that the handler returned,
// not that each step worked, because the handler reports most failures itself and carries on.
HRESULT OrdanUI::UpgradePrinter(DWORD dwLevel, BYTE* pDriverUpgradeInfo) {
  gfUtilDllEntryPointCalled = true;
  XTIMING();
  try {
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_UPGRADE_PRINTER, CXString(__FILE__), CXString(u"OrdanUI::UpgradePrinter"), DWORD(__LINE__), false,
        CXString()));
    // Higher levels are refused before the data is touched, because the cast below relies on the
    // layout of levels 1 and 2.
    if (dwLevel > 2) {
      X_ASSERT(0,
               u"UpgradePrinter():  dwLevel=%u is not supported.  OS should retry this call with a lower level, but "
               u"the code should be updated to support the new level.",
               unsigned(dwLevel));
      return E_FAIL;
    }
    if (pDriverUpgradeInfo == nullptr) return E_FAIL;
    // Both levels start with the printer's name.
    const LPWSTR kpszPrinter = reinterpret_cast<const DRIVER_UPGRADE_INFO_1W*>(pDriverUpgradeInfo)->pPrinterName;
    if (kpszPrinter == nullptr) return E_FAIL;
    Printer oPrinter(kpszPrinter, false);
    PrinterEventInitalizeDeleteAndPrinterUpgradeHandler(kpszPrinter, kiEventUpgrade);
    return S_OK;
  } catch (const std::bad_alloc& e) {
    // Must come before the handler for std::exception, its base class, which would otherwise catch
    // it and lose the special text.
    ShowEventException(&e, __LINE__, u"OrdanUI::UpgradePrinter", CXString(u"Out of memory during UpgradePrinter()."));
  } catch (const std::exception& e) {
    ShowEventException(&e, __LINE__, u"OrdanUI::UpgradePrinter", CXString());
  } catch (...) {
    ShowEventException(nullptr, __LINE__, u"OrdanUI::UpgradePrinter", CXString());
  }
  return E_FAIL;
}

// Runs the shared handler under an execution context that carries the event's name, and lets no
// exception out to the caller: each is shown and answered with E_FAIL.
HRESULT OrdanUI::PrinterEvent(LPWSTR pPrinterName, INT iDriverEvent, DWORD, LPARAM) {
  gfUtilDllEntryPointCalled = true;
  XTIMING();
  try {
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_PRINTER_EVENT, CXString(__FILE__), CXString(u"OrdanUI::PrinterEvent"), DWORD(__LINE__), false,
        CXString(GetPrinterEventName(iDriverEvent))));
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Event is %ld/0x%lx/%s ", LONG(iDriverEvent), ULONG(iDriverEvent),
                GetPrinterEventName(iDriverEvent));
    if (iDriverEvent == kiEventAddConnection || iDriverEvent == kiEventAddConnectionNoUi) {
      // Events 1 and 9, the two that add a connection, run one at a time under this lock. It is
      // released at the end of the block, also when the handler throws. Other events skip it and
      // rely on the workflow lock that the handler takes for itself.
      OwnedCriticalResource oLock(m_oPrinterEventLock);
      PrinterEventInitalizeDeleteAndPrinterUpgradeHandler(pPrinterName, iDriverEvent);
    } else {
      PrinterEventInitalizeDeleteAndPrinterUpgradeHandler(pPrinterName, iDriverEvent);
    }
    return S_OK;
  } catch (const std::exception& e) {
    ShowEventException(&e, __LINE__, u"OrdanUI::PrinterEvent", CXString());
  } catch (...) {
    ShowEventException(nullptr, __LINE__, u"OrdanUI::PrinterEvent", CXString());
  }
  return E_FAIL;
}

// Cleans up data that belongs to no single queue. Failures are shown or logged, but the answer is
// S_OK even after an exception.
HRESULT OrdanUI::DriverEvent(DWORD dwDriverEvent, DWORD, BYTE*, LPARAM) {
  gfUtilDllEntryPointCalled = true;
  XTIMING();
  try {
    RevertToPrinterSelfWrapper oSelf;
    // Impersonation is dropped before the first deletion, so that the clean-up runs under the
    // account of the process and not with the rights of whoever caused the event.
    oSelf.RemoveImpersonationToken();
    // A failure here is only logged; the second clean-up does not depend on it and still runs.
    if (!ProductData::DeleteOrphanedProductDataFolders())
      X_DEBUG_MSG(DebugMessageCategories::guidll,
                  u"OrdanUI::DriverEvent(): DeleteOrphanedProductDataFolders() failed unexpectedly.");
    const DriverLoadedContext koContext;
    OrdanPortMonitor oMonitor(koContext.IsSpoolerContext());
    ProductData::GarbageCollectSharedLowRightsStorageRegAndDeletePortMonitor(int(dwDriverEvent), oMonitor);
  } catch (const std::exception& e) {
    ShowEventException(&e, __LINE__, u"OrdanUI::DriverEvent", CXString());
  } catch (...) {
    ShowEventException(nullptr, __LINE__, u"OrdanUI::DriverEvent", CXString());
  }
  return S_OK;
}

// Removals go straight to the clean-up. Other events get a handle, the repair of per-user state,
// Phase 1, Phase 2 and the print processor check, as far as the event calls for them. The event
// number is a local copy that can change on the way: a cache refresh may become an initialise.
// Both roads meet at the final collection of leftovers, which the early returns skip.
void OrdanUI::PrinterEventInitalizeDeleteAndPrinterUpgradeHandler(LPCWSTR pszPrinterName, INT iEvent) {
  gfUtilDllEntryPointCalled = true;
  XTIMING();
  // Held until the function ends, whichever return is taken, because the phases share the
  // workflow.
  WorkflowObjectWithReusableDataModelLock oLock(m_oWorkflowWrapper);
  CXString csContextText(GetPrinterEventName(iEvent));
  csContextText += u" ";
  // The context is set up before the name is checked, so a null name needs a substitute here.
  csContextText += pszPrinterName != nullptr ? pszPrinterName : u"<NULL Device Name>";
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_PRINTER_EVENT_INITIALIZE_DELETE_AND_UPGRADE, CXString(__FILE__),
      CXString(u"OrdanUI::PrinterEventInitalizeDeleteAndPrinterUpgradeHandler"), DWORD(__LINE__), false,
      csContextText));
  if (pszPrinterName == nullptr) {
    X_ASSERT(0, u"The printer name was NULL on a call to Printer Event for event=%u", unsigned(iEvent));
    return;
  }
  // The name as the caller gave it is used for messages, for finding the local name and for
  // removals. The standard form is read from the handle later and goes to Phase 2.
  const CXString kcsGivenName(pszPrinterName);
  if (Printer::IsHiddenGuidPrinter(pszPrinterName)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"Skipping Event for hidden GUID printer: Context is %s - Event is %ld/0x%lx/%s - Printer Name is %s",
                DriverLoadedContext::GetContextNameForDebugSpew(), LONG(iEvent), ULONG(iEvent),
                GetPrinterEventName(iEvent), pszPrinterName);
    return;
  }
  const bool kfVistaOrLater = OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0);
  // For these four events the queue may already be gone, so no handle is opened and only the name
  // is used.
  const bool kfRemoval = IsEventOneOf(iEvent, {2, 4, 6, 10});
  Printer oPrinter;
  CXString csPrinterName, csDeleteKey;

  if (!kfRemoval) {
    try {
      if (IsEventOneOf(iEvent, {kiEventAddConnection, kiEventAddConnectionNoUi, kiEventUserPrinterInstall})) {
        // These three events need no more than a normal handle, and the device settings are not
        // reset for them.
        oPrinter.CreateHandle(pszPrinterName);
      } else if (IsEventOneOf(iEvent, {kiEventInitialize, kiEventUpgrade, kiEventForceInstall})) {
        try {
          // Full access is tried first. If it is denied, a normal handle will do, and the event is
          // given up only when that cannot be opened either.
          oPrinter.CreateAllAccessHandle(pszPrinterName);
        } catch (const std::exception& e) {
          ShowEventException(&e, __LINE__, u"OrdanUI::PrinterEventInitalizeDeleteAndPrinterUpgradeHandler",
                             EventText(u"An exception caught during event, %s, while attempting to open an "
                                       u"ALL-ACCESS handle to %s.",
                                       iEvent, kcsGivenName));
          try {
            oPrinter.CreateHandle(pszPrinterName);
          } catch (const std::exception& e2) {
            ShowEventException(&e2, __LINE__, u"OrdanUI::PrinterEventInitalizeDeleteAndPrinterUpgradeHandler",
                               EventText(u"An exception caught during event, %s, while falling back and attempting "
                                         u"to open a normal handle to %s.",
                                         iEvent, kcsGivenName));
            return;
          }
        }
        // Comes before both phases, so that they do not start from the stale settings.
        ResetDeviceSettingsIfNeeded(oPrinter);
      } else if (iEvent == kiEventCacheRefresh) {
        if (oPrinter.TryToCreateHandle(pszPrinterName, nullptr) == INVALID_HANDLE_VALUE) {
          X_DEBUG_MSG(DebugMessageCategories::guidll,
                      u"CreateHandle(%s) failed for PRINTER_EVENT_CACHE_REFRESH. Ignore this if you just deleted the "
                      u"printer because the OS sometimes calls this after a printer has been deleted, so we just "
                      u"ignore the event and return.",
                      pszPrinterName);
          return;
        }
        // This is a probe: the size read is not used, only whether the server's data can be
        // reached at all.
        DWORD dwType = 0, dwSize = 0, cbNeeded = 0;
        if (Printer::GetPrinterDataExMandatoryWrapper(oPrinter.GetPrinterHandle(false), u"PrinterDriverData",
                                                      u"FeatureKeywordSize", &dwType,
                                                      reinterpret_cast<BYTE*>(&dwSize), sizeof(dwSize),
                                                      &cbNeeded) != ERROR_SUCCESS) {
          X_DEBUG_MSG(DebugMessageCategories::guidll,
                      u"Samba or similar: PrinterDriverData from server is missing, so try to create a local copy "
                      u"and convert first PRINTER_EVENT_CACHE_REFRESH to PRINTER_EVENT_INITIALIZE.");
          // An existing mirror means that an earlier refresh has done the conversion, so this one
          // stops here.
          if (Printer::IsPrinterDataMirrored(
                  Printer::GetRegPathForMirroredPrinterData(oPrinter.GetPrinterHandle(false)))) {
            X_DEBUG_MSG(DebugMessageCategories::guidll,
                        u"A PRINTER_EVENT_CACHE_REFRESH event has already been converted to a "
                        u"PRINTER_EVENT_INITIALIZE event for Samba. Skipping additional cache refresh events to "
                        u"avoid race conditions and redundant operations.");
            return;
          }
          // From here on the event counts as 3. The shortcut for cache refreshes below no longer
          // applies, both phases see an initialise, and the print processor check runs too. That
          // is why the handle is opened again with full access before mirroring is switched on.
          iEvent = kiEventInitialize;
          oPrinter.CreateAllAccessHandle(pszPrinterName);
          Printer::SetFlagToEnablePrinterDriverDataMirroring(oPrinter.GetPrinterHandle(false), true);
        }
        CXString csDetails;
        // Tests the handle of a plain refresh as well as the one just reopened. An open handle is
        // not taken as proof that the spooler will accept it.
        if (!Printer::TestPrinterHandle(oPrinter.GetPrinterHandle(false), csDetails)) {
          X_ASSERT(0,
                   u"PRINTER_EVENT_CACHE_REFRESH: The printer handle failed a sanity-check spooler API test. The "
                   u"driver cannot handle this callback without a valid handle and will skip it and return.%s",
                   csDetails.GetLpcwstr());
          return;
        }
      } else {
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Printer Event, %u=%s, not implemented.  Returning.",
                    unsigned(iEvent), GetPrinterEventName(iEvent));
        return;
      }
      csPrinterName = oPrinter.GetPrinterName();
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Printer name in standard format: %s",
                  csPrinterName.GetLpcwstr());
    } catch (const std::exception& e) {
      ShowEventException(&e, __LINE__, u"OrdanUI::PrinterEventInitalizeDeleteAndPrinterUpgradeHandler",
                         EventText(u"Exception thrown while preparing printer handle, etc. Event=(%u) %s, Printer=%s",
                                   iEvent, kcsGivenName));
      // An exception during the preparation is not final: with a valid handle the remaining steps
      // are still tried.
      if (!oPrinter.IsValidHandle()) return;
    }

    // Per-user hive of the spooler's own account.
    if (IsEventOneOf(iEvent, {kiEventInitialize, kiEventCacheRefresh, kiEventUpgrade}) &&
        GetDriverLoadedContext().IsSpoolerContext()) {
      // The token is dropped first because the entry is meant for the account the spooler runs
      // under, not for the caller. The value is read before it is written, so the registry changes
      // only when it differs from .default.
      RevertToPrinterSelfWrapper oSelf;
      oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
      User oUser(Hkey_Current_User, CXString(u"PrinterDriver"));
      if (oUser.GetUserDataStringFromRegistry(CXString(), CXString(u"Hive"), CXString(), false)
              .Compare(u".default") != 0)
        oUser.StoreUserDataStringInRegistry(CXString(), CXString(u"Hive"), false, CXString(u".default"), false);
    }

    // These are the seven events that the branches above let through; an unknown number has
    // already returned.
    if (IsEventOneOf(iEvent, {1, 3, 5, 9, kiEventUpgrade, kiEventForceInstall, kiEventUserPrinterInstall})) {
      {
        // The inner block keeps the wrapper's life to the folder work, and the folders are touched
        // only if the thread proves to be an administrator once the token is gone.
        RevertToPrinterSelfWrapper oSelf;
        oSelf.RemoveImpersonationToken();
        if (User::IsThreadRunningAsAdmin()) {
          User::RemoveExecutePermissionOnExistingLowIntegrityFolderV5AtInstall();
          if (!PrintDriver::IsPreResetDriverInstalled()) User::DeleteExistingLowIntegrityFolderAtInstall();
        }
      }
      const HANDLE khPrinter = oPrinter.GetPrinterHandle(false);
      // A plain refresh on a queue whose product files and port monitor are both present has
      // nothing to initialise. It cleans up the low-rights data unless the monitor is disabled,
      // then returns before the phases. A refresh that was converted to event 3 does not take this
      // way.
      if (iEvent == kiEventCacheRefresh && PrintDriver().HasProductCabBeenExtracted(khPrinter) &&
          OrdanPortMonitor(GetDriverLoadedContext().IsSpoolerContext()).IsOrdanPortMonitorInstalled(false)) {
        if (!OrdanPortMonitor::IsPortMonitorDisabled())
          ProductData::CleanUPLowRightsData(
              kcsGivenName,
              OrdanUtilities::ConvertPrinterNameToRegistryKey(PrinterEventCleanUp::GetLocalPrinterName(kcsGivenName),
                                                              khPrinter));
        X_DEBUG_MSG(DebugMessageCategories::guidll,
                    u"Port Monitor already exists, hence the driver is already installed or updated. Skipping this "
                    u"event");
        return;
      }
      // Each phase has its own handler, so a failure in Phase 1 is shown and Phase 2 still gets
      // its turn. One handler around both would skip Phase 2.
      try {
        PrinterEvent_Phase1Initialization(pszPrinterName, oPrinter, iEvent);
      } catch (const std::exception& e) {
        ShowEventException(&e, __LINE__, u"OrdanUI::PrinterEventInitalizeDeleteAndPrinterUpgradeHandler",
                           EventText(u"Exception thrown during Phase-1 of Initialization. Event=(%u) %s, Printer=%s",
                                     iEvent, kcsGivenName));
      }
      // Event 10504 needs Phase 1 alone.
      if (iEvent != kiEventUserPrinterInstall) {
        try {
          PrinterEvent_Phase2Initialization(csPrinterName, oPrinter, iEvent);
        } catch (const std::exception& e) {
          ShowEventException(&e, __LINE__, u"OrdanUI::PrinterEventInitalizeDeleteAndPrinterUpgradeHandler",
                             EventText(u"Exception thrown during Phase-2 of Initialization. Event=(%u) %s, Printer=%s",
                                       iEvent, kcsGivenName));
        }
      }
    }

    // Only event 3 is checked, whether it came from the caller or from a converted refresh;
    // upgrades and forced installs leave the print processor as it is.
    if (iEvent == kiEventInitialize) {
      try {
        CheckPrintProcessor(oPrinter, kfVistaOrLater);
      } catch (const std::exception& e) {
        ShowEventException(&e, __LINE__, u"OrdanUI::PrinterEventInitalizeDeleteAndPrinterUpgradeHandler",
                           EventText(u"Exception thrown during print processor check. Event=(%u) %s, Printer=%s",
                                     iEvent, kcsGivenName));
      }
    }
  } else {
    // The key of the removed queue is handed to the collection below. For other events it stays
    // empty.
    csDeleteKey = PrinterEventCleanUp::DeleteTracesOfRemovedPrinter(kcsGivenName, iEvent);
  }

  // Runs last, after a removal has dropped its traces or the phases have finished, so that it
  // judges the state they leave behind.
  ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles(csDeleteKey, iEvent);
}
