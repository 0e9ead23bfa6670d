// Disable conditions and the user-interface states the state information
// manager reads from the feature informations: a filed disabling
// constraint, unconstrained settings, the list template at item 0, option
// states and aliases.
#include <gtest/gtest.h>

#include "DisableCondition.h"
#include "FeatureKindRig.h"
#include "InterpretedState.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "StateInfoManagerMkII.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace disableandstateinfotest {
using namespace kindtest;

namespace {

class DisableAndStateInfoTest : public RecordingTest {};

// "trigger present => kListOfOptions disabled" (the whole feature).
struct Disabling : Rig {
  // Add runs in the body because it needs the Rig base, which is complete by then. The raw
  // poConstraint it returns is what Target and Rectify work on.
  Disabling() : Rig(SettingIdentifier(kListOfOptions)) {
    poConstraint = Add(enginetest::kMediaCol,
                       Condition(DisableCondition(ConstrainableFeature(kListOfOptions), DM::IN_SET, ValSet())));
  }
  IConditionMkII& Target() { return *poConstraint->GetTargetCondition(); }
  // This one-argument form hides the base's Rectify, so the call has to be qualified with Rig:: to
  // reach the version that takes the constraint.
  IConditionMkII::RectifyConditionResultEnum Rectify(DM::ConditionStateEnum eDesired) {
    return Rig::Rectify(poConstraint, eDesired);
  }
  ConstraintMkII* poConstraint;
};

TEST_F(DisableAndStateInfoTest, ADisableConditionHoldsWhileAConstraintDisablesTheFeature) {
  Disabling o;
  StateInfoManagerMkII oManager(&o.Host());
  EXPECT_EQ(o.Target().GetDerivedClassEnum(), IConditionMkII::DISABLE_CONDITION);
  // Nothing has been rectified yet, so the condition starts out not satisfied. That makes the
  // change two lines further on the work of Rectify.
  EXPECT_EQ(o.Target().EvaluateCondition(), DM::CONDITION_NOT_SATISFIED);
  EXPECT_EQ(o.Rectify(DM::CONDITION_SATISFIED), IConditionMkII::RCR_SUCCEEDED);
  EXPECT_EQ(o.Target().EvaluateCondition(), DM::CONDITION_SATISFIED);
  // The state reads the same for the list's template item.
  for (const SettingIdentifier& kroSetting : {SettingIdentifier(kListOfOptions), SettingIdentifier(kListOfOptions, 0u)}) {
    EXPECT_TRUE(oManager.GetInterpretedState(kroSetting)->IsDisabled());
  }
  // Asking for UNDETERMINED withdraws what the SATISFIED request put in force: the condition reads
  // not satisfied again and the template item is no longer disabled.
  EXPECT_EQ(o.Rectify(DM::CONDITION_UNDETERMINED), IConditionMkII::RCR_SUCCEEDED);
  EXPECT_EQ(o.Target().EvaluateCondition(), DM::CONDITION_NOT_SATISFIED);
  EXPECT_FALSE(oManager.GetInterpretedState(SettingIdentifier(kListOfOptions, 0u))->IsDisabled());
  // DM::VAL_MS_COLOR_MODE_COLOR pre-specialise copy is bound to nothing, so an applicable trigger
  // would ask for its parent again.
  const OdqSharedPtr<IConditionMkII> shpoCopy = o.Target().CloneToPreSpecializeState();
  // The copy has no feature information but still equals its bound source, so equality must not
  // depend on the binding.
  EXPECT_FALSE(static_cast<const DisableCondition&>(*shpoCopy).GetFeatureInfo());
  EXPECT_TRUE(shpoCopy->IsEqual(o.Target()));
  // Earlier reports are dropped so that the count of 1 below belongs to the GetLowestPriority call
  // alone.
  ClearReports();
  EXPECT_FALSE(shpoCopy->GetLowestPriority().IsInitialized());
  EXPECT_EQ(CountReports(u"m_shpoFeatureInfo.get()"), 1u);
}

TEST_F(DisableAndStateInfoTest, DisableConditionsAreEqualOnlyWithTheSameFeatureAndValues) {
  const ConstrainableFeature oFeature(DM::FEAT_MEDIA_TYPE);
  // Each case differs from this condition in one respect at most: the operator, one value or the
  // feature. The "same" case lists the two values in reverse order, which shows that their order
  // does not count.
  const DisableCondition oIn(oFeature, DM::IN_SET, ValSet(DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE));
  struct Case {
    const char* pszName;
    DisableCondition oOther;
    bool fEqual;
  };
  const Case kaCases[] = {
      {"same",
       DisableCondition(oFeature, DM::IN_SET, ValSet(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, DM::VAL_MS_COLOR_MODE_COLOR)),
       true},
      {"excluded",
       DisableCondition(oFeature, DM::NOT_IN_SET, ValSet(DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)),
       false},
      {"other values", DisableCondition(oFeature, DM::IN_SET, ValSet(DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_NEUTRAL_GRAY_PURE_BLK)),
       false},
      {"other feature",
       DisableCondition(ConstrainableFeature(kListOfOptions), DM::IN_SET,
                        ValSet(DM::VAL_MS_COLOR_MODE_COLOR, DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)),
       false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(oIn.IsEqual(c.oOther), c.fEqual);
  }
}

TEST_F(DisableAndStateInfoTest, AnUnconstrainedSettingHasTheDefaultStates) {
  Rig o(enginetest::At(DM::FEAT_MEDIA_TYPE));
  StateInfoManagerMkII oManager(&o.Host());
  // Both queries must give identical defaults, so one loop checks them. The braced list holds the
  // shared pointers for the whole loop.
  for (const OdqSharedPtr<InterpretedState>& kshpo :
       {oManager.GetInterpretedState(enginetest::At(DM::FEAT_MEDIA_TYPE)),
        oManager.GetUnspecifiedInterpretedState(enginetest::At(DM::FEAT_MEDIA_TYPE))}) {
    EXPECT_FALSE(kshpo->IsDisabled());
    EXPECT_FALSE(kshpo->IsCleared());
    EXPECT_FALSE(kshpo->IsHidden());
    EXPECT_FALSE(kshpo->HasInfoBtnMsg());
    EXPECT_FALSE(kshpo->HasCbrBtnMsg());
    EXPECT_EQ(kshpo->GetMaxConstrainingFeatPriority(), 10000000);
  }
  IStateInfoManager::VecStateType vStates;
  CXString csInfo, csCbr;
  oManager.GetOptionInterpretedStates(
      enginetest::At(DM::FEAT_MEDIA_TYPE),
      {ValueId(DM::VAL_MS_COLOR_MODE_COLOR), ValueId(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE), ValueId(DM::VAL_NEUTRAL_GRAY_PURE_BLK)},
      vStates, true, csInfo, csCbr);
  // There must be one state for each value asked about, here three. ASSERT ends the test on a
  // mismatch, since an empty vector would let the loop below pass without checking anything.
  ASSERT_EQ(vStates.size(), 3u);
  for (const auto& kshpo : vStates) EXPECT_EQ(kshpo->GetMaxConstrainingFeatPriority(), 10000000);
  // Asking never creates a feature information.
  EXPECT_FALSE(o.Host().GetFeatureInfo(enginetest::At(DM::FEAT_MEDIA_TYPE), false));
}

TEST_F(DisableAndStateInfoTest, MessagesArePresentFromOneCharacter) {
  struct Case {
    const char16_t* pszText;
    bool fHas;
  };
  for (const Case& c : {Case{u"", false}, Case{u"x", true}}) {
    SCOPED_TRACE(Narrow(c.pszText));
    // Both messages get the same text, so each row tests the two presence checks at the same
    // boundary: length 0 gives false, length 1 gives true.
    const InterpretedState oState(false, CXString(c.pszText), CXString(c.pszText));
    EXPECT_EQ(oState.HasInfoBtnMsg(), c.fHas);
    EXPECT_EQ(oState.HasCbrBtnMsg(), c.fHas);
  }
}

TEST_F(DisableAndStateInfoTest, AliasesAreKeptOnceByTheSecondValue) {
  // Filing and reading aliases has to work without a host, hence the null pointer.
  StateInfoManagerMkII oManager(nullptr);
  const SettingIdentifier oFirst(DM::FEAT_MEDIA_TYPE), oSecond(kListOfOptions);
  oManager.AddOptionConstrAlias(oFirst, ValueId(DM::VAL_MS_COLOR_MODE_COLOR), oSecond,
                                ValueId(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE));
  // This repeats the previous call exactly and must add nothing. The third call brings a new first
  // value for the same second value, and the fourth a new second value.
  oManager.AddOptionConstrAlias(oFirst, ValueId(DM::VAL_MS_COLOR_MODE_COLOR), oSecond,
                                ValueId(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE));
  oManager.AddOptionConstrAlias(oFirst, ValueId(DM::VAL_NEUTRAL_GRAY_PURE_BLK), oSecond,
                                ValueId(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE));
  oManager.AddOptionConstrAlias(oFirst, ValueId(DM::VAL_MS_COLOR_MODE_COLOR), oSecond, ValueId(DM::VAL_NEUTRAL_GRAY_PURE_BLK));
  const auto& kmap = oManager.GetOptionConstrAliases();
  // Four calls leave two keys. The grayscale key holds colour and pure black, so 2 entries with
  // the repeat dropped; the pure black key holds colour alone, so 1. The size is asserted first
  // because at() throws for a missing key.
  ASSERT_EQ(kmap.size(), 2u);
  EXPECT_EQ(kmap.at(DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE).size(), 2u);
  EXPECT_EQ(kmap.at(DM::VAL_NEUTRAL_GRAY_PURE_BLK).size(), 1u);
}

}  // namespace

}  // namespace disableandstateinfotest
