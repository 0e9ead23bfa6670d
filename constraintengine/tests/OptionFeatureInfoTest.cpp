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

constexpr DM::tagFeatureEnum kFeature = DM::FEAT_MEDIA_TYPE;
constexpr DM::tagValueEnum A = DM::VAL_COLOR, B = DM::VAL_MONOCHROME_GRAYSCALE_5971,
                           C = DM::VAL_PURE_BLACK, D = DM::VAL_RICH_BLACK;
constexpr DM::tagValueEnum E = DM::VAL_KVND_TARVOS, F = DM::VAL_KVND_PELLOR;
constexpr DM::tagValueEnum U = DM::VAL_UNSPECIFIED;

class OptionFeatureInfoTest : public RecordingTest {};

class Request : public IConstraintMsgRequest {
 public:
  Request() : IConstraintMsgRequest(0) {}
  bool IsEqual(const IConstraintMsgRequest& kroOther) const override { return this == &kroOther; }
  bool LessThan(const IConstraintMsgRequest& kroOther) const override { return this < &kroOther; }
};

std::vector<ValueId> Ids(const std::vector<DM::tagValueEnum>& kol) {
  std::vector<ValueId> v;
  for (DM::tagValueEnum e : kol) v.emplace_back(e);
  return v;
}
std::vector<int32_t> Keys(const OFI::ValueConstraintMap& kmap) {
  std::vector<int32_t> v;
  for (const auto& kr : kmap) v.push_back(kr.first.GetValueEnum());
  return v;
}
OdqSharedPtr<AttributeValue> Option(DM::tagValueEnum e) { return OdqSharedPtr<AttributeValue>(new OptionValue(ValueId(e))); }
ValuePtr ConstOption(DM::tagValueEnum e) { return ValuePtr(new OptionValue(ValueId(e))); }

// An option feature made by the host, with supported values.
class OptionRig : public ConstraintRig {
 public:
  explicit OptionRig(const std::vector<DM::tagValueEnum>& kolSupported = {A, B, C, D}, bool fRequired = false,
                     const SettingIdentifier& kroSetting = At(kFeature))
      : oSetting(kroSetting) {
    Host().SetSupportedValues(oSetting, Ids(kolSupported));
    Host().SetRequired(oSetting, fRequired);
    shpoInfo = Host().GetFeatureInfo(oSetting, true);
    poInfo = dynamic_cast<OFI*>(shpoInfo.get());
  }
  DM::tagValueEnum Current() {
    const OdqSharedPtr<AttributeValue> shpo = Host().GetCurrentValue(oSetting);
    return shpo ? static_cast<const OptionValue&>(*shpo).GetValueIdValueIncludeUnspecified().GetValueEnum() : U;
  }
  void SetCurrent(DM::tagValueEnum e) {
    if (e == U)
      Host().SetValue(oSetting, OdqSharedPtr<AttributeValue>());
    else
      Host().SetValue(oSetting, Option(e));
    poInfo->ClearCurrentValueCache();
  }
  ConstraintMkII* Add(DM::tagFeatureEnum eTrigger, DM::tagComparisonEnum eComparison, DM::tagValueEnum eValue,
                      const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions(),
                      const ConditionOptions& kroConditionOptions = ConditionOptions()) {
    return AddOn(shpoInfo, eTrigger, Condition(ConstrainableFeature(oSetting), eComparison, ValueId(eValue), kroConditionOptions),
                 kroOptions);
  }
  bool Satisfy(ConstraintMkII* po, DM::ConditionStateEnum eMode, bool fAllowRestricted = false,
               bool fBookkeepingOnly = false, FeaturePriority* poBlocking = nullptr) {
    return SatisfyOn(*poInfo, po, eMode, fAllowRestricted, fBookkeepingOnly, poBlocking);
  }
  // Files a restriction of the value (the trigger's constraint NOT_EQUAL_TO it).
  ConstraintMkII* Restrict(DM::tagFeatureEnum eTrigger, DM::tagValueEnum eValue,
                           const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    ConstraintMkII* po = Add(eTrigger, DM::NOT_EQUAL_TO, eValue, kroOptions);
    Satisfy(po, DM::CONDITION_SATISFIED, false, true);
    return po;
  }
  FI::ConditionSatisfiedEnum Judge(DM::tagComparisonEnum eComparison, DM::tagValueEnum eValue,
                                   const ConditionOptions& kroOptions = ConditionOptions()) {
    return poInfo->IsConditionSatisfied(eComparison, {ConstOption(eValue)}, kroOptions);
  }

  SettingIdentifier oSetting;
  OdqSharedPtr<FeatureInfo> shpoInfo;
  OFI* poInfo;
};

// ---- Supported values and their records ----

