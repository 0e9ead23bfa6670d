// Feature lists, shared feature sets, indexed sets and sets of setting
// identifiers: sharing, intersection, order, placement and the walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DataModelIds.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "OdqSharedPtr.h"
#include "RecordedReports.h"
#include "SetOfSettingIds.h"
#include "SettingIdWithContextIndexChanger.h"
#include "SettingIdWithContextOperator.h"
#include "SettingIdentifier.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SharedFeatureIdSet.h"
#include "TestIds.h"

using namespace recordedreports;
namespace DM = DataModelIds;

// Fills and reads sets in place, as the list references and caches do.
class SharedFeatureIdSetAccess {
 public:
  // The numbers may come in any order, since the set sorts its members: {5, 3} reads back as 3, 5.
  static SharedFeatureIdSet Make(std::initializer_list<int32_t> features) {
    SharedFeatureIdSet o;
    for (int32_t n : features) Add(o, n);
    return o;
  }
  // Writes through the set's own storage, so a copy that shares this storage sees the new member
  // too. Each call allocates a fresh FeatureId, so two sets made from the same numbers hold equal
  // features at different addresses; the identity checks through Element depend on that.
  static void Add(SharedFeatureIdSet& ro, int32_t n) {
    ro.GetSetRef().insert(OdqSharedPtr<const FeatureId>(new FeatureId(static_cast<DM::tagFeatureEnum>(n))));
  }
  // Lists the features in the set's own order, so comparing the result checks order as well as
  // membership.
  static std::vector<int32_t> Numbers(const SharedFeatureIdSet& kro) {
    std::vector<int32_t> v;
    for (const auto& sh : kro.GetSetRef()) v.push_back(sh->GetFeatureEnum());
    return v;
  }
  // Returns the address of the stored object, for telling whether two sets hold the very same
  // FeatureId and not just an equal one. The set keeps ownership. A missing feature gives nullptr,
  // and two missing ones would compare equal, so the tests check the members with Numbers before
  // they compare addresses.
  static const FeatureId* Element(const SharedFeatureIdSet& kro, int32_t n) {
    for (const auto& sh : kro.GetSetRef())
      if (sh->GetFeatureEnum() == n) return sh.get();
    return nullptr;
  }
};

