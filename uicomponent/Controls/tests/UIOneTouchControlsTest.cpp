// The one-touch preset and change-icon panels and their buttons, driven
// through their windows' messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPens.h"
#include "UIBitmapButtonTextControl.h"
#include "UIOneTouchButtonControl.h"
#include "UIOneTouchChangeIconControl.h"
#include "UIServices.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiMouseTracking.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiScrollBars.h"
#include "UiWindows.h"

namespace {

constexpr int kiPresetBitmap = 12139;

// wParam is kept raw because its meaning depends on the panel: a pointer to the name from the
// preset panel, the bitmap number from the change-icon panel.
struct OneTouchPosted {
  UINT uMsg;
  WPARAM wParam;
};

// One list for the whole process, filled by OneTouchOwnerProc. It keeps its entries from one test
// to the next, so a test must clear it before it counts messages.
std::vector<OneTouchPosted>& OneTouchPostedMessages() {
  static std::vector<OneTouchPosted> s_v;
  return s_v;
}

// Records the two panel notifications in the order they are dispatched and leaves the rest to the
// default handling. Posted messages get here only when the queue is pumped.
LRESULT OneTouchOwnerProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == kuOneTouchChosenMessage || uMsg == kuOneTouchPressedMessage) {
    OneTouchPostedMessages().push_back({uMsg, wParam});
    return 0;
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

// The static initialiser registers the class on the first call only, while each call makes a new
// window that the caller destroys. The window is created visible because IsWindowVisible() also
// looks at a window's parents.
HWND MakeOneTouchOwner() {
  static const bool s_fRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = OneTouchOwnerProc;
    wc.lpszClassName = u"PanelkitOneTouchOwner";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)s_fRegistered;
  return CreateWindowExW(0, u"PanelkitOneTouchOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 640, nullptr, nullptr,
                         nullptr, nullptr);
}

// Empties the thread's queue without blocking. Call it between an action and a look at
// OneTouchPostedMessages(), or the posted messages are still waiting and the list looks too short.
void PumpOneTouchMessages() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// A negative height asks for the character height rather than the cell height. The caller owns the
// font and must delete it.
HFONT MakeOneTouchFont(int iHeight, LONG lWeight) {
  LOGFONTW lf{};
  lf.lfHeight = iHeight;
  lf.lfWeight = lWeight;
  const char16_t kszFace[] = u"Arial";
  // std::end() lies past the terminating zero, so the terminator is copied as well.
  std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
  return CreateFontIndirectW(&lf);
}

// Ids run on from iFirstId while names count from 1, so by default index 1 is "Preset 2" with id
// 3001. Both panels are fed from here; the icon tests pass 3100 as the first id.
std::vector<OneTouchInfo> Presets(int iCount, int iFirstId = 3000) {
  std::vector<OneTouchInfo> v;
  for (int i = 0; i < iCount; ++i) {
    OneTouchInfo o;
    o.csName = CXString::FormatString(u"Preset %d", i + 1);
    o.csDescription = u"Two-sided, stapled";
    o.ullBitmap = kiPresetBitmap;
    o.iButtonId = iFirstId + i;
    v.push_back(o);
  }
  return v;
}

SCROLLINFO ScrollOf(HWND hwnd) {
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, SB_VERT, &si);
  return si;
}

// A draw request as the platform makes it for a button of the panel.
LRESULT DrawButton(HWND hwndPanel, const UIControl& kroButton, UINT uState, HDC hdc) {
  // The request goes to the panel, not to the button, as WM_DRAWITEM is sent to a control's
  // parent. The result is the panel's answer: 1 when it drew one of its buttons, 0 when the id is
  // not its own.
  DRAWITEMSTRUCT oItem{};
  oItem.CtlType = ODT_BUTTON;
  oItem.CtlID = static_cast<UINT>(kroButton.getId());
  oItem.itemState = uState;
  oItem.hwndItem = kroButton.getHwnd();
  oItem.hDC = hdc;
  const SIZE kSize = kroButton.getDimensionInPixels();
  oItem.rcItem = RECT{0, 0, kSize.cx, kSize.cy};
  return SendMessageW(hwndPanel, WM_DRAWITEM, static_cast<WPARAM>(oItem.CtlID), reinterpret_cast<LPARAM>(&oItem));
}

