/*
 * Keeps a process-wide list of port monitors and carries commands from open channels to whatever
 * answers for the monitor. Opening turns a printer name into a channel record and a number used as
 * its handle; each later command looks that number up, then goes to the handler registered under
 * the monitor's name or, without one, to the built-in answers. The list, handlers and channels
 * share one mutex, and commands are run after it is released. A channel must be closed before its
 * monitor can be deleted.
 */
#include "SpoolerMonitors.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformSystemInfo.h"
#include "PortMonitorBroker.h"
#include "SpoolerInternal.h"
#include "SpoolerPorts.h"
#include "WideString.h"

namespace {

constexpr char16_t kXcvMonitor[] = u",XcvMonitor ";
constexpr char16_t kXcvPort[] = u",XcvPort ";

// Stores the monitor by name, not by handler, so a handler registered or removed later takes
// effect on a channel already open.
struct Channel {
  std::u16string monitor;
  std::u16string port;  // empty for a monitor's own channel
  DWORD access = 0;     // the server rights the channel was granted
};

struct AddedMonitor {
  std::u16string environment;
  std::u16string library;
};

const std::map<std::u16string, AddedMonitor> kBuiltIn = {
    {u"Local Port", {u"Windows x64", u"localspl.dll"}},
    {u"Standard TCP/IP Port", {u"Windows x64", u"tcpmon.dll"}},
};

// The lock guards every other member. It is not recursive, so a function holding it must not call
// another one that takes it.
struct Monitors {
  std::mutex lock;
  std::map<std::u16string, AddedMonitor> added = kBuiltIn;
  // Keyed by exact spelling and independent of the added list: a name with a handler can be opened
  // even if it was never added.
  std::map<std::u16string, plat::XcvHandler> handlers;
  std::map<uintptr_t, Channel> channels;
  // Handle values rise by 4 and are not handed out again after a close: 0x7C000, then 0x7C004. A
  // stale handle therefore does not reach a newer channel.
  uintptr_t next = 0x7C000;
};

// Allocated once and never deleted, so the state stays usable while other static objects are
// destroyed at exit.
Monitors& TheMonitors() {
  static Monitors* p = new Monitors;
  return *p;
}

// Forced errors for tests, where 0 means none. They are atomic because they are read without the
// monitors' lock.
std::atomic<DWORD> g_enumError{0};
std::atomic<DWORD> g_addError{0};
std::atomic<DWORD> g_deleteError{0};
std::atomic<DWORD> g_openError{0};
std::atomic<DWORD> g_dataError{0};

bool IsLocal(LPCWSTR pName) { return pName == nullptr || pName[0] == 0; }

using platspool::CheckServerAccess;
using platspool::Fail;

// The map orders names by exact spelling, so a match that ignores case needs a walk through all of
// them. Call it with the lock held and use the iterator only while holding it.
std::map<std::u16string, AddedMonitor>::iterator FindMonitor(Monitors& m, const std::u16string& name) {
  for (auto it = m.added.begin(); it != m.added.end(); ++it)
    if (lstrcmpiW(it->first.c_str(), name.c_str()) == 0) return it;
  return m.added.end();
}

}  // namespace

