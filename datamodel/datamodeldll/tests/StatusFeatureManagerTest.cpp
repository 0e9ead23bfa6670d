// The status-feature manager: where status features count as supported
// before and after the switch to the current settings, and value changes of
// status features turned into capability reports, also when a settings
// notification manager hands its value changes over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../observermanager/tests/NotificationTestSupport.h"
#include "BooleanValue.h"
#include "BytesValue.h"
#include "CapabilitiesTestModel.h"
#include "DataModelVocabulary.h"
#include "DimensionValue.h"
#include "EventObserverManager.h"
#include "ExceptionClasses.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeRegisterOperator.h"
#include "FeatureId.h"
#include "IListOfFeaturesNotifier.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "ListOfValuesSettingsReference.h"
#include "ListValue.h"
#include "OptionValue.h"
#include "RangeOfIntegerValue.h"
#include "RecordedReports.h"
#include "SetOfSettingIds.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsNotificationManager.h"
#include "StatusFeatureManager.h"
#include "StringValue.h"
#include "TestFeaturePolicies.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace notificationtests;
using namespace recordedreports;

namespace {

// "notify <capability type> <list path features> <added> | <removed> <flag>"
// and "<instance> <leaf> <kind>" lines, in the order they happen.
std::string StatusPathOf(const SettingIdentifier& kro) {
  // Keeps just the feature number of each pair and drops the item index, so items 0 and 1 of the
  // page-insert collection both print as "200/". Each step ends in a slash, and an identifier
  // without pairs gives an empty string.
  std::string s;
  for (const auto& krPair : kro.GetFeatIndexPairs()) s += std::to_string(krPair.first) + "/";
  return s;
}

// Stands in for the model's list notifier and writes what the manager asks of it into the log that
// StatusChangeRecorder also fills. Sharing one log is what lets a test check the order of list
// reports and value changes with a single vector comparison.
class StatusListNotifier : public IListOfFeaturesNotifier {
 public:
  explicit StatusListNotifier(std::vector<std::string>& rvLog) : m_rvLog(rvLog) {}
  void ClearIsSupportedCache() override {}
  void NotifyListOfFeaturesChanges(const SettingIdentifier&, const SharedFeatureIdSet::FeatureIdSet&,
                                   const SharedFeatureIdSet::FeatureIdSet&, ChangeMap&, bool) override {
    // The manager is expected to use the reporting variant below; a call that lands here leaves an
    // entry that no expected log contains, so the comparison fails.
    m_rvLog.push_back("unexpected");
  }
  void NotifyAndReportListOfFeaturesChanges(const SettingIdentifier& kroList,
                                            const SharedFeatureIdSet::FeatureIdSet& kroAdded,
                                            const SharedFeatureIdSet::FeatureIdSet& kroRemoved,
                                            bool fWithoutManager) override {
    std::string s =
        "notify " + std::to_string(kroList.GetCapabilityTypeEnum()) + " " + StatusPathOf(kroList) + " ";
    // Added features are written by number, each followed by a comma, while removed ones are
    // merely counted: two added features and none removed give "875,876, | 0". The order is that
    // of the set's own iteration.
    for (const auto& krshpo : kroAdded) s += std::to_string(krshpo->GetFeatureEnum()) + ",";
    s += " | " + std::to_string(kroRemoved.size()) + (fWithoutManager ? " true" : " false");
    m_rvLog.push_back(s);
  }

 private:
  // Refers to the fixture's log, which has to outlive this object.
  std::vector<std::string>& m_rvLog;
};

// Observes feature changes and logs them as instance, path and kind. "23004 877/ 22003" is a value
// change of feature 877 in the capabilities, and the same line with 23002 comes from the current
// settings.
class StatusChangeRecorder : public IObserver {
 public:
  explicit StatusChangeRecorder(std::vector<std::string>& rvLog) : m_rvLog(rvLog) {}
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    // The cast to a reference throws std::bad_cast for any other kind of notification, so the
    // observer must be registered where single feature changes arrive.
    const auto& kro = dynamic_cast<const FeatureChangeNotification&>(kroNotification);
    m_rvLog.push_back(std::to_string(kro.GetSettingsInstanceId().GetSettingsEnum()) + " " +
                      StatusPathOf(kro.GetSettingIdWithContext()) + " " +
                      std::to_string(kro.GetFeatureChangeId().GetFeatureChangeEnum()));
  }
  void Dump(bool) const override {}

