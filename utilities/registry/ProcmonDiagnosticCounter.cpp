/*
 * Counts driver events in memory and shows each new count by querying the registry for a value
 * whose name carries it. A counting call checks its arguments, asks a switch kept since its first
 * reading whether output is wanted, advances the count under m_oLock and then passes the text to
 * WriteCounterToProcmon. Messages use the same counts and the same output but obey a switch of
 * their own. The open registry key has a separate lock, so a slow query does not hold up a thread
 * that is updating a count. Calls given a printer handle turn it into a name first and then follow
 * the name form.
 */
#include "ProcmonDiagnosticCounter.h"

#include <array>
#include <mutex>
#include <string>
#include <unordered_map>

#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "HKeyRegistry.h"
#include "OrdanAssert.h"
#include "OrdanPortMonitor.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformRoot.h"
#include "PlatformTime.h"
#include "Printer.h"
#include "Registry.h"
#include "UtilitiesStaticOrder.h"

namespace {

// Indexed by counter minus 1, as there is no name for FIRSTITEM: PDC_DEVICECAPS is 22 and finds
// its name at index 21. The order must follow the enum exactly; a name inserted in the wrong place
// shifts the names of the counters after it without a compile error.
constexpr LPCWSTR kCounterNames[ProcmonDiagnosticCounter::kCounterCount - 1] = {
    u"IDMStart",
    u"IDMEnd",
    u"DCChg",
    u"BIDIRcvd",
    u"DCPChg",
    u"PRCONFIGChg",
    u"DMMrgSp",
    u"DMMrgNorm",
    u"DMMrgDevCap",
    u"DMMrgIC",
    u"DMC1H",
    u"DMC1M",
    u"DMC2H",
    u"DMC2M",
    u"PTPCCH",
    u"PTPCCM",
    u"_STARTDOC_",
    u"_ENDDOC_",
    u"_STARTXPS_",
    u"DOCPROPUI",
    u"PRPROPUI",
    u"DEVICECAPS",
    u"DEVCAPSDM",
    u"PAGEDUMP",
    u"DEVCAPSVAL",
    u"DEVCAPSGETCACHE",
    u"DC_PAPERS",
    u"DC_PAPERNAMES",
    u"DC_PAPERSIZE",
    u"ODQ_DC_PAPERNAMES_MULTI_SZ",
    u"ODQ_DC_PAPER_DATABASE",
    u"DC_BINS",
    u"DC_BINNAMES",
    u"ODQ_DC_BINNAMES_MULTI_SZ",
    u"ODQ_DC_BINVALUEENUMS",
    u"ODQ_DC_BINVALUEENUMPAIRS",
    u"DC_MEDIATYPES",
    u"DC_MEDIATYPENAMES",
    u"ODQ_DC_MEDIACOLORDATA",
    u"ODQ_DC_MEDIAREADY_MULTI_SZ",
    u"DC_MEDIAREADY",
    u"DC_FILEDEPENDENCIES",
    u"ODQ_DC_ENUMRESOLUTIONS",
    u"DC_ENUMRESOLUTIONS",
    u"DC_FIELDS",
    u"DC_COLLATE",
    u"DC_COLORDEVICE",
    u"DC_COPIES",
    u"DC_DUPLEX",
    u"DC_MAXEXTENT",
    u"DC_MINEXTENT",
    u"DC_PRINTERMEM",
    u"DC_PRINTRATE",
    u"DC_PRINTRATEPPM",
    u"DC_PRINTRATEUNIT",
    u"ODQ_DC_DEVICECOLLATE",
    u"ODQ_DC_COLORDEVICE",
    u"ODQ_DC_BINS_MAPPING_STATUS",
    u"DC_STAPLE",
    u"TIMER",
    u"UNSUPPORTED",
    u"JtkfDMSTART",
    u"JtkfDMEND",
    u"DCCH",
    u"DCCM",
    u"PRCONFIGREAD",
    u"JobRAW",
    u"JobEMF",
    u"FrcCSR",
    u"GPErrSSR",
    u"JobUnknown",
    u"PTPC_PCStart",
    u"PTPC_PCEnd",
    u"PTPC_Dm2PTStart",
    u"PTPC_Dm2PTEnd",
    u"PTPC_PT2DmStart",
    u"PTPC_PT2DmEnd",
};

// Pairs the capability index a caller asks for with the counter that records such requests.
struct CapabilityCounter {
  USHORT usCapability;
  ProcmonDiagnosticCounter::_ProcmonDiagnosticCounterEnum eCounter;
};

// Searched from the top by ConvertCapability, so the order does not matter as long as each
// capability appears once. A capability without a row is counted as PDC_UNSUPPORTED.
constexpr CapabilityCounter kCapabilityCounters[] = {
    {1, ProcmonDiagnosticCounter::PDC_DC_FIELDS},
    {2, ProcmonDiagnosticCounter::PDC_DC_PAPERS},
    {3, ProcmonDiagnosticCounter::PDC_DC_PAPERSIZE},
    {4, ProcmonDiagnosticCounter::PDC_DC_MINEXTENT},
    {5, ProcmonDiagnosticCounter::PDC_DC_MAXEXTENT},
    {6, ProcmonDiagnosticCounter::PDC_DC_BINS},
    {7, ProcmonDiagnosticCounter::PDC_DC_DUPLEX},
    {12, ProcmonDiagnosticCounter::PDC_DC_BINNAMES},
    {13, ProcmonDiagnosticCounter::PDC_DC_ENUMRESOLUTIONS},
    {14, ProcmonDiagnosticCounter::PDC_DC_FILEDEPENDENCIES},
    {16, ProcmonDiagnosticCounter::PDC_DC_PAPERNAMES},
    {18, ProcmonDiagnosticCounter::PDC_DC_COPIES},
    {22, ProcmonDiagnosticCounter::PDC_DC_COLLATE},
    {26, ProcmonDiagnosticCounter::PDC_DC_PRINTRATE},
    {27, ProcmonDiagnosticCounter::PDC_DC_PRINTRATEUNIT},
    {28, ProcmonDiagnosticCounter::PDC_DC_PRINTERMEM},
    {29, ProcmonDiagnosticCounter::PDC_DC_MEDIAREADY},
    {30, ProcmonDiagnosticCounter::PDC_DC_STAPLE},
    {31, ProcmonDiagnosticCounter::PDC_DC_PRINTRATEPPM},
    {32, ProcmonDiagnosticCounter::PDC_DC_COLORDEVICE},
    {34, ProcmonDiagnosticCounter::PDC_DC_MEDIATYPENAMES},
    {35, ProcmonDiagnosticCounter::PDC_DC_MEDIATYPES},
    {0xFFEA, ProcmonDiagnosticCounter::PDC_ODQ_DC_MEDIACOLORDATA},
    {0xFFED, ProcmonDiagnosticCounter::PDC_ODQ_DC_BINS_MAPPING_STATUS},
    {0xFFF5, ProcmonDiagnosticCounter::PDC_ODQ_DC_PAPER_DATABASE},
    {0xFFF6, ProcmonDiagnosticCounter::PDC_ODQ_DC_BINNAMES_MULTI_SZ},
    {0xFFF7, ProcmonDiagnosticCounter::PDC_ODQ_DC_ENUMRESOLUTIONS},
    {0xFFF8, ProcmonDiagnosticCounter::PDC_ODQ_DC_MEDIAREADY_MULTI_SZ},
    {0xFFF9, ProcmonDiagnosticCounter::PDC_ODQ_DC_PAPERNAMES_MULTI_SZ},
    {0xFFFA, ProcmonDiagnosticCounter::PDC_ODQ_DC_COLORDEVICE},
    {0xFFFB, ProcmonDiagnosticCounter::PDC_ODQ_DC_BINVALUEENUMPAIRS},
    {0xFFFC, ProcmonDiagnosticCounter::PDC_ODQ_DC_BINVALUEENUMS},
    {0xFFFD, ProcmonDiagnosticCounter::PDC_ODQ_DC_DEVICECOLLATE},
};

// Both ends are excluded, which leaves 1 to 77. That keeps the index into kCounterNames (counter
// minus 1) within 0 to 76 and the index into a printer's array below kCounterCount.
bool IsValidCounter(ProcmonDiagnosticCounter::_ProcmonDiagnosticCounterEnum eCounter) {
  return ProcmonDiagnosticCounter::FIRSTITEM < eCounter && eCounter < ProcmonDiagnosticCounter::LASTITEM;
}

// The checks of every operation; false when the counter is not valid.
bool CheckCounter(ProcmonDiagnosticCounter::_ProcmonDiagnosticCounterEnum eCounter) {
  X_ASSERT(ProcmonDiagnosticCounter::FIRSTITEM < eCounter && eCounter < ProcmonDiagnosticCounter::LASTITEM,
           u"Invalid ProcmonDiagnosticCounterEnum (%d)", int(eCounter));
  // The result repeats the asserted condition so that callers can leave before they index a table
  // with a bad value.
  return IsValidCounter(eCounter);
}

// Reports an empty name but gives the caller no result to act on, unlike CheckCounter.
void CheckName(const CXString& kcsTimerName) {
  X_ASSERT(kcsTimerName.IsEmpty() == false, u"Blank timer names are not allowed");
}

}  // namespace

