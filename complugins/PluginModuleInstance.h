#pragma once
// The handle of the module that carries the plug-in code (each module keeps
// its own): stored when the module's static data is built, as the entry
// point of the module would at process attach. Null only before that.
#include "PlatformTypes.h"

extern HINSTANCE ghInstance;
