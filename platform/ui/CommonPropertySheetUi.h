#pragma once
// The common property-sheet UI that a core driver hosts a plug-in's pages
// in: pages come through its sheet function (1 adds a page from a
// PROPSHEETPAGEW, 7 names the start page), and Show runs them as one
// property sheet. Pages that are never shown are destroyed with it.
#include <vector>

#include "PropertySheets.h"

#define CPSFUNC_ADD_PROPSHEETPAGEW 1
#define CPSFUNC_SET_HSTARTPAGE 7

namespace plat {

class PLATUI_API CommonPropertySheetUi {
 public:
  CommonPropertySheetUi() = default;
  ~CommonPropertySheetUi();
  CommonPropertySheetUi(const CommonPropertySheetUi&) = delete;
  CommonPropertySheetUi& operator=(const CommonPropertySheetUi&) = delete;

  // Function 1: the new page's handle, 0 when the description is refused.
  // Function 7: 1 when the handle (lParam1) is a page of this sheet, which
  // becomes the start page; 0 otherwise. Any other function: 0.
  LONG_PTR Call(UINT uFunction, LPARAM lParam1, LPARAM lParam2);
  const std::vector<HPROPSHEETPAGE>& Pages() const { return m_vPages; }
  HPROPSHEETPAGE StartPage() const { return m_hStartPage; }
  // Runs the pages as one sheet (PropertySheetW's answer; -1 with no page);
  // the sheet takes the pages.
  INT_PTR Show(LPCWSTR pszCaption, HWND hwndParent = nullptr);

 private:
  std::vector<HPROPSHEETPAGE> m_vPages;
  HPROPSHEETPAGE m_hStartPage = nullptr;
};

}  // namespace plat
