// Printer initialisation: phase 1 copies the driver's INI data, the model
// identity and the fixed spooler settings into the queue and unpacks its
// product data; phase 2 stores the administrator defaults.
#include <exception>
#include <initializer_list>
#include <memory>

#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesRawList.h"
#include "BasicExecutionContext.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DefaultsConfigurationManager.h"
#include "DriverLoadedContext.h"
#include "ExecutionContextLifetime.h"
#include "LastError.h"
#include "LowRightsStorage.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanPortMonitor.h"
#include "OrdanThrowSite.h"
#include "OrdanUI.h"
#include "OrdanUIPrinterInitIniDefs.h"
#include "OrdanUtilities.h"
#include "PersistentAttributes.h"
#include "PlatformProcess.h"
#include "PlatformTime.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "PrinterEventCleanUp.h"
#include "ProcmonDiagnosticCounter.h"
#include "ProductData.h"
#include "Registry.h"
#include "SimpleFile.h"
#include "User.h"
#include "WorkflowDll.h"

namespace {

constexpr DWORD kcbAdministratorDefaultsAtMost = 100;
constexpr DWORD kdwInstallDiagnosticLimit = 1000;

bool IsOneOf(INT iEvent, std::initializer_list<INT> events) {
  for (const INT k : events)
    if (k == iEvent) return true;
  return false;
}

bool SetDword(Printer& roPrinter, LPCWSTR pszName, DWORD dwValue) {
  return roPrinter.SetPrinterData(pszName, REG_DWORD, &dwValue, sizeof(dwValue));
}

// The fixed spooler settings and install facts of a new or upgraded queue.
void WriteInstallValues(HANDLE hPrinter) {
  Printer oPrinter(hPrinter);
  FILETIME ftNow{};
  GetSystemTimeAsFileTime(&ftNow);
  SetDword(oPrinter, u"txInstallTimeHi", ftNow.dwHighDateTime);
  SetDword(oPrinter, u"txInstallTimeLo", ftNow.dwLowDateTime);
  PrintDriver oDriver;
  const ULONGLONG kullBaseCaps = oDriver.GetBaseDriverTypeFromDriverInfo2(hPrinter);
  BYTE abBaseCaps[8];
  for (int i = 0; i < 8; ++i) abBaseCaps[i] = BYTE(kullBaseCaps >> (8 * i));
  oPrinter.SetPrinterData(u"xBaseDriverCaps", REG_BINARY, abBaseCaps, sizeof(abBaseCaps));
  SetDword(oPrinter, u"SinglePageKeepCollate", 1);
  OSVERSIONINFOW oVersion{};
  oVersion.dwOSVersionInfoSize = sizeof(oVersion);
  GetVersionExW(&oVersion);
  SetDword(oPrinter, u"xServerOsVersion",
           (oVersion.dwMajorVersion << 16) | (oVersion.dwMinorVersion & 0xFFFF));
  SetDword(oPrinter, u"ForceClientSideRendering", 1);
  if (!SetDword(oPrinter, u"EmfDespoolingSetting", 0)) {
    const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
    X_ASSERT(0, u"Failed trying to set 'EmfDespoolingSetting' to 0 in PrinterDriverData: %s",
             csError.GetLpcwstr());
  }
}

}  // namespace

void OrdanUI::PrinterEvent_Phase1Initialization(LPCWSTR pszPrinterName, Printer& roPrinter, INT iEvent) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_FIRST_PHASE_INITIALIZATIONS, CXString(__FILE__),
      CXString(u"OrdanUI::PrinterEvent_Phase1Initialization"), DWORD(__LINE__), false,
      CXString(pszPrinterName != nullptr ? pszPrinterName : u"")));
  const HANDLE hPrinter = roPrinter.GetPrinterHandle(false);
  const bool kfConnectionOrRefresh = IsOneOf(iEvent, {1, 5, 9});
  if (!kfConnectionOrRefresh) {
    if (iEvent != 10504) PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_PHASE1_STARTED);
    if (IsOneOf(iEvent, {3, 10500, 10504})) {
      X_DEBUG_MSG(DebugMessageCategories::guidll,
                  u"Deal with INI files, model entries, and get the Workflow name.");
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Populating registry from .INI file...");
      PrintDriver oDriver;
      const CXString csIniFile = oDriver.GetDriverFiles(hPrinter, PrintDriver::FT_INI_FILE, CXString());
      xffProcessINISectionFilenames(hPrinter, nullptr, csIniFile.GetLpcwstr());
      Generate_xModelIdRegEntry(hPrinter);
      CacheWorkflowDllName(hPrinter);
      WriteInstallValues(hPrinter);
      OrdanUtilities::IncrementProcmonDiagnosticCounter(hPrinter, ProcmonDiagnosticCounterIds::PDC_FrcCSR,
                                                        kdwInstallDiagnosticLimit);
    }
  }
  if (GetDriverLoadedContext().IsSpoolerContext() || User::IsThreadRunningAsAdmin())
    UnpackProductCabAndWriteProductMappings(hPrinter, iEvent);
  if (iEvent != 5) {
    if (IsOneOf(iEvent, {3, 10500})) {
      if (m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(hPrinter)) {
        ProductData* poProduct = m_oWorkflowWrapper.GetProductDataObj();
        if (poProduct != nullptr) poProduct->UpdateRegistryWithProductDataValues();
      }
      LowRightsStorage::SetLowRightsDriverFlag(hPrinter);
    }
    if (!kfConnectionOrRefresh) {
      PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_PHASE1_DONE);
      if (!IsOneOf(iEvent, {3, 10500, 10504})) return;
    }
  }
  OrdanPortMonitor oMonitor(GetDriverLoadedContext().IsSpoolerContext());
  oMonitor.InstallAndUpgrade(true);
  if (iEvent == 10500) {
    DriverLoadedContext oFreshContext;
    OrdanPortMonitor oFreshMonitor(oFreshContext.IsSpoolerContext());
    if (!OrdanPortMonitor::IsPortMonitorDisabled() && oFreshMonitor.IsOrdanPortMonitorInstalled(false)) {
      const CXString csName(pszPrinterName != nullptr ? pszPrinterName : u"");
      ProductData::CleanUPLowRightsData(csName,
                                        OrdanUtilities::ConvertPrinterNameToRegistryKey(
                                            PrinterEventCleanUp::GetLocalPrinterName(csName), hPrinter));
    }
  }
}