// Counters per printer name. Keyed by the name itself, so that two printers
// whose names happen to hash alike never count into one entry.
struct ProcmonDiagnosticCounter::CounterMap {
  // The array is indexed by the counter value itself, not by the value minus 1 as kCounterNames
  // is, so slot 0 stays unused.
  std::unordered_map<std::u16string, std::array<DWORD, kCounterCount>> entries;
};

// The key the counts are queried under. Opening it is most of a count's
// cost, so it stays open; another state root or another path opens afresh,
// and a key deleted meanwhile is made again as a fresh open would.
struct ProcmonDiagnosticCounter::OutputKey {
  // Guards the three fields below. It is held through the query as well, so that no other thread
  // closes the handle while it is in use.
  std::mutex lock;
  HKEY hKey = nullptr;
  CXString csPath;
  // The PlatformRoot generation noted when hKey was opened; a different current value means the
  // handle belongs to an earlier root.
  uint64_t u64Generation = 0;

  // May be called again on a closed key. The path and generation stay behind, which does no harm
  // because they are compared only while hKey is set.
  void Close() {
    if (hKey != nullptr) RegCloseKey(hKey);
    hKey = nullptr;
  }
};

ProcmonDiagnosticCounter::ProcmonDiagnosticCounter()
    : m_fDiagnosticsEnabled(false), m_fMessagesEnabled(false), m_fSwitchesRead(false), m_poOutputKey(nullptr) {}

