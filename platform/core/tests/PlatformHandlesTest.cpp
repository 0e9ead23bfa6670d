#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Identity.h"
#include "LastError.h"
#include "PlatformFileMapping.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "ScratchFolder.h"
#include "TestDisks.h"
#include "ThreadWaits.h"
#include "WaitForWork.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `body` in a forked child and returns its exit code (-1 if it did not exit).
template <class F>
int InChild(F body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class PlatformHandlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strOldRoot = plat::PlatformRoot::Get();
    std::string strTemplateTemplate = ordantest::TempTemplate("ordan-handles-XXXXXX");
    char* achTemplate = strTemplateTemplate.data();
    ASSERT_NE(nullptr, mkdtemp(achTemplate));
    m_root = achTemplate;
    plat::PlatformRoot::Set(m_root.string());
    m_c = m_root / "drive_c";
    fs::create_directories(m_c / "Data");
    for (const char* name : {"TMP", "TEMP"}) {
      if (const char* v = std::getenv(name)) m_savedTemp.emplace_back(name, v);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : m_savedTemp) setenv(name.c_str(), value.c_str(), 1);
    plat::PlatformRoot::Set(m_strOldRoot);
    fs::remove_all(m_root);
  }

  fs::path m_root, m_c;
  std::string m_strOldRoot;
  std::vector<std::pair<std::string, std::string>> m_savedTemp;
};

