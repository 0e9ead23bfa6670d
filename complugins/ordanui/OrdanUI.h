#pragma once
// The UI plug-in object: the core UI driver drives the whole plug-in
// through it. It holds the helper interfaces the core driver publishes
// (IPrintCoreHelper first; IPrintOemDriverUI only while no core helper is
// had from that call), the first CommonUIProp block, and two workflow
// objects: m_oWorkflowWrapper for the DEVMODE, capability, printer and
// document calls (used under its lock), and the GUI sessions' one, whose
// lock count stays 1. Reference counts are interlocked and summed in the
// module's OrdanUI count; the factory is the only creator, and the last
// Release stops tracking the object, then deletes it. The publish state
// only moves forward: 0 none, 1 published, 2 core helper held.
#include <atomic>
#include <map>
#include <memory>

#include "CXString.h"
#include "PlatformTypes.h"
#include "PrintOemUI.h"
#include "PrinterSheetsObserver.h"
#include "StaticLibCriticalResource.h"
#include "WorkflowObjectWithReusableDataModel.h"

class ByteBuffer;
class CXString;
class Printer;
class DataModelFeatureServices;
class DriverLoadedContext;
class MsFeatureManager;
class MSDeviceCapabilities;
class PerformanceScopeDataType;
class PerformanceScopes;
class XDevmode;
class VirtualizedPDevJobDataMgr;
class ZevOzeVerticalFeature;
class ClientJobDataVerticalFeature;
struct _JOB_INFO_2W;
typedef _JOB_INFO_2W JOB_INFO_2W;
class IPrintCoreHelper;

class OrdanUI : public IPrintOemUI2 {
 public:
  // One reference, counted in the module's OrdanUI references.
  OrdanUI();
  ~OrdanUI() override;
  OrdanUI(const OrdanUI&) = delete;
  OrdanUI& operator=(const OrdanUI&) = delete;

