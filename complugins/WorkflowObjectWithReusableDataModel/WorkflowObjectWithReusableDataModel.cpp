#include "WorkflowObjectWithReusableDataModel.h"

#include "AdvSecurePrintVerticalFeature.h"
#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CACVerticalFeature.h"
#include "DataModelManager.h"
#include "ExceptionClasses.h"
#include "FinishingVerticalFeature.h"
#include "JobAccountingVerticalFeature.h"
#include "LDAPPrintVerticalFeature.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MsDevmodeUsingIPrintCoreHelper.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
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
  m_apDeviceInterface.reset();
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

bool WorkflowObjectWithReusableDataModel::CreateMsFeatureManagerFromDevmode(
    HANDLE hPrinter, DEVMODEW* pDevmode, LONG lContext, IPrintCoreHelper* pCoreHelper,
    ApplicationFeatureServicesBase* pServices, bool fReleaseExistingWithoutAssert, bool /*fFlag*/) {
  WORKFLOW_CHECK_LOCK_COUNT_();
  // Made on an unbound object too: the DEVMODE merge and the document events
  // need the manager for a printer whose workflow could not be bound.
  if (m_apMsFeatureManager && !fReleaseExistingWithoutAssert)
    ORDAN_CHECK_FAIL_(Assert, "!GetMsFeatureManagerPtrIfCreated() || fReleaseExistingWithoutAssert", true,
                      u"An MsFeatureManager exists already: this is an unexpected re-entrance. It is replaced.");
  XDevmode& roXDevmode = *static_cast<XDevmode*>(GetXDevmode());
  bool fResult = false;
  if (pDevmode != nullptr) {
    if (pDevmode->dmSize >= sizeof(DEVMODEW)) {
      pDevmode->dmDeviceName[CCHDEVICENAME - 1] = 0;
      pDevmode->dmFormName[CCHFORMNAME - 1] = 0;
    }
    if (roXDevmode.HasPublicDevmode() && roXDevmode.GetPPublicDevmode() == pDevmode) {
      // Bound to this DEVMODE already: binding it again would drop the items
      // the caller stored since (they reach the bytes only when written).
      const OEMDEV* kpPart = roXDevmode.GetPOemDm();
      fResult = kpPart != nullptr &&
                (OemDevmodeLayout::ReadDword(kpPart->m_abBytes + XDevmode::kdwCrcOffset) != 0 ||
                 OemDevmodeLayout::ReadWord(kpPart->m_abBytes + XDevmode::kdwItemCountOffset) != 0);
    } else {
      fResult = roXDevmode.Initialize(pDevmode);
    }
  } else {
    X_DEBUG_MSG(DebugMessageCategories::devmode, u"XDevmode::Initialize(): pPublicDevmode is NULL.");
  }
  if (!fResult) {
    if (roXDevmode.HasPublicDevmode()) {
      // Bound all the same (an empty or damaged private part, or an earlier
      // binding): the manager works with an empty settings record.
      X_DEBUG_MSG(DebugMessageCategories::devmode,
                  u"WorkflowObjectWithReusableDataModel::CreateMsFeatureManagerFromDevmode failed initializing the "
                  u"XDevmode for the MsFeatureManager. The AttributeBytes data are missing or corrupt.  This is "
                  u"expected when DeviceCapabilities is called while the driver is still being installed, and "
                  u"during the WHQL Devmode Corrupter stress test. pDm=%p, pDm->dmDriverExtra=%u.",
                  static_cast<const void*>(pDevmode), DWORD(pDevmode != nullptr ? pDevmode->dmDriverExtra : 0));
    } else {
      ORDAN_CHECK_FAIL_(
          Assert, "0", true,
          u"WorkflowObjectWithReusableDataModel failed initializing the XDevmode for the MsFeatureManager. The "
          u"devmode may be NULL, corrupt, or the private devmode may be mising or invalid. This is expected during "
          u"the WHQL Devmode Corrupter stress test. pDm=%p, pDm->dmDriverExtra=%u\n\nWill try to fallback to a "
          u"default devmode in the hope of recovering gracefully. If that fails, an exception will be thrown.",
          static_cast<const void*>(pDevmode), DWORD(pDevmode != nullptr ? pDevmode->dmDriverExtra : 0));
      bool fFallback = false;
      try {
        fFallback = roXDevmode.InitializeWithUserDefaultDevmode(hPrinter);
      } catch (const OrdanException&) {
        // A printer without any default DEVMODE: the failure below says so.
      }
      if (!fFallback && !roXDevmode.HasPublicDevmode()) {
        X_THROW(ExceptionWorkflowObjectCreateMsFeatureMgrFailed,
                u"WorkflowObjectWithReusableDataModel failed initializing the XDevmode for the MsFeatureManager. The "
                u"devmode is invalid.\n\nTried to fallback and use a default devmode, but that failed too. This "
                u"really should never happen except during fuzz testing.");
      }
    }
  }
  // Made before the earlier one goes: a failed creation leaves it.
  std::unique_ptr<MsFeatureManager> apoNew =
      MsFeatureManager::CreateMsFeatureManagerFromDevmode(hPrinter, roXDevmode, lContext, pCoreHelper, pServices);
  SetMsFeatureManager(std::move(apoNew));
  if (!m_apMsFeatureManager)
    X_THROW(ExceptionWorkflowObjectCreateMsFeatureMgrFailed,
            u"WorkflowObjectWithReusableDataModel failed creating MsFeatureManager and/or its XDevmode.");
  // The bound workflow never keeps the manager just replaced.
  if (IsWorkflowInitialized()) GetWorkflowPtr()->m_pMsFeatureManager = m_apMsFeatureManager.get();
  return fResult;
}