TEST_F(PlatformHandlesTest, FileRoundTrip) {
  HANDLE h = CreateFileW(u"C:\\Data\\log.txt", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  DWORD dw = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &dw, nullptr));
  EXPECT_EQ(11u, dw);
  EXPECT_EQ(11u, GetFileSize(h, nullptr));
  EXPECT_EQ(6u, SetFilePointer(h, 6, nullptr, FILE_BEGIN));
  char ach[16] = {};
  ASSERT_TRUE(ReadFile(h, ach, sizeof(ach), &dw, nullptr));
  EXPECT_EQ("world", std::string(ach, dw));
  // At the end a read succeeds with nothing.
  ASSERT_TRUE(ReadFile(h, ach, sizeof(ach), &dw, nullptr));
  EXPECT_EQ(0u, dw);
  LARGE_INTEGER li, pos;
  li.QuadPart = -6;
  ASSERT_TRUE(SetFilePointerEx(h, li, &pos, FILE_END));
  EXPECT_EQ(5, pos.QuadPart);
  ASSERT_TRUE(SetEndOfFile(h));
  ASSERT_TRUE(FlushFileBuffers(h));
  // A move before the start fails and keeps the position.
  li.QuadPart = -100;
  EXPECT_FALSE(SetFilePointerEx(h, li, nullptr, FILE_CURRENT));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NEGATIVE_SEEK), GetLastError());
  LONG high = 0;
  EXPECT_EQ(5u, SetFilePointer(h, 0, &high, FILE_CURRENT));
  EXPECT_EQ(static_cast<DWORD>(NO_ERROR), GetLastError());
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ("hello", ReadAll(m_c / "Data" / "log.txt"));

  // Opening again for appending only: writes go to the end.
  h = CreateFileW(u"c:\\DATA\\LOG.TXT", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_EQ(0u, SetFilePointer(h, 0, nullptr, FILE_BEGIN));
  ASSERT_TRUE(WriteFile(h, "!", 1, &dw, nullptr));
  EXPECT_FALSE(ReadFile(h, ach, 1, &dw, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ("hello!", ReadAll(m_c / "Data" / "log.txt"));

  // CREATE_ALWAYS empties it; the handle is gone after closing.
  h = CreateFileW(u"C:\\Data\\log.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_EQ("", ReadAll(m_c / "Data" / "log.txt"));
}

TEST_F(PlatformHandlesTest, OpenFailuresCarryThePlatformsErrors) {
  std::ofstream(m_c / "Data" / "there.txt") << "keep";
  fs::create_symlink(m_c / "Data" / "there.txt", m_c / "Data" / "link.txt");
  const struct {
    const char16_t* path;
    DWORD access;
    DWORD disposition;
    DWORD flags;
    DWORD error;
  } kCases[] = {
      {u"C:\\Data\\missing.txt", GENERIC_READ, OPEN_EXISTING, 0, ERROR_FILE_NOT_FOUND},
      {u"C:\\Data\\missing.txt", GENERIC_WRITE, TRUNCATE_EXISTING, 0, ERROR_FILE_NOT_FOUND},
      {u"C:\\Nowhere\\x.txt", GENERIC_READ, OPEN_EXISTING, 0, ERROR_PATH_NOT_FOUND},
      {u"C:\\Nowhere\\x.txt", GENERIC_WRITE, CREATE_ALWAYS, 0, ERROR_PATH_NOT_FOUND},
      {u"C:\\Data\\there.txt", GENERIC_WRITE, CREATE_NEW, 0, ERROR_FILE_EXISTS},
      {u"C:\\Data\\there.txt", GENERIC_READ, TRUNCATE_EXISTING, 0, ERROR_INVALID_PARAMETER},
      {u"C:\\Data\\there.txt", GENERIC_READ, 99, 0, ERROR_INVALID_PARAMETER},
      {u"C:\\Data", GENERIC_READ, OPEN_EXISTING, 0, ERROR_ACCESS_DENIED},
      {u"C:\\Data\\link.txt", GENERIC_WRITE, CREATE_ALWAYS, 0, ERROR_ACCESS_DENIED},
      {u"C:\\Data\\link.txt", GENERIC_READ, OPEN_EXISTING, 0, ERROR_ACCESS_DENIED},
      {u"Q:\\x.txt", GENERIC_READ, OPEN_EXISTING, 0, ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : kCases) {
    SetLastError(0);
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileW(c.path, c.access, 0, nullptr, c.disposition, c.flags, nullptr))
        << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path));
    EXPECT_EQ(c.error, GetLastError()) << c.disposition;
  }
  // A link was never followed: its target is intact.
  EXPECT_EQ("keep", ReadAll(m_c / "Data" / "there.txt"));
  // A folder opens with backup semantics.
  HANDLE h = CreateFileW(u"C:\\Data", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_TRUE(CloseHandle(h));
}

TEST_F(PlatformHandlesTest, MoveAndCopy) {
  std::ofstream(m_c / "Data" / "a.txt") << "AAA";
  std::ofstream(m_c / "Data" / "b.txt") << "BBB";
  EXPECT_FALSE(MoveFileExW(u"C:\\Data\\a.txt", u"C:\\Data\\b.txt", 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_FALSE(MoveFileExW(u"C:\\Data\\none.txt", u"C:\\Data\\c.txt", 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_FALSE(MoveFileExW(u"C:\\Data\\a.txt", u"C:\\Data", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  ASSERT_TRUE(MoveFileExW(u"C:\\Data\\a.txt", u"C:\\Data\\b.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(fs::exists(m_c / "Data" / "a.txt"));
  EXPECT_EQ("AAA", ReadAll(m_c / "Data" / "b.txt"));
  // A change of case only renames.
  ASSERT_TRUE(MoveFileExW(u"C:\\Data\\b.txt", u"C:\\Data\\B.TXT", 0));
  EXPECT_TRUE(fs::exists(m_c / "Data" / "B.TXT"));
  EXPECT_FALSE(fs::exists(m_c / "Data" / "b.txt"));
  ASSERT_TRUE(MoveFileExW(u"C:\\Data\\B.TXT", u"C:\\Data\\b.txt", 0));

  EXPECT_FALSE(CopyFileW(u"C:\\Data\\b.txt", u"C:\\Data\\b.txt", FALSE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
  EXPECT_EQ("AAA", ReadAll(m_c / "Data" / "b.txt"));
  ASSERT_TRUE(CopyFileW(u"C:\\Data\\b.txt", u"C:\\Data\\c.txt", TRUE));
  EXPECT_EQ("AAA", ReadAll(m_c / "Data" / "c.txt"));
  EXPECT_FALSE(CopyFileW(u"C:\\Data\\b.txt", u"C:\\Data\\c.txt", TRUE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), GetLastError());
  EXPECT_FALSE(CopyFileW(u"C:\\Data\\none.txt", u"C:\\Data\\d.txt", FALSE));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

// A copy that cannot be written whole (its disk full; here a file size
// limit) fails, and leaves the file it would replace as it was and no part
// of itself, under the target's name or beside it.
TEST_F(PlatformHandlesTest, ACopyCutShortLeavesTheOlderFileAndNoPart) {
  fs::create_directories(m_c / "Data");
  std::ofstream(m_c / "Data" / "big.txt") << std::string(5000, 'N');
  std::ofstream(m_c / "Data" / "old.txt") << "OLD";
  const struct {
    const char* pszCase;
    const char16_t* pszTarget;
    BOOL fFailIfExists;
  } kaCases[] = {
      {"over a file", u"C:\\Data\\old.txt", FALSE},
      {"to a new name", u"C:\\Data\\new.txt", FALSE},
      {"to a new name only", u"C:\\Data\\new.txt", TRUE},
  };
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszCase);
    const pid_t kChild = fork();
    if (kChild == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit kSmall{1000, 1000};
      if (setrlimit(RLIMIT_FSIZE, &kSmall) != 0) _exit(3);
      _exit(CopyFileW(u"C:\\Data\\big.txt", krCase.pszTarget, krCase.fFailIfExists) ? 1 : 0);
    }
    int iStatus = 0;
    ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << "the copy did not fail";
    std::vector<std::string> vNames;
    for (const auto& krEntry : fs::directory_iterator(m_c / "Data")) vNames.push_back(krEntry.path().filename());
    std::sort(vNames.begin(), vNames.end());
    EXPECT_EQ((std::vector<std::string>{"big.txt", "old.txt"}), vNames);
    EXPECT_EQ("OLD", ReadAll(m_c / "Data" / "old.txt"));
  }
  // Whole, the copy replaces the file, with the source's bytes.
  ASSERT_TRUE(CopyFileW(u"C:\\Data\\big.txt", u"C:\\Data\\old.txt", FALSE));
  EXPECT_EQ(std::string(5000, 'N'), ReadAll(m_c / "Data" / "old.txt"));
}

// On a root whose disk is full, named objects and the root's own records
// whose bytes are mapped fail with the disk's reason: a mapped page the
// disk cannot hold ended the process (a bus error) at its first touch.
TEST_F(PlatformHandlesTest, NamedObjectsOnAFullRootFailInsteadOfEndingTheProcess) {
  const int kiOutcome = InChild([&] {
    // The full file system is this child's alone and goes with it.
    const fs::path kFull = m_root / "full";
    fs::create_directories(kFull);
    const ordantest::TestDisk koFull = ordantest::TestDisk::Small(kFull.string(), 64 * 1024);
    if (!koFull.Made()) return 10;
    koFull.Fill();
    plat::PlatformRoot::Set(kFull.string());
    // A check of the root's security records maps the root's stamp.
    CreateFileW(u"C:\\none.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetLastError(0);
    if (CreateMutexW(nullptr, FALSE, u"Local\\FullRootMutex") != nullptr || GetLastError() == 0) return 2;
    SetLastError(0);
    const HANDLE kh =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, u"Local\\FullRootSection");
    if (kh != nullptr) {
      auto* p = static_cast<volatile char*>(MapViewOfFile(kh, FILE_MAP_WRITE, 0, 0, 65536));
      if (p != nullptr) p[40000] = 1;
      return 3;
    }
    return GetLastError() == ERROR_DISK_FULL ? 0 : 4;
  });
  EXPECT_EQ(0, kiOutcome)
      << "-1: the process ended; 2: a mutex was made; 3: a section was made; 4: another error; 10: no small disk";
}

// A writable section that grows its file on a full disk is refused with the
// disk's reason and leaves the file its size: the grown part was a hole,
// and the first write into it ended the process (a bus error).
TEST_F(PlatformHandlesTest, ASectionThatGrowsAFileOnAFullDiskFailsInsteadOfEndingTheProcess) {
  const int kiOutcome = InChild([&] {
    const fs::path kFull = m_root / "full";
    fs::create_directories(kFull);
    const ordantest::TestDisk koFull = ordantest::TestDisk::Small(kFull.string(), 64 * 1024);
    if (!koFull.Made()) return 10;
    fs::create_directories(kFull / "drive_c");
    std::ofstream(kFull / "drive_c" / "grow.ini", std::ios::binary) << "[1]\r\n";
    koFull.Fill();
    plat::PlatformRoot::Set(kFull.string());
    const HANDLE khFile = CreateFileW(u"C:\\grow.ini", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (khFile == INVALID_HANDLE_VALUE) return 5;
    SetLastError(0);
    const HANDLE khSection = CreateFileMappingW(khFile, nullptr, PAGE_READWRITE, 0, 1 << 20, nullptr);
    if (khSection != nullptr) {
      auto* p = static_cast<volatile char*>(MapViewOfFile(khSection, FILE_MAP_WRITE, 0, 0, 1 << 20));
      if (p != nullptr) p[500000] = 1;
      return 3;
    }
    const DWORD kdwError = GetLastError();
    CloseHandle(khFile);
    if (fs::file_size(kFull / "drive_c" / "grow.ini") != 5) return 6;
    return kdwError == ERROR_DISK_FULL ? 0 : 4;
  });
  EXPECT_EQ(0, kiOutcome) << "-1: the process ended; 3: a section was made; 4: another error; 5: the file did not "
                             "open; 6: the file's size changed; 10: no small disk";
}

TEST_F(PlatformHandlesTest, AFileInUseByAnotherProcessRefusesWritesAndRenames) {
  fs::create_directories(m_c / "Data");
  std::ofstream(m_c / "Data" / "lib.dll") << "LIB";
  std::ofstream(m_c / "Data" / "new.dll") << "NEW";
  plat::SetFileInUseByAnotherProcessForTesting(u"C:\\Data\\lib.dll", true);
  const struct {
    const char* pszCase;
    bool fResult;
  } cases[] = {
      {"open for writing", CreateFileW(u"C:\\Data\\lib.dll", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr) !=
                               INVALID_HANDLE_VALUE},
      {"rename onto it", MoveFileExW(u"C:\\Data\\new.dll", u"C:\\Data\\lib.dll", MOVEFILE_REPLACE_EXISTING) != FALSE},
      {"rename it", MoveFileExW(u"C:\\Data\\lib.dll", u"C:\\Data\\old.dll", 0) != FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    EXPECT_FALSE(c.fResult);
  }
  SetLastError(0);
  EXPECT_FALSE(MoveFileExW(u"C:\\Data\\new.dll", u"C:\\Data\\lib.dll", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
  EXPECT_EQ("LIB", ReadAll(m_c / "Data" / "lib.dll"));
  // Reading stays possible; once released, the rename goes through.
  HANDLE h = CreateFileW(u"C:\\Data\\lib.dll", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  CloseHandle(h);
  plat::SetFileInUseByAnotherProcessForTesting(u"C:\\Data\\lib.dll", false);
  EXPECT_TRUE(MoveFileExW(u"C:\\Data\\new.dll", u"C:\\Data\\lib.dll", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ("NEW", ReadAll(m_c / "Data" / "lib.dll"));
}

TEST_F(PlatformHandlesTest, TempPathAndNames) {
  WCHAR awc[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, awc);
  ASSERT_GT(n, 0u);
  const std::u16string temp(awc, n);
  EXPECT_EQ(u"C:\\Users\\", temp.substr(0, 9));
  EXPECT_EQ(u"\\AppData\\Local\\Temp\\", temp.substr(temp.size() - 20));
  EXPECT_EQ(n + 1, GetTempPathW(3, awc));
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesW(temp.c_str()) & FILE_ATTRIBUTE_DIRECTORY);

  WCHAR awcName[MAX_PATH];
  const UINT u = GetTempFileNameW(temp.c_str(), u"logger", 0, awcName);
  ASSERT_NE(0u, u);
  const std::u16string name(awcName);
  EXPECT_EQ(temp + u"log", name.substr(0, temp.size() + 3));
  EXPECT_EQ(u".tmp", name.substr(name.size() - 4));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(awcName));
  EXPECT_EQ(0x1Au, GetTempFileNameW(u"C:\\T", u"x", 0x1A, awcName));
  EXPECT_EQ(std::u16string(u"C:\\T\\x1A.tmp"), std::u16string(awcName));

  // A host path in TMP comes back in Windows form.
  setenv("TMP", (m_root / "hosttmp").c_str(), 1);
  ASSERT_GT(GetTempPathW(MAX_PATH, awc), 0u);
  std::u16string expected = u"Z:";
  for (char ch : (m_root / "hosttmp").string()) expected += ch == '/' ? u'\\' : static_cast<char16_t>(ch);
  EXPECT_EQ(expected + u"\\", std::u16string(awc));
  EXPECT_TRUE(fs::is_directory(m_root / "hosttmp"));
  unsetenv("TMP");
}

TEST_F(PlatformHandlesTest, HandlesOfAllKindsAreDistinctAndTyped) {
  HANDLE hFile = CreateFileW(u"C:\\Data\\f", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  HANDLE hMutex = CreateMutexW(nullptr, FALSE, nullptr);
  HANDLE hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
  ASSERT_NE(nullptr, hMutex);
  ASSERT_NE(nullptr, hEvent);
  EXPECT_NE(hFile, hMutex);
  EXPECT_NE(hMutex, hEvent);
  // A call on a handle of the wrong kind is refused.
  EXPECT_FALSE(SetEvent(hMutex));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_FALSE(ReleaseMutex(hEvent));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  DWORD dw;
  EXPECT_FALSE(WriteFile(hEvent, "x", 1, &dw, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  // Handles of other tables are not kernel handles.
  WIN32_FIND_DATAW fd;
  HANDLE hFind = FindFirstFileW(u"C:\\Data\\*", &fd);
  ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
  EXPECT_FALSE(CloseHandle(hFind));
  EXPECT_TRUE(FindClose(hFind));
  EXPECT_EQ(WAIT_FAILED, WaitForSingleObject(INVALID_HANDLE_VALUE, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  EXPECT_TRUE(CloseHandle(hFile));
  EXPECT_TRUE(CloseHandle(hMutex));
  EXPECT_TRUE(CloseHandle(hEvent));
}

TEST_F(PlatformHandlesTest, MutexOwnershipAndAbandonment) {
  HANDLE h = CreateMutexW(nullptr, TRUE, nullptr);
  ASSERT_NE(nullptr, h);
  // Re-entered by its owner, released as often as entered.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
  DWORD other = 0, otherError = 0;
  std::thread([&] {
    other = WaitForSingleObject(h, 0);
    ReleaseMutex(h);
    otherError = GetLastError();
  }).join();
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), other);
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_OWNER), otherError);
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_FALSE(ReleaseMutex(h));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NOT_OWNER), GetLastError());

  // A thread that ends owning it leaves it abandoned, once.
  std::thread([&] { other = WaitForSingleObject(h, INFINITE); }).join();
  EXPECT_EQ(WAIT_OBJECT_0, other);
  EXPECT_EQ(WAIT_ABANDONED, WaitForSingleObject(h, INFINITE));
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_TRUE(CloseHandle(h));
}

// A release wakes the threads waiting for the mutex, alone or among other
// objects, and leaves a thread waiting for an event waiting.
// A mutex taken for every block a writer writes: whichever thread takes it
// again and again, the one that ends owning it leaves it abandoned, named
// or not, and a thread that ended releasing it leaves it as it was.
TEST_F(PlatformHandlesTest, AMutexTakenAgainAndAgainIsAbandonedByTheThreadEndingWithIt) {
  for (const char16_t* kpszName : {static_cast<const char16_t*>(nullptr), u"Local\\TakenPerBlock"}) {
    SCOPED_TRACE(kpszName == nullptr ? "unnamed" : "named");
    HANDLE h = CreateMutexW(nullptr, FALSE, kpszName);
    ASSERT_NE(nullptr, h);
    const auto kTakeAndRelease = [h](int cTimes) {
      bool fOk = true;
      for (int i = 0; i < cTimes; ++i)
        fOk = WaitForSingleObject(h, 0) == WAIT_OBJECT_0 && ReleaseMutex(h) && fOk;
      return fOk;
    };
    EXPECT_TRUE(kTakeAndRelease(3));
    for (int iThread = 0; iThread < 4; ++iThread) {
      bool fOk = false;
      DWORD dwLast = 0;
      std::thread([&] {
        fOk = kTakeAndRelease(3);
        // The odd threads end owning it.
        if (iThread % 2 == 1) dwLast = WaitForSingleObject(h, 0);
      }).join();
      EXPECT_TRUE(fOk);
      if (iThread % 2 == 1) {
        EXPECT_EQ(WAIT_OBJECT_0, dwLast);
        EXPECT_EQ(WAIT_ABANDONED, WaitForSingleObject(h, 0));
        EXPECT_TRUE(ReleaseMutex(h));
      }
      EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
      EXPECT_TRUE(ReleaseMutex(h));
    }
    EXPECT_TRUE(CloseHandle(h));
  }
}

TEST_F(PlatformHandlesTest, AReleasedMutexWakesItsWaitersOnly) {
  HANDLE hMutex = CreateMutexW(nullptr, TRUE, nullptr);
  HANDLE hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE hOther = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(nullptr, hMutex);
  ASSERT_NE(nullptr, hEvent);
  ASSERT_NE(nullptr, hOther);
  std::atomic<int> cEventWoken{0};
  std::atomic<pid_t> atid[3] = {0, 0, 0};
  std::thread eventWaiter([&] {
    atid[0] = ordantest::ThisThreadId();
    if (WaitForSingleObject(hEvent, INFINITE) == WAIT_OBJECT_0) ++cEventWoken;
  });
  DWORD alone = 0, among = 0;
  std::thread mutexWaiter([&] {
    atid[1] = ordantest::ThisThreadId();
    alone = WaitForSingleObject(hMutex, INFINITE);
    ReleaseMutex(hMutex);
  });
  std::thread amongWaiter([&] {
    atid[2] = ordantest::ThisThreadId();
    const HANDLE kaObjects[2] = {hOther, hMutex};
    among = WaitForMultipleObjects(2, kaObjects, FALSE, INFINITE);
    ReleaseMutex(hMutex);
  });
  // All three wait before the release: a release that woke the event's
  // waiter would show only then.
  EXPECT_TRUE(ordantest::WaitForWork([&] {
    for (const auto& krtid : atid)
      if (!ordantest::ThreadWaits(krtid)) return false;
    return true;
  }));
  EXPECT_TRUE(ReleaseMutex(hMutex));
  mutexWaiter.join();
  amongWaiter.join();
  EXPECT_EQ(WAIT_OBJECT_0, alone);
  EXPECT_EQ(WAIT_OBJECT_0 + 1, among);
  EXPECT_EQ(0, cEventWoken.load());
  ASSERT_TRUE(SetEvent(hEvent));
  eventWaiter.join();
  EXPECT_EQ(1, cEventWoken.load());
  CloseHandle(hMutex);
  CloseHandle(hEvent);
  CloseHandle(hOther);
}

TEST_F(PlatformHandlesTest, EventsAndWaitsForSeveralObjects) {
  HANDLE hAuto = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE hManual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE both[2] = {hAuto, hManual};
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForMultipleObjects(2, both, FALSE, 0));
  ASSERT_TRUE(SetEvent(hManual));
  EXPECT_EQ(WAIT_OBJECT_0 + 1, WaitForMultipleObjects(2, both, FALSE, 0));
  EXPECT_EQ(WAIT_OBJECT_0 + 1, WaitForMultipleObjects(2, both, FALSE, 0));  // manual stays set
  // Waiting for all takes nothing while one is unset.
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForMultipleObjects(2, both, TRUE, 0));
  ASSERT_TRUE(SetEvent(hAuto));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, both, TRUE, 0));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(hAuto, 0));  // automatic reset
  ASSERT_TRUE(ResetEvent(hManual));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(hManual, 0));
  // A waiter wakes when another thread sets the event.
  std::thread t([&] { SetEvent(hAuto); });
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hAuto, INFINITE));
  t.join();
  EXPECT_EQ(WAIT_FAILED, WaitForMultipleObjects(0, both, FALSE, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  CloseHandle(hAuto);
  CloseHandle(hManual);
}

TEST_F(PlatformHandlesTest, NamedObjectsAndTheirNames) {
  EXPECT_EQ(nullptr, OpenMutexW(SYNCHRONIZE, FALSE, u"Local\\NotThere"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  EXPECT_EQ(nullptr, OpenEventW(EVENT_MODIFY_STATE, FALSE, u"NotThere"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());

  HANDLE h1 = CreateMutexW(nullptr, FALSE, u"Local\\LDAPTraceLog.txt");
  ASSERT_NE(nullptr, h1);
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  // "Local\" is the default name space; names keep their case.
  HANDLE h2 = CreateMutexW(nullptr, FALSE, u"LDAPTraceLog.txt");
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  HANDLE h3 = CreateMutexW(nullptr, FALSE, u"ldaptracelog.txt");
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  HANDLE hGlobal = CreateMutexW(nullptr, FALSE, u"Global\\LDAPTraceLog.txt");
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
  EXPECT_EQ(nullptr, CreateEventW(nullptr, FALSE, FALSE, u"LDAPTraceLog.txt"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  // Two handles, one mutex: owned through one, re-entered through the other.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h1, 0));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h2, 0));
  DWORD other = 0;
  std::thread([&] { other = WaitForSingleObject(h2, 0); }).join();
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), other);
  EXPECT_TRUE(ReleaseMutex(h2));
  EXPECT_TRUE(CloseHandle(h1));
  EXPECT_TRUE(ReleaseMutex(h2));
  EXPECT_FALSE(ReleaseMutex(h2));
  // Once every handle is closed the name is free again.
  HANDLE hOpen = OpenMutexW(SYNCHRONIZE, FALSE, u"LDAPTraceLog.txt");
  EXPECT_NE(nullptr, hOpen);
  for (HANDLE h : {h2, h3, hGlobal, hOpen}) EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(nullptr, OpenMutexW(SYNCHRONIZE, FALSE, u"LDAPTraceLog.txt"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  // Names with path characters stay inside the platform's folder.
  HANDLE hOdd = CreateMutexW(nullptr, FALSE, u"..\\..\\..\\etc/passwd");
  ASSERT_NE(nullptr, hOdd);
  EXPECT_TRUE(CloseHandle(hOdd));
  EXPECT_TRUE(fs::is_directory(m_root / "kernel" / "mutex" / "Local"));
}

TEST_F(PlatformHandlesTest, NamedMutexSerialisesProcesses) {
  const fs::path mark = m_root / "mark";
  HANDLE h = CreateMutexW(nullptr, TRUE, u"Local\\SerialiseMe");
  ASSERT_NE(nullptr, h);
  int ready[2], go[2];
  ASSERT_EQ(0, pipe(ready));
  ASSERT_EQ(0, pipe(go));
  const pid_t pid = fork();
  if (pid == 0) {
    HANDLE hc = CreateMutexW(nullptr, FALSE, u"Local\\SerialiseMe");
    int code = 0;
    if (hc == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) code = 10;
    else if (WaitForSingleObject(hc, 0) != WAIT_TIMEOUT) code = 11;
    char c = 'r';
    if (write(ready[1], &c, 1) != 1) code = 12;
    if (code == 0) {
      // Blocks until the parent releases; the parent writes the mark first.
      if (WaitForSingleObject(hc, INFINITE) != WAIT_OBJECT_0) code = 13;
      else if (ReadAll(mark) != "released") code = 14;
      else if (!ReleaseMutex(hc)) code = 15;
    }
    _exit(code);
  }
  ASSERT_GT(pid, 0);
  char c;
  ASSERT_EQ(1, read(ready[0], &c, 1));
  std::ofstream(mark) << "released";
  ASSERT_TRUE(ReleaseMutex(h));
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);

  // A process that dies owning the mutex leaves it abandoned.
  EXPECT_EQ(0, InChild([] {
              HANDLE hc = CreateMutexW(nullptr, FALSE, u"Local\\SerialiseMe");
              return hc != nullptr && WaitForSingleObject(hc, INFINITE) == WAIT_OBJECT_0 ? 0 : 1;
            }));
  EXPECT_EQ(WAIT_ABANDONED, WaitForSingleObject(h, INFINITE));
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
  EXPECT_TRUE(ReleaseMutex(h));
  // So does a thread that ends owning it, for the next owner in any process.
  DWORD dwThread = 0;
  std::thread([&] { dwThread = WaitForSingleObject(h, 0); }).join();
  EXPECT_EQ(WAIT_OBJECT_0, dwThread);
  EXPECT_EQ(0, InChild([] {
              HANDLE hc = CreateMutexW(nullptr, FALSE, u"Local\\SerialiseMe");
              return hc != nullptr && WaitForSingleObject(hc, 0) == WAIT_ABANDONED && ReleaseMutex(hc) ? 0 : 1;
            }));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_TRUE(CloseHandle(h));
}

// The file of a named mutex holds its owner's mark only while owned: a stale
// mark in a file nobody has open is dropped by the creator, an abandoned one
// is replaced by the next owner's, and a missing folder is made again.
// A process that lets go of a named mutex keeps nothing of it that others
// can see: the name is free, a new creator starts afresh, and naming it
// again here meets the other processes' holders (also after its file went).
TEST_F(PlatformHandlesTest, NamedMutexLetGoOfIsGoneForEveryProcess) {
  const auto openInChild = [] {
    return InChild([] { return OpenMutexW(SYNCHRONIZE, FALSE, u"Local\\LetGo") == nullptr ? 1 : 0; });
  };
  for (bool fOwnedAtClose : {false, true}) {
    SCOPED_TRACE(fOwnedAtClose ? "closed while owned" : "closed after release");
    HANDLE h = CreateMutexW(nullptr, FALSE, u"Local\\LetGo");
    ASSERT_NE(nullptr, h);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
    if (!fOwnedAtClose) {
      ASSERT_TRUE(ReleaseMutex(h));
    }
    EXPECT_EQ(0, openInChild());  // open while held here
    ASSERT_TRUE(CloseHandle(h));
    EXPECT_EQ(1, openInChild());  // no such mutex any more
    // Another process creates it afresh and owns it at once.
    EXPECT_EQ(0, InChild([] {
                HANDLE hc = CreateMutexW(nullptr, FALSE, u"Local\\LetGo");
                return hc != nullptr && GetLastError() == ERROR_SUCCESS && WaitForSingleObject(hc, 0) == WAIT_OBJECT_0
                           ? 0
                           : 1;
              }));
  }
  // Named again here: new, and others that name it share it and wait for it.
  HANDLE h = CreateMutexW(nullptr, TRUE, u"Local\\LetGo");
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(ERROR_SUCCESS, GetLastError());
  EXPECT_EQ(0, InChild([] {
              HANDLE hc = CreateMutexW(nullptr, FALSE, u"Local\\LetGo");
              return hc != nullptr && GetLastError() == ERROR_ALREADY_EXISTS && WaitForSingleObject(hc, 0) == WAIT_TIMEOUT
                         ? 0
                         : 1;
            }));
  ASSERT_TRUE(ReleaseMutex(h));
  ASSERT_TRUE(CloseHandle(h));
  // The files went while this process kept nothing open: naming it again
  // makes a file the others find.
  fs::remove_all(m_root / "kernel");
  h = CreateMutexW(nullptr, FALSE, u"Local\\LetGo");
  ASSERT_NE(nullptr, h);
  EXPECT_TRUE(fs::is_regular_file(m_root / "kernel" / "mutex" / "Local" / "LetGo"));
  EXPECT_EQ(0, openInChild());
  ASSERT_TRUE(CloseHandle(h));
}

// Owning and releasing a named mutex that no other process wants makes no
// system call: a print job's writer takes it for every block it writes. A
// traced child counts the calls of a hundred turns.
TEST_F(PlatformHandlesTest, AnUncontendedNamedMutexIsOwnedWithoutSystemCalls) {
  const pid_t pid = fork();
  if (pid == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    HANDLE h = CreateMutexW(nullptr, FALSE, u"Local\\Uncontended");
    bool ok = h != nullptr && WaitForSingleObject(h, 0) == WAIT_OBJECT_0 && ReleaseMutex(h);
    raise(SIGSTOP);  // counted from here
    for (int i = 0; ok && i < 100; ++i) ok = WaitForSingleObject(h, 0) == WAIT_OBJECT_0 && ReleaseMutex(h);
    _exit(ok ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFSTOPPED(status));
  ASSERT_EQ(0, ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD));
  int cStops = 0;
  for (;;) {
    ASSERT_EQ(0, ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr));
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80)) ++cStops;
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  // Entry and exit of each call; the child's own exit is one.
  EXPECT_LT(cStops / 2, 10);
}

// A process stopped (Ctrl-Z, a debugger) while it creates a named object
// holds up no other process that names it, as a suspended process on the
// platform never does. A traced child is stopped just after it took the
// object's gate and left stopped; this process then names the object.
TEST_F(PlatformHandlesTest, AProcessStoppedWhileItNamesAnObjectHoldsUpNoOtherThatNamesIt) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "reads the traced child's registers as x86-64 has them";
#else
  const pid_t pid = fork();
  if (pid == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    HANDLE h = CreateMutexW(nullptr, FALSE, u"Local\\StoppedInside");
    _exit(h != nullptr ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFSTOPPED(status));
  ASSERT_EQ(0, ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD));
  // The gate is the write lock of the file's third byte; the child stops as
  // its lock call returns with it taken.
  bool fEntry = true, fGateCall = false, fStopped = false;
  while (!fStopped) {
    ASSERT_EQ(0, ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr));
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    ASSERT_TRUE(WIFSTOPPED(status)) << "the child ended before it took the gate";
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
    user_regs_struct regs{};
    ASSERT_EQ(0, ptrace(PTRACE_GETREGS, pid, nullptr, &regs));
    if (fEntry) {
      fGateCall = false;
      if (regs.orig_rax == SYS_fcntl && (regs.rsi == F_OFD_SETLK || regs.rsi == F_OFD_SETLKW)) {
        errno = 0;
        const long kTypeWord = ptrace(PTRACE_PEEKDATA, pid, reinterpret_cast<void*>(regs.rdx), nullptr);
        const long kStart = ptrace(PTRACE_PEEKDATA, pid, reinterpret_cast<void*>(regs.rdx + 8), nullptr);
        fGateCall = errno == 0 && short(kTypeWord & 0xffff) == F_WRLCK && kStart == 2;
      }
    } else if (fGateCall && long(regs.rax) == 0) {
      fStopped = true;
    }
    fEntry = !fEntry;
  }
  ASSERT_EQ(0, ptrace(PTRACE_DETACH, pid, nullptr, reinterpret_cast<void*>(SIGSTOP)));
  // Named here while the child stays stopped: answered within a bound.
  std::atomic<bool> fAnswered{false};
  HANDLE h = nullptr;
  std::thread oNaming([&] {
    h = CreateMutexW(nullptr, FALSE, u"Local\\StoppedInside");
    fAnswered = true;
  });
  const auto kUntil = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fAnswered && std::chrono::steady_clock::now() < kUntil)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool kfAnswered = fAnswered;
  kill(pid, SIGKILL);  // lets a waiting open go on, so the thread ends
  waitpid(pid, &status, 0);
  oNaming.join();
  EXPECT_TRUE(kfAnswered) << "the open waited for the stopped process";
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
  EXPECT_TRUE(ReleaseMutex(h));
  EXPECT_TRUE(CloseHandle(h));
#endif
}

#if defined(__x86_64__)
// Where a maker of a named object is stopped: as its look whether others
// hold the name (under the gate) returns, or as its presence lock does.
enum class MakerStop { Look, Presence };

// Forks a child that makes the event of the name as `who`, open to every
// account, traced and left stopped at that point: a process stopped
// (Ctrl-Z, a debugger) there as it makes an object. Its pid, or -1 (with a
// failure added) when it ended first.
pid_t StopAMaker(const plat::Identity& who, const char16_t* name, MakerStop at) {
  const pid_t pid = fork();
  if (pid == 0) {
    const plat::Identity::ThreadScope koAs(who);
    plat::ObjectSecurity oEveryone;
    oEveryone.dacl = {{0, 0, GENERIC_ALL, u"S-1-1-0"}};
    SECURITY_ATTRIBUTES oOpen{sizeof(SECURITY_ATTRIBUTES), &oEveryone, FALSE};
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    raise(SIGSTOP);
    HANDLE h = CreateEventW(&oOpen, TRUE, FALSE, name);
    _exit(h != nullptr ? 0 : GetLastError() == ERROR_ACCESS_DENIED ? 2 : 1);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status) ||
      ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD) != 0) {
    ADD_FAILURE() << "the child was not traced";
    return -1;
  }
  // The gate is the write lock of the file's third byte, the presence a
  // shared lock of its second, which the look asks of after the gate.
  bool fEntry = true, fGateCall = false, fGate = false, fLockCall = false;
  for (;;) {
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFSTOPPED(status)) {
      ADD_FAILURE() << "the child ended before it took the lock";
      return -1;
    }
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
    user_regs_struct regs{};
    if (ptrace(PTRACE_GETREGS, pid, nullptr, &regs) != 0) continue;
    if (fEntry) {
      fGateCall = fLockCall = false;
      if (regs.orig_rax == SYS_fcntl &&
          (regs.rsi == F_OFD_SETLK || regs.rsi == F_OFD_SETLKW || regs.rsi == F_OFD_GETLK)) {
        errno = 0;
        const long kTypeWord = ptrace(PTRACE_PEEKDATA, pid, reinterpret_cast<void*>(regs.rdx), nullptr);
        const long kStart = ptrace(PTRACE_PEEKDATA, pid, reinterpret_cast<void*>(regs.rdx + 8), nullptr);
        const short kType = errno == 0 ? short(kTypeWord & 0xffff) : -1;
        const bool kfSet = regs.rsi != F_OFD_GETLK;
        fGateCall = kfSet && kType == F_WRLCK && kStart == 2;
        fLockCall =
            at == MakerStop::Look ? fGate && !kfSet && kStart == 1 : kfSet && kType == F_RDLCK && kStart == 1;
      }
    } else if (long(regs.rax) == 0) {
      if (fLockCall) break;
      fGate = fGate || fGateCall;
    }
    fEntry = !fEntry;
  }
  ptrace(PTRACE_DETACH, pid, nullptr, reinterpret_cast<void*>(SIGSTOP));
  return pid;
}

// Runs the call on a thread and waits for it within a bound: false when it
// did not return (the stopped child is then ended, so that it does).
template <class F>
bool AnsweredWhileStopped(pid_t child, F call) {
  std::atomic<bool> fAnswered{false};
  std::thread oCall([&] {
    call();
    fAnswered = true;
  });
  const auto kUntil = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fAnswered && std::chrono::steady_clock::now() < kUntil)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool kfAnswered = fAnswered;
  if (!kfAnswered) kill(child, SIGKILL);
  oCall.join();
  return kfAnswered;
}
#endif

// A named object's owner is its maker while the name is held, whoever had
// the name before, in every process; an open by another account makes it
// no one else's, and an ended object has none.
TEST_F(PlatformHandlesTest, ANamedObjectsOwnerIsItsMakerWhileTheNameIsHeld) {
  const plat::Identity kAdmin = plat::Identity::Account(u"owner-admin", true);
  const plat::Identity kPlain = plat::Identity::Account(u"owner-plain", false);
  const auto kMake = [](int kind, const char16_t* name) -> HANDLE {
    switch (kind) {
      case 0:
        return CreateMutexW(nullptr, FALSE, name);
      case 1:
        return CreateEventW(nullptr, TRUE, FALSE, name);
    }
    return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name);
  };
  const auto kOwner = [](const char16_t* name, std::u16string& rSid) {
    rSid = u"unset";
    const BOOL kf = plat::NamedObjectOwner(name, &rSid);
    return kf ? DWORD(ERROR_SUCCESS) : GetLastError();
  };
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    const std::u16string kName = u"Global\\Owned" + std::u16string(1, char16_t(u'0' + kind));
    std::u16string sid;
    {
      const plat::Identity::ThreadScope koAs(kAdmin);
      HANDLE h = kMake(kind, kName.c_str());
      ASSERT_NE(nullptr, h);
      EXPECT_EQ(DWORD(ERROR_SUCCESS), kOwner(kName.c_str(), sid));
      EXPECT_EQ(kAdmin.Sid(), sid);
      CloseHandle(h);
    }
    EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), kOwner(kName.c_str(), sid)) << "an ended object has no owner";
    HANDLE hPlain = nullptr;
    {
      const plat::Identity::ThreadScope koAs(kPlain);
      hPlain = kMake(kind, kName.c_str());
      ASSERT_NE(nullptr, hPlain);
      EXPECT_EQ(DWORD(ERROR_SUCCESS), GetLastError());
    }
    EXPECT_EQ(DWORD(ERROR_SUCCESS), kOwner(kName.c_str(), sid));
    EXPECT_EQ(kPlain.Sid(), sid) << "the new maker's, not the ended object's";
    EXPECT_EQ(0, InChild([&] {
                std::u16string strOther;
                return plat::NamedObjectOwner(kName.c_str(), &strOther) && strOther == kPlain.Sid() ? 0 : 1;
              }))
        << "another process finds the same owner";
    {
      const plat::Identity::ThreadScope koAs(kAdmin);
      HANDLE h = kMake(kind, kName.c_str());
      ASSERT_NE(nullptr, h);
      EXPECT_EQ(DWORD(ERROR_ALREADY_EXISTS), GetLastError());
      EXPECT_EQ(DWORD(ERROR_SUCCESS), kOwner(kName.c_str(), sid));
      EXPECT_EQ(kPlain.Sid(), sid) << "an open changes no owner";
      CloseHandle(h);
    }
    CloseHandle(hPlain);
    EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), kOwner(kName.c_str(), sid));
  }
}

