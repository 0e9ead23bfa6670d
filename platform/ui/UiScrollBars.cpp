/*
 * Keeps the range, page, position and disabled flag of each window's two scroll bars in one table
 * under one mutex, and carries out window scrolling and the drawing of a list's bar. The setters
 * and getters reach a bar through BarOf, and range, page and position changes all pass through
 * SetScrollInfo, which clamps the position. ScrollWindowEx copies no pixels: it records the
 * request, moves child windows if asked and invalidates the client area. PaintListScrollBar uses
 * none of the stored state and works from the counts it is given.
 */
#include "UiScrollBars.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "Gdi.h"
#include "UiDesktop.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "UiPainting.h"
#include "WindowManager.h"

namespace {

struct ScrollBar {
  int iMin = 0;
  int iMax = 0;
  UINT uPage = 0;
  int iPos = 0;
  int iTrackPos = 0;
  bool fDisabled = false;
};

struct WindowBars {
  // Indexed directly by SB_HORZ (0) and SB_VERT (1), which is why BarOf turns away other bar
  // numbers.
  ScrollBar aBars[2];
  std::vector<plat::ScrollRequest> vRequests;
};

// Guards Bars() and everything in it. The mutex is not recursive: BarOf expects the caller to hold
// it, while the public functions take it themselves and must not be called with it held.
std::mutex& BarsLock() {
  static std::mutex s_lock;
  return s_lock;
}
// Windows are never reused, so a stale entry cannot reach a newer window.
std::map<HWND, WindowBars>& Bars() {
  static auto* s_pBars = new std::map<HWND, WindowBars>();
  return *s_pBars;
}

ScrollBar* BarOf(HWND hwnd, int nBar) {
  if (!IsWindow(hwnd) || (nBar != SB_HORZ && nBar != SB_VERT)) return nullptr;
  // Creates a zeroed entry for a window seen for the first time. The pointer leads into the shared
  // map, so it may be used only while the lock is held.
  return &Bars()[hwnd].aBars[nBar];
}

void Clamp(ScrollBar& r) {
  // The last position is the one that shows the final page: a range of 0 to 99 with page 10 stops
  // at 90, with page 0 at 99. The outer max below returns iMin when the page is larger than the
  // range.
  const int kiTop = r.iMax - std::max<int>(static_cast<int>(r.uPage) - 1, 0);
  r.iPos = std::max(r.iMin, std::min(r.iPos, std::max(kiTop, r.iMin)));
}

}  // namespace

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL) {
  if (lpsi == nullptr) return 0;
  std::lock_guard<std::mutex> lock(BarsLock());
  ScrollBar* p = BarOf(hwnd, nBar);
  if (p == nullptr) return 0;
  // Range comes before page, because the page is limited to the new span, and the clamp comes
  // last, because it needs all three values. A new range alone can also move the position: going
  // from 0-99 to 0-49 takes 80 down to 49 when the page is 0.
  if (lpsi->fMask & SIF_RANGE) {
    p->iMin = lpsi->nMin;
    p->iMax = std::max(lpsi->nMin, lpsi->nMax);
  }
  if (lpsi->fMask & SIF_PAGE) {
    const UINT kuSpan = static_cast<UINT>(p->iMax - p->iMin + 1);
    p->uPage = std::min(lpsi->nPage, kuSpan);
  }
  if (lpsi->fMask & SIF_POS) p->iPos = lpsi->nPos;
  Clamp(*p);
  // A bar that has nothing to scroll is disabled with SIF_DISABLENOSCROLL.
  if (lpsi->fMask & SIF_DISABLENOSCROLL)
    p->fDisabled = p->iMax - p->iMin + 1 <= static_cast<int>(p->uPage) || p->iMax == p->iMin;
  return p->iPos;
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
  if (lpsi == nullptr) return FALSE;
  std::lock_guard<std::mutex> lock(BarsLock());
  ScrollBar* p = BarOf(hwnd, nBar);
  if (p == nullptr) return FALSE;
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = p->iMin;
    lpsi->nMax = p->iMax;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = p->uPage;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = p->iPos;
  if (lpsi->fMask & SIF_TRACKPOS) lpsi->nTrackPos = p->iTrackPos;
  return TRUE;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  SCROLLINFO si{sizeof(si), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  // Tested here because the 0 that SetScrollInfo returns may be a failure or a valid position.
  if (!IsWindow(hWnd) || (nBar != SB_HORZ && nBar != SB_VERT)) return FALSE;
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  int iOld = 0;
  {
    // This lock must end with the block, since SetScrollInfo takes the same mutex and would
    // deadlock.
    std::lock_guard<std::mutex> lock(BarsLock());
    ScrollBar* p = BarOf(hWnd, nBar);
    if (p == nullptr) return 0;
    iOld = p->iPos;
  }
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, nPos, 0};
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  return iOld;
}

