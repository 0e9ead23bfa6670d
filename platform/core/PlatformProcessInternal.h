#pragma once
// What the process and token stand-ins share; not part of what they export.
#include "PlatformTypes.h"

namespace plat::internal {

// The process id behind a process handle (the pseudo handle of the calling
// process included); false for any other handle.
bool ProcessIdOfHandle(HANDLE hProcess, DWORD& rdwProcessId);

}  // namespace plat::internal
