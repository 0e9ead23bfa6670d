// The phone books in the recipient dialogs: a group's members, read from the
// book the user's default names, listed by name, number and mailbox, counted
// into the group dialog's count features and handed to the details dialog
// one at a time; and the chosen book's entries and groups, counted with
// whether the one selected row is a group.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "CActivityIndicator.h"
#include "DialogRobot.h"
#include "MessageBoxPresenter.h"
#include "User.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "PhonebookDB.h"
#include "SetOfSettingIds.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIListViewControl.h"
#include "UIPhonebookRecipientsMolecule.h"
#include "UIPopupDialog.h"
#include "UIZEVOzeGroupRecipientsMolecule.h"
#include "UIZEVOzeRecipientsMolecule.h"

namespace DM = DataModelIds;

namespace {

using papertest::NumOptions;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;

// Checks three recipient lists of the fax dialogs against real phone book files and handed-over
// records. A GrtPage writes a book, stores its path in the model and chooses group and default
// book; the molecule is made after that, because it loads its rows from those features while it is
// being made. From then on the tests select rows, change an option or send an event, and read the
// effect from the list's cells and the model's count features. The group dialog's list differs:
// its rows arrive through the popup dialog's parameters, and the model's recipients must not show
// in it.
const int32_t kaiGrtName[] = {2107, 379};
const int32_t kaiGrtNumber[] = {2107, 380};
const int32_t kaiGrtMailbox[] = {2107, 384};
// The number beside each array is its length and has to change with it. The columns below hold the
// addresses of these records, so the records must outlive any list made from them.
const UIFeaturePathRecord kaGrtPaths[] = {{kaiGrtName, 2}, {kaiGrtNumber, 2}, {kaiGrtMailbox, 2}};
const UIListColumnRecord kaGrtColumns[] = {
    {reinterpret_cast<UIFeatureReference>(&kaGrtPaths[0]), papertest::Literal(u"Name"), 40},
    {reinterpret_cast<UIFeatureReference>(&kaGrtPaths[1]), papertest::Literal(u"Fax"), 40},
    {reinterpret_cast<UIFeatureReference>(&kaGrtPaths[2]), papertest::Literal(u"Mailbox"), 20},
};
// The number before the name: the name is expected first, so only the
// number shows.
const UIListColumnRecord kaGrtSwapped[] = {
    {reinterpret_cast<UIFeatureReference>(&kaGrtPaths[1]), papertest::Literal(u"Fax"), 50},
    {reinterpret_cast<UIFeatureReference>(&kaGrtPaths[0]), papertest::Literal(u"Name"), 50},
};
// Shared by the group molecule and the phone book molecule below; a changed column shows up in the
// tests of both.
const UIListViewRecord kGrtList{kaGrtColumns, 3};
const UIListViewRecord kGrtSwappedList{kaGrtSwapped, 2};
const UIControlRecord kaGrtControls[] = {{19, 332, &kGrtList}};
const UIControlRecord kaGrtSwappedControls[] = {{19, 332, &kGrtSwappedList}};
const UIMoleculeRecord kGrtMolecule{74, 0, 0, 0, 0, 0, 0, kaGrtControls, 1, nullptr, 0, nullptr};
const UIMoleculeRecord kGrtSwappedMolecule{74, 0, 0, 0, 0, 0, 0, kaGrtSwappedControls, 1, nullptr, 0, nullptr};
// The phone book list with its filter box before it.
const UIControlRecord kaPrtControls[] = {{9, 2111, nullptr}, {19, 377, &kGrtList}};
const UIMoleculeRecord kPrtMolecule{60, 0, 0, 0, 0, 0, 0, kaPrtControls, 2, nullptr, 0, nullptr};

// A group dialog's model: the edited recipient names the group; both books
// are paths; the default book is chosen by number.
class GrtPage {
 public:
  // Both book options start at LDAP and the recipient type at a personal entry. A test that wants
  // a group's members therefore has to call Choose() before it makes the molecule.
  GrtPage()
      : m_oHost([](SourceDataIntegratorInterfaces& r) {
          Supported(r, u"", {u"fax-out-col", u"kvnd-priv-ui-recipient-col", u"kvnd-priv-ui-zevoze-personal-phonebook",
                             u"kvnd-priv-ui-zevoze-shared-phonebook", u"kvnd-priv-ui-zevoze-phonebook-options",
                             u"kvnd-priv-ui-zevoze-default-phonebook-options", u"kvnd-priv-ui-fax-recipients-item-count3",
                             u"kvnd-priv-ui-fax-recipients-selection-count3", u"kvnd-priv-ui-phonebook-recipients-item-count",
                             u"kvnd-priv-ui-phonebook-recipients-selection-count",
                             u"kvnd-priv-ui-phonebook-group-selection-count"});
          Supported(r, u"kvnd-priv-ui-recipient-col",
                    {u"kvnd-priv-ui-zevoze-recipient-id", u"kvnd-priv-ui-zevoze-recipient-type", u"recipient-name",
                     u"destination-uri", u"recipient-organization", u"recipient-voice-phone-number",
                     u"recipient-email-address", u"recipient-mailbox-number"});
          NumOptions(r, u"kvnd-priv-ui-zevoze-phonebook-options",
                     {DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL,
                      DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_DEVICE},
                     DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP);
          NumOptions(r, u"kvnd-priv-ui-zevoze-default-phonebook-options",
                     {DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_LDAP,
                      DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_PERSONAL,
                      DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_SHARED,
                      DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_DEVICE},
                     DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_LDAP);
          NumOptions(r, u"kvnd-priv-ui-recipient-col/kvnd-priv-ui-zevoze-recipient-type",
                     {DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP,
                      DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY,
                      DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP},
                     DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY);
        }) {
    // A failure here shows in Ready(), which the tests that make a book assert before they use it.
    m_oBook.Initialize(nullptr, CXString(), false);
    // MakeBook() puts its files into this folder, so the folder has to exist first.
    OperatingSystem::CreateDirectoryW(User(CXString(u"PrinterDriver")).GetPersonalFolder());
  }
  // A book with the group "[Team]" of Ann (mailbox 7) and Bob, and Cyd
  // outside it; answers the group's id.
  int16_t MakeBook(const char16_t* pszFile, const char16_t* pszFeature) {
    // The file name is appended as it is, so it must bring its own leading backslash, as in
    // "\\mine.qbk2".
    const CXString kcsBook = User(CXString(u"PrinterDriver")).GetPersonalFolder() + CXString(pszFile);
    // These checks are EXPECT, not ASSERT, because an ASSERT returns without a value and this
    // method answers an id. When adding the group fails, the id stays at whatever AddGroup() left,
    // 0 if it wrote nothing.
    EXPECT_TRUE(m_oBook.CreatePhonebook(kcsBook, true));
    EXPECT_TRUE(m_oBook.AddEntry(u"Ann", u"+49 1", u"Org", u"", u"ann@x", u"7", false));
    EXPECT_TRUE(m_oBook.AddEntry(u"Bob", u"+49 2", u"", u"", u"", u"", false));
    EXPECT_TRUE(m_oBook.AddEntry(u"Cyd", u"+49 3", u"", u"", u"", u"", false));
    CXString csGroup = u"[Team]";
    int16_t sGroup = 0;
    EXPECT_TRUE(m_oBook.AddGroup(csGroup, &sGroup, false));
    // A member is named by name and number together, so both have to match the entry added above.
    EXPECT_TRUE(m_oBook.AddEntryToGroup(sGroup, CXString(u"Ann"), CXString(u"+49 1")));
    EXPECT_TRUE(m_oBook.AddEntryToGroup(sGroup, CXString(u"Bob"), CXString(u"+49 2")));
    // Closed before the path goes into the model, so the molecule opens a finished file and not
    // one this object still holds.
    m_oBook.ClosePhonebook();
    m_oHost.Model().GetStringFeature(Path(pszFeature)).SetValue(kcsBook);
    return sGroup;
  }
  // Takes plain numbers so that the case tables can pass them, and casts them to the model's value
  // type. The numbers must be among the options that the constructor registers. Call it before
  // Make(), because the group molecule reads group and book as it is made.
  void Choose(int iGroupKind, int iGroupId, int iDefaultBook) {
    DataModelManager& ro = m_oHost.Model();
    ro.GetIntegerFeature(Path(u"kvnd-priv-ui-recipient-col/kvnd-priv-ui-zevoze-recipient-id")).SetValue(iGroupId);
    ro.GetOptionFeature(Path(u"kvnd-priv-ui-recipient-col/kvnd-priv-ui-zevoze-recipient-type"))
        .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(iGroupKind)), true, false);
    ro.GetOptionFeature(Path(u"kvnd-priv-ui-zevoze-default-phonebook-options"))
        .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(iDefaultBook)), true, false);
  }
  // Null when the host made no molecule of this type; callers assert on it before use.
  UIZEVOzeGroupRecipientsMolecule* Make(const UIMoleculeRecord& kr = kGrtMolecule) {
    return dynamic_cast<UIZEVOzeGroupRecipientsMolecule*>(m_oHost.Make(kr));
  }
  UIPhonebookRecipientsMolecule* MakeBookList() {
    return dynamic_cast<UIPhonebookRecipientsMolecule*>(m_oHost.Make(kPrtMolecule));
  }
  // Starts at -1, which no count can be, so a feature that gives no value is not mistaken for a
  // count of 0.
  int Integer(const char16_t* psz) {
    int i = -1;
    m_oHost.Model().GetIntegerFeature(Path(psz)).GetValue(i, DataModelIds::E_UNSUPPORTED_OK);
    return i;
  }
  bool Ready() { return m_oBook.IsReady(); }
  PaperHost& Host() { return m_oHost; }

 private:
  PaperHost m_oHost;
  PhonebookDB m_oBook;
};

