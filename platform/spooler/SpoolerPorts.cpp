/*
 * Keeps printer ports as registry keys below their monitors' keys, and lists, adds and describes
 * them from there. Data-channel commands enter at AnswerBuiltInMonitor, which picks a helper by
 * monitor, port and command; the helpers read or write the port's key and hand back a Win32 error
 * code. Both add commands go through MonitorOfPort first, so a name held by one monitor is refused
 * to another. The helpers that open keys take no AsSpooler scope themselves and run inside the one
 * their caller opened. MakePortFolder stands apart: it works on the file system and its
 * descriptors, not on the registry.
 */
#include "SpoolerPorts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformSecurity.h"
#include "Registry.h"
#include "SpoolerInternal.h"

using namespace platspool;

namespace {

constexpr char16_t kMonitorsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors";
constexpr char16_t kTcpMonitor[] = u"Standard TCP/IP Port";
constexpr char16_t kLocalMonitor[] = u"Local Port";

std::u16string PortsKeyOf(const std::u16string& monitor) {
  return std::u16string(kMonitorsKey) + u"\\" + monitor + u"\\Ports";
}

// Reads a fixed-size field that need not be terminated: the text ends at the first zero or at cch,
// so a 64-character name that fills its field is read whole and nothing behind it is touched.
std::u16string FixedText(const WCHAR* p, size_t cch) {
  const WCHAR* end = std::find(p, p + cch, WCHAR(0));
  return std::u16string(p, end);
}

// Cuts the text to leave room for the final zero: 20 characters put into a field of 16 become 15
// and the zero. cch must be at least 1, since cch - 1 would wrap at 0. Characters behind the zero
// keep what they held.
void PutFixedText(WCHAR* p, size_t cch, const std::u16string& text) {
  const size_t n = std::min(text.size(), cch - 1);
  std::copy(text.begin(), text.begin() + n, p);
  p[n] = 0;
}

bool IsDottedDigits(const std::u16string& text) {
  return !text.empty() && text.find_first_not_of(u"0123456789.") == std::u16string::npos;
}

// Answers in two steps, as the caller may first ask for the size: "abc" needs (3 + 1) * 2 = 8
// bytes, and that count is set before the buffer is judged. Without a text the count stays
// untouched.
DWORD AnswerText(const std::optional<std::u16string>& text, BYTE* pOutput, DWORD cbOutput, DWORD* pcbNeeded) {
  if (!text) return ERROR_INVALID_PARAMETER;
  const DWORD cb = DWORD((text->size() + 1) * sizeof(WCHAR));
  *pcbNeeded = cb;
  if (pOutput == nullptr || cbOutput < cb) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(pOutput, text->c_str(), cb);
  return ERROR_SUCCESS;
}

DWORD AddTcpPort(const BYTE* pInput, DWORD cbInput) {
  PORT_DATA_1 data{};
  if (pInput == nullptr || cbInput < sizeof(data)) return ERROR_INVALID_PARAMETER;
  // The record is copied out first because the caller's bytes may lie at any alignment.
  std::memcpy(&data, pInput, sizeof(data));
  const std::u16string name = FixedText(data.sztPortName, 64);
  const std::u16string address = FixedText(data.sztHostAddress, 49);
  // cbSize has to be exactly the size of this record, even when the caller's buffer is longer.
  if (name.empty() || address.empty() || data.cbSize != sizeof(data)) return ERROR_INVALID_PARAMETER;
  // The search covers the ports of every monitor, for a port name alone must lead to one monitor.
  if (!plat::MonitorOfPort(name).empty()) return ERROR_ALREADY_EXISTS;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, (PortsKeyOf(kTcpMonitor) + u"\\" + name).c_str(), 0, nullptr, 0,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return ERROR_ACCESS_DENIED;
  SetText(key, u"IPAddress", IsDottedDigits(address) ? address : std::u16string());
  SetText(key, u"HostName", IsDottedDigits(address) ? std::u16string() : address);
  SetDword(key, u"Protocol", data.dwProtocol);
  SetDword(key, u"Version", data.dwVersion);
  SetDword(key, u"PortNumber", data.dwPortNumber);
  SetDword(key, u"SNMP Enabled", data.dwSNMPEnabled);
  SetText(key, u"Queue", FixedText(data.sztQueue, 33));
  RegCloseKey(key);
  return ERROR_SUCCESS;
}

// Builds the port's record from its registry values. The input must be present and at least 132
// bytes long, but its content is not read. A port whose key does not open gives
// ERROR_INVALID_PARAMETER and leaves *pcbNeeded alone.
DWORD TcpPortConfig(const std::u16string& port, const BYTE* pInput, DWORD cbInput, BYTE* pOutput, DWORD cbOutput,
                    DWORD* pcbNeeded) {
  if (pInput == nullptr || cbInput < sizeof(CONFIG_INFO_DATA_1)) return ERROR_INVALID_PARAMETER;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (PortsKeyOf(kTcpMonitor) + u"\\" + port).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return ERROR_INVALID_PARAMETER;
  PORT_DATA_1 data{};
  PutFixedText(data.sztPortName, 64, port);
  // Values missing from the key get a default here, so a port with an empty key still yields a
  // full record.
  data.dwVersion = ReadDword(key, u"Version", 1);
  data.dwProtocol = ReadDword(key, u"Protocol", PROTOCOL_RAWTCP_TYPE);
  data.cbSize = sizeof(data);
  const std::u16string ip = ReadText(key, u"IPAddress").value_or(u"");
  // The host address is the IP address where there is one, else the host name; sztIPAddress below
  // stays empty for a port known by name.
  PutFixedText(data.sztHostAddress, 49, ip.empty() ? ReadText(key, u"HostName").value_or(u"") : ip);
  PutFixedText(data.sztQueue, 33, ReadText(key, u"Queue").value_or(u""));
  PutFixedText(data.sztIPAddress, 16, ip);
  data.dwPortNumber = ReadDword(key, u"PortNumber", 0);
  data.dwSNMPEnabled = ReadDword(key, u"SNMP Enabled", 0);
  RegCloseKey(key);
  *pcbNeeded = sizeof(data);
  if (pOutput == nullptr || cbOutput < sizeof(data)) return ERROR_INSUFFICIENT_BUFFER;
  std::memcpy(pOutput, &data, sizeof(data));
  return ERROR_SUCCESS;
}

// A port that does not open and a value that is not there both come back as nullopt, which
// AnswerText turns into ERROR_INVALID_PARAMETER.
std::optional<std::u16string> TcpPortValue(const std::u16string& port, LPCWSTR valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (PortsKeyOf(kTcpMonitor) + u"\\" + port).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return std::nullopt;
  std::optional<std::u16string> text = ReadText(key, valueName);
  RegCloseKey(key);
  return text;
}

// The input is the bare port name in two-byte characters, with or without a final zero; an odd
// byte count cannot be such text and is refused.
DWORD AddLocalPort(const BYTE* pInput, DWORD cbInput) {
  if (pInput == nullptr || cbInput < 2 || cbInput % 2 != 0) return ERROR_INVALID_PARAMETER;
  std::u16string name(cbInput / 2, u'\0');
  std::memcpy(name.data(), pInput, cbInput);
  // find gives npos when there is no zero, and min then keeps the whole length. For 10 bytes
  // holding "LPT9" and a zero, the 5 characters are cut to 4.
  name.resize(std::min(name.size(), name.find(u'\0')));
  if (name.empty()) return ERROR_INVALID_PARAMETER;
  if (!plat::MonitorOfPort(name).empty()) return ERROR_ALREADY_EXISTS;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, (PortsKeyOf(kLocalMonitor) + u"\\" + name).c_str(), 0, nullptr, 0,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return ERROR_ACCESS_DENIED;
  // No value is written: for a local port the key itself is the whole record.
  RegCloseKey(key);
  return ERROR_SUCCESS;
}

}  // namespace

