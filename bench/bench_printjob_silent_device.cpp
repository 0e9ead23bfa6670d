// A job with settings on the main job's learned printer whose device is
// switched off behind a router (it takes every request and answers none),
// against the same job with the device answering, in one run. The job waits
// for the silent device's identification a little (250 ms), never the
// network's time-out. Goal: the silent job within the answering one's time
// plus 0.3 s (the counter "silent_extra_ms"); measured 335 against 92 ms
// (ratio 3.6) at a load of 45, where it was 1.14 s against 0.15 s when the
// job waited out the SNMP time-out. Each job is of an account of its own,
// the machine's memory of a silent device forgotten, so that every job asks
// its device (a known answer or a known silence asks nothing).
//
//   MainJob/PrintJobDeviceSilent   per iteration one job answered, one not;
//                                  counters: the medians "answering_ms" and
//                                  "silent_ms", their difference and ratio,
//                                  and "asked" (the requests the silent
//                                  device took per job, its job-status
//                                  monitor's among them)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchMainJobProcess.h"
#include "ProgramsOfRoot.h"
#include "SilentDevice.h"

namespace {

namespace fs = std::filesystem;
using benchmainjob::ProgramFolder;

void BM_PrintJobDeviceSilent(benchmark::State& state) {
  benchmainjob::Rig& roRig = benchmainjob::TheRig();
  if (!roRig.fReady) {
    state.SkipWithError("the main job's printer is not installed (the office device needs snmpd)");
    return;
  }
  ordantest::SilentDevice oSilent;
  if (oSilent.Port() == 0) {
    state.SkipWithError("no loopback port for the silent device");
    return;
  }
  const fs::path kRoot = roRig.oFolder / "out" / "root", kText = roRig.oFolder / "silent.txt";
  std::ofstream(kText) << benchmainjob::TextPage();
  const std::string kstrSilent =
      std::string(sampleproduct::kszOfficeDeviceAddress) + "=" + std::to_string(oSilent.Port());
  int cJob = 0, cAsked = 0;
  // The job's seconds as a fresh account, its device reached through the
  // peers entry; negative when it failed.
  const auto Job = [&](const std::string& krstrPeers) {
    std::error_code ec;
    fs::remove_all(kRoot / "spooler" / "devices", ec);
    const benchmainjob::Environment kvEnvironment{{"ORDAN_ACCOUNT", "silentbench" + std::to_string(cJob++)},
                                                  {"ORDAN_DEVLINK_LOOPBACK_PEERS", krstrPeers}};
    const auto kStart = std::chrono::steady_clock::now();
    const int kiStatus = benchmainjob::RunQuietly(
        {(ProgramFolder() / "printjob").string(), "--copies", "2", "--sides", "two-sided-long-edge", "--output",
         (roRig.oFolder / "silent.prn").string(), benchmainjob::Printer(), kText.string()},
        nullptr, kvEnvironment);
    const double kdSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    return kiStatus == 0 ? kdSeconds : -1.0;
  };
  // Once each first, uncounted: the files come into the page cache.
  Job(roRig.oDevice.PeersEntry());
  Job(kstrSilent);
  ordantest::EndProgramsOfRoot(kRoot);
  oSilent.TakeRequests();
  std::vector<double> vAnswering, vSilent;
  for (auto _ : state) {
    const double kdAnswering = Job(roRig.oDevice.PeersEntry());
    const double kdSilent = Job(kstrSilent);
    // What the jobs left running (their job-status monitor) asks on its own.
    ordantest::EndProgramsOfRoot(kRoot);
    if (kdAnswering < 0 || kdSilent < 0) {
      state.SkipWithError("a job failed");
      break;
    }
    vAnswering.push_back(kdAnswering);
    vSilent.push_back(kdSilent);
    cAsked += oSilent.TakeRequests();
  }
  std::error_code ec;
  fs::remove_all(kRoot / "spooler" / "devices", ec);
  if (vSilent.empty()) return;
  const double kdAnswering = benchmainjob::Median(vAnswering), kdSilent = benchmainjob::Median(vSilent);
  state.counters["answering_ms"] = kdAnswering * 1000;
  state.counters["silent_ms"] = kdSilent * 1000;
  state.counters["silent_extra_ms"] = (kdSilent - kdAnswering) * 1000;
  state.counters["silent_over_answering"] = kdSilent / kdAnswering;
  state.counters["asked"] = double(cAsked) / double(vSilent.size());
}

BENCHMARK(BM_PrintJobDeviceSilent)
    ->Name("MainJob/PrintJobDeviceSilent")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
