#pragma once
// The library's entry point and its module handle.
//
// The platform's loader work runs from the library's static initialisation
// and destruction: process attach after the library's ordered statics are
// built, process detach before they are destroyed. A thread that got
// per-thread storage receives its thread-detach call when it ends.
#include "ModuleEntry.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

// The library's own module: its file, its window classes, its resources.
extern TOOLBASE_API HMODULE ghUtilitiesDllModule;

BOOL DllMain(HMODULE hModule, DWORD dwReason, LPVOID pvReserved);

// A new activation context from a manifest resource of the module's file;
// INVALID_HANDLE_VALUE when the module's path cannot be read or the context
// cannot be made. The caller owns the handle.
TOOLBASE_API HANDLE CreateActivationContextFromResource(HMODULE hModule, LPCWSTR pszResourceName);
// The context of the module's isolation-aware manifest (resource 2), kept
// in the caller's handle variable, which starts at INVALID_HANDLE_VALUE: made
// on the first call, tried again after a failure, never released here.
// Threads that race on one variable get one context.
TOOLBASE_API HANDLE GetMyActivationContext(HMODULE hModule, HANDLE* phActCtx);
// The same; whether the variable now holds a context.
TOOLBASE_API BOOL CreateMyActivationContext(HMODULE hModule, HANDLE* phActCtx);

// Asks for the calling thread's thread-detach call when it ends. The
// per-thread storage asks when it makes a thread's object.
void RequestThreadDetachNotification();
