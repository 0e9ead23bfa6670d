#include "TrackerDlg.h"

#include <algorithm>
#include <cstdlib>

#include "ApplicationFeatureServices.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "CActivityIndicator.h"
#include "ConfiguredProductCodes.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DeviceInterface.h"
#include "DeviceSettingsManager.h"
#include "ExceptionClasses.h"
#include "JobStatus.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "StringFeatureRef.h"
#include "FeatureId.h"
#include "HelpTopic.h"
#include "NetworkInterfaces.h"
#include "UiShell.h"
#include "UiThreadHooks.h"
#include "UtcTime.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PlatformThreads.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "PrintingDevice.h"
#include "SettingIdentifier.h"
#include "Spooler.h"
#include "TabBase.h"
#include "TextResourceLoader.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiModeless.h"
#include "UiWindows.h"
#include "UserPreferenceVerticalFeature.h"
#include "ValueId.h"
#include "WorkflowBase.h"
#include "XDateTime.h"
#include "listener.h"

HWND g_hMonitorMainWindow = nullptr;
HWND g_hTrackerHookDialog = nullptr;

namespace {
HHOOK g_hTrackerKeyboardHook = nullptr;
}  // namespace

namespace {

namespace DM = DataModelIds;

constexpr UINT kuCaptionWithQueuelook = 3248;
constexpr UINT kuCaption = 3276;
constexpr int kiTemplateLeftToRight = 519;
constexpr int kiTemplateRightToLeft = 5085;
constexpr const char16_t* kpszTrackwellKey = u"Trackwell";

CXString TrackerRemoved(const CXString& krcs, char16_t c) {
  std::u16string str = static_cast<LPCWSTR>(krcs);
  str.erase(std::remove(str.begin(), str.end(), c), str.end());
  return CXString(str.c_str());
}

bool ReasonsInclude(const std::vector<CXString>& krv, const char16_t* psz) {
  return std::any_of(krv.begin(), krv.end(), [&](const CXString& krcs) { return krcs.Compare(psz) == 0; });
}

}  // namespace

TrackerDlg::TrackerDlg() : m_user(CXString(u"PrinterDriver")), m_hPrinter(INVALID_HANDLE_VALUE) {
  m_bRightToLeft = TextResourceLoader::IsRightToLeftLanguage();
  g_hTrackerKeyboardHook = SetWindowsHookExW(WH_KEYBOARD, &TrackerDlg::KeyboardHookProc, nullptr, GetCurrentThreadId());
}

