#pragma once
// A workflow object: what a workflow library ("flowplug.dll" and its two
// siblings) hands out through its export "GetWorkflowObject" and destroys
// through "ReleaseWorkflowObject". It decides how property sheets and
// print-time flows run and instantiates the data model. The plug-ins reach
// it only through their WorkflowObject, which calls the operations below and
// sets its members; the workflow library implements the rest. The
// operations past the first group have answers of their own here (nothing
// done, nothing found, E_NOTIMPL), the answers of a workflow that has no
// such service, so that a workflow implements what it serves.
#include <cstdint>
#include <memory>

#include "PlatformTypes.h"

class ApplicationFeatureServicesBase;
class ByteBuffer;
class CXString;
class DataModelManager;
class DataSourceProvider;
class FeatureServices;
class MsFeatureManager;
class ProductData;
class ProductStringLoader;
class SavedSettingsMgr;
class SourceDataIntegratorInterfaces;
class XDevmode;
class XOemPdev;
namespace DataModelIds {
enum DataModelModeEnum : int32_t;
}

// How much of a model InstantiateDatamodel builds.
enum WorkflowDatamodelType : int32_t {
  WF_DM_NONE = 0,                   // no model
  WF_DM_DEVICECAPABILITIESONLY = 1,  // the device capabilities source alone
  WF_DM_FULLBLOWN = 2,              // every source the provider gives
  WF_DM_FULLBLOWN_WITH_UI = 3       // those and the user interface's sources
};

// What a model that existed before LoadSettingsInitializeDataModelAndWriteDevmode
// takes of the DEVMODE: nothing (it keeps its own), or the public and private
// fields (a settings session whose DEVMODE holds the job, over a model built
// before the session).
enum class ExistingModel : int32_t { KeepsItsOwn, TakesTheFields };

class WorkflowBase {
 public:
  // The value of "XWorkflowDLL" when no workflow library is chosen; 1, 2
  // and 3 name "flowtrad.dll", "flowwide.dll" and "flowplug.dll".
  enum WorkflowTypeEnum : DWORD { WFT_UNKNOWN = 0 };

  virtual ~WorkflowBase() = default;
  WorkflowBase(const WorkflowBase&) = delete;
  WorkflowBase& operator=(const WorkflowBase&) = delete;

  // Called once, right after creation: stores the handle and reads the
  // printer's name.
  virtual void SetPrinterHandle(HANDLE hPrinter) = 0;
  // 3 for "flowplug.dll".
  virtual DWORD GetWorkFlowType() = 0;
  // The workflow's product data and its string loader, set up on the first
  // request; both belong to the workflow and live as long as it.
  virtual ProductData* GetProductDataObj() = 0;
  virtual ProductStringLoader* GetProductStringLoader() = 0;
  // Writes the data model's settings into the workflow's public and private
  // DEVMODE.
  virtual bool UpdatePublicAndPrivateDevmodeWithDataModelData() = 0;
  // Caches the data model's device settings for the printer; empty bytes
  // clear that cache.
  virtual bool CacheDeviceSettingWithDatamodelData(const ByteBuffer& krbufDeviceSettings) = 0;
  // Writes the data model's state to the registry.
  virtual bool UpdateRegistryWithDataModelData(bool fFirstFlag, bool fSecondFlag) = 0;

  // 1 document, 2 device: the property-sheet context the workflow serves.
  enum PropertySheetTypeEnum : DWORD { PST_NONE = 0, PST_DOCUMENT = 1, PST_DEVICE = 2 };
  virtual void SetPropertySheetType(DWORD /*dwPropertySheetType*/) {}
  // Adds the workflow's pages to the core driver's sheet group; a workflow
  // without pages of its own answers E_NOTIMPL.
  virtual HRESULT HandleDocumentPropertySheets(struct _PROPSHEETUI_INFO* /*pPSUIInfo*/, LPARAM /*lParam*/) {
    return E_NOTIMPL;
  }
  virtual HRESULT HandleDevicePropertySheets(struct _PROPSHEETUI_INFO* /*pPSUIInfo*/, LPARAM /*lParam*/) {
    return E_NOTIMPL;
  }
  // Builds the model (or reuses the one built); false when none results.
  virtual bool InstantiateDatamodel(DataModelIds::DataModelModeEnum /*eDataModelMode*/,
                                    WorkflowDatamodelType /*eWorkflowDatamodelType*/) {
    return false;
  }
  // The one road of a job's settings from the DEVMODE into the model:
  // instantiates the model; a new one takes item 1 of the private part, then
  // the public and private fields over it. Then imports the printer's
  // "AdminDocDefaults" when the first flag is set and writes the DEVMODEs
  // when the second is.
  virtual bool LoadSettingsInitializeDataModelAndWriteDevmode(
      MsFeatureManager* /*pMsFeatureManager*/, WorkflowDatamodelType /*eWorkflowDatamodelType*/,
      DataModelIds::DataModelModeEnum /*eDataModelMode*/, bool /*fApplyAdminDocDefaults*/, bool /*fWriteDevmode*/,
      ExistingModel /*eExisting*/ = ExistingModel::KeepsItsOwn) {
    return false;
  }
  // The wildcard feature number for the two below.
  static constexpr LONG kFeatureAny = 1;
  // Apply the commonly used settings / the common feature configuration of
  // the driver's XML configuration to the model; true when one was applied
  // for the feature (for any, with kFeatureAny).
  virtual bool LoadCommonlyUsedFeaturesFromXmlConfigFile(LONG /*lFeature*/) { return false; }
  virtual bool ApplyCommonFeatureConfiguration(LONG /*lFeature*/) { return false; }
  // The value the administrator's configuration enforces on the feature
  // (its "EnforcedSetting"), or 0 when it enforces none: whatever a job
  // asks, the model holds the feature at it.
  virtual LONG EnforcedCommonFeatureValue(LONG /*lFeature*/) { return 0; }

