// printjob against enscript on the same text of 1, 20, 200 and 2,000 pages,
// whole processes as a user runs them (the main job's printer, no settings
// asked for). Each case reports its peak memory; the ratios, the growth of
// peak memory from 20 to 2,000 pages and the exponent of cost in pages come
// from the cases of one run.
// Goals: printjob at most 8x enscript at 20 pages, 5x at 200 and 2x at
// 2,000; peak memory at 2,000 pages at most 1.2x that at 20; cost linear in
// pages (exponent of time(2000)/time(20) over 100 at most 1.1); the first
// page of a one-page job at most 60 ms beyond the program's start; a text
// without form feeds printed in the memory of one page: its peak at 20,000
// pages at most 1.1x that at 20.
//
//   PrintJobPages/PrintJob/N      printjob printing N pages
//   PrintJobPages/NoFormFeeds/N   printjob printing the text of N pages with
//                                 no form feed between them (most texts:
//                                 the pages are where the sheet is full)
//   PrintJobPages/Enscript/N      enscript -q -B -p of the same text
//   PrintJobPages/ReadmeCall/N    the README's call (two copies, two-sided,
//                                 the DRAFT watermark) on N pages, the
//                                 device answering: at most 1.5x
//                                 PrintJob/N, peak memory at most 1.25x
//                                 (the settings session's own cost: its
//                                 model, constraints and teardown)
//   PrintJobPages/ReadmeCallDeviceAbsent/N
//                                 the same with the device off (refused on
//                                 loopback); last, as the job remembers the
//                                 silence
//   PrintJobPages/PrintJobStart   printjob --version: the same program and
//                                 libraries started and ended, nothing printed
//   PrintJobPages/PairedCpu/N     printjob and enscript on N pages in turn,
//                                 each iteration one of each; the counter
//                                 cpu_ratio is the median of the pairs'
//                                 ratios of CPU time (user and system), so a
//                                 machine whose speed drifts moves both of a
//                                 pair. Goals, run on one core (taskset -c N):
//                                 at most 8x at 20 pages, 1.5x at 2,000
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchMainJobProcess.h"

