// The paper lists: order after a rebuild, insertion, deletion that keeps
// every item on its own entry, editing a paper, equality, and the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExceptionClasses.h"
#include "NamedPaperItemList.h"
#include "NamedPaperTestRig.h"
#include "SelectedNamedPaperItems.h"

namespace namedpapertests {

// The list with the editing members open to the tests.
class OpenNamedPaperItemList : public NamedPaperItemList {
 public:
  using NamedPaperItemList::NamedPaperItemList;
  using NamedPaperItemList::AddItemToEndOfList;
  using NamedPaperItemList::FixAllItemMappings;
  using NamedPaperItemList::InsertItemInSortedOrder;
};

// A list walked from the start: the indexes of its paths.
inline std::vector<unsigned int> ListIndexes(const NamedPaperItemList& kroList) {
  // Walks with the list's own cursor, which can be moved on a const list too. A caller's walk of
  // the same list is lost, and the cursor is at the end afterwards.
  std::vector<unsigned int> v;
  kroList.ResetIndex();
  while (const NamedPaperItem* kpo = kroList.GetNextItemPtr())
    v.push_back(kpo->GetFeatureIdWithContext().GetLeafListOfValuesItemIdIndex());
  return v;
}
// Every item's path names the store entry that holds the item's own name.
inline void ExpectItemsOnTheirOwnEntries(NamedPaperRig& r, const NamedPaperItemList& kroList) {
  // Compares through the path, not by position. An item whose index was not adjusted after a
  // deletion reads another paper's name, or none, and fails here.
  kroList.ResetIndex();
  while (const NamedPaperItem* kpo = kroList.GetNextItemPtr())
    EXPECT_EQ(r.StoredName(kpo->GetFeatureIdWithContext()), recordedreports::Str(kpo->GetName().GetDisplayString()));
}

}  // namespace namedpapertests

using namespace namedpapertests;
using recordedreports::Narrow;
using recordedreports::OnNewThread;

TEST(NamedPaperItemListTest, ARebuiltListIsInNameOrderUnlessItIsTheDevicesCatalog) {
  OnNewThread([] {
    // The store holds beta, Alpha, gamma at 0, 1, 2. Sorted by name without regard to letter case,
    // the list shows Alpha, beta, gamma, whose paths carry 1, 0, 2. Only printer papers with the
    // catalog keep the store's order, 0, 1, 2.
    const struct {
      const char* pszCase;
      bool fUserPapers, fCatalog;
      std::vector<std::u16string> vNames;
      std::vector<unsigned int> vIndexes;
    } kaCases[] = {
        {"user papers", true, false, {u"Alpha", u"beta", u"gamma"}, {1, 0, 2}},
        {"user papers, catalog", true, true, {u"Alpha", u"beta", u"gamma"}, {1, 0, 2}},
        {"printer papers", false, false, {u"Alpha", u"beta", u"gamma"}, {1, 0, 2}},
        {"printer papers, catalog", false, true, {u"beta", u"Alpha", u"gamma"}, {0, 1, 2}},
    };
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(kr.pszCase);
      NamedPaperRig r;
      r.AddEntries(kr.fUserPapers, {u"beta", u"Alpha", u"gamma"});
      // The other list gets an entry as well, so a rebuild that reads the wrong list or both of
      // them shows up in the names.
      r.AddEntries(!kr.fUserPapers, {u"other"});
      if (kr.fCatalog) r.OfferPaperCatalog();
      NamedPaperItemList oList(r.m_oModel, r.Store(), kr.fUserPapers);
      oList.ReinitializeFromSettings();
      EXPECT_EQ(ListNames(oList), kr.vNames);
      EXPECT_EQ(ListIndexes(oList), kr.vIndexes);
      ExpectItemsOnTheirOwnEntries(r, oList);
      // A second rebuild starts afresh.
      oList.ReinitializeFromSettings();
      // Three and not six: the rebuild drops the items of the first one instead of adding to them.
      EXPECT_EQ(oList.GetSize(), 3u);
    }
  });
}

TEST(NamedPaperItemListTest, AnUnspecifiedListRebuildsEmpty) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(false, {u"printer"});
    NamedPaperItemList oList(r.m_oModel, r.Store(), true);
    oList.ReinitializeFromSettings();
    EXPECT_TRUE(oList.IsEmpty());
    EXPECT_FALSE(oList.HasMoreItems());
    // Asked twice on purpose: at the end of a list the call returns null, and goes on doing so,
    // without moving the cursor anywhere harmful to a caller's loop.
    EXPECT_EQ(oList.GetNextItemPtr(), nullptr);
    EXPECT_EQ(oList.GetNextItemPtr(), nullptr);
  });
}

