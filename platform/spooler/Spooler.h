#pragma once
#include <string>
#include <vector>
// The print spooler's calls on printers and their printer data. Printers
// live in the machine hive below the key "Printers" of
// "SYSTEM\CurrentControlSet\Control\Print", one key per printer
// (backslashes of a connection's name become commas), with their printer
// data in sub-keys: "PrinterDriverData" for GetPrinterDataW, the named key
// for GetPrinterDataExW. The spooler works as the local system account,
// whoever calls it.
#include <cstddef>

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

typedef struct _PRINTER_INFO_5W {
  LPWSTR pPrinterName;
  LPWSTR pPortName;
  DWORD Attributes;
  DWORD DeviceNotSelectedTimeout;
  DWORD TransmissionRetryTimeout;
} PRINTER_INFO_5W, *PPRINTER_INFO_5W, *LPPRINTER_INFO_5W;

typedef struct _PRINTER_INFO_7W {
  LPWSTR pszObjectGUID;
  DWORD dwAction;
} PRINTER_INFO_7W, *PPRINTER_INFO_7W, *LPPRINTER_INFO_7W;

// Level 8: the printer's global default DEVMODE; level 9: the calling
// user's own default DEVMODE.
typedef struct _PRINTER_INFO_8W {
  LPDEVMODEW pDevMode;
} PRINTER_INFO_8W, *PPRINTER_INFO_8W, *LPPRINTER_INFO_8W;

typedef struct _PRINTER_INFO_9W {
  LPDEVMODEW pDevMode;
} PRINTER_INFO_9W, *PPRINTER_INFO_9W, *LPPRINTER_INFO_9W;

#ifndef DSPRINT_PUBLISH
#define DSPRINT_PUBLISH 0x00000001
#define DSPRINT_UPDATE 0x00000002
#define DSPRINT_UNPUBLISH 0x00000004
#define DSPRINT_REPUBLISH 0x00000008
#define DSPRINT_PENDING 0x80000000
#endif

typedef struct _PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  LPDEVMODEW pDevMode;
  DWORD DesiredAccess;
} PRINTER_DEFAULTSW, *PPRINTER_DEFAULTSW, *LPPRINTER_DEFAULTSW;

#ifndef PRINTER_ALL_ACCESS
#define PRINTER_ACCESS_ADMINISTER 0x00000004
#define PRINTER_ACCESS_USE 0x00000008
#define PRINTER_ALL_ACCESS 0x000F000C
#endif
#ifndef SERVER_ACCESS_ADMINISTER
#define SERVER_ACCESS_ADMINISTER 0x00000001
#endif
#ifndef SERVER_ALL_ACCESS
#define SERVER_ACCESS_ENUMERATE 0x00000002
#define SERVER_ALL_ACCESS 0x000F0003
#endif
// What the generic rights mean for a printer and for a server.
#ifndef PRINTER_READ
#define PRINTER_READ 0x00020008
#define PRINTER_WRITE 0x00020008
#define PRINTER_EXECUTE 0x00020008
#endif
#ifndef SERVER_READ
#define SERVER_READ 0x00020002
#define SERVER_WRITE 0x00020003
#define SERVER_EXECUTE 0x00020002
#endif
#ifndef PRINTER_ATTRIBUTE_SHARED
#define PRINTER_ATTRIBUTE_SHARED 0x00000008
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040
#endif
#ifndef ERROR_UNKNOWN_PRINTER_DRIVER
#define ERROR_UNKNOWN_PRINTER_DRIVER 1797
#endif

typedef struct _DRIVER_INFO_1W {
  LPWSTR pName;
} DRIVER_INFO_1W, *PDRIVER_INFO_1W, *LPDRIVER_INFO_1W;

typedef struct _DRIVER_INFO_2W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
} DRIVER_INFO_2W, *PDRIVER_INFO_2W, *LPDRIVER_INFO_2W;