// Walks the monitors and, within each, its ports. Both counts are zeroed before the level and name
// are judged, so a refused call leaves no stale numbers. Only a null or empty server name is
// accepted.
BOOL EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  CountCall("EnumPortsW");
  if (pcbNeeded == nullptr || pcReturned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *pcbNeeded = 0;
  *pcReturned = 0;
  if (Level != 1 && Level != 2) return Fail(ERROR_INVALID_LEVEL);
  if (pName != nullptr && pName[0] != 0) return Fail(ERROR_INVALID_NAME);
  AsSpooler self;
  // A level 1 entry is a single name pointer. pPortName is the first member of PORT_INFO_2W, so
  // the same local record serves both levels.
  ArrayPacker packer(Level == 2 ? sizeof(PORT_INFO_2W) : sizeof(LPWSTR));
  for (const std::u16string& monitor : SubkeysOf(kMonitorsKey)) {
    for (const std::u16string& port : SubkeysOf(PortsKeyOf(monitor))) {
      PORT_INFO_2W info{};
      info.fPortType = PORT_TYPE_WRITE;
      if (Level == 1) {
        packer.AddEntry(&info, {{&info.pPortName, port}});
        continue;
      }
      // Stays empty when the key does not open or has no description; the port is listed all the
      // same.
      std::optional<std::u16string> description;
      HKEY key = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (PortsKeyOf(monitor) + u"\\" + port).c_str(), 0, KEY_READ, &key) ==
          ERROR_SUCCESS) {
        description = ReadText(key, u"Description");
        RegCloseKey(key);
      }
      packer.AddEntry(&info, {{&info.pPortName, port},
                              {&info.pMonitorName, monitor},
                              {&info.pDescription, description ? description : monitor}});
    }
  }
  return packer.Emit(pPort, cbBuf, pcbNeeded, pcReturned);
}

