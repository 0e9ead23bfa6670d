/*
 * Owns the objects a data model draws on and hands out plain pointers to them. ProvideDataSources
 * gathers the list for a new model: it makes several sources on demand, while the MS feature
 * manager, the saved settings and the user preferences join only if they were set or created
 * before. The device interface, the stored installed options and the product constraints are not
 * in that list and are asked for through their own calls. A pointer handed out is good until its
 * member is replaced or reset, at the latest until the provider is destroyed.
 */
#include "DataSourceProviderWithDataSources.h"

#include "AdvSecurePrintVerticalFeature.h"
#include "ApplicationFeatureServices.h"
#include "CACVerticalFeature.h"
#include "CXString.h"
#include "DriverJobFeatures.h"
#include "DeviceInterface.h"
#include "FinishingVerticalFeature.h"
#include "JobAccountingVerticalFeature.h"
#include "LDAPPrintVerticalFeature.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "OrdanAssert.h"
#include "OrdanTiming.h"
#include "PerformanceScopeTimer.h"
#include "PrintWarningVerticalFeature.h"
#include "ProductConstraintFile.h"
#include "SavedSettingsMgr.h"
#include "StoredInstalledOptions.h"
#include "UserPreferenceVerticalFeature.h"
#include "WatermarkVerticalFeature.h"
#include "WorkflowDeviceInterface.h"
#include "WorkflowBase.h"
#include "WorkflowObject.h"
#include "XDevmode.h"
#include "ZevOzeVerticalFeature.h"

namespace {

// The object of a member made on first call.
template <class T>
T* MadeOnFirstCall(std::unique_ptr<T>& rapMember) {
  // A constructor that throws leaves the member empty, so the next call tries again. Once made,
  // the same object is returned until the member is reset or replaced.
  if (!rapMember) rapMember = std::make_unique<T>();
  return rapMember.get();
}

}  // namespace

DataSourceProviderWithDataSources::DataSourceProviderWithDataSources() = default;

// Defaulted here rather than in a header because destroying a unique_ptr member needs the complete
// type, which the includes above supply.
DataSourceProviderWithDataSources::~DataSourceProviderWithDataSources() = default;

// Appends without clearing, so a second call on the same list enters the sources twice. The
// entries do not own their objects: the provider has to outlive the use of the list.
void DataSourceProviderWithDataSources::ProvideDataSources(DataSourceVector& rvDataSources) {
  XTIMING_MSG(u"DataSourceProviderWithDataSources::ProvideDataSources");
  rvDataSources.emplace_back(DSK_DEVICE_CAPABILITIES, GetMSDeviceCapabilities());
  // The member is tested directly because GetMsFeatureManager would raise a failed check when none
  // has been set, which is a permitted state here.
  if (m_apMsFeatureManager) rvDataSources.emplace_back(DSK_MS_FEATURE_MANAGER, m_apMsFeatureManager.get());
  rvDataSources.emplace_back(DSK_LAYOUT, GetLayoutFeatureManager());
  rvDataSources.emplace_back(DSK_JOB_ACCOUNTING, GetJobAccountingVerticalFeature());
  rvDataSources.emplace_back(DSK_SECURE_PRINT, GetAdvSecurePrintVerticalFeature());
  // The user preferences are expected by now, since they need a value to be created with and
  // cannot be made on demand. If they are missing, the check reports it and the test below keeps a
  // null out of the list.
  X_ASSERT(m_apUserPreferenceVerticalFeature.get());
  if (m_apUserPreferenceVerticalFeature)
    rvDataSources.emplace_back(DSK_USER_PREFERENCES, m_apUserPreferenceVerticalFeature.get());
  rvDataSources.emplace_back(DSK_LDAP_PRINT, GetLDAPPrintVerticalFeature());
  rvDataSources.emplace_back(DSK_FINISHING, GetFinishingVerticalFeature());
  // Optional, and so passed over without a report: it exists only after CreateSavedSettingsMgr.
  if (m_apSavedSettingsMgr) rvDataSources.emplace_back(DSK_SAVED_SETTINGS, m_apSavedSettingsMgr.get());
  // Made here if need be, so GetWatermarkVerticalFeature and GetZevOzeVerticalFeature, which may
  // answer null before, return an object after this method.
  rvDataSources.emplace_back(DSK_WATERMARK, MadeOnFirstCall(m_apWatermarkVerticalFeature));
  rvDataSources.emplace_back(DSK_LAN_FAX, MadeOnFirstCall(m_apZevOzeVerticalFeature));
  rvDataSources.emplace_back(DSK_DRIVER_JOB_FEATURES, MadeOnFirstCall(m_apDriverJobFeatures));
}

