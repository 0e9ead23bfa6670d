#include "dllentry.h"

#include <pthread.h>

#include "DebugMessageConfiguration.h"
#include "DebugMessageManager.h"
#include "PerformanceEvents.h"
#include "PerformanceReporter.h"
#include "PerformanceScopes.h"
#include "PlatformProcess.h"
#include "TimingCounter.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "UtilitiesStaticOrder.h"

HMODULE ghUtilitiesDllModule = nullptr;

namespace {

// The thread-exit hook stands where the platform's loader calls every
// library's entry for an ending thread.
pthread_key_t gkeyThreadDetach;
bool gfThreadDetachKeyCreated = false;

void OnThreadExit(void*) { DllMain(ghUtilitiesDllModule, DLL_THREAD_DETACH, nullptr); }

// The loader's part for this library.
class LibraryEntry {
 public:
  LibraryEntry() {
    const HMODULE hModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&OnThreadExit));
    gfThreadDetachKeyCreated = pthread_key_create(&gkeyThreadDetach, &OnThreadExit) == 0;
    DllMain(hModule, DLL_PROCESS_ATTACH, nullptr);
  }
  ~LibraryEntry() {
    DllMain(ghUtilitiesDllModule, DLL_PROCESS_DETACH, nullptr);
    // Once the library goes, no thread's end may call into it. Objects of
    // threads still alive are released by the storage's process detach.
    if (gfThreadDetachKeyCreated) {
      pthread_key_delete(gkeyThreadDetach);
      gfThreadDetachKeyCreated = false;
    }
  }
};

ORDAN_STATIC_ORDER(ORDAN_ORDER_LIBRARY_ENTRY) LibraryEntry goLibraryEntry;

}  // namespace

void RequestThreadDetachNotification() {
  if (gfThreadDetachKeyCreated) pthread_setspecific(gkeyThreadDetach, reinterpret_cast<void*>(1));
}

BOOL DllMain(HMODULE hModule, DWORD dwReason, LPVOID) {
  switch (dwReason) {
    case DLL_PROCESS_ATTACH:
      ghUtilitiesDllModule = hModule;
      GetDebugMessageManager().GetDebugMessageConfiguration().DebugDisplayMsgIfNewPerformanceSession();
      break;
    case DLL_THREAD_DETACH:
      UtilitiesDllPerThreadStorage::CleanUpDueToThreadDetach(false);
      break;
    case DLL_PROCESS_DETACH:
      // The library's performance session ends with it. Nothing may leave
      // the entry: it runs in the library's static destruction.
      try {
        GetUtilsDllPerformanceScopes().AddEventToLastSession(PE_UTILITIES_DLL_UNLOAD);
        LONGLONG llNow = 0;
        QueryTimingCounter(&llNow);
        GetDebugMessageManager().GetDebugMessageConfiguration().ResetPerformanceSessionData(llNow, 0, false);
        PerformanceReporter::RunReportAtLibraryUnload(GetDebugMessageManager(), GetUtilsDllPerformanceScopes());
      } catch (...) {
      }
      break;
    default:
      break;
  }
  return TRUE;
}
