#pragma once
// The failed checks among the recorded debug lines (recording must be on).
#include "DebugMessageManager.h"

inline int FailedChecks() {
  int iCount = 0;
  for (const auto& line : GetDebugMessageManager().GetRecordedLines())
    if (line.csLine.Find(u"Failure!") >= 0) ++iCount;
  return iCount;
}
