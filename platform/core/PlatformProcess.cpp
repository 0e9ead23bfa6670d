#include "PlatformProcess.h"
#include "PlatformSecurity.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "LastError.h"
#include "PlatformCodeModuleHooks.h"
#include "PlatformInternal.h"
#include "PlatformPath.h"
#include "PlatformThreads.h"
#include "PlatformVersion.h"

namespace plat {

bool ProcessStopped(DWORD dwProcessId) {
  if (dwProcessId == 0) return false;
  // The state follows the command's name in parentheses, which may itself
  // hold any character: the last closing one ends it.
  const std::string kstrStat = internal::ReadKernelFile("/proc/" + std::to_string(dwProcessId) + "/stat");
  const size_t kClose = kstrStat.rfind(')');
  if (kClose == std::string::npos || kClose + 2 >= kstrStat.size()) return false;
  const char kcState = kstrStat[kClose + 2];
  return kcState == 'T' || kcState == 't';
}

HMODULE BaseOfOpenedObject(void* pvHandle) {
  struct link_map* pMap = nullptr;
  Dl_info info;
  if (dlinfo(pvHandle, RTLD_DI_LINKMAP, &pMap) != 0 || pMap == nullptr || pMap->l_ld == nullptr ||
      dladdr(pMap->l_ld, &info) == 0)
    return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

namespace {

// By file name or soname, as dlopen matches a bare name to a loaded object.
// dlopen(name, RTLD_NOLOAD) of a name no loaded object carries searches every
// library folder for the file first: some forty failed opens the first time
// (a job asks for a module the platform never has, like photowiz.dll).
// The names are kept with the loader's counts of objects it added and
// removed: while both stay, the same objects are loaded under the same names.
struct LoadedNames {
  std::mutex lock;
  bool fMade = false;
  unsigned long long ullAdds = 0, ullSubs = 0;
  std::unordered_set<std::string> names;
};

// The loader's counts of objects added and removed, where its report of an
// object carries them.
bool TakeLoaderCounts(const dl_phdr_info* pInfo, size_t cbInfo, unsigned long long& rullAdds,
                      unsigned long long& rullSubs) {
  if (cbInfo < offsetof(dl_phdr_info, dlpi_subs) + sizeof pInfo->dlpi_subs) return false;
  rullAdds = pInfo->dlpi_adds;
  rullSubs = pInfo->dlpi_subs;
  return true;
}

// The loader's counts as the first object reports them.
bool LoaderCounts(unsigned long long& rullAdds, unsigned long long& rullSubs) {
  struct Counts {
    unsigned long long ullAdds = 0, ullSubs = 0;
    bool fRead = false;
  } oCounts;
  dl_iterate_phdr(
      [](dl_phdr_info* pInfo, size_t cbInfo, void* pv) -> int {
        Counts& ro = *static_cast<Counts*>(pv);
        ro.fRead = TakeLoaderCounts(pInfo, cbInfo, ro.ullAdds, ro.ullSubs);
        return 1;
      },
      &oCounts);
  rullAdds = oCounts.ullAdds;
  rullSubs = oCounts.ullSubs;
  return oCounts.fRead;
}

// Every loaded object's file name and soname, with the counts they are of.
void ReadLoadedNames(LoadedNames& rNames) {
  rNames.names.clear();
  rNames.fMade = false;
  dl_iterate_phdr(
      [](dl_phdr_info* pInfo, size_t cbInfo, void* pv) -> int {
        LoadedNames& ro = *static_cast<LoadedNames*>(pv);
        if (TakeLoaderCounts(pInfo, cbInfo, ro.ullAdds, ro.ullSubs)) ro.fMade = true;
        const char* kpszPath = pInfo->dlpi_name != nullptr ? pInfo->dlpi_name : "";
        const char* kpszSlash = std::strrchr(kpszPath, '/');
        ro.names.emplace(kpszSlash != nullptr ? kpszSlash + 1 : kpszPath);
        for (int i = 0; i < pInfo->dlpi_phnum; ++i) {
          if (pInfo->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
          ElfW(Addr) strtab = 0;
          ElfW(Xword) soname = 0;
          bool fSoname = false;
          for (auto* pDyn = reinterpret_cast<const ElfW(Dyn)*>(pInfo->dlpi_addr + pInfo->dlpi_phdr[i].p_vaddr);
               pDyn->d_tag != DT_NULL; ++pDyn) {
            if (pDyn->d_tag == DT_STRTAB) strtab = pDyn->d_un.d_ptr;
            if (pDyn->d_tag == DT_SONAME) {
              soname = pDyn->d_un.d_val;
              fSoname = true;
            }
          }
          // The loader rebases a writable dynamic section's addresses, not
          // a read-only one's (the vDSO's).
          if (strtab != 0 && strtab < pInfo->dlpi_addr) strtab += pInfo->dlpi_addr;
          if (strtab != 0 && fSoname) ro.names.emplace(reinterpret_cast<const char*>(strtab + soname));
        }
        return 0;
      },
      &rNames);
}

bool AnyLoadedObjectNamed(const std::string& krstrName) {
  static LoadedNames* s_pNames = new LoadedNames;  // outlives every static user
  unsigned long long ullAdds = 0, ullSubs = 0;
  const bool kfCounted = LoaderCounts(ullAdds, ullSubs);
  std::lock_guard<std::mutex> guard(s_pNames->lock);
  if (!kfCounted || !s_pNames->fMade || s_pNames->ullAdds != ullAdds || s_pNames->ullSubs != ullSubs)
    ReadLoadedNames(*s_pNames);
  const bool kfFound = s_pNames->names.count(krstrName) != 0;
  // A loader that gives no counts keeps nothing.
  if (!kfCounted) s_pNames->fMade = false;
  return kfFound;
}

std::atomic<ProcessKind> g_kind{ProcessKind::Application};
std::atomic<int> g_visibleOverride{-1};  // -1: follow the kind
int g_windowStation;                     // its address is the station's handle
std::mutex g_executableLock;
std::u16string g_executableOverride;  // empty: none
std::atomic<const CodeModuleHooks*> g_codeModuleHooks{nullptr};

bool IsServiceKind(ProcessKind k) { return k == ProcessKind::Spooler || k == ProcessKind::PrintIsolationHost; }

// The program's own file, by its real path: dladdr names the program by
// argv[0], which may be relative or a bare name found on PATH.
const std::string& ProgramFile() {
  static const std::string s_file = [] {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }();
  return s_file;
}
// Read as the library loads: a process that later makes a mount namespace of
// its own inside a chroot would find /proc/self/exe naming the program by its
// path outside the chroot.
[[maybe_unused]] const std::string& g_programFileAtLoad = ProgramFile();

// The program's own base, once: it never unloads.
HMODULE ProgramBase() {
  static const HMODULE s_h = [] {
    void* pvSelf = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    if (pvSelf == nullptr) return HMODULE(nullptr);
    const HMODULE kh = BaseOfOpenedObject(pvSelf);
    dlclose(pvSelf);
    return kh;
  }();
  return s_h;
}

// The loaded object that holds the address, with its file name when pName
// is given: the program's own by the program's file.
bool FindLoadedObject(const void* address, void** pBase, const char** pName) {
  const link_map* kpMap = internal::LoadedObjectOf(address, pBase);
  if (kpMap == nullptr) return false;
  if (pName != nullptr) {
    const bool kfProgram = kpMap->l_name == nullptr || kpMap->l_name[0] == 0;
    *pName = kfProgram ? ProgramFile().c_str() : kpMap->l_name;
    if ((*pName)[0] == 0) return false;
  }
  return true;
}

const char16_t* ServiceExecutable(ProcessKind k) {
  switch (k) {
    case ProcessKind::Spooler:
      return u"C:\\Windows\\System32\\spoolsv.exe";
    case ProcessKind::PrintIsolationHost:
      return u"C:\\Windows\\System32\\PrintIsolationHost.exe";
    case ProcessKind::SplWow64:
      return u"C:\\Windows\\splwow64.exe";
    case ProcessKind::FilterPipeline:
      return u"C:\\Windows\\System32\\printfilterpipelinesvc.exe";
    default:
      return nullptr;
  }
}

std::u16string ExecutablePath() {
  {
    std::lock_guard<std::mutex> lock(g_executableLock);
    if (!g_executableOverride.empty()) return g_executableOverride;
  }
  if (const char16_t* name = ServiceExecutable(g_kind.load())) return name;
  if (ProgramFile().empty()) return {};
  return ToWindowsPath(ProgramFile());
}

}  // namespace

void SetProcessKind(ProcessKind kind) { g_kind = kind; }
ProcessKind GetProcessKind() { return g_kind.load(); }
void SetWindowStationVisibleForTesting(bool visible) { g_visibleOverride = visible ? 1 : 0; }
void ResetWindowStationForTesting() { g_visibleOverride = -1; }

void SetExecutablePathForTesting(const char16_t* pszPath) {
  std::lock_guard<std::mutex> lock(g_executableLock);
  g_executableOverride = pszPath != nullptr ? pszPath : u"";
}

void RegisterCodeModuleHooks(const CodeModuleHooks& krHooks) {
  // Once per process; the copy is never freed, as libraries unloading at
  // exit may still ask.
  const CodeModuleHooks* pExpected = nullptr;
  auto* pCopy = new CodeModuleHooks(krHooks);
  if (!g_codeModuleHooks.compare_exchange_strong(pExpected, pCopy)) delete pCopy;
}

namespace internal {
const CodeModuleHooks* CodeModules() { return g_codeModuleHooks.load(std::memory_order_acquire); }

// The loader's object search where there is one: dladdr also looks for the
// nearest symbol, a walk of the object's whole symbol table (65,000
// instructions in the driver's libraries) for a name nobody asks for here.
link_map* LoadedObjectOf(const void* address, void** pBase) {
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 35)
  dl_find_object found;
  if (_dl_find_object(const_cast<void*>(address), &found) == 0 && found.dlfo_link_map != nullptr) {
    const char* kpszName = found.dlfo_link_map->l_name;
    // The program's own map, which has no name: its start here may be that
    // of its last segment, not its base.
    *pBase = kpszName != nullptr && kpszName[0] != 0 ? found.dlfo_map_start : static_cast<void*>(ProgramBase());
    return *pBase != nullptr ? found.dlfo_link_map : nullptr;
  }
#endif
  Dl_info info;
  link_map* pMap = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&pMap), RTLD_DL_LINKMAP) == 0 || info.dli_fbase == nullptr)
    return nullptr;
  *pBase = info.dli_fbase;
  return pMap;
}
}  // namespace internal

