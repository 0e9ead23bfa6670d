/*
 * Launches the tracker's pop-up through LaunchFadeWindowMsg and the notification methods, then
 * checks what shows from outside: size, shape, pixels, opacity, posted messages and stored
 * settings. The fixture makes two message-only windows of one class, the first standing as the
 * monitor's main window and the second as the tracker's; their shared window procedure collects
 * the requests to show the tracker. Timer, mouse and command messages are sent by the tests
 * themselves, so tick counts are exact and nothing waits for real time. Settings go through the
 * tracker's own user object into the platform root that SetUp enters first and TearDown leaves
 * last. The last two tests need no window and run static functions of TrackerDlg over tables of
 * cases.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FreshPlatformRoot.h"
#include "Gdi.h"
#include "GdiSurface.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UiDesktop.h"
#include "UiLayeredWindows.h"
#include "UiMenus.h"
#include "UiMouseCapture.h"
#include "UiMouseTracking.h"
#include "UiNotifyIcon.h"
#include "UiPainting.h"
#include "UiProgress.h"
#include "UiWindows.h"

namespace {

// Holds the wParam of each WM_APP_SHOW_TRACKER in order of arrival. It outlives a single test, so
// SetUp empties it, and the tests empty it again right before the step they measure.
std::vector<WPARAM> g_vShowTrackerKinds;

// Serves both windows of the fixture. It records and still hands the message on, so creation and
// destruction take their usual course. WM_APP_POPUP_CLOSED gets no handling here, because
// PostedClosed takes it straight from the message queue.
LRESULT PopupTestMainProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_APP_SHOW_TRACKER) g_vShowTrackerKinds.push_back(wParam);
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// A tracker window object without a printer, with a main window that hears
// WM_APP_SHOW_TRACKER and a tracker window that hears WM_APP_POPUP_CLOSED.
class PopupDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("popupdlg", u"popupuser", false));
    // A second registration of the same class name would return 0. The static local runs the
    // lambda for the first test of the process only and keeps its result for the later ones.
    static const bool s_f = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = &PopupTestMainProc;
      wc.lpszClassName = u"TrackwellPopupTestMain";
      return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(s_f);
    m_hMain = CreateWindowExW(0, u"TrackwellPopupTestMain", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    m_hTracker = CreateWindowExW(0, u"TrackwellPopupTestMain", u"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    g_hMonitorMainWindow = m_hMain;
    g_hTrackerHookDialog = m_hTracker;
    // The tracker object gets a live window handle without its dialog ever being created. TearDown
    // has to take the handle back before that window is destroyed.
    m_oTracker.m_hWnd = m_hTracker;
    g_vShowTrackerKinds.clear();
    // Called for its side effect: taking the sounds empties the record, so a sound of an earlier
    // test is not counted in this one.
    plat::TakeSounds();
    plat::ResetDesktopForTesting();
  }
  void TearDown() override {
    // The pop-up goes first, while the tracker's window, the main window and the two globals are
    // still in place. Then the handles are cleared, and only after that are their windows
    // destroyed.
    m_oTracker.m_popupDlg.DiscardWindow();
    m_oTracker.m_hWnd = nullptr;
    g_hMonitorMainWindow = nullptr;
    g_hTrackerHookDialog = nullptr;
    DestroyWindow(m_hMain);
    DestroyWindow(m_hTracker);
    plat::SetPopupMenuChooser(nullptr);
    m_oRoot.Leave();
  }
  // Null once the pop-up has closed. The tests read that as the sign of its end, so they ask again
  // after each step instead of keeping the handle.
  HWND Popup() const { return m_oTracker.m_popupDlg.m_hWnd; }
  // Only the layout and the second detail vary between launches. In layouts 2 and 3 the second
  // detail is the text that appears on the link line.
  void Launch(int iLayout, const char16_t* pszDetail2 = u"Detail two") {
    m_oTracker.LaunchFadeWindowMsg(CXString(u"The message"), CXString(u"Report.doc"), CXString(u"Office Printer"),
                                   CXString(u"Detail one"), CXString(pszDetail2), iLayout);
  }
  // Sends the timer message directly, with the id 2 that m_timerId holds while the timer runs. The
  // loop ends early when a tick closes the pop-up, so no message goes to a null handle.
  void Tick(int c) {
    for (int i = 0; i < c && Popup() != nullptr; ++i) SendMessageW(Popup(), WM_TIMER, 2, 0);
  }
  // Tells fading from opaque: the style is missing during the opaque period and appears on the
  // tick that starts the fade.
  bool Layered() const { return (static_cast<DWORD>(GetWindowLongW(Popup(), GWL_EXSTYLE)) & WS_EX_LAYERED) != 0; }
  // Removes what it counts, so each call answers for the time since the call before. Calling it
  // and dropping the result is how a test forgets the notices of its own launches.
  int PostedClosed() {
    int c = 0;
    MSG msg{};
    while (PeekMessageW(&msg, m_hTracker, WM_APP_POPUP_CLOSED, WM_APP_POPUP_CLOSED, PM_REMOVE)) ++c;
    return c;
  }
  // The point in the middle of a control, in the pop-up's client coordinates.
  LPARAM MiddleOf(int id) {
    // Both rectangles are in screen coordinates. Subtracting the pop-up's top left corner makes
    // the point relative to the window, which equals client coordinates only for a window without
    // a frame.
    RECT rcPopup{}, rc{};
    GetWindowRect(Popup(), &rcPopup);
    GetWindowRect(GetDlgItem(Popup(), id), &rc);
    return MAKELPARAM((rc.left + rc.right) / 2 - rcPopup.left, (rc.top + rc.bottom) / 2 - rcPopup.top);
  }
  void SetOption(const char16_t* pszName, bool f) {
    m_oTracker.m_user.StoreUserDataBooleanInRegistry(CXString(u"Trackwell"), CXString(pszName), false, f, false);
  }

  // Declared before the tracker, so it is constructed first and destroyed after it.
  ordantest::FreshPlatformRoot m_oRoot;
  TrackerDlg m_oTracker;
  HWND m_hMain = nullptr;
  HWND m_hTracker = nullptr;
};

// All four layouts are 400 wide and sit in the lower right corner of a work area of 1920 by 1040,
// so only the height differs. Layout 1, 97 high, therefore has its top at 943, the value the
// fading test finds in the stored place.
TEST_F(PopupDlgTest, EachLayoutShowsItsTemplateShapedAndPlacedInTheWorkAreaCorner) {
  struct Case {
    int iLayout;
    LONG cy;
    const char16_t* pszDetail1;  // the fourth line; null: the template has none
    const char16_t* pszLink;
  };
  // Layout 4 is launched with a single blank as its second detail, and its link line then carries
  // text 1301. This copy must outlive kCases, which keeps only a pointer to its characters.
  const std::u16string kstrBlankLink = static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(1301));
  const Case kCases[] = {
      {1, 97, nullptr, nullptr},
      {2, 115, u"Detail one", u"Detail two"},
      {3, 103, nullptr, u"Detail two"},
      {4, 126, u"Detail one", kstrBlankLink.c_str()},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.iLayout);
    // (The launch reads the place before the previous window saves its own.)
    m_oTracker.m_user.DeleteUserDataInRegistry(CXString(u"Trackwell"), CXString(u"Pos"), false);
    Launch(k.iLayout, k.iLayout == 4 ? u" " : u"Detail two");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(m_oTracker.m_popupDlg.m_bActive);
    RECT rc{};
    GetWindowRect(Popup(), &rc);
    EXPECT_EQ(rc.right - rc.left, 400);
    EXPECT_EQ(rc.bottom - rc.top, k.cy);
    EXPECT_EQ(rc.right, 1920);
    EXPECT_EQ(rc.bottom, 1040);
    EXPECT_TRUE(IsWindowVisible(Popup()));
    EXPECT_FALSE(Layered());
    EXPECT_EQ(m_oTracker.m_popupDlg.m_timerId, 2u);
    RECT rcButton{};
    GetWindowRect(GetDlgItem(Popup(), 5103), &rcButton);
    EXPECT_EQ(rcButton.left - rc.left, 400 - 48);
    EXPECT_EQ(rcButton.top - rc.top, 18);
    EXPECT_EQ(rcButton.right - rcButton.left, 15);
    GetWindowRect(GetDlgItem(Popup(), 5105), &rcButton);
    // The picture's top moves with the height but never above 35. For 115 it is 13 / 2 + 36 = 42;
    // for 97 the division -5 / 2 gives -2, so 34 is raised to 35.
    EXPECT_EQ(rcButton.top - rc.top, std::max<LONG>((k.cy - 102) / 2 + 36, 35));
    WCHAR ach[200] = {};
    GetWindowTextW(GetDlgItem(Popup(), 5095), ach, 200);
    EXPECT_EQ(std::u16string(ach), u"The message");
    GetWindowTextW(GetDlgItem(Popup(), 5097), ach, 200);
    EXPECT_EQ(std::u16string(ach), u"Office Printer");
    EXPECT_EQ(GetDlgItem(Popup(), 5098) != nullptr, k.pszDetail1 != nullptr);
    if (k.pszDetail1 != nullptr) {
      GetWindowTextW(GetDlgItem(Popup(), 5098), ach, 200);
      EXPECT_EQ(std::u16string(ach), k.pszDetail1);
    }
    EXPECT_EQ(m_oTracker.m_popupDlg.m_hLinkLine != nullptr, k.pszLink != nullptr);
    if (k.pszLink != nullptr) {
      GetWindowTextW(m_oTracker.m_popupDlg.m_hLinkLine, ach, 200);
      EXPECT_EQ(std::u16string(ach), k.pszLink);
    }
    // The shape: the corners and the 2-pixel margin lie outside.
    HRGN hShape = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into a region that must already exist, hence the empty one made before.
    // COMPLEXREGION means the shape is more than one plain rectangle.
    EXPECT_EQ(GetWindowRgn(Popup(), hShape), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(hShape, 0, 0));
    EXPECT_FALSE(PtInRegion(hShape, 1, 50));
    EXPECT_FALSE(PtInRegion(hShape, 2, 2));
    EXPECT_TRUE(PtInRegion(hShape, 5, 5));
    EXPECT_TRUE(PtInRegion(hShape, 2, 50));
    // The margin holds at the bottom too: with a height of 97, row 94 is the last one inside and
    // row 95 is already outside.
    EXPECT_TRUE(PtInRegion(hShape, 200, k.cy - 3));
    EXPECT_FALSE(PtInRegion(hShape, 200, k.cy - 2));
    DeleteObject(hShape);
    // The picture: the link line's text is blue, the other lines dark.
    const std::string kstrPng = "TrackwellPopup" + std::to_string(PopupDlg::TemplateOfLayout(k.iLayout)) + ".png";
    ASSERT_TRUE(plat::SaveShapedWindowPng(Popup(), kstrPng));  // kept beside the tests
    std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
    ASSERT_TRUE(sp);
    // Counts the pixels of one control that are clearly blue or clearly dark. Red is in the lowest
    // byte of a COLORREF. Blended edge pixels match neither test, so the limit of 10 counts the
    // cores of letters only.
    auto CountIn = [&](int iControl, bool fBlue) {
      RECT rcLine{};
      GetWindowRect(GetDlgItem(Popup(), iControl), &rcLine);
      int c = 0;
      for (LONG y = rcLine.top - rc.top; y < rcLine.bottom - rc.top; ++y)
        for (LONG x = rcLine.left - rc.left; x < rcLine.right - rc.left; ++x) {
          const COLORREF kcr = sp->GetPixel(x, y);
          const int r = kcr & 0xFF, g = (kcr >> 8) & 0xFF, b = (kcr >> 16) & 0xFF;
          if (fBlue ? (b > 150 && r < 100 && g < 100) : (r < 100 && g < 100 && b < 100)) ++c;
        }
      return c;
    };
    EXPECT_GT(CountIn(5095, false), 10);
    // The options and close buttons show their pictures, not bare frames.
    for (int iButton : {5103, 5104}) {
      RECT rcButton{};
      GetWindowRect(GetDlgItem(Popup(), iButton), &rcButton);
      // Two pixels are cut off on each side so that a button's frame alone cannot reach the count.
      rcButton = RECT{rcButton.left + 2, rcButton.top + 2, rcButton.right - 2, rcButton.bottom - 2};
      int c = 0;
      for (LONG y = rcButton.top - rc.top; y < rcButton.bottom - rc.top; ++y)
        for (LONG x = rcButton.left - rc.left; x < rcButton.right - rc.left; ++x) {
          const COLORREF kcr = sp->GetPixel(x, y);
          if ((kcr & 0xFF) < 100 && ((kcr >> 8) & 0xFF) < 100 && ((kcr >> 16) & 0xFF) < 100) ++c;
        }
      EXPECT_GT(c, 10) << "button " << iButton;
    }
    if (k.pszLink != nullptr && *k.pszLink != 0) {  // (texts are empty without the language data)
      EXPECT_GT(CountIn(5099, true), 10);
    }
  }
  // Each launch ended the window before: one closing notice per launch.
  EXPECT_EQ(PostedClosed(), 4);
}

// Tick 49 adds the layered style at opacity 255, and each later tick takes 4 away. After 63 steps
// 255 - 252 = 3 is left, and the next tick closes the window. The ticks sent here add up the same
// way: 48 + 1 + 1 + 30 + 32 = 112 = 49 + 63, and the 113th ends it.
TEST_F(PopupDlgTest, LeftAloneItIsOpaqueFor49TicksFadesIn63AndClosesOnTheNext) {
  Launch(1);
  ASSERT_NE(Popup(), nullptr);
  PostedClosed();
  Tick(48);
  EXPECT_FALSE(Layered());
  Tick(1);
  ASSERT_TRUE(Layered());
  BYTE bAlpha = 0;
  DWORD dwFlags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(Popup(), nullptr, &bAlpha, &dwFlags));
  EXPECT_EQ(bAlpha, 255);
  EXPECT_EQ(dwFlags, LWA_ALPHA);
  Tick(1);
  GetLayeredWindowAttributes(Popup(), nullptr, &bAlpha, nullptr);
  EXPECT_EQ(bAlpha, 251);
  // The picture while it fades: corners transparent, the rest at the
  // window's opacity.
  Tick(30);
  GetLayeredWindowAttributes(Popup(), nullptr, &bAlpha, nullptr);
  EXPECT_EQ(bAlpha, 255 - 31 * 4);
  std::filesystem::create_directories(m_oRoot.Root() + "/drive_c");
  const std::string kstrPng = m_oRoot.Root() + "/drive_c/popup-fading.png";
  ASSERT_TRUE(plat::SaveShapedWindowPng(Popup(), kstrPng));
  std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
  ASSERT_TRUE(sp);
  ASSERT_EQ(sp->Width(), 400);
  ASSERT_EQ(sp->Height(), 97);
  // A pixel takes four bytes with the opacity last. The corners read 0 because they lie outside
  // the shape; the middle reads the window's own 255 - 124 = 131.
  auto AlphaAt = [&](int x, int y) { return sp->Bits()[(static_cast<size_t>(y) * sp->Width() + x) * 4 + 3]; };
  EXPECT_EQ(AlphaAt(0, 0), 0);
  EXPECT_EQ(AlphaAt(399, 96), 0);
  EXPECT_EQ(AlphaAt(200, 50), 255 - 31 * 4);
  EXPECT_TRUE(plat::SaveShapedWindowPng(Popup(), "TrackwellPopupFading.png"));  // kept beside the tests
  Tick(32);
  ASSERT_NE(Popup(), nullptr);
  GetLayeredWindowAttributes(Popup(), nullptr, &bAlpha, nullptr);
  EXPECT_EQ(bAlpha, 3);
  EXPECT_EQ(PostedClosed(), 0);
  Tick(1);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(PostedClosed(), 1);
  // Its place is remembered: top << 16 | left.
  EXPECT_EQ(m_oTracker.m_user.GetUserDataLongFromRegistry(CXString(u"Trackwell"), CXString(u"Pos"), -1, false),
            static_cast<LONG>((943u << 16) | 1520u));
}

// After 60 ticks the fade is 11 steps old. One mouse move takes the style off, stops the timer and
// puts the opacity back to 255. Leaving starts the count from zero and does not resume it, so 48
// more ticks pass opaque and the 49th begins a new fade.
TEST_F(PopupDlgTest, HoverHoldsItOpaqueAndLeavingStartsAFullOpaquePeriod) {
  Launch(3);
  ASSERT_NE(Popup(), nullptr);
  Tick(60);
  ASSERT_TRUE(Layered());
  SendMessageW(Popup(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 40));
  EXPECT_FALSE(Layered());
  EXPECT_EQ(m_oTracker.m_popupDlg.m_timerId, 0u);
  EXPECT_EQ(m_oTracker.m_popupDlg.m_alpha, 255);
  EXPECT_TRUE(m_oTracker.m_popupDlg.m_bMouseInside);
  EXPECT_TRUE(plat::IsMouseLeaveTrackedForTesting(Popup()));
  // The pointer leaves the window.
  SetCursorPos(10, 10);
  EXPECT_TRUE(plat::MouseLeaveForTesting(Popup()));
  EXPECT_FALSE(m_oTracker.m_popupDlg.m_bMouseInside);
  EXPECT_EQ(m_oTracker.m_popupDlg.m_timerId, 2u);
  Tick(48);
  EXPECT_FALSE(Layered());
  Tick(1);
  EXPECT_TRUE(Layered());
}

// The recorded list is compared as a whole, so each click must send exactly one request. In layout
// 2 the link line asks for 5 and the picture for 1; the controls clicked in the other layouts ask
// for 0.
TEST_F(PopupDlgTest, TheLinkLineAndThePictureOpenTheTrackerOnTheirLayoutsTab) {
  struct Case {
    int iLayout;
    int iControl;
    WPARAM wKind;
  };
  for (const Case& k : {Case{2, 5099, 5}, Case{2, 5105, 1}, Case{3, 5099, 0}, Case{3, 5105, 0}, Case{4, 5099, 0}, Case{1, 5105, 0}}) {
    SCOPED_TRACE(testing::Message() << k.iLayout << " " << k.iControl);
    Launch(k.iLayout);
    ASSERT_NE(Popup(), nullptr);
    g_vShowTrackerKinds.clear();
    // Worked out once, while the window exists: press and release must hit the same control, and
    // the release closes the pop-up.
    const LPARAM klAt = MiddleOf(k.iControl);
    SendMessageW(Popup(), WM_LBUTTONDOWN, MK_LBUTTON, klAt);
    SendMessageW(Popup(), WM_LBUTTONUP, 0, klAt);
    EXPECT_EQ(g_vShowTrackerKinds, std::vector<WPARAM>{k.wKind});
    EXPECT_EQ(Popup(), nullptr);
  }
  // A press that is released elsewhere does nothing.
  Launch(2);
  g_vShowTrackerKinds.clear();
  SendMessageW(Popup(), WM_LBUTTONDOWN, MK_LBUTTON, MiddleOf(5099));
  SendMessageW(Popup(), WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
  EXPECT_TRUE(g_vShowTrackerKinds.empty());
  EXPECT_NE(Popup(), nullptr);
}

// Each choice flips what is stored. Completed jobs and the sound have no stored value yet and
// become false, so a missing value counts as on; other jobs go from the false stored here to true.
TEST_F(PopupDlgTest, TheOptionsMenuTurnsEachSettingAroundAndItsLastItemOpensTheTracker) {
  SetOption(u"NotifyOnOtherJobs", false);
  struct Case {
    UINT uChoice;
    const char16_t* pszValue;
    bool fStored;
  };
  for (const Case& k : {Case{5454, u"NotifyOnCompletedJobs", false}, Case{5455, u"NotifyOnOtherJobs", true},
                        Case{5456, u"PlaySound", false}, Case{5457, nullptr, false}}) {
    SCOPED_TRACE(k.uChoice);
    Launch(1);
    ASSERT_NE(Popup(), nullptr);
    std::vector<UINT> vIds, vStates;
    // Takes the user's place at the menu: it notes the items and returns the id to choose. It
    // refers to locals of this turn, so it must not run later; the next turn sets its own and
    // TearDown removes the last.
    plat::SetPopupMenuChooser([&](HMENU hMenu, POINT) {
      for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
        vIds.push_back(GetMenuItemID(hMenu, i));
        vStates.push_back(GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION));
      }
      return k.uChoice;
    });
    g_vShowTrackerKinds.clear();
    SendMessageW(Popup(), WM_COMMAND, 5103, 0);
    ASSERT_EQ(vIds.size(), 6u);
    EXPECT_EQ(vIds[0], 5454u);
    EXPECT_EQ(vIds[1], 5455u);
    EXPECT_EQ(vStates[2] & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(vIds[3], 5456u);
    EXPECT_EQ(vIds[5], 5457u);
    if (k.pszValue != nullptr) {
      // The default passed in is the opposite of the expected value, so a setting that was never
      // written cannot pass.
      EXPECT_EQ(m_oTracker.m_user.GetUserDataBooleanFromRegistry(CXString(u"Trackwell"), CXString(k.pszValue), !k.fStored, false),
                k.fStored);
      EXPECT_TRUE(g_vShowTrackerKinds.empty());
    } else {
      EXPECT_EQ(g_vShowTrackerKinds, std::vector<WPARAM>{0});
    }
    EXPECT_NE(Popup(), nullptr);  // the pop-up stays
  }
}

TEST_F(PopupDlgTest, TheSoundPlaysUnlessTurnedOffAndTheCloseButtonEndsIt) {
  Launch(1);
  std::vector<plat::SoundRecord> v = plat::TakeSounds();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].strSound, u"SystemExclamation");
  SendMessageW(Popup(), WM_COMMAND, 5104, 0);
  EXPECT_EQ(Popup(), nullptr);
  SetOption(u"PlaySound", false);
  Launch(2);
  EXPECT_TRUE(plat::TakeSounds().empty());
}

// The two coordinates are judged separately. With a work area, -5000 for both gives the corner,
// 1920 - 400 and 1040 - 97. Without one the window is centred on the screen: 960 - 200 = 760 and
// 540 - 48 = 492, each half rounded before the subtraction. An x of 2000 is beyond 1920, so x
// becomes 760 while y keeps its 200.
TEST_F(PopupDlgTest, ASavedPlaceIsUsedAndACoordinateOffTheScreenIsCentred) {
  const RECT krcWork{0, 0, 1920, 1040};
  struct Case {
    int x, y;
    const RECT* pWork;
    LONG lx, ly;
  };
  for (const Case& k : {Case{-5000, -5000, &krcWork, 1520, 943}, Case{-5000, -5000, nullptr, 760, 492},
                        Case{100, 200, &krcWork, 100, 200}, Case{2000, 200, &krcWork, 760, 200},
                        Case{100, -3, &krcWork, 100, 492}}) {
    const POINT kpt = PopupDlg::Placement(k.x, k.y, 400, 97, k.pWork, 1920, 1080);
    EXPECT_EQ(kpt.x, k.lx) << k.x << " " << k.y;
    EXPECT_EQ(kpt.y, k.ly) << k.x << " " << k.y;
  }
  // One number holds the place, top 300 in the upper half and left 2500 in the lower. The left is
  // off the screen and is centred to 760; the top is kept.
  m_oTracker.m_user.StoreUserDataLongInRegistry(CXString(u"Trackwell"), CXString(u"Pos"), false,
                                                static_cast<LONG>((300u << 16) | 2500u), false);
  Launch(1);
  RECT rc{};
  GetWindowRect(Popup(), &rc);
  EXPECT_EQ(rc.left, 760);
  EXPECT_EQ(rc.top, 300);
}

// A completed job needs the job notification and its own option. Restrictions are announced when
// either option is on, errors, cancellation and abortion only with the option for other jobs. A
// cancelled job is announced even with the job notification off, while completed, restricted and
// aborted ones then stay silent.
TEST_F(PopupDlgTest, TheOptionsAndTheJobNotificationChooseWhichOutcomesAreAnnounced) {
  enum Op { Completed, Errors, Restrictions, Canceled, Aborted };
  struct Case {
    Op eOp;
    bool fJobNotification, fCompleted, fOther;
    int iLayout;  // 0: no pop-up
  };
  const Case kCases[] = {
      {Completed, true, true, true, 1},      {Completed, true, false, true, 0},   {Completed, false, true, true, 0},
      {Errors, true, false, true, 2},        {Errors, true, true, false, 0},      {Restrictions, true, false, true, 2},
      {Restrictions, true, true, false, 2},  {Restrictions, true, false, false, 0}, {Restrictions, false, true, true, 0},
      {Canceled, false, false, true, 3},     {Canceled, true, true, false, 0},    {Aborted, true, false, true, 2},
      {Aborted, false, true, true, 0},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.eOp << " " << k.fJobNotification << k.fCompleted << k.fOther);
    // Removes the pop-up of the case before; otherwise a case that expects none would find the old
    // window.
    m_oTracker.m_popupDlg.DiscardWindow();
    m_oTracker.m_bJobNotificationOn = k.fJobNotification;
    SetOption(u"NotifyOnCompletedJobs", k.fCompleted);
    SetOption(u"NotifyOnOtherJobs", k.fOther);
    const CXString kcsJob(u"Job");
    switch (k.eOp) {
      case Completed: m_oTracker.NotifyJobCompleted(kcsJob); break;
      case Errors: m_oTracker.NotifyJobCompletedWithErrors(kcsJob, TextResourceLoader::LoadStringW(4748)); break;
      case Restrictions: m_oTracker.NotifyJobCompletedWithRestrictions(kcsJob, CXString(u"limits")); break;
      case Canceled: m_oTracker.NotifyJobCanceled(kcsJob); break;
      case Aborted: m_oTracker.NotifyJobAbortedWithRestrictions(kcsJob, CXString(u"limits")); break;
    }
    EXPECT_EQ(Popup() != nullptr, k.iLayout != 0);
    if (Popup() != nullptr) {
      EXPECT_EQ(m_oTracker.m_popupDlg.m_layout, k.iLayout);
    }
  }
}

// The result is a text id, 0 meaning no message. In state 4 a password wait silences the message
// even beside another reason; in state 6 it has no such effect and gives 3897, as an empty list
// does. The held and suspended reasons give 4747.
TEST(TrackerJobAlertsTest, HeldAndStoppedJobsChooseTheirMessage) {
  struct Case {
    const char16_t* pszState;
    std::vector<const char16_t*> vReasons;
    UINT uText;
  };
  const Case kCases[] = {
      {u"4", {u"job-password-wait", u"job-held-on-create"}, 0}, {u"4", {u"job-held-on-create"}, 4747},
      {u"4", {}, 3897},                                          {u"6", {u"job-suspended-by-user"}, 4747},
      {u"6", {u"job-suspended-by-system"}, 4747},                {u"6", {u"job-held-on-create"}, 4747},
      {u"6", {u"job-password-wait"}, 3897},                      {u"6", {}, 3897},
  };
  for (const Case& k : kCases) {
    std::vector<CXString> v;
    for (const char16_t* psz : k.vReasons) v.emplace_back(psz);
    EXPECT_EQ(TrackerDlg::HeldJobMessage(CXString(k.pszState), v), k.uText) << static_cast<const void*>(k.pszState);
  }
}

// The delay is what is left of 2000 milliseconds: 2000 - (1300 - 1000) = 1700, and 0 once they
// have passed. The last case crosses the wrap of the 32-bit tick count: 200 - 0xFFFFFF00 is 456 in
// unsigned arithmetic, which leaves 1544. A signed or wider subtraction would break it.
TEST(TrackerJobAlertsTest, TheBusyIndicatorStaysAtLeastTwoSeconds) {
  struct Case {
    DWORD dwShownAt, dwNow, dwDelay;
  };
  for (const Case& k : {Case{1000, 1300, 1700}, Case{1000, 3000, 0}, Case{1000, 9000, 0}, Case{0xFFFFFF00u, 200, 1544}}) {
    EXPECT_EQ(TrackerDlg::IndicatorRemovalDelay(k.dwShownAt, k.dwNow), k.dwDelay) << k.dwShownAt << " " << k.dwNow;
  }
}

}  // namespace
