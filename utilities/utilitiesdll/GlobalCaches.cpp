#include "GlobalCaches.h"

#include <map>
#include <new>

#include "GenericCache.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

// Text keys order by their UTF-16 units.
struct OrdinalTextLess {
  bool operator()(const CXString& krA, const CXString& krB) const { return krA.Compare(krB) < 0; }
};

typedef GenericCache<DWORD, XDevmodePropertyBag> PropertyBagCache;
typedef GenericCache<CXString, PCLHalftone,
                     std::map<CXString, std::pair<PCLHalftone, CacheEntryStatsType>, OrdinalTextLess>>
    HalftonesCache;

PropertyBagCache& ThreadPropertyBagCache() {
  return *static_cast<PropertyBagCache*>(UtilitiesDllPerThreadStorage::GetXDevmodePropertyBagCache());
}

HalftonesCache& ThreadHalftonesCache() {
  return *static_cast<HalftonesCache*>(UtilitiesDllPerThreadStorage::GetPCLHalftonesCache());
}

}  // namespace

namespace GlobalCaches {

XDevmodePropertyBag* CheckXDevmodePropertyBagCache(DWORD dwKey) {
  return ThreadPropertyBagCache().CheckCacheEntry(dwKey);
}

void AddXDevmodePropertyBagCacheEntry(DWORD dwKey, const XDevmodePropertyBag& krBag) {
  ThreadPropertyBagCache().AddCacheEntry(dwKey, krBag);
}

bool CheckPCLHalftonesCache(CXString csKey, PCLHalftone& rHalftone) {
  return ThreadHalftonesCache().CheckCacheEntry(csKey, rHalftone);
}

void AddPCLHalftonesCacheEntry(CXString csKey, const PCLHalftone& krHalftone) {
  ThreadHalftonesCache().AddCacheEntry(csKey, krHalftone);
}

void DumpCacheStatistics(LPCWSTR pszPrefix) { ThreadPropertyBagCache().Dump(pszPrefix); }

void* NewXDevmodePropertyBagCache() {
  return new (std::nothrow) PropertyBagCache(CXString(u"XDevmodePropertyBagCache"));
}

void DumpXDevmodePropertyBagCache(void* pvCache, LPCWSTR pszPrefix) {
  static_cast<PropertyBagCache*>(pvCache)->Dump(pszPrefix);
}

void DeleteXDevmodePropertyBagCache(void* pvCache) { delete static_cast<PropertyBagCache*>(pvCache); }

void* NewPCLHalftonesCache() { return new (std::nothrow) HalftonesCache(CXString(u"PCL Halftones Cache")); }

void DeletePCLHalftonesCache(void* pvCache) { delete static_cast<HalftonesCache*>(pvCache); }

}  // namespace GlobalCaches
