// The special pages services: the limits of adds and edits, the caller's
// undo, deleting rows of every kind with one notification, the dialogs'
// temporary collections, moving inserts, undo, the print-time adjustments
// and the upgrade of older data.
#include <gtest/gtest.h>

#include "../../observermanager/tests/NotificationTestSupport.h"
#include "BooleanValue.h"
#include "CoverSummaryItem.h"
#include "Covers.h"
#include "Dimension.h"
#include "DimensionValue.h"
#include "ExceptionClasses.h"
#include "ExceptionSummaryItem.h"
#include "FeatureChangeId.h"
#include "InsertSummaryItem.h"
#include "SelectedSpecialPageItems.h"
#include "SpecialPagesServices.h"
#include "SpecialPagesSummaryItemList.h"
#include "SpecialPagesTestSupport.h"
#include "TransactionRef.h"

namespace specialpagestests {
namespace {

namespace DM = DataModelIds;

// The services object is made at the first Services() call and kept for the rest of the test, so
// the lists it holds carry over from one step to the next. Select() turns row numbers into a
// selection by filling the summary from those services, and Watch() starts counting deliveries at
// the point where it is called, so it has to follow the preparation and precede the action under
// test.
class SpecialPagesServicesTest : public SpecialPagesTest {
 protected:
  void SetUp() override {
    SpecialPagesTest::SetUp();
    // The base class goes first, as it prepares the model that is then told to support the covers.
    // The tests that store, list or delete covers build on this.
    m_oModel.Support({DM::FEAT_COVER_OPTIONS, DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK});
  }
  SpecialPagesServices& Services() {
    // One instance per test: a change made to the settings behind its back, such as a discarded
    // transaction, has to be followed by ReinitializeFromSettings() or ProcessUndo() on this same
    // object.
    if (!m_apoServices)
      m_apoServices = std::make_unique<SpecialPagesServices>(m_oModel.GetFeatureRefComponents());
    return *m_apoServices;
  }
  // Rows of every kind, and a selection of those whose index is listed.
  SelectedSpecialPageItems Select(std::initializer_list<size_t> kRows) {
    // The row numbers count from zero in job order across covers, exceptions and inserts together.
    // They shift when a row is added, moved or deleted, so a new selection is taken after such a
    // change.
    m_oSummary.PopulateFromSpecialPages(Services(), true, true, true);
    SelectedSpecialPageItems oSelection;
    // With at(), a wrong row number in a test throws instead of reading past the end of the list.
    for (size_t i : kRows) oSelection.AddSelectedItem(*m_oSummary.GetItemList().at(i));
    return oSelection;
  }
  // Counts the bundles the model delivers for the current settings.
  void Watch() {
    // Registered for any feature of the current settings, so changes to covers, exceptions and
    // inserts all land in the same vector and can be counted together.
    m_oModel.RegisterObserver(m_oWatcher, SettingsInstanceId(DM::SETTINGS_CURRENT),
                              SettingIdentifier(DM::FEAT_ANY), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                              DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }

  // Being a member of the derived class, it is destroyed before the base class's model, whose
  // components it was built from.
  std::unique_ptr<SpecialPagesServices> m_apoServices;
  SpecialPagesSummaryItemList m_oSummary;
  // Declared ahead of the watcher because members are initialized in declaration order and the
  // watcher's initializer takes this vector.
  std::vector<notificationtests::Delivery> m_vDeliveries;
  notificationtests::RecordingObserver m_oWatcher{m_vDeliveries, "watcher"};
};

// The insert limit is tested before anything is written, unlike the exception limit in the next
// test. A refused add therefore leaves the settings as they were and needs no undo from the
// caller.
TEST_F(SpecialPagesServicesTest, TooManyInsertsThrowBeforeAnyChange) {
  // The triples are page, count and place among the inserts at that page. Paper VAL_MEDIA_1 shows
  // as X in the stored text and VAL_MEDIA_2 as Y, so this reads X:3/1@0,4/1@0 and counts as two
  // inserts.
  StoreInsert(Current(), 0, DM::VAL_MEDIA_1, {{3, 1, 0}, {4, 1, 0}});
  SetTemplateInsert(Current(), DM::VAL_MEDIA_2);
  struct Case {
    std::vector<uint32_t> vPages;
    uint32_t uiMaximum;
    bool fThrows;
  } kaCases[] = {{{5, 6}, 3, true}, {{5}, 3, false}};
  // The order of the cases matters: the refused one must come first, since the accepted one
  // changes the stored inserts and uses up the template. With two inserts stored, adding two gives
  // 4, over the maximum of 3, while adding one gives exactly 3 and passes.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.uiMaximum);
    const std::string sBefore = StoredInserts(Current());
    if (c.fThrows) {
      // The expected text is 99 characters long, so the comparison covers both counts and leaves
      // open how the message goes on after them.
      EXPECT_EQ(
          recordedreports::MessageOf([&] { Services().AddInserts(c.vPages, c.uiMaximum); }).substr(0, 99),
          std::u16string(
              u"The number of existing inserts (2) plus the number of inserts to be added (2) exceeds "
              u"the specified")
              .substr(0, 99));
      EXPECT_EQ(StoredInserts(Current()), sBefore);
      // The template outlives the refusal, so the add can be tried again with fewer pages. The
      // next case does just that without setting it anew.
      EXPECT_TRUE(Current().IsSpecified(SettingIdentifier(DM::FEAT_UI_PAGE_INSERT_TEMP_COL)));
    } else {
      Services().AddInserts(c.vPages, c.uiMaximum);
      EXPECT_EQ(StoredInserts(Current()), "X:3/1@0,4/1@0 Y:5/1@0");
      // A successful add removes the template, so a further add would need a new one.
      EXPECT_FALSE(Current().IsSpecified(SettingIdentifier(DM::FEAT_UI_PAGE_INSERT_TEMP_COL)));
    }
  }
  // Both cases worked on the same services object: two inserts from the start and one from the
  // accepted add, with nothing left over from the refused one.
  EXPECT_EQ(Services().GetInserts().GetTotalInserts(), 3u);
}

// The exception limit can be judged only once the ranges are in place, because a new range may
// split an old one. The range 1-10 plus two new ranges looks like 3, but 5-6 cuts 1-10 into 1-4
// and 7-10, which makes 4 and exceeds the maximum of 3.
TEST_F(SpecialPagesServicesTest, TooManyExceptionsThrowAfterTheChangeAndTheCallersUndoRestores) {
  StoreException(0, DM::VAL_MEDIA_1, {RangeOfInteger(1, 10)});
  Services();
  SetTemporaryException(DM::VAL_MEDIA_2);
  // Opened before the add so that the caller has something to discard: the exception is thrown
  // with the changes already stored.
  OdqUniquePtr<TransactionRef> apoTransaction = m_oModel.GetOpenTransactionRef();
  EXPECT_THROW(Services().AddExceptions({PageRange(5, 6), PageRange(20, 21)}, 3),
               ExceptionMaximumSpecialPageItemsExceeded);
  // The settings show the full result in spite of the throw, so a caller that catches it without
  // discarding its transaction keeps all four ranges.
  EXPECT_EQ(StoredExceptions(), "X:1-4,7-10 Y:5-6,20-21");
  apoTransaction->Close(false);
  // Discarding the transaction restores the settings, and this brings the lists of the services
  // back in line with them. It has to come after the close, or it would read the four ranges
  // again.
  Services().ReinitializeFromSettings();
  EXPECT_EQ(StoredExceptions(), "X:1-10");
  EXPECT_EQ(Services().GetExceptions().GetTotalPageRanges(), 1u);
  // Equal to the maximum passes.
  SetTemporaryException(DM::VAL_MEDIA_2);
  // One added range yields three in all, 1-4, 7-10 and 5-6, which equals the maximum.
  Services().AddExceptions({PageRange(5, 6)}, 3);
  EXPECT_EQ(StoredExceptions(), "X:1-4,7-10 Y:5-6");
}

// The deletion spans three kinds of special page that are stored in different features, yet
// observers are to see one bundle and not one per kind or row.
TEST_F(SpecialPagesServicesTest, DeletingRowsOfEveryKindNotifiesOnce) {
  SetOption(Current(), SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_COVER_TYPE), DM::VAL_COVER_TYPE_PRINT_FRONT);
  SetOption(Current(), SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_COVER_TYPE), DM::VAL_COVER_TYPE_PRINT_BACK);
  SetOption(Current(), SettingIdentifier(DM::FEAT_COVER_OPTIONS), DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT);
  StoreException(0, DM::VAL_MEDIA_1, {RangeOfInteger(1, 2), RangeOfInteger(5, 5)});
  // Two inserts at the same page differ only in their place, 0 and 1, which lets the test tell
  // which of them was deleted.
  StoreInsert(Current(), 0, DM::VAL_MEDIA_2, {{3, 1, 0}, {3, 1, 1}});
  // Delivers what the preparation left pending before the watcher registers, so that the count
  // below belongs to the deletion alone.
  m_oModel.NotifyObservers();
  // Row 1 is the range 1-2, row 3 the second insert at page 3 and row 5 the back cover. The range
  // 5, the first insert and the front cover must survive.
  SelectedSpecialPageItems oSelection = Select({1, 3, 5});  // front 1-2 insert3 insert3 5 back
  ASSERT_EQ(oSelection.GetNumberSelected(), 3u);
  Watch();
  Services().DeleteItems(oSelection);
  EXPECT_EQ(m_vDeliveries.size(), 1u);
  // Range 1-2 is taken out of an exception that keeps its other range, so the exception itself
  // stays.
  EXPECT_EQ(StoredExceptions(), "X:5");
  EXPECT_EQ(StoredInserts(Current()), "Y:3/1@0");
  ValueId oOptions;
  Current().GetOptionValue(SettingIdentifier(DM::FEAT_COVER_OPTIONS), oOptions);
  // Deleting the back cover rewrites the cover option as well: both covers become front only.
  EXPECT_EQ(oOptions.GetValueEnum(), DM::VAL_COVER_OPTIONS_FRONT_ONLY);

