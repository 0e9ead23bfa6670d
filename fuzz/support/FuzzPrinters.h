#pragma once
// A printer for the fuzz targets that need one: a version-3 driver whose
// program files lie in C:\D, and a local printer of it on LPT1:. Aborts
// (through CHECK) when the spooler refuses either.
#include <string>

#include "PlatformTypes.h"

namespace fuzzsupport {

// dependentFiles is a list of paths, each closed by a zero, the list by a
// second zero; an empty maker leaves the manufacturer out.
HANDLE AddPrinterWithDriver(const std::u16string& printer, const std::u16string& driver,
                            const std::u16string& dataFile, const std::u16string& dependentFiles,
                            const std::u16string& maker);

}  // namespace fuzzsupport