namespace {

namespace fs = std::filesystem;

// The text of N pages, written once; a form feed between the pages, or none.
fs::path Text(int cPages, bool fFormFeeds = true) {
  static std::map<std::pair<int, bool>, fs::path> s_oTexts;
  auto it = s_oTexts.find({cPages, fFormFeeds});
  if (it != s_oTexts.end()) return it->second;
  const fs::path kPath = benchmainjob::TheRig().oFolder /
                         ((fFormFeeds ? "pages-" : "lines-") + std::to_string(cPages) + ".txt");
  const std::string kstrPage = benchmainjob::TextPage();
  std::ofstream out(kPath);
  for (int i = 0; i < cPages; ++i) out << (i == 0 || !fFormFeeds ? "" : "\f") << kstrPage;
  return s_oTexts[{cPages, fFormFeeds}] = kPath;
}

void BM_PrintJob(benchmark::State& state) {
  benchmainjob::RunCase(state,
                        {(benchmainjob::ProgramFolder() / "printjob").string(), benchmainjob::Printer(),
                         Text(int(state.range(0))).string()},
                        0);
}

void BM_NoFormFeeds(benchmark::State& state) {
  benchmainjob::RunCase(state,
                        {(benchmainjob::ProgramFolder() / "printjob").string(), benchmainjob::Printer(),
                         Text(int(state.range(0)), false).string()},
                        0);
}

void BM_ReadmeCall(benchmark::State& state) {
  benchmainjob::RunCase(state, benchmainjob::ReadmeCall(Text(int(state.range(0)))), 0);
}

void BM_ReadmeCallDeviceAbsent(benchmark::State& state) {
  benchmainjob::RunCase(state, benchmainjob::ReadmeCall(Text(int(state.range(0)))), 0, benchmainjob::DeviceAbsent());
}

void BM_PrintJobStart(benchmark::State& state) {
  benchmainjob::RunCase(state, {(benchmainjob::ProgramFolder() / "printjob").string(), "--version"}, 0);
}

void BM_Enscript(benchmark::State& state) {
  if (access("/usr/bin/enscript", X_OK) != 0) {
    state.SkipWithError("enscript is not installed (scripts/setup-deps.sh)");
    return;
  }
  benchmainjob::RunCase(state,
                        {"/usr/bin/enscript", "-q", "-B", "-p", (benchmainjob::TheRig().oFolder / "enscript.ps").string(),
                         Text(int(state.range(0))).string()},
                        0);
}

void BM_PairedCpu(benchmark::State& state) {
  if (access("/usr/bin/enscript", X_OK) != 0) {
    state.SkipWithError("enscript is not installed (scripts/setup-deps.sh)");
    return;
  }
  if (!benchmainjob::TheRig().fReady) {
    state.SkipWithError("the main job's printer is not installed (the office device needs snmpd)");
    return;
  }
  const std::string kstrText = Text(int(state.range(0))).string();
  const std::vector<std::string> kvPrintJob{(benchmainjob::ProgramFolder() / "printjob").string(),
                                            benchmainjob::Printer(), kstrText};
  const std::vector<std::string> kvEnscript{
      "/usr/bin/enscript", "-q", "-B", "-p", (benchmainjob::TheRig().oFolder / "enscript.ps").string(), kstrText};
  // A pair first, not counted: the files come into the page cache.
  if (benchmainjob::RunQuietly(kvPrintJob) != 0 || benchmainjob::RunQuietly(kvEnscript) != 0) {
    state.SkipWithError("a program did not end as expected");
    return;
  }
  std::vector<double> vRatios;
  for (auto _ : state) {
    double dPrintJob = 0, dEnscript = 0;
    if (benchmainjob::RunQuietly(kvPrintJob, nullptr, {}, &dPrintJob) != 0 ||
        benchmainjob::RunQuietly(kvEnscript, nullptr, {}, &dEnscript) != 0) {
      state.SkipWithError("a program did not end as expected");
      return;
    }
    if (dEnscript > 0) vRatios.push_back(dPrintJob / dEnscript);
  }
  std::sort(vRatios.begin(), vRatios.end());
  if (!vRatios.empty()) state.counters["cpu_ratio"] = vRatios[vRatios.size() / 2];
}

// Fixed iterations: the 2,000-page job takes seconds a run. The short jobs
// run 20 times each: enscript's 20 pages take a few ms, which move by as
// much as a fifth from run to run; the 200 pages 10 times, for a spread
// under 15%.
void Sizes(benchmark::internal::Benchmark* poCase) {
  poCase->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_PrintJobStart)->Name("PrintJobPages/PrintJobStart")->Apply(Sizes)->Iterations(20);
BENCHMARK(BM_PrintJob)->Name("PrintJobPages/PrintJob")->Apply(Sizes)->Arg(1)->Iterations(20);
BENCHMARK(BM_PrintJob)->Name("PrintJobPages/PrintJob")->Apply(Sizes)->Arg(20)->Iterations(20);
BENCHMARK(BM_PrintJob)->Name("PrintJobPages/PrintJob")->Apply(Sizes)->Arg(200)->Iterations(10);
BENCHMARK(BM_PrintJob)->Name("PrintJobPages/PrintJob")->Apply(Sizes)->Arg(2000)->Iterations(2);
BENCHMARK(BM_NoFormFeeds)->Name("PrintJobPages/NoFormFeeds")->Apply(Sizes)->Arg(20)->Iterations(20);
BENCHMARK(BM_NoFormFeeds)->Name("PrintJobPages/NoFormFeeds")->Apply(Sizes)->Arg(2000)->Iterations(2);
BENCHMARK(BM_NoFormFeeds)->Name("PrintJobPages/NoFormFeeds")->Apply(Sizes)->Arg(20000)->Iterations(1);
BENCHMARK(BM_ReadmeCall)->Name("PrintJobPages/ReadmeCall")->Apply(Sizes)->Arg(20)->Iterations(20);
BENCHMARK(BM_ReadmeCall)->Name("PrintJobPages/ReadmeCall")->Apply(Sizes)->Arg(200)->Iterations(10);
BENCHMARK(BM_Enscript)->Name("PrintJobPages/Enscript")->Apply(Sizes)->Arg(1)->Iterations(20);
BENCHMARK(BM_Enscript)->Name("PrintJobPages/Enscript")->Apply(Sizes)->Arg(20)->Iterations(20);
BENCHMARK(BM_Enscript)->Name("PrintJobPages/Enscript")->Apply(Sizes)->Arg(200)->Iterations(10);
BENCHMARK(BM_Enscript)->Name("PrintJobPages/Enscript")->Apply(Sizes)->Arg(2000)->Iterations(2);
BENCHMARK(BM_PairedCpu)->Name("PrintJobPages/PairedCpu")->Apply(Sizes)->Arg(20)->Iterations(20);
BENCHMARK(BM_PairedCpu)->Name("PrintJobPages/PairedCpu")->Apply(Sizes)->Arg(200)->Iterations(10);
BENCHMARK(BM_PairedCpu)->Name("PrintJobPages/PairedCpu")->Apply(Sizes)->Arg(2000)->Iterations(4);
BENCHMARK(BM_ReadmeCallDeviceAbsent)->Name("PrintJobPages/ReadmeCallDeviceAbsent")->Apply(Sizes)->Arg(20)->Iterations(20);
BENCHMARK(BM_ReadmeCallDeviceAbsent)->Name("PrintJobPages/ReadmeCallDeviceAbsent")->Apply(Sizes)->Arg(200)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
