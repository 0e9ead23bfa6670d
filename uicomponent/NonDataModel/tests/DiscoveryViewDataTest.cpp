// The printer-selection panel's view settings: stored preferences, the view
// menu of each list and the model comparisons of the search for an address.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "../../../testsupport/TestWindowClass.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "MessageBoxPresenter.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiWindows.h"
#include "PopupMenu.h"
#include "RegistryKey.h"
#include "TextResourceLoader.h"

namespace {

class ViewDataPanel final : public DeviceDiscoveryUIMolecule {
 public:
  using DeviceDiscoveryUIMolecule::ApplyViewMenuChoice;
  using DeviceDiscoveryUIMolecule::BuildViewMenuEntries;
  using DeviceDiscoveryUIMolecule::HandleViewMenu;
  using DeviceDiscoveryUIMolecule::m_pViewMenu;
  using DeviceDiscoveryUIMolecule::OpenPreferences;
  using DeviceDiscoveryUIMolecule::ProcessSortRequest;
};

class DiscoveryViewDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("discovery-view", u"tester", false));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    LONG lStatus = 0;
    m_apoBase = RegistryKey::CreateRegistryKey(oRoot, CXString(u"Discovery"), KEY_ALL_ACCESS, lStatus, false);
    ASSERT_NE(nullptr, m_apoBase);
    m_apoPrefs = RegistryKey::CreateRegistryKey(*m_apoBase, CXString(u"Preferences"), KEY_ALL_ACCESS, lStatus, false);
    ASSERT_NE(nullptr, m_apoPrefs);
  }
  void TearDown() override {
    m_apoPrefs.reset();
    m_apoBase.reset();
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  std::vector<std::u16string> StoredNames() const {
    std::vector<CXString> v;
    m_apoPrefs->EnumValueNames(v);
    std::vector<std::u16string> vOut;
    for (const CXString& krcs : v) vOut.emplace_back(krcs.GetLpcwstr());
    return vOut;
  }
  LONG Stored(const char16_t* psz) const { return m_apoPrefs->GetLongValue(CXString(psz), -7); }

  ordantest::FreshPlatformRoot m_oRoot;
  std::unique_ptr<RegistryKey> m_apoBase;
  std::unique_ptr<RegistryKey> m_apoPrefs;
};

TEST_F(DiscoveryViewDataTest, MissingPreferencesTakeTheirDefaults) {
  for (const bool kbChoice : {false, true}) {
    ViewDataPanel o;
    o.OpenPreferences(*m_apoBase, false, kbChoice);
    const _ViewData& krMP = o.m_oMyPrintersViewData;
    EXPECT_EQ(SORT_DEFAULT, krMP.eSortOrder);
    EXPECT_FALSE(krMP.bGroup);
    EXPECT_FALSE(krMP.bShowMore);
    EXPECT_TRUE(krMP.bShowUnavailable);
    EXPECT_TRUE(krMP.bAuthCloudOnly);
    EXPECT_EQ(!kbChoice, krMP.bMakerOnly);
    const _ViewData& krD = o.m_oDiscoveryViewData;
    EXPECT_EQ(SORT_DEFAULT, krD.eSortOrder);
    EXPECT_FALSE(krD.bShowMore);
    EXPECT_TRUE(krD.bMakerOnly);
    EXPECT_TRUE(krD.bShowUnavailable);
    EXPECT_FALSE(krD.bGroup);
    EXPECT_FALSE(krD.bAuthCloudOnly);
    EXPECT_TRUE(o.m_oAddressSearchViewData.bAuthCloudOnly);
    EXPECT_EQ(SORT_DEFAULT, o.m_oCloudViewData.eSortOrder);
    EXPECT_TRUE(o.m_oCloudViewData.bShowUnavailable);
    EXPECT_FALSE(o.m_oCloudViewData.bMakerOnly);
    EXPECT_TRUE(o.m_oCloudViewData.bAuthCloudOnly);
  }
}

