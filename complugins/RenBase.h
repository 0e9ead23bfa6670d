#pragma once
// The rendering base: the per-job object that has the UI plug-in (dlgplug,
// loaded by full path from this module's own folder, at most once per
// object) build the job's complete model from its print-time DEVMODE, then
// runs the job-ticket generation pass over that model and writes the ticket
// (Jtkf XML, "@PJL VTKQ " lines or the comment-form header) into a buffer.
// The model's code lives in dlgplug, so the destructor deletes the model
// before it frees the library. The object belongs to the thread that made
// it and takes no lock.
//
// The generation pass changes only the rendering model (discarded by the
// caller right after) and the job data of the XOemPdev; each rule group is
// a member of its own below, run at its fixed place of the pass.
#include <memory>
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataSourceProvider.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "WorkflowObject.h"
#include "XDevmode.h"

class ApplicationFeatureServices;
class AttributeBytesIndexedList;
class AttributeBytesReader;
class DataModelFeatureServices;
class DataModelManager;
class DeviceSettingsManager;
class IPrintCoreHelper;
class ListOfFeaturesRef;
class MSDeviceCapabilities;
class MsFeatureManager;
class Printer;
class ProductData;
class SettingIdentifier;
class WorkflowObjectWithReusableDataModel;
class XOemPdev;
class XOemPdevPs;
class XmlDomNode;
class ZevOzeVerticalFeature;
struct _DEVOBJ;

class RenBase : public DataSourceProvider {
 public:
  // The file name of the UI plug-in, looked for beside this module.
  static const WCHAR kszOrdanUiModuleName[];
  static const char kszOrdanUiInstantiateExportName[];
  // Tests: the folder (ending in a backslash) to load dlgplug from instead of
  // this module's own; empty restores it.
  static void SetOrdanUiFolderForTesting(const CXString& krcsFolder);

  // Pairs (tracking index, value code) of decimal texts, in collection order.
  typedef std::vector<std::pair<CXString, CXString>> TelemetryFeatureList;

  // The working state of one generation pass, made by GenerateJtkf and handed
  // to each rule group in order; later groups read what earlier ones wrote.
  // Nothing here is owned: every pointer lives for the call.
  struct JtkfPassState {
    // The caller's arguments.
    HANDLE hPrinter = nullptr;
    DEVMODEW* pPublicDevmode = nullptr;  // may be null
    XOemPdev* pXOemPdev = nullptr;
    XDevmode* pPrivateDevmode = nullptr;
    ByteBuffer* pbufOutput = nullptr;
    ULONGLONG ullPdlType = 0;
    ULONGLONG ullColorMode = 0;
    ProductData* pProductData = nullptr;  // never null once the pass runs
    ApplicationFeatureServices* pApplicationFeatureServices = nullptr;  // may be null
    ZevOzeVerticalFeature* pLanFax = nullptr;                          // may be null
    // Read at the start of the pass.
    CXString csProductCode;  // four characters
    DataModelIds::tagValueEnum eControllerFamily = DataModelIds::VAL_UNSPECIFIED;
    // Job-data item 7; the document-name group's ";" rule changes it here, so
    // that the later file and save names carry the change too.
    CXString csDocumentName;
    Printer* pPrinter = nullptr;
    DeviceSettingsManager* pDeviceSettings = nullptr;
    // The device's "installable-options-actual-col" (empty when absent).
    AttributeBytesIndexedList* pInstalledOptions = nullptr;
    DataModelManager* pDataModelManager = nullptr;
    DataModelFeatureServices* pFeatureServices = nullptr;
    ListOfFeaturesRef* pFeatures = nullptr;  // the model's root list
    MsFeatureManager* pMsFeatureManager = nullptr;
    // The rendering model's device capabilities: their records serve the
    // whole pass.
    MSDeviceCapabilities* pDeviceCapabilities = nullptr;
    // Written by the identity group, read by the job-type group.
    CXString csJobUserName;
    bool fDeviceUsesUpnName = false;
    CXString csJobName;
    // Written by the secure-print group: "kvnd-job-type" after the password
    // override, "secure-print" on a secure-print-only device.
    DataModelIds::tagValueEnum eWorkingJobType = DataModelIds::VAL_UNSPECIFIED;
    // Written by the job-type group: the save-job dialog wrote the saved-job
    // features already.
    bool fSaveJobPopupLaunched = false;
    // Written by the layout group: "ms-portrait" or "ms-landscape".
    DataModelIds::tagValueEnum eEffectiveOrientation = DataModelIds::VAL_UNSPECIFIED;
  };

