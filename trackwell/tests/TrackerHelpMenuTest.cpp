#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "ICapabilitiesIntegrator.h"
#include "OptionFeatureRef.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiDialogs.h"
#include "UiModeless.h"
#include "UiMenus.h"
#include "UiPopupMenus.h"
#include "UiShell.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace {

FeatureId HmKw(const char16_t* psz) { return FeatureId(CXString(psz)); }

// A model offering the device page, the support link, both or neither.
class HelpLinksSource : public DataSource {
 public:
  HelpLinksSource(bool fSystem, bool fSupport) : m_fSystem(fSystem), m_fSupport(fSupport) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oLinks;
    if (m_fSystem) oLinks.AddFeature(HmKw(u"web-link-system"));
    if (m_fSupport) oLinks.AddFeature(HmKw(u"web-link-support"));
    oLinks.AddFeature(HmKw(u"web-link-support-branding"));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oLinks, true);
    roCaps.AddOptionsCapability(SettingIdentifier(HmKw(u"web-link-support-branding")),
                                {ValueId(HmKw(u"web-link-support-branding"), CXString(u"glinter-smart")),
                                 ValueId(HmKw(u"web-link-support-branding"), CXString(u"smart-tallorin"))},
                                true);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
  bool m_fSystem, m_fSupport;
};

class TrackerHelpMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_oRoot.Enter("trackerhelp", u"helpuser", false)); }
  void TearDown() override {
    Close();
    plat::TakeShellExecutions();
    m_oRoot.Leave();
  }
  void Close() {
    if (m_apoTracker) {
      if (m_apoTracker->m_hWnd != nullptr) DestroyWindow(m_apoTracker->m_hWnd);
      m_apoTracker->m_pDataModelManager = nullptr;  // the test's
    }
    m_apoTracker.reset();
    m_apoModel.reset();
  }
  TrackerDlg& Open(bool fSystem, bool fSupport) {
    m_vSources.push_back(std::make_unique<HelpLinksSource>(fSystem, fSupport));
    HelpLinksSource* pSource = m_vSources.back().get();
    m_apoModel = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    nullptr, false, false);
    std::vector<DataSource*> v{pSource};
    m_apoModel->PopulateFromSourceData(v, false);
    m_apoTracker = std::make_unique<TrackerDlg>();
    HINSTANCE hModule = reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr));
    CreateDialogParamW(hModule, MAKEINTRESOURCEW(519), nullptr, &TrackerDlg::StaticDlgHandler,
                       reinterpret_cast<LPARAM>(m_apoTracker.get()));
    m_apoTracker->m_pDataModelManager = m_apoModel.get();
    return *m_apoTracker;
  }
  void SetLink(const char16_t* pszFeature, const char16_t* pszAddress) {
    m_apoModel->GetStringFeature(SettingIdentifier(HmKw(pszFeature))).SetValue(CXString(pszAddress));
  }
  static std::vector<UINT> Ids(HMENU hMenu) {
    std::vector<UINT> v;
    for (int i = 0; i < GetMenuItemCount(hMenu); ++i)
      v.push_back(GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) == MF_SEPARATOR ? 0u : GetMenuItemID(hMenu, i));
    return v;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  ProductData m_oLoaderProduct;
  ProductStringLoader m_oLoader{m_oLoaderProduct};
  std::vector<std::unique_ptr<HelpLinksSource>> m_vSources;
  std::unique_ptr<DataModelManager> m_apoModel;
  std::unique_ptr<TrackerDlg> m_apoTracker;
};

TEST(TrackerHelpRulesTest, SupportLinksFollowTheControllerFamilyAndTheConfiguredProduct) {
  struct Case {
    int iFamily;
    const char16_t* pszProduct;
    bool fAllowed;
  };
  const Case kCases[] = {
      {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, u"V8S0", true},   {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, u"V8S1", false},
      {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, u"V8S0", false}, {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_A1, u"A1A1", false},
      {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI, u"D1D1", false},   {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, u"T1T1", true},
      {DataModelIds::VAL_UNSPECIFIED, u"", true}};
  for (const Case& k : kCases)
    EXPECT_EQ(TrackerDlg::SupportLinksAllowed(static_cast<DataModelIds::tagValueEnum>(k.iFamily), CXString(k.pszProduct)),
              k.fAllowed)
        << k.iFamily;
}

