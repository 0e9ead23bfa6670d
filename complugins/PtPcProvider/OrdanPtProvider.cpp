/*
 * Creates, binds and destroys a COM object that works on print tickets for one printer.
 * BindPrinter supplies its state: it saves the printer handle, reads driver capabilities and the
 * system version, builds the workflow wrapper and ends with a list of feature handlers.
 * ValidatePrintTicket passes the caller's XML through that list. The accessors at the end reach
 * through the wrapper, so they throw before a bind has made one. A helper has to be published
 * before the bind if BindPrinter is to store it in the job data for the UI plug-in of the same
 * process.
 */
#include "OrdanPtProvider.h"

#include <new>

#include "Application.h"
#include "ApplicationFeatureServices.h"
#include "AttributeBytesIndexedList.h"
#include "Bstr.h"
#include "ByteBuffer.h"
#include "CommonConfigurationDataManager.h"
#include "DriverLoadedContext.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "PageSizeDictionary.h"
#include "PcPageImageableSize.h"
#include "PerformanceScopeTimer.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlugInPerformanceScopes.h"
#include "PrintCoreHelper.h"
#include "PrintDriver.h"
#include "PrintSchemaXmlDocument.h"
#include "PrintTicketXmlDocument.h"
#include "PtPcCollate.h"
#include "PtPcJobBindAllDocuments.h"
#include "PtPcJobCopiesAllDocuments.h"
#include "PtPcJobDuplexAllDocumentsContiguously.h"
#include "PtPcJobHolePunch.h"
#include "PtPcJobNUpAllDocumentsContiguously.h"
#include "PtPcJobOrdanJtkfJobTicket.h"
#include "PtPcJobSimpleSecurePrint.h"
#include "PtPcPageColorFeatures.h"
#include "PtPcPageInputBin.h"
#include "PtPcPageMediaColor.h"
#include "PtPcPageMediaSize.h"
#include "PtPcPageMediaType.h"
#include "PtPcPageOrientation.h"
#include "PtPcPageOutputQuality.h"
#include "PtPcPageResolution.h"
#include "PtPcStaple.h"
#include "PtProviderBoundary.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "Spooler.h"
#include "TicketsvcModule.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

namespace {

// The top bit is set, so a caller testing hr < 0 sees a failure. The literal does not fit a signed
// 32-bit value, hence the cast.
constexpr HRESULT khrUnsupportedVersion = static_cast<HRESULT>(0x80040001);
constexpr ULONGLONG kullPdlMask = 0x807C0;
constexpr ULONGLONG kullBaseCapabilitiesMask = 0xF;
// This is bit 10, which lies inside kullPdlMask (0x807C0 covers bits 6 to 10 and bit 19).
// BindPrinter_impl asks for m_ullPdlType with that mask, so the mask must keep bit 10 for the XPS
// tests below to work.
constexpr ULONGLONG kullXpsRenderModule = 0x400;
// The job-data items through which the UI plug-in of this process borrows
// the core driver's helper.
constexpr LONG klHelperPointerItem = 40;
// An address means nothing in another process, so the process id stored beside it lets a reader
// tell whether the helper's address is usable.
constexpr LONG klHelperProcessItem = 41;
constexpr ULONGLONG kullJobDataCapabilities = 1024;
// The private capability the UI plug-in answers by refreshing its caches.
constexpr WORD kwRefreshDeviceCapabilityCaches = 61441;

void ShowException(const std::exception* kpoException, int iLine, LPCWSTR pszMethod) {
  ptpcboundary::ShowException(kpoException, __FILE__, iLine, pszMethod);
}

// __FILE__ is expanded in this wrapper, so reports name this source file, while the line number is
// the one the calling method passes in.
template <class Body>
HRESULT AtBoundary(LPCWSTR pszMethod, int iLine, Body&& body) {
  return ptpcboundary::AtBoundary(pszMethod, __FILE__, iLine, static_cast<Body&&>(body));
}

}  // namespace

// Release takes one off both counters for each reference, so the first reference, which no AddRef
// call makes, is counted in both here.
OrdanPtProvider::OrdanPtProvider()
    : m_cRef(1),
      m_hPrinterSaved(nullptr),
      m_pPrintCoreHelper(nullptr),
      m_ullPdlType(0),
      m_ullBaseDriverCapabilities(0),
      m_dwWindowsMajorVersion(0),
      m_dwWindowsMinorVersion(0),
      m_eControllerFamily(DataModelIds::VAL_UNSPECIFIED) {
  ++gDebugCopyOfComRefCount;
  GetPtProviderTracker().StartTrackingThisObject(this);
}