  // Emptied so that the next count covers DeleteAllItems() and not the deletion before it.
  m_vDeliveries.clear();
  Services().DeleteAllItems();
  EXPECT_EQ(m_vDeliveries.size(), 1u);
  EXPECT_EQ(StoredExceptions(), "");
  EXPECT_EQ(StoredInserts(Current()), "");
}

// The temporary collection is where a dialog starts from: a setting on which the selected rows
// agree is carried over, one on which they differ is left unspecified, and the pages are not taken
// along.
TEST_F(SpecialPagesServicesTest, TheTemporaryCollectionsHoldWhatTheSelectedSpecialPagesShare) {
  StoreException(0, DM::VAL_MEDIA_1, {RangeOfInteger(1, 2)});
  SetOption(Current(), SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 0u, DM::FEAT_INPUT_TRAY), DM::VAL_MEDIA_2);
  StoreException(1, DM::VAL_MEDIA_1, {RangeOfInteger(5, 5)});
  SetOption(Current(), SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 1u, DM::FEAT_INPUT_TRAY), DM::VAL_MEDIA_3);
  StoreInsert(Current(), 0, DM::VAL_MEDIA_2, {{3, 3, 0}});
  const SettingIdentifier koExceptionTemp(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL);
  const SettingIdentifier koInsertTemp(DM::FEAT_UI_PAGE_INSERT_TEMP_COL);

  // Rows 0 and 2 are the two exceptions, as the insert at page 3 sorts between them. They share
  // their paper but have different trays.
  SelectedSpecialPageItems oTwo = Select({0, 2});  // 1-2 insert3 5
  Services().InitializeTempExceptionCollectionForAddOrEdit(oTwo);
  EXPECT_TRUE(Current().IsSpecified(koExceptionTemp));
  EXPECT_EQ(StoredPaper(Current(), koExceptionTemp), DM::VAL_MEDIA_1);
  // VAL_MEDIA_2 against VAL_MEDIA_3: with no common tray, the feature stays unspecified instead of
  // taking the value of the first row.
  EXPECT_FALSE(Current().IsSpecified(SettingIdentifier(koExceptionTemp).PushFeature(DM::FEAT_INPUT_TRAY)));

  SelectedSpecialPageItems oInsert = Select({1});
  Services().InitializeTempInsertCollectionForAddOrEdit(oInsert);
  EXPECT_EQ(StoredPaper(Current(), koInsertTemp), DM::VAL_MEDIA_2);
  // The first 3 of the stored triple is the page and the second the count; this reads the count.
  EXPECT_EQ(StoredInteger(Current(), SettingIdentifier(koInsertTemp).PushFeature(DM::FEAT_INSERT_COUNT)),
            "3");
  // The paper and count of the insert are there, but its page is not: the collection of pages has
  // no children.
  EXPECT_EQ(Current().GetNumberOfChildren(
                SettingIdentifier(koInsertTemp).PushFeature(DM::FEAT_PAGE_INSERTS_PAGES_COL)),
            0u);

  SelectedSpecialPageItems oNone;
  // An empty selection, as for an add, still creates the collection but without a paper, so
  // VAL_MEDIA_1 from the earlier call does not linger in it.
  Services().InitializeTempExceptionCollectionForAddOrEdit(oNone);
  EXPECT_TRUE(Current().IsSpecified(koExceptionTemp));
  EXPECT_EQ(StoredPaper(Current(), koExceptionTemp), 0);
}

