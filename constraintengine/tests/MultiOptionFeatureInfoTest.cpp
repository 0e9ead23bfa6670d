// The multi-option feature information: reading the list, judging
// conditions on it, value support, the restriction bookkeeping and the
// repair with its candidates, refusals and roll-back.
#include <gtest/gtest.h>

#include "Attribute.h"
#include "FeatureKindRig.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "MultiOptionFeatureInfo.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace multioptionfeatureinfotest {
using namespace kindtest;

namespace {

// Drives MultiOptionFeatureInfo, whose value is a list of options, against a fake host. Lists
// builds the rig, Repair asks the info object to make a condition true or false, Restrict records
// a restriction without a write, and LastWrite reads what reached the host. Conditions are mostly
// handed in as sets, so the order of the list does not count. The later tests build on that: they
// record restrictions or preferences, then repair, withdraw or roll back, and look at the records
// and writes left over.
constexpr DM::tagValueEnum A = kNormal;
constexpr DM::tagValueEnum C = static_cast<DM::tagValueEnum>(7072);
// The support test needs a number beyond the built-in values, because that is what admits it once
// user-defined values are allowed.
constexpr DM::tagValueEnum kRunTime = static_cast<DM::tagValueEnum>(11400);

// The item id is the size before the append, so items are numbered 0, 1, 2 and a value given twice
// stays in the list twice. The reading test needs such a duplicate.
OdqSharedPtr<AttributeValue> List(std::vector<DM::tagValueEnum> veValues) {
  OdqSharedPtr<AttributeValue> shpo(new ListOfValues());
  for (DM::tagValueEnum e : veValues)
    shpo->GetListValue().AddAttribute(Attribute(ListOfValuesItemId(shpo->GetListValue().GetSize()), OptionValue(ValueId(e))));
  return shpo;
}

// An empty set and a set with the wildcard are different conditions: CONTAINS {} holds even for a
// feature without a value, while {VAL_UNSPECIFIED} names "no value". The set is filled first and
// then turned into a pointer to const.
OdqSharedPtr<const ValSet> Set(std::vector<DM::tagValueEnum> veValues) {
  OdqSharedPtr<ValSet> shpo(new ValSet());
  for (DM::tagValueEnum e : veValues) shpo->Add(ValueId(e));
  return OdqSharedPtr<const ValSet>::StaticCastFrom(shpo);
}

std::vector<DM::tagValueEnum> Numbers(const ValSet& kroSet) {
  std::vector<DM::tagValueEnum> ve;
  // The vector is held by a local pointer, because a temporary dereferenced in the loop header
  // could be gone before the first pass.
  const OdqSharedPtr<std::vector<ValueId>> shpv = kroSet.GetValuesAsVectorOfValueId();
  for (const ValueId& ko : *shpv) ve.push_back(ko.GetValueEnum());
  return ve;
}

std::vector<DM::tagValueEnum> Numbers(const std::vector<ValueId>& krv) {
  std::vector<DM::tagValueEnum> ve;
  for (const ValueId& ko : krv) ve.push_back(ko.GetValueEnum());
  return ve;
}

OdqSharedPtr<const AttributeValue> Option(DM::tagValueEnum e) {
  return OdqSharedPtr<const AttributeValue>(new OptionValue(ValueId(e)));
}

// Gives the constraints a condition to be built with. The comparison and set under test are passed
// to the info object directly and often differ from it, so the constraint serves as the key of the
// records, the source of the priority and the carrier of the options.
Condition ContainsA() { return Condition(ConstrainableFeature(kListOfOptions), DM::CONTAINS, ValueId(A)); }

class MultiOptionFeatureInfoTest : public RecordingTest {};

// A rig on the job-level list feature with the current list (none for {}).
struct Lists : Rig {
  explicit Lists(const std::vector<DM::tagValueEnum>& kveCurrent = {}, const SettingIdentifier& kroTarget = At(kListOfOptions))
      : Rig(kroTarget) {
    // An empty vector writes nothing, so the feature has no value at all. To test a list that
    // holds the wildcard, pass {VAL_UNSPECIFIED}.
    if (!kveCurrent.empty()) Host().SetValue(kroTarget, List(kveCurrent));
  }
  MultiOptionFeatureInfo& Info() { return Rig::Info<MultiOptionFeatureInfo>(); }
  // Returns 1 for success and 0 for a refusal in these tests. With fBookkeepingOnly the
  // restrictions and preferences are updated but no list is written; fOverride lets the repair go
  // against restrictions. poBlocking may stay null when the blocking priority does not matter.
  int32_t Repair(DM::ConditionStateEnum eMode, DM::tagComparisonEnum eComparison, std::vector<DM::tagValueEnum> veSet,
                 const ConstraintMkII* kpoConstraint, bool fOverride = false, FeaturePriority* poBlocking = nullptr,
                 const ConditionOptions& kroOptions = ConditionOptions(), bool fBookkeepingOnly = false) {
    FeaturePriority oBlocking;
    const int32_t i = Info().AttemptToSatisfyConditionWithValSet(eMode, eComparison, Set(veSet), kroOptions, kpoConstraint,
                                                                 fBookkeepingOnly, fOverride, false, oBlocking);
    if (poBlocking != nullptr) *poBlocking = oBlocking;
    return i;
  }
  // Records the restriction in force (the bookkeeping of a repair).
  void Restrict(DM::tagComparisonEnum eComparison, std::vector<DM::tagValueEnum> veSet, const ConstraintMkII* kpoConstraint) {
    Repair(DM::CONDITION_SATISFIED, eComparison, veSet, kpoConstraint, false, nullptr, ConditionOptions(), true);
  }
  // The values of the last write: the list written, or {5001} for unspecified.
  std::vector<DM::tagValueEnum> LastWrite() {
    const auto& krvWrites = Host().GetWrites();
    // An empty result means no write happened, which differs from {VAL_UNSPECIFIED}, a write that
    // clears the feature.
    if (krvWrites.empty()) return {};
    if (krvWrites.back().eKind == FakeConstraintHost::WRITE_UNSPECIFIED) return {DM::VAL_UNSPECIFIED};
    return Numbers(krvWrites.back().vValues);
  }
};

TEST_F(MultiOptionFeatureInfoTest, TheCurrentListReadsAsASetAndOnlyTheWildcardIsNoValue) {
  struct Case {
    const char* pszName;
    OdqSharedPtr<AttributeValue> shpoValue;
    std::vector<DM::tagValueEnum> veExpected;
    bool fHasValue;
  };
  OdqSharedPtr<AttributeValue> shpoUnspecified = List({A});
  // The list still holds A. Reading must go by this flag and not by the items, so the wildcard is
  // expected.
  shpoUnspecified->SetIsSpecified(false);
  const Case kaCases[] = {
      {"no value", OdqSharedPtr<AttributeValue>(), {DM::VAL_UNSPECIFIED}, false},
      {"only the wildcard", List({DM::VAL_UNSPECIFIED}), {DM::VAL_UNSPECIFIED}, false},
      {"an unspecified list", shpoUnspecified, {DM::VAL_UNSPECIFIED}, false},
      {"two values", List({DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE, A, DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}), {A, DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lists o;
    if (c.shpoValue) o.Host().SetValue(At(kListOfOptions), c.shpoValue);
    // The set comes back without duplicates and not in list order: the list with A between two
    // equal values reads as A and then that value once.
    EXPECT_EQ(Numbers(o.Info().GetCurrentValSet()), c.veExpected);
    EXPECT_EQ(o.Info().HasCurrentValue(), c.fHasValue);
  }
}

// CONTAINS asks for all the named values: with C missing, {A, C} fails. DOES_NOT_CONTAIN gives the
// opposite answer in these cases, so the empty set, which is contained in anything, makes it fail.
// EQUAL_TO ignores order but demands the same members, so {A} alone fails against a list of two.
TEST_F(MultiOptionFeatureInfoTest, ConditionsCompareTheWholeListAsASet) {
  struct Case {
    DM::tagComparisonEnum eComparison;
    std::vector<DM::tagValueEnum> veCondition;
    FeatureInfo::ConditionSatisfiedEnum eExpected;
  };
  const auto S = FeatureInfo::CONDITION_SATISFIED, N = FeatureInfo::CONDITION_NOT_SATISFIED;
  const Case kaCases[] = {
      {DM::CONTAINS, {}, S},
      {DM::CONTAINS, {A}, S},
      {DM::CONTAINS, {A, C}, N},
      {DM::DOES_NOT_CONTAIN, {}, N},
      {DM::DOES_NOT_CONTAIN, {C}, S},
      {DM::EQUAL_TO, {DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE, A}, S},
      {DM::EQUAL_TO, {A}, N},
      {DM::NOT_EQUAL_TO, {A}, S},
      {DM::NOT_EQUAL_TO, {A, DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}, N},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.eComparison << " " << c.veCondition.size());
    Lists o({A, DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE});
    EXPECT_EQ(o.Info().IsConditionSatisfied(c.eComparison, Set(c.veCondition), ConditionOptions()), c.eExpected);
  }
  // CONTAINS of nothing holds for any list, none included.
  for (const std::vector<DM::tagValueEnum>& kve :
       {std::vector<DM::tagValueEnum>{}, {DM::VAL_UNSPECIFIED}, {C}}) {
    Lists o(kve);
    EXPECT_EQ(o.Info().IsConditionSatisfied(DM::CONTAINS, Set({}), ConditionOptions()), S);
  }
  // An immutable feature answers "always"; other comparisons are malformed.
  Lists oFixed({A});
  oFixed.Host().SetImmutable(At(kListOfOptions), true);
  EXPECT_EQ(oFixed.Info().IsConditionSatisfied(DM::CONTAINS, Set({A}), ConditionOptions()),
            FeatureInfo::CONDITION_SATISFIED_ALWAYS);
  ClearReports();
  EXPECT_EQ(oFixed.Info().IsConditionSatisfied(DM::LESS_THAN, Set({A}), ConditionOptions()), S);
  EXPECT_EQ(CountReports(u"Malformed constraint: Conditions on ListOfValue features can only use operators"), 1u);
}

// One option is a complete condition for CONTAINS and DOES_NOT_CONTAIN, and for a comparison with
// the wildcard. EQUAL_TO a real value asks for a set: it draws one report but is still judged, and
// a list of just A satisfies it.
TEST_F(MultiOptionFeatureInfoTest, TheSingleValueFormTakesOneOptionAndAsksForAValSetForOtherComparisons) {
  struct Case {
    DM::tagComparisonEnum eComparison;
    DM::tagValueEnum eValue;
    FeatureInfo::ConditionSatisfiedEnum eExpected;
    size_t cReports;
  };
  const Case kaCases[] = {
      {DM::CONTAINS, A, FeatureInfo::CONDITION_SATISFIED, 0},
      {DM::DOES_NOT_CONTAIN, A, FeatureInfo::CONDITION_NOT_SATISFIED, 0},
      {DM::EQUAL_TO, DM::VAL_UNSPECIFIED, FeatureInfo::CONDITION_NOT_SATISFIED, 0},
      {DM::EQUAL_TO, A, FeatureInfo::CONDITION_SATISFIED, 1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.eComparison);
    Lists o({A});
    ClearReports();
    EXPECT_EQ(o.Info().IsConditionSatisfied(c.eComparison, {Option(c.eValue)}, ConditionOptions()), c.eExpected);
    EXPECT_EQ(CountReports(u"Conditions involving ListOfValues features must use 'CONTAINS'"), c.cReports);
  }
}

TEST_F(MultiOptionFeatureInfoTest, ASpecialPageListWithoutItsOwnValueIsJudgedOnTheJobLevelList) {
  const SettingIdentifier oOnCover(kCoverFront, kListOfOptions);
  struct Case {
    const char* pszName;
    // The options decide what an absent page value means. Left unset, the job-level list {A} is
    // judged and the answer says so; with USE_UNSPECIFIED the cover itself counts as having no
    // value, which does not contain A.
    ConditionOptions oOptions;
    FeatureInfo::ConditionSatisfiedEnum eExpected;
  };
  const Case kaCases[] = {
      {"treatment unset", ConditionOptions(), FeatureInfo::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE},
      {"use the unspecified value", ConditionOptions(ConditionOptions::USE_UNSPECIFIED), FeatureInfo::CONDITION_NOT_SATISFIED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lists o({}, oOnCover);
    o.Host().SetValue(At(kListOfOptions), List({A}));
    EXPECT_EQ(o.Info().IsConditionSatisfied(DM::CONTAINS, Set({A}), c.oOptions), c.eExpected);
  }
}

// A value passes if the capabilities list it. Failing that, the wildcard passes for an optional
// feature, and a run-time number passes once user-defined values are allowed. The highest built-in
// number still fails then, which marks the border between the two kinds.
TEST_F(MultiOptionFeatureInfoTest, ValuesAreSupportedByTheCapabilitiesTheRequirementAndUserDefinedValues) {
  struct Case {
    const char* pszName;
    bool fRequired;
    bool fUserDefined;
    DM::tagValueEnum eValue;
    bool fExpected;
  };
  const Case kaCases[] = {
      {"listed", false, false, A, true},
      {"not listed", false, false, C, false},
      {"wildcard, optional feature", false, false, DM::VAL_UNSPECIFIED, true},
      {"wildcard, required feature", true, false, DM::VAL_UNSPECIFIED, false},
      {"run-time value without user-defined values", false, false, kRunTime, false},
      {"run-time value with user-defined values", false, true, kRunTime, true},
      {"highest built-in value", false, true, DM::VAL_LAST_BUILT_IN_ENUM_VALUE, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lists o;
    o.Host().SetSupportedValues(At(kListOfOptions), {ValueId(A), ValueId(DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE)});
    o.Host().SetRequired(At(kListOfOptions), c.fRequired);
    o.Host().SetUserDefinedValuesSupported(At(kListOfOptions), c.fUserDefined);
    EXPECT_EQ(o.Info().IsValueSupported(Option(c.eValue)), c.fExpected);
    // A is listed, so the answer for the pair hinges on the second value alone; when that is A
    // too, the set has just one member.
    EXPECT_EQ(o.Info().AreAllValuesSupported(*Set({A, c.eValue})),
              c.fExpected || (c.eValue == DM::VAL_UNSPECIFIED && !c.fRequired));
    EXPECT_EQ(o.Info().IsConditionSatisfiable(DM::CONTAINS, {Option(c.eValue)}, ConditionOptions()),
              c.fExpected);
    EXPECT_TRUE(o.Info().IsConditionSatisfiable(DM::NOT_EQUAL_TO, {Option(c.eValue)}, ConditionOptions()));
  }
  // The wildcard listed by a required feature is supported; other kinds are not.
  Lists o;
  o.Host().SetSupportedValues(At(kListOfOptions), {ValueId(DM::VAL_UNSPECIFIED)});
  o.Host().SetRequired(At(kListOfOptions), true);
  // Being listed outweighs the requirement, which refused the wildcard in the table above.
  EXPECT_TRUE(o.Info().IsValueSupported(Option(DM::VAL_UNSPECIFIED)));
  ClearReports();
  EXPECT_FALSE(o.Info().IsValueSupported(OdqSharedPtr<const AttributeValue>(new IntegerValue(1))));
  EXPECT_EQ(CountReports(u"X_VERIFY"), 1u);
}

// These cases name their result without a search. CONTAINS keeps what is there and adds: {A} joins
// the present value, but the wildcard is replaced, since it cannot stand beside a real value.
// Making DOES_NOT_CONTAIN or NOT_EQUAL_TO false is the same as making CONTAINS or EQUAL_TO true.
// CONTAINS of nothing ends in a write of no value.
TEST_F(MultiOptionFeatureInfoTest, TheDirectAnswerWritesTheListTheConditionNames) {
  struct Case {
    const char* pszName;
    std::vector<DM::tagValueEnum> veCurrent;
    DM::ConditionStateEnum eMode;
    DM::tagComparisonEnum eComparison;
    std::vector<DM::tagValueEnum> veCondition;
    std::vector<DM::tagValueEnum> veWritten;
  };
  const Case kaCases[] = {
      {"CONTAINS adds to a list", {DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}, DM::CONDITION_SATISFIED, DM::CONTAINS, {A}, {A, DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}},
      {"CONTAINS replaces the wildcard", {DM::VAL_UNSPECIFIED}, DM::CONDITION_SATISFIED, DM::CONTAINS, {A}, {A}},
      {"CONTAINS nothing empties", {DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}, DM::CONDITION_SATISFIED, DM::CONTAINS, {}, {DM::VAL_UNSPECIFIED}},
      {"EQUAL_TO writes the set", {DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}, DM::CONDITION_SATISFIED, DM::EQUAL_TO, {A, C}, {A, C}},
      {"DOES_NOT_CONTAIN made false adds", {DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}, DM::CONDITION_NOT_SATISFIED, DM::DOES_NOT_CONTAIN, {A}, {A, DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}},
      {"NOT_EQUAL_TO made false writes the set", {DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}, DM::CONDITION_NOT_SATISFIED, DM::NOT_EQUAL_TO, {C}, {C}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lists o(c.veCurrent);
    ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, ContainsA());
    EXPECT_EQ(o.Repair(c.eMode, c.eComparison, c.veCondition, poConstraint), 1);
    EXPECT_EQ(o.LastWrite(), c.veWritten);
    EXPECT_EQ(o.Host().GetWrites().back().uiConstraintNumber, poConstraint->GetConstraintNumber());
    // The list before the change is kept for a roll-back.
    ASSERT_TRUE(o.Info().GetPreviousValue());
    // The kept value has to be the list as it was before the repair, wildcard included, since that
    // is what a roll-back writes.
    EXPECT_EQ(Numbers(ValSet(static_cast<const ListOfValues&>(*o.Info().GetPreviousValue()))), c.veCurrent);
  }
}

// Making CONTAINS {A} false does not name one list, so candidates are searched. Taking A out of
// the current two values leaves the other one, and that list is written.
TEST_F(MultiOptionFeatureInfoTest, MakingContainsFalseSearchesAndOffersTheListWithoutTheValues) {
  Lists o({A, DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE});
  ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, ContainsA());
  EXPECT_EQ(o.Repair(DM::CONDITION_NOT_SATISFIED, DM::CONTAINS, {A}, poConstraint), 1);
  EXPECT_EQ(o.LastWrite(), (std::vector<DM::tagValueEnum>{DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}));
}

TEST_F(MultiOptionFeatureInfoTest, TheSingleValueEntryTakesOnlyContainsAndDoesNotContain) {
  Lists o({DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE});
  ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, ContainsA());
  FeaturePriority oBlocking;
  ClearReports();
  EXPECT_FALSE(o.Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::EQUAL_TO, Option(A), ConditionOptions(),
                                                  poConstraint, false, false, false, oBlocking));
  EXPECT_EQ(CountReports(u"Malformed constraint:  To perform a comparison against a ListOfValues feature using the "
                         u"EQUAL_TO or NOT_EQUAL_TO operators"),
            1u);
  // Checked before the second call, which does write.
  EXPECT_TRUE(o.Host().GetWrites().empty());
  EXPECT_TRUE(o.Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::CONTAINS, Option(A), ConditionOptions(),
                                                 poConstraint, false, false, false, oBlocking));
  EXPECT_EQ(o.LastWrite(), (std::vector<DM::tagValueEnum>{A, DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}));
}

