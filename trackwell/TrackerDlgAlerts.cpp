// The tracker's busy indicator while the device is not connected with data,
// the alert and hold check of the tracked jobs, and the announcements with
// their fading pop-up.
#include <algorithm>
#include <vector>

#include "CActivityIndicator.h"
#include "DataModelManager.h"
#include "FeatureId.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PlatformTime.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UIPrinterMimic.h"
#include "UiModeless.h"
#include "UiProgress.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "master.h"

namespace {

namespace DMA = DataModelIds;

constexpr UINT_PTR kuIndicatorTimer = 3;
constexpr DWORD kdwIndicatorMinimum = 2000;
constexpr const char16_t* kpszAlertKey = u"Trackwell";

DWORD g_dwIndicatorShownAt = 0;
// The indicator whose modal loop runs further up this thread's stack: it is
// deleted by the check that started it, once the loop has returned.
CActivityIndicator* g_pIndicatorInLoop = nullptr;

bool AlertReasonsInclude(const std::vector<CXString>& krv, const char16_t* psz) {
  return std::any_of(krv.begin(), krv.end(), [&](const CXString& krcs) { return krcs.Compare(psz) == 0; });
}

CXString OptionKeyword(OptionFeatureRef oFeature) {
  ValueId oValue(DMA::VAL_UNSPECIFIED);
  oFeature.GetValue(oValue, DMA::E_UNSUPPORTED_OK);
  try {
    return oValue.GetValueName();
  } catch (...) {
    return CXString();
  }
}

CXString StringMember(ListOfFeaturesRef& roItem, const char16_t* pszKeyword) {
  CXString cs;
  roItem.GetStringFeature(FeatureId(CXString(pszKeyword))).GetValue(cs, DMA::E_UNSUPPORTED_OK);
  return cs;
}

}  // namespace

DWORD TrackerDlg::IndicatorRemovalDelay(DWORD dwShownAt, DWORD dwNow) {
  const DWORD kdwElapsed = dwNow - dwShownAt;
  return kdwElapsed >= kdwIndicatorMinimum ? 0 : kdwIndicatorMinimum - kdwElapsed;
}

void TrackerDlg::RemoveActivityIndicator() {
  CActivityIndicator* p = m_pActivityIndicator;
  m_pActivityIndicator = nullptr;
  if (p == nullptr) return;
  if (p == g_pIndicatorInLoop) {
    p->StopActivity(false);  // its loop ends; the check that runs it deletes it
    return;
  }
  delete p;
}

void TrackerDlg::CheckConnection() {
  if (m_pDataModelManager == nullptr) {
    DataModelManager* const m_pDataModel = m_pDataModelManager;  // the report names it so
    X_ASSERT(m_pDataModel, u"Must have a valid datamodel pointer upon calling TrackerDlg::CheckConnection()!");
    return;
  }
  const LONG klConnection = static_cast<LONG>([&] {
    ValueId oValue(DMA::VAL_UNSPECIFIED);
    m_pDataModelManager->GetOptionFeature(SettingIdentifier(DMA::FEAT_DEVICE_CONNECTION)).GetValue(oValue, DMA::E_UNSUPPORTED_OK);
    return oValue.GetValueEnum();
  }());
  if (klConnection == DataModelIds::VAL_DEVICE_CONNECTION_CONNECTED ||
      klConnection == DataModelIds::VAL_DEVICE_CONNECTION_DISCONNECTED ||
      klConnection == DataModelIds::VAL_DEVICE_CONNECTION_NONE) {
    if (m_pActivityIndicator != nullptr) return;
    const CXString kcsMessage = TextResourceLoader::LoadStringW(
        klConnection == DataModelIds::VAL_DEVICE_CONNECTION_CONNECTED ? 3862 : 1170);
    const CXString kcsTitle = TextResourceLoader::LoadStringW(1535);
    g_dwIndicatorShownAt = GetTickCount();
    auto* pIndicator = new CActivityIndicator(m_hWnd, 2, nullptr);
    m_pActivityIndicator = pIndicator;
    CActivityIndicator* pOuter = g_pIndicatorInLoop;
    g_pIndicatorInLoop = pIndicator;
    const INT_PTR kiResult = pIndicator->StartModalActivityWindow(kcsTitle, kcsMessage, 100, 200);
    g_pIndicatorInLoop = pOuter;
    if (m_pActivityIndicator == pIndicator) {
      // The user closed it (or it could not show): it is gone as well.
      m_pActivityIndicator = nullptr;
      KillTimer(m_hWnd, kuIndicatorTimer);
    }
    delete pIndicator;
    if (kiResult == 2) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return;
  }
  if (m_pActivityIndicator == nullptr) return;
  const DWORD kdwDelay = IndicatorRemovalDelay(g_dwIndicatorShownAt, GetTickCount());
  if (kdwDelay == 0) {
    SendMessageW(m_hWnd, WM_TIMER, kuIndicatorTimer, 0);
    g_dwIndicatorShownAt = 0;
  } else {
    SetTimer(m_hWnd, kuIndicatorTimer, kdwDelay, nullptr);
  }
}

