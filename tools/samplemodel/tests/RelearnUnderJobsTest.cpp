// The main job's office printer learned anew while jobs of two accounts
// print on it: the main job's root (samplemodel against the office device on
// loopback), then officerelearn, and samplemodel --office run again and
// again, beside four job loops. Every job prints whole from one learning or
// is refused in one line; none prints without the PJL envelope, the two
// sides or the watermark it asked for, none crashes.
// The benchmark MainJob/PrintWhileRelearned is the long form. A learning
// that is killed at a random point, meets a full disk or a memory limit, or
// waits for a stopped job leaves the printer the last learning learned, whole,
// and the jobs beside it print.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "Identity.h"
#include "JobsWhileRelearned.h"
#include "MainJobFiles.h"
#include "PeerProgram.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "ProcessAdministrator.h"
#include "ProgramsOfRoot.h"
#include "RootGeneration.h"
#include "SanitizedBuild.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"
#include "TestDisks.h"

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
    ordantest::EndProgramsOfRoot(m_oFolder / "out" / "root");
    std::error_code ec;
    if (!m_oFolder.empty()) fs::remove_all(m_oFolder, ec);
  }
  static std::string Program(const char* pszName) { return (mainjobfiles::ProgramFolder() / pszName).string(); }

  // A page of text for the jobs.
  fs::path Text() const {
    const fs::path kText = m_oFolder / "page.txt";
    std::ofstream oText(kText);
    for (int i = 1; i <= 40; ++i) oText << "Line " << i << " of the page printed while the printer is learned.\n";
    return kText;
  }
  // samplemodel --office on the output folder (env's arguments before it
  // first: a limit's program, a variable), in krScratch.
  ordantest::ProgramOutcome LearnOffice(const fs::path& krOut, const fs::path& krScratch,
                                        const std::vector<std::string>& krvBefore = {}) const {
    std::error_code ec;
    fs::create_directories(krScratch, ec);
    std::vector<std::string> vArgs{m_strPeers, "TMPDIR=" + m_oFolder.string()};
    vArgs.insert(vArgs.end(), krvBefore.begin(), krvBefore.end());
    vArgs.insert(vArgs.end(), {Program("samplemodel"), "--office", krOut.string()});
    return ordantest::RunProgramApart("/usr/bin/env", vArgs, krScratch.string(), krScratch.string());
  }
  // What is wrong with the printer of the root, as a job meets it: empty
  // when a job asking for two sides and a watermark prints them.
  std::string PrintsWhole(const fs::path& krRoot, const std::string& krstrWhen, const char* pszAccount = "alice") const {
    const fs::path kFolder = m_oFolder / "whole";
    std::error_code ec;
    fs::create_directories(kFolder, ec);
    const fs::path kJob = kFolder / "job.prn";
    fs::remove(kJob, ec);
    const ordantest::ProgramOutcome koJob = ordantest::RunProgramApart(
        "/usr/bin/env",
        {"ORDAN_PLATFORM_ROOT=" + krRoot.string(), std::string("ORDAN_ACCOUNT=") + pszAccount, Program("printjob"), "--sides",
         "two-sided-long-edge", "--watermark", "3", "--output", kJob.string(), "Ordan Office C5540 MFP",
         Text().string()},
        kFolder.string(), kFolder.string());
    bool fPrinted = false;
    const std::string kstrFault = jobswhilerelearned::JudgeJob(koJob, kJob, fPrinted);
    if (fPrinted) return std::string();
    return "the root " + krstrWhen + " does not print whole: " + (kstrFault.empty() ? koJob.strErr : kstrFault);
  }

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