namespace {

using SetAccess = SharedFeatureIdSetAccess;
using SetNumbers = std::vector<int32_t>;
using ordantest::F;

class FeatureIdSetsTest : public RecordingTest {};

// The features go in as 200, 144, 43, which is descending, so a list that sorted its entries would
// fail the index check below.
TEST_F(FeatureIdSetsTest, FeatureIdListKeepsDistinctFeaturesInOrder) {
  FeatureIdList list(DataModelIds::FEAT_PAGE_INSERT);
  list.AddFeature(FeatureId(DataModelIds::FEAT_FINISHINGS));
  list.AddFeature(DataModelIds::FEAT_COPIES);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // Both repeats are refused with a report and leave the list alone: one names 144, the other 200.
  // That is why the general text is counted twice and the text with 144 once.
  list.AddFeature(DataModelIds::FEAT_FINISHINGS);
  list.AddFeature(FeatureId(DataModelIds::FEAT_PAGE_INSERT));
  EXPECT_EQ(CountReports(u"is already in the list! Did you mean to do this?"), 2u);
  EXPECT_EQ(CountReports(u"The specified feature (Feat=144 (0x90))"), 1u);
  ASSERT_EQ(list.GetNumberOfFeatures(), 3u);
  // Indexes count from 0 in the order of adding, so index 2 is the third feature added,
  // FEAT_COPIES.
  EXPECT_EQ(list.GetFeature(2).GetFeatureEnum(), 43);
  EXPECT_TRUE(list.IsFeatureInList(FeatureId(DataModelIds::FEAT_FINISHINGS)));
  EXPECT_FALSE(list.IsFeatureInList(FeatureId(DataModelIds::FEAT_MEDIA_COL)));

  // Past the end: reported, and the default FeatureId answers.
  EXPECT_EQ(list.GetFeature(3).GetFeatureEnum(), FeatureId().GetFeatureEnum());
  EXPECT_EQ(CountReports(u"Requested index (3) doesn't exist! There are only 3 FeatureIds."), 1u);

  FeatureIdList copy(list);
  EXPECT_TRUE(copy == list);
  // The same three features with the first two exchanged: equality depends on order, not just on
  // membership.
  FeatureIdList reordered(DataModelIds::FEAT_FINISHINGS);
  reordered.AddFeature(DataModelIds::FEAT_PAGE_INSERT);
  reordered.AddFeature(DataModelIds::FEAT_COPIES);
  EXPECT_FALSE(reordered == list);
  // Assigning through a reference to the same object makes this a self-assignment, which must not
  // clear the list before reading it.
  const FeatureIdList& self = copy;
  copy = self;
  EXPECT_TRUE(copy == list);
  EXPECT_FALSE(FeatureIdList() == list);

  // A list given at once keeps the order and each feature once, as added one by one.
  ClearReports();
  // The reports were cleared just before, so the count below belongs to this list alone: four
  // entries, FEAT_FINISHINGS twice, one report, three features kept.
  EXPECT_TRUE((FeatureIdList{DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_FINISHINGS, DataModelIds::FEAT_COPIES, DataModelIds::FEAT_FINISHINGS}) == list);
  EXPECT_EQ(CountReports(u"is already in the list! Did you mean to do this?"), 1u);
}

// A plain copy is a second handle on the same storage, while a deep copy gets storage of its own.
// Adding 9 through one handle after both copies exist tells the two apart.
TEST_F(FeatureIdSetsTest, CopiesShareStorageAndDeepCopiesDoNot) {
  SharedFeatureIdSet a = SetAccess::Make({5, 3});
  const SharedFeatureIdSet shared(a);
  const SharedFeatureIdSet deep = SharedFeatureIdSet::CreateDeepCopy(a);
  SetAccess::Add(a, 9);
  EXPECT_EQ(SetAccess::Numbers(shared), (SetNumbers{3, 5, 9}));
  EXPECT_EQ(SetAccess::Numbers(deep), (SetNumbers{3, 5}));
  EXPECT_EQ(SetAccess::Element(deep, 3), SetAccess::Element(a, 3));  // the FeatureIds stay shared
  // The look-ups pass newly made FeatureId objects, so a match goes by feature value and not by
  // address. The feature asked for is the 9 added above: present in the shared copy, absent from
  // the deep one.
  EXPECT_TRUE(shared.IsFeatureIdInSet(FeatureId(DataModelIds::FEAT_MS_COLOR_MODE)));
  EXPECT_FALSE(deep.IsFeatureIdInSet(OdqSharedPtr<const FeatureId>(new FeatureId(DataModelIds::FEAT_MS_COLOR_MODE))));
  EXPECT_EQ(shared.GetSize(), 3u);
  EXPECT_TRUE(SharedFeatureIdSet().IsEmpty());
}

// {3, 5, 9} and {5, 9, 12} meet in {5, 9}. Both operands hold an equal 5 at different addresses,
// so the address shows which side the result took its element from.
TEST_F(FeatureIdSetsTest, IntersectionHoldsTheLeftOperandsElements) {
  const SharedFeatureIdSet left = SetAccess::Make({3, 5, 9}), right = SetAccess::Make({5, 9, 12});
  const SharedFeatureIdSet both = left.GetIntersection(right);
  EXPECT_EQ(SetAccess::Numbers(both), (SetNumbers{5, 9}));
  EXPECT_EQ(SetAccess::Element(both, 5), SetAccess::Element(left, 5));
  EXPECT_NE(SetAccess::Element(both, 5), SetAccess::Element(right, 5));
  // The result has its own storage, so adding to it later cannot change the left operand.
  EXPECT_FALSE(both.SharesStorageWith(left));
  EXPECT_TRUE(left.GetIntersection(SharedFeatureIdSet()).IsEmpty());
}

TEST_F(FeatureIdSetsTest, SetsOrderLexicographically) {
  // Listed in the expected order. The first differing member decides before length does, so {3, 7,
  // 8} comes before {3, 9}, and a set that is a prefix of another comes first, as {3, 7} before
  // {3, 7, 8}.
  const std::vector<SharedFeatureIdSet> ascending = {SetAccess::Make({}), SetAccess::Make({3, 7}),
                                                     SetAccess::Make({3, 7, 8}), SetAccess::Make({3, 9}),
                                                     SetAccess::Make({5})};
  // Runs over ordered pairs, including each set with itself, so it also checks that no set is less
  // than itself and that the order holds in one direction only.
  for (size_t i = 0; i < ascending.size(); ++i)
    for (size_t j = 0; j < ascending.size(); ++j) {
      SCOPED_TRACE(testing::Message() << i << " vs " << j);
      EXPECT_EQ(ascending[i] < ascending[j], i < j);
      EXPECT_EQ(ascending[i] == ascending[j], i == j);
    }
}

TEST_F(FeatureIdSetsTest, IndexedSetsPlaceShareAndIntersect) {
  // With no sets there is no storage for the two to share yet, which is why setting one in the
  // original below does not reach the copy.
  SharedFeatureIdIndexedSets none, noneCopy(none);
  EXPECT_TRUE(none.AreAllEmpty());
  EXPECT_EQ(none.GetNumSharedFeatureIdSets(), 0u);
  SharedFeatureIdSet s = SetAccess::Make({4});
  none.SetSharedFeatureIdSet(s, 0);
  EXPECT_EQ(none.GetNumSharedFeatureIdSets(), 1u);
  EXPECT_EQ(noneCopy.GetNumSharedFeatureIdSets(), 0u);  // copies made before keep having none

  // Unlike the pair above, this object already has a set, an empty one at index 0, so its copy
  // shares storage and follows later changes.
  SharedFeatureIdIndexedSets one(SetAccess::Make({}));
  const SharedFeatureIdIndexedSets sharing(one);
  SharedFeatureIdSet empty;
  // Setting index 3 when only index 0 exists fills the gap: indexes 1 and 2 get empty sets, making
  // 4. They must be separate objects, or adding to one would show up in the other.
  one.SetSharedFeatureIdSet(empty, 3);
  EXPECT_EQ(sharing.GetNumSharedFeatureIdSets(), 4u);
  EXPECT_TRUE(sharing.AreAllEmpty());
  EXPECT_TRUE(one.GetSharedFeatureIdSetRef(3).SharesStorageWith(empty));
  EXPECT_FALSE(one.GetSharedFeatureIdSetRef(1).SharesStorageWith(one.GetSharedFeatureIdSetRef(2)));
  // Index 3 holds the caller's set by shared storage, so a member added through the caller's
  // handle appears in the container and in the container's copy.
  SetAccess::Add(empty, 7);
  EXPECT_FALSE(sharing.AreAllEmpty());
  EXPECT_EQ(sharing.GetTotalSize(), 1u);
  EXPECT_TRUE(sharing.IsFeatureIdInAnySet(FeatureId(DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE)));
  // The object already at that index changes nothing.
  one.SetSharedFeatureIdSet(one.GetSharedFeatureIdSetRef(3), 3);
  EXPECT_TRUE(one.GetSharedFeatureIdSetRef(3).SharesStorageWith(empty));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // Past the end: reported, set 0 answers; a vector without sets gains one.
  EXPECT_TRUE(&one.GetSharedFeatureIdSetRef(5) == &one.GetSharedFeatureIdSetRef(0));
  EXPECT_EQ(CountReports(u"The specified index, 5, is invalid. There are only 4 items in the container."),
            1u);
  // With no sets there is no set 0 to fall back on, so asking for index 2 creates one set, not
  // three, and returns it empty.
  SharedFeatureIdIndexedSets fresh;
  EXPECT_TRUE(fresh.GetSharedFeatureIdSetRef(2).IsEmpty());
  EXPECT_EQ(fresh.GetNumSharedFeatureIdSets(), 1u);

  // The intersection is taken over the members of all indexes together. Left holds {3, 5} and {9,
  // 12}, right holds {9} and {5, 20}; 5 and 9 are found although they sit at different indexes.
  // Matching index by index would give nothing.
  SharedFeatureIdIndexedSets left(SetAccess::Make({3, 5})), right(SetAccess::Make({9}));
  SharedFeatureIdSet left1 = SetAccess::Make({9, 12}), right1 = SetAccess::Make({5, 20});
  left.SetSharedFeatureIdSet(left1, 1);
  right.SetSharedFeatureIdSet(right1, 1);
  EXPECT_EQ(SetAccess::Numbers(left.GetIntersection(right)), (SetNumbers{5, 9}));
  EXPECT_EQ(SetAccess::Element(left.GetIntersection(right), 9), SetAccess::Element(left1, 9));
  EXPECT_TRUE(left.GetIntersection(SharedFeatureIdIndexedSets()).IsEmpty());
  EXPECT_TRUE(SharedFeatureIdIndexedSets().GetIntersection(left).IsEmpty());

  // The deep copy is taken before the next member goes into left1. That member reaches left
  // through the shared storage, giving 2 + 3 = 5, while the deep copy stays at 2 + 2 = 4.
  const SharedFeatureIdIndexedSets deep = SharedFeatureIdIndexedSets::CreateDeepCopy(left);
  SetAccess::Add(left1, DM::FEAT_MS_UNI_PRINT_OPTIMIZATION);
  EXPECT_EQ(deep.GetTotalSize(), 4u);
  EXPECT_EQ(left.GetTotalSize(), 5u);
  // Copying an object without sets must not create one, unlike reading an index from it.
  SharedFeatureIdIndexedSets withoutSets;
  EXPECT_EQ(SharedFeatureIdIndexedSets::CreateDeepCopy(withoutSets).GetNumSharedFeatureIdSets(), 0u);
}

// Replaces every identifier whose leaf is feature 7 by (8).
class ReplaceSeven : public SettingIdWithContextOperator {
 public:
  using SettingIdWithContextOperator::operator();
  // The form used by the walk that collects replacements. The return value and rap are separate
  // answers: for 7 it returns true and hands over a new identifier, for 9 it returns true and
  // leaves rap alone, and for others it returns false. The walk must replace a member only when an
  // identifier was handed over.
  bool operator()(const SettingIdentifier& kro, OdqUniquePtr<SettingIdentifier>& rap) const override {
    if (kro.GetLeafFeatureEnum() == 7) rap.reset(new SettingIdentifier(DataModelIds::FEAT_MS_RESOLUTION, DM::CAPTYPE_NO_MORE_ENUMS));
    return kro.GetLeafFeatureEnum() == 7 || kro.GetLeafFeatureEnum() == 9;  // 9: true without an identifier
  }
  // The form used by ForEachConditionallyRemove, where true in rf means that the member is to go.
  void operator()(const SettingIdentifier& kro, bool& rf) const override {
    rf = kro.GetLeafFeatureEnum() > 5;
  }
  // The plain visiting form. The counter is mutable because the operators are const and the walks
  // take the operator as const.
  void operator()(const SettingIdentifier&) const override { ++m_cVisited; }
  mutable int m_cVisited = 0;
};

// The smallest identifier, one feature deep, so its leaf feature number identifies it within a
// test.
SettingIdentifier One(int32_t n) { return SettingIdentifier(F(n), DM::CAPTYPE_NO_MORE_ENUMS); }

TEST_F(FeatureIdSetsTest, SetOfSettingIdsWalks) {
  SetOfSettingIds set;
  // Inserted in descending order and with 3 repeated afterwards, so four members are expected.
  // Feature 1 counts as a wildcard, which leaves 3, 7 and 9 once the wildcards are removed.
  for (int32_t n : {9, 7, 3, 1}) set.InsertSetting(One(n));
  set.InsertSetting(One(3));
  EXPECT_EQ(set.GetSize(), 4u);
  EXPECT_TRUE(set.ContainsWildcards());
  set.RemoveEachThatContainsWildcards();
  EXPECT_FALSE(set.Contains(One(1)));

  const ReplaceSeven op;
  set.ForEach(op);
  EXPECT_EQ(op.m_cVisited, 3);
  SetOfSettingIds modified;
  // From {3, 7, 9}, member 7 leaves the set and its replacement 8 goes to the second set, not back
  // into the one being walked. Member 9 stays, since the operator gave no identifier for it.
  set.ForEach(op, modified);
  EXPECT_TRUE(set.Contains(One(3)) && set.Contains(One(9)) && !set.Contains(One(7)));
  EXPECT_EQ(modified.GetSize(), 1u);
  EXPECT_TRUE(modified.Contains(One(8)));
  // Passing the walked set as its own output is reported, and both members, 3 and 9, are still
  // there afterwards.
  set.ForEach(op, set);
  EXPECT_EQ(CountReports(
                u"The caller should NOT pass in the SetOfSettingIds on which this method is being called!"),
            1u);
  EXPECT_EQ(set.GetSize(), 2u);

  // The operator answers true for features above 5, so 9 goes and 3 stays.
  set.ForEachConditionallyRemove(op);
  EXPECT_EQ(set.GetSize(), 1u);
  EXPECT_TRUE(set.Contains(One(3)));

  std::vector<int32_t> seen;
  int calls = 0;
  // seen is captured by reference and collects the walk's order for the check below, while calls
  // is a copy inside the function object, so the outer variable stays 0.
  const std::function<void(const SettingIdentifier&)> fn = [&seen,
                                                            calls](const SettingIdentifier& kro) mutable {
    seen.push_back(kro.GetLeafFeatureEnum());
    ++calls;
  };
  set.InsertSettings(modified);
  set.ForEachCallWithConstIdentifier(fn);
  EXPECT_EQ(seen, (std::vector<int32_t>{3, 8}));
  // An empty function throws when it is first called, so a set with members throws and an empty
  // set, which has nothing to call it for, does not.
  EXPECT_THROW(set.ForEachCallWithConstIdentifier(std::function<void(const SettingIdentifier&)>()),
               std::bad_function_call);
  EXPECT_NO_THROW(
      SetOfSettingIds().ForEachCallWithConstIdentifier(std::function<void(const SettingIdentifier&)>()));

  set.RemoveSettingsIfInThisSet(modified);
  EXPECT_FALSE(set.Contains(One(8)));
  EXPECT_TRUE(set.RemoveSetting(One(3)));
  EXPECT_FALSE(set.RemoveSetting(One(3)));
  EXPECT_TRUE(set.IsEmpty());
}

TEST_F(FeatureIdSetsTest, SetOfSettingIdsMoveAndCompleteTheirParents) {
  // 200 "insert-sheet" is a list of values; 210 "media-col" is not.
  SetOfSettingIds set;
  // The result tells whether the set was already complete: true when nothing had to change, as for
  // an empty set, and false when some member was given an item id.
  EXPECT_TRUE(set.EnsureParentListOfValuesHaveItemIds());
  set.InsertSetting(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL));
  set.InsertSetting(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 0u, DataModelIds::FEAT_MEDIA_COL));
  // Completing (200, 210) gives (200, 0, 210), which is already a member, so the two merge and one
  // is left. Changing members in place would break both order and uniqueness here.
  EXPECT_FALSE(set.EnsureParentListOfValuesHaveItemIds());
  EXPECT_EQ(set.GetSize(), 1u);
  EXPECT_TRUE(set.Contains(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 0u, DataModelIds::FEAT_MEDIA_COL)));
  EXPECT_TRUE(set.EnsureParentListOfValuesHaveItemIds());

  // Members whose parents alternate between lists of values and other
  // lists are completed as each would be on its own.
  const std::vector<SettingIdentifier> vMixed = {
      SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MS_COPIES), SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 0u, DataModelIds::FEAT_MEDIA_COL),
      SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MS_COPIES), SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MS_COPIES), SettingIdentifier(DataModelIds::FEAT_MS_COPIES),
      SettingIdentifier(DataModelIds::FEAT_MS_COPIES, DataModelIds::FEAT_MS_COLLATION)};
  // The expected set is built by completing each identifier on its own, so the set's version is
  // checked against the single-identifier version.
  SetOfSettingIds mixed, expected;
  for (const SettingIdentifier& kro : vMixed) {
    mixed.InsertSetting(kro);
    SettingIdentifier oCompleted(kro);
    oCompleted.EnsureParentListOfValuesHaveItemIds();
    expected.InsertSetting(oCompleted);
  }
  EXPECT_FALSE(mixed.EnsureParentListOfValuesHaveItemIds());
  EXPECT_EQ(std::vector<SettingIdentifier>(mixed.begin(), mixed.end()),
            std::vector<SettingIdentifier>(expected.begin(), expected.end()));
  EXPECT_TRUE(mixed.Contains(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MS_COPIES)));
  // The list of values need not be the outermost parent: here it sits below media-col and still
  // receives item 0.
  EXPECT_TRUE(mixed.Contains(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_PAGE_INSERT, 0u, DataModelIds::FEAT_MS_COPIES)));

  // A member naming a feature the dictionary does not know throws, and no
  // member is lost: (200),(210) sorts first and would be completed first.
  SetOfSettingIds unknown;
  unknown.InsertSetting(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL));
  SettingIdentifier withUnknown(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL);
  // COPIES is pushed after the unknown 4000, so that 4000 is a parent, which completion has to
  // look up, and not the leaf.
  withUnknown.SetFeatureId(F(4000)).PushFeature(DataModelIds::FEAT_COPIES);
  unknown.InsertSetting(withUnknown);
  EXPECT_THROW(unknown.EnsureParentListOfValuesHaveItemIds(), ExceptionUnknownKeyRequest);
  // The completion fails as a whole: (200, 210) must still be there without its item id, although
  // it could have been completed before the throw.
  EXPECT_EQ(unknown.GetSize(), 2u);
  EXPECT_TRUE(unknown.Contains(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL)));
  EXPECT_TRUE(unknown.Contains(withUnknown));

  // The parents a set notes as members enter answer only for sets with no
  // list of values among them: an unknown parent alone still throws, a
  // list among more parents than are noted is completed, and a list whose
  // member left finds nothing to complete.
  SetOfSettingIds unknownAlone;
  SettingIdentifier underUnknown(DataModelIds::FEAT_MS_COPIES);
  underUnknown.SetFeatureId(F(4000)).PushFeature(DataModelIds::FEAT_COPIES);
  unknownAlone.InsertSetting(underUnknown);
  EXPECT_THROW(unknownAlone.EnsureParentListOfValuesHaveItemIds(), ExceptionUnknownKeyRequest);
  EXPECT_TRUE(unknownAlone.Contains(underUnknown));
  SetOfSettingIds manyParents, manyCompleted;
  // 200, the list of values, is inserted last, after five other parents. If its arrival went
  // unnoticed, the set would answer that it is complete and leave (200, ...) without an item id.
  for (int32_t n : {6, 43, 120, 121, 210, 200}) {
    SettingIdentifier oMember(F(n), DataModelIds::FEAT_MS_COPIES);
    manyParents.InsertSetting(oMember);
    oMember.EnsureParentListOfValuesHaveItemIds();
    manyCompleted.InsertSetting(oMember);
  }
  EXPECT_FALSE(manyParents.EnsureParentListOfValuesHaveItemIds());
  EXPECT_EQ(std::vector<SettingIdentifier>(manyParents.begin(), manyParents.end()),
            std::vector<SettingIdentifier>(manyCompleted.begin(), manyCompleted.end()));
  SetOfSettingIds listLeft;
  listLeft.InsertSetting(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL));
  listLeft.InsertSetting(SettingIdentifier(DataModelIds::FEAT_MS_COPIES, DataModelIds::FEAT_MS_COLLATION));
  listLeft.RemoveSetting(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL));
  EXPECT_TRUE(listLeft.EnsureParentListOfValuesHaveItemIds());
  EXPECT_EQ(listLeft.GetSize(), 1u);

  // Held through a pointer so that the moved-from set can be destroyed while the set that took its
  // members is still in use.
  SetOfSettingIds* poMoved = new SetOfSettingIds(std::move(set));
  EXPECT_TRUE(set.IsEmpty());
  set.InsertSetting(One(4));
  EXPECT_EQ(set.GetSize(), 1u);
  SetOfSettingIds assigned;
  assigned.InsertSetting(One(5));
  // Assignment replaces the old content and does not merge: 5 is gone and the one moved member
  // remains.
  assigned = std::move(*poMoved);
  EXPECT_TRUE(poMoved->IsEmpty());
  EXPECT_EQ(assigned.GetSize(), 1u);
  EXPECT_FALSE(assigned.Contains(One(5)));
  // assigned is read again below, so its member must not depend on the object deleted here.
  delete poMoved;

  SetOfSettingIds copy;
  copy.InsertSetting(One(6));
  copy = assigned;
  EXPECT_EQ(copy.GetSize(), 1u);
  EXPECT_FALSE(copy.Contains(One(6)));
  // The index changer through the walk: the replacements are collected.
  SetOfSettingIds out;
  // copy holds the single identifier (200, 0, 210). The changer produces the same one with item 4,
  // which goes to out, and the original leaves copy.
  copy.ForEach(SettingIdWithContextIndexChanger(OdqSharedPtr<SettingIdentifier>(), 4, true), out);
  EXPECT_TRUE(out.Contains(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 4u, DataModelIds::FEAT_MEDIA_COL)));
  EXPECT_TRUE(copy.IsEmpty());
}

