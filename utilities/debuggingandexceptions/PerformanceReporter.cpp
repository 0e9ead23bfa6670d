/*
 * Turns recorded performance scopes and sessions into a text report that goes out line by line as
 * debug messages, and moves scope records gathered by another collection into the utilities
 * library's one. A report run holds the collection's lock while it checks the records, derives
 * missing nesting levels, ties scopes to sessions, reports on the full list and then on single
 * sessions, and closes with a summary and overhead figures. The order of these steps matters: the
 * session indexes and levels stored in the scope records early on steer the later filtering, event
 * counts, partial marks and clipped durations. Positions are the common currency: a scope or
 * session covers the positions from its start up to, but not including, its end. Merging therefore
 * renumbers records so that position and list index keep matching.
 */
#include "PerformanceReporter.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "Application.h"
#include "DebugMessageCategories.h"
#include "DebugMessageCategoryHelper.h"
#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "DebugOutput.h"
#include "OrdanAssert.h"
#include "OrdanDebugMessage.h"
#include "OrdanPerformanceTimer.h"
#include "OrdanTimingWorker.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PerformanceEvents.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopeTimer.h"
#include "PerformanceScopes.h"
#include "PerformanceSessionDataType.h"
#include "PlatformProcessTimes.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "ScopeDataAccumulationType.h"
#include "StaticLibCriticalResource.h"
#include "TimingCounter.h"

namespace {

constexpr WCHAR kszThisFile[] = u"utilities/debuggingandexceptions/PerformanceReporter";
constexpr WCHAR kszOverheadFunction[] = u"PerformanceReporter::DetermineOverheadOfVariousPerformanceMeasures";
// These counts are both the loop limits and the divisors of the printed averages, so changing one
// keeps the reported per-call figures consistent.
constexpr LONG kOverheadScopeTests = 150;
constexpr LONG kOverheadCallTests = 100;

// The string is built on first use and then kept, so the returned reference stays valid between
// calls.
const CXString& EightyEightNumberSigns() {
  static const CXString s(std::u16string(88, u'#').c_str());
  return s;
}
CXString Repeated(WCHAR ch, size_t n) { return CXString(std::u16string(n, ch).c_str()); }

// WriteLine uses this one set both to ask whether a line is allowed and to tag the message it
// adds.
DebugMessageCategories ReportCategories() {
  return DebugMessageCategories::xmsg | DebugMessageCategories::perf | DebugMessageCategories::errinfra |
         (ORDAN_LIBRARY_CATEGORY);
}

// Zero stands for "no time recorded" and gives an all-zero SYSTEMTIME, which FormatTimeOfDay
// prints as " 0:00:00.000". Without the early return, Windows would convert zero into a real date,
// the start of the FILETIME epoch. A value that Windows refuses to convert ends up as the same
// all-zero result.
SYSTEMTIME SystemTimeOfFileTimeValue(ULONGLONG ui64) {
  SYSTEMTIME st = {};
  if (ui64 == 0) return st;
  const FILETIME ft = plat::Int64ToFileTime(static_cast<int64_t>(ui64));
  if (!FileTimeToSystemTime(&ft, &st)) st = SYSTEMTIME{};
  return st;
}

// Display names, in the order of the event ids from PE_NOT_SPECIFIED.
constexpr LPCWSTR kapszFriendlyNames[] = {
    u"<Not Specified>",
    u"DocProp UI Displayed",
    u"DevProp UI Displayed",
    u"Print Job Start",
    u"Render Page",
    u"Print Job End",
    u"DataModel",
    u"Generate JTKF",
    u"Read-Only DataModel",
    u"Print Page Start",
    u"DevMode Merge",
    u"1st-level DM Cache Miss",
    u"1st-level DM Cache Miss (Spooler Context)",
    u"2nd-level DM Cache Miss",
    u"Device Capabilities Query",
    u"Printer Event",
    u"Upgrade Printer",
    u"OK or Apply in UI",
    u"Load UI Plug-in DLL",
    u"Load Render Plug-in DLL",
    u"Load Core DLL",
    u"Load Utilities DLL",
    u"Unload UI Plug-in DLL",
    u"Unload Render Plug-in DLL",
    u"Unload Core DLL",
    u"Unload Utilities DLL",
};
// GetDebugDisplayFriendlyName indexes the table with the event id minus PE_NOT_SPECIFIED, so a new
// event needs its name at the matching place. This check catches a wrong number of names at
// compile time, but not two names in the wrong order.
static_assert(sizeof(kapszFriendlyNames) / sizeof(kapszFriendlyNames[0]) == PE_NO_MORE_ENUMS - PE_NOT_SPECIFIED,
              "one display name per event");

}  // namespace

// What one report of a scope list builds while its log runs.
struct PerformanceReporter::LogState {
  // Scopes by the position at which they ended. The end position is exclusive: a scope at position
  // 4 that contains the scopes 5 and 6 ends at 7, and one with nothing inside ends at 5.
  std::map<LONG, std::vector<const PerformanceScopeDataType*>> mapByEndPosition;
  // One map per grouping, keyed by the scope text with name, without name, and with category, in
  // that index order. DisplayGroupings relies on this order for its headings and on the sorted
  // keys for its by-name tables.
  std::map<std::u16string, ScopeDataAccumulationType> aGroupings[3];
  // Position of the scope whose start line was written last. EndWalk gets it as the position to
  // leave out, so a start line is not directly followed by the end line of the same scope.
  LONG lLastShown = 0;
};

PerformanceReporter::PerformanceReporter(DebugMessageConfiguration& roConfiguration, bool fWithColumns,
                                         PerformanceScopes& roScopes)
    : m_roConfiguration(roConfiguration), m_fWithColumns(fWithColumns), m_roScopes(roScopes) {}

// ---------------------------------------------------------------------------
// Lines

void PerformanceReporter::WriteLine(const CXString& krcsText) {
  // The state of the manager is checked again for each line, so the output simply stops if
  // messages or performance measurement get switched off during a report. IsInitialized comes
  // first, ahead of the questions about its settings.
  DebugMessageManager& roManager = GetDebugMessageManager();
  if (!roManager.IsInitialized() || !roManager.IsEnabled() ||
      !roManager.IsPerformanceMeasurementEnabledByConfiguration())
    return;
  const DebugMessageCategories oCategories = ReportCategories();
  DebugMessageCategories oMatched;
  // Just the yes or no answer matters here; the matched categories are not passed on, and the
  // message is added with an empty set in their place.
  if (!roManager.AllowsMessageWithTheseCategories(oCategories, oMatched)) return;
  roManager.AddMessage(true, oCategories, DebugMessageCategories(), m_fWithColumns,
                       OrdanDebugMessage(krcsText, CXString(), 0, CXString()));
}

// ---------------------------------------------------------------------------
// The run

void PerformanceReporter::RunReportAtLibraryUnload(DebugMessageManager& roManager, PerformanceScopes& roScopes) {
  try {
    DebugMessageConfiguration& roConfig = roManager.GetDebugMessageConfiguration();
    // Both the report setting and performance measurement itself must be on, otherwise unloading
    // produces no report at all.
    if (!roConfig.IsShowPerformanceReport() || !roManager.IsPerformanceMeasurementEnabledByConfiguration()) return;
    roConfig.SetMainThreadId(GetCurrentThreadId());
    PerformanceReporter oReporter(roConfig, false, roScopes);
    oReporter.DoReport();
  } catch (...) {
    // The library is going away; a report cut short must not stop that.
  }
}

void PerformanceReporter::DoReport() {
  // The lock is held for the whole run because the steps below work on references to the live
  // lists. DetermineOverheadOfVariousPerformanceMeasures takes the same lock again on this thread,
  // so it has to be one that its owner can re-enter.
  OwnedCriticalResource oLock(*m_roScopes.GetLock());
  const CXString csApplication = Application().GetCallingApplicationFilenameWithoutExtension();
  WriteLine(CXString(u"PerfReport: "));
  WriteLine(OrdanUtilities::formatString(u"PerfReport: Start Timing Report for %s\r\n", csApplication.GetLpcwstr()));

  OrdanPerformanceTimer oTotal;
  oTotal.Start();
  // This refers to the live list and is not a snapshot. The overhead test at the end of the run
  // can append records to it and removes them again.
  const ScopeList& krvScopes = m_roScopes.m_vpScopeEntries;

  OrdanPerformanceTimer oStep1;
  oStep1.Start();
  // This has to run first: if scopes exist but no session does, it adds the dummy session that the
  // later steps then find. With neither scopes nor sessions nothing is added, and SessionAt
  // returns null for index 0.
  AssertScopeDataIsValid(krvScopes);
  oStep1.Stop();

  OrdanPerformanceTimer oStep2;
  std::vector<ScopeList> vPerSession;
  oStep2.Start();
  // Levels and session indexes are written into the scope records here, and both must be in place
  // before the first report, which filters and indents by level and marks partial scopes by
  // session index.
  TryToEstablishTimingLevels(krvScopes);
  AssociateScopesWithSessions(krvScopes, vPerSession);
  oStep2.Stop();

  OrdanPerformanceTimer oStep3;
  oStep3.Start();
  CreateReportForVectorOfScopes(csApplication, true, 0, krvScopes);
  oStep3.Stop();

  OrdanPerformanceTimer oStep4;
  oStep4.Start();
  // With a single session, a report of its own would largely repeat the one over all scopes, so it
  // is left out.
  if (vPerSession.size() > 1) {
    for (size_t i = 0; i < vPerSession.size(); ++i)
      CreateReportForVectorOfScopes(csApplication, false, static_cast<DWORD>(i), vPerSession[i]);
  }
  oStep4.Stop();

  // The total timer is handed over still running; the summary stops it just before printing it, so
  // that the figure includes the summary and the overhead tests.
  DisplayReportSummary(csApplication, vPerSession, oStep1, oStep2, oStep3, oStep4, oTotal);
}