std::string ReadAllOf(const fs::path& krFile) {
  std::ifstream in(krFile, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the learning said, when it is not one line of its own.
// A sanitizer's broker keeps its starter's standard error, for the
// sanitizer's own reports: what it says there is not the program's.
std::string NotOneLine(const ordantest::ProgramOutcome& kro) {
  std::string strErr;
  for (size_t i = 0; i < kro.strErr.size();) {
    const size_t kiEnd = std::min(kro.strErr.find('\n', i), kro.strErr.size() - 1) + 1;
    if (!ordantest::kfSanitizedBuild || kro.strErr.compare(i, 11, "portkeepd: ") != 0)
      strErr += kro.strErr.substr(i, kiEnd - i);
    i = kiEnd;
  }
  const bool kfOneLine = strErr.rfind("samplemodel: ", 0) == 0 && strErr.find('\n') + 1 == strErr.size();
  return kfOneLine ? std::string() : "status " + std::to_string(kro.iStatus) + " without its one line: " + kro.strErr;
}

// The folders a learning left beside the root.
std::string LeftBeside(const fs::path& krOut) {
  std::string strLeft;
  std::error_code ec;
  for (const fs::directory_entry& kr : fs::directory_iterator(krOut, ec))
    if (kr.path().filename().string().rfind("root.", 0) == 0) strLeft += " " + kr.path().filename().string();
  return strLeft;
}

// samplemodel --office killed (SIGKILL, with what it started) at random
// points of its learning (from its start to its capabilities document,
// written once the printer is learned), beside jobs of two accounts: after each kill
// the root's printer prints two sides and the watermark, as the last whole
// learning left it, and the next learning (with the root already named in
// ORDAN_PLATFORM_ROOT, as a user who printed on it has it) learns it anew
// and clears what the kills left.
TEST_F(RelearnUnderJobsTest, ALearningKilledAtRandomPointsLeavesTheLastLearnedPrinterWhole) {
  const fs::path kOut = m_oFolder / "out", kRoot = kOut / "root";
  struct timespec oStart {};
  clock_gettime(CLOCK_REALTIME, &oStart);
  const ordantest::ProgramOutcome koFirst = LearnOffice(kOut, m_oFolder / "learning");
  ASSERT_EQ(koFirst.iStatus, 0) << koFirst.strErr;
  struct stat oLearned {};
  ASSERT_EQ(stat((kOut / "capabilities.xml").c_str(), &oLearned), 0);
  const long klTook = std::max(1L, (oLearned.st_mtim.tv_sec - oStart.tv_sec) * 1000 +
                                       (oLearned.st_mtim.tv_nsec - oStart.tv_nsec) / 1000000);
  constexpr int kcKills = 5;
  jobswhilerelearned::RandomKills oKills(klTook, kcKills);
  SCOPED_TRACE(oKills.Said());
  const jobswhilerelearned::Tally koTally = jobswhilerelearned::RunBesideEach(
      mainjobfiles::ProgramFolder(), kRoot, Text(), m_oFolder / "jobs",
      [&](int iRun) -> std::string {
        if (iRun == kcKills) {
          const ordantest::ProgramOutcome koLast =
              LearnOffice(kOut, m_oFolder / "learning", {"ORDAN_PLATFORM_ROOT=" + kRoot.string()});
          if (koLast.iStatus != 0) return "the learning after the kills failed: " + koLast.strErr;
          return PrintsWhole(kRoot, "learned after the kills");
        }
        const long klKill = oKills.At(iRun);
        const fs::path kScratch = m_oFolder / "learning";
        const int kiKilled = jobswhilerelearned::KilledAfter(
            {m_strPeers, "TMPDIR=" + m_oFolder.string(), Program("samplemodel"), "--office", kOut.string()}, klKill,
            kScratch);
        const std::string kstrWhen = "after a learning killed at " + std::to_string(klKill) + " ms";
        if (kiKilled == 0 || kiKilled < 0) return PrintsWhole(kRoot, kstrWhen);
        ordantest::ProgramOutcome oKilled;
        oKilled.iStatus = kiKilled;
        std::ifstream in(kScratch / "killed.err");
        oKilled.strErr.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return kstrWhen + ": " + NotOneLine(oKilled);
      },
      kcKills + 1);
  ExpectJobsWholeBeside(koTally);
  EXPECT_EQ(LeftBeside(kOut), "");
}

// officerelearn, which learns the printer in place, killed at random points
// of its learning beside jobs of two accounts: the next job after each kill
// prints as the last whole learning left the printer (the learning kept it
// beside the root, and the next hold of the root put it back), and a learning
// after the kills learns it anew.
TEST_F(RelearnUnderJobsTest, ALearningInPlaceKilledAtRandomPointsLeavesTheLastLearnedPrinterWhole) {
  const fs::path kOut = m_oFolder / "out", kRoot = kOut / "root", kScratch = m_oFolder / "learning";
  fs::create_directories(kScratch);
  const std::vector<std::string> kvLearn{"ORDAN_PLATFORM_ROOT=" + kRoot.string(), ordantest::kAdministratorEnvironment, Program("officerelearn"), "1"};
  const auto ktStart = std::chrono::steady_clock::now();
  ASSERT_EQ(jobswhilerelearned::KilledAfter(kvLearn, 600000, kScratch), 0) << ReadAllOf(kScratch / "killed.err");
  constexpr int kcKills = 5;
  jobswhilerelearned::RandomKills oKills(
      long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ktStart).count()),
      kcKills);
  SCOPED_TRACE(oKills.Said());
  const jobswhilerelearned::Tally koTally = jobswhilerelearned::RunBesideEach(
      mainjobfiles::ProgramFolder(), kRoot, Text(), m_oFolder / "jobs",
      [&](int iRun) -> std::string {
        const long klKill = iRun == kcKills ? 600000 : oKills.At(iRun);
        const int kiLearned = jobswhilerelearned::KilledAfter(kvLearn, klKill, kScratch);
        const std::string kstrWhen = "after a learning in place killed at " + std::to_string(klKill) + " ms";
        if (kiLearned > 0 || (iRun == kcKills && kiLearned != 0))
          return kstrWhen + ": status " + std::to_string(kiLearned) + ": " + ReadAllOf(kScratch / "killed.err");
        return PrintsWhole(kRoot, kstrWhen);
      },
      kcKills + 1);
  ExpectJobsWholeBeside(koTally);
  EXPECT_EQ(LeftBeside(kOut), "");
}

