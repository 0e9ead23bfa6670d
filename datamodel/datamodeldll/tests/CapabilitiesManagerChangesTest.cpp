// Adding and removing capabilities through the capabilities manager: what is
// stored, in which order, what is reported, when the pending notifications
// are released, where the adds for a clone go and how the support cache
// follows a removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "ExceptionClasses.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "ListOfFeaturesSettingsReference.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "Resolution.h"
#include "TestIds.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

using ordantest::kStaged;

using ordantest::VI;

std::vector<int32_t> ValueNumbers(const std::vector<ValueId>& krv) {
  std::vector<int32_t> v;
  for (const ValueId& kro : krv) v.push_back(kro.GetValueEnum());
  return v;
}

// Counts the staged notifications delivered to it.
class StagedLog : public IObserver {
 public:
  void ProcessNotification(const INotification&, unsigned int) override { ++uiDeliveries; }
  void Dump(bool) const override {}
  unsigned int uiDeliveries = 0;
};

class CapabilitiesManagerChangesTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    m_oModel.m_oStandard.GetSettingsContext().SetInactive(false);
    m_oModel.RegisterObserver(m_oStaged, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_MS_COPIES), kStaged);
    SupportAtJobLevel(m_oModel);
  }
  static void SupportAtJobLevel(CapabilitiesTestModel& roModel) {
    Support(roModel.Capabilities(), SettingIdentifier(),
            {DM::FEAT_COPIES, DM::FEAT_JOB_NAME, DM::FEAT_PRINTER_RESOLUTION, DM::FEAT_MEDIA_TYPE,
             DM::FEAT_MEDIA_WEIGHT_METRIC, DM::FEAT_BOOKLET_TRIM_WIDTH});
  }
  void TearDown() override {
    m_oModel.UnregisterObserver(m_oStaged, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_MS_COPIES), kStaged);
  }
  Settings& Caps() { return m_oModel.Capabilities(); }
  CapabilitiesManager& Manager() { return m_oModel.m_oCapabilities; }

  // Whether the operation released a notification pending before it.
  bool Releases(const std::function<void()>& kfnOperation) {
    m_oModel.m_oFeatureChanges.AddNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_MS_COPIES),
                                               FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
    const unsigned int uiBefore = m_oStaged.uiDeliveries;
    kfnOperation();
    const bool fReleased = m_oStaged.uiDeliveries != uiBefore;
    m_oModel.NotifyObservers();
    return fReleased;
  }
  std::vector<int32_t> Options(const SettingIdentifier& kroSetting) {
    std::vector<ValueId> v;
    Manager().GetSupportedValues(kroSetting, v);
    return ValueNumbers(v);
  }

  CapabilitiesTestModel m_oModel;
  StagedLog m_oStaged;
};

TEST_F(CapabilitiesManagerChangesTest, SingleValuesReplaceWhatWasStoredInOrderAndReleaseTheNotifications) {
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  int iLower = 0;
  int iUpper = 0;
  EXPECT_TRUE(Releases([&] { Manager().AddIntegerRangeCapability(koCopies, 10, 2); }));
  ASSERT_TRUE(Manager().GetIntegerRange(koCopies, iLower, iUpper));
  EXPECT_EQ(std::make_pair(iLower, iUpper), std::make_pair(2, 10));
  Manager().AddIntegerRangeCapability(koCopies, 1, 99);
  ASSERT_TRUE(Manager().GetIntegerRange(koCopies, iLower, iUpper));
  EXPECT_EQ(std::make_pair(iLower, iUpper), std::make_pair(1, 99));

  const SettingIdentifier koTrim(DM::FEAT_BOOKLET_TRIM_WIDTH);
  EXPECT_TRUE(Releases([&] { Manager().AddDimensionRangeCapability(koTrim, Dimension(500, Dimension::UNITS_MMS), Dimension(100, Dimension::UNITS_MMS)); }));
  Dimension oLeast;
  Dimension oGreatest;
  ASSERT_TRUE(Manager().GetDimensionRange(koTrim, oLeast, oGreatest, false));
  EXPECT_EQ(oLeast, Dimension(100, Dimension::UNITS_MMS));
  EXPECT_EQ(oGreatest, Dimension(500, Dimension::UNITS_MMS));

  const SettingIdentifier koJobName(DM::FEAT_JOB_NAME);
  EXPECT_TRUE(Releases([&] { Manager().AddSupportedCharactersCapability(koJobName, CXString(u"abc")); }));
  bool fExists = false;
  EXPECT_EQ(Manager().GetSupportedCharacters(koJobName, &fExists).Compare(u"abc"), 0);
  EXPECT_TRUE(fExists);
  EXPECT_TRUE(Releases([&] { Manager().AddIsSupportedCapability(koJobName, true); }));
  EXPECT_TRUE(Manager().GetIsSupportedCapabilityValue_ThisIsNotATestForIsSupported(koJobName, &fExists));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerChangesTest, AnAddOfATypeTheFeatureDoesNotTakeIsReportedBeforeTheStoreRefusesIt) {
  // The capability dictionary has no such capability, so the store cannot
  // address it: the report comes first, then the store's refusal.
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);
  EXPECT_THROW(Manager().AddDimensionRangeCapability(koMediaType, Dimension(1, Dimension::UNITS_MMS),
                                                     Dimension(2, Dimension::UNITS_MMS)),
               ExceptionUnknownKeyRequest);
  EXPECT_EQ(CountReports(u"The capability type (CAPTYPE_DIMENSION_RANGE) is not compatible with the specified feature"),
            1u);
  EXPECT_EQ(Options(koMediaType), std::vector<int32_t>{});
}

