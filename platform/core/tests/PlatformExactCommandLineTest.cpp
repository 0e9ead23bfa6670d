#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "NarrowText.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "PlatformThreads.h"

namespace {

// Keeps the test runner's shard settings from the program a test starts.
class ShardEnvironmentAside {
 public:
  ShardEnvironmentAside() {
    for (const char* psz : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"}) {
      const char* pszValue = std::getenv(psz);
      m_vSaved.emplace_back(psz, pszValue != nullptr ? std::string(pszValue) : std::string("\x01"));
      unsetenv(psz);
    }
  }
  ~ShardEnvironmentAside() {
    for (const auto& kr : m_vSaved)
      if (kr.second != "\x01") setenv(kr.first.c_str(), kr.second.c_str(), 1);
  }
  ShardEnvironmentAside(const ShardEnvironmentAside&) = delete;
  ShardEnvironmentAside& operator=(const ShardEnvironmentAside&) = delete;

 private:
  std::vector<std::pair<std::string, std::string>> m_vSaved;
};

constexpr const char* kpszLineFile = "ORDAN_TEST_EXACT_LINE_OUT";

// Runs as the started program: writes the line it was given.
TEST(PlatformExactCommandLineChild, WritesTheLineItWasGiven) {
  const char* psz = std::getenv(kpszLineFile);
  if (psz == nullptr) return;
  std::ofstream(psz, std::ios::binary) << ordantest::Narrow(GetCommandLineW());
}

TEST(PlatformExactCommandLineTest, AProgramStartedWithALineReadsThatLineBlanksAndQuotesAsWritten) {
  WCHAR szSelf[1024] = {};
  const DWORD kcch = GetModuleFileNameW(nullptr, szSelf, 1024);
  ASSERT_GT(kcch, 0u);
  const std::string kstrOut = ::testing::TempDir() + "exact-line-" + std::to_string(getpid()) + ".txt";
  setenv(kpszLineFile, kstrOut.c_str(), 1);
  // The started test program runs its one test whatever shard this one is.
  const ShardEnvironmentAside koShards;
  for (const std::u16string& krstrArguments :
       {std::u16string(u"  --gtest_filter=PlatformExactCommandLineChild.*   \"Office Printer\" \"/s \"  \"\" \"port\""),
        std::u16string(u" --gtest_filter=PlatformExactCommandLineChild.* \"P\" \"doc\" \"\" \"port\" 77\"")}) {
    std::remove(kstrOut.c_str());
    std::u16string strLine = u"\"" + std::u16string(szSelf, kcch) + u"\"" + krstrArguments;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, strLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::ifstream in(kstrOut, std::ios::binary);
    const std::string kstrGot((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kstrGot, ordantest::Narrow(strLine));
  }
  unsetenv(kpszLineFile);
  std::remove(kstrOut.c_str());
}

}  // namespace
