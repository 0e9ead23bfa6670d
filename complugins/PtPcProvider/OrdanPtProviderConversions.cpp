// The provider's conversions: print capabilities completed for the printer,
// a DEVMODE expressed as a print ticket, and a print ticket merged into a
// DEVMODE. Each builds the call's data-model list, runs the handlers front
// to back on it and frees it; handler failures are reported and the call
// still succeeds, so that the application can print.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Application.h"
#include "IXMLDOMDocument.h"
#include "DataModelIds.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "ByteBuffer.h"
#include "CommonConfigurationDataManager.h"
#include "ExceptionClasses.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "OrdanPtProvider.h"
#include "OrdanUtilities.h"
#include "PerformanceScopeTimer.h"
#include "PlugInPerformanceScopes.h"
#include "ProcmonDiagnosticCounter.h"
#include "PrintCapabilitiesXmlDocument.h"
#include "PrintSchemaOptionMapping.h"
#include "PrintTicketXmlDocument.h"
#include "Printer.h"
#include "ProductData.h"
#include "PtProviderBoundary.h"
#include "SavedSettingsMgr.h"
#include "Spooler.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

namespace {

using ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum;

constexpr DWORD kdwCounterModulus = 1000;
constexpr ULONGLONG kullGpdRenderModule = 1;
constexpr WORD kwDataModelItem = 1;   // DEVMODE_KEY_DATAMODEL_DATA
constexpr WORD kwAppNameItem = 2;     // DEVMODE_KEY_APP_NAME
constexpr LONG klPublicDevmodeSize = 220;  // sizeof(DEVMODEW)

// The GPD features that wire the driver's job, document and page callbacks.
const LPCWSTR kGpdCallbackFeatures[] = {
    u"JobORDAN_JOB_SETUP_BEGIN",      u"JobORDAN_JOB_SETUP_END",         u"DocumentORDAN_DOC_BEGIN",
    u"DocumentORDAN_DOC_SETUP_END",   u"PageORDAN_PAGE_SETUP_BEGIN",     u"PageORDAN_PAGE_SETUP_END",
    u"PageORDAN_PAGE_FINISH_BEGIN",   u"PageORDAN_PAGE_FINISH_END",      u"DocumentORDAN_DOC_FINISH_BEGIN",
    u"DocumentORDAN_DOC_FINISH_END",  u"JobORDAN_JOB_FINISH_BEGIN",      u"JobORDAN_JOB_FINISH_END"};
const LPCWSTR kUnwantedGpdFeatures[] = {u"JobOdqHalftone", u"JobOdqEdgeToEdge", u"JobOdqTrueTypeFontDlOption"};

void Count(const CXString& krcsPrinterName, _ProcmonDiagnosticCounterEnum eCounter) {
  OrdanUtilities::IncrementProcmonDiagnosticCounter(krcsPrinterName, eCounter, kdwCounterModulus);
}

void ReportListFailure(LPCWSTR pszMethod, HRESULT hr, LPCWSTR pszMessage) {
  X_ASSERT(false, u"%s: Failed with HRESULT = 0x%x\n\nMessage: %s.\n\n\t%s", pszMethod, static_cast<unsigned>(hr),
           PtPcSchema::GetSystemMessageText(hr).GetLpcwstr(), pszMessage);
}

// dmSize + dmDriverExtra, 0 when dmSize is 0.
DWORD WholeSize(const DEVMODEW* kpDevmode) {
  return kpDevmode->dmSize == 0 ? 0 : DWORD(kpDevmode->dmSize) + kpDevmode->dmDriverExtra;
}

// The smallest public part that is a DEVMODE: up to its field mask.
constexpr DWORD kcbMinimumPublicDevmode = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);

// Whether the caller's count holds the whole DEVMODE it describes: its
// sizes are read only once the count covers them, and what the conversion
// reads and writes (dmSize + dmDriverExtra) stays within the count.
bool FitsItsCount(const DEVMODEW* kpDevmode, ULONG cbDevmode) {
  return cbDevmode >= kcbMinimumPublicDevmode && kpDevmode->dmSize >= kcbMinimumPublicDevmode &&
         WholeSize(kpDevmode) <= cbDevmode;
}

}  // namespace

