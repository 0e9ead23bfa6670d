#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "OperatingSystem.h"
#include "PlatformRoot.h"
#include "WaitForWork.h"

namespace {

namespace fs = std::filesystem;

class SelfDeleteTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    m_root = plat::PlatformRoot::Get();
    m_c = fs::path(m_root) / "drive_c";
  }
  // Waits (bounded) until the condition holds.
  template <class F>
  static bool Eventually(F f) {
    return ordantest::WaitForWork(f);
  }
  // Whether a self-deleting process this one started still runs (a zombie
  // has ended): what it has not done by its end, it never does.
  static bool SelfDeleterRuns() {
    std::error_code ec;
    for (const auto& krEntry : fs::directory_iterator("/proc", ec)) {
      const std::string kstrName = krEntry.path().filename().string();
      if (kstrName.find_first_not_of("0123456789") != std::string::npos) continue;
      // A process that ends while its line is read fails the read (ESRCH):
      // it is then not running.
      const int kfd = open((krEntry.path() / "stat").c_str(), O_RDONLY | O_CLOEXEC);
      if (kfd < 0) continue;
      char sz[512];
      const ssize_t kcb = read(kfd, sz, sizeof sz);
      close(kfd);
      if (kcb <= 0) continue;
      const std::string strStat(sz, size_t(kcb));
      const size_t kOpen = strStat.find('('), kClose = strStat.rfind(')');
      if (kOpen == std::string::npos || kClose == std::string::npos || kClose + 4 >= strStat.size()) continue;
      if (strStat.compare(kOpen + 1, 11, "SelfDelete)") != 0) continue;
      const char kcState = strStat[kClose + 2];
      if (std::atol(strStat.c_str() + kClose + 4) == long(getpid()) && kcState != 'Z' && kcState != 'X') return true;
    }
    return false;
  }
  std::string m_root;
  fs::path m_c;
};

TEST_F(SelfDeleteTest, AnotherProcessDeletesTheFolderAndAsksForARestartAtMost) {
  struct Case {
    const char* name;
    bool fPrompt, fNoRestart;
    bool fRestartAsked;
  } cases[] = {{"nothing after", false, true, false},
               {"the prompt", true, false, true},
               {"no forced restart: the prompt", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(fs::path(m_root) / "restart-prompt");
    fs::create_directories(m_c / "Old Driver Files" / "sub");
    std::ofstream(m_c / "Old Driver Files" / "sub" / "f.bin") << "x";
    EXPECT_TRUE(OperatingSystem::DeleteDirUsingSelfDeletingDll(CXString(u"C:\\Old Driver Files"), c.fPrompt,
                                                              c.fNoRestart));
    EXPECT_TRUE(Eventually([&] { return !fs::exists(m_c / "Old Driver Files"); }));
    if (c.fRestartAsked) {
      EXPECT_TRUE(Eventually([&] { return fs::exists(fs::path(m_root) / "restart-prompt"); }));
    } else {
      EXPECT_TRUE(ordantest::WaitForWork([] { return !SelfDeleterRuns(); }));
      EXPECT_FALSE(fs::exists(fs::path(m_root) / "restart-prompt"));
    }
  }
}

TEST_F(SelfDeleteTest, ALinkIsNeverFollowed) {
  fs::create_directories(m_c / "Target");
  std::ofstream(m_c / "Target" / "keep.txt") << "keep";
  fs::create_directory_symlink(m_c / "Target", m_c / "Link");
  EXPECT_TRUE(OperatingSystem::DeleteDirUsingSelfDeletingDll(CXString(u"C:\\Link"), false, true));
  EXPECT_TRUE(ordantest::WaitForWork([] { return !SelfDeleterRuns(); }));
  EXPECT_TRUE(fs::exists(m_c / "Target" / "keep.txt"));
}

}  // namespace
