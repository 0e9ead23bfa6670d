// The constraint engine's host over a small model: its answers from the
// capabilities and current settings, the writes it makes for constraints,
// the contexts it resolves and the notification cycle it runs the engine in.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintEngineMkIIHost.h"
#include "ConstraintMkII.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelVocabulary.h"
#include "Dimension.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "FeatureInfo.h"
#include "IntegerValue.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesSettingsReference.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionValue.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "TestIds.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

// "<instance> <leaf> <kind>" of each feature change delivered.
class HostChangeRecorder : public IObserver {
 public:
  // Looks at bundles alone and lets any other notification pass unlogged. Inside a bundle the cast
  // goes to a reference, so an entry that is not a FeatureChangeNotification throws std::bad_cast
  // instead of being skipped.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
    if (kpoBundle == nullptr) return;
    NotificationBundleIterator it = kpoBundle->GetIterator();
    while (it.MoreNotifications()) {
      const auto& kro = dynamic_cast<const FeatureChangeNotification&>(it.GetNext());
      // The entry holds the leaf feature without its context, so a change of copies in a cover
      // would read the same as one at job level. A value change of the current copies gives "23002
      // 43 22003".
      vLog.push_back(std::to_string(kro.GetSettingsInstanceId().GetSettingsEnum()) + " " +
                     std::to_string(kro.GetSettingIdWithContext().GetLeafFeatureEnum()) + " " +
                     std::to_string(kro.GetFeatureChangeId().GetFeatureChangeEnum()));
    }
  }
  void Dump(bool) const override {}
  // Grows over every delivery; the class itself does not clear it.
  std::vector<std::string> vLog;
};

// The host with a record of the priorities the model's observer managers
// call it at, and of the support questions it is asked (a feature
// information asks once, until told that the capabilities changed). A hook
// may act just before and just after each call.
class RecordingHost : public ConstraintEngineMkIIHost {
 public:
  using ConstraintEngineMkIIHost::ConstraintEngineMkIIHost;
  // The priority is noted before the base class acts, so vPriorities keeps the order in which
  // calls begin, even if handling one call leads to another. The hook runs with fAfter false
  // before the base call and true after it.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override {
    vPriorities.push_back(uiPriority);
    // An empty std::function throws when called, so tests that set no hook depend on this check
    // and on the one after the call.
    if (fnAround) fnAround(uiPriority, false);
    ConstraintEngineMkIIHost::ProcessNotification(kroNotification, uiPriority);
    if (fnAround) fnAround(uiPriority, true);
  }
  // Counts the questions that reach the host and passes them on. An answer that a feature
  // information has kept does not come here, which is how a test tells a kept answer from a
  // forgotten one.
  bool IsSupported(const SettingIdentifier& kroSetting) override {
    ++uiSupportQuestions;
    return ConstraintEngineMkIIHost::IsSupported(kroSetting);
  }
  // Counts since vPriorities was last cleared. Tests clear it before the step they look at.
  size_t CallsAt(unsigned int uiPriority) const {
    return static_cast<size_t>(std::count(vPriorities.begin(), vPriorities.end(), uiPriority));
  }

  // One entry for each call, in call order, at whatever priority the call was made.
  std::vector<unsigned int> vPriorities;
  // Not set back by the class, so tests compare the difference between two readings.
  unsigned int uiSupportQuestions = 0;
  // Runs inside the host's notification handling. Whatever it captures by reference must stay
  // alive until it is set back to null or the host is gone.
  std::function<void(unsigned int uiPriority, bool fAfter)> fnAround;
};

// Builds a model, a recording host over it and an engine that owns the host. Nothing is started
// here: a test that needs priorities, constraints and the host's own observations calls Start()
// itself.
class ConstraintEngineMkIIHostTest : public RecordingTest {
 protected:
  // The initialisers run in the order the members are declared, and each needs the one before: the
  // host takes the model, and the engine takes the host. The shared pointer made for the engine
  // becomes the owner of the bare host pointer.
  explicit ConstraintEngineMkIIHostTest(DM::DataModelModeEnum eMode = DM::DM_MODE_DOC_AND_DEVICE)
      : m_oModel(eMode),
        m_poHost(new RecordingHost(m_oModel, m_oModel.m_oFeatureChanges)),
        m_apoEngine(new ConstraintEngineMkII(OdqSharedPtr<IConstraintEngineMkIIHost>(m_poHost))) {}

  // What the model does at start: priorities first, then the constraints
  // (which hand the host its engine).
  void Start() {
    m_poHost->AddGlobalFeaturePriorities(*m_apoEngine);
    m_apoEngine->InitializeConstraints();
  }
  Settings& Current() { return m_oModel.m_oCurrent; }

  // Declared first so that it is destroyed last; the host works on it for as long as the engine
  // keeps the host.
  CapabilitiesTestModel m_oModel;
  // Dangles once m_apoEngine is reset, so tests that reset the engine do so as their last step.
  RecordingHost* m_poHost;  // owned by the engine
  // Tests that have called Start() mostly reset it explicitly, so that host and engine go while
  // the model and the base fixture are still whole.
  std::unique_ptr<ConstraintEngineMkII> m_apoEngine;
};

// Each case stores one kind of range capability, or none, and compares the whole vector that the
// host fills in, so the number and the order of the ranges count too.
TEST_F(ConstraintEngineMkIIHostTest, IntegerRangesComeFromTheStoredRangeOrListAndDefaultToEveryInteger) {
  typedef IConstraintEngineMkIIHost::VecIntegerRangeType Ranges;
  struct Case {
    const char* pszName;
    int32_t iFeature;
    // Receives the capability settings and the plain setting; the lambdas add the capability type
    // themselves through Cap().
    std::function<void(Settings&, const SettingIdentifier&)> fnStore;
    Ranges vExpected;
  };
  const Case cases[] = {
      {"none", DM::FEAT_COPIES, [](Settings&, const SettingIdentifier&) {}, {{INT_MIN, INT_MAX}}},
      {"in order",
       DM::FEAT_COPIES,
       [](Settings& ro, const SettingIdentifier& k) {
         // The plain case: 5 to 10 comes back as the single pair {5, 10}.
         ro.SetRangeValues(Cap(k, DM::CAPTYPE_INT_RANGE), 5, 10);
       },
       {{5, 10}}},
      {"reversed",
       DM::FEAT_COPIES,
       [](Settings& ro, const SettingIdentifier& k) {
         // Stored with the high end first. The host has to give the ends in ascending order, so 10
         // to 5 also reads {5, 10}.
         ro.SetRangeValues(Cap(k, DM::CAPTYPE_INT_RANGE), 10, 5);
       },
       {{5, 10}}},
      {"zero is none",
       DM::FEAT_COPIES,
       [](Settings& ro, const SettingIdentifier& k) {
         // A stored range of 0 to 0 counts as no range. The answer is then the same as in the case
         // that stores nothing, INT_MIN to INT_MAX, and not the single value 0.
         ro.SetRangeValues(Cap(k, DM::CAPTYPE_INT_RANGE), 0, 0);
       },
       {{INT_MIN, INT_MAX}}},
      {"list of ranges",
       DM::FEAT_MEDIA_WEIGHT_METRIC,
       [](Settings& ro, const SettingIdentifier& k) {
         // The ranges stay apart and in their stored order. The gap from 91 to 99 must not be
         // closed into one range from 60 to 300.
         ro.SetListOfRangeValues(Cap(k, DM::CAPTYPE_LIST_OF_RANGES), {RangeOfInteger(60, 90), RangeOfInteger(100, 300)});
       },
       {{60, 90}, {100, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // A new model for each case keeps a range stored by one case out of the next. The fixture's
    // own model and host are not used here.
    CapabilitiesTestModel oModel;
    // This host has no engine, so the ranges have to come from the model alone.
    ConstraintEngineMkIIHost oHost(oModel, oModel.m_oFeatureChanges);
    const SettingIdentifier koSetting(F(c.iFeature));
    // A feature outside the supported list has no capabilities.
    Support(oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_WEIGHT_METRIC});
    // Runs after copies and media weight have been made supported, because the capability is read
    // back for a supported feature.
    c.fnStore(oModel.Capabilities(), koSetting);
    Ranges vRanges;
    oHost.GetIntegerRanges(koSetting, vRanges);
    EXPECT_EQ(vRanges, c.vExpected);
  }
}

// The two ends are judged together. 0.0 to 0.4 mm becomes -1000 to 1000 mm, and so does -0.3 to
// 0.2 mm, while 0.0 to 0.6 mm is kept as it is: an upper end of 0.6 is already too far from zero.
TEST_F(ConstraintEngineMkIIHostTest, ADimensionRangeNearZeroToZeroStandsForAMetreEitherWay) {
  struct Case {
    // All four values are in millimetres: the stored ends, then the ends the host must give.
    double dLowMm, dHighMm, dExpectedLowMm, dExpectedHighMm;
  };
  const Case cases[] = {
      {0.0, 0.0, -1000.0, 1000.0},
      {0.0, 0.4, -1000.0, 1000.0},
      {-0.3, 0.2, -1000.0, 1000.0},
      {0.0, 0.6, 0.0, 0.6},
      {10.0, 20.0, 10.0, 20.0},
  };
  const SettingIdentifier koSetting(DM::FEAT_BOOKLET_TRIM_WIDTH);
  Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_BOOKLET_TRIM_WIDTH});
  // The cases share the fixture's model and the same setting, so each range stored has to take the
  // place of the one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dLowMm) + ".." + std::to_string(c.dHighMm));
    m_oModel.m_oCapabilities.AddDimensionRangeCapability(koSetting, Dimension(c.dLowMm, Dimension::UNITS_MMS),
                                                         Dimension(c.dHighMm, Dimension::UNITS_MMS));
    Dimension oLow, oHigh;
    m_poHost->GetDimensionRange(koSetting, oLow, oHigh);
    // The values are doubles that pass through Dimension, so they are compared with a tolerance
    // and not for equality.
    EXPECT_NEAR(oLow.GetDoubleValue(Dimension::UNITS_MMS), c.dExpectedLowMm, 1e-6);
    EXPECT_NEAR(oHigh.GetDoubleValue(Dimension::UNITS_MMS), c.dExpectedHighMm, 1e-6);
  }
}

