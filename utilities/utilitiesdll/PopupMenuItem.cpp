/*
 * Attaches one entry to a native menu as an owner-drawn item, measures its text and paints it.
 * Appending creates a record that the menu keeps as item data, and that record later leads the
 * draw message back to this object. Both the record and the item must therefore outlive the menu
 * entry. Painting selects the font first, since the text offset is measured with it, and puts the
 * device context's font and colours back at the end.
 */
#include "DebugMessageCategories.h"
#include "DialogConversion.h"
#include "Gdi.h"
#include "GdiDcState.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PopupMenu.h"
#include "TextResourceLoader.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiWindows.h"

// The entry's data is borrowed, not copied, but the flags are a snapshot: a later setIsSelected on
// the data shows only after the menu is initialized again.
PopupMenuItem::PopupMenuItem(HMENU hMenu, const PopupMenuData* pData, HFONT hFont, int iMenuId, UINT uFlags)
    : m_hMenu(hMenu), m_pData(pData), m_hFont(hFont), m_iMenuId(iMenuId), m_uFlags(uFlags) {}

PopupMenuItem::~PopupMenuItem() { delete m_pItemData; }

bool PopupMenuItem::appendMenu() {
  delete m_pItemData;
  // The text pointer leads into the caller's entry, which is why that text must not change while
  // the menu exists. The cast only satisfies the record's non-const field.
  m_pItemData =
      new PopupMenuItemRecord{MSAA_MENU_SIG, static_cast<DWORD>(m_pData->getDisplayString().GetLength()),
                              const_cast<LPWSTR>(m_pData->getTextBuffer()), this};
  // With MF_OWNERDRAW the last argument is not read as text but stored as the item data that
  // returns in DRAWITEMSTRUCT.
  const BOOL f = AppendMenuW(m_hMenu, m_uFlags | MF_OWNERDRAW, static_cast<UINT_PTR>(m_iMenuId),
                             reinterpret_cast<LPCWSTR>(m_pItemData));
  SetMenuItemBitmaps(m_hMenu, static_cast<UINT>(m_iMenuId), MF_BYCOMMAND, nullptr, nullptr);
  return f != FALSE;
}

int PopupMenuItem::getDisplayWidth(HWND hWnd) const {
  HDC hdc = GetDC(hWnd);
  if (hdc == nullptr) return 0;
  int iWidth = 0;
  // A missing font, or one that cannot be selected, gives a width of 0 and not a measurement in
  // some other font.
  HGDIOBJ hOld = m_hFont != nullptr ? SelectObject(hdc, m_hFont) : nullptr;
  if (hOld != nullptr) {
    const LPCWSTR psz = m_pData->getTextBuffer();
    SIZE size{};
    if (GetTextExtentPoint32W(hdc, psz, static_cast<int>(std::char_traits<char16_t>::length(psz)), &size))
      iWidth = size.cx + GetSystemMetrics(SM_CXMENUCHECK);  // the headless device maps one to one
    SelectObject(hdc, hOld);
  }
  ReleaseDC(hWnd, hdc);
  return iWidth;
}

// Measures with whatever font the device context holds, so drawItem must have selected the menu
// font already. With a check mark metric of 15 and a digit 7 wide, the text starts at 15 + 7 / 3 =
// 17.
int PopupMenuItem::getCheckWidth(tagDRAWITEMSTRUCT* pDis) const {
  SIZE size{};
  GetTextExtentPoint32W(pDis->hDC, u"0", 1, &size);
  return GetSystemMetrics(SM_CXMENUCHECK) + size.cx / 3;
}

void PopupMenuItem::getCheckStroke(const RECT& krc, bool fRightToLeft, POINT apt[3]) {
  // Everything scales with the item's height. For left 0, top 0 and bottom 20, the values are M =
  // 10 and a = 9. Left to right, b = 4 and c = 6 give (3,9), (6,12), (12,6); right to left, d = 3
  // and q = 5 give (0,6), (5,11), (10,8).
  const int H = krc.bottom - krc.top, M = krc.top + H / 2, a = H / 2 - 1;
  if (!fRightToLeft) {
    const int b = a / 2, c = a - a / 3;
    apt[0] = POINT{krc.left + 3, M - 1};
    apt[1] = POINT{krc.left + 2 + b, M - 2 + b};
    apt[2] = POINT{krc.left + 2 + b + c, M - 2 + b - c};
    return;
  }
  const int d = a / 2 - 1, q = H / 4, x0 = krc.left - d + 3, y0 = M - d - 1;
  apt[0] = POINT{x0, y0};
  apt[1] = POINT{x0 + q, y0 + q};
  apt[2] = POINT{x0 + 2 * q, y0 + q - d};
}

void PopupMenuItem::drawItem(HWND, tagDRAWITEMSTRUCT* lpdis) {
  if (lpdis == nullptr) return;
  if (lpdis->CtlType != ODT_MENU) {
    X_ASSERT_AS((lpdis->CtlType == 1), "( lpdis->CtlType == 1 )", u"");
    return;
  }
  HDC hdc = lpdis->hDC;
  const COLORREF crOldText = GetTextColor(hdc), crOldBack = GetBkColor(hdc);
  HGDIOBJ hOldFont = SelectObject(hdc, m_hFont);
  // No colour has been changed yet at this point, so there is nothing to restore.
  if (hOldFont == nullptr) return;
  if ((lpdis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
    // Grey is tested before selected, so a disabled entry under the cursor gets no highlight; its
    // background stays the one the device context came with.
    if ((lpdis->itemState & ODS_GRAYED) != 0) {
      SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    } else if ((lpdis->itemState & ODS_SELECTED) != 0) {
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    } else {
      // The headless scheme has no menu colours of its own: a classic menu
      // is drawn in the window colours.
      SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    }
    // Opaque text: the background first, then the text over it.
    HBRUSH hBack = CreateSolidBrush(GetBkColor(hdc));
    FillRect(hdc, &lpdis->rcItem, hBack);
    DeleteObject(hBack);
    const LPCWSTR psz = m_pData->getTextBuffer();
    TextOutW(hdc, lpdis->rcItem.left + getCheckWidth(lpdis), lpdis->rcItem.top, psz,
             static_cast<int>(std::char_traits<char16_t>::length(psz)));
    if ((m_uFlags & MF_CHECKED) != 0) {
      // The pen takes the current text colour, so the mark turns grey or highlighted together with
      // its text.
      HPEN hPen = CreatePen(PS_SOLID, 1, GetTextColor(hdc));
      HGDIOBJ hOldPen = SelectObject(hdc, hPen);
      POINT apt[3];
      getCheckStroke(lpdis->rcItem, TextResourceLoader::IsRightToLeftLanguage(), apt);
      // Three copies, each one pixel lower, thicken the one-pixel line. LineTo omits its end
      // point, but the second stroke starts there and fills the corner.
      for (int i = 0; i < 3; ++i) {
        MoveToEx(hdc, apt[0].x, apt[0].y + i, nullptr);
        LineTo(hdc, apt[1].x, apt[1].y + i);
        LineTo(hdc, apt[2].x, apt[2].y + i);
      }
      // A pen must not be deleted while it is selected, so the old one goes back first.
      SelectObject(hdc, hOldPen);
      DeleteObject(hPen);
    }
  }
  SetTextColor(hdc, crOldText);
  SetBkColor(hdc, crOldBack);
  SelectObject(hdc, hOldFont);
}
