// The capabilities manager's queries over capabilities stored in the
// capabilities settings: stored, missing, of another type, of status
// features, and the type keywords of capabilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "CapabilityId.h"
#include "Dimension.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValuesSettingsReference.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "Resolution.h"
#include "SharedFeatureIdIndexedSets.h"
#include "StringValue.h"
#include "SupportedFeatureNotificationManager.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeRegisterOperator.h"
#include "FeatureChangeUnregisterOperator.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

constexpr char16_t kNonExistentQuery[] = u"The requested capability information came back as 'non-existent'.";

class CapabilitiesManagerQueriesTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    m_oModel.m_oStandard.GetSettingsContext().SetInactive(false);
  }
  // Features supported at job level, so that their capabilities are read.
  void SupportAtJobLevel() {
    Support(Caps(), SettingIdentifier(),
            {DM::FEAT_COPIES, DM::FEAT_JOB_NAME, DM::FEAT_PRINTER_RESOLUTION, DM::FEAT_MEDIA_TYPE,
             DM::FEAT_MEDIA_WEIGHT_METRIC, DM::FEAT_BOOKLET_TRIM_WIDTH, DM::FEAT_ADMINISTRATOR_LOCATION,
             DM::FEAT_COLORANT_LEVEL, DM::FEAT_COVER_FRONT});
  }
  Settings& Caps() { return m_oModel.Capabilities(); }
  CapabilitiesManager& Manager() { return m_oModel.m_oCapabilities; }

  CapabilitiesTestModel m_oModel;
};

