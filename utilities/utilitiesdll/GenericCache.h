#pragma once
// A keyed cache with hit statistics, an optional size limit and pruning by a
// weighted score of age, idleness and use. One thread uses a cache at a time
// (ThreadSafeGenericCache serialises one for several threads).
//
// With a limit set, inserting a new key that takes the cache past the limit
// removes the entries with the lowest score:
//   (clock - last used) * idle factor + (clock - inserted) * age factor + uses * use factor,
// where the clock advances by one with every new key. A limit of zero with the
// limit flag set disables the cache.
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "CXString.h"
#include "OrdanAssert.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

// Kept beside each cached value.
struct CacheEntryStatsType {
  int m_iInsertedClock;
  int m_iLastUsedClock;
  DWORD m_uiUseCount;
};

// The out-of-line parts every build of the template shares.
namespace GenericCacheSupport {

struct Statistics {
  DWORD uiEntries;
  DWORD uiMaxCacheEntries;
  DWORD uiNumEntriesToPrune;
  int iUseCountFactor;
  int iAgeFactor;
  int iIdleFactor;
  DWORD uiTested;
  DWORD uiHits;
  DWORD uiClearedCount;
  DWORD uiLifetimeTested;
  DWORD uiLifetimeHits;
};

// Writes the statistics lines of a cache as debug messages.
TOOLBASE_API void DumpStatistics(LPCWSTR pszPrefix, const CXString& krcsCacheName, bool fDisabled,
                                 const Statistics& kroStatistics);
// Bracket the ordering pass of a pruning (the debug-message manager's
// activity counter, on its own thread).
TOOLBASE_API void BeginPruneOrdering();
TOOLBASE_API void EndPruneOrdering();

// Score arithmetic is signed 32-bit and wraps, as the cache's counters do.
inline int WrapAdd(int a, int b) { return static_cast<int>(static_cast<DWORD>(a) + static_cast<DWORD>(b)); }
inline int WrapSub(int a, int b) { return static_cast<int>(static_cast<DWORD>(a) - static_cast<DWORD>(b)); }
inline int WrapMul(int a, int b) { return static_cast<int>(static_cast<DWORD>(a) * static_cast<DWORD>(b)); }

}  // namespace GenericCacheSupport

template <class KeyType, class ValueType,
          class MapType = std::map<KeyType, std::pair<ValueType, CacheEntryStatsType>>>
class GenericCache {
 public:
  typedef MapType CacheMapType;
  typedef typename MapType::iterator iterator;

  explicit GenericCache(const CXString& krcsCacheName)
      : GenericCache(krcsCacheName, false, 0, 0, 4, -1, -3) {}

  GenericCache(const CXString& krcsCacheName, bool fHasLimit, DWORD uiMaxCacheEntries,
               DWORD uiNumEntriesToPrune, int iUseCountFactor, int iAgeFactor, int iIdleFactor)
      : m_csCacheName(krcsCacheName),
        m_fHasLimit(fHasLimit),
        m_uiMaxCacheEntries(uiMaxCacheEntries),
        m_uiNumEntriesToPrune(uiNumEntriesToPrune),
        m_iUseCountFactor(iUseCountFactor),
        m_iAgeFactor(iAgeFactor),
        m_iIdleFactor(iIdleFactor) {
    X_ASSERT(
        (0 == uiMaxCacheEntries) || ((uiNumEntriesToPrune > 0) && (uiNumEntriesToPrune <= uiMaxCacheEntries)),
        u"The number of entries to prune (%ld) cannot be larger than the maximum number of entries in the "
        u"cache (%ld). Also, the number of entries to prune must be at least 1 if the maximum number of "
        u"entries is non-zero.",
        static_cast<LONG>(uiNumEntriesToPrune), static_cast<LONG>(uiMaxCacheEntries));
  }

  // An empty cache with that name and the other's limit, pruning and factors.
  GenericCache(const CXString& krcsCacheName, const GenericCache& kroParametersOf)
      : GenericCache(krcsCacheName, kroParametersOf.m_fHasLimit, kroParametersOf.m_uiMaxCacheEntries,
                     kroParametersOf.m_uiNumEntriesToPrune, kroParametersOf.m_iUseCountFactor,
                     kroParametersOf.m_iAgeFactor, kroParametersOf.m_iIdleFactor) {}

  GenericCache(const GenericCache&) = default;
  GenericCache& operator=(const GenericCache&) = default;

  ~GenericCache() {
    if (!m_oGenericCache.empty() && m_uiLifetimeTested != 0) Dump(u"Destroy Cache");
  }

  bool IsDisabled() const { return m_fHasLimit && m_uiMaxCacheEntries == 0; }

  void AddCacheEntry(const KeyType& krKey, const ValueType& krValue) {
    if (IsDisabled()) return;
    iterator it = m_oGenericCache.find(krKey);
    if (it != m_oGenericCache.end()) {
      it->second.first = krValue;
      if (TracksUse()) Touch(it->second.second);
      return;
    }
    it = m_oGenericCache
             .emplace(krKey, std::pair<ValueType, CacheEntryStatsType>(
                                 krValue, CacheEntryStatsType{m_iAccessClock, m_iAccessClock, 0}))
             .first;
    if (m_fHasLimit) {
      X_ASSERT(m_uiMaxCacheEntries > 0);
      if (m_oGenericCache.size() > m_uiMaxCacheEntries) PruneCache(m_uiNumEntriesToPrune, it);
    }
    m_iAccessClock = GenericCacheSupport::WrapAdd(m_iAccessClock, 1);
  }

