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
// Tests: while not 0, XcvDataW fails with this error.
PLATSPOOL_API void SetXcvDataErrorForTesting(DWORD dwError);

// For OpenPrinterW and ClosePrinter: a channel's handle, or null with the
// last error; true when the handle was a channel and is now closed.
PLATSPOOL_API bool OpenXcvChannel(const std::u16string& printerName, PHANDLE phXcv);
PLATSPOOL_API bool CloseXcvChannel(HANDLE hXcv);
// ",XcvMonitor " names a monitor's channel.
PLATSPOOL_API bool IsXcvMonitorName(const std::u16string& printerName);

}  // namespace plat
