#include "UIBitmapButtonTextControl.h"

#include "Gdi.h"
#include "GdiDrawText.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "GdiBitmapResources.h"
#include "UIImageUtility.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiMouseTracking.h"
#include "UiPaint.h"
#include "UiWindows.h"

#ifndef WM_LBUTTONDOWN
#define WM_LBUTTONDOWN 0x0201
#endif
#ifndef MK_LBUTTON
#define MK_LBUTTON 0x0001
#endif
#ifndef WM_SETFONT
#define WM_SETFONT 0x0030
#endif

namespace {

constexpr UINT kuPictureButtonKeyMessage = 0x8013;

RECT PictureButtonEnlarged(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return RECT{rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1};
}

HBITMAP PictureButtonBitmap(ULONGLONG ullBitmap) {
  const WORD kwId = static_cast<WORD>(ullBitmap & 0xFFFFu);
  if (kwId == 0) return nullptr;
  HMODULE hModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&PictureButtonBitmap));
  return hModule != nullptr ? LoadBitmapW(hModule, MAKEINTRESOURCEW(kwId)) : nullptr;
}

}  // namespace

UIOwnerDrawnPictureButton::UIOwnerDrawnPictureButton(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                                     HFONT hSecondFont, ULONGLONG ullBitmap, POINT ptLocation,
                                                     SIZE sizeControl, const CXString& krcsTitle,
                                                     const CXString& krcsDescription, bool fKeysToParent)
    : UIControl(hwndParent, iId, roServices, hFont, ptLocation, sizeControl, false),
      m_hFirstFont(hFont),
      m_hSecondFont(hSecondFont),
      m_fKeysToParent(fKeysToParent) {
  setControl(this);
  m_fVisible = true;
  HWND hwnd = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, m_ptPixels.x,
                              m_ptPixels.y, m_sizePixels.cx, m_sizePixels.cy, hwndParent,
                              reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<UINT>(iId))), nullptr, nullptr);
  m_hwnd = hwnd;
  if (hwnd == nullptr) return;
  m_fThemed = OperatingSystem().IsUiThemeEnabled();
  m_hBitmap = PictureButtonBitmap(ullBitmap);
  m_csTitle = krcsTitle;
  m_csDescription = krcsDescription;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnPreviousProc = SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OneTouchButtonSubClassProc));
}

UIOwnerDrawnPictureButton::~UIOwnerDrawnPictureButton() {
  if (m_hwnd == nullptr) return;
  if (m_pfnPreviousProc != 0) SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, m_pfnPreviousProc);
  SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
  if (m_hBitmap != nullptr) DeleteObject(m_hBitmap);
  DestroyWindow(m_hwnd);
}

void UIOwnerDrawnPictureButton::setButtonDisplayName(const CXString& krcsName) const {
  if (m_hwnd != nullptr) SetWindowTextW(m_hwnd, krcsName);
}

void UIOwnerDrawnPictureButton::CancelMouseOver(HWND hwnd) {
  m_fHot = false;
  const RECT krc = PictureButtonEnlarged(hwnd);
  InvalidateRect(hwnd, &krc, TRUE);
}

void UIOwnerDrawnPictureButton::DrawBitmap(HBITMAP hbm, HDC hdc, int x, int y, int cx, int cy) {
  if (hbm == nullptr || hdc == nullptr) return;
  BITMAP oBitmap{};
  if (GetObjectW(hbm, sizeof(oBitmap), &oBitmap) == 0) return;
  UIImageUtility oUtility;
  oUtility.TransStretchBlt(hbm, hdc, x, y, oBitmap.bmWidth, oBitmap.bmHeight, cx, cy);
}

void UIOwnerDrawnPictureButton::DrawBackground(HDC hdc, const RECT& krc) {
  HPEN hPen = CreatePen(PS_SOLID, 1, 0x969696);
  HBRUSH hBrush = CreateSolidBrush(0xF0F0F0);
  HGDIOBJ hOldPen = SelectObject(hdc, hPen);
  HGDIOBJ hOldBrush = SelectObject(hdc, hBrush);
  // The outline on the last row and column, as the platform draws it.
  Rectangle(hdc, krc.left, krc.top, krc.right - 1, krc.bottom - 1);
  SelectObject(hdc, hOldPen);
  SelectObject(hdc, hOldBrush);
  DeleteObject(hPen);
  DeleteObject(hBrush);
}

LRESULT UIOwnerDrawnPictureButton::OneTouchButtonSubClassProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<UIOwnerDrawnPictureButton*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (p == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  return p->subclassProcedure(hwnd, uMsg, wParam, lParam);
}

