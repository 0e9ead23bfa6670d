// The queue's product data: unpacking the driver's archives, the model
// identity from the driver's INI file, and re-initialising queues after
// device compatibility packs were updated.
#include <exception>
#include <memory>
#include <vector>

#include "BasicExecutionContext.h"
#include "ByteBuffer.h"
#include "CActivityIndicator.h"
#include "CXString.h"
#include "DCPUpdateHandler.h"
#include "ExceptionClasses.h"
#include "ExecutionContextLifetime.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUI.h"
#include "PlatformProfile.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "WorkflowObjectWithReusableDataModelLock.h"

namespace {

constexpr DWORD kcchModelIniValue = 50;
constexpr unsigned kuLastModelEntry = 99;
constexpr ULONGLONG kullDcpUpdateTitleText = 1177;
constexpr ULONGLONG kullDcpUpdateQueueText = 536;

CXString ReadModelIniValue(LPCWSTR pszSection, LPCWSTR pszKeyFormat, unsigned uEntry, LPCWSTR pszDefault,
                           const CXString& krcsIniFile) {
  CXString csKey;
  csKey.Format(pszKeyFormat, uEntry);
  WCHAR szValue[kcchModelIniValue] = {};
  GetPrivateProfileStringW(pszSection, csKey.GetLpcwstr(), pszDefault, szValue, kcchModelIniValue,
                           krcsIniFile.GetLpcwstr());
  return CXString(szValue);
}

// The text library's wording when it has one, else ours.
CXString LoadTextOr(ULONGLONG ullId, LPCWSTR pszFallback) {
  CXString csText = TextResourceLoader::LoadStringW(ullId);
  return csText.IsEmpty() ? CXString(pszFallback) : csText;
}

}  // namespace

bool OrdanUI::UnpackProductCabAndWriteProductMappings(HANDLE hPrinter, INT iEvent) {
  CXString csContext;
  csContext.Format(u"hPrinter=0x%lx, %s", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hPrinter)),
                   GetPrinterEventName(iEvent));
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_UNPACK_PRODUCT_CAB_AND_WRITE_MAPPINGS, CXString(__FILE__),
      CXString(u"OrdanUI::UnpackProductCabAndWriteProductMappings"), DWORD(__LINE__), false, csContext));
  try {
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"Need to make sure the CAB file is unpacked. Create a Printer object from handle %ld/0x%lx",
                static_cast<long>(reinterpret_cast<ULONG_PTR>(hPrinter)),
                static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hPrinter)));
    Printer oPrinter(hPrinter);
    const CXString csProductId = oPrinter.GetPrinterProductUniqueIdFromIniFile();
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"Use the Product Unique Id, '%s', to construct a ProductData object from the INI file.",
                csProductId.GetLpcwstr());
    ProductData oProduct(hPrinter, csProductId, ProductData::MT_PRODUCT_FAMILY, CXString());
    TextResourceLoader::Initialize(hPrinter, false);
    DCPUpdateHandler oDcp(CXString(), oProduct, nullptr);
    oDcp.CreateLowPermissionsDCPFolder();
    TextResourceLoader::UnpackLanguagesCabFile(hPrinter);
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Attempting to unpack the Product Cab File.");
    oProduct.UnpackProductCabFile(iEvent, CXString(), oProduct.GetPublicDCPFolderPath(false), true);
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"Successfully unpacked the Product CAB file, since we got here.");
    DCPUpdateHandler::UpdateVersionMapping(oPrinter, oProduct, nullptr);
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Attempting to unpack the DTD Cab File.");
    oProduct.UnpackDtdCabFile(iEvent);
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"Successfully unpacked the DTD CAB file, since we got here.");
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Attempting to unpack the JAR Cab File.");
    oProduct.UnpackJarCabFile(iEvent);
    X_DEBUG_MSG(DebugMessageCategories::guidll,
                u"Successfully unpacked the JAR CAB file, since we got here.");
    return true;
  } catch (const std::exception& e) {
    OrdanException::DisplayExceptionMessage(
        false, false, &e, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
        CXString(u"OrdanUI::UnpackProductCabAndWriteProductMappings"), nullptr, nullptr, CXString(),
        CXString(u"Exception thrown while trying to unpack the Product, DTD, or JAR CAB file."));
    throw;
  } catch (...) {
    OrdanException::DisplayExceptionMessage(
        false, false, nullptr, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
        CXString(u"OrdanUI::UnpackProductCabAndWriteProductMappings"), nullptr, nullptr, CXString(),
        CXString(u"Exception thrown while trying to unpack the Product, DTD, or JAR CAB file."));
    throw;
  }
}

