// The file selection dialog over the platform's file dialogs, driven by the
// robot: what a choice, a cancel and a path too long leave readable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogRobot.h"
#include "FreshPlatformRoot.h"
#include "PlatformFiles.h"
#include "RecordedReports.h"
#include "TextResourceLoader.h"
#include "UIFileSelectionDialog.h"

namespace {

// Gives each test its own platform root with the English texts loaded and an existing C:\\Tickets
// folder, which the dialog uses as its initial directory.
class UIFileSelectionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root has to be entered first, because the folder below is created inside it. The reports
    // are cleared last, so that a test counts just what it causes itself.
    ASSERT_TRUE(m_oRoot.Enter("uifilesel", u"alice", false));
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Tickets", nullptr));
    recordedreports::ClearReports();
  }
  void TearDown() override {
    // The loaded texts are dropped before the root is left, the reverse of the order in SetUp.
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  ordantest::FreshPlatformRoot m_oRoot;
};

int g_iHookCalls = 0;
// Counts initialisation messages alone, so the counter equals the number of dialogs that used the
// hook. Returning 0 leaves the message to the dialog's default handling.
UINT_PTR RecordingHook(HWND, UINT uMsg, WPARAM, LPARAM) {
  if (uMsg == WM_INITDIALOG) ++g_iHookCalls;
  return 0;
}

TEST_F(UIFileSelectionDialogTest, AFilterIsTheTextThePatternAndTwoTerminators) {
  const ByteBuffer o = makeFileFilter(4330, u"*.jtk");
  const std::u16string strText = u"Settings files";
  std::u16string strExpected = strText + std::u16string(1, u'\0') + u"*.jtk" + std::u16string(2, u'\0');
  // The buffer holds UTF-16 units as bytes: 14 for the text, 1 terminator, 5 for the pattern and 2
  // terminators make 22 units, or 44 bytes. The loop below expects the low byte of each unit
  // first.
  ASSERT_EQ(o.size(), strExpected.size() * 2);
  for (size_t i = 0; i < strExpected.size(); ++i) {
    EXPECT_EQ(o[2 * i], static_cast<BYTE>(strExpected[i] & 0xFF));
    EXPECT_EQ(o[2 * i + 1], static_cast<BYTE>(strExpected[i] >> 8));
  }
}

TEST_F(UIFileSelectionDialogTest, AChoiceStaysReadableAndCancelOrAnOverlongPathAnswersFalse) {
  plat::DialogRobot robot;
  UIFileSelectionDialog oDialog(1, u"jtk", u"", 0x180E, makeFileFilter(4330, u"*.jtk"), nullptr);
  oDialog.setTitle(u"Export Job Ticket");
  oDialog.setInitialDirectory(u"C:\\Tickets");
  // Nothing chosen yet: a failed check and an empty text.
  EXPECT_TRUE(oDialog.getPathName().IsEmpty());
  EXPECT_TRUE(oDialog.getFileName().IsEmpty());
  EXPECT_EQ(recordedreports::CountReports(u"cannot be called if doDialog() not called first."), 2u);

  struct Step {
    const char16_t* pwzTyped;  // null: Cancel
    bool fExpected;
    unsigned uError;
    const char16_t* pwzPath;  // what is readable afterwards
  } const kaSteps[] = {
      {u"ticket", true, 0, u"C:\\Tickets\\ticket.jtk"},
      {nullptr, false, 0, u"C:\\Tickets\\ticket.jtk"},  // the earlier choice stays
      {u"C:\\Tickets\\" u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
       u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
       u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.jtk",
       false, FNERR_BUFFERTOOSMALL, nullptr},
  };
  // One dialog object goes through all the steps in order. The cancel step relies on this, since
  // it expects the path chosen in the step before it.
  for (const Step& s : kaSteps) {
    std::u16string strCaption;
    std::vector<std::u16string> vTypes;
    // The handler runs while doDialog is showing the dialog, so it copies the caption and type
    // list into locals that can still be compared once the dialog has gone.
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      strCaption = robot.Text(hDlg);
      vTypes = robot.Items(hDlg, IDC_FILEDLG_TYPES);
      if (s.pwzTyped == nullptr) {
        robot.Click(hDlg, IDCANCEL);
        return;
      }
      robot.Type(hDlg, IDC_FILEDLG_NAME, s.pwzTyped);
      robot.Click(hDlg, IDOK);
    });
    // The 77 is a marker: a cancelled dialog must overwrite it with 0, and an overlong path with
    // FNERR_BUFFERTOOSMALL.
    unsigned uError = 77;
    EXPECT_EQ(oDialog.doDialog(uError), s.fExpected);
    if (!s.fExpected) {
      EXPECT_EQ(uError, s.uError);
    }
    EXPECT_EQ(strCaption, u"Export Job Ticket");
    EXPECT_EQ(vTypes, (std::vector<std::u16string>{u"Settings files"}));
    if (s.pwzPath != nullptr) {
      EXPECT_EQ(recordedreports::Str(oDialog.getPathName()), s.pwzPath);
      EXPECT_EQ(recordedreports::Str(oDialog.getFileName()), u"ticket.jtk");
    }
  }
}

