// Printer initialisation: phase 1 copies the driver's INI data, the model
// identity and the fixed spooler settings into the queue and unpacks its
// product data; phase 2 stores the administrator defaults and builds the
// queue's default DEVMODE through the model, which PublishDevmode stores.
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <memory>

#include "AttributeBytesNameSpaces.h"
#include "OptionFeatureRef.h"
#include "FeatureId.h"
#include "ValueId.h"
#include "SettingIdentifier.h"
#include "RegistryKey.h"
#include "DataModelManager.h"
#include "DataModelFeatureServices.h"
#include "AttributeBytesListTranslator.h"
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
#include "MsDevmodeUsingIPrintCoreHelper.h"
#include "OrdanUIPrinterInitIniDefs.h"
#include "OrdanUtilities.h"
#include "PersistentAttributes.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformSystemInfo.h"
#include "PlatformTime.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "PrinterEventCleanUp.h"
#include "ProcmonDiagnosticCounter.h"
#include "ProductData.h"
#include "Registry.h"
#include "SimpleFile.h"
#include "User.h"
#include "WatermarkVerticalFeature.h"
#include "WorkflowDll.h"
#include "ZevOzeVerticalFeature.h"
#include "ApplicationFeatureServices.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Spooler.h"
#include "WorkflowBase.h"
#include "XDevmode.h"

namespace {

// The limit is inclusive on the refusing side: a buffer of 100 bytes is turned away and one of 101
// is parsed. An empty buffer, which is what remains when no defaults were found, is refused by the
// same test.
constexpr DWORD kcbAdministratorDefaultsAtMost = 100;
constexpr DWORD kdwInstallDiagnosticLimit = 1000;

// A linear search; phase 1 and phase 2 use it to sort events into overlapping groups, so one event
// may match several tests in the same method.
bool IsOneOf(INT iEvent, std::initializer_list<INT> events) {
  for (const INT k : events)
    if (k == iEvent) return true;
  return false;
}

// Stores the four bytes of the by-value parameter, so the caller may pass a literal. The result is
// the one of SetPrinterData, and of the callers only the EmfDespoolingSetting write looks at it.
bool SetDword(Printer& roPrinter, LPCWSTR pszName, DWORD dwValue) {
  return roPrinter.SetPrinterData(pszName, REG_DWORD, &dwValue, sizeof(dwValue));
}

// The fixed spooler settings and install facts of a new or upgraded queue.
void WriteInstallValues(HANDLE hPrinter) {
  Printer oPrinter(hPrinter);
  FILETIME ftNow{};
  GetSystemTimeAsFileTime(&ftNow);
  // A FILETIME has 64 bits and a REG_DWORD holds 32, so the time is split over two values. A
  // reader has to join both as (Hi << 32) | Lo.
  SetDword(oPrinter, u"txInstallTimeHi", ftNow.dwHighDateTime);
  SetDword(oPrinter, u"txInstallTimeLo", ftNow.dwLowDateTime);
  PrintDriver oDriver;
  const ULONGLONG kullBaseCaps = oDriver.GetBaseDriverTypeFromDriverInfo2(hPrinter);
  BYTE abBaseCaps[8];
  // Writes the lowest byte first whatever the byte order of the machine: 0x0102 is stored as 02 01
  // 00 00 00 00 00 00. Readers of the binary value depend on this order.
  for (int i = 0; i < 8; ++i) abBaseCaps[i] = BYTE(kullBaseCaps >> (8 * i));
  oPrinter.SetPrinterData(u"xBaseDriverCaps", REG_BINARY, abBaseCaps, sizeof(abBaseCaps));
  SetDword(oPrinter, u"SinglePageKeepCollate", 1);
  OSVERSIONINFOW oVersion{};
  // GetVersionExW demands that the structure's size is filled in before the call and fails without
  // it.
  oVersion.dwOSVersionInfoSize = sizeof(oVersion);
  GetVersionExW(&oVersion);
  // The major version goes into the high word and the minor version into the low word, so 6.3
  // becomes 0x00060003 and 10.0 becomes 0x000A0000.
  SetDword(oPrinter, u"xServerOsVersion",
           (oVersion.dwMajorVersion << 16) | (oVersion.dwMinorVersion & 0xFFFF));
  SetDword(oPrinter, u"ForceClientSideRendering", 1);
  // GetLastError is read straight after the failed write, before another call can overwrite the
  // code. The failure is reported but does not stop the installation.
  if (!SetDword(oPrinter, u"EmfDespoolingSetting", 0)) {
    const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
    X_ASSERT(0, u"Failed trying to set 'EmfDespoolingSetting' to 0 in PrinterDriverData: %s",
             csError.GetLpcwstr());
  }
}

}  // namespace

