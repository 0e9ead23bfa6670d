#include "DataModelDllEntry.h"

#include "CoreDllPerThreadStorage.h"
#include "DllDelayLoader.h"
#include "HubmodelStaticOrder.h"

HMODULE ghDataModelDllModule = nullptr;

namespace {

// The loader's part for this library, once its ordered statics exist.
ORDAN_STATIC_ORDER(ORDAN_ORDER_HUBMODEL_LIBRARY_ENTRY) ModuleEntry goLibraryEntry(&DllMain);

}  // namespace

void RequestDataModelThreadDetachNotification() { goLibraryEntry.RequestThreadDetachNotification(); }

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
