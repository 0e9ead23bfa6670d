#pragma once
// The process-wide state of the print ticket provider's module: the sum of
// the reference counts of every live provider (interlocked), the register of
// live providers and the module's entry point, which reports, at process
// detach, providers still alive (the module's own entry arms its delay-load
// hook first at attach).
#include <atomic>

#include "ObjectTrackerAndJanitor.h"
#include "PlatformTypes.h"

class OrdanPtProvider;

extern std::atomic<ULONG> gDebugCopyOfComRefCount;

ObjectTrackerAndJanitor<OrdanPtProvider>& GetPtProviderTracker();

// Always TRUE. Detach reports the leak unless the process is "cpviewer" or
// "printconnectorsvc", which unload with providers alive by design.
BOOL TicketsvcDllMain(HMODULE hModule, DWORD dwReason, LPVOID pvReserved);