int GetScrollPos(HWND hWnd, int nBar) {
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  std::lock_guard<std::mutex> lock(BarsLock());
  // SB_BOTH runs the loop over both bars; any other value makes a single pass, in which BarOf
  // rejects what is not a window bar.
  const int kiFirst = wSBflags == SB_BOTH ? SB_HORZ : static_cast<int>(wSBflags);
  const int kiLast = wSBflags == SB_BOTH ? SB_VERT : static_cast<int>(wSBflags);
  bool fAny = false;
  for (int i = kiFirst; i <= kiLast; ++i)
    if (ScrollBar* p = BarOf(hWnd, i)) {
      // Only ESB_DISABLE_BOTH disables; every other value, including those for a single arrow,
      // clears the flag. A later SetScrollInfo with SIF_DISABLENOSCROLL decides it afresh.
      p->fDisabled = wArrows == ESB_DISABLE_BOTH;
      fAny = true;
    }
  return fAny ? TRUE : FALSE;
}

namespace {
struct ChildMove {
  HWND hwndParent;
  int dx, dy;
};
BOOL MoveChild(HWND hwnd, LPARAM lParam) {
  const auto* kp = reinterpret_cast<const ChildMove*>(lParam);
  // EnumChildWindows also reaches deeper descendants. They travel with their parent, so moving
  // them here too would shift them twice. TRUE keeps the enumeration going.
  if (GetParent(hwnd) != kp->hwndParent) return TRUE;
  RECT rc{};
  WindowManager::Get().GetPlacement(hwnd, rc);
  MoveWindow(hwnd, rc.left + kp->dx, rc.top + kp->dy, rc.right - rc.left, rc.bottom - rc.top, FALSE);
  return TRUE;
}
}  // namespace

int ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT*, const RECT*, void*, LPRECT prcUpdate, UINT flags) {
  if (!IsWindow(hWnd)) return 0;
  {
    // Released before the children move, because MoveWindow can run window procedures that call
    // back into these functions.
    std::lock_guard<std::mutex> lock(BarsLock());
    Bars()[hWnd].vRequests.push_back(plat::ScrollRequest{dx, dy, flags});
  }
  if (flags & SW_SCROLLCHILDREN) {
    ChildMove oMove{hWnd, dx, dy};
    EnumChildWindows(hWnd, &MoveChild, reinterpret_cast<LPARAM>(&oMove));
  }
  RECT rcClient{};
  GetClientRect(hWnd, &rcClient);
  // The scroll and clip rectangles are ignored, so the whole client area is reported as needing
  // paint.
  if (prcUpdate != nullptr) *prcUpdate = rcClient;
  if (flags & SW_INVALIDATE) InvalidateRect(hWnd, nullptr, (flags & SW_ERASE) ? TRUE : FALSE);
  return 2;  // SIMPLEREGION
}

bool plat::IsScrollBarDisabledForTesting(HWND hwnd, int nBar) {
  std::lock_guard<std::mutex> lock(BarsLock());
  ScrollBar* p = BarOf(hwnd, nBar);
  return p != nullptr && p->fDisabled;
}