TEST(UIOneTouchCustomControlTest, RowsScrollBarAndWheelFollowTheNumberOfPresets) {
  UIServices oServices;
  HWND hOwner = MakeOneTouchOwner();
  HFONT hFont = MakeOneTouchFont(-11, 400), hBold = MakeOneTouchFont(-12, 700);
  struct Case {
    // Three presets make a row and iMax is the index of the last row: 7 presets need three rows,
    // so 2, and 10 need four, so 3. With two rows the bar is disabled and iMax is not compared.
    int iPresets;
    int iMax;
    bool fDisabled;
    int iRowOfLast;
    int aiWheel[3];  // the position after each notch down, down, up
  } const kCases[] = {
      {6, 1, true, 1, {0, 0, 0}},  // two rows; the wheel is ignored
      {7, 2, false, 2, {1, 1, 0}},
      {10, 3, false, 3, {1, 2, 1}},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.iPresets);
    UIOneTouchCustomControl oPanel(hOwner, hFont, hBold, Presets(kc.iPresets), oServices);
    HWND hPanel = oPanel.getPanel();
    ASSERT_NE(hPanel, nullptr);
    // An assertion that stops the test, because the lines below index the buttons and would read
    // past the end of a shorter list.
    ASSERT_EQ(oPanel.getButtons().size(), static_cast<size_t>(kc.iPresets));
    EXPECT_EQ(oPanel.getButtons().back()->getBtnPosition(), kc.iRowOfLast);
    // Index 2 ends the first row and index 3 begins the second, which pins the row length at
    // three.
    EXPECT_EQ(oPanel.getButtons()[2]->getBtnPosition(), 0);
    EXPECT_EQ(oPanel.getButtons()[3]->getBtnPosition(), 1);
    if (kc.fDisabled) {
      EXPECT_TRUE(plat::IsScrollBarDisabledForTesting(hPanel, SB_VERT));
      EXPECT_EQ(GetScrollPos(hPanel, SB_VERT), 0);
    } else {
      EXPECT_EQ(ScrollOf(hPanel).nMax, kc.iMax);
      EXPECT_FALSE(plat::IsScrollBarDisabledForTesting(hPanel, SB_VERT));
    }
    // The row height is a button and its margin; the page what the panel shows of them.
    EXPECT_EQ(oPanel.getRowHeight(), oPanel.getButtons()[0]->getDimensionInPixels().cy + 20);
    // The wheel delta is in the high word and negative means down. The second message carries two
    // notches at once, yet with 10 presets the position goes only from 1 to 2: a message moves one
    // row, whatever its size.
    const WPARAM kawWheel[3] = {MAKEWPARAM(0, static_cast<WORD>(-120)), MAKEWPARAM(0, static_cast<WORD>(-240)),
                                MAKEWPARAM(0, 120)};
    for (int i = 0; i < 3; ++i) {
      SendMessageW(hPanel, WM_MOUSEWHEEL, kawWheel[i], 0);
      // With 7 presets the second notch stays at 1 although nMax is 2. A scroll bar's last
      // position is nMax - (nPage - 1), which is 1 for a page of two rows.
      EXPECT_EQ(GetScrollPos(hPanel, SB_VERT), kc.aiWheel[i]) << "notch " << i;
    }
    // The buttons of scrolled-away rows are hidden, the others laid out three to a row.
    oPanel.CustomSetVScrollPos(kc.fDisabled ? 0 : 1);
    oPanel.CustomPaint();
    // At position 1 exactly the first row, buttons 0 to 2, is out of view; with a disabled bar
    // nothing is.
    const size_t kuHidden = kc.fDisabled ? 0u : 3u;
    for (size_t i = 0; i < oPanel.getButtons().size(); ++i)
      EXPECT_EQ(IsWindowVisible(oPanel.getButtons()[i]->getHwnd()) != FALSE, i >= kuHidden) << i;
    RECT rcFirst{}, rcSecond{};
    // The first two buttons still in view are neighbours in one row, so they must share their top
    // edge and stand one margin of 20 apart.
    GetWindowRect(oPanel.getButtons()[kuHidden]->getHwnd(), &rcFirst);
    GetWindowRect(oPanel.getButtons()[kuHidden + 1]->getHwnd(), &rcSecond);
    EXPECT_EQ(rcSecond.left - rcFirst.right, 20);
    EXPECT_EQ(rcSecond.top, rcFirst.top);
  }
  // The panels lived inside the loop body, so the fonts are deleted only after the last panel that
  // was given them is gone.
  DeleteObject(hFont);
  DeleteObject(hBold);
  DestroyWindow(hOwner);
}

