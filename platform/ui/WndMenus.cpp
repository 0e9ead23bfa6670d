/*
 * Win32 menu calls are answered from in-process tables, and nothing is drawn here. A menu handle
 * is a key into one mutex-guarded table that holds each menu's list of entries. TrackPopupMenu
 * copies that list, lets the window measure its owner-drawn entries, then asks an installed
 * callback which command was picked. System menus sit in a second table from window to menu
 * handle; they are built on first request through the same public calls and hold ordinary entries.
 */
#include "UiMenus.h"
#include "UiMenuBar.h"
#include "UiMenuResources.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LastError.h"
#include "MenuInternals.h"
#include "UiDialogs.h"
#include "UiPopupMenus.h"
#include "UiSystemWords.h"
#include "UiWindows.h"

// (Named to sort last among this library's sources, so that its unity
// batches stay as they are.)
namespace {

// An entry's type and state bits share uFlags. ulData holds the caller's own value, which for an
// owner-drawn entry stands in the place of text.
struct MenuEntry {
  UINT uFlags;
  UINT_PTR uId;
  ULONG_PTR ulData;
  std::u16string strText;
  HMENU hSubMenu = nullptr;  // a popup entry's menu, destroyed with this one
};

struct MenuTable {
  std::mutex mutex;
  std::map<HMENU, std::vector<MenuEntry>> menus;
  // Handles are plain numbers, 0x5000, then 0x5001 and so on. They are only looked up, not
  // dereferenced, and a destroyed menu's number is not handed out again.
  uintptr_t uNext = 0x5000;
  std::function<UINT(HMENU, POINT)> fnChooser;
};

// The table is allocated once and not freed, so a menu call made while static objects are being
// destroyed still finds it.
MenuTable& Menus() {
  static MenuTable* s_pTable = new MenuTable;
  return *s_pTable;
}

// Call with the table's mutex held; the pointer returned is good only until the list changes. By
// position, uId is an index and separators count. By command the first match wins and separators
// are passed over, since their stored id of 0 would otherwise match a search for command 0.
const MenuEntry* FindMenuEntry(const std::vector<MenuEntry>& krEntries, UINT uId, UINT uFlags) {
  if ((uFlags & MF_BYPOSITION) != 0) return uId < krEntries.size() ? &krEntries[uId] : nullptr;
  for (const MenuEntry& k : krEntries)
    if ((k.uFlags & MF_SEPARATOR) == 0 && k.uId == uId) return &k;
  return nullptr;
}

}  // namespace

HMENU CreatePopupMenu() {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  HMENU h = reinterpret_cast<HMENU>(Menus().uNext++);
  // Indexing the map creates the empty entry list, and that is what makes the handle valid to the
  // other calls.
  Menus().menus[h];
  return h;
}

BOOL DestroyMenu(HMENU hMenu) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  if (it == Menus().menus.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The menus of popup entries go with it, as far down as they nest.
  std::vector<HMENU> vPending;
  // The submenu handles are gathered before the erase, which frees the entries holding them. A
  // work list is used because calling DestroyMenu again would lock a mutex this thread already
  // holds.
  for (const MenuEntry& k : it->second)
    if (k.hSubMenu != nullptr) vPending.push_back(k.hSubMenu);
  Menus().menus.erase(it);
  while (!vPending.empty()) {
    HMENU h = vPending.back();
    vPending.pop_back();
    auto itSub = Menus().menus.find(h);
    // A submenu may be gone already, destroyed on its own or reached through two entries. Since a
    // menu is erased when it is visited, this test also ends the walk if menus refer to each
    // other.
    if (itSub == Menus().menus.end()) continue;
    for (const MenuEntry& k : itSub->second)
      if (k.hSubMenu != nullptr) vPending.push_back(k.hSubMenu);
    Menus().menus.erase(itSub);
  }
  return TRUE;
}

BOOL IsMenu(HMENU hMenu) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  return Menus().menus.count(hMenu) != 0;
}

BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  if (it == Menus().menus.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  MenuEntry e{uFlags, (uFlags & MF_SEPARATOR) != 0 ? 0 : uIDNewItem, 0, {}};
  if ((uFlags & MF_POPUP) != 0) {
    // The identifier is the popup's menu; the entry itself has no command.
    HMENU hSub = reinterpret_cast<HMENU>(uIDNewItem);
    // A popup entry needs a live menu other than the one it is added to. The check comes before
    // the push, so a refused call leaves the list as it was.
    if (hSub == hMenu || Menus().menus.count(hSub) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    e.hSubMenu = hSub;
    // GetMenuItemID reports this same value for a popup entry, as the cast to UINT keeps all 32
    // bits.
    e.uId = static_cast<UINT_PTR>(0xFFFFFFFFu);
  }
  // For an owner-drawn entry lpNewItem is an opaque value of the program. It is kept as a number,
  // because reading it as a string could run through arbitrary memory.
  if ((uFlags & MF_OWNERDRAW) != 0)
    e.ulData = reinterpret_cast<ULONG_PTR>(lpNewItem);
  else if (lpNewItem != nullptr && (uFlags & MF_SEPARATOR) == 0)
    e.strText = lpNewItem;
  it->second.push_back(e);
  return TRUE;
}

int GetMenuItemCount(HMENU hMenu) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  // -1 means an unknown handle, which sets it apart from an empty menu's 0.
  return it == Menus().menus.end() ? -1 : static_cast<int>(it->second.size());
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  // The sign is tested before the cast, since -1 as a size_t would be a huge index.
  if (it == Menus().menus.end() || nPos < 0 || static_cast<size_t>(nPos) >= it->second.size()) return 0xFFFFFFFFu;
  return static_cast<UINT>(it->second[static_cast<size_t>(nPos)].uId);
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  if (it == Menus().menus.end()) return 0xFFFFFFFFu;
  const MenuEntry* p = FindMenuEntry(it->second, uId, uFlags);
  return p == nullptr ? 0xFFFFFFFFu : p->uFlags;
}

// The bitmap parameters are unnamed and not stored, so the call changes nothing in the menu.
BOOL SetMenuItemBitmaps(HMENU hMenu, UINT uPosition, UINT uFlags, HBITMAP, HBITMAP) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  if (it == Menus().menus.end()) return FALSE;
  // Only whether the entry exists: by command the newest entries are looked at first.
  if ((uFlags & MF_BYPOSITION) != 0) return FindMenuEntry(it->second, uPosition, uFlags) != nullptr;
  for (auto itEntry = it->second.rbegin(); itEntry != it->second.rend(); ++itEntry)
    if ((itEntry->uFlags & MF_SEPARATOR) == 0 && itEntry->uId == uPosition) return TRUE;
  return FALSE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
  std::vector<MenuEntry> vEntries;
  std::function<UINT(HMENU, POINT)> fnChooser;
  {
    std::lock_guard<std::mutex> lock(Menus().mutex);
    auto it = Menus().menus.find(hMenu);
    if (it == Menus().menus.end() || !IsWindow(hWnd)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Both copies are taken so that the lock is free while the window procedure and the chooser
    // run. Either may call menu functions, and those lock the same non-recursive mutex.
    vEntries = it->second;
    fnChooser = Menus().fnChooser;
  }
  for (const MenuEntry& k : vEntries) {
    if ((k.uFlags & MF_OWNERDRAW) == 0) continue;
    // The window gets the entry's id and data as it would for a real measurement; the size it
    // writes back is dropped.
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = static_cast<UINT>(k.uId);
    mis.itemData = k.ulData;
    SendMessageW(hWnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
  }
  // With no chooser installed the result is 0, the same as a menu closed without a choice.
  UINT uChosen = fnChooser ? fnChooser(hMenu, POINT{x, y}) : 0;
  bool fKnown = false;
  // The chooser's answer counts only if it names an entry that can be picked. If it returns 7
  // while entry 7 is grayed, the choice becomes 0 and no command is posted.
  for (const MenuEntry& k : vEntries)
    if ((k.uFlags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0 && k.uId == uChosen) fKnown = true;
  if (!fKnown) uChosen = 0;
  // With TPM_RETURNCMD the command is the return value and the window is not told. Without it the
  // command is posted, and TRUE comes back even when nothing was chosen.
  if ((uFlags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(uChosen);
  if (uChosen != 0) PostMessageW(hWnd, WM_COMMAND, uChosen, 0);
  return TRUE;
}

// The answers are constants, so layouts built on them come out the same on any machine. An index
// not listed gives 0.
int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 15;
    // The headless screen (its work area leaves 40 pixels for the task bar).
    case 0: return 1920;   // SM_CXSCREEN
    case 1: return 1080;   // SM_CYSCREEN
    case SM_CYCAPTION: return 23;
    case SM_CXVSCROLL: return 17;
    case SM_CYEDGE: return 2;
    case SM_CYMENUSIZE: return 19;
    default: return 0;
  }
}

namespace plat {

// The new chooser replaces the old one; an empty function takes it away, after which tracking
// chooses nothing.
void SetPopupMenuChooser(std::function<UINT(HMENU, POINT)> fnChooser) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  Menus().fnChooser = std::move(fnChooser);
}

ULONG_PTR GetMenuItemDataForTesting(HMENU hMenu, int nPos) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  if (it == Menus().menus.end() || nPos < 0 || static_cast<size_t>(nPos) >= it->second.size()) return 0;
  return it->second[static_cast<size_t>(nPos)].ulData;
}

}  // namespace plat