std::u16string GrtCell(UIListViewControl& ro, int iRow, int iColumn) {
  CXString cs;
  ro.getRowData(iRow, iColumn, cs, 260);
  return std::u16string(cs.GetLpcwstr());
}

TEST(UIZEVOzeGroupRecipientsMolecule, AGroupShowsItsMembersOnlyFromTheDefaultBookOfItsKind) {
  // Kind and default book must agree for rows to appear: 10443 with 10432 lists two, and so does
  // 10445 with 10433. Crossing them lists none, and 10444 lists none even with the default that
  // serves 10443.
  const struct {
    int iKind, iDefault;
    int iRows;
  } kaCases[] = {{10443, 10432, 2}, {10443, 10433, 0}, {10445, 10433, 2}, {10445, 10432, 0}, {10444, 10432, 0}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << k.iKind << " " << k.iDefault);
    GrtPage o;
    ASSERT_TRUE(o.Ready());
    // Decides which book really exists. For 10443 with default 10433 it is the shared one, so the
    // empty list comes from the kind not fitting the default, not from a missing file.
    const bool kfShared = k.iKind == 10445 || (k.iKind == 10443 && k.iDefault == 10433);
    const int16_t ksGroup = o.MakeBook(kfShared ? u"\\shared.qbk2" : u"\\mine.qbk2",
                                       kfShared ? u"kvnd-priv-ui-zevoze-shared-phonebook"
                                                : u"kvnd-priv-ui-zevoze-personal-phonebook");
    o.Choose(k.iKind, ksGroup, k.iDefault);
    UIZEVOzeGroupRecipientsMolecule* p = o.Make();
    ASSERT_NE(p, nullptr);
    // The id is taken over even in the cases that list nothing.
    EXPECT_EQ(p->getGroupId(), ksGroup);
    ASSERT_NE(p->getListView(), nullptr);
    ASSERT_EQ(p->getListView()->getItemCount(), k.iRows);
    EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-item-count3"), k.iRows);
    EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-selection-count3"), 0);
    // The cells below exist only when members were listed.
    if (k.iRows == 0) continue;
    EXPECT_EQ(GrtCell(*p->getListView(), 0, 0), u"Ann");
    EXPECT_EQ(GrtCell(*p->getListView(), 0, 1), u"+49 1");
    // The book holds "7" for Ann and the list pads it to three digits. Bob's empty mailbox stays
    // empty and does not become "000".
    EXPECT_EQ(GrtCell(*p->getListView(), 0, 2), u"007");
    EXPECT_EQ(GrtCell(*p->getListView(), 1, 2), u"");
  }
}

