// The passcode helper over a small model and the user's store: the
// selected passcode's masked display, choosing, adding and editing stored
// passcodes through the dialogs the robot answers, the secure-print dialogs
// by management mode, and the check of the two typings with its messages
// and its suggested passcode. No debug line ever holds a passcode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "../../Handlers/tests/HandlerDialogLauncher.h"
#include "../../Handlers/tests/HandlerTestModel.h"
#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "DataEncrypter.h"
#include "DebugMessageManager.h"
#include "MessageBoxPresenter.h"
#include "PasscodeManager.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "TestText.h"
#include "UIPasscodeHelper.h"
#include "EventId.h"
#include "IObserver.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIMultiPasscodeMenuMolecule.h"
#include "UIPopupMenuItem.h"
#include "UIServices.h"
#include "UIEventIds.h"
#include "UiMenus.h"

namespace passcodehelpertest {

using namespace handlertest;

// The defaults ask for exactly four digits; a test that needs a range or letters passes its own
// values.
struct Rules {
  int iMinimum = 4;
  int iMaximum = 4;
  const char16_t* pszCharacters = u"0123456789";
};

// Declares what the helper, its dialogs and the menu read: the features, the options with their
// starting values, and the passcode rules. A fixture therefore starts as a secure-print job with
// the replace-passcode management type, the private save context and a hold by PIN. Tests change
// single options afterwards.
void PasscodeFacts(SourceDataIntegratorInterfaces& ro, const Rules& krRules) {
  Supported(ro, u"", {u"kvnd-job-type", u"job-password", u"kvnd-priv-ui-secure-print-passcode", u"kvnd-printer-name",
                      u"kvnd-priv-ui-friendly-name", u"kvnd-priv-ui-selected-passcode-display",
                      u"kvnd-priv-ui-passcode-management-type", u"kvnd-priv-ui-passcode-required-msg",
                      u"kvnd-priv-ui-random-passcode", u"installable-options-actual-col",
                      u"kvnd-device-advanced-secure-print", u"kvnd-priv-ui-passcode-branch", u"job-save-disposition",
                      u"kvnd-priv-ui-save-passcode"});
  Supported(ro, u"job-save-disposition", {u"save-info"});
  Supported(ro, u"job-save-disposition/save-info", {u"save-password", u"save-context"});
  Supported(ro, u"installable-options-actual-col", {u"installable-hold-for-authentication-actual"});
  NumOptions(ro, u"kvnd-job-type",
             {DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT, DataModelIds::VAL_JOB_TYPE_SECURE_PRINT, DataModelIds::VAL_JOB_TYPE_SAVE,
              DataModelIds::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT, DataModelIds::VAL_JOB_TYPE_SAVED_PRINT},
             DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
  NumOptions(ro, u"kvnd-priv-ui-passcode-management-type",
             {DataModelIds::VAL_PRIV_UI_PASSCODE_MANAGEMENT_TYPE_REPLACE_PASSCODE,
              DataModelIds::VAL_PRIV_UI_PASSCODE_MANAGEMENT_TYPE_MANAGE_MULTIPLE_PASSCODES},
             DataModelIds::VAL_PRIV_UI_PASSCODE_MANAGEMENT_TYPE_REPLACE_PASSCODE);
  NumOptions(ro, u"kvnd-priv-ui-passcode-branch",
             {DataModelIds::VAL_PRIV_UI_PASSCODE_BRANCH_BASIC_MODE,
              DataModelIds::VAL_PRIV_UI_PASSCODE_BRANCH_MULTI_MODE},
             DataModelIds::VAL_PRIV_UI_PASSCODE_BRANCH_BASIC_MODE);
  NumOptions(ro, u"job-save-disposition/save-info/save-context",
             {DataModelIds::VAL_SAVE_CONTEXT_PUBLIC, DataModelIds::VAL_SAVE_CONTEXT_PRIVATE}, DataModelIds::VAL_SAVE_CONTEXT_PRIVATE);
  NumOptions(ro, u"installable-options-actual-col/installable-hold-for-authentication-actual",
             {DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_PIN, DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID}, DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_PIN);
  ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
  // Both passcode features get the same length range and character set, so a helper works under
  // the same rules whichever of the two paths it is made for.
  for (const char16_t* p : {u"job-save-disposition/save-info/save-password", u"job-password"}) {
    roCaps.AddIntegerRangeCapability(Path(p), krRules.iMinimum, krRules.iMaximum);
    roCaps.AddSupportedCharactersCapability(Path(p), CXString(krRules.pszCharacters));
  }
}

// Copies the characters without the closing zero, so "1234" becomes four bytes and "" an empty
// buffer. The text must not be null, since strlen reads it.
ByteBuffer AsciiOf(const char* psz) { return ByteBuffer(reinterpret_cast<const BYTE*>(psz), static_cast<DWORD>(strlen(psz))); }
// The reverse of AsciiOf: byte for byte, so lengths can be compared as well as contents.
std::string TextOf(const ByteBuffer& krbuf) { return std::string(krbuf.begin(), krbuf.end()); }

// Holds one model with a printer of its own and the launcher that answers its dialogs. The
// launcher is made from the model, so it is declared after it and destroyed before it.
class Fixture {
 public:
  explicit Fixture(const Rules& krRules = Rules()) {
    // The model has to be built before anything below calls Model(). The rules are captured by
    // value, so the callback does not depend on the caller's temporary.
    m_oModel.Build([krRules](SourceDataIntegratorInterfaces& r) { PasscodeFacts(r, krRules); });
    // A run-time value of its own each time: they live as long as the thread.
    static int s_iPrinters = 0;
    // The counter goes up with each fixture in the process, so the first printer is
    // "passcode-helper-printer-1" and the next "passcode-helper-printer-2". Two fixtures in one
    // test never share a printer value.
    const ValueId koPrinter = ValueId::CreateNewValue(Feat(u"kvnd-printer-name"),
                                                      CXString::FormatString(u"passcode-helper-printer-%d", ++s_iPrinters),
                                                      CXString(u"Helper Printer"), DM::VAL_UNSPECIFIED);
    Model().GetOptionFeature(Path(u"kvnd-printer-name")).SetValue(koPrinter, true, false);
    m_apoLauncher = std::make_unique<DialogLauncher>(Model(), m_oModel.Product());
  }
  DataModelManager& Model() { return m_oModel.Model(); }
  DialogLauncher& Launcher() { return *m_apoLauncher; }
  HandlerModel& Handler() { return m_oModel; }
  // Each call makes a new helper, owned by the caller, for the saved job's passcode or the job's
  // own. It is given pointers to the fixture's events and model, so it must not outlive the
  // fixture.
  std::unique_ptr<UIPasscodeHelper> Helper(bool fSaved = false) {
    return std::make_unique<UIPasscodeHelper>(m_apoLauncher->Events(), &Model(),
                                              Path(fSaved ? u"job-save-disposition/save-info/save-password" : u"job-password"),
                                              nullptr);
  }
  // The user's store before the helper is made: entries, their mode and
  // the printer's selection.
  void Seed(const std::vector<std::tuple<int, const char16_t*, const char*>>& kv, int iMode, int iSelected) {
    // A store object of its own writes the entries, so a helper made later finds them there as
    // something kept from before. Entries go in one by one in list order, all with the same mode.
    PasscodeManager oStore(&Model());
    for (const auto& kr : kv) {
      oStore.AddNewPasscode(CXString(std::get<1>(kr)), AsciiOf(std::get<2>(kr)), iMode,
                            DM::FEAT_JOB_PASSWORD);
    }
    // -2 means that no selection is made here at all. -1 is passed on like an index, which lets a
    // test ask for a selection that matches no entry.
    if (iSelected != -2) oStore.SelectPasscode(iSelected);
  }
  // Reads into a fresh local, so the result is an empty string if nothing is written to it.
  std::u16string Str(const char16_t* pszPath) {
    CXString cs;
    Model().GetStringFeature(Path(pszPath)).GetValue(cs, DM::E_UNSUPPORTED_OK);
    return ordantest::Str(cs);
  }
  std::string Bytes(const char16_t* pszPath) {
    ByteBuffer buf;
    Model().GetBytesFeature(Path(pszPath)).GetValue(buf, DM::E_UNSUPPORTED_OK);
    return TextOf(buf);
  }
  // This and SetStr play the user's typing: callbacks call them while a dialog is open, writing
  // straight to the features instead of sending keys to the boxes.
  void SetBytes(const char16_t* pszPath, const char* psz) { Model().GetBytesFeature(Path(pszPath)).SetValue(AsciiOf(psz)); }
  void SetStr(const char16_t* pszPath, const char16_t* psz) { Model().GetStringFeature(Path(pszPath)).SetValue(CXString(psz)); }

 private:
  HandlerModel m_oModel;
  std::unique_ptr<DialogLauncher> m_apoLauncher;
};

// No recorded line holds any of the passcodes as a word of its own: a
// number that merely contains one ("HWND = 1111c") is not the passcode.
void ExpectNoPasscodeLogged(std::initializer_list<const char16_t*> il) {
  // Letters and digits of ASCII make up a word; anything else, such as a space, a quote or a
  // colon, ends it.
  const auto kfWordChar = [](char16_t ch) {
    return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
  };
  // Looks only at the lines recorded so far, so tests call this last, after the steps whose output
  // matters.
  for (const auto& kr : GetDebugMessageManager().GetRecordedLines()) {
    const std::u16string kstrLine = ordantest::Str(kr.csLine);
    for (const char16_t* p : il) {
      const std::u16string kstrCode(p);
      // Goes on one character after each hit, not after the whole code, so that overlapping hits
      // are tested too. In "11111" the code "1111" is found at 0 and at 1, and each time a digit
      // touches it, so neither counts.
      for (size_t at = kstrLine.find(kstrCode); at != std::u16string::npos; at = kstrLine.find(kstrCode, at + 1)) {
        const size_t kEnd = at + kstrCode.size();
        // Both neighbours must be missing or outside a word. "code: 1111," fails the test, since a
        // space and a comma surround the number.
        const bool kfWord = (at == 0 || !kfWordChar(kstrLine[at - 1])) &&
                            (kEnd == kstrLine.size() || !kfWordChar(kstrLine[kEnd]));
        EXPECT_FALSE(kfWord) << ordantest::Narrow(CXString(p)) << " in: " << ordantest::Narrow(kr.csLine);
      }
    }
  }
}

// Every message box shown, answered OK.
class MessageBoxes {
 public:
  // Installs itself as the message box presenter for its lifetime. The callback holds this
  // object's address, so the object has to stay where it was made.
  MessageBoxes() {
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kr) {
      m_v.push_back(kr);
      // The code under test gets its answer at once, and the test reads text, caption and icon
      // from the stored request afterwards.
      return IDOK;
    });
  }
  // Puts back the presenter found at construction, so nested objects have to end in reverse order,
  // as locals do.
  ~MessageBoxes() { plat::SetMessageBoxPresenter(m_fnPrevious); }
  std::vector<plat::MessageBoxRequest> m_v;

