// The text feature information: exact comparisons, option values by their
// keyword, the case-blind preference test, the candidates of the repair and
// how no value is judged.
#include <gtest/gtest.h>

#include "FeatureKindRig.h"
#include "IntegerValue.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "StringFeatureInfo.h"
#include "StringValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace stringfeatureinfotest {
using namespace kindtest;

namespace {

// Points to const, so a value can be shared between a table row and the information under test
// without either changing it.
typedef OdqSharedPtr<const AttributeValue> ValuePtr;

// Makes a new object on each call, so two equal texts in these tests are equal by content and not
// by address.
ValuePtr Text(const char16_t* psz) { return ValuePtr(new StringValue(CXString(psz))); }
ValuePtr Option(DM::tagValueEnum e) { return ValuePtr(new OptionValue(ValueId(e))); }
// The marker for "no value" is an option value even though the feature holds text, so the text
// information has to cope with a value of another type.
ValuePtr Unspecified() { return Option(DM::VAL_UNSPECIFIED); }

class StringFeatureInfoTest : public RecordingTest {};

// A rig on the text feature with its current text (none for nullptr).
struct Texts : Rig {
  // The value is set on the host after the base has been built. nullptr and u"" differ: the first
  // leaves the setting without a value, the second gives it an empty text.
  explicit Texts(const char16_t* pszCurrent, const SettingIdentifier& kroTarget = At(kString)) : Rig(kroTarget) {
    if (pszCurrent != nullptr) Host().SetValue(kroTarget, OdqSharedPtr<AttributeValue>(new StringValue(CXString(pszCurrent))));
  }
  // Hides the template of the base, so the qualified call is needed to reach it.
  StringFeatureInfo& Info() { return Rig::Info<StringFeatureInfo>(); }
  // The target "x" is a mere filler for the tests that use Record, which hands over its own
  // comparison and value. What matters there is the constraint's identity and its options, which
  // decide whether it counts as restriction, default restriction or preference.
  ConstraintMkII* Add(DM::tagFeatureEnum eTrigger, const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    return Rig::Add(eTrigger, Condition(ConstrainableFeature(kString), DM::EQUAL_TO, CXString(u"x")), kroOptions);
  }
  // Records what the constraint demands or prefers, changing nothing.
  void Record(const ConstraintMkII* kpoConstraint, DM::tagComparisonEnum eComparison, const ValuePtr& kshpoValue) {
    // Required by the call as an output and then dropped, as is the result; tests read the effect
    // from the information afterwards.
    FeaturePriority oBlocking;
    Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, eComparison, kshpoValue, ConditionOptions(), kpoConstraint,
                                     true, false, false, oBlocking);
  }
};

// Checks a current text "normal" against texts and options. An option takes part through its
// keyword, so kNormal equals the text "normal", whereas "Normal" does not.
TEST_F(StringFeatureInfoTest, ConditionsCompareTextsExactlyAndOptionsByTheirKeyword) {
  const auto S = FeatureInfo::CONDITION_SATISFIED, N = FeatureInfo::CONDITION_NOT_SATISFIED;
  struct Case {
    const char* pszName;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoValue;
    FeatureInfo::ConditionSatisfiedEnum eExpected;
  };
  const Case kaCases[] = {
      {"equal", DM::EQUAL_TO, Text(u"normal"), S},
      {"equal but for case", DM::EQUAL_TO, Text(u"Normal"), N},
      {"different but for case", DM::NOT_EQUAL_TO, Text(u"NORMAL"), S},
      {"not equal to itself", DM::NOT_EQUAL_TO, Text(u"normal"), N},
      {"equal to the keyword of an option", DM::EQUAL_TO, Option(kNormal), S},
      {"not equal to the keyword of an option", DM::NOT_EQUAL_TO, Option(kNormal), N},
      {"some value", DM::NOT_EQUAL_TO, Unspecified(), S},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Texts o(u"normal");
    EXPECT_EQ(o.Info().IsConditionSatisfied(c.eComparison, {c.shpoValue}, ConditionOptions()), c.eExpected);
  }
  // An immutable text always holds; orderings are malformed.
  Texts o(u"normal");
  // With the text fixed, the same comparison that gave CONDITION_SATISFIED in the table now gives
  // the ALWAYS form.
  o.Host().SetImmutable(At(kString), true);
  EXPECT_EQ(o.Info().IsConditionSatisfied(DM::EQUAL_TO, {Text(u"normal")}, ConditionOptions()),
            FeatureInfo::CONDITION_SATISFIED_ALWAYS);
  ClearReports();
  // An ordering is reported and then counts as satisfied, in the plain form even though the text
  // is immutable.
  EXPECT_EQ(o.Info().IsConditionSatisfied(DM::LESS_THAN, {Text(u"z")}, ConditionOptions()), S);
  EXPECT_EQ(CountReports(u"Malformed constraint:  String conditions can only use operators { ==, != }."), 1u);
}

