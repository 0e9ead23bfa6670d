// The special pages list: the dialog each add and edit opens by kind and
// family, the rows of the job's exception pages and inserts, the counts,
// delete, and what a job without tickets does to its special pages.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "ExceptionList.h"
#include "InsertList.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "PageRange.h"
#include "PaperMoleculeHost.h"
#include "SelectedSpecialPageItems.h"
#include "SetOfSettingIds.h"
#include "SpecialPagesServices.h"
#include "StringFeatureRef.h"
#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "Covers.h"
#include "EventNotification.h"
#include "IObserver.h"
#include "UIEntryDefinitionRecords.h"
#include "UIListViewControl.h"
#include "UISpecialPagesSummaryMolecule.h"

namespace {

using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;
namespace DM = DataModelIds;
using Sp = UISpecialPagesSummaryMolecule;

// Expected ids for adding. Proposal 140 becomes 28 for kQuillon, and for kFennick or kHalsted when
// image shift is on; kOther keeps 140 even with image shift. Proposal 128 builds up: covers
// already set adds 1, both-different picks 130, or 132 for kQuillon and 249 for kHalsted, so
// kHalsted with both gives 250. An id outside these kinds, such as 77, comes back unchanged
// whatever the flags.
TEST(UISpecialPagesSummaryMolecule, AddButtonsOpenTheDialogOfTheirKindAndFamily) {
  const struct {
    int iProposed;
    Sp::Family eFamily;
    bool fImageShift, fBothDifferent, fCoversSet;
    int iDialog;
  } kaCases[] = {
      {140, Sp::kQuillon, false, false, false, 28}, {140, Sp::kFennick, true, false, false, 28},
      {140, Sp::kHalsted, true, false, false, 28},  {140, Sp::kFennick, false, false, false, 140},
      {140, Sp::kOther, true, false, false, 140},   {134, Sp::kQuillon, false, false, false, 134},
      {134, Sp::kOther, false, false, false, 137},  {128, Sp::kOther, false, false, false, 128},
      {128, Sp::kOther, false, true, false, 130},   {128, Sp::kQuillon, false, true, false, 132},
      {128, Sp::kHalsted, false, true, false, 249}, {128, Sp::kOther, false, false, true, 129},
      {128, Sp::kOther, false, true, true, 131},    {128, Sp::kQuillon, false, true, true, 133},
      {128, Sp::kHalsted, false, true, true, 250},  {77, Sp::kQuillon, true, true, true, 77},
  };
  // The inputs are streamed into the message because all rows share one assertion; without them a
  // failure would show two dialog ids but not which row produced them.
  for (const auto& k : kaCases)
    EXPECT_EQ(Sp::addDialogId(k.iProposed, k.eFamily, k.fImageShift, k.fBothDifferent, k.fCoversSet), k.iDialog)
        << k.iProposed << " " << k.eFamily << k.fImageShift << k.fBothDifferent << k.fCoversSet;
}

// Expected ids for editing. Kinds 1 and 4, the front and back cover, give the same ids as adding
// with covers already set: 129, 131, 133, 250. Kinds 2 and 3 have one id for a single selected
// item and the next id for several, for example 141 and 142, or 138 and 139; five selected give
// the same as two. An unknown kind such as 9 gives 0.
TEST(UISpecialPagesSummaryMolecule, EditOpensTheDialogOfTheFirstSelectedKindAndTheCount) {
  const struct {
    int iKind;
    Sp::Family eFamily;
    bool fImageShift, fBothDifferent;
    int iSelected, iDialog;
  } kaCases[] = {
      {1, Sp::kQuillon, false, false, 1, 129}, {4, Sp::kQuillon, false, true, 1, 133}, {1, Sp::kHalsted, false, true, 1, 250},
      {4, Sp::kOther, false, true, 1, 131},    {2, Sp::kOther, false, false, 1, 141},  {2, Sp::kOther, false, false, 2, 142},
      {2, Sp::kQuillon, false, false, 1, 29},  {2, Sp::kFennick, true, false, 3, 30},  {2, Sp::kFennick, false, false, 3, 142},
      {3, Sp::kQuillon, false, false, 1, 135}, {3, Sp::kOther, false, false, 1, 138},  {3, Sp::kQuillon, false, false, 2, 136},
      {3, Sp::kOther, false, false, 5, 139},   {9, Sp::kOther, false, false, 1, 0},
  };
  // The message leaves out the two flags, so rows that share kind, family and selection count are
  // told apart by the expected id in the failure.
  for (const auto& k : kaCases)
    EXPECT_EQ(Sp::editDialogId(k.iKind, k.eFamily, k.fImageShift, k.fBothDifferent, k.iSelected), k.iDialog)
        << k.iKind << " " << k.eFamily << k.iSelected;
}

// Tests read cells by position in this array: column 0 is the pages text and column 1 the kind.
// Reordering the entries breaks the SptCell calls that use those indexes.
const UIListColumnRecord kaSptColumns[] = {{static_cast<UIFeatureReference>(2038), papertest::Literal(u"Pages"), 20},
                                           {static_cast<UIFeatureReference>(2038), papertest::Literal(u"Kind"), 20},
                                           {static_cast<UIFeatureReference>(2038), papertest::Literal(u"Summary"), 60}};
// The record holds a bare pointer, so the 3 must be kept equal to the number of entries in
// kaSptColumns by hand. The same goes for the 2 beside kaSptControls in kSptMolecule.
const UIListViewRecord kSptList{kaSptColumns, 3};
const UISummaryRecord kSptSummary{0, 0, 0, nullptr, 0, nullptr, 0};
const UIControlRecord kaSptControls[] = {{10, 0, &kSptSummary}, {19, 2038, &kSptList}};
const UIMoleculeRecord kSptMolecule{48, 0, 0, 0, 0, 0, 0, kaSptControls, 2, nullptr, 0, nullptr};

// A product model with the special pages features and the molecule over it. Make builds the
// molecule through the host, where dialogs answer as cancelled; MakeWithDialogs builds it here
// with a launcher that shows real dialogs. Tests normally fill the model before either call, so
// that the list finds its rows when it is built, and then drive the molecule by posting events to
// the host.
class SptPage {
 public:
  // fCovers: front and back covers, the cover options without both-different;
  // pszMapData: the product's map data.
  // fRangeString: the dialogs' range text without the family that takes the sheet.
  explicit SptPage(bool fCovers = false, const char16_t* pszMapData = nullptr, bool fQuillon = false,
                   bool fRangeString = false)
      : m_oHost([fCovers, fQuillon, fRangeString](SourceDataIntegratorInterfaces& r) {
          // An empty parent path puts these features at the root. The counts and the edit and undo
          // flags that the tests read back through Integer and Flag must be in this set, or those
          // reads have no feature to answer from.
          Supported(r, u"", {u"page-overrides", u"insert-sheet", u"kvnd-send-ordan-job-ticket",
                             u"kvnd-priv-ui-special-pages-item-count", u"kvnd-priv-ui-special-pages-selection-count",
                             u"kvnd-priv-ui-special-pages-insert-item-count",
                             u"kvnd-priv-ui-special-pages-exception-item-count", u"kvnd-priv-ui-special-pages-undo-enabled",
                             u"kvnd-priv-ui-special-pages-edit-enabled", u"kvnd-insert-Before-one",
                             u"kvnd-priv-ui-special-pages-state", u"kvnd-ui-page-overrides-temp-col"});
          Supported(r, u"page-overrides", {u"pages", u"sides"});
          Supported(r, u"kvnd-ui-page-overrides-temp-col", {u"pages", u"sides"});
          Supported(r, u"insert-sheet", {u"insert-after-page-number", u"insert-count"});
          handlertest::Options(r, u"kvnd-send-ordan-job-ticket", {u"On", u"Off"});
          handlertest::Options(r, u"page-overrides/sides", {u"one-sided", u"two-sided-long-edge"});
          if (fRangeString) Supported(r, u"", {u"kvnd-priv-ui-exceptions-range-string"});
          // With this family present, a proposed 140 opens sheet 28, so the flag decides which
          // exception window a test gets. It registers the range text as well, so fRangeString
          // need not be set with it.
          if (fQuillon) {
            Supported(r, u"", {u"kvnd-printer-controller-family", u"kvnd-priv-ui-exceptions-range-string"});
            handlertest::NumOptions(r, u"kvnd-printer-controller-family", {DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON},
                                    DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON);
          }
          // What follows concerns covers alone. A new feature needed by all pages has to go above
          // this return, or pages built without fCovers will lack it.
          if (!fCovers) return;
          Supported(r, u"", {u"kvnd-cover-options", u"cover-front", u"cover-back"});
          Supported(r, u"cover-front", {u"cover-type"});
          Supported(r, u"cover-back", {u"cover-type"});
          // Both-different is not among the options, so the front and back covers depend on each
          // other here; the delete tests count on that when the back cover goes with the front.
          handlertest::NumOptions(r, u"kvnd-cover-options",
                                  {DM::VAL_COVER_OPTIONS_NONE, DM::VAL_COVER_OPTIONS_FRONT_ONLY, DM::VAL_COVER_OPTIONS_BACK_ONLY,
                                   DM::VAL_COVER_OPTIONS_BOTH_SAME},
                                  DM::VAL_COVER_OPTIONS_NONE);
          handlertest::NumOptions(r, u"cover-front/cover-type", {DM::VAL_COVER_TYPE_PRINT_NONE, DM::VAL_COVER_TYPE_PRINT_FRONT}, 0);
          handlertest::NumOptions(r, u"cover-back/cover-type", {DM::VAL_COVER_TYPE_PRINT_NONE, DM::VAL_COVER_TYPE_PRINT_BACK}, 0);
        }, pszMapData) {}
  DataModelManager& Model() { return m_oHost.Model(); }
  SpecialPagesServices& Pages() { return Model().GetSpecialPagesServices(); }
  // The cast gives null if the host built a molecule of another type, which is why the tests
  // assert on the result before using it.
  Sp* Make() { return dynamic_cast<Sp*>(m_oHost.Make(kSptMolecule, true, POINT{10, 10}, 300)); }
  // The molecule over the real dialogs and sheets, which the robot answers.
  Sp* MakeWithDialogs() {
    // The launcher comes first because its event processor goes into the init struct below. It
    // takes the place of the one the host filled in, and so an add or edit opens a real window
    // instead of coming back cancelled.
    m_apoDialogs = std::make_unique<handlertest::DialogLauncher>(Model(), m_oHost.M().Product());
    // Kept as a member, not a local, so that the data handed to the init struct lives at least as
    // long as the molecule built from it.
    m_apoData = std::make_unique<UIMoleculeData>(&kSptMolecule);
    _UIMoleculeInitStruct oInit = m_oHost.Init(*m_apoData);
    oInit.pEventProcessor = m_apoDialogs->Events();
    m_apoMolecule = std::make_unique<Sp>(oInit);
    m_apoMolecule->setLocationAndWidth(POINT{10, 10}, 300);
    m_apoMolecule->initialize(m_oHost.Window(), nullptr, nullptr, nullptr);
    m_apoMolecule->activate();
    return m_apoMolecule.get();
  }
  // Valid only after MakeWithDialogs; before that the pointer is null and this dereferences it.
  handlertest::DialogLauncher& Dialogs() { return *m_apoDialogs; }
  ~SptPage() {
    // The destructor body runs before any member is destroyed, so the molecule is deactivated
    // while its window, model and launcher still exist. With Make the pointer is null and nothing
    // is done here.
    if (m_apoMolecule) m_apoMolecule->deactivate();
  }
  SptPage(const SptPage&) = delete;
  SptPage& operator=(const SptPage&) = delete;
  int Integer(const char16_t* psz) {
    // Starting from -1 keeps a feature that gave no value apart from a real count of 0, which the
    // tests also expect after deleting all.
    int i = -1;
    Model().GetIntegerFeature(Path(psz)).GetValue(i, DM::E_UNSUPPORTED_OK);
    return i;
  }
  bool Flag(const char16_t* psz) {
    bool f = false;
    // A feature that cannot be read and one that reads false both give false, so a true result
    // proves more than a false one.
    return Model().GetBooleanFeature(Path(psz)).GetValue(f, DM::E_UNSUPPORTED_OK) && f;
  }
  PaperHost& Host() { return m_oHost; }

