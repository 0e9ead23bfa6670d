#pragma once
// Binding of the workflow library a printer names (printer data
// "XWorkflowDLL", REG_DWORD: 1 "flowtrad.dll", 2 "flowwide.dll",
// 3 "flowplug.dll"). The library is loaded from the folder of the module
// carrying this code, once per process and type: a cache slot per type owns
// one load reference until the module unloads. Workflow objects bound from a
// slot borrow its handle. Failures are reported as failed checks, never
// thrown; the caller sees only a null workflow.
#include "PlatformTypes.h"

class WorkflowBase;

// The workflow type the driver's files name (the first of "flowtrad.dll",
// "flowwide.dll", "flowplug.dll" found in the workflow library's file name),
// 0 for none; a type found is written to "XWorkflowDLL".
DWORD CacheWorkflowDllName(HANDLE hPrinter);

// Whether the printer is one of a workflow: its "XWorkflowDLL" or its
// driver's files name a workflow library. Reads only; false when neither can
// be read.
bool PrinterNamesWorkflowDll(HANDLE hPrinter);

// The library in the slot of type 1, 2 or 3; null for any other type.
HMODULE GetCachedWorkflowDllHandle(DWORD dwWorkflowType);
// Stores hModule (which may be null) in the slot of type 1, 2 or 3, first
// freeing the handle the slot held; other types are ignored.
void SetCachedWorkflowDllHandle(DWORD dwWorkflowType, HMODULE hModule);

// Binds a new workflow object for the printer unless pWorkflowObj already
// holds one. On return either pWorkflowObj and rhModule are both set, or
// pWorkflowObj is null (and rhModule null after a failed binding). The
// fourth argument is reserved (0).
void GetWorkflowObject(HANDLE hPrinter, HMODULE& rhModule, WorkflowBase*& pWorkflowObj, int iReserved);
// Hands the object back to the library that made it; nothing with a null
// module or object. Neither argument is cleared, the library is not freed.
void ReleaseWorkflowObject(HMODULE& rhModule, WorkflowBase*& pWorkflowObj);