ProcmonDiagnosticCounter::~ProcmonDiagnosticCounter() {
  // The pointer is null when nothing was ever written. OutputKey has no destructor that closes its
  // handle, so Close must come before the delete.
  OutputKey* poKey = m_poOutputKey.exchange(nullptr);
  if (poKey == nullptr) return;
  poKey->Close();
  delete poKey;
}

// Creates the key object without a lock and returns the same object to every caller; the registry
// key itself is opened later, in WriteCounterToProcmon.
ProcmonDiagnosticCounter::OutputKey& ProcmonDiagnosticCounter::GetOutputKey() {
  OutputKey* poKey = m_poOutputKey.load(std::memory_order_acquire);
  if (poKey != nullptr) return *poKey;
  // Two first counts at once: one key object stays, the other goes.
  auto apoNew = std::make_unique<OutputKey>();
  // On success the member owns the object, so release must keep apoNew from deleting it. On
  // failure the exchange has loaded the winner's pointer into poKey, and apoNew frees the unused
  // object on return.
  if (m_poOutputKey.compare_exchange_strong(poKey, apoNew.get(), std::memory_order_acq_rel)) return *apoNew.release();
  return *poKey;
}

namespace {

// The process-wide counter: its lock is built at load, its map on first use.
ORDAN_STATIC_ORDER(ORDAN_ORDER_DIAGNOSTIC_COUNTER) ProcmonDiagnosticCounter goProcmonDiagnosticCounter;

}  // namespace