// Promoting and demoting change the place of an insert among those at the same page. A selection
// holding an exception is not promotable, and promoting it all the same is reported.
TEST_F(SpecialPagesServicesTest, OnlyASelectionOfInsertsMoves) {
  StoreInsert(Current(), 0, DM::VAL_MEDIA_1, {{3, 1, 0}});
  StoreInsert(Current(), 1, DM::VAL_MEDIA_2, {{3, 1, 1}});
  StoreException(0, DM::VAL_MEDIA_3, {RangeOfInteger(1, 1)});
  // The exception at page 1 is row 0, ahead of the inserts X and Y, which are rows 1 and 2.
  SelectedSpecialPageItems oException = Select({0});
  EXPECT_FALSE(Services().AreSelectedInsertsPromotable(oException));
  Services().PromoteInserts(oException);
  EXPECT_EQ(CountReports(u"unreachable code"), 1u);
  SelectedSpecialPageItems oSecond = Select({2});
  EXPECT_TRUE(Services().AreSelectedInsertsPromotable(oSecond));
  // Y has place 1, the last at its page, so it can move up but not down.
  EXPECT_FALSE(Services().AreSelectedInsertsDemotable(oSecond));
  Services().PromoteInserts(oSecond);
  // The text stays in the order of the stored collections, so X still comes first. The move shows
  // in the places: X went from 0 to 1 and Y from 1 to 0.
  EXPECT_EQ(StoredInserts(Current()), "X:3/1@1 Y:3/1@0");
  // Row 1 is Y by now, since the rows follow the places. Demoting it restores the original order.
  SelectedSpecialPageItems oFirst = Select({1});
  Services().DemoteInserts(oFirst);
  EXPECT_EQ(StoredInserts(Current()), "X:3/1@0 Y:3/1@1");
}

