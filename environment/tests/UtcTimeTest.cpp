#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "CXString.h"
#include "UtcTime.h"

namespace {

std::u16string Str(const CXString& s) { return std::u16string(s.GetLpcwstr(), s.GetLength()); }

// Runs with the process's time zone set to the rule given, restored after.
class ZoneScope {
 public:
  explicit ZoneScope(const char* pszZone) {
    const char* pszOld = std::getenv("TZ");
    m_fHadOld = pszOld != nullptr;
    if (m_fHadOld) m_sOld = pszOld;
    setenv("TZ", pszZone, 1);
    tzset();
  }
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
    bool fDaylight = true;
    UtcTime::GetCurrentTimeZoneInformation(lHours, lMinutes, fDaylight);
    EXPECT_EQ(lHours, 5);
    EXPECT_EQ(lMinutes, 30);
    EXPECT_FALSE(fDaylight);
    UtcTime oTime;
    oTime.SetWithTime64(1710498645);
    EXPECT_EQ(Str(oTime.GetAsIso8601String()), u"2024-03-15T16:00:45+05:30");
    EXPECT_EQ(Str(oTime.GetDumpDisplayString(false)),
              u"2024-03-15T16:00:45+05:30 [time zone minutes: 0 (unknown)]");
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
    EXPECT_EQ(Str(oTime.GetAsIso8601String()), u"1969-12-31T21:00:00-03:00");
  }
  ZoneScope oUtc("UTC0");
  UtcTime oTime;
  oTime.SetWithTime64(0);
  EXPECT_EQ(Str(oTime.GetAsIso8601String()), u"1970-01-01T00:00:00Z");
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
  oKept.SetWithTime64(0x7FFFFFFFFFFFFFFFLL);
  EXPECT_TRUE(oKept == oEarly);
  struct tm tmOut = {};
  EXPECT_FALSE(UtcTime::ThreadSafe_gmtime64(0x7FFFFFFFFFFFFFFFLL, tmOut));
  // The locked mktime normalises its argument.
  struct tm tmJan32 = {};
  tmJan32.tm_year = 124;
  tmJan32.tm_mday = 32;
  tmJan32.tm_isdst = -1;
  UtcTime::ThreadSafe_mktime64(tmJan32);
  EXPECT_EQ(tmJan32.tm_mon, 1);
  EXPECT_EQ(tmJan32.tm_mday, 1);
}
