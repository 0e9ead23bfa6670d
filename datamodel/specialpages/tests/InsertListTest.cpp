// Inserts: reading both stored forms (and entries that cannot be read),
// adding after pages, moving among the inserts after one page, deleting,
// editing selected rows, and the insert page mapper's order.
#include <gtest/gtest.h>

#include <functional>

#include "InsertSummaryItem.h"
#include "SelectedSpecialPageItems.h"
#include "SpecialPagesSummaryItemList.h"
#include "SpecialPagesTestSupport.h"

namespace specialpagestests {
namespace {

// An insert list over a model's current settings, filled and unregistered
// as the services drive it.
struct InsertModel {
  Settings& Current() { return oModel.Current(); }
  // The first call reads the settings and then stops listening, so a test must store its inserts
  // before it. Whatever is written straight to the settings afterwards does not reach this list by
  // notification.
  InsertList& List() {
    if (!apoList) {
      apoList = std::make_unique<InsertList>(oModel, oModel.Current());
      apoList->ReinitializeFromSettings();
      apoList->UnregisterForChangeNotifications();
    }
    return *apoList;
  }
  // The rows of the list's summary of these inserts (index@position, or
  // index:after page@position).
  SelectedSpecialPageItems Select(const std::vector<std::string>& kvRows) {
    // The names are the outer loop and the cursor is reset for each, so rows are selected in the
    // order in which the test names them. {"2@2", "1@1"} selects the row at position 2 first.
    SpecialPagesSummaryItemList oSummary;
    List().AddSummaryItemsToSummaryItemList(oSummary);
    SelectedSpecialPageItems oSelection;
    for (const std::string& ks : kvRows)
      for (oSummary.ResetIndex(); oSummary.HasMoreItems();) {
        // The cast holds because this summary was filled by the insert list alone.
        const auto& kro = static_cast<const InsertSummaryItem&>(oSummary.GetNextItem());
        const std::string sIndex = std::to_string(kro.GetInsertItem().GetIndexInSettings());
        const std::string sPosition = "@" + std::to_string(kro.GetOrder());
        // The short name is enough while an insert has one row at that position. An insert with
        // rows after pages 0 and 7, both at position 0, would match "3@0" twice; "3:0@0" picks the
        // one after page 0.
        if (sIndex + sPosition == ks || sIndex + ":" + std::to_string(kro.GetAfterPage()) + sPosition == ks)
          oSelection.AddSelectedItem(kro);
      }
    // Catches a name that matches no row or more than one, which would otherwise make the test
    // work on a different selection than it states.
    EXPECT_EQ(oSelection.GetNumberSelected(), kvRows.size());
    return oSelection;
  }
  // A, B and C (papers X, Y, Z) after page 3 at positions 0, 1 and 2.
  void StoreThreeAfterPageThree() {
    // Each triple is after page, count and position, so {3, 1, 0} is one sheet after page 3 in
    // first place.
    StoreInsert(Current(), 0, DataModelIds::VAL_MEDIA_1, {{3, 1, 0}});
    StoreInsert(Current(), 1, DataModelIds::VAL_MEDIA_2, {{3, 1, 1}});
    StoreInsert(Current(), 2, DataModelIds::VAL_MEDIA_3, {{3, 1, 2}});
  }