TEST(UIZEVOzeGroupRecipientsMolecule, TheCountsFollowTheSelectionAndTheDetailsTakeTheSelectedMember) {
  GrtPage o;
  ASSERT_TRUE(o.Ready());
  // The book is made while the arguments are evaluated, so its path is already in the model when
  // Choose() sets the features.
  o.Choose(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP,
           o.MakeBook(u"\\mine.qbk2", u"kvnd-priv-ui-zevoze-personal-phonebook"),
           DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_PERSONAL);
  UIZEVOzeGroupRecipientsMolecule* p = o.Make();
  ASSERT_NE(p, nullptr);
  UIListViewControl* pList = p->getListView();
  ASSERT_EQ(pList->getItemCount(), 2);
  // Two selectItem() calls add up to a selection of two; the second does not replace the first.
  pList->selectItem(0);
  pList->selectItem(1);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-selection-count3"), 2);
  // Two selected: no details.
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21108), nullptr);
  CXString cs;
  o.Host().Model().GetStringFeature(Path(u"kvnd-priv-ui-recipient-col/recipient-name")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  // Nothing has written the name yet, so an empty text shows that the event left the recipient
  // features alone.
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"");
  pList->deselectItem(1);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-fax-recipients-selection-count3"), 1);
  // Dialog 96 is not defined on this page: it answers as cancelled.
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21108), nullptr);
  o.Host().Model().GetStringFeature(Path(u"kvnd-priv-ui-recipient-col/recipient-name")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  // The selected member is written to the recipient features before the dialog answers, and a
  // cancel does not take it back.
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"Ann");
  // The feature holds the number 7, while the list shows the same mailbox as "007".
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-recipient-col/recipient-mailbox-number"), 7);
  // Bob has no mailbox: 0, and left unspecified.
  pList->deselectItem(0);
  // Ann is deselected first, so that exactly one row is selected when the details are asked for.
  pList->selectItem(1);
  // Called directly this time; the two earlier tries went through event 21108.
  p->ProcessDetailsGroupRecipientEvent();
  OdqUniquePtr<FeatureRef> apo = o.Host().Model().GetFeature(Path(u"kvnd-priv-ui-recipient-col/recipient-mailbox-number"));
  ASSERT_TRUE(apo);
  // Ann's 7 was in this feature a moment ago, so this also shows that the old value is cleared and
  // not carried over to Bob.
  EXPECT_FALSE(apo->IsSpecified());
  SetOfSettingIds oEdited;
  p->addEditedSettings(oEdited);
  EXPECT_TRUE(oEdited.Contains(SettingIdentifier(DM::FEAT_PRIV_UI_FAX_RECIPIENTS_SELECTION_COUNT3)));
}