TEST(NamedPaperItemListTest, NamesEqualButForLetterCaseKeepTheirOrderAndANewOneGoesBehindThem) {
  OnNewThread([] {
    NamedPaperRig r;
    // PLAIN is stored before plain, and both count as the same name when letter case is ignored. A
    // sort that does not keep equal names in order could swap them.
    r.AddEntries(true, {u"zeta", u"PLAIN", u"alpha", u"plain"});
    OpenNamedPaperItemList oList(r.m_oModel, r.Store(), true);
    oList.ReinitializeFromSettings();
    EXPECT_EQ(ListNames(oList), (std::vector<std::u16string>{u"alpha", u"PLAIN", u"plain", u"zeta"}));
    oList.AddNamedPaper(NamedPaperItem(r.Store(), r.AddEntry(true, u"Plain")));
    EXPECT_EQ(ListNames(oList), (std::vector<std::u16string>{u"alpha", u"PLAIN", u"plain", u"Plain", u"zeta"}));
    // The indexes show that sorting touches the list only: the new paper is in the fourth place of
    // the list, while its entry 4 is the last in the store.
    EXPECT_EQ(ListIndexes(oList), (std::vector<unsigned int>{2, 1, 3, 4, 0}));
  });
}

TEST(NamedPaperItemListTest, TemporaryItemsNeverDecideWhereAPaperGoes) {
  OnNewThread([] {
    // The paper c goes in front of the first item that is not temporary and sorts behind it. If d
    // is temporary it is passed over and c lands before f; if all three are, nothing stops the
    // search and c goes to the end.
    const struct {
      const char* pszCase;
      std::vector<bool> vTemporary;  // of b, d, f
      std::vector<std::u16string> vExpected;
    } kaCases[] = {
        {"none temporary", {false, false, false}, {u"b", u"c", u"d", u"f"}},
        {"d temporary", {false, true, false}, {u"b", u"d", u"c", u"f"}},
        {"all temporary", {true, true, true}, {u"b", u"d", u"f", u"c"}},
    };
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(kr.pszCase);
      NamedPaperRig r;
      OpenNamedPaperItemList oList(r.m_oModel, r.Store(), true);
      const std::u16string kastrNames[] = {u"b", u"d", u"f"};
      for (size_t ui = 0; ui < 3; ++ui) {
        // The reference returned is to the item inside the list, so the flag set on it is the one
        // the insertion sees.
        NamedPaperItem& ro = oList.AddItemToEndOfList(NamedPaperItem::CreateNewItem(r.Store(), r.Name(kastrNames[ui])));
        ro.SetIsTemporary(kr.vTemporary[ui]);
      }
      oList.InsertItemInSortedOrder(NamedPaperItem::CreateNewItem(r.Store(), r.Name(u"c")));
      EXPECT_EQ(ListNames(oList), kr.vExpected);
    }
  });
}

// Deleting b takes index 1 out of the store, so the paths of c and d must go from 2 and 3 to 1 and
// 2.
TEST(NamedPaperItemListTest, DeletingAnItemMovesTheEntriesBehindItDownOne) {
  OnNewThread([] {
    // The expected indexes are the same in all cases: three items are left, and they must cover 0
    // to 2 without a gap. Which papers they stand for is settled by the name check at the end.
    const struct {
      std::u16string strDeleted;
      std::vector<unsigned int> vIndexes;  // of a, b, c, d after the deletion, less the deleted
    } kaCases[] = {
        {u"b", {0, 1, 2}},
        {u"a", {0, 1, 2}},
        {u"d", {0, 1, 2}},
    };
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(Narrow(kr.strDeleted));
      NamedPaperRig r;
      r.AddEntries(true, {u"a", u"b", u"c", u"d"});
      NamedPaperItemList oList(r.m_oModel, r.Store(), true);
      oList.ReinitializeFromSettings();
      oList.DeleteItem(FindByName(oList, kr.strDeleted));
      EXPECT_EQ(ListIndexes(oList), kr.vIndexes);
      EXPECT_EQ(oList.GetSize(), 3u);
      ExpectItemsOnTheirOwnEntries(r, oList);
    }
  });
}