// Goes through the kinds of write a constraint makes: a plain value, the "unspecified" option and
// lists. The same written value has different results depending on the feature it is written to.
TEST_F(ConstraintEngineMkIIHostTest, ConstraintWritesStoreUnspecifyOrEmptyTheSetting) {
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);
  const SettingIdentifier koFinishings(DM::FEAT_FINISHINGS);
  const OptionValue koUnspecifiedOption{ValueId(DM::VAL_UNSPECIFIED)};
  ListOfValues oEmptyList;
  ListOfValues oUnspecifiedList;
  // This call is all that sets the two empty lists apart; both must empty the target setting in
  // the loop below.
  oUnspecifiedList.SetIsSpecified(false);
  IntegerValue oSeven(7);

  // Written to copies: a value is stored, the "unspecified" option unspecifies.
  m_poHost->SetValue(koCopies, oSeven, 12);
  EXPECT_TRUE(m_poHost->IsSpecified(koCopies));
  // The next check dereferences the returned pointer, so a missing value has to end the test here.
  ASSERT_TRUE(m_poHost->GetCurrentValue(koCopies));
  EXPECT_EQ(static_cast<IntegerValue&>(*m_poHost->GetCurrentValue(koCopies)).GetValue(), 7);
  // Copies holds an integer, so the option cannot be kept as its value; the write takes away the 7
  // stored just before.
  m_poHost->SetValue(koCopies, koUnspecifiedOption, 12);
  EXPECT_FALSE(m_poHost->IsSpecified(koCopies));
  const OdqSharedPtr<AttributeValue> kshpoUnspecified = m_poHost->GetCurrentValue(koCopies);
  // Both results are accepted: no value object at all, or one marked as unspecified. The flag is
  // read only when there is an object.
  if (kshpoUnspecified) {
    EXPECT_FALSE(kshpoUnspecified->IsSpecified());
  }

  // To an option feature the "unspecified" option is a value like any other.
  m_poHost->SetValue(koMediaType, koUnspecifiedOption, 3);
  ASSERT_TRUE(m_poHost->GetCurrentValue(koMediaType));
  // The contrast to copies: media type takes options, so the written "unspecified" is kept as an
  // option value and the setting still has a current value.
  EXPECT_EQ(m_poHost->GetCurrentValue(koMediaType)->GetAttributeValueType(), AttributeValue::AVTE_OPTION);

  // A list loses every value to an empty or unspecified list.
  for (const ListOfValues* kpoList : {&oEmptyList, &oUnspecifiedList}) {
    SCOPED_TRACE(kpoList == &oEmptyList ? "empty" : "unspecified");
    // Filled afresh for each list, so the second round also has two values to lose. With true as
    // third argument the given values replace what is there; the merging call further down passes
    // false.
    m_poHost->SetValueList(koFinishings, Values({4, 5}), true, 0);
    // Confirms that there is something to remove; without it the zero expected after the write
    // would prove nothing.
    ASSERT_EQ(m_poHost->GetNumberOfChildren(koFinishings), 2u);
    EXPECT_TRUE(m_poHost->IsSpecified(koFinishings));
    m_poHost->SetValue(koFinishings, *kpoList, 9);
    EXPECT_EQ(m_poHost->GetNumberOfChildren(koFinishings), 0u);
  }

  // Lists: merged values join, "unspecified" alone unspecifies when replacing.
  m_poHost->SetValueList(koFinishings, Values({4}), true, 0);
  // Merging {4, 5, 6} into {4} gives three children and not four: the 4 that is already there is
  // not added twice.
  m_poHost->SetValueList(koFinishings, Values({4, 5, 6}), false, 0);
  EXPECT_EQ(m_poHost->GetNumberOfChildren(koFinishings), 3u);
  // The replacing form with "unspecified" as its one value leaves no entry of that name behind;
  // the whole setting becomes unspecified.
  m_poHost->SetValueList(koFinishings, Values({DM::VAL_UNSPECIFIED}), true, 0);
  EXPECT_FALSE(m_poHost->IsSpecified(koFinishings));
}

// Asks for the context of each setting in both forms, as an identifier and as an enum with a flag,
// and the two answers must agree. The second half moves a setting from one context into another.
TEST_F(ConstraintEngineMkIIHostTest, ContextsOfSettingsAndSettingsMovedBetweenContexts) {
  struct Case {
    SettingIdentifier oSetting;
    SettingIdentifier oContext;
    int iFlag;  // -1: left untouched
  };
  // Media-col counts as no context of its own, so its x-dimension lies at job level, and under a
  // cover the context is the cover. The flag is 1 below an exception page or a cover. It is 0 at
  // job level and also for FEAT_NEW_EDIT_NAMED_PAPER_COL, although that feature is returned as the
  // context.
  const Case cases[] = {
      {SettingIdentifier(), SettingIdentifier(), 0},
      {SettingIdentifier(DM::FEAT_COPIES), SettingIdentifier(), 0},
      {SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION), SettingIdentifier(), 0},
      {SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 1u, DM::FEAT_COPIES),
       SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 1u), 1},
      {SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION),
       SettingIdentifier(DM::FEAT_COVER_FRONT), 1},
      {SettingIdentifier(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL, DM::FEAT_MEDIA_TYPE),
       SettingIdentifier(DM::FEAT_NEW_EDIT_NAMED_PAPER_COL), 0},
  };
  for (const Case& c : cases) {
    // Puts the depth and the leaf into one number: cover-front, media-col, x-dimension reads 3172,
    // that is 3 * 1000 + 172.
    SCOPED_TRACE(c.oSetting.GetNumberOfComponents() * 1000 + c.oSetting.GetLeafFeatureEnum());
    EXPECT_EQ(*m_poHost->GetContextFeature(c.oSetting), c.oContext);
    // Starts at a value that no case expects, so a call that leaves the flag alone fails the
    // comparison below and is not taken for a 0.
    int iFlag = -1;
    EXPECT_EQ(m_poHost->GetContextFeatureEnum(c.oSetting, iFlag), c.oContext.GetLeafFeatureEnum());
    EXPECT_EQ(iFlag, c.iFlag);
  }
  // Has to come before the capability question below, which causes a report on purpose.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // A capability lives in no context: reported, the job level.
  EXPECT_EQ(*m_poHost->GetContextFeature(Cap(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE)),
            SettingIdentifier());
  EXPECT_EQ(CountReports(u"GetContextFeature is given a FeatureIdWithContext that has no valid Page/Job context."),
            1u);

  // A setting moves below its page-level context into another context.
  EXPECT_EQ(m_poHost->CreateSettingInOtherContext(
                SettingIdentifier(DM::FEAT_COVER_FRONT),
                SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 2u, DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION)),
            SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION));
  // From job level to job level there is no context to take off or put on, so the path comes back
  // unchanged. In the move above, the exception page goes together with its item number 2 and the
  // cover stands in its place.
  EXPECT_EQ(m_poHost->CreateSettingInOtherContext(
                SettingIdentifier(), SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION)),
            SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION));
}