typedef struct _DRIVER_INFO_3W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;  // NUL-separated, ended by an empty name
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
} DRIVER_INFO_3W, *PDRIVER_INFO_3W, *LPDRIVER_INFO_3W;

// Level 6 adds the driver package's identity to level 3 (pszProvider lies
// at byte offset 128).
typedef struct _DRIVER_INFO_6W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
  LPWSTR pszzPreviousNames;
  FILETIME ftDriverDate;
  ULONGLONG dwlDriverVersion;
  LPWSTR pszMfgName;
  LPWSTR pszOEMUrl;
  LPWSTR pszHardwareID;
  LPWSTR pszProvider;
} DRIVER_INFO_6W, *PDRIVER_INFO_6W, *LPDRIVER_INFO_6W;

// What the spooler tells a driver's UI about an upgrade of its files; both
// levels start with the printer's name.
typedef struct _DRIVER_UPGRADE_INFO_1W {
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
} DRIVER_UPGRADE_INFO_1W, *PDRIVER_UPGRADE_INFO_1W;
typedef struct _DRIVER_UPGRADE_INFO_2W {
  LPWSTR pPrinterName;
  LPWSTR pOldDriverDirectory;
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
  LPWSTR pHelpFile;
  LPWSTR pDependentFiles;
  LPWSTR pMonitorName;
  LPWSTR pDefaultDataType;
  LPWSTR pszzPreviousNames;
} DRIVER_UPGRADE_INFO_2W, *PDRIVER_UPGRADE_INFO_2W;
static_assert(sizeof(LPWSTR) != 8 || offsetof(DRIVER_INFO_6W, pszProvider) == 128, "DRIVER_INFO_6W layout");

typedef struct _PRINTER_ENUM_VALUESW {
  LPWSTR pValueName;
  DWORD cbValueName;
  DWORD dwType;
  LPBYTE pData;
  DWORD cbData;
} PRINTER_ENUM_VALUESW, *PPRINTER_ENUM_VALUESW, *LPPRINTER_ENUM_VALUESW;

// Adds a printer (level 2: name, share name, port, driver and attributes
// are kept) and answers a handle with PRINTER_ALL_ACCESS; null with the last
// error on failure. Adding is for administrators of the server (and the
// spooler's account): others get ERROR_ACCESS_DENIED.
PLATSPOOL_API HANDLE AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter);
// Needs a handle granted DELETE (PRINTER_ALL_ACCESS holds it); otherwise
// ERROR_ACCESS_DENIED and the printer stays.
PLATSPOOL_API BOOL DeletePrinter(HANDLE hPrinter);
// Connects to a printer that another machine shares: pName is
// "\\server\printer". The connection is a printer of this machine whose
// information names the server. Connecting again succeeds. Each user's
// connection is its own: listed (PRINTER_ENUM_CONNECTIONS) for that user.
PLATSPOOL_API BOOL AddPrinterConnectionW(LPWSTR pName);
// A connection is deleted by the user who made it: for another user the name
// is no connection (ERROR_INVALID_PRINTER_NAME) and the connection stays;
// other users' connections to the same printer stay too.
PLATSPOOL_API BOOL DeletePrinterConnectionW(LPWSTR pName);
// The access asked for in PRINTER_DEFAULTSW is granted as asked, except that
// anything beyond PRINTER_ACCESS_USE (and READ_CONTROL) is for
// administrators and the spooler's account only: others get
// ERROR_ACCESS_DENIED. No defaults, or no access asked, grants
// PRINTER_ACCESS_USE. Generic rights are granted as what they mean for a
// printer (GENERIC_READ, _WRITE and _EXECUTE as PRINTER_READ, _WRITE and
// _EXECUTE, GENERIC_ALL as PRINTER_ALL_ACCESS), MAXIMUM_ALLOWED as all the
// caller may have. A port monitor's channel (",XcvMonitor <name>",
// ",XcvPort <port>") is the server's: its generic rights mean SERVER_READ,
// _WRITE, _EXECUTE and SERVER_ALL_ACCESS, and more than SERVER_READ is for
// administrators.
PLATSPOOL_API BOOL OpenPrinterW(LPWSTR pPrinterName, PHANDLE phPrinter, LPVOID pDefault);
PLATSPOOL_API BOOL ClosePrinter(HANDLE hPrinter);
// Levels 2, 4, 5, 7, 8 and 9: the structure, then its DEVMODE, then its
// texts. pServerName is set only for a connection to another machine's
// printer; levels 2 and 8 carry the printer's stored global DEVMODE, level 9
// the calling user's own (null until one is set).
PLATSPOOL_API BOOL GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded);
// Levels 2 (share, port, driver, comment, location, attributes, global
// DEVMODE), 5 (port, attributes), 7 (directory publishing) and 9 (the calling
// user's DEVMODE); Command must be 0. Levels 2, 5 and 7 need a handle opened
// with PRINTER_ACCESS_ADMINISTER; a DEVMODE whose size fields do not hold
// together is ERROR_INVALID_PARAMETER.
#ifndef PRINTER_ENUM_LOCAL
#define PRINTER_ENUM_DEFAULT 0x00000001
#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ENUM_NAME 0x00000008
#define PRINTER_ENUM_NETWORK 0x00000040
#endif
#ifndef PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST
#define PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST 0x00000200
#endif
#ifndef PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS
#define PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS 0x00000100
#endif