 private:
  plat::MessageBoxPresenter m_fnPrevious;
};

}  // namespace passcodehelpertest

using namespace passcodehelpertest;

class UIPasscodeHelperTest : public recordedreports::RecordingTest {};

TEST_F(UIPasscodeHelperTest, TheSelectedPasscodeShowsItsNameAndOneStarPerCharacterOnlyWhenItObeysTheRules) {
  // Only a selected entry that obeys the rules is shown: "12a4" has a letter, "123" is one short
  // of four, and the indexes -1 and 7 match no entry. "1234" gives the name, a space and four
  // stars.
  struct {
    const char* pszPasscode;
    int iSelected;
    std::u16string strDisplay;
  } kaCases[] = {{"1234", 1, u"Home ****"}, {"12a4", 1, u""}, {"123", 1, u""}, {"1234", -1, u""}, {"1234", 7, u""}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszPasscode);
    Fixture o;
    o.Seed({{1, u"Home", c.pszPasscode}}, 4, c.iSelected);
    // The old text makes the empty results mean something: a refresh that left the display alone
    // would fail here instead of passing.
    o.SetStr(u"kvnd-priv-ui-selected-passcode-display", u"old");
    o.Helper()->refreshSelectedPasscodeDisplay();
    EXPECT_EQ(o.Str(u"kvnd-priv-ui-selected-passcode-display"), c.strDisplay);
    if (!c.strDisplay.empty()) {
      EXPECT_EQ(o.Str(u"kvnd-priv-ui-friendly-name"), u"Home");
    }
  }
  ExpectNoPasscodeLogged({u"1234", u"12a4"});
}

