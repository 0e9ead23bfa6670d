// A list of attributes walks its members in the order they were added,
// through removals, growth of its table and every kind of copy.
#include <gtest/gtest.h>

#include <vector>

#include "Attribute.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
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

}  // namespace
