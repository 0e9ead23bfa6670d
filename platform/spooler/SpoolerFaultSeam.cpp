#include "SpoolerFaultSeam.h"

#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <string>
#include <string_view>
#include <unordered_map>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Forms.h"
#include "Identity.h"
#include "IdentityUserName.h"
#include "LastError.h"
#include "Registry.h"
#include "SpoolerInternal.h"

namespace {

struct Fault {
  DWORD error = 0;
  DWORD times = 0;
};

struct Growth {
  DWORD times = 0;
  DWORD bytes = 0;
};

std::mutex g_seamLock;
// Counted on every call: looked up once, without making a key string.
struct Calls {
  DWORD count = 0;
  std::u16string caller;  // the user name of the last one
};
std::map<std::string, Calls, std::less<>> g_calls;
// The entries of g_calls by the name's address: a caller passes a literal.
std::unordered_map<const char*, Calls*> g_callsByAddress;
// Whether a getter's seam was set since the last reset: the getters, asked
// many times a page, take the seam's lock only then.
std::atomic<bool> g_getterSeamsSet{false};
std::map<DWORD, Fault> g_refusedLevels;
std::map<DWORD, Fault> g_failedReads;
std::map<DWORD, Fault> g_failedDriverReads;
Fault g_failedSet;
Fault g_failedEnumPrinters;
Fault g_failedEnumPrinterDrivers;
std::map<DWORD, Fault> g_pendingSets;
std::map<std::u16string, Growth> g_growth;
struct Answer {
  std::vector<BYTE> bytes;
  DWORD error = 0;
};
std::map<DWORD, Answer> g_driverAnswers;
SpoolerJobRenameHook g_pfnBeforeRename = nullptr;
void* g_pvBeforeRename = nullptr;
SpoolerJobStepHook g_pfnAfterStep = nullptr;
void* g_pvAfterStep = nullptr;

bool Take(Fault& fault, DWORD* error) {
  if (fault.times == 0) return false;
  --fault.times;
  *error = fault.error;
  return true;
}

bool TakeAt(std::map<DWORD, Fault>& faults, DWORD level, DWORD* error) {
  if (!g_getterSeamsSet.load()) return false;
  std::lock_guard<std::mutex> lock(g_seamLock);
  auto it = faults.find(level);
  return it != faults.end() && Take(it->second, error);
}

}  // namespace

void SpoolerSeamReset() {
  SpoolerSeamGenerateForms(0);
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_calls.clear();
  g_callsByAddress.clear();
  g_refusedLevels.clear();
  g_failedReads.clear();
  g_failedDriverReads.clear();
  g_failedSet = Fault();
  g_pfnBeforeRename = nullptr;
  g_pvBeforeRename = nullptr;
  g_pfnAfterStep = nullptr;
  g_pvAfterStep = nullptr;
  g_failedEnumPrinters = Fault();
  g_failedEnumPrinterDrivers = Fault();
  g_pendingSets.clear();
  g_growth.clear();
  g_driverAnswers.clear();
  g_getterSeamsSet.store(false);
  platspool::seam::ForgetPendingBins();
  platspool::seam::ForgetDocumentPropertiesAnswers();
}

DWORD SpoolerSeamCallCount(const char* pszFunction) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  auto it = g_calls.find(pszFunction != nullptr ? pszFunction : "");
  return it == g_calls.end() ? 0 : it->second.count;
}

BOOL SpoolerSeamLastCaller(const char* pszFunction, WCHAR* pszUserName, DWORD cchUserName) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  auto it = g_calls.find(pszFunction != nullptr ? pszFunction : "");
  if (it == g_calls.end() || pszUserName == nullptr || cchUserName <= it->second.caller.size()) return FALSE;
  std::copy(it->second.caller.begin(), it->second.caller.end(), pszUserName);
  pszUserName[it->second.caller.size()] = 0;
  return TRUE;
}

void SpoolerSeamRefuseGetPrinterLevel(DWORD dwLevel, DWORD dwError, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_refusedLevels[dwLevel] = Fault{dwError, dwTimes};
  g_getterSeamsSet.store(true);
}

void SpoolerSeamFailGetPrinterRead(DWORD dwLevel, DWORD dwError, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_failedReads[dwLevel] = Fault{dwError, dwTimes};
  g_getterSeamsSet.store(true);
}

void SpoolerSeamFailSetPrinter(DWORD dwError, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_failedSet = Fault{dwError, dwTimes};
}

void SpoolerSeamFailEnumPrinters(DWORD dwError, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_failedEnumPrinters = Fault{dwError, dwTimes};
}

void SpoolerSeamFailEnumPrinterDrivers(DWORD dwError, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_failedEnumPrinterDrivers = Fault{dwError, dwTimes};
}

void SpoolerSeamFailGetPrinterDriverRead(DWORD dwLevel, DWORD dwError, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_failedDriverReads[dwLevel] = Fault{dwError, dwTimes};
  g_getterSeamsSet.store(true);
}

void SpoolerSeamAnswerDriverInfo(DWORD dwLevel, const BYTE* pbInfo, DWORD cbInfo, DWORD dwError) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  Answer& answer = g_driverAnswers[dwLevel];
  g_getterSeamsSet.store(true);
  answer.bytes.assign(pbInfo, pbInfo + cbInfo);
  answer.error = dwError;
}

