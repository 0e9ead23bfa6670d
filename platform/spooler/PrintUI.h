#pragma once
// The platform's printer-installation library "printui.dll", built into the
// spooler stand-in: LoadLibraryW of it in the system directory and
// GetProcAddress "PrintUIEntryW" reach PrintUIEntryW below. It installs
// nothing; it records each command line and answers the result set for it.
#include <string>
#include <vector>

#include "PlatformTypes.h"
#include "PlatspoolExport.h"

typedef DWORD (*PFN_PRINTUIENTRYW)(HWND hwnd, HINSTANCE hinst, LPCWSTR pszCmdLine, int nCmdShow);

namespace plat {
// The command lines PrintUIEntryW received, oldest first.
PLATSPOOL_API std::vector<std::u16string> PrintUICommandLinesForTesting();
// What PrintUIEntryW answers from now on (0: success); clears the record.
PLATSPOOL_API void ResetPrintUIForTesting(DWORD dwResult);
}  // namespace plat