bool WorkflowObjectWithReusableDataModel::InitializeGenericDataSources(HANDLE hPrinter,
                                                                       ApplicationFeatureServices* pServices,
                                                                       bool fAdvancedPrintingFeatures,
                                                                       bool fCreateUIManager) {
  if (m_apUserPreferenceVerticalFeature)
    ORDAN_CHECK_FAIL_(Assert, "!GetUserPreferenceVerticalFeaturePtrIfCreated()", true,
                      u"The generic data sources exist already: this method may have been called a second time "
                      u"without freeing the earlier objects.");
  // The workflow hands the services to the models it builds: without them a
  // model's media handler knows no page size, and no size reaches a DEVMODE.
  // (Every build of the class does it, so not through the UI plug-in's
  // setter.)
  WorkflowBase* poFlow = GetWorkflowPtr();
  if (pServices != nullptr) poFlow->m_pApplicationFeatureServices = pServices;
  InitializeWorkflowIfNotAlreadyInitialized(hPrinter);
  m_dwDataSourcesThreadId.store(GetCurrentThreadId());
  // The bound workflow's product; an empty one when it has none.
  ProductData oNoProduct;
  ProductData* poProduct = GetProductDataObj();
  ProductData& roProduct = poProduct != nullptr ? *poProduct : oNoProduct;

  GetMSDeviceCapabilities();
  GetAdvSecurePrintVerticalFeature()->Initialize(hPrinter, roProduct, this);
  CACVerticalFeature* poCac = GetCACVerticalFeature();
  poCac->m_hPrinter = hPrinter;
  *poCac->m_apoProductData = roProduct;
  PrintWarningVerticalFeature* poWarning = GetPrintWarningVerticalFeature();
  poWarning->m_hPrinter = hPrinter;
  *poWarning->m_apoProductData = roProduct;
  GetJobAccountingVerticalFeature()->Initialize(hPrinter, poProduct, poFlow);
  GetFinishingVerticalFeature()->SetProductData(poProduct);
  GetLayoutFeatureManager()->InitializeForDataSource(hPrinter, fAdvancedPrintingFeatures, pServices);
  // A second call keeps the user preferences a live model may hold.
  if (!m_apUserPreferenceVerticalFeature)
    CreateUserPreferenceVerticalFeature(poProduct != nullptr ? LONG(poProduct->GetControllerFamily(true)) : 0);
  GetLDAPPrintVerticalFeature()->Initialize(hPrinter, roProduct, this);
  CreateWatermarkVerticalFeatureIfNone()->Initialize(hPrinter, fAdvancedPrintingFeatures);
  if (!m_apZevOzeVerticalFeature) m_apZevOzeVerticalFeature = std::make_unique<ZevOzeVerticalFeature>();
  m_apZevOzeVerticalFeature->Initialize(hPrinter, poProduct, fAdvancedPrintingFeatures, false);
  if (fCreateUIManager) poFlow->CreateUIManager(true);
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
