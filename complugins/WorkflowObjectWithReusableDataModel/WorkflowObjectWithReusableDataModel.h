#pragma once
// The workflow object an owner keeps for many requests: one bound workflow,
// the one model that workflow instantiates, and the data sources that feed
// it, all living as long as this object, which is also the provider the
// workflow asks for its sources. One holder at a time: a holder raises
// m_iLockCount by one when it claims the object and lowers it when done,
// and every call that needs the claim reports a count other than 1 and goes
// on. The count only reveals a broken contract; it synchronises nothing.
// The destructor gives the workflow (and its model) back before any data
// source goes, and deletes the application feature services last.
#include <atomic>
#include <memory>

#include "DataSourceProviderWithDataSources.h"
#include "PlatformTypes.h"
#include "WorkflowObject.h"

class ApplicationFeatureServicesBase;
class ByteBuffer;
class IPrintCoreHelper;
class IPrintOemDriverUI;
struct _OEMCUIPPARAM;
typedef _OEMCUIPPARAM* POEMCUIPPARAM;
class MsFeatureManager;
class DataModelManager;
class FeatureServices;

class WorkflowObjectWithReusableDataModel : public WorkflowObject, public DataSourceProviderWithDataSources {
 public:
  // Unbound, count 0; the owner claims, then binds with InitializeWorkflow.
  WorkflowObjectWithReusableDataModel();
  ~WorkflowObjectWithReusableDataModel() override;

  // Binds as a WorkflowObject; once bound, hands the workflow this object as
  // its data-source provider and the address of the provider's XDevmode.
  bool InitializeWorkflowIfNotAlreadyInitialized(HANDLE hPrinter) override;
  // The provider's object for this workflow object and the arguments.
  virtual ApplicationFeatureServices* GetApplicationFeatureServices(HANDLE hPrinter, DEVMODEW* pDevmode,
                                                                    MSDeviceCapabilities* pDeviceCapabilities);
  // The model the bound workflow instantiated (null before); needs a bound
  // workflow, unchecked.
  virtual DataModelManager* GetDataModelManager();
  // The feature services the provider's device capabilities (made on first
  // use) were last given to update their settings; null when none.
  virtual FeatureServices* GetDeviceCapabilitiesFeatureServices();
  // Stops the model's settings notifications for good; needs a bound
  // workflow with a model, unchecked.
  virtual void PermanentlyDisableSettingsNotifications();

  using DataSourceProviderWithDataSources::GetApplicationFeatureServices;

  // The platform feature manager over the provider's XDevmode, first bound
  // to pDevmode (names cut at character 31; an XDevmode bound to it already
  // keeps its unwritten items), kept in place of an earlier one
  // (reported unless fReleaseExistingWithoutAssert) and handed to the bound
  // workflow. True when pDevmode's private part initialised the settings
  // record. An unbound XDevmode (no DEVMODE on a new object) is reported and
  // falls back to the user's default DEVMODE; an XDevmode bound already (an
  // empty or damaged private part) goes on with an empty record. Needs the
  // claim; an unbound object gets its manager too (handed to no workflow).
  // Throws ExceptionWorkflowObjectCreateMsFeatureMgrFailed when even the
  // fallback fails or no manager results, and what the creation throws
  // (nothing is replaced then).
  virtual bool CreateMsFeatureManagerFromDevmode(HANDLE hPrinter, DEVMODEW* pDevmode, LONG lContext,
                                                 IPrintCoreHelper* pCoreHelper,
                                                 ApplicationFeatureServicesBase* pServices,
                                                 bool fReleaseExistingWithoutAssert, bool fFlag);