TEST_F(StringFeatureInfoTest, ASpecialPageTextWithoutItsOwnValueIsJudgedOnTheJobLevelText) {
  // The information belongs to the front cover, which is left without a text; the job level gets
  // "abc" in the next step.
  Texts o(nullptr, SettingIdentifier(kCoverFront, kString));
  o.Host().SetValue(At(kString), OdqSharedPtr<AttributeValue>(new StringValue(CXString(u"abc"))));
  EXPECT_EQ(o.Info().IsConditionSatisfied(DM::EQUAL_TO, {Text(u"abc")}, ConditionOptions()),
            FeatureInfo::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE);
  // USE_UNSPECIFIED turns off the fallback to the job level. The cover then counts as having no
  // value, which does not equal "abc".
  EXPECT_EQ(o.Info().IsConditionSatisfied(DM::EQUAL_TO, {Text(u"abc")}, ConditionOptions(ConditionOptions::USE_UNSPECIFIED)),
            FeatureInfo::CONDITION_NOT_SATISFIED);
}

// The answer depends neither on the comparison nor on the value: even the orderings and "no value"
// on a required feature count as satisfiable.
TEST_F(StringFeatureInfoTest, EveryComparisonCanHold) {
  Texts o(u"a");
  o.Host().SetRequired(At(kString), true);
  for (DM::tagComparisonEnum e : {DM::EQUAL_TO, DM::NOT_EQUAL_TO, DM::LESS_THAN, DM::CONTAINS})
    for (const ValuePtr& kshpo : {Text(u"b"), Unspecified()}) EXPECT_TRUE(o.Info().IsConditionSatisfiable(e, {kshpo}, ConditionOptions()));
}

// Here "ABC" matches the current "abc", unlike in the exact comparison of conditions. The same
// match makes NOT_EQUAL_TO "ABC" false.
TEST_F(StringFeatureInfoTest, APreferenceMatchesTheCurrentTextIgnoringCase) {
  struct Case {
    const char* pszName;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoPreferred;
    bool fExpected;
  };
  const Case kaCases[] = {
      {"equal but for case", DM::EQUAL_TO, Text(u"ABC"), true},
      {"different", DM::EQUAL_TO, Text(u"abd"), false},
      {"not equal but for case", DM::NOT_EQUAL_TO, Text(u"ABC"), false},
      {"no value is skipped", DM::NOT_EQUAL_TO, Unspecified(), false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Texts o(u"abc");
    ConstraintMkII* poPreference = o.Add(enginetest::kTrc, ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE));
    o.Record(poPreference, c.eComparison, c.shpoPreferred);
    // Makes sure that the preference was really recorded; the rows expecting false would otherwise
    // pass with nothing to look at.
    ASSERT_EQ(o.Info().GetPreferences().count(poPreference), 1u);
    EXPECT_EQ(o.Info().IsCurrentValuePreferredByAnotherConstraint(nullptr), c.fExpected);
    // The constraint passed in is left out of the search. With the sole preference excluded
    // nothing remains, whereas nullptr above excludes none.
    EXPECT_FALSE(o.Info().IsCurrentValuePreferredByAnotherConstraint(poPreference));
  }
}

