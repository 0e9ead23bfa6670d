#include "CActivityIndicator.h"

#include "DebugMessageCategories.h"
#include "HotKeyHandler.h"
#include "UiHotKeys.h"

#include "OrdanDebugMsg.h"
#include "PlatformHandles.h"
#include "UiDesktop.h"
#include "UiCursors.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiProgress.h"
#include "PlatformResources.h"
#include "PlatformThreadCreation.h"
#include "PlatformThreads.h"
#include "MessageText.h"
#include "dllentry.h"

std::atomic<LONG> CActivityIndicator::s_lActivitiesStarted{0};

namespace {

constexpr int kiIndicatorBar = 1228;
constexpr int kiIndicatorMessage = 1229;
constexpr UINT_PTR kuIndicatorTimer = 7;
constexpr UINT kuIndicatorToFront = 0x8314;
constexpr INT_PTR kiClosedByStop = 8;
constexpr INT_PTR kiClosedByUser = 2;
#ifndef WM_WINDOWPOSCHANGING
#define WM_WINDOWPOSCHANGING 0x0046
#endif
#ifndef WM_MOUSEMOVE
#define WM_MOUSEMOVE 0x0200
#endif
#ifndef SM_CXSCREEN
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#endif
// The head of the window-position record a WM_WINDOWPOSCHANGING carries.
struct IndicatorWindowPos {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x, y, cx, cy;
  UINT flags;
};

UINT IndicatorTemplate(bool fMessage, bool fMirrored) {
  if (fMirrored) return fMessage ? 175u : 176u;
  return fMessage ? 173u : 174u;
}

}  // namespace