TEST(UIZEVOzeGroupRecipientsMolecule, ColumnsOutOfOrderStayEmptyAndAMissingBookListsNothing) {
  GrtPage o;
  ASSERT_TRUE(o.Ready());
  o.Choose(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP,
           o.MakeBook(u"\\mine.qbk2", u"kvnd-priv-ui-zevoze-personal-phonebook"),
           DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_PERSONAL);
  UIZEVOzeGroupRecipientsMolecule* p = o.Make(kGrtSwappedMolecule);
  ASSERT_NE(p, nullptr);
  // Both members still get a row; the wrong column order costs cells, not rows.
  ASSERT_EQ(p->getListView()->getItemCount(), 2);
  EXPECT_EQ(GrtCell(*p->getListView(), 0, 0), u"+49 1");
  EXPECT_EQ(GrtCell(*p->getListView(), 0, 1), u"");
  GrtPage oMissing;
  // This page makes no book, so group id 1 is merely a number to look for in a file that is not
  // there.
  oMissing.Choose(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP, 1,
                  DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_PERSONAL);
  oMissing.Host().Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook"))
      .SetValue(CXString(u"C:\\nowhere\\none.qbk2"));
  std::vector<plat::MessageBoxRequest> vBoxes;
  // Answers a message box about the missing book, should one come up, so that the test does not
  // wait for a user.
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr);
    return IDOK;
  });
  UIZEVOzeGroupRecipientsMolecule* pMissing = oMissing.Make();
  // Put back at once, ahead of the assertions. A failing ASSERT leaves the test, and the presenter
  // must not outlive vBoxes, which it refers to.
  plat::SetMessageBoxPresenter(fnPrevious);
  ASSERT_NE(pMissing, nullptr);
  EXPECT_EQ(pMissing->getListView()->getItemCount(), 0);
  EXPECT_EQ(oMissing.Integer(u"kvnd-priv-ui-fax-recipients-item-count3"), 0);
}

