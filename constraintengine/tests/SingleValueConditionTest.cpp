// Simple and single-value conditions: construction from values, unsupported
// features and values, the derived treatment of unspecified values,
// equality, and the operations that need a specialised condition.
#include <gtest/gtest.h>

#include "BooleanValue.h"
#include "Dimension.h"
#include "EngineTestSupport.h"
#include "IConditionMkII.h"
#include "RangeOfDimension.h"
#include "RangeOfInteger.h"
#include "RecordedReports.h"
#include "SingleValueCondition.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace singlevalueconditiontest {
using namespace enginetest;

namespace {

using CO = ConditionOptions;

// Adds nothing to its base; gtest takes the suite name of the tests below from this class.
class SingleValueConditionTest : public RecordingTest {};

// The pointer is dereferenced unchecked, so it must be set. A condition of another kind makes the
// reference cast throw std::bad_cast, which fails the test, where a pointer cast would yield null.
// The result shares no ownership: the Condition or engine holding the object must outlive it.
const SingleValueCondition& AsSingleValue(const OdqSharedPtr<IConditionMkII>& kshpo) {
  return dynamic_cast<const SingleValueCondition&>(*kshpo);
}

// Builds a condition from each kind of value in the table and checks that they all end in the same
// condition class, differing in the type of the stored value. The comparison plays no part in
// this, which is why the int row can use LESS_THAN.
TEST_F(SingleValueConditionTest, EveryValueKindMakesASingleValueCondition) {
  const ConstrainableFeature oFeature(kMediaCol);
  struct Case {
    const char* pszName;
    Condition oCondition;
    AttributeValue::AttributeValueEnum eSyntax;
  };
  // The first two rows differ in the argument type, a bare enumerator and a ValueId, yet both must
  // be stored as an option value.
  const Case kaCases[] = {
      {"value enumerator", Condition(oFeature, DM::EQUAL_TO, DM::VAL_UNSPECIFIED), AttributeValue::AVTE_OPTION},
      {"value id", Condition(oFeature, DM::EQUAL_TO, ValueId(DM::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED)), AttributeValue::AVTE_OPTION},
      {"int", Condition(oFeature, DM::LESS_THAN, 4), AttributeValue::AVTE_INTEGER},
      {"integer range", Condition(oFeature, DM::EQUAL_TO, RangeOfInteger(1, 9)), AttributeValue::AVTE_RANGEOFINTEGER},
      {"dimension", Condition(oFeature, DM::EQUAL_TO, Dimension(2.0, Dimension::UNITS_INCHES)), AttributeValue::AVTE_DIMENSION},
      {"dimension range",
       Condition(oFeature, DM::EQUAL_TO, RangeOfDimension(Dimension(1.0, Dimension::UNITS_INCHES), Dimension(2.0, Dimension::UNITS_INCHES))),
       AttributeValue::AVTE_RANGEOFDIMENSION},
      {"text", Condition(oFeature, DM::EQUAL_TO, CXString(u"text")), AttributeValue::AVTE_STRING},
      {"bool", Condition(oFeature, DM::EQUAL_TO, true), AttributeValue::AVTE_BOOLEAN},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Asserted rather than expected, because the next two checks dereference this pointer.
    ASSERT_TRUE(c.oCondition.GetICondition());
    EXPECT_EQ(c.oCondition.GetICondition()->GetDerivedClassEnum(), IConditionMkII::SINGLE_VALUE_CONDITION);
    EXPECT_EQ(AsSingleValue(c.oCondition.GetICondition()).GetValueToCompare()->GetAttributeValueType(), c.eSyntax);
  }
  // A treatment of unspecified values on an option feature is reported by
  // the value and by the condition; on another feature it is not.
  ClearReports();
  // The temporary is destroyed at the end of the statement; the reports made while it is built are
  // what counts here.
  Condition(ConstrainableFeature(DM::FEAT_MEDIA_TYPE), DM::EQUAL_TO, DM::VAL_UNSPECIFIED, CO(CO::OR_VALUE_IS_UNSPECIFIED));
  EXPECT_EQ(CountReports(u"This ConditionOption is reserved for non-Option features only."), 2u);
  // Drops the two reports just counted, so that the zero expected below speaks for the second
  // construction alone.
  ClearReports();
  Condition(oFeature, DM::EQUAL_TO, DM::VAL_UNSPECIFIED, CO(CO::OR_VALUE_IS_UNSPECIFIED));
  EXPECT_EQ(CountReports(u"This ConditionOption is reserved"), 0u);
}

// The specialised trigger of the only constraint of an engine.
struct Specialised {
  // Sets up the host before the constraint is added and the engine started, so that specialising
  // already sees the support and required flags. The target, an absent kTrc, is the same for all
  // callers and has no part in what they check.
  Specialised(const Condition& kroTrigger, bool fTriggerSupported, bool fTriggerPresent = false,
              bool fTriggerRequired = false) {
    oEngine.Host().SetSupported(At(kMediaCol), fTriggerSupported);
    oEngine.Host().SetPresent(At(kMediaCol), fTriggerPresent);
    oEngine.Host().SetRequired(At(kMediaCol), fTriggerRequired);
    oEngine.Add(kroTrigger, Absent(kTrc));
    oEngine.Start();
  }
  // Needs the engine to have made at least one constraint, since front() of an empty container is
  // undefined. The reference points into the engine and ends with this object.
  IConditionMkII& Trigger() { return *oEngine.Constraints().front()->GetTriggerCondition(); }
  Engine oEngine;
};

// Follows one trigger, "kMediaCol is absent", through the ways it can lose its meaning: the
// feature is unsupported, or the one value it asks for is. Without a treatment the condition
// becomes invalid; with one it stays executable and its evaluation is overridden by a fixed
// answer.
TEST_F(SingleValueConditionTest, UnsupportedFeaturesAndValuesFollowTheirTreatment) {
  struct Case {
    const char* pszName;
    CO oOptions;
    bool fSupported, fRequired;
    IConditionMkII::ConditionExecutableStateEnum eState;
    IConditionMkII::ConditionEvaluationOverrideEnum eOverride;
    // CONDITION_UNDETERMINED serves as the mark for "do not evaluate" in the rows whose state is
    // invalid.
    DM::ConditionStateEnum eEvaluated;  // checked unless the state is invalid
  };
  // The override rows expect the ALWAYS states, since a fixed answer cannot change with the
  // settings. The supported row is really evaluated: the feature is present, "absent" does not
  // hold now but may later, so it expects plain CONDITION_NOT_SATISFIED.
  const Case kaCases[] = {
      {"unsupported, treatment unset", CO(), false, false, IConditionMkII::CES_INVALID_FEATURE_UNSUPPORTED,
       IConditionMkII::CEO_NONE, DM::CONDITION_UNDETERMINED},
      {"unsupported, false", CO(CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED), false, false,
       IConditionMkII::CES_EXECUTABLE_FEATURE_UNSUPPORTED, IConditionMkII::CEO_EVALUATE_AS_FALSE,
       DM::CONDITION_NOT_SATISFIED_ALWAYS},
      {"unsupported, true", CO(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED), false, false,
       IConditionMkII::CES_EXECUTABLE_FEATURE_UNSUPPORTED, IConditionMkII::CEO_EVALUATE_AS_TRUE, DM::CONDITION_SATISFIED_ALWAYS},
      {"supported: the treatment has no effect", CO(CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED), true, false,
       IConditionMkII::CES_EXECUTABLE, IConditionMkII::CEO_NONE, DM::CONDITION_NOT_SATISFIED},
      // A required context can never be absent: the marker is no supported value.
      {"only unsupported values", CO(), true, true, IConditionMkII::CES_INVALID_ONLY_UNSUPPORTED_VALUES,
       IConditionMkII::CEO_NONE, DM::CONDITION_UNDETERMINED},
      {"only unsupported values, false", CO(CO::CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED), true, true,
       IConditionMkII::CES_EXECUTABLE, IConditionMkII::CEO_EVALUATE_AS_FALSE, DM::CONDITION_NOT_SATISFIED_ALWAYS},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // The feature is present, so evaluating it would answer "not absent".
    Specialised oCase(Absent(kMediaCol, c.oOptions), c.fSupported, true, c.fRequired);
    IConditionMkII& roTrigger = oCase.Trigger();
    // True just for an unsupported feature without a treatment. The row with only unsupported
    // values is invalid too, but for another reason, so it must answer false here.
    EXPECT_EQ(roTrigger.IsConditionInvalidDueToUnsupportedFeatures(),
              !c.fSupported && c.eState == IConditionMkII::CES_INVALID_FEATURE_UNSUPPORTED);
    EXPECT_EQ(roTrigger.GetConditionExecutableState(), c.eState);
    EXPECT_EQ(roTrigger.GetConditionEvaluationOverrideEnum(), c.eOverride);
    if (c.eEvaluated != DM::CONDITION_UNDETERMINED) {
      EXPECT_EQ(roTrigger.EvaluateCondition(), c.eEvaluated);
    }
    // A treatment does not hide the cause: the condition still tells that its feature is
    // unsupported, even when it has become executable.
    EXPECT_EQ(roTrigger.DoesConditionReferenceUnsupportedFeatures(), !c.fSupported);
  }
}

// The derived treatment follows from what a missing value means for the comparison. No value is
// not equal to 5, so EQUAL_TO 5 also demands a value (AND); no value does differ from 5, so
// NOT_EQUAL_TO 5 accepts it (OR). Against the marker itself the two swap.
TEST_F(SingleValueConditionTest, SpecialisingDerivesTheTreatmentOfUnspecifiedValues) {
  const ConstrainableFeature oFeature(kMediaCol);
  struct Case {
    const char* pszName;
    Condition oCondition;
    CO::TreatmentOfUnspecifiedEnum eExpected;
  };
  const Case kaCases[] = {
      {"EQUAL_TO a value joins by AND", Condition(oFeature, DM::EQUAL_TO, 5), CO::AND_VALUE_IS_NOT_UNSPECIFIED},
      {"CONTAINS a value joins by AND", Condition(oFeature, DM::CONTAINS, 5), CO::AND_VALUE_IS_NOT_UNSPECIFIED},
      {"NOT_EQUAL_TO a value joins by OR", Condition(oFeature, DM::NOT_EQUAL_TO, 5), CO::OR_VALUE_IS_UNSPECIFIED},
      {"EQUAL_TO the marker joins by OR", Condition(oFeature, DM::EQUAL_TO, DM::VAL_UNSPECIFIED), CO::OR_VALUE_IS_UNSPECIFIED},
      {"NOT_EQUAL_TO the marker joins by AND", Condition(oFeature, DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED),
       CO::AND_VALUE_IS_NOT_UNSPECIFIED},
      {"a given treatment stays", Condition(oFeature, DM::EQUAL_TO, 5, CO(CO::OR_VALUE_IS_UNSPECIFIED)),
       CO::OR_VALUE_IS_UNSPECIFIED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Taken before any engine sees the condition. It is true just for the last row, which brings
    // its own treatment, and serves below to show that specialising did not write back into the
    // definition.
    const bool kfGivenBefore =
        static_cast<bool>(AsSingleValue(c.oCondition.GetICondition()).GetConditionOptions().GetTreatmentOfUnspecified());
    Specialised oCase(c.oCondition, true);
    const auto shpeTreatment = AsSingleValue(oCase.oEngine.Constraints().front()->GetTriggerCondition())
                                   .GetConditionOptions()
                                   .GetTreatmentOfUnspecified();
    // The treatment may be unset, so this has to stop the test before the dereference.
    ASSERT_TRUE(shpeTreatment);
    EXPECT_EQ(*shpeTreatment, c.eExpected);
    // The definition's own condition is never specialised, nor are its
    // options filled in: the runnable copy derives the treatment on options
    // of its own.
    EXPECT_FALSE(AsSingleValue(c.oCondition.GetICondition()).GetFeatureInfo());
    // Would fail if the runnable copy shared its options object with the definition: the derived
    // treatment would then show up here for the rows that gave none.
    EXPECT_EQ(static_cast<bool>(
                  AsSingleValue(c.oCondition.GetICondition()).GetConditionOptions().GetTreatmentOfUnspecified()),
              kfGivenBefore);
    // A second runnable copy of the same definition derives the same.
    Specialised oAgain(c.oCondition, true);
    // The first engine is still alive here, so two runnable copies of one definition exist side by
    // side and must not influence each other.
    const auto shpeAgain = AsSingleValue(oAgain.oEngine.Constraints().front()->GetTriggerCondition())
                               .GetConditionOptions()
                               .GetTreatmentOfUnspecified();
    ASSERT_TRUE(shpeAgain);
    EXPECT_EQ(*shpeAgain, c.eExpected);
  }
}

// Equality is checked at two levels: between definitions, by their parts, and between specialised
// conditions, where the bound setting counts as well.
TEST_F(SingleValueConditionTest, EqualityComparesFeatureComparisonOptionsAndValue) {
  const ConstrainableFeature oFeature(kMediaCol);
  const Condition oBase(oFeature, DM::EQUAL_TO, 5);
  struct Case {
    const char* pszName;
    Condition oOther;
    bool fEqual;
  };
  // The rows after the first change one part each, so a part left out of the comparison fails
  // exactly its own row.
  const Case kaCases[] = {
      {"built apart from equal parts", Condition(ConstrainableFeature(kMediaCol), DM::EQUAL_TO, 5), true},
      {"another value", Condition(oFeature, DM::EQUAL_TO, 6), false},
      {"another comparison", Condition(oFeature, DM::NOT_EQUAL_TO, 5), false},
      {"another feature", Condition(ConstrainableFeature(kTrc), DM::EQUAL_TO, 5), false},
      {"other options", Condition(oFeature, DM::EQUAL_TO, 5, CO(CO::USE_UNSPECIFIED)), false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(oBase == c.oOther, c.fEqual);
  }
  // Bound to the informations of two different settings they differ.
  Engine oEngine;
  // One definition over a set of two covers expands into two constraints, one for each cover. That
  // gives two targets built from the same parts but bound to different settings.
  ContextSet oCovers;
  oCovers.Add(At(kCoverFront));
  oCovers.Add(At(kCoverBack));
  oEngine.Add(Present(kTrc), Absent(ConstrainableFeature(FeatureId(kMediaCol), oCovers, DM::IN_SET)));
  oEngine.Start();
  // Guards the access to the second constraint below.
  ASSERT_EQ(oEngine.Constraints().size(), 2u);
  const auto& krvpo = oEngine.Constraints();
  // Both triggers are bound to the one kTrc setting and stay equal, while the targets belong to
  // the front and the back cover and must differ.
  EXPECT_TRUE(krvpo[0]->GetTriggerCondition()->IsEqual(*krvpo[1]->GetTriggerCondition()));
  EXPECT_FALSE(krvpo[0]->GetTargetCondition()->IsEqual(*krvpo[1]->GetTargetCondition()));
}

// The condition is never added to an engine, so it has no feature information. Both priority
// queries must then report and return an uninitialised priority, one report each, which makes the
// two counted below.
TEST_F(SingleValueConditionTest, OperationsOfAnUnspecialisedConditionReportAndBindNothing) {
  const Condition oCondition = Absent(kMediaCol);
  IConditionMkII& roCondition = *oCondition.GetICondition();
  EXPECT_FALSE(roCondition.GetLowestNaturalPriority().IsInitialized());
  EXPECT_FALSE(roCondition.GetLowestPriority().IsInitialized());
  EXPECT_EQ(CountReports(u"GetFeatureInfo().get()"), 2u);
  // The index must come back as 0: a refused Specialize takes nothing from the list of feature
  // informations, which is empty here, and leaves the condition unbound.
  uint32_t uiIndex = 0;
  roCondition.Specialize(nullptr, IConditionMkII::VecShpFeatInfoType(), uiIndex, true);
  EXPECT_EQ(uiIndex, 0u);
  EXPECT_FALSE(AsSingleValue(oCondition.GetICondition()).GetFeatureInfo());
  EXPECT_EQ(CountReports(u"X_VERIFY...() Failure!"), 1u);
}

TEST_F(SingleValueConditionTest, ComparisonsHaveInversesNamesAndCapabilityRules) {
  // Relies on the comparison enumerators being consecutive from EQUAL_TO to DOES_NOT_CONTAIN. One
  // added outside this range would not be covered.
  for (int32_t i = DM::EQUAL_TO; i <= DM::DOES_NOT_CONTAIN; ++i) {
    const auto e = static_cast<DM::tagComparisonEnum>(i);
    // Inverting twice must lead back to the start, and the separate function in FeatureInfo must
    // agree with the one here, so a change to either has to be made in both.
    EXPECT_EQ(SimpleCondition::GetInverseComparisonEnum(SimpleCondition::GetInverseComparisonEnum(e)), e);
    EXPECT_EQ(FeatureInfo::FlipComparisonOperator(e), SimpleCondition::GetInverseComparisonEnum(e));
  }
  EXPECT_EQ(Str(SimpleCondition::GetDebugDisplayStringForComparisonEnum(DM::CONTAINS)), u"CONTAINS");
  // A number outside the named comparisons yields a placeholder text and one report that carries
  // the number.
  EXPECT_EQ(Str(SimpleCondition::GetDebugDisplayStringForComparisonEnum(static_cast<DM::tagComparisonEnum>(27011))),
            u"[not cached]!");
  EXPECT_EQ(CountReports(u"Unrecognized GetDebugDisplayStringForComparisonEnum value of 27011"), 1u);

  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    DM::ConditionStateEnum eState;
    bool fCapability;
  };
  // A capability constraint needs both a plain restriction and a state that is final, whichever
  // way it falls. The first three rows vary the state, the others keep it final and vary the
  // options.
  const Case kaCases[] = {
      {"restriction, for good", ConstraintMkIIOptions(), DM::CONDITION_SATISFIED_ALWAYS, true},
      {"restriction, never", ConstraintMkIIOptions(), DM::CONDITION_NOT_SATISFIED_ALWAYS, true},
      {"restriction, now", ConstraintMkIIOptions(), DM::CONDITION_SATISFIED, false},
      {"prevents removal", ConstraintMkIIOptions(DM::CRE_PREVENT_CAPABILITY_REMOVAL), DM::CONDITION_SATISFIED_ALWAYS, false},
      {"preference", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE), DM::CONDITION_SATISFIED_ALWAYS, false},
      {"default restriction", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION),
       DM::CONDITION_SATISFIED_ALWAYS, false},
      {"synchronization", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_SYNCHRONIZATION), DM::CONDITION_SATISFIED_ALWAYS, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // A new engine for each row keeps front() the constraint with that row's options. The state is
    // passed in by hand, so the host needs no settings.
    Engine oEngine;
    oEngine.Add(Present(kMediaCol), Absent(kTrc), c.oOptions);
    oEngine.Start();
    EXPECT_EQ(SimpleCondition::IsCapabilityConstraint(c.eState, oEngine.Constraints().front()), c.fCapability);
  }
}

}  // namespace

}  // namespace singlevalueconditiontest
