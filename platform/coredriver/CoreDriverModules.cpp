#include "CoreDriverModules.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "CodeModules.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "PlatformVersion.h"

namespace {

// What tells one file from another that took its place (plat::FileStamp):
// a driver installed anew is another inode, or at least other times.
bool IdentityOf(const std::string& krstrHost, plat::FileStamp& roIdentity) {
  struct stat st {};
  if (::stat(krstrHost.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  roIdentity = plat::FileStamp(st);
  return true;
}

struct KeptModule {
  HMODULE hModule;
  plat::FileStamp oIdentity;
};

struct KeptModules {
  std::mutex mutex;
  // Valid while the file keeps its identity: the module was mapped from
  // that file by this road, and the reference held keeps that mapping.
  std::map<std::string, KeptModule> mapByHost;
  uint64_t uRootGeneration = 0;
  std::atomic<unsigned> cLoads{0};
};

KeptModules& Kept() {
  static KeptModules* p = new KeptModules();  // its modules stay to the process's end
  return *p;
}

// The kept modules of an older root, taken out (under the lock).
void TakeOutOfOldRoot(KeptModules& roKept, std::vector<HMODULE>& rvecRelease) {
  const uint64_t kuGeneration = plat::PlatformRoot::Generation();
  if (roKept.uRootGeneration == kuGeneration) return;
  for (const auto& [krstrHost, koModule] : roKept.mapByHost) rvecRelease.push_back(koModule.hModule);
  roKept.mapByHost.clear();
  roKept.uRootGeneration = kuGeneration;
}

// Unlocked: a module's destructors may load or free modules.
void Release(std::vector<HMODULE>& rvecModules) {
  for (HMODULE hModule : rvecModules) FreeLibrary(hModule);
  rvecModules.clear();
}

// Another reference on a module the caller holds.
HMODULE AnotherReference(HMODULE hModule) {
  HMODULE hAgain = nullptr;
  return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(hModule),
                            &hAgain)
             ? hAgain
             : nullptr;
}

}  // namespace

HMODULE CoreDriverLoadPluginModule(LPCWSTR pszFullPath) {
  // A regular file's lstat found on the way is its stat: a link is
  // followed by a stat of its own.
  struct stat oFound {};
  const std::string kstrHost = pszFullPath != nullptr ? plat::ResolveHostPath(pszFullPath, oFound) : std::string();
  plat::FileStamp oBefore;
  if (!kstrHost.empty() && S_ISREG(oFound.st_mode))
    oBefore = plat::FileStamp(oFound);
  else if (kstrHost.empty() || !IdentityOf(kstrHost, oBefore))
    return LoadLibraryExW(pszFullPath, nullptr, 0);
  KeptModules& roKept = Kept();
  std::vector<HMODULE> vecRelease;
  HMODULE hKept = nullptr;
  {
    std::lock_guard<std::mutex> oLock(roKept.mutex);
    TakeOutOfOldRoot(roKept, vecRelease);
    const auto kit = roKept.mapByHost.find(kstrHost);
    if (kit != roKept.mapByHost.end() && kit->second.oIdentity == oBefore) {
      // Taken here, under the lock: a concurrent replacement cannot free it
      // between the finding and the reference.
      hKept = AnotherReference(kit->second.hModule);
    } else if (kit != roKept.mapByHost.end()) {
      vecRelease.push_back(kit->second.hModule);
      roKept.mapByHost.erase(kit);
    }
  }
  Release(vecRelease);
  if (hKept != nullptr) {
    // The caller's rights on the file, judged as the load of a module not
    // loaded yet judges them: a right taken away since is seen.
    if (plat::PlatformSecurity::CheckFileOpen(kstrHost, FILE_READ_DATA | FILE_EXECUTE, false)) return hKept;
    const DWORD kdwError = GetLastError();
    FreeLibrary(hKept);
    SetLastError(kdwError);
    return nullptr;
  }
  // Only a module this load maps anew is known to be that file's: one that
  // others loaded first may be an older file of the same path.
  bool fLoadedBefore = false;
  if (void* pLoaded = dlopen(kstrHost.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
    dlclose(pLoaded);
    fLoadedBefore = true;
  }
  const HMODULE khModule = LoadLibraryExW(pszFullPath, nullptr, 0);
  plat::FileStamp oAfter;
  if (khModule == nullptr || fLoadedBefore || !IdentityOf(kstrHost, oAfter) || !(oAfter == oBefore))
    return khModule;
  const HMODULE khKeep = AnotherReference(khModule);
  if (khKeep == nullptr) return khModule;
  bool fKept = false;
  try {
    std::lock_guard<std::mutex> oLock(roKept.mutex);
    TakeOutOfOldRoot(roKept, vecRelease);
    fKept = roKept.mapByHost.try_emplace(kstrHost, KeptModule{khKeep, oBefore}).second;
    if (fKept) ++roKept.cLoads;
  } catch (const std::bad_alloc&) {
    // Not kept for want of memory: the caller's load stands, the next loads anew.
  }
  if (!fKept) FreeLibrary(khKeep);
  Release(vecRelease);
  return khModule;
}

HMODULE CoreDriverLoadPlugin(LPCWSTR pszFullPath, CoreDriverPluginLoad eLoad) {
  if (eLoad == CoreDriverPluginLoad::Own) {
    // A plug-in of the new root is no older root's: the kept ones go first.
    KeptModules& roKept = Kept();
    std::vector<HMODULE> vecRelease;
    {
      std::lock_guard<std::mutex> oLock(roKept.mutex);
      TakeOutOfOldRoot(roKept, vecRelease);
    }
    Release(vecRelease);
  }
  const HMODULE khModule = eLoad == CoreDriverPluginLoad::Kept ? CoreDriverLoadPluginModule(pszFullPath)
                                                               : LoadLibraryExW(pszFullPath, nullptr, 0);
  if (khModule == nullptr || GetProcAddress(khModule, "DllGetClassObject") != nullptr) return khModule;
  FreeLibrary(khModule);
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

void CoreDriverReleaseKeptPluginModules() {
  KeptModules& roKept = Kept();
  std::vector<HMODULE> vecRelease;
  {
    std::lock_guard<std::mutex> oLock(roKept.mutex);
    for (const auto& [krstrHost, koModule] : roKept.mapByHost) vecRelease.push_back(koModule.hModule);
    roKept.mapByHost.clear();
  }
  Release(vecRelease);
}

unsigned CoreDriverKeptPluginModuleLoadsForTesting() { return Kept().cLoads.load(); }
