#include "GenericCache.h"

#include "DebugMessageCategories.h"
#include "DebugMessageManager.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"

namespace {

// Hits per hundred lookups, truncated; 0 when nothing was looked up.
LONG HitPercent(DWORD uiHits, DWORD uiTested) {
  return uiTested == 0 ? 0 : static_cast<LONG>(static_cast<DWORD>(uiHits * 100u) / uiTested);
}

}  // namespace

namespace GenericCacheSupport {

void DumpStatistics(LPCWSTR pszPrefix, const CXString& krcsCacheName, bool fDisabled,
                    const Statistics& kroStatistics) {
  LPCWSTR pszName = krcsCacheName;
  if (pszPrefix == nullptr) pszPrefix = u"";
  if (fDisabled) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"%s %s: The cache is disabled (i.e., it has a limit and the limit is zero)!", pszPrefix,
                pszName);
    return;
  }
  const Statistics& s = kroStatistics;
  X_DEBUG_MSG(DebugMessageCategories(),
              u"%s %s: Current cache contains %ld items (max %ld, prune %ld, factors=%ld,%ld,%ld). Stats: "
              u"Tested %ld. Hit %ld. %ld hit percent",
              pszPrefix, pszName, static_cast<LONG>(s.uiEntries), static_cast<LONG>(s.uiMaxCacheEntries),
              static_cast<LONG>(s.uiNumEntriesToPrune), static_cast<LONG>(s.iUseCountFactor),
              static_cast<LONG>(s.iAgeFactor), static_cast<LONG>(s.iIdleFactor),
              static_cast<LONG>(s.uiTested), static_cast<LONG>(s.uiHits), HitPercent(s.uiHits, s.uiTested));
  if (s.uiClearedCount != 0) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"%s %s: Lifetime stats: Cleared %ld. Tested %ld. Hit %ld. %ld hit percent", pszPrefix,
                pszName, static_cast<LONG>(s.uiClearedCount), static_cast<LONG>(s.uiLifetimeTested),
                static_cast<LONG>(s.uiLifetimeHits), HitPercent(s.uiLifetimeHits, s.uiLifetimeTested));
  }
}

void BeginPruneOrdering() { GetDebugMessageManager().IncrementDisableCount(); }

void EndPruneOrdering() { GetDebugMessageManager().DecrementDisableCount(); }

}  // namespace GenericCacheSupport
