// The CBR constraint services and one CBR restriction: the conditions they
// build pass by pass, the events a restriction posts, the private tray
// values, and the constraint handed to a recording engine.
#include <gtest/gtest.h>

#include <vector>

#include "../../../constraintengine/tests/RecordingConstraintsIntegrator.h"
#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "AttributeValue.h"
#include "CbrConstraintServices.h"
#include "CbrRestriction.h"
#include "ComplexCondition.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "ContextSet.h"
#include "EventNotification.h"
#include "IConstraintMsgRequest.h"
#include "IObserver.h"
#include "MultiValueCondition.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "SingleValueCondition.h"
#include "ValSet.h"
#include "ValueId.h"

namespace cbrrestrictiontest {

namespace DM = DataModelIds;

// A plain cast without a check, which lets the tables below use bare numbers. Feat and Val accept
// numbers that name nothing, such as the values 1 and 2 in the equality cases.
DM::tagFeatureEnum Feat(int32_t i) { return static_cast<DM::tagFeatureEnum>(i); }
ValueId Val(int32_t i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }

// The simple conditions of a condition, complex members first to last.
void Leaves(const IConditionMkII& kro, std::vector<const MultiValueCondition*>& rv) {
  if (kro.GetDerivedClassEnum() == IConditionMkII::COMPLEX_CONDITION) {
    // Recursion goes depth first, so the order of the leaves is the order in which the members
    // were joined, at whatever depth they sit.
    for (const OdqSharedPtr<IConditionMkII>& kshpo : static_cast<const ComplexCondition&>(kro).GetConditions())
      Leaves(*kshpo, rv);
    return;
  }
  // The cast below relies on this check. A failure returns from this call alone; a caller higher
  // in the recursion goes on with its next member.
  ASSERT_EQ(kro.GetDerivedClassEnum(), IConditionMkII::MULTI_VALUE_CONDITION);
  // The pointers do not own anything. They are good as long as the condition they were taken from
  // is alive.
  rv.push_back(static_cast<const MultiValueCondition*>(&kro));
}

// Returns the values in the order of the ValSet, not in the order they were given, so callers
// compare with sorted, repeat-free lists.
std::vector<int32_t> Numbers(const ValSet& kro) {
  std::vector<int32_t> v;
  // The local shared pointer keeps the vector alive for the whole loop.
  const OdqSharedPtr<std::vector<ValueId>> kshpv = kro.GetValuesAsVectorOfValueId();
  for (const ValueId& kroValue : *kshpv) v.push_back(kroValue.GetValueEnum());
  return v;
}

// Returns 0 for no preferred value. The cast is unchecked and relies on the preferred value being
// an OptionValue, the type that Make creates for a rollback.
int32_t Preferred(const MultiValueCondition& kro) {
  OdqSharedPtr<const AttributeValue> shpo = kro.GetConditionOptions().GetPreferredAlternateValue();
  if (!shpo) return 0;
  return static_cast<const OptionValue&>(*shpo).GetValueIdValue().GetValueEnum();
}

// Stores the number of each event it receives, in order of arrival, so a test can count how often
// a restriction posted one.
class EventCounter : public IObserver {
 public:
  // The cast is unchecked: the fixture registers this observer for events alone, so the
  // notification is taken to be an EventNotification.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    vEvents.push_back(static_cast<const EventNotification&>(kroNotification).GetEventId().GetEventEnum());
  }
  size_t Count(int32_t iEvent) const { return static_cast<size_t>(std::count(vEvents.begin(), vEvents.end(), iEvent)); }
  // Grows over a whole test; a test that counts case by case has to clear it in between.
  std::vector<int32_t> vEvents;
};

// The smallest request that can be handed to AddConstraint. It compares by address, so two
// requests are equal only if they are the same object.
class Request : public IConstraintMsgRequest {
 public:
  Request() : IConstraintMsgRequest(0) {}
  bool IsEqual(const IConstraintMsgRequest& kro) const override { return this == &kro; }
  bool LessThan(const IConstraintMsgRequest& kro) const override { return this < &kro; }
};

}  // namespace cbrrestrictiontest