// A scope that is still running is reported by the assertion, but the loop goes on. The session
// index derived below is thrown away; the call is made for its side effect. It passes the position
// plus one as an end, because that is the smallest exclusive end a scope can have: a scope at
// position 2 is looked up as ending at 3.
void PerformanceReporter::AssertScopeDataIsValid(const ScopeList& krvScopes) {
  for (size_t i = 0; i < krvScopes.size(); ++i) {
    const PerformanceScopeDataType& kroPerformanceScopeData = *krvScopes[i];
    X_ASSERT((kroPerformanceScopeData.m_fScopeEnded),
             u"Reporting performance scope data for a scope that hasn't ended, yet! %s",
             GetScopeTextWithName(kroPerformanceScopeData).GetLpcwstr());
    // Makes the dummy session when there is none.
    DeriveSessionFromScopeIndex(static_cast<DWORD>(kroPerformanceScopeData.m_lPosition) + 1, false);
  }
}

// Fills in the level of scopes recorded without one, as one more than the level of the nearest
// earlier scope on the same thread that was still open and counts as a level. If scope 2 has level
// 1 and ends at 6, an unknown scope 4 on its thread gets level 2. Working forwards means that an
// enclosing scope already has its own level by then. List indexes are compared with end positions,
// so the two numberings must agree. When no enclosing scope is found, the recorded level stays.
void PerformanceReporter::TryToEstablishTimingLevels(const ScopeList& krvScopes) {
  for (size_t p = 1; p < krvScopes.size(); ++p) {
    PerformanceScopeDataType& roScope = *krvScopes[p];
    if (roScope.m_fLevelKnown) continue;
    // The test-then-decrement form visits p - 1 down to 0 and stops there, without the unsigned
    // index wrapping round into the loop body.
    for (size_t q = p; q-- > 0;) {
      const PerformanceScopeDataType& kroEnclosing = *krvScopes[q];
      // The comparison is strict because the end is exclusive: a scope whose end position equals p
      // was finished before scope p began.
      if (kroEnclosing.m_dwThreadId == roScope.m_dwThreadId && kroEnclosing.m_lEndPosition > static_cast<LONG>(p) &&
          kroEnclosing.m_fCountsAsLevel) {
        roScope.m_lLevel = kroEnclosing.m_lLevel + 1;
        break;
      }
    }
  }
}

// Works in two passes: the first stores the start and end session in each scope, the second adds
// the scope to the list of each session in that range. A scope that starts in session 1 and ends
// in session 2 is therefore in both lists, and the lists keep the order of the full list.
void PerformanceReporter::AssociateScopesWithSessions(const ScopeList& krvScopes,
                                                      std::vector<ScopeList>& rvPerSession) {
  for (PerformanceScopeDataType* poScope : krvScopes) {
    poScope->m_dwStartSession = DeriveSessionFromScopeIndex(static_cast<DWORD>(poScope->m_lPosition), true);
    poScope->m_dwEndSession = DeriveSessionFromScopeIndex(static_cast<DWORD>(poScope->m_lEndPosition), false);
  }
  // The lists are sized after the first pass, since deriving an index can add the dummy session.
  rvPerSession.assign(m_roScopes.m_vpPerformanceSessionEntries.size(), ScopeList());
  for (PerformanceScopeDataType* poScope : krvScopes) {
    for (DWORD i = poScope->m_dwStartSession; i <= poScope->m_dwEndSession && i < rvPerSession.size(); ++i)
      rvPerSession[i].push_back(poScope);
  }
}

// Finds the session whose range holds a position. Neighbouring sessions share a boundary, and
// fIsStart settles which of them gets it. With the sessions 0-3 and 3-7, position 3 belongs to the
// second one as a start and to the first one as an end. If no session exists, one is created, so
// this call can change the session list.
DWORD PerformanceReporter::DeriveSessionFromScopeIndex(DWORD dwPosition, bool fIsStart) {
  const SessionList& krvSessions = m_roScopes.m_vpPerformanceSessionEntries;
  for (size_t i = 0; i < krvSessions.size(); ++i) {
    // The comparison is unsigned, so a negative end position counts as a very large one and leaves
    // the range open at the top.
    const DWORD dwStart = static_cast<DWORD>(krvSessions[i]->m_lStartPosition);
    const DWORD dwEnd = static_cast<DWORD>(krvSessions[i]->m_lEndPosition);
    if (dwStart <= dwPosition && dwPosition <= dwEnd && (fIsStart ? dwPosition != dwEnd : dwPosition != dwStart))
      return static_cast<DWORD>(i);
  }
  // A position outside the ranges of the existing sessions is put down to session 0, so callers
  // get a usable index whenever there is a session.
  if (!krvSessions.empty()) return 0;

  std::unique_ptr<PerformanceSessionDataType> apoDummy(new PerformanceSessionDataType);
  apoDummy->m_fSessionEnded = true;
  LONGLONG llNow = 0;
  QueryTimingCounter(&llNow);
  apoDummy->m_llStartCount = apoDummy->m_llEndCount = llNow;
  GetLocalTime(&apoDummy->m_stStartTime);
  apoDummy->m_stEndTime = apoDummy->m_stStartTime;
  PerformanceSessionDataType* poDummy = m_roScopes.AddSessionEntry(apoDummy);
  if (poDummy != nullptr) {
    // The range ends one past the requested position so that the position lies inside it both as a
    // start and as an end. For position 1 it becomes 0-2.
    poDummy->m_lStartPosition = 0;
    poDummy->m_lEndPosition = static_cast<LONG>(dwPosition + 1);
  }
  // Without a debugger attached the condition of the assertion is false, so it reports the text.
  // With one attached, missing sessions are expected and nothing is said.
  if (!IsDebuggerPresent()) {
    const CXString csMessage = OrdanUtilities::SafeFormatString(
        u"Forced to create dummy session (%ld-%ld) because none exists when trying to derive index for %ld!\r\n\r\n"
        u"Note that sessions are suppressed when in the debugger, so if you were debugging the driver earlier then "
        u"this assertion is not unexpected. You can turn off performance reporting to avoid this in the "
        u"future:\r\n\t\"PerfShowReport\"=hex:00",
        0L, static_cast<LONG>(dwPosition + 1), static_cast<LONG>(dwPosition));
    X_ASSERT((IsDebuggerPresent()), u"%s", csMessage.GetLpcwstr());
  }
  return 0;
}

// Adds to the counts already in roCount, so callers start with an empty map. A scope counts for
// the session in which it started, even if it also runs through later ones, so adding up the
// sessions does not count it twice. Events recorded on the session itself are added on top. With
// fAll set, the session index is ignored.
void PerformanceReporter::CountEvents(bool fAll, DWORD dwSessionIndex, const ScopeList& krvScopes,
                                      EventCount& roCount) const {
  for (const PerformanceScopeDataType* kpoScope : krvScopes) {
    if (fAll || kpoScope->m_dwStartSession == dwSessionIndex) ++roCount[kpoScope->m_lPerformanceEvent];
  }
  const SessionList& krvSessions = m_roScopes.m_vpPerformanceSessionEntries;
  for (size_t i = 0; i < krvSessions.size(); ++i) {
    if (!fAll && i != dwSessionIndex) continue;
    for (const LONG lEvent : krvSessions[i]->m_vPerformanceEvents) ++roCount[lEvent];
  }
}

// Builds a short label such as "DocProp / Print Jobs (3)" for one property sheet event and three
// print jobs. The four main kinds are taken out of a copy of the counts, which leaves the caller's
// map intact, and the parts appear in the order of the table. When none of the four occurred, the
// remaining events choose a fallback label.
CXString PerformanceReporter::BuildSessionTypeFromEvents(const EventCount& kroCount) {
  EventCount oCopy = kroCount;
  struct Kind {
    LONG lEvent;
    LPCWSTR pszFormat;
  };
  static constexpr Kind kaKinds[] = {{PE_DOC_PROP_SHEETS, u"DocProp%s"},
                                     {PE_DEV_PROP_SHEETS, u"DevProp%s"},
                                     {PE_PRINT_JOB, u"Print Job%s"},
                                     {PE_RENDER_START_PAGE, u"Rendered Page%s"}};
  CXString acsParts[4];
  for (size_t i = 0; i < 4; ++i) {
    const auto it = oCopy.find(kaKinds[i].lEvent);
    if (it == oCopy.end()) continue;
    const CXString csPlural =
        it->second > 1 ? OrdanUtilities::formatString(u"s (%ld)", static_cast<LONG>(it->second)) : CXString();
    acsParts[i] = OrdanUtilities::formatString(kaKinds[i].pszFormat, csPlural.GetLpcwstr());
    oCopy.erase(it);
  }
  // PE_NOT_SPECIFIED is what scopes without an event are counted under, so it does not qualify as
  // another event.
  bool fOtherEvents = false;
  for (const auto& kroEntry : oCopy)
    if (kroEntry.first != PE_NOT_SPECIFIED) fOtherEvents = true;

  CXString csSessionType;
  for (const CXString& krcsPart : acsParts) {
    if (krcsPart.IsEmpty()) continue;
    if (!csSessionType.IsEmpty()) csSessionType += u" / ";
    csSessionType += krcsPart;
  }
  if (csSessionType.IsEmpty()) {
    auto has = [&](LONG lEvent) { return oCopy.find(lEvent) != oCopy.end(); };
    // This pair is tested first, so a session that queried capabilities, merged a DEVMODE and also
    // unloaded DLLs is still labelled "Select Driver".
    if (has(PE_DEV_CAPS) && has(PE_DEVMODE_MERGE))
      csSessionType = u"Select Driver";
    else if (fOtherEvents && has(PE_UTILITIES_DLL_UNLOAD) && (has(PE_RENDER_DLL_UNLOAD) || has(PE_UI_PLUGIN_DLL_UNLOAD)))
      csSessionType = u"Cleaned Up";
    else
      csSessionType = u"<Unclassified Session Type>";
  }
  X_ASSERT(!csSessionType.IsEmpty());
  return csSessionType;
}

