// Lists of values (items renumbered to their positions, one item syntax,
// multiset comparison, merging) and lists of attributes (found by id,
// duplicates refused, logical comparison); iterators and sound removals.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Attribute.h"
#include "BooleanValue.h"
#include "CountingTransactor.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "ListValueIterator.h"
#include "OptionValue.h"
#include "RecordedReports.h"
#include "StringValue.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace {

// The items are appended one at a time through AddValue, so they get the positions 0, 1, 2 in the
// order written and the list's item type becomes integer with the first one.
ListOfValues IntList(std::initializer_list<int> values) {
  ListOfValues o;
  for (int v : values) o.AddValue(IntegerValue(v));
  return o;
}

// Reads the list through its const interface and checks on the way that each item's id equals its
// position, so every comparison made with this helper is a renumbering check too. The casts
// require integer items with ListOfValuesItemId ids. The check is an EXPECT because gtest's ASSERT
// macros return without a value and cannot be used in a function that returns one.
std::vector<int> ItemIntegers(const ListOfValues& kro) {
  std::vector<int> v;
  for (unsigned i = 0; i < kro.GetSize(); ++i) {
    const Attribute& kroItem = kro.GetAttributeByIndex(i);
    EXPECT_EQ(static_cast<const ListOfValuesItemId&>(kroItem.GetAttributeId()).GetItemIndex(), i) << "index of item " << i;
    v.push_back(static_cast<const IntegerValue&>(kroItem.GetAttributeValue()).GetValue());
  }
  return v;
}

// The owning pointers cannot be copied out of an initializer list, so the vector is filled in a
// loop. The caller keeps the vector and can look afterwards at which entries are still owned.
std::vector<OdqUniquePtr<AttributeValue>> IntegerValues(std::initializer_list<int> values) {
  std::vector<OdqUniquePtr<AttributeValue>> v;
  for (int i : values) v.emplace_back(new IntegerValue(i));
  return v;
}

class ListOfValuesTest : public RecordingTest {};

TEST_F(ListOfValuesTest, NewListIsSpecifiedEmptyAndUntyped) {
  ListOfValues o;
  EXPECT_TRUE(o.IsSpecified());
  EXPECT_TRUE(o.IsEmpty());
  // On an empty list a new iterator is already past the end. The temporary iterator lives until
  // the full expression ends, so dereferencing it here is fine.
  EXPECT_FALSE(o.IsValid(*o.GetIterator()));
  EXPECT_FALSE(o.HasSpecifiedValue());
  EXPECT_EQ(Str(o.GetDumpDisplayString(false)),
            u"AVTE_LISTOFVALUES is Specified: ListOfValues contains 0 elements of type AVTE_UNSPECIFIED. More info "
            u"available from Dump() method.");
  EXPECT_EQ(Str(o.GetAsQtsyString()), u"");
}

TEST_F(ListOfValuesTest, DeleteSwapAndRenumber) {
  ListOfValues o = IntList({10, 11, 12});
  o.DeleteAttributeByIndex(1);
  EXPECT_EQ(ItemIntegers(o), (std::vector<int>{10, 12}));
  ListOfValues p = IntList({10, 11, 12});
  // Index 3 equals the size, which makes it the first index out of range; the size check that
  // follows shows that the refused removal took nothing.
  EXPECT_EQ(MessageOf([&] { p.DeleteAttributeByIndex(3); }),
            u"uiWhichOne (3, 0-based) is out of range! There are 3 members in this container.");
  EXPECT_EQ(p.GetSize(), 3u);
  p.SwapItems(0, 2);
  EXPECT_EQ(ItemIntegers(p), (std::vector<int>{12, 11, 10}));
  // Swapping an item with itself is allowed and changes neither the order nor the ids.
  p.SwapItems(1, 1);
  EXPECT_EQ(ItemIntegers(p), (std::vector<int>{12, 11, 10}));
  // An out-of-range swap throws nothing. It leaves one report and the order as it was, so a caller
  // cannot rely on an exception to learn of it.
  p.SwapItems(0, 3);
  EXPECT_EQ(CountReports(u"do not exist in this list"), 1u);
  EXPECT_EQ(ItemIntegers(p), (std::vector<int>{12, 11, 10}));

  // An item added with index 7 takes its position.
  ListOfValues q;
  // The 7 in the given id is overwritten: the list is empty, so the item becomes number 0, which
  // ItemIntegers verifies.
  q.AddAttribute(Attribute(ListOfValuesItemId(7), IntegerValue(1)));
  EXPECT_EQ(ItemIntegers(q), (std::vector<int>{1}));
}

