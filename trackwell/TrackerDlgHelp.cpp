// The tracker window's help menu: the current page's help topic, the about
// box and the model's device and support links.
#include "ConfiguredProductCodes.h"
#include "DataModelManager.h"
#include "FeatureId.h"
#include "MenuHelper.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TabBase.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiMenus.h"
#include "UiShell.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "WorkflowBase.h"

namespace {
constexpr UINT kuHelpTopic = 5464;
constexpr UINT kuHelpAbout = 5471;
constexpr UINT kuHelpDevicePage = 5472;
constexpr UINT kuHelpSupport = 5473;

SettingIdentifier HelpLinkSetting(const char16_t* psz) { return SettingIdentifier(FeatureId(CXString(psz))); }
}  // namespace

bool TrackerDlg::SupportLinksAllowed(DataModelIds::tagValueEnum eControllerFamily, const CXString& krcsProductId) {
  // By number: kvnd-veldry 8434, kvnd-ostrel 11159, kvnd-a1 11298, kvnd-darevi 11322.
  switch (static_cast<int>(eControllerFamily)) {
    case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE:
      return ConfiguredProductCodes::IsListed(ConfiguredProductCodes::MONITOR_SUPPORT_MENU, krcsProductId);
    case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK:
    case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_A1:
    case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:
      return false;
    default:
      return true;
  }
}

bool TrackerDlg::OpensAsWebLink(const CXString& krcsAddress) {
  std::u16string str = static_cast<LPCWSTR>(krcsAddress);
  for (char16_t& c : str)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return str.rfind(u"http://", 0) == 0 || str.rfind(u"https://", 0) == 0;
}

void TrackerDlg::BuildHelpMenu(HMENU hMenu, bool fSupportAllowed) {
  CXString csHelpLocation;
  if (m_pDataModelManager != nullptr) {
    try {
      if (WorkflowBase* pWorkflow = m_workflowObject.GetWorkflowPtr())
        csHelpLocation = pWorkflow->GetHelpFilePath(&m_pDataModelManager->GetFeatureServices());
    } catch (...) {
      csHelpLocation = CXString();
    }
  }
  MenuHelper::InsertMenuItemW(hMenu, TextResourceLoader::LoadStringW(2596), 0, kuHelpTopic,
                              csHelpLocation.IsBlank() ? MFS_GRAYED | MFS_DISABLED : MFS_ENABLED);
  MenuHelper::InsertMenuItemW(hMenu, TextResourceLoader::LoadStringW(1887), 1, kuHelpAbout, MFS_ENABLED);
  if (m_pDataModelManager == nullptr) return;
  if (m_pDataModelManager->IsFeatureSupported(HelpLinkSetting(u"web-link-system"), true)) {
    MenuHelper::InsertSeparator(hMenu, 2);
    MenuHelper::InsertMenuItemW(hMenu, TextResourceLoader::LoadStringW(2281), 3, kuHelpDevicePage, MFS_ENABLED);
  }
  if (!fSupportAllowed || !m_pDataModelManager->IsFeatureSupported(HelpLinkSetting(u"web-link-support"), true)) return;
  ValueId oBranding(DataModelIds::VAL_UNSPECIFIED);
  m_pDataModelManager->GetOptionFeature(HelpLinkSetting(u"web-link-support-branding"))
      .GetValue(oBranding, DataModelIds::E_UNSUPPORTED_OK);
  const CXString kcsBranding = oBranding.GetValueName();
  CXString csLabel;
  if (kcsBranding.Compare(u"glinter-smart") == 0)
    csLabel = TextResourceLoader::LoadStringW(2571);
  else if (kcsBranding.Compare(u"smart-arvanta") == 0 || static_cast<int>(oBranding.GetValueEnum()) == DataModelIds::VAL_WEB_LINK_SUPPORT_BRANDING_SMART_TALLORIN)
    csLabel = TextResourceLoader::LoadStringW(680);
  else if (kcsBranding.Compare(u"unspecified") != 0)
    X_ASSERT(0, u"Unsupported Branding for Support menu in Trackwell");
  MenuHelper::InsertMenuItemW(hMenu, csLabel, 4, kuHelpSupport, MFS_ENABLED);
}

void TrackerDlg::RunHelpCommand(UINT uCommand) {
  if (uCommand == kuHelpTopic) {
    if (TabBase* pPage = CurrentPage()) OpenHelpTopic(pPage->GetHelpTopic());
  } else if (uCommand == kuHelpAbout) {
    ShowTrackerAboutBox(m_productData.GetModelName(), m_productData, m_hWnd);
  } else if ((uCommand == kuHelpDevicePage || uCommand == kuHelpSupport) && m_pDataModelManager != nullptr) {
    CXString csAddress;
    m_pDataModelManager->GetStringFeature(HelpLinkSetting(uCommand == kuHelpDevicePage ? u"web-link-system" : u"web-link-support"))
        .GetValue(csAddress, DataModelIds::E_UNSUPPORTED_OK);
    // A device-supplied link opens only as a web address.
    if (!csAddress.IsEmpty() && OpensAsWebLink(csAddress))
      ShellExecuteW(nullptr, u"Open", csAddress.GetLpcwstr(), nullptr, nullptr, SW_SHOWNORMAL);
  }
}
