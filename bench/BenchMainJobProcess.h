#pragma once
// Whole programs as a user runs them, for the benchmarks that set printjob
// against enscript: the main job's printer installed by its program under a
// root of the rig's own (removed with the rig), each iteration one process.
// The main job learns that printer from the office device, which answers on
// loopback for as long as the rig lives; a case of the device absent maps its
// address to a loopback port nobody holds (DeviceAbsent()).
// A case runs its program once before its timed runs (its time the counter
// "first_ms"), and reports its spread (slowest iteration over the median)
// and the largest peak memory of its processes.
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

#include "FreeLoopbackPort.h"
#include "SimulatedOfficeDevice.h"

namespace benchmainjob {

namespace fs = std::filesystem;

// The middle of the measured values (0 for none).
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

inline fs::path ProgramFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// "NAME=value" entries a case's processes get on top of the benchmark's
// environment.
using Environment = std::vector<std::pair<std::string, std::string>>;

// The program started, its output and errors to /dev/null; its process id,
// or a negative one when it could not start.
inline pid_t StartQuietly(const std::vector<std::string>& krvArgs, const Environment& krvEnvironment = {}) {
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
    for (const auto& [krstrName, krstrValue] : krvEnvironment) setenv(krstrName.c_str(), krstrValue.c_str(), 1);
    execv(vArgv[0], vArgv.data());
    _exit(127);
  }
  return kPid;
}

// The program's exit status (-1 when it did not end by itself) and its peak
// resident memory in KiB.
// The CPU seconds (user and system) of the process and the children it
// waited for go to *pdCpuSeconds.
inline int RunQuietly(const std::vector<std::string>& krvArgs, long* plPeakKib = nullptr,
                      const Environment& krvEnvironment = {}, double* pdCpuSeconds = nullptr) {
  const pid_t kPid = StartQuietly(krvArgs, krvEnvironment);
  int iStatus = 0;
  rusage oUsage{};
  if (kPid < 0 || wait4(kPid, &iStatus, 0, &oUsage) != kPid || !WIFEXITED(iStatus)) return -1;
  if (plPeakKib != nullptr) *plPeakKib = oUsage.ru_maxrss;
  if (pdCpuSeconds != nullptr)
    *pdCpuSeconds = double(oUsage.ru_utime.tv_sec + oUsage.ru_stime.tv_sec) +
                    double(oUsage.ru_utime.tv_usec + oUsage.ru_stime.tv_usec) / 1e6;
  return WEXITSTATUS(iStatus);
}

// The printer the main job installs, learned from the office device.
inline std::string Printer() {
  std::string str;
  for (const char16_t* psz = sampleproduct::kszOfficeModel; *psz != 0; ++psz) str += char(*psz);
  return str;
}

// A temporary folder of its own (removed with the object) and the office
// device answering on loopback for the processes started meanwhile;
// fStarted when both are there.
struct DeviceFolder {
  fs::path oFolder;
  bool fStarted = false;
  sampleproduct::SimulatedOfficeDevice oDevice;
  explicit DeviceFolder(const char* pszPrefix) {
    std::string strTemplate = (fs::temp_directory_path() / (std::string(pszPrefix) + "-XXXXXX")).string();
    if (mkdtemp(strTemplate.data()) == nullptr) return;
    oFolder = strTemplate;
    if (!oDevice.Start()) return;
    setenv("ORDAN_DEVLINK_LOOPBACK_PEERS", oDevice.PeersEntry().c_str(), 1);
    fStarted = true;
  }
  ~DeviceFolder() {
    std::error_code ec;
    if (!oFolder.empty()) fs::remove_all(oFolder, ec);
  }
  DeviceFolder(const DeviceFolder&) = delete;
  DeviceFolder& operator=(const DeviceFolder&) = delete;
};

// A folder of its own with the main job's printer installed in it.
struct Rig : DeviceFolder {
  bool fReady = false;
  Rig() : DeviceFolder("bench-mainjob") {
    if (!fStarted) return;
    fReady = RunQuietly({(ProgramFolder() / "samplemodel").string(), (oFolder / "out").string()}) == 0;
    setenv("ORDAN_PLATFORM_ROOT", (oFolder / "out" / "root").c_str(), 1);
    setenv("LD_LIBRARY_PATH", ProgramFolder().c_str(), 1);
  }
};

inline Rig& TheRig() {
  static Rig s_oRig;
  return s_oRig;
}

// The environment of a job whose learned printer's device is off: its
// address leads to a loopback port nobody holds (a refusal, never the
// network). A job remembers the device silent for a while in the
// printer's cache: the cases of the device absent run after those of it
// answering.
inline Environment DeviceAbsent() {
  static const int s_iPort = ordantest::FreeLoopbackPort(SOCK_DGRAM);
  return {{"ORDAN_DEVLINK_LOOPBACK_PEERS",
           std::string(sampleproduct::kszOfficeDeviceAddress) + "=" + std::to_string(s_iPort)}};
}

// The README's call ("Print your own text file"): two copies, two-sided,
// the DRAFT watermark, on the main job's printer.
inline std::vector<std::string> ReadmeCall(const fs::path& krText) {
  return {(ProgramFolder() / "printjob").string(), "-o", "copies=2", "--sides", "two-sided-long-edge",
          "--watermark", "DRAFT", Printer(), krText.string()};
}

// A page of the benchmarks' text: 60 numbered lines.
inline std::string TextPage() {
  std::string str;
  for (int i = 1; i <= 60; ++i) str += "Line " + std::to_string(i) + " of a page of the benchmark's text.\n";
  return str;
}

// One process per iteration; the counters "spread" and "peak_mib".
inline void RunCase(benchmark::State& state, const std::vector<std::string>& krvArgs, int iExpected,
                    const Environment& krvEnvironment = {}) {
  if (!TheRig().fReady) {
    state.SkipWithError("the main job's printer is not installed (the office device needs snmpd)");
    return;
  }
  std::vector<double> vSeconds;
  long lPeakKib = 0;
  // One run first, not counted in the time: the files the case reads come
  // into the page cache, as they lie there for every run after. Its time is
  // the counter "first_ms" (a job meeting an absent device first pays its
  // one wait there).
  const auto kFirst = std::chrono::steady_clock::now();
  if (RunQuietly(krvArgs, nullptr, krvEnvironment) != iExpected) {
    state.SkipWithError("the program did not end as expected");
    return;
  }
  state.counters["first_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kFirst).count();
  for (auto _ : state) {
    long lKib = 0;
    const auto kStart = std::chrono::steady_clock::now();
    if (RunQuietly(krvArgs, &lKib, krvEnvironment) != iExpected) {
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