TEST_F(ListOfValuesTest, RemovalAtAnIteratorRenumbersInsideABracket) {
  CountingTransactor oOwner;
  ListOfValues o = IntList({10, 11, 12});
  // The owner is linked after the list is filled, so the counts below come from changes made while
  // it is linked and not from the three additions.
  o.ProcessTransactorChange(&oOwner);
  OdqUniquePtr<ListValueIterator> apIter = o.GetIterator();
  o.DeleteAttributeAtIterator(*apIter);
  EXPECT_EQ(ItemIntegers(o), (std::vector<int>{11, 12}));
  // After the removal the iterator stands on the item that moved into the gap: 10 was at position
  // 0, now 11 is. A loop that removes through an iterator must therefore not increment after a
  // removal, or it skips an item.
  EXPECT_EQ(static_cast<const IntegerValue&>(o.GetAttribute(*apIter).GetAttributeValue()).GetValue(), 11);
  // The number of changes opened is left free, as long as there is at least one; what must hold is
  // that each one opened is closed again.
  EXPECT_GE(oOwner.m_iBegins, 1);
  EXPECT_EQ(oOwner.m_iBegins, oOwner.m_iEnds);
  // Past the end: reported, nothing read or removed.
  o.Increment(*apIter);
  // Two items remain and the iterator is at position 0, so the second increment takes it past the
  // end.
  o.Increment(*apIter);
  // Cleared here so that the count of 2 below covers just the removal and the read: the removal
  // reports and returns, while the read reports and also throws.
  ClearReports();
  o.DeleteAttributeAtIterator(*apIter);
  EXPECT_EQ(o.GetSize(), 2u);
  EXPECT_THROW(o.GetAttribute(*apIter), ExceptionIndexOutOfBounds);
  EXPECT_EQ(CountReports(u"This method was called with an invalid iterator!"), 2u);
  // Takes the local owner off the list again before either of them is destroyed.
  o.ProcessTransactorChange(nullptr);
}

TEST_F(ListOfValuesTest, OneItemSyntaxForGood) {
  ListOfValues o;
  o.AddValue(IntegerValue(1));
  EXPECT_THROW(o.AddValue(StringValue(CXString(u"x"))), ExceptionAttributeValueTypeMismatch);
  EXPECT_EQ(o.GetSize(), 1u);
  // Emptying the list does not reset its item type. The integer added first still decides, so the
  // string is refused although there is no item left to disagree with.
  o.DeleteAllAttributes();
  EXPECT_EQ(MessageOf([&] { o.AddValue(StringValue(CXString(u"x"))); }),
            u"The specified type of AttributeValue (AVTE_STRING) does not match the type managed by this ListOfValues "
            u"object (AVTE_INTEGER)!");
  EXPECT_EQ(MessageOf([&] { o.AddAttributeValue(OdqUniquePtr<AttributeValue>()); }),
            u"This method does not accept an auto_ptr containing a NULL pointer!");
  // The value is an integer and would fit, so the exception can come from the id alone: a list of
  // values takes position ids, not feature ids.
  EXPECT_THROW(o.AddAttribute(Attribute(FeatureId(DataModelIds::FEAT_MEDIA_COL), IntegerValue(1))),
               ExceptionInappropriateAttributeId);
}

// Adding and merging must look for empty entries before they open a change or take ownership, so
// that a refused call leaves the list, the caller's vector and the owner untouched.
TEST_F(ListOfValuesTest, EmptyEntriesAreRefusedBeforeAnythingChanges) {
  CountingTransactor oOwner;
  ListOfValues o = IntList({1});
  o.ProcessTransactorChange(&oOwner);
  for (int iMerge = 0; iMerge < 2; ++iMerge) {
    SCOPED_TRACE(iMerge ? "merge" : "add");
    std::vector<OdqUniquePtr<AttributeValue>> v = IntegerValues({2, 3});
    // The empty entry comes last on purpose. An implementation that checked each entry just before
    // appending it would already have taken 2 and 3 by the time it threw.
    v.emplace_back();
    oOwner.m_iBegins = 0;
    if (iMerge)
      EXPECT_THROW(o.MergeUniquePtrAttributeValues(v), ExceptionInvalidAttributeOperationParamter);
    else
      EXPECT_THROW(o.AddUniquePtrAttributeValues(v), ExceptionInvalidAttributeOperationParamter);
    EXPECT_EQ(ItemIntegers(o), (std::vector<int>{1}));
    // The first two entries still own their values, so the caller can remove the empty one and try
    // again.
    EXPECT_TRUE(v[0] && v[1]);
    EXPECT_EQ(oOwner.m_iBegins, 0);
  }
  // A mismatch part-way keeps what was appended and closes the bracket.
  std::vector<OdqUniquePtr<AttributeValue>> v = IntegerValues({2});
  v.emplace_back(new StringValue(CXString(u"s")));
  // Unlike empty entries, item types are checked while appending. 2 goes in, the string throws,
  // and the list stays at 1, 2, so this call is not all or nothing.
  EXPECT_THROW(o.AddUniquePtrAttributeValues(v), ExceptionAttributeValueTypeMismatch);
  EXPECT_EQ(ItemIntegers(o), (std::vector<int>{1, 2}));
  // The change must be closed on the way out of the exception as well; otherwise the owner would
  // be left with an open change.
  EXPECT_EQ(oOwner.m_iBegins, oOwner.m_iEnds);
  o.ProcessTransactorChange(nullptr);
}

