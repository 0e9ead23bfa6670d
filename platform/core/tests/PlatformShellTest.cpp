#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "Identity.h"
#include "LastError.h"
#include "NarrowText.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "PlatformShell.h"
#include "PlatformTime.h"
#include "ShellOperation.h"
#include "TempPlatformRootTest.h"

namespace {

namespace fs = std::filesystem;

using ordantest::Narrow;

class PlatformShellTest : public TempPlatformRootTest {
 protected:
  void SetUp() override {
    TempPlatformRootTest::SetUp();
    fs::create_directories(m_c / "src" / "sub");
    std::ofstream(m_c / "src" / "a.txt") << "a";
    std::ofstream(m_c / "src" / "b.dat") << "bb";
    std::ofstream(m_c / "src" / "sub" / "c.txt") << "ccc";
    fs::create_directories(m_c / "outside");
    std::ofstream(m_c / "outside" / "keep.txt") << "keep";
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(m_c / "src" / "a.txt", fs::perms::owner_write, fs::perm_options::add, ec);
    TempPlatformRootTest::TearDown();
  }
  static int Run(UINT wFunc, const std::u16string& from, const std::u16string& to) {
    return ShellOperation(wFunc, from, to);
  }
};

TEST_F(PlatformShellTest, AttributesKeepReadOnlyHiddenAndSystem) {
  const char16_t* kFile = u"C:\\src\\a.txt";
  EXPECT_TRUE(PathFileExistsW(kFile));
  EXPECT_FALSE(PathFileExistsW(u"C:\\src\\none.txt"));
  EXPECT_FALSE(PathFileExistsW(u""));
  const DWORD kCases[] = {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                          FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_READONLY};
  for (DWORD dwSet : kCases) {
    SCOPED_TRACE(dwSet);
    ASSERT_TRUE(SetFileAttributesW(kFile, dwSet));
    const DWORD dwExpected = FILE_ATTRIBUTE_ARCHIVE | (dwSet & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    EXPECT_EQ(dwExpected, GetFileAttributesW(kFile));
  }
  EXPECT_FALSE(SetFileAttributesW(u"C:\\src\\none.txt", FILE_ATTRIBUTE_NORMAL));
}

TEST_F(PlatformShellTest, FileTimesOfAnOpenFile) {
  HANDLE h = CreateFileW(u"C:\\src\\b.dat", FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  FILETIME ftCreate{}, ftWrite{};
  ASSERT_TRUE(GetFileTime(h, &ftCreate, nullptr, &ftWrite));
  CloseHandle(h);
  FILETIME ftNow;
  GetSystemTimeAsFileTime(&ftNow);
  EXPECT_GT(ftWrite.dwHighDateTime, 0u);
  EXPECT_LE(CompareFileTime(&ftWrite, &ftNow), 0);
  EXPECT_LE(CompareFileTime(&ftCreate, &ftNow), 0);
  EXPECT_FALSE(GetFileTime(nullptr, &ftCreate, nullptr, nullptr));
}

TEST_F(PlatformShellTest, GuidTextsHaveTheirForms) {
  GUID a, b;
  ASSERT_EQ(S_OK, CoCreateGuid(&a));
  ASSERT_EQ(S_OK, CoCreateGuid(&b));
  EXPECT_NE(a, b);
  WCHAR sz[39];
  EXPECT_EQ(0, StringFromGUID2(a, sz, 38));
  ASSERT_EQ(39, StringFromGUID2(a, sz, 39));
  EXPECT_TRUE(std::regex_match(Narrow(sz), std::regex("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}")));
  char16_t* psz = nullptr;
  ASSERT_EQ(0, UuidToStringW(&a, &psz));
  EXPECT_TRUE(std::regex_match(Narrow(psz), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  RpcStringFreeW(&psz);
  EXPECT_EQ(nullptr, psz);
}

TEST_F(PlatformShellTest, DeleteRemovesTreesAndLinksButNeverWhatALinkLeadsTo) {
  fs::create_directory_symlink(m_c / "outside", m_c / "src" / "sub" / "link");
  EXPECT_EQ(0, Run(FO_DELETE, u"C:\\src", u""));
  EXPECT_FALSE(fs::exists(m_c / "src"));
  EXPECT_TRUE(fs::exists(m_c / "outside" / "keep.txt"));
  EXPECT_NE(0, Run(FO_DELETE, u"C:\\src", u""));
}

TEST_F(PlatformShellTest, CopyTakesFoldersFilesAndPatterns) {
  struct Case {
    const char16_t* pszFrom;
    const char16_t* pszTo;
    std::set<std::string> expected;  // below the destination
  } kCases[] = {
      {u"C:\\src\\*.*", u"C:\\d1", {"a.txt", "b.dat", "sub", "sub/c.txt"}},
      {u"C:\\src\\*.txt", u"C:\\d2", {"a.txt"}},
      {u"C:\\src", u"C:\\d3", {"a.txt", "b.dat", "sub", "sub/c.txt"}},
      {u"C:\\src\\b.dat", u"C:\\d4\\copy.dat", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Narrow(c.pszFrom) + " -> " + Narrow(c.pszTo));
    ASSERT_EQ(0, Run(FO_COPY, c.pszFrom, c.pszTo));
    const fs::path dest = plat::ResolveHostPath(c.pszTo);
    if (c.expected.empty()) {
      EXPECT_EQ(2u, fs::file_size(dest));
      continue;
    }
    std::set<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dest)) found.insert(fs::relative(e.path(), dest).string());
    EXPECT_EQ(c.expected, found);
  }
  EXPECT_NE(0, Run(FO_COPY, u"C:\\nothing", u"C:\\d5"));
}

// A delete or copy takes the caller's rights on every file and folder it
// reaches, as the file calls do: one refusal refuses the whole operation
// (ERROR_ACCESS_DENIED) before anything is deleted, copied or made.
TEST_F(PlatformShellTest, DeletesAndCopiesTakeTheCallersRightsOnEveryFile) {
  const plat::Identity kAdministrator = plat::Identity::Account(u"shell-admin", true);
  const plat::Identity kAlice = plat::Identity::Account(u"shell-alice", false);
  {
    plat::Identity::ThreadScope asAdministrator(kAdministrator);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Windows", nullptr));
    ASSERT_EQ(0, Run(FO_COPY, u"C:\\src", u"C:\\Windows\\tree"));
  }
  // A folder of a plain user's tree that only administrators may change.
  fs::create_directories(m_c / "mixed" / "locked");
  std::ofstream(m_c / "mixed" / "open.txt") << "o";
  std::ofstream(m_c / "mixed" / "locked" / "held.txt") << "h";
  plat::ObjectSecurity locked;
  locked.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}, {0, 0x3, 0x1200A9, u"S-1-5-32-545"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\mixed\\locked"), locked));
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\src\\sub\\c.txt"),
                                            plat::ObjectSecurity{true, {{0, 0, 0x1F01FF, u"S-1-5-32-544"}}}));
  struct Case {
    const char* pszWhat;
    UINT wFunc;
    const char16_t* pszFrom;
    const char16_t* pszTo;
  } kCases[] = {
      {"a system folder's tree is not deleted", FO_DELETE, u"C:\\Windows\\tree", u""},
      {"nor a tree holding a locked folder", FO_DELETE, u"C:\\mixed", u""},
      {"nothing is copied into a system folder", FO_COPY, u"C:\\outside", u"C:\\Windows\\copied"},
      {"nor over a file there", FO_COPY, u"C:\\outside\\keep.txt", u"C:\\Windows\\tree\\a.txt"},
      {"a file the user may not read is not copied", FO_COPY, u"C:\\src", u"C:\\mine"},
  };
  {
    plat::Identity::ThreadScope asAlice(kAlice);
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.pszWhat);
      EXPECT_EQ(int(ERROR_ACCESS_DENIED), Run(c.wFunc, c.pszFrom, c.pszTo));
    }
    // What the user may change it deletes and copies.
    EXPECT_EQ(0, Run(FO_COPY, u"C:\\outside", u"C:\\mine"));
    EXPECT_EQ(0, Run(FO_DELETE, u"C:\\mixed\\open.txt", u""));
  }
  EXPECT_TRUE(fs::exists(m_c / "Windows" / "tree" / "sub" / "c.txt"));
  EXPECT_TRUE(fs::exists(m_c / "mixed" / "locked" / "held.txt"));
  EXPECT_FALSE(fs::exists(m_c / "Windows" / "copied"));
  std::ifstream kept(m_c / "Windows" / "tree" / "a.txt");
  EXPECT_EQ("a", std::string(std::istreambuf_iterator<char>(kept), {}));
  EXPECT_TRUE(fs::exists(m_c / "mine" / "keep.txt"));
  EXPECT_FALSE(fs::exists(m_c / "mine" / "src"));
  EXPECT_FALSE(fs::exists(m_c / "mixed" / "open.txt"));
  // What a user copies below a folder with a descriptor takes what it passes on.
  fs::create_directories(m_c / "shared");
  plat::ObjectSecurity shared;
  shared.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}, {0, 0x0, 0x1200AF, u"S-1-5-32-545"},
                 {0, 0xB, 0x1F01FF, u"S-1-3-0"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\shared"), shared));
  {
    plat::Identity::ThreadScope asAlice(kAlice);
    ASSERT_EQ(0, Run(FO_COPY, u"C:\\outside", u"C:\\shared\\alice"));
  }
  plat::Identity::ThreadScope asBob(plat::Identity::Account(u"shell-bob", false));
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileW(u"C:\\shared\\alice\\keep.txt", GENERIC_READ, 7, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
}

TEST_F(PlatformShellTest, FoldersFollowTheBufferProtocol) {
  DWORD cb = 0;
  EXPECT_FALSE(GetColorDirectoryW(nullptr, nullptr, &cb));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  std::u16string s(cb / 2, u'\0');
  ASSERT_TRUE(GetColorDirectoryW(nullptr, s.data(), &cb));
  EXPECT_EQ(u"C:\\Windows\\System32\\spool\\drivers\\color", std::u16string(s.c_str()));
  WCHAR sz[MAX_PATH];
  EXPECT_EQ(10u, GetWindowsDirectoryW(sz, MAX_PATH));
  EXPECT_EQ(11u, GetWindowsDirectoryW(sz, 5));
}

}  // namespace
