/*
 * Puts an owner-drawn BUTTON window on the rectangle of an existing control, shifts that control
 * right to make room, and undoes both on destruction. The constructor stores the object in the
 * window's user-data slot and replaces the window procedure; windowProc finds the object there and
 * keeps the hover flag up to date. Painting comes in from outside through drawItem, which picks a
 * face from the item state, the hover flag and m_bMessageShown. The control passed in is used
 * again by the destructor, so it has to outlive the button.
 */
#include "InfoButton.h"

#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "UIImageUtility.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiMouseTracking.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace infobutton {

// The library's own bitmaps.
HINSTANCE Library() {
  // The address of this function lies inside the library, so the lookup yields the library's
  // module rather than the executable's; LoadBitmapW needs that one to find the ids.
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&Library)));
}

}  // namespace infobutton

// The tables follow the order of FaceEnum, so the two must change together. A face out of range
// becomes the normal one: kind 2 with FACE_HOT gives 303, kind 1 with face 9 gives 104.
int InfoButton::bitmapId(int iKind, int iFace) {
  static const int kaInfo[FACE_COUNT] = {104, 105, 103, 106, 102};
  static const int kaLock[FACE_COUNT] = {304, 305, 303, 306, 302};
  if (iFace < 0 || iFace >= FACE_COUNT) iFace = FACE_NORMAL;
  return iKind == KIND_INFORMATION ? kaInfo[iFace] : kaLock[iFace];
}

InfoButton::InfoButton(UIToolTips* pToolTips, HWND hwndParent, UIControl* pControl, int iId, UIServices& roServices,
                       int iKind)
    : UIControl(hwndParent, iId, roServices, pControl != nullptr ? pControl->getParentFont() : nullptr,
                pControl != nullptr ? pControl->getLocationInPixels() : POINT{},
                pControl != nullptr ? pControl->getDimensionInPixels() : SIZE{}, true),
      m_iKind(iKind),
      m_oFeature(DataModelIds::FEAT_ANY),
      m_pToolTips(pToolTips),
      m_pControl(pControl) {
  setShow(true);
  if (m_pControl != nullptr) {
    // Kept for the destructor, which moves back by the same amount: a button 20 pixels high shifts
    // the control by 22.
    m_iShift = m_sizePixels.cy + 2;
    m_pControl->move(POINT{m_iShift, 0}, true);
  }
  adoptWindow(CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, m_ptPixels.x,
                              m_ptPixels.y, m_sizePixels.cx, m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr, nullptr),
              true);
  if (m_hwnd == nullptr) return;
  const HINSTANCE khLibrary = infobutton::Library();
  // Information faces fill slots 0 to 4 and lock faces 5 to 9, so the hot lock is slot 5 + 2 = 7.
  // drawItem relies on this layout.
  for (int iKindIndex = 0; iKindIndex < 2; ++iKindIndex)
    for (int iFace = 0; iFace < FACE_COUNT; ++iFace)
      m_ahBitmaps[iKindIndex * FACE_COUNT + iFace] =
          LoadBitmapW(khLibrary, MAKEINTRESOURCEW(bitmapId(iKindIndex == 0 ? KIND_INFORMATION : KIND_RESTRICTION, iFace)));
  // The slot is filled before the procedure is replaced, because windowProc passes messages to
  // DefWindowProcW while the slot is null.
  SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnSavedProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&InfoButton::windowProc)));
}

InfoButton::~InfoButton() {
  if (m_hwnd != nullptr) {
    // The saved procedure goes back first, so the messages DestroyWindow sends reach the button
    // class's own procedure.
    if (m_pfnSavedProc != nullptr) SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSavedProc));
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
  }
  for (HBITMAP& rh : m_ahBitmaps) {
    if (rh != nullptr) DeleteObject(rh);
    rh = nullptr;
  }
  if (m_pControl != nullptr && m_iShift != 0) {
    m_pControl->move(POINT{-m_iShift, 0}, true);
    if (m_pControl->getHwnd() != nullptr) InvalidateRect(m_pControl->getHwnd(), nullptr, TRUE);
  }
}

