#pragma once
// The performance scopes of this module: one set in the static data of each
// module that carries the shared plug-in code, beside the utilities library's
// own. It is set up at module load from the debug configuration (logging on
// only when a log file is named and "perf" or "all" is included) and torn
// down at unload; scopes are opened into it with PerformanceScopeTimer.
class PerformanceScopes;
class StaticLibCriticalResource;

PerformanceScopes& GetPlugInPerformanceScopes();
StaticLibCriticalResource& GetPlugInPerfScopesCriticalResource();
