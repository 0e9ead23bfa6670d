// The constraint engine's host over a small model: its answers from the
// capabilities and current settings, the writes it makes for constraints,
// the contexts it resolves and the notification cycle it runs the engine in.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintEngineMkIIHost.h"
#include "Dimension.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "FeatureInfo.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValuesSettingsReference.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionValue.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

constexpr int32_t kFinishings = 144;       // list of options
constexpr int32_t kPageOverrides = 199;    // list of collections, page level
constexpr int32_t kAdjustContrast = 121;   // integer, document only
constexpr int32_t kNewEditNamedPaper = 597;
constexpr int32_t kPadPrinting = 739;

// "<instance> <leaf> <kind>" of each feature change delivered.
class ChangeRecorder : public IObserver {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
    if (kpoBundle == nullptr) return;
    NotificationBundleIterator it = kpoBundle->GetIterator();
    while (it.MoreNotifications()) {
      const auto& kro = dynamic_cast<const FeatureChangeNotification&>(it.GetNext());
      vLog.push_back(std::to_string(kro.GetSettingsInstanceId().GetSettingsEnum()) + " " +
                     std::to_string(kro.GetSettingIdWithContext().GetLeafFeatureEnum()) + " " +
                     std::to_string(kro.GetFeatureChangeId().GetFeatureChangeEnum()));
    }
  }
  void Dump(bool) const override {}
  std::vector<std::string> vLog;
};

class ConstraintEngineMkIIHostTest : public RecordingTest {
 protected:
  explicit ConstraintEngineMkIIHostTest(DM::DataModelModeEnum eMode = DM::DM_MODE_DOC_AND_DEVICE)
      : m_oModel(eMode),
        m_poHost(new ConstraintEngineMkIIHost(m_oModel, m_oModel.m_oFeatureChanges)),
        m_apoEngine(new ConstraintEngineMkII(OdqSharedPtr<IConstraintEngineMkIIHost>(m_poHost))) {}

  // What the model does at start: priorities first, then the constraints
  // (which hand the host its engine).
  void Start() {
    m_poHost->AddGlobalFeaturePriorities(*m_apoEngine);
    m_apoEngine->InitializeConstraints();
  }
  Settings& Current() { return m_oModel.m_oCurrent; }

  CapabilitiesTestModel m_oModel;
  ConstraintEngineMkIIHost* m_poHost;  // owned by the engine
  std::unique_ptr<ConstraintEngineMkII> m_apoEngine;
};

