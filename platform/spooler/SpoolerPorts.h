#pragma once
// Ports of the spooler stand-in. A port is a key below its monitor's key:
// "SYSTEM\CurrentControlSet\Control\Print\Monitors\<monitor>\Ports\<port>"
// (a "Description" value there is the port's description, else the
// monitor's name). The Standard TCP/IP and Local Port monitors answer their
// data channels themselves: ",XcvMonitor <monitor>" takes "AddPort", and
// ",XcvPort <port>" (also "\\server\,XcvPort <port>", answered from this
// machine's ports) takes "GetConfigInfo", "HostName" and "IPAddress". A port
// of another monitor is answered by that monitor's registered handler.
#include <string>

#include "PlatformTypes.h"
#include "PlatspoolExport.h"
#include "Spooler.h"

#ifndef ERROR_ALREADY_EXISTS
#define ERROR_ALREADY_EXISTS 183L
#endif

typedef struct _PORT_INFO_2W {
  LPWSTR pPortName;
  LPWSTR pMonitorName;
  LPWSTR pDescription;
  DWORD fPortType;
  DWORD Reserved;
} PORT_INFO_2W, *PPORT_INFO_2W, *LPPORT_INFO_2W;

#ifndef PORT_TYPE_WRITE
#define PORT_TYPE_WRITE 0x0001
#endif

// The configuration record of a Standard TCP/IP port (964 bytes).
typedef struct _PORT_DATA_1 {
  WCHAR sztPortName[64];
  DWORD dwVersion;
  DWORD dwProtocol;
  DWORD cbSize;
  DWORD dwReserved;
  WCHAR sztHostAddress[49];
  WCHAR sztSNMPCommunity[33];
  DWORD dwDoubleSpool;
  WCHAR sztQueue[33];
  WCHAR sztIPAddress[16];
  BYTE Reserved[540];
  DWORD dwPortNumber;
  DWORD dwSNMPEnabled;
  DWORD dwSNMPDevIndex;
} PORT_DATA_1, *PPORT_DATA_1;
static_assert(sizeof(PORT_DATA_1) == 964, "PORT_DATA_1 layout");

typedef struct _CONFIG_INFO_DATA_1 {
  BYTE Reserved[128];
  DWORD dwVersion;
} CONFIG_INFO_DATA_1, *PCONFIG_INFO_DATA_1;
static_assert(sizeof(CONFIG_INFO_DATA_1) == 132, "CONFIG_INFO_DATA_1 layout");

#ifndef PROTOCOL_RAWTCP_TYPE
#define PROTOCOL_RAWTCP_TYPE 1
#define PROTOCOL_LPR_TYPE 2
#endif

// Level 2 (level 1 gives the names only): the ports of the local machine,
// monitor by monitor.
PLATSPOOL_API BOOL EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded,
                              LPDWORD pcReturned);

namespace plat {
// Makes a folder for port files (the folders above it too, where missing),
// as the caller, with a port folder's descriptor: administrators and the
// system hold it whole; Users list it, add a file and replace or remove one
// (every job on a port replaces the last), but rename or remove the folder
// nothing; each job's file is its owner's, read by no other user. A folder
// already there becomes the port folder only with that descriptor: given it
// when the caller is an administrator or the system, else FALSE with
// ERROR_ACCESS_DENIED (whoever made it first may rename it, and read what
// it holds); a link or file there is no folder (ERROR_ALREADY_EXISTS).
// FALSE with the last error when the folder cannot be made or given its
// descriptor (a folder made here is removed again then).
PLATSPOOL_API BOOL MakePortFolder(LPCWSTR pszFolder);
// What the port monitor's broker says while it starts (why it could not)
// is held from now on, not said at once: a program that says one line for
// its job (printjob) lets it be said when the job ends well (fSay), and
// drops it when the job failed, whose own line says why.
PLATSPOOL_API void HoldBrokerWords();
PLATSPOOL_API void EndBrokerWordsHold(bool fSay);
// The monitor that serves a port ("" when there is no such port).
PLATSPOOL_API std::u16string MonitorOfPort(const std::u16string& portName);
// A built-in monitor's answer to a data-channel command; false when the
// monitor is not built in.
PLATSPOOL_API bool AnswerBuiltInMonitor(const std::u16string& monitor, const std::u16string& port,
                                        const std::u16string& command,
                                        const BYTE* pInput, DWORD cbInput, BYTE* pOutput, DWORD cbOutput,
                                        DWORD* pcbNeeded,
                                        DWORD* pdwStatus);
}  // namespace plat
