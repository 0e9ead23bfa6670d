#include "WorkflowObjectWithReusableDataModel.h"

#include "AdvSecurePrintVerticalFeature.h"
#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CACVerticalFeature.h"
#include "DataModelManager.h"
#include "FinishingVerticalFeature.h"
#include "JobAccountingVerticalFeature.h"
#include "LDAPPrintVerticalFeature.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MsDevmodeUsingIPrintCoreHelper.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformThreads.h"
#include "PrintOemUI.h"
#include "ProductData.h"
#include "PrintWarningVerticalFeature.h"
#include "SavedSettingsMgr.h"
#include "UserPreferenceVerticalFeature.h"
#include "WatermarkVerticalFeature.h"
#include "ZevOzeVerticalFeature.h"
#include "WorkflowBase.h"
#include "XDevmode.h"

// The claim is checked where the method stands, so that the report names it;
// the count is read once and that value is reported.
#define WORKFLOW_CHECK_LOCK_COUNT_()                                                                         \
  do {                                                                                                       \
    const LONG lLockCount = m_iLockCount.load();                                                             \
    if (lLockCount != 1) [[unlikely]]                                                                        \
      ORDAN_CHECK_FAIL_(                                                                                     \
          Assert, "m_iLockCount==1", true,                                                                   \
          u"Error: Attempted to use a workflow without locking it properly.  Lock count=%u.\n\nLock count "  \
          u"must be 1.  0 means the callback has not taken ownership of this workflow instance, >1 means "   \
          u"there is contention or reentrance and the workflow has been claimed more than once (possibly "   \
          u"by nested calls.)\n\nNew assertion added 7-OCT-09, QWT.",                                        \
          DWORD(lLockCount));                                                                                \
  } while (0)

WorkflowObjectWithReusableDataModel::WorkflowObjectWithReusableDataModel() : m_iLockCount(0) {}

WorkflowObjectWithReusableDataModel::~WorkflowObjectWithReusableDataModel() { ReleaseReusableObjects(); }

void WorkflowObjectWithReusableDataModel::ReleaseReusableObjects() {
  // The workflow's model is registered with the data sources: it goes first.
  ReleaseWorkflow();
  m_apMsFeatureManager.reset();
  m_apXDevmode.reset();
  m_apMSDeviceCapabilities.reset();
  m_apLayoutFeatureManager.reset();
  m_apSavedSettingsMgr.reset();
  m_apUserPreferenceVerticalFeature.reset();
  m_apJobAccountingVerticalFeature.reset();
  m_apAdvSecurePrintVerticalFeature.reset();
  m_apFinishingVerticalFeature.reset();
  m_apPrintWarningVerticalFeature.reset();
  m_apCACVerticalFeature.reset();
  m_apLDAPPrintVerticalFeature.reset();
  m_apApplicationFeatureServices.reset();
  m_apbufDevmodeCopy.reset();
  m_apWatermarkVerticalFeature.reset();
  m_apZevOzeVerticalFeature.reset();
  m_dwDataSourcesThreadId.store(0);
}

bool WorkflowObjectWithReusableDataModel::InitializeWorkflowIfNotAlreadyInitialized(HANDLE hPrinter) {
  WORKFLOW_CHECK_LOCK_COUNT_();
  const bool fBound = WorkflowObject::InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
  if (fBound) {
    SetDataSourceProviderPtr(static_cast<DataSourceProviderWithDataSources*>(this));
    GetWorkflowPtr()->m_papXDevmodeForMsFeatMgr = &m_apXDevmode;
    // The layout manager refuses to join a model it was not prepared for.
    GetLayoutFeatureManager()->InitializeForDataSource(hPrinter, false, PeekApplicationFeatureServices());
  }
  return fBound;
}

ApplicationFeatureServices* WorkflowObjectWithReusableDataModel::GetApplicationFeatureServices(
    HANDLE hPrinter, DEVMODEW* pDevmode, MSDeviceCapabilities* pDeviceCapabilities) {
  WORKFLOW_CHECK_LOCK_COUNT_();
  return DataSourceProviderWithDataSources::GetApplicationFeatureServices(this, hPrinter, pDevmode,
                                                                          pDeviceCapabilities);
}

DataModelManager* WorkflowObjectWithReusableDataModel::GetDataModelManager() {
  return GetWorkflowPtr()->m_pDataModelManager;
}

FeatureServices* WorkflowObjectWithReusableDataModel::GetDeviceCapabilitiesFeatureServices() {
  return GetMSDeviceCapabilities()->GetFeatureServices();
}

