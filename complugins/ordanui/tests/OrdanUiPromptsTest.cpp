// The print-time prompts, driven by the window system's test robot: the
// dialogs come from the module's resources, the texts from a test library.
#include <gtest/gtest.h>
#include <filesystem>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogRobot.h"
#include "DialogWords.h"
#include "FreshPlatformRoot.h"
#include "HotKeyHandler.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiSurface.h"
#include "MessageBoxPresenter.h"
#include "NetworkInterfaces.h"
#include "OrdanUIPrompts.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PrintWarningVerticalFeature.h"
#include "User.h"
#include "XDevmode.h"
#include "UiDesktop.h"
#include "UiHelp.h"
#include "UiShell.h"
#include "PlatformResources.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "JobStartPromptTexts.h"
#include "TestProcess.h"
#include "TestText.h"
#include "TextResourceLoader.h"
#include "UiWindows.h"

namespace {


// Runs the prompts for real and lets a robot play the user. SetUp enters a fresh platform root,
// writes the prompt texts to a table and loads it as the library handed to the Launch functions. A
// test sets up a DialogRobot, gives Drive its steps, then calls a Launch function: the dialog
// opens and closes inside that call, so the steps read the controls while it is up, and the test
// checks the result, the prompt's data and m_vBoxes afterwards. Beeps, message boxes, opened files
// and reports are recorded, so they can be counted.
class PromptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("prompts", u"printuser", true));
    const std::string strTexts = plat::PlatformRoot::Get() + "/drive_c/prompts.tbl";
    std::filesystem::create_directories(plat::PlatformRoot::Get() + "/drive_c");
    std::ofstream(strTexts) << ordantest::kJobStartPromptTexts;
    const std::u16string strPath = plat::ToWindowsPath(strTexts);
    m_hText = LoadLibraryW(strPath.c_str());
    ASSERT_NE(m_hText, nullptr);
    // The prompt threads share the library the process's threads use.
    ASSERT_TRUE(TextResourceLoader::Initialize(CXString(strPath.c_str()), true));
    // Every message box is kept by its text and answered with IDOK, so none waits for a user. A
    // test that needs the style, the caption or the owner puts its own presenter in; TearDown
    // restores the one saved here all the same.
    m_fnPrevious = plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kr) {
      m_vBoxes.push_back(kr.strText);
      return IDOK;
    });
    // Taking the beeps empties the record, so what an earlier test sounded is not counted in this
    // one.
    plat::TakeRecordedBeeps();
  }
  void TearDown() override {
    // The presenter goes back first because the one installed here writes to this object's
    // m_vBoxes. The -1 undoes the 0 or 1 a help test set, and the threads' hold on the texts is
    // forgotten before their library is freed.
    plat::SetMessageBoxPresenter(m_fnPrevious);
    NetworkInterfaces::SetInternetAccessForTesting(-1);
    TextResourceLoader::ForgetThreadsForTesting();
    if (m_hText != nullptr) FreeLibrary(m_hText);
    m_oRoot.Leave();
  }

  // Drives every dialog that opens with the steps given for its template.
  void Drive(plat::DialogRobot& rRobot, std::function<void(plat::DialogRobot&, HWND, UINT)> fn) {
    // The activity indicator's dialogs (toolbase's 173-176) show while the
    // login is checked; they are not the user's to answer.
    rRobot.OnDialogShown([&rRobot, fn](HWND hDlg, UINT uId) {
      // The handler keeps its own copy of fn, while the tests' steps refer to their locals by
      // reference; those live on until the Launch call that shows the dialog has returned.
      if (uId < 173 || uId > 176) fn(rRobot, hDlg, uId);
    });
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HINSTANCE m_hText = nullptr;
  plat::MessageBoxPresenter m_fnPrevious;
  // Texts in the order shown. Tests that count boxes case by case clear it before the launch, so a
  // count holds for one case.
  std::vector<std::u16string> m_vBoxes;
};

// Without a robot or a desktop no dialog can be made: a prompt whose answer
// the job needs cancels it with a report and keeps no secret; the viewer
// warning, which the job needs nothing from, lets it go on untouched.
TEST_F(PromptsTest, WithoutADesktopPromptsCancelTheJobButTheViewerWarningLetsItGoOn) {
  constexpr const char16_t* kReport = u"could not be shown";
  recordedreports::ClearReports();
  SavedJobPromptData oSaved;
  oSaved.csPasscode = u"1234";
  EXPECT_FALSE(LaunchAdvSavedJobDlg(nullptr, m_hText, nullptr, oSaved, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE));
  EXPECT_TRUE(oSaved.csPasscode.IsEmpty());
  SecurePrintPromptData oSecure;
  oSecure.csPasscode = u"1234";
  EXPECT_FALSE(LaunchAdvSecurePrintDlg(nullptr, m_hText, nullptr, oSecure));
  EXPECT_TRUE(oSecure.csPasscode.IsEmpty());
  JobTypePromptData oJobType;
  EXPECT_FALSE(LaunchJobTypePrintDlg(nullptr, m_hText, nullptr, oJobType));
  AcctPromptData oAcct;
  EXPECT_FALSE(LaunchJobAccountingDlg(nullptr, m_hText, nullptr, &oAcct));
  LdapLoginPromptData oLdap;
  oLdap.csAddress = u"user@example.com";
  EXPECT_FALSE(LaunchLDAPPrintDlg(nullptr, m_hText, nullptr, &oLdap));
  EXPECT_TRUE(oLdap.csAddress.IsEmpty());
  // One report for each of the five prompts above. The count taken again at the end is still 5,
  // because the viewer warning lets the job go on without a report.
  EXPECT_EQ(recordedreports::CountReports(kReport), 5u);
  uint8_t ab[2] = {7, 7};
  EXPECT_TRUE(LaunchAcrobatReaderWarningDlg(nullptr, m_hText, ab));
  EXPECT_EQ(ab[0], 7);
  EXPECT_EQ(recordedreports::CountReports(kReport), 5u);
}

// The family picks the dialog, 1085 or 110, and with it the ids of the name box and OK. Re:port
// comes back as Report and a*b?c as abc, so the forbidden characters drop out while the rest of
// the typing stays. Picking the placeholder enables OK too, but yields an empty job name.
TEST_F(PromptsTest, SavedJobVariantsNameTheJobAndRefuseForbiddenCharacters) {
  struct Case {
    DWORD dwFamily;
    UINT uDialog;
    int idName, idOk;
    std::u16string strTyped;  // typed after clearing the box; "-" keeps the placeholder
    std::u16string strJobName;
  };
  const Case kCases[] = {
      {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, 1085, 1079, 1039, u"-", u""},
      {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_A1, 1085, 1079, 1039, u"Re:port", u"Report"},
      {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI, 1085, 1079, 1039, u"a*b?c", u"abc"},
      {DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, 110, 1081, 1053, u"Budget", u"Budget"},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.uDialog);
    plat::DialogRobot robot;
    UINT uShown = 0;
    bool fOkAtStart = true;
    std::u16string strCaption;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
      uShown = uId;
      strCaption = r.Text(hDlg);
      fOkAtStart = r.IsEnabled(hDlg, kc.idOk);
      if (kc.strTyped != u"-") {
        // Selecting from 0 to -1 marks the whole text, so the typing replaces it; without this it
        // would be added to what the box holds.
        r.SetSelection(hDlg, kc.idName, 0, -1);
        r.Type(hDlg, kc.idName, kc.strTyped);
      } else {
        r.Pick(hDlg, kc.idName, 0);
      }
      if (kc.uDialog == 110) r.Type(hDlg, 1082, u"x");  // the format list takes no typing
      EXPECT_TRUE(r.IsEnabled(hDlg, kc.idOk));
      r.Click(hDlg, kc.idOk);
    });
    SavedJobPromptData oData;
    EXPECT_TRUE(LaunchAdvSavedJobDlg(nullptr, m_hText, nullptr, oData, kc.dwFamily));
    EXPECT_EQ(uShown, kc.uDialog);
    EXPECT_EQ(strCaption, u"Saved Job");
    EXPECT_FALSE(fOkAtStart);
    EXPECT_EQ(std::u16string(oData.csJobName.GetLpcwstr()), kc.strJobName);
    EXPECT_EQ(oData.llFormatIndex, 0);
  }
}

