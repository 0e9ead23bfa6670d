#pragma once
// Counters, tick counts and wall-clock time, all read through one clock that
// tests can replace (plat::SetClockForTesting).
#include <atomic>
#include <mutex>
#include <vector>

#include "PlatformTypes.h"

PLATCORE_API BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
PLATCORE_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
PLATCORE_API DWORD GetTickCount();
PLATCORE_API ULONGLONG GetTickCount64();

PLATCORE_API void GetSystemTime(LPSYSTEMTIME lpSystemTime);
PLATCORE_API void GetLocalTime(LPSYSTEMTIME lpSystemTime);
PLATCORE_API void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);

// Conversions fail (FALSE, ERROR_INVALID_PARAMETER) for fields out of range
// or times before 1601 or beyond the FILETIME range.
PLATCORE_API BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
PLATCORE_API BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
// Uses the current offset of local time from UTC, as the platform does.
PLATCORE_API BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
PLATCORE_API BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);
PLATCORE_API LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);

namespace plat {

// FILETIME as one number: 100-ns intervals since 1601-01-01 UTC.
inline int64_t FileTimeToInt64(const FILETIME& ft) {
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}
inline FILETIME Int64ToFileTime(int64_t value) {
  const auto u = static_cast<uint64_t>(value);
  return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFFu), static_cast<DWORD>(u >> 32)};
}

// The source of every time the platform calls above report.
class PLATCORE_API Clock {
 public:
  virtual ~Clock();
  // False when the performance counter is unavailable.
  virtual bool PerformanceCounter(int64_t& count) = 0;
  virtual bool PerformanceFrequency(int64_t& countsPerSecond) = 0;
  // Milliseconds since the system started.
  virtual uint64_t TickCount64() = 0;
  // Now, in FILETIME units (UTC).
  virtual int64_t SystemFileTime() = 0;
  // Local time minus UTC now, in FILETIME units.
  virtual int64_t LocalTimeBias() = 0;
  // Asked by Sleep and by a timed wait whose objects are not free at once:
  // true when the clock let that much time pass itself, and the sleep or
  // wait then ends (timed out) without waiting. The machine's clock says false.
  virtual bool PassTimeOfWait(DWORD milliseconds);
};

// The machine's clock: a 10 MHz monotonic counter, boot-time ticks, the
// real-time clock and the time-zone offset of the C library.
PLATCORE_API Clock& SystemClock();

// Replaces the clock for the whole process; null restores the machine's
// clock. Returns the clock that was in use before.
PLATCORE_API Clock* SetClockForTesting(Clock* clock);

// A clock a test sets by hand. Starts at 2024-01-01 00:00:00 UTC, local time
// equal to UTC, counter 0 at 10 MHz, tick count 0.
class PLATCORE_API FakeClock : public Clock {
 public:
  FakeClock();
  ~FakeClock() override;
  bool PerformanceCounter(int64_t& count) override;
  bool PerformanceFrequency(int64_t& countsPerSecond) override;
  uint64_t TickCount64() override;
  int64_t SystemFileTime() override;
  int64_t LocalTimeBias() override;
  bool PassTimeOfWait(DWORD milliseconds) override;

  // While set, sleeps and timed waits that would block pass at once: the
  // clock moves forward by their time and records it.
  void SetWaitsPassAtOnce(bool atOnce) { m_waitsPassAtOnce = atOnce; }
  // The times of the sleeps and waits passed so far, in their order.
  std::vector<DWORD> GetPassedWaits() const;
  void ClearPassedWaits();

  void SetPerformanceCounter(int64_t count) { m_counter = count; }
  // A frequency of 0 or `available` false makes QueryPerformanceFrequency fail.
  void SetPerformanceFrequency(int64_t countsPerSecond, bool available = true) {
    m_frequency = countsPerSecond;
    m_frequencyAvailable = available;
  }
  void SetPerformanceCounterAvailable(bool available) { m_counterAvailable = available; }
  void SetTickCount64(uint64_t milliseconds) { m_ticks = milliseconds; }
  void SetSystemFileTime(int64_t fileTime) { m_fileTime = fileTime; }
  // Sets the wall clock from a UTC SYSTEMTIME; false when it is invalid.
  bool SetSystemTime(const SYSTEMTIME& utc);
  void SetLocalTimeBiasMinutes(int minutes) { m_biasMinutes = minutes; }
  // Moves counter, ticks and wall clock forward together.
  void AdvanceMilliseconds(uint64_t milliseconds);

 private:
  std::atomic<int64_t> m_counter{0};
  std::atomic<int64_t> m_frequency{10000000};
  std::atomic<bool> m_frequencyAvailable{true};
  std::atomic<bool> m_counterAvailable{true};
  std::atomic<uint64_t> m_ticks{0};
  std::atomic<int64_t> m_fileTime{0};
  std::atomic<int> m_biasMinutes{0};
  std::atomic<bool> m_waitsPassAtOnce{false};
  mutable std::mutex m_waitsLock;
  std::vector<DWORD> m_passedWaits;
};

// Installs a clock for the lifetime of the object and then restores the one
// before it.
class ScopedClockForTesting {
 public:
  explicit ScopedClockForTesting(Clock& clock) : m_previous(SetClockForTesting(&clock)) {}
  ~ScopedClockForTesting() { SetClockForTesting(m_previous); }
  ScopedClockForTesting(const ScopedClockForTesting&) = delete;
  ScopedClockForTesting& operator=(const ScopedClockForTesting&) = delete;

 private:
  Clock* m_previous;
};

}  // namespace plat
