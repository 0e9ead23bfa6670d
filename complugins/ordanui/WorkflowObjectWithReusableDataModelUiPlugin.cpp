// What the UI plug-in's build adds to the reusable workflow object: the
// preparation of the data sources for the user interface. Compiled into
// dlgplug only.
#include "ApplicationFeatureServices.h"
#include "ExceptionClasses.h"
#include "MsDevmodeUsingIPrintCoreHelper.h"
#include "MsDevmodeUsingOptitems.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "WorkflowBase.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"

// Hands the saved-settings manager to the workflow before the base class is called, so that it is
// in place when the load runs. The base result is returned unchanged.
bool WorkflowObjectWithReusableDataModel::LoadSettingsInitializeDataModelAndWriteDevmode(
    MsFeatureManager* pMsFeatureManager, WorkflowDatamodelType eWorkflowDatamodelType, bool fApplyAdminDocDefaults,
    bool fWriteDevmode, ExistingModel eExisting) {
  // An object without an initialized workflow skips the hand-over and still goes to the base
  // class.
  if (WorkflowBase* poFlow = IsWorkflowInitialized() ? GetWorkflowPtr() : nullptr)
    poFlow->m_pSavedSettingsMgr = GetSavedSettingsMgr();
  return WorkflowObject::LoadSettingsInitializeDataModelAndWriteDevmode(
      pMsFeatureManager, eWorkflowDatamodelType, fApplyAdminDocDefaults, fWriteDevmode, eExisting);
}

// Stores the usage kind and sets up the generic data sources, first making sure of a feature
// manager unless the kind is 1. Kind 1 therefore passes the advanced-printing flag as false, and
// only kind 2 sets the user-interface argument. The result is true whatever was found.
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
    // A manager already held is reused, so a second call does not build another from its DEVMODE.
    if (poManager == nullptr) {
      CreateMsFeatureManagerFromDevmode(hPrinter, pDevmode, klContextNonGui, pCoreHelper, poServices, false, true);
      poManager = PeekMsFeatureManager();
    }
    // The pointer is tested again after the creation; having no manager counts as the feature not
    // being available.
    fAdvancedPrintingFeatures =
        poManager != nullptr && poManager->IsMsFeatureAvailable(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES);
  }
  InitializeGenericDataSources(hPrinter, poServices, fAdvancedPrintingFeatures,
                               lUsageKind == klFullUseWithUserInterface);
  return true;
}

// Builds the feature manager for the property sheets and keeps it in this object; the returned
// pointer is borrowed. The caller must hold exactly one claim, and no manager may exist yet. A
// null DEVMODE gives null, an unusable one throws.
MsFeatureManager* WorkflowObjectWithReusableDataModel::CreateMsFeatureManagerFromDevmodeForGui(
    HANDLE hPrinter, DEVMODEW* pPublicDevmode, IPrintCoreHelper* pCoreHelper, IPrintOemDriverUI* pDriverUi,
    POEMCUIPPARAM pOemCUIPParam, ApplicationFeatureServicesBase* pServices) {
  // One read of the atomic serves both the test and the message, so the reported count is the one
  // that failed.
  const LONG klLockCount = m_iLockCount.load();
  if (klLockCount != 1)
    ORDAN_CHECK_FAIL_(Assert, "m_iLockCount==1", true,
                      u"Error: Attempted to use a workflow without locking it properly.  Lock count=%u.", DWORD(klLockCount));
  WorkflowBase* poFlow = GetWorkflowPtr();
  if (m_apMsFeatureManager) ORDAN_CHECK_FAIL_(Assert, "!GetMsFeatureManagerPtrIfCreated()", true);
  XDevmode& roXDevmode = *static_cast<XDevmode*>(GetXDevmode());
  // Sheets the core driver opened without a DEVMODE show no settings.
  if (pPublicDevmode == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    return nullptr;
  }
  // The sheets show what the DEVMODE holds: no fallback to a default here.
  if (!roXDevmode.Initialize(pPublicDevmode)) {
    if (roXDevmode.HasPublicDevmode() && roXDevmode.GetPOemDm() != nullptr) {
      // A valid private part without settings yet: a DEVMODE the sheets may show.
    } else {
      X_THROW(ExceptionWorkflowObjectCreateMsFeatureMgrFailed,
              u"WorkflowObjectWithReusableDataModel failed initializing the XDevmode for the MsFeatureManager. The "
              u"devmode is invalid. This is expected during the WHQL Devmode Corrupter stress test.");
    }
  }
  // The core helper is preferred over the common-UI parameter when both are given; with neither,
  // the pointer stays empty and the DEVMODE alone is read.
  std::unique_ptr<MsDevmodeBase> apoStrategy;
  if (pCoreHelper != nullptr) {
    apoStrategy = std::make_unique<MsDevmodeUsingIPrintCoreHelper>(hPrinter, pCoreHelper, pPublicDevmode,
                                                                   pPublicDevmode,
                                                                   MsDevmodeUsingIPrintCoreHelper::CONTEXT_DOCPROP_GUI);
  } else if (pOemCUIPParam != nullptr) {
    // Finished through its own type before it is moved into the base pointer.
    auto apoOptitems = std::make_unique<MsDevmodeUsingOptitems>(pOemCUIPParam, pDriverUi, pPublicDevmode);
    apoOptitems->CompleteConstruction();
    apoStrategy = std::move(apoOptitems);
  }
  std::unique_ptr<MsFeatureManager> apoNew;
  if (apoStrategy) {
    apoNew = MsFeatureManager::CreateMsFeatureManagerOverStrategy(std::move(apoStrategy), hPrinter, roXDevmode,
                                                                  pServices);
  } else {
    // Before the core driver's first common-UI call there are no items to
    // read: the DEVMODE's fixed fields serve.
    apoNew = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        hPrinter, roXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, pServices, false);
  }
  SetMsFeatureManager(std::move(apoNew));
  // Checked on the member after the hand-over, so one test covers both ways of creation.
  if (!m_apMsFeatureManager)
    X_THROW(ExceptionWorkflowObjectCreateMsFeatureMgrFailed,
            u"WorkflowObjectWithReusableDataModel failed creating MsFeatureManager and/or its XDevmode.");
  // The workflow gets a plain pointer while this object stays the owner, so it must be renewed
  // whenever the manager is replaced.
  poFlow->m_pMsFeatureManager = m_apMsFeatureManager.get();
  return m_apMsFeatureManager.get();
}