LRESULT UIOwnerDrawnPictureButton::subclassProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_KILLFOCUS:
    case WM_MOUSELEAVE:
      CancelMouseOver(hwnd);
      break;
    case WM_ENABLE: {
      const RECT krc = PictureButtonEnlarged(hwnd);
      InvalidateRect(hwnd, &krc, TRUE);
      break;
    }
    case WM_MOUSEMOVE:
      if (!m_fThemed) break;
      if (GetForegroundWindow() != nullptr) {
        if ((wParam & MK_LBUTTON) != 0 || m_fHot) break;
        m_fHot = true;
        const RECT krc = PictureButtonEnlarged(hwnd);
        InvalidateRect(hwnd, &krc, TRUE);
        TRACKMOUSEEVENT oTrack{sizeof(oTrack), TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&oTrack);
        return 0;
      }
      if (m_fHot) {
        CancelMouseOver(hwnd);
        return 0;
      }
      break;
    case WM_LBUTTONDBLCLK:
      // A double click counts as two clicks.
      PostMessageW(hwnd, WM_LBUTTONDOWN, wParam, lParam);
      break;
    case WM_KEYUP:
      if (m_fKeysToParent && (wParam == VK_TAB || (wParam >= 37 && wParam <= 40)))
        SendMessageW(GetParent(hwnd), kuPictureButtonKeyMessage, wParam, lParam);
      break;
    default:
      break;
  }
  return CallWindowProcW(reinterpret_cast<WNDPROC>(m_pfnPreviousProc), hwnd, uMsg, wParam, lParam);
}

UIBitmapButtonTextControl::UIBitmapButtonTextControl(HWND hwndParent, int iId, UIServices& roServices, HFONT hFont,
                                                     HFONT hSecondFont, ULONGLONG ullBitmap, POINT ptLocation,
                                                     SIZE sizeControl, const CXString& krcsTitle,
                                                     const CXString& krcsDescription)
    : UIOwnerDrawnPictureButton(hwndParent, iId, roServices, hFont, hSecondFont, ullBitmap, ptLocation, sizeControl,
                                krcsTitle, krcsDescription, false) {
  if (m_hwnd != nullptr) ShowWindow(m_hwnd, SW_SHOW);
}

UIBitmapButtonTextControl::~UIBitmapButtonTextControl() = default;

void UIBitmapButtonTextControl::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIBitmapButtonTextControl dump");
  UIControl::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Control ID =    %d", m_iId);
}

void UIBitmapButtonTextControl::Draw(const tagDRAWITEMSTRUCT* kpItem) {
  if (kpItem == nullptr || kpItem->hDC == nullptr) return;
  HDC hdc = kpItem->hDC;
  const RECT krc = kpItem->rcItem;
  const int h = krc.bottom;
  DrawBackground(hdc, krc);
  DrawBitmap(m_hBitmap, hdc, h / 4, h / 4, h / 2, h / 2);
  const int kiLeft = h / 2 + 2 * (h / 4), kiRight = krc.right - 2;
  SetBkMode(hdc, TRANSPARENT);
  LOGFONTW lf{};
  const bool kfFont = m_hFirstFont != nullptr && GetObjectW(m_hFirstFont, sizeof(lf), &lf) != 0;
  const int kiH = (kfFont ? lf.lfHeight : -8) + 1;
  HGDIOBJ hOldFont = m_hFirstFont != nullptr ? SelectObject(hdc, m_hFirstFont) : nullptr;
  // Font heights are negative for character heights, so the box grows downwards.
  RECT rcTitle{kiLeft, h / 4 - 4, kiRight, h / 4 - kiH + 1};
  DrawTextW(hdc, m_csTitle, -1, &rcTitle, 0);
  HFONT hDescription = nullptr;
  if (kfFont) {
    LOGFONTW lfSmall = lf;
    lfSmall.lfHeight += 1;
    hDescription = CreateFontIndirectW(&lfSmall);
    if (hDescription != nullptr) SelectObject(hdc, hDescription);
  }
  RECT rcDescription{kiLeft, rcTitle.bottom + 2, kiRight, h - 2};
  DrawTextW(hdc, m_csDescription, -1, &rcDescription, DT_WORD_ELLIPSIS | DT_EDITCONTROL);
  if (hOldFont != nullptr) SelectObject(hdc, hOldFont);
  if (hDescription != nullptr) DeleteObject(hDescription);
  if (kpItem->itemState & ODS_FOCUS) DrawFocusRect(hdc, &krc);
}
