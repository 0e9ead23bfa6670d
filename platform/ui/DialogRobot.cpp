#include "DialogRobot.h"

#include "UiPaint.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "Clipboard.h"
#include "DialogInternals.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiRegions.h"
#include "GdiSurface.h"
#include "UiImageLists.h"
#include "UiPainting.h"
#include "PlatformGlobalMemory.h"
#include "PropertySheets.h"
#include "UiPaint.h"
#include "UiIcons.h"
#include "UiListView.h"
#include "UiRangeControls.h"
#include "UiScrollBars.h"
#include "UiTabItems.h"
#include "UiToolTipTracking.h"
#include "UiWindows.h"
#include "Window.h"
#include "WindowClass.h"
#include "WindowManager.h"

namespace {

struct OpenDialogs {
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::pair<HWND, UINT>> vOpen;
  std::function<void(HWND, UINT)> fnShown;
};

OpenDialogs& Open() {
  static OpenDialogs* s_p = new OpenDialogs;  // dialogs may close after static destruction begins
  return *s_p;
}

HWND Control(HWND hDlg, int id) { return id == 0 ? hDlg : GetDlgItem(hDlg, id); }

bool CanTakeInput(HWND h) { return h != nullptr && IsWindowVisible(h) && IsWindowEnabled(h); }

// Where typed text goes: a drop-down combo box's edit, else the control.
HWND InputTarget(HWND h) {
  std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(h);
  if (sp && sp->eKind == uidialogs::ControlKind::ComboBox) {
    COMBOBOXINFO cbi{};
    cbi.cbSize = sizeof(cbi);
    if (GetComboBoxInfo(h, &cbi)) return cbi.hwndItem;
  }
  return h;
}

// A user types into, pastes into or drops down the control that has the
// focus: one that lacks it gets it first (a combo box's goes to its edit).
void TakeFocus(HWND h) {
  if (uidialogs::HasThreadFocus(h) || uidialogs::HasThreadFocus(InputTarget(h))) return;
  SetFocus(h);
}

// The width about which the snapshot's own fills are mirrored: that of the
// dialog while a right-to-left control is drawn in its logical coordinates;
// 0 while drawing in device pixels.
thread_local LONG t_cxMirror = 0;

void Fill(GdiSurface& rSurface, const RECT& krcIn, COLORREF cr) {
  const RECT krc = t_cxMirror > 0 ? RECT{t_cxMirror - krcIn.right, krcIn.top, t_cxMirror - krcIn.left, krcIn.bottom} : krcIn;
  const DWORD dwPixel = (static_cast<DWORD>(cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
  const int cx = rSurface.Width(), cy = rSurface.Height();
  for (LONG y = std::max<LONG>(krc.top, 0); y < std::min<LONG>(krc.bottom, cy); ++y) {
    const int iRow = rSurface.IsBottomUp() ? cy - 1 - y : y;
    DWORD* pRow = reinterpret_cast<DWORD*>(rSurface.Bits() + static_cast<size_t>(iRow) * static_cast<size_t>(cx) * 4);
    for (LONG x = std::max<LONG>(krc.left, 0); x < std::min<LONG>(krc.right, cx); ++x) pRow[x] = dwPixel;
  }
}

void Frame(GdiSurface& rSurface, const RECT& krc, COLORREF cr) {
  Fill(rSurface, RECT{krc.left, krc.top, krc.right, krc.top + 1}, cr);
  Fill(rSurface, RECT{krc.left, krc.bottom - 1, krc.right, krc.bottom}, cr);
  Fill(rSurface, RECT{krc.left, krc.top, krc.left + 1, krc.bottom}, cr);
  Fill(rSurface, RECT{krc.right - 1, krc.top, krc.right, krc.bottom}, cr);
}

constexpr COLORREF kFace = 0x00F0F0F0;
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBorder = 0x007A7A7A;
constexpr COLORREF kText = 0x00000000;
constexpr COLORREF kGrey = 0x006D6D6D;

// A control's text as the platform paints it on a screen: its glyphs in the
// colour, no cell behind them.
void PaintText(HDC hdc, int x, int y, const char16_t* psz, int cch, COLORREF cr) {
  const COLORREF kcrOld = SetTextColor(hdc, cr);
  const int kiOldMode = SetBkMode(hdc, TRANSPARENT);
  TextOutW(hdc, x, y, psz, cch);
  SetBkMode(hdc, kiOldMode);
  SetTextColor(hdc, kcrOld);
}

}  // namespace

void uidialogs::DialogShown(HWND hDlg, UINT uTemplateId) {
  OpenDialogs& o = Open();
  std::function<void(HWND, UINT)> fn;
  {
    std::lock_guard<std::mutex> guard(o.mutex);
    o.vOpen.emplace_back(hDlg, uTemplateId);
    fn = o.fnShown;
  }
  o.cv.notify_all();
  if (fn) fn(hDlg, uTemplateId);
}

void uidialogs::DialogClosed(HWND hDlg) {
  OpenDialogs& o = Open();
  {
    std::lock_guard<std::mutex> guard(o.mutex);
    o.vOpen.erase(std::remove_if(o.vOpen.begin(), o.vOpen.end(), [&](const auto& kv) { return kv.first == hDlg; }),
                  o.vOpen.end());
  }
  o.cv.notify_all();
}

plat::DialogRobot::DialogRobot() { uidialogs::SetInteractive(true); }

plat::DialogRobot::~DialogRobot() {
  OnDialogShown(nullptr);
  uidialogs::SetInteractive(false);
}

void plat::DialogRobot::OnDialogShown(std::function<void(HWND, UINT)> fn) {
  OpenDialogs& o = Open();
  std::lock_guard<std::mutex> guard(o.mutex);
  o.fnShown = std::move(fn);
}

HWND plat::DialogRobot::WaitForDialog(UINT uTemplateId, DWORD dwTimeoutMs) {
  OpenDialogs& o = Open();
  std::unique_lock<std::mutex> lock(o.mutex);
  HWND hFound = nullptr;
  o.cv.wait_for(lock, std::chrono::milliseconds(dwTimeoutMs), [&] {
    for (auto it = o.vOpen.rbegin(); it != o.vOpen.rend(); ++it)
      if (uTemplateId == 0 || it->second == uTemplateId) {
        hFound = it->first;
        return true;
      }
    return false;
  });
  return hFound;
}

bool plat::DialogRobot::WaitForClose(HWND hDlg, DWORD dwTimeoutMs) {
  OpenDialogs& o = Open();
  std::unique_lock<std::mutex> lock(o.mutex);
  return o.cv.wait_for(lock, std::chrono::milliseconds(dwTimeoutMs), [&] {
    return std::none_of(o.vOpen.begin(), o.vOpen.end(), [&](const auto& kv) { return kv.first == hDlg; });
  });
}

bool plat::DialogRobot::Type(HWND hDlg, int id, const std::u16string& krstrText) {
  HWND h = Control(hDlg, id);
  if (!CanTakeInput(h)) return false;
  TakeFocus(h);
  HWND hTarget = InputTarget(h);
  for (char16_t c : krstrText) SendMessageW(hTarget, WM_CHAR, c, 1);
  return true;
}

bool plat::DialogRobot::Paste(HWND hDlg, int id, const std::u16string& krstrText) {
  HWND h = Control(hDlg, id);
  if (!CanTakeInput(h) || !OpenClipboard(nullptr)) return false;
  TakeFocus(h);
  EmptyClipboard();
  HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, (krstrText.size() + 1) * sizeof(char16_t));
  bool fPlaced = false;
  if (hMem != nullptr) {
    char16_t* p = static_cast<char16_t*>(GlobalLock(hMem));
    std::copy(krstrText.begin(), krstrText.end(), p);
    p[krstrText.size()] = u'\0';
    GlobalUnlock(hMem);
    fPlaced = SetClipboardData(CF_UNICODETEXT, hMem) != nullptr;
    if (!fPlaced) GlobalFree(hMem);
  }
  CloseClipboard();
  if (!fPlaced) return false;
  SendMessageW(InputTarget(h), WM_PASTE, 0, 0);
  return true;
}

bool plat::DialogRobot::Click(HWND hDlg, int id) {
  HWND h = Control(hDlg, id);
  if (!CanTakeInput(h)) return false;
  // The button takes the focus on the press, before its click (BM_CLICK).
  SendMessageW(h, BM_CLICK, 0, 0);
  return true;
}

bool plat::DialogRobot::Pick(HWND hDlg, int id, int iItem) {
  HWND h = Control(hDlg, id);
  if (!CanTakeInput(h)) return false;
  // The press that drops the list down gives the box the focus.
  TakeFocus(h);
  if (!CanTakeInput(h)) return false;
  return SendMessageW(h, uidialogs::kMsgRobotSelect, static_cast<WPARAM>(iItem), 0) == iItem;
}

bool plat::DialogRobot::SetSelection(HWND hDlg, int id, int iStart, int iEnd) {
  HWND h = Control(hDlg, id);
  if (h == nullptr) return false;
  SendMessageW(InputTarget(h), EM_SETSEL, static_cast<WPARAM>(iStart), static_cast<LPARAM>(iEnd));
  return true;
}

void plat::DialogRobot::PressKey(HWND hDlg, WPARAM vk) { SendMessageW(hDlg, uidialogs::kMsgRobotKey, vk, 0); }

void plat::DialogRobot::CloseBox(HWND hDlg) { SendMessageW(hDlg, WM_CLOSE, 0, 0); }

std::u16string plat::DialogRobot::Text(HWND hDlg, int id) {
  HWND h = Control(hDlg, id);
  if (h == nullptr) return std::u16string();
  std::u16string str(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, u'\0');
  str.resize(static_cast<size_t>(GetWindowTextW(h, str.data(), static_cast<int>(str.size()))));
  return str;
}

bool plat::DialogRobot::IsEnabled(HWND hDlg, int id) { return IsWindowEnabled(Control(hDlg, id)) != FALSE; }

bool plat::DialogRobot::IsVisible(HWND hDlg, int id) { return IsWindowVisible(Control(hDlg, id)) != FALSE; }

bool plat::DialogRobot::IsChecked(HWND hDlg, int id) { return IsDlgButtonChecked(hDlg, id) == BST_CHECKED; }

DWORD plat::DialogRobot::Style(HWND hDlg, int id) { return static_cast<DWORD>(GetWindowLongW(Control(hDlg, id), GWL_STYLE)); }

UINT plat::DialogRobot::Limit(HWND hDlg, int id) {
  HWND h = Control(hDlg, id);
  return h != nullptr ? static_cast<UINT>(SendMessageW(InputTarget(h), EM_GETLIMITTEXT, 0, 0)) : 0;
}

std::vector<std::u16string> plat::DialogRobot::TabItems(HWND hTab) {
  std::vector<std::u16string> v;
  const int kc = static_cast<int>(SendMessageW(hTab, TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < kc; ++i) {
    char16_t szText[256] = {};
    TCITEMW oItem{};
    oItem.mask = TCIF_TEXT;
    oItem.pszText = szText;
    oItem.cchTextMax = 256;
    SendMessageW(hTab, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&oItem));
    v.emplace_back(szText);
  }
  return v;
}

std::vector<std::u16string> plat::DialogRobot::TreeItems(HWND hTree) {
  std::vector<std::u16string> v;
  std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(hTree);
  if (!sp || sp->eKind != uidialogs::ControlKind::TreeView) return v;
  for (size_t i = 0; i < sp->vItems.size(); ++i)
    v.push_back(std::u16string(static_cast<size_t>(sp->vLevels[i]) * 2, u' ') + sp->vItems[i]);
  return v;
}

std::vector<bool> plat::DialogRobot::TreeItemsDimmed(HWND hTree) {
  std::vector<bool> v;
  std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(hTree);
  if (!sp || sp->eKind != uidialogs::ControlKind::TreeView) return v;
  for (size_t i = 0; i < sp->vItems.size(); ++i) v.push_back(i < sp->vStates.size() && (sp->vStates[i] & TVIS_CUT) != 0);
  return v;
}

std::vector<std::u16string> plat::DialogRobot::Items(HWND hDlg, int id) {
  HWND h = Control(hDlg, id);
  std::vector<std::u16string> v;
  const LRESULT c = h != nullptr ? SendMessageW(h, CB_GETCOUNT, 0, 0) : 0;
  for (LRESULT i = 0; i < c; ++i) {
    std::u16string str(static_cast<size_t>(std::max<LRESULT>(SendMessageW(h, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0), 0)) + 1, u'\0');
    SendMessageW(h, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(str.data()));
    str.resize(str.size() - 1);
    v.push_back(str);
  }
  return v;
}

int plat::DialogRobot::Selection(HWND hDlg, int id) {
  HWND h = Control(hDlg, id);
  return h != nullptr ? static_cast<int>(SendMessageW(h, CB_GETCURSEL, 0, 0)) : CB_ERR;
}

std::u16string plat::DialogRobot::ToolText(HWND hToolTip, HWND hTool) {
  WCHAR sz[1024];
  TOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = GetParent(hTool);
  ti.uId = reinterpret_cast<UINT_PTR>(hTool);
  ti.lpszText = sz;
  sz[0] = u'\0';
  SendMessageW(hToolTip, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&ti));
  return sz;
}