// The arguments count only when the interface is made. A later call with another printer or wait
// returns the existing device unchanged; ForgetDeviceDataSource has to come first to get a new
// one.
DataSource* DataSourceProviderWithDataSources::CreateDeviceDataSource(HANDLE hPrinter, DWORD dwDetectionWait,
                                                                      bool fLearned, bool fAsksNothing) {
  if (!m_apDeviceInterface)
    m_apDeviceInterface = WorkflowDeviceInterface::Create(hPrinter, dwDetectionWait, fLearned, fAsksNothing);
  // Still null when Create returned nothing; the member is then empty and the next call tries
  // again.
  return PeekDeviceDataSource();
}

DataSource* DataSourceProviderWithDataSources::CreateDeviceDataSourceForUsersSettings(HANDLE hPrinter, bool fLearned) {
  // A device on the network answers the identification in milliseconds;
  // one that is off would otherwise hold every session for the network's
  // time-out.
  constexpr DWORD kdwLearnedDeviceAnswerWait = 250;
  // fLearned true limits the wait to 250, false waits without limit. Neither matters when a device
  // interface already exists, as it is returned at once.
  return CreateDeviceDataSource(hPrinter, fLearned ? kdwLearnedDeviceAnswerWait : INFINITE, fLearned);
}

// Device pointers given out before are dangling after this, so no model may still use them.
void DataSourceProviderWithDataSources::ForgetDeviceDataSource() { m_apDeviceInterface.reset(); }

DataSource* DataSourceProviderWithDataSources::GetStoredInstalledOptionsSource(HANDLE hPrinter) {
  // One object serves every printer and is pointed at the given one on each call. A pointer
  // obtained for printer A therefore speaks for printer B once this was called with B.
  MadeOnFirstCall(m_apStoredInstalledOptions)->SetPrinter(hPrinter);
  return m_apStoredInstalledOptions.get();
}

DataSource* DataSourceProviderWithDataSources::GetProductConstraintsSource(HANDLE hPrinter) {
  // Shared and re-pointed in the same way as the stored installed options.
  MadeOnFirstCall(m_apProductConstraintFile)->SetPrinter(hPrinter);
  return m_apProductConstraintFile.get();
}

DataSource* DataSourceProviderWithDataSources::PeekDeviceDataSource() {
  return m_apDeviceInterface ? &m_apDeviceInterface->Device() : nullptr;
}

AttributeBytesReader* DataSourceProviderWithDataSources::GetXDevmode() { return MadeOnFirstCall(m_apXDevmode); }

DEVMODEW* DataSourceProviderWithDataSources::GetPublicDevmode() {
  // Called for its effect: it fills m_apXDevmode, which the next line dereferences.
  GetXDevmode();
  return m_apXDevmode->GetPPublicDevmode();
}

// For callers that rely on the manager being there: a missing one is reported and null returned.
// PeekMsFeatureManager asks the same without a report.
MsFeatureManager* DataSourceProviderWithDataSources::GetMsFeatureManager() {
  X_ASSERT(m_apMsFeatureManager.get(), u"Error-Attempted to use MsFeatureManger before it has been created.");
  return m_apMsFeatureManager.get();
}

MsFeatureManager* DataSourceProviderWithDataSources::PeekMsFeatureManager() { return m_apMsFeatureManager.get(); }

// Takes ownership and destroys the former manager. A null is accepted and leaves later source
// lists without one.
void DataSourceProviderWithDataSources::SetMsFeatureManager(std::unique_ptr<MsFeatureManager> apMsFeatureManager) {
  m_apMsFeatureManager = std::move(apMsFeatureManager);
}

MSDeviceCapabilities* DataSourceProviderWithDataSources::GetMSDeviceCapabilities() {
  return MadeOnFirstCall(m_apMSDeviceCapabilities);
}

