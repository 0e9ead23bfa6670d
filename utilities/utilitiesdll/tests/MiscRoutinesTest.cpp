#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "CXString.h"
#include "Identity.h"
#include "MiscRoutines.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformPendingRenames.h"
#include "PlatformRoot.h"

namespace {

namespace fs = std::filesystem;

class MiscRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/misc-routines-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
    fs::create_directories(plat::ToHostPath(u"C:\\Src"));
    fs::create_directories(plat::ToHostPath(u"C:\\Dst"));
    plat::Identity::SetThread(plat::Identity::Account(u"admin", true));
  }
  void TearDown() override {
    plat::Identity::RevertThread();
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  // A file with a last-write time some seconds from now.
  static void Write(const char16_t* path, const char* text, int iSeconds) {
    const std::string host = plat::ToHostPath(path);
    std::ofstream(host) << text;
    fs::last_write_time(host, fs::file_time_type::clock::now() + std::chrono::seconds(iSeconds));
  }
  static std::string Read(const char16_t* path) {
    std::ifstream in(plat::ToHostPath(path));
    std::string s;
    std::getline(in, s);
    return s;
  }
  std::string m_root;
};

TEST_F(MiscRoutinesTest, FilesAreCopiedUnderTheirRule) {
  struct Case {
    const char* pszWhat;
    std::function<void()> prepare;
    const char16_t* pszSource;
    const char16_t* pszDestination;
    MiscRoutines::OverwriteFilesEnum eRule;
    bool fFolder;
    MiscRoutines::CopyFileStatus eStatus;
    const char* pszAfter;  // the destination's text afterwards
  };
  const Case kCases[] = {
      {"blank source", [] {}, u"  ", u"C:\\Dst\\a.dll", MiscRoutines::ReplaceIfNewer, false, MiscRoutines::SourceMissing,
       ""},
      {"blank destination", [] { Write(u"C:\\Src\\a.dll", "new", 0); }, u"C:\\Src\\a.dll", u"",
       MiscRoutines::ReplaceIfNewer, false, MiscRoutines::DestinationMissing, ""},
      {"missing source", [] {}, u"C:\\Src\\none.dll", u"C:\\Dst\\a.dll", MiscRoutines::ReplaceIfNewer, false,
       MiscRoutines::SourceMissing, ""},
      {"no destination yet", [] { Write(u"C:\\Src\\a.dll", "new", 0); }, u"C:\\Src\\a.dll", u"C:\\Dst\\a.dll",
       MiscRoutines::ReplaceIfNewer, false, MiscRoutines::ReplacedNewer, "new"},
      {"older destination", [] { Write(u"C:\\Dst\\a.dll", "old", -100); }, u"C:\\Src\\a.dll", u"C:\\Dst\\a.dll",
       MiscRoutines::ReplaceIfNewer, false, MiscRoutines::ReplacedNewer, "new"},
      {"newer destination", [] { Write(u"C:\\Dst\\a.dll", "mine", 100); }, u"C:\\Src\\a.dll", u"C:\\Dst\\a.dll",
       MiscRoutines::ReplaceIfNewer, false, MiscRoutines::NothingCopied, "mine"},
      {"always", [] {}, u"C:\\Src\\a.dll", u"C:\\Dst\\a.dll", MiscRoutines::ReplaceAlways, false,
       MiscRoutines::ReplacedAlways, "new"},
      {"a folder", [] {}, u"C:\\Src", u"C:\\Dst", MiscRoutines::ReplaceAlways, true, MiscRoutines::NothingCopied,
       "new"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    c.prepare();
    EXPECT_EQ(MiscRoutines().XCopyFile(CXString(c.pszSource), CXString(c.pszDestination), c.eRule, false, c.fFolder,
                                       true),
              c.eStatus);
    EXPECT_EQ(Read(u"C:\\Dst\\a.dll"), c.pszAfter);
  }
}

TEST_F(MiscRoutinesTest, AFailedCopyMovesTheOldFileAsideUntilTheRestart) {
  Write(u"C:\\Src\\b.dll", "new", 0);
  Write(u"C:\\Dst\\b.dll", "old", -100);
  CXString csSource(u"C:\\Src\\b.dll"), csDestination(u"C:\\Dst\\b.dll");
  EXPECT_EQ(MiscRoutines().CopyOnReboot(csSource, csDestination, MiscRoutines::ReplaceNewerFailed, true),
            MiscRoutines::ReplacedAtRestart);
  EXPECT_EQ(Read(u"C:\\Dst\\b.dll"), "new");
  EXPECT_EQ(Read(u"C:\\Dst\\b.dll.old"), "old");
  const auto pending = plat::PendingFileRenameOperations();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].first, u"C:\\Dst\\b.dll.old");
  // A second replacement while the first is pending changes nothing.
  Write(u"C:\\Src\\b.dll", "newer", 0);
  EXPECT_EQ(MiscRoutines().CopyOnReboot(csSource, csDestination, MiscRoutines::ReplaceNewerFailed, true),
            MiscRoutines::ReplacedAtRestart);
  EXPECT_EQ(Read(u"C:\\Dst\\b.dll"), "new");
  EXPECT_EQ(plat::PendingFileRenameOperations().size(), 1u);
  CXString csMissing(u"C:\\Src\\none.dll");
  EXPECT_EQ(MiscRoutines().CopyOnReboot(csMissing, csDestination, MiscRoutines::ReplaceNewerFailed, true),
            MiscRoutines::SourceMissing);
}

TEST_F(MiscRoutinesTest, PrivilegesChangeOnlyWhenHeldAndNotYetSo) {
  const plat::Identity oProcess = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::Account(u"admin", true));
  MiscRoutines oRoutines;
  EXPECT_TRUE(oRoutines.SetTokenPrivs(u"SeLoadDriverPrivilege", 1));
  EXPECT_FALSE(oRoutines.SetTokenPrivs(u"SeLoadDriverPrivilege", 1));  // not needed
  EXPECT_TRUE(oRoutines.SetTokenPrivs(u"SeLoadDriverPrivilege", 0));
  EXPECT_FALSE(oRoutines.SetTokenPrivs(u"SeTcbPrivilege", 1));  // not held by an administrator
  EXPECT_FALSE(oRoutines.SetTokenPrivs(u"SeNoSuchPrivilege", 1));
  plat::Identity::SetProcess(oProcess);
}

}  // namespace
