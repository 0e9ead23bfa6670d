// A 20-page text job printed the way the main job prints it, against
// enscript writing PostScript of the same text. The main job's program
// installs its printer under a root of its own first; each case then runs a
// program per iteration, so that both sides pay for a process of their own.
// Goals: printjob with the main job's choices at most 10x enscript; the
// README's call at most 1.5x the same job without settings and its peak
// memory at most 1.25x (the settings session's own model, constraints and
// teardown), with the device answering and with it absent; each
// case's spread (slowest run over the median) under 1.5.
//
//   MainJob/PrintJobTwentyPages   printjob with the main job's choices
//                                 (copies, sides, user) on the sample
//                                 printer: settings session, GDI, core
//                                 driver, plug-ins, job file on the port
//   MainJob/PrintJobNoSettings    the 20 pages without the settings session:
//                                 its share is the difference
//   MainJob/PrintJobOnePage       the same for one page: what a job costs
//                                 before its pages (the print-time models)
//   MainJob/PrintJobStartOnly     printjob refused at once (an unknown
//                                 printer): the process and its libraries
//   MainJob/ReadmeCallTwentyPages the README's call (-o copies=2, --sides
//                                 two-sided-long-edge, --watermark DRAFT)
//                                 on the 20 pages, the device answering
//   MainJob/ReadmeCallTwentyPagesDeviceAbsent
//                                 the same with the device off (its address
//                                 refused on loopback); after the others,
//                                 as the job remembers the silence
//   MainJob/EnscriptTwentyPages   enscript -p of the same text
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchMainJobProcess.h"

namespace {

namespace fs = std::filesystem;
using benchmainjob::ProgramFolder;
using benchmainjob::RunCase;

struct MainJobTexts {
  fs::path oTwenty, oOne;
  MainJobTexts() {
    const fs::path kFolder = benchmainjob::TheRig().oFolder;
    const std::string kstrPage = benchmainjob::TextPage();
    oTwenty = kFolder / "twenty.txt";
    oOne = kFolder / "one.txt";
    std::ofstream out(oTwenty);
    for (int i = 0; i < 20; ++i) out << (i == 0 ? "" : "\f") << kstrPage;
    std::ofstream(oOne) << kstrPage;
  }
};

MainJobTexts& Rig() {
  static MainJobTexts s_oTexts;
  return s_oTexts;
}

std::vector<std::string> PrintJobArgs(const fs::path& krText) {
  return {(ProgramFolder() / "printjob").string(), "--copies", "2", "--sides", "two-sided-long-edge",
          "--user", "alice", benchmainjob::Printer(), krText.string()};
}

void BM_PrintJobTwentyPages(benchmark::State& state) { RunCase(state, PrintJobArgs(Rig().oTwenty), 0); }
void BM_PrintJobOnePage(benchmark::State& state) { RunCase(state, PrintJobArgs(Rig().oOne), 0); }
void BM_PrintJobNoSettings(benchmark::State& state) {
  RunCase(state, {(ProgramFolder() / "printjob").string(), benchmainjob::Printer(), Rig().oTwenty.string()},
          0);
}
void BM_ReadmeCallTwentyPages(benchmark::State& state) {
  RunCase(state, benchmainjob::ReadmeCall(Rig().oTwenty), 0);
}
void BM_ReadmeCallTwentyPagesDeviceAbsent(benchmark::State& state) {
  RunCase(state, benchmainjob::ReadmeCall(Rig().oTwenty), 0, benchmainjob::DeviceAbsent());
}
void BM_PrintJobStartOnly(benchmark::State& state) {
  RunCase(state, {(ProgramFolder() / "printjob").string(), "No such printer", Rig().oOne.string()}, 1);
}
void BM_EnscriptTwentyPages(benchmark::State& state) {
  if (access("/usr/bin/enscript", X_OK) != 0) {
    state.SkipWithError("enscript is not installed (scripts/setup-deps.sh)");
    return;
  }
  RunCase(state, {"/usr/bin/enscript", "-q", "-B", "-p", (benchmainjob::TheRig().oFolder / "enscript.ps").string(),
                  Rig().oTwenty.string()},
          0);
}

BENCHMARK(BM_PrintJobTwentyPages)->Name("MainJob/PrintJobTwentyPages")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PrintJobNoSettings)->Name("MainJob/PrintJobNoSettings")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PrintJobOnePage)->Name("MainJob/PrintJobOnePage")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PrintJobStartOnly)->Name("MainJob/PrintJobStartOnly")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadmeCallTwentyPages)->Name("MainJob/ReadmeCallTwentyPages")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EnscriptTwentyPages)->Name("MainJob/EnscriptTwentyPages")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadmeCallTwentyPagesDeviceAbsent)
    ->Name("MainJob/ReadmeCallTwentyPagesDeviceAbsent")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