HRESULT OrdanPtProvider::DeleteFeatureNodesOfList(PrintSchemaXmlDocument& roDocument, const LPCWSTR* kppszNames,
                                                  size_t cNames) {
  if ((m_ullBaseDriverCapabilities & kullGpdRenderModule) == 0) return S_OK;
  HRESULT hrResult = S_OK;
  for (size_t n = 0; n < cNames; ++n) {
    HRESULT hr = S_OK;
    // A failed deletion does not stop the ones after it.
    try {
      hr = roDocument.DeleteFeatureNodeIfExists(roDocument.GetUserKeywordsNsPrefix(), kppszNames[n]);
    } catch (const OrdanComException& e) {
      hr = e.GetHresult();
    }
    if (hr < 0) hrResult = hr;
  }
  return hrResult;
}

HRESULT OrdanPtProvider::DeleteFeatureNodesForGpdCustomCallbacks(PrintSchemaXmlDocument& roDocument) {
  return DeleteFeatureNodesOfList(roDocument, kGpdCallbackFeatures, std::size(kGpdCallbackFeatures));
}

HRESULT OrdanPtProvider::DeleteFeatureNodesForUnwantedGpdFeatures(PrintSchemaXmlDocument& roDocument) {
  return DeleteFeatureNodesOfList(roDocument, kUnwantedGpdFeatures, std::size(kUnwantedGpdFeatures));
}

HRESULT OrdanPtProvider::CompletePrintCapabilities(IXMLDOMDocument2* pPrintTicket, IXMLDOMDocument2* pCapabilities) {
  static constexpr LPCWSTR kpszMethod = u"OrdanPtProvider::CompletePrintCapabilities";
  PerformanceScopeTimer oScope(GetPlugInPerformanceScopes(), kpszMethod, __LINE__);
  X_DEBUG_MSG(DebugMessageCategories::ptpcdll, u"PTPC: CompletePrintCapabilities() called.");
  Count(m_csPrinterName, ProcmonDiagnosticCounterIds::PDC_PTPC_PCStart);
  if (pCapabilities == nullptr) return E_INVALIDARG;
  const HRESULT hrCall = ptpcboundary::AtBoundary(kpszMethod, __FILE__, __LINE__, [&]() -> HRESULT {
    PrintCapabilitiesXmlDocument oCapabilities(pCapabilities);
    PrintTicketXmlDocument oTicket(pPrintTicket);
    GetPageSizeDictionary();
    const HRESULT hr = CreateDataModelAttributeBytesIndexedList(pPrintTicket);
    if (hr < 0) {
      ReportListFailure(kpszMethod, hr,
                        u"CompletePrintCapabilites(): Unable to create an AttributeBytesIndexedList. Cannot continue. "
                        u"Returning E_FAIL.");
      return E_FAIL;
    }
    DeleteFeatureNodesForGpdCustomCallbacks(oCapabilities);
    DeleteFeatureNodesForUnwantedGpdFeatures(oCapabilities);
    m_oFeatureHandlers.UpdatePrintCapabilities(oCapabilities, oTicket, nullptr);
    FreeDataModelAttributeBytesIndexedList();
    Count(m_csPrinterName, ProcmonDiagnosticCounterIds::PDC_PTPC_PCEnd);
    return S_OK;
  });
  // A call that ended in an exception leaves no list for the next one to meet.
  if (hrCall < 0) FreeDataModelAttributeBytesIndexedList();
  return hrCall;
}

