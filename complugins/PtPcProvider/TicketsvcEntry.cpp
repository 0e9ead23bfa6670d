// The entry point of the module itself: it arms the module's delay-load hook
// at process attach, then runs the provider's entry (which the tests call
// directly). Built after the module's ordered statics.
#include "ComPluginsStaticOrder.h"
#include "DllDelayLoader.h"
#include "ModuleEntry.h"
#include "TicketsvcModule.h"

namespace {

BOOL TicketsvcModuleEntry(HMODULE hModule, DWORD dwReason, LPVOID pvReserved) {
  if (dwReason == DLL_PROCESS_ATTACH) DllDelayLoader::GetModuleDelayLoader().SafeToDelayLoadNow();
  return TicketsvcDllMain(hModule, dwReason, pvReserved);
}

ORDAN_STATIC_ORDER(60000) ModuleEntry goTicketsvcEntry(&TicketsvcModuleEntry);

}  // namespace
