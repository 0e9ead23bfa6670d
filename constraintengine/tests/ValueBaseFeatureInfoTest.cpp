// The shared part of the value kinds: restriction and preference records,
// the repair routine's direct answer, candidate order and tie-breaks,
// rollback, value support and capability constraints.
#include <gtest/gtest.h>

#include "FeatureChangeId.h"
#include "IConstraintMsgRequest.h"
#include "RecordedReports.h"
#include "StringValue.h"
#include "ValueFeatureTestSupport.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace valuebasefeatureinfotest {
using namespace valuetest;

namespace {

using CO = ConditionOptions;
using VB = ValueBaseFeatureInfo;
using enginetest::kFinishingsCol;
using enginetest::kMediaCol;
using enginetest::kTrc;

class ValueBaseFeatureInfoTest : public RecordingTest {};

class Request : public IConstraintMsgRequest {
 public:
  Request() : IConstraintMsgRequest(0) {}
  bool IsEqual(const IConstraintMsgRequest& kroOther) const override { return this == &kroOther; }
  bool LessThan(const IConstraintMsgRequest& kroOther) const override { return this < &kroOther; }
};

OdqSharedPtr<AttributeValue> Mutable(int i) { return OdqSharedPtr<AttributeValue>(new IntegerValue(i)); }

size_t Reports(Rig& r, DM::FeatureChangeEnum e) { return r.Host().CountReports(At(Rig::kTarget), e); }

TEST_F(ValueBaseFeatureInfoTest, EqualToUnspecifiedDisablesTheFeatureUntilItLapses) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
  };
  const Case kaCases[] = {{"behaviour unset", ConstraintMkIIOptions()},
                          {"values only", ConstraintMkIIOptions(DM::DBE_DISABLE_VALUES_ONLY)}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Rig r;
    ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, Unspecified(), c.oOptions);
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED, false, true));
    EXPECT_EQ(r.shpoTarget->GetDisablingConstraints().count(po), 1u);
    EXPECT_EQ(Reports(r, DM::FEAT_CHANGE_STATE_CHANGED), 1u);
    EXPECT_EQ(r.shpoTarget->GetHardRestrictions().size(), 1u);
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_NOT_SATISFIED, false, true));
    EXPECT_TRUE(r.shpoTarget->GetDisablingConstraints().empty());
    EXPECT_TRUE(r.shpoTarget->GetHardRestrictions().empty());
    EXPECT_EQ(Reports(r, DM::FEAT_CHANGE_STATE_CHANGED), 2u);
    EXPECT_TRUE(r.Host().GetWrites().empty());
  }
}

TEST_F(ValueBaseFeatureInfoTest, DemandingAValueFilesTheUnspecifiedRestrictionOnce) {
  for (const bool fRequest : {false, true}) {
    SCOPED_TRACE(fRequest ? "with a message request" : "without a message request");
    Rig r;
    ConstraintMkIIOptions oOptions;
    if (fRequest) oOptions.SetConstraintMsgRequest(ConstraintMkIIOptions::MsgRequestPtr(new Request()));
    ConstraintMkII* po = r.Add(kMediaCol, DM::NOT_EQUAL_TO, Unspecified(), oOptions);
    r.Satisfy(po, DM::CONDITION_SATISFIED, false, true);
    EXPECT_EQ(r.shpoTarget->GetHardUnspecifiedRestrictions().count(po), 1u);
    EXPECT_EQ(Reports(r, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED), 1u);
    r.Satisfy(po, DM::CONDITION_SATISFIED, false, true);
    EXPECT_EQ(Reports(r, DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED), fRequest ? 2u : 1u);
    EXPECT_EQ(Reports(r, DM::FEAT_CHANGE_STATE_CHANGED), 0u);
    r.Satisfy(po, DM::CONDITION_NOT_SATISFIED, false, true);
    EXPECT_TRUE(r.shpoTarget->GetHardUnspecifiedRestrictions().empty());
    // A default restriction goes to the light set instead.
    ConstraintMkII* poLight = r.Add(kTrc, DM::NOT_EQUAL_TO, Unspecified(), DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
    r.Satisfy(poLight, DM::CONDITION_SATISFIED, false, true);
    EXPECT_EQ(r.shpoTarget->GetLightUnspecifiedRestrictions().count(poLight), 1u);
  }
}

TEST_F(ValueBaseFeatureInfoTest, PreferencesAreRecordedOncePerConstraint) {
  Rig r;
  ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, Int(7), DM::CT_INTERATTRIBUTE_PREFERENCE,
                             CO(CO::OR_VALUE_IS_UNSPECIFIED));
  r.Satisfy(po, DM::CONDITION_SATISFIED, false, true);
  ASSERT_EQ(r.shpoTarget->GetPreferences().size(), 1u);
  const AttributeValue* kpoFirst = r.shpoTarget->GetPreferences().at(po).shpoValue.get();
  r.Satisfy(po, DM::CONDITION_SATISFIED_ALWAYS, false, true);  // 3 counts as 2 for preferences
  ASSERT_EQ(r.shpoTarget->GetPreferences().size(), 1u);
  EXPECT_EQ(r.shpoTarget->GetPreferences().at(po).shpoValue.get(), kpoFirst);
  EXPECT_EQ(NumberOf(kpoFirst), 7);
  EXPECT_EQ(r.shpoTarget->GetUnspecifiedPreferences().count(po), 1u);
  r.Satisfy(po, DM::CONDITION_NOT_SATISFIED, false, true);
  EXPECT_TRUE(r.shpoTarget->GetPreferences().empty());
  EXPECT_TRUE(r.shpoTarget->GetUnspecifiedPreferences().empty());
  EXPECT_TRUE(r.shpoTarget->GetDisablingConstraints().empty());
  EXPECT_TRUE(r.Host().GetReports().empty());
}