// Judges "no value" as the candidate. The result is 0 when it fails, 1 when it is free to use and
// 2 when it meets the condition but a recorded restriction forbids it.
TEST_F(StringFeatureInfoTest, NoValueSatisfiesACondition) {
  struct Case {
    const char* pszName;
    bool fRequired;
    bool fRestricted;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    int32_t eTreatment;
    int32_t iExpected;
  };
  const int32_t kAnd = ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED, kOr = ConditionOptions::OR_VALUE_IS_UNSPECIFIED;
  // The first three rows ask the same, not "a", which no value meets: it gives 1 when optional, 0
  // when the feature is required and 2 under a restriction. The OR treatment lets no value pass
  // even for EQUAL_TO "a", so 0 turns into 1.
  const Case kaCases[] = {
      {"not a text, optional", false, false, DM::NOT_EQUAL_TO, Text(u"a"), kAnd, 1},
      {"not a text, required", true, false, DM::NOT_EQUAL_TO, Text(u"a"), kAnd, 0},
      {"not a text, forbidden to be unspecified", false, true, DM::NOT_EQUAL_TO, Text(u"a"), kAnd, 2},
      {"equal to a text", false, false, DM::EQUAL_TO, Text(u"a"), kAnd, 0},
      {"equal to a text or unspecified", false, false, DM::EQUAL_TO, Text(u"a"), kOr, 1},
      {"no value", false, false, DM::EQUAL_TO, Unspecified(), kAnd, 1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Texts o(nullptr);
    o.Host().SetRequired(At(kString), c.fRequired);
    // Recorded as "not equal to unspecified", this restriction is what forbids having no value.
    if (c.fRestricted) o.Record(o.Add(enginetest::kMediaCol), DM::NOT_EQUAL_TO, Unspecified());
    EXPECT_EQ(o.Info().DoesValueSatisfyCondition(Unspecified(), c.shpoCondition, c.eComparison, c.eTreatment), c.iExpected);
  }
}

// Extends the result codes by 3, for a text that breaks nothing but a default restriction. The
// condition itself is judged first: a text that fails it gives 0.
TEST_F(StringFeatureInfoTest, TextsAreClassedByTheRestrictionsTheyFail) {
  struct Case {
    const char* pszName;
    ValuePtr shpoCandidate;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    int32_t iExpected;
  };
  // With "a" restricted and "b" default-restricted, both meet the condition not "x" and give 2 and
  // 3, while "c" breaks nothing and gives 1.
  const Case kaCases[] = {
      {"free", Text(u"c"), DM::NOT_EQUAL_TO, Text(u"x"), 1},
      {"fails the condition", Text(u"x"), DM::NOT_EQUAL_TO, Text(u"x"), 0},
      {"restricted", Text(u"a"), DM::NOT_EQUAL_TO, Text(u"x"), 2},
      {"default-restricted", Text(u"b"), DM::NOT_EQUAL_TO, Text(u"x"), 3},
      {"a text against an option", Text(u"c"), DM::NOT_EQUAL_TO, Unspecified(), 1},
      {"a text equal to no value", Text(u"c"), DM::EQUAL_TO, Unspecified(), 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Texts o(u"c");
    // A restriction: not "a"; a default restriction: not "b".
    o.Record(o.Add(enginetest::kMediaCol), DM::NOT_EQUAL_TO, Text(u"a"));
    o.Record(o.Add(enginetest::kMediaCol, ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION)),
             DM::NOT_EQUAL_TO, Text(u"b"));
    EXPECT_EQ(o.Info().DoesValueSatisfyCondition(c.shpoCandidate, c.shpoCondition, c.eComparison,
                                                 ConditionOptions::AND_VALUE_IS_NOT_UNSPECIFIED),
              c.iExpected);
    // Must be true for "b" alone. "a" breaks a full restriction, and "x" and "c" break none at
    // all.
    EXPECT_EQ(o.Info().IsValueOnlyLightlyRestricted(c.shpoCandidate), c.iExpected == 3);
  }
}

// The search has a fixed order of candidates: no value, then the empty text, then the texts named
// by default restrictions. The rows close off one candidate after another to reach the next.
TEST_F(StringFeatureInfoTest, TheOwnSearchTriesNoValueTheEmptyTextAndTheDefaultRestrictedTexts) {
  struct Case {
    const char* pszName;
    bool fRequired;
    const char16_t* pszDefaultRestriction;  // the text must be this one
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoCondition;
    int32_t iExpected;
    // Three outcomes need telling apart: a value object that is unspecified, a given text, and an
    // empty pointer.
    const char16_t* pszFound;  // nullptr: no value found, u"-": none handed out
  };
  // Being required rules out no value, so not "x" finds the empty text. For EQUAL_TO "d" that
  // fails too, and "d" comes from the default restriction. For "e" the result is 0, so the
  // condition's own text is not among the candidates.
  const Case kaCases[] = {
      {"no value", false, nullptr, DM::NOT_EQUAL_TO, Text(u"x"), 1, nullptr},
      {"the empty text", true, nullptr, DM::NOT_EQUAL_TO, Text(u"x"), 1, u""},
      {"a default-restricted text", true, u"d", DM::EQUAL_TO, Text(u"d"), 1, u"d"},
      {"nothing", true, u"d", DM::EQUAL_TO, Text(u"e"), 0, u"-"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Texts o(u"c");
    o.Host().SetRequired(At(kString), c.fRequired);
    if (c.pszDefaultRestriction != nullptr)
      o.Record(o.Add(enginetest::kMediaCol, ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION)),
               DM::EQUAL_TO, Text(c.pszDefaultRestriction));
    ValuePtr shpoFound;
    EXPECT_EQ(o.Info().FindValueToSatisfyCondition(c.shpoCondition, c.eComparison, ConditionOptions(), shpoFound, true),
              c.iExpected);
    // The null check has to come first, as the next branch reads the first character. The empty
    // text passes that branch because its first character is the terminator.
    if (c.pszFound == nullptr) {
      ASSERT_TRUE(shpoFound);
      EXPECT_FALSE(shpoFound->IsSpecified());
    } else if (c.pszFound[0] == u'-') {
      EXPECT_FALSE(shpoFound);
    } else {
      ASSERT_TRUE(shpoFound);
      // The cast is unchecked and relies on a found text being a StringValue.
      EXPECT_EQ(Str(static_cast<const StringValue&>(*shpoFound).GetValue()), c.pszFound);
    }
  }
  // With every candidate only against restrictions: 3, 2 or 0, nothing handed out.
  struct KeptCase {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    int32_t iExpected;
  };
  // The text must be "q" by a constraint while the condition forbids "q". The empty text meets the
  // condition but breaks that constraint, giving 3 or 2 by its kind.
  for (const KeptCase& c : {KeptCase{"default-restricted kept", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION), 3},
                            KeptCase{"restricted kept", ConstraintMkIIOptions(), 2}}) {
    SCOPED_TRACE(c.pszName);
    Texts o(u"c");
    // The text must be "q"; the condition wants anything but "q" or the empty text.
    o.Record(o.Add(enginetest::kMediaCol, c.oOptions), DM::EQUAL_TO, Text(u"q"));
    // Rules out no value as a candidate, which leaves the empty text to be judged against the
    // constraint.
    o.Host().SetRequired(At(kString), true);
    ValuePtr shpoFound;
    EXPECT_EQ(o.Info().FindValueToSatisfyCondition(Text(u"q"), DM::NOT_EQUAL_TO, ConditionOptions(), shpoFound, true),
              c.iExpected);
    // A result other than 0 does not mean that a value was handed out; with 2 and 3 the pointer
    // stays empty.
    EXPECT_FALSE(shpoFound);
  }
}