TEST_F(ConstraintEngineMkIIHostTest, IntegerRangesComeFromTheStoredRangeOrListAndDefaultToEveryInteger) {
  typedef IConstraintEngineMkIIHost::VecIntegerRangeType Ranges;
  struct Case {
    const char* pszName;
    int32_t iFeature;
    std::function<void(Settings&, const SettingIdentifier&)> fnStore;
    Ranges vExpected;
  };
  const Case cases[] = {
      {"none", kCopies, [](Settings&, const SettingIdentifier&) {}, {{INT_MIN, INT_MAX}}},
      {"in order", kCopies,
       [](Settings& ro, const SettingIdentifier& k) { ro.SetRangeValues(Cap(k, DM::CAPTYPE_INT_RANGE), 5, 10); },
       {{5, 10}}},
      {"reversed", kCopies,
       [](Settings& ro, const SettingIdentifier& k) { ro.SetRangeValues(Cap(k, DM::CAPTYPE_INT_RANGE), 10, 5); },
       {{5, 10}}},
      {"zero is none", kCopies,
       [](Settings& ro, const SettingIdentifier& k) { ro.SetRangeValues(Cap(k, DM::CAPTYPE_INT_RANGE), 0, 0); },
       {{INT_MIN, INT_MAX}}},
      {"list of ranges", kMediaWeightMetric,
       [](Settings& ro, const SettingIdentifier& k) {
         ro.SetListOfRangeValues(Cap(k, DM::CAPTYPE_LIST_OF_RANGES), {RangeOfInteger(60, 90), RangeOfInteger(100, 300)});
       },
       {{60, 90}, {100, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    CapabilitiesTestModel oModel;
    ConstraintEngineMkIIHost oHost(oModel, oModel.m_oFeatureChanges);
    const SettingIdentifier koSetting(F(c.iFeature));
    // A feature outside the supported list has no capabilities.
    Support(oModel.Capabilities(), SettingIdentifier(), {kCopies, kMediaWeightMetric});
    c.fnStore(oModel.Capabilities(), koSetting);
    Ranges vRanges;
    oHost.GetIntegerRanges(koSetting, vRanges);
    EXPECT_EQ(vRanges, c.vExpected);
  }
}

TEST_F(ConstraintEngineMkIIHostTest, ADimensionRangeNearZeroToZeroStandsForAMetreEitherWay) {
  struct Case {
    double dLowMm, dHighMm, dExpectedLowMm, dExpectedHighMm;
  };
  const Case cases[] = {
      {0.0, 0.0, -1000.0, 1000.0},
      {0.0, 0.4, -1000.0, 1000.0},
      {-0.3, 0.2, -1000.0, 1000.0},
      {0.0, 0.6, 0.0, 0.6},
      {10.0, 20.0, 10.0, 20.0},
  };
  const SettingIdentifier koSetting(F(kBookletTrimWidth));
  Support(m_oModel.Capabilities(), SettingIdentifier(), {kBookletTrimWidth});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dLowMm) + ".." + std::to_string(c.dHighMm));
    m_oModel.m_oCapabilities.AddDimensionRangeCapability(koSetting, Dimension(c.dLowMm, Dimension::UNITS_MMS),
                                                         Dimension(c.dHighMm, Dimension::UNITS_MMS));
    Dimension oLow, oHigh;
    m_poHost->GetDimensionRange(koSetting, oLow, oHigh);
    EXPECT_NEAR(oLow.GetDoubleValue(Dimension::UNITS_MMS), c.dExpectedLowMm, 1e-6);
    EXPECT_NEAR(oHigh.GetDoubleValue(Dimension::UNITS_MMS), c.dExpectedHighMm, 1e-6);
  }
}

TEST_F(ConstraintEngineMkIIHostTest, ConstraintWritesStoreUnspecifyOrEmptyTheSetting) {
  const SettingIdentifier koCopies(F(kCopies));
  const SettingIdentifier koMediaType(F(kMediaType));
  const SettingIdentifier koFinishings(F(kFinishings));
  const OptionValue koUnspecifiedOption{ValueId(DM::VAL_UNSPECIFIED)};
  ListOfValues oEmptyList;
  ListOfValues oUnspecifiedList;
  oUnspecifiedList.SetIsSpecified(false);
  IntegerValue oSeven(7);

  // Written to copies: a value is stored, the "unspecified" option unspecifies.
  m_poHost->SetValue(koCopies, oSeven, 12);
  EXPECT_TRUE(m_poHost->IsSpecified(koCopies));
  ASSERT_TRUE(m_poHost->GetCurrentValue(koCopies));
  EXPECT_EQ(static_cast<IntegerValue&>(*m_poHost->GetCurrentValue(koCopies)).GetValue(), 7);
  m_poHost->SetValue(koCopies, koUnspecifiedOption, 12);
  EXPECT_FALSE(m_poHost->IsSpecified(koCopies));
  const OdqSharedPtr<AttributeValue> kshpoUnspecified = m_poHost->GetCurrentValue(koCopies);
  if (kshpoUnspecified) {
    EXPECT_FALSE(kshpoUnspecified->IsSpecified());
  }

  // To an option feature the "unspecified" option is a value like any other.
  m_poHost->SetValue(koMediaType, koUnspecifiedOption, 3);
  ASSERT_TRUE(m_poHost->GetCurrentValue(koMediaType));
  EXPECT_EQ(m_poHost->GetCurrentValue(koMediaType)->GetAttributeValueType(), AttributeValue::AVTE_OPTION);

  // A list loses every value to an empty or unspecified list.
  for (const ListOfValues* kpoList : {&oEmptyList, &oUnspecifiedList}) {
    SCOPED_TRACE(kpoList == &oEmptyList ? "empty" : "unspecified");
    m_poHost->SetValueList(koFinishings, Values({4, 5}), true, 0);
    ASSERT_EQ(m_poHost->GetNumberOfChildren(koFinishings), 2u);
    EXPECT_TRUE(m_poHost->IsSpecified(koFinishings));
    m_poHost->SetValue(koFinishings, *kpoList, 9);
    EXPECT_EQ(m_poHost->GetNumberOfChildren(koFinishings), 0u);
  }

  // Lists: merged values join, "unspecified" alone unspecifies when replacing.
  m_poHost->SetValueList(koFinishings, Values({4}), true, 0);
  m_poHost->SetValueList(koFinishings, Values({4, 5, 6}), false, 0);
  EXPECT_EQ(m_poHost->GetNumberOfChildren(koFinishings), 3u);
  m_poHost->SetValueList(koFinishings, Values({DM::VAL_UNSPECIFIED}), true, 0);
  EXPECT_FALSE(m_poHost->IsSpecified(koFinishings));
}

