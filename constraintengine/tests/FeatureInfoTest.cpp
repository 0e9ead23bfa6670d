// The feature information base: creation, priorities, the shared first stage
// of a comparison, the constraint bookkeeping and the user-interface state.
#include <gtest/gtest.h>

#include "BooleanValue.h"
#include "ConditionOptions.h"
#include "ContextFeatureInfo.h"
#include "EnforcedSettingMsgGenerator.h"
#include "EnforcedSettingMsgRequest.h"
#include "EngineTestSupport.h"
#include "IConditionMkII.h"
#include "IConstraintMsgGenerator.h"
#include "IConstraintMsgRequest.h"
#include "IntegerValue.h"
#include "InterpretedState.h"
#include "ListOfValuesItemId.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace featureinfotest {
using namespace enginetest;

namespace {

using CO = ConditionOptions;
using FI = FeatureInfo;

// Tests single FeatureInfo objects taken from a small engine over the fake host: model state and
// constraints are usually put in first, the engine is started, and the objects are then questioned
// directly. Where model state or constraints are part of a case, the case gets its own engine, so
// nothing carries over to the next row. The disabling tests call UpdateDisablingConstraint by hand
// instead of running a notification pass, then read the merged result from GetFeatureState.
// Recorded reports show which error branches were taken. The InterpretedState test at the end
// needs no engine.
class FeatureInfoTest : public RecordingTest {};

// A value that holds the unspecified marker. This differs from an empty pointer, which the
// comparison table below uses for a list without values.
OdqSharedPtr<const AttributeValue> Unspecified() {
  return OdqSharedPtr<const AttributeValue>(new OptionValue(ValueId(DM::VAL_UNSPECIFIED)));
}

// The priority comes from the constraint's options, and both the trigger's and the target's
// information must list it.
TEST_F(FeatureInfoTest, ConstraintsRunAtThePriorityOfTheirType) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    DM::ObserverPriorityEnum ePriority;
  };
  // Without a type the constraint runs at the ordinary constraint priority, like a restriction. An
  // explicit priority replaces the one of the type: a preference combined with CONSTRAINTS_LOW is
  // expected at the low priority only.
  const Case kaCases[] = {
      {"preference", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE), DM::OBSERVER_PRIORITY_CONSTRAINTS_INTERATTRIBUTE_PREFERENCES},
      {"synchronization", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_SYNCHRONIZATION), DM::OBSERVER_PRIORITY_FEATURE_SYNC},
      {"default restriction", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION),
       DM::OBSERVER_PRIORITY_CONSTRAINTS_DEFAULT_RESTRICTION},
      {"restriction", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_RESTRICTION), DM::OBSERVER_PRIORITY_CONSTRAINTS},
      {"no type", ConstraintMkIIOptions(), DM::OBSERVER_PRIORITY_CONSTRAINTS},
      {"explicit priority", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE) |
                                ConstraintMkIIOptions(DM::OBSERVER_PRIORITY_CONSTRAINTS_LOW),
       DM::OBSERVER_PRIORITY_CONSTRAINTS_LOW},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // A new engine per case keeps the priority sets apart; with a shared one, the sets would
    // gather the priorities of earlier rows and the one-element comparison would fail.
    Engine oEngine;
    oEngine.Add(Present(kMediaCol), Absent(kTrc), c.oOptions);
    oEngine.Start();
    for (const SettingIdentifier& kro : {At(kMediaCol), At(kTrc)}) {
      const OdqSharedPtr<FeatureInfo> shpo = oEngine.Info(kro);
      ASSERT_TRUE(shpo);
      EXPECT_EQ(shpo->GetRunPriorities(), std::set<DM::ObserverPriorityEnum>{c.ePriority});
      EXPECT_EQ(shpo->GetConstraints().size(), 1u);
    }
  }
}

