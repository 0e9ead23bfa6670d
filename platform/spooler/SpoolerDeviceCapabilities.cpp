// DeviceCapabilitiesW of the spooler stand-in: the driver's paper bins,
// stored with the printer, the printer's driver (the core UI driver loaded
// in the process, for a driver it serves), and the driver's own answers set
// by tests.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Registry.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "SpoolerInternal.h"

using namespace platspool;

namespace {

// Answers printer capability queries from two binary registry values, bins and bin names, unless
// an installed callback answers instead. A query first applies a due bin change. Capabilities
// other than the two bin ones then go to the answer set for that printer, if there is one.
// Otherwise the stored bins give a first result, which the core UI driver callback may replace.
// One mutex guards the pending change and both kinds of callback, and it is released before
// registry work or a callback starts.
constexpr DWORD kcchBinName = 24;

struct PendingBins {
  std::u16string printer;
  std::vector<BYTE> bins;
  std::vector<BYTE> names;
  // Queries still to be answered with the old bins. With 2, the first two queries count it down to
  // 0 and the third stores the change before answering.
  DWORD afterCalls = 0;
  bool pending = false;
};

struct DriverAnswer {
  SpoolerDriverCapabilitiesAnswer pfnAnswer = nullptr;
  void* pvContext = nullptr;
};

std::mutex g_capabilitiesLock;
SpoolerCoreDriverUiDeviceCapabilities g_pfnCoreDriverUiCapabilities = nullptr;
PendingBins g_pending;
std::map<std::u16string, DriverAnswer> g_driverCapabilities;  // by printer name

// Copies the entry out under the lock, so the caller can run the callback unlocked, and a callback
// that sets or clears answers does not deadlock on the non-recursive mutex.
bool FindDriverAnswer(const std::u16string& printer, DriverAnswer& rAnswer) {
  std::lock_guard<std::mutex> guard(g_capabilitiesLock);
  const auto it = g_driverCapabilities.find(printer);
  if (it == g_driverCapabilities.end()) return false;
  rAnswer = it->second;
  return true;
}

void StoreBins(const std::u16string& printer, const std::vector<BYTE>& bins, const std::vector<BYTE>& names) {
  AsSpooler self;
  HKEY key = nullptr;
  // A printer whose key cannot be opened drops the change silently; no key is created here.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(printer).c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  RegSetValueExW(key, u"Bins", 0, REG_BINARY, bins.data(), DWORD(bins.size()));
  RegSetValueExW(key, u"Bin Names", 0, REG_BINARY, names.data(), DWORD(names.size()));
  RegCloseKey(key);
}

// A change that waits for its call comes true when the call count is reached.
void ApplyPendingBins() {
  PendingBins now;
  {
    std::lock_guard<std::mutex> guard(g_capabilitiesLock);
    if (!g_pending.pending) return;
    if (g_pending.afterCalls > 0) {
      --g_pending.afterCalls;
      return;
    }
    now = g_pending;
    // Emptying the slot under the same lock as the copy means that only one of several concurrent
    // queries stores the change.
    g_pending = PendingBins();
  }
  StoreBins(now.printer, now.bins, now.names);
}

}  // namespace

namespace platspool::seam {
// Also drops the per-printer driver answers, but keeps the core UI driver callback.
void ForgetPendingBins() {
  std::lock_guard<std::mutex> guard(g_capabilitiesLock);
  g_pending = PendingBins();
  g_driverCapabilities.clear();
}
}  // namespace platspool::seam

int DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                        const DEVMODEW* pDevMode) {
  return plat::DeviceCapabilitiesWithRoom(pDevice, pPort, fwCapability, pOutput, plat::kcbDeviceCapabilitiesRoomUnknown,
                                          pDevMode);
}