// Only a full set of good fields turns OK on. With limits 4 and 8, 1234 and 123456 pass when
// repeated; 123 is too short, 1235 does not match 1234, and a name or folder that starts with a
// space is refused. A refused case leaves by Escape, which must leave the passcode empty, whereas
// iPrivate stays 1 from the click.
TEST_F(PromptsTest, SavedJobPrivateFolderNeedsMatchingPasscodesWithinLimits) {
  struct Case {
    std::u16string strName, strFolder, strPasscode, strConfirm;
    bool fOk;
  };
  const Case kCases[] = {
      {u"Job", u"Mine", u"1234", u"1234", true},   {u"Job", u"Mine", u"1234", u"1235", false},
      {u"Job", u"Mine", u"123", u"123", false},    {u" Job", u"Mine", u"1234", u"1234", false},
      {u"Job", u" Mine", u"1234", u"1234", false}, {u"Job", u"Mine", u"123456", u"123456", true},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(std::string(kc.strPasscode.begin(), kc.strPasscode.end()));
    plat::DialogRobot robot;
    // Starts as the opposite of what is expected, so a case whose steps never ran fails instead of
    // passing by chance.
    bool fOk = !kc.fOk;
    bool fPasscodeAtStart = true;
    std::u16string strLabel;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      fPasscodeAtStart = r.IsEnabled(hDlg, 1019);
      strLabel = r.Text(hDlg, 1018);
      r.SetSelection(hDlg, 1032, 0, -1);
      r.Type(hDlg, 1032, kc.strName);
      r.SetSelection(hDlg, 1070, 0, -1);
      r.Type(hDlg, 1070, kc.strFolder);
      // Private comes before the passcodes: the passcode box is off until this click, as
      // fPasscodeAtStart records.
      r.Click(hDlg, 1073);
      r.Type(hDlg, 1019, kc.strPasscode);
      r.Type(hDlg, 1021, kc.strConfirm);
      fOk = r.IsEnabled(hDlg, 1074);
      if (fOk)
        r.Click(hDlg, 1074);
      else
        r.PressKey(hDlg, VK_ESCAPE);
    });
    SavedJobPromptData oData;
    oData.iMinPasscodeLength = 4;
    oData.iMaxPasscodeLength = 8;
    oData.iMaxFolderNameLength = 16;
    EXPECT_EQ(LaunchAdvSavedJobDlg(nullptr, m_hText, nullptr, oData, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE), kc.fOk);
    EXPECT_EQ(fOk, kc.fOk);
    EXPECT_FALSE(fPasscodeAtStart);
    EXPECT_EQ(strLabel, u"Passcode (4-8):");
    EXPECT_EQ(oData.iPrivate, 1);
    if (kc.fOk) {
      EXPECT_EQ(std::u16string(oData.csPasscode.GetLpcwstr()), kc.strConfirm);
      EXPECT_EQ(std::u16string(oData.csFolderName.GetLpcwstr()), kc.strFolder);
    } else {
      EXPECT_TRUE(oData.csPasscode.IsEmpty());  // cancelled
    }
  }
}

// One lock hides the box and settles the answer itself: on gives 1 and off gives 0, in place of
// the 5 that went in. With both locks set neither counts: the box is shown and, left alone,
// returns the 5.
TEST_F(PromptsTest, SavedJobLockedPrintAndSaveHidesTheBox) {
  struct Case {
    uint8_t fOn, fOff;
    int iExpected;
    bool fVisible;
  };
  for (const Case& kc : {Case{1, 0, 1, false}, Case{0, 1, 0, false}, Case{1, 1, 5, true}}) {
    plat::DialogRobot robot;
    bool fVisible = !kc.fVisible;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      fVisible = r.IsVisible(hDlg, 1049);
      r.Type(hDlg, 1081, u"x");
      r.Click(hDlg, 1053);
    });
    SavedJobPromptData oData;
    oData.iPrintAndSave = 5;
    oData.fPrintAndSaveLockedOn = kc.fOn;
    oData.fPrintAndSaveLockedOff = kc.fOff;
    EXPECT_TRUE(LaunchAdvSavedJobDlg(nullptr, m_hText, nullptr, oData, DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON));
    EXPECT_EQ(fVisible, kc.fVisible);
    EXPECT_EQ(oData.iPrintAndSave, kc.iExpected);
  }
}

// With no lengths set in the record the rule is four digits. OK stays off for two equal passcodes
// of three digits and for two different ones of four, and turns on for 1234 twice. Cancelling
// leaves the passcode empty and brings the one message box; accepting brings none.
TEST_F(PromptsTest, SecurePrintKeepsOkOffUntilTwoEqualPasscodesOfTheRightLength) {
  struct Case {
    std::u16string strPasscode, strConfirm;
    bool fOk;
  };
  const Case kCases[] = {{u"123", u"123", false}, {u"1234", u"4321", false}, {u"1234", u"1234", true}};
  for (const Case& kc : kCases) {
    plat::DialogRobot robot;
    bool fOk = !kc.fOk;
    std::u16string strHint, strUser;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
      EXPECT_EQ(uId, 104u);
      EXPECT_FALSE(r.IsEnabled(hDlg, 1));
      strHint = r.Text(hDlg, 1025);
      strUser = r.Text(hDlg, 1023);
      r.Type(hDlg, 1019, kc.strPasscode);
      r.Type(hDlg, 1021, kc.strConfirm);
      fOk = r.IsEnabled(hDlg, 1);
      if (fOk)
        r.Click(hDlg, 1);
      else
        r.Click(hDlg, 2);
    });
    SecurePrintPromptData oData;
    oData.csUserName = u"printuser";
    m_vBoxes.clear();
    EXPECT_EQ(LaunchAdvSecurePrintDlg(nullptr, m_hText, nullptr, oData), kc.fOk);
    EXPECT_EQ(fOk, kc.fOk);
    EXPECT_EQ(strHint, u"(4 Digits)");
    EXPECT_EQ(strUser, u"printuser");
    if (kc.fOk) {
      EXPECT_EQ(std::u16string(oData.csPasscode.GetLpcwstr()), u"1234");
      EXPECT_TRUE(m_vBoxes.empty());
    } else {
      EXPECT_TRUE(oData.csPasscode.IsEmpty());
      ASSERT_EQ(m_vBoxes.size(), 1u);
      EXPECT_EQ(m_vBoxes[0], u"The secure-print job is cancelled.");
    }
  }
}

// A passcode filled in before turns OK on at once, so its length is judged only when OK is
// clicked. The two digits of 12 bring the message and the prompt stays; the text of both boxes is
// then replaced by 4321.
TEST_F(PromptsTest, SecurePrintPrefilledPasscodeOfWrongLengthIsRefusedAtOk) {
  plat::DialogRobot robot;
  bool fOkAtStart = false;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
    fOkAtStart = r.IsEnabled(hDlg, 1);
    r.Click(hDlg, 1);  // refused: the dialog stays
    r.SetSelection(hDlg, 1019, 0, -1);
    r.Type(hDlg, 1019, u"4321");
    r.SetSelection(hDlg, 1021, 0, -1);
    r.Type(hDlg, 1021, u"4321");
    r.Click(hDlg, 1);
  });
  SecurePrintPromptData oData;
  oData.csPasscode = u"12";
  EXPECT_TRUE(LaunchAdvSecurePrintDlg(nullptr, m_hText, nullptr, oData));
  EXPECT_TRUE(fOkAtStart);
  ASSERT_EQ(m_vBoxes.size(), 1u);
  EXPECT_EQ(m_vBoxes[0], u"The passcode has 4 digits (Secure Print).");
  EXPECT_EQ(std::u16string(oData.csPasscode.GetLpcwstr()), u"4321");
}

// A passcode filled in before that holds a character other than a digit
// where digits go is refused at OK as one of the wrong length is, where OK
// took it; the passcode typed then goes. (Where other characters go, the
// typing filter already empties a filled-in one it refuses.)
TEST_F(PromptsTest, SecurePrintPrefilledPasscodeOutsideTheRuleIsRefusedAtOk) {
  // Both passcodes are four characters long, so the length alone would let them pass: the letters
  // of 12ab and the space in 12 4 are what is refused. The message is the same one a wrong length
  // brings.
  const struct {
    const char16_t* pszPrefilled;
    bool fBeyondDigits;
    const char16_t* pszTyped;
  } kaCases[] = {{u"12ab", false, u"4321"}, {u"12 4", false, u"1234"}};
  for (const auto& kc : kaCases) {
    // Adds the length and the code of the third character to tell the cases apart in a failure: 4
    // + 97 = 101 for 12ab, 4 + 32 = 36 for 12 4.
    SCOPED_TRACE(std::u16string(kc.pszPrefilled).size() + std::u16string(kc.pszPrefilled)[2]);
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      r.Click(hDlg, 1);  // refused: the dialog stays
      for (const int kid : {1019, 1021}) {
        r.SetSelection(hDlg, kid, 0, -1);
        r.Type(hDlg, kid, kc.pszTyped);
      }
      r.Click(hDlg, 1);
      // Leaves by Cancel should the second OK be refused too, since the Launch call returns only
      // once the dialog is closed. The prompt's property is looked for as well, so a window that
      // no longer has it counts as finished. After this Cancel the expected success fails the
      // case.
      if (IsWindow(hDlg) && GetPropW(hDlg, u"ODQ_ADVSECPRT_UI_THREAD_DATA") != nullptr) r.Click(hDlg, 2);
    });
    SecurePrintPromptData oData;
    oData.csPasscode = kc.pszPrefilled;
    oData.fBeyondDigits = kc.fBeyondDigits ? 1 : 0;
    oData.csValidCharacters = u"abcdef0123456789";
    m_vBoxes.clear();
    EXPECT_TRUE(LaunchAdvSecurePrintDlg(nullptr, m_hText, nullptr, oData));
    ASSERT_EQ(m_vBoxes.size(), 1u);
    EXPECT_EQ(m_vBoxes[0], u"The passcode has 4 digits (Secure Print).");
    EXPECT_EQ(std::u16string(oData.csPasscode.GetLpcwstr()), kc.pszTyped);
  }
}