// The group dialog's list of the recipients it was handed: columns of the
// job's recipients, whose collection holds someone else.
const int32_t kaiGdtName[] = {332, 377, 379};
// These paths end in the same ids as the kaiGrt ones (379, 380, 384) but reach them through 332
// and 377 instead of 2107.
const int32_t kaiGdtNumber[] = {332, 377, 380};
const int32_t kaiGdtMailbox[] = {332, 377, 384};
const UIFeaturePathRecord kaGdtPaths[] = {{kaiGdtName, 3}, {kaiGdtNumber, 3}, {kaiGdtMailbox, 3}};
const UIListColumnRecord kaGdtColumns[] = {
    {reinterpret_cast<UIFeatureReference>(&kaGdtPaths[0]), papertest::Literal(u"Name"), 40},
    {reinterpret_cast<UIFeatureReference>(&kaGdtPaths[1]), papertest::Literal(u"Fax"), 40},
    {reinterpret_cast<UIFeatureReference>(&kaGdtPaths[2]), papertest::Literal(u"Mailbox"), 20},
};
const UIListViewRecord kGdtList{kaGdtColumns, 3};
const UIControlRecord kaGdtControls[] = {{19, 377, &kGdtList}};
const UIMoleculeRecord kGdtMolecule{57, 0, 0, 0, 0, 0, 0, kaGdtControls, 1, nullptr, 0, nullptr};

// The copies leave out the closing zero. It comes from the braces, which zero the whole record, so
// a text has to be shorter than the array it goes into.
OdqSharedPtr<FAX_RECIPIENT> GdtRecipient(const char16_t* pszName, const char16_t* pszNumber, uint32_t dwMailbox) {
  OdqSharedPtr<FAX_RECIPIENT> apo(new FAX_RECIPIENT{});
  std::char_traits<char16_t>::copy(apo->szName, pszName, std::char_traits<char16_t>::length(pszName));
  std::char_traits<char16_t>::copy(apo->szFaxNumber, pszNumber, std::char_traits<char16_t>::length(pszNumber));
  apo->dwMailbox = dwMailbox;
  return apo;
}

