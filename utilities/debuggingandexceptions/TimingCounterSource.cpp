#include "TimingCounterSource.h"

#include "CriticalResource.h"
#include "OwnedCriticalResource.h"
#include "PlatformTime.h"
#include "TimingCounter.h"

namespace {

void ReadPerformanceCounterAsCounter(LONGLONG* pllCounter) {
  LARGE_INTEGER liCount;
  liCount.QuadPart = 0;
  QueryPerformanceCounter(&liCount);
  if (pllCounter != nullptr) *pllCounter = liCount.QuadPart;
}

// The frequency of the performance counter, or 0 when it cannot be used.
LONGLONG ReadPerformanceFrequency() {
  LARGE_INTEGER liFrequency;
  liFrequency.QuadPart = 0;
  if (!QueryPerformanceFrequency(&liFrequency) || liFrequency.QuadPart <= 0) return 0;
  return liFrequency.QuadPart;
}

}  // namespace

TimingCounterSource::TimingCounterSource()
    : m_pSetUpResource(new CriticalResource), m_pfnReadCounter(nullptr), m_llFrequency(0) {}

TimingCounterSource::~TimingCounterSource() { delete m_pSetUpResource; }

TimingCounterSource& TimingCounterSource::GetProcessSource() {
  // Never destroyed: timing scopes still end while the library's statics are
  // torn down at unload.
  static TimingCounterSource* const spoProcessSource = new TimingCounterSource;
  return *spoProcessSource;
}

void TimingCounterSource::Choose() {
  OwnedCriticalResource oLock(*m_pSetUpResource);
  if (m_pfnReadCounter.load(std::memory_order_acquire) != nullptr) return;
  // Counter and frequency are chosen together so that they always agree: a
  // frequency the conversions cannot use (0) rules the counter out as well.
  const LONGLONG llFrequency = ReadPerformanceFrequency();
  m_llFrequency = llFrequency != 0 ? llFrequency : kTickCountFrequency;
  m_pfnReadCounter.store(llFrequency != 0 ? &ReadPerformanceCounterAsCounter : &ReadTickCountAsCounter,
                         std::memory_order_release);
}

TimingCounterSource::ReadCounterFunction TimingCounterSource::GetReadCounter() {
  ReadCounterFunction pfn = m_pfnReadCounter.load(std::memory_order_acquire);
  if (pfn != nullptr) return pfn;
  Choose();
  return m_pfnReadCounter.load(std::memory_order_acquire);
}

void TimingCounterSource::QueryCounter(LONGLONG* pllCounter) { GetReadCounter()(pllCounter); }

LONGLONG TimingCounterSource::QueryFrequency() {
  GetReadCounter();
  return m_llFrequency;
}

bool TimingCounterSource::IsTickCountSource() { return GetReadCounter() == &ReadTickCountAsCounter; }

double TimingCounterSource::TicksToMicroseconds(LONGLONG llTicks) {
  return ::TicksToMicroseconds(llTicks, QueryFrequency());
}

double TimingCounterSource::TicksToMilliseconds(LONGLONG llTicks) {
  return ::TicksToMilliseconds(llTicks, QueryFrequency());
}
