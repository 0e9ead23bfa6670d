// A list of attributes walks its members in the order they were added,
// through removals, growth of its table and every kind of copy.
#include <gtest/gtest.h>

#include <vector>

#include "Attribute.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfAttributesMap.h"
#include "ListValueIterator.h"
#include "RecordedReports.h"
#include "TestIds.h"

using namespace recordedreports;

namespace {

using ordantest::FI;

void AddMember(ListOfAttributes& ro, int n) { ro.AddAttribute(Attribute(FI(n), IntegerValue(n))); }

// The members' feature numbers as the iterator walks them; the index access
// must agree.
std::vector<int> MembersInOrder(const ListValue& kro) {
  std::vector<int> v;
  for (OdqUniquePtr<ListValueIterator> apo = kro.GetIterator(); kro.IsValid(*apo); kro.Increment(*apo))
    v.push_back(static_cast<const FeatureId&>(kro.GetAttribute(*apo).GetAttributeId()).GetFeatureEnum());
  for (unsigned i = 0; i < v.size(); ++i)
    EXPECT_EQ(static_cast<const FeatureId&>(kro.GetAttributeByIndex(i).GetAttributeId()).GetFeatureEnum(), v[i])
        << "index " << i;
  return v;
}

class ListOfAttributesOrderTest : public RecordingTest {};

TEST_F(ListOfAttributesOrderTest, MembersKeepTheOrderOfAdditionThroughRemovalsAndCopies) {
  // Enough members, in no numeric order, for the table to grow several times.
  std::vector<int> vOrder;
  for (int i = 0; i < 60; ++i) vOrder.push_back(3 + (i * 397) % 1170);
  ListOfAttributes o;
  for (int n : vOrder) AddMember(o, n);
  EXPECT_EQ(MembersInOrder(o), vOrder);

  // Removed from the middle, the front and the back; a member added again
  // comes last.
  o.DeleteAttributeInstance(o.FindAttribute(FI(vOrder[30])));
  o.DeleteAttributeInstance(o.FindAttribute(FI(vOrder.front())));
  o.DeleteAttributeInstance(o.FindAttribute(FI(vOrder.back())));
  const int kiReadded = vOrder[30];
  vOrder.erase(vOrder.begin() + 30);
  vOrder.erase(vOrder.begin());
  vOrder.pop_back();
  EXPECT_EQ(MembersInOrder(o), vOrder);
  AddMember(o, kiReadded);
  vOrder.push_back(kiReadded);
  EXPECT_EQ(MembersInOrder(o), vOrder);

  // Every kind of copy walks the same way.
  EXPECT_EQ(MembersInOrder(o.Clone()->GetListValue()), vOrder);
  EXPECT_EQ(MembersInOrder(o.ShallowClone()->GetListValue()), vOrder);
  ListOfAttributes oAssigned;
  AddMember(oAssigned, 43);
  oAssigned = o;
  EXPECT_EQ(MembersInOrder(oAssigned), vOrder);

  // Removing at the iterator moves it to the next member: every other one goes.
  std::vector<int> vKept;
  OdqUniquePtr<ListValueIterator> apo = o.GetIterator();
  for (bool fRemove = true; o.IsValid(*apo); fRemove = !fRemove) {
    if (fRemove) {
      o.DeleteAttributeAtIterator(*apo);
    } else {
      vKept.push_back(static_cast<const FeatureId&>(o.GetAttribute(*apo).GetAttributeId()).GetFeatureEnum());
      o.Increment(*apo);
    }
  }
  EXPECT_EQ(MembersInOrder(o), vKept);
  // The copies were not touched.
  EXPECT_EQ(MembersInOrder(oAssigned), vOrder);

  // Emptied, the list starts a new order.
  o.DeleteAllAttributes();
  EXPECT_TRUE(MembersInOrder(o).empty());
  for (int n : {44, 43}) AddMember(o, n);
  EXPECT_EQ(MembersInOrder(o), (std::vector<int>{44, 43}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Small collections are searched along their chain, large ones through an
// index: both find each member by kind and number, through removals and
// additions into the freed places. A feature and a value of the same number
// are different members.
TEST_F(ListOfAttributesOrderTest, FindsMembersByKindAndNumberBelowAndAboveTheIndexThreshold) {
  constexpr size_t k = ListOfAttributesMap::kIndexFrom;
  for (size_t uiSize : {size_t(0), size_t(1), k - 1, k, k + 1, size_t(300)}) {
    SCOPED_TRACE(uiSize);
    std::vector<int> vNumbers;
    for (size_t i = 0; i < uiSize / 2; ++i) vNumbers.push_back(3 + static_cast<int>(i * 397) % 1170);
    ListOfAttributes o;
    std::vector<OdqUniquePtr<AttributeId>> vapoIds;
    for (int n : vNumbers) {
      vapoIds.push_back(FI(n).Clone());
      vapoIds.push_back(ordantest::VI(n).Clone());
    }
    if (uiSize % 2 == 1) vapoIds.push_back(FI(1169).Clone());
    for (size_t i = 0; i < vapoIds.size(); ++i) o.AddAttribute(Attribute(*vapoIds[i], IntegerValue(static_cast<int>(i))));
    auto ExpectFound = [&](size_t i, bool fPresent) {
      const Attribute* kpo = o.FindAttribute(*vapoIds[i]);
      ASSERT_EQ(kpo != nullptr, fPresent) << "member " << i;
      if (kpo != nullptr) {
        EXPECT_EQ(static_cast<const IntegerValue&>(kpo->GetAttributeValue()).GetValue(), int(i));
      }
    };
    for (size_t i = 0; i < vapoIds.size(); ++i) ExpectFound(i, true);
    EXPECT_EQ(o.FindAttribute(FI(2)), nullptr);
    EXPECT_EQ(o.FindAttribute(ordantest::VI(2)), nullptr);

    // Every third member goes, then comes back into the freed places and
    // last in the order.
    for (size_t i = 0; i < vapoIds.size(); i += 3) o.DeleteAttributeInstance(o.FindAttribute(*vapoIds[i]));
    for (size_t i = 0; i < vapoIds.size(); ++i) ExpectFound(i, i % 3 != 0);
    for (size_t i = 0; i < vapoIds.size(); i += 3) o.AddAttribute(Attribute(*vapoIds[i], IntegerValue(static_cast<int>(i))));
    for (size_t i = 0; i < vapoIds.size(); ++i) ExpectFound(i, true);
    std::vector<const AttributeId*> vkpoExpected, vkpoWalked;
    for (size_t i = 0; i < vapoIds.size(); ++i)
      if (i % 3 != 0) vkpoExpected.push_back(vapoIds[i].get());
    for (size_t i = 0; i < vapoIds.size(); i += 3) vkpoExpected.push_back(vapoIds[i].get());
    for (OdqUniquePtr<ListValueIterator> apo = o.GetIterator(); o.IsValid(*apo); o.Increment(*apo))
      vkpoWalked.push_back(&o.GetAttribute(*apo).GetAttributeId());
    ASSERT_EQ(vkpoWalked.size(), vkpoExpected.size());
    for (size_t i = 0; i < vkpoWalked.size(); ++i) EXPECT_TRUE(vkpoWalked[i]->IsEqual(*vkpoExpected[i])) << i;
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Members added while the list is walked are reached by the same walk: a
// member's place does not move when the list grows.
TEST_F(ListOfAttributesOrderTest, AWalkReachesMembersAddedDuringIt) {
  ListOfAttributes o;
  AddMember(o, 3);
  std::vector<int> vWalked;
  for (OdqUniquePtr<ListValueIterator> apo = o.GetIterator(); o.IsValid(*apo); o.Increment(*apo)) {
    const int n = static_cast<const FeatureId&>(o.GetAttribute(*apo).GetAttributeId()).GetFeatureEnum();
    vWalked.push_back(n);
    if (n < 203) AddMember(o, n + 1);
  }
  std::vector<int> vExpected;
  for (int n = 3; n <= 203; ++n) vExpected.push_back(n);
  EXPECT_EQ(vWalked, vExpected);
  EXPECT_EQ(MembersInOrder(o), vExpected);
}

}  // namespace