// The named objects a name's maker sets up under its gate: their folder of
// the kernel's objects, and a maker of one by name.
struct NamedKind {
  const char* pszFolder;
  HANDLE (*pfnMake)(const char16_t*);
};
constexpr NamedKind kaNamedKinds[] = {
    {"mutex", [](const char16_t* name) { return CreateMutexW(nullptr, FALSE, name); }},
    {"event", [](const char16_t* name) { return CreateEventW(nullptr, TRUE, FALSE, name); }}};

// A name made again by the account whose object had it last keeps that
// object's owner record as it stands (a new file a job is the dearest call
// of its file system); another account's making replaces it.
TEST_F(PlatformHandlesTest, ANameItsLastMakerMakesAgainKeepsHerOwnerRecord) {
  const plat::Identity kAdmin = plat::Identity::Account(u"owner-admin", true);
  const plat::Identity kPlain = plat::Identity::Account(u"owner-plain", false);
  for (const NamedKind& krKind : kaNamedKinds) {
    SCOPED_TRACE(krKind.pszFolder);
    const fs::path kRecord = m_root / "kernel" / krKind.pszFolder / "Global" / "Remade~owner";
    const auto kMakeAndEnd = [&](const plat::Identity& krAs) {
      const plat::Identity::ThreadScope koAs(krAs);
      HANDLE h = krKind.pfnMake(u"Global\\Remade");
      ASSERT_NE(nullptr, h);
      std::u16string sid;
      EXPECT_TRUE(plat::NamedObjectOwner(u"Global\\Remade", &sid));
      EXPECT_EQ(krAs.Sid(), sid);
      CloseHandle(h);
    };
    kMakeAndEnd(kAdmin);
    // Held open, her record's file keeps its number whatever happens to it.
    const int kfd = open(kRecord.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_LE(0, kfd);
    kMakeAndEnd(kAdmin);
    struct stat held{}, now{};
    EXPECT_EQ(0, fstat(kfd, &held));
    EXPECT_EQ(0, stat(kRecord.c_str(), &now));
    close(kfd);
    EXPECT_EQ(held.st_ino, now.st_ino) << "her record stands";
    kMakeAndEnd(kPlain);
    kMakeAndEnd(kAdmin);
  }
}

// Memory that runs out while a named mutex or event is set up (under the
// gate every opener of the name takes) fails that call alone: the name is
// made again at once, where the gate stayed with this live process and every
// later opener of the name waited for it.
TEST_F(PlatformHandlesTest, ANameWhoseSetUpRanOutOfMemoryIsMadeAgain) {
  for (const NamedKind& krKind : kaNamedKinds) {
    SCOPED_TRACE(krKind.pszFolder);
    plat::SetNamedObjectSetUpRunsOutForTesting(true);
    EXPECT_THROW(krKind.pfnMake(u"Global\\RanOut"), std::bad_alloc);
    plat::SetNamedObjectSetUpRunsOutForTesting(false);
    // Made on a thread of its own: one that waits for ever is left behind.
    auto pMade = std::make_shared<std::atomic<HANDLE>>(nullptr);
    auto pDone = std::make_shared<std::atomic<bool>>(false);
    std::thread([pMade, pDone, pfnMake = krKind.pfnMake] {
      pMade->store(pfnMake(u"Global\\RanOut"));
      pDone->store(true);
    }).detach();
    EXPECT_TRUE(ordantest::WaitForWork([&] { return pDone->load(); })) << "the name waits for its failed set-up";
    if (pDone->load()) {
      EXPECT_NE(nullptr, pMade->load());
      CloseHandle(pMade->load());
    }
  }
}

// A plain user stopped while she makes a name an administrator's object had
// before: after her object is present and before she wrote her record, the
// ended object's record is not taken for hers; and one stopped as she found
// the name free, passed by while the administrator makes it, then goes on
// and opens his object as any other would, where she made it hers (open to
// all, its state reset).
TEST_F(PlatformHandlesTest, AStoppedMakerLeavesNoOtherObjectsOwnerOrDescriptorOnANewOne) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "reads the traced child's registers as x86-64 has them";
#else
  const plat::Identity kAdmin = plat::Identity::Account(u"owner-admin", true);
  const plat::Identity kPlain = plat::Identity::Account(u"owner-plain", false);
  const char16_t* const kpszName = u"Global\\Remade";
  {
    const plat::Identity::ThreadScope koAs(kAdmin);
    HANDLE h = CreateEventW(nullptr, TRUE, FALSE, kpszName);
    ASSERT_NE(nullptr, h);
    CloseHandle(h);
  }
  // Stopped as her presence lock returns.
  pid_t pid = StopAMaker(kPlain, kpszName, MakerStop::Presence);
  ASSERT_GT(pid, 0);
  BOOL fOwner = FALSE;
  std::u16string sid;
  HANDLE hAdmin = nullptr;
  DWORD dwError = 0;
  EXPECT_TRUE(AnsweredWhileStopped(pid, [&] {
    const plat::Identity::ThreadScope koAs(kAdmin);
    fOwner = plat::NamedObjectOwner(kpszName, &sid);
    hAdmin = CreateEventW(nullptr, TRUE, FALSE, kpszName);
    dwError = GetLastError();
  }));
  EXPECT_TRUE(fOwner) << "her object is present";
  EXPECT_NE(kAdmin.Sid(), sid) << "the ended object's maker is not her object's";
  if (hAdmin != nullptr) {
    EXPECT_EQ(DWORD(ERROR_ALREADY_EXISTS), dwError);
    EXPECT_TRUE(plat::NamedObjectOwner(kpszName, &sid));
    EXPECT_NE(kAdmin.Sid(), sid);
    CloseHandle(hAdmin);
  }
  int status = 0;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);

  // Stopped as her look finds the name free.
  pid = StopAMaker(kPlain, kpszName, MakerStop::Look);
  ASSERT_GT(pid, 0);
  hAdmin = nullptr;
  EXPECT_TRUE(AnsweredWhileStopped(pid, [&] {
    const plat::Identity::ThreadScope koAs(kAdmin);
    hAdmin = CreateEventW(nullptr, TRUE, TRUE, kpszName);
    dwError = GetLastError();
  }));
  ASSERT_NE(nullptr, hAdmin);
  EXPECT_EQ(DWORD(ERROR_SUCCESS), dwError);
  kill(pid, SIGCONT);
  ASSERT_EQ(pid, waitpid(pid, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(2, WEXITSTATUS(status)) << "his object is not hers to open";
  {
    const plat::Identity::ThreadScope koAs(kPlain);
    EXPECT_EQ(nullptr, OpenEventW(EVENT_MODIFY_STATE, FALSE, kpszName)) << "his descriptor stands";
  }
  EXPECT_TRUE(plat::NamedObjectOwner(kpszName, &sid));
  EXPECT_NE(kPlain.Sid(), sid);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hAdmin, 0)) << "his event's state stands";
  CloseHandle(hAdmin);
