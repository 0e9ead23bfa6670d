#pragma once
// The module's debug-configuration record: built with the module's first
// statics, it takes the start time on the module's timer. The log file name
// and the included message categories come from the debug-configuration key
// ("Software\Ordan\MarrowDebugConfig" of the machine), read when either is
// first asked for: a module that never asks does not read the registry while
// it loads. A missing key or value leaves the text empty. Its own lock guards
// the texts.
#include <atomic>

#include "CXString.h"
#include "PlatformTypes.h"

class StaticLibDebugConfiguration {
 public:
  StaticLibDebugConfiguration();
  ~StaticLibDebugConfiguration();
  StaticLibDebugConfiguration(const StaticLibDebugConfiguration&) = delete;
  StaticLibDebugConfiguration& operator=(const StaticLibDebugConfiguration&) = delete;

  // The module's record.
  static StaticLibDebugConfiguration& GetModuleDebugConfiguration();

  // Reads both values again.
  void ReadDebugConfiguration();
  ULONGLONG GetStartCount() const { return m_ullStartCount; }
  CXString GetLogFileName() const;
  CXString GetIncludedMsgCategories() const;

 private:
  void ReadOnFirstUse() const;

  ULONGLONG m_ullStartCount;
  mutable std::atomic<bool> m_fRead;  // the texts hold what the key held
  CXString m_csLogFileName;
  CXString m_csIncludedMsgCategories;
};