// Fills rv with copies, so the caller can use them without the lock. For an unknown handle rv
// keeps its former contents.
bool uimenus::EntriesOf(HMENU hMenu, std::vector<uimenus::EntryView>& rv) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  if (it == Menus().menus.end()) return false;
  rv.clear();
  for (const MenuEntry& k : it->second)
    rv.push_back(EntryView{k.uFlags, static_cast<UINT>(k.uId), k.ulData, k.strText, k.hSubMenu});
  return true;
}

// A copy is returned so that the caller can run the chooser after the lock is released.
std::function<UINT(HMENU, POINT)> uimenus::Chooser() {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  return Menus().fnChooser;
}

BOOL InsertMenuItemW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPCMENUITEMINFOW lpmii) {
  // The shorter form of the structure, without the trailing bitmap handle, is accepted too.
  if (lpmii == nullptr || lpmii->cbSize < sizeof(MENUITEMINFOW) - sizeof(HBITMAP)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  if (it == Menus().menus.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::vector<MenuEntry>& rEntries = it->second;
  size_t iAt = rEntries.size();
  if (fByPosition) {
    // A position past the end appends: with three entries, uItem 9 leaves iAt at 3.
    if (uItem < rEntries.size()) iAt = uItem;
  } else {
    // One past the append position serves as "not found". With three entries that is 4, whereas 3
    // would be a valid place to insert.
    iAt = rEntries.size() + 1;
    for (size_t i = 0; i < rEntries.size(); ++i)
      if ((rEntries[i].uFlags & MF_SEPARATOR) == 0 && rEntries[i].uId == uItem) {
        iAt = i;
        break;
      }
    if (iAt > rEntries.size()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  const UINT uType = (lpmii->fMask & (MIIM_FTYPE | MIIM_TYPE)) != 0 ? lpmii->fType : MFT_STRING;
  const bool fSeparator = (uType & MFT_SEPARATOR) != 0;
  // Type and state are merged into one word because GetMenuState, EnableMenuItem and
  // TrackPopupMenu look for the state bits there.
  MenuEntry e{uType | ((lpmii->fMask & MIIM_STATE) != 0 ? lpmii->fState : 0u), 0, 0, {}};
  if (!fSeparator && (lpmii->fMask & MIIM_ID) != 0) e.uId = lpmii->wID;
  if (!fSeparator && (lpmii->fMask & MIIM_SUBMENU) != 0 && lpmii->hSubMenu != nullptr) {
    if (lpmii->hSubMenu == hMenu || Menus().menus.count(lpmii->hSubMenu) == 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Unlike a popup added by AppendMenuW, this entry keeps the id given in wID.
    e.hSubMenu = lpmii->hSubMenu;
    e.uFlags |= MF_POPUP;
  }
  if ((lpmii->fMask & MIIM_DATA) != 0) e.ulData = lpmii->dwItemData;
  // MIIM_TYPE is the older mask that covers type and text together, so either bit lets the text
  // in.
  if (!fSeparator && (lpmii->fMask & (MIIM_STRING | MIIM_TYPE)) != 0 && lpmii->dwTypeData != nullptr)
    e.strText = lpmii->dwTypeData;
  rEntries.insert(rEntries.begin() + static_cast<std::ptrdiff_t>(iAt), e);
  return TRUE;
}

// cchMax counts the terminator: a ten-character text with cchMax 5 copies four characters and
// returns 4. Without a buffer the full length comes back, 10 here. A result of 0 can mean no such
// entry or an entry with empty text.
int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT uFlags) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  if (it == Menus().menus.end()) return 0;
  const MenuEntry* pEntry = FindMenuEntry(it->second, uIDItem, uFlags);
  if (pEntry == nullptr) return 0;
  const int cchText = static_cast<int>(pEntry->strText.size());
  if (lpString == nullptr || cchMax <= 0) return cchText;
  const int cchCopy = cchText < cchMax - 1 ? cchText : cchMax - 1;
  pEntry->strText.copy(lpString, static_cast<size_t>(cchCopy));
  lpString[cchCopy] = 0;
  return cchCopy;
}

// ---- system menus ----

#include "UiSystemMenu.h"

namespace {

// This mutex is separate from the menu table's, and the code below releases it before calling a
// menu function, so the two locks are not nested.
struct SystemMenuTable {
  std::mutex mutex;
  std::map<HWND, HMENU> menus;
};

SystemMenuTable& SystemMenus() {
  static SystemMenuTable* s_p = new SystemMenuTable;  // outlives every window
  return *s_p;
}

// The menu table's mutex must not be held here, as AppendMenuW takes it for each entry.
void FillStandardSystemMenu(HMENU hMenu) {
  using uidialogs::SystemWord;
  using uidialogs::SystemWordText;
  AppendMenuW(hMenu, MF_STRING, SC_RESTORE, SystemWordText(SystemWord::MenuRestore));
  AppendMenuW(hMenu, MF_STRING, SC_MOVE, SystemWordText(SystemWord::MenuMove));
  AppendMenuW(hMenu, MF_STRING, SC_SIZE, SystemWordText(SystemWord::MenuSize));
  AppendMenuW(hMenu, MF_STRING, SC_MINIMIZE, SystemWordText(SystemWord::MenuMinimize));
  AppendMenuW(hMenu, MF_STRING, SC_MAXIMIZE, SystemWordText(SystemWord::MenuMaximize));
  AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(hMenu, MF_STRING, SC_CLOSE, SystemWordText(SystemWord::MenuClose));
}

}  // namespace

// The first call builds the menu and remembers it; later calls return the same handle, so changes
// a program makes to it last. With bRevert set the remembered menu is destroyed and null returned,
// and the next plain call builds a standard one.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
  if (!IsWindow(hWnd)) return nullptr;
  HMENU hOld = nullptr;
  {
    std::lock_guard<std::mutex> lock(SystemMenus().mutex);
    auto it = SystemMenus().menus.find(hWnd);
    if (it != SystemMenus().menus.end()) {
      if (!bRevert) return it->second;
      hOld = it->second;
      SystemMenus().menus.erase(it);
    }
  }
  if (hOld != nullptr) DestroyMenu(hOld);
  if (bRevert) return nullptr;
  HMENU hMenu = CreatePopupMenu();
  FillStandardSystemMenu(hMenu);
  std::lock_guard<std::mutex> lock(SystemMenus().mutex);
  SystemMenus().menus[hWnd] = hMenu;
  return hMenu;
}

// Posts the command only if the window's system menu still lists it, so an entry the program has
// taken out or renumbered cannot be chosen. The menu is built first if nobody has asked for it
// yet.
bool plat::ChooseSystemMenuItem(HWND hWnd, UINT uId) {
  HMENU hMenu = nullptr;
  {
    std::lock_guard<std::mutex> lock(SystemMenus().mutex);
    auto it = SystemMenus().menus.find(hWnd);
    if (it != SystemMenus().menus.end()) hMenu = it->second;
  }
  if (hMenu == nullptr) hMenu = GetSystemMenu(hWnd, FALSE);
  if (hMenu == nullptr) return false;
  const int kc = GetMenuItemCount(hMenu);
  bool fFound = false;
  for (int i = 0; i < kc && !fFound; ++i) fFound = GetMenuItemID(hMenu, i) == uId;
  if (!fFound) return false;
  return PostMessageW(hWnd, WM_SYSCOMMAND, uId, 0) != FALSE;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMenu);
  if (it == Menus().menus.end()) return -1;
  // The cast is sound because the list itself is not const and the lock is held throughout the
  // change.
  MenuEntry* p = const_cast<MenuEntry*>(FindMenuEntry(it->second, uIDEnableItem, uEnable & MF_BYPOSITION));
  if (p == nullptr) return -1;
  const UINT kuPrevious = p->uFlags & (MF_GRAYED | MF_DISABLED);
  // Both bits are cleared before the new ones go in, because MF_ENABLED is 0 and could not clear
  // anything by itself. Enabling a grayed entry thus returns MF_GRAYED and leaves neither bit set.
  p->uFlags = (p->uFlags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(kuPrevious);
}

BOOL ModifyMenuW(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
  std::lock_guard<std::mutex> lock(Menus().mutex);
  auto it = Menus().menus.find(hMnu);
  if (it == Menus().menus.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  MenuEntry* p = const_cast<MenuEntry*>(FindMenuEntry(it->second, uPosition, uFlags & MF_BYPOSITION));
  if (p == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // MF_BYPOSITION only says how to find the entry, so it is kept out of the stored flags.
  p->uFlags = uFlags & ~MF_BYPOSITION;
  p->uId = (uFlags & MF_SEPARATOR) != 0 ? 0 : uIDNewItem;
  // Text and data are both reset first, so an entry that turns from text to owner-drawn, or back,
  // keeps nothing of its former kind.
  p->strText.clear();
  p->ulData = 0;
  if ((uFlags & MF_OWNERDRAW) != 0)
    p->ulData = reinterpret_cast<ULONG_PTR>(lpNewItem);
  else if (lpNewItem != nullptr && (uFlags & MF_SEPARATOR) == 0)
    p->strText = lpNewItem;
  return TRUE;
}
