/*
 * Holds one workflow object for one printer, bound through GetWorkflowObject, and passes calls on
 * to it. Binding happens in the constructor or later through an initialize method, and a failed
 * bind can be tried again. The forwarding methods throw while no object is bound. A data source
 * provider has to be set before InstantiateDatamodel, and releasing hands the object back and
 * leaves the instance ready for another bind.
 */
#include "WorkflowObject.h"

#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "WorkflowBase.h"
#include "WorkflowDll.h"

WorkflowObject::WorkflowObject()
    : m_fInitialized(false), m_hPrinter(nullptr), m_hWorkflowModule(nullptr), m_pWorkflowObj(nullptr) {}

// Delegating first sets the members to null before the bind. It also means the destructor runs if
// the bind throws. A bind that merely fails is not reported by an exception, so the caller has to
// check for it.
WorkflowObject::WorkflowObject(HANDLE hPrinter) : WorkflowObject() {
  m_hPrinter = hPrinter;
  X_ASSERT(hPrinter);
  InitializeWorkflow(hPrinter);
}

WorkflowObject::~WorkflowObject() { ReleaseWorkflow(); }

// The strict form: a second call is reported and returns false, with the existing binding
// untouched. InitializeWorkflowIfNotAlreadyInitialized returns true in the same case.
bool WorkflowObject::InitializeWorkflow(HANDLE hPrinter) {
  if (IsWorkflowInitialized()) {
    X_ASSERT(!IsWorkflowInitialized(),
             u"WorkflowObject::Initialize(): Error: Called for an object that has already been initialized!");
    return false;
  }
  return InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
}

bool WorkflowObject::InitializeWorkflowIfNotAlreadyInitialized(HANDLE hPrinter) {
  // True is returned even when hPrinter is a different printer; the binding stays with the first
  // one until ReleaseWorkflow.
  if (IsWorkflowInitialized()) return true;
  X_ASSERT(hPrinter);
  m_hPrinter = hPrinter;
  GetWorkflowObject(hPrinter, m_hWorkflowModule, m_pWorkflowObj, 0);
  // The flag stays false after a failed bind, so the next call tries again.
  if (m_pWorkflowObj == nullptr) return false;
  m_fInitialized = true;
  return true;
}

void WorkflowObject::ConfigureJobTypeList() {}

void WorkflowObject::ThrowIfWorkflowNotInitialized() const {
  // Tests the pointer rather than the flag, because the pointer is what the forwarding methods
  // dereference.
  if (m_pWorkflowObj == nullptr)
    X_THROW(ExceptionWorkflowObjectNotInitialized,
            u"Attempted to us a WorkflowObject that has not been successfully initialized.");
}

WorkflowBase* WorkflowObject::GetWorkflowPtr() {
  ThrowIfWorkflowNotInitialized();
  return m_pWorkflowObj;
}

// The value goes straight into the bound object and no copy is kept here, so it has to be set
// again after a release and a new bind.
void WorkflowObject::SetUserPrivileges(bool fNoPermission) { GetWorkflowPtr()->m_fNoPermission = fNoPermission; }

ProductData* WorkflowObject::GetProductDataObj() {
  ThrowIfWorkflowNotInitialized();
  return m_pWorkflowObj->GetProductDataObj();
}

DWORD WorkflowObject::GetWorkFlowType() {
  ThrowIfWorkflowNotInitialized();
  return m_pWorkflowObj->GetWorkFlowType();
}

bool WorkflowObject::UpdateRegistryWithDataModelData(bool fFirstFlag, bool fSecondFlag) {
  ThrowIfWorkflowNotInitialized();
  return m_pWorkflowObj->UpdateRegistryWithDataModelData(fFirstFlag, fSecondFlag);
}

bool WorkflowObject::CacheDeviceSettingWithDatamodelData(const ByteBuffer& krbufDeviceSettings) {
  ThrowIfWorkflowNotInitialized();
  return m_pWorkflowObj->CacheDeviceSettingWithDatamodelData(krbufDeviceSettings);
}

bool WorkflowObject::UpdatePublicAndPrivateDevmodeWithDataModelData() {
  ThrowIfWorkflowNotInitialized();
  return m_pWorkflowObj->UpdatePublicAndPrivateDevmodeWithDataModelData();
}