// Levels 1, 2 and 4 of the printers the flags ask for: PRINTER_ENUM_LOCAL
// this machine's own printers, PRINTER_ENUM_CONNECTIONS the calling user's
// connections, PRINTER_ENUM_NAME with "\\server" the printers that server
// shares (the simulated servers share this machine's local printers);
// PRINTER_ENUM_NETWORK adds nothing (no browse list). Level 2 entries carry
// no DEVMODE. ERROR_INSUFFICIENT_BUFFER with the size when the buffer is
// small.
PLATSPOOL_API BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                                 LPDWORD pcbNeeded, LPDWORD pcReturned);
// The calling user's default printer (by name); GetDefaultPrinterW gives it
// back (ERROR_FILE_NOT_FOUND when none is set).
PLATSPOOL_API BOOL SetDefaultPrinterW(LPCWSTR pszPrinter);
PLATSPOOL_API BOOL GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer);

// Levels 2, 5, 7 and 8 (the global default DEVMODE, required) need the
// right to administer the printer; level 9, the caller's own DEVMODE, does
// not.
PLATSPOOL_API BOOL SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command);
// The names of the sub-keys of a printer-data key: NUL-terminated, ended by
// an empty name. ERROR_MORE_DATA with the size needed when the buffer is
// small, ERROR_FILE_NOT_FOUND for a missing key.
PLATSPOOL_API DWORD EnumPrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName, LPWSTR pSubkey, DWORD cbSubkey,
                                    LPDWORD pcbSubkey);

// Installs a driver (levels 2, 3 and 6) for the environment "Windows x64"; the
// file paths are kept as given. Installing the same name again replaces it.
// For administrators of the server only, as AddPrinterW.
PLATSPOOL_API BOOL AddPrinterDriverW(LPWSTR pName, DWORD Level, LPBYTE pDriverInfo);
// The driver of a printer, levels 1, 2, 3 and 6; ERROR_UNKNOWN_PRINTER_DRIVER
// when the printer's driver is not installed.
PLATSPOOL_API BOOL GetPrinterDriverW(HANDLE hPrinter, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                                     DWORD cbBuf, LPDWORD pcbNeeded);
// The installed drivers at levels 1, 2, 3 and 6, for an environment: null or
// "Windows x64" (this machine's), "all" (every environment; here only
// "Windows x64" has drivers), or another known environment (none
// installed). ERROR_INVALID_ENVIRONMENT for an unknown name.
PLATSPOOL_API BOOL EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                                       DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);
// Level 1: the folder of the printer drivers of this machine (below the
// system folder), or "\\server\print$\x64" for a server.
PLATSPOOL_API BOOL GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level,
                                              LPBYTE pDriverDirectory, DWORD cbBuf, LPDWORD pcbNeeded);