// A row that is not an exception, among those edited as exceptions, is
// reported with the check's condition as written and left alone.
TEST_F(SpecialPagesServicesTest, AnInsertRowEditedAsAnExceptionIsReportedAndSkipped) {
  StoreInsert(Current(), 0, DM::VAL_MEDIA_1, {{3, 1, 0}});
  StoreException(0, DM::VAL_MEDIA_3, {RangeOfInteger(1, 1)});
  SelectedSpecialPageItems oInsert = Select({1});
  // Makes sure that row 1 is the insert, which it is because the exception at page 1 sorts before
  // it. With an exception selected, the report checked below would not be due.
  ASSERT_NE(dynamic_cast<const InsertSummaryItem*>(&oInsert.GetNextSelectedItem()), nullptr);
  Services().EditAndCreateExceptions(oInsert, {PageRange(5, 6)}, 250);
  // The condition is matched character for character, spaces, tab and line end included, so
  // rewording the check in the services breaks this test even if its behavior stays the same.
  EXPECT_EQ(CountReports(u"Failed Condition:\t( kroSummaryItem.GetSamePageOrderEnum() == "
                         u"SpecialPageSummaryItem::ORDER_EXCEPTION )\r\n"),
            1u);
  EXPECT_EQ(CountReports(u"Attempting to edit as an Exception a special page item that is not an Exception"), 1u);
  EXPECT_EQ(StoredInserts(Current()), "X:3/1@0");
}