// ---------------------------------------------------------------------------
// The report of one scope list

const PerformanceSessionDataType* PerformanceReporter::SessionAt(DWORD dwIndex) const {
  // An index past the end gives null, which also happens for index 0 when there are no sessions.
  // The display methods test for it, and some of them then fall back on the scope's own counters.
  const SessionList& krvSessions = m_roScopes.m_vpPerformanceSessionEntries;
  return dwIndex < krvSessions.size() ? krvSessions[dwIndex] : nullptr;
}

// A scope is shown if it is shallow enough or slow enough, and in either case lasts at least the
// display minimum. With a maximum level of 3, an omission limit of 1000 microseconds and a minimum
// of 10, a level 5 scope of 1500 is shown, a level 5 scope of 500 is hidden, and so is a level 2
// scope of 5. Hidden scopes still count in the groupings.
bool PerformanceReporter::PassesReportFilter(const PerformanceScopeDataType& kroScope) const {
  const double dMicroseconds = kroScope.m_dElapsedMicroseconds;
  return (kroScope.m_lLevel <= static_cast<LONG>(m_roConfiguration.GetMaxLevelInPerformanceReport()) ||
          dMicroseconds >= static_cast<double>(m_roConfiguration.GetMaximumTimeToOmitFromPerformanceReport())) &&
         dMicroseconds >= static_cast<double>(m_roConfiguration.GetMinimumTimeToDisplayInPerformanceReport());
}

// The star marks a scope that starts or ends outside the reported session. The blank in the other
// case keeps the columns aligned, and the report over all sessions has no stars.
CXString PerformanceReporter::PartialMark(const PerformanceScopeDataType& kroScope, bool fAll,
                                          DWORD dwSessionIndex) const {
  const bool fPartial =
      !fAll && (kroScope.m_dwStartSession != dwSessionIndex || kroScope.m_dwEndSession != dwSessionIndex);
  return CXString(fPartial ? u"*" : u" ");
}

// For a partial scope this returns just the time that overlaps the reported session: the earlier
// of the two ends minus the later of the two starts. With a session from tick 100 to 200 and a
// scope from 150 to 260, that is 200 - 150 = 50 ticks. Other scopes, or an index without a
// session, give the full elapsed time.
double PerformanceReporter::DurationInReport(const PerformanceScopeDataType& kroScope, bool fAll,
                                             DWORD dwSessionIndex) const {
  const PerformanceSessionDataType* kpoSession = SessionAt(dwSessionIndex);
  const bool fPartial =
      !fAll && (kroScope.m_dwStartSession != dwSessionIndex || kroScope.m_dwEndSession != dwSessionIndex);
  if (!fPartial || kpoSession == nullptr) return kroScope.m_dElapsedMicroseconds;
  return TicksToMicroseconds(std::min(kroScope.m_llEndCount, kpoSession->m_llEndCount) -
                             std::max(kroScope.m_llStartCount, kpoSession->m_llStartCount));
}

// Writes one complete report: heading, events, the scope log and the grouped tables. With fAll
// set, session headings and scope end lines are woven into the log as positions are passed, and
// dwSessionIndex is 0. Otherwise one session is framed by its start and end headings, and
// dwSessionIndex must be a valid index because the session is accessed without a check.
void PerformanceReporter::CreateReportForVectorOfScopes(const CXString& krcsApplication, bool fAll,
                                                        DWORD dwSessionIndex, const ScopeList& krvScopes) {
  const SessionList& krvSessions = m_roScopes.m_vpPerformanceSessionEntries;
  const LONG cSessions = static_cast<LONG>(krvSessions.size());
  EventCount oCount;
  CountEvents(fAll, dwSessionIndex, krvScopes, oCount);
  const CXString csSessionType = BuildSessionTypeFromEvents(oCount);

  CXString csHeading;
  if (fAll) {
    LONGLONG llTotalTicks = 0;
    // Ticks are summed first and converted once. The total is the time spent inside sessions, so
    // gaps between them are not part of it.
    for (const PerformanceSessionDataType* kpoSession : krvSessions) llTotalTicks += kpoSession->m_llElapsedTicks;
    csHeading = OrdanUtilities::formatString(u"ALL %ld sessions (total %s) - %s", cSessions,
                                             FormatDuration(TicksToMicroseconds(llTotalTicks), false, 0).GetLpcwstr(),
                                             csSessionType.GetLpcwstr());
  } else {
    const PerformanceSessionDataType& kroSession = *krvSessions[dwSessionIndex];
    csHeading = OrdanUtilities::formatString(
        u"Session %ld (%ld of %ld) (%s) - %s; Start: %s, End: %s, Start: %u, End: %u",
        static_cast<LONG>(dwSessionIndex), static_cast<LONG>(dwSessionIndex) + 1, cSessions,
        FormatDuration(kroSession.m_dElapsedMicroseconds, false, 0).GetLpcwstr(), csSessionType.GetLpcwstr(),
        FormatTimeOfDay(kroSession.m_stStartTime).GetLpcwstr(), FormatTimeOfDay(kroSession.m_stEndTime).GetLpcwstr(),
        static_cast<DWORD>(kroSession.m_lStartPosition), static_cast<DWORD>(kroSession.m_lEndPosition));
  }
  WriteLine(CXString(u"PerfReport:"));
  WriteLine(OrdanUtilities::formatString(u"PerfReport: Start report for %s %s", krcsApplication.GetLpcwstr(),
                                         csHeading.GetLpcwstr()));
  DisplayEventsReport(oCount, u"PerfReport:     ");
  if (!fAll) DisplayStartOfSessionToTheLog(krcsApplication, dwSessionIndex, fAll, csSessionType);

  // The ends of the listed scopes are entered before the log starts, because EndWalk looks them up
  // by position while the loop is still moving forward.
  LogState oState;
  for (const PerformanceScopeDataType* kpoScope : krvScopes)
    oState.mapByEndPosition[kpoScope->m_lEndPosition].push_back(kpoScope);

  const PerformanceSessionDataType* kpoReportSession = SessionAt(dwSessionIndex);
  for (size_t i = 0; i < krvScopes.size(); ++i) {
    const PerformanceScopeDataType& kroScope = *krvScopes[i];
    const LONG p = kroScope.m_lPosition;
    const PerformanceSessionDataType* kpoStartSession = SessionAt(kroScope.m_dwStartSession);
    // A scope sitting at the first position of its session triggers that session's heading, which
    // must come before the scope's own start line.
    if (fAll && kpoStartSession != nullptr && kpoStartSession->m_lStartPosition == p)
      DisplayStartOfSessionToTheLog(krcsApplication, kroScope.m_dwStartSession, fAll, csSessionType);
    if (PassesReportFilter(kroScope)) {
      DisplayStartOfScopeToTheLog(krcsApplication, kroScope, fAll, dwSessionIndex);
      oState.lLastShown = p;
    }

    // Grouping happens outside the filter above, so the tables also cover scopes that were too
    // short or too deep for the log.
    const CXString acsKeys[3] = {GetScopeTextWithName(kroScope), GetScopeTextWithoutName(kroScope),
                                 GetScopeTextWithCategory(kroScope)};
    for (size_t g = 0; g < 3; ++g) {
      const std::u16string strKey(acsKeys[g].GetLpcwstr(), static_cast<size_t>(acsKeys[g].GetLength()));
      auto it = oState.aGroupings[g].find(strKey);
      if (it != oState.aGroupings[g].end())
        it->second.AccumulateNewPerformanceScopeData(kroScope, fAll, dwSessionIndex, kpoReportSession);
      else
        oState.aGroupings[g].emplace(strKey,
                                     ScopeDataAccumulationType(kroScope, fAll, dwSessionIndex, kpoReportSession));
    }

    // End lines are written for positions after this scope up to the next one; the last scope uses
    // p + 1. Take scope 0 ending at 3, scope 1 at 2 and scope 2 at 3. After scope 2 the walk
    // visits position 3, leaves out scope 2, which was shown last, and writes the end line of
    // scope 0.
    const LONG lNext = i + 1 < krvScopes.size() ? krvScopes[i + 1]->m_lPosition : p + 1;
    if (fAll && kpoReportSession != nullptr && lNext > kpoReportSession->m_lStartPosition) {
      const DWORD dwEndSession = DeriveSessionFromScopeIndex(static_cast<DWORD>(lNext), false);
      EndWalk(oState, p + 1, lNext, oState.lLastShown, dwEndSession, fAll, dwSessionIndex);
      // The session's closing heading follows the end lines, so scopes that finish at its last
      // position still appear above it.
      if (kpoStartSession != nullptr && kpoStartSession->m_lEndPosition == lNext)
        DisplayEndOfSessionToTheLog(krcsApplication, dwEndSession, fAll, csSessionType);
    }
  }

  if (!fAll) {
    // A single-session report writes end lines just here, for listed scopes that finish at this
    // session's end position or later, up to the end of the last session. For the last session
    // nothing can follow, so the walk is skipped. Scopes that ended earlier show their duration on
    // the start line.
    if (static_cast<LONG>(dwSessionIndex) + 1 < cSessions) {
      EndWalk(oState, krvSessions[dwSessionIndex]->m_lEndPosition, krvSessions.back()->m_lEndPosition,
              oState.lLastShown, dwSessionIndex, fAll, dwSessionIndex);
    }
    DisplayEndOfSessionToTheLog(krcsApplication, dwSessionIndex, fAll, csSessionType);
  }

  DisplayGroupings(krcsApplication, csHeading, oState, fAll);
  WriteLine(EightyEightNumberSigns());
  WriteLine(OrdanUtilities::formatString(u"PerfReport: End report for %s", csHeading.GetLpcwstr()));
  WriteLine(CXString(u"PerfReport:"));
}