TEST_F(CapabilitiesManagerQueriesTest, ANewManagerCreatesItsSettingsAtTheFirstQueryAndAnswersAsForNothingStored) {
  EXPECT_FALSE(Manager().HasCapabilitiesSettings());
  int iLower = 7;
  int iUpper = 8;
  EXPECT_FALSE(Manager().GetIntegerRange(SettingIdentifier(DM::FEAT_COPIES), iLower, iUpper));
  EXPECT_TRUE(Manager().HasCapabilitiesSettings());
  EXPECT_EQ(iLower, 7);
  EXPECT_EQ(iUpper, 8);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerQueriesTest, StoredCapabilitiesAreAnsweredByType) {
  SupportAtJobLevel();
  Caps().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE), 1, 999);
  Caps().SetDimensionRangeValues(
      Cap(SettingIdentifier(DM::FEAT_BOOKLET_TRIM_WIDTH), DM::CAPTYPE_DIMENSION_RANGE),
      Dimension(210000, Dimension::UNITS_THOUSANDTHS_OF_MMS),
      Dimension(297000, Dimension::UNITS_THOUSANDTHS_OF_MMS));
  Caps().SetListOfResolutionValues(
      Cap(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION), DM::CAPTYPE_SUPPORTED_VALUES),
      {Resolution(600, 600, 3), Resolution(300, 300, 3)});
  Caps().SetListOfRangeValues(
      Cap(SettingIdentifier(DM::FEAT_MEDIA_WEIGHT_METRIC), DM::CAPTYPE_LIST_OF_RANGES),
      {RangeOfInteger(60, 90), RangeOfInteger(100, 220)});
  const ValueId koPlain =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"stationery"));
  const ValueId koLabels =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"labels"));
  Caps().SetListOfOptions(Cap(SettingIdentifier(DM::FEAT_MEDIA_TYPE), DM::CAPTYPE_SUPPORTED_VALUES),
                          {koLabels, koPlain});
  Caps().SetValue(Cap(SettingIdentifier(DM::FEAT_JOB_NAME), DM::CAPTYPE_SUPPORTED_CHARS),
                  OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"abc"))));
  ClearReports();

  int iLower = 0;
  int iUpper = 0;
  EXPECT_TRUE(Manager().GetIntegerRange(SettingIdentifier(DM::FEAT_COPIES), iLower, iUpper));
  EXPECT_EQ(iLower, 1);
  EXPECT_EQ(iUpper, 999);

  Dimension oLeast;
  Dimension oGreatest;
  EXPECT_TRUE(
      Manager().GetDimensionRange(SettingIdentifier(DM::FEAT_BOOKLET_TRIM_WIDTH), oLeast, oGreatest, false));
  EXPECT_EQ(oLeast, Dimension(210, Dimension::UNITS_MMS));
  EXPECT_EQ(oGreatest, Dimension(297, Dimension::UNITS_MMS));

  std::vector<Resolution> vResolutions{Resolution(1, 1, 3)};
  EXPECT_TRUE(Manager().GetResolutions(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION), vResolutions, false));
  EXPECT_EQ(vResolutions, (std::vector<Resolution>{Resolution(600, 600, 3), Resolution(300, 300, 3)}));

  std::vector<RangeOfInteger> vRanges;
  EXPECT_TRUE(Manager().GetListOfRanges(SettingIdentifier(DM::FEAT_MEDIA_WEIGHT_METRIC), vRanges, false));
  EXPECT_EQ(vRanges, (std::vector<RangeOfInteger>{RangeOfInteger(60, 90), RangeOfInteger(100, 220)}));

  std::vector<ValueId> vValues;
  EXPECT_TRUE(Manager().GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_TYPE), vValues));
  EXPECT_EQ(vValues, (std::vector<ValueId>{koLabels, koPlain}));

  bool fExists = false;
  EXPECT_EQ(Str(Manager().GetSupportedCharacters(SettingIdentifier(DM::FEAT_JOB_NAME), &fExists)), u"abc");
  EXPECT_TRUE(fExists);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerQueriesTest, MissingCapabilitiesAreReportedUnlessAllowedAndLeaveTheOutputsAsSaid) {
  SupportAtJobLevel();
  for (bool fAllow : {false, true}) {
    SCOPED_TRACE(fAllow);
    ClearReports();
    Dimension oLeast(5, Dimension::UNITS_MMS);
    Dimension oGreatest(6, Dimension::UNITS_MMS);
    EXPECT_FALSE(Manager().GetDimensionRange(SettingIdentifier(DM::FEAT_BOOKLET_TRIM_WIDTH), oLeast,
                                             oGreatest, fAllow));
    EXPECT_EQ(oLeast, Dimension(5, Dimension::UNITS_MMS));
    EXPECT_EQ(oGreatest, Dimension(6, Dimension::UNITS_MMS));
    std::vector<Resolution> vResolutions{Resolution(1, 1, 3)};
    EXPECT_FALSE(
        Manager().GetResolutions(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION), vResolutions, fAllow));
    EXPECT_TRUE(vResolutions.empty());
    std::vector<RangeOfInteger> vRanges{RangeOfInteger(1, 2)};
    EXPECT_FALSE(Manager().GetListOfRanges(SettingIdentifier(DM::FEAT_MEDIA_WEIGHT_METRIC), vRanges, fAllow));
    EXPECT_TRUE(vRanges.empty());
    EXPECT_EQ(CountReports(kNonExistentQuery), fAllow ? 0u : 3u);
  }

  // A type that does not fit the feature: false, emptied, never reported.
  ClearReports();
  std::vector<RangeOfInteger> vRanges{RangeOfInteger(1, 2)};
  EXPECT_FALSE(Manager().GetListOfRanges(SettingIdentifier(DM::FEAT_COPIES), vRanges, false));
  EXPECT_TRUE(vRanges.empty());
  int iLower = 3;
  int iUpper = 4;
  EXPECT_FALSE(Manager().GetIntegerRange(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION), iLower, iUpper));
  bool fExists = true;
  EXPECT_EQ(Str(Manager().GetSupportedCharacters(SettingIdentifier(DM::FEAT_COPIES), &fExists)), u"");
  EXPECT_TRUE(fExists);
  EXPECT_EQ(Str(Manager().GetSupportedCharacters(SettingIdentifier(DM::FEAT_JOB_NAME), &fExists)), u"");
  EXPECT_FALSE(fExists);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerQueriesTest, AFeatureOutsideTheSupportedListHasNoCapabilities) {
  Support(Caps(), SettingIdentifier(), {DM::FEAT_JOB_NAME});
  Caps().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE), 1, 999);
  int iLower = 0;
  int iUpper = 0;
  EXPECT_FALSE(Manager().GetIntegerRange(SettingIdentifier(DM::FEAT_COPIES), iLower, iUpper));
  Support(Caps(), SettingIdentifier(), {DM::FEAT_JOB_NAME, DM::FEAT_COPIES});
  EXPECT_TRUE(Manager().GetIntegerRange(SettingIdentifier(DM::FEAT_COPIES), iLower, iUpper));
  EXPECT_EQ(iUpper, 999);
}

