#include "CommonPropertySheetUi.h"

#include <algorithm>

plat::CommonPropertySheetUi::~CommonPropertySheetUi() {
  for (HPROPSHEETPAGE h : m_vPages) DestroyPropertySheetPage(h);
}

LONG_PTR plat::CommonPropertySheetUi::Call(UINT uFunction, LPARAM lParam1, LPARAM) {
  switch (uFunction) {
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      HPROPSHEETPAGE h = CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(lParam1));
      if (h == nullptr) return 0;
      m_vPages.push_back(h);
      return reinterpret_cast<LONG_PTR>(h);
    }
    case CPSFUNC_SET_HSTARTPAGE: {
      auto h = reinterpret_cast<HPROPSHEETPAGE>(lParam1);
      if (std::find(m_vPages.begin(), m_vPages.end(), h) == m_vPages.end()) return 0;
      m_hStartPage = h;
      return 1;
    }
    default:
      return 0;
  }
}

INT_PTR plat::CommonPropertySheetUi::Show(LPCWSTR pszCaption, HWND hwndParent) {
  if (m_vPages.empty()) return -1;
  std::vector<HPROPSHEETPAGE> vPages;
  vPages.swap(m_vPages);
  PROPSHEETHEADERW psh{};
  psh.dwSize = PROPSHEETHEADERW_V2_SIZE;
  psh.hwndParent = hwndParent;
  psh.pszCaption = pszCaption;
  psh.nPages = static_cast<UINT>(vPages.size());
  psh.phpage = vPages.data();
  const auto it = std::find(vPages.begin(), vPages.end(), m_hStartPage);
  psh.nStartPage = it == vPages.end() ? 0 : static_cast<UINT>(it - vPages.begin());
  m_hStartPage = nullptr;
  return PropertySheetW(&psh);
}