// Copies is supported at job level only and media type in the cover as well, so the two questions
// below end at different levels although both start in the cover.
TEST_F(ConstraintEngineMkIIHostTest, ARelatedSettingResolvesInTheNearestContextWhereItIsSupported) {
  Support(m_oModel.Capabilities(), SettingIdentifier(),
          {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE, DM::FEAT_COVER_FRONT});
  // Leaves copies out on purpose; that absence is what sends the second question up to the job
  // level.
  Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_COVER_FRONT), {DM::FEAT_MEDIA_TYPE});
  // Starts as true so that the first call has to write false; a flag left untouched would be
  // noticed.
  bool fMoved = true;
  // Supported in the cover: resolved there.
  EXPECT_EQ(m_poHost->ResolveRelatedSetting(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_COPIES),
                                            SettingIdentifier(DM::FEAT_MEDIA_TYPE), fMoved),
            SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE));
  EXPECT_FALSE(fMoved);
  // Not in the cover: the job level, and the pass-over is told.
  EXPECT_EQ(m_poHost->ResolveRelatedSetting(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE),
                                            SettingIdentifier(DM::FEAT_COPIES), fMoved),
            SettingIdentifier(DM::FEAT_COPIES));
  EXPECT_TRUE(fMoved);
}

// A counterpart is expected only when the setting has a page context to lose and the job level
// supports what remains. Otherwise the host must return an empty pointer.
TEST_F(ConstraintEngineMkIIHostTest, TheJobLevelCounterpartOfAPageLevelSettingLosesItsPageContexts) {
  Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL});
  // Makes x-dimension supported below the job's media-col, which is the target of the cover's
  // media-col case. Copies is not listed there, only directly at job level.
  Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_X_DIMENSION});
  Start();
  struct Case {
    SettingIdentifier oSetting;
    // False means that an empty pointer is expected; oJobLevel is then not looked at.
    bool fLinked;
    SettingIdentifier oJobLevel;
  };
  // Below FEAT_PAD_PRINTING the media-col goes as well: its copies ends at the job's copies, and
  // its x-dimension has no counterpart although the cover's has one. Job-name fails because the
  // job does not support it, and settings already at job level have nothing to be linked to.
  const Case cases[] = {
      {SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_COPIES), true, SettingIdentifier(DM::FEAT_COPIES)},
      {SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 1u, DM::FEAT_COPIES), true,
       SettingIdentifier(DM::FEAT_COPIES)},
      {SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_COPIES), true, SettingIdentifier(DM::FEAT_COPIES)},
      {SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), true,
       SettingIdentifier(DM::FEAT_COPIES)},
      {SettingIdentifier(DM::FEAT_PAD_PRINTING, DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION), false,
       SettingIdentifier()},
      {SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION), true,
       SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION)},
      {SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION), false, SettingIdentifier()},
      {SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_JOB_NAME), false, SettingIdentifier()},
      {SettingIdentifier(DM::FEAT_COPIES), false, SettingIdentifier()},
  };
  for (const Case& c : cases) {
    // Combines depth and outermost feature: the cover's x-dimension reads 30197. The cover's
    // copies and job-name both read 20197, so the expected fLinked has to tell those two apart.
    SCOPED_TRACE(c.oSetting.GetNumberOfComponents() * 10000 + c.oSetting.GetFeatIndexPairs().front().first);
    const OdqSharedPtr<FeatureInfo> kshpoLinked = m_poHost->GetLinkedPageLevelFeatureInfo(c.oSetting);
    // An assertion, since the block below dereferences the pointer whenever a link is expected.
    ASSERT_EQ(static_cast<bool>(kshpoLinked), c.fLinked);
    if (c.fLinked) {
      EXPECT_EQ(kshpoLinked->GetSettingIdentifier(), c.oJobLevel);
      // The same feature information as the engine's own look-up.
      EXPECT_EQ(kshpoLinked.get(), m_poHost->GetFeatureInfo(c.oJobLevel, false).get());
    }
  }
  // The engine takes the host with it, and m_poHost must not be used from here on.
  m_apoEngine.reset();
}

// Follows the host's writing side in one model: reports of changes, removal of a feature, required
// features and narrowed ranges. Later steps build on the support lists that earlier ones leave.
TEST_F(ConstraintEngineMkIIHostTest, ReportsGoToTheirInstanceAndCapabilityChangesReachTheModel) {
  HostChangeRecorder oRecorder;
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL});
  for (DM::SettingsEnum e : {DM::SETTINGS_CURRENT, DM::SETTINGS_CAPABILITIES})
    m_oModel.RegisterObserver(oRecorder, SettingsInstanceId(e), koCopies, FeatureChangeId(DM::FEAT_CHANGE_ANY),
                              DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING);
  // The host is told the setting and the kind of change, but no instance. It has to choose one
  // from the kind: the value change goes to the current settings and the supported change to the
  // capabilities.
  m_poHost->ReportFeatureChange(koCopies, FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  m_poHost->ReportFeatureChange(SettingIdentifier(koCopies), FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED));
  m_oModel.NotifyObservers();
  // Each entry starts with the instance chosen: 23002 for the current settings, 23004 for the
  // capabilities. One recorder hears both, so the order of the two reports is checked as well.
  EXPECT_EQ(oRecorder.vLog, (std::vector<std::string>{"23002 43 22003", "23004 43 22007"}));
  // The recorder is a local object while the model belongs to the fixture, so it has to be
  // unregistered, with the same arguments as before, ahead of the end of the test.
  for (DM::SettingsEnum e : {DM::SETTINGS_CURRENT, DM::SETTINGS_CAPABILITIES})
    m_oModel.UnregisterObserver(oRecorder, SettingsInstanceId(e), koCopies, FeatureChangeId(DM::FEAT_CHANGE_ANY),
                                DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING);

  // Removing a specified feature unspecifies it first.
  m_poHost->SetValue(koCopies, IntegerValue(3), 0);
  // Shows that copies is supported and specified before the removal, so that both answers can be
  // seen to change.
  EXPECT_TRUE(m_poHost->IsSupported(koCopies));
  m_poHost->RemoveFeature(koCopies);
  EXPECT_FALSE(m_poHost->IsSpecified(koCopies));
  EXPECT_FALSE(m_poHost->IsSupported(koCopies));

  // A required feature joins its parent context's list; the job level has none.
  m_poHost->MakeFeatureRequiredInParent(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_X_DIMENSION));
  EXPECT_TRUE(m_oModel.m_oCapabilities.GetRequiredFeaturesCapability(SettingIdentifier(DM::FEAT_MEDIA_COL))
                  .IsFeatureIdInList(FeatureId(DM::FEAT_X_DIMENSION)));
  // The empty identifier stands for the job itself, which has no parent; the call must pass
  // without a report, as the check that follows shows.
  m_poHost->MakeFeatureRequiredInParent(SettingIdentifier());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Ranges narrowed by a constraint.
  Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_COL});
  // RemoveFeature() above took copies off the supported list. Without the renewed Support() call
  // the range written here would not be readable and the host would answer with every integer.
  m_poHost->SetSupportedIntegerRange(SettingIdentifier(DM::FEAT_COPIES), 2, 9);
  IConstraintEngineMkIIHost::VecIntegerRangeType vRanges;
  m_poHost->GetIntegerRanges(SettingIdentifier(DM::FEAT_COPIES), vRanges);
  EXPECT_EQ(vRanges, (IConstraintEngineMkIIHost::VecIntegerRangeType{{2, 9}}));
}

// The same fixture over a model in device mode, for answers that depend on the mode.
class DeviceModelHostTest : public ConstraintEngineMkIIHostTest {
 protected:
  DeviceModelHostTest() : ConstraintEngineMkIIHostTest(DM::DM_MODE_DEVICE) {}
};

// The counterpart of the device-mode test that follows: the same feature is applicable here and
// not there. The status question depends on the feature asked about, with colorant level as the
// status example and copies as the ordinary one.
TEST_F(ConstraintEngineMkIIHostTest, EveryFeatureIsApplicableInADocumentModel) {
  EXPECT_TRUE(m_poHost->IsApplicable(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST)));
  EXPECT_TRUE(m_poHost->IsSettingAvailable(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST)));
  EXPECT_FALSE(m_poHost->IsNotStatusFeature(FeatureId(DM::FEAT_COLORANT_LEVEL)));
  EXPECT_TRUE(m_poHost->IsNotStatusFeature(FeatureId(DM::FEAT_COPIES)));
}

TEST_F(DeviceModelHostTest, DocumentOnlyFeaturesAreNotApplicableInADeviceModel) {
  EXPECT_FALSE(m_poHost->IsApplicable(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST)));
  // Availability and applicability are separate questions: the feature that was just refused as
  // not applicable is still available.
  EXPECT_TRUE(m_poHost->IsSettingAvailable(SettingIdentifier(DM::FEAT_ADJUST_CONTRAST)));
}