// Outside the namespace: the restriction names it as its friend.
class CbrRestrictionTest : public recordedreports::RecordingTest {
 protected:
  // Registers for the three events the tests count: 21128 for forbidden colour, 21157 for sides
  // and 21158 for job type 7899. An event missing from this list would not reach m_oEvents, and
  // its count would stay 0.
  void SetUp() override {
    RecordingTest::SetUp();
    for (int32_t iEvent : {21128, 21157, 21158})
      m_oModel.RegisterObserver(m_oEvents, EventId(static_cast<DataModelIds::EventEnum>(iEvent)), 1000);
  }
  // m_oEvents is declared after m_oModel and so is destroyed before it. Unregistering here means
  // the model does not outlive an observer it still has registered.
  void TearDown() override {
    for (int32_t iEvent : {21128, 21157, 21158})
      m_oModel.UnregisterObserver(m_oEvents, EventId(static_cast<DataModelIds::EventEnum>(iEvent)), 1000);
  }

  // Runs the passes until the restriction needs no more; the leaves in order.
  std::vector<const MultiValueCondition*> RunPasses(CbrRestriction& ro, DataModelIds::tagComparisonEnum eDefault = DataModelIds::NOT_EQUAL_TO) {
    // A pass that returns false asks for another, and each pass adds to m_shpTarget. The limit
    // ends the loop after pass 20 if no pass returns true, so a broken end condition shows up as a
    // wrong number of leaves, not as a hang.
    uint32_t uiPass = 0;
    while (!ro.PopulateConstraintCondition(m_oServices, m_oModel, uiPass, m_shpTarget, eDefault, false) && uiPass < 20)
      ++uiPass;
    std::vector<const MultiValueCondition*> v;
    // The target is still empty if no pass added a condition, and the result is then empty too.
    // The leaves point into m_shpTarget, so they must be used before it is reset.
    if (m_shpTarget) cbrrestrictiontest::Leaves(*m_shpTarget->GetICondition(), v);
    return v;
  }
  static OdqSharedPtr<CbrRestriction> Make(int32_t iFeature, std::vector<int32_t> viValues, bool fNotAllowed,
                                           int32_t iRollback = 0) {
    // A fresh vector for each restriction, because the constructor may append to it: with
    // fNotAllowed false, {5970} becomes 5970 and VAL_UNSPECIFIED.
    OdqSharedPtr<std::vector<ValueId>> shpv = OdqSharedPtr<std::vector<ValueId>>::Make();
    for (int32_t i : viValues) shpv->push_back(cbrrestrictiontest::Val(i));
    OdqUniquePtr<AttributeValue> apoRollback;
    // An iRollback of 0 leaves the pointer null, which means no rollback. Otherwise the
    // restriction takes over the new OptionValue.
    if (iRollback != 0) apoRollback = OdqUniquePtr<AttributeValue>(new OptionValue(cbrrestrictiontest::Val(iRollback)));
    return OdqSharedPtr<CbrRestriction>::Make(FeatureId(cbrrestrictiontest::Feat(iFeature)), shpv, apoRollback, fNotAllowed);
  }
  // Converts through fresh vectors and clears rvi first, so repeated calls with the same output do
  // not add up.
  static void Convert(const std::vector<int32_t>& kvi, std::vector<int32_t>& rvi) {
    std::vector<ValueId> vIn, vOut;
    for (int32_t i : kvi) vIn.push_back(cbrrestrictiontest::Val(i));
    CbrRestriction::ConvertTrayValuesToPrivateUiTrayValues(vIn, vOut);
    rvi.clear();
    for (const ValueId& kro : vOut) rvi.push_back(kro.GetValueEnum());
  }

