// The Boolean and byte-string feature informations: equality conditions,
// Boolean values removed by capability constraints, the repair candidates
// and condition values of another type.
#include <gtest/gtest.h>

#include "BooleanFeatureInfo.h"
#include "BooleanValue.h"
#include "BytesFeatureInfo.h"
#include "BytesValue.h"
#include "FeatureKindRig.h"
#include "IntegerValue.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace booleanandbytesfeatureinfotest {
using namespace kindtest;

namespace {

typedef OdqSharedPtr<const AttributeValue> ValuePtr;
typedef FakeConstraintHost::CapabilityChangeEnum CapEnum;

ValuePtr Bool(bool f) { return ValuePtr(new BooleanValue(f)); }
// The list is copied into a vector first because ByteBuffer is built from a pointer and a length.
// An empty list gives length 0, which is how the "two empty" case gets its operands.
ValuePtr Bytes(std::initializer_list<BYTE> il) {
  const std::vector<BYTE> v(il);
  return ValuePtr(new BytesValue(ByteBuffer(v.data(), static_cast<DWORD>(v.size()))));
}
// "No value" is written as an option value holding VAL_UNSPECIFIED, whatever the kind of the
// feature. Conditions on Boolean and byte-string features both take it, so an option value is not
// malformed in itself: kNormal is reported where VAL_UNSPECIFIED is understood.
ValuePtr Unspecified() { return ValuePtr(new OptionValue(ValueId(DM::VAL_UNSPECIFIED))); }
ValuePtr Option(DM::tagValueEnum e) { return ValuePtr(new OptionValue(ValueId(e))); }

// The tests compare against these texts literally, including the two spaces after the colon. A
// change of the wording in the feature informations has to be repeated here.
constexpr const char16_t* kszBooleanMalformed = u"Malformed constraint:  Boolean conditions can only use operators { ==, != }.";
constexpr const char16_t* kszBytesMalformed = u"Malformed constraint:  ByteBuffer conditions can only use operators { ==, != }.";

class BooleanAndBytesFeatureInfoTest : public RecordingTest {};

// A rig on a Boolean or byte-string feature with its current value (none for nullptr).
template <class Kind>
struct KindRig : Rig {
  // A value-initialised eContext means "no context" and puts the rig on the job-level feature.
  // With any other context, such as kCoverFront, the target is the feature within that context,
  // and kshpoCurrent becomes the value of that target only.
  KindRig(DM::tagFeatureEnum eFeature, const ValuePtr& kshpoCurrent, DM::tagFeatureEnum eContext = DM::tagFeatureEnum())
      : Rig(eContext == DM::tagFeatureEnum() ? At(eFeature) : SettingIdentifier(eContext, eFeature)) {
    // The host takes a pointer to a modifiable value while the tests hold pointers to const ones,
    // so it is handed a clone. A null pointer skips the call and leaves the target without a value
    // of its own.
    if (kshpoCurrent) Host().SetValue(Target(), OdqSharedPtr<AttributeValue>(kshpoCurrent->Clone().release()));
  }
  Kind& Info() { return Rig::Info<Kind>(); }
  // The constraint's own condition, "feature == true", is only a carrier. The tests pass the
  // comparison and value under test directly to the feature information and use the constraint for
  // its identity and options.
  ConstraintMkII* Add(const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    return Rig::Add(enginetest::kMediaCol,
                    Condition(ConstrainableFeature(Target().GetFeatureIdByRef().GetFeatureEnum()), DM::EQUAL_TO, true),
                    kroOptions);
  }
  void Record(const ConstraintMkII* kpoConstraint, DM::tagComparisonEnum eComparison, const ValuePtr& kshpoValue,
              const ConditionOptions& kroOptions = ConditionOptions()) {
    FeaturePriority oBlocking;
    Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, eComparison, kshpoValue, kroOptions, kpoConstraint, true,
                                     false, false, oBlocking);
  }
};
typedef KindRig<BooleanFeatureInfo> Booleans;
typedef KindRig<BytesFeatureInfo> ByteStrings;

