// The sheets' first page as a user meets it: an application asks for the
// main job's learned printer's "Printing Preferences" (DocumentPropertiesW,
// the size query and then DM_IN_PROMPT, as uisheet opens them headless) or
// its "Properties" (PrinterPropertiesW), and the user waits until the first
// page is drawn with its molecules. An application opens the sheet once, so
// every iteration is a process of its own (this program started again with
// --sheet-process) over one root that `uisheet --office` prepared: the
// office printer installed and learned from its simulated device. The root
// and the device live as long as this program; nothing stays in the
// temporary folder.
//
// There is nothing a user would pick instead of a printer's own sheet: the
// cases are measured against the goal of 100 ms from the request to the
// first page, on two cores (run under taskset -c 2-3). The reference case
// is the same process opening nothing: its start, up to main, which every
// case pays before its request.
//
//   SheetFirstPage/Preferences/DeviceAnswering
//   SheetFirstPage/Properties/DeviceAnswering
//   SheetFirstPage/Preferences/DeviceAbsent
//   SheetFirstPage/Properties/DeviceAbsent
//       the time (manual, the column "Time") from the request to the first
//       page drawn; the counters: "goal_ratio" (that median over 100 ms),
//       "shown_ms" (the request to the sheet shown, its first page built
//       with its molecules, before its pixels), "process_ms" (the process
//       started to the page drawn), "spread" (slowest over median, of the
//       request to the page drawn) and "first_ms" (the request's time in the
//       one untimed process before them, files coming into the page cache).
//       The device's absence is a loopback port nobody holds: the cases of
//       the device absent run after those of it answering, as a printer's
//       cache remembers a silent device for a while.
//   SheetFirstPage/ProgramStart
//       the reference: the process started to its main, opening nothing.
//
// "Drawn" is the page's picture painted (the headless platform's paint: what
// its pictures show, the page's own painting included) and encoded as PNG
// into /dev/null, the one way the platform draws a page on request: the
// encoding is a cost no user pays, so the figure errs on the high side.
//
// Figures (taskset -c 2-3, two runs, load 6-7 of 15 cores from others'
// builds; medians of 20 processes, run 1 / run 2):
//   Preferences, device answering: 53.4 / 54.1 ms, goal_ratio 0.53 / 0.53,
//       spread 1.03 / 1.36, shown 41 ms, process 58-59 ms, first 66-69 ms
//   Properties, device answering:  42.9 / 42.5 ms, 0.43 / 0.42, spread 1.04 / 1.17
//   Preferences, device absent:    53.0 / 53.0 ms, 0.53 / 0.53, spread 1.07 / 1.03
//   Properties, device absent:     41.9 / 41.9 ms, 0.42 / 0.42, spread 1.08 / 1.07
//   ProgramStart:                  3.9 ms (spread 1.10-1.16)
// The goal is met with half its time to spare. Of the request's 53 ms the
// sheet takes some 41 to be shown (its pages' models and molecules built);
// the first page's picture takes the other 12, of which a second picture of
// the same page costs 9 (drawing and PNG encoding warm). The program's start
// is a tenth of what the user waits; an absent device costs nothing.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DialogRobot.h"
#include "BenchMainJobProcess.h"
#include "OfficePrinter.h"
#include "PlatformRoot.h"
#include "PlatformThreadCreation.h"
#include "PortMonitorBroker.h"
#include "PropertySheets.h"
#include "Spooler.h"

namespace fs = std::filesystem;

namespace {

constexpr double kdGoalMs = 100;

double NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e9 + double(ts.tv_nsec);
}

fs::path Self() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec);
}

// What a process tells the benchmark: when its main began, when it asked
// for the sheet, when the sheet was shown and when its first page was drawn
// (monotonic nanoseconds; zero for what did not happen).
struct Marks {
  double dMain = 0, dRequest = 0, dShown = 0, dDrawn = 0;
};

enum class Sheet { Preferences, Properties, Nothing };

