#include "CommonPropertySheetUi.h"

#include <algorithm>
#include <string>

#include "DialogInternals.h"
#include "UiTreeView.h"

struct plat::CommonPropertySheetUi::TreePage {
  COMPROPSHEETUI oSheet{};
  std::u16string strTitle;
  std::vector<uint8_t> vTemplate;
};

namespace {

std::u16string Digits(long long ll) {
  const std::string kstr = std::to_string(ll);
  return std::u16string(kstr.begin(), kstr.end());
}

std::u16string ItemText(const OPTITEM& krItem) {
  std::u16string str;
  if (krItem.pName != nullptr) {
    if (IS_INTRESOURCE(krItem.pName))
      str = u"#" + Digits(static_cast<long long>(reinterpret_cast<ULONG_PTR>(krItem.pName)));
    else
      str = krItem.pName;
  }
  const auto* kpType = static_cast<const OPTTYPE*>(krItem.pOptType);
  if (kpType == nullptr) return str;
  switch (kpType->Type) {
    case TVOT_EDITBOX:
      if (krItem.Sel != 0) str += u": " + std::u16string(reinterpret_cast<LPCWSTR>(krItem.Sel));
      break;
    case TVOT_UDARROW:
      str += u": " + Digits(krItem.Sel);
      break;
    case TVOT_LISTBOX:
    case TVOT_COMBOBOX:
      if (kpType->pOptParam != nullptr && krItem.Sel >= 0 && krItem.Sel < kpType->Count &&
          kpType->pOptParam[krItem.Sel].pData != nullptr && !IS_INTRESOURCE(kpType->pOptParam[krItem.Sel].pData))
        str += u": " + std::u16string(kpType->pOptParam[krItem.Sel].pData);
      break;
    default:
      break;
  }
  return str;
}

void FillTree(HWND hTree, const COMPROPSHEETUI& krSheet) {
  SendMessageW(hTree, TVM_DELETEITEM, 0, 0);
  std::vector<HTREEITEM> vParents;  // the last item of each level
  for (WORD i = 0; i < krSheet.cOptItem; ++i) {
    const OPTITEM& krItem = krSheet.pOptItem[i];
    const size_t kuLevel = krItem.Level;
    TVINSERTSTRUCTW oInsert{};
    oInsert.hParent = kuLevel == 0 || kuLevel > vParents.size() ? TVI_ROOT : vParents[kuLevel - 1];
    oInsert.hInsertAfter = TVI_LAST;
    const std::u16string kstr = ItemText(krItem);
    oInsert.item.mask = TVIF_TEXT | TVIF_PARAM;
    oInsert.item.pszText = const_cast<LPWSTR>(kstr.c_str());
    oInsert.item.lParam = static_cast<LPARAM>(i);
    auto h = reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&oInsert)));
    vParents.resize(std::min(kuLevel, vParents.size()));
    vParents.push_back(h);
  }
}

LONG CallSheet(HWND hPage, const COMPROPSHEETUI& krSheet, WORD wReason) {
  if (krSheet.pfnCallBack == nullptr) return CPSUICB_ACTION_NONE;
  CPSUICBPARAM oParam{};
  oParam.cbSize = sizeof(oParam);
  oParam.Reason = wReason;
  oParam.hDlg = hPage;
  oParam.pOptItem = krSheet.pOptItem;
  oParam.cOptItem = krSheet.cOptItem;
  oParam.Flags = krSheet.Flags;
  oParam.UserData = krSheet.UserData;
  return krSheet.pfnCallBack(&oParam);
}

// The tree-view page: the tree shows the items; activation and
// deactivation reach the description's callback, which may ask for the
// items again.
INT_PTR TreePageProc(HWND hPage, UINT uMsg, WPARAM, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    const auto* kpPage = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    SetWindowLongPtrW(hPage, DWLP_USER, kpPage->lParam);
    const auto* kpState = reinterpret_cast<const plat::CommonPropertySheetUi::TreePage*>(kpPage->lParam);
    FillTree(GetDlgItem(hPage, IDD_TV_TREE), kpState->oSheet);
    return TRUE;
  }
  const auto* kpState = reinterpret_cast<const plat::CommonPropertySheetUi::TreePage*>(GetWindowLongPtrW(hPage, DWLP_USER));
  if (kpState == nullptr || uMsg != WM_NOTIFY || lParam == 0) return FALSE;
  const UINT kuCode = reinterpret_cast<const NMHDR*>(lParam)->code;
  const COMPROPSHEETUI& krSheet = kpState->oSheet;
  if (kuCode == static_cast<UINT>(PSN_SETACTIVE) || kuCode == static_cast<UINT>(PSN_KILLACTIVE)) {
    const WORD kwReason = kuCode == static_cast<UINT>(PSN_SETACTIVE) ? CPSUICB_REASON_SETACTIVE : CPSUICB_REASON_KILLACTIVE;
    if (CallSheet(hPage, krSheet, kwReason) == CPSUICB_ACTION_REINIT_ITEMS)
      FillTree(GetDlgItem(hPage, IDD_TV_TREE), krSheet);
    SetWindowLongPtrW(hPage, DWLP_MSGRESULT, 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

plat::CommonPropertySheetUi::CommonPropertySheetUi() = default;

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
    case CPSFUNC_ADD_PCOMPROPSHEETUIW: {
      const auto* kpSheet = reinterpret_cast<const COMPROPSHEETUI*>(lParam1);
      if (kpSheet == nullptr || kpSheet->cbSize != sizeof(COMPROPSHEETUI) ||
          (kpSheet->cOptItem != 0 && kpSheet->pOptItem == nullptr))
        return 0;
      auto upPage = std::make_unique<TreePage>();
      upPage->oSheet = *kpSheet;
      if (kpSheet->pOptItemName != nullptr && !IS_INTRESOURCE(kpSheet->pOptItemName))
        upPage->strTitle = kpSheet->pOptItemName;
      uidialogs::DialogTemplate oTemplate;
      oTemplate.rcUnits = RECT{0, 0, 374, 238};
      oTemplate.dwStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;
      oTemplate.wPointSize = 8;
      oTemplate.strFont = u"Microsoft Sans Serif";
      uidialogs::ControlTemplate oTree;
      oTree.id = IDD_TV_TREE;
      oTree.strClass = WC_TREEVIEWW;
      oTree.dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
      oTree.rcUnits = RECT{7, 7, 367, 231};
      oTemplate.vControls.push_back(oTree);
      upPage->vTemplate = uidialogs::WriteDialogTemplateEx(oTemplate);
      PROPSHEETPAGEW oPage{};
      oPage.dwSize = sizeof(oPage);
      oPage.dwFlags = PSP_DLGINDIRECT | (upPage->strTitle.empty() ? 0u : PSP_USETITLE);
      oPage.hInstance = kpSheet->hInstCaller;
      oPage.pResource = upPage->vTemplate.data();
      oPage.pszTitle = upPage->strTitle.c_str();
      oPage.pfnDlgProc = TreePageProc;
      oPage.lParam = reinterpret_cast<LPARAM>(upPage.get());
      HPROPSHEETPAGE h = CreatePropertySheetPageW(&oPage);
      if (h == nullptr) return 0;
      m_vPages.push_back(h);
      m_vTreePages.push_back(std::move(upPage));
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
