// The dictionary store and its unique and duplicate indexes, over a small
// entry type with a number, one or two names and a group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DebugMessageManager.h"
#include "Dictionary.h"
#include "DictionaryIndexWithDuplicate.h"
#include "DictionaryIndexWithUnique.h"
#include "DictionaryNodeAllocator.h"
#include "ExceptionClasses.h"
#include "RecordedReports.h"

using namespace recordedreports;

namespace {

// Equality looks at the number alone. DictionaryIndexWithDuplicate::RemoveIndexEntries finds the
// entry to erase with this operator, so two entries with the same number count as one there,
// whatever their names or groups.
struct TestEntry {
  int32_t nNumber;
  CXString csName;
  CXString csSecondName;  // empty: one name key only
  int32_t nGroup;
  int32_t nPayload;
  bool operator==(const TestEntry& o) const { return nNumber == o.nNumber; }
};

class NumberIndex : public DictionaryIndexWithUnique<int32_t, TestEntry> {
 public:
  // One key per entry: the key number is ignored and the flag is left as the caller set it. That
  // works because the index loops clear the flag before each call; a loop that did not would never
  // end.
  int32_t GetKeyFromEntry(const TestEntry& e, unsigned, bool&) const override { return e.nNumber; }
  CXString GetKeyAsString(const int32_t& k) const override { return CXString::FormatString(u"%ld", static_cast<LONG>(k)); }
};

class NameIndex : public DictionaryIndexWithUnique<CXString, TestEntry> {
 public:
  // Key 0 is the first name and key 1 the second, announced only when there is one. The entry
  // "two"/"two-default" gives "two" with the flag set, then "two-default" with it cleared; "one"
  // with an empty second name stops after key 0.
  CXString GetKeyFromEntry(const TestEntry& e, unsigned uKey, bool& rfMore) const override {
    rfMore = uKey == 0 && !e.csSecondName.IsEmpty();
    return uKey == 0 ? e.csName : e.csSecondName;
  }
  CXString GetKeyAsString(const CXString& k) const override { return k; }
};

// Entries built without a group share group 0, so this index also serves as a way to list every
// entry of a dictionary in one look-up.
class GroupIndex : public DictionaryIndexWithDuplicate<int32_t, TestEntry> {
 public:
  int32_t GetKeyFromEntry(const TestEntry& e, unsigned, bool&) const override { return e.nGroup; }
  CXString GetKeyAsString(const int32_t& k) const override { return CXString::FormatString(u"%ld", static_cast<LONG>(k)); }
};

// Arguments follow the field order of TestEntry, since the entry is built by aggregate
// initialization; the payload starts at 0.
std::unique_ptr<TestEntry> Entry(int32_t n, const char16_t* name, const char16_t* second = u"", int32_t group = 0) {
  return std::unique_ptr<TestEntry>(new TestEntry{n, CXString(name), CXString(second), group, 0});
}

class DictionaryTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // The number index has to be the first one added: the first is the primary index, which offers
    // its entries to later indexes and destroys them at the end. GroupIndex refuses both jobs.
    numbers = dictionary.AddIndex(std::make_unique<NumberIndex>());
  }
  size_t Reports(const char16_t* needle) { return CountReports(needle); }
  Dictionary<TestEntry> dictionary;
  NumberIndex* numbers = nullptr;
};

TEST_F(DictionaryTest, AnIndexAddedLateHoldsEveryEntryUnderAllItsKeys) {
  dictionary.AddEntry(Entry(1, u"one"));
  dictionary.AddEntry(Entry(2, u"two", u"two-default"));
  dictionary.AddEntry(Entry(3, u"three"));
  NameIndex* names = dictionary.AddIndex(std::make_unique<NameIndex>());
  // Keys are counted here, not entries: three entries give four keys because the second has two
  // names.
  EXPECT_EQ(names->GetNumberOfKeys(), 4u);
  for (const char16_t* name : {u"one", u"two", u"two-default", u"three"}) {
    SCOPED_TRACE(Narrow(name));
    EXPECT_NE(names->FindEntry(CXString(name)), nullptr);
  }
  // Comparing addresses shows that both indexes refer to one stored object rather than to equal
  // copies.
  EXPECT_EQ(&names->GetEntryRef(CXString(u"two-default")), &numbers->GetEntryRef(2));
  // Entries added afterwards reach the late index too.
  dictionary.AddEntry(Entry(4, u"four"));
  EXPECT_EQ(names->GetEntryRef(CXString(u"four")).nNumber, 4);
  EXPECT_EQ(dictionary.GetNumberOfEntries(), 4u);
}

