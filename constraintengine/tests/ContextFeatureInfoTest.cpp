// The context feature information: making contexts absent or present,
// what blocks it, roll-back, capability constraints and the bookkeeping.
#include <gtest/gtest.h>

#include "BooleanValue.h"
#include "ContextFeatureInfo.h"
#include "EngineTestSupport.h"
#include "IConditionMkII.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace contextfeatureinfotest {
using namespace enginetest;

namespace {

class ContextFeatureInfoTest : public RecordingTest {};

OdqSharedPtr<const AttributeValue> Marker() {
  return OdqSharedPtr<const AttributeValue>(new OptionValue(ValueId(DM::VAL_UNSPECIFIED)));
}

// "media-col present => trc absent" (and more), trc present, the phase flags
// cleared as after the first constraint priority.
struct Contexts {
  explicit Contexts(const ConstraintMkIIOptions& kroOptions = ConstraintMkIIOptions()) {
    oEngine.Add(Present(kMediaCol), Absent(kTrc), kroOptions);
    oEngine.Add(Present(kFinishingsCol), Present(kTrc));
    oEngine.Add(Present(kCoverFront), Absent(kPageOverrides));
    oEngine.Host().SetPresent(At(kTrc), true);
    oEngine.Start({At(kFinishingsCol), At(kMediaCol), At(kTrc)});
    oEngine.Host().RunConstraintsAtPriority(DM::OBSERVER_PRIORITY_CONSTRAINTS);
    const auto vpo = oEngine.Constraints();
    poMakeAbsent = vpo[0];
    poMakePresent = vpo[1];
    poEmptyList = vpo[2];
    poTrc = &static_cast<ContextFeatureInfo&>(*oEngine.Info(At(kTrc)));
  }
  bool MakeAbsent(DM::ConditionStateEnum eState = DM::CONDITION_SATISFIED, bool fAllowRestricted = false,
                  FeaturePriority* poBlocking = nullptr) {
    FeaturePriority oBlocking;
    const bool f = poTrc->AttemptToSatisfyCondition(eState, DM::EQUAL_TO, Marker(), ConditionOptions(), poMakeAbsent, false,
                                                    fAllowRestricted, false, oBlocking);
    if (poBlocking != nullptr) *poBlocking = oBlocking;
    return f;
  }
  Engine oEngine;
  ConstraintMkII* poMakeAbsent;
  ConstraintMkII* poMakePresent;
  ConstraintMkII* poEmptyList;
  ContextFeatureInfo* poTrc;
};

TEST_F(ContextFeatureInfoTest, AMakeAbsentRequestUnspecifiesTheContextAndRecordsTheRestriction) {
  for (DM::ConditionStateEnum eState : {DM::CONDITION_SATISFIED, DM::CONDITION_SATISFIED_ALWAYS}) {
    SCOPED_TRACE(eState);
    Contexts o;
    EXPECT_TRUE(o.MakeAbsent(eState));
    ASSERT_EQ(o.oEngine.Host().GetWrites().size(), 1u);
    EXPECT_EQ(o.oEngine.Host().GetWrites()[0].eKind, FakeConstraintHost::WRITE_UNSPECIFIED);
    EXPECT_EQ(o.oEngine.Host().GetWrites()[0].uiConstraintNumber, o.poMakeAbsent->GetConstraintNumber());
    EXPECT_FALSE(o.oEngine.Host().IsPresent(At(kTrc)));
    EXPECT_EQ(o.oEngine.Host().CountReports(At(kTrc), DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED), 1u);
    EXPECT_EQ(o.poTrc->GetHardSpecifiedRestrictions().count(o.poMakeAbsent), 1u);
    ASSERT_TRUE(o.poTrc->GetPreviousValue());
    EXPECT_TRUE(o.poTrc->GetPreviousValue()->IsEqual(BooleanValue(true)));
  }
}

TEST_F(ContextFeatureInfoTest, ARestrictionRequiringThePresenceBlocksUnlessRestrictedValuesAreAllowed) {
  struct Case {
    const char* pszName;
    bool fAllowRestricted;
    bool fExpected;
  };
  for (const Case& c : {Case{"blocked", false, false}, Case{"forced", true, true}}) {
    SCOPED_TRACE(c.pszName);
    Contexts o;
    // The other restriction holds trc present (its flag skips the change).
    FeaturePriority oIgnored;
    o.poTrc->AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::NOT_EQUAL_TO, Marker(), ConditionOptions(),
                                       o.poMakePresent, true, false, false, oIgnored);
    ASSERT_EQ(o.poTrc->GetHardUnspecifiedRestrictions().count(o.poMakePresent), 1u);
    FeaturePriority oBlocking;
    EXPECT_EQ(o.MakeAbsent(DM::CONDITION_SATISFIED, c.fAllowRestricted, &oBlocking), c.fExpected);
    EXPECT_EQ(o.oEngine.Host().IsPresent(At(kTrc)), !c.fExpected);
    if (!c.fExpected) {
      EXPECT_EQ(oBlocking.GetNumbers(), o.poMakePresent->GetTriggerCondition()->GetLowestPriority().GetNumbers());
    }
  }
}

