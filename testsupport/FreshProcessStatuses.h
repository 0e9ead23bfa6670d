#pragma once
// The low-rights storage decides once per process whether its registry route
// may be written, and remembers the first installation phase. Tests share one
// process but each stands for a process of its own (an application here, the
// spooler there): each starts with those decisions unmade, or one test's
// answer for an application makes a later spooler test's storage read-only.
#include "LowRightsStorage.h"

namespace ordantest {

inline void ForgetLowRightsStatuses() {
  LowRightsStorage::m_eRegistryStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
  LowRightsStorage::m_eDiskStatusCheck.Set(LowRightsStorage::SCE_UNKNOWN);
  LowRightsStorage::m_fPhase1Competed.Reset();
}

}  // namespace ordantest
