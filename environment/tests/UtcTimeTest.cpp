/*
 * Checks time conversion against fixed instants under chosen time zones. Most tests put a
 * ZoneScope in place first, because the conversions read the process's TZ setting, and then set a
 * UtcTime from seconds, a broken-down time or ISO 8601 text and read it back in another form.
 * Later tests use Read and Fields to turn one parse into a comparable string, and count recorded
 * output lines to see that failures are reported. The C library and a Python child process serve
 * as independent judges of the written text. The zone is process-wide state, so scopes must nest
 * and end in reverse order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

#include "CXString.h"
#include "ScratchFolder.h"
#include "TestText.h"
#include "UtcTime.h"

namespace {

using ordantest::Str;

// Runs with the process's time zone set to the rule given, restored after.
class ZoneScope {
 public:
  // The old value is copied into m_sOld before setenv runs, because setenv may invalidate the
  // pointer getenv returned. tzset then makes the C library take up the new rule.
  explicit ZoneScope(const char* pszZone) {
    const char* pszOld = std::getenv("TZ");
    m_fHadOld = pszOld != nullptr;
    if (m_fHadOld) m_sOld = pszOld;
    setenv("TZ", pszZone, 1);
    tzset();
  }
  // A variable that was not set before is removed again, not left with a value, and tzset has to
  // follow either way or the C library would go on using the scope's rule.
  ~ZoneScope() {
    if (m_fHadOld)
      setenv("TZ", m_sOld.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool m_fHadOld = false;
  std::string m_sOld;
};

}  // namespace

TEST(UtcTimeTest, SecondsRoundTripWithoutZone) {
  // POSIX zone rules count hours west of Greenwich, so the sign looks reversed: "<+0530>-5:30" is
  // five and a half hours ahead of UTC and "<-05>5" is five hours behind. The same seconds must
  // give the same UTC text under each.
  for (const char* pszZone : {"UTC0", "<+0530>-5:30", "<-05>5"}) {
    SCOPED_TRACE(pszZone);
    ZoneScope oZone(pszZone);
    UtcTime oTime;
    oTime.SetWithTime64(1710498645);
    EXPECT_EQ(oTime.GetAsTime64(), 1710498645);
    EXPECT_EQ(Str(oTime.GetAsIso8601StringInUTC()), u"2024-03-15T10:30:45Z");
    const struct tm tmUtc = oTime.GetTimeInUtc();
    EXPECT_EQ(tmUtc.tm_hour, 10);
    EXPECT_EQ(tmUtc.tm_isdst, 0);
  }
}

TEST(UtcTimeTest, CurrentZoneAndText) {
  {
    ZoneScope oZone("<+0530>-5:30");
    LONG lHours = 0, lMinutes = 0;
    // Starts as true so that the expectation below proves the call writes the flag.
    bool fDaylight = true;
    UtcTime::GetCurrentTimeZoneInformation(lHours, lMinutes, fDaylight);
    EXPECT_EQ(lHours, 5);
    EXPECT_EQ(lMinutes, 30);
    EXPECT_FALSE(fDaylight);
    UtcTime oTime;
    oTime.SetWithTime64(1710498645);
    EXPECT_EQ(Str(oTime.GetAsIso8601String()), u"2024-03-15T16:00:45+05:30");
    // Setting from seconds states no original zone, so the dump shows 0 minutes as unknown, while
    // the clock before it is in the current zone: 10:30:45 UTC plus 5:30 is 16:00:45.
    EXPECT_EQ(Str(oTime.GetDumpDisplayString(false)),
              u"2024-03-15T16:00:45+05:30 [time zone minutes: 0 (unknown)]");
    // A default-constructed value does take the current zone as its own: 5 * 60 + 30 = 330
    // minutes, marked known.
    const UtcTime oNow;
    EXPECT_NE(Str(oNow.GetDumpDisplayString(false)).find(u"[time zone minutes: 330 (known)]"),
              std::u16string::npos);
  }
  {
    ZoneScope oZone("<-03>3");
    LONG lHours = 0, lMinutes = 0;
    bool fDaylight = true;
    UtcTime::GetCurrentTimeZoneInformation(lHours, lMinutes, fDaylight);
    EXPECT_EQ(lHours, -3);
    EXPECT_EQ(lMinutes, 0);
    UtcTime oTime;
    oTime.SetWithTime64(0);
    // Second 0 seen three hours behind UTC falls on the evening before, so the date and year
    // change along with the hour.
    EXPECT_EQ(Str(oTime.GetAsIso8601String()), u"1969-12-31T21:00:00-03:00");
  }
  // With no offset from UTC the local text ends in Z, not in +00:00.
  ZoneScope oUtc("UTC0");
  UtcTime oTime;
  oTime.SetWithTime64(0);
  EXPECT_EQ(Str(oTime.GetAsIso8601String()), u"1970-01-01T00:00:00Z");
}

// A wall clock of the current zone names the instant under the offset in
// effect now (the platform's current zone information), and reads back as
// the same wall clock, on either side of a daylight-time change.
TEST(UtcTimeTest, LocalWallClocksRoundTripInTheCurrentZone) {
  struct Case {
    const char* pszZone;
    int iYear, iMonth, iDay, iHour, iMinute;
  };
  // The two CET cases lie in winter and summer, so whatever the season of the run, one of them is
  // on the other side of the daylight-time change from now.
  const Case cases[] = {
      {"<+0530>-5:30", 2024, 3, 15, 0, 0},
      {"<-05>5", 2024, 12, 31, 23, 59},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 2024, 1, 10, 0, 0},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 2024, 7, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pszZone) + " month " + std::to_string(c.iMonth));
    ZoneScope oZone(c.pszZone);
    struct tm tmLocal = {};
    tmLocal.tm_year = c.iYear - 1900;
    tmLocal.tm_mon = c.iMonth - 1;
    tmLocal.tm_mday = c.iDay;
    tmLocal.tm_hour = c.iHour;
    tmLocal.tm_min = c.iMinute;
    LONG lHours = 0, lMinutes = 0;
    bool fDaylight = false;
    UtcTime::GetCurrentTimeZoneInformation(lHours, lMinutes, fDaylight);
    // The sign is carried by the hours, so the minutes have to be given the same sign before they
    // are added: 5 and 30 make 19800 seconds, -5 and 0 make -18000.
    const LONG kiOffsetSeconds = lHours * 3600 + (lHours < 0 ? -lMinutes : lMinutes) * 60;
    // timegm writes normalised fields back into its argument, so it works on a copy and tmLocal
    // stays intact for the comparisons below.
    struct tm tmAsUtc = tmLocal;
    UtcTime oTime;
    oTime.SetWithTmStructInCurrentTimeZone(tmLocal);
    // Reading the wall clock as if it were UTC and taking the offset off gives the instant:
    // 2024-03-15 00:00 at +05:30 is 18:30 UTC on the 14th.
    EXPECT_EQ(oTime.GetAsTime64(), static_cast<LONG64>(timegm(&tmAsUtc)) - kiOffsetSeconds);
    const struct tm tmBack = oTime.GetTimeInCurrentTimeZone();
    EXPECT_EQ(tmBack.tm_year, tmLocal.tm_year);
    EXPECT_EQ(tmBack.tm_mon, tmLocal.tm_mon);
    EXPECT_EQ(tmBack.tm_mday, tmLocal.tm_mday);
    EXPECT_EQ(tmBack.tm_hour, tmLocal.tm_hour);
    EXPECT_EQ(tmBack.tm_min, tmLocal.tm_min);
    EXPECT_EQ(tmBack.tm_sec, 0);
  }
}

TEST(UtcTimeTest, ComparisonAndFailedConversion) {
  UtcTime oEarly, oLate, oSame;
  oEarly.SetWithTime64(1000);
  oLate.SetWithTime64(2000);
  oSame.SetWithTime64(1000);
  EXPECT_TRUE(oEarly < oLate);
  EXPECT_FALSE(oLate < oEarly);
  EXPECT_TRUE(oEarly == oSame);
  EXPECT_FALSE(oEarly == oLate);
  // Seconds the runtime cannot break down leave the value as it was.
  UtcTime oKept(oEarly);
  // The year for this many seconds does not fit the int in tm_year, so the conversion has to fail.
  oKept.SetWithTime64(0x7FFFFFFFFFFFFFFFLL);
  EXPECT_TRUE(oKept == oEarly);
  struct tm tmOut = {};
  EXPECT_FALSE(UtcTime::ThreadSafe_gmtime64(0x7FFFFFFFFFFFFFFFLL, tmOut));
  // The locked mktime normalises its argument.
  struct tm tmJan32 = {};
  // tm_year counts from 1900 and tm_mon from 0, so this is 32 January 2024, which becomes 1
  // February. The -1 in tm_isdst leaves it to mktime to work out whether daylight time applies.
  tmJan32.tm_year = 124;
  tmJan32.tm_mday = 32;
  tmJan32.tm_isdst = -1;
  UtcTime::ThreadSafe_mktime64(tmJan32);
  EXPECT_EQ(tmJan32.tm_mon, 1);
  EXPECT_EQ(tmJan32.tm_mday, 1);
}

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "PlatformTime.h"

namespace {

// Collects the outputs of one parse: the broken-down time, whether the text stated its zone, and
// the offset in minutes east of UTC.
struct Reading {
  struct tm tm;
  bool known;
  int offset;
};

// Returns the parser's own result, and r is handed straight through, so a caller can preset it and
// see whether a failed parse wrote to it. With fConvert false the fields stay as the text has
// them, not shifted to UTC.
bool Read(const char16_t* psz, Reading& r, bool fConvert = true) {
  UtcTime o;
  return o.ConvertIso8601StringToTmStructInUtc(CXString(psz), r.tm, r.known, r.offset, fConvert);
}

// Adds back the 1900 and the 1 that struct tm leaves off, so expected values can be written as
// ordinary dates.
std::string Fields(const struct tm& t) {
  char sz[64];
  std::snprintf(sz, sizeof(sz), "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return sz;
}

using UtcTimeIsoTest = regkeytest::RegistryKeyTest;

TEST_F(UtcTimeIsoTest, ReadingConvertsToUtcAndKeepsTheStatedZone) {
  ZoneScope oZone("CET-1");
  // Text without a zone is read in the current one, so 10:30 becomes 09:30 UTC with offset 60 and
  // known false. +00:00 also counts as unknown, while Z is known. Fractions round to the nearest
  // second: .678 gives 46, .4999 stays at 45, and 59.5 carries into the next day. A day past the
  // month's end rolls over, so 31 February 2024 is 2 March.
  struct Case {
    const char16_t* text;
    const char* utc;
    bool known;
    int offset;
  } kCases[] = {
      {u"2024-03-15T10:30:45Z", "2024-03-15 10:30:45", true, 0},
      {u"2024-03-15 10:30", "2024-03-15 09:30:00", false, 60},
      {u"2024-03-15T10:30:45.678+01:00", "2024-03-15 09:30:46", true, 60},
      {u"2024-3-5T9:5-05", "2024-03-05 14:05:00", true, -300},
      {u"2024-03-15T10:30:45+00:00", "2024-03-15 10:30:45", false, 0},
      {u"2024-03-15T23:59:59.5Z", "2024-03-16 00:00:00", true, 0},
      {u"02024-003-0015T0010:0030Z", "2024-03-15 10:30:00", true, 0},
      {u"+2024-+03-+15T+10:+30:+45Z", "2024-03-15 10:30:45", true, 0},
      {u"2024-03-15T10:30:45.4999Z", "2024-03-15 10:30:45", true, 0},
      {u"2024-03-15T24:00Z", "2024-03-16 00:00:00", true, 0},
      {u"2024-12-31T24:00:00Z", "2025-01-01 00:00:00", true, 0},
      {u"2024-02-31T12:00Z", "2024-03-02 12:00:00", true, 0},
      {u"2024-03-15T10:30+05:30", "2024-03-15 05:00:00", true, 330},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Str(CXString(c.text)).size());
    Reading r{};
    ASSERT_TRUE(Read(c.text, r));
    EXPECT_EQ(c.utc, Fields(r.tm));
    EXPECT_EQ(c.known, r.known);
    EXPECT_EQ(c.offset, r.offset);
    EXPECT_EQ(0, r.tm.tm_isdst);
  }
  Reading r{};
  // Without conversion the clock stays at 10:30:45, but the offset of 300 minutes and the known
  // flag are still reported.
  ASSERT_TRUE(Read(u"2024-03-15T10:30:45+05:00", r, false));
  EXPECT_EQ("2024-03-15 10:30:45", Fields(r.tm));
  EXPECT_EQ(300, r.offset);
  EXPECT_TRUE(r.known);
}

TEST_F(UtcTimeIsoTest, MalformedTextsFailAndLeaveTheOutputs) {
  // Among the refusals are a date without a time, an offset without its colon, a point with no
  // digits after it, second 60, a lower-case t and trailing text. Hour 24 is accepted for exactly
  // midnight, so 24:30 and 24:00:01 fail. The very long year checks that a number too large for
  // its type is refused and does not wrap.
  const char16_t* kTexts[] = {u"2024-03-15", u"2024-03-15T10:30:45+0100", u"2024-03-15T10:30:45 +01:00",
                              u"2024-03-15T10:30:45.Z", u"2024-03-15T10:30:60Z", u"1899-12-31T23:59Z",
                              u"2024-00-10T10:00Z", u"2024-03-15t10:30Z", u"2024-03-15T10:30:45Zx",
                              u"", u"+", u"2024X", u"2024-03-15T24:30Z", u"2024-03-15T24:00:01Z",
                              u"99999999999999999999999-01-01T00:00Z", u"2024-03-15T10:30+24:00",
                              u"2024-03-15T10:30+01:60", u"2024-03-15T10:30-"};
  for (const char16_t* psz : kTexts) {
    SCOPED_TRACE(Str(CXString(psz)).size());
    Reading r{};
    // Marker values that the parser would overwrite if it stored anything before it had accepted
    // the whole text.
    r.tm.tm_year = 77;
    r.offset = 5;
    // Recorded lines add up over the loop, so the count is compared with the one just before the
    // call: each failure reports exactly once.
    const int iBefore = regkeytest::CountOutputLinesContaining(u"Failed to parse ISO8601 string:");
    EXPECT_FALSE(Read(psz, r));
    EXPECT_EQ(77, r.tm.tm_year);
    EXPECT_EQ(5, r.offset);
    EXPECT_EQ(iBefore + 1, regkeytest::CountOutputLinesContaining(u"Failed to parse ISO8601 string:"));
  }
  // A failed set leaves the earlier value in place, as a failed parse leaves its outputs.
  UtcTime oValue(CXString(u"2024-03-15T10:30:45Z"));
  EXPECT_FALSE(oValue.SetWithIso8601String(CXString(u"nonsense"), true));
  EXPECT_EQ(u"2024-03-15T10:30:45Z", Str(oValue.GetAsIso8601StringInUTC()));
}

// A UTC text is the year padded to four places and two digits for each other
// field, for any instant the platform can break down, as the C library
// prints the same fields.
TEST_F(UtcTimeIsoTest, UtcTextsAreTheFieldsAsTheCLibraryPrintsThem) {
  // The values straddle changes in the year's width: 253402300799 is the last second of year 9999
  // and the next one needs five digits, while -30610224001 is the last second of year 999.
  const long long kaTimes[] = {0,           951782400,     1710498645,   253402300799,
                               -30610224000, -30610224001, 253402300800, -62135596800, 4102444799};
  for (long long ll : kaTimes) {
    SCOPED_TRACE(ll);
    const time_t kt = static_cast<time_t>(ll);
    struct tm tmUtc {};
    ASSERT_NE(gmtime_r(&kt, &tmUtc), nullptr);
    char sz[64];
    // %4d pads with spaces, not zeros, so year 1 is expected as three spaces and a 1.
    std::snprintf(sz, sizeof sz, "%4d-%02d-%02dT%02d:%02d:%02dZ", tmUtc.tm_year + 1900, tmUtc.tm_mon + 1,
                  tmUtc.tm_mday, tmUtc.tm_hour, tmUtc.tm_min, tmUtc.tm_sec);
    UtcTime oValue;
    oValue.SetWithTime64(ll);
    EXPECT_EQ(std::u16string(sz, sz + std::strlen(sz)), Str(oValue.GetAsIso8601StringInUTC()));
  }
}

TEST_F(UtcTimeIsoTest, WrittenTextsReadBackInEveryZone) {
  ZoneScope oZone("CET-1");
  const char16_t* kTexts[] = {u"2024-03-15T10:30:45Z", u"2024-03-15T10:30:45+05:30", u"2024-03-15T10:30:45-09:30",
                              u"1999-12-31T23:59:59+14:00", u"2038-01-19T03:14:08-12:00"};
  for (const char16_t* psz : kTexts) {
    SCOPED_TRACE(Str(CXString(psz)).size());
    const UtcTime oValue{CXString(psz)};
    bool fKnown = false, fDaylight = false;
    int iOffset = 0;
    EXPECT_EQ(std::u16string(psz), Str(oValue.GetAsIso8601StringInOriginalTimeZone(fKnown, iOffset, fDaylight)));
    const UtcTime oBack{oValue.GetAsIso8601StringInUTC()};
    // oBack was read from a Z text and oValue from one with its own offset, so equality here
    // depends on the instant and not on the stated zone.
    EXPECT_TRUE(oBack == oValue);
  }
  const UtcTime oValue{CXString(u"2024-03-15T10:30:00Z")};
  EXPECT_EQ(u"2024-03-15T11:30:00+01:00 [time zone minutes: 0 (known)]", Str(oValue.GetDumpDisplayString(false)));
}

TEST_F(UtcTimeIsoTest, ClockDifferencesAndReassignedZones) {
  ZoneScope oZone("CET-1");
  const UtcTime oParis{CXString(u"2024-03-15T10:00+01:00")};
  const UtcTime oNewYork{CXString(u"2024-03-15T10:00-05:00")};
  // Both clocks show 10:00, so the plain difference is 0. In UTC they are 09:00 and 15:00, which
  // is 6 * 3600 = 21600 seconds, positive because the argument is the later one.
  EXPECT_EQ(0, oParis.GetDeltaInSecondsBetweenTwoClocks(oNewYork));
  EXPECT_EQ(21600, oParis.GetDeltaInSecondsBetweenTwoClocksUsingUTC(oNewYork));

  UtcTime oValue{CXString(u"2024-03-15T10:00+01:00")};
  // Changing the zone keeps the clock reading and moves the instant: 10:00 stays 10:00, but at
  // -05:00 that is 15:00 UTC.
  EXPECT_TRUE(oValue.SetOriginalTimeZoneOffset(-300));
  EXPECT_EQ(u"2024-03-15T15:00:00Z", Str(oValue.GetAsIso8601StringInUTC()));
  UtcTime oUnknown{CXString(u"2024-03-15T10:00+00:00")};
  // The first call turns an unknown zone into a known one with the same 0 minutes, which counts as
  // a change. The second finds nothing to change and returns false.
  EXPECT_TRUE(oUnknown.SetOriginalTimeZoneOffset(0));
  EXPECT_FALSE(oUnknown.SetOriginalTimeZoneOffset(0));

  // Shifts are taken in 64 bits: a large count of days does not wrap.
  UtcTime oShift{CXString(u"2000-01-01T00:00Z")};
  // 30000 days are 2,592,000,000 seconds, more than a signed 32-bit integer holds.
  oShift.ModifyTimeInDays(30000);
  EXPECT_EQ(u"2082-02-19T00:00:00Z", Str(oShift.GetAsIso8601StringInUTC()));
  oShift.ModifyTimeInMinutes(-60 * 24 * 30000);
  EXPECT_EQ(u"2000-01-01T00:00:00Z", Str(oShift.GetAsIso8601StringInUTC()));
}

TEST_F(UtcTimeIsoTest, ZonePairsFollowTheRulesAtTheTime) {
  struct Case {
    const char* zone;
    WORD month;
    LONG hours, minutes;
    bool daylight;
  } kCases[] = {{"Europe/Berlin", 1, 1, 0, false},   {"Europe/Berlin", 7, 2, 0, true},
                {"Asia/Kolkata", 1, 5, 30, false},   {"Australia/Lord_Howe", 1, 11, 0, true},
                {"America/New_York", 1, -5, 0, false}, {"UTC", 7, 0, 0, false}};
  plat::FakeClock oClock;
  // Zone information depends on the current time, so the clock is replaced to choose the season.
  // oClock is declared first and so outlives the scope that refers to it.
  plat::ScopedClockForTesting oScope(oClock);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.zone);
    ZoneScope oZone(c.zone);
    SYSTEMTIME st{2024, c.month, 0, 15, 12, 0, 0, 0};
    ASSERT_TRUE(oClock.SetSystemTime(st));
    // 99 is no expected result, so a zero in the table has to come from the call.
    LONG lHours = 99, lMinutes = 99;
    bool fDaylight = false;
    UtcTime::GetCurrentTimeZoneInformation(lHours, lMinutes, fDaylight);
    EXPECT_EQ(c.hours, lHours);
    EXPECT_EQ(c.minutes, lMinutes);
    EXPECT_EQ(c.daylight, fDaylight);
  }
  // Lord Howe's half-hour daylight bias is written normalised.
  ZoneScope oZone("Australia/Lord_Howe");
  SYSTEMTIME st{2024, 1, 0, 15, 12, 0, 0, 0};
  ASSERT_TRUE(oClock.SetSystemTime(st));
  EXPECT_EQ(u"2024-01-15T23:00:00+11:00", Str(UtcTime{CXString(u"2024-01-15T12:00Z")}.GetAsIso8601String()));
}

TEST_F(UtcTimeIsoTest, TheCWrappersRefuseNullPointersAndFormatUsesTheLocale) {
  struct tm t {};
  const LONG64 t64 = 0;
  EXPECT_EQ(0, C_ThreadSafe_gmtime(nullptr, &t));
  EXPECT_EQ(0, C_ThreadSafe_localtime64(&t64, nullptr));
  EXPECT_EQ(0, C_ThreadSafe_mktime(nullptr));
  EXPECT_EQ(1, C_ThreadSafe_gmtime64(&t64, &t));
  EXPECT_EQ(70, t.tm_year);
  const UtcTime oValue{CXString(u"2024-03-15T10:30:45Z")};
  EXPECT_EQ(u"2024-03-15 10:30:45", Str(oValue.FormatTimeInUtc(CXString(u"%Y-%m-%d %H:%M:%S"))));
  EXPECT_TRUE(oValue.FormatTimeInUtc(CXString()).IsEmpty());
  struct tm tmMarch {};
  tmMarch.tm_year = 124;
  tmMarch.tm_mon = 2;
  tmMarch.tm_mday = 1;
  {
    // UTC has no daylight changes that could shift the one-second step back over the leap day.
    ZoneScope oZone("UTC");
    UtcTime::ModifyTimeInSeconds(tmMarch, 0, 0, -1);
  }
  EXPECT_EQ("2024-02-29 23:59:59", Fields(tmMarch));
}

}  // namespace

#include <cstdio>

#include "../../testsupport/PeerProgram.h"

namespace {

// Python's own ISO 8601 reader judges what the writer produces: each text
// must name the same instant as the value.
TEST_F(UtcTimeIsoTest, PythonReadsTheWrittenTextsAsTheSameInstants) {
  if (std::system("python3 -c 'import datetime' >/dev/null 2>&1") != 0) ORDAN_PEER_MISSING("python3");
  ZoneScope oZone("CET-1");
  std::string strInput;
  std::vector<LONG64> vExpected;
  // 2147483648 is one more than the largest signed 32-bit value.
  for (LONG64 t64 : {0LL, 951782400LL, 1710498645LL, 2147483648LL, 4102444799LL}) {
    for (int iOffset : {0, 60, -300, 330, -570, 840}) {
      UtcTime oValue;
      oValue.SetWithTime64(t64);
      oValue.SetOriginalTimeZoneOffset(iOffset);
      bool fKnown = false, fDaylight = false;
      int iOut = 0;
      const std::u16string str = Str(oValue.GetAsIso8601StringInOriginalTimeZone(fKnown, iOut, fDaylight));
      strInput += std::string(str.begin(), str.end()) + "\n";
      // Read after the zone was set, because SetOriginalTimeZoneOffset can move the instant away
      // from t64.
      vExpected.push_back(oValue.GetAsTime64());
    }
  }
  std::string strInputTemplate = ordantest::TempTemplate("ordan-iso-XXXXXX");
  // mkstemp fills in the X characters in place, so it needs the string's own writable buffer,
  // which from then on holds the real file name.
  char* achInput = strInputTemplate.data();
  const int fd = mkstemp(achInput);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(static_cast<ssize_t>(strInput.size()), write(fd, strInput.data(), strInput.size()));
  close(fd);
  // Z is rewritten as +00:00 because fromisoformat in older Python releases does not take it.
  const std::string strCommand = std::string("python3 -c \"import datetime,sys\nfor l in open(sys.argv[1]):\n"
                                             "  print(int(datetime.datetime.fromisoformat(l.strip().replace('Z','+00:00')).timestamp()))\" ") +
                                 achInput;
  FILE* pPipe = popen(strCommand.c_str(), "r");
  ASSERT_NE(nullptr, pPipe);
  std::vector<LONG64> vRead;
  long long ll = 0;
  while (std::fscanf(pPipe, "%lld", &ll) == 1) vRead.push_back(ll);
  // pclose waits for Python and returns its exit status, so an exception on any line shows here as
  // well as in a shorter list.
  EXPECT_EQ(0, pclose(pPipe));
  std::remove(achInput);
  EXPECT_EQ(vExpected, vRead);
}

}  // namespace
