/*
 * Opens real tracker dialogs from their template and checks the frame, the tabs and the remembered
 * position. A recording page is registered as the maker's product for kind 1, so the tests can
 * count what the window asks of its page without the real status page. Open fills in a tracker and
 * creates its dialog, and the fixture keeps the trackers until TearDown. The tests then send
 * messages or call the tracker and compare its state with the page's counters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FreshPlatformRoot.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PropertySheets.h"
#include "TabBase.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiMenuBar.h"
#include "UiMenus.h"
#include "UiModeless.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

// A page of the tests' own: it records what the tracker window asks of it.
class RecordingPage : public TabBase {
 public:
  // The base is built from the tracker's tab control, so a page can't be made until the dialog has
  // that control.
  RecordingPage(TrackerDlg& rTracker, const CXString& krcsAddress)
      : TabBase(rTracker.m_hTabCtrl, &rTracker.m_productData, rTracker.m_strPrinterName), m_csAddress(krcsAddress) {
    m_strTitle = CXString(u"Device");
  }
  void CreateTabWindows() override { ++m_cCreated; }
  void HideTab() override { ++m_cHidden; }
  void ShowTab() override { ++m_cShown; }
  const CXString& GetTabTitle() override { return m_strTitle; }
  void ResizeTab() override { ++m_cResized; }
  CXString GetHelpTopic() override { return CXString(u"db_status_device"); }
  int HandleTabMessage(UINT uMsg, WPARAM wParam, LPARAM) override {
    m_vMessages.push_back({uMsg, wParam});
    return 0;
  }
  // Items are offered for the current page alone, and then only if the test has switched them on.
  bool AddViewMenuItems(HMENU, bool fCurrent) override { return fCurrent && m_fViewItems; }

  CXString m_csAddress;
  int m_cCreated = 0, m_cHidden = 0, m_cShown = 0, m_cResized = 0;
  std::vector<std::pair<UINT, WPARAM>> m_vMessages;
  bool m_fViewItems = false;
};

class TrackerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("trackerwindow", u"trackeruser", false));
    // The maker captures the fixture, so TearDown has to unregister it before the fixture goes
    // away.
    TrackerDlg::SetPageMaker(1, [this](TrackerDlg& rTracker, const CXString& krcsAddress) {
      auto sp = std::make_shared<RecordingPage>(rTracker, krcsAddress);
      // A plain pointer beside the shared one: the tracker owns the page, and a later Open makes
      // m_pPage point to the newer page.
      m_pPage = sp.get();
      return sp;
    });
  }
  void TearDown() override {
    // Windows go before the trackers, because their procedure reaches the tracker through the
    // pointer given at creation.
    for (auto& ap : m_vTrackers)
      if (ap->m_hWnd != nullptr) DestroyWindow(ap->m_hWnd);
    m_vTrackers.clear();
    TrackerDlg::SetPageMaker(1, nullptr);
    m_oRoot.Leave();
  }
  // A tracker window made from its template as the printer interface makes it.
  TrackerDlg& Open(const char16_t* pszAddress = u"fe80::1") {
    // Held by unique_ptr so that a tracker keeps its address when the vector grows; both the
    // window and the returned reference depend on it.
    m_vTrackers.push_back(std::make_unique<TrackerDlg>());
    TrackerDlg& r = *m_vTrackers.back();
    // Name and address must be set before the dialog is created, as WM_INITDIALOG runs inside that
    // call and uses them for the caption and the page.
    r.m_strPrinterName = CXString(u"Office Printer");
    r.m_strDeviceAddress = CXString(pszAddress);
    HINSTANCE hModule = reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr));
    CreateDialogParamW(hModule, MAKEINTRESOURCEW(519), nullptr, &TrackerDlg::StaticDlgHandler, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  ordantest::FreshPlatformRoot m_oRoot;
  std::vector<std::unique_ptr<TrackerDlg>> m_vTrackers;
  RecordingPage* m_pPage = nullptr;
};

TEST_F(TrackerWindowTest, TheDialogGetsItsMenuBarCaptionAndTabFrame) {
  TrackerDlg& r = Open();
  ASSERT_NE(r.m_hWnd, nullptr);
  EXPECT_TRUE(r.m_bTabsReady);
  // Creation leaves the dialog hidden; ShowTracker makes it visible.
  EXPECT_FALSE(IsWindowVisible(r.m_hWnd));
  ASSERT_EQ(GetMenu(r.m_hWnd), r.m_hMenu);
  ASSERT_EQ(GetMenuItemCount(r.m_hMenu), 3);
  EXPECT_EQ(GetMenuItemID(r.m_hMenu, 0), 5461u);
  EXPECT_EQ(GetMenuItemID(r.m_hMenu, 1), 5462u);
  EXPECT_EQ(GetMenuItemID(r.m_hMenu, 2), 5464u);
  WCHAR ach[300] = {};
  GetWindowTextW(r.m_hWnd, ach, 300);
  EXPECT_EQ(CXString(ach).Compare(OrdanUtilities::SafeFormatString(TextResourceLoader::LoadStringW(3276).GetLpcwstr(),
                                                                   u"Office Printer")
                                      .GetLpcwstr()),
            0);
  ASSERT_EQ(r.m_hTabCtrl, GetDlgItem(r.m_hWnd, 5010));
  EXPECT_EQ(SendMessageW(r.m_hTabCtrl, TCM_GETITEMCOUNT, 0, 0), 1);
  ASSERT_NE(m_pPage, nullptr);
  EXPECT_EQ(m_pPage->m_cCreated, 0);  // the status page makes its own windows
  // The address is written out in full and put in brackets: the "::" of fe80::1 stands for six
  // zero groups, which makes eight in all.
  EXPECT_EQ(m_pPage->m_csAddress.Compare(u"[fe80:0:0:0:0:0:0:1]"), 0);
  // One page is reachable both by its tab position, 0, and by its kind, 1.
  EXPECT_EQ(r.m_tabsByIndex.at(0).get(), m_pPage);
  EXPECT_EQ(r.m_tabsByKind.at(1).get(), m_pPage);
  // The tab control is fitted to the client area, 2 pixels wider.
  RECT rcClient{}, rcTab{};
  GetClientRect(r.m_hWnd, &rcClient);
  GetWindowRect(r.m_hTabCtrl, &rcTab);
  EXPECT_EQ(rcTab.right - rcTab.left, rcClient.right + 2);
  EXPECT_EQ(rcTab.bottom - rcTab.top, rcClient.bottom);
  // The subclass hands the tab control's commands and notices to the current page.
  SendMessageW(r.m_hTabCtrl, TCM_SETCURSEL, 0, 0);
  // 777 is an arbitrary command; it has to arrive at the page once and with its wParam unchanged.
  SendMessageW(r.m_hTabCtrl, WM_COMMAND, 777, 0);
  ASSERT_EQ(m_pPage->m_vMessages.size(), 1u);
  EXPECT_EQ(m_pPage->m_vMessages[0], (std::pair<UINT, WPARAM>{WM_COMMAND, 777}));
  r.ShowTracker(1);
  EXPECT_TRUE(plat::SaveWindowTreePng(r.m_hWnd, "TrackwellTracker.png"));  // kept beside the tests
}

TEST_F(TrackerWindowTest, ShowingAKindSelectsItsPageAndAKindWithoutOneKeepsTheCurrent) {
  TrackerDlg& r = Open();
  ASSERT_NE(m_pPage, nullptr);
  r.ShowTracker(1);
  EXPECT_TRUE(r.m_bVisible);
  EXPECT_TRUE(IsWindowVisible(r.m_hWnd));
  EXPECT_EQ(m_pPage->m_cShown, 1);
  // None of these kinds has a page, so the shown count stays at 1. Kind 0 below does show the
  // current page again and brings it to 2.
  for (int iKind : {4, 2, 5}) r.ShowTracker(iKind);
  EXPECT_EQ(m_pPage->m_cShown, 1);
  r.ShowTracker(0);
  EXPECT_EQ(m_pPage->m_cShown, 2);
  // The view menu is enabled when the current page offers items.
  for (bool fItems : {false, true}) {
    m_pPage->m_fViewItems = fItems;
    // Selecting the tab is what refreshes the menu state, so the flag must be set before it.
    r.SelectTab(0);
    EXPECT_EQ((GetMenuState(r.m_hMenu, 5462, MF_BYCOMMAND) & MF_GRAYED) != 0, !fItems) << fItems;
  }
  // A tab change hides the page left and shows the one chosen.
  NMHDR oHeader{r.m_hTabCtrl, 5010, TCN_SELCHANGING};
  // The notices are sent by hand, as a tab control sends none when its selection is set by
  // message.
  SendMessageW(r.m_hWnd, WM_NOTIFY, 5010, reinterpret_cast<LPARAM>(&oHeader));
  oHeader.code = TCN_SELCHANGE;
  // Taken just before the change, because the SelectTab calls above may have shown the page as
  // well.
  const int kcShown = m_pPage->m_cShown;
  SendMessageW(r.m_hWnd, WM_NOTIFY, 5010, reinterpret_cast<LPARAM>(&oHeader));
  EXPECT_EQ(m_pPage->m_cHidden, 1);
  EXPECT_EQ(m_pPage->m_cShown, kcShown + 1);
  // Resizing reaches the page; the window keeps a minimum size.
  SendMessageW(r.m_hWnd, 0x0005 /* WM_SIZE */, 0, 0);
  EXPECT_EQ(m_pPage->m_cResized, 1);
  // Laid out like MINMAXINFO, which is five POINTs; index 3 is the minimum tracking size.
  struct {
    POINT a[5];
  } oMinMax{};
  SendMessageW(r.m_hWnd, 0x0024 /* WM_GETMINMAXINFO */, 0, reinterpret_cast<LPARAM>(&oMinMax));
  EXPECT_EQ(oMinMax.a[3].x, 470);
  EXPECT_EQ(oMinMax.a[3].y, 330);
}

