#include "MouseCursor.h"

#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "UiCursors.h"

MouseCursor::MouseCursor(LPCWSTR lpszCursorName, HINSTANCE hInstance)
    : m_hOriginalCursor(nullptr), m_bRestoreCursor(true) {
  m_hOriginalCursor = GetCursor();
  if (m_hOriginalCursor == nullptr) {
    // A hidden cursor stays hidden: showing one would surprise the user.
    m_bRestoreCursor = false;
    X_DEBUG_MSG(DebugMessageCategories(),
                u"No cursor exists right now. This class is NOT changing the cursor in that case.");
    return;
  }
  const HCURSOR hNewCursor = LoadCursorW(hInstance, lpszCursorName);
  if (hNewCursor != nullptr) {
    m_hOriginalCursor = SetCursor(hNewCursor);
    return;
  }
  X_VERIFY((0 != hNewCursor), u"Failed to load a new cursor for lpszCursorName=0x%lx with hInstance=0x%lx",
           static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(lpszCursorName)),
           static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(hInstance)));
}

MouseCursor::~MouseCursor() {
  if (!m_bRestoreCursor) return;
  if (m_hOriginalCursor != nullptr) {
    SetCursor(m_hOriginalCursor);
    return;
  }
  X_VERIFY((0 != m_hOriginalCursor), u"The original cursor member is NULL. There's nothing to restore.");
}

// The owner-drawn pop-up menus of the window utilities live here too (one
// source file less in the library's unity batches).
#include "DebugMessageCategories.h"
#include "DialogConversion.h"
#include "Gdi.h"
#include "GdiDcState.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "PopupMenu.h"
#include "TextResourceLoader.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiWindows.h"

PopupMenuData::PopupMenuData(int iId, CXString csText, bool fSelected, bool fEnabled)
    : m_iId(iId), m_csText(csText), m_fEnabled(fEnabled), m_fSelected(fSelected), m_fSeparator(false) {}

PopupMenuData::PopupMenuData(bool)
    : m_iId(-1), m_csText(), m_fEnabled(true), m_fSelected(false), m_fSeparator(true) {}

PopupMenu::PopupMenu(HWND hOwner, HFONT hFont) : m_hOwner(hOwner), m_hFont(hFont) {}

PopupMenu::~PopupMenu() { doCleanup(); }

void PopupMenu::doCleanup() {
  if (m_hMenu != nullptr) DestroyMenu(m_hMenu);
  m_hMenu = nullptr;
  for (PopupMenuItem* p : m_vpItems) delete p;
  m_vpItems.clear();
}