// The process of one iteration: the sheet asked for, its first page drawn,
// the sheet cancelled; the marks written to the descriptor.
int SheetProcess(Sheet eSheet, const char* pszRoot, int fd) {
  Marks oMarks;
  oMarks.dMain = NowNs();
  const auto fnReport = [&](int iExit) {
    const bool kfWritten = write(fd, &oMarks, sizeof(oMarks)) == ssize_t(sizeof(oMarks));
    close(fd);
    // As an application ends: the UI plug-in's thread may still be
    // releasing its workflow module.
    ExitProcess(kfWritten ? UINT(iExit) : 1U);
  };
  if (eSheet == Sheet::Nothing) fnReport(0);
  plat::PlatformRoot::Set(pszRoot);
  plat::PortMonitorBroker::Install();
  std::u16string strPrinter = officeprinter::kszPrinter;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) fnReport(2);
  plat::DialogRobot oRobot;
  oRobot.OnDialogShown([&](HWND hFrame, UINT) {
    oMarks.dShown = NowNs();
    const auto khPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    if (khPage != nullptr && oRobot.SaveAsPng(khPage, "/dev/null")) oMarks.dDrawn = NowNs();
    oRobot.Click(hFrame, IDCANCEL);
  });
  oMarks.dRequest = NowNs();
  // The spooler's side loads the core driver, whose UI answers the sheet's
  // calls, on an application's first call: its load is the request's.
  if (dlopen("libplatcoredriver.so", RTLD_NOW) == nullptr) fnReport(5);
  if (eSheet == Sheet::Preferences) {
    const LONG klSize = DocumentPropertiesW(nullptr, hPrinter, strPrinter.data(), nullptr, nullptr, 0);
    std::vector<BYTE> v(size_t(std::max<LONG>(klSize, 0)));
    if (klSize <= 0 ||
        DocumentPropertiesW(nullptr, hPrinter, strPrinter.data(), reinterpret_cast<DEVMODEW*>(v.data()), nullptr,
                            DM_IN_PROMPT | DM_OUT_BUFFER) != IDCANCEL)
      fnReport(3);
  } else {
    PrinterPropertiesW(nullptr, hPrinter);
  }
  oRobot.OnDialogShown(nullptr);
  ClosePrinter(hPrinter);
  fnReport(oMarks.dDrawn > 0 ? 0 : 4);
  return 0;
}

using benchmainjob::Environment;

// One process of the sheet; false when it did not end well. dStart is when
// it was started.
bool RunSheetProcess(Sheet eSheet, const fs::path& krRoot, const Environment& krvEnvironment, Marks& rMarks,
                     double& rdStart) {
  int afd[2];
  if (pipe(afd) != 0) return false;
  const char* pszSheet = eSheet == Sheet::Preferences ? "preferences" : eSheet == Sheet::Properties ? "properties" : "nothing";
  rdStart = NowNs();
  const pid_t kPid =
      benchmainjob::StartQuietly({Self().string(), "--sheet-process", pszSheet, krRoot.string(), std::to_string(afd[1])},
                                 krvEnvironment);
  close(afd[1]);
  rMarks = Marks{};
  const bool kfRead = kPid > 0 && read(afd[0], &rMarks, sizeof(rMarks)) == ssize_t(sizeof(rMarks));
  close(afd[0]);
  int iStatus = 0;
  const bool kfEnded = kPid > 0 && waitpid(kPid, &iStatus, 0) == kPid && WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
  return kfRead && kfEnded;
}

// The office printer installed and learned by uisheet --office in a folder
// of its own, the device answering on loopback while the rig lives.
struct Rig : benchmainjob::DeviceFolder {
  bool fReady = false;
  Rig() : DeviceFolder("bench-sheet-first-page") {
    fReady = fStarted &&
             benchmainjob::RunQuietly({(Self().parent_path() / "uisheet").string(), (oFolder / "out").string(),
                                       "--office"}) == 0 &&
             fs::exists(Root());
  }
  fs::path Root() const { return oFolder / "out" / "root"; }
};

Rig& TheRig() {
  static Rig s_oRig;
  return s_oRig;
}

