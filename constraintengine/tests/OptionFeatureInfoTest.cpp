// Option features: supported values and their records, user-interface
// states of the values, judging and satisfiability, capability constraints,
// and the solver's answers, candidate order, tie-breaks and rollback.
#include <gtest/gtest.h>

#include "IConstraintMsgRequest.h"
#include "InterpretedState.h"
#include "OptionFeatureInfo.h"
#include "RecordedReports.h"
#include "TextResourceLoader.h"
#include "ValSet.h"
#include "ValSetIterator.h"
#include "ValueFeatureTestSupport.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace optionfeatureinfotest {
using namespace valuetest;

namespace {

using CO = ConditionOptions;
using FI = FeatureInfo;
using OFI = OptionFeatureInfo;
using enginetest::kCoverFront;
using enginetest::kFinishingsCol;
using enginetest::kMediaCol;
using enginetest::kTrc;

class OptionFeatureInfoTest : public RecordingTest {};

// A message request that equals only itself: equality compares addresses, so two separately made
// Requests count as different even though they are built alike. Ordering follows addresses too, so
// no test may rely on which of two requests sorts first.
class Request : public IConstraintMsgRequest {
 public:
  Request() : IConstraintMsgRequest(0) {}
  bool IsEqual(const IConstraintMsgRequest& kroOther) const override { return this == &kroOther; }
  bool LessThan(const IConstraintMsgRequest& kroOther) const override { return this < &kroOther; }
};

// Keeps the order and any duplicates of the input list, so the caller decides in which order the
// host or the state query sees the values.
std::vector<ValueId> Ids(const std::vector<DM::tagValueEnum>& kol) {
  std::vector<ValueId> v;
  for (DM::tagValueEnum e : kol) v.emplace_back(e);
  return v;
}
// Returns the keys in the map's own iteration order, so comparing with a literal list checks order
// as well as membership. Expected lists must therefore be written in that order, with
// VAL_UNSPECIFIED, the wildcard, in front when it is present. The constraints filed under each key
// are ignored.
std::vector<int32_t> Keys(const OFI::ValueConstraintMap& kmap) {
  std::vector<int32_t> v;
  for (const auto& kr : kmap) v.push_back(kr.first.GetValueEnum());
  return v;
}
// Builds the pointer type that the host's setters and SetPreviousValue take. ConstOption below
// wraps the same kind of value as the ValuePtr that the judging, satisfiability and support
// questions take.
OdqSharedPtr<AttributeValue> Option(DM::tagValueEnum e) { return OdqSharedPtr<AttributeValue>(new OptionValue(ValueId(e))); }
ValuePtr ConstOption(DM::tagValueEnum e) { return ValuePtr(new OptionValue(ValueId(e))); }

// An option feature made by the host, with supported values.
class OptionRig : public ConstraintRig {
 public:
  // The four default values are the A, B, C and D of the case names and comments below, in this
  // order: A is the colour mode, B monochrome grayscale, C pure black and D composite. With
  // fRequired left false the wildcard joins them, so a default rig lists five keys. Tests that
  // depend on a complement, such as "all but B", count on exactly this list.
  explicit OptionRig(const std::vector<DM::tagValueEnum>& kolSupported = {DM::VAL_MS_COLOR_MODE_COLOR,
                                                                          DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
                                                                          DM::VAL_NEUTRAL_GRAY_PURE_BLK,
                                                                          DM::VAL_NEUTRAL_GRAY_COMPOSITE},
                     bool fRequired = false, const SettingIdentifier& kroSetting = At(DM::FEAT_MEDIA_TYPE))
      : oSetting(kroSetting) {
    // The host learns the supported values and the required flag before the feature info is
    // requested, so the info is made against a host that already knows both.
    Host().SetSupportedValues(oSetting, Ids(kolSupported));
    Host().SetRequired(oSetting, fRequired);
    shpoInfo = Host().GetFeatureInfo(oSetting, true);
    // The cast gives null if the host made another kind of feature info. Only the first test
    // asserts on that; the others dereference poInfo directly and so rely on the factory choosing
    // the option kind.
    poInfo = dynamic_cast<OFI*>(shpoInfo.get());
  }
  // Asks the host and not the feature info, so it shows what was really written and not a cached
  // value. A missing value is mapped to VAL_UNSPECIFIED, which lets tests compare "no value" like
  // any other. The cast assumes that whatever is stored at this setting is an OptionValue.
  DM::tagValueEnum Current() {
    const OdqSharedPtr<AttributeValue> shpo = Host().GetCurrentValue(oSetting);
    return shpo ? static_cast<const OptionValue&>(*shpo).GetValueIdValueIncludeUnspecified().GetValueEnum()
                : DM::VAL_UNSPECIFIED;
  }
  // Stores the wildcard as a null pointer and not as an OptionValue holding VAL_UNSPECIFIED;
  // Current() maps the null back, so the two are a matching pair.
  void SetCurrent(DM::tagValueEnum e) {
    if (e == DM::VAL_UNSPECIFIED)
      Host().SetValue(oSetting, OdqSharedPtr<AttributeValue>());
    else
      Host().SetValue(oSetting, Option(e));
    // The host was written directly, behind the back of the feature info. Without this the info
    // could go on judging against a value it had read earlier.
    poInfo->ClearCurrentValueCache();
  }
  // Makes a constraint whose target is a condition on this rig's feature and whose trigger is on
  // eTrigger. Adding it changes no value and files nothing about the values; tests follow up with
  // Satisfy or one of the Record calls. The returned pointer serves as the key under which the
  // feature info files the constraint's effects, hence the many count(po) checks.
  ConstraintMkII* Add(DM::tagFeatureEnum eTrigger, DM::tagComparisonEnum eComparison, DM::tagValueEnum eValue,
                      const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions(),
                      const ConditionOptions& kroConditionOptions = ConditionOptions()) {
    return AddOn(shpoInfo, eTrigger, Condition(ConstrainableFeature(oSetting), eComparison, ValueId(eValue), kroConditionOptions),
                 kroOptions);
  }
  // Runs the solver on this feature for one constraint. eMode is the state wanted for the
  // condition, and a state out of force, such as CONDITION_UNDETERMINED, releases it.
  // fAllowRestricted lets a value be written although another constraint restricts it,
  // fBookkeepingOnly records the effects without writing, and poBlocking receives the priority of
  // what stood in the way when the call is refused.
  bool Satisfy(ConstraintMkII* po, DM::ConditionStateEnum eMode, bool fAllowRestricted = false,
               bool fBookkeepingOnly = false, FeaturePriority* poBlocking = nullptr) {
    return SatisfyOn(*poInfo, po, eMode, fAllowRestricted, fBookkeepingOnly, poBlocking);
  }
  // Files a restriction of the value (the trigger's constraint NOT_EQUAL_TO it).
  ConstraintMkII* Restrict(DM::tagFeatureEnum eTrigger, DM::tagValueEnum eValue,
                           const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    ConstraintMkII* po = Add(eTrigger, DM::NOT_EQUAL_TO, eValue, kroOptions);
    // Bookkeeping only: the restriction is filed, but the current value stays even if it is the
    // one being restricted. Tests can therefore set up blockers without disturbing their starting
    // value.
    Satisfy(po, DM::CONDITION_SATISFIED, false, true);
    return po;
  }
  // Judges a condition with a single value against the feature's present state. It neither adds a
  // constraint nor changes the host's value.
  FI::ConditionSatisfiedEnum Judge(DM::tagComparisonEnum eComparison, DM::tagValueEnum eValue,
                                   const ConditionOptions& kroOptions = ConditionOptions()) {
    return poInfo->IsConditionSatisfied(eComparison, {ConstOption(eValue)}, kroOptions);
  }

