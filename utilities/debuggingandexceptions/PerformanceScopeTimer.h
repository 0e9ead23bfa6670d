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
  // Into another set (tests, and the report's overhead measurement).
  PerformanceScopeTimer(PerformanceScopes& roScopes, LPCWSTR pszFunctionName, LONG lLine);
  ~PerformanceScopeTimer();
  PerformanceScopeTimer(const PerformanceScopeTimer&) = delete;
  PerformanceScopeTimer& operator=(const PerformanceScopeTimer&) = delete;

 private:
  PerformanceScopes* m_poScopes;
  OrdanPerformanceTimer m_oTimer;
  PerformanceScopeDataType* m_poRecord;  // owned by the set
};
