#pragma once
// A window class of the application's own, for the picture tests: it fills
// its whole window with one colour on WM_PAINT.
#include "Gdi.h"
#include "GdiPens.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace uitest {

constexpr COLORREF kcrApplicationFill = RGB(0xD0, 0x20, 0x10);

inline LRESULT FillingProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_PAINT) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  PAINTSTRUCT ps{};
  HDC hdc = BeginPaint(hwnd, &ps);
  RECT rc{};
  GetClientRect(hwnd, &rc);
  HBRUSH hBrush = CreateSolidBrush(kcrApplicationFill);
  FillRect(hdc, &rc, hBrush);
  DeleteObject(hBrush);
  EndPaint(hwnd, &ps);
  return 0;
}

// Registers the class under the name given: its atom, 0 when it failed.
inline ATOM RegisterFillingClass(const char16_t* pszName) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &FillingProc;
  wc.lpszClassName = pszName;
  return RegisterClassExW(&wc);
}

}  // namespace uitest
