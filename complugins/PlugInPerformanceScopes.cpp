#include "PlugInPerformanceScopes.h"

#include "ComPluginsStaticOrder.h"
#include "PerformanceScopes.h"
#include "StaticLibCriticalResource.h"

namespace {
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMPLUGINS_PERFORMANCE_SCOPES) StaticLibCriticalResource gsoPlugInPerfScopesResource;
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMPLUGINS_PERFORMANCE_SCOPES)
PerformanceScopes goPlugInPerformanceScopes(&gsoPlugInPerfScopesResource);
}  // namespace

PerformanceScopes& GetPlugInPerformanceScopes() { return goPlugInPerformanceScopes; }
StaticLibCriticalResource& GetPlugInPerfScopesCriticalResource() { return gsoPlugInPerfScopesResource; }
