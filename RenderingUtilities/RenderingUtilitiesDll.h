#pragma once
// The entry of drawkit: it measures the library's lifetime, from load to
// unload, as one performance scope of the utilities library's set when that
// set is measuring; nothing else is set up. The two halves are callable on
// any set, so that the scope can be checked without reloading the library.
#include "DrawkitExport.h"
#include "PlatformTypes.h"

class PerformanceScopes;
class PerformanceScopeDataType;

extern DRAWKIT_API HMODULE ghDrawkitModule;

// Process attach: the scope record opened in the set (the set's own copy),
// or null when the set is absent or not measuring.
DRAWKIT_API PerformanceScopeDataType* OpenDrawkitLifetimeScope(PerformanceScopes& roScopes);
// Process detach: ends the record when one was kept and the set still measures.
DRAWKIT_API void CloseDrawkitLifetimeScope(PerformanceScopes& roScopes, PerformanceScopeDataType* poRecord);