// Events take different routes. 3, 10500 and 10504 write the INI data and go on to the port
// monitor. 1, 5 and 9 skip the INI work and the installation states but also reach the port
// monitor. Any other event records the started and done states, unpacks if allowed, and returns
// early.
void OrdanUI::PrinterEvent_Phase1Initialization(LPCWSTR pszPrinterName, Printer& roPrinter, INT iEvent) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_FIRST_PHASE_INITIALIZATIONS, CXString(__FILE__),
      CXString(u"OrdanUI::PrinterEvent_Phase1Initialization"), DWORD(__LINE__), false,
      CXString(pszPrinterName != nullptr ? pszPrinterName : u"")));
  const HANDLE hPrinter = roPrinter.GetPrinterHandle(false);
  const bool kfConnectionOrRefresh = IsOneOf(iEvent, {1, 5, 9});
  if (!kfConnectionOrRefresh) {
    // Event 10504 does not record the started state, yet it does record the done state further
    // down, so code reading the state must not expect the pair.
    if (iEvent != 10504) PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_PHASE1_STARTED);
    if (IsOneOf(iEvent, {3, 10500, 10504})) {
      X_DEBUG_MSG(DebugMessageCategories::guidll,
                  u"Deal with INI files, model entries, and get the Workflow name.");
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Populating registry from .INI file...");
      PrintDriver oDriver;
      // The INI file is processed before the model identity and workflow name are produced, and
      // before the fixed settings are written. Keep the fixed settings after it, so that they are
      // what remains should the INI data name the same values.
      const CXString csIniFile = oDriver.GetDriverFiles(hPrinter, PrintDriver::FT_INI_FILE, CXString());
      xffProcessINISectionFilenames(hPrinter, nullptr, csIniFile.GetLpcwstr());
      Generate_xModelIdRegEntry(hPrinter);
      CacheWorkflowDllName(hPrinter);
      WriteInstallValues(hPrinter);
      OrdanUtilities::IncrementProcmonDiagnosticCounter(hPrinter, ProcmonDiagnosticCounterIds::PDC_FrcCSR,
                                                        kdwInstallDiagnosticLimit);
    }
  }
  // Unpacking happens for every event that gets here, but only inside the spooler or on a thread
  // with administrator rights. For event 5 the same condition also decides whether the two
  // features are called.
  const bool kfUnpacks = GetDriverLoadedContext().IsSpoolerContext() || User::IsThreadRunningAsAdmin();
  if (kfUnpacks) UnpackProductCabAndWriteProductMappings(hPrinter, iEvent);
  if (kfUnpacks && iEvent == 5) {
    // A cache refresh gives the features their per-printer work at once.
    if (m_oWorkflowWrapper.GetWatermarkVerticalFeature() != nullptr) WatermarkVerticalFeature::HandlePrinterEvent(iEvent);
    if (ZevOzeVerticalFeature* poLanFax = m_oWorkflowWrapper.GetZevOzeVerticalFeature())
      poLanFax->HandlePrinterEvent(5);
  }
  if (iEvent != 5) {
    // Product data reaches the registry only when the workflow could be initialised and has a
    // product object. The low-rights flag is set in either case.
    if (IsOneOf(iEvent, {3, 10500})) {
      if (m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(hPrinter)) {
        ProductData* poProduct = m_oWorkflowWrapper.GetProductDataObj();
        if (poProduct != nullptr) poProduct->UpdateRegistryWithProductDataValues();
      }
      LowRightsStorage::SetLowRightsDriverFlag(hPrinter);
    }
    if (!kfConnectionOrRefresh) {
      // The done state is recorded before the early return, so events with no further work still
      // finish the phase; they leave here and never touch the port monitor.
      PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_PHASE1_DONE);
      if (!IsOneOf(iEvent, {3, 10500, 10504})) return;
    }
  }
  OrdanPortMonitor oMonitor(GetDriverLoadedContext().IsSpoolerContext());
  oMonitor.InstallAndUpgrade(true);
  if (iEvent == 10500) {
    // The spooler question is asked again of a newly built context instead of the one
    // GetDriverLoadedContext returns. The low-rights data is cleaned up only on event 10500, and
    // only when the port monitor is both enabled and found installed.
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

// Splits one buffer of defaults into its document and device parts and stores each under its own
// registry value. Returns true when at least one part was written, and false when the buffer is
// too small, both parts are empty or both writes fail.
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
    // An empty part is skipped, not written as an empty value, so whatever the queue already holds
    // under that name stays.
    if (oList.IsEmpty()) continue;
    // Each part is wrapped in a container of its own before it is serialised, so AdminDocDefaults
    // carries no device attributes and AdminDevDefaults no document ones.
    AttributeBytesNameSpaces oAlone;
    oAlone.SetNameSpaceAttributes(krTarget.kroId, oList);
    ByteBuffer bufState = PersistentAttributes(oAlone).GetPersistentAttributesState();
    // The write stands to the left of ||, so it runs even when the first part has already
    // succeeded. With the operands swapped, a stored document part would short-circuit the device
    // part away.
    fWritten =
        roPrinter.SetPrinterData(krTarget.pszValue, REG_BINARY, bufState.data(), DWORD(bufState.size())) ||
        fWritten;
  }
  return fWritten;
}

