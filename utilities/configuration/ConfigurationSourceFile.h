#pragma once
// What the configuration sources need to know of an administrator's file
// without reading it: its last-write time and size.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API ConfigurationSourceFile {
 public:
  // False (both outputs zero) when the file cannot be examined.
  static bool GetLastWriteTimeAndSize(const CXString& krcsPath, FILETIME& rftLastWrite, LARGE_INTEGER& rliSize);
};
