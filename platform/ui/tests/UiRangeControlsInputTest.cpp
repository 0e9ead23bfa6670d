// The up-down control's and the trackbar's buddies, ticks and page size, and
// the robot's arrow clicks, thumb drags and focus moves as their parent
// sees them.
#include <gtest/gtest.h>

#include <vector>

#include "UiDialogs.h"
#include "UiRangeControls.h"
#include "UiWindows.h"

namespace {

// Creates up-down controls, trackbars and edits under one popup and compares the messages they
// send it, in order, with what a user's clicks, drags and focus moves should cause. The popup's
// procedure appends to a single static list that outlives each test, so a test clears it just
// before the action it measures. The procedure also answers WM_NOTIFY from a global, which lets a
// test play a parent that refuses a step.
struct RangeSeen {
  UINT uMsg;
  // The notification code for WM_NOTIFY and WM_COMMAND, the low word of wParam for a scroll
  // message.
  int iCode;
  // For WM_NOTIFY the position asked for, current plus delta; for a scroll the position sent
  // along; for WM_COMMAND the control's id.
  int iPos;
};

std::vector<RangeSeen>& RangeSeenMessages() {
  static std::vector<RangeSeen> s_v;
  return s_v;
}
// Nonzero refuses the step an up-down control proposes. Shared by the tests, so whoever changes it
// sets it back to 0.
LRESULT g_lRangeDeltaAnswer = 0;

LRESULT RangeRecordingProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Returns before DefWindowProcW, because the control must get this answer back; the scroll and
  // command messages below are recorded and still passed on.
  if (uMsg == WM_NOTIFY) {
    const auto* p = reinterpret_cast<const NMUPDOWN*>(lParam);
    RangeSeenMessages().push_back(RangeSeen{uMsg, static_cast<int>(p->hdr.code), p->iPos + p->iDelta});
    return g_lRangeDeltaAnswer;
  }
  if (uMsg == WM_VSCROLL || uMsg == WM_HSCROLL)
    RangeSeenMessages().push_back(RangeSeen{uMsg, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam))});
  if (uMsg == WM_COMMAND) RangeSeenMessages().push_back(RangeSeen{uMsg, HIWORD(wParam), LOWORD(wParam)});
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

HWND RangeRecordingParent() {
  // Registers once per process: a second registration of the same class name would fail.
  static const bool s_fRegistered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RangeRecordingProc;
    wc.lpszClassName = u"PlatUiRangeInputParent";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)s_fRegistered;
  return CreateWindowExW(0, u"PlatUiRangeInputParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                         nullptr, nullptr);
}