HRESULT OrdanPtProvider::ConvertDevModeToPrintTicket(ULONG cbDevmode, DEVMODEW* pDevmode, ULONG, void*,
                                                     IXMLDOMDocument2* pPrintTicket) {
  static constexpr LPCWSTR kpszMethod = u"OrdanPtProvider::ConvertDevModeToPrintTicket";
  PerformanceScopeTimer oScope(GetPlugInPerformanceScopes(), kpszMethod, __LINE__);
  X_DEBUG_MSG(DebugMessageCategories::ptpcdll, u"PTPC: ConvertDevModeToPrintTicket() called.");
  Count(m_csPrinterName, ProcmonDiagnosticCounterIds::PDC_PTPC_Dm2PTStart);
  if (cbDevmode == 0 || pDevmode == nullptr || pPrintTicket == nullptr) return E_INVALIDARG;
  if (!FitsItsCount(pDevmode, cbDevmode)) return E_INVALIDARG;
  // The caller's ticket as it came: a call that fails part-way (a handler
  // that throws after others wrote theirs) leaves none of it written.
  std::u16string strTicketBefore;
  const bool kfTicketKept = SUCCEEDED(pPrintTicket->get_xml(strTicketBefore));
  const HRESULT hrCall = ptpcboundary::AtBoundary(kpszMethod, __FILE__, __LINE__, [&]() -> HRESULT {
    PrintTicketXmlDocument oTicket(pPrintTicket);
    const HRESULT hr = CreateDataModelAttributeBytesIndexedList(pDevmode);
    if (hr < 0) {
      ReportListFailure(kpszMethod, hr,
                        u"ConvertDevModeToPrintTicket(): Unable to create an AttributeBytesIndexedList. Cannot "
                        u"continue. Returning E_FAIL.");
      return E_FAIL;
    }
    CommonConfigurationDataManager oCommonConfiguration;
    if (oCommonConfiguration.IsNewCommonConfigurationDataAvailable(m_csPrinterName)) m_vEnforcedSettingsCache.clear();
    XDevmode& roXDevmode = GetWorkflowXDevmodeRef();
    std::unique_ptr<MsFeatureManager> apoFeatureManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinterSaved, roXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, m_pPrintCoreHelper, nullptr);
    if (apoFeatureManager != nullptr)
      SavedSettingsMgr::ApplyPublicDevmodeSettingsToDevmodeForEnforcedSettings(
          roXDevmode, *apoFeatureManager, m_hPrinterSaved, m_csPrinterModelName, m_csPrinterName,
          static_cast<int>(m_apoWorkflowWrapper->GetWorkFlowType()), m_vEnforcedSettingsCache,
          *m_apAttributeBytesIndexedList);
    DeleteFeatureNodesForGpdCustomCallbacks(oTicket);
    DeleteFeatureNodesForUnwantedGpdFeatures(oTicket);
    // Reports the failed handlers itself.
    m_oFeatureHandlers.ConvertDevmodeToPrintTicket(oTicket, roXDevmode);
    FreeDataModelAttributeBytesIndexedList();
    Count(m_csPrinterName, ProcmonDiagnosticCounterIds::PDC_PTPC_Dm2PTEnd);
    return S_OK;
  });
  if (hrCall < 0) {
    FreeDataModelAttributeBytesIndexedList();
    VARIANT_BOOL fLoaded = VARIANT_FALSE;
    if (kfTicketKept) pPrintTicket->loadXML(strTicketBefore, fLoaded);
  }
  return hrCall;
}

bool OrdanPtProvider::IsSnapshotForThisDevmode(const ByteBuffer& krbufSnapshot, const DEVMODEW* kpDevmode) {
  if (krbufSnapshot.size() != WholeSize(kpDevmode)) return false;
  const CXString csProductUid = GetProductData().GetPrinterProductUniqueId();
  // Read over a copy: the ticket's bytes are not bound to anything yet.
  ByteBuffer oCopy(krbufSnapshot);
  XDevmode oSnapshot(reinterpret_cast<DEVMODEW*>(oCopy.data()));
  const CXString csSnapshotUid = oSnapshot.GetAttributeBytesIndexedListRef().GetStringValue(
      AttributeBytesFeatureId(DataModelIds::FEAT_PRINTER_PRODUCT_UID));
  return csSnapshotUid.Compare(csProductUid.GetLpcwstr()) == 0;
}