  capabilitiestests::CapabilitiesTestModel m_oModel;
  // Keeps the constraints it is given in vshpoAdded. It must be declared before m_oServices, which
  // is constructed with it.
  RecordingConstraintsIntegrator m_oConstraints;
  CbrConstraintServices m_oServices{m_oConstraints};
  cbrrestrictiontest::EventCounter m_oEvents;
  // Conditions pile up here from pass to pass and from restriction to restriction. A test that
  // starts on another restriction resets it first.
  OdqSharedPtr<Condition> m_shpTarget;
};

namespace cbrrestrictiontest {

TEST_F(CbrRestrictionTest, ValueSetConditionsAreOnTheFeatureOfTheirContextAndCollapseRepeats) {
  const FeatureId koTray(DataModelIds::FEAT_INPUT_TRAY);
  struct Case {
    const char* pszWhat;
    // In the last row the path holds the separator column, so the condition is on the tray below
    // it. In the other two rows the tray itself is the feature, at the job level or in a context
    // set.
    SettingIdentifier oContext;
    ConstrainableFeature oExpected;
  } kaCases[] = {
      {"the empty path is the job level", SettingIdentifier(), ConstrainableFeature(SettingIdentifier(DataModelIds::FEAT_INPUT_TRAY))},
      {"a path ending in the wildcard is every job and special-page context", SettingIdentifier(DM::FEAT_ANY),
       ConstrainableFeature(koTray, ContextSet::AnyJobOrSpecialPage(), DM::IN_SET)},
      {"any other path holds the feature", SettingIdentifier(DataModelIds::FEAT_SEPARATOR_COL),
       ConstrainableFeature(SettingIdentifier(DataModelIds::FEAT_SEPARATOR_COL, DataModelIds::FEAT_INPUT_TRAY))},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // The same tray is passed twice on purpose; the value set must hold 7153 once.
    OdqSharedPtr<Condition> shp = CbrConstraintServices::CreateValueSetCondition(
        c.oContext, koTray, DM::NOT_EQUAL_TO, {ValueId(DataModelIds::VAL_MEDIA_TRAY_1), ValueId(DataModelIds::VAL_MEDIA_TRAY_1)}, ConditionOptions());
    std::vector<const MultiValueCondition*> v;
    Leaves(*shp->GetICondition(), v);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(Numbers(*v[0]->GetValSet()), std::vector<int32_t>{7153});
    EXPECT_EQ(v[0]->GetComparisonEnum(), DM::NOT_EQUAL_TO);
    EXPECT_TRUE(v[0]->GetConstrainableFeature() == c.oExpected);
  }
}

TEST_F(CbrRestrictionTest, ConditionsJoinIntoNestedComplexConditionsAndComparisonsTurnAround) {
  OdqSharedPtr<Condition> shpFirst = CbrConstraintServices::CreateBooleanCondition(
      SettingIdentifier(), FeatureId(DataModelIds::FEAT_CBR_USER_RESTRICTED), ConditionOptions());
  // With an empty target the new condition itself becomes the target, so both pointers refer to
  // one object and no complex condition is made yet.
  CbrConstraintServices::AddOrAssignCondition(m_shpTarget, shpFirst);
  EXPECT_EQ(m_shpTarget.get(), shpFirst.get());
  CbrConstraintServices::AddOrAssignCondition(m_shpTarget, shpFirst);
  // Holding this pointer keeps the two-member condition alive. Its address can then not be reused
  // for the next condition, and its size can be read again after the third one is added.
  const OdqSharedPtr<IConditionMkII> shpoTwo = m_shpTarget->GetICondition();
  ASSERT_EQ(shpoTwo->GetDerivedClassEnum(), IConditionMkII::COMPLEX_CONDITION);
  EXPECT_EQ(static_cast<const ComplexCondition&>(*shpoTwo).GetConditions().size(), 2u);
  CbrConstraintServices::AddOrAssignCondition(m_shpTarget, shpFirst);
  // A new complex condition over the old one and the third; the engine
  // keeps an all-of condition flat, so it holds the three members.
  const ComplexCondition& kroThree = static_cast<const ComplexCondition&>(*m_shpTarget->GetICondition());
  EXPECT_NE(&kroThree, shpoTwo.get());
  EXPECT_EQ(static_cast<const ComplexCondition&>(*shpoTwo).GetConditions().size(), 2u);
  EXPECT_EQ(kroThree.GetConditions().size(), 3u);

  // An empty new condition is reported and leaves the target.
  recordedreports::ClearReports();
  CbrConstraintServices::AddOrAssignCondition(m_shpTarget, OdqSharedPtr<Condition>());
  EXPECT_EQ(recordedreports::CountReports(u"0 != rshpNewCondition.get()"), 1u);
  // Compares addresses: the target must still hold the very condition it had before the call, not
  // an equal one.
  EXPECT_EQ(&*m_shpTarget->GetICondition(), &kroThree);

  // All four combinations: without inversion the comparison comes back as given, and with it
  // EQUAL_TO and NOT_EQUAL_TO change places.
  struct Case {
    DM::tagComparisonEnum e;
    bool fInvert;
    DM::tagComparisonEnum eExpected;
  } kaCases[] = {{DM::EQUAL_TO, false, DM::EQUAL_TO},
                 {DM::NOT_EQUAL_TO, false, DM::NOT_EQUAL_TO},
                 {DM::EQUAL_TO, true, DM::NOT_EQUAL_TO},
                 {DM::NOT_EQUAL_TO, true, DM::EQUAL_TO}};
  for (const Case& c : kaCases) EXPECT_EQ(CbrConstraintServices::GetCbrComparisonEnum(c.e, c.fInvert), c.eExpected);
}

TEST_F(CbrRestrictionTest, AConstraintIsADefaultRestrictionThatKeepsCapabilitiesAndCarriesItsRequest) {
  OdqSharedPtr<IConstraintMsgRequest> shpoRequest(new Request());
  OdqSharedPtr<Condition> shpIf =
      CbrConstraintServices::CreateBooleanCondition(SettingIdentifier(), FeatureId(DataModelIds::FEAT_CBR_USER_RESTRICTED), ConditionOptions());
  OdqSharedPtr<Condition> shpThen = CbrConstraintServices::CreateValueSetCondition(
      SettingIdentifier(DM::FEAT_ANY), FeatureId(DataModelIds::FEAT_SIDES), DM::NOT_EQUAL_TO, {ValueId(DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE)}, ConditionOptions());
  // The first condition becomes the trigger and the second the target. Swapping them would still
  // compile, as both have the same type, but the last two expectations would fail.
  m_oServices.AddConstraint(shpoRequest, *shpIf, *shpThen);
  ASSERT_EQ(m_oConstraints.vshpoAdded.size(), 1u);
  const ConstraintMkIIDefinition& kro = *m_oConstraints.vshpoAdded[0];
  const ConstraintMkIIOptions& kroOptions = *kro.GetConstraintOptions();
  EXPECT_EQ(kroOptions.GetConstraintType(), DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
  EXPECT_EQ(kroOptions.GetAllowOrPreventCapabilityRemovalEnum(), DM::CRE_PREVENT_CAPABILITY_REMOVAL);
  EXPECT_EQ(kroOptions.GetConstraintMsgRequest().get(), shpoRequest.get());
  // Neither flag is set by AddConstraint, so a constraint built from a restriction is not
  // recognizable by IsCbr.
  EXPECT_FALSE(kroOptions.IsCbr());
  EXPECT_FALSE(kroOptions.IsDisableBehaviorSpecified());
  // The addresses must match, so the definition shares the condition objects with shpIf and
  // shpThen and does not copy them.
  EXPECT_EQ(&kro.GetTriggerCondition(), shpIf->GetICondition().get());
  EXPECT_EQ(&kro.GetTargetCondition(), shpThen->GetICondition().get());
}

// Forbidden colour also asks for monochrome on two further features, and
// forbids colour in the DEVMODE's own field (dmColor's, which the sheets'
// colour list shows) as in the setting.
TEST_F(CbrRestrictionTest, ForbiddenColourAlsoAsksForMonochromeOnTwoFurtherFeaturesAndTheDevmodesField) {
  // Only {5970} as the whole forbidden list brings the three extra conditions and the event.
  // Adding 6018 to the list, or permitting 5970 instead of forbidding it, leaves just the
  // condition on feature 115.
  struct Case {
    const char* pszWhat;
    std::vector<int32_t> viValues;
    bool fNotAllowed;
    std::vector<int32_t> viFeatures;
    size_t cColourEvents;
  } kaCases[] = {
      {"colour alone forbidden", {5970}, true, {115, 673, 1098, DM::FEAT_MS_COLOR_MODE}, 1},
      {"a second value", {5970, 6018}, true, {115}, 0},
      {"colour the only one permitted", {5970}, false, {115}, 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Both are reset for each row; otherwise the leaves and events of the row before would be
    // counted again.
    m_shpTarget = OdqSharedPtr<Condition>();
    m_oEvents.vEvents.clear();
    OdqSharedPtr<CbrRestriction> shpo = Make(DM::FEAT_COLOR_EFFECTS_TYPE, c.viValues, c.fNotAllowed);
    std::vector<const MultiValueCondition*> v = RunPasses(*shpo);
    std::vector<int32_t> viFeatures;
    for (const MultiValueCondition* kpo : v) viFeatures.push_back(kpo->GetConstrainableFeature().GetFeatureId().GetFeatureEnum());
    EXPECT_EQ(viFeatures, c.viFeatures);
    EXPECT_EQ(m_oEvents.Count(21128), c.cColourEvents);
    // Only the first row gives four leaves, and the guard keeps the other rows from indexing past
    // the end. For that row they are: 115 not 5970, 673 equal to 6018, 1098 with 11173, and the
    // DEVMODE field not 5970.
    if (v.size() == 4) {
      EXPECT_EQ(v[0]->GetComparisonEnum(), DM::NOT_EQUAL_TO);
      EXPECT_EQ(Numbers(*v[1]->GetValSet()), std::vector<int32_t>{6018});
      EXPECT_EQ(v[1]->GetComparisonEnum(), DM::EQUAL_TO);
      EXPECT_EQ(Numbers(*v[2]->GetValSet()), std::vector<int32_t>{11173});
      EXPECT_EQ(v[3]->GetComparisonEnum(), DM::NOT_EQUAL_TO);
      EXPECT_EQ(Numbers(*v[3]->GetValSet()), std::vector<int32_t>{5970});
    }
  }
}

TEST_F(CbrRestrictionTest, AnInputTrayIsAlsoRestrictedInSeparatorsAndAsPrivateTrayInItsContexts) {
  // Checked first because four of the six conditions expected below are on the private tray
  // feature.
  ASSERT_TRUE(FeatureId::DoesFeatureIdExist(DataModelIds::FEAT_PRIV_UI_TRAY));
  OdqSharedPtr<CbrRestriction> shpo = Make(DM::FEAT_INPUT_TRAY, {7153, 7162, 9163}, true, 7151);
  recordedreports::ClearReports();
  std::vector<const MultiValueCondition*> v = RunPasses(*shpo);
  // Fatal, since the loop below reads v[0] to v[5].
  ASSERT_EQ(v.size(), 6u);
  // In the order of the passes: the tray itself, the tray in context 420, then the private tray in
  // every job and special-page context and in 420, 197 and 198. The rollback 7151 becomes 10424 on
  // the private tray, and the second condition carries no preferred value.
  struct Expected {
    int32_t iFeature;
    int32_t iContext;  // 0: every job and special-page context
    std::vector<int32_t> viValues;
    int32_t iPreferred;
  } kaExpected[] = {
      {193, 0, {7153, 7162, 9163}, 7151},       {193, 420, {7153, 7162, 9163}, 0},
      {2087, 0, {10406, 10415, 11323}, 10424},  {2087, 420, {10406, 10415, 11323}, 10424},
      {2087, 197, {10406, 10415, 11323}, 10424}, {2087, 198, {10406, 10415, 11323}, 10424},
  };
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Expected& e = kaExpected[i];
    // A context of 0 gives the feature in the context set. Any other builds a path, so {193, 420}
    // is feature 193 inside 420.
    const ConstrainableFeature oExpected =
        e.iContext == 0 ? ConstrainableFeature(FeatureId(Feat(e.iFeature)), ContextSet::AnyJobOrSpecialPage(), DM::IN_SET)
                        : ConstrainableFeature(SettingIdentifier(Feat(e.iContext), Feat(e.iFeature)));
    EXPECT_TRUE(v[i]->GetConstrainableFeature() == oExpected);
    // Numbers returns the order of the value set, so the expected values are sorted before the
    // comparison.
    std::vector<int32_t> viSorted = e.viValues;
    std::sort(viSorted.begin(), viSorted.end());
    EXPECT_EQ(Numbers(*v[i]->GetValSet()), viSorted);
    EXPECT_EQ(Preferred(*v[i]), e.iPreferred);
  }
  // One report per conversion pass for the tray the table lacks.
  EXPECT_EQ(recordedreports::CountReports(u"The restricted tray value is not accounted for"), 4u);

  // The conversion on its own, in order, with one report.
  recordedreports::ClearReports();
  std::vector<int32_t> vi;
  // 7162 is reported, yet it still yields 10415, so a restricted tray is not dropped from the
  // list.
  Convert({7153, 7162, 9163}, vi);
  EXPECT_EQ(vi, (std::vector<int32_t>{10406, 10415, 11323}));
  EXPECT_EQ(recordedreports::CountReports(u"The restricted tray value is not accounted for"), 1u);
  // One tray can stand for several private values: three trays give seven here. 10424, the first
  // of them, is also the preferred value expected above for the rollback 7151.
  Convert({7151, 7161, 7165}, vi);
  EXPECT_EQ(vi, (std::vector<int32_t>{10424, 10425, 10426, 10427, 10414, 10423, 5001}));

  // A rollback tray the table lacks gives no preferred value.
  m_shpTarget = OdqSharedPtr<Condition>();
  // The rollback 7162 is treated differently from a restricted 7162: it gives no private value at
  // all.
  OdqSharedPtr<CbrRestriction> shpoFeeder = Make(DM::FEAT_INPUT_TRAY, {7153}, true, 7162);
  std::vector<const MultiValueCondition*> vFeeder = RunPasses(*shpoFeeder);
  ASSERT_EQ(vFeeder.size(), 6u);
  // Index 2 is the first private tray condition, after the two on the tray itself.
  EXPECT_EQ(Preferred(*vFeeder[2]), 0);
}

TEST_F(CbrRestrictionTest, SidesPostsItsEventOnEveryPassAndUsesUnspecifiedInSpecialPages) {
  OdqSharedPtr<CbrRestriction> shpo = Make(DM::FEAT_SIDES, {5421}, true);
  // Called directly instead of through RunPasses, which would stop at pass 0 because that pass
  // already returns true. Each further call posts the event again and adds another condition,
  // hence three events and three leaves.
  for (uint32_t uiPass = 0; uiPass < 3; ++uiPass)
    EXPECT_TRUE(shpo->PopulateConstraintCondition(m_oServices, m_oModel, uiPass, m_shpTarget, DM::NOT_EQUAL_TO, false));
  EXPECT_EQ(m_oEvents.Count(21157), 3u);
  std::vector<const MultiValueCondition*> v;
  Leaves(*m_shpTarget->GetICondition(), v);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0]->GetConditionOptions().GetInterpretedTreatmentOfUnspecifiedInSpecialPages(), ConditionOptions::USE_UNSPECIFIED);

