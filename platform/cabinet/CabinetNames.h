#pragma once
// The check for names taken from cabinet data before they are joined to a
// destination folder. The library itself passes names through unchanged.
#include "PlatcabExport.h"

namespace plat {

// True when the stored name stays inside whatever folder it is joined to:
// not empty, relative (no leading '\\' or '/', no drive letter, no ':' at
// all), no component between separators ('\\' and '/') that is empty or
// only dots and blanks (".", "..", "... "), and no control characters.
PLATCAB_API bool CabinetNameIsContained(const char* name);

}  // namespace plat
