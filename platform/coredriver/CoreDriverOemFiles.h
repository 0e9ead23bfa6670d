#pragma once
// The plug-ins of a driver the core drivers serve: its plug-in file beside
// its data file (the data file's name with ".ini") names them in
// "[OEMFiles]", the UI plug-in as "OEMConfigFile1" and the rendering
// plug-in as "OEMDriverFile1"; a name without a folder lies beside the file.
#include <cstdint>
#include <string>
#include <vector>

#include "PlatcoredrvExport.h"
#include "PlatformTypes.h"
#include "Spooler.h"

// The printer's driver at level 3, laid in rvBuffer; null when the spooler
// answers none.
const DRIVER_INFO_3W* CoreDriverInfo3(HANDLE hPrinter, std::vector<uint64_t>& rvBuffer);

inline constexpr const char16_t* kszOemUiPluginKey = u"OEMConfigFile1";
inline constexpr const char16_t* kszOemRenderPluginKey = u"OEMDriverFile1";

// The full path the driver's plug-in file gives for the key; empty when the
// driver has no plug-in file or the file names none.
std::u16string CoreDriverOemFile(LPCWSTR pszDataFile, LPCWSTR pszKey);
// The same for several keys (pstrPaths[i] for ppszKeys[i]) from one read of
// the plug-in file.
void CoreDriverOemFiles(LPCWSTR pszDataFile, const LPCWSTR* ppszKeys, size_t cKeys, std::u16string* pstrPaths);
// The driver's plug-in file that its set-up lists among its dependent files
// (by its full path or its name), which must then be there: a driver that
// lists none may print with the core driver alone. Empty when not listed.
std::u16string CoreDriverListedPluginFile(LPCWSTR pszDataFile, LPCWSTR pszDependentFiles);

// After the plug-in file at pszPath did not load: the loader's reason when
// the file is there but no plug-in (damaged, or without the entry point),
// which the core drivers pass on as it is; 0 for any other reason. The
// path is kept for CoreDriverDamagedPluginFile when the file is damaged,
// for CoreDriverMissingPluginFile when it does not exist.
DWORD CoreDriverDamagedPluginError(LPCWSTR pszPath);
// The full path of the plug-in file this thread last could not load, when
// it was damaged or missing, so a program can name the file its driver's
// failure is about; empty otherwise.
PLATCOREDRV_API std::u16string CoreDriverDamagedPluginFile();
PLATCOREDRV_API std::u16string CoreDriverMissingPluginFile();