// Events 3 and 10500 store the administrator defaults and then build the default DEVMODE; 1, 9 and
// 10504 prepare a connection; others only get the workflow initialised. An std::exception ends
// here and the caller sees a normal return, but the steps after the throw are skipped and
// installation states already recorded stay as they are.
void OrdanUI::PrinterEvent_Phase2Initialization(const CXString& krcsPrinterName, Printer& roPrinter,
                                                INT iEvent) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_SECOND_PHASE_INITIALIZATIONS, CXString(__FILE__),
      CXString(u"OrdanUI::PrinterEvent_Phase2Initialization"), DWORD(__LINE__), false, krcsPrinterName));
  try {
    const HANDLE hPrinter = roPrinter.GetPrinterHandle(false);
    const bool kfBound = m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
    const bool kfInitializeOrUpgrade = IsOneOf(iEvent, {3, 10500});
    // The administrator defaults go into the queue before InitializeDefaultDevmode builds the
    // model. Workflow type 2 has none to store, and without a bound workflow both steps are left
    // out.
    if (kfInitializeOrUpgrade && kfBound && m_oWorkflowWrapper.GetWorkFlowType() != 2)
      StoreAdministratorDefaultsOfModel(krcsPrinterName, roPrinter);
    // The binding result is not tested for these events; PrepareConnectionDefaultDevmode asks the
    // wrapper itself once it has a usable DEVMODE.
    if (IsOneOf(iEvent, {1, 9, 10504})) PrepareConnectionDefaultDevmode(krcsPrinterName, roPrinter, iEvent);
    if (kfInitializeOrUpgrade && kfBound) InitializeDefaultDevmode(krcsPrinterName, roPrinter, iEvent);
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

// Looks the defaults up by product, model and printer name, and falls back to the driver's
// configuration file. Only workflow type 1 fills in product and model; for other types both stay
// empty and the printer name alone identifies the queue.
void OrdanUI::StoreAdministratorDefaultsOfModel(const CXString& krcsPrinterName, Printer& roPrinter) {
  const HANDLE hPrinter = roPrinter.GetPrinterHandle(false);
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
  // Only the model name is changed, not the product. With a PCL6 driver, a model id of "A/B"
  // becomes "A/B PCL6" and then "A_B PCL6".
  csModel.Replace(u"/", u"_");
  ByteBuffer bufDefaults;
  DefaultsConfigurationManager oDefaults;
  // The file is read only when the manager reports no defaults; a positive answer with an empty
  // buffer does not lead to it. If neither source gives bytes, the buffer stays empty and
  // StoreAdministratorDefaults rejects it by its size.
  if (!oDefaults.GetFullFeatureSetDefaults(csProduct, csModel, krcsPrinterName, bufDefaults)) {
    PrintDriver oDriver;
    const CXString csCfgFile = oDriver.GetDriverFiles(hPrinter, PrintDriver::FT_CFG_FILE, CXString());
    if (!csCfgFile.IsEmpty() && SimpleFile::DoesFileExist(csCfgFile)) {
      SimpleFile oFile(csCfgFile, SimpleFile::CEM_AS_STORED);
      oFile.ReadTheFile(bufDefaults, 0);
    }
  }
  StoreAdministratorDefaults(roPrinter, bufDefaults);
}

namespace {

// The least public size at which a stored default is kept and the fixed-length name fields are
// touched. dmFormName ends at byte 166 of a DEVMODEW, well within it.
constexpr WORD kwInitFullPublicSize = 220;
constexpr DWORD kdwUserDefaultsKeyAccess = 0x2001F;  // KEY_READ with the writing rights
// Item numbers for XDevmode::StoreItem. PublishDevmode writes 19 with the ICM method on event 3,
// and InitializeDefaultDevmode writes 25 with the value 1. They must stay distinct, also from item
// 1, which holds the stored settings.
constexpr WORD kwItemSavedIcmMethod = 19;
constexpr WORD kwItemBuiltByInstall = 25;

// The printer's global default DEVMODE (public and private bytes); empty
// when it has none.
ByteBuffer GlobalDefaultDevmode(HANDLE hPrinter) {
  // A failure is turned into an empty buffer, so callers need only test the size. A connection
  // gives up on it, while an installation asks the driver for a new DEVMODE.
  try {
    return Printer::GetRawSystemDefaultDevmode(hPrinter);
  } catch (const std::exception&) {
    return ByteBuffer();
  }
}

// The driver's own default DEVMODE, as an application would get it; empty
// after a reported failure.
ByteBuffer RegeneratedDevmode(HANDLE hPrinter, const CXString& krcsPrinterName) {
  // DocumentPropertiesW takes a writable name pointer, hence the copy.
  std::u16string strName(krcsPrinterName.GetLpcwstr());
  // With no output buffer and a mode of 0 the call returns the bytes needed for the public and
  // private parts together; the second call fills a buffer of that size. A result of zero or less
  // is treated as a failure, as is a negative result of the second call.
  const LONG klSize = DocumentPropertiesW(nullptr, hPrinter, strName.data(), nullptr, nullptr, 0);
  ByteBuffer buf;
  if (klSize > 0) {
    buf = ByteBuffer(DWORD(klSize), BYTE(0));
    if (DocumentPropertiesW(nullptr, hPrinter, strName.data(), reinterpret_cast<DEVMODEW*>(buf.data()), nullptr,
                            DM_OUT_BUFFER) >= 0)
      return buf;
  }
  const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
  X_ASSERT(0, u"DocumentProperties() call from PRINTER_EVENT_INITIALIZE or UpgradePrinter() failed: %s",
           csError.GetLpcwstr());
  return ByteBuffer();
}

// The keep-loader library belongs in the printer driver folder; a copy
// from the system folder is made when it is missing there.
void CopyKeepLoaderToDriverFolder() {
  WCHAR szDriverFolder[MAX_PATH] = {};
  DWORD cbNeeded = 0;
  // This call wants the buffer size in bytes, sizeof giving 520 for 260 characters, while
  // GetSystemDirectoryW below wants it in characters. Mixing the two up would overstate or halve
  // the room.
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(szDriverFolder),
                                  sizeof(szDriverFolder), &cbNeeded))
    return;
  WCHAR szSystemFolder[MAX_PATH] = {};
  if (GetSystemDirectoryW(szSystemFolder, MAX_PATH) == 0) return;
  const CXString csTarget = CXString(szDriverFolder) + u"\\keeploader.dll";
  const CXString csSource = CXString(szSystemFolder) + u"\\keeploader.dll";
  // Nothing is done when the target already exists, whatever its version, or when there is no
  // source. Impersonation is dropped only after these checks, when a copy is really to be made.
  if (SimpleFile::DoesFileExist(csTarget) || !SimpleFile::DoesFileExist(csSource)) return;
  RevertToPrinterSelfWrapper oSelf;
  oSelf.RemoveImpersonationToken();
  // TRUE makes the copy fail rather than overwrite, so a file that appears after the check above
  // is left alone. A failed copy is not reported, and the installation goes on.
  if (CopyFileW(csSource.GetLpcwstr(), csTarget.GetLpcwstr(), TRUE))
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Copied %s to %s.", csSource.GetLpcwstr(), csTarget.GetLpcwstr());
}

