// The times of a restriction's context: day-time periods, the entries of
// "job-creation-times" and their list, read from an imported restrictions
// document, moved by the device clock, merged and described. Times are
// written in an English locale, fixed for the whole program before any
// test formats one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../../constraintengine/tests/RecordingConstraintsIntegrator.h"
#include "../../Handlers/tests/PortionTestIntegrator.h"
#include "AttributeFilterCreator.h"
#include "ByteBuffer.h"
#include "CbrDataSource.h"
#include "CbrServices.h"
#include "CbrServicesRig.h"
#include "DayTimePeriods.h"
#include "JobCreationTimeEntry.h"
#include "JobCreationTimes.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "TextResourceLoader.h"

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using recordedreports::Str;

namespace {

// The user's locale is read once per process: make its time part English
// before the first test runs.
class EnglishTimeLocaleEnvironment : public ::testing::Environment {
 public:
  // LC_ALL outranks LC_TIME, so setting LC_TIME alone would have no effect while LC_ALL is set.
  // Its value moves to LANG, the fallback with the lowest rank, which keeps it in force for
  // categories that have no variable of their own.
  void SetUp() override {
    const char* pszAll = std::getenv("LC_ALL");
    // An empty LC_ALL counts as not set. LANG must be written before LC_ALL is removed, since
    // pszAll points into the environment.
    if (pszAll != nullptr && *pszAll != 0) {
      ::setenv("LANG", pszAll, 1);
      ::unsetenv("LC_ALL");
    }
    ::setenv("LC_TIME", "C.UTF-8", 1);
  }
};
// The initializer registers the environment before main starts. GoogleTest owns the object from
// then on, so it must not be deleted here; the variable exists just to run the call.
[[maybe_unused]] ::testing::Environment* const kpoEnglishTimeLocale =
    ::testing::AddGlobalTestEnvironment(new EnglishTimeLocaleEnvironment);

// Pairs of lower and upper bound in seconds since midnight, from 0 to 86400.
typedef DayTimePeriods::PeriodVectorType Periods;

// The day values are consecutive and start with Sunday: Day(SUN) is 8775 and Day(SAT) is 8781.
ValueId Day(int iOrderIndex) { return ValueId(static_cast<DM::tagValueEnum>(8775 + iOrderIndex)); }
// The numbers match tm_wday, so one constant serves as a weekday in At and as an index in Day.
enum { SUN, MON, TUE, WED, THU, FRI, SAT };
std::vector<ValueId> Days(std::initializer_list<int> indexes) {
  std::vector<ValueId> v;
  for (int i : indexes) v.push_back(Day(i));
  return v;
}
// Reverses Day and keeps the order of the input, so comparisons of the result also check the order
// of the days.
std::vector<int> OrderIndexes(const std::vector<ValueId>& krvDays) {
  std::vector<int> v;
  for (const ValueId& d : krvDays) v.push_back(static_cast<int>(d.GetValueEnum()) - 8775);
  return v;
}

// 5 January 2025 was a Sunday, so adding the weekday gives a matching date: At(WED, ...) is the
// 8th. An out-of-range weekday stays in tm_wday as given, because nothing normalises the
// structure.
struct tm At(int iWeekDay, int iHour, int iMinute, int iSecond) {
  struct tm t = {};
  t.tm_year = 125;
  t.tm_mon = 0;
  t.tm_mday = 5 + iWeekDay;
  t.tm_wday = iWeekDay;
  t.tm_hour = iHour;
  t.tm_min = iMinute;
  t.tm_sec = iSecond;
  return t;
}

// The XML of one job-creation-times collection.
std::string Collection(const std::vector<std::string>& krvDays, const Periods& krvPeriods) {
  std::string s = "<value syntax=\"collection\">";
  // Without days the element is left out altogether instead of written empty; the periods below
  // are treated the same way. With both lists empty the collection has no children.
  if (!krvDays.empty()) {
    s += "<days-of-week syntax=\"1setOf\">";
    for (const std::string& d : krvDays) s += "<value syntax=\"keyword\">" + d + "</value>";
    s += "</days-of-week>";
  }
  if (!krvPeriods.empty()) {
    s += "<day-time-periods syntax=\"1setOf\">";
    for (const auto& p : krvPeriods)
      s += "<value syntax=\"rangeOfInteger\"><lower-bound syntax=\"integer\">" + std::to_string(p.first) +
           "</lower-bound><upper-bound syntax=\"integer\">" + std::to_string(p.second) + "</upper-bound></value>";
    s += "</day-time-periods>";
  }
  return s + "</value>";
}

}  // namespace