 private:
  std::vector<std::string>& m_rvLog;
};

// Wires one status-feature manager to a capabilities store, a current-settings store and the
// defaults of a test model. Both stores report to the same observer manager, so one recorder sees
// the changes of either. The manager starts in the state before the switch; tests that need the
// other state call SetUseCurrentSettings.
class StatusFeatureManagerTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    FeatureChangeRegisterOperator oRegister(m_oFeatureChanges);
    // Wildcards for instance, setting and kind of change let everything through, so an unexpected
    // report shows up in the log instead of going unnoticed.
    m_oFeatureChanges.RegistrationOperation(oRegister, m_oRecorder, SettingsInstanceId(DM::SETTINGS_ANY),
                                            SettingIdentifier(DM::FEAT_ANY), FeatureChangeId(DM::FEAT_CHANGE_ANY),
                                            DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  }
  // Builds a store for the given instance on the fixture's two observer managers, which therefore
  // have to be constructed before any member that is initialised by this call.
  Settings Store(DM::SettingsEnum eInstance) {
    return Settings(SettingsContext(SettingsInstanceId(eInstance), m_oFeatureChanges, m_oEvents, nullptr, false, false,
                                    nullptr, nullptr, nullptr, nullptr, true, DM::IOECONTEXT_EXCLUSIVE,
                                    DefaultSettings::DEFAULT_SETTINGS_ACTIVE));
  }

  // Members are constructed in the order of declaration, and later ones take references to earlier
  // ones: the log comes before its two writers, the observer managers before the stores, and the
  // status-feature manager last. Reordering them would hand out references to objects that do not
  // exist yet.
  std::vector<std::string> m_vLog;
  TestFeaturePolicies m_oPolicies;
  StatusListNotifier m_oNotifier{m_vLog};
  StatusChangeRecorder m_oRecorder{m_vLog};
  FeatureChangeObserverManager m_oFeatureChanges{CXString(u"DataModelFeatureChangeObserverManager"), true};
  EventObserverManager m_oEvents{CXString(u"DataModelEventObserverManager"), true};
  Settings m_oCapabilities{Store(DM::SETTINGS_CAPABILITIES)};
  Settings m_oCurrentSettings{Store(DM::SETTINGS_CURRENT)};
  // The notification side of the current settings, which lets a test report a change without
  // storing a value.
  SettingsNotificationManager& m_oCurrent{m_oCurrentSettings.GetSettingsContext()};
  capabilitiestests::CapabilitiesTestModel m_oModel;
  DefaultSettings& m_oDefaults{m_oModel.m_oDefaults};
  StatusFeatureManager m_oManager{m_oPolicies, m_oNotifier, m_oCapabilities, m_oDefaults, m_oCurrentSettings};
};