HRESULT OrdanPtProvider::ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode,
                                                     DEVMODEW* pDevmode, ULONG, void*) {
  static constexpr LPCWSTR kpszMethod = u"OrdanPtProvider::ConvertPrintTicketToDevMode";
  static constexpr LPCWSTR kpszListFailure =
      u"ConvertPrintTicketToDevMode(): Unable to create an AttributeBytesIndexedList. Cannot continue. Returning "
      u"E_FAIL.";
  PerformanceScopeTimer oScope(GetPlugInPerformanceScopes(), kpszMethod, __LINE__);
  Count(m_csPrinterName, ProcmonDiagnosticCounterIds::PDC_PTPC_PT2DmStart);
  if (cbDevmode == 0 || pDevmode == nullptr || pPrintTicket == nullptr) return E_INVALIDARG;
  if (!FitsItsCount(pDevmode, cbDevmode)) return E_INVALIDARG;
  // The caller's bytes as they came: the handlers write the public part as
  // they go, and a call that fails leaves none of it.
  const BYTE* const kpbCaller = reinterpret_cast<const BYTE*>(pDevmode);
  const std::vector<BYTE> kvCallerBefore(kpbCaller, kpbCaller + WholeSize(pDevmode));
  const HRESULT hrCall = ptpcboundary::AtBoundary(kpszMethod, __FILE__, __LINE__, [&]() -> HRESULT {
    PrintTicketXmlDocument oTicket(pPrintTicket);
    ByteBuffer oSnapshot;
    HRESULT hr = E_FAIL;
    if (oTicket.GetDevmodeFromPrintTicket(oSnapshot) == S_OK && IsSnapshotForThisDevmode(oSnapshot, pDevmode)) {
      // The workflow XDevmode binds the snapshot's bytes in place.
      m_apbufTicketDevmodeSnapshot = std::make_unique<ByteBuffer>(std::move(oSnapshot));
      hr = CreateDataModelAttributeBytesIndexedList(reinterpret_cast<DEVMODEW*>(m_apbufTicketDevmodeSnapshot->data()));
    } else {
      hr = CreateDataModelAttributeBytesIndexedList(pDevmode);
    }
    if (hr < 0) {
      ReportListFailure(kpszMethod, hr, kpszListFailure);
      return E_FAIL;
    }
    XDevmode& roXDevmode = GetWorkflowXDevmodeRef();
    X_ASSERT_AS(roXDevmode.HasItem(kwDataModelItem),
                "GetWorkflowXDevmodeRef().HasItem( DEVMODE_KEY_DATAMODEL_DATA )");
    // Reports the failed handlers itself.
    m_oFeatureHandlers.ConvertPrintTicketToDevmode(oTicket, pDevmode);
    SaveJobLevelMediaColAttributeBytesIndexedList();
    SaveEffectiveMediaColAttributeBytesIndexedList();
    if (roXDevmode.HasItem(kwAppNameItem) || Application::IsCallingApplicationUniveralPrintAPP()) {
      if (UpdateDevmodeFromDataModelAttributeBytesIndexedList(pDevmode) < 0) {
        ReportListFailure(kpszMethod, E_FAIL,
                          u"ConvertPrintTicketToDevMode(): the DEVMODE's private part cannot take the ticket's "
                          u"settings. Returning E_FAIL.");
        return E_FAIL;
      }
    } else if (MergeThroughDriver(pDevmode, cbDevmode) < 0) {
      ReportListFailure(u"OrdanPtProvider::ConvertPrintTicketToDevMode", E_FAIL,
                        u"OrdanPtProvider::ConvertPrintTicketToDevMode(): Unable to create an "
                        u"AttributeBytesIndexedList. Cannot continue. Returning E_FAIL.");
      return E_FAIL;
    }
    FreeDataModelAttributeBytesIndexedList();
    Count(m_csPrinterName, ProcmonDiagnosticCounterIds::PDC_PTPC_PT2DmEnd);
    return S_OK;
  });
  if (hrCall < 0) {
    FreeDataModelAttributeBytesIndexedList();
    std::memcpy(pDevmode, kvCallerBefore.data(), kvCallerBefore.size());
  }
  return hrCall;
}