// Writes the start line of one scope. The placing column gives the offset from the start of its
// session or, for a scope that began in an earlier session than the reported one, how long before
// the reported session it started, marked "*before*".
void PerformanceReporter::DisplayStartOfScopeToTheLog(const CXString& krcsApplication,
                                                      const PerformanceScopeDataType& kroScope, bool fAll,
                                                      DWORD dwSessionIndex) {
  const PerformanceSessionDataType* kpoStartSession = SessionAt(kroScope.m_dwStartSession);
  const PerformanceSessionDataType* kpoReportSession = SessionAt(dwSessionIndex);
  CXString csPlacing;
  if (fAll || kroScope.m_dwStartSession == dwSessionIndex) {
    // When there is no session, the scope's own counter is used as the reference, so the offset
    // comes out as zero.
    const LONGLONG llFrom = kpoStartSession != nullptr ? kpoStartSession->m_llStartCount : kroScope.m_llStartCount;
    csPlacing = OrdanUtilities::formatString(
        u"(%s in session)", FormatDuration(TicksToMicroseconds(kroScope.m_llStartCount - llFrom), true, 9).GetLpcwstr());
  } else {
    const LONGLONG llTo = kpoReportSession != nullptr ? kpoReportSession->m_llStartCount : kroScope.m_llStartCount;
    csPlacing = OrdanUtilities::formatString(
        u"(%s   *before*)", FormatDuration(TicksToMicroseconds(llTo - kroScope.m_llStartCount), true, 9).GetLpcwstr());
  }
  // Two blanks per level. The test for a positive level also keeps a negative one from turning
  // into a huge unsigned length.
  const CXString csIndent = Repeated(u' ', kroScope.m_lLevel > 0 ? static_cast<size_t>(kroScope.m_lLevel) * 2 : 0);
  WriteLine(OrdanUtilities::formatString(
      u"S%d%s %5d: %s %s %7.7s %10.10s 0x%04lx %s *L%ld* %s%s %s (line %ld) %s",
      static_cast<LONG>(kroScope.m_dwStartSession), PartialMark(kroScope, fAll, dwSessionIndex).GetLpcwstr(),
      kroScope.m_lPosition, FormatTimeOfDay(kroScope.m_stStartTime).GetLpcwstr(), csPlacing.GetLpcwstr(),
      krcsApplication.GetLpcwstr(), DebugMessageCategoryHelper::GetCategoryString(kroScope.m_ui64Categories).GetLpcwstr(),
      kroScope.m_dwThreadId, kroScope.m_fMainThread ? u"   " : u"2nd", kroScope.m_lLevel, csIndent.GetLpcwstr(),
      FormatDuration(DurationInReport(kroScope, fAll, dwSessionIndex), true, 9).GetLpcwstr(),
      kroScope.m_strFunctionName.c_str(), kroScope.m_lLineNumber, kroScope.m_strName.c_str()));
}

// Counterpart of the start line for scopes that had others inside them. The placing is the offset
// from the start of the session in which the scope ended, or for one that outlasted the reported
// session the time past that session's end, marked "*after*". If the session ended at tick 200 and
// the scope at 260, it shows the duration of 60 ticks.
void PerformanceReporter::DisplayEndOfScopeToTheLog(const PerformanceScopeDataType& kroScope, DWORD dwEndSession,
                                                    bool fAll, DWORD dwSessionIndex) {
  const PerformanceSessionDataType* kpoEndSession = SessionAt(dwEndSession);
  const PerformanceSessionDataType* kpoReportSession = SessionAt(dwSessionIndex);
  CXString csPlacing;
  if (fAll || kroScope.m_dwEndSession == dwSessionIndex) {
    const LONGLONG llFrom = kpoEndSession != nullptr ? kpoEndSession->m_llStartCount : kroScope.m_llEndCount;
    csPlacing = OrdanUtilities::formatString(
        u"(%s in session)", FormatDuration(TicksToMicroseconds(kroScope.m_llEndCount - llFrom), true, 9).GetLpcwstr());
  } else {
    const LONGLONG llFrom = kpoReportSession != nullptr ? kpoReportSession->m_llEndCount : kroScope.m_llEndCount;
    csPlacing = OrdanUtilities::formatString(
        u"(%s    *after*)", FormatDuration(TicksToMicroseconds(kroScope.m_llEndCount - llFrom), true, 9).GetLpcwstr());
  }
  const CXString csIndent = Repeated(u' ', kroScope.m_lLevel > 0 ? static_cast<size_t>(kroScope.m_lLevel) * 2 : 0);
  WriteLine(OrdanUtilities::formatString(
      u"S%d%s        %s %s                    0x%04lx         %s <-- End %4ld: *L%ld* %s (line %ld) %s %s",
      static_cast<LONG>(kroScope.m_dwEndSession), PartialMark(kroScope, fAll, dwSessionIndex).GetLpcwstr(),
      FormatTimeOfDay(kroScope.m_stEndTime).GetLpcwstr(), csPlacing.GetLpcwstr(), kroScope.m_dwThreadId,
      csIndent.GetLpcwstr(), kroScope.m_lPosition, kroScope.m_lLevel, kroScope.m_strFunctionName.c_str(),
      kroScope.m_lLineNumber, kroScope.m_strName.c_str(),
      FormatDuration(DurationInReport(kroScope, fAll, dwSessionIndex), true, 9).GetLpcwstr()));
}

void PerformanceReporter::DisplayStartOfSessionToTheLog(const CXString& krcsApplication, DWORD dwIndex, bool fAll,
                                                        const CXString& krcsSessionType) {
  const PerformanceSessionDataType* kpoSession = SessionAt(dwIndex);
  // With no session to describe, the whole heading is dropped, including its separator.
  if (kpoSession == nullptr) return;
  WriteLine(Repeated(u'_', 78));
  WriteLine(OrdanUtilities::formatString(
      u"PerfReport: Session %ld %s (%7.7s) Start %s - Scopes %ld-%ld, %s", static_cast<LONG>(dwIndex),
      FormatDuration(kpoSession->m_dElapsedMicroseconds, false, 0).GetLpcwstr(), krcsApplication.GetLpcwstr(),
      krcsSessionType.GetLpcwstr(), kpoSession->m_lStartPosition, kpoSession->m_lEndPosition,
      FormatTimeOfDay(kpoSession->m_stStartTime).GetLpcwstr()));
  // The note explains the star and the clipped times, both of which occur in single-session
  // reports but not in the one over all sessions.
  if (!fAll) {
    WriteLine(CXString(
        u"    Note: Scopes that start or end in a different session have '*' after the session number. Times "
        u"indicate only time spent in this session!"));
  }
  WriteLine(CXString());
}

// The unnamed flag is unused here; it keeps the parameter list in line with the start heading.
void PerformanceReporter::DisplayEndOfSessionToTheLog(const CXString& krcsApplication, DWORD dwIndex, bool,
                                                      const CXString& krcsSessionType) {
  const PerformanceSessionDataType* kpoSession = SessionAt(dwIndex);
  if (kpoSession == nullptr) return;
  WriteLine(CXString());
  WriteLine(OrdanUtilities::formatString(
      u"PerfReport: Session %ld %s (%7.7s) End %s - Scopes %ld-%ld, %s", static_cast<LONG>(dwIndex),
      FormatDuration(kpoSession->m_dElapsedMicroseconds, false, 0).GetLpcwstr(), krcsApplication.GetLpcwstr(),
      krcsSessionType.GetLpcwstr(), kpoSession->m_lStartPosition, kpoSession->m_lEndPosition,
      FormatTimeOfDay(kpoSession->m_stEndTime).GetLpcwstr()));
  WriteLine(Repeated(u'_', 78));
}

// Writes end lines for the scopes that ended at positions lFirst to lLast, both included. Since
// several scopes can end before the next one begins, those sharing a position are put in order of
// their end counter. The state is read and not changed, so the walk can be repeated over different
// ranges.
void PerformanceReporter::EndWalk(const LogState& kroState, LONG lFirst, LONG lLast, LONG lExcluded,
                                  DWORD dwEndSession, bool fAll, DWORD dwSessionIndex) {
  for (LONG lEnd = lFirst; lEnd <= lLast; ++lEnd) {
    const auto it = kroState.mapByEndPosition.find(lEnd);
    if (it == kroState.mapByEndPosition.end()) continue;
    std::vector<const PerformanceScopeDataType*> vEnded = it->second;  // in position order
    // The stable sort leaves scopes with equal end counters in position order, so of such a group
    // the one that started first, usually the outermost, comes to the front.
    std::stable_sort(vEnded.begin(), vEnded.end(),
                     [](const PerformanceScopeDataType* a, const PerformanceScopeDataType* b) {
                       return a->m_llEndCount < b->m_llEndCount;
                     });
    for (size_t i = 0; i < vEnded.size(); ++i) {
      const PerformanceScopeDataType& kroScope = *vEnded[i];
      // The comparison is with the previous entry in the sorted list, whether or not that one was
      // printed. If the first of a group with equal counters is filtered out, the others in the
      // group stay hidden too.
      if (i > 0 && vEnded[i - 1]->m_llEndCount == kroScope.m_llEndCount) continue;  // one per end counter
      // A difference of 1 or less means that no other scope began while this one was open. Its
      // start line already shows the duration, so an end line would add nothing.
      if (kroScope.m_lPosition == lExcluded || kroScope.m_lEndPosition - kroScope.m_lPosition <= 1 ||
          !PassesReportFilter(kroScope))
        continue;
      DisplayEndOfScopeToTheLog(kroScope, dwEndSession, fAll, dwSessionIndex);
    }
    if (lEnd == std::numeric_limits<LONG>::max()) break;
  }
}

