// The DevMode call: the private part's size, defaults and conversion, and
// the front of the merge with the printer's DEVMODE cache.
#include <cstring>
#include <exception>

#include "Application.h"
#include "BasicExecutionContext.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DevmodeInMemoryCache.h"
#include "Devmode.h"
#include "DriverCallScope.h"
#include "DriverLoadedContext.h"
#include "ExecutionContextLifetime.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUI.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProcmonDiagnosticCounter.h"
#include "UtilDllEntryPointFlag.h"
#include "WorkflowObjectWithReusableDataModelLock.h"
#include "XDevmode.h"

namespace {

constexpr WORD kwFullPublicSize = 220;
constexpr DWORD kdwInformationContextMarker = 4321;
constexpr DWORD kdwDeviceCapabilitiesMarker = 0xBAADF00D;
constexpr unsigned short kusInstallPhase1Done = 4;
constexpr DWORD kdwCacheIntervalSeconds = 3;
constexpr DWORD kdwCounterLimit = 1000;

bool IsMarked(const DEVMODEW* kpDm, DWORD dwMarker) {
  if (kpDm == nullptr) return false;
  if (dwMarker == kdwInformationContextMarker)
    return kpDm->dmSize >= kwFullPublicSize && kpDm->dmDisplayFrequency == kdwInformationContextMarker;
  return kpDm->dmMediaType == kdwDeviceCapabilitiesMarker;
}

void CutNamesAt31(DEVMODEW* pDm) {
  if (pDm == nullptr || pDm->dmSize < kwFullPublicSize) return;
  pDm->dmDeviceName[CCHDEVICENAME - 1] = 0;
  pDm->dmFormName[CCHFORMNAME - 1] = 0;
}

void ShowDevModeException(const std::exception* kpoException, int iLine) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__), iLine,
                                          CXString(u"OrdanUI::DevMode"), nullptr, nullptr, CXString(), CXString());
}

}  // namespace

HRESULT OrdanUI::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  DriverCallScope oDriverCall;  // the asks of this call read the driver name once
  try {
    if (pOemDMParam == nullptr) {
      X_ASSERT(pOemDMParam, u"pOemDMParam is unexpectedly NULL. This is probably an OS bug! Cannot continue-Aborting "
                            u"call but returning S_OK.");
      return S_OK;
    }
    if (pOemDMParam->hPrinter == nullptr || pOemDMParam->hPrinter == INVALID_HANDLE_VALUE) {
      X_UNREACHABLE(u"pOemDMParam->hPrinter is unexpectedly 0x%p, which is invalid. Look back through the call stack "
                    u"to determine where the bad handle originated. Aborting call but returning S_OK.",
                    pOemDMParam->hPrinter);
      return S_OK;
    }
    WorkflowObjectWithReusableDataModelLock oLock(m_oWorkflowWrapper);
    HRESULT hr = S_OK;
    if (dwMode == OEMDM_SIZE || dwMode == OEMDM_DEFAULT) {
      hr = XDevmode::handleSizeOrDefaultOEMDevMode(dwMode, pOemDMParam);
    } else if (dwMode == OEMDM_MERGE) {
      DevModeMerge(pOemDMParam);
    } else {
      gfUtilDllEntryPointCalled = true;
      ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
          ECIE_OEMDM_CONVERT, CXString(__FILE__), CXString(u"OrdanUI::DevMode"), DWORD(__LINE__), false,
          CXString(u"OrdanUI::DevMode")));
      hr = XDevmode::handleOEMDevMode(dwMode, pOemDMParam);
    }
    X_ASSERT(hr == ((HRESULT)0L),
             u"Devmode() would return error: 0x%x.  But now returing S_OK as of Dec09 to avoid breaking Citrix.",
             static_cast<DWORD>(hr));
  } catch (const std::bad_alloc&) {
    // No DEVMODE was made: the caller's call fails and says memory, once.
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return E_OUTOFMEMORY;
  } catch (const std::exception& e) {
    X_DEBUG_MSG(DebugMessageCategories::errors,
                u"Exception caught by Guard Block. Devmode() used to return error: E_FAIL.  But now returing S_OK as "
                u"of Dec09 to avoid potentially breaking Citrix.");
    ShowDevModeException(&e, __LINE__);
  } catch (...) {
    X_DEBUG_MSG(DebugMessageCategories::errors,
                u"Exception caught by Guard Block. Devmode() used to return error: E_FAIL.  But now returing S_OK as "
                u"of Dec09 to avoid potentially breaking Citrix.");
    ShowDevModeException(nullptr, __LINE__);
  }
  return S_OK;
}

