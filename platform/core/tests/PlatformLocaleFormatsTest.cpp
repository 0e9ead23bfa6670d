/*
 * Checks date, time and time zone formatting against a chosen locale, zone and clock. Tests set
 * the overrides they need through the plat functions, and the fixture clears locale and zone
 * afterwards, while a scoped object holds the fake clock. Most texts go through two helpers that
 * first ask for the size and then fill a buffer of just that size. The last test runs itself again
 * in a child process, because it needs one in which nothing has been formatted yet.
 */
#include "PlatformLocaleFormats.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LastError.h"
#include "NarrowText.h"
#include "PlatformTime.h"
#include "TestProcess.h"

namespace {

// Leaves wDayOfWeek and wMilliseconds at zero. Zero means Sunday, yet 5 March 2024 is expected to
// print as Tuesday, so the formatter has to work out the weekday from the date itself.
SYSTEMTIME Make(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = mo;
  st.wDay = d;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  return st;
}

using ordantest::Narrow;

// The text through the size query and a buffer of exactly that size.
std::u16string Date(DWORD dwFlags, const SYSTEMTIME* pst, const char16_t* pszPicture) {
  // The returned count includes the terminating null: "14:07" would give 6, and the final resize
  // cuts the string back to 5. After a failed query the string still holds one character, so
  // data() stays usable, and the result is empty. The checks are EXPECT because a fatal ASSERT
  // cannot be used in a function that returns a value.
  const int cch = GetDateFormatW(LOCALE_USER_DEFAULT, dwFlags, pst, pszPicture, nullptr, 0);
  EXPECT_GT(cch, 0);
  std::u16string s(cch > 0 ? cch : 1, u'#');
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, dwFlags, pst, pszPicture, s.data(), cch), cch);
  s.resize(cch > 0 ? cch - 1 : 0);
  return s;
}

std::u16string Time(DWORD dwFlags, const SYSTEMTIME* pst, const char16_t* pszPicture) {
  const int cch = GetTimeFormatW(LOCALE_USER_DEFAULT, dwFlags, pst, pszPicture, nullptr, 0);
  EXPECT_GT(cch, 0);
  std::u16string s(cch > 0 ? cch : 1, u'#');
  EXPECT_EQ(GetTimeFormatW(LOCALE_USER_DEFAULT, dwFlags, pst, pszPicture, s.data(), cch), cch);
  s.resize(cch > 0 ? cch - 1 : 0);
  return s;
}

class PlatformLocaleFormats : public ::testing::Test {
 protected:
  // Runs even after a fatal assertion, so a locale or zone set by one test does not reach the
  // next.
  void TearDown() override {
    plat::SetUserLocaleForTesting(nullptr);
    plat::SetTimeZoneForTesting(nullptr);
  }
};

TEST_F(PlatformLocaleFormats, DefaultFormsAndPicturesFollowTheUserLocale) {
  const SYSTEMTIME st = Make(2024, 3, 5, 14, 7, 9);
  struct Case {
    const char* pszLocale;
    std::u16string shortDate, longDate, time, timeNoSeconds, dayName;
  } cases[] = {
      {"en_US", u"3/5/24", u"Tuesday, March 5, 2024", u"2:07:09 PM", u"2:07 PM", u"Tue"},
      {"de_DE", u"05.03.24", u"Dienstag, 5. M\u00e4rz 2024", u"14:07:09", u"14:07", u"Di."},
      {"en_GB", u"05/03/2024", u"Tuesday, 5 March 2024", u"14:07:09", u"14:07", u"Tue"},
  };
  for (const Case& krCase : cases) {
    SCOPED_TRACE(krCase.pszLocale);
    plat::SetUserLocaleForTesting(krCase.pszLocale);
    // No flags and DATE_SHORTDATE have to give the same text.
    EXPECT_EQ(Narrow(Date(0, &st, nullptr)), Narrow(krCase.shortDate));
    EXPECT_EQ(Date(DATE_SHORTDATE, &st, nullptr), krCase.shortDate);
    EXPECT_EQ(Narrow(Date(DATE_LONGDATE, &st, nullptr)), Narrow(krCase.longDate));
    EXPECT_EQ(Narrow(Time(0, &st, nullptr)), Narrow(krCase.time));
    EXPECT_EQ(Narrow(Time(TIME_NOSECONDS, &st, nullptr)), Narrow(krCase.timeNoSeconds));
    EXPECT_EQ(Narrow(Date(0, &st, u"ddd")), Narrow(krCase.dayName));
  }
  plat::SetUserLocaleForTesting("en_US");
  // Inside a quoted literal a doubled quote stands for one apostrophe, so 'it''s' prints as it's.
  // Letter count picks the form: MM gives 03, M gives 3 and MMMM gives March.
  EXPECT_EQ(Date(0, &st, u"dd'.'MM'.'yyyy 'it''s' d/M/yy dddd MMMM"), u"05.03.2024 it's 5/3/24 Tuesday March");
  EXPECT_EQ(Time(0, &st, u"HH:mm:ss h hh tt 'x'"), u"14:07:09 2 02 PM x");
  // A date reads no time fields and a time no date fields.
  EXPECT_EQ(Date(0, &st, u"hh:mm"), u"hh:mm");
  SYSTEMTIME stNoDate = st;
  // Month 0 and day 0 are no valid date, so this passes only if the time call does not validate
  // them.
  stNoDate.wYear = stNoDate.wMonth = stNoDate.wDay = 0;
  EXPECT_EQ(Time(0, &stNoDate, u"HH:mm"), u"14:07");
}