HANDLE plat::DialogRobot::Image(HWND hDlg, int id) {
  HWND h = Control(hDlg, id);
  std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(h);
  if (!sp) return nullptr;
  return reinterpret_cast<HANDLE>(
      SendMessageW(h, sp->eKind == uidialogs::ControlKind::Button ? BM_GETIMAGE : STM_GETIMAGE, IMAGE_BITMAP, 0));
}

std::u16string plat::DialogRobot::PictureName(HWND hDlg, int id) {
  std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(Control(hDlg, id));
  return sp ? sp->strPicture : std::u16string();
}

namespace {

std::u16string WithoutMnemonics(const std::u16string& krstr) {
  std::u16string str;
  for (size_t i = 0; i < krstr.size(); ++i) {
    if (krstr[i] != u'&') {
      str.push_back(krstr[i]);
      continue;
    }
    if (i + 1 < krstr.size() && krstr[i + 1] == u'&') {
      str.push_back(u'&');
      ++i;
    }
  }
  return str;
}

}  // namespace

namespace {

// A push button's picture: a bitmap button (BS_BITMAP) its bitmap centred
// in place of its text; a button with an image list its first image, centred
// in place of the text or beside it by the list's alignment and margins.
void DrawButtonPicture(HDC hdc, const RECT& krc, const uidialogs::ControlState& kr, DWORD dwStyle, std::u16string& rstrText,
                       int& rxText) {
  if (kr.hButtonImages != nullptr) {
    const HIMAGELIST khList = reinterpret_cast<HIMAGELIST>(kr.hButtonImages);
    int cx = 0, cy = 0;
    if (ImageList_GetImageCount(khList) < 1 || !ImageList_GetIconSize(khList, &cx, &cy)) return;
    const RECT& krcMargin = kr.rcButtonImageMargin;
    int x = (krc.left + krc.right - cx) / 2, y = (krc.top + krc.bottom - cy) / 2;
    if (kr.uButtonImageAlign == BUTTON_IMAGELIST_ALIGN_LEFT) {
      x = krc.left + krcMargin.left;
      rxText = x + cx + krcMargin.right;
    } else if (kr.uButtonImageAlign == BUTTON_IMAGELIST_ALIGN_RIGHT) {
      x = krc.right - krcMargin.right - cx;
    } else if (kr.uButtonImageAlign == BUTTON_IMAGELIST_ALIGN_TOP) {
      y = krc.top + krcMargin.top;
    } else if (kr.uButtonImageAlign == BUTTON_IMAGELIST_ALIGN_BOTTOM) {
      y = krc.bottom - krcMargin.bottom - cy;
    }
    ImageList_Draw(khList, 0, hdc, x, y, ILD_NORMAL);
    if (kr.uButtonImageAlign == BUTTON_IMAGELIST_ALIGN_CENTER) rstrText.clear();
    return;
  }
  BITMAP oBitmap{};
  const HBITMAP khBitmap = static_cast<HBITMAP>(kr.hImage);
  if ((dwStyle & BS_BITMAP) == 0 || khBitmap == nullptr || GetObjectW(khBitmap, sizeof(oBitmap), &oBitmap) == 0) return;
  HDC hdcPicture = CreateCompatibleDC(hdc);
  if (hdcPicture == nullptr) return;
  HGDIOBJ hOld = SelectObject(hdcPicture, khBitmap);
  const LONG kcx = std::min<LONG>(oBitmap.bmWidth, krc.right - krc.left), kcy = std::min<LONG>(oBitmap.bmHeight, krc.bottom - krc.top);
  BitBlt(hdc, (krc.left + krc.right - kcx) / 2, (krc.top + krc.bottom - kcy) / 2, kcx, kcy, hdcPicture, 0, 0, SRCCOPY);
  SelectObject(hdcPicture, hOld);
  DeleteDC(hdcPicture);
  rstrText.clear();
}

// A control's text as it shows: a button's or a static's without the
// mnemonics' ampersands.
std::u16string ShownTextOfWindow(HWND h) {
  if (h == nullptr) return std::u16string();
  std::u16string kstr(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, u'\0');
  kstr.resize(static_cast<size_t>(GetWindowTextW(h, kstr.data(), static_cast<int>(kstr.size()))));
  std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(h);
  if (!sp) return kstr;
  const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  const bool kfPrefix = sp->eKind == uidialogs::ControlKind::Button ||
                        (sp->eKind == uidialogs::ControlKind::Static && (kdwStyle & SS_NOPREFIX) == 0);
  return kfPrefix ? WithoutMnemonics(kstr) : kstr;
}

std::u16string ShownTextOf(HWND hDlg, int id) { return ShownTextOfWindow(GetDlgItem(hDlg, id)); }

}  // namespace

