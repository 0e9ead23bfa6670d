#pragma once
// The 16-bit era's file handle: a small int that stands for a file handle of
// the platform while it is open.
#include "PlatformTypes.h"

typedef int HFILE;
#define HFILE_ERROR (-1)

// Closes the file and ends the number; HFILE_ERROR when it names no file.
PLATCORE_API HFILE _lclose(HFILE hFile);

namespace plat {

// The number of an open file handle (the handle now belongs to it);
// HFILE_ERROR for an invalid handle.
PLATCORE_API HFILE HFileOfHandle(HANDLE hFile);
// The handle behind a number; INVALID_HANDLE_VALUE when it names none.
PLATCORE_API HANDLE HandleOfHFile(HFILE hFile);

}  // namespace plat
