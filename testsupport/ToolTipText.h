#pragma once
// What a tooltip window holds for one of its tools.
#include <string>

#include "UiDialogs.h"
#include "UiWindows.h"

namespace ordantest {

// The text of the tool uId of hwndOwner in the tooltip window hwndTips;
// empty when it has no such tool.
inline std::u16string ToolTipText(HWND hwndTips, HWND hwndOwner, UINT_PTR uId) {
  WCHAR sz[1024] = {};
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = hwndOwner;
  ti.uId = uId;
  ti.lpszText = sz;
  SendMessageW(hwndTips, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&ti));
  return sz;
}

}  // namespace ordantest
