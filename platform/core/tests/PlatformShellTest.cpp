#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "LastError.h"
#include "NarrowText.h"
#include "PlatformHandles.h"
#include "PlatformRoot.h"
#include "PlatformShell.h"
#include "PlatformTime.h"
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
    std::u16string f = from + u'\0', t = to + u'\0';
    SHFILEOPSTRUCTW op{};
    op.wFunc = wFunc;
    op.pFrom = f.c_str();
    op.pTo = to.empty() ? nullptr : t.c_str();
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;
    return SHFileOperationW(&op);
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