 private:
  // Members are destroyed in reverse order: the molecule first, then its data and the launcher,
  // and the host with the model last. Moving the host down, or the molecule up, would leave the
  // molecule pointing at destroyed objects.
  PaperHost m_oHost;
  std::unique_ptr<handlertest::DialogLauncher> m_apoDialogs;
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<Sp> m_apoMolecule;
};

// The sheet's or dialog's page-range edit, its text selected to be typed
// over; null when it has none.
HWND SelectedRangeEdit(HWND hDlg, plat::DialogRobot& roRobot) {
  // The edit may sit on a page inside the sheet and not directly on hDlg, so the robot is given
  // the edit's own parent and control id. The range 0 to -1 selects the whole text, so typing
  // replaces what was there instead of adding to it.
  const HWND khEdit = handlertest::DialogLauncher::FindClass(hDlg, u"Edit");
  if (khEdit != nullptr) roRobot.SetSelection(GetParent(khEdit), GetDlgCtrlID(khEdit), 0, -1);
  return khEdit;
}

std::u16string SptCell(UIListViewControl& ro, int iRow, int iColumn) {
  CXString cs;
  ro.getRowData(iRow, iColumn, cs, 260);
  return std::u16string(cs.GetLpcwstr());
}

TEST(UISpecialPagesSummaryMolecule, ExceptionRowsAreListedCountedAndTheFirstSelected) {
  SptPage o;
  // Two ranges added in one call show as two rows, since a row stands for a range and not for a
  // call. This happens before Make, so the list picks them up while it is being built.
  o.Pages().AddExceptions({PageRange(3, 5), PageRange(9, 9)}, 250);
  Sp* p = o.Make();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getSize().cy, 162);
  UIListViewControl* pList = p->getListView();
  ASSERT_NE(pList, nullptr);
  ASSERT_EQ(pList->getItemCount(), 2);
  EXPECT_EQ(SptCell(*pList, 0, 0), u"3-5");
  // A range whose ends are equal is shown as one number, 9 and not 9-9.
  EXPECT_EQ(SptCell(*pList, 1, 0), u"9");
  // Compared with the loaded resource and not with a literal, so the check holds in whatever
  // language the resources are in.
  EXPECT_EQ(SptCell(*pList, 0, 1), std::u16string(TextResourceLoader::LoadStringW(1191).GetLpcwstr()));
  // The test has selected nothing itself: building the list selects row 0, and so the selection
  // count below is 1 and editing is enabled.
  EXPECT_EQ(pList->getSelection(-1), 0);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-special-pages-item-count"), 2);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-special-pages-selection-count"), 1);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-special-pages-exception-item-count"), 2);
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-special-pages-edit-enabled"));
  SetOfSettingIds oEdited;
  p->addEditedSettings(oEdited);
  EXPECT_EQ(oEdited.GetSize(), 4u);
}

