// From relationship to constraint definition: the relationship types and
// the constraint type each adds, joined triggers, the last target counting,
// disable targets, removal requests taken by the engine, and relationships
// that must not reach the integrator.
#include <gtest/gtest.h>

#include "ComplexConditionOptions.h"
#include "Condition.h"
#include "ConstrainableFeature.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintMkIIOptions.h"
#include "DisableCondition.h"
#include "EngineTestSupport.h"
#include "IConditionMkII.h"
#include "RecordedReports.h"
#include "RecordingConstraintsIntegrator.h"
#include "SimpleCondition.h"
#include "XmlConstraintRelationship.h"

using namespace recordedreports;

namespace xmlconstraintrelationshiptest {
namespace {

namespace DM = DataModelIds;

// Puts a copy on the heap because the relationship's setters take shared pointers. Each call makes
// a new object, so no two relationships in these tests share a condition.
OdqSharedPtr<Condition> Shared(const Condition& kro) { return OdqSharedPtr<Condition>(new Condition(kro)); }
Condition IfA() { return enginetest::Present(DM::FEAT_MEDIA); }
// Names a different feature from IfA, so a joined trigger that lost either part would no longer
// equal the expected one.
Condition IfB() {
  return Condition(ConstrainableFeature(DM::FEAT_ADJUST_BW_DARKNESS_VALUE), DM::EQUAL_TO, 3);
}
Condition ThenA() { return enginetest::Absent(DM::FEAT_ADJUST_BW_DARKNESS_VALUE); }
// The opposite of ThenA on the same feature, which lets a test tell which of two targets was kept.
Condition ThenB() { return enginetest::Present(DM::FEAT_ADJUST_BW_DARKNESS_VALUE); }

class XmlConstraintRelationshipTest : public RecordingTest {
 protected:
  // Relationships hand their finished definitions to this recorder. GoogleTest builds a new
  // fixture for each test, so its lists start empty; tests that loop over cases declare a recorder
  // per case instead.
  RecordingConstraintsIntegrator oIntegrator;
};

TEST_F(XmlConstraintRelationshipTest, TheRelationshipTypeDecidesTheConstraintTypeAndWhereItGoes) {
  struct Case {
    const char16_t* pszType;
    // Whether the dump display string is expected to hold text. It is separate from eType:
    // "restriction" expects CT_INTERATTRIBUTE_RESTRICTION but an empty string.
    bool fTypeSpecified;
    DM::ConstraintType eType;
    bool fRemoval;
  };
  // An unknown type is not refused but becomes a plain restriction. Matching is case-sensitive, so
  // "Preference" lands there too, while "preference" does not. "remove-constraint" carries the
  // restriction type as well and differs only in where it is delivered.
  const Case kaCases[] = {
      {u"preference", true, DM::CT_INTERATTRIBUTE_PREFERENCE, false},
      {u"restriction", false, DM::CT_INTERATTRIBUTE_RESTRICTION, false},
      {u"default-restriction", true, DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION, false},
      {u"synchronization", true, DM::CT_INTERATTRIBUTE_SYNCHRONIZATION, false},
      {u"ui-state-restriction", false, DM::CT_INTERATTRIBUTE_RESTRICTION, false},
      {u"Preference", false, DM::CT_INTERATTRIBUTE_RESTRICTION, false},
      {u"made-up", false, DM::CT_INTERATTRIBUTE_RESTRICTION, false},
      {u"remove-constraint", false, DM::CT_INTERATTRIBUTE_RESTRICTION, true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(Narrow(c.pszType));
    RecordingConstraintsIntegrator oRecorder;
    XmlConstraintRelationship o(oRecorder, CXString(u"{r}"), CXString(c.pszType));
    EXPECT_EQ(o.IsRemoval(), c.fRemoval);
    o.AddTrigger(Shared(IfA()));
    o.SetTarget(Shared(ThenA()));
    ASSERT_TRUE(o.Finish());
    // These two checks must be fatal, because element 0 of one of the lists is read next; with an
    // empty list that read would be undefined behaviour.
    ASSERT_EQ(oRecorder.vshpoAdded.size(), c.fRemoval ? 0u : 1u);
    ASSERT_EQ(oRecorder.vshpoRemovals.size(), c.fRemoval ? 1u : 0u);
    const ConstraintMkIIDefinition& kroDefinition =
        c.fRemoval ? *oRecorder.vshpoRemovals[0] : *oRecorder.vshpoAdded[0];
    // A removal request does not carry the XML mark, although it is built through the same
    // relationship class as the constraints that do.
    EXPECT_EQ(kroDefinition.GetIsXmlConstraint(), !c.fRemoval);
    EXPECT_EQ(kroDefinition.GetConstraintOptions()->GetConstraintType(), c.eType);
    EXPECT_EQ(kroDefinition.GetConstraintOptions()->GetConstraintTypeDumpDisplayString(false).IsEmpty() == 0,
              c.fTypeSpecified);
    // The expected definition borrows the recorded one's options, so this compares trigger and
    // target only; the type has been checked above.
    EXPECT_TRUE(kroDefinition.Equals(ConstraintMkIIDefinition(IfA(), ThenA(), *kroDefinition.GetConstraintOptions())));
  }
}

TEST_F(XmlConstraintRelationshipTest, TriggerPartsJoinAndTheLastTargetCounts) {
  XmlConstraintRelationship o(oIntegrator, CXString(u"{r}"), CXString(u"restriction"));
  o.AddTrigger(Shared(IfA()));
  o.AddTrigger(OdqSharedPtr<Condition>());  // an "if" that yields nothing
  o.AddTrigger(Shared(IfB()));
  // "always" joins the parts already added as one more part; it does not replace them.
  o.AddAlways();
  o.SetTarget(Shared(ThenA()));
  o.SetTarget(Shared(ThenB()));
  // Options are changed in place through the returned reference, and this has to happen before
  // Finish hands the definition over.
  o.GetOptions() = o.GetOptions() | ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS);
  ASSERT_TRUE(o.Finish());
  ASSERT_EQ(oIntegrator.vshpoAdded.size(), 1u);
  const ConstraintMkIIDefinition& kroDefinition = *oIntegrator.vshpoAdded[0];
  EXPECT_EQ(kroDefinition.GetTriggerCondition().GetDerivedClassEnum(), IConditionMkII::COMPLEX_CONDITION);
  // Parts nest to the left in the order added: A with B first, then that pair with "always". The
  // empty pointer leaves no part behind.
  const Condition oExpectedTrigger(Condition(IfA(), IfB(), ComplexConditionOptions()),
                                   XmlConstraintRelationship::GetAlwaysTrueCondition(), ComplexConditionOptions());
  EXPECT_TRUE(kroDefinition.GetTriggerCondition().IsEqual(*oExpectedTrigger.GetICondition()));
  EXPECT_TRUE(kroDefinition.GetTargetCondition().IsEqual(*ThenB().GetICondition()));
  EXPECT_EQ(kroDefinition.GetConstraintOptions()->GetDisableBehaviorEnum(), DM::DBE_DISABLE_CONTROLS);
}

// "always" holds even where the model does not support the driver PDL.
TEST_F(XmlConstraintRelationshipTest, AlwaysIsThePdlNotUnspecifiedTrueWhenUnsupported) {
  const Condition oAlways = XmlConstraintRelationship::GetAlwaysTrueCondition();
  // The cast is unchecked, so it relies on the "always" condition being a SimpleCondition.
  const auto& kro = static_cast<const SimpleCondition&>(*oAlways.GetICondition());
  EXPECT_EQ(kro.GetConstrainableFeature().GetFeatureId().GetFeatureEnum(), DM::FEAT_DRIVER_PDL);
  EXPECT_EQ(kro.GetComparisonEnum(), DM::NOT_EQUAL_TO);
  EXPECT_EQ(kro.GetConditionOptions().GetInterpretedTreatmentOfUnsupportedFeature(),
            ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED);
  // Also covers the value compared against, which the checks above do not read.
  EXPECT_TRUE(oAlways == enginetest::Present(DM::FEAT_DRIVER_PDL,
                                             ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED)));
}

TEST_F(XmlConstraintRelationshipTest, AUiStateRestrictionTargetsACopyOfItsDisableCondition) {
  XmlConstraintRelationship o(oIntegrator, CXString(u"{r}"), CXString(u"ui-state-restriction"));
  EXPECT_TRUE(o.IsUiStateRestriction());
  o.AddTrigger(Shared(IfA()));
  OdqSharedPtr<DisableCondition> shpoDisable(
      new DisableCondition(ConstrainableFeature(DM::FEAT_ADJUST_BW_DARKNESS_VALUE), DM::IN_SET, ValSet()));
  o.SetDisableTarget(shpoDisable);
  ASSERT_TRUE(o.Finish());
  ASSERT_EQ(oIntegrator.vshpoAdded.size(), 1u);
  const IConditionMkII& kroTarget = oIntegrator.vshpoAdded[0]->GetTargetCondition();
  EXPECT_EQ(kroTarget.GetDerivedClassEnum(), IConditionMkII::DISABLE_CONDITION);
  // The cast brings both pointers to the same base type, so this compares object identity.
  // Together with the IsEqual check it shows a separate object with equal content.
  EXPECT_NE(&kroTarget, static_cast<const IConditionMkII*>(shpoDisable.get()));
  EXPECT_TRUE(kroTarget.IsEqual(*shpoDisable));
}

// A relationship that cannot make a definition never reaches the integrator,
// and the next one still does.
TEST_F(XmlConstraintRelationshipTest, MalformedOrRefusedRelationshipsAreReportedAndKeptBack) {
  struct Case {
    const char* pszName;
    bool fTrigger;
    bool fTarget;
    bool fRefuse;
    // Null means that no "Malformed relationship" report is expected.
    const char16_t* kpszReport;
  };
  const Case kaCases[] = {
      {"no trigger", false, true, false,
       u"Malformed relationship: no <if> or <always> for constraint with GUID '{bad}'; the relationship is skipped"},
      {"no target", true, false, false,
       u"Malformed relationship: no <then> condition for constraint with GUID '{bad}'; the relationship is skipped"},
      {"refused by its reader", true, true, true, nullptr},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Counts run on across cases: without this, "no target" would still see the report from "no
    // trigger" and count 2 instead of 1.
    ClearReports();
    RecordingConstraintsIntegrator oRecorder;
    {
      // The inner scope ends this relationship before the checks, so the empty lists hold after
      // its destructor has run as well.
      XmlConstraintRelationship o(oRecorder, CXString(u"{bad}"), CXString(u"preference"));
      if (c.fTrigger) o.AddTrigger(Shared(IfA()));
      if (c.fTarget) o.SetTarget(Shared(ThenA()));
      // Trigger and target are both present in this case, so the refusal alone makes Finish return
      // false.
      if (c.fRefuse) o.Refuse();
      EXPECT_FALSE(o.Finish());
    }
    EXPECT_TRUE(oRecorder.vshpoAdded.empty());
    EXPECT_TRUE(oRecorder.vshpoRemovals.empty());
    // The short text counts every report of this kind, so a second one with different wording
    // would fail here; the full text is checked next.
    EXPECT_EQ(CountReports(u"Malformed relationship"), c.kpszReport != nullptr ? 1u : 0u);
    if (c.kpszReport != nullptr) {
      EXPECT_EQ(CountReports(c.kpszReport), 1u);
    }
    // Uses the same recorder as the failed relationship, so the single definition counted below
    // can only be this one. "always" is enough as the sole trigger.
    XmlConstraintRelationship oNext(oRecorder, CXString(u"{next}"), CXString(u"restriction"));
    oNext.AddAlways();
    oNext.SetTarget(Shared(ThenA()));
    EXPECT_TRUE(oNext.Finish());
    EXPECT_EQ(oRecorder.vshpoAdded.size(), 1u);
  }
  ClearReports();
  XmlConstraintRelationship o(oIntegrator, CXString(u"{e}"), CXString(u"restriction"));
  // Reports at once, without waiting for Finish, and places the given text between the fixed
  // prefix and the GUID.
  o.RefuseForFormatError(CXString(u"empty <if/>"));
  EXPECT_TRUE(o.IsRefused());
  EXPECT_EQ(CountReports(u"Malformed relationship: empty <if/> for constraint with GUID '{e}'"), 1u);
}

TEST_F(XmlConstraintRelationshipTest, BlankTypesAreSpacesOnly) {
  // The empty string counts as blank, but a tab does not, nor do spaces around other text.
  for (const char16_t* kpsz : {u"", u" ", u"    "}) EXPECT_TRUE(XmlConstraintRelationship::IsBlankRelationshipType(CXString(kpsz)));
  for (const char16_t* kpsz : {u" x ", u"\t", u"restriction"})
    EXPECT_FALSE(XmlConstraintRelationship::IsBlankRelationshipType(CXString(kpsz)));
}

// The engine takes a removal request out of an equal constraint from XML,
// and only of one that came from XML.
TEST_F(XmlConstraintRelationshipTest, ARemovalTakesOutTheEqualXmlConstraint) {
  enginetest::Engine oEngine;
  // ASSERT_TRUE returns from the enclosing function, so the lambda must return void, and a failure
  // leaves only the lambda, not the test.
  const auto Add = [&](const char16_t* kpszType, const Condition& kroTrigger) {
    XmlConstraintRelationship o(oEngine.Get(), CXString(u"{r}"), CXString(kpszType));
    o.AddTrigger(Shared(kroTrigger));
    o.SetTarget(Shared(ThenA()));
    ASSERT_TRUE(o.Finish());
  };
  Add(u"restriction", IfA());
  Add(u"restriction", IfB());
  oEngine.Add(IfA(), ThenA());  // the same, from code
  Add(u"remove-constraint", IfA());
  // Two from XML and one from code; the removal request is not counted among them.
  EXPECT_EQ(oEngine.Get().GetConstraintDefinitions().size(), 3u) << "a removal adds nothing";
  // Removals take effect by the time Start returns: of the three, the XML constraint on IfA goes,
  // leaving the XML one on IfB and the code's on IfA.
  oEngine.Start();
  ASSERT_EQ(oEngine.Get().GetConstraintDefinitions().size(), 2u);
  for (const auto& kshpoDefinition : oEngine.Get().GetConstraintDefinitions()) {
    // A count of 2 would also result if the code's constraint had been taken out instead, so the
    // XML mark of the remaining match decides which one stayed.
    if (kshpoDefinition->Equals(ConstraintMkIIDefinition(IfA(), ThenA(), ConstraintMkIIOptions()))) {
      EXPECT_FALSE(kshpoDefinition->GetIsXmlConstraint()) << "the code's stays";
    }
  }
}

}  // namespace

}  // namespace xmlconstraintrelationshiptest
