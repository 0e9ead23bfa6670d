/*
 * Keeps one process-wide desktop record (foreground window, keys down, work area, contrast and
 * theme flags) behind a mutex and answers queries from it. Z-order, enumeration and placement are
 * not in that record: those calls check their arguments and go on to WindowManager or the window
 * functions. Keys, contrast, theme and work area change only through the plat setters, so a test
 * sets them first and then runs the code that reads them.
 */
#include "UiDesktop.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>

#include "LastError.h"
#include "UiDialogs.h"
#include "UiPainting.h"
#include "UiWindows.h"
#include "Window.h"
#include "WindowManager.h"

namespace {

// A 1920 x 1080 screen less a task bar of 40 pixels.
constexpr RECT kDefaultWorkArea{0, 0, 1920, 1040};
constexpr UINT kuSwpShowWindow = 0x0040;
constexpr UINT kuSwpHideWindow = 0x0080;

struct Desktop {
  RECT rcWorkArea = kDefaultWorkArea;
  std::mutex mutex;
  HWND hwndForeground = nullptr;
  std::set<int> keysDown;
  bool fHighContrast = false;
  bool fThemeActive = true;
};

Desktop& TheDesktop() {
  static Desktop* s_pDesktop = new Desktop;  // outlives every static user
  return *s_pDesktop;
}

bool Live(HWND hWnd) {
  if (hWnd != nullptr && IsWindow(hWnd)) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

// The callback sees a child before that child's own children. A false answer is passed up through
// each level of the recursion, so it ends the whole walk and not just one branch.
bool EnumDescendants(HWND hWnd, WNDENUMPROC pfn, LPARAM lParam) {
  for (HWND hChild : WindowManager::Get().ChildrenOf(hWnd)) {
    if (!pfn(hChild, lParam)) return false;
    if (!EnumDescendants(hChild, pfn, lParam)) return false;
  }
  return true;
}

}  // namespace

HWND GetForegroundWindow() {
  Desktop& d = TheDesktop();
  std::lock_guard<std::mutex> lock(d.mutex);
  // The record is not told when a window is destroyed, so a dead handle is dropped here, on the
  // next read.
  if (d.hwndForeground != nullptr && !IsWindow(d.hwndForeground)) d.hwndForeground = nullptr;
  return d.hwndForeground;
}

BOOL SetForegroundWindow(HWND hWnd) {
  if (!Live(hWnd)) return FALSE;
  Desktop& d = TheDesktop();
  // The mutex is not recursive and stays held during the WindowManager call, so nothing reached
  // from there may call a function that locks the desktop again.
  std::lock_guard<std::mutex> lock(d.mutex);
  d.hwndForeground = hWnd;
  WindowManager::Get().BringToTop(hWnd);
  return TRUE;
}

BOOL BringWindowToTop(HWND hWnd) {
  if (!Live(hWnd)) return FALSE;
  WindowManager::Get().BringToTop(hWnd);
  return TRUE;
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  if (!Live(hWnd)) return FALSE;
  // HWND_TOP is null, so a null hWndInsertAfter asks for the top unless SWP_NOZORDER is set.
  if ((uFlags & SWP_NOZORDER) == 0 && (hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_TOPMOST))
    WindowManager::Get().BringToTop(hWnd);
  // The place and size as MoveWindow takes them (a child's in its parent's
  // client coordinates), each kept when its flag says so.
  if ((uFlags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
    // MoveWindow takes place and size together, so the half that a flag keeps is filled in from
    // the present geometry. A child placed at (10, 20), given cx 80 and cy 40 with SWP_NOMOVE,
    // ends as MoveWindow(10, 20, 80, 40).
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    POINT pt{rc.left, rc.top};
    if (HWND hParent = GetParent(hWnd); hParent != nullptr && (GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) != 0) {
      // A child keeps the place it was given, measured as its parent measures
      // (from the right edge in a right-to-left parent).
      RECT rcPlacement{};
      WindowManager::Get().GetPlacement(hWnd, rcPlacement);
      pt = POINT{rcPlacement.left, rcPlacement.top};
    }
    if ((uFlags & SWP_NOMOVE) != 0) {
      X = pt.x;
      Y = pt.y;
    }
    if ((uFlags & SWP_NOSIZE) != 0) {
      cx = rc.right - rc.left;
      cy = rc.bottom - rc.top;
    }
    MoveWindow(hWnd, X, Y, cx, cy, TRUE);
  }
  // Showing comes after the move, so the window appears in its new place. With both flags set,
  // hiding runs last and wins.
  if ((uFlags & kuSwpShowWindow) != 0) ShowWindow(hWnd, SW_SHOW);
  if ((uFlags & kuSwpHideWindow) != 0) ShowWindow(hWnd, SW_HIDE);
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (lpEnumFunc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // IsWindow is asked just before each callback, so a window that an earlier callback destroyed is
  // skipped.
  for (HWND hwnd : WindowManager::Get().TopLevelWindows())
    if (IsWindow(hwnd) && !lpEnumFunc(hwnd, lParam)) break;
  return TRUE;
}

BOOL AttachThreadInput(DWORD idAttach, DWORD idAttachTo, BOOL) {
  if (idAttach == 0 || idAttachTo == 0 || idAttach == idAttachTo || !WindowManager::Get().QueueOf(idAttach) ||
      !WindowManager::Get().QueueOf(idAttachTo)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Success means only that both ids passed the checks; no input state is joined, and the attach
  // flag makes no difference.
  return TRUE;
}

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (lpEnumFunc == nullptr || !Live(hWndParent)) return FALSE;
  EnumDescendants(hWndParent, lpEnumFunc, lParam);
  return TRUE;
}

SHORT GetKeyState(int nVirtKey) {
  Desktop& d = TheDesktop();
  std::lock_guard<std::mutex> lock(d.mutex);
  // As a SHORT, 0x8000 is negative, so callers may test for a value below 0. No toggle bit is
  // reported.
  return d.keysDown.count(nVirtKey) ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int vKey) { return GetKeyState(vKey); }

BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, PVOID pvParam, UINT) {
  if (uiAction == SPI_GETWORKAREA && pvParam != nullptr) {
    Desktop& d = TheDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    *static_cast<RECT*>(pvParam) = d.rcWorkArea;
    return TRUE;
  }
  if (uiAction != SPI_GETHIGHCONTRAST || pvParam == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* pContrast = static_cast<LPHIGHCONTRASTW>(pvParam);
  // The caller must fill in cbSize before the call; uiParam may be 0 or the same size.
  if (pContrast->cbSize != sizeof(HIGHCONTRASTW) || (uiParam != 0 && uiParam != sizeof(HIGHCONTRASTW))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Desktop& d = TheDesktop();
  std::lock_guard<std::mutex> lock(d.mutex);
  pContrast->dwFlags = d.fHighContrast ? HCF_HIGHCONTRASTON : 0;
  pContrast->lpszDefaultScheme = nullptr;
  return TRUE;
}

BOOL IsThemeActive() {
  Desktop& d = TheDesktop();
  std::lock_guard<std::mutex> lock(d.mutex);
  return d.fThemeActive ? TRUE : FALSE;
}

namespace plat {

void SetHighContrastForTesting(bool fOn) {
  std::lock_guard<std::mutex> lock(TheDesktop().mutex);
  TheDesktop().fHighContrast = fOn;
}

void SetThemeActiveForTesting(bool fOn) {
  std::lock_guard<std::mutex> lock(TheDesktop().mutex);
  TheDesktop().fThemeActive = fOn;
}

void SetKeyDownForTesting(int nVirtKey, bool fDown) {
  std::lock_guard<std::mutex> lock(TheDesktop().mutex);
  if (fDown) TheDesktop().keysDown.insert(nVirtKey);
  else TheDesktop().keysDown.erase(nVirtKey);
}

void ResetDesktopForTesting() {
  // The record lives as long as the process, so a field added to Desktop must be reset here too,
  // or it carries over from one test to the next.
  Desktop& d = TheDesktop();
  std::lock_guard<std::mutex> lock(d.mutex);
  d.hwndForeground = nullptr;
  d.keysDown.clear();
  d.fHighContrast = false;
  d.fThemeActive = true;
  d.rcWorkArea = kDefaultWorkArea;
}

void SetWorkAreaForTesting(const RECT& krcWorkArea) {
  Desktop& d = TheDesktop();
  std::lock_guard<std::mutex> lock(d.mutex);
  d.rcWorkArea = krcWorkArea;
}

}  // namespace plat