TEST(UISpecialPagesSummaryMolecule, DeleteRemovesTheSelectedRowAndEnablesUndo) {
  SptPage o;
  o.Pages().AddExceptions({PageRange(3, 5), PageRange(9, 9)}, 250);
  Sp* p = o.Make();
  ASSERT_NE(p, nullptr);
  p->getListView()->clearSelection();
  p->getListView()->selectItem(1);
  // Event 21059 deletes the selected rows. Row 1, page 9, is selected, so 3-5 remains.
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21059), nullptr);
  ASSERT_EQ(p->getListView()->getItemCount(), 1);
  EXPECT_EQ(SptCell(*p->getListView(), 0, 0), u"3-5");
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
  // The deleted last row's place: the new last row is selected.
  EXPECT_EQ(p->getListView()->getSelection(-1), 0);
  // Event 21060 empties the list whatever is selected. Both counts must fall to 0 with it, and the
  // list window is disabled when it has no rows.
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21060), nullptr);
  EXPECT_EQ(p->getListView()->getItemCount(), 0);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-special-pages-item-count"), 0);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-special-pages-selection-count"), 0);
  EXPECT_FALSE(IsWindowEnabled(p->getListView()->ListViewBase::getWindow()));
}

TEST(UISpecialPagesSummaryMolecule, ACancelledEditLeavesTheListAndUndo) {
  SptPage o;
  o.Pages().AddExceptions({PageRange(3, 5)}, 250);
  Sp* p = o.Make();
  ASSERT_NE(p, nullptr);
  // The edit dialog is not on this page: it answers as cancelled.
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21058), nullptr);
  EXPECT_EQ(p->getListView()->getItemCount(), 1);
  // The exception was put in straight through the services before the molecule existed, so it does
  // not count as something to undo; a cancelled edit must not change that.
  EXPECT_FALSE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
  CXString cs;
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-exceptions-range-string")).GetValue(cs, DM::E_UNSUPPORTED_OK);
}

