#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "NarrowText.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "PlatformThreads.h"

namespace {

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
  const std::string kstrOut = ::testing::TempDir() + "exact-line.txt";
  setenv(kpszLineFile, kstrOut.c_str(), 1);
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