  // IUnknown, IPrintOemUI and IPrintOemUI2 answer; anything else gives a
  // null pointer and E_NOINTERFACE.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // Modes 1, 3, 4 and 5 with a size pointer; E_FAIL and the last error
  // otherwise (ERROR_INVALID_PARAMETER, ERROR_INSUFFICIENT_BUFFER with the
  // needed 4, ERROR_NOT_SUPPORTED for the publisher information, needed 0).
  HRESULT GetInfo(DWORD dwMode, void* pBuffer, DWORD cbSize, DWORD* pcbNeeded) override;
  // Sizes, defaults, converts and merges the private part; always S_OK
  // (failures go to the debug log). A merge in an application goes through
  // the printer's DEVMODE cache unless the input is marked 4321 or
  // 0xBAADF00D; nothing is merged before phase 1 of the installation.
  HRESULT DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
  // S_OK once the core helper is held (or the driver UI helper now is);
  // E_FAIL when the object offers neither still missing.
  HRESULT PublishDriverInterface(IUnknown* pIUnknown) override;
  // The first call keeps the block and adds no items; the second hides the
  // core driver's items: on the device sheet all of them when an item named
  // "#HIDE_DEV_SET_TAB#" is among them, on the document sheet all but the
  // paper form.
  HRESULT CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) override;
  // The sheets of the document (printing preferences) and of the printer:
  // the queue's installation is checked (a forced install as administrator,
  // up to 31 one-second waits on a phase 1 running elsewhere), the GUI
  // workflow is bound and adds the pages; the destroy saves what the sheet
  // left. E_FAIL (last error ERROR_INVALID_PARAMETER) for a missing or
  // wrong-version block; any other reason than init, destroy and set-result
  // is S_OK, Result 0. The printer sheets fail on a handle the spooler
  // rejects.
  HRESULT DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  HRESULT DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  // Without a core helper the core driver's page before the plug-in's group
  // is deleted through pfnComPropSheet; only a group index of at least 2
  // has such a page (true when the call was made).
  static bool DeletePageBeforePluginGroup(PPROPSHEETUI_INFO pPSUIInfo);
  HRESULT DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, DEVMODEW* pPublicDM,
                          void* pOEMDM) override;
  HRESULT DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, LPWSTR pDeviceName, WORD wCapability,
                             void* pOutput, DEVMODEW* pPublicDM, void* pOEMDM, DWORD dwOld, DWORD* pdwResult) override;
  // Levels 1 and 2: the queue is upgraded (event 10500), S_OK; a higher
  // level or no record is E_FAIL, the queue untouched.
  HRESULT UpgradePrinter(DWORD dwLevel, BYTE* pDriverUpgradeInfo) override;
  // S_OK for every event handled; adding a connection (1, 9) also holds the
  // printer-event lock.
  HRESULT PrinterEvent(LPWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) override;
  // The product data folders no queue uses and, for the driver events that
  // remove it, the low-rights storage and port monitor no driver needs go;
  // always S_OK.
  HRESULT DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, BYTE* pDriverInfo, LPARAM lParam) override;
  // What a printer event or an upgrade does to the queue, under the
  // workflow's claim: the handle the event needs, the per-user repairs,
  // both initialisation phases, the print processor of an initialise, the
  // clean-up after removals. Failures are shown and the next step runs.
  void PrinterEventInitalizeDeleteAndPrinterUpgradeHandler(LPCWSTR pszPrinterName, INT iEvent);
  HRESULT QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, DEVMODEW* pPublicDM, void* pOEMDM,
                            ULONG ulQueryMode, void* pvProfileData, ULONG* pcbProfileData,
                            FLONG* pflProfileData) override;
  HRESULT FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) override;
  HRESULT UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap, LPWSTR pwstrCartridges) override;
  // A bad printer handle is reported and answered E_NOTIMPL.
  HRESULT QueryJobAttributes(HANDLE hPrinter, DEVMODEW* pDevmode, DWORD dwLevel, BYTE* lpAttributeInfo) override;
  // S_OK for the document sheet once the core helper is held, else
  // E_NOTIMPL (the core driver shows its standard pages).
  HRESULT HideStandardUI(DWORD dwMode) override;
  // The document events of the core driver. A printer handle failing the
  // spooler's test gives E_FAIL and the result -1; XPS-class drivers are not
  // handled here yet (result 0); the others go to the dispatcher.
  HRESULT DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut,
                        INT* piResult) override;
  // S_OK always. A queue not installed gives the result 0 and nothing else;
  // up to 31 one-second waits on an installation's phase 1; then every
  // event runs under m_oWorkflowWrapper's lock. The filter query lists 13
  // codes when it has room for them (result 1), else only says 13.
  // XPS-class drivers: the device-context road and the XPS print path,
  // whose events carry a property collection.
  HRESULT GdiDocumentEventHandlerForXpsDrivers(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, void* pvIn,
                                               ULONG cbOut, void* pvOut, INT* piResult);
  HRESULT XpsDocumentEventHandlerForXpsDrivers(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, void* pvIn,
                                               ULONG cbOut, void* pvOut, INT* piResult);
  // A driver whose job data lives in the virtual PDEV bag (an XPS or PDF
  // language) keeps the context's DEVMODE there as item 1, for the document
  // start to read, and lets the context's bag go with the context, whichever
  // road its events take (a driver on a GDI base driver takes the road of
  // the other drivers).
  static void KeepJobDevmodeInBag(HANDLE hPrinter, HDC hdc, const DEVMODEW* kpDevmode);
  static void ReleaseJobBag(HANDLE hPrinter, HDC hdc);
  // A new job identifier starts a fresh bag (start handlers pending, no
  // snapshot yet); the job name is kept as item 7.
  void XpsPrepareVirtualPdevPropertyBag(VirtualizedPDevJobDataMgr& roBag, HANDLE hPrinter, HDC hdc, INT iEvent,
                                        const struct PrintPropertiesCollection* kpCollection);
  // The broadest ticket's DEVMODE snapshot becomes item 1 (job before
  // document before page; the first of a level stays).
  void XpsHandlePrintTicketDocEvents(VirtualizedPDevJobDataMgr& roBag, INT iEvent,
                                     const struct PrintPropertiesCollection* kpCollection);
  // S_OK with the DEVMODE of the last "PrintTicket" blob over 2000 bytes
  // that holds one, S_FALSE when none does, or the extraction's failure.
  static HRESULT GetPrintTicketDevmodeSnapshotIfPresent(const struct PrintPropertiesCollection* kpCollection,
                                                        ByteBuffer& rbufDevmode);
  // The start-of-document handlers with the bag's DEVMODE (the user's
  // default when none), job name and identifier.
  void CallStartDocEventsFromXpsPrintPath(HDC hdc, HANDLE hPrinter);
  HRESULT DocumentEventHandlerForNonXpsDrivers(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, void* pvIn,
                                               ULONG cbOut, void* pvOut, INT* piResult);
  // The device-context events; each returns 1. The PRE events hand the core
  // driver a merged, validated DEVMODE of the local heap (null when none
  // could be made); the POST events free it.
  LONG DrvDocumentEvent_CREATEDCPRE(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                    ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  LONG DrvDocumentEvent_CREATEDCPOST(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                     ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  LONG DrvDocumentEvent_RESETDCPRE(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                   ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  LONG DrvDocumentEvent_RESETDCPOST(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                    ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  // The start of a document: the device may hide the document name, a
  // print-to-file target becomes item 3, the cancelled flag is cleared.
  LONG DrvDocumentEvent_STARTDOCPRE(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                    ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  // The job start: its name, who printed it from where, and the job-status
  // monitor. Always 1; a refusal cancels the job.
  LONG DrvDocumentEvent_STARTDOCPOST(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                     ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  LONG DrvDocumentEvent_ENDDOCPRE(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                  ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  LONG DrvDocumentEvent_ENDDOCPOST(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                   ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  LONG DrvDocumentEvent_ABORTDOC(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                 ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  // Sets the cancelled flag; an EMF job is deleted (item 4), so is the job
  // of an XPS or PDF driver; any other job's output goes to "NUL" (items 5
  // and 6). Item 59 in every case.
  void CancelPrintJob(HANDLE hPrinter, HDC hdc, DWORD dwJobId);
  // XPS and PDF drivers: the spooler job's name when the device hides names,
  // and item 7.
  void MaskJobName(HANDLE hPrinter, HDC hdc, DWORD dwJobId);
  // Job data of the context (the printer's bag for hdc -1); texts carry
  // their terminating zero.
  // The filter query of the document events: the events this path wants, or
  // how many it needs when the caller's room is too small (false, no result).
  static bool AnswerDocEventFilter(void* pvOut, const DWORD* kadwEvents, UINT cEvents, LONG& rlResult);
  static void StoreJobDataText(HANDLE hPrinter, HDC hdc, LONG lItemId, const CXString& krcsText);
  static void StoreJobDataLong(HANDLE hPrinter, HDC hdc, LONG lItemId, LONG lValue);
  static bool ReadJobDataItem(HANDLE hPrinter, HDC hdc, LONG lItemId, ByteBuffer& rbufValue);
  static CXString ReadJobDataText(HANDLE hPrinter, HDC hdc, LONG lItemId);
  // Once per terminal-server session of an ICA client: the per-user data of
  // printers that are gone, then the session id as "GC_TS_Session".
  static void CleanUpPerUserDataForNewCitrixSession();
  // The job DEVMODE in the buffer, names terminated and the saved bin put
  // back; null when the buffer holds none.
  static DEVMODEW* PrepareJobDevmode(ByteBuffer& rbufDevmode);
  // The monitor starts only for a job it can follow (see there).
  void LaunchJobStatusMonitorIfAllowed(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                       DWORD dwJobId, DEVMODEW* pJobDevmode);
  // The monitor's job-mode line; a double quote inside a field becomes an
  // apostrophe so every field keeps its quote positions.
  static CXString BuildJobStatusMonitorCommandLine(const CXString& krcsPath, const CXString& krcsPrinter,
                                                   const CXString& krcsKey, const CXString& krcsDocument,
                                                   const CXString& krcsHost, const CXString& krcsWindow);
  LONG DrvDocumentEvent_DELETEDC(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, HDC hdc,
                                 ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut);
  // The DEVMODE a device context gets, in m_pDocEventDevmodeViaLocalAlloc
  // (a local-heap block) with the workflow's model bound to it: the
  // application's own DEVMODE of this driver copied whole; for an
  // information context the user's default with the application's public
  // part over it; else the spooler's merge of the application's DEVMODE.
  // False, the block freed, when the binding failed. Sizes under 220 throw
  // ExceptionInvalidArgument, a failed allocation ExceptionOutOfMemory.
  bool AllocateNewDevmodeConvertAndMergeForDocEvent(WorkflowObjectWithReusableDataModel& roWorkflow,
                                                    HANDLE hPrinter, bool fInformationContext,
                                                    DEVMODEW* pApplicationDevmode);

  // The application-context merge of pPublicDMOut through the model; 0.
  // A DEVMODE of another model or without settings becomes the printer's
  // system default (when the sizes agree); the paper is put upright and
  // bin and paper normalised; the application and user are recorded;
  // driver-collated copies turn on the advanced printing feature.
  LONG DevModeMergeForNormalContext(POEMDMPARAM pOemDMParam, const CXString& krcsPrinterName,
                                    bool fIntervalExpired);
  // Items 2 and 20 get the calling application and its version unless the
  // DEVMODE already belongs to another application than the shell, the
  // printer folder or the management console (then false and its name).
  bool StoreApplicationFilenameInDevmode(XDevmode& roXDm, CXString& rcsApplicationName);
  // m_oWorkflowWrapper's platform feature manager, made when absent (kind
  // 5, with the held core helper); null, after a report, when making it
  // threw.
  MsFeatureManager* GetOrCreateMsFeatureManagerForDevmodeMerge(HANDLE hPrinter, DEVMODEW* pDevmode);

  // Device capabilities. Before installation (or with a handle failing the
  // spooler test) count queries get fixed upper bounds and data queries
  // E_NOTIMPL; afterwards the caches answer, rebuilt when stale. Escaping
  // exceptions are shown and answered E_FAIL.
  HRESULT DeviceCapabilities_impl(POEMUIOBJ poemuiobj, HANDLE hPrinter, LPWSTR pDeviceName, WORD wCapability,
                                  void* pOutput, DEVMODEW* pPublicDM, void* pOEMDM, DWORD dwOld, DWORD* pdwResult);
  // S_OK when the caches can serve the query (rebuilt through the model if
  // needed), else the validation failure.
  HRESULT SetupForDeviceCapabilitiesCollection(HANDLE hPrinter, LPCWSTR pszDeviceName, DEVMODEW* pPublicDM,
                                               WORD wCapability);
  // The old value a data query hands the handler: for 0xFFFFFFFF with an
  // output buffer, the count recorded for the index (0xFFFFFFFF if none).
  DWORD GetOldValueForCapabilitiesHandler(WORD wCapability, bool fOutputGiven, DWORD dwOld) const;

  // The debug name of a printer-event code; "UNKNOWN" for any other.
  static LPCWSTR GetPrinterEventName(INT iEvent);

  // Printer initialisation. Phase 1 records "Phase1Started" and
  // "Phase1Done", copies the INI data, the model identity and the fixed
  // spooler settings for an initialise, upgrade or user install, unpacks the
  // product data in the spooler or as administrator, and installs the port
  // monitor for every event but a forced install. Phase 2 binds the
  // workflow; for an initialise or upgrade it stores the administrator
  // defaults and, with a workflow, builds the default DEVMODE through the
  // model ("Phase2ADone", "Phase2BDone", "yes") and publishes it; for a
  // connection it validates the server's default and publishes it per user.
  void PrinterEvent_Phase1Initialization(LPCWSTR pszPrinterName, Printer& roPrinter, INT iEvent);
  void PrinterEvent_Phase2Initialization(const CXString& krcsPrinterName, Printer& roPrinter, INT iEvent);
  // Events 1 and 9: the per-user default (PRINTER_INFO_9). Events 3 and
  // 10500: the global default (PRINTER_INFO_8), for 3 with the public ICM
  // method kept in private item 19. Nothing for a null DEVMODE or another
  // event.
  void PublishDevmode(const CXString& krcsPrinterName, DEVMODEW* pDevmode, INT iEvent);
  // Defaults of more than 100 bytes: name space 1 alone as
  // "AdminDocDefaults", name space 2 alone as "AdminDevDefaults" (an empty
  // one is not written); true when one was written.
  static bool StoreAdministratorDefaults(Printer& roPrinter, const ByteBuffer& krbufDefaults);
  // " PS", " PCL6", " XPS" or " PDF" by the driver's first PDL bit, else empty.
  // The connection branch's model and product texts (for its administrator
  // defaults), and its settings of the default-settings set written as the
  // user's "UserDefaults".
  static void FindConnectionModel(Printer& roPrinter, DataModelFeatureServices* poServices, LONG lWorkflowType,
                                  CXString& rcsProduct, CXString& rcsModel);
  static bool StoreConnectionUserDefaults(Printer& roPrinter, DataModelFeatureServices& roServices);
  static CXString GetPdlSuffix(HANDLE hPrinter);
  // Once per capabilities object: the media ready from the model's trays,
  // then the caches marked changed; false when it had already run.
  static bool RefreshMediaReadyAndCapabilityCaches(MSDeviceCapabilities& roCaps);

  // Product data of a queue. Every failure of the unpacking is shown and
  // rethrown; true otherwise.
  bool UnpackProductCabAndWriteProductMappings(HANDLE hPrinter, INT iEvent);
  // "xModelId" and "xModelVersion" of the INI entry whose "xModelName%u"
  // is the driver name (exactly); the search ends at the first missing
  // entry. Throws ExceptionMapInfModelNameToIniModelIdStringFailure when no
  // entry matches.
  void Generate_xModelIdRegEntry(HANDLE hPrinter);
  // After pack updates ("DCP_Updates_Present"): phase 2 as an upgrade for
  // this queue (mode 2: and every local queue of the same driver), with the
  // progress indicator unless the mode is 3; the request is then deleted.
  void CheckForAndUpdateQueuesForDCPUpdates(HANDLE hPrinter);

  // --- Job name and identification annotation.
  // The document name with line breaks as blanks; when the device hides job
  // names, the masked name instead.
  CXString GetJobName(HANDLE hPrinter, const CXString& krcsDocumentName);
  // The user's name and the per-user rolling index "%03d" (past 999 it
  // starts again at 1); the next index is stored.
  static CXString GetMaskedJobName();
  // "Helvetica" for a PostScript driver, else "Arial".
  static LPCWSTR GetJobIdentificationFaceName(ULONGLONG ullDriverCapability);
  // The 9-point measurement record of the annotation on hdc: 5 entries, plus
  // one per character for PCL XL (advance widths), 8 bytes each with the
  // 32-bit values packed from the start. False, *pfError 1, when a drawing
  // step failed; the context's font is restored on every path.
  static bool MeasureJobIdentificationText(HDC hdc, const CXString& krcsText, ULONGLONG ullDriverCapability,
                                           LONG lDpiX, LONG lDpiY, ByteBuffer& rbufRecord, int* pfError);

  // "user, date  time, document" of the job (user and document only when
  // both are known), the submission time in local time; false when the
  // time or date cannot be formatted.
  static bool FormatJobIdentificationText(const JOB_INFO_2W& krJob, CXString& rcsText);
  // For identification on the first or all pages: the text as item and
  // client job data 42, its measurement record as client job data value 43.
  // True when nothing was to do or all was stored; false after a failed
  // step (drawing steps also set *pfError to 1).
  // The second look at a fax job after the workflow's start-of-job handler:
  // E_FAIL for one still without recipients (beep and message box when a
  // window may be shown).
  HRESULT CheckFaxRecipientsAgain(ZevOzeVerticalFeature* poLanFax, HANDLE hDc, DEVMODEW* pJobDm, XDevmode& roJob,
                                  bool fInteractive);
  // The card holder's user name (before the at sign of the certificate's
  // principal name) and domain (the subject's domain components, last
  // first); false without a user name.
  static bool ReadUserNameAndDomainNameFromSmartCard(CXString& rcsUserName, CXString& rcsDomainName);
  bool ProcessJobIdentificationData(HANDLE hPrinter, HDC hdc, WorkflowObjectWithReusableDataModel& roWorkflow,
                                    DWORD dwJobId, int* pfError);

  // --- Sheets saved by the job's settings.
  struct EcotideJobFacts {
    LONG lPageCount = 0;
    bool fHasPageRange = false;  // the first range only
    LONG lRangeLower = 0;
    LONG lRangeUpper = 0;
    LONG lPagesPerSheet = 1;
    bool fTwoSided = false;  // sides as dmDuplex 2 or 3
    LONG lCopies = 1;
    bool fNoBannerSheet = false;  // "job-sheets" "none"
  };
  static LONG ComputeEcotideSheetsSaved(const EcotideJobFacts& krFacts);
  // Pages per sheet of a "kvnd-page-layout" value; 1 for any other.
  static LONG GetEcotidePagesPerSheet(LONG lPageLayoutValue);
  // The DEVMODE's user name unless it is blank or holds "[", "]", "=" or a
  // line break; then the spooler's user name of the job.
  static CXString GetEcotideUserKey(const CXString& krcsDevmodeUserName, const CXString& krcsSpoolerUserName);
  // The facts of the job's settings for a page count; false without a public
  // DEVMODE. Sides and copies are the settings' (item 1), the public fields
  // only where the settings hold none.
  static bool ReadEcotideJobFacts(HANDLE hPrinter, XDevmode& roXDm, LONG lPageCount, EcotideJobFacts& rFacts);
  // Adds the sheets the job saved to the printer's and user's total: in the
  // spooler to the shared INI file of the driver's data folder (made on
  // first use, Users allowed to change it), in an application to the user's
  // "SheetsSaved". A page count of 0 or less is read from the spooler's job.
  // 0 when no page count, no public DEVMODE or no INI file; in the spooler
  // the write's result when something was added; else 1.
  LONG UpdateEcotideSheetsSaved(HANDLE hPrinter, DWORD dwJobId, LONG lPageCount, XDevmode& roXDm);
  // Adds to the total under the printer's section and the user's key, the
  // read and write held under a named mutex (bounded wait). 1 when nothing
  // was to add, the write's result otherwise; 0 when the mutex cannot be had
  // or section or key would not be one line of the file.
  static LONG AddEcotideSheetsToIni(const CXString& krcsIniPath, const CXString& krcsSection,
                                    const CXString& krcsUserKey, LONG lSaved);

  // --- Watermark and LAN fax job data of XPS-class drivers.
  static constexpr LONG kiWatermarkItem = 37;
  static constexpr LONG kiCoverSheetWatermarkItem = 38;
  struct ZevOzeCoverSheetFields {
    LONG lMediaWidth = 0;  // tenths of a millimetre
    LONG lMediaHeight = 0;
    LONG lSenderInfo = 0;
    CXString csName, csEmail, csOrganization, csFaxNumber, csVoiceNumber;
    LONG lRecipientInfo = 0;
    CXString csCustomRecipientText;
  };
  // "&", "<", ">" and quotes as XML entities.
  static CXString EscapeJobDataXmlText(const CXString& krcsText);
  // The cover-sheet fragment (item 39): sizes in 1/96 inch, texts cut and escaped.
  static CXString BuildZevOzeCoverSheetXml(const ZevOzeCoverSheetFields& krFields);
  // The values of one watermark section by key, as the watermark file's
  // readers give them (0 and the missing-value text for a missing key).
  class WatermarkSectionValues {
   public:
    virtual ~WatermarkSectionValues() = default;
    virtual LONG GetInt(LPCWSTR pszKey) const = 0;
    virtual CXString GetStr(LPCWSTR pszKey) const = 0;
  };
  // The fragment of a watermark section (items 37 and 38); 38 carries the draw mode.
  static CXString BuildWatermarkJobDataXml(LONG lItemId, LONG lDrawMode, const WatermarkSectionValues& kroValues);
  // Hands an XPS-class rendering side the job's watermark (item 37), and for
  // a fax job the cover-sheet fields (39), the compressed recipients file
  // (44) and the cover-sheet watermark (38), into roClientData (the caller
  // commits). True.
  static bool SetWatermarkAndZevOzeDataForXpsDrivers(ClientJobDataVerticalFeature& roClientData,
                                                     WorkflowObjectWithReusableDataModel& roWorkflow,
                                                     XDevmode& roJobDevmode, const CXString& krcsPrinterName);
  // The LAN fax data file of the printer, compressed, as item 44; a file that
  // cannot be read (or over 10 MiB) leaves the item out. True.
  static bool SetZevOzeRecipientsInClientJobDataForXpsDrivers(ClientJobDataVerticalFeature& roClientData,
                                                              WorkflowObjectWithReusableDataModel& roWorkflow,
                                                              const CXString& krcsPrinterName);

  // The process's loading context, made on first use.
  DriverLoadedContext& GetDriverLoadedContext();

  IPrintOemDriverUI* GetPrintOemDriverUI() const { return m_pOEMHelp; }
  IPrintCoreHelper* GetPrintCoreHelper() const { return m_pCoreHelper; }
  POEMCUIPPARAM GetOemCUIPParam() const { return m_pOemCUIPParam; }
  DWORD GetPublishState() const { return m_dwPublishState; }
  LONG GetRefCount() const { return m_cRef.load(); }

 private:
  // The light methods warn when the utilities library came in before any
  // entry point that needs it.
  void CheckUtilitiesNotLoadedEarly() const;
  // The sheets' installation check on init; pszMethod names the caller.
  void CheckInstallationForSheets(HANDLE hPrinter, const char16_t* pszMethod);
  // While phase 1 runs in another live process: up to 31 one-second waits,
  // one report when it still runs; the state it ended in. A job (fJob)
  // waits once, and says so on standard error.
  unsigned short WaitWhileInstallationRunsElsewhere(HANDLE hPrinter, const char16_t* pszMethod, bool fJob = false);
  HRESULT DocumentPropertySheetsInit(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam, HANDLE hPrinter);
  // rfHandleRejected: the spooler rejected the handle (Result stays).
  HRESULT DevicePropertySheetsInit(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam, HANDLE hPrinter,
                                   bool& rfHandleRejected);
  HRESULT DevicePropertySheetsDestroy(HANDLE hPrinter);
  // Under the photo printing wizard an item 25 of 1 in m_oWorkflowWrapper's
  // private DEVMODE goes back to 0 when the document sheets set their result.
  void ResetPhotoWizardItem();
  // What both sheets do last on destroy: pack updates, the closing tick.
  void SheetsClosed(HANDLE hPrinter);
  void DevModeMerge(POEMDMPARAM pOemDMParam);
  // Phase 2's steps.
  void StoreAdministratorDefaultsOfModel(const CXString& krcsPrinterName, Printer& roPrinter);
  void PrepareConnectionDefaultDevmode(const CXString& krcsPrinterName, Printer& roPrinter, INT iEvent);
  void InitializeDefaultDevmode(const CXString& krcsPrinterName, Printer& roPrinter, INT iEvent);
  // Binds the workflow and readies its capabilities for the printer.
  void BindAndPrepareForDocumentEvent(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter);
  void HandDocumentEventToWorkflow(WorkflowObjectWithReusableDataModel& roWorkflow, INT iEvent, HANDLE hPrinter,
                                   HDC hdc, ULONG cbIn, void* pvIn, ULONG cbOut, void* pvOut,
                                   DEVMODEW* pReturnedDevmode);
  // The conversion with its exceptions shown; false (no block) after one.
  bool AllocateForDocumentEventGuarded(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter,
                                       bool fInformationContext, DEVMODEW* pApplicationDevmode, LPCWSTR pszMethod);
  // dmDefaultSource as private item 11, written into the private part.
  static void StoreDefaultSourceItem(XDevmode& roXDm, DEVMODEW* pDm);
  // A local-heap block of the full size for the conversion (see there).
  DEVMODEW* AllocateDocEventDevmode(DWORD cbFull);
  void StartLifetimeRecord();
  void CompleteLifetimeRecord();

  std::atomic<LONG> m_cRef;
  IPrintOemDriverUI* m_pOEMHelp;
  POEMCUIPPARAM m_pOemCUIPParam;  // borrowed
  IPrintCoreHelper* m_pCoreHelper;
  std::unique_ptr<DriverLoadedContext> m_apDriverLoadedContext;
  // The lifetime record, owned by the scopes it is registered with (null
  // while recording is off), and its timer values.
  PerformanceScopeDataType* m_poLifetimeRecord;
  PerformanceScopes* m_poLifetimeRecordScopes;
  LONGLONG m_llLifetimeStartCount;
  LONGLONG m_llLifetimeEndCount;

 public:
  DEVMODEW* m_pDocEventDevmodeViaLocalAlloc;
  bool m_fJobCancelled;

 private:
  DWORD m_dwPublishState;

 public:
  WorkflowObjectWithReusableDataModel m_oWorkflowWrapper;
  WorkflowObjectWithReusableDataModel m_oWorkflowWrapperForGuiSessions;

 private:
  // The printer sheets' OK and Apply store their model's device settings
  // and state; it goes before the GUI workflow whose model it watches.
  PrinterSheetsObserver m_oPrinterSheetsObserver{m_oWorkflowWrapperForGuiSessions};
  StaticLibCriticalResource m_oPrinterEventLock;

 public:
  std::map<DWORD, DWORD> m_mapDeviceCapabilitiesCounts;
};