BOOL EnumMonitorsW(LPWSTR pName, DWORD Level, LPBYTE pMonitor, DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (pcbNeeded == nullptr || pcReturned == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  *pcbNeeded = 0;
  *pcReturned = 0;
  if (Level != 1) return Fail(ERROR_INVALID_LEVEL);
  if (!IsLocal(pName)) return Fail(ERROR_INVALID_NAME);
  if (const DWORD dwError = g_enumError.load()) return Fail(dwError);
  // Names are copied under the lock so that the size computed and the text written below agree
  // even if another thread adds a monitor meanwhile. The list can still change between a caller's
  // sizing call and its next one.
  std::vector<std::u16string> names;
  {
    Monitors& m = TheMonitors();
    std::lock_guard<std::mutex> guard(m.lock);
    for (const auto& entry : m.added) names.push_back(entry.first);
  }
  // Room for the fixed entries, then each name with its terminator. With the two built-in monitors
  // and 8-byte pointers: 2 * 8 + (11 + 21) * 2 = 80 bytes.
  size_t cb = names.size() * sizeof(MONITOR_INFO_1W);
  for (const auto& name : names) cb += (name.size() + 1) * sizeof(WCHAR);
  *pcbNeeded = static_cast<DWORD>(cb);
  if (pMonitor == nullptr || cbBuf < cb) return Fail(ERROR_INSUFFICIENT_BUFFER);
  auto* entries = reinterpret_cast<MONITOR_INFO_1W*>(pMonitor);
  // Text starts right after the last entry, and each pName points into the caller's own buffer, so
  // the names live as long as that buffer does.
  auto* text = reinterpret_cast<WCHAR*>(pMonitor + names.size() * sizeof(MONITOR_INFO_1W));
  for (size_t i = 0; i < names.size(); ++i) {
    std::copy(names[i].begin(), names[i].end(), text);
    text[names[i].size()] = 0;
    entries[i].pName = text;
    text += names[i].size() + 1;
  }
  *pcReturned = static_cast<DWORD>(names.size());
  return TRUE;
}

BOOL AddMonitorW(LPWSTR pName, DWORD Level, LPBYTE pMonitors) {
  if (Level != 2) return Fail(ERROR_INVALID_LEVEL);
  const auto* info = reinterpret_cast<const MONITOR_INFO_2W*>(pMonitors);
  if (info == nullptr || info->pName == nullptr || info->pName[0] == 0 || info->pDLLName == nullptr ||
      info->pDLLName[0] == 0)
    return Fail(ERROR_INVALID_PARAMETER);
  if (!IsLocal(pName)) return Fail(ERROR_INVALID_NAME);
  if (const DWORD dwError = g_addError.load()) return Fail(dwError);
  if (const DWORD dwDenied = CheckServerAccess(SERVER_ACCESS_ADMINISTER)) return Fail(dwDenied);
  if (info->pEnvironment == nullptr || lstrcmpiW(info->pEnvironment, u"Windows x64") != 0)
    return Fail(ERROR_INVALID_ENVIRONMENT);
  const std::u16string library(info->pDLLName);
  // The library must be a bare file name, since it is appended to the system directory:
  // "tcpmon.dll" passes, "sub\tcpmon.dll" is refused.
  if (library.find_first_of(u"\\/:") != std::u16string::npos) return Fail(ERROR_INVALID_PARAMETER);
  WCHAR system[MAX_PATH] = {};
  const UINT cch = GetSystemDirectoryW(system, MAX_PATH);
  // On a short buffer the call returns the size it needs, not a length written. Using that as a
  // length would read past the array.
  if (cch == 0 || cch >= MAX_PATH) return Fail(ERROR_PATH_NOT_FOUND);
  const std::u16string path = std::u16string(system, cch) + u"\\" + library;
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return Fail(ERROR_MOD_NOT_FOUND);
  const std::u16string name(info->pName);
  {
    Monitors& m = TheMonitors();
    std::lock_guard<std::mutex> guard(m.lock);
    // Lookup and insertion happen under one lock, so two threads adding the same name cannot both
    // succeed. Names differing only in case count as the same.
    if (FindMonitor(m, name) != m.added.end()) return Fail(ERROR_PRINT_MONITOR_ALREADY_INSTALLED);
    m.added[name] = AddedMonitor{info->pEnvironment, library};
  }
  // The maker's loader starts the monitor: here the broker answers for it.
  if (name == plat::PortMonitorBroker::MonitorName()) plat::PortMonitorBroker::Install();
  return TRUE;
}

BOOL DeleteMonitorW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pMonitorName) {
  if (pMonitorName == nullptr || pMonitorName[0] == 0) return Fail(ERROR_INVALID_PARAMETER);
  if (!IsLocal(pName)) return Fail(ERROR_INVALID_NAME);
  if (pEnvironment != nullptr && pEnvironment[0] != 0 && lstrcmpiW(pEnvironment, u"Windows x64") != 0)
    return Fail(ERROR_INVALID_ENVIRONMENT);
  if (const DWORD dwError = g_deleteError.load()) return Fail(dwError);
  if (const DWORD dwDenied = CheckServerAccess(SERVER_ACCESS_ADMINISTER)) return Fail(dwDenied);
  std::u16string name;
  {
    Monitors& m = TheMonitors();
    std::lock_guard<std::mutex> guard(m.lock);
    auto it = FindMonitor(m, pMonitorName);
    if (it == m.added.end()) return Fail(ERROR_UNKNOWN_PRINT_MONITOR);
    // Takes the stored spelling, because channels and handlers are compared exactly while the
    // caller's name may differ in case. It must be a copy: erasing the entry destroys the key.
    name = it->first;
    for (const auto& channel : m.channels)
      if (channel.second.monitor == name) return Fail(ERROR_PRINT_MONITOR_IN_USE);
    m.added.erase(it);
    m.handlers.erase(name);
  }
  return TRUE;
}

