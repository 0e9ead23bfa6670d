// The main job's office printer learned anew while jobs of two accounts
// print on it: the main job's root (samplemodel against the office device on
// loopback), then officerelearn beside four job loops. Every job prints
// whole from one learning or is refused in one line; none prints without the
// PJL envelope, the two sides or the watermark it asked for, none crashes.
// The benchmark MainJob/PrintWhileRelearned is the long form.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "JobsWhileRelearned.h"
#include "MainJobFiles.h"
#include "PeerProgram.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kcRounds = 20;

class RelearnUnderJobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
    std::string strTemplate = (fs::temp_directory_path() / "relearn-XXXXXX").string();
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    m_oFolder = strTemplate;
    ASSERT_TRUE(m_oDevice.Start());
    m_strPeers = "ORDAN_DEVLINK_LOOPBACK_PEERS=" + m_oDevice.PeersEntry();
    const fs::path kRun = m_oFolder / "run";
    fs::create_directories(kRun);
    const ordantest::ProgramOutcome koRun =
        ordantest::RunProgramApart("/usr/bin/env", {m_strPeers, Program("samplemodel"), (m_oFolder / "out").string()},
                                   kRun.string(), kRun.string());
    ASSERT_EQ(koRun.iStatus, 0) << koRun.strOut << koRun.strErr;
    // The loops' jobs and the learnings reach the device through the peers.
    setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", m_oDevice.PeersEntry().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
    std::error_code ec;
    if (!m_oFolder.empty()) fs::remove_all(m_oFolder, ec);
  }
  static std::string Program(const char* pszName) { return (mainjobfiles::ProgramFolder() / pszName).string(); }

  fs::path m_oFolder;
  sampleproduct::SimulatedOfficeDevice m_oDevice;
  std::string m_strPeers;
};

}  // namespace

TEST_F(RelearnUnderJobsTest, JobsOfTwoAccountsPrintWholeOrAreRefusedInOneLineWhileTheirPrinterIsLearnedAgain) {
  const fs::path kText = m_oFolder / "page.txt";
  {
    std::ofstream oText(kText);
    for (int i = 1; i <= 40; ++i) oText << "Line " << i << " of the page printed while the printer is learned.\n";
  }
  const jobswhilerelearned::Tally koTally = jobswhilerelearned::Run(
      mainjobfiles::ProgramFolder(), m_oFolder / "out" / "root", kText, m_oFolder / "jobs", kcRounds);
  EXPECT_EQ(koTally.iRelearnStatus, 0) << koTally.strRelearnErrors;
  std::string strFaults;
  for (const std::string& krstr : koTally.vFaults) strFaults += krstr + "\n";
  EXPECT_TRUE(koTally.vFaults.empty()) << koTally.vFaults.size() << " jobs of "
                                       << koTally.vFaults.size() + koTally.cPrinted + koTally.cRefused << ":\n"
                                       << strFaults;
  // The loops printed beside the learnings, not only after them.
  EXPECT_GE(koTally.cPrinted, 4);
}
