// Condition options: defaults, joining, equality and dump.
#include <gtest/gtest.h>

#include "AttributeValue.h"
#include "ConditionOptions.h"
#include "RecordedReports.h"

using namespace recordedreports;

namespace {

using CO = ConditionOptions;

class ConditionOptionsTest : public RecordingTest {};

TEST_F(ConditionOptionsTest, UnsetChoicesReadAsTheirDefaultsAndDumpNothing) {
  const CO oOptions;
  EXPECT_EQ(oOptions.GetInterpretedTreatmentOfUnspecified(), CO::AND_VALUE_IS_NOT_UNSPECIFIED);
  EXPECT_EQ(oOptions.GetInterpretedTreatmentOfUnspecifiedInSpecialPages(), CO::USE_JOB_LEVEL_VALUE);
  EXPECT_EQ(oOptions.GetInterpretedTreatmentOfUnsupportedFeature(), CO::CONDITION_INVALID_IF_FEATURE_UNSUPPORTED);
  EXPECT_EQ(oOptions.GetInterpretedTreatmentIfOnlyInvolvesUnsupportedValues(),
            CO::CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED);
  EXPECT_EQ(oOptions.GetInterpretedFeatureRelationBehavior(), CO::FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE);
  EXPECT_EQ(oOptions.GetInterpretedTreatmentOfMixedSizeValueEnum(), CO::ENABLE_ASSERTION_MIXED_SIZE);
  EXPECT_FALSE(oOptions.GetTreatmentOfUnspecified());
  EXPECT_FALSE(oOptions.GetTreatmentOfUnspecifiedInSpecialPages());
  EXPECT_FALSE(oOptions.GetTreatmentOfUnsupportedFeature());
  EXPECT_FALSE(oOptions.GetTreatmentIfOnlyInvolvesUnsupportedValues());
  EXPECT_FALSE(oOptions.GetFeatureRelationBehavior());
  EXPECT_FALSE(oOptions.GetTreatmentMixedSizeValueEnum());
  EXPECT_FALSE(oOptions.GetPreferredAlternateValue());
  EXPECT_EQ(Str(oOptions.GetDumpDisplayString(true)), u"");
}

TEST_F(ConditionOptionsTest, JoiningKeepsEveryChoiceAndReportsConflictsKeepingTheLeft) {
  struct Case {
    const char* pszName;
    CO oLeft, oRight;
    const char16_t* pszDump;  // of left | right
    size_t cReports;
  };
  const Case cases[] = {
      {"disjoint", CO(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED), CO(CO::USE_UNSPECIFIED),
       u"Condition Options: USE_UNSPECIFIED, CONDITION_TRUE_IF_FEATURE_UNSUPPORTED, ", 0},
      {"disjoint reversed", CO(CO::USE_UNSPECIFIED), CO(CO::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED),
       u"Condition Options: USE_UNSPECIFIED, CONDITION_TRUE_IF_FEATURE_UNSUPPORTED, ", 0},
      {"same choice twice", CO(CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE),
       CO(CO::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE), u"Condition Options: FEATURE_RELATION_ONLY_SET_LEFT_FEATURE, ",
       0},
      {"unspecified conflict", CO(CO::OR_VALUE_IS_UNSPECIFIED), CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED),
       u"Condition Options: OR_VALUE_IS_UNSPECIFIED, ", 1},
      {"unsupported values conflict", CO(CO::CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED),
       CO(CO::CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED),
       u"Condition Options: CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED, ", 1},
      {"mixed size dropped", CO(CO::DISABLE_ASSERTION_MIXED_SIZE), CO(CO::DISABLE_ASSERTION_MIXED_SIZE), u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    const CO oJoined = c.oLeft | c.oRight;
    EXPECT_EQ(Str(oJoined.GetDumpDisplayString(false)), c.pszDump);
    EXPECT_EQ(CountReports(u"Programming error: Encountered an attempt to join two different choices"), c.cReports);
    EXPECT_FALSE(oJoined.GetTreatmentMixedSizeValueEnum());
  }
}

TEST_F(ConditionOptionsTest, TheJoinSharesNoValueWithItsOperands) {
  CO oLeft(CO::OR_VALUE_IS_UNSPECIFIED);
  const CO oJoined = oLeft | CO();
  EXPECT_NE(oJoined.GetTreatmentOfUnspecified().get(), oLeft.GetTreatmentOfUnspecified().get());
  oLeft.SetTreatmentOfUnspecifiedEnum(CO::AND_VALUE_IS_NOT_UNSPECIFIED);
  EXPECT_EQ(oJoined.GetInterpretedTreatmentOfUnspecified(), CO::OR_VALUE_IS_UNSPECIFIED);
}

TEST_F(ConditionOptionsTest, EqualityComparesOnlyTheUnspecifiedSpecialPageAndUnsupportedFeatureChoices) {
  struct Case {
    const char* pszName;
    CO oLeft, oRight;
    bool fEqual;
  };
  const Case cases[] = {
      {"both empty", CO(), CO(), true},
      {"feature relation ignored", CO(CO::FEATURE_RELATION_PREFER_SET_LEFT_FEATURE), CO(), true},
      {"unsupported values ignored", CO(CO::CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED), CO(), true},
      {"unspecified set on one side", CO(CO::AND_VALUE_IS_NOT_UNSPECIFIED), CO(), false},
      {"special pages differ", CO(CO::USE_UNSPECIFIED), CO(CO::USE_JOB_LEVEL_VALUE), false},
      {"unsupported feature alike", CO(CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED),
       CO(CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(c.oLeft == c.oRight, c.fEqual);
    EXPECT_EQ(c.oRight == c.oLeft, c.fEqual);
  }
}

TEST_F(ConditionOptionsTest, CopiesAndClonesShareUntilASetterReplacesTheChoice) {
  const CO oFirst(CO::OR_VALUE_IS_UNSPECIFIED);
  CO oCopy(oFirst);
  const OdqUniquePtr<CO> upoClone = oFirst.Clone();
  EXPECT_EQ(oCopy.GetTreatmentOfUnspecified().get(), oFirst.GetTreatmentOfUnspecified().get());
  EXPECT_EQ(upoClone->GetTreatmentOfUnspecified().get(), oFirst.GetTreatmentOfUnspecified().get());
  oCopy.SetTreatmentOfUnspecifiedEnum(CO::AND_VALUE_IS_NOT_UNSPECIFIED);
  EXPECT_EQ(oFirst.GetInterpretedTreatmentOfUnspecified(), CO::OR_VALUE_IS_UNSPECIFIED);
  EXPECT_EQ(upoClone->GetInterpretedTreatmentOfUnspecified(), CO::OR_VALUE_IS_UNSPECIFIED);
  EXPECT_EQ(oCopy.GetInterpretedTreatmentOfUnspecified(), CO::AND_VALUE_IS_NOT_UNSPECIFIED);
  CO oAssigned;
  oAssigned = oFirst;
  const CO& kroSame = oAssigned;
  oAssigned = kroSame;
  EXPECT_TRUE(oAssigned == oFirst);
}

}  // namespace