TrackerDlg::~TrackerDlg() {
  m_bTabsReady = false;
  if (g_hTrackerKeyboardHook != nullptr) {
    UnhookWindowsHookEx(g_hTrackerKeyboardHook);
    g_hTrackerKeyboardHook = nullptr;
  }
  m_bVisible = false;
  if (m_hWnd != nullptr) {
    ShowWindow(m_hWnd, SW_HIDE);
    // The window and its pages go with the object: nothing left behind to
    // reach it once it is gone.
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
  }
  delete m_pListener;
  m_pListener = nullptr;
  delete m_pDeviceInterface;
  m_pDeviceInterface = nullptr;
  delete m_pDataModelManager;
  m_pDataModelManager = nullptr;
  m_apUserPreferences.reset();
  delete m_pApplicationFeatureServices;
  m_pApplicationFeatureServices = nullptr;
  m_hDialogResource = nullptr;
  m_hWnd = nullptr;
  if (m_hPrinter != INVALID_HANDLE_VALUE && m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
  m_workflowObject.ReleaseWorkflow();
  delete m_pActivityIndicator;
  m_pActivityIndicator = nullptr;
}

bool TrackerDlg::OpenPrinterInterface(CXString strPrinterName, CXString strDeviceAddress) {
  try {
    Printer oPrinter;
    m_hPrinter = oPrinter.CreateHandle(strPrinterName.GetLpcwstr());
    oPrinter.GetPrinterHandle(true);  // the tracker closes it
    if (m_hPrinter == INVALID_HANDLE_VALUE || m_hPrinter == nullptr) return false;
    m_strPrinterName = strPrinterName;
    if (m_pDataModelManager == nullptr) {
      try {
        m_workflowObject.InitializeWorkflowIfNotAlreadyInitialized(m_hPrinter);
        WorkflowBase* pWorkflow = m_workflowObject.GetWorkflowPtr();
        m_pProductStringLoader = pWorkflow->GetProductStringLoader();
        X_ASSERT(m_pProductStringLoader != 0);
        m_pApplicationFeatureServices =
            new ApplicationFeatureServices(&m_productData, m_pProductStringLoader, nullptr, m_hPrinter, nullptr);
        m_workflowObject.SetApplicationFeatureServicesBase(m_pApplicationFeatureServices);
        // Only the printer's own device is asked: its port's address, or
        // the one the administrator set in its device settings. A host the
        // job's DEVMODE named (the command line's) is never contacted
        // unless it is that one.
        {
          Printer oAddressPrinter;
          oAddressPrinter.CreateHandle(m_hPrinter, nullptr);
          oAddressPrinter.GetCurrentPrinterIPOrHost(m_strDeviceAddress, nullptr);
          oAddressPrinter.GetPrinterHandle(true);  // still the tracker's
        }
        if (!strDeviceAddress.IsEmpty() && strDeviceAddress.CompareNoCase(m_strDeviceAddress) != 0)
          X_DEBUG_MSG(DebugMessageCategories::xtrackwell,
                      u"The job names the host %s, which is not the printer's device (%s): it is not contacted",
                      strDeviceAddress.Left(64).GetLpcwstr(), m_strDeviceAddress.GetLpcwstr());
        if (m_pProductStringLoader != nullptr)
          m_pDataModelManager = new DataModelManager(DM::DM_MODE_DOCUMENT, PrintDriver::GetOrdanDriverDataFilePathFromHandle(m_hPrinter),
                                                     *m_pProductStringLoader, m_pApplicationFeatureServices, false, false);
        if (m_pDataModelManager == nullptr) {
          X_ASSERT(0, u"ERROR: DataModel declaration failed, Exiting app due to missing Data Model.");
          return false;
        }
        Printer oSettingsPrinter;
        oSettingsPrinter.CreateHandle(m_hPrinter, nullptr);
        DeviceSettingsManager oDeviceSettings(oSettingsPrinter);
        const AttributeBytesIndexedList& kroSettings = oDeviceSettings.GetAttributeBytesIndexedListRef();
        const CXString kcsReadCommunity = kroSettings.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_SNMP_READ_COMMUNITY_NAME));
        const CXString kcsWriteCommunity = kroSettings.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_SNMP_WRITE_COMMUNITY_NAME));
        PrintingDevice oDevice;
        if (!oDevice.GetIdentification(m_strDeviceAddress.GetLpcwstr(), true, false, true, kcsReadCommunity.GetLpcwstr())) {
          oSettingsPrinter.GetPrinterHandle(true);
          return false;
        }
        m_productData.Initialize(m_hPrinter, CXString(oDevice.GetSysObjectId().c_str()), ProductData::MT_SYS_OBJECT_ID,
                                 CXString());
        CXString csQueuelook;
        m_bHasQueuelookPath = m_productData.GetPath(static_cast<ProductData::InfoType>(9), csQueuelook) && !csQueuelook.IsEmpty();
        DeviceInterface* pDevice = new DeviceInterface(m_strPrinterName, m_strDeviceAddress, m_hPrinter, DeviceInterface::BIDI_ENABLED, 3,
                                                       &m_productData, nullptr, kcsReadCommunity, kcsWriteCommunity, false,
                                                       DeviceInterface::FOR_JOB_STATUS_MONITOR);
        if (m_pDeviceInterface != nullptr && m_pDeviceInterface != pDevice) delete m_pDeviceInterface;
        m_pDeviceInterface = pDevice;
        // Kept with the tracker: the model's data sources outlive it.
        m_apUserPreferences = std::make_unique<UserPreferenceVerticalFeature>(static_cast<LONG>(DM::VAL_UNSPECIFIED));
        std::vector<DataSource*> vSources{m_pDeviceInterface, m_apUserPreferences.get()};
        m_pDataModelManager->PopulateFromSourceData(vSources, true);
        pWorkflow->m_pFeatureServices = &m_pDataModelManager->GetFeatureServices();
        LONG lNotification = 0;
        if (m_workflowObject.LoadCommonlyUsedDeviceFeaturesFromXmlConfigFile()) {
          ValueId oValue(DM::VAL_UNSPECIFIED);
          m_pDataModelManager->GetOptionFeature(SettingIdentifier(DM::FEAT_JOB_NOTIFICATION))
              .GetValue(oValue, DM::E_UNSUPPORTED_OK);
          lNotification = static_cast<LONG>(oValue.GetValueEnum());
        } else {
          lNotification = kroSettings.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NOTIFICATION));
        }
        m_bJobNotificationOn = lNotification == DM::VAL_JOB_NOTIFICATION_ON;
        oSettingsPrinter.GetPrinterHandle(true);
      } catch (const ExceptionPrinterFailure& kroException) {
        X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"Exception caught: %s", OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
        return false;
      } catch (...) {
        X_ASSERT(0, u"ERROR: The Data Model/Device Interface layer threw an Exception obtaining a Data Source!");
      }
    }
  } catch (const ExceptionPrinterFailure& kroException) {
    X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"Exception caught: %s", OrdanException::GetExceptionDescription(kroException).GetLpcwstr());
    return false;
  }
  HINSTANCE hModule = reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr));
  const int kiTemplate = m_bRightToLeft ? kiTemplateRightToLeft : kiTemplateLeftToRight;
  HRSRC hRes = FindResourceW(hModule, MAKEINTRESOURCEW(kiTemplate), MAKEINTRESOURCEW(RT_DIALOG_ID));
  m_hDialogResource = hRes != nullptr ? LoadResource(hModule, hRes) : nullptr;
  if (m_hDialogResource == nullptr || LockResource(m_hDialogResource) == nullptr)
    X_THROW(ExceptionFailedLockResource, u"LockResource() failed in TrackerDlg");
  // WM_INITDIALOG sets m_hWnd during the creation.
  CreateDialogParamW(hModule, MAKEINTRESOURCEW(kiTemplate), nullptr, &TrackerDlg::StaticDlgHandler,
                     reinterpret_cast<LPARAM>(this));
  return true;
}