BOOL XcvDataW(HANDLE hXcv, LPCWSTR pszDataName, LPBYTE pInputData, DWORD cbInputData, LPBYTE pOutputData,
              DWORD cbOutputData, LPDWORD pcbOutputNeeded, LPDWORD pdwStatus) {
  platspool::CountCall("XcvDataW");
  if (pszDataName == nullptr || pcbOutputNeeded == nullptr || pdwStatus == nullptr ||
      (pInputData == nullptr && cbInputData != 0) || (pOutputData == nullptr && cbOutputData != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Handler and channel are copied out so the command runs without the lock. A slow handler does
  // not block other channels, and closing the channel meanwhile does not disturb this call.
  plat::XcvHandler handler;
  Channel open;
  bool fOpen = false;
  {
    Monitors& m = TheMonitors();
    std::lock_guard<std::mutex> guard(m.lock);
    auto channel = m.channels.find(reinterpret_cast<uintptr_t>(hXcv));
    if (channel != m.channels.end()) {
      fOpen = true;
      open = channel->second;
      auto it = m.handlers.find(channel->second.monitor);
      if (it != m.handlers.end()) handler = it->second;
    }
  }
  // A registered handler takes precedence, even over a built-in monitor's own answers. An unknown
  // handle skips this block and ends in ERROR_INVALID_HANDLE, as does a command the built-in
  // answers do not take.
  if (fOpen && !handler) {
    if (const DWORD dwError = g_dataError.load()) {
      SetLastError(dwError);
      return FALSE;
    }
    *pcbOutputNeeded = 0;
    // Adding a port changes the server: the channel must have been opened to administer it.
    if (kBuiltIn.count(open.monitor) != 0 && std::u16string_view(pszDataName) == u"AddPort" &&
        (open.access & SERVER_ACCESS_ADMINISTER) == 0) {
      *pdwStatus = ERROR_ACCESS_DENIED;
      return TRUE;
    }
    if (plat::AnswerBuiltInMonitor(open.monitor, open.port, pszDataName, pInputData, cbInputData, pOutputData,
                                   cbOutputData, pcbOutputNeeded, pdwStatus))
      return TRUE;
  }
  if (!handler) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (const DWORD dwError = g_dataError.load()) {
    SetLastError(dwError);
    return FALSE;
  }
  *pcbOutputNeeded = 0;
  *pdwStatus = handler(std::u16string(pszDataName), pInputData, cbInputData, pOutputData, cbOutputData,
                       pcbOutputNeeded, plat::Identity::Current());
  return TRUE;
}

namespace plat {

void SetXcvMonitorHandler(const std::u16string& monitorName, XcvHandler handler) {
  // The handler replaced goes after the lock: its end may wait for a broker
  // that is ending, and no other channel waits with it.
  XcvHandler replaced;
  // Locals are destroyed in reverse order, so the guard declared after the replaced handler
  // releases the lock before that handler is destroyed. Keep this order.
  Monitors& m = TheMonitors();
  std::lock_guard<std::mutex> guard(m.lock);
  // Indexing creates an empty entry for a new name. An empty handler must therefore erase it, or
  // opening a channel would find the name and accept it.
  XcvHandler& rHeld = m.handlers[monitorName];
  replaced = std::move(rHeld);
  if (handler)
    rHeld = std::move(handler);
  else
    m.handlers.erase(monitorName);
}

void SetXcvOpenErrorForTesting(DWORD dwError) { g_openError.store(dwError); }

void SetEnumMonitorsErrorForTesting(DWORD dwError) { g_enumError.store(dwError); }

void SetAddMonitorErrorForTesting(DWORD dwError) { g_addError.store(dwError); }

void SetDeleteMonitorErrorForTesting(DWORD dwError) { g_deleteError.store(dwError); }

void ResetMonitorsForTesting() {
  Monitors& m = TheMonitors();
  std::lock_guard<std::mutex> guard(m.lock);
  // Must run before the list is restored, since it reads the added names from it. Handlers of
  // built-in monitors and of names never added stay, as do open channels.
  for (const auto& entry : m.added)
    if (kBuiltIn.count(entry.first) == 0) m.handlers.erase(entry.first);
  m.added = kBuiltIn;
  g_enumError.store(0);
  g_addError.store(0);
  g_deleteError.store(0);
}

void SetXcvDataErrorForTesting(DWORD dwError) { g_dataError.store(dwError); }

bool IsXcvMonitorName(const std::u16string& printerName) {
  // Only a first test: a port marker anywhere in the name counts here, while opening also checks
  // what stands before it.
  return printerName.rfind(kXcvMonitor, 0) == 0 || printerName.find(kXcvPort) != std::u16string::npos;
}

bool OpenXcvChannel(const std::u16string& printerName, PHANDLE phXcv, DWORD dwAccess) {
  *phXcv = nullptr;
  Channel channel;
  channel.access = dwAccess;
  // ",XcvPort <port>", alone or after a server's name "\\server\": the
  // server's ports are this machine's.
  const size_t portAt = printerName.find(kXcvPort);
  // Examples: ",XcvMonitor Local Port" gives the monitor "Local Port". In "\\server\,XcvPort
  // COM1:" the marker is at 9, after a backslash, so the port is "COM1:" and its monitor is looked
  // up. "Office,XcvPort COM1:" fits neither form, leaving the monitor empty and the open refused.
  if (printerName.rfind(kXcvMonitor, 0) == 0) {
    channel.monitor = printerName.substr(std::char_traits<char16_t>::length(kXcvMonitor));
  } else if (portAt != std::u16string::npos &&
             (portAt == 0 || (printerName.rfind(u"\\\\", 0) == 0 && printerName[portAt - 1] == u'\\'))) {
    channel.port = printerName.substr(portAt + std::char_traits<char16_t>::length(kXcvPort));
    channel.monitor = MonitorOfPort(channel.port);
  }
  if (const DWORD dwError = g_openError.load()) {
    SetLastError(dwError);
    return false;
  }
  Monitors& m = TheMonitors();
  std::lock_guard<std::mutex> guard(m.lock);
  // A built-in monitor needs no handler, but it must still be in the list: once deleted, it can be
  // opened only if a handler is registered under its name.
  const bool fBuiltIn = kBuiltIn.count(channel.monitor) != 0 && FindMonitor(m, channel.monitor) != m.added.end();
  if (channel.monitor.empty() || (m.handlers.find(channel.monitor) == m.handlers.end() && !fBuiltIn)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  const uintptr_t value = m.next;
  m.next += 4;
  m.channels[value] = channel;
  *phXcv = reinterpret_cast<HANDLE>(value);
  return true;
}

bool CloseXcvChannel(HANDLE hXcv) {
  Monitors& m = TheMonitors();
  std::lock_guard<std::mutex> guard(m.lock);
  // False means the value was not an open channel, which also covers a second close of the same
  // handle.
  return m.channels.erase(reinterpret_cast<uintptr_t>(hXcv)) != 0;
}

}  // namespace plat
