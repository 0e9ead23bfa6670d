// The entry point of the module itself: the platform loader's part calls
// it for process attach and detach. Built after the module's ordered statics.
#include "ComPluginsStaticOrder.h"
#include "ModuleEntry.h"
#include "RenPsModule.h"

namespace {

ORDAN_STATIC_ORDER(60000) ModuleEntry goInkpathEntry(&InkpathDllMain);

}  // namespace

// The module's in-process server exports.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  return RenPsGetClassObject(rclsid, riid, ppv);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() { return RenPsCanUnloadNow(); }
