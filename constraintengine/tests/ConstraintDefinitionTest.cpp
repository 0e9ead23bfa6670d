// Constraint definitions: the split into runnable constraints per context,
// ids and equality, origin texts and the comments of the metadata.
#include <gtest/gtest.h>

#include "ConstraintMetaData.h"
#include "EngineTestSupport.h"
#include "IConditionMkII.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace constraintdefinitiontest {
using namespace enginetest;

namespace {

class ConstraintDefinitionTest : public RecordingTest {};

// Builds one side of a definition that names eFeature in exactly the given contexts. A default
// SettingIdentifier in the list is the job level.
ConstrainableFeature InContexts(DM::tagFeatureEnum eFeature, const std::vector<SettingIdentifier>& krvContexts) {
  return ConstrainableFeature(FeatureId(eFeature), Collection(krvContexts), DM::IN_SET);
}

TEST_F(ConstraintDefinitionTest, DefinitionsSplitIntoOneConstraintPerContext) {
  const SettingIdentifier oJob;
  const SettingIdentifier oFront = At(kCoverFront), oBack = At(kCoverBack), oSeparator = At(kSeparatorSheets);
  struct Case {
    const char* pszName;
    Condition oTrigger, oTarget;
    size_t cConstraints;
    size_t cReports;
  };
  // A side with one context pairs with each context of the other side, so 1:2 gives 2 constraints.
  // Sides with equal counts pair up one to one, so 2:2 gives 2 and not 4. Unequal counts that are
  // both above one have no pairing: 2:3 and 3:2 give no constraint and one report.
  const Case kaCases[] = {
      {"1:1", Present(kTrc), Absent(kMediaCol), 1, 0},
      {"1:2", Present(kTrc), Absent(InContexts(kMediaCol, {oFront, oBack})), 2, 0},
      {"2:2", Present(InContexts(kFinishingsCol, {oFront, oBack})), Absent(InContexts(kMediaCol, {oFront, oBack})), 2, 0},
      {"2:3", Present(InContexts(kFinishingsCol, {oFront, oBack})),
       Absent(InContexts(kMediaCol, {oJob, oFront, oBack})), 0, 1},
      {"3:2", Present(InContexts(kFinishingsCol, {oJob, oFront, oBack})),
       Absent(InContexts(kMediaCol, {oFront, oSeparator})), 0, 1},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    Engine oEngine;
    const auto shpoDefinition = oEngine.Add(c.oTrigger, c.oTarget);
    // Set before Start, because the report about mismatched contexts quotes this text as the
    // offending constraint.
    shpoDefinition->SetDebugOriginLocationString(CXString(u"the location"));
    oEngine.Start();
    EXPECT_EQ(oEngine.Constraints().size(), c.cConstraints);
    EXPECT_EQ(CountReports(u"disproportionate number of contexts"), c.cReports);
    if (c.cReports != 0) {
      EXPECT_EQ(CountReports(u"Offending constraint:\nthe location"), 1u);
    }
  }

  // The job-level trigger is in both constraints, each cover in its own.
  Engine oEngine;
  oEngine.Add(Present(kTrc), Absent(InContexts(kMediaCol, {oFront, oBack})));
  oEngine.Start();
  const auto vpo = oEngine.Constraints();
  ASSERT_EQ(vpo.size(), 2u);
  // A context combined with a feature addresses that feature inside the context, here the media of
  // one cover. The checks below also expect the front cover's constraint to come first.
  const SettingIdentifier oFrontMedia(oFront, kMediaCol), oBackMedia(oBack, kMediaCol);
  for (ConstraintMkII* po : vpo) EXPECT_EQ(po->DoesFeatureParticipate(At(kTrc)), DM::FEATURE_IN_TRIGGER_CONDITION);
  EXPECT_EQ(vpo[0]->DoesFeatureParticipate(oFrontMedia), DM::FEATURE_IN_TARGET_CONDITION);
  EXPECT_EQ(vpo[1]->DoesFeatureParticipate(oBackMedia), DM::FEATURE_IN_TARGET_CONDITION);
  ASSERT_TRUE(oEngine.Info(oFrontMedia) && oEngine.Info(oBackMedia));
  // Feature information lists the constraints bound to it. Each cover's media must list its own
  // constraint only, while the shared trigger lists both.
  EXPECT_EQ(oEngine.Info(oFrontMedia)->GetConstraints(), std::vector<ConstraintMkII*>{vpo[0]});
  EXPECT_EQ(oEngine.Info(oBackMedia)->GetConstraints(), std::vector<ConstraintMkII*>{vpo[1]});
  EXPECT_EQ(oEngine.Info(At(kTrc))->GetConstraints().size(), 2u);
}

TEST_F(ConstraintDefinitionTest, ASettingWithoutFeatureInformationGetsNoConstraint) {
  Engine oEngine;
  // Resolution features (printer-resolution) have no feature information.
  oEngine.Add(Condition(ConstrainableFeature(DM::FEAT_PRINTER_RESOLUTION), DM::EQUAL_TO, true), Absent(kTrc));
  // A sound definition next to the refused one shows that the refusal is confined to one
  // definition: the engine ends with 1 constraint, not 0.
  oEngine.Add(Present(kMediaCol), Absent(kTrc));
  oEngine.Start();
  EXPECT_EQ(CountReports(u"names a setting that has no feature information"), 1u);
  EXPECT_EQ(oEngine.Constraints().size(), 1u);
}

TEST_F(ConstraintDefinitionTest, IdsEqualityAndParticipation) {
  const ConstraintMkIIDefinition oFirst(Present(kMediaCol), Absent(kTrc), ConstraintMkIIOptions());
  const ConstraintMkIIDefinition oSecond(Present(kMediaCol), Absent(kTrc), ConstraintMkIIOptions());
  const ConstraintMkIIDefinition oOther(Present(kMediaCol), Absent(kTrc),
                                        ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE));
  // Equals compares content, including the options, so the preference in oOther differs from
  // oFirst. The operator == keeps two separately built definitions apart even when their content
  // is the same.
  EXPECT_TRUE(oFirst.Equals(oSecond));
  EXPECT_FALSE(oFirst == oSecond);
  EXPECT_FALSE(oFirst.Equals(oOther));
  EXPECT_LT(oFirst.GetConstraintDefinitionId(), oSecond.GetConstraintDefinitionId());
  const ConstraintMkIIDefinition oCopy(oFirst);
  // Ids rise in order of construction, and a copy counts as a construction. oCopy therefore gets
  // an id above oOther's, the last one built before it, instead of taking over the id of oFirst.
  EXPECT_GT(oCopy.GetConstraintDefinitionId(), oOther.GetConstraintDefinitionId());
  EXPECT_TRUE(oCopy.Equals(oFirst));
  // The copy shares the options object with its source, as the equal pointers show, so a change
  // made through one would be seen through the other.
  EXPECT_EQ(oCopy.GetConstraintOptions().get(), oFirst.GetConstraintOptions().get());