  // The core helper is not owned and gets no reference.
  explicit RenBase(IPrintCoreHelper* pCoreHelper);
  ~RenBase() override;
  RenBase(const RenBase&) = delete;
  RenBase& operator=(const RenBase&) = delete;

  void ProvideDataSources(DataSourceVector& rvDataSources) override = 0;
  // What a redirected print job needs; each concrete class decides.
  virtual HRESULT ProcessVerticalFeaturesRequiringJobRedirection() = 0;
  // The same for one finished spool file of a job; its result is ignored.
  virtual HRESULT ProcessRedirectedSpoolFile(_DEVOBJ* /*pdevobj*/, XOemPdev* /*poPdev*/,
                                             const CXString& /*krcsSpoolFile*/) {
    return ProcessVerticalFeaturesRequiringJobRedirection();
  }
  // The write path of the PostScript plug-in's build (defined there only):
  // each block goes on to the printer, or into the job's spool file while
  // PDEV item 5 is present; the end-of-job block finishes, post-processes
  // and sends that file. Item 4 fails every block.
  HRESULT HandleWritePrinter(_DEVOBJ* pdevobj, void* pBuf, DWORD cbBuffer, DWORD* pcbWritten, bool fEndOfJob);
  // A spool path (PDEV item 6) the write path follows: "NUL", or a file
  // directly in the user's temporary folder or the walk-up spool folder.
  static bool IsAcceptedSpoolPath(const CXString& krcsPath);
  // A queue whose "EmfDespoolingSetting" was turned to 1 after installation
  // is put back to 0 at the start of each job, so jobs keep rendering on the
  // client. Written with an all-access handle as the spooler itself; a plain
  // user's denied write is expected and not reported.
  static void ForceRenderPrintJobsOnClientComputersOn(HANDLE hPrinter);
  // The services the creator hands to GenerateJtkf; none here.
  virtual ApplicationFeatureServices* GetApplicationFeatureServices(HANDLE hPrinter, DEVMODEW* pPublicDevmode);

  // Has dlgplug's export build the job's model; true when a model is then
  // held (one left by an earlier call counts when the library or its export
  // is missing). A new model replaces and deletes the one held before.
  bool InstantiateDataModelAndValidatePrintTimeDevmode(HANDLE hPrinter, DEVMODEW* pPublicDevmode,
                                                       IPrintCoreHelper* pCoreHelper);

  // The generation pass. True when a Jtkf ticket was written, the comment-form
  // header's result when that was written instead; false when no ticket was
  // produced (no model, no feature services, "kvnd-print-jtkf" off, or a job
  // that must not leave: no product data, a blank secure-print passcode or a
  // passphrase that could not be made or encrypted). The output is left
  // untouched on false.
  bool GenerateJtkf(HANDLE hPrinter, DEVMODEW* pPublicDevmode, XOemPdev& rXOemPdev, XDevmode& rPrivateDevmode,
                    ByteBuffer& rbufOutput, ULONGLONG ullPdlType, ULONGLONG ullColorMode, ProductData* pProductData,
                    ApplicationFeatureServices* pApplicationFeatureServices, ZevOzeVerticalFeature* pLanFax);

