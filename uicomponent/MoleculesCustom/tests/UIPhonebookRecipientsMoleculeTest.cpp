// Adding phone book entries to a recipient collection: the selected rows in
// row order within the collection's limit, a group by its members (which
// count against the same limit), the duplicate question while it is asked
// for, the e-mail list's address checks; the check of the job's recipients
// before the dialog closes; and the properties of an entry or a group.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshProcessStatuses.h"
#include "Identity.h"
#include "IntegerFeatureRef.h"
#include "LanFaxDirectory.h"
#include "ListOfValuesRef.h"
#include "MessageBoxPresenter.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "PaperMoleculeHost.h"
#include "PeerProgram.h"
#include "PlatformTime.h"
#include "PhonebookDB.h"
#include "StringFeatureRef.h"
#include "TestPrinter.h"
#include "TextResourceLoader.h"
#include "UIEditControl.h"
#include "UIListViewControl.h"
#include "UiListView.h"
#include "UiProgress.h"
#include "UiWindows.h"
#include "UIPhonebookRecipientsMolecule.h"
#include "User.h"
#include "XSkelby.h"

namespace DM = DataModelIds;

namespace {

using handlertest::Feat;
using papertest::NumOptions;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;

const int32_t kaiPbtName[] = {2107, 379};
const int32_t kaiPbtNumber[] = {2107, 380};
// The 2 in each record is the length of the id array it points to, so adding or removing an id
// means changing both. The records hold addresses, not copies, and rely on the arrays living as
// long as the program.
const UIFeaturePathRecord kaPbtPaths[] = {{kaiPbtName, 2}, {kaiPbtNumber, 2}};
// The position in this array is the column number the tests read back: PbtCell with column 0 gives
// the name, with column 1 the fax number. Swapping the two records would break each lookup by
// name. The width of 50 differs from the widths the column test sets, so stored widths can't be
// mistaken for these.
const UIListColumnRecord kaPbtColumns[] = {
    {reinterpret_cast<UIFeatureReference>(&kaPbtPaths[0]), papertest::Literal(u"Name"), 50},
    {reinterpret_cast<UIFeatureReference>(&kaPbtPaths[1]), papertest::Literal(u"Fax"), 50},
};
const UIListViewRecord kPbtList{kaPbtColumns, 2};
const UIControlRecord kaPbtFaxControls[] = {{19, 377, &kPbtList}};
// The e-mail page shares the list record with the fax page. What sets it apart is the control id
// here and the first number of its molecule record, and with those the chosen rows go into the
// e-mail confirmation list and leave the job's fax recipients alone.
const UIControlRecord kaPbtEmailControls[] = {{19, 2418, &kPbtList}};
const UIMoleculeRecord kPbtFax{60, 0, 0, 0, 0, 0, 0, kaPbtFaxControls, 1, nullptr, 0, nullptr};
// This page puts an edit box before the list, so that getFilterEdit has a control to return. The
// control count in the molecule record below has to be 2 to cover both.
const UIControlRecord kaPbtFilterControls[] = {{9, 2111, nullptr}, {19, 377, &kPbtList}};
const UIMoleculeRecord kPbtFilter{60, 0, 0, 0, 0, 0, 0, kaPbtFilterControls, 2, nullptr, 0, nullptr};
const UIMoleculeRecord kPbtEmail{101, 0, 0, 0, 0, 0, 0, kaPbtEmailControls, 1, nullptr, 0, nullptr};

// The fields are bare pointers, so the strings have to live until MakeBook has returned. Literals
// do; a name built at run time must be kept in a variable by the caller. An empty e-mail string
// stands for an entry without an address.
struct PbtEntry {
  const char16_t* pszName;
  const char16_t* pszNumber;
  const char16_t* pszEmail;
};

// A recipient page over a personal book of the given entries and the group
// "[Team]" of its first two; the limit of the collections is given.
class PbtPage {
 public:
  // The features are declared in the callback that the host runs, and values can be set only after
  // that, in the constructor's body. A feature that a test reads or writes has to be named in the
  // callback first, and a member of a collection under its collection's path.
  explicit PbtPage(int iLimit, bool fPrinterName = false)
      : m_oHost([fPrinterName](SourceDataIntegratorInterfaces& r) {
          Supported(r, u"", {u"fax-out-col", u"kvnd-priv-ui-recipient-col", u"kvnd-priv-ui-zevoze-personal-phonebook",
                             u"kvnd-priv-ui-zevoze-shared-phonebook", u"kvnd-priv-ui-zevoze-phonebook-options",
                             u"kvnd-priv-ui-zevoze-default-phonebook-options", u"max-recipients-col-supported",
                             u"kvnd-zevoze-add-duplicate-recipients-prompt", u"kvnd-priv-ui-fax-add-to-personal-phonebook",
                             u"kvnd-priv-ui-fax-group-name", u"kvnd-priv-ui-fax-recipients-selection-count3",
                             u"kvnd-priv-ui-phonebook-recipients-item-count",
                             u"kvnd-priv-ui-phonebook-recipients-selection-count",
                             u"kvnd-priv-ui-phonebook-group-selection-count",
                             u"kvnd-priv-zevoze-email-confirmation-email-col", u"kvnd-device-bidi-ip-address",
                             u"kvnd-priv-ui-zevoze-passcode"});
          Supported(r, u"fax-out-col", {u"recipients-col"});
          // The fax recipients and the e-mail list get the same members, which is why AddToJob and
          // Names can work on either collection just by being given another path.
          const std::initializer_list<const char16_t*> kilMembers = {
              u"kvnd-priv-ui-zevoze-recipient-id", u"recipient-name", u"destination-uri", u"recipient-organization",
              u"recipient-voice-phone-number", u"recipient-email-address", u"recipient-mailbox-number"};
          Supported(r, u"fax-out-col/recipients-col", kilMembers);
          Supported(r, u"kvnd-priv-zevoze-email-confirmation-email-col", kilMembers);
          Supported(r, u"kvnd-priv-ui-recipient-col",
                    {u"kvnd-priv-ui-zevoze-recipient-id", u"kvnd-priv-ui-zevoze-recipient-type", u"recipient-name",
                     u"destination-uri", u"recipient-organization", u"recipient-voice-phone-number",
                     u"recipient-email-address", u"recipient-mailbox-number"});
          NumOptions(r, u"kvnd-priv-ui-zevoze-phonebook-options",
                     {DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL,
                      DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_DEVICE},
                     DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL);
          NumOptions(r, u"kvnd-priv-ui-zevoze-default-phonebook-options",
                     {DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_LDAP,
                      DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_PERSONAL,
                      DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_SHARED,
                      DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_DEVICE},
                     DM::VAL_PRIV_UI_ZEVOZE_DEFAULT_PHONEBOOK_OPTIONS_DEFAULT_PHONEBOOK_PERSONAL);
          NumOptions(r, u"kvnd-priv-ui-recipient-col/kvnd-priv-ui-zevoze-recipient-type",
                     {DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP,
                      DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY,
                      DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_SHARED_GROUP},
                     DM::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY);
          // Only the column width test asks for a printer name. The other pages stop here and run
          // without that feature.
          if (!fPrinterName) return;
          // The printer's name, under which the column widths are stored.
          Supported(r, u"", {u"kvnd-printer-name"});
          // A printer's name is free text, while an option needs a number. The feature is
          // therefore allowed user-defined values first; then GetOrDefineValue turns the text into
          // a value, which becomes both the only option and the default.
          FeatureIdList oUserDefined;
          oUserDefined.AddFeature(FeatureId(DM::FEAT_KVND_PRINTER_NAME));
          r.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(
              SettingIdentifier(DataModelIds::FEAT_JOB), oUserDefined, true);
          const CXString kcsName(u"Ordan LAN Fax");
          const int kiPrinter =
              static_cast<int>(r.GetCapabilitiesIntegrator()
                                   .GetOrDefineValue(FeatureId(DM::FEAT_KVND_PRINTER_NAME), kcsName, &kcsName)
                                   .GetValueEnum());
          NumOptions(r, u"kvnd-printer-name", {kiPrinter}, kiPrinter);
        }) {
    // The limit and the prompt are set before a molecule is made. The prompt starts switched on; a
    // test that wants duplicates added unasked switches it off again between the construction of
    // the page and Make.
    m_oHost.Model().GetIntegerFeature(Path(u"max-recipients-col-supported")).SetValue(iLimit);
    m_oHost.Model().GetBooleanFeature(Path(u"kvnd-zevoze-add-duplicate-recipients-prompt")).SetValue(true);
    m_oBook.Initialize(nullptr, CXString(), false);
    // The book's file is written into this folder, so the folder has to be there before MakeBook
    // runs. The result is not looked at, because the folder may be left from an earlier page.
    OperatingSystem::CreateDirectoryW(User(CXString(u"PrinterDriver")).GetPersonalFolder());
  }
  // Writes the book, puts the first two entries in the group "[Team]" and then tells the model
  // where the book is. The tests that need a book call this before Make. The returned id is the
  // group's record in the book, which the properties test compares with what the molecule reports.
  int16_t MakeBook(const std::vector<PbtEntry>& kv) {
    const CXString kcsBook = User(CXString(u"PrinterDriver")).GetPersonalFolder() + CXString(u"\\pbt.qbk2");
    // All pages use the same file name, also within the loops over cases. The tests count on a
    // fresh book each time: five entries and the group must give exactly 6 rows, not the rows of
    // the page before as well.
    EXPECT_TRUE(m_oBook.CreatePhonebook(kcsBook, true));
    for (const PbtEntry& k : kv) EXPECT_TRUE(m_oBook.AddEntry(k.pszName, k.pszNumber, u"", u"", k.pszEmail, u"", false));
    CXString csGroup = u"[Team]";
    int16_t sGroup = 0;
    EXPECT_TRUE(m_oBook.AddGroup(csGroup, &sGroup, false));
    // The second condition lets a book of one entry or none be made; its group then has one member
    // or is empty. A member is found by its name and number together, so both must be the ones the
    // book holds.
    for (size_t n = 0; n < 2 && n < kv.size(); ++n)
      EXPECT_TRUE(m_oBook.AddEntryToGroup(sGroup, CXString(kv[n].pszName), CXString(kv[n].pszNumber)));
    // The book is closed before its path goes into the model, so that the writing is finished when
    // a molecule made later reads the file.
    m_oBook.ClosePhonebook();
    m_oHost.Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(kcsBook);
    return sGroup;
  }
  // Writes straight into a collection, past the molecule and its checks. That is how a test can
  // start with 12 recipients under a limit of 10, with a duplicate, or with a blank number.
  void AddToJob(const char16_t* pszCollection, const char16_t* pszName, const char16_t* pszNumber) {
    const ListOfFeaturesRef koItem = m_oHost.Model().GetListOfValues(Path(pszCollection)).CreateListOfFeatures();
    koItem.GetStringFeature(Feat(u"recipient-name")).SetValue(CXString(pszName));
    koItem.GetStringFeature(Feat(u"destination-uri")).SetValue(CXString(pszNumber));
  }
  UIPhonebookRecipientsMolecule* Make(const UIMoleculeRecord& kr = kPbtFax) {
    // The cast gives null when the host makes no molecule or one of another class, so the tests
    // assert the result before they use it.
    return dynamic_cast<UIPhonebookRecipientsMolecule*>(m_oHost.Make(kr));
  }
  // The names in the collection, in order.
  std::vector<std::u16string> Names(const char16_t* pszCollection = u"fax-out-col/recipients-col") {
    // The names come back in the order of the collection, duplicates included, so a comparison
    // with a list of names checks the order and the number of recipients at once.
    std::vector<std::u16string> v;
    const ListOfValuesRef koList = m_oHost.Model().GetListOfValues(Path(pszCollection));
    for (unsigned int ui = 0; ui < koList.GetNumItems(); ++ui) {
      CXString cs;
      koList.GetListOfFeatures(ui).GetStringFeature(Feat(u"recipient-name")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
      v.emplace_back(cs.GetLpcwstr());
    }
    return v;
  }
  bool Ready() { return m_oBook.IsReady(); }
  PaperHost& Host() { return m_oHost; }

 private:
  PaperHost m_oHost;
  PhonebookDB m_oBook;
};

// Message boxes answered and recorded for the test's span.
class PbtBoxes {
 public:
  // Each box gets the same answer, whatever it asks, and its text is recorded in the order shown.
  // The presenter is global and keeps a pointer to this object, which is why copying is deleted
  // and the destructor puts the previous presenter back. Create it before the action whose
  // messages are to be caught.
  explicit PbtBoxes(int iAnswer) {
    m_fnPrevious = plat::SetMessageBoxPresenter([this, iAnswer](const plat::MessageBoxRequest& kr) {
      m_vTexts.emplace_back(kr.strText);
      return iAnswer;
    });
  }
  ~PbtBoxes() { plat::SetMessageBoxPresenter(m_fnPrevious); }
  PbtBoxes(const PbtBoxes&) = delete;
  PbtBoxes& operator=(const PbtBoxes&) = delete;
  std::vector<std::u16string> m_vTexts;

