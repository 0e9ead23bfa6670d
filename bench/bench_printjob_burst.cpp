// A burst of printjob processes started at once on the main job's printer,
// with no device answering, by an account that has never printed on the root
// (a copy of the rig's root made fresh for each iteration: the cold burst),
// against the same burst on the rig's root by the account that installed it
// and has printed there (the warm root's burst); and the cold account's
// burst again on its copy (counter "again_s"). The cold burst makes the
// account's first-use data: its jobs must share that work, not each do it,
// nor each job after them do any of it again.
// Goal: the cold burst within 1.5x of the warm root's (the counter "ratio",
// cold over warm medians, measured in one run), and so the burst again; the
// fresh root's first burst within 1.2x of its next (the counter
// "first_over_next", cold over again medians).
//
//   MainJob/PrintJobBurst/N   N jobs at once: the warm root's, then the cold
//                             account's twice, per iteration
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchMainJobProcess.h"

namespace {

namespace fs = std::filesystem;
using benchmainjob::ProgramFolder;

// N processes of the program at once, their output to /dev/null; the
// seconds until all ended, or a negative number when one failed.
double RunAtOnce(const std::vector<std::string>& krvArgs, int cProcesses) {
  const auto kStart = std::chrono::steady_clock::now();
  std::vector<pid_t> vPids;
  for (int i = 0; i < cProcesses; ++i)
    if (const pid_t kPid = benchmainjob::StartQuietly(krvArgs, benchmainjob::DeviceAbsent()); kPid > 0)
      vPids.push_back(kPid);
  bool fAllWell = int(vPids.size()) == cProcesses;
  for (pid_t kPid : vPids) {
    int iStatus = 0;
    fAllWell = waitpid(kPid, &iStatus, 0) == kPid && WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0 && fAllWell;
  }
  const double kdSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
  return fAllWell ? kdSeconds : -1;
}

void BM_PrintJobBurst(benchmark::State& state) {
  benchmainjob::Rig& roRig = benchmainjob::TheRig();
  if (!roRig.fReady) {
    state.SkipWithError("the main job's printer is not installed (the office device needs snmpd)");
    return;
  }
  const int kcJobs = int(state.range(0));
  const fs::path kText = roRig.oFolder / "burst.txt";
  std::ofstream(kText) << benchmainjob::TextPage();
  const fs::path kRoot = roRig.oFolder / "burst-root";
  const std::vector<std::string> kvArgs = {(ProgramFolder() / "printjob").string(), "--output",
                                           (roRig.oFolder / "burst.prn").string(), benchmainjob::Printer(),
                                           kText.string()};
  std::vector<double> vCold, vWarm, vAgain;
  int iIteration = 0;
  // The rig's account has printed on its root before the first warm burst.
  RunAtOnce(kvArgs, 1);
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(kRoot, ec);
    fs::copy(roRig.oFolder / "out" / "root", kRoot, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    const std::string kstrAccount = "burst-user-" + std::to_string(++iIteration);
    state.ResumeTiming();
    const double kdWarm = RunAtOnce(kvArgs, kcJobs);
    state.PauseTiming();
    setenv("ORDAN_PLATFORM_ROOT", kRoot.c_str(), 1);
    setenv("ORDAN_ACCOUNT", kstrAccount.c_str(), 1);
    state.ResumeTiming();
    const double kdCold = RunAtOnce(kvArgs, kcJobs);
    const double kdAgain = RunAtOnce(kvArgs, kcJobs);
    state.PauseTiming();
    unsetenv("ORDAN_ACCOUNT");
    setenv("ORDAN_PLATFORM_ROOT", (roRig.oFolder / "out" / "root").c_str(), 1);
    state.ResumeTiming();
    if (kdCold < 0 || kdWarm < 0 || kdAgain < 0) {
      state.SkipWithError("a job of the burst did not print");
      return;
    }
    vCold.push_back(kdCold);
    vWarm.push_back(kdWarm);
    vAgain.push_back(kdAgain);
  }
  state.counters["cold_s"] = benchmainjob::Median(vCold);
  state.counters["warm_s"] = benchmainjob::Median(vWarm);
  state.counters["again_s"] = benchmainjob::Median(vAgain);
  const double kdWarm = benchmainjob::Median(vWarm);
  state.counters["ratio"] = kdWarm > 0 ? benchmainjob::Median(vCold) / kdWarm : 0;
  const double kdAgain = benchmainjob::Median(vAgain);
  state.counters["first_over_next"] = kdAgain > 0 ? benchmainjob::Median(vCold) / kdAgain : 0;
}

BENCHMARK(BM_PrintJobBurst)
    ->Name("MainJob/PrintJobBurst")
    ->Arg(32)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
