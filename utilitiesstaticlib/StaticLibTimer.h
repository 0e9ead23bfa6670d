#pragma once
// The module's own timer: the high-resolution counter when the platform
// answers its frequency, the millisecond tick count otherwise. The choice is
// made once, on first use, under the timer's lock, which is the first static
// the module builds.
#include "PlatformTypes.h"

class StaticLibTimer {
 public:
  // The current count and the counts per second of the chosen source.
  static ULONGLONG GetCurrentCount();
  static ULONGLONG GetCountsPerSecond();
  static bool IsHighResolution();
};
