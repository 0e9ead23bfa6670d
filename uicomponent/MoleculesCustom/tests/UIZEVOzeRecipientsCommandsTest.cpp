// The fax page's recipient commands: add (limit, duplicates, saving to the
// personal phone book), details, remove, save as entry or group, and the
// dial-string check before the sheet closes. The dialogs are the real ones
// of the definition tables, answered by the robot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "ChildWindows.h"
#include "BooleanFeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "MessageBoxPresenter.h"
#include "OperatingSystem.h"
#include "PaperMoleculeHost.h"
#include "PhonebookDB.h"
#include "StringFeatureRef.h"
#include "UIListViewControl.h"
#include "UIEditControl.h"
#include "UIEntryDefinitionRecords.h"
#include "UIZEVOzeEmailRecipientsMolecule.h"
#include "UIZEVOzeRecipientsMolecule.h"
#include "UiListView.h"
#include "UiMouseTracking.h"
#include "User.h"

namespace {

using handlertest::Feat;
using papertest::PaperHost;
using papertest::Path;
using papertest::Supported;

// The definition tables below stand in for a page's records. A column points at a path record
// through a cast to UIFeatureReference, and the path record points at an id array with its length
// beside it, so the three 3s in kaRctPaths must match these arrays. Everything here lives at
// namespace scope because the records hold plain pointers, which the molecules follow after Make
// has returned.
const int32_t kaiRctName[] = {332, 377, 379};
const int32_t kaiRctNumber[] = {332, 377, 380};
const int32_t kaiRctMailbox[] = {332, 377, 384};
const UIFeaturePathRecord kaRctPaths[] = {{kaiRctName, 3}, {kaiRctNumber, 3}, {kaiRctMailbox, 3}};
// The column order is what the tests index: getRowData(row, 0) is the name and getRowData(row, 2)
// the mailbox. The widths add up to 100.
const UIListColumnRecord kaRctColumns[] = {
    {reinterpret_cast<UIFeatureReference>(&kaRctPaths[0]), papertest::Literal(u"Name"), 40},
    {reinterpret_cast<UIFeatureReference>(&kaRctPaths[1]), papertest::Literal(u"Fax"), 40},
    {reinterpret_cast<UIFeatureReference>(&kaRctPaths[2]), papertest::Literal(u"Mailbox"), 20},
};
// The 3 is the number of columns and has to follow kaRctColumns when a column is added or taken
// away.
const UIListViewRecord kRctList{kaRctColumns, 3};
const UIControlRecord kaRctControls[] = {{19, 377, &kRctList}};
// The first number of a molecule record is its kind, which Make hands on as iKind. Kinds 56 and 58
// share the same control and list, so any difference in their behaviour comes from the kind alone:
// 58 neither checks dial strings nor sorts on a header click.
const UIMoleculeRecord kRctJob{56, 0, 0, 0, 0, 0, 0, kaRctControls, 1, nullptr, 0, nullptr};
const UIMoleculeRecord kRctJobShort{58, 0, 0, 0, 0, 0, 0, kaRctControls, 1, nullptr, 0, nullptr};
const int32_t kaiRctEmailName[] = {2418, 379};
const int32_t kaiRctEmail[] = {2418, 383};
const UIFeaturePathRecord kaRctEmailPaths[] = {{kaiRctEmailName, 2}, {kaiRctEmail, 2}};
const UIListColumnRecord kaRctEmailColumns[] = {
    {reinterpret_cast<UIFeatureReference>(&kaRctEmailPaths[0]), papertest::Literal(u"Name"), 50},
    {reinterpret_cast<UIFeatureReference>(&kaRctEmailPaths[1]), papertest::Literal(u"E-mail"), 50},
};
const UIListViewRecord kRctEmailList{kaRctEmailColumns, 2};
const UIControlRecord kaRctEmailControls[] = {{19, 2418, &kRctEmailList}};
// Kind 100 is the list of confirmation addresses. Its paths start at 2418 instead of 332 and 377,
// so its rows come from another collection than the job's recipients, and tests can show both
// lists side by side.
const UIMoleculeRecord kRctEmail{100, 0, 0, 0, 0, 0, 0, kaRctEmailControls, 1, nullptr, 0, nullptr};

// Commands reach the molecule as data model events, so a test presses a button by notifying one of
// these ids through RctPage::Event. Two more ids, 21084 for adding from the phone book and 21090
// for the confirmation list's remove, are cast where they are used.
constexpr auto kRctAdd = static_cast<DataModelIds::EventEnum>(21083);
constexpr auto kRctDetails = static_cast<DataModelIds::EventEnum>(21086);
constexpr auto kRctRemove = static_cast<DataModelIds::EventEnum>(21089);
constexpr auto kRctSave = static_cast<DataModelIds::EventEnum>(21112);

// One recipient to put into the job before or after the molecule exists. A mailbox of 0 means
// none: RctPage::Add then leaves the mailbox feature unwritten.
struct RctRecipient {
  std::u16string strName, strNumber;
  int iMailbox = 0;
};

// One phone book entry for RctAddToBook. The members are bare pointers, so the strings must
// outlive the call; the tests pass literals.
struct RctBookEntry {
  const char16_t* pszName;
  const char16_t* pszFax;
  const char16_t* pszOrganization;
  const char16_t* pszEmail;
};

// The book at krcsBook gains these entries.
void RctAddToBook(const CXString& krcsBook, std::initializer_list<RctBookEntry> il) {
  // A failed ASSERT ends only this function, not the test that called it. Callers therefore wrap
  // the call in ASSERT_NO_FATAL_FAILURE, so that a book that cannot be opened stops the test here
  // and not at a confusing later expectation.
  PhonebookDB oBook;
  oBook.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(oBook.OpenPhonebook(krcsBook, false));
  // A refused entry is reported without leaving the loop, so the remaining entries are still tried
  // and the book is still closed. The fourth and sixth arguments stay empty for every entry added
  // here.
  for (const RctBookEntry& k : il)
    EXPECT_TRUE(oBook.AddEntry(k.pszName, k.pszFax, k.pszOrganization, u"", k.pszEmail, u"", false));
  // The book is closed before the molecule's dialogs open the same file.
  oBook.ClosePhonebook();
}

// The fax page's model with the scratch recipient, a limit and the prompts,
// the real dialogs and a molecule whose dialogs the robot answers.
class RctPage {
 public:
  // The host's setup callback runs while m_oHost is being built and declares the features; the
  // constructor body then writes their values. The default limit of 350 is far above the few
  // recipients a test uses, so only tests that pass a small limit meet it.
  RctPage(const std::vector<RctRecipient>& kv, int iLimit = 350, const char16_t* pszPrefix = u"")
      : m_oHost([](SourceDataIntegratorInterfaces& r) {
          Supported(r, u"", {u"fax-out-col", u"kvnd-zevoze-remove-recipient-prompt", u"kvnd-zevoze-prefix",
                             u"kvnd-zevoze-add-duplicate-recipients-prompt", u"kvnd-priv-ui-fax-recipients-item-count",
                             u"kvnd-priv-ui-fax-recipients-selection-count", u"max-recipients-col-supported",
                             u"kvnd-priv-ui-recipient-col", u"kvnd-priv-ui-fax-add-to-personal-phonebook",
                             u"kvnd-priv-ui-fax-group-name", u"kvnd-priv-ui-zevoze-personal-phonebook",
                             u"kvnd-priv-ui-fax-recipients-item-count2", u"kvnd-priv-ui-fax-recipients-selection-count2",
                             u"kvnd-priv-ui-zevoze-phonebook-options", u"kvnd-priv-ui-zevoze-ldap-status",
                             u"kvnd-priv-ui-phonebook-recipients-item-count",
                             u"kvnd-priv-ui-phonebook-recipients-selection-count",
                             u"kvnd-priv-ui-phonebook-group-selection-count", u"kvnd-priv-ui-fax-phonebook-search-name-ldap",
                             u"kvnd-priv-ui-fax-phonebook-search-msg", u"kvnd-priv-ui-fax-recipients-item-count3",
                             u"kvnd-priv-ui-fax-recipients-selection-count3"});
          handlertest::NumOptions(r, u"kvnd-priv-ui-zevoze-phonebook-options",
                                  {DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_LDAP,
                                   DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL,
                                   DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_SHARED,
                                   DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_DEVICE},
                                  DataModelIds::VAL_PRIV_UI_ZEVOZE_PHONEBOOK_OPTIONS_PHONEBOOK_PERSONAL);
          // The status is set up with ENABLED as its last argument. The add-from-phone-book test
          // depends on this: it expects another status once the command has run, and starting from
          // disabled would prove nothing.
          handlertest::NumOptions(r, u"kvnd-priv-ui-zevoze-ldap-status",
                                  {DataModelIds::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_DISABLED,
                                   DataModelIds::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED},
                                  DataModelIds::VAL_PRIV_UI_ZEVOZE_LDAP_STATUS_ENABLED);
          Supported(r, u"fax-out-col", {u"recipients-col", u"kvnd-zevoze-firsttime", u"confirmation-sheet-email",
                                        u"kvnd-ui-zevoze-confirmation-sheet"});
          handlertest::NumOptions(
              r, u"fax-out-col/kvnd-ui-zevoze-confirmation-sheet",
              {DataModelIds::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_NEVER, DataModelIds::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_EMAIL},
              DataModelIds::VAL_UI_ZEVOZE_CONFIRMATION_SHEET_SEND_TO_EMAIL);
          // One field list serves three collections: the job's recipients, the scratch recipient a
          // dialog edits, and the confirmation addresses. An entry copied from one to another thus
          // finds the same field names. A new recipient field belongs here once, not in three
          // places.
          const std::initializer_list<const char16_t*> kilFields = {
              u"recipient-name", u"destination-uri", u"recipient-organization", u"recipient-voice-phone-number",
              u"recipient-email-address", u"recipient-mailbox-number", u"kvnd-priv-ui-zevoze-recipient-id"};
          Supported(r, u"fax-out-col/recipients-col", kilFields);
          Supported(r, u"kvnd-priv-ui-recipient-col", kilFields);
          Supported(r, u"", {u"kvnd-priv-zevoze-email-confirmation-email-col"});
          Supported(r, u"kvnd-priv-zevoze-email-confirmation-email-col", kilFields);
          // The entry-or-group type is declared for the scratch recipient only, on top of the
          // shared fields.
          Supported(r, u"kvnd-priv-ui-recipient-col", {u"kvnd-priv-ui-zevoze-recipient-type"});
          handlertest::NumOptions(r, u"kvnd-priv-ui-recipient-col/kvnd-priv-ui-zevoze-recipient-type",
                                  {DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP,
                                   DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY},
                                  0);
        }),
        m_oDialogs(m_oHost.Model(), m_oHost.M().Product()) {
    // The personal folder has to exist before a molecule is made, because the tests expect a
    // non-empty phone book path and a usable book right after Make.
    OperatingSystem::CreateDirectoryW(User(CXString(u"PrinterDriver")).GetPersonalFolder());
    DataModelManager& ro = m_oHost.Model();
    // The limit and the prefix are written before any molecule exists, so a molecule made later
    // starts out with the test's values.
    ro.GetIntegerFeature(Path(u"max-recipients-col-supported")).SetValue(iLimit);
    ro.GetStringFeature(Path(u"kvnd-zevoze-prefix")).SetValue(CXString(pszPrefix));
    ro.GetBooleanFeature(Path(u"fax-out-col/kvnd-zevoze-firsttime")).SetValue(true);
    // The recipients go into the model first, so the molecule that Make builds finds them and
    // shows them as rows from the start.
    for (const RctRecipient& k : kv) Add(k);
  }
  // Appends a new item to the job's collection and fills it through the returned reference. It
  // writes to the model directly, so neither the limit nor the duplicate check of the add command
  // applies, and a test can set up any starting state.
  void Add(const RctRecipient& k) {
    const ListOfFeaturesRef koItem = m_oHost.Model().GetListOfValues(Path(u"fax-out-col/recipients-col")).CreateListOfFeatures();
    koItem.GetStringFeature(Feat(u"recipient-name")).SetValue(CXString(k.strName.c_str()));
    koItem.GetStringFeature(Feat(u"destination-uri")).SetValue(CXString(k.strNumber.c_str()));
    if (k.iMailbox != 0) koItem.GetIntegerFeature(Feat(u"recipient-mailbox-number")).SetValue(k.iMailbox);
  }
  // Builds the page's molecule over the given record and returns a reference to it; the page keeps
  // ownership. A second call destroys the first molecule, so a reference from an earlier call must
  // not be used after it. Anything still needed, such as the phone book path, has to be copied out
  // first.
  UIZEVOzeRecipientsMolecule& Make(const UIMoleculeRecord& kr = kRctJob) {
    // A molecule made before stops observing first.
    if (m_apoMolecule) m_apoMolecule->deactivate();
    // The old molecule goes before its data is replaced, because it was built from that data and
    // must not outlive it.
    m_apoMolecule.reset();
    m_apoData = std::make_unique<UIMoleculeData>(&kr);
    _UIMoleculeInitStruct oInit = m_oHost.Init(*m_apoData);
    // The host's own event processor is swapped for the dialog launcher's, so that dialogs the
    // molecule asks for are opened there and answered by the robot.
    oInit.pEventProcessor = m_oDialogs.Events();
    m_apoMolecule = std::make_unique<UIZEVOzeRecipientsMolecule>(oInit, kr.iKind);
    m_apoMolecule->setLocationAndWidth(POINT{10, 10}, 200);
    m_apoMolecule->initialize(m_oHost.Window(), nullptr, nullptr, nullptr);
    // This handler is shared by the whole process. It is set before activate, so notifications
    // from the paper window can reach the molecule as soon as it is shown, for example the list's
    // double clicks.
    papertest::PaperHostHandler() = m_apoMolecule.get();
    m_apoMolecule->activate();
    return *m_apoMolecule;
  }
  // The molecule stops observing while the model is still alive, and the shared handler is cleared
  // so that it does not point at a destroyed molecule when the next test begins. The members then
  // go in reverse order: molecule, data, dialogs, host.
  ~RctPage() {
    if (m_apoMolecule) m_apoMolecule->deactivate();
    papertest::PaperHostHandler() = nullptr;
  }
  // Copying is ruled out because the dialog answers capture this page's address.
  RctPage(const RctPage&) = delete;
  RctPage& operator=(const RctPage&) = delete;

