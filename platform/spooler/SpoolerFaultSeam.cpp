#include "SpoolerFaultSeam.h"

#include <map>
#include <mutex>
#include <string>

#include <algorithm>

#include "Identity.h"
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

std::mutex g_lock;
std::map<std::string, DWORD> g_calls;
std::map<std::string, std::u16string> g_callers;
std::map<DWORD, Fault> g_refusedLevels;
std::map<DWORD, Fault> g_failedReads;
std::map<DWORD, Fault> g_failedDriverReads;
Fault g_failedSet;
std::map<std::u16string, Growth> g_growth;

bool Take(Fault& fault, DWORD* error) {
  if (fault.times == 0) return false;
  --fault.times;
  *error = fault.error;
  return true;
}

bool TakeAt(std::map<DWORD, Fault>& faults, DWORD level, DWORD* error) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = faults.find(level);
  return it != faults.end() && Take(it->second, error);
}

}  // namespace

void SpoolerSeamReset() {
  std::lock_guard<std::mutex> lock(g_lock);
  g_calls.clear();
  g_callers.clear();
  g_refusedLevels.clear();
  g_failedReads.clear();
  g_failedDriverReads.clear();
  g_failedSet = Fault();
  g_growth.clear();
}

DWORD SpoolerSeamCallCount(const char* pszFunction) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_calls.find(pszFunction != nullptr ? pszFunction : "");
  return it == g_calls.end() ? 0 : it->second;
}

BOOL SpoolerSeamLastCaller(const char* pszFunction, WCHAR* pszUserName, DWORD cchUserName) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_callers.find(pszFunction != nullptr ? pszFunction : "");
  if (it == g_callers.end() || pszUserName == nullptr || cchUserName <= it->second.size()) return FALSE;
  std::copy(it->second.begin(), it->second.end(), pszUserName);
  pszUserName[it->second.size()] = 0;
  return TRUE;
}

void SpoolerSeamRefuseGetPrinterLevel(DWORD dwLevel, DWORD dwError, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_refusedLevels[dwLevel] = Fault{dwError, dwTimes};
}

void SpoolerSeamFailGetPrinterRead(DWORD dwLevel, DWORD dwError, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_failedReads[dwLevel] = Fault{dwError, dwTimes};
}

void SpoolerSeamFailSetPrinter(DWORD dwError, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_failedSet = Fault{dwError, dwTimes};
}

void SpoolerSeamFailGetPrinterDriverRead(DWORD dwLevel, DWORD dwError, DWORD dwTimes) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_failedDriverReads[dwLevel] = Fault{dwError, dwTimes};
}

void SpoolerSeamGrowPrinterData(LPCWSTR pszValueName, DWORD dwTimes, DWORD cbGrowth) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_growth[platspool::Text(pszValueName)] = Growth{dwTimes, cbGrowth};
}

namespace platspool {

void CountCall(const char* function) {
  const std::u16string caller = plat::Identity::Current().UserName();
  std::lock_guard<std::mutex> lock(g_lock);
  ++g_calls[function];
  g_callers[function] = caller;
}

namespace seam {

bool RefuseGetPrinterLevel(DWORD level, DWORD* error) { return TakeAt(g_refusedLevels, level, error); }
bool FailGetPrinterRead(DWORD level, DWORD* error) { return TakeAt(g_failedReads, level, error); }
bool FailGetPrinterDriverRead(DWORD level, DWORD* error) { return TakeAt(g_failedDriverReads, level, error); }

bool FailSetPrinter(DWORD* error) {
  std::lock_guard<std::mutex> lock(g_lock);
  return Take(g_failedSet, error);
}

DWORD GrowthBeforeRead(const std::u16string& valueName) {
  std::lock_guard<std::mutex> lock(g_lock);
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
