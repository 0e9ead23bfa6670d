#include "UIToolTips.h"

#include "UiDialogs.h"

UIToolTips::UIToolTips(HWND hwndOwner) : m_hwndOwner(hwndOwner) {
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  m_hwndToolTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                                  hwndOwner, nullptr, nullptr, nullptr);
}

UIToolTips::~UIToolTips() {
  if (m_hwndToolTip != nullptr) DestroyWindow(m_hwndToolTip);
}

void UIToolTips::AddToolAndTipMessage(HWND hwndTool, const CXString& krcsText) {
  if (m_hwndToolTip == nullptr) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V1_SIZE + 8;  // up to the text and its parameter: 64 bytes
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = m_hwndOwner;
  ti.uId = reinterpret_cast<UINT_PTR>(hwndTool);
  ti.lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(krcsText));
  SendMessageW(m_hwndToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void UIToolTips::DeleteToolFromToolTip(HWND hwndTool) {
  if (m_hwndToolTip == nullptr) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V1_SIZE + 8;
  ti.uFlags = TTF_IDISHWND;
  ti.hwnd = m_hwndOwner;
  ti.uId = reinterpret_cast<UINT_PTR>(hwndTool);
  SendMessageW(m_hwndToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}