  // At(DM::FEAT_MEDIA_TYPE) unless the test passes another setting. Many tests name that default
  // directly when they talk to the host, so changing the default argument would detach them from
  // their rig.
  SettingIdentifier oSetting;
  OdqSharedPtr<FeatureInfo> shpoInfo;
  // A typed view of the object that shpoInfo holds; it owns nothing and must not outlive the rig.
  OFI* poInfo;
};

// ---- Supported values and their records ----

TEST_F(OptionFeatureInfoTest, TheFactoryMakesTheOptionKindAndTheWildcardIsListedUnlessRequired) {
  // The two rigs differ only in the required flag, so any difference in their answers comes from
  // it.
  OptionRig oFree({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, false),
      oRequired({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, true);
  for (OptionRig* po : {&oFree, &oRequired}) ASSERT_NE(po->poInfo, nullptr);
  EXPECT_EQ(oFree.poInfo->GetDerivedClassEnum(), FI::OPTION_FEATURE_INFO);
  EXPECT_EQ(Keys(oFree.poInfo->GetSupportedValues()),
            (std::vector<int32_t>{DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}));
  EXPECT_EQ(Keys(oRequired.poInfo->GetSupportedValues()),
            (std::vector<int32_t>{DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}));
  // A null value stands for the wildcard. It is supported where the wildcard is listed, on the
  // free feature, and refused on the required one, just as an explicit VAL_UNSPECIFIED is.
  EXPECT_TRUE(oFree.poInfo->IsValueSupported(ValuePtr()));
  EXPECT_FALSE(oRequired.poInfo->IsValueSupported(ValuePtr()));
  EXPECT_FALSE(oRequired.poInfo->IsValueSupported(ConstOption(DM::VAL_UNSPECIFIED)));
  // Refusing the wildcard is an ordinary answer and must not leave a report, unlike the wrong kind
  // of value below.
  EXPECT_EQ(CountReports(u"not available"), 0u);
  // Another kind of value is reported and unsupported.
  EXPECT_FALSE(oFree.poInfo->IsValueSupported(Int(3)));
  EXPECT_EQ(CountReports(u"AVTE_OPTION"), 1u);
}

TEST_F(OptionFeatureInfoTest, RunTimeValuesAreSupportedOnlyWithUserDefinedValues) {
  struct Case {
    int32_t iValue;
    bool fUserDefined;
    bool fExpected;
  };
  // The first two rows show that a run-time value depends on the flag alone. The third takes the
  // last built-in value: it is not in the rig's list, and the flag does not help it because it is
  // not a run-time value. The fourth shows that a listed value needs no flag.
  const Case kaCases[] = {{DM::VAL_FIRST_DYNAMIC_ENUM_VALUE, true, true},
                          {DM::VAL_FIRST_DYNAMIC_ENUM_VALUE, false, false},
                          {DM::VAL_LAST_BUILT_IN_ENUM_VALUE, true, false},
                          {DM::VAL_MS_COLOR_MODE_COLOR, false, true}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.iValue << (c.fUserDefined ? " with" : " without") << " user-defined values");
    OptionRig r;
    // The flag is set after the feature info has been made, so the answer must follow the host's
    // later state and not one fixed at creation.
    r.Host().SetUserDefinedValuesSupported(At(DM::FEAT_MEDIA_TYPE), c.fUserDefined);
    EXPECT_EQ(r.poInfo->IsValueSupported(ConstOption(static_cast<DM::tagValueEnum>(c.iValue))), c.fExpected);
  }
}

// A condition is satisfiable when at least one value the feature can take would meet it. The
// current value plays no part; no case sets one. Each row is asked in the single-value form and in
// the set form, which may differ when the set holds several values.
TEST_F(OptionFeatureInfoTest, Satisfiability) {
  struct Case {
    const char* pszName;
    std::vector<DM::tagValueEnum> olSupported;
    bool fRequired, fUserDefined;
    DM::tagComparisonEnum eComparison;
    ValSet oValues;
    bool fSingle, fSet;  // single-value form (first value), set form
  };
  // In the first row the required feature offers only A, so "not A" leaves nothing; in the second,
  // user-defined values open other choices and the answer turns to true. In the last row the free
  // feature offers the wildcard and A: the set form excludes both and fails, while the single form
  // excludes just one of them and still finds the other.
  const Case kaCases[] = {
      {"!= the only value", {DM::VAL_MS_COLOR_MODE_COLOR}, true, false, DM::NOT_EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_COLOR), false, false},
      {"!= the only value, user-defined", {DM::VAL_MS_COLOR_MODE_COLOR}, true, true, DM::NOT_EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_COLOR), true, true},
      {"!= one of two", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, true, false, DM::NOT_EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_COLOR), true, true},
      {"!= nothing supported", {}, true, false, DM::NOT_EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_COLOR), false, false},
      {"== unlisted", {DM::VAL_MS_COLOR_MODE_COLOR}, false, false, DM::EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), false, false},
      {"== the wildcard, required", {DM::VAL_MS_COLOR_MODE_COLOR}, true, false, DM::EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED), false, false},
      {"== the wildcard, not required", {DM::VAL_MS_COLOR_MODE_COLOR}, false, false, DM::EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED), true, true},
      {"!= {wildcard, A} on a free feature", {DM::VAL_MS_COLOR_MODE_COLOR}, false, false, DM::NOT_EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_COLOR), true, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r(c.olSupported, c.fRequired);
    r.Host().SetUserDefinedValuesSupported(At(DM::FEAT_MEDIA_TYPE), c.fUserDefined);
    // The single form takes whichever value the set's iterator yields first. For the row with two
    // values either choice gives the expected true: without the wildcard A remains, and without A
    // the wildcard remains.
    const DM::tagValueEnum eFirst = c.oValues.GetIterator().GetItemThenIncrement().GetValueEnum();
    EXPECT_EQ(r.poInfo->IsConditionSatisfiable(c.eComparison, {ConstOption(eFirst)}, CO()), c.fSingle);
    EXPECT_EQ(r.poInfo->IsConditionSatisfiable(c.eComparison, c.oValues), c.fSet);
  }
  // An ordering comparison has no meaning here: it is answered with false and reported once.
  // IsConditionSatisfied, tested further down, answers the same operator with CONDITION_SATISFIED.
  OptionRig r;
  EXPECT_FALSE(r.poInfo->IsConditionSatisfiable(DM::LESS_THAN, ValSet(DM::VAL_MS_COLOR_MODE_COLOR)));
  EXPECT_EQ(CountReports(u"Encountered a comparison enum that was not expected."), 1u);
}