// Most tests here that read settings follow one path: ImportTimes loads a document into
// m_oServices, then an object is populated from CbrSettings at the place that EntryId or ContextId
// names. Other tests build their objects directly and need no import.
class JobCreationTimesTest : public recordedreports::RecordingTest,
                             protected cbrtestdocuments::CbrServicesRig<> {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // A failure here is fatal and keeps the test body from running, so the text comparisons are
    // not reached without their strings.
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }

  // Imports one CBR whose context holds the collections.
  void ImportTimes(const std::vector<std::string>& krvCollections) {
    // The user name keeps the context from being empty when no collections are passed.
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetPrintContextBasedRestrictionsResponse qtsy-version=\"2.06\" "
        "version=\"2.0\"><context-based-restrictions syntax=\"1setOf\"><value syntax=\"collection\"><context "
        "syntax=\"collection\"><user-name syntax=\"name\">someone</user-name>";
    // No collections means no job-creation-times element, which the list test tells apart from a
    // list whose collections are useless.
    if (!krvCollections.empty()) {
      s += "<job-creation-times syntax=\"1setOf\">";
      for (const std::string& c : krvCollections) s += c;
      s += "</job-creation-times>";
    }
    s += "</context></value></context-based-restrictions></GetPrintContextBasedRestrictionsResponse>";
    ByteBuffer oBuffer;
    oBuffer.assign(s.begin(), s.end());
    m_oServices.ImportCbrXmlData(oBuffer);
    // Drops whatever the import itself reported, so the counts in a test cover just the calls made
    // after it.
    recordedreports::ClearReports();
  }
  // The imported settings: the services hand them out for reading; these
  // classes take them as they take them from the list.
  Settings& CbrSettings() { return const_cast<Settings&>(m_oServices.GetCbrSettings()); }
  // Index 0 is the one CBR that ImportTimes writes.
  SettingIdentifier ContextId() const {
    return SettingIdentifier(DM::FEAT_CONTEXT_BASED_RESTRICTIONS, 0u, DM::FEAT_CONTEXT);
  }
  // Extends the path of ContextId by the list and then by a zero-based position in it, so
  // EntryId(0) names the first collection passed to ImportTimes.
  SettingIdentifier EntryId(unsigned int i) const {
    SettingIdentifier oId(DM::FEAT_CONTEXT_BASED_RESTRICTIONS, 0u, DM::FEAT_CONTEXT,
                          DM::FEAT_JOB_CREATION_TIMES);
    oId.PushListOfValuesItemId(i);
    return oId;
  }
  // Day names as the text library has them.
  std::u16string DayName(int i) { return Str(m_oLoader.GetStringForValue(Day(i).GetValueEnum())); }

};