void TrackerDlg::SaveWindowPosition() {
  RECT rc{};
  if (m_hWnd == nullptr || !GetWindowRect(m_hWnd, &rc)) return;
  const LONG klTopLeft = static_cast<LONG>((static_cast<DWORD>(rc.left) << 16) | (static_cast<DWORD>(rc.top) & 0xFFFF));
  const LONG klBottomRight =
      static_cast<LONG>((static_cast<DWORD>(rc.right) << 16) | (static_cast<DWORD>(rc.bottom) & 0xFFFF));
  m_user.StoreUserDataLongInRegistry(CXString(kpszTrackwellKey), CXString(u"PosTL"), false, klTopLeft, false);
  m_user.StoreUserDataLongInRegistry(CXString(kpszTrackwellKey), CXString(u"PosBR"), false, klBottomRight, false);
}

void TrackerDlg::OnClose() {
  SaveWindowPosition();
  const bool kfPopupOpen = m_popupDlg.m_hWnd != nullptr;
  if ((m_bLaunchedByUser && kfPopupOpen) || (!m_bLaunchedByUser && (!m_jobsToTrack.empty() || kfPopupOpen))) {
    m_bVisible = false;
    if (m_hWnd != nullptr) ShowWindow(m_hWnd, SW_HIDE);
    return;
  }
  PostMessageW(g_hMonitorMainWindow, WM_APP_EXIT, 0, 0);
}

CXString TrackerDlg::GetTrackerCaption() {
  const CXString kcsFormat = TextResourceLoader::LoadStringW(m_bHasQueuelookPath ? kuCaptionWithQueuelook : kuCaption);
  return OrdanUtilities::SafeFormatString(kcsFormat.GetLpcwstr(), m_strPrinterName.GetLpcwstr());
}