TEST_F(PlatformLocaleFormats, NoTimeMeansTheCurrentLocalTimeOfThePlatformClock) {
  plat::FakeClock clock;
  plat::ScopedClockForTesting scope(clock);
  clock.SetSystemTime(Make(2025, 12, 24, 18, 30, 0));
  // The fake clock adds these minutes to UTC: 18:30 plus 60 gives 19:30. The sign is the reverse
  // of TIME_ZONE_INFORMATION, where Berlin has a Bias of -60.
  clock.SetLocalTimeBiasMinutes(60);
  plat::SetUserLocaleForTesting("en_US");
  EXPECT_EQ(Date(0, nullptr, u"yyyy-MM-dd ddd"), u"2025-12-24 Wed");
  EXPECT_EQ(Time(0, nullptr, u"HH:mm"), u"19:30");
}

TEST_F(PlatformLocaleFormats, FailuresSayWhy) {
  const SYSTEMTIME st = Make(2024, 3, 5, 14, 7, 9);
  const SYSTEMTIME stBadMonth = Make(2024, 13, 5, 14, 7, 9);
  const SYSTEMTIME stBadHour = Make(2024, 3, 5, 24, 7, 9);
  // Four characters are too few for "yyyy-MM", which needs seven and a terminator, but enough for
  // the other pictures used here, so those calls cannot fail for lack of room.
  WCHAR sz[4];
  struct Case {
    const char* pszName;
    int iResult;
    DWORD dwError;
  } cases[] = {
      {"other locale", GetDateFormatW(0x0409, 0, &st, nullptr, sz, 4), ERROR_INVALID_PARAMETER},
      {"short buffer", GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, u"yyyy-MM", sz, 4), ERROR_INSUFFICIENT_BUFFER},
      {"flags and picture", GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, u"d", sz, 4), ERROR_INVALID_FLAGS},
      {"both date forms", GetDateFormatW(LOCALE_USER_DEFAULT, 3, &st, nullptr, sz, 4), ERROR_INVALID_FLAGS},
      {"unknown time flag", GetTimeFormatW(LOCALE_USER_DEFAULT, 0x100, &st, nullptr, sz, 4), ERROR_INVALID_FLAGS},
      {"month 13", GetDateFormatW(LOCALE_USER_DEFAULT, 0, &stBadMonth, u"d", sz, 4), ERROR_INVALID_PARAMETER},
      {"hour 24", GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &stBadHour, u"H", sz, 4), ERROR_INVALID_PARAMETER},
      {"no buffer", GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, u"H", nullptr, 4), ERROR_INVALID_PARAMETER},
  };
  for (const Case& krCase : cases) {
    SCOPED_TRACE(krCase.pszName);
    EXPECT_EQ(krCase.iResult, 0);
  }
  // Each error as its own call leaves it.
  SetLastError(0);
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &st, u"yyyy-MM", sz, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Cleared before the call so that an error left by the previous one cannot satisfy the check.
  SetLastError(0);
  // 3 is DATE_SHORTDATE and DATE_LONGDATE together, two forms that exclude each other.
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 3, &st, nullptr, sz, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  SetLastError(0);
  EXPECT_EQ(GetDateFormatW(LOCALE_USER_DEFAULT, 0, &stBadMonth, u"d", sz, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
}

TEST_F(PlatformLocaleFormats, TimeZoneNamesAndStateFollowTheZoneAndTheClock) {
  plat::FakeClock clock;
  plat::ScopedClockForTesting scope(clock);
  plat::SetUserLocaleForTesting("en_US");
  // Biases are minutes to add to local time to reach UTC. New York has 300, and in daylight time
  // 300 - 60 = 240. Bias stays the same all year, so the two Berlin rows differ only in the
  // returned id. Tokyo has no daylight time: its id is unknown, its daylight bias 0, and both
  // names are the same.
  struct Case {
    const char16_t* pszZone;
    SYSTEMTIME stNow;
    DWORD dwId;
    LONG lBias, lDaylightBias;
    std::u16string standardName, daylightName;
  } cases[] = {
      {u"Europe/Berlin", Make(2024, 7, 1, 12, 0, 0), TIME_ZONE_ID_DAYLIGHT, -60, -60,
       u"Central European Standard Time", u"Central European Summer Time"},
      {u"Europe/Berlin", Make(2024, 1, 15, 12, 0, 0), TIME_ZONE_ID_STANDARD, -60, -60,
       u"Central European Standard Time", u"Central European Summer Time"},
      {u"America/New_York", Make(2024, 7, 1, 12, 0, 0), TIME_ZONE_ID_DAYLIGHT, 300, -60, u"Eastern Standard Time",
       u"Eastern Daylight Time"},
      {u"Asia/Tokyo", Make(2024, 7, 1, 12, 0, 0), TIME_ZONE_ID_UNKNOWN, -540, 0, u"Japan Standard Time",
       u"Japan Standard Time"},
  };
  for (const Case& krCase : cases) {
    SCOPED_TRACE(Narrow(krCase.pszZone));
    plat::SetTimeZoneForTesting(krCase.pszZone);
    clock.SetSystemTime(krCase.stNow);
    TIME_ZONE_INFORMATION info;
    // Filled with a nonzero pattern so that a field the call leaves unwritten shows up. With a
    // zeroed struct, a forgotten StandardBias would still pass.
    std::memset(&info, 0xCC, sizeof(info));
    EXPECT_EQ(GetTimeZoneInformation(&info), krCase.dwId);
    EXPECT_EQ(info.Bias, krCase.lBias);
    EXPECT_EQ(info.StandardBias, 0);
    EXPECT_EQ(info.DaylightBias, krCase.lDaylightBias);
    EXPECT_EQ(Narrow(info.StandardName), Narrow(krCase.standardName));
    EXPECT_EQ(Narrow(info.DaylightName), Narrow(krCase.daylightName));
  }
}

// A picture's text of any length comes back whole, also past what a first
// try of the formatting library holds.
TEST_F(PlatformLocaleFormats, LongTextsComeBackWhole) {
  plat::SetUserLocaleForTesting("en_US");
  const SYSTEMTIME kst = Make(2024, 3, 5, 14, 7, 9);
  // 63, 64 and 65 sit around a likely buffer border, where an off-by-one would show, and 300 lies
  // well past it. The text around the literal adds a little more: 63 dashes and " 5" make 65
  // characters.
  for (const size_t kcch : {size_t(1), size_t(63), size_t(64), size_t(65), size_t(300)}) {
    SCOPED_TRACE(kcch);
    const std::u16string kstrText(kcch, u'-');
    EXPECT_EQ(Date(0, &kst, (u"'" + kstrText + u"' d").c_str()), kstrText + u" 5");
    EXPECT_EQ(Time(0, &kst, (u"H '" + kstrText + u"'").c_str()), u"14 " + kstrText);
  }
}

// ICU's formatting library is loaded by the first date a process formats,
// not with platcore: seen in a fresh process of this program (the other tests
// here load it), which reports by its exit status.
TEST_F(PlatformLocaleFormats, TheFormattingLibraryLoadsWithTheFirstDate) {
  constexpr const char* kszChild = "ORDAN_LOCALE_FORMATS_FIRST_DATE";
  // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does not
  // itself load it.
  const auto kfLoaded = [] { return dlopen("libicui18n.so.72", RTLD_LAZY | RTLD_NOLOAD) != nullptr; };
  // This branch is the child's. It leaves through _exit in every case, so its status carries the
  // verdict and it never gets as far as starting another child.
  if (std::getenv(kszChild) != nullptr) {
    if (kfLoaded()) _exit(10);
    const SYSTEMTIME kst = Make(2024, 3, 5, 14, 7, 9);
    WCHAR sz[64];
    // The day "5" and its terminator make 2.
    if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &kst, u"d", sz, 64) != 2) _exit(11);
    _exit(kfLoaded() ? 0 : 12);
  }
  const int kiStatus = ordantest::RunThisTestAnew(kszChild);
  // WEXITSTATUS means something only after a normal exit, so a failed start or a death by signal
  // has to be ruled out first.
  ASSERT_TRUE(kiStatus != -1 && WIFEXITED(kiStatus));
  EXPECT_EQ(WEXITSTATUS(kiStatus), 0) << "10: loaded before the first date, 11: no date, 12: not loaded after it";
}

}  // namespace
