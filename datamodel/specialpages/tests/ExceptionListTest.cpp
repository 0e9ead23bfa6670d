// Exception pages: adding the dialog's exception takes its pages from the
// others and joins an exception with the same settings; editing selected
// rows; deleting; the rows of the summary; and stored exceptions that
// cannot be read.
#include <gtest/gtest.h>

#include <algorithm>

#include "ExceptionSummaryItem.h"
#include "SelectedSpecialPageItems.h"
#include "SpecialPagesSummaryItemList.h"
#include "SpecialPagesTestSupport.h"

namespace specialpagestests {
namespace {

std::vector<PageRange> Pages(std::initializer_list<PageRange> k) { return std::vector<PageRange>(k); }

// An exception list over a model's current settings, filled and unregistered
// as the services drive it.
struct ExceptionModel {
  ExceptionModel() {
    StoreException(oModel.Current(), 0, DataModelIds::VAL_MEDIA_1, {RangeOfInteger(1, 10)});   // A
    StoreException(oModel.Current(), 1, DataModelIds::VAL_MEDIA_2, {RangeOfInteger(20, 20)});  // B
  }
  ExceptionList& List() {
    if (!apoList) {
      apoList = std::make_unique<ExceptionList>(oModel, oModel.Current());
      apoList->ReinitializeFromSettings();
      apoList->UnregisterForChangeNotifications();
    }
    return *apoList;
  }
  // The rows of the list's summary whose pages text is one of these.
  SelectedSpecialPageItems Select(const std::vector<const char*>& kPages) {
    SpecialPagesSummaryItemList oSummary;
    List().AddSummaryItemsToSummaryItemList(oSummary);
    SelectedSpecialPageItems oSelection;
    for (const char* psz : kPages)
      for (oSummary.ResetIndex(); oSummary.HasMoreItems();) {
        const SpecialPageSummaryItem& kro = oSummary.GetNextItem();
        if (Narrow(kro.GetPagesControlString()) == psz) oSelection.AddSelectedItem(kro);
      }
    return oSelection;
  }
  std::string Stored() { return StoredExceptions(oModel.Current()); }