  DataModelManager& Model() { return m_oHost.Model(); }
  // Notifies through the host's events, which the active molecules observe. The call returns after
  // the command and any dialog it opened have finished, so tests check the results on the next
  // line.
  void Event(DataModelIds::EventEnum e) { m_oHost.Events().notifyDataModel(e, nullptr); }
  // The recipient dialog is answered with these scratch values.
  void AnswerRecipient(const std::u16string& krsName, const std::u16string& krsNumber, bool fSave, bool fOk = true) {
    // The answer runs later, when the dialog opens, so the strings are captured by value. It fills
    // the scratch recipient in the model instead of typing into controls. With fOk false the same
    // values are written and the dialog is cancelled, which shows that a cancel throws them away.
    m_oDialogs.AnswerWith(
        [this, krsName, krsNumber, fSave](HWND, plat::DialogRobot&) {
          Model().GetStringFeature(Path(u"kvnd-priv-ui-recipient-col/recipient-name")).SetValue(CXString(krsName.c_str()));
          Model().GetStringFeature(Path(u"kvnd-priv-ui-recipient-col/destination-uri")).SetValue(CXString(krsNumber.c_str()));
          Model().GetBooleanFeature(Path(u"kvnd-priv-ui-fax-add-to-personal-phonebook")).SetValue(fSave);
        },
        fOk);
  }
  // Answers the group dialog with OK after writing the group's name into the model. A name of
  // blanks is a case of its own: the recipients are then saved as single entries.
  void AnswerGroup(const std::u16string& krsGroup) {
    m_oDialogs.AnswerWith(
        [this, krsGroup](HWND, plat::DialogRobot&) {
          Model().GetStringFeature(Path(u"kvnd-priv-ui-fax-group-name")).SetValue(CXString(krsGroup.c_str()));
        },
        true);
  }
  handlertest::DialogLauncher& Dialogs() { return m_oDialogs; }
  // Another molecule of the page over the same dialogs (the caller keeps it).
  template <class T>
  std::unique_ptr<T> MakeOther(const UIMoleculeRecord& kr, std::unique_ptr<UIMoleculeData>& rapoData) {
    // The data goes to the caller because the molecule refers to it. Callers declare the data
    // before the molecule, so the molecule is destroyed first, and they call deactivate themselves
    // before the page goes. The shared paper handler is left on the page's own molecule.
    rapoData = std::make_unique<UIMoleculeData>(&kr);
    _UIMoleculeInitStruct oInit = m_oHost.Init(*rapoData);
    oInit.pEventProcessor = m_oDialogs.Events();
    auto apo = std::make_unique<T>(oInit);
    apo->setLocationAndWidth(POINT{10, 200}, 200);
    apo->initialize(m_oHost.Window(), nullptr, nullptr, nullptr);
    apo->activate();
    return apo;
  }
  // The confirmation sheet's e-mail edit (kind 102) on the page.
  std::unique_ptr<UIZEVOzeEmailRecipientsMolecule> MakeConfirmationEdit(std::unique_ptr<UIMoleculeData>& rapoData) {
    // These records are static because the molecule data keeps the address it is given, and the
    // molecule returned lives longer than this call.
    static const UIEditRecord s_kEdit{-1, 11, 255, 0, 0, 0, nullptr, 0, 0};
    static const UIControlRecord s_kaControls[] = {{9, 1052, &s_kEdit}};
    static const UIMoleculeRecord s_kRecord{102, 0, 0, 0, 0, 0, 0, s_kaControls, 1, nullptr, 0, nullptr};
    return MakeOther<UIZEVOzeEmailRecipientsMolecule>(s_kRecord, rapoData);
  }
  // A second recipients molecule of the page (another kind), shown and observing.
  std::unique_ptr<UIZEVOzeRecipientsMolecule> MakeSecond(const UIMoleculeRecord& kr,
                                                         std::unique_ptr<UIMoleculeData>& rapoData) {
    // This repeats the steps of MakeOther because the recipients molecule's constructor also takes
    // the kind. The same rules hold for the caller: data declared before the molecule, deactivate
    // before the page ends.
    rapoData = std::make_unique<UIMoleculeData>(&kr);
    _UIMoleculeInitStruct oInit = m_oHost.Init(*rapoData);
    oInit.pEventProcessor = m_oDialogs.Events();
    auto apo = std::make_unique<UIZEVOzeRecipientsMolecule>(oInit, kr.iKind);
    apo->setLocationAndWidth(POINT{10, 200}, 200);
    apo->initialize(m_oHost.Window(), nullptr, nullptr, nullptr);
    apo->activate();
    return apo;
  }
  // Reads the names from the model in job order, not from the rows on screen. Tests compare the
  // list view's item count separately, so a row that is out of step with the job is noticed.
  std::vector<std::u16string> JobNames() {
    std::vector<std::u16string> v;
    const ListOfValuesRef ko = Model().GetListOfValues(Path(u"fax-out-col/recipients-col"));
    for (unsigned ui = 0; ui < ko.GetNumItems(); ++ui) {
      CXString cs;
      ko.GetListOfFeatures(ui).GetStringFeature(Feat(u"recipient-name")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
      v.emplace_back(cs.GetLpcwstr());
    }
    return v;
  }
  // Reads a text field of the recipient at index ui, which must be below the number of items.
  // Integer fields such as the mailbox and the recipient id are read by the tests themselves.
  CXString JobText(unsigned int ui, const char16_t* pszFeature) {
    CXString cs;
    Model().GetListOfValues(Path(u"fax-out-col/recipients-col")).GetListOfFeatures(ui).GetStringFeature(Feat(pszFeature)).GetValue(
        cs, DataModelIds::E_UNSUPPORTED_OK);
    return cs;
  }
  // The personal book's entries (groups with their names) by name.
  std::vector<std::u16string> BookNames(bool fGroups) {
    std::vector<std::u16string> v;
    PhonebookDB oBook;
    oBook.Initialize(nullptr, CXString(), false);
    // The path comes from the page's molecule, so Make must have been called. Without a molecule,
    // or when the book does not open, the result is empty too; an expectation of an empty list
    // does not tell these cases apart.
    if (!m_apoMolecule || !oBook.OpenPhonebook(m_apoMolecule->getPhonebookPath(), true)) return v;
    FaxRecipientList vEntries;
    oBook.LoadPhonebook(vEntries, fGroups);
    // A record without a fax number counts as a group. With fGroups true only those are kept, with
    // false only those that have a number: Bob with 777 is dropped from the groups and kept among
    // the entries, and [Team] the other way round.
    for (const auto& krapo : vEntries)
      if (fGroups == (krapo->szFaxNumber[0] == 0)) v.emplace_back(krapo->szName);
    oBook.ClosePhonebook();
    return v;
  }
  // The members of the book's first group.
  std::vector<std::u16string> GroupMembers() {
    std::vector<std::u16string> v;
    PhonebookDB oBook;
    oBook.Initialize(nullptr, CXString(), false);
    if (!m_apoMolecule || !oBook.OpenPhonebook(m_apoMolecule->getPhonebookPath(), true)) return v;
    FaxRecipientList vEntries;
    oBook.LoadPhonebook(vEntries, true);
    for (const auto& krapo : vEntries) {
      // Passes over single entries and over groups that cannot be made current. LoadGroupMembers
      // works on the current group, so the id has to be set before the members are loaded.
      if (krapo->szFaxNumber[0] != 0 || !oBook.SetCurrentGroupId(krapo->sId)) continue;
      FaxRecipientList vMembers;
      oBook.LoadGroupMembers(vMembers);
      for (const auto& krapoMember : vMembers) v.emplace_back(krapoMember->szName);
      // Only the first group is read; members of later groups would otherwise mix into the result.
      break;
    }
    oBook.ClosePhonebook();
    return v;
  }
  void SetBool(const char16_t* psz, bool f) { Model().GetBooleanFeature(Path(psz)).SetValue(f); }

 private:
  // The order of these members matters. The dialog launcher is built from the host's model and
  // must come after it, and the molecule comes last so that it is destroyed before its data, the
  // dialogs and the host.
  PaperHost m_oHost;
  handlertest::DialogLauncher m_oDialogs;
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UIZEVOzeRecipientsMolecule> m_apoMolecule;
};

// Message boxes answered and recorded for the test's span.
class RctBoxes {
 public:
  // The presenter installed here replaces the real message boxes until the object ends. It records
  // each box and returns m_iAnswer as it stands at that moment, so a test can change the answer
  // between two commands.
  explicit RctBoxes(int iAnswer = IDOK) : m_iAnswer(iAnswer) {
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kr) {
      m_vTexts.emplace_back(kr.strText);
      m_vTypes.push_back(kr.uType);
      return m_iAnswer;
    });
  }
  // Puts the earlier presenter back. The installed one captures this object, so it must not stay
  // in place after the object is gone.
  ~RctBoxes() { plat::SetMessageBoxPresenter(m_fnPrevious); }
  RctBoxes(const RctBoxes&) = delete;
  RctBoxes& operator=(const RctBoxes&) = delete;
  // One text and one type are added per box, so equal indexes belong to the same box until a test
  // clears one of the two vectors.
  std::vector<std::u16string> m_vTexts;
  std::vector<UINT> m_vTypes;
  int m_iAnswer;

