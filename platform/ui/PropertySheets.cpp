#include "PropertySheets.h"
#include "UiTabItems.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "DialogInternals.h"
#include "Gdi.h"
#include "GdiDrawText.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiSystemWords.h"
#include "UiListNotifications.h"
#include "UiMouseCapture.h"
#include "PlatformResources.h"
#include "WindowManager.h"

struct _PSP {
  PROPSHEETPAGEW oPage{};
  std::u16string strTitle;
  uidialogs::DialogTemplate oTemplate;
};

namespace {

// Layout of the frame in dialog units.
constexpr LONG kMargin = 7;
constexpr LONG kTabStrip = 14;
constexpr LONG kInset = 4;
constexpr LONG kButtonHeight = 14;
constexpr LONG kButtonGap = 4;

struct SheetPage {
  std::unique_ptr<_PSP> apPage;
  HWND hwnd = nullptr;
};

struct Sheet {
  HWND hFrame = nullptr;
  HWND hTab = nullptr;
  std::vector<SheetPage> vPages;
  int iCurrent = -1;
  bool fEnded = false;
  INT_PTR nResult = 0;
  bool fApplied = false;
  RECT rcPageUnits{};
  RECT rcTabUnits{};  // where the tab control was made; the pages lie in it
};

struct SheetTable {
  std::mutex mutex;
  std::unordered_map<HWND, Sheet*> map;
};

SheetTable& Sheets() {
  static SheetTable* s_p = new SheetTable;  // outlives every window
  return *s_p;
}

Sheet* SheetOf(HWND hFrame) {
  SheetTable& t = Sheets();
  std::lock_guard<std::mutex> guard(t.mutex);
  auto it = t.map.find(hFrame);
  return it == t.map.end() ? nullptr : it->second;
}

LRESULT Notify(Sheet& rSheet, int iPage, int iCode, LPARAM lParam) {
  HWND hPage = rSheet.vPages[static_cast<size_t>(iPage)].hwnd;
  if (hPage == nullptr) return 0;
  PSHNOTIFY n{};
  n.hdr.hwndFrom = rSheet.hFrame;
  n.hdr.idFrom = 0;
  n.hdr.code = static_cast<UINT>(iCode);
  n.lParam = lParam;
  SetWindowLongPtrW(hPage, DWLP_MSGRESULT, 0);
  return SendMessageW(hPage, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

bool MakePage(Sheet& rSheet, int iPage) {
  SheetPage& rPage = rSheet.vPages[static_cast<size_t>(iPage)];
  if (rPage.hwnd != nullptr) return true;
  // In the tab control's display area where the tab control is now: the
  // sheet's owner may have moved it (to make room above it) after the
  // pages made so far were placed. Both places as the frame measures them.
  const RECT rc = uidialogs::UnitsToPixels(rSheet.rcPageUnits);
  const RECT krcTabMade = uidialogs::UnitsToPixels(rSheet.rcTabUnits);
  RECT rcTabNow = krcTabMade;
  WindowManager::Get().GetPlacement(rSheet.hTab, rcTabNow);
  rPage.hwnd = uidialogs::CreateDialogWindow(
      rPage.apPage->oTemplate, rPage.apPage->oPage.hInstance, rSheet.hFrame, rPage.apPage->oPage.pfnDlgProc,
      reinterpret_cast<LPARAM>(&rPage.apPage->oPage), true, rc.left + rcTabNow.left - krcTabMade.left,
      rc.top + rcTabNow.top - krcTabMade.top);
  if (rPage.hwnd == nullptr) return false;
  // Above the tab control, made before it: a click on the page reaches the
  // page's controls.
  SetWindowPos(rPage.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(rPage.hwnd, SW_HIDE);
  return true;
}

// Leaves the current page (unless it refuses) and shows the page asked for.
bool SelectPage(Sheet& rSheet, int iPage) {
  if (iPage < 0 || iPage >= static_cast<int>(rSheet.vPages.size())) return false;
  if (iPage == rSheet.iCurrent) return true;
  if (rSheet.iCurrent >= 0) {
    if (Notify(rSheet, rSheet.iCurrent, PSN_KILLACTIVE, 0) != 0) return false;
    ShowWindow(rSheet.vPages[static_cast<size_t>(rSheet.iCurrent)].hwnd, SW_HIDE);
  }
  if (!MakePage(rSheet, iPage)) return false;
  rSheet.iCurrent = iPage;
  SendMessageW(rSheet.hTab, TCM_SETCURSEL, static_cast<WPARAM>(iPage), 0);
  Notify(rSheet, iPage, PSN_SETACTIVE, 0);
  ShowWindow(rSheet.vPages[static_cast<size_t>(iPage)].hwnd, SW_SHOW);
  return true;
}

// Every page made applies; false (the sheet stays on the refusing page)
// when one answers PSNRET_INVALID or worse.
bool ApplyPages(Sheet& rSheet, bool fOk) {
  if (rSheet.iCurrent >= 0 && Notify(rSheet, rSheet.iCurrent, PSN_KILLACTIVE, 0) != 0) return false;
  for (int i = 0; i < static_cast<int>(rSheet.vPages.size()); ++i) {
    if (rSheet.vPages[static_cast<size_t>(i)].hwnd == nullptr) continue;
    const LRESULT lr = Notify(rSheet, i, PSN_APPLY, fOk ? 1 : 0);
    if (lr == PSNRET_INVALID || lr == PSNRET_INVALID_NOCHANGEPAGE) {
      const int iBack = rSheet.iCurrent;
      rSheet.iCurrent = -1;
      if (iBack >= 0 && iBack != i) ShowWindow(rSheet.vPages[static_cast<size_t>(iBack)].hwnd, SW_HIDE);
      SelectPage(rSheet, i);
      return false;
    }
  }
  rSheet.fApplied = true;
  EnableWindow(GetDlgItem(rSheet.hFrame, IDC_PROPSHEET_APPLYNOW), FALSE);
  return true;
}

void EndSheet(Sheet& rSheet, INT_PTR nResult) {
  rSheet.fEnded = true;
  rSheet.nResult = nResult;
  ShowWindow(rSheet.hFrame, SW_HIDE);
  PostMessageW(rSheet.hFrame, WM_NULL, 0, 0);  // wakes the modal loop
}

void Cancel(Sheet& rSheet) {
  if (rSheet.iCurrent >= 0 && Notify(rSheet, rSheet.iCurrent, PSN_QUERYCANCEL, 0) != 0) return;
  for (int i = 0; i < static_cast<int>(rSheet.vPages.size()); ++i) Notify(rSheet, i, PSN_RESET, 0);
  EndSheet(rSheet, rSheet.fApplied ? 1 : 0);
}

bool AddPage(Sheet& rSheet, HPROPSHEETPAGE hPage) {
  if (hPage == nullptr) return false;
  rSheet.vPages.push_back(SheetPage{std::unique_ptr<_PSP>(hPage), nullptr});
  if (rSheet.hTab != nullptr) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(hPage->strTitle.c_str());
    SendMessageW(rSheet.hTab, TCM_INSERTITEMW, rSheet.vPages.size() - 1, reinterpret_cast<LPARAM>(&item));
  }
  return true;
}

LRESULT FrameProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  Sheet* pSheet = SheetOf(hwnd);
  if (pSheet == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  Sheet& rSheet = *pSheet;
  switch (uMsg) {
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (ApplyPages(rSheet, true)) EndSheet(rSheet, 1);
          return 0;
        case IDCANCEL:
          Cancel(rSheet);
          return 0;
        case IDC_PROPSHEET_APPLYNOW:
          ApplyPages(rSheet, false);
          return 0;
        default:
          return 0;
      }
    case WM_CLOSE:
      Cancel(rSheet);
      return 0;
    case PSM_SETCURSEL: {
      int iPage = static_cast<int>(wParam);
      if (lParam != 0)
        for (size_t i = 0; i < rSheet.vPages.size(); ++i)
          if (rSheet.vPages[i].apPage.get() == reinterpret_cast<HPROPSHEETPAGE>(lParam)) iPage = static_cast<int>(i);
      return SelectPage(rSheet, iPage) ? TRUE : FALSE;
    }
    case PSM_ADDPAGE:
      return AddPage(rSheet, reinterpret_cast<HPROPSHEETPAGE>(lParam)) ? TRUE : FALSE;
    case PSM_CHANGED:
      EnableWindow(GetDlgItem(hwnd, IDC_PROPSHEET_APPLYNOW), TRUE);
      return TRUE;
    case PSM_UNCHANGED:
      EnableWindow(GetDlgItem(hwnd, IDC_PROPSHEET_APPLYNOW), FALSE);
      return TRUE;
    case PSM_PRESSBUTTON: {
      const int id = wParam == PSBTN_OK ? IDOK : wParam == PSBTN_CANCEL ? IDCANCEL
                     : wParam == PSBTN_APPLYNOW ? IDC_PROPSHEET_APPLYNOW : 0;
      if (id != 0) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
      return TRUE;
    }
    case PSM_GETCURRENTPAGEHWND:
      return rSheet.iCurrent >= 0 ? reinterpret_cast<LRESULT>(rSheet.vPages[static_cast<size_t>(rSheet.iCurrent)].hwnd) : 0;
    case PSM_GETTABCONTROL:
      return reinterpret_cast<LRESULT>(rSheet.hTab);
    case WM_NOTIFY: {
      // A click on the strip: the page asked for is shown, or the tab goes
      // back to the page that refused to be left.
      const auto* kpNote = reinterpret_cast<const NMHDR*>(lParam);
      if (kpNote == nullptr || kpNote->hwndFrom != rSheet.hTab || kpNote->code != static_cast<UINT>(TCN_SELCHANGE))
        return 0;
      if (!SelectPage(rSheet, static_cast<int>(SendMessageW(rSheet.hTab, TCM_GETCURSEL, 0, 0))))
        SendMessageW(rSheet.hTab, TCM_SETCURSEL, static_cast<WPARAM>(rSheet.iCurrent), 0);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  }
}

struct TabState {
  std::vector<std::u16string> vItems;
  int iCurSel = -1;
};

// The control keeps its items in a property: its user data is the program's.
constexpr const char16_t* kpszTabStateProperty = u"PlatTabControlState";

// The item at a screen point (mirrored controls alike), -1 for none.
int ItemAtScreenPoint(HWND hwnd, const TabState* kp, POINT pt) {
  for (size_t i = 0; kp != nullptr && i < kp->vItems.size(); ++i) {
    RECT rcItem{};
    SendMessageW(hwnd, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&rcItem));
    POINT apt[2] = {{rcItem.left, rcItem.top}, {rcItem.right, rcItem.bottom}};
    MapWindowPoints(hwnd, nullptr, apt, 2);
    const RECT krcScreen{std::min(apt[0].x, apt[1].x), apt[0].y, std::max(apt[0].x, apt[1].x), apt[1].y};
    if (PtInRect(&krcScreen, pt)) return static_cast<int>(i);
  }
  return -1;
}

LRESULT TabProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* p = static_cast<TabState*>(GetPropW(hwnd, kpszTabStateProperty));
  switch (uMsg) {
    case WM_CREATE:
      SetPropW(hwnd, kpszTabStateProperty, new TabState);
      return 0;
    case WM_NCDESTROY:
      delete p;
      RemovePropW(hwnd, kpszTabStateProperty);
      return 0;
    case TCM_INSERTITEMW: {
      const auto* pItem = reinterpret_cast<const TCITEMW*>(lParam);
      if (p == nullptr || pItem == nullptr) return -1;
      const size_t i = std::min<size_t>(wParam, p->vItems.size());
      p->vItems.insert(p->vItems.begin() + static_cast<std::ptrdiff_t>(i),
                       (pItem->mask & TCIF_TEXT) != 0 && pItem->pszText != nullptr ? pItem->pszText : u"");
      return static_cast<LRESULT>(i);
    }
    case TCM_DELETEITEM: {
      if (p == nullptr || wParam >= p->vItems.size()) return FALSE;
      p->vItems.erase(p->vItems.begin() + static_cast<std::ptrdiff_t>(wParam));
      if (p->iCurSel == static_cast<int>(wParam)) p->iCurSel = -1;
      else if (p->iCurSel > static_cast<int>(wParam)) --p->iCurSel;
      return TRUE;
    }
    case TCM_GETITEMW: {
      // The text, cut to the caller's buffer.
      auto* pItem = reinterpret_cast<TCITEMW*>(lParam);
      if (p == nullptr || pItem == nullptr || wParam >= p->vItems.size()) return FALSE;
      if ((pItem->mask & TCIF_TEXT) != 0 && pItem->pszText != nullptr && pItem->cchTextMax > 0) {
        const std::u16string& kr = p->vItems[wParam];
        const size_t kn = std::min(kr.size(), static_cast<size_t>(pItem->cchTextMax - 1));
        std::copy(kr.begin(), kr.begin() + static_cast<std::ptrdiff_t>(kn), pItem->pszText);
        pItem->pszText[kn] = u'\0';
      }
      return TRUE;
    }
    case TCM_GETITEMCOUNT:
      return p != nullptr ? static_cast<LRESULT>(p->vItems.size()) : 0;
    case WM_PAINT: {
      // The items side by side along the top, the selected one framed dark.
      PAINTSTRUCT ps{};
      HDC hdc = BeginPaint(hwnd, &ps);
      if (hdc != nullptr && p != nullptr) {
        HBRUSH hFrame = CreateSolidBrush(0x00A0A0A0), hSelected = CreateSolidBrush(0x00404040);
        SetBkMode(hdc, TRANSPARENT);
        LONG x = 2;
        for (size_t i = 0; i < p->vItems.size(); ++i) {
          const LONG kcx = 16 + 7 * static_cast<LONG>(p->vItems[i].size());
          RECT rc{x, 2, x + kcx, 22};
          FrameRect(hdc, &rc, static_cast<int>(i) == p->iCurSel ? hSelected : hFrame);
          DrawTextW(hdc, p->vItems[i].c_str(), static_cast<int>(p->vItems[i].size()), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
          x += kcx + 2;
        }
        DeleteObject(hFrame);
        DeleteObject(hSelected);
      }
      if (hdc != nullptr) EndPaint(hwnd, &ps);
      return 0;
    }
    case TCM_GETITEMRECT: {
      // As WM_PAINT lays the items out.
      auto* pRect = reinterpret_cast<RECT*>(lParam);
      if (p == nullptr || pRect == nullptr || wParam >= p->vItems.size()) return FALSE;
      LONG x = 2;
      for (size_t i = 0;; ++i) {
        const LONG kcx = 16 + 7 * static_cast<LONG>(p->vItems[i].size());
        if (i == wParam) {
          *pRect = RECT{x, 2, x + kcx, 22};
          return TRUE;
        }
        x += kcx + 2;
      }
    }
    case WM_NCHITTEST:
      // Only its items take a click; the display area lets it through to
      // the controls laid over it.
      return ItemAtScreenPoint(hwnd, p, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}) >= 0
                 ? HTCLIENT
                 : HTTRANSPARENT;
    case WM_LBUTTONDOWN: {
      // A click on another item selects it as a user's does: the parent
      // hears TCN_SELCHANGING, may refuse it, and then hears TCN_SELCHANGE.
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      MapWindowPoints(hwnd, nullptr, &pt, 1);
      const int kiItem = ItemAtScreenPoint(hwnd, p, pt);
      if (p == nullptr || kiItem < 0 || kiItem == p->iCurSel) return 0;
      NMHDR oNote{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), static_cast<UINT>(TCN_SELCHANGING)};
      const HWND khParent = GetParent(hwnd);
      if (SendMessageW(khParent, WM_NOTIFY, oNote.idFrom, reinterpret_cast<LPARAM>(&oNote)) != 0) return 0;
      p->iCurSel = kiItem;
      InvalidateRect(hwnd, nullptr, TRUE);
      oNote.code = static_cast<UINT>(TCN_SELCHANGE);
      SendMessageW(khParent, WM_NOTIFY, oNote.idFrom, reinterpret_cast<LPARAM>(&oNote));
      return 0;
    }
    case TCM_GETCURSEL:
      return p != nullptr ? p->iCurSel : -1;
    case TCM_SETCURSEL: {
      if (p == nullptr || wParam >= p->vItems.size()) return -1;
      const int iOld = p->iCurSel;
      p->iCurSel = static_cast<int>(wParam);
      return iOld;
    }
    default:
      return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  }
}