TEST_F(FeatureInfoTest, NaturalPrioritiesFollowTheGlobalListAndTheContainingCollections) {
  struct Case {
    const char* pszName;
    SettingIdentifier oSetting;
    bool fImmutable;
    std::vector<DWORD> vExpected;
  };
  // Media-col inside the cover's collection, a different setting from media-col at the job level.
  const SettingIdentifier oInCover(At(kCoverFront), kMediaCol);
  // The global list given to Start is {media-col, cover-front}, so these rank 11 and 12, and the
  // unlisted kTrc comes after them with 13. Being immutable changes only the leading number, from
  // 1 to 0. A contained setting has one number more than a job-level one, so changing the order or
  // length of the list passed to Start changes the expected numbers here.
  const Case kaCases[] = {
      {"first in the global list", At(kMediaCol), false, {1, 3, 5, 11}},
      {"immutable", At(kMediaCol), true, {0, 3, 5, 11}},
      {"not listed: appended", At(kTrc), false, {1, 3, 5, 13}},
      // Media-col below the job level (11), then its collection (12).
      {"inside a listed collection", oInCover, false, {1, 3, 5, 11, 12}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Engine oEngine;
    oEngine.Host().SetImmutable(c.oSetting, c.fImmutable);
    oEngine.Start({At(kMediaCol), At(kCoverFront)});
    const OdqSharedPtr<FeatureInfo> shpo = oEngine.Host().GetFeatureInfo(c.oSetting, true);
    ASSERT_TRUE(shpo);
    EXPECT_EQ(shpo->GetNaturalFeaturePriority().GetNumbers(), c.vExpected);
  }
}

// This stage settles a comparison from whether values exist at the page and job levels. It answers
// CONDITION_DEPENDS_ON_VALUE when the values themselves would have to be compared.
TEST_F(FeatureInfoTest, TheSharedFirstStageDecidesWhatTheSpecifiedStateDecides) {
  struct Case {
    const char* pszName;
    DM::tagComparisonEnum eComparison;
    OdqSharedPtr<const AttributeValue> shpoValue;  // empty: an empty value list
    CO oOptions;
    // Whether the page setting and its job-level counterpart have a value; fImmutable applies to
    // the page setting alone.
    bool fPageValue, fJobValue, fImmutable;
    FI::ConditionSatisfiedEnum eExpected;
    size_t cReports;
  };
  const auto shpoInteger = OdqSharedPtr<const AttributeValue>(new IntegerValue(3));
  const auto shpoOption = OdqSharedPtr<const AttributeValue>(new OptionValue(ValueId(DM::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED)));
  // EQUAL_TO with the marker asks for no value. An empty model gives the job-level result, or
  // plain satisfaction under USE_UNSPECIFIED, and a value at either level defeats it. NOT_EQUAL_TO
  // asks for a value; one at the job level counts only with OR_VALUE_IS_UNSPECIFIED. Immutability
  // turns a result into its ALWAYS form. LESS_THAN with the marker is satisfied but leaves one
  // report. Against the integer 3, a value at either level leaves the answer open, and with none
  // the option flag decides. An ordinary option value stays open even when neither level has a
  // value.
  const Case kaCases[] = {
      {"unspecified, no values: judged by the job level", DM::EQUAL_TO, Unspecified(), CO(), false, false, false,
       FI::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE, 0},
      {"unspecified, the job level has one", DM::EQUAL_TO, Unspecified(), CO(), false, true, false, FI::CONDITION_NOT_SATISFIED, 0},
      {"USE_UNSPECIFIED", DM::EQUAL_TO, Unspecified(), CO(CO::USE_UNSPECIFIED), false, false, false, FI::CONDITION_SATISFIED, 0},
      {"USE_UNSPECIFIED, immutable", DM::EQUAL_TO, Unspecified(), CO(CO::USE_UNSPECIFIED), false, false, true,
       FI::CONDITION_SATISFIED_ALWAYS, 0},
      {"unspecified, the page has a value", DM::EQUAL_TO, Unspecified(), CO(), true, false, false, FI::CONDITION_NOT_SATISFIED, 0},
      {"unspecified, immutable value", DM::EQUAL_TO, Unspecified(), CO(), true, false, true, FI::CONDITION_NOT_SATISFIED_ALWAYS, 0},
      {"specified, the page has a value", DM::NOT_EQUAL_TO, Unspecified(), CO(), true, false, false, FI::CONDITION_SATISFIED, 0},
      {"specified through the job level", DM::NOT_EQUAL_TO, Unspecified(), CO(CO::OR_VALUE_IS_UNSPECIFIED), false, true, false,
       FI::CONDITION_SATISFIED_BY_JOB_LEVEL_VALUE, 0},
      {"specified, nowhere", DM::NOT_EQUAL_TO, Unspecified(), CO(), false, true, false, FI::CONDITION_NOT_SATISFIED, 0},
      {"other comparison with the marker", DM::LESS_THAN, Unspecified(), CO(), false, false, false, FI::CONDITION_SATISFIED, 1},
      {"another option", DM::EQUAL_TO, shpoOption, CO(), false, false, false, FI::CONDITION_DEPENDS_ON_VALUE, 0},
      {"a value, the page has one", DM::EQUAL_TO, shpoInteger, CO(), true, false, false, FI::CONDITION_DEPENDS_ON_VALUE, 0},
      {"a value, the job level has one", DM::EQUAL_TO, shpoInteger, CO(), false, true, false, FI::CONDITION_DEPENDS_ON_VALUE, 0},
      {"a value, none, OR_VALUE_IS_UNSPECIFIED", DM::EQUAL_TO, shpoInteger, CO(CO::OR_VALUE_IS_UNSPECIFIED), false, false,
       false, FI::CONDITION_SATISFIED, 0},
      {"a value, none", DM::EQUAL_TO, shpoInteger, CO(), false, false, false, FI::CONDITION_NOT_SATISFIED, 0},
      {"an empty list counts as no value", DM::EQUAL_TO, OdqSharedPtr<const AttributeValue>(),
       CO(CO::OR_VALUE_IS_UNSPECIFIED), false, false, false, FI::CONDITION_SATISFIED, 0},
  };
  const SettingIdentifier oPage(At(kCoverFront), kMediaCol);
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Engine oEngine;
    oEngine.Host().SetPresent(oPage, c.fPageValue);
    oEngine.Host().SetPresent(At(kMediaCol), c.fJobValue);
    oEngine.Host().SetImmutable(oPage, c.fImmutable);
    oEngine.Start();
    const OdqSharedPtr<FeatureInfo> shpo = oEngine.Host().GetFeatureInfo(oPage, true);
    ASSERT_TRUE(shpo);
    // The rows that set a job value mean something only if the page setting is linked to its
    // job-level counterpart, so the link is asserted before the comparison.
    ASSERT_TRUE(shpo->GetJobLevelFeatureInfo());
    FI::VecValueType vValues;
    // An empty pointer adds nothing, so the last row passes a list of size zero and not a list
    // with a null entry.
    if (c.shpoValue) vValues.push_back(c.shpoValue);
    // Cleared after the engine and the information are made, so that the count below belongs to
    // the comparison alone.
    ClearReports();
    EXPECT_EQ(shpo->IsConditionSatisfiedBasedOnSpecifiedValues(c.eComparison, vValues, c.oOptions), c.eExpected);
    EXPECT_EQ(CountReports(u"unreachable code"), c.cReports);
  }
}