namespace {

// ---- Day-time periods ------------------------------------------------------

TEST_F(JobCreationTimesTest, PeriodsOutOfTheDayAreReportedByIndexAndTheRestSorted) {
  // The reported indexes are positions in the document, before dropping and sorting. In the mixed
  // case index 1 fails because -5 lies below 0, and index 2 because 90000 lies above 86400; the
  // two remaining periods are then ordered by their lower bound.
  struct Case {
    const char* pszWhat;
    Periods vRead;
    bool fPopulated;
    Periods vKept;
    std::vector<int> vReportedIndexes;
    size_t cNoValidReports;
  } kaCases[] = {
      {"mixed", {{61200, 64800}, {-5, 100}, {0, 90000}, {3600, 7200}}, true, {{3600, 7200}, {61200, 64800}}, {1, 2}, 0},
      {"all out of range", {{-10, -5}, {86401, 90000}}, false, {}, {0, 1}, 1},
      {"equal bounds stay", {{7200, 7200}, {0, 86400}}, true, {{0, 86400}, {7200, 7200}}, {}, 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    ImportTimes({Collection({"monday"}, c.vRead)});
    DayTimePeriods oPeriods;
    EXPECT_EQ(oPeriods.PopulateFromSettings(EntryId(0), CbrSettings()), c.fPopulated);
    EXPECT_EQ(oPeriods.GetPeriods(), c.vKept);
    // The total guards against reports for further indexes; the loop below then checks that each
    // expected index is reported once.
    EXPECT_EQ(recordedreports::CountReports(u"in the day-time-periods range at index"), c.vReportedIndexes.size());
    for (int i : c.vReportedIndexes) {
      const std::u16string sIndex = u"range at index " + Str(CXString::FormatString(u"%d", i)) + u" is out of range";
      EXPECT_EQ(recordedreports::CountReports(sIndex.c_str()), 1u) << i;
    }
    // This extra report comes when entries were read but none survived, not whenever one is
    // dropped.
    EXPECT_EQ(recordedreports::CountReports(u"There are no valid day-time-periods entries in this list."),
              c.cNoValidReports);
  }
  // An absent list also gives false, but it is no error and must stay silent.
  ImportTimes({Collection({"monday"}, {})});
  DayTimePeriods oNone;
  EXPECT_FALSE(oNone.PopulateFromSettings(EntryId(0), CbrSettings()));
  EXPECT_EQ(recordedreports::CountReports(u"day-time-periods"), 0u);
}

TEST_F(JobCreationTimesTest, TheDeviceClockMovesPeriodsAndHandsOverThoseOfTheNeighbouringDay) {
  // Bounds and delta are in seconds. The object keeps the part that stays on its day, and the part
  // beyond midnight goes to a second object. For {1800, 7200} and -3600 the result runs from -1800
  // to 3600: {0, 3600} stays and {84600, 86400} belongs to the day before.
  struct Case {
    const char* pszWhat;
    Periods vPeriods;
    int32_t iDelta;
    Periods vOwn;
    Periods vMoved;  // empty: no moved object
    // True when nothing stays on the original day. The object then holds the moved periods itself
    // and no second object is made, so the caller has to change the day instead.
    bool fEntirelyNewDay;
    size_t cTruncationReports;
  } kaCases[] = {
      {"crossing the previous midnight", {{1800, 7200}}, -3600, {{0, 3600}}, {{84600, 86400}}, false, 0},
      {"wholly into the previous day", {{600, 1800}}, -3600, {{83400, 84600}}, {}, true, 0},
      {"the whole day, later", {{0, 86400}}, 3600, {{3600, 86400}}, {{0, 3600}}, false, 0},
      {"a whole day later", {{0, 7200}}, 86400, {{86400, 86400}}, {{0, 7200}}, false, 0},
      {"a whole day later, every window moves", {{60, 7200}}, 86400, {{60, 7200}}, {}, true, 0},
      {"more than a day is truncated", {{0, 86400}}, 90000, {{3600, 86400}}, {{0, 3600}}, false, 1},
      {"more than a day back keeps its sign", {{1800, 7200}}, -90000, {{0, 3600}}, {{84600, 86400}}, false, 1},
      {"inside the day", {{3600, 7200}}, 60, {{3660, 7260}}, {}, false, 0},
  };
  // A shift of exactly 86400 is accepted without a report. {0, 7200} then starts right at the end
  // of the day and leaves {86400, 86400} behind, while {60, 7200} starts past it and moves
  // entirely. Beyond a day the whole day is cut off and the sign kept: 90000 acts as 3600 and
  // -90000 as -3600.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::ClearReports();
    DayTimePeriods oPeriods(c.vPeriods);
    OdqSharedPtr<DayTimePeriods> shpoMoved;
    // Starts as the opposite of the expected value, so the check fails if the call does not write
    // the flag.
    bool fEntirelyNewDay = !c.fEntirelyNewDay;
    oPeriods.AdjustForDeviceClock(c.iDelta, shpoMoved, fEntirelyNewDay);
    EXPECT_EQ(oPeriods.GetPeriods(), c.vOwn);
    EXPECT_EQ(fEntirelyNewDay, c.fEntirelyNewDay);
    // Fatal on a mismatch; the check below dereferences the object only when there is one.
    ASSERT_EQ(static_cast<bool>(shpoMoved), !c.vMoved.empty());
    if (shpoMoved) {
      EXPECT_EQ(shpoMoved->GetPeriods(), c.vMoved);
    }
    EXPECT_EQ(recordedreports::CountReports(u"Not expecting the device time delta to exceed one day."),
              c.cTruncationReports);
  }
  // A delta of zero makes no second object, and a flag passed in as true is still true afterwards.
  DayTimePeriods oUntouched({{0, 10}});
  OdqSharedPtr<DayTimePeriods> shpoMoved;
  bool fFlag = true;
  oUntouched.AdjustForDeviceClock(0, shpoMoved, fFlag);
  EXPECT_TRUE(fFlag);
  EXPECT_FALSE(shpoMoved);
}

TEST_F(JobCreationTimesTest, AdjacentPeriodsMergeAndComparisonIgnoresOrderAndSplits) {
  // Both bounds belong to a period, so 3600 and 3601 leave no second uncovered and merge, whereas
  // 7200 and 7202 leave out 7201 and stay apart. In the third case the contained {50, 60} must not
  // pull the end back from 100, or {100, 200} would no longer connect.
  struct Case {
    Periods vPeriods;
    Periods vMerged;
  } kaCases[] = {
      {{{0, 3600}, {3601, 7200}, {7202, 9000}}, {{0, 7200}, {7202, 9000}}},
      {{{0, 86400}, {3600, 7200}}, {{0, 86400}}},
      {{{0, 100}, {50, 60}, {100, 200}}, {{0, 200}}},
      {{}, {}},
  };
  for (const Case& c : kaCases) {
    DayTimePeriods oPeriods(c.vPeriods);
    oPeriods.MergeAdjacentPeriods();
    EXPECT_EQ(oPeriods.GetPeriods(), c.vMerged);
  }
  // The comparison works on sorted and merged periods, so two halves in reverse order equal the
  // whole. In the next line second 3601 is missing, which makes the periods differ.
  EXPECT_TRUE(DayTimePeriods({{3601, 7200}, {0, 3600}}).HasSamePeriods(DayTimePeriods({{0, 7200}})));
  EXPECT_FALSE(DayTimePeriods({{0, 3600}, {3602, 7200}}).HasSamePeriods(DayTimePeriods({{0, 7200}})));
}

TEST_F(JobCreationTimesTest, PeriodsReadInTheUsersLocaleAndInDiagnostics) {
  // Minutes appear only when they are not zero, and seconds are dropped: 45030 is 12:30:30 and
  // reads 12:30PM. The end of the day reads like its start, even at 86459.
  struct TimeCase {
    uint32_t uiSeconds;
    const char16_t* pszText;
  } kaTimes[] = {{34200, u"9:30AM"}, {61200, u"5PM"}, {0, u"12AM"}, {86400, u"12AM"}, {86459, u"12AM"},
                 {43200, u"12PM"},   {45030, u"12:30PM"}};
  for (const TimeCase& c : kaTimes) EXPECT_EQ(Str(DayTimePeriods::GetTimeOfDayText(c.uiSeconds)), c.pszText) << c.uiSeconds;

  const std::u16string sAllDay = Str(m_oLoader.LoadStringW(2879));
  // Without this check an empty string would let the all-day case below pass without showing
  // anything.
  EXPECT_FALSE(sAllDay.empty());
  // A period with equal bounds is left out of the text and reported. The full range 0 to 86400 is
  // replaced by the all-day text, but a period that merely starts at midnight is written with its
  // times.
  struct DescriptionCase {
    Periods vPeriods;
    std::u16string sText;
    size_t cEqualBoundReports;
  } kaDescriptions[] = {
      {{{32400, 61200}, {64800, 72000}}, u"9AM-5PM, 6PM-8PM", 0},
      {{{0, 86400}}, sAllDay, 0},
      {{{0, 43200}}, u"12AM-12PM", 0},
      {{{3600, 3600}, {34200, 36000}}, u"9:30AM-10AM", 1},
  };
  for (const DescriptionCase& c : kaDescriptions) {
    recordedreports::ClearReports();
    EXPECT_EQ(Str(DayTimePeriods(c.vPeriods).GetDescription(m_oLoader)), c.sText);
    EXPECT_EQ(recordedreports::CountReports(u"identical upper and lower bounds (3600 seconds)"), c.cEqualBoundReports);
  }

  // The diagnostic form keeps the seconds and names midnight and noon. It counts the hour after
  // noon as 0, so 45000 seconds, or 12.5 hours, reads 0:30:00pm.
  struct DumpCase {
    int32_t iSeconds;
    const char16_t* pszText;
  } kaDumps[] = {{45000, u"0:30:00pm"}, {34200, u"9:30:00am"}, {0, u"midnight"}, {86400, u"midnight"}, {43200, u"noon"}};
  for (const DumpCase& c : kaDumps) EXPECT_EQ(Str(DayTimePeriods::GetTimeDumpString(c.iSeconds)), c.pszText);
  EXPECT_EQ(Str(DayTimePeriods({{0, 86400}, {34200, 45000}}).GetDumpDisplayString()),
            u"<All Day>, (9:30:00am - 0:30:00pm)");
  EXPECT_EQ(Str(DayTimePeriods().GetDumpDisplayString()), u"");

  recordedreports::ClearReports();
  // 90061 is 25 * 3600 + 60 + 1. The value past the end of the day is reported once but still
  // converted, and the hours are not wrapped to 1.
  int32_t h = 0, m = 0, s = 0;
  DayTimePeriods::GetTimeComponentsFromSeconds(90061, h, m, s);
  EXPECT_EQ((std::vector<int32_t>{h, m, s}), (std::vector<int32_t>{25, 1, 1}));
  EXPECT_EQ(recordedreports::CountReports(u"kriSecondsSinceMidnight >= gkiMinimumDayTimePeriod"), 1u);
}

// ---- Job creation time entries ---------------------------------------------

TEST_F(JobCreationTimesTest, AnEntryAppliesOnItsDaysWithinItsWindowsBothEndsIncluded) {
  // A time to test and whether the entry should cover it. 17:00:00 is second 61200, the upper
  // bound, and is inside; one second later is outside. 8:59:59 is 32399, just below the lower
  // bound 32400.
  struct Check {
    struct tm tmAt;
    bool fInside;
  };
  struct Case {
    const char* pszWhat;
    std::string sCollection;
    std::vector<Check> vChecks;
  } kaCases[] = {
      {"periods alone apply every day",
       Collection({}, {{32400, 61200}}),
       {{At(SUN, 17, 0, 0), true}, {At(SUN, 17, 0, 1), false}, {At(WED, 9, 0, 0), true}, {At(SAT, 8, 59, 59), false}}},
      {"days alone apply all day",
       Collection({"saturday", "sunday"}, {}),
       {{At(SAT, 0, 0, 0), true}, {At(SUN, 23, 59, 59), true}, {At(MON, 12, 0, 0), false}, {At(FRI, 12, 0, 0), false}}},
      {"all seven days are every day",
       Collection({"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"}, {{0, 3600}}),
       {{At(TUE, 1, 0, 0), true}, {At(THU, 1, 0, 1), false}}},
  };
  // A missing part does not limit the entry: no days means every day, no periods means the whole
  // day.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    ImportTimes({c.sCollection});
    JobCreationTimeEntry oEntry;
    ASSERT_TRUE(oEntry.PopulateFromSettings(EntryId(0), CbrSettings()));
    for (const Check& k : c.vChecks) EXPECT_EQ(oEntry.IsDayAndTimeRestricted(k.tmAt), k.fInside) << k.tmAt.tm_wday;
  }
  // Naming all seven days must set the same flag as naming none, since other code asks for the
  // flag and not for the length of the list.
  ImportTimes({Collection({"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"}, {})});
  JobCreationTimeEntry oSeven;
  ASSERT_TRUE(oSeven.PopulateFromSettings(EntryId(0), CbrSettings()));
  EXPECT_TRUE(oSeven.GetAllDaysOfWeek());
}