std::u16string plat::DialogRobot::ShownText(HWND hDlg, int id) { return ShownTextOf(hDlg, id); }

bool plat::DialogRobot::SaveAsPng(HWND hDlg, const std::string& krstrPath) { return SaveWindowPng(hDlg, krstrPath); }

namespace {

// The window's tooltips that show a tracking tip: a framed box at the tip's
// position with the tracked tool's text, a line for each "\r\n".
void DrawTrackingTips(HWND hDlg, const RECT& krcDlg, HDC hdc, GdiSurface& rSurface) {
  for (HWND h : WindowManager::Get().ChildrenOf(hDlg)) {
    std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(h);
    if (!sp || sp->eKind != uidialogs::ControlKind::ToolTip) continue;
    const plat::ToolTipTracking koTip = plat::ToolTipTrackingOf(h);
    if (!koTip.fActive) continue;
    std::u16string strTip;
    for (const uidialogs::Tool& kro : sp->vTools)
      if (kro.hwnd == koTip.hwndTool && kro.uId == koTip.uIdTool) strTip = kro.strText;
    if (strTip.empty()) continue;
    std::vector<std::u16string> vLines;
    for (size_t n = 0;;) {
      const size_t kn = strTip.find(u"\r\n", n);
      vLines.push_back(strTip.substr(n, kn == std::u16string::npos ? std::u16string::npos : kn - n));
      if (kn == std::u16string::npos) break;
      n = kn + 2;
    }
    LONG cxMax = 0;
    for (const std::u16string& kr : vLines) {
      SIZE size{};
      GetTextExtentPoint32W(hdc, kr.c_str(), static_cast<int>(kr.size()), &size);
      cxMax = std::max(cxMax, size.cx);
    }
    const LONG x = koTip.pt.x - krcDlg.left, y = koTip.pt.y - krcDlg.top;
    const RECT krc{x, y, x + cxMax + 8, y + static_cast<LONG>(vLines.size()) * 16 + 4};
    Fill(rSurface, krc, 0x00E1FFFF);
    Frame(rSurface, krc, kBorder);
    for (size_t i = 0; i < vLines.size(); ++i)
      PaintText(hdc, x + 4, y + 2 + static_cast<int>(i) * 16, vLines[i].c_str(), static_cast<int>(vLines[i].size()), kText);
  }
}

}  // namespace

namespace {

bool IsListViewWindow(HWND h) {
  char16_t sz[32] = {};
  return GetClassNameW(h, sz, 32) > 0 && std::u16string(sz) == WC_LISTVIEWW;
}

}  // namespace

