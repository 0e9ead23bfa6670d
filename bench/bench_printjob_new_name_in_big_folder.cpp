// printjob's job to a new file name in a folder of 10,000 names (a
// Downloads folder) against the same job to a new name in an empty folder,
// each iteration one process of each. A new name is looked up in other
// case in its folder several times on the way (the spooler's write check,
// its part file, the rename): the big folder must not cost a job much more.
// Goal: at most 1.2x (the counter "ratio", big over empty medians, measured
// in one run). It is 1.4x to 1.6x (1.75x while the watched folder made an
// entry of every name): what is left is the kernel's, a read of the folder
// takes some 3 ms and the watch makes the process's end wait 5 to 15 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchMainJobProcess.h"

namespace {

namespace fs = std::filesystem;

// The seconds of one job into krFolder's "new.prn" (removed after), or a
// negative number when the job failed.
double PrintInto(const fs::path& krFolder, const fs::path& krText) {
  const std::vector<std::string> kvArgs = {(benchmainjob::ProgramFolder() / "printjob").string(), "--output",
                                           (krFolder / "new.prn").string(), benchmainjob::Printer(),
                                           krText.string()};
  const auto kStart = std::chrono::steady_clock::now();
  const int kiStatus = benchmainjob::RunQuietly(kvArgs);
  const double kdSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
  std::error_code ec;
  const bool kfWritten = fs::remove(krFolder / "new.prn", ec);
  return kiStatus == 0 && kfWritten ? kdSeconds : -1;
}

void BM_NewNameInABigFolder(benchmark::State& state) {
  benchmainjob::Rig& roRig = benchmainjob::TheRig();
  if (!roRig.fReady) {
    state.SkipWithError("the main job's printer is not installed (the office device needs snmpd)");
    return;
  }
  const fs::path kText = roRig.oFolder / "page.txt";
  std::ofstream(kText) << benchmainjob::TextPage();
  const fs::path kEmpty = roRig.oFolder / "empty";
  const fs::path kBig = roRig.oFolder / "Downloads";
  fs::create_directories(kEmpty);
  fs::create_directories(kBig);
  for (int i = 0; i < 10000; ++i) std::ofstream(kBig / ("Download-" + std::to_string(i) + ".pdf"));
  // Once each first: the first job of a root does more than the later ones.
  if (PrintInto(kEmpty, kText) < 0 || PrintInto(kBig, kText) < 0) {
    state.SkipWithError("a job did not print");
    return;
  }
  std::vector<double> vEmpty, vBig;
  for (auto _ : state) {
    const double kdEmpty = PrintInto(kEmpty, kText);
    const double kdBig = PrintInto(kBig, kText);
    if (kdEmpty < 0 || kdBig < 0) {
      state.SkipWithError("a job did not print");
      return;
    }
    vEmpty.push_back(kdEmpty);
    vBig.push_back(kdBig);
  }
  state.counters["empty_ms"] = benchmainjob::Median(vEmpty) * 1000;
  state.counters["big_ms"] = benchmainjob::Median(vBig) * 1000;
  state.counters["ratio"] = benchmainjob::Median(vEmpty) > 0 ? benchmainjob::Median(vBig) / benchmainjob::Median(vEmpty) : 0;
}

BENCHMARK(BM_NewNameInABigFolder)
    ->Name("PrintJob/NewNameInAFolderOf10000")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
