#pragma once
// The print ticket provider of one printer: the object through which the
// platform's print ticket services reach the driver. It is handed out with
// one reference and destroyed by its last Release, by the module that made
// it. BindPrinter gives it, for its printer, a workflow object with a
// reusable model, the driver facts it reads once and the ordered feature
// handlers; every conversion then builds the call's data-model list from a
// DEVMODE's private part, runs the handlers on it and frees it before
// returning. It never starts a model of its own. Interface methods catch
// every exception at their boundary and answer E_FAIL. One call at a time:
// only the reference counts are interlocked.
#include <atomic>
#include <memory>
#include <vector>

#include "CXString.h"
#include "CommonFeatureConfigMgr.h"
#include "DataModelIds.h"
#include "FormsInfoRec.h"
#include "Printer.h"
#include "PrintTicketProvider.h"
#include "PtPcFeatureList.h"
#include "TicketsvcExport.h"

class ApplicationFeatureServices;
class AttributeBytesIndexedList;
class AttributeBytesListValue;
class ByteBuffer;
class ClientJobDataVerticalFeature;
class MSDeviceCapabilities;
class MsCachedDeviceCapabilities;
class MsFeatureManager;
class PageSizeDictionary;
class PrintSchemaXmlDocument;
class ProductData;
class ProductStringLoader;
class SourceDataIntegratorInterfaces;
class WorkflowObjectWithReusableDataModel;
class XDevmode;
class XOemPdevXps;
class IPrintCoreHelper;

class TICKETSVC_API OrdanPtProvider : public IPrintOemPrintTicketProvider {
 public:
  // One reference, counted in gDebugCopyOfComRefCount, tracked as live.
  OrdanPtProvider();
  virtual ~OrdanPtProvider();
  OrdanPtProvider(const OrdanPtProvider&) = delete;
  OrdanPtProvider& operator=(const OrdanPtProvider&) = delete;