// ---------------------------------------------------------------------------
// Groupings and their tables

namespace {

using AccumulationList = PerformanceReporter::AccumulationList;

// Sorts pointers to map entries by their accumulated data and leaves the maps alone. Because the
// sort is stable, calls can be chained: the last call sets the main order and earlier ones decide
// ties.
template <class Compare>
void StableSortBy(AccumulationList& rvList, Compare compare) {
  std::stable_sort(rvList.begin(), rvList.end(), [&](const auto* a, const auto* b) { return compare(a->second, b->second); });
}

}  // namespace

// Writes up to six tables for each of the three groupings, all from the same entries in different
// orders. The lists hold pointers into the maps of kroState, which must stay unchanged while the
// tables are written.
void PerformanceReporter::DisplayGroupings(const CXString& krcsApplication, const CXString& krcsHeading,
                                           const LogState& kroState, bool fAll) {
  // The headings and the words below are indexed like aGroupings, so a change in the order of the
  // keys has to be made in all three places.
  static constexpr LPCWSTR kapszGroupHeadings[3] = {u"PerfReport: Group By Function, Line Number, and Name: %s %s",
                                                    u"PerfReport: Group By Function and Line Number: %s %s",
                                                    u"PerfReport: Group By Function, Line Number, and Module %s %s"};
  static constexpr LPCWSTR kapszWords[3] = {u"Function/Line/Name:", u"Function/Line:", u"Function/Line/Module:"};
  static constexpr LPCWSTR kapszEndings[6] = {u"Sorted by Name",
                                              u"Sorted by Largest Cumulative Time",
                                              u"Sorted by Largest Number of Scopes",
                                              u"Sorted by Average Scope Duration",
                                              u"Sorted by Last Scope Start Time",
                                              u"Sorted by Last Scope End Time"};

  for (size_t g = 0; g < 3; ++g) {
    WriteLine(EightyEightNumberSigns());
    WriteLine(OrdanUtilities::formatString(kapszGroupHeadings[g], krcsApplication.GetLpcwstr(),
                                           krcsHeading.GetLpcwstr()));
    AccumulationList vByName;
    for (const auto& kroEntry : kroState.aGroupings[g]) vByName.push_back(&kroEntry);
    if (vByName.empty()) continue;  // a table of no entries writes nothing

    for (size_t t = 0; t < 6; ++t) {
      // Starting again from the by-name list for each table makes the name the last tie-breaker in
      // all of them.
      AccumulationList vList = vByName;
      switch (t) {
        case 1:
          StableSortBy(vList, ScopeDataAccumulationType::CompareByCumulativeDuration);
          break;
        case 2:
          StableSortBy(vList, ScopeDataAccumulationType::CompareByCount);
          break;
        case 3:
          // The secondary order is applied first. Entries with the same average then stay in the
          // order of cumulative time, and if that is equal too, in the order of their names.
          StableSortBy(vList, ScopeDataAccumulationType::CompareByCumulativeDuration);
          StableSortBy(vList, ScopeDataAccumulationType::CompareByAverageDuration);
          break;
        case 4:
          StableSortBy(vList, ScopeDataAccumulationType::CompareByCumulativeDuration);
          StableSortBy(vList, ScopeDataAccumulationType::CompareByLatestStart);
          break;
        case 5:
          StableSortBy(vList, ScopeDataAccumulationType::CompareByCumulativeDuration);
          StableSortBy(vList, ScopeDataAccumulationType::CompareByLatestEnd);
          break;
        default:
          break;
      }
      const CXString csTitle = OrdanUtilities::formatString(u"%s %s", kapszWords[g], kapszEndings[t]);
      DisplayAccumulatedData(krcsHeading, csTitle, vList, fAll);
    }
  }
}

// Writes one table with one row per entry, in the order of the list as given. The column with the
// counts of partial scopes and its explanation appear just in single-session reports.
void PerformanceReporter::DisplayAccumulatedData(const CXString& krcsHeading, const CXString& krcsTitle,
                                                 const AccumulationList& krvList, bool fAll) {
  if (krvList.empty()) return;
  const CXString csEquals112 = Repeated(u'=', 112);
  const CXString csHyphens112 = Repeated(u'-', 112);
  const CXString csEquals118 = Repeated(u'=', 118);
  WriteLine(CXString());
  WriteLine(csEquals112);
  WriteLine(OrdanUtilities::formatString(u"PerfReport:     Start - %s %s", krcsTitle.GetLpcwstr(),
                                         krcsHeading.GetLpcwstr()));
  WriteLine(csHyphens112);
  if (!fAll) {
    WriteLine(CXString(
        u"                 +/ -/ +- is # of scopes that start before / end after / start before & end after"));
  }
  // The empty strings fill column slots that this table does not use; the format and its arguments
  // must still match in number.
  WriteLine(OrdanUtilities::formatString(
      u"    \t Scopes%s\t Cumulative \tAverage Time\tMaximum Time\tMinimum Time%s%s%s\t     Event     \tScope",
      fAll ? u"" : u"\t +/ -/ +-", u"", u"", u"\t  Last End  "));
  WriteLine(csHyphens112);
  for (size_t r = 0; r < krvList.size(); ++r) {
    const ScopeDataAccumulationType& kroData = krvList[r]->second;
    // A row is starred if at least one of its scopes started before the session, ended after it,
    // or did both.
    const bool fOutside = !fAll && (kroData.m_lStartedBefore != 0 || kroData.m_lEndedAfter != 0 ||
                                    kroData.m_lSpanning != 0);
    CXString csCounts;
    if (!fAll) {
      // The nine blanks have the same width as the three two-digit counts with their slashes and
      // trailing blank, so the following columns stay aligned.
      csCounts = fOutside ? OrdanUtilities::formatString(u"\t%2d/%2d/%2d ", kroData.m_lStartedBefore,
                                                         kroData.m_lEndedAfter, kroData.m_lSpanning)
                          : CXString(u"\t         ");
    }
    // This is also the divisor for the average time below, so a row makes sense just for an entry
    // with at least one record.
    const LONG cRecords = static_cast<LONG>(kroData.m_vpRecords.size());
    CXString csEvent;
    // The first record with a real event names the row. Events of later records under the same key
    // are not shown.
    for (const PerformanceScopeDataType* kpoRecord : kroData.m_vpRecords) {
      if (kpoRecord->m_lPerformanceEvent != PE_NOT_SPECIFIED) {
        csEvent = GetDebugDisplayString(kpoRecord->m_lPerformanceEvent);
        break;
      }
    }
    const CXString csKey(krvList[r]->first.c_str());
    WriteLine(OrdanUtilities::formatString(
        u"%3d:\t%s%-6d%s\t%s\t%s\t%s\t%s%s%s%s%s%s%s\t%12.12s\t%s", static_cast<LONG>(r),
        fOutside ? u"*" : u" ", cRecords, csCounts.GetLpcwstr(),
        FormatDuration(kroData.m_dCumulativeMicroseconds, false, 10).GetLpcwstr(),
        FormatDuration(kroData.m_dCumulativeMicroseconds / static_cast<double>(cRecords), false, 10).GetLpcwstr(),
        FormatDuration(TicksToMicroseconds(kroData.m_llLongestTicks), false, 10).GetLpcwstr(),
        FormatDuration(TicksToMicroseconds(kroData.m_llShortestTicks), false, 10).GetLpcwstr(), u"", u"", u"",
        u"", u"\t", FormatTimeOfDay(kroData.m_stLatestEnd).GetLpcwstr(), csEvent.GetLpcwstr(),
        csKey.GetLpcwstr()));
  }
  WriteLine(CXString());
  WriteLine(OrdanUtilities::formatString(u"PerfReport:     End - %s %s", krcsTitle.GetLpcwstr(),
                                         krcsHeading.GetLpcwstr()));
  WriteLine(csEquals118);
  WriteLine(CXString());
}

// Writes the event counts, with the DLL load and unload events drawn together into one line per
// DLL. Two loads and one unload of the core DLL, for example, give " 2/ 1: Core Plug-in DLL
// Load/Unload" after the prefix.
void PerformanceReporter::DisplayEventsReport(const EventCount& kroCount, LPCWSTR pszPrefix) {
  EventCount oCopy = kroCount;
  // Returns the count of an event and removes it from the copy, or 0 if it did not occur. The
  // eight calls below must all have run before the general loop, which would otherwise list the
  // same events again.
  auto take = [&](LONG lEvent) -> LONG {
    const auto it = oCopy.find(lEvent);
    if (it == oCopy.end()) return 0;
    const LONG l = static_cast<LONG>(it->second);
    oCopy.erase(it);
    return l;
  };
  struct Pair {
    LONG lLoad;
    LONG lUnload;
    LPCWSTR pszFormat;
  };
  const Pair aPairs[4] = {
      {take(PE_LOAD_UI_PLUGIN_DLL), take(PE_UI_PLUGIN_DLL_UNLOAD), u"%s%2d/%2d: UI Plug-in DLL Load/Unload"},
      {take(PE_LOAD_RENDER_DLL), take(PE_RENDER_DLL_UNLOAD), u"%s%2d/%2d: Rendering Plug-in DLL Load/Unload"},
      {take(PE_LOAD_CORE_DLL), take(PE_CORE_DLL_UNLOAD), u"%s%2d/%2d: Core Plug-in DLL Load/Unload"},
      {take(PE_LOAD_UTILITIES_DLL), take(PE_UTILITIES_DLL_UNLOAD), u"%s%2d/%2d: Utilities Plug-in DLL Load/Unload"}};
  bool fHeadingWritten = false;
  // The heading is written just before the first line that needs it, so a list without events
  // produces no output.
  auto heading = [&]() {
    if (fHeadingWritten) return;
    WriteLine(OrdanUtilities::formatString(u"%sEvents -", pszPrefix));
    fHeadingWritten = true;
  };
  for (const auto& kroEntry : oCopy) {
    if (kroEntry.first == PE_NOT_SPECIFIED) continue;
    heading();
    WriteLine(OrdanUtilities::formatString(u"%s   %2d: %s (%s)", pszPrefix, static_cast<LONG>(kroEntry.second),
                                           GetDebugDisplayFriendlyName(kroEntry.first).GetLpcwstr(),
                                           GetDebugDisplayString(kroEntry.first).GetLpcwstr()));
  }
  for (const Pair& kroPair : aPairs) {
    // A line is written as soon as one side of the pair occurred, so an unload without a recorded
    // load still shows up.
    if (kroPair.lLoad == 0 && kroPair.lUnload == 0) continue;
    heading();
    WriteLine(OrdanUtilities::formatString(kroPair.pszFormat, pszPrefix, kroPair.lLoad, kroPair.lUnload));
  }
}

