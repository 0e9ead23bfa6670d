#pragma once
// A thread's decoded attribute-bytes lists of DEVMODEs: one cache per
// attribute-bytes name space, made on the first entry for it (with the name
// that first entry gives and the set's parameters), keyed within it by a
// 32-bit value. Parameters that disable the caches make every entry a no-op
// and every look-up a miss.
#include <map>

#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpacesId.h"
#include "GenericCache.h"

class XDevmodeAttributeBytesIndexedListCaches {
 public:
  typedef GenericCache<DWORD, AttributeBytesIndexedList> InnerCache;

  XDevmodeAttributeBytesIndexedListCaches(bool fHasLimit, DWORD uiMaxCacheEntries, DWORD uiNumEntriesToPrune,
                                          int iUseCountFactor, int iAgeFactor, int iIdleFactor);

  // True on a hit, the list copied out.
  bool CheckCacheEntry(const AttributeBytesNameSpacesId& kroNameSpace, DWORD dwKey,
                       AttributeBytesIndexedList& roList);
  // The name names the name space's cache when this entry makes it.
  void AddCacheEntry(const CXString& krcsCacheName, const AttributeBytesNameSpacesId& kroNameSpace, DWORD dwKey,
                     const AttributeBytesIndexedList& kroList);
  // Each name space's cache in order of name-space id.
  void Dump(LPCWSTR pszPrefix) const;

 private:
  // Empty and unnamed: it holds the parameters of the name spaces' caches.
  InnerCache m_oParameters;
  std::map<AttributeBytesNameSpacesId, InnerCache> m_oCaches;
};