// One cycle: the first value change arms the engine's pass, the end of the
// pass at OBSERVER_PRIORITY_FEATURE_READ_ONLY re-arms the watch.
// What the host's phase is when an observer between its callbacks at 26009
// and 26021 hears of a change.
class PhaseProbe : public IObserver {
 public:
  // Keeps a reference, so the host has to outlive the probe's last notification.
  explicit PhaseProbe(const ConstraintEngineMkIIHost& kroHost) : m_kroHost(kroHost) {}
  void ProcessNotification(const INotification&, unsigned int) override {
    // Takes the phase at the moment of the call. One entry for each call also shows how often the
    // probe was reached.
    vSuspended.push_back(m_kroHost.IsPreviousValueRecordingSuspended());
  }
  void Dump(bool) const override {}
  std::vector<bool> vSuspended;

 private:
  const ConstraintEngineMkIIHost& m_kroHost;
};

// Runs two full cycles in a row, because the second one succeeds only if the first has put the
// phase and the watch back. The last part hands the host events directly.
TEST_F(ConstraintEngineMkIIHostTest, ACycleEndsTheUserIntendedPhaseAndRearmsTheWatch) {
  Start();
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  // One above the callback that closes the user-intended phase, so the probe hears the same
  // delivery after that callback and still ahead of the end of the cycle.
  const unsigned int kuiBetween = DM::OBSERVER_PRIORITY_CONSTRAINTS_USER_INTENDED_CHANGES_COMPLETE + 1;
  PhaseProbe oProbe(*m_poHost);
  m_oModel.RegisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), koCopies, kuiBetween);
  // The phase is open from the start, before any change has been made.
  EXPECT_TRUE(m_poHost->IsPreviousValueRecordingSuspended());
  for (int32_t iValue : {2, 3}) {
    SCOPED_TRACE(iValue);
    // Cleared so that the comparison below expects exactly one call in this cycle.
    oProbe.vSuspended.clear();
    Current().SetValue(koCopies, OdqUniquePtr<AttributeValue>(new IntegerValue(iValue)));
    m_oModel.NotifyObservers();
    // The user-intended phase was over in the middle of the pass, and the
    // end of the pass opened the next one.
    EXPECT_EQ(oProbe.vSuspended, std::vector<bool>{false});
    EXPECT_TRUE(m_poHost->IsPreviousValueRecordingSuspended());
  }
  m_oModel.UnregisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), koCopies, kuiBetween);
  // Checked before the two direct calls below, each of which is meant to cause a report.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Events the host was not registered for never reach it; a list event
  // without its setting is reported and dropped.
  m_poHost->ProcessNotification(EventNotification(EventId(DM::EVENT_SETTINGS_LIST_ITEMS_DELETED)),
                                DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  EXPECT_EQ(CountReports(u"poEventWithFeatureNotification"), 1u);
  m_poHost->ProcessNotification(EventNotification(EventId(DM::EVENT_SETTINGS_UNDO_STATE_CHANGED)),
                                DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
  EXPECT_EQ(CountReports(u"unreachable code"), 1u);
  m_apoEngine.reset();
}

// A setting of (feature, list item) levels; item -1 for none.
SettingIdentifier HostPathOf(std::initializer_list<std::pair<int32_t, int>> kolLevels) {
  // Levels are pushed from the outermost to the leaf. {page exception 0, page insert 1, copies -1}
  // gives the copies of the second insert of the first exception page.
  SettingIdentifier oSetting;
  for (const auto& kro : kolLevels) {
    // Zero is a real item, the first of its list, so the test is for a negative number.
    if (kro.second < 0)
      oSetting.PushFeature(F(kro.first));
    else
      oSetting.PushFeature(F(kro.first), static_cast<unsigned int>(kro.second));
  }
  return oSetting;
}

// Hears the host's doorbell (the notifier's state change) after the host's
// callback at OBSERVER_PRIORITY_MKII_FEATUREINFO_CACHE_DIRTY.
class DoorbellProbe : public IObserver {
 public:
  // Counts deliveries and does not look inside them; several rings joined in one bundle would
  // count as one.
  void ProcessNotification(const INotification&, unsigned int) override { ++uiRings; }
  void Dump(bool) const override {}
  // Set back to zero by the tests between cases.
  unsigned int uiRings = 0;
};

// Registers a single feature information by hand, sends one change and listens for the host's
// doorbell: one ring if the change was watched, none if not. The cases cover which instance, which
// kind of change and which list item are heard.
TEST_F(ConstraintEngineMkIIHostTest, AFeatureInformationIsWatchedForItsOwnChangesAndOnceForEveryListItem) {
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  const SettingIdentifier koFirstPage(DM::FEAT_PAGE_EXCEPTION, 0u, DM::FEAT_COPIES);
  const SettingIdentifier koSecondPage(DM::FEAT_PAGE_EXCEPTION, 1u, DM::FEAT_COPIES);
  // Lists inside lists: an insert sheet of an exception page.
  const SettingIdentifier koInsertOfFirstInsert =
      HostPathOf({{DM::FEAT_PAGE_EXCEPTION, 0}, {DM::FEAT_PAGE_INSERT, 0}, {DM::FEAT_COPIES, -1}});
  const SettingIdentifier koInsertOfSecondInsert =
      HostPathOf({{DM::FEAT_PAGE_EXCEPTION, 0}, {DM::FEAT_PAGE_INSERT, 1}, {DM::FEAT_COPIES, -1}});
  const SettingIdentifier koFirstInsertItem =
      HostPathOf({{DM::FEAT_PAGE_EXCEPTION, 0}, {DM::FEAT_PAGE_INSERT, 0}});
  // Separates the setting whose feature information is registered from the setting that changes,
  // since with lists the two can differ and still match.
  struct Case {
    const char* pszName;
    SettingIdentifier oWatched;
    DM::SettingsEnum eInstance;
    SettingIdentifier oChanged;
    DM::FeatureChangeEnum eChange;
    bool fHeard;
  };
  // Outside lists, the current value and the capability's support are heard, but not a default
  // value. In a list the first item listens for all: watching exception page 0 hears a change of
  // page 3, while watching page 1 does not even hear its own. An item that is itself the leaf
  // keeps its number: insert 0 of page 2 is heard for insert 0 of page 0, insert 3 is not.
  const Case cases[] = {
      {"current value", koCopies, DM::SETTINGS_CURRENT, koCopies, DM::FEAT_CHANGE_VALUE_CHANGED, true},
      {"capability support", koCopies, DM::SETTINGS_CAPABILITIES, koCopies, DM::FEAT_CHANGE_SUPPORTED_CHANGED,
       true},
      {"capability options state", koCopies, DM::SETTINGS_CAPABILITIES, koCopies,
       DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED, false},
      {"default value", koCopies, DM::SETTINGS_DEFAULT, koCopies, DM::FEAT_CHANGE_VALUE_CHANGED, false},
      {"any item, any instance", koFirstPage, DM::SETTINGS_DEFAULT,
       SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 3u, DM::FEAT_COPIES), DM::FEAT_CHANGE_VALUE_CHANGED, true},
      {"a later item follows the first", koSecondPage, DM::SETTINGS_CURRENT, koSecondPage,
       DM::FEAT_CHANGE_VALUE_CHANGED, false},
      {"a later item deeper in the path", koInsertOfSecondInsert, DM::SETTINGS_CURRENT,
       koInsertOfSecondInsert, DM::FEAT_CHANGE_VALUE_CHANGED, false},
      {"enclosing items are wildcards", koInsertOfFirstInsert, DM::SETTINGS_CAPABILITIES,
       HostPathOf({{DM::FEAT_PAGE_EXCEPTION, 4}, {DM::FEAT_PAGE_INSERT, 0}, {DM::FEAT_COPIES, -1}}),
       DM::FEAT_CHANGE_REQUIRED_CHANGED, true},
      {"the own item is kept", koFirstInsertItem, DM::SETTINGS_CURRENT,
       HostPathOf({{DM::FEAT_PAGE_EXCEPTION, 2}, {DM::FEAT_PAGE_INSERT, 0}}), DM::FEAT_CHANGE_STATE_CHANGED,
       true},
      {"another own item is not heard", koFirstInsertItem, DM::SETTINGS_CURRENT,
       HostPathOf({{DM::FEAT_PAGE_EXCEPTION, 2}, {DM::FEAT_PAGE_INSERT, 3}}), DM::FEAT_CHANGE_STATE_CHANGED,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Made anew for each case, so that the registrations of one case cannot answer in the next.
    CapabilitiesTestModel oModel;
    // Handed to the engine in the next statement, whose shared pointer then owns it. The engine is
    // declared after the model and so is destroyed before it.
    auto* poHost = new ConstraintEngineMkIIHost(oModel, oModel.m_oFeatureChanges);
    ConstraintEngineMkII oEngine{OdqSharedPtr<IConstraintEngineMkIIHost>(poHost)};
    // The engine alone, without the host's own observations.
    poHost->IConstraintEngineMkIIHost::SetConstraintEngine(OdqSharedPtr<ConstraintEngineMkII>(&oEngine, false));
    // The engine lives on the stack, so the shared pointer given to the host above was made with
    // false, leaving the engine's lifetime to this scope. The feature information is likewise
    // created here by the test itself.
    const OdqSharedPtr<FeatureInfo> kshpoFeatureInfo = FeatureInfo::CreateFeatureInfo(c.oWatched, &oEngine);
    ASSERT_TRUE(kshpoFeatureInfo);
    poHost->RegisterFeatureInfo(*kshpoFeatureInfo);
    DoorbellProbe oProbe;
    // One step after the host's callback, so that a doorbell rung in that callback can still reach
    // the probe within the same NotifyObservers() call.
    const unsigned int kuiAfter = DM::OBSERVER_PRIORITY_MKII_FEATUREINFO_CACHE_DIRTY + 1;
    oModel.RegisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_PRIV_MKII_NOTIFIER),
                            FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiAfter);
    // Puts the bare notification in the queue; no setting is really written, so the doorbell
    // depends on nothing but this change.
    oModel.m_oFeatureChanges.AddNotification(SettingsInstanceId(c.eInstance), c.oChanged, FeatureChangeId(c.eChange));
    oModel.NotifyObservers();
    EXPECT_EQ(oProbe.uiRings, c.fHeard ? 1u : 0u);
    // The probe is destroyed before the model, so its registration has to be taken back first.
    oModel.UnregisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_PRIV_MKII_NOTIFIER),
                              FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiAfter);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// The default as the model gives it, and the usable form of an inherited one.
