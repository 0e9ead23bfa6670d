/*
 * Drives PhonebookDB with the real dialbook library on files in a temporary platform root. The
 * base fixture holds one ready object and can make books in the old formats, which the tests open,
 * list, filter and convert. Conversions are also cut short in a forked child, with results passed
 * back as exit codes. A second fixture starts from a small open book and tests deleting, renaming
 * and group membership. Message boxes are answered by a presenter function that records them, so a
 * test can check what the user was asked.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CodeModules.h"
#include "FreshPlatformRoot.h"
#include "DialogRobot.h"
#include "DialbookRecords.h"
#include "MessageBoxPresenter.h"
#include "OperatingSystem.h"
#include "PhonebookDB.h"
#include "PlatformFileAttributes.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformShell.h"
#include "PlatformVersion.h"
#include "OrdanUtilities.h"
#include "TextResourceLoader.h"

namespace phonebooktest {

std::u16string U(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr()); }
// Reads the whole file unchanged, so two snapshots can be compared byte for byte. A file that
// cannot be opened gives an empty string, which is why some callers first assert that the snapshot
// is not empty.
std::string FileBytes(const std::string& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The files of the folder whose name begins with the book's name (its
// parts included).
size_t BooksIn(const CXString& krcsFolder, const char16_t* pszName) {
  const std::string kstrName = plat::ToHostPath((krcsFolder + CXString(pszName)).GetLpcwstr());
  // Names are compared in lower case, so a file is counted whatever the case of its name on the
  // host. The cast matters because tolower is undefined for negative char values.
  const auto Lower = [](std::string str) {
    for (char& c : str) c = char(std::tolower(static_cast<unsigned char>(c)));
    return str;
  };
  const std::string kstrStem = Lower(std::filesystem::path(kstrName).filename().string());
  size_t n = 0;
  // rfind with position 0 is a test for a prefix: for "self.qbk2" both "self.qbk2" and
  // "self.qbk2.part" count, which gives 2.
  for (const auto& kr : std::filesystem::directory_iterator(std::filesystem::path(kstrName).parent_path()))
    if (Lower(kr.path().filename().string()).rfind(kstrStem, 0) == 0) ++n;
  return n;
}
template <size_t N>
void PhonebookCopy(WCHAR (&rsz)[N], const std::u16string& krstr) {
  // One unit is kept for the terminator, so longer text is cut: a field of 32 takes at most 31
  // units.
  const size_t n = std::min(krstr.size(), N - 1);
  std::copy_n(krstr.data(), n, rsz);
  rsz[n] = 0;
}

class PhonebookDBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("phonebook", u"faxuser", false));
    WCHAR sz[261] = {};
    GetTempPathW(261, sz);
    // GetTempPathW ends the folder with a backslash, so Path can append a bare file name.
    m_csFolder = CXString(sz);
    ASSERT_TRUE(m_oBook.Initialize(nullptr, CXString(), false)) << "dialbook.dll beside toolbase";
    ASSERT_TRUE(m_oBook.IsReady());
  }
  // The presenter goes first because the tests' functions capture local variables by reference,
  // and those are gone by now. The book is closed before its folder's root is left.
  void TearDown() override {
    plat::SetMessageBoxPresenter(nullptr);
    m_oBook.ClosePhonebook();
    m_oRoot.Leave();
  }
  CXString Path(const char16_t* pszName) const { return m_csFolder + CXString(pszName); }
  // An old release's book: multibyte ".pb" (format 1.0) or wide ".qbk"
  // (the wide format rewritten to 1.0).
  CXString OldBook(const char16_t* pszName, bool fWide) {
    // A separate object makes the book, so m_oBook has not touched it when a test starts. The
    // result lists three entries: two persons and the group "Team" with Ann as its only member.
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    const CXString kcsPath = Path(pszName);
    EXPECT_TRUE(o.CreatePhonebook(kcsPath, fWide));
    EXPECT_TRUE(o.AddEntry(u"Ann Smith", u"+49 1", u"Org", u"555", u"ann@x", u"7", false));
    EXPECT_TRUE(o.AddEntry(u"Bob Jones", u"+49 2", u"", u"", u"", u"", false));
    // AddGroup takes the name by reference and may write to it, so a variable is needed here.
    CXString csGroup = u"[Team]";
    int16_t sGroup = 0;
    EXPECT_TRUE(o.AddGroup(csGroup, &sGroup, false));
    EXPECT_TRUE(o.AddEntryToGroup(sGroup, CXString(u"Ann Smith"), CXString(u"+49 1")));
    // The book must be closed first, as the version is rewritten through the file's path and not
    // through this object.
    o.ClosePhonebook();
    if (fWide) {
      const HMODULE h = LoadLibraryExW((OrdanUtilities::getModulePath() + CXString(u"dialbook.dll")).GetLpcwstr(), nullptr, 0);
      using SetVersion = void (*)(LPCWSTR, uint8_t, uint8_t, int*);
      auto pfn = reinterpret_cast<SetVersion>(reinterpret_cast<void*>(GetProcAddress(h, "DbSetFormatVersion")));
      // Starting at -1 makes a missing export fail the check below, since only the call can set it
      // to 0.
      int iStatus = -1;
      if (pfn != nullptr) pfn(kcsPath.GetLpcwstr(), 1, 0, &iStatus);
      EXPECT_EQ(0, iStatus);
      FreeLibrary(h);
    }
    return kcsPath;
  }
  ordantest::FreshPlatformRoot m_oRoot;
  CXString m_csFolder;
  PhonebookDB m_oBook;
};

// Blanks separate the words, and each word becomes a lower-case prefix pattern. A pattern holds 31
// units at most: the 40 letters are cut to 31 and leave no room for the star.
TEST_F(PhonebookDBTest, FilterTextsBecomeLowerCasePatterns) {
  const CXString kcsLong(u'x', 40);
  struct {
    CXString csText;
    std::vector<std::u16string> vPatterns;
  } kaCases[] = {
      {u"  Ab   cD  ", {u"ab*", u"cd*"}},
      {u"", {}},
      {u"   ", {}},
      {u"Smith", {u"smith*"}},
      {kcsLong, {std::u16string(31, u'x')}},
  };
  for (const auto& kro : kaCases) {
    m_oBook.SetPhonebookFilter(kro.csText);
    ASSERT_EQ(kro.vPatterns.size(), m_oBook.GetFilterCount()) << U(kro.csText).size();
    for (size_t i = 0; i < kro.vPatterns.size(); ++i) EXPECT_EQ(kro.vPatterns[i], U(m_oBook.GetFilterPattern(i)));
  }
}

// Three formats in turn: multibyte, wide in the old version, and wide in the current one. Only the
// last has the higher limit of 2500 entries.
TEST_F(PhonebookDBTest, BooksOpenInTheirEncodingWithTheirLimits) {
  struct {
    const char16_t* pszName;
    bool fWide;
    bool fOld;
    int iLimit;
  } kaCases[] = {{u"old.pb", false, true, 1000}, {u"old.qbk", true, true, 1000}, {u"new.qbk2", true, false, 2500}};
  for (const auto& kro : kaCases) {
    const CXString kcsPath = kro.fOld ? OldBook(kro.pszName, kro.fWide) : Path(kro.pszName);
    if (!kro.fOld) {
      ASSERT_TRUE(m_oBook.CreatePhonebook(kcsPath, true));
      // The book just created is closed, so that the open below reads everything from the file.
      m_oBook.ClosePhonebook();
    }
    // The three-argument open starts with the mode of the last book.
    ASSERT_TRUE(m_oBook.OpenPhonebook(kcsPath, 0, false)) << kro.iLimit;
    EXPECT_EQ(kro.fWide, m_oBook.IsPhonebookUnicode());
    EXPECT_EQ(!kro.fOld, m_oBook.IsPhonebookLatestQBK());
    EXPECT_EQ(kro.iLimit, m_oBook.GetMaxEntryLimit());
    EXPECT_FALSE(m_oBook.isPhonebookReadOnly());
    EXPECT_TRUE(m_oBook.isPhonebookOpen());
    // The limit itself is the first full count: with 1000, a count of 999 still has room and 1000
    // has none.
    EXPECT_FALSE(m_oBook.isPhonebookFull(kro.iLimit - 1, true));
    EXPECT_TRUE(m_oBook.isPhonebookFull(kro.iLimit, false));
  }
}

TEST_F(PhonebookDBTest, EntriesGroupsAndMailboxes) {
  const CXString kcsPath = OldBook(u"list.pb", false);
  ASSERT_TRUE(m_oBook.OpenPhonebook(kcsPath, false));
  FaxRecipientList vList;
  m_oBook.SetPhonebookFilter(CXString());
  // The second argument decides whether groups are listed: false gives the two persons, true adds
  // the group.
  m_oBook.LoadPhonebook(vList, false);
  ASSERT_EQ(2u, vList.size());
  EXPECT_EQ(u"Ann Smith", std::u16string(vList[0]->szName));
  // The mailbox was stored as the text "7" and is listed as a number; empty text becomes 0.
  EXPECT_EQ(7u, vList[0]->dwMailbox);
  EXPECT_EQ(DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_ENTRY, vList[0]->iKind);
  EXPECT_EQ(0u, vList[1]->dwMailbox) << "an empty mailbox";
  // The list is replaced, not added to: three entries, not five.
  m_oBook.LoadPhonebook(vList, true);
  ASSERT_EQ(3u, vList.size());
  EXPECT_EQ(u"[Team]", std::u16string(vList[2]->szName)) << "stored without brackets, listed with them";
  EXPECT_EQ(DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP, vList[2]->iKind);
  // The text becomes the pattern "bob*", which matches without regard to case and drops Ann and
  // the group.
  m_oBook.SetPhonebookFilter(u"  BOB ");
  m_oBook.LoadPhonebook(vList, true);
  ASSERT_EQ(1u, vList.size());
  EXPECT_EQ(u"Bob Jones", std::u16string(vList[0]->szName));
  // A group is looked up by its stored name without brackets and with an empty fax number.
  EXPECT_TRUE(m_oBook.SetCurrentGroupId(vList.empty() ? 0 : static_cast<int16_t>(m_oBook.GetPhonebookEntryId(u"Team", u""))));
  EXPECT_EQ(1, m_oBook.GetGroupMemberCount());
  FaxRecipientList vMembers;
  m_oBook.LoadGroupMembers(vMembers);
  ASSERT_EQ(1u, vMembers.size());
  EXPECT_EQ(u"Ann Smith", std::u16string(vMembers[0]->szName));
  // The text has three digits: 7 is padded to "007", 1234 is cut to "123", and 0 means no mailbox
  // and gives no text.
  EXPECT_EQ(u"007", U(PhonebookDB::MailboxText(7)));
  EXPECT_EQ(u"", U(PhonebookDB::MailboxText(0)));
  EXPECT_EQ(u"123", U(PhonebookDB::MailboxText(1234)));
}

TEST_F(PhonebookDBTest, ANewBookTakesItsFormatsLimitAndIsNotFull) {
  struct {
    const char16_t* pszName;
    bool fWide;
    int iLimit;
  } kaCases[] = {{u"new.qbk2", true, 2500}, {u"new.pb", false, 1000}};
  for (const auto& kro : kaCases) {
    // A new object for each row, so the limit can only come from CreatePhonebook and not from a
    // book opened before.
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(o.CreatePhonebook(Path(kro.pszName), kro.fWide));
    EXPECT_EQ(kro.iLimit, o.GetMaxEntryLimit());
    // A limit left at 0 would report even this empty book as full.
    EXPECT_FALSE(o.isPhonebookFull(0, false));
    // No OpenPhonebook call comes before this: a created book is open and takes entries at once.
    ASSERT_TRUE(o.AddEntry(u"Ann", u"1", u"", u"", u"", u"", false));
    ASSERT_TRUE(o.AddEntry(u"Bob", u"2", u"", u"", u"", u"", false));
    FaxRecipientList v;
    o.SetPhonebookFilter(CXString());
    o.LoadPhonebook(v, false);
    EXPECT_EQ(2u, v.size()) << "listed without reopening";
  }
}

TEST_F(PhonebookDBTest, AnEmptyFaxMakesAGroupAndAnUnnamedGroupGetsAName) {
  ASSERT_TRUE(m_oBook.CreatePhonebook(Path(u"groups.qbk2"), true));
  ASSERT_TRUE(m_oBook.OpenPhonebook(Path(u"groups.qbk2"), false));
  EXPECT_TRUE(m_oBook.AddEntry(u"Sales", u"", u"", u"", u"", u"0", false));
  // The empty name goes in by reference and comes back filled with a generated one that ends in a
  // digit.
  CXString csName;
  int16_t sId = 0;
  ASSERT_TRUE(m_oBook.AddGroup(csName, &sId, false));
  EXPECT_NE(0, sId);
  EXPECT_FALSE(csName.IsEmpty());
  EXPECT_TRUE(csName.GetAt(csName.GetLength() - 1) >= u'0' && csName.GetAt(csName.GetLength() - 1) <= u'9');
  // "Sales" exists only through the AddEntry call above, so the refusal shows that groups made
  // either way share their names.
  CXString csAgain = u"Sales";
  EXPECT_FALSE(m_oBook.AddGroup(csAgain, &sId, false)) << "the name is taken";
  FaxRecipientList vList;
  m_oBook.SetPhonebookFilter(CXString());
  m_oBook.LoadPhonebook(vList, true);
  ASSERT_EQ(2u, vList.size());
  // Both entries are groups, so the empty fax number did not make a person called "Sales".
  for (const auto& krshpo : vList)
    EXPECT_EQ(DataModelIds::VAL_PRIV_UI_ZEVOZE_RECIPIENT_TYPE_PERSONAL_GROUP, krshpo->iKind);
}

TEST_F(PhonebookDBTest, OldBooksConvertBesideThemselvesAndAReadOnlyTargetStops) {
  const CXString kcsOld = OldBook(u"legacy.qbk", true);
  // SetPhonebook names the source without opening it here. After a successful conversion
  // GetPhonebook names the new file instead.
  m_oBook.SetPhonebook(kcsOld);
  ASSERT_TRUE(m_oBook.ConvertPhonebook(false));
  EXPECT_EQ(U(Path(u"legacy.qbk2")), U(m_oBook.GetPhonebook()));
  PhonebookDB oNew;
  oNew.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(oNew.OpenPhonebook(Path(u"legacy.qbk2"), false));
  EXPECT_TRUE(oNew.IsPhonebookLatestQBK());
  FaxRecipientList vList;
  oNew.SetPhonebookFilter(CXString());
  oNew.LoadPhonebook(vList, true);
  // Ann, Bob and the group, the same three that OldBook stored.
  ASSERT_EQ(3u, vList.size());
  EXPECT_TRUE(oNew.SetCurrentGroupId(static_cast<int16_t>(oNew.GetPhonebookEntryId(u"Team", u""))));
  EXPECT_EQ(1, oNew.GetGroupMemberCount()) << "members follow their group";
  oNew.ClosePhonebook();

  // A read-only target: the conversion stops with text 1004.
  std::vector<std::u16string> vBoxes;
  // From here each box is recorded and gets the platform's default answer, so the conversion below
  // runs without a user.
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kro) {
    vBoxes.push_back(kro.strText);
    return plat::DefaultMessageBoxAnswer(kro.uType);
  });
  const CXString kcsSecond = OldBook(u"second.qbk", true);
  const CXString kcsTarget = Path(u"second.qbk2");
  {
    PhonebookDB oTarget;
    oTarget.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(oTarget.CreatePhonebook(kcsTarget, true));
  }
  // The target already exists and cannot be written, so the refusal has to come from the target
  // and not from the source.
  ASSERT_TRUE(SetFileAttributesW(kcsTarget.GetLpcwstr(), FILE_ATTRIBUTE_READONLY));
  m_oBook.SetPhonebook(kcsSecond);
  EXPECT_FALSE(m_oBook.ConvertPhonebook(false));
  ASSERT_EQ(1u, vBoxes.size());
  EXPECT_EQ(U(TextResourceLoader::LoadStringW(1004)), vBoxes[0]);
}

// A conversion cut short (its disk full; here a file size limit) fails and
// leaves no book under the new name, which would pass for the converted
// one, and no part of one; the old book stays as it was.
TEST_F(PhonebookDBTest, AConversionCutShortLeavesNoNewBook) {
  const CXString kcsOld = OldBook(u"short.qbk", true);
  const std::string kstrOld = plat::ToHostPath(kcsOld.GetLpcwstr());
  const auto bytes = [](const std::string& krPath) {
    std::ifstream in(krPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string kstrBefore = bytes(kstrOld);
  // The source is set before the fork, so the child and the later conversion in this process start
  // from the same state.
  m_oBook.SetPhonebook(kcsOld);
  // The size limit is tried in a child process, because a lowered hard limit could not be raised
  // again for the tests that follow. The child works on its own copy of m_oBook.
  const pid_t kChild = fork();
  if (kChild == 0) {
    // By default this signal ends the process. When it is ignored, the write fails with an error
    // that the conversion has to handle.
    signal(SIGXFSZ, SIG_IGN);
    // Half the old book's size, so an old book of 8192 bytes would allow 4096 and the new one
    // cannot be written whole.
    const rlimit kSmall{rlim_t(kstrBefore.size() / 2), rlim_t(kstrBefore.size() / 2)};
    if (setrlimit(RLIMIT_FSIZE, &kSmall) != 0) _exit(3);
    // The exit code is the verdict: 0 for a conversion that failed as wanted, 1 for one that
    // succeeded, 3 when the limit could not be set. _exit leaves at once, so the child runs none
    // of the parent's test clean-up.
    _exit(m_oBook.ConvertPhonebook(false) ? 1 : 0);
  }
  int iStatus = 0;
  ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
  // WIFEXITED is needed too, so a child ended by a signal does not pass as a failed conversion.
  EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << "the conversion did not fail";
  const std::string kstrNew = plat::ToHostPath(Path(u"short.qbk2").GetLpcwstr());
  EXPECT_FALSE(std::filesystem::exists(kstrNew));
  EXPECT_FALSE(std::filesystem::exists(kstrNew + ".part"));
  EXPECT_EQ(kstrBefore, bytes(kstrOld));
  // Whole, the conversion takes the new name.
  ASSERT_TRUE(m_oBook.ConvertPhonebook(false));
  EXPECT_TRUE(std::filesystem::exists(kstrNew));
  EXPECT_FALSE(std::filesystem::exists(kstrNew + ".part"));
}

// An older book that already has the converted book's name is its own
// target: the conversion is refused with a word, and the book stays whole
// where replacing the target removed it.
TEST_F(PhonebookDBTest, AnOlderBookUnderTheConvertedNameIsRefusedAndKept) {
  // The texts must be there and hold the placeholder, or the comparison of the box's text with the
  // formatted one would prove little.
  ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  ASSERT_NE(std::u16string::npos, U(TextResourceLoader::LoadStringW(5388)).find(u"%s"));
  std::vector<plat::MessageBoxRequest> vBoxes;
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kro) {
    vBoxes.push_back(kro);
    // OK/Cancel questions are answered with OK, so if the conversion offered to replace the book,
    // it would be allowed to and the checks below would show the loss.
    return kro.uType & MB_OKCANCEL ? IDOK : plat::DefaultMessageBoxAnswer(kro.uType);
  });
  // The second name has its extension in upper case, so the source and target must be recognised
  // as one file without regard to case.
  for (const char16_t* kpszName : {u"self.qbk2", u"Upper.QBK2"}) {
    SCOPED_TRACE(std::u16string(kpszName).size());
    vBoxes.clear();
    const CXString kcsBook = OldBook(kpszName, true);
    const std::string kstrBook = plat::ToHostPath(kcsBook.GetLpcwstr());
    const std::string kstrBefore = FileBytes(kstrBook);
    ASSERT_FALSE(kstrBefore.empty());
    m_oBook.SetPhonebook(kcsBook);
    // Clears the error code, so the value checked below was set during the conversion.
    SetLastError(0);
    EXPECT_FALSE(m_oBook.ConvertPhonebook(false));
    EXPECT_EQ(DWORD(ERROR_FILE_EXISTS), GetLastError());
    // A refused conversion leaves the object on the old book.
    EXPECT_EQ(U(kcsBook), U(m_oBook.GetPhonebook()));
    ASSERT_EQ(1u, vBoxes.size());
    EXPECT_EQ(U(CXString::FormatString(TextResourceLoader::LoadStringW(5388), kcsBook)), vBoxes[0].strText);
    EXPECT_EQ(U(TextResourceLoader::LoadStringW(3808)), vBoxes[0].strCaption);
    // Compared inside EXPECT_TRUE, so a failure prints the message and not the bytes of two books.
    EXPECT_TRUE(kstrBefore == FileBytes(kstrBook)) << "the book changed";
    EXPECT_EQ(1u, BooksIn(m_csFolder, kpszName)) << "a part of a new book was left";
    PhonebookDB oKept;
    oKept.Initialize(nullptr, CXString(), false);
    // The untouched bytes are also opened as a book: still the old format, with its three entries.
    ASSERT_TRUE(oKept.OpenPhonebook(kcsBook, true));
    EXPECT_FALSE(oKept.IsPhonebookLatestQBK());
    FaxRecipientList vList;
    oKept.SetPhonebookFilter(CXString());
    oKept.LoadPhonebook(vList, true);
    EXPECT_EQ(3u, vList.size());
    oKept.ClosePhonebook();
    std::filesystem::remove(kstrBook);
  }
}

// A book under the converted name that the user agreed to replace is
// replaced only by a whole conversion: one cut short leaves it as it was.
TEST_F(PhonebookDBTest, AConversionCutShortKeepsTheBookItWouldReplace) {
  const CXString kcsOld = OldBook(u"replaced.qbk", true);
  const CXString kcsTarget = Path(u"replaced.qbk2");
  {
    PhonebookDB oTarget;
    oTarget.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(oTarget.CreatePhonebook(kcsTarget, true));
    // One entry that the old book lacks makes the two contents distinguishable: one entry before
    // the replacement, three after it.
    ASSERT_TRUE(oTarget.AddEntry(u"Zoe Ma", u"+49 9", u"", u"", u"", u"", false));
    oTarget.ClosePhonebook();
  }
  const std::string kstrOld = plat::ToHostPath(kcsOld.GetLpcwstr());
  const std::string kstrTarget = plat::ToHostPath(kcsTarget.GetLpcwstr());
  // Both files are recorded before the fork, as the failed conversion may change neither.
  const std::string kstrOldBefore = FileBytes(kstrOld), kstrTargetBefore = FileBytes(kstrTarget);
  ASSERT_FALSE(kstrTargetBefore.empty());
  int cAsked = 0;
  plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kro) {
    ++cAsked;
    return kro.uType & MB_OKCANCEL ? IDOK : plat::DefaultMessageBoxAnswer(kro.uType);
  });
  m_oBook.SetPhonebook(kcsOld);
  const pid_t kChild = fork();
  if (kChild == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit kSmall{rlim_t(kstrOldBefore.size() / 2), rlim_t(kstrOldBefore.size() / 2)};
    if (setrlimit(RLIMIT_FSIZE, &kSmall) != 0) _exit(3);
    const bool kfConverted = m_oBook.ConvertPhonebook(false);
    // cAsked grows only in the child's memory, so the count has to travel in the exit code: 0 for
    // a failure after exactly one question, 2 for a failure after any other number, 1 for a
    // conversion that succeeded.
    _exit(kfConverted ? 1 : cAsked == 1 ? 0 : 2);
  }
  int iStatus = 0;
  ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
  EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << "the conversion did not fail after asking once";
  EXPECT_TRUE(kstrTargetBefore == FileBytes(kstrTarget)) << "the book under the new name changed";
  EXPECT_TRUE(kstrOldBefore == FileBytes(kstrOld)) << "the old book changed";
  EXPECT_FALSE(std::filesystem::exists(kstrTarget + ".part"));
  // Whole, the conversion replaces it.
  ASSERT_TRUE(m_oBook.ConvertPhonebook(false));
  PhonebookDB oNew;
  oNew.Initialize(nullptr, CXString(), false);
  ASSERT_TRUE(oNew.OpenPhonebook(kcsTarget, true));
  FaxRecipientList vList;
  oNew.SetPhonebookFilter(CXString());
  oNew.LoadPhonebook(vList, true);
  // Three and not four: the entry "Zoe Ma" went with the replaced book, nothing was merged.
  EXPECT_EQ(3u, vList.size());
  oNew.ClosePhonebook();
}

// Opening falls back to read-only instead of failing, while ConvertPhonebook returns false and
// leaves no file under the new name.
TEST_F(PhonebookDBTest, AnUnwritableBookOpensReadOnlyAndIsNotConverted) {
  const CXString kcsOld = OldBook(u"locked.pb", false);
  ASSERT_TRUE(SetFileAttributesW(kcsOld.GetLpcwstr(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(m_oBook.OpenPhonebook(kcsOld, false));
  EXPECT_TRUE(m_oBook.isPhonebookReadOnly());
  m_oBook.SetPhonebook(kcsOld);
  EXPECT_FALSE(m_oBook.ConvertPhonebook(false));
  EXPECT_FALSE(std::filesystem::exists(plat::ToHostPath(Path(u"locked.qbk2").GetLpcwstr())));
}

// Two books whose headers agree (as many records, as many writes), opened
// one after the other on one thread: each lists its own entries, where the
// second listed the first's from the library's read-ahead, kept by the
// handle number the first's close gave back.
TEST_F(PhonebookDBTest, ABookOpenedAfterAnotherListsItsOwnEntries) {
  const struct {
    const char16_t* pszBook;
    const char16_t* pszName;
    const char16_t* pszFax;
  } kaBooks[] = {{u"first.qbk2", u"Ann Smith", u"+49 1"}, {u"second.qbk2", u"Bob Jones", u"+49 2"}};
  // Both books get the same steps, one creation and one added entry, which is what makes their
  // headers agree.
  for (const auto& kr : kaBooks) {
    PhonebookDB o;
    o.Initialize(nullptr, CXString(), false);
    ASSERT_TRUE(o.CreatePhonebook(Path(kr.pszBook), true));
    ASSERT_TRUE(o.AddEntry(kr.pszName, kr.pszFax, u"", u"", u"", u"", false));
    o.ClosePhonebook();
  }
  // The second round opens the first book again after the second, so each book is also read
  // straight after the other.
  for (int iRound = 0; iRound < 2; ++iRound) {
    for (const auto& kr : kaBooks) {
      // The two names have 10 and 11 units, so the trace shows 10 and 11 in the first round and 20
      // and 21 in the second.
      SCOPED_TRACE(std::u16string(kr.pszBook).size() + 10 * iRound);
      ASSERT_TRUE(m_oBook.OpenPhonebook(Path(kr.pszBook), true));
      FaxRecipientList vList;
      m_oBook.SetPhonebookFilter(CXString());
      m_oBook.LoadPhonebook(vList, true);
      ASSERT_EQ(1u, vList.size());
      EXPECT_EQ(std::u16string(kr.pszName), std::u16string(vList[0]->szName));
      EXPECT_EQ(std::u16string(kr.pszFax), std::u16string(vList[0]->szFaxNumber));
      // The close belongs to the test: it gives the handle number back before the next book is
      // opened.
      m_oBook.ClosePhonebook();
    }
  }
}

// A group's name goes into the new book as the old one stores it: the
// conversion took the listed name, bracketed and cut to the field, so a
// name of the field's 31 units lost its last one and a name with brackets
// of its own lost them. Its members follow it.
TEST_F(PhonebookDBTest, AConvertedGroupKeepsItsStoredName) {
  const std::u16string kstrLong = u"Regional Sales Team North-East";
  // The literal has 31 units plus its terminator, so the array has 32. This holds the first name
  // in the table at exactly the field's length.
  static_assert(sizeof(u"Regional Sales Team North-East1") / sizeof(char16_t) == 32);
  // In turn: a name that fills the field, one that ends in a bracketed part, one wholly in
  // brackets, and a plain one.
  const std::u16string kastrNames[] = {kstrLong + u"1", u"R&D [Berlin]", u"[Board]", u"Team"};
  for (const bool kfWide : {true, false}) {
    SCOPED_TRACE(kfWide ? "wide" : "multibyte");
    const CXString kcsOld = OldBook(kfWide ? u"named.qbk" : u"multibyte.pb", kfWide);
    {
      PhonebookDB o;
      o.Initialize(nullptr, CXString(), false);
      // OldBook leaves the file closed, so it is opened again to take the extra groups.
      ASSERT_TRUE(o.OpenPhonebook(kcsOld, false));
      for (const std::u16string& krstr : kastrNames) {
        if (krstr == u"Team") continue;  // the old book's own group, made by AddGroup
        // An empty fax number makes a group under the name as given.
        ASSERT_TRUE(o.AddEntry(krstr.c_str(), u"", u"", u"", u"", u"", false));
        // The id is looked up because AddEntry gives none back. Ids in use are above 0, so a group
        // that was not found stops the test here.
        const int16_t ksGroup = int16_t(o.GetPhonebookEntryId(krstr.c_str(), u""));
        ASSERT_GT(ksGroup, 0);
        // Each added group gets Bob as its one member; "Team" already has Ann.
        ASSERT_TRUE(o.AddEntryToGroup(ksGroup, CXString(u"Bob Jones"), CXString(u"+49 2")));
      }
      o.ClosePhonebook();
    }
    m_oBook.SetPhonebook(kcsOld);
    ASSERT_TRUE(m_oBook.ConvertPhonebook(false));
    PhonebookDB oNew;
    oNew.Initialize(nullptr, CXString(), false);
    // The path is read from m_oBook, since the conversion has moved it on to the new file.
    ASSERT_TRUE(oNew.OpenPhonebook(m_oBook.GetPhonebook(), true));
    FaxRecipientList vList;
    oNew.SetPhonebookFilter(CXString());
    oNew.LoadPhonebook(vList, true);
    // Two persons and four groups make six entries.
    EXPECT_EQ(2u + std::size(kastrNames), vList.size());
    for (const std::u16string& krstr : kastrNames) {
      SCOPED_TRACE(krstr.size());
      // The lookup uses the full stored name, so one that was cut to 30 units or had lost its
      // brackets would not be found.
      const int kiGroup = oNew.GetPhonebookEntryId(krstr.c_str(), u"");
      ASSERT_GT(kiGroup, 0) << "no group of that name";
      ASSERT_TRUE(oNew.SetCurrentGroupId(int16_t(kiGroup)));
      EXPECT_EQ(1, oNew.GetGroupMemberCount());
    }
    oNew.ClosePhonebook();
  }
}

// A book of three persons and one group (Ann and Bob members), open.
class PhonebookChangesTest : public PhonebookDBTest {
 protected:
  // Extends the base set-up and leaves the book open. The presenter comes last, so m_vBoxes starts
  // empty for the test.
  void SetUp() override {
    PhonebookDBTest::SetUp();
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    // Tests compare box texts with loaded ones, and two empty texts would agree without proving
    // anything.
    ASSERT_FALSE(TextResourceLoader::LoadStringW(538).IsEmpty());
    ASSERT_TRUE(m_oBook.CreatePhonebook(Path(u"changes.qbk2"), true));
    ASSERT_TRUE(m_oBook.OpenPhonebook(Path(u"changes.qbk2"), false));
    for (const char16_t* psz : {u"Ann", u"Bob", u"Cid"})
      ASSERT_TRUE(m_oBook.AddEntry(psz, CXString(psz) + CXString(u" 1"), u"", u"", u"", u"", false));
    CXString csGroup = u"Team";
    ASSERT_TRUE(m_oBook.AddGroup(csGroup, &m_sGroup, false));
    ASSERT_TRUE(m_oBook.AddEntryToGroup(m_sGroup, CXString(u"Ann"), CXString(u"Ann 1")));
    ASSERT_TRUE(m_oBook.AddEntryToGroup(m_sGroup, CXString(u"Bob"), CXString(u"Bob 1")));
    plat::SetMessageBoxPresenter([this](const plat::MessageBoxRequest& kro) {
      m_vBoxes.push_back(kro);
      // The answer is read when a box appears, so a test can change m_iAnswer between two calls.
      return m_iAnswer;
    });
    // Taking the beeps also clears them, so later counts include only the test's own.
    plat::TakeRecordedBeeps();
  }
  // A new listing on each call, with the filter emptied first: four entries at the start, three
  // persons and "[Team]".
  FaxRecipientList All() {
    FaxRecipientList v;
    m_oBook.SetPhonebookFilter(CXString());
    m_oBook.LoadPhonebook(v, true);
    return v;
  }
  // Names are compared as listed, so a group has to be given with its brackets. The result follows
  // the book's order, not that of the arguments.
  FaxRecipientList Named(std::initializer_list<const char16_t*> names) {
    FaxRecipientList vOut;
    for (const auto& krshpo : All())
      for (const char16_t* psz : names)
        if (std::u16string(krshpo->szName) == psz) vOut.push_back(krshpo);
    return vOut;
  }
  int16_t m_sGroup = 0;
  int m_iAnswer = IDOK;
  std::vector<plat::MessageBoxRequest> m_vBoxes;
};

TEST_F(PhonebookChangesTest, DeletingAsksOnceForSeveralAndForOneByName) {
  // The rows share one book, so their order counts: two cancelled deletions leave four entries,
  // deleting Cid leaves three, and deleting Ann and the group leaves only Bob.
  struct {
    std::vector<const char16_t*> vNames;
    int iAnswer;
    UINT uMessage;  // the question's text
    std::u16string strArgument;
    size_t cLeft;  // entries of the book afterwards
  } kaCases[] = {
      {{u"Ann", u"Bob"}, IDCANCEL, 4023, u"", 4},
      {{u"[Team]"}, IDCANCEL, 538, u"Team", 4},
      {{u"Cid"}, IDOK, 314, u"Cid", 3},
      {{u"Ann", u"[Team]"}, IDOK, 4023, u"", 1},
  };
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(static_cast<int>(kro.uMessage));
    m_iAnswer = kro.iAnswer;
    m_vBoxes.clear();
    FaxRecipientList vList;
    for (const char16_t* psz : kro.vNames) {
      FaxRecipientList v = Named({psz});
      ASSERT_EQ(1u, v.size());
      vList.push_back(v[0]);
    }
    std::vector<std::pair<int, bool>> vResults;
    // Each pair holds an index into vList and a flag that starts as false and turns true once that
    // entry is deleted.
    for (size_t i = 0; i < vList.size(); ++i) vResults.emplace_back(static_cast<int>(i), false);
    m_oBook.DeletePhonebookEntries(vList, vResults);
    // The list stays filled only when the question about several entries is cancelled. A single
    // entry leaves it empty, even when its deletion is cancelled.
    EXPECT_EQ(kro.iAnswer == IDCANCEL && kro.vNames.size() > 1, !vList.empty()) << "emptied after the walk";
    ASSERT_EQ(1u, m_vBoxes.size());
    EXPECT_EQ(static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2), m_vBoxes[0].uType);
    // An empty argument is found in any text, so this checks something only for the rows that name
    // a single entry.
    EXPECT_NE(std::u16string::npos, m_vBoxes[0].strText.find(kro.strArgument));
    // The caption changes with the question: 2034 for several entries, 3035 for a single one.
    EXPECT_EQ(U(TextResourceLoader::LoadStringW(kro.uMessage == 4023 ? 2034 : 3035)), m_vBoxes[0].strCaption);
    for (const auto& kroResult : vResults) EXPECT_EQ(kro.iAnswer == IDOK, kroResult.second);
    EXPECT_EQ(kro.cLeft, All().size());
  }
  // A recipient the book no longer has is skipped; the others go.
  FaxRecipientList vList = Named({u"Bob"});
  ASSERT_EQ(1u, vList.size());
  // A copy, because the list holds shared pointers and changing vList[0] itself would change Bob.
  auto shpoGone = OdqSharedPtr<FAX_RECIPIENT>::Make();
  *shpoGone = *vList[0];
  // Neither this id nor the name "Zed" is in the book.
  shpoGone->sId = 999;
  PhonebookCopy(shpoGone->szName, u"Zed");
  // The missing recipient goes first, so the walk has to continue past it to reach Bob.
  vList.insert(vList.begin(), shpoGone);
  std::vector<std::pair<int, bool>> vResults = {{0, false}, {1, false}};
  m_oBook.DeletePhonebookEntries(vList, vResults);
  EXPECT_FALSE(vResults[0].second);
  EXPECT_TRUE(vResults[1].second);
  // Bob was the last entry left by the table above.
  EXPECT_TRUE(All().empty());
}

TEST_F(PhonebookChangesTest, RenamesAndChangesWarnOnTakenNames) {
  ASSERT_TRUE(m_oBook.SetCurrentGroupId(m_sGroup));
  EXPECT_TRUE(m_oBook.ModifyGroupName(CXString())) << "an empty name changes nothing";
  CXString csOther = u"Other";
  int16_t sOther = 0;
  ASSERT_TRUE(m_oBook.AddGroup(csOther, &sOther, false));
  // ModifyGroupName works on the current group, so "Team" is chosen again after the other group
  // was made.
  ASSERT_TRUE(m_oBook.SetCurrentGroupId(m_sGroup));
  EXPECT_FALSE(m_oBook.ModifyGroupName(u"[Other]"));
  ASSERT_EQ(1u, m_vBoxes.size());
  EXPECT_EQ(U(TextResourceLoader::LoadStringW(3457)), m_vBoxes[0].strCaption);
  // One beep, from the refused rename alone.
  EXPECT_EQ(1u, plat::TakeRecordedBeeps().size());
  EXPECT_TRUE(m_oBook.ModifyGroupName(u"[Sales]"));
  EXPECT_EQ(1u, Named({u"[Sales]"}).size()) << "stored without the brackets";

  // A person renamed to a taken name and fax: status 18, title 3148.
  WPBE oEntry{};
  // Pairs with FreeFieldsMemory at the end of the test; oEntry is used for two changes in between.
  m_oBook.AllocFieldsMemory(&oEntry);
  ASSERT_EQ(0, m_oBook.GetPhonebookEntry(&oEntry, u"Cid", u"Cid 1", -1));
  EXPECT_EQ(-1, m_oBook.GetPhonebookEntry(static_cast<WPBE*>(nullptr), u"Cid", u"Cid 1", -1));
  // The entry read is Cid's, and its name and fax are now Ann's, so saving it would make a second
  // "Ann" with "Ann 1".
  PhonebookCopy(oEntry.szName, u"Ann");
  PhonebookCopy(oEntry.szFax, u"Ann 1");
  int iStatus = 0;
  m_oBook.ModifySelectedEntry(oEntry.sId, &oEntry, &iStatus);
  EXPECT_EQ(18, iStatus);
  // The boxes are not cleared in this test, so the second one belongs to this change.
  ASSERT_EQ(2u, m_vBoxes.size());
  EXPECT_EQ(U(TextResourceLoader::LoadStringW(3148)), m_vBoxes[1].strCaption);
  // Only the name changes; the fax is still "Ann 1". The change goes through, so a clash needs
  // both name and fax to be taken.
  PhonebookCopy(oEntry.szName, u"Dee");
  m_oBook.ModifySelectedEntry(oEntry.sId, &oEntry, &iStatus);
  EXPECT_EQ(0, iStatus);
  EXPECT_EQ(1u, Named({u"Dee"}).size());
  m_oBook.FreeFieldsMemory(&oEntry);
}

TEST_F(PhonebookChangesTest, TheCurrentGroupGainsLosesAndEmpties) {
  ASSERT_TRUE(m_oBook.SetCurrentGroupId(m_sGroup));
  // Asserted and not just expected, because asIds below has room for exactly two members.
  ASSERT_EQ(2, m_oBook.GetCurrentGroupSize());
  int16_t asIds[2] = {};
  m_oBook.GetCurrentGroupMemberIds(asIds);
  EXPECT_EQ(asIds[1], m_oBook.GetCurrentGroupEntryMember(1));
  // Members are numbered from 0, so 2 is one past the end and gives -1.
  EXPECT_EQ(-1, m_oBook.GetCurrentGroupEntryMember(2));
  EXPECT_NE(nullptr, m_oBook.GetCurrentGroupEntry());

  // Six texts: a person the book lacks is added first, then joins.
  EXPECT_TRUE(m_oBook.AddEntryToGroup(u"Eve", u"Eve 1", u"Org", u"555", u"e@x", u"12", false));
  // Ann, Bob and now Eve.
  EXPECT_EQ(3, m_oBook.GetCurrentGroupSize());
  EXPECT_TRUE(m_oBook.AddEntryToGroup(CXString(u"Cid"), CXString(u"Cid 1")));
  EXPECT_TRUE(m_oBook.AddEntryToGroup(CXString(u"Cid"), CXString(u"Cid 1"))) << "twice is one membership";
  EXPECT_EQ(4, m_oBook.GetCurrentGroupSize());
  // Without a fax number the text cannot be added as a person, so no membership is made either.
  EXPECT_FALSE(m_oBook.AddEntryToGroup(u"Nobody", u"", u"", u"", u"", u"", false));

  FaxRecipientList vMembers;
  m_oBook.LoadGroupMembers(vMembers);
  FaxRecipientList vRemove;
  for (const auto& krshpo : vMembers)
    if (std::u16string(krshpo->szName) == u"Ann" || std::u16string(krshpo->szName) == u"Eve") vRemove.push_back(krshpo);
  ASSERT_EQ(2u, vRemove.size());
  m_oBook.RemoveEntriesFromGroup(vRemove);
  // The count is the same by chance: Ann and Eve went in, and Bob and Cid, who remain, came back.
  ASSERT_EQ(2u, vRemove.size()) << "reloaded with the members left";
  EXPECT_EQ(2, m_oBook.GetCurrentGroupSize());

  // Returns the number of members removed, here the last two.
  EXPECT_EQ(2, m_oBook.ResetCurrentGroup());
  EXPECT_EQ(2, m_oBook.GetCurrentGroupSize()) << "the record is not read again";
  // Choosing the group again reads its record, and only then does the size drop to 0.
  ASSERT_TRUE(m_oBook.SetCurrentGroupId(m_sGroup));
  EXPECT_EQ(0, m_oBook.GetCurrentGroupSize());
  // Ann, Bob, Cid, Eve and the emptied group itself.
  EXPECT_EQ(5u, All().size()) << "persons stay in the book";
  m_oBook.RemoveGroupEntry();
  EXPECT_EQ(nullptr, m_oBook.GetCurrentGroupEntry());
  // vMembers still holds the four recipients loaded earlier, so the refusal comes from the missing
  // group and not from an empty list.
  EXPECT_FALSE(m_oBook.AddEntriesToGroup(vMembers));
}

}  // namespace phonebooktest
