#include "CActivityIndicator.h"

#include "PlatformHandles.h"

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