// Each case builds its own model and dialog. The molecule is constructed by hand rather than
// through the host, because its container has to be a popup dialog that carries the handed list.
TEST(UIZEVOzeRecipientsMolecule, TheGroupDialogListsTheRecipientsItWasHandedNotTheJobs) {
  const auto kapoAnn = GdtRecipient(u"Ann", u"+49 1", 7);
  const auto kapoBob = GdtRecipient(u"Bob", u"+49 2", 0);
  const auto kapoCyd = GdtRecipient(u"Cyd", u"+49 3", 123);
  const struct {
    const char* pszWhat;
    bool fHanded;  // the dialog was handed a list
    // A null entry yields no row: three entries with an empty one between them give two rows.
    // Mailboxes read 7 as "007", 123 as it is and 0 as blank. The last two cases tell a list
    // without entries from no list at all; both show nothing.
    FaxRecipientList vHanded;
    std::vector<std::u16string> vNames;
    std::vector<std::u16string> vMailboxes;
  } kaCases[] = {
      {"two handed, kept in order", true, {kapoCyd, kapoAnn}, {u"Cyd", u"Ann"}, {u"123", u"007"}},
      {"an empty record is skipped", true, {kapoAnn, OdqSharedPtr<FAX_RECIPIENT>(), kapoBob},
       {u"Ann", u"Bob"}, {u"007", u""}},
      {"an empty list", true, {}, {}, {}},
      {"a dialog handed nothing", false, {}, {}, {}},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    PaperHost oHost([](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"fax-out-col", u"kvnd-priv-ui-fax-recipients-item-count",
                         u"kvnd-priv-ui-fax-recipients-selection-count", u"kvnd-priv-ui-fax-recipients-item-count2",
                         u"kvnd-priv-ui-fax-recipients-selection-count2"});
      Supported(r, u"fax-out-col", {u"recipients-col"});
      Supported(r, u"fax-out-col/recipients-col", {u"recipient-name", u"destination-uri", u"recipient-mailbox-number"});
    });
    DataModelManager& roModel = oHost.Model();
    // The job's own recipient, which the group dialog never shows.
    roModel.GetListOfValues(Path(u"fax-out-col/recipients-col"))
        .CreateListOfFeatures()
        .GetStringFeature(handlertest::Feat(u"recipient-name"))
        .SetValue(CXString(u"Zed"));
    // 42 matches no row count in the table, so any count the group list wrote would show below.
    for (const char16_t* psz : {u"kvnd-priv-ui-fax-recipients-item-count", u"kvnd-priv-ui-fax-recipients-item-count2"})
      roModel.GetIntegerFeature(Path(psz)).SetValue(42);
    // A copy the test may change, since the table is const and the dialog takes a pointer to the
    // list.
    FaxRecipientList vHanded = k.vHanded;
    const UIMoleculeData koData(&kGdtMolecule);
    _UIMoleculeInitStruct oInit = oHost.Init(koData);
    const UIPopupDialogParams koParams{oInit.pFeatureServices, oInit.pStringGenerator, oInit.oContext,
                                       oInit.pProductData,      nullptr,                oInit.pEventProcessor,
                                       oInit.pServices,         k.fHanded ? &vHanded : nullptr};
    UIPopupDialog oDialog(koParams);
    // The container is set before the molecule is constructed, because the constructor receives it
    // with the other init values.
    oInit.pContainer = &oDialog;
    // Declared after the dialog and so destroyed before it; its container stays valid for its
    // whole life.
    UIZEVOzeRecipientsMolecule oMolecule(oInit, UIZEVOzeRecipientsMolecule::kiKindGroup);
    // The molecule keeps its own rows: the caller's list may go.
    vHanded.clear();
    // The steps run in this order by hand, as no host makes the molecule here: place, create the
    // window, activate.
    oMolecule.setLocationAndWidth(POINT{10, 10}, 200);
    oMolecule.initialize(oHost.Window(), nullptr, nullptr, nullptr);
    oMolecule.activate();
    UIListViewControl* pList = oMolecule.getListView();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(oMolecule.getListHeight(), 183);
    // Asserted, because the loop reads one cell per expected name and would otherwise ask for rows
    // that do not exist.
    ASSERT_EQ(pList->getItemCount(), static_cast<int>(k.vNames.size()));
    for (size_t n = 0; n < k.vNames.size(); ++n) {
      EXPECT_EQ(GrtCell(*pList, static_cast<int>(n), 0), k.vNames[n]);
      EXPECT_EQ(GrtCell(*pList, static_cast<int>(n), 2), k.vMailboxes[n]);
    }
    // A change of the job's collection reloads nothing here, and the group
    // list writes no counts.
    roModel.GetListOfValues(Path(u"fax-out-col/recipients-col"))
        .CreateListOfFeatures()
        .GetStringFeature(handlertest::Feat(u"recipient-name"))
        .SetValue(CXString(u"Yul"));
    EXPECT_EQ(pList->getItemCount(), static_cast<int>(k.vNames.size()));
    for (const char16_t* psz : {u"kvnd-priv-ui-fax-recipients-item-count", u"kvnd-priv-ui-fax-recipients-item-count2"}) {
      // Starts at 0, so a read that fails cannot pass for the 42 stored above.
      int i = 0;
      roModel.GetIntegerFeature(Path(psz)).GetValue(i, DataModelIds::E_UNSUPPORTED_OK);
      EXPECT_EQ(i, 42) << std::string(psz, psz + std::char_traits<char16_t>::length(psz));
    }
    oMolecule.deactivate();
  }
}

