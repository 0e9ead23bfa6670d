/*
 * Runs the program on a thread of its own and checks its main window from outside: list order,
 * painting, stored size, command line, help, dropped files, shared drives, conversion of old
 * books, system menu and About box. The tests make a book, start the program on it, drive it by
 * window messages and read back windows, pixels, registry values or the shell calls it made.
 * Posted input is handled on the other thread, so WaitForQueue or a wait for a dialog has to come
 * before its effect is read. Where a test starts the program several times, Close ends one run
 * before the next.
 */
#include <filesystem>
#include <fstream>

#include "DialogWords.h"
#include "FaxdeskFixture.h"
#include "NetworkInterfaces.h"
#include "PlatformThreads.h"
#include "Registry.h"
#include "UiMenus.h"
#include "UiPainting.h"
#include "UiSystemMenu.h"

namespace faxdesktest {

namespace {
// Answers 0 both for a key that cannot be opened and for a value that is not there, since dw
// starts at 0; a comparison with a real size then fails.
DWORD StoredSize(const char16_t* pszValue) {
  HKEY hKey = nullptr;
  const CXString kcsKey = CXString(u"Software\\Ordan\\") + TextResourceLoader::LoadStringW(3182);
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kcsKey.GetLpcwstr(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return 0;
  DWORD dw = 0, cb = sizeof dw, dwType = 0;
  RegQueryValueExW(hKey, pszValue, nullptr, &dwType, reinterpret_cast<BYTE*>(&dw), &cb);
  RegCloseKey(hKey);
  return dw;
}
void SetHelpPath(const CXString& krcs) {
  HKEY hKey = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"PhoneBookAppHelpPath", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, &hKey, nullptr));
  // REG_SZ data is counted in bytes and includes the closing zero: a path of 10 characters is
  // written as 22 bytes.
  RegSetValueExW(hKey, u"HelpPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(krcs.GetLpcwstr()),
                 static_cast<DWORD>((krcs.GetLength() + 1) * sizeof(WCHAR)));
  RegCloseKey(hKey);
}
}  // namespace

TEST_F(FaxdeskTest, ListsTheBookSortedAndSortsByHeaderClicks) {
  StartWith(SampleBook());
  const HWND khList = List(m_hMain);
  EXPECT_EQ((std::vector<std::u16string>{u"Bob", u"Cid", u"[Sales]", u"smith"}), Rows(khList))
      << "brackets and case do not count";
  EXPECT_EQ((std::vector<std::u16string>{u"+49 2", u"+49 3", u"", u"+49 1"}), Rows(khList, 1));
  const std::vector<std::u16string> kvUp = Rows(khList);
  const std::vector<std::u16string> kvDown(kvUp.rbegin(), kvUp.rend());
  // The list starts sorted upwards, yet the first header click leaves it so; only the second turns
  // it round, and the third turns it back.
  for (const auto* kpv : {&kvUp, &kvDown, &kvUp}) {
    plat::ClickListColumn(khList, 0);
    EXPECT_EQ(*kpv, Rows(khList));
  }
  EXPECT_EQ(U(TextResourceLoader::LoadStringW(1707)), m_oRobot.Text(m_hMain));
  EXPECT_TRUE(m_oRobot.IsEnabled(m_hMain, 1398));
  EXPECT_TRUE(m_oRobot.SaveAsPng(m_hMain, PngPath("main")));
}