TEST_F(JobCreationTimesTest, AWeekdayOutOfRangeIsReportedAndNoDayOfAnEntry) {
  // The weekday is reported in both kinds of entry, but the result differs. An entry for every day
  // needs no match and still applies, while an entry with days finds no match and does not.
  struct Case {
    int iWeekDay;
    bool fWithDays;
    bool fInside;
  } kaCases[] = {{7, true, false}, {-1, true, false}, {7, false, true}, {1000, false, true}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iWeekDay);
    recordedreports::ClearReports();
    // "unspecified" among the days does not make an unknown weekday one of them.
    JobCreationTimeEntry oEntry(!c.fWithDays, c.fWithDays ? std::vector<ValueId>{Day(MON), ValueId(DM::VAL_UNSPECIFIED)}
                                                          : std::vector<ValueId>{},
                                false, {});
    EXPECT_EQ(oEntry.IsDayAndTimeRestricted(At(c.iWeekDay, 10, 0, 0)), c.fInside);
    const std::u16string sReport = u"The week day value, " + Str(CXString::FormatString(u"%d", c.iWeekDay)) +
                                   u", in the incoming tm structure is not in the valid range 0-6.";
    EXPECT_EQ(recordedreports::CountReports(sReport.c_str()), 1u);
  }
}

