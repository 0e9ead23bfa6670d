// Device-capability queries of the UI plug-in object: answered from the
// printer's capability caches, rebuilt from the data model when stale, with
// fixed upper bounds while the queue is still being installed.
#include <cstring>
#include <exception>
#include <new>

#include "ApplicationFeatureServices.h"
#include "BasicExecutionContext.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "CommonConfigurationDataManager.h"
#include "DriverCallScope.h"
#include "DriverLoadedContext.h"
#include "ExecutionContextLifetime.h"
#include "Forms.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUI.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProcmonDiagnosticCounter.h"
#include "User.h"
#include "UtilDllEntryPointFlag.h"
#include "WorkflowBase.h"
#include "WorkflowObject.h"
#include "WorkflowObjectWithReusableDataModelLock.h"
#include "XDevmode.h"

namespace {

// The top bit is clear, so the hr < 0 test after the handler does not count this code as a
// failure. It is not S_OK either, which is why the success checks at the end of
// DeviceCapabilities_impl name it separately.
constexpr HRESULT khrDevcapOutputFullReplacement = 0x0004DC01;
constexpr WORD kwPrepareCaches = 61441;
constexpr WORD kwLowIntegrityFolder = 0xFFEB;
constexpr WORD kwPrivateLevel = 0xFFEC;
constexpr WORD kwBinsMappingStatus = 0xFFED;
constexpr WORD kwImageableArea = 0xFFEE;
constexpr DWORD kdwPrivateLevel = 2;
constexpr DWORD kdwImageableAreaBytes = 16;
constexpr DWORD kdwPapersBeforeInstall = 374;
constexpr DWORD kdwBinsOrMediaBeforeInstall = 64;
// Queries and the rebuild use different thresholds. A state of 16 already counts as installed for
// answering queries, while the restriction set during a cache rebuild needs a state of exactly 32.
constexpr unsigned short kusInstalledAbove = 15;
constexpr unsigned short kusInstallComplete = 32;
constexpr WORD kwDcFields = 1;
constexpr WORD kwDcCollate = 22;
constexpr DWORD kdwDiagnosticLimit = 1000;

// The indexes the caches answer (through setup and the handler).
bool IsCacheServedCapability(WORD wCapability) {
  // Indexes 1 and 22 are here and in IsAnsweredBeforeInstallation, so they go through setup and
  // the handler even while the queue is installing. An index added here without a matching branch
  // in the handler would pass setup and then depend on what the handler returns for it.
  switch (wCapability) {
    case 1: case 2: case 3: case 16: case 4: case 5: case 7: case 6: case 12: case 13: case 14: case 18:
    case 22: case 26: case 27: case 28: case 31: case 29: case 30: case 32: case 34: case 35:
    case kwBinsMappingStatus: case 0xFFF0: case 0xFFF1:
      return true;
    default:
      return wCapability >= 0xFFF5 && wCapability <= 0xFFFD;
  }
}

// These indexes pass the installation gate in DeviceCapabilities_impl. Three of them have their
// own branches there and need no capability cache; the other two, 1 and 22, still use the caches.
bool IsAnsweredBeforeInstallation(WORD wCapability) {
  return wCapability == kwDcFields || wCapability == kwDcCollate || wCapability == kwLowIntegrityFolder ||
         wCapability == kwPrivateLevel || wCapability == kwImageableArea;
}

// The fixed count a count query gets before installation; 0 when the index
// has none.
DWORD CountBeforeInstallation(WORD wCapability) {
  // Zero doubles as "no fixed count": the caller turns it into E_NOTIMPL, so an index whose true
  // answer is zero cannot be expressed here.
  switch (wCapability) {
    case 2: case 3: case 16: return kdwPapersBeforeInstall;
    case 6: case 12: case 29: case 34: case 35: return kdwBinsOrMediaBeforeInstall;
    default: return 0;
  }
}

// A device name and form name of a full public DEVMODE are terminated in
// their last character; a shorter DEVMODE is left alone.
void TerminateDevmodeNames(DEVMODEW* pPublicDM) {
  if (pPublicDM == nullptr || pPublicDM->dmSize < 220) return;
  // Text that fills the whole array loses its last character: of 32 characters in dmDeviceName, 31
  // remain. This is done in the caller's own DEVMODE, not in a copy.
  pPublicDM->dmDeviceName[CCHDEVICENAME - 1] = 0;
  pPublicDM->dmFormName[CCHFORMNAME - 1] = 0;
}

CXString DeviceNameText(LPCWSTR pszDeviceName) {
  return CXString(pszDeviceName != nullptr ? pszDeviceName : u"<NULL Device Name>");
}

}  // namespace

