#include "SpoolerMonitors.h"

#include <atomic>
#include <map>
#include <mutex>

#include "LastError.h"

namespace {

constexpr char16_t kXcvMonitor[] = u",XcvMonitor ";

struct Monitors {
  std::mutex lock;
  std::map<std::u16string, plat::XcvHandler> handlers;
  std::map<uintptr_t, std::u16string> channels;  // handle -> monitor name
  uintptr_t next = 0x7C000;
};

Monitors& TheMonitors() {
  static Monitors* p = new Monitors;
  return *p;
}

std::atomic<DWORD> g_openError{0};
std::atomic<DWORD> g_dataError{0};

}  // namespace

BOOL XcvDataW(HANDLE hXcv, LPCWSTR pszDataName, LPBYTE pInputData, DWORD cbInputData, LPBYTE pOutputData,
              DWORD cbOutputData, LPDWORD pcbOutputNeeded, LPDWORD pdwStatus) {
  if (pszDataName == nullptr || pcbOutputNeeded == nullptr || pdwStatus == nullptr ||
      (pInputData == nullptr && cbInputData != 0) || (pOutputData == nullptr && cbOutputData != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  plat::XcvHandler handler;
  {
    Monitors& m = TheMonitors();
    std::lock_guard<std::mutex> guard(m.lock);
    auto channel = m.channels.find(reinterpret_cast<uintptr_t>(hXcv));
    if (channel != m.channels.end()) {
      auto it = m.handlers.find(channel->second);
      if (it != m.handlers.end()) handler = it->second;
    }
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
  Monitors& m = TheMonitors();
  std::lock_guard<std::mutex> guard(m.lock);
  if (handler)
    m.handlers[monitorName] = std::move(handler);
  else
    m.handlers.erase(monitorName);
}

void SetXcvOpenErrorForTesting(DWORD dwError) { g_openError.store(dwError); }

void SetXcvDataErrorForTesting(DWORD dwError) { g_dataError.store(dwError); }

bool IsXcvMonitorName(const std::u16string& printerName) { return printerName.rfind(kXcvMonitor, 0) == 0; }

bool OpenXcvChannel(const std::u16string& printerName, PHANDLE phXcv) {
  *phXcv = nullptr;
  const std::u16string monitor = printerName.substr(std::char_traits<char16_t>::length(kXcvMonitor));
  if (const DWORD dwError = g_openError.load()) {
    SetLastError(dwError);
    return false;
  }
  Monitors& m = TheMonitors();
  std::lock_guard<std::mutex> guard(m.lock);
  if (m.handlers.find(monitor) == m.handlers.end()) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  const uintptr_t value = m.next;
  m.next += 4;
  m.channels[value] = monitor;
  *phXcv = reinterpret_cast<HANDLE>(value);
  return true;
}

bool CloseXcvChannel(HANDLE hXcv) {
  Monitors& m = TheMonitors();
  std::lock_guard<std::mutex> guard(m.lock);
  return m.channels.erase(reinterpret_cast<uintptr_t>(hXcv)) != 0;
}

}  // namespace plat