namespace {

// A control whose window procedure was replaced draws itself on WM_PAINT (a
// drawing surface, a preview); a capture of the screen shows what it drew
// over the stand-in's picture of the control. Owner-drawn ones are already
// drawn by their parent.
bool DrawsItselfOnCapture(HWND h) {
  std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(h);
  std::shared_ptr<uidialogs::ControlState> spControl = uidialogs::ControlOf(h);
  if (!sp || !spControl || !sp->GetClass() || sp->GetWindowProc() == sp->GetClass()->GetWindowProc()) return false;
  const DWORD kdwStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  if (spControl->eKind == uidialogs::ControlKind::Button && (kdwStyle & BS_TYPEMASK) == BS_OWNERDRAW) return false;
  if (spControl->eKind == uidialogs::ControlKind::Static && (kdwStyle & SS_TYPEMASK) == SS_OWNERDRAW) return false;
  return true;
}

void LayOwnPaintingOver(HWND hDlg, GdiSurface& rSurface) {
  RECT rcDlg{};
  GetWindowRect(hDlg, &rcDlg);
  for (HWND h : WindowManager::Get().ChildrenOf(hDlg)) {
    if (!IsWindowVisible(h) || !DrawsItselfOnCapture(h)) continue;
    RECT rc{};
    GetWindowRect(h, &rc);
    // The control paints over what the snapshot shows at its place.
    uidialogs::PaintChildOver(h, rSurface, rc.left - rcDlg.left, rc.top - rcDlg.top);
  }
}

}  // namespace

void uidialogs::PaintChildOver(HWND hChild, GdiSurface& rSurface, int x, int y) {
  std::shared_ptr<GdiSurface> spChild = WindowManager::Get().SurfaceOf(hChild);
  if (spChild)
    GdiSurface::Draw(*spChild, 0, 0, spChild->Width(), spChild->Height(), rSurface, x, y, spChild->Width(),
                     spChild->Height(), false, 0);
  SendMessageW(hChild, WM_PAINT, 0, 0);
  if (spChild)
    GdiSurface::Draw(rSurface, x, y, spChild->Width(), spChild->Height(), *spChild, 0, 0, spChild->Width(),
                     spChild->Height(), false, 0);
}

bool uidialogs::SnapshotDrawsInside(HWND h) {
  // A combo box's field shows the text of the edit inside it.
  std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(h);
  return IsWindowVisible(h) && !DrawsItselfOnCapture(h) && !(sp && sp->eKind == uidialogs::ControlKind::ComboBox);
}

bool uidialogs::IsApplicationClassWindow(HWND h) {
  std::shared_ptr<Window> sp = WindowManager::Get().FindWindow(h);
  return sp && sp->GetClass() && !sp->GetClass()->IsGlobal();
}

bool uidialogs::IsTabControlWindow(HWND h) {
  char16_t sz[32] = {};
  return GetClassNameW(h, sz, 32) > 0 && std::u16string(sz) == WC_TABCONTROLW;
}

