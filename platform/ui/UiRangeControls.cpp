/*
 * Keeps the settings that up-down controls and trackbars have besides range and position, and
 * plays a user's input on both. HandleMessage answers the buddy, tick and page messages from one
 * process-wide table, keyed by window and guarded by a mutex, until Forget drops the window's
 * entry. ClickUpDownArrow and DragTrackbar do not touch that table themselves: they read and set
 * the control through messages and report each step to its parent.
 */
#include "UiRangeControls.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "UiWindows.h"

namespace {

struct RangeExtras {
  HWND hBuddy = nullptr;       // up-down: the one buddy
  HWND hLeftBuddy = nullptr;   // trackbar: left (top) and right (bottom)
  HWND hRightBuddy = nullptr;
  int iTicFrequency = 1;
  int iPageSize = 0;  // 0: a fifth of the range
};

struct RangeTable {
  std::mutex mutex;
  std::map<HWND, RangeExtras> map;
};

// The table is never deleted, so its mutex and map stay usable for windows that end while static
// destructors run.
RangeTable& Table() {
  static RangeTable* s_p = new RangeTable();
  return *s_p;
}

bool CanTakeInput(HWND h) { return h != nullptr && IsWindowVisible(h) != FALSE && IsWindowEnabled(h) != FALSE; }

}  // namespace

bool uirange::HandleMessage(HWND hwnd, bool fTrackbar, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& rlResult) {
  rlResult = 0;
  if (fTrackbar && uMsg == TBM_GETNUMTICS) {
    // The ticks of TBS_AUTOTICKS: one per frequency step, both ends included.
    // The range is asked outside the table's lock (the same procedure answers).
    int iFrequency = 1;
    {
      RangeTable& t = Table();
      std::lock_guard<std::mutex> guard(t.mutex);
      iFrequency = t.map[hwnd].iTicFrequency;
    }
    const int kiMin = static_cast<int>(SendMessageW(hwnd, TBM_GETRANGEMIN, 0, 0));
    const int kiMax = static_cast<int>(SendMessageW(hwnd, TBM_GETRANGEMAX, 0, 0));
    const long long llSpan = std::max(0LL, static_cast<long long>(kiMax) - kiMin);
    // The first tick counts as 1, and a remainder adds one for the end of the range. A range of 0
    // to 10 with frequency 3 gives 3 + 1 + 1 = 5 ticks: 0, 3, 6, 9 and 10. An empty span gives 1.
    rlResult = static_cast<LRESULT>(llSpan / iFrequency + 1 + (llSpan % iFrequency != 0 ? 1 : 0));
    return true;
  }
  RangeTable& t = Table();
  std::lock_guard<std::mutex> guard(t.mutex);
  // The first message of a window creates its record with the defaults, even a message that is
  // then answered with false. One arriving after Forget would create it again, so Forget has to
  // come last.
  RangeExtras& r = t.map[hwnd];
  if (!fTrackbar) {
    if (uMsg == UDM_SETBUDDY) {
      rlResult = reinterpret_cast<LRESULT>(r.hBuddy);
      r.hBuddy = reinterpret_cast<HWND>(wParam);
      return true;
    }
    if (uMsg == UDM_GETBUDDY) {
      rlResult = reinterpret_cast<LRESULT>(r.hBuddy);
      return true;
    }
    return false;
  }
  switch (uMsg) {
    case TBM_SETTICFREQ:
      // Kept at 1 or more because TBM_GETNUMTICS divides by it.
      r.iTicFrequency = std::max(static_cast<int>(wParam), 1);
      return true;
    case TBM_SETPAGESIZE:
      rlResult = r.iPageSize;
      r.iPageSize = static_cast<int>(lParam);
      return true;
    case TBM_GETPAGESIZE:
      rlResult = r.iPageSize;
      return true;
    case TBM_SETBUDDY: {
      // rh refers into the record itself, so the old handle must go into the result before the new
      // one overwrites it.
      HWND& rh = wParam != 0 ? r.hLeftBuddy : r.hRightBuddy;
      rlResult = reinterpret_cast<LRESULT>(rh);
      rh = reinterpret_cast<HWND>(lParam);
      return true;
    }
    case TBM_GETBUDDY:
      rlResult = reinterpret_cast<LRESULT>(wParam != 0 ? r.hLeftBuddy : r.hRightBuddy);
      return true;
    default:
      return false;
  }
}