 private:
  plat::MessageBoxPresenter m_fnPrevious;
};

// Expected texts and captions are loaded from the same resources the dialogs use, so the tests
// compare by id and do not depend on the wording of a language.
std::u16string RctString(int iId) { return std::u16string(TextResourceLoader::LoadStringW(static_cast<UINT>(iId)).GetLpcwstr()); }

// The job holds two recipients and the limit is two. An answer is prepared all the same: if the
// dialog did open, Cyd would be added and both the dialog count and the job's size would show it.
TEST(UIZEVOzeRecipientsCommands, AtTheLimitTheAddShowsTheLimitAndNoDialog) {
  RctPage o({{u"Ann", u"1"}, {u"Bob", u"2"}}, 2);
  o.Make();
  RctBoxes oBoxes;
  o.AnswerRecipient(u"Cyd", u"3", false);
  o.Event(kRctAdd);
  EXPECT_EQ(o.Dialogs().m_cShown, 0);
  ASSERT_EQ(oBoxes.m_vTexts.size(), 1u);
  EXPECT_EQ(oBoxes.m_vTexts[0], std::u16string(CXString::FormatString(RctString(3146).c_str(), 2).GetLpcwstr()));
  EXPECT_EQ(o.JobNames().size(), 2u);
}

TEST(UIZEVOzeRecipientsCommands, AnAddedRecipientGoesToTheJobAndTheListAndACancelAddsNothing) {
  RctPage o({{u"Ann", u"1"}}, 3);
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  RctBoxes oBoxes;
  // The same entry is first cancelled and then confirmed, so the only difference between the two
  // rounds is how the dialog was closed.
  o.AnswerRecipient(u"Cyd", u"(012) 345", false, false);
  o.Event(kRctAdd);
  EXPECT_EQ(o.Dialogs().m_cShown, 1);
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"Ann"}));
  o.AnswerRecipient(u"Cyd", u"(012) 345", false);
  o.Event(kRctAdd);
  EXPECT_EQ(o.Dialogs().m_strCaption, RctString(1737));
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"Ann", u"Cyd"}));
  // The number is stored as typed, with its brackets and blank. Signs like these are left out of
  // the count only when the dial string is checked.
  EXPECT_EQ(std::u16string(o.JobText(1, u"destination-uri").GetLpcwstr()), u"(012) 345");
  // Starts at a value that is not expected, so a read that writes nothing cannot pass for the 0
  // checked below.
  int iId = -5;
  o.Model().GetListOfValues(Path(u"fax-out-col/recipients-col")).GetListOfFeatures(1)
      .GetIntegerFeature(Feat(u"kvnd-priv-ui-zevoze-recipient-id")).GetValue(iId, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(iId, 0);
  EXPECT_EQ(ro.getListView()->getItemCount(), 2);
  EXPECT_TRUE(oBoxes.m_vTexts.empty());
  // Double-clicking the empty space of the list adds as well.
  o.AnswerRecipient(u"Dee", u"4", false);
  // The notification is built by hand and given straight to the molecule. An iItem of -1 is how a
  // list view reports a double click that hit no row, which here means add instead of details.
  NMITEMACTIVATE oClick{};
  oClick.hdr.hwndFrom = ro.getListView()->ListViewBase::getWindow();
  oClick.hdr.code = NM_DBLCLK;
  oClick.iItem = -1;
  _UIWindowsMessage oMessage{};
  oMessage.message = WM_NOTIFY;
  oMessage.lParam = reinterpret_cast<LPARAM>(&oClick);
  ro.handleMessage(oMessage);
  EXPECT_EQ(o.JobNames().size(), 3u);
  // ... up to the limit.
  ro.handleMessage(oMessage);
  // Ann, Cyd and Dee already fill the limit of three, so the repeated double click brings this
  // test's first message box and no fourth recipient.
  EXPECT_EQ(o.JobNames().size(), 3u);
  EXPECT_EQ(oBoxes.m_vTexts.size(), 1u);
}

