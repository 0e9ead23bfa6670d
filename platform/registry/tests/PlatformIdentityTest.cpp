// The platform root and the identity model the registry relies on.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <thread>

#include "Identity.h"
#include "PlatformRoot.h"
#include "RegistryTestSupport.h"

namespace {

class PlatformRootTest : public regtest::TempRootTest {};

TEST_F(PlatformRootTest, FollowsTheEnvironmentAndMakesPrivateFolders) {
  EXPECT_EQ(Root(), plat::PlatformRoot::Get());
  EXPECT_STREQ(Root().c_str(), std::getenv("ORDAN_PLATFORM_ROOT"));
  uint64_t before = plat::PlatformRoot::Generation();
  std::string other = Root() + "/other/";
  setenv("ORDAN_PLATFORM_ROOT", other.c_str(), 1);
  EXPECT_EQ(Root() + "/other", plat::PlatformRoot::Get());
  EXPECT_NE(before, plat::PlatformRoot::Generation());
  plat::PlatformRoot::Set(Root());

  std::string folder = plat::PlatformRoot::Folder("a/b/c");
  EXPECT_EQ(Root() + "/a/b/c", folder);
  struct stat st;
  ASSERT_EQ(0, stat(folder.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(0700u, st.st_mode & 0777);

  std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  unsetenv("ORDAN_PLATFORM_ROOT");
  if (!home.empty()) {
    EXPECT_EQ(home + "/.local/state/ordan", plat::PlatformRoot::Get());
  }
  plat::PlatformRoot::Set(Root());
}

TEST(Identity, ThreadsActAsOthersForAScope) {
  plat::Identity process = plat::Identity::Process();
  ASSERT_FALSE(process.IsEmpty());
  EXPECT_EQ(0u, process.Sid().find(u"S-1-5-21-"));
  EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());

  plat::Identity alice = plat::Identity::Account(u"alice", false);
  EXPECT_EQ(alice.Sid(), plat::Identity::Account(u"ALICE", true).Sid());
  EXPECT_NE(alice.Sid(), plat::Identity::Account(u"bob", false).Sid());
  {
    plat::Identity::ThreadScope asAlice(alice);
    EXPECT_TRUE(plat::Identity::IsThreadActingAsOther());
    EXPECT_EQ(alice.Sid(), plat::Identity::Current().Sid());
    EXPECT_FALSE(plat::Identity::Current().IsAdministrator());
    {
      plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
      EXPECT_TRUE(plat::Identity::Current().IsLocalSystem());
      EXPECT_EQ(u".DEFAULT", plat::Identity::Current().HiveName());
    }
    EXPECT_EQ(alice.Sid(), plat::Identity::Current().Sid());
    // Another thread acts as the process.
    std::thread([&] { EXPECT_EQ(process.Sid(), plat::Identity::Current().Sid()); }).join();
  }
  EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());
  EXPECT_EQ(process.Sid(), plat::Identity::Current().Sid());
  EXPECT_EQ(process.Sid(), process.HiveName());
}

}  // namespace
