#include "UIBitmapButtonControl.h"

#include <cstring>

#include "DialogConversion.h"
#include "Gdi.h"
#include "GdiDib.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "UIImageUtility.h"
#include "UiDialogs.h"
#include "UiPaint.h"

#ifndef WM_MOUSEMOVE
#define WM_MOUSEMOVE 0x0200
#endif
#ifndef WM_LBUTTONDOWN
#define WM_LBUTTONDOWN 0x0201
#endif
#ifndef WM_LBUTTONDBLCLK
#define WM_LBUTTONDBLCLK 0x0203
#endif
#ifndef WM_MOUSELEAVE
#define WM_MOUSELEAVE 0x02A3
#endif
#ifndef MK_LBUTTON
#define MK_LBUTTON 0x0001
#endif
#ifndef WM_SETFONT
#define WM_SETFONT 0x0030
#endif
#ifndef DIB_RGB_COLORS
#define DIB_RGB_COLORS 0
#endif

namespace {

constexpr int kiBitmapMarginUnits = 4;
constexpr int kiMaxBitmapExtent = 4096;

RECT Enlarged(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return RECT{rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1};
}

void Lines(HDC hdc, COLORREF cr, const RECT* kpaLines, size_t cLines) {
  HBRUSH hbr = CreateSolidBrush(cr);
  for (size_t i = 0; i < cLines; ++i) {
    // A line from (left, top) to (right, bottom) is one pixel wide.
    const RECT& krc = kpaLines[i];
    const RECT krcPixels = krc.top == krc.bottom ? RECT{krc.left, krc.top, krc.right, krc.top + 1}
                                                 : RECT{krc.left, krc.top, krc.left + 1, krc.bottom};
    FillRect(hdc, &krcPixels, hbr);
  }
  DeleteObject(hbr);
}

void RaisedFrame(HDC hdc, RECT rc, bool fFocused) {
  FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
  HBRUSH hbrBlack = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(hdc, &rc, hbrBlack);
  if (fFocused) {
    rc = RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    FrameRect(hdc, &rc, hbrBlack);
  }
  DeleteObject(hbrBlack);
  const LONG l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
  const RECT kaLight[] = {{l + 1, t + 1, r - 2, t + 1}, {l + 1, t + 2, r - 3, t + 2}, {l + 1, t + 1, l + 1, b - 2},
                          {l + 2, t + 1, l + 2, b - 3}};
  const RECT kaShadow[] = {{l + 1, b - 2, r - 1, b - 2}, {l + 2, b - 3, r - 1, b - 3}, {r - 2, t + 1, r - 2, b - 1},
                           {r - 3, t + 2, r - 3, b - 1}};
  Lines(hdc, GetSysColor(COLOR_BTNHIGHLIGHT), kaLight, 4);
  Lines(hdc, GetSysColor(COLOR_BTNSHADOW), kaShadow, 4);
}

void PressedFrame(HDC hdc, const RECT& krc) {
  FillRect(hdc, &krc, GetSysColorBrush(COLOR_BTNFACE));
  HBRUSH hbrBlack = CreateSolidBrush(RGB(0, 0, 0));
  FrameRect(hdc, &krc, hbrBlack);
  DeleteObject(hbrBlack);
  const RECT kaShadow[] = {{krc.left + 1, krc.top + 1, krc.right - 1, krc.top + 1},
                           {krc.left + 1, krc.top + 1, krc.left + 1, krc.bottom - 1}};
  Lines(hdc, GetSysColor(COLOR_BTNSHADOW), kaShadow, 2);
}

}  // namespace