TEST(UISpecialPagesSummaryMolecule, WithoutJobTicketsShowingThePageDeletesEverySpecialPage) {
  SptPage o;
  o.Pages().AddExceptions({PageRange(3, 5)}, 250);
  // Switched off after the exception exists but before Make, so it is the showing of the page that
  // has to do the deleting.
  o.Model().GetOptionFeature(Path(u"kvnd-send-ordan-job-ticket"))
      .SetValue(handlertest::Val(u"kvnd-send-ordan-job-ticket", u"Off"), true, false);
  Sp* p = o.Make();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->getListView()->getItemCount(), 0);
  // Checked in the services as well as in the list: an empty list alone could mean that the
  // exception was merely hidden.
  EXPECT_EQ(o.Pages().GetExceptions().GetTotalPageRanges(), 0u);
}

TEST(UISpecialPagesSummaryMolecule, MovingAnInsertUpKeepsItSelectedOneRowHigher) {
  SptPage o;
  // Three inserts after the same page, 5. With equal page numbers, only their order among
  // themselves can change, which is what moving up works on.
  o.Pages().AddInserts({5, 5, 5}, 250);
  Sp* p = o.Make();
  ASSERT_NE(p, nullptr);
  UIListViewControl* pList = p->getListView();
  ASSERT_EQ(pList->getItemCount(), 3);
  EXPECT_EQ(SptCell(*pList, 0, 1), std::u16string(TextResourceLoader::LoadStringW(3915).GetLpcwstr()));
  pList->clearSelection();
  pList->selectItem(2);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-special-pages-insert-item-count"), 3);
  // The last of three equal inserts has one before it to change places with, so the move must be
  // allowed before the event is sent.
  EXPECT_TRUE(o.Pages().AreSelectedInsertsPromotable(p->getSelectedItems(false)));
  // Event 21054 moves the selected insert up: from row 2 to row 1, with the number of rows
  // unchanged. The selection has to follow the insert, and the count of 1 shows that the old row
  // did not stay selected too.
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21054), nullptr);
  EXPECT_EQ(pList->getItemCount(), 3);
  EXPECT_EQ(pList->getSelection(-1), 1);
  EXPECT_EQ(pList->getSelectedItemCount(), 1);
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
  // Undo: back as it was, and nothing more to undo.
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21117), nullptr);
  EXPECT_FALSE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
  EXPECT_EQ(pList->getItemCount(), 3);
}

TEST(UISpecialPagesDialogs, TypedRangesAreReadOrRefused) {
  // Spaces around numbers, commas and dashes are accepted, and 8-8 reads as the single page 8.
  // Page 0, a range that runs backwards, trailing letters, an open end and empty text are refused.
  // 4294967296 is 2 to the 32nd, one more than 32 bits hold; if it wrapped it would become 0, so
  // it must be refused as too large.
  const struct {
    const char16_t* psz;
    bool fOk;
    const char* pszRanges;
  } kaCases[] = {{u"3-5, 9", true, "3-5 9"}, {u" 7 ,8-8", true, "7 8"}, {u"2 - 4", true, "2-4"}, {u"", false, ""},
                 {u"0", false, ""},          {u"5-3", false, ""},         {u"3x", false, ""},   {u"4294967296", false, ""},
                 {u"1-", false, ""},         {u",,", false, ""}};
  for (const auto& k : kaCases) {
    std::vector<PageRange> v;
    EXPECT_EQ(UISpecialPagesDialogs::parsePageRanges(CXString(k.psz), v), k.fOk) << k.pszRanges;
    // For refused text the contents of v are not checked, so nothing here promises that it is left
    // empty.
    if (!k.fOk) continue;
    std::string s;
    for (const PageRange& kro : v) {
      if (!s.empty()) s += " ";
      s += std::to_string(kro.GetFrom());
      // Equal ends are written as one number, which is how the input 8-8 matches the expected 8.
      if (kro.GetTo() != kro.GetFrom()) s += "-" + std::to_string(kro.GetTo());
    }
    EXPECT_EQ(s, k.pszRanges);
  }
}

TEST(UISpecialPagesDialogs, AnAddedRangeIsNewAndAnEditReplacesTheSelectedOnes) {
  SptPage o;
  o.Pages().AddExceptions({PageRange(3, 5)}, 250);
  Sp* p = o.Make();
  ASSERT_NE(p, nullptr);
  // An empty selection stands for adding: nothing existing is taken into the temporary collection.
  // The parameter below points to this object, so it must stay alive for both calls that use oAdd.
  SelectedSpecialPageItems oNone;
  o.Pages().InitializeTempExceptionCollectionForAddOrEdit(oNone);
  UISpecialPagesDialogParameter oAdd{nullptr, &oNone, false};
  EXPECT_TRUE(UISpecialPagesDialogs::applyExceptionRanges(&o.Model(), &oAdd, CXString(u"9"), nullptr));
  EXPECT_EQ(o.Pages().GetExceptions().GetTotalPageRanges(), 2u);
  // Text that cannot be read returns false and adds nothing, so the total stays at the 2 reached
  // by the call before.
  EXPECT_FALSE(UISpecialPagesDialogs::applyExceptionRanges(&o.Model(), &oAdd, CXString(u"nine"), nullptr));
  EXPECT_EQ(o.Pages().GetExceptions().GetTotalPageRanges(), 2u);
  // The test sends no event here; the list has followed the change in the model by itself.
  ASSERT_EQ(p->getListView()->getItemCount(), 2);
  p->getListView()->clearSelection();
  p->getListView()->selectItem(0);
  // Row 0 is 3-5. The selection is taken before the temporary collection is prepared from it, and
  // the true in oEdit makes the new range replace it: 9 and 12-14 remain, still two rows.
  SelectedSpecialPageItems oSelection = p->getSelectedItems(false);
  o.Pages().InitializeTempExceptionCollectionForAddOrEdit(oSelection);
  UISpecialPagesDialogParameter oEdit{nullptr, &oSelection, true};
  EXPECT_TRUE(UISpecialPagesDialogs::applyExceptionRanges(&o.Model(), &oEdit, CXString(u"12-14"), nullptr));
  ASSERT_EQ(p->getListView()->getItemCount(), 2);
  EXPECT_EQ(SptCell(*p->getListView(), 0, 0), u"9");
  EXPECT_EQ(SptCell(*p->getListView(), 1, 0), u"12-14");
}