TEST_F(ValueBaseFeatureInfoTest, TheConditionValueIsTheDirectAnswerUnlessRestricted) {
  struct Case {
    const char* pszName;
    bool fRestricted;
    bool fAllowRestricted;
    bool fExpected;
    int iExpectedValue;
  };
  const Case kaCases[] = {
      {"free", false, false, true, 7},
      {"restricted", true, false, false, 3},
      {"restricted, override allowed", true, true, true, 7},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Rig r;
    r.SetCurrent(3);
    ConstraintMkII* poBlocker = nullptr;
    if (c.fRestricted) {
      poBlocker = r.Add(kTrc, DM::NOT_EQUAL_TO, Int(7));
      r.Satisfy(poBlocker, DM::CONDITION_SATISFIED, false, true);
    }
    ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, Int(7));
    r.Host().ClearRecords();
    FeaturePriority oBlocking;
    EXPECT_EQ(r.Satisfy(po, DM::CONDITION_SATISFIED, c.fAllowRestricted, false, &oBlocking), c.fExpected);
    EXPECT_EQ(r.Current(), c.iExpectedValue);
    if (c.fExpected) {
      ASSERT_EQ(r.Host().GetWrites().size(), 1u);
      EXPECT_EQ(r.Host().GetWrites().front().uiConstraintNumber, po->GetConstraintNumber());
      EXPECT_EQ(NumberOf(r.shpoTarget->GetPreviousValue().get()), 3);
      EXPECT_EQ(r.shpoTarget->GetHardRestrictions().count(po), 1u);
    } else {
      EXPECT_TRUE(r.Host().GetWrites().empty());
      EXPECT_EQ(oBlocking.GetNumbers(), r.TriggerPriority(poBlocker).GetNumbers());
      EXPECT_EQ(r.shpoTarget->GetHardRestrictions().count(po), 0u);
    }
  }
}

// The sources of a search, tried in this order.
enum SourceEnum { ALTERNATE, PREFERRED, PREVIOUS, DEFAULT, SPECIFIC_DEFAULT, OWN, NONE };