// samplemodel --office on a disk that fills as it learns, at a few levels:
// each learning learns, or fails and says why in one line, and with room
// again the root prints for both accounts as the last whole learning left
// it. (Jobs printed while the disk is full are the job's own matter: one
// may print without its watermark, and a program may end by SIGBUS where
// the full disk is a tmpfs; neither is judged here.)
TEST_F(RelearnUnderJobsTest, ALearningOnAFullDiskSaysWhyInOneLineAndLeavesTheLastLearnedPrinterWhole) {
  const fs::path kDisk = m_oFolder / "disk", kOut = kDisk / "out", kRoot = kOut / "root";
  // A disk of three roots (of this build's, whose modules the root holds).
  uint64_t cbRoot = 0;
  {
    const ordantest::ProgramOutcome koSized = LearnOffice(m_oFolder / "sized", m_oFolder / "learning");
    ASSERT_EQ(koSized.iStatus, 0) << koSized.strErr;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(m_oFolder / "sized", ec), end; !ec && it != end; it.increment(ec))
      if (std::error_code ecFile; it->is_regular_file(ecFile)) cbRoot += it->file_size(ecFile);
    ordantest::EndProgramsOfRoot(m_oFolder / "sized" / "root");
    fs::remove_all(m_oFolder / "sized", ec);
  }
  std::optional<ordantest::TestDisk> oDisk(ordantest::TestDisk::Small(kDisk.string(), 3 * cbRoot + (16ull << 20)));
  ASSERT_TRUE(oDisk->Made()) << oDisk->Why();
  const ordantest::ProgramOutcome koFirst = LearnOffice(kOut, m_oFolder / "learning");
  ASSERT_EQ(koFirst.iStatus, 0) << koFirst.strErr;
  for (const char* pszAccount : {"alice", "bob"}) ASSERT_EQ(PrintsWhole(kRoot, "learned", pszAccount), "");
  // The disk filled again as soon as it has more room than the level (none,
  // a part of a root, most of one) while the learning runs: what a learning
  // frees is taken as on a disk that others fill.
  const uint64_t kacbLeft[] = {0, cbRoot / 8, cbRoot / 2, cbRoot * 3 / 4};
  int cFailed = 0;
  for (const uint64_t kcbLeft : kacbLeft) {
    SCOPED_TRACE(std::to_string(kcbLeft >> 20) + " MiB left");
    // Full to the level before the learning starts, whenever the filler's
    // thread first runs.
    oDisk->Fill(kcbLeft, "filler-first");
    std::atomic<bool> fDone{false};
    std::thread oFiller([&] {
      for (int i = 0; !fDone.load();) {
        struct statvfs oFree {};
        if (statvfs(kDisk.c_str(), &oFree) == 0 && uint64_t(oFree.f_bavail) * oFree.f_frsize > kcbLeft + (1u << 20))
          oDisk->Fill(kcbLeft, "filler-" + std::to_string(i++));
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
    const ordantest::ProgramOutcome koLearned = LearnOffice(kOut, m_oFolder / "learning");
    fDone = true;
    oFiller.join();
    std::error_code ec;
    for (const fs::directory_entry& kr : fs::directory_iterator(kDisk, ec))
      if (kr.path().filename().string().rfind("filler", 0) == 0) fs::remove(kr.path(), ec);
    if (koLearned.iStatus != 0) ++cFailed;
    if (koLearned.iStatus > 0) {
      EXPECT_EQ(NotOneLine(koLearned), "");
    }
    for (const char* pszAccount : {"alice", "bob"}) EXPECT_EQ(PrintsWhole(kRoot, "after the learning", pszAccount), "");
  }
  ordantest::EndProgramsOfRoot(kRoot);
  oDisk.reset();
  EXPECT_GE(cFailed, 1);
}

// samplemodel --office under a memory limit (an account's ulimit -v) at a
// few levels, beside jobs of two accounts: a learning that runs out of memory
// ends without a core, and the root prints as the last whole learning left it.
TEST_F(RelearnUnderJobsTest, ALearningOutOfMemoryLeavesTheLastLearnedPrinterWhole) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's build reserves more address space than any limit";
  if (!ordantest::ProgramExists("/usr/bin/prlimit")) ORDAN_PEER_MISSING("prlimit (util-linux)");
  const fs::path kOut = m_oFolder / "out", kRoot = kOut / "root";
  const ordantest::ProgramOutcome koFirst = LearnOffice(kOut, m_oFolder / "learning");
  ASSERT_EQ(koFirst.iStatus, 0) << koFirst.strErr;
  const int kaiMiB[] = {72, 88, 104, 136};
  const jobswhilerelearned::Tally koTally = jobswhilerelearned::RunBesideEach(
      mainjobfiles::ProgramFolder(), kRoot, Text(), m_oFolder / "jobs",
      [&](int iRun) -> std::string {
        const std::string kstrWhen = "after a learning limited to " + std::to_string(kaiMiB[iRun]) + " MiB";
        const ordantest::ProgramOutcome koLearned = LearnOffice(
            kOut, m_oFolder / "learning",
            {"/usr/bin/prlimit", "--as=" + std::to_string(kaiMiB[iRun] << 20), "--core=0", "--"});
        if (koLearned.iStatus < 0 || koLearned.iStatus >= 128)
          ADD_FAILURE() << kstrWhen << ": ended by a signal: " << koLearned.strErr;
        return PrintsWhole(kRoot, kstrWhen);
      },
      int(std::size(kaiMiB)));
  ExpectJobsWholeBeside(koTally);
  EXPECT_EQ(LeftBeside(kOut), "");
}

namespace {

// Whether the process holds the folder for reading.
bool HoldsLockOn(pid_t pid, const fs::path& krFolder) {
  for (const progargs::FolderHolder& kro : progargs::HoldersOf(krFolder.string()))
    if (kro.lPid == pid && kro.fReading) return true;
  return false;
}

// A program started by /usr/bin/env with the arguments, its output and
// errors into "out" and "err" of the folder; its id.
pid_t StartApart(const std::vector<std::string>& krvArgs, const fs::path& krFolder) {
  return jobswhilerelearned::StartApart(krvArgs, krFolder / "out", krFolder / "err");
}

}  // namespace

// A job stopped (SIGSTOP, a user's Ctrl-Z) while it reads the root: a
// learning waits for it a bounded time and says so, while the jobs of two
// accounts beside it print from the printer there is; samplemodel --office
// then fails in one line and leaves the root as it was, and officerelearn
// learns once the stopped job goes on, which then prints whole too.
TEST_F(RelearnUnderJobsTest, ALearningWaitsForAStoppedJobBoundedAndSaidWhileTheOtherJobsPrint) {
  const fs::path kOut = m_oFolder / "out", kRoot = kOut / "root", kStopped = m_oFolder / "stopped";
  fs::create_directories(kStopped);
  const pid_t kJob = StartApart({"ORDAN_PLATFORM_ROOT=" + kRoot.string(), "ORDAN_ACCOUNT=carol", Program("printjob"),
                                 "--sides", "two-sided-long-edge", "--watermark", "3", "--output",
                                 (kStopped / "job.prn").string(), "Ordan Office C5540 MFP", Text().string()},
                                kStopped);
  ASSERT_GT(kJob, 0);
  bool fHeld = false;
  for (int i = 0; i < 60000 && !fHeld; ++i) {
    fHeld = HoldsLockOn(kJob, kRoot);
    if (!fHeld) {
      ASSERT_EQ(waitpid(kJob, nullptr, WNOHANG), 0) << "the job ended before it was stopped: " << ReadAllOf(kStopped / "err");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ASSERT_TRUE(fHeld);
  kill(kJob, SIGSTOP);
  const fs::path kRelearning = m_oFolder / "relearning";
  fs::create_directories(kRelearning);
  const jobswhilerelearned::Tally koTally = jobswhilerelearned::RunBesideEach(
      mainjobfiles::ProgramFolder(), kRoot, Text(), m_oFolder / "jobs",
      [&](int iRun) -> std::string {
        if (iRun == 0) {
          // A learning that never ended would hold the test: the bound of the
          // fault is the test's.
          const ordantest::ProgramOutcome koLearned =
              LearnOffice(kOut, m_oFolder / "learning", {"/usr/bin/timeout", "-s", "KILL", "150"});
          const std::string kstrWaiting = "samplemodel: a job that reads the printers of the platform root " +
                                          kRoot.string() + " is stopped (process " + std::to_string(kJob) + ")";
          const std::string kstrLeft = "samplemodel: the printers of the platform root " + kRoot.string() +
                                       " are read by a stopped job (process " + std::to_string(kJob) + ") after ";
          if (koLearned.iStatus != 1 || koLearned.strErr.rfind(kstrWaiting, 0) != 0 ||
              koLearned.strErr.find("\n" + kstrLeft) == std::string::npos ||
              std::count(koLearned.strErr.begin(), koLearned.strErr.end(), '\n') != 2)
            return "samplemodel beside the stopped job: status " + std::to_string(koLearned.iStatus) + ": " +
                   koLearned.strErr;
          return PrintsWhole(kRoot, "after samplemodel waited for the stopped job");
        }
        // officerelearn learns once the stopped job goes on.
        const pid_t kRelearn = StartApart({"ORDAN_PLATFORM_ROOT=" + kRoot.string(), ordantest::kAdministratorEnvironment, Program("officerelearn"), "1"},
                                          kRelearning);
        bool fSaid = false;
        for (int i = 0; i < 60000 && !fSaid; ++i) {
          fSaid = ReadAllOf(kRelearning / "err").find("is stopped (process " + std::to_string(kJob) + ")") !=
                  std::string::npos;
          if (!fSaid && waitpid(kRelearn, nullptr, WNOHANG) == kRelearn)
            return "officerelearn ended before it said it waited: " + ReadAllOf(kRelearning / "err");
          if (!fSaid) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kill(kJob, SIGCONT);
        int iStatus = -1;
        waitpid(kRelearn, &iStatus, 0);
        if (!fSaid || !WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0)
          return "officerelearn beside the stopped job: " + ReadAllOf(kRelearning / "err");
        return PrintsWhole(kRoot, "after officerelearn waited for the stopped job");
      },
      2);
  kill(kJob, SIGCONT);
  int iJob = -1;
  waitpid(kJob, &iJob, 0);
  EXPECT_TRUE(WIFEXITED(iJob) && WEXITSTATUS(iJob) == 0) << ReadAllOf(kStopped / "err");
  ExpectJobsWholeBeside(koTally);
  // Jobs printed whole while the learnings waited: none waited behind them.
  EXPECT_GE(koTally.cPrintedWithin, 4);
}

// The output folder watched, while samplemodel --office learns its root
// anew, by a plain user of the identity model on the same root: every file
// of a generation beside the root (the one being learned, the old one being
// removed), by its own (Z:) name, is refused her.
TEST_F(RelearnUnderJobsTest, APlainUserWatchingTheOutputFolderReadsNothingOfAGenerationBesideTheRoot) {
  const fs::path kOut = m_oFolder / "out", kRoot = kOut / "root";
  const std::string kstrRoot = plat::PlatformRoot::Get();
  plat::PlatformRoot::Set(kRoot.string());
  std::atomic<bool> fDone{false};
  int cTried = 0;
  std::vector<std::string> vRead;
  std::thread oWatcher([&] {
    const plat::Identity::ThreadScope koEve(plat::Identity::Account(u"eve", false));
    while (!fDone.load()) {
      std::error_code ec;
      for (const fs::directory_entry& krBeside : fs::directory_iterator(kOut, ec)) {
        const std::string kstrName = krBeside.path().filename().string();
        if (kstrName.rfind("root.new-", 0) != 0 && kstrName.rfind("root.old-", 0) != 0) continue;
        std::error_code ecWalk;
        for (fs::recursive_directory_iterator it(krBeside.path(), ecWalk), end; !ecWalk && it != end;
             it.increment(ecWalk)) {
          std::error_code ecFile;
          if (!it->is_regular_file(ecFile)) continue;
          ++cTried;
          const std::u16string kstrName16 = plat::ToWindowsPath(it->path().string());
          HANDLE h = CreateFileW(kstrName16.c_str(), GENERIC_READ, 7, nullptr, OPEN_EXISTING, 0, nullptr);
          if (h != INVALID_HANDLE_VALUE) {
            vRead.push_back(it->path().string());
            CloseHandle(h);
          }
        }
      }
    }
  });
  const ordantest::ProgramOutcome koLearned = LearnOffice(kOut, m_oFolder / "learning");
  fDone = true;
  oWatcher.join();
  plat::PlatformRoot::Set(kstrRoot);
  EXPECT_EQ(koLearned.iStatus, 0) << koLearned.strErr;
  EXPECT_GT(cTried, 0);
  std::string strRead;
  for (const std::string& krstr : vRead) strRead += krstr + "\n";
  EXPECT_TRUE(vRead.empty()) << vRead.size() << " of " << cTried << " read:\n" << strRead;
}

// The programs that read the printers of their root (the sheets, the phone
// book's demonstration) hold it for reading while they read it, as a job
// does: a learning of the root by another program waits for them, and they
// never show a printer half learned.
TEST_F(RelearnUnderJobsTest, TheSheetsAndThePhoneBookHoldTheirRootForReadingWhileTheyShowIt) {
  const struct {
    const char* pszProgram;
    const char* pszFolder;
  } kaCases[] = {{"uisheet", "uisheet"}, {"faxdeskdemo", "faxdesk"}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszProgram);
    const fs::path kFolder = m_oFolder / krCase.pszFolder, kScratch = m_oFolder / (std::string(krCase.pszFolder) + ".run");
    fs::create_directories(kScratch);
    // The hold is looked for as the program runs; a run that ended before
    // a look met it is run again, a few times.
    bool fHeld = false;
    for (int iRun = 0; iRun < 3 && !fHeld; ++iRun) {
      const pid_t kPid = StartApart({m_strPeers, "TMPDIR=" + m_oFolder.string(), Program(krCase.pszProgram),
                                     kFolder.string()},
                                    kScratch);
      ASSERT_GT(kPid, 0);
      int iStatus = -1;
      for (bool fEnded = false; !fEnded;) {
        fHeld = fHeld || HoldsLockOn(kPid, kFolder / "root");
        fEnded = waitpid(kPid, &iStatus, fHeld ? 0 : WNOHANG) == kPid;
        if (!fEnded) sched_yield();
      }
      EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << ReadAllOf(kScratch / "err");
    }
    EXPECT_TRUE(fHeld);
    ordantest::EndProgramsOfRoot(kFolder / "root");
  }
}