// Any run of insertions (repeated ones among them), removals, copies, moves
// and completions leaves a set holding, in order, what a standard set of
// identifiers holds after the same run, and knowing whether a member holds
// a wildcard as a look at each of those would tell.
TEST_F(FeatureIdSetsTest, SetOfSettingIdsFollowAStandardSetThroughAnyRun) {
  // The pool is small so that repeats and successful removals are frequent. It holds pairs that
  // become equal when completed, such as (200, 210) and (200, 0, 210), and one wildcard
  // identifier.
  const std::vector<SettingIdentifier> vPool = {
      One(5),
      One(6),
      One(DM::FEAT_PAGE_INSERT),
      SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL),
      SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 0u, DataModelIds::FEAT_MEDIA_COL),
      SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 1u, DataModelIds::FEAT_MEDIA_COL),
      SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 0u, DataModelIds::FEAT_MEDIA_COL,
                        DataModelIds::FEAT_MS_COPIES),
      SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DM::CAPTYPE_SUPPORTED_FEATURES),
      SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL),
      SettingIdentifier(DM::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL)};
  // The fixed seed makes a run repeatable with the same standard library, and the traced step
  // number then points to the failing operation.
  std::mt19937 rng(39);
  std::uniform_int_distribution<size_t> member(0, vPool.size() - 1);
  // Fourteen equally likely operations. Insertion takes five of the numbers and single removal
  // two, so sets tend to fill up before they are trimmed; 13 alone reaches the default branch.
  std::uniform_int_distribution<int> operation(0, 13);
  SetOfSettingIds set;
  std::set<SettingIdentifier> reference;
  for (int iStep = 0; iStep < 4000; ++iStep) {
    const SettingIdentifier& kro = vPool[member(rng)];
    const int iOperation = operation(rng);
    SCOPED_TRACE(testing::Message() << "step " << iStep << " operation " << iOperation);
    switch (iOperation) {
      case 0:
      case 1:
      case 2:
      case 3:
        set.InsertSetting(kro);
        reference.insert(kro);
        break;
      case 4:
        // Inserts a temporary, where the cases above insert a named identifier that must stay
        // unchanged in the pool.
        set.InsertSetting(SettingIdentifier(kro));
        reference.insert(kro);
        break;
      case 5:
      case 6:
        EXPECT_EQ(set.RemoveSetting(kro), reference.erase(kro) != 0);
        break;
      case 7: {
        // The drawn member may well be absent from the set, so this also covers removing something
        // that is not there.
        SetOfSettingIds other;
        other.InsertSetting(kro);
        set.RemoveSettingsIfInThisSet(other);
        reference.erase(kro);
        break;
      }
      case 8: {
        const SetOfSettingIds copy(set);
        set = copy;
        // Through a set that held nothing, and back into an emptied one.
        SetOfSettingIds assigned;
        assigned = copy;
        set = SetOfSettingIds();
        set = assigned;
        break;
      }
      case 9: {
        SetOfSettingIds moved(std::move(set));
        set = std::move(moved);
        break;
      }
      case 10: {
        SetOfSettingIds other;
        other.InsertSetting(kro);
        other.InsertSetting(vPool[member(rng)]);
        // The reference takes the members before the call below, so it does not depend on what
        // that call does with other.
        for (const SettingIdentifier& k : other) reference.insert(k);
        set.InsertSettings(other);
        break;
      }
      case 11: {
        // Completion is compared only for sets without wildcards. The break leaves the switch and
        // not the loop, so the checks at the end of the step still run.
        if (set.ContainsWildcards()) break;
        std::set<SettingIdentifier> completed;
        // Each identifier is copied because members of a standard set cannot be changed in place.
        // The completed ones go into a new set, which sorts them again and merges those that
        // became equal.
        for (SettingIdentifier k : reference) {
          k.EnsureParentListOfValuesHaveItemIds();
          completed.insert(k);
        }
        EXPECT_EQ(set.EnsureParentListOfValuesHaveItemIds(), completed == reference);
        reference = completed;
        break;
      }
      case 12:
        set.RemoveEachThatContainsWildcards();
        std::erase_if(reference, [](const SettingIdentifier& k) { return k.ContainsWildcards(); });
        break;
      default:
        EXPECT_EQ(set.Contains(kro), reference.count(kro) != 0);
        break;
    }
    // A fatal check, so the run stops at the first step where the two differ instead of reporting
    // the same difference at each later step.
    ASSERT_EQ(std::vector<SettingIdentifier>(set.begin(), set.end()),
              std::vector<SettingIdentifier>(reference.begin(), reference.end()));
    // Checked after each step because removing the last wildcard member must turn the answer back
    // to false, just as inserting one turns it to true.
    ASSERT_EQ(set.ContainsWildcards(), std::any_of(reference.begin(), reference.end(), [](const SettingIdentifier& k) {
                return k.ContainsWildcards();
              }));
  }
}

