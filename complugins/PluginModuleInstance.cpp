#include "PluginModuleInstance.h"

#include "PlatformProcess.h"

HINSTANCE ghInstance = nullptr;

namespace {

// The module that holds this variable is the one carrying the code.
const bool g_fPluginModuleInstanceStored =
    (ghInstance = plat::GetModuleOfAddress(static_cast<const void*>(&ghInstance)), true);

}  // namespace