// The same in the ANSI code page; the size needed counts bytes of that text.
PLATSPOOL_API BOOL GetPrinterDriverDirectoryA(LPSTR pName, LPSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory,
                                              DWORD cbBuf, LPDWORD pcbNeeded);

typedef struct _PRINTPROCESSOR_INFO_1W {
  LPWSTR pName;
} PRINTPROCESSOR_INFO_1W, *PPRINTPROCESSOR_INFO_1W, *LPPRINTPROCESSOR_INFO_1W;

// Registers a print processor of the local machine for "Windows x64" (the
// library's path is kept as given).
PLATSPOOL_API BOOL AddPrintProcessorW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pPathName,
                                      LPWSTR pPrintProcessorName);
// Level 1: the print processors of the local machine, in the order they were
// added; a fresh machine lists none. ERROR_INSUFFICIENT_BUFFER with the size
// when the buffer is small.
PLATSPOOL_API BOOL EnumPrintProcessorsW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo,
                                        DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);

#ifndef DC_BINS
#define DC_BINS 6
#define DC_BINNAMES 12
#endif
// The driver's paper extents: width in the low, length in the high 16 bits.
#ifndef DC_MINEXTENT
#define DC_MINEXTENT 4
#endif
#ifndef DC_MAXEXTENT
#define DC_MAXEXTENT 5
#endif
// The most copies of a job the printer makes.
#ifndef DC_COPIES
#define DC_COPIES 18
#endif

// The driver's answer to a capability of a printer. The spooler's own:
// DC_BINS (16-bit bin numbers) and DC_BINNAMES (24 characters per bin) from
// the bins stored for the printer (SpoolerSeamSetPrinterBins), none by
// default; the count, also without an output buffer; -1 for an unknown
// printer or capability. For a driver the core UI driver loaded in the
// process serves (SpoolerSetCoreDriverUiDeviceCapabilities), every index is
// then the driver's answer given the spooler's own. Other capabilities are
// the driver's answer where a test set one
// (SpoolerSeamSetDriverCapabilitiesAnswer), before any other.
PLATSPOOL_API int DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                                      const DEVMODEW* pDevMode);

namespace plat {
constexpr DWORD kcbDeviceCapabilitiesRoomUnknown = 0xFFFFFFFFu;
// DeviceCapabilitiesW that also tells the driver how many bytes pOutput
// holds, so that an answer that grew since the caller counted is refused
// by the driver instead of overrunning the buffer.
PLATSPOOL_API int DeviceCapabilitiesWithRoom(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                                             DWORD cbOutput, const DEVMODEW* pDevMode);
}  // namespace plat

// DocumentPropertiesW modes.
#ifndef DM_OUT_BUFFER
#define DM_UPDATE 1
#define DM_COPY 2
#define DM_OUT_BUFFER DM_COPY
#define DM_PROMPT 4
#define DM_IN_PROMPT DM_PROMPT
#define DM_MODIFY 8
#define DM_IN_BUFFER DM_MODIFY
#endif
// The printer driver's DEVMODE calls, answered by the driver where a test
// set one (SpoolerSeamSetDriverDocumentPropertiesAnswer), else by the core
// UI driver loaded in the process for a driver it serves
// (SpoolerSetCoreDriverUi), else as a driver whose DEVMODE is the printer's
// default one (level 8; a bare public part without one): mode 0 gives its size; DM_OUT_BUFFER writes a copy of it,
// with DM_IN_BUFFER merged over it the input's public fields (device name
// and sizes kept) and, when the input's dmDriverExtra is the driver's, its
// private bytes; IDOK (1). Prompting modes give -1 (ERROR_NOT_SUPPORTED),
// an unknown printer -1 (ERROR_INVALID_HANDLE).
PLATSPOOL_API LONG DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pDevModeOutput,
                                       DEVMODEW* pDevModeInput, DWORD fMode);

