#pragma once
// The basic timing scope: records one PerformanceScopeDataType in the
// utilities library's process-wide set, without any debug message. Sites
// open one only while that set's measurement switch is on (XTIMING_BASIC);
// the report derives the level of such a record from the scopes around it.
#include "OrdanPerformanceTimer.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class PerformanceScopeDataType;
class PerformanceScopes;

class TOOLBASE_API PerformanceScopeTimer {
 public:
  PerformanceScopeTimer(LPCWSTR pszFunctionName, LONG lLine);
  // Into another set (tests, and the report's overhead measurement); a
  // label names a mark inside the method.
  PerformanceScopeTimer(PerformanceScopes& roScopes, LPCWSTR pszFunctionName, LONG lLine,
                        LPCWSTR pszLabel = nullptr);
  ~PerformanceScopeTimer();
  PerformanceScopeTimer(const PerformanceScopeTimer&) = delete;
  PerformanceScopeTimer& operator=(const PerformanceScopeTimer&) = delete;

  // A mark: a scope opened and closed at once, in the utilities library's
  // set and only while that set measures.
  static void RecordMark(LPCWSTR pszFunctionName, LONG lLine, LPCWSTR pszLabel = nullptr);

 private:
  PerformanceScopes* m_poScopes;
  OrdanPerformanceTimer m_oTimer;
  PerformanceScopeDataType* m_poRecord;  // owned by the set
};
