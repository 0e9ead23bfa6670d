#include "ScopeDataAccumulationType.h"

#include <algorithm>

#include "OrdanAssert.h"
#include "PerformanceReporter.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PerformanceSessionDataType.h"
#include "TimingCounter.h"

ScopeDataAccumulationType::ScopeDataAccumulationType(const PerformanceScopeDataType& kroRecord, bool fAll,
                                                     DWORD dwSessionIndex,
                                                     const PerformanceSessionDataType* kpoSession)
    : m_vpRecords{&kroRecord},
      m_lStartedBefore(0),
      m_lEndedAfter(0),
      m_lSpanning(0),
      m_stEarliestStart(kroRecord.m_stStartTime),
      m_stLatestStart(kroRecord.m_stStartTime),
      m_stLatestEnd(kroRecord.m_stEndTime),
      m_llLongestTicks(0),
      m_llShortestTicks(0),
      m_llCumulativeTicks(0),
      m_dCumulativeMicroseconds(0.0) {
  const LONGLONG llTicks = Classify(kroRecord, fAll, dwSessionIndex, kpoSession);
  m_llLongestTicks = m_llShortestTicks = m_llCumulativeTicks = llTicks;
  m_dCumulativeMicroseconds =
      llTicks == kroRecord.m_llElapsedTicks ? kroRecord.m_dElapsedMicroseconds : TicksToMicroseconds(llTicks);
}

LONGLONG ScopeDataAccumulationType::Classify(const PerformanceScopeDataType& kroRecord, bool fAll,
                                             DWORD dwSessionIndex, const PerformanceSessionDataType* kpoSession) {
  const bool fStartedElsewhere = !fAll && kroRecord.m_dwStartSession != dwSessionIndex;
  const bool fEndedElsewhere = !fAll && kroRecord.m_dwEndSession != dwSessionIndex;
  if (fStartedElsewhere && fEndedElsewhere)
    ++m_lSpanning;
  else if (fStartedElsewhere)
    ++m_lStartedBefore;
  else if (fEndedElsewhere)
    ++m_lEndedAfter;
  if ((!fStartedElsewhere && !fEndedElsewhere) || kpoSession == nullptr) return kroRecord.m_llElapsedTicks;
  return std::min(kroRecord.m_llEndCount, kpoSession->m_llEndCount) -
         std::max(kroRecord.m_llStartCount, kpoSession->m_llStartCount);
}

double ScopeDataAccumulationType::AccumulateNewPerformanceScopeData(const PerformanceScopeDataType& kroRecord,
                                                                    bool fAll, DWORD dwSessionIndex,
                                                                    const PerformanceSessionDataType* kpoSession) {
  const PerformanceScopeDataType* kpoPerformanceScopeData = &kroRecord;
  X_ASSERT((kpoPerformanceScopeData->m_fScopeEnded),
           u"Tried to accumulate performance scope data for a scope that hasn't ended, yet! %s",
           PerformanceReporter::GetScopeTextWithName(kroRecord).GetLpcwstr());
  m_vpRecords.push_back(&kroRecord);
  const ULONGLONG ui64Start = SystemTimeToFileTimeValue(kroRecord.m_stStartTime);
  if (ui64Start < SystemTimeToFileTimeValue(m_stEarliestStart)) m_stEarliestStart = kroRecord.m_stStartTime;
  if (ui64Start > SystemTimeToFileTimeValue(m_stLatestStart)) m_stLatestStart = kroRecord.m_stStartTime;
  if (SystemTimeToFileTimeValue(kroRecord.m_stEndTime) > SystemTimeToFileTimeValue(m_stLatestEnd))
    m_stLatestEnd = kroRecord.m_stEndTime;
  const LONGLONG llTicks = Classify(kroRecord, fAll, dwSessionIndex, kpoSession);
  m_llLongestTicks = std::max(m_llLongestTicks, llTicks);
  m_llShortestTicks = std::min(m_llShortestTicks, llTicks);
  m_llCumulativeTicks += llTicks;
  m_dCumulativeMicroseconds = TicksToMicroseconds(m_llCumulativeTicks);
  return m_dCumulativeMicroseconds;
}

bool ScopeDataAccumulationType::CompareByCumulativeDuration(const ScopeDataAccumulationType& a,
                                                            const ScopeDataAccumulationType& b) {
  return a.m_llCumulativeTicks > b.m_llCumulativeTicks;
}

bool ScopeDataAccumulationType::CompareByCount(const ScopeDataAccumulationType& a, const ScopeDataAccumulationType& b) {
  return a.m_vpRecords.size() > b.m_vpRecords.size();
}

bool ScopeDataAccumulationType::CompareByAverageDuration(const ScopeDataAccumulationType& a,
                                                         const ScopeDataAccumulationType& b) {
  return static_cast<double>(a.m_llCumulativeTicks) / static_cast<double>(a.m_vpRecords.size()) >
         static_cast<double>(b.m_llCumulativeTicks) / static_cast<double>(b.m_vpRecords.size());
}

bool ScopeDataAccumulationType::CompareByLatestStart(const ScopeDataAccumulationType& a,
                                                     const ScopeDataAccumulationType& b) {
  return SystemTimeToFileTimeValue(a.m_stLatestStart) < SystemTimeToFileTimeValue(b.m_stLatestStart);
}

bool ScopeDataAccumulationType::CompareByLatestEnd(const ScopeDataAccumulationType& a,
                                                   const ScopeDataAccumulationType& b) {
  return SystemTimeToFileTimeValue(a.m_stLatestEnd) < SystemTimeToFileTimeValue(b.m_stLatestEnd);
}
