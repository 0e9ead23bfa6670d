#pragma once
// The life of the UI plug-in library in its host: the entry point, the
// guard every entry point that may need the utilities library sets first,
// the record of the library's lifetime in the performance scopes, the
// library manager thread and the debug-configuration values of a session
// that began before the utilities library was there.
//
// The entry point never causes a library to be loaded: it reports only when
// the utilities library is available already, and arms the delay-load hook
// as its last step.
#include "PlatformTypes.h"
#include "UtilDllEntryPointFlag.h"

class DllManagerThread;
class PerformanceScopes;

// The first step of every entry point that may legitimately need the
// utilities library; the cheap ones only check gfUtilDllEntryPointCalled.
#define UTILITIES_DLL_LOAD_EXPECTED_HERE() (gfUtilDllEntryPointCalled.store(true))

// TRUE for every reason. Process attach stores the module, opens the
// lifetime record (while performance recording is on) and the attach timing,
// then allows delay loads; process detach completes them.
BOOL DllMain(HMODULE hModule, DWORD dwReason, LPVOID pvReserved);

// The module DllMain was attached with; null before.
HMODULE GetDlgplugModuleHandle();

// The library's manager thread (one per process, built with the library).
DllManagerThread& GetDllManagerThread();

// The scopes to record into: the utilities library's once it is there (the
// library's own records handed over at the first call), the library's own
// before.
PerformanceScopes& GetPerformanceScopes();

// A REG_QWORD value of "Software\Ordan\MarrowDebugConfig" of the machine;
// false when the key or value is missing or of another type or size.
bool ReadDebugConfigQword(LPCWSTR pszValueName, ULONGLONG& rullValue);

// The start of a session before the utilities library, widened into the
// debug configuration: each of the two values is written when it is absent
// (or 0) or larger than the new one. A key that cannot be opened for writing
// is left alone.
void RecordSessionStartBeforeUtilities(ULONGLONG ullTimerValue, ULONGLONG ullLocalFileTime);

// The library's timer: the counter's frequency, or 1000 when there is none,
// and the current value of the chosen source.
LONGLONG ReadPerformanceFrequency();
LONGLONG ReadPerformanceTimer();

// Elapsed ticks as microseconds, divided first when the product could
// overflow.
double ElapsedMicrosecondsOfTicks(LONGLONG llTicks, LONGLONG llFrequency);