TEST_F(TrackerWindowTest, ASavedPlaceIsRestoredOnlyWhenItLiesOnTheScreen) {
  RECT rcCentred{};
  // Nothing is stored yet, so this is the place a tracker gets by default, the yardstick for the
  // rejected cases.
  GetWindowRect(Open().m_hWnd, &rcCentred);
  struct Case {
    const char* pszName;
    LONG lTopLeft, lBottomRight;
    bool fApplied;
  };
  // A corner is packed with x in the high word and y in the low word. The high word is signed:
  // 0xFFF0 is -16, left of the screen. A right edge of 1920 already counts as off the screen, and
  // equal left and right edges make an empty window.
  const Case kCases[] = {
      {"on the screen", (100 << 16) | 50, (700 << 16) | 500, true},
      {"left = right", (100 << 16) | 50, (100 << 16) | 500, false},
      {"right at the screen width", (100 << 16) | 50, (1920 << 16) | 500, false},
      {"left of the screen", static_cast<LONG>((0xFFF0u << 16) | 50u), (700 << 16) | 500, false},
      {"none", -1, -1, false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    User oUser(CXString(u"PrinterDriver"));
    // Stored before Open, since the place is read while the dialog is being made.
    oUser.StoreUserDataLongInRegistry(CXString(u"Trackwell"), CXString(u"PosTL"), false, k.lTopLeft, false);
    oUser.StoreUserDataLongInRegistry(CXString(u"Trackwell"), CXString(u"PosBR"), false, k.lBottomRight, false);
    TrackerDlg& r = Open();
    RECT rc{};
    GetWindowRect(r.m_hWnd, &rc);
    if (k.fApplied) {
      EXPECT_EQ(rc.left, 100);
      EXPECT_EQ(rc.top, 50);
      EXPECT_EQ(rc.right, 700);
      EXPECT_EQ(rc.bottom, 500);
    } else {
      EXPECT_EQ(rc.left, rcCentred.left);
      EXPECT_EQ(rc.top, rcCentred.top);
    }
    // Closing writes the place back, whatever it was.
    r.m_jobsToTrack.push_back(TrackedJob{});  // so that closing only hides it
    r.OnClose();
    // The corner read back must be the one the window really had, so a rejected value is replaced
    // by the default place.
    EXPECT_EQ(oUser.GetUserDataLongFromRegistry(CXString(u"Trackwell"), CXString(u"PosTL"), -1, false),
              static_cast<LONG>((static_cast<DWORD>(rc.left) << 16) | (static_cast<DWORD>(rc.top) & 0xFFFF)));
  }
}

}  // namespace