TEST(NamedPaperItemListTest, DeletingNothingOrAnotherListsItem) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(true, {u"a", u"b", u"c"});
    r.AddEntries(false, {u"p0", u"p1"});
    NamedPaperItemList oList(r.m_oModel, r.Store(), false);
    oList.ReinitializeFromSettings();
    // A null pointer is accepted and leaves the list as it is.
    oList.DeleteItem(nullptr);
    EXPECT_EQ(ListIndexes(oList), (std::vector<unsigned int>{0, 1}));
    // The other item's entry goes, and this list's items behind its index move down.
    const NamedPaperItem oUserPaper(r.Store(), 0u, true);
    oList.DeleteItem(&oUserPaper);
    EXPECT_EQ(r.StoredNames(true), (std::vector<std::u16string>{u"b", u"c"}));
    EXPECT_EQ(ListIndexes(oList), (std::vector<unsigned int>{0, 0}));
    // An empty selection deletes nothing. The two checks after it confirm that neither the items
    // nor the printer's entries have changed.
    oList.DeleteItems(SelectedNamedPaperItems());
    EXPECT_EQ(oList.GetSize(), 2u);
    EXPECT_EQ(r.StoredNames(false), (std::vector<std::u16string>{u"p0", u"p1"}));
  });
}

// The store's entries are not in name order, as after papers were added and
// renamed: a deletion by position would point the items at other entries.
TEST(NamedPaperItemListTest, DeletingSelectedPapersKeepsEveryOtherItemOnItsOwnEntry) {
  OnNewThread([] {
    // By name the list reads alpha, bravo, charlie, delta, but alpha has entry 1 and delta entry
    // 0. Deleting alpha by its list position, 0, would remove delta, so vStored fails for any such
    // mix-up. A paper selected twice must cost one entry, not two.
    const struct {
      const char* pszCase;
      std::vector<std::u16string> vSelected;
      std::vector<std::u16string> vStored;
    } kaCases[] = {
        {"charlie", {u"charlie"}, {u"delta", u"alpha", u"bravo"}},
        {"alpha", {u"alpha"}, {u"delta", u"charlie", u"bravo"}},
        {"delta and bravo", {u"delta", u"bravo"}, {u"alpha", u"charlie"}},
        {"bravo twice", {u"bravo", u"bravo"}, {u"delta", u"alpha", u"charlie"}},
    };
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(kr.pszCase);
      NamedPaperRig r;
      r.AddEntries(true, {u"delta", u"alpha", u"charlie", u"bravo"});
      NamedPaperItemList oList(r.m_oModel, r.Store(), true);
      oList.ReinitializeFromSettings();
      SelectedNamedPaperItems oSelected;
      // Adding does not filter duplicates, so the last case really hands over the same pointer
      // twice.
      for (const std::u16string& krstr : kr.vSelected) oSelected.AddSelectedItem(FindByName(oList, krstr));
      oList.DeleteItems(oSelected);
      EXPECT_EQ(r.StoredNames(true), kr.vStored);
      EXPECT_EQ(oList.GetSize(), kr.vStored.size());
      ExpectItemsOnTheirOwnEntries(r, oList);
    }
  });
}

TEST(NamedPaperItemListTest, AnEditedPaperReplacesTheSelectedOneAndTheOthersKeepTheirEntries) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(true, {u"delta", u"alpha", u"charlie", u"bravo"});
    NamedPaperItemList oList(r.m_oModel, r.Store(), true);
    oList.ReinitializeFromSettings();
    NamedPaperItem* poCharlie = FindByName(oList, u"charlie");
    // The copy is made from charlie and gets a provisional name. Its final name is given
    // separately in the edit below.
    OdqUniquePtr<NamedPaperItem> apoNew = NamedPaperItem::CreateCopyButWithDifferentName(*poCharlie, r.Name(u"draft"));
    SelectedNamedPaperItems oSelected;
    oSelected.AddSelectedItem(poCharlie);
    // Ownership of the new item passes to the list. The selected item is replaced by this call, so
    // poCharlie must not be used after it.
    oList.EditAndCreateNamedPaper(oSelected, r.Name(u"echo"), std::move(apoNew));
    EXPECT_EQ(ListNames(oList), (std::vector<std::u16string>{u"alpha", u"bravo", u"delta", u"echo"}));
    // The edited paper is found behind the others, not in charlie's old place 2: the old entry is
    // removed, and bravo moves from 3 to 2.
    EXPECT_EQ(r.StoredNames(true), (std::vector<std::u16string>{u"delta", u"alpha", u"bravo", u"echo"}));
    ExpectItemsOnTheirOwnEntries(r, oList);
    // A later edit through an item changes that paper.
    FindByName(oList, u"alpha")->SetNameInSettings(r.Name(u"alpha-2"));
    // Renaming through alpha's item must reach entry 1. Had the edit left the paths wrong, another
    // paper would have been renamed instead.
    EXPECT_EQ(r.StoredNames(true), (std::vector<std::u16string>{u"delta", u"alpha-2", u"bravo", u"echo"}));
  });
}

