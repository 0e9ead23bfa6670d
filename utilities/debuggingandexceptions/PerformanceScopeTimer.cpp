/*
 * Times a block through object lifetime: construction registers a record in a set and starts the
 * timer, destruction stops it and completes the record. The set must outlive the timer object,
 * which keeps plain pointers to the set and the record. Without a record, nothing is reported
 * back.
 */
#include "PerformanceScopeTimer.h"

#include <memory>

#include "DebugMessageCategories.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PerformanceEvents.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"

PerformanceScopeTimer::PerformanceScopeTimer(LPCWSTR pszFunctionName, LONG lLine)
    : PerformanceScopeTimer(GetUtilsDllPerformanceScopes(), pszFunctionName, lLine) {}

PerformanceScopeTimer::PerformanceScopeTimer(PerformanceScopes& roScopes, LPCWSTR pszFunctionName, LONG lLine,
                                             LPCWSTR pszLabel)
    : m_poScopes(&roScopes), m_poRecord(nullptr) {
  std::unique_ptr<PerformanceScopeDataType> apoRecord(new PerformanceScopeDataType);
  apoRecord->m_ui64Categories = (ORDAN_LIBRARY_CATEGORY).GetMask();
  if (pszFunctionName != nullptr) apoRecord->m_strFunctionName = pszFunctionName;
  if (pszLabel != nullptr) apoRecord->m_strName = pszLabel;
  apoRecord->m_lLineNumber = lLine;
  apoRecord->m_lPerformanceEvent = PE_NOT_SPECIFIED;
  apoRecord->m_lLevel = 0;
  apoRecord->m_fLevelKnown = false;
  apoRecord->m_fCountsAsLevel = true;
  apoRecord->m_dwThreadId = GetCurrentThreadId();
  apoRecord->m_fMainThread = true;
  m_poRecord = m_poScopes->AddScope(apoRecord);
  // Start counter and start time as late as possible, after the registration.
  SYSTEMTIME stStart;
  GetLocalTime(&stStart);
  m_oTimer.Start();
  if (m_poRecord != nullptr) {
    m_poRecord->m_llStartCount = m_oTimer.GetStartCount();
    m_poRecord->m_stStartTime = stStart;
  }
}

PerformanceScopeTimer::~PerformanceScopeTimer() {
  // Stopping first keeps the bookkeeping and any wait for the lock out of the measured time.
  m_oTimer.Stop();
  if (m_poRecord == nullptr) return;
  GetLocalTime(&m_poRecord->m_stEndTime);
  m_poRecord->m_llStartCount = m_oTimer.GetStartCount();
  m_poRecord->m_llEndCount = m_oTimer.GetEndCount();
  m_poRecord->m_llElapsedTicks = m_oTimer.GetElapsedTicks();
  m_poRecord->m_dElapsedMicroseconds = m_oTimer.GetElapsedMicroseconds();
  // The measured values are stored before the flag is set under this lock, so a lock holder who
  // sees an ended scope finds them filled in.
  OwnedCriticalResource oLock(*m_poScopes->GetLock());
  // A record at position 4 that ends when the set holds 7 gets 7: records 5 and 6 were added
  // meanwhile.
  m_poRecord->m_lEndPosition = m_poScopes->GetScopeCount();
  m_poRecord->m_fScopeEnded = true;
  m_poScopes->WidenCounts(m_poRecord->m_llStartCount, m_poRecord->m_llEndCount);
  m_poScopes->WidenTimes(m_poRecord->m_stStartTime, m_poRecord->m_stEndTime);
}

void PerformanceScopeTimer::RecordMark(LPCWSTR pszFunctionName, LONG lLine, LPCWSTR pszLabel) {
  PerformanceScopes& roScopes = GetUtilsDllPerformanceScopes();
  // The constructors don't test this switch themselves.
  if (!roScopes.IsPerformanceLoggingRequested()) return;
  // Destroyed at the closing brace, which completes the record at once.
  PerformanceScopeTimer oMark(roScopes, pszFunctionName, lLine, pszLabel);
}