TEST_F(ConstraintEngineMkIIHostTest, OnlyAnInheritedDefaultIsMadeSpecifiedForTheEngine) {
  // The printer's and the standard settings are filled separately below; which of them holds a
  // value decides whether the default comes specified.
  Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_MEDIA_TYPE});
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);
  // Copies: only the printer has a default, so it comes unspecified.
  m_oModel.m_oPrinter.SetValue(koCopies, OdqUniquePtr<AttributeValue>(new IntegerValue(5)));
  // The 5 is present but marked as unspecified, which tells the caller that it was inherited.
  const OdqSharedPtr<AttributeValue> kshpoInherited = m_poHost->GetDefaultValue(koCopies);
  ASSERT_TRUE(kshpoInherited);
  EXPECT_FALSE(kshpoInherited->IsSpecified());
  const OdqSharedPtr<AttributeValue> kshpoUsable = m_poHost->GetSpecificDefaultValue(koCopies);
  ASSERT_TRUE(kshpoUsable);
  EXPECT_TRUE(kshpoUsable->IsSpecified());
  EXPECT_EQ(static_cast<const IntegerValue&>(*kshpoUsable).GetValue(), 5);
  // The usable value is an object of its own, so marking it specified does not alter the inherited
  // one that others may hold.
  EXPECT_NE(kshpoUsable.get(), kshpoInherited.get());

  // A standard default is specified already: nothing to make usable.
  m_oModel.m_oStandard.SetValue(koCopies, OdqUniquePtr<AttributeValue>(new IntegerValue(3)));
  // The printer's 5 is still stored, but with the standard value 3 beside it the default comes
  // specified.
  ASSERT_TRUE(m_poHost->GetDefaultValue(koCopies));
  EXPECT_TRUE(m_poHost->GetDefaultValue(koCopies)->IsSpecified());
  // An empty pointer here does not mean that there is no default, only that none had to be
  // converted. A caller has to be ready for it.
  EXPECT_FALSE(m_poHost->GetSpecificDefaultValue(koCopies));

  // An inherited "unspecified" option stays unusable.
  OptionValue oUnspecified{ValueId(DM::VAL_UNSPECIFIED)};
  m_oModel.m_oPrinter.SetValue(koMediaType, oUnspecified.Clone());
  const OdqSharedPtr<AttributeValue> kshpoOption = m_poHost->GetDefaultValue(koMediaType);
  ASSERT_TRUE(kshpoOption);
  EXPECT_FALSE(kshpoOption->IsSpecified());
  // Compare copies above: there a real value, 5, could be marked as specified. Here the value
  // itself says "unspecified", so no usable form exists and the result is empty.
  EXPECT_FALSE(m_poHost->GetSpecificDefaultValue(koMediaType));
}

// The notification processing: how the model's observer managers call the
// host in one cycle, and what each of its branches does with a notification.
using ordantest::kImmediate;
// Within a delivery the host is called in the order kCacheDirty, kIntendedComplete, kConstraints,
// kEndOfCycle. The test that runs whole cycles with a constraint checks this order.
constexpr unsigned int kCacheDirty = DM::OBSERVER_PRIORITY_MKII_FEATUREINFO_CACHE_DIRTY;
constexpr unsigned int kIntendedComplete = DM::OBSERVER_PRIORITY_CONSTRAINTS_USER_INTENDED_CHANGES_COMPLETE;
constexpr unsigned int kConstraints = DM::OBSERVER_PRIORITY_CONSTRAINTS;
constexpr unsigned int kEndOfCycle = DM::OBSERVER_PRIORITY_FEATURE_READ_ONLY;
constexpr unsigned int kEventPrivileged = DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED;
constexpr unsigned int kEventDefault = DM::OBSERVER_PRIORITY_EVENT_DEFAULT;
constexpr unsigned int kEventDelayed = DM::OBSERVER_PRIORITY_EVENT_DELAYED;

// The host's doorbell, "kvnd-priv-mkii-notifier".
SettingIdentifier Notifier() { return SettingIdentifier(DataModelIds::FEAT_PRIV_MKII_NOTIFIER); }

// One line of a bundle in short form: who changed, which setting and how.
struct HostChange {
  DM::SettingsEnum eInstance;
  SettingIdentifier oSetting;
  DM::FeatureChangeEnum eChange;
};

// Builds a bundle without involving the model, so that a test can hand the host exactly these
// changes in this order. An empty vector gives an empty bundle. In *BundleOf(...) the temporary
// pointer lives until the call it is passed to has returned.
std::shared_ptr<NotificationBundle> BundleOf(const std::vector<HostChange>& krvChanges) {
  auto shpoBundle = std::make_shared<NotificationBundle>();
  for (const HostChange& kro : krvChanges)
    shpoBundle->AddNotification(
        FeatureChangeNotification(SettingsInstanceId(kro.eInstance), kro.oSetting, FeatureChangeId(kro.eChange)));
  return shpoBundle;
}

// The identifier has a single feature, so the write is at job level of whichever settings are
// given.
void SetInteger(Settings& roSettings, int32_t iFeature, int32_t iValue) {
  roSettings.SetValue(SettingIdentifier(F(iFeature)), OdqUniquePtr<AttributeValue>(new IntegerValue(iValue)));
}

