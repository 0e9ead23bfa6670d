#include "UiMouseCapture.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "DialogInternals.h"
#include "LastError.h"
#include "UiDialogs.h"
#include "UiMouseTracking.h"
#include "UiPainting.h"
#include "UiWindows.h"
#include "WindowManager.h"

namespace {

struct MouseState {
  std::mutex mutex;
  HWND hCapture = nullptr;
  POINT ptCursor{0, 0};
  std::map<HWND, int> redraws;
};

MouseState& CaptureAndPointer() {
  static MouseState* s_p = new MouseState;
  return *s_p;
}

}  // namespace

HWND SetCapture(HWND hWnd) {
  std::lock_guard<std::mutex> lock(CaptureAndPointer().mutex);
  HWND hPrevious = CaptureAndPointer().hCapture;
  CaptureAndPointer().hCapture = hWnd;
  return hPrevious;
}

BOOL ReleaseCapture() {
  std::lock_guard<std::mutex> lock(CaptureAndPointer().mutex);
  CaptureAndPointer().hCapture = nullptr;
  return TRUE;
}

HWND GetCapture() {
  std::lock_guard<std::mutex> lock(CaptureAndPointer().mutex);
  return CaptureAndPointer().hCapture != nullptr && IsWindow(CaptureAndPointer().hCapture) ? CaptureAndPointer().hCapture : nullptr;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (lpPoint == nullptr) return FALSE;
  std::lock_guard<std::mutex> lock(CaptureAndPointer().mutex);
  *lpPoint = CaptureAndPointer().ptCursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  std::lock_guard<std::mutex> lock(CaptureAndPointer().mutex);
  CaptureAndPointer().ptCursor = POINT{x, y};
  return TRUE;
}

BOOL PtInRect(const RECT* lprc, POINT pt) {
  return lprc != nullptr && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL RedrawWindow(HWND hWnd, const RECT*, HANDLE, UINT) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(CaptureAndPointer().mutex);
  ++CaptureAndPointer().redraws[hWnd];
  return TRUE;
}

HWND WindowFromDC(HDC hDC) { return hDC != nullptr ? WindowManager::Get().WindowOfDC(hDC) : nullptr; }

namespace {

bool IsOwnedPopup(HWND hwnd) {
  const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  return (kdwStyle & WS_CHILD) == 0;
}

// The first child (in z-order) of hwnd whose screen rectangle holds the
// screen point and that the flags let through; null for none. A search for
// what a click reaches passes by a child that calls itself transparent
// there (a tab control outside its items), as the platform's does.
HWND ChildAtScreenPoint(HWND hwnd, POINT ptScreen, UINT uFlags, bool fAskHitTest = false) {
  for (HWND h : WindowManager::Get().ChildrenOf(hwnd)) {
    if (IsOwnedPopup(h)) continue;
    const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
    if ((uFlags & CWP_SKIPINVISIBLE) != 0 && (kdwStyle & WS_VISIBLE) == 0) continue;
    if ((uFlags & CWP_SKIPDISABLED) != 0 && (kdwStyle & WS_DISABLED) != 0) continue;
    if ((uFlags & CWP_SKIPTRANSPARENT) != 0 &&
        (static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)) & WS_EX_TRANSPARENT) != 0)
      continue;
    RECT rc{};
    if (!GetWindowRect(h, &rc)) continue;
    // A drop-down combo box's list is closed: only its selection field
    // takes the point, not the list's room below it.
    if (const std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(h);
        sp && sp->eKind == uidialogs::ControlKind::ComboBox && (kdwStyle & 0x3u) != CBS_SIMPLE)
      rc.bottom = std::min<LONG>(rc.bottom, rc.top + sp->iFieldHeight + 6);
    if (!PtInRect(&rc, ptScreen)) continue;
    if (fAskHitTest && SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y)) == HTTRANSPARENT) continue;
    return h;
  }
  return nullptr;
}

}  // namespace

HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
  RECT rcClient{};
  if (!GetClientRect(hwnd, &rcClient) || !PtInRect(&rcClient, pt)) return nullptr;
  // The point's pixel, taken to the screen as a rectangle, so that in a
  // right-to-left parent it meets the children where they show.
  POINT aptCell[2] = {{pt.x, pt.y}, {pt.x + 1, pt.y + 1}};
  MapWindowPoints(hwnd, nullptr, aptCell, 2);
  HWND hChild = ChildAtScreenPoint(hwnd, aptCell[0], flags);
  return hChild != nullptr ? hChild : hwnd;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point) { return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL); }

HWND WindowFromPoint(POINT Point) {
  for (HWND hTop : WindowManager::Get().TopLevelWindows()) {
    if (!IsWindowVisible(hTop)) continue;
    RECT rc{};
    if (!GetWindowRect(hTop, &rc) || !PtInRect(&rc, Point)) continue;
    HWND hFound = hTop;
    // Down through the visible children; a disabled one answers for its parent.
    while (HWND hChild = ChildAtScreenPoint(hFound, Point, CWP_SKIPINVISIBLE, true)) {
      if ((static_cast<DWORD>(GetWindowLongW(hChild, GWL_STYLE)) & WS_DISABLED) != 0) break;
      hFound = hChild;
    }
    return hFound;
  }
  return nullptr;
}

HWND plat::ClickScreenPointForTesting(POINT ptScreen) {
  SetCursorPos(ptScreen.x, ptScreen.y);
  HWND hTarget = GetCapture();
  if (hTarget == nullptr) hTarget = WindowFromPoint(ptScreen);
  if (hTarget == nullptr) return nullptr;
  POINT pt = ptScreen;
  ScreenToClient(hTarget, &pt);
  const LPARAM klPoint = static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(pt.x))) |
                                             (static_cast<DWORD>(static_cast<WORD>(pt.y)) << 16));
  SendMessageW(hTarget, WM_LBUTTONDOWN, MK_LBUTTON, klPoint);
  SendMessageW(hTarget, WM_LBUTTONUP, 0, klPoint);
  return hTarget;
}

int plat::RedrawsForTesting(HWND hWnd) {
  std::lock_guard<std::mutex> lock(CaptureAndPointer().mutex);
  const auto it = CaptureAndPointer().redraws.find(hWnd);
  return it != CaptureAndPointer().redraws.end() ? it->second : 0;
}
