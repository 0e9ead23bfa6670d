// The workflow object's hand-over to the bound workflow: its feature manager
// and services, and the building of the model. The UI plug-in and the
// job-status monitor ask for it.
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "WorkflowBase.h"
#include "WorkflowObject.h"

void WorkflowObject::SetMsFeatureManager(MsFeatureManager* pMsFeatureManager) {
  ThrowIfWorkflowNotInitialized();
  // Only the address is kept, so the manager must outlive the workflow's use of it or be replaced
  // here before it goes.
  X_ASSERT(pMsFeatureManager);
  m_pWorkflowObj->m_pMsFeatureManager = pMsFeatureManager;
}

void WorkflowObject::SetApplicationFeatureServicesBase(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase) {
  ThrowIfWorkflowNotInitialized();
  X_ASSERT(pApplicationFeatureServicesBase);
  // Belongs before InstantiateDatamodel, since the workflow hands these services to the models it
  // builds.
  m_pWorkflowObj->m_pApplicationFeatureServices = pApplicationFeatureServicesBase;
}

bool WorkflowObject::InstantiateDatamodel(DataModelIds::DataModelModeEnum eDataModelMode,
                                          WorkflowDatamodelType eWorkflowDatamodelType) {
  ThrowIfWorkflowNotInitialized();
  // A bound workflow can still lack its provider, because binding and SetDataSourceProviderPtr are
  // separate steps: bind, set the provider, then build. Both failures throw the same type, so a
  // handler cannot tell them apart by it.
  if (m_pWorkflowObj->GetDataSourceProvider() == nullptr) {
    X_THROW(ExceptionWorkflowObjectNotInitialized,
            u"Attempted instantiate a DataModel before providing the workflow with a pointer to a "
            u"DataSourceProvider.");
  }
  return m_pWorkflowObj->InstantiateDatamodel(eDataModelMode, eWorkflowDatamodelType);
}

bool WorkflowObject::LoadSettingsInitializeDataModelAndWriteDevmode(MsFeatureManager* pMsFeatureManager,
                                                                    WorkflowDatamodelType eWorkflowDatamodelType,
                                                                    bool fApplyAdminDocDefaults, bool fWriteDevmode) {
  ThrowIfWorkflowNotInitialized();
  // The mode is fixed to the document model here, whereas InstantiateDatamodel leaves it to the
  // caller.
  return m_pWorkflowObj->LoadSettingsInitializeDataModelAndWriteDevmode(
      pMsFeatureManager, eWorkflowDatamodelType, DataModelIds::DM_MODE_DOCUMENT, fApplyAdminDocDefaults,
      fWriteDevmode);
}

bool WorkflowObject::LoadCommonlyUsedFeaturesFromXmlConfigFile() {
  // Tests the very pointer dereferenced below, and throws the same type as the shared guard, so
  // callers need one handler for both.
  if (m_pWorkflowObj == nullptr) {
    X_THROW(ExceptionWorkflowObjectNotInitialized,
            u"Attempted to use a WorkflowObject that has not bee successfully initialized.");
  }
  return m_pWorkflowObj->LoadCommonlyUsedFeaturesFromXmlConfigFile(WorkflowBase::kFeatureAny);
}
