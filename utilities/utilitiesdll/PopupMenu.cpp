/*
 * Turns the caller's entries into a native popup menu, runs it and translates the chosen command
 * back into the caller's entry. Building the menu hands out consecutive menu ids, and later
 * lookups, measuring and the range test rely on those ids. While the menu is being tracked, the
 * owner window receives the measure and draw messages and must pass them on to this object.
 * Measuring finds the item by its id, while drawing finds it through the record attached to the
 * menu entry.
 */
#include "PopupMenu.h"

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
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiWindows.h"

PopupMenuData::PopupMenuData(int iId, CXString csText, bool fSelected, bool fEnabled)
    : m_iId(iId), m_csText(csText), m_fEnabled(fEnabled), m_fSelected(fSelected), m_fSeparator(false) {}

// The argument's value is ignored; its type alone selects this constructor.
PopupMenuData::PopupMenuData(bool)
    : m_iId(-1), m_csText(), m_fEnabled(true), m_fSelected(false), m_fSeparator(true) {}

PopupMenu::PopupMenu(HWND hOwner, HFONT hFont) : m_hOwner(hOwner), m_hFont(hFont) {}

PopupMenu::~PopupMenu() { doCleanup(); }

void PopupMenu::doCleanup() {
  // The menu goes first because its entries point to records that the items own and free. Clearing
  // both members afterwards lets this run again, from initialize as well as from the destructor.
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
    // Equal bounds make the id range empty, so containsMenuItem answers false for every id.
    m_iNextMenuId = m_iFirstMenuId;
    return;
  }
  // Ids should start above 0, because a cancelled menu reports 0. Null entries and separators use
  // up no id: A, separator, B starting at 100 gives A 100, B 101 and a next id of 102.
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
    // MapDialogRect converts rectangles only, so the point is given an arbitrary size of 10 and
    // just the top left corner is used afterwards. The owner has to be a dialog for this
    // conversion.
    RECT rc{pt.x, pt.y, pt.x + 10, pt.y + 10};
    MapDialogRect(m_hOwner, &rc);
    ptShow = POINT{rc.left, rc.top};
    ClientToScreen(m_hOwner, &ptShow);
  }
  // TPM_RETURNCMD makes the call return the chosen id instead of posting a command to the owner.
  // Cancelling returns 0, which matches no item and so yields null.
  const int iChosen = static_cast<int>(TrackPopupMenu(m_hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                                      ptShow.x, ptShow.y, 0, m_hOwner, nullptr));
  return getMenuItemData(iChosen);
}

PopupMenuItem* PopupMenu::findItem(int iId) const {
  for (PopupMenuItem* p : m_vpItems)
    if (p->getMenuId() == iId) return p;
  return nullptr;
}

// Expects the menu id assigned by initialize, not the entry's own getID. The result is the
// caller's object, not a copy.
const PopupMenuData* PopupMenu::getMenuItemData(int iId) const {
  const PopupMenuItem* p = findItem(iId);
  return p != nullptr ? p->getMenuItemData(iId) : nullptr;
}

int PopupMenu::getDisplayWidth(HWND hWnd, int iId) const {
  const PopupMenuItem* p = findItem(iId);
  return p != nullptr ? p->getDisplayWidth(hWnd) : 0;
}

bool PopupMenu::measureItem(WPARAM wParam, LPARAM lParam) {
  // A nonzero wParam means that a control sent the message, not a menu; false tells the owner that
  // it was not handled here.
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
    // The height is that of a capital letter's line in the menu font plus one pixel. Without a
    // device context or font, itemHeight keeps the value it arrived with.
    if (hOld != nullptr && GetTextExtentPoint32W(hdc, u"O", 1, &size))
      pMis->itemHeight = static_cast<UINT>(size.cy + 1);
    if (hOld != nullptr) SelectObject(hdc, hOld);
  }
  if (hdc != nullptr) ReleaseDC(m_hOwner, hdc);
  return true;
}

bool PopupMenu::drawItem(WPARAM wParam, LPARAM lParam) {
  if (wParam != 0 || lParam == 0) return false;
  DRAWITEMSTRUCT* pDis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  // The item data must be the record that appendMenu attached to the entry.
  const PopupMenuItemRecord* pRecord = reinterpret_cast<const PopupMenuItemRecord*>(pDis->itemData);
  if (pRecord != nullptr && pRecord->pItem != nullptr) pRecord->pItem->drawItem(m_hOwner, pDis);
  return true;
}