  // Copies the value out on a hit.
  bool CheckCacheEntry(const KeyType& krKey, ValueType& rValue) {
    const ValueType* pValue = CheckCacheEntry(krKey);
    if (pValue == nullptr) return false;
    rValue = *pValue;
    return true;
  }

  // The stored value on a hit, else null; valid until the entry is replaced
  // or the cache goes.
  ValueType* CheckCacheEntry(const KeyType& krKey) {
    if (IsDisabled()) return nullptr;
    ++m_uiTested;
    ++m_uiLifetimeTested;
    iterator it = m_oGenericCache.find(krKey);
    if (it == m_oGenericCache.end()) return nullptr;
    ++m_uiHits;
    ++m_uiLifetimeHits;
    if (TracksUse()) Touch(it->second.second);
    return &it->second.first;
  }

  void ClearCache() {
    m_oGenericCache.clear();
    m_uiTested = 0;
    m_uiHits = 0;
    ++m_uiClearedCount;
  }

  void Dump(LPCWSTR pszPrefix) const {
    GenericCacheSupport::Statistics oStatistics{static_cast<DWORD>(m_oGenericCache.size()),
                                                m_uiMaxCacheEntries,
                                                m_uiNumEntriesToPrune,
                                                m_iUseCountFactor,
                                                m_iAgeFactor,
                                                m_iIdleFactor,
                                                m_uiTested,
                                                m_uiHits,
                                                m_uiClearedCount,
                                                m_uiLifetimeTested,
                                                m_uiLifetimeHits};
    GenericCacheSupport::DumpStatistics(pszPrefix, m_csCacheName, IsDisabled(), oStatistics);
  }

  // For the end of the map both report and answer a default object.
  const KeyType& GetKey(iterator iterItemOfInterest) {
    X_VERIFY((iterItemOfInterest != m_oGenericCache.end()),
             u"The specified iterator does not point to a valid item!");
    static const KeyType s_keyNone{};
    return iterItemOfInterest != m_oGenericCache.end() ? iterItemOfInterest->first : s_keyNone;
  }
  ValueType& GetData(iterator iterItemOfInterest) {
    X_VERIFY((iterItemOfInterest != m_oGenericCache.end()),
             u"The specified iterator does not point to a valid item!");
    static ValueType s_valueNone{};
    return iterItemOfInterest != m_oGenericCache.end() ? iterItemOfInterest->second.first : s_valueNone;
  }

  size_t GetEntryCount() const { return m_oGenericCache.size(); }
  const CXString& GetCacheName() const { return m_csCacheName; }
  MapType& GetMap() { return m_oGenericCache; }

 private:
  // Entries keep their use only in caches that prune by it (a limit, or a
  // limit equal to the prune count, as the default cache has).
  bool TracksUse() const { return m_fHasLimit || m_uiMaxCacheEntries == m_uiNumEntriesToPrune; }
  void Touch(CacheEntryStatsType& rStats) {
    rStats.m_iLastUsedClock = m_iAccessClock;
    ++rStats.m_uiUseCount;
  }

  void PruneCache(DWORD uiCount, iterator itProtected) {
    if (uiCount == 0) return;
    if (m_uiMaxCacheEntries == m_uiNumEntriesToPrune) {
      for (iterator it = m_oGenericCache.begin(); it != m_oGenericCache.end();) {
        if (it == itProtected)
          ++it;
        else
          it = m_oGenericCache.erase(it);
      }
      return;
    }
    using namespace GenericCacheSupport;
    BeginPruneOrdering();
    // The map runs in key order, so a stable sort by score keeps equal scores
    // in ascending key order.
    std::vector<std::pair<int, iterator>> vOrder;
    try {
      vOrder.reserve(m_oGenericCache.size());
      for (iterator it = m_oGenericCache.begin(); it != m_oGenericCache.end(); ++it) {
        const CacheEntryStatsType& krStats = it->second.second;
        const int iScore =
            WrapAdd(WrapAdd(WrapMul(WrapSub(m_iAccessClock, krStats.m_iLastUsedClock), m_iIdleFactor),
                            WrapMul(WrapSub(m_iAccessClock, krStats.m_iInsertedClock), m_iAgeFactor)),
                    WrapMul(static_cast<int>(krStats.m_uiUseCount), m_iUseCountFactor));
        vOrder.emplace_back(iScore, it);
      }
      std::stable_sort(vOrder.begin(), vOrder.end(),
                       [](const std::pair<int, iterator>& a, const std::pair<int, iterator>& b) {
                         return a.first < b.first;
                       });
    } catch (...) {
      EndPruneOrdering();
      throw;
    }
    EndPruneOrdering();
    DWORD uiRemoved = 0;
    for (auto& entry : vOrder) {
      if (uiRemoved == uiCount) break;
      if (entry.second == itProtected) continue;
      m_oGenericCache.erase(entry.second);
      ++uiRemoved;
    }
  }

  CXString m_csCacheName;
  DWORD m_uiTested = 0;
  DWORD m_uiHits = 0;
  DWORD m_uiClearedCount = 0;
  DWORD m_uiLifetimeTested = 0;
  DWORD m_uiLifetimeHits = 0;
  bool m_fHasLimit;
  DWORD m_uiMaxCacheEntries;
  DWORD m_uiNumEntriesToPrune;
  int m_iUseCountFactor;
  int m_iAgeFactor;
  int m_iIdleFactor;
  int m_iAccessClock = 0;
  MapType m_oGenericCache;
};