void TrackerDlg::AddJobToTrack(CXString strDocumentName, CXString strJobKey, CXString strWindowHandle) {
  TrackedJob oJob;
  oJob.m_strJobKey = TrackerRemoved(strJobKey, u'"');
  oJob.m_strDocumentName = strDocumentName;
  oJob.m_addedAt = XDateTime::GetTickCount();
  const CXString kcsHandle = TrackerRemoved(strWindowHandle, u'"');
  std::u16string strDigits = static_cast<LPCWSTR>(kcsHandle);
  size_t i = 0;
  while (i < strDigits.size() && strDigits[i] == u' ') ++i;
  unsigned long long ullHandle = 0;
  for (; i < strDigits.size() && strDigits[i] >= u'0' && strDigits[i] <= u'9'; ++i)
    ullHandle = ullHandle * 10 + static_cast<unsigned>(strDigits[i] - u'0');
  m_jobsToTrack.push_back(oJob);
  if (m_pDeviceInterface != nullptr) m_pDeviceInterface->SetRefreshInterval(5000, 5000);
  CheckJobAlerts();
  CheckJobsToTrack();
  if (ullHandle != 0) SetForegroundWindow(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(ullHandle)));
}

bool TrackerDlg::JobAgedOut(const struct tm& krAddedAt, const struct tm& krNow) {
  struct tm a = krAddedAt, b = krNow;
  a.tm_isdst = -1;
  b.tm_isdst = -1;
  // Under the time helpers' lock: the status threads read the zone meanwhile.
  const LONG64 kAdded = UtcTime::ThreadSafe_mktime64(a), kNow = UtcTime::ThreadSafe_mktime64(b);
  return kNow - kAdded > 600;
}

void TrackerDlg::Announce(JobAnnouncement eKind, const CXString& krcsJobName, const CXString& krcsDetail) {
  switch (eKind) {
    case JobAnnouncement::Completed: NotifyJobCompleted(krcsJobName); break;
    case JobAnnouncement::CompletedWithErrors: NotifyJobCompletedWithErrors(krcsJobName, krcsDetail); break;
    case JobAnnouncement::CompletedWithRestrictions: NotifyJobCompletedWithRestrictions(krcsJobName, krcsDetail); break;
    case JobAnnouncement::Canceled: NotifyJobCanceled(krcsJobName); break;
    case JobAnnouncement::AbortedWithRestrictions: NotifyJobAbortedWithRestrictions(krcsJobName, krcsDetail); break;
    case JobAnnouncement::None:
    case JobAnnouncement::Unknown: break;
  }
}

JobAnnouncement TrackerDlg::TarvosOutcome(const CXString& krcsCode) {
  // Cancelled by the user at the panel or by the operator is cancelled too.
  for (const char16_t* psz : {u"job-canceled-at-device", u"job-canceled-by-user", u"job-canceled-by-operator", u"8"})
    if (krcsCode.Compare(psz) == 0) return JobAnnouncement::Canceled;
  if (krcsCode.Compare(u"aborted-by-system-with-restrictions") == 0) return JobAnnouncement::AbortedWithRestrictions;
  if (krcsCode.Compare(u"job-completed-with-restrictions") == 0) return JobAnnouncement::CompletedWithRestrictions;
  if (krcsCode.Compare(u"9") == 0 || krcsCode.Compare(u"job-completed-successfully") == 0) return JobAnnouncement::Completed;
  return JobAnnouncement::Unknown;
}

TrackerDlg::JobVerdict TrackerDlg::CheckTarvosJob(const TrackedJob& krJob) {
  if (m_pDeviceInterface == nullptr) return JobVerdict::Running;
  JobStatus::_CompletedJob oJob;
  oJob.ClientJobId = krJob.m_strJobKey;
  if (!m_pDeviceInterface->FindCompletedTarvosJob(oJob)) return JobVerdict::Running;
  X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"Tarvos job completed: %s %s", krJob.m_strJobKey.GetLpcwstr(),
              krJob.m_strDocumentName.GetLpcwstr());
  CXString csCode;
  try {
    csCode = ValueId(oJob.JobStateReason).GetValueName();
  } catch (...) {
  }
  const JobAnnouncement keKind = TarvosOutcome(csCode);
  X_ASSERT(keKind != JobAnnouncement::Unknown,
           u"Unknown or unhandled job state reason in TrackerDlg::CheckJobsToTrack() for Tarvos devices.  Need to handle %s",
           csCode.GetLpcwstr());
  Announce(keKind, krJob.m_strDocumentName, CXString());
  return JobVerdict::Finished;
}

