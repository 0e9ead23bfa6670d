// Value sets and their iterator.
#include <gtest/gtest.h>

#include "ExceptionClasses.h"
#include "TestIds.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "ValSet.h"
#include "ValSetIterator.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace valsettest {
namespace {

class ValSetTest : public RecordingTest {};

using ordantest::V;

std::vector<int32_t> Walk(const ValSet& ko) {
  std::vector<int32_t> v;
  ValSetIterator it = ko.GetIterator();
  while (!it.IsBeyondEnd()) v.push_back(it.GetItemThenIncrement().GetValueEnum());
  return v;
}

TEST_F(ValSetTest, TheNumberListEndsAtTheFirstMinusOneAndCollapsesRepeats) {
  struct Case {
    ValSet o;
    std::vector<int32_t> vExpected;
  };
  const Case cases[] = {
      {ValSet(V(5003), V(5002), V(5003)), {5002, 5003}},
      {ValSet(V(-1), V(5002)), {}},
      {ValSet(DataModelIds::VAL_UNSPECIFIED), {5001}},
      {ValSet(std::vector<ValueId>{ValueId(V(7)), ValueId(V(3)), ValueId(V(7))}), {3, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(c.o), c.vExpected);
  const ValSet oAll(V(1), V(2), V(3), V(4), V(5), V(6), V(7), V(8), V(9), V(10), V(11), V(12), V(13), V(14), V(15), V(16),
                    V(17), V(18), V(19), V(20), V(21), V(22), V(23), V(24), V(25), V(26), V(27), V(28), V(29), V(30), V(31),
                    V(32), V(33), V(34), V(35));
  EXPECT_EQ(oAll.GetSize(), 35u);
}

TEST_F(ValSetTest, SetOperationsAndOrder) {
  ValSet o(DataModelIds::VAL_UNSPECIFIED, V(5003));
  EXPECT_TRUE(o < ValSet(V(5002)));
  EXPECT_TRUE(ValSet(DataModelIds::VAL_UNSPECIFIED) < ValSet(DataModelIds::VAL_UNSPECIFIED, V(5002)));
  EXPECT_TRUE(ValSet() < ValSet(DataModelIds::VAL_UNSPECIFIED));
  EXPECT_FALSE(o < ValSet(DataModelIds::VAL_UNSPECIFIED, V(5003)));
  EXPECT_TRUE(o == ValSet(V(5003), DataModelIds::VAL_UNSPECIFIED));

  EXPECT_TRUE(o.Contains(ValSet()));
  EXPECT_FALSE(o.AreAnyValuesCommon(ValSet()));
  EXPECT_TRUE(o.AreAnyValuesCommon(ValSet(V(5003), V(9))));
  EXPECT_FALSE(o.Contains(ValSet(V(5003), V(9))));
  EXPECT_TRUE(o.Contains(DataModelIds::VAL_UNSPECIFIED));

  ValSet oUnion(o);
  oUnion.AddSet(ValSet(V(9)));
  oUnion.Push(ValueId(V(9)))->Push(ValueId(V(10)));
  EXPECT_EQ(Walk(oUnion), (std::vector<int32_t>{9, 10, 5001, 5003}));
  EXPECT_EQ(Walk(o), (std::vector<int32_t>{5001, 5003}));
  oUnion.RemoveSet(ValSet(V(9), V(5003)));
  oUnion.Erase(ValueId(V(77)));
  EXPECT_EQ(Walk(oUnion), (std::vector<int32_t>{10, 5001}));
  EXPECT_EQ(*oUnion.GetValuesAsVectorOfValueId(), (std::vector<ValueId>{ValueId(V(10)), ValueId(DataModelIds::VAL_UNSPECIFIED)}));

  oUnion.RemoveSet(oUnion);
  EXPECT_EQ(oUnion.GetSize(), 0u);
  ValSet& roSame = o;  // through a reference, as a caller would assign a set to itself
  o = roSame;
  EXPECT_EQ(o.GetSize(), 2u);
}

TEST_F(ValSetTest, RemoveSetKeepsExactlyTheValuesTheOtherLacks) {
  ValSet oBig;
  for (int32_t n = 1; n <= 40; ++n) oBig.Add(ValueId(V(n)));
  struct Case {
    ValSet oFrom;
    ValSet oOther;
    std::vector<int32_t> vExpected;
  };
  const Case cases[] = {
      {ValSet(V(1), V(3), V(5), V(7)), ValSet(V(0), V(3), V(4), V(7), V(9)), {1, 5}},
      {ValSet(V(2), V(4)), ValSet(V(1), V(3), V(5)), {2, 4}},
      {ValSet(V(2), V(4)), ValSet(V(2), V(4), V(6)), {}},
      {ValSet(V(2), V(4)), ValSet(), {2, 4}},
  };
  for (const Case& c : cases) {
    ValSet o(c.oFrom);
    o.RemoveSet(c.oOther);
    EXPECT_EQ(Walk(o), c.vExpected);
  }
  ValSet o(oBig);
  o.RemoveSet(ValSet(V(1), V(20), V(40)));
  EXPECT_EQ(o.GetSize(), 37u);
  EXPECT_FALSE(o.Contains(V(20)));
  EXPECT_TRUE(o.Contains(V(21)));
}

TEST_F(ValSetTest, DumpAndTheIteratorPastTheEnd) {
  EXPECT_EQ(Str(ValSet().GetDumpDisplayString(true)), u"{}");
  EXPECT_EQ(Str(ValSet(DataModelIds::VAL_UNSPECIFIED, V(5002)).GetDumpDisplayString(false)), u"{, }");
  const ValSet oEmpty;
  ValSetIterator it = oEmpty.GetIterator();
  EXPECT_TRUE(it.IsBeyondEnd());
  EXPECT_NE(MessageOf([&] { it.GetItemThenIncrement(); }).find(u"Caller attempted to retrieve a Value from a ValSet when the "
                                                            u"ValSetIterator was beyond the end."),
            std::u16string::npos);
  EXPECT_THROW(it.GetItemThenIncrement(), ExceptionIteratorOutOfBounds);
  EXPECT_TRUE(it.IsBeyondEnd());

  // A value made at run time shows under its display string, in number order.
  OnNewThread([] {
    const ValueId oMine = ValueId::CreateNewValue(FeatureId(DM::FEAT_ADJUST_BW_DARKNESS_MODE),
                                                  CXString(u"mine"), DM::VAL_UNSPECIFIED);
    ASSERT_GE(oMine.GetValueEnum(), DM::VAL_FIRST_DYNAMIC_ENUM_VALUE);
    ValSet o(V(5002));
    o.Add(oMine);
    ASSERT_FALSE(oMine.GetDisplayString().IsEmpty());
    EXPECT_EQ(Str(o.GetDumpDisplayString(false)), u"{, " + Str(oMine.GetDisplayString()) + u"}");
  });
}

TEST_F(ValSetTest, FromAListOfOptions) {
  ListOfValues oEmpty;
  EXPECT_EQ(Walk(ValSet(oEmpty)), std::vector<int32_t>{});

  ListOfValues oList;
  for (int32_t n : {5003, 5002, 5003}) oList.AddAttributeValue(OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(V(n)))));
  EXPECT_EQ(Walk(ValSet(oList)), (std::vector<int32_t>{5002, 5003}));

  // An unspecified list stands for the wildcard value alone, whatever it holds.
  oList.SetIsSpecified(false);
  EXPECT_EQ(Walk(ValSet(oList)), std::vector<int32_t>{DM::VAL_UNSPECIFIED});

  // Items of another kind are refused through the exception family.
  ListOfValues oIntegers;
  oIntegers.AddAttributeValue(OdqUniquePtr<AttributeValue>(new IntegerValue(7)));
  EXPECT_NE(MessageOf([&] { ValSet o(oIntegers); }).find(u"AVTE_INTEGER"), std::u16string::npos);
  ListOfValues oFeatures;
  oFeatures.AddAttributeValue(OdqUniquePtr<AttributeValue>(new OptionValue(FeatureId(DM::FEAT_JOB))));
  EXPECT_THROW(ValSet o(oFeatures), ExceptionAttributeValueTypeMismatch);
}

}  // namespace

}  // namespace valsettest
