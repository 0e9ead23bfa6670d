#include "CommonPropertySheetUi.h"

#include <algorithm>
#include <string>

#include "DialogInternals.h"
#include "DialogRobot.h"
#include "UiDesktop.h"
#include "UiTreeView.h"

struct plat::CommonPropertySheetUi::TreePage {
  COMPROPSHEETUI oSheet{};
  std::u16string strTitle;
  std::vector<uint8_t> vTemplate;
  int iCurrent = -1;  // the focused item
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

// An item that takes no change is drawn dimmed: a disabled one, and each
// choice of a description added without the update permission; a push
// button enabled always still serves, and a heading has no choice.
bool TakesNoChange(const COMPROPSHEETUI& krSheet, const OPTITEM& krItem) {
  const auto* kpType = static_cast<const OPTTYPE*>(krItem.pOptType);
  if (kpType == nullptr) return (krItem.Flags & OPTIF_DISABLED) != 0;
  if (kpType->Type == TVOT_PUSHBUTTON)
    return (kpType->Style & OTS_PUSH_ENABLE_ALWAYS) == 0 && (krItem.Flags & OPTIF_DISABLED) != 0;
  return (krItem.Flags & OPTIF_DISABLED) != 0 || (krSheet.Flags & CPSUIF_UPDATE_PERMISSION) == 0;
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
    oInsert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    oInsert.item.stateMask = TVIS_CUT;
    oInsert.item.state = TakesNoChange(krSheet, krItem) ? TVIS_CUT : 0u;
    oInsert.item.pszText = const_cast<LPWSTR>(kstr.c_str());
    oInsert.item.lParam = static_cast<LPARAM>(i);
    auto h = reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&oInsert)));
    vParents.resize(std::min(kuLevel, vParents.size()));
    vParents.push_back(h);
  }
}

CPSUICBPARAM SheetParam(HWND hPage, const COMPROPSHEETUI& krSheet, WORD wReason, int iCurrent) {
  CPSUICBPARAM oParam{};
  oParam.cbSize = sizeof(oParam);
  oParam.Reason = wReason;
  oParam.hDlg = hPage;
  oParam.pOptItem = krSheet.pOptItem;
  oParam.cOptItem = krSheet.cOptItem;
  oParam.Flags = krSheet.Flags;
  oParam.UserData = krSheet.UserData;
  if (iCurrent >= 0 && iCurrent < krSheet.cOptItem) {
    oParam.pCurItem = &krSheet.pOptItem[iCurrent];
    oParam.OldSel = oParam.pCurItem->Sel;
  }
  return oParam;
}

// Results 1 and 2 show the items again; the changed marks are taken up.
void TakeResult(HWND hPage, const COMPROPSHEETUI& krSheet, LONG lResult) {
  if (lResult != CPSUICB_ACTION_OPTIF_CHANGED && lResult != CPSUICB_ACTION_REINIT_ITEMS) return;
  FillTree(GetDlgItem(hPage, IDD_TV_TREE), krSheet);
  for (WORD i = 0; i < krSheet.cOptItem; ++i) krSheet.pOptItem[i].Flags &= ~OPTIF_CHANGED;
}

LONG CallSheet(HWND hPage, const COMPROPSHEETUI& krSheet, WORD wReason, int iCurrent = -1) {
  if (krSheet.pfnCallBack == nullptr) return CPSUICB_ACTION_NONE;
  CPSUICBPARAM oParam = SheetParam(hPage, krSheet, wReason, iCurrent);
  return krSheet.pfnCallBack(&oParam);
}

plat::CommonPropertySheetUi::TreePage* PageState(HWND hPage) {
  return reinterpret_cast<plat::CommonPropertySheetUi::TreePage*>(GetWindowLongPtrW(hPage, DWLP_USER));
}

// The item the robot names, when it exists and is enabled; a description
// added without the update permission is shown read-only: none of its
// items takes a change (fChange).
OPTITEM* UsableItem(HWND hPage, int iItem, plat::CommonPropertySheetUi::TreePage*& rpState, bool fChange = false) {
  rpState = hPage != nullptr ? PageState(hPage) : nullptr;
  if (rpState == nullptr || iItem < 0 || iItem >= rpState->oSheet.cOptItem) return nullptr;
  if (fChange && (rpState->oSheet.Flags & CPSUIF_UPDATE_PERMISSION) == 0) return nullptr;
  OPTITEM* pItem = &rpState->oSheet.pOptItem[iItem];
  return (pItem->Flags & OPTIF_DISABLED) != 0 ? nullptr : pItem;
}

