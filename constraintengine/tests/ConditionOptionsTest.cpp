// Condition options: defaults, joining, equality and dump.
#include <gtest/gtest.h>

#include "Attribute.h"
#include "AttributeValue.h"
#include "BooleanValue.h"
#include "ConditionOptions.h"
#include "Dimension.h"
#include "DimensionValue.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "StringValue.h"
#include "ValSet.h"
#include "ValueId.h"
#include "RecordedReports.h"

using namespace recordedreports;

namespace conditionoptionstest {
namespace {

using CO = ConditionOptions;

class ConditionOptionsTest : public RecordingTest {};

// The "interpreted" getters put the default in place of an unset choice, while the plain getters
// return an empty pointer. Code that must know whether a choice was made has to use the plain
// ones.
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
  // Even when defaults are asked for, unset choices leave no text, unlike ComplexConditionOptions,
  // which then shows its implicit preference.
  EXPECT_EQ(Str(oOptions.GetDumpDisplayString(true)), u"");
}

TEST_F(ConditionOptionsTest, JoiningKeepsEveryChoiceAndReportsConflictsKeepingTheLeft) {
  struct Case {
    const char* pszName;
    CO oLeft, oRight;
    const char16_t* pszDump;  // of left | right
    size_t cReports;
  };
  // The dump order follows the kind of choice and not the operands, so both "disjoint" rows give
  // the same text, with a separator after every entry including the last. Two different choices of
  // one kind keep the left one and make one report; the same choice twice makes none. The mixed
  // size choice is not carried over, even when both sides agree on it.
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
    // Reports add up within a test. Without clearing them, the second conflict row would count two
    // reports instead of one.
    ClearReports();
    const CO oJoined = c.oLeft | c.oRight;
    EXPECT_EQ(Str(oJoined.GetDumpDisplayString(false)), c.pszDump);
    EXPECT_EQ(CountReports(u"Programming error: Encountered an attempt to join two different choices"), c.cReports);
    // This holds for every row, whether or not an operand had set the mixed size choice.
    EXPECT_FALSE(oJoined.GetTreatmentMixedSizeValueEnum());
  }
}

TEST_F(ConditionOptionsTest, TheJoinSharesNoValueWithItsOperands) {
  CO oLeft(CO::OR_VALUE_IS_UNSPECIFIED);
  const CO oJoined = oLeft | CO();
  // This pointer check is what proves the copy. A setter puts a new value in place instead of
  // changing the old one, so the value check below would hold even if the join had shared its
  // value with oLeft.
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
  // An unset choice is not equal to its own default: AND_VALUE_IS_NOT_UNSPECIFIED is how an unset
  // choice reads, yet the options compare unequal to empty ones. The feature relation and the
  // treatment of all values being unsupported play no part, so options that differ in those alone
  // count as equal.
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
    // The comparison must give the same answer with the sides swapped, also when only one side has
    // the choice set.
    EXPECT_EQ(c.oRight == c.oLeft, c.fEqual);
  }
}

TEST_F(ConditionOptionsTest, CopiesAndClonesShareUntilASetterReplacesTheChoice) {
  const CO oFirst(CO::OR_VALUE_IS_UNSPECIFIED);
  // Copy construction and Clone() both take over the pointer to the choice, so the three objects
  // refer to one value until a setter gives one of them its own.
  CO oCopy(oFirst);
  const OdqUniquePtr<CO> upoClone = oFirst.Clone();
  EXPECT_EQ(oCopy.GetTreatmentOfUnspecified().get(), oFirst.GetTreatmentOfUnspecified().get());
  EXPECT_EQ(upoClone->GetTreatmentOfUnspecified().get(), oFirst.GetTreatmentOfUnspecified().get());
  // Only oCopy gets the new value. The original and the clone keep reading the old one, which is
  // why sharing it does no harm.
  oCopy.SetTreatmentOfUnspecifiedEnum(CO::AND_VALUE_IS_NOT_UNSPECIFIED);
  EXPECT_EQ(oFirst.GetInterpretedTreatmentOfUnspecified(), CO::OR_VALUE_IS_UNSPECIFIED);
  EXPECT_EQ(upoClone->GetInterpretedTreatmentOfUnspecified(), CO::OR_VALUE_IS_UNSPECIFIED);
  EXPECT_EQ(oCopy.GetInterpretedTreatmentOfUnspecified(), CO::AND_VALUE_IS_NOT_UNSPECIFIED);
  CO oAssigned;
  oAssigned = oFirst;
  const CO& kroSame = oAssigned;
  // Going through the reference makes this a self-assignment, after which the object must still
  // hold the choice it got from oFirst.
  oAssigned = kroSame;
  EXPECT_TRUE(oAssigned == oFirst);
}

}  // namespace