// The two constraints use different triggers, so the priority handed back shows which one blocked.
// Without the override the repair returns 0, writes nothing and hands back the priority of the
// restriction's trigger; with it the forbidden list {A} is written.
TEST_F(MultiOptionFeatureInfoTest, ARestrictedListIsRefusedWithTheBlockingPriorityUnlessRestrictionsMayBeOverridden) {
  for (bool fOverride : {false, true}) {
    SCOPED_TRACE(fOverride);
    Lists o({DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE});
    // A restriction from kMediaCol: the list must not be {A}.
    ConstraintMkII* poRestriction = o.Add(enginetest::kMediaCol, ContainsA());
    o.Restrict(DM::NOT_EQUAL_TO, {A}, poRestriction);
    ASSERT_EQ(o.Info().GetRestrictions().count(poRestriction), 1u);
    EXPECT_EQ(o.Host().CountReports(At(kListOfOptions), DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED), 1u);
    ConstraintMkII* poConstraint = o.Add(enginetest::kFinishingsCol, ContainsA());
    FeaturePriority oBlocking;
    EXPECT_EQ(o.Repair(DM::CONDITION_SATISFIED, DM::EQUAL_TO, {A}, poConstraint, fOverride, &oBlocking), fOverride ? 1 : 0);
    if (fOverride) {
      EXPECT_EQ(o.LastWrite(), (std::vector<DM::tagValueEnum>{A}));
    } else {
      EXPECT_TRUE(o.Host().GetWrites().empty());
      EXPECT_EQ(oBlocking.GetNumbers(), Rig::TriggerPriority(poRestriction).GetNumbers());
    }
  }
}

