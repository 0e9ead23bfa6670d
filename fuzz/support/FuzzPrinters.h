#pragma once
// A printer for the fuzz targets that need one: a version-3 driver whose
// program files lie in C:\D, and a local printer of it on LPT1:. Aborts
// (through CHECK) when the spooler refuses either. And the platform root
// the targets over the UI plug-in module start from, and the maker's port
// monitor for the targets whose printers' low-rights data it writes.
#include <functional>
#include <string>

#include "PlatformTypes.h"

namespace fuzzsupport {

// dependentFiles is a list of paths, each closed by a zero, the list by a
// second zero; an empty maker leaves the manufacturer out.
HANDLE AddPrinterWithDriver(const std::u16string& printer, const std::u16string& driver,
                            const std::u16string& dataFile, const std::u16string& dependentFiles,
                            const std::u16string& maker);

// A printer of an installed driver on a port; aborts when it is refused.
HANDLE AddPrinterOn(const std::u16string& printer, const std::u16string& driver, const std::u16string& port);

// The folder of the running program (the modules are built beside it).
std::string ProgramFolder();

// A platform root (MakePlatformRoot, as an administrator) whose C:\D holds
// the UI plug-in from beside the program, with the libraries the module
// needs beyond the program's loaded (its copy finds nothing beside itself)
// and no owner thread, so that the module goes with its last reference.
std::string MakeDlgplugPlatformRoot(const char* pszName);

// The maker's port monitor answered by the broker's own code in this
// process, without a broker process of its own; fnAsked, when given, is
// told each command before it is answered.
void AnswerPortMonitorInProcess(std::function<void(const std::u16string&)> fnAsked = {});

}  // namespace fuzzsupport