UINT TrackerDlg::HeldJobMessage(const CXString& krcsJobState, const std::vector<CXString>& krvReasons) {
  if (krcsJobState.Compare(u"4") == 0) {
    if (AlertReasonsInclude(krvReasons, u"job-password-wait")) return 0;
    return AlertReasonsInclude(krvReasons, u"job-held-on-create") ? 4747 : 3897;
  }
  if (AlertReasonsInclude(krvReasons, u"job-held-on-create") || AlertReasonsInclude(krvReasons, u"job-suspended-by-user") ||
      AlertReasonsInclude(krvReasons, u"job-suspended-by-system"))
    return 4747;
  return 3897;
}

bool TrackerDlg::UserOption(const char16_t* pszName) {
  return m_user.GetUserDataBooleanFromRegistry(CXString(kpszAlertKey), CXString(pszName), true, false);
}

void TrackerDlg::CheckJobAlerts() {
  if (m_pDataModelManager == nullptr || m_jobsToTrack.empty()) return;
  // The first critical alert outside scanning; a device without alerts has none.
  bool fAlert = false;
  CXString csBrief, csDetailed;
  try {
    ListOfValuesRef oAlerts = m_pDataModelManager->GetListOfValues(SettingIdentifier(FeatureId(CXString(u"alert-status-col"))));
    for (unsigned int i = 0; i < oAlerts.GetNumItems() && !fAlert; ++i) {
      ListOfFeaturesRef oItem = oAlerts.GetListOfFeatures(i);
      if (OptionKeyword(oItem.GetOptionFeature(FeatureId(CXString(u"alert-severity-level")))).Compare(u"critical") != 0) continue;
      if (OptionKeyword(oItem.GetOptionFeature(FeatureId(CXString(u"alert-functional-area")))).Compare(u"scan") == 0) continue;
      fAlert = true;
      csBrief = StringMember(oItem, u"alert-text-brief");
      csDetailed = StringMember(oItem, u"alert-text-detailed");
    }
  } catch (...) {
    fAlert = false;
  }
  try {
    const bool kfOtherJobs = UserOption(u"NotifyOnOtherJobs");
    const bool kfAlertOn = fAlert && kfOtherJobs;
    ListOfValuesRef oJobs = m_pDataModelManager->GetListOfValues(SettingIdentifier(FeatureId(CXString(u"job-object-attributes"))));
    for (TrackedJob& rJob : m_jobsToTrack) {
      if (rJob.m_bNotified) continue;
      bool fFound = false;
      CXString csState;
      std::vector<CXString> vReasons;
      for (unsigned int i = 0; i < oJobs.GetNumItems() && !fFound; ++i) {
        ListOfFeaturesRef oItem = oJobs.GetListOfFeatures(i);
        if (StringMember(oItem, u"job-id-from-client").CompareNoCase(rJob.m_strJobKey.GetLpcwstr()) != 0) continue;
        fFound = true;
        csState = OptionKeyword(oItem.GetOptionFeature(FeatureId(CXString(u"job-state"))));
        ListOfValuesRef oReasons = oItem.GetListOfValues(FeatureId(CXString(u"job-state-reasons")));
        for (unsigned int k = 0; k < oReasons.GetNumItems(); ++k) vReasons.push_back(OptionKeyword(oReasons.GetOptionFeature(k)));
      }
      if (!fFound) continue;
      const bool kfHeld = csState.Compare(u"4") == 0 || csState.Compare(u"6") == 0;
      if (!kfHeld) {
        if (kfAlertOn && (csState.Compare(u"5") == 0 || csState.Compare(u"3") == 0)) {
          LaunchFadeWindowMsg(csBrief.IsBlank() ? csDetailed : csBrief, rJob.m_strDocumentName, g_csMonitorIdentity, CXString(),
                              CXString(), 4);
          rJob.m_bNotified = true;
        }
        continue;
      }
      if (!m_bJobNotificationOn || !kfOtherJobs) continue;
      const UINT kuMessage = HeldJobMessage(csState, vReasons);
      if (kuMessage != 0)
        LaunchFadeWindowMsg(TextResourceLoader::LoadStringW(kuMessage), rJob.m_strDocumentName, g_csMonitorIdentity,
                            TextResourceLoader::LoadStringW(747), CXString(), 4);
      rJob.m_bNotified = true;
    }
  } catch (...) {
    X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"The job alert check could not read the device's jobs");
  }
}

void TrackerDlg::NotifyJobCompleted(const CXString& krcsJobName) {
  if (m_bJobNotificationOn && UserOption(u"NotifyOnCompletedJobs"))
    LaunchFadeWindowMsg(TextResourceLoader::LoadStringW(1698), krcsJobName, g_csMonitorIdentity, CXString(), CXString(), 1);
}

