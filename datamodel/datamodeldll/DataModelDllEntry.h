#pragma once
// The model library's entry point and its module handle. Process attach
// arms the delay-load hook; a thread's detach destroys its per-thread
// storage; the clean-up at unload is a static destructor of its own.
#include "ModuleEntry.h"
#include "PlatformTypes.h"

// The library's own module: its file and its resources.
extern HMODULE ghDataModelDllModule;

BOOL DllMain(HMODULE hModule, DWORD dwReason, LPVOID pvReserved);

// Asks for the calling thread's thread-detach call when it ends. The
// per-thread storage asks when it makes a thread's object.
void RequestDataModelThreadDetachNotification();
