// The engine end to end on the fake host: start-up, runs, loop guard, late
// definitions, growing lists of collections, removals, generators and the
// global priority list.
#include <gtest/gtest.h>

#include "ContextFeatureInfo.h"
#include "EngineTestSupport.h"
#include "IConditionMkII.h"
#include "IConstraintMsgGenerator.h"
#include "IntegerValue.h"
#include "IStateInfoManager.h"
#include "InterpretedState.h"
#include "OptionValue.h"
#include "StateInfoManagerMkII.h"
#include "ValSet.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace constraintenginetest {
using namespace enginetest;

namespace {

class ConstraintEngineTest : public RecordingTest {};

TEST_F(ConstraintEngineTest, ARestrictionChangesTheSideThatRanksLower) {
  struct Case {
    const char* pszName;
    std::vector<SettingIdentifier> vGlobal;
    bool fBackStaysPresent;
  };
  // A feature earlier in the global list outranks a later one. One flag serves for both
  // expectations, since the restriction leaves cover-back alone exactly when its target outranks
  // its trigger.
  const Case kaCases[] = {
      {"cover-back ranks lower: it is made absent", {At(kCoverFront), At(kCoverBack)}, false},
      // The target outranks the trigger: the restriction does not enforce itself.
      {"cover-back ranks higher: nothing changes", {At(kCoverBack), At(kCoverFront)}, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Engine oEngine;
    oEngine.Add(Present(kCoverFront), Absent(kCoverBack));
    // Cover-back is present before the start, so the restriction has something to take away once
    // cover-front arrives.
    oEngine.Host().SetPresent(At(kCoverBack), true);
    oEngine.Start(c.vGlobal);
    ASSERT_EQ(oEngine.Constraints().size(), 1u);
    ConstraintMkII& roConstraint = *oEngine.Constraints().front();
    EXPECT_EQ(roConstraint.DoesTargetOutrankTrigger(), c.fBackStaysPresent);

    oEngine.Host().ChangeByUser(At(kCoverFront), true);
    EXPECT_EQ(oEngine.Host().IsPresent(At(kCoverBack)), c.fBackStaysPresent);
    if (!c.fBackStaysPresent) {
      // Making a setting absent reaches the host as a single write of "unspecified". The write
      // carries the number of the constraint that caused it, which ties the change to this rule
      // and not to the user's own change.
      ASSERT_EQ(oEngine.Host().GetWrites().size(), 1u);
      const FakeConstraintHost::Write& kroWrite = oEngine.Host().GetWrites().front();
      EXPECT_EQ(kroWrite.eKind, FakeConstraintHost::WRITE_UNSPECIFIED);
      EXPECT_EQ(kroWrite.oSetting, At(kCoverBack));
      EXPECT_EQ(kroWrite.uiConstraintNumber, roConstraint.GetConstraintNumber());
      EXPECT_TRUE(roConstraint.HasRun());
      EXPECT_TRUE(roConstraint.IsEffectInForce());
      // The option state of cover-back changed for the user interface.
      EXPECT_GE(oEngine.Host().CountReports(At(kCoverBack), DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED), 1u);
    } else {
      EXPECT_TRUE(oEngine.Host().GetWrites().empty());
    }
    // The pass ends with every run counter back at 0.
    EXPECT_EQ(roConstraint.GetRunCounter(), 0u);
  }
}

TEST_F(ConstraintEngineTest, ATriggerThatStopsHoldingEndsTheEffect) {
  Engine oEngine;
  oEngine.Add(Present(kCoverFront), Absent(kCoverBack));
  oEngine.Host().SetPresent(At(kCoverBack), true);
  // Cover-front has the higher rank here, so the restriction does take effect. With the ranks
  // swapped there would be no effect to end.
  oEngine.Start({At(kCoverFront), At(kCoverBack)});
  ConstraintMkII& roConstraint = *oEngine.Constraints().front();
  oEngine.Host().ChangeByUser(At(kCoverFront), true);
  ASSERT_TRUE(roConstraint.IsEffectInForce());
  oEngine.Host().ChangeByUser(At(kCoverFront), false);
  // The two flags answer different questions. HasRun stays true after the trigger is withdrawn,
  // while IsEffectInForce follows whether the rule is acting now.
  EXPECT_TRUE(roConstraint.HasRun());
  EXPECT_FALSE(roConstraint.IsEffectInForce());
}

TEST_F(ConstraintEngineTest, TheFiftiethRunOfAPassIsReportedAndLaterOnesAreSkippedUntilTheReset) {
  Engine oEngine;
  oEngine.Add(Present(kCoverFront), Absent(kCoverBack));
  oEngine.Start({At(kCoverFront), At(kCoverBack)});
  const OdqSharedPtr<FeatureInfo> shpoFront = oEngine.Info(At(kCoverFront));
  ASSERT_TRUE(shpoFront);
  const char16_t kszLoop[] = u"A constraint is about to run for the 50th time!";
  struct Step {
    unsigned int uiRuns;      // runs asked for in this step
    size_t cLoopReports;      // reports so far
    unsigned int uiBrackets;  // runs that happened so far
  };
  // Both expected numbers are totals since the start, not per step. After 49 runs there is no
  // report. The 50th is reported and still runs, giving 50 brackets. The 51st and the five after
  // it are skipped without another report, so the totals stay at 1 and 50.
  const Step kaSteps[] = {{49, 0, 49}, {1, 1, 50}, {1, 1, 50}, {5, 1, 50}};
  for (const Step& s : kaSteps) {
    for (unsigned int i = 0; i < s.uiRuns; ++i)
      oEngine.Get().RunConstraintsOfFeatureAtPriority(shpoFront, DM::OBSERVER_PRIORITY_CONSTRAINTS);
    EXPECT_EQ(CountReports(kszLoop), s.cLoopReports);
    EXPECT_EQ(oEngine.Host().GetMassSetBrackets(), s.uiBrackets);
  }
  // After the reset the same constraint runs again, which takes the brackets from 50 to 51.
  oEngine.Get().ResetConstraintRunCounters();
  oEngine.Get().RunConstraintsOfFeatureAtPriority(shpoFront, DM::OBSERVER_PRIORITY_CONSTRAINTS);
  EXPECT_EQ(oEngine.Host().GetMassSetBrackets(), 51u);
  // A priority none of the constraints has runs nothing.
  oEngine.Get().RunConstraintsOfFeatureAtPriority(shpoFront, DM::OBSERVER_PRIORITY_CONSTRAINTS_INTERATTRIBUTE_PREFERENCES);
  EXPECT_EQ(oEngine.Host().GetMassSetBrackets(), 51u);
}

TEST_F(ConstraintEngineTest, EveryPassCountsRunsFromZeroWhateverRanInTheOnesBefore) {
  Engine oEngine;
  oEngine.Add(Present(kCoverFront), Absent(kCoverBack));
  oEngine.Add(Present(kMediaCol), Absent(kTrc));
  oEngine.Add(Present(kFinishingsCol), Absent(kSeparatorSheets));
  oEngine.Start();
  const std::vector<ConstraintMkII*> vpo = oEngine.Constraints();
  ASSERT_EQ(vpo.size(), 3u);
  const char16_t kszLoop[] = u"A constraint is about to run for the 50th time!";
  struct Pass {
    const char* pszName;
    unsigned int auiRuns[3];
    unsigned int auiSkipped[3];  // runs answered "skip"
    size_t cLoopReports;
  };
  // Each row would give other numbers if a count leaked. In the first, 49 and 1 would make 50 if
  // the constraints shared a counter. In the second, 49 more would pass the limit if the first
  // pass were not forgotten. In the third, 52 requests mean 50 runs, one report at the 50th, and 2
  // skips.
  const Pass kaPasses[] = {
      {"the first close to the limit, the second once", {49, 1, 0}, {0, 0, 0}, 0},
      {"the first close to the limit again", {49, 0, 0}, {0, 0, 0}, 0},
      {"the third, never run before, past the limit", {0, 0, 52}, {0, 0, 2}, 1},
      {"the second, last run two passes ago, to the limit", {1, 50, 0}, {0, 0, 0}, 1},
      {"every one past the limit", {51, 51, 51}, {1, 1, 1}, 3},
      {"every one to the limit the pass after", {50, 50, 50}, {0, 0, 0}, 3},
  };
  for (const Pass& p : kaPasses) {
    SCOPED_TRACE(p.pszName);
    ClearReports();
    for (size_t i = 0; i < vpo.size(); ++i) {
      unsigned int uiSkipped = 0;
      // IsInfiniteLoopSuspected counts a run as well as answering, so the loop can imitate runs
      // without running the constraint. Skipped requests are counted too: after 52 calls the
      // counter reads 52, not 50.
      for (unsigned int r = 0; r < p.auiRuns[i]; ++r) uiSkipped += vpo[i]->IsInfiniteLoopSuspected() ? 1u : 0u;
      EXPECT_EQ(uiSkipped, p.auiSkipped[i]);
      // The count holds until the pass ends.
      EXPECT_EQ(vpo[i]->GetRunCounter(), p.auiRuns[i]);
    }
    EXPECT_EQ(CountReports(kszLoop), p.cLoopReports);
    // A pass without any changed setting is enough, as the counters go back to 0 at its end.
    oEngine.Host().RunPass({});
    for (ConstraintMkII* po : vpo) EXPECT_EQ(po->GetRunCounter(), 0u);
  }
}

TEST_F(ConstraintEngineTest, TheEndOfAPassResetsTheEnginesOwnConstraintsOnly) {
  Engine oEngine;
  oEngine.Add(Present(kCoverFront), Absent(kCoverBack));
  oEngine.Start();
  ConstraintMkII& roOwn = *oEngine.Constraints().front();
  // Builds a constraint that refers to the engine and to its feature information but is not handed
  // to the engine. Every call gives a new object with a counter of its own.
  auto makeLoose = [&] {
    const std::vector<OdqSharedPtr<FeatureInfo>> vInfos{oEngine.Host().GetFeatureInfo(At(kMediaCol), true),
                                                        oEngine.Host().GetFeatureInfo(At(kTrc), true)};
    return OdqSharedPtr<ConstraintMkII>(new ConstraintMkII(&oEngine.Get(), *Present(kMediaCol).GetICondition(),
                                                           *Absent(kTrc).GetICondition(), ConstraintMkIIOptions(),
                                                           CXString(), CXString(), CXString(), vInfos));
  };
  // Built on the engine but kept elsewhere: the engine leaves its count alone.
  const OdqSharedPtr<ConstraintMkII> shpoLoose = makeLoose();
  shpoLoose->IsInfiniteLoopSuspected();
  roOwn.IsInfiniteLoopSuspected();
  oEngine.Host().RunPass({});
  EXPECT_EQ(shpoLoose->GetRunCounter(), 1u);
  EXPECT_EQ(roOwn.GetRunCounter(), 0u);
  // One that ran before the engine took it is reset with the others.
  const OdqSharedPtr<ConstraintMkII> shpoLate = makeLoose();
  shpoLate->IsInfiniteLoopSuspected();
  shpoLate->IsInfiniteLoopSuspected();
  // Joining the engine does not clear the count: two runs before and one after make 3. The next
  // end of a pass must then bring all three back to 0, although most of them came before the
  // constraint was added.
  oEngine.Get().AddConstraintMkII(shpoLate);
  shpoLate->IsInfiniteLoopSuspected();
  EXPECT_EQ(shpoLate->GetRunCounter(), 3u);
  oEngine.Host().RunPass({});
  EXPECT_EQ(shpoLate->GetRunCounter(), 0u);
  // A second pass has ended by now, and the constraint kept outside the engine still has its one
  // run.
  EXPECT_EQ(shpoLoose->GetRunCounter(), 1u);
}

TEST_F(ConstraintEngineTest, ALateDefinitionIsRefusedAndNeverRuns) {
  Engine oEngine;
  oEngine.Add(Present(kCoverFront), Absent(kCoverBack));
  oEngine.Start({At(kCoverFront), At(kCoverBack), At(kMediaCol), At(kTrc)});
  // The first definition has already become a runnable constraint, and that closes the engine to
  // new ones. Add still returns the refused definition, which lets the test look for it among the
  // accepted ones.
  const auto shpoLate = oEngine.Add(Present(kMediaCol), Absent(kTrc));
  EXPECT_EQ(CountReports(u"Programming Error: An attempt has been made to add a ConstraintDefinition after the "
                         u"constraint engine"),
            1u);
  EXPECT_EQ(oEngine.Get().GetConstraintDefinitions().count(shpoLate), 0u);
  // With kTrc present, a working rule would remove it as soon as kMediaCol is set, since kMediaCol
  // ranks higher in the list given to Start. That kTrc survives shows the refused definition has
  // no effect.
  oEngine.Host().SetPresent(At(kTrc), true);
  oEngine.Host().ChangeByUser(At(kMediaCol), true);
  EXPECT_TRUE(oEngine.Host().IsPresent(At(kTrc)));

  // An engine whose definitions gave no runnable constraint still takes them.
  Engine oEmpty;
  oEmpty.Start();
  ClearReports();
  oEmpty.Add(Present(kMediaCol), Absent(kTrc));
  EXPECT_EQ(CountReports(u"Programming Error"), 0u);
  EXPECT_EQ(oEmpty.Get().GetConstraintDefinitions().size(), 1u);
}

TEST_F(ConstraintEngineTest, AGrowingListOfCollectionsGetsTheConstraintsOfItsNewItems) {
  Engine oEngine;
  ContextSet oPageOverrides;
  // The list is named without an item number, so the definition covers whatever items the list has
  // or gets later. No item exists at the start, which leaves the constraint for item 0 alone.
  oPageOverrides.Add(At(kPageOverrides));
  oEngine.Add(Present(kCoverFront), Absent(ConstrainableFeature(FeatureId(kMediaCol), oPageOverrides, DM::IN_SET)));
  oEngine.Start();
  ASSERT_EQ(oEngine.Constraints().size(), 1u);  // the item-0 template's
  const OdqSharedPtr<FeatureInfo> shpoList = oEngine.Host().GetFeatureInfo(At(kPageOverrides), true);
  ASSERT_TRUE(shpoList);

  auto itemContext = [](unsigned int uiItem) { return SettingIdentifier(kPageOverrides, uiItem); };
  struct Step {
    unsigned int uiChildren;
    uint32_t uiRecorded;
    size_t cConstraints;
  };
  // 1 item: nothing; 3: items 1 and 2 join; 3 again: nothing; 5: items 3 and 4.
  const Step kaSteps[] = {{1, 0, 1}, {3, 3, 3}, {3, 3, 3}, {5, 5, 5}};
  for (const Step& s : kaSteps) {
    SCOPED_TRACE(s.uiChildren);
    std::vector<SettingIdentifier> vContexts;
    // Starts at 1 because item 0 is the template, whose constraint has existed since the start.
    for (unsigned int i = 1; i < s.uiChildren; ++i) vContexts.push_back(itemContext(i));
    oEngine.Host().SetContextsForFeature(kMediaCol, vContexts);
    oEngine.Host().SetNumberOfChildren(At(kPageOverrides), s.uiChildren);
    // The engine has to see the new number of children, so the list's cached value is dropped
    // before the engine is told of the change. The contexts and the child count are also both in
    // place by then.
    shpoList->ClearCurrentValueCache();
    oEngine.Get().ContextInCurrentSettingsChanged(shpoList);
    EXPECT_EQ(oEngine.Get().GetContextItemCount(At(kPageOverrides)), s.uiRecorded);
    EXPECT_EQ(oEngine.Constraints().size(), s.cConstraints);
  }
  // Each item's constraint is bound to that item's feature information.
  const SettingIdentifier oItem4(itemContext(4), kMediaCol);
  bool fFound = false;
  // Searches all constraints, so the test does not depend on where the engine puts the ones it
  // adds later.
  for (ConstraintMkII* po : oEngine.Constraints())
    fFound = fFound || po->DoesFeatureParticipate(oItem4) == DM::FEATURE_IN_TARGET_CONDITION;
  EXPECT_TRUE(fFound);

  // A feature information that is not a context is refused.
  ClearReports();
  // An empty pointer is used for the refused case. The engine must report it and return without
  // using it.
  oEngine.Get().ContextInCurrentSettingsChanged(OdqSharedPtr<FeatureInfo>());
  EXPECT_EQ(CountReports(u"CONTEXT_FEATURE_INFO"), 1u);
}

TEST_F(ConstraintEngineTest, RemovalMatchesOnlyDefinitionsFromConstraintFiles) {
  Engine oEngine;
  const auto shpoCode = oEngine.Add(Present(kCoverFront), Absent(kCoverBack));
  const auto shpoXml = oEngine.Add(Present(kMediaCol), Absent(kTrc));
  // This mark makes the definition open to removal. The one for the covers does not get it and
  // counts as coming from code.
  shpoXml->SetIsXmlConstraint();
  // Same content as shpoCode, yet it must not match, because shpoCode is not marked as coming from
  // a constraint file. The request then ends in a report that quotes the XML text set below.
  OdqSharedPtr<ConstraintMkIIDefinition> shpoRemoveCode(
      new ConstraintMkIIDefinition(Present(kCoverFront), Absent(kCoverBack), ConstraintMkIIOptions()));
  shpoRemoveCode->SetXmlDebugOutputString(CXString(u"<constraint id='code'/>"));
  OdqSharedPtr<ConstraintMkIIDefinition> shpoRemoveXml(
      new ConstraintMkIIDefinition(Present(kMediaCol), Absent(kTrc), ConstraintMkIIOptions()));
  oEngine.Get().AddConstraintMkIIDefinitionToBeRemoved(shpoRemoveCode);
  oEngine.Get().AddConstraintMkIIDefinitionToBeRemoved(shpoRemoveXml);
  // The removal requests are in place before the start, so the definition they match never becomes
  // a constraint. Of the two definitions just the one from code is left, hence 1 constraint.
  oEngine.Start();
  EXPECT_EQ(CountReports(u"was requested to be removed, but a matching constraint was not found!\n\n<constraint "
                         u"id='code'/>"),
            1u);
  EXPECT_EQ(oEngine.Get().GetConstraintDefinitions().count(shpoCode), 1u);
  EXPECT_EQ(oEngine.Get().GetConstraintDefinitions().count(shpoXml), 0u);
  EXPECT_EQ(oEngine.Constraints().size(), 1u);
}

// A generator that returns a fixed text whatever the requests are. Equality goes by object
// address, so two generators of the same type stay distinguishable and the test can tell which one
// the engine kept.
class TextGenerator : public IConstraintMsgGenerator {
 public:
  explicit TextGenerator(const char16_t* kpszText) : IConstraintMsgGenerator(CBR_MESSAGE), m_csText(kpszText) {}
  CXString GenerateMessage(const VecRequestType&) override { return m_csText; }
  bool IsEqual(const IConstraintMsgGenerator& kroOther) const override { return this == &kroOther; }
  bool LessThan(const IConstraintMsgGenerator& kroOther) const override { return this < &kroOther; }

 private:
  CXString m_csText;
};

TEST_F(ConstraintEngineTest, TheFirstGeneratorOfATypeStays) {
  Engine oEngine;
  const OdqSharedPtr<IConstraintMsgGenerator> shpoFirst(new TextGenerator(u"first"));
  oEngine.Get().AddConstraintMsgGenerator(shpoFirst);
  oEngine.Get().AddConstraintMsgGenerator(OdqSharedPtr<IConstraintMsgGenerator>(new TextGenerator(u"second")));
  EXPECT_EQ(oEngine.Get().GetConstraintMsgGenerator(IConstraintMsgGenerator::CBR_MESSAGE).get(), shpoFirst.get());
  // No generator is registered under the value 7. The lookup gives back an empty pointer and makes
  // one report, so a caller has to check the result before using it.
  EXPECT_FALSE(oEngine.Get().GetConstraintMsgGenerator(static_cast<IConstraintMsgGenerator::ConstraintMsgTypeEnum>(7)));
  EXPECT_EQ(CountReports(u"iter != m_mapConstraintMsgGenerators.end()"), 1u);
}

TEST_F(ConstraintEngineTest, TheGlobalCollectionTakesRanksFromElevenAndReportsDuplicates) {
  Engine oEngine;
  // Ranks follow the order of the list, starting at 11. Cover-front takes 11 and cover-back 12.
  // The second cover-front is reported and leaves the first rank as it was.
  oEngine.Host().SetGlobalCollection(Collection({At(kCoverFront), At(kCoverBack), At(kCoverFront), At(kMediaCol)}));
  oEngine.Host().AddGlobalFeaturePriorities(oEngine.Get());
  EXPECT_EQ(CountReports(u"is added to the global feature priority list more than once!"), 1u);
  EXPECT_EQ(oEngine.Get().GetGlobalFeaturePriority(At(kCoverFront)), 11u);
  EXPECT_EQ(oEngine.Get().GetGlobalFeaturePriority(At(kCoverBack)), 12u);
  // The duplicate used up rank 13.
  EXPECT_EQ(oEngine.Get().GetGlobalFeaturePriority(At(kMediaCol)), 14u);
  // Rank 0 means that the setting is not in the global list. Adding it afterwards returns the next
  // rank, 15, one above the 14 given last.
  EXPECT_EQ(oEngine.Get().GetGlobalFeaturePriority(At(kTrc)), 0u);
  EXPECT_EQ(oEngine.Get().AddGlobalFeaturePriority(At(kTrc)), 15u);
}

TEST_F(ConstraintEngineTest, AStatusFeatureKeepsTheConstraintFromRemovingCapabilities) {
  Engine oEngine;
  // The status feature is declared before the start, so it is known when the definitions are
  // turned into constraints and their options are settled.
  oEngine.Host().SetStatusFeature(kCoverFront);
  const auto shpoDefinition = oEngine.Add(Present(kCoverFront), Absent(kCoverBack));
  oEngine.Add(Present(kMediaCol), Absent(kTrc));
  oEngine.Start();
  ASSERT_EQ(oEngine.Constraints().size(), 2u);
  EXPECT_EQ(oEngine.Constraints()[0]->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum(),
            DM::CRE_PREVENT_CAPABILITY_REMOVAL);
  EXPECT_EQ(oEngine.Constraints()[1]->GetConstraintOptions().GetAllowOrPreventCapabilityRemovalEnum(),
            DM::CRE_ALLOW_CAPABILITY_REMOVAL);
  // Only the runnable constraint changes to preventing removal. The definition keeps its own
  // options as they were given, so the two must not be assumed to agree after the start.
  EXPECT_EQ(shpoDefinition->GetConstraintOptions()->GetAllowOrPreventCapabilityRemovalEnum(),
            DM::CRE_ALLOW_CAPABILITY_REMOVAL);
}

}  // namespace

namespace {

TEST_F(ConstraintEngineTest, EveryTypeOfConstraintBringsItsTargetAlong) {
  struct Case {
    const char* pszName;
    ConstraintMkIIOptions oOptions;
    unsigned int uiDeferrals;  // preferences run with notifications deferred
  };
  // All four types must make kTrc present once the user sets kMediaCol, which ranks higher. They
  // differ in the notifications: the preference causes 2 deferrals, the others none.
  const Case kaCases[] = {
      {"restriction", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_RESTRICTION), 0},
      {"default restriction", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION), 0},
      {"preference", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE), 2},
      {"synchronization", ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_SYNCHRONIZATION), 0},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Engine oEngine;
    oEngine.Add(Present(kMediaCol), Present(kTrc), c.oOptions);
    oEngine.Start({At(kMediaCol), At(kTrc)});
    oEngine.Host().ChangeByUser(At(kMediaCol), true);
    EXPECT_TRUE(oEngine.Host().IsPresent(At(kTrc)));
    EXPECT_EQ(oEngine.Host().GetDeferrals(), c.uiDeferrals);
  }
  // A synchronization where neither side changed does nothing.
  Engine oEngine;
  oEngine.Add(Present(kMediaCol), Present(kTrc), ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_SYNCHRONIZATION));
  // Sets the state directly and before the start, so the trigger holds without counting as a
  // change. A synchronization acts on a change, not on a state that already exists.
  oEngine.Host().SetPresent(At(kMediaCol), true);
  oEngine.Start({At(kMediaCol), At(kTrc)});
  oEngine.Host().RunConstraintsAtPriority(DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  oEngine.Get().RunConstraintsOfFeatureAtPriority(oEngine.Info(At(kMediaCol)), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  EXPECT_TRUE(oEngine.Host().GetWrites().empty());
  // The counter reads 1 although there was no write: a run that finds nothing to synchronize still
  // counts as a run.
  EXPECT_EQ(oEngine.Constraints().front()->GetRunCounter(), 1u);
}

TEST_F(ConstraintEngineTest, AConstrainableFeatureRepresentsTheTemplateAndTheExistingItems) {
  Engine oEngine;
  oEngine.Start();
  // The cover context lies outside the page overrides and must be left out. Item 0 is missing from
  // this list but is represented all the same, as the template. Items 0, 1 and 2 therefore make 3
  // features, in that order.
  oEngine.Host().SetContextsForFeature(
      kMediaCol, {SettingIdentifier(kPageOverrides, 1u), SettingIdentifier(kPageOverrides, 2u), At(kCoverFront)});
  ContextSet oPageOverrides;
  oPageOverrides.Add(At(kPageOverrides));
  ConstrainableFeature oFeature(FeatureId(kMediaCol), oPageOverrides, DM::IN_SET);
  oFeature.Initialize(&oEngine.Get());
  std::vector<OdqSharedPtr<FeatureInfo>> vshpo;
  oFeature.GetAllRepresentedFeatures(vshpo);
  ASSERT_EQ(vshpo.size(), 3u);
  for (unsigned int i = 0; i < 3; ++i)
    EXPECT_EQ(vshpo[i]->GetSettingIdentifier(), SettingIdentifier(SettingIdentifier(kPageOverrides, i), kMediaCol));
  // One that represents nothing appends nothing.
  ConstrainableFeature oNothing;
  oNothing.Initialize(&oEngine.Get());
  // The vector from above is reused on purpose. The call appends and does not clear, so the size
  // must still be 3.
  oNothing.GetAllRepresentedFeatures(vshpo);
  EXPECT_EQ(vshpo.size(), 3u);
}

}  // namespace

}  // namespace constraintenginetest

