#pragma once
// Jobs of two accounts printing on the main job's office printer while the
// printer is learned anew, again and again by another process (officerelearn:
// its initialisation event, then its model from the device; or samplemodel
// --office, which makes the root anew and learns its printer): four job
// loops, two per account, run until the learnings end. Each job asks for two-sided
// printing and a watermark, and is judged as the user meets it: printed
// whole (the PJL envelope, the two sides and the watermark in the job file)
// or refused in one line of printjob's; a job printed without what it asked,
// or ended by a signal, is a fault. Shared by the test's short form and the
// benchmark's long one.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "PeerProgram.h"

namespace jobswhilerelearned {

namespace fs = std::filesystem;

struct Tally {
  int cPrinted = 0;
  int cRefused = 0;
  int cSignals = 0;
  // Jobs that ran while a learning did (their times met), and those of them
  // that printed whole from start to end within one learning's time.
  int cOverlapped = 0;
  int cPrintedWithin = 0;
  std::vector<std::string> vFaults;  // one line each: the job and what was wrong
  int iRelearnStatus = -1;
  std::string strRelearnErrors;
  int Jobs() const { return cPrinted + cRefused + int(vFaults.size()); }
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

// A program started by /usr/bin/env with the arguments, in a process group
// of its own, its output and errors into the files krOut and krErr; its id
// (-1 when it cannot start).
inline pid_t StartApart(const std::vector<std::string>& krvArgs, const fs::path& krOut, const fs::path& krErr) {
  std::vector<std::string> vArgs{"/usr/bin/env"};
  vArgs.insert(vArgs.end(), krvArgs.begin(), krvArgs.end());
  std::vector<char*> vArgv;
  for (std::string& rstr : vArgs) vArgv.push_back(rstr.data());
  vArgv.push_back(nullptr);
  const std::string kstrOut = krOut.string(), kstrErr = krErr.string();
  const pid_t kPid = fork();
  if (kPid == 0) {
    setpgid(0, 0);
    const int kfdOut = open(kstrOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int kfdErr = open(kstrErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (kfdOut < 0 || kfdErr < 0) _exit(126);
    dup2(kfdOut, STDOUT_FILENO);
    dup2(kfdErr, STDERR_FILENO);
    execv(vArgv[0], vArgv.data());
    _exit(127);
  }
  if (kPid > 0) setpgid(kPid, kPid);
  return kPid;
}

// A learning (/usr/bin/env's arguments) killed with what it started
// (SIGKILL to its process group) lMilliseconds after its start, and waited
// for: its exit status when it ended first, -1 when the kill ended it. Its
// output and errors go to "killed.out" and "killed.err" in krScratch.
inline int KilledAfter(const std::vector<std::string>& krvArgs, long lMilliseconds, const fs::path& krScratch) {
  const pid_t kPid = StartApart(krvArgs, krScratch / "killed.out", krScratch / "killed.err");
  if (kPid < 0) return 126;
  int iStatus = 0;
  // The kill's moment is the point of the run: the learning is not waited for.
  const auto ktKill = std::chrono::steady_clock::now() + std::chrono::milliseconds(lMilliseconds);
  while (waitpid(kPid, &iStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= ktKill) {
      kill(-kPid, SIGKILL);
      waitpid(kPid, &iStatus, 0);
      return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

// One kill in each of cKills equal parts of a learning's time (lTook ms), at
// random in it, and the seed that draws them (said on a failure).
class RandomKills {
 public:
  RandomKills(long lTook, int cKills) : m_lTook(std::max(1L, lTook)), m_cKills(cKills), m_oRandom(m_uSeed) {}
  long At(int iKill) {
    return m_lTook * iKill / m_cKills + std::uniform_int_distribution<long>(0, m_lTook / m_cKills)(m_oRandom);
  }
  std::string Said() const {
    return "seed " + std::to_string(m_uSeed) + ", a learning of " + std::to_string(m_lTook) + " ms";
  }

 private:
  long m_lTook;
  int m_cKills;
  unsigned m_uSeed = std::random_device()();
  std::mt19937 m_oRandom;
};

// The printer of the root learned while the jobs print: krfnLearn runs the
// learning of each run (0 to cRuns - 1) one after another and says what was
// wrong with it (empty: nothing); the programs lie in krPrograms, the job
// loops write below krScratch. The environment (the device's loopback peers)
// is the caller's. Stops at the first learning that was wrong.
inline Tally RunBesideEach(const fs::path& krPrograms, const fs::path& krRoot, const fs::path& krText,
                           const fs::path& krScratch, const std::function<std::string(int iRun)>& krfnLearn,
                           int cRuns) {
  using Clock = std::chrono::steady_clock;
  Tally oTally;
  const std::string kstrRoot = "ORDAN_PLATFORM_ROOT=" + krRoot.string();
  std::atomic<bool> fDone{false};
  std::mutex oLock;
  std::vector<std::pair<Clock::time_point, Clock::time_point>> vJobTimes, vLearnings, vPrintedTimes;
  auto fnLoop = [&](const std::string& krstrAccount, int iLoop) {
    const fs::path kFolder = krScratch / (krstrAccount + "-" + std::to_string(iLoop));
    std::error_code ec;
    fs::create_directories(kFolder, ec);
    const fs::path kJob = kFolder / "job.prn";
    for (int iJob = 1; iJob == 1 || !fDone.load(); ++iJob) {
      fs::remove(kJob, ec);
      const Clock::time_point ktStart = Clock::now();
      const ordantest::ProgramOutcome koJob = ordantest::RunProgramApart(
          "/usr/bin/env",
          {kstrRoot, "ORDAN_ACCOUNT=" + krstrAccount, (krPrograms / "printjob").string(), "--sides",
           "two-sided-long-edge", "--watermark", "3", "--output", kJob.string(), "Ordan Office C5540 MFP",
           krText.string()},
          kFolder.string(), kFolder.string());
      const Clock::time_point ktEnd = Clock::now();
      bool fPrinted = false;
      const std::string kstrFault = JudgeJob(koJob, kJob, fPrinted);
      std::lock_guard<std::mutex> oGuard(oLock);
      vJobTimes.emplace_back(ktStart, ktEnd);
      if (fPrinted) vPrintedTimes.emplace_back(ktStart, ktEnd);
      if (koJob.iStatus < 0) ++oTally.cSignals;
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
  oTally.iRelearnStatus = 0;
  for (int iRun = 0; iRun < cRuns && oTally.iRelearnStatus == 0; ++iRun) {
    const Clock::time_point ktStart = Clock::now();
    oTally.strRelearnErrors = krfnLearn(iRun);
    vLearnings.emplace_back(ktStart, Clock::now());
    oTally.iRelearnStatus = oTally.strRelearnErrors.empty() ? 0 : 1;
  }
  fDone = true;
  for (std::thread& rLoop : vLoops) rLoop.join();
  for (const auto& [ktStart, ktEnd] : vJobTimes)
    for (const auto& [ktLearnStart, ktLearnEnd] : vLearnings)
      if (ktStart < ktLearnEnd && ktLearnStart < ktEnd) {
        ++oTally.cOverlapped;
        break;
      }
  for (const auto& [ktStart, ktEnd] : vPrintedTimes)
    for (const auto& [ktLearnStart, ktLearnEnd] : vLearnings)
      if (ktLearnStart < ktStart && ktEnd < ktLearnEnd) {
        ++oTally.cPrintedWithin;
        break;
      }
  return oTally;
}

// The learning program (krvLearning: /usr/bin/env's arguments) run cRuns
// times one after another, each a process of its own; a learning that fails
// is wrong.
inline Tally RunBeside(const fs::path& krPrograms, const fs::path& krRoot, const fs::path& krText,
                       const fs::path& krScratch, const std::vector<std::string>& krvLearning, int cRuns) {
  const fs::path kLearning = krScratch / "learning";
  std::error_code ec;
  fs::create_directories(kLearning, ec);
  return RunBesideEach(
      krPrograms, krRoot, krText, krScratch,
      [&](int) {
        const ordantest::ProgramOutcome koLearned =
            ordantest::RunProgramApart("/usr/bin/env", krvLearning, kLearning.string(), kLearning.string());
        return koLearned.iStatus == 0 ? std::string()
                                      : "status " + std::to_string(koLearned.iStatus) + ": " + koLearned.strErr;
      },
      cRuns);
}

// The printer of the root learned cRounds times by officerelearn, one
// process, while the jobs print.
inline Tally Run(const fs::path& krPrograms, const fs::path& krRoot, const fs::path& krText, const fs::path& krScratch,
                 int cRounds) {
  return RunBeside(krPrograms, krRoot, krText, krScratch,
                   {"ORDAN_PLATFORM_ROOT=" + krRoot.string(), "ORDAN_ADMINISTRATOR=1",
                    (krPrograms / "officerelearn").string(), std::to_string(cRounds)},
                   1);
}

}  // namespace jobswhilerelearned
