#include "CActivityIndicator.h"

#include "HotKeyHandler.h"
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

// The foreground hot key of the window utilities lives with the indicator.
void HotKeyHandler::HandleSetForegroundHotKey(HWND hWnd, WORD wHotKeyId) {
  // The window system registers no hot keys for the prompts (their id is
  // always 0), so there is no key or atom to give up.
  (void)wHotKeyId;
  if (!SetForegroundWindow(hWnd))
    X_DEBUG_MSG(DebugMessageCategories::errors, u"HandleSetForegroundHotKey(): SetForegroundWindow() FAILED!");
  if (!SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE))
    X_DEBUG_MSG(DebugMessageCategories::errors, u"HandleSetForegroundHotKey(): SetWindowPos(HWND_TOPMOST) FAILED!");
  if (!BringWindowToTop(hWnd))
    X_DEBUG_MSG(DebugMessageCategories::errors, u"HandleSetForegroundHotKey(): BringWindowToTop() FAILED!");
}