// OK, on for a passcode filled in before, judges both fields whole: a
// filled-in passcode the typing filter took apart in the confirmation only
// (a character outside the printer's set) leaves two texts that differ, and
// one past the rule's longest is too long; each is said and the prompt
// stays, where OK read both up to the longest and took their first
// characters as the passcode.
TEST_F(PromptsTest, SecurePrintOkJudgesBothFieldsWhole) {
  // In the first case Z is not in the printer's set: the filter changes the confirmation but not
  // the passcode, so the two differ. In the second, twelve digits stand against a longest of four,
  // and the length message comes. Both are said at OK, with the prompt still open.
  const struct {
    const char16_t* pszPrefilled;
    bool fBeyondDigits;
    int iMaxLength;
    const char16_t* pszBox;
  } kaCases[] = {{u"88888800Zafaf81", true, 8, u"The two passcodes differ. Type the same passcode in both boxes."},
                 {u"123456789012", false, 4, u"The passcode has 4 digits (Secure Print)."}};
  for (const auto& kc : kaCases) {
    SCOPED_TRACE(kc.iMaxLength);
    plat::DialogRobot robot;
    const std::u16string kstrTyped = kc.fBeyondDigits ? u"abcd1234" : u"4321";
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      r.Click(hDlg, 1);
      if (!IsWindow(hDlg) || GetPropW(hDlg, u"ODQ_ADVSECPRT_UI_THREAD_DATA") == nullptr) return;
      for (const int kid : {1019, 1021}) {
        r.SetSelection(hDlg, kid, 0, -1);
        r.Type(hDlg, kid, kstrTyped);
      }
      r.Click(hDlg, 1);
      if (IsWindow(hDlg) && GetPropW(hDlg, u"ODQ_ADVSECPRT_UI_THREAD_DATA") != nullptr) r.Click(hDlg, 2);
    });
    SecurePrintPromptData oData;
    oData.csPasscode = kc.pszPrefilled;
    oData.fBeyondDigits = kc.fBeyondDigits ? 1 : 0;
    oData.csValidCharacters = u"abcdef0123456789";
    oData.iMinLength = 4;
    oData.iMaxLength = kc.iMaxLength;
    m_vBoxes.clear();
    EXPECT_TRUE(LaunchAdvSecurePrintDlg(nullptr, m_hText, nullptr, oData));
    ASSERT_EQ(m_vBoxes.size(), 1u);
    EXPECT_EQ(m_vBoxes[0], kc.pszBox);
    EXPECT_EQ(std::u16string(oData.csPasscode.GetLpcwstr()), kstrTyped);
  }
}

TEST_F(PromptsTest, SecurePrintBeyondDigitsRestoresTheTextOnARefusedCharacter) {
  plat::DialogRobot robot;
  std::u16string strAfter;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
    r.Type(hDlg, 1019, u"ab");
    r.Type(hDlg, 1019, u"!");
    strAfter = r.Text(hDlg, 1019);
    r.Click(hDlg, 2);
  });
  SecurePrintPromptData oData;
  oData.fBeyondDigits = 1;
  oData.csValidCharacters = u"abcdef0123456789";
  EXPECT_FALSE(LaunchAdvSecurePrintDlg(nullptr, m_hText, nullptr, oData));
  EXPECT_EQ(strAfter, u"ab");
  // The refusal sounds a tone of 1000 Hz for 200 ms; only the first beep is looked at, as their
  // number is left open.
  const std::vector<plat::RecordedBeep> vBeeps = plat::TakeRecordedBeeps();
  ASSERT_FALSE(vBeeps.empty());
  EXPECT_EQ(vBeeps[0].dwFrequency, 1000u);
  EXPECT_EQ(vBeeps[0].dwDuration, 200u);
}

// A refused character typed into the confirmation puts back the
// confirmation's own text, where it put back the passcode typed above it:
// the confirmation then held a passcode the user never typed there, and OK
// took it.
TEST_F(PromptsTest, SecurePrintBeyondDigitsKeepsEachFieldsOwnText) {
  plat::DialogRobot robot;
  std::u16string strConfirmation;
  bool fOkAfterRefusal = true;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
    r.Type(hDlg, 1019, u"abcd");
    r.Type(hDlg, 1021, u"!");
    strConfirmation = r.Text(hDlg, 1021);
    fOkAfterRefusal = r.IsEnabled(hDlg, 1);
    // The refused character in the middle costs only itself: abc stands, the exclamation mark is
    // undone and d follows, so the confirmation becomes abcd and matches.
    r.Type(hDlg, 1021, u"abc!d");
    r.Click(hDlg, 1);
    if (IsWindow(hDlg)) r.Click(hDlg, 2);  // OK refused the two texts
  });
  SecurePrintPromptData oData;
  oData.fBeyondDigits = 1;
  oData.csValidCharacters = u"abcdef0123456789";
  oData.iMinLength = 4;
  oData.iMaxLength = 8;
  EXPECT_TRUE(LaunchAdvSecurePrintDlg(nullptr, m_hText, nullptr, oData));
  EXPECT_EQ(strConfirmation, u"");
  EXPECT_FALSE(fOkAfterRefusal);
  EXPECT_EQ(std::u16string(oData.csPasscode.GetLpcwstr()), u"abcd");
}

// The range is judged at OK, not while typing: 0 can be typed but is refused, 123 and the upper
// end 999 are taken. A refused case shows only the range message although the prompt is then
// cancelled, so cancelling this prompt adds no box of its own, unlike the secure-print one.
TEST_F(PromptsTest, JobTypeChecksTheFolderRange) {
  struct Case {
    std::u16string strFolder;
    bool fAccepted;
  };
  for (const Case& kc : {Case{u"123", true}, Case{u"0", false}, Case{u"999", true}}) {
    plat::DialogRobot robot;
    bool fStillOpen = false;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
      EXPECT_EQ(uId, 108u);
      r.SetSelection(hDlg, 1084, 0, -1);
      r.Type(hDlg, 1084, u"Job");
      r.Type(hDlg, 1046, kc.strFolder);
      r.Click(hDlg, 1036);  // public: no passcode
      EXPECT_FALSE(r.IsEnabled(hDlg, 1019));
      r.Click(hDlg, 1);
      // Read right after OK: an accepted folder has ended the prompt, a refused one leaves it
      // open, and Cancel is then needed for the Launch call to return.
      fStillOpen = IsWindow(hDlg) && GetPropW(hDlg, u"ODQ_JOBTYPEPRT_UI_THREAD_DATA") != nullptr;
      if (fStillOpen) r.Click(hDlg, 2);
    });
    JobTypePromptData oData;
    oData.csValidFolderCharacters = u"0123456789";
    m_vBoxes.clear();
    EXPECT_EQ(LaunchJobTypePrintDlg(nullptr, m_hText, nullptr, oData), kc.fAccepted);
    EXPECT_EQ(fStillOpen, !kc.fAccepted);
    if (kc.fAccepted) {
      EXPECT_TRUE(m_vBoxes.empty());
      EXPECT_EQ(std::u16string(oData.csFolderNumber.GetLpcwstr()), kc.strFolder);
      EXPECT_EQ(std::u16string(oData.csJobName.GetLpcwstr()), u"Job");
      EXPECT_EQ(oData.iPublic, 1);
    } else {
      ASSERT_EQ(m_vBoxes.size(), 1u);
      EXPECT_EQ(m_vBoxes[0], u"The folder number lies between 1 and 999.");
    }
  }
}

// Two checks guard the box. Typing 12x keeps 12 without a sound; the pasted 3 is a digit but not
// in the caller's 012, so it is refused with the one tone counted below. The passcode put in
// before shows that Cancel wipes it.
TEST_F(PromptsTest, JobTypeFolderBoxRefusesOtherCharacters) {
  plat::DialogRobot robot;
  std::u16string strFolder;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
    r.Type(hDlg, 1046, u"12x");  // refused as typed
    r.Paste(hDlg, 1046, u"3");     // pasted: refused by the caller's set, with a tone
    WCHAR sz[16] = {};
    GetDlgItemTextW(hDlg, 1046, sz, 16);
    strFolder = sz;
    r.Click(hDlg, 2);
  });
  JobTypePromptData oData;
  oData.csPasscode = u"1234";
  oData.csValidFolderCharacters = u"012";
  EXPECT_FALSE(LaunchJobTypePrintDlg(nullptr, m_hText, nullptr, oData));
  EXPECT_EQ(strFolder, u"12");
  const std::vector<plat::RecordedBeep> vBeeps = plat::TakeRecordedBeeps();
  ASSERT_EQ(vBeeps.size(), 1u);
  EXPECT_EQ(vBeeps[0].dwFrequency, 1000u);
  EXPECT_TRUE(oData.csPasscode.IsEmpty());
}