 private:
  plat::MessageBoxPresenter m_fnPrevious;
};

std::u16string PbtCell(UIListViewControl& ro, int iRow, int iColumn) {
  CXString cs;
  ro.getRowData(iRow, iColumn, cs, 260);
  return std::u16string(cs.GetLpcwstr());
}

// Finds the first row whose name is exactly the given text, or gives -1. The tests look rows up
// this way so that they don't depend on where the list places an entry or the group.
int PbtRowOf(UIListViewControl& ro, const char16_t* psz) {
  for (int i = 0; i < ro.getItemCount(); ++i)
    if (PbtCell(ro, i, 0) == psz) return i;
  return -1;
}

// The entries are chosen for the cases below. Ann and Bob, being first, become the group's
// members. Bob has no address, Cyd's lacks the @ and counts as invalid, and Ann's is good, which
// gives the e-mail test one entry of each kind.
const std::vector<PbtEntry> kvPbtFive = {{u"Ann", u"1", u"ann@example.org"},
                                         {u"Bob", u"2", u""},
                                         {u"Cyd", u"3", u"cyd.example.org"},
                                         {u"Dan", u"4", u"dan@example.org"},
                                         {u"Eve", u"5", u"eve@example.org"}};

std::u16string PbtFormat(int iId, int i1, int i2, int i3) {
  return std::u16string(
      CXString::FormatString(TextResourceLoader::LoadStringW(static_cast<UINT>(iId)).GetLpcwstr(), i1, i2, i3)
          .GetLpcwstr());
}

TEST(UIPhonebookRecipientsMolecule, TheSelectedRowsAreAddedInRowOrderWithinTheLimit) {
  // With 8 of 10 places taken, 2 of the five selected rows are added and the message names 2 free
  // places. With 2 taken, all five fit and nothing is shown. With 12 present the collection is
  // already over its limit, and the message must then say 0 free, not -2.
  const struct {
    int iLimit, iPresent;
    size_t nAdded;
    int iShownFree;  // -1: no message
  } kaCases[] = {{10, 8, 2, 2}, {10, 2, 5, -1}, {10, 10, 0, 0}, {10, 12, 0, 0}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << k.iLimit << " " << k.iPresent);
    PbtPage o(k.iLimit);
    ASSERT_TRUE(o.Ready());
    o.MakeBook(kvPbtFive);
    for (int i = 0; i < k.iPresent; ++i) o.AddToJob(u"fax-out-col/recipients-col", u"Old", u"9");
    UIPhonebookRecipientsMolecule* p = o.Make();
    ASSERT_NE(p, nullptr);
    UIListViewControl* pList = p->getListView();
    // Six rows are the five entries and the group.
    ASSERT_EQ(pList->getItemCount(), 6);
    std::vector<std::u16string> vRows;
    for (int i = 0; i < pList->getItemCount(); ++i) {
      // The group is left out because its members would count against the limit too, and the
      // expected numbers are worked out for five single entries.
      if (PbtCell(*pList, i, 0) == u"[Team]") continue;
      // Each call adds to the selection and leaves the earlier rows selected. The names are
      // collected in the order of the rows, which is the order the additions are checked against.
      pList->selectItem(i);
      vRows.push_back(PbtCell(*pList, i, 0));
    }
    PbtBoxes oBoxes(IDOK);
    // The adding is started by the event here, so that the way from the event to the molecule is
    // covered as well; the group and e-mail tests call the method directly.
    o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21085), nullptr);
    std::vector<std::u16string> vNames = o.Names();
    // This has to be an ASSERT: the loop below reads the new names by position, behind those
    // already present, and would run past the end if fewer had been added.
    ASSERT_EQ(vNames.size(), static_cast<size_t>(k.iPresent) + k.nAdded);
    for (size_t n = 0; n < k.nAdded; ++n) EXPECT_EQ(vNames[static_cast<size_t>(k.iPresent) + n], vRows[n]);
    if (k.iShownFree < 0) {
      EXPECT_TRUE(oBoxes.m_vTexts.empty());
    } else {
      ASSERT_EQ(oBoxes.m_vTexts.size(), 1u);
      // The text is filled with the number of selected rows, the limit and the free places, for
      // the first case 5, 10 and 2.
      EXPECT_EQ(oBoxes.m_vTexts[0], PbtFormat(3417, 5, k.iLimit, k.iShownFree));
    }
    // The molecule's own copy of the job's recipients follows the change.
    EXPECT_EQ(p->getJobRecipients().size(), vNames.size());
  }
}