TEST_F(UIPasscodeHelperTest, ChoosingAddingAndEditingStoredPasscodes) {
  Fixture o;
  o.Seed({{1, u"Home", "1111"}, {2, u"Work", "2222"}}, 4, 1);
  auto apo = o.Helper();
  // Choosing an entry has to reach three places: the job's passcode, the display and the store's
  // own selection. The three checks below take one each.
  apo->processPasscodeSelection(2);
  EXPECT_EQ(o.Bytes(u"job-password"), "2222");
  EXPECT_EQ(o.Str(u"kvnd-priv-ui-selected-passcode-display"), u"Work ****");
  EXPECT_EQ(apo->getPasscodeManager().GetDatabaseIndex(), 2);
  // A new named passcode: the dialog's fields hold what the user typed.
  o.Launcher().AnswerWith(
      [&o](HWND, plat::DialogRobot&) {
        // Runs while the dialog is open. The true passed after the callback closes the dialog with
        // OK, and the helper then takes passcode and name from these features.
        o.SetBytes(u"job-password", "3333");
        o.SetStr(u"kvnd-priv-ui-friendly-name", u"Desk");
      },
      true);
  apo->handleAddRequest();
  EXPECT_EQ(o.Launcher().m_vCaptions.back(), u"New Passcode");
  EXPECT_EQ(o.Str(u"kvnd-priv-ui-selected-passcode-display"), u"Desk ****");
  std::vector<PasscodeManager::PasscodeData> v;
  // A new store object reads the list, so the check sees what was really stored and not what the
  // helper remembers. The new entry comes last, at index 2.
  PasscodeManager(&o.Model()).GetPasscodeList(v);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(ordantest::Str(v[2].csName), u"Desk");
  EXPECT_EQ(TextOf(v[2].bufPasscode), "3333");
  // Editing the selected one (the new one): its name is offered first.
  o.Launcher().AnswerWith(
      [&o](HWND, plat::DialogRobot&) {
        // Checked inside the callback, before the name is overwritten, because this is the only
        // moment at which the offered name can be seen.
        EXPECT_EQ(o.Str(u"kvnd-priv-ui-friendly-name"), u"Desk");
        o.SetBytes(u"job-password", "4444");
        o.SetStr(u"kvnd-priv-ui-friendly-name", u"Desk 2");
      },
      true);
  apo->handleEditRequest();
  EXPECT_EQ(o.Launcher().m_vCaptions.back(), u"Edit Passcode");
  PasscodeManager(&o.Model()).GetPasscodeList(v);
  // Still three entries: the edit changes the selected one in place instead of adding a fourth.
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(ordantest::Str(v[2].csName), u"Desk 2");
  EXPECT_EQ(TextOf(v[2].bufPasscode), "4444");
  // A cancelled add stores nothing.
  o.Launcher().Answer({}, false);
  apo->handleAddRequest();
  PasscodeManager(&o.Model()).GetPasscodeList(v);
  EXPECT_EQ(v.size(), 3u);
  // Covers the seeded passcodes as well as those typed in the dialogs.
  ExpectNoPasscodeLogged({u"1111", u"2222", u"3333", u"4444"});
}

TEST_F(UIPasscodeHelperTest, TheSecurePrintDialogsFollowTheManagementMode) {
  struct {
    // The stored mode and the management type together decide which dialogs appear. With one
    // passcode kept (mode 3), 10591 replaces it, leaving one entry; 10592 also asks for a name,
    // leaving two entries and mode 4. With mode 4 stored, 10591 still leads to the dialog for
    // several.
    int iSeedMode;  // 0: nothing stored
    int iManagement;
    std::vector<std::u16string> vDialogs;
    size_t cEntries;
    int iFinalMode;
    bool fAnswer;
  } kaCases[] = {
      {0, 10591, {u"Secure Print"}, 1, 3, true},                                  // not configured: the one dialog
      {3, 10591, {u"Secure Print", u"Store Passcode"}, 1, 3, true},             // one passcode, replaced
      {3, 10592, {u"Secure Print", u"Store Passcode", u"Edit Passcode"}, 2, 4, true},  // named from now on
      {4, 10591, {u"Secure Print Settings"}, 1, 4, true},  // several: dialog 261
  };
  for (const auto& c : kaCases) {
    // Puts both inputs into one readable number: mode 3 with 10592 shows as 310592.
    SCOPED_TRACE(c.iSeedMode * 100000 + c.iManagement);
    Fixture o;
    // The -2 leaves the selection alone, so only the entry and its mode are given in advance.
    if (c.iSeedMode != 0) o.Seed({{0, u"", "1111"}}, c.iSeedMode, -2);
    o.Handler().SetOptionNum(u"kvnd-priv-ui-passcode-management-type", c.iManagement);
    // The dialog that asks whether to store the passcode over the one kept
    // asks it in words and offers no box to type in.
    std::vector<std::u16string> vStoreTexts;
    size_t cStoreEdits = 0;
    o.Launcher().AnswerWith(
        [&](HWND hDlg, plat::DialogRobot& roRobot) {
          // The callback runs for each dialog in the chain, so it looks at the caption to collect
          // texts and edit boxes from this one alone.
          if (roRobot.Text(hDlg) == u"Store Passcode") {
            cStoreEdits += ordantest::ChildWindowsOfClass(hDlg, u"Edit").size();
            for (HWND h : ordantest::ChildWindowsOfClass(hDlg, u"Static")) {
              char16_t sz[256] = {};
              // A gap's blank says nothing.
              if (GetWindowTextW(h, sz, 256) > 0 && std::u16string(sz).find_first_not_of(u' ') != std::u16string::npos)
                vStoreTexts.emplace_back(sz);
            }
          }
          // Types a passcode only if the job has none, so a later dialog in the chain keeps the
          // one given to the first.
          if (o.Bytes(u"job-password").empty()) o.SetBytes(u"job-password", "5678");
          // Copied from the job's passcode so that both typings agree; if they differed, the
          // secure-print dialog would not close with OK.
          o.SetBytes(u"kvnd-priv-ui-secure-print-passcode", o.Bytes(u"job-password").c_str());
          o.SetStr(u"kvnd-priv-ui-friendly-name", u"Named");
        },
        true);
    EXPECT_EQ(o.Helper()->displaySecurePrintDialog(), c.fAnswer);
    // Compares the whole list, so an extra, missing or misplaced dialog fails.
    EXPECT_EQ(o.Launcher().m_vCaptions, c.vDialogs);
    EXPECT_EQ(cStoreEdits, 0u);
    if (c.iSeedMode == 3)
      EXPECT_EQ(vStoreTexts, std::vector<std::u16string>{u"Store this passcode in place of the one stored before?"});
    PasscodeManager oStore(&o.Model());
    EXPECT_EQ(oStore.GetPasscodeEntries().size(), c.cEntries);
    EXPECT_EQ(static_cast<int>(oStore.GetManagementMode()), c.iFinalMode);
  }
  // Several passcodes and a cancelled choice: the remembered one is selected again.
  Fixture o;
  o.Seed({{1, u"A", "1111"}, {2, u"B", "2222"}}, 4, 1);
  auto apo = o.Helper();
  // The callback selects entry 2 while the dialog is open and then cancels. The helper has to
  // bring back entry 1, which it can do only if it noted the selection before opening the dialog.
  o.Launcher().AnswerWith([&apo](HWND, plat::DialogRobot&) { apo->getPasscodeManager().SelectPasscode(2); }, false);
  EXPECT_FALSE(apo->displaySecurePrintDialog());
  EXPECT_EQ(apo->getPasscodeManager().GetDatabaseIndex(), 1);
  ExpectNoPasscodeLogged({u"5678", u"1111", u"2222"});
}