void OrdanUI::DevModeMerge(POEMDMPARAM pOemDMParam) {
  gfUtilDllEntryPointCalled = true;
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_OEMDM_MERGE, CXString(__FILE__), CXString(u"OrdanUI::DevMode"), DWORD(__LINE__), false,
      CXString(u"OrdanUI::DevMode")));
  const bool kfSpooler = GetDriverLoadedContext().IsSpoolerContext();
  DEVMODEW* pIn = pOemDMParam->pPublicDMIn;
  DEVMODEW* pOut = pOemDMParam->pPublicDMOut;
  CutNamesAt31(pIn);
  CutNamesAt31(pOut);
  XDevmode::handleOEMDevMode(OEMDM_MERGE, pOemDMParam);
  if (pIn != nullptr && pOut != nullptr && (pIn->dmFields & DM_PAPERSIZE) == 0) pOut->dmPaperSize = pIn->dmPaperSize;
  if (IsMarked(pIn, kdwInformationContextMarker) && pOut != nullptr && pOut->dmSize >= kwFullPublicSize)
    pOut->dmDisplayFrequency = kdwInformationContextMarker;

  const HANDLE khPrinter = pOemDMParam->hPrinter;
  if (PrintDriver().GetInstallationStateFromHandle(khPrinter) < kusInstallPhase1Done) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"Phase 1 of the driver install has not completed. Aborting call from spooler context but returning "
                u"S_OK. Note: This can be ignored if you just changed printers from Properties and pressed Apply. "
                u"(OS bug.)");
    return;
  }

  bool fCacheHit = false;
  // Read once: the cache and both counters below are kept by printer name,
  // and each read of it is a spooler call.
  const CXString kcsPrinterName = Printer(khPrinter).GetPrinterName();
  const bool kfMarked = IsMarked(pIn, kdwDeviceCapabilitiesMarker) || IsMarked(pIn, kdwInformationContextMarker);
  if (!kfSpooler && !kfMarked && pOut != nullptr) {
    CXString csOccurrenceName;
    csOccurrenceName.Format(u"%s_%s", kcsPrinterName, u"DmCheckInterval");
    OrdanUtilities::MakeStringCompatibleWithFilenameCompatible(csOccurrenceName);
    const bool kfExpired =
        OrdanUtilities::OccurrenceIntervalInSecondsHasExpired(csOccurrenceName, kdwCacheIntervalSeconds);
    if (kfExpired)
      OrdanUtilities::IncrementProcmonDiagnosticCounter(csOccurrenceName, ProcmonDiagnosticCounter::PDC_TIMER,
                                                        kdwCounterLimit);
    DevmodeInMemoryCache& roCache = *DevmodeInMemoryCache::GetInstance();
    DWORD dwPreMergeHash = 0;
    ByteBuffer bufPreMergeHashed;
    if (kfExpired) {
      roCache.ClearCache(kcsPrinterName);
    } else {
      if (pIn != nullptr && (pOut->dmFields & DM_PAPERSIZE) != 0 &&
          (pOut->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) == 0 && pOut->dmPaperSize >= 1 &&
          pOut->dmPaperSize <= 118) {
        pOut->dmPaperWidth = pIn->dmPaperWidth;
        pOut->dmPaperLength = pIn->dmPaperLength;
        std::memset(pOut->dmFormName, 0, sizeof(pOut->dmFormName));
        for (size_t i = 0; i + 1 < CCHFORMNAME && pIn->dmFormName[i] != 0; ++i) pOut->dmFormName[i] = pIn->dmFormName[i];
      }
      DWORD dwSeed = 0;
      const BYTE* kpbHashed = nullptr;
      DWORD cbHashed = 0;
      dwPreMergeHash = DevmodeInMemoryCache::GetDevmodeHashRange(pOut, &dwSeed, &kpbHashed, &cbHashed);
      // A DEVMODE without this driver's private part hashes to 0 from no
      // bytes: it never stands for another one.
      const std::shared_ptr<const CachedDevmode> kspCached =
          cbHashed != 0 ? roCache.FindCachedDevmode(kcsPrinterName, dwPreMergeHash, dwSeed, kpbHashed, cbHashed)
                        : nullptr;
      if (kspCached != nullptr) {
        const DWORD kcbOut = XDevmode::GetDevmodeSize(pOut);
        if (kspCached->m_bufDevmode.size() != kcbOut) {
          ORDAN_CHECK_FAIL_(
              Assert,
              "bbDmCached.size() == 0 || bbDmCached.size() == XDevmode::GetDevmodeSize(pOemDMParam->pPublicDMOut)",
              true, u"Size mismatch between Devmode in and cached Devmode.  This should never occur.");
        } else if (kspCached->m_fHasApplication &&
                   kspCached->m_csApplication.Compare(Application().GetCallingApplicationFilename().GetLpcwstr()) ==
                       0) {
          std::memcpy(pOut, kspCached->m_bufDevmode.data(), kcbOut);
          fCacheHit = true;
          X_DEBUG_MSG(DebugMessageCategories::devmode, u"++++OEMDM_MERGE: Devmode in-mem Cache HIT for DM_%X - Done!",
                      dwPreMergeHash);
        }
      }
      // The bytes the hash came from, as they were before the merge.
      if (!fCacheHit && cbHashed != 0)
        bufPreMergeHashed = DevmodeInMemoryCache::MakeHashedBytes(dwSeed, kpbHashed, cbHashed);
    }
    if (!fCacheHit) {
      DevModeMergeForNormalContext(pOemDMParam, kcsPrinterName, kfExpired);
      const DWORD kcbOut = XDevmode::GetDevmodeSize(pOut);
      const ByteBuffer kbufMerged(reinterpret_cast<const BYTE*>(pOut), kcbOut);
      if (!bufPreMergeHashed.empty())
        roCache.AddDevmode(kcsPrinterName, dwPreMergeHash, bufPreMergeHashed, kbufMerged);
      ByteBuffer bufPostMergeHashed;
      const DWORD kdwPostMergeHash = DevmodeInMemoryCache::GetDevmodeHash(pOut, &bufPostMergeHashed);
      if (!bufPostMergeHashed.empty() && (kdwPostMergeHash != dwPreMergeHash || bufPreMergeHashed.empty()))
        roCache.AddDevmode(kcsPrinterName, kdwPostMergeHash, bufPostMergeHashed, kbufMerged);
    }
    // The window runs from the last merge of the printer.
    OrdanUtilities::SetLastOccurrenceTimeToNow(csOccurrenceName);
  }

  ProcmonDiagnosticCounter::_ProcmonDiagnosticCounterEnum eKind = ProcmonDiagnosticCounter::PDC_DMMrgNorm;
  if (kfSpooler)
    eKind = ProcmonDiagnosticCounter::PDC_DMMrgSp;
  else if (IsMarked(pIn, kdwDeviceCapabilitiesMarker))
    eKind = ProcmonDiagnosticCounter::PDC_DMMrgIC;  // 10
  else if (IsMarked(pIn, kdwInformationContextMarker))
    eKind = ProcmonDiagnosticCounter::PDC_DMMrgDevCap;  // 9
  OrdanUtilities::IncrementProcmonDiagnosticCounter(kcsPrinterName, eKind, kdwCounterLimit);
  OrdanUtilities::IncrementProcmonDiagnosticCounter(
      kcsPrinterName, fCacheHit ? ProcmonDiagnosticCounter::PDC_DMC1H : ProcmonDiagnosticCounter::PDC_DMC1M,
      kdwCounterLimit);
}
