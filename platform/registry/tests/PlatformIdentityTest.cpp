// The platform root and the identity model the registry relies on.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>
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
  // The trailing slash is expected to be dropped: Get must answer the same path without it.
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
  // The mask keeps the nine permission bits: 0700 gives the owner everything and group and others
  // nothing. Only the innermost folder, c, is checked.
  EXPECT_EQ(0700u, st.st_mode & 0777);

  std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  unsetenv("ORDAN_PLATFORM_ROOT");
  // Without HOME there is no path to expect, so the fallback goes unchecked.
  if (!home.empty()) {
    EXPECT_EQ(home + "/.local/state/ordan", plat::PlatformRoot::Get());
  }
  // Otherwise the process would go on with the root below the home folder.
  plat::PlatformRoot::Set(Root());
}

// Each step changes the environment as tests and tools do; the generation
// moves exactly when the root it names moves, and Get agrees.
TEST_F(PlatformRootTest, GenerationMovesExactlyWhenTheVariableNamesAnotherRoot) {
  const std::string kOther = Root() + "/other";
  const std::string kHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  // The rows run in order, each on the environment the one before it left, and fMoves is relative
  // to that row. Adding or moving a row can therefore change what the rows after it must expect.
  const struct {
    const char* pszName;
    std::function<void()> fnStep;
    std::string strRoot;
    bool fMoves;
  } kSteps[] = {
      {"set to the same value", [&] { setenv("ORDAN_PLATFORM_ROOT", Root().c_str(), 1); }, Root(), false},
      {"the same with a trailing slash", [&] { setenv("ORDAN_PLATFORM_ROOT", (Root() + "/").c_str(), 1); }, Root(),
       false},
      {"another root", [&] { setenv("ORDAN_PLATFORM_ROOT", kOther.c_str(), 1); }, kOther, true},
      {"removed", [] { unsetenv("ORDAN_PLATFORM_ROOT"); }, kHome + "/.local/state/ordan", true},
      {"a variable before it", [] { setenv("ORDAN_GENERATION_TEST_A", "a", 1); }, kHome + "/.local/state/ordan",
       false},
      {"set again after it", [&] { setenv("ORDAN_PLATFORM_ROOT", Root().c_str(), 1); }, Root(), true},
      {"many variables after it (the array grows)",
       [] {
         // The names end in 0 to 63, so none of them replaces ORDAN_GENERATION_TEST_A, which the
         // next row removes on its own.
         for (int i = 0; i < 64; ++i) setenv(("ORDAN_GENERATION_TEST_" + std::to_string(i)).c_str(), "x", 1);
       },
       Root(), false},
      {"the variable before it removed (the entries move)", [] { unsetenv("ORDAN_GENERATION_TEST_A"); }, Root(),
       false},
      {"those after it removed",
       [] {
         for (int i = 0; i < 64; ++i) unsetenv(("ORDAN_GENERATION_TEST_" + std::to_string(i)).c_str());
       },
       Root(), false},
      {"another root again", [&] { setenv("ORDAN_PLATFORM_ROOT", kOther.c_str(), 1); }, kOther, true},
      {"back through Set", [&] { plat::PlatformRoot::Set(Root()); }, Root(), true},
  };
  uint64_t ullBefore = plat::PlatformRoot::Generation();
  for (const auto& c : kSteps) {
    SCOPED_TRACE(c.pszName);
    c.fnStep();
    // Asked before Get, so the generation has to notice the changed environment by itself and not
    // through a look-up of the root.
    const uint64_t kullNow = plat::PlatformRoot::Generation();
    // Compared with the previous step, not the first: "set again after it" returns to the root of
    // the start and still counts as a move.
    EXPECT_EQ(kullNow != ullBefore, c.fMoves);
    EXPECT_EQ(kullNow, plat::PlatformRoot::Generation()) << "asked again";
    // The rfind from position 0 is a prefix test. Rows whose root is Root() or lies below it are
    // checked even without HOME; those expecting the home folder are then skipped.
    if (!kHome.empty() || c.strRoot.rfind(Root(), 0) == 0) EXPECT_EQ(plat::PlatformRoot::Get(), c.strRoot);
    EXPECT_EQ(kullNow, plat::PlatformRoot::Generation()) << "Get moves nothing";
    ullBefore = kullNow;
  }
  plat::PlatformRoot::Set(Root());
}

TEST(Identity, ThreadsActAsOthersForAScope) {
  plat::Identity process = plat::Identity::Process();
  ASSERT_FALSE(process.IsEmpty());
  // find gives 0 only when the SID starts with this prefix; a SID without it gives npos and fails.
  EXPECT_EQ(0u, process.Sid().find(u"S-1-5-21-"));
  EXPECT_FALSE(plat::Identity::IsThreadActingAsOther());

  plat::Identity alice = plat::Identity::Account(u"alice", false);
  // Both the case of the name and the second argument differ, yet the SID must be the same.
  EXPECT_EQ(alice.Sid(), plat::Identity::Account(u"ALICE", true).Sid());
  EXPECT_NE(alice.Sid(), plat::Identity::Account(u"bob", false).Sid());
  {
    plat::Identity::ThreadScope asAlice(alice);
    EXPECT_TRUE(plat::Identity::IsThreadActingAsOther());
    EXPECT_EQ(alice.Sid(), plat::Identity::Current().Sid());
    EXPECT_FALSE(plat::Identity::Current().IsAdministrator());
    {
      // A scope inside a scope: when it ends, the thread must be alice again and not the process,
      // which the check after the block tells apart.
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
  // The process's hive is named by its SID, unlike the local system's, which is ".DEFAULT" above.
  EXPECT_EQ(process.Sid(), process.HiveName());
}

}  // namespace