namespace {

TEST_F(ConditionOptionsTest, ValueConstructorsHoldTheirPreferredValue) {
  struct Case {
    const char* pszName;
    CO oOptions;
    AttributeValue::AttributeValueEnum eSyntax;
    const AttributeValue* kpoExpected;
  };
  // The expected values are locals that the table points to, so they have to be declared before it
  // and outlive the loop.
  const OptionValue oHigh{ValueId(DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED)};
  const IntegerValue oSeven(7);
  const StringValue oText(CXString(u"text"));
  const BooleanValue oTrue(true);
  const DimensionValue oLength(Dimension(2.5, Dimension::UNITS_INCHES));
  // Each row must select its own constructor. A value enumerator has to become an option value and
  // true a boolean; if either were taken as an int, the type would be AVTE_INTEGER and the row
  // would fail.
  const Case kaCases[] = {
      {"value enumerator", CO(DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED), AttributeValue::AVTE_OPTION, &oHigh},
      {"value id", CO(ValueId(DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED)), AttributeValue::AVTE_OPTION, &oHigh},
      {"int", CO(7), AttributeValue::AVTE_INTEGER, &oSeven},
      {"text", CO(CXString(u"text")), AttributeValue::AVTE_STRING, &oText},
      {"bool", CO(true), AttributeValue::AVTE_BOOLEAN, &oTrue},
      {"dimension", CO(Dimension(2.5, Dimension::UNITS_INCHES)), AttributeValue::AVTE_DIMENSION, &oLength},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    const OdqSharedPtr<const AttributeValue> shpoValue = c.oOptions.GetPreferredAlternateValue();
    ASSERT_TRUE(shpoValue);
    EXPECT_EQ(shpoValue->GetAttributeValueType(), c.eSyntax);
    EXPECT_TRUE(shpoValue->IsEqual(*c.kpoExpected));
    // Giving a preferred value sets nothing else: the treatment of unspecified stays unset.
    EXPECT_FALSE(c.oOptions.GetTreatmentOfUnspecified());
  }

  // A value set becomes a list of option values in the set's ascending order.
  const CO oFromSet(ValSet(DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED, DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION));
  const OdqSharedPtr<const AttributeValue> shpoList = oFromSet.GetPreferredAlternateValue();
  ASSERT_TRUE(shpoList);
  // The type is asserted before the static_cast below, and the size before the items are read by
  // index, so a wrong result ends the test instead of reading a wrong object.
  ASSERT_EQ(shpoList->GetAttributeValueType(), AttributeValue::AVTE_LISTOFVALUES);
  const auto& kroList = static_cast<const ListOfValues&>(*shpoList);
  ASSERT_EQ(kroList.GetSize(), 2u);
  EXPECT_TRUE(kroList.GetAttributeByIndex(0).GetAttributeValue().IsEqual(
      OptionValue(ValueId(DataModelIds::VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION))));
  EXPECT_TRUE(kroList.GetAttributeByIndex(1).GetAttributeValue().IsEqual(oHigh));
}

TEST_F(ConditionOptionsTest, PreferredValuesJoinCompareAndDumpByTheirContent) {
  struct Case {
    const char* pszName;
    CO oLeft, oRight;
    int iJoined;  // the integer the join keeps, 0 for none
    size_t cReports;
    bool fEqual;
  };
  // A preferred value counts in the comparison only when both sides have one: 4 against none is
  // equal, 6 against 9 is not. Joining takes whichever value is present; 6 joined with 9 keeps 6
  // and makes one report, while 6 joined with 6 makes none.
  const Case kaCases[] = {
      {"none", CO(), CO(), 0, 0, true},
      {"left only", CO(4), CO(), 4, 0, true},
      {"right only", CO(), CO(5), 5, 0, true},
      {"equal values", CO(6), CO(6), 6, 0, true},
      {"different values keep the left", CO(6), CO(9), 6, 1, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    ClearReports();
    const CO oJoined = c.oLeft | c.oRight;
    EXPECT_EQ(CountReports(u"join two different preferred alternate values"), c.cReports);
    const OdqSharedPtr<const AttributeValue> shpoJoined = oJoined.GetPreferredAlternateValue();
    if (c.iJoined == 0) {
      EXPECT_FALSE(shpoJoined);
    } else {
      ASSERT_TRUE(shpoJoined);
      EXPECT_TRUE(shpoJoined->IsEqual(IntegerValue(c.iJoined)));
      // The join holds a copy of its own.
      EXPECT_NE(shpoJoined.get(), c.oLeft.GetPreferredAlternateValue().get());
      EXPECT_NE(shpoJoined.get(), c.oRight.GetPreferredAlternateValue().get());
    }
    EXPECT_EQ(c.oLeft == c.oRight, c.fEqual);
  }
  const CO oDumped = CO(7) | CO(CO::CONDITION_FALSE_IF_FEATURE_UNSUPPORTED);
  // The preferred value comes before the other choices in the dump. Its expected text is taken
  // from IntegerValue itself, so this test does not depend on how an integer is written.
  EXPECT_EQ(Str(oDumped.GetDumpDisplayString(true)),
            u"Condition Options: " + Str(IntegerValue(7).GetDumpDisplayString(false)) +
                u", CONDITION_FALSE_IF_FEATURE_UNSUPPORTED, ");
}

}  // namespace

}  // namespace conditionoptionstest
