#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LastError.h"
#include "PlatformFileMapping.h"
#include "PlatformHandles.h"
#include "TempPlatformRootTest.h"

namespace {

namespace fs = std::filesystem;

class PlatformFileMappingTest : public TempPlatformRootTest {
 protected:
  void Write(const std::string& krstrContent) {
    std::ofstream(m_c / "map.bin", std::ios::binary) << krstrContent;
  }
  std::string Read() {
    std::ifstream in(m_c / "map.bin", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  HANDLE Open(DWORD dwAccess) {
    return CreateFileW(u"C:\\map.bin", dwAccess, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  }
};

TEST_F(PlatformFileMappingTest, AReadWriteViewGrowsTheFileAndWritesReachIt) {
  Write("abc");
  HANDLE hFile = Open(GENERIC_READ | GENERIC_WRITE);
  ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
  HANDLE hMap = CreateFileMappingW(hFile, nullptr, PAGE_READWRITE, 0, 100, nullptr);
  ASSERT_NE(nullptr, hMap);
  EXPECT_EQ(100u, fs::file_size(m_c / "map.bin"));
  auto* p = static_cast<char*>(MapViewOfFile(hMap, FILE_MAP_WRITE, 0, 0, 100));
  ASSERT_NE(nullptr, p);
  // The view outlives the mapping's handle.
  EXPECT_TRUE(CloseHandle(hMap));
  EXPECT_EQ(0, std::memcmp(p, "abc\0", 4));
  std::memcpy(p + 1, "XY", 2);
  EXPECT_TRUE(UnmapViewOfFile(p));
  EXPECT_TRUE(CloseHandle(hFile));
  EXPECT_EQ(std::string("aXY") + std::string(97, '\0'), Read());
}

TEST_F(PlatformFileMappingTest, AReadOnlyViewShowsTheFile) {
  Write("hello");
  HANDLE hFile = Open(GENERIC_READ);
  HANDLE hMap = CreateFileMappingW(hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(nullptr, hMap);
  auto* p = static_cast<const char*>(MapViewOfFile(hMap, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0, std::memcmp(p, "hello", 5));
  EXPECT_TRUE(UnmapViewOfFile(p));
  CloseHandle(hMap);
  CloseHandle(hFile);
}

TEST_F(PlatformFileMappingTest, RefusesWhatTheFileOrHandleDoesNotAllow) {
  struct Case {
    const char* name;
    std::string content;
    DWORD dwFileAccess, dwProtect, dwSize;
    DWORD dwError;
  } cases[] = {
      {"empty file, no size", "", GENERIC_READ | GENERIC_WRITE, PAGE_READWRITE, 0, ERROR_FILE_INVALID},
      {"read-write over a read handle", "x", GENERIC_READ, PAGE_READWRITE, 0, ERROR_ACCESS_DENIED},
      {"read-only beyond the file", "x", GENERIC_READ, PAGE_READONLY, 10, ERROR_NOT_ENOUGH_MEMORY},
      {"unknown protection", "x", GENERIC_READ, 0x40, 0, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.content);
    HANDLE hFile = Open(c.dwFileAccess);
    ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
    EXPECT_EQ(nullptr, CreateFileMappingW(hFile, nullptr, c.dwProtect, 0, c.dwSize, nullptr));
    EXPECT_EQ(c.dwError, GetLastError());
    CloseHandle(hFile);
    EXPECT_EQ(c.content, Read());
  }
}

TEST_F(PlatformFileMappingTest, RefusesBadViewsAndUnknownAddresses) {
  Write(std::string(0x20000, 'z'));
  HANDLE hFile = Open(GENERIC_READ);
  HANDLE hMap = CreateFileMappingW(hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(nullptr, hMap);
  EXPECT_EQ(nullptr, MapViewOfFile(hMap, FILE_MAP_WRITE, 0, 0, 0));
  EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
  EXPECT_EQ(nullptr, MapViewOfFile(hMap, FILE_MAP_READ, 0, 100, 0));
  EXPECT_EQ(ERROR_MAPPED_ALIGNMENT, GetLastError());
  auto* p = static_cast<const char*>(MapViewOfFile(hMap, FILE_MAP_READ, 0, 0x10000, 0));
  ASSERT_NE(nullptr, p);
  EXPECT_EQ('z', p[0xFFFF]);
  EXPECT_FALSE(UnmapViewOfFile(p + 1));
  EXPECT_EQ(ERROR_INVALID_ADDRESS, GetLastError());
  EXPECT_TRUE(UnmapViewOfFile(p));
  EXPECT_FALSE(UnmapViewOfFile(p));
  CloseHandle(hMap);
  CloseHandle(hFile);
}

// Runs `body` in a forked child and returns its exit code (-1 if it did not exit).
template <class F>
int InChildProcess(F body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A forked child shares the parent's descriptions of the named sections; its
// copies of them go without emptying what the parent still holds.
TEST_F(PlatformFileMappingTest, ASectionHeldOnlyByHandleOutlivesAForkedChild) {
  const char16_t* kpszName = u"Local\\OrdanSectionTest_Fork";
  HANDLE hCreator = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 72, kpszName);
  ASSERT_NE(nullptr, hCreator);
  auto* p = static_cast<char*>(MapViewOfFile(hCreator, FILE_MAP_ALL_ACCESS, 0, 0, 72));
  ASSERT_NE(nullptr, p);
  std::memcpy(p, "kept", 4);
  EXPECT_TRUE(UnmapViewOfFile(p));
  EXPECT_EQ(0, InChildProcess([] { return 0; }));

  EXPECT_EQ(72u, fs::file_size(m_root / "kernel/section/Local/OrdanSectionTest_Fork"));
  HANDLE hOpened = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kpszName);
  ASSERT_NE(nullptr, hOpened);
  auto* pOpened = static_cast<const char*>(MapViewOfFile(hOpened, FILE_MAP_READ, 0, 0, 72));
  ASSERT_NE(nullptr, pOpened);
  EXPECT_EQ(0, std::memcmp(pOpened, "kept", 4));
  EXPECT_TRUE(UnmapViewOfFile(pOpened));
  EXPECT_TRUE(CloseHandle(hOpened));
  EXPECT_TRUE(CloseHandle(hCreator));
}

// A section whose file was cut short behind it gives no view past the
// file's end, whether held already or opened by name with no size.
TEST_F(PlatformFileMappingTest, ASectionCutShortGivesNoViewPastItsFilesEnd) {
  const char16_t* kpszName = u"Local\\OrdanSectionTest_Short";
  HANDLE hCreator = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x20000, kpszName);
  ASSERT_NE(nullptr, hCreator);
  const fs::path file = m_root / "kernel/section/Local/OrdanSectionTest_Short";
  for (const auto kcbFile : {std::uintmax_t{0x10000}, std::uintmax_t{0}}) {
    SCOPED_TRACE(kcbFile);
    fs::resize_file(file, kcbFile);
    SetLastError(0);
    EXPECT_EQ(nullptr, MapViewOfFile(hCreator, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    EXPECT_EQ(DWORD{ERROR_FILE_INVALID}, GetLastError());
    EXPECT_EQ(nullptr, MapViewOfFile(hCreator, FILE_MAP_ALL_ACCESS, 0, 0x10000, 0));
    EXPECT_NE(DWORD{ERROR_SUCCESS}, GetLastError());
    HANDLE hOpened = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kpszName);
    ASSERT_NE(nullptr, hOpened);
    EXPECT_EQ(nullptr, MapViewOfFile(hOpened, FILE_MAP_READ, 0, 0, 0));
    EXPECT_EQ(DWORD{ERROR_FILE_INVALID}, GetLastError());
    EXPECT_TRUE(CloseHandle(hOpened));
  }
  fs::resize_file(file, 0x10000);
  auto* pHead = static_cast<const char*>(MapViewOfFile(hCreator, FILE_MAP_READ, 0, 0, 0x10000));
  ASSERT_NE(nullptr, pHead) << "what the file still holds can be viewed";
  EXPECT_EQ('\0', pHead[0xFFFF]);
  EXPECT_TRUE(UnmapViewOfFile(pHead));
  EXPECT_TRUE(CloseHandle(hCreator));
}

TEST_F(PlatformFileMappingTest, ANamedPageFileSectionIsSharedByNameUntilItsLastHolderGoes) {
  const char16_t* kpszName = u"Local\\OrdanSectionTest_1";
  SetLastError(12345);
  EXPECT_EQ(nullptr, OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kpszName));
  EXPECT_EQ(DWORD{ERROR_FILE_NOT_FOUND}, GetLastError());

  HANDLE hFirst = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 72, kpszName);
  ASSERT_NE(nullptr, hFirst);
  EXPECT_EQ(DWORD{ERROR_SUCCESS}, GetLastError());
  HANDLE hSecond = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, kpszName);
  ASSERT_NE(nullptr, hSecond);
  EXPECT_EQ(DWORD{ERROR_ALREADY_EXISTS}, GetLastError());
  HANDLE hOpened = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kpszName);
  ASSERT_NE(nullptr, hOpened);

  auto* pFirst = static_cast<unsigned char*>(MapViewOfFile(hFirst, FILE_MAP_ALL_ACCESS, 0, 0, 72));
  ASSERT_NE(nullptr, pFirst);
  EXPECT_EQ(std::string(72, '\0'), std::string(reinterpret_cast<char*>(pFirst), 72));
  std::memcpy(pFirst, "shared", 6);
  // The size is the creator's: 72 bytes, whatever a later creator asked for.
  EXPECT_EQ(nullptr, MapViewOfFile(hSecond, FILE_MAP_ALL_ACCESS, 0, 0, 73));
  auto* pOpened = static_cast<const char*>(MapViewOfFile(hOpened, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(nullptr, pOpened);
  EXPECT_EQ(0, std::memcmp(pOpened, "shared", 6));

  // Another process of the user finds the name and its bytes.
  EXPECT_EQ(0, InChildProcess([&] {
              HANDLE h = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kpszName);
              if (h == nullptr) return 1;
              auto* p = static_cast<char*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 72));
              if (p == nullptr || std::memcmp(p, "shared", 6) != 0) return 2;
              p[0] = 'S';
              return 0;
            }));
  EXPECT_EQ('S', pOpened[0]);

