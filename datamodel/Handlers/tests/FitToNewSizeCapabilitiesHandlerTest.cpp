// The fit-to-new-size handler: when the feature is offered, its default, its
// sizes and its constraints, and the target size and effective media size
// kept in step in the current settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../../constraintengine/tests/RecordingConstraintsIntegrator.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelVocabulary.h"
#include "FeatureChangeNotification.h"
#include "FeatureRelationCondition.h"
#include "FitToNewSizeCapabilitiesHandler.h"
#include "MultiValueCondition.h"
#include "NotificationBundle.h"
#include "OptionFeatureRef.h"
#include "OptionValue.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "SingleValueCondition.h"
#include "ValSet.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

// The model's constraints integrator records what it is handed.
class FitIntegrator : public portiontests::PortionTestIntegrator {
 public:
  using PortionTestIntegrator::PortionTestIntegrator;
  // Whatever asks this integrator for its constraints integrator gets m_oConstraints, so the
  // definitions a handler adds end up in its vshpoAdded, where the tests read them in order.
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { return m_oConstraints; }
  RecordingConstraintsIntegrator m_oConstraints;
};

// Counts the value changes of one current setting, as any observer sees them.
class ChangeCounter : public IObserver {
 public:
  // Counts the changes inside the bundle, not the calls: two feature changes delivered together
  // add two. The lambda looks at neither the setting nor the kind of change, so what gets counted
  // depends on the filter passed to RegisterObserver.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification&) {
      ++m_cChanges;
      return true;
    });
  }
  // Runs on until a test sets it back to zero.
  int m_cChanges = 0;
};

struct FitRig {
  // Takes the handler through its whole start-up. The default list holds the three features the
  // handler needs before it offers fitting; a test passes a shorter list to see it decline.
  explicit FitRig(std::initializer_list<int32_t> kaSupported = {
                      DM::FEAT_PAGE_LAYOUT, DM::FEAT_BOOKLET, DM::FEAT_PAGE_LAYOUT_OUTLINES}) {
    capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(), kaSupported);
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    // The mass set holds the changes made while the handler integrates and delivers them together
    // at EndMassSet, as happens when data sources integrate.
    m_oModel.BeginMassSet();
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oModel.EndMassSet();
    // The current settings come after integration: a current change that reaches a handler which
    // has not integrated is reported and skipped, as the last test shows.
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  // Supports the path to the job's media size one level at a time, the collection first and then
  // the size option inside it, before giving that option its values. The closing NotifyObservers
  // delivers the changes, so the fitting sizes can be read as soon as this returns.
  void SupportJobSizes(std::initializer_list<int32_t> kaSizes) {
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(), FeatureId(DM::FEAT_MEDIA_COL), true);
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL),
                                                           FeatureId(DM::FEAT_MEDIA_SIZE_OPTION), true);
    m_oModel.m_oCapabilities.AddOptionsCapability(m_oJobSize, capabilitiestests::Values(kaSizes), false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Keeps the order in which the capabilities list the values; the tests compare whole vectors, so
  // a changed order fails as well as a changed set.
  std::vector<ValueId> FitSizes() {
    std::vector<ValueId> v;
    m_oModel.m_oCapabilities.GetSupportedValues(m_oFit, v);
    return v;
  }
  DM::tagValueEnum Current(const SettingIdentifier& kro) {
    return m_oModel.GetOptionFeature(kro).GetValue().GetValueEnum();
  }
  // The tests read the outcome straight after this call, without a NotifyObservers in between, so
  // the handler's reaction has to be finished when SetValue returns.
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
  }

  // Declaration order matters: the integrator is built from the model, and the handler, which is
  // registered with the model, is destroyed before it.
  CapabilitiesTestModel m_oModel;
  FitIntegrator m_oIntegrator{m_oModel};
  FitToNewSizeCapabilitiesHandler m_oHandler;
  const SettingIdentifier m_oFit{DM::FEAT_FIT_TO_NEW_SIZE};
  const SettingIdentifier m_oJobSize{DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION};
  // Same collection and size option as m_oJobSize, but below FEAT_EFFECTIVE_COL. The job's path
  // supplies the list of sizes to offer; this one holds the value that is kept equal to the
  // target.
  const SettingIdentifier m_oEffective{DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                       DM::FEAT_MEDIA_SIZE_OPTION};
};

