// A list of attributes walks its members in the order they were added,
// through removals, growth of its table and every kind of copy.
#include <gtest/gtest.h>

#include <vector>

#include "Attribute.h"
#include "ExceptionClasses.h"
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
  AddMember(oAssigned, DataModelIds::FEAT_COPIES);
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
    if (uiSize % 2 == 1) vapoIds.push_back(FeatureId(DataModelIds::FEAT_XMLCONFIG_CACHE_EXPIRATION).Clone());
    for (size_t i = 0; i < vapoIds.size(); ++i) o.AddAttribute(Attribute(*vapoIds[i], IntegerValue(static_cast<int>(i))));
    auto ExpectFound = [&](size_t i, bool fPresent) {
      const Attribute* kpo = o.FindAttribute(*vapoIds[i]);
      ASSERT_EQ(kpo != nullptr, fPresent) << "member " << i;
      if (kpo != nullptr) {
        EXPECT_EQ(static_cast<const IntegerValue&>(kpo->GetAttributeValue()).GetValue(), int(i));
      }
    };
    for (size_t i = 0; i < vapoIds.size(); ++i) ExpectFound(i, true);
    EXPECT_EQ(o.FindAttribute(FeatureId(DataModelIds::FEAT_JOB)), nullptr);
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

int MemberFeatureNumber(const Attribute& kro) { return static_cast<const FeatureId&>(kro.GetAttributeId()).GetFeatureEnum(); }
bool OddNumber(const OdqSharedPtr<Attribute>& krshpo) { return MemberFeatureNumber(*krshpo) % 2 == 1; }

// Members set aside read as gone until put back, last, in the order they
// come back; those refused go at once, detached from the list's owner.
// Below and above the index threshold, with members never put back.
TEST_F(ListOfAttributesOrderTest, MembersSetAsideReadAsGoneUntilPutBackLast) {
  constexpr int k = static_cast<int>(ListOfAttributesMap::kIndexFrom);
  for (int iSize : {0, 1, 2 * k - 1, 2 * k, 2 * k + 2, 80}) {
    SCOPED_TRACE(iSize);
    Attribute oOwner((FeatureId(DataModelIds::FEAT_JOB)), ListOfAttributes());
    ListOfAttributes& ro = static_cast<ListOfAttributes&>(oOwner.GetAttributeValue());
    ro.ProcessTransactorChange(&oOwner);
    std::vector<int> vNumbers;
    for (int n = 3; n < 3 + iSize; ++n) {
      vNumbers.push_back(n);
      AddMember(ro, n);
    }
    // A shallow copy keeps every member alive to be looked at.
    const OdqUniquePtr<AttributeValue> apoHolder = ro.ShallowClone();
    const ListValue& kroHolder = apoHolder->GetListValue();
    ro.SetAsideAllAttributes(&OddNumber);
    EXPECT_EQ(ro.GetSize(), 0u);
    EXPECT_TRUE(MembersInOrder(ro).empty());
    EXPECT_EQ(ro.HasSetAside(), iSize > 0);
    for (unsigned i = 0; i < kroHolder.GetSize(); ++i) {
      const Attribute& kroMember = kroHolder.GetAttributeByIndex(i);
      const bool fKept = MemberFeatureNumber(kroMember) % 2 == 1;
      EXPECT_EQ(ro.FindAttribute(kroMember.GetAttributeId()), nullptr);
      EXPECT_EQ(ro.FindSetAside(kroMember.GetAttributeId()), fKept ? &kroMember : nullptr) << MemberFeatureNumber(kroMember);
      EXPECT_EQ(kroMember.GetParentTransactorPtr(), fKept ? &oOwner : nullptr) << MemberFeatureNumber(kroMember);
    }
    // The kept members but the first come back: every second one in order,
    // then the others from the last; a new member takes a place among them.
    // They come back by the member or, every second one, by the id.
    std::vector<int> vKept, vBack;
    for (size_t i = 2; i < vNumbers.size(); ++i)
      if (vNumbers[i] % 2 == 1) vKept.push_back(vNumbers[i]);
    for (size_t i = 0; i < vKept.size(); i += 2) vBack.push_back(vKept[i]);
    for (size_t i = vKept.size(); i-- > 0;)
      if (i % 2 == 1) vBack.push_back(vKept[i]);
    for (size_t i = 0; i < vBack.size(); ++i) {
      Attribute* po = ro.FindSetAside(FI(vBack[i]));
      ASSERT_NE(po, nullptr);
      if (i % 2 == 0)
        EXPECT_EQ(&ro.PutBackAttribute(*po), po);
      else
        EXPECT_EQ(ro.PutBackSetAside(FI(vBack[i])), po);
      EXPECT_EQ(po->GetParentTransactorPtr(), &oOwner);
      if (i == 1) AddMember(ro, DataModelIds::FEAT_TRIM_SIZE_CUSTOM_UNITS);
    }
    if (vBack.size() > 1) vBack.insert(vBack.begin() + 2, 1000);
    EXPECT_EQ(MembersInOrder(ro), vBack);
    for (int n : vBack) EXPECT_NE(ro.FindAttribute(FI(n)), nullptr) << n;
    if (iSize > 0) {
      // The first member is still aside: found there only, and refused when
      // its id is taken meanwhile.
      Attribute* poFirst = ro.FindSetAside(FeatureId(DataModelIds::FEAT_MS_ORIENTATION));
      ASSERT_NE(poFirst, nullptr);
      EXPECT_EQ(ro.FindAttribute(FeatureId(DataModelIds::FEAT_MS_ORIENTATION)), nullptr);
      AddMember(ro, 3);
      EXPECT_THROW(ro.PutBackAttribute(*poFirst), ExceptionDuplicateAttributeId);
      EXPECT_EQ(ro.PutBackSetAside(FeatureId(DataModelIds::FEAT_MS_ORIENTATION)), nullptr);
      EXPECT_EQ(ro.FindSetAside(FeatureId(DataModelIds::FEAT_MS_ORIENTATION)), poFirst);
      ro.DeleteAttributeInstance(ro.FindAttribute(FeatureId(DataModelIds::FEAT_MS_ORIENTATION)));
    }
    // Not set aside here: a member of the list, or put back already, or
    // let go when set aside, or never a member.
    if (!vBack.empty()) {
      EXPECT_THROW(ro.PutBackAttribute(*ro.FindAttribute(FI(vBack[0]))), ExceptionInvalidAttributeOperationParamter);
      EXPECT_EQ(ro.PutBackSetAside(FI(vBack[0])), nullptr);
    }
    EXPECT_EQ(ro.PutBackSetAside(FeatureId(DataModelIds::FEAT_MS_SCALE)), nullptr);
    EXPECT_EQ(ro.PutBackSetAside(FI(2000)), nullptr);
    EXPECT_EQ(MembersInOrder(ro), vBack);
    ro.DropSetAside();
    EXPECT_FALSE(ro.HasSetAside());
    EXPECT_EQ(ro.FindSetAside(FeatureId(DataModelIds::FEAT_MS_ORIENTATION)), nullptr);
    EXPECT_EQ(MembersInOrder(ro), vBack);
    // Set aside again with members never put back: the list goes with them.
    ro.SetAsideAllAttributes(&OddNumber);
    ro.ProcessTransactorChange(nullptr);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
