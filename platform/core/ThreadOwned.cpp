#include "ThreadOwned.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>

#include "PlatformInternal.h"

namespace {

thread_local plat::ThreadExitEntry* t_pEntries = nullptr;
thread_local bool t_fKeySet = false;

// fRelease: whether the modules kept for the entries are let go; not at the
// process's end, where other threads may still run in them.
void RunEntries(bool fRelease) {
  // An end may link new entries: they run too.
  while (plat::ThreadExitEntry* pEntry = t_pEntries) {
    t_pEntries = pEntry->pNext;
    pEntry->pNext = nullptr;
    void* const kpvModule = pEntry->pvModule;
    pEntry->pvModule = nullptr;
    pEntry->pfnEnd(pEntry->pvOwner);
    if (fRelease && kpvModule != nullptr)
      plat::internal::ReleaseAtThreadEnd([](void* pv) { dlclose(pv); }, kpvModule);
  }
}

const void* const g_pvOwnBase = [] {
  void* pvBase = nullptr;
  return plat::internal::LoadedObjectOf(reinterpret_cast<const void*>(&RunEntries), &pvBase) != nullptr ? pvBase
                                                                                                         : nullptr;
}();

// Whether the object was linked never to be unloaded (-z nodelete, as every
// library of the tree is): the loader keeps such an object for the process's
// life once it is loaded.
bool LinkedToStay(const link_map& krMap) {
  for (const ElfW(Dyn)* pDyn = krMap.l_ld; pDyn != nullptr && pDyn->d_tag != DT_NULL; ++pDyn)
    if (pDyn->d_tag == DT_FLAGS_1) return (pDyn->d_un.d_val & DF_1_NODELETE) != 0;
  return false;
}

// A reference on the module of the code, as the C library takes one for a
// thread_local's destructor: a library unloaded before the thread ends would
// leave the entry in storage freed with it. The loader's lock is the one the
// C library takes there; an object already loaded needs no memory. Null for
// the program, this library and a library linked to stay, which the thread
// outlives anyway: for a library loaded as another's dependence, the first
// dlopen of its name builds its whole search list (some 78,000 instructions,
// nine times in a print job).
void* KeepModuleOf(void (*pfnCode)(void*)) {
  void* pvBase = nullptr;
  const link_map* kpMap = plat::internal::LoadedObjectOf(reinterpret_cast<const void*>(pfnCode), &pvBase);
  if (kpMap == nullptr || kpMap->l_name == nullptr || kpMap->l_name[0] == '\0' || pvBase == g_pvOwnBase ||
      LinkedToStay(*kpMap))
    return nullptr;
  return dlopen(kpMap->l_name, RTLD_LAZY | RTLD_NOLOAD);
}

// The key's value only makes the thread library call back at the thread's
// end; it calls again while an end set it anew.
struct ExitKey {
  pthread_key_t key{};
  bool fMade = false;
  ExitKey() {
    fMade = pthread_key_create(&key, [](void*) {
              t_fKeySet = false;
              RunEntries(true);
            }) == 0;
  }
};
ExitKey g_exitKey;

// The thread library calls no key's end for the thread that ends the
// process: the thread that loaded the platform records this one with the C
// library now, with memory to spare, so that its entries end with its other
// thread_locals.
struct LoadingThreadEnd {
  bool fArmed = false;
  ~LoadingThreadEnd() { RunEntries(false); }
};
thread_local LoadingThreadEnd t_loadingThreadEnd;
struct ArmLoadingThread {
  ArmLoadingThread() { t_loadingThreadEnd.fArmed = true; }
} g_armLoadingThread;

}  // namespace

namespace plat {

void RunAtThreadExit(ThreadExitEntry& rEntry) {
  rEntry.pvModule = KeepModuleOf(rEntry.pfnEnd);
  rEntry.pNext = t_pEntries;
  t_pEntries = &rEntry;
  if (!t_fKeySet && g_exitKey.fMade) {
    // Below the thread library's first block of keys this needs no memory;
    // where it fails the thread's objects are left at its end.
    t_fKeySet = pthread_setspecific(g_exitKey.key, &t_fKeySet) == 0;
  }
}

}  // namespace plat
