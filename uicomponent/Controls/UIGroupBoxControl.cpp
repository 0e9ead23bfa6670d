/*
 * Creates a plain BUTTON group box as a visible child window and destroys it with the object. The
 * window keeps its own procedure, so drawing and messages stay with the system.
 */
#include "UIGroupBoxControl.h"

#include "OrdanDebugMsg.h"
#include "UiDialogs.h"

namespace {

HWND GroupBoxWindow(HWND hwndParent, int iId, DWORD dwStyle, POINT pt, SIZE size) {
  return CreateWindowExW(0, u"BUTTON", u"", dwStyle, pt.x, pt.y, size.cx, size.cy, hwndParent,
                         reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr, nullptr);
}

}  // namespace

UIGroupBoxControl::UIGroupBoxControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                     SIZE sizeControl)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  adoptWindow(GroupBoxWindow(hwndParent, iId, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, m_ptPixels, m_sizePixels),
              true);
}

UIGroupBoxControl::~UIGroupBoxControl() {
  // DestroyWindow works only on the thread that created the window, so the object must be deleted
  // there.
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void UIGroupBoxControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIGroupBoxControl dump");
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Control ID =    %d", m_iId);
}