TEST(FitToNewSizeCapabilitiesHandlerTest, TheFeatureIsOfferedOnlyWithPageLayoutBookletAndOutlines) {
  struct Case {
    const char* pszWhat;
    std::initializer_list<int32_t> kaSupported;
    bool fOffered;
  } kaCases[] = {
      {"all three",
       {DM::FEAT_PAGE_LAYOUT, DM::FEAT_BOOKLET, DM::FEAT_PAGE_LAYOUT_OUTLINES},
       true},
      {"no booklet", {DM::FEAT_PAGE_LAYOUT, DM::FEAT_PAGE_LAYOUT_OUTLINES}, false},
      {"no page layout", {DM::FEAT_BOOKLET, DM::FEAT_PAGE_LAYOUT_OUTLINES}, false},
      {"no outlines", {DM::FEAT_PAGE_LAYOUT, DM::FEAT_BOOKLET}, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Cleared before the rig is built, so the check for "Failure!" at the end of the case also
    // covers integration and registration.
    recordedreports::ClearReports();
    FitRig r(c.kaSupported);
    const std::vector<int32_t> kvJob = portiontests::SupportedFeatures(r.m_oModel, SettingIdentifier());
    // Comparing the count with 1, not just looking for the feature, also catches a feature that is
    // listed twice.
    EXPECT_EQ(std::count(kvJob.begin(), kvJob.end(), DM::FEAT_FIT_TO_NEW_SIZE), c.fOffered ? 1 : 0);
    // The constraints come with the offer: eight when all three features are there, none when one
    // is missing.
    EXPECT_EQ(r.m_oIntegrator.m_oConstraints.vshpoAdded.size(), c.fOffered ? 8u : 0u);
    if (c.fOffered) {
      EXPECT_EQ(r.m_oIntegrator.GetDefaultSettings()
                    .GetOptionFeature(FeatureId(DM::FEAT_FIT_TO_NEW_SIZE))
                    .GetDefaultValue(),
                ValueId(DM::VAL_UNSPECIFIED));
    }
    // Not offered: current-settings changes are not watched.
    ChangeCounter oEffectiveChanges;
    // Registered once the rig is up, so the counter starts at zero with start-up behind it.
    r.m_oModel.RegisterObserver(oEffectiveChanges, SettingsInstanceId(DM::SETTINGS_CURRENT), r.m_oEffective,
                                FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    // With fitting offered, the A4 target is carried to the effective size, which counts as one
    // change. In the three other cases the same write leaves the effective size alone and the
    // count stays 0.
    r.Set(r.m_oFit, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4);
    EXPECT_EQ(oEffectiveChanges.m_cChanges, c.fOffered ? 1 : 0);
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
  }
}

// Renders a condition: "feature == value", "feature != {values}" or
// "left == right (only left)".
std::string DescribeCondition(const IConditionMkII& kroCondition) {
  // The left feature and the comparison are common to the three kinds of condition, so they are
  // written first; the casts below then choose how the right side is shown. Anything unknown
  // becomes "?", which makes the comparison with the expected text fail instead of stopping the
  // test.
  const SimpleCondition* kpo = dynamic_cast<const SimpleCondition*>(&kroCondition);
  if (kpo == nullptr) return "?";
  std::string s = std::to_string(kpo->GetConstrainableFeature().GetFeatureId().GetFeatureEnum());
  s += kpo->GetComparisonEnum() == DM::EQUAL_TO ? " == " : kpo->GetComparisonEnum() == DM::NOT_EQUAL_TO ? " != " : " ? ";
  if (const auto* kpoSingle = dynamic_cast<const SingleValueCondition*>(kpo)) {
    const auto* kpoOption = dynamic_cast<const OptionValue*>(kpoSingle->GetValueToCompare().get());
    s += kpoOption != nullptr ? std::to_string(kpoOption->GetValueIdValueIncludeUnspecified().GetValueEnum()) : "?";
  } else if (const auto* kpoMulti = dynamic_cast<const MultiValueCondition*>(kpo)) {
    std::vector<int32_t> v;
    // Kept in a local so the vector stays alive through the loop; before C++23 a range-for over a
    // dereferenced temporary pointer could lose it before the first pass.
    const OdqSharedPtr<std::vector<ValueId>> kshpvValues = kpoMulti->GetValSet()->GetValuesAsVectorOfValueId();
    for (const ValueId& kro : *kshpvValues) v.push_back(kro.GetValueEnum());
    // Sorted so the text does not depend on the order inside the set: 6732 and 5001 come out as
    // {5001,6732} either way.
    std::sort(v.begin(), v.end());
    s += "{";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    s += "}";
  } else if (const auto* kpoRelation = dynamic_cast<const FeatureRelationCondition*>(kpo)) {
    s += std::to_string(kpoRelation->GetRightConstrainableFeature().GetFeatureId().GetFeatureEnum());
    // Only this behavior gets a suffix. A relation with another one prints as plain "168 == 168"
    // and fails against the table.
    if (kpo->GetConditionOptions().GetInterpretedFeatureRelationBehavior() ==
        ConditionOptions::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE)
      s += " (only left)";
  }
  return s;
}

// The rows stand in the order in which the handler adds its constraints. Rows two to four and five
// to seven have opposite triggers, so one group applies for a given value of 980: at 7000 the
// targets are 161 == 7467, 219 == 7260 and 751 == 9685 as restrictions; at 5001 they are 161 ==
// 7467, 219 == 7261 and 751 == 9686 as preferences.
TEST(FitToNewSizeCapabilitiesHandlerTest, TheEightConstraintsTieFittingToJobTypeAnchorScalingAndOutputSize) {
  FitRig r;
  struct Expected {
    const char* pszIf;
    const char* pszThen;
    DM::ConstraintType eType;
    // When false, the constraint must leave its disable behavior unspecified, and eDisable in that
    // row is a filler that is not compared.
    bool fDisableSet;
    DM::DisableBehaviorEnum eDisable;
  } kaExpected[] = {
      {"36 == 7894", "980 == 5001", DM::CT_INTERATTRIBUTE_RESTRICTION, true, DM::DBE_DISABLE_CONTROLS},
      {"980 != {5001,6732}", "161 == 7467", DM::CT_INTERATTRIBUTE_RESTRICTION, true, DM::DBE_DISABLE_NOTHING},
      {"980 != {5001,6732}", "219 == 7260", DM::CT_INTERATTRIBUTE_RESTRICTION, true, DM::DBE_DISABLE_NOTHING},
      {"980 != {5001,6732}", "751 == 9685", DM::CT_INTERATTRIBUTE_RESTRICTION, true, DM::DBE_DISABLE_NOTHING},
      {"980 == {5001,6732}", "161 == 7467", DM::CT_INTERATTRIBUTE_PREFERENCE, true, DM::DBE_DISABLE_NOTHING},
      {"980 == {5001,6732}", "219 == 7261", DM::CT_INTERATTRIBUTE_PREFERENCE, true, DM::DBE_DISABLE_NOTHING},
      {"980 == {5001,6732}", "751 == 9686", DM::CT_INTERATTRIBUTE_PREFERENCE, true, DM::DBE_DISABLE_NOTHING},
      {"980 == {5001,6732}", "168 == 168 (only left)", DM::CT_INTERATTRIBUTE_PREFERENCE, false,
       DM::DBE_DISABLE_NOTHING},
  };
  const auto& krvAdded = r.m_oIntegrator.m_oConstraints.vshpoAdded;
  // Has to stop the test on a mismatch: the loop indexes kaExpected by the position in krvAdded,
  // and the relation check below reads element 7.
  ASSERT_EQ(krvAdded.size(), std::size(kaExpected));
  for (size_t i = 0; i < krvAdded.size(); ++i) {
    // Counts from one, so the trace for a failing row gives its place in the table as a reader
    // would count it.
    SCOPED_TRACE(i + 1);
    const ConstraintMkIIDefinition& kro = *krvAdded[i];
    EXPECT_EQ(DescribeCondition(kro.GetTriggerCondition()), kaExpected[i].pszIf);
    EXPECT_EQ(DescribeCondition(kro.GetTargetCondition()), kaExpected[i].pszThen);
    EXPECT_EQ(kro.GetConstraintOptions()->GetConstraintType(), kaExpected[i].eType);
    EXPECT_EQ(kro.GetConstraintOptions()->IsDisableBehaviorSpecified(), kaExpected[i].fDisableSet);
    if (kaExpected[i].fDisableSet) {
      EXPECT_EQ(kro.GetConstraintOptions()->GetDisableBehaviorEnum(), kaExpected[i].eDisable);
    }
  }
  // The relation sets the effective size from the application's.
  const auto* kpoRelation = dynamic_cast<const FeatureRelationCondition*>(&krvAdded[7]->GetTargetCondition());
  ASSERT_NE(kpoRelation, nullptr);
  // Both sides print as 168 in the table because the text carries only the last feature's number.
  // The full paths tell them apart: the left is the effective size, the right is the one under
  // FEAT_APPLICATION_COL.
  EXPECT_TRUE(kpoRelation->GetConstrainableFeature().IsRepresented(r.m_oEffective));
  EXPECT_TRUE(kpoRelation->GetRightConstrainableFeature().IsRepresented(
      SettingIdentifier(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION)));
}

TEST(FitToNewSizeCapabilitiesHandlerTest, TheSizesOfferedForFittingAreTheJobsMediaSizes) {
  FitRig r;
  r.SupportJobSizes({DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4});
  EXPECT_EQ(r.FitSizes(), capabilitiestests::Values({DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4}));
  // The second list replaces the first: after letter and A4, offering legal alone must leave legal
  // alone, with nothing kept from before.
  r.m_oModel.m_oCapabilities.AddOptionsCapability(r.m_oJobSize,
                                                  capabilitiestests::Values({DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL}), false);
  r.m_oModel.m_oFeatureChanges.NotifyObservers();
  EXPECT_EQ(r.FitSizes(), capabilitiestests::Values({DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL}));
}

// The steps share one rig, and each starts from the values the step before it left, so their order
// is part of the test. For example, the A4 target makes both sizes A4, and the letter size written
// next to the effective setting then moves the target to letter.
TEST(FitToNewSizeCapabilitiesHandlerTest, TheTargetSizeAndTheEffectiveSizeAreKeptInStep) {
  struct Step {
    const char* pszWhat;
    bool fSetFit;  // else the effective size is set
    DM::tagValueEnum eSet;
    DM::tagValueEnum eFit;
    DM::tagValueEnum eEffective;
    // Includes the test's own write. Where a step sets the effective size, that write is the 1, so
    // a second change made by the handler would show up as 2; where it sets the target, the 1 is
    // the handler's write.
    int cEffectiveWrites;  // value changes of the effective size seen
  } kaSteps[] = {
      {"fitting off, the effective size changes alone", false, DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL, DM::VAL_UNSPECIFIED,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LEGAL, 1},
      {"a target sets the effective size once", true, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
       DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 1},
      {"the same target writes nothing", true, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4,
       0},
      {"a new effective size is carried to the target", false, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 1},
      {"Mixed_Sizes turns fitting off", false, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES,
       1},
      {"Mixed_Sizes as target never writes the size", true, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES,
       DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, 0},
      {"unspecified as target never writes the size", true, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED,
       DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES, 0},
  };
  FitRig r;
  ChangeCounter oEffectiveChanges;
  r.m_oModel.RegisterObserver(oEffectiveChanges, SettingsInstanceId(DM::SETTINGS_CURRENT), r.m_oEffective,
                              FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  for (const Step& c : kaSteps) {
    SCOPED_TRACE(c.pszWhat);
    // One counter serves the whole table, so it is reset to make the number belong to this step.
    oEffectiveChanges.m_cChanges = 0;
    r.Set(c.fSetFit ? r.m_oFit : r.m_oEffective, c.eSet);
    EXPECT_EQ(r.Current(r.m_oFit), c.eFit);
    EXPECT_EQ(r.Current(r.m_oEffective), c.eEffective);
    EXPECT_EQ(oEffectiveChanges.m_cChanges, c.cEffectiveWrites);
  }
}

// The handler is built but never integrated, and the change is handed to it directly instead of
// through the model. Coming back from the call with exactly one report of the failed check is the
// expected result.
TEST(FitToNewSizeCapabilitiesHandlerTest, ACurrentChangeBeforeIntegrationIsReportedAndSkipped) {
  recordedreports::ClearReports();
  CapabilitiesTestModel oModel;
  FitToNewSizeCapabilitiesHandler oHandler;
  const FeatureChangeNotification koChange{SettingsInstanceId(DM::SETTINGS_CURRENT),
                                           SettingIdentifier(DM::FEAT_FIT_TO_NEW_SIZE),
                                           FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)};
  NotificationBundle oBundle;
  oBundle.AddNotification(koChange);
  oHandler.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  EXPECT_EQ(recordedreports::CountReports(u"0 != m_poSourceDataIntegratorInterfaces"), 1u);
}

}  // namespace