TEST_F(OptionFeatureInfoTest, TheFactoryMakesTheOptionKindAndTheWildcardIsListedUnlessRequired) {
  OptionRig oFree({A, B}, false), oRequired({A, B}, true);
  for (OptionRig* po : {&oFree, &oRequired}) ASSERT_NE(po->poInfo, nullptr);
  EXPECT_EQ(oFree.poInfo->GetDerivedClassEnum(), FI::OPTION_FEATURE_INFO);
  EXPECT_EQ(Keys(oFree.poInfo->GetSupportedValues()), (std::vector<int32_t>{U, A, B}));
  EXPECT_EQ(Keys(oRequired.poInfo->GetSupportedValues()), (std::vector<int32_t>{A, B}));
  EXPECT_TRUE(oFree.poInfo->IsValueSupported(ValuePtr()));
  EXPECT_FALSE(oRequired.poInfo->IsValueSupported(ValuePtr()));
  EXPECT_FALSE(oRequired.poInfo->IsValueSupported(ConstOption(U)));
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
  const Case kaCases[] = {{11342, true, true}, {11342, false, false}, {11341, true, false}, {A, false, true}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.iValue << (c.fUserDefined ? " with" : " without") << " user-defined values");
    OptionRig r;
    r.Host().SetUserDefinedValuesSupported(At(kFeature), c.fUserDefined);
    EXPECT_EQ(r.poInfo->IsValueSupported(ConstOption(static_cast<DM::tagValueEnum>(c.iValue))), c.fExpected);
  }
}

TEST_F(OptionFeatureInfoTest, Satisfiability) {
  struct Case {
    const char* pszName;
    std::vector<DM::tagValueEnum> olSupported;
    bool fRequired, fUserDefined;
    DM::tagComparisonEnum eComparison;
    ValSet oValues;
    bool fSingle, fSet;  // single-value form (first value), set form
  };
  const Case kaCases[] = {
      {"!= the only value", {A}, true, false, DM::NOT_EQUAL_TO, ValSet(A), false, false},
      {"!= the only value, user-defined", {A}, true, true, DM::NOT_EQUAL_TO, ValSet(A), true, true},
      {"!= one of two", {A, B}, true, false, DM::NOT_EQUAL_TO, ValSet(A), true, true},
      {"!= nothing supported", {}, true, false, DM::NOT_EQUAL_TO, ValSet(A), false, false},
      {"== unlisted", {A}, false, false, DM::EQUAL_TO, ValSet(B), false, false},
      {"== the wildcard, required", {A}, true, false, DM::EQUAL_TO, ValSet(U), false, false},
      {"== the wildcard, not required", {A}, false, false, DM::EQUAL_TO, ValSet(U), true, true},
      {"!= {wildcard, A} on a free feature", {A}, false, false, DM::NOT_EQUAL_TO, ValSet(U, A), true, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r(c.olSupported, c.fRequired);
    r.Host().SetUserDefinedValuesSupported(At(kFeature), c.fUserDefined);
    const DM::tagValueEnum eFirst = c.oValues.GetIterator().GetItemThenIncrement().GetValueEnum();
    EXPECT_EQ(r.poInfo->IsConditionSatisfiable(c.eComparison, {ConstOption(eFirst)}, CO()), c.fSingle);
    EXPECT_EQ(r.poInfo->IsConditionSatisfiable(c.eComparison, c.oValues), c.fSet);
  }
  OptionRig r;
  EXPECT_FALSE(r.poInfo->IsConditionSatisfiable(DM::LESS_THAN, ValSet(A)));
  EXPECT_EQ(CountReports(u"Encountered a comparison enum that was not expected."), 1u);
}

TEST_F(OptionFeatureInfoTest, DisableConditionsDisableValuesOrTheFeature) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    DM::tagSetIncludeOrExcludeEnum eInclude;
    std::vector<int32_t> vDisabled;
    bool fFeatureDisabled;
  };
  const Case kaCases[] = {
      {"controls", DM::DBE_DISABLE_CONTROLS, DM::IN_SET, {}, true},
      {"values in the set", ConstraintMkIIOptions(), DM::IN_SET, {A, B}, false},
      {"values outside the set", DM::DBE_DISABLE_VALUES_ONLY, DM::NOT_IN_SET, {U, C, D}, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r;
    ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, A, c.oOptions);
    const ValSet oSet(A, B);
    r.poInfo->UpdateDisablingConstraint(DM::CONDITION_SATISFIED, po, oSet, c.eInclude);
    std::vector<int32_t> vDisabled;
    for (const auto& kr : r.poInfo->GetSupportedValues())
      if (!kr.second.empty()) vDisabled.push_back(kr.first.GetValueEnum());
    EXPECT_EQ(vDisabled, c.vDisabled);
    EXPECT_EQ(r.poInfo->GetDisablingConstraints().count(po) != 0, c.fFeatureDisabled);
    EXPECT_EQ(r.poInfo->GetHardUnspecifiedRestrictions().count(po) != 0, !c.vDisabled.empty() && c.vDisabled.front() == U);
    // The condition holds while the values it names are disabled.
    EXPECT_EQ(r.poInfo->IsConditionSatisfiedBasedOnRestrictedValues(oSet, c.eInclude), !c.vDisabled.empty());
    r.poInfo->UpdateDisablingConstraint(DM::CONDITION_NOT_SATISFIED, po, oSet, c.eInclude);
    EXPECT_TRUE(r.poInfo->GetDisablingConstraints().empty());
    EXPECT_TRUE(r.poInfo->GetHardUnspecifiedRestrictions().empty());
  }
  OptionRig r;
  EXPECT_TRUE(r.poInfo->IsConditionSatisfiedBasedOnRestrictedValues(ValSet(), DM::IN_SET));
  EXPECT_FALSE(r.poInfo->IsConditionSatisfiedBasedOnRestrictedValues(ValSet(A), DM::IN_SET));
}

