#include "UICheckBoxControl.h"

#include "OrdanDebugMsg.h"
#include "UiDialogs.h"

namespace {

HWND CheckBoxWindow(HWND hwndParent, int iId, DWORD dwStyle, POINT pt, SIZE size) {
  return CreateWindowExW(0, u"BUTTON", u"", dwStyle, pt.x, pt.y, size.cx, size.cy, hwndParent,
                         reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr, nullptr);
}

}  // namespace

UICheckBoxControl::UICheckBoxControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                     SIZE sizeControl, HFONT hSecondFont, bool, bool fThreeState)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false),
      m_fThreeState(fThreeState),
      m_hSecondFont(hSecondFont) {
  adoptWindow(CheckBoxWindow(hwndParent, iId,
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | (fThreeState ? BS_AUTO3STATE : BS_AUTOCHECKBOX),
                                 m_ptPixels, m_sizePixels),
              true);
}

UICheckBoxControl::~UICheckBoxControl() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void UICheckBoxControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UICheckBoxControl dump");
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Control ID =    %d", m_iId);
}
