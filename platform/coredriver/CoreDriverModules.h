#pragma once
// The plug-in modules of the printers' drivers as the core drivers load
// them. A job asks for the same plug-in by several roads (the DEVMODE's
// merge, the device's capabilities, the printer's context), each of which
// loaded and freed it: the mapping, relocations and the module's own set-up
// and DllMain each time. The process keeps the module it loaded for the
// next user of the same file instead; the objects a user makes of it are
// still its own to release.
#include "PlatcoredrvExport.h"
#include "PlatformTypes.h"

// The module at the full path, as LoadLibraryExW loads it (null with its
// error); the caller frees its reference with FreeLibrary. A module this
// call loaded anew stays loaded for the next call for the same file (its
// device, inode, size and times unchanged), which judges the caller's
// rights on the file as a load would; a file replaced since, a platform
// root changed since, or one loaded by others first is loaded as ever.
PLATCOREDRV_API HMODULE CoreDriverLoadPluginModule(LPCWSTR pszFullPath);

// How a core driver loads a plug-in: its own load, freed with its last
// user (the modules kept under an older platform root are let go first),
// or the one the process keeps (above).
enum class CoreDriverPluginLoad { Own, Kept };

// A plug-in's module: loaded so, and exporting DllGetClassObject; null
// with the load's error, or with ERROR_PROC_NOT_FOUND (the module freed
// again) when it exports none.
PLATCOREDRV_API HMODULE CoreDriverLoadPlugin(LPCWSTR pszFullPath, CoreDriverPluginLoad eLoad);

// Lets go of the kept modules (each unloads unless another user holds it).
PLATCOREDRV_API void CoreDriverReleaseKeptPluginModules();

// How many modules this process's kept modules were loaded for anew (not
// handed out again), for the tests.
PLATCOREDRV_API unsigned CoreDriverKeptPluginModuleLoadsForTesting();