TEST_F(StringFeatureInfoTest, TheRepairWritesAFreeTextAndRemembersNoValueAsThePrevious) {
  Texts o(nullptr);
  ConstraintMkII* poConstraint = o.Add(enginetest::kMediaCol);
  FeaturePriority oBlocking;
  // Record passes true as the first of the three flags; with all three false the call really
  // writes to the host.
  EXPECT_TRUE(o.Info().AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::EQUAL_TO, Text(u"x"), ConditionOptions(),
                                                 poConstraint, false, false, false, oBlocking));
  // Exactly one write is expected, and the size must be known before the first one is read.
  ASSERT_EQ(o.Host().GetWrites().size(), 1u);
  ASSERT_TRUE(o.Host().GetWrites()[0].shpoValue);
  EXPECT_TRUE(o.Host().GetWrites()[0].shpoValue->IsEqual(StringValue(CXString(u"x"))));
  ASSERT_TRUE(o.Info().GetPreviousValue());
  // The previous value is an object of text type that holds nothing, not an empty pointer and not
  // the option marker that Unspecified() makes.
  EXPECT_EQ(o.Info().GetPreviousValue()->GetAttributeValueType(), AttributeValue::AVTE_STRING);
  EXPECT_FALSE(o.Info().GetPreviousValue()->IsSpecified());
}

}  // namespace

}  // namespace stringfeatureinfotest