// The default-constructed SettingIdentifier stands for the job itself, which gets the same kind as
// a collection.
TEST_F(FeatureInfoTest, CollectionsListsOfCollectionsAndTheJobGetTheContextKind) {
  struct Case {
    const char* pszName;
    SettingIdentifier oSetting;
    bool fMade;
    const char16_t* pszReport;
  };
  const Case kaCases[] = {
      {"collection", At(kMediaCol), true, nullptr},
      {"list of collections", At(kPageOverrides), true, nullptr},
      {"the job", SettingIdentifier(), true, nullptr},
  };
  Engine oEngine;
  oEngine.Start();
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    const OdqSharedPtr<FeatureInfo> shpo = FeatureInfo::CreateFeatureInfo(c.oSetting, &oEngine.Get());
    EXPECT_EQ(static_cast<bool>(shpo), c.fMade);
    // The check above does not end the test, so the pointer is tested before use and the later
    // rows still run if one creation yields nothing.
    if (shpo) {
      EXPECT_EQ(shpo->GetDerivedClassEnum(), FI::CONTEXT_FEATURE_INFO);
    }
    if (c.pszReport != nullptr) {
      EXPECT_EQ(CountReports(c.pszReport), 1u);
    }
  }
}

// Requests compare by address, so two of them are equal only when they are the same object.
class Request : public IConstraintMsgRequest {
 public:
  Request() : IConstraintMsgRequest(0) {}
  bool IsEqual(const IConstraintMsgRequest& kroOther) const override { return this == &kroOther; }
  bool LessThan(const IConstraintMsgRequest& kroOther) const override { return this < &kroOther; }
};

