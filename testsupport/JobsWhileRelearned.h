#pragma once
// Jobs of two accounts printing on the main job's office printer while the
// printer is learned anew, again and again (officerelearn: its
// initialisation event, then its model from the device): four job loops, two
// per account, run until the learnings end. Each job asks for two-sided
// printing and a watermark, and is judged as the user meets it: printed
// whole (the PJL envelope, the two sides and the watermark in the job file)
// or refused in one line of printjob's; a job printed without what it asked,
// or ended by a signal, is a fault. Shared by the test's short form and the
// benchmark's long one.
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PeerProgram.h"

namespace jobswhilerelearned {

namespace fs = std::filesystem;

struct Tally {
  int cPrinted = 0;
  int cRefused = 0;
  std::vector<std::string> vFaults;  // one line each: the job and what was wrong
  int iRelearnStatus = -1;
  std::string strRelearnErrors;
};

// What is wrong with one job's outcome; empty for a job printed whole or
// refused in one line. fPrinted tells which.
inline std::string JudgeJob(const ordantest::ProgramOutcome& kro, const fs::path& krJobFile, bool& rfPrinted) {
  rfPrinted = false;
  if (kro.iStatus < 0) return "ended by a signal: " + kro.strErr;
  if (kro.iStatus != 0) {
    const bool kfOneLine = kro.strErr.rfind("printjob: ", 0) == 0 && kro.strErr.find('\n') + 1 == kro.strErr.size();
    return kfOneLine ? std::string() : "refused without its one line: " + kro.strErr;
  }
  std::ifstream in(krJobFile, std::ios::binary);
  const std::string kstrJob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string strMissing;
  for (const char* psz : {"@PJL JOB", "two-sided-long-edge", "%%Ordan Text Watermark"})
    if (kstrJob.find(psz) == std::string::npos) strMissing += std::string(strMissing.empty() ? "" : ", ") + psz;
  if (!strMissing.empty()) return "printed without " + strMissing;
  rfPrinted = true;
  return std::string();
}

// The printer of the root learned cRounds times while the jobs print; the
// programs lie in krPrograms, the job loops write below krScratch. The
// environment (the device's loopback peers) is the caller's.
inline Tally Run(const fs::path& krPrograms, const fs::path& krRoot, const fs::path& krText, const fs::path& krScratch,
                 int cRounds) {
  Tally oTally;
  const std::string kstrRoot = "ORDAN_PLATFORM_ROOT=" + krRoot.string();
  std::atomic<bool> fDone{false};
  std::mutex oLock;
  auto fnLoop = [&](const std::string& krstrAccount, int iLoop) {
    const fs::path kFolder = krScratch / (krstrAccount + "-" + std::to_string(iLoop));
    std::error_code ec;
    fs::create_directories(kFolder, ec);
    const fs::path kJob = kFolder / "job.prn";
    for (int iJob = 1; iJob == 1 || !fDone.load(); ++iJob) {
      fs::remove(kJob, ec);
      const ordantest::ProgramOutcome koJob = ordantest::RunProgramApart(
          "/usr/bin/env",
          {kstrRoot, "ORDAN_ACCOUNT=" + krstrAccount, (krPrograms / "printjob").string(), "--sides",
           "two-sided-long-edge", "--watermark", "3", "--output", kJob.string(), "Ordan Office C5540 MFP",
           krText.string()},
          kFolder.string(), kFolder.string());
      bool fPrinted = false;
      const std::string kstrFault = JudgeJob(koJob, kJob, fPrinted);
      std::lock_guard<std::mutex> oGuard(oLock);
      if (!kstrFault.empty())
        oTally.vFaults.push_back(krstrAccount + "'s job " + std::to_string(iJob) + " of loop " +
                                 std::to_string(iLoop) + ": " + kstrFault);
      else
        ++(fPrinted ? oTally.cPrinted : oTally.cRefused);
    }
  };
  std::vector<std::thread> vLoops;
  for (const char* psz : {"alice", "bob"})
    for (int iLoop = 1; iLoop <= 2; ++iLoop) vLoops.emplace_back(fnLoop, psz, iLoop);
  const fs::path kLearning = krScratch / "learning";
  std::error_code ec;
  fs::create_directories(kLearning, ec);
  const ordantest::ProgramOutcome koLearned =
      ordantest::RunProgramApart("/usr/bin/env", {kstrRoot, (krPrograms / "officerelearn").string(),
                                                  std::to_string(cRounds)},
                                 kLearning.string(), kLearning.string());
  fDone = true;
  for (std::thread& rLoop : vLoops) rLoop.join();
  oTally.iRelearnStatus = koLearned.iStatus;
  oTally.strRelearnErrors = koLearned.strErr;
  return oTally;
}

}  // namespace jobswhilerelearned