// The core UI driver's DocumentPropertiesW: *pfServed false when the
// printer's driver is not one it serves (the spooler answers then). The
// core-driver library registers itself when it loads; null unregisters.
typedef LONG (*SpoolerCoreDriverUiDocumentProperties)(HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pDevModeOutput,
                                                      DEVMODEW* pDevModeInput, DWORD fMode, BOOL* pfServed);
PLATSPOOL_API void SpoolerSetCoreDriverUi(SpoolerCoreDriverUiDocumentProperties pfnDocumentProperties);

// The core UI driver's DeviceCapabilitiesW: the answer of the printer's
// driver (its UI plug-in) to the index, given iOld, the spooler's own
// answer (the core driver's value); cbOutput as for
// DeviceCapabilitiesWithRoom. *pfServed false when the printer's driver is
// not one it serves (the spooler's answer stands then). The core-driver
// library registers itself when it loads; null unregisters.
typedef int (*SpoolerCoreDriverUiDeviceCapabilities)(LPCWSTR pDevice, WORD fwCapability, LPWSTR pOutput,
                                                     DWORD cbOutput, const DEVMODEW* pDevMode, int iOld,
                                                     BOOL* pfServed);
PLATSPOOL_API void SpoolerSetCoreDriverUiDeviceCapabilities(SpoolerCoreDriverUiDeviceCapabilities pfnDeviceCapabilities);

// The printer events the spooler hands to a printer's driver (the core UI
// driver's DrvPrinterEvent and DrvUpgradePrinter): a printer added
// (PRINTER_EVENT_INITIALIZE) or about to be deleted (PRINTER_EVENT_DELETE),
// a connection added (PRINTER_EVENT_ADD_CONNECTION) or about to be deleted
// (PRINTER_EVENT_DELETE_CONNECTION), and the driver of a printer replaced by
// AddPrinterDriverW of its name (an upgrade, level 1). *pfServed false when
// the printer's driver is not one the core driver serves. The core-driver
// library registers itself when it loads; null unregisters. The events of a
// local printer and its upgrade run where the spooler runs: only in a
// process that is the spooler (plat::ProcessKind::Spooler); those of a
// connection in the process that makes or removes it.
#define PRINTER_EVENT_ADD_CONNECTION 1
#define PRINTER_EVENT_DELETE_CONNECTION 2
#define PRINTER_EVENT_INITIALIZE 3
#define PRINTER_EVENT_DELETE 4
#define PRINTER_EVENT_FLAG_NO_UI 0x00000001
typedef BOOL (*SpoolerCoreDriverUiPrinterEvent)(LPCWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam,
                                                BOOL* pfServed);
typedef BOOL (*SpoolerCoreDriverUiUpgradePrinter)(DWORD dwLevel, LPBYTE pDriverUpgradeInfo, BOOL* pfServed);
PLATSPOOL_API void SpoolerSetCoreDriverUiPrinterEvents(SpoolerCoreDriverUiPrinterEvent pfnPrinterEvent,
                                                       SpoolerCoreDriverUiUpgradePrinter pfnUpgradePrinter);
// The events handed to a driver the core driver serves since the last call,
// each as "<event>:<printer>" ("upgrade:<printer>" for an upgrade); for tests.
PLATSPOOL_API std::vector<std::u16string> SpoolerTakeDeliveredPrinterEvents();

// The printer's properties, shown as its driver's sheets: the core UI driver
// loaded in the process answers for a driver it serves (TRUE once the sheets
// closed); otherwise FALSE with ERROR_NOT_SUPPORTED, an unknown printer
// FALSE with ERROR_INVALID_HANDLE.
PLATSPOOL_API BOOL PrinterPropertiesW(HWND hWnd, HANDLE hPrinter);
typedef BOOL (*SpoolerCoreDriverUiPrinterProperties)(HWND hWnd, HANDLE hPrinter, BOOL* pfServed);
PLATSPOOL_API void SpoolerSetCoreDriverUiPrinterProperties(SpoolerCoreDriverUiPrinterProperties pfnPrinterProperties);