HWND RangeChild(HWND hParent, LPCWSTR pszClass, int id) {
  // For a child window the menu argument carries the control id, which comes back in the low word
  // of WM_COMMAND's wParam.
  return CreateWindowExW(0, pszClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 12, hParent,
                         reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
}

TEST(UiRangeControlsInputTest, ArrowClicksAskTheParentStepWithinTheRangeAndScroll) {
  HWND hParent = RangeRecordingParent();
  HWND hUpDown = RangeChild(hParent, u"msctls_updown32", 10);
  HWND hEdit = RangeChild(hParent, u"EDIT", 11);
  EXPECT_EQ(SendMessageW(hUpDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hEdit), 0), 0);
  EXPECT_EQ(SendMessageW(hUpDown, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(hEdit));
  SendMessageW(hUpDown, UDM_SETRANGE32, 0, 2);
  struct Case {
    bool fUp;
    LRESULT lAnswer;
    int iPosition;
    size_t cMessages;
  };
  // The position carries over from case to case, so their order matters: 0 goes up to 1, then 2;
  // the third click stays at 2 yet still sends all three messages; the refused step down leaves 2
  // and sends only UDN_DELTAPOS; the allowed one gives 1.
  for (const Case& k : {Case{true, 0, 1, 3}, Case{true, 0, 2, 3}, Case{true, 0, 2, 3}, Case{false, 1, 2, 1},
                        Case{false, 0, 1, 3}}) {
    RangeSeenMessages().clear();
    g_lRangeDeltaAnswer = k.lAnswer;
    ASSERT_TRUE(plat::ClickUpDownArrow(hUpDown, k.fUp));
    EXPECT_EQ(SendMessageW(hUpDown, UDM_GETPOS32, 0, 0), k.iPosition);
    // Stops the test here on a wrong count, since the lines below index the list.
    ASSERT_EQ(RangeSeenMessages().size(), k.cMessages);
    EXPECT_EQ(RangeSeenMessages()[0].iCode, UDN_DELTAPOS);
    if (k.cMessages == 3) {
      EXPECT_EQ(RangeSeenMessages()[1].uMsg, static_cast<UINT>(WM_VSCROLL));
      EXPECT_EQ(RangeSeenMessages()[1].iCode, SB_THUMBPOSITION);
      EXPECT_EQ(RangeSeenMessages()[1].iPos, k.iPosition);
      EXPECT_EQ(RangeSeenMessages()[2].iCode, SB_ENDSCROLL);
    }
  }
  g_lRangeDeltaAnswer = 0;
  EnableWindow(hUpDown, FALSE);
  EXPECT_FALSE(plat::ClickUpDownArrow(hUpDown, true));
  DestroyWindow(hParent);
}

TEST(UiRangeControlsInputTest, ADragScrollsEveryStepAndTheTrackbarKeepsTicksPageAndBuddies) {
  HWND hParent = RangeRecordingParent();
  HWND hTrack = RangeChild(hParent, u"msctls_trackbar32", 20);
  HWND hLeft = RangeChild(hParent, u"EDIT", 21);
  SendMessageW(hTrack, TBM_SETRANGEMIN, FALSE, 0);
  SendMessageW(hTrack, TBM_SETRANGEMAX, FALSE, 100);
  SendMessageW(hTrack, TBM_SETTICFREQ, 25, 0);
  // 0, 25, 50, 75 and 100.
  EXPECT_EQ(SendMessageW(hTrack, TBM_GETNUMTICS, 0, 0), 5);
  SendMessageW(hTrack, TBM_SETTICFREQ, 30, 0);
  EXPECT_EQ(SendMessageW(hTrack, TBM_GETNUMTICS, 0, 0), 5) << "0, 30, 60, 90 and the end";
  // The answer is the previous page size, 0 as none was set before.
  EXPECT_EQ(SendMessageW(hTrack, TBM_SETPAGESIZE, 0, 7), 0);
  EXPECT_EQ(SendMessageW(hTrack, TBM_GETPAGESIZE, 0, 0), 7);
  // TRUE names the left buddy; the right one is still unset, hence the 0 two lines on.
  SendMessageW(hTrack, TBM_SETBUDDY, TRUE, reinterpret_cast<LPARAM>(hLeft));
  EXPECT_EQ(SendMessageW(hTrack, TBM_GETBUDDY, TRUE, 0), reinterpret_cast<LRESULT>(hLeft));
  EXPECT_EQ(SendMessageW(hTrack, TBM_GETBUDDY, FALSE, 0), 0);
  // Two steps short of the end, so the drag gives exactly four messages: tracks at 99 and 100, the
  // final position and the end.
  SendMessageW(hTrack, TBM_SETPOS, TRUE, 98);
  RangeSeenMessages().clear();
  ASSERT_TRUE(plat::DragTrackbar(hTrack, 250));  // beyond the end: to 100
  ASSERT_EQ(RangeSeenMessages().size(), 4u);
  EXPECT_EQ(RangeSeenMessages()[0].iCode, TB_THUMBTRACK);
  EXPECT_EQ(RangeSeenMessages()[0].iPos, 99);
  EXPECT_EQ(RangeSeenMessages()[1].iPos, 100);
  EXPECT_EQ(RangeSeenMessages()[2].iCode, TB_THUMBPOSITION);
  EXPECT_EQ(RangeSeenMessages()[3].iCode, TB_ENDTRACK);
  EXPECT_EQ(SendMessageW(hTrack, TBM_GETPOS, 0, 0), 100);
  DestroyWindow(hParent);
}

TEST(UiRangeControlsInputTest, MovingTheFocusTellsTheEditLeftAndTheEditEntered) {
  HWND hParent = RangeRecordingParent();
  HWND hFirst = RangeChild(hParent, u"EDIT", 31);
  HWND hSecond = RangeChild(hParent, u"EDIT", 32);
  HWND hTrack = RangeChild(hParent, u"msctls_trackbar32", 33);
  RangeSeenMessages().clear();
  plat::MoveFocus(hFirst);
  plat::MoveFocus(hSecond);
  plat::MoveFocus(hTrack);
  // The trackbar already has the focus, so this adds nothing to the list.
  plat::MoveFocus(hTrack);
  std::vector<std::pair<int, int>> v;
  // Keeps only WM_COMMAND, as id and code pairs; the trackbar is expected to add none of its own.
  for (const RangeSeen& k : RangeSeenMessages())
    if (k.uMsg == WM_COMMAND) v.emplace_back(k.iPos, k.iCode);
  const std::vector<std::pair<int, int>> kvExpected = {
      {31, EN_SETFOCUS}, {31, EN_KILLFOCUS}, {32, EN_SETFOCUS}, {32, EN_KILLFOCUS}};
  EXPECT_EQ(v, kvExpected);
  EXPECT_EQ(GetFocus(), hTrack);
  plat::MoveFocus(nullptr);
  DestroyWindow(hParent);
}

}  // namespace