  // The rule groups of the pass, in pass order.
  // Job identity, accounting, LAN fax, hold times, job name, requesting user,
  // recipient, host address, originating user and domain.
  void ApplyJobIdentityAndAccountingRules(JtkfPassState& rState);
  // Password override, working job type, document encryption and job
  // password. False when the job must get no ticket (blank secure-print
  // passcode; decided encryption without a usable encrypted passphrase).
  bool ApplySecurePrintAndEncryptionRules(JtkfPassState& rState);
  bool IsSecurePrintAvailableForOverride(JtkfPassState& rState);
  // Saved-job prompt flag, "save" and saved-print rules, form name.
  void ApplySavedJobRules(JtkfPassState& rState);
  // "job-id-from-client".
  void ApplyClientJobIdRule(JtkfPassState& rState);
  // Tray group rule, colorant sets, tab image shift.
  void ApplyTrayColorantAndTabShiftRules(JtkfPassState& rState);
  // "file-name", saved-job names and save password encryption.
  void ApplyFileAndSaveNameRules(JtkfPassState& rState);
  void ApplyDocumentFormatRule(JtkfPassState& rState);
  void ApplyGlossRule(JtkfPassState& rState);
  // Copies, collation, quality, the smart-proof shortcut.
  void ApplyCopiesCollationQualityAndProofRules(JtkfPassState& rState);
  // Cover-media names, pad printing back pad size, media description.
  void ApplyCoverPadAndMediaDescriptionRules(JtkfPassState& rState);
  void ApplyCreatorAttributeRules(JtkfPassState& rState);
  // Orientation, reading orientation, sides, perfect binding, media size,
  // staple/punch positions, Z-fold, trimmers, finishing profiles.
  void ApplyOrientationAndFinishingRules(JtkfPassState& rState);
  void ApplyBookletTwoSidedTrimming(JtkfPassState& rState);
  void ApplyPadTwoSidedTrimming(JtkfPassState& rState);
  // The cover-media group's name for a model media type; empty when the
  // type has none.
  static CXString ConvertMediaTypeToNameValue(DataModelIds::tagValueEnum eMediaType);

  // Colour rules, run before the feature services are taken.
  void ApplyJobColorRules(HANDLE hPrinter, DEVMODEW* pPublicDevmode, AttributeBytesReader& rPrivateDevmode,
                          ProductData* pProductData, const CXString& krcsDocumentName);
  bool IsAutomaticAmongSupportedValues(const SettingIdentifier& kroSetting);

  // The print-event descriptor maps of the job data; also keeps the product
  // data, the PDL bits and the private DEVMODE (rebound into m_oDevmode) for
  // the telemetry trackers.
  void FillPrintTelemetryProperties(HANDLE hPrinter, ProductData* pProductData, AttributeBytesReader& rDeviceSettings,
                                    XOemPdev& rXOemPdev, ULONGLONG ullPdlType, XDevmode& rPrivateDevmode);

  // The ASCII comment-form header, appended whole to the output after its
  // last line; a CR or LF inside a value is written as a blank. The options
  // are not used. True.
  bool GenerateCommentFormJobHeader(DataModelManager& rDataModelManager, ByteBuffer& rbufOutput,
                                    ULONGLONG ullOptions);
  // The same over any feature services (the manager's own, or a test model's).
  static bool WriteCommentFormJobHeader(DataModelFeatureServices& rFeatureServices, ByteBuffer& rbufOutput);

  // The job's user name from its sources in their fixed order; the flag is
  // the device setting "kvnd-device-use-upn-name". Empty only when every
  // source failed (reported).
  CXString GetJobUserName(HANDLE hPrinter, XOemPdev& rXOemPdev, XDevmode& rPrivateDevmode,
                          bool& rfDeviceUsesUpnName);

  // The factory default text of a feature from the product's capabilities
  // document; empty when absent.
  CXString GetFactoryDefaultValue(DataModelIds::tagFeatureEnum eFeature);
  // Null as soon as one name is not found.
  static OdqSharedPtr<XmlDomNode> GetDvcfNode(XmlDomNode& rStartNode, const std::vector<CXString>& krvNames);