void SpoolerSeamGrowPrinterData(LPCWSTR pszValueName, DWORD dwTimes, DWORD cbGrowth) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_growth[platspool::Text(pszValueName)] = Growth{dwTimes, cbGrowth};
}

namespace platspool {

void CountCall(const char* function) {
  const std::u16string caller = plat::CurrentUserName();
  std::lock_guard<std::mutex> lock(g_seamLock);
  Calls*& calls = g_callsByAddress[function];
  if (calls == nullptr) {
    const std::string_view name(function);
    auto it = g_calls.find(name);
    if (it == g_calls.end()) it = g_calls.emplace(std::string(name), Calls()).first;
    calls = &it->second;
  }
  ++calls->count;
  if (calls->caller != caller) calls->caller = caller;
}

namespace seam {

bool RefuseGetPrinterLevel(DWORD level, DWORD* error) { return TakeAt(g_refusedLevels, level, error); }
bool FailGetPrinterRead(DWORD level, DWORD* error) { return TakeAt(g_failedReads, level, error); }
bool FailGetPrinterDriverRead(DWORD level, DWORD* error) { return TakeAt(g_failedDriverReads, level, error); }

bool FailEnumPrinters(DWORD* error) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  return Take(g_failedEnumPrinters, error);
}

bool FailEnumPrinterDrivers(DWORD* error) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  return Take(g_failedEnumPrinterDrivers, error);
}

bool FailSetPrinter(DWORD* error) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  return Take(g_failedSet, error);
}

bool PendSetPrinter(DWORD level) {
  DWORD error = 0;
  return TakeAt(g_pendingSets, level, &error);
}

bool AnswersDriverInfo(DWORD level) {
  if (!g_getterSeamsSet.load()) return false;
  std::lock_guard<std::mutex> lock(g_seamLock);
  return g_driverAnswers.count(level) != 0;
}

bool AnswerDriverInfo(DWORD level, LPBYTE buffer, DWORD cbBuf, LPDWORD needed, BOOL* result) {
  if (!g_getterSeamsSet.load()) return false;
  std::lock_guard<std::mutex> lock(g_seamLock);
  auto it = g_driverAnswers.find(level);
  if (it == g_driverAnswers.end()) return false;
  const std::vector<BYTE>& bytes = it->second.bytes;
  if (needed != nullptr) *needed = DWORD(bytes.size());
  if (buffer == nullptr || cbBuf < bytes.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    *result = FALSE;
    return true;
  }
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  // The pointer fields of DRIVER_INFO_6W: every 8-byte field from offset 8
  // up to 136, except the driver date and version (88, 96).
  for (size_t offset = 8; offset + 8 <= std::min<size_t>(bytes.size(), 136); offset += 8) {
    if (offset == 88 || offset == 96) continue;
    uint64_t relative = 0;
    std::memcpy(&relative, buffer + offset, 8);
    const uint64_t address = relative == 0 ? 0 : reinterpret_cast<uint64_t>(buffer) + relative;
    std::memcpy(buffer + offset, &address, 8);
  }
  if (it->second.error != 0) {
    SetLastError(it->second.error);
    *result = FALSE;
  } else {
    *result = TRUE;
  }
  return true;
}

DWORD GrowthBeforeRead(const std::u16string& valueName) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  auto it = g_growth.find(valueName);
  if (it == g_growth.end() || it->second.times == 0) return 0;
  --it->second.times;
  return it->second.bytes;
}

}  // namespace seam
}  // namespace platspool

void SpoolerSeamPublishPrintLanguages(LPCWSTR pszDriverName, const WCHAR* pmszLanguages, DWORD cchLanguages) {
  platspool::AsSpooler self;
  HKEY key = nullptr;
  const std::u16string path = std::u16string(platspool::kDriversKey) + u"\\" + platspool::Text(pszDriverName);
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  RegSetValueExW(key, u"printLanguage", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(pmszLanguages),
                 DWORD(cchLanguages * sizeof(WCHAR)));
  RegCloseKey(key);
}

void SpoolerSeamPendSetPrinterLevel(DWORD dwLevel, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_pendingSets[dwLevel] = Fault{ERROR_IO_PENDING, dwTimes};
  g_getterSeamsSet.store(true);
}

void SpoolerSeamBeforeJobRename(SpoolerJobRenameHook pfnBefore, void* pvContext) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_pfnBeforeRename = pfnBefore;
  g_pvBeforeRename = pvContext;
}

void SpoolerSeamAfterJobStep(SpoolerJobStepHook pfnAfter, void* pvContext) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  g_pfnAfterStep = pfnAfter;
  g_pvAfterStep = pvContext;
}

namespace platspool::seam {

namespace {

// A hook and its context as set, read under the seam's lock.
template <typename Hook>
std::pair<Hook, void*> HookAsSet(const Hook& krpfn, void* const& krpv) {
  std::lock_guard<std::mutex> lock(g_seamLock);
  return {krpfn, krpv};
}

}  // namespace

void BeforeJobRename(LPCWSTR part) {
  const auto [pfn, pv] = HookAsSet(g_pfnBeforeRename, g_pvBeforeRename);
  if (pfn != nullptr) pfn(pv, part);
}

void AfterJobStep(const char* step) {
  const auto [pfn, pv] = HookAsSet(g_pfnAfterStep, g_pvAfterStep);
  if (pfn != nullptr) pfn(pv, step);
}

}  // namespace platspool::seam
