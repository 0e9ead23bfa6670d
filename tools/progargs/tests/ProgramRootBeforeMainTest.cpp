// No program reads or makes a platform root before its main names the one
// it works on: asked for its usage, it touches no root at all, neither the
// default one in the user's home folder nor one it was given.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "PeerProgram.h"
#include "TestProcess.h"

namespace fs = std::filesystem;

namespace programrootbeforemaintest {

std::vector<std::string> BuiltPrograms() {
  std::vector<std::string> v;
  std::istringstream in(ORDAN_PROGRAM_FILES);
  for (std::string str; std::getline(in, str, ',');) v.push_back(str);
  return v;
}

// What lies below the folder, one path a line (empty when nothing does).
std::string Below(const fs::path& krFolder) {
  std::string str;
  std::error_code ec;
  for (const auto& krEntry : fs::recursive_directory_iterator(krFolder, ec)) str += krEntry.path().string() + "\n";
  return str;
}

}  // namespace programrootbeforemaintest

// faxdeskdemo, uisheet and samplemodel made "~/.local/state/ordan", with a
// machine store and its security descriptors, even for --help: global
// objects of the libraries read the debug configuration of the default
// root's machine store as the libraries loaded.
TEST(ProgramRootBeforeMainTest, AProgramAskedForItsUsageMakesNoRootInTheHomeFolderNorInOneItWasGiven) {
  using programrootbeforemaintest::Below;
  const std::vector<std::string> kvPrograms = programrootbeforemaintest::BuiltPrograms();
  ASSERT_GE(kvPrograms.size(), 12u);
  std::string strTemplate = (fs::temp_directory_path() / "root-before-main-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const fs::path kFolder = strTemplate, kHome = kFolder / "home", kRoot = kFolder / "root", kCwd = kFolder / "cwd";
  for (const std::string& krProgram : kvPrograms) {
    for (const bool kfGivenRoot : {false, true}) {
      SCOPED_TRACE(krProgram + (kfGivenRoot ? ", a root given" : ", no root given"));
      for (const fs::path& krMade : {kHome, kRoot, kCwd}) {
        fs::remove_all(krMade);
        fs::create_directories(krMade);
      }
      std::vector<std::string> vArgs = {"-u", "ORDAN_PLATFORM_ROOT", "-u", "XDG_STATE_HOME", "HOME=" + kHome.string()};
      if (kfGivenRoot) vArgs.push_back("ORDAN_PLATFORM_ROOT=" + kRoot.string());
      vArgs.push_back((ordantest::ThisProgram().parent_path() / krProgram).string());
      vArgs.push_back("--help");
      const ordantest::ProgramOutcome koRun =
          ordantest::RunProgramApart("/usr/bin/env", vArgs, kFolder.string(), kCwd.string());
      EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
      EXPECT_EQ(Below(kHome), "");
      EXPECT_EQ(Below(kRoot), "");
      EXPECT_EQ(Below(kCwd), "");
    }
  }
  std::error_code ec;
  fs::remove_all(kFolder, ec);
}
