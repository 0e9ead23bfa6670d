/*
 * Wraps one native radio button window: the constructor creates it and hands it to the base
 * through adoptWindow, and the other methods talk to it by window messages. The check state lives
 * in the window, not in the object.
 */
#include "UIRadioButtonControl.h"

#include "OrdanDebugMsg.h"
#include "UiDialogs.h"

namespace {

HWND RadioButtonWindow(HWND hwndParent, int iId, DWORD dwStyle, POINT pt, SIZE size) {
  // For a child window the menu argument carries the control id.
  return CreateWindowExW(0, u"BUTTON", u"", dwStyle, pt.x, pt.y, size.cx, size.cy, hwndParent,
                         reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr, nullptr);
}

}  // namespace

UIRadioButtonControl::UIRadioButtonControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                           POINT ptLocation, SIZE sizeControl, bool, int32_t iValue,
                                           DWORD dwExtraStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false), m_iValue(iValue) {
  // BS_RADIOBUTTON does not check itself on a click, so the owner has to call setChecked. The
  // pixel position and size come from the base, which is built first.
  adoptWindow(RadioButtonWindow(hwndParent, iId, dwExtraStyle | WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, m_ptPixels,
                                 m_sizePixels),
              true);
}

UIRadioButtonControl::~UIRadioButtonControl() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void UIRadioButtonControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIRadioButtonControl dump");
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Control ID =    %d", m_iId);
}

void UIRadioButtonControl::setCaption(const CXString& krcsCaption) {
  if (m_hwnd != nullptr) SetWindowTextW(m_hwnd, krcsCaption.GetLpcwstr());
}

// Changes this button alone; the owner must uncheck the one chosen before.
void UIRadioButtonControl::setChecked(bool fChecked) {
  if (m_hwnd != nullptr) SendMessageW(m_hwnd, BM_SETCHECK, fChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool UIRadioButtonControl::isChecked() {
  // Without a window the answer is false.
  return m_hwnd != nullptr && SendMessageW(m_hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
}
