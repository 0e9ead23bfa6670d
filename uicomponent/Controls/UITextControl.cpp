#include "UITextControl.h"

#include "OrdanDebugMsg.h"
#include "UIHyperlinkTextControl.h"
#include "UiDialogs.h"

#ifndef WM_SETFONT
#define WM_SETFONT 0x0030
#endif
#ifndef SS_CENTER
#define SS_CENTER 0x1u
#endif
#ifndef SS_NOTIFY
#define SS_NOTIFY 0x100u
#endif

UITextControl::UITextControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, HFONT hBoldFont,
                             POINT ptLocation, SIZE sizeControl, bool fVisible, int iStaticStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false), m_hBoldFont(hBoldFont) {
  setControl(this);
  const DWORD dwStyle = WS_CHILD | (fVisible ? WS_VISIBLE : 0u) | (iStaticStyle == 1 ? SS_CENTER : SS_LEFT);
  adoptWindow(CreateWindowExW(0, u"STATIC", u"", dwStyle, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              fVisible);
}

UITextControl::~UITextControl() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void UITextControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITextControl dump");
  UIControl::dump();
}

void UITextControl::clearText() const { setText(CXString()); }

void UITextControl::boldText(bool fBold) {
  m_fBold = fBold;
  HFONT h = fBold && m_hBoldFont != nullptr ? m_hBoldFont : m_hFont;
  if (m_hwnd != nullptr && h != nullptr) SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(h), FALSE);
}

UIHyperlinkTextControl::UIHyperlinkTextControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                               HFONT hBoldFont, POINT ptLocation, SIZE sizeControl, int iStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false), m_hBoldFont(hBoldFont) {
  setControl(this);
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOTIFY | static_cast<DWORD>(iStyle);
  adoptWindow(CreateWindowExW(0, u"STATIC", u"", dwStyle, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              true);
}

UIHyperlinkTextControl::~UIHyperlinkTextControl() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void UIHyperlinkTextControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIHyperlinkTextControl dump");
  UIControl::dump();
}

void UIHyperlinkTextControl::clearText() const { setText(CXString()); }

void UIHyperlinkTextControl::boldText(bool fBold) {
  HFONT h = fBold && m_hBoldFont != nullptr ? m_hBoldFont : m_hFont;
  if (m_hwnd != nullptr && h != nullptr) SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(h), FALSE);
}
