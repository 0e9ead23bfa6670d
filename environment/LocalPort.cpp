/*
 * Works through the spooler's Xcv channels: a port exists when its own channel opens, and a
 * missing one is requested from the Local Port monitor.
 */
#include "LocalPort.h"

#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "SpoolerPorts.h"

namespace {
// Null on any failure, a refused administer right included. The caller closes the handle with
// ClosePrinter.
HANDLE OpenChannel(const CXString& krcsName) {
  PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE hXcv = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(krcsName.GetLpcwstr()), &hXcv, &oDefaults)) return nullptr;
  return hXcv;
}
}  // namespace

LocalPort::LocalPort() = default;
LocalPort::LocalPort(const LocalPort& kroOther) = default;
LocalPort& LocalPort::operator=(const LocalPort& kroOther) = default;
LocalPort::~LocalPort() = default;

bool LocalPort::OpenPort(CXString csPortName) {
  CXString csChannel;
  csChannel.Format(u",XcvPort %s", csPortName.GetLpcwstr());
  const HANDLE hXcv = OpenChannel(csChannel);
  if (hXcv == nullptr) return false;
  ClosePrinter(hXcv);
  return true;
}

bool LocalPort::AddLocalPort(CXString csPortName) {
  if (OpenPort(csPortName)) return true;
  const HANDLE hXcv = OpenChannel(CXString(u",XcvMonitor Local Port"));
  if (hXcv == nullptr) return false;
  DWORD cbNeeded = 0;
  DWORD dwStatus = 0;
  // The size is in bytes and includes the terminator: "LPT9:" has 5 characters, so (5 + 1) * 2 =
  // 12.
  const BOOL fCalled =
      XcvDataW(hXcv, u"AddPort", reinterpret_cast<LPBYTE>(const_cast<LPWSTR>(csPortName.GetLpcwstr())),
               DWORD(csPortName.GetLength() + 1) * sizeof(WCHAR), nullptr, 0, &cbNeeded, &dwStatus);
  ClosePrinter(hXcv);
  // The call can succeed while the monitor reports its own error in dwStatus, so both are tested.
  return fCalled && dwStatus == 0;
}
