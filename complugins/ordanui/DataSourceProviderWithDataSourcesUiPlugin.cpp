// What the UI plug-in's build adds to the data-source provider: preparing
// the data sources of a complete model and having the workflow instantiate
// it and write the DEVMODE. Compiled into dlgplug only.
#include <vector>

#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CommonConfigurationDataManager.h"
#include "DataSourceProviderWithDataSources.h"
#include "ExceptionClasses.h"
#include "ExecutionContextStack.h"
#include "LearningLock.h"
#include "MSDeviceCapabilities.h"
#include "MsDevmodeBase.h"
#include "MsFeatureManager.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "RegistryKey.h"
#include "SavedSettingsMgr.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "WorkflowBase.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

namespace {

constexpr DWORD kdwPrepWorkflowTypeFullUi = 2;
constexpr DWORD kdwPrepWorkflowTypeLastModel = 3;
constexpr DWORD kdwPrepKeyRead = 0x20019;
constexpr WORD kwPrepAppNameItem = 2;

bool PrepIsAccessDenied(const CXString& krcsMessage) {
  CXString csLower(krcsMessage);
  csLower.MakeLower();
  return csLower.Find(u"access is denied") >= 0;
}

}  // namespace

bool DataSourceProviderWithDataSources::PrepDataSourcesInstantiateDataModelAndUpdateDevmode(
    WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, LONG lCoreHelperKind,
    ApplicationFeatureServices* pServices, bool fBypass, std::exception_ptr* pepCaught) {
  try {
    CommonConfigurationDataManager oConfiguration;
    std::vector<ConfigDataStruct> vRecords;
    Printer oPrinter(hPrinter);
    CXString csPrinterName;
    CXString csModel;
    oPrinter.GetPrinterName(hPrinter, csPrinterName);
    oPrinter.GetPrintDriverName(hPrinter, csModel);
    const DWORD kdwWorkflowType = roWorkflow.IsWorkflowInitialized() ? roWorkflow.GetWorkFlowType() : 0;
    if (kdwWorkflowType == kdwPrepWorkflowTypeLastModel) {
      RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5, false, false);
      RegistryKey oKey(Hkey_Current_User_Printer_Driver_V5, false, false);
      if (RegistryKey::OpenRegistryKey(oKey, oRoot,
                                       OrdanUtilities::ConvertPrinterNameToRegistryKey(csPrinterName, hPrinter),
                                       kdwPrepKeyRead)) {
        csModel = oKey.GetStringValue(CXString(u"LastChosenModel"), CXString());
      }
    }
    if (kdwWorkflowType != kdwPrepWorkflowTypeFullUi) {
      oConfiguration.GetCommonConfigurationSettings(vRecords, csModel, csPrinterName, true);
    }
    const bool kfConfiguredSettings = !vRecords.empty() || kdwWorkflowType == kdwPrepWorkflowTypeFullUi;
    PrepDataSourcesAndInstantiateDataModel(roWorkflow, hPrinter, lCoreHelperKind, pServices, kfConfiguredSettings,
                                           fBypass);
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"We returned from PrepDataSourcesInstantiateDataModelAndUpdateDevmode.");
    return true;
  } catch (const OrdanException& e) {
    const bool kfQuiet = OperatingSystem::IsThreadWithLowPermissions() ||
                         (OperatingSystem::IsCitrixCpsvcProcess() && PrepIsAccessDenied(e.GetExceptionMesage()));
    if (!kfQuiet) {
      OrdanException::DisplayExceptionMessage(
          false, true, &e, OrdanThrowSite::GetSiteFileName(__FILE__), __LINE__,
          CXString(u"DataSourceProviderWithDataSources::PrepDataSourcesInstantiateDataModelAndUpdateDevmode"),
          &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr, CXString(),
          CXString(u"Exception thrown while instantiating a DataModel and updating devmode."));
    }
    X_DEBUG_MSG(DebugMessageCategories::devmode,
                u"OrdanException caught in PrepDataSourcesInstantiateDataModelAndUpdateDevmode(): %s",
                e.GetExceptionMesage().GetLpcwstr());
    if (pepCaught != nullptr) *pepCaught = std::current_exception();
  }
  return false;
}