// An ordinary restriction goes ahead of a default restriction, even one from a higher-ranked
// trigger. Between two default restrictions the trigger decides: kMediaCol ranks above
// kFinishingsCol, so the second request gets 0.
TEST_F(MultiOptionFeatureInfoTest, AListOnlyDefaultRestrictedIsWrittenUnlessADefaultRestrictionBelowItAsks) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    int32_t iExpected;
  };
  const Case kaCases[] = {
      {"a restriction", ConstraintMkIIOptions(), 1},
      {"a default restriction ranked below", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION), 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lists o({DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE});
    // A default restriction from the highest-ranked trigger: the list must not be {A}.
    o.Restrict(DM::NOT_EQUAL_TO, {A},
               o.Add(enginetest::kMediaCol, ContainsA(), ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION)));
    ConstraintMkII* poConstraint = o.Add(enginetest::kFinishingsCol, ContainsA(), c.oOptions);
    EXPECT_EQ(o.Repair(DM::CONDITION_SATISFIED, DM::EQUAL_TO, {A}, poConstraint), c.iExpected);
    if (c.iExpected == 1) {
      EXPECT_EQ(o.LastWrite(), (std::vector<DM::tagValueEnum>{A}));
    } else {
      EXPECT_TRUE(o.Host().GetWrites().empty());
      // The refused constraint still enters the default restrictions: losing the write does not
      // cancel the record.
      EXPECT_EQ(o.Info().GetDefaultRestrictions().count(poConstraint), 1u);
    }
  }
}

