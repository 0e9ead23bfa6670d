// The programs as a user starts them by hand: a command line they do not
// take, or an output folder that cannot be made, is said in words and ends
// the program with its status, never with a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PeerProgram.h"
#include "TestProcess.h"

namespace faxdesktest {

TEST(FaxdeskPrograms, ABadStartIsSaidAndEndsWithItsStatus) {
  char szScratch[] = "/tmp/faxdesk-programs-XXXXXX";
  ASSERT_NE(mkdtemp(szScratch), nullptr);
  const std::string kstrScratch = szScratch, kstrFile = kstrScratch + "/a-file";
  std::ofstream(kstrFile) << "x";
  struct Case {
    const char* pszProgram;
    std::vector<std::string> vArgs;
    int iStatus;
    std::string strSaid;
  } const kaCases[] = {
      {"faxdesk.exe", {"-x"}, 2, "faxdesk.exe: unknown argument -x\n"},
      {"faxdesk.exe", {"-f"}, 2, "faxdesk.exe: option -f takes a value\n"},
      {"faxdeskdemo", {}, 2, "faxdeskdemo: one output folder\n"},
      {"faxdeskdemo", {kstrFile + "/pictures"}, 1,
       "faxdeskdemo: " + kstrFile + "/pictures: the output folder cannot be made ("},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(std::string(k.pszProgram) + " " + (k.vArgs.empty() ? "" : k.vArgs[0]));
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        ordantest::TestProgramFolder() + "/" + k.pszProgram, k.vArgs, kstrScratch, kstrScratch);
    EXPECT_EQ(koRun.iStatus, k.iStatus);
    EXPECT_EQ(koRun.strErr.find(k.strSaid), 0u) << koRun.strErr;
  }
  std::filesystem::remove_all(kstrScratch);
}

}  // namespace faxdesktest
