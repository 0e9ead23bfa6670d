// A window's scroll bars: the position kept inside range and page, the
// disabled arrows, and scrolling its content.
#include <gtest/gtest.h>

#include "UiDesktop.h"
#include "UiScrollBars.h"
#include "UiWindows.h"

namespace {

// Checks the scroll bar calls on a plain popup: which position is kept for a given range and page,
// when the bars count as disabled, and what ScrollWindowEx does to child windows. Each bar's state
// belongs to its window, so each test makes its own and destroys it at the end. The highest
// position kept is the maximum less (page - 1), a page of 0 taking nothing off, and never below
// the minimum.
HWND MakeScrollingWindow() {
  return CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
}

TEST(UiScrollBarsTest, ThePositionStaysWithinTheRangeLessThePage) {
  HWND hwnd = MakeScrollingWindow();
  ASSERT_NE(hwnd, nullptr);
  struct Case {
    int iMin, iMax;
    UINT uPage;
    int iAsked, iKept;
  } const kCases[] = {
      {0, 5, 0, 9, 5}, {0, 5, 2, 9, 4}, {0, 5, 2, -3, 0}, {0, 2, 1, 1, 1}, {2, 8, 3, 7, 6}, {0, 1, 9, 1, 0},
  };
  // For example, range 0 to 5 with page 2 stops at 5 - 1 = 4, and 2 to 8 with page 3 at 8 - 2 = 6.
  // Range 0 to 1 with page 9 would give -7, so the minimum 0 holds.
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.iAsked);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, kc.iMin, kc.iMax, kc.uPage, kc.iAsked, 0};
    // Returns the position after clamping, not the one asked for.
    EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &si, TRUE), kc.iKept);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), kc.iKept);
    SCROLLINFO out{sizeof(out), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &out));
    EXPECT_EQ(out.nMin, kc.iMin);
    EXPECT_EQ(out.nMax, kc.iMax);
    // The old position comes back; the new one is clamped as well.
    EXPECT_EQ(SetScrollPos(hwnd, SB_VERT, kc.iMax + 10, TRUE), kc.iKept);
  }
  // The bars are separate; an unknown window or bar has none.
  EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 0);
  EXPECT_TRUE(SetScrollRange(hwnd, SB_HORZ, 0, 3, FALSE));
  // SB_CTL means a scroll bar control, not one of a window's own two bars, so it is refused for
  // this window.
  EXPECT_FALSE(SetScrollRange(hwnd, SB_CTL, 0, 3, FALSE));
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 1, 0};
  EXPECT_EQ(SetScrollInfo(nullptr, SB_VERT, &si, TRUE), 0);
  EXPECT_FALSE(GetScrollInfo(reinterpret_cast<HWND>(0x7fff1234), SB_VERT, &si));
  DestroyWindow(hwnd);
}

TEST(UiScrollBarsTest, ArrowsAreDisabledWhenNothingScrollsAndTheContentMoves) {
  HWND hwnd = MakeScrollingWindow();
  // Page 2 covers both positions of 0 to 1, so there is nowhere to scroll; SIF_DISABLENOSCROLL
  // then disables the bar instead of hiding it.
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 1, 2, 0, 0};
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  EXPECT_TRUE(plat::IsScrollBarDisabledForTesting(hwnd, SB_VERT));
  // Positions 0 to 4 are now reachable, and the same call enables the bar again.
  si.nMax = 5;
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  EXPECT_FALSE(plat::IsScrollBarDisabledForTesting(hwnd, SB_VERT));
  EXPECT_TRUE(EnableScrollBar(hwnd, SB_BOTH, ESB_DISABLE_BOTH));
  EXPECT_TRUE(plat::IsScrollBarDisabledForTesting(hwnd, SB_VERT));
  EXPECT_TRUE(plat::IsScrollBarDisabledForTesting(hwnd, SB_HORZ));
  EXPECT_TRUE(EnableScrollBar(hwnd, SB_VERT, ESB_ENABLE_BOTH));
  EXPECT_FALSE(plat::IsScrollBarDisabledForTesting(hwnd, SB_VERT));
  // Children move only with SW_SCROLLCHILDREN; every request is kept.
  HWND hChild = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 10, 50, 20, 20, hwnd, nullptr, nullptr, nullptr);
  RECT rcBefore{}, rcAfter{};
  GetWindowRect(hChild, &rcBefore);
  // 2 is SIMPLEREGION: the uncovered strip is one rectangle. The failing call at the end gives 0,
  // ERROR.
  EXPECT_EQ(ScrollWindowEx(hwnd, 0, -30, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE), 2);
  GetWindowRect(hChild, &rcAfter);
  EXPECT_EQ(rcAfter.top, rcBefore.top);
  ScrollWindowEx(hwnd, 0, -30, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
  GetWindowRect(hChild, &rcAfter);
  // These are screen coordinates and the parent stays put, so the difference is exactly the
  // scrolled distance.
  EXPECT_EQ(rcAfter.top, rcBefore.top - 30);
  const std::vector<plat::ScrollRequest> kv = plat::ScrollRequestsForTesting(hwnd);
  // Both calls were recorded, including the one that left the child in place.
  ASSERT_EQ(kv.size(), 2u);
  EXPECT_EQ(kv[0].dy, -30);
  EXPECT_EQ(kv[0].flags, SW_INVALIDATE | SW_ERASE);
  EXPECT_EQ(ScrollWindowEx(nullptr, 0, 1, nullptr, nullptr, nullptr, nullptr, 0), 0);
  DestroyWindow(hwnd);
}

}  // namespace