OrdanPtProvider::~OrdanPtProvider() {
  if (DriverLoadedContext().IsApplicationOrSplWow64Context()) {
    // Only a provider with a printer handle has a bag to release; without one the manager is made
    // with capability 0 and not asked for anything.
    VirtualizedPDevJobDataMgr oJobData(m_hPrinterSaved, m_hPrinterSaved, 0,
                                       m_hPrinterSaved != nullptr ? kullJobDataCapabilities : 0);
    if (m_hPrinterSaved != nullptr) oJobData.ReleaseVirtualPDevPropertyBag();
  }
  // This comes after the job data is released, because PublishHelperToJobData stored the helper's
  // bare address there without taking a reference for it.
  if (m_pPrintCoreHelper != nullptr) m_pPrintCoreHelper->Release();
  m_pPrintCoreHelper = nullptr;
  X_ASSERT(0 == m_cRef);
  m_apMsCachedDeviceCapabilities.reset();
  FreeDataModelAttributeBytesIndexedList();
  m_apPageSizeDictionary.reset();
  m_apProductStringLoader.reset();
  // The workflow's XDevmode points into the two DEVMODE buffers reset below, so the workflow has
  // to go first. Implicit destruction would do the opposite: members die in reverse order of
  // declaration, and the buffers are declared after the wrapper.
  m_apoWorkflowWrapper.reset();
  m_apbufTicketDevmodeSnapshot.reset();
  m_apbufMergedDevmode.reset();
  m_vEnforcedSettingsCache.clear();
  m_oFeatureHandlers.Clear();
}

// Both interface ids yield the same address, as COM identity demands for IUnknown, because the
// class has a single interface base. For another id the output is set to null before E_NOINTERFACE
// is returned.
HRESULT OrdanPtProvider::QueryInterface(REFIID riid, void** ppv) {
  return AtBoundary(u"OrdanPtProvider::QueryInterface", __LINE__, [&]() -> HRESULT {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IPrintOemPrintTicketProvider)) {
      *ppv = static_cast<IPrintOemPrintTicketProvider*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  });
}

ULONG OrdanPtProvider::AddRef() {
  ++gDebugCopyOfComRefCount;
  return ++m_cRef;
}

ULONG OrdanPtProvider::Release() {
  --gDebugCopyOfComRefCount;
  // The result of the atomic decrement is kept in a local: once it is done, another thread may
  // release the last reference and destroy the object, so m_cRef must not be read again.
  const ULONG cRef = --m_cRef;
  if (cRef != 0) return cRef;
  GetPtProviderTracker().StopTrackingThisObject(this);
  try {
    delete this;
  } catch (const std::exception& e) {
    ShowException(&e, __LINE__, u"OrdanPtProvider::Release");
  } catch (...) {
    ShowException(nullptr, __LINE__, u"OrdanPtProvider::Release");
  }
  return 0;
}

// The array comes from CoTaskMemAlloc, so the caller frees it with CoTaskMemFree. BindPrinter_impl
// accepts exactly the version listed here, so the two have to change together.
HRESULT OrdanPtProvider::GetSupportedVersions(HANDLE, INT** ppVersions, INT* pcVersions) {
  if (ppVersions == nullptr || pcVersions == nullptr) return E_INVALIDARG;
  *ppVersions = static_cast<INT*>(CoTaskMemAlloc(sizeof(INT)));
  if (*ppVersions == nullptr) {
    *pcVersions = 0;
    return E_OUTOFMEMORY;
  }
  *pcVersions = 1;
  (*ppVersions)[0] = 1;
  return S_OK;
}

HRESULT OrdanPtProvider::BindPrinter(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* pcNamespaces,
                                     BSTR** ppNamespaces) {
  PerformanceScopeTimer oScope(GetPlugInPerformanceScopes(), u"OrdanPtProvider::BindPrinter", __LINE__);
  return AtBoundary(u"OrdanPtProvider::BindPrinter", __LINE__,
                    [&] { return BindPrinter_impl(hPrinter, version, pOptions, pcNamespaces, ppNamespaces); });
}