// ---------------------------------------------------------------------------
// Summary and overhead

void PerformanceReporter::DisplayReportSummary(const CXString& krcsApplication,
                                               const std::vector<ScopeList>& krvPerSession,
                                               const OrdanPerformanceTimer& kroStep1,
                                               const OrdanPerformanceTimer& kroStep2,
                                               const OrdanPerformanceTimer& kroStep3,
                                               const OrdanPerformanceTimer& kroStep4, OrdanPerformanceTimer& roTotal) {
  // Writes the totals, one block per session, the overhead figures and the times of the report
  // steps. The four step timers arrive already stopped, while the timer for the whole run is
  // stopped here.
  OrdanPerformanceTimer oSummary;
  oSummary.Start();
  const SessionList& krvSessions = m_roScopes.m_vpPerformanceSessionEntries;
  const ScopeList& krvScopes = m_roScopes.m_vpScopeEntries;
  EventCount oAll;
  CountEvents(true, 0, krvScopes, oAll);
  WriteLine(OrdanUtilities::formatString(
      u"PerfReport: * Displaying session data for %s (%ld sessions, %ld total scopes) - %s: %s - %s",
      krcsApplication.GetLpcwstr(), static_cast<LONG>(krvSessions.size()), static_cast<LONG>(krvScopes.size()),
      BuildSessionTypeFromEvents(oAll).GetLpcwstr(),
      FormatTimeOfDay(SystemTimeOfFileTimeValue(m_roScopes.m_ui64EarliestTime)).GetLpcwstr(),
      FormatTimeOfDay(SystemTimeOfFileTimeValue(m_roScopes.m_ui64LatestTime)).GetLpcwstr()));

  LONGLONG llTotalTicks = 0;
  for (size_t i = 0; i < krvSessions.size(); ++i) {
    const PerformanceSessionDataType& kroSession = *krvSessions[i];
    llTotalTicks += kroSession.m_llElapsedTicks;
    static const ScopeList kvNone;
    // The guard allows for a session without a list of its own; it is then shown with no scopes
    // instead of being read past the end of the vector.
    const ScopeList& krvList = i < krvPerSession.size() ? krvPerSession[i] : kvNone;
    EventCount oCount;
    CountEvents(false, static_cast<DWORD>(i), krvList, oCount);
    WriteLine(OrdanUtilities::formatString(
        u"PerfReport: * Session %ld - %s %s (%ld scopes) %s, Start: %s, End: %s, Start: %u, End: %u",
        static_cast<LONG>(i), krcsApplication.GetLpcwstr(), BuildSessionTypeFromEvents(oCount).GetLpcwstr(),
        static_cast<LONG>(krvList.size()), FormatDuration(kroSession.m_dElapsedMicroseconds, false, 0).GetLpcwstr(),
        FormatTimeOfDay(kroSession.m_stStartTime).GetLpcwstr(), FormatTimeOfDay(kroSession.m_stEndTime).GetLpcwstr(),
        static_cast<DWORD>(kroSession.m_lStartPosition), static_cast<DWORD>(kroSession.m_lEndPosition)));
    DisplayEventsReport(oCount, u"PerfReport: *     ");
    WriteLine(CXString(u"PerfReport: *"));
  }
  WriteLine(OrdanUtilities::formatString(u"PerfReport: * Duration of all %s sessions: %s",
                                         krcsApplication.GetLpcwstr(),
                                         FormatDuration(TicksToMicroseconds(llTotalTicks), false, 0).GetLpcwstr()));

  OrdanPerformanceTimer oOverhead;
  CXString acsOverhead[4];
  oOverhead.Start();
  // The texts are collected first and written afterwards, because the output channels are switched
  // off while the tests run.
  DetermineOverheadOfVariousPerformanceMeasures(acsOverhead);
  oOverhead.Stop();
  WriteLine(CXString(u"PerfReport: * "));
  for (const CXString& krcsText : acsOverhead)
    WriteLine(OrdanUtilities::formatString(u"PerfReport: * %s", krcsText.GetLpcwstr()));

  WriteLine(CXString(u"PerfReport: * DoReport() times:"));
  WriteLine(OrdanUtilities::formatString(u"PerfReport: *   %.3fms for AssertScopeDataIsValid()",
                                         kroStep1.GetElapsedMilliseconds()));
  WriteLine(OrdanUtilities::formatString(
      u"PerfReport: *   %.3fms for TryToEstablishTimingLevels() and AssociateScopesWithSessions()",
      kroStep2.GetElapsedMilliseconds()));
  WriteLine(OrdanUtilities::formatString(u"PerfReport: *   %.3fms for CreateReportForVectorOfScopes() with all scopes",
                                         kroStep3.GetElapsedMilliseconds()));
  WriteLine(OrdanUtilities::formatString(
      u"PerfReport: *   %.3fms for CreateReportForVectorOfScopes() with session-specific scopes for %ld sessions",
      kroStep4.GetElapsedMilliseconds(), static_cast<LONG>(krvSessions.size())));
  WriteLine(OrdanUtilities::formatString(u"PerfReport: *   %.3fms for DetermineOverheadOfVariousPerformanceMeasures()",
                                         oOverhead.GetElapsedMilliseconds()));
  // This figure contains the overhead tests too, since they ran while the timer was going.
  oSummary.Stop();
  WriteLine(OrdanUtilities::formatString(u"PerfReport: *   %.3fms for DisplayReportSummary()",
                                         oSummary.GetElapsedMilliseconds()));
  // Stopped at the last moment so that the printed total covers nearly the whole run; just writing
  // the last two lines is missing from it.
  roTotal.Stop();
  WriteLine(OrdanUtilities::formatString(u"PerfReport: * %s Done! %.3fms to complete Timing Report for %s\r\n",
                                         krcsApplication.GetLpcwstr(), roTotal.GetElapsedMilliseconds(),
                                         krcsApplication.GetLpcwstr()));
  WriteLine(CXString(u"PerfReport: * "));
}