TEST(NamedPaperItemListTest, EditingAnyNumberButOnePaperIsReportedAndChangesNothing) {
  OnNewThread([] {
    // An empty selection breaks the assertion about it and is also reported as not being a single
    // paper. Two selected papers satisfy the assertion, so only the second report is expected.
    const struct {
      const char* pszCase;
      std::vector<std::u16string> vSelected;
      size_t cAsserts;
    } kaCases[] = {{"none", {}, 1}, {"two", {u"a", u"b"}, 0}};
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(kr.pszCase);
      NamedPaperRig r;
      r.AddEntries(true, {u"a", u"b"});
      NamedPaperItemList oList(r.m_oModel, r.Store(), true);
      oList.ReinitializeFromSettings();
      SelectedNamedPaperItems oSelected;
      for (const std::u16string& krstr : kr.vSelected) oSelected.AddSelectedItem(FindByName(oList, krstr));
      // Cleared right before the call, so the exact counts below are not raised by the set-up.
      recordedreports::ClearReports();
      oList.EditAndCreateNamedPaper(oSelected, r.Name(u"c"), NamedPaperItem::CreateNewItem(r.Store(), r.Name(u"n")));
      EXPECT_EQ(recordedreports::CountReports(u"roSelectedItems.AreAnySelected()"), kr.cAsserts);
      EXPECT_EQ(recordedreports::CountReports(
                    u"Currently not allowing multiple NamedPapers to be edited simultaneously."),
                1u);
      EXPECT_EQ(ListNames(oList), (std::vector<std::u16string>{u"a", u"b"}));
      // The entry n comes from CreateNewItem in the argument, which writes to the store before the
      // edit is even called. The refused edit itself leaves a and b alone, and the name c appears
      // nowhere.
      EXPECT_EQ(r.StoredNames(true), (std::vector<std::u16string>{u"a", u"b", u"n"}));
    }
  });
}

TEST(NamedPaperItemListTest, ADeletionTheStoreRefusesLeavesTheListAsItWas) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(true, {u"a", u"b", u"c"});
    NamedPaperItemList oList(r.m_oModel, r.Store(), true);
    oList.ReinitializeFromSettings();
    // The store lost its last entry behind the list's back.
    r.Store().DeleteValue(r.Entry(true, 2));
    // The item c still names entry 2, but the store now ends at 1 and throws. As c must remain in
    // the list, the store's deletion has to come before the item's removal.
    EXPECT_THROW(oList.DeleteItem(FindByName(oList, u"c")), ExceptionIndexOutOfBounds);
    EXPECT_EQ(ListNames(oList), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    SelectedNamedPaperItems oSelected;
    oSelected.AddSelectedItem(FindByName(oList, u"c"));
    // Deleting by selection must keep the same order of steps as deleting one item, so the
    // exception leaves all three items here as well.
    EXPECT_THROW(oList.DeleteItems(oSelected), ExceptionIndexOutOfBounds);
    EXPECT_EQ(ListNames(oList), (std::vector<std::u16string>{u"a", u"b", u"c"}));
    // Neither failed attempt may take another entry in place of the missing one.
    EXPECT_EQ(r.StoredNames(true), (std::vector<std::u16string>{u"a", u"b"}));
  });
}

TEST(NamedPaperItemListTest, DeletingAllItemsEmptiesListAndStore) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(true, {u"a", u"b"});
    NamedPaperItemList oList(r.m_oModel, r.Store(), true);
    oList.ReinitializeFromSettings();
    // Both sides have to be emptied: a list cleared on its own would get its papers back with the
    // next rebuild.
    oList.DeleteAllItems();
    EXPECT_TRUE(oList.IsEmpty());
    EXPECT_TRUE(r.StoredNames(true).empty());
  });
}

