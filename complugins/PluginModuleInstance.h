#pragma once
// The handle of the module that carries the plug-in code (each module keeps
// its own), found on first use: code run while another unit's static data is
// built gets it too, whatever the order the units start in. Tests may set it.
#include "PlatformTypes.h"

HINSTANCE& PluginModuleInstance();
