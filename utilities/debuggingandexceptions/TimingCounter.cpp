#include "TimingCounter.h"

#include "PlatformTime.h"
#include "TimingCounterSource.h"

namespace {

// The largest tick counts whose product by 1000000 (1000) fits in 64 bits.
constexpr LONGLONG kMicrosecondsMultiplyFirstLimit = 9223372036854LL;
constexpr LONGLONG kMillisecondsMultiplyFirstLimit = 9223372036854775LL;

double TicksToUnits(LONGLONG llTicks, LONGLONG llFrequency, LONGLONG llUnitsPerSecond, LONGLONG llLimit) {
  if (llFrequency <= 0) llFrequency = TimingCounterSource::kTickCountFrequency;
  // Negative spans (an end before its start) obey the same bound, so the
  // product never overflows in either direction.
  if (llTicks < llLimit && llTicks > -llLimit)
    return static_cast<double>(llTicks * llUnitsPerSecond) / static_cast<double>(llFrequency);
  return static_cast<double>(llTicks) / static_cast<double>(llFrequency) *
         static_cast<double>(llUnitsPerSecond);
}

}  // namespace

void QueryTimingCounter(LONGLONG* pllCounter) {
  TimingCounterSource::GetProcessSource().QueryCounter(pllCounter);
}

LONGLONG QueryTimingCounterFrequency() { return TimingCounterSource::GetProcessSource().QueryFrequency(); }

void ReadTickCountAsCounter(LONGLONG* pllCounter) {
  if (pllCounter != nullptr) *pllCounter = static_cast<LONGLONG>(GetTickCount());
}

double TicksToMicroseconds(LONGLONG llTicks) {
  return TicksToMicroseconds(llTicks, QueryTimingCounterFrequency());
}

double TicksToMilliseconds(LONGLONG llTicks) {
  return TicksToMilliseconds(llTicks, QueryTimingCounterFrequency());
}

double TicksToMicroseconds(LONGLONG llTicks, LONGLONG llFrequency) {
  return TicksToUnits(llTicks, llFrequency, 1000000, kMicrosecondsMultiplyFirstLimit);
}

double TicksToMilliseconds(LONGLONG llTicks, LONGLONG llFrequency) {
  return TicksToUnits(llTicks, llFrequency, 1000, kMillisecondsMultiplyFirstLimit);
}