// Puts the size of the batch into the text and counts its calls. Together these show whether
// requests were gathered into one call or handed over one at a time.
class CountingGenerator : public IConstraintMsgGenerator {
 public:
  CountingGenerator() : IConstraintMsgGenerator(CBR_MESSAGE) {}
  CXString GenerateMessage(const VecRequestType& krv) override {
    ++m_iCalls;
    return CXString::FormatString(u"%u requests", static_cast<DWORD>(krv.size()));
  }
  bool IsEqual(const IConstraintMsgGenerator& kroOther) const override { return this == &kroOther; }
  bool LessThan(const IConstraintMsgGenerator& kroOther) const override { return this < &kroOther; }
  int m_iCalls = 0;
};

TEST_F(FeatureInfoTest, DisablingRestrictionsMakeTheStateAndTheirRequestsOneMessage) {
  Engine oEngine;
  // The shared pointer made on the next line owns the generator. The raw pointer is kept only to
  // read m_iCalls later and must not be deleted.
  auto* poGenerator = new CountingGenerator();
  oEngine.Get().AddConstraintMsgGenerator(OdqSharedPtr<IConstraintMsgGenerator>(poGenerator));
  // All three constraints carry this one request object, so the "3 requests" expected below shows
  // that the batch has an entry for each constraint and does not merge identical requests.
  const ConstraintMkIIOptions::MsgRequestPtr shpoRequest(new Request());
  for (DM::tagFeatureEnum eTrigger : {kMediaCol, kFinishingsCol, kTrc})
    oEngine.Add(Present(eTrigger), Absent(kSeparatorSheets),
                ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS_AND_HIDE) | ConstraintMkIIOptions(shpoRequest));
  oEngine.Start();
  const OdqSharedPtr<FeatureInfo> shpoTarget = oEngine.Info(At(kSeparatorSheets));
  ASSERT_TRUE(shpoTarget);
  const std::vector<ConstraintMkII*> vpo = oEngine.Constraints();
  for (ConstraintMkII* po : vpo) shpoTarget->UpdateDisablingConstraint(DM::CONDITION_SATISFIED, po);
  // Filing again reports again only because the constraint carries a request.
  shpoTarget->AddDisablingConstraint(vpo.front());
  // Three updates and one repeated filing give 3 + 1 = 4 reports. The repeat adds no second entry,
  // since the message below still speaks of three requests.
  EXPECT_EQ(oEngine.Host().CountReports(At(kSeparatorSheets), DM::FEAT_CHANGE_STATE_CHANGED), 4u);
  const OdqSharedPtr<InterpretedState> shpoState = shpoTarget->GetFeatureState();
  // DBE_DISABLE_CONTROLS_AND_HIDE disables and hides, but leaves the value uncleared.
  EXPECT_TRUE(shpoState->IsDisabled());
  EXPECT_TRUE(shpoState->IsHidden());
  EXPECT_FALSE(shpoState->IsCleared());
  EXPECT_EQ(Str(shpoState->GetCbrBtnMsg()), u"3 requests");
  EXPECT_EQ(poGenerator->m_iCalls, 1);

  // A constraint whose if-part names the setting never disables it.
  const OdqSharedPtr<FeatureInfo> shpoTrigger = oEngine.Info(At(kMediaCol));
  // The front constraint is the one added first, with kMediaCol as its trigger. Handing it to the
  // trigger's own information, even as satisfied, must file nothing.
  shpoTrigger->UpdateDisablingConstraint(DM::CONDITION_SATISFIED, vpo.front());
  EXPECT_TRUE(shpoTrigger->GetDisablingConstraints().empty());
  // Withdrawn when the if-part stops holding.
  shpoTarget->UpdateDisablingConstraint(DM::CONDITION_NOT_SATISFIED, vpo.front());
  // Three were filed and one is withdrawn, which leaves two.
  EXPECT_EQ(shpoTarget->GetDisablingConstraints().size(), 2u);

  // An unsupported feature is disabled, cleared and hidden, without messages.
  oEngine.Host().SetSupported(At(kSeparatorSheets), false);
  // Done after the model changes and before the state is read again, so that the new state
  // reflects the lost support.
  shpoTarget->ClearCapabilityStates();
  const OdqSharedPtr<InterpretedState> shpoUnsupported = shpoTarget->GetFeatureState();
  EXPECT_TRUE(shpoUnsupported->IsDisabled() && shpoUnsupported->IsCleared() && shpoUnsupported->IsHidden());
  // Two disabling constraints with requests are still filed, yet lack of support takes precedence:
  // there is no restriction text, and the priority is 0, not the one a state without a constraint
  // has.
  EXPECT_FALSE(shpoUnsupported->HasCbrBtnMsg());
  EXPECT_EQ(shpoUnsupported->GetMaxConstrainingFeatPriority(), 0);
}