TEST_F(DiscoveryViewDataTest, StoredPreferencesAreReadAndTheMakerChoiceOnlyWhenOffered) {
  m_apoPrefs->SetLongValue(CXString(u"MPSort"), SORT_LOCATION);
  m_apoPrefs->SetLongValue(CXString(u"MPGroup"), 5);
  m_apoPrefs->SetLongValue(CXString(u"MPMore"), 1);
  m_apoPrefs->SetLongValue(CXString(u"MPUnavailable"), 0);
  m_apoPrefs->SetLongValue(CXString(u"MPAuthCloud"), 0);
  m_apoPrefs->SetLongValue(CXString(u"DiscoverySort"), SORT_IP_ADDRESS);
  m_apoPrefs->SetLongValue(CXString(u"DiscoveryMore"), 1);
  m_apoPrefs->SetLongValue(CXString(u"DiscoveryOrdanOnly"), 0);
  for (const bool kbChoice : {false, true}) {
    ViewDataPanel o;
    o.OpenPreferences(*m_apoBase, true, kbChoice);
    EXPECT_EQ(SORT_LOCATION, o.m_oMyPrintersViewData.eSortOrder);
    EXPECT_TRUE(o.m_oMyPrintersViewData.bGroup);
    EXPECT_TRUE(o.m_oMyPrintersViewData.bShowMore);
    EXPECT_FALSE(o.m_oMyPrintersViewData.bShowUnavailable);
    EXPECT_FALSE(o.m_oMyPrintersViewData.bAuthCloudOnly);
    EXPECT_EQ(SORT_IP_ADDRESS, o.m_oDiscoveryViewData.eSortOrder);
    EXPECT_TRUE(o.m_oDiscoveryViewData.bShowMore);
    // Without the choice the discovery list always shows the maker's devices.
    EXPECT_EQ(!kbChoice, o.m_oDiscoveryViewData.bMakerOnly);
  }
}

TEST_F(DiscoveryViewDataTest, PersistingWritesOneAndZeroExceptWhenReadOnly) {
  {
    ViewDataPanel o;
    o.OpenPreferences(*m_apoBase, true, true);
    o.m_oMyPrintersViewData.bGroup = true;
    o.PersistViewData();
    EXPECT_TRUE(StoredNames().empty());
  }
  ViewDataPanel o;
  o.OpenPreferences(*m_apoBase, false, true);
  o.m_oMyPrintersViewData.eSortOrder = SORT_STATUS;
  o.m_oMyPrintersViewData.bGroup = true;
  o.m_oMyPrintersViewData.bShowUnavailable = false;
  o.m_oDiscoveryViewData.eSortOrder = SORT_DEVICE_NAME;
  o.m_oDiscoveryViewData.bShowMore = true;
  o.m_oDiscoveryViewData.bMakerOnly = false;
  o.PersistViewData();
  const struct {
    const char16_t* pszName;
    LONG lValue;
  } kaCases[] = {{u"MPSort", 1007},       {u"MPGroup", 1},          {u"MPMore", 0},
                 {u"MPUnavailable", 0},   {u"MPAuthCloud", 1},      {u"DiscoverySort", 1008},
                 {u"DiscoveryMore", 1},   {u"DiscoveryOrdanOnly", 0}};
  for (const auto& c : kaCases) EXPECT_EQ(c.lValue, Stored(c.pszName)) << std::u16string(c.pszName).size();
  EXPECT_EQ(8u, StoredNames().size());
  // What was stored is what the next panel reads.
  ViewDataPanel oNext;
  oNext.OpenPreferences(*m_apoBase, false, true);
  EXPECT_EQ(SORT_STATUS, oNext.m_oMyPrintersViewData.eSortOrder);
  EXPECT_TRUE(oNext.m_oMyPrintersViewData.bGroup);
  EXPECT_FALSE(oNext.m_oDiscoveryViewData.bMakerOnly);
}

struct MenuEntry {
  int iId;  // 0: a separator
  bool bChecked;
};

std::vector<MenuEntry> Entries(const ViewDataPanel& kro) {
  std::vector<MenuEntry> v;
  for (const auto& krap : kro.BuildViewMenuEntries()) {
    EXPECT_TRUE(krap->isSeparator() || krap->isEnabled());
    EXPECT_TRUE(krap->isSeparator() || !krap->getDisplayString().IsEmpty()) << krap->getID();
    v.push_back({krap->isSeparator() ? 0 : krap->getID(), !krap->isSeparator() && krap->isSelected()});
  }
  return v;
}

std::vector<int> Ids(const std::vector<MenuEntry>& krv) {
  std::vector<int> v;
  for (const MenuEntry& kr : krv) v.push_back(kr.iId);
  return v;
}

std::vector<int> Checked(const std::vector<MenuEntry>& krv) {
  std::vector<int> v;
  for (const MenuEntry& kr : krv) {
    if (kr.bChecked) v.push_back(kr.iId);
  }
  return v;
}

