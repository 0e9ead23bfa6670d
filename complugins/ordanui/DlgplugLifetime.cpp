/*
 * Runs the library's attach and detach and measures the time between them. DllMain catches
 * whatever the two steps throw; attach opens a lifetime record and, where wanted, a timing, and
 * detach finishes both from the globals that attach filled. GetPerformanceScopes chooses where
 * records go and, while the utilities library is not there, also notes the session's start in the
 * registry. That choice can change between attach and detach, so the scopes the lifetime record
 * was registered with are remembered. Attach arms the delay loader last, after its own use of the
 * utilities library, which depends on a check that the library is available.
 */
#include "DlgplugLifetime.h"

#include <memory>

#include "ComPluginsStaticOrder.h"
#include "DebugMessageManager.h"
#include "DllDelayLoader.h"
#include "DllManagerThread.h"
#include "ModuleEntry.h"
#include "OrdanTiming.h"
#include "OrdanTimingScope.h"
#include "OwnedCriticalResource.h"
#include "PerformanceReporter.h"
#include "PerformanceScopeDataType.h"
#include "PerformanceScopes.h"
#include "PlatformThreads.h"
#include "PlatformTime.h"
#include "PlugInPerformanceScopes.h"
#include "Registry.h"
#include "StaticLibCriticalResource.h"
#include "StaticLibTimer.h"

namespace {

constexpr WCHAR kszDebugConfigKey[] = u"Software\\Ordan\\MarrowDebugConfig";
constexpr WCHAR kszStartBeforeUtilities[] = u"PerfSessionStartTimeBeforeUtilitiesDll64";
constexpr WCHAR kszStartBeforeUtilitiesAsFileTime[] = u"PerfSessionStartTimeBeforeUtilitiesDllAsSystemTime64";
// A tick count up to this can be multiplied by 1000000 in a signed 64-bit integer: the product is
// 9223372036853000000, just under the limit of 9223372036854775807.
constexpr LONGLONG kllLargestTicksToMultiply = 9223372036853LL;

std::atomic<HMODULE> ghDlgplugModule{nullptr};
// Goes from false to true once and never back; the caller that flips it hands the local records
// over.
std::atomic<bool> gfScopesHandedOver{false};

// The attach's state, kept until detach.
PerformanceScopeDataType* gpoLifetimeRecord = nullptr;  // owned by the scopes it is registered with
// Set and cleared together with the record. Detach locks and widens these scopes, not the ones
// GetPerformanceScopes would answer by then.
PerformanceScopes* gpoLifetimeRecordScopes = nullptr;
bool gfAttachedWithUtilities = false;
// A plain pointer: the entry's detach runs after the module's unordered
// statics are destroyed.
OrdanTimingScope* gpoAttachTiming = nullptr;

// Built before the entry point runs (the entry is the module's last static)
// and gone after its detach.
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMPLUGINS_OBJECT_TRACKER + 10) DllManagerThread goDllManagerThread;

bool AreUtilitiesAvailable() { return DllDelayLoader::GetModuleDelayLoader().AreUtilitiesAvailable(); }

bool IsPerformanceRecordingOn(PerformanceScopes& roScopes) { return roScopes.IsPerformanceLoggingRequested(); }

// Lowers a stored value but never raises it: with 500 stored, 700 is dropped and 300 is written. A
// stored 0, a missing value and one of another type or size count as none and are overwritten. The
// comparison opens the debug-configuration key by itself, so hKey must be that same key, opened
// for writing.
void WriteQwordIfEarlier(HKEY hKey, LPCWSTR pszName, ULONGLONG ullValue) {
  ULONGLONG ullStored = 0;
  if (ReadDebugConfigQword(pszName, ullStored) && ullStored != 0 && ullStored <= ullValue) return;
  RegSetValueExW(hKey, pszName, 0, REG_QWORD, reinterpret_cast<const BYTE*>(&ullValue), sizeof(ullValue));
}

