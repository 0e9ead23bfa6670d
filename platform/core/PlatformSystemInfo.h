#pragma once
// Facts about the installed platform.
#include "PlatformTypes.h"

// "C:\Windows\System32" (no trailing backslash); the length copied, or the
// size needed, terminator included, when the buffer is too small.
PLATCORE_API UINT GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize);
