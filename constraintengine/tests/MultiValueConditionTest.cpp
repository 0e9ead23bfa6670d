// Multi-value conditions: evaluation on option and string features, empty
// sets, the treatment of unspecified values turned into set membership,
// the derived treatment, conditions involving only unsupported values,
// capability removal; and the single-value condition's judgement of other
// comparisons on option features.
#include <gtest/gtest.h>

#include "FeatureKindRig.h"
#include "MultiValueCondition.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "StringValue.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace multivalueconditiontest {
using namespace kindtest;

namespace {

using CO = ConditionOptions;

class MultiValueConditionTest : public RecordingTest {};

// Order and duplicates are kept as given. The capability test compares such a vector with the
// removed values using ==, so the order of its list matters.
std::vector<ValueId> Ids(const std::vector<DM::tagValueEnum>& kol) {
  std::vector<ValueId> v;
  for (DM::tagValueEnum e : kol) v.emplace_back(e);
  return v;
}
ValSet Set(const std::vector<DM::tagValueEnum>& kol) { return ValSet(Ids(kol)); }

// One constraint whose target compares the feature with a set.
struct SetRig : Rig {
  // Base and supported values are in place before a test can call Add, so a condition is always
  // built against a host that already knows what the feature supports. An empty list is passed for
  // the string feature.
  SetRig(DM::tagFeatureEnum eFeature, const std::vector<DM::tagValueEnum>& kolSupported)
      : Rig(enginetest::At(eFeature)), m_eFeature(eFeature) {
    Host().SetSupportedValues(enginetest::At(eFeature), Ids(kolSupported));
  }
  // This overload hides the base class's Add, hence the qualified Rig::Add in the body. The
  // constraint is kept in poConstraint for tests that need it later; a second call would overwrite
  // that pointer. The returned reference is the constraint's own target condition, not the
  // Condition passed in.
  IConditionMkII& Add(DM::tagComparisonEnum eComparison, const ValSet& kroValues, const CO& kroOptions = CO(),
                      const ConstraintMkIIOptions& kroConstraint = ConstraintMkIIOptions()) {
    poConstraint = Rig::Add(enginetest::kMediaCol, Condition(ConstrainableFeature(m_eFeature), eComparison, kroValues,
                                                            kroOptions),
                            kroConstraint);
    return *poConstraint->GetTargetCondition();
  }
  // VAL_UNSPECIFIED is stored as an empty pointer rather than as an OptionValue holding that
  // enumerator, so "unspecified" reaches the condition as the absence of a value.
  void SetOption(DM::tagValueEnum e) {
    Host().SetValue(Target(), e == DM::VAL_UNSPECIFIED
                                  ? OdqSharedPtr<AttributeValue>()
                                  : OdqSharedPtr<AttributeValue>(new OptionValue(ValueId(e))));
    // The feature info caches the current value, so the cache is dropped after the write;
    // otherwise a later evaluation could still see the previous value.
    Host().GetFeatureInfo(Target(), true)->ClearCurrentValueCache();
  }
  // Null until Add runs, or until a test assigns it by hand.
  ConstraintMkII* poConstraint = nullptr;

 private:
  DM::tagFeatureEnum m_eFeature;
};

TEST_F(MultiValueConditionTest, AnOptionFeatureHoldsWhenItsValueIsInTheSet) {
  struct Case {
    DM::tagComparisonEnum eComparison;
    std::vector<DM::tagValueEnum> vSet;
    DM::tagValueEnum eCurrent;
    DM::ConditionStateEnum eState;
  };
  // With an empty set the outcome cannot depend on the current value, so the expected states are
  // the ALWAYS variants: nothing equals a member of {}, and everything differs from all of them.
  // The VAL_UNSPECIFIED row shows that an absent value matches a set which lists it.
  const Case kaCases[] = {
      {DM::EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::CONDITION_SATISFIED},
      {DM::EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::CONDITION_NOT_SATISFIED},
      {DM::NOT_EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, DM::VAL_MS_COLOR_MODE_COLOR, DM::CONDITION_NOT_SATISFIED},
      {DM::NOT_EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::CONDITION_SATISFIED},
      {DM::EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_UNSPECIFIED}, DM::VAL_UNSPECIFIED, DM::CONDITION_SATISFIED},
      {DM::EQUAL_TO, {}, DM::VAL_MS_COLOR_MODE_COLOR, DM::CONDITION_NOT_SATISFIED_ALWAYS},
      {DM::NOT_EQUAL_TO, {}, DM::VAL_MS_COLOR_MODE_COLOR, DM::CONDITION_SATISFIED_ALWAYS},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.eComparison << " " << c.vSet.size() << " values, current " << c.eCurrent);
    // A new rig for each row keeps constraints and host values from carrying over into the next
    // case.
    SetRig o(DM::FEAT_MEDIA_TYPE,
             {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_NEUTRAL_GRAY_COMPOSITE});
    o.SetOption(c.eCurrent);
    IConditionMkII& roTarget = o.Add(c.eComparison, Set(c.vSet));
    // Other tests static_cast the target to MultiValueCondition without a check, so this
    // expectation on the concrete class supports them too.
    EXPECT_EQ(roTarget.GetDerivedClassEnum(), IConditionMkII::MULTI_VALUE_CONDITION);
    EXPECT_EQ(roTarget.EvaluateCondition(), c.eState);
  }
}