TEST(NamedPaperItemListTest, ListsAreEqualWhenTheirNamesAreEqualPositionByPosition) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(true, {u"a", u"b", u"c"});
    // The first and the third name differ from the user papers' in letter case only, which leaves
    // x at the second position as the plain difference.
    r.AddEntries(false, {u"A", u"x", u"C"});
    NamedPaperItemList oList(r.m_oModel, r.Store(), true);
    oList.ReinitializeFromSettings();
    oList.GetNextItem().SetIsUsedInJob(true);
    const NamedPaperItemList oCopy(oList);
    EXPECT_TRUE(oCopy.HasMoreItems());
    EXPECT_FALSE(oCopy.GetNextItem().IsUsedInJob());
    EXPECT_TRUE(oList.IsEqual(oCopy));
    NamedPaperItemList oOther(r.m_oModel, r.Store(), false);
    oOther.ReinitializeFromSettings();
    EXPECT_FALSE(oList == oOther);  // x against b
    NamedPaperItemList oEmpty(r.m_oModel, r.Store(), false);
    // A list of three against one without items, so lists of different length are unequal.
    EXPECT_FALSE(oList == oEmpty);
    // Two empty lists are equal even though one is for printer papers and the other for user
    // papers. Equality looks at the items, not at the kind of list.
    EXPECT_TRUE(oEmpty == NamedPaperItemList(r.m_oModel, r.Store(), true));
    oEmpty = oList;
    EXPECT_TRUE(oEmpty == oList);
    // Equality covers the names only, so the paths are compared separately to show that the
    // assignment brought them along.
    EXPECT_EQ(ListIndexes(oEmpty), ListIndexes(oList));
  });
}

TEST(NamedPaperItemListTest, APathWithoutAnItemIndexIsReportedAndGivesZero) {
  OnNewThread([] {
    recordedreports::ClearReports();
    // The path of the whole list ends in no item index. The call reports this and falls back to 0,
    // which a caller cannot tell from a true first entry.
    EXPECT_EQ(NamedPaperItemList::GetItemIndex(NamedPaperItem::GetListFeatureIdWithContext(true)), 0u);
    EXPECT_EQ(recordedreports::CountReports(u"(kroFeatureIdWithContext.IsLeafAListOfValuesItemId())"), 1u);
    // The index is read from the path alone: 7 is returned although no paper was ever stored
    // there.
    EXPECT_EQ(NamedPaperItemList::GetItemIndex(NamedPaperRig::Entry(false, 7)), 7u);
  });
}

TEST(SelectedNamedPaperItemsTest, DeselectingKeepsTheCursorOnTheEntryItStoodOn) {
  OnNewThread([] {
    NamedPaperRig r;
    r.AddEntries(true, {u"a", u"b", u"c", u"d"});
    NamedPaperItemList oList(r.m_oModel, r.Store(), true);
    oList.ReinitializeFromSettings();
    // Of a, b, c, d, two taken puts the cursor at 2. Removing b at position 1 lowers it to 1,
    // where c now is. One taken puts it at 1: removing b leaves it there, now on c, and removing c
    // behind it leaves it on b.
    const struct {
      const char* pszCase;
      size_t cTaken;                 // items taken before the deselection
      std::u16string strDeselected;
      std::u16string strNext;
    } kaCases[] = {
        {"the item just returned", 2, u"b", u"c"},
        {"an item before it", 3, u"a", u"d"},
        {"the item at the cursor", 1, u"b", u"c"},
        {"an item after it", 1, u"c", u"b"},
    };
    for (const auto& kr : kaCases) {
      SCOPED_TRACE(kr.pszCase);
      SelectedNamedPaperItems oSelected;
      // The selection is built afresh for each case from the same list, which is never changed
      // here, so the pointers stay good throughout.
      for (const char16_t* psz : {u"a", u"b", u"c", u"d"}) oSelected.AddSelectedItem(FindByName(oList, psz));
      oSelected.ResetIndex();
      for (size_t ui = 0; ui < kr.cTaken; ++ui) oSelected.GetNextSelectedItem();
      oSelected.DeselectItem(FindByName(oList, kr.strDeselected));
      EXPECT_EQ(oSelected.GetNumberSelected(), 3u);
      // The next item may only be fetched while there is one, so the test has to stop here if the
      // cursor ran to the end.
      ASSERT_TRUE(oSelected.HasMoreSelectedItems());
      EXPECT_EQ(recordedreports::Str(oSelected.GetNextSelectedItem().GetName().GetDisplayString()), kr.strNext);
      EXPECT_FALSE(oSelected.IsSelected(FindByName(oList, kr.strDeselected)));
    }
    SelectedNamedPaperItems oSelected;
    // A null pointer returns at once, and on an empty selection there is no entry or cursor to
    // adjust.
    oSelected.DeselectItem(nullptr);
    EXPECT_FALSE(oSelected.AreAnySelected());
  });
}