// The question whether to store the typed passcode over the kept one,
// answered Cancel: the passcode typed serves this job alone, the kept one
// stays kept, and the secure-print step goes on, so the sheet's OK closes.
TEST_F(UIPasscodeHelperTest, NotStoringTheTypedPasscodeUsesItForThisJobAloneAndLetsTheSheetClose) {
  Fixture o;
  o.Seed({{0, u"", "1111"}}, 3, -2);
  // Here the callback's return value answers each dialog separately: false cancels the store
  // question, true accepts the secure-print dialog before it.
  o.Launcher().AnswerEach([&](HWND hDlg, plat::DialogRobot& roRobot) {
    if (roRobot.Text(hDlg) == u"Store Passcode") return false;
    o.SetBytes(u"job-password", "5678");
    o.SetBytes(u"kvnd-priv-ui-secure-print-passcode", "5678");
    return true;
  });
  EXPECT_TRUE(o.Helper()->displaySecurePrintDialog());
  EXPECT_EQ(o.Launcher().m_vCaptions, (std::vector<std::u16string>{u"Secure Print", u"Store Passcode"}));
  // The two places now differ on purpose: the job holds 5678, while the store still has its single
  // entry with 1111.
  EXPECT_EQ(o.Bytes(u"job-password"), "5678");
  std::vector<PasscodeManager::PasscodeData> v;
  PasscodeManager(&o.Model()).GetPasscodeList(v);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(TextOf(v[0].bufPasscode), "1111");
  ExpectNoPasscodeLogged({u"5678", u"1111"});
}

// A passcode that breaks the rules (too short, whether or not its
// confirmation agrees) is said by the rules; one that keeps them with a
// confirmation that differs, as two that differ. Either clears the passcode
// and keeps the dialog.
TEST_F(UIPasscodeHelperTest, TypingsThatBreakTheRulesShowThemTypingsThatDifferSaySoAndBothKeepTheDialog) {
  // The message depends on two things: whether minimum and maximum differ, and whether letters are
  // allowed. Lengths 4 to 4 with digits give text 2983, 4 to 8 with digits 2899; adding letters
  // gives 4059 and 4003.
  struct {
    Rules oRules;
    ULONGLONG ullFormat;
    bool fRange;
  } kaCases[] = {
      {{4, 4, u"0123456789"}, 2983, false},
      {{4, 8, u"0123456789"}, 2899, true},
      {{4, 4, u"0123456789abc"}, 4059, false},
      {{4, 8, u"0123456789abc"}, 4003, true},
  };
  for (const auto& c : kaCases)
  for (const char* pszConfirmation : {"124", "123"}) {
    SCOPED_TRACE(c.ullFormat);
    SCOPED_TRACE(pszConfirmation);
    Fixture o(c.oRules);
    // The job's passcode starts out filled, so the empty value expected at the end shows that the
    // check cleared it.
    o.SetBytes(u"job-password", pszConfirmation);
    // Has to exist before the check runs, since it catches the box that the check shows.
    MessageBoxes oBoxes;
    // "123" is too short under all four rule sets. The confirmation "124" differs and "123"
    // agrees, yet both expect the rules' message, so the rules are tested before the comparison.
    EXPECT_FALSE(o.Helper()->validatePasscodeConfirmationAndNotifyUserOfProblems(AsciiOf("123"), AsciiOf(pszConfirmation), 66));
    ASSERT_EQ(oBoxes.m_v.size(), 1u);
    const CXString kcsWord = TextResourceLoader::LoadStringW(1169);
    const CXString kcsFormat = TextResourceLoader::LoadStringW(c.ullFormat);
    // The range texts take minimum, maximum and word, the fixed ones only minimum and word, so the
    // arguments have to follow fRange.
    const CXString kcsExpected =
        c.fRange ? CXString::FormatString(kcsFormat.GetLpcwstr(), c.oRules.iMinimum, c.oRules.iMaximum, kcsWord.GetLpcwstr())
                 : CXString::FormatString(kcsFormat.GetLpcwstr(), c.oRules.iMinimum, kcsWord.GetLpcwstr());
    EXPECT_EQ(oBoxes.m_v[0].strText, ordantest::Str(kcsExpected));
    EXPECT_EQ(oBoxes.m_v[0].strCaption, ordantest::Str(TextResourceLoader::LoadStringW(2412)));
    EXPECT_NE(oBoxes.m_v[0].uType & MB_ICONEXCLAMATION, 0u);
    EXPECT_EQ(o.Bytes(u"job-password"), "");
  }
  {
    Fixture o;
    // Both typings are four digits and obey the rules, so only the difference is left to complain
    // about.
    o.SetBytes(u"job-password", "1235");
    MessageBoxes oBoxes;
    EXPECT_FALSE(o.Helper()->validatePasscodeConfirmationAndNotifyUserOfProblems(AsciiOf("1234"), AsciiOf("1235"), 66));
    ASSERT_EQ(oBoxes.m_v.size(), 1u);
    EXPECT_EQ(oBoxes.m_v[0].strText, u"The two passcodes differ. Type the same passcode in both boxes.");
    EXPECT_EQ(oBoxes.m_v[0].strCaption, ordantest::Str(TextResourceLoader::LoadStringW(2412)));
    EXPECT_EQ(o.Bytes(u"job-password"), "");
  }
  // Equal typings close the dialog, unless several passcodes are kept and
  // the new one has no name yet; a hold by user id asks nothing.
  Fixture o;
  EXPECT_TRUE(o.Helper()->validatePasscodeConfirmationAndNotifyUserOfProblems(AsciiOf("1234"), AsciiOf("1234"), 66));
  o.Seed({{1, u"A", "1111"}}, 4, 1);
  // The typings are equal and valid, as in the accepted call above; only the missing name with
  // several passcodes kept makes the next call fail.
  o.SetStr(u"kvnd-priv-ui-friendly-name", u"");
  EXPECT_FALSE(o.Helper()->validatePasscodeConfirmationAndNotifyUserOfProblems(AsciiOf("1234"), AsciiOf("1234"), 66));
  // The same mismatched, too short pair is accepted for dialog 72 while the hold is still by PIN.
  // Dialog 66 accepts it only after the hold changes to user id below.
  EXPECT_TRUE(o.Helper()->validatePasscodeConfirmationAndNotifyUserOfProblems(AsciiOf("1"), AsciiOf("2"), 72));
  o.Handler().SetOptionNum(u"installable-options-actual-col/installable-hold-for-authentication-actual",
                           DataModelIds::VAL_INSTALLABLE_HOLD_FOR_AUTHENTICATION_ACTUAL_USER_ID);
  EXPECT_TRUE(o.Helper()->validatePasscodeConfirmationAndNotifyUserOfProblems(AsciiOf("1"), AsciiOf("2"), 66));
}

