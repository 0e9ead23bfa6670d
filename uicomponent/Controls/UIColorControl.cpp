#include "UIColorControl.h"

#include "Gdi.h"
#include "GdiPens.h"
#include "PlatformProcess.h"
#include "UiCursors.h"
#include "UiPaint.h"
#include "UiPainting.h"

namespace {

constexpr const WCHAR* kpszColorClass = u"UIColorControl";

LRESULT ColorControlProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_PAINT) {
    auto* pThis = reinterpret_cast<UIColorControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc != nullptr && pThis != nullptr) {
      RECT rc{};
      GetClientRect(hwnd, &rc);
      HBRUSH hBrush = CreateSolidBrush(pThis->m_crColor);
      FillRect(hdc, &rc, hBrush);
      DeleteObject(hBrush);
    }
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

}  // namespace

UIColorControl::UIColorControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                               SIZE sizeControl)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&ColorControlProc)));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = 0x0003;  // CS_VREDRAW | CS_HREDRAW
  wc.lpfnWndProc = &ColorControlProc;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = kpszColorClass;
  RegisterClassExW(&wc);  // a second registration fails harmlessly
  HWND hwnd = CreateWindowExW(0, kpszColorClass, u"", WS_CHILD | WS_VISIBLE | WS_BORDER, m_ptPixels.x, m_ptPixels.y,
                              m_sizePixels.cx, m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), hInstance, nullptr);
  if (hwnd != nullptr) SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  adoptWindow(hwnd, true);
}

UIColorControl::~UIColorControl() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}