  // Outlives the list, which is declared after it and was constructed with this model and its
  // settings.
  FeatureRefTestModel oModel;
  std::unique_ptr<InsertList> apoList;
};

using InsertListTest = recordedreports::RecordingTest;

TEST_F(InsertListTest, BothStoredFormsAreReadAndWhatCannotBeReadIsLeftOut) {
  struct Case {
    const char* pszWhat;
    std::function<void(Settings&)> fnStore;
    // The list as read. "4:[0@0x1 1@1x2]" means that after page 4 insert 0 stands at position 0
    // with one sheet and insert 1 at position 1 with two.
    const char* pszMapped;
    // The settings as paper, after page, count and position: "Y:4/2@1". A question mark is a
    // missing value, and brackets show an insert still in the older form, without a page list.
    const char* pszStored;  // after reading
    const char16_t* pszReport;
  } kaCases[] = {
      {"older form after an insert after its page",
       [](Settings& ro) {
         StoreInsert(ro, 0, DataModelIds::VAL_MEDIA_1, {{4, 1, 0}});
         // The older form has no position. Being read after insert 0, it goes to position 1 behind
         // it, and that position is stored with its new page list.
         StoreOlderInsert(ro, 1, DataModelIds::VAL_MEDIA_2, 4, 2);
       },
       "4:[0@0x1 1@1x2]", "X:4/1@0 Y:4/2@1", nullptr},
      {"stored positions order the entries",
       [](Settings& ro) {
         // The stored position outranks the index: insert 1 holds 0 and so comes before insert 0,
         // which holds 1.
         StoreInsert(ro, 0, DataModelIds::VAL_MEDIA_1, {{5, 1, 1}});
         StoreInsert(ro, 1, DataModelIds::VAL_MEDIA_2, {{5, 1, 0}});
       },
       "5:[1@0x1 0@1x1]", "X:5/1@1 Y:5/1@0", nullptr},
      {"an equal position goes in front",
       [](Settings& ro) {
         // Both entries hold position 1 and both keep it. Reading does not renumber, neither in
         // the list nor in the settings.
         StoreInsert(ro, 0, DataModelIds::VAL_MEDIA_1, {{2, 1, 1}, {2, 1, 1}});
       },
       "2:[0@1x1 0@1x1]", "X:2/1@1,2/1@1", nullptr},
      {"no position: last",
       [](Settings& ro) {
         // The second entry gets position 1 in the list only. In the settings its position stays
         // missing, so reading alone does not write it.
         StoreInsert(ro, 0, DataModelIds::VAL_MEDIA_1, {{3, 1, 0}, {3, 2, kMissing}});
       },
       "3:[0@0x1 0@1x2]", "X:3/1@0,3/2@?", nullptr},
      {"no count: one sheet",
       [](Settings& ro) {
         StoreInsert(ro, 0, DataModelIds::VAL_MEDIA_1, {{3, kMissing, 0}});
       },
       "3:[0@0x1]", "X:3/?@0", nullptr},
      {"no after page: left out",
       [](Settings& ro) {
         // Only the broken entry is dropped; the other entry of the same insert is still read, and
         // both remain in the settings.
         StoreInsert(ro, 0, DataModelIds::VAL_MEDIA_1, {{3, 1, 0}, {kMissing, 1, 1}});
       },
       "3:[0@0x1]", "X:3/1@0,?/1@1", u"Page entry 1 of insert 0 has no after page; it is left out."},
      {"negative count: left out",
       [](Settings& ro) {
         StoreInsert(ro, 0, DataModelIds::VAL_MEDIA_1, {{3, -2, 0}});
       },
       "", "X:3/-2@0", u"Page entry 0 of insert 0 has a negative count; it is left out."},
      {"older form without count",
       [](Settings& ro) {
         // The brackets in the expected text show that an older insert that cannot be read is not
         // converted: it keeps its form and its values.
         StoreInsert(ro, 0, DataModelIds::VAL_MEDIA_1, {{3, 1, 0}});
         StoreOlderInsert(ro, 1, DataModelIds::VAL_MEDIA_2, 4, kMissing);
       },
       "3:[0@0x1]", "X:3/1@0 Y:(4/?)",
       u"Insert 1 has neither a page list nor an after page and count; it is left out of the list."},
      {"older form without after page",
       [](Settings& ro) {
         // The unreadable insert comes first here. The one behind it still goes by index 1, its
         // place in the settings, not by its place among the inserts that were read.
         StoreOlderInsert(ro, 0, DataModelIds::VAL_MEDIA_2, kMissing, 2);
         StoreInsert(ro, 1, DataModelIds::VAL_MEDIA_1, {{3, 1, 0}});
       },
       "3:[1@0x1]", "Y:(?/2) X:3/1@0",
       u"Insert 0 has neither a page list nor an after page and count; it is left out of the list."},
      {"older form with a negative after page",
       [](Settings& ro) {
         StoreInsert(ro, 0, DataModelIds::VAL_MEDIA_1, {{3, 1, 0}});
         StoreOlderInsert(ro, 1, DataModelIds::VAL_MEDIA_2, -4, 2);
       },
       "3:[0@0x1]", "X:3/1@0 Y:(-4/2)",
       u"Insert 1 has a negative after page or count; it is left out of the list."},
      {"older form with a negative count",
       [](Settings& ro) {
         StoreInsert(ro, 0, DataModelIds::VAL_MEDIA_1, {{3, 1, 0}});
         StoreOlderInsert(ro, 1, DataModelIds::VAL_MEDIA_2, 4, -1);
       },
       "3:[0@0x1]", "X:3/1@0 Y:(4/-1)",
       u"Insert 1 has a negative after page or count; it is left out of the list."},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::ClearReports();
    InsertModel o;
    c.fnStore(o.Current());
    // List is first called here, and that call reads the inserts and converts older ones. The
    // stored text on the next line depends on this order.
    EXPECT_EQ(Mapped(o.List()), c.pszMapped);
    EXPECT_EQ(StoredInserts(o.Current()), c.pszStored);
    if (c.pszReport != nullptr) {
      EXPECT_EQ(CountReports(c.pszReport), 1u);
    }
  }
  // The older form keeps its root values.
  InsertModel o;
  StoreOlderInsert(o.Current(), 0, DataModelIds::VAL_MEDIA_2, 4, 2);
  o.List();
  // The conversion adds a page list but leaves the count and the after page at the root of the
  // insert, as they were.
  EXPECT_EQ(StoredInteger(o.Current(), SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 0u,
                                                         DataModelIds::FEAT_INSERT_COUNT)),
            "2");
  EXPECT_EQ(StoredInteger(o.Current(), SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, 0u,
                                                         DataModelIds::FEAT_INSERT_AFTER_PAGE_NUMBER)),
            "4");
}

