/*
 * Shows pop-up menus without a message loop of its own: TrackPopupMenuEx lays out and draws the
 * menu on a surface in memory, then asks a queued answer, or failing that the chooser, which
 * command is picked. While that callable runs it can hover entries, which redraws them, tells the
 * owner window and opens submenus as further levels, and it can read entries or save a picture.
 * The functions share one State under a mutex, which is released before messages are sent or
 * callables run, because those may call back into this code. An answer must be queued before its
 * menu opens.
 */
#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiExtText.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "UiPainting.h"
#include "GdiSurface.h"
#include "LastError.h"
#include "MenuInternals.h"
#include "UiPaint.h"
#include "UiPopupMenus.h"
#include "UiWindows.h"

// (Named to sort last among this library's sources, so that its unity
// batches stay as they are.)
namespace popuptracking {

constexpr int kBorder = 3;
constexpr int kTextHeight = 18;
constexpr int kSeparatorHeight = 9;
constexpr int kCheckRoom = 15;   // the check-mark column, as SM_CXMENUCHECK
constexpr int kArrowRoom = 16;   // the submenu arrow column

// One open menu. vRects runs parallel to vEntries, and spSurface holds the pixels of the area
// rcMenu.
struct Level {
  HMENU hMenu = nullptr;
  std::vector<uimenus::EntryView> vEntries;
  std::vector<RECT> vRects;  // on the screen
  RECT rcMenu{};
  std::shared_ptr<GdiSurface> spSurface;
  // -1 while no entry is highlighted.
  int iSelected = -1;
};

// The mutex covers all the other fields. fOpen is set before vLevels is filled, so a menu can be
// open while no level is listed yet.
struct State {
  std::mutex mutex;
  bool fOpen = false;
  HWND hwndOwner = nullptr;
  std::vector<Level> vLevels;     // the open menu first, then its open submenus
  // Lets SaveShownMenuPng write a picture between two menus.
  std::vector<Level> vLastShown;  // after closing
  // One answer is taken from the front for each menu tracked, even if that menu could not be
  // shown.
  std::deque<std::function<UINT(HMENU)>> qAnswers;
};

State& Tracking() {
  static State* s_p = new State;  // outlives every window
  return *s_p;
}

HFONT MenuFont() {
  static HFONT s_h = CreatePictureFont();
  return s_h;
}

UINT ItemState(const uimenus::EntryView& kr, bool fSelected) {
  UINT u = fSelected ? ODS_SELECTED : 0u;
  if ((kr.uFlags & MF_GRAYED) != 0) u |= ODS_GRAYED;
  if ((kr.uFlags & MF_DISABLED) != 0) u |= ODS_DISABLED;
  if ((kr.uFlags & MF_CHECKED) != 0) u |= ODS_CHECKED;
  return u;
}

void FillSolid(HDC hdc, const RECT& krc, COLORREF cr) {
  HBRUSH hbr = CreateSolidBrush(cr);
  FillRect(hdc, &krc, hbr);
  DeleteObject(hbr);
}

void Stroke(HDC hdc, COLORREF cr, std::initializer_list<POINT> ilPoints) {
  HPEN hPen = CreatePen(PS_SOLID, 1, cr);
  HGDIOBJ hOld = SelectObject(hdc, hPen);
  bool fFirst = true;
  for (const POINT& kpt : ilPoints) {
    if (fFirst)
      MoveToEx(hdc, kpt.x, kpt.y, nullptr);
    else
      LineTo(hdc, kpt.x, kpt.y);
    fFirst = false;
  }
  // The old pen goes back first, because a pen must not be deleted while it is selected into a DC.
  SelectObject(hdc, hOld);
  DeleteObject(hPen);
}

// One entry on the level's pixels (rectangles relative to the menu); an
// owner-drawn one by its owner.
void DrawEntry(HWND hwndOwner, const Level& krLevel, size_t i, UINT uAction) {
  const uimenus::EntryView& kr = krLevel.vEntries[i];
  const RECT& krcScreen = krLevel.vRects[i];
  // Screen coordinates become surface ones: an entry at screen x 103 in a menu whose left edge is
  // 100 is drawn at x 3.
  const RECT krc{krcScreen.left - krLevel.rcMenu.left, krcScreen.top - krLevel.rcMenu.top,
                 krcScreen.right - krLevel.rcMenu.left, krcScreen.bottom - krLevel.rcMenu.top};
  const bool kfSelected = static_cast<int>(i) == krLevel.iSelected;
  HDC hdc = CreateSurfaceDC(krLevel.spSurface);
  if (hdc == nullptr) return;
  if ((kr.uFlags & MF_SEPARATOR) != 0) {
    const LONG y = (krc.top + krc.bottom) / 2;
    FillSolid(hdc, RECT{krc.left + 2, y, krc.right - 2, y + 1}, GetSysColor(COLOR_BTNSHADOW));
  } else if ((kr.uFlags & MF_OWNERDRAW) != 0) {
    // Covers what was drawn for the previous state, so the owner's new drawing does not pile up on
    // the old one.
    FillSolid(hdc, krc, GetSysColor(COLOR_MENU));
    DRAWITEMSTRUCT o{};
    o.CtlType = ODT_MENU;
    // Must stay the same as the id OpenLevel sends with WM_MEASUREITEM, so that the owner sees one
    // identity for the entry in both messages.
    o.itemID = kr.hSubMenu != nullptr ? 0xFFFFFFFFu : kr.uId;
    o.itemAction = uAction;
    o.itemState = ItemState(kr, kfSelected);
    o.hwndItem = reinterpret_cast<HWND>(krLevel.hMenu);
    o.hDC = hdc;
    o.rcItem = krc;
    o.itemData = kr.ulData;
    SendMessageW(hwndOwner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&o));
  } else {
    // Grey text wins over highlighted text, while the background still follows the selection, so a
    // disabled entry shows that it is hovered.
    const bool kfGrey = (kr.uFlags & (MF_GRAYED | MF_DISABLED)) != 0;
    FillSolid(hdc, krc, GetSysColor(kfSelected ? COLOR_HIGHLIGHT : COLOR_MENU));
    const COLORREF kcrText =
        GetSysColor(kfGrey ? COLOR_GRAYTEXT : (kfSelected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    HGDIOBJ hOldFont = SelectObject(hdc, MenuFont());
    SetTextColor(hdc, kcrText);
    ExtTextOutW(hdc, krc.left + kCheckRoom + 4, krc.top + 2, 0, nullptr, kr.strText.c_str(),
                static_cast<UINT>(kr.strText.size()), nullptr);
    SelectObject(hdc, hOldFont);
    if ((kr.uFlags & MF_CHECKED) != 0) {
      const LONG y = (krc.top + krc.bottom) / 2;
      // With the entry's left at 3 the mark spans x 7 to 16, inside the check column that ends at
      // 18; the text starts at 22.
      Stroke(hdc, kcrText, {POINT{krc.left + 4, y}, POINT{krc.left + 7, y + 3}, POINT{krc.left + 13, y - 3}});
    }
  }
  // Outside the branches above, so an owner-drawn submenu entry also gets its arrow, on top of
  // what the owner drew.
  if (kr.hSubMenu != nullptr) {
    const LONG x = krc.right - 10, y = (krc.top + krc.bottom) / 2;
    Stroke(hdc, GetSysColor(COLOR_MENUTEXT), {POINT{x, y - 4}, POINT{x + 4, y}, POINT{x, y + 4}});
  }
  DeleteDC(hdc);
}

// Measures, places and draws a menu whose top left is at the point.
bool OpenLevel(HWND hwndOwner, HMENU hMenu, POINT pt, Level& rLevel) {
  // The level is still the caller's own and not yet in State, so the owner can be sent measuring
  // and drawing messages without the mutex held.
  rLevel = Level{};
  rLevel.hMenu = hMenu;
  if (!uimenus::EntriesOf(hMenu, rLevel.vEntries)) return false;
  // One pixel is enough, because text extents depend on the selected font and not on the size of
  // the surface.
  std::shared_ptr<GdiSurface> spMeasure = GdiSurface::Create(1, 1, false);
  HDC hdcMeasure = CreateSurfaceDC(spMeasure);
  HGDIOBJ hOldFont = hdcMeasure != nullptr ? SelectObject(hdcMeasure, MenuFont()) : nullptr;
  std::vector<SIZE> vSizes;
  // The least width of the entry column: a menu of very short entries is still 60 + 2 * 3 = 66
  // pixels wide.
  LONG cxMax = 60;
  for (const uimenus::EntryView& kr : rLevel.vEntries) {
    SIZE size{0, kTextHeight};
    if ((kr.uFlags & MF_SEPARATOR) != 0) {
      size.cy = kSeparatorHeight;
    } else if ((kr.uFlags & MF_OWNERDRAW) != 0) {
      MEASUREITEMSTRUCT mis{};
      mis.CtlType = ODT_MENU;
      mis.itemID = kr.hSubMenu != nullptr ? 0xFFFFFFFFu : kr.uId;
      // The height an owner gets if it leaves this field alone.
      mis.itemHeight = kTextHeight;
      mis.itemData = kr.ulData;
      SendMessageW(hwndOwner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      // The owner's width does not include the submenu arrow, so room for it is added here.
      size = SIZE{static_cast<LONG>(mis.itemWidth) + kArrowRoom, static_cast<LONG>(mis.itemHeight)};
    } else if (hdcMeasure != nullptr) {
      SIZE ext{};
      GetTextExtentPoint32W(hdcMeasure, kr.strText.c_str(), static_cast<int>(kr.strText.size()), &ext);
      // Must match the text offset in DrawEntry: a text 50 wide needs 50 + 15 + 4 + 16 = 85.
      size.cx = ext.cx + kCheckRoom + 4 + kArrowRoom;
    }
    cxMax = std::max(cxMax, size.cx);
    vSizes.push_back(size);
  }
  if (hdcMeasure != nullptr) {
    SelectObject(hdcMeasure, hOldFont);
    DeleteDC(hdcMeasure);
  }
  // Example: at point (100, 200) with a column 85 wide, a text entry covers 103..188 by 203..221,
  // a separator below it ends at 230, and the menu is 100..191 by 200..233.
  LONG y = pt.y + kBorder;
  for (const SIZE& ks : vSizes) {
    rLevel.vRects.push_back(RECT{pt.x + kBorder, y, pt.x + kBorder + cxMax, y + ks.cy});
    y += ks.cy;
  }
  rLevel.rcMenu = RECT{pt.x, pt.y, pt.x + cxMax + 2 * kBorder, y + kBorder};
  rLevel.spSurface = GdiSurface::Create(rLevel.rcMenu.right - rLevel.rcMenu.left, rLevel.rcMenu.bottom - rLevel.rcMenu.top,
                                        false);
  if (!rLevel.spSurface) return false;
  HDC hdc = CreateSurfaceDC(rLevel.spSurface);
  if (hdc != nullptr) {
    const RECT krcAll{0, 0, rLevel.spSurface->Width(), rLevel.spSurface->Height()};
    FillSolid(hdc, krcAll, GetSysColor(COLOR_MENU));
    HBRUSH hbr = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(hdc, &krcAll, hbr);
    DeleteObject(hbr);
    DeleteDC(hdc);
  }
  // Comes last because DrawEntry needs the finished rectangles and would otherwise be painted over
  // by the background. iSelected is still -1, so nothing is highlighted.
  for (size_t i = 0; i < rLevel.vEntries.size(); ++i) DrawEntry(hwndOwner, rLevel, i, ODA_DRAWENTIRE);
  return true;
}

// An entry with a submenu opens another level instead of giving a command, so it does not count as
// an answer.
bool Chooseable(const uimenus::EntryView& kr) {
  return (kr.uFlags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0 && kr.hSubMenu == nullptr;
}

// Appends the positions that lead from this menu to the command: one at position 1 in the submenu
// of entry 2 gives {2, 1}. A menu's own commands are tried before its submenus. A failed search
// leaves the path as it was, since each position pushed for a submenu is popped again.
bool FindIn(HMENU hMenu, UINT uCommand, std::vector<int>& rviPath, int iDepth) {
  std::vector<uimenus::EntryView> v;
  // The depth limit ends the recursion if a menu contains itself.
  if (iDepth > 16 || !uimenus::EntriesOf(hMenu, v)) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].hSubMenu == nullptr && (v[i].uFlags & MF_SEPARATOR) == 0 && v[i].uId == uCommand) {
      rviPath.push_back(static_cast<int>(i));
      return true;
    }
  }
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].hSubMenu == nullptr) continue;
    rviPath.push_back(static_cast<int>(i));
    if (FindIn(v[i].hSubMenu, uCommand, rviPath, iDepth + 1)) return true;
    rviPath.pop_back();
  }
  return false;
}

}  // namespace popuptracking

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS) {
  using namespace popuptracking;
  State& rState = Tracking();
  if (!IsMenu(hMenu) || !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(rState.mutex);
    if (rState.fOpen) {  // one menu at a time, as the platform tracks
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // Claimed before the lock is released, so a second menu opened from the owner's measuring or
    // drawing handler, or from another thread, is refused.
    rState.fOpen = true;
    rState.hwndOwner = hWnd;
    rState.vLevels.clear();
  }
  Level oTop;
  const bool kfShown = OpenLevel(hWnd, hMenu, POINT{x, y}, oTop);
  std::function<UINT(HMENU)> fnAnswer;
  {
    std::lock_guard<std::mutex> lock(rState.mutex);
    // The level becomes visible to the other functions once it is fully drawn. If it could not be
    // shown, vLevels stays empty and the check below finds no match for the answer.
    if (kfShown) rState.vLevels.push_back(std::move(oTop));
    if (!rState.qAnswers.empty()) {
      fnAnswer = std::move(rState.qAnswers.front());
      rState.qAnswers.pop_front();
    }
  }
  UINT uChosen = 0;
  if (fnAnswer) {
    // Runs without the lock, because the answer may hover entries or list them, and those
    // functions take the same mutex.
    uChosen = fnAnswer(hMenu);
  } else if (std::function<UINT(HMENU, POINT)> fnChooser = uimenus::Chooser()) {
    uChosen = fnChooser(hMenu, POINT{x, y});
  }
  // An answer counts if a level that is open now holds it as an enabled command. A command in a
  // submenu therefore needs that submenu opened by hovering first; otherwise it becomes 0, as if
  // the menu had been dismissed.
  bool fKnown = false;
  {
    std::lock_guard<std::mutex> lock(rState.mutex);
    for (const Level& kr : rState.vLevels)
      for (const uimenus::EntryView& krEntry : kr.vEntries)
        if (Chooseable(krEntry) && krEntry.uId == uChosen) fKnown = true;
  }
  if (!fKnown) uChosen = 0;
  // Flags of 0xFFFF with a null menu tell the owner that the menu has closed. fOpen is still set
  // here, so a menu opened from the handler is refused.
  SendMessageW(hWnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  {
    std::lock_guard<std::mutex> lock(rState.mutex);
    rState.vLastShown = std::move(rState.vLevels);
    rState.vLevels.clear();
    rState.fOpen = false;
    rState.hwndOwner = nullptr;
  }
  // The caller gets the id, or 0 for no choice, and no command is posted. Without this flag the
  // choice arrives later as a posted WM_COMMAND, and TRUE does not tell whether anything was
  // chosen.
  if ((uFlags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(uChosen);
  if (uChosen != 0) PostMessageW(hWnd, WM_COMMAND, uChosen, 0);
  return TRUE;
}

BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
  using namespace popuptracking;
  if (lprcItem == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(Tracking().mutex);
    for (const Level& kr : Tracking().vLevels) {
      if (kr.hMenu != hMenu) continue;
      // uItem is a position, not a command id. A position past the end of an open menu fails here
      // and does not fall through to the menu bar.
      if (uItem >= kr.vRects.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      *lprcItem = kr.vRects[uItem];
      return TRUE;
    }
  }
  // Not an open pop-up menu: an entry of the window's menu bar.
  return uimenus::MenuBarItemRect(hWnd, hMenu, uItem, lprcItem) ? TRUE : FALSE;
}

void plat::QueueMenuAnswer(std::function<UINT(HMENU)> fnAnswer) {
  std::lock_guard<std::mutex> lock(popuptracking::Tracking().mutex);
  popuptracking::Tracking().qAnswers.push_back(std::move(fnAnswer));
}

// The result is a copy taken under the lock, empty if the menu is not open. Its indexes are the
// positions that HoverMenuEntry takes.
std::vector<plat::ShownMenuEntry> plat::ShownMenuEntries(HMENU hMenu) {
  using namespace popuptracking;
  std::vector<ShownMenuEntry> v;
  std::lock_guard<std::mutex> lock(Tracking().mutex);
  for (const Level& kr : Tracking().vLevels) {
    if (kr.hMenu != hMenu) continue;
    for (size_t i = 0; i < kr.vEntries.size(); ++i) {
      const uimenus::EntryView& krEntry = kr.vEntries[i];
      v.push_back(ShownMenuEntry{krEntry.uFlags, krEntry.uId, krEntry.strText, krEntry.hSubMenu, kr.vRects[i]});
    }
    break;
  }
  return v;
}

// Moves the highlight as the mouse would. A separator, a position out of range or a menu that is
// not open returns false and changes nothing; a disabled entry can be hovered.
bool plat::HoverMenuEntry(HMENU hMenu, int nPos) {
  using namespace popuptracking;
  State& rState = Tracking();
  HWND hwndOwner = nullptr;
  Level oLevel;  // a copy to draw on (the surface is shared)
  int iOld = -1;
  {
    std::lock_guard<std::mutex> lock(rState.mutex);
    auto it = std::find_if(rState.vLevels.begin(), rState.vLevels.end(),
                           [&](const Level& kr) { return kr.hMenu == hMenu; });
    if (it == rState.vLevels.end() || nPos < 0 || static_cast<size_t>(nPos) >= it->vEntries.size() ||
        (it->vEntries[static_cast<size_t>(nPos)].uFlags & MF_SEPARATOR) != 0)
      return false;
    // Deeper submenus close.
    rState.vLevels.erase(it + 1, rState.vLevels.end());
    // The erase made the found level the last one, so back() is the hovered menu from here on.
    iOld = rState.vLevels.back().iSelected;
    rState.vLevels.back().iSelected = nPos;
    oLevel = rState.vLevels.back();
    hwndOwner = rState.hwndOwner;
  }
  // The old entry is repainted without its highlight before the new one is drawn. Hovering the
  // same entry again needs just the second drawing.
  if (iOld >= 0 && iOld != nPos) {
    oLevel.iSelected = -1;
    DrawEntry(hwndOwner, oLevel, static_cast<size_t>(iOld), ODA_SELECT);
  }
  oLevel.iSelected = nPos;
  DrawEntry(hwndOwner, oLevel, static_cast<size_t>(nPos), ODA_SELECT);
  const uimenus::EntryView& krEntry = oLevel.vEntries[static_cast<size_t>(nPos)];
  const bool kfPopup = krEntry.hSubMenu != nullptr;
  const UINT kuFlags = (krEntry.uFlags & 0x7FFFu) | MF_HILITE | MF_MOUSESELECT | (kfPopup ? MF_POPUP : 0u);
  // WM_MENUSELECT carries the position for an entry that opens a submenu, and the command id for
  // any other.
  const UINT kuItem = kfPopup ? static_cast<UINT>(nPos) : krEntry.uId;
  SendMessageW(hwndOwner, WM_MENUSELECT, MAKEWPARAM(kuItem & 0xFFFFu, kuFlags & 0xFFFFu),
               reinterpret_cast<LPARAM>(hMenu));
  if (kfPopup) {
    Level oSub;
    const RECT& krc = oLevel.vRects[static_cast<size_t>(nPos)];
    // The submenu overlaps its parent by 2 pixels and starts one border higher, which lines up the
    // entries: a hovered entry with top 221 puts the menu at 218 and its first entry at 221.
    if (OpenLevel(hwndOwner, krEntry.hSubMenu, POINT{oLevel.rcMenu.right - 2, krc.top - kBorder}, oSub)) {
      std::lock_guard<std::mutex> lock(rState.mutex);
      // The owner handled messages while the lock was free, so the levels may have changed. The
      // submenu is dropped unless the hovered menu is still the deepest one open.
      if (!rState.vLevels.empty() && rState.vLevels.back().hMenu == hMenu) rState.vLevels.push_back(std::move(oSub));
    }
  }
  return true;
}

bool plat::SaveShownMenuPng(const std::string& krstrPath) {
  using namespace popuptracking;
  std::vector<Level> v;
  {
    std::lock_guard<std::mutex> lock(Tracking().mutex);
    v = Tracking().fOpen ? Tracking().vLevels : Tracking().vLastShown;
  }
  if (v.empty()) return false;
  RECT rcAll = v.front().rcMenu;
  for (const Level& kr : v) {
    rcAll.left = std::min(rcAll.left, kr.rcMenu.left);
    rcAll.top = std::min(rcAll.top, kr.rcMenu.top);
    rcAll.right = std::max(rcAll.right, kr.rcMenu.right);
    rcAll.bottom = std::max(rcAll.bottom, kr.rcMenu.bottom);
  }
  std::shared_ptr<GdiSurface> sp = GdiSurface::Create(rcAll.right - rcAll.left, rcAll.bottom - rcAll.top, false);
  if (!sp) return false;
  HDC hdc = CreateSurfaceDC(sp);
  if (hdc != nullptr) {
    // White shows wherever the enclosing rectangle is not covered by a menu.
    FillSolid(hdc, RECT{0, 0, sp->Width(), sp->Height()}, RGB(255, 255, 255));
    DeleteDC(hdc);
  }
  // Parents come before their submenus, so a submenu covers the strip where they overlap. Offsets
  // count from the enclosing corner: menus at x 100 and 189 land at 0 and 89.
  for (const Level& kr : v) {
    if (!kr.spSurface) continue;
    GdiSurface::Draw(*sp, kr.rcMenu.left - rcAll.left, kr.rcMenu.top - rcAll.top, kr.spSurface->Width(),
                     kr.spSurface->Height(), *kr.spSurface, 0, 0, kr.spSurface->Width(), kr.spSurface->Height(), false,
                     0);
  }
  return sp->WritePng(krstrPath.c_str());
}

// The path is left alone if no menu is open, and comes back empty if the command is not found.
bool plat::FindMenuCommand(UINT uCommand, std::vector<int>& rviPath) {
  using namespace popuptracking;
  HMENU hTop = nullptr;
  {
    std::lock_guard<std::mutex> lock(Tracking().mutex);
    if (Tracking().vLevels.empty()) return false;
    hTop = Tracking().vLevels.front().hMenu;
  }
  rviPath.clear();
  return FindIn(hTop, uCommand, rviPath, 0);
}

// The queued answer first runs fnWhileOpen, then hovers along the path, which opens the submenus
// on the way so that TrackPopupMenuEx accepts the command. For {2, 1} it hovers entry 2 of the top
// menu, then entry 1 of the submenu that opened.
void plat::DialogRobot::PickMenuItem(UINT uCommand, std::function<void(HMENU)> fnWhileOpen) {
  QueueMenuAnswer([uCommand, fn = std::move(fnWhileOpen)](HMENU hMenu) -> UINT {
    if (fn) fn(hMenu);
    std::vector<int> viPath;
    // An id that was not found is left to TrackPopupMenuEx, which turns it into 0 if no open level
    // holds it.
    if (!FindMenuCommand(uCommand, viPath)) return uCommand;
    HMENU h = hMenu;
    for (size_t i = 0; i < viPath.size(); ++i) {
      HoverMenuEntry(h, viPath[i]);
      if (i + 1 < viPath.size()) {
        std::vector<ShownMenuEntry> v = ShownMenuEntries(h);
        if (static_cast<size_t>(viPath[i]) >= v.size()) break;
        h = v[static_cast<size_t>(viPath[i])].hSubMenu;
      }
    }
    return uCommand;
  });
}

void plat::DialogRobot::DismissMenu(std::function<void(HMENU)> fnWhileOpen) {
  QueueMenuAnswer([fn = std::move(fnWhileOpen)](HMENU hMenu) -> UINT {
    if (fn) fn(hMenu);
    // 0 means nothing was chosen, so no WM_COMMAND follows.
    return 0;
  });
}
