#pragma once
// Whole programs as a user runs them, for the benchmarks that set printjob
// against enscript: the main job's printer installed by its program under a
// root of the rig's own (removed with the rig), each iteration one process.
// The main job learns that printer from the office device, which answers on
// loopback for as long as the rig lives.
// A case reports its spread (slowest iteration over the median) and the
// largest peak memory of its processes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "SimulatedOfficeDevice.h"

namespace benchmainjob {

namespace fs = std::filesystem;

inline fs::path ProgramFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// The program started, its output and errors to /dev/null; its process id,
// or a negative one when it could not start.
inline pid_t StartQuietly(const std::vector<std::string>& krvArgs) {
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
  return kPid;
}

// The program's exit status (-1 when it did not end by itself) and its peak
// resident memory in KiB.
inline int RunQuietly(const std::vector<std::string>& krvArgs, long* plPeakKib = nullptr) {
  const pid_t kPid = StartQuietly(krvArgs);
  int iStatus = 0;
  rusage oUsage{};
  if (kPid < 0 || wait4(kPid, &iStatus, 0, &oUsage) != kPid || !WIFEXITED(iStatus)) return -1;
  if (plPeakKib != nullptr) *plPeakKib = oUsage.ru_maxrss;
  return WEXITSTATUS(iStatus);
}

// The printer the main job installs, learned from the office device.
inline std::string Printer() {
  std::string str;
  for (const char16_t* psz = sampleproduct::kszOfficeModel; *psz != 0; ++psz) str += char(*psz);
  return str;
}

// A folder of its own with the main job's printer installed in it.
struct Rig {
  fs::path oFolder;
  bool fReady = false;
  sampleproduct::SimulatedOfficeDevice oDevice;
  Rig() {
    std::string strTemplate = (fs::temp_directory_path() / "bench-mainjob-XXXXXX").string();
    if (mkdtemp(strTemplate.data()) == nullptr) return;
    oFolder = strTemplate;
    if (!oDevice.Start()) return;
    setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", oDevice.PeersEntry().c_str(), 1);
    fReady = RunQuietly({(ProgramFolder() / "samplemodel").string(), (oFolder / "out").string()}) == 0;
    setenv("ORDAN_PLATFORM_ROOT", (oFolder / "out" / "root").c_str(), 1);
    setenv("LD_LIBRARY_PATH", ProgramFolder().c_str(), 1);
  }
  ~Rig() {
    std::error_code ec;
    fs::remove_all(oFolder, ec);
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;
};

inline Rig& TheRig() {
  static Rig s_oRig;
  return s_oRig;
}

// A page of the benchmarks' text: 60 numbered lines.
inline std::string TextPage() {
  std::string str;
  for (int i = 1; i <= 60; ++i) str += "Line " + std::to_string(i) + " of a page of the benchmark's text.\n";
  return str;
}

// One process per iteration; the counters "spread" and "peak_mib".
inline void RunCase(benchmark::State& state, const std::vector<std::string>& krvArgs, int iExpected) {
  if (!TheRig().fReady) {
    state.SkipWithError("the main job's printer is not installed (the office device needs snmpd)");
    return;
  }
  std::vector<double> vSeconds;
  long lPeakKib = 0;
  for (auto _ : state) {
    long lKib = 0;
    const auto kStart = std::chrono::steady_clock::now();
    if (RunQuietly(krvArgs, &lKib) != iExpected) {
      state.SkipWithError("the program did not end as expected");
      return;
    }
    vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count());
    lPeakKib = std::max(lPeakKib, lKib);
  }
  std::sort(vSeconds.begin(), vSeconds.end());
  if (!vSeconds.empty()) state.counters["spread"] = vSeconds.back() / vSeconds[vSeconds.size() / 2];
  state.counters["peak_mib"] = double(lPeakKib) / 1024;
}

}  // namespace benchmainjob
