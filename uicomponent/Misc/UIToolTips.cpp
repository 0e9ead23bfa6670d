/*
 * Wraps one tooltip window that serves many tools, each identified by the owner window and the
 * tool's own handle. Plain tools show their tip on hovering, while tracking tools are shown and
 * placed by explicit messages. The window is subclassed so that its messages pass through the
 * object, which must therefore stay at one address while the window lives. If the window could not
 * be created, the methods that add, update or delete tools return 0.
 */
#include "UIToolTips.h"

#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiProgress.h"
#include "UiToolTipTracking.h"
#include "UiWindows.h"

namespace {

constexpr UINT kTipPlainTool = TTF_IDISHWND | TTF_SUBCLASS;                   // 0x11
constexpr UINT kTipTrackingTool = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;    // 0xA1
constexpr UINT kTipTextUpdate = TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS;  // 0x13
constexpr UINT kTipRecordSize = TTTOOLINFOW_V1_SIZE + 8;  // up to the text's parameter: 64 bytes

// Finds the object through the pointer that the constructor stores in the window's user data.
LRESULT ToolTipsSubclassProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  auto* p = reinterpret_cast<UIToolTips*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (p == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  return p->subclassWindowProcedure(hwnd, uMsg, wParam, lParam);
}

// Packs x into the low word and y into the high word. The USHORT casts stop a negative x from
// spreading into y: x = -8, y = 100 gives 0x0064FFF8.
LPARAM ToolTipPosition(int x, int y) {
  return static_cast<LPARAM>((static_cast<ULONG_PTR>(static_cast<USHORT>(y)) << 16) | static_cast<USHORT>(x));
}

}  // namespace

UIToolTips::UIToolTips(HWND hwndOwner) : m_hwndOwner(hwndOwner) {
  // The 8 is the size of this structure of two DWORDs. The control classes must be registered
  // before the tooltip window is created.
  INITCOMMONCONTROLSEX icc{8, 0xFF};
  InitCommonControlsEx(&icc);
  m_hwndToolTip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwndOwner, nullptr, nullptr,
                                  nullptr);
  if (m_hwndToolTip == nullptr) return;
  // A maximum width also makes the tip multi-line, which the line break added in
  // AddToolTipAndTruncatedLabel relies on.
  SendMessageW(m_hwndToolTip, TTM_SETMAXTIPWIDTH, 0, 800);
  // Stored before the procedure is replaced, so that the first message through the new procedure
  // finds the object.
  SetWindowLongPtrW(m_hwndToolTip, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_pfnSavedProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(m_hwndToolTip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolTipsSubclassProcedure)));
}

UIToolTips::~UIToolTips() {
  if (m_hwndToolTip != nullptr) DestroyWindow(m_hwndToolTip);
}

LRESULT UIToolTips::subclassWindowProcedure(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // The tooltip's own timer 4 would take a tracking tip away.
  if (uMsg == WM_TIMER && wParam == TOOLTIP_AUTOPOP_TIMER) return 0;
  // Covers messages that arrive while the constructor is still swapping procedures and the old one
  // is not yet recorded.
  if (m_pfnSavedProcedure == nullptr) return DefWindowProcW(hwnd, uMsg, wParam, lParam);
  return CallWindowProcW(m_pfnSavedProcedure, hwnd, uMsg, wParam, lParam);
}

// Fills one tool record and sends it. iText is either a string pointer or a resource number to be
// loaded from hInstance. The owner and hwndTool together identify the tool, so later messages must
// repeat the same pair.
int UIToolTips::sendTool(UINT uMessage, HWND hwndTool, UINT uFlags, HINSTANCE hInstance, INT_PTR iText, WPARAM wParam) {
  if (m_hwndToolTip == nullptr) return 0;
  TOOLINFOW ti{};
  ti.cbSize = kTipRecordSize;
  ti.uFlags = uFlags;
  ti.hwnd = m_hwndOwner;
  ti.uId = reinterpret_cast<UINT_PTR>(hwndTool);
  ti.hinst = hInstance;
  ti.lpszText = reinterpret_cast<LPWSTR>(iText);
  return static_cast<int>(SendMessageW(m_hwndToolTip, uMessage, wParam, reinterpret_cast<LPARAM>(&ti)));
}

int UIToolTips::AddToolAndTipMessage(HWND hwndTool, HINSTANCE hInstance, INT_PTR iText) {
  return sendTool(TTM_ADDTOOLW, hwndTool, kTipPlainTool, hInstance, iText);
}

int UIToolTips::AddToolAndTipMessage(HWND hwndTool, const CXString& krcsText) {
  return AddToolAndTipMessage(hwndTool, nullptr, reinterpret_cast<INT_PTR>(static_cast<LPCWSTR>(krcsText)));
}