// The order matters: the handle is saved first, since the later steps read it; the wrapper
// precedes the workflow type, the seeding and the cache refresh; the handlers come last, when the
// facts they can ask the provider for are in place.
HRESULT OrdanPtProvider::BindPrinter_impl(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* pcNamespaces,
                                          BSTR** ppNamespaces) {
  if (pOptions == nullptr || pcNamespaces == nullptr || ppNamespaces == nullptr || hPrinter == nullptr)
    return E_INVALIDARG;
  *pcNamespaces = 0;
  *ppNamespaces = nullptr;
  // Tested before a member changes: a call with version 2 clears the two outputs and leaves an
  // earlier bind in force.
  if (version != 1) return khrUnsupportedVersion;

  // The handle is stored as passed in and is still used by the destructor, so it has to stay open
  // as long as the provider lives.
  m_hPrinterSaved = hPrinter;
  m_oPrinter.SetPrinterHandle(m_hPrinterSaved, false);
  m_oPrinter.GetPrinterName(m_csPrinterName);
  m_oPrinter.GetPrintDriverName(m_csPrinterModelName);
  PublishHelperToJobData();

  PrintDriver oDriver;
  m_ullPdlType = oDriver.GetDriverCapability(m_hPrinterSaved, kullPdlMask);
  m_ullBaseDriverCapabilities = oDriver.GetDriverCapability(m_hPrinterSaved, kullBaseCapabilitiesMask);

  OSVERSIONINFOW oVersion{};
  // GetVersionExW fails unless this size is set, and both numbers then keep their earlier values,
  // 0 on a first bind. Newer Windows releases report the version that the host process's manifest
  // declares, which can be lower than the real one.
  oVersion.dwOSVersionInfoSize = sizeof(oVersion);
  if (GetVersionExW(&oVersion)) {
    m_dwWindowsMajorVersion = oVersion.dwMajorVersion;
    m_dwWindowsMinorVersion = oVersion.dwMinorVersion;
  }

  CreateOrRecreateWorkflowInstanceAndPtPcCache();
  const DWORD dwWorkflowType = m_apoWorkflowWrapper->GetWorkFlowType();
  // Seeding comes before RefreshDeviceCapabilityCachesIfNeeded, which validates the caches of this
  // same capabilities object.
  m_apoWorkflowWrapper->GetMSDeviceCapabilities()->InitializeWithSeeding(m_hPrinterSaved, dwWorkflowType);

  Printer oPrinter;
  oPrinter.SetPrinterHandle(m_hPrinterSaved, false);
  oPrinter.GetPrinterName(m_csPrinterName);
  if (dwWorkflowType == 2 || dwWorkflowType == 3) {
    // For workflow types 2 and 3 the product's model name replaces the driver name read above,
    // with the printer's stored data as fallback. With type 1, say, the driver name stays.
    // GetProductData throws if the workflow did not initialize, which ends the bind.
    const CXString csModelName = GetProductData().GetModelName();
    m_csPrinterModelName = !csModelName.IsEmpty()
                               ? csModelName
                               : oPrinter.GetPrinterDataString(u"PrinterDriverData", u"xHylCurrentModel");
  }

  RefreshDeviceCapabilityCachesIfNeeded();
  *pOptions = OEMPT_DEFAULT;

  HRESULT hr = S_OK;
  // The caller frees what it gets here, so the array and its string come from the allocators COM
  // expects. Without the XPS bit the count stays 0.
  if ((m_ullPdlType & kullXpsRenderModule) != 0) {
    *pcNamespaces = 1;
    *ppNamespaces = static_cast<BSTR*>(CoTaskMemAlloc(sizeof(BSTR)));
    if (*ppNamespaces == nullptr) {
      *pcNamespaces = 0;
      hr = E_OUTOFMEMORY;
    } else {
      (*ppNamespaces)[0] = SysAllocString(PRIVATE_KEYWORDS_NS_URI);
      if ((*ppNamespaces)[0] == nullptr) hr = E_OUTOFMEMORY;
    }
  }
  // Reached whatever hr holds: a failed allocation above is reported only after the handlers are
  // built.
  AppendFeatureHandlers();
  return hr;
}

// Only in an application or the 32-bit host, where the UI plug-in of the
// same process reads both items back right after the bind.
void OrdanPtProvider::PublishHelperToJobData() {
  if (!DriverLoadedContext().IsApplicationOrSplWow64Context() || m_pPrintCoreHelper == nullptr ||
      m_hPrinterSaved == nullptr || m_hPrinterSaved == INVALID_HANDLE_VALUE)
    return;
  VirtualizedPDevJobDataMgr oJobData(m_hPrinterSaved, m_hPrinterSaved, 0, kullJobDataCapabilities);
  const ULONGLONG ullHelper = reinterpret_cast<ULONGLONG>(m_pPrintCoreHelper);
  ByteBuffer oHelper(DWORD(sizeof(ullHelper)), BYTE(0));
  // Eight bytes, lowest first, in a 32-bit process as in a 64-bit one: the address 0x12345678 is
  // stored as 78 56 34 12 00 00 00 00.
  for (DWORD n = 0; n < sizeof(ullHelper); ++n) oHelper.getLpbyte()[n] = BYTE(ullHelper >> (8 * n));
  oJobData.StorePDevItemViaVirtualizedPDev(klHelperPointerItem, oHelper);
  oJobData.StorePDevItemViaVirtualizedPDev(klHelperProcessItem, LONG(GetCurrentProcessId()));
}

