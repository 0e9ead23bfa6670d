#pragma once
// The process-wide variables behind OrdanUtilities::ResolveEnvironmentVariables:
// read from the process's own environment by the first resolution that needs
// them and kept for the life of the process.
#include "ToolbaseExport.h"

namespace EnvironmentVariableCache {

// Forgets the variables read so far, so that the next resolution reads the
// environment again. For tests that change the environment.
TOOLBASE_API void Reset();

}  // namespace EnvironmentVariableCache