TEST_F(DictionaryTest, AnEntryWithTwoNamesIsFoundAndRemovedUnderBoth) {
  NameIndex* names = dictionary.AddIndex(std::make_unique<NameIndex>());
  TestEntry* stored = dictionary.AddEntry(Entry(7, u"seven", u"seven-default"));
  EXPECT_EQ(&names->GetEntryRef(CXString(u"seven")), stored);
  EXPECT_EQ(&names->GetEntryRef(CXString(u"seven-default")), stored);
  // The index works out the keys from the entry itself, so the entry must still be alive and still
  // carry the names it was filed under. Only the name keys go; the number index keeps the entry
  // and destroys it later.
  names->RemoveIndexEntries(stored);
  EXPECT_EQ(names->FindEntry(CXString(u"seven")), nullptr);
  EXPECT_EQ(names->FindEntry(CXString(u"seven-default")), nullptr);
  EXPECT_EQ(&numbers->GetEntryRef(7), stored);
}

TEST_F(DictionaryTest, ADuplicateKeyIsRefusedAndTheFirstEntryStays) {
  NameIndex* names = dictionary.AddIndex(std::make_unique<NameIndex>());
  TestEntry* first = dictionary.AddEntry(Entry(5, u"five"));
  struct Case {
    const char* what;
    int32_t number;
    const char16_t* name;
    const char16_t* second;
    std::u16string message;
  };
  // The third case is the deepest: number 8 and the name "eight" are both free, and only the
  // second name is refused. By then earlier keys of the same entry may be filed and have to be
  // taken back, which the two look-ups after the loop check.
  const Case cases[] = {
      {"number taken", 5, u"other", u"", u"An entry already exists in this index with the key=5! Insertion failed!\r\n"},
      {"name taken", 6, u"five", u"", u"An entry already exists in this index with the key=five! Insertion failed!\r\n"},
      {"second name taken", 8, u"eight", u"five",
       u"An entry already exists in this index with the key=five! Insertion failed!\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MessageOf([&] { dictionary.AddEntry(Entry(c.number, c.name, c.second)); }), c.message);
    // Nothing of the refused entry stays in any index.
    EXPECT_EQ(dictionary.GetNumberOfEntries(), 1u);
    EXPECT_EQ(names->GetNumberOfKeys(), 1u);
    // The same address as before the refusals means the first entry was neither replaced nor
    // stored anew.
    EXPECT_EQ(&numbers->GetEntryRef(5), first);
    EXPECT_EQ(&names->GetEntryRef(CXString(u"five")), first);
  }
  EXPECT_EQ(numbers->FindEntry(8), nullptr);
  EXPECT_EQ(names->FindEntry(CXString(u"eight")), nullptr);
}

TEST_F(DictionaryTest, AMissThrowsWithTheKeyAsItsIndexWritesIt) {
  dictionary.AddEntry(Entry(1, u"one"));
  NameIndex* names = dictionary.AddIndex(std::make_unique<NameIndex>());
  EXPECT_EQ(MessageOf([&] { numbers->GetEntryRef(121); }), u"Could not find the requested entry with key=121\r\n");
  EXPECT_THROW(numbers->GetNonConstEntryRef(121), ExceptionUnknownKeyRequest);
  // Names differing in case are different keys.
  EXPECT_EQ(MessageOf([&] { names->GetEntryRef(CXString(u"One")); }),
            u"Could not find the requested entry with key=One\r\n");
  // One report for each miss above: 121 through the const look-up, 121 through the non-const one,
  // and "One". FindEntry would have returned null without throwing.
  EXPECT_EQ(Reports(u"*Throwing* ExceptionUnknownKeyRequest: Could not find the requested entry"), 3u);
}

TEST_F(DictionaryTest, ChangingValuesKeepsKeysAndAnEntryChangedByItselfStays) {
  TestEntry* stored = dictionary.AddEntry(Entry(9, u"nine"));
  // The copy keeps number 9, so its keys equal those of the stored entry and only the payload
  // differs.
  TestEntry values = *stored;
  values.nPayload = 42;
  EXPECT_EQ(dictionary.ChangeNonKeyValuesInEntry(*stored, values), stored);
  EXPECT_EQ(stored->nPayload, 42);
  // Source and target are the same object here, so the values must survive being assigned to
  // themselves.
  EXPECT_EQ(dictionary.ChangeNonKeyValuesInEntry(*stored, *stored), stored);
  EXPECT_EQ(stored->nPayload, 42);
  // Number 10 was never filed, so the entry to change cannot be found and the look-up throws.
  TestEntry absent = *stored;
  absent.nNumber = 10;
  EXPECT_THROW(dictionary.ChangeNonKeyValuesInEntry(absent, values), ExceptionUnknownKeyRequest);
}

TEST_F(DictionaryTest, ReplacingAnEntryFilesItAgainUnderItsNewKeys) {
  NameIndex* names = dictionary.AddIndex(std::make_unique<NameIndex>());
  TestEntry* stored = dictionary.AddEntry(Entry(3, u"old"));
  // The number stays 3 while the name changes, so the name index is where the old key must vanish
  // and the new one appear. The stored object keeps its address, and pointers to it stay usable.
  TestEntry replacement{3, CXString(u"new"), CXString(), 0, 1};
  EXPECT_EQ(dictionary.ReplaceEntryAndReIndex(*stored, replacement), stored);
  EXPECT_EQ(names->FindEntry(CXString(u"old")), nullptr);
  EXPECT_EQ(&names->GetEntryRef(CXString(u"new")), stored);
}

TEST_F(DictionaryTest, ADuplicateIndexHoldsManyEntriesPerKeyButIsNeverPrimary) {
  dictionary.AddEntry(Entry(1, u"a", u"", 10));
  dictionary.AddEntry(Entry(2, u"b", u"", 10));
  // Added after two entries and before the third, so it gets the first two from the number index
  // and the last one as it is added.
  GroupIndex* groups = dictionary.AddIndex(std::make_unique<GroupIndex>());
  dictionary.AddEntry(Entry(3, u"c", u"", 20));
  EXPECT_EQ(groups->GetEntryRefs(10).size(), 2u);
  EXPECT_EQ(groups->CountEntries(20), 1u);
  EXPECT_EQ(MessageOf([&] { groups->GetEntryRefs(30); }), u"Could not find the requested entry with key=30\r\n");

  Dictionary<TestEntry> other;
  // Here the duplicate index comes first and so becomes primary. It never deletes entries, and its
  // DestroyIndexedEntries does not touch them, which is why the test has to free entry 4 itself.
  GroupIndex* primary = other.AddIndex(std::make_unique<GroupIndex>());
  other.AddEntry(Entry(4, u"d", u"", 10));
  // This index stays outside any dictionary; its destructor drops keys but deletes no entries.
  NumberIndex late;
  primary->AddIndexEntriesTo(late);
  EXPECT_EQ(late.GetNumberOfKeys(), 0u);
  EXPECT_EQ(Reports(u"It can't easily ensure that it doesn't add a TEntry object"), 1u);
  // The refused destruction leaves the entry to be freed here.
  delete primary->GetNonConstEntryRefs(10).front();
}

TEST_F(DictionaryTest, ADuplicateIndexGivesAKeysEntriesNewestFirstAndKeepsThatOrderOnRemoval) {
  GroupIndex* groups = dictionary.AddIndex(std::make_unique<GroupIndex>());
  // Each entry goes to the front of its group's list. Entry 3 goes to group 20, so group 10 grows
  // as 1, then 2 1, then 4 2 1, then 5 4 2 1.
  for (int32_t n = 1; n <= 5; ++n) dictionary.AddEntry(Entry(n, u"x", u"", n == 3 ? 20 : 10));
  const auto numbersUnder = [&](int32_t nGroup) {
    std::vector<int32_t> v;
    for (const TestEntry* kp : groups->GetEntryRefs(nGroup)) v.push_back(kp->nNumber);
    return v;
  };
  EXPECT_EQ(numbersUnder(10), (std::vector<int32_t>{5, 4, 2, 1}));
  // A duplicate index counts filed pairs of key and entry, so this is 5 although there are only
  // two groups.
  EXPECT_EQ(groups->GetNumberOfKeys(), 5u);
  groups->RemoveIndexEntries(&numbers->GetEntryRef(4));
  EXPECT_EQ(numbersUnder(10), (std::vector<int32_t>{5, 2, 1}));
  // The look-up uses only the key of the entry passed in: entry 1 has group 10, and the newest
  // entry there is 5, not entry 1 itself.
  EXPECT_EQ(groups->GetNonConstEntryRefForEntry(numbers->GetEntryRef(1))->nNumber, 5);
  groups->WithdrawIndexEntryKeys(&numbers->GetEntryRef(3), 1);
  // HasEntries asks whether the key has a node, so the node must go with its last entry. An empty
  // list left behind would make this true and would keep GetEntryRefs from throwing.
  EXPECT_FALSE(groups->HasEntries(20));
  EXPECT_EQ(groups->CountEntries(20), 0u);
  EXPECT_EQ(MessageOf([&] { groups->GetEntryRefs(20); }), u"Could not find the requested entry with key=20\r\n");
  // Five pairs, less entry 4 removed and entry 3 withdrawn.
  EXPECT_EQ(groups->GetNumberOfKeys(), 3u);
  // Added again, an entry comes first.
  groups->AddIndexEntry(&numbers->GetNonConstEntryRef(4), 10);
  EXPECT_EQ(numbersUnder(10), (std::vector<int32_t>{4, 5, 2, 1}));
}

TEST_F(DictionaryTest, AnEntryWithoutAnIndexIsRefusedAndFreed) {
  Dictionary<TestEntry> empty;
  // Without an index nothing could hold the entry, so null comes back instead of a stored pointer.
  EXPECT_EQ(empty.AddEntry(Entry(1, u"one")), nullptr);
  EXPECT_EQ(Reports(u"You probably should have called AddIndex() first."), 1u);
}

// A number index over a small table whose rows are offered: it counts the
// entries it makes.
class RowNumberIndex : public NumberIndex {
 public:
  static constexpr int32_t kanRows[] = {10, 20, 30};
  // OfferKey is protected, so this opens it to the tests. The map then holds the row number tagged
  // as odd, for example row 2 as 5, until the entry is made.
  void OfferRow(size_t iRow) { OfferKey(kanRows[iRow], iRow); }
  // Mutable because entries are made inside const look-ups.
  mutable int cMade = 0;

 protected:
  // The entry must carry the key its row was offered under, since later removals work the key out
  // from the entry. The payload records the row, so a test can tell which was made: key 20 is row
  // 1. The index owns the result.
  TestEntry* MakeOfferedEntry(size_t iRow) const override {
    ++cMade;
    return new TestEntry{kanRows[iRow], CXString(u"row"), CXString(), 0, static_cast<int32_t>(iRow)};
  }
};

// An offered row counts as filed; its entry is made at the first use of its
// key (once), by whichever way the key is used, and a walk makes them all.
TEST_F(DictionaryTest, AnOfferedRowsEntryIsMadeAtTheFirstUseOfItsKey) {
  struct Case {
    const char* pszUse;
    void (*pfnUse)(Dictionary<TestEntry>&, RowNumberIndex&);
    int cMade;
  };
  const Case kaCases[] = {
      {"GetEntryRef", [](Dictionary<TestEntry>&, RowNumberIndex& r) { EXPECT_EQ(r.GetEntryRef(20).nPayload, 1); }, 1},
      {"FindEntry", [](Dictionary<TestEntry>&, RowNumberIndex& r) { EXPECT_EQ(r.FindEntry(30)->nPayload, 2); }, 1},
      {"FindEntry, twice", [](Dictionary<TestEntry>&, RowNumberIndex& r) { EXPECT_EQ(r.FindEntry(10), r.FindEntry(10)); }, 1},
      {"an absent key", [](Dictionary<TestEntry>&, RowNumberIndex& r) { EXPECT_EQ(r.FindEntry(40), nullptr); }, 0},
      {"an entry of a row's number",
       [](Dictionary<TestEntry>& d, RowNumberIndex&) {
         // The map refuses the key by comparing keys alone, so the offered row's entry is not made
         // even though the key is taken.
         EXPECT_EQ(MessageOf([&] { d.AddEntry(Entry(20, u"twenty")); }),
                   u"An entry already exists in this index with the key=20! Insertion failed!\r\n");
       },
       0},
      {"an index added late",
       [](Dictionary<TestEntry>& d, RowNumberIndex&) {
         // Filling a new index needs real entries to take keys from, so the walk makes all three;
         // they share group 0.
         EXPECT_EQ(d.AddIndex(std::make_unique<GroupIndex>())->GetEntryRefs(0).size(), 3u);
       },
       3},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszUse);
    // A fresh dictionary for each case, because an entry once made stays made and would spoil the
    // next count.
    Dictionary<TestEntry> d;
    RowNumberIndex* rows = d.AddIndex(std::make_unique<RowNumberIndex>());
    for (size_t i = 0; i < 3; ++i) rows->OfferRow(i);
    EXPECT_EQ(d.GetNumberOfEntries(), 3u);
    EXPECT_EQ(rows->cMade, 0);
    c.pfnUse(d, *rows);
    EXPECT_EQ(rows->cMade, c.cMade);
    // Making an entry only replaces the value in the key's existing node, so the count does not
    // move.
    EXPECT_EQ(d.GetNumberOfEntries(), 3u);
  }
}