// Two candidate lists are free of A: the preferred alternate from the condition options and the
// previous value {C}. Both are restricted, so the priorities that stand against them are compared.
// In the second case the alternate is held by kMediaCol and {C} by the lower kFinishingsCol, so
// {C} wins; with kTrc against both, the alternate stays.
TEST_F(MultiOptionFeatureInfoTest, OfRestrictedCandidatesTheLeastRestrictedWinsAndTiesKeepTheEarlier) {
  struct Case {
    const char* pszName;
    DM::tagFeatureEnum eAgainstAlternate;
    DM::tagFeatureEnum eAgainstPrevious;
    std::vector<DM::tagValueEnum> veWritten;
  };
  const Case kaCases[] = {
      {"tie keeps the preferred alternate", enginetest::kTrc, enginetest::kTrc, {DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}},
      {"lower priority wins", enginetest::kMediaCol, enginetest::kFinishingsCol, {C}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lists o({A});
    // Restrictions: the list must not be {B}, and must not be {C}.
    o.Restrict(DM::NOT_EQUAL_TO, {DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}, o.Add(c.eAgainstAlternate, ContainsA()));
    o.Restrict(DM::NOT_EQUAL_TO, {C}, o.Add(c.eAgainstPrevious, ContainsA()));
    // A previous value {C}, then a search for a list without A, preferring {B}.
    o.Info().SetPreviousValue(List({C}));
    // No value would also satisfy DOES_NOT_CONTAIN {A}; a required feature does not support it, so
    // the choice stays between the two lists.
    o.Host().SetRequired(At(kListOfOptions), true);
    ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, ContainsA());
    // The override flag is set because both candidates are restricted.
    EXPECT_EQ(o.Repair(DM::CONDITION_SATISFIED_ALWAYS, DM::DOES_NOT_CONTAIN, {A}, poConstraint, true, nullptr,
                       ConditionOptions(ValSet(DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE))),
              1);
    EXPECT_EQ(o.LastWrite(), c.veWritten);
  }
}