// Values already in the list, or repeated among those given, are dropped; existing items keep
// their places at the front. The result tells whether anything was appended, so merging 1 into 1,
// 2 answers false.
TEST_F(ListOfValuesTest, MergeAppendsWhatIsMissing) {
  // The initializer lists do not own their numbers. The arrays behind them live as long as the
  // table they are written in, so a Case copied out of it must not outlive it.
  struct Case {
    std::initializer_list<int> list, merged;
    std::vector<int> expected;
    bool fAppended;
  };
  // The expected order depends on how many values are given. Four values keep the order they came
  // in, while five or six are appended in ascending order. In the last row 2 and 9 are already
  // present and one 7 is a repeat, which leaves 7, 1, 0, appended as 0, 1, 7.
  const Case cases[] = {
      {{1, 2}, {2, 3}, {1, 2, 3}, true},
      {{1, 2}, {1}, {1, 2}, false},
      {{}, {4, 3, 2, 1}, {4, 3, 2, 1}, true},
      {{}, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}, true},
      {{}, {3, 3}, {3}, true},
      {{2, 9}, {7, 2, 7, 1, 9, 0}, {2, 9, 0, 1, 7}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "merging " << c.merged.size() << " into " << c.list.size());
    ListOfValues o = IntList(c.list);
    std::vector<OdqUniquePtr<AttributeValue>> v = IntegerValues(c.merged);
    EXPECT_EQ(o.MergeUniquePtrAttributeValues(v), c.fAppended);
    EXPECT_EQ(ItemIntegers(o), c.expected);
  }
}

TEST_F(ListOfValuesTest, ScalarListsCompareAsMultisets) {
  struct Case {
    std::initializer_list<int> a, b;
    bool fEqual;
  };
  // The first pair differs in order alone and is equal. The second differs in how often 2 occurs,
  // and the third has equal sizes but different members, so comparing sizes or looking for each
  // item in one direction would not be enough.
  const Case cases[] = {{{1, 2, 2}, {2, 1, 2}, true}, {{1, 2}, {1, 2, 2}, false}, {{1, 2, 3}, {1, 2, 4}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IntList(c.a).IsEqual(IntList(c.b)), c.fEqual);
    // Compared both ways round, because a one-sided search could miss an extra item in the other
    // list.
    EXPECT_EQ(IntList(c.b).IsEqual(IntList(c.a)), c.fEqual);
  }
  // Once both lists are unspecified their contents no longer count, even with different sizes. An
  // unspecified list still differs from a specified one that holds the same items.
  ListOfValues oUnspecifiedA = IntList({1}), oUnspecifiedB = IntList({7, 8});
  oUnspecifiedA.SetIsSpecified(false);
  oUnspecifiedB.SetIsSpecified(false);
  EXPECT_TRUE(oUnspecifiedA.IsEqual(oUnspecifiedB));
  EXPECT_FALSE(oUnspecifiedA.IsEqual(IntList({1})));
  // The emptied list still has the integer item type and the new one has none, yet they are equal:
  // the type takes no part when there are no items.
  ListOfValues oEmptied = IntList({1});
  oEmptied.DeleteAllAttributes();
  EXPECT_TRUE(oEmptied.IsEqual(ListOfValues()));
}

TEST_F(ListOfValuesTest, ShallowClonesShareItemsAndClonesDoNot) {
  ListOfValues o = IntList({1, 2});
  OdqUniquePtr<AttributeValue> apShallow = o.ShallowClone();
  OdqUniquePtr<AttributeValue> apDeep = o.Clone();
  // Changes the value object in place instead of replacing it. The shallow clone holds the same
  // item and shows 5, while the deep clone has its own and keeps 1.
  static_cast<IntegerValue&>(o.GetAttributeValueByIndex(0)).SetValue(5);
  EXPECT_EQ(ItemIntegers(static_cast<ListOfValues&>(*apShallow)), (std::vector<int>{5, 2}));
  EXPECT_EQ(ItemIntegers(static_cast<ListOfValues&>(*apDeep)), (std::vector<int>{1, 2}));
}

TEST_F(ListOfValuesTest, GiveAwayValuesMovesFeaturesOut) {
  ListOfValues o;
  ListOfValues::FeatureIdSet set;
  // A list that has no items and no item type yet can be asked as well, and adds nothing.
  o.GiveAwayValues(set);
  EXPECT_TRUE(set.empty());
  // Has the same id as the first option added below but is a separate object, which lets the test
  // tell which of the two the set keeps.
  const OdqSharedPtr<FeatureId> shpAlreadyThere(new FeatureId(DataModelIds::FEAT_MEDIA_COL));
  set.insert(shpAlreadyThere);
  o.AddValue(OptionValue(FeatureId(DataModelIds::FEAT_MEDIA_COL)));
  // Kept in a shared pointer so that its address can be compared later: the set must receive this
  // very object and not a copy of it.
  OdqSharedPtr<AttributeId> shpFax(new FeatureId(DataModelIds::FEAT_FAX_OUT_COL));
  o.AddAttributeValue(OdqUniquePtr<AttributeValue>(new OptionValue(shpFax)));
  o.GiveAwayValues(set);
  // The identifier objects themselves move; one already in the set stays.
  EXPECT_EQ(set.begin()->get(), shpAlreadyThere.get());
  // The second place relies on the order of the set, in which the media identifier comes before
  // the fax one.
  EXPECT_EQ(std::next(set.begin())->get(), static_cast<FeatureId*>(shpFax.get()));
  EXPECT_TRUE(o.IsEmpty());
  // Giving the values away empties the list but leaves its item type, just as deleting all items
  // does.
  EXPECT_EQ(o.GetItemSyntax(), AttributeValue::AVTE_OPTION);
  EXPECT_EQ(set.size(), 2u);
}

