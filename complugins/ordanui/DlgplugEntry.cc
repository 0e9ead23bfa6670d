// The entry point of the module: it arms the module's delay-load hook at
// process attach. Built after the module's ordered statics.
#include "ComPluginsStaticOrder.h"
#include "DllDelayLoader.h"
#include "ModuleEntry.h"

namespace {

BOOL DlgplugModuleEntry(HMODULE /*hModule*/, DWORD dwReason, LPVOID /*pvReserved*/) {
  if (dwReason == DLL_PROCESS_ATTACH) DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
  return TRUE;
}

ORDAN_STATIC_ORDER(60000) ModuleEntry goDlgplugEntry(&DlgplugModuleEntry);

}  // namespace