TEST_F(ConstraintEngineMkIIHostTest, ContextsOfSettingsAndSettingsMovedBetweenContexts) {
  struct Case {
    SettingIdentifier oSetting;
    SettingIdentifier oContext;
    int iFlag;  // -1: left untouched
  };
  const Case cases[] = {
      {SettingIdentifier(), SettingIdentifier(), 0},
      {SettingIdentifier(F(kCopies)), SettingIdentifier(), 0},
      {SettingIdentifier(F(kMediaCol), F(kXDimension)), SettingIdentifier(), 0},
      {SettingIdentifier(F(kPageOverrides), 1u, F(kCopies)), SettingIdentifier(F(kPageOverrides), 1u), 1},
      {SettingIdentifier(F(kCoverFront), F(kMediaCol), F(kXDimension)), SettingIdentifier(F(kCoverFront)), 1},
      {SettingIdentifier(F(kNewEditNamedPaper), F(kMediaType)), SettingIdentifier(F(kNewEditNamedPaper)), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oSetting.GetNumberOfComponents() * 1000 + c.oSetting.GetLeafFeatureEnum());
    EXPECT_EQ(*m_poHost->GetContextFeature(c.oSetting), c.oContext);
    int iFlag = -1;
    EXPECT_EQ(m_poHost->GetContextFeatureEnum(c.oSetting, iFlag), c.oContext.GetLeafFeatureEnum());
    EXPECT_EQ(iFlag, c.iFlag);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // A capability lives in no context: reported, the job level.
  EXPECT_EQ(*m_poHost->GetContextFeature(Cap(SettingIdentifier(F(kCopies)), DM::CAPTYPE_INT_RANGE)),
            SettingIdentifier());
  EXPECT_EQ(CountReports(u"GetContextFeature is given a FeatureIdWithContext that has no valid Page/Job context."),
            1u);

  // A setting moves below its page-level context into another context.
  EXPECT_EQ(m_poHost->CreateSettingInOtherContext(SettingIdentifier(F(kCoverFront)),
                                                  SettingIdentifier(F(kPageOverrides), 2u, F(kMediaCol), F(kXDimension))),
            SettingIdentifier(F(kCoverFront), F(kMediaCol), F(kXDimension)));
  EXPECT_EQ(m_poHost->CreateSettingInOtherContext(SettingIdentifier(), SettingIdentifier(F(kMediaCol), F(kXDimension))),
            SettingIdentifier(F(kMediaCol), F(kXDimension)));
}

TEST_F(ConstraintEngineMkIIHostTest, ARelatedSettingResolvesInTheNearestContextWhereItIsSupported) {
  Support(m_oModel.Capabilities(), SettingIdentifier(), {kCopies, kMediaType, kCoverFront});
  Support(m_oModel.Capabilities(), SettingIdentifier(F(kCoverFront)), {kMediaType});
  bool fMoved = true;
  // Supported in the cover: resolved there.
  EXPECT_EQ(m_poHost->ResolveRelatedSetting(SettingIdentifier(F(kCoverFront), F(kCopies)),
                                            SettingIdentifier(F(kMediaType)), fMoved),
            SettingIdentifier(F(kCoverFront), F(kMediaType)));
  EXPECT_FALSE(fMoved);
  // Not in the cover: the job level, and the pass-over is told.
  EXPECT_EQ(m_poHost->ResolveRelatedSetting(SettingIdentifier(F(kCoverFront), F(kMediaType)),
                                            SettingIdentifier(F(kCopies)), fMoved),
            SettingIdentifier(F(kCopies)));
  EXPECT_TRUE(fMoved);
}

TEST_F(ConstraintEngineMkIIHostTest, TheJobLevelCounterpartOfAPageLevelSettingLosesItsPageContexts) {
  Support(m_oModel.Capabilities(), SettingIdentifier(), {kCopies, kMediaCol});
  Support(m_oModel.Capabilities(), SettingIdentifier(F(kMediaCol)), {kXDimension});
  Start();
  struct Case {
    SettingIdentifier oSetting;
    bool fLinked;
    SettingIdentifier oJobLevel;
  };
  const Case cases[] = {
      {SettingIdentifier(F(kCoverFront), F(kCopies)), true, SettingIdentifier(F(kCopies))},
      {SettingIdentifier(F(kPageOverrides), 1u, F(kCopies)), true, SettingIdentifier(F(kCopies))},
      {SettingIdentifier(F(kPadPrinting), F(kCopies)), true, SettingIdentifier(F(kCopies))},
      {SettingIdentifier(F(kPadPrinting), F(kMediaCol), F(kCopies)), true, SettingIdentifier(F(kCopies))},
      {SettingIdentifier(F(kPadPrinting), F(kMediaCol), F(kXDimension)), false, SettingIdentifier()},
      {SettingIdentifier(F(kCoverFront), F(kMediaCol), F(kXDimension)), true,
       SettingIdentifier(F(kMediaCol), F(kXDimension))},
      {SettingIdentifier(F(kMediaCol), F(kXDimension)), false, SettingIdentifier()},
      {SettingIdentifier(F(kCoverFront), F(kJobName)), false, SettingIdentifier()},
      {SettingIdentifier(F(kCopies)), false, SettingIdentifier()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oSetting.GetNumberOfComponents() * 10000 + c.oSetting.GetFeatIndexPairs().front().first);
    const OdqSharedPtr<FeatureInfo> kshpoLinked = m_poHost->GetLinkedPageLevelFeatureInfo(c.oSetting);
    ASSERT_EQ(static_cast<bool>(kshpoLinked), c.fLinked);
    if (c.fLinked) {
      EXPECT_EQ(kshpoLinked->GetSettingIdentifier(), c.oJobLevel);
      // The same feature information as the engine's own look-up.
      EXPECT_EQ(kshpoLinked.get(), m_poHost->GetFeatureInfo(c.oJobLevel, false).get());
    }
  }
  m_apoEngine.reset();
}

TEST_F(ConstraintEngineMkIIHostTest, ReportsGoToTheirInstanceAndCapabilityChangesReachTheModel) {
  ChangeRecorder oRecorder;
  const SettingIdentifier koCopies(F(kCopies));
  Support(m_oModel.Capabilities(), SettingIdentifier(), {kCopies, kMediaCol});
  for (DM::SettingsEnum e : {DM::SETTINGS_CURRENT, DM::SETTINGS_CAPABILITIES})
    m_oModel.RegisterObserver(oRecorder, SettingsInstanceId(e), koCopies, FeatureChangeId(DM::FEAT_CHANGE_ANY),
                              DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING);
  m_poHost->ReportFeatureChange(koCopies, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  m_poHost->ReportFeatureChange(SettingIdentifier(koCopies), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED));
  m_oModel.NotifyObservers();
  EXPECT_EQ(oRecorder.vLog, (std::vector<std::string>{"23002 43 22003", "23004 43 22007"}));
  for (DM::SettingsEnum e : {DM::SETTINGS_CURRENT, DM::SETTINGS_CAPABILITIES})
    m_oModel.UnregisterObserver(oRecorder, SettingsInstanceId(e), koCopies, FeatureChangeId(DM::FEAT_CHANGE_ANY),
                                DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING);

  // Removing a specified feature unspecifies it first.
  m_poHost->SetValue(koCopies, IntegerValue(3), 0);
  EXPECT_TRUE(m_poHost->IsSupported(koCopies));
  m_poHost->RemoveFeature(koCopies);
  EXPECT_FALSE(m_poHost->IsSpecified(koCopies));
  EXPECT_FALSE(m_poHost->IsSupported(koCopies));

  // A required feature joins its parent context's list; the job level has none.
  m_poHost->MakeFeatureRequiredInParent(SettingIdentifier(F(kMediaCol), F(kXDimension)));
  EXPECT_TRUE(m_oModel.m_oCapabilities.GetRequiredFeaturesCapability(SettingIdentifier(F(kMediaCol)))
                  .IsFeatureIdInList(FeatureId(F(kXDimension))));
  m_poHost->MakeFeatureRequiredInParent(SettingIdentifier());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Ranges narrowed by a constraint.
  Support(m_oModel.Capabilities(), SettingIdentifier(), {kCopies, kMediaCol});
  m_poHost->SetSupportedIntegerRange(SettingIdentifier(F(kCopies)), 2, 9);
  IConstraintEngineMkIIHost::VecIntegerRangeType vRanges;
  m_poHost->GetIntegerRanges(SettingIdentifier(F(kCopies)), vRanges);
  EXPECT_EQ(vRanges, (IConstraintEngineMkIIHost::VecIntegerRangeType{{2, 9}}));
}

class DeviceModelHostTest : public ConstraintEngineMkIIHostTest {
 protected:
  DeviceModelHostTest() : ConstraintEngineMkIIHostTest(DM::DM_MODE_DEVICE) {}
};

TEST_F(ConstraintEngineMkIIHostTest, EveryFeatureIsApplicableInADocumentModel) {
  EXPECT_TRUE(m_poHost->IsApplicable(SettingIdentifier(F(kAdjustContrast))));
  EXPECT_TRUE(m_poHost->IsSettingAvailable(SettingIdentifier(F(kAdjustContrast))));
  EXPECT_FALSE(m_poHost->IsNotStatusFeature(FeatureId(F(kColorantLevel))));
  EXPECT_TRUE(m_poHost->IsNotStatusFeature(FeatureId(F(kCopies))));
}

TEST_F(DeviceModelHostTest, DocumentOnlyFeaturesAreNotApplicableInADeviceModel) {
  EXPECT_FALSE(m_poHost->IsApplicable(SettingIdentifier(F(kAdjustContrast))));
  EXPECT_TRUE(m_poHost->IsSettingAvailable(SettingIdentifier(F(kAdjustContrast))));
}

// One cycle: the first value change arms the engine's pass, the end of the
// pass at OBSERVER_PRIORITY_FEATURE_READ_ONLY re-arms the watch.
// What the host's phase is when an observer between its callbacks at 26009
// and 26021 hears of a change.
class PhaseProbe : public IObserver {
 public:
  explicit PhaseProbe(const ConstraintEngineMkIIHost& kroHost) : m_kroHost(kroHost) {}
  void ProcessNotification(const INotification&, unsigned int) override {
    vSuspended.push_back(m_kroHost.IsPreviousValueRecordingSuspended());
  }
  void Dump(bool) const override {}
  std::vector<bool> vSuspended;

 private:
  const ConstraintEngineMkIIHost& m_kroHost;
};

TEST_F(ConstraintEngineMkIIHostTest, ACycleEndsTheUserIntendedPhaseAndRearmsTheWatch) {
  Start();
  const SettingIdentifier koCopies(F(kCopies));
  const unsigned int kuiBetween = DM::OBSERVER_PRIORITY_CONSTRAINTS_USER_INTENDED_CHANGES_COMPLETE + 1;
  PhaseProbe oProbe(*m_poHost);
  m_oModel.RegisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), koCopies, kuiBetween);
  EXPECT_TRUE(m_poHost->IsPreviousValueRecordingSuspended());
  for (int32_t iValue : {2, 3}) {
    SCOPED_TRACE(iValue);
    oProbe.vSuspended.clear();
    Current().SetValue(koCopies, OdqUniquePtr<AttributeValue>(new IntegerValue(iValue)));
    m_oModel.NotifyObservers();
    // The user-intended phase was over in the middle of the pass, and the
    // end of the pass opened the next one.
    EXPECT_EQ(oProbe.vSuspended, std::vector<bool>{false});
    EXPECT_TRUE(m_poHost->IsPreviousValueRecordingSuspended());
  }
  m_oModel.UnregisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), koCopies, kuiBetween);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Events the host was not registered for never reach it; a list event
  // without its setting is reported and dropped.
  m_poHost->ProcessNotification(EventNotification(EventId(DM::EVENT_SETTINGS_LIST_ITEMS_DELETED)),
                                DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  EXPECT_EQ(CountReports(u"poEventWithFeatureNotification"), 1u);
  m_apoEngine.reset();
}

}  // namespace