TEST_F(CapabilitiesManagerQueriesTest, SupportedValuesComeAsAPrivateCopy) {
  SupportAtJobLevel();
  const SettingIdentifier koCapability =
      Cap(SettingIdentifier(DM::FEAT_MEDIA_TYPE), DM::CAPTYPE_SUPPORTED_VALUES);
  const ValueId koLabels =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"labels"));
  Caps().SetListOfOptions(koCapability, {koLabels});
  bool fExists = false;
  const ListOfValuesSettingsReference oCopy =
      Manager().GetSupportedValuesReference(SettingIdentifier(DM::FEAT_MEDIA_TYPE), &fExists);
  EXPECT_TRUE(fExists);
  EXPECT_TRUE(oCopy.IsValueIdInList(koLabels));
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  const ListOfValuesSettingsReference oStored = Caps().GetListOfOptions(koCapability, eState);
  EXPECT_NE(&oCopy.GetListOfValuesRef(), &oStored.GetListOfValuesRef());
  // Changing the stored list leaves the copy as it was.
  Caps().SetListOfOptions(koCapability, {});
  EXPECT_TRUE(oCopy.IsValueIdInList(koLabels));

  const ListOfValuesSettingsReference oNone =
      Manager().GetSupportedValuesReference(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION), &fExists);
  EXPECT_FALSE(fExists);
  EXPECT_EQ(oNone.GetSize(), 0u);
}

TEST_F(CapabilitiesManagerQueriesTest, TheSupportedValuesViewIsTheStoredListItself) {
  SupportAtJobLevel();
  const ValueId koLabels =
      ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"labels"));
  const SettingIdentifier koJobCapability =
      Cap(SettingIdentifier(DM::FEAT_MEDIA_TYPE), DM::CAPTYPE_SUPPORTED_VALUES);
  Caps().SetListOfOptions(koJobCapability, {koLabels});
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  const ListOfValuesSettingsReference oStored = Caps().GetListOfOptions(koJobCapability, eState);
  bool fExists = false;
  const ListOfValuesSettingsReference oView =
      Manager().ViewSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_TYPE), &fExists);
  EXPECT_TRUE(fExists);
  EXPECT_EQ(&oView.GetListOfValuesRef(), &oStored.GetListOfValuesRef());
  EXPECT_TRUE(oView.IsValueIdInList(koLabels));
  // The view and the copy answer alike; the plain vector too.
  std::vector<ValueId> vValues;
  EXPECT_TRUE(Manager().GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_TYPE), vValues));
  EXPECT_EQ(vValues, std::vector<ValueId>{koLabels});

  fExists = true;
  const ListOfValuesSettingsReference oNone =
      Manager().ViewSupportedValues(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION), &fExists);
  EXPECT_FALSE(fExists);
  EXPECT_EQ(oNone.GetSize(), 0u);
  EXPECT_FALSE(oNone.IsValueIdInList(koLabels));
}

