/*
 * Puts a list view window under the framework's control base and filters its messages. The window
 * comes from ListViewBase; the constructor hangs the object on it as a window property and swaps
 * in its own procedure. That procedure finds the object again and hands over to onMessage, which
 * follows the row under the mouse for tooltips, then passes most messages on. The destructor has
 * to undo the swap while the window still exists.
 */
#include "UIListViewControl.h"

#include <algorithm>
#include <string>

#include "OrdanDebugMsg.h"
#include "UIToolTips.h"
#include "UiListView.h"
#include "UiMouseCapture.h"
#include "UiMouseTracking.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

const char16_t kpszListControlProperty[] = u"UIListViewControl";
constexpr UINT kuNcRightButtonDown = 0x00A4;  // WM_NCRBUTTONDOWN: swallowed

}  // namespace

UIListViewControl::UIListViewControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont, POINT ptLocation,
                                     SIZE sizeControl, bool fVisible, UIToolTips* pToolTips, long lStyle,
                                     bool fSortableHeader)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false),
      ListViewBase(hwndParent, iId, hFont, ptLocation, sizeControl, fVisible, lStyle, fSortableHeader),
      m_pToolTips(pToolTips) {
  // The list view owns its window and destroys it; the control base only names it.
  adoptWindow(ListViewBase::getWindow(), fVisible);
  if (HWND hwnd = ListViewBase::getWindow(); hwnd != nullptr) {
    // The property is set before the procedure is swapped, so the first message through the new
    // procedure already finds its object.
    SetPropW(hwnd, kpszListControlProperty, reinterpret_cast<HANDLE>(this));
    m_pfnPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIListViewControl::subclassWindowProcedure)));
  }
}

UIListViewControl::~UIListViewControl() {
  if (HWND hwnd = ListViewBase::getWindow(); hwnd != nullptr && m_pfnPrevious != nullptr) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPrevious));
    RemovePropW(hwnd, kpszListControlProperty);
  }
  // The base destructors run after this body, UIControl's last. Clearing its handle keeps it from
  // touching a window that belongs to ListViewBase.
  UIControl::m_hwnd = nullptr;
}

LRESULT UIListViewControl::subclassWindowProcedure(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<UIListViewControl*>(GetPropW(hwnd, kpszListControlProperty));
  if (p == nullptr) return DefWindowProcW(hwnd, uMessage, wParam, lParam);
  return p->onMessage(hwnd, uMessage, wParam, lParam);
}

LRESULT UIListViewControl::onMessage(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
  switch (uMessage) {
    // Returning here skips the default handling, so a right click on a scroll bar or border has no
    // effect.
    case kuNcRightButtonDown:
      return 0;
    case WM_NCLBUTTONDOWN:
      m_fNonClientClick = true;
      break;
    case WM_SETCURSOR:
      // The first cursor message after a left press outside the client area repaints the whole
      // list once; clearing the flag stops further repaints.
      if (m_fNonClientClick) {
        m_fNonClientClick = false;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      break;
    case WM_MOUSEMOVE:
      if (m_fTooltips) {
        LVHITTESTINFO oHit{};
        // The halves are read as signed, since positions can be negative while the mouse is
        // captured: 0xFFFB is -5, not 65531.
        oHit.pt = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        SendMessageW(hwnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&oHit));
        // Tips change only when the row does, so moving within a row neither rebuilds the text nor
        // restarts the tip. Off the rows iItem is -1, which removes the old tip and adds none.
        if (oHit.iItem != m_iHotItem) {
          m_iHotItem = oHit.iItem;
          if (m_pToolTips != nullptr) {
            m_pToolTips->DeleteToolFromToolTip(hwnd);
            if (oHit.iItem >= 0 && (oHit.flags & LVHT_ONITEMLABEL) != 0)
              m_pToolTips->AddToolAndTipMessage(hwnd, createToolTipText(oHit.iItem));
          }
        }
      }
      break;
    default:
      break;
  }
  return m_pfnPrevious != nullptr ? CallWindowProcW(m_pfnPrevious, hwnd, uMessage, wParam, lParam)
                                  : DefWindowProcW(hwnd, uMessage, wParam, lParam);
}

CXString UIListViewControl::createToolTipText(int iItem) {
  HWND hwnd = ListViewBase::getWindow();
  // The buffer has room for 2047 characters and a terminator; longer texts are cut.
  std::u16string str(2048, u'\0');
  LVCOLUMNW oColumn{};
  oColumn.mask = LVCF_TEXT;
  oColumn.pszText = str.data();
  oColumn.cchTextMax = 2048;
  CXString cs;
  if (SendMessageW(hwnd, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&oColumn)) != 0) cs = CXString(str.c_str());
  cs += u" ";
  bool fSeen = false;
  const int kcColumns = getColumnCount();
  for (int i = 0; i < kcColumns; ++i) {
    // Cleared for each cell, so a read that yields nothing cannot repeat the previous cell's text.
    std::fill(str.begin(), str.end(), u'\0');
    LVITEMW oItem{};
    oItem.iSubItem = i;
    oItem.pszText = str.data();
    oItem.cchTextMax = 2048;
    SendMessageW(hwnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(iItem), reinterpret_cast<LPARAM>(&oItem));
    // With the header "Name", the cells "", "B", "C" give "Name B;  C". An empty cell after a
    // filled one still gets its separator: "A", "", "C" give "Name A;  ;  C".
    if (fSeen) cs += u";  ";
    cs += CXString(str.c_str());
    if (str[0] != u'\0') fSeen = true;
  }
  return cs;
}

void UIListViewControl::dump() const {
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIListViewControl: %d rows, %d columns", getItemCount(),
                getColumnCount());
}
