#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "OperatingSystem.h"
#include "PlatformRoot.h"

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
    for (int i = 0; i < 200 && !f(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return f();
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
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_FALSE(fs::exists(fs::path(m_root) / "restart-prompt"));
    }
  }
}

TEST_F(SelfDeleteTest, ALinkIsNeverFollowed) {
  fs::create_directories(m_c / "Target");
  std::ofstream(m_c / "Target" / "keep.txt") << "keep";
  fs::create_directory_symlink(m_c / "Target", m_c / "Link");
  EXPECT_TRUE(OperatingSystem::DeleteDirUsingSelfDeletingDll(CXString(u"C:\\Link"), false, true));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(fs::exists(m_c / "Target" / "keep.txt"));
}

}  // namespace
