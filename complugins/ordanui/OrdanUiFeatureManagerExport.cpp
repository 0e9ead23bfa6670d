// The feature-manager export the workflow plug-in binds by name.
#include "MsFeatureManager.h"
#include "OrdanUiExports.h"

// The unique_ptr gives up ownership through release(), so nothing here deletes the manager
// afterwards. __PRETTY_FUNCTION__ passes this export's own signature as the name that
// CreateMsFeatureManagerFromDevmodeReportingAs is given.
ORDANUI_EXPORT MsFeatureManager* CreateMsFeatureManagerFromDevmodeForWorkflowObject(
    HANDLE hPrinter, XDevmode& roDevmode, LONG lContext, IPrintCoreHelper* pCoreHelper,
    ApplicationFeatureServicesBase* pApplicationFeatureServices, bool fAssertOnUntestedBaseDriverVersion) {
  return MsFeatureManager::CreateMsFeatureManagerFromDevmodeReportingAs(
             hPrinter, roDevmode, lContext, pCoreHelper, pApplicationFeatureServices,
             fAssertOnUntestedBaseDriverVersion, __PRETTY_FUNCTION__)
      .release();
}
