#pragma once
// Start and end readings of the timing counter, and the time between them.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API OrdanPerformanceTimer {
 public:
  OrdanPerformanceTimer() = default;  // both readings 0

  // Read the timing counter into the start / the end.
  void Start();
  void Stop();

  LONGLONG GetStartCount() const { return m_llStartCount; }
  LONGLONG GetEndCount() const { return m_llEndCount; }
  void SetStartCount(LONGLONG llCount) { m_llStartCount = llCount; }
  void SetEndCount(LONGLONG llCount) { m_llEndCount = llCount; }
  void Reset() { m_llStartCount = m_llEndCount = 0; }

  // End minus start, in counter ticks and converted.
  LONGLONG GetElapsedTicks() const {
    // Wraps instead of overflowing for readings far apart.
    return static_cast<LONGLONG>(static_cast<ULONGLONG>(m_llEndCount) -
                                 static_cast<ULONGLONG>(m_llStartCount));
  }
  double GetElapsedMicroseconds() const;
  double GetElapsedMilliseconds() const;

 private:
  LONGLONG m_llStartCount = 0;
  LONGLONG m_llEndCount = 0;
};