TEST_F(ListOfValuesTest, AddListAttributeTellsThePosition) {
  ListOfValues o;
  ListOfValuesItemId oId(0);
  o.AddListAttribute(oId, AttributeValue::AVTE_LISTOFATTRIBUTES);
  // The id is passed in as 0 although position 0 is taken. The list ignores that number and writes
  // the real position, 1, back into the caller's object.
  ListOfValuesItemId oId2(0);
  ListValue& roNested = o.AddListAttribute(oId2, AttributeValue::AVTE_LISTOFATTRIBUTES);
  EXPECT_EQ(oId2.GetItemIndex(), 1u);
  // The nested list is linked to the item that holds it and not directly to the outer list, so
  // changes pass through that item.
  EXPECT_EQ(roNested.GetTransactor(), &o.GetAttributeByIndex(1));
  EXPECT_THROW(o.AddListAttribute(oId2, AttributeValue::AVTE_INTEGER), ExceptionAttributeValueTypeMismatch);
}

// Finding an item by id: an item index names the item at that position, an
// index at or past the end names none, and items whose ids no longer match
// their positions (shared with a list that renumbered them) are still found.
// Answers the value of the item found for an index, or -1 when none is.
int FoundValue(const ListOfValues& kroList, uint32_t uiIndex) {
  const Attribute* kpo = kroList.FindAttribute(ListOfValuesItemId(uiIndex));
  return kpo == nullptr ? -1 : static_cast<const IntegerValue&>(kpo->GetAttributeValue()).GetValue();
}

TEST_F(ListOfValuesTest, AnIndexNamesTheItemAtItsPositionAndNoneAtOrPastTheEnd) {
  const ListOfValues oEmpty;
  ListOfValues o = IntList({10, 11, 12});
  // The rows refer to the lists instead of copying them, which is why both lists are declared
  // before the table and stay unchanged while it is used.
  const struct {
    const ListOfValues& kroList;
    uint32_t uiIndex;
    int iExpected;
  } kaCases[] = {
      {oEmpty, 0, -1}, {oEmpty, 1, -1},  {o, 0, 10},      {o, 1, 11},
      {o, 2, 12},      {o, 3, -1},       {o, 4, -1},      {o, UINT32_MAX, -1},
  };
  // Index 3 is the size of the filled list and thus the first miss. UINT32_MAX is the extreme: a
  // bounds check that first added 1 to the index would wrap to 0 and let it through.
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(testing::Message() << "index " << kr.uiIndex << " of " << kr.kroList.GetSize() << " items");
    EXPECT_EQ(FoundValue(kr.kroList, kr.uiIndex), kr.iExpected);
    if (kr.iExpected >= 0) {
      // Compares addresses, so finding by id must give the stored item itself and not an equal
      // one.
      EXPECT_EQ(kr.kroList.FindAttribute(ListOfValuesItemId(kr.uiIndex)), kr.kroList.FindAttributeByIndex(kr.uiIndex));
    }
  }
  // The non-const form finds the same object.
  EXPECT_EQ(o.FindAttribute(ListOfValuesItemId(1)), &o.GetAttributeByIndex(1));
  EXPECT_EQ(o.FindAttribute(ListOfValuesItemId(3)), nullptr);
  // An id of another kind names no item.
  EXPECT_EQ(o.FindAttribute(FeatureId(DataModelIds::FEAT_MEDIA_COL)), nullptr);
  // A miss is an ordinary answer here and must not be reported as a failure.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(ListOfValuesTest, ItemsFollowTheirPositionsAsTheListGrowsAndChanges) {
  ListOfValues o;
  for (int i = 0; i < 300; ++i) {
    // Before each addition i equals the size, so the lookup runs at the end of the list at every
    // length from 0 to 299.
    EXPECT_EQ(FoundValue(o, static_cast<uint32_t>(i)), -1) << i;
    o.AddValue(IntegerValue(1000 + i));
  }
  // ASSERT stops at the first wrong item, where EXPECT could repeat the same failure up to 300
  // times.
  for (uint32_t i = 0; i < 300; ++i) ASSERT_EQ(FoundValue(o, i), 1000 + static_cast<int>(i)) << i;
  o.DeleteAttributeByIndex(0);
  o.SwapItems(0, 298);
  // After the removal positions 0 to 298 hold 1001 to 1299. The swap exchanges the two ends, so
  // 1299 is first, 1001 is last and 1002 stays at position 1. Index 299 is now the size and finds
  // nothing.
  EXPECT_EQ(FoundValue(o, 0), 1299);
  EXPECT_EQ(FoundValue(o, 1), 1002);
  EXPECT_EQ(FoundValue(o, 298), 1001);
  EXPECT_EQ(FoundValue(o, 299), -1);
}

