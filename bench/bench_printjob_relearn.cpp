// The main job's office printer learned anew a few hundred times while jobs
// of two accounts print on it (the long form of the samplemodel test
// RelearnUnderJobsTest): four job loops, two per account, each job two-sided
// with a watermark, beside the learning. A job prints whole (its PJL
// envelope, two sides and watermark) or is refused in one line; one printed
// without what it asked or ended by a signal fails the case, which names it.
//
//   MainJob/PrintWhileRelearned         300 learnings by officerelearn, one
//                                       process, in place
//   MainJob/PrintWhileMadeAnewAndLearned 300 runs of samplemodel --office,
//                                       each making the root anew and
//                                       learning its printer
//   MainJob/PrintWhileLearningsAreKilled 60 runs of samplemodel --office,
//                                       every other one killed (SIGKILL, with
//                                       what it started) at a random point
//                                       of its way
//   counters: the jobs run, those that ran while a learning did, printed
//   whole, refused, at fault and ended by a signal, the learnings per second
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "BenchMainJobProcess.h"
#include "JobsWhileRelearned.h"

namespace {

namespace fs = std::filesystem;

constexpr int kcRounds = 300;

void Report(benchmark::State& state, const jobswhilerelearned::Tally& kroTally, double dSeconds, int cRuns) {
  state.counters["jobs"] = kroTally.Jobs();
  state.counters["overlapped"] = kroTally.cOverlapped;
  state.counters["printed"] = kroTally.cPrinted;
  state.counters["refused"] = kroTally.cRefused;
  state.counters["faults"] = double(kroTally.vFaults.size());
  state.counters["signals"] = kroTally.cSignals;
  state.counters["learnings_per_s"] = dSeconds > 0 ? cRuns / dSeconds : 0;
  if (kroTally.iRelearnStatus != 0)
    state.SkipWithError(("the printer was not learned anew: " + kroTally.strRelearnErrors).c_str());
  else if (!kroTally.vFaults.empty())
    state.SkipWithError(
        (std::to_string(kroTally.vFaults.size()) + " jobs at fault, the first: " + kroTally.vFaults[0]).c_str());
}

// The case's learnings, each run by krfnLearn (which says what was wrong with it), cRuns of them.
void RunCaseEach(benchmark::State& state, const std::function<std::string(int)>& krfnLearn, int cRuns,
                 int cCounted) {
  benchmainjob::Rig& roRig = benchmainjob::TheRig();
  if (!roRig.fReady) {
    state.SkipWithError("the main job's printer is not installed (the office device needs snmpd)");
    return;
  }
  const auto kText = roRig.oFolder / "relearn.txt";
  std::ofstream(kText) << benchmainjob::TextPage();
  jobswhilerelearned::Tally oTally;
  double dSeconds = 0;
  for (auto _ : state) {
    const auto kStart = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::remove_all(roRig.oFolder / "relearn-jobs", ec);
    oTally = jobswhilerelearned::RunBesideEach(benchmainjob::ProgramFolder(), roRig.oFolder / "out" / "root", kText,
                                               roRig.oFolder / "relearn-jobs", krfnLearn, cRuns);
    dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
  }
  Report(state, oTally, dSeconds, cCounted);
}

// The case's learning (krvLearning: /usr/bin/env's arguments) run cRuns times.
void RunCase(benchmark::State& state, const std::vector<std::string>& krvLearning, int cRuns) {
  const fs::path kLearning = benchmainjob::TheRig().oFolder / "relearn-learning";
  std::error_code ec;
  fs::create_directories(kLearning, ec);
  RunCaseEach(
      state,
      [&](int) {
        const ordantest::ProgramOutcome koLearned =
            ordantest::RunProgramApart("/usr/bin/env", krvLearning, kLearning.string(), kLearning.string());
        return koLearned.iStatus == 0 ? std::string() : koLearned.strErr;
      },
      cRuns, kcRounds);
}

void BM_PrintWhileRelearned(benchmark::State& state) {
  const fs::path kRoot = benchmainjob::TheRig().oFolder / "out" / "root";
  RunCase(state,
          {"ORDAN_PLATFORM_ROOT=" + kRoot.string(), "ORDAN_ADMINISTRATOR=1",
           (benchmainjob::ProgramFolder() / "officerelearn").string(), std::to_string(kcRounds)},
          1);
}

void BM_PrintWhileMadeAnewAndLearned(benchmark::State& state) {
  const fs::path kFolder = benchmainjob::TheRig().oFolder;
  RunCase(state,
          // samplemodel names its own root; the rig's, in the environment, is the jobs'.
          {"-u", "ORDAN_PLATFORM_ROOT", "TMPDIR=" + kFolder.string(),
           (benchmainjob::ProgramFolder() / "samplemodel").string(), "--office",
           (kFolder / "out").string()},
          kcRounds);
}

// samplemodel --office again and again, every other run killed at a random
// point of a run's time (measured on the first): the jobs beside print from
// the last whole learning throughout.
void BM_PrintWhileLearningsAreKilled(benchmark::State& state) {
  constexpr int kcRuns = 60;
  const fs::path kFolder = benchmainjob::TheRig().oFolder, kLearning = kFolder / "relearn-learning";
  std::error_code ec;
  fs::create_directories(kLearning, ec);
  std::mt19937 oRandom(std::random_device{}());
  long lTook = 0;
  int cKilled = 0;
  RunCaseEach(
      state,
      [&](int iRun) {
        const std::vector<std::string> kvArgs{"-u", "ORDAN_PLATFORM_ROOT", "TMPDIR=" + kFolder.string(),
                                              (benchmainjob::ProgramFolder() / "samplemodel").string(), "--office",
                                              (kFolder / "out").string()};
        if (iRun % 2 == 1 && lTook > 0) {
          const int kiKilled = jobswhilerelearned::KilledAfter(
              kvArgs, std::uniform_int_distribution<long>(0, lTook)(oRandom), kLearning);
          if (kiKilled < 0) ++cKilled;
          if (kiKilled <= 0) return std::string();
          std::ifstream in(kLearning / "killed.err");
          return "status " + std::to_string(kiKilled) + ": " +
                 std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        const auto ktStart = std::chrono::steady_clock::now();
        const ordantest::ProgramOutcome koLearned =
            ordantest::RunProgramApart("/usr/bin/env", kvArgs, kLearning.string(), kLearning.string());
        if (iRun == 0)
          lTook = long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ktStart)
                           .count());
        if (koLearned.iStatus == 0) return std::string();
        return "status " + std::to_string(koLearned.iStatus) + ": " + koLearned.strErr;
      },
      kcRuns, kcRuns);
  state.counters["killed"] = cKilled;
}

BENCHMARK(BM_PrintWhileRelearned)
    ->Name("MainJob/PrintWhileRelearned")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_PrintWhileMadeAnewAndLearned)
    ->Name("MainJob/PrintWhileMadeAnewAndLearned")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_PrintWhileLearningsAreKilled)
    ->Name("MainJob/PrintWhileLearningsAreKilled")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
