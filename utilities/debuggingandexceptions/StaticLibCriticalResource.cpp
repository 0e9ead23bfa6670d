#include "StaticLibCriticalResource.h"

// The section itself is set up and torn down by CriticalResource; a static
// of this type is built during the library's static initialisation and
// destroyed at unload, which is all that sets it apart.
StaticLibCriticalResource::StaticLibCriticalResource() = default;

StaticLibCriticalResource::~StaticLibCriticalResource() = default;