// Checks where a disabling constraint is filed. Depending on its options it lands on the whole
// feature or on single values, and IN_SET or NOT_IN_SET decides which side of the set is hit. A
// second call with the condition no longer satisfied has to take the constraint off the feature
// and off the wildcard again.
TEST_F(OptionFeatureInfoTest, DisableConditionsDisableValuesOrTheFeature) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    DM::tagSetIncludeOrExcludeEnum eInclude;
    std::vector<int32_t> vDisabled;
    bool fFeatureDisabled;
  };
  // The set is {A, B} in each row. DBE_DISABLE_CONTROLS disables the feature and leaves the values
  // alone. The default options disable A and B themselves. NOT_IN_SET takes the complement within
  // the five listed keys, which is the wildcard, C and D.
  const Case kaCases[] = {
      {"controls", DM::DBE_DISABLE_CONTROLS, DM::IN_SET, {}, true},
      {"values in the set", ConstraintMkIIOptions(), DM::IN_SET, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, false},
      {"values outside the set", DM::DBE_DISABLE_VALUES_ONLY, DM::NOT_IN_SET, {DM::VAL_UNSPECIFIED, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_NEUTRAL_GRAY_COMPOSITE}, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r;
    // The constraint supplies its identity and its options. The values to disable come from oSet
    // and eInclude in the next call, not from the A named in the constraint's own condition.
    ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR, c.oOptions);
    const ValSet oSet(DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
    r.poInfo->UpdateDisablingConstraint(DM::CONDITION_SATISFIED, po, oSet, c.eInclude);
    std::vector<int32_t> vDisabled;
    for (const auto& kr : r.poInfo->GetSupportedValues())
      if (!kr.second.empty()) vDisabled.push_back(kr.first.GetValueEnum());
    EXPECT_EQ(vDisabled, c.vDisabled);
    EXPECT_EQ(r.poInfo->GetDisablingConstraints().count(po) != 0, c.fFeatureDisabled);
    // Disabling the wildcard must also be noted as a hard restriction of "unspecified". Looking at
    // the front is enough because the map lists VAL_UNSPECIFIED before the other values; only the
    // third row has it there.
    EXPECT_EQ(r.poInfo->GetHardUnspecifiedRestrictions().count(po) != 0,
              !c.vDisabled.empty() && c.vDisabled.front() == DM::VAL_UNSPECIFIED);
    // The condition holds while the values it names are disabled.
    EXPECT_EQ(r.poInfo->IsConditionSatisfiedBasedOnRestrictedValues(oSet, c.eInclude), !c.vDisabled.empty());
    // The release passes the same constraint, set and side as the call that put the disabling in
    // force; only the state differs.
    r.poInfo->UpdateDisablingConstraint(DM::CONDITION_NOT_SATISFIED, po, oSet, c.eInclude);
    EXPECT_TRUE(r.poInfo->GetDisablingConstraints().empty());
    EXPECT_TRUE(r.poInfo->GetHardUnspecifiedRestrictions().empty());
  }
  OptionRig r;
  // With no values named there is nothing that could fail to be disabled, so the empty set is
  // satisfied even on a fresh rig. Naming A on the same rig fails, since nothing disables A.
  EXPECT_TRUE(r.poInfo->IsConditionSatisfiedBasedOnRestrictedValues(ValSet(), DM::IN_SET));
  EXPECT_FALSE(r.poInfo->IsConditionSatisfiedBasedOnRestrictedValues(ValSet(DM::VAL_MS_COLOR_MODE_COLOR), DM::IN_SET));
}

// Restricting the target to "== B" files the constraint under everything except B. As just one
// value is left to choose, the constraint also disables the feature as a whole and counts as a
// hard restriction of the wildcard. The test then repeats, upholds and releases the same
// restriction.
TEST_F(OptionFeatureInfoTest, ARestrictionToOneValueDisablesTheOthersAndTheFeature) {
  for (const bool fRequest : {false, true}) {
    SCOPED_TRACE(fRequest ? "with a message request" : "without a message request");
    OptionRig r;
    ConstraintMkIIOptions oOptions;
    // The request changes nothing in what gets disabled. It matters only for the reports when the
    // restriction is recorded a second time.
    if (fRequest) oOptions.SetConstraintMsgRequest(ConstraintMkIIOptions::MsgRequestPtr(new Request()));
    ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, oOptions);
    r.poInfo->RecordValueRestrictions(DM::CONDITION_SATISFIED, DM::EQUAL_TO,
                                      ValSet(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), po);
    std::vector<int32_t> vDisabled;
    for (const auto& kr : r.poInfo->GetSupportedValues())
      if (kr.second.count(po) != 0) vDisabled.push_back(kr.first.GetValueEnum());
    EXPECT_EQ(vDisabled, (std::vector<int32_t>{DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_NEUTRAL_GRAY_PURE_BLK,
                                               DM::VAL_NEUTRAL_GRAY_COMPOSITE}));
    EXPECT_EQ(r.poInfo->GetDisablingConstraints().count(po), 1u);
    EXPECT_EQ(r.poInfo->GetHardUnspecifiedRestrictions().count(po), 1u);
    const size_t uiReports = r.Host().GetReports().size();
    EXPECT_EQ(uiReports, 3u);  // options, unspecified and feature state
    // Recording the same restriction again is silent without a message request: the count stays at
    // 3. With a request two more reports follow, so the count goes from 3 to 5.
    r.poInfo->RecordValueRestrictions(DM::CONDITION_SATISFIED, DM::EQUAL_TO,
                                      ValSet(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), po);
    EXPECT_EQ(r.Host().GetReports().size(), fRequest ? uiReports + 2 : uiReports);
    // Mode 3 changes nothing; any other mode out of force releases.
    r.poInfo->RecordValueRestrictions(DM::CONDITION_SATISFIED_ALWAYS, DM::EQUAL_TO,
                                      ValSet(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), po);
    EXPECT_EQ(r.poInfo->GetDisablingConstraints().count(po), 1u);
    r.poInfo->RecordValueRestrictions(DM::CONDITION_NOT_SATISFIED, DM::EQUAL_TO,
                                      ValSet(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), po);
    EXPECT_TRUE(r.poInfo->GetDisablingConstraints().empty());
    // Release must clear the constraint from each value as well as from the feature; one entry
    // left behind would keep that value restricted with no constraint in force.
    for (const auto& kr : r.poInfo->GetSupportedValues()) EXPECT_TRUE(kr.second.empty());
  }
}

// The side of the set that gets marked depends on whether this feature holds the target or the
// trigger of the constraint and on the state wanted. A value is marked when choosing it would work
// against that state. None of the rows may disable the feature as a whole.
TEST_F(OptionFeatureInfoTest, DefaultRestrictionsAndTriggerSidesMarkTheirSideOfTheSet) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    bool fTarget;
    DM::tagComparisonEnum eComparison;
    DM::ConditionStateEnum eMode;
    std::vector<int32_t> vMarked;
  };
  // To make the trigger "== A" fail, A itself must be avoided, so A is marked. To make "!= A"
  // fail, everything but A must be avoided, so the wildcard, B, C and D are marked. That leaves
  // only A, yet the feature stays enabled, unlike the target restricted to one value in the test
  // above. A trigger that is to hold marks nothing.
  const Case kaCases[] = {
      {"target != {A}", ConstraintMkIIOptions(), true, DM::NOT_EQUAL_TO, DM::CONDITION_SATISFIED, {DM::VAL_MS_COLOR_MODE_COLOR}},
      {"trigger == {A}, to fail", ConstraintMkIIOptions(), false, DM::EQUAL_TO, DM::CONDITION_NOT_SATISFIED, {DM::VAL_MS_COLOR_MODE_COLOR}},
      {"trigger != {A}, to fail", ConstraintMkIIOptions(), false, DM::NOT_EQUAL_TO, DM::CONDITION_NOT_SATISFIED, {DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_NEUTRAL_GRAY_COMPOSITE}},
      {"trigger == {A}, to hold", ConstraintMkIIOptions(), false, DM::EQUAL_TO, DM::CONDITION_SATISFIED, {}},
      {"default restriction, target != {A}", DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION, true, DM::NOT_EQUAL_TO, DM::CONDITION_SATISFIED, {DM::VAL_MS_COLOR_MODE_COLOR}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r;
    ConstraintMkII* po = nullptr;
    if (c.fTarget) {
      po = r.Add(kMediaCol, c.eComparison, DM::VAL_MS_COLOR_MODE_COLOR, c.oOptions);
    } else {  // this feature's condition is the trigger
      // Add can only place this feature on the target side, so the trigger case is built by hand:
      // this feature's condition goes in first as the trigger, and the presence of kMediaCol
      // second as the target. The infos of both features are handed over, trigger first.
      const std::vector<OdqSharedPtr<FeatureInfo>> vInfos{r.shpoInfo, r.Host().GetFeatureInfo(At(kMediaCol), true)};
      r.vpoConstraints.emplace_back(new ConstraintMkII(
          &r.oEngine.Get(),
          *Condition(ConstrainableFeature(DM::FEAT_MEDIA_TYPE), c.eComparison, ValueId(DM::VAL_MS_COLOR_MODE_COLOR))
               .GetICondition(),
          *enginetest::Present(kMediaCol).GetICondition(), c.oOptions, CXString(), CXString(), CXString(),
          vInfos));
      // The rig's list keeps the constraint, so this raw pointer stays usable for the rest of the
      // loop body.
      po = r.vpoConstraints.back().get();
    }
    r.poInfo->RecordValueRestrictions(c.eMode, c.eComparison, ValSet(DM::VAL_MS_COLOR_MODE_COLOR), po);
    // A default restriction is kept in a map of its own, so that the solver can treat it as weaker
    // than a real one. The marks have to be looked up in the map that fits the constraint's type.
    const bool fDefault = po->GetConstraintOptions().GetConstraintType() == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION;
    std::vector<int32_t> vMarked;
    for (const auto& kr : fDefault ? r.poInfo->GetDefaultRestrictedValues() : r.poInfo->GetSupportedValues())
      if (kr.second.count(po) != 0) vMarked.push_back(kr.first.GetValueEnum());
    EXPECT_EQ(vMarked, c.vMarked);
    EXPECT_TRUE(r.poInfo->GetDisablingConstraints().empty());
  }
}