  // The reset gives the job type restriction an empty target. The events are not cleared, which
  // does no harm because 21158 is counted apart from 21157.
  m_shpTarget = OdqSharedPtr<Condition>();
  OdqSharedPtr<CbrRestriction> shpoProof = Make(DM::FEAT_JOB_TYPE, {7899}, true);
  EXPECT_TRUE(shpoProof->PopulateConstraintCondition(m_oServices, m_oModel, 0, m_shpTarget, DM::EQUAL_TO, false));
  EXPECT_EQ(m_oEvents.Count(21158), 1u);
}

TEST_F(CbrRestrictionTest, AnAllButRestrictionAppendsUnspecifiedAndEqualityIgnoresOrderAndRepeats) {
  OdqSharedPtr<std::vector<ValueId>> shpv = OdqSharedPtr<std::vector<ValueId>>::Make(1, ValueId(DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE));
  OdqUniquePtr<AttributeValue> apoRollback(new OptionValue(ValueId(DataModelIds::VAL_SIDES_ONE_SIDED)));
  // The constructor changes both arguments: it takes the rollback, leaving apoRollback null, and
  // appends VAL_UNSPECIFIED to the caller's shared vector. A vector passed here should therefore
  // not be reused for another restriction.
  CbrRestriction oAllBut(FeatureId(DataModelIds::FEAT_SIDES), shpv, apoRollback, false);
  EXPECT_EQ(apoRollback.get(), nullptr);
  EXPECT_EQ(*shpv, (std::vector<ValueId>{ValueId(DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE), ValueId(DataModelIds::VAL_UNSPECIFIED)}));
  OdqSharedPtr<std::vector<ValueId>> shpvForbidden = OdqSharedPtr<std::vector<ValueId>>::Make(1, ValueId(DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE));
  OdqUniquePtr<AttributeValue> apoNone;
  CbrRestriction oForbids(FeatureId(DataModelIds::FEAT_SIDES), shpvForbidden, apoNone, true);
  // A forbidding restriction leaves the list as it was.
  EXPECT_EQ(shpvForbidden->size(), 1u);

  struct Case {
    const char* pszWhat;
    OdqSharedPtr<CbrRestriction> shpoA, shpoB;
    // The expected results of A equal to B, A less than B and B less than A.
    bool fEqual, fALess, fBLess;
  } kaCases[] = {
      {"order and repeats", Make(DM::FEAT_SIDES, {1, 2, 2}, true), Make(DM::FEAT_SIDES, {2, 1}, true), true,
       false, false},
      {"the feature first", Make(DM::FEAT_SIDES, {9}, true), Make(DM::FEAT_BANNER_SHEET, {1}, true),
       false, true, false},
      {"all-but before forbidding", Make(DM::FEAT_SIDES, {1}, false), Make(DM::FEAT_SIDES, {1}, true), false,
       true, false},
      {"a rollback before none", Make(DM::FEAT_SIDES, {1}, true, 5420), Make(DM::FEAT_SIDES, {1}, true),
       false, true, false},
      {"a proper prefix first", Make(DM::FEAT_SIDES, {1}, true), Make(DM::FEAT_SIDES, {1, 2}, true), false,
       true, false},
  };
  // LessThan is asked in both directions: an equal pair must give false twice, an unequal one true
  // exactly once. In the second row the values 9 and 1 would order the pair the other way, so the
  // result shows that the feature is compared before the values.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    EXPECT_EQ(c.shpoA->IsEqual(*c.shpoB), c.fEqual);
    EXPECT_EQ(c.shpoA->LessThan(*c.shpoB), c.fALess);
    EXPECT_EQ(c.shpoB->LessThan(*c.shpoA), c.fBLess);
  }
}

}  // namespace cbrrestrictiontest