TEST_F(JobCreationTimesTest, ACollectionWithoutInformationIsReportedAndIgnored) {
  // The collection exists and has a child, but neither days nor periods, so populating fails for
  // its content and not for a missing item.
  ImportTimes({"<value syntax=\"collection\"><user-name syntax=\"name\">x</user-name></value>"});
  JobCreationTimeEntry oEntry;
  EXPECT_FALSE(oEntry.PopulateFromSettings(EntryId(0), CbrSettings()));
  EXPECT_EQ(recordedreports::CountReports(u"Encountered a job-creation-times collection without any information."), 1u);
}

TEST_F(JobCreationTimesTest, TheDeviceClockMovesAnEntryAndItsDays) {
  // An entry with days but no periods counts as {0, 86400} when it is moved: Saturday plus 3600
  // keeps {3600, 86400} and hands {0, 3600} to a new Sunday entry. An entry for every day needs no
  // new entry, because the neighbouring day is covered as well.
  struct Case {
    const char* pszWhat;
    std::vector<int> vDays;  // empty: every day
    Periods vPeriods;        // empty: none
    int32_t iDelta;
    std::vector<int> vDaysAfter;
    Periods vPeriodsAfter;
    bool fNewEntry;
    std::vector<int> vNewDays;
    Periods vNewPeriods;
    size_t cMissingReports;
  } kaCases[] = {
      {"Monday crossing midnight back", {MON}, {{1800, 7200}}, -3600, {MON}, {{0, 3600}}, true, {SUN}, {{84600, 86400}}, 0},
      {"Monday wholly into Sunday", {MON}, {{600, 1800}}, -3600, {SUN}, {{83400, 84600}}, false, {}, {}, 0},
      {"Saturday without periods", {SAT}, {}, 3600, {SAT}, {{3600, 86400}}, true, {SUN}, {{0, 3600}}, 0},
      {"every day without periods", {}, {}, 3600, {}, {}, false, {}, {}, 1},
      {"every day with periods", {}, {{0, 3600}}, -7200, {}, {{79200, 82800}}, false, {}, {}, 0},
      {"no delta", {MON}, {{0, 10}}, 0, {MON}, {{0, 10}}, false, {}, {}, 0},
  };
  // The case for every day without periods has nothing to move: the entry stays as it was and the
  // missing periods are reported.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::ClearReports();
    std::vector<ValueId> vDays;
    for (int d : c.vDays) vDays.push_back(Day(d));
    // Both flags follow from the lists: no days means every day, and no periods means none were
    // provided.
    JobCreationTimeEntry oEntry(c.vDays.empty(), vDays, !c.vPeriods.empty(), c.vPeriods);
    JobCreationTimeEntry::EntryVectorType vNew;
    oEntry.AdjustForDeviceClock(c.iDelta, vNew);
    EXPECT_EQ(OrderIndexes(oEntry.GetDaysOfWeekValues()), c.vDaysAfter);
    // The periods object must exist even when none were provided, as it is dereferenced here for
    // every case.
    EXPECT_EQ(oEntry.GetDayTimePeriods()->GetPeriods(), c.vPeriodsAfter);
    // Fatal on a mismatch, because the checks below read the first new entry.
    ASSERT_EQ(vNew.size(), c.fNewEntry ? 1u : 0u);
    if (c.fNewEntry) {
      EXPECT_EQ(OrderIndexes(vNew[0]->GetDaysOfWeekValues()), c.vNewDays);
      // A new entry always names its days and carries periods, even if the entry it came from had
      // none.
      EXPECT_FALSE(vNew[0]->GetAllDaysOfWeek());
      EXPECT_TRUE(vNew[0]->GetDayTimePeriodsProvided());
      EXPECT_EQ(vNew[0]->GetDayTimePeriods()->GetPeriods(), c.vNewPeriods);
    }
    EXPECT_EQ(recordedreports::CountReports(u"without a DayTimePeriods object!"), c.cMissingReports);
  }
}