TEST_F(UIPasscodeHelperTest, NoPasscodeAtAllGetsASuggestionFromTheRandomSource) {
  std::set<int> setSeen;
  // A new fixture each round starts without a passcode, so a number left from the last round
  // cannot pass for a new suggestion.
  for (int i = 0; i < 12; ++i) {
    Fixture o;
    o.Launcher().Answer({}, true);
    // Emptied right before the call, so that the count below belongs to this round alone.
    recordedreports::ClearReports();
    EXPECT_TRUE(o.Helper()->validatePasscodeConfirmationAndNotifyUserOfProblems(ByteBuffer(), ByteBuffer(), 66));
    // With both typings empty the check makes this report exactly once and still goes on to offer
    // a passcode.
    EXPECT_EQ(recordedreports::CountReports(
                  u"Brannt thought this code was unreachable.  Please let him know what you did to generate this message!"),
              1u);
    EXPECT_EQ(o.Launcher().m_vCaptions, std::vector<std::u16string>{u"Passcode Required"});
    const std::string kstrPasscode = o.Bytes(u"job-password");
    // Stops the test before std::stoi, which throws on an empty string.
    ASSERT_EQ(kstrPasscode.size(), 4u);
    const int kiNumber = std::stoi(kstrPasscode);
    // From 1000 up the number has four digits without a leading zero, so it meets the length rule
    // as plain decimal text.
    EXPECT_GE(kiNumber, 1000);
    EXPECT_LE(kiNumber, 9999);
    setSeen.insert(kiNumber);
    EXPECT_EQ(o.Str(u"kvnd-priv-ui-random-passcode"),
              ordantest::Str(TextResourceLoader::LoadStringW(83)) + u" " + std::u16string(kstrPasscode.begin(), kstrPasscode.end()));
    const CXString kcsRequired = CXString::FormatString(TextResourceLoader::LoadStringW(249).GetLpcwstr(),
                                                        TextResourceLoader::LoadStringW(1169).GetLpcwstr(), 4);
    EXPECT_EQ(o.Str(u"kvnd-priv-ui-passcode-required-msg"), ordantest::Str(kcsRequired));
  }
  // Twelve draws from 9000 possible numbers hardly ever repeat. Asking for more than six different
  // ones leaves room for chance and still fails a source that keeps giving the same number.
  EXPECT_GT(setSeen.size(), 6u);
  // Cancelled: no passcode; the device's advanced secure print needs none.
  Fixture o;
  o.Launcher().Answer({}, false);
  EXPECT_FALSE(o.Helper()->validatePasscodeConfirmationAndNotifyUserOfProblems(ByteBuffer(), ByteBuffer(), 66));
  EXPECT_EQ(o.Bytes(u"job-password"), "");
  o.Model().GetBooleanFeature(Path(u"kvnd-device-advanced-secure-print")).SetValue(true);
  // The count is noted after the cancelled dialog, so an equal count afterwards means that the
  // device's own secure print let the empty passcode through without asking.
  const int kcShown = o.Launcher().m_cShown;
  EXPECT_TRUE(o.Helper()->validatePasscodeConfirmationAndNotifyUserOfProblems(ByteBuffer(), ByteBuffer(), 66));
  EXPECT_EQ(o.Launcher().m_cShown, kcShown);
  // Drops what the calls above reported, so nothing is left recorded when the test body ends.
  recordedreports::ClearReports();
}

TEST_F(UIPasscodeHelperTest, AProtectedSavedJobStoresItsPasscode) {
  // The save context decides: with 8786, the private one, the passcode goes into the store; with
  // 8785, the public one, the dialog succeeds as well but nothing is kept.
  struct {
    int iContext;
    bool fStored;
  } kaCases[] = {{8786, true}, {8785, false}};
  for (const auto& c : kaCases) {
    Fixture o;
    o.Handler().SetOptionNum(u"kvnd-job-type", DataModelIds::VAL_JOB_TYPE_SAVED_PRINT);
    o.Handler().SetOptionNum(u"job-save-disposition/save-info/save-context", c.iContext);
    o.Launcher().AnswerWith(
        [&o](HWND, plat::DialogRobot&) {
          o.SetBytes(u"job-save-disposition/save-info/save-password", "2468");
          // The second typing repeats the first, so the dialog can close with OK.
          o.SetBytes(u"kvnd-priv-ui-save-passcode", "2468");
        },
        true);
    EXPECT_TRUE(o.Helper(true)->displaySavedJobDialog(72));
    EXPECT_EQ(o.Handler().Option(u"kvnd-priv-ui-passcode-branch"), 10589);
    std::vector<PasscodeManager::PasscodeData> v;
    PasscodeManager(&o.Model()).GetPasscodeList(v);
    // Also guards the access to v[0] below.
    ASSERT_EQ(v.size(), c.fStored ? 1u : 0u);
    if (c.fStored) {
      EXPECT_EQ(TextOf(v[0].bufPasscode), "2468");
    }
  }
}