#endif
}

TEST_F(PlatformHandlesTest, NamedMutexFileHoldsOnlyTheOwnersMark) {
  const fs::path file = m_root / "kernel" / "mutex" / "Local" / "Marked";
  // The mark is the owner's process id in text, in sixteen bytes; zeros
  // while no thread owns the mutex.
  const std::string none(16, '\0');
  std::string mine = std::to_string(getpid()) + "\n";
  mine.resize(16, '\0');
  HANDLE h = CreateMutexW(nullptr, FALSE, u"Local\\Marked");
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(none, ReadAll(file));
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
  EXPECT_EQ(mine, ReadAll(file));
  ASSERT_TRUE(ReleaseMutex(h));
  EXPECT_EQ(none, ReadAll(file));
  ASSERT_TRUE(CloseHandle(h));

  std::ofstream(file) << "4000000000 and a long stale mark\n";
  h = CreateMutexW(nullptr, FALSE, u"Local\\Marked");
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(ERROR_SUCCESS, GetLastError());
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
  EXPECT_EQ(mine, ReadAll(file));
  ASSERT_TRUE(ReleaseMutex(h));

  EXPECT_EQ(0, InChild([] {
              HANDLE hc = CreateMutexW(nullptr, FALSE, u"Local\\Marked");
              return hc != nullptr && WaitForSingleObject(hc, INFINITE) == WAIT_OBJECT_0 ? 0 : 1;
            }));
  EXPECT_NE(mine, ReadAll(file));
  EXPECT_EQ(WAIT_ABANDONED, WaitForSingleObject(h, 0));
  EXPECT_EQ(mine, ReadAll(file));
  ASSERT_TRUE(ReleaseMutex(h));
  ASSERT_TRUE(CloseHandle(h));

  fs::remove_all(m_root / "kernel");
  for (const char16_t* pszName : {u"Local\\Marked", u"Global\\Marked"}) {
    h = CreateMutexW(nullptr, TRUE, pszName);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(ERROR_SUCCESS, GetLastError());
    EXPECT_TRUE(ReleaseMutex(h));
    EXPECT_TRUE(CloseHandle(h));
  }
  EXPECT_TRUE(fs::is_regular_file(m_root / "kernel" / "mutex" / "Global" / "Marked"));
}