TEST_F(CapabilitiesManagerQueriesTest, StatusFeaturesAnswerThroughTheStatusFeatureManagerOrNotAtAll) {
  SupportAtJobLevel();
  m_oModel.m_oStandard.SetValue(SettingIdentifier(DM::FEAT_COLORANT_LEVEL),
                                OdqUniquePtr<AttributeValue>(new IntegerValue(40)));
  ClearReports();

  int iLower = 0;
  int iUpper = 0;
  EXPECT_TRUE(Manager().GetIntegerRange(SettingIdentifier(DM::FEAT_COLORANT_LEVEL), iLower, iUpper));
  EXPECT_EQ(iLower, 40);
  EXPECT_EQ(iUpper, 40);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  std::vector<Resolution> vResolutions{Resolution(1, 1, 3)};
  EXPECT_FALSE(Manager().GetResolutions(SettingIdentifier(DM::FEAT_COLORANT_LEVEL), vResolutions, false));
  EXPECT_EQ(vResolutions.size(), 1u);
  EXPECT_EQ(CountReports(kStatusGuard), 1u);
  EXPECT_EQ(CountReports(u"CapabilitiesManager::GetResolutions"), 1u);

  ClearReports();
  bool fExists = true;
  EXPECT_EQ(
      Str(Manager().GetSupportedCharacters(SettingIdentifier(DM::FEAT_ADMINISTRATOR_LOCATION), &fExists)),
      u"");
  EXPECT_TRUE(fExists);
  EXPECT_FALSE(
      Manager().AreUserDefinedValuesSupported(SettingIdentifier(DM::FEAT_ADMINISTRATOR_LOCATION), true));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // The contexts of a status feature are not asked for (the vector keeps what
  // it held); others are the feature services' answer.
  m_oModel.NotifyObservers();
  std::vector<SettingIdentifier> vContexts{SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u)};
  Manager().GetAllSupportedContextsForFeature(FeatureId(DM::FEAT_COLORANT_LEVEL), vContexts);
  EXPECT_EQ(vContexts, std::vector<SettingIdentifier>{SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u)});
  EXPECT_EQ(CountReports(kStatusGuard), 1u);
  Manager().GetAllSupportedContextsForFeature(FeatureId(DM::FEAT_COPIES), vContexts);
  EXPECT_EQ(vContexts, std::vector<SettingIdentifier>{SettingIdentifier()});
  std::vector<SettingIdentifier> vServices;
  m_oModel.GetAllSupportedContextsForFeature(FeatureId(DM::FEAT_COPIES), vServices);
  EXPECT_EQ(vContexts, vServices);
}

TEST_F(CapabilitiesManagerQueriesTest, UserDefinedValuesAreThoseOfTheContextListAndTheJobHasNoContext) {
  SupportAtJobLevel();
  ListFor(Caps(), SettingIdentifier(), DM::CAPTYPE_USER_DEFINABLE, {DM::FEAT_MEDIA_TYPE});
  EXPECT_TRUE(Manager().AreUserDefinedValuesSupported(SettingIdentifier(DM::FEAT_MEDIA_TYPE), true));
  EXPECT_FALSE(Manager().AreUserDefinedValuesSupported(SettingIdentifier(DM::FEAT_COPIES), true));
  EXPECT_TRUE(Manager()
                  .GetListOfFeaturesSupportingUserDefinedValues(SettingIdentifier())
                  .IsFeatureIdInList(FeatureId(DM::FEAT_MEDIA_TYPE)));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  EXPECT_FALSE(Manager().AreUserDefinedValuesSupported(SettingIdentifier(), true));
  EXPECT_EQ(CountReports(u"Attempted to get the parent of FEAT_JOB, for which there is no parent."), 1u);
}

TEST_F(CapabilitiesManagerQueriesTest, SupportedFeaturesAndTheKeywordLookUp) {
  SupportAtJobLevel();
  const OdqSharedPtr<SharedFeatureIdIndexedSets> shpoSets = Manager().GetSupportedFeatures(SettingIdentifier(), false);
  EXPECT_TRUE(shpoSets->IsFeatureIdInAnySet(FeatureId(DM::FEAT_COPIES)));
  EXPECT_FALSE(shpoSets->IsFeatureIdInAnySet(FeatureId(DM::FEAT_X_DIMENSION)));

  // Unknown features: none, though the job-level list holds features.
  std::vector<FeatureId> vUnknown = Features({DM::FEAT_COPIES});
  Manager().GetUnknownFeatures(vUnknown);
  EXPECT_TRUE(vUnknown.empty());

  EXPECT_EQ(Manager().GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"labels")),
            ValueId::GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(u"labels")));
}