// Each row asks IsConditionSatisfied about one current value and one condition value. A malformed
// condition is expected to answer "satisfied" together with one report, so that it does not count
// as violated.
TEST_F(BooleanAndBytesFeatureInfoTest, ConditionsCompareForEqualityOnly) {
  const auto S = FeatureInfo::CONDITION_SATISFIED, N = FeatureInfo::CONDITION_NOT_SATISFIED;
  struct Case {
    const char* pszName;
    DM::tagFeatureEnum eFeature;
    ValuePtr shpoCurrent;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    FeatureInfo::ConditionSatisfiedEnum eExpected;
    const char16_t* pszReport;  // reported once, nullptr: nothing
  };
  // The malformed rows are chosen so that the type or operator check must come before the
  // comparison: false == 1 would be "not satisfied" if the integer were converted, but S is
  // expected. The prefix row shows that the length counts too: {1, 2, 3} against {1, 2} is unequal
  // although the common bytes match.
  const Case kaCases[] = {
      {"true == true", kBoolean, Bool(true), DM::EQUAL_TO, Bool(true), S, nullptr},
      {"true == false", kBoolean, Bool(true), DM::EQUAL_TO, Bool(false), N, nullptr},
      {"false != true", kBoolean, Bool(false), DM::NOT_EQUAL_TO, Bool(true), S, nullptr},
      {"false != false", kBoolean, Bool(false), DM::NOT_EQUAL_TO, Bool(false), N, nullptr},
      {"Boolean ordering", kBoolean, Bool(true), DM::LESS_THAN, Bool(true), S, kszBooleanMalformed},
      {"Boolean against an option", kBoolean, Bool(true), DM::EQUAL_TO, Option(kNormal), S, kszBooleanMalformed},
      {"Boolean against an integer", kBoolean, Bool(false), DM::EQUAL_TO, ValuePtr(new IntegerValue(1)), S,
       kszBooleanMalformed},
      {"same bytes", kBytes, Bytes({1, 2, 3}), DM::EQUAL_TO, Bytes({1, 2, 3}), S, nullptr},
      {"one byte differs", kBytes, Bytes({1, 2, 3}), DM::EQUAL_TO, Bytes({1, 2, 4}), N, nullptr},
      {"one byte differs, !=", kBytes, Bytes({1, 2, 3}), DM::NOT_EQUAL_TO, Bytes({1, 2, 4}), S, nullptr},
      {"a prefix", kBytes, Bytes({1, 2, 3}), DM::EQUAL_TO, Bytes({1, 2}), N, nullptr},
      {"two empty", kBytes, Bytes({}), DM::EQUAL_TO, Bytes({}), S, nullptr},
      {"bytes ordering", kBytes, Bytes({1}), DM::GREATER_THAN, Bytes({0}), S, kszBytesMalformed},
      {"bytes against a Boolean", kBytes, Bytes({1}), DM::NOT_EQUAL_TO, Bool(true), S, kszBytesMalformed},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Counts are taken per row, so reports of the previous row have to go first.
    ClearReports();
    FeatureInfo::ConditionSatisfiedEnum eActual;
    // The kind is a template argument of the rig and cannot be chosen at run time, hence one
    // branch for each kind. The rig lives only inside its branch; the result is carried out in
    // eActual.
    if (c.eFeature == kBoolean) {
      Booleans o(kBoolean, c.shpoCurrent);
      eActual = o.Info().IsConditionSatisfied(c.eComparison, {c.shpoCondition}, ConditionOptions());
    } else {
      ByteStrings o(kBytes, c.shpoCurrent);
      eActual = o.Info().IsConditionSatisfied(c.eComparison, {c.shpoCondition}, ConditionOptions());
    }
    EXPECT_EQ(eActual, c.eExpected);
    // The general prefix catches a malformed report of either kind, the full text below then pins
    // it to the right one. A Boolean feature that reported the ByteBuffer text would pass here and
    // fail there.
    EXPECT_EQ(CountReports(u"Malformed constraint:"), c.pszReport == nullptr ? 0u : 1u);
    if (c.pszReport != nullptr) {
      EXPECT_EQ(CountReports(c.pszReport), 1u);
    }
  }
  // An immutable value always holds, an unequal one is merely not satisfied.
  Booleans o(kBoolean, Bool(true));
  o.Host().SetImmutable(o.Target(), true);
  EXPECT_EQ(o.Info().IsConditionSatisfied(DM::EQUAL_TO, {Bool(true)}, ConditionOptions()),
            FeatureInfo::CONDITION_SATISFIED_ALWAYS);
  EXPECT_EQ(o.Info().IsConditionSatisfied(DM::EQUAL_TO, {Bool(false)}, ConditionOptions()), N);
}