TEST_F(PlatformHandlesTest, NamedEventReachesAnotherProcess) {
  HANDLE h = CreateEventW(nullptr, FALSE, FALSE, u"Local\\HandOver");
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(0, InChild([] {
              HANDLE hc = OpenEventW(EVENT_MODIFY_STATE, FALSE, u"Local\\HandOver");
              return hc != nullptr && SetEvent(hc) ? 0 : 1;
            }));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, INFINITE));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(h, 0));
  ASSERT_TRUE(SetEvent(h));
  EXPECT_EQ(0, InChild([] {
              HANDLE hc = CreateEventW(nullptr, TRUE, FALSE, u"Local\\HandOver");
              if (hc == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return 1;
              // The creator's kind holds: automatic reset.
              if (WaitForSingleObject(hc, INFINITE) != WAIT_OBJECT_0) return 2;
              return WaitForSingleObject(hc, 0) == WAIT_TIMEOUT ? 0 : 3;
            }));
  EXPECT_TRUE(CloseHandle(h));
}

TEST_F(PlatformHandlesTest, EnvironmentVariables) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"OrdanTestVar", u"value"));
  WCHAR awc[64];
  EXPECT_EQ(5u, GetEnvironmentVariableW(u"ORDANTESTVAR", awc, 64));
  EXPECT_EQ(std::u16string(u"value"), std::u16string(awc));
  EXPECT_EQ(6u, GetEnvironmentVariableW(u"ordantestvar", awc, 5));  // size needed
  ASSERT_TRUE(SetEnvironmentVariableW(u"ORDANTESTVAR", u"other"));  // one variable, whatever the case
  EXPECT_STREQ("other", std::getenv("ORDANTESTVAR"));
  EXPECT_EQ(nullptr, std::getenv("OrdanTestVar"));
  ASSERT_TRUE(SetEnvironmentVariableW(u"OrdanTestVar", nullptr));
  EXPECT_EQ(0u, GetEnvironmentVariableW(u"OrdanTestVar", awc, 64));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND), GetLastError());
  EXPECT_FALSE(SetEnvironmentVariableW(u"A=B", u"x"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());

  // The platform's names exist below the root.
  ASSERT_GT(GetEnvironmentVariableW(u"windir", awc, 64), 0u);
  EXPECT_EQ(std::u16string(u"C:\\Windows"), std::u16string(awc));
  ASSERT_GT(GetEnvironmentVariableW(u"SystemRoot", awc, 64), 0u);
  EXPECT_EQ(std::u16string(u"C:\\Windows"), std::u16string(awc));

  SetEnvironmentVariableW(u"ORDAN_X", u"1");
  SetEnvironmentVariableW(u"ORDAN_EMPTY", u"");
  const struct {
    const char16_t* in;
    const char16_t* out;
  } kCases[] = {
      {u"a%ORDAN_X%b", u"a1b"},
      {u"%ordan_x%%ORDAN_X%", u"11"},
      {u"%ORDAN_UNKNOWN%\\x", u"%ORDAN_UNKNOWN%\\x"},
      {u"100%", u"100%"},
      {u"%%", u"%%"},
      {u"%", u"%"},
      {u"%ORDAN_UNKNOWN%ORDAN_X%", u"%ORDAN_UNKNOWN%ORDAN_X%"},
      {u"[%ORDAN_EMPTY%]", u"[]"},
      {u"%SystemRoot%\\System32", u"C:\\Windows\\System32"},
      {u"", u""},
  };
  for (const auto& c : kCases) {
    WCHAR awcOut[128];
    const DWORD n = ExpandEnvironmentStringsW(c.in, awcOut, 128);
    EXPECT_EQ(std::u16string(c.out), std::u16string(awcOut));
    EXPECT_EQ(std::u16string(c.out).size() + 1, n);
  }
  // Too small a buffer: the size needed.
  EXPECT_EQ(4u, ExpandEnvironmentStringsW(u"a%ORDAN_X%b", awc, 2));
  EXPECT_EQ(4u, ExpandEnvironmentStringsW(u"a%ORDAN_X%b", nullptr, 0));
  SetEnvironmentVariableW(u"ORDAN_X", nullptr);
  SetEnvironmentVariableW(u"ORDAN_EMPTY", nullptr);
}

