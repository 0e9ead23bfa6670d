#include "CActivityIndicator.h"

#include "DebugMessageCategories.h"
#include "HotKeyHandler.h"
#include "UiHotKeys.h"

#include "OrdanDebugMsg.h"
#include "PlatformHandles.h"
#include "UiDesktop.h"

std::atomic<LONG> CActivityIndicator::s_lActivitiesStarted{0};

CActivityIndicator::CActivityIndicator(HWND hParent, DWORD dwFlags, HANDLE hCloseEvent)
    : m_uTimerPeriod(0),
      m_uRange(0),
      m_hParent(hParent),
      m_dwFlags(dwFlags),
      m_hCloseEvent(hCloseEvent),
      m_fShowing(false) {}

CActivityIndicator::~CActivityIndicator() { StopActivity(true); }

void CActivityIndicator::StartActivity(const CXString& krcsTitle, const CXString& krcsMessage,
                                       UINT uTimerPeriod, UINT uRange) {
  StopActivity(false);
  m_csTitle = krcsTitle;
  m_csMessage = krcsMessage;
  m_uTimerPeriod = uTimerPeriod;
  m_uRange = uRange;
  if (m_hCloseEvent != nullptr) ResetEvent(m_hCloseEvent);
  m_fShowing = true;
  ++s_lActivitiesStarted;
}

void CActivityIndicator::UpdateActivityMessage(const CXString& krcsMessage) {
  if (!krcsMessage.IsEmpty()) m_csMessage = krcsMessage;
}

void CActivityIndicator::StopActivity(bool fSignalCloseEvent) {
  m_fShowing = false;
  if (fSignalCloseEvent && m_hCloseEvent != nullptr) SetEvent(m_hCloseEvent);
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