// The target is the Boolean feature on the front cover, which gets no value of its own. Only the
// job level holds true, so the answer depends on whether the options let the lookup fall back to
// it.
TEST_F(BooleanAndBytesFeatureInfoTest, ASpecialPageWithoutItsOwnValueIsJudgedOnTheJobLevelValue) {
  struct Case {
    const char* pszName;
    ConditionOptions oOptions;
    FeatureInfo::ConditionSatisfiedEnum eExpected;
  };
  const Case kaCases[] = {
      {"job-level value", ConditionOptions(), FeatureInfo::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE},
      {"own value only", ConditionOptions(ConditionOptions::USE_UNSPECIFIED), FeatureInfo::CONDITION_NOT_SATISFIED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // The null value leaves the cover's own setting empty; the next line fills the job level
    // instead. With default options "== true" then holds through the job-level value and is
    // reported as such. With USE_UNSPECIFIED the missing own value is judged, and no value is not
    // equal to true.
    Booleans o(kBoolean, ValuePtr(), kCoverFront);
    o.Host().SetValue(At(kBoolean), OdqSharedPtr<AttributeValue>(new BooleanValue(true)));
    EXPECT_EQ(o.Info().IsConditionSatisfied(DM::EQUAL_TO, {Bool(true)}, c.oOptions), c.eExpected);
  }
}

// A Boolean has two values, so a capability constraint works by removing the one its condition
// excludes. The rows check three things together: which values are left, whether the feature has
// also been made required, and that clearing the capability states brings both values back.
TEST_F(BooleanAndBytesFeatureInfoTest, ACapabilityConstraintRemovesTheExcludedBooleanUntilTheCapabilitiesChange) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oConstraintOptions;
    DM::tagComparisonEnum eComparison;
    bool fCondition;
    ConditionOptions oConditionOptions;
    bool fRequired;
    bool fTrueSupported;
    bool fFalseSupported;
    // The changes expected at the host, in order. Removing a Boolean is not among them: it shows
    // only in IsValueSupported. A change appears when "no value" is excluded as well.
    std::vector<CapEnum> veChanges;
  };
  const ConditionOptions kOr(ConditionOptions::OR_VALUE_IS_UNSPECIFIED);
  // "== false" excludes true and also no value, so the feature becomes required. "!= true"
  // excludes true as well, but no value still meets it, so the feature stays optional and no
  // change is recorded. A feature that is required beforehand gets no second change, and a
  // constraint that prevents capability removal leaves both values supported.
  const Case kaCases[] = {
      {"== false removes true", ConstraintMkIIOptions(), DM::EQUAL_TO, false, ConditionOptions(), false, false, true,
       {FakeConstraintHost::CAP_MAKE_REQUIRED}},
      {"== true removes false", ConstraintMkIIOptions(), DM::EQUAL_TO, true, ConditionOptions(), false, true, false,
       {FakeConstraintHost::CAP_MAKE_REQUIRED}},
      {"!= true removes true", ConstraintMkIIOptions(), DM::NOT_EQUAL_TO, true, ConditionOptions(), false, false, true, {}},
      {"or unspecified leaves it optional", ConstraintMkIIOptions(), DM::EQUAL_TO, false, kOr, false, false, true, {}},
      {"already required", ConstraintMkIIOptions(), DM::EQUAL_TO, false, ConditionOptions(), true, false, true, {}},
      {"prevented", ConstraintMkIIOptions(DM::CRE_PREVENT_CAPABILITY_REMOVAL), DM::EQUAL_TO, false, ConditionOptions(),
       false, true, true, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Booleans o(kBoolean, Bool(true));
    // This has to precede the constraint: the "already required" row expects an empty list of
    // changes because the feature is required when the constraint is processed.
    o.Host().SetRequired(o.Target(), c.fRequired);
    ConstraintMkII* poConstraint = o.Add(c.oConstraintOptions);
    ClearReports();
    o.Info().ProcessCapabilitiesConstraint(c.eComparison, {Bool(c.fCondition)}, c.oConditionOptions, poConstraint);
    EXPECT_EQ(o.Info().IsValueSupported(Bool(true)), c.fTrueSupported);
    EXPECT_EQ(o.Info().IsValueSupported(Bool(false)), c.fFalseSupported);
    // Only the kinds are compared, in the order in which the host recorded them.
    std::vector<CapEnum> veChanges;
    for (const auto& kro : o.Host().GetCapabilityChanges()) veChanges.push_back(kro.eKind);
    EXPECT_EQ(veChanges, c.veChanges);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
    // Asking for a removed value cannot be satisfied unless no value will do.
    EXPECT_EQ(o.Info().IsConditionSatisfiable(DM::EQUAL_TO, {Bool(true)}, ConditionOptions()), c.fTrueSupported);
    // This is expected in every row, including the one where the feature is required and true has
    // been removed: with OR_VALUE_IS_UNSPECIFIED the condition still counts as satisfiable.
    EXPECT_TRUE(o.Info().IsConditionSatisfiable(DM::EQUAL_TO, {Bool(true)}, kOr));
    // The constraint is still in the rig at this point. What the clearing drops is the effect of
    // having processed it, so both values are back until it is processed again.
    o.Info().ClearCapabilityStates();
    EXPECT_TRUE(o.Info().IsValueSupported(Bool(true)));
    EXPECT_TRUE(o.Info().IsValueSupported(Bool(false)));
  }
}

