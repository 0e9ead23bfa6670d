#pragma once
// The print ticket provider's caches of a printer are purged on their next
// use once "PtPcCachesDirty" is true in the printer's low-rights storage
// (sub-path "PtPcCache"). This class only sets the mark.
#include "PlatformTypes.h"

class ComPluginCachesFlagManager {
 public:
  virtual ~ComPluginCachesFlagManager() = default;
  // True when the mark was written without an exception of the family.
  static bool InvalidateAllPrintTicketProviderCaches(HANDLE hPrinter);
};
