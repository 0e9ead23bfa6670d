// The special-pages summary: every kind's rows in job order, the rows of
// one kind the job ticket is written from, and the user's selection of rows.
#include <gtest/gtest.h>

#include "CoverSummaryItem.h"
#include "Covers.h"
#include "ExceptionSummaryItem.h"
#include "InsertSummaryItem.h"
#include "SelectedSpecialPageItems.h"
#include "SpecialPagesServices.h"
#include "SpecialPagesSummaryItemList.h"
#include "SpecialPagesTestSupport.h"

namespace specialpagestests {
namespace {

// "front 1-2 3-5 insert3 back": the rows in order.
std::string Rows(const SpecialPagesSummaryItemList& kroSummary) {
  std::string s;
  // The list keeps the position of the walk itself and lets it move even through a const
  // reference. Rewinding first makes the result independent of an earlier walk, but two walks over
  // one list cannot overlap.
  for (kroSummary.ResetIndex(); kroSummary.HasMoreItems();) {
    const SpecialPageSummaryItem& kro = kroSummary.GetNextItem();
    s += s.empty() ? "" : " ";
    // There is no default: a kind missing here would add no text of its own, and the comparison
    // with the expected rows would show it.
    switch (kro.GetSamePageOrderEnum()) {
      case SpecialPageSummaryItem::ORDER_FRONT_COVER:
        s += "front";
        break;
      case SpecialPageSummaryItem::ORDER_EXCEPTION:
        s += Narrow(kro.GetPagesControlString());
        break;
      case SpecialPageSummaryItem::ORDER_INSERT:
        // Paper, count and place are left out, so two inserts at page 3 both read insert3.
        s += "insert" + std::to_string(kro.GetStartingPage());
        break;
      case SpecialPageSummaryItem::ORDER_BACK_COVER:
        s += "back";
        break;
    }
  }
  return s;
}

// The tests store special pages first and then call Services(), which builds one object for the
// whole test. The summaries are filled from it, and Rows() turns them into a line of text to
// compare.
class SpecialPagesSummaryTest : public SpecialPagesTest {
 protected:
  void SetUp() override {
    SpecialPagesTest::SetUp();
    m_oModel.Support({DataModelIds::FEAT_COVER_OPTIONS, DataModelIds::FEAT_COVER_FRONT,
                      DataModelIds::FEAT_COVER_BACK});
  }
  // A front cover, exceptions 1-2 and 3-5, an insert after page 3, a back cover.
  void StoreAllKinds() {
    // Stored against the job order on purpose, the back cover first, 3-5 before 1-2 and the front
    // cover last, so that rows in the right order can come only from sorting.
    SetOption(Current(), SettingIdentifier(DataModelIds::FEAT_COVER_BACK, DataModelIds::FEAT_COVER_TYPE),
              DataModelIds::VAL_COVER_TYPE_PRINT_BACK);
    StoreInsert(Current(), 0, DataModelIds::VAL_MEDIA_1, {{3, 1, 0}});
    StoreException(0, DataModelIds::VAL_MEDIA_2, {RangeOfInteger(3, 5)});
    StoreException(1, DataModelIds::VAL_MEDIA_3, {RangeOfInteger(1, 2)});
    SetOption(Current(), SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_COVER_TYPE),
              DataModelIds::VAL_COVER_TYPE_PRINT_FRONT);
  }
  SpecialPagesServices& Services() {
    if (!m_apoServices)
      m_apoServices = std::make_unique<SpecialPagesServices>(m_oModel.GetFeatureRefComponents(), Current());
    return *m_apoServices;
  }
  std::unique_ptr<SpecialPagesServices> m_apoServices;
};

TEST_F(SpecialPagesSummaryTest, RowsOfTheChosenKindsStandInJobOrder) {
  StoreAllKinds();
  struct Case {
    bool fCovers, fExceptions, fInserts;
    const char* pszRows;
  } kaCases[] = {
      {true, true, true, "front 1-2 3-5 insert3 back"},
      {false, true, true, "1-2 3-5 insert3"},
      {true, false, false, "front back"},
      {false, false, true, "insert3"},
      {false, false, false, ""},
  };
  // Shared by all the cases, so a row left over from the case before would show up in the text.
  SpecialPagesSummaryItemList oSummary;
  for (const Case& c : kaCases) {
    SCOPED_TRACE(testing::Message() << c.fCovers << c.fExceptions << c.fInserts);
    // Populating again leaves only the new rows.
    oSummary.PopulateFromSpecialPages(Services(), c.fCovers, c.fExceptions, c.fInserts);
    EXPECT_EQ(Rows(oSummary), c.pszRows);
    EXPECT_EQ(oSummary.IsEmpty(), *c.pszRows == 0);
  }
  // At one page an exception comes before an insert, whichever was added first.
  oSummary.PopulateFromSpecialPages(Services(), false, true, true);
  // Without covers the rows are 1-2, 3-5 and insert3, which puts the insert at index 2.
  const SpecialPageSummaryItem& kroInsert = *oSummary.GetItemList()[2];
  // A row made by hand that covers page 3 alone, so that it meets the insert at the same page and
  // only the kind can decide the order.
  const ExceptionSummaryItem oAtThree(*Services().GetExceptions().GetItems()[0], PageRange(3, 3));
  EXPECT_TRUE(oAtThree.LessThan(kroInsert));
  // Checked in both directions: an order that held both ways could not be used for sorting.
  EXPECT_FALSE(kroInsert.LessThan(oAtThree));
}

// A missing front cover must not leave an empty row ahead of the back cover.
TEST_F(SpecialPagesSummaryTest, OnlyABackCoverGivesOneRow) {
  SetOption(Current(), SettingIdentifier(DataModelIds::FEAT_COVER_BACK, DataModelIds::FEAT_COVER_TYPE),
            DataModelIds::VAL_COVER_TYPE_PRINT_BACK);
  SpecialPagesSummaryItemList oSummary;
  oSummary.PopulateFromSpecialPages(Services(), true, false, false);
  EXPECT_EQ(Rows(oSummary), "back");
}

// PopulateSummaryList() serves exceptions or inserts, one kind per call, and replaces the rows of
// the call before. It must leave the settings as they are, even where they hold an insert in the
// older form.
TEST_F(SpecialPagesSummaryTest, TheJobTicketReadsOneKindAtATimeFromTemporaryServices) {
  StoreAllKinds();
  // An insert of 2 after page 3 in the older form, next to a newer one at the same page.
  StoreOlderInsert(Current(), 1, DataModelIds::VAL_MEDIA_2, 3, 2);
  const Settings koBefore(Current());
  SpecialPagesSummaryItemList oSummary;
  // The returned object is held while the rows filled by the same call are read.
  auto apoKeep = SpecialPagesServices::PopulateSummaryList(Services(), Current(),
                                                           SpecialPageSummaryItem::ORDER_INSERT, oSummary);
  // The older insert gives a row just like the newer one, so the caller need not know the two
  // forms.
  EXPECT_EQ(Rows(oSummary), "insert3 insert3");
  apoKeep = SpecialPagesServices::PopulateSummaryList(Services(), Current(),
                                                      SpecialPageSummaryItem::ORDER_EXCEPTION, oSummary);
  EXPECT_EQ(Rows(oSummary), "1-2 3-5");
  // The settings are read, not changed (the older insert keeps its form).
  EXPECT_TRUE(Current().AreEqualValues(SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT),
                                       SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT)));
  // The brackets mark the older form, page and count without a place. Had the call upgraded the
  // settings themselves, the entry would read like X.
  EXPECT_EQ(StoredInserts(Current()), "X:3/1@0 Y:(3/2)");
  // Covers cannot be asked for this way. The request is reported and the list is left untouched,
  // which is why the exceptions of the previous call are still in it.
  apoKeep = SpecialPagesServices::PopulateSummaryList(Services(), Current(),
                                                      SpecialPageSummaryItem::ORDER_FRONT_COVER, oSummary);
  EXPECT_EQ(CountReports(u"Unexpected request!"), 1u);
  EXPECT_EQ(Rows(oSummary), "1-2 3-5");
}