TEST_F(OptionFeatureInfoTest, ARestrictionToOneValueDisablesTheOthersAndTheFeature) {
  for (const bool fRequest : {false, true}) {
    SCOPED_TRACE(fRequest ? "with a message request" : "without a message request");
    OptionRig r;
    ConstraintMkIIOptions oOptions;
    if (fRequest) oOptions.SetConstraintMsgRequest(ConstraintMkIIOptions::MsgRequestPtr(new Request()));
    ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, B, oOptions);
    r.poInfo->RecordValueRestrictions(DM::CONDITION_SATISFIED, DM::EQUAL_TO, ValSet(B), po);
    std::vector<int32_t> vDisabled;
    for (const auto& kr : r.poInfo->GetSupportedValues())
      if (kr.second.count(po) != 0) vDisabled.push_back(kr.first.GetValueEnum());
    EXPECT_EQ(vDisabled, (std::vector<int32_t>{U, A, C, D}));
    EXPECT_EQ(r.poInfo->GetDisablingConstraints().count(po), 1u);
    EXPECT_EQ(r.poInfo->GetHardUnspecifiedRestrictions().count(po), 1u);
    const size_t uiReports = r.Host().GetReports().size();
    EXPECT_EQ(uiReports, 3u);  // options, unspecified and feature state
    r.poInfo->RecordValueRestrictions(DM::CONDITION_SATISFIED, DM::EQUAL_TO, ValSet(B), po);
    EXPECT_EQ(r.Host().GetReports().size(), fRequest ? uiReports + 2 : uiReports);
    // Mode 3 changes nothing; any other mode out of force releases.
    r.poInfo->RecordValueRestrictions(DM::CONDITION_SATISFIED_ALWAYS, DM::EQUAL_TO, ValSet(B), po);
    EXPECT_EQ(r.poInfo->GetDisablingConstraints().count(po), 1u);
    r.poInfo->RecordValueRestrictions(DM::CONDITION_NOT_SATISFIED, DM::EQUAL_TO, ValSet(B), po);
    EXPECT_TRUE(r.poInfo->GetDisablingConstraints().empty());
    for (const auto& kr : r.poInfo->GetSupportedValues()) EXPECT_TRUE(kr.second.empty());
  }
}

TEST_F(OptionFeatureInfoTest, DefaultRestrictionsAndTriggerSidesMarkTheirSideOfTheSet) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    bool fTarget;
    DM::tagComparisonEnum eComparison;
    DM::ConditionStateEnum eMode;
    std::vector<int32_t> vMarked;
  };
  const Case kaCases[] = {
      {"target != {A}", ConstraintMkIIOptions(), true, DM::NOT_EQUAL_TO, DM::CONDITION_SATISFIED, {A}},
      {"trigger == {A}, to fail", ConstraintMkIIOptions(), false, DM::EQUAL_TO, DM::CONDITION_NOT_SATISFIED, {A}},
      {"trigger != {A}, to fail", ConstraintMkIIOptions(), false, DM::NOT_EQUAL_TO, DM::CONDITION_NOT_SATISFIED,
       {U, B, C, D}},
      {"trigger == {A}, to hold", ConstraintMkIIOptions(), false, DM::EQUAL_TO, DM::CONDITION_SATISFIED, {}},
      {"default restriction, target != {A}", DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION, true, DM::NOT_EQUAL_TO,
       DM::CONDITION_SATISFIED, {A}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r;
    ConstraintMkII* po = nullptr;
    if (c.fTarget) {
      po = r.Add(kMediaCol, c.eComparison, A, c.oOptions);
    } else {  // this feature's condition is the trigger
      const std::vector<OdqSharedPtr<FeatureInfo>> vInfos{r.shpoInfo, r.Host().GetFeatureInfo(At(kMediaCol), true)};
      r.vpoConstraints.emplace_back(new ConstraintMkII(
          &r.oEngine.Get(), *Condition(ConstrainableFeature(kFeature), c.eComparison, ValueId(A)).GetICondition(),
          *enginetest::Present(kMediaCol).GetICondition(), c.oOptions, CXString(), CXString(), CXString(), vInfos));
      po = r.vpoConstraints.back().get();
    }
    r.poInfo->RecordValueRestrictions(c.eMode, c.eComparison, ValSet(A), po);
    const bool fDefault = po->GetConstraintOptions().GetConstraintType() == DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION;
    std::vector<int32_t> vMarked;
    for (const auto& kr : fDefault ? r.poInfo->GetDefaultRestrictedValues() : r.poInfo->GetSupportedValues())
      if (kr.second.count(po) != 0) vMarked.push_back(kr.first.GetValueEnum());
    EXPECT_EQ(vMarked, c.vMarked);
    EXPECT_TRUE(r.poInfo->GetDisablingConstraints().empty());
  }
}