void OrdanPtProvider::RefreshDeviceCapabilityCachesIfNeeded() {
  CommonConfigurationDataManager oCommonConfiguration;
  const bool fCommonConfiguration = oCommonConfiguration.GetCommonConfigurationDataAvailableFlag(m_csPrinterName);
  const bool fCustomMediaTypes = oCommonConfiguration.GetCustomMediaTypeSourceAvailableFlag(m_csPrinterName);
  const HRESULT hr = m_apoWorkflowWrapper->GetMSDeviceCapabilities()->ValidateCachesForMostCommonCapabilities(0, true, false);
  // All three conditions must agree before the refresh is skipped. If validation gives S_OK but
  // the custom media type flag is set, the caches are still refreshed.
  if (hr >= 0 && !fCommonConfiguration && !fCustomMediaTypes) return;
  Printer oPrinter;
  // DeviceCapabilitiesW takes a printer and a port name, and level 5 carries both.
  const auto* kpoInfo = static_cast<const PRINTER_INFO_5W*>(oPrinter.GetPrinterInfo(m_hPrinterSaved, 5));
  if (kpoInfo == nullptr) return;
  // The result is not looked at, so a failed refresh does not fail the bind.
  DeviceCapabilitiesW(kpoInfo->pPrinterName, kpoInfo->pPortName, kwRefreshDeviceCapabilityCaches, nullptr, nullptr);
}

void OrdanPtProvider::CreateOrRecreateWorkflowInstanceAndPtPcCache() {
  X_ASSERT(Printer::IsValidHandle(m_hPrinterSaved));
  // The old wrapper is destroyed before its successor is made, so pointers obtained through the
  // accessors before a second bind must not be used after it.
  m_apoWorkflowWrapper.reset();
  m_apoWorkflowWrapper = std::make_unique<WorkflowObjectWithReusableDataModel>();
  m_apoWorkflowWrapper->m_iLockCount = 1;
  m_apoWorkflowWrapper->InitializeWorkflow(m_hPrinterSaved);
  X_ASSERT(m_apoWorkflowWrapper->IsWorkflowInitialized(),
           u"Unable to get a workflow object in OrdanPtProvider::CreateOrRecreateWorkflowInstanceAndPtPcCache().");
  m_eControllerFamily = m_apoWorkflowWrapper->GetProductDataObj()->GetControllerFamily(true);
}

// The provider owns this list, so a handler must not hold a counted reference back to the
// provider, or the count could never reach zero.
void OrdanPtProvider::AppendFeatureHandlers() {
  // A bind starts the list from empty, so that binding again holds one set.
  m_oFeatureHandlers.Clear();
  // Positions 1 to 16 in the order every method runs them, then, in the
  // print connector service only, 17 (hole punch) and 18 (binding). Each
  // handler is appended here at its position as it is built.
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcJobSimpleSecurePrint>(this));               // 1
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcJobCopiesAllDocuments>(this));              // 2
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcCollate>(this));                            // 3
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcJobDuplexAllDocumentsContiguously>(this));  // 4
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcJobOrdanJtkfJobTicket>(this));              // 5
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcPageColorFeatures>(this));  // 6
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcPageInputBin>(this));       // 7
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcPageOrientation>(this));    // 8
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcPageResolution>(this));     // 9
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcPageOutputQuality>(this));  // 10
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcPageMediaType>(this));      // 11
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcPageMediaColor>(this));     // 12
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcPageMediaSize>(this));     // 13
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PcPageImageableSize>(this));  // 14
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcStaple>(this));                          // 15
  m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcJobNUpAllDocumentsContiguously>(this));  // 16
  // Decided at bind time: the list holds 16 or 18 handlers until the next bind.
  if (Application::IsCallingApplicationUniveralPrintAPP()) {
    m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcJobHolePunch>(this));         // 17
    m_oFeatureHandlers.Append(OdqSharedPtr<PtPcFeature>::Make<PtPcJobBindAllDocuments>(this));  // 18
  }
}