TEST(TrackerHelpRulesTest, OnlyWebAddressesOpen) {
  struct Case {
    const char16_t* pszAddress;
    bool fOpens;
  };
  const Case kCases[] = {{u"http://10.1.2.3", true},  {u"HTTPS://support.example/p?a=1", true}, {u"https:/x", false},
                         {u"file:///etc/passwd", false}, {u"javascript:alert(1)", false}, {u"C:\\Windows\\x.exe", false},
                         {u"", false},                   {u" http://x", false},            {u"httpx://x", false}};
  for (const Case& k : kCases) EXPECT_EQ(TrackerDlg::OpensAsWebLink(CXString(k.pszAddress)), k.fOpens) << static_cast<int>(k.pszAddress[0]);
}

TEST_F(TrackerHelpMenuTest, TheMenuHoldsTheLinksTheModelSupports) {
  struct Case {
    bool fSystem, fSupport, fAllowed;
    std::vector<UINT> vIds;
  };
  const Case kCases[] = {
      {true, false, true, {5464, 5471, 0, 5472}},
      {false, false, true, {5464, 5471}},
      {true, true, true, {5464, 5471, 0, 5472, 5473}},
      {true, true, false, {5464, 5471, 0, 5472}},
      {false, true, true, {5464, 5471, 5473}},
  };
  for (const Case& k : kCases) {
    Close();
    TrackerDlg& r = Open(k.fSystem, k.fSupport);
    // Status features: supported where the device gave them a value.
    if (k.fSystem) SetLink(u"web-link-system", u"http://10.0.0.5");
    if (k.fSupport) SetLink(u"web-link-support", u"https://support.example/m");
    m_apoModel->GetOptionFeature(SettingIdentifier(HmKw(u"web-link-support-branding")))
        .SetValue(ValueId(HmKw(u"web-link-support-branding"), CXString(u"smart-tallorin")), true, false);
    HMENU hMenu = CreatePopupMenu();
    r.BuildHelpMenu(hMenu, k.fAllowed);
    EXPECT_EQ(Ids(hMenu), k.vIds) << k.fSystem << k.fSupport << k.fAllowed;
    // No help file from the workflow: the topic item is there, greyed.
    EXPECT_NE(GetMenuState(hMenu, 5464, MF_BYCOMMAND) & MF_GRAYED, 0u);
    if (GetMenuState(hMenu, 5473, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
      WCHAR ach[200] = {};
      GetMenuStringW(hMenu, 5473, ach, 200, MF_BYCOMMAND);
      EXPECT_EQ(CXString(ach).Compare(TextResourceLoader::LoadStringW(680).GetLpcwstr()), 0);
    }
    DestroyMenu(hMenu);
  }
}

TEST_F(TrackerHelpMenuTest, ChosenLinksOpenOnlyWhenTheyAreWebAddresses) {
  TrackerDlg& r = Open(true, true);
  struct Case {
    UINT uChoice;
    const char16_t* pszSystem;
    const char16_t* pszSupport;
    const char16_t* pszOpened;  // null: nothing
  };
  const Case kCases[] = {
      {5473, u"http://10.0.0.5", u"", nullptr},
      {5473, u"http://10.0.0.5", u"https://support.example/m", u"https://support.example/m"},
      {5472, u"http://10.0.0.5", u"", u"http://10.0.0.5"},
      {5472, u"file:///etc/passwd", u"", nullptr},
      {5473, u"", u"javascript:alert(1)", nullptr},
      {0, u"http://10.0.0.5", u"https://support.example/m", nullptr},
  };
  for (const Case& k : kCases) {
    SetLink(u"web-link-system", k.pszSystem);
    SetLink(u"web-link-support", k.pszSupport);
    plat::TakeShellExecutions();
    std::vector<UINT> vShown;
    plat::SetPopupMenuChooser([&](HMENU hMenu, POINT) {
      vShown = Ids(hMenu);
      return k.uChoice;
    });
    SendMessageW(r.m_hWnd, WM_COMMAND, 5464, 0);
    plat::SetPopupMenuChooser(nullptr);
    EXPECT_EQ(vShown, (std::vector<UINT>{5464, 5471, 0, 5472, 5473}));
    const std::vector<plat::ShellExecution> kv = plat::TakeShellExecutions();
    if (k.pszOpened == nullptr) {
      EXPECT_TRUE(kv.empty()) << k.uChoice;
    } else {
      ASSERT_EQ(kv.size(), 1u);
      EXPECT_EQ(kv[0].strVerb, u"Open");
      EXPECT_EQ(kv[0].strFile, std::u16string(k.pszOpened));
      EXPECT_TRUE(kv[0].strParameters.empty());
    }
  }
}

}  // namespace
