#pragma once
// The record of one performance session: from its start to the idle time-out
// or the unload that ended it.
#include <vector>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API PerformanceSessionDataType {
 public:
  PerformanceSessionDataType();
  ~PerformanceSessionDataType();

  bool m_fSessionEnded;
  SYSTEMTIME m_stStartTime;
  SYSTEMTIME m_stEndTime;
  LONGLONG m_llStartCount;
  LONGLONG m_llEndCount;
  LONGLONG m_llElapsedTicks;
  double m_dElapsedMicroseconds;
  LONG m_lStartPosition;  // number of scope records when the session began
  LONG m_lEndPosition;    // number of scope records when it ended
  std::vector<LONG> m_vPerformanceEvents;  // PE_ values in the order recorded
};