// Times scope recording, the plain timer and two Windows calls by running each many times, and
// returns four finished texts. The test scopes go through the same collection as real ones, so
// their records are removed again at the end.
void PerformanceReporter::DetermineOverheadOfVariousPerformanceMeasures(CXString (&rcsTexts)[4]) {
  DebugMessageConfiguration& roConfig = m_roConfiguration;
  // The four output settings are saved and turned off so that the test messages do not reach those
  // channels and the cost of writing them is not measured. Code added before the restore further
  // down must not leave early, or the output would stay off.
  const bool fOutputDebugString = roConfig.IsUseOutputDebugString();
  const bool fLogFile = roConfig.IsUseLogFile();
  const bool fMessageBox = roConfig.IsUseMessageBox();
  const bool fDebugPad = roConfig.IsUseXDebugPad();
  roConfig.SetUseOutputDebugString(false);
  roConfig.SetUseLogFile(false);
  roConfig.SetUseMessageBox(false);
  roConfig.SetUseXDebugPad(false);
  OwnedCriticalResource oLock(*m_roScopes.GetLock());
  // Records past this count come from the tests and are the ones deleted below.
  const size_t cScopesBefore = m_roScopes.m_vpScopeEntries.size();

  DebugMessageManager& roManager = GetDebugMessageManager();
  const DebugMessageCategories oCategories =
      DebugMessageCategories::perf | DebugMessageCategories::errinfra | (ORDAN_LIBRARY_CATEGORY);
  // The text is formatted once, ahead of the timing, so the first test measures recording with a
  // message and not the formatting.
  const CXString csMessage = OrdanUtilities::formatString(u"Test of XTIMING_MSG macro with format string (%ld)", 1L);
  // The checks made before a message is allowed are repeated in each pass because they belong to
  // the cost of a scope. The worker lives for one pass, which puts both its construction and its
  // destruction into the time. If the checks refuse, the result is the cost of the checks alone.
  auto scopeTest = [&](OrdanPerformanceTimer& roTimer, LPCWSTR pszMessage) {
    roTimer.Start();
    for (LONG l = 0; l < kOverheadScopeTests; ++l) {
      if (!roManager.IsInitialized() || !roManager.IsEnabled() ||
          !roManager.IsPerformanceMeasurementEnabledByConfiguration())
        continue;
      DebugMessageCategories oMatched;
      if (!roManager.AllowsMessageWithTheseCategories(oCategories, oMatched)) continue;
      OrdanTimingWorker oWorker(roManager, m_roScopes, kszThisFile, static_cast<DWORD>(__LINE__), kszOverheadFunction,
                                PE_NOT_SPECIFIED, ORDAN_LIBRARY_CATEGORY, oCategories, oMatched, pszMessage,
                                roConfig.IsShowStartPerformanceScopeMsg(), true);
    }
    roTimer.Stop();
  };
  OrdanPerformanceTimer oTimerA, oTimerB, oTimerC, oTimerD, oTimerE, oTimerF;
  // The two runs differ just in the message, a text in the first and an empty one in the second,
  // so the difference is the cost of carrying the text.
  scopeTest(oTimerA, csMessage.GetLpcwstr());
  scopeTest(oTimerB, u"");

  oTimerC.Start();
  for (LONG l = 0; l < kOverheadScopeTests; ++l) {
    // The timer object is the whole body of the condition, so it is created and destroyed at once
    // and measures an empty scope.
    if (m_roScopes.IsPerformanceLoggingRequested()) PerformanceScopeTimer oBasic(m_roScopes, kszOverheadFunction, __LINE__);
  }
  oTimerC.Stop();

  oTimerD.Start();
  for (LONG l = 0; l < kOverheadCallTests; ++l) {
    OrdanPerformanceTimer oTimer;
    oTimer.Start();
    oTimer.Stop();
    (void)QueryTimingCounterFrequency();
  }
  oTimerD.Stop();

  // The times returned here are overwritten on each pass and not read; what counts is how long the
  // calls take.
  FILETIME ftCreation, ftExit, ftKernel, ftUser;
  oTimerE.Start();
  for (LONG l = 0; l < kOverheadCallTests; ++l)
    GetThreadTimes(ORDAN_CURRENT_THREAD_PSEUDO_HANDLE, &ftCreation, &ftExit, &ftKernel, &ftUser);
  oTimerE.Stop();
  oTimerF.Start();
  for (LONG l = 0; l < kOverheadCallTests; ++l)
    GetProcessTimes(ORDAN_CURRENT_PROCESS_PSEUDO_HANDLE, &ftCreation, &ftExit, &ftKernel, &ftUser);
  oTimerF.Stop();

  roConfig.SetUseOutputDebugString(fOutputDebugString);
  roConfig.SetUseLogFile(fLogFile);
  roConfig.SetUseMessageBox(fMessageBox);
  roConfig.SetUseXDebugPad(fDebugPad);
  ScopeList& rvScopes = m_roScopes.m_vpScopeEntries;
  // The list holds plain pointers, and shrinking it would not free the records, so they are
  // deleted first. The size check afterwards avoids touching a list to which the tests added
  // nothing.
  for (size_t i = cScopesBefore; i < rvScopes.size(); ++i) delete rvScopes[i];
  if (rvScopes.size() > cScopesBefore) rvScopes.resize(cScopesBefore);

  // The timers hold the sum of a loop and are divided by its count here. The first two averages
  // are in milliseconds, the third in microseconds, and the test total is 3 * 150 = 450.
  rcsTexts[0] = OrdanUtilities::formatString(
      u"XTIMING_MSG() macro overhead is %.3fms; XTIMING() is %.3fms; XTIMING_BASIC() is (%.3fus) (%ld total tests)",
      oTimerA.GetElapsedMilliseconds() / kOverheadScopeTests, oTimerB.GetElapsedMilliseconds() / kOverheadScopeTests,
      oTimerC.GetElapsedMicroseconds() / kOverheadScopeTests, 3 * kOverheadScopeTests);
  rcsTexts[1] = OrdanUtilities::formatString(u"OrdanPerformanceTimer overhead is (%.3fus) (avg of %ld tests)",
                                             oTimerD.GetElapsedMicroseconds() / kOverheadCallTests, kOverheadCallTests);
  rcsTexts[2] = OrdanUtilities::formatString(u"GetThreadTimes() overhead is (%.3fus) (avg of %ld tests)",
                                             oTimerE.GetElapsedMicroseconds() / kOverheadCallTests, kOverheadCallTests);
  rcsTexts[3] = OrdanUtilities::formatString(u"GetProcessTimes() overhead is (%.3fus) (avg of %ld tests)",
                                             oTimerF.GetElapsedMicroseconds() / kOverheadCallTests, kOverheadCallTests);
}

// ---------------------------------------------------------------------------
// Event names and texts

bool PerformanceReporter::AssertValidPerformanceEventIdType(LONG lEvent) {
  const LONG ePerfEvent = lEvent;
  // A valid id returns here, so the verification below is reached just for ids outside this range,
  // and the caller gets false.
  if (ePerfEvent >= PE_NOT_SPECIFIED && ePerfEvent <= PE_UTILITIES_DLL_UNLOAD) return true;
  X_VERIFY(((ePerfEvent >= PE_NOT_SPECIFIED) && (ePerfEvent < PE_NO_MORE_ENUMS)),
           u"Invalid PerformanceEventIdType of %ld (0x%lx). Legal values are between %ld and %ld, inclusive", lEvent,
           lEvent, static_cast<LONG>(PE_NOT_SPECIFIED), static_cast<LONG>(PE_UTILITIES_DLL_UNLOAD));
  return false;
}

// Returns the name of the event's enum constant without its prefix. An id out of range is
// reported, but the lookup still goes on and ends in an empty string if nothing is found.
CXString PerformanceReporter::GetDebugDisplayString(LONG lEvent) {
  AssertValidPerformanceEventIdType(lEvent);
  // One lock covers the test for an empty map, filling it and the lookup, so two threads cannot
  // both fill it. It is held until the end because kpcsName points to a string kept elsewhere.
  OwnedCriticalResource oLock(GetPerformanceEventMapLock());
  if (IsPerformanceEventMapEmpty()) {
    DebugMessageManager& roManager = GetDebugMessageManager();
    // The message about filling the map belongs to the first use. It depends on the manager being
    // ready, but the map is filled either way.
    if (roManager.IsInitialized() && roManager.IsEnabled() && roManager.AreMessagesEnabledByConfiguration()) {
      const DebugMessageCategories oCategories = (ORDAN_LIBRARY_CATEGORY) | DebugMessageCategories::errinfra;
      DebugMessageCategories oMatched;
      if (roManager.AllowsMessageWithTheseCategories(oCategories, oMatched)) {
        roManager.AddMessage(
            false, oCategories, oMatched, true,
            OrdanDebugMessage(CXString(u"Populate the PerformanceEventIdType to String map from the static array."),
                              roManager.IsShowFileName() ? CXString(kszThisFile) : CXString(), __LINE__,
                              roManager.IsShowMethod() ? CXString(u"PerformanceReporter::GetDebugDisplayString")
                                                       : CXString()));
      }
    }
    PopulateStringMapForPerformanceEventIdType();
  }
  const CXString* kpcsName = FindPerformanceEventDebugName(lEvent);
  if (kpcsName == nullptr) {
    X_UNREACHABLE(
        u"The specified PerformanceEventIdType, %ld (0x%lx) does not have an enum-to-string mapping defined for it. "
        u"Did you use the X_DEFINE_ENUM_IM() or X_DEFINE_ENUM_EX() macro to define it?",
        lEvent, lEvent);
    return CXString();
  }
  constexpr int kcchPrefix = 3;  // "PE_"
  const int cchName = kpcsName->GetLength();
  // "PE_PRINT_JOB" has 12 characters, so the last 9 give "PRINT_JOB". A name no longer than the
  // prefix gives an empty string.
  return cchName > kcchPrefix ? kpcsName->Right(cchName - kcchPrefix) : CXString();
}

// The range check protects the table access below. PE_NOT_SPECIFIED maps to index 0 and gives
// "<Not Specified>", while an unknown id is reported and shown as "UNKNOWN!".
CXString PerformanceReporter::GetDebugDisplayFriendlyName(LONG lEvent) {
  if (lEvent >= PE_NOT_SPECIFIED && lEvent <= PE_UTILITIES_DLL_UNLOAD)
    return CXString(kapszFriendlyNames[lEvent - PE_NOT_SPECIFIED]);
  X_UNREACHABLE(
      u"Unrecognized PerformanceEventIdType of %ld (0x%lx). You may need to update GetDebugDisplayFriendlyName() "
      u"with a recently added enum.",
      lEvent, lEvent);
  return CXString(u"UNKNOWN!");
}

// This text is the key of the first grouping, so scopes that produce the same text end up in one
// row. It also identifies a scope in the assertion about scopes that have not ended.
CXString PerformanceReporter::GetScopeTextWithName(const PerformanceScopeDataType& kroScope) {
  return OrdanUtilities::formatString(u"%s (line %ld) %s", kroScope.m_strFunctionName.c_str(), kroScope.m_lLineNumber,
                                      kroScope.m_strName.c_str());
}

// Leaving out the name brings together scopes from the same function and line that were given
// different names at run time.
CXString PerformanceReporter::GetScopeTextWithoutName(const PerformanceScopeDataType& kroScope) {
  return OrdanUtilities::formatString(u"%s (line %ld)", kroScope.m_strFunctionName.c_str(), kroScope.m_lLineNumber);
}

// Here the category text takes the place of the name, so one line of code used under different
// categories gets a row for each.
CXString PerformanceReporter::GetScopeTextWithCategory(const PerformanceScopeDataType& kroScope) {
  return OrdanUtilities::formatString(u"%s (line %ld) %s", kroScope.m_strFunctionName.c_str(), kroScope.m_lLineNumber,
                                      DebugMessageCategoryHelper::GetCategoryString(kroScope.m_ui64Categories)
                                          .GetLpcwstr());
}