// Every case makes its changes, delivers them and then makes one more change of a current setting
// to see that the watch works again. Changes outside the current settings must not call the host
// at all.
TEST_F(ConstraintEngineMkIIHostTest, OnlyTheFirstValueChangeOfACurrentSettingInACycleCallsTheHostAtOnce) {
  Start();
  struct Case {
    const char* pszName;
    std::function<void(CapabilitiesTestModel&, int32_t)> fnChange;
    // Empty for changes that leave the host alone. Otherwise the first entry is expected during
    // the write and the rest only after NotifyObservers().
    std::vector<unsigned int> vCalls;  // at once, then in the delivery
  };
  const Case cases[] = {
      {"two current settings",
       [](CapabilitiesTestModel& ro, int32_t i) {
         SetInteger(ro.m_oCurrent, DM::FEAT_COPIES, i);
         SetInteger(ro.m_oCurrent, DM::FEAT_MEDIA_WEIGHT_METRIC, i);
       },
       {kImmediate, kIntendedComplete, kEndOfCycle}},
      {"one current setting twice",
       [](CapabilitiesTestModel& ro, int32_t i) {
         SetInteger(ro.m_oCurrent, DM::FEAT_COPIES, i);
         // Adds 1000 so that the second write really changes the value; it must still not bring a
         // second immediate call.
         SetInteger(ro.m_oCurrent, DM::FEAT_COPIES, i + 1000);
       },
       {kImmediate, kIntendedComplete, kEndOfCycle}},
      {"a default value",
       [](CapabilitiesTestModel& ro, int32_t i) { SetInteger(ro.m_oStandard, DM::FEAT_COPIES, i); },
       {}},
      {"a capability",
       [](CapabilitiesTestModel& ro, int32_t i) {
         ro.Capabilities().SetRangeValues(Cap(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_INT_RANGE), 1,
                                          i);
       },
       {}},
  };
  // Raised at each use, so that no write repeats the value stored before it. The first case writes
  // 2 and then 3, the second 4, 1004 and then 5, the third 6 as a default and then 7, the last a
  // range of 1 to 8 and then 9.
  int32_t iValue = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    m_poHost->vPriorities.clear();
    c.fnChange(m_oModel, iValue++);
    // Checked before the delivery: an immediate call belongs to the write itself.
    EXPECT_EQ(m_poHost->CallsAt(kImmediate), c.vCalls.empty() ? 0u : 1u);
    m_oModel.NotifyObservers();
    // No constraint is added in this test, and the list has neither kCacheDirty nor kConstraints;
    // with a constraint, as in HostWithAConstraintTest, both appear.
    EXPECT_EQ(m_poHost->vPriorities, c.vCalls);
    // Whatever came before, the watch is armed: the next change calls at once.
    m_poHost->vPriorities.clear();
    SetInteger(Current(), DM::FEAT_COPIES, iValue++);
    EXPECT_EQ(m_poHost->vPriorities, std::vector<unsigned int>{kImmediate});
    // Finishes the cycle that the extra change began, so that the next case starts with the watch
    // armed.
    m_oModel.NotifyObservers();
    EXPECT_TRUE(m_poHost->IsPreviousValueRecordingSuspended());
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  m_apoEngine.reset();
}

// Sends hand-made bundles straight to the host at the cache-dirty priority. Three effects are told
// apart: kept support answers are forgotten, the feature information is marked as changed in
// value, and the doorbell rings.
TEST_F(ConstraintEngineMkIIHostTest, ACacheDirtyBundleForgetsAnswersOfWatchedCapabilitiesAndAlwaysRingsTheDoorbell) {
  Start();
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  const SettingIdentifier koMediaType(DM::FEAT_MEDIA_TYPE);  // the engine has no feature information for it
  // With true the feature information exists afterwards even if nothing had asked for it before;
  // the test needs it to be in the map before the entries are counted.
  const OdqSharedPtr<FeatureInfo> kshpoCopies = m_poHost->GetFeatureInfo(koCopies, true);
  ASSERT_TRUE(kshpoCopies);
  constexpr DM::SettingsEnum kCaps = DM::SETTINGS_CAPABILITIES;
  struct Case {
    const char* pszName;
    std::vector<HostChange> vChanges;
    // Seen from outside as one new support question to the host when the answer is next needed.
    bool fAnswersForgotten;
    bool fValueChanged;  // handed on as a change of the current settings
  };
  // Three kinds of capability change leave the kept answers alone, even when all three come
  // together; the other kinds listed make them be asked again. Changes in the current settings
  // mark the value as changed and forget nothing, and a default does neither.
  const Case cases[] = {
      {"options state of a capability", {{kCaps, koCopies, DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED}}, false, false},
      {"unspecified state of a capability",
       {{kCaps, koCopies, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED}},
       false,
       false},
      {"an imported capability", {{kCaps, koCopies, DM::FEAT_CHANGE_FEATURE_IMPORTED}}, false, false},
      {"all three",
       {{kCaps, koCopies, DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED},
        {kCaps, koCopies, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED},
        {kCaps, koCopies, DM::FEAT_CHANGE_FEATURE_IMPORTED}},
       false, false},
      {"a capability's value", {{kCaps, koCopies, DM::FEAT_CHANGE_VALUE_CHANGED}}, true, false},
      {"supported", {{kCaps, koCopies, DM::FEAT_CHANGE_SUPPORTED_CHANGED}}, true, false},
      {"required", {{kCaps, koCopies, DM::FEAT_CHANGE_REQUIRED_CHANGED}}, true, false},
      {"user definable", {{kCaps, koCopies, DM::FEAT_CHANGE_USER_DEFINABLE_CHANGED}}, true, false},
      {"supported features", {{kCaps, koCopies, DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED}}, true, false},
      {"required features", {{kCaps, koCopies, DM::FEAT_CHANGE_REQUIRED_FEATURES_CHANGED}}, true, false},
      {"user-definable features", {{kCaps, koCopies, DM::FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED}}, true, false},
      {"a capability the engine does not look at", {{kCaps, koMediaType, DM::FEAT_CHANGE_SUPPORTED_CHANGED}}, false,
       false},
      {"a default value", {{DM::SETTINGS_DEFAULT, koCopies, DM::FEAT_CHANGE_VALUE_CHANGED}}, false, false},
      {"a current value", {{DM::SETTINGS_CURRENT, koCopies, DM::FEAT_CHANGE_VALUE_CHANGED}}, false, true},
      {"a current state, any kind", {{DM::SETTINGS_CURRENT, koCopies, DM::FEAT_CHANGE_STATE_CHANGED}}, false, true},
      {"nothing", {}, false, false},
  };
  DoorbellProbe oProbe;
  const unsigned int kuiAfter = kCacheDirty + 1;
  m_oModel.RegisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), Notifier(),
                            FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiAfter);
  // Taken before the cases: a bundle about a setting the engine does not know, such as media type,
  // must not add an entry to the map.
  const size_t kcFeatureInfos = m_poHost->GetFeatureInfoMap().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Removes the mark of the case before, so that a mark seen later comes from this bundle.
    kshpoCopies->ClearValueChanged();
    kshpoCopies->IsFeatureSupported();  // asked and kept
    // Read after the answer has been asked for and kept. Read earlier, the counter would include
    // that first question and spoil the difference.
    const unsigned int kuiQuestions = m_poHost->uiSupportQuestions;
    oProbe.uiRings = 0;
    // Called directly, so the bundle reaches the host even for changes that its own registrations
    // would not bring to it.
    m_poHost->ProcessNotification(*BundleOf(c.vChanges), kCacheDirty);
    // The same question again: it costs nothing while the answer is kept, and one question to the
    // host once it has been forgotten.
    kshpoCopies->IsFeatureSupported();
    EXPECT_EQ(m_poHost->uiSupportQuestions - kuiQuestions, c.fAnswersForgotten ? 1u : 0u);
    EXPECT_EQ(kshpoCopies->IsValueChanged(), c.fValueChanged);
    EXPECT_EQ(m_poHost->GetFeatureInfoMap().size(), kcFeatureInfos);
    m_oModel.NotifyObservers();
    // One ring even for the empty bundle and for changes the host has no use for.
    EXPECT_EQ(oProbe.uiRings, 1u);
  }
  m_oModel.UnregisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), Notifier(),
                              FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiAfter);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  m_apoEngine.reset();
}

// The user-interface events are heard early and late, the job-ticket import
// events only before (early) or after (late) the import.
TEST_F(ConstraintEngineMkIIHostTest, EachEventClearsPreviousValuesAtThePrioritiesItIsHeardAt) {
  Start();
  const OdqSharedPtr<FeatureInfo> kshpoCopies =
      m_poHost->GetFeatureInfo(SettingIdentifier(DM::FEAT_COPIES), true);
  ASSERT_TRUE(kshpoCopies);
  // Both phase flags down: feature informations keep previous values.
  m_poHost->RunConstraintsAtPriority(DM::OBSERVER_PRIORITY_CONSTRAINTS);
  std::vector<std::string> vLog;
  // Plants a previous value before each host call and looks at it afterwards, so "cleared" can
  // only be the work of that one call. The log shows at which priorities the host was reached as
  // well as what it did there.
  m_poHost->fnAround = [&](unsigned int uiPriority, bool fAfter) {
    if (!fAfter) {
      kshpoCopies->SetPreviousValue(OdqSharedPtr<AttributeValue>(new IntegerValue(7)));
      // An assertion needs a function without a result, which this lambda is. On failure it leaves
      // the lambda and not the whole test.
      ASSERT_TRUE(kshpoCopies->GetPreviousValue());
      return;
    }
    vLog.push_back(std::to_string(uiPriority) + (kshpoCopies->GetPreviousValue() ? " kept" : " cleared"));
  };
  struct Case {
    DM::EventEnum eEvent;
    std::vector<std::string> vExpected;
  };
  // An event listed with two entries is expected to clear at both priorities, 26022 first. The
  // undo event has no entry because the host is not called for it.
  const Case cases[] = {
      {DM::EVENT_DRIVER_UI_LOAD, {"26022 cleared", "26024 cleared"}},
      {DM::EVENT_DRIVER_UI_DEFAULT_ALL, {"26022 cleared", "26024 cleared"}},
      {DM::EVENT_PRE_IMPORT_Jtkf, {"26022 cleared"}},
      {DM::EVENT_POST_IMPORT_Jtkf, {"26024 cleared"}},
      {DM::EVENT_SETTINGS_UNDO_STATE_CHANGED, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eEvent);
    vLog.clear();
    // Goes through the model and not straight to the host, so the registrations decide who is
    // called; the log is complete when the call returns.
    m_oModel.ProcessEvent(EventNotification(EventId(c.eEvent)));
    EXPECT_EQ(vLog, c.vExpected);
  }
  // The hook refers to locals of this test, so it is taken off before the engine and these locals
  // go.
  m_poHost->fnAround = nullptr;
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  m_apoEngine.reset();
}