// A condition on "no value" decides about the feature as a whole: "== no value" makes it
// unsupported, "!= no value" makes it required. Any other option value is ignored, and so is a
// condition that excludes a particular byte string, since "!= {7}" leaves the feature optional and
// no value removed.
TEST_F(BooleanAndBytesFeatureInfoTest, CapabilityConstraintsOnNoValueRemoveOrRequireBothKinds) {
  struct Case {
    const char* pszName;
    DM::tagFeatureEnum eFeature;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    std::vector<CapEnum> veChanges;
  };
  const Case kaCases[] = {
      {"Boolean, no value only", kBoolean, DM::EQUAL_TO, Unspecified(), {FakeConstraintHost::CAP_MAKE_UNSUPPORTED}},
      {"Boolean, some value", kBoolean, DM::NOT_EQUAL_TO, Unspecified(), {FakeConstraintHost::CAP_MAKE_REQUIRED}},
      {"Boolean, another option", kBoolean, DM::EQUAL_TO, Option(kNormal), {}},
      {"bytes, no value only", kBytes, DM::EQUAL_TO, Unspecified(), {FakeConstraintHost::CAP_MAKE_UNSUPPORTED}},
      {"bytes, a byte string is never removed", kBytes, DM::NOT_EQUAL_TO, Bytes({7}), {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // The plain rig is used through the FeatureInfo base, so one loop body serves both kinds.
    Rig o(At(c.eFeature));
    ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, Condition(ConstrainableFeature(c.eFeature), DM::EQUAL_TO, true));
    FeatureInfo& roInfo = o.Info<FeatureInfo>();
    roInfo.ProcessCapabilitiesConstraint(c.eComparison, {c.shpoCondition}, ConditionOptions(), poConstraint);
    std::vector<CapEnum> veChanges;
    for (const auto& kro : o.Host().GetCapabilityChanges()) veChanges.push_back(kro.eKind);
    EXPECT_EQ(veChanges, c.veChanges);
  }
}

// Satisfiable means that some remaining value, or no value on an optional feature, would meet the
// condition. The current value false plays no part in the expectations: "!= false" fails only
// because true is gone and no value is not allowed.
TEST_F(BooleanAndBytesFeatureInfoTest, SatisfiabilityOfBooleanConditions) {
  struct Case {
    const char* pszName;
    bool fRequired;
    bool fRemoveTrue;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    ConditionOptions oOptions;
    bool fExpected;
    // Unlike IsConditionSatisfied, which answers "satisfied" to a malformed condition,
    // IsConditionSatisfiable answers false and reports "unreachable code" once.
    size_t cReports;
  };
  const ConditionOptions kOr(ConditionOptions::OR_VALUE_IS_UNSPECIFIED);
  const Case kaCases[] = {
      {"== no value, optional", false, false, DM::EQUAL_TO, Unspecified(), ConditionOptions(), true, 0},
      {"== no value, required", true, false, DM::EQUAL_TO, Unspecified(), ConditionOptions(), false, 0},
      {"!= no value, false left", true, true, DM::NOT_EQUAL_TO, Unspecified(), ConditionOptions(), true, 0},
      {"!= false, true removed", true, true, DM::NOT_EQUAL_TO, Bool(false), ConditionOptions(), false, 0},
      {"!= false, true removed, or no value", false, true, DM::NOT_EQUAL_TO, Bool(false), kOr, true, 0},
      {"!= true, true removed", true, true, DM::NOT_EQUAL_TO, Bool(true), ConditionOptions(), true, 0},
      {"ordering", false, false, DM::LESS_THAN, Bool(true), ConditionOptions(), false, 1},
      {"an integer", false, false, DM::EQUAL_TO, ValuePtr(new IntegerValue(1)), ConditionOptions(), false, 1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Booleans o(kBoolean, Bool(false));
    o.Host().SetRequired(o.Target(), c.fRequired);
    // "== false or no value" removes true without making the feature required. A plain "== false"
    // would also ask for that and so override the row's fRequired.
    if (c.fRemoveTrue) o.Info().ProcessCapabilitiesConstraint(DM::EQUAL_TO, {Bool(false)}, kOr, o.Add());
    // Cleared after the set-up, so that only the question below can be counted.
    ClearReports();
    EXPECT_EQ(o.Info().IsConditionSatisfiable(c.eComparison, {c.shpoCondition}, c.oOptions), c.fExpected);
    EXPECT_EQ(CountReports(u"unreachable code"), c.cReports);
  }
  // A byte-string condition can always be met.
  ByteStrings o(kBytes, Bytes({1}));
  // Being required with "== no value" is the case that fails for a Boolean; for a byte string it
  // is still answered true.
  o.Host().SetRequired(o.Target(), true);
  EXPECT_TRUE(o.Info().IsConditionSatisfiable(DM::EQUAL_TO, {Unspecified()}, ConditionOptions()));
}

// FindValueToSatisfyCondition answers 1 and hands out a value when an unrestricted one meets the
// condition, and 0 when it has no candidate. When all candidates are restricted it hands out
// nothing and the number tells the class of the least restricted one: 2 for a hard restriction, 3
// for a light one.
TEST_F(BooleanAndBytesFeatureInfoTest, TheOwnSearchFindsAFreeValueOrTellsTheLeastRestrictedClass) {
  struct Case {
    const char* pszName;
    DM::tagFeatureEnum eFeature;
    bool fRequired;
    int iRestrictions;  // 0 none, 1 hard "== the condition value", 2 that and no value lightly restricted
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    int32_t iExpected;
    ValuePtr shpoFound;  // empty: none handed out
  };
  // In the row expecting 3, "!= true" leaves false and no value as candidates. The hard "== true"
  // hits false, the light restriction hits no value, and the lighter of the two decides. With the
  // feature required no value drops out, so only the hard class 2 remains. The last row shows that
  // the search does not offer the byte string of the condition itself.
  const Case kaCases[] = {
      {"Boolean != true", kBoolean, false, 0, DM::NOT_EQUAL_TO, Bool(true), 1, Bool(false)},
      {"Boolean == true", kBoolean, true, 0, DM::EQUAL_TO, Bool(true), 1, Bool(true)},
      {"Boolean no value", kBoolean, false, 0, DM::EQUAL_TO, Unspecified(), 1, Unspecified()},
      {"Boolean no value, required", kBoolean, true, 0, DM::EQUAL_TO, Unspecified(), 0, ValuePtr()},
      {"Boolean false hard, no value light", kBoolean, false, 2, DM::NOT_EQUAL_TO, Bool(true), 3, ValuePtr()},
      {"Boolean false hard, required", kBoolean, true, 1, DM::NOT_EQUAL_TO, Bool(true), 2, ValuePtr()},
      {"bytes != some, optional", kBytes, false, 0, DM::NOT_EQUAL_TO, Bytes({9}), 1, Unspecified()},
      {"bytes == some, required", kBytes, true, 0, DM::EQUAL_TO, Bytes({9}), 0, ValuePtr()},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Rig o(At(c.eFeature));
    o.Host().SetRequired(o.Target(), c.fRequired);
    auto& roInfo = o.Info<ValueBaseFeatureInfo>();
    FeaturePriority oBlocking;
    const ConstraintMkIIOptions kLight(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
    // OR_VALUE_IS_UNSPECIFIED keeps this hard restriction off no value, which can then be
    // restricted lightly, on its own, by the second step.
    if (c.iRestrictions >= 1)
      roInfo.AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::EQUAL_TO, c.shpoCondition,
                                       ConditionOptions(ConditionOptions::OR_VALUE_IS_UNSPECIFIED),
                                       o.Add(enginetest::kMediaCol, Condition(ConstrainableFeature(c.eFeature), DM::EQUAL_TO, true)),
                                       true, false, false, oBlocking);
    if (c.iRestrictions >= 2)
      roInfo.AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::NOT_EQUAL_TO, Unspecified(), ConditionOptions(),
                                       o.Add(enginetest::kMediaCol, Condition(ConstrainableFeature(c.eFeature), DM::EQUAL_TO, true), kLight),
                                       true, false, false, oBlocking);
    ValuePtr shpoFound;
    // The condition value comes before the comparison here, the reverse of
    // AttemptToSatisfyCondition.
    EXPECT_EQ(roInfo.FindValueToSatisfyCondition(c.shpoCondition, c.eComparison, ConditionOptions(), shpoFound, true),
              c.iExpected);
    // An assertion rather than an expectation, because the comparison below dereferences both
    // pointers.
    ASSERT_EQ(static_cast<bool>(shpoFound), static_cast<bool>(c.shpoFound));
    if (c.shpoFound) {
      EXPECT_TRUE(shpoFound->IsEqual(*c.shpoFound));
    }
  }
}

// A recorded preference counts when the current value meets it, unless it belongs to the
// constraint that is asking. A preference against no value does not count even though the current
// bytes {4, 5} meet it, so merely having a value is not taken as a preferred value.
TEST_F(BooleanAndBytesFeatureInfoTest, APreferenceOfTheAskingConstraintIsPassedOver) {
  struct Case {
    const char* pszName;
    DM::tagFeatureEnum eFeature;
    ValuePtr shpoCurrent;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoPreferred;
    bool fExpected;
  };
  const Case kaCases[] = {
      {"Boolean equal", kBoolean, Bool(true), DM::EQUAL_TO, Bool(true), true},
      {"Boolean not equal", kBoolean, Bool(true), DM::NOT_EQUAL_TO, Bool(true), false},
      {"bytes equal", kBytes, Bytes({4, 5}), DM::EQUAL_TO, Bytes({4, 5}), true},
      {"bytes different", kBytes, Bytes({4, 5}), DM::NOT_EQUAL_TO, Bytes({4, 6}), true},
      {"no value is passed over", kBytes, Bytes({4, 5}), DM::NOT_EQUAL_TO, Unspecified(), false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Rig o(At(c.eFeature));
    o.Host().SetValue(o.Target(), OdqSharedPtr<AttributeValue>(c.shpoCurrent->Clone().release()));
    auto& roInfo = o.Info<ValueBaseFeatureInfo>();
    // The preference type is what makes the information file the condition under GetPreferences.
    ConstraintMkII* poPreference = o.Add(enginetest::kTrc, Condition(ConstrainableFeature(c.eFeature), DM::EQUAL_TO, true),
                                         ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE));
    FeaturePriority oBlocking;
    roInfo.AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, c.eComparison, c.shpoPreferred, ConditionOptions(),
                                     poPreference, true, false, false, oBlocking);
    // Without this check the rows expecting false would also pass if nothing had been recorded.
    ASSERT_EQ(roInfo.GetPreferences().count(poPreference), 1u);
    // With nullptr no constraint is asking, so the recorded preference is considered. Asked by its
    // own constraint, the same preference is left out and nothing remains.
    EXPECT_EQ(roInfo.IsCurrentValuePreferredByAnotherConstraint(nullptr), c.fExpected);
    EXPECT_FALSE(roInfo.IsCurrentValuePreferredByAnotherConstraint(poPreference));
  }
}

