#pragma once
// The low-rights storage decides once per process whether its registry route
// may be written, and remembers the first installation phase. Tests share one
// process but each stands for a process of its own (an application here, the
// spooler there): each starts with those decisions unmade, or one test's
// answer for an application makes a later spooler test's storage read-only.
#include "LowRightsStorage.h"
#include "PlatformProcess.h"

namespace ordantest {

inline void ForgetLowRightsStatuses() {
  LowRightsStorage::m_eRegistryStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
  LowRightsStorage::m_eDiskStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
  LowRightsStorage::m_fPhase1Competed.Reset();
}

// A test that goes on as another kind of process (the spooler that writes
// the printer's storage, then the application again) stands for another
// process: the decisions of the one before are not that process's.
inline void ContinueAsProcess(plat::ProcessKind eKind) {
  plat::SetProcessKind(eKind);
  ForgetLowRightsStatuses();
}

}  // namespace ordantest
