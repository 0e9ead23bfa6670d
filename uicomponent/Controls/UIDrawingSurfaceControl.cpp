/*
 * Turns a STATIC window into a canvas by replacing its window procedure. The constructor stores
 * the object in a window property, and the static procedure reads it back to reach the virtual
 * methods. Painting goes to draw, background erasing stops here, and other messages go through
 * processMessage first, then to the STATIC's former procedure if they were not taken.
 */
#include "UIDrawingSurfaceControl.h"

#include "OrdanDebugMsg.h"
#include "UiCursors.h"
#include "UiPainting.h"

namespace {
constexpr const WCHAR* kpszSurfaceProperty = u"UIDrawingSurfaceControl";
}

UIDrawingSurfaceControl::UIDrawingSurfaceControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                                 POINT ptLocation, SIZE sizeControl, bool fVisible, DWORD dwStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  // SS_NOTIFY is needed for mouse input: without it a static reports itself transparent to hit
  // tests.
  const DWORD kdwStyle = dwStyle | WS_CHILD | SS_NOTIFY | (fVisible ? WS_VISIBLE : 0u);
  HWND hwnd = CreateWindowExW(0, u"STATIC", u"", kdwStyle, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr, nullptr);
  adoptWindow(hwnd, fVisible);
  if (hwnd != nullptr) {
    // The property goes in before the procedure is replaced, so the first message already finds
    // its object.
    SetPropW(hwnd, kpszSurfaceProperty, this);
    m_pfnPreviousProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DrawingSurfaceControlSubClassProc)));
  }
}

UIDrawingSurfaceControl::~UIDrawingSurfaceControl() {
  if (m_hwnd == nullptr) return;
  // The former procedure returns before DestroyWindow: by now the derived part is gone, and the
  // closing messages must not call its virtual methods.
  if (m_pfnPreviousProc != nullptr) SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPreviousProc));
  RemovePropW(m_hwnd, kpszSurfaceProperty);
  DestroyWindow(m_hwnd);
}

bool UIDrawingSurfaceControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UIDrawingSurfaceControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIDrawingSurfaceControl dump");
  UIControl::dump();
}

LRESULT UIDrawingSurfaceControl::DrawingSurfaceControlSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* pThis = static_cast<UIDrawingSurfaceControl*>(GetPropW(hwnd, kpszSurfaceProperty));
  if (pThis == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  if (uMsg == WM_SETCURSOR && pThis->m_eCursorType != CURSOR_TYPE_DEFAULT) {
    if (HCURSOR hCursor = LoadCursorW(nullptr, IDC_HAND)) {
      SetCursor(hCursor);
      return TRUE;
    }
  } else if (uMsg == WM_PAINT) {
    // BeginPaint and EndPaint run even when nothing is drawn; an unvalidated area would bring
    // WM_PAINT again endlessly.
    PAINTSTRUCT ps{};
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc != nullptr) pThis->draw(hwnd, hdc);
    EndPaint(hwnd, &ps);
    return 0;
  } else if (uMsg == WM_ERASEBKGND) {
    return 0;
  }
  bool fHandled = false;
  const LRESULT klResult = pThis->processMessage(hwnd, uMsg, wParam, lParam, fHandled, false);
  if (fHandled) return klResult;
  return pThis->m_pfnPreviousProc != nullptr ? CallWindowProcW(pThis->m_pfnPreviousProc, hwnd, uMsg, wParam, lParam)
                                             : DefWindowProcW(hwnd, uMsg, wParam, lParam);
}