TEST_F(OptionFeatureInfoTest, ForgettingAConstraintWaitsForItsTriggerWhenAsked) {
  OptionRig r;
  ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, B);
  r.poInfo->RecordValueRestrictions(DM::CONDITION_SATISFIED, DM::EQUAL_TO, ValSet(B), po);
  r.Host().SetPresent(At(kMediaCol), true);
  r.poInfo->RemoveConstraintEffects(po, true);  // the trigger holds (state 2)
  EXPECT_EQ(r.poInfo->GetDisablingConstraints().count(po), 1u);
  EXPECT_EQ(r.poInfo->GetSupportedValues().at(ValueId(A)).count(po), 1u);
  r.Host().ClearRecords();
  r.poInfo->RemoveConstraintEffects(po, false);
  EXPECT_TRUE(r.poInfo->GetDisablingConstraints().empty());
  EXPECT_TRUE(r.poInfo->GetSupportedValues().at(ValueId(A)).empty());
  EXPECT_EQ(r.Host().CountReports(At(kFeature), DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED), 1u);
  EXPECT_EQ(r.Host().CountReports(At(kFeature), DM::FEAT_CHANGE_STATE_CHANGED), 1u);
}

TEST_F(OptionFeatureInfoTest, PreferencesAndOnlyUnsupportedValues) {
  OptionRig r;
  ConstraintMkII* po = r.Add(kMediaCol, DM::NOT_EQUAL_TO, A, DM::CT_INTERATTRIBUTE_PREFERENCE);
  r.poInfo->RecordValuePreferences(DM::CONDITION_SATISFIED_ALWAYS, DM::NOT_EQUAL_TO, ValSet(A), po);
  EXPECT_EQ(Keys(r.poInfo->GetPreferredValues()), (std::vector<int32_t>{U, B, C, D}));
  EXPECT_EQ(r.poInfo->GetUnspecifiedPreferences().count(po), 1u);
  r.poInfo->RecordValuePreferences(DM::CONDITION_NOT_SATISFIED, DM::NOT_EQUAL_TO, ValSet(A), po);
  EXPECT_TRUE(r.poInfo->GetPreferredValues().empty());
  EXPECT_TRUE(r.poInfo->GetUnspecifiedPreferences().empty());
  EXPECT_TRUE(r.Host().GetReports().empty());

  EXPECT_TRUE(r.poInfo->InvolvesOnlyUnsupportedValues(ValSet(U, A, B, C, D)));
  EXPECT_FALSE(r.poInfo->InvolvesOnlyUnsupportedValues(ValSet(U, A, B, C)));
  OptionRig oNone({}, true);
  EXPECT_TRUE(oNone.poInfo->InvolvesOnlyUnsupportedValues(ValSet()));
  // A value of the user's own is never only unsupported.
  OptionRig oUser;
  oUser.Host().SetUserDefinedValuesSupported(At(kFeature), true);
  oUser.SetCurrent(static_cast<DM::tagValueEnum>(11342));
  EXPECT_FALSE(oUser.poInfo->InvolvesOnlyUnsupportedValues(ValSet(U, A, B, C, D)));
}

// ---- User-interface states ----

