/*
 * Checks plat::u16ftime against fixed text where the format decides the result, and against the C
 * library's own output where the user's locale does. The fixture installs a counting
 * invalid-parameter handler on the test's thread and puts the former one back afterwards. Tests
 * format through Format, usually from Sample's time, then compare text, returned length, errno and
 * the handler count. That count is what tells a refused call from one that merely returns 0.
 */
#include "WideTimeFormat.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <thread>

namespace {

// 2024-03-05 09:07:03, a Tuesday, day 64 of the year.
struct tm Sample() {
  struct tm t {};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024. tm_yday also starts
  // at 0: 31 + 29 + 5 is the 65th day, stored as 64 and printed by %j as 065.
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 3;
  t.tm_wday = 2;
  t.tm_yday = 64;
  return t;
}

// The C library's own text for a conversion in the user's locale: the judge
// of locale-dependent names and designators.
std::u16string LibraryText(const char* pszFormat, const struct tm& krtm) {
  const locale_t l = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
  const locale_t use = l != static_cast<locale_t>(nullptr) ? l : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  wchar_t awch[256];
  // wcsftime_l returns 0 both for empty output and for failure. The leading blank keeps the count
  // above 0 when a locale has, say, no text for %p; the copy loop starts at 1 to drop it again.
  std::wstring pattern = L" ";
  for (const char* p = pszFormat; *p != 0; ++p) pattern.push_back(static_cast<wchar_t>(*p));
  const size_t cch = wcsftime_l(awch, 256, pattern.c_str(), &krtm, use);
  freelocale(use);
  std::u16string text;
  for (size_t i = 1; i < cch; ++i) text.push_back(static_cast<char16_t>(awch[i]));
  return text;
}

// A plain int shared by all threads, so read it only after other threads have been joined.
int g_iHandlerCalls = 0;
void CountingHandler(LPCWSTR, LPCWSTR, LPCWSTR, unsigned int, uintptr_t) { ++g_iHandlerCalls; }

class WideTimeFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    g_iHandlerCalls = 0;
    m_pfnPrevious = _set_thread_local_invalid_parameter_handler(&CountingHandler);
  }
  void TearDown() override { _set_thread_local_invalid_parameter_handler(m_pfnPrevious); }

  static std::u16string Format(const char16_t* pszFormat, const struct tm& krtm, size_t* pcch = nullptr) {
    // The buffer starts as "x", so an empty result proves that the call itself wrote the
    // terminator.
    WCHAR buffer[260] = {u'x', 0};
    const size_t cch = plat::u16ftime(buffer, 260, pszFormat, &krtm);
    if (pcch != nullptr) *pcch = cch;
    return buffer;
  }

 private:
  _invalid_parameter_handler m_pfnPrevious = nullptr;
};

// '#' drops leading zeros, and for %e the padding blank. The week numbers differ by rule: with day
// index 64 and weekday 2, %U gives (64 + 7 - 2) / 7 = 9 and %W, counting from Monday, (64 + 7 - 1)
// / 7 = 10.
TEST_F(WideTimeFormat, WritesThePlatformDialectAndDropsZerosAfterHash) {
  struct Case {
    const char16_t* pszFormat;
    std::u16string expected;
  } kCases[] = {
      {u"%Y-%m-%d %H:%M:%S", u"2024-03-05 09:07:03"},
      {u"%#Y-%#m-%#d %#H:%#M:%#S", u"2024-3-5 9:7:3"},
      {u"%I|%#I|%j|%#j|%y|%#y|%C", u"09|9|065|65|24|24|20"},
      {u"%D|%#D|%F|%#F", u"03/05/24|3/5/24|2024-03-05|2024-3-5"},
      {u"%R|%#R|%T|%#T", u"09:07|9:7|09:07:03|9:7:3"},
      {u"%e|%#e|%u|%w|%#w", u" 5|5|2|2|2"},
      {u"%U|%W|%V|%G|%g", u"09|10|10|2024|24"},
      {u"a%%b%nc%td|%#%", u"a%b\nc\td|%"},
      {u"\u00e9t\u00e9 \U0001F600", u"\u00e9t\u00e9 \U0001F600"},
      {u"", u""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.expected.begin(), c.expected.end()));
    size_t cch = 0;
    EXPECT_EQ(Format(c.pszFormat, Sample(), &cch), c.expected);
    // The count is in UTF-16 units without the terminator, so the emoji adds 2. The empty format
    // returns 0 and must still not reach the handler.
    EXPECT_EQ(cch, c.expected.size());
  }
  EXPECT_EQ(g_iHandlerCalls, 0);
}

