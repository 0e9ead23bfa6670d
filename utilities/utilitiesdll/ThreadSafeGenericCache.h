#pragma once
// A GenericCache shared between threads: every operation runs inside the
// critical section given at construction, which outlives the cache.
#include "GenericCache.h"
#include "OwnedCriticalResource.h"

class CriticalResource;

template <class KeyType, class ValueType,
          class MapType = std::map<KeyType, std::pair<ValueType, CacheEntryStatsType>>>
class ThreadSafeGenericCache {
 public:
  ThreadSafeGenericCache(CriticalResource* poLock, const CXString& krcsCacheName)
      : m_poLock(poLock), m_oCache(krcsCacheName) {}
  ThreadSafeGenericCache(CriticalResource* poLock, const CXString& krcsCacheName, bool fHasLimit,
                         DWORD uiMaxCacheEntries, DWORD uiNumEntriesToPrune, int iUseCountFactor,
                         int iAgeFactor, int iIdleFactor)
      : m_poLock(poLock),
        m_oCache(krcsCacheName, fHasLimit, uiMaxCacheEntries, uiNumEntriesToPrune, iUseCountFactor,
                 iAgeFactor, iIdleFactor) {}
  ThreadSafeGenericCache(const ThreadSafeGenericCache&) = delete;
  ThreadSafeGenericCache& operator=(const ThreadSafeGenericCache&) = delete;

  void AddCacheEntry(const KeyType& krKey, const ValueType& krValue) {
    OwnedCriticalResource oLock(*m_poLock);
    m_oCache.AddCacheEntry(krKey, krValue);
  }
  // A copy of the value: a pointer into the cache would outlive the lock.
  bool CheckCacheEntry(const KeyType& krKey, ValueType& rValue) {
    OwnedCriticalResource oLock(*m_poLock);
    return m_oCache.CheckCacheEntry(krKey, rValue);
  }
  void ClearCache() {
    OwnedCriticalResource oLock(*m_poLock);
    m_oCache.ClearCache();
  }
  void Dump(LPCWSTR pszPrefix) {
    OwnedCriticalResource oLock(*m_poLock);
    m_oCache.Dump(pszPrefix);
  }
  size_t GetEntryCount() {
    OwnedCriticalResource oLock(*m_poLock);
    return m_oCache.GetEntryCount();
  }

 private:
  CriticalResource* m_poLock;
  GenericCache<KeyType, ValueType, MapType> m_oCache;
};
