// Booklet re-spooling of a 500-page DSC job (about 1.3 MB) by the booklet
// module, against psbook re-ordering the same file into one signature: the
// program runs as a user runs it, and the time counted is its own, each run
// less the median run of psbook over a one-page job (its process start,
// shown as "start_ms").
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchPlatformRoot.h"
#include "BookletJobData.h"
#include "BookletTestJobs.h"
#include "PlatformPath.h"

extern char** environ;

namespace {

constexpr int kBookletBenchPages = 500;
constexpr const char* kBookletBenchPsbook = "/usr/bin/psbook";

// A driver-like page: its set-up, some text and graphics.
std::string BookletBenchJob(int cPages = kBookletBenchPages) {
  std::string s = "%!PS-Adobe-3.0\n%%Pages: " + std::to_string(cPages) +
                  "\n%%EndComments\n%%BeginProlog\n/F {findfont exch scalefont setfont} bind def\n%%EndProlog\n"
                  "%%BeginSetup\n<< /PageSize [595 842] >> setpagedevice\n%%EndSetup\n";
  for (int i = 1; i <= cPages; ++i) {
    s += "%%Page: " + std::to_string(i) + " " + std::to_string(i) +
         "\n%%BeginPageSetup\n<< /PageSize [595 842] >> setpagedevice\n%%EndPageSetup\n12 /Helvetica F\n";
    for (int line = 0; line < 40; ++line)
      s += "72 " + std::to_string(760 - line * 17) + " moveto (Line " + std::to_string(line) + " of page " +
           std::to_string(i) + ") show\n";
    s += "newpath 72 72 moveto 523 72 lineto 523 770 lineto closepath stroke\nshowpage\n";
  }
  return s + "%%Trailer\n%%EOF\n";
}

struct BookletBenchFiles {
  BookletBenchFiles() : root("booklet-respool") {
    input = plat::ToHostPath(u"C:\\bench\\job.spl");
    booklettest::BookletTestWrite(input, BookletBenchJob());
    onePage = plat::ToHostPath(u"C:\\bench\\one-page.spl");
    booklettest::BookletTestWrite(onePage, BookletBenchJob(1));
    hModule = booklettest::BookletTestProcsetModule(u"C:\\bench\\inkpath.res");
  }
  bench::PlatformRootForRun root;
  std::string input;
  std::string onePage;
  HMODULE hModule = nullptr;
};

BookletBenchFiles& Files() {
  // Ended with the program, which removes its root.
  static BookletBenchFiles s_o;
  return s_o;
}

void BM_BookletModuleRespool(benchmark::State& state) {
  BookletBenchFiles& f = Files();
  if (f.hModule == nullptr) {
    state.SkipWithError("no procset module");
    return;
  }
  for (auto _ : state) {
    BookletJobData d;
    d.hModule = f.hModule;
    d.pszInputPath = u"C:\\bench\\job.spl";
    d.pszOutputPath = u"C:\\bench\\booklet.ps";
    d.iDuplex = 2;
    d.fBooklet = 1;
    d.fDocumentSize = 1;
    d.fBinderHandling = 1;
    if (ProcessBookletSpoolFile(&d) != kBookletBenchPages) state.SkipWithError("the module failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(f.input)));
}
BENCHMARK(BM_BookletModuleRespool)->Unit(benchmark::kMillisecond)->UseRealTime();

// One run of psbook over the input into the output, in seconds; negative
// when it failed.
double PsbookRun(const std::string& krstrInput, const std::string& krstrOutput) {
  std::vector<std::string> vArgs = {kBookletBenchPsbook, "-q", krstrInput, krstrOutput};
  std::vector<char*> vArgv;
  for (std::string& a : vArgs) vArgv.push_back(a.data());
  vArgv.push_back(nullptr);
  const auto kStart = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int iStatus = 0;
  if (posix_spawn(&pid, kBookletBenchPsbook, nullptr, nullptr, vArgv.data(), environ) != 0 ||
      waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0)
    return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void BM_PsbookRespool(benchmark::State& state) {
  BookletBenchFiles& f = Files();
  if (access(kBookletBenchPsbook, X_OK) != 0) {
    state.SkipWithError("psbook is not installed");
    return;
  }
  const std::string strOut = f.root.Folder() + "/psbook.ps";
  std::vector<double> vStart;
  for (int i = 0; i < 21; ++i) vStart.push_back(PsbookRun(f.onePage, strOut));
  std::sort(vStart.begin(), vStart.end());
  if (vStart.front() < 0) {
    state.SkipWithError("psbook failed");
    return;
  }
  const double kdStart = vStart[vStart.size() / 2];
  for (auto _ : state) {
    const double kd = PsbookRun(f.input, strOut);
    if (kd < 0) state.SkipWithError("psbook failed");
    state.SetIterationTime(std::max(0.0, kd - kdStart));
  }
  state.counters["start_ms"] = kdStart * 1e3;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(f.input)));
}
BENCHMARK(BM_PsbookRespool)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
