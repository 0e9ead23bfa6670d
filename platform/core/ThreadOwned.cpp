#include "ThreadOwned.h"

#include <pthread.h>

namespace {

thread_local plat::ThreadExitEntry* t_pEntries = nullptr;
thread_local bool t_fKeySet = false;

void RunEntries() {
  // An end may link new entries: they run too.
  while (plat::ThreadExitEntry* pEntry = t_pEntries) {
    t_pEntries = pEntry->pNext;
    pEntry->pNext = nullptr;
    pEntry->pfnEnd(pEntry->pvOwner);
  }
}

// The key's value only makes the thread library call back at the thread's
// end; it calls again while an end set it anew.
struct ExitKey {
  pthread_key_t key{};
  bool fMade = false;
  ExitKey() {
    fMade = pthread_key_create(&key, [](void*) {
              t_fKeySet = false;
              RunEntries();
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
  ~LoadingThreadEnd() { RunEntries(); }
};
thread_local LoadingThreadEnd t_loadingThreadEnd;
struct ArmLoadingThread {
  ArmLoadingThread() { t_loadingThreadEnd.fArmed = true; }
} g_armLoadingThread;

}  // namespace

namespace plat {

void RunAtThreadExit(ThreadExitEntry& rEntry) {
  rEntry.pNext = t_pEntries;
  t_pEntries = &rEntry;
  if (!t_fKeySet && g_exitKey.fMade) {
    // Below the thread library's first block of keys this needs no memory;
    // where it fails the thread's objects are left at its end.
    t_fKeySet = pthread_setspecific(g_exitKey.key, &t_fKeySet) == 0;
  }
}

}  // namespace plat