// A walk meets offered keys where an eager fill would have put them, among
// entries added before and after their first use.
TEST_F(DictionaryTest, AWalkMeetsOfferedKeysInTheOrderOfAnEagerFill) {
  class ManyRows : public NumberIndex {
   public:
    void OfferRow(size_t iRow) { OfferKey(static_cast<int32_t>(iRow * 7), iRow); }

   protected:
    TestEntry* MakeOfferedEntry(size_t iRow) const override {
      return new TestEntry{static_cast<int32_t>(iRow * 7), CXString(u"row"), CXString(), 0, 0};
    }
  };
  // Fills the same 300 keys either as offers or as entries, then runs identical steps, so any
  // difference in the result comes from the offering.
  auto walk = [](bool fOffered) {
    Dictionary<TestEntry> d;
    ManyRows* rows = d.AddIndex(std::make_unique<ManyRows>());
    rows->Reserve(300);
    for (size_t i = 0; i < 300; ++i) {
      if (fOffered)
        rows->OfferRow(i);
      else
        d.AddEntry(std::unique_ptr<TestEntry>(new TestEntry{static_cast<int32_t>(i * 7), CXString(u"row"), CXString(), 0, 0}));
    }
    // Multiples of 7 below 2100, so all are filed: 700 is row 100 and 1400 is row 200. In the
    // offered run this makes four entries before the late ones arrive.
    for (int32_t n : {700, 14, 1400, 21}) rows->FindEntry(n);
    // These numbers leave 3 when divided by 7, so none meets a row's key. n runs from 1 to 3997 in
    // steps of 37, which gives 109 entries.
    for (int32_t n = 1; n < 4000; n += 37) d.AddEntry(Entry(n * 7 + 3, u"late"));
    std::vector<int32_t> v;
    // The group index is filled by walking the number index and puts each newcomer first, so the
    // list is that walk reversed, in both runs alike.
    for (const TestEntry* kp : d.AddIndex(std::make_unique<GroupIndex>())->GetEntryRefs(0)) v.push_back(kp->nNumber);
    return v;
  };
  const std::vector<int32_t> vEager = walk(false);
  EXPECT_EQ(vEager.size(), 300u + 109u);
  EXPECT_EQ(walk(true), vEager);
}