class OptionStatesTest : public OptionFeatureInfoTest {
 protected:
  void SetUp() override {
    OptionFeatureInfoTest::SetUp();
    TextResourceLoader::ForgetThreadsForTesting();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override { TextResourceLoader::ForgetThreadsForTesting(); }
};

TEST_F(OptionStatesTest, DisabledValuesGetTheirStateAndTheTextsComeOnce) {
  struct Case {
    const char* pszName;
    unsigned int uiFirstInfo, uiSecondInfo;
    bool fRequest;
    const char16_t* pszInfo;
  };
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
    const ConstraintMkII* kpoFirst = r.Restrict(kMediaCol, A, oFirst);
    const ConstraintMkII* kpoSecond = r.Restrict(kTrc, B, oSecond);
    r.Restrict(kFinishingsCol, C, DM::DBE_DISABLE_NOTHING);
    std::vector<InterpretedState> vStates;
    CXString csInfo(u"old"), csCbr(u"old");
    r.poInfo->GetInterpretedStatesOfValues(Ids({A, B, C, D, static_cast<DM::tagValueEnum>(9999)}), vStates, true, csInfo,
                                           csCbr);
    ASSERT_EQ(vStates.size(), 5u);
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const InterpretedState& kro = vStates[i];
      EXPECT_TRUE(kro.IsDisabled());
      EXPECT_FALSE(kro.IsCleared() || kro.IsHidden());
      const bool fInfo = (i == 0 ? c.uiFirstInfo : c.uiSecondInfo) != 0;
      EXPECT_EQ(Str(kro.GetInfoBtnMsg()), fInfo ? u"TESTING: INFO BTN MSG" : u"");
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

TEST_F(OptionStatesTest, WithoutDisablingConstraintsTheTextsStay) {
  OptionRig r;
  std::vector<InterpretedState> vStates{InterpretedState(true, CXString(), CXString())};
  CXString csInfo(u"old"), csCbr(u"old");
  r.poInfo->GetInterpretedStatesOfValues(Ids({A, B}), vStates, true, csInfo, csCbr);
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
  const Case kaCases[] = {
      {"== current, several values", {A, B}, true, false, false, DM::EQUAL_TO, A, FI::CONDITION_SATISFIED},
      {"== current, its only value, required", {A}, true, false, false, DM::EQUAL_TO, A, FI::CONDITION_SATISFIED_ALWAYS},
      {"== current, only value, not required", {A}, false, false, false, DM::EQUAL_TO, A, FI::CONDITION_SATISFIED},
      {"!= current", {A, B}, false, false, false, DM::NOT_EQUAL_TO, A, FI::CONDITION_NOT_SATISFIED},
      {"== another", {A, B}, false, false, false, DM::EQUAL_TO, B, FI::CONDITION_NOT_SATISFIED},
      {"immutable", {A, B}, false, true, false, DM::NOT_EQUAL_TO, B, FI::CONDITION_SATISFIED_ALWAYS},
      {"immutable but state-only", {A, B}, false, true, true, DM::EQUAL_TO, A, FI::CONDITION_SATISFIED},
      {"nothing listed but the wildcard", {}, false, false, false, DM::EQUAL_TO, A, FI::CONDITION_SATISFIED},
      {"nothing listed, required", {}, true, false, false, DM::EQUAL_TO, A, FI::CONDITION_SATISFIED_ALWAYS},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r(c.olSupported, c.fRequired);
    r.Host().SetImmutable(At(kFeature), c.fImmutable);
    r.Host().SetStateOnly(At(kFeature), c.fStateOnly);
    r.SetCurrent(A);
    EXPECT_EQ(r.poInfo->GetCurrentValueId().GetValueEnum(), A);
    EXPECT_EQ(r.Judge(c.eComparison, c.eValue), c.eExpected);
  }
  // A fixed feature offers only its current value after a change.
  OptionRig r;
  r.Host().SetImmutable(At(kFeature), true);
  r.SetCurrent(B);
  EXPECT_EQ(Keys(r.poInfo->GetSupportedValues()), std::vector<int32_t>{B});
  r.poInfo->ClearCapabilityStates();
  EXPECT_EQ(Keys(r.poInfo->GetSupportedValues()), (std::vector<int32_t>{U, A, B, C, D}));
}

TEST_F(OptionFeatureInfoTest, OnlyEqualityIsAnOptionComparison) {
  OptionRig r;
  EXPECT_EQ(r.Judge(DM::LESS_THAN, A), FI::CONDITION_SATISFIED);
  EXPECT_EQ(CountReports(u"Malformed constraint:  Option conditions can only use operators { ==, != }."), 1u);
}

TEST_F(OptionFeatureInfoTest, APageSettingWithoutValueIsJudgedOnTheJobLevel) {
  const SettingIdentifier oPage(kCoverFront, kFeature);
  OptionRig r({A, B}, false, oPage);
  r.Host().SetSupportedValues(At(kFeature), Ids({A, B}));
  ASSERT_TRUE(r.poInfo->GetJobLevelFeatureInfo());
  r.Host().SetValue(At(kFeature), Option(B));
  struct Case {
    const char* pszName;
    CO oOptions;
    DM::tagValueEnum eValue;
    FI::ConditionSatisfiedEnum eExpected;
  };
  const Case kaCases[] = {
      {"job level, == its value", CO(), B, FI::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE},
      {"job level, == the wildcard", CO(), U, FI::CONDITION_NOT_SATISFIED},
      {"own value, == the job-level value", CO(CO::USE_UNSPECIFIED), B, FI::CONDITION_NOT_SATISFIED},
      {"own value, == the wildcard", CO(CO::USE_UNSPECIFIED), U, FI::CONDITION_SATISFIED},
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
  const Case kaCases[] = {
      {"== wildcard", {A, B, C}, DM::EQUAL_TO, ValSet(U), false, {}, false, true, {FH::CAP_MAKE_UNSUPPORTED}, {}, {A, B, C}},
      {"== wildcard, unsupported", {A, B, C}, DM::EQUAL_TO, ValSet(U), false, {}, false, false, {}, {}, {A, B, C}},
      {"== wildcard, prevented", {A, B, C}, DM::EQUAL_TO, ValSet(U), false, DM::CRE_PREVENT_CAPABILITY_REMOVAL, false, true, {}, {}, {A, B, C}},
      {"== B", {A, B, C}, DM::EQUAL_TO, ValSet(B), false, {}, false, true, {FH::CAP_REMOVE_OPTIONS, FH::CAP_MAKE_REQUIRED}, {U, A, C}, {B}},
      {"== B, B alone", {B}, DM::EQUAL_TO, ValSet(B), false, {}, true, true, {FH::CAP_REMOVE_OPTIONS, FH::CAP_MAKE_REQUIRED}, {}, {B}},
      {"!= wildcard", {A, B, C}, DM::NOT_EQUAL_TO, ValSet(U), false, {}, false, true, {FH::CAP_MAKE_REQUIRED}, {}, {A, B, C}},
      {"!= B", {A, B, C}, DM::NOT_EQUAL_TO, ValSet(B), false, {}, false, true, {FH::CAP_REMOVE_OPTIONS}, {B}, {A, C}},
      {"set == {A, wildcard}", {A, B, C}, DM::EQUAL_TO, ValSet(A, U), true, {}, false, true, {FH::CAP_REMOVE_OPTIONS}, {B, C}, {A}},
      {"set == {A}", {A, B, C}, DM::EQUAL_TO, ValSet(A), true, {}, false, true, {FH::CAP_REMOVE_OPTIONS, FH::CAP_MAKE_REQUIRED}, {U, B, C}, {A}},
      {"set == {A, B, C, wildcard}", {A, B, C}, DM::EQUAL_TO, ValSet(U, A, B, C), true, {}, false, true, {}, {}, {A, B, C}},
      {"set != {wildcard}", {A, B, C}, DM::NOT_EQUAL_TO, ValSet(U), true, {}, false, true, {FH::CAP_MAKE_REQUIRED}, {}, {A, B, C}},
      {"set != {A, wildcard}", {A, B, C}, DM::NOT_EQUAL_TO, ValSet(A, U), true, {}, false, true,
       {FH::CAP_REMOVE_OPTIONS, FH::CAP_MAKE_REQUIRED}, {A}, {B, C}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r(c.vListed, c.fRequired);
    r.Host().SetSupported(At(kFeature), c.fSupported);
    const DM::tagValueEnum eFirst = c.oValues.GetIterator().GetItemThenIncrement().GetValueEnum();
    ConstraintMkII* po = r.Add(kMediaCol, c.eComparison, eFirst, c.oOptions);
    if (c.fSetForm)
      r.poInfo->RemoveCapabilities(c.eComparison, c.oValues);
    else
      r.poInfo->ProcessCapabilitiesConstraint(c.eComparison, {ConstOption(eFirst)}, CO(), po);
    std::vector<FH::CapabilityChangeEnum> vKinds;
    for (const auto& kr : r.Host().GetCapabilityChanges()) vKinds.push_back(kr.eKind);
    EXPECT_EQ(vKinds, c.vExpected);
    if (!r.Host().GetCapabilityChanges().empty() && vKinds.front() == FH::CAP_REMOVE_OPTIONS) {
      std::vector<int32_t> vRemoved;
      for (const ValueId& ko : r.Host().GetCapabilityChanges().front().vValues) vRemoved.push_back(ko.GetValueEnum());
      EXPECT_EQ(vRemoved, c.vRemoved);
    }
    std::vector<int32_t> vLeft;
    for (const ValueId& ko : r.Host().GetSupportedValues(At(kFeature))) vLeft.push_back(ko.GetValueEnum());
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
  const Case kaCases[] = {{"free", false, false, true, B},
                          {"restricted", true, false, false, A},
                          {"restricted, override", true, true, true, B}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r;
    r.SetCurrent(A);
    ConstraintMkII* poBlocker = c.fRestricted ? r.Restrict(kTrc, B) : nullptr;
    ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, B);
    r.Host().ClearRecords();
    FeaturePriority oBlocking;
    EXPECT_EQ(r.Satisfy(po, DM::CONDITION_SATISFIED, c.fAllowRestricted, false, &oBlocking), c.fExpected);
    EXPECT_EQ(r.Current(), c.eExpected);
    if (c.fExpected) {
      ASSERT_EQ(r.Host().GetWrites().size(), 1u);
      EXPECT_EQ(r.Host().GetWrites().front().uiConstraintNumber, po->GetConstraintNumber());
      ASSERT_TRUE(r.poInfo->GetPreviousValue());
      EXPECT_EQ(OptionRig::IsUnspecifiedOptionValue(r.poInfo->GetPreviousValue().get()), false);
      EXPECT_TRUE(r.poInfo->GetPreviousValue()->IsEqual(OptionValue(ValueId(A))));
      // The target's restriction now disables the other values.
      EXPECT_EQ(r.poInfo->GetSupportedValues().at(ValueId(C)).count(po), 1u);
    } else {
      EXPECT_TRUE(r.Host().GetWrites().empty());
      EXPECT_EQ(oBlocking.GetNumbers(), ConstraintRig::TriggerPriority(poBlocker).GetNumbers());
    }
  }
}

enum SourceEnum { ALTERNATE, PREFERRED, PREVIOUS, DEFAULT, SUPPLEMENTAL, ASCENDING };

TEST_F(OptionFeatureInfoTest, CandidatesAreTriedInTheirOrder) {
  // Moving the feature off D: each source offers its own value, the
  // supported values last in ascending order.
  const DM::tagValueEnum kaeOffered[] = {C, B, E, F, A, A};
  for (int iFirst = ALTERNATE; iFirst <= ASCENDING; ++iFirst) {
    SCOPED_TRACE(iFirst);
    OptionRig r({A, B, C, D, E, F}, true);
    r.SetCurrent(D);
    CO oOptions;
    if (iFirst <= ALTERNATE) oOptions = CO(C);
    if (iFirst <= PREFERRED) {
      ConstraintMkII* poPreference = r.Add(kFinishingsCol, DM::EQUAL_TO, B, DM::CT_INTERATTRIBUTE_PREFERENCE);
      r.Satisfy(poPreference, DM::CONDITION_SATISFIED, false, true);
    }
    if (iFirst <= PREVIOUS) r.poInfo->SetPreviousValue(Option(E));
    if (iFirst <= DEFAULT) r.Host().SetDefaultValue(At(kFeature), Option(F));
    if (iFirst <= SUPPLEMENTAL) r.Host().SetSpecificDefaultValue(At(kFeature), Option(A));
    ConstraintMkII* po = r.Add(kMediaCol, DM::NOT_EQUAL_TO, D, ConstraintMkIIOptions(), oOptions);
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED));
    EXPECT_EQ(r.Current(), kaeOffered[iFirst]);
  }
  // The defaults are asked of the host once and kept.
  OptionRig r({A, B}, true);
  r.SetCurrent(A);
  r.Host().SetDefaultValue(At(kFeature), Option(A));
  ConstraintMkII* po = r.Add(kMediaCol, DM::NOT_EQUAL_TO, A);
  for (int i = 0; i < 2; ++i) {
    r.SetCurrent(A);
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED));
    EXPECT_EQ(r.Current(), B);
  }
  // The default once; the specific default again while the host has none.
  EXPECT_EQ(r.Host().GetDefaultValueQuestions(), 3u);
}