TEST_F(ListOfValuesTest, SharedItemsRenumberedElsewhereAreStillFoundById) {
  ListOfValues o = IntList({10, 11, 12});
  // Cloned before the removal, so that the clone keeps all three items while the other list
  // rewrites the ids of the two it still holds.
  OdqUniquePtr<AttributeValue> apShallow = o.ShallowClone();
  const ListOfValues& kroShared = static_cast<const ListOfValues&>(*apShallow);
  // 11 and 12 move to indexes 0 and 1 in the list that removed 10; the
  // clone still holds 10, 11, 12 in that order.
  o.DeleteAttributeByIndex(0);
  // Index 0: the item at position 0 carries it. Index 1: the first item that
  // carries it, 12, at position 2. Index 2: no item carries it any more.
  EXPECT_EQ(FoundValue(kroShared, 0), 10);
  // The ids in the clone now read 0, 0, 1. Position 1 carries 0, so the direct lookup does not
  // match and a search by id has to go on to position 2.
  EXPECT_EQ(FoundValue(kroShared, 1), 12);
  // Position 2 exists but its item carries 1, so the position alone must not be taken as a match.
  EXPECT_EQ(FoundValue(kroShared, 2), -1);
  EXPECT_EQ(FoundValue(kroShared, 3), -1);
}

class ListOfAttributesTest : public RecordingTest {};

// Takes a plain int and casts it, so that tests can pass named features as well as bare numbers in
// a loop.
Attribute Member(int iFeature, int iValue) {
  return Attribute(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(iFeature)), IntegerValue(iValue));
}

TEST_F(ListOfAttributesTest, MembersAreFoundByIdAndDuplicatesRefused) {
  ListOfAttributes o;
  o.AddAttribute(Member(DM::FEAT_COPIES, 1));
  EXPECT_THROW(o.AddAttribute(Member(DM::FEAT_COPIES, 2)), ExceptionDuplicateAttributeId);
  EXPECT_EQ(o.GetSize(), 1u);
  EXPECT_THROW(o.AddAttribute(Attribute(ListOfValuesItemId(0), IntegerValue(1))), ExceptionInappropriateAttributeId);
  EXPECT_THROW(o.AddAttribute(OdqUniquePtr<Attribute>()), ExceptionInvalidAttributeOperationParamter);
  // The result is true when a member with this id was there and got the new value, and false when
  // there was none, in which case the member is added.
  EXPECT_TRUE(o.SetAttribute(FeatureId(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(7))));
  EXPECT_FALSE(o.SetAttribute(FeatureId(DM::FEAT_COPIES_SELECTION),
                              OdqUniquePtr<AttributeValue>(new IntegerValue(8))));
  // An empty value for an absent id adds nothing, which the size of 2 confirms. The false alone
  // would not show it, since adding a member answers false too.
  EXPECT_FALSE(o.SetAttribute(FeatureId(DM::FEAT_SHEET_COLLATE), OdqUniquePtr<AttributeValue>()));
  EXPECT_EQ(o.GetSize(), 2u);
  const Attribute* kpo = o.FindAttribute(FeatureId(DM::FEAT_COPIES));
  ASSERT_NE(kpo, nullptr);
  EXPECT_EQ(static_cast<const IntegerValue&>(kpo->GetAttributeValue()).GetValue(), 7);
  // Finding by index answers null past the end, whereas getting by index, below, raises the range
  // message.
  EXPECT_EQ(o.FindAttributeByIndex(2), nullptr);
  EXPECT_EQ(MessageOf([&] { o.GetAttributeByIndex(2); }),
            u"uiWhichOne (2, 0-based) is out of range! There are 2 members in this container.");
  // Another object with a member's id removes nothing.
  const Attribute oStranger = Member(DM::FEAT_COPIES, 7);
  // The stranger equals the member in id and value, but removal goes by address. It is reported
  // and the list stays as it is.
  o.DeleteAttributeInstance(&oStranger);
  EXPECT_EQ(o.GetSize(), 2u);
  EXPECT_EQ(CountReports(u"but it's a different instance"), 1u);
  // This pointer came from the list, so it names the member itself and the removal succeeds. It is
  // not used after this point.
  o.DeleteAttributeInstance(kpo);
  EXPECT_EQ(o.GetSize(), 1u);
  EXPECT_FALSE(o.LessThan(ListOfAttributes()));
  EXPECT_FALSE(ListOfAttributes().LessThan(o));
}

