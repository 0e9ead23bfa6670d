#pragma once
// Processor time used by the calling thread and process. Only the pseudo
// handles of the current thread and process are known here; any other
// handle fails with ERROR_INVALID_HANDLE. Creation and exit times are 0.
#include "PlatformTypes.h"

// The values the platform uses for "the current process" and "the current thread".
#define ORDAN_CURRENT_PROCESS_PSEUDO_HANDLE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))
#define ORDAN_CURRENT_THREAD_PSEUDO_HANDLE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2)))

PLATCORE_API BOOL GetThreadTimes(HANDLE hThread, LPFILETIME lpCreationTime, LPFILETIME lpExitTime,
                                 LPFILETIME lpKernelTime, LPFILETIME lpUserTime);
PLATCORE_API BOOL GetProcessTimes(HANDLE hProcess, LPFILETIME lpCreationTime, LPFILETIME lpExitTime,
                                  LPFILETIME lpKernelTime, LPFILETIME lpUserTime);