  // The property sheets' platform feature manager over the provider's
  // XDevmode, bound to pPublicDevmode: through the core helper when given,
  // else through the core driver's property-sheet items of pOemCUIPParam
  // (the DEVMODE's fixed fields before the block is known); kept in place of
  // an earlier one (reported) and handed to the bound workflow. Without a
  // DEVMODE nothing is made (null). No fallback: a DEVMODE whose private
  // part is foreign or damaged throws
  // ExceptionWorkflowObjectCreateMsFeatureMgrFailed; unbound,
  // ExceptionWorkflowObjectNotInitialized. The UI plug-in's build only.
  MsFeatureManager* CreateMsFeatureManagerFromDevmodeForGui(HANDLE hPrinter, DEVMODEW* pPublicDevmode,
                                                            IPrintCoreHelper* pCoreHelper,
                                                            IPrintOemDriverUI* pDriverUi, POEMCUIPPARAM pOemCUIPParam,
                                                            ApplicationFeatureServicesBase* pServices);
  // Binds the generic vertical-feature data sources of the provider to the
  // printer, the bound workflow and its product (secure print, smart card,
  // print warning, accounting, finishing, layout - the advanced-printing
  // flag forcing its PostScript constraints -, user preferences for the
  // product's controller family, LDAP print, watermark, LAN fax), hands the
  // services to the workflow and records the calling thread as theirs; with
  // fCreateUIManager the workflow builds its user-interface manager. A
  // second call is reported and keeps the user preferences a live model may
  // hold. Throws ExceptionWorkflowObjectNotInitialized when unbound; true.
  virtual bool InitializeGenericDataSources(HANDLE hPrinter, ApplicationFeatureServices* pServices,
                                            bool fAdvancedPrintingFeatures, bool fCreateUIManager);
  // WorkflowObject's document-model operation, the bound workflow first
  // handed this provider's saved-settings manager (the manager given
  // becomes its feature manager there). The UI plug-in's build only.
  bool LoadSettingsInitializeDataModelAndWriteDevmode(MsFeatureManager* pMsFeatureManager,
                                                      WorkflowDatamodelType eWorkflowDatamodelType,
                                                      bool fApplyAdminDocDefaults, bool fWriteDevmode,
                                                      ExistingModel eExisting);
  // False when the data sources were made by another thread than this one.
  bool CanAccessFromCurrentThread() const;
  // A copy of the DEVMODE (public part and dmDriverExtra bytes) that lives
  // as long as the data sources, replacing an earlier copy; null for a null
  // DEVMODE.
  DEVMODEW* CreateCopyOfDevmodeWithSameLifetimeAsDataSources(const DEVMODEW* kpDevmode);
  // Gives the workflow (and its model) back, then drops every object made
  // on demand for the last user (feature managers, capabilities, vertical
  // features, job settings, services, buffers), so that the next user
  // builds them afresh for its own printer and DEVMODE; the device
  // interface goes too.
  virtual void ReleaseReusableObjects();

  // ---- the UI plug-in's build (defined in dlgplug only) ----
  // Usage kind 1: no DEVMODE work (no feature manager); 2: full use whose
  // workflow also builds its user-interface manager; any other: full use
  // without it. The services, a feature manager over the DEVMODE unless one
  // exists (context 5), then the generic data sources; true.
  bool PrepareDataSources(LONG lUsageKind, HANDLE hPrinter, DEVMODEW* pDevmode, IPrintCoreHelper* pCoreHelper);
  LONG GetUsageKind() const { return m_lUsageKind; }
  // The provider's (owning) and the workflow object's (handing the manager
  // to the bound workflow).
  using DataSourceProviderWithDataSources::SetMsFeatureManager;
  using WorkflowObject::SetMsFeatureManager;

  // Holders claiming the object; exactly 1 while it is used.
  std::atomic<LONG> m_iLockCount;

 protected:
  // Set by PrepareDataSources; 0 before.
  LONG m_lUsageKind = 0;
  // A DEVMODE copy living as long as the data sources; null until set.
  std::unique_ptr<ByteBuffer> m_apbufDevmodeCopy;
  // The thread that made the generic data sources; 0 before.
  std::atomic<DWORD> m_dwDataSourcesThreadId{0};
};
