#include "UIControl.h"

#include <cstdlib>

#include "DialogConversion.h"
#include "ITextControl.h"
#include "OrdanDebugMsg.h"
#include "UIServices.h"
#include "UiDialogs.h"

#ifndef WM_SETFONT
#define WM_SETFONT 0x0030
#endif

UIControl::UIControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                     SIZE sizeControl, bool fInPixels)
    : m_hwndParent(hwndParent),
      m_pConversion(roServices.getDialogConversion()),
      m_hFont(hFont),
      m_iId(iId),
      m_ptUnits(ptLocation),
      m_sizeUnits(sizeControl) {
  RECT rc{ptLocation.x, ptLocation.y, ptLocation.x + sizeControl.cx, ptLocation.y + sizeControl.cy};
  if (!fInPixels && m_pConversion != nullptr) rc = m_pConversion->dialogUnitsToPixels(rc);
  m_ptPixels = POINT{rc.left, rc.top};
  m_sizePixels = SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

UIControl::~UIControl() = default;

bool UIControl::handleMessage(const _UIWindowsMessage&) { return false; }

void UIControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Control ID =    %d", m_iId);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Window handle = %ld", static_cast<long long>(reinterpret_cast<intptr_t>(m_hwnd)));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"location in pixels=      (%d, %d)", m_ptPixels.x, m_ptPixels.y);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"size in pixels=          (%d, %d)", m_sizePixels.cx, m_sizePixels.cy);
}

SIZE UIControl::getDimensionInPixels() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Getting control dimensions: (%d, %d)", m_sizePixels.cx, m_sizePixels.cy);
  return m_sizePixels;
}

void UIControl::adoptWindow(HWND hwnd, bool fVisible) {
  m_hwnd = hwnd;
  m_fVisible = fVisible && hwnd != nullptr;
  if (hwnd != nullptr && m_hFont != nullptr) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
}

void UIControl::setEnable(bool fEnable) {
  if (m_hwnd != nullptr) EnableWindow(m_hwnd, fEnable ? TRUE : FALSE);
}

void UIControl::setShow(bool fShow) {
  if (m_hwnd != nullptr) ShowWindow(m_hwnd, fShow ? SW_SHOW : SW_HIDE);
  m_fVisible = fShow;
}

void UIControl::move(POINT ptOffset, bool fInPixels) {
  LONG dx = std::labs(ptOffset.x), dy = std::labs(ptOffset.y);
  if (!fInPixels && m_pConversion != nullptr) {
    const RECT rc = m_pConversion->dialogUnitsToPixels(RECT{0, 0, dx, dy});
    dx = rc.right;
    dy = rc.bottom;
  }
  m_ptPixels.x += ptOffset.x < 0 ? -dx : dx;
  m_ptPixels.y += ptOffset.y < 0 ? -dy : dy;
  if (m_hwnd != nullptr) MoveWindow(m_hwnd, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx, m_sizePixels.cy, TRUE);
}

void UIControl::setSize(SIZE sizeControl, bool fInPixels) {
  m_sizePixels = fInPixels || m_pConversion == nullptr ? sizeControl : m_pConversion->dialogUnitsToPixels(sizeControl);
  if (m_hwnd != nullptr) MoveWindow(m_hwnd, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx, m_sizePixels.cy, TRUE);
}

void UIControl::setLocation(POINT ptLocation, bool fInPixels) {
  if (fInPixels || m_pConversion == nullptr) {
    m_ptPixels = ptLocation;
  } else {
    const SIZE s = m_pConversion->dialogUnitsToPixels(SIZE{ptLocation.x, ptLocation.y});
    m_ptPixels = POINT{s.cx, s.cy};
  }
  if (m_hwnd != nullptr) MoveWindow(m_hwnd, m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx, m_sizePixels.cy, TRUE);
}

ITextControl::~ITextControl() = default;

void ITextControl::dump() const {
  if (m_pControl != nullptr) m_pControl->dump();
}

HWND ITextControl::getHwnd() const { return m_pControl != nullptr ? m_pControl->getHwnd() : nullptr; }

SIZE ITextControl::getDimensionInPixels() { return m_pControl != nullptr ? m_pControl->getDimensionInPixels() : SIZE{}; }

int ITextControl::getId() const { return m_pControl != nullptr ? m_pControl->getId() : 0; }

CXString ITextControl::getText() const {
  WCHAR sz[260] = {};
  HWND hwnd = getHwnd();
  if (hwnd != nullptr) GetDlgItemTextW(GetParent(hwnd), getId(), sz, 260);
  return CXString(sz);
}

void ITextControl::setText(const CXString& krcsText) const {
  HWND hwnd = getHwnd();
  if (hwnd != nullptr) SetDlgItemTextW(GetParent(hwnd), getId(), krcsText);
}

void ITextControl::move(POINT ptOffset) {
  if (m_pControl != nullptr) m_pControl->move(ptOffset, false);
}

void ITextControl::setEnable(bool fEnable) {
  if (m_pControl != nullptr) m_pControl->setEnable(fEnable);
}

void ITextControl::setShow(bool fShow) {
  if (m_pControl != nullptr) m_pControl->setShow(fShow);
}