// Sets filled as an import fills them: mostly ascending, an earlier member
// now and then again, seldom one out of order or taken out. Each step checks
// the members in both directions, the look-ups, and a copy and a move.
TEST_F(FeatureIdSetsTest, SetOfSettingIdsFilledMostlyInOrderFollowAStandardSet) {
  std::vector<SettingIdentifier> vPool;
  // Forty items with four identifiers each, 160 in all: the media-col itself and three features
  // below it. Sorting afterwards makes ascending pool indexes mean ascending identifiers.
  for (uint32_t uiItem = 0; uiItem < 40; ++uiItem) {
    vPool.emplace_back(DataModelIds::FEAT_PAGE_INSERT, uiItem, DataModelIds::FEAT_MEDIA_COL);
    for (int32_t n : {5, 6, 7}) vPool.emplace_back(DataModelIds::FEAT_PAGE_INSERT, uiItem, DataModelIds::FEAT_MEDIA_COL, F(n));
  }
  std::sort(vPool.begin(), vPool.end());
  std::mt19937 rng(391);
  for (int iRound = 0; iRound < 30; ++iRound) {
    SCOPED_TRACE(testing::Message() << "round " << iRound);
    SetOfSettingIds set;
    std::set<SettingIdentifier> reference;
    std::uniform_int_distribution<int> operation(0, 39);
    // Only the branch that inserts the next member advances iNext, so the number of steps varies
    // while each round still works through the whole pool.
    for (size_t iNext = 0; iNext < vPool.size();) {
      const int iOperation = operation(rng);
      // The upper bound is inclusive and may draw iNext itself, a member perhaps not yet inserted,
      // so look-ups and removals also meet absent members. The loop condition keeps that index
      // inside the pool.
      std::uniform_int_distribution<size_t> earlier(0, iNext);
      const SettingIdentifier& kroEarlier = vPool[earlier(rng)];
      // 30 of the 40 numbers append the next member and 6 repeat an earlier one. 36 and 37 act in
      // some rounds only and otherwise fall through to the look-up, so some rounds stay strictly
      // without removals or members ahead of their turn.
      if (iOperation < 30) {
        set.InsertSetting(vPool[iNext]);
        // The index moves on here and not in the line above, so both containers receive the same
        // member.
        reference.insert(vPool[iNext++]);
      } else if (iOperation < 36) {
        set.InsertSetting(SettingIdentifier(kroEarlier));
        reference.insert(kroEarlier);
      } else if (iOperation == 36 && iRound % 3 == 0) {
        // Jumps five places ahead, capped at the last entry: from 157 it takes 159 and not 162.
        // The skipped members then have to go in before it, and it comes up again later as a
        // repeat.
        const SettingIdentifier& kroLater = vPool[std::min(vPool.size() - 1, iNext + 5)];
        set.InsertSetting(kroLater);
        reference.insert(kroLater);
      } else if (iOperation == 37 && iRound % 2 == 0) {
        EXPECT_EQ(set.RemoveSetting(kroEarlier), reference.erase(kroEarlier) != 0);
      } else if (iOperation == 38) {
        SetOfSettingIds copy(set);
        set = std::move(copy);
      } else {
        EXPECT_EQ(set.Contains(kroEarlier), reference.count(kroEarlier) != 0);
        const auto it = set.Find(kroEarlier);
        if (reference.count(kroEarlier) != 0) {
          ASSERT_NE(it, set.end());
          EXPECT_EQ(*it, kroEarlier);
        } else {
          EXPECT_EQ(it, set.end());
        }
      }
      ASSERT_EQ(set.GetSize(), reference.size());
      ASSERT_EQ(std::vector<SettingIdentifier>(set.begin(), set.end()),
                std::vector<SettingIdentifier>(reference.begin(), reference.end()));
      std::vector<SettingIdentifier> vBackwards;
      // Decrements before reading, since end() itself holds no member; an empty set skips the
      // loop.
      for (auto it = set.end(); it != set.begin();) vBackwards.push_back(*--it);
      ASSERT_EQ(vBackwards, std::vector<SettingIdentifier>(reference.rbegin(), reference.rend()));
    }
  }
}