TEST_F(UIPasscodeHelperTest, TheSecurePrintDialogStaysOpenUntilTheTypingsAgree) {
  // In the first row the robot presses OK, but 1234 and 1235 differ: one message box appears, the
  // call gives false and the job's passcode ends up empty. In the second row the typings agree, no
  // box is shown and the passcode stays.
  struct {
    const char* pszEntry;
    const char* pszPasscode;
    size_t cBoxes;
    bool fClosedWithOk;
  } kaCases[] = {{"1234", "1235", 1, false}, {"1234", "1234", 0, true}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszPasscode);
    Fixture o;
    MessageBoxes oBoxes;
    o.Launcher().AnswerWith(
        [&o, &c](HWND, plat::DialogRobot&) {
          o.SetBytes(u"kvnd-priv-ui-secure-print-passcode", c.pszEntry);
          o.SetBytes(u"job-password", c.pszPasscode);
        },
        true);
    // Opens dialog 66 through the events directly, with no helper made by the test, so the check
    // of the typings has to come from the dialog's own handling.
    EXPECT_EQ(o.Launcher().Events()->displayDialog(66, o.Model().GetFeatures(), nullptr), c.fClosedWithOk);
    EXPECT_EQ(oBoxes.m_v.size(), c.cBoxes);
    EXPECT_EQ(o.Bytes(u"job-password"), c.cBoxes == 0 ? c.pszPasscode : "");
  }
}

// The secure-print dialog with its two typings, drawn for a person to look
// at (kept in the test folder as dialog66.png when JOBMOL_KEEP_PNG is set).
TEST_F(UIPasscodeHelperTest, TheSecurePrintDialogShowsBothTypings) {
  Fixture o;
  // The process id in the name keeps test runs that go on at the same time from writing to the
  // same file.
  const std::string kstrPng = ::testing::TempDir() + "dialog66-" + std::to_string(getpid()) + ".png";
  bool fSaved = false;
  int cEdits = 0;
  o.Launcher().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        // Counting and drawing happen in the callback because the dialog's window exists only
        // while it is open.
        cEdits = handlertest::DialogLauncher::CountVisibleEdits(hDlg);
        fSaved = roRobot.SaveAsPng(hDlg, kstrPng);
        // Both fields get the same value so that the dialog can close with OK.
        o.SetBytes(u"kvnd-priv-ui-secure-print-passcode", "2468");
        o.SetBytes(u"job-password", "2468");
      },
      true);
  EXPECT_TRUE(o.Launcher().Events()->displayDialog(66, o.Model().GetFeatures(), nullptr));
  EXPECT_GE(cEdits, 2);
  ASSERT_TRUE(fSaved);
  FILE* pFile = std::fopen(kstrPng.c_str(), "rb");
  ASSERT_NE(pFile, nullptr);
  unsigned char ab[4] = {};
  EXPECT_EQ(std::fread(ab, 1, 4, pFile), 4u);
  std::fclose(pFile);
  // A PNG file begins with one non-text byte followed by these three letters, so the check starts
  // at index 1.
  EXPECT_EQ(ab[1], 'P');
  EXPECT_EQ(ab[2], 'N');
  EXPECT_EQ(ab[3], 'G');
  if (std::getenv("JOBMOL_KEEP_PNG") == nullptr) std::remove(kstrPng.c_str());
}

