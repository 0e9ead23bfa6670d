#pragma once
// The print spooler's calls on printers and their printer data. Printers
// live in the machine hive below the key "Printers" of
// "SYSTEM\CurrentControlSet\Control\Print", one key per printer
// (backslashes of a connection's name become commas), with their printer
// data in sub-keys: "PrinterDriverData" for GetPrinterDataW, the named key
// for GetPrinterDataExW. The spooler works as the local system account,
// whoever calls it.
#include "Devmode.h"
#include "LastError.h"
#include "PlatformTypes.h"
#include "PlatspoolExport.h"

#ifndef ERROR_INVALID_LEVEL
#define ERROR_INVALID_LEVEL 124
#endif
#ifndef ERROR_INVALID_PRINTER_NAME
#define ERROR_INVALID_PRINTER_NAME 1801
#endif
#ifndef ERROR_PRINTER_ALREADY_EXISTS
#define ERROR_PRINTER_ALREADY_EXISTS 1802
#endif

typedef void* PSECURITY_DESCRIPTOR;

typedef struct _PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  LPDEVMODEW pDevMode;
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  PSECURITY_DESCRIPTOR pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
} PRINTER_INFO_2W, *PPRINTER_INFO_2W, *LPPRINTER_INFO_2W;

typedef struct _PRINTER_INFO_4W {
  LPWSTR pPrinterName;
  LPWSTR pServerName;
  DWORD Attributes;
} PRINTER_INFO_4W, *PPRINTER_INFO_4W, *LPPRINTER_INFO_4W;

// Adds a printer (level 2: name, port and driver are kept); null with the
// last error on failure.
PLATSPOOL_API HANDLE AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter);
PLATSPOOL_API BOOL DeletePrinter(HANDLE hPrinter);
// The default settings are not used.
PLATSPOOL_API BOOL OpenPrinterW(LPWSTR pPrinterName, PHANDLE phPrinter, LPVOID pDefault);
PLATSPOOL_API BOOL ClosePrinter(HANDLE hPrinter);
// Level 4 only: the structure, then its texts.
PLATSPOOL_API BOOL GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded);

// The printer-data calls answer a result code: ERROR_FILE_NOT_FOUND for a
// missing key or value, ERROR_MORE_DATA with the size needed when the buffer
// is too small.
PLATSPOOL_API DWORD GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData,
                                    DWORD nSize, LPDWORD pcbNeeded);
PLATSPOOL_API DWORD SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData,
                                    DWORD cbData);
PLATSPOOL_API DWORD GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType,
                                      LPBYTE pData, DWORD nSize, LPDWORD pcbNeeded);
PLATSPOOL_API DWORD SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type,
                                      LPBYTE pData, DWORD cbData);