TEST_F(DiscoveryViewDataTest, EachListHasItsViewMenu) {
  const struct {
    int iContext;
    bool bChoice;
    std::vector<int> vIds;
  } kaCases[] = {
      {CONTEXT_MY_PRINTERS, true, {1000, 1001, 1008, 1002, 1003, 1004, 1005, 1007, 0, 2005, 2002, 0, 2000, 2001}},
      {CONTEXT_DISCOVERY, false, {1000, 1008, 1002, 1003, 1004, 1005, 1007, 0, 2005, 2002}},
      {CONTEXT_DISCOVERY, true, {1000, 1008, 1002, 1003, 1004, 1005, 1007, 0, 2005, 2002, 0, 2003, 2004}},
      {CONTEXT_ADDRESS_SEARCH, true, {1000, 1008, 1002, 1003, 1004, 1005, 1007, 0, 2005, 2002, 0, 2003, 2004}},
  };
  for (const auto& c : kaCases) {
    ViewDataPanel o;
    o.OpenPreferences(*m_apoBase, false, c.bChoice);
    o.m_iCurrentContext = c.iContext;
    EXPECT_EQ(c.vIds, Ids(Entries(o))) << c.iContext << c.bChoice;
  }
  // The discovery list's default order has a text of its own.
  ViewDataPanel o;
  o.OpenPreferences(*m_apoBase, false, true);
  const CXString kcsMyPrinters = o.BuildViewMenuEntries()[0]->getDisplayString();
  o.m_iCurrentContext = CONTEXT_DISCOVERY;
  EXPECT_NE(0, kcsMyPrinters.Compare(o.BuildViewMenuEntries()[0]->getDisplayString().GetLpcwstr()));
}

TEST_F(DiscoveryViewDataTest, TheMenuChecksTheSettingsInEffectAndAChoiceChangesThem) {
  ViewDataPanel o;
  o.OpenPreferences(*m_apoBase, false, true);
  EXPECT_EQ((std::vector<int>{1000, 2005, 2000}), Checked(Entries(o)));
  const struct {
    int iContext;
    int iCommand;
    DeviceDiscoveryUIMolecule::ListToRebuild eRebuild;
    std::vector<int> vChecked;
  } kaSteps[] = {
      {CONTEXT_MY_PRINTERS, 1004, DeviceDiscoveryUIMolecule::REBUILD_MY_PRINTERS, {1004, 2005, 2000}},
      // The order in effect rebuilds nothing.
      {CONTEXT_MY_PRINTERS, 1004, DeviceDiscoveryUIMolecule::REBUILD_NONE, {1004, 2005, 2000}},
      {CONTEXT_MY_PRINTERS, 2000, DeviceDiscoveryUIMolecule::REBUILD_MY_PRINTERS, {1004, 2005}},
      {CONTEXT_MY_PRINTERS, 2001, DeviceDiscoveryUIMolecule::REBUILD_MY_PRINTERS, {1004, 2005, 2001}},
      {CONTEXT_MY_PRINTERS, 2002, DeviceDiscoveryUIMolecule::REBUILD_MY_PRINTERS, {1004, 2002, 2001}},
      // The discovery list's settings are its own.
      {CONTEXT_DISCOVERY, 1008, DeviceDiscoveryUIMolecule::REBUILD_DISCOVERY, {1008, 2005, 2003}},
      {CONTEXT_DISCOVERY, 2004, DeviceDiscoveryUIMolecule::REBUILD_DISCOVERY, {1008, 2005, 2004}},
      {CONTEXT_DISCOVERY, 2002, DeviceDiscoveryUIMolecule::REBUILD_DISCOVERY, {1008, 2002, 2004}},
      {CONTEXT_ADDRESS_SEARCH, 2005, DeviceDiscoveryUIMolecule::REBUILD_DISCOVERY, {1008, 2005, 2004}},
      {CONTEXT_MY_PRINTERS, 1001, DeviceDiscoveryUIMolecule::REBUILD_MY_PRINTERS, {1001, 2002, 2001}},
  };
  for (const auto& c : kaSteps) {
    o.m_iCurrentContext = c.iContext;
    EXPECT_EQ(c.eRebuild, o.ApplyViewMenuChoice(c.iCommand)) << c.iCommand;
    EXPECT_EQ(c.vChecked, Checked(Entries(o))) << c.iCommand;
  }
  EXPECT_EQ(SORT_DEVICE_NAME, o.m_oDiscoveryViewData.eSortOrder);
  EXPECT_EQ(SORT_DEFAULT, o.m_oAddressSearchViewData.eSortOrder);
  // A sort request applies even the order in effect.
  o.m_iCurrentContext = CONTEXT_DISCOVERY;
  EXPECT_EQ(DeviceDiscoveryUIMolecule::REBUILD_DISCOVERY, o.ProcessSortRequest(SORT_DEVICE_NAME));
  o.m_iCurrentContext = CONTEXT_MY_PRINTERS;
  EXPECT_EQ(DeviceDiscoveryUIMolecule::REBUILD_MY_PRINTERS, o.ProcessSortRequest(SORT_STATUS));
  EXPECT_EQ(SORT_STATUS, o.m_oMyPrintersViewData.eSortOrder);
}