// The hour is padded with a blank and the other parts with zeros, so the text keeps a fixed width:
// five minutes and seven seconds past nine gives " 9:05:07.000".
CXString PerformanceReporter::FormatTimeOfDay(const SYSTEMTIME& krstTime) {
  return OrdanUtilities::formatString(u"%2d:%02d:%02d.%03d", krstTime.wHour, krstTime.wMinute, krstTime.wSecond,
                                      krstTime.wMilliseconds);
}

// Formats a duration in milliseconds, or as "0ms (250us)" when it is below one millisecond.
// Right-aligned, 12340 microseconds with a width of 10 becomes five blanks followed by "12.34ms".
// The unit comes in addition to the width, so the result is longer than lWidth. A width of 0 means
// no padding.
CXString PerformanceReporter::FormatDuration(double dMicroseconds, bool fLeftAligned, LONG lWidth) {
  LPCWSTR pszUnit = u"ms";
  double dValue;
  int iDecimals;
  LONG lFieldWidth = lWidth;
  LPCWSTR pszFormat;
  const bool fMicroseconds = dMicroseconds < 1000.0;
  if (fMicroseconds) {
    dValue = dMicroseconds;
    iDecimals = 0;
    // Part of the width is given up for the text around the number, and a width of 6 or less
    // leaves no padding. With a width of 10, the number itself gets 4 places.
    lFieldWidth = static_cast<DWORD>(lWidth) <= 6 ? 0 : lWidth - 6;
    pszFormat = fLeftAligned ? u"0ms (%-*.*f" : u"0ms (%*.*f";
    pszUnit = u"us)";
  } else {
    dValue = dMicroseconds / 1000.0;
    // The decimals shrink as the value grows, which keeps about four significant digits: 1234
    // microseconds gives 1.234, 12340 gives 12.34, 123400 gives 123.4 and 1234000 gives 1234.
    iDecimals = dMicroseconds < 10000.0 ? 3 : dMicroseconds < 100000.0 ? 2 : dMicroseconds < 1000000.0 ? 1 : 0;
    pszFormat = fLeftAligned ? u"%-*.*f" : u"%*.*f";
  }
  CXString csText =
      OrdanUtilities::formatString(pszFormat, static_cast<int>(lFieldWidth), iDecimals, dValue);
  if (!fLeftAligned) {
    csText += pszUnit;
    return csText;
  }
  // In left-aligned text the unit belongs directly after the digits, ahead of the padding: "12.34
  // " becomes "12.34ms    ". For microseconds the search starts at the bracket, because the blank
  // after "0ms" would otherwise be found first. If the number fills its field there is no blank,
  // and the unit is appended.
  const int iFrom = fMicroseconds ? std::max(csText.Find(u'('), 0) : 0;
  const int iBlank = csText.Find(u' ', iFrom);
  if (iBlank < 0)
    csText += pszUnit;
  else
    csText.Insert(iBlank, pszUnit);
  return csText;
}

// ---------------------------------------------------------------------------
// Records of a plug-in collected before the utilities library

void PerformanceReporter::ProcessFirstAvailabilityOfUtilitiesDll(PerformanceScopes& roOther) {
  // The target is the utilities library's own collection; roOther is left without scope records
  // afterwards.
  MergeScopesInto(GetUtilsDllPerformanceScopes(), roOther, GetDebugMessageManager().GetDebugMessageConfiguration());
}

// Moves the scopes of roOther as one block into the target, at the place given by their first
// start, and renumbers positions to match the new indexes. With three scopes in the target, two in
// the other and an insertion at index 1, the target's positions 1 and 2 become 3 and 4, and the
// others change from 0 and 1 to 1 and 2.
void PerformanceReporter::MergeScopesInto(PerformanceScopes& roTarget, PerformanceScopes& roOther,
                                          DebugMessageConfiguration& roConfiguration) {
  // Merging a collection into itself would insert the list into itself and then clear it, losing
  // the records, so this returns early.
  if (&roTarget == &roOther) return;
  // Both locks are held during the move, the target's first. Other code that needs both has to
  // take them in the same order, or two threads could block each other.
  OwnedCriticalResource oTargetLock(*roTarget.GetLock());
  OwnedCriticalResource oOtherLock(*roOther.GetLock());
  const PerformanceScopes& roOtherPerformanceScopes = roOther;
  X_ASSERT((roOtherPerformanceScopes.m_vpPerformanceSessionEntries.empty()),
           u"Not expecting to transfer session data from another DLL to the Utilities DLL. Only the Utilities DLL has "
           u"any concept of sessions. Tell Selvo if you see this assertion.");
  ScopeList& rvTarget = roTarget.m_vpScopeEntries;
  ScopeList& rvOther = roOther.m_vpScopeEntries;
  const LONG n = static_cast<LONG>(rvOther.size());
  if (n > 0) {
    const LONGLONG llFirstStart = rvOther.front()->m_llStartCount;
    // Finds the first target scope that started after the first incoming one. If there is none,
    // the block goes to the end. The start of the first record decides for the whole block; the
    // two lists are not interleaved.
    const auto itInsert = std::find_if(rvTarget.begin(), rvTarget.end(), [&](const PerformanceScopeDataType* p) {
      return p->m_llStartCount > llFirstStart;
    });
    const LONG i = static_cast<LONG>(itInsert - rvTarget.begin());
    const bool fAppend = itInsert == rvTarget.end();
    LONG u = 0;
    if (!fAppend) {
      // The old position of the first displaced scope is remembered before the shift, because the
      // session adjustments below compare against it.
      u = (*itInsert)->m_lPosition;
      for (auto it = itInsert; it != rvTarget.end(); ++it) {
        (*it)->m_lPosition += n;
        // The end position is moved just for finished scopes, since it has no meaning yet for one
        // that is still running.
        if ((*it)->m_fScopeEnded) (*it)->m_lEndPosition += n;
      }
      for (PerformanceSessionDataType* poSession : roTarget.m_vpPerformanceSessionEntries) {
        // Sessions that began at or after the insertion point move along with their scopes, so
        // that their start still names the same scope.
        if (static_cast<DWORD>(poSession->m_lStartPosition) >= static_cast<DWORD>(u)) {
          poSession->m_lStartPosition += n;
          if (poSession->m_fSessionEnded) poSession->m_lEndPosition += n;
        }
      }
    }
    // The incoming records are numbered from their own list and are moved up by the number of
    // target scopes in front of them. This has to happen before the session below reads the
    // position of the first one.
    if (i > 0) {
      for (PerformanceScopeDataType* poRecord : rvOther) {
        poRecord->m_lPosition += i;
        if (poRecord->m_fScopeEnded) poRecord->m_lEndPosition += i;
      }
    }
    // After the shift, a last session that had begun at the first displaced scope starts at u + n.
    // It is pulled back to take in the merged block: with u = 1 and n = 2, its start goes from 3
    // to 1, and its start time and counter become the earliest ones of the other collection.
    if (!roTarget.m_vpPerformanceSessionEntries.empty() &&
        roTarget.m_vpPerformanceSessionEntries.back()->m_lStartPosition == u + n) {
      PerformanceSessionDataType* poCurrentPerformanceSessionData = roTarget.m_vpPerformanceSessionEntries.back();
      poCurrentPerformanceSessionData->m_lStartPosition = rvOther.front()->m_lPosition;
      poCurrentPerformanceSessionData->m_stStartTime = SystemTimeOfFileTimeValue(roOther.m_ui64EarliestTime);
      poCurrentPerformanceSessionData->m_llStartCount = roOther.m_llEarliestCount;
      X_ASSERT((!poCurrentPerformanceSessionData->m_fSessionEnded),
               u"Session already ended, but we're adjusting the start time!");
    }
    // When the block goes to the end, the configuration is asked, with the block's earliest
    // counter and time, whether the current session has timed out. A new session is announced if
    // so. This happens while the target list still has its old size.
    if (fAppend) {
      const SYSTEMTIME stEarliest = SystemTimeOfFileTimeValue(roOther.m_ui64EarliestTime);
      if (roConfiguration.ResetPerformanceSessionDataIfTimedOut(roOther.m_llEarliestCount, stEarliest, 0))
        roConfiguration.DebugDisplayMsgIfNewPerformanceSession();
    }
    rvTarget.insert(rvTarget.begin() + i, rvOther.begin(), rvOther.end());
    // Just the pointers were copied, so clearing the source without deleting anything hands the
    // records over and leaves a single owner.
    rvOther.clear();
  }
  // The recorded range of the target is widened even if no scopes were moved. Zero means that
  // nothing was recorded, so it is skipped as a new value and replaced when found as the target's
  // earliest one.
  for (const LONGLONG ll : {roOther.m_llEarliestCount, roOther.m_llLatestCount}) {
    if (ll == 0) continue;
    if (roTarget.m_llEarliestCount == 0 || ll < roTarget.m_llEarliestCount) roTarget.m_llEarliestCount = ll;
    if (ll > roTarget.m_llLatestCount) roTarget.m_llLatestCount = ll;
  }
  for (const ULONGLONG ui64 : {roOther.m_ui64EarliestTime, roOther.m_ui64LatestTime}) {
    // Going through SYSTEMTIME cuts the value to whole milliseconds, so the merged limits can be
    // slightly earlier than the recorded ones.
    const ULONGLONG ui64Time = SystemTimeToFileTimeValue(SystemTimeOfFileTimeValue(ui64));
    if (ui64Time == 0) continue;
    if (roTarget.m_ui64EarliestTime == 0 || ui64Time < roTarget.m_ui64EarliestTime) roTarget.m_ui64EarliestTime = ui64Time;
    if (ui64Time > roTarget.m_ui64LatestTime) roTarget.m_ui64LatestTime = ui64Time;
  }
  // Set on both paths, with or without records to move, so the flag says that the merge was
  // carried out and not that it brought anything over.
  roOther.m_fTransferred = true;
}