TEST_F(FaxdeskTest, TheMainPictureShowsTheHeaderTheRowsAndTheSelection) {
  StartWith(SampleBook());
  const HWND khList = List(m_hMain);
  plat::SelectListRows(khList, {1});
  ASSERT_TRUE(m_oRobot.SaveAsPng(m_hMain, PngPath("main-rows")));
  RECT rcDlg{}, rcList{};
  GetWindowRect(m_hMain, &rcDlg);
  GetWindowRect(khList, &rcList);
  // PaintedPixel is asked in pixels from the corner of the whole dialog window, so the dialog's
  // screen position is taken off the list's.
  const int kx = rcList.left - rcDlg.left, ky = rcList.top - rcDlg.top;
  const int kcxName = static_cast<int>(SendMessageW(khList, LVM_GETCOLUMNWIDTH, 0, 0));
  const int kcxList = rcList.right - rcList.left;
  // Pixels of one colour class in a band of the list (header 20 pixels, rows 17).
  auto count = [&](int iTop, int iBottom, int iRight, auto fnIs) {
    int c = 0;
    for (int y = ky + iTop + 1; y < ky + iBottom - 1; ++y)
      for (int x = kx + 2; x < kx + iRight - 2; ++x) c += fnIs(plat::PaintedPixel(m_hMain, x, y)) ? 1 : 0;
    return c;
  };
  auto dark = [](COLORREF cr) { return GetRValue(cr) < 0x60 && GetGValue(cr) < 0x60 && GetBValue(cr) < 0x60; };
  const COLORREF kcrHighlight = GetSysColor(COLOR_HIGHLIGHT);
  auto highlight = [&](COLORREF cr) { return cr == kcrHighlight; };
  EXPECT_GT(count(0, 20, kcxName, dark), 0) << "the header's title";
  struct Band {
    int iRow;
    bool fText, fSelected;
  };
  // Row 1 is selected, so its text is painted in the highlight text colour and does not count as
  // dark. The book has four entries, so band 4 lies below the last one and must show neither text
  // nor highlight.
  for (const Band& k : {Band{0, true, false}, Band{1, false, true}, Band{2, true, false}, Band{3, true, false},
                        Band{4, false, false}}) {
    const int kiTop = 20 + k.iRow * 17;
    // 15 of the 17 lines in a band are counted, each at most kcxList - 4 pixels wide, so a single
    // highlighted line cannot pass the second check and a filled row does.
    EXPECT_EQ(k.fText, count(kiTop, kiTop + 17, kcxName, dark) > 0) << "row " << k.iRow;
    // Full-row select: the highlight reaches past the name column.
    EXPECT_EQ(k.fSelected, count(kiTop, kiTop + 17, kcxList, highlight) > kcxList) << "row " << k.iRow;
  }
  const COLORREF kcrHighlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  EXPECT_GT(count(37, 54, kcxName, [&](COLORREF cr) { return cr == kcrHighlightText; }), 0) << "the selected row's text";
}

// Each bitmap button shows its picture over its face: the mark in ink
// while enabled, in grey while disabled.
TEST_F(FaxdeskTest, TheBitmapButtonsShowTheirPictures) {
  StartWith(SampleBook());
  const HWND khList = List(m_hMain);
  plat::SelectListRows(khList, {0});
  ASSERT_TRUE(m_oRobot.SaveAsPng(m_hMain, PngPath("main-buttons")));
  RECT rcDlg{};
  GetWindowRect(m_hMain, &rcDlg);
  auto ink = [](COLORREF cr) { return GetBValue(cr) > GetRValue(cr) + 40; };
  auto grey = [](COLORREF cr) { return GetRValue(cr) == 140 && GetGValue(cr) == 140 && GetBValue(cr) == 140; };
  for (int iId : {1397, 1398, 1399, 1400, 1409, 9}) {
    const HWND kh = GetDlgItem(m_hMain, iId);
    ASSERT_NE(kh, nullptr) << iId;
    RECT rc{};
    GetWindowRect(kh, &rc);
    const bool kfEnabled = IsWindowEnabled(kh) != FALSE;
    int c = 0;
    // Three pixels on each side are left out to keep the button's frame from counting as its
    // picture.
    for (int y = rc.top - rcDlg.top + 3; y < rc.bottom - rcDlg.top - 3; ++y)
      for (int x = rc.left - rcDlg.left + 3; x < rc.right - rcDlg.left - 3; ++x) {
        const COLORREF kcr = plat::PaintedPixel(m_hMain, x, y);
        c += (kfEnabled ? ink(kcr) : grey(kcr)) ? 1 : 0;
      }
    EXPECT_GT(c, 6) << "button " << iId << (kfEnabled ? " enabled" : " disabled");
  }
}