TEST_F(DiscoveryViewDataTest, TheViewMenuShowsBelowItsButtonAndAppliesTheChoice) {
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"DiscoveryViewMenuHost", nullptr);
  (void)s_fRegistered;
  HWND hwndHost = CreateWindowExW(0, u"DiscoveryViewMenuHost", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(nullptr, hwndHost);
  CreateWindowExW(0, u"BUTTON", u"View", WS_CHILD | WS_VISIBLE, 10, 10, 60, 20, hwndHost,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(2057)), nullptr, nullptr);
  ViewDataPanel o;
  o.OpenPreferences(*m_apoBase, false, true);
  o.m_hWndParent = hwndHost;
  int cItems = 0;
  POINT ptShown{};
  // Answers the command for the menu shown (0: dismissed).
  const auto Choose = [&](UINT uCommand) {
    plat::SetPopupMenuChooser([&cItems, &ptShown, uCommand](HMENU hMenu, POINT pt) {
      cItems = GetMenuItemCount(hMenu);
      ptShown = pt;
      return uCommand;
    });
  };
  // The sixth command of the My Printers menu (500 onwards) is the address order.
  Choose(505);
  EXPECT_EQ(DeviceDiscoveryUIMolecule::REBUILD_MY_PRINTERS, o.HandleViewMenu());
  EXPECT_EQ(14, cItems);
  EXPECT_EQ(10, ptShown.x);
  EXPECT_EQ(30, ptShown.y);
  EXPECT_EQ(SORT_IP_ADDRESS, o.m_oMyPrintersViewData.eSortOrder);
  EXPECT_EQ(nullptr, o.m_pViewMenu);
  // Dismissed, or the order in effect chosen: nothing to rebuild.
  Choose(0);
  EXPECT_EQ(DeviceDiscoveryUIMolecule::REBUILD_NONE, o.HandleViewMenu());
  Choose(505);
  EXPECT_EQ(DeviceDiscoveryUIMolecule::REBUILD_NONE, o.HandleViewMenu());
  // The discovery menu: its last entry shows all makers' printers.
  o.m_iCurrentContext = CONTEXT_DISCOVERY;
  Choose(510);
  EXPECT_EQ(DeviceDiscoveryUIMolecule::REBUILD_DISCOVERY, o.HandleViewMenu());
  EXPECT_EQ(13, cItems);
  EXPECT_FALSE(o.m_oDiscoveryViewData.bMakerOnly);
  plat::SetPopupMenuChooser(nullptr);
  DestroyWindow(hwndHost);
}

TEST_F(DiscoveryViewDataTest, AnInvalidPortNamesTheTypedAddressOfTheContextsBox) {
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"DiscoveryPortHost", nullptr);
  (void)s_fRegistered;
  HWND hwndHost =
      CreateWindowExW(0, u"DiscoveryPortHost", u"", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  const auto Box = [hwndHost](int iId, const char16_t* pszText) {
    return CreateWindowExW(0, u"EDIT", pszText, WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, hwndHost,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(iId)), nullptr, nullptr);
  };
  HWND hwndFilter = Box(2056, u"%s%n 10.0.0.300");
  HWND hwndSearch = Box(2066, u"printer.example");
  std::vector<plat::MessageBoxRequest> vShown;
  plat::MessageBoxPresenter fnBefore = plat::SetMessageBoxPresenter([&vShown](const plat::MessageBoxRequest& kr) {
    vShown.push_back(kr);
    return IDOK;
  });
  DeviceDiscoveryUIMolecule o;
  o.m_hWndParent = hwndHost;
  const struct {
    int iContext;
    HWND hwndBox;
    const char16_t* pszTyped;
  } kaCases[] = {{CONTEXT_DISCOVERY, hwndFilter, u"%s%n 10.0.0.300"},
                 {CONTEXT_ADDRESS_SEARCH, hwndSearch, u"printer.example"}};
  for (const auto& c : kaCases) {
    vShown.clear();
    o.m_iCurrentContext = c.iContext;
    o.NotifyUserOfInvalidPort();
    ASSERT_EQ(1u, vShown.size());
    std::u16string strExpected = TextResourceLoader::LoadStringW(2137).GetLpcwstr();
    strExpected.replace(strExpected.find(u"%s"), 2, c.pszTyped);
    EXPECT_EQ(strExpected, vShown[0].strText);
    EXPECT_EQ(std::u16string(TextResourceLoader::LoadStringW(4038).GetLpcwstr()), vShown[0].strCaption);
    EXPECT_EQ(hwndHost, vShown[0].hwndOwner);
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), vShown[0].uType & MB_ICONMASK);
    EXPECT_EQ(c.hwndBox, GetFocus());
  }
  plat::SetMessageBoxPresenter(fnBefore);
  DestroyWindow(hwndHost);
}