TEST_F(CapabilitiesManagerChangesTest, OptionListsMergeByTheListRulesAndReplaceKeepingDuplicates) {
  struct Case {
    const char* kpszName;
    std::vector<int32_t> vStored;
    std::vector<int32_t> vGiven;
    bool fMerge;
    std::vector<int32_t> vExpected;
  };
  const Case cases[] = {
      {"three of which one is listed", {6801, 6802}, {6804, 6801, 6803}, true, {6801, 6802, 6804, 6803}},
      {"a value given twice among few", {6801}, {6805, 6805}, true, {6801, 6805}},
      {"six new ones given descending", {6801}, {6809, 6808, 6807, 6806, 6805, 6804}, true,
       {6801, 6804, 6805, 6806, 6807, 6808, 6809}},
      {"five with duplicates and a listed one", {6803}, {6809, 6803, 6802, 6809, 6801}, true,
       {6803, 6801, 6802, 6809}},
      {"merged into nothing stored", {}, {6802, 6801}, true, {6802, 6801}},
      {"replaced, a value given twice", {6801, 6802}, {6803, 6803}, false, {6803, 6803}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    CapabilitiesTestModel oModel;
    SupportAtJobLevel(oModel);
    const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);
    std::vector<ValueId> vStored;
    for (int32_t n : c.vStored) vStored.push_back(VI(n));
    if (!vStored.empty()) oModel.m_oCapabilities.AddOptionsCapability(koMediaType, vStored, false);
    std::vector<ValueId> vGiven;
    for (int32_t n : c.vGiven) vGiven.push_back(VI(n));
    oModel.m_oCapabilities.AddOptionsCapability(koMediaType, vGiven, c.fMerge);
    std::vector<ValueId> vResult;
    oModel.m_oCapabilities.GetSupportedValues(koMediaType, vResult);
    EXPECT_EQ(ValueNumbers(vResult), c.vExpected);
  }
  // An unchanged list still releases the notifications.
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);
  Manager().AddOptionsCapability(koMediaType, {ValueId(DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY)}, false);
  EXPECT_TRUE(Releases([&] { Manager().AddOptionsCapability(koMediaType, {ValueId(DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY)}, true); }));
}