TEST_F(CapabilitiesManagerQueriesTest, StatusFeaturesSpecifiedInAContextJoinTheSupportedFeaturesAsSetOne) {
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COPIES});
  m_oModel.m_oStandard.SetValue(SettingIdentifier(DM::FEAT_COLORANT_LEVEL),
                                OdqUniquePtr<AttributeValue>(new IntegerValue(40)));
  const OdqSharedPtr<SharedFeatureIdIndexedSets> shpoWith = Manager().GetSupportedFeatures(SettingIdentifier(), true);
  ASSERT_EQ(shpoWith->GetNumSharedFeatureIdSets(), 2u);
  EXPECT_TRUE(shpoWith->GetSharedFeatureIdSetRef(1).IsFeatureIdInSet(FeatureId(DM::FEAT_COLORANT_LEVEL)));
  EXPECT_TRUE(shpoWith->GetSharedFeatureIdSetRef(0).IsFeatureIdInSet(FeatureId(DM::FEAT_COPIES)));
  const OdqSharedPtr<SharedFeatureIdIndexedSets> shpoWithout = Manager().GetSupportedFeatures(SettingIdentifier(), false);
  EXPECT_FALSE(shpoWithout->IsFeatureIdInAnySet(FeatureId(DM::FEAT_COLORANT_LEVEL)));
}

// "<leaf> <kind>" of each change of the capabilities.
class QueriesChangeLog : public IObserver {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto& kro = dynamic_cast<const FeatureChangeNotification&>(kroNotification);
    vLog.push_back(std::to_string(kro.GetSettingIdWithContext().GetLeafFeatureEnum()) + " " +
                   std::to_string(kro.GetFeatureChangeId().GetFeatureChangeEnum()));
  }
  void Dump(bool) const override {}
  std::vector<std::string> vLog;
};