TEST_F(DiscoveryViewDataTest, ThePromptAnswersAreKeptPerModel) {
  DeviceDiscoveryUIMolecule o;
  const CXString kcsModel(u"Ordan X 1");
  const CXString kcsOther(u"Ordan\\X/2");
  EXPECT_EQ(std::u16string(u"Ordan`X,2"), std::u16string(o.GetDCPPromptPath(kcsOther).GetLpcwstr()));
  for (const CXString& krcs : {kcsModel, kcsOther}) {
    EXPECT_TRUE(o.ShowDCPPromptDialog(krcs));
    EXPECT_FALSE(o.NeverCheckForDCPUpdate(krcs));
  }
  o.SaveShowDCPPromptDialogSetting(kcsModel, false);
  o.SaveNeverCheckForDCPUpdateSetting(kcsModel, true);
  // A new panel of the same user reads them; the other model keeps its defaults.
  DeviceDiscoveryUIMolecule oNext;
  EXPECT_FALSE(oNext.ShowDCPPromptDialog(kcsModel));
  EXPECT_TRUE(oNext.NeverCheckForDCPUpdate(kcsModel));
  EXPECT_TRUE(oNext.ShowDCPPromptDialog(kcsOther));
  EXPECT_FALSE(oNext.NeverCheckForDCPUpdate(kcsOther));
  oNext.SaveNeverCheckForDCPUpdateSetting(kcsModel, false);
  EXPECT_FALSE(o.NeverCheckForDCPUpdate(kcsModel));
  EXPECT_FALSE(o.GetWasUpdatedWithDCP());
}

TEST(DiscoveryModelCompareTest, ModelNamesLeaveOutTheMakerWord) {
  const struct {
    const char16_t* pszWanted;
    const char16_t* pszDevice;
    bool bSame;
  } kaCases[] = {
      {u"Ordan X 1", u"X 1", true},   {u"X 1", u"Ordan X 1", true},   {u"X 1", u"X 1", true},
      {u"X  1", u"X 1", false},       {u"X 1", u"X 2", false},        {u"x 1", u"X 1", false},
      {u"X 1", u"X 1 Pro", false},    {u"ordan X 1", u"X 1", false},  {u"Ordan", u"", false},
  };
  for (const auto& c : kaCases) {
    EXPECT_EQ(c.bSame, DeviceDiscoveryUIMolecule::CompareModelName(CXString(c.pszWanted), CXString(c.pszDevice)))
        << std::u16string(c.pszWanted).size() << "/" << std::u16string(c.pszDevice).size();
  }
}

TEST(DiscoveryModelCompareTest, SysObjectIdsCompareByLeadingParts) {
  const struct {
    const char16_t* pszWanted;
    const char16_t* pszDevice;
    bool bSame;
  } kaCases[] = {
      {u"1.2.3", u"1.2.3.4.5", true}, {u"1.2.3", u"1.2.3", true},     {u"1.2.3", u"1.2.30.4", false},
      {u"1.2.3", u"9.1.2.3", false},  {u"1.2.3", u"1.2", false},      {u"1.2.3.4", u"1.2.3", false},
  };
  for (const auto& c : kaCases) {
    EXPECT_EQ(c.bSame, DeviceDiscoveryUIMolecule::CompareSysObjectID(CXString(c.pszWanted), CXString(c.pszDevice)))
        << std::u16string(c.pszWanted).size() << "/" << std::u16string(c.pszDevice).size();
  }
}

}  // namespace