HMODULE GetModuleOfAddress(const void* address) {
  void* pvBase = nullptr;
  if (!address || !FindLoadedObject(address, &pvBase, nullptr)) return nullptr;
  return static_cast<HMODULE>(pvBase);
}

}  // namespace plat

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::u16string name;
  if (!hModule) {
    name = plat::ExecutablePath();
  } else if (plat::internal::ResourceLibraryFileName(hModule, name)) {
    // a library loaded as data answers the path it was loaded from
  } else if (const plat::CodeModuleHooks* pHooks = plat::internal::CodeModules();
             pHooks != nullptr && pHooks->pfnFileName(hModule, name)) {
    // so does a module of code loaded by path
  } else {
    void* pvBase = nullptr;
    const char* pszFile = nullptr;
    if (!plat::FindLoadedObject(hModule, &pvBase, &pszFile) || pvBase != static_cast<void*>(hModule)) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    // A plain name reached through no link is its own real path: realpath()
    // would ask after each folder of it.
    char buf[PATH_MAX];
    const char* real = plat::PlatformSecurity::IsItsOwnRealPath(pszFile) ? pszFile : realpath(pszFile, buf);
    name = plat::ToWindowsPath(real ? real : pszFile);
  }
  if (name.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!lpFilename || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Like the platform: a name that does not fit is cut and terminated, and
  // the full size is returned with ERROR_INSUFFICIENT_BUFFER.
  if (name.size() >= nSize) {
    std::memcpy(lpFilename, name.data(), (nSize - 1) * sizeof(WCHAR));
    lpFilename[nSize - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  std::memcpy(lpFilename, name.data(), name.size() * sizeof(WCHAR));
  lpFilename[name.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(name.size());
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
  if (!lpModuleName) {
    const HMODULE kh = plat::ProgramBase();
    if (!kh) SetLastError(ERROR_MOD_NOT_FOUND);
    return kh;
  }
  if (HMODULE pseudo = plat::PseudoModuleHandle(lpModuleName)) return pseudo;
  if (const plat::CodeModuleHooks* pHooks = plat::internal::CodeModules()) {
    if (HMODULE hLoaded = pHooks->pfnFind(lpModuleName)) return hLoaded;
  }
  // A loaded module by its file name, with or without folder; the platform
  // name "x.dll" also finds "libx.so".
  std::u16string wanted(lpModuleName);
  const size_t slash = wanted.find_last_of(u"\\/");
  if (slash != std::u16string::npos) wanted = wanted.substr(slash + 1);
  std::string narrow;
  for (char16_t c : wanted) narrow += static_cast<char>(c < 128 ? c : '?');
  std::string candidates[2] = {narrow, narrow};
  const size_t dot = narrow.rfind('.');
  if (dot != std::string::npos) candidates[1] = "lib" + narrow.substr(0, dot) + ".so";
  for (const std::string& c : candidates) {
    if (!plat::AnyLoadedObjectNamed(c)) continue;
    void* h = dlopen(c.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!h) continue;
    const HMODULE mod = plat::BaseOfOpenedObject(h);
    dlclose(h);
    if (mod) return mod;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

BOOL ProcessIdToSessionId(DWORD dwProcessId, DWORD* pSessionId) {
  if (!pSessionId) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dwProcessId != GetCurrentProcessId()) {
    // Only the calling process is known here.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Services run in session 0, everything else in the user's session 1.
  *pSessionId = plat::IsServiceKind(plat::g_kind.load()) ? 0 : 1;
  return TRUE;
}

HWINSTA GetProcessWindowStation() { return &plat::g_windowStation; }

BOOL GetUserObjectInformationW(HANDLE hObj, int nIndex, PVOID pvInfo, DWORD nLength, LPDWORD lpnLengthNeeded) {
  if (hObj != &plat::g_windowStation || nIndex != UOI_FLAGS) {
    SetLastError(hObj != &plat::g_windowStation ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (lpnLengthNeeded) *lpnLengthNeeded = sizeof(USEROBJECTFLAGS);
  if (!pvInfo || nLength < sizeof(USEROBJECTFLAGS)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const int override = plat::g_visibleOverride.load();
  const bool visible = override >= 0 ? override == 1 : !plat::IsServiceKind(plat::g_kind.load());
  USEROBJECTFLAGS flags{};
  flags.dwFlags = visible ? WSF_VISIBLE : 0;
  std::memcpy(pvInfo, &flags, sizeof(flags));
  return TRUE;
}
