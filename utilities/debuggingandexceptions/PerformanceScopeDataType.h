#pragma once
// The record of one timed scope, owned by the PerformanceScopes container in
// which it is registered. All counters and times are zero until set; the
// constructor stores the start local time.
#include <string>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API PerformanceScopeDataType {
 public:
  PerformanceScopeDataType();
  ~PerformanceScopeDataType();

  bool m_fScopeEnded;
  SYSTEMTIME m_stStartTime;
  SYSTEMTIME m_stEndTime;
  ULONGLONG m_ui64Categories;
  std::u16string m_strName;
  std::u16string m_strFunctionName;
  LONG m_lLineNumber;
  LONG m_lPerformanceEvent;  // a PE_ value; PE_NOT_SPECIFIED when the scope names none
  LONG m_lLevel;
  bool m_fLevelKnown;
  bool m_fCountsAsLevel;
  DWORD m_dwThreadId;
  bool m_fMainThread;
  LONGLONG m_llStartCount;
  LONGLONG m_llEndCount;
  LONGLONG m_llElapsedTicks;
  double m_dElapsedMicroseconds;
  LONG m_lPosition;     // index in the container's scope list
  LONG m_lEndPosition;  // number of scope records when the scope ended
  DWORD m_dwStartSession;
  DWORD m_dwEndSession;
};