// A name of 30 letters and an emoji (two units) is cut to the book's 31
// units as a whole character: the book keeps the letters, the list shows
// them and the job's recipient is named by them, never by half the emoji.
TEST(UIPhonebookRecipientsMolecule, ANameCutInTheBookEndsAtAWholeCharacterInTheListAndTheJob) {
  const std::u16string kstrLetters = u"Abcdefghijklmnopqrstuvwxyzabcd";
  ASSERT_EQ(kstrLetters.size(), 30u);
  // The emoji lies beyond U+FFFF and takes a surrogate pair, so the name has 30 + 2 = 32 units,
  // one more than fits. A cut at exactly 31 would keep the first half of the pair; the right
  // result has 30 units.
  const std::u16string kstrName = kstrLetters + u"\U0001F600";
  PbtPage o(10);
  ASSERT_TRUE(o.Ready());
  // The long name comes third on purpose. The first two entries are put in the group by the names
  // given here, and the book would hold this one under its shortened name.
  o.MakeBook({{u"Bob", u"2", u""}, {u"Cyd", u"3", u""}, {kstrName.c_str(), u"1", u""}});
  UIPhonebookRecipientsMolecule* p = o.Make();
  ASSERT_NE(p, nullptr);
  UIListViewControl* pList = p->getListView();
  // The row is found only if its text is exactly the 30 letters. A leftover half character would
  // make the lookup give -1.
  const int kiRow = PbtRowOf(*pList, kstrLetters.c_str());
  ASSERT_GE(kiRow, 0);
  pList->selectItem(kiRow);
  PbtBoxes oBoxes(IDOK);
  o.Host().Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21085), nullptr);
  EXPECT_EQ(o.Names(), (std::vector<std::u16string>{kstrLetters}));
}

