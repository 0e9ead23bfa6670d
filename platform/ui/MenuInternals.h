#pragma once
// The menu table's entries as the tracking of pop-up menus reads them.
#include <functional>
#include <string>
#include <vector>

#include "UiTypes.h"

namespace uimenus {

struct EntryView {
  UINT uFlags;
  UINT uId;
  ULONG_PTR ulData;
  std::u16string strText;
  HMENU hSubMenu;
};

// False for a handle that is no menu.
bool EntriesOf(HMENU hMenu, std::vector<EntryView>& rv);
// The screen rectangle of entry uItem of the window's menu bar hMenu; false
// with the last error set when hMenu has no such entry or the window is gone.
bool MenuBarItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem);
// The chooser that tests set for TrackPopupMenu (empty: none).
std::function<UINT(HMENU, POINT)> Chooser();

}  // namespace uimenus