  // Telemetry feature tracking.
  TelemetryFeatureList CollectTelemetryFeatureTrackingData(DataModelFeatureServices& rFeatureServices);
  static CXString TelemetryFeatureTrackingIndex(DataModelIds::tagFeatureEnum eFeature);
  // The pairs as the print-event property "JobAttr": {\"i\":\"c\",...}, its
  // quotes escaped for a command line; empty for no pairs.
  static CXString FormatTelemetryJobAttributes(const TelemetryFeatureList& krvPairs);
  void TrackJobNotificationForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList,
                                        DataModelIds::tagFeatureEnum eFeature);
  void TrackAccountingSystem(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList);
  void TrackSpecifiedFeatureForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList,
                                         DataModelIds::tagFeatureEnum eFeature);
  void TrackMediaSizeForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList);
  void TrackMediaTypeForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList);
  void TrackTraySelectionForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList);
  void TrackFinishingOptionForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList);
  void TrackBookletSquareFoldForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList);
  void TrackPadPrintingForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList);
  void TrackFinishingTemplateForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList);
  void TrackPerfectBinderForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList);
  // True when the feature is not supported or has its reference default.
  bool IsOptionFeatureAtFactoryDefault(DataModelIds::tagFeatureEnum eFeature,
                                       DataModelFeatureServices& rFeatureServices);
  bool IsIntegerFeatureAtFactoryDefault(DataModelIds::tagFeatureEnum eFeature,
                                        DataModelFeatureServices& rFeatureServices);
  bool IsBooleanFeatureAtFactoryDefault(DataModelIds::tagFeatureEnum eFeature,
                                        DataModelFeatureServices& rFeatureServices);
  bool IsDimensionFeatureAtFactoryDefault(DataModelIds::tagFeatureEnum eFeature,
                                          DataModelFeatureServices& rFeatureServices);

  // True after a pass that refused the job (no product data, whose rules it
  // cannot be printed without; a blank secure-print passcode; decided
  // encryption without a usable encrypted passphrase): the job must not
  // print at all, which the XPS path answers with E_FAIL.
  bool WasJobRefused() const { return m_fJobRefused; }
  // The system's texts that tell the user why the job was refused: its
  // title and its message.
  UINT JobRefusalTitleId() const;
  UINT JobRefusalTextId() const { return m_uJobRefusalTextId; }

 protected:
  // Refuses the job as one whose printer's product data could not be read.
  void RefuseJobWithoutProductData();
  // Set by the pass that refuses the job; cleared at the start of each pass.
  bool m_fJobRefused = false;
  UINT m_uJobRefusalTextId = 0;
  // Set by the print-event step whenever the model has feature services; not
  // owned.
  ProductData* m_pProductData;
  // The job's private DEVMODE, rebound by the print-event step before the
  // telemetry collector runs; otherwise empty.
  XDevmode m_oDevmode;
  ULONGLONG m_ullPdlType;
  // Binds the workflow plug-in of the printer on first use.
  WorkflowObject m_oWorkflowWrapper;
  // The PostScript rendering build's; closed by the destructor when valid.
  HANDLE m_hPostScriptHandle;
  CXString m_csPostScriptText;
  bool m_fPostScriptFlag;
  // The job's spool path is "NUL": its bytes are accepted and dropped.
  bool m_fSpoolToNul = false;
  // The printer whose workflow binding the write path tried in this job.
  HANDLE m_hWorkflowBindingTried = nullptr;

 private:
  // The end of a redirected job (PostScript plug-in build only): the closed
  // spool file post-processed, re-encrypted for a walk-up secure print, sent
  // on, handed to the workflow or deleted.
  HRESULT FinishRedirectedJob(_DEVOBJ* pdevobj, XOemPdevPs* poPdev, DWORD cbUsed, DWORD* pcbWritten,
                              HRESULT hrLastWrite);
  HRESULT ReencryptSpoolFileInPlace(XOemPdevPs* poPdev, const CXString& krcsPath);

 protected:
  IPrintCoreHelper* m_pCoreHelper;
  DWORD m_dwCreatorThreadId;

 public:
  // The workflow object dlgplug's export returned, with the job's rendering
  // model; the caller may reset it after generation.
  std::unique_ptr<WorkflowObjectWithReusableDataModel> m_apWorkflowWrapperWithRenderingDataModel;

 protected:
  HMODULE m_hOrdanUI;
  ByteBuffer m_bbPostScriptBuffer;
  // The print-event step's copy of the job's DEVMODE, which m_oDevmode binds.
  ByteBuffer m_bbTelemetryDevmodeCopy;
};
