#pragma once
// The inverse of the command-line split: one argument written so that the
// platform's rule reads it back unchanged, whatever it holds (blanks,
// quotes, backslashes, nothing at all).
#include <string>

#include "PlatformExport.h"

namespace plat {

// The argument between quotation marks; a quotation mark inside is
// escaped, and the backslashes that stand before a quotation mark (or
// before the closing one) are doubled. Other backslashes stay as they are,
// so Windows paths read naturally.
PLATCORE_API std::u16string QuoteCommandLineArgument(const std::u16string& krstrArgument);

}  // namespace plat