UIBitmapButtonControl::UIBitmapButtonControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                             ULONG_PTR uEnabledBitmap, ULONG_PTR uDisabledBitmap, POINT ptLocation,
                                             SIZE sizeControl, bool fVisible)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false),
      m_uEnabledBitmap(uEnabledBitmap),
      m_uDisabledBitmap(uDisabledBitmap) {
  setControl(this);
  SIZE sizeBitmap{sizeControl.cx - kiBitmapMarginUnits, sizeControl.cy - kiBitmapMarginUnits};
  if (m_pConversion != nullptr) sizeBitmap = m_pConversion->dialogUnitsToPixels(sizeBitmap);
  m_iBitmapWidth = sizeBitmap.cx;
  m_iBitmapHeight = sizeBitmap.cy;
  m_iBitmapLeft = (m_sizePixels.cx - m_iBitmapWidth) / 2;
  m_iBitmapTop = (m_sizePixels.cy - m_iBitmapHeight) / 2;
  HWND hwnd = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | BS_ICON,
                              m_ptPixels.x, m_ptPixels.y, m_sizePixels.cx, m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr, nullptr);
  m_hwnd = hwnd;
  m_fVisible = fVisible && hwnd != nullptr;
  if (hwnd == nullptr) return;
  m_fThemed = OperatingSystem().IsUiThemeEnabled();
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnPreviousProcedure =
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIBitmapButtonControl::BitmapButtonSubClassProc));
  if (m_uEnabledBitmap != 0) m_hbmEnabled = loadBitmap(m_uEnabledBitmap);
  if (m_uDisabledBitmap != 0) m_hbmDisabled = loadBitmap(m_uDisabledBitmap);
  if (m_hFont != nullptr) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
}

UIBitmapButtonControl::~UIBitmapButtonControl() {
  if (m_hwnd != nullptr) {
    if (m_pfnPreviousProcedure != 0) SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, m_pfnPreviousProcedure);
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
  }
  if (m_hbmEnabled != nullptr) DeleteObject(m_hbmEnabled);
  if (m_hbmDisabled != nullptr) DeleteObject(m_hbmDisabled);
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
}

void UIBitmapButtonControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIBitmapButtonControl dump");
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Control ID =    %d", m_iId);
}

HBITMAP UIBitmapButtonControl::loadBitmap(ULONG_PTR uId) {
  // A packed DIB among the library's resources, bounds-checked before it is
  // drawn into a bitmap of ours.
  HMODULE hModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&UIBitmapButtonControl::BitmapButtonSubClassProc));
  HRSRC hResource = hModule != nullptr ? FindResourceW(hModule, reinterpret_cast<LPCWSTR>(uId), MAKEINTRESOURCEW(2))
                                       : nullptr;
  if (hResource == nullptr) return nullptr;
  const auto* kpb = static_cast<const BYTE*>(LockResource(LoadResource(hModule, hResource)));
  const DWORD kcb = SizeofResource(hModule, hResource);
  if (kpb == nullptr || kcb < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER oHeader{};
  std::memcpy(&oHeader, kpb, sizeof(oHeader));
  const LONG kcy = oHeader.biHeight < 0 ? -oHeader.biHeight : oHeader.biHeight;
  const WORD kwBits = oHeader.biBitCount;
  if (oHeader.biSize < sizeof(BITMAPINFOHEADER) || oHeader.biSize > kcb || oHeader.biWidth <= 0 ||
      oHeader.biWidth > kiMaxBitmapExtent || kcy <= 0 || kcy > kiMaxBitmapExtent || oHeader.biCompression != 0 ||
      (kwBits != 1 && kwBits != 4 && kwBits != 8 && kwBits != 24 && kwBits != 32))
    return nullptr;
  const size_t kcColours = kwBits <= 8 ? (oHeader.biClrUsed != 0 && oHeader.biClrUsed <= (1u << kwBits)
                                              ? oHeader.biClrUsed
                                              : (size_t{1} << kwBits))
                                       : 0;
  const size_t kcbStride = ((size_t(oHeader.biWidth) * kwBits + 31) / 32) * 4;
  const size_t kiBits = oHeader.biSize + kcColours * 4;
  if (kiBits > kcb || kcbStride * size_t(kcy) > kcb - kiBits) return nullptr;
  HBITMAP hbm = CreateBitmap(oHeader.biWidth, kcy, 1, 32, nullptr);
  HDC hdc = hbm != nullptr ? CreateCompatibleDC(nullptr) : nullptr;
  if (hdc != nullptr) {
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    StretchDIBits(hdc, 0, 0, oHeader.biWidth, kcy, 0, 0, oHeader.biWidth, kcy, kpb + kiBits,
                  reinterpret_cast<const BITMAPINFO*>(kpb), DIB_RGB_COLORS, SRCCOPY);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
  }
  return hbm;
}