// Covers the two things derived from a selection, whether its rows are of one type and their
// joined page text, and then what a copy of it shares with the original.
TEST_F(SpecialPagesSummaryTest, ASelectionKnowsItsKindsAndJoinsItsPageTexts) {
  StoreAllKinds();
  StoreException(2, DataModelIds::VAL_MEDIA_4, {RangeOfInteger(9, 9)});
  SpecialPagesSummaryItemList oSummary;
  oSummary.PopulateFromSpecialPages(Services(), true, true, true);
  ASSERT_EQ(Rows(oSummary), "front 1-2 3-5 insert3 9 back");
  const auto& kv = oSummary.GetItemList();
  // Front and back cover count as one type, and so does an empty selection. Covers have no page
  // text: a separator is put in once there is text before it, so 1-2 followed by a cover gives
  // "1-2, ", while a cover followed by 9 gives just "9".
  struct Case {
    const char* pszWhat;
    std::vector<size_t> vRows;
    bool fOneType;
    const char* pszPages;
  } kaCases[] = {
      {"nothing", {}, true, ""},
      {"cover and insert", {0, 3}, false, "3"},
      {"front and back", {0, 5}, true, ""},
      {"two ranges", {2, 4}, true, "3-5, 9"},
      {"range, insert, range", {1, 3, 4}, false, "1-2, 3, 9"},
      {"range then a cover", {1, 0}, false, "1-2, "},
      {"a cover then a range", {0, 4}, false, "9"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    SelectedSpecialPageItems oSelection;
    // Rows are added in the order listed, not in job order, and the page text follows that order,
    // as the cases with {1, 0} and {0, 4} show.
    for (size_t i : c.vRows) oSelection.AddSelectedItem(*kv[i]);
    EXPECT_EQ(oSelection.AreItemsOfOneType(), c.fOneType);
    EXPECT_EQ(Narrow(oSelection.GetPagesControlString()), c.pszPages);
    EXPECT_EQ(oSelection.AreAnySelected(), !c.vRows.empty());
    EXPECT_EQ(oSelection.GetNumberSelected(), c.vRows.size());
  }
  // A copy walks the same rows from its own first row.
  SelectedSpecialPageItems oSelection;
  oSelection.AddSelectedItem(*kv[1]);
  oSelection.AddSelectedItem(*kv[4]);
  oSelection.ResetIndex();
  // Moves the original past its first row, so that a copy taking over the position would start at
  // the wrong one.
  oSelection.GetNextSelectedItem();
  const SelectedSpecialPageItems oCopy(oSelection);
  ASSERT_TRUE(oCopy.HasMoreSelectedItems());
  // Compares addresses: the copy refers to the very same row object and does not hold a duplicate
  // of it.
  EXPECT_EQ(&oCopy.GetNextSelectedItem(), &oSelection.GetFirstSelectedItem());
  EXPECT_EQ(Narrow(oCopy.GetNextSelectedItem().GetPagesControlString()), "9");
  // Two rows were added and both have been read, so the walk of the copy ends here.
  EXPECT_FALSE(oCopy.HasMoreSelectedItems());
}

}  // namespace
}  // namespace specialpagestests