  // One item of the printer's cached model information (the info nuggets).
  // The option form answers "unspecified" when the item is not there.
  virtual void GetOptionFromCachedDataModelInfoNuggets(HANDLE /*hPrinter*/, LONG /*lItem*/, CXString& /*rcsOption*/,
                                                       bool& rfFound) {
    rfFound = false;
  }
  virtual bool GetBooleanFromCachedDataModelInfoNuggets(HANDLE /*hPrinter*/, LONG /*lItem*/, bool& rfFound) {
    rfFound = false;
    return false;
  }
  virtual LONG GetIntegerFromCachedDataModelInfoNuggets(HANDLE /*hPrinter*/, LONG /*lItem*/, bool& rfFound) {
    rfFound = false;
    return 0;
  }
  // A passcode rule of the model's string capability: kinds 2, 3, 4 the
  // minimum and maximum characters and the valid characters of
  // "job-password", 5, 6, 7 the same of "save-password". Lengths go to
  // rlLength, characters to rcsValidCharacters; false when the rule is
  // absent.
  virtual bool GetPasscodeRule(HANDLE /*hPrinter*/, LONG /*lKind*/, LONG& /*rlLength*/,
                               CXString& /*rcsValidCharacters*/) {
    return false;
  }

  // The platform feature manager over the workflow's XDevmode, made by the
  // user-interface plug-in; the workflow owns it.
  virtual MsFeatureManager* GetMsFeatureManagerPtr() { return nullptr; }

  // The workflow's last word on an application's merged DEVMODE (the feature
  // manager over it, its XDevmode, whether the colour changed and the colour
  // value expected); true when it changed the settings. A workflow without
  // such rules changes nothing.
  virtual bool DevmodeMergePostOperation(MsFeatureManager* /*pMsFeatureManager*/, XDevmode& /*roXDevmode*/,
                                         bool /*fColorChanged*/, LONG /*lExpectedColorValue*/) {
    return false;
  }

  // Rendering hooks; the PDEV, device and driver objects are the core
  // driver's, opaque here.
  virtual HRESULT GetDevmodeForPdev(void* /*pPdev*/, ByteBuffer& /*rbufDevmode*/) { return E_NOTIMPL; }
  virtual HRESULT HandleEnablePDEV(void* /*pDevObj*/, XDevmode* /*poXDevmode*/, void* /*pPdev*/,
                                   LPCWSTR /*pszPrinterName*/, ULONG /*cPatterns*/, void* /*phsurfPatterns*/,
                                   ULONG /*cjGdiInfo*/, void* /*pGdiInfo*/, ULONG /*cjDevInfo*/, void* /*pDevInfo*/,
                                   void* /*pDrvEnableData*/) {
    return E_NOTIMPL;
  }
  virtual HRESULT HandlePsCommand(void* /*pDevObj*/, DWORD /*dwIndex*/, void* /*pData*/, DWORD /*cbSize*/,
                                  void* /*pPdev*/, void* /*pOemDriverPS*/, DWORD* /*pdwResult*/) {
    return E_NOTIMPL;
  }
  // A document event of a device context, handed on by the UI plug-in with
  // the event's arguments (the device context opaque here); the PRE events
  // add the DEVMODE the plug-in hands out. The plug-in ignores the result;
  // the workflows of this set do nothing with the device-context events.
  virtual LONG HandleDocumentEvent(INT /*iEvent*/, HANDLE /*hPrinter*/, void* /*hdc*/, ULONG /*cbIn*/,
                                   void* /*pvIn*/, ULONG /*cbOut*/, void* /*pvOut*/,
                                   struct _devicemodeW* /*pReturnedDevmode*/) {
    return 0;
  }