void UIBitmapButtonControl::setBitmaps(ULONG_PTR uEnabledBitmap, ULONG_PTR uDisabledBitmap) {
  const auto kReplace = [](ULONG_PTR uNew, ULONG_PTR& ruStored, HBITMAP& rhbm) {
    if (uNew == ruStored) return;
    if (rhbm != nullptr) DeleteObject(rhbm);
    rhbm = nullptr;
    ruStored = uNew;
    if (uNew != 0) rhbm = loadBitmap(uNew);
  };
  kReplace(uEnabledBitmap, m_uEnabledBitmap, m_hbmEnabled);
  kReplace(uDisabledBitmap, m_uDisabledBitmap, m_hbmDisabled);
  if (m_hwnd != nullptr) InvalidateRect(m_hwnd, nullptr, TRUE);
}

void UIBitmapButtonControl::Draw(const tagDRAWITEMSTRUCT* kpItem) {
  if (kpItem == nullptr) return;
  HDC hdc = kpItem->hDC;
  const RECT krcItem = kpItem->rcItem;
  const bool kfSelected = (kpItem->itemState & ODS_SELECTED) != 0;
  const bool kfDisabled = (kpItem->itemState & ODS_DISABLED) != 0;
  const bool kfFocused = (kpItem->itemState & ODS_FOCUS) != 0;
  const RECT krcFocus{krcItem.left + m_iBitmapLeft, krcItem.top + m_iBitmapTop, krcItem.right - m_iBitmapLeft,
                      krcItem.bottom - m_iBitmapTop};
  // The platform here offers no theme parts: the classic frame in both
  // modes; the hot state is tracked for a themed desktop.
  if (kfSelected) {
    PressedFrame(hdc, krcItem);
  } else if (!kfDisabled) {
    RaisedFrame(hdc, krcItem, kfFocused);
  } else {
    FillRect(hdc, &krcItem, GetSysColorBrush(COLOR_BTNFACE));
    RECT rcEdge = krcItem;
    DrawEdge(hdc, &rcEdge, EDGE_RAISED, BF_RECT);
  }
  HBITMAP hbm = kfDisabled ? m_hbmDisabled : m_hbmEnabled;
  if (hbm != nullptr) {
    BITMAP oBitmap{};
    GetObjectW(hbm, sizeof(oBitmap), &oBitmap);
    UIImageUtility oUtility;
    oUtility.TransStretchBlt(hbm, hdc, krcItem.left + m_iBitmapLeft + 1,
                             krcItem.top + m_iBitmapTop + (!kfDisabled && kfSelected ? 1 : 0), oBitmap.bmWidth,
                             oBitmap.bmHeight, m_iBitmapWidth - 1, m_iBitmapHeight);
  }
  if (kfFocused) DrawFocusRect(hdc, &krcFocus);
}

void UIBitmapButtonControl::CancelMouseOver(HWND hwnd) {
  m_fHot = false;
  const RECT krc = Enlarged(hwnd);
  InvalidateRect(hwnd, &krc, TRUE);
}

LRESULT UIBitmapButtonControl::BitmapButtonSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* po = reinterpret_cast<UIBitmapButtonControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (po == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  return po->subclassProcedure(hwnd, uMsg, wParam, lParam);
}

LRESULT UIBitmapButtonControl::subclassProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_KILLFOCUS:
    case WM_MOUSELEAVE:
      CancelMouseOver(hwnd);
      break;
    case WM_ENABLE: {
      const RECT krc = Enlarged(hwnd);
      InvalidateRect(hwnd, &krc, TRUE);
      break;
    }
    case WM_MOUSEMOVE:
      if (!m_fThemed) break;
      // The headless desktop has no pointer leaving: the hot state ends with
      // the focus or a mouse-leave message.
      if ((wParam & MK_LBUTTON) == 0 && !m_fHot) {
        m_fHot = true;
        const RECT krc = Enlarged(hwnd);
        InvalidateRect(hwnd, &krc, TRUE);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      // A double click acts as two clicks.
      PostMessageW(hwnd, WM_LBUTTONDOWN, wParam, lParam);
      break;
    default:
      break;
  }
  return CallWindowProcW(reinterpret_cast<WNDPROC>(m_pfnPreviousProcedure), hwnd, uMsg, wParam, lParam);
}