TEST_F(CapabilitiesManagerChangesTest, ResolutionAndRangeListsMergeAndReplace) {
  const SettingIdentifier koResolution(DM::FEAT_PRINTER_RESOLUTION);
  Manager().AddResolutionsCapability(koResolution, {Resolution(600, 600, 3), Resolution(300, 300, 3)}, false);
  Manager().AddResolutionsCapability(koResolution, {Resolution(300, 300, 3), Resolution(1200, 1200, 3)}, true);
  std::vector<Resolution> vResolutions;
  ASSERT_TRUE(Manager().GetResolutions(koResolution, vResolutions, false));
  EXPECT_EQ(vResolutions, (std::vector<Resolution>{Resolution(600, 600, 3), Resolution(300, 300, 3),
                                                   Resolution(1200, 1200, 3)}));

  const SettingIdentifier koWeight(DM::FEAT_MEDIA_WEIGHT_METRIC);
  Manager().AddListOfRangesCapability(koWeight, {RangeOfInteger(60, 90), RangeOfInteger(10, 20)}, false);
  Manager().AddListOfRangesCapability(koWeight, {RangeOfInteger(10, 20), RangeOfInteger(200, 300)}, true);
  std::vector<RangeOfInteger> vRanges;
  ASSERT_TRUE(Manager().GetListOfRanges(koWeight, vRanges, false));
  EXPECT_EQ(vRanges,
            (std::vector<RangeOfInteger>{RangeOfInteger(60, 90), RangeOfInteger(10, 20), RangeOfInteger(200, 300)}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerChangesTest, AStatusFeatureIsReportedAndNothingIsStoredOrReleased) {
  const SettingIdentifier koStatus(DM::FEAT_COLORANT_LEVEL);
  struct Case {
    const char* kpszName;
    std::function<void()> fnOperation;
    const char16_t* kpszReport;
  };
  const std::vector<Case> cases = {
      {"integer range", [&] { Manager().AddIntegerRangeCapability(koStatus, 1, 2); }, kStatusGuard},
      {"list of ranges",
       [&] { Manager().AddListOfRangesCapability(koStatus, {RangeOfInteger(1, 2)}, false); }, kStatusGuard},
      {"options",
       [&] {
         Manager().AddOptionsCapability(koStatus, {ValueId(DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY)}, false);
       },
       kStatusGuard},
      {"required list",
       [&] {
         Manager().AddListOfFeaturesRequiredCapability(koStatus, FeatureIdList(DM::FEAT_COPIES), false);
       },
       kStatusGuard},
      {"option removal",
       [&] { Manager().RemoveOptionsCapability(koStatus, {ValueId(DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY)}); },
       u"Status Features don't require capabilities. Components should not attempt to remove them."},
      {"range removal", [&] { Manager().RemoveListOfRangesCapability(koStatus, {RangeOfInteger(1, 2)}); },
       kStatusGuard},
      {"feature removal", [&] { Manager().RemoveFeatureCapability(koStatus); }, kStatusGuard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    ClearReports();
    EXPECT_FALSE(Releases(c.fnOperation));
    EXPECT_EQ(CountReports(c.kpszReport), 1u);
    EXPECT_EQ(CountReports(u"Failure!"), 1u);
  }
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  EXPECT_TRUE(Caps().GetValue(Cap(koStatus, DM::CAPTYPE_INT_RANGE), eState).get() == nullptr);
  ClearReports();
  bool fAnswer = true;
  EXPECT_FALSE(Releases([&] {
    fAnswer = Manager().AddListOfFeaturesSupportedCapability(koStatus, FeatureIdList(DM::FEAT_COPIES), false);
  }));
  EXPECT_FALSE(fAnswer);
  // The one-feature form still releases after its list operation.
  EXPECT_TRUE(Releases(
      [&] { Manager().AddSupportedFeatureCapability(koStatus, FeatureId(DM::FEAT_COPIES), false); }));
  EXPECT_EQ(CountReports(kStatusGuard), 2u);
}

TEST_F(CapabilitiesManagerChangesTest, SupportedFeatureListsAnswerWhetherTheyChangedAndEmptyTheSupportCacheIfSo) {
  const SettingIdentifier koJob;
  Support(Caps(), koJob, {});
  bool fAnswer = true;
  // An empty list answers false, stores nothing and still releases.
  EXPECT_TRUE(Releases([&] { fAnswer = Manager().AddListOfFeaturesSupportedCapability(koJob, FeatureIdList(), false); }));
  EXPECT_FALSE(fAnswer);
  EXPECT_FALSE(Manager().IsSupported(SettingIdentifier(DM::FEAT_COPIES), true, true));

  FeatureIdList oList(DM::FEAT_COPIES);
  oList.AddFeature(FeatureId(DM::FEAT_MEDIA_TYPE));
  EXPECT_TRUE(Manager().AddListOfFeaturesSupportedCapability(koJob, oList, false));
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(DM::FEAT_COPIES), true, true));
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(DM::FEAT_MEDIA_TYPE), true, true));
  const size_t cCached = Manager().GetIsSupportedCacheEntryCount();
  ASSERT_GT(cCached, 0u);
  // The same list again changes nothing, and the cache stays.
  EXPECT_FALSE(Manager().AddListOfFeaturesSupportedCapability(koJob, oList, false));
  EXPECT_EQ(Manager().GetIsSupportedCacheEntryCount(), cCached);
  EXPECT_FALSE(Manager().AddListOfFeaturesSupportedCapability(koJob, FeatureIdList(DM::FEAT_COPIES), true));
  EXPECT_EQ(Manager().GetIsSupportedCacheEntryCount(), cCached);
  // A different one empties it.
  EXPECT_TRUE(Manager().AddListOfFeaturesSupportedCapability(koJob, FeatureIdList(DM::FEAT_JOB_NAME), true));
  EXPECT_EQ(Manager().GetIsSupportedCacheEntryCount(), 0u);
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(DM::FEAT_JOB_NAME), true, true));
  Manager().AddSupportedFeatureCapability(koJob, FeatureId(DM::FEAT_DEVICE_PRINTERMEM), false);
  EXPECT_FALSE(Manager().IsSupported(SettingIdentifier(DM::FEAT_JOB_NAME), true, true));
  EXPECT_TRUE(Manager().IsSupported(SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM), true, true));
}