// With the second argument true, the effects are removed only if the trigger does not hold; with
// false they go regardless. The test first makes the trigger hold to show that the effects
// survive, then removes them unconditionally.
TEST_F(OptionFeatureInfoTest, ForgettingAConstraintWaitsForItsTriggerWhenAsked) {
  OptionRig r;
  ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  r.poInfo->RecordValueRestrictions(DM::CONDITION_SATISFIED, DM::EQUAL_TO,
                                    ValSet(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), po);
  r.Host().SetPresent(At(kMediaCol), true);
  r.poInfo->RemoveConstraintEffects(po, true);  // the trigger holds (state 2)
  EXPECT_EQ(r.poInfo->GetDisablingConstraints().count(po), 1u);
  EXPECT_EQ(r.poInfo->GetSupportedValues().at(ValueId(DM::VAL_MS_COLOR_MODE_COLOR)).count(po), 1u);
  // Recording the restriction has already produced reports. Clearing them here makes the two
  // counts below belong to the removal alone: one change of the options' state and one of the
  // feature's state.
  r.Host().ClearRecords();
  r.poInfo->RemoveConstraintEffects(po, false);
  EXPECT_TRUE(r.poInfo->GetDisablingConstraints().empty());
  EXPECT_TRUE(r.poInfo->GetSupportedValues().at(ValueId(DM::VAL_MS_COLOR_MODE_COLOR)).empty());
  EXPECT_EQ(r.Host().CountReports(At(DM::FEAT_MEDIA_TYPE), DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED), 1u);
  EXPECT_EQ(r.Host().CountReports(At(DM::FEAT_MEDIA_TYPE), DM::FEAT_CHANGE_STATE_CHANGED), 1u);
}

// Covers two independent questions: how preferences are filed and dropped, and when a set of
// unsupported values leaves the feature with nothing to offer.
TEST_F(OptionFeatureInfoTest, PreferencesAndOnlyUnsupportedValues) {
  OptionRig r;
  ConstraintMkII* po = r.Add(kMediaCol, DM::NOT_EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR, DM::CT_INTERATTRIBUTE_PREFERENCE);
  // A preference for "!= A" prefers everything else that is listed: the wildcard, B, C and D. The
  // always state puts it in force. Because the wildcard is among the preferred values, the
  // constraint also appears in the separate record for "unspecified".
  r.poInfo->RecordValuePreferences(DM::CONDITION_SATISFIED_ALWAYS, DM::NOT_EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_COLOR),
                                   po);
  EXPECT_EQ(Keys(r.poInfo->GetPreferredValues()),
            (std::vector<int32_t>{DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK,
                                  DM::VAL_NEUTRAL_GRAY_COMPOSITE}));
  EXPECT_EQ(r.poInfo->GetUnspecifiedPreferences().count(po), 1u);
  r.poInfo->RecordValuePreferences(DM::CONDITION_NOT_SATISFIED, DM::NOT_EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_COLOR), po);
  EXPECT_TRUE(r.poInfo->GetPreferredValues().empty());
  EXPECT_TRUE(r.poInfo->GetUnspecifiedPreferences().empty());
  // Preferences steer the solver but disable nothing, so neither recording nor dropping them is
  // reported to the host.
  EXPECT_TRUE(r.Host().GetReports().empty());

  // The answer is true when the given set covers each value the feature lists. All five keys give
  // true; leaving out D leaves one usable value and gives false.
  EXPECT_TRUE(r.poInfo->InvolvesOnlyUnsupportedValues(ValSet(DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_COLOR,
                                                             DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
                                                             DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_NEUTRAL_GRAY_COMPOSITE)));
  EXPECT_FALSE(r.poInfo->InvolvesOnlyUnsupportedValues(
      ValSet(DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK)));
  // A required feature without values lists nothing, not even the wildcard, so the empty set
  // already covers it.
  OptionRig oNone({}, true);
  EXPECT_TRUE(oNone.poInfo->InvolvesOnlyUnsupportedValues(ValSet()));
  // A value of the user's own is never only unsupported.
  OptionRig oUser;
  oUser.Host().SetUserDefinedValuesSupported(At(DM::FEAT_MEDIA_TYPE), true);
  // The current value is now a run-time one outside the list. The set covers all five listed keys,
  // as in the first question above, but the answer changes because of this value.
  oUser.SetCurrent(DM::VAL_FIRST_DYNAMIC_ENUM_VALUE);
  EXPECT_FALSE(oUser.poInfo->InvolvesOnlyUnsupportedValues(ValSet(DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_COLOR,
                                                                  DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
                                                                  DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_NEUTRAL_GRAY_COMPOSITE)));
}

// ---- User-interface states ----

class OptionStatesTest : public OptionFeatureInfoTest {
 protected:
  // Earlier text state is dropped before the English texts are loaded, and TearDown drops it
  // again, so the tests of this fixture neither inherit texts nor leave any behind. If loading
  // fails, the fatal assertion keeps the test body from running, where it would only produce
  // misleading text mismatches.
  void SetUp() override {
    OptionFeatureInfoTest::SetUp();
    TextResourceLoader::ForgetThreadsForTesting();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }
};

// Two levels of text are checked. Each disabled value gets its own state, with a message only if
// its constraint carries one, while the two output strings gather the texts of the disabling
// constraints for the whole query, each distinct text once.
TEST_F(OptionStatesTest, DisabledValuesGetTheirStateAndTheTextsComeOnce) {
  struct Case {
    const char* pszName;
    unsigned int uiFirstInfo, uiSecondInfo;
    bool fRequest;
    const char16_t* pszInfo;
  };
  // The number identifies a text resource, and 0 means no text. With 123 twice, "Bypass Tray"
  // appears once. With 123 and 127 the two texts are joined with an empty line between them. In
  // the third row neither constraint has a text, so even the "old" contents must give way to an
  // empty string.
  const Case kaCases[] = {
      {"one text twice", 123, 123, false, u"Bypass Tray"},
      {"two texts", 123, 127, false, u"Bypass Tray\n\nTray 7"},
      {"no text, a message request", 0, 0, true, u""},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r;
    ConstraintMkIIOptions oFirst(c.uiFirstInfo), oSecond(c.uiSecondInfo);
    if (c.fRequest) oFirst.SetConstraintMsgRequest(ConstraintMkIIOptions::MsgRequestPtr(new Request()));
    // A and B are restricted by constraints on different triggers, made in this order; the order
    // decides how the texts are joined.
    const ConstraintMkII* kpoFirst = r.Restrict(kMediaCol, DM::VAL_MS_COLOR_MODE_COLOR, oFirst);
    const ConstraintMkII* kpoSecond = r.Restrict(kTrc, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, oSecond);
    // This constraint is filed under C like the others, but its option says it disables nothing. C
    // must therefore come out enabled in spite of having a constraint.
    r.Restrict(kFinishingsCol, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::DBE_DISABLE_NOTHING);
    std::vector<InterpretedState> vStates;
    CXString csInfo(u"old"), csCbr(u"old");
    // The last value, 9999, is neither listed by the rig nor known to it. It still gets a state,
    // so the results line up one to one with the values asked for.
    r.poInfo->GetInterpretedStatesOfValues(
        Ids({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_NEUTRAL_GRAY_COMPOSITE,
             static_cast<DM::tagValueEnum>(9999)}),
        vStates, true, csInfo, csCbr);
    ASSERT_EQ(vStates.size(), 5u);
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const InterpretedState& kro = vStates[i];
      EXPECT_TRUE(kro.IsDisabled());
      EXPECT_FALSE(kro.IsCleared() || kro.IsHidden());
      const bool fInfo = (i == 0 ? c.uiFirstInfo : c.uiSecondInfo) != 0;
      EXPECT_EQ(Str(kro.GetInfoBtnMsg()), fInfo ? u"TESTING: INFO BTN MSG" : u"");
      // Only the first constraint carries the request, so only A's state may show this message.
      EXPECT_EQ(Str(kro.GetCbrBtnMsg()), c.fRequest && i == 0 ? u"TESTING: CBR MSG" : u"");
      EXPECT_EQ(kro.GetMaxConstrainingFeatPriority(), 10000000);
    }
    // C's only constraint disables nothing; D is free; 9999 is unsupported.
    for (size_t i = 2; i < 5; ++i) {
      EXPECT_FALSE(vStates[i].IsDisabled());
      EXPECT_FALSE(vStates[i].HasInfoBtnMsg());
      EXPECT_EQ(vStates[i].GetMaxConstrainingFeatPriority(), 10000000);
    }
    // Texts are gathered in the constraints' order of making, whatever their
    // addresses.
    ASSERT_LT(kpoFirst->GetConstraintNumber(), kpoSecond->GetConstraintNumber());
    const std::u16string sExpected(c.pszInfo);
    EXPECT_EQ(Str(csInfo), sExpected);
    // Without a generator for the request, the request gives no text.
    EXPECT_EQ(Str(csCbr), u"");
  }
}

