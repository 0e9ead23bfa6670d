#pragma once
// The source of the timing counter: the platform performance counter when its
// frequency can be read, otherwise the millisecond tick count at 1000 counts
// per second. Source and frequency are chosen together, once, on first use,
// under the source's set-up lock, and never change.
// The process has one (TimingCounter.h reads through it); a separate one sees
// the platform clock as it is when that one is first used.
#include <atomic>

#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class CriticalResource;

class TOOLBASE_API TimingCounterSource {
 public:
  // Counts per second of the tick-count source.
  static constexpr LONGLONG kTickCountFrequency = 1000;

  TimingCounterSource();
  ~TimingCounterSource();
  TimingCounterSource(const TimingCounterSource&) = delete;
  TimingCounterSource& operator=(const TimingCounterSource&) = delete;

  // The process-wide source (built on first use, never destroyed).
  static TimingCounterSource& GetProcessSource();

  void QueryCounter(LONGLONG* pllCounter);
  LONGLONG QueryFrequency();
  // True when the counter reads the tick count.
  bool IsTickCountSource();

  // Counter ticks to microseconds / milliseconds at this source's frequency.
  double TicksToMicroseconds(LONGLONG llTicks);
  double TicksToMilliseconds(LONGLONG llTicks);

 private:
  typedef void (*ReadCounterFunction)(LONGLONG* pllCounter);
  void Choose();
  ReadCounterFunction GetReadCounter();

  CriticalResource* m_pSetUpResource;
  std::atomic<ReadCounterFunction> m_pfnReadCounter;  // null until chosen
  LONGLONG m_llFrequency;                             // set before the counter is published
};