TEST(UIPhonebookRecipientsMolecule, AGroupAddsItsMembersAskingAboutDuplicatesWhilePromptedAndStopsAtTheLimit) {
  // The job already holds Ann and the group brings Ann and Bob. While prompted, only Ann raises a
  // question, so there is one box for either answer. In the last case two of three places are
  // free: Cyd takes one, Ann the other, Bob no longer fits, and the one box tells about the limit.
  const struct {
    bool fPrompt;
    int iAnswer, iLimit;
    std::vector<std::u16string> vExpected;
    size_t nBoxes;
  } kaCases[] = {
      {true, IDNO, 10, {u"Ann", u"Bob"}, 1},          // Ann present: asked, No skips her
      {true, IDYES, 10, {u"Ann", u"Ann", u"Bob"}, 1},  // Yes adds her again
      {false, IDNO, 10, {u"Ann", u"Ann", u"Bob"}, 0},  // no prompt: added unasked
      {false, IDOK, 2, {u"Ann", u"Ann"}, 1},           // one place left: Ann only, told
      {false, IDOK, 3, {u"Ann", u"Cyd", u"Ann"}, 1},  // Cyd's row first, then one member fits, told
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << k.fPrompt << " " << k.iAnswer << " " << k.iLimit);
    PbtPage o(k.iLimit);
    ASSERT_TRUE(o.Ready());
    o.MakeBook(kvPbtFive);
    o.AddToJob(u"fax-out-col/recipients-col", u"Ann", u"1");
    o.Host().Model().GetBooleanFeature(Path(u"kvnd-zevoze-add-duplicate-recipients-prompt")).SetValue(k.fPrompt);
    UIPhonebookRecipientsMolecule* p = o.Make();
    ASSERT_NE(p, nullptr);
    const int kiGroup = PbtRowOf(*p->getListView(), u"[Team]");
    ASSERT_GE(kiGroup, 0);
    // The group is selected before Cyd's row, yet Cyd is expected first in the job. That shows
    // that the position in the list decides the order of adding and not the order of selecting.
    p->getListView()->selectItem(kiGroup);
    // Two rows apart: Cyd's, then the group's.
    if (k.iLimit == 3) p->getListView()->selectItem(PbtRowOf(*p->getListView(), u"Cyd"));
    PbtBoxes oBoxes(k.iAnswer);
    p->ProcessAddFromPhonebookEvent();
    // The first name is the Ann put there by AddToJob; whatever follows was added from the book.
    // Comparing the whole list also shows that the recipient already present was neither moved nor
    // replaced.
    EXPECT_EQ(o.Names(), k.vExpected);
    EXPECT_EQ(oBoxes.m_vTexts.size(), k.nBoxes);
  }
}

TEST(UIPhonebookRecipientsMolecule, TheEmailListSkipsEntriesWithoutAnAddressAndAsksAboutInvalidOnes) {
  // The answer matters for Cyd alone: Yes adds the entry in spite of its address, No leaves it
  // out. Bob is skipped either way, because there is no address to ask about.
  for (const int kiAnswer : {IDYES, IDNO}) {
    PbtPage o(10);
    ASSERT_TRUE(o.Ready());
    o.MakeBook(kvPbtFive);
    UIPhonebookRecipientsMolecule* p = o.Make(kPbtEmail);
    ASSERT_NE(p, nullptr);
    UIListViewControl* pList = p->getListView();
    for (const char16_t* psz : {u"Ann", u"Bob", u"Cyd"}) pList->selectItem(PbtRowOf(*pList, psz));
    PbtBoxes oBoxes(kiAnswer);
    p->ProcessAddFromPhonebookEvent();
    const std::vector<std::u16string> kvExpected =
        kiAnswer == IDYES ? std::vector<std::u16string>{u"Ann", u"Cyd"} : std::vector<std::u16string>{u"Ann"};
    EXPECT_EQ(o.Names(u"kvnd-priv-zevoze-email-confirmation-email-col"), kvExpected);
    // Bob without an address, then the question about Cyd's.
    ASSERT_EQ(oBoxes.m_vTexts.size(), 2u);
    // The rows are handled in order, so Bob's message comes before the question about Cyd. Ann
    // raises no box, which leaves two in all.
    EXPECT_EQ(oBoxes.m_vTexts[0], std::u16string(TextResourceLoader::LoadStringW(4596).GetLpcwstr()));
    // The job's fax recipients must stay empty: this page adds to the e-mail list only.
    EXPECT_TRUE(o.Names().empty());
  }
}