HRESULT OrdanPtProvider::PublishPrintTicketHelperInterface(IUnknown* pHelper) {
  return AtBoundary(u"OrdanPtProvider::PublishPrintTicketHelperInterface", __LINE__, [&]() -> HRESULT {
    if (pHelper == nullptr) return E_INVALIDARG;
    if (m_pPrintCoreHelper != nullptr) return S_OK;
    void* pv = nullptr;
    const HRESULT hr = pHelper->QueryInterface(IID_IPrintCoreHelper, &pv);
    if (hr == E_NOINTERFACE) return S_OK;
    if (hr < 0) return hr;
    // The reference QueryInterface took is kept, so no AddRef is needed, and the destructor gives
    // it back.
    m_pPrintCoreHelper = static_cast<IPrintCoreHelper*>(pv);
    return S_OK;
  });
}

HRESULT OrdanPtProvider::QueryDeviceDefaultNamespace(BSTR* pbstrNamespaceUri) {
  if (pbstrNamespaceUri == nullptr) return E_INVALIDARG;
  // The PDL bits are 0 until a bind has read them, so an unbound provider answers E_NOTIMPL even
  // for an XPS driver.
  if ((m_ullPdlType & kullXpsRenderModule) == 0) return E_NOTIMPL;
  *pbstrNamespaceUri = SysAllocString(PRIVATE_KEYWORDS_NS_URI);
  return *pbstrNamespaceUri != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT OrdanPtProvider::ExpandIntentOptions(IXMLDOMDocument2* pPrintTicket) {
  static constexpr LPCWSTR kpszMethod = u"OrdanPtProvider::ExpandIntentOptions";
  X_DEBUG_MSG(DebugMessageCategories::ptpcdll, u"PTPC: ExpandIntentOptions() called.");
  if (pPrintTicket == nullptr) return E_INVALIDARG;
  // No intent is expanded: the ticket is only prepared as for every method.
  return AtBoundary(kpszMethod, __LINE__, [&]() -> HRESULT {
    PrintTicketXmlDocument oTicket(pPrintTicket);
    return S_OK;
  });
}

HRESULT OrdanPtProvider::ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) {
  static constexpr LPCWSTR kpszMethod = u"OrdanPtProvider::ValidatePrintTicket";
  PerformanceScopeTimer oScope(GetPlugInPerformanceScopes(), kpszMethod, __LINE__);
  X_DEBUG_MSG(DebugMessageCategories::ptpcdll, u"PTPC: ValidatePrintTicket() called.");
  if (pBaseTicket == nullptr) return E_INVALIDARG;
  return AtBoundary(kpszMethod, __LINE__, [&]() -> HRESULT {
    PrintTicketXmlDocument oTicket(pBaseTicket);
    // Before a bind the list is empty, and no handler looks at the ticket.
    return m_oFeatureHandlers.ValidatePrintTicket(oTicket);
  });
}

void OrdanPtProvider::InitializeWorkflowXDevmode(DEVMODEW* pDevmode) {
  // Fetched before the null test, so an unbound provider throws even for a null DEVMODE instead of
  // only noting it.
  XDevmode& roXDevmode = GetWorkflowXDevmodeRef();
  if (pDevmode == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    return;
  }
  roXDevmode.Initialize(pDevmode);
}

// The manager belongs to the wrapper, so callers must not delete it or keep it across another
// bind.
MsFeatureManager* OrdanPtProvider::GetMsFeatureManager() {
  ThrowIfWorkflowNotInitialized();
  return m_apoWorkflowWrapper->GetMsFeatureManager();
}

MSDeviceCapabilities* OrdanPtProvider::GetMSDeviceCapabilities() {
  ThrowIfWorkflowNotInitialized();
  return m_apoWorkflowWrapper->GetMSDeviceCapabilities();
}

XDevmode& OrdanPtProvider::GetWorkflowXDevmodeRef() {
  ThrowIfWorkflowNotInitialized();
  return *static_cast<XDevmode*>(m_apoWorkflowWrapper->GetXDevmode());
}

SourceDataIntegratorInterfaces* OrdanPtProvider::GetSourceDataIntegratorInterfacesPtr() {
  // A missing manager gives null, but a missing workflow throws, so callers have both outcomes to
  // handle.
  MsFeatureManager* poManager = GetMsFeatureManager();
  return poManager != nullptr ? poManager->GetSourceDataIntegratorInterfacesPtr() : nullptr;
}

// Before a bind there is no workflow object to hand out.
void OrdanPtProvider::ThrowIfWorkflowNotInitialized() const {
  // Only the wrapper's existence is tested. GetProductData is stricter and also asks whether the
  // workflow was initialized.
  if (m_apoWorkflowWrapper == nullptr) X_THROW_COM(E_FAIL, u"Failed because workflow instantiation failed!");
}