namespace constraintenginetest {
namespace {

// A rule forcing an integer past the feature's ranges cannot hold: nothing
// is written and the rule's failure is reported.
TEST_F(ConstraintEngineTest, ARuleForcingAnIntegerOutOfItsRangeLeavesTheValueAndIsReported) {
  Engine oEngine;
  const SettingIdentifier koCopies = At(DM::FEAT_COPIES);
  oEngine.Host().SetIntegerRanges(koCopies, {{1, 999}});
  oEngine.Host().SetValue(koCopies, OdqSharedPtr<AttributeValue>(new IntegerValue(3)));
  oEngine.Add(Present(kCoverFront), Condition(ConstrainableFeature(DM::FEAT_COPIES), DM::EQUAL_TO, 5000));
  // Cover-front ranks above the copies, so rank does not keep the rule from acting. What stops it
  // is the range: 5000 lies outside 1 to 999, and the value 3 stays.
  oEngine.Start({At(kCoverFront), koCopies});
  // The trigger was changed first in this pass.
  oEngine.Info(At(kCoverFront))->SetFeatureChangePriority(0);
  oEngine.Host().ChangeByUser(At(kCoverFront), true);
  EXPECT_TRUE(oEngine.Host().GetWrites().empty());
  EXPECT_EQ(CountReports(u"could not be enforced: its target cannot take the value the rule needs."), 1u);
}

}  // namespace
}  // namespace constraintenginetest

