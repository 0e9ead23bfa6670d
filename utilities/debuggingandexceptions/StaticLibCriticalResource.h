#pragma once
// The lock of a library's statics: initialised by the library's static
// initialisation and deleted at unload. Held through OwnedCriticalResource
// like any other CriticalResource.
#include "CriticalResource.h"
#include "ToolbaseExport.h"

class TOOLBASE_API StaticLibCriticalResource : public CriticalResource {
 public:
  StaticLibCriticalResource();
  ~StaticLibCriticalResource();
};
static_assert(sizeof(StaticLibCriticalResource) == sizeof(CRITICAL_SECTION),
              "one critical section, nothing else");