TEST(UIPhonebookRecipientsMolecule, TheChosenBooksEntriesAndGroupsAreListedAndCounted) {
  GrtPage o;
  ASSERT_TRUE(o.Ready());
  o.MakeBook(u"\\mine.qbk2", u"kvnd-priv-ui-zevoze-personal-phonebook");
  o.Choose(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY, 0,
           DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_PERSONAL);
  UIPhonebookRecipientsMolecule* p = o.MakeBookList();
  ASSERT_NE(p, nullptr);
  // The phonebook option still stands at LDAP from the page's constructor; only the default book
  // was set to personal. The source must therefore have come from the default.
  EXPECT_EQ(p->getSource(), 10429);  // from the default book
  UIListViewControl* pList = p->getListView();
  ASSERT_NE(pList, nullptr);
  // Ann, Bob, Cyd and the group.
  ASSERT_EQ(pList->getItemCount(), 4);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-phonebook-recipients-item-count"), 4);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-phonebook-recipients-selection-count"), 0);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-phonebook-group-selection-count"), 0);
  // The group is looked up by its name, so the test does not depend on how the list sorts groups
  // among entries.
  int iGroupRow = -1;
  for (int i = 0; i < pList->getItemCount(); ++i)
    if (GrtCell(*pList, i, 0) == u"[Team]") iGroupRow = i;
  ASSERT_GE(iGroupRow, 0);
  pList->selectItem(iGroupRow);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-phonebook-recipients-selection-count"), 1);
  // One selected row which is a group gives 1. The next step shows that a group among several
  // selected rows gives 0.
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-phonebook-group-selection-count"), 1);
  // A second row selected: no longer one group.
  pList->selectItem(iGroupRow == 0 ? 1 : 0);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-phonebook-recipients-selection-count"), 2);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-phonebook-group-selection-count"), 0);
  // Choosing the shared book, which has no file here, empties the list.
  o.Host()
      .Model()
      .GetOptionFeature(Path(u"kvnd-priv-ui-zevoze-phonebook-options"))
      .SetValue(ValueId(DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED), true, false);
  // The source follows the option while the molecule is live, with no new molecule made.
  EXPECT_EQ(p->getSource(), 10430);
  EXPECT_EQ(pList->getItemCount(), 0);
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-phonebook-recipients-item-count"), 0);
  // Two rows were selected before the switch; the selection count has to drop with the rows and
  // not keep its old 2.
  EXPECT_EQ(o.Integer(u"kvnd-priv-ui-phonebook-recipients-selection-count"), 0);
}

}  // namespace

