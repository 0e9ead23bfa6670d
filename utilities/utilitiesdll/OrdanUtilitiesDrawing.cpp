// Drawing a bitmap with a transparent colour over a placeholder window.
#include <algorithm>

#include "Gdi.h"
#include "OrdanUtilities.h"
#include "UiWindows.h"

namespace {

// Differences of screen coordinates can leave int; the drawing is clipped anyway.
int ToInt(LONGLONG ll) { return static_cast<int>(std::clamp<LONGLONG>(ll, INT32_MIN, INT32_MAX)); }

}  // namespace

namespace OrdanUtilities {

void DrawTransparentBmp(HDC hdcTarget, HWND hwndParent, HBITMAP hBitmap, HWND hwndPlaceholder, DWORD crTransparent,
                        int iStretch) {
  RECT rcParentClient{};
  RECT rcParentWindow{};
  RECT rcPlaceholder{};
  // A rectangle that cannot be read would place the bitmap anywhere.
  if (!::GetClientRect(hwndParent, &rcParentClient) || !::GetWindowRect(hwndParent, &rcParentWindow) ||
      !::GetWindowRect(hwndPlaceholder, &rcPlaceholder))
    return;
  // The client area is taken to end where the window ends.
  const LONGLONG llClientTop = LONGLONG{rcParentWindow.bottom} - (rcParentClient.bottom - rcParentClient.top);

  const HDC hdcMemory = ::CreateCompatibleDC(hdcTarget);
  if (hdcMemory == nullptr) return;
  BITMAP bm{};
  if (::SelectObject(hdcMemory, hBitmap) != nullptr &&
      ::GetObjectW(hBitmap, sizeof(bm), &bm) == static_cast<int>(sizeof(bm))) {
    const int cx = iStretch ? ToInt(LONGLONG{rcPlaceholder.right} - rcPlaceholder.left) : bm.bmWidth;
    const int cy = iStretch ? ToInt(LONGLONG{rcPlaceholder.bottom} - rcPlaceholder.top) : bm.bmHeight;
    ::TransparentBlt(hdcTarget, ToInt(LONGLONG{rcPlaceholder.left} - rcParentWindow.left),
                     ToInt(rcPlaceholder.top - llClientTop), cx, cy, hdcMemory, 0, 0, bm.bmWidth, bm.bmHeight,
                     crTransparent);
  }
  ::DeleteDC(hdcMemory);
}

void DrawTransparentBmp(HWND hwndParent, HBITMAP hBitmap, HWND hwndPlaceholder, DWORD crTransparent, int iStretch) {
  const HDC hdc = ::GetDC(hwndParent);
  if (hdc == nullptr) return;
  DrawTransparentBmp(hdc, hwndParent, hBitmap, hwndPlaceholder, crTransparent, iStretch);
  ::ReleaseDC(hwndParent, hdc);
}

}  // namespace OrdanUtilities
