#pragma once
// The statistics of a group of scope records as the performance report
// groups them: the records (referred to, not owned), how many started or
// ended outside the session reported on, the time range, and the longest,
// shortest and cumulative durations. In the report of one session only the
// part of a record inside that session counts.
#include <vector>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class PerformanceScopeDataType;
class PerformanceSessionDataType;

class TOOLBASE_API ScopeDataAccumulationType {
 public:
  // From the first record. With fAll the session is not looked at (it may
  // then be null).
  ScopeDataAccumulationType(const PerformanceScopeDataType& kroRecord, bool fAll, DWORD dwSessionIndex,
                            const PerformanceSessionDataType* kpoSession);

  // Adds a record; returns the new cumulative duration in microseconds.
  double AccumulateNewPerformanceScopeData(const PerformanceScopeDataType& kroRecord, bool fAll, DWORD dwSessionIndex,
                                           const PerformanceSessionDataType* kpoSession);

  // Sort predicates: true when a goes before b.
  static bool CompareByCumulativeDuration(const ScopeDataAccumulationType& a, const ScopeDataAccumulationType& b);
  static bool CompareByCount(const ScopeDataAccumulationType& a, const ScopeDataAccumulationType& b);
  static bool CompareByAverageDuration(const ScopeDataAccumulationType& a, const ScopeDataAccumulationType& b);
  static bool CompareByLatestStart(const ScopeDataAccumulationType& a, const ScopeDataAccumulationType& b);
  static bool CompareByLatestEnd(const ScopeDataAccumulationType& a, const ScopeDataAccumulationType& b);

  std::vector<const PerformanceScopeDataType*> m_vpRecords;
  LONG m_lStartedBefore;  // started in another session, ended in this one
  LONG m_lEndedAfter;     // started in this session, ended in another one
  LONG m_lSpanning;       // started and ended in other sessions
  SYSTEMTIME m_stEarliestStart;
  SYSTEMTIME m_stLatestStart;
  SYSTEMTIME m_stLatestEnd;
  LONGLONG m_llLongestTicks;
  LONGLONG m_llShortestTicks;
  LONGLONG m_llCumulativeTicks;
  double m_dCumulativeMicroseconds;

 private:
  // Counts the record against the session and returns its duration there.
  LONGLONG Classify(const PerformanceScopeDataType& kroRecord, bool fAll, DWORD dwSessionIndex,
                    const PerformanceSessionDataType* kpoSession);
};
