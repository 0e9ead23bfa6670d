#include "PlatformTime.h"

#include <ctime>

#include "LastError.h"

namespace {

constexpr int64_t kTicksPerSecond = 10000000;  // FILETIME units per second
constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
constexpr int64_t kUnixEpochAsFileTime = 116444736000000000LL;
constexpr int64_t kDaysFrom1601To1970 = 134774;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m) {
  static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool ToFileTime(const SYSTEMTIME& st, int64_t& out) {
  if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
      st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
      st.wMilliseconds > 999)
    return false;
  const int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kDaysFrom1601To1970;
  out = days * kTicksPerDay +
        ((st.wHour * 60 + st.wMinute) * 60 + st.wSecond) * kTicksPerSecond +
        static_cast<int64_t>(st.wMilliseconds) * kTicksPerMillisecond;
  return true;
}

bool FromFileTime(int64_t ft, SYSTEMTIME& st) {
  if (ft < 0) return false;
  const int64_t days = ft / kTicksPerDay;
  int64_t rest = ft % kTicksPerDay;
  int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  CivilFromDays(days - kDaysFrom1601To1970, year, month, day);
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  st.wHour = static_cast<WORD>(rest / (3600 * kTicksPerSecond));
  rest %= 3600 * kTicksPerSecond;
  st.wMinute = static_cast<WORD>(rest / (60 * kTicksPerSecond));
  rest %= 60 * kTicksPerSecond;
  st.wSecond = static_cast<WORD>(rest / kTicksPerSecond);
  rest %= kTicksPerSecond;
  st.wMilliseconds = static_cast<WORD>(rest / kTicksPerMillisecond);
  return true;
}

class MachineClock : public plat::Clock {
 public:
  bool PerformanceCounter(int64_t& count) override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    count = static_cast<int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100;
    return true;
  }
  bool PerformanceFrequency(int64_t& countsPerSecond) override {
    countsPerSecond = kTicksPerSecond;
    return true;
  }
  uint64_t TickCount64() override {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec / 1000000);
  }
  int64_t SystemFileTime() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return kUnixEpochAsFileTime + static_cast<int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec / 100;
  }
  int64_t LocalTimeBias() override {
    const time_t now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
  }
};

MachineClock gMachineClock;
std::atomic<plat::Clock*> gClock{&gMachineClock};

plat::Clock& CurrentClock() { return *gClock.load(std::memory_order_acquire); }

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