TEST_F(InsertListTest, AddedPagesGoLastAfterTheirPageInANewOrAnEqualInsert) {
  // Insert Y already stands after page 3 at position 0. New entries after that page therefore get
  // 1 and 2, even when the page is named twice, while one after page 5 or 0 starts at 0. A
  // template without a count adds one sheet.
  struct Case {
    const char* pszWhat;
    int32_t iPaper;
    int iCount;
    std::vector<uint32_t> vPages;
    const char* pszStored;
  } kaCases[] = {
      {"new insert after 3 and 3", DataModelIds::VAL_MEDIA_1, 2, {3, 3}, "Y:3/1@0 X:3/2@1,3/2@2"},
      {"joins the equal insert", DataModelIds::VAL_MEDIA_2, kMissing, {3, 5}, "Y:3/1@0,3/1@1,5/1@0"},
      {"before the first page", DataModelIds::VAL_MEDIA_3, 4, {0}, "Y:3/1@0 Z:0/4@0"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    InsertModel o;
    StoreInsert(o.Current(), 0, DataModelIds::VAL_MEDIA_2, {{3, 1, 0}});
    SetTemplateInsert(o.Current(), c.iPaper, c.iCount);
    o.List().AddInserts(c.vPages);
    EXPECT_EQ(StoredInserts(o.Current()), c.pszStored);
    // The list and the settings must agree on the number of inserts, whether the pages made a new
    // insert or joined one.
    EXPECT_EQ(o.List().GetSize(),
              o.Current().GetNumberOfChildren(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT)));
  }
}