ProcmonDiagnosticCounter& ProcmonDiagnosticCounter::GetGlobal() { return goProcmonDiagnosticCounter; }

LPCWSTR ProcmonDiagnosticCounter::ProcmonDiagnosticCounterEnumToString(
    _ProcmonDiagnosticCounterEnum eCounter) {
  if (!CheckCounter(eCounter)) return u"INVALID";
  return kCounterNames[eCounter - 1];
}

ProcmonDiagnosticCounter::_ProcmonDiagnosticCounterEnum ProcmonDiagnosticCounter::ConvertCapability(
    USHORT usCapability) {
  for (const CapabilityCounter& entry : kCapabilityCounters)
    if (entry.usCapability == usCapability) return entry.eCounter;
  // The fallback is itself a valid counter, so callers may index the tables with the result
  // unchecked. Capability 7 gives PDC_DC_DUPLEX; 8 has no row, and its requests share one count
  // with those of other unlisted capabilities.
  return PDC_UNSUPPORTED;
}

CXString ProcmonDiagnosticCounter::GetOutputKeyPath() {
  CXString csPath = OrdanPortMonitor::GetKeyPathFromHkey(
      HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User, CXString(), CXString(), false);
  // Without trailing backslashes the path has one spelling, both as the key name to open and in
  // the comparison with the path of the key already open.
  csPath.TrimRight(u'\\');
  return csPath;
}

void ProcmonDiagnosticCounter::GetFlags() {
  // Both switches live in one key: it is opened once for them.
  bool fMessages = false;
  bool fDiagnostics = false;
  // The results go into plain local variables first, as the members are atomic. If this call
  // throws, m_fSwitchesRead stays false and the next query tries again.
  OrdanUtilities::GetEnabledStates(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5, CXString(u"OrdanPrintDiag"),
                                   {{CXString(u"Rendering"), false, fMessages},
                                    {CXString(u"Diagnostics"), true, fDiagnostics}},
                                   false);
  m_fMessagesEnabled = fMessages;
  m_fDiagnosticsEnabled = fDiagnostics;
  // Set last, so that a thread that sees it true also sees both switches. Two threads may read the
  // switches at the same time and store them twice. Nothing sets it back to false, so a later
  // change in the registry goes unnoticed by this object.
  m_fSwitchesRead = true;
}

bool ProcmonDiagnosticCounter::ProcmonDiagnosticEnabled() {
  if (!m_fSwitchesRead) GetFlags();
  return m_fDiagnosticsEnabled;
}

bool ProcmonDiagnosticCounter::ProcmonDiagnosticMessagesEnabled() {
  if (!m_fSwitchesRead) GetFlags();
  return m_fMessagesEnabled;
}

// The test and the creation are not atomic, hence the need for the lock. The map is not replaced
// afterwards, so the reference stays good as long as the counter object lives.
ProcmonDiagnosticCounter::CounterMap& ProcmonDiagnosticCounter::GetGlobalCounterMapPtr() {
  if (!m_apoCounterMap) m_apoCounterMap = std::make_unique<CounterMap>();
  return *m_apoCounterMap;
}

// Works on the map in memory only; the caller makes the result visible. A printer without an entry
// gets 1, whatever fReset and dwLimit say. For a known printer a reset gives 0, and otherwise the
// count rises by one and wraps at the limit: with a limit of 3 the results run 1, 2, 0, 1.
DWORD ProcmonDiagnosticCounter::IncrementRegistryDwordCounter(const CXString& krcsPrinterName,
                                                              _ProcmonDiagnosticCounterEnum eCounter,
                                                              bool fReset, DWORD dwLimit) {
  X_ASSERT(dwLimit != 0, u"A count limit of 0 is not allowed; the count runs without a limit");
  // Held from the lookup to the store, so that two threads cannot be given the same count or
  // change the map together. It is released on return, before any registry access.
  const OwnedCriticalResource oLock(m_oLock);
  CounterMap& roMap = GetGlobalCounterMapPtr();
  const std::u16string strKey(krcsPrinterName.GetLpcwstr(), size_t(krcsPrinterName.GetLength()));
  auto it = roMap.entries.find(strKey);
  DWORD dwResult = 1;
  if (it == roMap.entries.end()) {
    // The braces set the whole array to zero, so the printer's other counters start from 0 and
    // give 1 on their own first event.
    it = roMap.entries.emplace(strKey, std::array<DWORD, kCounterCount>{}).first;
  } else if (fReset) {
    dwResult = 0;
  } else {
    dwResult = it->second[eCounter] + 1;
    // A limit of 0 would divide by zero here. Without a limit the count runs on until the DWORD
    // overflows to 0.
    if (dwLimit != 0) dwResult %= dwLimit;
  }
  it->second[eCounter] = dwResult;
  return dwResult;
}

