/*
 * Holds two controls built on the STATIC window class: a plain text that the platform paints, and
 * a hyperlink text that is owner-drawn and painted by drawText. Both constructors call setControl,
 * then create the window and pass it to adoptWindow; both destructors destroy it. The hyperlink's
 * text is kept in its window, from which drawText reads it at each call.
 */
#include "UITextControl.h"

#include "OrdanDebugMsg.h"
#include "UIHyperlinkTextControl.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "UiDialogs.h"
#include "UiPaint.h"

#ifndef WM_SETFONT
#define WM_SETFONT 0x0030
#endif
#ifndef SS_CENTER
#define SS_CENTER 0x1u
#endif
#ifndef SS_NOTIFY
#define SS_NOTIFY 0x0100u
#endif

UITextControl::UITextControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, HFONT hBoldFont,
                             POINT ptLocation, SIZE sizeControl, bool fVisible, int iStaticStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false), m_hBoldFont(hBoldFont) {
  setControl(this);
  // Style 1 centres the text; every other value gives left alignment.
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
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"String =        %s", getText().GetLpcwstr());
}

void UITextControl::clearText() const { setText(CXString()); }

// Records the wish even when no bold font was given; the window then gets the normal font. With
// neither font nothing is sent. FALSE asks for no immediate redraw.
void UITextControl::boldText(bool fBold) {
  m_fBold = fBold;
  HFONT h = fBold && m_hBoldFont != nullptr ? m_hBoldFont : m_hFont;
  if (m_hwnd != nullptr && h != nullptr) SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(h), FALSE);
}

UIHyperlinkTextControl::UIHyperlinkTextControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                               HFONT hBoldFont, POINT ptLocation, SIZE sizeControl, int iStyle)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false), m_hBoldFont(hBoldFont) {
  setControl(this);
  // SS_OWNERDRAW makes the platform send the parent WM_DRAWITEM instead of painting, and SS_NOTIFY
  // makes it report clicks. iStyle can add bits but not remove these.
  const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOTIFY | SS_OWNERDRAW | static_cast<DWORD>(iStyle);
  adoptWindow(CreateWindowExW(0, u"STATIC", u"", dwStyle, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx,
                              m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              true);
}

void UIHyperlinkTextControl::drawText(const tagDRAWITEMSTRUCT* kpItem) const {
  if (kpItem == nullptr || m_hwnd == nullptr) return;
  WCHAR sz[260] = {};
  // The size counts the terminator, so at most 259 characters are drawn.
  const int kcch = GetWindowTextW(m_hwnd, sz, 260);
  if (kcch <= 0) return;
  LOGFONTW oFont{};
  oFont.lfHeight = -11;  // a page without a font of its own: the template's size
  if (m_hFont != nullptr) GetObjectW(m_hFont, sizeof(oFont), &oFont);
  // Set after GetObjectW, which overwrites the whole structure; face and height stay those of the
  // page's font.
  oFont.lfWeight = 700;
  oFont.lfUnderline = TRUE;
  HFONT hLink = CreateFontIndirectW(&oFont);
  HGDIOBJ hOld = hLink != nullptr ? SelectObject(kpItem->hDC, hLink) : nullptr;
  // The enabled state is read at each call, so a disabled link turns grey at its next paint. The
  // old colour is kept because the device context belongs to the caller.
  const COLORREF kcrOld =
      SetTextColor(kpItem->hDC, IsWindowEnabled(m_hwnd) ? RGB(0, 0, 255) : GetSysColor(COLOR_GRAYTEXT));
  const int kiOldMode = SetBkMode(kpItem->hDC, TRANSPARENT);
  TextOutW(kpItem->hDC, kpItem->rcItem.left, kpItem->rcItem.top, sz, kcch);
  SetBkMode(kpItem->hDC, kiOldMode);
  SetTextColor(kpItem->hDC, kcrOld);
  if (hLink != nullptr) {
    // A font still selected into a device context must not be deleted, so the old one goes back
    // first.
    SelectObject(kpItem->hDC, hOld);
    DeleteObject(hLink);
  }
}

UIHyperlinkTextControl::~UIHyperlinkTextControl() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void UIHyperlinkTextControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIHyperlinkTextControl dump");
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"String =        %s", getText().GetLpcwstr());
}

void UIHyperlinkTextControl::clearText() const { setText(CXString()); }

void UIHyperlinkTextControl::boldText(bool fBold) {
  HFONT h = fBold && m_hBoldFont != nullptr ? m_hBoldFont : m_hFont;
  if (m_hwnd != nullptr && h != nullptr) SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(h), FALSE);
}