void uirange::Forget(HWND hwnd) {
  RangeTable& t = Table();
  std::lock_guard<std::mutex> guard(t.mutex);
  t.map.erase(hwnd);
}

bool plat::ClickUpDownArrow(HWND hUpDown, bool fUp) {
  if (!CanTakeInput(hUpDown)) return false;
  const HWND hParent = GetParent(hUpDown);
  int iMin = 0, iMax = 0;
  // The bounds come back as they were set, not sorted. With a range from 100 to 0 the up arrow
  // gets the delta -1 and moves 40 to 39.
  SendMessageW(hUpDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&iMin), reinterpret_cast<LPARAM>(&iMax));
  const int kiPos = static_cast<int>(SendMessageW(hUpDown, UDM_GETPOS32, 0, 0));
  // A range given high to low turns the arrows round.
  const int kiDelta = (fUp ? 1 : -1) * (iMin <= iMax ? 1 : -1);
  NMUPDOWN oNotify{};
  oNotify.hdr.hwndFrom = hUpDown;
  oNotify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hUpDown));
  oNotify.hdr.code = static_cast<UINT>(UDN_DELTAPOS);
  oNotify.iPos = kiPos;
  oNotify.iDelta = kiDelta;
  // The parent receives the structure itself and may change iDelta before it answers 0. A refusal
  // still returns true: the click was delivered, but no position is set and no scroll message
  // follows.
  if (hParent != nullptr &&
      SendMessageW(hParent, WM_NOTIFY, oNotify.hdr.idFrom, reinterpret_cast<LPARAM>(&oNotify)) != 0)
    return true;
  // The step applies to the position as the parent left it.
  const int kiNow = static_cast<int>(SendMessageW(hUpDown, UDM_GETPOS32, 0, 0));
  // Added in 64 bits, so a position near the int limit cannot overflow before the clamp. At 95 in
  // a range of 0 to 100, a delta the parent changed to 10 gives 105, which is stored as 100.
  const long long llNext = static_cast<long long>(kiNow) + oNotify.iDelta;
  const long long llLow = std::min(iMin, iMax), llHigh = std::max(iMin, iMax);
  const int kiNext = static_cast<int>(std::clamp(llNext, llLow, llHigh));
  SendMessageW(hUpDown, UDM_SETPOS32, 0, kiNext);
  if (hParent != nullptr) {
    // Only the low 16 bits of the position fit into the message: 70000 arrives as 4464. It is sent
    // even when the bound left the position unchanged.
    SendMessageW(hParent, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(kiNext)),
                 reinterpret_cast<LPARAM>(hUpDown));
    SendMessageW(hParent, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(hUpDown));
  }
  return true;
}

bool plat::DragTrackbar(HWND hTrackbar, int iTo) {
  if (!CanTakeInput(hTrackbar)) return false;
  const HWND hParent = GetParent(hTrackbar);
  const int kiMin = static_cast<int>(SendMessageW(hTrackbar, TBM_GETRANGEMIN, 0, 0));
  const int kiMax = static_cast<int>(SendMessageW(hTrackbar, TBM_GETRANGEMAX, 0, 0));
  const int kiTarget = std::clamp(iTo, std::min(kiMin, kiMax), std::max(kiMin, kiMax));
  int iPos = static_cast<int>(SendMessageW(hTrackbar, TBM_GETPOS, 0, 0));
  const auto kScroll = [&](WORD wCode, int i) {
    if (hParent != nullptr)
      SendMessageW(hParent, WM_HSCROLL, MAKEWPARAM(wCode, static_cast<WORD>(i)), reinterpret_cast<LPARAM>(hTrackbar));
  };
  // Each position is stored before the parent hears of it, so a handler that asks the trackbar
  // sees the new step. From 3 to 5 the parent is told 4 and 5, then 5 once more as the final
  // position. With the thumb already at the target, only the two closing messages go out.
  while (iPos != kiTarget) {
    iPos += iPos < kiTarget ? 1 : -1;
    SendMessageW(hTrackbar, TBM_SETPOS, TRUE, iPos);
    kScroll(TB_THUMBTRACK, iPos);
  }
  kScroll(TB_THUMBPOSITION, iPos);
  kScroll(TB_ENDTRACK, 0);
  return true;
}

void plat::MoveFocus(HWND hwnd) {
  // The windows themselves tell the move (an edit EN_KILLFOCUS, EN_SETFOCUS).
  SetFocus(hwnd);
}
