#pragma once
// The process's environment as one block: zero-terminated NAME=VALUE entries
// ended by an empty one. The platform's usual names (see
// GetEnvironmentVariableW) are in it with the values GetEnvironmentVariableW
// gives them, also when the real environment lacks them.
#include "PlatformTypes.h"

// Null (ERROR_NOT_ENOUGH_MEMORY) when no block can be had. Free it with
// FreeEnvironmentStringsW.
PLATCORE_API LPWSTR GetEnvironmentStringsW();
PLATCORE_API BOOL FreeEnvironmentStringsW(LPWSTR penv);
