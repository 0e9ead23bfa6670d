#pragma once
// The lock type of the whole system: one platform critical section, entered
// re-entrantly by its owning thread. Used as a member or a static; held for a
// scope through OwnedCriticalResource.
#include "PlatformThreads.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API CriticalResource {
 public:
  CriticalResource();
  ~CriticalResource();
  CriticalResource(const CriticalResource&) = delete;
  CriticalResource& operator=(const CriticalResource&) = delete;

  // Re-entrant for the owning thread; every acquire needs its release.
  void acquireOwnership() volatile;
  void releaseOwnership() volatile;

  // True once the section is initialised (its first word is set then).
  bool IsInitialized() const;

  // Debugging aid for code that must never contend: stops in an attached
  // debugger when another thread holds the section; without a debugger the
  // contention is reported as a failed check.
  void breakIfContention() volatile;

 private:
  LPCRITICAL_SECTION Section() volatile { return const_cast<LPCRITICAL_SECTION>(&m_oCriticalSection); }

  CRITICAL_SECTION m_oCriticalSection;
};
static_assert(sizeof(CriticalResource) == sizeof(CRITICAL_SECTION), "one critical section, nothing else");