TEST_F(ValueBaseFeatureInfoTest, TheSearchTakesTheFirstFreeSourceInItsOrder) {
  for (int iFirst = ALTERNATE; iFirst <= NONE; ++iFirst) {
    SCOPED_TRACE(iFirst);
    Rig r;
    r.SetCurrent(7);
    CO oConditionOptions(CO::AND_VALUE_IS_NOT_UNSPECIFIED);
    if (iFirst <= ALTERNATE) oConditionOptions = CO(1) | oConditionOptions;
    if (iFirst <= PREFERRED) {
      ConstraintMkII* poPreference = r.Add(kFinishingsCol, DM::EQUAL_TO, Int(2), DM::CT_INTERATTRIBUTE_PREFERENCE);
      r.Satisfy(poPreference, DM::CONDITION_SATISFIED, false, true);
    }
    if (iFirst <= PREVIOUS) r.shpoTarget->SetPreviousValue(Mutable(3));
    if (iFirst <= DEFAULT) r.Host().SetDefaultValue(At(Rig::kTarget), Mutable(4));
    if (iFirst <= SPECIFIC_DEFAULT) r.Host().SetSpecificDefaultValue(At(Rig::kTarget), Mutable(5));
    if (iFirst <= OWN) r.shpoTarget->vOwnCandidates = {7, 6};
    ConstraintMkII* po = r.Add(kMediaCol, DM::NOT_EQUAL_TO, Int(7), ConstraintMkIIOptions(), oConditionOptions);
    const bool fSatisfied = r.Satisfy(po, DM::CONDITION_SATISFIED);
    EXPECT_EQ(fSatisfied, iFirst != NONE);
    EXPECT_EQ(r.Current(), iFirst == NONE ? 7 : iFirst + 1);
    // With the override and no candidate at all the feature goes unspecified.
    if (iFirst == NONE) {
      EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED, true));
      EXPECT_EQ(r.Current(), -1);
      EXPECT_TRUE(Rig::IsUnspecifiedOptionValue(r.Host().GetWrites().back().shpoValue.get()));
    }
  }
}

TEST_F(ValueBaseFeatureInfoTest, OfRestrictedCandidatesTheLeastRestrictedWins) {
  struct Case {
    const char* pszName;
    DM::tagFeatureEnum eFirstBlocker;   // restricts the preferred alternate value 1
    DM::tagFeatureEnum eSecondBlocker;  // restricts the previous value 3
    int iExpected;
  };
  const Case kaCases[] = {
      {"the later one restricted by less", kMediaCol, kTrc, 3},
      {"the earlier one restricted by less", kTrc, kMediaCol, 1},
      {"a tie keeps the earlier", kTrc, kTrc, 1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Rig r;
    r.SetCurrent(7);
    r.shpoTarget->SetPreviousValue(Mutable(3));
    ConstraintMkII* poFirst = r.Add(c.eFirstBlocker, DM::NOT_EQUAL_TO, Int(1));
    ConstraintMkII* poSecond = r.Add(c.eSecondBlocker, DM::NOT_EQUAL_TO, Int(3));
    for (ConstraintMkII* po : {poFirst, poSecond}) r.Satisfy(po, DM::CONDITION_SATISFIED, false, true);
    ConstraintMkII* po = r.Add(kFinishingsCol, DM::NOT_EQUAL_TO, Int(7), ConstraintMkIIOptions(),
                               CO(1) | CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED));
    FeaturePriority oBlocking;
    EXPECT_FALSE(r.Satisfy(po, DM::CONDITION_SATISFIED, false, false, &oBlocking));
    EXPECT_EQ(r.Current(), 7);
    ConstraintMkII* poKept = c.iExpected == 1 ? poFirst : poSecond;
    EXPECT_EQ(oBlocking.GetNumbers(), r.TriggerPriority(poKept).GetNumbers());
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED, true));
    EXPECT_EQ(r.Current(), c.iExpected);
  }
}

TEST_F(ValueBaseFeatureInfoTest, ALightlyRestrictedCandidateIsTakenWithoutOverride) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;  // of the constraint being satisfied
    DM::tagFeatureEnum eTrigger;
    bool fExpected;
  };
  const Case kaCases[] = {
      {"restriction", ConstraintMkIIOptions(), kTrc, true},
      {"default restriction ranking above the light one", DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION, kMediaCol, true},
      {"default restriction ranking below the light one", DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION, kFinishingsCol,
       false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Rig r;
    r.SetCurrent(7);
    r.shpoTarget->SetPreviousValue(Mutable(3));
    ConstraintMkII* poHard = r.Add(kTrc, DM::NOT_EQUAL_TO, Int(1));
    ConstraintMkII* poLight = r.Add(kTrc, DM::NOT_EQUAL_TO, Int(3), DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
    for (ConstraintMkII* po : {poHard, poLight}) r.Satisfy(po, DM::CONDITION_SATISFIED, false, true);
    EXPECT_EQ(r.shpoTarget->GetLightRestrictions().count(poLight), 1u);
    ConstraintMkII* po = r.Add(c.eTrigger, DM::NOT_EQUAL_TO, Int(7), c.oOptions, CO(1) | CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED));
    EXPECT_EQ(r.Satisfy(po, DM::CONDITION_SATISFIED), c.fExpected);
    EXPECT_EQ(r.Current(), c.fExpected ? 3 : 7);
    // The default restriction that gives way still records what it demands.
    if (!c.fExpected) {
      EXPECT_EQ(r.shpoTarget->GetLightRestrictions().count(po), 1u);
    }
  }
}