// The mode picks the dialog and whether a user id opens the passcode box. With network billing the
// box stays off after alice is typed; dialog 1, of the standard mode, has no such box at all,
// which reads as not enabled. The record is filled first so the checks after Cancel show it reset:
// the ids empty, the choice -1, the skip flag 0.
TEST_F(PromptsTest, AccountingModesPickTheirDialogsAndRules) {
  struct Case {
    int32_t iMode;
    UINT uDialog;
    bool fUserPasscodeEnabled;  // after a user id is typed
  };
  const Case kCases[] = {
      {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING, 6, false},
      {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL, 6, true},
      {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY, 3, true},
      {DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD, 1, false},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.iMode);
    plat::DialogRobot robot;
    UINT uShown = 0;
    bool fPasscode = !kc.fUserPasscodeEnabled;
    std::u16string strCaption;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
      uShown = uId;
      strCaption = r.Text(hDlg);
      r.Type(hDlg, 1001, u"alice");
      fPasscode = r.IsEnabled(hDlg, 1008);
      r.Click(hDlg, 2);
    });
    AcctPromptData oData;
    oData.iMode = kc.iMode;
    oData.csUserId = u"bob";
    oData.csAccountId = u"42";
    oData.iStandardChoice = 1;
    oData.fSkipAccounting = 1;
    m_vBoxes.clear();
    EXPECT_FALSE(LaunchJobAccountingDlg(nullptr, m_hText, nullptr, &oData));
    EXPECT_EQ(uShown, kc.uDialog);
    EXPECT_EQ(strCaption, u"Job Accounting");
    EXPECT_EQ(fPasscode, kc.fUserPasscodeEnabled);
    EXPECT_TRUE(oData.csUserId.IsEmpty());
    EXPECT_TRUE(oData.csAccountId.IsEmpty());
    EXPECT_EQ(oData.iStandardChoice, -1);
    EXPECT_EQ(oData.fSkipAccounting, 0);
    ASSERT_EQ(m_vBoxes.size(), 1u);
    EXPECT_EQ(m_vBoxes[0], u"The job is cancelled.");
  }
}

TEST_F(PromptsTest, AccountingStandardConfirmsTheIdsAndRefusesShortPasscodes) {
  {
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      EXPECT_TRUE(r.IsEnabled(hDlg, 1));  // remembered ids
      // Entry 2 holds the account box to three characters, so of 1#2345 only 1#2 is kept. The
      // remembered 12 gives way to it, while the user id bob, not touched here, is returned as it
      // was.
      r.Pick(hDlg, 1002, 2);
      EXPECT_EQ(r.Limit(hDlg, 1005), 3u);
      r.Type(hDlg, 1005, u"1#2345");  // the product rule takes "#"; the limit keeps 3
      r.Click(hDlg, 1);
    });
    AcctPromptData oData;
    oData.csUserId = u"bob";
    oData.csAccountId = u"12";
    EXPECT_TRUE(LaunchJobAccountingDlg(nullptr, m_hText, nullptr, &oData));
    EXPECT_EQ(std::u16string(oData.csUserId.GetLpcwstr()), u"bob");
    EXPECT_EQ(std::u16string(oData.csAccountId.GetLpcwstr()), u"1#2");
    EXPECT_EQ(oData.iStandardChoice, 2);
  }
  {
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
      EXPECT_EQ(uId, 3u);
      r.Type(hDlg, 1001, u"carol");
      // Two characters are too few, and OK says so. The next typing adds to them instead of
      // replacing them, so 12 and 34 make the 1234 checked below.
      r.Type(hDlg, 1008, u"12");
      r.Click(hDlg, 1);  // refused: one to three characters
      r.Type(hDlg, 1008, u"34");
      r.Click(hDlg, 1);
    });
    AcctPromptData oData;
    oData.iMode = DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY;
    oData.iPrefill = 7651;
    m_vBoxes.clear();
    EXPECT_TRUE(LaunchJobAccountingDlg(nullptr, m_hText, nullptr, &oData));
    ASSERT_EQ(m_vBoxes.size(), 1u);
    EXPECT_EQ(m_vBoxes[0], u"A passcode holds at least four characters.");
    EXPECT_EQ(std::u16string(oData.csUserPasscode.GetLpcwstr()), u"1234");
  }
}

// Stands in for the directory: accepts only the password right and keeps each try as
// address/password, along with the last mode. The prompt's data holds a plain pointer to it, so it
// has to outlive the launch.
class FakeDirectory : public ILdapLoginDirectory {
 public:
  bool LDAPAuthentication(const CXString& krcsAddress, const CXString& krcsPassword, int iMode) override {
    vSeen.push_back(std::u16string(krcsAddress.GetLpcwstr()) + u"/" + krcsPassword.GetLpcwstr());
    iSeenMode = iMode;
    return CXString(u"right").Compare(krcsPassword) == 0;
  }
  std::vector<std::u16string> vSeen;
  int iSeenMode = 0;
};

// Looks at the whole allocated buffer and not only up to the first zero, so a password left behind
// the terminator is found. A buffer of no length passes, hence the check for an allocated length
// before this one is used.
bool AllZero(const CXString& krcs) {
  const WCHAR* p = krcs.GetLpcwstr();
  for (int i = 0; i < krcs.GetAllocLength(); ++i)
    if (p[i] != 0) return false;
  return true;
}

// Two tries in one prompt: the refused one brings the directory's message and keeps the dialog,
// the second ends it. OK stays off while the password is empty. vSeen holds both tries in order,
// so each click asked the directory exactly once.
TEST_F(PromptsTest, LdapLoginRetriesARefusalAndWipesThePassword) {
  plat::DialogRobot robot;
  bool fOkWithoutPassword = true;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
    if (uId >= 173u && uId <= 176u) return;  // the activity indicator comes and goes by itself
    EXPECT_EQ(uId, 1030u);
    EXPECT_EQ(r.Text(hDlg, 1023), u"user@example.com");
    r.SetSelection(hDlg, 1023, 0, -1);
    r.Type(hDlg, 1023, u"user@example.com");
    fOkWithoutPassword = r.IsEnabled(hDlg, 1);
    r.Type(hDlg, 1019, u"wrong");
    r.Click(hDlg, 1);  // refused: the dialog stays
    r.SetSelection(hDlg, 1019, 0, -1);
    r.Type(hDlg, 1019, u"right");
    r.Click(hDlg, 1);
  });
  FakeDirectory oDirectory;
  LdapLoginPromptData oData;
  oData.csAddress = u"user@example.com";
  oData.iMode = 1;
  oData.pDirectory = &oDirectory;
  EXPECT_TRUE(LaunchLDAPPrintDlg(nullptr, m_hText, nullptr, &oData));
  EXPECT_FALSE(fOkWithoutPassword);
  EXPECT_EQ(oDirectory.vSeen, (std::vector<std::u16string>{u"user@example.com/wrong", u"user@example.com/right"}));
  ASSERT_EQ(m_vBoxes.size(), 1u);
  EXPECT_EQ(m_vBoxes[0], u"The directory refused the login.");
  EXPECT_TRUE(oData.csPassword.IsEmpty());
  // An empty string proves little about a wipe. The buffer must still be there, with more than 0
  // characters, and every one of them zero.
  EXPECT_GT(oData.csPassword.GetAllocLength(), 0);
  EXPECT_TRUE(AllZero(oData.csPassword));
  EXPECT_EQ(std::u16string(oData.csAddress.GetLpcwstr()), u"user@example.com");
}

// Escape leaves before any check, so the directory sees nothing even though a password was typed;
// the address and the password are both empty afterwards.
TEST_F(PromptsTest, LdapLoginCancelShowsTheMessageAndEmptiesTheAddress) {
  plat::DialogRobot robot;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
    r.Type(hDlg, 1019, u"secret");
    r.PressKey(hDlg, VK_ESCAPE);
  });
  FakeDirectory oDirectory;
  LdapLoginPromptData oData;
  oData.csAddress = u"user@example.com";
  oData.iMode = 1;
  oData.pDirectory = &oDirectory;
  EXPECT_FALSE(LaunchLDAPPrintDlg(nullptr, m_hText, nullptr, &oData));
  EXPECT_TRUE(oDirectory.vSeen.empty());
  ASSERT_EQ(m_vBoxes.size(), 1u);
  EXPECT_EQ(m_vBoxes[0], u"The job is cancelled: no login.");
  EXPECT_TRUE(oData.csAddress.IsEmpty());
  EXPECT_TRUE(oData.csPassword.IsEmpty());
}