TEST_F(MultiValueConditionTest, AStringFeatureComparesWithTheValuesTexts) {
  struct Case {
    DM::tagComparisonEnum eComparison;
    std::vector<DM::tagValueEnum> vSet;
    DM::ConditionStateEnum eState;
  };
  // For a string feature an empty set is expected to give CONDITION_NOT_SATISFIED_ALWAYS under
  // both comparisons, whereas the option feature table expects CONDITION_SATISFIED_ALWAYS for
  // NOT_EQUAL_TO.
  const Case kaCases[] = {
      {DM::EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, DM::CONDITION_SATISFIED},
      {DM::EQUAL_TO, {DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::CONDITION_NOT_SATISFIED},
      {DM::EQUAL_TO, {}, DM::CONDITION_NOT_SATISFIED_ALWAYS},
      {DM::NOT_EQUAL_TO, {}, DM::CONDITION_NOT_SATISFIED_ALWAYS},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.eComparison << " " << c.vSet.size() << " values");
    SetRig o(kString, {});
    // The current value is the display text of the grayscale id, not the id itself. The first row
    // can therefore match only through the text of its second member, and SetOption, which stores
    // an OptionValue, is of no use here.
    o.Host().SetValue(o.Target(), OdqSharedPtr<AttributeValue>(new StringValue(
                                      ValueId(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE).GetDisplayString())));
    EXPECT_EQ(o.Add(c.eComparison, Set(c.vSet)).EvaluateCondition(), c.eState);
  }
}

TEST_F(MultiValueConditionTest, UnspecifiedValuesAreSetMembersForOptionFeatures) {
  const ConstrainableFeature oOption(DM::FEAT_MEDIA_TYPE);
  // The counts below depend on this wording and the next matching the reported messages exactly,
  // so a change to either message must be made here as well.
  const char16_t kszReserved[] = u"This ConditionOption is reserved for non-Option features only.";
  const char16_t kszMixed[] = u"Malformed constraint: A ValSet used in a condition with a ListOfValues feature cannot "
                              u"mix VAL_UNSPECIFIED with other values.";
  struct Case {
    const char* pszName;
    Condition oCondition;
    std::vector<DM::tagValueEnum> vSet;
  };
  // The conditions are constructed while the table below is initialised, and their constructors do
  // the reporting. Clearing has to come first, or the count of three would include older reports
  // or lose the new ones.
  ClearReports();
  const Case kaCases[] = {
      {"equal or unspecified",
       Condition(oOption, DM::EQUAL_TO, Set({DM::VAL_MS_COLOR_MODE_COLOR}), CO(CO::OR_VALUE_IS_UNSPECIFIED)),
       {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_UNSPECIFIED}},
      {"not equal and specified",
       Condition(oOption, DM::NOT_EQUAL_TO, Set({DM::VAL_MS_COLOR_MODE_COLOR}), CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED)),
       {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_UNSPECIFIED}},
      {"equal and specified",
       Condition(oOption, DM::EQUAL_TO, Set({DM::VAL_MS_COLOR_MODE_COLOR}), CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED)),
       {DM::VAL_MS_COLOR_MODE_COLOR}},
      {"integer feature",
       Condition(ConstrainableFeature(kInteger), DM::EQUAL_TO, Set({DM::VAL_MS_COLOR_MODE_COLOR}),
                 CO(CO::OR_VALUE_IS_UNSPECIFIED)),
       {DM::VAL_MS_COLOR_MODE_COLOR}},
  };
  // Reported once each, by the Condition constructor, for the option feature.
  EXPECT_EQ(CountReports(kszReserved), 3u);
  // Unspecified joins the set when that expresses the option: {COLOR} with "or unspecified"
  // accepts one more value, and NOT_EQUAL_TO {COLOR} with "and specified" excludes one more.
  // EQUAL_TO {COLOR} already rejects an unspecified value, so its set stays as it is. The integer
  // feature's set is also left alone.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_TRUE(*static_cast<const MultiValueCondition&>(*c.oCondition.GetICondition()).GetValSet() == Set(c.vSet));
  }
  // A list of values is unspecified or not: a set mixing both is reported.
  ClearReports();
  // The temporary is enough, since the constructor does the check. A set holding nothing but
  // VAL_UNSPECIFIED is not a mixture.
  Condition(ConstrainableFeature(kListOfOptions), DM::EQUAL_TO, Set({DM::VAL_UNSPECIFIED}));
  EXPECT_EQ(CountReports(kszMixed), 0u);
  // Reports are not cleared in between, so the count goes from zero to one. This one also proves
  // that the text in kszMixed matches, which gives the zero above its meaning.
  Condition(ConstrainableFeature(kListOfOptions), DM::EQUAL_TO, Set({DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_COLOR}));
  EXPECT_EQ(CountReports(kszMixed), 1u);
}

