#pragma once
// The platform's version and kind.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API OperatingSystem {
 public:
  // True when the platform's (compatibility) version is at least major.minor;
  // false when the version cannot be read.
  static bool IsOsVersionGreaterThanOrEqual(DWORD dwMajor, DWORD dwMinor);
  // The platform's system directory without a trailing backslash; empty
  // when it cannot be read.
  static CXString GetSystemDirectoryW();
};