// Both passes set the hook and its data in the same way; only OFN_ENABLEHOOK differs. Without the
// flag the hook isn't called and lCustData is back at 0 afterwards.
TEST_F(UIFileSelectionDialogTest, TheHookIsKeptOnlyWithItsFlag) {
  plat::DialogRobot robot;
  robot.OnDialogShown([&](HWND hDlg, UINT) { robot.Click(hDlg, IDCANCEL); });
  for (const DWORD dwFlags : {DWORD(0x180C), DWORD(0x180C | OFN_ENABLEHOOK)}) {
    g_iHookCalls = 0;
    UIFileSelectionDialog oDialog(0, u"", u"", dwFlags, ByteBuffer(), nullptr);
    oDialog.request().lpfnHook = RecordingHook;
    oDialog.request().lCustData = 5;
    unsigned uError = 0;
    EXPECT_FALSE(oDialog.doDialog(uError));
    EXPECT_EQ(g_iHookCalls, (dwFlags & OFN_ENABLEHOOK) != 0 ? 1 : 0);
    EXPECT_EQ(oDialog.request().lCustData, (dwFlags & OFN_ENABLEHOOK) != 0 ? 5 : 0);
    // Neither set of flags passed in contains OFN_EXPLORER, so the dialog adds it itself.
    EXPECT_EQ(oDialog.request().Flags & OFN_EXPLORER, DWORD(OFN_EXPLORER));
  }
}

TEST_F(UIFileSelectionDialogTest, SavedSettingsFilesAreChosenByNameInTheirFolder) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\dir", nullptr));
  plat::DialogRobot robot;
  const struct {
    const char16_t* pwzTyped;
    const char16_t* pwzPath;
    const char16_t* pwzName;
  } kaCases[] = {
      {u"C:\\dir\\name.qzd", u"C:\\dir\\name.qzd", u"name.qzd"},
      {u"C:\\dir\\other", u"C:\\dir\\other.qzd", u"other.qzd"},  // the default extension
  };
  // The second case types a name without an extension and gets the one given to the constructor:
  // "other" becomes "other.qzd", in the full path and in the file name alike.
  for (const auto& k : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(std::u16string(k.pwzTyped)));
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      robot.Type(hDlg, IDC_FILEDLG_NAME, k.pwzTyped);
      robot.Click(hDlg, IDOK);
    });
    // The save flags of the saved-settings export.
    UIFileSelectionDialog oDialog(1, u"qzd", u"", 6158, makeFileFilter(4330, u"*.qzd"), nullptr);
    unsigned uError = 77;
    ASSERT_TRUE(oDialog.doDialog(uError));
    EXPECT_EQ(recordedreports::Str(oDialog.getPathName()), k.pwzPath);
    EXPECT_EQ(recordedreports::Str(oDialog.getFileName()), k.pwzName);
  }
  // The phone book filter names its three patterns.
  const ByteBuffer koBooks = makeFileFilter(4620, u"*.qbk2; *.qbk; *.pb");
  // The three patterns count as one string, separators included: 11 + 1 + 19 + 2 = 33 units, or 66
  // bytes.
  EXPECT_EQ(koBooks.size(), (std::u16string(u"Phone Books").size() + 1 + std::u16string(u"*.qbk2; *.qbk; *.pb").size() + 2) * 2);
}

}  // namespace