// The counterpart of the test above. When none of the values asked for is disabled, both strings
// keep what the caller put in them, so a caller cannot take a non-empty string as proof that
// something is disabled.
TEST_F(OptionStatesTest, WithoutDisablingConstraintsTheTextsStay) {
  OptionRig r;
  // The vector starts with one disabled state. The query appends and does not clear, so two values
  // give 1 + 2 = 3 entries, and the new ones are at indexes 1 and 2.
  std::vector<InterpretedState> vStates{InterpretedState(true, CXString(), CXString())};
  CXString csInfo(u"old"), csCbr(u"old");
  r.poInfo->GetInterpretedStatesOfValues(Ids({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}), vStates,
                                         true, csInfo, csCbr);
  ASSERT_EQ(vStates.size(), 3u);
  EXPECT_FALSE(vStates[1].IsDisabled() || vStates[2].IsDisabled());
  EXPECT_EQ(Str(csInfo), u"old");
  EXPECT_EQ(Str(csCbr), u"old");
}

// ---- Judging ----

TEST_F(OptionFeatureInfoTest, JudgingAgainstTheCurrentValue) {
  struct Case {
    const char* pszName;
    std::vector<DM::tagValueEnum> olSupported;
    bool fRequired, fImmutable, fStateOnly;
    DM::tagComparisonEnum eComparison;
    DM::tagValueEnum eValue;
    FI::ConditionSatisfiedEnum eExpected;
  };
  // The current value is A throughout. The answer is the "always" one when the feature has no
  // other value to go to: it is required with A alone, required with an empty list, or immutable.
  // Without the required flag the wildcard remains as a way out, so the same condition is merely
  // satisfied. The state-only flag takes away the effect of immutability.
  const Case kaCases[] = {
      {"== current, several values", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, true, false, false, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR, FI::CONDITION_SATISFIED},
      {"== current, its only value, required", {DM::VAL_MS_COLOR_MODE_COLOR}, true, false, false, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR, FI::CONDITION_SATISFIED_ALWAYS},
      {"== current, only value, not required", {DM::VAL_MS_COLOR_MODE_COLOR}, false, false, false, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR, FI::CONDITION_SATISFIED},
      {"!= current", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, false, false, false, DM::NOT_EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR, FI::CONDITION_NOT_SATISFIED},
      {"== another", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, false, false, false, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, FI::CONDITION_NOT_SATISFIED},
      {"immutable", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, false, true, false, DM::NOT_EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, FI::CONDITION_SATISFIED_ALWAYS},
      {"immutable but state-only", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, false, true, true, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR, FI::CONDITION_SATISFIED},
      {"nothing listed but the wildcard", {}, false, false, false, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR, FI::CONDITION_SATISFIED},
      {"nothing listed, required", {}, true, false, false, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR, FI::CONDITION_SATISFIED_ALWAYS},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r(c.olSupported, c.fRequired);
    r.Host().SetImmutable(At(DM::FEAT_MEDIA_TYPE), c.fImmutable);
    r.Host().SetStateOnly(At(DM::FEAT_MEDIA_TYPE), c.fStateOnly);
    // The value is set after the flags, so that any narrowing that a change causes on an immutable
    // feature already sees them. A is used even in the rows that do not list it.
    r.SetCurrent(DM::VAL_MS_COLOR_MODE_COLOR);
    EXPECT_EQ(r.poInfo->GetCurrentValueId().GetValueEnum(), DM::VAL_MS_COLOR_MODE_COLOR);
    EXPECT_EQ(r.Judge(c.eComparison, c.eValue), c.eExpected);
  }
  // A fixed feature offers only its current value after a change.
  OptionRig r;
  r.Host().SetImmutable(At(DM::FEAT_MEDIA_TYPE), true);
  r.SetCurrent(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  EXPECT_EQ(Keys(r.poInfo->GetSupportedValues()), std::vector<int32_t>{DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE});
  // Dropping the capability states brings the complete list back, wildcard included, although the
  // feature is still immutable. The narrowing to B came with the change of value and is not
  // applied by rebuilding the list.
  r.poInfo->ClearCapabilityStates();
  EXPECT_EQ(Keys(r.poInfo->GetSupportedValues()),
            (std::vector<int32_t>{DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
                                  DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_NEUTRAL_GRAY_COMPOSITE}));
}

// A malformed comparison is reported once and then treated as satisfied, so such a constraint does
// not count as violated here. IsConditionSatisfiable answers the same operator with false; keep
// the two apart when changing either.
TEST_F(OptionFeatureInfoTest, OnlyEqualityIsAnOptionComparison) {
  OptionRig r;
  EXPECT_EQ(r.Judge(DM::LESS_THAN, DM::VAL_MS_COLOR_MODE_COLOR), FI::CONDITION_SATISFIED);
  EXPECT_EQ(CountReports(u"Malformed constraint:  Option conditions can only use operators { ==, != }."), 1u);
}

TEST_F(OptionFeatureInfoTest, APageSettingWithoutValueIsJudgedOnTheJobLevel) {
  // The rig stands on a page-level setting and gives it no value. The same feature at job level is
  // set up separately below and is the only one that holds a value.
  const SettingIdentifier oPage(kCoverFront, DM::FEAT_MEDIA_TYPE);
  OptionRig r({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, false, oPage);
  r.Host().SetSupportedValues(At(DM::FEAT_MEDIA_TYPE),
                              Ids({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}));
  // The remaining checks make sense only if the page's info has found its job-level counterpart,
  // so the test stops here otherwise.
  ASSERT_TRUE(r.poInfo->GetJobLevelFeatureInfo());
  r.Host().SetValue(At(DM::FEAT_MEDIA_TYPE), Option(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE));
  struct Case {
    const char* pszName;
    CO oOptions;
    DM::tagValueEnum eValue;
    FI::ConditionSatisfiedEnum eExpected;
  };
  // By default a page without a value borrows the job's B: "== B" holds, with an answer that names
  // the job level as the source, and "== wildcard" fails. With USE_UNSPECIFIED the page's missing
  // value itself is judged as the wildcard, which turns both answers round.
  const Case kaCases[] = {
      {"job level, == its value", CO(), DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
       FI::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE},
      {"job level, == the wildcard", CO(), DM::VAL_UNSPECIFIED, FI::CONDITION_NOT_SATISFIED},
      {"own value, == the job-level value", CO(CO::USE_UNSPECIFIED), DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
       FI::CONDITION_NOT_SATISFIED},
      {"own value, == the wildcard", CO(CO::USE_UNSPECIFIED), DM::VAL_UNSPECIFIED, FI::CONDITION_SATISFIED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(r.Judge(DM::EQUAL_TO, c.eValue, c.oOptions), c.eExpected);
  }
}

// ---- Capability constraints ----

TEST_F(OptionFeatureInfoTest, CapabilityConstraintsNarrowTheCapabilities) {
  typedef FakeConstraintHost FH;
  struct Case {
    const char* pszName;
    std::vector<DM::tagValueEnum> vListed;
    DM::tagComparisonEnum eComparison;
    ValSet oValues;
    bool fSetForm;
    ConstraintMkIIOptions oOptions;
    bool fRequired, fSupported;
    std::vector<FH::CapabilityChangeEnum> vExpected;
    std::vector<int32_t> vRemoved;  // by the first removal
    std::vector<int32_t> vLeft;     // listed afterwards
  };
  // Take "== B" on a free feature listing A, B and C: the wildcard, A and C are removed, and as
  // the wildcard is gone the feature becomes required, leaving B. "== wildcard" rules out each
  // real value, so the feature is made unsupported and its list is left alone. In the set {A,
  // wildcard} the wildcard stays allowed, so B and C are removed but nothing becomes required.
  const Case kaCases[] = {
      {"== wildcard", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED), false, {}, false, true, {FH::CAP_MAKE_UNSUPPORTED}, {}, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}},
      {"== wildcard, unsupported", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED), false, {}, false, false, {}, {}, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}},
      {"== wildcard, prevented", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED), false, DM::CRE_PREVENT_CAPABILITY_REMOVAL, false, true, {}, {}, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}},
      {"== B", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), false, {}, false, true, {FH::CAP_REMOVE_OPTIONS, FH::CAP_MAKE_REQUIRED}, {DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, {DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}},
      {"== B, B alone", {DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, DM::EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), false, {}, true, true, {FH::CAP_REMOVE_OPTIONS, FH::CAP_MAKE_REQUIRED}, {}, {DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}},
      {"!= wildcard", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::NOT_EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED), false, {}, false, true, {FH::CAP_MAKE_REQUIRED}, {}, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}},
      {"!= B", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::NOT_EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), false, {}, false, true, {FH::CAP_REMOVE_OPTIONS}, {DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_NEUTRAL_GRAY_PURE_BLK}},
      {"set == {A, wildcard}", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_UNSPECIFIED), true, {}, false, true, {FH::CAP_REMOVE_OPTIONS}, {DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, {DM::VAL_MS_COLOR_MODE_COLOR}},
      {"set == {A}", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_COLOR), true, {}, false, true, {FH::CAP_REMOVE_OPTIONS, FH::CAP_MAKE_REQUIRED}, {DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, {DM::VAL_MS_COLOR_MODE_COLOR}},
      {"set == {A, B, C, wildcard}", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED, DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK), true, {}, false, true, {}, {}, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}},
      {"set != {wildcard}", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::NOT_EQUAL_TO, ValSet(DM::VAL_UNSPECIFIED), true, {}, false, true, {FH::CAP_MAKE_REQUIRED}, {}, {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}},
      {"set != {A, wildcard}", {DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, DM::NOT_EQUAL_TO, ValSet(DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_UNSPECIFIED), true, {}, false, true, {FH::CAP_REMOVE_OPTIONS, FH::CAP_MAKE_REQUIRED}, {DM::VAL_MS_COLOR_MODE_COLOR}, {DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r(c.vListed, c.fRequired);
    r.Host().SetSupported(At(DM::FEAT_MEDIA_TYPE), c.fSupported);
    const DM::tagValueEnum eFirst = c.oValues.GetIterator().GetItemThenIncrement().GetValueEnum();
    ConstraintMkII* po = r.Add(kMediaCol, c.eComparison, eFirst, c.oOptions);
    // The set form takes only the comparison and the values. The constraint, and with it the
    // option that prevents the removal, reaches the feature only through the single-value form.
    if (c.fSetForm)
      r.poInfo->RemoveCapabilities(c.eComparison, c.oValues);
    else
      r.poInfo->ProcessCapabilitiesConstraint(c.eComparison, {ConstOption(eFirst)}, CO(), po);
    std::vector<FH::CapabilityChangeEnum> vKinds;
    for (const auto& kr : r.Host().GetCapabilityChanges()) vKinds.push_back(kr.eKind);
    EXPECT_EQ(vKinds, c.vExpected);
    // Where options are removed, the removal comes before the feature is made required, so looking
    // at the first change is enough. In the other rows vRemoved is not compared. For "B alone" a
    // removal is still sent, with an empty list.
    if (!r.Host().GetCapabilityChanges().empty() && vKinds.front() == FH::CAP_REMOVE_OPTIONS) {
      std::vector<int32_t> vRemoved;
      for (const ValueId& ko : r.Host().GetCapabilityChanges().front().vValues) vRemoved.push_back(ko.GetValueEnum());
      EXPECT_EQ(vRemoved, c.vRemoved);
    }
    // The host's list never contains the wildcard, which is expressed by the required flag. That
    // is why VAL_UNSPECIFIED can appear among the removed values but not among those left.
    std::vector<int32_t> vLeft;
    for (const ValueId& ko : r.Host().GetSupportedValues(At(DM::FEAT_MEDIA_TYPE)))
      vLeft.push_back(ko.GetValueEnum());
    EXPECT_EQ(vLeft, c.vLeft);
  }
}

// ---- The solver ----

TEST_F(OptionFeatureInfoTest, TheDemandedValueIsWrittenUnlessRestricted) {
  struct Case {
    const char* pszName;
    bool fRestricted, fAllowRestricted, fExpected;
    DM::tagValueEnum eExpected;
  };
  const Case kaCases[] = {{"free", false, false, true, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE},
                          {"restricted", true, false, false, DM::VAL_MS_COLOR_MODE_COLOR},
                          {"restricted, override", true, true, true, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r;
    r.SetCurrent(DM::VAL_MS_COLOR_MODE_COLOR);
    // A constraint on another trigger restricts B, the very value demanded below. Without it
    // poBlocker is null, and it is read only in the refused case, where it exists.
    ConstraintMkII* poBlocker = c.fRestricted ? r.Restrict(kTrc, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE) : nullptr;
    ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
    // Clears what the setup left behind, so that the write counted below can only come from the
    // solver.
    r.Host().ClearRecords();
    FeaturePriority oBlocking;
    EXPECT_EQ(r.Satisfy(po, DM::CONDITION_SATISFIED, c.fAllowRestricted, false, &oBlocking), c.fExpected);
    EXPECT_EQ(r.Current(), c.eExpected);
    if (c.fExpected) {
      ASSERT_EQ(r.Host().GetWrites().size(), 1u);
      // The write carries the number of the constraint that caused it, so a change can be traced
      // back to its cause.
      EXPECT_EQ(r.Host().GetWrites().front().uiConstraintNumber, po->GetConstraintNumber());
      // The solver remembers A as the previous value when it writes B; the rollback test further
      // down depends on this.
      ASSERT_TRUE(r.poInfo->GetPreviousValue());
      EXPECT_EQ(OptionRig::IsUnspecifiedOptionValue(r.poInfo->GetPreviousValue().get()), false);
      EXPECT_TRUE(r.poInfo->GetPreviousValue()->IsEqual(OptionValue(ValueId(DM::VAL_MS_COLOR_MODE_COLOR))));
      // The target's restriction now disables the other values.
      EXPECT_EQ(r.poInfo->GetSupportedValues().at(ValueId(DM::VAL_NEUTRAL_GRAY_PURE_BLK)).count(po), 1u);
    } else {
      // A refusal must leave no write at all, not one that is undone later. The blocking priority
      // is that of the trigger of the constraint restricting B.
      EXPECT_TRUE(r.Host().GetWrites().empty());
      EXPECT_EQ(oBlocking.GetNumbers(), ConstraintRig::TriggerPriority(poBlocker).GetNumbers());
    }
  }
}

// The enumerators stand in the order in which the solver tries its sources, and they also index
// kaeOffered. A new source needs its place in both, and its own condition in the loop.
enum SourceEnum { ALTERNATE, PREFERRED, PREVIOUS, DEFAULT, SUPPLEMENTAL, ASCENDING };

TEST_F(OptionFeatureInfoTest, CandidatesAreTriedInTheirOrder) {
  // Moving the feature off D: each source offers its own value, the
  // supported values last in ascending order.
  const DM::tagValueEnum kaeOffered[] = {DM::VAL_NEUTRAL_GRAY_PURE_BLK,  DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
                                         DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR,
                                         DM::VAL_MS_COLOR_MODE_COLOR,       DM::VAL_MS_COLOR_MODE_COLOR};
  // Round iFirst supplies that source and all later ones, so the earliest present must win over
  // the rest. In round PREVIOUS, for example, there is no alternate and no preference, while
  // previous value, defaults and listed values are all there, and the previous one is expected.
  for (int iFirst = ALTERNATE; iFirst <= ASCENDING; ++iFirst) {
    SCOPED_TRACE(iFirst);
    // The feature is required so that the wildcard is not listed. Otherwise it would come before A
    // in ascending order and the last round would not end on A.
    OptionRig r({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::VAL_NEUTRAL_GRAY_COMPOSITE,
                 DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR},
                true);
    r.SetCurrent(DM::VAL_NEUTRAL_GRAY_COMPOSITE);
    CO oOptions;
    // The alternate value travels in the options of the condition itself, so it is passed on when
    // the constraint is added at the end of the round.
    if (iFirst <= ALTERNATE) oOptions = CO(DM::VAL_NEUTRAL_GRAY_PURE_BLK);
    if (iFirst <= PREFERRED) {
      ConstraintMkII* poPreference = r.Add(kFinishingsCol, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
                                           DM::CT_INTERATTRIBUTE_PREFERENCE);
      // Recorded as bookkeeping only: the preference for B must be known to the solver, but the
      // feature has to stay on D until the constraint under test moves it.
      r.Satisfy(poPreference, DM::CONDITION_SATISFIED, false, true);
    }
    if (iFirst <= PREVIOUS) r.poInfo->SetPreviousValue(Option(DM::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS));
    if (iFirst <= DEFAULT) r.Host().SetDefaultValue(At(DM::FEAT_MEDIA_TYPE), Option(DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR));
    if (iFirst <= SUPPLEMENTAL)
      r.Host().SetSpecificDefaultValue(At(DM::FEAT_MEDIA_TYPE), Option(DM::VAL_MS_COLOR_MODE_COLOR));
    ConstraintMkII* po =
        r.Add(kMediaCol, DM::NOT_EQUAL_TO, DM::VAL_NEUTRAL_GRAY_COMPOSITE, ConstraintMkIIOptions(), oOptions);
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED));
    EXPECT_EQ(r.Current(), kaeOffered[iFirst]);
  }
  // The defaults are asked of the host once and kept.
  OptionRig r({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}, true);
  r.SetCurrent(DM::VAL_MS_COLOR_MODE_COLOR);
  // The default is A, the value the constraint forbids, so it is asked for but cannot be used, and
  // the solver goes on to B.
  r.Host().SetDefaultValue(At(DM::FEAT_MEDIA_TYPE), Option(DM::VAL_MS_COLOR_MODE_COLOR));
  ConstraintMkII* po = r.Add(kMediaCol, DM::NOT_EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR);
  for (int i = 0; i < 2; ++i) {
    // Puts A back so that the second round has to search again; otherwise the constraint would
    // already be satisfied by B.
    r.SetCurrent(DM::VAL_MS_COLOR_MODE_COLOR);
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED));
    EXPECT_EQ(r.Current(), DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  }
  // The default once; the specific default again while the host has none.
  EXPECT_EQ(r.Host().GetDefaultValueQuestions(), 3u);
}