TEST_F(OptionFeatureInfoTest, OfRestrictedCandidatesTheStrictlyLowerPriorityWins) {
  struct Case {
    const char* pszName;
    DM::tagFeatureEnum eFirst, eSecond;  // triggers restricting the previous value B and the default C
    DM::tagValueEnum eExpected;
  };
  const Case kaCases[] = {{"the later one lower", kMediaCol, kTrc, C},
                          {"the earlier one lower", kTrc, kMediaCol, B},
                          {"a tie keeps the earlier", kTrc, kTrc, B}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r({A, B, C}, true);
    r.SetCurrent(A);
    r.poInfo->SetPreviousValue(Option(B));
    r.Host().SetDefaultValue(At(kFeature), Option(C));
    ConstraintMkII* poFirst = r.Restrict(c.eFirst, B);
    ConstraintMkII* poSecond = r.Restrict(c.eSecond, C);
    ConstraintMkII* po = r.Add(kFinishingsCol, DM::NOT_EQUAL_TO, A);
    FeaturePriority oBlocking;
    EXPECT_FALSE(r.Satisfy(po, DM::CONDITION_SATISFIED, false, false, &oBlocking));
    EXPECT_EQ(oBlocking.GetNumbers(), ConstraintRig::TriggerPriority(c.eExpected == B ? poFirst : poSecond).GetNumbers());
    EXPECT_EQ(r.Current(), A);
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED, true));
    EXPECT_EQ(r.Current(), c.eExpected);
  }
}