TEST(UIPhonebookRecipientsMolecule, TheJobsRecipientsNeedANumberAndAGroupsPropertiesNameItsRecord) {
  PbtPage o(10);
  ASSERT_TRUE(o.Ready());
  const int16_t ksGroup = o.MakeBook(kvPbtFive);
  o.AddToJob(u"fax-out-col/recipients-col", u"Ann", u"1");
  UIPhonebookRecipientsMolecule* p = o.Make();
  ASSERT_NE(p, nullptr);
  {
    // The block ends the recording before the properties are tested, so that a box from that part
    // can't change the count checked here.
    PbtBoxes oBoxes(IDOK);
    EXPECT_TRUE(p->validateData());
    // The number is a single space. It must be treated like a missing one, so a check for an empty
    // string alone would not be enough. The earlier call with Ann's number "1" passes without a
    // box, so the one box recorded belongs to this recipient.
    o.AddToJob(u"fax-out-col/recipients-col", u"Nobody", u" ");
    EXPECT_FALSE(p->validateData());
    ASSERT_EQ(oBoxes.m_vTexts.size(), 1u);
    EXPECT_EQ(oBoxes.m_vTexts[0], std::u16string(TextResourceLoader::LoadStringW(1342).GetLpcwstr()));
  }
  UIListViewControl* pList = p->getListView();
  pList->selectItem(PbtRowOf(*pList, u"[Team]"));
  // The feature is given another value first. Finding "Team" in it afterwards proves that the call
  // wrote the group's name.
  o.Host().Model().GetStringFeature(Path(u"kvnd-priv-ui-fax-group-name")).SetValue(CXString(u"Kept"));
  // Dialog 94 is not defined on this page: it answers as cancelled, and the
  // group's name stays for the dialog's reader.
  p->ProcessPhonebookPropertiesEvent();
  // Starting at -1 makes the comparison fail if the read leaves the variable alone, since an
  // unsupported feature is tolerated here.
  int iId = -1;
  o.Host().Model().GetIntegerFeature(Path(u"kvnd-priv-ui-recipient-col/kvnd-priv-ui-zevoze-recipient-id"))
      .GetValue(iId, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(iId, ksGroup);
  ValueId oType;
  o.Host().Model().GetOptionFeature(Path(u"kvnd-priv-ui-recipient-col/kvnd-priv-ui-zevoze-recipient-type"))
      .GetValue(oType, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(static_cast<int>(oType.GetValueEnum()), 10443);
  CXString cs;
  o.Host().Model().GetStringFeature(Path(u"kvnd-priv-ui-fax-group-name")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  // The list and the book name the group "[Team]"; the dialog's feature gets the name without the
  // brackets.
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"Team");
  // An entry's properties: its fields in the scratch entry.
  pList->deselectItem(PbtRowOf(*pList, u"[Team]"));
  // The group was deselected just before, because selecting a row leaves the others selected and
  // the properties are wanted for Dan alone. The string read next still holds "Team" from above,
  // so the "4" can only come from the scratch entry.
  pList->selectItem(PbtRowOf(*pList, u"Dan"));
  p->ProcessPhonebookPropertiesEvent();
  o.Host().Model().GetStringFeature(Path(u"kvnd-priv-ui-recipient-col/destination-uri")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"4");
}

TEST(UIPhonebookRecipientsMolecule, TheDeviceFilterBecomesLowerCaseWildcardPatterns) {
  // Runs of spaces become one star between the words, spaces at the ends are dropped, and a star
  // closes the pattern unless one is there already, as in "ann*". A tab separates whole patterns:
  // "a\tb" gives "a" and "b*", so only the last one gets the closing star. A blank filter becomes
  // "*", which matches everything.
  const struct {
    const char16_t* pszFilter;
    std::vector<std::u16string> vPatterns;
  } kaCases[] = {{u"jo sm", {u"jo*sm*"}},     {u"", {u"*"}},          {u"  Jo   Sm  ", {u"jo*sm*"}},
                 {u"ann*", {u"ann*"}},         {u"a\tb", {u"a", u"b*"}}, {u"   ", {u"*"}}};
  // The filter is narrowed unit by unit for the failure text, which is enough as long as the cases
  // hold ASCII only.
  for (const auto& k : kaCases)
    EXPECT_EQ(UIPhonebookRecipientsMolecule::MakeDeviceFilterPatterns(CXString(k.pszFilter)), k.vPatterns)
        << std::string(k.pszFilter, k.pszFilter + std::char_traits<char16_t>::length(k.pszFilter));
}

// The device's address book: asked at the device's address with its
// passcode, tried three times 5000 ms apart while busy, filtered by name
// words.
TEST(UIPhonebookRecipientsMolecule, TheDeviceAddressBookIsRetriedWhileBusyAndFilteredByNameWords) {
  // The pattern is held against one word of a name at a time. "jo sm" becomes "jo*sm*", which fits
  // "josmith" but neither "Jo" nor "Smith", so Jo Smith is left out. "LEE" finds Ann Lee by the
  // second word, whatever the case of its letters.
  const struct {
    // The number of busy answers the device gives before it lets the request through; -1 keeps it
    // busy throughout. One busy answer makes two requests with one wait between them, and a device
    // that stays busy makes three requests with two waits, as there is none after the last try.
    int iBusy;
    const char16_t* pszFilter;
    const char16_t* pszPasscode;
    std::vector<std::u16string> vRows;
    size_t nRequests;
    std::vector<DWORD> vWaits;
  } kaCases[] = {
      {0, u"", u"1234", {u"josmith", u"Jo Smith", u"Ann Lee"}, 1, {}},
      {0, u"jo sm", u"1234", {u"josmith"}, 1, {}},
      {0, u"LEE", u"1234", {u"Ann Lee"}, 1, {}},
      {1, u"", u"1234", {u"josmith", u"Jo Smith", u"Ann Lee"}, 2, {5000}},
      {-1, u"", u"1234", {}, 3, {5000, 5000}},
      {0, u"", u"9999", {}, 1, {}},  // refused passcode: nothing, no retry
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(::testing::Message() << k.iBusy << " " << k.nRequests);
    // Each case needs its own count of requests, so the simulated services and what they counted
    // are cleared before the device is registered.
    plat::ClearSimulatedDeviceServicesForTesting();
    plat::SimulatedDeviceService oDevice{true, true, u"1234"};
    oDevice.vFaxAddressBook = {{u"josmith", u"1"}, {u"Jo Smith", u"2"}, {u"Ann Lee", u"3"}};
    oDevice.iBusyAnswers = k.iBusy;
    plat::SetSimulatedDeviceServiceForTesting(u"10.1.2.3", &oDevice);
    plat::FakeClock oClock;
    // The waits are recorded but take no time, so the cases with retries don't hold up the run for
    // 5 or 10 seconds.
    oClock.SetWaitsPassAtOnce(true);
    // The clock is global while oClock lives only for this pass of the loop, so the previous one
    // has to be put back before the pass ends.
    plat::Clock* pPrevious = plat::SetClockForTesting(&oClock);
    PbtPage o(10);
    DataModelManager& ro = o.Host().Model();
    // The address and the passcode must be in the model before the device is chosen as source,
    // because that change already loads the address book.
    ro.GetStringFeature(Path(u"kvnd-device-bidi-ip-address")).SetValue(CXString(u"10.1.2.3"));
    ro.GetStringFeature(Path(u"kvnd-priv-ui-zevoze-passcode")).SetValue(CXString(k.pszPasscode));
    UIPhonebookRecipientsMolecule* p = o.Make();
    ASSERT_NE(p, nullptr);
    p->setFilterText(CXString(k.pszFilter));
    ro.GetOptionFeature(Path(u"kvnd-priv-ui-zevoze-phonebook-options"))
        .SetValue(ValueId(DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_DEVICE), true, false);
    plat::SetClockForTesting(pPrevious);
    // The change of source empties the filter: the filtered cases load again.
    if (*k.pszFilter != 0) {
      // The first load has been counted, without a filter. The services and the waits are cleared
      // so that the checks below see the second load only. Clearing also drops the device, so it
      // has to be registered again.
      plat::ClearSimulatedDeviceServicesForTesting();
      plat::SetSimulatedDeviceServiceForTesting(u"10.1.2.3", &oDevice);
      oClock.ClearPassedWaits();
      plat::SetClockForTesting(&oClock);
      p->setFilterText(CXString(k.pszFilter));
      p->UpdatePhonebookView();
      plat::SetClockForTesting(pPrevious);
    }
    EXPECT_EQ(p->getSource(), 10644);
    std::vector<std::u16string> vRows;
    for (int i = 0; i < p->getListView()->getItemCount(); ++i) vRows.push_back(PbtCell(*p->getListView(), i, 0));
    EXPECT_EQ(vRows, k.vRows);
    EXPECT_EQ(plat::GetDeviceAddressBookRequestsForTesting(), k.nRequests);
    // The device's waits (the indicator's thread may pass short ones of its own).
    std::vector<DWORD> vWaits;
    for (DWORD dw : oClock.GetPassedWaits())
      if (dw == 5000) vWaits.push_back(dw);
    EXPECT_EQ(vWaits, k.vWaits);
  }
  // The registered device is a local of the loop's body. Clearing here keeps its address from
  // staying behind for later tests.
  plat::ClearSimulatedDeviceServicesForTesting();
}

std::u16string PbtWindowText(HWND hwnd) {
  // The buffer is zeroed, so a window without text gives an empty string. Text longer than 99
  // units is cut to leave room for the terminating zero.
  WCHAR sz[100] = {};
  GetWindowTextW(hwnd, sz, 100);
  return std::u16string(sz);
}

// The filter box: the prompt never filters; typed text filters the book a
// second after the last change; the directory hides the box.
TEST(UIPhonebookRecipientsMolecule, TypedTextFiltersTheBookOnTheTimerAndThePromptNeverDoes) {
  PbtPage o(10);
  ASSERT_TRUE(o.Ready());
  o.MakeBook(kvPbtFive);
  UIPhonebookRecipientsMolecule* p = o.Make(kPbtFilter);
  ASSERT_NE(p, nullptr);
  UIEditControl* pEdit = p->getFilterEdit();
  ASSERT_NE(pEdit, nullptr);
  ASSERT_NE(pEdit->getHwnd(), nullptr);
  // An untouched box shows the prompt as its text. The molecule has to tell this from a typed
  // filter, or the list would be searched for the prompt's words and not show all 6 rows.
  EXPECT_EQ(PbtWindowText(pEdit->getHwnd()), std::u16string(TextResourceLoader::LoadStringW(312).GetLpcwstr()));
  EXPECT_EQ(p->getListView()->getItemCount(), 6);
  // Several rows of a book may be picked at once, unlike the results of a directory search, whose
  // list has this style set.
  EXPECT_EQ(GetWindowLongPtrW(p->getListView()->ListViewBase::getWindow(), GWL_STYLE) & LVS_SINGLESEL, 0);
  // An edit control reports a change to its parent with WM_COMMAND, its own id in the low word and
  // EN_CHANGE in the high word. The test builds that message and hands it to the molecule itself,
  // so no message loop has to run.
  _UIWindowsMessage oChange;
  oChange.hwnd = GetParent(pEdit->getHwnd());
  oChange.message = WM_COMMAND;
  oChange.wParam = MAKEWPARAM(pEdit->getId(), EN_CHANGE);
  // The prompt's own change only opens the gate.
  p->handleMessage(oChange);
  EXPECT_TRUE(p->getFilterText().IsEmpty());
  SetWindowTextW(pEdit->getHwnd(), u"an");
  p->handleMessage(oChange);
  EXPECT_EQ(std::u16string(p->getFilterText().GetLpcwstr()), u"an");
  EXPECT_EQ(p->getListView()->getItemCount(), 6);  // not before the timer
  // The timer's message is delivered by hand as well, so the test need not wait for the second to
  // pass. The id in wParam has to be the one the molecule uses for its filter timer.
  _UIWindowsMessage oTimer;
  oTimer.hwnd = oChange.hwnd;
  oTimer.message = WM_TIMER;
  oTimer.wParam = 1;
  p->handleMessage(oTimer);
  // Only a smaller count is asked for, together with Ann being kept and Bob being gone. Which of
  // the other rows stay for "an" is left open here.
  EXPECT_LT(p->getListView()->getItemCount(), 6);
  EXPECT_GE(PbtRowOf(*p->getListView(), u"Ann"), 0);
  EXPECT_LT(PbtRowOf(*p->getListView(), u"Bob"), 0);
  // The directory: no filter box, an empty list, the prompt back.
  o.Host()
      .Model()
      .GetOptionFeature(Path(u"kvnd-priv-ui-zevoze-phonebook-options"))
      .SetValue(ValueId(DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP), true, false);
  // The change of source has to do four things together: hide the box, empty the list, drop the
  // filter and restore the prompt. If the old "an" were kept, the book would come back filtered
  // with no sign of it in the box.
  EXPECT_FALSE(pEdit->getIsVisable());
  EXPECT_EQ(p->getListView()->getItemCount(), 0);
  EXPECT_TRUE(p->getFilterText().IsEmpty());
  EXPECT_EQ(PbtWindowText(pEdit->getHwnd()), std::u16string(TextResourceLoader::LoadStringW(312).GetLpcwstr()));
  // Back to the book: shown again; the prompt's change did not filter.
  o.Host()
      .Model()
      .GetOptionFeature(Path(u"kvnd-priv-ui-zevoze-phonebook-options"))
      .SetValue(ValueId(DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL), true, false);
  EXPECT_TRUE(pEdit->getIsVisable());
  EXPECT_TRUE(p->getFilterText().IsEmpty());
  // All 6 rows again: the filter is gone, and the prompt that was put back into the box has not
  // been taken for one.
  EXPECT_EQ(p->getListView()->getItemCount(), 6);
}

TEST(UIPhonebookRecipientsMolecule, TheColumnWidthsAreStoredOnCommitAndShownByTheNextList) {
  PbtPage o(10, true);
  UIPhonebookRecipientsMolecule* p = o.Make();
  ASSERT_NE(p, nullptr);
  const HWND khwnd = p->getListView()->ListViewBase::getWindow();
  // The widths are set on the list window itself, the way they change when a user drags a header.
  // Both values differ from the 50 of the column records and from each other, so neither a default
  // nor a swapped pair can pass.
  SendMessageW(khwnd, LVM_SETCOLUMNWIDTH, 0, 77);
  SendMessageW(khwnd, LVM_SETCOLUMNWIDTH, 1, 33);
  ASSERT_EQ(p->getListView()->listViewGetColumnWidth(0), 77);
  // Commit is what stores the widths. The second molecule is made afterwards because it takes them
  // over while it is set up.
  p->commitData();
  // The next list of the same user and printer.
  UIPhonebookRecipientsMolecule* pNext = o.Make();
  ASSERT_NE(pNext, nullptr);
  // The first molecule's window is not involved here: the values must have come back from the
  // storage kept for this user and printer.
  EXPECT_EQ(pNext->getListView()->listViewGetColumnWidth(0), 77);
  EXPECT_EQ(pNext->getListView()->listViewGetColumnWidth(1), 33);
}

// Without a reachable directory a search tells the user and disables the
// directory; without the directory's status feature nothing is searched.
TEST(UIPhonebookRecipientsMolecule, ASearchWithoutAReachableDirectoryDisablesItAndSaysSo) {
  // The two passes differ only in whether the status feature exists. Without it the search must
  // end quietly: an empty list and no box.
  for (const bool kfStatus : {true, false}) {
    SCOPED_TRACE(kfStatus);
    PaperHost oHost([kfStatus](SourceDataIntegratorInterfaces& r) {
      Supported(r, u"", {u"fax-out-col", u"kvnd-priv-ui-recipient-col", u"kvnd-priv-ui-zevoze-phonebook-options",
                         u"kvnd-priv-ui-fax-phonebook-search-name-ldap", u"kvnd-priv-ui-fax-phonebook-search-msg"});
      Supported(r, u"fax-out-col", {u"recipients-col"});
      // The directory is the default source, so the page starts on it and no change of source is
      // needed before the search.
      NumOptions(r, u"kvnd-priv-ui-zevoze-phonebook-options",
                 {DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL,
                  DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_DEVICE},
                 DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP);
      if (!kfStatus) return;
      // A second call for the same path adds to the features named above and doesn't replace them;
      // the search still finds the name and message features.
      Supported(r, u"", {u"kvnd-priv-ui-zevoze-ldap-status"});
      // The status starts as enabled, so the other value found after the search shows that the
      // failed search itself changed it.
      NumOptions(
          r, u"kvnd-priv-ui-zevoze-ldap-status",
          {DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_DISABLED, DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED},
          DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED);
    });
    // The name has to be in the model before the event is sent, because the search takes it from
    // there.
    oHost.Model().GetStringFeature(Path(u"kvnd-priv-ui-fax-phonebook-search-name-ldap")).SetValue(CXString(u"Ann"));
    auto* p = dynamic_cast<UIPhonebookRecipientsMolecule*>(oHost.Make(kPbtFax));
    ASSERT_NE(p, nullptr);
    PbtBoxes oBoxes(IDOK);
    oHost.Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21093), nullptr);
    EXPECT_EQ(p->getListView()->getItemCount(), 0);
    // Directory results are picked one at a time.
    EXPECT_NE(GetWindowLongPtrW(p->getListView()->ListViewBase::getWindow(), GWL_STYLE) & LVS_SINGLESEL, 0);
    // The checks that follow read the status feature, which this pass does not have.
    if (!kfStatus) {
      EXPECT_TRUE(oBoxes.m_vTexts.empty());
      continue;
    }
    EXPECT_EQ(p->getLdapStatus(), 10440);
    ValueId oStatus;
    oHost.Model().GetOptionFeature(Path(u"kvnd-priv-ui-zevoze-ldap-status")).GetValue(oStatus, DataModelIds::E_UNSUPPORTED_OK);
    EXPECT_EQ(static_cast<int>(oStatus.GetValueEnum()), 10440);
    ASSERT_EQ(oBoxes.m_vTexts.size(), 1u);
    EXPECT_EQ(oBoxes.m_vTexts[0], std::u16string(TextResourceLoader::LoadStringW(4466).GetLpcwstr()));
    // No result: the search message says so.
    CXString cs;
    oHost.Model().GetStringFeature(Path(u"kvnd-priv-ui-fax-phonebook-search-msg")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
    EXPECT_EQ(std::u16string(cs.GetLpcwstr()), std::u16string(TextResourceLoader::LoadStringW(1741).GetLpcwstr()));
  }
}

// A search of a reachable directory (a slapd on loopback behind the
// printer's port settings) lists the recipients that have a fax number and
// says how many; one answer over the directory's limit means more matched:
// the list is cut to the limit, the user is told, and the message says so.
TEST(UIPhonebookRecipientsMolecule, ADirectorySearchListsItsRecipientsAndCutsTheOneOverTheLimit) {
  // Static, so that the lambda that declares the features can use the name without capturing it.
  static constexpr const char16_t* kpszPrinter = u"Floor3-Fax";
  static constexpr const char16_t* kpszPort = u"IP_10.0.0.5";
  PaperHost oHost([](SourceDataIntegratorInterfaces& r) {
    Supported(r, u"", {u"fax-out-col", u"kvnd-priv-ui-recipient-col", u"kvnd-priv-ui-zevoze-phonebook-options",
                       u"kvnd-priv-ui-fax-phonebook-search-name-ldap", u"kvnd-priv-ui-fax-phonebook-search-msg",
                       u"kvnd-priv-ui-zevoze-ldap-status", u"kvnd-printer-name"});
    Supported(r, u"fax-out-col", {u"recipients-col"});
    Supported(r, u"kvnd-priv-ui-recipient-col", {u"recipient-name", u"destination-uri"});
    NumOptions(r, u"kvnd-priv-ui-zevoze-phonebook-options",
               {DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL,
                DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED, DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_DEVICE},
               DM::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP);
    // The status starts as disabled here, the opposite of the test above, so finding it enabled
    // later is the work of a search that succeeded.
    NumOptions(
        r, u"kvnd-priv-ui-zevoze-ldap-status",
        {DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_DISABLED, DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED},
        DM::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_DISABLED);
    FeatureIdList oUserDefined;
    oUserDefined.AddFeature(FeatureId(DM::FEAT_KVND_PRINTER_NAME));
    r.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(
        SettingIdentifier(DataModelIds::FEAT_JOB), oUserDefined, true);
    const CXString kcsName(kpszPrinter);
    const int kiPrinter =
        static_cast<int>(r.GetCapabilitiesIntegrator()
                             .GetOrDefineValue(FeatureId(DM::FEAT_KVND_PRINTER_NAME), kcsName, &kcsName)
                             .GetValueEnum());
    NumOptions(r, u"kvnd-printer-name", {kiPrinter}, kiPrinter);
  });
  // An administrator installed the printer and its port's settings (a
  // process of its own: the storage decides afresh whether it may write).
  ordantest::ForgetLowRightsStatuses();
  // The printer and its settings are installed under an administrator's account and read under an
  // ordinary one, as on a real machine. What was remembered about the rights has to be forgotten
  // after the switch back too, or the molecule would run with the administrator's outcome.
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", true));
  HANDLE hPrinter = ordantest::AddTestPrinter(kpszPrinter, kpszPort);
  ASSERT_NE(hPrinter, nullptr);
  // A failed ASSERT leaves the test at once, so the route and the printer handle are released by a
  // destructor, which also runs on that way out.
  struct Closer {
    HANDLE h;
    ~Closer() {
      ordantest::UnrouteDirectory();
      ClosePrinter(h);
    }
  } oCloser{hPrinter};
  ordantest::SlapdServer oServer;
  if (!oServer.Start(false)) ORDAN_PEER_MISSING("slapd with ldap-utils");
  using ordantest::DirectoryPerson;
  // Each person has a part in the search for "An": Ann and Anton are to be listed, Andre matches
  // but has no fax number, and Bea has a number but doesn't match.
  ASSERT_TRUE(oServer.Add(
      ordantest::DirectoryBase() +
      DirectoryPerson("cn=Ann Lee", "Ann Lee", "mail: ann@corp.example\nfacsimileTelephoneNumber: 555 0100\n") +
      DirectoryPerson("cn=Andre Roy", "Andre Roy", "mail: andre@corp.example\n") +
      DirectoryPerson("cn=Anton Sax", "Anton Sax", "facsimileTelephoneNumber: 555 0300\n") +
      DirectoryPerson("cn=Bea Holt", "Bea Holt", "facsimileTelephoneNumber: 555 0400\n")));
  ordantest::RouteDirectory(oServer);
  // The attribute names stored here must be those the people above were added with: cn for the
  // name, mail, and facsimileTelephoneNumber for the fax. With another fax attribute no person
  // would have a number and the list would stay empty. The root has to be the base under which the
  // people stand.
  ASSERT_TRUE(ordantest::StoreDirectorySettings(
      hPrinter, kpszPrinter, kpszPort,
      {{u"XLDAPPriIP", u"127.0.0.1"}, {u"XLDAPBackIP", u"127.0.0.1"}, {u"XLDAPDirRoot", u"dc=corp,dc=example"},
       {u"XLDAPAttribLoginName", u"uid"}, {u"XLDAPAttribName", u"cn"}, {u"XLDAPAttribEMail", u"mail"},
       {u"XLDAPAttribFax", u"facsimileTelephoneNumber"}},
      {{u"XLDAPPriPort", 389}, {u"XLDAPBackPort", 389}}));
  plat::Identity::SetProcess(plat::Identity::Account(u"tester", false));
  ordantest::ForgetLowRightsStatuses();
  auto* p = dynamic_cast<UIPhonebookRecipientsMolecule*>(oHost.Make(kPbtFax));
  ASSERT_NE(p, nullptr);
  const auto fnMessage = [&oHost] {
    CXString cs;
    oHost.Model().GetStringFeature(Path(u"kvnd-priv-ui-fax-phonebook-search-msg")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
    return std::u16string(cs.GetLpcwstr());
  };
  // Sets the name and sends the event. The search is finished when the call returns, so the list,
  // the message and the boxes can be checked right after it.
  const auto fnSearch = [&oHost](const char16_t* psz) {
    oHost.Model().GetStringFeature(Path(u"kvnd-priv-ui-fax-phonebook-search-name-ldap")).SetValue(CXString(psz));
    oHost.Events().notifyDataModel(static_cast<DataModelIds::EventEnum>(21093), nullptr);
  };
  PbtBoxes oBoxes(IDOK);
  fnSearch(u"An");
  EXPECT_TRUE(oBoxes.m_vTexts.empty());
  EXPECT_EQ(p->getLdapStatus(), 10441);
  ValueId oStatus;
  oHost.Model().GetOptionFeature(Path(u"kvnd-priv-ui-zevoze-ldap-status")).GetValue(oStatus, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(static_cast<int>(oStatus.GetValueEnum()), 10441);
  // Andre has no fax number; Bea does not match.
  UIListViewControl& roList = *p->getListView();
  ASSERT_EQ(roList.getItemCount(), 2);
  std::vector<std::u16string> vNames{PbtCell(roList, 0, 0), PbtCell(roList, 1, 0)};
  // A directory promises no order for its answers, so the names are sorted before they are
  // compared.
  std::sort(vNames.begin(), vNames.end());
  EXPECT_EQ(vNames, (std::vector<std::u16string>{u"Ann Lee", u"Anton Sax"}));
  EXPECT_EQ(PbtCell(roList, PbtRowOf(roList, u"Ann Lee"), 1), u"555 0100");
  // The message counts the 2 recipients listed, not the 3 people whose names match.
  EXPECT_EQ(fnMessage(), std::u16string(CXString::FormatString(TextResourceLoader::LoadStringW(468).GetLpcwstr(), 2).GetLpcwstr()));
  fnSearch(u"Nobody");
  EXPECT_EQ(roList.getItemCount(), 0);
  EXPECT_EQ(fnMessage(), std::u16string(TextResourceLoader::LoadStringW(1741).GetLpcwstr()));

  // A name of 30 letters and an emoji is cut to 31 units as a whole character.
  ASSERT_TRUE(oServer.Add(DirectoryPerson("cn=Emoji", "Emmaline Abcdefghijklmnopqrstu\xF0\x9F\x98\x80",
                                          "facsimileTelephoneNumber: 555 0500\n")));
  // The name is "Emmaline " with 9 units, 21 letters and the emoji's 2, so 32 in all. The four
  // bytes in the directory are the emoji in UTF-8, and the limit of 31 applies to the UTF-16 text,
  // so the length has to be judged after the conversion.
  fnSearch(u"Emmaline");
  ASSERT_EQ(roList.getItemCount(), 1);
  EXPECT_EQ(PbtCell(roList, 0, 0), u"Emmaline Abcdefghijklmnopqrstu");

  // One more than the limit.
  const int kiLimit = LDAPPhonebook(nullptr, CXString(kpszPrinter), CXString(kpszPort), 0).GetMaxLDAPSearchResults();
  ASSERT_GT(kiLimit, 0);
  std::string strMany;
  // The loop includes kiLimit itself and so adds one person more than the limit, the smallest
  // number that can show that more matched.
  for (int i = 0; i <= kiLimit; ++i)
    strMany += DirectoryPerson("cn=Zed " + std::to_string(i), "Zed " + std::to_string(i), "facsimileTelephoneNumber: 1\n");
  ASSERT_TRUE(oServer.Add(strMany));
  fnSearch(u"Zed");
  EXPECT_EQ(roList.getItemCount(), kiLimit);
  // The entries kept behind the list must be cut along with it, or a row number would no longer
  // stand for the entry of the same place.
  EXPECT_EQ(p->getEntries().size(), static_cast<size_t>(kiLimit));
  // The recorder has been running since the first search, so the single box also proves that none
  // of the searches before this one showed a message.
  ASSERT_EQ(oBoxes.m_vTexts.size(), 1u);
  EXPECT_EQ(oBoxes.m_vTexts[0], std::u16string(CXString::FormatString(TextResourceLoader::LoadStringW(3755).GetLpcwstr(),
                                                                      kiLimit, kiLimit).GetLpcwstr()));
  EXPECT_EQ(fnMessage(), std::u16string(TextResourceLoader::LoadStringW(1173).GetLpcwstr()));
  // A search under the limit tells nothing more.
  fnSearch(u"Zed 1000");
  EXPECT_EQ(roList.getItemCount(), 1);
  EXPECT_EQ(oBoxes.m_vTexts.size(), 1u);
}

}  // namespace