  // IUnknown and IPrintOemPrintTicketProvider.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // Version 1 only.
  HRESULT GetSupportedVersions(HANDLE hPrinter, INT** ppVersions, INT* pcVersions) override;
  // Version other than 1: 0x80040001 with no name space, nothing bound. A
  // second bind replaces the workflow object and rebuilds the handler list.
  HRESULT BindPrinter(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* pcNamespaces,
                      BSTR** ppNamespaces) override;
  // The first helper published stays; an object without IPrintCoreHelper
  // leaves the provider without one (S_OK).
  HRESULT PublishPrintTicketHelperInterface(IUnknown* pHelper) override;
  // The private keyword name space for XPS drivers, E_NOTIMPL otherwise.
  HRESULT QueryDeviceDefaultNamespace(BSTR* pbstrNamespaceUri) override;
  HRESULT ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode, DEVMODEW* pDevmode,
                                      ULONG cbDrvPrivateSize, void* pPrivateDevmode) override;
  HRESULT ConvertDevModeToPrintTicket(ULONG cbDevmode, DEVMODEW* pDevmode, ULONG cbDrvPrivateSize,
                                      void* pPrivateDevmode, IXMLDOMDocument2* pPrintTicket) override;
  HRESULT CompletePrintCapabilities(IXMLDOMDocument2* pPrintTicket, IXMLDOMDocument2* pCapabilities) override;
  HRESULT ExpandIntentOptions(IXMLDOMDocument2* pPrintTicket) override;
  HRESULT ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) override;

  // The workflow object's XDevmode over the DEVMODE (its names cut at
  // character 31 when it has the full public size); null only noted.
  void InitializeWorkflowXDevmode(DEVMODEW* pDevmode);

  HANDLE GetPrinterHandle() const { return m_hPrinterSaved; }
  CXString GetPrinterName() const { return m_csPrinterName; }
  CXString GetPrinterModelName() const { return m_csPrinterModelName; }
  ULONGLONG GetBaseDriverCapabilities() const { return m_ullBaseDriverCapabilities; }
  ULONGLONG GetPdlType() const { return m_ullPdlType; }
  DataModelIds::tagValueEnum GetControllerFamily() const { return m_eControllerFamily; }
  IPrintCoreHelper* GetIPrintCoreHelperPtr() const { return m_pPrintCoreHelper; }
  MsFeatureManager* GetMsFeatureManager();
  MSDeviceCapabilities* GetMSDeviceCapabilities();
  bool IsAttributeBytesIndexedListInitialized() const { return m_apAttributeBytesIndexedList != nullptr; }
  WorkflowObjectWithReusableDataModel* GetWorkflowWrapperPtr() const { return m_apoWorkflowWrapper.get(); }
  XDevmode& GetWorkflowXDevmodeRef();
  SourceDataIntegratorInterfaces* GetSourceDataIntegratorInterfacesPtr();
  DWORD GetWindowsMajorVersion() const { return m_dwWindowsMajorVersion; }
  DWORD GetWindowsMinorVersion() const { return m_dwWindowsMinorVersion; }
  // The handlers in the order every method runs them.
  const PtPcFeatureList& GetFeatureHandlers() const { return m_oFeatureHandlers; }
  PtPcFeatureList& GetFeatureHandlers() { return m_oFeatureHandlers; }

  // --- Caches and services for the handlers.
  // The call's data-model list; null (after a report) outside a call.
  AttributeBytesIndexedList* GetAttributeBytesIndexedListPtr();
  // The "media-col" collection of the list, read on first request.
  AttributeBytesIndexedList* GetJobLevelMediaColAttributeBytesIndexedListPtr();
  // Writes a requested job-level collection back as "media-col".
  void SaveJobLevelMediaColAttributeBytesIndexedList();
  // The "media-col" of the list's "kvnd-effective-col", read on first request.
  AttributeBytesIndexedList* GetEffectiveMediaColAttributeBytesIndexedListPtr();
  void SaveEffectiveMediaColAttributeBytesIndexedList();
  // Throw OrdanComException (E_FAIL) when the workflow could not be bound.
  ProductData& GetProductData();
  // A new loader on every call; an earlier reference is no longer valid.
  ProductStringLoader& GetProductStringLoader();
  PageSizeDictionary& GetPageSizeDictionary();
  // Reported when the call's list has not made them yet.
  ApplicationFeatureServices& GetApplicationFeatureServicesRef();
  // "COLORCAPABLE" of the product, compared without case to "color".
  bool IsColorDevice();
  static bool IsColorCapableValue(const CXString& krcsColorCapable);
  // Over a device-capabilities object of its own, not the workflow's.
  MsCachedDeviceCapabilities& GetMsCachedDeviceCapabilities();

  // --- The call's data-model list (the conversions' steps).
  // From the DEVMODE's item 1 (a null DEVMODE: the user's default DEVMODE);
  // E_FAIL without item 1, the workflow XDevmode then holding the user's
  // default DEVMODE. Recreates the application feature services.
  HRESULT CreateDataModelAttributeBytesIndexedList(DEVMODEW* pDevmode);
  // From the ticket's DEVMODE snapshot when it is this driver's, else (also
  // without a ticket) from the user's default DEVMODE.
  HRESULT CreateDataModelAttributeBytesIndexedList(IXMLDOMDocument2* pPrintTicket);
  // Item 1 and the private part of the DEVMODE rewritten from the list;
  // E_FAIL, the DEVMODE as it was, when its private part cannot take it.
  HRESULT UpdateDevmodeFromDataModelAttributeBytesIndexedList(DEVMODEW* pDevmode);
  void FreeDataModelAttributeBytesIndexedList();
  // The device paper list filtered for tickets, as the call's handlers share
  // it: kept for the capabilities object it was read from while the call's
  // list exists, dropped with the list. Null outside a call, before the
  // first read of the call or for another capabilities object.
  const std::vector<_tag_FormsInfoRec>* FindCallPaperList(const MSDeviceCapabilities* pkoSource) const;
  // Keeps the list for the rest of the call and answers the kept one; null
  // (nothing kept) outside a call or for an object not the workflow's.
  const std::vector<_tag_FormsInfoRec>* KeepCallPaperList(const MSDeviceCapabilities* pkoSource,
                                                          std::vector<_tag_FormsInfoRec>&& rvList);

  // --- Features the core driver generates from the GPD that must not be
  // offered. Only for a driver rendering through the GPD-based module
  // (base capability 1); S_OK, or the last failed deletion's result.
  HRESULT DeleteFeatureNodesForGpdCustomCallbacks(PrintSchemaXmlDocument& roDocument);
  HRESULT DeleteFeatureNodesForUnwantedGpdFeatures(PrintSchemaXmlDocument& roDocument);
  // --- The job ticket of a spooled XPS job (for the XPS filter exports).
  // S_OK with a ticket, S_FALSE when the generation wrote none, E_FAIL for a
  // job the generation refused (it must not print), the HRESULT of an
  // OrdanComException on the way, or E_FAIL for any other exception of the
  // family (none leaves). The buffer is cleared first and is empty after a
  // failure.
  HRESULT GetOrdanJtkfJobTicket(DWORD dwJobId, XDevmode& rXDevmode, ByteBuffer& rbufJobTicket);
  // A driver's DEVMODE without the model's settings (the printer's own
  // default) as the UI plug-in validates it for printing: the model's
  // defaults with the DEVMODE's public fields. Empty for a DEVMODE that
  // carries the settings, is not the driver's, or when no model is built.
  ByteBuffer GetDevmodeWithModelSettings(DEVMODEW* pDevmode);
  // A collection's list as the value of its feature in a settings list.
  static AttributeBytesListValue AsCollectionValue(const AttributeBytesIndexedList& kroList);
  // Rebuilds the job's LAN fax data file from client job data parameter 44
  // under a new GUID name in the temporary folder, made new and private to
  // the spooler (never an existing file or a link), and hands the name to
  // the job's LAN fax feature. False when the data could not be turned into
  // the file; true without parameter 44.
  bool GetZevOzeDataFileFromClientJobData(DWORD dwJobId, ClientJobDataVerticalFeature& roClientJobData,
                                          XOemPdevXps& roJobData);

  // The enforced settings of the XML pre-configuration, kept across calls.
  const std::vector<ConfigSettingEntry>& GetEnforcedSettingsCache() const { return m_vEnforcedSettingsCache; }

 private:
  HRESULT DeleteFeatureNodesOfList(PrintSchemaXmlDocument& roDocument, const LPCWSTR* kppszNames, size_t cNames);
  // The ticket's snapshot gives the call's list only when it was made for
  // this product and has the caller's size.
  bool IsSnapshotForThisDevmode(const ByteBuffer& krbufSnapshot, const DEVMODEW* kpDevmode);
  // The ticket's settings merged through the driver into a DEVMODE of its
  // size; the list is rebuilt from it and written into it.
  HRESULT MergeThroughDriver(DEVMODEW* pDevmode, ULONG cbDevmode);
  void CreateOrRecreateWorkflowInstanceAndPtPcCache();
  // The handlers of BindPrinter, at their positions.
  void AppendFeatureHandlers();
  HRESULT BindPrinter_impl(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* pcNamespaces,
                           BSTR** ppNamespaces);
  void PublishHelperToJobData();
  void RefreshDeviceCapabilityCachesIfNeeded();
  void ThrowIfWorkflowNotInitialized() const;

  std::atomic<ULONG> m_cRef;
  HANDLE m_hPrinterSaved;
  IPrintCoreHelper* m_pPrintCoreHelper;
  ULONGLONG m_ullPdlType;
  ULONGLONG m_ullBaseDriverCapabilities;
  DWORD m_dwWindowsMajorVersion;
  DWORD m_dwWindowsMinorVersion;
  PtPcFeatureList m_oFeatureHandlers;
  Printer m_oPrinter;
  CXString m_csPrinterName;
  CXString m_csPrinterModelName;
  std::vector<ConfigSettingEntry> m_vEnforcedSettingsCache;
  std::unique_ptr<WorkflowObjectWithReusableDataModel> m_apoWorkflowWrapper;
  DataModelIds::tagValueEnum m_eControllerFamily;
  std::unique_ptr<ProductStringLoader> m_apProductStringLoader;
  std::unique_ptr<PageSizeDictionary> m_apPageSizeDictionary;
  std::unique_ptr<AttributeBytesIndexedList> m_apAttributeBytesIndexedList;
  std::unique_ptr<AttributeBytesIndexedList> m_apJobLevelMediaColAttributeBytesIndexedList;
  std::unique_ptr<AttributeBytesIndexedList> m_apEffectiveColAttributeBytesIndexedList;
  std::unique_ptr<AttributeBytesIndexedList> m_apEffectiveMediaColAttributeBytesIndexedList;
  std::unique_ptr<MsCachedDeviceCapabilities> m_apMsCachedDeviceCapabilities;
  // The DEVMODE snapshot of the last ticket read: the workflow XDevmode and
  // the application feature services keep pointing into it.
  std::unique_ptr<ByteBuffer> m_apbufTicketDevmodeSnapshot;
  // The driver's merged DEVMODE of the last ticket conversion, which the
  // workflow XDevmode keeps.
  std::unique_ptr<ByteBuffer> m_apbufMergedDevmode;
  // The call's paper list and the capabilities object it came from.
  bool m_fCallPaperList = false;
  const MSDeviceCapabilities* m_pkoCallPaperListSource = nullptr;
  std::vector<_tag_FormsInfoRec> m_vCallPaperList;
};