// When each candidate is restricted, the solver compares the priorities of the restricting
// triggers. A later candidate replaces an earlier one only if its priority is strictly lower, so
// on a tie the order of the candidates decides.
TEST_F(OptionFeatureInfoTest, OfRestrictedCandidatesTheStrictlyLowerPriorityWins) {
  struct Case {
    const char* pszName;
    DM::tagFeatureEnum eFirst, eSecond;  // triggers restricting the previous value B and the default C
    DM::tagValueEnum eExpected;
  };
  // The previous value B is tried before the default C. A restriction triggered by kTrc ranks
  // below one triggered by kMediaCol: in the first row C has the lower one and wins, in the second
  // B has it. In the third both are restricted by kTrc, and B wins as the earlier.
  const Case kaCases[] = {{"the later one lower", kMediaCol, kTrc, DM::VAL_NEUTRAL_GRAY_PURE_BLK},
                          {"the earlier one lower", kTrc, kMediaCol, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE},
                          {"a tie keeps the earlier", kTrc, kTrc, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, true);
    r.SetCurrent(DM::VAL_MS_COLOR_MODE_COLOR);
    r.poInfo->SetPreviousValue(Option(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE));
    r.Host().SetDefaultValue(At(DM::FEAT_MEDIA_TYPE), Option(DM::VAL_NEUTRAL_GRAY_PURE_BLK));
    ConstraintMkII* poFirst = r.Restrict(c.eFirst, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
    ConstraintMkII* poSecond = r.Restrict(c.eSecond, DM::VAL_NEUTRAL_GRAY_PURE_BLK);
    ConstraintMkII* po = r.Add(kFinishingsCol, DM::NOT_EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR);
    FeaturePriority oBlocking;
    EXPECT_FALSE(r.Satisfy(po, DM::CONDITION_SATISFIED, false, false, &oBlocking));
    // The refusal reports the priority attached to the best candidate, so the constraint to
    // compare with is the one that restricts the expected winner: poFirst for B, poSecond for C.
    EXPECT_EQ(
        oBlocking.GetNumbers(),
        ConstraintRig::TriggerPriority(c.eExpected == DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE ? poFirst : poSecond)
            .GetNumbers());
    EXPECT_EQ(r.Current(), DM::VAL_MS_COLOR_MODE_COLOR);
    // The same call with the override writes the candidate whose priority was reported by the
    // refusal. Both calls must pick the same one, or a caller would weigh its decision against the
    // wrong constraint.
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED, true));
    EXPECT_EQ(r.Current(), c.eExpected);
  }
}