// Gives each branch of the notification handling something it cannot use. The host must report it
// once, name the failed condition and leave phase, doorbell and watch as they were.
TEST_F(ConstraintEngineMkIIHostTest, ANotificationOfAnotherShapeIsReportedAndDropped) {
  Start();
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  // The right change in the wrong wrapping: the cycle priorities expect a bundle, and this is a
  // single notification. kshpoBundle below is the reverse, a bundle for an event priority.
  const auto kshpoSingle = std::make_shared<FeatureChangeNotification>(
      SettingsInstanceId(DM::SETTINGS_CURRENT), Notifier(), FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED));
  const auto kshpoBundle = BundleOf({{DM::SETTINGS_CURRENT, Notifier(), DM::FEAT_CHANGE_STATE_CHANGED}});
  struct Case {
    const char* pszName;
    unsigned int uiPriority;
    // A pointer to the common base lets single changes, bundles and events share one table.
    std::shared_ptr<const INotification> shpoNotification;
    // Text that must appear in the report; it identifies the check that refused the notification.
    const char16_t* pszCondition;
  };
  const Case cases[] = {
      {"cache dirty", kCacheDirty, kshpoSingle, u"pNotificationBundle"},
      {"user-intended changes complete", kIntendedComplete, kshpoSingle, u"pNotificationBundle"},
      {"a run priority", kConstraints, kshpoSingle, u"pNotificationBundle"},
      {"end of cycle", kEndOfCycle, kshpoSingle, u"pNotificationBundle"},
      {"an event priority", kEventPrivileged, kshpoBundle, u"poEventNotification"},
      {"items deleted without their list", kEventDefault,
       std::make_shared<EventNotification>(EventId(DM::EVENT_SETTINGS_LIST_ITEMS_DELETED)),
       u"poEventWithFeatureNotification"},
      {"items reordered without their list", kEventDefault,
       std::make_shared<EventNotification>(EventId(DM::EVENT_SETTINGS_LIST_ITEMS_REORDERED)),
       u"poEventWithFeatureNotification"},
      {"an event never registered for", kEventDelayed,
       std::make_shared<EventNotification>(EventId(DM::EVENT_SETTINGS_UNDO_STATE_CHANGED)), u"unreachable code"},
  };
  // Every check reports from the notification entry itself.
  const char16_t* const kszSite =
      u"File:\tConstraintEngineMkIIHost\r\n"
      u"Method:\tConstraintEngineMkIIHost::ProcessNotification()";
  DoorbellProbe oProbe;
  m_oModel.RegisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), Notifier(),
                            FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kCacheDirty + 1);
  // Raised in each case so that the write at the end of the loop is a real change and can set off
  // the watch.
  int32_t iCopies = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Reports add up over the cases, and several cases share one condition, so the increase is
    // compared and not the total.
    const size_t kcBefore = CountReports(c.pszCondition);
    const size_t kcSiteBefore = CountReports(kszSite);
    oProbe.uiRings = 0;
    m_poHost->vPriorities.clear();
    m_poHost->ProcessNotification(*c.shpoNotification, c.uiPriority);
    EXPECT_EQ(CountReports(c.pszCondition), kcBefore + 1);
    EXPECT_EQ(CountReports(kszSite), kcSiteBefore + 1);
    // Nothing was acted on: no doorbell, the phase unchanged.
    m_oModel.NotifyObservers();
    // In the cache-dirty test even an empty bundle rings once; a notification refused for its
    // shape must not.
    EXPECT_EQ(oProbe.uiRings, 0u);
    // The single entry is the direct call made above. The delivery in between has not called the
    // host again.
    EXPECT_EQ(m_poHost->vPriorities, std::vector<unsigned int>{c.uiPriority});
    EXPECT_TRUE(m_poHost->IsPreviousValueRecordingSuspended());
    // The watch is still armed.
    SetInteger(Current(), DM::FEAT_COPIES, iCopies++);
    // The list was not cleared after the direct call, so immediate calls are counted alone.
    EXPECT_EQ(m_poHost->CallsAt(kImmediate), 1u);
    m_oModel.NotifyObservers();
  }
  m_oModel.UnregisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), Notifier(),
                              FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kCacheDirty + 1);
  m_apoEngine.reset();
}

// Asks for runs at a low priority with and without registering for it. The probe counts rings,
// while the host's record shows whether it was itself called back at that priority.
TEST_F(ConstraintEngineMkIIHostTest, TheNotifierIsRegisteredOnlyWhenAskedAndRungEveryTime) {
  Start();
  const unsigned int kuiPriority = DM::OBSERVER_PRIORITY_CONSTRAINTS_LOW;
  struct Case {
    bool fRegister;
    // The expected count depends on the cases before it: the third case asks for no registration
    // and is still called, because of the second.
    size_t cCallsAtPriority;
  };
  // The registration lasts: asked once, called back at every later ring.
  const Case cases[] = {{false, 0}, {true, 1}, {false, 1}};
  DoorbellProbe oProbe;
  m_oModel.RegisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), Notifier(),
                            FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kCacheDirty + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fRegister);
    oProbe.uiRings = 0;
    m_poHost->vPriorities.clear();
    // Rings the notifier; the callback comes with the delivery in the next statement.
    m_poHost->ScheduleRunAtPriority(static_cast<DM::ObserverPriorityEnum>(kuiPriority), c.fRegister);
    m_oModel.NotifyObservers();
    EXPECT_EQ(oProbe.uiRings, 1u);
    // In the first case the doorbell rings but the host has no registration at this priority, so
    // the count stays at zero.
    EXPECT_EQ(m_poHost->CallsAt(kuiPriority), c.cCallsAtPriority);
  }
  m_oModel.UnregisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), Notifier(),
                              FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kCacheDirty + 1);
  m_apoEngine.reset();
}

// Notes, when it hears the notifier just before the end of a cycle, what the
// cycle has left: the constraints' run counts and the feature informations
// whose value changed.
class BeforeTheEndOfTheCycleProbe : public IObserver {
 public:
  BeforeTheEndOfTheCycleProbe(const ConstraintEngineMkII& kroEngine, const ConstraintEngineMkIIHost& kroHost)
      : m_kroEngine(kroEngine), m_kroHost(kroHost) {}
  // Starts from zero at each call, so the fields hold the state of the latest cycle and not a sum
  // over several.
  void ProcessNotification(const INotification&, unsigned int) override {
    uiRuns = 0;
    cValueChanged = 0;
    for (const auto& kshpoConstraint : m_kroEngine.GetConstraints()) uiRuns += kshpoConstraint->GetRunCounter();
    // Adds a bool, so every feature information marked as changed counts as one.
    for (const auto& kroEntry : m_kroHost.GetFeatureInfoMap()) cValueChanged += kroEntry.second->IsValueChanged();
  }
  void Dump(bool) const override {}
  uint32_t uiRuns = 0;
  size_t cValueChanged = 0;

 private:
  const ConstraintEngineMkII& m_kroEngine;
  const ConstraintEngineMkIIHost& m_kroHost;
};