// What the administrator enforces is a restriction as the device's are: its
// reason is the restriction button's text (the padlock), after the device's,
// each reason once, and none of it is the information button's.
TEST_F(FeatureInfoTest, AnEnforcedSettingsReasonIsARestrictionBesideTheDevices) {
  Engine oEngine;
  oEngine.Get().AddConstraintMsgGenerator(OdqSharedPtr<IConstraintMsgGenerator>(new CountingGenerator()));
  oEngine.Get().AddConstraintMsgGenerator(
      OdqSharedPtr<IConstraintMsgGenerator>(new EnforcedSettingMsgGenerator()));
  // Entries 0 and 2 are separate objects with the same text, so leaving out the repeat has to rest
  // on their content. The device's request sits second, to show that its place in the message does
  // not follow the order of adding.
  const ConstraintMkIIOptions::MsgRequestPtr kaRequests[] = {
      ConstraintMkIIOptions::MsgRequestPtr(new EnforcedSettingMsgRequest(CXString(u"Enforced: two-sided"))),
      ConstraintMkIIOptions::MsgRequestPtr(new Request()),
      ConstraintMkIIOptions::MsgRequestPtr(new EnforcedSettingMsgRequest(CXString(u"Enforced: two-sided"))),
      ConstraintMkIIOptions::MsgRequestPtr(new EnforcedSettingMsgRequest(CXString(u"Enforced: stapled")))};
  const DM::tagFeatureEnum kaeTriggers[] = {kMediaCol, kFinishingsCol, kTrc, kCoverFront};
  // Request i goes with trigger i. Another case needs an entry in both arrays and a higher bound.
  for (size_t i = 0; i < 4; ++i)
    oEngine.Add(Present(kaeTriggers[i]), Absent(kSeparatorSheets),
                ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS) | ConstraintMkIIOptions(kaRequests[i]));
  oEngine.Start();
  const OdqSharedPtr<FeatureInfo> shpoTarget = oEngine.Info(At(kSeparatorSheets));
  ASSERT_TRUE(shpoTarget);
  for (ConstraintMkII* po : oEngine.Constraints())
    shpoTarget->UpdateDisablingConstraint(DM::CONDITION_SATISFIED, po);
  const OdqSharedPtr<InterpretedState> kshpoState = shpoTarget->GetFeatureState();
  EXPECT_TRUE(kshpoState->IsDisabled());
  EXPECT_FALSE(kshpoState->IsHidden());
  // The counting generator gets only the single plain Request, hence "1 requests". After a blank
  // line come the enforced reasons in the order of adding, with entry 2 dropped as a repeat of
  // entry 0.
  EXPECT_EQ(Str(kshpoState->GetCbrBtnMsg()), u"1 requests\n\nEnforced: two-sided\nEnforced: stapled");
  EXPECT_FALSE(kshpoState->HasInfoBtnMsg());
}