// ProcessUndo() has to do two things: take the settings back one step and make the lists of the
// services match them again.
TEST_F(SpecialPagesServicesTest, UndoRebuildsTheListsFromTheRestoredSettings) {
  SpecialPagesServices oServices(m_oModel.GetFeatureRefComponents(), Current());
  StoreInsert(Current(), 0, DM::VAL_MEDIA_1, {{3, 1, 0}});
  OdqUniquePtr<TransactionRef> apoTransaction = m_oModel.GetOpenTransactionRef();
  SetTemplateInsert(Current(), DM::VAL_MEDIA_2);
  apoTransaction->Close(true);
  // A second transaction keeps the add apart from setting the template, so that one undo takes
  // back the add by itself.
  apoTransaction = m_oModel.GetOpenTransactionRef();
  oServices.AddInserts({5}, 250);
  apoTransaction->Close(true);
  EXPECT_EQ(oServices.GetInserts().GetTotalInserts(), 2u);
  oServices.ProcessUndo();
  EXPECT_EQ(StoredInserts(Current()), "X:3/1@0");
  // Without a rebuild the list would still count 2 here, although the settings hold a single
  // insert again.
  EXPECT_EQ(oServices.GetInserts().GetTotalInserts(), 1u);
}

// Each delete, followed in its transaction by a setting first made there (so
// the transaction holds the settings' root after the lists), comes back whole
// on Undo; a later transaction that is discarded changes nothing of that.
TEST_F(SpecialPagesServicesTest, UndoBringsBackEveryDeletedRowAlsoAfterADiscardedTransaction) {
  const struct {
    const char* pszWhat;
    // The array behind this list lives as long as kaCases because it is initialized in place.
    // Copying a case elsewhere would not prolong it.
    std::initializer_list<size_t> kRows;  // rows: front 1-2 insert3 5 8 back
    bool fAll, fDiscardedLater;
    const char* pszExceptions;
  } kaCases[] = {
      {"one range of two", {1}, false, false, "X:5 Y:8"},
      {"an exception's only range", {4}, false, false, "X:1-2,5"},
      {"a cover and an insert", {0, 2}, false, false, "X:1-2,5 Y:8"},
      {"every row", {}, true, false, ""},
      {"one range, then a discarded transaction", {1}, false, true, "X:5 Y:8"},
      {"every row, then a discarded transaction", {}, true, true, ""},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    // A model of its own for each case, so that neither settings nor undo steps of one case reach
    // the next.
    FeatureRefTestModel oModel;
    oModel.Support({DM::FEAT_COVER_OPTIONS, DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK});
    Settings& ro = oModel.Current();
    SetOption(ro, SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_COVER_TYPE), DM::VAL_COVER_TYPE_PRINT_FRONT);
    SetOption(ro, SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_COVER_TYPE), DM::VAL_COVER_TYPE_PRINT_BACK);
    SetOption(ro, SettingIdentifier(DM::FEAT_COVER_OPTIONS), DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT);
    specialpagestests::StoreException(ro, 0, DM::VAL_MEDIA_1, {RangeOfInteger(1, 2), RangeOfInteger(5, 5)});
    specialpagestests::StoreException(ro, 1, DM::VAL_MEDIA_2, {RangeOfInteger(8, 8)});
    StoreInsert(ro, 0, DM::VAL_MEDIA_3, {{3, 1, 0}});
    oModel.NotifyObservers();
    SpecialPagesServices oServices(oModel.GetFeatureRefComponents());
    // Taken before the deletion as the state that undo has to reproduce exactly.
    const std::string ksExceptions = specialpagestests::StoredExceptions(ro), ksInserts = StoredInserts(ro);
    EXPECT_EQ(ksExceptions, "X:1-2,5 Y:8");
    SpecialPagesSummaryItemList oSummary;
    oSummary.PopulateFromSpecialPages(oServices, true, true, true);
    SelectedSpecialPageItems oSelection;
    for (size_t i : k.kRows) oSelection.AddSelectedItem(*oSummary.GetItemList().at(i));
    // Puts the deletion and the setting made after it into one transaction, so a single undo must
    // revert both.
    OdqUniquePtr<TransactionRef> apoTransaction = oModel.GetOpenTransactionRef();
    if (k.fAll)
      oServices.DeleteAllItems();
    else
      oServices.DeleteItems(oSelection);
    SetInteger(ro, SettingIdentifier(DM::FEAT_INSERT_COUNT), 1);  // a new member of the root
    apoTransaction->Close(true);
    EXPECT_EQ(specialpagestests::StoredExceptions(ro), k.pszExceptions);
    // A discarded transaction must leave the settings alone and must not become the step that undo
    // takes back.
    if (k.fDiscardedLater) {
      apoTransaction = oModel.GetOpenTransactionRef();
      SetTemporaryException(DM::VAL_MEDIA_4);
      SetInteger(ro, SettingIdentifier(DM::FEAT_INSERT_AFTER_PAGE_NUMBER), 4);
      apoTransaction->Close(false);
      EXPECT_EQ(specialpagestests::StoredExceptions(ro), k.pszExceptions);
    }
    ASSERT_TRUE(oModel.CanUndo());
    // One undo is enough even for the case that deletes every row.
    oServices.ProcessUndo();
    EXPECT_EQ(specialpagestests::StoredExceptions(ro), ksExceptions);
    EXPECT_EQ(StoredInserts(ro), ksInserts);
    // The settings were compared above; this and the next checks look at the lists held by the
    // services, which must show the same rows again.
    EXPECT_EQ(Items(oServices.GetExceptions()), "0:1-2,5 1:8");
    EXPECT_EQ(oServices.GetInserts().GetTotalInserts(), 1u);
    EXPECT_TRUE(oServices.GetCovers().IsAFrontCover(false));
    EXPECT_TRUE(oServices.GetCovers().IsABackCover(false));
    // The count was first made in the undone transaction, so it has to vanish altogether and not
    // just lose its value.
    EXPECT_FALSE(ro.IsSpecified(SettingIdentifier(DM::FEAT_INSERT_COUNT)));
  }
}

