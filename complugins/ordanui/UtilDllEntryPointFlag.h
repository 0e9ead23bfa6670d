#pragma once
// Set by every entry point of this module that may need the utilities
// library; the light entry points check that nothing loaded the library
// before one of them ran.
#include <atomic>

extern std::atomic<bool> gfUtilDllEntryPointCalled;

// Whether the module's delay-load hook has bound the utilities library; the
// module's entry sets the test (the module's code alone carries the hook),
// none answers false.
typedef bool (*UtilitiesDllDelayLoadedTest)();
extern UtilitiesDllDelayLoadedTest gpfnHasUtilitiesDllBeenDelayLoaded;
bool HasUtilitiesDllHasBeenDelayLoaded();
