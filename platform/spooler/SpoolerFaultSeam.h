#pragma once
// A test seam of the spooler stand-in: it makes the spooler fail the way the
// platform's does now and then (a read failing after a good size query, a
// level a print server does not offer, damaged driver information, a value
// another process enlarges between two calls) and counts the calls made to
// each exported function. Every setting holds until SpoolerSeamReset.
#include "Devmode.h"
#include "PlatformTypes.h"
#include "PlatspoolExport.h"

// Forgets every fault and zeroes the counters.
PLATSPOOL_API void SpoolerSeamReset();
// How often the exported function of that name ("GetPrinterW", ...) was called.
PLATSPOOL_API DWORD SpoolerSeamCallCount(const char* pszFunction);

// The account (user name) that made the last call of the function; false
// when there was none or the room is too small.
PLATSPOOL_API BOOL SpoolerSeamLastCaller(const char* pszFunction, WCHAR* pszUserName, DWORD cchUserName);

// GetPrinterW at the level: the next dwTimes size queries fail with dwError
// and a needed size of 0 (a level a print server does not offer).
PLATSPOOL_API void SpoolerSeamRefuseGetPrinterLevel(DWORD dwLevel, DWORD dwError, DWORD dwTimes);
// GetPrinterW at the level: the next dwTimes reads into a buffer large
// enough fail with dwError, answering the right size in pcbNeeded.
PLATSPOOL_API void SpoolerSeamFailGetPrinterRead(DWORD dwLevel, DWORD dwError, DWORD dwTimes);
// SetPrinterW: the next dwTimes calls fail with dwError and change nothing.
PLATSPOOL_API void SpoolerSeamFailSetPrinter(DWORD dwError, DWORD dwTimes);
// SetPrinterW at the level: the next dwTimes calls do their work and then
// answer FALSE with ERROR_IO_PENDING, as a directory update still under way.
PLATSPOOL_API void SpoolerSeamPendSetPrinterLevel(DWORD dwLevel, DWORD dwTimes);
// GetPrinterDriverW at the level: the next read into a buffer large enough
// fills it and then fails with dwError (ERROR_INVALID_DATA: damaged
// information that arrives all the same).
PLATSPOOL_API void SpoolerSeamFailGetPrinterDriverRead(DWORD dwLevel, DWORD dwError, DWORD dwTimes);
// GetPrinterDriverW at the level answers the given bytes instead of the
// driver's information: the size query asks for cbInfo bytes, and the read
// copies them and then fails with dwError (0: succeeds). Each 8-byte
// pointer field of the structure holds an offset from the buffer's start
// (0: null), which the read turns into an address in the caller's buffer.
// For exercising readers of damaged information.
PLATSPOOL_API void SpoolerSeamAnswerDriverInfo(DWORD dwLevel, const BYTE* pbInfo, DWORD cbInfo, DWORD dwError);

// GetPrinterDataExW of the value: before each of the next dwTimes reads that
// offer room (a buffer and a size), cbGrowth zero bytes are appended to the stored value, as a
// writer in another process would.
PLATSPOOL_API void SpoolerSeamGrowPrinterData(LPCWSTR pszValueName, DWORD dwTimes, DWORD cbGrowth);

// The multi-string the spooler publishes as "printLanguage" under the
// printer-data key "DsDriver" of every printer that uses the driver.
PLATSPOOL_API void SpoolerSeamPublishPrintLanguages(LPCWSTR pszDriverName, const WCHAR* pmszLanguages,
                                                     DWORD cchLanguages);

// The paper bins the driver of the printer reports: cBins numbers and, for
// each, 24 characters of name (pszNames holds cBins * 24 characters). With
// dwAfterCalls not 0 the bins change only after that many more
// DeviceCapabilitiesW calls, as when a tray is fitted between two queries.
PLATSPOOL_API void SpoolerSeamSetPrinterBins(LPCWSTR pszPrinterName, const WORD* pBins, const WCHAR* pszNames,
                                             DWORD cBins, DWORD dwAfterCalls);

// The printer's driver answering the capabilities the spooler does not keep
// itself (DC_COPIES, DC_MINEXTENT, DC_MAXEXTENT and the driver's private
// indexes such as 61441, 65525 and 65518), as a driver's UI plug-in answers
// them through the core driver. cbOutput is the room pOutput has, in bytes
// (kcbDeviceCapabilitiesRoomUnknown when the caller did not say). A null
// answer removes the printer's; without one such capabilities give -1.
typedef int (*SpoolerDriverCapabilitiesAnswer)(void* pvContext, LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability,
                                               LPWSTR pOutput, DWORD cbOutput, const DEVMODEW* pDevMode);
PLATSPOOL_API void SpoolerSeamSetDriverCapabilitiesAnswer(LPCWSTR pszPrinterName,
                                                          SpoolerDriverCapabilitiesAnswer pfnAnswer,
                                                          void* pvContext);

// The printer's driver answering DocumentPropertiesW in place of the
// stand-in's default driver; a null answer removes the printer's.
typedef LONG (*SpoolerDriverDocumentPropertiesAnswer)(void* pvContext, HANDLE hPrinter, LPWSTR pDeviceName,
                                                      DEVMODEW* pDevModeOutput, DEVMODEW* pDevModeInput,
                                                      DWORD fMode);
PLATSPOOL_API void SpoolerSeamSetDriverDocumentPropertiesAnswer(LPCWSTR pszPrinterName,
                                                                SpoolerDriverDocumentPropertiesAnswer pfnAnswer,
                                                                void* pvContext);

// EnumPrintersW: after the next size query (no buffer) has answered, a local
// printer of that name is added, as another process might.
PLATSPOOL_API void SpoolerSeamAddPrinterAfterSizeQuery(LPCWSTR pszPrinterName);

// EnumPrintersW / EnumPrinterDriversW: the next dwTimes calls fail with
// dwError, size queries included.
PLATSPOOL_API void SpoolerSeamFailEnumPrinters(DWORD dwError, DWORD dwTimes);
PLATSPOOL_API void SpoolerSeamFailEnumPrinterDrivers(DWORD dwError, DWORD dwTimes);

// Delivery of a job to a file: once the job's part beside the file is whole
// and flushed, just before it is renamed over the file, pfnBefore is called
// with the part's name (a test may end the process there, as a kill would).
// A null function removes it.
typedef void (*SpoolerJobRenameHook)(void* pvContext, LPCWSTR pszPart);
PLATSPOOL_API void SpoolerSeamBeforeJobRename(SpoolerJobRenameHook pfnBefore, void* pvContext);

// A job's steps: at its start "key made" (its key and descriptor made, the
// key's values not yet written); in its delivery to a file, after each of
// its last steps, "renamed" (the job's file is in place, the spool file
// still there) and "spool file removed" (its key still there). pfnAfter is
// called with the step (a test may end the process there, as a kill
// would). A null function removes it.
typedef void (*SpoolerJobStepHook)(void* pvContext, const char* pszStep);
PLATSPOOL_API void SpoolerSeamAfterJobStep(SpoolerJobStepHook pfnAfter, void* pvContext);