void SheetCase(benchmark::State& state, Sheet eSheet, bool fDeviceAbsent) {
  if (!TheRig().fReady) {
    state.SkipWithError("the office printer is not learned (uisheet --office needs snmpd and the device's server)");
    return;
  }
  const Environment kvEnvironment = fDeviceAbsent ? benchmainjob::DeviceAbsent() : Environment{};
  Marks oMarks;
  double dStart = 0;
  if (!RunSheetProcess(eSheet, TheRig().Root(), kvEnvironment, oMarks, dStart)) {
    state.SkipWithError("the sheet's process did not draw its first page");
    return;
  }
  state.counters["first_ms"] = (oMarks.dDrawn - oMarks.dRequest) / 1e6;
  std::vector<double> vRequest, vShown, vProcess;
  for (auto _ : state) {
    if (!RunSheetProcess(eSheet, TheRig().Root(), kvEnvironment, oMarks, dStart)) {
      state.SkipWithError("the sheet's process did not draw its first page");
      return;
    }
    vRequest.push_back((oMarks.dDrawn - oMarks.dRequest) / 1e6);
    vShown.push_back((oMarks.dShown - oMarks.dRequest) / 1e6);
    vProcess.push_back((oMarks.dDrawn - dStart) / 1e6);
    state.SetIterationTime(vRequest.back() / 1e3);
  }
  const double kdMedian = benchmainjob::Median(vRequest);
  state.counters["goal_ratio"] = kdMedian / kdGoalMs;
  state.counters["shown_ms"] = benchmainjob::Median(vShown);
  state.counters["process_ms"] = benchmainjob::Median(vProcess);
  state.counters["spread"] = kdMedian > 0 ? *std::max_element(vRequest.begin(), vRequest.end()) / kdMedian : 0;
}

void BM_PreferencesAnswering(benchmark::State& state) { SheetCase(state, Sheet::Preferences, false); }
void BM_PropertiesAnswering(benchmark::State& state) { SheetCase(state, Sheet::Properties, false); }
void BM_PreferencesAbsent(benchmark::State& state) { SheetCase(state, Sheet::Preferences, true); }
void BM_PropertiesAbsent(benchmark::State& state) { SheetCase(state, Sheet::Properties, true); }

void BM_ProgramStart(benchmark::State& state) {
  if (!TheRig().fReady) {
    state.SkipWithError("the office printer is not learned (uisheet --office needs snmpd and the device's server)");
    return;
  }
  std::vector<double> v;
  for (auto _ : state) {
    Marks oMarks;
    double dStart = 0;
    if (!RunSheetProcess(Sheet::Nothing, TheRig().Root(), {}, oMarks, dStart)) {
      state.SkipWithError("the process did not start");
      return;
    }
    v.push_back((oMarks.dMain - dStart) / 1e6);
    state.SetIterationTime(v.back() / 1e3);
  }
  const double kdMedian = benchmainjob::Median(v);
  state.counters["spread"] = kdMedian > 0 ? *std::max_element(v.begin(), v.end()) / kdMedian : 0;
}

constexpr int kiIterations = 20;
BENCHMARK(BM_ProgramStart)->Name("SheetFirstPage/ProgramStart")->UseManualTime()->Iterations(kiIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreferencesAnswering)->Name("SheetFirstPage/Preferences/DeviceAnswering")->UseManualTime()->Iterations(kiIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertiesAnswering)->Name("SheetFirstPage/Properties/DeviceAnswering")->UseManualTime()->Iterations(kiIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreferencesAbsent)->Name("SheetFirstPage/Preferences/DeviceAbsent")->UseManualTime()->Iterations(kiIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertiesAbsent)->Name("SheetFirstPage/Properties/DeviceAbsent")->UseManualTime()->Iterations(kiIterations)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--sheet-process") == 0) {
    const std::string kstrSheet = argv[2];
    const Sheet keSheet = kstrSheet == "preferences"  ? Sheet::Preferences
                          : kstrSheet == "properties" ? Sheet::Properties
                                                      : Sheet::Nothing;
    return SheetProcess(keSheet, argv[3], std::atoi(argv[4]));
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
