#pragma once
// The platform's version and kind.
#include "CXString.h"
#include "PlatformTypes.h"
#include "StaticLibCriticalResource.h"
#include "ToolbaseExport.h"

class TOOLBASE_API OperatingSystem {
 public:
  // A cached yes/no answer of the platform: 0 not yet determined.
  enum TriValueType : int { TRI_VALUE_UNKNOWN = 0, TRI_VALUE_FALSE = 1, TRI_VALUE_TRUE = 2 };
  // The platform's kind; 0 until it has been determined.
  enum OperatingSystemType : int { OS_UNKNOWN = 0 };

  // True when the platform's (compatibility) version is at least major.minor;
  // false when the version cannot be read.
  static bool IsOsVersionGreaterThanOrEqual(DWORD dwMajor, DWORD dwMinor);
  // The platform's system directory without a trailing backslash; empty
  // when it cannot be read.
  static CXString GetSystemDirectoryW();

  // Process-wide answers, filled on first use. The lock guards the lazily
  // filled ones, among them the browser frame library's path.
  static StaticLibCriticalResource m_StaticLibCriticalResource;
  static CXString m_csDLLPath;
  static volatile TriValueType m_b64bitOS;
  static volatile OperatingSystemType m_eOS;
  static bool m_bInProtectedModeProcess;
};
