#pragma once
// The exact command line a process was started with: CreateProcessW hands
// the starter's line to the new process beside its argument vector, and the
// new process answers it from GetCommandLineW while it still splits into
// the arguments the process really got (a line inherited by a process that
// was started otherwise is ignored).
#include <string>
#include <vector>

#include "PlatformTypes.h"

namespace plat::internal {

// Adds (or replaces) the line in the environment of the process to start.
void PassExactCommandLine(const WCHAR* pszCommandLine, std::vector<std::string>& rvEnvironment);
// The line this process was given, when it matches its arguments.
bool ReceivedExactCommandLine(std::u16string& rstrLine);

}  // namespace plat::internal