// The feature starts without a value. The repair must write the wanted value exactly once and keep
// the former state as an unspecified value of the feature's own type, not as a null pointer or an
// option value.
TEST_F(BooleanAndBytesFeatureInfoTest, TheRepairWritesTheValueAndRemembersNoValueOfTheKind) {
  for (DM::tagFeatureEnum eFeature : {kBoolean, kBytes}) {
    SCOPED_TRACE(static_cast<int>(eFeature));
    Rig o(At(eFeature));
    const ValuePtr kshpoWanted = eFeature == kBoolean ? Bool(true) : Bytes({0, 1});
    ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol, Condition(ConstrainableFeature(eFeature), DM::EQUAL_TO, true));
    FeaturePriority oBlocking;
    EXPECT_TRUE(o.Info<ValueBaseFeatureInfo>().AttemptToSatisfyCondition(
        DM::CONDITION_SATISFIED, DM::EQUAL_TO, kshpoWanted, ConditionOptions(), poConstraint, false, false, false, oBlocking));
    // The size is asserted before element 0 is used, and the pointer before it is dereferenced.
    ASSERT_EQ(o.Host().GetWrites().size(), 1u);
    ASSERT_TRUE(o.Host().GetWrites()[0].shpoValue);
    EXPECT_TRUE(o.Host().GetWrites()[0].shpoValue->IsEqual(*kshpoWanted));
    const OdqSharedPtr<AttributeValue> shpoPrevious = o.Info<ValueBaseFeatureInfo>().GetPreviousValue();
    ASSERT_TRUE(shpoPrevious);
    // Type and state are checked separately: for the Boolean feature the remembered value is a
    // Boolean one that is not specified, which differs from a remembered false.
    EXPECT_EQ(shpoPrevious->GetAttributeValueType(), kshpoWanted->GetAttributeValueType());
    EXPECT_FALSE(shpoPrevious->IsSpecified());
  }
}

}  // namespace

}  // namespace booleanandbytesfeatureinfotest
