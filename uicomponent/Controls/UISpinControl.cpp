/*
 * Creates an up-down window with either an adjusted style or the caller's own, gives it to the
 * UIControl base, then sets its range.
 */
#include "UISpinControl.h"

#include "OrdanDebugMsg.h"
#include "UiDialogs.h"

namespace {
constexpr DWORD kdwSetBuddyInt = 0x0002, kdwArrowKeys = 0x0020, kdwAutoBuddy = 0x0010, kdwNoThousands = 0x0080;
}  // namespace

UISpinControl::UISpinControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                             SIZE sizeControl, bool, int32_t iLower, int32_t iUpper, DWORD dwStyle, bool fDefaultStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false) {
  DWORD dwAll = dwStyle;
  // Without the default style the caller's bits go through as they are, so WS_CHILD has to be
  // among them for iId to act as a child id. WS_VISIBLE is added either way.
  if (fDefaultStyle)
    dwAll = (dwStyle & ~(kdwSetBuddyInt | kdwAutoBuddy)) | WS_CHILD | WS_BORDER | kdwArrowKeys | kdwNoThousands;
  adoptWindow(CreateWindowExW(0, u"msctls_updown32", u"", dwAll | WS_VISIBLE, m_ptPixels.x, m_ptPixels.y,
                              m_sizePixels.cx, m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              true);
  // The lower limit travels in wParam and the upper one in lParam.
  if (m_hwnd != nullptr)
    SendMessageW(m_hwnd, UDM_SETRANGE32, static_cast<WPARAM>(iLower), static_cast<LPARAM>(iUpper));
}

UISpinControl::~UISpinControl() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void UISpinControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UISpinControl dump");
  UIControl::dump();
}