// The index's map takes its nodes from slots of its own: the same keys in
// the same order as a map on the heap through fills, erasures, swaps and
// moves; an erased node's slot serves the next node; an allocation too big
// for a slot, or of many objects, comes from the heap and goes back there.
TEST_F(DictionaryTest, TheMapsNodeSlotsKeepTheHeapMapsOrderAndAreReused) {
  using SlotMap = std::unordered_map<int32_t, int32_t*, DictionaryKeyTraits<int32_t>::Hash,
                                     DictionaryKeyTraits<int32_t>::Equal, DictionaryNodeAllocator<std::pair<const int32_t, int32_t*>>>;
  using HeapMap = std::unordered_map<int32_t, int32_t*, DictionaryKeyTraits<int32_t>::Hash, DictionaryKeyTraits<int32_t>::Equal>;
  auto keysOf = [](const auto& m) {
    std::vector<int32_t> v;
    for (const auto& kr : m) v.push_back(kr.first);
    return v;
  };
  SlotMap slots;
  HeapMap heap;
  for (int32_t n = 0; n < 5000; ++n) {
    slots.emplace(n * 13, nullptr);
    heap.emplace(n * 13, nullptr);
  }
  for (int32_t n = 0; n < 5000; n += 3) {
    slots.erase(n * 13);
    heap.erase(n * 13);
  }
  // Some of these keys meet the earlier ones: 260 is 13 * 20, still filed, so it is refused, while
  // 117 is 13 * 9, erased above, so it is filed again. Both maps must decide alike.
  for (int32_t n = 7; n < 9000; n += 11) {
    slots.emplace(n, nullptr);
    heap.emplace(n, nullptr);
  }
  EXPECT_EQ(keysOf(slots), keysOf(heap));

  // An erased node's slot is the next one's.
  const void* kpvNode = &*slots.find(13);
  // Key 13 survived the erasures above, as its n was 1. Its address is only compared afterwards,
  // never read through.
  slots.erase(13);
#if !defined(ORDAN_PLAIN_POOLS)
  // No key so far is negative, so -1 needs a new node, and the pool hands out the block it got
  // back last.
  EXPECT_EQ(static_cast<const void*>(&*slots.emplace(-1, nullptr).first), kpvNode);
#else
  slots.emplace(-1, nullptr);
  (void)kpvNode;
#endif

  // Swapped and moved maps take their slots along and stay whole; a map
  // moved from still files keys; a copy has slots of its own.
  const std::vector<int32_t> kvKeys = keysOf(slots);
  SlotMap other;
  other.emplace(1, nullptr);
  // The two maps have different pools, so the allocators must be exchanged with the nodes;
  // otherwise each node would later be returned to the wrong pool.
  other.swap(slots);
  EXPECT_EQ(keysOf(other), kvKeys);
  EXPECT_EQ(keysOf(slots), std::vector<int32_t>{1});
  SlotMap moved = std::move(other);
  moved.emplace(-2, nullptr);
  EXPECT_EQ(moved.size(), kvKeys.size() + 1);
  // The allocator has no move constructor, so moving copied the shared pointer and this map still
  // has a pool to take the node from.
  other.emplace(5, nullptr);
  EXPECT_EQ(keysOf(other), std::vector<int32_t>{5});
  // The old node of key 1 goes back to its own pool before the map takes over the other's nodes
  // and pool.
  slots = std::move(moved);
  EXPECT_EQ(slots.size(), kvKeys.size() + 1);
  moved.emplace(6, nullptr);
  EXPECT_EQ(keysOf(moved), std::vector<int32_t>{6});
  const SlotMap kCopy = slots;
  EXPECT_EQ(keysOf(kCopy), keysOf(slots));
  EXPECT_FALSE(kCopy.get_allocator() == slots.get_allocator());
  SlotMap assigned;
  assigned.emplace(9, nullptr);
  // Unlike a move, this leaves the target its own pool and copies the nodes into it.
  assigned = slots;
  EXPECT_EQ(keysOf(assigned), keysOf(slots));
  EXPECT_FALSE(assigned.get_allocator() == slots.get_allocator());
  slots.clear();
  EXPECT_TRUE(slots.empty());
  // Clearing the source cannot reach the copy, whose nodes lie in another pool.
  EXPECT_EQ(kCopy.size(), kvKeys.size() + 1);

  // One byte more than a slot, so even a single object takes the heap route.
  struct Big {
    char ac[DictionaryNodeSlots::kcbSlot + 1];
  };
  DictionaryNodeAllocator<Big> oBig;
  // An allocator converted to another type shares the same pool, which is what makes the two
  // compare equal.
  DictionaryNodeAllocator<int32_t> oSmall(oBig);
  EXPECT_TRUE(oSmall == oBig);
  EXPECT_FALSE(oSmall == DictionaryNodeAllocator<int32_t>());
  Big* const kpBig = oBig.allocate(1);
  int32_t* const kpMany = oSmall.allocate(100);
  int32_t* const kpOne = oSmall.allocate(1);
  // Written whole: the sanitizer build sees a block too small for them.
  std::memset(kpBig, 1, sizeof(Big));
  std::fill(kpMany, kpMany + 100, 2);
  // The count must match the one used to allocate, because it helps choose between pool and heap
  // when the memory goes back.
  oSmall.deallocate(kpOne, 1);
  int32_t* const kpAgain = oSmall.allocate(1);
#if !defined(ORDAN_PLAIN_POOLS)
  EXPECT_EQ(kpAgain, kpOne);
#endif
  oSmall.deallocate(kpAgain, 1);
  oSmall.deallocate(kpMany, 100);
  oBig.deallocate(kpBig, 1);
}

}  // namespace