// Opening a book shows the loading indicator for as long as it takes; with
// no path to open there is nothing to wait for.
TEST(UIZEVOzeGroupRecipientsMolecule, LoadingABookShowsTheActivityIndicatorWhileItRuns) {
  // The indicator depends on there being a path to open, not on success: a path to no file still
  // starts one, an empty path none. In the last case a book exists at the personal path, but
  // default 10643 does not lead to it, so no rows and no indicator come.
  const struct {
    const char* pszWhat;
    bool fBook;
    const char16_t* pszPath;  // when there is no book made
    int iDefault;
    long lIndicators;
  } kaCases[] = {
      {"the personal book", true, nullptr, 10432, 1},
      {"a path to no book", false, u"C:\\nowhere\\none.qbk2", 10432, 1},
      {"an empty path", false, u"", 10432, 0},
      {"the device book: nothing loaded here", true, nullptr, 10643, 0},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    GrtPage o;
    ASSERT_TRUE(o.Ready());
    // Without a book any id would do; 1 stands in for the group.
    const int16_t ksGroup = k.fBook ? o.MakeBook(u"\\mine.qbk2", u"kvnd-priv-ui-zevoze-personal-phonebook") : 1;
    if (!k.fBook)
      o.Host().Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString(k.pszPath));
    o.Choose(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP, ksGroup, k.iDefault);
    // Keeps a box about an unreadable book from holding up the case. It captures nothing, so it
    // depends on no local.
    plat::MessageBoxPresenter fnPrevious =
        plat::SetMessageBoxPresenter([](const plat::MessageBoxRequest&) { return IDOK; });
    // The counter runs for the whole process and is not reset, so the case compares it before and
    // after making the molecule.
    const LONG klBefore = CActivityIndicator::GetActivitiesStartedInProcess();
    UIZEVOzeGroupRecipientsMolecule* p = o.Make();
    const LONG klStarted = CActivityIndicator::GetActivitiesStartedInProcess() - klBefore;
    plat::SetMessageBoxPresenter(fnPrevious);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(klStarted, k.lIndicators);
    EXPECT_EQ(p->getListView()->getItemCount(), k.fBook && k.iDefault == 10432 ? 2 : 0);
  }
}

TEST(UIZEVOzeGroupRecipientsMolecule, TheLoadingIndicatorIsTitledWithItsText) {
  // The title is compared with English text, so the resources are loaded first; the last line of
  // the test drops that state again for the tests after it.
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  GrtPage o;
  ASSERT_TRUE(o.Ready());
  o.Choose(DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP,
           o.MakeBook(u"\\mine.qbk2", u"kvnd-priv-ui-zevoze-personal-phonebook"),
           DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_PERSONAL);
  plat::DialogRobot robot;
  // Guards vTitles, so the test does not rely on the robot calling back on its own thread.
  std::mutex oLock;
  std::vector<std::u16string> vTitles;
  // Registered before the molecule is made, because the indicator comes and goes inside that call.
  robot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
    if (uTemplate != 174) return;  // the indicator without a message line
    const std::u16string kstr = robot.Text(hDlg);
    std::lock_guard<std::mutex> oGuard(oLock);
    vTitles.push_back(kstr);
  });
  // The page's host owns the work here; the test needs just the loading that making the molecule
  // causes.
  ASSERT_NE(o.Make(), nullptr);
  std::lock_guard<std::mutex> oGuard(oLock);
  // One title proves that the dialog came up once. Without this check the loop below would pass on
  // an empty list.
  EXPECT_EQ(vTitles.size(), 1u);
  for (const std::u16string& kr : vTitles) EXPECT_EQ(kr, u"Loading the phone book");
  // Ties the expected words to text 3767, so a changed resource fails here and not just in the
  // dialog.
  EXPECT_EQ(std::u16string(TextResourceLoader::LoadStringW(3767).GetLpcwstr()), u"Loading the phone book");
  TextResourceLoader::ForgetThreadsForTesting();
}
