#pragma once
// Library-internal access to the ANSI code page for the formatter.
#include <string>

#include "PlatformExport.h"
#include "PlatformTypes.h"

namespace plat::detail {

// The 256 UTF-16 units of the ANSI code page's bytes when it is a single-byte
// code page (unmapped bytes give U+FFFD), else null.
const char16_t* AnsiSingleByteTable();

// Appends `count` bytes of ANSI text, converted, to `out`.
void AppendAnsiToWide(std::u16string& out, const char* text, size_t count);

// How many single-byte pages made their table from Unicode so far, for tests.
PLATCORE_API size_t FromUnicodeTablesMade();

}  // namespace plat::detail