CActivityIndicator::CActivityIndicator(HWND hParent, DWORD dwFlags, HANDLE hCloseEvent)
    : m_uTimerPeriod(0),
      m_uRange(0),
      m_hParent(hParent),
      m_dwFlags(dwFlags),
      m_hCloseEvent(hCloseEvent),
      m_fShowing(false) {
  m_hWaitCursor = LoadCursorW(nullptr, IDC_WAIT);
  m_hReadyEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

CActivityIndicator::CActivityIndicator(HWND hParent, const CXString& krcsTitle, const CXString& krcsMessage,
                                       UINT uTimerPeriod, UINT uRange, DWORD dwFlags, HANDLE hCloseEvent)
    : CActivityIndicator(hParent, dwFlags, hCloseEvent) {
  m_csTitle = krcsTitle;
  m_csMessage = krcsMessage;
  m_uTimerPeriod = uTimerPeriod;
  m_uRange = uRange;
  m_fShowing = true;
  ++s_lActivitiesStarted;
  StartThread();
}

CActivityIndicator::~CActivityIndicator() {
  StopActivity(true);
  if (m_hReadyEvent != nullptr) CloseHandle(m_hReadyEvent);
  m_hReadyEvent = nullptr;
}

void CActivityIndicator::StartThread() {
  m_fStopRequested = false;
  m_fInitialized = false;
  m_fBroughtToFront = false;
  m_uStep = 0;
  m_uLastPosition = 0;
  if (m_hReadyEvent != nullptr) ResetEvent(m_hReadyEvent);
  m_hThread = CreateThread(nullptr, 0, &CActivityIndicator::IndicatorThread, this, 0, nullptr);
}

DWORD CActivityIndicator::IndicatorThread(LPVOID pv) {
  auto* p = static_cast<CActivityIndicator*>(pv);
  const WORD kwLanguage = PRIMARYLANGID(GetUserDefaultUILanguage());
  const bool kfMirrored = kwLanguage == 0x01 || kwLanguage == 0x0D;
  plat::EnsureProgressClass();
  DialogBoxParamW(ghUtilitiesDllModule, MAKEINTRESOURCEW(IndicatorTemplate(!p->GetMessage().IsEmpty(), kfMirrored)),
                  nullptr, &CActivityIndicator::DialogProc, reinterpret_cast<LPARAM>(p));
  return 0;
}

void CActivityIndicator::StartActivity(const CXString& krcsTitle, const CXString& krcsMessage,
                                       UINT uTimerPeriod, UINT uRange) {
  StopActivity(false);
  m_csTitle = krcsTitle;
  {
    std::lock_guard<std::mutex> oLock(m_oMessageLock);
    m_csMessage = krcsMessage;
  }
  m_uTimerPeriod = uTimerPeriod;
  m_uRange = uRange;
  m_fShowing = true;
  ++s_lActivitiesStarted;
  StartThread();
  if (m_hCloseEvent != nullptr) ResetEvent(m_hCloseEvent);
}

INT_PTR CActivityIndicator::StartModalActivityWindow(const CXString& krcsTitle, const CXString& krcsMessage,
                                                     UINT uTimerPeriod, UINT uRange) {
  StopActivity(false);
  m_csTitle = krcsTitle;
  {
    std::lock_guard<std::mutex> oLock(m_oMessageLock);
    m_csMessage = krcsMessage;
  }
  m_uTimerPeriod = uTimerPeriod;
  m_uRange = uRange;
  m_fStopRequested = false;
  m_fInitialized = false;
  m_fBroughtToFront = false;
  m_uStep = 0;
  m_uLastPosition = 0;
  if (m_hCloseEvent != nullptr) ResetEvent(m_hCloseEvent);
  m_fShowing = true;
  ++s_lActivitiesStarted;
  plat::EnsureProgressClass();
  const INT_PTR kiResult =
      DialogBoxParamW(ghUtilitiesDllModule, MAKEINTRESOURCEW(IndicatorTemplate(!GetMessage().IsEmpty(), false)),
                      m_hParent, &CActivityIndicator::DialogProc, reinterpret_cast<LPARAM>(this));
  m_hWnd = nullptr;
  m_fShowing = false;
  return kiResult;
}

void CActivityIndicator::NextActivity() {
  const HWND khWnd = m_hWnd.load();
  if (khWnd != nullptr) SendMessageW(khWnd, WM_TIMER, kuIndicatorTimer, 0);
}

void CActivityIndicator::UpdateActivityMessage(const CXString& krcsMessage) {
  if (krcsMessage.IsEmpty()) return;
  {
    std::lock_guard<std::mutex> oLock(m_oMessageLock);
    m_csMessage = krcsMessage;
  }
  const HWND khWnd = m_hWnd.load();
  if (khWnd != nullptr) SetDlgItemTextW(khWnd, kiIndicatorMessage, krcsMessage.GetLpcwstr());
}

CXString CActivityIndicator::GetMessage() const {
  std::lock_guard<std::mutex> oLock(m_oMessageLock);
  return m_csMessage;
}

void CActivityIndicator::StopActivity(bool fSignalCloseEvent) {
  m_fShowing = false;
  if (m_hReadyEvent != nullptr && m_hThread != nullptr) {
    // A dialog that is not up yet ends as soon as it exists; one that
    // cannot be made ends the thread, which ends the wait as well.
    m_fStopRequested = true;
    const HANDLE kah[2] = {m_hReadyEvent, m_hThread};
    WaitForMultipleObjects(2, kah, FALSE, 500);
    const HWND khWnd = m_hWnd.load();
    if (khWnd != nullptr) SendMessageW(khWnd, WM_CLOSE, static_cast<WPARAM>(kiClosedByStop), 0);
    if (m_hParent != nullptr) SetForegroundWindow(m_hParent);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_hWnd = nullptr;
  } else if (m_hWnd.load() != nullptr) {
    // The modal form, stopped from another thread.
    m_fStopRequested = true;
    SendMessageW(m_hWnd.load(), WM_CLOSE, static_cast<WPARAM>(kiClosedByStop), 0);
    if (m_hParent != nullptr) SetForegroundWindow(m_hParent);
    m_hWnd = nullptr;
  }
  if (fSignalCloseEvent && m_hCloseEvent != nullptr) SetEvent(m_hCloseEvent);
}

INT_PTR CActivityIndicator::DialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) SetWindowLongPtrW(hDlg, GWLP_USERDATA, lParam);
  auto* p = reinterpret_cast<CActivityIndicator*>(GetWindowLongPtrW(hDlg, GWLP_USERDATA));
  return p == nullptr ? 0 : p->OnMessage(hDlg, uMsg, wParam, lParam);
}