namespace {

// One entry of the device's job list as the checks read it.
struct DeviceJobEntry {
  CXString csClientId, csName, csUser, csState, csMessage;
  std::vector<CXString> vReasons;
};

std::vector<DeviceJobEntry> ReadDeviceJobs(DataModelManager& roModel) {
  std::vector<DeviceJobEntry> v;
  ListOfValuesRef oJobs = roModel.GetListOfValues(SettingIdentifier(FeatureId(CXString(u"job-object-attributes"))));
  for (unsigned int i = 0; i < oJobs.GetNumItems(); ++i) {
    ListOfFeaturesRef oItem = oJobs.GetListOfFeatures(i);
    DeviceJobEntry o;
    oItem.GetStringFeature(FeatureId(CXString(u"job-id-from-client"))).GetValue(o.csClientId, DM::E_UNSUPPORTED_OK);
    oItem.GetStringFeature(FeatureId(CXString(u"job-name"))).GetValue(o.csName, DM::E_UNSUPPORTED_OK);
    oItem.GetStringFeature(FeatureId(CXString(u"job-originating-user-name"))).GetValue(o.csUser, DM::E_UNSUPPORTED_OK);
    oItem.GetStringFeature(FeatureId(CXString(u"job-state-message"))).GetValue(o.csMessage, DM::E_UNSUPPORTED_OK);
    ValueId oState(DM::VAL_UNSPECIFIED);
    oItem.GetOptionFeature(FeatureId(CXString(u"job-state"))).GetValue(oState, DM::E_UNSUPPORTED_OK);
    o.csState = oState.GetValueName();
    ListOfValuesRef oReasons = oItem.GetListOfValues(FeatureId(CXString(u"job-state-reasons")));
    for (unsigned int k = 0; k < oReasons.GetNumItems(); ++k) {
      ValueId oReason(DM::VAL_UNSPECIFIED);
      oReasons.GetOptionFeature(k).GetValue(oReason, DM::E_UNSUPPORTED_OK);
      o.vReasons.push_back(oReason.GetValueName());
    }
    v.push_back(std::move(o));
  }
  return v;
}

}  // namespace

TrackerDlg::JobVerdict TrackerDlg::CheckQlnkJob(const TrackedJob& krJob) {
  const std::vector<DeviceJobEntry> kv = ReadDeviceJobs(*m_pDataModelManager);
  auto it = std::find_if(kv.begin(), kv.end(), [&](const DeviceJobEntry& kr) {
    return kr.csClientId.CompareNoCase(krJob.m_strJobKey.GetLpcwstr()) == 0;
  });
  if (it == kv.end()) return JobVerdict::Running;
  JobAnnouncement eKind = JobAnnouncement::None;
  if (!QlnkOutcome(it->csState, it->vReasons, eKind)) return JobVerdict::Running;
  if (eKind == JobAnnouncement::Unknown) {
    CXString csReasons;
    for (const CXString& krcs : it->vReasons) csReasons += krcs + CXString(u"\n\t\t\t");
    const CXString kcsDetail = OrdanUtilities::SafeFormatString(u"Job State = %s", it->csState.GetLpcwstr()) +
                               CXString(u"\nJob State Reasons = ") + csReasons;
    X_ASSERT(false, u"Unknown Combination of job-state and job-state-reasons. \n\n %s", kcsDetail.GetLpcwstr());
  }
  const CXString kcsDetail =
      eKind == JobAnnouncement::CompletedWithErrors ? TextResourceLoader::LoadStringW(4748) : it->csMessage;
  Announce(eKind, krJob.m_strDocumentName, kcsDetail);
  return JobVerdict::Finished;
}

TrackerDlg::JobVerdict TrackerDlg::CheckGenericJob(const TrackedJob& krJob, const CXString& krcsUser) {
  bool fFinal = false;
  CXString csFinalState;
  for (const DeviceJobEntry& kr : ReadDeviceJobs(*m_pDataModelManager)) {
    if (kr.csName.Compare(krJob.m_strDocumentName.GetLpcwstr()) != 0 || kr.csUser.Compare(krcsUser.GetLpcwstr()) != 0)
      continue;
    const bool kfEnded = kr.csState.Compare(u"7") == 0 || kr.csState.Compare(u"8") == 0 || kr.csState.Compare(u"9") == 0;
    if (!kfEnded) return JobVerdict::Running;
    // Several final entries: the last in the device's list decides.
    fFinal = true;
    csFinalState = kr.csState;
  }
  if (!fFinal) return JobVerdict::Running;
  Announce(csFinalState.Compare(u"9") == 0 ? JobAnnouncement::Completed : JobAnnouncement::Canceled, krJob.m_strDocumentName,
           CXString());
  return JobVerdict::Finished;
}