TEST_F(OptionFeatureInfoTest, FallbacksWhenNoValueIsFree) {
  // B restricted, C default-restricted: C is written without override.
  OptionRig r({A, B, C}, true);
  r.SetCurrent(A);
  r.Restrict(kTrc, B);
  r.Restrict(kTrc, C, DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
  EXPECT_EQ(r.poInfo->GetDefaultRestrictedValues().at(ValueId(C)).size(), 1u);
  ConstraintMkII* po = r.Add(kMediaCol, DM::NOT_EQUAL_TO, A);
  EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED));
  EXPECT_EQ(r.Current(), C);

  // No candidate at all: refused, or the wildcard with the override.
  OptionRig oOnly({A}, true);
  oOnly.SetCurrent(A);
  ConstraintMkII* poOnly = oOnly.Add(kMediaCol, DM::NOT_EQUAL_TO, A);
  FeaturePriority oBlocking;
  EXPECT_FALSE(oOnly.Satisfy(poOnly, DM::CONDITION_SATISFIED, false, false, &oBlocking));
  EXPECT_FALSE(oBlocking.IsInitialized());
  EXPECT_TRUE(oOnly.Satisfy(poOnly, DM::CONDITION_SATISFIED, true));
  EXPECT_EQ(oOnly.Current(), U);
  EXPECT_EQ(CountReports(u"There were no supported values"), 0u);
}