  // The print-time check of a job, asked when its document starts (whether
  // a window may be shown, and a flag the plug-in passes true): 0 lets the
  // job go on, anything else cancels it. A workflow without checks says 0.
  virtual LONG CheckJobAtPrintTime(bool /*fInteractive*/, bool /*fFlag*/) { return 0; }
  // The start-of-job handler of STARTDOCPOST: the event's arguments, the
  // job's DEVMODE bytes, its fax state (0 no fax job, 1 a fax job with
  // recipients, 2 one without) and whether a window may be shown; 0 lets
  // the job go on.
  virtual LONG HandleStartDocPost(HANDLE /*hPrinter*/, void* /*hdc*/, ULONG /*cbIn*/, void* /*pvIn*/,
                                  const BYTE* /*pbDevmode*/, DWORD /*cbDevmode*/, int /*iFaxState*/,
                                  bool /*fInteractive*/) {
    return 0;
  }

  // A redirected job's finished spool file, offered by the rendering
  // plug-in's write path. Without the PDEV's driver-collation flag:
  // E_NOTIMPL, nothing done. Otherwise the file is taken (S_OK) and deleted:
  // a PostScript file leaves in its collated copies (set-up once, the pages
  // copy after copy, the trailer once) through WritePrinter; any other clears
  // the flag, and a PCL file leaves unchanged in 4096-byte chunks
  // (WorkflowBaseRedirectedJob.cpp, in the shared plug-in code).
  virtual HRESULT ProcessRedirectedJob(HANDLE hPrinter, XOemPdev* poPdev, ProductData* poProductData,
                                       const CXString& krcsSpoolFile);

  // The location of the driver's help for its dialogs' help buttons: a
  // format with one %s for the topic (a local help path or a web address),
  // the model's kvnd-help-path; empty when the driver has no help or no
  // model is given (WorkflowBaseHelpFilePath.cpp, in the shared plug-in code).
  virtual CXString GetHelpFilePath(FeatureServices* poFeatureServices);

  // Rebuilds the models offered by "kvnd-universal-driver-models" from the
  // driver models installed now (after new device packs came in); with
  // fSetCurrentValue the product data's model becomes the current value
  // too. A workflow with one fixed model does nothing.
  virtual void UpdateUniversalDriverModels(SourceDataIntegratorInterfaces* /*poIntegrator*/,
                                           bool /*fSetCurrentValue*/) {}

  // Makes the workflow's user-interface manager (replacing an earlier one)
  // without showing anything; its data sources join every model the
  // workflow instantiates next. A workflow without a user interface does
  // nothing.
  virtual void CreateUIManager(bool /*fDocumentPropertySheets*/) {}
  // The workflow's models serve a job's settings (the settings interface),
  // never a sheet: one from the stored state takes of the user interface's
  // sources only what a job's settings need.
  virtual void SetModelsServeJobSettings(bool /*fJobSettings*/) {}

  // Null when none was handed over.
  DataSourceProvider* GetDataSourceProvider() const { return m_pDataSourceProvider; }
  DataModelManager* GetDataModelManager() const { return m_pDataModelManager; }

  // Set by the plug-in's WorkflowObject before the workflow instantiates its
  // data model: the provider it asks for its data sources.
  DataSourceProvider* m_pDataSourceProvider = nullptr;
  // Set by the plug-in: the address of the provider's owning pointer to the
  // XDevmode of its platform feature manager, so the workflow always sees
  // the one the provider currently holds.
  std::unique_ptr<XDevmode>* m_papXDevmodeForMsFeatMgr = nullptr;
  // The data model the workflow instantiated; null before.
  DataModelManager* m_pDataModelManager = nullptr;
  // Set by the plug-ins that made them; not owned.
  MsFeatureManager* m_pMsFeatureManager = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServices = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  // When set, UpdateRegistryWithDataModelData writes nothing.
  bool m_fNoPermission = false;
  // Set while the model holds what was just learned from the device: the
  // device settings UpdateRegistryWithDataModelData writes keep the
  // installed options chosen on the printer where the device's answer did
  // not change since the last learning.
  bool m_fLearnsFromDevice = false;
  // The document sheets' saved-settings manager, made by the UI plug-in's
  // data sources (which own it); null before.
  SavedSettingsMgr* m_pSavedSettingsMgr = nullptr;

 protected:
  WorkflowBase() = default;
};
