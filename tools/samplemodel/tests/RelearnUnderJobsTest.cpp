// The main job's office printer learned anew while jobs of two accounts
// print on it: the main job's root (samplemodel against the office device on
// loopback), then officerelearn, and samplemodel --office run again and
// again, beside four job loops. Every job prints whole from one learning or
// is refused in one line; none prints without the PJL envelope, the two
// sides or the watermark it asked for, none crashes.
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
// Each makes the root anew, installs and learns the printer and prints two jobs (about a second).
constexpr int kcOfficeRuns = 12;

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

// Every job printed whole or was refused in one line, and jobs ran while
// the learnings did.
void ExpectJobsWholeBeside(const jobswhilerelearned::Tally& kroTally) {
  EXPECT_EQ(kroTally.iRelearnStatus, 0) << kroTally.strRelearnErrors;
  std::string strFaults;
  for (const std::string& krstr : kroTally.vFaults) strFaults += krstr + "\n";
  EXPECT_TRUE(kroTally.vFaults.empty()) << kroTally.vFaults.size() << " jobs of " << kroTally.Jobs() << " ("
                                        << kroTally.cSignals << " ended by a signal):\n"
                                        << strFaults;
  // The loops printed beside the learnings, not only after them.
  EXPECT_GE(kroTally.cPrinted, 4);
  EXPECT_GE(kroTally.cOverlapped, 4) << kroTally.Jobs() << " jobs";
}

TEST_F(RelearnUnderJobsTest, JobsOfTwoAccountsPrintWholeOrAreRefusedInOneLineWhileTheirPrinterIsLearnedAgain) {
  const fs::path kText = m_oFolder / "page.txt";
  {
    std::ofstream oText(kText);
    for (int i = 1; i <= 40; ++i) oText << "Line " << i << " of the page printed while the printer is learned.\n";
  }
  // The printer learned in place by one process, then its root made anew
  // and learned by samplemodel --office, a process each time, as a user
  // runs it again on the root the jobs print on.
  {
    SCOPED_TRACE("officerelearn");
    ExpectJobsWholeBeside(jobswhilerelearned::Run(mainjobfiles::ProgramFolder(), m_oFolder / "out" / "root", kText,
                                                  m_oFolder / "jobs", kcRounds));
  }
  {
    SCOPED_TRACE("samplemodel --office");
    ExpectJobsWholeBeside(jobswhilerelearned::RunBeside(
        mainjobfiles::ProgramFolder(), m_oFolder / "out" / "root", kText, m_oFolder / "jobs-office",
        {m_strPeers, "TMPDIR=" + m_oFolder.string(), Program("samplemodel"), "--office", (m_oFolder / "out").string()},
        kcOfficeRuns));
  }
}