// The second run is the point: the registry already holds 600 by 400 from the first, yet the
// window must open at 374 by 288 again. The stored size is read after Close, since closing writes
// it.
TEST_F(FaxdeskTest, ClosingStoresTheSizeAndTheNextStartHasItsOwnAgain) {
  for (int iRun = 0; iRun < 2; ++iRun) {
    StartWith(SampleBook());
    RECT rc{};
    GetWindowRect(m_hMain, &rc);
    EXPECT_EQ(374, rc.right - rc.left);
    EXPECT_EQ(288, rc.bottom - rc.top);
    MoveWindow(m_hMain, 0, 0, 600, 400, FALSE);
    Close();
    EXPECT_EQ(0, m_iExit);
    EXPECT_EQ(600u, StoredSize(u"InitSize_X"));
    EXPECT_EQ(400u, StoredSize(u"InitSize_Y"));
  }
}

TEST_F(FaxdeskTest, TheCommandLineSetsFixedBookModeAndTheHelpPath) {
  const CXString kcsBook = SampleBook();
  std::filesystem::create_directories(plat::ToHostPath(Path(u"help").GetLpcwstr()));
  const CXString kcsHelpFile = Path(u"help\\wi_fax_phonebook.htm");
  { std::ofstream(plat::ToHostPath(kcsHelpFile.GetLpcwstr())) << "help"; }
  // %s stands for the topic; with wi_fax_phonebook it gives the file made above, which has to
  // exist because a help file that is not there is not opened.
  SetHelpPath(Path(u"help\\%s.htm"));
  // The cases that carry -t are the ones expecting fixed mode, in either order of the options.
  // Blanks inside the quotes round the book's name are dropped, so the padded name still lists its
  // four entries.
  struct {
    CXString csLine;
    bool fBook;    // the book is listed
    bool fFixed;   // New, Open and Save As greyed
    bool fHelp;    // the registry's help path is used
  } kaCases[] = {
      {CXString(u" -f \"") + kcsBook + CXString(u"\" -t \"x\""), true, true, true},
      {CXString(u" -t \"x\" -f \"") + kcsBook + CXString(u"\""), true, true, true},
      {CXString(u" -f \"  ") + kcsBook + CXString(u"  \""), true, false, true},
      // Unquoted, a name without blanks is a word all the same.
      {CXString(u" -f ") + kcsBook, true, false, true},
      // No value: no book, no other option read.
      {CXString(u" -f"), false, false, false},
  };
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(N(U(kro.csLine)));
    Start(kro.csLine);
    EXPECT_EQ(kro.fBook ? 4u : 0u, Rows(List(m_hMain)).size());
    EXPECT_EQ(kro.fBook, m_oRobot.IsEnabled(m_hMain, 1398)) << "new entry";
    std::vector<bool> vGreyed;
    // The chooser stands in for the user when the menu pops up: it notes which entries are greyed
    // and answers 0, so no command follows. It fills vGreyed while the program handles the posted
    // click, so vGreyed is read only after WaitForQueue.
    plat::SetPopupMenuChooser([&](HMENU h, POINT) -> UINT {
      for (int i = 0; i < GetMenuItemCount(h); ++i) vGreyed.push_back((GetMenuState(h, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0);
      return 0;
    });
    PostClick(m_hMain, 1409);
    plat::WaitForQueue(m_hMain);
    ASSERT_EQ(5u, vGreyed.size());
    EXPECT_EQ(kro.fFixed, static_cast<bool>(vGreyed[1])) << "open";
    EXPECT_EQ(!kro.fBook, static_cast<bool>(vGreyed[4])) << "export";
    plat::PressQueuedKey(m_hMain, VK_F1, false);
    const auto kvShell = plat::TakeShellExecutions();
    ASSERT_EQ(kro.fHelp ? 1u : 0u, kvShell.size());
    if (kro.fHelp) {
      EXPECT_EQ(u"open", kvShell[0].strVerb);
      EXPECT_EQ(U(kcsHelpFile), kvShell[0].strFile);
    }
    Close();
  }
}

// Only the first %s is replaced by the topic and the rest is plain text: "%s%s" becomes
// "wi_fax_phonebook%s", and "%d%n" stays as it is. Used as a printf format, the same texts would
// read arguments that were never passed. The path under nohelp opens nothing because no such file
// exists, the ftp address because of its scheme.
TEST_F(FaxdeskTest, HelpTopicsAreTextAndOnlyWebAddressesOrHelpFilesOpen) {
  const CXString kcsBook = SampleBook();
  struct {
    const char16_t* pszHelp;
    const char16_t* pszOpened;  // null: nothing opened
  } kaCases[] = {
      {u"https://help.example/%s?x=%d%n", u"https://help.example/wi_fax_phonebook?x=%d%n"},
      {u"http://help.example/%s%s", u"http://help.example/wi_fax_phonebook%s"},
      {u"C:\\nohelp\\%s.htm", nullptr},
      {u"ftp://help.example/%s", nullptr},
  };
  // With 1 the web addresses open; the last part sets 0 and gets the warning instead. Without this
  // setting the result would depend on the machine's own connection.
  NetworkInterfaces::SetInternetAccessForTesting(1);
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(N(kro.pszHelp));
    Start(CXString(u" -f \"") + kcsBook + CXString(u"\" -h \"") + CXString(kro.pszHelp) + CXString(u"\""));
    PostClick(m_hMain, 9);
    plat::WaitForQueue(m_hMain);
    const auto kvShell = plat::TakeShellExecutions();
    ASSERT_EQ(kro.pszOpened != nullptr ? 1u : 0u, kvShell.size());
    if (kro.pszOpened != nullptr) {
      EXPECT_EQ(std::u16string(kro.pszOpened), kvShell[0].strFile);
    }
    Close();
  }
  // A web address without internet access: the warning, nothing opened.
  NetworkInterfaces::SetInternetAccessForTesting(0);
  Start(CXString(u" -f \"") + kcsBook + CXString(u"\" -h \"http://help.example/%s\""));
  PostClick(m_hMain, 9);
  plat::WaitForQueue(m_hMain);
  EXPECT_TRUE(plat::TakeShellExecutions().empty());
  ASSERT_EQ(1u, m_vBoxes.size());
  EXPECT_EQ(U(TextResourceLoader::LoadStringW(1768)), m_vBoxes[0].strText);
  NetworkInterfaces::SetInternetAccessForTesting(-1);
}

