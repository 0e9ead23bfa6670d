// The port monitor's broker that a plain user's job starts serves every
// account as the local system account: it takes none of her environment.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "CoreDriverGdiPrinter.h"
#include "PeerProgram.h"
#include "SanitizedBuild.h"
#include "ScratchFolder.h"
#include "TestLibraries.h"
#include "TestProcess.h"

namespace printjobbrokerenvironmenttest {

std::string ReadText(const std::string& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PrintJobBrokerEnvironmentTest : public coredrivergdi::PrinterFixture {};

}  // namespace printjobbrokerenvironmenttest

using printjobbrokerenvironmenttest::PrintJobBrokerEnvironmentTest;
using printjobbrokerenvironmenttest::ReadText;

// Her job runs with a library of hers preloaded (LD_PRELOAD) and named for
// auditing (LD_AUDIT), a test library that marks each process it is loaded
// into: it is loaded into her printjob, never into the broker the job
// starts, which the root's every account then reaches; and the job prints.
TEST_F(PrintJobBrokerEnvironmentTest, TheBrokerAPlainUsersJobStartsLoadsNoneOfHerLibraries) {
  AddPrinter(nullptr);
  ClosePrinter(m_hPrinter);
  m_hPrinter = nullptr;
  const ordantest::ScratchFolder koScratch("broker-environment");
  ASSERT_TRUE(koScratch.Made());
  const std::string kstrRecord = koScratch.Path() + "/loaded.record", kstrText = koScratch.Path() + "/text.txt",
                    kstrOutput = koScratch.Path() + "/out.prn";
  std::ofstream(kstrRecord).flush();
  std::ofstream(kstrText) << "x\n";
  const std::string kstrLibrary = ordantest::TestLibrary("libordan_loopback_only.so").string();
  std::vector<std::string> vArgs = {"ORDAN_ACCOUNT=mallory", "ORDAN_ADMINISTRATOR=0",
                                    "ORDAN_PLATFORM_ROOT=" + m_strRoot, "LD_PRELOAD=" + kstrLibrary,
                                    "ORDAN_TEST_OFF_LOOPBACK_RECORD=" + kstrRecord};
  // The loader stops a program of a sanitizer's build at an audit library
  // that is none (no la_version): there only the preload is tried.
  if (!ordantest::kfSanitizedBuild) vArgs.push_back("LD_AUDIT=" + kstrLibrary);
  vArgs.insert(vArgs.end(), {(ordantest::ThisProgram().parent_path() / "printjob").string(), "--output", kstrOutput,
                             "Test PS", kstrText});
  const ordantest::ProgramOutcome koRun =
      ordantest::RunProgramApart("/usr/bin/env", vArgs, koScratch.Path(), koScratch.Path());
  EXPECT_EQ(koRun.iStatus, 0) << koRun.strErr;
  EXPECT_NE(ReadText(kstrOutput).find("%!PS"), std::string::npos) << "the job printed nothing";
  // The broker ran for the job: its key lies in the spooler's folder.
  EXPECT_TRUE(std::filesystem::exists(m_strRoot + "/spooler/portkeep.key"));
  const std::string kstrLoaded = ReadText(kstrRecord);
  EXPECT_NE(kstrLoaded.find(" printjob\n"), std::string::npos) << kstrLoaded;
  std::istringstream in(kstrLoaded);
  for (std::string strLine; std::getline(in, strLine);)
    EXPECT_EQ(strLine.find("portkeepd"), std::string::npos) << "her library was loaded into the broker: " << strLine;
}