TEST(UIOneTouchCustomControlTest, ClicksFocusAndKeysReachTheOwnerAndTheScrollPosition) {
  UIServices oServices;
  HWND hOwner = MakeOneTouchOwner();
  std::vector<OneTouchInfo> vPresets = Presets(9);
  vPresets[4].csName = u"";  // a preset without a name posts nothing
  UIOneTouchCustomControl oPanel(hOwner, nullptr, nullptr, vPresets, oServices);
  HWND hPanel = oPanel.getPanel();
  const auto& kvButtons = oPanel.getButtons();
  // A click posts the preset's name; an empty name nothing.
  OneTouchPostedMessages().clear();
  ASSERT_TRUE(plat::ClickWindow(kvButtons[1]->getHwnd()));
  ASSERT_TRUE(plat::ClickWindow(kvButtons[4]->getHwnd()));
  PumpOneTouchMessages();
  // Two clicks but one message: the button at index 4 has the empty name.
  ASSERT_EQ(OneTouchPostedMessages().size(), 1u);
  EXPECT_EQ(OneTouchPostedMessages()[0].uMsg, kuOneTouchChosenMessage);
  // wParam is a pointer to the text, not a copy, and is read here while oPanel still exists.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(OneTouchPostedMessages()[0].wParam)), u"Preset 2");
  // Another notification than a click is not a choice.
  SendMessageW(hPanel, WM_COMMAND, MAKEWPARAM(3001, 5), 0);
  // Id 3001 is a real button of the panel, so it is the notification code 5 instead of BN_CLICKED
  // (0) that makes the panel ignore the command.
  PumpOneTouchMessages();
  EXPECT_EQ(OneTouchPostedMessages().size(), 1u);

  HDC hdc = CreateCompatibleDC(nullptr);
  // A new memory context holds a single monochrome pixel, so a bitmap must be selected before the
  // buttons can be drawn into it.
  HBITMAP hbm = CreateBitmap(400, 400, 1, 32, nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  // Tabbing onto a preset in row 2 scrolls the view to row 1 when the key is released.
  EXPECT_EQ(DrawButton(hPanel, *kvButtons[7], ODS_FOCUS, hdc), 1);
  // Drawing with the focus only notes a target, one row above the button's own: index 7 is in row
  // 7 / 3 = 2, so 1 is pending. The scroll position changes when the key comes up, and the pending
  // row then returns to -1.
  EXPECT_EQ(oPanel.getPendingScrollRow(), 1);
  EXPECT_EQ(GetScrollPos(hPanel, SB_VERT), 0);
  SendMessageW(kvButtons[7]->getHwnd(), WM_KEYUP, VK_TAB, 0);
  EXPECT_EQ(GetScrollPos(hPanel, SB_VERT), 1);
  EXPECT_EQ(oPanel.getPendingScrollRow(), -1);
  const std::vector<plat::ScrollRequest> kvScrolls = plat::ScrollRequestsForTesting(hPanel);
  ASSERT_FALSE(kvScrolls.empty());
  // Moving down by one row shifts the window's content up, hence the negative distance.
  EXPECT_EQ(kvScrolls.back().dy, -oPanel.getRowHeight());
  // Another key than Tab or an arrow does nothing.
  EXPECT_EQ(DrawButton(hPanel, *kvButtons[1], ODS_FOCUS, hdc), 1);
  EXPECT_EQ(oPanel.getPendingScrollRow(), 0);
  SendMessageW(kvButtons[1]->getHwnd(), WM_KEYUP, 'A', 0);
  // Row 0 was pending, so a scroll on this key would have brought the position to 0; staying at 1
  // shows that the key was ignored.
  EXPECT_EQ(GetScrollPos(hPanel, SB_VERT), 1);
  // The last preset had the focus and loses it: back to the top.
  EXPECT_EQ(DrawButton(hPanel, *kvButtons[8], ODS_FOCUS, hdc), 1);
  // Index 8 is in row 2 as well, so the pending row is 1 and the arrow key leaves the position
  // where it already is.
  SendMessageW(kvButtons[8]->getHwnd(), WM_KEYUP, VK_LEFT, 0);
  EXPECT_EQ(GetScrollPos(hPanel, SB_VERT), 1);
  // The same button drawn without ODS_FOCUS is how the panel learns that the last preset lost the
  // focus. No key message is needed for this jump to 0.
  EXPECT_EQ(DrawButton(hPanel, *kvButtons[8], 0, hdc), 1);
  EXPECT_EQ(GetScrollPos(hPanel, SB_VERT), 0);
  // A draw request outside the panel's ids is not the panel's.
  UIServices oOther;
  // The panel's ids run from 3000 to 3008, so 4000 is foreign to it even though the button is
  // created on hPanel.
  UIOneTouchButtonControl oStranger(hPanel, 4000, oOther, nullptr, nullptr, 0, POINT{0, 0}, SIZE{10, 10}, u"x", u"");
  EXPECT_EQ(DrawButton(hPanel, oStranger, 0, hdc), 0);
  SelectObject(hdc, hOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
  DestroyWindow(hOwner);
}

TEST(UIOneTouchCustomControlTest, PagingAndRebuildingKeepThePositionInRange) {
  UIServices oServices;
  HWND hOwner = MakeOneTouchOwner();
  UIOneTouchCustomControl oPanel(hOwner, nullptr, nullptr, Presets(10), oServices);
  UIChangeIconControl oIcons(hOwner, nullptr, nullptr, Presets(5, 3100), oServices);
  struct Case {
    // A raw page size and what each panel makes of it. The result is 1 even for 0, so paging still
    // moves. For larger pages one row is taken off, from 4 on in the preset cases (4 gives 3) and
    // from 5 on in the icon cases (5 gives 4).
    int iPage, iPreset, iIcon;
  } const kCases[] = {{0, 1, 1}, {1, 1, 1}, {3, 3, 3}, {4, 3, 4}, {5, 4, 4}, {6, 5, 5}};
  for (const Case& kc : kCases) {
    EXPECT_EQ(oPanel.CustomLogicalPage(kc.iPage), kc.iPreset) << kc.iPage;
    EXPECT_EQ(oIcons.CustomLogicalPage(kc.iPage), kc.iIcon) << kc.iPage;
  }
  HWND hPanel = oPanel.getPanel();
  // The page size is read from the live panel, so the expected positions below follow from the
  // panel's real height instead of a fixed number.
  const SCROLLINFO ksi = ScrollOf(hPanel);
  // Line, page and end codes move within the range.
  struct Step {
    int iCode;
    int iPos;
  } const kSteps[] = {{SB_LINEDOWN, 1}, {SB_LINEUP, 0}, {SB_LINEUP, 0}, {SB_BOTTOM, 3 - (int(ksi.nPage) - 1)},
                      {SB_TOP, 0}, {SB_PAGEDOWN, std::min(oPanel.CustomLogicalPage(int(ksi.nPage)), 3 - (int(ksi.nPage) - 1))}};
  // The steps build on each other, so their order matters: the second SB_LINEUP starts at 0 and
  // must stay there, and SB_TOP resets the position for SB_PAGEDOWN. Ten presets give nMax 3, so
  // with a page of 2 the bottom is 3 - (2 - 1) = 2.
  for (const Step& ks : kSteps) {
    SendMessageW(hPanel, WM_VSCROLL, MAKEWPARAM(ks.iCode, 0), 0);
    EXPECT_EQ(GetScrollPos(hPanel, SB_VERT), ks.iPos) << ks.iCode;
  }
  // Rebuilt with fewer rows, the position moves up by one; with two rows it is 0 and the bar disabled.
  oPanel.CustomSetVScrollPos(1);
  oPanel.DeleteOneTouchButtonControls();
  // Deleting comes before refreshing, and the count below proves it took effect: 7 buttons, not
  // the 17 that old and new would make together.
  oPanel.RefreshOneTouchButtonControls(Presets(7));
  EXPECT_EQ(oPanel.getButtons().size(), 7u);
  EXPECT_EQ(ScrollOf(hPanel).nMax, 2);
  EXPECT_EQ(GetScrollPos(hPanel, SB_VERT), 1);
  oPanel.DeleteOneTouchButtonControls();
  // Four presets fill two rows, the number at which the bar is disabled, so the earlier position 1
  // must not survive.
  oPanel.RefreshOneTouchButtonControls(Presets(4));
  EXPECT_EQ(GetScrollPos(hPanel, SB_VERT), 0);
  EXPECT_TRUE(plat::IsScrollBarDisabledForTesting(hPanel, SB_VERT));
  DestroyWindow(hOwner);
}

TEST(UIChangeIconControlTest, RowsOfFourAndTheChosenIconReachTheOwner) {
  UIServices oServices;
  HWND hOwner = MakeOneTouchOwner();
  struct Case {
    // iMax is again the index of the last row, now with four icons to a row: 4 icons fit in one
    // row (0), 5 need two (1) and 9 need three (2).
    int iIcons, iMax;
  } const kCases[] = {{4, 0}, {5, 1}, {9, 2}};
  for (const Case& kc : kCases) {
    UIChangeIconControl oIcons(hOwner, nullptr, nullptr, Presets(kc.iIcons, 3100), oServices);
    EXPECT_EQ(ScrollOf(oIcons.getPanel()).nMax, kc.iMax) << kc.iIcons;
    // The margin in the row height is 10 here, against 20 in the preset panel.
    EXPECT_EQ(oIcons.getRowHeight(), oIcons.getButtons()[0]->getDimensionInPixels().cy + 10);
  }
  UIChangeIconControl oIcons(hOwner, nullptr, nullptr, Presets(5, 3100), oServices);
  EXPECT_EQ(oIcons.getButtons()[0]->GetSelectedButtonBitmap(), static_cast<ULONGLONG>(kiPresetBitmap));
  HDC hdc = CreateCompatibleDC(nullptr);
  HBITMAP hbm = CreateBitmap(200, 200, 1, 32, nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hbm);
  OneTouchPostedMessages().clear();
  // In this panel drawing itself posts messages; no click is sent. The queue is pumped only after
  // the third draw, so the checks below fix the number and order of the messages, not which draw
  // posted which.
  EXPECT_EQ(DrawButton(oIcons.getPanel(), *oIcons.getButtons()[2], ODS_FOCUS, hdc), 1);
  EXPECT_EQ(DrawButton(oIcons.getPanel(), *oIcons.getButtons()[2], ODS_FOCUS | ODS_SELECTED, hdc), 1);
  EXPECT_EQ(DrawButton(oIcons.getPanel(), *oIcons.getButtons()[3], 0, hdc), 1);
  PumpOneTouchMessages();
  ASSERT_EQ(OneTouchPostedMessages().size(), 3u);
  EXPECT_EQ(OneTouchPostedMessages()[0].uMsg, kuOneTouchChosenMessage);
  EXPECT_EQ(OneTouchPostedMessages()[1].uMsg, kuOneTouchChosenMessage);
  EXPECT_EQ(OneTouchPostedMessages()[2].uMsg, kuOneTouchPressedMessage);
  for (const OneTouchPosted& kr : OneTouchPostedMessages()) EXPECT_EQ(kr.wParam, static_cast<WPARAM>(kiPresetBitmap));
  // The icon fills its button less two pixels: its white sheet is there, the face around it.
  const SIZE kSize = oIcons.getButtons()[3]->getDimensionInPixels();
  // The three draws went to the same place in the bitmap, so the pixels read here are those of
  // button 3, drawn last and without the focus.
  EXPECT_EQ(GetPixel(hdc, kSize.cx / 2, kSize.cy / 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(hdc, 1, 1), RGB(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(GetPixel(hdc, 0, 0), RGB(0x96, 0x96, 0x96));
  SelectObject(hdc, hOld);
  DeleteObject(hbm);
  DeleteDC(hdc);
  DestroyWindow(hOwner);
}

TEST(UIOneTouchButtonsTest, ThemesHotStateAndDoubleClicks) {
  UIServices oServices;
  HWND hOwner = MakeOneTouchOwner();
  // The hot state needs an active window.
  SetForegroundWindow(hOwner);
  // Both buttons are built anew in each pass, after the theme has been switched, so no state
  // carries over from the unthemed pass.
  for (bool fThemed : {false, true}) {
    SCOPED_TRACE(fThemed);
    plat::SetThemeActiveForTesting(fThemed);
    UIBitmapButtonTextControl oSave(hOwner, 700, oServices, nullptr, nullptr, kiPresetBitmap, POINT{5, 5},
                                    SIZE{120, 30}, u"Save", u"Keep these settings");
    UIOneTouchButtonControl oPreset(hOwner, 701, oServices, nullptr, nullptr, kiPresetBitmap, POINT{5, 50},
                                    SIZE{100, 90}, u"Preset", u"");
    // The two classes are tested through their common base, so one loop body holds both to the
    // same behaviour.
    for (UIOwnerDrawnPictureButton* p : {static_cast<UIOwnerDrawnPictureButton*>(&oSave),
                                         static_cast<UIOwnerDrawnPictureButton*>(&oPreset)}) {
      EXPECT_EQ(p->isThemed(), fThemed);
      EXPECT_NE(p->getBitmap(), nullptr);
      EXPECT_EQ(p->getControlPtr(), static_cast<UIControl*>(p));
      EXPECT_TRUE(std::u16string(p->getButtonDisplayName()).empty());
      SendMessageW(p->getHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
      // The same mouse move makes a button hot only with a theme, and only then is the leaving of
      // the mouse tracked. That tracking is what ends the hot state again.
      EXPECT_EQ(p->isHot(), fThemed);
      EXPECT_EQ(plat::IsMouseLeaveTrackedForTesting(p->getHwnd()), fThemed);
      if (fThemed) {
        EXPECT_TRUE(plat::MouseLeaveForTesting(p->getHwnd()));
        EXPECT_FALSE(p->isHot());
      }
      // The left button held: no hot state.
      SendMessageW(p->getHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 3));
      EXPECT_FALSE(p->isHot());
      // A double click is followed by a second button-down.
      MSG msg{};
      // Removes button-down messages that are already queued, so that the one found after the
      // double click can only have come from it.
      while (PeekMessageW(&msg, p->getHwnd(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE)) {
      }
      SendMessageW(p->getHwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(4, 4));
      ASSERT_TRUE(PeekMessageW(&msg, p->getHwnd(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
      // The second press must carry the position of the double click.
      EXPECT_EQ(msg.lParam, MAKELPARAM(4, 4));
    }
  }
  // The setting is not tied to a window, so it is put back for tests that run later in the same
  // process.
  plat::SetThemeActiveForTesting(false);
  DestroyWindow(hOwner);
}

// The pieces of a preset button at their places: face, picture, title.
TEST(UIOneTouchButtonsTest, ThePresetAndTheSaveButtonDrawTheirParts) {
  UIServices oServices;
  HWND hOwner = MakeOneTouchOwner();
  HFONT hFont = MakeOneTouchFont(-11, 400), hBold = MakeOneTouchFont(-12, 700);
  UIOneTouchButtonControl oPreset(hOwner, 710, oServices, hFont, hBold, kiPresetBitmap, POINT{0, 0}, SIZE{100, 90},
                                  u"Preset", u"Two-sided");
  UIBitmapButtonTextControl oSave(hOwner, 711, oServices, hFont, hBold, kiPresetBitmap, POINT{0, 0}, SIZE{120, 30},
                                  u"Save", u"Keep these settings");
  struct Case {
    UIOwnerDrawnPictureButton* p;
    POINT ptPicture;  // the bitmap's white sheet
    RECT rcTitle;     // where the title's ink is
  };
  const SIZE kPreset = oPreset.getDimensionInPixels(), kSave = oSave.getDimensionInPixels();
  // These are the units of the two layouts. On a 100 x 90 preset b is 15: the picture is 30 pixels
  // square at (35, 15), its white spot is at (42, 37) and the title is sought from y 50 to 67. On
  // a 120 x 30 save button q is 7: the picture is 14 pixels square at (7, 7), its spot at (10,
  // 17), and the title starts at x 28.
  const int b = kPreset.cy / 6, q = kSave.cy / 4;
  const Case kCases[] = {
      // The sheet of the 32 x 32 picture is white at (8, 24) of it.
      {&oPreset, POINT{kPreset.cx / 2 - b + 2 * b * 8 / 32, b + 2 * b * 24 / 32}, RECT{10, 3 * b + 5, kPreset.cx - 10, 3 * b + 22}},
      {&oSave, POINT{q + 2 * q * 8 / 32, q + 2 * q * 24 / 32}, RECT{q * 4, 0, kSave.cx - 2, kSave.cy / 2 + 2}},
  };
  for (const Case& kc : kCases) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hbm = CreateBitmap(400, 400, 1, 32, nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    DRAWITEMSTRUCT oItem{};
    oItem.CtlType = ODT_BUTTON;
    oItem.hDC = hdc;
    oItem.itemState = ODS_FOCUS;
    const SIZE kSize = kc.p->getDimensionInPixels();
    oItem.rcItem = RECT{0, 0, kSize.cx, kSize.cy};
    // Draw() is called directly, without a panel in between, so the request needs no control id or
    // window handle.
    kc.p->Draw(&oItem);
    EXPECT_EQ(GetPixel(hdc, kc.ptPicture.x, kc.ptPicture.y), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(hdc, kSize.cx - 3, kSize.cy - 3), RGB(0xF0, 0xF0, 0xF0));
    // Counts the dark pixels in the title's area. Asking for more than 10 instead of an exact
    // number keeps the check independent of how the font is rendered.
    int iInk = 0;
    for (int y = kc.rcTitle.top; y < kc.rcTitle.bottom; ++y)
      for (int x = kc.rcTitle.left; x < kc.rcTitle.right; ++x) iInk += GetRValue(GetPixel(hdc, x, y)) < 80;
    EXPECT_GT(iInk, 10);
    // The focus rectangle on the outline.
    EXPECT_EQ(GetPixel(hdc, kSize.cx / 2, 0), RGB(0, 0, 0));
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
  }
  DeleteObject(hFont);
  DeleteObject(hBold);
  DestroyWindow(hOwner);
}

// The preset panel in its dialog, for a person to look at (kept in the
// test folder when UI89_KEEP_PNG is set).
TEST(UIOneTouchPictureTest, ThePresetPanelPaints) {
  UIServices oServices;
  HWND hOwner = MakeOneTouchOwner();
  HFONT hFont = MakeOneTouchFont(-11, 400), hBold = MakeOneTouchFont(-12, 700);
  UIOneTouchCustomControl oPanel(hOwner, hFont, hBold, Presets(5), oServices);
  // The process id in the name keeps test processes that run at the same time from writing to the
  // same file.
  const std::string kstrPng = ::testing::TempDir() + "onetouch-" + std::to_string(getpid()) + ".png";
  // This must come before the pixel checks, since they read what was painted for the picture.
  ASSERT_TRUE(plat::SaveWindowTreePng(hOwner, kstrPng));
  // Each owner-drawn preset was drawn by the panel on its own pixels.
  for (const UIOneTouchButtonControl* kp : oPanel.getButtons()) {
    EXPECT_EQ(plat::PaintedPixel(kp->getHwnd(), 2, 2), RGB(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(plat::PaintedPixel(kp->getHwnd(), 0, 0), RGB(0x96, 0x96, 0x96));
  }
  FILE* pFile = std::fopen(kstrPng.c_str(), "rb");
  ASSERT_NE(pFile, nullptr);
  // Zeroed first, so that a short read leaves defined bytes for the check of ab[1], the "P" in the
  // PNG signature.
  unsigned char ab[8] = {};
  EXPECT_EQ(std::fread(ab, 1, 8, pFile), 8u);
  std::fclose(pFile);
  EXPECT_EQ(ab[1], 'P');
  if (std::getenv("UI89_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
  DeleteObject(hFont);
  DeleteObject(hBold);
  DestroyWindow(hOwner);
}

}  // namespace
