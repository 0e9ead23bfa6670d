// The entry point of the module: it arms the module's delay-load hook at
// process attach. Built after the module's ordered statics.
#include "ComPluginsStaticOrder.h"
#include "DllDelayLoader.h"
#include "ModuleEntry.h"
#include "OrdanUiClassFactory.h"
#include "UtilDllEntryPointFlag.h"

namespace {

bool ModuleHasDelayLoadedUtilities() { return DllDelayLoader::GetModuleDelayLoader().IsUtilitiesLibraryLoaded(); }
const bool g_fUtilitiesTestSet = (gpfnHasUtilitiesDllBeenDelayLoaded = &ModuleHasDelayLoadedUtilities, true);

BOOL DlgplugModuleEntry(HMODULE /*hModule*/, DWORD dwReason, LPVOID /*pvReserved*/) {
  if (dwReason == DLL_PROCESS_ATTACH) DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
  return TRUE;
}

ORDAN_STATIC_ORDER(60000) ModuleEntry goDlgplugEntry(&DlgplugModuleEntry);

}  // namespace

// The module's in-process server exports.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  return OrdanUiGetClassObject(rclsid, riid, ppv);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() { return OrdanUiCanUnloadNow(); }