TEST_F(ListOfAttributesTest, UnspecifiedAndAbsentMembersCompareAlike) {
  struct Case {
    const char* pszName;
    bool fUnspecifiedInFirst;  // the extra member 44 is unspecified (else specified)
    bool fEqual;
  };
  const Case cases[] = {{"unspecified member absent from the other", true, true},
                        {"specified member absent from the other", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    ListOfAttributes a, b;
    a.AddAttribute(Member(DM::FEAT_COPIES, 1));
    b.AddAttribute(Member(DM::FEAT_COPIES, 1));
    IntegerValue oExtra(3);
    // The flag is set before the member is built from the value, so the member starts out
    // unspecified.
    if (c.fUnspecifiedInFirst) oExtra.SetIsSpecified(false);
    a.AddAttribute(Attribute(FeatureId(DM::FEAT_COPIES_SELECTION), oExtra));
    EXPECT_EQ(a.IsEqual(b), c.fEqual);
    // The extra member is in the first list alone, so the reverse comparison reaches it as a
    // member missing on its own side; both directions must agree.
    EXPECT_EQ(b.IsEqual(a), c.fEqual);
  }
  // Ignored ids take no part.
  ListOfAttributes a, b;
  a.AddAttribute(Member(DM::FEAT_COPIES, 1));
  a.AddAttribute(Member(DM::FEAT_COPIES_SELECTION, 2));
  b.AddAttribute(Member(DM::FEAT_COPIES, 1));
  b.AddAttribute(Member(DM::FEAT_COPIES_SELECTION, 3));
  b.AddAttribute(Member(DM::FEAT_SHEET_COLLATE, 4));
  ListValue::AttributeIdVector vIgnored;
  vIgnored.emplace_back(new FeatureId(DM::FEAT_COPIES_SELECTION));
  // With the differing 2 and 3 ignored, the lists still differ by the specified member that only b
  // has. Once that id is ignored too, just the equal copies members are left.
  EXPECT_FALSE(a.IsLogicallyEquivalentExceptFor(b, vIgnored, false));
  vIgnored.emplace_back(new FeatureId(DM::FEAT_SHEET_COLLATE));
  EXPECT_TRUE(a.IsLogicallyEquivalentExceptFor(b, vIgnored, false));
  EXPECT_TRUE(b.IsLogicallyEquivalentExceptFor(a, vIgnored, true));
  EXPECT_FALSE(a.IsEqual(b));

  ListOfAttributes oEmpty, oFull;
  oFull.AddAttribute(Member(DM::FEAT_COPIES, 1));
  // As with lists of values, two unspecified lists are equal whatever they hold, but an
  // unspecified list is not equal to a specified empty one.
  oEmpty.SetIsSpecified(false);
  oFull.SetIsSpecified(false);
  EXPECT_TRUE(oEmpty.IsEqual(oFull));
  EXPECT_FALSE(oEmpty.IsEqual(ListOfAttributes()));
}

TEST_F(ListOfAttributesTest, IteratorWalksAndRemovesInsideABracket) {
  CountingTransactor oOwner;
  ListOfAttributes o;
  for (int f : {43, 44, 45}) o.AddAttribute(Member(f, f));
  o.ProcessTransactorChange(&oOwner);
  OdqUniquePtr<ListValueIterator> apIter = o.GetIterator();
  int cSeen = 0;
  for (; o.IsValid(*apIter); o.Increment(*apIter)) ++cSeen;
  EXPECT_EQ(cSeen, 3);
  // The walk left the iterator past the end, so a new one is needed to remove the first member.
  apIter = o.GetIterator();
  oOwner.m_iBegins = 0;
  o.DeleteAttributeAtIterator(*apIter);
  EXPECT_EQ(o.GetSize(), 2u);
  // One removal opens exactly one change on the owner.
  EXPECT_EQ(oOwner.m_iBegins, 1);
  EXPECT_TRUE(o.IsValid(*apIter));
  ListOfValues oOther;
  // Each kind of list accepts its own kind of iterator; one from a list of values is refused
  // before it is used.
  EXPECT_EQ(MessageOf([&] { o.IsValid(*oOther.GetIterator()); }),
            u"Incoming ListValueIterator is the wrong type for this class!");
  OdqUniquePtr<AttributeValue> apShallow = o.ShallowClone();
  static_cast<IntegerValue&>(o.GetAttributeByIndex(0).GetAttributeValue()).SetValue(99);
  // The new value 99 went into a member both lists share, so they stay equal. A clone with members
  // of its own would still hold 43 there.
  EXPECT_TRUE(apShallow->IsEqual(o));
  EXPECT_FALSE(o.Clone()->IsEqual(ListOfAttributes()));
  o.ProcessTransactorChange(nullptr);
}

}  // namespace