// Gives the four bytes lowest first, so 1 becomes 01 00 00 00, the form in which the DWORD items
// are stored.
ByteBuffer DwordItem(DWORD dwValue) {
  BYTE ab[4];
  for (int i = 0; i < 4; ++i) ab[i] = BYTE(dwValue >> (8 * i));
  return ByteBuffer(ab, 4);
}

}  // namespace

// Starts from the queue's existing default and never regenerates one. It builds the connection's
// model on a copy, applies administrator or XML defaults, writes the model back into the DEVMODE,
// and then publishes it and saves the user's defaults. Each missing prerequisite ends the method
// without publishing.
void OrdanUI::PrepareConnectionDefaultDevmode(const CXString& krcsPrinterName, Printer& roPrinter, INT iEvent) {
  ExecutionContextLifetime oBranchContext(std::make_unique<BasicExecutionContext>(
      ECIE_INSTANTIATE_DM_TO_SPEED_FIRST_ACCESS_AFTER_INSTALL, CXString(__FILE__),
      CXString(u"OrdanUI::PrinterEvent_Phase2Initialization"), DWORD(__LINE__), false, krcsPrinterName));
  const HANDLE hPrinter = roPrinter.GetPrinterHandle(false);
  const ByteBuffer kbufDefault = GlobalDefaultDevmode(hPrinter);
  // The offset of dmFields is 72 bytes, and dmSize and dmDriverExtra lie just before it. A buffer
  // that long therefore contains the dmDriverExtra read below; an empty one, from a failed query,
  // stops here.
  if (kbufDefault.size() < offsetof(DEVMODEW, dmFields)) {
    X_ASSERT(0, u"PRINTER_EVENT_ADD_CONNECTION: Failed to get system default devmode...cannot create a DataModel. "
                u"Failed!");
    return;
  }
  const auto* kpDefault = reinterpret_cast<const DEVMODEW*>(kbufDefault.data());
  if (kpDefault->dmDriverExtra == 0) {
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"PRINTER_EVENT_ADD_CONNECTION: System default devmode's dmDriverExtra==0...cannot create a "
                u"DataModel. This is occurs randomly (based on order fo callbacks) when installing a Novell iPrint "
                u"connection without admin rights and is outside our control. But investigate any other "
                u"occurrence!");
    return;
  }
  if (!m_oWorkflowWrapper.IsWorkflowInitialized()) return;
  // The wrapper's XDevmode and feature manager are given this pointer, and both are reached
  // through the wrapper after this method ends. The local buffer would be gone by then, so they
  // must not point into it.
  DEVMODEW* pCopy = m_oWorkflowWrapper.CreateCopyOfDevmodeWithSameLifetimeAsDataSources(kpDefault);
  XDevmode& roXDm = *static_cast<XDevmode*>(m_oWorkflowWrapper.GetXDevmode());
  roXDm.Initialize(pCopy);
  ApplicationFeatureServices* poServices =
      m_oWorkflowWrapper.GetApplicationFeatureServices(hPrinter, pCopy, m_oWorkflowWrapper.GetMSDeviceCapabilities());
  m_oWorkflowWrapper.CreateMsFeatureManagerFromDevmode(hPrinter, pCopy, 5, m_pCoreHelper, poServices, true, true);
  // The connection's model, with the helper the core driver published and
  // the user's saved settings and XML defaults applied.
  if (!m_oWorkflowWrapper.PrepDataSourcesInstantiateDataModelAndUpdateDevmode(
          m_oWorkflowWrapper, hPrinter, LONG(m_dwPublishState), poServices, false))
    return;
  WorkflowBase* poFlow = m_oWorkflowWrapper.GetWorkflowPtr();
  if (poFlow == nullptr) return;
  DataModelManager* poModel = m_oWorkflowWrapper.GetDataModelManager();
  // Stays null without a model manager. FindConnectionModel accepts that and reports it where it
  // needs the services, which is why the method returns only after that call.
  DataModelFeatureServices* poModelServices =
      poModel != nullptr ? static_cast<DataModelFeatureServices*>(&poModel->GetFeatureServices()) : nullptr;
  // The connection's model and product, for its administrator defaults.
  CXString csProduct, csModel;
  if (m_oWorkflowWrapper.GetWorkFlowType() != 2)
    FindConnectionModel(roPrinter, poModelServices, m_oWorkflowWrapper.GetWorkFlowType(), csProduct, csModel);
  if (poModelServices == nullptr) return;
  // Becomes true when the manager has defaults, even empty ones, or when the XML file was loaded.
  // When false, the model and caches are still updated, but neither a DEVMODE nor user defaults
  // are stored.
  bool fPublish = false;
  ByteBuffer bufDefaults;
  DefaultsConfigurationManager oDefaults;
  if (oDefaults.GetFullFeatureSetDefaults(csProduct, csModel, krcsPrinterName, bufDefaults)) {
    fPublish = true;
    if (!bufDefaults.empty()) {
      // The import, the XML load and a first validation run inside one mass set, and the
      // validation is repeated after it has ended. An early return added in between would leave
      // the mass set open.
      poModelServices->BeginMassSet();
      const PersistentAttributes koDefaults(bufDefaults, true, nullptr);
      AttributeBytesRawList oDocument;
      // Only the document attributes are taken for a connection; device attributes in the same
      // buffer are ignored. The XML file is loaded after the import, so it has the last word where
      // both set the same feature.
      koDefaults.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oDocument);
      if (!oDocument.IsEmpty()) {
        const OdqUniquePtr<AttributeBytesListTranslator> kapoTranslator =
            poModelServices->GetAttributeBytesListTranslator(DataModelIds::FPE_DEFAULT_SETTINGS_DOCUMENT_FEATURES,
                                                             DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
        if (kapoTranslator)
          kapoTranslator->ImportSettings(oDocument, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                         AttributeTranslator::E_ACTION_REPLACE);
      }
      poFlow->LoadCommonlyUsedFeaturesFromXmlConfigFile(WorkflowBase::kFeatureAny);
      poModelServices->ExecuteCapabilitiesValidationOnCurrentSettings(
          FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
      static_cast<DataModelFeatureServices*>(poModelServices)->ClearPrevious();
      poModelServices->EndMassSet();
      poModelServices->ExecuteCapabilitiesValidationOnCurrentSettings(
          FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
    }
  } else {
    fPublish = poFlow->LoadCommonlyUsedFeaturesFromXmlConfigFile(WorkflowBase::kFeatureAny);
  }
  // Publishing hands over the DEVMODE's bytes, not the model, so the model's values have to be
  // written into it first.
  m_oWorkflowWrapper.UpdatePublicAndPrivateDevmodeWithDataModelData();
  if (MSDeviceCapabilities* poCaps = m_oWorkflowWrapper.GetMSDeviceCapabilities())
    RefreshMediaReadyAndCapabilityCaches(*poCaps);
  if (!fPublish) return;
  // PublishDevmode stores nothing for event 10504, but the user defaults on the next line are
  // written for that event too.
  PublishDevmode(krcsPrinterName, roXDm.GetPPublicDevmode(), iEvent);
  StoreConnectionUserDefaults(roPrinter, *poModelServices);
}

// Fills in the names under which a connection's defaults are looked up. Type 1 takes the driver
// name as the model and the INI model id for the product. Otherwise the model comes from the data
// model's feature or, for a remote connection, from the queue's registry value. Both strings must
// arrive empty, since a leftover model would suppress the fallback.
void OrdanUI::FindConnectionModel(Printer& roPrinter, DataModelFeatureServices* poServices, LONG lWorkflowType,
                                  CXString& rcsProduct, CXString& rcsModel) {
  const HANDLE hPrinter = roPrinter.GetPrinterHandle(false);
  const CXString kcsSuffix = GetPdlSuffix(hPrinter);
  ProductData oProduct;
  if (lWorkflowType == 1) {
    roPrinter.GetPrintDriverName(rcsModel);
    oProduct.Initialize(hPrinter, roPrinter.GetPrinterModelIdFromIniFile(), ProductData::MT_MODEL_NAME, CXString());
  } else {
    if (poServices == nullptr) {
      X_ASSERT(0, u"The data model of the connection has no feature services: the universal driver's model "
                  u"(kvnd-universal-driver-models) cannot be read.");
    } else {
      const ValueId koValue = poServices
                                  ->GetOptionFeature(SettingIdentifier(
                                      FeatureId(DataModelIds::FEAT_UNIVERSAL_DRIVER_MODELS)))
                                  .GetValue();
      const LONG klValue = LONG(koValue.GetValueEnum());
      // These two values do not name a model. Skipping them keeps rcsModel empty, which lets the
      // registry fallback run.
      if (klValue != DataModelIds::VAL_UNSPECIFIED && klValue != DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE)
        rcsModel = koValue.GetDisplayString();
    }
    if (rcsModel.IsEmpty() && roPrinter.IsRemotePrinterConnection(hPrinter))
      rcsModel = roPrinter.GetPrinterDataString(u"PrinterDriverData", u"xHylCurrentModel");
    // Tested before the suffix is appended, because " PS" alone would make a missing model look
    // present. After the assertion the method still goes on, so the caller may receive a model
    // made of the suffix only.
    if (rcsModel.IsEmpty()) {
      X_ASSERT(0, u"Cannot ever initialize the Universal Driver w/o a valid model!");
      oProduct.Initialize(hPrinter, rcsModel, ProductData::MT_INI_MODEL_ID, CXString());
    } else {
      oProduct.Initialize(hPrinter, rcsModel, ProductData::MT_MODEL_NAME, CXString());
    }
    // Only this branch appends the suffix to the model; for type 1 the driver name is used without
    // one. The product gets it in both cases.
    rcsModel += kcsSuffix;
  }
  oProduct.GetInfo(ProductData::PD_PRODUCT_UNIQUE_ID, rcsProduct);
  rcsProduct += kcsSuffix;
  rcsModel.Replace(u"/", u"_");
}

// Exports the model's current document settings into the current user's registry key for this
// printer. False means there was no translator, no usable key name or no key; true means the write
// was attempted.
bool OrdanUI::StoreConnectionUserDefaults(Printer& roPrinter, DataModelFeatureServices& roServices) {
  const OdqUniquePtr<AttributeBytesListTranslator> kapoTranslator = roServices.GetAttributeBytesListTranslator(
      DataModelIds::FPE_DEFAULT_SETTINGS_DOCUMENT_FEATURES, DataModelIds::IOECONTEXT_INCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
  if (!kapoTranslator) return false;
  AttributeBytesNameSpaces oNameSpaces;
  oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                     kapoTranslator->ExportSettings());
  const ByteBuffer kbufState = PersistentAttributes(oNameSpaces).GetPersistentAttributesState();
  CXString csKeyName;
  // A connection name such as \\server\queue contains backslashes, which the registry reads as key
  // separators, so the raw name cannot serve as a single key.
  if (!roPrinter.GetPrinterNameInStandardFormForUseAsRegKey(csKeyName) || csKeyName.IsEmpty()) return false;
  RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
  LONG lStatus = 0;
  const std::unique_ptr<RegistryKey> kapoKey =
      RegistryKey::CreateRegistryKey(oRoot, csKeyName, kdwUserDefaultsKeyAccess, lStatus, false);
  if (kapoKey == nullptr) return false;
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              u"Saving the the UserDefaults settings as %ld bytes of PersistentAttributes data in the registry",
              LONG(kbufState.size()));
  kapoKey->SetBytesValue(CXString(u"UserDefaults"), kbufState);
  return true;
}