void CActivityIndicator::OnInitDialog(HWND hDlg) {
  m_hWnd = hDlg;
  RECT rcRef{};
  if (m_hParent != nullptr) {
    GetWindowRect(m_hParent, &rcRef);
  } else {
    // The desktop: the screen.
    rcRef = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  RECT rcDlg{};
  GetWindowRect(hDlg, &rcDlg);
  const bool kfCover = (m_dwFlags & kdwCoverParent) != 0;
  const LONG klRefW = rcRef.right - rcRef.left, klRefH = rcRef.bottom - rcRef.top;
  const LONG klW = kfCover ? klRefW : rcDlg.right - rcDlg.left;
  const LONG klH = kfCover ? klRefH : rcDlg.bottom - rcDlg.top;
  const LONG klX = klW < klRefW ? rcRef.left + (klRefW - klW) / 2 : rcRef.left;
  const LONG klY = klH < klRefH ? rcRef.top + (klRefH - klH) / 2 : rcRef.top;
  MoveWindow(hDlg, klX, klY, klW, klH, TRUE);
  SendDlgItemMessageW(hDlg, kiIndicatorBar, PBM_SETRANGE32, 0, static_cast<LPARAM>(m_uRange));
  SendDlgItemMessageW(hDlg, kiIndicatorBar, PBM_SETPOS, 0, 0);
  const LONG_PTR klStyle = GetWindowLongPtrW(hDlg, GWL_STYLE);
  SetWindowLongPtrW(hDlg, GWL_STYLE,
                    (m_dwFlags & kdwSystemMenu) != 0 ? (klStyle | static_cast<LONG_PTR>(WS_SYSMENU))
                                                     : (klStyle & ~static_cast<LONG_PTR>(WS_SYSMENU)));
  if (m_uTimerPeriod != 0) SetTimer(hDlg, kuIndicatorTimer, m_uTimerPeriod, nullptr);
  SetWindowTextW(hDlg, m_csTitle.GetLpcwstr());
  if (const CXString kcsMessage = GetMessage(); !kcsMessage.IsEmpty())
    SetDlgItemTextW(hDlg, kiIndicatorMessage, kcsMessage.GetLpcwstr());
  if (m_hReadyEvent != nullptr) SetEvent(m_hReadyEvent);
  m_fInitialized = true;
  // Stopped while it was coming up: end now.
  if (m_fStopRequested.load()) PostMessageW(hDlg, WM_CLOSE, static_cast<WPARAM>(kiClosedByStop), 0);
}

void CActivityIndicator::OnTimer(HWND hDlg) {
  if (!m_fBroughtToFront) {
    if ((m_dwFlags & kdwBringToFront) != 0) PostMessageW(hDlg, kuIndicatorToFront, 0, 0);
    m_fBroughtToFront = true;
  }
  const UINT kuStep = m_uTimerPeriod != 0 ? ++m_uStep : 1u;
  m_uLastPosition = static_cast<UINT>(SendDlgItemMessageW(hDlg, kiIndicatorBar, PBM_DELTAPOS, kuStep, 0));
  if (m_uLastPosition >= m_uRange) {
    SendDlgItemMessageW(hDlg, kiIndicatorBar, PBM_SETPOS, m_uRange - 1, 0);
    Sleep(100);
    SendDlgItemMessageW(hDlg, kiIndicatorBar, PBM_SETPOS, 0, 0);
    m_uStep = 0;
  }
}

INT_PTR CActivityIndicator::OnMessage(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG:
      OnInitDialog(hDlg);
      return 0;
    case WM_TIMER:
      OnTimer(hDlg);
      return 0;
    case kuIndicatorToFront:
      if (!SetForegroundWindow(hDlg))
        X_DEBUG_MSG(DebugMessageCategories::utils, u"HandleSetForegroundHotKey(): SetForegroundWindow() FAILED!");
      if (!SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE))
        X_DEBUG_MSG(DebugMessageCategories::utils, u"HandleSetForegroundHotKey(): SetWindowPos(HWND_TOPMOST) FAILED!");
      if (!BringWindowToTop(hDlg))
        X_DEBUG_MSG(DebugMessageCategories::utils, u"HandleSetForegroundHotKey(): BringWindowToTop() FAILED!");
      return 0;
    case WM_WINDOWPOSCHANGING:
      if (m_fInitialized.load() && lParam != 0) reinterpret_cast<IndicatorWindowPos*>(lParam)->flags |= SWP_NOMOVE;
      return 0;
    case WM_MOUSEMOVE:
      SetCursor(m_hWaitCursor);
      return TRUE;
    case WM_CLOSE:
      if (m_uTimerPeriod != 0) KillTimer(hDlg, kuIndicatorTimer);
      if (m_hCloseEvent != nullptr) SetEvent(m_hCloseEvent);
      EndDialog(hDlg, wParam == static_cast<WPARAM>(kiClosedByStop) ? kiClosedByStop : kiClosedByUser);
      return TRUE;
    default:
      return 0;
  }
}