TEST_F(ValueBaseFeatureInfoTest, ModeZeroMakesTheConditionFalse) {
  Rig r;
  r.SetCurrent(3);
  ConstraintMkII* poNotEqual = r.Add(kMediaCol, DM::NOT_EQUAL_TO, Int(7));
  EXPECT_TRUE(r.Satisfy(poNotEqual, DM::CONDITION_NOT_SATISFIED));
  EXPECT_EQ(r.Current(), 7);
  // EQUAL_TO 7 made false: a value other than 7, the unspecified one counting
  // under the inverted treatment.
  ConstraintMkII* poEqual = r.Add(kTrc, DM::EQUAL_TO, Int(7));
  EXPECT_TRUE(r.Satisfy(poEqual, DM::CONDITION_NOT_SATISFIED));
  EXPECT_EQ(r.Current(), 3);  // the previous value comes first
  r.shpoTarget->ClearPreviousValue();
  r.SetCurrent(7);
  EXPECT_TRUE(r.Satisfy(poEqual, DM::CONDITION_NOT_SATISFIED));
  EXPECT_EQ(r.Current(), -1);
}

TEST_F(ValueBaseFeatureInfoTest, RollbackBringsThePreviousValueBackUnlessPrevented) {
  struct Case {
    const char* pszName;
    int iPrevention;  // 0 none, 1 RB_PREVENT_ROLLBACK, 2 set from outside, 3 preferred elsewhere
    int iExpected;
  };
  const Case kaCases[] = {{"allowed", 0, 3}, {"prevented", 1, 7}, {"set from outside", 2, 7}, {"preferred", 3, 7}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Rig r;
    r.SetCurrent(3);
    ConstraintMkII* po = r.Add(kMediaCol, DM::EQUAL_TO, Int(7),
                               c.iPrevention == 1 ? ConstraintMkIIOptions(DM::RB_PREVENT_ROLLBACK) : ConstraintMkIIOptions());
    ASSERT_TRUE(r.Satisfy(po, DM::CONDITION_SATISFIED));
    ASSERT_EQ(r.Current(), 7);
    if (c.iPrevention == 2) r.shpoTarget->OnCurrentValueChanged();
    if (c.iPrevention == 3) {
      ConstraintMkII* poPreference = r.Add(kTrc, DM::EQUAL_TO, Int(7), DM::CT_INTERATTRIBUTE_PREFERENCE);
      r.Satisfy(poPreference, DM::CONDITION_SATISFIED, false, true);
    }
    r.Host().ClearRecords();
    EXPECT_TRUE(r.Satisfy(po, DM::CONDITION_UNDETERMINED));
    EXPECT_EQ(r.Current(), c.iExpected);
    EXPECT_EQ(r.Host().GetDeferrals(), c.iExpected == 3 ? 1u : 0u);
    EXPECT_EQ(r.shpoTarget->GetHardRestrictions().count(po), 0u);
  }
}

