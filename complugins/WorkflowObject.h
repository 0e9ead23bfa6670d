#pragma once
// The plug-in side's handle on one workflow object of the printer's workflow
// library: binds it for a printer handle (WorkflowDll.h), forwards a few
// operations to it and hands it back when released or destroyed. Operations
// that need the workflow throw ExceptionWorkflowObjectNotInitialized while
// none is bound, and change nothing. Used by one thread at a time.
#include "PlatformTypes.h"

#include <cstdint>

#include "DataModelIds.h"

enum WorkflowDatamodelType : int32_t;
enum class ExistingModel : int32_t;

class ApplicationFeatureServicesBase;
class ByteBuffer;
class DataSourceProvider;
class MsFeatureManager;
class ProductData;
class WorkflowBase;

class WorkflowObject {
 public:
  // Binds at once (with this class's own binding, also for subclasses); a
  // failed binding leaves an unbound object, which callers test.
  explicit WorkflowObject(HANDLE hPrinter);
  // Unbound (no printer, library or workflow); binds on first use.
  WorkflowObject();
  virtual ~WorkflowObject();
  WorkflowObject(const WorkflowObject&) = delete;
  WorkflowObject& operator=(const WorkflowObject&) = delete;

  // Forwarded unchanged to the workflow's operations of the same names.
  virtual bool UpdateRegistryWithDataModelData(bool fFirstFlag, bool fSecondFlag);
  virtual bool CacheDeviceSettingWithDatamodelData(const ByteBuffer& krbufDeviceSettings);
  virtual bool UpdatePublicAndPrivateDevmodeWithDataModelData();
  // True at once when bound; else binds for the handle and answers whether
  // a workflow resulted.
  virtual bool InitializeWorkflowIfNotAlreadyInitialized(HANDLE hPrinter);
  // The job-type-list step a subclass may give; nothing here.
  virtual void ConfigureJobTypeList();

  // On a bound object: reported, false, the workflow stays.
  bool InitializeWorkflow(HANDLE hPrinter);
  bool IsWorkflowInitialized() const { return m_fInitialized; }

  WorkflowBase* GetWorkflowPtr();
  // The sheets' no-permission flag, handed to the bound workflow (which then
  // writes nothing to the printer); throws ExceptionWorkflowObjectNotInitialized
  // when unbound.
  void SetUserPrivileges(bool fNoPermission);
  ProductData* GetProductDataObj();
  DWORD GetWorkFlowType();
  // Stored in the workflow (a null provider is reported and stored too);
  // checked for a bound workflow before the provider is looked at.
  void SetDataSourceProviderPtr(DataSourceProvider* pDataSourceProvider);
  // ---- the UI plug-in's build (defined in dlgplug only) ----
  // All throw ExceptionWorkflowObjectNotInitialized while unbound. A null
  // pointer given to the setters is reported and stored.
  void SetMsFeatureManager(MsFeatureManager* pMsFeatureManager);
  void SetApplicationFeatureServicesBase(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  // Also throws while the workflow has no data-source provider.
  bool InstantiateDatamodel(DataModelIds::DataModelModeEnum eDataModelMode,
                            WorkflowDatamodelType eWorkflowDatamodelType);
  // The workflow's operation for a document model; the manager given (when
  // one is) becomes the workflow's, the one whose DEVMODE it reads and writes.
  bool LoadSettingsInitializeDataModelAndWriteDevmode(MsFeatureManager* pMsFeatureManager,
                                                      WorkflowDatamodelType eWorkflowDatamodelType,
                                                      bool fApplyAdminDocDefaults, bool fWriteDevmode,
                                                      ExistingModel eExisting);
  // True when any commonly used feature setting was applied.
  bool LoadCommonlyUsedFeaturesFromXmlConfigFile();
  // True when the plug-in's common device-feature configuration supplies
  // the job-notification feature; throws while no workflow is bound.
  bool LoadCommonlyUsedDeviceFeaturesFromXmlConfigFile();

  // Hands the workflow back and clears the handles; the library stays
  // loaded. Again: nothing.
  void ReleaseWorkflow();

 protected:
  // Throws while no workflow is bound.
  void ThrowIfWorkflowNotInitialized() const;

 private:

  bool m_fInitialized;
  HANDLE m_hPrinter;
  HMODULE m_hWorkflowModule;  // borrowed from the binding's cache, never freed here
  WorkflowBase* m_pWorkflowObj;  // owned: handed back through the library
};