  // One name space: a mutex cannot take the name of a section, nor the reverse.
  EXPECT_EQ(nullptr, CreateMutexW(nullptr, FALSE, kpszName));
  EXPECT_EQ(DWORD{ERROR_INVALID_HANDLE}, GetLastError());
  HANDLE hMutex = CreateMutexW(nullptr, FALSE, u"Local\\OrdanSectionTest_Mutex");
  ASSERT_NE(nullptr, hMutex);
  EXPECT_EQ(nullptr,
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, u"Local\\OrdanSectionTest_Mutex"));
  EXPECT_EQ(DWORD{ERROR_INVALID_HANDLE}, GetLastError());
  EXPECT_TRUE(CloseHandle(hMutex));

  // Handles closed, a view still keeps the section and its name.
  EXPECT_TRUE(CloseHandle(hFirst));
  EXPECT_TRUE(CloseHandle(hSecond));
  EXPECT_TRUE(CloseHandle(hOpened));
  EXPECT_TRUE(UnmapViewOfFile(pFirst));
  HANDLE hAgain = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kpszName);
  ASSERT_NE(nullptr, hAgain);
  EXPECT_TRUE(CloseHandle(hAgain));
  EXPECT_TRUE(UnmapViewOfFile(pOpened));

  // The last holder gone, so is the name; a new section starts from zeros.
  EXPECT_EQ(nullptr, OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kpszName));
  EXPECT_EQ(DWORD{ERROR_FILE_NOT_FOUND}, GetLastError());
  HANDLE hNew = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 72, kpszName);
  ASSERT_NE(nullptr, hNew);
  EXPECT_EQ(DWORD{ERROR_SUCCESS}, GetLastError());
  auto* pNew = static_cast<const char*>(MapViewOfFile(hNew, FILE_MAP_READ, 0, 0, 72));
  ASSERT_NE(nullptr, pNew);
  EXPECT_EQ(std::string(72, '\0'), std::string(pNew, 72));
  EXPECT_TRUE(UnmapViewOfFile(pNew));
  EXPECT_TRUE(CloseHandle(hNew));
  // What the section held does not stay behind under the platform root.
  for (const auto& entry : fs::recursive_directory_iterator(m_root / "kernel" / "section")) {
    if (entry.is_regular_file()) {
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(0u, entry.file_size());
      EXPECT_EQ(fs::perms::none, entry.status().permissions() & (fs::perms::group_all | fs::perms::others_all));
    }
  }
}

