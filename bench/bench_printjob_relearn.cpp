// The main job's office printer learned anew a few hundred times while jobs
// of two accounts print on it (the long form of the samplemodel test
// RelearnUnderJobsTest): four job loops, two per account, each job two-sided
// with a watermark, beside officerelearn. A job prints whole (its PJL
// envelope, two sides and watermark) or is refused in one line; one printed
// without what it asked or ended by a signal fails the case, which names it.
//
//   MainJob/PrintWhileRelearned   300 learnings; counters: the jobs printed,
//                                 refused and at fault, the learnings per
//                                 second
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "BenchMainJobProcess.h"
#include "JobsWhileRelearned.h"

namespace {

constexpr int kcRounds = 300;

void BM_PrintWhileRelearned(benchmark::State& state) {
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
    oTally = jobswhilerelearned::Run(benchmainjob::ProgramFolder(), roRig.oFolder / "out" / "root", kText,
                                     roRig.oFolder / "relearn-jobs", kcRounds);
    dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
  }
  state.counters["printed"] = oTally.cPrinted;
  state.counters["refused"] = oTally.cRefused;
  state.counters["faults"] = double(oTally.vFaults.size());
  state.counters["learnings_per_s"] = dSeconds > 0 ? kcRounds / dSeconds : 0;
  if (oTally.iRelearnStatus != 0)
    state.SkipWithError(("the printer was not learned anew: " + oTally.strRelearnErrors).c_str());
  else if (!oTally.vFaults.empty())
    state.SkipWithError((std::to_string(oTally.vFaults.size()) + " jobs at fault, the first: " + oTally.vFaults[0]).c_str());
}

BENCHMARK(BM_PrintWhileRelearned)
    ->Name("MainJob/PrintWhileRelearned")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
