/*
 * A new record counts as still open, so its end values mean nothing until the ended flag is set.
 */
#include "PerformanceScopeDataType.h"

#include "PlatformTime.h"

namespace {
constexpr LONG kPerformanceEventNotSpecified = 50001;
}

PerformanceScopeDataType::PerformanceScopeDataType()
    : m_fScopeEnded(false),
      m_stStartTime(),
      m_stEndTime(),
      m_ui64Categories(0),
      m_lLineNumber(0),
      m_lPerformanceEvent(kPerformanceEventNotSpecified),
      m_lLevel(0),
      m_fLevelKnown(false),
      m_fCountsAsLevel(false),
      m_dwThreadId(0),
      m_fMainThread(false),
      m_llStartCount(0),
      m_llEndCount(0),
      m_llElapsedTicks(0),
      m_dElapsedMicroseconds(0.0),
      m_lPosition(0),
      m_lEndPosition(0),
      m_dwStartSession(0),
      m_dwEndSession(0) {
  // Provisional value that gives the record a real start time from creation on;
  // PerformanceScopeTimer overwrites it once the record is registered.
  GetLocalTime(&m_stStartTime);
}

PerformanceScopeDataType::~PerformanceScopeDataType() = default;