TEST_F(FaxdeskTest, OneDroppedBookOpensAndTwoDoNothing) {
  StartWith(SampleBook());
  PhonebookDB o;
  o.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(o.CreatePhonebook(Path(u"other.qbk2"), true));
  ASSERT_TRUE(o.AddEntry(u"Zed", u"9", u"", u"", u"", u"", false));
  o.ClosePhonebook();
  // Both drops are accepted by the window; the four rows of the sample book show that two files
  // leave the open book alone.
  ASSERT_TRUE(plat::DropFiles(m_hMain, {U(Path(u"other.qbk2")), U(Path(u"sample.qbk2"))}));
  EXPECT_EQ(4u, Rows(List(m_hMain)).size());
  ASSERT_TRUE(plat::DropFiles(m_hMain, {U(Path(u"other.qbk2"))}));
  EXPECT_EQ((std::vector<std::u16string>{u"Zed"}), Rows(List(m_hMain)));
}

// The platform maps only drives C: (under its root) and Z: (the host's own
// files); Z: lies in the G-to-Z range the program counts as shared, so it
// stands for drive G beside a network share.
TEST_F(FaxdeskTest, ABookOnDriveGToZOrANetworkShareOpensWritableButCannotBeChanged) {
  const std::filesystem::path kpathHost =
      std::filesystem::temp_directory_path() / ("faxdesk-drive-z-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(kpathHost);
  const std::u16string kstrOnZ = plat::ToWindowsPath((kpathHost / "net.qbk2").string());
  ASSERT_EQ(u"Z:\\", kstrOnZ.substr(0, 3));
  std::filesystem::create_directories(plat::ToHostPath(u"\\\\server\\share\\"));
  for (const std::u16string& krstrBook : {std::u16string(u"\\\\server\\share\\net.qbk2"), kstrOnZ}) {
    SCOPED_TRACE(krstrBook == kstrOnZ ? "drive Z" : "network share");
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(o.CreatePhonebook(krstrBook.c_str(), true));
    ASSERT_TRUE(o.AddEntry(u"Ann", u"1", u"", u"", u"", u"", false));
    o.ClosePhonebook();
    StartWith(krstrBook.c_str());
    EXPECT_EQ(1u, Rows(List(m_hMain)).size());
    EXPECT_EQ(U(TextResourceLoader::LoadStringW(1707)), m_oRobot.Text(m_hMain)) << "not read-only";
    EXPECT_FALSE(m_oRobot.IsEnabled(m_hMain, 1398));
    EXPECT_FALSE(m_oRobot.IsEnabled(m_hMain, 1399));
    // With a row selected, a greyed delete button cannot be put down to an empty selection.
    plat::SelectListRows(List(m_hMain), {0});
    EXPECT_FALSE(m_oRobot.IsEnabled(m_hMain, 1400)) << "delete";
    Close();
  }
  std::error_code ec;
  std::filesystem::remove_all(kpathHost, ec);
}

TEST_F(FaxdeskTest, OldBooksAreConvertedOnlyWhenAskedAndNoTargetExists) {
  PhonebookDB o;
  o.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(o.CreatePhonebook(Path(u"old.pb"), false));
  ASSERT_TRUE(o.AddEntry(u"Ann", u"1", u"", u"", u"", u"", false));
  o.ClosePhonebook();
  // Declined: the old book is listed and stays editable.
  m_oThread = std::thread([this] {
    // Started by hand rather than by StartWith, because the question comes up before the main
    // window does and has to be answered first. m_iExit is written on this thread, so it holds the
    // exit code only after a join.
    m_iExit = FaxdeskMain(GetModuleHandleW(nullptr), CXString(u" -f \"") + Path(u"old.pb") + CXString(u"\""));
  });
  const HWND khAsk = m_oRobot.WaitForDialog(245);
  ASSERT_NE(nullptr, khAsk);
  EXPECT_TRUE(m_oRobot.SaveAsPng(khAsk, PngPath("convert")));
  m_oRobot.CloseBox(khAsk);
  m_oRobot.PressKey(khAsk, VK_ESCAPE);
  EXPECT_TRUE(IsWindowVisible(khAsk)) << "only Yes or No end it";
  m_oRobot.Click(khAsk, IDNO);
  m_hMain = m_oRobot.WaitForDialog(103);
  ASSERT_NE(nullptr, m_hMain);
  EXPECT_EQ((std::vector<std::u16string>{u"Ann"}), Rows(List(m_hMain)));
  EXPECT_TRUE(m_oRobot.IsEnabled(m_hMain, 1398));
  Close();
  EXPECT_FALSE(std::filesystem::exists(plat::ToHostPath(Path(u"old.qbk2").GetLpcwstr())));

  // A ".qbk2" of the same name beside it: no question.
  ASSERT_TRUE(o.CreatePhonebook(Path(u"old.qbk2"), true));
  o.ClosePhonebook();
  // The new "old.qbk2" is empty, so the row Ann shows that the old book itself was opened.
  StartWith(Path(u"old.pb"));
  EXPECT_EQ((std::vector<std::u16string>{u"Ann"}), Rows(List(m_hMain)));
  Close();
  // Removed again, because with it in place the program would not ask and the wait for dialog 245
  // below would fail.
  std::filesystem::remove(plat::ToHostPath(Path(u"old.qbk2").GetLpcwstr()));

  // Yes: the converted book is listed.
  m_oThread = std::thread([this] {
    m_iExit = FaxdeskMain(GetModuleHandleW(nullptr), CXString(u" -f \"") + Path(u"old.pb") + CXString(u"\""));
  });
  const HWND khYes = m_oRobot.WaitForDialog(245);
  ASSERT_NE(nullptr, khYes);
  m_oRobot.Click(khYes, IDYES);
  m_hMain = m_oRobot.WaitForDialog(103);
  ASSERT_NE(nullptr, m_hMain);
  EXPECT_EQ((std::vector<std::u16string>{u"Ann"}), Rows(List(m_hMain)));
  EXPECT_TRUE(std::filesystem::exists(plat::ToHostPath(Path(u"old.qbk2").GetLpcwstr())));
}

TEST_F(FaxdeskTest, TheSystemMenuEndsWithTheAboutItem) {
  StartWith(SampleBook());
  // FALSE returns the window's own menu as it stands; TRUE would reset it and lose the added item.
  HMENU hMenu = GetSystemMenu(m_hMain, FALSE);
  const int kc = GetMenuItemCount(hMenu);
  ASSERT_GE(kc, 2);
  EXPECT_EQ(16u, GetMenuItemID(hMenu, kc - 1));
  EXPECT_NE(0u, GetMenuState(hMenu, static_cast<UINT>(kc - 2), MF_BYPOSITION) & MF_SEPARATOR);
  // GetMenuState answers 0xFFFFFFFF for an item that is not there, and adding 1 wraps this to 0.
  // Every other state stays above 0, even the state 0 of a plain enabled item.
  EXPECT_NE(0u, GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND) + 1) << "the standard entries stay";
  ASSERT_TRUE(plat::ChooseSystemMenuItem(m_hMain, 16));
  const HWND khAbout = m_oRobot.WaitForDialog(100);
  ASSERT_NE(nullptr, khAbout);
  EXPECT_TRUE(m_oRobot.SaveAsPng(khAbout, PngPath("about")));
  m_oRobot.CloseBox(khAbout);
  EXPECT_TRUE(m_oRobot.WaitForClose(khAbout));
  EXPECT_FALSE(plat::ChooseSystemMenuItem(m_hMain, 17));
}

