// Reading one 64-byte printer-data value through the printer object
// (Printer::GetPrinterDataEx: one read into the room its buffer keeps,
// through the mandatory wrapper and the spooler stand-in), against the
// reference a user would pick: one RegQueryValueExW of the same bytes from
// the registry stand-in. Goal: at most 3.5x the reference's time (about
// 330 ns against 100 on two cores). It was at least 0.4x its speed when the
// read took a size query first; with one call, what is left is the spooler
// stand-in's own work on every call, which a registry read has not: the test
// seam's call count with the caller's name, the printer's kept key, the key
// and value names made text. A plain text job makes 100 such calls (123
// before): some 35 microseconds of its 23 milliseconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformRoot.h"
#include "Printer.h"
#include "Registry.h"
#include "Spooler.h"

namespace {

struct Setting {
  Setting() {
    char szTemplate[] = "/tmp/ordan-bench-printer-data-XXXXXX";
    if (mkdtemp(szTemplate) != nullptr) m_strRoot = szTemplate;
    plat::PlatformRoot::Set(m_strRoot);
    plat::Identity::SetProcess(plat::Identity::Account(u"bench-admin", true));
    PRINTER_INFO_2W info{};
    std::u16string name = u"Bench", port = u"LPT1:", driver = u"Bench Driver";
    info.pPrinterName = name.data();
    info.pPortName = port.data();
    info.pDriverName = driver.data();
    m_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    std::vector<BYTE> value(64);
    for (size_t i = 0; i < value.size(); ++i) value[i] = BYTE(i * 7);
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"Value64", REG_BINARY, value.data(), 64);
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_hKey, nullptr);
    RegSetValueExW(m_hKey, u"Value64", 0, REG_BINARY, value.data(), 64);
  }
  ~Setting() {
    RegCloseKey(m_hKey);
    ClosePrinter(m_hPrinter);
    std::error_code ec;
    std::filesystem::remove_all(m_strRoot, ec);
  }
  std::string m_strRoot;
  HANDLE m_hPrinter = nullptr;
  HKEY m_hKey = nullptr;
};

Setting& TheSetting() {
  static Setting s_setting;
  return s_setting;
}

void PrinterGetPrinterDataEx_64Bytes(benchmark::State& state) {
  Setting& setting = TheSetting();
  Printer oPrinter(setting.m_hPrinter);
  for (auto _ : state) {
    void* p = oPrinter.GetPrinterDataEx(u"PrinterDriverData", u"Value64");
    benchmark::DoNotOptimize(p);
  }
  if (oPrinter.GetPrinterDataSize() != 64) state.SkipWithError("the value was not read");
}

void RegQueryValueExW_64Bytes(benchmark::State& state) {
  Setting& setting = TheSetting();
  BYTE buffer[64];
  for (auto _ : state) {
    DWORD type = 0;
    DWORD size = sizeof(buffer);
    benchmark::DoNotOptimize(RegQueryValueExW(setting.m_hKey, u"Value64", nullptr, &type, buffer, &size));
  }
}

}  // namespace

BENCHMARK(PrinterGetPrinterDataEx_64Bytes);
BENCHMARK(RegQueryValueExW_64Bytes);

BENCHMARK_MAIN();