// Obtains a usable DEVMODE, builds the full model on a copy of it, writes the result back and
// publishes it. The states 2A, 2B and completed are recorded on the way, so a queue whose setup
// broke off shows how far it came. The returns before the copy is made record no state.
void OrdanUI::InitializeDefaultDevmode(const CXString& krcsPrinterName, Printer& roPrinter, INT iEvent) {
  ExecutionContextLifetime oBranchContext(std::make_unique<BasicExecutionContext>(
      ECIE_INITIALIZE_STUFF_AT_END_OF_INSTALL, CXString(__FILE__),
      CXString(u"OrdanUI::PrinterEvent_Phase2Initialization"), DWORD(__LINE__), false, krcsPrinterName));
  const HANDLE hPrinter = roPrinter.GetPrinterHandle(false);
  ByteBuffer bufDevmode = GlobalDefaultDevmode(hPrinter);
  // The queue's default is kept only when it is whole and carries our part.
  bool fRegenerated = true;
  // The order of the tests matters: the buffer must be long enough before dmSize is read, and the
  // claimed length must fit before the private part is looked for. With dmSize 220 and
  // dmDriverExtra 1000, a buffer of 1219 bytes is discarded and one of 1220 may be kept.
  if (bufDevmode.size() >= kwInitFullPublicSize) {
    auto* pDefault = reinterpret_cast<DEVMODEW*>(bufDevmode.data());
    if (pDefault->dmSize >= kwInitFullPublicSize &&
        DWORD(pDefault->dmSize) + pDefault->dmDriverExtra <= bufDevmode.size() &&
        XDevmode::GetOemDevmodeFromDevmode(pDefault) != nullptr)
      fRegenerated = false;
  }
  // With the core helper the stored default must also be one it reads.
  if (!fRegenerated && m_pCoreHelper != nullptr &&
      FAILED(MsDevmodeUsingIPrintCoreHelper::CanIPrintCoreHelperReadDevmode(
          m_pCoreHelper, reinterpret_cast<const DEVMODEW*>(bufDevmode.data()))))
    fRegenerated = true;
  // RegeneratedDevmode returns an empty buffer on failure, which the size check below turns into
  // an early return.
  if (fRegenerated) bufDevmode = RegeneratedDevmode(hPrinter, krcsPrinterName);
  // A driver's DEVMODE that claims more bytes than it handed over is not
  // read past its end.
  if (bufDevmode.size() < offsetof(DEVMODEW, dmFields)) return;
  const auto* kpDevmode = reinterpret_cast<const DEVMODEW*>(bufDevmode.data());
  if (DWORD(kpDevmode->dmSize) + kpDevmode->dmDriverExtra > bufDevmode.size()) {
    X_ASSERT(0, u"The default DEVMODE of %s claims %u bytes but holds %u.", krcsPrinterName.GetLpcwstr(),
             unsigned(DWORD(kpDevmode->dmSize) + kpDevmode->dmDriverExtra), unsigned(bufDevmode.size()));
    return;
  }

  DEVMODEW* pCopy =
      m_oWorkflowWrapper.CreateCopyOfDevmodeWithSameLifetimeAsDataSources(reinterpret_cast<DEVMODEW*>(bufDevmode.data()));
  if (pCopy->dmSize >= kwInitFullPublicSize) {
    // Both names are arrays of 32 characters, and one that fills its array has no terminator.
    // Index 31 is the last character, so at most that one is lost. A DEVMODE with a shorter public
    // part may not contain dmFormName and is left alone.
    pCopy->dmDeviceName[31] = 0;
    pCopy->dmFormName[31] = 0;
  }
  XDevmode& roXDm = *static_cast<XDevmode*>(m_oWorkflowWrapper.GetXDevmode());
  roXDm.Initialize(pCopy);
  // A regenerated DEVMODE's private part starts from defaults.
  if (fRegenerated && roXDm.GetPOemDm() != nullptr) {
    XDevmode::ClearOemDevmode(roXDm.GetPOemDm());
    // The first Initialize ran on the private part before it was cleared, so the wrapper has to
    // take it in again.
    roXDm.Initialize(pCopy);
  }

  MSDeviceCapabilities* poCaps = m_oWorkflowWrapper.GetMSDeviceCapabilities();
  if (poCaps != nullptr) {
    // The product is handed over before Initialize, and the caches are dropped after it, so later
    // queries do not answer from entries made before this setup.
    if (ProductData* poProduct = m_oWorkflowWrapper.GetProductDataObj()) poCaps->SetProductData(*poProduct);
    poCaps->Initialize(hPrinter, m_oWorkflowWrapper.GetWorkFlowType(), false);
    poCaps->DeleteCaches();
  }
  ApplicationFeatureServices* poServices = m_oWorkflowWrapper.GetApplicationFeatureServices(hPrinter, pCopy, poCaps);
  // The model built below takes the services: without them its media
  // handler knows no page size, and the default paper cannot be written.
  if (poServices != nullptr && m_oWorkflowWrapper.IsWorkflowInitialized())
    m_oWorkflowWrapper.SetApplicationFeatureServicesBase(poServices);
  m_oWorkflowWrapper.CreateMsFeatureManagerFromDevmode(hPrinter, pCopy, 2, m_pCoreHelper, poServices, true, true);
  // A DEVMODE without stored settings takes the ICM method through the
  // feature manager, which brings its related fields in line.
  const ByteBuffer* kpbufSettings = fRegenerated ? nullptr : roXDm.FindItem(1);
  MsFeatureManager* poManager = m_oWorkflowWrapper.PeekMsFeatureManager();
  if ((kpbufSettings == nullptr || kpbufSettings->empty()) && poManager != nullptr) {
    try {
      const LONG klIcm = poManager->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_ICM_METHOD);
      // Setting the value just read is intended: the set call is what adjusts the related fields.
      // If either call throws, the failure is only logged and the installation continues.
      poManager->SetMsOptionFeatureValue(DataModelIds::FEAT_MS_ICM_METHOD, klIcm);
    } catch (const std::exception&) {
      X_DEBUG_MSG(DebugMessageCategories::devmode, u"The ICM method of the default DEVMODE could not be read.");
    }
  }

  // Recorded before the model is loaded, so a setup that breaks off during loading is left at 2A
  // and not at 2B.
  PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_PHASE2A_DONE);
  {
    ExecutionContextLifetime oLoadContext(std::make_unique<BasicExecutionContext>(
        ECIE_PHASE2B_INITIALIZATIONS, CXString(__FILE__), CXString(u"OrdanUI::PrinterEvent_Phase2Initialization"),
        DWORD(__LINE__), false, krcsPrinterName));
    if (WorkflowBase* poFlow = m_oWorkflowWrapper.GetWorkflowPtr())
      poFlow->LoadSettingsInitializeDataModelAndWriteDevmode(
          m_oWorkflowWrapper.PeekMsFeatureManager(), WF_DM_FULLBLOWN,
          iEvent == 3 ? DataModelIds::DM_MODE_DOC_AND_DEVICE : DataModelIds::DM_MODE_DEVICE, fRegenerated, true);
    // Runs after the flow has loaded the model, since the ready media are updated only when the
    // capabilities have one.
    if (poCaps != nullptr) RefreshMediaReadyAndCapabilityCaches(*poCaps);
  }
  PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_PHASE2B_DONE);
  if (m_oWorkflowWrapper.GetWatermarkVerticalFeature() != nullptr) WatermarkVerticalFeature::HandlePrinterEvent(iEvent);
  if (ZevOzeVerticalFeature* poLanFax = m_oWorkflowWrapper.GetZevOzeVerticalFeature())
    poLanFax->HandlePrinterEvent(iEvent);
  m_oWorkflowWrapper.UpdateRegistryWithDataModelData(true, iEvent == 10500);
  // Comes after the features have handled the event, and before the binary is generated and
  // published, so the published bytes reflect the model as it stands at the end.
  m_oWorkflowWrapper.UpdatePublicAndPrivateDevmodeWithDataModelData();

  {
    ExecutionContextLifetime oPublishContext(std::make_unique<BasicExecutionContext>(
        ECIE_PHASE2C_FINAL_INITIALIZATIONS, CXString(__FILE__),
        CXString(u"OrdanUI::PrinterEvent_Phase2Initialization"), DWORD(__LINE__), false, krcsPrinterName));
    DEVMODEW* pPublic = roXDm.GetPPublicDevmode();
    // The item has to be stored before GenerateBinary writes the private part; added later, it
    // would be missing from the published DEVMODE.
    roXDm.StoreItem(kwItemBuiltByInstall, DwordItem(1));
    if (roXDm.GetPOemDm() != nullptr) roXDm.GenerateBinary(roXDm.GetPOemDm());
    PublishDevmode(krcsPrinterName, pPublic, iEvent);
    if (poCaps != nullptr) {
      poCaps->FinalizeInitialization(false);
      // The flags are read after the capabilities are finalised. Directory information is
      // republished only for a queue that is not a remote connection, and with the impersonation
      // token removed.
      if (poCaps->GetStoredCapsFlags() != 0 && !roPrinter.IsRemotePrinterConnection(hPrinter)) {
        RevertToPrinterSelfWrapper oSelf;
        oSelf.RemoveImpersonationToken();
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Re-publishing Active Directory information");
        roPrinter.RepublishInformation(hPrinter);
      }
    }
  }
  if (iEvent == 3 && !roPrinter.IsRemotePrinterConnection(hPrinter)) CopyKeepLoaderToDriverFolder();
  // Stays the last step: an exception anywhere above leaves the earlier state in place, so a
  // completed state means the whole sequence was run.
  PrintDriver::SetInstallationState(hPrinter, INSTALLSTATE_COMPLETED);
}