TEST_F(ContextFeatureInfoTest, ADefaultRestrictionThatIsBlockedIsRecordedAsLight) {
  Contexts o{ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION)};
  FeaturePriority oIgnored;
  o.poTrc->AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::NOT_EQUAL_TO, Marker(), ConditionOptions(),
                                     o.poMakePresent, true, false, false, oIgnored);
  FeaturePriority oBlocking;
  EXPECT_FALSE(o.MakeAbsent(DM::CONDITION_SATISFIED, false, &oBlocking));
  EXPECT_FALSE(oBlocking.IsInitialized());
  EXPECT_EQ(o.poTrc->GetLightSpecifiedRestrictions().count(o.poMakeAbsent), 1u);
  ASSERT_TRUE(o.poTrc->GetPreviousValue());
  EXPECT_TRUE(o.oEngine.Host().IsPresent(At(kTrc)));
}

TEST_F(ContextFeatureInfoTest, RollBackMakesTheContextPresentAgainUnlessPrevented) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    bool fValueChanged;
    bool fPresentAfter;
  };
  const Case kaCases[] = {
      {"allowed", ConstraintMkIIOptions(), false, true},
      {"prevented", ConstraintMkIIOptions(DM::RB_PREVENT_ROLLBACK), false, false},
      {"changed since", ConstraintMkIIOptions(), true, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Contexts o(c.oOptions);
    ASSERT_TRUE(o.MakeAbsent());
    // The engine forgets the constraint's effects before it withdraws them.
    o.poTrc->RemoveConstraintEffects(o.poMakeAbsent, false);
    if (c.fValueChanged) o.poTrc->OnCurrentValueChanged();
    o.poTrc->ClearCurrentValueCache();
    EXPECT_TRUE(o.MakeAbsent(DM::CONDITION_UNDETERMINED));
    EXPECT_EQ(o.oEngine.Host().IsPresent(At(kTrc)), c.fPresentAfter);
    EXPECT_EQ(o.oEngine.Host().GetDeferrals(), c.fPresentAfter ? 1u : 0u);
  }
}

TEST_F(ContextFeatureInfoTest, APresentListContextIsEmptiedAndWrittenBack) {
  for (bool fFromRelation : {false, true}) {
    SCOPED_TRACE(fFromRelation);
    Contexts o;
    auto* poList = new ListOfValues();
    poList->AddValue(IntegerValue(1));
    poList->AddValue(IntegerValue(2));
    const OdqSharedPtr<AttributeValue> shpoOriginal(poList);
    o.oEngine.Host().SetValue(At(kPageOverrides), shpoOriginal);
    auto& roList = static_cast<ContextFeatureInfo&>(*o.oEngine.Info(At(kPageOverrides)));
    roList.ClearCurrentValueCache();
    FeaturePriority oBlocking;
    EXPECT_TRUE(roList.AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::EQUAL_TO, Marker(), ConditionOptions(),
                                                 o.poEmptyList, false, false, fFromRelation, oBlocking));
    ASSERT_EQ(o.oEngine.Host().GetWrites().size(), 1u);
    EXPECT_EQ(o.oEngine.Host().GetWrites()[0].eKind, FakeConstraintHost::WRITE_VALUE);
    EXPECT_EQ(shpoOriginal->GetListValue().GetSize(), 2u);  // the value read was not touched
    EXPECT_EQ(o.oEngine.Host().GetCurrentValue(At(kPageOverrides))->GetListValue().GetSize(), 0u);
    EXPECT_EQ(roList.GetDeferredConstraintRemovals().count(o.poEmptyList), fFromRelation ? 1u : 0u);
  }
}