// The model's events of one kind, counted.
class SptEvents final : public IObserver {
 public:
  SptEvents(DataModelManager& ro, int iEvent) : m_ro(ro), m_iEvent(iEvent) {
    // Registers for the life of the object. The destructor has to pass the same event id and the
    // same number again to end the registration, and the model must outlive the object, so tests
    // declare it after the SptPage.
    m_ro.RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(iEvent)), 26023);
  }
  ~SptEvents() override { m_ro.UnregisterObserver(*this, EventId(static_cast<DM::EventEnum>(m_iEvent)), 26023); }
  // A copy would never have registered but would still unregister in its destructor, ending the
  // counting of the original.
  SptEvents(const SptEvents&) = delete;
  SptEvents& operator=(const SptEvents&) = delete;
  void ProcessNotification(const INotification& kro, unsigned int) override {
    // The event's number is not looked at here; that it is the wanted one rests on the
    // registration. Notifications of other types are not counted.
    if (dynamic_cast<const EventNotification*>(&kro) != nullptr) ++m_c;
  }
  int m_c = 0;

 private:
  DataModelManager& m_ro;
  int m_iEvent;
};

// Covers are rows of their own; without both-different covers, deleting
// the front cover deletes the back one with it.
TEST(UISpecialPagesSummaryMolecule, CoversAreRowsAndTheBackCoverGoesWithTheFront) {
  SptPage o(true);
  DataModelManager& ro = o.Model();
  ro.GetOptionFeature(Path(u"cover-front/cover-type")).SetValue(ValueId(DM::VAL_COVER_TYPE_PRINT_FRONT), true, false);
  ro.GetOptionFeature(Path(u"cover-back/cover-type")).SetValue(ValueId(DM::VAL_COVER_TYPE_PRINT_BACK), true, false);
  ro.GetOptionFeature(Path(u"kvnd-cover-options")).SetValue(ValueId(DM::VAL_COVER_OPTIONS_BOTH_SAME), true, false);
  o.Pages().AddExceptions({PageRange(3, 5)}, 250);
  Sp* p = o.Make();
  ASSERT_NE(p, nullptr);
  UIListViewControl* pList = p->getListView();
  std::vector<std::u16string> vPages;
  for (int i = 0; i < pList->getItemCount(); ++i) vPages.push_back(SptCell(*pList, i, 0));
  const std::u16string kstrFront(TextResourceLoader::LoadStringW(2027).GetLpcwstr()),
      kstrBack(TextResourceLoader::LoadStringW(3534).GetLpcwstr()), kstrCover(TextResourceLoader::LoadStringW(1863).GetLpcwstr());
  // Fatal on purpose: front, back and index 1 below need all three rows to be there.
  ASSERT_EQ(vPages.size(), 3u);
  EXPECT_EQ(vPages.front(), kstrFront);
  EXPECT_EQ(vPages.back(), kstrBack);
  // The covers frame the list, front first and back last, with page ranges between them, so a
  // range's row number is one higher when there is a front cover.
  EXPECT_EQ(vPages[1], u"3-5");
  EXPECT_EQ(SptCell(*pList, 0, 1), kstrCover);
  EXPECT_EQ(SptCell(*pList, 2, 1), kstrCover);
  // The front cover deleted: the back one goes too, the exception stays.
  pList->clearSelection();
  pList->selectItem(0);
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21059), nullptr);
  ASSERT_EQ(pList->getItemCount(), 1);
  EXPECT_EQ(SptCell(*pList, 0, 0), u"3-5");
  EXPECT_FALSE(o.Pages().GetCovers().IsAFrontCover(false));
  EXPECT_FALSE(o.Pages().GetCovers().IsABackCover(false));
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
}

// A cancelled covers, inserts or exceptions sheet tells the model of a
// listed product (event 21204); the exceptions dialog and other products do not.
TEST(UISpecialPagesSummaryMolecule, ACancelledDialogTellsTheModelOfAListedProduct) {
  // The proposals 134 and 128 appear both with one notice and with none, so those rows differ by
  // the map data alone. A null map data must be handled too and gives no notice.
  const struct {
    const char16_t* pszMapData;
    int iProposed;
    int cNotices;
  } kaCases[] = {{u"FAMPATH=P7C0;", 134, 1}, {u"FAMPATH=P7C2;", 128, 1}, {u"FAMPATH=P7C1;", 140, 0},
                 {u"FAMPATH=Q0Q0;", 134, 0}, {nullptr, 128, 0}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iProposed);
    SptPage o(true, k.pszMapData);
    o.Pages().AddExceptions({PageRange(3, 5)}, 250);
    Sp* p = o.Make();
    ASSERT_NE(p, nullptr);
    // Registered after Make, so events sent while the page was being built are not counted.
    SptEvents oNotices(o.Model(), 21204);
    // The event carries a pointer to this value, and the id chosen may be written back into it, so
    // a copy is passed and not the table's entry.
    int iDialog = k.iProposed;
    // No dialog of these ids on this page: each answers as cancelled.
    o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21057), &iDialog);
    EXPECT_EQ(oNotices.m_c, k.cNotices);
    EXPECT_EQ(p->getListView()->getItemCount(), 1);
    EXPECT_FALSE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
  }
}

