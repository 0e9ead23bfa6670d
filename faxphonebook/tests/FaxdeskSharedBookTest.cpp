#include <fstream>

#include "AddMembersDlg.h"
#include "FaxdeskFixture.h"
#include "UIZEVOzeUserPreferencesMolecule.h"
#include "UiModeless.h"
#include "UiProgress.h"

namespace faxdesktest {

TEST_F(FaxdeskTest, EntriesOfTheSharedBookAreCopiedIntoThePersonalBookInItsFormat) {
  const CXString kcsShared = SampleBook(u"shared.qbk2");
  PhonebookDB o;
  o.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(o.CreatePhonebook(Path(u"personal.pb"), false));
  o.ClosePhonebook();
  const FaxRecipientList kv = CopySmith(CXString(u" -f \"") + kcsShared + CXString(u"\" -^ \"shared\" -p \"") +
                                        Path(u"personal.pb") + CXString(u"\" -t \"x\""));
  ASSERT_EQ(1u, kv.size());
  EXPECT_EQ(u"smith", std::u16string(kv[0]->szName));
  EXPECT_EQ(u"Org", std::u16string(kv[0]->szOrganization));
  EXPECT_EQ(7u, kv[0]->dwMailbox);
  EXPECT_EQ(4u, BookEntries(kcsShared).size()) << "the shared book keeps its entries";
}

// The line the fax settings start the program with, for a shared book in a
// folder whose name holds " -t" and " -p" and a book named "fax-numbers":
// the copied entries go to the personal book that line names, not to "-t".
TEST_F(FaxdeskTest, TheFaxSettingsLineOfABookWhosePathHoldsOptionTextsCopiesIntoItsPersonalBook) {
  ASSERT_TRUE(CreateDirectoryW(Path(u"fax -t -p books"), nullptr));
  const CXString kcsShared = SampleBook(u"fax -t -p books\\fax-numbers.qbk2");
  PhonebookDB o;
  o.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(o.CreatePhonebook(Path(u"personal.pb"), false));
  o.ClosePhonebook();
  const CXString kcsLine = UIZEVOzeUserPreferencesMolecule::buildCommandLine(
      CXString(u"C:\\D\\faxdesk.exe"), kcsShared, CXString(u"Phone Book"), true, Path(u"personal.pb"), CXString(),
      CXString());
  // The program's entry gets what follows its quoted name.
  const int kiArguments = kcsLine.Find(u"\" ");
  ASSERT_GT(kiArguments, 0);
  const FaxRecipientList kv = CopySmith(kcsLine.Mid(kiArguments + 1));
  ASSERT_EQ(1u, kv.size());
  EXPECT_EQ(u"smith", std::u16string(kv[0]->szName));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(u"-t"));
}

TEST_F(FaxdeskTest, AnImportOfOnlyValidRecordsShowsNoSummary) {
  StartWith(SampleBook());
  {
    std::ofstream out(plat::ToHostPath(Path(u"ok.txt").GetLpcwstr()), std::ios::binary);
    out << "Eve,1,,,,\r\nFay,2,,,,3\r\n";
  }
  PostMessageW(m_hMain, WM_COMMAND, MAKEWPARAM(32777, 0), 0);
  const HWND kh = m_oRobot.WaitForDialog(156);
  ASSERT_NE(nullptr, kh);
  m_oRobot.Type(kh, 1210, U(Path(u"ok.txt")));
  PostClick(kh, IDOK);
  ASSERT_TRUE(m_oRobot.WaitForClose(kh));
  plat::WaitForQueue(m_hMain);
  EXPECT_EQ(nullptr, m_oRobot.WaitForDialog(187, 0));
  EXPECT_EQ(6u, Rows(List(m_hMain)).size());
}

TEST_F(FaxdeskTest, TheActivityDialogRunsOnItsThreadAndAnEarlyStopStillEndsIt) {
  Faxdesk().hInstance = GetModuleHandleW(nullptr);
  plat::EnsureProgressClass();
  {
    CActivityDlg o(u"Working", u"", nullptr);
    o.m_iInterval = 0;
    o.Start();
    const HWND kh = m_oRobot.WaitForDialog(174);
    ASSERT_NE(nullptr, kh);
    EXPECT_EQ(u"Working", m_oRobot.Text(kh));
    o.Stop();
    EXPECT_TRUE(m_oRobot.WaitForClose(kh));
  }
  {
    CActivityDlg o(u"Working", u"a message", nullptr);
    o.m_iInterval = 0;
    o.Start();
    o.Stop();  // perhaps before the dialog is up
    EXPECT_EQ(nullptr, o.GetWindow());
  }
  Faxdesk().hInstance = nullptr;
}

}  // namespace faxdesktest