// The rows cover prompt off, prompt on with No, and prompt on with Yes. With the prompt off the
// duplicate is added in silence although the box would answer No; with it on, the answer decides
// whether the job ends with one or two recipients.
TEST(UIZEVOzeRecipientsCommands, ADuplicateIsQuestionedOnlyWithThePromptOnAndNamesIgnoreCase) {
  const struct {
    bool fPrompt;
    int iAnswer;
    size_t uiQuestions;
    size_t uiRecipients;
  } kaCases[] = {{false, IDNO, 0, 2}, {true, IDNO, 1, 1}, {true, IDYES, 1, 2}};
  for (const auto& k : kaCases) {
    // The trace number names the case: IDNO is 7 and IDYES is 6, so a failure shows 7, 107 or 106.
    SCOPED_TRACE(k.iAnswer + (k.fPrompt ? 100 : 0));
    RctPage o(std::vector<RctRecipient>{{u"Ann", u"555"}});
    o.SetBool(u"kvnd-zevoze-add-duplicate-recipients-prompt", k.fPrompt);
    UIZEVOzeRecipientsMolecule& ro = o.Make();
    EXPECT_EQ(ro.getDuplicatePrompt(), k.fPrompt);
    RctBoxes oBoxes(k.iAnswer);
    // The name differs from Ann only in case and the number is the same, which makes it a
    // duplicate. The question quotes the number first and then the name as typed, not the stored
    // spelling.
    o.AnswerRecipient(u"aNN", u"555", false);
    o.Event(kRctAdd);
    ASSERT_EQ(oBoxes.m_vTexts.size(), k.uiQuestions);
    if (k.uiQuestions != 0) {
      EXPECT_EQ(oBoxes.m_vTexts[0], std::u16string(CXString::FormatString(RctString(4477).c_str(), u"555", u"aNN").GetLpcwstr()));
      // The low four bits of a message box type hold the button set; the mask drops the icon bits,
      // so the icon is free to change.
      EXPECT_EQ(oBoxes.m_vTypes[0] & 0xFu, static_cast<UINT>(MB_YESNO));
    }
    EXPECT_EQ(o.JobNames().size(), k.uiRecipients);
  }
  // Another number is no duplicate.
  RctPage o(std::vector<RctRecipient>{{u"Ann", u"555"}});
  o.SetBool(u"kvnd-zevoze-add-duplicate-recipients-prompt", true);
  o.Make();
  // The answer is No, so a question asked by mistake would also keep the recipient out and fail
  // both checks below.
  RctBoxes oBoxes(IDNO);
  o.AnswerRecipient(u"Ann", u"556", false);
  o.Event(kRctAdd);
  EXPECT_TRUE(oBoxes.m_vTexts.empty());
  EXPECT_EQ(o.JobNames().size(), 2u);
}

TEST(UIZEVOzeRecipientsCommands, AnAddSavedToThePhoneBookIsAddedAndADuplicateIsOnlyReported) {
  RctPage o(std::vector<RctRecipient>{{u"Ann", u"555"}});
  o.SetBool(u"kvnd-zevoze-add-duplicate-recipients-prompt", true);
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  ASSERT_FALSE(ro.getPhonebookPath().IsEmpty());  // the first use made the default book
  RctBoxes oBoxes(IDYES);
  o.AnswerRecipient(u"Bob", u"777", true);
  o.Event(kRctAdd);
  // A new recipient goes to both places. The exact book contents expected here also need the book
  // to have been empty at the start of the test.
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
  EXPECT_EQ(o.BookNames(false), (std::vector<std::u16string>{u"Bob"}));
  o.AnswerRecipient(u"ANN", u"555", true);
  o.Event(kRctAdd);
  ASSERT_EQ(oBoxes.m_vTexts.size(), 1u);
  EXPECT_EQ(oBoxes.m_vTexts[0], std::u16string(CXString::FormatString(RctString(2696).c_str(), u"555", u"ANN").GetLpcwstr()));
  // With saving chosen, the duplicate brings a plain notice with an OK button and leaves the user
  // no choice, even though the box would have answered Yes to a question.
  EXPECT_EQ(oBoxes.m_vTypes[0] & 0xFu, static_cast<UINT>(MB_OK));
  // The two counts differ in what they prove: the job stays at Ann and Bob, while the book grows
  // from Bob to Bob and ANN. The save is carried out although the job refuses the recipient.
  EXPECT_EQ(o.JobNames().size(), 2u);
  EXPECT_EQ(o.BookNames(false).size(), 2u);
}

TEST(UIZEVOzeRecipientsCommands, DetailsEditTheSelectedRecipientUnlessTheEditMakesADuplicate) {
  RctPage o({{u"Ann", u"1", 7}, {u"Bob", u"2"}});
  o.SetBool(u"kvnd-zevoze-add-duplicate-recipients-prompt", true);
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  RctBoxes oBoxes;
  // Nothing selected: no dialog.
  o.Event(kRctDetails);
  EXPECT_EQ(o.Dialogs().m_cShown, 0);
  ro.getListView()->selectItem(0);
  std::u16string strShownName;
  int iShownMailbox = 0;
  // The answer first reads what the command put into the scratch recipient, then changes only the
  // number. This checks both directions: the job's values reach the dialog, and the confirmed edit
  // reaches the job.
  o.Dialogs().AnswerWith(
      [&](HWND, plat::DialogRobot&) {
        CXString cs;
        o.Model().GetStringFeature(Path(u"kvnd-priv-ui-recipient-col/recipient-name")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
        strShownName = cs.GetLpcwstr();
        o.Model().GetIntegerFeature(Path(u"kvnd-priv-ui-recipient-col/recipient-mailbox-number")).GetValue(iShownMailbox, DataModelIds::E_UNSUPPORTED_OK);
        o.Model().GetStringFeature(Path(u"kvnd-priv-ui-recipient-col/destination-uri")).SetValue(CXString(u"99"));
      },
      true);
  o.Event(kRctDetails);
  EXPECT_EQ(o.Dialogs().m_strCaption, RctString(4157));
  EXPECT_EQ(strShownName, u"Ann");
  EXPECT_EQ(iShownMailbox, 7);
  EXPECT_EQ(std::u16string(o.JobText(0, u"destination-uri").GetLpcwstr()), u"99");
  ASSERT_EQ(ro.getListView()->getItemCount(), 2);
  // Turning Ann into bob/2 would make two of Bob: reported, nothing changes.
  ro.getListView()->selectItem(0);
  o.AnswerRecipient(u"bob", u"2", false);
  o.Event(kRctDetails);
  // One box is a report and not a question to answer. The comparison ignores case here too, since
  // bob with 2 clashes with Bob with 2, and the refused edit leaves Ann's name in place.
  ASSERT_EQ(oBoxes.m_vTexts.size(), 1u);
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
}

TEST(UIZEVOzeRecipientsCommands, RemoveAsksPerPromptAndDeletesExactlyTheSelectedItems) {
  RctPage o({{u"A", u"1"}, {u"B", u"2"}, {u"C", u"3"}, {u"D", u"4"}});
  o.SetBool(u"kvnd-zevoze-remove-recipient-prompt", true);
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  UIListViewControl* pList = ro.getListView();
  RctBoxes oBoxes(IDNO);
  // With no selection the remove ends before the prompt, even though the prompt is switched on.
  o.Event(kRctRemove);  // nothing selected: nothing asked
  EXPECT_TRUE(oBoxes.m_vTexts.empty());
  pList->selectItem(1);
  o.Event(kRctRemove);
  ASSERT_EQ(oBoxes.m_vTexts.size(), 1u);
  // For a single recipient the question names it, number first; for several it uses another text
  // that gives only their count, as the next question shows.
  EXPECT_EQ(oBoxes.m_vTexts[0], std::u16string(CXString::FormatString(RctString(1100).c_str(), u"2", u"B").GetLpcwstr()));
  EXPECT_EQ(o.JobNames().size(), 4u);
  // The refused remove left row 1 selected, so this makes two selected rows, B and D.
  pList->selectItem(3);
  oBoxes.m_iAnswer = IDYES;
  o.Event(kRctRemove);
  EXPECT_EQ(oBoxes.m_vTexts[1], std::u16string(CXString::FormatString(RctString(1852).c_str(), 2).GetLpcwstr()));
  // Removing positions 1 and 3 of A, B, C, D must leave A and C. Deleting position 1 first and
  // then using 3 unchanged would miss D, because the items behind B have moved up by one.
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"A", u"C"}));
  EXPECT_EQ(pList->getItemCount(), 2);
  // The prompt off: everything goes without a question.
  o.SetBool(u"kvnd-zevoze-remove-recipient-prompt", false);
  pList->selectItem(0);
  pList->selectItem(1);
  o.Event(kRctRemove);
  // The count of boxes is still two from before, so the last remove asked nothing.
  EXPECT_EQ(oBoxes.m_vTexts.size(), 2u);
  EXPECT_TRUE(o.JobNames().empty());
  EXPECT_EQ(pList->getItemCount(), 0);
}

