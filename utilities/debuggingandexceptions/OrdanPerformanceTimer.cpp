/*
 * Stores one counter reading at each end and converts the tick difference only when asked, so Stop
 * without Start measures from 0.
 */
#include "OrdanPerformanceTimer.h"

#include "TimingCounter.h"

void OrdanPerformanceTimer::Start() { QueryTimingCounter(&m_llStartCount); }

void OrdanPerformanceTimer::Stop() { QueryTimingCounter(&m_llEndCount); }

double OrdanPerformanceTimer::GetElapsedMicroseconds() const {
  return TicksToMicroseconds(GetElapsedTicks());
}

double OrdanPerformanceTimer::GetElapsedMilliseconds() const {
  return TicksToMilliseconds(GetElapsedTicks());
}
