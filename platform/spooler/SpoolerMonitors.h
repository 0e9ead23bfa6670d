#pragma once
// Port monitors and their transceive channel. OpenPrinterW(",XcvMonitor
// <name>") opens a channel to an added monitor; XcvDataW hands it one
// command with its input and collects the monitor's output and status.
//
// A monitor is answered by a handler that the process registers (a broker
// client that forwards to the monitor's own process, or a script in tests).
// The handler learns who asks from the channel: the identity the calling
// thread acts as when XcvDataW is called, never from the command's bytes.
#include <functional>
#include <string>

#include "Identity.h"
#include "PlatspoolExport.h"
#include "Spooler.h"

#ifndef ERROR_PRINT_MONITOR_ALREADY_INSTALLED
#define ERROR_PRINT_MONITOR_ALREADY_INSTALLED 3006L
#endif

typedef struct _MONITOR_INFO_1W {
  LPWSTR pName;
} MONITOR_INFO_1W, *PMONITOR_INFO_1W, *LPMONITOR_INFO_1W;

typedef struct _MONITOR_INFO_2W {
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDLLName;
} MONITOR_INFO_2W, *PMONITOR_INFO_2W, *LPMONITOR_INFO_2W;

// The monitors of the local machine (pName null or empty) at level 1: the
// entries, then their names. ERROR_INSUFFICIENT_BUFFER with *pcbNeeded when
// the buffer is too small.
PLATSPOOL_API BOOL EnumMonitorsW(LPWSTR pName, DWORD Level, LPBYTE pMonitor, DWORD cbBuf, LPDWORD pcbNeeded,
                                 LPDWORD pcReturned);
// Adds a monitor (level 2) whose library lies in the system directory. Only
// administrators (ERROR_ACCESS_DENIED); "Windows x64" only
// (ERROR_INVALID_ENVIRONMENT); the library must exist (ERROR_MOD_NOT_FOUND);
// a name once (ERROR_PRINT_MONITOR_ALREADY_INSTALLED). The maker's monitor,
// added under the broker's name, is answered by the broker
// (PortMonitorBroker.h).
PLATSPOOL_API BOOL AddMonitorW(LPWSTR pName, DWORD Level, LPBYTE pMonitors);
// Removes a monitor: ERROR_UNKNOWN_PRINT_MONITOR when none has the name,
// ERROR_PRINT_MONITOR_IN_USE while a channel to it is open.
PLATSPOOL_API BOOL DeleteMonitorW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pMonitorName);

// The monitor's answer in *pdwStatus; FALSE (with the last error) only when
// the channel or the arguments are bad.
PLATSPOOL_API BOOL XcvDataW(HANDLE hXcv, LPCWSTR pszDataName, LPBYTE pInputData, DWORD cbInputData,
                            LPBYTE pOutputData, DWORD cbOutputData, LPDWORD pcbOutputNeeded, LPDWORD pdwStatus);

namespace plat {

// What a monitor answers to one command: its status; the output bytes go
// into the caller's buffer of cbOutput bytes, *pcbNeeded the count produced
// or asked for.
using XcvHandler = std::function<DWORD(const std::u16string& command, const BYTE* pInput, DWORD cbInput,
                                       BYTE* pOutput, DWORD cbOutput, DWORD* pcbNeeded, const Identity& caller)>;

// Registers the monitor's handler under its name (an empty handler removes it).
PLATSPOOL_API void SetXcvMonitorHandler(const std::u16string& monitorName, XcvHandler handler);
// Tests: while not 0, opening a channel fails with this error.
PLATSPOOL_API void SetXcvOpenErrorForTesting(DWORD dwError);
// Tests: while not 0, EnumMonitorsW, AddMonitorW or DeleteMonitorW fail
// with this error.
PLATSPOOL_API void SetEnumMonitorsErrorForTesting(DWORD dwError);
PLATSPOOL_API void SetAddMonitorErrorForTesting(DWORD dwError);
PLATSPOOL_API void SetDeleteMonitorErrorForTesting(DWORD dwError);
// Tests: the monitors as a fresh machine lists them.
PLATSPOOL_API void ResetMonitorsForTesting();
// Tests: while not 0, XcvDataW fails with this error.
PLATSPOOL_API void SetXcvDataErrorForTesting(DWORD dwError);

// For OpenPrinterW and ClosePrinter: a channel's handle granted the server
// rights `dwAccess`, or null with the last error; true when the handle was a
// channel and is now closed. A built-in monitor adds a port only on a channel
// granted SERVER_ACCESS_ADMINISTER (else the status is ERROR_ACCESS_DENIED).
PLATSPOOL_API bool OpenXcvChannel(const std::u16string& printerName, PHANDLE phXcv, DWORD dwAccess);
PLATSPOOL_API bool CloseXcvChannel(HANDLE hXcv);
// ",XcvMonitor " names a monitor's channel.
PLATSPOOL_API bool IsXcvMonitorName(const std::u16string& printerName);

}  // namespace plat
