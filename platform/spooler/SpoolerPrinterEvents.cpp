// The printer events the spooler stand-in hands to the core UI driver for
// printers whose driver it serves.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "PlatformProcess.h"
#include "Spooler.h"
#include "SpoolerInternal.h"
#include "Registry.h"

using namespace platspool;

namespace {

// Held for the two callbacks and the record of deliveries. It is not recursive, so it is released
// before a callback runs.
std::mutex g_eventsLock;
SpoolerCoreDriverUiPrinterEvent g_pfnPrinterEvent = nullptr;
SpoolerCoreDriverUiUpgradePrinter g_pfnUpgradePrinter = nullptr;
std::vector<std::u16string> g_delivered;

std::u16string Decimal(INT i) {
  const std::string kstr = std::to_string(i);
  return std::u16string(kstr.begin(), kstr.end());
}

void Record(const std::u16string& krWhat) {
  std::lock_guard<std::mutex> guard(g_eventsLock);
  g_delivered.push_back(krWhat);
}

}  // namespace

// Both callbacks change under one lock. A null pointer switches that kind of delivery off.
void SpoolerSetCoreDriverUiPrinterEvents(SpoolerCoreDriverUiPrinterEvent pfnPrinterEvent,
                                         SpoolerCoreDriverUiUpgradePrinter pfnUpgradePrinter) {
  std::lock_guard<std::mutex> guard(g_eventsLock);
  g_pfnPrinterEvent = pfnPrinterEvent;
  g_pfnUpgradePrinter = pfnUpgradePrinter;
}

// The swap empties the record under the lock, so each entry is handed out once and one added
// meanwhile waits for the next call.
std::vector<std::u16string> SpoolerTakeDeliveredPrinterEvents() {
  std::lock_guard<std::mutex> guard(g_eventsLock);
  std::vector<std::u16string> taken;
  taken.swap(g_delivered);
  return taken;
}

namespace platspool {

// Connection events are delivered from any process, the others only from the spooler's. What the
// driver served is recorded as number and name: event 3 for "Office" becomes "3:Office".
void DeliverPrinterEvent(const std::u16string& krPrinter, INT iEvent, DWORD dwFlags) {
  const bool kfConnection = iEvent == PRINTER_EVENT_ADD_CONNECTION || iEvent == PRINTER_EVENT_DELETE_CONNECTION;
  if (!kfConnection && plat::GetProcessKind() != plat::ProcessKind::Spooler) return;
  SpoolerCoreDriverUiPrinterEvent pfnEvent = nullptr;
  {
    // Only the pointer is copied under the lock. Record locks the same mutex after the call, which
    // would hang if it were still held.
    std::lock_guard<std::mutex> guard(g_eventsLock);
    pfnEvent = g_pfnPrinterEvent;
  }
  if (pfnEvent == nullptr) return;
  // The driver's answer changes nothing of the spooler's: it has done its part.
  const DWORD kdwError = GetLastError();
  BOOL fServed = FALSE;
  pfnEvent(krPrinter.c_str(), iEvent, dwFlags, 0, &fServed);
  if (fServed) Record(Decimal(iEvent) + u":" + krPrinter);
  SetLastError(kdwError);
}

void DeliverUpgrades(const std::u16string& krDriver, const std::u16string& krOldDirectory) {
  if (plat::GetProcessKind() != plat::ProcessKind::Spooler) return;
  SpoolerCoreDriverUiUpgradePrinter pfnUpgrade = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_eventsLock);
    pfnUpgrade = g_pfnUpgradePrinter;
  }
  if (pfnUpgrade == nullptr) return;
  // The names are gathered first, so the driver is called with no key open and after the AsSpooler
  // scope has ended.
  std::vector<std::u16string> vPrinters;
  {
    AsSpooler self;
    for (const std::u16string& krKeyName : SubkeysOf(kPrintersKey)) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::u16string(kPrintersKey) + u"\\" + krKeyName).c_str(), 0, KEY_READ,
                        &key) != ERROR_SUCCESS)
        continue;
      const std::optional<std::u16string> name = ReadText(key, u"Name");
      // A key with a "Server" value belongs to a connection, and such printers are left out.
      const bool kfLocal = !ReadText(key, u"Server").has_value();
      const bool kfUses = ReadText(key, u"Printer Driver").value_or(u"") == krDriver;
      RegCloseKey(key);
      if (name && kfLocal && kfUses) vPrinters.push_back(*name);
    }
  }
  const DWORD kdwError = GetLastError();
  for (std::u16string& rPrinter : vPrinters) {
    // The record takes writable pointers, so each printer gets a fresh copy and a change made by
    // the driver does not reach the next one.
    std::u16string strOld = krOldDirectory;
    DRIVER_UPGRADE_INFO_1W oInfo{rPrinter.data(), strOld.data()};
    BOOL fServed = FALSE;
    pfnUpgrade(1, reinterpret_cast<LPBYTE>(&oInfo), &fServed);
    if (fServed) Record(u"upgrade:" + rPrinter);
  }
  SetLastError(kdwError);
}

}  // namespace platspool