LayoutFeatureManager* DataSourceProviderWithDataSources::GetLayoutFeatureManager() {
  return MadeOnFirstCall(m_apLayoutFeatureManager);
}

JobAccountingVerticalFeature* DataSourceProviderWithDataSources::GetJobAccountingVerticalFeature() {
  return MadeOnFirstCall(m_apJobAccountingVerticalFeature);
}

AdvSecurePrintVerticalFeature* DataSourceProviderWithDataSources::GetAdvSecurePrintVerticalFeature() {
  return MadeOnFirstCall(m_apAdvSecurePrintVerticalFeature);
}

LDAPPrintVerticalFeature* DataSourceProviderWithDataSources::GetLDAPPrintVerticalFeature() {
  return MadeOnFirstCall(m_apLDAPPrintVerticalFeature);
}

// Made on demand like its neighbours, but ProvideDataSources does not list it; the same holds for
// the print warning feature.
CACVerticalFeature* DataSourceProviderWithDataSources::GetCACVerticalFeature() {
  return MadeOnFirstCall(m_apCACVerticalFeature);
}

FinishingVerticalFeature* DataSourceProviderWithDataSources::GetFinishingVerticalFeature() {
  return MadeOnFirstCall(m_apFinishingVerticalFeature);
}

PrintWarningVerticalFeature* DataSourceProviderWithDataSources::GetPrintWarningVerticalFeature() {
  return MadeOnFirstCall(m_apPrintWarningVerticalFeature);
}

ApplicationFeatureServices* DataSourceProviderWithDataSources::RecreateApplicationFeatureServices(
    WorkflowObject* pWorkflowObject, HANDLE hPrinter, DEVMODEW* pDevmode, MSDeviceCapabilities* pDeviceCapabilities) {
  // Emptying the member sends the call below down its creating path, with no comparison and no
  // reports. The old object is gone before the new one is made, so nothing may still point at it.
  m_apApplicationFeatureServices.reset();
  return GetApplicationFeatureServices(pWorkflowObject, hPrinter, pDevmode, pDeviceCapabilities);
}

ApplicationFeatureServices* DataSourceProviderWithDataSources::GetApplicationFeatureServices(
    WorkflowObject* pWorkflowObject, HANDLE hPrinter, DEVMODEW* pDevmode, MSDeviceCapabilities* pDeviceCapabilities) {
  PerformanceScopeTimer::RecordMark(u"DataSourceProviderWithDataSources::GetApplicationFeatureServices", __LINE__);
  // Both stay null without an initialized workflow, and null takes part in the comparison below
  // like any other value. A call without a workflow after one with product data thus counts as a
  // change and re-points the object to null.
  ProductData* poProductData = nullptr;
  ProductStringLoader* poProductStringLoader = nullptr;
  if (pWorkflowObject != nullptr && pWorkflowObject->IsWorkflowInitialized()) {
    poProductData = pWorkflowObject->GetProductDataObj();
    poProductStringLoader = pWorkflowObject->GetWorkflowPtr()->GetProductStringLoader();
    X_ASSERT(poProductStringLoader != nullptr);
  }
  if (ApplicationFeatureServices* poApplicationFeatureServices = m_apApplicationFeatureServices.get()) {
    // The object is reused for the next request (a live model's media
    // handler may point at it): a stale value is reported, then the object
    // is re-pointed and reset rather than made again.
    const bool fSameDevmode = poApplicationFeatureServices->GetDevmode() == pDevmode;
    // Devmode, printer, product data and loader are compared by pointer or handle value. A devmode
    // edited in place at the same address passes as unchanged, and the caches are kept.
    const bool fSamePrinter = poApplicationFeatureServices->GetPrinterHandle() == hPrinter;
    const bool fSameProduct = poApplicationFeatureServices->GetProductData() == poProductData;
    const bool fSameLoader = poApplicationFeatureServices->GetProductStringLoader() == poProductStringLoader;
    if (!(fSameDevmode && fSamePrinter))
      ORDAN_CHECK_FAIL_(Assert,
                        "poApplicationFeatureServices->GetDevmode() == pDevmode && "
                        "poApplicationFeatureServices->GetPrinterHandle() == hPrinter",
                        true);
    if (!fSameProduct)
      ORDAN_CHECK_FAIL_(Assert, "poApplicationFeatureServices->GetProductDataPointer() == poProductData", true);
    if (!fSameLoader)
      ORDAN_CHECK_FAIL_(Assert, "poApplicationFeatureServices->GetProductStringLoader() == poProductStringLoader",
                        true);
    // One difference is enough to set all four again. If only the loader differs, one check is
    // reported, the other three setters write the values already there, and the caches are reset.
    if (!(fSameDevmode && fSamePrinter && fSameProduct && fSameLoader)) {
      poApplicationFeatureServices->SetDevmode(pDevmode);
      poApplicationFeatureServices->SetPrinterHandle(hPrinter);
      poApplicationFeatureServices->SetProductData(poProductData);
      poApplicationFeatureServices->SetProductStringLoader(poProductStringLoader);
      poApplicationFeatureServices->SetDevmodeChanged(true);
      // Comes last, when the object already holds its new devmode, printer, product data and
      // loader.
      poApplicationFeatureServices->ResetCaches();
    }
    return poApplicationFeatureServices;
  }
  PerformanceScopeTimer::RecordMark(u"DataSourceProviderWithDataSources::GetApplicationFeatureServices", __LINE__,
                                    u"ApplicationFeatureServices - First Core DLL Load!");
  // The only place where pDeviceCapabilities is used: a reused object is not given the one passed
  // with a later call.
  m_apApplicationFeatureServices = std::make_unique<ApplicationFeatureServices>(
      poProductData, poProductStringLoader, pDevmode, hPrinter, pDeviceCapabilities);
  return m_apApplicationFeatureServices.get();
}

