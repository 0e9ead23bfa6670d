#pragma once
// The performance report: turns the scope records and sessions that the
// timing facilities collected during the life of a process into report
// lines in the debug output (performance messages with the categories xmsg,
// perf and errinfra). Run once, when the utilities library unloads with
// PerfShowReport set (RunReportAtLibraryUnload); it holds the set's lock for
// the whole run and leaves the scope list as it found it.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class DebugMessageConfiguration;
class DebugMessageManager;
class OrdanPerformanceTimer;
class PerformanceScopeDataType;
class PerformanceScopes;
class PerformanceSessionDataType;
class ScopeDataAccumulationType;

class TOOLBASE_API PerformanceReporter {
 public:
  using ScopeList = std::vector<PerformanceScopeDataType*>;
  using SessionList = std::vector<PerformanceSessionDataType*>;
  // Event id to number of occurrences, ascending by id.
  using EventCount = std::map<LONG, DWORD>;
  // A grouping's entries (key text and accumulation) in display order.
  using AccumulationList = std::vector<const std::pair<const std::u16string, ScopeDataAccumulationType>*>;

  // fWithColumns is passed with every line (the library entry passes false:
  // bare lines).
  PerformanceReporter(DebugMessageConfiguration& roConfiguration, bool fWithColumns, PerformanceScopes& roScopes);

  void DoReport();

  // The library entry's part at unload: when PerfShowReport and measuring
  // are on, makes the calling thread the main thread and reports on the set.
  static void RunReportAtLibraryUnload(DebugMessageManager& roManager, PerformanceScopes& roScopes);

  // --- Steps of the run (public for tests).
  void AssertScopeDataIsValid(const ScopeList& krvScopes);
  void TryToEstablishTimingLevels(const ScopeList& krvScopes);
  void AssociateScopesWithSessions(const ScopeList& krvScopes, std::vector<ScopeList>& rvPerSession);
  DWORD DeriveSessionFromScopeIndex(DWORD dwPosition, bool fIsStart);
  void CountEvents(bool fAll, DWORD dwSessionIndex, const ScopeList& krvScopes, EventCount& roCount) const;
  static CXString BuildSessionTypeFromEvents(const EventCount& kroCount);
  void CreateReportForVectorOfScopes(const CXString& krcsApplication, bool fAll, DWORD dwSessionIndex,
                                     const ScopeList& krvScopes);
  void DisplayEventsReport(const EventCount& kroCount, LPCWSTR pszPrefix);
  // Fills the four overhead texts.
  void DetermineOverheadOfVariousPerformanceMeasures(CXString (&rcsTexts)[4]);

  // --- Event names and texts.
  static bool AssertValidPerformanceEventIdType(LONG lEvent);
  static CXString GetDebugDisplayString(LONG lEvent);        // without "PE_"
  static CXString GetDebugDisplayFriendlyName(LONG lEvent);  // display name or "UNKNOWN!"
  static CXString GetScopeTextWithName(const PerformanceScopeDataType& kroScope);
  static CXString GetScopeTextWithoutName(const PerformanceScopeDataType& kroScope);
  static CXString GetScopeTextWithCategory(const PerformanceScopeDataType& kroScope);
  static CXString FormatTimeOfDay(const SYSTEMTIME& krstTime);
  static CXString FormatDuration(double dMicroseconds, bool fLeftAligned, LONG lWidth);

  // Moves the records that a plug-in collected before the utilities library
  // was available into the library's set.
  static void ProcessFirstAvailabilityOfUtilitiesDll(PerformanceScopes& roOther);
  // The same into a given set and configuration (tests).
  static void MergeScopesInto(PerformanceScopes& roTarget, PerformanceScopes& roOther,
                              DebugMessageConfiguration& roConfiguration);

 private:
  struct LogState;

  void WriteLine(const CXString& krcsText);
  const PerformanceSessionDataType* SessionAt(DWORD dwIndex) const;
  bool PassesReportFilter(const PerformanceScopeDataType& kroScope) const;
  void DisplayStartOfScopeToTheLog(const CXString& krcsApplication, const PerformanceScopeDataType& kroScope,
                                   bool fAll, DWORD dwSessionIndex);
  void DisplayEndOfScopeToTheLog(const PerformanceScopeDataType& kroScope, DWORD dwEndSession, bool fAll,
                                 DWORD dwSessionIndex);
  void DisplayStartOfSessionToTheLog(const CXString& krcsApplication, DWORD dwIndex, bool fAll,
                                     const CXString& krcsSessionType);
  void DisplayEndOfSessionToTheLog(const CXString& krcsApplication, DWORD dwIndex, bool fAll,
                                   const CXString& krcsSessionType);
  void EndWalk(const LogState& kroState, LONG lFirst, LONG lLast, LONG lExcluded, DWORD dwEndSession, bool fAll,
               DWORD dwSessionIndex);
  void DisplayGroupings(const CXString& krcsApplication, const CXString& krcsHeading, const LogState& kroState,
                        bool fAll);
  // One table of a grouping; nothing for an empty list.
  void DisplayAccumulatedData(const CXString& krcsHeading, const CXString& krcsTitle,
                              const AccumulationList& krvList, bool fAll);
  void DisplayReportSummary(const CXString& krcsApplication, const std::vector<ScopeList>& krvPerSession,
                            const OrdanPerformanceTimer& kroStep1, const OrdanPerformanceTimer& kroStep2,
                            const OrdanPerformanceTimer& kroStep3, const OrdanPerformanceTimer& kroStep4,
                            OrdanPerformanceTimer& roTotal);
  CXString PartialMark(const PerformanceScopeDataType& kroScope, bool fAll, DWORD dwSessionIndex) const;
  double DurationInReport(const PerformanceScopeDataType& kroScope, bool fAll, DWORD dwSessionIndex) const;

  DebugMessageConfiguration& m_roConfiguration;
  bool m_fWithColumns;
  PerformanceScopes& m_roScopes;
};