TEST(UIZEVOzeRecipientsCommands, SaveKeepsOneEntryOpensTheGroupDialogForMoreAndABlankGroupSavesSingles) {
  RctPage o({{u"Ann", u"1", 7}, {u"Bob", u"2"}, {u"Cyd", u"3"}});
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  UIListViewControl* pList = ro.getListView();
  o.Event(kRctSave);  // nothing selected
  EXPECT_TRUE(o.BookNames(false).empty());
  pList->selectItem(0);
  o.Event(kRctSave);
  EXPECT_EQ(o.Dialogs().m_cShown, 0);
  // One selected recipient is saved directly, with no group dialog.
  EXPECT_EQ(o.BookNames(false), (std::vector<std::u16string>{u"Ann"}));
  // Row 0 is still selected from the save before, so two recipients are selected now and the group
  // dialog opens.
  pList->selectItem(1);
  o.AnswerGroup(u"   ");
  o.Event(kRctSave);
  EXPECT_EQ(o.Dialogs().m_cShown, 1);
  EXPECT_EQ(o.Dialogs().m_strCaption, RctString(3469));
  // Ann is in the book already: the book refuses her a second time.
  EXPECT_EQ(o.BookNames(false), (std::vector<std::u16string>{u"Ann", u"Bob"}));
  EXPECT_TRUE(o.BookNames(true).empty());
  // Ann is taken out of the selection, which leaves Bob and Cyd for the group.
  pList->deselectItem(0);
  pList->selectItem(2);
  o.AnswerGroup(u"Team");
  o.Event(kRctSave);
  // The name typed as Team is stored with square brackets, and a group is listed under that
  // bracketed name.
  EXPECT_EQ(o.BookNames(true), (std::vector<std::u16string>{u"[Team]"}));
  EXPECT_EQ(o.GroupMembers(), (std::vector<std::u16string>{u"Bob", u"Cyd"}));
  // Saving a group also makes its members single entries: Cyd is new in the book, while Bob, saved
  // earlier, still appears once.
  EXPECT_EQ(o.BookNames(false), (std::vector<std::u16string>{u"Ann", u"Bob", u"Cyd"}));
}

TEST(UIZEVOzeRecipientsCommands, ValidateOpensTheTooLongDialogForA47CharacterDialString) {
  const struct {
    const char16_t* pszPrefix;
    std::u16string strNumber;
    int iShown;
  } kaCases[] = {
      {u"", std::u16string(46, u'1'), 0},
      {u"", std::u16string(47, u'1'), 1},
      {u"9", u"(" + std::u16string(45, u'1') + u") ", 0},
      {u"9", std::u16string(46, u'1'), 1},
  };
  for (const auto& k : kaCases) {
    RctPage o({{u"Ok", u"1"}, {u"Far", k.strNumber}, {u"Ok2", u"2"}}, 350, k.pszPrefix);
    UIZEVOzeRecipientsMolecule& ro = o.Make();
    // The dialog is cancelled without changing anything. validateData still returns true, so the
    // dialog count is the only sign that the long number was noticed.
    o.Dialogs().AnswerWith([](HWND, plat::DialogRobot&) {}, false);
    EXPECT_TRUE(ro.validateData());
    EXPECT_EQ(o.Dialogs().m_cShown, k.iShown) << k.strNumber.size();
    if (k.iShown != 0) {
      EXPECT_EQ(o.Dialogs().m_strCaption, RctString(2655));
    }
  }
  // The user removing the long recipient in the dialog ends the check.
  RctPage o({{u"Far", std::u16string(50, u'1')}, {u"Ok", u"1"}});
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  o.Dialogs().AnswerWith(
      [&o](HWND, plat::DialogRobot&) { o.Model().GetListOfValues(Path(u"fax-out-col/recipients-col")).DeleteItem(0u); }, true);
  EXPECT_TRUE(ro.validateData());
  EXPECT_EQ(o.Dialogs().m_cShown, 1);
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"Ok"}));
  // The short list of the recipient dialogs checks nothing.
  RctPage oShort({{u"Far", std::u16string(50, u'1')}});
  EXPECT_TRUE(oShort.Make(kRctJobShort).validateData());
  EXPECT_EQ(oShort.Dialogs().m_cShown, 0);
}

// The order must ignore case: sorting by character code would give Ann, Cyd, bob, because small
// letters come after capitals. The two clicks must give opposite directions, but which of them
// comes first is left open.
TEST(UIZEVOzeRecipientsCommands, AHeaderClickSortsTheJobsListAndADoubleClickOnARowOpensTheDetails) {
  RctPage o({{u"bob", u"2"}, {u"Ann", u"3"}, {u"Cyd", u"1"}});
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  HWND hList = ro.getListView()->ListViewBase::getWindow();
  const auto fnNames = [&ro] {
    std::vector<std::u16string> v;
    for (int i = 0; i < ro.getListView()->getItemCount(); ++i) {
      CXString cs;
      ro.getListView()->getRowData(i, 0, cs, 260);
      v.emplace_back(cs.GetLpcwstr());
    }
    return v;
  };
  SendMessageW(hList, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));  // the first column's header
  const std::vector<std::u16string> kvFirst = fnNames();
  SendMessageW(hList, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  const std::vector<std::u16string> kvSecond = fnNames();
  const std::vector<std::u16string> kvUp{u"Ann", u"bob", u"Cyd"}, kvDown{u"Cyd", u"bob", u"Ann"};
  EXPECT_TRUE((kvFirst == kvUp && kvSecond == kvDown) || (kvFirst == kvDown && kvSecond == kvUp));
  // A double click on the second row: its details.
  std::u16string strShown;
  o.Dialogs().AnswerWith(
      [&](HWND, plat::DialogRobot&) {
        CXString csName;
        o.Model().GetStringFeature(Path(u"kvnd-priv-ui-recipient-col/recipient-name")).GetValue(csName, DataModelIds::E_UNSUPPORTED_OK);
        strShown = csName.GetLpcwstr();
      },
      false);
  // The vertical position is 20 for the header, 17 for the first row and 5 more to land inside the
  // second. Since bob is in the middle in both sort directions, the second row is bob whichever
  // direction is in force.
  SendMessageW(hList, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 20 + 17 + 5));
  SendMessageW(hList, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 20 + 17 + 5));
  EXPECT_EQ(ro.getListView()->getSelectedItemCount(), 1);
  EXPECT_EQ(strShown, std::u16string(u"bob"));
  // The short list's header does not sort.
  RctPage oShort({{u"bob", u"2"}, {u"Ann", u"3"}});
  // The recipients start as bob and Ann, an order that ascending sorting would change, so finding
  // bob still in the first row shows that the click did nothing.
  UIZEVOzeRecipientsMolecule& roShort = oShort.Make(kRctJobShort);
  SendMessageW(roShort.getListView()->ListViewBase::getWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  CXString cs;
  roShort.getListView()->getRowData(0, 0, cs, 260);
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"bob");
}

TEST(UIZEVOzeRecipientsCommands, ASaveToThePhoneBookThatFailsAddsNothing) {
  RctPage o(std::vector<RctRecipient>{{u"Ann", u"555"}});
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  // The remembered book moves to a folder that does not exist.
  o.Model().GetStringFeature(Path(u"kvnd-priv-ui-zevoze-personal-phonebook")).SetValue(CXString(u"C:\\Nowhere\\none.qbk2"));
  RctBoxes oBoxes;
  o.AnswerRecipient(u"Bob", u"777", true);
  o.Event(kRctAdd);
  // This makes sure that the add really used the unreachable path; had the molecule gone back to a
  // usable default book, the save would have worked and the next check would mean something else.
  ASSERT_EQ(std::u16string(ro.getPhonebookPath().GetLpcwstr()), u"C:\\Nowhere\\none.qbk2") << "the remembered book is used";
  // The dialog was confirmed, but the save comes before the job: when it fails, Bob is not added
  // to the recipients either.
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"Ann"}));
}

// The dialog's child windows of a class, in creation order.
std::vector<HWND> RctChildren(HWND hDlg, const std::u16string& krstrClass) {
  return ordantest::ChildWindowsOfClass(hDlg, krstrClass);
}

// The first column of a list view's rows, as the dialog shows them.
std::vector<std::u16string> RctRows(HWND hList, int iColumn = 0) {
  // Asks the control itself through window messages, so it reads what the user would see and not
  // the model. The buffer takes 260 characters including the end mark, and longer text is cut.
  std::vector<std::u16string> v;
  const int kc = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < kc; ++i) {
    WCHAR sz[260] = {};
    LVITEMW oItem{};
    oItem.iSubItem = iColumn;
    oItem.pszText = sz;
    oItem.cchTextMax = 260;
    SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&oItem));
    v.emplace_back(sz);
  }
  return v;
}

// Selects the row krstrName in the dialog's first list and presses Add;
// false when the list, the row or Add is missing.
bool RctSelectAndAdd(HWND hDlg, plat::DialogRobot& roRobot, const std::u16string& krstrName) {
  const std::vector<HWND> kv = RctChildren(hDlg, u"SysListView32");
  if (kv.empty()) return false;
  // The row is looked up by its exact text, since the order of the dialog's rows is not fixed.
  // Rows selected earlier stay selected, and Add would take them as well.
  const std::vector<std::u16string> kvRows = RctRows(kv[0]);
  const auto kit = std::find(kvRows.begin(), kvRows.end(), krstrName);
  if (kit == kvRows.end()) return false;
  LVITEMW oState{};
  oState.stateMask = LVIS_SELECTED;
  oState.state = LVIS_SELECTED;
  SendMessageW(kv[0], LVM_SETITEMSTATE, static_cast<WPARAM>(kit - kvRows.begin()), reinterpret_cast<LPARAM>(&oState));
  return roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Add"));
}