namespace {

// The spooler's own answer: the bins stored with the printer; -1 for other
// capabilities.
int SpoolerAnswer(const std::u16string& name, WORD fwCapability, LPWSTR pOutput) {
  if (fwCapability != DC_BINS && fwCapability != DC_BINNAMES) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
  }
  AsSpooler self;
  HKEY key = nullptr;
  if (name.empty() || RegOpenKeyExW(HKEY_LOCAL_MACHINE, KeyOf(name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return -1;
  }
  std::vector<BYTE> bins;
  std::vector<BYTE> names;
  ReadRaw(key, u"Bins", &bins);
  ReadRaw(key, u"Bin Names", &names);
  RegCloseKey(key);
  // The count comes from the bins value alone: 4 bytes give 2 bins, and an odd trailing byte is
  // ignored.
  const int count = int(bins.size() / sizeof(WORD));
  // A null output asks for the count only. Names are fixed 24-character fields, so 2 bins copy at
  // most 96 bytes, or fewer if the stored value is shorter.
  if (pOutput != nullptr) {
    if (fwCapability == DC_BINS)
      std::memcpy(pOutput, bins.data(), size_t(count) * sizeof(WORD));
    else
      std::memcpy(pOutput, names.data(), std::min(names.size(), size_t(count) * kcchBinName * sizeof(WCHAR)));
  }
  return count;
}

}  // namespace

int plat::DeviceCapabilitiesWithRoom(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                                     DWORD cbOutput, const DEVMODEW* pDevMode) {
  CountCall("DeviceCapabilitiesW");
  ApplyPendingBins();
  const std::u16string name = Text(pDevice);
  if (fwCapability != DC_BINS && fwCapability != DC_BINNAMES) {
    DriverAnswer answer;
    if (FindDriverAnswer(name, answer))
      return answer.pfnAnswer(answer.pvContext, pDevice, pPort, fwCapability, pOutput, cbOutput, pDevMode);
  }
  // Runs before the core UI driver because its result is passed on to it; by then the output may
  // already hold the stored bins.
  const int kiOwn = SpoolerAnswer(name, fwCapability, pOutput);
  // Kept because the callback may change the last error even when it declines to serve the query.
  const DWORD kdwOwnError = GetLastError();
  SpoolerCoreDriverUiDeviceCapabilities pfnCoreDriverUiCapabilities = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_capabilitiesLock);
    pfnCoreDriverUiCapabilities = g_pfnCoreDriverUiCapabilities;
  }
  if (pfnCoreDriverUiCapabilities != nullptr && !name.empty()) {
    BOOL fServed = FALSE;
    const int kiDriver = pfnCoreDriverUiCapabilities(pDevice, fwCapability, pOutput, cbOutput, pDevMode, kiOwn, &fServed);
    if (fServed) return kiDriver;
  }
  SetLastError(kdwOwnError);
  return kiOwn;
}

// The names array must hold 24 characters for each bin. With a count of 0 neither array is read,
// and empty values are stored.
void SpoolerSeamSetPrinterBins(LPCWSTR pszPrinterName, const WORD* pBins, const WCHAR* pszNames, DWORD cBins,
                               DWORD dwAfterCalls) {
  PendingBins change;
  change.printer = Text(pszPrinterName);
  change.bins.resize(size_t(cBins) * sizeof(WORD));
  if (cBins != 0) std::memcpy(change.bins.data(), pBins, change.bins.size());
  change.names.resize(size_t(cBins) * kcchBinName * sizeof(WCHAR));
  if (cBins != 0) std::memcpy(change.names.data(), pszNames, change.names.size());
  if (dwAfterCalls == 0) {
    StoreBins(change.printer, change.bins, change.names);
    return;
  }
  change.afterCalls = dwAfterCalls;
  change.pending = true;
  std::lock_guard<std::mutex> guard(g_capabilitiesLock);
  // There is a single slot, so a new delayed change replaces one still waiting, even for another
  // printer.
  g_pending = change;
}

void SpoolerSeamSetDriverCapabilitiesAnswer(LPCWSTR pszPrinterName, SpoolerDriverCapabilitiesAnswer pfnAnswer,
                                            void* pvContext) {
  std::lock_guard<std::mutex> guard(g_capabilitiesLock);
  // A null callback removes the printer's entry, so its queries fall through to the spooler's own
  // answer and the core UI driver.
  if (pfnAnswer == nullptr)
    g_driverCapabilities.erase(Text(pszPrinterName));
  else
    g_driverCapabilities[Text(pszPrinterName)] = DriverAnswer{pfnAnswer, pvContext};
}

void SpoolerSetCoreDriverUiDeviceCapabilities(SpoolerCoreDriverUiDeviceCapabilities pfnDeviceCapabilities) {
  std::lock_guard<std::mutex> guard(g_capabilitiesLock);
  g_pfnCoreDriverUiCapabilities = pfnDeviceCapabilities;
}