LONG CActivityIndicator::GetActivitiesStartedInProcess() { return s_lActivitiesStarted.load(); }

// The foreground hot key of the window utilities lives with the indicator
// (one source file less in the library's unity batches).
WORD HotKeyHandler::m_foregroundWindowHotKey = GlobalAddAtomW(u"ODQ SET FOREGROUND HOTKEY ATOM");

namespace {

constexpr UINT kuForegroundModifiers = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

void SendForegroundKeys(bool fRelease) {
  static const WORD kawKeys[5] = {VK_MENU, VK_CONTROL, VK_LSHIFT, VK_LWIN, VK_DOWN};
  INPUT aInput[5] = {};
  for (int i = 0; i < 5; ++i) {
    aInput[i].type = INPUT_KEYBOARD;
    aInput[i].ki.wVk = kawKeys[i];
    aInput[i].ki.dwFlags = fRelease ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(5, aInput, sizeof(INPUT));
}

}  // namespace

WORD HotKeyHandler::RegisterSetForegroundWindowHotKey(HWND hWnd) {
  RegisterHotKey(hWnd, m_foregroundWindowHotKey, kuForegroundModifiers, VK_DOWN);
  SendForegroundKeys(false);
  SendForegroundKeys(true);
  return m_foregroundWindowHotKey;
}

WORD HotKeyHandler::GetForegroundWindowHotKey() { return m_foregroundWindowHotKey; }

void HotKeyHandler::HandleSetForegroundHotKey(HWND hWnd, WORD wHotKeyId) {
  X_DEBUG_MSG(DebugMessageCategories::utils, u"HandleSetForegroundHotKey(): Received Hot Key.");
  // Prompts without a registered key pass 0: nothing to give up then.
  if (wHotKeyId != 0) {
    UnregisterHotKey(hWnd, wHotKeyId);
    GlobalDeleteAtom(wHotKeyId);
  }
  if (!SetForegroundWindow(hWnd))
    X_DEBUG_MSG(DebugMessageCategories::utils, u"HandleSetForegroundHotKey(): SetForegroundWindow() FAILED!");
  if (!SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE))
    X_DEBUG_MSG(DebugMessageCategories::utils, u"HandleSetForegroundHotKey(): SetWindowPos(HWND_TOPMOST) FAILED!");
  if (!BringWindowToTop(hWnd))
    X_DEBUG_MSG(DebugMessageCategories::utils, u"HandleSetForegroundHotKey(): BringWindowToTop() FAILED!");
}