namespace constraintenginetest {
namespace {

// A device's restrictions (default restrictions with a message, as the
// context-based restrictions are made) that leave a feature no value: every
// value reads restricted on the sheet and the rule writes nothing, the
// current value staying where it is. Where the feature may stay unset, unset
// is the free value the rule moves to.
TEST_F(ConstraintEngineTest, ARestrictionOfEveryValueShowsEveryValueRestricted) {
  const SettingIdentifier koSides = At(DM::FEAT_SIDES);
  const ValueId koOne(DM::VAL_SIDES_ONE_SIDED), koLong(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE),
      koShort(DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE), koAny(DM::VAL_SIDES_TWO_SIDED_ANY);
  const std::vector<ValueId> kvAll{koOne, koLong, koShort};
  // The smallest request that lets a rule carry a message. The test later asks each value's state
  // whether it has such a message, which shows that this rule is among those explaining it.
  class Request : public IConstraintMsgRequest {
   public:
    Request() : IConstraintMsgRequest(0) {}
    bool IsEqual(const IConstraintMsgRequest& kro) const override { return this == &kro; }
    bool LessThan(const IConstraintMsgRequest& kro) const override { return this < &kro; }
  };
  // The device supports the three values in kvAll, and koAny is not one of them. Refusing all
  // three and allowing nothing but koAny both leave no free value. In the third row the rule
  // refuses two and a second rule the last, so neither rule alone exhausts the values, but
  // together they do. In the last row unset remains as a way out, so the current value moves
  // there.
  const struct {
    const char* pszWhat;
    bool fRequired;
    DM::tagComparisonEnum eComparison;
    std::vector<ValueId> vNamed;
    bool fShortRestrictedElsewhere;  // by a restriction of another trigger
    DM::tagValueEnum eExpectedCurrent;
  } kaCases[] = {
      {"every value refused, a value required", true, DM::NOT_EQUAL_TO, kvAll, false, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE},
      {"only a value the device lacks allowed, a value required", true, DM::EQUAL_TO, {koAny}, false,
       DM::VAL_SIDES_TWO_SIDED_LONG_EDGE},
      {"two refused, the third restricted by another rule", true, DM::NOT_EQUAL_TO, {koOne, koLong}, true,
       DM::VAL_SIDES_TWO_SIDED_LONG_EDGE},
      {"every value refused, unset allowed", false, DM::NOT_EQUAL_TO, kvAll, false, DM::VAL_UNSPECIFIED},
  };
  for (const auto& kc : kaCases) {
    SCOPED_TRACE(kc.pszWhat);
    Engine oEngine;
    oEngine.Host().SetSupportedValues(koSides, kvAll);
    oEngine.Host().SetRequired(koSides, kc.fRequired);
    oEngine.Host().SetValue(koSides, OdqSharedPtr<AttributeValue>(new OptionValue(koLong)));
    ValSet oNamed;
    for (const ValueId& kro : kc.vNamed) oNamed.Add(kro);
    // The operator | merges options that each set one aspect: the type of rule, the ban on
    // removing capabilities, and the message.
    const ConstraintMkIIOptions koOptions = ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION) |
                                            ConstraintMkIIOptions(DM::CRE_PREVENT_CAPABILITY_REMOVAL) |
                                            ConstraintMkIIOptions(OdqSharedPtr<IConstraintMsgRequest>(new Request()));
    oEngine.Add(Present(kCoverFront), Condition(ConstrainableFeature(DM::FEAT_SIDES), kc.eComparison, oNamed), koOptions);
    // This second rule has its own trigger, cover-back, and no message. That is why a missing
    // message is accepted for koShort in this row and for no other value.
    if (kc.fShortRestrictedElsewhere)
      oEngine.Add(Present(kCoverBack), Condition(ConstrainableFeature(DM::FEAT_SIDES), DM::NOT_EQUAL_TO, koShort),
                  ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_RESTRICTION));
    oEngine.Start({At(kCoverFront), At(kCoverBack), koSides});
    // Cover-back is changed first, so koShort is already restricted when the rule under test runs.
    // The records are cleared afterwards, which leaves the write check below with the change of
    // cover-front alone.
    if (kc.fShortRestrictedElsewhere) oEngine.Host().ChangeByUser(At(kCoverBack), true);
    oEngine.Host().ClearRecords();
    oEngine.Host().ChangeByUser(At(kCoverFront), true);
    StateInfoManagerMkII oStates(&oEngine.Host());
    IStateInfoManager::VecStateType vStates;
    CXString csInfo, csCbr;
    // The states come back in the order of the values asked for, so entry i belongs to kvAll[i].
    // The size is asserted before the loops index both lists.
    oStates.GetOptionInterpretedStates(koSides, kvAll, vStates, true, csInfo, csCbr);
    ASSERT_EQ(vStates.size(), kvAll.size());
    for (size_t i = 0; i < vStates.size(); ++i) {
      SCOPED_TRACE(kvAll[i].GetValueEnum());
      EXPECT_TRUE(vStates[i]->IsDisabled());
      // The device's own rule explains the value, not only the other one.
      EXPECT_TRUE(vStates[i]->HasCbrBtnMsg() || (kc.fShortRestrictedElsewhere && kvAll[i] == koShort));
    }
    const OdqSharedPtr<AttributeValue> kshpoCurrent = oEngine.Host().GetCurrentValue(koSides);
    // A missing value and an unspecified one both read as VAL_UNSPECIFIED. The cast to OptionValue
    // is reached only for a specified value, and relies on the sides feature holding values of
    // that type.
    const DM::tagValueEnum eCurrent =
        kshpoCurrent && kshpoCurrent->IsSpecified()
            ? static_cast<const OptionValue&>(*kshpoCurrent).GetValueIdValueIncludeUnspecified().GetValueEnum()
            : DM::VAL_UNSPECIFIED;
    EXPECT_EQ(eCurrent, kc.eExpectedCurrent);
    // The check is limited to the rows that require a value. In the last row the rule moves the
    // feature to unset, so a write is to be expected there.
    if (kc.fRequired) {
      EXPECT_TRUE(oEngine.Host().GetWrites().empty());
    }
    // Out of force, the rule's values are free again.
    oEngine.Host().ChangeByUser(At(kCoverFront), false);
    // Emptied first, so that the size check below counts the states of the second query alone.
    vStates.clear();
    oStates.GetOptionInterpretedStates(koSides, kvAll, vStates, true, csInfo, csCbr);
    ASSERT_EQ(vStates.size(), kvAll.size());
    // Cover-back is still on, so in the row with the second rule koShort stays disabled. Every
    // other value must be free again once cover-front is gone.
    for (size_t i = 0; i < vStates.size(); ++i)
      EXPECT_EQ(vStates[i]->IsDisabled(), kc.fShortRestrictedElsewhere && kvAll[i] == koShort) << kvAll[i].GetValueEnum();
  }
}

}  // namespace
}  // namespace constraintenginetest
