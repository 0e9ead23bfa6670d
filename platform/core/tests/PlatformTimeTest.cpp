/*
 * Checks the Windows time calls in two ways: as pure conversions, and as readings of a clock that
 * a test can replace. The conversion tests build a SYSTEMTIME from plain fields, turn it into a
 * 64-bit count of 100 ns units since 1601 and go back again. The clock tests install a FakeClock
 * through a scope object, set or advance it, and read it through the ordinary calls. When the
 * scope ends, those calls read the machine again.
 */
#include "PlatformTime.h"

#include <gtest/gtest.h>

#include "LastError.h"

namespace {

SYSTEMTIME Make(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = mo;
  st.wDay = d;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  st.wMilliseconds = ms;
  return st;
}

int64_t ToInt(const SYSTEMTIME& st) {
  FILETIME ft{};
  EXPECT_TRUE(SystemTimeToFileTime(&st, &ft));
  return plat::FileTimeToInt64(ft);
}

TEST(PlatformTime, SystemTimeAndFileTimeConvertBothWays) {
  struct Case {
    SYSTEMTIME st;
    int64_t fileTime;
    // Make leaves wDayOfWeek at 0 and the conversion to a FILETIME ignores it, so the weekday is
    // only checked on the way back; 0 is Sunday, and 1601 began on a Monday.
    WORD dayOfWeek;
  } cases[] = {
      {Make(1601, 1, 1), 0, 1},
      {Make(1970, 1, 1), 116444736000000000LL, 4},
      {Make(2000, 2, 29, 12, 30, 15, 250), 125963010152500000LL, 2},
      {Make(2024, 12, 31, 23, 59, 59, 999), 133801631999990000LL, 2},
      {Make(30827, 12, 31, 23, 59, 59, 999), 0x7FFF35F4F06C58F0LL, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToInt(c.st), c.fileTime) << c.st.wYear;
    const FILETIME ft = plat::Int64ToFileTime(c.fileTime);
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, c.st.wYear);
    EXPECT_EQ(back.wMonth, c.st.wMonth);
    EXPECT_EQ(back.wDay, c.st.wDay);
    EXPECT_EQ(back.wHour, c.st.wHour);
    EXPECT_EQ(back.wMinute, c.st.wMinute);
    EXPECT_EQ(back.wSecond, c.st.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
    EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.st.wYear;
  }
}

TEST(PlatformTime, InvalidFieldsAreRefused) {
  // One field is out of range in each: a year before 1601, 29 February outside a leap year, and so
  // on up to 1000 milliseconds.
  const SYSTEMTIME bad[] = {Make(1600, 12, 31), Make(2023, 2, 29), Make(2024, 13, 1), Make(2024, 4, 31),
                            Make(2024, 1, 0),   Make(2024, 1, 1, 24), Make(2024, 1, 1, 0, 60),
                            Make(2024, 1, 1, 0, 0, 60), Make(2024, 1, 1, 0, 0, 0, 1000)};
  for (const SYSTEMTIME& st : bad) {
    FILETIME ft{};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // The top bit of the high half makes the 64-bit value negative.
  const FILETIME negative{0, 0x80000000u};
  SYSTEMTIME st{};
  EXPECT_FALSE(FileTimeToSystemTime(&negative, &st));
}

TEST(PlatformTime, AFakeClockDrivesEveryReading) {
  plat::FakeClock clock;
  // Declared after the clock, so it is destroyed first and the clock outlives its installation.
  plat::ScopedClockForTesting scope(clock);

  clock.SetPerformanceCounter(123456789);
  clock.SetPerformanceFrequency(3579545);
  clock.SetTickCount64(0x1'0000'0005ULL);
  ASSERT_TRUE(clock.SetSystemTime(Make(2023, 6, 15, 10, 20, 30, 400)));
  // Minutes are added to UTC here: 10:20 becomes 12:20.
  clock.SetLocalTimeBiasMinutes(120);

  LARGE_INTEGER value{};
  EXPECT_TRUE(QueryPerformanceCounter(&value));
  EXPECT_EQ(value.QuadPart, 123456789);
  EXPECT_TRUE(QueryPerformanceFrequency(&value));
  EXPECT_EQ(value.QuadPart, 3579545);
  EXPECT_EQ(GetTickCount64(), 0x1'0000'0005ULL);
  EXPECT_EQ(GetTickCount(), 5u);  // the 32-bit count wraps

  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_EQ(st.wHour, 10);
  EXPECT_EQ(st.wMilliseconds, 400);
  GetLocalTime(&st);
  EXPECT_EQ(st.wHour, 12);
  EXPECT_EQ(st.wDayOfWeek, 4);  // a Thursday
  FILETIME utc{};
  GetSystemTimeAsFileTime(&utc);
  FILETIME local{};
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  EXPECT_EQ(plat::FileTimeToInt64(local) - plat::FileTimeToInt64(utc), 120LL * 60 * 10000000);
  FILETIME again{};
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &again));
  EXPECT_EQ(CompareFileTime(&again, &utc), 0);
  EXPECT_EQ(CompareFileTime(&utc, &local), -1);

  // 1.5 s at 3579545 counts a second is 5369317.5 counts; the integer division expects 5369317.
  // The ticks go from 5 to 1505 and 30.400 s becomes 31.900 s.
  clock.AdvanceMilliseconds(1500);
  EXPECT_TRUE(QueryPerformanceCounter(&value));
  EXPECT_EQ(value.QuadPart, 123456789 + 3579545LL * 3 / 2);
  EXPECT_EQ(GetTickCount(), 1505u);
  GetSystemTime(&st);
  EXPECT_EQ(st.wSecond, 31);
  EXPECT_EQ(st.wMilliseconds, 900);

  // The value still holds the last counter reading, so the 0 below shows that a failing query
  // overwrites it.
  clock.SetPerformanceFrequency(0, false);
  SetLastError(0);
  EXPECT_FALSE(QueryPerformanceFrequency(&value));
  EXPECT_EQ(value.QuadPart, 0);
  EXPECT_NE(GetLastError(), 0u);
}

TEST(PlatformTime, TheMachineClockComesBackAfterATest) {
  {
    plat::FakeClock clock;
    plat::ScopedClockForTesting scope(clock);
    SYSTEMTIME st{};
    GetSystemTime(&st);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(GetTickCount64(), 0u);
  }
  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_GE(st.wYear, 2024);
  LARGE_INTEGER frequency{};
  EXPECT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10000000);
  LARGE_INTEGER a{};
  LARGE_INTEGER b{};
  QueryPerformanceCounter(&a);
  QueryPerformanceCounter(&b);
  // Equal readings are allowed, as both calls may fall within one 100 ns count.
  EXPECT_GE(b.QuadPart, a.QuadPart);
  EXPECT_GT(GetTickCount64(), 0u);
}

}  // namespace