TEST_F(PlatformHandlesTest, KnownFolders) {
  const struct {
    const KNOWNFOLDERID* id;
    const char16_t* tail;
  } kCases[] = {
      {&FOLDERID_LocalAppData, u"\\AppData\\Local"},
      {&FOLDERID_RoamingAppData, u"\\AppData\\Roaming"},
      {&FOLDERID_LocalAppDataLow, u"\\AppData\\LocalLow"},
      {&FOLDERID_ProgramData, u"C:\\ProgramData"},
      {&FOLDERID_Windows, u"C:\\Windows"},
      {&FOLDERID_System, u"C:\\Windows\\System32"},
      {&FOLDERID_ProgramFiles, u"C:\\Program Files"},
  };
  for (const auto& c : kCases) {
    PWSTR p = nullptr;
    ASSERT_EQ(S_OK, SHGetKnownFolderPath(*c.id, 0, nullptr, &p));
    const std::u16string path(p);
    const std::u16string tail(c.tail);
    CoTaskMemFree(p);
    ASSERT_GE(path.size(), tail.size());
    EXPECT_EQ(tail, path.substr(path.size() - tail.size()));
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  }
  WCHAR awc[MAX_PATH];
  PWSTR p = nullptr;
  ASSERT_EQ(S_OK, SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &p));
  ASSERT_GT(GetEnvironmentVariableW(u"LOCALAPPDATA", awc, MAX_PATH), 0u);
  EXPECT_EQ(std::u16string(awc), std::u16string(p));
  CoTaskMemFree(p);
  const GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  p = reinterpret_cast<PWSTR>(&p);
  EXPECT_EQ(E_INVALIDARG, SHGetKnownFolderPath(unknown, 0, nullptr, &p));
  EXPECT_EQ(nullptr, p);
}

}  // namespace