// One restriction can land in three places, and the flags say which. CONTAINS {A} limits the
// options, rules out no value and disables the control, so all three are set. Demanding some value
// touches the unspecified set alone. Forbidding a value limits the options, and disables the
// control just with DBE_DISABLE_CONTROLS.
TEST_F(MultiOptionFeatureInfoTest, RestrictionsAreRecordedPerConstraintWithTheirPostings) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    DM::tagComparisonEnum eComparison;
    std::vector<DM::tagValueEnum> veCondition;
    bool fEntry;
    bool fUnspecifiedSet;
    bool fDisables;
  };
  const Case kaCases[] = {
      {"demands a value", ConstraintMkIIOptions(), DM::NOT_EQUAL_TO, {}, false, true, false},
      {"demands no value", ConstraintMkIIOptions(), DM::EQUAL_TO, {DM::VAL_UNSPECIFIED}, true, false, true},
      {"demands values", ConstraintMkIIOptions(), DM::CONTAINS, {A}, true, true, true},
      {"forbids values", ConstraintMkIIOptions(), DM::DOES_NOT_CONTAIN, {A}, true, false, false},
      {"forbids values, disabling", ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS), DM::DOES_NOT_CONTAIN, {A}, true, false, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lists o({DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE});
    ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, ContainsA(), c.oOptions);
    // The restriction in force, twice, then withdrawn.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(o.Repair(DM::CONDITION_SATISFIED, c.eComparison, c.veCondition, poConstraint,
                                                   false, nullptr, ConditionOptions(), true), 1);
    EXPECT_EQ(o.Info().GetRestrictions().count(poConstraint), c.fEntry ? 1u : 0u);
    EXPECT_EQ(o.Info().GetHardUnspecifiedRestrictions().count(poConstraint), c.fUnspecifiedSet ? 1u : 0u);
    EXPECT_EQ(o.Info().GetDisablingConstraints().count(poConstraint), c.fDisables ? 1u : 0u);
    FakeConstraintHost& roHost = o.Host();
    // One posting although the restriction was recorded twice: the second time nothing changes, so
    // the host is not told again.
    EXPECT_EQ(roHost.CountReports(At(kListOfOptions), DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED), c.fEntry ? 1u : 0u);
    EXPECT_EQ(roHost.CountReports(At(kListOfOptions), DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED), c.fUnspecifiedSet ? 1u : 0u);
    EXPECT_EQ(roHost.CountReports(At(kListOfOptions), DM::FEAT_CHANGE_STATE_CHANGED), c.fDisables ? 1u : 0u);
    roHost.ClearRecords();
    // Withdrawal uses the same comparison and set with the mode turned to not satisfied; the
    // constraint must vanish from all three records, and no list may be written.
    o.Repair(DM::CONDITION_NOT_SATISFIED, c.eComparison, c.veCondition, poConstraint, false, nullptr, ConditionOptions(),
             true);
    EXPECT_TRUE(o.Info().GetRestrictions().empty());
    EXPECT_TRUE(o.Info().GetHardUnspecifiedRestrictions().empty());
    EXPECT_TRUE(o.Info().GetDisablingConstraints().empty());
    EXPECT_TRUE(o.Host().GetWrites().empty());
  }
}

