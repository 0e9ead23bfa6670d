// The entry point of the module: the platform loader's part calls DllMain
// for process attach and detach. Built after the module's ordered statics.
#include "ComPluginsStaticOrder.h"
#include "DlgplugLifetime.h"
#include "ModuleEntry.h"

namespace {

ORDAN_STATIC_ORDER(60000) ModuleEntry goDlgplugEntry(&DllMain);

}  // namespace