TEST_F(JobCreationTimesTest, DaysShiftAroundTheWeekAndNeighbouringEntriesAreFound) {
  // Days shift modulo seven in place and are not sorted afterwards: Tuesday and Sunday plus 3
  // become Friday and Wednesday, in that order. A shift of 7 changes nothing.
  struct ShiftCase {
    std::vector<int> vDays;
    int32_t iAdjustment;
    std::vector<int> vAfter;
  } kaShifts[] = {{{SAT}, 1, {SUN}}, {{SUN}, -1, {SAT}}, {{MON, FRI}, 7, {MON, FRI}}, {{TUE, SUN}, 3, {FRI, WED}}};
  for (const ShiftCase& c : kaShifts) {
    std::vector<ValueId> v;
    for (int d : c.vDays) v.push_back(Day(d));
    JobCreationTimeEntry::AdjustDaysOfWeek(v, c.iAdjustment);
    EXPECT_EQ(OrderIndexes(v), c.vAfter) << c.iAdjustment;
  }

  // The order is that of the week but may start in the middle, so that a run across the weekend
  // stays whole: Sunday, Friday and Saturday give 5, 6, 0. Days without neighbours, such as 1, 3,
  // 5, are simply ascending.
  struct SortCase {
    std::vector<ValueId> vDays;
    std::vector<uint32_t> vSorted;
  } kaSorts[] = {{Days({FRI, MON, TUE, WED}), {5, 1, 2, 3}}, {Days({MON, TUE, THU, FRI}), {4, 5, 1, 2}},
                 {Days({SUN, FRI, SAT}), {5, 6, 0}},          {Days({MON, WED, FRI}), {1, 3, 5}}};
  for (const SortCase& c : kaSorts)
    EXPECT_EQ(JobCreationTimeEntry(false, c.vDays, false, {}).GetSortedDayOfWeekOrderIndexes(), c.vSorted);

  // The windows of the other entry in each case; the last case differs from them, so its
  // neighbouring days do not count as adjacent.
  const Periods kvSame = {{32400, 61200}};
  struct AdjacentCase {
    const char* pszWhat;
    std::vector<ValueId> vThis;
    std::vector<ValueId> vOther;
    Periods vThisPeriods;
    bool fAdjacent;
    // True when the days of the entry asked come after those of the other one. The week wraps here
    // too, so Sunday follows Saturday although its index is lower.
    bool fFollows;
  } kaAdjacent[] = {
      {"Friday and Monday", Days({FRI}), Days({MON}), kvSame, false, false},
      {"Sunday after Saturday", Days({SUN}), Days({SAT}), kvSame, true, true},
      {"Saturday before Sunday", Days({SAT}), Days({SUN}), kvSame, true, false},
      {"other windows", Days({SUN}), Days({SAT}), {{0, 10}}, false, false},
  };
  for (const AdjacentCase& c : kaAdjacent) {
    SCOPED_TRACE(c.pszWhat);
    bool fFollows = !c.fFollows;
    const JobCreationTimeEntry oThis(false, c.vThis, true, c.vThisPeriods);
    const JobCreationTimeEntry oOther(false, c.vOther, true, kvSame);
    EXPECT_EQ(oThis.AdjacentWeekDaysAndSameTimes(oOther, fFollows), c.fAdjacent);
    // The direction has a meaning just for adjacent entries, so it is not checked otherwise.
    if (c.fAdjacent) {
      EXPECT_EQ(fFollows, c.fFollows);
    }
  }
}

TEST_F(JobCreationTimesTest, DayValuesThatAreNoDaysAreReportedNotUsedAsIndexes) {
  // The value that is no day must stay as it is while its neighbour in the list is still shifted.
  std::vector<ValueId> v{ValueId(DM::VAL_UNSPECIFIED), Day(SAT)};
  JobCreationTimeEntry::AdjustDaysOfWeek(v, 1);
  EXPECT_EQ(v[0], ValueId(DM::VAL_UNSPECIFIED));
  EXPECT_EQ(v[1], Day(SUN));
  // Each conversion has its own answer for bad input: 9, which is outside 0-6, for a value that is
  // no day, the unspecified value for index 7, and 0 as the day after an invalid index.
  EXPECT_EQ(JobCreationTimeEntry::GetDayOfWeekOrderIndex(ValueId(DM::VAL_UNSPECIFIED)), 9);
  EXPECT_EQ(JobCreationTimeEntry::GetDayOfWeekValueFromOrderIndex(7), ValueId(DM::VAL_UNSPECIFIED));
  EXPECT_EQ(JobCreationTimeEntry::GetNextDayOfWeekOrderIndex(-3), 0);
  // The stray value must neither break the description nor match a weekday. Second 30 lies within
  // {0, 60}, so the two checks below depend on the day alone.
  const JobCreationTimeEntry oOdd(false, {ValueId(DM::VAL_UNSPECIFIED), Day(MON)}, true, {{0, 60}});
  EXPECT_NO_THROW(oOdd.GetDescription(m_oLoader));
  EXPECT_FALSE(oOdd.IsDayAndTimeRestricted(At(TUE, 0, 0, 30)));
  EXPECT_TRUE(oOdd.IsDayAndTimeRestricted(At(MON, 0, 0, 30)));
}

TEST_F(JobCreationTimesTest, EntriesDescribeTheirDaysAndWindows) {
  const std::u16string sEveryDay = Str(m_oLoader.LoadStringW(982));
  const std::u16string sAllDay = Str(m_oLoader.LoadStringW(2879));
  // The expected texts below spell out English names; if the text library gave others, those
  // comparisons would mean nothing.
  ASSERT_EQ(DayName(FRI), u"Friday");
  const Periods kvNineToFive = {{32400, 61200}};
  // Neighbouring days are written as a range in the order of GetSortedDayOfWeekOrderIndexes, which
  // is why Friday precedes Monday-Wednesday. Days and windows are separated by a slash, and an
  // entry that limits neither has an empty description.
  struct Case {
    std::vector<ValueId> vDays;
    Periods vPeriods;
    std::u16string sText;
  } kaCases[] = {
      {Days({MON, WED, FRI}), kvNineToFive, u"Monday, Wednesday, Friday/9AM-5PM"},
      {Days({MON, TUE, WED, FRI}), kvNineToFive, u"Friday, Monday-Wednesday/9AM-5PM"},
      {Days({FRI, SAT, SUN}), kvNineToFive, u"Friday-Sunday/9AM-5PM"},
      {Days({MON}), {}, u"Monday/" + sAllDay},
      {{}, {}, u""},
      {{}, kvNineToFive, sEveryDay + u"/9AM-5PM"},
  };
  for (const Case& c : kaCases) {
    const JobCreationTimeEntry oEntry(c.vDays.empty(), c.vDays, !c.vPeriods.empty(), c.vPeriods);
    EXPECT_EQ(Str(oEntry.GetDescription(m_oLoader)), c.sText);
  }
  // The diagnostic form does name the unlimited entry, unlike the description above. A window
  // covering the whole day adds nothing, so with days present just the days are written.
  EXPECT_EQ(Str(JobCreationTimeEntry().GetDumpDisplayString()), u"<all day, every day>");
  EXPECT_EQ(Str(JobCreationTimeEntry(false, Days({MON, TUE}), true, {{0, 86400}}).GetDumpDisplayString()),
            u"monday, tuesday");
  EXPECT_EQ(Str(JobCreationTimeEntry(false, Days({SUN}), true, {{34200, 45000}}).GetDumpDisplayString()),
            u"sunday; (9:30:00am - 0:30:00pm)");
}

