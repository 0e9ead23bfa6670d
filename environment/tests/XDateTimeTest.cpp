/*
 * Checks calendar arithmetic, the setting of UTC and local time, and text formatting in XDateTime.
 * The fixture saves and restores TZ around each test, so a test may change the zone freely.
 * Expected failures are observed through the recorded debug output, and a fake clock stands in
 * where the current time matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "DebugMessageManager.h"
#include "PlatformTime.h"
#include "WideTimeFormat.h"
#include "XDateTime.h"

namespace {

// Tests may set the zone; each leaves the process's as it found it.
class XDateTimeTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    const char* pszZone = std::getenv("TZ");
    m_fHadZone = pszZone != nullptr;
    // Copied, since a later setenv may invalidate the pointer from getenv.
    if (m_fHadZone) m_strZone = pszZone;
  }
  void TearDown() override {
    if (m_fHadZone)
      setenv("TZ", m_strZone.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    RegistryKeyTest::TearDown();
  }

 private:
  bool m_fHadZone = false;
  std::string m_strZone;
};

TEST_F(XDateTimeTest, DaysInMonthFollowTheGregorianRule) {
  struct Case {
    // 1900 and 2100 divide by 100 but not by 400, so February has 28 days; 2000 divides by 400 and
    // has 29. Months outside 1 to 12 give -1.
    int year, month, days;
  } kCases[] = {{2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28}, {2100, 2, 28}, {2000, 2, 29},
                {2024, 4, 30}, {2024, 12, 31}, {2024, 0, -1}, {2024, 13, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    EXPECT_EQ(c.days, XDateTime::XDaysInMonth(c.year, static_cast<XDateTime::ODQ_MONTH_ENUM>(c.month)));
  }
}

TEST_F(XDateTimeTest, AddOneDayStepsThroughMonthsAndYears) {
  struct Case {
    int year, month, day;
    int nextYear, nextMonth, nextDay;
  } kCases[] = {{2023, 2, 28, 2023, 3, 1}, {2024, 2, 28, 2024, 2, 29}, {2024, 4, 30, 2024, 5, 1},
                {2024, 12, 31, 2025, 1, 1}, {2100, 2, 28, 2100, 3, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    struct tm t {};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    // Not the true weekday of each date, but a marker: AddOneDay moves year, month and day and
    // leaves tm_wday alone.
    t.tm_wday = 3;
    XDateTime o(t);
    EXPECT_EQ(1, o.AddOneDay());
    EXPECT_EQ(c.nextYear - 1900, o.GetTimeStruct().tm_year);
    EXPECT_EQ(c.nextMonth - 1, o.GetTimeStruct().tm_mon);
    EXPECT_EQ(c.nextDay, o.GetTimeStruct().tm_mday);
    EXPECT_EQ(3, o.GetTimeStruct().tm_wday);
  }
}

TEST_F(XDateTimeTest, SettersKeepUtcOrLocalTimeAndRefuseZero) {
  // The POSIX sign is reversed, so EET-2 is two hours ahead of UTC and 10:30 UTC reads 12:30.
  setenv("TZ", "EET-2", 1);
  tzset();
  XDateTime o;
  const LONG64 t64 = 1710498645;  // 2024-03-15 10:30:45 UTC
  ASSERT_TRUE(o.SetTime(t64));
  EXPECT_EQ(10, o.GetTimeStruct().tm_hour);
  ASSERT_TRUE(o.SetTimeAsLocalTime(t64));
  EXPECT_EQ(12, o.GetTimeStruct().tm_hour);
  // The stored fields are local now, yet the value still gives back the original UTC seconds.
  EXPECT_EQ(t64, o.GetTimeInUTC());
  // Zero counts as not initialised: the setter refuses it, reports it and keeps the earlier time.
  EXPECT_FALSE(o.SetTime(0));
  EXPECT_EQ(12, o.GetTimeStruct().tm_hour);
  EXPECT_GT(regkeytest::CountOutputLinesContaining(u"The incoming time isn't initialized."), 0);
  EXPECT_EQ(u"2024-03-15 12:30", regkeytest::Str(o.FormatTime(u"%Y-%m-%d %H:%M")));
  EXPECT_TRUE(o.FormatTime(nullptr).IsEmpty());

  plat::FakeClock oClock;
  plat::ScopedClockForTesting oScope(oClock);
  SYSTEMTIME st{2024, 7, 0, 1, 8, 0, 0, 0};
  ASSERT_TRUE(oClock.SetSystemTime(st));
  // The constructor has no earlier time to keep, so zero makes it take the current local time:
  // 08:00 UTC on the fake clock is 10:00 here.
  const XDateTime oFallback(LONG64(0));
  EXPECT_EQ(10, oFallback.GetTimeStruct().tm_hour);
  EXPECT_EQ(6, oFallback.GetTimeStruct().tm_mon);
}

// Does nothing; its address is what the test looks for after each call.
void UnrelatedHandler(LPCWSTR, LPCWSTR, LPCWSTR, unsigned int, uintptr_t) {}

TEST_F(XDateTimeTest, FormatTimeAnswersEmptyAfterAReportForWhatTheFormatterRefuses) {
  struct tm t {};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 15;
  t.tm_hour = 9;
  t.tm_min = 30;
  t.tm_wday = 5;
  t.tm_yday = 74;
  const XDateTime o(t);
  struct tm midnight = t;
  midnight.tm_hour = 0;
  midnight.tm_min = 0;
  // All-zero octets of a device's DateAndTime: day 0, month -1.
  struct tm zero {};
  zero.tm_year = -1900;
  zero.tm_mon = -1;
  const char16_t kReport[] = u"Invalid Parameters passed into wcsftime method.  Returning empty string";
  struct Case {
    XDateTime oTime;
    const char16_t* pszPattern;
    std::u16string expected;  // a leading '!' marks a refusal
  } kCases[] = {
      {o, u"%#I:%M", u"9:30"},
      {o, u"%#I:%M%p", u"9:30" + regkeytest::Str(o.FormatTime(u"%p"))},
      {XDateTime(midnight), u"%#I", u"12"},
      {o, u"%Y-%m-%dT%H:%M:%S", u"2024-03-15T09:30:00"},
      {o, u"%Q", u"!"},
      {o, u"%H:%", u"!"},
      {XDateTime(zero), u"%Y-%m-%dT%H:%M:%S", u"!"},
  };
  _set_thread_local_invalid_parameter_handler(&UnrelatedHandler);
  for (const Case& c : kCases) {
    SCOPED_TRACE(regkeytest::Str(CXString(c.pszPattern)).size());
    // Cleared for each case so that a refusal can be counted as exactly one report.
    GetDebugMessageManager().ClearRecordedLines();
    const bool fRefused = c.expected == u"!";
    EXPECT_EQ(regkeytest::Str(c.oTime.FormatTime(c.pszPattern)), fRefused ? u"" : c.expected);
    EXPECT_EQ(regkeytest::CountOutputLinesContaining(kReport), fRefused ? 1 : 0);
    EXPECT_EQ(regkeytest::CountOutputLinesContaining(u"Method:\tXDateTime::DateTimeInvalidParameterHandler()"),
              fRefused ? 1 : 0);
    // The thread's own handler is back after the call.
    EXPECT_EQ(_get_thread_local_invalid_parameter_handler(), &UnrelatedHandler);
  }
  // The handler belongs to the thread, so it is taken off before later tests run on it.
  _set_thread_local_invalid_parameter_handler(nullptr);
}

}  // namespace
