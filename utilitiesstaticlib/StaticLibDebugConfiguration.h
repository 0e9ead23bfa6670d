#pragma once
// The module's debug-configuration record: built with the module's first
// statics, it takes the start time on the module's timer and reads the log
// file name and the included message categories from the debug-configuration
// key ("Software\Ordan\MarrowDebugConfig" of the machine). A missing key or
// value leaves the text empty. Its own lock guards the texts.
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
  ULONGLONG m_ullStartCount;
  CXString m_csLogFileName;
  CXString m_csIncludedMsgCategories;
};
