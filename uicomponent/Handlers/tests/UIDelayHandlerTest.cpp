/*
 * Tests the hold-until time of a job and of a fax against the hour, minute and half-day fields
 * that the interface shows for it. A DelayModel pins what the results depend on, namely the clock,
 * the time zone and the 12- or 24-hour setting, and then builds a model around one UIDelayHandler.
 * The tests write on one side, either the hold time or the interface fields, and read the other
 * side back through the model. Fax features use the same names under the "fax-out-col/" prefix and
 * add a send choice. The zone and the locale setting are process-wide, so the model's destructor
 * puts them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "CXString.h"
#include "DateTimeFeatureRef.h"
#include "HandlerTestModel.h"
#include "PlatformTime.h"
#include "PlatformVersion.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "UIDelayHandler.h"
#include "UtcTime.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// The job and the fax hold-until times; the clock at 2024-03-15 10:00 UTC,
// local time UTC, the user's clock 12-hour or 24-hour.
class DelayModel {
 public:
  // The order matters: the zone, the clock and the locale setting are in place before Build, so
  // the handler already integrates under them.
  explicit DelayModel(bool f24) : m_oClockScope(m_oClock) {
    const char* kpszZone = std::getenv("TZ");
    // Remembers whether TZ existed at all, since an unset TZ and an empty one are different states
    // to restore. The text is copied at once because the later setenv may invalidate the pointer
    // that getenv returned.
    m_fHadZone = kpszZone != nullptr;
    if (m_fHadZone) m_sZone = kpszZone;
    setenv("TZ", "UTC", 1);
    // The C library takes over a changed TZ for certain only after tzset, so both the setting and
    // the restoring call it.
    tzset();
    // SYSTEMTIME has the weekday between month and day: the 0 is the weekday field, 15 the day of
    // the month and 10 the hour.
    const SYSTEMTIME kst{2024, 3, 0, 15, 10, 0, 0, 0};
    m_oClock.SetSystemTime(kst);
    plat::SetLocaleInfoForTesting(LOCALE_ITIME, f24 ? u"1" : u"0");
    m_o.Build(
        [](SourceDataIntegratorInterfaces& ro) {
          Supported(ro, u"", {u"job-hold-until-time", u"fax-out-col"});
          Supported(ro, u"fax-out-col", {u"job-hold-until-time"});
        },
        {&m_oHandler});
  }
  ~DelayModel() {
    // A zone that was not set before is removed again instead of being left as an empty string.
    m_fHadZone ? setenv("TZ", m_sZone.c_str(), 1) : unsetenv("TZ");
    tzset();
    plat::ResetLocaleInfoForTesting();
  }
  // A copy would run the destructor's restoring a second time, so copying is ruled out.
  DelayModel(const DelayModel&) = delete;
  DelayModel& operator=(const DelayModel&) = delete;

  DataModelManager& R() { return m_o.Model(); }
  HandlerModel& M() { return m_o; }
  UIDelayHandler& H() { return m_oHandler; }
  std::u16string Text(const std::u16string& ks) {
    CXString cs;
    R().GetStringFeature(Path(ks)).GetValue(cs, DM::E_UNSUPPORTED_OK);
    return std::u16string(cs.GetLpcwstr());
  }
  void SetText(const std::u16string& ks, const char16_t* psz) { R().GetStringFeature(Path(ks)).SetValue(CXString(psz)); }
  // The hold time as local day, hour and minute; false when unspecified.
  bool Time(const std::u16string& ks, int& riDay, int& riHour, int& riMinute) {
    UtcTime o;
    // On false the three outputs keep their old values, so a caller has to test the result before
    // using them.
    if (!R().GetDateTimeFeature(Path(ks)).GetValue(o, DM::E_UNSUPPORTED_OK)) return false;
    const struct tm ktm = o.GetTimeInCurrentTimeZone();
    riDay = ktm.tm_mday;
    riHour = ktm.tm_hour;
    riMinute = ktm.tm_min;
    return true;
  }

 private:
  // The clock is declared before the scope that refers to it, so it is constructed first and
  // destroyed last.
  plat::FakeClock m_oClock;
  plat::ScopedClockForTesting m_oClockScope;
  bool m_fHadZone = false;
  std::string m_sZone;
  // Declared before m_o, so the handler still exists while the model that got its address in Build
  // is destroyed.
  UIDelayHandler m_oHandler;
  HandlerModel m_o;
};

}  // namespace

// Writes the hold time and reads the three fields. On the 12-hour clock 00:05 shows as 12:05 with
// 10580, and 12:30 as 12:30 with 10581. On the 24-hour clock the hour keeps two digits, "00" for
// midnight, and the half-day value still follows the time: 13:00 gives 10581.
TEST(UIDelayHandler, TheHoldTimeShowsOnTheUsersClock) {
  const struct {
    bool f24;
    const char16_t* pszTime;
    const char16_t* pszHour;
    const char16_t* pszMinute;
    int iHalf;
  } kaCases[] = {
      {false, u"2024-03-15T00:05:00Z", u"12", u"05", 10580}, {false, u"2024-03-15T12:30:00Z", u"12", u"30", 10581},
      {false, u"2024-03-15T23:59:00Z", u"11", u"59", 10581}, {true, u"2024-03-15T00:05:00Z", u"00", u"05", 10580},
      {true, u"2024-03-15T13:00:00Z", u"13", u"00", 10581},
  };
  for (const auto& k : kaCases) {
    // The first 16 characters are the date, hour and minute, such as 2024-03-15T00:05; they are
    // plain ASCII, so narrowing them loses nothing.
    SCOPED_TRACE(::testing::Message() << k.f24 << " " << std::string(k.pszTime, k.pszTime + 16).c_str());
    // A new model for each row, because the clock format is fixed in the constructor.
    DelayModel o(k.f24);
    ASSERT_TRUE(o.H().areJobDelayFeaturesEstablished());
    o.R().GetDateTimeFeature(Path(u"job-hold-until-time")).SetValue(UtcTime(CXString(k.pszTime)));
    EXPECT_EQ(o.Text(u"kvnd-priv-ui-delay-hour"), k.pszHour);
    EXPECT_EQ(o.Text(u"kvnd-priv-ui-delay-minute"), k.pszMinute);
    EXPECT_EQ(o.M().Option(u"kvnd-priv-ui-delay-am-pm"), k.iHalf);
  }
}

// The opposite direction: the fields are written and the hold time is read. The fields carry no
// date, so the day comes from the clock at 15 March 10:00. 09:59 is already past and lands on the
// 16th, while 13:00 is still ahead and stays on the 15th. On the 24-hour clock the half-day value
// has no say: 13:00 with 10580 is still 13:00.
TEST(UIDelayHandler, TheInterfaceTimeSetsTheHoldTimeWithinTheNextDay) {
  const struct {
    bool f24;
    const char16_t* pszHour;
    const char16_t* pszMinute;
    int iHalf;
    bool fRefused;  // true: reported, the older hold stays and the fields show it
    int iDay, iHour, iMinute;
  } kaCases[] = {
      {false, u"12", u"30", 10580, false, 16, 0, 30},  // past today: tomorrow
      {false, u"11", u"15", 10581, false, 15, 23, 15},
      {false, u"12", u"30", 10581, false, 15, 12, 30},
      {true, u"13", u"00", 10580, false, 15, 13, 0},
      {true, u"09", u"59", 10580, false, 16, 9, 59},
      {false, u"13", u"00", 10581, false, 15, 13, 0},  // 13 after the 12-hour rule is in the day
      // Out of the day's range or no number: never a day later, never the
      // older hold dropped.
      {true, u"25", u"00", 10580, true, 15, 11, 11},
      {true, u"24", u"00", 10580, true, 15, 11, 11},
      {false, u"24", u"00", 10581, true, 15, 11, 11},
      {true, u"12", u"60", 10580, true, 15, 11, 11},
      {false, u"12", u"60", 10580, true, 15, 11, 11},
      {true, u"10", u"60", 10580, true, 15, 11, 11},
      {true, u"ab", u"cd", 10580, true, 15, 11, 11},
      {true, u"-1", u"30", 10580, true, 15, 11, 11},
      {false, u"-1", u"30", 10581, true, 15, 11, 11},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&k - kaCases));
    DelayModel o(k.f24);
    // A hold first (15 March, 11:11), so that every case changes it.
    o.R().GetDateTimeFeature(Path(u"job-hold-until-time")).SetValue(UtcTime(CXString(u"2024-03-15T11:11:00Z")));
    // Cleared after the first hold is written, so the count below covers the three field writes
    // alone.
    recordedreports::ClearReports();
    // The three fields make one time, so they are written as one mass set. Written singly, the new
    // hour could be taken together with the older minute 11.
    o.R().BeginMassSet();
    o.SetText(u"kvnd-priv-ui-delay-hour", k.pszHour);
    o.SetText(u"kvnd-priv-ui-delay-minute", k.pszMinute);
    o.M().SetOptionNum(u"kvnd-priv-ui-delay-am-pm", k.iHalf);
    o.R().EndMassSet();
    int iDay = 0, iHour = 0, iMinute = 0;
    ASSERT_TRUE(o.Time(u"job-hold-until-time", iDay, iHour, iMinute));
    EXPECT_EQ(iDay, k.iDay);
    EXPECT_EQ(iHour, k.iHour);
    EXPECT_EQ(iMinute, k.iMinute);
    // A refused time is reported once for the whole mass set, not once for each field. Minute 60
    // is refused and not carried over: 10:60 must not turn into 11:00.
    EXPECT_EQ(recordedreports::CountReports(u"is no time of the day; the hold time stays as it was."),
              k.fRefused ? 1u : 0u);
    // After a refusal the fields must fall back to the 11:11 hold, which reads the same on both
    // clocks: 11, 11 and 10580.
    if (!k.fRefused) continue;
    EXPECT_EQ(o.Text(u"kvnd-priv-ui-delay-hour"), u"11");
    EXPECT_EQ(o.Text(u"kvnd-priv-ui-delay-minute"), u"11");
    EXPECT_EQ(o.M().Option(u"kvnd-priv-ui-delay-am-pm"), 10580);
  }
}

TEST(UIDelayHandler, ClearingTheMinuteMakesTheHoldTimeUnspecified) {
  DelayModel o(true);
  o.R().GetDateTimeFeature(Path(u"job-hold-until-time")).SetValue(UtcTime(CXString(u"2024-03-15T18:20:00Z")));
  int iDay = 0, iHour = 0, iMinute = 0;
  // Proves that a hold time exists first; otherwise the false result below would say nothing about
  // the clearing.
  ASSERT_TRUE(o.Time(u"job-hold-until-time", iDay, iHour, iMinute));
  // An empty minute means no time at all, unlike the letters "cd" in the table above, which are
  // refused and leave the older hold in place.
  o.SetText(u"kvnd-priv-ui-delay-minute", u"");
  EXPECT_FALSE(o.Time(u"job-hold-until-time", iDay, iHour, iMinute));
}

TEST(UIDelayHandler, FaxSendNowClearsTheFaxTimeAndSendAtSetsIt) {
  DelayModel o(true);
  ASSERT_TRUE(o.H().areFaxDelayFeaturesEstablished());
  // The send choice travels in the same mass set as the time, so 20:45 and "send at" take effect
  // together. 20:45 is later than the clock's 10:00.
  o.R().BeginMassSet();
  o.SetText(u"fax-out-col/kvnd-priv-ui-delay-hour", u"20");
  o.SetText(u"fax-out-col/kvnd-priv-ui-delay-minute", u"45");
  o.M().SetOptionNum(u"fax-out-col/kvnd-priv-ui-delay-am-pm", DM::VAL_PRIV_UI_DELAY_AM_PM_PM);
  o.M().SetOptionNum(u"fax-out-col/kvnd-priv-ui-fax-send", DM::VAL_PRIV_UI_FAX_SEND_AT);
  o.R().EndMassSet();
  int iDay = 0, iHour = 0, iMinute = 0;
  ASSERT_TRUE(o.Time(u"fax-out-col/job-hold-until-time", iDay, iHour, iMinute));
  EXPECT_EQ(iHour, 20);
  EXPECT_EQ(iMinute, 45);
  // Here the send choice changes alone. The hour and minute fields are not touched, yet the hold
  // time must become unspecified.
  o.M().SetOptionNum(u"fax-out-col/kvnd-priv-ui-fax-send", DM::VAL_PRIV_UI_FAX_SEND_NOW);
  EXPECT_FALSE(o.Time(u"fax-out-col/job-hold-until-time", iDay, iHour, iMinute));
}

TEST(UIDelayHandler, ASupportChangeBeforeTheIntegrationEstablishesNothing) {
  // This handler is not given to any model, so it has no interfaces to work with. It must survive
  // a support change for both hold times and a change of one of its own fields.
  UIDelayHandler oHandler;
  oHandler.ProcessNotification(CurrentChanges({u"job-hold-until-time", u"fax-out-col/job-hold-until-time"},
                                              DM::SETTINGS_CAPABILITIES, DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                               0);
  oHandler.ProcessNotification(CurrentChanges({u"kvnd-priv-ui-delay-hour"}), 0);
  EXPECT_FALSE(oHandler.areJobDelayFeaturesEstablished());
  EXPECT_FALSE(oHandler.areFaxDelayFeaturesEstablished());
}

// A cleared hold time leaves the interface's time as it was while a fax is
// set: reset to midnight, the job's observed private values would turn the
// cleared time into the next midnight. The fax form resets its own values
// (the fax then goes out at once) and its time stays cleared.
TEST(UIDelayHandler, AClearedHoldTimeStaysClearedWhileAFaxIsSet) {
  DelayModel o(false);
  o.R().GetDateTimeFeature(Path(u"job-hold-until-time")).SetValue(UtcTime(CXString(u"2024-03-15T18:20:00Z")));
  o.R().GetDateTimeFeature(Path(u"fax-out-col/job-hold-until-time")).SetValue(UtcTime(CXString(u"2024-03-15T20:45:00Z")));
  // Writing the fax time was enough to move the send choice to 10583; the test did not set it.
  // Once the time is cleared below, the choice reads 10582.
  ASSERT_EQ(o.M().Option(u"fax-out-col/kvnd-priv-ui-fax-send"), 10583);
  // The fax collection being specified is the condition under test, so it is checked before the
  // job's time is cleared.
  ASSERT_TRUE(o.R().GetListOfFeatures(Path(u"fax-out-col")).IsSpecified());

  o.R().GetDateTimeFeature(Path(u"job-hold-until-time")).SetIsSpecified(false, false);
  int iDay = 0, iHour = 0, iMinute = 0;
  EXPECT_FALSE(o.Time(u"job-hold-until-time", iDay, iHour, iMinute));
  // The fields still show the old hold on the 12-hour clock: 18:20 is 06, 20 and 10581.
  EXPECT_EQ(o.Text(u"kvnd-priv-ui-delay-hour"), u"06");
  EXPECT_EQ(o.Text(u"kvnd-priv-ui-delay-minute"), u"20");
  EXPECT_EQ(o.M().Option(u"kvnd-priv-ui-delay-am-pm"), 10581);

  // The fax fields, in contrast, go from 20:45 to 12, 00 and 10580, which is midnight on the
  // 12-hour clock. The hold time itself must not follow them.
  o.R().GetDateTimeFeature(Path(u"fax-out-col/job-hold-until-time")).SetIsSpecified(false, false);
  EXPECT_FALSE(o.Time(u"fax-out-col/job-hold-until-time", iDay, iHour, iMinute));
  EXPECT_EQ(o.Text(u"fax-out-col/kvnd-priv-ui-delay-hour"), u"12");
  EXPECT_EQ(o.Text(u"fax-out-col/kvnd-priv-ui-delay-minute"), u"00");
  EXPECT_EQ(o.M().Option(u"fax-out-col/kvnd-priv-ui-delay-am-pm"), 10580);
  EXPECT_EQ(o.M().Option(u"fax-out-col/kvnd-priv-ui-fax-send"), 10582);
}