  FeatureRefTestModel oModel;
  std::unique_ptr<ExceptionList> apoList;
};

using ExceptionListTest = recordedreports::RecordingTest;

TEST_F(ExceptionListTest, AddedPagesLeaveTheOtherExceptionsAndJoinOneWithTheSameSettings) {
  struct Case {
    const char* pszWhat;
    int32_t iPaper;
    std::vector<PageRange> vPages;
    const char* pszStored;
  } kaCases[] = {
      {"paper Y joins B", DataModelIds::VAL_MEDIA_2, Pages({{5, 6}}), "X:1-4,7-10 Y:5-6,20"},
      {"paper Z takes all of A", DataModelIds::VAL_MEDIA_3, Pages({{1, 10}}), "Y:20 Z:1-10"},
      {"paper X adds to A", DataModelIds::VAL_MEDIA_1, Pages({{20, 22}}), "X:1-10,20-22"},
      {"paper Z over both", DataModelIds::VAL_MEDIA_3, Pages({{9, 11}, {18, 25}}), "X:1-8 Z:9-11,18-25"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    ExceptionModel o;
    SetTemporaryException(o.oModel.Current(), c.iPaper);
    o.List().AddExceptions(c.vPages);
    EXPECT_EQ(o.Stored(), c.pszStored);
    // The list was rebuilt from what is stored.
    EXPECT_EQ(o.List().GetSize(),
              o.oModel.Current().GetNumberOfChildren(SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION)));
    for (const OdqSharedPtr<ExceptionItem>& kshpo : o.List().GetItems())
      EXPECT_EQ(kshpo->GetProcessingStatus(), SpecialPageItem::PROCESSING_STATUS_UNCHANGED);
  }
}

// An exception added without pages is refused with a report and stores
// nothing: stored, it was left out of the list read back, and the user's
// later pages with its settings joined it unseen.
TEST_F(ExceptionListTest, AnExceptionAddedWithoutPagesStoresNothingAndLaterPagesShow) {
  ExceptionModel o;
  SetTemporaryException(o.oModel.Current(), DataModelIds::VAL_MEDIA_3);
  o.List().AddExceptions(Pages({}));
  EXPECT_EQ(o.Stored(), "X:1-10 Y:20");
  EXPECT_EQ(recordedreports::CountReports(u"An exception page was added without pages; nothing is stored."), 1u);
  // The dialog opened again reads the list anew.
  o.apoList.reset();
  SetTemporaryException(o.oModel.Current(), DataModelIds::VAL_MEDIA_3);
  o.List().AddExceptions(Pages({{5, 6}}));
  EXPECT_EQ(o.Stored(), "X:1-4,7-10 Y:20 Z:5-6");
  // The list read back shows every stored exception, the new pages among them.
  o.List().ReinitializeFromSettings();
  EXPECT_EQ(o.List().GetSize(), 3u);
  SpecialPagesSummaryItemList oSummary;
  o.List().AddSummaryItemsToSummaryItemList(oSummary);
  std::vector<std::string> vRows;
  for (oSummary.ResetIndex(); oSummary.HasMoreItems();)
    vRows.push_back(Narrow(oSummary.GetNextItem().GetPagesControlString()));
  EXPECT_NE(std::find(vRows.begin(), vRows.end(), "5-6"), vRows.end());
}

TEST_F(ExceptionListTest, EditingRowsReplacesTheirRangesOrMovesThemToTheEditedSettings) {
  struct Case {
    const char* pszWhat;
    std::vector<RangeOfInteger> vA;  // paper X
    int32_t iPaper;                  // of the dialog
    std::vector<const char*> vRows;
    std::vector<PageRange> vPages;
    const char* pszStored;
  } kaCases[] = {
      // One row: the exception takes the dialog's pages in place of the row's.
      {"one row, same settings",
       {RangeOfInteger(1, 3), RangeOfInteger(7, 9)},
       DataModelIds::VAL_MEDIA_1,
       {"1-3"},
       Pages({{4, 5}}),
       "X:4-5,7-9 Y:20"},
      {"one row, new settings",
       {RangeOfInteger(1, 3), RangeOfInteger(7, 9)},
       DataModelIds::VAL_MEDIA_3,
       {"7-9"},
       Pages({{30, 30}}),
       "X:1-3 Y:20 Z:30"},
      // Two rows of one exception to the same new settings: one new exception with both ranges.
      {"two rows, new settings",
       {RangeOfInteger(1, 3), RangeOfInteger(7, 9)},
       DataModelIds::VAL_MEDIA_3,
       {"1-3", "7-9"},
       Pages({}),
       "Y:20 Z:1-3,7-9"},
      // Rows whose edited settings equal an untouched exception join it; the
      // pages given are taken only from the selected exceptions.
      {"two rows join B",
       {RangeOfInteger(1, 3), RangeOfInteger(7, 9)},
       DataModelIds::VAL_MEDIA_2,
       {"1-3", "7-9"},
       Pages({{20, 20}}),
       "Y:1-3,7-9,20"},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    ExceptionModel o;
    o.oModel.Current().SetListOfRangeValues(
        SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, 0u, DataModelIds::FEAT_PAGES), c.vA);
    SetTemporaryException(o.oModel.Current(), c.iPaper);
    SelectedSpecialPageItems oSelection = o.Select(c.vRows);
    ASSERT_EQ(oSelection.GetNumberSelected(), c.vRows.size());
    o.List().EditAndCreateExceptions(oSelection, c.vPages);
    EXPECT_EQ(o.Stored(), c.pszStored);
  }
}

TEST_F(ExceptionListTest, DeletingRowsRemovesTheirRangesAndEmptyExceptions) {
  ExceptionModel o;
  o.oModel.Current().SetListOfRangeValues(
      SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, 0u, DataModelIds::FEAT_PAGES),
      {RangeOfInteger(1, 3), RangeOfInteger(5, 5)});
  StoreException(o.oModel.Current(), 1, DataModelIds::VAL_MEDIA_2, {RangeOfInteger(7, 9)});
  EXPECT_EQ(o.List().GetTotalPageRanges(), 3u);