TEST_F(OptionFeatureInfoTest, FallbacksWhenNoValueIsFree) {
  // B restricted, C default-restricted: C is written without override.
  OptionRig r({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}, true);
  r.SetCurrent(DM::VAL_MS_COLOR_MODE_COLOR);
  r.Restrict(kTrc, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  // The constraint's type files this under the default-restricted values. The solver accepts such
  // a value when no unrestricted one is left, so it does not need the override.
  r.Restrict(kTrc, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
  EXPECT_EQ(r.poInfo->GetDefaultRestrictedValues().at(ValueId(DM::VAL_NEUTRAL_GRAY_PURE_BLK)).size(), 1u);
  ConstraintMkII* po = r.Add(kMediaCol, DM::NOT_EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR);
  EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED));
  EXPECT_EQ(r.Current(), DM::VAL_NEUTRAL_GRAY_PURE_BLK);

  // No candidate at all: refused, or the wildcard with the override.
  OptionRig oOnly({DM::VAL_MS_COLOR_MODE_COLOR}, true);
  oOnly.SetCurrent(DM::VAL_MS_COLOR_MODE_COLOR);
  ConstraintMkII* poOnly = oOnly.Add(kMediaCol, DM::NOT_EQUAL_TO, DM::VAL_MS_COLOR_MODE_COLOR);
  FeaturePriority oBlocking;
  EXPECT_FALSE(oOnly.Satisfy(poOnly, DM::CONDITION_SATISFIED, false, false, &oBlocking));
  // Nothing restricts a candidate here; there is simply none besides A. The blocking priority
  // therefore stays uninitialised, which lets a caller tell "blocked by something" from "nothing
  // to choose".
  EXPECT_FALSE(oBlocking.IsInitialized());
  // With the override the solver falls back to the wildcard even though the feature is required,
  // because that is the only way to leave A.
  EXPECT_TRUE(oOnly.Satisfy(poOnly, DM::CONDITION_SATISFIED, true));
  EXPECT_EQ(oOnly.Current(), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(CountReports(u"There were no supported values"), 0u);
}

TEST_F(OptionFeatureInfoTest, BookkeepingOnlyChangesNoValue) {
  OptionRig r;
  r.SetCurrent(DM::VAL_MS_COLOR_MODE_COLOR);
  ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  // The call succeeds although A still violates "== B". In this mode success means that the
  // effects were recorded, not that the condition now holds.
  EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED, false, true));
  EXPECT_TRUE(r.Host().GetWrites().empty());
  EXPECT_EQ(r.poInfo->GetSupportedValues().at(ValueId(DM::VAL_MS_COLOR_MODE_COLOR)).count(po), 1u);
  ConstraintMkII* poPreference =
      r.Add(kTrc, DM::EQUAL_TO, DM::VAL_NEUTRAL_GRAY_PURE_BLK, DM::CT_INTERATTRIBUTE_PREFERENCE);
  EXPECT_TRUE(r.Satisfy(poPreference, DM::CONDITION_SATISFIED, false, true));
  // A preference for "== C" files only C, and the current value is not drawn towards it while only
  // bookkeeping is asked for.
  EXPECT_EQ(Keys(r.poInfo->GetPreferredValues()), std::vector<int32_t>{DM::VAL_NEUTRAL_GRAY_PURE_BLK});
  EXPECT_TRUE(r.Host().GetWrites().empty());
}