namespace plat {

Clock::~Clock() = default;

bool Clock::PassTimeOfWait(DWORD) { return false; }

bool PassTimeOfWaitThroughClock(DWORD milliseconds) { return CurrentClock().PassTimeOfWait(milliseconds); }

Clock& SystemClock() { return gMachineClock; }

Clock* SetClockForTesting(Clock* clock) {
  return gClock.exchange(clock != nullptr ? clock : &gMachineClock, std::memory_order_acq_rel);
}

FakeClock::FakeClock() {
  SYSTEMTIME start{2024, 1, 1, 1, 0, 0, 0, 0};
  SetSystemTime(start);
}

FakeClock::~FakeClock() = default;

bool FakeClock::PerformanceCounter(int64_t& count) {
  count = m_counterAvailable ? m_counter.load() : 0;
  return m_counterAvailable;
}

bool FakeClock::PerformanceFrequency(int64_t& countsPerSecond) {
  const bool available = m_frequencyAvailable && m_frequency != 0;
  countsPerSecond = available ? m_frequency.load() : 0;
  return available;
}

uint64_t FakeClock::TickCount64() { return m_ticks; }

int64_t FakeClock::SystemFileTime() { return m_fileTime; }

int64_t FakeClock::LocalTimeBias() { return static_cast<int64_t>(m_biasMinutes.load()) * 60 * kTicksPerSecond; }

bool FakeClock::SetSystemTime(const SYSTEMTIME& utc) {
  int64_t ft = 0;
  if (!ToFileTime(utc, ft)) return false;
  m_fileTime = ft;
  return true;
}

bool FakeClock::PassTimeOfWait(DWORD milliseconds) {
  if (!m_waitsPassAtOnce) return false;
  {
    std::lock_guard<std::mutex> guard(m_waitsLock);
    m_passedWaits.push_back(milliseconds);
  }
  AdvanceMilliseconds(milliseconds);
  return true;
}

std::vector<DWORD> FakeClock::GetPassedWaits() const {
  std::lock_guard<std::mutex> guard(m_waitsLock);
  return m_passedWaits;
}

void FakeClock::ClearPassedWaits() {
  std::lock_guard<std::mutex> guard(m_waitsLock);
  m_passedWaits.clear();
}

void FakeClock::AdvanceMilliseconds(uint64_t milliseconds) {
  m_counter += static_cast<int64_t>(milliseconds) * m_frequency / 1000;
  m_ticks += milliseconds;
  m_fileTime += static_cast<int64_t>(milliseconds) * kTicksPerMillisecond;
}

}  // namespace plat

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  if (lpPerformanceCount == nullptr) return Fail(ERROR_NOACCESS);
  int64_t count = 0;
  const bool ok = CurrentClock().PerformanceCounter(count);
  lpPerformanceCount->QuadPart = count;
  return ok ? TRUE : Fail(ERROR_NOT_SUPPORTED);
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (lpFrequency == nullptr) return Fail(ERROR_NOACCESS);
  int64_t frequency = 0;
  const bool ok = CurrentClock().PerformanceFrequency(frequency);
  lpFrequency->QuadPart = ok ? frequency : 0;
  return ok ? TRUE : Fail(ERROR_NOT_SUPPORTED);
}

DWORD GetTickCount() { return static_cast<DWORD>(CurrentClock().TickCount64()); }

ULONGLONG GetTickCount64() { return CurrentClock().TickCount64(); }

void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
  *lpSystemTimeAsFileTime = plat::Int64ToFileTime(CurrentClock().SystemFileTime());
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
  FromFileTime(CurrentClock().SystemFileTime(), *lpSystemTime);
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  plat::Clock& clock = CurrentClock();
  FromFileTime(clock.SystemFileTime() + clock.LocalTimeBias(), *lpSystemTime);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  int64_t ft = 0;
  if (lpSystemTime == nullptr || lpFileTime == nullptr || !ToFileTime(*lpSystemTime, ft))
    return Fail(ERROR_INVALID_PARAMETER);
  *lpFileTime = plat::Int64ToFileTime(ft);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  if (lpFileTime == nullptr || lpSystemTime == nullptr || !FromFileTime(plat::FileTimeToInt64(*lpFileTime), *lpSystemTime))
    return Fail(ERROR_INVALID_PARAMETER);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  if (lpFileTime == nullptr || lpLocalFileTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const int64_t utc = plat::FileTimeToInt64(*lpFileTime);
  const int64_t bias = CurrentClock().LocalTimeBias();
  if (utc < 0 || (bias > 0 && utc > INT64_MAX - bias) || utc + bias < 0) return Fail(ERROR_INVALID_PARAMETER);
  *lpLocalFileTime = plat::Int64ToFileTime(utc + bias);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  if (lpLocalFileTime == nullptr || lpFileTime == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const int64_t local = plat::FileTimeToInt64(*lpLocalFileTime);
  const int64_t bias = CurrentClock().LocalTimeBias();
  if (local < 0 || (bias < 0 && local > INT64_MAX + bias) || local - bias < 0) return Fail(ERROR_INVALID_PARAMETER);
  *lpFileTime = plat::Int64ToFileTime(local - bias);
  return TRUE;
}

LONG CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2) {
  const auto a = (static_cast<uint64_t>(lpFileTime1->dwHighDateTime) << 32) | lpFileTime1->dwLowDateTime;
  const auto b = (static_cast<uint64_t>(lpFileTime2->dwHighDateTime) << 32) | lpFileTime2->dwLowDateTime;
  return a < b ? -1 : (a > b ? 1 : 0);
}
