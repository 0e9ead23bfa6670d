/*
 * Drives the New, Open and Save As keys of the running program and checks what becomes of the book
 * on disk and of the main list. The keys go through the main window's queue, the robot fills in
 * the file dialog, and the test waits for the queue to drain before it looks at the result.
 */
#include <filesystem>

#include "FaxdeskFixture.h"
#include "UiFileDialogs.h"

namespace faxdesktest {

namespace {
constexpr int kiFileName = 1152;
constexpr int kiFileTypes = 1136;
}  // namespace

TEST_F(FaxdeskTest, SaveAsOfAMultibyteBookOffersOnlyItsOwnPattern) {
  PhonebookDB o;
  o.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(o.CreatePhonebook(Path(u"mb.pb"), false));
  ASSERT_TRUE(o.AddEntry(u"Ann", u"1", u"", u"", u"", u"", false));
  // Closed before the program opens the same file.
  o.ClosePhonebook();
  ASSERT_TRUE(o.CreatePhonebook(Path(u"mb.qbk2"), true));  // no conversion question
  o.ClosePhonebook();
  // Started without -t, unlike StartWith: with it the book is fixed and Save As opens no dialog.
  Start(CXString(u" -f \"") + Path(u"mb.pb") + CXString(u"\""));
  plat::PressQueuedKey(m_hMain, 'S', true);
  const HWND kh = m_oRobot.WaitForDialog(NEWFILEOPENORD);
  ASSERT_NE(nullptr, kh);
  EXPECT_EQ(1u, m_oRobot.Items(kh, kiFileTypes).size());
  EXPECT_EQ(U(TextResourceLoader::LoadStringW(4344)), m_oRobot.Text(kh));
  // The name is typed without an extension; the file looked for below is copy.pb, so the ending
  // has to come from the book's own pattern.
  m_oRobot.Type(kh, kiFileName, U(Path(u"copy")));
  m_oRobot.Click(kh, IDOK);
  plat::WaitForQueue(m_hMain);
  EXPECT_TRUE(std::filesystem::exists(plat::ToHostPath(Path(u"copy.pb").GetLpcwstr())));
  EXPECT_EQ((std::vector<std::u16string>{u"Ann"}), Rows(List(m_hMain))) << "the copy is listed";
}

TEST_F(FaxdeskTest, NewCreatesAnEmptyBookAndAFailedOneRelistsThePreviousBook) {
  Start(CXString(u" -f \"") + SampleBook() + CXString(u"\""));
  // A folder already bearing the name makes the creation fail.
  std::filesystem::create_directories(plat::ToHostPath(Path(u"taken.qbk2").GetLpcwstr()));
  // The failing name comes first, while the sample book is still open: its three persons and one
  // group are the 4 rows that must come back. After the fresh book the list is empty.
  struct {
    const char16_t* pszName;
    size_t cRows;
  } kaCases[] = {{u"taken.qbk2", 4}, {u"fresh.qbk2", 0}};  // a folder cannot become a book
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(N(kro.pszName));
    plat::PressQueuedKey(m_hMain, 'N', true);
    const HWND kh = m_oRobot.WaitForDialog(NEWFILEOPENORD);
    ASSERT_NE(nullptr, kh);
    m_oRobot.Type(kh, kiFileName, U(Path(kro.pszName)));
    m_oRobot.Click(kh, IDOK);
    ASSERT_TRUE(m_oRobot.WaitForClose(kh));
    plat::WaitForQueue(m_hMain);
    EXPECT_EQ(kro.cRows, Rows(List(m_hMain)).size());
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(plat::ToHostPath(Path(u"fresh.qbk2").GetLpcwstr())));
  EXPECT_TRUE(m_oRobot.IsEnabled(m_hMain, 1398));
  // The new book is not full: a new entry opens its dialog.
  plat::PressQueuedKey(m_hMain, 'R', true);
  const HWND khEntry = m_oRobot.WaitForDialog(186);
  ASSERT_NE(nullptr, khEntry);
  m_oRobot.Click(khEntry, IDCANCEL);
  EXPECT_TRUE(m_oRobot.WaitForClose(khEntry));
}

TEST_F(FaxdeskTest, FixedBookModeRefusesNewOpenAndSaveAs) {
  StartWith(SampleBook());
  for (char c : {'N', 'O', 'S'}) plat::PressQueuedKey(m_hMain, static_cast<WPARAM>(c), true);
  EXPECT_EQ(nullptr, m_oRobot.WaitForDialog(NEWFILEOPENORD, 0));
}

}  // namespace faxdesktest