// The recipient dialogs edit every field of the scratch entry: the add
// dialog takes name, number, organization, voice number, e-mail address and
// mailbox as typed; the details dialog shows them again and keeps an edit.
TEST(UIZEVOzeRecipientsCommands, TheRecipientDialogsEditEveryFieldOfTheRecipient) {
  RctPage o(std::vector<RctRecipient>{});
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  RctBoxes oBoxes;
  // The values stand in the order in which the dialog creates its edit fields, because they are
  // typed by position. Moving a field in the dialog means moving its value here.
  const std::vector<std::u16string> kvTyped{u"Ann Lee", u"(012) 345", u"Corp", u"555 0200", u"ann@corp.example", u"7"};
  size_t uiEdits = 0;
  o.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        const std::vector<HWND> kv = RctChildren(hDlg, u"Edit");
        uiEdits = kv.size();
        // Bounded by both sizes, so a dialog with more or fewer fields does not run past either
        // vector; the comparison of the counts after the dialog then reports the difference.
        for (size_t n = 0; n < kv.size() && n < kvTyped.size(); ++n)
          EXPECT_TRUE(roRobot.Type(hDlg, GetDlgCtrlID(kv[n]), kvTyped[n]));
      },
      true);
  o.Event(kRctAdd);
  EXPECT_EQ(o.Dialogs().m_strCaption, RctString(1737));
  ASSERT_EQ(uiEdits, kvTyped.size());
  ASSERT_EQ(o.JobNames(), (std::vector<std::u16string>{u"Ann Lee"}));
  const char16_t* const kapszFields[] = {u"recipient-name", u"destination-uri", u"recipient-organization",
                                         u"recipient-voice-phone-number", u"recipient-email-address"};
  for (size_t n = 0; n < 5; ++n) EXPECT_EQ(std::u16string(o.JobText(0, kapszFields[n]).GetLpcwstr()), kvTyped[n]);
  int iMailbox = 0;
  o.Model().GetListOfValues(Path(u"fax-out-col/recipients-col")).GetListOfFeatures(0)
      .GetIntegerFeature(Feat(u"recipient-mailbox-number")).GetValue(iMailbox, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_EQ(iMailbox, 7);
  CXString csMailbox;
  ro.getListView()->getRowData(0, 2, csMailbox, 260);
  // The mailbox is a number in the model, 7, and the list's column pads it to three digits. The
  // details dialog shows it unpadded, since its field is compared with the typed 7 further down.
  EXPECT_EQ(std::u16string(csMailbox.GetLpcwstr()), u"007");
  // The details dialog shows the same values; the user changes the organization.
  ro.getListView()->selectItem(0);
  std::vector<std::u16string> vShown;
  o.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        const std::vector<HWND> kv = RctChildren(hDlg, u"Edit");
        for (HWND h : kv) vShown.push_back(roRobot.ShownText(hDlg, GetDlgCtrlID(h)));
        if (kv.size() <= 2) return;
        // Selecting from 0 to -1 takes the whole text, so the typing replaces Corp instead of
        // being added to it.
        EXPECT_TRUE(roRobot.SetSelection(hDlg, GetDlgCtrlID(kv[2]), 0, -1));
        EXPECT_TRUE(roRobot.Type(hDlg, GetDlgCtrlID(kv[2]), u"Other Corp"));
      },
      true);
  o.Event(kRctDetails);
  EXPECT_EQ(o.Dialogs().m_strCaption, RctString(4157));
  EXPECT_EQ(vShown, kvTyped);
  EXPECT_EQ(std::u16string(o.JobText(0, u"recipient-organization").GetLpcwstr()), u"Other Corp");
  // A field the user did not touch keeps its value when the edited entry is written back.
  EXPECT_EQ(std::u16string(o.JobText(0, u"destination-uri").GetLpcwstr()), u"(012) 345");
  EXPECT_TRUE(oBoxes.m_vTexts.empty());
}

// The group dialog's list shows exactly the recipients selected on the
// page, in row order, and serves no commands.
TEST(UIZEVOzeRecipientsCommands, TheGroupDialogListsTheSelectedRecipients) {
  RctPage o({{u"Ann", u"1"}, {u"Bob", u"2"}, {u"Cyd", u"3"}});
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  // Rows 0 and 2 leave a gap, so a dialog that listed the first two recipients or all three would
  // fail.
  ro.getListView()->selectItem(0);
  ro.getListView()->selectItem(2);
  std::vector<std::u16string> vNames, vNumbers;
  int cLists = 0;
  o.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot&) {
        const std::vector<HWND> kv = RctChildren(hDlg, u"SysListView32");
        cLists = static_cast<int>(kv.size());
        if (kv.empty()) return;
        vNames = RctRows(kv[0], 0);
        vNumbers = RctRows(kv[0], 1);
        // A double-click on a row opens nothing here.
        NMITEMACTIVATE oClick{};
        oClick.hdr.hwndFrom = kv[0];
        oClick.hdr.code = NM_DBLCLK;
        oClick.iItem = 0;
        // Sent to the dialog as the list itself would send it. The dialog count of 1 checked below
        // proves that no further dialog opened.
        SendMessageW(hDlg, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&oClick));
      },
      false);
  o.Event(kRctSave);
  EXPECT_EQ(o.Dialogs().m_cShown, 1);
  EXPECT_EQ(o.Dialogs().m_strCaption, RctString(3469));
  ASSERT_EQ(cLists, 1);
  EXPECT_EQ(vNames, (std::vector<std::u16string>{u"Ann", u"Cyd"}));
  EXPECT_EQ(vNumbers, (std::vector<std::u16string>{u"1", u"3"}));
  EXPECT_TRUE(o.BookNames(true).empty());
}

// Adding from the phone book: without a reachable directory its status
// becomes disabled first; the dialog lists the personal book, and the rows
// the user selects and adds join the job's recipients when it is confirmed.
TEST(UIZEVOzeRecipientsCommands, TheAddFromPhoneBookDialogAddsTheSelectedEntries) {
  RctPage o(std::vector<RctRecipient>{{u"Ann", u"1"}});
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  ASSERT_FALSE(ro.getPhonebookPath().IsEmpty());
  ASSERT_NO_FATAL_FAILURE(RctAddToBook(ro.getPhonebookPath(), {{u"Zed", u"900", u"", u""}, {u"Yan", u"800", u"", u""}}));
  RctBoxes oBoxes;
  std::vector<std::u16string> vRows;
  bool fAdded = false;
  // The cancelled round comes first and uses the same page, so Zed being left over from it would
  // show up in the confirmed round as well.
  for (const bool kfOk : {false, true}) {
    SCOPED_TRACE(kfOk);
    o.Dialogs().AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          // The activity indicator of the adding is a window of its own.
          if (roRobot.Text(hDlg) != RctString(1431)) return;
          const std::vector<HWND> kv = RctChildren(hDlg, u"SysListView32");
          if (kv.empty()) return;
          vRows = RctRows(kv[0]);
          for (size_t n = 0; n < vRows.size(); ++n) {
            if (vRows[n] != u"Zed") continue;
            LVITEMW oState{};
            oState.stateMask = LVIS_SELECTED;
            oState.state = LVIS_SELECTED;
            SendMessageW(kv[0], LVM_SETITEMSTATE, n, reinterpret_cast<LPARAM>(&oState));
          }
          fAdded = roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Add"));
        },
        kfOk);
    o.Event(static_cast<DataModelIds::EventEnum>(21084));
    // The dialog, and the activity indicators of loading and adding.
    const std::vector<std::u16string>& krv = o.Dialogs().m_vCaptions;
    EXPECT_NE(std::find(krv.begin(), krv.end(), RctString(1431)), krv.end());
    // Cleared so that the second round has to show the dialog itself and cannot be satisfied by
    // the caption of the first.
    o.Dialogs().m_vCaptions.clear();
    ValueId oStatus;
    o.Model().GetOptionFeature(Path(u"kvnd-priv-ui-zevoze-ldap-status")).GetValue(oStatus, DataModelIds::E_UNSUPPORTED_OK);
    EXPECT_EQ(static_cast<int>(oStatus.GetValueEnum()), 10440);
    // Sorted first because the test is about which entries are listed, not in what order.
    std::sort(vRows.begin(), vRows.end());
    EXPECT_EQ(vRows, (std::vector<std::u16string>{u"Yan", u"Zed"}));
    EXPECT_TRUE(fAdded);
    // A cancelled dialog takes its additions back.
    EXPECT_EQ(o.JobNames(), kfOk ? (std::vector<std::u16string>{u"Ann", u"Zed"}) : (std::vector<std::u16string>{u"Ann"}));
    // The rows on the page follow the job in both directions: back to one after the cancel, two
    // after the confirmation.
    EXPECT_EQ(ro.getListView()->getItemCount(), kfOk ? 2 : 1);
  }
  EXPECT_TRUE(oBoxes.m_vTexts.empty());
}