void DataSourceProviderWithDataSources::PrepDataSourcesAndInstantiateDataModel(
    WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter, LONG lCoreHelperKind,
    ApplicationFeatureServices* pServices, bool fConfiguredSettings, bool fBypass) {
  roWorkflow.InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
  if (!roWorkflow.IsWorkflowInitialized()) return;
  X_ASSERT(m_apMsFeatureManager, u"Error: m_apMsFeatureManager has not been initialized with a MSFeatureManager instance.");
  if (!m_apMsFeatureManager) return;
  X_ASSERT(pServices, u"Error: pApplicationFeatureServices is NULL.\n\nNew assertion added 6-OCT-09.");
  const DWORD kdwWorkflowType = roWorkflow.GetWorkFlowType();

  if (GetSavedSettingsMgr() == nullptr) {
    try {
      CXString csApplication;
      XDevmode& roXDevmode = m_apMsFeatureManager->GetXDevmode();
      roXDevmode.InitializeMapOnFirstUse();
      if (const ByteBuffer* kpobbName = roXDevmode.FindItem(kwPrepAppNameItem)) {
        csApplication = kpobbName->getAsStringValue();
      }
      CreateSavedSettingsMgr(csApplication, hPrinter, LONG(kdwWorkflowType), false);
    } catch (const ExceptionUserFailure&) {
      X_ASSERT(0,
               u"Creation of SavedSettingsManager failed with ExceptionUserFailure. DataModel instantiation will "
               u"continue without this.");
    }
  }
  if (fBypass) {
    if (SavedSettingsMgr* poSaved = GetSavedSettingsMgr()) {
      poSaved->BypassUpdateCurrentSettings();
      poSaved->BypassUpdateXmlPreConfigToCurrentSettings();
    }
  }

  ProductData* poProduct = roWorkflow.GetProductDataObj();
  MSDeviceCapabilities* poCaps = GetMSDeviceCapabilities();
  if (poProduct != nullptr) poCaps->GetProductData().CopyFromAnother(*poProduct, false, false);
  poCaps->Initialize(hPrinter, DWORD(lCoreHelperKind), false);

  const bool kfAdvancedPrinting = m_apMsFeatureManager->GetStrategy().IsMsFeatureAvailable(
      DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES);
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"Create the Datamodel");
  m_apMsFeatureManager->SetApplicationFeatureServices(pServices);

  if (pServices != nullptr) {
    WorkflowBase* poWorkflow = roWorkflow.GetWorkflowPtr();
    ProductData* poProductData = poWorkflow != nullptr ? poWorkflow->GetProductDataObj() : nullptr;
    ProductStringLoader* poProductStringLoader =
        poWorkflow != nullptr ? poWorkflow->GetProductStringLoader() : nullptr;
    if (poWorkflow != nullptr) {
      X_ASSERT(poProductData != 0);
      X_ASSERT(poProductStringLoader != 0);
    }
    // New product data or texts: the services rebuild what they derived.
    if (poProductData != pServices->GetProductData() ||
        poProductStringLoader != pServices->GetProductStringLoader()) {
      pServices->SetProductData(poProductData);
      pServices->SetProductStringLoader(poProductStringLoader);
      pServices->ResetCaches();
    }
  }
  roWorkflow.InitializeGenericDataSources(hPrinter, pServices, kfAdvancedPrinting, fConfiguredSettings);
  // A model the user has no valid state of is built from the sources: the
  // printer's device interface is the one that brings in the product's
  // capabilities and what was learned (with its device silent too), else
  // the job gets a model of none, and that is what would be stored.
  // The build asks the state's validity again; the device's link may change
  // what the state is checked against.
  // An account's processes that find the state missing at once build it
  // one at a time: the others wait and start from the first one's state,
  // asking the device nothing, where each had asked it everything.
  DataSourceProvider::HeldStateValidity oHeld(roWorkflow);
  LearningLock oLearning;
  if (roWorkflow.GetDataModelManager() == nullptr && roWorkflow.IsValidDataModelStateCache(hPrinter) != 1 &&
      !roWorkflow.StateStoredByAnotherProcess(hPrinter, oLearning)) {
    roWorkflow.CreateDeviceDataSource(hPrinter);
    oHeld.Forget();
  }
  roWorkflow.LoadSettingsInitializeDataModelAndWriteDevmode(m_apMsFeatureManager.get(), WF_DM_FULLBLOWN_WITH_UI,
                                                            false, false, ExistingModel::KeepsItsOwn);
}
