/*
 * SetUp enters the root and installs a message box presenter, a test writes a book and starts the
 * program on it, and the robot then works the dialogs from the test's thread. Close ends the
 * program and joins its thread, after which the book can be opened again to see what was stored.
 * m_hMain is valid from Start to Close, and the message boxes shown in between collect in
 * m_vBoxes.
 */
#pragma once
// Runs faxdesk through its entry on a thread of its own under the dialog
// robot, over a fresh platform root with sample books.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CXString.h"
#include "DialogRobot.h"
#include "FreshPlatformRoot.h"
#include "MessageBoxPresenter.h"
#include "PhoneBookDlg.h"
#include "PhonebookDB.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "TestProcess.h"
#include "TextResourceLoader.h"
#include "UiListView.h"
#include "UiMenus.h"
#include "UiModeless.h"
#include "UiShell.h"

namespace faxdesktest {

inline std::u16string U(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr()); }
// Narrows unit by unit, so only ASCII text comes out readable; it serves for trace and failure
// messages.
inline std::string N(const std::u16string& krs) { return std::string(krs.begin(), krs.end()); }

class FaxdeskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, so that the temporary folder asked for next belongs to the fresh root.
    ASSERT_TRUE(m_oRoot.Enter("faxdesk", u"faxuser", true));  // the tests write the machine hive
    WCHAR sz[261] = {};
    GetTempPathW(261, sz);
    m_csFolder = CXString(sz);
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kro) {
      m_vBoxes.push_back(kro);
      // A test sets m_iAnswer to the button it wants pressed; 0 leaves the box its default answer.
      return m_iAnswer != 0 ? m_iAnswer : plat::DefaultMessageBoxAnswer(kro.uType);
    });
    // Taken and dropped, so that a test counts only what it causes itself.
    plat::TakeShellExecutions();
    plat::TakeRecordedBeeps();
  }
  void TearDown() override {
    // A test that stopped at a failed assertion leaves the program running, and destroying a
    // joinable std::thread would terminate the whole process. The join also comes before the
    // presenter is removed, since the program may show a box until it ends and the presenter
    // refers to this fixture.
    if (m_oThread.joinable()) Close();
    plat::SetMessageBoxPresenter(nullptr);
    plat::SetPopupMenuChooser(nullptr);
    m_oRoot.Leave();
  }
  // No separator is added, because GetTempPathW returns a folder that ends in a backslash.
  CXString Path(const char16_t* psz) const { return m_csFolder + CXString(psz); }
  // Three persons (Ann smith, Bob, Cid) and the group Sales (Ann, Bob).
  CXString SampleBook(const char16_t* pszName = u"sample.qbk2") {
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    const CXString kcsPath = Path(pszName);
    // EXPECT and not ASSERT, which can only be used in a function returning void.
    EXPECT_TRUE(o.CreatePhonebook(kcsPath, true));
    EXPECT_TRUE(o.AddEntry(u"smith", u"+49 1", u"Org", u"555", u"s@x.org", u"7", false));
    EXPECT_TRUE(o.AddEntry(u"Bob", u"+49 2", u"", u"", u"", u"", false));
    EXPECT_TRUE(o.AddEntry(u"Cid", u"+49 3", u"", u"", u"", u"", false));
    CXString csGroup = u"Sales";
    int16_t sGroup = 0;
    EXPECT_TRUE(o.AddGroup(csGroup, &sGroup, false));
    EXPECT_TRUE(o.AddEntryToGroup(sGroup, CXString(u"smith"), CXString(u"+49 1")));
    EXPECT_TRUE(o.AddEntryToGroup(sGroup, CXString(u"Bob"), CXString(u"+49 2")));
    // The main list shows this book as Bob, Cid, [Sales], smith; tests rely on these rows, 0 to 3.
    o.ClosePhonebook();
    return kcsPath;
  }
  void Start(const CXString& krcsLine) {
    // The line is captured by value because the caller's string may be a temporary that is gone
    // before the thread reads it.
    m_oThread = std::thread([this, krcsLine] { m_iExit = FaxdeskMain(GetModuleHandleW(nullptr), krcsLine); });
    m_hMain = m_oRobot.WaitForDialog(103);
    ASSERT_NE(nullptr, m_hMain);
  }
  // The -t option puts the program in fixed book mode, where New, Open and Save As are refused.
  void StartWith(const CXString& krcsBook) { Start(CXString(u" -f \"") + krcsBook + CXString(u"\" -t \"x\"")); }
  void Close() {
    if (m_hMain != nullptr) PostMessageW(m_hMain, WM_COMMAND, MAKEWPARAM(1408, BN_CLICKED), 0);
    // Returns once FaxdeskMain has returned, so m_iExit is set and the program's work on the book
    // is over.
    m_oThread.join();
    m_hMain = nullptr;
  }
  // A click that may open a modal dialog goes through the queue.
  void PostClick(HWND hDlg, int iId) { PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(iId, BN_CLICKED), 0); }
  HWND List(HWND hDlg, int iId = 1045) { return GetDlgItem(hDlg, iId); }
  // Reads one column of every row as displayed, at most 99 characters each; groups therefore
  // appear in brackets.
  static std::vector<std::u16string> Rows(HWND hList, int iColumn = 0) {
    std::vector<std::u16string> v;
    const int kc = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < kc; ++i) {
      WCHAR sz[100] = {};
      LVITEMW item{};
      item.iSubItem = iColumn;
      item.pszText = sz;
      item.cchTextMax = 100;
      SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      v.emplace_back(sz);
    }
    return v;
  }
  static int RowOf(HWND hList, const std::u16string& krs) {
    const auto kv = Rows(hList);
    for (size_t i = 0; i < kv.size(); ++i)
      if (kv[i] == krs) return static_cast<int>(i);
    // No row has this text; with duplicates the first one is returned.
    return -1;
  }
  // Opens the book with a PhonebookDB of its own, apart from the program's. A book that cannot be
  // opened gives an empty list, the same as one without entries.
  FaxRecipientList BookEntries(const CXString& krcsPath) {
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    FaxRecipientList v;
    if (o.OpenPhonebook(krcsPath, true)) {
      o.SetPhonebookFilter(CXString());
      o.LoadPhonebook(v, true);
    }
    return v;
  }
  // The program started on a shared sample book's line copies smith into
  // the personal book "personal.pb" and closes: that book's entries.
  FaxRecipientList CopySmith(const CXString& krcsLine) {
    Start(krcsLine);
    EXPECT_EQ(U(TextResourceLoader::LoadStringW(2579)), m_oRobot.Text(m_hMain)) << "shared: read-only";
    plat::SelectListRows(List(m_hMain), {3});  // smith
    EXPECT_TRUE(m_oRobot.IsEnabled(m_hMain, 1410));
    PostClick(m_hMain, 1410);
    plat::WaitForQueue(m_hMain);
    // The personal book is read only after the program has ended.
    Close();
    return BookEntries(Path(u"personal.pb"));
  }
  static std::string PngPath(const std::string& krsName) {
    return (ordantest::ThisProgram().parent_path() / ("faxdesk-" + krsName + ".png")).string();
  }

  ordantest::FreshPlatformRoot m_oRoot;
  plat::DialogRobot m_oRobot;
  CXString m_csFolder;
  std::thread m_oThread;
  HWND m_hMain = nullptr;
  // Stays -1 until the program's entry returns.
  int m_iExit = -1;
  int m_iAnswer = 0;
  std::vector<plat::MessageBoxRequest> m_vBoxes;
};

}  // namespace faxdesktest