const OPTTYPE* TypeOf(const OPTITEM& krItem) { return static_cast<const OPTTYPE*>(krItem.pOptType); }

// A changed item changes the sheet: the frame enables Apply.
void TellSheetChanged(HWND hPage) {
  if (HWND hFrame = GetParent(hPage)) SendMessageW(hFrame, PSM_CHANGED, reinterpret_cast<WPARAM>(hPage), 0);
}

// The push button below the tree: shown for a push-button item with the
// item's name (the platform's own text), placed at its proposed size.
void PlacePushButton(HWND hPage, const OPTITEM& krItem) {
  HWND hPush = GetDlgItem(GetDlgItem(hPage, IDD_TV_TREE), IDD_TV_PUSH);
  if (hPush == nullptr) return;
  const OPTTYPE* kpType = TypeOf(krItem);
  if (kpType == nullptr || kpType->Type != TVOT_PUSHBUTTON) {
    ShowWindow(hPush, SW_HIDE);
    return;
  }
  const std::u16string kstrName = krItem.pName != nullptr && !IS_INTRESOURCE(krItem.pName) ? krItem.pName : u"";
  SendMessageW(hPush, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kstrName.c_str()));
  WINDOWPOS oPos{};
  oPos.hwnd = hPush;
  oPos.x = 8;
  oPos.y = 300;
  oPos.cx = 90;
  oPos.cy = 22;
  SendMessageW(hPush, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&oPos));
  MoveWindow(hPush, oPos.x, oPos.y, oPos.cx, oPos.cy, TRUE);
  EnableWindow(hPush, (kpType->Style & OTS_PUSH_ENABLE_ALWAYS) != 0 || (krItem.Flags & OPTIF_DISABLED) == 0);
  ShowWindow(hPush, SW_SHOW);
}