namespace {

class AttributeTest : public RecordingTest {};

TEST_F(AttributeTest, SetValueKeepsTheOldValueWhenGivenNone) {
  Attribute o(FeatureId(DM::FEAT_COPIES), IntegerValue(4));
  o.SetValue(OdqUniquePtr<AttributeValue>());
  EXPECT_EQ(CountReports(u"This method does not accept an auto_ptr containing a NULL pointer!"), 1u);
  ASSERT_NE(o.GetAttributeValuePtr(), nullptr);
  EXPECT_EQ(static_cast<const IntegerValue&>(o.GetAttributeValue()).GetValue(), 4);
  // The same value again stays, relinked; another one replaces it.
  AttributeValue* poValue = o.GetAttributeValuePtr();
  // The pointer wraps the value the attribute already owns. SetValue has to recognise it before it
  // deletes the old value, or the attribute would be left with a freed object.
  o.SetValue(OdqUniquePtr<AttributeValue>(poValue));
  EXPECT_EQ(o.GetAttributeValuePtr(), poValue);
  EXPECT_EQ(poValue->GetTransactor(), &o);
  o.SetValue(OdqUniquePtr<AttributeValue>(new IntegerValue(5)));
  EXPECT_EQ(static_cast<const IntegerValue&>(o.GetAttributeValue()).GetValue(), 5);
  // A copy shares nothing; a value linked elsewhere is unlinked when taken.
  Attribute oCopy(o);
  static_cast<IntegerValue&>(oCopy.GetAttributeValue()).SetValue(9);
  EXPECT_EQ(static_cast<const IntegerValue&>(o.GetAttributeValue()).GetValue(), 5);
  // Copying an attribute does not link the copied value to the new attribute. The same holds for a
  // value handed over at construction, while SetValue does link it.
  EXPECT_EQ(oCopy.GetAttributeValue().GetTransactor(), nullptr);
  CountingTransactor oOther;
  OdqUniquePtr<AttributeValue> apLinked(new IntegerValue(1));
  apLinked->ProcessTransactorChange(&oOther);
  Attribute oTaking(FeatureId(DM::FEAT_COPIES_SELECTION), std::move(apLinked));
  // The link to the other transactor is dropped on taking the value, so later changes to it no
  // longer reach an object the attribute knows nothing about.
  EXPECT_EQ(oTaking.GetAttributeValue().GetTransactor(), nullptr);
}


// An attribute going takes its list with it: the members held only there go
// too, and a member held elsewhere as well outlives it unlinked, never left
// under the attribute that is gone; its own members stay under it.
TEST_F(AttributeTest, AMemberThatOutlivesItsListsOwnerIsLeftWithoutParent) {
  CountingTransactor oRoot;
  // Shared on purpose: the test keeps this attribute alive after the list that also holds it is
  // gone.
  const OdqSharedPtr<Attribute> shpKept(
      new Attribute(FeatureId(DM::FEAT_MEDIA_COL), OdqUniquePtr<AttributeValue>(new ListOfAttributes())));
  shpKept->GetAttributeValue().GetListValue().AddAttribute(Attribute(FeatureId(DM::FEAT_COPIES), IntegerValue(2)));
  ListOfValues oItems = IntList({1, 2});
  // Holds the same item objects as oItems. A further shallow clone goes to an owner below, and
  // these two keep the items alive when that owner goes.
  OdqUniquePtr<AttributeValue> apSharedItems = oItems.ShallowClone();
  {
    auto* poMembers = new ListOfAttributes();
    // Given as a shared pointer, the attribute itself joins the list, so its parent changes with
    // the list's owner.
    poMembers->AddAttribute(shpKept);
    poMembers->AddAttribute(Attribute(FeatureId(DM::FEAT_SIDES), IntegerValue(1)));
    poMembers->AddAttribute(
        Attribute(FeatureId(DM::FEAT_PAGES_PER_SUBSET), OdqUniquePtr<AttributeValue>(new ListOfValues(oItems))));
    OdqSharedPtr<Attribute> shpOwner(
        new Attribute(FeatureId(DM::FEAT_JOB), OdqUniquePtr<AttributeValue>(poMembers)));
    OdqSharedPtr<Attribute> shpItemsOwner(
        new Attribute(FeatureId(DM::FEAT_FINISHINGS), OdqUniquePtr<AttributeValue>(oItems.ShallowClone())));
    shpOwner->ProcessParentTransactorChange(&oRoot);
    shpItemsOwner->ProcessParentTransactorChange(&oRoot);
    // Establishes that the links exist while the owners live. Without this the null checks after
    // the block would also pass if nothing had ever been linked.
    ASSERT_EQ(shpKept->GetParentTransactorPtr(), shpOwner.get());
    const ListOfValues& kroShared = static_cast<const ListOfValues&>(*apSharedItems);
    for (unsigned i = 0; i < kroShared.GetSize(); ++i)
      ASSERT_EQ(kroShared.GetAttributeByIndex(i).GetParentTransactorPtr(), shpItemsOwner.get());
  }
  // Both owners are gone: what outlives them is under no one.
  EXPECT_EQ(shpKept->GetParentTransactorPtr(), nullptr);
  EXPECT_EQ(shpKept->GetTransactableState(), Transactor::TRANSACTABLE_NO);
  // Only the link upwards is cut. The survivor's own value, and the member inside it, must still
  // point to the survivor.
  EXPECT_EQ(shpKept->GetAttributeValue().GetTransactor(), shpKept.get());
  const ListValue& kroKeptMembers = shpKept->GetAttributeValue().GetListValue();
  auto apIt = kroKeptMembers.GetIterator();
  ASSERT_TRUE(kroKeptMembers.IsValid(*apIt));
  EXPECT_EQ(kroKeptMembers.GetAttribute(*apIt).GetParentTransactorPtr(), shpKept.get());
  const ListOfValues& kroShared = static_cast<const ListOfValues&>(*apSharedItems);
  ASSERT_EQ(kroShared.GetSize(), 2u);
  for (unsigned i = 0; i < kroShared.GetSize(); ++i)
    EXPECT_EQ(kroShared.GetAttributeByIndex(i).GetParentTransactorPtr(), nullptr) << i;
  // A change on a survivor opens on it alone.
  shpKept->GetAttributeValue().SetIsSpecified(false);
  // The counter is not reset anywhere in this test, so linking, teardown and the change on the
  // survivor together must have opened nothing on the root.
  EXPECT_EQ(oRoot.m_iBegins, 0);
}

// An attribute that counts the changes opened on it.
class CountingAttribute : public Attribute {
 public:
  using Attribute::Attribute;
  // Counts first and then calls the base, which still has to do the real opening and closing for
  // the nesting to return to 0.
  void BeginChange() override {
    ++m_iBegins;
    Attribute::BeginChange();
  }
  void EndChange() override {
    ++m_iEnds;
    Attribute::EndChange();
  }
  int m_iBegins = 0;
  int m_iEnds = 0;
};

// A number lands as SetValue given MakeNumber's value lands it, inside one
// change; only a value of the kind that is linked to the attribute takes it
// in place.
TEST_F(AttributeTest, SetNumberLandsAsANewValueWouldAndInPlaceOnlyInAValueOfTheKindLinkedHere) {
  typedef AttributeValue AV;
  // These lambdas capture nothing, so the unary plus in the table can turn them into plain
  // function pointers. Each call makes a new value, which gives the two attributes compared below
  // separate ones.
  auto Integer = [] { return OdqUniquePtr<AttributeValue>(new IntegerValue(4)); };
  auto Boolean = [] { return OdqUniquePtr<AttributeValue>(new BooleanValue(false)); };
  auto String = [] { return OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"x"))); };
  const struct {
    const char* kpszCase;
    OdqUniquePtr<AttributeValue> (*pfnHeld)();
    bool fLinked;
    AV::AttributeValueEnum eKind;
    int32_t iNumber;
    bool fSpecified;
    bool fInPlace;
  } cases[] = {
      {"integer into an integer", +Integer, true, AV::AVTE_INTEGER, 7, true, true},
      {"unspecified integer into an integer", +Integer, true, AV::AVTE_INTEGER, -3, false, true},
      {"the largest integer", +Integer, true, AV::AVTE_INTEGER, INT32_MAX, true, true},
      {"boolean into a boolean", +Boolean, true, AV::AVTE_BOOLEAN, 2, true, true},
      {"unspecified false into a boolean", +Boolean, true, AV::AVTE_BOOLEAN, 0, false, true},
      {"boolean into an integer", +Integer, true, AV::AVTE_BOOLEAN, 1, true, false},
      {"integer into a string", +String, true, AV::AVTE_INTEGER, 5, true, false},
      {"integer into an unlinked integer", +Integer, false, AV::AVTE_INTEGER, 5, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kpszCase);
    const FeatureId oId(DM::FEAT_COPIES);
    // A value given by SetValue is linked; one given at construction is not.
    CountingAttribute o(oId, c.pfnHeld());
    if (c.fLinked) o.SetValue(c.pfnHeld());
    Attribute oNew(oId, c.pfnHeld());
    // The second attribute is prepared the same way and serves as the reference: SetNumber on the
    // first must end up equal to SetValue with a made value here.
    if (c.fLinked) oNew.SetValue(c.pfnHeld());
    const AttributeValue* kpoBefore = o.GetAttributeValuePtr();
    // Reset after the preparation, so that the counts below belong to SetNumber alone.
    o.m_iBegins = o.m_iEnds = 0;
    o.SetNumber(c.eKind, c.iNumber, c.fSpecified);
    oNew.SetValue(Attribute::MakeNumber(c.eKind, c.iNumber, c.fSpecified));
    // The same address means the held value took the number in place; a different one means it was
    // replaced. An integer that is not linked is replaced although its kind fits.
    EXPECT_EQ(o.GetAttributeValuePtr() == kpoBefore, c.fInPlace);
    EXPECT_EQ(o.GetAttributeValue().GetAttributeValueType(), c.eKind);
    EXPECT_TRUE(o.GetAttributeValue().IsEqual(oNew.GetAttributeValue()));
    EXPECT_EQ(o.GetAttributeValue().IsSpecified(), c.fSpecified);
    // Holds for the unlinked case as well: whatever the value was before, it is linked to the
    // attribute afterwards.
    EXPECT_EQ(o.GetAttributeValue().GetTransactor(), &o);
    EXPECT_EQ(o.m_iBegins, 1);
    EXPECT_EQ(o.m_iEnds, 1);
    EXPECT_EQ(o.GetChangeNesting(), 0);
  }
  // Another kind is refused before anything changes.
  Attribute o(FeatureId(DM::FEAT_COPIES), IntegerValue(4));
  // A string is not a number kind, so SetNumber throws and the 4 stays. MakeNumber refuses an
  // unsuitable kind with the same exception.
  EXPECT_THROW(o.SetNumber(AV::AVTE_STRING, 1, true), ExceptionUnhandledSyntax);
  EXPECT_EQ(static_cast<const IntegerValue&>(o.GetAttributeValue()).GetValue(), 4);
  EXPECT_THROW(Attribute::MakeNumber(AV::AVTE_DIMENSION, 1, true), ExceptionUnhandledSyntax);
}

}  // namespace