// In the phone book dialog a double-click on an entry shows its fields in the
// entry dialog, on a group its name and members in the group dialog.
TEST(UIZEVOzeRecipientsCommands, ThePropertiesOfABookEntryAndOfAGroupShowTheirFields) {
  RctPage o(std::vector<RctRecipient>{});
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  {
    // The block limits the book to this setup, so it is closed and gone before the dialog reads
    // the same file.
    PhonebookDB oBook;
    oBook.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(oBook.OpenPhonebook(ro.getPhonebookPath(), false));
    EXPECT_TRUE(oBook.AddEntry(u"Zed", u"900", u"Zco", u"", u"zed@zco.example", u"", false));
    EXPECT_TRUE(oBook.AddEntry(u"Yan", u"800", u"", u"", u"", u"", false));
    CXString csGroup = u"[Team]";
    int16_t sGroup = 0;
    EXPECT_TRUE(oBook.AddGroup(csGroup, &sGroup, false));
    // A member is named by name and number together, and both entries were added to the book
    // before they are put into the group.
    EXPECT_TRUE(oBook.AddEntryToGroup(sGroup, CXString(u"Zed"), CXString(u"900")));
    EXPECT_TRUE(oBook.AddEntryToGroup(sGroup, CXString(u"Yan"), CXString(u"800")));
    oBook.ClosePhonebook();
  }
  RctBoxes oBoxes;
  std::vector<std::u16string> vEntryFields, vGroupFields, vMembers;
  o.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        // The same answer serves nested windows. The double clicks sent from the book dialog open
        // the entry and group dialogs while this call is still running, and the answer is entered
        // again for each of them; the caption tells which window it is.
        const std::u16string kstrCaption = roRobot.Text(hDlg);
        if (kstrCaption == RctString(1103) || kstrCaption == RctString(437)) {
          std::vector<std::u16string>& rv = kstrCaption == RctString(1103) ? vEntryFields : vGroupFields;
          for (HWND h : RctChildren(hDlg, u"Edit")) rv.push_back(roRobot.ShownText(hDlg, GetDlgCtrlID(h)));
          const std::vector<HWND> kvLists = RctChildren(hDlg, u"SysListView32");
          if (!kvLists.empty()) vMembers = RctRows(kvLists[0]);
          return;
        }
        if (kstrCaption != RctString(1431)) return;
        const std::vector<HWND> kv = RctChildren(hDlg, u"SysListView32");
        ASSERT_FALSE(kv.empty());
        const std::vector<std::u16string> kvRows = RctRows(kv[0]);
        for (const char16_t* kpsz : {u"Zed", u"[Team]"}) {
          LVITEMW oState{};
          oState.stateMask = LVIS_SELECTED;
          // An index of -1 applies the state to every row. Clearing the selection first leaves
          // exactly one row selected, so the group's properties are not asked for with Zed still
          // selected.
          SendMessageW(kv[0], LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&oState));
          const auto kit = std::find(kvRows.begin(), kvRows.end(), std::u16string(kpsz));
          ASSERT_NE(kit, kvRows.end()) << reinterpret_cast<const char*>(kpsz);
          oState.state = LVIS_SELECTED;
          SendMessageW(kv[0], LVM_SETITEMSTATE, static_cast<WPARAM>(kit - kvRows.begin()), reinterpret_cast<LPARAM>(&oState));
          NMITEMACTIVATE oClick{};
          oClick.hdr.hwndFrom = kv[0];
          oClick.hdr.code = NM_DBLCLK;
          oClick.iItem = static_cast<int>(kit - kvRows.begin());
          SendMessageW(hDlg, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&oClick));
        }
      },
      false);
  o.Event(static_cast<DataModelIds::EventEnum>(21084));
  // The count is asserted first because the lines below index into the vector.
  ASSERT_GE(vEntryFields.size(), 5u);
  EXPECT_EQ(vEntryFields[0], u"Zed");
  EXPECT_EQ(vEntryFields[1], u"900");
  EXPECT_EQ(vEntryFields[2], u"Zco");
  EXPECT_EQ(vEntryFields[4], u"zed@zco.example");
  ASSERT_EQ(vGroupFields.size(), 1u);
  // The book stores the name as [Team], and the dialog shows it without the brackets.
  EXPECT_EQ(vGroupFields[0], u"Team");
  std::sort(vMembers.begin(), vMembers.end());
  EXPECT_EQ(vMembers, (std::vector<std::u16string>{u"Yan", u"Zed"}));
  EXPECT_TRUE(o.JobNames().empty());
}

// The dial-string check's dialog lists the recipients whose dial string is
// too long; removing one there ends the check with the rest of the job kept.
TEST(UIZEVOzeRecipientsCommands, TheTooLongDialogListsTheLongRecipientsAndRemovesThem) {
  // Far is item 1 of the job but row 0 of the dialog's list, which holds only the long recipients.
  // The remove must turn the dialog's row back into the job's position, or Ok would be deleted
  // instead of Far.
  RctPage o({{u"Ok", u"1"}, {u"Far", std::u16string(50, u'1')}, {u"Ok2", u"2"}});
  UIZEVOzeRecipientsMolecule& ro = o.Make();
  // The boxes answer Yes, so a question about the removal would not hold it up.
  RctBoxes oBoxes(IDYES);
  std::vector<std::u16string> vRows;
  o.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        const std::vector<HWND> kv = RctChildren(hDlg, u"SysListView32");
        ASSERT_EQ(kv.size(), 1u);
        vRows = RctRows(kv[0]);
        LVITEMW oState{};
        oState.stateMask = LVIS_SELECTED;
        oState.state = LVIS_SELECTED;
        SendMessageW(kv[0], LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&oState));
        EXPECT_TRUE(roRobot.Click(hDlg, handlertest::DialogLauncher::FindControl(hDlg, u"Remove")));
        EXPECT_TRUE(RctRows(kv[0]).empty());
      },
      true);
  EXPECT_TRUE(ro.validateData());
  EXPECT_EQ(o.Dialogs().m_cShown, 1);
  EXPECT_EQ(vRows, (std::vector<std::u16string>{u"Far"}));
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"Ok", u"Ok2"}));
}

// The confirmation list adds from the phone book through its own dialog
// (313): the entries chosen there join the confirmation addresses, not the
// job's recipients.
TEST(UIZEVOzeRecipientsCommands, TheConfirmationListAddsFromThePhoneBookThroughItsOwnDialog) {
  RctPage o(std::vector<RctRecipient>{});
  UIZEVOzeRecipientsMolecule& roJob = o.Make();
  // Kept as a copy because the next Make destroys the job's molecule, and roJob must not be used
  // after that.
  const CXString kcsBook = roJob.getPhonebookPath();
  ASSERT_FALSE(kcsBook.IsEmpty());
  ASSERT_NO_FATAL_FAILURE(RctAddToBook(kcsBook, {{u"Zed", u"900", u"", u"zed@zco.example"}}));
  UIZEVOzeRecipientsMolecule& ro = o.Make(kRctEmail);
  RctBoxes oBoxes;
  bool fAdded = false;
  o.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        // The answer is also called for other windows, such as activity indicators; only the one
        // with this caption has the list to choose from.
        if (roRobot.Text(hDlg) != RctString(1737)) return;
        fAdded = RctSelectAndAdd(hDlg, roRobot, u"Zed");
      },
      true);
  // The page's own add-from-book event is the job list's; the confirmation
  // list's command is called as its page would.
  ro.ProcessAddFromPhonebookEvent();
  const std::vector<std::u16string>& krv = o.Dialogs().m_vCaptions;
  EXPECT_NE(std::find(krv.begin(), krv.end(), RctString(1737)), krv.end());
  EXPECT_TRUE(fAdded);
  const ListOfValuesRef koEmail = o.Model().GetListOfValues(Path(u"kvnd-priv-zevoze-email-confirmation-email-col"));
  ASSERT_EQ(koEmail.GetNumItems(), 1u);
  CXString cs;
  koEmail.GetListOfFeatures(0).GetStringFeature(Feat(u"recipient-email-address")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  // The entry is checked by its e-mail address, since that is what makes it a confirmation
  // address. The job's recipients, checked below, stay empty.
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"zed@zco.example");
  EXPECT_EQ(ro.getListView()->getItemCount(), 1);
  EXPECT_TRUE(o.JobNames().empty());
}

// The confirmation e-mail field adds from its phone book dialog (312): the
// address of the entry chosen there, lower-cased, joins the field.
TEST(UIZEVOzeRecipientsCommands, TheEmailFieldAddsTheAddressChosenInItsPhoneBookDialog) {
  RctPage o(std::vector<RctRecipient>{});
  UIZEVOzeRecipientsMolecule& roJob = o.Make();
  ASSERT_NO_FATAL_FAILURE(RctAddToBook(roJob.getPhonebookPath(), {{u"Zed", u"900", u"", u"Zed@Zco.Example"}}));
  std::unique_ptr<UIMoleculeData> apoData;
  std::unique_ptr<UIZEVOzeEmailRecipientsMolecule> apoEmail = o.MakeConfirmationEdit(apoData);
  RctBoxes oBoxes;
  bool fAdded = false;
  o.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        if (roRobot.Text(hDlg) != RctString(1431)) return;
        fAdded = RctSelectAndAdd(hDlg, roRobot, u"Zed");
      },
      true);
  apoEmail->ProcessAddFromPhonebookEvent();
  EXPECT_TRUE(fAdded);
  WCHAR sz[256] = {};
  GetWindowTextW(apoEmail->getEdit()->getHwnd(), sz, 256);
  EXPECT_EQ(std::u16string(sz), u"zed@zco.example");
  // Stops observing while the page and its model still exist; the molecule is then destroyed
  // before apoData, which was declared earlier.
  apoEmail->deactivate();
}