TEST_F(MultiOptionFeatureInfoTest, APreferenceForNoValueEntersTheUnspecifiedPreferencesOnly) {
  Lists o({DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE});
  ConstraintMkII* poPreference = o.Add(enginetest::kMediaCol, ContainsA(), ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE));
  o.Repair(DM::CONDITION_SATISFIED, DM::EQUAL_TO, {DM::VAL_UNSPECIFIED}, poPreference, false, nullptr,
           ConditionOptions(), true);
  // The preference is kept per constraint, in one of two places: a wish for no value goes here, a
  // wish for A goes to the preferred-value map.
  EXPECT_EQ(o.Info().GetUnspecifiedPreferences().count(poPreference), 1u);
  EXPECT_TRUE(o.Info().GetPreferredValues().empty());
  // A preference for values enters the preferred-value map.
  o.Repair(DM::CONDITION_SATISFIED_ALWAYS, DM::CONTAINS, {A}, poPreference, false, nullptr, ConditionOptions(), true);
  ASSERT_EQ(o.Info().GetPreferredValues().count(poPreference), 1u);
  EXPECT_EQ(Numbers(*o.Info().GetPreferredValues().at(poPreference).second), (std::vector<DM::tagValueEnum>{A}));
  // Passing null excludes nobody, so the preference is found; passing its own constraint excludes
  // it, and no other one prefers {A}.
  EXPECT_TRUE(o.Info().IsValuePreferredByAnotherConstraint(nullptr, *Set({A})));
  EXPECT_FALSE(o.Info().IsValuePreferredByAnotherConstraint(poPreference, *Set({A})));
}