TEST_F(CapabilitiesManagerChangesTest, RequiredAndUserDefinableListsReleaseByTheirOwnRules) {
  const SettingIdentifier koJob;
  EXPECT_TRUE(
      Releases([&] { Manager().AddRequiredFeatureCapability(koJob, FeatureId(DM::FEAT_COPIES), false); }));
  EXPECT_TRUE(Manager().IsRequired(SettingIdentifier(DM::FEAT_COPIES), false));
  // A required list left as it was releases nothing.
  EXPECT_FALSE(
      Releases([&] { Manager().AddRequiredFeatureCapability(koJob, FeatureId(DM::FEAT_COPIES), true); }));
  EXPECT_TRUE(
      Releases([&] { Manager().AddRequiredFeatureCapability(koJob, FeatureId(DM::FEAT_MEDIA_TYPE), true); }));
  EXPECT_TRUE(Manager().IsRequired(SettingIdentifier(DM::FEAT_COPIES), false));
  EXPECT_TRUE(Manager().IsRequired(SettingIdentifier(DM::FEAT_MEDIA_TYPE), false));

  Support(Caps(), koJob, {DM::FEAT_COPIES, DM::FEAT_JOB_NAME});
  EXPECT_TRUE(Releases([&] {
    Manager().AddFeatureSupportingUserDefinedValuesCapability(koJob, FeatureId(DM::FEAT_JOB_NAME), false);
  }));
  // A user-definable list left as it was releases all the same.
  EXPECT_TRUE(Releases([&] {
    Manager().AddFeatureSupportingUserDefinedValuesCapability(koJob, FeatureId(DM::FEAT_JOB_NAME), true);
  }));
  EXPECT_TRUE(Manager().AreUserDefinedValuesSupported(SettingIdentifier(DM::FEAT_JOB_NAME), false));
  EXPECT_FALSE(Manager().AreUserDefinedValuesSupported(SettingIdentifier(DM::FEAT_COPIES), false));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerChangesTest, RemovalsTakeTheFirstEqualItemForEachGivenAndStoreOnlyWhenOneWent) {
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);
  Manager().AddOptionsCapability(koMediaType, {ValueId(DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY), ValueId(DataModelIds::VAL_MEDIA_TYPE_TAB_STOCK), ValueId(DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY), ValueId(DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS)}, false);
  EXPECT_FALSE(Releases([&] { Manager().RemoveOptionsCapability(koMediaType, {ValueId(DataModelIds::VAL_MEDIA_TYPE_OTHER)}); }));
  EXPECT_EQ(Options(koMediaType), (std::vector<int32_t>{6801, 6802, 6801, 6803}));
  EXPECT_TRUE(Releases([&] {
    Manager().RemoveOptionsCapability(koMediaType, {ValueId(DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY), ValueId(DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS), ValueId(DataModelIds::VAL_MEDIA_TYPE_OTHER)});
  }));
  EXPECT_EQ(Options(koMediaType), (std::vector<int32_t>{6802, 6801}));

  const SettingIdentifier koResolution(DM::FEAT_PRINTER_RESOLUTION);
  ClearReports();
  EXPECT_FALSE(Releases([&] { Manager().RemoveResolutionsCapability(koResolution, {Resolution(300, 300, 3)}); }));
  EXPECT_EQ(CountReports(u"The requested capability information came back as 'non-existent'."), 1u);
  Manager().AddResolutionsCapability(koResolution, {Resolution(300, 300, 3), Resolution(300, 600, 3)}, false);
  EXPECT_TRUE(Releases([&] {
    Manager().RemoveResolutionsCapability(koResolution, {Resolution(300, 300, 4), Resolution(300, 300, 3)});
  }));
  std::vector<Resolution> vResolutions;
  Manager().GetResolutions(koResolution, vResolutions, false);
  EXPECT_EQ(vResolutions, std::vector<Resolution>{Resolution(300, 600, 3)});

  const SettingIdentifier koWeight(DM::FEAT_MEDIA_WEIGHT_METRIC);
  Manager().AddListOfRangesCapability(koWeight, {RangeOfInteger(1, 5), RangeOfInteger(6, 9)}, false);
  Manager().RemoveListOfRangesCapability(koWeight, {RangeOfInteger(1, 6), RangeOfInteger(6, 9)});
  std::vector<RangeOfInteger> vRanges;
  Manager().GetListOfRanges(koWeight, vRanges, false);
  EXPECT_EQ(vRanges, std::vector<RangeOfInteger>{RangeOfInteger(1, 5)});
}