TEST_F(ValueBaseFeatureInfoTest, SupportedValuesOfTheSimpleKinds) {
  struct Case {
    const char* pszName;
    ValuePtr shpoValue;
    bool fRequired;
    bool fExpected;
    const char16_t* pszReport;
  };
  OdqSharedPtr<AttributeValue> shpoUnspecifiedInt(new IntegerValue(1));
  shpoUnspecifiedInt->SetIsSpecified(false);
  const Case kaCases[] = {
      {"no value", ValuePtr(), false, true, nullptr},
      {"no value, required", ValuePtr(), true, false, nullptr},
      {"the wildcard", Unspecified(), false, true, nullptr},
      {"the wildcard, required", Unspecified(), true, false, nullptr},
      {"a value of the kind, required", Int(5), true, true, nullptr},
      {"an unspecified value of the kind, required", ValuePtr::StaticCastFrom(shpoUnspecifiedInt), true, false, nullptr},
      {"another option", ValuePtr(new OptionValue(ValueId(DM::VAL_MS_COLOR_MODE_COLOR))), false, false, u"VAL_UNSPECIFIED"},
      {"a text", ValuePtr(new StringValue(CXString(u"x"))), false, false, u"AVTE_OPTION"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    Rig r;
    r.Host().SetRequired(At(Rig::kTarget), c.fRequired);
    EXPECT_EQ(r.shpoTarget->IsValueSupported(c.shpoValue), c.fExpected);
    if (c.pszReport != nullptr) {
      EXPECT_EQ(CountReports(c.pszReport), 1u);
    }
  }
}

TEST_F(ValueBaseFeatureInfoTest, CapabilityConstraintsRemoveOrRequireTheFeature) {
  typedef FakeConstraintHost FH;
  struct Case {
    const char* pszName;
    DM::tagComparisonEnum eComparison;
    ValuePtr shpoValue;
    ConstraintMkIIOptions oOptions;
    bool fRequired;
    std::vector<FH::CapabilityChangeEnum> vExpected;
  };
  const Case kaCases[] = {
      {"EQUAL_TO the wildcard", DM::EQUAL_TO, Unspecified(), ConstraintMkIIOptions(), false, {FH::CAP_MAKE_UNSUPPORTED}},
      {"NOT_EQUAL_TO the wildcard", DM::NOT_EQUAL_TO, Unspecified(), ConstraintMkIIOptions(), false, {FH::CAP_MAKE_REQUIRED}},
      {"NOT_EQUAL_TO the wildcard, required", DM::NOT_EQUAL_TO, Unspecified(), ConstraintMkIIOptions(), true, {}},
      {"a value", DM::EQUAL_TO, Int(5), ConstraintMkIIOptions(), false, {}},
      {"removal prevented", DM::EQUAL_TO, Unspecified(), DM::CRE_PREVENT_CAPABILITY_REMOVAL, false, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Rig r;
    r.Host().SetRequired(At(Rig::kTarget), c.fRequired);
    ConstraintMkII* po = r.Add(kMediaCol, c.eComparison, c.shpoValue, c.oOptions);
    r.shpoTarget->ProcessCapabilitiesConstraint(c.eComparison, {c.shpoValue}, CO(), po);
    std::vector<FH::CapabilityChangeEnum> vChanges;
    for (const auto& kr : r.Host().GetCapabilityChanges()) vChanges.push_back(kr.eKind);
    EXPECT_EQ(vChanges, c.vExpected);
    // The supported question is asked again after a removal.
    EXPECT_EQ(r.shpoTarget->IsFeatureSupported(), c.vExpected != std::vector<FH::CapabilityChangeEnum>{FH::CAP_MAKE_UNSUPPORTED});
  }
}

TEST_F(ValueBaseFeatureInfoTest, ResettingAndForgettingRecords) {
  Rig r;
  ConstraintMkII* poHard = r.Add(kMediaCol, DM::NOT_EQUAL_TO, Int(1));
  ConstraintMkII* poLight = r.Add(kTrc, DM::NOT_EQUAL_TO, Int(2), DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
  for (ConstraintMkII* po : {poHard, poLight}) r.Satisfy(po, DM::CONDITION_SATISFIED, false, true);
  EXPECT_EQ(Reports(r, DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED), 2u);

  // With the check, nothing goes while the trigger holds.
  r.Host().SetPresent(At(kMediaCol), true);
  r.oEngine.Info(At(kMediaCol))->ClearCurrentValueCache();
  r.shpoTarget->RemoveConstraintEffects(poHard, true);
  EXPECT_EQ(r.shpoTarget->GetHardRestrictions().size(), 1u);
  r.Host().SetPresent(At(kMediaCol), false);
  r.oEngine.Info(At(kMediaCol))->ClearCurrentValueCache();
  r.shpoTarget->RemoveConstraintEffects(poHard, true);
  EXPECT_TRUE(r.shpoTarget->GetHardRestrictions().empty());
  EXPECT_EQ(Reports(r, DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED), 3u);

  r.shpoTarget->ClearCapabilityStates();
  EXPECT_TRUE(r.shpoTarget->GetLightRestrictions().empty());
  EXPECT_EQ(Reports(r, DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED), 4u);
  r.shpoTarget->ClearCapabilityStates();
  EXPECT_EQ(Reports(r, DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED), 4u);
}

}  // namespace

}  // namespace valuebasefeatureinfotest