TEST_F(ContextFeatureInfoTest, OnlyTheUnspecifiedMarkerIsAValueOfAContext) {
  struct Case {
    const char* pszName;
    OdqSharedPtr<const AttributeValue> shpoValue;
    bool fRequired;
    bool fSupported;
    size_t cReports;
  };
  const Case kaCases[] = {
      {"no value", OdqSharedPtr<const AttributeValue>(), false, true, 0},
      {"no value, required", OdqSharedPtr<const AttributeValue>(), true, false, 0},
      {"the marker", Marker(), false, true, 0},
      {"another option", OdqSharedPtr<const AttributeValue>(new OptionValue(ValueId(DM::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED))),
       false, false, 1},
      {"an integer", OdqSharedPtr<const AttributeValue>(new IntegerValue(1)), false, false, 1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Contexts o;
    o.oEngine.Host().SetRequired(At(kTrc), c.fRequired);
    ClearReports();
    EXPECT_EQ(o.poTrc->IsValueSupported(c.shpoValue), c.fSupported);
    EXPECT_EQ(CountReports(u"X_VERIFY...() Failure!"), c.cReports);
  }
  // A request without a value is reported and changes nothing it would read.
  Contexts o;
  FeaturePriority oBlocking;
  ClearReports();
  o.poTrc->AttemptToSatisfyCondition(DM::CONDITION_SATISFIED, DM::EQUAL_TO, OdqSharedPtr<const AttributeValue>(),
                                     ConditionOptions(), o.poMakeAbsent, false, false, false, oBlocking);
  EXPECT_EQ(CountReports(u"X_ASSERT...() Failure!"), 2u);
  // A comparison with another value is malformed for a context.
  const FeatureInfo::VecValueType vInteger{OdqSharedPtr<const AttributeValue>(new IntegerValue(1))};
  EXPECT_EQ(o.poTrc->IsConditionSatisfied(DM::EQUAL_TO, vInteger, ConditionOptions()), FeatureInfo::CONDITION_SATISFIED);
  EXPECT_EQ(CountReports(u"Malformed constraint:  Context conditions can only use operators"), 1u);
}

TEST_F(ContextFeatureInfoTest, CapabilityConstraintsRemoveOrRequireTheFeature) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    DM::tagComparisonEnum eComparison;
    bool fSupported, fRequired;
  };
  const Case kaCases[] = {
      {"must stay absent", ConstraintMkIIOptions(), DM::EQUAL_TO, false, false},
      {"must stay absent, removal prevented", ConstraintMkIIOptions(DM::CRE_PREVENT_CAPABILITY_REMOVAL), DM::EQUAL_TO, true,
       false},
      {"must be present", ConstraintMkIIOptions(), DM::NOT_EQUAL_TO, true, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Contexts o(c.oOptions);
    o.poTrc->ProcessCapabilitiesConstraint(c.eComparison, {Marker()}, ConditionOptions(), o.poMakeAbsent);
    EXPECT_EQ(o.poTrc->IsFeatureSupported(), c.fSupported);
    EXPECT_EQ(o.oEngine.Host().IsRequired(At(kTrc)), c.fRequired);
  }
}

TEST_F(ContextFeatureInfoTest, EffectsStayWhileTheTriggerHoldsAndCountsComeFromLists) {
  Contexts o;
  ASSERT_TRUE(o.MakeAbsent());
  o.oEngine.Host().SetPresent(At(kMediaCol), true);
  o.oEngine.Info(At(kMediaCol))->ClearCurrentValueCache();
  o.poTrc->RemoveConstraintEffects(o.poMakeAbsent, true);
  EXPECT_EQ(o.poTrc->GetHardSpecifiedRestrictions().count(o.poMakeAbsent), 1u);
  o.oEngine.Host().SetPresent(At(kMediaCol), false);
  o.oEngine.Info(At(kMediaCol))->ClearCurrentValueCache();
  o.poTrc->RemoveConstraintEffects(o.poMakeAbsent, true);
  EXPECT_EQ(o.poTrc->GetHardSpecifiedRestrictions().count(o.poMakeAbsent), 0u);

  EXPECT_EQ(o.poTrc->GetListItemCount(), 0u);
  EXPECT_EQ(o.poTrc->GetLastListItemCount(), 0u);
  o.oEngine.Host().SetNumberOfChildren(At(kPageOverrides), 4);
  auto& roList = static_cast<ContextFeatureInfo&>(*o.oEngine.Info(At(kPageOverrides)));
  EXPECT_EQ(roList.GetListItemCount(), 4u);
  EXPECT_EQ(roList.GetLastListItemCount(), 4u);
}

}  // namespace

}  // namespace contextfeatureinfotest
