#pragma once
// The process's timing counter and the conversion of counter ticks into time.
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

// Stores the current value of the timing counter.
TOOLBASE_API void QueryTimingCounter(LONGLONG* pllCounter);

// Counts per second of the timing counter (1000 for the tick-count source).
TOOLBASE_API LONGLONG QueryTimingCounterFrequency();

// The tick-count source: GetTickCount, zero-extended.
TOOLBASE_API void ReadTickCountAsCounter(LONGLONG* pllCounter);

// Ticks of the timing counter as time. The multiplication comes first while
// the product fits in 64 bits, the division first beyond that.
TOOLBASE_API double TicksToMicroseconds(LONGLONG llTicks);
TOOLBASE_API double TicksToMilliseconds(LONGLONG llTicks);

// The same conversions at a given frequency (counts per second, above 0).
TOOLBASE_API double TicksToMicroseconds(LONGLONG llTicks, LONGLONG llFrequency);
TOOLBASE_API double TicksToMilliseconds(LONGLONG llTicks, LONGLONG llFrequency);
