#include "UiMenuBar.h"

#include <map>
#include <mutex>

#include "LastError.h"
#include "MenuInternals.h"
#include "UiWindows.h"

namespace {

constexpr LONG kcxMenuBarEntry = 60;
constexpr LONG kcyMenuBarItem = 19;

struct MenuBars {
  std::mutex mutex;
  std::map<HWND, HMENU> bars;
  std::map<HWND, int> redraws;
};

MenuBars& MenuBarTable() {
  static MenuBars* s_p = new MenuBars;
  return *s_p;
}

}  // namespace

HMENU CreateMenu() { return CreatePopupMenu(); }

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  if (!IsWindow(hWnd) || (hMenu != nullptr && !IsMenu(hMenu))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(MenuBarTable().mutex);
  if (hMenu == nullptr)
    MenuBarTable().bars.erase(hWnd);
  else
    MenuBarTable().bars[hWnd] = hMenu;
  return TRUE;
}

HMENU GetMenu(HWND hWnd) {
  std::lock_guard<std::mutex> lock(MenuBarTable().mutex);
  const auto it = MenuBarTable().bars.find(hWnd);
  return it != MenuBarTable().bars.end() && IsMenu(it->second) ? it->second : nullptr;
}

BOOL DrawMenuBar(HWND hWnd) {
  if (GetMenu(hWnd) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(MenuBarTable().mutex);
  ++MenuBarTable().redraws[hWnd];
  return TRUE;
}

bool uimenus::MenuBarItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
  RECT rcWindow{};
  const int kcItems = GetMenuItemCount(hMenu);
  if (lprcItem == nullptr || hMenu == nullptr || GetMenu(hWnd) != hMenu || kcItems < 0 ||
      uItem >= static_cast<UINT>(kcItems) || !GetWindowRect(hWnd, &rcWindow)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const LONG kx = rcWindow.left + static_cast<LONG>(uItem) * kcxMenuBarEntry;
  const LONG ky = rcWindow.top + GetSystemMetrics(SM_CYCAPTION);
  *lprcItem = RECT{kx, ky, kx + kcxMenuBarEntry, ky + kcyMenuBarItem};
  return TRUE;
}

int plat::MenuBarRedrawsForTesting(HWND hWnd) {
  std::lock_guard<std::mutex> lock(MenuBarTable().mutex);
  const auto it = MenuBarTable().redraws.find(hWnd);
  return it != MenuBarTable().redraws.end() ? it->second : 0;
}
