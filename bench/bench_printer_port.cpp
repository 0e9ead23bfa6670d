// The printer's port name through the process-wide port cache
// (Printer::GetPrinterPort after its first call: a name query and a map
// look-up), against what the cache spares: the uncached level-2 read of the
// printer's information (Printer::GetPrinterInfo(2), a size query and a
// read) that a caller without the cache makes for the port. The goal is at
// least 1.5x the uncached read's speed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "CXString.h"
#include "Identity.h"
#include "PlatformRoot.h"
#include "Printer.h"
#include "Spooler.h"

namespace {

struct Setting {
  Setting() {
    char szTemplate[] = "/tmp/ordan-bench-printer-port-XXXXXX";
    if (mkdtemp(szTemplate) != nullptr) m_strRoot = szTemplate;
    plat::PlatformRoot::Set(m_strRoot);
    plat::Identity::SetProcess(plat::Identity::Account(u"bench-admin", true));
    PRINTER_INFO_2W info{};
    std::u16string name = u"Bench", port = u"IP_10.0.0.5", driver = u"Bench Driver";
    info.pPrinterName = name.data();
    info.pPortName = port.data();
    info.pDriverName = driver.data();
    m_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  }
  ~Setting() {
    ClosePrinter(m_hPrinter);
    std::error_code ec;
    std::filesystem::remove_all(m_strRoot, ec);
  }
  std::string m_strRoot;
  HANDLE m_hPrinter = nullptr;
};

Setting& TheSetting() {
  static Setting s_setting;
  return s_setting;
}

void PrinterGetPrinterPort_Cached(benchmark::State& state) {
  Setting& setting = TheSetting();
  Printer oPrinter(setting.m_hPrinter);
  CXString csPort;
  oPrinter.GetPrinterPort(csPort);
  for (auto _ : state) {
    const bool f = oPrinter.GetPrinterPort(csPort);
    benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(PrinterGetPrinterPort_Cached);

void PrinterGetPrinterInfo2_Uncached(benchmark::State& state) {
  Setting& setting = TheSetting();
  Printer oPrinter(setting.m_hPrinter);
  for (auto _ : state) {
    const auto* p = static_cast<const PRINTER_INFO_2W*>(oPrinter.GetPrinterInfo(setting.m_hPrinter, 2));
    CXString csPort(p != nullptr ? p->pPortName : u"");
    benchmark::DoNotOptimize(csPort);
  }
}
BENCHMARK(PrinterGetPrinterInfo2_Uncached);

}  // namespace

BENCHMARK_MAIN();