void TrackerDlg::CheckJobsToTrack() {
  if (m_pDataModelManager == nullptr || m_jobsToTrack.empty()) return;
  m_bCancelRequested = m_jobsToTrack.front().m_bCancelRequested;
  const bool kfTarvos = m_productData.GetControllerFamily(true) == DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS;
  const bool kfQlnk = !kfTarvos && !m_productData.GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank();
  const CXString kcsUser = kfTarvos || kfQlnk ? CXString() : User::GetUserNameW();
  const struct tm kNow = XDateTime::GetTickCount();
  for (auto it = m_jobsToTrack.begin(); it != m_jobsToTrack.end();) {
    JobVerdict eVerdict = JobVerdict::Running;
    try {
      eVerdict = kfTarvos ? CheckTarvosJob(*it) : kfQlnk ? CheckQlnkJob(*it) : CheckGenericJob(*it, kcsUser);
    } catch (...) {
      eVerdict = JobVerdict::Running;
    }
    if (JobAgedOut(it->m_addedAt, kNow) || eVerdict == JobVerdict::Finished) {
      it = m_jobsToTrack.erase(it);
      if (m_jobsToTrack.empty() && m_pDeviceInterface != nullptr)
        m_pDeviceInterface->SetRefreshInterval(static_cast<int>(m_idleRefreshInterval), static_cast<int>(m_idleRefreshInterval));
    } else {
      ++it;
    }
  }
}

CXString TrackerDlg::StatusPageAddress(const CXString& krcsAddress) {
  if (krcsAddress.IsBlank()) return krcsAddress;
  std::u16string str = static_cast<LPCWSTR>(krcsAddress);
  if (str.find(u"::") != std::u16string::npos) {
    const int kcColons = static_cast<int>(std::count(str.begin(), str.end(), u':'));
    const int kcRepeat = kcColons >= 7 ? 0 : 7 - kcColons;
    std::u16string strFiller;
    if (str.back() == u':') {
      strFiller = u":0:0";
      for (int i = 0; i < kcRepeat; ++i) strFiller += u":0";
    } else if (str.front() == u':') {
      strFiller = u"0:0:";
      for (int i = 0; i < kcRepeat; ++i) strFiller += u"0:";
    } else {
      strFiller = u":0:";
      for (int i = 0; i < kcRepeat; ++i) strFiller += u"0:";
    }
    for (size_t i = str.find(u"::"); i != std::u16string::npos; i = str.find(u"::", i + strFiller.size()))
      str.replace(i, 2, strFiller);
  }
  if (str.find(u'.') == std::u16string::npos && str.find(u':') != std::u16string::npos) {
    if (str.front() != u'[') str.insert(str.begin(), u'[');
    if (str.back() != u']') str.push_back(u']');
  }
  return CXString(str.c_str());
}

bool TrackerDlg::SavedPositionUsable(LONG lTopLeft, LONG lBottomRight, int cxScreen, int cyScreen, RECT& rrc) {
  if (lTopLeft == -1 || lBottomRight == -1) return false;
  const unsigned kuLeft = (static_cast<DWORD>(lTopLeft) >> 16) & 0xFFFF, kuTop = static_cast<DWORD>(lTopLeft) & 0xFFFF;
  const unsigned kuRight = (static_cast<DWORD>(lBottomRight) >> 16) & 0xFFFF,
                 kuBottom = static_cast<DWORD>(lBottomRight) & 0xFFFF;
  const unsigned kuCx = static_cast<unsigned>(cxScreen), kuCy = static_cast<unsigned>(cyScreen);
  if (!(kuRight < kuCx && kuBottom < kuCy && kuLeft < kuCx && kuTop < kuCy && kuLeft < kuRight && kuTop < kuBottom))
    return false;
  rrc = RECT{LONG(kuLeft), LONG(kuTop), LONG(kuRight), LONG(kuBottom)};
  return true;
}