void PopupMenu::initialize(const std::vector<PopupMenuData*>& krvEntries, int iFirstMenuId) {
  m_iFirstMenuId = iFirstMenuId;
  if (m_hMenu != nullptr) doCleanup();
  m_hMenu = CreatePopupMenu();
  if (m_hMenu == nullptr) {
    X_ASSERT((m_hMenu), u"");
    m_iNextMenuId = m_iFirstMenuId;
    return;
  }
  int iId = iFirstMenuId;
  for (const PopupMenuData* p : krvEntries) {
    if (p == nullptr) continue;
    if (p->isSeparator()) {
      AppendMenuW(m_hMenu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT uFlags = 0;
    if (!p->isEnabled()) uFlags |= MF_GRAYED | MF_DISABLED;
    if (p->isSelected()) uFlags |= MF_CHECKED;
    PopupMenuItem* pItem = new PopupMenuItem(m_hMenu, p, m_hFont, iId, uFlags);
    m_vpItems.push_back(pItem);
    pItem->appendMenu();
    ++iId;
  }
  m_iNextMenuId = iId;
}

const PopupMenuData* PopupMenu::displayMenu(POINT pt, bool fScreenCoordinates) {
  if (m_hMenu == nullptr) return nullptr;
  POINT ptShow = pt;
  if (!fScreenCoordinates) {
    RECT rc{pt.x, pt.y, pt.x + 10, pt.y + 10};
    MapDialogRect(m_hOwner, &rc);
    ptShow = POINT{rc.left, rc.top};
    ClientToScreen(m_hOwner, &ptShow);
  }
  const int iChosen = static_cast<int>(
      TrackPopupMenu(m_hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, ptShow.x, ptShow.y, 0, m_hOwner, nullptr));
  return getMenuItemData(iChosen);
}

PopupMenuItem* PopupMenu::findItem(int iId) const {
  for (PopupMenuItem* p : m_vpItems)
    if (p->getMenuId() == iId) return p;
  return nullptr;
}

const PopupMenuData* PopupMenu::getMenuItemData(int iId) const {
  const PopupMenuItem* p = findItem(iId);
  return p != nullptr ? p->getMenuItemData(iId) : nullptr;
}

int PopupMenu::getDisplayWidth(HWND hWnd, int iId) const {
  const PopupMenuItem* p = findItem(iId);
  return p != nullptr ? p->getDisplayWidth(hWnd) : 0;
}

bool PopupMenu::measureItem(WPARAM wParam, LPARAM lParam) {
  if (wParam != 0 || lParam == 0) return false;
  MEASUREITEMSTRUCT* pMis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
  if (!containsMenuItem(static_cast<int>(pMis->itemID))) return false;
  pMis->itemWidth = static_cast<UINT>(getDisplayWidth(m_hOwner, static_cast<int>(pMis->itemID)));
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Menu item %d width is %d", static_cast<int>(pMis->itemID),
              static_cast<int>(pMis->itemWidth));
  HDC hdc = GetDC(m_hOwner);
  if (hdc != nullptr && m_hFont != nullptr) {
    HGDIOBJ hOld = SelectObject(hdc, m_hFont);
    SIZE size{};
    if (hOld != nullptr && GetTextExtentPoint32W(hdc, u"O", 1, &size)) pMis->itemHeight = static_cast<UINT>(size.cy + 1);
    if (hOld != nullptr) SelectObject(hdc, hOld);
  }
  if (hdc != nullptr) ReleaseDC(m_hOwner, hdc);
  return true;
}

bool PopupMenu::drawItem(WPARAM wParam, LPARAM lParam) {
  if (wParam != 0 || lParam == 0) return false;
  DRAWITEMSTRUCT* pDis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  const PopupMenuItemRecord* pRecord = reinterpret_cast<const PopupMenuItemRecord*>(pDis->itemData);
  if (pRecord != nullptr && pRecord->pItem != nullptr) pRecord->pItem->drawItem(m_hOwner, pDis);
  return true;
}

PopupMenuItem::PopupMenuItem(HMENU hMenu, const PopupMenuData* pData, HFONT hFont, int iMenuId, UINT uFlags)
    : m_hMenu(hMenu), m_pData(pData), m_hFont(hFont), m_iMenuId(iMenuId), m_uFlags(uFlags) {}

PopupMenuItem::~PopupMenuItem() { delete m_pItemData; }

bool PopupMenuItem::appendMenu() {
  delete m_pItemData;
  m_pItemData = new PopupMenuItemRecord{MSAA_MENU_SIG, static_cast<DWORD>(m_pData->getDisplayString().GetLength()),
                                        const_cast<LPWSTR>(m_pData->getTextBuffer()), this};
  const BOOL f = AppendMenuW(m_hMenu, m_uFlags | MF_OWNERDRAW, static_cast<UINT_PTR>(m_iMenuId),
                             reinterpret_cast<LPCWSTR>(m_pItemData));
  SetMenuItemBitmaps(m_hMenu, static_cast<UINT>(m_iMenuId), MF_BYCOMMAND, nullptr, nullptr);
  return f != FALSE;
}

int PopupMenuItem::getDisplayWidth(HWND hWnd) const {
  HDC hdc = GetDC(hWnd);
  if (hdc == nullptr) return 0;
  int iWidth = 0;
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

int PopupMenuItem::getCheckWidth(tagDRAWITEMSTRUCT* pDis) const {
  SIZE size{};
  GetTextExtentPoint32W(pDis->hDC, u"0", 1, &size);
  return GetSystemMetrics(SM_CXMENUCHECK) + size.cx / 3;
}

void PopupMenuItem::getCheckStroke(const RECT& krc, bool fRightToLeft, POINT apt[3]) {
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

void PopupMenuItem::drawItem(HWND, tagDRAWITEMSTRUCT* pDis) {
  if (pDis == nullptr) return;
  if (pDis->CtlType != ODT_MENU) {
    X_ASSERT((pDis->CtlType == 1), u"");
    return;
  }
  HDC hdc = pDis->hDC;
  const COLORREF crOldText = GetTextColor(hdc), crOldBack = GetBkColor(hdc);
  HGDIOBJ hOldFont = SelectObject(hdc, m_hFont);
  if (hOldFont == nullptr) return;
  if ((pDis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
    if ((pDis->itemState & ODS_GRAYED) != 0) {
      SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    } else if ((pDis->itemState & ODS_SELECTED) != 0) {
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
    FillRect(hdc, &pDis->rcItem, hBack);
    DeleteObject(hBack);
    const LPCWSTR psz = m_pData->getTextBuffer();
    TextOutW(hdc, pDis->rcItem.left + getCheckWidth(pDis), pDis->rcItem.top, psz,
             static_cast<int>(std::char_traits<char16_t>::length(psz)));
    if ((m_uFlags & MF_CHECKED) != 0) {
      HPEN hPen = CreatePen(PS_SOLID, 1, GetTextColor(hdc));
      HGDIOBJ hOldPen = SelectObject(hdc, hPen);
      POINT apt[3];
      getCheckStroke(pDis->rcItem, TextResourceLoader::IsRightToLeftLanguage(), apt);
      for (int i = 0; i < 3; ++i) {
        MoveToEx(hdc, apt[0].x, apt[0].y + i, nullptr);
        LineTo(hdc, apt[1].x, apt[1].y + i);
        LineTo(hdc, apt[2].x, apt[2].y + i);
      }
      SelectObject(hdc, hOldPen);
      DeleteObject(hPen);
    }
  }
  SetTextColor(hdc, crOldText);
  SetBkColor(hdc, crOldBack);
  SelectObject(hdc, hOldFont);
}
