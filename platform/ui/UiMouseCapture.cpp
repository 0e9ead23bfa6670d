#include "UiMouseCapture.h"

#include <map>
#include <mutex>

#include "LastError.h"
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

int plat::RedrawsForTesting(HWND hWnd) {
  std::lock_guard<std::mutex> lock(CaptureAndPointer().mutex);
  const auto it = CaptureAndPointer().redraws.find(hWnd);
  return it != CaptureAndPointer().redraws.end() ? it->second : 0;
}