// The query is the output: its result matters only when the key was deleted. For "DEVICECAPS" and
// 5 the value name is ProcmonDiagnosticCounter\DEVICECAPS=5, where the backslash is part of the
// name and not a subkey.
void ProcmonDiagnosticCounter::WriteCounterToProcmon(LPCWSTR pszText, DWORD dwCount) {
  if (pszText == nullptr) return;
  try {
    const CXString csPath = GetOutputKeyPath();
    const CXString csValueName =
        OrdanUtilities::formatString(u"ProcmonDiagnosticCounter\\%s=%ld", pszText, LONG(dwCount));
    OutputKey& roKey = GetOutputKey();
    const std::lock_guard<std::mutex> oGuard(roKey.lock);
    // Read before the key is opened. If the root changes during the open, the older number is
    // stored with the handle and the next call opens afresh.
    const uint64_t u64Generation = plat::PlatformRoot::Generation();
    if (roKey.hKey != nullptr && (roKey.u64Generation != u64Generation || roKey.csPath.Compare(csPath.GetLpcwstr()) != 0))
      roKey.Close();
    // The second pass serves only a key found deleted: the first closes the stale handle, the
    // second creates the key again and repeats the query. If it is deleted once more, the function
    // gives up with the handle closed, and the next call starts anew.
    for (int iAttempt = 0; iAttempt < 2; ++iAttempt) {
      if (roKey.hKey == nullptr) {
        // Opens the key or creates it if absent; read access is enough, as no value is written. On
        // failure this output is dropped, but the count in memory stands and the next call tries
        // again.
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, csPath.GetLpcwstr(), 0, nullptr, 0, KEY_READ, nullptr, &roKey.hKey,
                            nullptr) != ERROR_SUCCESS) {
          // Makes sure that a failed open leaves nothing behind that a later call would take for
          // an open key.
          roKey.hKey = nullptr;
          return;
        }
        roKey.csPath = csPath;
        roKey.u64Generation = u64Generation;
      }
      DWORD dwType = 0;
      DWORD cbData = 0;
      // No data buffer is passed, since only the request has to appear. Any result but
      // ERROR_KEY_DELETED, including the expected "not found", ends the work.
      if (RegQueryValueExW(roKey.hKey, csValueName.GetLpcwstr(), nullptr, &dwType, nullptr, &cbData) !=
          ERROR_KEY_DELETED)
        return;
      roKey.Close();
    }
  } catch (const OrdanException& e) {
    X_ASSERT(false, u"Exception: %S", e.what());
  }
}