void RegisterSheetClasses() {
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = u"PlatPropertySheetFrame";
    RegisterClassExW(&wc);
    wc.lpfnWndProc = TabProc;
    wc.lpszClassName = WC_TABCONTROLW;
    RegisterClassExW(&wc);
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
  });
}

}  // namespace

void uidialogs::RegisterTabControlClass() { RegisterSheetClasses(); }

namespace {

std::u16string TitleOf(const PROPSHEETPAGEW& krPage) {
  if ((krPage.dwFlags & PSP_USETITLE) == 0 || krPage.pszTitle == nullptr) return std::u16string();
  if (!IS_INTRESOURCE(krPage.pszTitle)) return krPage.pszTitle;
  const LPCWSTR psz = nullptr;
  const int cch = LoadStringW(krPage.hInstance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(krPage.pszTitle)),
                              reinterpret_cast<LPWSTR>(const_cast<LPCWSTR*>(&psz)), 0);
  return cch > 0 && psz != nullptr ? std::u16string(psz, static_cast<size_t>(cch)) : std::u16string();
}

}  // namespace

HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW ppsp) {
  if (ppsp == nullptr || ppsp->dwSize < 64 || ppsp->dwSize > sizeof(PROPSHEETPAGEW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto ap = std::make_unique<_PSP>();
  std::memcpy(&ap->oPage, ppsp, ppsp->dwSize);
  bool fRead = false;
  if ((ppsp->dwFlags & PSP_DLGINDIRECT) != 0) {
    // An in-memory template carries no size: the reader stops at its end, within a bound.
    fRead = ppsp->pResource != nullptr &&
            uidialogs::ParseBinaryDialogTemplate(static_cast<const uint8_t*>(ppsp->pResource), 64 * 1024, ap->oTemplate);
  } else {
    HRSRC hRes = FindResourceW(ppsp->hInstance, ppsp->pszTemplate, MAKEINTRESOURCEW(RT_DIALOG_ID));
    HGLOBAL hData = hRes != nullptr ? LoadResource(ppsp->hInstance, hRes) : nullptr;
    const void* pv = hData != nullptr ? LockResource(hData) : nullptr;
    fRead = pv != nullptr && uidialogs::ParseDialogTemplate(static_cast<const uint8_t*>(pv),
                                                            SizeofResource(ppsp->hInstance, hRes), ap->oTemplate);
  }
  if (!fRead) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  ap->strTitle = TitleOf(ap->oPage);
  if (ap->strTitle.empty()) ap->strTitle = ap->oTemplate.strCaption;
  ap->oPage.pszTitle = ap->strTitle.c_str();
  ap->oPage.dwFlags |= PSP_USETITLE;
  return ap.release();
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPage) {
  if (hPage == nullptr) return FALSE;
  delete hPage;
  return TRUE;
}

INT_PTR PropertySheetW(LPCPROPSHEETHEADERW ppsh) {
  if (ppsh == nullptr || (ppsh->dwSize != PROPSHEETHEADERW_V1_SIZE && ppsh->dwSize != PROPSHEETHEADERW_V2_SIZE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  std::vector<HPROPSHEETPAGE> vPages;
  for (UINT i = 0; i < ppsh->nPages; ++i) {
    HPROPSHEETPAGE h = (ppsh->dwFlags & PSH_PROPSHEETPAGE) != 0 ? CreatePropertySheetPageW(&ppsh->ppsp[i])
                                                                 : ppsh->phpage[i];
    if (h != nullptr) vPages.push_back(h);
  }
  if (!uidialogs::IsInteractive() || vPages.empty()) {
    for (HPROPSHEETPAGE h : vPages) DestroyPropertySheetPage(h);
    SetLastError(ERROR_ACCESS_DENIED);
    return -1;
  }
  RegisterSheetClasses();
  Sheet oSheet;
  LONG cxPage = 0, cyPage = 0;
  for (HPROPSHEETPAGE h : vPages) {
    cxPage = std::max<LONG>(cxPage, h->oTemplate.rcUnits.right - h->oTemplate.rcUnits.left);
    cyPage = std::max<LONG>(cyPage, h->oTemplate.rcUnits.bottom - h->oTemplate.rcUnits.top);
  }
  const RECT rcTabUnits{kMargin, kMargin, kMargin + cxPage + 2 * kInset, kMargin + kTabStrip + cyPage + kInset};
  oSheet.rcTabUnits = rcTabUnits;
  oSheet.rcPageUnits = RECT{rcTabUnits.left + kInset, rcTabUnits.top + kTabStrip, rcTabUnits.left + kInset + cxPage,
                            rcTabUnits.top + kTabStrip + cyPage};
  const RECT rcFrameUnits{0, 0, rcTabUnits.right + kMargin, rcTabUnits.bottom + kMargin + kButtonHeight + kMargin};
  const RECT rcFrame = uidialogs::UnitsToPixels(rcFrameUnits);
  const std::u16string strCaption = ppsh->pszCaption != nullptr && !IS_INTRESOURCE(ppsh->pszCaption) ? ppsh->pszCaption : u"";
  oSheet.hFrame = CreateWindowExW(0, u"PlatPropertySheetFrame", strCaption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  rcFrame.left, rcFrame.top, rcFrame.right, rcFrame.bottom, ppsh->hwndParent, nullptr,
                                  ppsh->hInstance, nullptr);
  if (oSheet.hFrame == nullptr) {
    for (HPROPSHEETPAGE h : vPages) DestroyPropertySheetPage(h);
    return -1;
  }
  {
    SheetTable& t = Sheets();
    std::lock_guard<std::mutex> guard(t.mutex);
    t.map[oSheet.hFrame] = &oSheet;
  }
  const RECT rcTab = uidialogs::UnitsToPixels(rcTabUnits);
  oSheet.hTab = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rcTab.left, rcTab.top,
                                rcTab.right - rcTab.left, rcTab.bottom - rcTab.top, oSheet.hFrame,
                                reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(IDC_PROPSHEET_TABCONTROL)), nullptr, nullptr);
  struct ButtonSpec {
    int id;
    const char16_t* pszText;
    DWORD dwStyle;
  };
  const bool fApply = (ppsh->dwFlags & PSH_NOAPPLYNOW) == 0;
  const ButtonSpec kButtons[] = {{IDOK, uidialogs::SystemWordText(uidialogs::SystemWord::Ok), BS_DEFPUSHBUTTON},
                                 {IDCANCEL, uidialogs::SystemWordText(uidialogs::SystemWord::Cancel), BS_PUSHBUTTON},
                                 {IDC_PROPSHEET_APPLYNOW, uidialogs::SystemWordText(uidialogs::SystemWord::Apply),
                                  BS_PUSHBUTTON | WS_DISABLED}};
  LONG xRight = rcTabUnits.right;
  const LONG klButtonWidth = uidialogs::SystemButtonWidth();
  const int iButtons = fApply ? 3 : 2;
  for (int i = iButtons - 1; i >= 0; --i) {
    const RECT rcUnits{xRight - klButtonWidth, rcTabUnits.bottom + kMargin, xRight, rcTabUnits.bottom + kMargin + kButtonHeight};
    const RECT rc = uidialogs::UnitsToPixels(rcUnits);
    CreateWindowExW(0, u"BUTTON", kButtons[i].pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kButtons[i].dwStyle, rc.left,
                    rc.top, rc.right - rc.left, rc.bottom - rc.top, oSheet.hFrame,
                    reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(kButtons[i].id))), nullptr, nullptr);
    xRight -= klButtonWidth + kButtonGap;
  }
  for (HPROPSHEETPAGE h : vPages) AddPage(oSheet, h);
  UINT uStart = (ppsh->dwFlags & PSH_USEPSTARTPAGE) == 0 ? ppsh->nStartPage : 0;
  if (uStart >= oSheet.vPages.size()) uStart = 0;
  SelectPage(oSheet, static_cast<int>(uStart));
  ShowWindow(oSheet.hFrame, SW_SHOW);
  uidialogs::DialogShown(oSheet.hFrame, 0);
  MSG msg{};
  bool fQuit = false;
  int nQuitCode = 0;
  while (!oSheet.fEnded) {
    const BOOL f = GetMessageW(&msg, nullptr, 0, 0);
    if (f == -1) break;
    if (f == FALSE) {
      fQuit = true;
      nQuitCode = static_cast<int>(msg.wParam);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  uidialogs::DialogClosed(oSheet.hFrame);
  for (SheetPage& rPage : oSheet.vPages)
    if (rPage.hwnd != nullptr) {
      DestroyWindow(rPage.hwnd);
      uidialogs::ForgetDialog(rPage.hwnd);
    }
  DestroyWindow(oSheet.hFrame);
  {
    SheetTable& t = Sheets();
    std::lock_guard<std::mutex> guard(t.mutex);
    t.map.erase(oSheet.hFrame);
  }
  if (fQuit) PostQuitMessage(nQuitCode);
  return oSheet.fEnded ? oSheet.nResult : 0;
}

std::vector<HWND> plat::PropertySheetPages(HWND hFrame) {
  std::vector<HWND> v;
  Sheet* p = SheetOf(hFrame);
  if (p != nullptr)
    for (const SheetPage& krPage : p->vPages) v.push_back(krPage.hwnd);
  return v;
}

std::u16string plat::PropertySheetPageTitle(HWND hFrame, int iPage) {
  Sheet* p = SheetOf(hFrame);
  if (p == nullptr || iPage < 0 || iPage >= static_cast<int>(p->vPages.size())) return std::u16string();
  return p->vPages[static_cast<size_t>(iPage)].apPage->strTitle;
}
