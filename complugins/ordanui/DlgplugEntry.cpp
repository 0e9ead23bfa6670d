// The entry point of the module: the platform loader's part calls DllMain
// for process attach and detach. Built after the module's ordered statics.
#include "ComPluginsStaticOrder.h"
#include "DlgplugLifetime.h"
#include "DllDelayLoader.h"
#include "ModuleEntry.h"
#include "OrdanUiClassFactory.h"
#include "UtilDllEntryPointFlag.h"

namespace {

bool ModuleHasDelayLoadedUtilities() { return DllDelayLoader::GetModuleDelayLoader().IsUtilitiesLibraryLoaded(); }
const bool g_fUtilitiesTestSet = (gpfnHasUtilitiesDllBeenDelayLoaded = &ModuleHasDelayLoadedUtilities, true);

ORDAN_STATIC_ORDER(60000) ModuleEntry goDlgplugEntry(&DllMain);

}  // namespace

// The module's in-process server exports.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  return OrdanUiGetClassObject(rclsid, riid, ppv);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() { return OrdanUiCanUnloadNow(); }
