#pragma once
// The model library's entry point and its module handle.
//
// The platform's loader work runs from the library's static initialisation
// and destruction: process attach once the library's ordered statics are
// built, process detach before they are destroyed. A thread that got
// per-thread storage receives its thread-detach call when it ends.
#include "PlatformTypes.h"

#ifndef DLL_PROCESS_ATTACH
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#endif

// The library's own module: its file and its resources.
extern HMODULE ghDataModelDllModule;

BOOL DllMain(HMODULE hModule, DWORD dwReason, LPVOID pvReserved);

// Asks for the calling thread's thread-detach call when it ends. The
// per-thread storage asks when it makes a thread's object.
void RequestDataModelThreadDetachNotification();