void OrdanUI::Generate_xModelIdRegEntry(HANDLE hPrinter) {
  PrintDriver oDriver;
  const CXString csDriverName = oDriver.GetDriverName(hPrinter);
  const CXString csIniFile = oDriver.GetDriverFiles(hPrinter, PrintDriver::FT_INI_FILE, CXString());
  for (unsigned i = 1; i <= kuLastModelEntry; ++i) {
    const CXString csName = ReadModelIniValue(u"ModelNames", u"xModelName%u", i, u"/", csIniFile);
    if (csName.Compare(csDriverName.GetLpcwstr()) == 0) {
      CXString csModelId = ReadModelIniValue(u"ModelIds", u"xModelId%u", i, u"Unknown", csIniFile);
      CXString csVersion = ReadModelIniValue(u"ModelIds", u"xModelVersion%u", i, u"0", csIniFile);
      const DWORD dwIdStatus = Printer::SetPrinterDataExMandatoryWrapper(
          hPrinter, u"PrinterDriverData", u"xModelId", REG_SZ,
          reinterpret_cast<BYTE*>(const_cast<WCHAR*>(csModelId.GetLpcwstr())),
          DWORD(csModelId.GetLength() + 1) * 2);
      const DWORD dwVersionStatus = Printer::SetPrinterDataExMandatoryWrapper(
          hPrinter, u"PrinterDriverData", u"xModelVersion", REG_SZ,
          reinterpret_cast<BYTE*>(const_cast<WCHAR*>(csVersion.GetLpcwstr())),
          DWORD(csVersion.GetLength() + 1) * 2);
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Install or upgrade:  xModelId=%s, Driver Name=%s",
                  csModelId.GetLpcwstr(), csDriverName.GetLpcwstr());
      if (dwIdStatus != 0 || dwVersionStatus != 0)
        X_ASSERT(
            0,
            u"OrdanUI::Generate_xModelIdRegEntry():  One or more calls to SetPrinterData() failed.  Return "
            u"values:%u, %u",
            unsigned(dwIdStatus), unsigned(dwVersionStatus));
      return;
    }
    if (csName.Compare(u"/") == 0) break;
  }
  X_THROW(ExceptionMapInfModelNameToIniModelIdStringFailure,
          u"OrdanUI::Generate_xModelIdRegEntry() Unable to map driver name, '%s', to a Model ID in the "
          u"driver's .INI "
          u"file.\n\nNote: If the driver has been renamed, but the filename suffix has not been changed, you "
          u"must "
          u"delete all instances of printers using the old driver before installing the new one because the "
          u"old .INI "
          u"file will have been overwritten.",
          csDriverName.GetLpcwstr());
}