TEST_F(StatusFeatureManagerTest, StatusSettingsAreTheActiveDefaultsUntilTheSwitchAndTheCurrentSettingsAfter) {
  struct Case {
    int32_t iSettings;
    int32_t iType;
    bool fBefore;
    bool fAfter;
    // The report expected beside the answer, or null where the question must be answered without
    // one.
    const char16_t* kpszReport;
  };
  const Case cases[] = {
      {DM::SETTINGS_CURRENT, 0, false, true, nullptr},
      {DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_ACTIVE, true, false, nullptr},
      {DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_STANDARD, true, false, nullptr},
      {DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN, false, false, nullptr},
      {DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL, false, false, nullptr},
      {DM::SETTINGS_DEFAULT, DefaultSettings::DEFAULT_SETTINGS_PRINTER, false, false, nullptr},
      {DM::SETTINGS_DEFAULT, 7, false, false, u"Unrecognized DefaultSettingsType value of 7 (0x7)."},
      {DM::SETTINGS_CAPABILITIES, 0, false, false, nullptr},
      {DM::SETTINGS_SUPPLEMENTAL_DEFAULT, 0, false, false, nullptr},
      {DM::SETTINGS_PRINTER_DEFAULT, 0, false, false, nullptr},
      {DM::SETTINGS_CBRS, 0, false, false, nullptr},
      {DM::SETTINGS_TEMP, 0, false, false, nullptr},
      {DM::SETTINGS_ANY, 0, false, false, u"Unrecognized SettingsEnum value of 23001 (0x59d9)."},
  };
  // One manager is asked in both states, first before the switch and then after it, so the table
  // also shows which rows change their answer: the current settings turn true, while the active
  // and standard defaults turn false.
  for (bool fSwitched : {false, true}) {
    m_oManager.SetUseCurrentSettings(fSwitched);
    for (const Case& c : cases) {
      // Packs the row and the state into one number: the current settings, 23002 with type 0, show
      // as 230020 before the switch and as 1230020 after it.
      SCOPED_TRACE(c.iSettings * 10 + c.iType + (fSwitched ? 1000000 : 0));
      // Reports add up, so without clearing them a failure from an earlier row would be counted
      // again here.
      ClearReports();
      EXPECT_EQ(m_oManager.StatusFeaturesAreSupportedIfSpecifiedInTheseSettings(
                    static_cast<DM::SettingsEnum>(c.iSettings), static_cast<DefaultSettings::DefaultSettingsType>(c.iType)),
                fSwitched ? c.fAfter : c.fBefore);
      EXPECT_EQ(CountReports(u"Failure!"), c.kpszReport ? 1u : 0u);
      if (c.kpszReport) {
        EXPECT_EQ(CountReports(c.kpszReport), 1u);
      }
    }
  }
}

TEST_F(StatusFeatureManagerTest, ChangedStatusFeaturesBecomeSupportedFeatureAndValueReportsPerParentList) {
  SetOfSettingIds oChanged;
  // Different item indexes under the same collection: the expected log has one list report for
  // 200/ naming both 875 and 876, so the index does not split the report.
  oChanged.InsertSetting(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_ADMINISTRATOR_LOCATION));
  oChanged.InsertSetting(SettingIdentifier(DM::FEAT_PAGE_INSERT, 1u, DM::FEAT_ADMINISTRATOR_NAME));
  // Not a status feature. It shares the collection and item with one that is, and must still be
  // missing from the expected log.
  oChanged.InsertSetting(SettingIdentifier(DM::FEAT_PAGE_INSERT, 1u, DM::FEAT_JOB_NAME));
  // Inserted last but expected first, so the order of the reports does not follow the order of
  // insertion.
  oChanged.InsertSetting(SettingIdentifier(DM::FEAT_ADMINISTRATOR_PHONE_NUMBER));
  m_oManager.ReportCapabilitiesChangesForAnyStatusFeatureValueChanges(oChanged);
  // The root list first (its supported features are a capability of the
  // job-level feature), then the list of collections.
  const std::vector<std::string> kvExpected = {
      "notify 24004 2/ 877, | 0 true",
      "23004 877/ 22003",
      "notify 24004 200/ 875,876, | 0 true",
      "23004 200/875/ 22003",
      "23004 200/876/ 22003",
  };
  // Compares the whole log, so the order counts too: a list is reported before the value changes
  // of the features in it, and one list is finished before the next begins.
  EXPECT_EQ(m_vLog, kvExpected);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // A set without status features reports nothing.
  m_vLog.clear();
  SetOfSettingIds oOthers;
  oOthers.InsertSetting(SettingIdentifier(DM::FEAT_JOB_NAME));
  m_oManager.ReportCapabilitiesChangesForAnyStatusFeatureValueChanges(oOthers);
  EXPECT_TRUE(m_vLog.empty());
}

