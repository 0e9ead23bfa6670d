#pragma once
// The driver name of a printer for the capability asks of one plug-in call.
// The plug-ins ask the capability word on fresh PrintDriver objects, each of
// which reads the printer's driver name again. A printer's driver can change
// between calls, so the name is never kept beyond one: an entry point opens a
// DriverCallScope on its stack, and the asks made under it (on its thread,
// in this module) on the same handle take the name the first one read.
#include <utility>
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"

class PrintDriver;

class DriverCallScope {
 public:
  // Under an open scope of the thread this one adds nothing: the outer one
  // serves the whole call.
  DriverCallScope();
  ~DriverCallScope();
  DriverCallScope(const DriverCallScope&) = delete;
  DriverCallScope& operator=(const DriverCallScope&) = delete;

  // The open scope's name of the handle (empty until read); null without a scope.
  static CXString* NameOfCall(HANDLE hPrinter);

 private:
  bool m_fOpen;
  // Handle -> driver name; the spooler never hands out a handle's value again.
  std::vector<std::pair<HANDLE, CXString>> m_vNames;
};

// PrintDriver::GetDriverCapability with the driver name of the call's scope
// (read there by the first ask, or rcsOwnName when the caller has read it);
// without a scope, with rcsOwnName alone. rcsOwnName is handed back filled,
// as PrintDriver's own form does.
ULONGLONG CallDriverCapability(PrintDriver& roDriver, HANDLE hPrinter, ULONGLONG ullRequest, CXString& rcsOwnName);
ULONGLONG CallDriverCapability(PrintDriver& roDriver, HANDLE hPrinter, ULONGLONG ullRequest);
// The same on a fresh PrintDriver.
ULONGLONG CallDriverCapability(HANDLE hPrinter, ULONGLONG ullRequest);