namespace multipasscodetest {

using namespace passcodehelpertest;
namespace DM = DataModelIds;

// The menu definition: add, edit and delete, bound to job-password.
struct MenuRecords {
  // Builds the chain from the inside out: items, section, menu, control, record, data. Each level
  // points to a member of this same object, so it must stay where it was made and outlive any
  // molecule using it. iBound sets the menu's feature; the entries keep 638.
  explicit MenuRecords(int32_t iBound = 638) {
    aItems[0] = UIMenuItemRecord{1, UIFeatureReference{638}, 1, Literal(u"Add..."), 0, 16, 0, 0, nullptr, 0, 0, 0, 0, 0};
    aItems[1] = UIMenuItemRecord{1, UIFeatureReference{638}, 1, Literal(u"Edit..."), 0, 21, 0, 0, nullptr, 0, 0, 0, 0, 1};
    aItems[2] = UIMenuItemRecord{1, UIFeatureReference{638}, 1, Literal(u"Delete"), 0, 17, 0, 0, nullptr, 0, 0, 0, 0, 2};
    oSection = UIMenuSectionRecord{aItems, 3, 0};
    oMenu = UIMenuRecord{static_cast<UIFeatureReference>(iBound), UIFeatureReference{1}, nullptr, 0, &oSection, 1};
    oControl = UIControlRecord{11, UIFeatureReference{1}, &oMenu};
    oRecord = UIMoleculeRecord{89, 6, 0, 1, 0, 0, 0, &oControl, 1, nullptr, 0, nullptr};
    apoData = std::make_unique<UIMoleculeData>(&oRecord);
  }
  // Passes the text's address in place of a text field. The address stays valid because the
  // callers pass string literals, which live as long as the program.
  static UITextField Literal(const char16_t* psz) { return reinterpret_cast<UITextField>(psz); }
  UIMenuItemRecord aItems[3]{};
  UIMenuSectionRecord oSection{};
  UIMenuRecord oMenu{};
  UIControlRecord oControl{};
  UIMoleculeRecord oRecord{};
  std::unique_ptr<UIMoleculeData> apoData;
};

class ValidateEvents : public IObserver {
 public:
  // Counts every notification without looking at it; the registration decides which event arrives
  // here.
  void ProcessNotification(const INotification&, unsigned int) override { ++c; }
  int c = 0;
};

class Molecule {
 public:
  // The init struct is filled by position, so these values have to stay in its order. initialize
  // then runs at once, and tests get a molecule that has already written its display.
  Molecule(Fixture& ro, const MenuRecords& krRecords)
      : m_oMolecule(_UIMoleculeInitStruct{krRecords.apoData.get(), &m_oIds, ro.Launcher().Events(), &m_oServices, nullptr,
                                          &ro.Model(), nullptr, &ro.Handler().Product(), ro.Model().GetFeatures(),
                                          nullptr}) {
    m_oMolecule.initialize(nullptr, nullptr, nullptr, nullptr);
  }
  UIMultiPasscodeMenuMolecule& operator*() { return m_oMolecule; }
  UIMultiPasscodeMenuMolecule* operator->() { return &m_oMolecule; }
  // The menu as the molecule shows it: "-" the separator, else the entry's
  // text with "(g)" grey and "(c)" checked.
  std::vector<std::u16string> Layout() {
    UIMultiPasscodeMenu* p = m_oMolecule.getMultiPasscodeMenu();
    // Fills the menu again from the present state. Tests therefore call Layout before Choose,
    // which looks through the entries as they were last built.
    p->initialize();
    std::vector<std::u16string> v;
    const HMENU kh = p->getMenuHandle();
    for (int i = 0; i < GetMenuItemCount(kh); ++i) {
      // Handled before the lookup by id, since a separator has no entry text to show.
      if ((GetMenuState(kh, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0) {
        v.push_back(u"-");
        continue;
      }
      const int kiId = static_cast<int>(GetMenuItemID(kh, i));
      // Joins the menu's order with the entries' texts and states through the command id. A
      // position whose id matches no entry adds nothing, and the shorter list then fails the
      // comparison.
      for (const auto& krap : p->getItems()) {
        if (krap->getId() != kiId) continue;
        std::u16string s = ordantest::Str(krap->getDisplayString());
        if ((krap->getState() & UIPopupMenuItem::kStateGrayed) != 0) s += u"(g)";
        if ((krap->getState() & UIPopupMenuItem::kStateChecked) != 0) s += u"(c)";
        v.push_back(s);
      }
    }
    return v;
  }
  // The entry of that text, chosen.
  void Choose(const std::u16string& ks) {
    UIMultiPasscodeMenu* p = m_oMolecule.getMultiPasscodeMenu();
    for (const auto& krap : p->getItems())
      if (ordantest::Str(krap->getDisplayString()) == ks) {
        // Hands over the entry's own data, as found under its id, so the molecule handles the
        // choice without an open menu.
        m_oMolecule.processUserSelection(nullptr, krap->getMenuItemData(krap->getId()));
        return;
      }
    // A text that is not in the menu fails the test instead of silently choosing nothing.
    ADD_FAILURE() << "no entry";
  }

 private:
  // Ids and services are declared before the molecule because its constructor receives their
  // addresses; they are also destroyed after it.
  UIControlIdGenerator m_oIds{100};
  UIServices m_oServices;
  UIMultiPasscodeMenuMolecule m_oMolecule;
};

class UIMultiPasscodeMenuMoleculeTest : public recordedreports::RecordingTest {};

TEST_F(UIMultiPasscodeMenuMoleculeTest, TheMenuListsTheStoredPasscodesThenASeparatorAndTheActions) {
  using V = std::vector<std::u16string>;
  {
    Fixture o;
    const MenuRecords koRecords;
    Molecule oMolecule(o, koRecords);
    // With nothing stored, the separator is still there and comes first.
    EXPECT_EQ(oMolecule.Layout(), (V{u"-", u"Add...", u"Edit...", u"Delete"}));
    EXPECT_FALSE(oMolecule->validateData()) << "nothing selected for a secure-print job";
  }
  Fixture o;
  o.Seed({{1, u"Home", "1111"}, {2, u"Bad", "12a4"}, {3, u"Work", "3333"}}, 4, 3);
  const MenuRecords koRecords;
  Molecule oMolecule(o, koRecords);
  // The molecule shows the selected passcode on its button at once.
  EXPECT_EQ(o.Str(u"kvnd-priv-ui-selected-passcode-display"), u"Work ****");
  // The menu treats a rule-breaking passcode differently from the button: "12a4" keeps its name
  // and four stars but is grey, so it can be seen and not chosen. Entry 3 was selected by Seed and
  // carries the check mark.
  EXPECT_EQ(oMolecule.Layout(), (V{u"Home ****", u"Bad ****(g)", u"Work ****(c)", u"-", u"Add...", u"Edit...", u"Delete"}));
  EXPECT_TRUE(oMolecule->validateData());
  ExpectNoPasscodeLogged({u"1111", u"12a4", u"3333"});
}

TEST_F(UIMultiPasscodeMenuMoleculeTest, ChoosingAndDeletingPasscodesAskTheDialogToValidateAgain) {
  Fixture o;
  o.Seed({{1, u"Home", "1111"}, {2, u"Work", "2222"}}, 4, 1);
  const MenuRecords koRecords;
  Molecule oMolecule(o, koRecords);
  ValidateEvents oEvents;
  // Registered after the molecule is made, so events from its construction are not counted and the
  // first choice gives exactly 1.
  o.Model().RegisterObserver(oEvents, EventId(DM::EVENT_DRIVER_UI_VALIDATE), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  oMolecule.Layout();
  oMolecule.Choose(u"Work ****");
  EXPECT_EQ(o.Bytes(u"job-password"), "2222");
  EXPECT_EQ(o.Str(u"kvnd-priv-ui-selected-passcode-display"), u"Work ****");
  EXPECT_EQ(oEvents.c, 1);
  EXPECT_TRUE(oMolecule->validateData());
  // Deleting the selected passcode empties the display and the passcode.
  oMolecule.Layout();
  oMolecule.Choose(u"Delete");
  // The counter is not reset: one event from choosing and one from deleting.
  EXPECT_EQ(oEvents.c, 2);
  EXPECT_EQ(o.Bytes(u"job-password"), "");
  EXPECT_EQ(o.Str(u"kvnd-priv-ui-selected-passcode-display"), u"");
  EXPECT_FALSE(oMolecule->validateData());
  std::vector<PasscodeManager::PasscodeData> v;
  PasscodeManager(&o.Model()).GetPasscodeList(v);
  // Only Home is left, and it does not become selected by itself: the display is empty and the
  // data invalid although a passcode is stored.
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(ordantest::Str(v[0].csName), u"Home");
  // The observer is a local object, so it is taken out before it goes away, with the same event
  // and priority as at registration.
  o.Model().UnregisterObserver(oEvents, EventId(DM::EVENT_DRIVER_UI_VALIDATE), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  ExpectNoPasscodeLogged({u"1111", u"2222"});
}

TEST_F(UIMultiPasscodeMenuMoleculeTest, ValidityFollowsTheJobTypeAndTheSaveContext) {
  // A secure-print job needs a selected passcode. A saved print needs one only when its context is
  // private (8786), not when public (8785), and the plain save job needs none even when private.
  struct Case {
    const char* pszCase;
    int iJobType;
    int32_t iBound;
    int iContext;
    bool fDisplay;
    bool fValid;
  };
  const Case kaCases[] = {
      {"secure print, nothing selected", 7891, 638, 8786, false, false},
      {"secure print, one selected", 7891, 638, 8786, true, true},
      {"saved print, public, nothing selected", 7900, 640, 8785, false, true},
      {"saved print, private, nothing selected", 7900, 640, 8786, false, false},
      {"save, not secure", 7895, 640, 8786, false, true},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.pszCase);
    Fixture o;
    o.Handler().SetOptionNum(u"kvnd-job-type", k.iJobType);
    o.Handler().SetOptionNum(u"job-save-disposition/save-info/save-context", k.iContext);
    const MenuRecords koRecords(k.iBound);
    Molecule oMolecule(o, koRecords);
    // Set after the molecule is made, since that writes the display too. No passcode is stored
    // here, so the filled display alone turns the answer to valid.
    if (k.fDisplay) o.SetStr(u"kvnd-priv-ui-selected-passcode-display", u"Home ****");
    EXPECT_EQ(oMolecule->validateData(), k.fValid);
  }
}

}  // namespace multipasscodetest

namespace {

// The saved-job dialogs take the passcode twice, as the secure-print one.
TEST_F(UIPasscodeHelperTest, TheSavedJobDialogsShowBothTypings) {
  // The callback counts the boxes and then cancels, so no passcode has to be typed. The result of
  // the call is not looked at; only one dialog and its two boxes matter.
  for (int32_t iDialog : {72, 83}) {
    SCOPED_TRACE(iDialog);
    passcodehelpertest::Fixture o;
    int cEdits = 0;
    o.Launcher().AnswerWith(
        [&](HWND hDlg, plat::DialogRobot&) {
          cEdits = handlertest::DialogLauncher::CountVisibleEdits(hDlg);
        },
        false);
    o.Helper(true)->displaySavedJobDialog(iDialog);
    EXPECT_EQ(o.Launcher().m_cShown, 1);
    EXPECT_GE(cEdits, 2);
  }
}

}  // namespace

namespace multipasscodetest {

// The entries of an open pop-up menu: command and text.
std::vector<std::pair<UINT, std::u16string>> MpEntries(HMENU h) {
  // Like Molecule::Layout, but for a menu that is really open and known only by its handle; a
  // separator is listed with command 0.
  std::vector<std::pair<UINT, std::u16string>> v;
  for (int i = 0; i < GetMenuItemCount(h); ++i) {
    if ((GetMenuState(h, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0) {
      v.emplace_back(0u, u"-");
      continue;
    }
    // Entries are drawn by the menu: their text is in their item data.
    const auto* kp = reinterpret_cast<const UIPopupMenuOwnerDrawData*>(plat::GetMenuItemDataForTesting(h, i));
    // The length comes from the item data and not from a closing zero. An entry without data or
    // text gives an empty string and so fails the comparison instead of crashing.
    v.emplace_back(GetMenuItemID(h, i), kp != nullptr && kp->pszText != nullptr ? std::u16string(kp->pszText, kp->cchText) : std::u16string());
  }
  return v;
}

// The secure-print dialog for several passcodes names the selected
// passcode; its button opens the menu of the stored ones, then add, edit
// and delete; picking one selects it and the dialog closes with OK.
TEST_F(UIMultiPasscodeMenuMoleculeTest, TheSeveralPasscodesDialogsMenuPicksAStoredPasscode) {
  Fixture o;
  o.Seed({{1, u"Home", "1111"}, {2, u"Work", "2222"}}, 4, 1);
  // Declared outside the callback because the dialog is gone by the time the values are compared.
  std::u16string strButton, strAfter;
  std::vector<std::pair<UINT, std::u16string>> vEntries;
  o.Launcher().AnswerWith(
      [&](HWND hDlg, plat::DialogRobot& roRobot) {
        const int kiShown = handlertest::DialogLauncher::FindControl(hDlg, u"Home ****");
        // Inside a callback an ASSERT leaves only the callback; the test body goes on and its
        // later checks fail as well.
        ASSERT_NE(kiShown, 0) << "the dialog names the selected passcode";
        strButton = roRobot.Text(hDlg, kiShown);
        const int kiButton = handlertest::DialogLauncher::FindControl(hDlg, u"Passcodes...");
        // The answer to the menu is set up before the click that opens it. The first opening only
        // lists the entries and closes, because the command of "Work ****" has to be known before
        // it can be picked.
        roRobot.DismissMenu([&](HMENU h) { vEntries = MpEntries(h); });
        EXPECT_TRUE(roRobot.Click(hDlg, kiButton));
        // 0 stands for not found; the separator has command 0 too, but its text never matches.
        UINT uWork = 0;
        for (const auto& kr : vEntries)
          if (kr.second == u"Work ****") uWork = kr.first;
        ASSERT_NE(uWork, 0u);
        roRobot.PickMenuItem(uWork);
        EXPECT_TRUE(roRobot.Click(hDlg, kiButton));
        // Reads the same control again with the dialog still open, so the new name has to appear
        // at once and not on the next opening.
        strAfter = roRobot.Text(hDlg, kiShown);
      },
      true);
  EXPECT_TRUE(o.Launcher().Events()->displayDialog(261, o.Model().GetFeatures(), nullptr));
  EXPECT_EQ(strButton, u"Home ****");
  std::vector<std::u16string> vTexts;
  for (const auto& kr : vEntries) vTexts.push_back(kr.second);
  EXPECT_EQ(vTexts, (std::vector<std::u16string>{u"Home ****", u"Work ****", u"-", u"Add...", u"Edit...", u"Delete"}));
  EXPECT_EQ(strAfter, u"Work ****");
  // The picked entry also has to become the job's passcode, not just the text shown in the dialog.
  EXPECT_EQ(o.Bytes(u"job-password"), "2222");
  ExpectNoPasscodeLogged({u"1111", u"2222"});
}

}  // namespace multipasscodetest