// A refusal without a dialog refuses the job too, unless the administrator
// lets refused logins pass.
TEST_F(PromptsTest, LdapCheckRefusesARefusedLoginUnlessTheAdministratorAllowsIt) {
  struct Case {
    int iMode;
    bool fOverride;
    bool fResult;
    size_t cBoxes;
  };
  // Mode 1 tells the user of a refusal and mode 2 does not; the administrator's setting lets the
  // job pass in both, without a box. It does not make the login good: fAuthenticated stays 0 in
  // all four cases, and the mode seen shows the directory was asked each time.
  const Case kCases[] = {{1, false, false, 1}, {1, true, true, 0}, {2, false, false, 0}, {2, true, true, 0}};
  for (const Case& kc : kCases) {
    {
      HKEY hKey = nullptr;
      ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey,
                                nullptr),
                ERROR_SUCCESS);
      // The value is written as 0 as well as 1, because the key outlives the round and the next
      // case would otherwise read the last one's setting.
      const DWORD dwValue = kc.fOverride ? 1 : 0;
      RegSetValueExW(hKey, u"AllowLDAPAuthentication", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                     sizeof(dwValue));
      RegCloseKey(hKey);
    }
    FakeDirectory oDirectory;
    LdapLoginPromptData oData;
    oData.csAddress = u"user@example.com";
    oData.csPassword = u"wrong";
    oData.iMode = kc.iMode;
    oData.pDirectory = &oDirectory;
    LdapPrtUiThreadData oRecord;
    oRecord.hTextLibrary = m_hText;
    oRecord.pData = &oData;
    m_vBoxes.clear();
    EXPECT_EQ(LDAPAuthentication(nullptr, &oRecord), kc.fResult);
    EXPECT_EQ(oRecord.fAuthenticated, 0);
    EXPECT_EQ(oDirectory.iSeenMode, kc.iMode);
    EXPECT_EQ(m_vBoxes.size(), kc.cBoxes);
  }
}

// The first byte answers for the default choice, the second for the box not to show the warning
// again. Untouched, OK gives 1 and 0; another choice turns the first to 0, and with the tick the
// answer is 0 and 1. Escape returns false with both bytes 0.
TEST_F(PromptsTest, ViewerWarningAnswersTwoBytes) {
  struct Case {
    int idClick;  // 0: none
    bool fDoNotShow;
    bool fEscape;
    bool fResult;
    uint8_t b0, b1;
  };
  const Case kCases[] = {
      {0, false, false, true, 1, 0},
      {2005, true, false, true, 0, 1},
      {2004, false, false, true, 0, 0},
      {0, false, true, false, 0, 0},
  };
  for (const Case& kc : kCases) {
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
      EXPECT_EQ(uId, 8u);
      EXPECT_TRUE(r.IsChecked(hDlg, 2007));
      if (kc.idClick != 0) r.Click(hDlg, kc.idClick);
      if (kc.fDoNotShow) r.Click(hDlg, 2006);
      if (kc.fEscape)
        r.PressKey(hDlg, VK_ESCAPE);
      else
        r.Click(hDlg, 1);
    });
    // 9 is no answer the prompt gives, so both bytes are shown to be written even on Escape.
    uint8_t ab[2] = {9, 9};
    EXPECT_EQ(LaunchAcrobatReaderWarningDlg(nullptr, m_hText, ab), kc.fResult);
    EXPECT_EQ(ab[0], kc.b0);
    EXPECT_EQ(ab[1], kc.b1);
  }
}

// The recording presenter is replaced by one that keeps the style. The mask leaves out bits not
// asked about here, and 0x00040000 is MB_TOPMOST, so the check holds whichever buttons the box
// has.
TEST_F(PromptsTest, SmartCardMessageIsASystemModalTopmostWarning) {
  UINT uType = 0;
  std::u16string strText;
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    uType = kr.uType;
    strText = kr.strText;
    return IDOK;
  });
  LaunchCACMessagePromptDlg(nullptr, m_hText, 4538, 4553);
  EXPECT_EQ(strText, u"The directory refused the login.");
  EXPECT_EQ(uType & (MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_ICONWARNING | 0x00040000u),
            MB_SYSTEMMODAL | MB_SETFOREGROUND | MB_ICONWARNING | 0x00040000u);
}

}  // namespace

namespace {

// The help path's placeholder is replaced as text, never used as a format;
// only web addresses and existing help files are opened.
TEST_F(PromptsTest, AccountingHelpOpensOnlyWebAddressesAndExistingFiles) {
  // The file the existing path must lead to once %s has become db_accounting; the same pattern in
  // the folder named missing leads nowhere and is not opened.
  const std::string strHelpFile = plat::PlatformRoot::Get() + "/db_accounting.chm";
  std::ofstream(strHelpFile) << "help";
  const std::u16string strExisting = plat::ToWindowsPath(plat::PlatformRoot::Get() + "/%s.chm");
  const std::u16string strMissing = plat::ToWindowsPath(plat::PlatformRoot::Get() + "/missing/%s.chm");
  struct Case {
    std::u16string strHelp, strOpened;  // empty: nothing opened
  };
  // Only %s is replaced: the %n and %x of the second address come through as they are. The ftp
  // address and the program name are neither web addresses nor paths of an existing help file, so
  // nothing opens.
  const Case kCases[] = {
      {u"http://help.example/%s.htm", u"http://help.example/db_accounting.htm"},
      {u"https://help.example/%n%x/%s", u"https://help.example/%n%x/db_accounting"},
      {u"ftp://help.example/%s", u""},
      {u"file.exe %s", u""},
      {strMissing, u""},
      {strExisting, plat::ToWindowsPath(strHelpFile)},
  };
  // Access is set on, or the http case would show a warning instead of opening.
  NetworkInterfaces::SetInternetAccessForTesting(1);
  for (const Case& kc : kCases) {
    SCOPED_TRACE(std::string(kc.strHelp.begin(), kc.strHelp.end()));
    plat::TakeShellExecutions();
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      r.Click(hDlg, 1006);
      r.Click(hDlg, 2);
    });
    AcctPromptData oData;
    EXPECT_FALSE(LaunchJobAccountingDlg(nullptr, m_hText, kc.strHelp.c_str(), &oData));
    const std::vector<plat::ShellExecution> v = plat::TakeShellExecutions();
    if (kc.strOpened.empty()) {
      EXPECT_TRUE(v.empty());
    } else {
      ASSERT_EQ(v.size(), 1u);
      EXPECT_EQ(v[0].strVerb, u"open");
      EXPECT_EQ(v[0].strFile, kc.strOpened);
      EXPECT_EQ(v[0].nShow, SW_SHOWNORMAL);
    }
  }
}

// F1 and the context menu on the user and account boxes pop up the help
// file's context 2; other controls, and a prompt without a help path, none.
TEST_F(PromptsTest, AccountingContextHelpOnTheUserAndAccountBoxes) {
  // Five requests are sent and three are answered: F1 on 1001 and 1005 and the menu on 1005.
  // Control 1002 is not one of the boxes with help, nor is 1006. With an empty help path none of
  // the five gets an answer.
  for (const std::u16string& krstrHelp : {std::u16string(u"C:\\Help\\driver.hlp"), std::u16string()}) {
    SCOPED_TRACE(std::string(krstrHelp.begin(), krstrHelp.end()));
    plat::TakeContextHelpRequests();
    std::vector<HWND> vControls;
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      for (int id : {1001, 1005, 1002}) {
        HELPINFO oInfo = {};
        oInfo.cbSize = sizeof(oInfo);
        oInfo.iContextType = HELPINFO_WINDOW;
        oInfo.iCtrlId = id;
        oInfo.hItemHandle = GetDlgItem(hDlg, id);
        SendMessageW(hDlg, WM_HELP, 0, reinterpret_cast<LPARAM>(&oInfo));
      }
      for (int id : {1005, 1006})
        SendMessageW(hDlg, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetDlgItem(hDlg, id)), LPARAM(-1));
      // Taken here because the dialog's windows are gone once the Launch call has returned.
      vControls = {GetDlgItem(hDlg, 1001), GetDlgItem(hDlg, 1005), GetDlgItem(hDlg, 1005)};
      r.Click(hDlg, 2);
    });
    AcctPromptData oData;
    EXPECT_FALSE(LaunchJobAccountingDlg(nullptr, m_hText, krstrHelp.c_str(), &oData));
    const std::vector<plat::ContextHelpRequest> v = plat::TakeContextHelpRequests();
    if (krstrHelp.empty()) {
      EXPECT_TRUE(v.empty());
      continue;
    }
    ASSERT_EQ(v.size(), 3u);
    for (size_t i = 0; i < v.size(); ++i) {
      EXPECT_EQ(v[i].hwnd, vControls[i]);
      EXPECT_EQ(v[i].strHelpFile, krstrHelp);
      EXPECT_EQ(v[i].uCommand, UINT(HELP_CONTEXTPOPUP));
      EXPECT_EQ(v[i].dwContext, 2u);
    }
  }
}