// The exception sheet's OK takes the typed ranges: added as new, or, when
// editing, in place of the selected ones (the model hears 21118); ranges
// that do not read keep the sheet open and change nothing.
TEST(UISpecialPagesSummaryMolecule, TheExceptionSheetsOkTakesTheTypedRanges) {
  // The family is set so that the proposed 140 turns into the sheet, 28; the check on iDialog
  // after the event confirms that the choice was written back.
  SptPage o(false, nullptr, true);
  o.Pages().AddExceptions({PageRange(3, 5)}, 250);
  Sp* p = o.MakeWithDialogs();
  ASSERT_NE(p, nullptr);
  SptEvents oOk(o.Model(), 21118);
  // The answer runs later, when the event opens the sheet. By then the string krsTyped refers to
  // is gone, since callers pass a literal that becomes a temporary, so the inner lambda keeps a
  // copy of the text.
  const auto fnAnswer = [&o](const std::u16string& krsTyped, bool fOk) {
    o.Dialogs().AnswerWith(
        [krsTyped](HWND hDlg, plat::DialogRobot& roRobot) {
          const HWND khEdit = SelectedRangeEdit(hDlg, roRobot);
          ASSERT_NE(khEdit, nullptr);
          EXPECT_TRUE(roRobot.Type(GetParent(khEdit), GetDlgCtrlID(khEdit), krsTyped));
        },
        fOk);
  };
  int iDialog = 140;
  fnAnswer(u"7-8, 12", true);
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21057), &iDialog);
  EXPECT_EQ(iDialog, 28);
  EXPECT_EQ(o.Dialogs().m_cShown, 1);
  // The typed text 7-8, 12 holds two ranges, so one OK adds two rows to the existing 3-5.
  ASSERT_EQ(p->getListView()->getItemCount(), 3);
  EXPECT_EQ(SptCell(*p->getListView(), 1, 0), u"7-8");
  EXPECT_EQ(SptCell(*p->getListView(), 2, 0), u"12");
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
  // Editing the first: replaced, and the model told.
  p->getListView()->clearSelection();
  p->getListView()->selectItem(0);
  // The add above may already have raised this count, so the edit is measured against the value at
  // this point.
  const int kcOkBefore = oOk.m_c;
  fnAnswer(u"20-21", true);
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21058), nullptr);
  EXPECT_EQ(o.Dialogs().m_cShown, 2);
  EXPECT_GT(oOk.m_c, kcOkBefore);
  std::vector<std::u16string> vRows;
  for (int i = 0; i < p->getListView()->getItemCount(); ++i) vRows.push_back(SptCell(*p->getListView(), i, 0));
  // Looked up by content and not by row, so the place of the replaced range does not matter. One
  // 20-21, no 3-5 and three rows in all mean that 7-8 and 12 were left alone.
  EXPECT_EQ(std::count(vRows.begin(), vRows.end(), u"3-5"), 0);
  EXPECT_EQ(std::count(vRows.begin(), vRows.end(), u"20-21"), 1);
  EXPECT_EQ(vRows.size(), 3u);
  // Ranges that do not read: the OK leaves the sheet open; the user then
  // cancels it and nothing has changed.
  bool fStayedOpen = false;
  // The lambda writes to a local by reference, which works because the sheet is opened and closed
  // within the notifyDataModel call below, while fStayedOpen still exists.
  o.Dialogs().AnswerWith(
      [&fStayedOpen](HWND hDlg, plat::DialogRobot& roRobot) {
        HWND hEdit = handlertest::DialogLauncher::FindClass(hDlg, u"Edit");
        ASSERT_NE(hEdit, nullptr);
        EXPECT_TRUE(roRobot.Type(GetParent(hEdit), GetDlgCtrlID(hEdit), u"5-3"));
        // SendMessageW returns after the sheet has handled OK, so the next line sees the result. A
        // sheet that had closed would no longer be visible and the flag would stay false.
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        fStayedOpen = IsWindowVisible(hDlg) != FALSE;
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      },
      false);
  // Set again because the first add overwrote it with 28.
  iDialog = 140;
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21057), &iDialog);
  EXPECT_TRUE(fStayedOpen);
  EXPECT_EQ(p->getListView()->getItemCount(), 3);
}