namespace {

// A disc around the centre, both given in half pixels (a 12-pixel box has
// its centre between pixels): each row's run of pixels whose centres lie
// within the radius.
void FillDisc(GdiSurface& rSurface, LONG x2Centre, LONG y2Centre, LONG l2Radius, COLORREF cr) {
  for (LONG y = (y2Centre - l2Radius) / 2; 2 * y <= y2Centre + l2Radius; ++y) {
    const LONG kdy = 2 * y + 1 - y2Centre;
    const LONG kl2Square = l2Radius * l2Radius - kdy * kdy;
    if (kl2Square < 0) continue;
    LONG kdx = 0;
    while ((kdx + 1) * (kdx + 1) <= kl2Square) ++kdx;
    // Pixels x with |2x + 1 - centre| <= dx.
    const LONG kxFirst = (x2Centre - kdx) / 2, kxLast = (x2Centre + kdx - 1) / 2;
    if (kxFirst <= kxLast) Fill(rSurface, RECT{kxFirst, y, kxLast + 1, y + 1}, cr);
  }
}

// A check box's square or a radio button's circle, left in the control and
// centred on its height; the mark when checked.
void DrawCheckMark(GdiSurface& rSurface, const RECT& krc, bool fRadio, bool fChecked) {
  const LONG kyBox = (krc.top + krc.bottom) / 2 - 6;
  const RECT krcBox{krc.left, kyBox, krc.left + 12, kyBox + 12};
  if (fRadio) {
    const LONG kx2 = 2 * krcBox.left + 12, ky2 = 2 * krcBox.top + 12;
    FillDisc(rSurface, kx2, ky2, 12, kBorder);
    FillDisc(rSurface, kx2, ky2, 10, kWhite);
    if (fChecked) FillDisc(rSurface, kx2, ky2, 5, kText);
    return;
  }
  Fill(rSurface, krcBox, kWhite);
  Frame(rSurface, krcBox, kBorder);
  if (fChecked) Fill(rSurface, RECT{krcBox.left + 3, krcBox.top + 3, krcBox.right - 3, krcBox.bottom - 3}, kText);
}

// A group box: a frame from the middle of its caption's line, the caption
// over the frame's top edge.
void DrawGroupBox(GdiSurface& rSurface, HDC hdc, const RECT& krc, const std::u16string& krstrCaption, bool fDisabled) {
  Frame(rSurface, RECT{krc.left, krc.top + 7, krc.right, krc.bottom}, kBorder);
  if (krstrCaption.empty()) return;
  SIZE oSize{};
  GetTextExtentPoint32W(hdc, krstrCaption.c_str(), static_cast<int>(krstrCaption.size()), &oSize);
  Fill(rSurface, RECT{krc.left + 6, krc.top, std::min<LONG>(krc.left + 10 + oSize.cx, krc.right - 1), krc.top + 14}, kFace);
  PaintText(hdc, krc.left + 8, krc.top, krstrCaption.c_str(), static_cast<int>(krstrCaption.size()),
            fDisabled ? kGrey : kText);
}

// An up-down control: two buttons, one above the other, each with its arrow.
// Whether a list's rows of kcyRow, from kiInset inside its frame krc, do
// not all fit; such a list shows a vertical bar inside its frame's right.
size_t WholeRows(const RECT& krc, LONG kiInset, LONG kcyRow) {
  const LONG kcyInside = krc.bottom - krc.top - 2 * kiInset;
  return kcyInside > 0 && kcyRow > 0 ? static_cast<size_t>(kcyInside / kcyRow) : 0;
}

bool RowsOverflow(const RECT& krc, LONG kiInset, LONG kcyRow, size_t cRows) {
  return cRows > WholeRows(krc, kiInset, kcyRow) && krc.right - krc.left > 2 * ORDAN_SCROLLBAR_WIDTH;
}

void ListScrollBar(HDC hdc, const RECT& krc, LONG kiInset, LONG kcyRow, size_t cRows) {
  uiscroll::PaintListScrollBar(hdc, RECT{krc.right - 1 - ORDAN_SCROLLBAR_WIDTH, krc.top + 1, krc.right - 1, krc.bottom - 1}, 0,
                               WholeRows(krc, kiInset, kcyRow), cRows);
}

void DrawUpDown(GdiSurface& rSurface, const RECT& krc) {
  const LONG kyMid = (krc.top + krc.bottom) / 2, kxMid = (krc.left + krc.right) / 2;
  for (const RECT& krcButton : {RECT{krc.left, krc.top, krc.right, kyMid}, RECT{krc.left, kyMid, krc.right, krc.bottom}}) {
    Fill(rSurface, RECT{krcButton.left + 1, krcButton.top + 1, krcButton.right - 1, krcButton.bottom - 1}, 0x00E1E1E1);
    Frame(rSurface, krcButton, kBorder);
  }
  // Arrows of three rows, the up one pointing up.
  for (LONG i = 0; i < 3; ++i) {
    const LONG kyUp = (krc.top + kyMid) / 2 - 1 + i, kyDown = (kyMid + krc.bottom) / 2 + 1 - i;
    Fill(rSurface, RECT{kxMid - i, kyUp, kxMid + i + 1, kyUp + 1}, kText);
    Fill(rSurface, RECT{kxMid - i, kyDown, kxMid + i + 1, kyDown + 1}, kText);
  }
}

// Whether a window shows the thin line of a border around it (WS_BORDER,
// a client or static edge).
bool HasThinBorder(HWND h) {
  return (static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & WS_BORDER) != 0 ||
         (static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) != 0;
}

// A static that is a rectangle, a frame or an etched line draws that shape
// and no text; false for other statics.
bool DrawStaticShape(GdiSurface& rSurface, const RECT& krc, DWORD dwType) {
  constexpr COLORREF kcrShadow = 0x00A0A0A0;
  switch (dwType) {
    case SS_BLACKRECT: Fill(rSurface, krc, kText); return true;
    case SS_GRAYRECT: Fill(rSurface, krc, kBorder); return true;
    case SS_WHITERECT: Fill(rSurface, krc, kWhite); return true;
    case SS_BLACKFRAME: Frame(rSurface, krc, kText); return true;
    case SS_GRAYFRAME: Frame(rSurface, krc, kBorder); return true;
    case SS_WHITEFRAME: Frame(rSurface, krc, kWhite); return true;
    case SS_ETCHEDHORZ:
      Fill(rSurface, RECT{krc.left, krc.top, krc.right, krc.top + 1}, kcrShadow);
      Fill(rSurface, RECT{krc.left, krc.top + 1, krc.right, krc.top + 2}, kWhite);
      return true;
    case SS_ETCHEDVERT:
      Fill(rSurface, RECT{krc.left, krc.top, krc.left + 1, krc.bottom}, kcrShadow);
      Fill(rSurface, RECT{krc.left + 1, krc.top, krc.left + 2, krc.bottom}, kWhite);
      return true;
    case SS_ETCHEDFRAME:
      Frame(rSurface, RECT{krc.left + 1, krc.top + 1, krc.right, krc.bottom}, kWhite);
      Frame(rSurface, RECT{krc.left, krc.top, krc.right - 1, krc.bottom - 1}, kcrShadow);
      return true;
    default: return false;
  }
}

// The width of a drop-down combo box's button at the right of its field,
// which its owner-drawn field stays left of.
constexpr LONG kcxDropButton = 17;

// A drop-down combo box's button inside the field's frame: a face-coloured
// box with the arrow pointing down, so that the field reads as a list to open.
void DrawDropButton(GdiSurface& rSurface, const RECT& krcField, bool fDisabled) {
  const RECT krc{krcField.right - 1 - kcxDropButton, krcField.top + 1, krcField.right - 1, krcField.bottom - 1};
  Fill(rSurface, krc, 0x00E1E1E1);
  Fill(rSurface, RECT{krc.left, krc.top, krc.left + 1, krc.bottom}, kBorder);
  const LONG kxMid = (krc.left + krc.right) / 2, kyTop = (krc.top + krc.bottom) / 2 - 2;
  for (LONG i = 0; i < 4; ++i)
    Fill(rSurface, RECT{kxMid - 3 + i, kyTop + i, kxMid + 4 - i, kyTop + i + 1}, fDisabled ? kGrey : kText);
}

// A tab control as the platform draws it: its items side by side along the
// top (the rectangles it answers), the selected one raised and open to the
// display area framed below them.
void DrawTabControl(GdiSurface& rSurface, HDC hdc, HWND h, const RECT& krcDlg) {
  RECT rc{};
  GetWindowRect(h, &rc);
  rc = RECT{rc.left - krcDlg.left, rc.top - krcDlg.top, rc.right - krcDlg.left, rc.bottom - krcDlg.top};
  const std::vector<std::u16string> kvTexts = plat::DialogRobot::TabItems(h);
  const int kcItems = static_cast<int>(kvTexts.size());
  const int kiSelected = static_cast<int>(SendMessageW(h, TCM_GETCURSEL, 0, 0));
  LONG yBody = rc.top + 22;
  RECT rcSelected{};
  for (int i = 0; i < kcItems; ++i) {
    RECT rcItem{};
    if (SendMessageW(h, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rcItem)) == 0) continue;
    // Where the item shows: through the screen, which a right-to-left tab
    // control (one in a mirrored page) mirrors, as its clicks are.
    POINT apt[2] = {{rcItem.left, rcItem.top}, {rcItem.right, rcItem.bottom}};
    MapWindowPoints(h, nullptr, apt, 2);
    rcItem = RECT{std::max(rc.left, std::min(apt[0].x, apt[1].x) - krcDlg.left), apt[0].y - krcDlg.top,
                  std::min(rc.right, std::max(apt[0].x, apt[1].x) - krcDlg.left), apt[1].y - krcDlg.top};
    yBody = rcItem.bottom;
    if (i == kiSelected) {
      rcSelected = RECT{rcItem.left - 2, rcItem.top - 2, rcItem.right + 2, rcItem.bottom + 1};
      continue;
    }
    Frame(rSurface, rcItem, kBorder);
    const std::u16string& krstrItem = kvTexts[static_cast<size_t>(i)];
    PaintText(hdc, rcItem.left + 8, rcItem.top + 3, krstrItem.c_str(), static_cast<int>(krstrItem.size()), kText);
  }
  Frame(rSurface, RECT{rc.left, yBody, rc.right, rc.bottom}, kBorder);
  if (rcSelected.right > rcSelected.left) {
    // Drawn last, over its neighbours' edges and the display area's top,
    // in the face of the display area it opens to.
    const RECT krcRaised{std::max(rc.left, rcSelected.left), std::max(rc.top, rcSelected.top), rcSelected.right,
                         rcSelected.bottom};
    Fill(rSurface, krcRaised, kFace);
    Fill(rSurface, RECT{krcRaised.left, krcRaised.top, krcRaised.right, krcRaised.top + 1}, kBorder);
    Fill(rSurface, RECT{krcRaised.left, krcRaised.top, krcRaised.left + 1, krcRaised.bottom}, kBorder);
    Fill(rSurface, RECT{krcRaised.right - 1, krcRaised.top, krcRaised.right, krcRaised.bottom}, kBorder);
    const std::u16string& krstrItem = kvTexts[static_cast<size_t>(kiSelected)];
    PaintText(hdc, rcSelected.left + 10, rcSelected.top + 4, krstrItem.c_str(), static_cast<int>(krstrItem.size()), kText);
  }
}

}  // namespace