bool OrdanUI::StoreAdministratorDefaults(Printer& roPrinter, const ByteBuffer& krbufDefaults) {
  if (krbufDefaults.size() <= kcbAdministratorDefaultsAtMost) return false;
  const PersistentAttributes oDefaults(krbufDefaults, true, nullptr);
  const AttributeBytesNameSpaces oNameSpaces = oDefaults.GetAttributeBytesNameSpaces();
  bool fWritten = false;
  struct Target {
    const AttributeBytesNameSpacesId& kroId;
    LPCWSTR pszValue;
  } const kTargets[] = {{PersistentAttributes::GetDataModelDocPropNameSpaceId(), u"AdminDocDefaults"},
                        {PersistentAttributes::GetDataModelDevicePropNameSpaceId(), u"AdminDevDefaults"}};
  for (const Target& krTarget : kTargets) {
    AttributeBytesRawList oList;
    oDefaults.GetAttributeBytesListForNameSpace(krTarget.kroId, oList);
    if (oList.IsEmpty()) continue;
    AttributeBytesNameSpaces oAlone;
    oAlone.SetNameSpaceAttributes(krTarget.kroId, oList);
    ByteBuffer bufState = PersistentAttributes(oAlone).GetPersistentAttributesState();
    fWritten =
        roPrinter.SetPrinterData(krTarget.pszValue, REG_BINARY, bufState.data(), DWORD(bufState.size())) ||
        fWritten;
  }
  return fWritten;
}

void OrdanUI::PrinterEvent_Phase2Initialization(const CXString& krcsPrinterName, Printer& roPrinter,
                                                INT iEvent) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_SECOND_PHASE_INITIALIZATIONS, CXString(__FILE__),
      CXString(u"OrdanUI::PrinterEvent_Phase2Initialization"), DWORD(__LINE__), false, krcsPrinterName));
  try {
    const HANDLE hPrinter = roPrinter.GetPrinterHandle(false);
    const bool kfBound = m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
    if (!IsOneOf(iEvent, {3, 10500}) || !kfBound || m_oWorkflowWrapper.GetWorkFlowType() == 2) return;
    ExecutionContextLifetime oDefaultsContext(std::make_unique<BasicExecutionContext>(
        ECIE_PROCESS_ADMIN_DEFAULTS_CFG_FILE, CXString(__FILE__),
        CXString(u"OrdanUI::PrinterEvent_Phase2Initialization"), DWORD(__LINE__), false, krcsPrinterName));
    CXString csProduct, csModel;
    if (m_oWorkflowWrapper.GetWorkFlowType() == 1) {
      const CXString csModelId = roPrinter.GetPrinterModelIdFromIniFile();
      ProductData oProduct;
      oProduct.Initialize(hPrinter, csModelId, ProductData::MT_MODEL_NAME, CXString());
      const CXString csSuffix = GetPdlSuffix(hPrinter);
      oProduct.GetInfo(ProductData::PD_PRODUCT_UNIQUE_ID, csProduct);
      csProduct += csSuffix;
      csModel = csModelId + csSuffix;
    }
    csModel.Replace(u"/", u"_");
    ByteBuffer bufDefaults;
    DefaultsConfigurationManager oDefaults;
    if (!oDefaults.GetFullFeatureSetDefaults(csProduct, csModel, krcsPrinterName, bufDefaults)) {
      PrintDriver oDriver;
      const CXString csCfgFile = oDriver.GetDriverFiles(hPrinter, PrintDriver::FT_CFG_FILE, CXString());
      if (!csCfgFile.IsEmpty() && SimpleFile::DoesFileExist(csCfgFile)) {
        SimpleFile oFile(csCfgFile, SimpleFile::CEM_AS_STORED);
        oFile.ReadTheFile(bufDefaults, 0);
      }
    }
    StoreAdministratorDefaults(roPrinter, bufDefaults);
  } catch (const std::exception& e) {
    X_DEBUG_MSG(DebugMessageCategories::errors,
                u"OrdanException caught in PrinterEvent_Phase2Initialization(): %s",
                OrdanException::GetExceptionDescription(e).GetLpcwstr());
    OrdanException::DisplayExceptionMessage(
        false, false, &e, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
        CXString(u"OrdanUI::PrinterEvent_Phase2Initialization"), nullptr, nullptr, CXString(),
        CXString(u"Exception thrown while instantiating a DataModel and updating devmode."));
  }
}

CXString OrdanUI::GetPdlSuffix(HANDLE hPrinter) {
  PrintDriver oDriver;
  const ULONGLONG kullPdl = oDriver.GetDriverCapability(hPrinter, DRVCAP_PDL_MASK);
  struct Suffix {
    ULONGLONG ullBit;
    LPCWSTR pszText;
  } const kSuffixes[] = {{0x200, u" PS"}, {0x40, u" PCL6"}, {0x400, u" XPS"}, {0x80000, u" PDF"}};
  for (const Suffix& krSuffix : kSuffixes)
    if ((kullPdl & krSuffix.ullBit) != 0) return CXString(krSuffix.pszText);
  return CXString();
}