// The printer-data calls answer a result code: ERROR_FILE_NOT_FOUND for a
// missing key or value, ERROR_MORE_DATA with the size needed when the buffer
// is too small. Under the key "DsDriver" the value "printLanguage" is what
// the spooler publishes of the printer's driver (a multi-string). A handle
// keeps the keys it read open until it is closed. Setting and deleting need a
// handle granted PRINTER_ACCESS_ADMINISTER: with less they answer
// ERROR_ACCESS_DENIED and change nothing. A connection to one of this
// machine's queues reaches that queue's printer data (reads, enumerations
// and, for an administering handle, writes), as its server answers them.
PLATSPOOL_API DWORD GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData,
                                    DWORD nSize, LPDWORD pcbNeeded);
PLATSPOOL_API DWORD SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData,
                                    DWORD cbData);
PLATSPOOL_API DWORD GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType,
                                      LPBYTE pData, DWORD nSize, LPDWORD pcbNeeded);
PLATSPOOL_API DWORD SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type,
                                      LPBYTE pData, DWORD cbData);
// The values of a printer-data key: the records first, then each name with
// its data. ERROR_MORE_DATA with the size and the number of values when the
// buffer is small.
PLATSPOOL_API DWORD EnumPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPBYTE pEnumValues, DWORD cbEnumValues,
                                       LPDWORD pcbEnumValues, LPDWORD pnEnumValues);
PLATSPOOL_API DWORD DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName);
PLATSPOOL_API DWORD DeletePrinterDataW(HANDLE hPrinter, LPWSTR pValueName);

// --- Jobs. A job belongs to the identity that started it; its record is
// handed and changed only for that owner, the spooler's own account and
// administrators (ERROR_ACCESS_DENIED otherwise). An unknown job id gives
// ERROR_INVALID_PARAMETER.
typedef struct _DOC_INFO_1W {
  LPWSTR pDocName;
  LPWSTR pOutputFile;
  LPWSTR pDatatype;
} DOC_INFO_1W, *PDOC_INFO_1W, *LPDOC_INFO_1W;

typedef struct _JOB_INFO_1W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pDatatype;
  LPWSTR pStatus;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD TotalPages;
  DWORD PagesPrinted;
  SYSTEMTIME Submitted;
} JOB_INFO_1W, *PJOB_INFO_1W, *LPJOB_INFO_1W;

typedef struct _JOB_INFO_2W {
  DWORD JobId;
  LPWSTR pPrinterName;
  LPWSTR pMachineName;
  LPWSTR pUserName;
  LPWSTR pDocument;
  LPWSTR pNotifyName;
  LPWSTR pDatatype;
  LPWSTR pPrintProcessor;
  LPWSTR pParameters;
  LPWSTR pDriverName;
  LPDEVMODEW pDevMode;
  LPWSTR pStatus;
  PSECURITY_DESCRIPTOR pSecurityDescriptor;
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD TotalPages;
  DWORD Size;
  SYSTEMTIME Submitted;
  DWORD Time;
  DWORD PagesPrinted;
} JOB_INFO_2W, *PJOB_INFO_2W, *LPJOB_INFO_2W;

// Starts a job of the calling identity (level 1; the data type "RAW" unless
// given) with an empty spool file; its id, or 0 with the last error (and no
// job).
PLATSPOOL_API DWORD StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo);