// The dialogs of the data file reach the module's resources whole.
TEST_F(PromptsTest, EveryPromptDialogIsAModuleResource) {
  struct Case {
    UINT uDialog;
    std::vector<int> vIds;
  };
  // Each row names a dialog and the controls its template must hold. A control lost or renumbered
  // shows up as a null GetDlgItem.
  const Case kCases[] = {
      {1, {1000, 1001, 1002, 1003, 1004, 1005, 1006, 2008, 1, 2}},
      {2, {1000, 1001, 1007, 1008, 1004, 1005, 2008, 1006, 1, 2}},
      {3, {1000, 1001, 1007, 1008, 1006, 1, 2}},
      {4, {1009, 1010, 1011, 1012, 1006, 1, 2}},
      {5, {1004, 1005, 2008, 1006, 1, 2}},
      {6, {1000, 1001, 1035, 1007, 1008, 1004, 1005, 2008, 1009, 1010, 1011, 1012, 1006, 1, 2}},
      {7, {1016, 1013, 1014, 1000, 1001, 1003, 1002, 1004, 1005, 2008, 1006, 1, 2}},
      {8, {2000, 2003, 2004, 2005, 2006, 2007, 1}},
      {104, {1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1, 2}},
      {108, {1033, 1084, 1087, 1034, 1046, 1086, 1036, 1038, 1018, 1019, 1020, 1021, 1, 2}},
      {110, {1080, 1081, 1088, 1083, 1082, 1049, 1053, 2}},
      {111, {1068, 1032, 1078, 1069, 1070, 1077, 1071, 1072, 1073, 1018, 1019, 1020, 1021, 1074, 2}},
      {1085, {1029, 1079, 1031, 1039, 2}},
      {1030, {1022, 1023, 1018, 1019, 1028, 1}},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.uDialog);
    plat::DialogRobot robot;
    std::vector<int> vMissing;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      for (int id : kc.vIds)
        if (GetDlgItem(hDlg, id) == nullptr) vMissing.push_back(id);
      r.CloseBox(hDlg);
    });
    // The prompts' own module is the test program, which carries the same resources.
    SavedJobPromptData oSaved;
    // The saved-job dialogs are opened through their own Launch function, with a family that picks
    // each. The others are opened bare by a procedure that only starts and closes, so their
    // templates are tested without the prompts' modes and data. DialogBoxParamW answers -1 when it
    // cannot make the dialog.
    if (kc.uDialog == 1085 || kc.uDialog == 110 || kc.uDialog == 111) {
      const DWORD dwFamily = kc.uDialog == 110   ? DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON
                             : kc.uDialog == 111 ? DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE
                                                 : DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_A1;
      EXPECT_FALSE(LaunchAdvSavedJobDlg(nullptr, m_hText, nullptr, oSaved, dwFamily));
    } else {
      EXPECT_NE(DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kc.uDialog), nullptr,
                                [](HWND hDlg, UINT uMsg, WPARAM, LPARAM) -> INT_PTR {
                                  if (uMsg == WM_CLOSE) EndDialog(hDlg, IDCANCEL);
                                  return uMsg == WM_INITDIALOG || uMsg == WM_CLOSE;
                                },
                                0),
                -1);
    }
    EXPECT_TRUE(vMissing.empty());
  }
}

}  // namespace

namespace {

// Writes the preference for the two-part version the warning looks under, such as 9.3. A failed
// ASSERT here ends only this helper, not the test that calls it.
void SetReaderPreference(const std::u16string& krstrVersion) {
  HKEY hKey = nullptr;
  const std::u16string strPath = u"Software\\Adobe\\Acrobat Reader\\" + krstrVersion + u"\\Originals";
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, strPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
            ERROR_SUCCESS);
  const DWORD dwValue = 1;
  RegSetValueExW(hKey, u"sPrinterSpace", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof(dwValue));
  RegCloseKey(hKey);
}

TEST_F(PromptsTest, ReaderWarningOnlyForColourJobsOfVersionNineWithoutThePreference) {
  struct Case {
    bool fColor;
    std::u16string strProgram;
    bool fPostScript;
    std::u16string strVersion;
    bool fPreference;  // "sPrinterSpace" set for the version's key
    bool fPrompt;
    bool fResult;  // the prompt is confirmed with its default: fix, so cancel
    std::u16string strReaderVersion;
  };
  // The program's version is cut to its first two parts, 9.3.0 to 9.3; 9.3 alone and 9.x.0 give no
  // version. The first row alone prompts, and there OK on the untouched dialog cancels the job.
  // 10.1 is read but is not version 9. AcroRd32.exe is not taken for acrord32.exe, since the
  // compare minds case. The colour and driver rows fail before a version is kept.
  const Case kCases[] = {
      {true, u"acrord32.exe", true, u"9.3.0", false, true, false, u"9.3"},
      {true, u"acrord32.exe", true, u"9.3.0", true, false, true, u"9.3"},
      {true, u"acrord32.exe", true, u"10.1.0", false, false, true, u"10.1"},
      {true, u"acrord32.exe", true, u"9.3", false, false, true, u""},
      {true, u"acrord32.exe", true, u"9.x.0", false, false, true, u""},
      {false, u"acrord32.exe", true, u"9.3.0", false, false, true, u""},
      {true, u"AcroRd32.exe", true, u"9.3.0", false, false, true, u""},
      {true, u"acrord32.exe", false, u"9.3.0", false, false, true, u""},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(std::string(kc.strVersion.begin(), kc.strVersion.end()));
    // The key stays for the rest of the test, so the case that expects the prompt for 9.3 has to
    // come before the one that sets the preference.
    if (kc.fPreference) SetReaderPreference(u"9.3");
    plat::DialogRobot robot;
    bool fPrompted = false;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      fPrompted = true;
      r.Click(hDlg, 1);
    });
    PrintWarningVerticalFeature oFeature;
    PrintWarningVerticalFeature::ReaderJobFacts oFacts;
    oFacts.fColorProduct = kc.fColor;
    oFacts.csProgram = kc.strProgram.c_str();
    oFacts.fPostScriptDriver = kc.fPostScript;
    oFacts.csProgramVersion = kc.strVersion.c_str();
    EXPECT_EQ(oFeature.CheckReaderFacts(oFacts), kc.fResult);
    EXPECT_EQ(fPrompted, kc.fPrompt);
    EXPECT_EQ(std::u16string(oFeature.m_csReaderVersion.GetLpcwstr()), kc.strReaderVersion);
  }
}

// Three runs with the same facts, each with a feature of its own, so only the registry links them.
// Escape cancels the job and keeps nothing, or the second run would have no prompt to click in.
// There the other choice and the tick let the job go on and store 1. The third run must not
// prompt.
TEST_F(PromptsTest, ReaderWarningDoNotShowAgainIsKeptAndEscapeCancels) {
  PrintWarningVerticalFeature::ReaderJobFacts oFacts;
  oFacts.fColorProduct = true;
  oFacts.csProgram = u"acrord32.exe";
  oFacts.fPostScriptDriver = true;
  oFacts.csProgramVersion = u"9.4.1";
  {
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) { r.PressKey(hDlg, VK_ESCAPE); });
    PrintWarningVerticalFeature oFeature;
    EXPECT_FALSE(oFeature.CheckReaderFacts(oFacts));
  }
  {
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      r.Click(hDlg, 2005);
      r.Click(hDlg, 2006);
      r.Click(hDlg, 1);
    });
    PrintWarningVerticalFeature oFeature;
    EXPECT_TRUE(oFeature.CheckReaderFacts(oFacts));
  }
  EXPECT_EQ(User().GetUserDataLongFromRegistry(CXString(u"AdobeReaderWarning"), CXString(u"SettingsPreference"), 0, true),
            1);
  plat::DialogRobot robot;
  bool fPrompted = false;
  Drive(robot, [&](plat::DialogRobot&, HWND, UINT) { fPrompted = true; });
  PrintWarningVerticalFeature oFeature;
  EXPECT_TRUE(oFeature.CheckReaderFacts(oFacts));
  EXPECT_FALSE(fPrompted);
  // A process without a user never sees the warning.
  oFeature.m_hPrinter = INVALID_HANDLE_VALUE;
  XDevmode oNoDevmode;
  EXPECT_TRUE(oFeature.CheckForAcrobatReaderSettingsIssue(INVALID_HANDLE_VALUE, nullptr, oNoDevmode, false));
}

}  // namespace