// Chooses the destination by event: 1 and 9 set the current user's default at level 9, while 3 and
// 10500 set the queue's default for everyone at level 8. Any other event, a null DEVMODE or a
// printer that cannot be opened stores nothing.
void OrdanUI::PublishDevmode(const CXString& krcsPrinterName, DEVMODEW* pDevmode, INT iEvent) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_PUBLISH_DEVMODE, CXString(__FILE__), CXString(u"OrdanUI::PublishDevmode"), DWORD(__LINE__), false,
      krcsPrinterName));
  if (pDevmode == nullptr) return;
  if (iEvent == 1 || iEvent == 9) {
    Printer oPrinter(krcsPrinterName.GetLpcwstr(), false);
    if (!oPrinter.IsValidHandle()) return;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting per-user default devmode (PRINTER_INFO_9) for %s",
                krcsPrinterName.GetLpcwstr());
    PRINTER_INFO_9W oInfo{};
    oInfo.pDevMode = pDevmode;
    // A refused per-user default changes nothing the user sees.
    oPrinter.SetPrinterInfo(oPrinter.GetPrinterHandle(false), 9, reinterpret_cast<BYTE*>(&oInfo), 0);
    return;
  }
  if (iEvent != 3 && iEvent != 10500) return;
  if (iEvent == 3) {
    XDevmode oXDm;
    if (oXDm.Initialize(pDevmode) || oXDm.GetPOemDm() != nullptr) {
      // Keeps a copy of the public dmICMMethod in the private part; a method of 2 is stored as 02
      // 00 00 00. The binary is regenerated at once, because the DEVMODE being changed is the one
      // passed to the spooler below.
      oXDm.StoreItem(kwItemSavedIcmMethod, DwordItem(pDevmode->dmICMMethod));
      oXDm.GenerateBinary(oXDm.GetPOemDm());
    }
  }
  RevertToPrinterSelfWrapper oSelf;
  // Must come before the printer is opened: level 8 needs administer access, and a handle gets its
  // access from the identity in effect when it is opened. Unlike the republishing step, the token
  // is removed only inside the spooler.
  oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
  Printer oPrinter(krcsPrinterName.GetLpcwstr(), true);
  if (!oPrinter.IsValidHandle()) return;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting global default devmode (PRINTER_INFO_8) for %s",
              krcsPrinterName.GetLpcwstr());
  PRINTER_INFO_8W oInfo{};
  oInfo.pDevMode = pDevmode;
  oPrinter.SetPrinterInfo(oPrinter.GetPrinterHandle(false), 8, reinterpret_cast<BYTE*>(&oInfo), 0);
}

// Does its work once per capabilities object: the first call returns true, and later ones return
// false while the flag is set. Without a model the media update is skipped, but the object is
// still marked as refreshed and its caches are saved.
bool OrdanUI::RefreshMediaReadyAndCapabilityCaches(MSDeviceCapabilities& roCaps) {
  if (roCaps.IsMediaReadyRefreshed()) return false;
  if (roCaps.HasModel()) roCaps.UpdateMediasReady();
  roCaps.SetMediaReadyRefreshed(true);
  roCaps.SaveChangedCaches();
  return true;
}

// The first matching bit in table order wins, so a mask of 0x240 contains both 0x200 and 0x40 and
// gives " PS". The leading space belongs to the suffix, as callers append it directly; with no
// match the result is empty and names stay unchanged.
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
