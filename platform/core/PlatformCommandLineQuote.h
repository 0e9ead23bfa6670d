#pragma once
// The inverse of the platform's command-line splitter: one argument written
// so that SplitCommandLine gives back exactly the text (enclosed in quotes,
// a quote inside written \" and the backslashes before a quote, or before the
// closing quote, doubled).
#include <string>

#include "PlatformExport.h"

namespace plat {
PLATCORE_API std::u16string QuoteCommandLineArgument(const std::u16string& krstrArgument);
}  // namespace plat
