// A value written and read back through the port monitor broker against the
// same through the registry stand-in directly.
//
//   BM_RegistryDirect     RegSetValueExW + RegQueryValueExW of a 32-bit value
//                         on an open key of the user's hive
//   BM_ThroughPortMonitor OrdanPortMonitor::SetLongValue + GetLongValue on a
//                         key handle the broker opened in the same place
//                         (goal: at most 3x BM_RegistryDirect)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CXString.h"
#include "Identity.h"
#include "OrdanPortMonitor.h"
#include "PlatformRoot.h"
#include "PortMonitorBroker.h"
#include "Registry.h"
#include "SpoolerMonitors.h"

namespace {

// Compares two routes to one registry value under a throwaway platform root. Whichever benchmark
// runs first creates the root through SetUpRoot, the other reuses it, and an exit handler deletes
// it. Each benchmark opens its key before the timed loop, so only the write and the read back are
// measured. A set-up step that fails aborts the program, so no time is reported for a key that was
// not opened.
std::string g_root;

// Runs at exit, before g_root is destroyed, since the string was constructed before the handler
// was registered. The error_code overload reports a failed removal through its argument instead of
// throwing out of an exit handler.
void RemoveRoot() {
  std::error_code ignored;
  std::filesystem::remove_all(g_root, ignored);
}

// A non-empty g_root marks the work as done, so a second call neither makes another directory nor
// registers the handler twice.
void SetUpRoot() {
  if (!g_root.empty()) return;
  // mkdtemp writes the generated name over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/bench-portmonitor-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  g_root = pattern;
  std::atexit(RemoveRoot);
  plat::PlatformRoot::Set(g_root);
  plat::Identity::SetProcess(plat::Identity::Account(u"bench", false));
}

void BM_RegistryDirect(benchmark::State& state) {
  SetUpRoot();
  HKEY hKey = nullptr;
  const std::u16string path = plat::Identity::Process().Sid() + u"\\Software\\Ordan\\PrinterDriver\\V5.0\\Bench";
  if (RegCreateKeyExW(HKEY_USERS, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr) != 0)
    std::abort();
  LONG lValue = 0;
  for (auto _ : state) {
    // The value changes on every pass, so no write repeats the one before it.
    ++lValue;
    RegSetValueExW(hKey, u"N", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&lValue), sizeof(lValue));
    LONG lRead = 0;
    // The query takes the buffer size in cb and overwrites it with the size of the data, so it is
    // set afresh for each read.
    DWORD cb = sizeof(lRead);
    RegQueryValueExW(hKey, u"N", nullptr, nullptr, reinterpret_cast<BYTE*>(&lRead), &cb);
    benchmark::DoNotOptimize(lRead);
  }
  RegCloseKey(hKey);
}
BENCHMARK(BM_RegistryDirect);

void BM_ThroughPortMonitor(benchmark::State& state) {
  SetUpRoot();
  plat::PortMonitorBroker::Install();
  std::u16string name = std::u16string(u",XcvMonitor ") + plat::PortMonitorBroker::MonitorName();
  HANDLE hXcv = nullptr;
  if (!OpenPrinterW(name.data(), &hXcv, nullptr)) std::abort();
  // The handle is a static member shared by OrdanPortMonitor objects, so it is set before the
  // first request below and cleared again after the loop.
  OrdanPortMonitor::m_gohXCV.Set(hXcv);
  OrdanPortMonitor oMonitor(false);
  BYTE abHandle[8] = {};
  DWORD cbReply = 0;
  const std::u16string sid = plat::Identity::Process().Sid();
  if (!oMonitor.CallOrdanPortMonitor(HKeyRegistry::Hkey_Current_User_Printer_Driver_V5, nullptr,
                                     OrdanPortMonitor::QHT_CreateKey, 0x20006, u"Bench", nullptr, sid.c_str(),
                                     nullptr, 0, abHandle, sizeof(abHandle), &cbReply))
    std::abort();
  uint64_t qwHandle = 0;
  // The reply carries the handle as eight bytes, lowest first: 34 12 followed by six zeros gives
  // 0x1234. Widening each byte to 64 bits before the shift keeps the upper ones, which are shifted
  // by as much as 56.
  for (int i = 0; i < 8; ++i) qwHandle |= uint64_t(abHandle[i]) << (8 * i);
  const HKEY hKey = reinterpret_cast<HKEY>(uintptr_t(qwHandle));
  const CXString csName(u"N");
  LONG lValue = 0;
  for (auto _ : state) {
    ++lValue;
    oMonitor.SetLongValue(hKey, csName, lValue);
    LONG lRead = 0;
    oMonitor.GetLongValue(hKey, csName, lRead);
    benchmark::DoNotOptimize(lRead);
  }
  OrdanPortMonitor::m_gohXCV.Set(nullptr);
}
BENCHMARK(BM_ThroughPortMonitor);

}  // namespace

BENCHMARK_MAIN();