void TrackerDlg::NotifyJobCompletedWithErrors(const CXString& krcsJobName, const CXString& krcsMessage) {
  if (m_bJobNotificationOn && UserOption(u"NotifyOnOtherJobs"))
    LaunchFadeWindowMsg(krcsMessage, krcsJobName, g_csMonitorIdentity, CXString(), CXString(), 2);
}

void TrackerDlg::NotifyJobCompletedWithRestrictions(const CXString& krcsJobName, const CXString& krcsDetail) {
  if (m_bJobNotificationOn && (UserOption(u"NotifyOnCompletedJobs") || UserOption(u"NotifyOnOtherJobs")))
    LaunchFadeWindowMsg(TextResourceLoader::LoadStringW(1640), krcsJobName, g_csMonitorIdentity, krcsDetail,
                        TextResourceLoader::LoadStringW(1901), 2);
}

void TrackerDlg::NotifyJobCanceled(const CXString& krcsJobName) {
  if (UserOption(u"NotifyOnOtherJobs"))
    LaunchFadeWindowMsg(TextResourceLoader::LoadStringW(1468), krcsJobName, g_csMonitorIdentity, CXString(),
                        TextResourceLoader::LoadStringW(1301), 3);
}

void TrackerDlg::NotifyJobAbortedWithRestrictions(const CXString& krcsJobName, const CXString& krcsDetail) {
  if (m_bJobNotificationOn && UserOption(u"NotifyOnOtherJobs"))
    LaunchFadeWindowMsg(TextResourceLoader::LoadStringW(86), krcsJobName, g_csMonitorIdentity, krcsDetail,
                        TextResourceLoader::LoadStringW(1901), 2);
}

void TrackerDlg::LaunchFadeWindowMsg(CXString strMessage, CXString strJobName, CXString strPrinter, CXString strDetail1,
                                     CXString strDetail2, int iLayout) {
  X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"Launching Fadeout Popup window");
  PopupDlg& r = m_popupDlg;
  r.m_strMessage = strMessage;
  r.m_strJobName = strJobName;
  r.m_strPrinter = strPrinter;
  r.m_strMimicPath = CXString();
  r.m_strDetail1 = CXString();
  r.m_strDetail2 = CXString();
  r.m_x = -5000;
  r.m_y = -5000;
  const LONG klPos = m_user.GetUserDataLongFromRegistry(CXString(kpszAlertKey), CXString(u"Pos"), -1, false);
  if (klPos != -1) {
    r.m_x = static_cast<LONG>(static_cast<DWORD>(klPos) & 0xFFFF);
    r.m_y = static_cast<LONG>((static_cast<DWORD>(klPos) >> 16) & 0xFFFF);
  }
  CXString csFamilyFolder;
  if (m_productData.GetPath(static_cast<ProductData::InfoType>(7), csFamilyFolder) && !csFamilyFolder.IsEmpty()) {
    std::vector<CXString> vMedMimics;
    try {
      UIPrinterMimic oMimic(m_productData, nullptr);
      oMimic.getMEDMimics(nullptr, &vMedMimics);
    } catch (...) {
      vMedMimics.clear();
    }
    CXString csFile(u"MpdPrinterMimic.bmp");
    if (!vMedMimics.empty()) {
      X_ASSERT((vMedMimics.size() == 2), u"Please provide both the model specific mimics  in model specific PMM file");
      csFile = vMedMimics.front();
    }
    r.m_strMimicPath = csFamilyFolder + CXString(u"\\") + csFile;
  }
  r.m_layout = 0;
  if (iLayout >= 1 && iLayout <= 4) r.m_layout = iLayout;
  if (iLayout == 2 || iLayout == 4) r.m_strDetail1 = strDetail1;
  if (iLayout >= 2 && iLayout <= 4) r.m_strDetail2 = strDetail2;
  r.m_bPlaySound = UserOption(u"PlaySound");
  r.m_bHasData = true;
  if (r.m_bActive && m_bCancelRequested) WaitForSingleObject(r.m_hDoneEvent, 2000);
  r.DiscardWindow();
  PostMessageW(m_hWnd, WM_APP_POPUP_CLOSED, 0, 0);
  r.m_bActive = false;
  if (r.m_bHasData && r.m_layout != 0) {
    r.m_bActive = true;
    HINSTANCE hModule = reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr));
    CreateDialogParamW(hModule, MAKEINTRESOURCEW(PopupDlg::TemplateOfLayout(r.m_layout)), nullptr,
                       &PopupDlg::StaticDialogHandler, reinterpret_cast<LPARAM>(&r));
    X_DEBUG_MSG(DebugMessageCategories::xtrackwell, u"Finished Launching Fadeout Popup");
  }
}