void WorkflowObject::SetDataSourceProviderPtr(DataSourceProvider* pDataSourceProvider) {
  ThrowIfWorkflowNotInitialized();
  X_ASSERT(pDataSourceProvider);
  // Only the pointer is handed over, so the provider must outlive its use by the workflow.
  m_pWorkflowObj->m_pDataSourceProvider = pDataSourceProvider;
}

// The object goes back while the module handle is still set, since ReleaseWorkflowObject does
// nothing with a null module. The handle is then dropped without being freed, because the cache
// slot owns it. A second call, such as the destructor's after an explicit release, finds no object
// and only resets the fields.
void WorkflowObject::ReleaseWorkflow() {
  if (m_pWorkflowObj != nullptr) {
    ReleaseWorkflowObject(m_hWorkflowModule, m_pWorkflowObj);
    m_pWorkflowObj = nullptr;
  }
  m_hWorkflowModule = nullptr;
  m_hPrinter = nullptr;
  m_fInitialized = false;
}

bool WorkflowObject::LoadCommonlyUsedDeviceFeaturesFromXmlConfigFile() {
  if (m_pWorkflowObj == nullptr) {
    X_THROW(ExceptionWorkflowObjectNotInitialized,
            u"Attempted to use a WorkflowObject that has not bee successfully initialized.");
  }
  // Applies the configuration of the job-notification feature alone;
  // LoadCommonlyUsedFeaturesFromXmlConfigFile passes kFeatureAny instead.
  return m_pWorkflowObj->ApplyCommonFeatureConfiguration(DataModelIds::FEAT_JOB_NOTIFICATION);
}

// The hand-over to the bound workflow: its feature manager and services, and
// the building of the model (the UI plug-in and the job-status monitor ask).
void WorkflowObject::SetMsFeatureManager(MsFeatureManager* pMsFeatureManager) {
  ThrowIfWorkflowNotInitialized();
  X_ASSERT(pMsFeatureManager);
  m_pWorkflowObj->m_pMsFeatureManager = pMsFeatureManager;
}

void WorkflowObject::SetApplicationFeatureServicesBase(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase) {
  ThrowIfWorkflowNotInitialized();
  X_ASSERT(pApplicationFeatureServicesBase);
  m_pWorkflowObj->m_pApplicationFeatureServices = pApplicationFeatureServicesBase;
}

bool WorkflowObject::InstantiateDatamodel(DataModelIds::DataModelModeEnum eDataModelMode,
                                          WorkflowDatamodelType eWorkflowDatamodelType) {
  ThrowIfWorkflowNotInitialized();
  // A missing provider raises the same exception type as a missing workflow object, so only the
  // message tells the two apart.
  if (m_pWorkflowObj->GetDataSourceProvider() == nullptr) {
    X_THROW(ExceptionWorkflowObjectNotInitialized,
            u"Attempted instantiate a DataModel before providing the workflow with a pointer to a "
            u"DataSourceProvider.");
  }
  return m_pWorkflowObj->InstantiateDatamodel(eDataModelMode, eWorkflowDatamodelType);
}

bool WorkflowObject::LoadSettingsInitializeDataModelAndWriteDevmode(MsFeatureManager* pMsFeatureManager,
                                                                    WorkflowDatamodelType eWorkflowDatamodelType,
                                                                    bool fApplyAdminDocDefaults, bool fWriteDevmode,
                                                                    ExistingModel eExisting) {
  ThrowIfWorkflowNotInitialized();
  // A null manager keeps the one set earlier through SetMsFeatureManager, though the null itself
  // is still passed on as the argument below.
  if (pMsFeatureManager != nullptr) m_pWorkflowObj->m_pMsFeatureManager = pMsFeatureManager;
  // The mode is fixed to DM_MODE_DOCUMENT here, whereas InstantiateDatamodel lets the caller
  // choose it.
  return m_pWorkflowObj->LoadSettingsInitializeDataModelAndWriteDevmode(
      pMsFeatureManager, eWorkflowDatamodelType, DataModelIds::DM_MODE_DOCUMENT, fApplyAdminDocDefaults,
      fWriteDevmode, eExisting);
}

bool WorkflowObject::LoadCommonlyUsedFeaturesFromXmlConfigFile() {
  if (m_pWorkflowObj == nullptr) {
    X_THROW(ExceptionWorkflowObjectNotInitialized,
            u"Attempted to use a WorkflowObject that has not bee successfully initialized.");
  }
  return m_pWorkflowObj->LoadCommonlyUsedFeaturesFromXmlConfigFile(WorkflowBase::kFeatureAny);
}
