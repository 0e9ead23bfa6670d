// What the UI plug-in's build adds to the reusable workflow object: the
// preparation of the data sources for the user interface. Compiled into
// dlgplug only.
#include "ApplicationFeatureServices.h"
#include "MsFeatureManager.h"
#include "WorkflowObjectWithReusableDataModel.h"

bool WorkflowObjectWithReusableDataModel::PrepareDataSources(LONG lUsageKind, HANDLE hPrinter, DEVMODEW* pDevmode,
                                                             IPrintCoreHelper* pCoreHelper) {
  constexpr LONG klNoDevmodeWork = 1;
  constexpr LONG klFullUseWithUserInterface = 2;
  constexpr LONG klContextNonGui = 5;
  m_lUsageKind = lUsageKind;
  ApplicationFeatureServices* poServices = GetApplicationFeatureServices(hPrinter, pDevmode, GetMSDeviceCapabilities());
  bool fAdvancedPrintingFeatures = false;
  if (lUsageKind != klNoDevmodeWork) {
    MsFeatureManager* poManager = PeekMsFeatureManager();
    if (poManager == nullptr) {
      CreateMsFeatureManagerFromDevmode(hPrinter, pDevmode, klContextNonGui, pCoreHelper, poServices, false, true);
      poManager = PeekMsFeatureManager();
    }
    fAdvancedPrintingFeatures =
        poManager != nullptr && poManager->IsMsFeatureAvailable(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES);
  }
  InitializeGenericDataSources(hPrinter, poServices, fAdvancedPrintingFeatures,
                               lUsageKind == klFullUseWithUserInterface);
  return true;
}