TEST_F(FeatureInfoTest, ListsAndLinksKeepTheirSettingsStraight) {
  Engine oEngine;
  oEngine.Start();
  const SettingIdentifier oPage(At(kCoverFront), kMediaCol);
  const OdqSharedPtr<FeatureInfo> shpoPage = oEngine.Host().GetFeatureInfo(oPage, true);
  const OdqSharedPtr<FeatureInfo> shpoJob = oEngine.Info(At(kMediaCol));
  ASSERT_TRUE(shpoPage && shpoJob);
  // Compares the pointers: the page's link must lead to the very object the engine gives out for
  // the job-level setting, not to an equal copy.
  EXPECT_EQ(shpoPage->GetJobLevelFeatureInfo().get(), shpoJob.get());
  shpoJob->AddLinkedPageLevelFeatureInfo(shpoPage);
  ASSERT_EQ(shpoJob->GetLinkedPageLevelSettings().size(), 1u);
  EXPECT_EQ(*shpoJob->GetLinkedPageLevelSettings().front(), oPage);
  // An empty link is reported, not followed. The expected report text is the failed condition
  // itself, so renaming the parameter in it would break this check.
  shpoJob->AddLinkedPageLevelFeatureInfo(OdqSharedPtr<FeatureInfo>());
  EXPECT_EQ(CountReports(u"0 != rshpoLinkedFeatureInfo.get()"), 1u);

  // Media-col inside item 3 of the page overrides; the item number belongs to the containing
  // context, not to media-col.
  const SettingIdentifier oItemThree(SettingIdentifier(kPageOverrides, 3u), kMediaCol);
  const OdqSharedPtr<FeatureInfo> shpoItem = oEngine.Host().GetFeatureInfo(oItemThree, true);
  // The shift changes the identifier held by the existing object: item 3 moved by -1 becomes item
  // 2, and media-col inside it stays as it was.
  shpoItem->ShiftListOfValuesItemId(At(kPageOverrides), -1);
  EXPECT_EQ(shpoItem->GetSettingIdentifier(), SettingIdentifier(SettingIdentifier(kPageOverrides, 2u), kMediaCol));
  // Maps item 2 to item 7. It matches only because the shift above has already turned 3 into 2, so
  // the two steps cannot change places.
  shpoItem->RemapListOfValuesItemId(At(kPageOverrides), {ListOfValuesItemId(2), ListOfValuesItemId(7)});
  EXPECT_EQ(shpoItem->GetSettingIdentifier(), SettingIdentifier(SettingIdentifier(kPageOverrides, 7u), kMediaCol));
}

}  // namespace

namespace {

TEST(InterpretedStateTest, MessagesCountFromOneCharacterAndNoConstraintMeansTenMillion) {
  // A text of one character is enough to count as a restriction message. The short constructor
  // takes no priority, which leaves the ten million checked below.
  const InterpretedState oShort(true, CXString(u""), CXString(u"x"));
  EXPECT_TRUE(oShort.IsDisabled());
  EXPECT_FALSE(oShort.IsCleared() || oShort.IsHidden());
  EXPECT_FALSE(oShort.HasInfoBtnMsg());
  EXPECT_TRUE(oShort.HasCbrBtnMsg());
  EXPECT_EQ(oShort.GetMaxConstrainingFeatPriority(), 10000000);
  const InterpretedState oFull(false, true, true, CXString(u"i"), CXString(), 7);
  InterpretedState oCopy(oShort);
  // Assigns over a copy that already holds other values, so the assignment has to replace them:
  // cleared and hidden turn from false to true, and the priority goes from 10000000 to 7.
  oCopy = oFull;
  EXPECT_TRUE(oCopy.IsCleared() && oCopy.IsHidden() && oCopy.HasInfoBtnMsg());
  EXPECT_EQ(oCopy.GetMaxConstrainingFeatPriority(), 7);
}

}  // namespace

}  // namespace featureinfotest