// Copies given, job-name is left unspecified (it is: the constraint writes
// nothing and a cycle has one run).
class HostWithAConstraintTest : public ConstraintEngineMkIIHostTest {
 protected:
  // Adds the definition before Start(), since Start() is what turns definitions into constraints.
  // The delivery after it uses up the start's own notifications, so each test begins with a quiet
  // model.
  void SetUp() override {
    ConstraintEngineMkIIHostTest::SetUp();
    Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_COPIES, DM::FEAT_JOB_NAME});
    m_apoEngine->AddConstraintMkIIDefinition(
        OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(
            Condition(ConstrainableFeature(DM::FEAT_COPIES), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED),
            Condition(ConstrainableFeature(DM::FEAT_JOB_NAME), DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
            ConstraintMkIIOptions())));
    Start();
    m_oModel.NotifyObservers();
    ASSERT_EQ(m_apoEngine->GetConstraints().size(), 1u);
    // With false this is a plain look-up; the assertion after it shows that setting up the
    // constraint has already made the feature information for copies.
    m_shpoCopies = m_poHost->GetFeatureInfo(SettingIdentifier(DM::FEAT_COPIES), false);
    ASSERT_TRUE(m_shpoCopies);
  }
  // The engine goes while the model is still there, as at the end of the other tests that call
  // Start().
  void TearDown() override { m_apoEngine.reset(); }
  // Reads the first constraint without a check; SetUp() has asserted that there is exactly one.
  uint32_t RunCount() const { return (*m_apoEngine->GetConstraints().begin())->GetRunCounter(); }
  // Filing rings the doorbell; outside a delivery a run's release of
  // notifications would deliver that ring at once, the end of the cycle
  // included, so the ring is taken back.
  void FileWithoutRinging() {
    // Files the constraints that depend on copies for the next run, as a change of copies would
    // do.
    m_poHost->RegisterFeatureInfoObservers(m_shpoCopies);
    m_oModel.m_oFeatureChanges.RevokeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), Notifier(),
                                                  FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED));
  }

  // Shared with the engine's map, so it is the very object that the cycle marks and clears.
  OdqSharedPtr<FeatureInfo> m_shpoCopies;
};

// Looks at the same counters twice: through the probe just before a cycle ends and directly after
// it. The difference shows that the end of the cycle is what sets them back.
TEST_F(HostWithAConstraintTest, EveryCycleRunsTheConstraintsInOrderAndEndsWithEveryRunCountAtZero) {
  BeforeTheEndOfTheCycleProbe oProbe(*m_apoEngine, *m_poHost);
  // One below the last callback, which puts the probe after the constraints' run and before the
  // counters are cleared.
  const unsigned int kuiBeforeTheEnd = kEndOfCycle - 1;
  m_oModel.RegisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), Notifier(),
                            FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiBeforeTheEnd);
  for (int32_t iCopies : {2, 3, 4}) {
    SCOPED_TRACE(iCopies);
    m_poHost->vPriorities.clear();
    SetInteger(Current(), DM::FEAT_COPIES, iCopies);
    m_oModel.NotifyObservers();
    // At once; the change; the user-intended phase ends; the run; the end.
    EXPECT_EQ(m_poHost->vPriorities,
              (std::vector<unsigned int>{kImmediate, kCacheDirty, kIntendedComplete, kConstraints, kEndOfCycle}));
    // Each cycle counts its own runs only.
    EXPECT_EQ(oProbe.uiRuns, 1u);
    // Copies is the one setting written, and the constraint writes nothing, so just one feature
    // information is marked.
    EXPECT_EQ(oProbe.cValueChanged, 1u);
    // The probe has seen 1 in this same cycle; left standing, the count would be 2 in the next
    // one.
    EXPECT_EQ(RunCount(), 0u);
    for (const auto& kroEntry : m_poHost->GetFeatureInfoMap()) {
      SCOPED_TRACE(kroEntry.first.GetLeafFeatureEnum());
      EXPECT_FALSE(kroEntry.second->IsValueChanged());
      const std::vector<DWORD>& krvPriority = kroEntry.second->GetCurrentFeaturePriority().GetNumbers();
      // Guards the access to the second number below.
      ASSERT_GE(krvPriority.size(), 2u);
      EXPECT_EQ(krvPriority[1], 3u);
    }
    EXPECT_TRUE(m_poHost->IsPreviousValueRecordingSuspended());
  }
  m_oModel.UnregisterObserver(oProbe, SettingsInstanceId(DM::SETTINGS_CURRENT), Notifier(),
                              FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED), kuiBeforeTheEnd);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Brings the constraint to a known state, run once and filed again, and then hands the host one
// bundle directly. The run count tells what it did with it: 2 for another run, 1 for nothing, 0
// for the end of a cycle.
TEST_F(HostWithAConstraintTest, OnlyARingOfTheNotifierRunsConstraintsOrEndsTheCycle) {
  struct Case {
    const char* pszName;
    unsigned int uiPriority;
    std::vector<HostChange> vChanges;
    uint32_t uiRunCountAfter;  // 1 before
    bool fUserIntendedAfter;
  };
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  // The notifier is recognised by its setting alone: another instance and another kind of change
  // still start a run. At the end of the cycle a bundle without the notifier leaves the count at 1
  // and the phase closed.
  const Case cases[] = {
      {"rung at the constraints' priority", kConstraints,
       {{DM::SETTINGS_CURRENT, Notifier(), DM::FEAT_CHANGE_STATE_CHANGED}}, 2, false},
      {"notifier of another instance and kind", kConstraints,
       {{DM::SETTINGS_DEFAULT, Notifier(), DM::FEAT_CHANGE_VALUE_CHANGED}}, 2, false},
      {"a change that is not the notifier", kConstraints,
       {{DM::SETTINGS_CURRENT, koCopies, DM::FEAT_CHANGE_STATE_CHANGED}}, 1, false},
      {"nothing", kConstraints, {}, 1, false},
      {"rung at the end of the cycle", kEndOfCycle,
       {{DM::SETTINGS_CURRENT, Notifier(), DM::FEAT_CHANGE_STATE_CHANGED}}, 0, true},
      {"not rung at the end of the cycle", kEndOfCycle,
       {{DM::SETTINGS_CURRENT, koCopies, DM::FEAT_CHANGE_STATE_CHANGED}}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Run once (which closes the user-intended phase), then filed again.
    m_apoEngine->ResetConstraintRunCounters();
    // The counters have just been set to zero, and this gives the next call something to run, so
    // the count becomes exactly 1.
    FileWithoutRinging();
    m_poHost->RunConstraintsAtPriority(DM::OBSERVER_PRIORITY_CONSTRAINTS);
    ASSERT_EQ(RunCount(), 1u);
    ASSERT_FALSE(m_poHost->IsPreviousValueRecordingSuspended());
    // Without this second filing a call that did try to run would find nothing to do, and a count
    // of 1 would not show that the bundle had been ignored.
    FileWithoutRinging();
    m_poHost->ProcessNotification(*BundleOf(c.vChanges), c.uiPriority);
    EXPECT_EQ(RunCount(), c.uiRunCountAfter);
    EXPECT_EQ(m_poHost->IsPreviousValueRecordingSuspended(), c.fUserIntendedAfter);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Every settings instance announces the reorders of its lists; only those of
// the current settings move the engine's feature informations.
TEST_F(ConstraintEngineMkIIHostTest, OnlyAReorderOfACurrentListMovesTheFeatureInformationsOfItsItems) {
  Start();
  struct Case {
    const char* pszName;
    // Points to a member of the fixture's model, so the table owns nothing.
    Settings* poSettings;
    bool fMoved;
  };
  const Case cases[] = {
      {"the default settings", &m_oModel.m_oStandard, false},
      {"the current settings", &m_oModel.m_oCurrent, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    c.poSettings->GetSettingsContext().SetInactive(false);
    // Gives the list two items with different values, 10 and 11, so that the swap below exchanges
    // unequal items.
    for (unsigned int ui = 0; ui < 2; ++ui)
      c.poSettings->SetValue(SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, ui, DM::FEAT_COPIES),
                             OdqUniquePtr<AttributeValue>(new IntegerValue(static_cast<int32_t>(10 + ui))));
    m_oModel.NotifyObservers();
    // Taken before the swap and held, so that the same object can be followed to its new place.
    const OdqSharedPtr<FeatureInfo> kshpoFirst =
        m_poHost->GetFeatureInfo(SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 0u, DM::FEAT_COPIES), true);
    ASSERT_TRUE(kshpoFirst);
    c.poSettings->SwapListOfValuesItems(SettingIdentifier(DM::FEAT_PAGE_EXCEPTION), ListOfValuesItemId(0),
                                        ListOfValuesItemId(1));
    // No delivery lies between the swap and this check, so the feature information has to have
    // moved during the swap itself: in the current settings from item 0 to item 1.
    EXPECT_EQ(kshpoFirst->GetSettingIdentifier(),
              SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, c.fMoved ? 1u : 0u, DM::FEAT_COPIES));
    // The map must follow as well: looking up the new path has to find the very same object, not
    // an entry left under the old path.
    EXPECT_EQ(m_poHost->GetFeatureInfo(
                  SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, c.fMoved ? 1u : 0u, DM::FEAT_COPIES), false),
              kshpoFirst);
    // Delivers what the swap has left waiting before the next case fills its own settings.
    m_oModel.NotifyObservers();
  }
  m_apoEngine.reset();
}

}  // namespace