TEST_F(MultiValueConditionTest, SpecialisingDerivesTheTreatmentOfUnspecifiedValues) {
  struct Case {
    DM::tagComparisonEnum eComparison;
    std::vector<DM::tagValueEnum> vSet;
    CO::TreatmentOfUnspecifiedEnum eTreatment;
  };
  // The treatment follows from whether an unspecified value would satisfy the comparison. EQUAL_TO
  // with VAL_UNSPECIFIED in the set, or NOT_EQUAL_TO without it, lets the value through and yields
  // OR_VALUE_IS_UNSPECIFIED; the other two combinations yield AND_VALUE_IS_NOT_UNSPECIFIED.
  const Case kaCases[] = {
      {DM::EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, CO::AND_VALUE_IS_NOT_UNSPECIFIED},
      {DM::EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_UNSPECIFIED}, CO::OR_VALUE_IS_UNSPECIFIED},
      {DM::NOT_EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, CO::OR_VALUE_IS_UNSPECIFIED},
      {DM::NOT_EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_UNSPECIFIED}, CO::AND_VALUE_IS_NOT_UNSPECIFIED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.eComparison << " " << c.vSet.size());
    SetRig o(DM::FEAT_MEDIA_TYPE, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE});
    // Default ConditionOptions are passed, so the treatment read back was derived and not supplied
    // by the test.
    const auto& kroTarget = static_cast<const MultiValueCondition&>(o.Add(c.eComparison, Set(c.vSet)));
    // ASSERT rather than EXPECT, because the next line dereferences the result. A failure ends the
    // whole test, including the remaining rows.
    ASSERT_TRUE(kroTarget.GetConditionOptions().GetTreatmentOfUnspecified());
    EXPECT_EQ(*kroTarget.GetConditionOptions().GetTreatmentOfUnspecified(), c.eTreatment);
  }
}

TEST_F(MultiValueConditionTest, OnlyUnsupportedValuesMakeTheConditionInvalid) {
  struct Case {
    const char* pszName;
    DM::tagComparisonEnum eComparison;
    std::vector<DM::tagValueEnum> vSet;
    CO oOptions;
    IConditionMkII::ConditionExecutableStateEnum eState;
  };
  // Two values are supported, color and grayscale. EQUAL_TO needs at least one supported member,
  // so {} fails like a set of unsupported values. NOT_EQUAL_TO is judged by what remains:
  // excluding color leaves grayscale and is executable, excluding both leaves nothing.
  const Case kaCases[] = {
      {"one supported", DM::EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS}, CO(), IConditionMkII::CES_EXECUTABLE},
      {"none supported", DM::EQUAL_TO, {DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS}, CO(), IConditionMkII::CES_INVALID_ONLY_UNSUPPORTED_VALUES},
      {"empty", DM::EQUAL_TO, {}, CO(), IConditionMkII::CES_INVALID_ONLY_UNSUPPORTED_VALUES},
      {"none supported, true", DM::EQUAL_TO, {DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS}, CO(CO::CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED), IConditionMkII::CES_EXECUTABLE_ONLY_UNSUPPORTED_VALUES},
      {"not equal to every supported value", DM::NOT_EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, CO(), IConditionMkII::CES_INVALID_ONLY_UNSUPPORTED_VALUES},
      {"not equal to one", DM::NOT_EQUAL_TO, {DM::VAL_MS_COLOR_MODE_COLOR}, CO(), IConditionMkII::CES_EXECUTABLE},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    SetRig o(DM::FEAT_MEDIA_TYPE, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE});
    // Set before Add so that the condition is judged for a feature that must have a value.
    o.Host().SetRequired(o.Target(), true);
    IConditionMkII& roTarget = o.Add(c.eComparison, Set(c.vSet), c.oOptions);
    EXPECT_EQ(roTarget.GetConditionExecutableState(), c.eState);
    // With CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED the condition stays executable, but its result
    // is forced to true instead of being compared.
    if (c.eState == IConditionMkII::CES_EXECUTABLE_ONLY_UNSUPPORTED_VALUES) {
      EXPECT_EQ(roTarget.GetConditionEvaluationOverrideEnum(), IConditionMkII::CEO_EVALUATE_AS_TRUE);
    }
  }
}