void AttachProcess(HMODULE hModule) {
  ghDlgplugModule = hModule;
  PerformanceScopes& roScopes = GetPerformanceScopes();
  if (IsPerformanceRecordingOn(roScopes)) {
    auto apoRecord = std::make_unique<PerformanceScopeDataType>();
    apoRecord->m_strName = u"UI Plug-in DLL Lifetime (DllMain)";
    apoRecord->m_strFunctionName = u"DllMain";
    apoRecord->m_lPerformanceEvent = PE_LOAD_UI_PLUGIN_DLL;
    apoRecord->m_dwThreadId = GetCurrentThreadId();
    GetLocalTime(&apoRecord->m_stStartTime);
    apoRecord->m_llStartCount = ReadPerformanceTimer();
    gpoLifetimeRecord = roScopes.AddScope(apoRecord);
    gpoLifetimeRecordScopes = &roScopes;
  }
  ReadPerformanceTimer();
  if (AreUtilitiesAvailable()) {
    DebugMessageManager& roManager = GetDebugMessageManager();
    if (OrdanTiming::IsTimingWanted(roManager)) {
      gpoAttachTiming = new OrdanTimingScope();
      OrdanTiming::Initiate(*gpoAttachTiming, roManager, (ORDAN_LIBRARY_CATEGORY), __FILE__, "DllMain", __LINE__,
                            PE_NOT_SPECIFIED, u"Loading: UI Plug-in DLL's DllMain(DLL_PROCESS_ATTACH)");
    }
    // Set even when no timing was wanted, which is why detach tests gpoAttachTiming as well.
    gfAttachedWithUtilities = true;
  }
  DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
}

void DetachProcess() {
  PerformanceScopes& roScopes = GetPerformanceScopes();
  roScopes.AddEventToLastSession(PE_UI_PLUGIN_DLL_UNLOAD);
  if (gfAttachedWithUtilities && AreUtilitiesAvailable() && gpoAttachTiming != nullptr) {
    ReadPerformanceTimer();
    gpoAttachTiming->SetMessage(CXString(u"Unloading: UI Plug-in DLL's DllMain(DLL_PROCESS_DETACH)\r\n"));
  }
  // The unload message has to be set before this point. Deleting null, when attach started no
  // timing, does nothing.
  delete gpoAttachTiming;
  gpoAttachTiming = nullptr;
  const LONGLONG llEnd = ReadPerformanceTimer();
  // Recording may have been switched off since attach; the record is then left without an end.
  if (gpoLifetimeRecord != nullptr && IsPerformanceRecordingOn(*gpoLifetimeRecordScopes)) {
    PerformanceScopeDataType& roRecord = *gpoLifetimeRecord;
    GetLocalTime(&roRecord.m_stEndTime);
    roRecord.m_llEndCount = llEnd;
    roRecord.m_llElapsedTicks = llEnd - roRecord.m_llStartCount;
    roRecord.m_dElapsedMicroseconds = ElapsedMicrosecondsOfTicks(roRecord.m_llElapsedTicks, ReadPerformanceFrequency());
    // The end times and counts are in place before the lock is taken, and the ended flag is set
    // under it with the end position, so whoever reads under this lock finds an ended record
    // complete.
    OwnedCriticalResource oLock(*gpoLifetimeRecordScopes->GetLock());
    roRecord.m_lEndPosition = gpoLifetimeRecordScopes->GetScopeCount();
    roRecord.m_fScopeEnded = true;
    gpoLifetimeRecordScopes->WidenCounts(roRecord.m_llStartCount, roRecord.m_llEndCount);
    gpoLifetimeRecordScopes->WidenTimes(roRecord.m_stStartTime, roRecord.m_stEndTime);
  }
  gpoLifetimeRecord = nullptr;
  gpoLifetimeRecordScopes = nullptr;
  // The platform's isolation-aware loading made no activation context to
  // release here.
}

}  // namespace

BOOL DllMain(HMODULE hModule, DWORD dwReason, LPVOID /*pvReserved*/) {
  // Nothing may leave the entry point; a failed step leaves the rest to run.
  try {
    if (dwReason == DLL_PROCESS_ATTACH) AttachProcess(hModule);
    else if (dwReason == DLL_PROCESS_DETACH) DetachProcess();
  } catch (...) {
    // The exception skipped the rest of AttachProcess, whose last step arms the delay loader. It
    // is done here instead, so that delay loads are allowed after a failed attach too.
    if (dwReason == DLL_PROCESS_ATTACH) DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
  }
  // FALSE at attach would make the loading of the library fail, so a failure in mere recording is
  // not passed on.
  return TRUE;
}