// An add that holds no pages, then an add of pages 5-6: the pages land as
// a row of their own and the job's exceptions hold them, whether the adds
// come through the sheet, the dialog, or the special pages services the
// interface calls (the second try into the same collection).
TEST(UISpecialPagesSummaryMolecule, PagesAddedAfterAnAddWithoutPagesLand) {
  enum Road { kSheet, kDialog, kServices };
  for (const Road keRoad : {kSheet, kDialog, kServices}) {
    SCOPED_TRACE(keRoad == kSheet ? "the exceptions sheet" : keRoad == kDialog ? "the exceptions dialog" : "the services");
    // The two flags choose the road: the family leads to the sheet, while the range text without
    // it keeps the plain dialog. The services road opens neither.
    SptPage o(false, nullptr, keRoad == kSheet, true);
    o.Pages().AddExceptions({PageRange(9, 9)}, 250);
    Sp* p = o.MakeWithDialogs();
    ASSERT_NE(p, nullptr);
    const auto fnAdd = [&o, keRoad](const std::u16string& krsTyped) {
      if (keRoad == kServices) {
        // One add's collection, tried again with pages after the first
        // try held none.
        if (krsTyped.empty()) {
          // The collection is prepared for the empty try alone. The later try with pages goes into
          // that same collection, which is the case this road exists for.
          SelectedSpecialPageItems oNone;
          o.Pages().InitializeTempExceptionCollectionForAddOrEdit(oNone);
        }
        std::vector<PageRange> vRanges;
        UISpecialPagesDialogs::parsePageRanges(CXString(krsTyped.c_str()), vRanges);
        o.Pages().AddExceptions(vRanges, 250);
        return;
      }
      // OK is asked of the launcher only when there is text. For the empty try the lambda presses
      // the buttons itself, because it has to press OK first and cancel afterwards.
      o.Dialogs().AnswerWith(
          [krsTyped](HWND hDlg, plat::DialogRobot& roRobot) {
            const HWND khEdit = SelectedRangeEdit(hDlg, roRobot);
            ASSERT_NE(khEdit, nullptr);
            if (!krsTyped.empty()) {
              EXPECT_TRUE(roRobot.Type(GetParent(khEdit), GetDlgCtrlID(khEdit), krsTyped));
              return;
            }
            // OK on no pages, then the user gives up on it.
            SetDlgItemTextW(GetParent(khEdit), GetDlgCtrlID(khEdit), u"");
            SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            // The window may have accepted OK and closed already, so cancel is sent only if it is
            // still on screen.
            if (IsWindowVisible(hDlg)) SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
          },
          !krsTyped.empty());
      int iDialog = 140;
      o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21057), &iDialog);
    };
    fnAdd(u"");
    // The empty try must leave no trace: the one row is still page 9.
    EXPECT_EQ(p->getListView()->getItemCount(), 1);
    fnAdd(u"5-6");
    std::vector<std::u16string> vRows;
    for (int i = 0; i < p->getListView()->getItemCount(); ++i) vRows.push_back(SptCell(*p->getListView(), i, 0));
    EXPECT_EQ(std::count(vRows.begin(), vRows.end(), u"5-6"), 1) << "the pages did not land";
    // A row with blank pages would mean that the empty try left an exception behind which the
    // later add did not fill.
    EXPECT_EQ(std::count(vRows.begin(), vRows.end(), u""), 0) << "an exception without pages";
    EXPECT_EQ(o.Pages().GetExceptions().GetTotalPageRanges(), 2u);
    // Reading the collection again from the settings shows that 9 and 5-6 were really stored there
    // and do not exist merely in the collection's memory.
    o.Pages().GetExceptions().ReinitializeFromSettings();
    EXPECT_EQ(o.Pages().GetExceptions().GetTotalPageRanges(), 2u) << "read back from the settings";
  }
}

}  // namespace