TEST_F(JobCreationTimesTest, EntriesCompareAsSetsAndMergeTheirWindows) {
  // Repeated days and their order do not matter: Monday, Tuesday, Monday equals Tuesday, Monday.
  EXPECT_TRUE(JobCreationTimeEntry(false, Days({MON, TUE, MON}), true, {{0, 10}})
                  .HasSameDaysAndPeriods(JobCreationTimeEntry(false, Days({TUE, MON}), true, {{0, 10}})));
  // The same day with a window and without any is not the same entry.
  EXPECT_FALSE(JobCreationTimeEntry(false, Days({MON}), true, {{0, 10}})
                   .HasSameDaysAndPeriods(JobCreationTimeEntry(false, Days({MON}), false, {})));
  // Missing periods add nothing to a merge and are not taken as the whole day: {0, 3600} merged
  // with none stays {0, 3600}. In the other direction the entry takes over the periods of the
  // other one.
  struct Case {
    bool fThisPeriods;
    Periods vThis;
    bool fOtherPeriods;
    Periods vOther;
    Periods vAfter;
  } kaCases[] = {
      {true, {{0, 3600}}, true, {{3601, 7200}}, {{0, 7200}}},
      {true, {{0, 3600}}, false, {}, {{0, 3600}}},
      {false, {}, true, {{10, 20}}, {{10, 20}}},
      {true, {{5000, 6000}}, true, {{0, 10}}, {{0, 10}, {5000, 6000}}},
  };
  for (const Case& c : kaCases) {
    JobCreationTimeEntry oThis(false, Days({MON}), c.fThisPeriods, c.vThis);
    oThis.MergeDayTimePeriods(JobCreationTimeEntry(false, Days({MON}), c.fOtherPeriods, c.vOther));
    EXPECT_EQ(oThis.GetDayTimePeriods()->GetPeriods(), c.vAfter);
    // Periods taken from the other entry must also set the flag, or they would be held but not
    // count as provided.
    EXPECT_EQ(oThis.GetDayTimePeriodsProvided(), c.fThisPeriods || c.fOtherPeriods);
  }
}

// ---- Job creation times ----------------------------------------------------

struct EntryShape {
  std::vector<int> vDays;  // empty: every day
  Periods vPeriods;
};
// Flattens the list into plain values and keeps its order, so comparing shapes also checks how the
// entries are sorted. Empty lists stand for the flags: no days for every day, no periods for none
// provided.
std::vector<EntryShape> Shapes(const JobCreationTimes& kroTimes) {
  std::vector<EntryShape> v;
  for (const auto& shpo : kroTimes.GetJobCreationTimeList())
    v.push_back({shpo->GetAllDaysOfWeek() ? std::vector<int>{} : OrderIndexes(shpo->GetDaysOfWeekValues()),
                 shpo->GetDayTimePeriodsProvided() ? shpo->GetDayTimePeriods()->GetPeriods() : Periods{}});
  return v;
}
// EXPECT_EQ on vectors of shapes needs this operator. It lives in the namespace of EntryShape so
// that lookup by argument type finds it.
bool operator==(const EntryShape& a, const EntryShape& b) { return a.vDays == b.vDays && a.vPeriods == b.vPeriods; }
// GoogleTest finds this function by name and argument type and uses it to print shapes when a
// comparison fails.
void PrintTo(const EntryShape& s, std::ostream* os) {
  *os << "{days";
  for (int d : s.vDays) *os << ' ' << d;
  *os << ", periods";
  for (const auto& p : s.vPeriods) *os << " (" << p.first << ", " << p.second << ")";
  *os << "}";
}
// Reverses Shapes with a newly made entry for each shape, added in the order given.
JobCreationTimes TimesOf(const std::vector<EntryShape>& krvShapes) {
  JobCreationTimes o;
  for (const EntryShape& s : krvShapes) {
    std::vector<ValueId> vDays;
    for (int d : s.vDays) vDays.push_back(Day(d));
    o.AddEntry(OdqSharedPtr<JobCreationTimeEntry>::Make(s.vDays.empty(), vDays, !s.vPeriods.empty(), s.vPeriods));
  }
  return o;
}