TEST_F(WideTimeFormat, NamesAndLocaleFormsAreTheUserLocales) {
  const struct tm t = Sample();
  EXPECT_EQ(Format(u"%a|%A|%b|%B|%h|%p", t), LibraryText("%a|%A|%b|%B|%h|%p", t));
  // '#' has no effect on names and on the AM/PM text.
  EXPECT_EQ(Format(u"%#a|%#A|%#p", t), LibraryText("%a|%A|%p", t));
  EXPECT_EQ(Format(u"%c|%x|%X|%r", t), LibraryText("%c|%x|%X|%r", t));
  EXPECT_EQ(Format(u"%Ec|%EY|%Od|%OH", t), LibraryText("%Ec|%EY|%Od|%OH", t));
  // With '#', %x turns into the long date, its day without a leading zero, and %c into the same
  // date followed by the time.
  EXPECT_EQ(Format(u"%#x", t), LibraryText("%A, %B 5, 2024", t));
  EXPECT_EQ(Format(u"%#c", t), LibraryText("%A, %B 5, 2024 %X", t));
  // Hour 1 to 12 without a leading zero.
  EXPECT_EQ(Format(u"%#I:%M%p", t), u"9:07" + LibraryText("%p", t));
  struct tm midnight = t;
  // Hour 0 is 12 on the twelve-hour clock, not 0.
  midnight.tm_hour = 0;
  EXPECT_EQ(Format(u"%#I%p", midnight), u"12" + LibraryText("%p", midnight));
  EXPECT_EQ(g_iHandlerCalls, 0);
}

// Refused are unknown letters, a format that ends inside a conversion, E or O before a letter that
// does not take it, and extensions of other C libraries such as %k, %P, %s and %-d. In "%Y %Q %m"
// the valid year comes first, yet nothing of it may remain.
TEST_F(WideTimeFormat, RefusesUnknownConversionsThroughTheThreadsHandler) {
  const char16_t* const kFormats[] = {u"%Q", u"ab%", u"%#", u"%E", u"%#Q", u"%k", u"%l", u"%P", u"%s",
                                      u"%+", u"%-d", u"%Ed", u"%Oa", u"%OY", u"%E%", u"%Y %Q %m"};
  for (const char16_t* pszFormat : kFormats) {
    SCOPED_TRACE(std::string(pszFormat, pszFormat + std::char_traits<char16_t>::length(pszFormat)));
    // Reset for each format, so the check for 1 below means exactly one call per refusal.
    g_iHandlerCalls = 0;
    errno = 0;
    size_t cch = 99;
    EXPECT_EQ(Format(pszFormat, Sample(), &cch), u"");
    EXPECT_EQ(cch, 0u);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(g_iHandlerCalls, 1);
  }
}

