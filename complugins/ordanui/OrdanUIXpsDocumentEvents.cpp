// The document events of XPS-class drivers: the device-context road, which
// reaches the ordinary per-event handlers and keeps the job's DEVMODE in the
// virtual PDEV bag, and the XPS print path, whose events bring a property
// collection (job id, job name, print tickets) instead of a device context.
#include <cstring>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "CodePages.h"
#include "CoreDriverDocumentEvents.h"
#include "DriverCallScope.h"
#include "ExceptionClasses.h"
#include "GdiPrinting.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUI.h"
#include "OrdanUtilities.h"
#include "PrintDriver.h"
// The platform's provider handle (a plug-in class shares the header name).
#include "../../platform/xpsfilter/PrintTicketProvider.h"
#include "PrintTicketManager.h"
#include "ProcmonDiagnosticCounter.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "WorkflowObjectWithReusableDataModelLock.h"
#include "XDevmode.h"

namespace {

constexpr ULONGLONG kullXpsPdlMask = 0x807C0;
constexpr LONG klItemDevmode = 1, klItemJobName = 7, klItemJobId = 16, klItemStartPending = 35,
               klItemSnapshotEvent = 36;
constexpr LONG klNoSnapshot = 15;
constexpr DWORD kcbSmallestTicket = 2000;
constexpr DWORD kadwGdiXpsFilter[] = {2, 3, 4, 5, 5, 8, 8, 9, 10, 12, 13};
constexpr UINT kcGdiXpsFilter = sizeof(kadwGdiXpsFilter) / sizeof(kadwGdiXpsFilter[0]);
constexpr UINT kcXpsFilter = 13;

HANDLE XpsBagKey(HANDLE hPrinter, HDC hdc) {
  return hdc == reinterpret_cast<HDC>(INVALID_HANDLE_VALUE) ? hPrinter : static_cast<HANDLE>(hdc);
}

ULONGLONG XpsCapability(HANDLE hPrinter) { return CallDriverCapability(hPrinter, kullXpsPdlMask); }

LONG XpsReadLong(VirtualizedPDevJobDataMgr& roBag, LONG lItem) {
  LONG l = 0;
  roBag.GetPDevItemViaVirtualizedPDev(DWORD(lItem), l);
  return l;
}

bool XpsNameIs(const PrintNamedProperty& krProperty, const char16_t* kpszName) {
  return krProperty.propertyName != nullptr && CXString(krProperty.propertyName).CompareNoCase(kpszName) == 0;
}

ByteBuffer XpsDevmodeBytes(const DEVMODEW* kpDevmode) {
  if (kpDevmode == nullptr || kpDevmode->dmSize < sizeof(DEVMODEW)) return ByteBuffer();
  const auto* kpb = reinterpret_cast<const BYTE*>(kpDevmode);
  return ByteBuffer(kpb, XDevmode::GetDevmodeSize(kpDevmode));
}

}  // namespace