void InfoButton::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"InfoButton dump");
  UIControl::dump();
}

// Pressed wins over hovering, and hovering counts only with themes enabled. With themes off, a
// hovered button whose tip is shown gets FACE_TIP, 106 for the information kind.
int InfoButton::faceBitmapId(UINT uItemState, bool fThemesEnabled) const {
  int iFace = FACE_NORMAL;
  if ((uItemState & ODS_SELECTED) != 0)
    iFace = FACE_PRESSED;
  else if (fThemesEnabled && m_bHover)
    iFace = m_bMessageShown ? FACE_HOT_TIP : FACE_HOT;
  else if (m_bMessageShown)
    iFace = FACE_TIP;
  return bitmapId(m_iKind, iFace);
}

void InfoButton::drawItem(const tagDRAWITEMSTRUCT* kpItem, bool fThemesEnabled) const {
  if (kpItem == nullptr) return;
  const int kiId = faceBitmapId(kpItem->itemState, fThemesEnabled);
  const int kiKindIndex = m_iKind == KIND_INFORMATION ? 0 : 1;
  HBITMAP hbm = nullptr;
  for (int iFace = 0; iFace < FACE_COUNT; ++iFace)
    if (bitmapId(m_iKind, iFace) == kiId) hbm = m_ahBitmaps[kiKindIndex * FACE_COUNT + iFace];
  const RECT krc = kpItem->rcItem;
  const int kcy = krc.bottom - krc.top;
  if (hbm != nullptr) {
    UIImageUtility oUtility;
    // The 16 by 16 source is stretched to a square of the item's height; the item's width plays no
    // part.
    oUtility.TransStretchBlt(hbm, kpItem->hDC, krc.left, krc.top, 16, 16, kcy, kcy);
  }
  if ((kpItem->itemState & ODS_FOCUS) != 0) DrawFocusRect(kpItem->hDC, &krc);
}

void InfoButton::invalidateArea() const {
  if (m_hwnd == nullptr) return;
  RECT rc{m_ptPixels.x, m_ptPixels.y, m_ptPixels.x + m_sizePixels.cx, m_ptPixels.y + m_sizePixels.cy};
  HWND hwndParent = GetParent(m_hwnd);
  // The parent is asked to erase and repaint the area, since the button itself answers
  // WM_ERASEBKGND without painting.
  InvalidateRect(hwndParent != nullptr ? hwndParent : m_hwnd, hwndParent != nullptr ? &rc : nullptr, TRUE);
}

void InfoButton::resetToolTip() const {
  if (m_pToolTips == nullptr) return;
  m_pToolTips->DeleteToolFromToolTip(m_hwnd);
  // A low word of -1 (0xFFFF) with TTDT_AUTOMATIC puts the tooltip's delay times back to their
  // defaults.
  if (m_pToolTips->getWindow() != nullptr)
    SendMessageW(m_pToolTips->getWindow(), TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(0xFFFF));
}

LRESULT InfoButton::windowProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* pThis = reinterpret_cast<InfoButton*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (pThis == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_KILLFOCUS:
      pThis->invalidateArea();
      pThis->resetToolTip();
      break;
    case WM_MOUSEMOVE:
      if (!pThis->m_bHover) {
        pThis->m_bHover = true;
        // Windows sends WM_MOUSELEAVE once per request, so tracking is requested anew on each
        // entry; m_bHover keeps later moves from repeating it.
        TRACKMOUSEEVENT oTrack{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&oTrack);
        pThis->invalidateArea();
      }
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_LBUTTONDBLCLK:
      // A double click is a second press.
      PostMessageW(hwnd, WM_LBUTTONDOWN, wParam, lParam);
      break;
    case WM_MOUSELEAVE:
      pThis->m_bHover = false;
      pThis->resetToolTip();
      pThis->invalidateArea();
      return 0;
    default:
      break;
  }
  return pThis->m_pfnSavedProc != nullptr ? CallWindowProcW(pThis->m_pfnSavedProc, hwnd, uMsg, wParam, lParam)
                                          : DefWindowProcW(hwnd, uMsg, wParam, lParam);
}