TEST_F(OptionFeatureInfoTest, BookkeepingOnlyChangesNoValue) {
  OptionRig r;
  r.SetCurrent(A);
  ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, B);
  EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED, false, true));
  EXPECT_TRUE(r.Host().GetWrites().empty());
  EXPECT_EQ(r.poInfo->GetSupportedValues().at(ValueId(A)).count(po), 1u);
  ConstraintMkII* poPreference = r.Add(kTrc, DM::EQUAL_TO, C, DM::CT_INTERATTRIBUTE_PREFERENCE);
  EXPECT_TRUE(r.Satisfy(poPreference, DM::CONDITION_SATISFIED, false, true));
  EXPECT_EQ(Keys(r.poInfo->GetPreferredValues()), std::vector<int32_t>{C});
  EXPECT_TRUE(r.Host().GetWrites().empty());
}

TEST_F(OptionFeatureInfoTest, RollbackBringsThePreviousValueBack) {
  struct Case {
    const char* pszName;
    int iPrevention;  // 0 none, 1 RB_PREVENT_ROLLBACK, 2 set from outside, 3 the current value is preferred
    DM::tagValueEnum eExpected;
  };
  const Case kaCases[] = {{"allowed", 0, A}, {"prevented", 1, B}, {"set from outside", 2, B}, {"preferred", 3, B}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    OptionRig r;
    r.SetCurrent(A);
    ConstraintMkII* po =
        r.Add(kMediaCol, DM::EQUAL_TO, B, c.iPrevention == 1 ? ConstraintMkIIOptions(DM::RB_PREVENT_ROLLBACK) : ConstraintMkIIOptions());
    ASSERT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED));
    ASSERT_EQ(r.Current(), B);
    if (c.iPrevention == 2) r.poInfo->OnCurrentValueChanged();
    if (c.iPrevention == 3) {
      ConstraintMkII* poPreference = r.Add(kTrc, DM::EQUAL_TO, B, DM::CT_INTERATTRIBUTE_PREFERENCE);
      r.Satisfy(poPreference, DM::CONDITION_SATISFIED, false, true);
    }
    r.Host().ClearRecords();
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_UNDETERMINED));
    EXPECT_EQ(r.Current(), c.eExpected);
    EXPECT_EQ(r.Host().GetDeferrals(), c.eExpected == A ? 1u : 0u);
    // The released constraint no longer disables anything.
    EXPECT_EQ(r.poInfo->GetSupportedValues().at(ValueId(C)).count(po), 0u);
  }
}

TEST_F(OptionFeatureInfoTest, AnEngineRunMovesTheFeatureOffTheValueItsConstraintForbids) {
  enginetest::Engine oEngine;
  oEngine.Host().SetSupportedValues(At(kFeature), Ids({A, B, C}));
  oEngine.Host().SetRequired(At(kFeature), true);
  oEngine.Host().SetValue(At(kFeature), Option(A));
  oEngine.Add(enginetest::Present(kMediaCol), Condition(ConstrainableFeature(kFeature), DM::NOT_EQUAL_TO, ValueId(A)));
  oEngine.Start({At(kMediaCol), At(kFeature)});  // the trigger ranks above the target
  ASSERT_TRUE(oEngine.Info(At(kFeature)));
  EXPECT_EQ(oEngine.Info(At(kFeature))->GetDerivedClassEnum(), FI::OPTION_FEATURE_INFO);
  oEngine.Host().ChangeByUser(At(kMediaCol), true);
  const OdqSharedPtr<AttributeValue> shpoValue = oEngine.Host().GetCurrentValue(At(kFeature));
  ASSERT_TRUE(shpoValue);
  EXPECT_EQ(static_cast<const OptionValue&>(*shpoValue).GetValueIdValue().GetValueEnum(), B);
  ASSERT_FALSE(oEngine.Host().GetWrites().empty());
  EXPECT_EQ(oEngine.Host().GetWrites().back().uiConstraintNumber, oEngine.Constraints().front()->GetConstraintNumber());
  // A is now disabled for the user.
  auto* poInfo = dynamic_cast<OFI*>(oEngine.Info(At(kFeature)).get());
  ASSERT_NE(poInfo, nullptr);
  std::vector<InterpretedState> vStates;
  CXString csInfo, csCbr;
  poInfo->GetInterpretedStatesOfValues(Ids({A, B}), vStates, true, csInfo, csCbr);
  ASSERT_EQ(vStates.size(), 2u);
  EXPECT_TRUE(vStates[0].IsDisabled());
  EXPECT_FALSE(vStates[1].IsDisabled());
}

}  // namespace

}  // namespace optionfeatureinfotest
