#include "GlobalCaches.h"

#include <map>
#include <new>

#include "AttributeBytesIndexedList.h"
#include "GenericCache.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "XDevmodeAttributeBytesIndexedListCaches.h"

namespace {

// Text keys order by their UTF-16 units.
struct OrdinalTextLess {
  bool operator()(const CXString& krA, const CXString& krB) const { return krA.Compare(krB) < 0; }
};

typedef GenericCache<DWORD, XDevmodePropertyBag> PropertyBagCache;
typedef GenericCache<DWORD, AttributeBytesIndexedList> DeviceSettingsManagerCache;
typedef GenericCache<CXString, PCLHalftone,
                     std::map<CXString, std::pair<PCLHalftone, CacheEntryStatsType>, OrdinalTextLess>>
    HalftonesCache;

PropertyBagCache& ThreadPropertyBagCache() {
  return *static_cast<PropertyBagCache*>(UtilitiesDllPerThreadStorage::GetXDevmodePropertyBagCache());
}

XDevmodeAttributeBytesIndexedListCaches& ThreadAttributeBytesCaches() {
  return *static_cast<XDevmodeAttributeBytesIndexedListCaches*>(
      UtilitiesDllPerThreadStorage::GetXDevmodeAttributeBytesIndexedListCache());
}

DeviceSettingsManagerCache& ThreadDeviceSettingsManagerCache() {
  return *static_cast<DeviceSettingsManagerCache*>(UtilitiesDllPerThreadStorage::GetDeviceSettingsManagerCache());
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

bool CheckXDevmodeAttributeBytesIndexedListCache(const AttributeBytesNameSpacesId& kroNameSpace, DWORD dwKey,
                                                 AttributeBytesIndexedList& roList) {
  return ThreadAttributeBytesCaches().CheckCacheEntry(kroNameSpace, dwKey, roList);
}

void AddXDevmodeAttributeBytesIndexedListCacheEntry(const CXString& krcsCacheName,
                                                    const AttributeBytesNameSpacesId& kroNameSpace, DWORD dwKey,
                                                    const AttributeBytesIndexedList& kroList) {
  ThreadAttributeBytesCaches().AddCacheEntry(krcsCacheName, kroNameSpace, dwKey, kroList);
}

bool CheckDeviceSettingsManagerAttributeBytesIndexedListCache(DWORD dwKey, AttributeBytesIndexedList& roList) {
  return ThreadDeviceSettingsManagerCache().CheckCacheEntry(dwKey, roList);
}

void AddDeviceSettingsManagerAttributeBytesIndexedListCacheEntry(DWORD dwKey,
                                                                const AttributeBytesIndexedList& kroList) {
  ThreadDeviceSettingsManagerCache().AddCacheEntry(dwKey, kroList);
}

bool CheckPCLHalftonesCache(CXString csKey, PCLHalftone& rHalftone) {
  return ThreadHalftonesCache().CheckCacheEntry(csKey, rHalftone);
}

void AddPCLHalftonesCacheEntry(CXString csKey, const PCLHalftone& krHalftone) {
  ThreadHalftonesCache().AddCacheEntry(csKey, krHalftone);
}

void DumpCacheStatistics(LPCWSTR pszPrefix) {
  ThreadPropertyBagCache().Dump(pszPrefix);
  ThreadAttributeBytesCaches().Dump(pszPrefix);
  ThreadDeviceSettingsManagerCache().Dump(pszPrefix);
}

void* NewXDevmodePropertyBagCache() {
  return new (std::nothrow) PropertyBagCache(CXString(u"XDevmodePropertyBagCache"));
}

void* NewXDevmodeAttributeBytesIndexedListCaches() {
  return new (std::nothrow) XDevmodeAttributeBytesIndexedListCaches(false, 0, 0, 4, -1, -3);
}

void* NewDeviceSettingsManagerCache() {
  return new (std::nothrow) DeviceSettingsManagerCache(CXString(u"DeviceSettingsManager Cache"), false, 0, 0, 4, -1, -3);
}

void* NewPCLHalftonesCache() { return new (std::nothrow) HalftonesCache(CXString(u"PCL Halftones Cache")); }

void DeleteCaches(void* pvPropertyBagCache, void* pvAttributeBytesCaches, void* pvDeviceSettingsManagerCache,
                  void* pvHalftonesCache) {
  delete static_cast<PropertyBagCache*>(pvPropertyBagCache);
  delete static_cast<XDevmodeAttributeBytesIndexedListCaches*>(pvAttributeBytesCaches);
  delete static_cast<DeviceSettingsManagerCache*>(pvDeviceSettingsManagerCache);
  delete static_cast<HalftonesCache*>(pvHalftonesCache);
}

}  // namespace GlobalCaches