#ifndef ERROR_SPL_NO_STARTDOC
#define ERROR_SPL_NO_STARTDOC 3003L
#endif
// The document the handle started: its pages and its bytes, appended to the
// job's spool file in order. Without a started document
// ERROR_SPL_NO_STARTDOC (ERROR_INVALID_HANDLE for a handle not open).
PLATSPOOL_API BOOL StartPagePrinter(HANDLE hPrinter);
PLATSPOOL_API BOOL EndPagePrinter(HANDLE hPrinter);
PLATSPOOL_API BOOL WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
// Records the job's page count ("TotalPages") and size, and ends the document.
// The completed job goes to its port unless it is paused: a document started
// with an output file (DOC_INFO_1W.pOutputFile) is printed to that file on
// any port, as printing to a file does; otherwise a port whose name is a path
// ("C:\\...", "\\\\server\\...") gets that file; each is written anew with
// the job's bytes. Other ports, and "FILE:" without an output file, keep the
// job in the queue. A port
// that cannot be written leaves the job undelivered and EndDocPrinter fails
// with the file error (the job stays for a retry by JOB_CONTROL_RESUME). A
// job whose bytes did not all reach its spool file (its disk full) fails the
// end with that error and leaves the queue with its spool file.
PLATSPOOL_API BOOL EndDocPrinter(HANDLE hPrinter);
// Ends the handle's document and removes its job and spool file: nothing of
// it reaches the port.
PLATSPOOL_API BOOL AbortPrinter(HANDLE hPrinter);
// Levels 1 and 2: the structure, then its texts; ERROR_INSUFFICIENT_BUFFER
// with the size needed when the buffer is small. Submitted is in UTC.
PLATSPOOL_API BOOL GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded);
// Level 2 with command 0 sets the job's parameters text (pParameters, null
// for none); level 1 with command 0 the document name (pDocument); command
// JOB_CONTROL_DELETE removes the job (its data first, which goes even when a
// full disk keeps its entry); JOB_CONTROL_PAUSE holds it (a paused
// job that completes waits in the queue), JOB_CONTROL_RESUME lets it go (a
// completed job then goes to its port). The other fields are the spooler's.
#define JOB_CONTROL_PAUSE 1
#define JOB_CONTROL_RESUME 2
#define JOB_CONTROL_DELETE 5
#define JOB_STATUS_PAUSED 0x00000001u
#define JOB_STATUS_PRINTED 0x00000080u
PLATSPOOL_API BOOL SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command);

namespace plat {
// The bytes spooled for the job so far, as the print processor reads them;
// only for the job's owner, an administrator or the system (GetJobW's rule):
// others get ERROR_ACCESS_DENIED, a job no printer has ERROR_INVALID_PARAMETER.
PLATSPOOL_API BOOL ReadJobData(DWORD dwJobId, std::vector<BYTE>* pData);
// The file the job's port wrote (a Windows path); FALSE while the job has
// not reached a file port (paused, not completed, or another kind of port).
PLATSPOOL_API BOOL GetJobPortOutput(HANDLE hPrinter, DWORD dwJobId, std::u16string* pPath);
// The parts beside jobs' files that this process writes are said through
// plat::SetPartFileNotice (PlatformFiles.h).
// Every SetJobW fails with this error, changing nothing, until it is set
// back to 0 (as spoolers that do not take job changes answer).
PLATSPOOL_API void SetJobFailureForTesting(DWORD dwError);
// Every SetPrinterDataExW of the value (any key, any printer) fails with
// dwError, writing nothing, until an empty name puts it back (as a spooler
// whose registry is full answers).
PLATSPOOL_API void SetPrinterDataFailureForTesting(const std::u16string& krstrValueName, DWORD dwError);
// The job's submission time (UTC), as the spooler would have recorded it.
PLATSPOOL_API BOOL SetJobSubmittedForTesting(HANDLE hPrinter, DWORD dwJobId, const SYSTEMTIME& krstSubmitted);
// The next dwTimes GetJobW calls that offer a large enough buffer fail with
// dwError (a job deleted between the size query and the read).
PLATSPOOL_API void FailGetJobReadForTesting(DWORD dwError, DWORD dwTimes);
}  // namespace plat