// Registers the tool, then shows its tip at once at the window's left edge, 16 pixels below its
// top: a window at (200, 300) gets the tip at (200, 316). If the window's rectangle cannot be
// read, the tool is registered but not shown.
int UIToolTips::AddToolAndTrackingTipMessage(HWND hwndTool, HINSTANCE hInstance, INT_PTR iText) {
  const int kiResult = sendTool(TTM_ADDTOOLW, hwndTool, kTipTrackingTool, hInstance, iText);
  WINDOWINFO wi{};
  wi.cbSize = sizeof(WINDOWINFO);
  if (m_hwndToolTip != nullptr && GetWindowInfo(hwndTool, &wi)) {
    sendTool(TTM_TRACKACTIVATE, hwndTool, kTipTrackingTool, hInstance, iText, TRUE);
    SendMessageW(m_hwndToolTip, TTM_TRACKPOSITION, 0, ToolTipPosition(wi.rcWindow.left, wi.rcWindow.top + 16));
  }
  return kiResult;
}

int UIToolTips::AddToolAndTrackingTipMessage(HWND hwndTool, HINSTANCE hInstance, INT_PTR iText, int x, int y) {
  const int kiResult = sendTool(TTM_ADDTOOLW, hwndTool, kTipTrackingTool, hInstance, iText);
  if (m_hwndToolTip == nullptr) return kiResult;
  // Sends the text again so that a tool registered earlier also takes the new text before it is
  // shown.
  sendTool(TTM_UPDATETIPTEXTW, hwndTool, kTipTrackingTool, hInstance, iText);
  sendTool(TTM_TRACKACTIVATE, hwndTool, kTipTrackingTool, hInstance, iText, TRUE);
  SendMessageW(m_hwndToolTip, TTM_TRACKPOSITION, 0, ToolTipPosition(x, y));
  return kiResult;
}

int UIToolTips::UpdateTipMessage(HWND hwndTool, HINSTANCE hInstance, INT_PTR iText) {
  return sendTool(TTM_UPDATETIPTEXTW, hwndTool, kTipTextUpdate, hInstance, iText);
}

int UIToolTips::DeleteToolFromToolTip(HWND hwndTool) {
  if (m_hwndToolTip == nullptr) return 0;
  TOOLINFOW ti{};
  ti.cbSize = kTipRecordSize;
  ti.uFlags = TTF_IDISHWND;
  ti.hwnd = m_hwndOwner;
  ti.uId = reinterpret_cast<UINT_PTR>(hwndTool);
  // Ends tracking first, so that a visible tracking tip is taken down before its tool is removed.
  SendMessageW(m_hwndToolTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  return static_cast<int>(SendMessageW(m_hwndToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
}

void UIToolTips::SetInitialTime(UINT uDelayKind, int iTime) {
  if (m_hwndToolTip == nullptr) return;
  // The message takes the time from the low word, so the mask keeps 16 bits: 70000 would become
  // 4464 milliseconds.
  SendMessageW(m_hwndToolTip, TTM_SETDELAYTIME, uDelayKind, static_cast<LPARAM>(iTime & 0xFFFF));
}

// Asks whether the tooltip has a current tool, not whether a given window was added.
int UIToolTips::ToolExists() {
  if (m_hwndToolTip == nullptr) return 0;
  return static_cast<int>(SendMessageW(m_hwndToolTip, TTM_GETCURRENTTOOLW, 0, 0));
}

// Adds a tip when the label does not fit, when a tip text was given, or both. A truncated label
// comes first in the tip, with the given text on the next line.
int UIToolTips::AddToolTipAndTruncatedLabel(ControlType iControlType, HWND hwndControl, INT_PTR iTipText,
                                            SIZE sizeAvailable, const CXString& krcsLabel, HFONT hFont) {
  bool fTruncated = false;
  if (!krcsLabel.IsEmpty() && hFont != nullptr && hwndControl != nullptr) {
    if (HDC hdc = GetDC(hwndControl)) {
      if (HGDIOBJ hOld = SelectObject(hdc, hFont)) {
        SIZE size{};
        GetTextExtentPoint32W(hdc, krcsLabel, krcsLabel.GetLength(), &size);
        POINT apt[2] = {{0, 0}, {size.cx, size.cy}};
        // The extent is in logical units and is converted to device units before the comparison.
        // Width alone decides: 140 against 120 available counts as truncated.
        LPtoDP(hdc, apt, 2);
        fTruncated = apt[1].x - apt[0].x > sizeAvailable.cx;
        // The old font goes back before the device context is released, so hFont is not left
        // selected in it.
        SelectObject(hdc, hOld);
      }
      ReleaseDC(hwndControl, hdc);
    }
  }
  // A resource number fits in the low 16 bits and a string pointer does not; 0 means no tip text.
  const bool kfTipIsNumber = iTipText != 0 && (static_cast<UINT_PTR>(iTipText) >> 16) == 0;
  CXString csTip;
  INT_PTR iTip = iTipText;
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
    // Points into csTip, which is declared outside this block so that it still exists when the
    // tool is added below.
    iTip = reinterpret_cast<INT_PTR>(static_cast<LPCWSTR>(csTip));
  } else if (iTipText == 0) {
    return 0;
  }
  return AddToolAndTipMessage(hwndControl, TextResourceLoader::GetInstance(), iTip);
}