TEST_F(StatusFeatureManagerTest, ASettingsNotificationManagerHandsItsValueChangesToItsStatusFeatureManager) {
  const SettingIdentifier koStatus(DM::FEAT_ADMINISTRATOR_PHONE_NUMBER);
  // No status-feature manager is set yet, so the change of the current settings is all that is
  // logged. This is the baseline for the cases below.
  m_oCurrent.ReportSettingChange(koStatus, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  EXPECT_EQ(m_vLog, std::vector<std::string>{"23002 877/ 22003"});

  // From here on the current settings hand value changes to the manager, which reports them
  // against the capabilities store.
  m_oCurrent.SetStatusFeatureManagerForSettings(&m_oManager);
  struct Case {
    DM::FeatureChangeEnum eChange;
    std::vector<std::string> vExpected;
  };
  // A value change yields the list report, the capability change and finally the current settings'
  // own change, in that order. The other kind of change, 22014, passes through alone, since it is
  // not handed over.
  const Case cases[] = {
      {DM::FEAT_CHANGE_VALUE_CHANGED,
       {"notify 24004 2/ 877, | 0 true", "23004 877/ 22003", "23002 877/ 22003"}},
      {DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED, {"23002 877/ 22014"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eChange);
    m_vLog.clear();
    m_oCurrent.ReportSettingChange(koStatus, FeatureChangeId(c.eChange));
    EXPECT_EQ(m_vLog, c.vExpected);
  }

  // With nobody observing, the report is dropped before anything is handed over.
  FeatureChangeObserverManager oUnobserved(CXString(u"Unobserved"), true);
  // Has the same status-feature manager but an observer manager without observers. The
  // status-feature manager still writes to the fixture's log through its notifier, so a hand-over
  // would be visible and the empty log shows that none took place.
  SettingsNotificationManager oQuiet(SettingsInstanceId(DM::SETTINGS_CURRENT), oUnobserved, m_oEvents);
  oQuiet.SetStatusFeatureManagerForSettings(&m_oManager);
  m_vLog.clear();
  oQuiet.ReportSettingChange(koStatus, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  EXPECT_TRUE(m_vLog.empty());
}

TEST_F(StatusFeatureManagerTest, StatusValuesFoldIntoAnIntegerRange) {
  const SettingIdentifier koSetting(DM::FEAT_ADMINISTRATOR_NAME);
  auto Fold = [&](const std::vector<const AttributeValue*>& kvValues) {
    // Starts with the bounds crossed, the minimum at the largest int and the maximum at the
    // smallest, so the first value folded in sets both. Folding 3, 7 and 5..9 gives 3..3, then
    // 3..7, then 3..9. If nothing is folded, the crossed bounds remain.
    int iMinimum = 2147483647, iMaximum = -2147483647 - 1;
    for (const AttributeValue* kpo : kvValues)
      StatusFeatureManager::FoldValueIntoIntegerRange(*kpo, koSetting, iMinimum, iMaximum);
    return std::make_pair(iMinimum, iMaximum);
  };
  // The values are named locals because the table holds plain pointers to them and owns nothing.
  const IntegerValue o3(3), o7(7);
  const RangeOfIntegerValue o5To9(5, 9);
  const StringValue oAbc(CXString(u"abc"));
  const BYTE kab[] = {1, 2, 3, 4};
  const BytesValue oBytes(ByteBuffer(kab, 4));
  const OptionValue oPrint{ValueId(DM::VAL_ALERT_FUNCTIONAL_AREA_PRINT)};  // "print"
  const OptionValue oWildcard{ValueId(DM::VAL_UNSPECIFIED)};
  const BooleanValue oTrue(true);
  const DimensionValue oDimension(Dimension(1.0, Dimension::UnitsEnum(7)));
  struct Case {
    const char* pszName;
    std::vector<const AttributeValue*> vValues;
    std::pair<int, int> expected;
    const char16_t* kpszReport;
  };
  // Numbers count by value and text by length with 0 as the lower end: "abc" gives 0..3 and
  // "print" 0..5. In the bytes row the 0 comes from the bytes and the 7 from the integer. A
  // boolean or a dimension is reported and leaves the bounds alone, so the boolean row keeps the
  // crossed start values and the last row ends at 3..3.
  const Case cases[] = {
      {"integers and a range", {&o3, &o7, &o5To9}, {3, 9}, nullptr},
      {"a string of three characters", {&oAbc}, {0, 3}, nullptr},
      {"bytes", {&oBytes, &o7}, {0, 7}, nullptr},
      {"an option by its keyword", {&oPrint}, {0, 5}, nullptr},
      {"the wildcard option has no text", {&oWildcard}, {0, 0}, nullptr},
      {"a boolean", {&oTrue}, {2147483647, -2147483647 - 1}, u"Not expecting to encounter this syntax"},
      {"a dimension beside an integer", {&oDimension, &o3}, {3, 3},
       u"The type of AttributeValue (AVTE_DIMENSION) is not currently handled by this method for this feature!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    EXPECT_EQ(Fold(c.vValues), c.expected);
    EXPECT_EQ(CountReports(u"Failure!"), c.kpszReport ? 1u : 0u);
    if (c.kpszReport) {
      EXPECT_EQ(CountReports(c.kpszReport), 1u);
    }
  }
}

// The questions are answered from the active defaults before the switch and
// from the current settings after it, whichever store holds the values.
TEST_F(StatusFeatureManagerTest, StatusQuestionsAreAnsweredFromTheStatusSettings) {
  const SettingIdentifier koLevel(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_COLORANT_LEVEL);
  const SettingIdentifier koName(DM::FEAT_ADMINISTRATOR_NAME);
  // If the policies did not count this as a status feature, the unanswered cases below would pass
  // for the wrong reason, so the test stops here.
  ASSERT_TRUE(m_oPolicies.IsStatusFeatureIdWithContext(koLevel));
  // Levels 7, 3 and 7 in three items, and a name.
  auto Fill = [&](Settings& ro) {
    // The repeated 7 and the unsorted order are deliberate: the list of supported values is
    // expected as 3, 7.
    const int32_t kai[] = {7, 3, 7};
    for (unsigned int ui = 0; ui < 3; ++ui)
      ro.SetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT, ui, DM::FEAT_COLORANT_LEVEL),
                  OdqUniquePtr<AttributeValue>(new IntegerValue(kai[ui])));
    ro.SetValue(koName, OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"abc"))));
  };
  // The third level replaced by a range 5..9 that the store came to hold from outside.
  auto HoldRange = [&](Settings& ro) {
    // Changes the value inside the stored list instead of going through SetValue on the store. The
    // lookups are dereferenced unchecked, so Fill must have run on the same store before.
    ListValue& roItems =
        ro.GetRootList().FindAttribute(FeatureId(DM::FEAT_PAGE_INSERT))->GetAttributeValue().GetListValue();
    roItems.GetAttributeByIndex(2)
        .GetAttributeValue()
        .GetListValue()
        .FindAttribute(FeatureId(DM::FEAT_COLORANT_LEVEL))
        ->SetValue(OdqUniquePtr<AttributeValue>(new RangeOfIntegerValue(5, 9)));
  };
  // Indexes into kapo below, so both have to keep the same order.
  enum { kStandard, kOverridden, kCurrent };
  struct Case {
    const char* pszName;
    int iFilled;
    bool fSwitched;
    bool fAnswered;
  };
  // An answer is expected just where the filled store is the one the manager consults in that
  // state: the standard defaults before the switch, the current settings after it. In the other
  // rows the values exist but must not be found.
  const Case cases[] = {
      {"active defaults before the switch", kStandard, false, true},
      {"current settings before the switch", kCurrent, false, false},
      {"inactive defaults before the switch", kOverridden, false, false},
      {"current settings after the switch", kCurrent, true, true},
      {"active defaults after the switch", kStandard, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Model, current settings and manager are new for each case, because values left from an
    // earlier case would answer questions that should stay unanswered.
    capabilitiestests::CapabilitiesTestModel oModel;
    DefaultSettings& oDefaults = oModel.m_oDefaults;
    Settings& oOverridden = oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN);
    Settings oCurrent(Store(DM::SETTINGS_CURRENT));
    StatusFeatureManager oManager(m_oPolicies, m_oNotifier, m_oCapabilities, oDefaults, oCurrent);
    Settings* const kapo[] = {&oDefaults.GetSettings(DefaultSettings::DEFAULT_SETTINGS_STANDARD), &oOverridden,
                              &oCurrent};
    // The overridden defaults are filled while they are open, as an import would.
    oOverridden.GetSettingsContext().SetInactive(false);
    Fill(*kapo[c.iFilled]);
    oManager.SetUseCurrentSettings(c.fSwitched);
    ClearReports();

    EXPECT_EQ(oManager.IsSupported(koLevel), c.fAnswered);
    EXPECT_EQ(oManager.IsSupported(koName), c.fAnswered);

    // Any item index names every item; the values come ascending, each once.
    ListOfValuesSettingsReference oValues;
    // Starts as the opposite of the expected result, so the check fails if the call leaves the
    // flag untouched, whether the answer is true or false.
    bool fFound = !c.fAnswered;
    // Asks for item 5 although the items filled are 0 to 2.
    oManager.GetSupportedValues(
        oValues, SettingIdentifier(DM::FEAT_PAGE_INSERT, 5u, DM::FEAT_COLORANT_LEVEL), &fFound);
    EXPECT_EQ(fFound, c.fAnswered);
    const ListOfValues& kroList = oValues.GetListOfValuesRef();
    // Levels 7, 3 and 7 leave two values. The assertion stops the test before the indexed reads
    // below if the size is wrong.
    ASSERT_EQ(kroList.GetSize(), c.fAnswered ? 2u : 0u);
    if (c.fAnswered) {
      EXPECT_TRUE(kroList.GetAttributeByIndex(0).GetAttributeValue().IsEqual(IntegerValue(3)));
      EXPECT_TRUE(kroList.GetAttributeByIndex(1).GetAttributeValue().IsEqual(IntegerValue(7)));
    }
    // The flag is optional. The list still holds the two levels in the answered cases, so a size
    // of one shows that the call replaces the old contents instead of adding to them.
    oManager.GetSupportedValues(oValues, koName, nullptr);
    EXPECT_EQ(oValues.GetListOfValuesRef().GetSize(), c.fAnswered ? 1u : 0u);

    HoldRange(*kapo[c.iFilled]);
    // Closed again only after HoldRange, the last write to the store. The range questions that
    // follow thus meet inactive defaults.
    oOverridden.GetSettingsContext().SetInactive(true);
    // The value -1 marks the bounds as untouched: an unanswered question has to leave both as they
    // were. Where there is an answer, levels 7, 3 and 5..9 give 3..9 and the name "abc" gives
    // 0..3.
    int iMinimum = -1, iMaximum = -1;
    EXPECT_EQ(oManager.GetIntegerRange(koLevel, iMinimum, iMaximum), c.fAnswered);
    EXPECT_EQ(std::make_pair(iMinimum, iMaximum), c.fAnswered ? std::make_pair(3, 9) : std::make_pair(-1, -1));
    iMinimum = iMaximum = -1;
    EXPECT_EQ(oManager.GetIntegerRange(koName, iMinimum, iMaximum), c.fAnswered);
    EXPECT_EQ(std::make_pair(iMinimum, iMaximum), c.fAnswered ? std::make_pair(0, 3) : std::make_pair(-1, -1));
    // Values of two syntaxes make no list of values: the list refuses the second.
    if (c.fAnswered) {
      // The same levels that gave a range above fail here, because folding needs nothing but
      // bounds while a list of values takes a single syntax, and 5..9 is a range beside plain
      // integers.
      EXPECT_THROW(oManager.GetSupportedValues(oValues, koLevel, &fFound), ExceptionAttributeValueTypeMismatch);
    }
    // Finding no value is an ordinary answer and must not be reported as a failure.
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }

  // Another feature is reported and answered all the same.
  ClearReports();
  EXPECT_FALSE(m_oManager.IsSupported(SettingIdentifier(DM::FEAT_JOB_NAME)));
  EXPECT_EQ(CountReports(u"Only expecting this method to be called for Status features: "), 1u);
}

}  // namespace