namespace {

TEST_F(PromptsTest, TheForegroundHotKeyBringsThePromptToTheFront) {
  plat::DialogRobot robot;
  HWND hForeground = nullptr, hShown = nullptr;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
    hShown = hDlg;
    // The handler is called directly, as if the key had been pressed, and the foreground window is
    // read at once; after Escape the prompt's window is gone.
    HotKeyHandler::HandleSetForegroundHotKey(hDlg, 0);
    hForeground = GetForegroundWindow();
    r.PressKey(hDlg, VK_ESCAPE);
  });
  uint8_t ab[2] = {};
  EXPECT_FALSE(LaunchAcrobatReaderWarningDlg(nullptr, m_hText, ab));
  EXPECT_NE(hShown, nullptr);
  EXPECT_EQ(hForeground, hShown);
}

}  // namespace

namespace {

// Billing mode uses dialog 6 like other modes but turns off the user, passcode and account boxes,
// so the billing id decides alone: OK is off without one and on after B-77. The remembered bob is
// emptied and does not come back with the answer.
TEST_F(PromptsTest, AccountingBillingModeAsksForTheBillingIdAlone) {
  plat::DialogRobot robot;
  std::vector<bool> vEnabled;
  bool fOkBefore = true, fOkAfter = false;
  std::u16string strHelpTip;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT uId) {
    EXPECT_EQ(uId, 6u);
    for (int id : {1001, 1008, 1005}) vEnabled.push_back(r.IsEnabled(hDlg, id));
    if (HWND hTip = static_cast<HWND>(GetPropW(hDlg, u"ODQ_ACCT_HELP_TIP")))
      strHelpTip = r.ToolText(hTip, GetDlgItem(hDlg, 1006));
    fOkBefore = r.IsEnabled(hDlg, 1);
    r.Type(hDlg, 1010, u"B-77");
    fOkAfter = r.IsEnabled(hDlg, 1);
    r.Click(hDlg, 1);
  });
  AcctPromptData oData;
  oData.iMode = DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING;
  oData.iPrefill = 7651;
  oData.csUserId = u"bob";
  EXPECT_TRUE(LaunchJobAccountingDlg(nullptr, m_hText, nullptr, &oData));
  EXPECT_EQ(vEnabled, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(strHelpTip, u"Help");
  EXPECT_FALSE(fOkBefore);
  EXPECT_TRUE(fOkAfter);
  EXPECT_EQ(std::u16string(oData.csBillingId.GetLpcwstr()), u"B-77");
  EXPECT_TRUE(oData.csUserId.IsEmpty());
}

// The limit is 12 and the remembered id has 13 characters. It is not cut to fit: the box starts
// empty and the id is dropped from the record.
TEST_F(PromptsTest, AccountingRememberedUserIdLongerThanTheLimitIsForgotten) {
  plat::DialogRobot robot;
  AcctPromptData oData;
  std::u16string strShown = u"?";
  bool fForgotten = false;
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
    strShown = r.Text(hDlg, 1001);
    // Read while the prompt is still open, because Cancel empties the user id in any case and
    // would hide who forgot it.
    fForgotten = oData.csUserId.IsEmpty();
    EXPECT_EQ(r.Limit(hDlg, 1001), 12u);
    r.Click(hDlg, 2);
  });
  oData.csUserId = u"abcdefghijklm";  // 13 characters
  EXPECT_FALSE(LaunchJobAccountingDlg(nullptr, m_hText, nullptr, &oData));
  EXPECT_EQ(strShown, u"");
  EXPECT_TRUE(fForgotten);
}

}  // namespace

namespace {

// Lengths that are equal give one number in the hint, 4 and 4 making (4 Digits), and others a
// range, 4 and 8 making (4-8 Digits). fBeyondDigits changes the word to characters and takes
// ES_NUMBER off the box, which would refuse letters. fSavedJobWording changes the text and the
// caption of the cancel box.
TEST_F(PromptsTest, SecurePrintCancelWordingAndHintFollowTheRecord) {
  struct Case {
    uint8_t fSavedJobWording, fBeyondDigits;
    int32_t iMin, iMax;
    std::u16string strHint, strMessage, strCaption;
  };
  const Case kCases[] = {
      {0, 0, 4, 4, u"(4 Digits)", u"The secure-print job is cancelled.", u"Secure Print"},
      {1, 1, 6, 6, u"(6 characters)", u"The saved job is cancelled.", u"Saved Job"},
      {1, 0, 4, 8, u"(4-8 Digits)", u"The saved job is cancelled.", u"Saved Job"},
  };
  for (const Case& kc : kCases) {
    plat::DialogRobot robot;
    std::u16string strHint;
    DWORD dwStyle = 0;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      strHint = r.Text(hDlg, 1026);
      dwStyle = r.Style(hDlg, 1021);
      r.CloseBox(hDlg);
    });
    std::vector<std::u16string> vCaptions;
    plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      m_vBoxes.push_back(kr.strText);
      vCaptions.push_back(kr.strCaption);
      return IDOK;
    });
    SecurePrintPromptData oData;
    oData.fSavedJobWording = kc.fSavedJobWording;
    oData.fBeyondDigits = kc.fBeyondDigits;
    oData.iMinLength = kc.iMin;
    oData.iMaxLength = kc.iMax;
    oData.csPasscode = u"1";
    m_vBoxes.clear();
    EXPECT_FALSE(LaunchAdvSecurePrintDlg(nullptr, m_hText, nullptr, oData));
    EXPECT_TRUE(oData.csPasscode.IsEmpty());
    EXPECT_EQ(strHint, kc.strHint);
    EXPECT_EQ((dwStyle & ES_NUMBER) != 0, kc.fBeyondDigits == 0);
    ASSERT_EQ(m_vBoxes.size(), 1u);
    EXPECT_EQ(m_vBoxes[0], kc.strMessage);
    EXPECT_EQ(vCaptions[0], kc.strCaption);
  }
}

// The texts of a dialog its picture cannot show whole, each with its
// control's id: a static's broken at its last word that fits, as the
// window system draws it, must fit its lines and its width; a button's or a
// field's one line its width. Measured in the font the pictures draw in.
std::vector<std::pair<int, std::u16string>> CutTexts(plat::DialogRobot& rRobot, HWND hDlg) {
  // The font has to be selected before anything is measured, since width and the line height both
  // come from the device context's current font.
  HFONT hFont = uitest::CreatePictureFont();
  HDC hdc = CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = SelectObject(hdc, hFont);
  const auto width = [hdc](const std::u16string& krstr) {
    SIZE o{};
    GetTextExtentPoint32W(hdc, krstr.c_str(), static_cast<int>(krstr.size()), &o);
    return o.cx;
  };
  SIZE oLine{};
  GetTextExtentPoint32W(hdc, u"Ag", 2, &oLine);
  std::vector<std::pair<int, std::u16string>> v;
  for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
    const int kid = GetDlgCtrlID(h);
    const std::u16string kstr = rRobot.Text(hDlg, kid);
    if (!IsWindowVisible(h) || kstr.empty()) continue;
    WCHAR szClass[32] = {};
    GetClassNameW(h, szClass, 32);
    RECT rc{};
    GetWindowRect(h, &rc);
    const LONG kcx = rc.right - rc.left, kcy = rc.bottom - rc.top;
    bool fWhole = true;
    if (std::u16string(szClass) == u"Static") {
      // The text of a picture control is not drawn, so it is not measured.
      if ((static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & SS_TYPEMASK) == SS_BITMAP) continue;
      const LONG kcxLine = kcx - 2;
      int cLines = 0;
      std::u16string strLine;
      size_t i = 0;
      // Wraps word by word as the static does. Suppose 100 pixels are usable and two words are 60
      // and 50 wide: the second does not fit beside the first, so cLines becomes 1 and it opens a
      // new line. i moves past each space, and beyond the end of the text after the last word,
      // which ends the loop.
      while (i <= kstr.size()) {
        const size_t kEnd = std::min(kstr.find(u' ', i), kstr.size());
        const std::u16string kstrWord = kstr.substr(i, kEnd - i);
        // A word wider than the line is cut even on a line of its own, so counting lines would
        // miss it.
        fWhole = fWhole && width(kstrWord) <= kcxLine;
        const std::u16string kstrWith = strLine.empty() ? kstrWord : strLine + u" " + kstrWord;
        if (!strLine.empty() && width(kstrWith) > kcxLine) {
          ++cLines;
          strLine = kstrWord;
        } else {
          strLine = kstrWith;
        }
        i = kEnd + 1;
      }
      ++cLines;
      fWhole = fWhole && cLines * oLine.cy <= kcy;
    } else {
      // One line is all there is here; 8 pixels of an edit field's width and 2 of another
      // control's are set aside.
      fWhole = width(kstr) <= kcx - (std::u16string(szClass) == u"Edit" ? 8 : 2);
    }
    if (!fWhole) v.emplace_back(kid, kstr);
  }
  // The old font goes back first, because a font must not be deleted while a device context has it
  // selected.
  SelectObject(hdc, hOld);
  DeleteDC(hdc);
  DeleteObject(hFont);
  return v;
}

