#include "DataModelDllEntry.h"

#include <pthread.h>

#include "CoreDllPerThreadStorage.h"
#include "DllDelayLoader.h"
#include "HubmodelStaticOrder.h"
#include "PlatformProcess.h"

HMODULE ghDataModelDllModule = nullptr;

namespace {

// The thread-exit hook stands where the platform's loader calls every
// library's entry for an ending thread.
pthread_key_t gkeyThreadDetach;
bool gfThreadDetachKeyCreated = false;

void OnThreadExit(void*) { DllMain(ghDataModelDllModule, DLL_THREAD_DETACH, nullptr); }

// The loader's part for this library.
class LibraryEntry {
 public:
  LibraryEntry() {
    const HMODULE hModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&OnThreadExit));
    gfThreadDetachKeyCreated = pthread_key_create(&gkeyThreadDetach, &OnThreadExit) == 0;
    DllMain(hModule, DLL_PROCESS_ATTACH, nullptr);
  }
  ~LibraryEntry() {
    DllMain(ghDataModelDllModule, DLL_PROCESS_DETACH, nullptr);
    // Once the library goes, no thread's end may call into it; the objects
    // of threads still alive go with the per-thread storage's clean-up.
    if (gfThreadDetachKeyCreated) {
      pthread_key_delete(gkeyThreadDetach);
      gfThreadDetachKeyCreated = false;
    }
  }
};

ORDAN_STATIC_ORDER(ORDAN_ORDER_HUBMODEL_LIBRARY_ENTRY) LibraryEntry goLibraryEntry;

}  // namespace

void RequestDataModelThreadDetachNotification() {
  if (gfThreadDetachKeyCreated) pthread_setspecific(gkeyThreadDetach, reinterpret_cast<void*>(1));
}

BOOL DllMain(HMODULE hModule, DWORD dwReason, LPVOID) {
  switch (dwReason) {
    case DLL_PROCESS_ATTACH:
      ghDataModelDllModule = hModule;
      DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
      break;
    case DLL_THREAD_DETACH:
      CoreDllPerThreadStorage::CleanUpDueToThreadDetach(false);
      break;
    default:
      // Objects are built on first use; the clean-up at unload follows as
      // a static destructor.
      break;
  }
  return TRUE;
}