void OrdanUI::CheckForAndUpdateQueuesForDCPUpdates(HANDLE hPrinter) {
  Printer oPrinter(hPrinter);
  oPrinter.GetPrinterDataEx(u"PrinterDriverData", u"DCP_Updates_Present");
  if (oPrinter.GetPrinterDataSize() == 0 || oPrinter.GetPrinterDataPtr() == nullptr) return;
  const BYTE kbMode = oPrinter.GetPrinterDataPtr()[0];
  const bool kfSilent = kbMode == 3;
  CActivityIndicator oIndicator(nullptr, 2, nullptr);
  const CXString csTitle = LoadTextOr(kullDcpUpdateTitleText, u"Updating device compatibility packs");

  const CXString csName = oPrinter.GetPrinterName();
  const CXString csServer = oPrinter.GetServerName();
  CXString csDriver;
  oPrinter.GetPrintDriverName(csDriver);
  Printer oAllAccess(csName.GetLpcwstr(), true);

  struct Queue {
    CXString csName;
    Printer* poPrinter;
    std::unique_ptr<Printer> apoOwned;
  };
  std::vector<Queue> vQueues;
  vQueues.push_back({csName, &oPrinter, nullptr});

  ByteBuffer bufPrinters;
  const int kcPrinters = Printer::EnumLocalPrinters(bufPrinters);
  if (kbMode == 2 && kcPrinters > 0 && bufPrinters.size() >= size_t(kcPrinters) * sizeof(PRINTER_INFO_2W)) {
    const auto* kpRecords = reinterpret_cast<const PRINTER_INFO_2W*>(bufPrinters.data());
    for (int i = 0; i < kcPrinters; ++i) {
      const PRINTER_INFO_2W& krRecord = kpRecords[i];
      if (krRecord.pDriverName == nullptr || CXString(krRecord.pDriverName).Find(u"Ordan") < 0) continue;
      CXString csQueue = krRecord.pPrinterName != nullptr ? CXString(krRecord.pPrinterName) : CXString();
      if (csQueue.IsEmpty() && krRecord.pShareName != nullptr) csQueue = krRecord.pShareName;
      if (csQueue.IsEmpty() || csQueue.Compare(csName.GetLpcwstr()) == 0) continue;
      auto apoQueue = std::make_unique<Printer>(csQueue.GetLpcwstr(), false);
      CXString csQueueDriver;
      if (!apoQueue->IsValidHandle() || !apoQueue->GetPrintDriverName(csQueueDriver) ||
          csQueueDriver.Compare(csDriver.GetLpcwstr()) != 0)
        continue;
      if (apoQueue->IsRemotePrinterConnection() &&
          apoQueue->GetServerName().Compare(csServer.GetLpcwstr()) != 0)
        continue;
      Printer* poQueue = apoQueue.get();
      vQueues.push_back({csQueue, poQueue, std::move(apoQueue)});
    }
  }

  if (!kfSilent) oIndicator.StartActivity(csTitle, CXString(u" "), 100, 200);
  const CXString csQueueFormat = LoadTextOr(kullDcpUpdateQueueText, u"Updating %s (%u of %u)");
  for (size_t i = 0; i < vQueues.size(); ++i) {
    Queue& rQueue = vQueues[i];
    try {
      CXString csMessage;
      csMessage.Format(csQueueFormat.GetLpcwstr(), rQueue.csName.GetLpcwstr(), unsigned(i + 1),
                       unsigned(vQueues.size()));
      if (!kfSilent) oIndicator.UpdateActivityMessage(csMessage);
      rQueue.poPrinter->InvalidateAllPrintTicketProviderCaches();
      const HANDLE hQueue = rQueue.poPrinter->GetPrinterHandle(false);
      ProductData oProduct(hQueue, CXString(), ProductData::MT_INI_MODEL_ID, CXString());
      oProduct.UpdateRegistryMappings(CXString(), true);
      DCPUpdateHandler::UpdateVersionMapping(*rQueue.poPrinter, oProduct, nullptr);
      WorkflowObjectWithReusableDataModelLock oLock(m_oWorkflowWrapper);
      PrinterEvent_Phase2Initialization(rQueue.csName, *rQueue.poPrinter, 10500);
    } catch (const std::exception& e) {
      // One queue's failure leaves the others and the request's clearing.
      OrdanException::DisplayExceptionMessage(false, false, &e, OrdanThrowSite::GetSiteFileName(__FILE__),
                                              __LINE__,
                                              CXString(u"OrdanUI::CheckForAndUpdateQueuesForDCPUpdates"),
                                              nullptr, nullptr, CXString(), CXString());
    }
    rQueue.apoOwned.reset();
  }
  if (!kfSilent) oIndicator.StopActivity(true);
  oAllAccess.DeletePrinterData(u"DCP_Updates_Present");
}
