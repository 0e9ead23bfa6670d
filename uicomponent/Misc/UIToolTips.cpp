#include "UIToolTips.h"

#include "Gdi.h"
#include "GdiFonts.h"
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiWindows.h"

UIToolTips::UIToolTips(HWND hwndOwner) : m_hwndOwner(hwndOwner) {
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  m_hwndToolTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0,
                                  hwndOwner, nullptr, nullptr, nullptr);
}

UIToolTips::~UIToolTips() {
  if (m_hwndToolTip != nullptr) DestroyWindow(m_hwndToolTip);
}

void UIToolTips::AddToolAndTipMessage(HWND hwndTool, const CXString& krcsText) {
  if (m_hwndToolTip == nullptr) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V1_SIZE + 8;  // up to the text and its parameter: 64 bytes
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = m_hwndOwner;
  ti.uId = reinterpret_cast<UINT_PTR>(hwndTool);
  ti.lpszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(krcsText));
  SendMessageW(m_hwndToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void UIToolTips::DeleteToolFromToolTip(HWND hwndTool) {
  if (m_hwndToolTip == nullptr) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V1_SIZE + 8;
  ti.uFlags = TTF_IDISHWND;
  ti.hwnd = m_hwndOwner;
  ti.uId = reinterpret_cast<UINT_PTR>(hwndTool);
  SendMessageW(m_hwndToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

int UIToolTips::AddToolTipAndTruncatedLabel(int iControlType, HWND hwndControl, INT_PTR iTipText, SIZE sizeAvailable,
                                            const CXString& krcsLabel, HFONT hFont) {
  bool fTruncated = false;
  if (!krcsLabel.IsEmpty() && hFont != nullptr && hwndControl != nullptr) {
    if (HDC hdc = GetDC(hwndControl)) {
      if (HGDIOBJ hOld = SelectObject(hdc, hFont)) {
        SIZE size{};
        GetTextExtentPoint32W(hdc, krcsLabel, krcsLabel.GetLength(), &size);
        // The controls' contexts map text units to pixels one to one.
        fTruncated = size.cx > sizeAvailable.cx;
        SelectObject(hdc, hOld);
      }
      ReleaseDC(hwndControl, hdc);
    }
  }
  const bool kfTipIsNumber = iTipText != 0 && (static_cast<UINT_PTR>(iTipText) >> 16) == 0;
  CXString csTip;
  LPWSTR pszTip = nullptr;
  if (fTruncated) {
    if (iControlType == 14) {
      const LONG lStyle = GetWindowLongW(hwndControl, GWL_STYLE);
      SetWindowLongW(hwndControl, GWL_STYLE, (lStyle & ~0x200L) | 0x100L);
    }
    csTip = krcsLabel;
    if (iTipText != 0) {
      csTip += u"\r\n";
      csTip += kfTipIsNumber ? TextResourceLoader::LoadStringW(static_cast<UINT>(iTipText))
                             : CXString(reinterpret_cast<LPCWSTR>(iTipText));
    }
    pszTip = const_cast<LPWSTR>(static_cast<LPCWSTR>(csTip));
  } else {
    if (iTipText == 0) return 0;
    pszTip = reinterpret_cast<LPWSTR>(iTipText);
  }
  if (m_hwndToolTip == nullptr) return 0;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V1_SIZE + 8;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = m_hwndOwner;
  ti.uId = reinterpret_cast<UINT_PTR>(hwndControl);
  ti.hinst = TextResourceLoader::GetInstance();
  ti.lpszText = pszTip;
  return static_cast<int>(SendMessageW(m_hwndToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}