std::vector<plat::ScrollRequest> plat::ScrollRequestsForTesting(HWND hwnd) {
  std::lock_guard<std::mutex> lock(BarsLock());
  // Uses find rather than BarOf, so asking about a window adds no entry; the caller gets a copy
  // taken under the lock.
  auto it = Bars().find(hwnd);
  return it == Bars().end() ? std::vector<plat::ScrollRequest>() : it->second.vRequests;
}

namespace {

// The thumb's grey, as the platform's bars draw it between face and shadow.
constexpr COLORREF kcrThumb = RGB(205, 205, 205);

void FillBar(HDC hdc, const RECT& krc, COLORREF cr) {
  HBRUSH h = CreateSolidBrush(cr);
  FillRect(hdc, &krc, h);
  DeleteObject(h);
}

void FrameBar(HDC hdc, const RECT& krc, COLORREF cr) {
  HBRUSH h = CreateSolidBrush(cr);
  FrameRect(hdc, &krc, h);
  DeleteObject(h);
}

// A small solid triangle pointing up or down, centred in krc.
void Arrow(HDC hdc, const RECT& krc, bool fUp, COLORREF cr) {
  const int kxMid = (krc.left + krc.right) / 2, kyMid = (krc.top + krc.bottom) / 2;
  // Four rows of 1, 3, 5 and 7 pixels, starting at the tip. Pointing up they run from kyMid - 2
  // down to kyMid + 1, pointing down from kyMid + 1 back up.
  for (int i = 0; i < 4; ++i) {
    const int ky = fUp ? kyMid - 2 + i : kyMid + 1 - i;
    FillBar(hdc, RECT{kxMid - i, ky, kxMid + i + 1, ky + 1}, cr);
  }
}

}  // namespace

void uiscroll::PaintListScrollBar(HDC hdc, const RECT& krc, size_t cFirst, size_t cShown, size_t cTotal) {
  const int kcx = krc.right - krc.left, kcy = krc.bottom - krc.top;
  if (kcx <= 0 || kcy <= 0) return;
  FillBar(hdc, krc, GetSysColor(COLOR_BTNFACE));
  // Square arrow boxes, shortened to half the height on a very low bar so that they cannot
  // overlap. A bar of 16 by 100 has two boxes of 16 and a track of 68.
  const int kcyArrow = std::min(kcx, kcy / 2);
  const RECT krcUp{krc.left, krc.top, krc.right, krc.top + kcyArrow};
  const RECT krcDown{krc.left, krc.bottom - kcyArrow, krc.right, krc.bottom};
  for (const RECT& k : {krcUp, krcDown}) FrameBar(hdc, k, GetSysColor(COLOR_BTNSHADOW));
  Arrow(hdc, krcUp, true, GetSysColor(COLOR_BTNTEXT));
  Arrow(hdc, krcDown, false, GetSysColor(COLOR_BTNTEXT));
  const int kcyTrack = kcy - 2 * kcyArrow;
  if (cTotal == 0 || kcyTrack <= 4) return;
  // The thumb takes the visible share of the track, but at least 8 pixels: 10 of 50 entries on a
  // track of 68 give 13.
  const int kcyThumb = std::max(8, static_cast<int>(static_cast<long long>(kcyTrack) * std::min(cShown, cTotal) /
                                                    static_cast<long long>(cTotal)));
  // The first entry is limited to the last full page, and the thumb moves over the track left
  // beside it. In that example cFirst = 40 gives an offset of 55 * 40 / 40 = 55, so the thumb ends
  // exactly at the lower arrow. With every entry shown the divisor would be 0, hence the max with
  // 1.
  const int kyThumb = krcUp.bottom + static_cast<int>(static_cast<long long>(kcyTrack - kcyThumb) *
                                                        std::min(cFirst, cTotal - std::min(cShown, cTotal)) /
                                                        std::max<long long>(1, static_cast<long long>(cTotal - std::min(cShown, cTotal))));
  const RECT krcThumb{krc.left + 1, kyThumb, krc.right - 1, kyThumb + std::min(kcyThumb, kcyTrack)};
  FillBar(hdc, krcThumb, kcrThumb);
  FrameBar(hdc, krcThumb, GetSysColor(COLOR_BTNSHADOW));
}