// Members' nodes go back to a free list of the thread that drops them and
// come out again: sets filled, trimmed and dropped over and over, several at
// once (past what a thread keeps), on several threads, and some dropped on
// another thread than the one that filled them, hold what a standard set of
// the same features holds.
TEST_F(FeatureIdSetsTest, SetOfSettingIdsRefilledOnSeveralThreadsHoldWhatAStandardSetHolds) {
  // The reference keeps only feature numbers, which is enough because the members come from One
  // and differ in nothing else.
  struct Round {
    SetOfSettingIds set;
    std::set<int32_t> reference;
  };
  const auto Members = [](const SetOfSettingIds& kro) {
    std::vector<int32_t> v;
    for (const SettingIdentifier& k : kro) v.push_back(k.GetLeafFeatureEnum());
    return v;
  };
  // Makes 2500 draws from 1100 features, so repeats are certain, then tries to remove 1, 4, 7 and
  // so on up to 1099. Some of those may never have been drawn, and the two return values must
  // agree on that as well.
  const auto Fill = [](unsigned int uiSeed, Round& r) {
    std::mt19937 rng(uiSeed);
    std::uniform_int_distribution<int32_t> feature(1, 1100);
    for (int i = 0; i < 2500; ++i) {
      const int32_t n = feature(rng);
      r.set.InsertSetting(One(n));
      r.reference.insert(n);
    }
    for (int32_t n = 1; n <= 1100; n += 3) {
      EXPECT_EQ(r.set.RemoveSetting(One(n)), r.reference.erase(n) != 0);
    }
  };
  // Each round keeps three filled sets alive together. The last is handed out, and the other two
  // are destroyed at the end of the round on the thread that filled them, so the next round can
  // use their nodes again. The seeds differ for each set: thread 2, round 5, set 2 gives 252.
  const auto Work = [&](unsigned int uiSeed, std::vector<Round>& rvHandedOut, std::vector<std::string>& rvFaults) {
    for (unsigned int uiRound = 0; uiRound < 6; ++uiRound) {
      std::vector<Round> v(3);
      for (unsigned int ui = 0; ui < v.size(); ++ui) Fill(uiSeed * 100 + uiRound * 10 + ui, v[ui]);
      for (const Round& kr : v)
        if (Members(kr.set) != std::vector<int32_t>(kr.reference.begin(), kr.reference.end()))
          rvFaults.push_back("seed " + std::to_string(uiSeed) + " round " + std::to_string(uiRound));
      rvHandedOut.push_back(std::move(v.back()));
    }
  };
  // One slot for each thread, so the threads never write to the same vector and need no lock.
  std::vector<Round> vFromThreads[3];
  std::vector<std::string> vFaults[3];
  {
    std::vector<std::thread> vThreads;
    // std::thread copies its arguments, so std::ref is needed for the results to land in these
    // vectors. Slot 0 is filled by the calling thread while the other two run.
    for (unsigned int ui = 1; ui < 3; ++ui) vThreads.emplace_back(Work, ui, std::ref(vFromThreads[ui]), std::ref(vFaults[ui]));
    Work(0, vFromThreads[0], vFaults[0]);
    // The results may be read only after the joins, and a thread object destroyed without one
    // would end the program.
    for (std::thread& t : vThreads) t.join();
  }
  for (const auto& kv : vFaults) EXPECT_EQ(kv, std::vector<std::string>());
  // The sets the ended threads filled, read and dropped here.
  for (const auto& kv : vFromThreads)
    for (const Round& kr : kv)
      EXPECT_EQ(Members(kr.set), std::vector<int32_t>(kr.reference.begin(), kr.reference.end()));
  // Destroys the handed-out sets on this thread, including those filled by threads that have
  // ended. The fill that follows checks that this thread's sets still behave after taking back
  // such nodes.
  for (auto& rv : vFromThreads) rv.clear();
  Round oAfter;
  Fill(7, oAfter);
  EXPECT_EQ(Members(oAfter.set), std::vector<int32_t>(oAfter.reference.begin(), oAfter.reference.end()));
}

}  // namespace
