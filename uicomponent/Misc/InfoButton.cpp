#include "InfoButton.h"

#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "OrdanDebugMsg.h"
#include "UiDialogs.h"
#include "UiPaint.h"

InfoButton::InfoButton(HWND hwndToolTip, HWND hwndParent, UIControl* pAnchor, int iId, UIServices& roServices,
                       int iKind)
    : UIControl(hwndParent, iId, roServices, pAnchor != nullptr ? pAnchor->getParentFont() : nullptr,
                pAnchor != nullptr ? pAnchor->getLocationInPixels() : POINT{},
                pAnchor != nullptr ? pAnchor->getDimensionInPixels() : SIZE{}, true),
      m_iKind(iKind),
      m_hwndToolTip(hwndToolTip),
      m_pAnchor(pAnchor) {
  adoptWindow(CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, m_ptPixels.x, m_ptPixels.y,
                              m_sizePixels.cx, m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr,
                              nullptr),
              true);
  if (m_hwnd != nullptr) SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (m_pAnchor != nullptr) {
    m_iShift = m_sizePixels.cy + 2;
    m_pAnchor->move(POINT{m_iShift, 0}, true);
  }
}

InfoButton::~InfoButton() {
  if (m_pAnchor != nullptr && m_iShift != 0) m_pAnchor->move(POINT{-m_iShift, 0}, true);
  if (m_hwnd != nullptr) {
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hwnd);
  }
}

void InfoButton::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"InfoButton dump");
  UIControl::dump();
}

void InfoButton::draw(const tagDRAWITEMSTRUCT* kpItem, bool fThemed) const {
  if (kpItem == nullptr) return;
  HDC hdc = kpItem->hDC;
  const RECT krc = kpItem->rcItem;
  FillRect(hdc, &krc, GetSysColorBrush(COLOR_BTNFACE));
  // The mark: a square of the button's height at its left, blue for
  // information, red for a restriction (no icon resources here yet); a
  // themed desktop frames it while the pointer is over it.
  const LONG kcy = krc.bottom - krc.top;
  const RECT krcMark{krc.left, krc.top, krc.left + kcy, krc.bottom};
  HBRUSH hbrMark = CreateSolidBrush(m_iKind == KIND_RESTRICTION ? RGB(200, 0, 0) : RGB(0, 90, 200));
  FillRect(hdc, &krcMark, hbrMark);
  DeleteObject(hbrMark);
  const char16_t* kpszMark = m_iKind == KIND_RESTRICTION ? u"!" : u"i";
  const COLORREF kcrOld = SetTextColor(hdc, RGB(255, 255, 255));
  const int kiOldMode = SetBkMode(hdc, TRANSPARENT);
  TextOutW(hdc, krcMark.left + kcy / 3, krcMark.top, kpszMark, 1);
  SetBkMode(hdc, kiOldMode);
  SetTextColor(hdc, kcrOld);
  if (fThemed && m_bHover) {
    RECT rcEdge = krcMark;
    DrawEdge(hdc, &rcEdge, EDGE_RAISED, BF_RECT);
  }
}

void InfoButton::repaint() const {
  if (m_hwnd != nullptr) InvalidateRect(m_hwnd, nullptr, TRUE);
}
