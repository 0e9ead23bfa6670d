#pragma once
// The spooler's lists of printers and installed drivers. Each record is laid
// out the spooler's way: the records first, then the texts and blocks they
// point to. A buffer that is too small answers ERROR_INSUFFICIENT_BUFFER with
// the size needed.
#include "PlatformTypes.h"
#include "PlatspoolExport.h"
#include "Spooler.h"

#ifndef PRINTER_ENUM_LOCAL
#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ENUM_NETWORK 0x00000040
#endif

// Levels 2 and 4. PRINTER_ENUM_LOCAL lists the printers of this machine,
// PRINTER_ENUM_CONNECTIONS the connections to other machines' printers; no
// other flag adds any. The name of a server must be null.
PLATSPOOL_API BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                                 LPDWORD pcbNeeded, LPDWORD pcReturned);
// Levels 3 and 6 of every installed driver; the environment null, "Windows
// x64" or "all" (every driver is an x64 one).
PLATSPOOL_API BOOL EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                                       DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);

// Test seam: the next dwTimes calls of the enumeration fail with dwError.
PLATSPOOL_API void SpoolerSeamFailEnumPrinters(DWORD dwError, DWORD dwTimes);
PLATSPOOL_API void SpoolerSeamFailEnumPrinterDrivers(DWORD dwError, DWORD dwTimes);