// The repair adds A to the list and remembers the old list. A repair in the undetermined mode then
// asks for the way back. It is refused by the constraint's own option, by a change since the last
// run, or by another constraint that prefers the list now in place.
TEST_F(MultiOptionFeatureInfoTest, RollBackRestoresThePreviousListUnlessSomethingHoldsTheCurrentOne) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    bool fChangedByUser;
    bool fPreferredByAnother;
    bool fRolledBack;
  };
  const Case kaCases[] = {
      {"allowed", ConstraintMkIIOptions(), false, false, true},
      {"prevented", ConstraintMkIIOptions(DM::RB_PREVENT_ROLLBACK), false, false, false},
      {"set since the last run", ConstraintMkIIOptions(), true, false, false},
      {"preferred by another constraint", ConstraintMkIIOptions(), false, true, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Lists o({DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE});
    ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, ContainsA(), c.oOptions);
    ASSERT_EQ(o.Repair(DM::CONDITION_SATISFIED, DM::CONTAINS, {A}, poConstraint), 1);
    // The test puts the repaired list on the host itself and clears the cache, so the roll-back
    // starts from the state the repair asked for.
    o.Host().SetValue(At(kListOfOptions), List({A, DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}));
    o.Info().ClearCurrentValueCache();
    if (c.fChangedByUser) o.Info().OnCurrentValueChanged();
    if (c.fPreferredByAnother) {
      ConstraintMkII* poPreference =
          o.Add(enginetest::kTrc, ContainsA(), ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE));
      o.Repair(DM::CONDITION_SATISFIED, DM::EQUAL_TO, {A, DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}, poPreference, false,
               nullptr, ConditionOptions(), true);
    }
    o.Host().ClearRecords();
    // The result is 1 in every case, rolled back or not, so what happened has to be read from the
    // writes. The records were cleared above to keep the first repair out of them.
    EXPECT_EQ(o.Repair(DM::CONDITION_UNDETERMINED, DM::CONTAINS, {A}, poConstraint), 1);
    if (c.fRolledBack) {
      EXPECT_EQ(o.LastWrite(), (std::vector<DM::tagValueEnum>{DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE}));
      EXPECT_EQ(o.Host().GetDeferrals(), 1u);
    } else {
      EXPECT_TRUE(o.Host().GetWrites().empty());
    }
  }
}