HRESULT OrdanPtProvider::MergeThroughDriver(DEVMODEW* pDevmode, ULONG cbDevmode) {
  CXString csName;
  Printer oPrinter;
  oPrinter.GetPrinterName(m_hPrinterSaved, csName);
  std::u16string strName(csName.GetLpcwstr());
  const LONG lSize = DocumentPropertiesW(nullptr, m_hPrinterSaved, strName.data(), nullptr, nullptr, 0);
  if (lSize < klPublicDevmodeSize)
    X_THROW(ExceptionInvalidArgument,
            u"OrdanPtProvider::ConvertPrintTicketToDevMode: DocumentProperties() returned an invalid Devmode size, "
            u"%u, which is smaller than sizeof(DEVMODE).  The WHQL DevmodeCorrupter test it the only time this "
            u"exception is expected.",
            static_cast<unsigned>(lSize));
  std::unique_ptr<ByteBuffer> apbufMerged;
  try {
    apbufMerged = std::make_unique<ByteBuffer>(ByteBuffer::size_type(lSize), BYTE(0));
  } catch (const std::bad_alloc&) {
    X_THROW(ExceptionOutOfMemory, u"OrdanPtProvider::ConvertPrintTicketToDevMode: LocalAlloc(LPTR, %u) Failed!",
            static_cast<unsigned>(lSize));
  }
  auto* pMerged = reinterpret_cast<DEVMODEW*>(apbufMerged->data());
  // The handlers changed the call's list, not the caller's private part: the
  // driver merges a copy of the caller's DEVMODE that carries the list, else
  // the list rebuilt from the merge would lose every change of the ticket.
  // Never more than the caller said its buffer holds.
  ByteBuffer oSource(ByteBuffer::size_type(std::max(WholeSize(pDevmode), DWORD(klPublicDevmodeSize))),
                     BYTE(0));
  std::memcpy(oSource.data(), pDevmode, std::min(WholeSize(pDevmode), DWORD(cbDevmode)));
  if (UpdateDevmodeFromDataModelAttributeBytesIndexedList(reinterpret_cast<DEVMODEW*>(oSource.data())) < 0)
    return E_FAIL;
  const DWORD cbCopy = std::min({DWORD(lSize), WholeSize(pDevmode), DWORD(cbDevmode)});
  std::memcpy(pMerged, oSource.data(), cbCopy);
  pMerged->dmDriverExtra = WORD(lSize - klPublicDevmodeSize);
  // A public part larger than the platform's would reach past the block.
  if (WholeSize(pMerged) > DWORD(lSize))
    X_THROW(ExceptionInvalidArgument, u"OrdanPtProvider::ConvertPrintTicketToDevMode: a dmSize of %u does not fit a "
            u"Devmode of %u bytes.", unsigned(pMerged->dmSize), static_cast<unsigned>(lSize));
  DocumentPropertiesW(nullptr, m_hPrinterSaved, strName.data(), pMerged, pMerged, DM_IN_BUFFER | DM_OUT_BUFFER);

  FreeDataModelAttributeBytesIndexedList();
  // The workflow XDevmode keeps the merged DEVMODE: it stays alive with the provider.
  m_apbufMergedDevmode = std::move(apbufMerged);
  if (CreateDataModelAttributeBytesIndexedList(pMerged) < 0) return E_FAIL;
  if (UpdateDevmodeFromDataModelAttributeBytesIndexedList(pMerged) < 0) return E_FAIL;
  // The caller's private part takes the merged one when both have the driver's size.
  if (pDevmode->dmSize == pMerged->dmSize && pDevmode->dmDriverExtra == pMerged->dmDriverExtra &&
      WholeSize(pDevmode) == DWORD(lSize) && cbDevmode >= DWORD(lSize))
    std::memcpy(reinterpret_cast<BYTE*>(pDevmode) + pDevmode->dmSize,
                reinterpret_cast<const BYTE*>(pMerged) + pMerged->dmSize, pMerged->dmDriverExtra);
  return S_OK;
}
