// A 20-page text job printed the way the main job prints it, against
// enscript writing PostScript of the same text. The main job's program
// installs its printer under a root of its own first; each case then runs a
// program per iteration, so that both sides pay for a process of their own.
// Goal: printjob at most 20x enscript.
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
//   MainJob/EnscriptTwentyPages   enscript -p of the same text
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path BenchProgramFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

int RunQuietly(const std::vector<std::string>& krvArgs) {
  std::vector<std::string> v = krvArgs;
  std::vector<char*> vArgv;
  for (std::string& rstr : v) vArgv.push_back(rstr.data());
  vArgv.push_back(nullptr);
  const pid_t kPid = fork();
  if (kPid == 0) {
    const int kfd = open("/dev/null", O_WRONLY);
    if (kfd >= 0) {
      dup2(kfd, STDOUT_FILENO);
      dup2(kfd, STDERR_FILENO);
    }
    execv(vArgv[0], vArgv.data());
    _exit(127);
  }
  int iStatus = 0;
  if (kPid < 0 || waitpid(kPid, &iStatus, 0) != kPid || !WIFEXITED(iStatus)) return -1;
  return WEXITSTATUS(iStatus);
}

struct MainJobRig {
  fs::path oFolder;
  fs::path oTwenty, oOne;
  bool fReady = false;
  MainJobRig() {
    std::string strTemplate = (fs::temp_directory_path() / "bench-mainjob-XXXXXX").string();
    if (mkdtemp(strTemplate.data()) == nullptr) return;
    oFolder = strTemplate;
    std::string strPage;
    for (int i = 1; i <= 60; ++i) strPage += "Line " + std::to_string(i) + " of a page of the benchmark's text.\n";
    {
      std::ofstream out(oFolder / "twenty.txt");
      for (int i = 0; i < 20; ++i) out << (i == 0 ? "" : "\f") << strPage;
    }
    std::ofstream(oFolder / "one.txt") << strPage;
    oTwenty = oFolder / "twenty.txt";
    oOne = oFolder / "one.txt";
    fReady = RunQuietly({(BenchProgramFolder() / "samplemodel").string(), (oFolder / "out").string()}) == 0;
    setenv("ORDAN_PLATFORM_ROOT", (oFolder / "out" / "root").c_str(), 1);
    setenv("LD_LIBRARY_PATH", BenchProgramFolder().c_str(), 1);
  }
  ~MainJobRig() {
    std::error_code ec;
    fs::remove_all(oFolder, ec);
  }
};

MainJobRig& Rig() {
  static MainJobRig s_oRig;
  return s_oRig;
}

void RunCase(benchmark::State& state, const std::vector<std::string>& krvArgs, int iExpected) {
  if (!Rig().fReady) {
    state.SkipWithError("the main job's printer is not installed");
    return;
  }
  for (auto _ : state) {
    if (RunQuietly(krvArgs) != iExpected) {
      state.SkipWithError("the program did not end as expected");
      return;
    }
  }
}

std::vector<std::string> PrintJobArgs(const fs::path& krText) {
  return {(BenchProgramFolder() / "printjob").string(), "--copies", "2", "--sides", "two-sided-long-edge",
          "--user", "alice", "Ordan Sample 5000 Plus PS", krText.string()};
}

void BM_PrintJobTwentyPages(benchmark::State& state) { RunCase(state, PrintJobArgs(Rig().oTwenty), 0); }
void BM_PrintJobOnePage(benchmark::State& state) { RunCase(state, PrintJobArgs(Rig().oOne), 0); }
void BM_PrintJobNoSettings(benchmark::State& state) {
  RunCase(state, {(BenchProgramFolder() / "printjob").string(), "Ordan Sample 5000 Plus PS", Rig().oTwenty.string()},
          0);
}
void BM_PrintJobStartOnly(benchmark::State& state) {
  RunCase(state, {(BenchProgramFolder() / "printjob").string(), "No such printer", Rig().oOne.string()}, 1);
}
void BM_EnscriptTwentyPages(benchmark::State& state) {
  if (access("/usr/bin/enscript", X_OK) != 0) {
    state.SkipWithError("enscript is not installed (scripts/setup-deps.sh)");
    return;
  }
  RunCase(state, {"/usr/bin/enscript", "-q", "-B", "-p", (Rig().oFolder / "enscript.ps").string(),
                  Rig().oTwenty.string()},
          0);
}

BENCHMARK(BM_PrintJobTwentyPages)->Name("MainJob/PrintJobTwentyPages")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PrintJobNoSettings)->Name("MainJob/PrintJobNoSettings")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PrintJobOnePage)->Name("MainJob/PrintJobOnePage")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PrintJobStartOnly)->Name("MainJob/PrintJobStartOnly")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_EnscriptTwentyPages)->Name("MainJob/EnscriptTwentyPages")->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