TEST_F(MultiValueConditionTest, ASingleValueOnAnOptionFeatureJudgesOtherComparisonsByTheValuesLeft) {
  // NOT_EQUAL_TO the only supported value of a required feature leaves no value.
  struct Case {
    std::vector<DM::tagValueEnum> vSupported;
    IConditionMkII::ConditionExecutableStateEnum eState;
  };
  for (const Case& c :
       {Case{{DM::VAL_MS_COLOR_MODE_COLOR}, IConditionMkII::CES_INVALID_ONLY_UNSUPPORTED_VALUES},
        Case{{DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, IConditionMkII::CES_EXECUTABLE}}) {
    SCOPED_TRACE(c.vSupported.size());
    SetRig o(DM::FEAT_MEDIA_TYPE, c.vSupported);
    o.Host().SetRequired(o.Target(), true);
    // A single enumerator is passed instead of a ValSet, so SetRig::Add cannot be used. The base
    // version must be named explicitly because it is hidden, and poConstraint has to be assigned
    // here.
    o.poConstraint = o.Rig::Add(enginetest::kMediaCol, Condition(ConstrainableFeature(DM::FEAT_MEDIA_TYPE),
                                                                 DM::NOT_EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR));
    EXPECT_EQ(o.poConstraint->GetTargetCondition()->GetConditionExecutableState(), c.eState);
  }
}

TEST_F(MultiValueConditionTest, ACapabilityRestrictionRemovesTheValuesThatBreakIt) {
  for (bool fPrevent : {false, true}) {
    SCOPED_TRACE(fPrevent ? "prevented" : "allowed");
    SetRig o(DM::FEAT_MEDIA_TYPE,
             {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_NEUTRAL_GRAY_COMPOSITE});
    // The current value lies outside the constraint's set, so the condition is already unsatisfied
    // and only the supported values remain to be dealt with.
    o.SetOption(DM::VAL_NEUTRAL_GRAY_PURE_BLK);
    ConstraintMkIIOptions oOptions(DM::CT_INTERATTRIBUTE_RESTRICTION);
    if (fPrevent) oOptions.SetAllowOrPreventCapabilityRemovalEnum(DM::CRE_PREVENT_CAPABILITY_REMOVAL);
    IConditionMkII& roTarget =
        o.Add(DM::EQUAL_TO, Set({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}), CO(), oOptions);
    FeaturePriority oBlocking;
    OdqSharedPtr<IConditionMkII> shpoBlocking;
    // The requested state is "never satisfied", so the values to remove are those that would
    // satisfy EQUAL_TO, namely the set's own members. Success is expected even when removal is
    // prevented.
    EXPECT_EQ(roTarget.AttemptToRectifyCondition(DM::CONDITION_NOT_SATISFIED_ALWAYS, o.poConstraint, false,
                                                 IConditionMkII::RC_UNRESTRICTED_VALUES_ONLY, oBlocking, shpoBlocking),
              IConditionMkII::RCR_SUCCEEDED);
    // Stays empty if the host records no option removal, which is the expected outcome in the
    // prevented case. If several were recorded, the last would be kept.
    std::vector<ValueId> vRemoved;
    for (const auto& kro : o.Host().GetCapabilityChanges())
      if (kro.eKind == FakeConstraintHost::CAP_REMOVE_OPTIONS) vRemoved = kro.vValues;
    EXPECT_EQ(vRemoved,
              fPrevent ? std::vector<ValueId>() : Ids({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}));
  }
}

}  // namespace

}  // namespace multivalueconditiontest