// The tree-view page: the tree shows the items; activation and
// deactivation reach the description's callback, which may ask for the
// items again.
INT_PTR TreePageProc(HWND hPage, UINT uMsg, WPARAM, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    const auto* kpPage = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    SetWindowLongPtrW(hPage, DWLP_USER, kpPage->lParam);
    const auto* kpState = reinterpret_cast<const plat::CommonPropertySheetUi::TreePage*>(kpPage->lParam);
    HWND hTree = GetDlgItem(hPage, IDD_TV_TREE);
    FillTree(hTree, kpState->oSheet);
    CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 8, 300, 90, 22, hTree,
                    reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(IDD_TV_PUSH)), nullptr, nullptr);
    return TRUE;
  }
  const auto* kpState = reinterpret_cast<const plat::CommonPropertySheetUi::TreePage*>(GetWindowLongPtrW(hPage, DWLP_USER));
  if (kpState == nullptr || uMsg != WM_NOTIFY || lParam == 0) return FALSE;
  const UINT kuCode = reinterpret_cast<const NMHDR*>(lParam)->code;
  const COMPROPSHEETUI& krSheet = kpState->oSheet;
  if (kuCode == static_cast<UINT>(PSN_SETACTIVE) || kuCode == static_cast<UINT>(PSN_KILLACTIVE)) {
    const WORD kwReason = kuCode == static_cast<UINT>(PSN_SETACTIVE) ? CPSUICB_REASON_SETACTIVE : CPSUICB_REASON_KILLACTIVE;
    TakeResult(hPage, krSheet, CallSheet(hPage, krSheet, kwReason));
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

std::u16string plat::CommonPropertySheetUi::PageTitle(HPROPSHEETPAGE hPage) const {
  for (const auto& krEntry : m_vTitles)
    if (krEntry.first == hPage) return krEntry.second;
  return std::u16string();
}

LONG_PTR plat::CommonPropertySheetUi::Call(UINT uFunction, LPARAM lParam1, LPARAM lParam2) {
  switch (uFunction) {
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      HPROPSHEETPAGE h = CreatePropertySheetPageW(reinterpret_cast<LPCPROPSHEETPAGEW>(lParam1));
      if (h == nullptr) return 0;
      m_vPages.push_back(h);
      m_vAllPages.push_back(h);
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
      m_vAllPages.push_back(h);
      m_vTreePages.push_back(std::move(upPage));
      return reinterpret_cast<LONG_PTR>(h);
    }
    case CPSFUNC_GET_PAGECOUNT:
      return static_cast<LONG_PTR>(m_vAllPages.size());
    case CPSFUNC_GET_HPSUIPAGES: {
      auto* pHandles = reinterpret_cast<HANDLE*>(lParam1);
      if (pHandles == nullptr || lParam2 <= 0) return 0;
      const size_t kc = std::min(m_vAllPages.size(), static_cast<size_t>(lParam2));
      for (size_t i = 0; i < kc; ++i) pHandles[i] = reinterpret_cast<HANDLE>(m_vAllPages[i]);
      return static_cast<LONG_PTR>(kc);
    }
    case CPSFUNC_SET_PSUIPAGE_TITLEW: {
      auto h = reinterpret_cast<HPROPSHEETPAGE>(lParam1);
      const auto* kpsz = reinterpret_cast<LPCWSTR>(lParam2);
      if (kpsz == nullptr || std::find(m_vAllPages.begin(), m_vAllPages.end(), h) == m_vAllPages.end()) return 0;
      for (auto& rEntry : m_vTitles)
        if (rEntry.first == h) {
          rEntry.second = kpsz;
          return 1;
        }
      m_vTitles.emplace_back(h, kpsz);
      return 1;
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

// The robot's hand on a tree page: what a user's click, choice, typing or
// press makes the platform do.
bool plat::DialogRobot::TreeFocus(HWND hPage, int iItem) {
  // A disabled item takes the focus too: only its value stays as it is.
  CommonPropertySheetUi::TreePage* pState = hPage != nullptr ? PageState(hPage) : nullptr;
  if (pState == nullptr || iItem < 0 || iItem >= pState->oSheet.cOptItem) return false;
  pState->iCurrent = iItem;
  PlacePushButton(hPage, pState->oSheet.pOptItem[iItem]);
  TakeResult(hPage, pState->oSheet, CallSheet(hPage, pState->oSheet, CPSUICB_REASON_OPTITEM_SETFOCUS, iItem));
  return true;
}

bool plat::DialogRobot::TreeChoose(HWND hPage, int iItem, LONG_PTR lSel) {
  CommonPropertySheetUi::TreePage* pState = nullptr;
  OPTITEM* pItem = UsableItem(hPage, iItem, pState, true);
  const OPTTYPE* kpType = pItem != nullptr ? TypeOf(*pItem) : nullptr;
  if (kpType == nullptr) return false;
  switch (kpType->Type) {
    case TVOT_LISTBOX:
    case TVOT_COMBOBOX:
      if (lSel < 0 || lSel >= kpType->Count || kpType->pOptParam == nullptr ||
          (kpType->pOptParam[lSel].Flags & OPTPF_DISABLED) != 0)
        return false;
      break;
    case TVOT_UDARROW:
      if (kpType->Count < 2 || kpType->pOptParam == nullptr) return false;
      lSel = std::clamp<LONG_PTR>(lSel, static_cast<LONG_PTR>(kpType->pOptParam[1].IconID),
                                  static_cast<LONG_PTR>(kpType->pOptParam[1].lParam));
      break;
    default:
      return false;
  }
  pState->iCurrent = iItem;
  CPSUICBPARAM oParam = SheetParam(hPage, pState->oSheet, CPSUICB_REASON_SEL_CHANGED, iItem);
  pItem->Sel = lSel;
  pItem->Flags |= OPTIF_CHANGED;
  const LONG klResult = pState->oSheet.pfnCallBack != nullptr ? pState->oSheet.pfnCallBack(&oParam) : 0;
  TakeResult(hPage, pState->oSheet, klResult == CPSUICB_ACTION_NONE ? CPSUICB_ACTION_OPTIF_CHANGED : klResult);
  TellSheetChanged(hPage);
  return true;
}

std::vector<std::u16string> plat::DialogRobot::TreeChoices(HWND hPage, int iItem) {
  std::vector<std::u16string> v;
  CommonPropertySheetUi::TreePage* pState = hPage != nullptr ? PageState(hPage) : nullptr;
  if (pState == nullptr || iItem < 0 || iItem >= pState->oSheet.cOptItem) return v;
  const OPTTYPE* kpType = TypeOf(pState->oSheet.pOptItem[iItem]);
  if (kpType == nullptr || (kpType->Type != TVOT_LISTBOX && kpType->Type != TVOT_COMBOBOX) || kpType->pOptParam == nullptr)
    return v;
  for (WORD i = 0; i < kpType->Count; ++i) {
    const LPWSTR kpsz = kpType->pOptParam[i].pData;
    v.push_back(kpsz != nullptr && !IS_INTRESOURCE(kpsz) ? std::u16string(kpsz) : std::u16string());
  }
  return v;
}

bool plat::DialogRobot::TreeType(HWND hPage, int iItem, const std::u16string& krstrText) {
  CommonPropertySheetUi::TreePage* pState = nullptr;
  OPTITEM* pItem = UsableItem(hPage, iItem, pState, true);
  const OPTTYPE* kpType = pItem != nullptr ? TypeOf(*pItem) : nullptr;
  if (kpType == nullptr || kpType->Type != TVOT_EDITBOX || kpType->Count < 2 || pItem->Sel == 0) return false;
  // The platform fills at most the room the second parameter names.
  const size_t kcchRoom = static_cast<size_t>(kpType->pOptParam[1].IconID);
  if (kcchRoom == 0) return false;
  const size_t kcch = std::min(krstrText.size(), kcchRoom - 1);
  auto* pBuffer = reinterpret_cast<char16_t*>(pItem->Sel);
  std::copy(krstrText.begin(), krstrText.begin() + static_cast<std::ptrdiff_t>(kcch), pBuffer);
  pBuffer[kcch] = u'\0';
  pState->iCurrent = iItem;
  pItem->Flags |= OPTIF_CHANGED;
  TakeResult(hPage, pState->oSheet, CallSheet(hPage, pState->oSheet, CPSUICB_REASON_SEL_CHANGED, iItem));
  TellSheetChanged(hPage);
  return true;
}

bool plat::DialogRobot::TreePush(HWND hPage) {
  CommonPropertySheetUi::TreePage* pState = hPage != nullptr ? PageState(hPage) : nullptr;
  if (pState == nullptr || pState->iCurrent < 0 || pState->iCurrent >= pState->oSheet.cOptItem) return false;
  OPTITEM& rItem = pState->oSheet.pOptItem[pState->iCurrent];
  const OPTTYPE* kpType = TypeOf(rItem);
  HWND hPush = GetDlgItem(GetDlgItem(hPage, IDD_TV_TREE), IDD_TV_PUSH);
  if (kpType == nullptr || kpType->Type != TVOT_PUSHBUTTON || kpType->pOptParam == nullptr || hPush == nullptr ||
      !IsWindowEnabled(hPush) || kpType->pOptParam[0].Style != PUSHBUTTON_TYPE_CALLBACK ||
      kpType->pOptParam[0].pData == nullptr)
    return false;
  CPSUICBPARAM oParam = SheetParam(hPage, pState->oSheet, CPSUICB_REASON_PUSHBUTTON, pState->iCurrent);
  const auto kpfn = reinterpret_cast<_CPSUICALLBACK>(reinterpret_cast<void*>(kpType->pOptParam[0].pData));
  TakeResult(hPage, pState->oSheet, kpfn(&oParam));
  return true;
}

bool plat::DialogRobot::TreeExtPush(HWND hPage, int iItem) {
  CommonPropertySheetUi::TreePage* pState = nullptr;
  OPTITEM* pItem = UsableItem(hPage, iItem, pState);
  if (pItem == nullptr || (pItem->Flags & OPTIF_EXT_IS_EXTPUSH) == 0 || (pItem->Flags & OPTIF_EXT_DISABLED) != 0 ||
      pItem->pExtChkBox == nullptr)
    return false;
  const auto* kpPush = static_cast<const EXTPUSH*>(pItem->pExtChkBox);
  if (kpPush->pfnCallBack == nullptr) return false;
  pState->iCurrent = iItem;
  CPSUICBPARAM oParam = SheetParam(hPage, pState->oSheet, CPSUICB_REASON_EXTPUSH, iItem);
  TakeResult(hPage, pState->oSheet, kpPush->pfnCallBack(&oParam));
  return true;
}
