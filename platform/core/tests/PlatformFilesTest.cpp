/*
 * Checks the Windows-style file and path calls, and the path mapping under them, against real
 * files in a scratch tree. The fixture points the platform's root at a new temporary folder, whose
 * drive_c stands for C:, and puts the root and both current folders back afterwards. Tests change
 * the tree on one side, through std::filesystem or the platform, and look at it from the other.
 * Look-ups in another letter case are put through up to three states of a folder: read, read after
 * its times settled, and watched. The root and the current folders belong to the whole process, so
 * two of these tests cannot run at once in one process.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "ScratchFolder.h"
#include "TempPlatformRootTest.h"

namespace {

namespace fs = std::filesystem;

// Data holds a file of five bytes, two empty files and an empty folder. The listing, size and
// attribute tests count on exactly these names, so adding one here changes what they expect.
class PlatformFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strOldRoot = plat::PlatformRoot::Get();
    std::string strTemplateTemplate = ordantest::TempTemplate("ordan-files-XXXXXX");
    // mkdtemp writes the name it chose over the X's in place, so it needs a writable buffer. The
    // string owns that buffer until m_root has copied the name.
    char* achTemplate = strTemplateTemplate.data();
    ASSERT_NE(nullptr, mkdtemp(achTemplate));
    m_root = achTemplate;
    plat::PlatformRoot::Set(m_root.string());
    m_c = m_root / "drive_c";
    fs::create_directories(m_c / "Data" / "Inner");
    // The temporary stream closes at the end of the statement, so the five bytes are in the file
    // before anything looks at it.
    std::ofstream(m_c / "Data" / "Report.TXT") << "12345";
    std::ofstream(m_c / "Data" / "notes.txt") << "";
    std::ofstream(m_c / "Data" / "readme") << "";
    // Kept because a test may move the host's current folder; the mapping test moves it to "/".
    ASSERT_NE(nullptr, getcwd(m_achCwd, sizeof(m_achCwd)));
  }
  void TearDown() override {
    EXPECT_TRUE(SetCurrentDirectoryW(u"C:\\"));  // the platform's first current folder
    ASSERT_EQ(0, chdir(m_achCwd));
    plat::PlatformRoot::Set(m_strOldRoot);
    fs::remove_all(m_root);
  }

  // Returns the names in the order the calls hand them out, so a test can check the order too. No
  // match gives an empty list.
  static std::vector<std::u16string> List(const char16_t* pattern) {
    std::vector<std::u16string> v;
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(pattern, &d);
    if (h == INVALID_HANDLE_VALUE) return v;
    // FindFirstFileW has already filled in the first match, so the name is taken before the next
    // one is asked for.
    do v.push_back(d.cFileName);
    while (FindNextFileW(h, &d));
    // Read before FindClose, which could change the last error. Any other error would mean that
    // the listing broke off early.
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
    EXPECT_TRUE(FindClose(h));
    return v;
  }

  // The steps of CaseInsensitiveLookupsSeeEveryLaterChangeToTheFolder, in a
  // fresh Data folder read anew or watched; fSettled: each change comes
  // after a read of the folder once its times settled.
  void LookupsSeeEveryLaterChange(bool fWatched, bool fSettled = false);
  // The cases of ACaseInsensitiveLookupFindsTheSmallestEntryThatFoldsToIt in
  // krFolder, asked for by their Windows folder krAsked.
  void LookupsFindTheSmallestEntry(const fs::path& krFolder, const std::u16string& krAsked);

  // Whether this process watches the host folder (its inotify watches, as
  // /proc lists them by inode).
  static bool Watched(const fs::path& folder) {
    // A folder that cannot be examined counts as not watched.
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return false;
    char achIno[32];
    // The number is printed in hex, as fdinfo shows it, with a space on both sides so that only a
    // whole field matches: " ino:1a " is not found in " ino:1a2 ".
    std::snprintf(achIno, sizeof achIno, " ino:%llx ", static_cast<unsigned long long>(st.st_ino));
    for (const auto& entry : fs::directory_iterator("/proc/self/fdinfo")) {
      std::ifstream in(entry.path());
      // The added space lets the field match at the end of a line too.
      for (std::string strLine; std::getline(in, strLine);)
        if (strLine.rfind("inotify wd:", 0) == 0 && (strLine + " ").find(achIno) != std::string::npos) return true;
    }
    return false;
  }

  // m_c is the host folder behind C:, from which the tests build the host paths they expect.
  fs::path m_root, m_c;
  std::string m_strOldRoot;
  char m_achCwd[4096];
};

TEST_F(PlatformFilesTest, FullPathNamesAreLexical) {
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Data\\Inner"));
  // The answers come from the text and the current folder, not from the disk: folders such as C:\A
  // need not exist. ".." stops at the drive or at the share, a drive letter comes back in upper
  // case, doubled slashes become one backslash and a trailing one stays. "C:rel" starts from C:'s
  // current folder, while D: has none here and starts from its top.
  const struct {
    const char16_t* in;
    const char16_t* out;
  } kCases[] = {
      {u"x.txt", u"C:\\Data\\Inner\\x.txt"},
      {u"..\\x.txt", u"C:\\Data\\x.txt"},
      {u".\\a\\.\\b\\..\\c", u"C:\\Data\\Inner\\a\\c"},
      {u"\\top", u"C:\\top"},
      {u"c:/A//B/", u"C:\\A\\B\\"},
      {u"C:\\..\\..\\x", u"C:\\x"},
      {u"C:", u"C:\\Data\\Inner"},
      {u"C:rel", u"C:\\Data\\Inner\\rel"},
      {u"D:rel", u"D:\\rel"},
      {u"\\\\server\\share\\a\\..\\b", u"\\\\server\\share\\b"},
      {u"Z:\\tmp", u"Z:\\tmp"},
  };
  for (const auto& c : kCases) {
    WCHAR awc[MAX_PATH];
    const DWORD n = GetFullPathNameW(c.in, MAX_PATH, awc, nullptr);
    // The string is built from the returned length, so a count that took in the terminator would
    // fail here as well.
    EXPECT_EQ(std::u16string(c.out), std::u16string(awc, n));
  }
  // Too small a buffer: the size needed, terminator included.
  WCHAR awcSmall[4];
  // C:\Data\Inner\x.txt has 19 characters, so 20 are needed. On success, as in the next call, the
  // count leaves the terminator out and is 19.
  EXPECT_EQ(20u, GetFullPathNameW(u"x.txt", 4, awcSmall, nullptr));
  WCHAR awc[MAX_PATH];
  LPWSTR pszPart = nullptr;
  ASSERT_EQ(19u, GetFullPathNameW(u"x.txt", MAX_PATH, awc, &pszPart));
  EXPECT_EQ(std::u16string(u"x.txt"), std::u16string(pszPart));
  // A path that ends in a backslash has no file part. The pointer still holds the one from the
  // call before, so this also shows that it is cleared.
  GetFullPathNameW(u"dir\\", MAX_PATH, awc, &pszPart);
  EXPECT_EQ(nullptr, pszPart);
  EXPECT_EQ(0u, GetFullPathNameW(u"", MAX_PATH, awc, nullptr));
}

TEST_F(PlatformFilesTest, CurrentDirectoryRoundTripsInWindowsForm) {
  ASSERT_TRUE(SetCurrentDirectoryW(u"c:\\data"));  // case differs from the disk
  WCHAR awc[MAX_PATH];
  const DWORD n = GetCurrentDirectoryW(MAX_PATH, awc);
  EXPECT_EQ(std::u16string(u"C:\\Data"), std::u16string(awc, n));
  // C:\Data has 7 characters, so a buffer of 7 is one too small and the call answers 8.
  EXPECT_EQ(n + 1, GetCurrentDirectoryW(n, awc));
  // A file cannot become the current folder, and its error differs from that of a missing name.
  EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\Data\\readme"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DIRECTORY), GetLastError());
  EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\missing"));
  // Neither refused call moved the current folder.
  EXPECT_EQ(n, GetCurrentDirectoryW(MAX_PATH, awc));
}

// The mapping and the file calls agree on every form, and a relative path
// resolves against the platform's current folder, under the root, wherever
// the host's current folder is.
TEST_F(PlatformFilesTest, MappingAndResolutionAgreeAndStayUnderTheRoot) {
  // With the host at "/", a relative path that wrongly used the host's current folder would show:
  // etc\passwd would become /etc/passwd instead of a path below Data.
  ASSERT_EQ(0, chdir("/"));
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Data"));
  const std::string root = m_root.string();
  // A path without a drive or server maps to nothing in ToHostPath, as only ResolveHostPath brings
  // in the current folder. ".." never climbs above the drive or the share, and ".." in place of a
  // server or share name is refused with an empty string. Z: stands for the host's whole file
  // system, so it leads out of the root, and D: leads nowhere.
  const struct {
    const char16_t* path;
    std::string mapped;    // ToHostPath: absolute forms only
    std::string resolved;  // ResolveHostPath
  } kCases[] = {
      {u"\\\\server\\share\\..\\..", root + "/unc/server/share", root + "/unc/server/share"},
      {u"\\\\server\\share\\a\\..\\..\\..\\b", root + "/unc/server/share/b", root + "/unc/server/share/b"},
      {u"//server/share/../x", root + "/unc/server/share/x", root + "/unc/server/share/x"},
      {u"\\\\server\\..\\x", "", ""},
      {u"\\\\..\\share\\x", "", ""},
      {u"\\\\server", root + "/unc/server", root + "/unc/server"},
      {u"C:\\..\\..\\etc", root + "/drive_c/etc", root + "/drive_c/etc"},
      {u"etc\\passwd", "", (m_c / "Data" / "etc" / "passwd").string()},
      {u"..\\..\\..\\..\\etc\\passwd", "", (m_c / "etc" / "passwd").string()},
      {u"\\etc", "", (m_c / "etc").string()},
      {u"report.txt", "", (m_c / "Data" / "Report.TXT").string()},
      {u"Z:\\etc", "/etc", "/etc"},
      {u"D:\\x", "", ""},
  };
  for (const auto& c : kCases) {
    // Narrowing each UTF-16 unit to a char is enough for the trace, as these paths are plain
    // ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    EXPECT_EQ(c.mapped, plat::ToHostPath(c.path));
    EXPECT_EQ(c.resolved, plat::ResolveHostPath(c.path));
  }
  // Only folders under the root become current.
  fs::create_directories(m_root / "unc" / "server" / "share");
  for (const char16_t* outside : {u"Z:\\tmp", u"Z:\\", u"D:\\"}) {
    EXPECT_FALSE(SetCurrentDirectoryW(outside));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  }
  // The share had to be made on the host first, since only a folder that exists can become
  // current.
  ASSERT_TRUE(SetCurrentDirectoryW(u"\\\\server\\share"));
  // The two ".." have nothing to climb, as the current folder is already the top of the share.
  EXPECT_EQ(root + "/unc/server/share/x", plat::ResolveHostPath(u"..\\..\\x"));
  WCHAR awc[MAX_PATH];
  EXPECT_EQ(std::u16string(u"\\\\server\\share"), std::u16string(awc, GetCurrentDirectoryW(MAX_PATH, awc)));
  char achHost[4096];
  // Changing the platform's current folder must not call chdir, which would move the whole
  // process.
  EXPECT_STREQ("/", getcwd(achHost, sizeof(achHost)));  // the host's stays where it was
}

TEST_F(PlatformFilesTest, LookupsFallBackToACaseInsensitiveMatch) {
  EXPECT_EQ(m_c / "Data" / "Report.TXT", fs::path(plat::ResolveHostPath(u"C:\\DATA\\report.txt")));
  // Where nothing matches, the folders take their case from the disk and the last name stays as
  // asked, so that a file made there gets the case its caller gave.
  EXPECT_EQ(m_c / "Data" / "NewFile", fs::path(plat::ResolveHostPath(u"C:\\data\\NewFile")));
  fs::create_directories(m_c / "Data" / "Inner" / "Deep");
  std::ofstream(m_c / "Data" / "Inner" / "Deep" / "Leaf.txt") << "";
  // With the lstat of what the path names: as found in other case, or none.
  const struct {
    const char16_t* pszPath;
    fs::path expected;
    // The file type bits alone; 0 means that nothing is there.
    mode_t type;
  } kaStats[] = {
      {u"C:\\DATA\\report.txt", m_c / "Data" / "Report.TXT", S_IFREG},
      {u"C:\\Data\\Report.TXT", m_c / "Data" / "Report.TXT", S_IFREG},
      {u"c:\\data\\INNER", m_c / "Data" / "Inner", S_IFDIR},
      {u"C:\\data\\NewFile", m_c / "Data" / "NewFile", 0},
      {u"C:\\None\\none.txt", m_c / "None" / "none.txt", 0},
      // Folders in other case some levels up, and what is missing below them.
      {u"C:\\DATA\\INNER\\DEEP\\leaf.TXT", m_c / "Data" / "Inner" / "Deep" / "Leaf.txt", S_IFREG},
      {u"C:\\Data\\inner\\Deep\\LEAF.txt", m_c / "Data" / "Inner" / "Deep" / "Leaf.txt", S_IFREG},
      {u"C:\\data\\Inner\\deep", m_c / "Data" / "Inner" / "Deep", S_IFDIR},
      {u"C:\\DATA\\Inner\\Deep\\Gone\\x.txt", m_c / "Data" / "Inner" / "Deep" / "Gone" / "x.txt", 0},
      {u"C:\\Data\\Inner\\Gone\\Deep\\Leaf.txt", m_c / "Data" / "Inner" / "Gone" / "Deep" / "Leaf.txt", 0},
      {u"C:\\Data\\Report.TXT\\x\\y", m_c / "Data" / "Report.TXT" / "x" / "y", 0},
  };
  // Names take the disk's case up to the first one that is missing, and stand as asked from there
  // on: C:\DATA\Inner\Deep\Gone\x.txt becomes Data/Inner/Deep/Gone/x.txt. A file in the middle of
  // a path ends the search in the same way.
  for (const auto& c : kaStats) {
    SCOPED_TRACE(c.expected);
    struct stat st;
    st.st_mode = 0777;
    EXPECT_EQ(c.expected, fs::path(plat::ResolveHostPath(c.pszPath, st)));
    EXPECT_EQ(c.type, st.st_mode & S_IFMT);
  }
  EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributesW(u"C:\\DATA\\REPORT.txt"));
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesW(u"c:\\data\\inner"));
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesW(u"C:\\"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(u"C:\\Data\\none.txt"));
  // The two errors tell where the path broke: the file is not found when only the last name is
  // missing, the path when a folder above it is.
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(u"C:\\None\\none.txt"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(u"C:\\data\\INNER\\None\\none.txt"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
  EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributesW(u"C:\\data\\INNER\\deep\\leaf.txt"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(u"Q:\\x"));
  // A new directory keeps the case it was given.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\data\\MixedCase", nullptr));
  EXPECT_TRUE(fs::is_directory(m_c / "Data" / "MixedCase"));
  // An existing folder in other case counts as the same name, so no second one appears beside it.
  EXPECT_FALSE(CreateDirectoryW(u"C:\\DATA\\mixedcase", nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_FALSE(CreateDirectoryW(u"C:\\Gone\\Child", nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
}

// Names outside ASCII match by the same folding as ASCII ones, also where a
// name folds to ASCII letters, and a folder's read takes the smallest of
// several matches.
TEST_F(PlatformFilesTest, NamesBeyondAsciiMatchInAnyCase) {
  const fs::path kFolder = m_c / "Names";
  fs::create_directories(kFolder);
  // Some literals are split because a hex escape takes in every hex digit that follows: the "e" of
  // "elvin" would become part of the escape. "rger" needs no split, as "r" is not a hex digit.
  for (const char* pszName : {"\xC3\x84rger.txt", "\xE2\x84\xAA" "elvin", "Stra\xC3\x9F" "e", "twin", "TWIN", "Twin"})
    std::ofstream(kFolder / pszName) << "";
  const struct {
    const char16_t* pszPath;
    const char* pszFound;  // null: none
  } kaCases[] = {
      {u"C:\\Names\\\u00E4RGER.TXT", "\xC3\x84rger.txt"},
      {u"C:\\Names\\\u00C4rger.txt", "\xC3\x84rger.txt"},
      {u"C:\\Names\\KELVIN", "\xE2\x84\xAA" "elvin"},
      {u"C:\\Names\\STRA\u00DFE", "Stra\xC3\x9F" "e"},
      {u"C:\\Names\\strasse", nullptr},
      {u"C:\\Names\\tWiN", "TWIN"},
      {u"C:\\Names\\\u00E4rger.tx", nullptr},
      {u"C:\\Names\\rger.txt", nullptr},
  };
  // KELVIN has six characters and the entry it finds has eight bytes, so a difference in byte
  // length does not rule a match out. Letters fold one for one, so "strasse" does not find the
  // name spelt with one letter for its "ss". Of twin, TWIN and Twin the smallest by bytes is TWIN,
  // as upper case sorts first in ASCII.
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszFound ? krCase.pszFound : "(none)");
    struct stat st;
    const fs::path kFound(plat::ResolveHostPath(krCase.pszPath, st));
    if (krCase.pszFound) {
      EXPECT_EQ(kFolder / krCase.pszFound, kFound);
      EXPECT_EQ(static_cast<mode_t>(S_IFREG), st.st_mode & S_IFMT);
    } else {
      EXPECT_EQ(0u, st.st_mode & S_IFMT);
    }
  }
}

// A name in another case finds the entry that folds to it, the smallest by
// bytes of several, among names of every kind: longer or shorter ones, ones
// that differ in their last character, and names with letters past ASCII;
// alike from a read of the folder, from the names a read of the settled
// folder keeps and from the names a watch keeps.
TEST_F(PlatformFilesTest, ACaseInsensitiveLookupFindsTheSmallestEntryThatFoldsToIt) {
  // Each mode has a folder of its own, so that names kept or a watch begun in one cannot answer
  // for the next.
  const struct {
    const char* pszMode;
    const char16_t* pszAsked;
    const char* pszFolder;
    bool fWatched, fSettled;
  } kaModes[] = {{"the folder read", u"C:\\Scan\\", "Scan", false, false},
                 {"the folder read after its times settled", u"C:\\Kept\\", "Kept", false, true},
                 {"the folder watched", u"C:\\Watched\\", "Watched", true, false}};
  for (const auto& krMode : kaModes) {
    SCOPED_TRACE(krMode.pszMode);
    const bool kfWatched = krMode.fWatched;
    const fs::path kFolder = m_c / krMode.pszFolder;
    fs::create_directories(kFolder);
    for (const char* name : {"report.txt", "Report.TXT", "Report.TX", "Report.TXT2", "Report.TXU", "\xC3\x84rger.txt",
                             "\xC3\xA4rger.TXT", "R\xC3\xA9sum\xC3\xA9", "plain", "\xE2\x84\xAA" "elvin.dat"})
      std::ofstream(kFolder / name) << "";
    const std::u16string kAsked = krMode.pszAsked;
    // Only misses bring a watch about. The loop asks for a name that is not there until the watch
    // shows, with a bound so that a watch that never comes fails the test instead of hanging it.
    // The modes without a watch skip the loop.
    for (int i = 0; kfWatched && !Watched(kFolder) && i < 100000; ++i)
      plat::ResolveHostPath((kAsked + u"none.txt").c_str());
    // This also makes sure that the reading modes are not watched, or they would test the wrong
    // path.
    ASSERT_EQ(kfWatched, Watched(kFolder));
    if (krMode.fSettled) {
      // One read of the settled folder keeps its names for the look-ups.
      ordantest::WaitUntilSettled(kFolder);
      plat::ResolveHostPath((kAsked + u"none.txt").c_str());
    }
    LookupsFindTheSmallestEntry(kFolder, kAsked);
  }
}

void PlatformFilesTest::LookupsFindTheSmallestEntry(const fs::path& krFolder, const std::u16string& krAsked) {
  const fs::path& kFolder = krFolder;
  // An exact name wins even over a smaller twin: "report.txt" finds itself, while "REPORT.txt"
  // finds Report.TXT, as "R" sorts before "r". Where the found name equals the asked one but no
  // such file exists, as with "report.t" or "plai", the look-up must miss: the start of a longer
  // name is no match.
  const struct {
    const char16_t* pszAsked;
    const char* found;
  } kCases[] = {
      {u"REPORT.txt", "Report.TXT"},      {u"report.tx", "Report.TX"},
      {u"REPORT.TXT2", "Report.TXT2"},    {u"report.txu", "Report.TXU"},
      {u"report.t", "report.t"},          {u"\u00C4RGER.txt", "\xC3\x84rger.txt"},
      {u"r\u00E9SUM\u00E9", "R\xC3\xA9sum\xC3\xA9"}, {u"PLAIN", "plain"},
      {u"plai", "plai"},                  {u"report.txt", "report.txt"},
      {u"KELVIN.DAT", "\xE2\x84\xAA" "elvin.dat"}, {u"kelvin.da", "kelvin.da"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.found);
    EXPECT_EQ(kFolder / c.found, fs::path(plat::ResolveHostPath((krAsked + c.pszAsked).c_str())));
  }
}

// A watched folder of many names (past the reads before watching) answers
// as a read would through names added and removed, in bulk and between two
// look-ups of one name.
TEST_F(PlatformFilesTest, AWatchedFolderOfManyNamesAnswersAsAReadWould) {
  const fs::path kFolder = m_c / "Many";
  fs::create_directories(kFolder);
  const auto Name = [](int i, bool fUpper) { return (fUpper ? "DOWNLOAD-" : "Download-") + std::to_string(i) + ".pdf"; };
  // Widening each char is right only because the names are ASCII. The folder is asked for in lower
  // case, so its own name has to be matched as well.
  const auto Asked = [](const std::string& krName) {
    return u"C:\\many\\" + std::u16string(krName.begin(), krName.end());
  };
  for (int i = 0; i < 6000; ++i) std::ofstream(kFolder / Name(i, false)) << "";
  ASSERT_EQ(kFolder / "new.prn", fs::path(plat::ResolveHostPath(Asked("new.prn").c_str())));
  // At most 100 further misses must be enough for a folder of this size, where the tests on small
  // folders allow 100000.
  for (int i = 0; !Watched(kFolder) && i < 100; ++i) plat::ResolveHostPath(Asked("new.prn").c_str());
  ASSERT_TRUE(Watched(kFolder));
  // What a read of the folder answers: the smallest entry by bytes that
  // equals the name in ASCII's other case, or the name as asked.
  const auto Read = [&](const std::string& krAsked) {
    // An independent answer from a plain listing, whose order is arbitrary, so each match is
    // compared with the best so far. It gives an exact name no preference over a smaller twin, as
    // the platform does; a step that asks for an exact name with a smaller twin would therefore
    // need another check.
    std::string strMatch;
    for (const auto& entry : fs::directory_iterator(kFolder)) {
      const std::string kName = entry.path().filename().string();
      // Equal sizes are also what keeps std::equal within krAsked, as it is given no end for it.
      if (kName.size() != krAsked.size() || (!strMatch.empty() && strMatch < kName)) continue;
      if (std::equal(kName.begin(), kName.end(), krAsked.begin(),
                     [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
        strMatch = kName;
    }
    return kFolder / (strMatch.empty() ? krAsked : strMatch);
  };
  // The steps build on one another and must keep their order: "new.prn" is missed first, so that
  // the file made next has to replace an answer already given.
  const struct Step {
    const char* pszChange;
    std::function<void()> change;
    std::string asked;
    std::string found;
  } kaSteps[] = {
      {"an exact name", [] {}, Name(17, false), Name(17, false)},
      {"in other case", [] {}, "download-4711.PDF", Name(4711, false)},
      {"a new name", [] {}, "new.prn", "new.prn"},
      {"made between two look-ups", [&] { std::ofstream(kFolder / "New.prn") << ""; }, "new.prn", "New.prn"},
      {"a smaller twin made", [&] { std::ofstream(kFolder / "NEW.PRN") << ""; }, "new.prn", "NEW.PRN"},
      {"the twin removed", [&] { fs::remove(kFolder / "NEW.PRN"); }, "NEW.prn", "New.prn"},
      {"removed", [&] { fs::remove(kFolder / "New.prn"); }, "new.prn", "new.prn"},
      {"renamed away", [&] { fs::rename(kFolder / Name(5, false), kFolder / "five"); }, Name(5, true), Name(5, true)},
      {"and found by its new name", [] {}, "FIVE", "five"},
      {"most names removed",
       [&] {
         // Removes names 100 to 5899, 5800 in one go and with no look-up between. Name 5950, asked
         // for in the last step, lies outside that range.
         for (int i = 100; i < 5900; ++i) fs::remove(kFolder / Name(i, false));
       },
       Name(2000, true), Name(2000, true)},
      {"and made again in other case",
       [&] {
         // The same numbers come back in upper case, so asking for Download-2000.pdf must now find
         // DOWNLOAD-2000.pdf.
         for (int i = 100; i < 5900; ++i) std::ofstream(kFolder / Name(i, true)) << "";
       },
       Name(2000, false), Name(2000, true)},
      {"a name kept through it all", [] {}, "DOWNLOAD-5950.PDF", Name(5950, false)},
  };
  for (const Step& krStep : kaSteps) {
    SCOPED_TRACE(krStep.pszChange);
    krStep.change();
    EXPECT_EQ(kFolder / krStep.found, fs::path(plat::ResolveHostPath(Asked(krStep.asked).c_str())));
    // Holds the table itself against the disk, so a wrong expectation can be told from a wrong
    // look-up.
    EXPECT_EQ(Read(krStep.asked), kFolder / krStep.found);
  }
  // Thirteen samples, from 0 to 5988: the first and the last kept their files throughout, and the
  // eleven between them were removed and made again in upper case.
  for (int i = 0; i < 6000; i += 499) {
    const std::string kAsked = "download-" + std::to_string(i) + ".PDF";
    SCOPED_TRACE(kAsked);
    EXPECT_EQ(Read(kAsked), fs::path(plat::ResolveHostPath(Asked(kAsked).c_str())));
  }
}

// A folder is read anew for its first misses and watched only after many:
// a watch makes the process's end wait for the kernel (about 10 ms), which
// a program that misses a few names must not pay.
TEST_F(PlatformFilesTest, AFolderIsWatchedOnlyAfterManyMisses) {
  const fs::path data = m_c / "Data";
  // Sixteen look-ups without an exact match, half of them finding another case and half finding
  // nothing, must not start a watch yet.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(data / "Report.TXT", fs::path(plat::ResolveHostPath(u"C:\\data\\report.txt")));
    EXPECT_EQ(data / "Missing.txt", fs::path(plat::ResolveHostPath(u"C:\\Data\\Missing.txt")));
  }
  EXPECT_FALSE(Watched(data));
  int cMisses = 0;
  // The number of misses a watch takes is left open; the message below reports it, so a change of
  // threshold does not break the test.
  while (!Watched(data) && cMisses < 100000) {
    EXPECT_EQ(data / "Missing.txt", fs::path(plat::ResolveHostPath(u"C:\\Data\\Missing.txt")));
    ++cMisses;
  }
  EXPECT_TRUE(Watched(data)) << "after " << cMisses << " more misses";
  EXPECT_EQ(data / "Report.TXT", fs::path(plat::ResolveHostPath(u"C:\\DATA\\REPORT.txt")));
}

// Names are looked up by reading the folder, and after many misses in an
// index of it kept by a watch: either way every later change to the folder,
// ours or another process's, must show.
TEST_F(PlatformFilesTest, CaseInsensitiveLookupsSeeEveryLaterChangeToTheFolder) {
  const struct {
    const char* pszMode;
    bool fWatched, fSettled;
  } kaModes[] = {{"the folder read", false, false},
                 {"the folder read after its times settled", false, true},
                 {"the folder watched", true, false}};
  for (const auto& krMode : kaModes) {
    SCOPED_TRACE(krMode.pszMode);
    LookupsSeeEveryLaterChange(krMode.fWatched, krMode.fSettled);
  }
}

void PlatformFilesTest::LookupsSeeEveryLaterChange(bool fWatched, bool fSettled) {
  const fs::path data = m_c / "Data";
  // Every mode starts from a new folder, as the last steps leave Data replaced and an Old beside
  // it. An Old that still held files would make the later rename onto it fail.
  fs::remove_all(data);
  fs::remove_all(m_c / "Old");
  fs::create_directories(data / "Inner");
  std::ofstream(data / "Report.TXT") << "12345";
  for (int i = 0; fWatched && !Watched(data) && i < 100000; ++i) plat::ResolveHostPath(u"C:\\data\\none.txt");
  // Checks that the mode asked for is really the one in effect before any change is made.
  ASSERT_EQ(fWatched, Watched(data));
  const auto Touch = [](const fs::path& host) {
    // Another process, so that nothing of ours learns of the change.
    std::string strPath = host.string();
    char achTouch[] = "/usr/bin/touch";
    char* argv[] = {achTouch, strPath.data(), nullptr};
    pid_t pid = 0;
    // An ASSERT returns from this lambda only, so a failed touch is recorded and the steps after
    // it still run.
    ASSERT_EQ(0, posix_spawn(&pid, achTouch, nullptr, nullptr, argv, environ));
    int iStatus = 0;
    // Waiting for the child makes sure that the name exists before the look-up that must see it.
    ASSERT_EQ(pid, waitpid(pid, &iStatus, 0));
    ASSERT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
  };
  const struct Step {
    const char* pszChange;
    std::function<void()> change;
    const char16_t* pszLookup;
    fs::path expected;
  } kaSteps[] = {
      {"the folder is indexed by a miss", [] {}, u"C:\\data\\NEW.txt", data / "NEW.txt"},
      {"another process creates a name", [&] { Touch(data / "Other.TXT"); }, u"C:\\Data\\other.txt",
       data / "Other.TXT"},
      {"a second name folds alike; the smaller by bytes wins", [&] { Touch(data / "OTHER.txt"); },
       u"C:\\Data\\other.TXT", data / "OTHER.txt"},
      {"the smaller goes", [&] { fs::remove(data / "OTHER.txt"); }, u"C:\\Data\\other.TXT", data / "Other.TXT"},
      {"a rename takes the old name away", [&] { fs::rename(data / "Other.TXT", data / "Renamed.Txt"); },
       u"C:\\Data\\OTHER.txt", data / "OTHER.txt"},
      {"and gives the new one", [] {}, u"C:\\Data\\renamed.txt", data / "Renamed.Txt"},
      {"a file written through the platform",
       [] {
         const HANDLE h = CreateFileW(u"C:\\Data\\Written.Bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
         ASSERT_NE(INVALID_HANDLE_VALUE, h);
         CloseHandle(h);
       },
       u"C:\\DATA\\written.bin", data / "Written.Bin"},
      {"the folder is replaced by another of the same name",
       [&] {
         // Renamed.Txt went with the old folder, so asking for renamed.txt must give the name as
         // asked; finding the old entry would mean that names were kept by path and not for the
         // folder itself.
         fs::remove_all(data);
         fs::create_directories(data);
         Touch(data / "Fresh.txt");
       },
       u"C:\\Data\\renamed.txt", data / "renamed.txt"},
      {"the new folder's names", [] {}, u"C:\\Data\\FRESH.TXT", data / "Fresh.txt"},
      {"a folder moved in under the name",
       [&] {
         // Kept.txt is made before its folder takes the name Data, so the contents under that path
         // change although no file is made in them after the move.
         fs::rename(data, m_c / "Old");
         fs::create_directories(m_c / "Moved");
         Touch(m_c / "Moved" / "Kept.txt");
         fs::rename(m_c / "Moved", data);
       },
       u"C:\\Data\\kept.TXT", data / "Kept.txt"},
  };
  for (const Step& step : kaSteps) {
    SCOPED_TRACE(step.pszChange);
    if (fSettled) {
      // Lets the names be kept from a settled read just before the change, so that each step has
      // something outdated to trip over.
      ordantest::WaitUntilSettled(data);
      EXPECT_EQ(data / "none.txt", fs::path(plat::ResolveHostPath(u"C:\\data\\none.txt")));
    }
    step.change();
    EXPECT_EQ(step.expected, fs::path(plat::ResolveHostPath(step.pszLookup)));
  }
  // A name another process made in other case is opened, not made again.
  Touch(data / "Config.INI");
  const HANDLE h = CreateFileW(u"C:\\data\\config.ini", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  // OPEN_ALWAYS succeeds either way; this error code is what tells that an existing file was
  // opened.
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  CloseHandle(h);
  // A single entry shows that no second file was made beside the one in other case.
  EXPECT_EQ((std::vector<std::u16string>{u"Config.INI"}), List(u"C:\\Data\\config.*"));
}

TEST_F(PlatformFilesTest, FindListsMatchesInNameOrderWithDotEntries) {
  // The order ignores case: by bytes Report.TXT would come before notes.txt. "*.*" also takes
  // names without a dot, and so does "readme.*" below. The extra parentheses keep the commas in
  // the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<std::u16string>{u".", u"..", u"Inner", u"notes.txt", u"readme", u"Report.TXT"}),
            List(u"C:\\Data\\*.*"));
  EXPECT_EQ((std::vector<std::u16string>{u"notes.txt", u"Report.TXT"}), List(u"c:\\data\\*.txt"));
  EXPECT_EQ((std::vector<std::u16string>{u"readme"}), List(u"C:\\Data\\readme.*"));
  EXPECT_EQ((std::vector<std::u16string>{u"notes.txt"}), List(u"C:\\Data\\n?tes.t*"));
  EXPECT_EQ((std::vector<std::u16string>{u"Report.TXT"}), List(u"C:\\Data\\REPORT.txt"));
  // A drive root has no dot entries.
  EXPECT_EQ((std::vector<std::u16string>{u"Data"}), List(u"C:\\*"));

  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(u"C:\\Data\\Report.txt", &d);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  // The size of the "12345" written by SetUp, found here under another case.
  EXPECT_EQ(5u, d.nFileSizeLow);
  EXPECT_EQ(0u, d.nFileSizeHigh);
  EXPECT_NE(0u, d.ftLastWriteTime.dwHighDateTime);
  EXPECT_TRUE(FindClose(h));
  EXPECT_FALSE(FindClose(h));  // a closed handle is refused, not freed twice
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_FALSE(FindNextFileW(h, &d));

  // A pattern without a match and a folder that is missing give different errors, and neither
  // gives a handle that needs closing.
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileW(u"C:\\Data\\*.none", &d));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFileW(u"C:\\Missing\\*", &d));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
}

TEST_F(PlatformFilesTest, LinksShowAsReparsePointsAndDeletesNeverFollowThem) {
  fs::create_directories(m_root / "elsewhere");
  std::ofstream(m_root / "elsewhere" / "precious.txt") << "keep";
  fs::create_directory_symlink(m_root / "elsewhere", m_c / "Data" / "dirlink");
  fs::create_symlink(m_root / "elsewhere" / "precious.txt", m_c / "Data" / "filelink");
  fs::create_symlink(m_root / "nothing", m_c / "Data" / "dangling");

  // The attributes are the link's own: the dangling link has them too, though its target does not
  // exist, and only a link to a folder also carries the directory flag.
  EXPECT_EQ(FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY,
            GetFileAttributesW(u"C:\\Data\\dirlink"));
  EXPECT_EQ(FILE_ATTRIBUTE_REPARSE_POINT, GetFileAttributesW(u"C:\\Data\\filelink"));
  EXPECT_EQ(FILE_ATTRIBUTE_REPARSE_POINT, GetFileAttributesW(u"C:\\Data\\dangling"));

  // A link to a folder counts as a folder, so DeleteFileW refuses it and RemoveDirectoryW below
  // takes the link away.
  EXPECT_FALSE(DeleteFileW(u"C:\\Data\\dirlink"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_TRUE(DeleteFileW(u"C:\\Data\\filelink"));
  EXPECT_TRUE(DeleteFileW(u"C:\\Data\\dangling"));
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Data\\readme"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DIRECTORY), GetLastError());
  EXPECT_TRUE(RemoveDirectoryW(u"C:\\Data\\dirlink"));
  // symlink_status looks at the link itself; a plain exists would answer for the target, which is
  // still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(m_c / "Data" / "dirlink")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(m_c / "Data" / "filelink")));
  EXPECT_TRUE(fs::exists(m_root / "elsewhere" / "precious.txt"));

  EXPECT_FALSE(DeleteFileW(u"C:\\Data\\Inner"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  std::ofstream(m_c / "Data" / "Inner" / "x") << "";
  EXPECT_FALSE(RemoveDirectoryW(u"C:\\Data\\Inner"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DIR_NOT_EMPTY), GetLastError());
  // The folder can go only after its one file, which is asked for as X and stored as x.
  EXPECT_TRUE(DeleteFileW(u"c:\\data\\inner\\X"));
  EXPECT_TRUE(RemoveDirectoryW(u"C:\\Data\\INNER"));
  EXPECT_FALSE(DeleteFileW(u"C:\\Data\\Inner"));
  // With the folder gone the same call finds nothing, where it was denied before.
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

}  // namespace

// On the host, removing a file depends on the rights to its folder and not on the file's own mode,
// so a refusal here has to come from the platform's own check of the file.
TEST_F(PlatformFilesTest, AReadOnlyFileIsNotDeletedUntilItIsWritable) {
  std::ofstream(m_c / "Data" / "ro.txt") << "keep";
  fs::permissions(m_c / "Data" / "ro.txt", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(DeleteFileW(u"C:\\Data\\ro.txt"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_TRUE(fs::exists(m_c / "Data" / "ro.txt"));
  // Adds the owner's write right and leaves the others alone, so this one bit decides between the
  // refusal and the success.
  fs::permissions(m_c / "Data" / "ro.txt", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(DeleteFileW(u"C:\\Data\\ro.txt"));
}
