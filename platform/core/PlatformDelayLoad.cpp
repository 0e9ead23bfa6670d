#include "PlatformDelayLoad.h"

#include <map>
#include <mutex>

#include "LastError.h"
#include "PlatformResources.h"

namespace {

struct DelayLoadModule {
  PfnDliHook pfnNotify = nullptr;
  PfnDliHook pfnFailure = nullptr;
  std::map<std::string, HMODULE> mapBound;  // by the exact name
};

std::mutex g_delayLoadLock;
std::map<HMODULE, DelayLoadModule>& DelayLoadModules() {
  // Never freed: modules unloading at exit still ask.
  static auto* p = new std::map<HMODULE, DelayLoadModule>;
  return *p;
}

void HooksOf(HMODULE hModule, PfnDliHook& rpfnNotify, PfnDliHook& rpfnFailure) {
  std::lock_guard<std::mutex> guard(g_delayLoadLock);
  auto it = DelayLoadModules().find(hModule);
  rpfnNotify = it != DelayLoadModules().end() ? it->second.pfnNotify : nullptr;
  rpfnFailure = it != DelayLoadModules().end() ? it->second.pfnFailure : nullptr;
}

HMODULE BoundHandle(HMODULE hModule, const std::string& krstrDll) {
  std::lock_guard<std::mutex> guard(g_delayLoadLock);
  auto it = DelayLoadModules().find(hModule);
  if (it == DelayLoadModules().end()) return nullptr;
  auto itBound = it->second.mapBound.find(krstrDll);
  return itBound != it->second.mapBound.end() ? itBound->second : nullptr;
}

}  // namespace

namespace plat {

DelayLoadFailure::DelayLoadFailure(DWORD dwCode, const DelayLoadInfo& krInfo)
    : m_dwCode(dwCode), m_strDll(krInfo.szDll != nullptr ? krInfo.szDll : ""), m_dwLastError(krInfo.dwLastError) {
  m_strWhat = "delay load of " + m_strDll + " failed";
}

const char* DelayLoadFailure::what() const noexcept { return m_strWhat.c_str(); }

void SetDelayLoadHooks(HMODULE hModule, PfnDliHook pfnNotifyHook, PfnDliHook pfnFailureHook) {
  std::lock_guard<std::mutex> guard(g_delayLoadLock);
  if (pfnNotifyHook == nullptr && pfnFailureHook == nullptr) {
    DelayLoadModules().erase(hModule);
    return;
  }
  DelayLoadModule& roModule = DelayLoadModules()[hModule];
  roModule.pfnNotify = pfnNotifyHook;
  roModule.pfnFailure = pfnFailureHook;
}

FARPROC DelayLoadBinding(HMODULE hModule, LPCSTR pszDll, LPCSTR pszProcName) {
  const std::string strDll(pszDll != nullptr ? pszDll : "");
  FARPROC pfnBound = nullptr;
  DelayLoadInfo dli{};
  dli.cb = sizeof(dli);
  dli.ppfn = &pfnBound;
  dli.szDll = strDll.c_str();
  dli.dlp.fImportByName = TRUE;
  dli.dlp.szProcName = pszProcName;
  dli.hmodCur = BoundHandle(hModule, strDll);

  PfnDliHook pfnNotify = nullptr;
  PfnDliHook pfnFailure = nullptr;
  HooksOf(hModule, pfnNotify, pfnFailure);
  if (pfnNotify != nullptr) {
    if (FARPROC pfn = pfnNotify(dliStartProcessing, &dli)) return pfnBound = pfn;
  }

  if (dli.hmodCur == nullptr) {
    HMODULE hLib = nullptr;
    if (pfnNotify != nullptr) hLib = reinterpret_cast<HMODULE>(pfnNotify(dliNotePreLoadLibrary, &dli));
    if (hLib == nullptr) {
      // The default loading: a bare name is not searched for.
      dli.dwLastError = static_cast<DWORD>(ERROR_MOD_NOT_FOUND);
      if (pfnFailure != nullptr) hLib = reinterpret_cast<HMODULE>(pfnFailure(dliFailLoadLib, &dli));
      if (hLib == nullptr) throw DelayLoadFailure(VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND), dli);
    }
    {
      // A thread that bound it meanwhile wins; this reference goes back.
      std::unique_lock<std::mutex> guard(g_delayLoadLock);
      HMODULE& rhBound = DelayLoadModules()[hModule].mapBound[strDll];
      if (rhBound == nullptr) {
        rhBound = hLib;
      } else {
        const HMODULE hWinner = rhBound;
        guard.unlock();
        FreeLibrary(hLib);
        hLib = hWinner;
      }
    }
    dli.hmodCur = hLib;
  }

  FARPROC pfn = nullptr;
  if (pfnNotify != nullptr) pfn = pfnNotify(dliNotePreGetProcAddress, &dli);
  if (pfn == nullptr) pfn = GetProcAddress(dli.hmodCur, pszProcName);
  if (pfn == nullptr) {
    dli.dwLastError = GetLastError();
    if (pfnFailure != nullptr) pfn = pfnFailure(dliFailGetProc, &dli);
    if (pfn == nullptr) throw DelayLoadFailure(VcppException(ERROR_SEVERITY_ERROR, ERROR_PROC_NOT_FOUND), dli);
  }
  pfnBound = pfn;
  dli.pfnCur = pfn;
  if (pfnNotify != nullptr) pfnNotify(dliNoteEndProcessing, &dli);
  return pfn;
}

BOOL UnloadDelayLoadedDll(HMODULE hModule, LPCSTR pszDll) {
  if (pszDll == nullptr) return FALSE;
  HMODULE hBound = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_delayLoadLock);
    auto it = DelayLoadModules().find(hModule);
    if (it == DelayLoadModules().end()) return FALSE;
    auto itBound = it->second.mapBound.find(pszDll);
    if (itBound == it->second.mapBound.end()) return FALSE;
    hBound = itBound->second;
    it->second.mapBound.erase(itBound);
  }
  // Outside the lock: unloading runs the library's destructors.
  FreeLibrary(hBound);
  return TRUE;
}

bool IsDelayLoadedDllBound(HMODULE hModule, LPCSTR pszDll) {
  return pszDll != nullptr && BoundHandle(hModule, pszDll) != nullptr;
}

}  // namespace plat