HMODULE GetDlgplugModuleHandle() { return ghDlgplugModule.load(); }

DllManagerThread& GetDllManagerThread() { return goDllManagerThread; }

// The flag is tested first, so that after the hand-over a call needs no question to the loader.
// Before that, the first call without the utilities library records the session's start; the test
// and the setting of m_fEarlySessionStartRecorded share one lock, so threads arriving together
// record it once.
PerformanceScopes& GetPerformanceScopes() {
  if (gfScopesHandedOver.load()) return GetUtilsDllPerformanceScopes();
  DllDelayLoader& roLoader = DllDelayLoader::GetModuleDelayLoader();
  if (!roLoader.AreUtilitiesAvailable()) {
    PerformanceScopes& roLocal = GetPlugInPerformanceScopes();
    OwnedCriticalResource oLock(*roLocal.GetLock());
    if (!roLocal.m_fEarlySessionStartRecorded) {
      SYSTEMTIME stNow{};
      GetLocalTime(&stNow);
      RecordSessionStartBeforeUtilities(static_cast<ULONGLONG>(ReadPerformanceTimer()),
                                        SystemTimeToFileTimeValue(stNow));
      roLocal.m_fEarlySessionStartRecorded = true;
    }
    return roLocal;
  }
  // The exchange answers false to a single caller, so the local records are handed over once
  // however many threads get here.
  if (!gfScopesHandedOver.exchange(true)) PerformanceReporter::ProcessFirstAvailabilityOfUtilitiesDll(GetPlugInPerformanceScopes());
  return GetUtilsDllPerformanceScopes();
}

// rullValue is written on success only; a caller's preset value survives a failure.
bool ReadDebugConfigQword(LPCWSTR pszValueName, ULONGLONG& rullValue) {
  HKEY hKey = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszDebugConfigKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return false;
  DWORD dwType = 0;
  ULONGLONG ullData = 0;
  DWORD cbData = sizeof(ullData);
  // A shorter value would also fit the buffer and be read successfully, with cbData set to its
  // size, so type and size are both checked.
  const bool fRead = RegQueryValueExW(hKey, pszValueName, nullptr, &dwType, reinterpret_cast<LPBYTE>(&ullData),
                                      &cbData) == ERROR_SUCCESS &&
                     dwType == REG_QWORD && cbData == sizeof(ullData);
  RegCloseKey(hKey);
  if (fRead) rullValue = ullData;
  return fRead;
}

void RecordSessionStartBeforeUtilities(ULONGLONG ullTimerValue, ULONGLONG ullLocalFileTime) {
  HKEY hKey = nullptr;
  // Without administrator rights the values stay as they are.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kszDebugConfigKey, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS) return;
  WriteQwordIfEarlier(hKey, kszStartBeforeUtilities, ullTimerValue);
  WriteQwordIfEarlier(hKey, kszStartBeforeUtilitiesAsFileTime, ullLocalFileTime);
  RegCloseKey(hKey);
}

LONGLONG ReadPerformanceFrequency() { return static_cast<LONGLONG>(StaticLibTimer::GetCountsPerSecond()); }

LONGLONG ReadPerformanceTimer() { return static_cast<LONGLONG>(StaticLibTimer::GetCurrentCount()); }

// Up to the limit the result is a whole number with the fraction cut off: 25000 ticks at 10000000
// per second give 2500.0, and 1 tick at 3 per second gives 333333.0. Above the limit the division
// is done in floating point. A frequency of 0 or less gives 0.0, which avoids a division by zero.
double ElapsedMicrosecondsOfTicks(LONGLONG llTicks, LONGLONG llFrequency) {
  if (llFrequency <= 0) return 0.0;
  if (llTicks > kllLargestTicksToMultiply)
    return static_cast<double>(llTicks) / static_cast<double>(llFrequency) * 1000000.0;
  return static_cast<double>(llTicks * 1000000LL / llFrequency);
}