void WorkflowObjectWithReusableDataModel::PermanentlyDisableSettingsNotifications() {
  DataModelManager* poManager = GetDataModelManager();
  X_ASSERT(poManager);
  if (poManager != nullptr) poManager->PermanentlyDisableSettingsNotifications(false);
}

MsFeatureManager* WorkflowObjectWithReusableDataModel::CreateMsFeatureManagerFromDevmode(
    HANDLE hPrinter, DEVMODEW* /*pDevmode*/, LONG lContext, IPrintCoreHelper* pCoreHelper,
    ApplicationFeatureServicesBase* pServices, bool fReplaceExisting, bool /*fFlag*/) {
  WORKFLOW_CHECK_LOCK_COUNT_();
  XDevmode& roXDevmode = *static_cast<XDevmode*>(GetXDevmode());
  if (m_apMsFeatureManager && !fReplaceExisting)
    ORDAN_CHECK_FAIL_(Assert, "m_apMsFeatureManager == nullptr", true,
                      u"A platform feature manager already exists; it is replaced.");
  // Made before the earlier one goes: a failed creation leaves it.
  std::unique_ptr<MsFeatureManager> apoNew =
      MsFeatureManager::CreateMsFeatureManagerFromDevmode(hPrinter, roXDevmode, lContext, pCoreHelper, pServices);
  SetMsFeatureManager(std::move(apoNew));
  return m_apMsFeatureManager.get();
}

MsFeatureManager* WorkflowObjectWithReusableDataModel::CreateMsFeatureManagerFromDevmodeForGui(
    HANDLE hPrinter, DEVMODEW* pPublicDevmode, IPrintCoreHelper* pCoreHelper, IPrintOemDriverUI* /*pDriverUi*/,
    POEMCUIPPARAM /*pOemCUIPParam*/, ApplicationFeatureServicesBase* pServices) {
  if (pPublicDevmode == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
    return nullptr;
  }
  static_cast<XDevmode*>(GetXDevmode())->Initialize(pPublicDevmode);
  return CreateMsFeatureManagerFromDevmode(hPrinter, pPublicDevmode, MsDevmodeUsingIPrintCoreHelper::CONTEXT_DOCPROP_GUI,
                                           pCoreHelper, pServices, true, true);
}

bool WorkflowObjectWithReusableDataModel::InitializeGenericDataSources(HANDLE /*hPrinter*/,
                                                                       ApplicationFeatureServices* /*pServices*/,
                                                                       bool /*fAdvancedPrintingFeatures*/,
                                                                       bool /*fConfiguredSettings*/) {
  GetMSDeviceCapabilities();
  GetLayoutFeatureManager();
  GetJobAccountingVerticalFeature();
  GetAdvSecurePrintVerticalFeature();
  GetLDAPPrintVerticalFeature();
  GetCACVerticalFeature();
  GetFinishingVerticalFeature();
  GetPrintWarningVerticalFeature();
  if (GetUserPreferenceVerticalFeature() == nullptr) {
    LONG lControllerFamily = 0;
    if (IsWorkflowInitialized()) {
      if (ProductData* poProduct = GetProductDataObj()) lControllerFamily = LONG(poProduct->GetControllerFamily(false));
    }
    CreateUserPreferenceVerticalFeature(lControllerFamily);
  }
  m_dwDataSourcesThreadId.store(GetCurrentThreadId());
  return true;
}

bool WorkflowObjectWithReusableDataModel::CanAccessFromCurrentThread() const {
  const DWORD kdwThread = m_dwDataSourcesThreadId.load();
  return kdwThread == 0 || kdwThread == GetCurrentThreadId();
}

DEVMODEW* WorkflowObjectWithReusableDataModel::CreateCopyOfDevmodeWithSameLifetimeAsDataSources(
    const DEVMODEW* kpDevmode) {
  if (kpDevmode == nullptr) return nullptr;
  // Data sources are given the copy when they are made; replacing it under
  // them is a caller's mistake, reported, and carried out.
  if (m_apbufDevmodeCopy) {
    ORDAN_CHECK_FAIL_(Assert, "fOverwriteOk || !m_apbbOptionalCopyOfDevmodeWithSameLifetimeAsDataSources.get()", true,
                      u"An exisitng devmode buffer is being overwritten.  This is probably a programming error. This "
                      u"is normally passed into DataSource constructors and not chan");
  }
  const DWORD kcb = DWORD(kpDevmode->dmSize) + kpDevmode->dmDriverExtra;
  m_apbufDevmodeCopy = std::make_unique<ByteBuffer>(reinterpret_cast<const BYTE*>(kpDevmode), kcb);
  return reinterpret_cast<DEVMODEW*>(m_apbufDevmodeCopy->data());
}
