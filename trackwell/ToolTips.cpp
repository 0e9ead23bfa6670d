#include "ToolTips.h"

#include "PropertySheets.h"
#include "UiCursors.h"
#include "UiMenus.h"
#include "UiMouseCapture.h"
#include "UiWindows.h"

namespace {
constexpr UINT kuTtfCenterTip = 0x0002;
constexpr UINT kuTtfTrack = 0x0020;
constexpr UINT kuTtfAbsolute = 0x0080;
constexpr UINT kuTtmRelayEvent = WM_USER + 7;
constexpr UINT kuTtmTrackActivate = WM_USER + 17;
constexpr UINT kuTtmSetMaxTipWidth = WM_USER + 24;
constexpr int kiTtnGetDispInfoW = -530;
// The 64-byte form: the record without its last reserved member.
constexpr UINT kcbToolInfo = 64;

struct TipDisplayInfo {
  NMHDR hdr;
  LPWSTR lpszText;
  WCHAR szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};
}  // namespace

ToolTips::~ToolTips() {
  for (TOOLINFOW& r : m_tools) SendMessageW(m_hwndToolTip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&r));
  m_tools.clear();
}

HWND ToolTips::Create(HWND hwndParent, HINSTANCE hInstance, void* pvOwnerData) {
  m_fCreated = true;
  m_hInstance = hInstance;
  m_pvOwnerData = pvOwnerData;
  INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  m_hwndToolTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 10, 10, hwndParent, nullptr, m_hInstance, nullptr);
  return m_hwndToolTip;
}

void ToolTips::AddTool(HWND hwnd, UINT_PTR uId, LPWSTR pszText) {
  if (!m_fCreated) return;
  TOOLINFOW ti{};
  ti.cbSize = kcbToolInfo;
  ti.uFlags = TTF_IDISHWND | kuTtfCenterTip | TTF_SUBCLASS;
  ti.hwnd = hwnd;
  ti.uId = uId;
  ti.hinst = m_hInstance;
  ti.lpszText = pszText;
  m_itLast = m_tools.insert_after(m_itLast, ti);
  SendMessageW(m_hwndToolTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageW(m_hwndToolTip, kuTtmSetMaxTipWidth, 0, 200);
}

void ToolTips::RelayEvent(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (!m_fCreated) return;
  // The control times its pop-up from the relayed message's time and place.
  MSG msg{hwnd, uMsg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}, 0};
  GetCursorPos(&msg.pt);
  SendMessageW(m_hwndToolTip, kuTtmRelayEvent, 0, reinterpret_cast<LPARAM>(&msg));
  TOOLINFOW ti{};
  ti.cbSize = kcbToolInfo;
  ti.uFlags = TTF_IDISHWND | kuTtfCenterTip | TTF_SUBCLASS | kuTtfTrack | kuTtfAbsolute;
  ti.hwnd = hwnd;
  ti.uId = uMsg;
  SendMessageW(m_hwndToolTip, kuTtmTrackActivate, FALSE, reinterpret_cast<LPARAM>(&ti));
}

void ToolTips::OnNotify(HWND, WPARAM, LPARAM lParam) {
  if (!m_fCreated || lParam == 0) return;
  auto* p = reinterpret_cast<TipDisplayInfo*>(lParam);
  if (static_cast<int>(p->hdr.code) == kiTtnGetDispInfoW) p->hinst = m_hInstance;
}