TEST_F(InsertListTest, SelectedRowsMoveTogetherAmongTheInsertsAfterTheirPage) {
  // Selected rows move one place as a block and keep their order among themselves. With B and C
  // promoted, A drops from 0 to 2 and the order is B, C, A, although the selection names C first.
  struct Case {
    const char* pszWhat;
    bool fPromote;
    std::vector<std::string> vRows;
    const char* pszMapped;
    const char* pszStored;
  } kaCases[] = {
      {"promote C", true, {"2@2"}, "3:[0@0x1 2@1x1 1@2x1]", "X:3/1@0 Y:3/1@2 Z:3/1@1"},
      {"promote rows at 1 and 2", true, {"2@2", "1@1"}, "3:[1@0x1 2@1x1 0@2x1]", "X:3/1@2 Y:3/1@0 Z:3/1@1"},
      {"demote rows at 0 and 1", false, {"0@0", "1@1"}, "3:[2@0x1 0@1x1 1@2x1]", "X:3/1@1 Y:3/1@2 Z:3/1@0"},
      {"demote A", false, {"0@0"}, "3:[1@0x1 0@1x1 2@2x1]", "X:3/1@1 Y:3/1@0 Z:3/1@2"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    InsertModel o;
    o.StoreThreeAfterPageThree();
    SelectedSpecialPageItems oSelection = o.Select(c.vRows);
    if (c.fPromote) {
      // Asked first because PromoteInserts requires it: rows that cannot move up make it report a
      // failed condition. DemoteInserts has the same requirement.
      EXPECT_TRUE(o.List().AreSelectedInsertsPromotable(oSelection));
      o.List().PromoteInserts(oSelection);
    } else {
      EXPECT_TRUE(o.List().AreSelectedInsertsDemotable(oSelection));
      o.List().DemoteInserts(oSelection);
    }
    // The list and the settings are both compared, as a move has to renumber the displaced rows in
    // both.
    EXPECT_EQ(Mapped(o.List()), c.pszMapped);
    EXPECT_EQ(StoredInserts(o.Current()), c.pszStored);
  }
}

TEST_F(InsertListTest, OnlyRowsAfterOnePageAwayFromTheEndCanMove) {
  InsertModel o;
  o.StoreThreeAfterPageThree();
  StoreInsert(o.Current(), 3, DataModelIds::VAL_MEDIA_4, {{5, 1, 0}, {5, 1, 1}});
  // A row at position 0 blocks promoting for the whole selection and a row in last place blocks
  // demoting. Rows after different pages, such as 3 and 5, can do neither, and an empty selection
  // can do neither.
  struct Case {
    std::vector<std::string> vRows;
    bool fPromotable, fDemotable;
  } kaCases[] = {
      {{}, false, false},
      {{"1@1"}, true, true},
      {{"0@0", "1@1"}, false, true},
      {{"1@1", "2@2"}, true, false},
      {{"1@1", "3@0"}, false, false},
      {{"3@1"}, true, false},
  };
  for (const Case& c : kaCases) {
    std::string sTrace;
    for (const std::string& ks : c.vRows) sTrace += ks + " ";
    SCOPED_TRACE(sTrace);
    const SelectedSpecialPageItems oSelection = o.Select(c.vRows);
    EXPECT_EQ(o.List().AreSelectedInsertsPromotable(oSelection), c.fPromotable);
    EXPECT_EQ(o.List().AreSelectedInsertsDemotable(oSelection), c.fDemotable);
  }
}

TEST_F(InsertListTest, DeletedRowsCloseTheirGapAndAnEmptiedInsertGoes) {
  InsertModel o;
  o.StoreThreeAfterPageThree();
  StoreInsert(o.Current(), 3, DataModelIds::VAL_MEDIA_4, {{0, 1, 0}, {7, 1, 0}});
  // Entries are counted, not inserts: three inserts with one entry and a fourth with two make 5.
  EXPECT_EQ(o.List().GetTotalInserts(), 5u);
  EXPECT_TRUE(o.List().ArePagesInsertedBeforePageOne());
  // The second name carries its page because both rows of insert 3 are at position 0, each after
  // its own page.
  SelectedSpecialPageItems oSelection = o.Select({"0@0", "3:0@0"});
  EXPECT_TRUE(o.List().DeleteItems(oSelection));
  // A had one row and goes altogether, while W keeps its entry after page 7. B and C move up to
  // positions 0 and 1.
  EXPECT_EQ(StoredInserts(o.Current()), "Y:3/1@0 Z:3/1@1 W:7/1@0");
  // With A gone the indexes shift too: B, C and W are now 0, 1 and 2.
  EXPECT_EQ(Mapped(o.List()), "3:[0@0x1 1@1x1] 7:[2@0x1]");
  EXPECT_FALSE(o.List().ArePagesInsertedBeforePageOne());
  EXPECT_EQ(o.List().GetTotalInserts(), 3u);

  SelectedSpecialPageItems oNone;
  EXPECT_FALSE(o.List().DeleteItems(oNone));
  o.List().DeleteAllItems();
  EXPECT_EQ(o.List().GetSize(), 0u);
  EXPECT_EQ(StoredInserts(o.Current()), "");
}

TEST_F(InsertListTest, EditedRowsTakeTheTemplateAndKeepTheirPlaceOrGoToTheirNewPages) {
  // A single row takes the given pages: its own page 3 keeps position 1, while pages 7 and 9 start
  // at 0 and the gap after page 3 closes. Several rows keep their places, so the page 5 given in
  // the last case has no effect.
  struct Case {
    const char* pszWhat;
    int32_t iPaper;
    std::vector<std::string> vRows;
    std::vector<uint32_t> vPages;
    const char* pszStored;
  } kaCases[] = {
      {"one row, its own page", DataModelIds::VAL_MEDIA_4, {"1@1"}, {3}, "X:3/1@0 Z:3/1@2 W:3/1@1"},
      {"one row, other pages", DataModelIds::VAL_MEDIA_4, {"1@1"}, {7, 9}, "X:3/1@0 Z:3/1@1 W:7/1@0,9/1@0"},
      {"one row joins an equal insert", DataModelIds::VAL_MEDIA_1, {"1@1"}, {3}, "X:3/1@0,3/1@1 Z:3/1@2"},
      {"two rows keep their places", DataModelIds::VAL_MEDIA_4, {"0@0", "2@2"}, {5}, "Y:3/1@1 W:3/1@0,3/1@2"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    InsertModel o;
    o.StoreThreeAfterPageThree();
    SetTemplateInsert(o.Current(), c.iPaper);
    SelectedSpecialPageItems oSelection = o.Select(c.vRows);
    o.List().EditAndCreateInserts(oSelection, c.vPages);
    EXPECT_EQ(StoredInserts(o.Current()), c.pszStored);
  }
  // One row and no pages: reported, nothing changes.
  InsertModel o;
  o.StoreThreeAfterPageThree();
  SetTemplateInsert(o.Current(), DataModelIds::VAL_MEDIA_4);
  SelectedSpecialPageItems oSelection = o.Select({"1@1"});
  o.List().EditAndCreateInserts(oSelection, {});
  EXPECT_EQ(
      CountReports(u"InsertList::EditAndCreateInserts: This method should never be called with no pages!"),
      1u);
  // The template differs from B in its paper, so an edit carried out in spite of the missing page
  // would show here as W.
  EXPECT_EQ(StoredInserts(o.Current()), "X:3/1@0 Y:3/1@1 Z:3/1@2");
}

TEST_F(InsertListTest, TheMapperMovesDeletesAndClosesGaps) {
  FeatureRefTestModel oModel;
  StoreInsert(oModel.Current(), 0, DataModelIds::VAL_MEDIA_1, {{3, 1, kMissing}});
  StoreInsert(oModel.Current(), 1, DataModelIds::VAL_MEDIA_2, {{3, 1, kMissing}});
  StoreInsert(oModel.Current(), 2, DataModelIds::VAL_MEDIA_3, {{3, 1, kMissing}, {4, 1, kMissing}});
  InsertPageMapper oMapper;
  // Constructing an item enters its page entries in the mapper. As no position is stored, the
  // order of these declarations decides the order after page 3: A, B, C.
  InsertItem oA(oModel.Current(), 0u, oMapper), oB(oModel.Current(), 1u, oMapper),
      oC(oModel.Current(), 2u, oMapper);
  auto fnOrder = [&] {
    std::string s;
    // Works only while page 3 has entries in the map, since at throws for a key that is absent.
    for (const InsertPageMapper::EntryPtr& kshpo : oMapper.GetMap().at(3))
      s += PaperName(StoredPaper(oModel.Current(), kshpo->GetInsertItem().GetFeatureIdWithContext())) +
           std::to_string(kshpo->GetOrder());
    return s;
  };
  // Unplaced entries go last; positions count per page.
  EXPECT_EQ(fnOrder(), "X0Y1Z2");
  EXPECT_EQ(oMapper.GetTotalInsertsAfterPage(3), 3u);
  EXPECT_EQ(oC.GetPageEntries()[1]->GetOrder(), 0);

  oC.PromoteInsert(oC.GetPageEntries()[0]);
  EXPECT_EQ(fnOrder(), "X0Z1Y2");
  // The move stores positions for the two entries that changed places. The entry of X and the one
  // after page 4 were not touched and still have none stored.
  EXPECT_EQ(StoredInserts(oModel.Current()), "X:3/1@? Y:3/1@2 Z:3/1@1,4/1@?");
  // B was not promoted itself, but it lost its place to C. Its position changed, so it has to
  // count as modified as well.
  EXPECT_EQ(oB.GetProcessingStatus(), SpecialPageItem::PROCESSING_STATUS_MODIFIED);

  // B is last and A is first after page 3, so neither can move: each call reports its condition
  // and the order stays.
  oB.DemoteInsert(oB.GetPageEntries()[0]);
  oA.PromoteInsert(oA.GetPageEntries()[0]);
  EXPECT_EQ(fnOrder(), "X0Z1Y2");
  EXPECT_EQ(CountReports(u"iOrderOfItemToBeDemoted"), 1u);
  EXPECT_EQ(CountReports(u"iOrderOfItemToBePromoted > 0"), 1u);

  // Kept positions leave a gap until the mapper closes it.
  oA.DeletePageEntry(oA.GetPageEntries()[0], true);
  EXPECT_EQ(fnOrder(), "Z1Y2");
  // Without entries the item is only marked. Its data is still in the settings, as the "X:3/1@?"
  // further down shows.
  EXPECT_EQ(oA.GetProcessingStatus(), SpecialPageItem::PROCESSING_STATUS_TO_BE_DELETED);
  EXPECT_TRUE(oMapper.RationalizeOrderPositionsForAllEntries());
  EXPECT_EQ(fnOrder(), "Z0Y1");
  // The result tells whether a position was changed, so a second run directly after the first
  // gives false.
  EXPECT_FALSE(oMapper.RationalizeOrderPositionsForAllEntries());
  EXPECT_EQ(StoredInserts(oModel.Current()), "X:3/1@? Y:3/1@1 Z:3/1@0,4/1@?");

  // An entry no element equals changes nothing.
  InsertPageMapper::EntryPtr shpoOther(new InsertPageMappingItem(oB, 3, 9, 0, 1));
  // Page and position are those of B's entry, but the 9 stands where that entry has a count of 1,
  // so the two are not equal and nothing is deleted.
  oMapper.DeleteInsert(shpoOther, false);
  EXPECT_EQ(CountReports(u"bFoundItemToDelete"), 1u);
  oB.DeletePageEntry(oB.GetPageEntries()[0], false);
  EXPECT_EQ(fnOrder(), "Z0");
  // A page without entries is answered with 0 and needs no check beforehand.
  EXPECT_EQ(oMapper.GetTotalInsertsAfterPage(7), 0u);
}

// The failed checks of the mapper and the list report their conditions as
// written, blanks included, once each.
TEST_F(InsertListTest, FailedChecksReportTheirConditionsAsWritten) {
  struct Case {
    const char* pszWhat;
    // The mapper cases use the separate mapper with its items A and B; the list cases use the
    // model and its own list. Each case works on one of the two.
    std::function<void(InsertModel&, InsertPageMapper&, InsertItem&, InsertItem&)> fnRun;
    const char16_t* pszCondition;
  } kaCases[] = {
      {"delete after a page without inserts",
       [](InsertModel&, InsertPageMapper& ro, InsertItem& roA, InsertItem& roB) {
         ro.DeleteInsert(InsertPageMapper::EntryPtr(new InsertPageMappingItem(roB, 8, 1, 0, 0)), false);
       },
       u"( itMap != m_oInsertPageOrderMap.end() )"},
      {"delete an entry no element equals",
       [](InsertModel&, InsertPageMapper& ro, InsertItem& roA, InsertItem& roB) {
         ro.DeleteInsert(InsertPageMapper::EntryPtr(new InsertPageMappingItem(roB, 3, 9, 0, 1)), false);
       },
       u"( bFoundItemToDelete )"},
      {"promote the first",
       [](InsertModel&, InsertPageMapper& ro, InsertItem& roA, InsertItem& roB) {
         // Position 0 is refused by the first check, although B itself stands at position 1 in the
         // mapper.
         ro.PromoteInsert(InsertPageMapper::EntryPtr(new InsertPageMappingItem(roB, 3, 1, 0, 0)));
       },
       u"( iOrderOfItemToBePromoted > 0 )"},
      {"promote after a page without inserts",
       [](InsertModel&, InsertPageMapper& ro, InsertItem& roA, InsertItem& roB) {
         ro.PromoteInsert(InsertPageMapper::EntryPtr(new InsertPageMappingItem(roB, 8, 1, 0, 1)));
       },
       u"( itMap != m_oInsertPageOrderMap.end() )"},
      {"promote at a position its element does not hold",
       [](InsertModel&, InsertPageMapper& ro, InsertItem& roA, InsertItem& roB) {
         // Deleting B with positions kept leaves A at 0 and C at 2. The second element is then C,
         // whose position 2 does not match the 1 asked for.
         ro.DeleteInsert(roB.GetPageEntries()[0], true);
         ro.PromoteInsert(InsertPageMapper::EntryPtr(new InsertPageMappingItem(roB, 3, 1, 0, 1)));
       },
       u"( shpoItemToBePromoted->GetOrder() == shpoInsert->GetOrder() )"},
      {"demote the last",
       [](InsertModel&, InsertPageMapper& ro, InsertItem& roA, InsertItem& roB) {
         // With three entries the last position is 2, and 2 is not less than 3 - 1.
         ro.DemoteInsert(InsertPageMapper::EntryPtr(new InsertPageMappingItem(roB, 3, 1, 0, 2)));
       },
       u"( iOrderOfItemToBeDemoted < (int)(itMap->second.size()-1) )"},
      {"demote after a page without inserts",
       [](InsertModel&, InsertPageMapper& ro, InsertItem& roA, InsertItem& roB) {
         ro.DemoteInsert(InsertPageMapper::EntryPtr(new InsertPageMappingItem(roB, 8, 1, 0, 0)));
       },
       u"( itMap != m_oInsertPageOrderMap.end() )"},
      {"demote at a position its element does not hold",
       [](InsertModel&, InsertPageMapper& ro, InsertItem& roA, InsertItem& roB) {
         // With A gone and positions kept, the first element is B at position 1. Position 0 passes
         // the check for the last place but not the comparison with that element.
         ro.DeleteInsert(roA.GetPageEntries()[0], true);
         ro.DemoteInsert(InsertPageMapper::EntryPtr(new InsertPageMappingItem(roB, 3, 1, 0, 0)));
       },
       u"( shpoItemToBeDemoted->GetOrder() == shpoInsert->GetOrder() )"},
      {"promote rows that cannot move up",
       [](InsertModel& ro, InsertPageMapper&, InsertItem&, InsertItem&) {
         SelectedSpecialPageItems oSelection = ro.Select({"0@0"});
         ro.List().PromoteInserts(oSelection);
       },
       u"(AreSelectedInsertsPromotable( roSelectedItems ))"},
      {"demote rows that cannot move down",
       [](InsertModel& ro, InsertPageMapper&, InsertItem&, InsertItem&) {
         SelectedSpecialPageItems oSelection = ro.Select({"2@2"});
         ro.List().DemoteInserts(oSelection);
       },
       u"(AreSelectedInsertsDemotable( roSelectedItems ))"},
      {"edit without a selected row",
       [](InsertModel& ro, InsertPageMapper&, InsertItem&, InsertItem&) {
         SelectedSpecialPageItems oNone;
         ro.List().EditAndCreateInserts(oNone, {5});
       },
       u"roSelectedItems.AreAnySelected()"},
      {"edit without pages",
       [](InsertModel& ro, InsertPageMapper&, InsertItem&, InsertItem&) {
         SelectedSpecialPageItems oSelection = ro.Select({"1@1"});
         ro.List().EditAndCreateInserts(oSelection, {});
       },
       u"krvulPages.size() > 0"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    InsertModel o;
    o.StoreThreeAfterPageThree();
    InsertPageMapper oMapper;
    // C is not handed to the cases, but constructing it gives page 3 its third entry, on which the
    // cases about the last place and the gaps depend.
    InsertItem oA(o.Current(), 0u, oMapper), oB(o.Current(), 1u, oMapper), oC(o.Current(), 2u, oMapper);
    // Cleared after the setup, so that what is counted below was reported by the case itself.
    recordedreports::ClearReports();
    c.fnRun(o, oMapper, oA, oB);
    // The text searched for includes the label, the tab and the line end, so the condition must
    // match in full and not as part of a longer one.
    EXPECT_EQ(CountReports((u"Failed Condition:\t" + std::u16string(c.pszCondition) + u"\r\n").c_str()), 1u);
  }
}

TEST_F(InsertListTest, TheUpgradeMergesEqualInsertsIntoTheFirst) {
  InsertModel o;
  StoreOlderInsert(o.Current(), 0, DataModelIds::VAL_MEDIA_1, 2, 1);
  StoreInsert(o.Current(), 1, DataModelIds::VAL_MEDIA_2, {{5, 1, 0}});
  StoreOlderInsert(o.Current(), 2, DataModelIds::VAL_MEDIA_1, 9, 3);
  InsertList oList(o.oModel, o.Current());
  oList.UnregisterForChangeNotifications();
  oList.UpgradeListDataInSettings();
  // The upgrade works on the settings directly. This list was not read from them beforehand, and
  // the upgrade does not fill it.
  EXPECT_EQ(oList.GetSize(), 0u);
  // Inserts 0 and 2 both use paper X, so the location after page 9 with three sheets moves into
  // insert 0 and insert 2 disappears. Its position is 0, as positions count per page.
  EXPECT_EQ(StoredInserts(o.Current()), "X:2/1@0,9/3@0 Y:5/1@0");
}

// Sound form: imported data can hold a duplicate that cannot be read; it is
// kept and reported, and the upgrade finishes.
TEST_F(InsertListTest, AnUnreadableDuplicateStaysAndTheUpgradeFinishes) {
  struct Case {
    const char* pszWhat;
    int iAfterPage, iCount;
    const char* pszStored;
  } kaCases[] = {
      {"no count", 9, kMissing, "X:2/1@0 Y:5/1@0 X:(9/?)"},
      {"negative after page", -9, 3, "X:2/1@0 Y:5/1@0 X:(-9/3)"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::ClearReports();
    InsertModel o;
    StoreOlderInsert(o.Current(), 0, DataModelIds::VAL_MEDIA_1, 2, 1);
    StoreInsert(o.Current(), 1, DataModelIds::VAL_MEDIA_2, {{5, 1, 0}});
    StoreOlderInsert(o.Current(), 2, DataModelIds::VAL_MEDIA_1, c.iAfterPage, c.iCount);
    InsertList oList(o.oModel, o.Current());
    oList.UnregisterForChangeNotifications();
    oList.UpgradeListDataInSettings();
    // Insert 2 equals insert 0 in its paper but keeps its own place and its older form, shown by
    // the brackets. Insert 0 is still converted to a page list.
    EXPECT_EQ(StoredInserts(o.Current()), c.pszStored);
    // Exactly one report shows that the unreadable item is visited once and does not keep the
    // merging going.
    EXPECT_EQ(CountReports(u"The locations of item 2 cannot be read; it is kept as it is stored."), 1u);
  }
}

TEST_F(InsertListTest, RowsShowTheirAfterPageAndOrderByPosition) {
  InsertModel o;
  // One insert with three entries gives three rows, two of them after page 12.
  StoreInsert(o.Current(), 0, DataModelIds::VAL_MEDIA_1, {{0, 2, 0}, {12, 5, 0}, {12, 1, 1}});
  SpecialPagesSummaryItemList oSummary;
  o.List().AddSummaryItemsToSummaryItemList(oSummary);
  ASSERT_EQ(oSummary.GetSize(), 3u);
  const auto& kroFirst = static_cast<const InsertSummaryItem&>(*oSummary.GetItemList()[0]);
  const auto& kroTwelve = static_cast<const InsertSummaryItem&>(*oSummary.GetItemList()[1]);
  const auto& kroLater = static_cast<const InsertSummaryItem&>(*oSummary.GetItemList()[2]);
  // The row before the first page shows no number: after page 0 gives an empty text.
  EXPECT_EQ(Narrow(kroFirst.GetPagesControlString()), "");
  EXPECT_EQ(Narrow(kroTwelve.GetPagesControlString()), "12");
  EXPECT_EQ(kroTwelve.GetQuantity(), 5u);
  // Both rows follow page 12, so the position decides: 0 comes before 1, whatever the counts 5 and
  // 1.
  EXPECT_TRUE(kroTwelve.LessThan(kroLater));
  EXPECT_FALSE(kroLater.LessThan(kroTwelve));
  EXPECT_TRUE(kroTwelve.IsEqual(*kroTwelve.CloneItem()));
  EXPECT_FALSE(kroTwelve.IsEqual(kroLater));
  // Compares addresses: the row refers to the item the list owns and not to a copy, so the list
  // has to outlive its rows.
  EXPECT_EQ(&kroTwelve.GetSpecialPageItem(), o.List().GetItems()[0].get());
  // One entry counts once, whatever its quantity.
  EXPECT_EQ(o.List().GetTotalInserts(), 3u);
}

}  // namespace
}  // namespace specialpagestests