// The About box reads the user's language, as the menu item that opens it
// does: its caption and the program's name, from the text library.
TEST_F(FaxdeskTest, TheAboutBoxReadsTheUsersLanguage) {
  const struct {
    LANGID wLanguage;
    const char16_t* pszCaption;
    const char16_t* pszName;
  } kaCases[] = {{0x0409, u"About", u"Fax Phone Book"}, {0x0407, u"Info", u"Fax-Telefonbuch"}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.wLanguage);
    // Declared inside the loop, so its destructor runs after each language and also when an ASSERT
    // leaves the test early.
    uitest::UiLanguageReset oReset;
    // Set before the start, so the window and its About box are made under this language.
    plat::SetUILanguagesForTesting(k.wLanguage, k.wLanguage);
    StartWith(SampleBook());
    ASSERT_TRUE(plat::ChooseSystemMenuItem(m_hMain, 16));
    const HWND khAbout = m_oRobot.WaitForDialog(100);
    ASSERT_NE(nullptr, khAbout);
    EXPECT_EQ(m_oRobot.Text(khAbout), k.pszCaption);
    EXPECT_EQ(m_oRobot.Text(khAbout, 135), k.pszName);
    m_oRobot.CloseBox(khAbout);
    EXPECT_TRUE(m_oRobot.WaitForClose(khAbout));
    Close();
  }
}

}  // namespace faxdesktest