// The constraint first moves the feature from A to B and is then released by asking for the
// undetermined state. The release returns the feature to A unless something speaks for keeping B.
// The constraint's restrictions go in either case.
TEST_F(OptionFeatureInfoTest, RollbackBringsThePreviousValueBack) {
  struct Case {
    const char* pszName;
    int iPrevention;  // 0 none, 1 RB_PREVENT_ROLLBACK, 2 set from outside, 3 the current value is preferred
    DM::tagValueEnum eExpected;
  };
  const Case kaCases[] = {{"allowed", 0, DM::VAL_MS_COLOR_MODE_COLOR},
                          {"prevented", 1, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE},
                          {"set from outside", 2, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE},
                          {"preferred", 3, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r;
    r.SetCurrent(DM::VAL_MS_COLOR_MODE_COLOR);
    ConstraintMkII* po =
        r.Add(kMediaCol, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE,
              c.iPrevention == 1 ? ConstraintMkIIOptions(DM::RB_PREVENT_ROLLBACK) : ConstraintMkIIOptions());
    ASSERT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED));
    ASSERT_EQ(r.Current(), DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
    // Tells the feature that its current value was changed by someone other than the solver. B
    // then counts as a choice in its own right, and the remembered A must not overwrite it.
    if (c.iPrevention == 2) r.poInfo->OnCurrentValueChanged();
    if (c.iPrevention == 3) {
      // A preference from another trigger now asks for B. It is recorded only, so B stays for the
      // rollback to find, and returning to A would work against the preference.
      ConstraintMkII* poPreference =
          r.Add(kTrc, DM::EQUAL_TO, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::CT_INTERATTRIBUTE_PREFERENCE);
      r.Satisfy(poPreference, DM::CONDITION_SATISFIED, false, true);
    }
    // The first Satisfy has left its own records; clearing them makes the deferrals counted below
    // belong to the release.
    r.Host().ClearRecords();
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_UNDETERMINED));
    EXPECT_EQ(r.Current(), c.eExpected);
    // Going back to A takes one deferral in the host. Where B is kept there is nothing to write,
    // and no deferral may be opened.
    EXPECT_EQ(r.Host().GetDeferrals(), c.eExpected == DM::VAL_MS_COLOR_MODE_COLOR ? 1u : 0u);
    // The released constraint no longer disables anything.
    EXPECT_EQ(r.poInfo->GetSupportedValues().at(ValueId(DM::VAL_NEUTRAL_GRAY_PURE_BLK)).count(po), 0u);
  }
}

// Runs the same parts through a real engine instead of calling the feature info by hand: a user
// change makes the trigger hold, the engine finds "!= A" violated, and the solver picks a
// replacement. Values, required flag and constraint are all in place before Start.
TEST_F(OptionFeatureInfoTest, AnEngineRunMovesTheFeatureOffTheValueItsConstraintForbids) {
  enginetest::Engine oEngine;
  oEngine.Host().SetSupportedValues(
      At(DM::FEAT_MEDIA_TYPE), Ids({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_NEUTRAL_GRAY_PURE_BLK}));
  oEngine.Host().SetRequired(At(DM::FEAT_MEDIA_TYPE), true);
  oEngine.Host().SetValue(At(DM::FEAT_MEDIA_TYPE), Option(DM::VAL_MS_COLOR_MODE_COLOR));
  oEngine.Add(enginetest::Present(kMediaCol),
              Condition(ConstrainableFeature(DM::FEAT_MEDIA_TYPE), DM::NOT_EQUAL_TO, ValueId(DM::VAL_MS_COLOR_MODE_COLOR)));
  oEngine.Start({At(kMediaCol), At(DM::FEAT_MEDIA_TYPE)});  // the trigger ranks above the target
  ASSERT_TRUE(oEngine.Info(At(DM::FEAT_MEDIA_TYPE)));
  EXPECT_EQ(oEngine.Info(At(DM::FEAT_MEDIA_TYPE))->GetDerivedClassEnum(), FI::OPTION_FEATURE_INFO);
  // The only change the test makes after starting. Making kMediaCol present satisfies the trigger
  // while the feature still holds A, which forces the engine to act.
  oEngine.Host().ChangeByUser(At(kMediaCol), true);
  const OdqSharedPtr<AttributeValue> shpoValue = oEngine.Host().GetCurrentValue(At(DM::FEAT_MEDIA_TYPE));
  ASSERT_TRUE(shpoValue);
  // B is expected because the host has no default and no preference exists, so the listed values
  // are tried in ascending order. A is forbidden, B comes next, and C is never needed.
  EXPECT_EQ(static_cast<const OptionValue&>(*shpoValue).GetValueIdValue().GetValueEnum(),
            DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  ASSERT_FALSE(oEngine.Host().GetWrites().empty());
  // The last write has to bear the number of the engine's only constraint, which shows that the
  // solver made the change and not the setup above.
  EXPECT_EQ(oEngine.Host().GetWrites().back().uiConstraintNumber, oEngine.Constraints().front()->GetConstraintNumber());
  // A is now disabled for the user.
  auto* poInfo = dynamic_cast<OFI*>(oEngine.Info(At(DM::FEAT_MEDIA_TYPE)).get());
  ASSERT_NE(poInfo, nullptr);
  std::vector<InterpretedState> vStates;
  CXString csInfo, csCbr;
  poInfo->GetInterpretedStatesOfValues(Ids({DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE}), vStates, true,
                                       csInfo, csCbr);
  ASSERT_EQ(vStates.size(), 2u);
  // The constraint keeps A disabled after the move, while B, the value now in use, stays open to
  // the user.
  EXPECT_TRUE(vStates[0].IsDisabled());
  EXPECT_FALSE(vStates[1].IsDisabled());
}

}  // namespace

}  // namespace optionfeatureinfotest