// For a booklet, having both covers is reduced to the front one at print time. A back cover alone
// is left as it is, and without a booklet the option does not change.
TEST_F(SpecialPagesServicesTest, ABookletJobLosesItsBackCover) {
  struct Case {
    const char* pszWhat;
    bool fBooklet;
    int32_t iOptions;
    int32_t iAfter;
  } kaCases[] = {
      {"booklet, both covers", true, DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT, DM::VAL_COVER_OPTIONS_FRONT_ONLY},
      {"booklet, back only", true, DM::VAL_COVER_OPTIONS_BACK_ONLY, DM::VAL_COVER_OPTIONS_BACK_ONLY},
      {"no booklet", false, DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT, DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    FeatureRefTestModel oModel;
    oModel.Support({DM::FEAT_COVER_OPTIONS, DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK});
    SetOption(oModel.Current(), SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_COVER_TYPE),
              DM::VAL_COVER_TYPE_PRINT_FRONT);
    SetOption(oModel.Current(), SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_COVER_TYPE),
              DM::VAL_COVER_TYPE_PRINT_BACK);
    SetOption(oModel.Current(), SettingIdentifier(DM::FEAT_COVER_OPTIONS), c.iOptions);
    // The flag is stored in all the cases, so the last one tests an explicit false and not a
    // missing setting.
    oModel.Current().SetValue(SettingIdentifier(DM::FEAT_BOOKLET),
                              OdqUniquePtr<AttributeValue>(new BooleanValue(c.fBooklet)));
    SpecialPagesServices oServices(oModel.GetFeatureRefComponents());
    oServices.MakePrintInstructionAdjustments();
    ValueId oOptions;
    oModel.Current().GetOptionValue(SettingIdentifier(DM::FEAT_COVER_OPTIONS), oOptions);
    EXPECT_EQ(oOptions.GetValueEnum(), c.iAfter);
  }
}