TEST_F(PlatformHandlesTest, FileInformationByHandle) {
  std::ofstream(m_c / "Data" / "info.bin") << std::string(300, 'i');
  HANDLE h = CreateFileW(u"C:\\Data\\info.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  BY_HANDLE_FILE_INFORMATION info{};
  ASSERT_TRUE(GetFileInformationByHandle(h, &info));
  EXPECT_EQ(300u, info.nFileSizeLow);
  EXPECT_EQ(0u, info.nFileSizeHigh);
  EXPECT_EQ(1u, info.nNumberOfLinks);
  EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL), info.dwFileAttributes);
  EXPECT_FALSE(GetFileInformationByHandle(h, nullptr));
  CloseHandle(h);
  EXPECT_FALSE(GetFileInformationByHandle(h, &info));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(PlatformHandlesTest, AFileMadeWithADescriptorIsPrivateToItsOwner) {
  BYTE abDescriptor[4] = {};
  SECURITY_ATTRIBUTES oAttributes{sizeof(SECURITY_ATTRIBUTES), abDescriptor, FALSE};
  const struct {
    const char16_t* pszName;
    LPSECURITY_ATTRIBUTES pAttributes;
    fs::perms ePermissions;
  } kaCases[] = {
      {u"C:\\Data\\private.txt", &oAttributes, fs::perms::owner_read | fs::perms::owner_write},
      {u"C:\\Data\\shared.txt", nullptr, fs::perms::owner_read | fs::perms::owner_write},
  };
  const mode_t kUmask = umask(022);
  for (const auto& c : kaCases) {
    HANDLE h = CreateFileW(c.pszName, GENERIC_WRITE, 0, c.pAttributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    CloseHandle(h);
  }
  umask(kUmask);
  const fs::perms kPrivate = fs::status(m_c / "Data" / "private.txt").permissions();
  const fs::perms kShared = fs::status(m_c / "Data" / "shared.txt").permissions();
  EXPECT_EQ(kPrivate & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(kShared & (fs::perms::group_read | fs::perms::others_read), fs::perms::none);
}