HRESULT OrdanUI::DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, LPWSTR pDeviceName, WORD wCapability,
                                    void* pOutput, DEVMODEW* pPublicDM, void* pOEMDM, DWORD dwOld,
                                    DWORD* pdwResult) {
  return DeviceCapabilities_impl(poemuiobj, hPrinter, pDeviceName, wCapability, pOutput, pPublicDM, pOEMDM, dwOld,
                                 pdwResult);
}

// Supplies the count from an earlier size query when the caller now passes a buffer but gives
// 0xFFFFFFFF as the old value. For example, a count query for index 2 before installation stores
// 374, and a later output query with 0xFFFFFFFF passes 374 on. Without a stored count, 0xFFFFFFFF
// goes through unchanged; any other dwOld is taken as given.
DWORD OrdanUI::GetOldValueForCapabilitiesHandler(WORD wCapability, bool fOutputGiven, DWORD dwOld) const {
  if (dwOld != 0xFFFFFFFF || !fOutputGiven) return dwOld;
  auto it = m_mapDeviceCapabilitiesCounts.find(wCapability);
  return it != m_mapDeviceCapabilitiesCounts.end() ? it->second : 0xFFFFFFFF;
}

// Works in stages: prepare the DEVMODE, decide whether the queue counts as installed, then answer
// from a fixed count, the caches or a local branch. The result starts as dwOld, so exits that
// write no answer leave that value with the caller. Size queries (null pOutput) that succeed are
// remembered in m_mapDeviceCapabilitiesCounts for the output query that may follow.
HRESULT OrdanUI::DeviceCapabilities_impl(POEMUIOBJ, HANDLE hPrinter, LPWSTR pDeviceName, WORD wCapability,
                                         void* pOutput, DEVMODEW* pPublicDM, void*, DWORD dwOld, DWORD* pdwResult) {
  DriverCallScope oDriverCall;  // the asks of this call read the driver name once
  HRESULT hr = E_NOTIMPL;
  try {
    gfUtilDllEntryPointCalled = true;
    const CXString kcsCapability(OrdanUtilities::DeviceCapabilitiesString(wCapability));
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_DEVICE_CAPABILITIES, CXString(__FILE__), CXString(u"OrdanUI::DeviceCapabilities_impl"),
        DWORD(__LINE__), false,
        OrdanUtilities::SafeFormatString(u"%s, %s", kcsCapability.GetLpcwstr(), DeviceNameText(pDeviceName).GetLpcwstr())));
    OrdanUtilities::IncrementDeviceCapabilitiesProcmonDiagnosticCounter(
        hPrinter, ProcmonDiagnosticCounter::PDC_DEVICECAPS, wCapability, kdwDiagnosticLimit);

    // Declared at the top of the try block, so it lives through both the setup and the handler
    // call and is released on every return and exception.
    WorkflowObjectWithReusableDataModelLock oLock(m_oWorkflowWrapper);
    TerminateDevmodeNames(pPublicDM);
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"%s (%u) called, Context=%s", kcsCapability.GetLpcwstr(),
                unsigned(wCapability), GetDriverLoadedContext().IsSpoolerContext() ? u"Spooler" : u"App");

    // A failed handle test below overrides this, whatever state was read. For index 1 or 22 the
    // override changes nothing, because those indexes pass the gate either way.
    bool fInstalled = PrintDriver().GetInstallationStateFromHandle(hPrinter) > kusInstalledAbove;
    CXString csDetails;
    if (!Printer::TestPrinterHandle(hPrinter, csDetails)) {
      X_ASSERT(0,
               u"DeviceCapabilities(): The printer handle failed a sanity-check spooler API test. Falling back and "
               u"handling this query as if the query were made before the driver installation had finished. "
               u"\n\nIf you just switched to a different driver in Properties, pressed Apply, and the old driver "
               u"was called again, the OS should not have called the previous driver anyway, and this will be "
               u"fine.\n\n%s\n\nNew assertion added 29-SEP-09.",
               csDetails.GetLpcwstr());
      fInstalled = false;
    }
    // The platform interface requires the result pointer; without it
    // nothing can be answered.
    if (pdwResult == nullptr) {
      X_ASSERT(pdwResult);
      return E_FAIL;
    }
    *pdwResult = dwOld;

    // With index 2 and no buffer this gives 374 and S_OK; with a buffer it gives E_NOTIMPL, since
    // there is no list to copy. Index 7 has no fixed count and gets E_NOTIMPL in both cases.
    if (!fInstalled && !IsAnsweredBeforeInstallation(wCapability)) {
      const DWORD kdwCount = CountBeforeInstallation(wCapability);
      if (pOutput != nullptr || kdwCount == 0) return E_NOTIMPL;
      *pdwResult = kdwCount;
      // This return skips the bookkeeping at the end of the method, so the count has to be stored
      // here as well.
      m_mapDeviceCapabilitiesCounts[wCapability] = kdwCount;
      return S_OK;
    }

    const DWORD kdwOldToPass = GetOldValueForCapabilitiesHandler(wCapability, pOutput != nullptr, dwOld);
    if (IsCacheServedCapability(wCapability) || wCapability == kwPrepareCaches) {
      X_DEBUG_MSG(DebugMessageCategories::devmode, u"Calling SetupForDeviceCapabilitiesCollection(0x%lx, %s).",
                  static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hPrinter)),
                  DeviceNameText(pDeviceName).GetLpcwstr());
      hr = SetupForDeviceCapabilitiesCollection(hPrinter, pDeviceName, pPublicDM, wCapability);
      // This index asks for the setup alone. It returns before the handler and before the count
      // map is updated, leaving the result at dwOld.
      if (wCapability == kwPrepareCaches) return hr;
      // Setup must report S_OK before the handler is asked. E_NOTIMPL from a queue still
      // installing is handed back to the caller unchanged.
      if (hr == S_OK) {
        X_DEBUG_MSG(DebugMessageCategories::devmode, u"Calling DeviceCapabilitiesHandler()");
        hr = m_oWorkflowWrapper.GetMSDeviceCapabilities()->DeviceCapabilitiesHandler(
            hPrinter, pDeviceName, wCapability, pOutput, pPublicDM, nullptr, kdwOldToPass, pdwResult);
        if (hr < 0) X_DEBUG_MSG(DebugMessageCategories::devmode, u"DeviceCapabilitiesHandler() failed!");
      } else {
        X_DEBUG_MSG(DebugMessageCategories::devmode, u"SetupForDeviceCapabilitiesCollection() failed!");
        return hr;
      }
    } else if (wCapability == kwLowIntegrityFolder) {
      const CXString kcsPath = User::GetBaseLowIntegrityFolderPathCreatedAtInstall(false);
      // Counted in characters with the terminator: a path of 10 characters gives 11. A caller that
      // passes a buffer must have room for that many WCHARs.
      const DWORD kdwChars = DWORD(kcsPath.GetLength()) + 1;
      *pdwResult = kdwChars;
      if (pOutput != nullptr) {
        auto* pszOut = static_cast<WCHAR*>(pOutput);
        // Copies the text without its terminator, which is written separately below. For an empty
        // path kdwChars is 1, the loop does not run and only the terminator is stored.
        for (DWORD i = 0; i + 1 < kdwChars; ++i) pszOut[i] = kcsPath.GetLpcwstr()[i];
        pszOut[kdwChars - 1] = 0;
      }
      hr = S_OK;
    } else if (wCapability == kwPrivateLevel) {
      *pdwResult = kdwPrivateLevel;
      hr = S_OK;
    } else if (wCapability == kwImageableArea) {
      *pdwResult = kdwImageableAreaBytes;
      if (pOutput != nullptr) {
        // The paper's unprintable margins (left, top, right, bottom, in
        // micrometres), as the print ticket provider takes them for the
        // imageable size: the XPS filters subtract them from the page.
        // Zero when the paper or the printer's product is not known.
        RECTL rcMargins{0, 0, 0, 0};
        // A local workflow object supplies the product, so this branch does not initialize
        // m_oWorkflowWrapper just to read margins.
        WorkflowObject oProductSource;
        if (pPublicDM != nullptr && oProductSource.InitializeWorkflowIfNotAlreadyInitialized(hPrinter)) {
          if (ProductData* poProduct = oProductSource.GetProductDataObj()) {
            // DEVMODE sizes are in tenths of a millimetre and the margins in micrometres, hence
            // the factor 100: A4 at 2100 by 2970 becomes 210000 by 297000.
            const RECTL krcPaper{0, 0, LONG(pPublicDM->dmPaperWidth) * 100, LONG(pPublicDM->dmPaperLength) * 100};
            LayoutFeatureManager::GetPostScriptMarginsForPaperSize(*poProduct, hPrinter, pPublicDM->dmPaperSize,
                                                                   krcPaper, rcMargins);
          }
        }
        // Spelling out the order fixes the output layout. Four 4-byte LONGs make the 16 bytes
        // reported as the result.
        const LONG kalMargins[4] = {rcMargins.left, rcMargins.top, rcMargins.right, rcMargins.bottom};
        std::memcpy(pOutput, kalMargins, sizeof(kalMargins));
      }
      hr = S_OK;
    } else {
      // An index that no branch handles succeeds with dwOld as its result and leaves pOutput
      // untouched.
      hr = S_OK;
    }

    // Only size queries are stored; an output query must not overwrite the count it was sized
    // with.
    if ((hr == S_OK || hr == khrDevcapOutputFullReplacement) && pOutput == nullptr)
      m_mapDeviceCapabilitiesCounts[wCapability] = *pdwResult;
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"This method is %sreturning S_OK || S_DEVCAP_OUTPUT_FULL_REPLACEMENT ",
                (hr == S_OK || hr == khrDevcapOutputFullReplacement) ? u"" : u"NOT ");
    return hr;
  } catch (const std::exception& kroException) {
    OrdanException::DisplayExceptionMessage(false, OperatingSystem::IsThreadWithLowPermissions(), &kroException,
                                            OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                            CXString(u"OrdanUI::DeviceCapabilities_impl"), nullptr, nullptr,
                                            CXString(), CXString());
  } catch (...) {
    OrdanException::DisplayExceptionMessage(false, OperatingSystem::IsThreadWithLowPermissions(), nullptr,
                                            OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
                                            CXString(u"OrdanUI::DeviceCapabilities_impl"), nullptr, nullptr,
                                            CXString(), CXString());
  }
  // Reached only after one of the catch blocks, because every path through the try block returns.
  // The result may already hold dwOld or a partial answer by then.
  return E_FAIL;
}