// The adjustment copies the job's paper size to an insert if the size option stands for a single
// size. For mixed sizes it writes nothing and so notifies nobody.
TEST_F(SpecialPagesServicesTest, InsertsGetTheJobsPaperSizeOnlyWhenItHasOne) {
  struct Case {
    const char* pszWhat;
    int32_t iSizeOption;
    bool fSized;
  } kaCases[] = {{"one size", 6430, true}, {"mixed sizes", 6732, false}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    FeatureRefTestModel oModel;
    StoreInsert(oModel.Current(), 0, 0, {{3, 1, 0}});
    const SettingIdentifier koEffective(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
    SetOption(oModel.Current(), SettingIdentifier(koEffective).PushFeature(DM::FEAT_MEDIA_SIZE_OPTION),
              c.iSizeOption);
    // Width and height are stored in both cases, 21000 and 29700 hundredths of a millimetre, that
    // is 210 by 297 mm. The size option alone therefore decides the outcome.
    oModel.Current().SetValue(
        SettingIdentifier(koEffective).PushFeatures(DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION),
        OdqUniquePtr<AttributeValue>(
            new DimensionValue(Dimension(21000.0, Dimension::UNITS_HUNDREDTHS_OF_MMS))));
    oModel.Current().SetValue(
        SettingIdentifier(koEffective).PushFeatures(DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION),
        OdqUniquePtr<AttributeValue>(
            new DimensionValue(Dimension(29700.0, Dimension::UNITS_HUNDREDTHS_OF_MMS))));
    SpecialPagesServices oServices(oModel.GetFeatureRefComponents());
    // Clears the pending changes before the watcher registers; otherwise the preparation could be
    // counted and the expected 0 for mixed sizes would not hold.
    oModel.NotifyObservers();
    std::vector<notificationtests::Delivery> vDeliveries;
    notificationtests::RecordingObserver oWatcher(vDeliveries, "watcher");
    oModel.RegisterObserver(oWatcher, SettingsInstanceId(DM::SETTINGS_CURRENT),
                            SettingIdentifier(DM::FEAT_ANY), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                            DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    oServices.MakePrintInstructionAdjustments();
    EXPECT_EQ(oModel.Current().IsSpecified(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_MEDIA_COL)
                                               .PushFeatures(DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION)),
              c.fSized);
    // One bundle when the size is written, and none when the insert is left as it was.
    EXPECT_EQ(vDeliveries.size(), c.fSized ? 1u : 0u);
  }
}

// Entries with the same paper are joined: two older inserts become one collection with two pages,
// and two exceptions become one with two ranges.
TEST_F(SpecialPagesServicesTest, TheUpgradesRewriteOlderDataAndLeaveTheirListToBeMadeAgain) {
  StoreOlderInsert(Current(), 0, DM::VAL_MEDIA_1, 2, 1);
  StoreOlderInsert(Current(), 1, DM::VAL_MEDIA_1, 9, 3);
  StoreException(0, DM::VAL_MEDIA_1, {RangeOfInteger(1, 2)});
  StoreException(1, DM::VAL_MEDIA_1, {RangeOfInteger(7, 7)});
  // Built before the upgrades, so the last check shows that its list follows the rewritten
  // settings.
  SpecialPagesServices oServices(m_oModel.GetFeatureRefComponents(), Current());
  Watch();
  oServices.UpgradeInsertsInSettingsAndDoNotNotify();
  oServices.UpgradeExceptionsInSettingsAndDoNotNotify();
  EXPECT_EQ(StoredInserts(Current()), "X:2/1@0,9/3@0");
  EXPECT_EQ(StoredExceptions(), "X:1-2,7");
  // The watcher was registered before both upgrades, so this covers the two of them: they change
  // the settings without a delivery.
  EXPECT_TRUE(m_vDeliveries.empty());
  // Ranges are counted, not exceptions: the joined exception has two, 1-2 and 7.
  EXPECT_EQ(oServices.GetExceptions().GetTotalPageRanges(), 2u);
}

}  // namespace
}  // namespace specialpagestests