TEST_F(CapabilitiesManagerChangesTest, RemovingAFeatureCorrectsTheSupportCacheByItsParentType) {
  const SettingIdentifier koJob;
  Support(Caps(), koJob, {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_COL, DM::FEAT_JOB_NAME});
  Support(Caps(), SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_MEDIA_TYPE});
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);
  const SettingIdentifier koMediaCol(DM::FEAT_MEDIA_COL);
  const SettingIdentifier koNested(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  auto fnFill = [&] {
    for (const SettingIdentifier* kpo : {&koCopies, &koMediaType, &koMediaCol, &koNested})
      EXPECT_TRUE(Manager().IsSupported(*kpo, true, true));
    return Manager().GetIsSupportedCacheEntryCount();
  };
  const size_t cFilled = fnFill();
  // A feature no parent: its own entry turns false, the others stay.
  EXPECT_TRUE(Releases([&] { Manager().RemoveFeatureCapability(koCopies); }));
  EXPECT_EQ(Manager().GetIsSupportedCacheEntryCount(), cFilled);
  EXPECT_FALSE(Manager().IsSupported(koCopies, true, true));
  EXPECT_FALSE(Manager().IsSupported(koCopies, false, false));
  // Known unsupported, or not in the list: nothing happens.
  EXPECT_FALSE(Releases([&] { Manager().RemoveFeatureCapability(koCopies); }));
  EXPECT_FALSE(Releases(
      [&] { Manager().RemoveFeatureCapability(SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM)); }));
  EXPECT_EQ(Manager().GetIsSupportedCacheEntryCount(), cFilled);
  // A parent: the whole cache goes, and its members are no longer supported.
  EXPECT_TRUE(Releases([&] { Manager().RemoveFeatureCapability(koMediaCol); }));
  EXPECT_EQ(Manager().GetIsSupportedCacheEntryCount(), 0u);
  EXPECT_FALSE(Manager().IsSupported(koNested, true, true));
  EXPECT_TRUE(Manager().IsSupported(koMediaType, true, true));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerChangesTest, RemovingAFeatureFromAContextThatInheritsItsListLeavesTheReferenceContextAlone) {
  // cover-front's media-col reads its member list from the job's media-col.
  Support(Caps(), SettingIdentifier(), {DM::FEAT_MEDIA_COL, DM::FEAT_COVER_FRONT});
  Support(Caps(), SettingIdentifier(DM::FEAT_COVER_FRONT), {DM::FEAT_MEDIA_COL});
  Support(Caps(), SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_COLOR});
  const SettingIdentifier koInherited(
      SettingIdentifier(FeatureId(DM::FEAT_COVER_FRONT), FeatureId(DM::FEAT_MEDIA_COL)), DM::FEAT_MEDIA_TYPE);
  ASSERT_TRUE(Manager().IsSupported(koInherited, false, false));
  Manager().RemoveFeatureCapability(koInherited);
  EXPECT_FALSE(Manager().IsSupported(koInherited, false, false));
  EXPECT_TRUE(Manager().IsSupported(
      SettingIdentifier(FeatureId(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_TYPE)), false, false));
  EXPECT_TRUE(Manager().IsSupported(
      SettingIdentifier(SettingIdentifier(FeatureId(DM::FEAT_COVER_FRONT), FeatureId(DM::FEAT_MEDIA_COL)),
                        DM::FEAT_MEDIA_COLOR),
      false, false));
}

}  // namespace