TEST_F(PlatformFileMappingTest, PageFileSectionsTakeASizeAndReadWriteAccess) {
  struct Case {
    const char* name;
    DWORD dwProtect;
    DWORD dwSize;
    const char16_t* pszName;
    bool fMade;
  } cases[] = {
      {"unnamed", PAGE_READWRITE, 16, nullptr, true},
      {"empty name is none", PAGE_READWRITE, 16, u"", true},
      {"no size", PAGE_READWRITE, 0, nullptr, false},
      {"named, no size", PAGE_READWRITE, 0, u"Local\\OrdanSectionTest_2", false},
      {"read-only", PAGE_READONLY, 16, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HANDLE h = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, c.dwProtect, 0, c.dwSize, c.pszName);
    EXPECT_EQ(c.fMade, h != nullptr);
    if (h == nullptr) {
      EXPECT_EQ(DWORD{ERROR_INVALID_PARAMETER}, GetLastError());
      continue;
    }
    auto* p = static_cast<char*>(MapViewOfFile(h, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(std::string(16, '\0'), std::string(p, 16));
    p[15] = 'x';
    EXPECT_TRUE(UnmapViewOfFile(p));
    EXPECT_TRUE(CloseHandle(h));
  }
  EXPECT_EQ(nullptr, OpenFileMappingW(FILE_MAP_READ, FALSE, nullptr));
  EXPECT_EQ(DWORD{ERROR_INVALID_PARAMETER}, GetLastError());
}

}  // namespace