void TrackerDlg::JobPagesFor(bool fTracksJobs, DM::tagValueEnum eControllerFamily, double dPlatformVersion,
                             const CXString& krcsProductId, bool& rfActiveJobs, bool& rfCompletedJobs) {
  rfActiveJobs = fTracksJobs && (eControllerFamily != DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS || !(dPlatformVersion < 3.7)) &&
                 !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::MONITOR_NO_JOB_PAGES, krcsProductId);
  rfCompletedJobs =
      rfActiveJobs && !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::MONITOR_ACTIVE_JOBS_ONLY, krcsProductId);
}

bool TrackerDlg::QlnkOutcome(const CXString& krcsJobState, const std::vector<CXString>& krvReasons,
                             JobAnnouncement& reAnnouncement) {
  reAnnouncement = JobAnnouncement::None;
  for (const char16_t* psz : {u"3", u"4", u"5", u"6"})
    if (krcsJobState.Compare(psz) == 0) return false;
  const auto& R = krvReasons;
  if (krcsJobState.Compare(u"9") == 0) {
    if (R.empty()) reAnnouncement = JobAnnouncement::None;
    else if (ReasonsInclude(R, u"job-completed-with-errors")) reAnnouncement = JobAnnouncement::CompletedWithErrors;
    else if (ReasonsInclude(R, u"job-completed-successfully")) reAnnouncement = JobAnnouncement::Completed;
    else if (ReasonsInclude(R, u"job-canceled-by-operator") || ReasonsInclude(R, u"job-canceled-at-device") ||
             ReasonsInclude(R, u"job-canceled-by-user"))
      reAnnouncement = JobAnnouncement::Canceled;
    return true;
  }
  if (ReasonsInclude(R, u"job-canceled-by-operator") && ReasonsInclude(R, u"context-based-restrictions-violated"))
    reAnnouncement = JobAnnouncement::AbortedWithRestrictions;
  else if (krcsJobState.Compare(u"7") == 0 || krcsJobState.Compare(u"8") == 0)
    reAnnouncement = JobAnnouncement::Canceled;
  else if (ReasonsInclude(R, u"job-canceled-at-device") || ReasonsInclude(R, u"job-canceled-by-operator") ||
           ReasonsInclude(R, u"job-canceled-by-user"))
    reAnnouncement = JobAnnouncement::Canceled;
  else if (ReasonsInclude(R, u"job-completed-with-errors") || ReasonsInclude(R, u"context-based-restrictions-violated"))
    reAnnouncement = JobAnnouncement::CompletedWithRestrictions;
  else
    reAnnouncement = JobAnnouncement::Unknown;
  return true;
}

void TrackerDlg::OpenHelpTopic(CXString strTopic) {
  if (strTopic.IsBlank() || m_pDataModelManager == nullptr) return;
  try {
    WorkflowBase* pWorkflow = m_workflowObject.GetWorkflowPtr();
    const CXString csLocation = pWorkflow->GetHelpFilePath(&m_pDataModelManager->GetFeatureServices());
    CXString csTarget;
    const HelpTarget eTarget = ResolveHelpTopic(csLocation, strTopic, csTarget);
    if (eTarget == HelpTarget::None) return;
    if (eTarget == HelpTarget::Web && !NetworkInterfaces::CanUserAccessInternet()) {
      MessageBoxW(nullptr, TextResourceLoader::LoadStringW(1768).GetLpcwstr(),
                  TextResourceLoader::LoadStringW(1312).GetLpcwstr(), MB_ICONWARNING);
      return;
    }
    ShellExecuteW(nullptr, u"open", csTarget.GetLpcwstr(), nullptr, nullptr, SW_SHOWNORMAL);
  } catch (...) {
    SendMessageW(g_hMonitorMainWindow, WM_APP_EXIT, 0, 0);
  }
}

LRESULT TrackerDlg::KeyboardHookProc(int nCode, WPARAM wVirtualKey, LPARAM lKeyData) {
  if (nCode >= 0 && nCode != HC_NOREMOVE && (wVirtualKey == 9 || wVirtualKey == 112 || wVirtualKey == 116)) {
    // Bit 30: the key was down before (a repeat); bit 31: released.
    if ((static_cast<unsigned long long>(lKeyData) & 0xC0000000ull) != 0)
      PostMessageW(g_hTrackerHookDialog, WM_APP_TRACKER_KEY, wVirtualKey, 0);
    return 1;
  }
  return CallNextHookEx(g_hTrackerKeyboardHook, nCode, wVirtualKey, lKeyData);
}