// The secure-print prompt in the printer's own texts, English and German,
// with the product's rule of four to eight digits: every text shows whole,
// the passcode's label reads as the box it names, and the rule is said.
TEST_F(PromptsTest, TheSecurePrintPromptShowsEveryTextWholeInEnglishAndGerman) {
  const struct {
    const char* pszLanguage;
    std::u16string strPasscodeLabel, strHint;
  } kaCases[] = {{"en-us", u"Passcode:", u"(4 to 8 Digits)"}, {"de", u"Kenncode:", u"(4 bis 8 Ziffern)"}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszLanguage);
    // The text library of the language itself, found below the test program's folder; the
    // fixture's table would only show its own texts.
    const std::string kstrLibrary =
        (std::filesystem::path(ordantest::TestProgramFolder()) / "Ordan" / "Language Data" / "V5.0" / krCase.pszLanguage / "textpack.dll").string();
    ASSERT_TRUE(std::filesystem::exists(kstrLibrary)) << kstrLibrary;
    HINSTANCE hText = LoadLibraryW(plat::ToWindowsPath(kstrLibrary).c_str());
    ASSERT_NE(hText, nullptr);
    plat::DialogRobot robot;
    std::vector<std::pair<int, std::u16string>> vCut;
    std::u16string strLabel, strHint;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      // Collected while the dialog is up and reported after the launch, one failure for each cut
      // text, so a run names them all.
      vCut = CutTexts(r, hDlg);
      strLabel = r.Text(hDlg, 1018);
      strHint = r.Text(hDlg, 1025);
      if (const char* kpszFolder = std::getenv("ORDAN_TEST_PNG_DIR"))
        r.SaveAsPng(hDlg, std::string(kpszFolder) + "/secure-print-prompt-" + krCase.pszLanguage + ".png");
      r.CloseBox(hDlg);
    });
    SecurePrintPromptData oData;
    oData.csUserName = u"printuser";
    oData.iMinLength = 4;
    oData.iMaxLength = 8;
    EXPECT_FALSE(LaunchAdvSecurePrintDlg(nullptr, hText, nullptr, oData));
    FreeLibrary(hText);
    EXPECT_EQ(strLabel, krCase.strPasscodeLabel);
    EXPECT_EQ(strHint, krCase.strHint);
    for (const auto& [kid, krstr] : vCut) ADD_FAILURE() << "cut: " << kid << " " << ordantest::Narrow(krstr);
  }
}

}  // namespace

namespace {

// Without internet access a help path naming "http:" shows the ownerless
// warning instead of opening; other paths and a reachable internet open.
TEST_F(PromptsTest, AccountingHelpWithoutInternetWarnsInstead) {
  struct Case {
    int iAccess;
    std::u16string strHelp;
    bool fWarned;
  };
  // Only an address with http: and no access brings the warning. The https one is opened even with
  // access 0, since it does not contain the text http:.
  const Case kCases[] = {
      {0, u"http://help.example/%s.htm", true},
      {0, u"https://help.example/%s.htm", false},
      {1, u"http://help.example/%s.htm", false},
  };
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.iAccess);
    NetworkInterfaces::SetInternetAccessForTesting(kc.iAccess);
    std::vector<plat::MessageBoxRequest> vBoxes;
    plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      vBoxes.push_back(kr);
      return IDOK;
    });
    plat::TakeShellExecutions();
    plat::DialogRobot robot;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      r.Click(hDlg, 1006);
      r.Click(hDlg, 2);
    });
    AcctPromptData oData;
    EXPECT_FALSE(LaunchJobAccountingDlg(nullptr, m_hText, kc.strHelp.c_str(), &oData));
    const std::vector<plat::ShellExecution> v = plat::TakeShellExecutions();
    EXPECT_EQ(v.empty(), kc.fWarned);
    // The cancel adds its own box; the warning is the one of the help.
    std::erase_if(vBoxes, [](const plat::MessageBoxRequest& kr) { return kr.strCaption != u"Help"; });
    ASSERT_EQ(vBoxes.size(), kc.fWarned ? 1u : 0u);
    if (kc.fWarned) {
      EXPECT_EQ(vBoxes[0].hwndOwner, nullptr);
      EXPECT_EQ(vBoxes[0].strText, u"Help on the internet cannot be reached from this computer.");
      EXPECT_EQ(vBoxes[0].uType & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
    }
  }
}

}  // namespace

namespace {

// The pictures the templates name come from the module's bitmaps.
TEST_F(PromptsTest, ThePromptPicturesShowTheModulesBitmaps) {
  struct Case {
    UINT uDialog;
    int idPicture;
  };
  const Case kCases[] = {{104, 1027}, {1030, 1028}, {8, 2003}};
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.uDialog);
    plat::DialogRobot robot;
    BITMAP bm = {};
    int cSamePixels = -1;
    Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
      HANDLE hImage = r.Image(hDlg, kc.idPicture);
      EXPECT_NE(hImage, nullptr);
      if (hImage != nullptr) GetObjectW(hImage, sizeof(bm), &bm);
      // The saved picture of the dialog shows the bitmap where the control is.
      const std::string kstrPng = ::testing::TempDir() + "prompt-picture-" + std::to_string(getpid()) + ".png";
      if (hImage != nullptr && r.SaveAsPng(hDlg, kstrPng)) {
        std::shared_ptr<GdiSurface> sp = GdiSurface::ReadPng(kstrPng.c_str());
        RECT rcDlg{}, rc{};
        // Both rectangles are in screen coordinates; their difference is where the control lies in
        // the saved picture, whose corner is the dialog's.
        GetWindowRect(hDlg, &rcDlg);
        GetWindowRect(GetDlgItem(hDlg, kc.idPicture), &rc);
        HDC hdcBitmap = CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = SelectObject(hdcBitmap, hImage);
        cSamePixels = 0;
        // All 400 pixels of the 20 by 20 bitmap have to be alike. A picture that could not be read
        // back skips the loop and leaves 0.
        for (int y = 0; sp && y < bm.bmHeight; ++y)
          for (int x = 0; x < bm.bmWidth; ++x)
            if (sp->GetPixel(rc.left - rcDlg.left + x, rc.top - rcDlg.top + y) == GetPixel(hdcBitmap, x, y)) ++cSamePixels;
        // The bitmap is the one the control shows, so it is only taken out of the device context,
        // not deleted.
        SelectObject(hdcBitmap, hOld);
        DeleteDC(hdcBitmap);
        std::remove(kstrPng.c_str());
      }
      r.CloseBox(hDlg);
    });
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kc.uDialog), nullptr,
                    [](HWND hDlg, UINT uMsg, WPARAM, LPARAM) -> INT_PTR {
                      if (uMsg == WM_CLOSE) EndDialog(hDlg, IDCANCEL);
                      return uMsg == WM_INITDIALOG || uMsg == WM_CLOSE;
                    },
                    0);
    EXPECT_EQ(bm.bmWidth, 20);
    EXPECT_EQ(bm.bmHeight, 20);
    EXPECT_EQ(cSamePixels, 400);
  }
}

// The accounting user-id toggle shows the user's face, the fixed face once
// pressed, and the user's again.
TEST_F(PromptsTest, TheUserIdToggleSwitchesBetweenItsTwoFaces) {
  // The three images are compared as handles: the third equals the first, so the prompt swaps
  // between two bitmaps it keeps. The mode opens dialog 6, which carries the toggle 1035.
  plat::DialogRobot robot;
  std::vector<HANDLE> vFaces;
  BITMAP bm = {};
  Drive(robot, [&](plat::DialogRobot& r, HWND hDlg, UINT) {
    vFaces.push_back(r.Image(hDlg, 1035));
    r.Click(hDlg, 1035);
    vFaces.push_back(r.Image(hDlg, 1035));
    GetObjectW(vFaces.back(), sizeof(bm), &bm);
    r.Click(hDlg, 1035);
    vFaces.push_back(r.Image(hDlg, 1035));
    r.Click(hDlg, 2);
  });
  AcctPromptData oData;
  oData.iMode = DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL;
  EXPECT_FALSE(LaunchJobAccountingDlg(nullptr, m_hText, nullptr, &oData));
  ASSERT_EQ(vFaces.size(), 3u);
  EXPECT_NE(vFaces[0], nullptr);
  EXPECT_NE(vFaces[1], nullptr);
  EXPECT_NE(vFaces[0], vFaces[1]);
  EXPECT_EQ(vFaces[2], vFaces[0]);
  // The faces are 24-bit bitmaps, widened by the loader.
  EXPECT_EQ(bm.bmWidth, 16);
  EXPECT_EQ(bm.bmBitsPixel, 32);
}

}  // namespace