  // A feature named on both sides counts as the trigger's.
  const ConstraintMkIIDefinition oBoth(Present(kMediaCol), Absent(kMediaCol), ConstraintMkIIOptions());
  EXPECT_EQ(oBoth.DoesFeatureParticipate(At(kMediaCol)), DM::FEATURE_IN_TRIGGER_CONDITION);
  EXPECT_EQ(oFirst.DoesFeatureParticipate(At(kTrc)), DM::FEATURE_IN_TARGET_CONDITION);
  EXPECT_EQ(oFirst.DoesFeatureParticipate(At(kCoverBack)), DM::FEATURE_NOT_IN_CONSTRAINT);
  std::vector<FeatureId> vFeatures;
  // The features come out with the trigger side first and the target side after it, which is why
  // the checks below can go by index.
  oFirst.GetParticipatingFeatureIds(vFeatures);
  ASSERT_EQ(vFeatures.size(), 2u);
  EXPECT_EQ(vFeatures[0].GetFeatureEnum(), kMediaCol);
  EXPECT_EQ(vFeatures[1].GetFeatureEnum(), kTrc);
}

TEST_F(ConstraintDefinitionTest, OriginTextsDependOnTheConstraintFileGuid) {
  struct Case {
    const char* pszName;
    const char16_t* pszGuid;
    const char16_t* pszSecond;
    const char16_t* pszLocation;
    const char16_t* pszMacro;
    const char16_t* pszXml;
  };
  // The name given for the second condition selects the form. With *shpTriggerCondition the
  // location names the constraint file and its guid, the macro text stays empty and the XML is
  // kept. With any other name used here, the location gives source file and line, the macro call
  // is rebuilt, with the guid as third argument if there is one, and the XML is left out.
  const Case kaCases[] = {
      {"code", u"", u"oTarget", u"Added in file.cpp - Line: 42", u"ADD_CONSTRAINT( oTrigger, oTarget );", u""},
      {"code with a guid", u"G-1", u"oTarget", u"Added in file.cpp - Line: 42",
       u"ADD_CONSTRAINT( oTrigger, oTarget, L\"G-1\" );", u""},
      {"constraint file", u"G-1", u"*shpTriggerCondition", u"Added in Master.kzj file - GUID: G-1", u"", u"<c/>"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ConstraintMkIIDefinition oDefinition(Present(kMediaCol), Absent(kTrc), ConstraintMkIIOptions());
    // The guid is given before the origin strings, so that it is in place whenever the texts that
    // quote it are put together.
    oDefinition.SetXmlGuidString(CXString(c.pszGuid));
    oDefinition.SetDebugOriginStrings(u"file.cpp", 42, u"oTrigger", c.pszSecond, CXString(u"<c/>"));
    EXPECT_EQ(Str(oDefinition.GetDebugOriginLocationString()), c.pszLocation);
    EXPECT_EQ(Str(oDefinition.GetDebugOriginMacroString()), c.pszMacro);
    EXPECT_EQ(Str(oDefinition.GetXmlDebugOutputString()), c.pszXml);
  }
}

TEST_F(ConstraintDefinitionTest, TheStackTextGivesTheAuthorsComments) {
  struct Case {
    const char* pszName;
    const char16_t* pszStack;
    std::vector<std::u16string> vExpected;
  };
  // Each ::COMMENT:: mark opens a new comment, and later lines are joined to it with one space:
  // "first" and "more text" become "first more text". A comment followed by another ends in a line
  // break, the last one does not. Lines holding just a context name or blanks add nothing. Text
  // ahead of the first mark forms a comment of its own and keeps the joining space, hence "
  // loose".
  const Case kaCases[] = {
      {"two comments",
       u"CECIE_ADD_UI_COMMON_CONSTRAINTS\n::COMMENT:: first\nmore text\n::COMMENT:: second",
       {u"first more text\r\n", u"second"}},
      {"text before any comment", u"  loose  \n::COMMENT:: note", {u" loose\r\n", u"note"}},
      {"only context names and blanks", u"CECIE_NOT_SPECIFIED\n \n\tCECIE_ADD_DI_XPS_CONSTRAINTS", {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    const std::vector<CXString> vComments = ConstraintMetaData(CXString(c.pszStack)).GetConstraintCommentStrings();
    std::vector<std::u16string> vTexts;
    for (const CXString& kcs : vComments) vTexts.push_back(Str(kcs));
    EXPECT_EQ(vTexts, c.vExpected);
  }
}

}  // namespace

}  // namespace constraintdefinitiontest