namespace plat {

namespace {

// Entries are compared place by place, so the same entries in another order count as different.
// The sizes are compared first, which keeps the index valid in both lists.
bool SameEntries(const ObjectSecurity& krA, const ObjectSecurity& krB) {
  if (krA.hasDacl != krB.hasDacl || krA.hasLabel != krB.hasLabel || krA.dacl.size() != krB.dacl.size()) return false;
  for (size_t i = 0; i < krA.dacl.size(); ++i)
    if (krA.dacl[i].type != krB.dacl[i].type || krA.dacl[i].flags != krB.dacl[i].flags ||
        krA.dacl[i].mask != krB.dacl[i].mask || krA.dacl[i].sid != krB.dacl[i].sid)
      return false;
  return true;
}

// A folder already there is the port folder only with the port folder's
// descriptor: one that anybody made first (and may still rename away and
// back, or read in) is given it by an administrator or the system, and
// refused to any other caller (ERROR_ACCESS_DENIED); a link or a file laid
// at the name is no folder (ERROR_ALREADY_EXISTS).
BOOL TakeFolderThere(LPCWSTR pszFolder, const ObjectSecurity& krSecurity) {
  struct stat st;
  const std::string kstrHost = ToHostPath(pszFolder);
  // lstat looks at the name itself and does not follow a link, so a link to a folder fails the
  // S_ISDIR test.
  if (kstrHost.empty() || lstat(kstrHost.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  const std::u16string kName = PlatformSecurity::FileObjectName(pszFolder);
  ObjectSecurity held;
  // A matching descriptor is enough for any caller; who is asking matters only when it would have
  // to be rewritten.
  if (PlatformSecurity::Read(kName, held) && SameEntries(held, krSecurity)) return TRUE;
  const Identity kWho = Identity::Current();
  if (!kWho.IsAdministrator() && !kWho.IsLocalSystem()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return PlatformSecurity::Write(kName, krSecurity) ? TRUE : FALSE;
}

}  // namespace

BOOL MakePortFolder(LPCWSTR pszFolder) {
  if (pszFolder == nullptr || *pszFolder == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ObjectSecurity security;
  // A job's file made here is its maker's; Users' own entry is the folder's alone.
  security.dacl = {{0, 0x3, GENERIC_ALL, u"S-1-5-18"},
                   {0, 0x3, GENERIC_ALL, u"S-1-5-32-544"},
                   {0, 0x9, GENERIC_ALL, u"S-1-3-0"},
                   {0, 0, 0x1200E3, u"S-1-5-32-545"}};
  const std::u16string folder(pszFolder);
  // Makes the folders above, one per backslash. For "C:\a\b" the cut at 2 is the drive and is
  // skipped, and the cut at 4 makes "C:\a". Results are ignored because a folder already there
  // fails too; a parent that is truly missing makes the last step fail.
  for (size_t cut = folder.find(u'\\'); cut != std::u16string::npos; cut = folder.find(u'\\', cut + 1))
    if (cut > 2) CreateDirectoryW(folder.substr(0, cut).c_str(), nullptr);
  if (!CreateDirectoryW(pszFolder, nullptr)) {
    if (GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
    return TakeFolderThere(pszFolder, security);
  }
  if (PlatformSecurity::WriteForNewObject(PlatformSecurity::FileObjectName(pszFolder), security)) return TRUE;
  // The error is kept before the removal can overwrite it, and a zero becomes ERROR_ACCESS_DENIED
  // so that FALSE does not come with a success code.
  const DWORD error = GetLastError() != ERROR_SUCCESS ? GetLastError() : DWORD(ERROR_ACCESS_DENIED);
  RemoveDirectoryW(pszFolder);
  SetLastError(error);
  return FALSE;
}

// Tries to open the port's key below each monitor in turn and returns the first monitor where that
// works. An empty name is answered at once, as it names no port.
std::u16string MonitorOfPort(const std::u16string& portName) {
  if (portName.empty()) return std::u16string();
  AsSpooler self;
  for (const std::u16string& monitor : SubkeysOf(kMonitorsKey)) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (PortsKeyOf(monitor) + u"\\" + portName).c_str(), 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
      RegCloseKey(key);
      return monitor;
    }
  }
  return std::u16string();
}

// The return value only says whether the monitor is one of the two built in; the outcome is in
// *pdwStatus. True with an error status is therefore a final answer, and after false *pdwStatus is
// unchanged.
bool AnswerBuiltInMonitor(const std::u16string& monitor, const std::u16string& port, const std::u16string& command,
                          const BYTE* pInput, DWORD cbInput, BYTE* pOutput, DWORD cbOutput, DWORD* pcbNeeded,
                          DWORD* pdwStatus) {
  if (monitor != kTcpMonitor && monitor != kLocalMonitor) return false;
  AsSpooler self;
  // This stands for whatever no branch below takes: an unknown command, or any command to a single
  // local port.
  DWORD status = ERROR_INVALID_PARAMETER;
  // An empty port name means the monitor's own channel, where adding a port is the one command
  // answered.
  if (port.empty()) {
    if (command == u"AddPort")
      status = monitor == kTcpMonitor ? AddTcpPort(pInput, cbInput) : AddLocalPort(pInput, cbInput);
  } else if (monitor == kTcpMonitor) {
    if (command == u"GetConfigInfo")
      status = TcpPortConfig(port, pInput, cbInput, pOutput, cbOutput, pcbNeeded);
    else if (command == u"HostName" || command == u"IPAddress")
      status = AnswerText(TcpPortValue(port, command.c_str()), pOutput, cbOutput, pcbNeeded);
  }
  *pdwStatus = status;
  return true;
}

}  // namespace plat
