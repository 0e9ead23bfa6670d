#pragma once
// A property sheet's pages and controls as the sheet tests find them: a page
// by its title, a control by its class, and what a window shows.
#include <functional>
#include <string>
#include <vector>

#include "ChildWindows.h"
#include "CommonPropertySheetUi.h"
#include "PropertySheets.h"
#include "UiWindows.h"

namespace ordantest {

// The sheet's page of that title, shown as a page change shows it
// (PSM_SETCURSEL), and its index; null when the sheet has none.
inline HWND ShowSheetPage(HWND hFrame, const std::u16string& krstrTitle, int* piIndex = nullptr) {
  const std::vector<HWND> kvPages = plat::PropertySheetPages(hFrame);
  for (size_t i = 0; i < kvPages.size(); ++i) {
    if (plat::PropertySheetPageTitle(hFrame, int(i)) != krstrTitle) continue;
    SendMessageW(hFrame, PSM_SETCURSEL, WPARAM(i), 0);
    if (piIndex != nullptr) *piIndex = int(i);
    // The pages as they are after the change: a page is made when first shown.
    return plat::PropertySheetPages(hFrame)[i];
  }
  return nullptr;
}

inline std::u16string WindowClass(HWND h) {
  char16_t sz[64] = {};
  GetClassNameW(h, sz, 64);
  return sz;
}

inline std::u16string WindowText(HWND h) {
  char16_t sz[260] = {};
  GetWindowTextW(h, sz, 260);
  return sz;
}

// The first visible window under the page of that class that fits; null
// when none does.
inline HWND FindShownControl(HWND hPage, const std::u16string& krstrClass,
                             const std::function<bool(HWND)>& krfnFits = {}) {
  if (hPage == nullptr) return nullptr;
  for (HWND h : ChildWindows(hPage))
    if (WindowClass(h) == krstrClass && IsWindowVisible(h) && (!krfnFits || krfnFits(h))) return h;
  return nullptr;
}

// The sheet host a test's UI calls back through its property-sheet callback
// (CallSheetHost): the one the test points SheetHost() at, none between tests.
inline plat::CommonPropertySheetUi*& SheetHost() {
  static plat::CommonPropertySheetUi* s_pHost = nullptr;
  return s_pHost;
}
inline LONG_PTR CallSheetHost(HANDLE, UINT uFunction, LPARAM lParam1, LPARAM lParam2) {
  return SheetHost() != nullptr ? SheetHost()->Call(uFunction, lParam1, lParam2) : 0;
}

}  // namespace ordantest
