// The main job's office printer learned from its device on loopback (snmpd
// and the HTTP server over tools/samplemodel/data/OfficeDevice, started once
// for the program), from an empty platform root each iteration. A user waits
// here when a printer is added: the goal is a second or two.
//
//   LearnPrinter/EmptyRootToLearnedModel
//       the whole road: root, port monitor, plug-in modules in the driver
//       folder, driver and printer, product data and languages, then the
//       device interface (identification, auto-configuration) and the
//       model built, stored with its device settings and state
//   LearnPrinter/Install
//       the road up to the installed printer (no device asked)
//   LearnPrinter/IdentifyAndAutoConfigure
//       the device interface alone on an installed printer: the SNMP
//       identification and the one-time downloads the model takes
// Where the time goes: EmptyRootToLearnedModel minus Install minus
// IdentifyAndAutoConfigure is the model's build and its storing.
//
// Figures (RelWithDebInfo, 15 cores under a load of 25 from other builds):
// EmptyRootToLearnedModel 328 ms wall (148 ms CPU), Install 219 ms (105 ms),
// IdentifyAndAutoConfigure 25 ms (3 ms). About two thirds go to installing
// (the root, the port monitor's broker, copying the plug-in modules, the
// product data and languages), a tenth to asking the device, and the rest,
// some 85 ms, to building the model from the device's data and storing it
// with its device settings: a user adding the printer waits a third of a
// second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CXString.h"
#include "DeviceInterface.h"
#include "DevlinkPeers.h"
#include "OfficePrinter.h"
#include "BenchPlatformRoot.h"
#include "PortMonitorBroker.h"
#include "ProductData.h"
#include "SampleMainPrinter.h"
#include "SimulatedDeviceLearning.h"
#include "SimulatedOfficeDevice.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"

namespace {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// One empty root, removed with the object after the port monitor's handler.
struct EmptyRoot {
  ~EmptyRoot() { plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr); }
  const std::string& Folder() const { return oRoot.Folder(); }
  bench::PlatformRootForRun oRoot{"learn"};
};

// The printer installed in the current root; null, with the reason.
HANDLE Install(const std::string& krstrRoot, std::string& rstrWhy) {
  plat::PortMonitorBroker::Install();
  const std::u16string kstrFolder = sampleproduct::PrinterDriverFolder();
  if (kstrFolder.empty() || !sampleproduct::InstallPluginModules(kstrFolder, ProgramFolder())) {
    rstrWhy = "the plug-in modules cannot be installed";
    return nullptr;
  }
  return officeprinter::InstallOfficePrinter(kstrFolder, ProgramFolder(), std::filesystem::path(krstrRoot) / "port.prn",
                                             rstrWhy);
}

sampleproduct::SimulatedOfficeDevice* Device() {
  static sampleproduct::SimulatedOfficeDevice* s_poDevice = [] {
    auto* po = new sampleproduct::SimulatedOfficeDevice;
    if (!po->Start()) {
      delete po;
      return static_cast<sampleproduct::SimulatedOfficeDevice*>(nullptr);
    }
    const std::string kstrAddress = sampleproduct::kszOfficeDeviceAddress;
    DevlinkPeers::MapAddressToLoopbackPort(std::u16string(kstrAddress.begin(), kstrAddress.end()), po->Port());
    return po;
  }();
  return s_poDevice;
}

void BM_EmptyRootToLearnedModel(benchmark::State& state) {
  if (Device() == nullptr) {
    state.SkipWithError("snmpd is missing");
    return;
  }
  for (auto _ : state) {
    auto apoRoot = std::make_unique<EmptyRoot>();
    std::string strWhy;
    HANDLE hPrinter = Install(apoRoot->Folder(), strWhy);
    officeprinter::LearnedOptions oLearned;
    const bool kfLearned =
        hPrinter != nullptr && officeprinter::LearnOfficePrinter(hPrinter, std::filesystem::path(), oLearned, strWhy);
    if (hPrinter != nullptr) ClosePrinter(hPrinter);
    if (!kfLearned) {
      state.SkipWithError(strWhy.c_str());
      break;
    }
    // The root's removal is no part of the road.
    state.PauseTiming();
    apoRoot.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EmptyRootToLearnedModel)->Name("LearnPrinter/EmptyRootToLearnedModel")->Unit(benchmark::kMillisecond);

void BM_Install(benchmark::State& state) {
  for (auto _ : state) {
    EmptyRoot oRoot;
    std::string strWhy;
    HANDLE hPrinter = Install(oRoot.Folder(), strWhy);
    if (hPrinter == nullptr) {
      state.SkipWithError(strWhy.c_str());
      break;
    }
    ClosePrinter(hPrinter);
  }
}
BENCHMARK(BM_Install)->Name("LearnPrinter/Install")->Unit(benchmark::kMillisecond);

void BM_IdentifyAndAutoConfigure(benchmark::State& state) {
  if (Device() == nullptr) {
    state.SkipWithError("snmpd is missing");
    return;
  }
  EmptyRoot oRoot;
  std::string strWhy;
  HANDLE hPrinter = Install(oRoot.Folder(), strWhy);
  if (hPrinter == nullptr) {
    state.SkipWithError(strWhy.c_str());
    return;
  }
  ProductData oProduct(hPrinter, CXString(sampleproduct::kszOfficeModel), ProductData::MT_MODEL_NAME, CXString());
  for (auto _ : state) {
    if (!sampleproduct::LearnDevice(sampleproduct::kOfficeDevice, officeprinter::kszPrinter, hPrinter, oProduct)) {
      state.SkipWithError("the device is not identified");
      break;
    }
  }
  ClosePrinter(hPrinter);
}
BENCHMARK(BM_IdentifyAndAutoConfigure)->Name("LearnPrinter/IdentifyAndAutoConfigure")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