// Validates the capability caches and rebuilds them through the data model only when needed. S_OK,
// with or without a rebuild, tells DeviceCapabilities_impl that it may call the handler; any other
// value ends the query.
HRESULT OrdanUI::SetupForDeviceCapabilitiesCollection(HANDLE hPrinter, LPCWSTR pszDeviceName, DEVMODEW* pPublicDM,
                                                      WORD wCapability) {
  const CXString kcsCapability(OrdanUtilities::DeviceCapabilitiesString(wCapability));
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_SETUP_FOR_DEVICE_CAPABILITIES, CXString(__FILE__),
      CXString(u"OrdanUI::SetupForDeviceCapabilitiesCollection"), DWORD(__LINE__), false,
      OrdanUtilities::SafeFormatString(u"%s, %s", kcsCapability.GetLpcwstr(), DeviceNameText(pszDeviceName).GetLpcwstr())));
  MSDeviceCapabilities* poCaps = m_oWorkflowWrapper.GetMSDeviceCapabilities();
  // The workflow may not exist yet at this point, in which case 0 is passed as its type.
  poCaps->InitializeWithSeeding(hPrinter,
                                m_oWorkflowWrapper.IsWorkflowInitialized() ? m_oWorkflowWrapper.GetWorkFlowType() : 0);

  LONG lModelState = 1;
  // Indexes 1 and 22 skip the model check and the early workflow setup. Their state stays 1, so
  // the model state alone never makes them rebuild.
  if (wCapability != kwDcFields && wCapability != kwDcCollate) {
    lModelState = m_oWorkflowWrapper.IsValidDataModelInfoNuggetsCache(hPrinter);
    m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
  }

  const HRESULT khrValidation = poCaps->ValidateCache(wCapability, MSDeviceCapabilities::LoadAndVerify);
  if (khrValidation == E_FAIL) {
    OrdanUtilities::IncrementDeviceCapabilitiesProcmonDiagnosticCounter(
        hPrinter, ProcmonDiagnosticCounter::PDC_DEVCAPSVAL, wCapability, kdwDiagnosticLimit);
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"SetupForDeviceCapabilitiesCollection(%s (%u)): DevCaps caches invalid or missing (E_FAIL).",
                kcsCapability.GetLpcwstr(), unsigned(wCapability));
  } else if (khrValidation == E_NOTIMPL) {
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"SetupForDeviceCapabilitiesCollection(%s (%u)): DevCaps not available-Driver still installing "
                u"(E_NOTIMPL).",
                kcsCapability.GetLpcwstr(), unsigned(wCapability));
  }

  Printer oPrinter;
  CXString csPrinterName;
  oPrinter.GetPrinterName(hPrinter, csPrinterName);
  CommonConfigurationDataManager oConfiguration;
  const bool kfConfigurationChanged = oConfiguration.GetCommonConfigurationDataAvailableFlag(csPrinterName);
  const bool kfCustomMediaChanged = oConfiguration.GetCustomMediaTypeSourceAvailableFlag(csPrinterName);

  // E_NOTIMPL blocks the model and configuration triggers, but a changed custom media source
  // forces a rebuild even then. With S_OK, a model state of 1 and both flags clear, the caches are
  // used as they are.
  const bool kfRebuild = khrValidation == E_FAIL ||
                         (khrValidation != E_NOTIMPL && (lModelState != 1 || kfConfigurationChanged)) ||
                         kfCustomMediaChanged;
  if (!kfRebuild) return khrValidation;

  ExecutionContextLifetime oRebuildContext(std::make_unique<BasicExecutionContext>(
      ECIE_NO_DEVICE_CAPABILITIES_CACHE_SO_CREATE_DATAMODEL, CXString(__FILE__),
      CXString(u"OrdanUI::SetupForDeviceCapabilitiesCollection"), DWORD(__LINE__), false, CXString()));
  unsigned short usState = PrintDriver().GetInstallationStateFromHandle(hPrinter);
  // The state is replaced by the one returned after the wait, so the restriction below is decided
  // on the later value.
  if (usState == INSTALLSTATE_PHASE1_STARTED)
    usState = WaitWhileInstallationRunsElsewhere(hPrinter, u"OrdanUI::SetupForDeviceCapabilitiesCollection");
  // The restriction holds for the rebuild only, however it ends.
  struct RestrictionScope {
    explicit RestrictionScope(bool fRestrict) { Printer::SetflagToRestrictPrinterDriverDatFromDeviceCapabilities(fRestrict); }
    // Clears the flag on the E_FAIL return and on exceptions too. It sets false instead of
    // restoring an earlier value, so an inner scope would end the restriction of an outer one.
    ~RestrictionScope() { Printer::SetflagToRestrictPrinterDriverDatFromDeviceCapabilities(false); }
  } oRestriction(usState == kusInstallComplete);

  // For indexes 1 and 22 this is the first workflow initialization in this method. The null check
  // here is what lets poWorkflow be used below without another.
  if (!m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(hPrinter) ||
      m_oWorkflowWrapper.GetWorkflowPtr() == nullptr)
    return E_FAIL;
  if (pPublicDM != nullptr) {
    TerminateDevmodeNames(pPublicDM);
    // The working XDevmode has to be bound to the caller's DEVMODE before the feature manager is
    // created from it further down.
    static_cast<XDevmode*>(m_oWorkflowWrapper.GetXDevmode())->Initialize(pPublicDM);
  } else {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
  }
  if (ProductData* poProduct = m_oWorkflowWrapper.GetProductDataObj()) poCaps->SetProductData(*poProduct);
  // Applies when the caches validated but the model state is -1; after E_FAIL this extra
  // initialization is skipped.
  if (khrValidation == S_OK && lModelState == -1)
    poCaps->Initialize(hPrinter, m_oWorkflowWrapper.GetWorkFlowType(), false);

  ApplicationFeatureServices* poServices =
      m_oWorkflowWrapper.GetApplicationFeatureServices(hPrinter, pPublicDM, poCaps);
  m_oWorkflowWrapper.CreateMsFeatureManagerFromDevmode(hPrinter, pPublicDM, 5, m_pCoreHelper, poServices, false, true);
  MsFeatureManager* poManager = m_oWorkflowWrapper.PeekMsFeatureManager();
  // Without a feature manager the data sources are set up as if the feature were unavailable.
  const bool kfBooklet =
      poManager != nullptr && poManager->IsMsFeatureAvailable(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES);
  m_oWorkflowWrapper.InitializeGenericDataSources(hPrinter, poServices, kfBooklet, false);

  WorkflowBase* poWorkflow = m_oWorkflowWrapper.GetWorkflowPtr();
  if (kfConfigurationChanged) {
    poWorkflow->InstantiateDatamodel(DataModelIds::DM_MODE_DEVICE, WF_DM_DEVICECAPABILITIESONLY);
    // Cleared only after the data model was instantiated. If that throws, the flag stays raised
    // and a later query tries the rebuild again.
    oConfiguration.SetCommonConfigurationDataAvailableFlag(csPrinterName, false);
  } else {
    DataModelIds::DataModelModeEnum eMode = DataModelIds::DM_MODE_DOCUMENT;
    // Device mode is chosen only in the spooler, and the cached device settings are cleared first
    // so the data model is not built on them. An application with the same model state stays in
    // document mode.
    if (lModelState != 1 && GetDriverLoadedContext().IsSpoolerContext()) {
      Printer oBound;
      oBound.SetPrinterHandle(hPrinter, false);
      oBound.ClearDeviceSettingsCacheIfExists(true);
      eMode = DataModelIds::DM_MODE_DEVICE;
    }
    poWorkflow->InstantiateDatamodel(eMode, WF_DM_DEVICECAPABILITIESONLY);
  }
  // The refreshed mark is set even when there is no model to update from, so the attempt is not
  // repeated while the mark stands.
  if (!poCaps->IsMediaReadyRefreshed()) {
    if (poCaps->HasModel()) poCaps->UpdateMediasReady();
    poCaps->SetMediaReadyRefreshed(true);
  }
  // Saving comes after the media update so that its changes are written in the same pass.
  poCaps->SaveChangedCaches();

  // Left to the end, so a rebuild that fails or throws earlier keeps the request pending for the
  // next query.
  if (kfCustomMediaChanged) oConfiguration.ResetCustomMediaTypeSourceAvailableFlag(csPrinterName);
  OrdanUtilities::IncrementDeviceCapabilitiesDatamodelProcmonDiagnosticCounter(hPrinter, wCapability,
                                                                                kdwDiagnosticLimit);
  // The validation result that led here, such as E_FAIL, is dropped: the caches have just been
  // rebuilt, and the caller continues only on S_OK.
  return S_OK;
}