  SelectedSpecialPageItems oSelection = o.Select({"5", "7-9"});
  std::vector<const ExceptionSummaryItem*> vRows;
  for (oSelection.ResetIndex(); oSelection.HasMoreSelectedItems();)
    vRows.push_back(dynamic_cast<const ExceptionSummaryItem*>(&oSelection.GetNextSelectedItem()));
  EXPECT_TRUE(o.List().DeleteItems(vRows));
  EXPECT_EQ(o.Stored(), "X:1-3");
  EXPECT_EQ(Items(o.List()), "0:1-3");
  EXPECT_FALSE(o.List().DeleteItems({}));

  o.List().DeleteAllItems();
  EXPECT_EQ(o.List().GetSize(), 0u);
  EXPECT_EQ(o.Stored(), "");
}

TEST_F(ExceptionListTest, RowsShowOneRangeEachAndOrderByTheirRange) {
  ExceptionModel o;
  const ExceptionItem& kroItem = *o.List().GetItems().front();
  const ExceptionSummaryItem oA(kroItem, PageRange(3, 5));
  const ExceptionSummaryItem oB(kroItem, PageRange(3, 5));
  const ExceptionSummaryItem oC(kroItem, PageRange(3, 6));
  EXPECT_TRUE(oA.IsEqual(oB));
  EXPECT_FALSE(oA.LessThan(oB));
  EXPECT_FALSE(oB.LessThan(oA));
  EXPECT_TRUE(oA.LessThan(oC));
  EXPECT_EQ(Narrow(oC.GetPagesControlString()), "3-6");
  EXPECT_EQ(Narrow(ExceptionSummaryItem(kroItem, PageRange(7, 7)).GetPagesControlString()), "7");
  EXPECT_EQ(oA.GetStartingPage(), 3u);
  EXPECT_EQ(&oA.CloneItem()->GetSpecialPageItem(), &kroItem);
  EXPECT_TRUE(ExceptionSummaryItem::IsAnInstanceOf(oA));
}

// Sound form: a stored exception whose pages cannot be read is left out of
// the list and reported; the rebuild goes on with the others.
TEST_F(ExceptionListTest, StoredExceptionsWhosePagesCannotBeReadAreLeftOut) {
  struct Case {
    const char* pszWhat;
    std::vector<RangeOfInteger> vPages;  // none: "pages" missing
    bool fReported;
  } kaCases[] = {
      {"negative lower bound", {RangeOfInteger(-4, 3)}, true},
      {"both bounds negative", {RangeOfInteger(2, 3), RangeOfInteger(-9, -2)}, true},
      {"no pages", {}, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    recordedreports::ClearReports();
    ExceptionModel o;
    if (c.vPages.empty()) {
      SetOption(o.oModel.Current(),
                SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, 2u, DataModelIds::FEAT_MEDIA),
                DataModelIds::VAL_MEDIA_3);
    } else {
      SetOption(o.oModel.Current(),
                SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, 2u, DataModelIds::FEAT_MEDIA),
                DataModelIds::VAL_MEDIA_3);
      o.oModel.Current().SetListOfRangeValues(
          SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, 2u, DataModelIds::FEAT_PAGES), c.vPages);
    }
    EXPECT_EQ(Items(o.List()), "0:1-10 1:20");
    EXPECT_EQ(CountReports(u"The pages of exception 2 cannot be read; it is left out of the list."),
              c.fReported ? 1u : 0u);
    // It stays in the settings.
    EXPECT_EQ(o.oModel.Current().GetNumberOfChildren(SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION)),
              3u);
  }
  // A range stored inverted is kept in order by the store, and read so.
  ExceptionModel o;
  o.oModel.Current().SetListOfRangeValues(
      SettingIdentifier(DataModelIds::FEAT_PAGE_EXCEPTION, 1u, DataModelIds::FEAT_PAGES),
      {RangeOfInteger(9, 3)});
  EXPECT_EQ(Items(o.List()), "0:1-10 1:3-9");
}

}  // namespace
}  // namespace specialpagestests