TEST_F(CapabilitiesManagerQueriesTest, AChangedListOfFeaturesIsReportedAsSupportRequiredAndUserDefinableChanges) {
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COPIES});
  QueriesChangeLog oLog;
  FeatureChangeRegisterOperator oRegister(m_oModel.m_oFeatureChanges);
  m_oModel.m_oFeatureChanges.RegistrationOperation(
      oRegister, oLog, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(DM::FEAT_ANY),
      FeatureChangeId(DM::FEAT_CHANGE_ANY), DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  Support(Caps(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE});
  // The store's own report of the list, then the member's changes.
  EXPECT_EQ(oLog.vLog, (std::vector<std::string>{"2 22010", "175 22007", "175 22008", "175 22009"}));
  oLog.vLog.clear();
  Support(Caps(), SettingIdentifier(), {DM::FEAT_MEDIA_TYPE});
  EXPECT_EQ(oLog.vLog, (std::vector<std::string>{"2 22010", "43 22007"}));
  // The job-ticket printing list reports no member.
  oLog.vLog.clear();
  Support(Caps(), SettingIdentifier(DM::FEAT_PRINT_Jtkf), {DM::FEAT_MEDIA_TYPE});
  EXPECT_TRUE(std::none_of(oLog.vLog.begin(), oLog.vLog.end(),
                           [](const std::string& s) { return s.rfind("175 ", 0) == 0; }));
  FeatureChangeUnregisterOperator oUnregister(m_oModel.m_oFeatureChanges);
  m_oModel.m_oFeatureChanges.RegistrationOperation(
      oUnregister, oLog, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(DM::FEAT_ANY),
      FeatureChangeId(DM::FEAT_CHANGE_ANY), DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
}

TEST_F(CapabilitiesManagerQueriesTest, TheSupportedFeatureNotificationManagerIsKeptOnce) {
  alignas(8) unsigned char aFirst[8] = {};
  alignas(8) unsigned char aSecond[8] = {};
  auto* poFirst = reinterpret_cast<SupportedFeatureNotificationManager*>(aFirst);
  auto* poSecond = reinterpret_cast<SupportedFeatureNotificationManager*>(aSecond);
  Manager().SupportedFeatureNotificationManagerWantsToKnowAboutFeatureSupportChanges(poFirst);
  Manager().SupportedFeatureNotificationManagerWantsToKnowAboutFeatureSupportChanges(poFirst);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  Manager().SupportedFeatureNotificationManagerWantsToKnowAboutFeatureSupportChanges(poSecond);
  EXPECT_EQ(CountReports(u"The existing SupportedFeatureNotificationManager member pointer is 0x"), 1u);
}

// A change of a supported-features list reaches the supported-feature
// notification manager (which reports the added members in the settings it
// watches) only once start-up registered it, and never for a caller that
// does without it; the change map is filled all the same.
TEST_F(CapabilitiesManagerQueriesTest, AListChangeReachesTheSupportedFeatureManagerOnlyOnceRegisteredAndWanted) {
  SupportedFeatureNotificationManager oSupported(m_oModel);
  QueriesChangeLog oLog;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  m_oModel.RegisterObserver(oLog, koCurrent, SettingIdentifier(DM::FEAT_ANY),
                            FeatureChangeId(DM::FEAT_CHANGE_ANY),
                            DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  const SettingIdentifier koList = Cap(SettingIdentifier(), DM::CAPTYPE_SUPPORTED_FEATURES);
  struct Case {
    const char* pszName;
    bool fRegistered;
    bool fWithoutManager;
    std::vector<std::string> vHeard;
  };
  const Case cases[] = {
      {"before start-up registered the manager", false, false, {}},
      {"registered, the caller does without it", true, true, {}},
      {"registered", true, false, {"43 22003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    if (c.fRegistered) oSupported.MonitorInstance(koCurrent);
    oLog.vLog.clear();
    const SharedFeatureIdSet::FeatureIdSet ksetAdded{
        OdqSharedPtr<const FeatureId>(new FeatureId(DM::FEAT_COPIES))};
    CapabilitiesManager::ChangeMap mapChanges;
    Manager().NotifyListOfFeaturesChanges(koList, ksetAdded, SharedFeatureIdSet::FeatureIdSet(), mapChanges,
                                          c.fWithoutManager);
    ASSERT_TRUE(mapChanges[DM::FEAT_CHANGE_SUPPORTED_CHANGED]);
    EXPECT_TRUE(mapChanges[DM::FEAT_CHANGE_SUPPORTED_CHANGED]->Contains(SettingIdentifier(DM::FEAT_COPIES)));
    EXPECT_EQ(oLog.vLog, c.vHeard);
  }
  m_oModel.UnregisterObserver(oLog, koCurrent, SettingIdentifier(DM::FEAT_ANY),
                              FeatureChangeId(DM::FEAT_CHANGE_ANY),
                              DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerQueriesTest, CapabilityTypesHaveTheirKeywordsAndNames) {
  const char16_t* const kapszKeywords[] = {u"any",      u"range",    u"dimension-range", u"features",
                                          u"values",   u"characters", u"required",      u"user-definable",
                                          u"is-supported", u"list-of-ranges"};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const CapabilityId koCapability(DM::FEAT_COPIES,
                                    static_cast<DM::CapabilityTypeEnum>(DM::CAPTYPE_ANY + i));
    EXPECT_EQ(Str(koCapability.GetCapabilityTypeString()), kapszKeywords[i]);
  }
  EXPECT_EQ(Str(CapabilityId::GetCapTypeDebugDisplayString(DM::CAPTYPE_FEATURE_STATE)), u"CAPTYPE_FEATURE_STATE");
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_EQ(Str(CapabilityId::GetCapTypeDebugDisplayString(static_cast<DM::CapabilityTypeEnum>(99999))), u"UNKNOWN!");
  EXPECT_EQ(CountReports(u"Unrecognized CapabilityTypeEnum of 99999"), 1u);
}

}  // namespace