HRESULT OrdanUI::GdiDocumentEventHandlerForXpsDrivers(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, void* pvIn,
                                                      ULONG cbOut, void* pvOut, INT* piResult) {
  PrintDriver oDriver;
  unsigned short usState = oDriver.GetInstallationStateFromHandle(hPrinter);
  if ((usState & INSTALLSTATE_NONE) != 0) {
    if (piResult != nullptr) *piResult = DOCUMENTEVENT_UNSUPPORTED;
    return S_OK;
  }
  if (usState == INSTALLSTATE_PHASE1_STARTED) WaitWhileInstallationRunsElsewhere(hPrinter, u"OrdanUI::DocumentEvent", true);
  WorkflowObjectWithReusableDataModelLock oLock(m_oWorkflowWrapper);
  WorkflowObjectWithReusableDataModel& roWorkflow = m_oWorkflowWrapper;
  LONG lResult = DOCUMENTEVENT_UNSUPPORTED;
  bool fResultSet = true;
  switch (iEsc & 0xFFFF) {
    case DOCUMENTEVENT_CREATEDCPRE:
      lResult = DrvDocumentEvent_CREATEDCPRE(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_CREATEDCPOST:
      KeepJobDevmodeInBag(hPrinter, hdc, pvIn != nullptr ? *static_cast<DEVMODEW* const*>(pvIn) : nullptr);
      lResult = DrvDocumentEvent_CREATEDCPOST(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_RESETDCPRE:
      lResult = DrvDocumentEvent_RESETDCPRE(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      KeepJobDevmodeInBag(hPrinter, hdc, pvOut != nullptr ? *static_cast<DEVMODEW* const*>(pvOut) : nullptr);
      break;
    case DOCUMENTEVENT_RESETDCPOST:
      lResult = DrvDocumentEvent_RESETDCPOST(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_STARTDOC:
      lResult = DrvDocumentEvent_STARTDOCPRE(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_ENDDOC:
      lResult = DrvDocumentEvent_ENDDOCPRE(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_ABORTDOC:
      lResult = DrvDocumentEvent_ABORTDOC(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_DELETEDC:
      lResult = DrvDocumentEvent_DELETEDC(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      ReleaseJobBag(hPrinter, hdc);
      break;
    case DOCUMENTEVENT_ENDDOCPOST:
      lResult = DrvDocumentEvent_ENDDOCPOST(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_STARTDOCPOST:
      lResult = DrvDocumentEvent_STARTDOCPOST(roWorkflow, hPrinter, hdc, cbIn, pvIn, cbOut, pvOut);
      break;
    case DOCUMENTEVENT_QUERYFILTER:
      fResultSet = AnswerDocEventFilter(pvOut, kadwGdiXpsFilter, kcGdiXpsFilter, lResult);
      break;
    default:
      lResult = DOCUMENTEVENT_UNSUPPORTED;
      break;
  }
  if (fResultSet && piResult != nullptr) *piResult = INT(lResult);
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"Returning S_OK");
  return S_OK;
}

void OrdanUI::KeepJobDevmodeInBag(HANDLE hPrinter, HDC hdc, const DEVMODEW* kpDevmode) {
  const ULONGLONG kullCapability = XpsCapability(hPrinter);
  if ((kullCapability & VirtualizedPDevJobDataMgr::kullVirtualPDevLanguages) == 0) return;
  const ByteBuffer kbuf = XpsDevmodeBytes(kpDevmode);
  if (kbuf.empty()) return;
  VirtualizedPDevJobDataMgr oBag(XpsBagKey(hPrinter, hdc), hPrinter, 0, kullCapability);
  oBag.StorePDevItemViaVirtualizedPDev(klItemDevmode, kbuf);
}

void OrdanUI::ReleaseJobBag(HANDLE hPrinter, HDC hdc) {
  const ULONGLONG kullCapability = XpsCapability(hPrinter);
  if ((kullCapability & VirtualizedPDevJobDataMgr::kullVirtualPDevLanguages) == 0) return;
  VirtualizedPDevJobDataMgr(XpsBagKey(hPrinter, hdc), hPrinter, 0, kullCapability).ReleaseVirtualPDevPropertyBag();
}

HRESULT OrdanUI::XpsDocumentEventHandlerForXpsDrivers(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG, void* pvIn, ULONG,
                                                      void* pvOut, INT* piResult) {
  const unsigned short kusState = PrintDriver().GetInstallationStateFromHandle(hPrinter);
  if ((kusState & INSTALLSTATE_NONE) != 0) {
    X_ASSERT(false, u"The driver does not appear to be installed.  How can we be printing? Document Event=%u",
             unsigned(iEsc));
    if (piResult != nullptr) *piResult = DOCUMENTEVENT_UNSUPPORTED;
    return S_OK;
  }
  if (iEsc < 1 || iEsc > DOCUMENTEVENT_QUERYFILTER) {
    if (piResult != nullptr) *piResult = DOCUMENTEVENT_UNSUPPORTED;
    return S_OK;
  }
  const auto* kpCollection = static_cast<const PrintPropertiesCollection*>(pvIn);
  VirtualizedPDevJobDataMgr oBag(XpsBagKey(hPrinter, hdc), hPrinter, 0, XpsCapability(hPrinter));
  switch (iEsc) {
    case DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRE:
      OrdanUtilities::IncrementProcmonDiagnosticCounter(hPrinter, ProcmonDiagnosticCounterIds::PDC_STARTXPS, 1000);
      XpsPrepareVirtualPdevPropertyBag(oBag, hPrinter, hdc, iEsc, kpCollection);
      break;
    case DOCUMENTEVENT_XPS_ADDFIXEDPAGEEPRE:
      if (XpsReadLong(oBag, klItemStartPending) == 1) CallStartDocEventsFromXpsPrintPath(hdc, hPrinter);
      oBag.ReleaseVirtualPDevPropertyBag();
      break;
    case DOCUMENTEVENT_XPS_CANCELJOB:
      oBag.ReleaseVirtualPDevPropertyBag();
      break;
    case DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRINTTICKETPRE:
      XpsPrepareVirtualPdevPropertyBag(oBag, hPrinter, hdc, iEsc, kpCollection);
      XpsHandlePrintTicketDocEvents(oBag, iEsc, kpCollection);
      break;
    case DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRINTTICKETPRE:
    case DOCUMENTEVENT_XPS_ADDFIXEDPAGEPRINTTICKETPRE:
      XpsHandlePrintTicketDocEvents(oBag, iEsc, kpCollection);
      break;
    case DOCUMENTEVENT_QUERYFILTER: {
      if (pvOut == nullptr) return S_OK;
      auto* pFilter = static_cast<DOCEVENT_FILTER*>(pvOut);
      if (pFilter->cElementsAllocated >= kcXpsFilter) {
        for (UINT i = 0; i < kcXpsFilter; ++i) pFilter->aDocEventCall[i] = i + 1;
        pFilter->cElementsReturned = kcXpsFilter;
      } else {
        pFilter->cElementsNeeded = kcXpsFilter;
      }
      break;
    }
    default:
      break;
  }
  if (piResult != nullptr) *piResult = DOCUMENTEVENT_SUCCESS;
  return S_OK;
}

void OrdanUI::XpsPrepareVirtualPdevPropertyBag(VirtualizedPDevJobDataMgr& roBag, HANDLE hPrinter, HDC, INT iEvent,
                                               const PrintPropertiesCollection* kpCollection) {
  const PrintPropertiesCollection* pPpcIn = kpCollection;
  X_ASSERT(pPpcIn);
  if (pPpcIn == nullptr || (pPpcIn->numberOfProperties != 0 && pPpcIn->propertiesCollection == nullptr)) return;
  DWORD dwJobId = 0;
  for (ULONG i = 0; i < pPpcIn->numberOfProperties; ++i) {
    const PrintNamedProperty& krProperty = pPpcIn->propertiesCollection[i];
    if (XpsNameIs(krProperty, u"JobIdentifier") && krProperty.propertyValue.ePropertyType == kPropertyTypeInt32)
      dwJobId = DWORD(krProperty.propertyValue.value.propertyInt32);
  }
  X_ASSERT(dwJobId != 0,
           u"XPS DocumentEvent, %u, missing JobID. This should never occur and probably indicated a 3rd party bug, "
           u"or this method call was accidentally added to an event that doesn't supply a Job ID.",
           unsigned(iEvent));
  const DWORD kdwSavedJobId = DWORD(XpsReadLong(roBag, klItemJobId));
  if (kdwSavedJobId != dwJobId) {
    X_ASSERT_AS(
        kdwSavedJobId == 0, "dwSavedJobId == 0",
        u"There is an existing XPS DocumentEvent Virtual PDEV property bag for this printer handle with the "
        u"wrong Job ID (%u vs. %u.) This may indicate a leak.",
        unsigned(kdwSavedJobId), unsigned(dwJobId));
    // The last bag's release closes the mapping: the fresh bag opens it again.
    if (roBag.ReleaseVirtualPDevPropertyBag()) roBag.Initialize(XpsCapability(hPrinter));
    roBag.StorePDevItemViaVirtualizedPDev(klItemStartPending, LONG(1));
    roBag.StorePDevItemViaVirtualizedPDev(klItemSnapshotEvent, klNoSnapshot);
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"JobId = %u in XpsPrepareVirtualPdevPropertyBag() for event %u",
                unsigned(dwJobId), unsigned(iEvent));
    roBag.StorePDevItemViaVirtualizedPDev(klItemJobId, LONG(dwJobId));
  }
  for (ULONG i = 0; i < pPpcIn->numberOfProperties; ++i) {
    const PrintNamedProperty& krProperty = pPpcIn->propertiesCollection[i];
    if (!XpsNameIs(krProperty, u"JobName") || krProperty.propertyValue.ePropertyType != kPropertyTypeString ||
        krProperty.propertyValue.value.propertyString == nullptr)
      continue;
    const CXString kcsName(krProperty.propertyValue.value.propertyString);
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"Job Name = %s in XpsPrepareVirtualPdevPropertyBag() for event %u",
                kcsName.GetLpcwstr(), unsigned(iEvent));
    roBag.StorePDevItemViaVirtualizedPDev(DWORD(klItemJobName), kcsName);
  }
}

void OrdanUI::XpsHandlePrintTicketDocEvents(VirtualizedPDevJobDataMgr& roBag, INT iEvent,
                                            const PrintPropertiesCollection* kpCollection) {
  const PrintPropertiesCollection* pPpcIn = kpCollection;
  X_ASSERT(pPpcIn);
  if (pPpcIn == nullptr) return;
  if (XpsReadLong(roBag, klItemStartPending) != 1) return;
  if (LONG(iEvent) >= XpsReadLong(roBag, klItemSnapshotEvent)) return;
  ByteBuffer bufDevmode;
  if (GetPrintTicketDevmodeSnapshotIfPresent(pPpcIn, bufDevmode) != S_OK) return;
  roBag.StorePDevItemViaVirtualizedPDev(klItemDevmode, bufDevmode);
  roBag.StorePDevItemViaVirtualizedPDev(klItemSnapshotEvent, LONG(iEvent));
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"XPS Document Event (%u): Saved PT's devmode snapshot to Virt PDEV.",
              unsigned(iEvent));
}

HRESULT OrdanUI::GetPrintTicketDevmodeSnapshotIfPresent(const PrintPropertiesCollection* kpCollection,
                                                        ByteBuffer& rbufDevmode) {
  rbufDevmode.clear();
  const PrintPropertiesCollection* pPpc = kpCollection;
  X_ASSERT(pPpc);
  if (pPpc == nullptr || (pPpc->numberOfProperties != 0 && pPpc->propertiesCollection == nullptr)) return S_FALSE;
  HRESULT hr = S_FALSE;
  for (ULONG i = 0; i < pPpc->numberOfProperties; ++i) {
    const PrintNamedProperty& krProperty = pPpc->propertiesCollection[i];
    if (!XpsNameIs(krProperty, u"PrintTicket") || krProperty.propertyValue.ePropertyType != kPropertyTypeBuffer)
      continue;
    const DWORD kcb = krProperty.propertyValue.value.propertyBlob.cbBuf;
    const auto* kpb = static_cast<const char*>(krProperty.propertyValue.value.propertyBlob.pBuf);
    if (kcb <= kcbSmallestTicket || kpb == nullptr) continue;
    const void* kpvOpen = std::memchr(kpb, '<', kcb);
    if (kpvOpen == nullptr) continue;
    const char* kpszXml = static_cast<const char*>(kpvOpen);
    const int kcbXml = int(kcb - DWORD(kpszXml - kpb));
    const int kcch = MultiByteToWideChar(CP_ACP, 0, kpszXml, kcbXml, nullptr, 0);
    if (kcch <= 0) X_THROW(ExceptionOutOfMemory, u"The print ticket could not be converted (%d).", int(E_OUTOFMEMORY));
    std::vector<WCHAR> vWide(size_t(kcch) + 1, 0);
    if (MultiByteToWideChar(CP_ACP, 0, kpszXml, kcbXml, vWide.data(), kcch) != kcch)
      X_THROW(ExceptionOutOfMemory, u"The print ticket could not be converted (%d).", int(E_OUTOFMEMORY));
    ByteBuffer buf;
    hr = PrintTicketManager::GetDevmodeFromPrintTicketString(vWide.data(), buf);
    rbufDevmode = hr == S_OK ? buf : ByteBuffer();
  }
  return hr;
}

void OrdanUI::CallStartDocEventsFromXpsPrintPath(HDC hdc, HANDLE hPrinter) {
  VirtualizedPDevJobDataMgr oBag(XpsBagKey(hPrinter, hdc), hPrinter, 0, XpsCapability(hPrinter));
  ByteBuffer bufDevmode;
  oBag.GetPDevItemViaVirtualizedPDev(klItemDevmode, bufDevmode);
  if (bufDevmode.empty()) {
    try {
      XDevmode oDefault;
      if (!oDefault.InitializeWithUserDefaultDevmode(hPrinter) || oDefault.GetPPublicDevmode() == nullptr)
        X_THROW(ExceptionInvalidArgument, u"The printer has no user default DEVMODE.");
      bufDevmode = XpsDevmodeBytes(oDefault.GetPPublicDevmode());
      oBag.StorePDevItemViaVirtualizedPDev(klItemDevmode, bufDevmode);
    } catch (const std::exception&) {
      X_ASSERT(0,
               u"XPS Document Event DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPOST found no devmode in any "
               u"PrintTicket and failed to get the user's default devmode.\n\nFeatures such as Accounting and "
               u"ZevOze will fail silently, but the job will continue.");
      return;
    }
  }
  if (bufDevmode.empty()) return;
  WorkflowObjectWithReusableDataModelLock oLock(m_oWorkflowWrapper);
  ByteBuffer bufName;
  oBag.GetPDevItemViaVirtualizedPDev(klItemJobName, bufName);
  std::u16string strName(bufName.size() / 2, u'\0');
  if (!strName.empty()) std::memcpy(strName.data(), bufName.data(), strName.size() * 2);
  while (!strName.empty() && strName.back() == 0) strName.pop_back();
  DWORD dwJobId = DWORD(XpsReadLong(oBag, klItemJobId));
  DOCINFOW oDocInfo{};
  oDocInfo.cbSize = 40;
  oDocInfo.lpszDocName = strName.c_str();
  DOCINFOW* pDocInfo = &oDocInfo;
  DrvDocumentEvent_STARTDOCPRE(m_oWorkflowWrapper, hPrinter, hdc, 40, &pDocInfo, 0, nullptr);
  m_oWorkflowWrapper.ReleaseReusableObjects();
  DrvDocumentEvent_STARTDOCPOST(m_oWorkflowWrapper, hPrinter, hdc, 4, &dwJobId, 0, nullptr);
  m_oWorkflowWrapper.ReleaseReusableObjects();
}