// With the check, effects stay while the trigger still holds. CONTAINS {A} leaves two records, and
// both have to stay or go together, or the constraint would be half withdrawn.
TEST_F(MultiOptionFeatureInfoTest, RemovingEffectsWithCheckFirstWaitsForTheTriggerToFail) {
  for (bool fTriggerHolds : {true, false}) {
    SCOPED_TRACE(fTriggerHolds);
    Lists o({DM::VAL_ADJUST_BW_DARKNESS_MODE_TESSARY180_ADJUSTABLE});
    o.Host().SetPresent(At(enginetest::kMediaCol), fTriggerHolds);
    ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, ContainsA());
    o.Repair(DM::CONDITION_SATISFIED, DM::CONTAINS, {A}, poConstraint, false, nullptr, ConditionOptions(), true);
    ASSERT_EQ(o.Info().GetRestrictions().count(poConstraint), 1u);
    o.Info().RemoveConstraintEffects(poConstraint, true);
    EXPECT_EQ(o.Info().GetRestrictions().count(poConstraint), fTriggerHolds ? 1u : 0u);
    EXPECT_EQ(o.Info().GetHardUnspecifiedRestrictions().count(poConstraint), fTriggerHolds ? 1u : 0u);
  }
}

// The refusal is one report and no capability change; a lone option is not accepted as the value,
// even with EQUAL_TO.
TEST_F(MultiOptionFeatureInfoTest, CapabilityConstraintsOnListsAreRefused) {
  Lists o({A});
  ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, ContainsA());
  ClearReports();
  o.Info().ProcessCapabilitiesConstraint(DM::EQUAL_TO, {Option(A)}, ConditionOptions(), poConstraint);
  EXPECT_EQ(CountReports(u"Malformed constraint:  Conditions which reference ListOfValues features must form their "
                         u"values as a ValSet."),
            1u);
  EXPECT_TRUE(o.Host().GetCapabilityChanges().empty());
}

}  // namespace

}  // namespace multioptionfeatureinfotest