TEST_F(JobCreationTimesTest, AListIsReadMovedAndNormalisedPerWeekday) {
  // Entries are normalised only when a delta moves them. With 0, Monday and Tuesday stay separate
  // despite equal windows; with 60 they become one entry with {32460, 61260}, and Wednesday, which
  // starts later, stays apart.
  struct Case {
    const char* pszWhat;
    std::vector<std::string> vCollections;
    int32_t iDelta;
    bool fPopulated;
    std::vector<EntryShape> vAfter;
    size_t cListReports;
  } kaCases[] = {
      {"no job-creation-times", {}, 60, false, {}, 0},
      {"only a collection without information",
       {"<value syntax=\"collection\"><user-name syntax=\"name\">x</user-name></value>"}, 0, false, {}, 1},
      {"without a delta as read",
       {Collection({"monday"}, {{32400, 61200}}), Collection({"tuesday"}, {{32400, 61200}}),
        Collection({"wednesday"}, {{36000, 61200}})},
       0, true, {{{MON}, {{32400, 61200}}}, {{TUE}, {{32400, 61200}}}, {{WED}, {{36000, 61200}}}}, 0},
      {"a delta moves and joins",
       {Collection({"monday"}, {{32400, 61200}}), Collection({"tuesday"}, {{32400, 61200}}),
        Collection({"wednesday"}, {{36000, 61200}})},
       60, true, {{{MON, TUE}, {{32460, 61260}}}, {{WED}, {{36060, 61260}}}}, 0},
      {"early windows move to Sunday",
       {Collection({"monday"}, {{1800, 7200}})},
       -3600, true, {{{SUN}, {{84600, 86400}}}, {{MON}, {{0, 3600}}}}, 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Moving Monday's {1800, 7200} back by 3600 creates a Sunday entry, and the result lists it
    // first because the days are put in order after the move.
    ImportTimes(c.vCollections);
    JobCreationTimes oTimes;
    int32_t iDelta = c.iDelta;
    EXPECT_EQ(oTimes.PopulateFromSettings(ContextId(), CbrSettings(), iDelta), c.fPopulated);
    EXPECT_EQ(Shapes(oTimes), c.vAfter);
    // Reported when collections were present but none was usable; a missing list gives false
    // without a report.
    EXPECT_EQ(recordedreports::CountReports(u"There are no valid job-creation-times collections in this list."),
              c.cListReports);
  }
}

TEST_F(JobCreationTimesTest, MergingGathersWindowsPerDayAndJoinsNeighbours) {
  // Windows are first gathered for each day, then neighbouring days with equal windows are joined.
  // Two Monday entries with {0, 3600} and {3601, 7200} become one with {0, 7200}, and Sunday joins
  // in front of Monday and Tuesday when the windows match.
  struct Case {
    const char* pszWhat;
    std::vector<EntryShape> vThis;
    std::vector<EntryShape> vOther;
    std::vector<EntryShape> vAfter;
  } kaCases[] = {
      {"into an empty list", {}, {{{SAT}, {{0, 86400}}}, {{SUN}, {{0, 86400}}}},
       {{{SAT}, {{0, 86400}}}, {{SUN}, {{0, 86400}}}}},
      {"weekend next to another Monday", {{{MON}, {{0, 10}}}}, {{{SAT}, {{0, 86400}}}, {{SUN}, {{0, 86400}}}},
       {{{SAT, SUN}, {{0, 86400}}}, {{MON}, {{0, 10}}}}},
      {"weekend next to the same Monday", {{{MON}, {{0, 86400}}}}, {{{SAT}, {{0, 86400}}}, {{SUN}, {{0, 86400}}}},
       {{{SAT, SUN, MON}, {{0, 86400}}}}},
      {"one Monday from two", {{{MON}, {{0, 3600}}}}, {{{MON}, {{3601, 7200}}}}, {{{MON}, {{0, 7200}}}}},
      {"a Monday without periods adds none", {{{MON}, {{0, 3600}}}}, {{{MON}, {}}}, {{{MON}, {{0, 3600}}}}},
      {"every day first", {{{TUE}, {{0, 10}}}}, {{{}, {{5, 6}}}}, {{{}, {{5, 6}}}, {{TUE}, {{0, 10}}}}},
      {"Sunday joins before Monday", {{{MON, TUE}, {{0, 10}}}}, {{{SUN}, {{0, 10}}}}, {{{SUN, MON, TUE}, {{0, 10}}}}},
  };
  // An empty list takes over the other one as it is, so Saturday and Sunday stay separate there.
  // An entry for every day is not mixed with those for single days and comes first.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    JobCreationTimes oThis = TimesOf(c.vThis);
    oThis.MergeFrom(TimesOf(c.vOther));
    EXPECT_EQ(Shapes(oThis), c.vAfter);
  }

  // Seven days spread over two entries with the same window must end as one entry for every day.
  // The list is merged with a copy of itself, so the windows add nothing new and just the joining
  // shows.
  JobCreationTimes oWeek = TimesOf({{{SUN, MON, TUE}, {{0, 10}}}, {{WED, THU, FRI, SAT}, {{0, 10}}}});
  oWeek.MergeFrom(JobCreationTimes(oWeek));
  ASSERT_EQ(oWeek.GetJobCreationTimeList().size(), 1u);
  EXPECT_TRUE(oWeek.GetJobCreationTimeList()[0]->GetAllDaysOfWeek());

  // Merging a list with itself, not a copy, must leave it alone. Comparing the address of the
  // entry shows that it was not even rebuilt with equal content.
  JobCreationTimes oSelf = TimesOf({{{MON}, {{0, 10}}}});
  const auto* kpoBefore = oSelf.GetJobCreationTimeList()[0].get();
  oSelf.MergeFrom(oSelf);
  EXPECT_EQ(oSelf.GetJobCreationTimeList()[0].get(), kpoBefore);
}

}  // namespace
