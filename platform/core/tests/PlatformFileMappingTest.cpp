#include <gtest/gtest.h>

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

}  // namespace