// Builds one line from a prefix, the message, the process context and the local time, then sends
// it as if it were a counter name, so the count follows as "=n". Only four counters have a prefix
// of their own; the others share "Diagnostics".
void ProcmonDiagnosticCounter::LogStringMessage(_ProcmonDiagnosticCounterEnum eCounter,
                                                const CXString& krcsMessage, DWORD dwCount) {
  try {
    LPCWSTR pszPrefix = u"Diagnostics";
    switch (eCounter) {
      case PDC_DEVICECAPS:
        pszPrefix = u"DeviceCapability";
        break;
      case PDC_IDMStart:
        pszPrefix = u"DataModel";
        break;
      case PDC_PAGEDUMP:
        pszPrefix = u"PageInformation";
        break;
      case PDC_DEVCAPSDM:
        pszPrefix = u"DataModelDevCaps";
        break;
      default:
        break;
    }
    const LPCWSTR pszContext = DriverLoadedContext().IsSpoolerContext() ? u"Spooler" : u"User";
    SYSTEMTIME st{};
    GetLocalTime(&st);
    // The time is written month first, and the milliseconds are padded to four digits: 42 ms after
    // 08:05:07 appears as 08:05:07:0042.
    const CXString csText = OrdanUtilities::formatString(
        u"%s-%s|Context: %s|Time: %02d/%02d/%04d:%02d:%02d:%02d:%04d", pszPrefix, krcsMessage.GetLpcwstr(),
        pszContext, int(st.wMonth), int(st.wDay), int(st.wYear), int(st.wHour), int(st.wMinute),
        int(st.wSecond), int(st.wMilliseconds));
    WriteCounterToProcmon(csText.GetLpcwstr(), dwCount);
  } catch (const OrdanException& e) {
    X_ASSERT(false, u"Exception: %S", e.what());
  } catch (...) {
    X_ASSERT(false, u"A non-Ordan Exception occurred during call to LogStringMessage");
  }
}

// Gives the handle overloads the name that serves as map key, so events reported by handle and by
// name reach the same entry.
CXString ProcmonDiagnosticCounter::GetPrinterNameFromHandle(HANDLE hPrinter) {
  Printer oPrinter;
  oPrinter.SetPrinterHandle(hPrinter, false);
  return oPrinter.GetPrinterName();
}

DWORD ProcmonDiagnosticCounter::IncrementProcmonDiagnosticCounter(const CXString& krcsPrinterName,
                                                                  _ProcmonDiagnosticCounterEnum eCounter,
                                                                  DWORD dwLimit) {
  // Both arguments are checked before the first return, so a bad counter does not hide a blank
  // name, and mistakes are reported even while counting is off.
  const bool fValid = CheckCounter(eCounter);
  CheckName(krcsPrinterName);
  if (!fValid) return 0;
  if (!ProcmonDiagnosticEnabled()) return 0;
  const DWORD dwCount = IncrementRegistryDwordCounter(krcsPrinterName, eCounter, false, dwLimit);
  WriteCounterToProcmon(kCounterNames[eCounter - 1], dwCount);
  // A 0 from this function is not proof that counting is off: with a limit of 3 the third event
  // also returns 0.
  return dwCount;
}

DWORD ProcmonDiagnosticCounter::IncrementProcmonDiagnosticCounter(HANDLE hPrinter,
                                                                  _ProcmonDiagnosticCounterEnum eCounter,
                                                                  DWORD dwLimit) {
  // The name is looked up before the switch is tested, so this form has that cost even while
  // counting is off.
  return IncrementProcmonDiagnosticCounter(GetPrinterNameFromHandle(hPrinter), eCounter, dwLimit);
}

DWORD ProcmonDiagnosticCounter::IncrementDeviceCapabilitiesProcmonDiagnosticCounter(
    const CXString& krcsPrinterName, _ProcmonDiagnosticCounterEnum eCounter, USHORT usCapability,
    DWORD dwLimit) {
  const bool fValid = CheckCounter(eCounter);
  CheckName(krcsPrinterName);
  if (!fValid) return 0;
  if (!ProcmonDiagnosticEnabled()) return 0;
  // This first count is shown and then overwritten by the second. The lock is taken separately for
  // each, so another thread may count in between. The same limit applies to both: capability 7
  // with PDC_DEVICECAPS advances DEVICECAPS and then DC_DUPLEX.
  DWORD dwCount = IncrementRegistryDwordCounter(krcsPrinterName, eCounter, false, dwLimit);
  WriteCounterToProcmon(kCounterNames[eCounter - 1], dwCount);
  const _ProcmonDiagnosticCounterEnum eCapabilityCounter = ConvertCapability(usCapability);
  dwCount = IncrementRegistryDwordCounter(krcsPrinterName, eCapabilityCounter, false, dwLimit);
  WriteCounterToProcmon(kCounterNames[eCapabilityCounter - 1], dwCount);
  return dwCount;
}