// A bad field matters only to a conversion that reads it: day 0 fails %d but not %H, and weekday 7
// fails %#x, which prints the day's name, but not %x. Limits are tested from both sides: tm_year
// 8099 is year 9999 and passes, 8100 does not. Second 60 is refused.
TEST_F(WideTimeFormat, RefusesFieldsOutOfRangeOnlyWhereTheyAreRead) {
  struct Case {
    const char16_t* pszFormat;
    int tm::*pField;
    int iValue;
    bool fRefused;
  } kCases[] = {
      {u"%d", &tm::tm_mday, 0, true},     {u"%e", &tm::tm_mday, 32, true},  {u"%H", &tm::tm_mday, 0, false},
      {u"%m", &tm::tm_mon, 12, true},     {u"%b", &tm::tm_mon, -1, true},   {u"%H", &tm::tm_hour, 24, true},
      {u"%p", &tm::tm_hour, -1, true},    {u"%M", &tm::tm_min, 60, true},   {u"%S", &tm::tm_sec, 60, true},
      {u"%Y", &tm::tm_year, 8100, true},  {u"%Y", &tm::tm_year, 8099, false}, {u"%y", &tm::tm_year, -1901, true},
      {u"%a", &tm::tm_wday, 7, true},     {u"%#x", &tm::tm_wday, 7, true},  {u"%x", &tm::tm_wday, 7, false},
      {u"%j", &tm::tm_yday, 366, true},   {u"%j", &tm::tm_yday, 365, false}, {u"%T", &tm::tm_sec, -1, true},
      {u"%c", &tm::tm_mday, 0, true},     {u"%z%Z%%%n", &tm::tm_mday, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.pszFormat, c.pszFormat + std::char_traits<char16_t>::length(c.pszFormat)) + " " +
                 std::to_string(c.iValue));
    struct tm t = Sample();
    // Each row spoils one field of a fresh sample, so a refusal can come only from that field.
    t.*c.pField = c.iValue;
    g_iHandlerCalls = 0;
    size_t cch = 0;
    const std::u16string text = Format(c.pszFormat, t, &cch);
    EXPECT_EQ(g_iHandlerCalls, c.fRefused ? 1 : 0);
    EXPECT_EQ(cch == 0 && text.empty(), c.fRefused);
  }
}

TEST_F(WideTimeFormat, NullArgumentsAreRefusedAndTooLongTextIsNot) {
  const struct tm t = Sample();
  WCHAR buffer[8] = {u'x', 0};
  EXPECT_EQ(plat::u16ftime(nullptr, 8, u"%Y", &t), 0u);
  EXPECT_EQ(plat::u16ftime(buffer, 0, u"%Y", &t), 0u);
  EXPECT_EQ(plat::u16ftime(buffer, 8, nullptr, &t), 0u);
  EXPECT_EQ(plat::u16ftime(buffer, 8, u"%Y", nullptr), 0u);
  EXPECT_EQ(g_iHandlerCalls, 4);
  // The calls with a usable buffer replaced the initial 'x' by a terminator although they were
  // refused.
  EXPECT_EQ(buffer[0], 0);

  g_iHandlerCalls = 0;
  errno = 0;
  EXPECT_EQ(plat::u16ftime(buffer, 8, u"%Y-%m-%d", &t), 0u);  // 10 units and the terminator
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(plat::u16ftime(buffer, 8, u"%H:%M:%S", &t), 0u);  // 8 units: no room for the terminator
  EXPECT_EQ(plat::u16ftime(buffer, 8, u"%H:%M:%", &t), 0u);   // refused, not too long
  // Of the calls since the reset only the one ending in a bare '%' reaches the handler; lack of
  // room is reported by ERANGE alone.
  EXPECT_EQ(g_iHandlerCalls, 1);
  EXPECT_EQ(plat::u16ftime(buffer, 8, u"%H:%M", &t), 5u);
  EXPECT_EQ(std::u16string(buffer), u"09:07");
}

TEST_F(WideTimeFormat, TheHandlerIsThePerThreadOne) {
  EXPECT_EQ(_get_thread_local_invalid_parameter_handler(), &CountingHandler);
  std::thread other([] {
    // A new thread starts without a handler, whatever the main thread has set.
    EXPECT_EQ(_get_thread_local_invalid_parameter_handler(), nullptr);
    WCHAR buffer[8];
    const struct tm t = Sample();
    // errno belongs to the thread, so it is cleared and checked in here.
    errno = 0;
    // No handler on this thread: refused all the same, and the process goes on.
    EXPECT_EQ(plat::u16ftime(buffer, 8, u"%Q", &t), 0u);
    EXPECT_EQ(errno, EINVAL);
  });
  other.join();
  EXPECT_EQ(g_iHandlerCalls, 0);
  // Setting returns the handler it replaces. The second call installs the counting one again,
  // which leaves the thread as SetUp did.
  EXPECT_EQ(_set_thread_local_invalid_parameter_handler(nullptr), &CountingHandler);
  EXPECT_EQ(_set_thread_local_invalid_parameter_handler(&CountingHandler), nullptr);
}

}  // namespace