// The confirmation list serves details and remove only: on a page that also
// shows the job's list, the add-from-book event opens the job list's dialog
// (92) once and never the confirmation list's (313), and what is added there
// joins the job, not the confirmation addresses.
TEST(UIZEVOzeRecipientsCommands, TheAddFromBookEventReachesTheJobsListOnlyBesideTheConfirmationList) {
  RctPage o(std::vector<RctRecipient>{});
  UIZEVOzeRecipientsMolecule& roJob = o.Make();
  ASSERT_NO_FATAL_FAILURE(RctAddToBook(roJob.getPhonebookPath(), {{u"Zed", u"900", u"", u"zed@zco.example"}}));
  std::unique_ptr<UIMoleculeData> apoData;
  std::unique_ptr<UIZEVOzeRecipientsMolecule> apoEmail = o.MakeSecond(kRctEmail, apoData);
  RctBoxes oBoxes;
  int cBookDialogs = 0;
  o.Dialogs().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        const std::u16string kstrTitle = roRobot.Text(hDlg);
        // Both captions are let through and counted, so a dialog opened by the confirmation list
        // would raise the count to 2 and add Zed there as well.
        if (kstrTitle != RctString(1431) && kstrTitle != RctString(1737)) return;
        ++cBookDialogs;
        RctSelectAndAdd(hDlg, roRobot, u"Zed");
      },
      true);
  o.Event(static_cast<DataModelIds::EventEnum>(21084));
  const std::vector<std::u16string>& krv = o.Dialogs().m_vCaptions;
  EXPECT_EQ(cBookDialogs, 1);
  EXPECT_EQ(std::count(krv.begin(), krv.end(), RctString(1431)), 1);
  EXPECT_EQ(std::count(krv.begin(), krv.end(), RctString(1737)), 0);
  EXPECT_EQ(o.JobNames(), (std::vector<std::u16string>{u"Zed"}));
  EXPECT_EQ(o.Model().GetListOfValues(Path(u"kvnd-priv-zevoze-email-confirmation-email-col")).GetNumItems(), 0u);
  // The second molecule's rows are checked besides its collection, so neither the model nor the
  // screen may have taken the entry.
  EXPECT_EQ(apoEmail->getListView()->getItemCount(), 0);
  apoEmail->deactivate();
}

// Adding addresses from the phone book to the confirmation e-mail field: an
// address found inside one the field already holds is asked about (4593,
// address then name); No leaves the text as it was, Yes appends it; an
// address not found there is appended without a question; additions are
// lower-cased and joined with "; ".
TEST(UIZEVOzeRecipientsCommands, TheEmailFieldAsksAboutAnAddressFoundInsideOneItHolds) {
  const struct {
    const char16_t* pszHeld;
    int iAnswer;
    const char16_t* pszAfter;
    size_t cQuestions;
  } kaCases[] = {
      {u"ann.zed@zco.example", IDNO, u"ann.zed@zco.example", 1},
      {u"ann.zed@zco.example", IDYES, u"ann.zed@zco.example; zed@zco.example", 1},
      {u"bob@other.example", IDNO, u"bob@other.example; zed@zco.example", 0},
      {u"", IDNO, u"zed@zco.example", 0},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << "case " << (&k - kaCases));
    RctPage o(std::vector<RctRecipient>{});
    UIZEVOzeRecipientsMolecule& roJob = o.Make();
    ASSERT_NO_FATAL_FAILURE(RctAddToBook(roJob.getPhonebookPath(), {{u"Zed", u"900", u"", u"ZED@Zco.Example"}}));
    // Written before the edit is made, so that the field already holds this text when the address
    // is added.
    o.Model().GetStringFeature(Path(u"fax-out-col/confirmation-sheet-email")).SetValue(CXString(k.pszHeld));
    std::unique_ptr<UIMoleculeData> apoData;
    std::unique_ptr<UIZEVOzeEmailRecipientsMolecule> apoEmail = o.MakeConfirmationEdit(apoData);
    RctBoxes oBoxes(k.iAnswer);
    o.Dialogs().AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          if (roRobot.Text(hDlg) == RctString(1431)) RctSelectAndAdd(hDlg, roRobot, u"Zed");
        },
        true);
    apoEmail->ProcessAddFromPhonebookEvent();
    ASSERT_EQ(oBoxes.m_vTexts.size(), k.cQuestions);
    if (k.cQuestions == 1) {
      EXPECT_EQ(oBoxes.m_vTexts[0],
                std::u16string(CXString::FormatString(RctString(4593).c_str(), u"zed@zco.example", u"Zed").GetLpcwstr()));
      // Both the button set and the question icon are required here, so the mask is made of
      // exactly those two values.
      EXPECT_EQ(oBoxes.m_vTypes[0] & (MB_YESNO | MB_ICONQUESTION), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    }
    WCHAR sz[256] = {};
    GetWindowTextW(apoEmail->getEdit()->getHwnd(), sz, 256);
    EXPECT_EQ(std::u16string(sz), std::u16string(k.pszAfter));
    // The chosen entries are taken out of the scratch collection.
    EXPECT_EQ(o.Model().GetListOfValues(Path(u"kvnd-priv-zevoze-email-confirmation-email-col")).GetNumItems(), 0u);
    // Until now only the edit's text has been compared. commitData carries it into the model, and
    // the stored value must be the same text.
    apoEmail->commitData();
    CXString csStored;
    o.Model().GetStringFeature(Path(u"fax-out-col/confirmation-sheet-email")).GetValue(csStored, DataModelIds::E_UNSUPPORTED_OK);
    EXPECT_EQ(std::u16string(csStored.GetLpcwstr()), std::u16string(k.pszAfter));
    apoEmail->deactivate();
  }
}

// The confirmation list's own commands are the second remove and details
// events: a remove asks with text 4592 (address, then name) and deletes the
// selected address only; the job's list beside it is left alone, and the
// job's remove event does not reach the confirmation list.
TEST(UIZEVOzeRecipientsCommands, TheConfirmationListRemovesItsSelectedAddressOnTheSecondRemoveEvent) {
  RctPage o(std::vector<RctRecipient>{{u"Ann", u"1"}});
  for (const char16_t* psz : {u"zed@zco.example", u"yan@yco.example"}) {
    // The addresses are created before the second molecule, which must then start with two rows.
    // The first letter of the address picks the name.
    const ListOfFeaturesRef koItem =
        o.Model().GetListOfValues(Path(u"kvnd-priv-zevoze-email-confirmation-email-col")).CreateListOfFeatures();
    koItem.GetStringFeature(Feat(u"recipient-name")).SetValue(CXString(psz[0] == u'z' ? u"Zed" : u"Yan"));
    koItem.GetStringFeature(Feat(u"recipient-email-address")).SetValue(CXString(psz));
  }
  o.SetBool(u"kvnd-zevoze-remove-recipient-prompt", true);
  UIZEVOzeRecipientsMolecule& roJob = o.Make();
  std::unique_ptr<UIMoleculeData> apoData;
  std::unique_ptr<UIZEVOzeRecipientsMolecule> apoEmail = o.MakeSecond(kRctEmail, apoData);
  ASSERT_EQ(apoEmail->getListView()->getItemCount(), 2);
  // Both lists have a selected row when the job's remove arrives. If the event reached the
  // confirmation list too, it would have something to delete and the count of two below would
  // fail.
  roJob.getListView()->selectItem(0);
  apoEmail->getListView()->selectItem(0);
  RctBoxes oBoxes(IDYES);
  // The job's remove: the job's row goes, both addresses stay.
  o.Event(kRctRemove);
  EXPECT_TRUE(o.JobNames().empty());
  EXPECT_EQ(apoEmail->getListView()->getItemCount(), 2);
  // The job's remove asked its own question because the prompt is on. Dropping that text makes the
  // next one number 0.
  oBoxes.m_vTexts.clear();
  apoEmail->getListView()->selectItem(0);
  o.Event(static_cast<DataModelIds::EventEnum>(21090));
  ASSERT_EQ(oBoxes.m_vTexts.size(), 1u);
  EXPECT_EQ(oBoxes.m_vTexts[0],
            std::u16string(CXString::FormatString(RctString(4592).c_str(), u"zed@zco.example", u"Zed").GetLpcwstr()));
  const ListOfValuesRef koEmail = o.Model().GetListOfValues(Path(u"kvnd-priv-zevoze-email-confirmation-email-col"));
  ASSERT_EQ(koEmail.GetNumItems(), 1u);
  CXString cs;
  koEmail.GetListOfFeatures(0).GetStringFeature(Feat(u"recipient-email-address")).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
  // The first address was selected, so Yan's must be the one left. Checking the address and not
  // only the count shows that the right one was deleted.
  EXPECT_EQ(std::u16string(cs.GetLpcwstr()), u"yan@yco.example");
  EXPECT_EQ(apoEmail->getListView()->getItemCount(), 1);
  apoEmail->deactivate();
}

}  // namespace