DWORD ProcmonDiagnosticCounter::IncrementDeviceCapabilitiesProcmonDiagnosticCounter(
    HANDLE hPrinter, _ProcmonDiagnosticCounterEnum eCounter, USHORT usCapability, DWORD dwLimit) {
  return IncrementDeviceCapabilitiesProcmonDiagnosticCounter(GetPrinterNameFromHandle(hPrinter), eCounter,
                                                             usCapability, dwLimit);
}

DWORD ProcmonDiagnosticCounter::IncrementDeviceCapabilitiesDatamodelProcmonDiagnosticCounter(
    const CXString& krcsPrinterName, USHORT usCapability, DWORD dwLimit) {
  CheckName(krcsPrinterName);
  if (!ProcmonDiagnosticEnabled()) return 0;
  // All capabilities advance this one count, and only the text tells them apart. Two requests in a
  // row for different capabilities of a new printer therefore show =1 and =2, not =1 twice.
  const DWORD dwCount = IncrementRegistryDwordCounter(krcsPrinterName, PDC_DEVCAPSDM, false, dwLimit);
  const CXString csText = OrdanUtilities::formatString(
      u"%s_%s", kCounterNames[PDC_DEVCAPSDM - 1], OrdanUtilities::DeviceCapabilitiesString(usCapability));
  WriteCounterToProcmon(csText.GetLpcwstr(), dwCount);
  return dwCount;
}

DWORD ProcmonDiagnosticCounter::IncrementDeviceCapabilitiesDatamodelProcmonDiagnosticCounter(
    HANDLE hPrinter, USHORT usCapability, DWORD dwLimit) {
  return IncrementDeviceCapabilitiesDatamodelProcmonDiagnosticCounter(GetPrinterNameFromHandle(hPrinter),
                                                                      usCapability, dwLimit);
}

bool ProcmonDiagnosticCounter::ProcmonDiagnosticMessage(const CXString& krcsPrinterName,
                                                        _ProcmonDiagnosticCounterEnum eCounter,
                                                        CXString& rcsMessage, bool fReset, DWORD dwLimit) {
  // An invalid counter writes nothing, but the caller still learns whether messages are on.
  if (!CheckCounter(eCounter)) return ProcmonDiagnosticMessagesEnabled();
  const bool fMessages = ProcmonDiagnosticMessagesEnabled();
  if (fMessages) {
    // Uses the same slot as the event counts, so a message for PDC_DEVICECAPS also moves that
    // counter on. With fReset a known printer's message ends in "=0". The message text is only
    // read, although it comes in as a non-const reference.
    const DWORD dwCount = IncrementRegistryDwordCounter(krcsPrinterName, eCounter, fReset, dwLimit);
    LogStringMessage(eCounter, rcsMessage, dwCount);
  }
  return fMessages;
}

bool ProcmonDiagnosticCounter::ProcmonDiagnosticMessage(HANDLE hPrinter,
                                                        _ProcmonDiagnosticCounterEnum eCounter,
                                                        CXString& rcsMessage, bool fReset, DWORD dwLimit) {
  return ProcmonDiagnosticMessage(GetPrinterNameFromHandle(hPrinter), eCounter, rcsMessage, fReset, dwLimit);
}

// Works whether or not the switches are on and sends nothing to the registry.
void ProcmonDiagnosticCounter::ClearProcmonCounters(const CXString& krcsPrinterName) {
  CheckName(krcsPrinterName);
  const OwnedCriticalResource oLock(m_oLock);
  // No map means nothing was counted yet, and none is created just to be cleared.
  if (!m_apoCounterMap) return;
  auto it = m_apoCounterMap->entries.find(
      std::u16string(krcsPrinterName.GetLpcwstr(), size_t(krcsPrinterName.GetLength())));
  // The entry stays and only its numbers go to 0, so the next event takes the path of a known
  // printer: 0 + 1, reduced by the limit.
  if (it != m_apoCounterMap->entries.end()) it->second.fill(0);
}

void ProcmonDiagnosticCounter::ClearProcmonCounters(HANDLE hPrinter) {
  ClearProcmonCounters(GetPrinterNameFromHandle(hPrinter));
}