ApplicationFeatureServices* DataSourceProviderWithDataSources::PeekApplicationFeatureServices() {
  return m_apApplicationFeatureServices.get();
}

// Replaces the feature on each call, unlike the methods that make theirs once, so a pointer from
// an earlier call is dangling afterwards. The new object is complete before the old one goes; if
// its constructor throws, the old one stays.
UserPreferenceVerticalFeature* DataSourceProviderWithDataSources::CreateUserPreferenceVerticalFeature(LONG lValue) {
  auto apNew = std::make_unique<UserPreferenceVerticalFeature>(lValue);
  m_apUserPreferenceVerticalFeature = std::move(apNew);
  return m_apUserPreferenceVerticalFeature.get();
}

UserPreferenceVerticalFeature* DataSourceProviderWithDataSources::GetUserPreferenceVerticalFeature() {
  return m_apUserPreferenceVerticalFeature.get();
}

// Replaces the manager in the same way. Source lists filled earlier still hold the old pointer and
// must not be used any more.
SavedSettingsMgr* DataSourceProviderWithDataSources::CreateSavedSettingsMgr(const CXString& krcsApplicationName,
                                                                            HANDLE hPrinter, LONG lWorkflowType,
                                                                            bool fFlag) {
  auto apNew = std::make_unique<SavedSettingsMgr>(krcsApplicationName, hPrinter, lWorkflowType, fFlag);
  m_apSavedSettingsMgr = std::move(apNew);
  return m_apSavedSettingsMgr.get();
}

SavedSettingsMgr* DataSourceProviderWithDataSources::GetSavedSettingsMgr() { return m_apSavedSettingsMgr.get(); }

WatermarkVerticalFeature* DataSourceProviderWithDataSources::GetWatermarkVerticalFeature() {
  return m_apWatermarkVerticalFeature.get();
}

// Keeps an existing watermark feature, so pointers already given out stay good.
WatermarkVerticalFeature* DataSourceProviderWithDataSources::CreateWatermarkVerticalFeatureIfNone() {
  return MadeOnFirstCall(m_apWatermarkVerticalFeature);
}

ZevOzeVerticalFeature* DataSourceProviderWithDataSources::CreateZevOzeVerticalFeatureIfNone() {
  return MadeOnFirstCall(m_apZevOzeVerticalFeature);
}

// Makes nothing: null until ProvideDataSources or CreateZevOzeVerticalFeatureIfNone has run.
ZevOzeVerticalFeature* DataSourceProviderWithDataSources::GetZevOzeVerticalFeature() {
  return m_apZevOzeVerticalFeature.get();
}