namespace {

// In a model that records transactions (as the sheets run), every change
// made through the list comes back on Undo, also after a dialog was
// cancelled in between; the cancel itself leaves the list and undo as they
// were.
TEST(UISpecialPagesSummaryMolecule, UndoBringsBackWhatTheListChangedAlsoAfterACancelledDialog) {
  // With covers the rows start as F, 3-5, 9, B, so row 2 is page 9 and row 3 the back cover.
  // Deleting row 0 takes both covers, while deleting row 3 takes the back one alone. In
  // iCancelled, 0 means no dialog, a positive number is the id proposed for an add, and -1 stands
  // for an edit.
  const struct {
    const char* pszWhat;
    bool fCovers;
    int iRow, iEvent, iCancelled;
    const char* pszAfter;
  } kaCases[] = {
      {"delete the first of two ranges", false, 0, 21059, 0, "9"},
      {"delete the second", false, 1, 21059, 0, "3-5"},
      {"delete the front cover", true, 0, 21059, 0, "3-5 9"},
      {"delete the back cover", true, 3, 21059, 0, "F 3-5 9"},
      {"delete an exception beside covers", true, 2, 21059, 0, "F 3-5 B"},
      {"delete all", true, 0, 21060, 0, ""},
      {"delete, then a cancelled add of inserts", false, 0, 21059, 134, "9"},
      {"delete, then a cancelled add of exceptions", false, 1, 21059, 140, "3-5"},
      {"delete, then a cancelled add of covers", true, 2, 21059, 128, "F 3-5 B"},
      {"delete, then a cancelled edit", false, 0, 21059, -1, "9"},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    SptPage o(k.fCovers);
    DataModelManager& ro = o.Model();
    // Recording starts before the covers and exceptions are put in, yet one Undo must stop at
    // ksBefore: it takes back the change made through the list and not this setup.
    ro.RecordTransactions();
    if (k.fCovers) {
      ro.GetOptionFeature(Path(u"cover-front/cover-type"))
          .SetValue(ValueId(DM::VAL_COVER_TYPE_PRINT_FRONT), true, false);
      ro.GetOptionFeature(Path(u"cover-back/cover-type")).SetValue(ValueId(DM::VAL_COVER_TYPE_PRINT_BACK), true, false);
      ro.GetOptionFeature(Path(u"kvnd-cover-options"))
          .SetValue(ValueId(DM::VAL_COVER_OPTIONS_BOTH_SAME), true, false);
    }
    o.Pages().AddExceptions({PageRange(3, 5), PageRange(9, 9)}, 250);
    Sp* p = o.Make();
    ASSERT_NE(p, nullptr);
    UIListViewControl& roList = *p->getListView();
    // Each row's special page: covers by kind (F, B), the others by their
    // pages (read through a selection of every row).
    const auto fnRows = [&roList, p] {
      // Reading the rows selects them all, so the caller has to set the selection it needs again
      // before it sends an event that acts on it.
      roList.clearSelection();
      for (int i = 0; i < roList.getItemCount(); ++i) roList.selectItem(i);
      SelectedSpecialPageItems oAll = p->getSelectedItems(false);
      std::string s;
      for (oAll.ResetIndex(); oAll.HasMoreSelectedItems();) {
        const SpecialPageSummaryItem& kro = oAll.GetNextSelectedItem();
        const CXString kcs = kro.GetPagesControlString();
        const std::u16string ks(kcs.GetLpcwstr());
        // The covers' page text comes from the resources, so kinds 1 and 4 are written as F and B.
        // The other rows hold digits and dashes, which survive the narrowing to char.
        const int kiKind = static_cast<int>(kro.GetSamePageOrderEnum());
        s += (s.empty() ? "" : " ") + (kiKind == 1 ? std::string("F") : kiKind == 4 ? std::string("B") : std::string(ks.begin(), ks.end()));
      }
      return s;
    };
    const std::string ksBefore = fnRows();
    EXPECT_EQ(ksBefore, k.fCovers ? "F 3-5 9 B" : "3-5 9");
    roList.clearSelection();
    roList.selectItem(k.iRow);
    o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(k.iEvent), nullptr);
    EXPECT_EQ(fnRows(), k.pszAfter);
    EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
    if (k.iCancelled != 0) {
      // No dialog of these ids on this page: each answers as cancelled.
      roList.clearSelection();
      // An edit works on the selected row, and fnRows has just left all of them selected.
      roList.selectItem(0);
      int iDialog = k.iCancelled;
      if (k.iCancelled > 0)
        o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21057), &iDialog);
      else
        o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21058), nullptr);
      EXPECT_EQ(fnRows(), k.pszAfter);
      EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
    }
    // The model is asked directly as well: the enabled flag alone does not show that there is a
    // recorded change to take back.
    EXPECT_TRUE(ro.CanUndo());
    o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21117), nullptr);
    // One Undo has to be enough, also after a cancelled dialog. If the cancel had recorded a step
    // of its own, this Undo would take back that step and the deleted row would still be gone.
    EXPECT_EQ(fnRows(), ksBefore);
    EXPECT_EQ(o.Integer(u"kvnd-priv-ui-special-pages-item-count"), k.fCovers ? 4 : 2);
    EXPECT_EQ(o.Pages().GetExceptions().GetTotalPageRanges(), 2u);
    // The two ranges were added in one call and belong to one exception. Undo must put a deleted
    // range back into it; a second item would mean that it returned as an exception of its own.
    EXPECT_EQ(o.Pages().GetExceptions().GetItems().size(), 1u);
    EXPECT_EQ(o.Pages().GetCovers().IsAFrontCover(false), k.fCovers);
    EXPECT_EQ(o.Pages().GetCovers().IsABackCover(false), k.fCovers);
    EXPECT_FALSE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
  }
}

// The real exceptions sheet, typed into and cancelled by the user after a
// delete: the list stays, undo stays enabled, and Undo brings the row back.
TEST(UISpecialPagesSummaryMolecule, ACancelledExceptionSheetLeavesTheListAndTheUndoOfTheDelete) {
  // The family makes the add open the real sheet, so typed text gets as far as the control before
  // the cancel, unlike in the table above where the dialogs answer at once.
  SptPage o(false, nullptr, true);
  o.Model().RecordTransactions();
  o.Pages().AddExceptions({PageRange(3, 5), PageRange(9, 9)}, 250);
  Sp* p = o.MakeWithDialogs();
  ASSERT_NE(p, nullptr);
  UIListViewControl& roList = *p->getListView();
  roList.clearSelection();
  roList.selectItem(0);
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21059), nullptr);
  ASSERT_EQ(roList.getItemCount(), 1);
  EXPECT_EQ(SptCell(roList, 0, 0), u"9");
  // A failed assertion inside the lambda returns from the lambda alone. This flag lets the test
  // itself check that the text was typed, so that the cancel had something to discard.
  bool fTyped = false;
  o.Dialogs().AnswerWith(
      [&fTyped](HWND hDlg, plat::DialogRobot& roRobot) {
        HWND hEdit = handlertest::DialogLauncher::FindClass(hDlg, u"Edit");
        ASSERT_NE(hEdit, nullptr);
        fTyped = roRobot.Type(GetParent(hEdit), GetDlgCtrlID(hEdit), u"12-14");
      },
      false);
  int iDialog = 140;
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21057), &iDialog);
  EXPECT_EQ(o.Dialogs().m_cShown, 1);
  EXPECT_TRUE(fTyped);
  ASSERT_EQ(roList.getItemCount(), 1);
  EXPECT_EQ(SptCell(roList, 0, 0), u"9");
  EXPECT_TRUE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
  EXPECT_TRUE(o.Model().CanUndo());
  // Undo brings back 3-5, deleted before the sheet was opened, in its old place before 9. The
  // typed 12-14 must not appear, and with the single delete taken back nothing is left to undo.
  o.Host().Events().notifyDataModel(static_cast<DM::EventEnum>(21117), nullptr);
  ASSERT_EQ(roList.getItemCount(), 2);
  EXPECT_EQ(SptCell(roList, 0, 0), u"3-5");
  EXPECT_EQ(SptCell(roList, 1, 0), u"9");
  EXPECT_FALSE(o.Flag(u"kvnd-priv-ui-special-pages-undo-enabled"));
}

}  // namespace