bool plat::SaveWindowPng(HWND hDlg, const std::string& krstrPath) {
  std::shared_ptr<GdiSurface> spSurface = uidialogs::DrawWindowSnapshot(hDlg, false);
  if (!spSurface) return false;
  LayOwnPaintingOver(hDlg, *spSurface);
  return spSurface->WritePng(krstrPath.c_str());
}

std::shared_ptr<GdiSurface> uidialogs::DrawWindowSnapshot(HWND hDlg, bool fEraseBackground) {
  std::shared_ptr<GdiSurface> spSurface = WindowManager::Get().SurfaceOf(hDlg);
  HDC hdc = GetDC(hDlg);
  if (!spSurface || hdc == nullptr) return nullptr;
  // Each control is drawn in its own layout: a right-to-left one in logical
  // coordinates on a mirrored context, its fills mirrored alike.
  SetLayout(hdc, 0);
  struct MirrorReset {
    ~MirrorReset() { t_cxMirror = 0; }
  } oMirrorReset;
  RECT rcDlg{};
  GetWindowRect(hDlg, &rcDlg);
  Fill(*spSurface, RECT{0, 0, spSurface->Width(), spSurface->Height()}, kFace);
  // A window that draws its own background does so first.
  if (fEraseBackground) {
    // On the dialog's own context, as it comes (mirrored for a right-to-left dialog).
    const bool kfRtl = (static_cast<DWORD>(GetWindowLongW(hDlg, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL) != 0;
    SetLayout(hdc, kfRtl ? LAYOUT_RTL : 0);
    SendMessageW(hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    SetLayout(hdc, 0);
  }
  SetBkMode(hdc, TRANSPARENT);
  HFONT hFont = CreatePictureFont();
  HGDIOBJ hOldFont = hFont != nullptr ? SelectObject(hdc, hFont) : nullptr;
  // One window in its place, from the dialog's corner.
  const auto fnDrawChild = [&](HWND h) {
    t_cxMirror = 0;
    SetLayout(hdc, 0);
    std::shared_ptr<uidialogs::ControlState> sp = uidialogs::ControlOf(h);
    if (!sp && IsWindowVisible(h) && IsListViewWindow(h)) {
      // A list view paints its header and rows itself; its pixels go in at its place.
      RECT rcList{};
      GetWindowRect(h, &rcList);
      SendMessageW(h, WM_PAINT, 0, 0);
      std::shared_ptr<GdiSurface> spList = WindowManager::Get().SurfaceOf(h);
      if (spList)
        GdiSurface::Draw(*spSurface, rcList.left - rcDlg.left, rcList.top - rcDlg.top, spList->Width(), spList->Height(),
                         *spList, 0, 0, spList->Width(), spList->Height(), false, 0);
      Frame(*spSurface, RECT{rcList.left - rcDlg.left, rcList.top - rcDlg.top, rcList.right - rcDlg.left, rcList.bottom - rcDlg.top},
            kBorder);
      return;
    }
    if (!sp && IsWindowVisible(h) && uidialogs::IsTabControlWindow(h)) {
      DrawTabControl(*spSurface, hdc, h, rcDlg);
      return;
    }
    if (!sp && IsWindowVisible(h) && uidialogs::IsApplicationClassWindow(h)) {
      // Over the siblings before it and under the ones after, as on a screen.
      RECT rcOwn{};
      GetWindowRect(h, &rcOwn);
      uidialogs::PaintChildOver(h, *spSurface, rcOwn.left - rcDlg.left, rcOwn.top - rcDlg.top);
      if (HasThinBorder(h))
        Frame(*spSurface, RECT{rcOwn.left - rcDlg.left, rcOwn.top - rcDlg.top, rcOwn.right - rcDlg.left, rcOwn.bottom - rcDlg.top},
              kBorder);
      return;
    }
    if (!sp || !IsWindowVisible(h)) return;
    RECT rc{};
    GetWindowRect(h, &rc);
    rc = RECT{rc.left - rcDlg.left, rc.top - rcDlg.top, rc.right - rcDlg.left, rc.bottom - rcDlg.top};
    const RECT krcDevice = rc;
    if ((static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL) != 0) {
      t_cxMirror = spSurface->Width();
      SetLayout(hdc, LAYOUT_RTL);
      rc = RECT{t_cxMirror - krcDevice.right, krcDevice.top, t_cxMirror - krcDevice.left, krcDevice.bottom};
    }
    const DWORD dwStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
    // An owner-drawn button or static is drawn by its parent, on the
    // control's rectangle.
    const bool kfOwnerDrawn = (sp->eKind == uidialogs::ControlKind::Button && (dwStyle & BS_TYPEMASK) == BS_OWNERDRAW) ||
                              (sp->eKind == uidialogs::ControlKind::Static && (dwStyle & SS_TYPEMASK) == SS_OWNERDRAW);
    if (kfOwnerDrawn) {
      DRAWITEMSTRUCT oItem{};
      oItem.CtlType = sp->eKind == uidialogs::ControlKind::Button ? ODT_BUTTON : ODT_STATIC;
      oItem.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
      oItem.itemAction = ODA_DRAWENTIRE;
      oItem.itemState = (dwStyle & WS_DISABLED) != 0 ? ODS_DISABLED : 0u;
      oItem.hwndItem = h;
      oItem.hDC = hdc;
      oItem.rcItem = RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top};
      POINT ptOld{};
      SetViewportOrgEx(hdc, rc.left, rc.top, &ptOld);
      SendMessageW(GetParent(h), WM_DRAWITEM, static_cast<WPARAM>(oItem.CtlID), reinterpret_cast<LPARAM>(&oItem));
      SetViewportOrgEx(hdc, ptOld.x, ptOld.y, nullptr);
      return;
    }
    // The control's own text: another with the same number (0 for many
    // made in code) would show its text in this one's place.
    std::u16string str = ShownTextOfWindow(h);
    bool fCentred = false;
    // A check box's or radio button's text is centred on its height, beside its mark.
    bool fMiddle = false;
    // Where the control's text may show (logical coordinates): its window,
    // or inside a field's frame.
    RECT rcText = rc;
    // An edit field's text keeps clear of its frame, as the platform's margins do.
    int xText = rc.left + (sp->eKind == uidialogs::ControlKind::Edit || sp->eKind == uidialogs::ControlKind::ComboBox ? 4 : 2);
    switch (sp->eKind) {
      case uidialogs::ControlKind::ListBox: {
        // Entries of one text line each; owner-drawn ones by the parent.
        Fill(*spSurface, rc, (dwStyle & WS_DISABLED) != 0 ? kFace : kWhite);
        Frame(*spSurface, rc, kBorder);
        const LONG kcyEntry = 16;
        const bool kfBar = RowsOverflow(rc, 1, kcyEntry, sp->vItems.size());
        const LONG kxRight = kfBar ? rc.right - 1 - ORDAN_SCROLLBAR_WIDTH : rc.right - 1;
        for (size_t i = 0; i < sp->vItems.size() && rc.top + 1 + LONG(i + 1) * kcyEntry <= rc.bottom; ++i) {
          const RECT krcEntry{rc.left + 1, rc.top + 1 + LONG(i) * kcyEntry, kxRight, rc.top + 1 + LONG(i + 1) * kcyEntry};
          if ((dwStyle & LBS_OWNERDRAWFIXED) != 0) {
            DRAWITEMSTRUCT oItem{};
            oItem.CtlType = ODT_LISTBOX;
            oItem.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
            oItem.itemID = static_cast<UINT>(i);
            oItem.itemAction = ODA_DRAWENTIRE;
            oItem.itemState = (int(i) == sp->iCurSel ? ODS_SELECTED : 0u) | ((dwStyle & WS_DISABLED) != 0 ? ODS_DISABLED : 0u);
            oItem.hwndItem = h;
            oItem.hDC = hdc;
            oItem.rcItem = krcEntry;
            oItem.itemData = i < sp->vItemData.size() ? sp->vItemData[i] : 0;
            SendMessageW(GetParent(h), WM_DRAWITEM, static_cast<WPARAM>(oItem.CtlID), reinterpret_cast<LPARAM>(&oItem));
          } else {
            PaintText(hdc, krcEntry.left + 2, krcEntry.top, sp->vItems[i].c_str(), static_cast<int>(sp->vItems[i].size()), kText);
          }
        }
        if (kfBar) ListScrollBar(hdc, rc, 1, kcyEntry, sp->vItems.size());
        str.clear();
        break;
      }
      case uidialogs::ControlKind::TreeView: {
        // One text line per item, indented by depth; a dimmed one grey.
        Fill(*spSurface, rc, kWhite);
        Frame(*spSurface, rc, kBorder);
        const LONG kcyItem = 18;
        for (size_t i = 0; i < sp->vItems.size() && rc.top + 2 + LONG(i + 1) * kcyItem <= rc.bottom; ++i)
          PaintText(hdc, rc.left + 4 + 16 * sp->vLevels[i], rc.top + 2 + LONG(i) * kcyItem, sp->vItems[i].c_str(),
                    static_cast<int>(sp->vItems[i].size()),
                    i < sp->vStates.size() && (sp->vStates[i] & TVIS_CUT) != 0 ? kGrey : kText);
        if (RowsOverflow(rc, 2, kcyItem, sp->vItems.size())) ListScrollBar(hdc, rc, 2, kcyItem, sp->vItems.size());
        str.clear();
        break;
      }
      case uidialogs::ControlKind::Trackbar: {
        const LONG kyMid = (rc.top + rc.bottom) / 2;
        Fill(*spSurface, RECT{rc.left + 4, kyMid - 2, rc.right - 4, kyMid + 2}, kBorder);
        const int kiSpan = sp->iRangeMax - sp->iRangeMin;
        const LONG kxThumb = rc.left + 4 +
                             (kiSpan > 0 ? LONG((long long)(sp->iPos - sp->iRangeMin) * (rc.right - rc.left - 8) / kiSpan) : 0);
        Fill(*spSurface, RECT{kxThumb - 3, rc.top + 2, kxThumb + 3, rc.bottom - 2}, kText);
        str.clear();
        break;
      }
      case uidialogs::ControlKind::UpDown:
        DrawUpDown(*spSurface, rc);
        str.clear();
        break;
      case uidialogs::ControlKind::ComboBox:
        // The list is not dropped down: the selection field and its edges.
        rc.bottom = std::min<LONG>(rc.bottom, rc.top + sp->iFieldHeight + 6);
        [[fallthrough]];
      case uidialogs::ControlKind::Edit:
        Fill(*spSurface, rc, (dwStyle & (WS_DISABLED | ES_READONLY)) != 0 ? kFace : kWhite);
        Frame(*spSurface, rc, kBorder);
        // An owner-drawn combo box's field is drawn by its parent, as the
        // selected entry with the edit-field state.
        if (sp->eKind == uidialogs::ControlKind::ComboBox && (dwStyle & 0x0010u) != 0) {
          if (sp->iCurSel >= 0 && static_cast<size_t>(sp->iCurSel) < sp->vItems.size()) {
            DRAWITEMSTRUCT oItem{};
            oItem.CtlType = ODT_COMBOBOX;
            oItem.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
            oItem.itemID = static_cast<UINT>(sp->iCurSel);
            oItem.itemAction = ODA_DRAWENTIRE;
            oItem.itemState = 0x1000u | ((dwStyle & WS_DISABLED) != 0 ? ODS_DISABLED : 0u);  // ODS_COMBOBOXEDIT
            oItem.hwndItem = h;
            oItem.hDC = hdc;
            oItem.rcItem = RECT{rc.left + 1, rc.top + 1, rc.right - 1 - kcxDropButton, rc.bottom - 1};
            const size_t kiSel = static_cast<size_t>(sp->iCurSel);
            oItem.itemData = kiSel < sp->vItemData.size() ? sp->vItemData[kiSel] : 0;
            SendMessageW(GetParent(h), WM_DRAWITEM, static_cast<WPARAM>(oItem.CtlID), reinterpret_cast<LPARAM>(&oItem));
          }
          str.clear();
        }
        if (sp->eKind == uidialogs::ControlKind::Edit && (dwStyle & ES_PASSWORD) != 0)
          str.assign(str.size(), static_cast<char16_t>(SendMessageW(h, EM_GETPASSWORDCHAR, 0, 0)));
        // The text stays inside the frame, left of a drop-down's button:
        // a long one is cut there, not drawn over the edges.
        rcText = RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
        if (sp->eKind == uidialogs::ControlKind::ComboBox && (dwStyle & 0x3u) != CBS_SIMPLE) {
          DrawDropButton(*spSurface, rc, (dwStyle & WS_DISABLED) != 0);
          rcText.right -= kcxDropButton;
        }
        break;
      case uidialogs::ControlKind::Button: {
        const DWORD dwType = dwStyle & BS_TYPEMASK;
        if (dwType == BS_PUSHBUTTON || dwType == BS_DEFPUSHBUTTON) {
          Frame(*spSurface, rc, dwType == BS_DEFPUSHBUTTON ? 0x00D77800 : kBorder);
          // An icon button shows its icon centred instead of its text.
          plat::IconPixels oIcon;
          if ((dwStyle & BS_ICON) != 0 && sp->hIconImage != nullptr &&
              plat::GetIconPixels(static_cast<HICON>(sp->hIconImage), oIcon)) {
            DrawIconEx(hdc, (rc.left + rc.right - oIcon.cx) / 2, (rc.top + rc.bottom - oIcon.cy) / 2,
                       static_cast<HICON>(sp->hIconImage), 0, 0, 0, nullptr, DI_NORMAL);
            str.clear();
          } else {
            DrawButtonPicture(hdc, rc, *sp, dwStyle, str, xText);
            // A push button's own text sits in its middle unless its style
            // puts it at an edge; a picture beside it places it instead.
            fCentred = sp->hButtonImages == nullptr && (dwStyle & BS_BITMAP) == 0 &&
                       (dwStyle & BS_CENTER) != BS_LEFT && (dwStyle & BS_CENTER) != BS_RIGHT;
          }
        } else if (dwType == BS_GROUPBOX) {
          DrawGroupBox(*spSurface, hdc, rc, str, (dwStyle & WS_DISABLED) != 0);
          str.clear();
        } else {
          DrawCheckMark(*spSurface, rc, dwType == BS_RADIOBUTTON || dwType == BS_AUTORADIOBUTTON,
                        SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED);
          if (HasThinBorder(h)) Frame(*spSurface, rc, kBorder);
          xText = rc.left + 16;
          fMiddle = true;
        }
        break;
      }
      case uidialogs::ControlKind::ToolTip:
        return;  // never pops up headless
      case uidialogs::ControlKind::Static:
        // A static's border is the thin line round it; a sunken one's too.
        if (HasThinBorder(h) || (dwStyle & SS_SUNKEN) != 0) {
          Frame(*spSurface, rc, kBorder);
          rcText = RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
        }
        if (DrawStaticShape(*spSurface, rc, dwStyle & SS_TYPEMASK)) str.clear();
        if ((dwStyle & SS_TYPEMASK) == SS_BITMAP) {
          // The picture at its own size from the control's corner, as the
          // platform shows it; one without a bitmap is an empty frame.
          BITMAP oBitmap{};
          HBITMAP hBitmap = static_cast<HBITMAP>(sp->hImage);
          HDC hdcPicture = hBitmap != nullptr && GetObjectW(hBitmap, sizeof(oBitmap), &oBitmap) != 0
                               ? CreateCompatibleDC(hdc)
                               : nullptr;
          if (hdcPicture != nullptr) {
            HGDIOBJ hOldBitmap = SelectObject(hdcPicture, hBitmap);
            BitBlt(hdc, rc.left, rc.top, std::min<LONG>(oBitmap.bmWidth, rc.right - rc.left),
                   std::min<LONG>(oBitmap.bmHeight, rc.bottom - rc.top), hdcPicture, 0, 0, SRCCOPY);
            SelectObject(hdcPicture, hOldBitmap);
            DeleteDC(hdcPicture);
          } else {
            Frame(*spSurface, rc, kBorder);
          }
          str.clear();
        }
        break;
    }
    if (!str.empty()) {
      const COLORREF kcrText = (dwStyle & WS_DISABLED) != 0 ? kGrey : kText;
      // As on the platform, a control's text is clipped to its window (a
      // field's to inside its frame), in device pixels.
      const RECT krcClip = t_cxMirror > 0 ? RECT{t_cxMirror - rcText.right, rcText.top, t_cxMirror - rcText.left, rcText.bottom}
                                          : rcText;
      HRGN hClip = CreateRectRgn(krcClip.left, krcClip.top, krcClip.right, krcClip.bottom);
      SelectClipRgn(hdc, hClip);
      // Statics and multi-line edits break their text at line ends, as the
      // platform draws them; other controls show it on one line.
      const bool kfLines = sp->eKind == uidialogs::ControlKind::Static ||
                           (sp->eKind == uidialogs::ControlKind::Edit && (dwStyle & ES_MULTILINE) != 0);
      SIZE oLine{};
      GetTextExtentPoint32W(hdc, u"Ag", 2, &oLine);
      // A static's text starts at its top, as the platform draws it; a
      // field's below its frame.
      LONG yLine = sp->eKind == uidialogs::ControlKind::Static ? rcText.top : rc.top + 2;
      if (fMiddle) yLine = (rc.top + rc.bottom - oLine.cy) / 2;
      if (fCentred) {
        SIZE oText{};
        GetTextExtentPoint32W(hdc, str.c_str(), static_cast<int>(str.size()), &oText);
        xText = static_cast<int>((rc.left + rc.right - oText.cx) / 2);
        yLine = (rc.top + rc.bottom - oLine.cy) / 2;
      }
      // A text static breaks a line too long for it after its last word
      // that fits, as the platform's word wrap does; a word longer than the
      // line stays whole (and is cut).
      const bool kfWrap = sp->eKind == uidialogs::ControlKind::Static && (dwStyle & SS_TYPEMASK) <= SS_RIGHT;
      const LONG kcxLine = rcText.right - xText;
      const auto kfnFits = [&](size_t iFrom, size_t iTo) {
        SIZE o{};
        GetTextExtentPoint32W(hdc, str.c_str() + iFrom, static_cast<int>(iTo - iFrom), &o);
        return o.cx <= kcxLine;
      };
      for (size_t iStart = 0; iStart <= str.size();) {
        size_t iEnd = kfLines ? str.find(u'\n', iStart) : std::u16string::npos;
        if (iEnd == std::u16string::npos) iEnd = str.size();
        size_t iStop = iEnd;
        if (kfLines && iStop > iStart && str[iStop - 1] == u'\r') --iStop;
        size_t iNext = iEnd + 1;
        if (kfWrap && !kfnFits(iStart, iStop)) {
          size_t iBreak = iStart;
          for (size_t i = iStart; i < iStop; ++i)
            if (str[i] == u' ' && i > iStart && kfnFits(iStart, i)) iBreak = i;
          if (iBreak > iStart) {
            iStop = iBreak;
            iNext = iBreak + 1;
          }
        }
        PaintText(hdc, xText, yLine, str.c_str() + iStart, static_cast<int>(iStop - iStart), kcrText);
        yLine += std::max<LONG>(oLine.cy, 1);
        iStart = iNext;
      }
      SelectClipRgn(hdc, nullptr);
      DeleteObject(hClip);
    }
  };
  // The windows inside a window show over it, at every depth (a control in
  // a panel in a tab control's page), as its own controls do.
  const std::function<void(HWND)> fnDrawInside = [&](HWND hOuter) {
    for (HWND h : WindowManager::Get().ChildrenOf(hOuter)) {
      if (!uidialogs::SnapshotDrawsInside(h)) continue;
      fnDrawChild(h);
      fnDrawInside(h);
    }
  };
  for (HWND h : WindowManager::Get().ChildrenOf(hDlg)) {
    fnDrawChild(h);
    if (uidialogs::SnapshotDrawsInside(h)) fnDrawInside(h);
  }
  t_cxMirror = 0;
  SetLayout(hdc, 0);
  DrawTrackingTips(hDlg, rcDlg, hdc, *spSurface);
  if (hFont != nullptr) {
    SelectObject(hdc, hOldFont);
    DeleteObject(hFont);
  }
  ReleaseDC(hDlg, hdc);
  return spSurface;
}
