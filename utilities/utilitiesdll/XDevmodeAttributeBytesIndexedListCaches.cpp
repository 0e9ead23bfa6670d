/*
 * Routes each look-up and each new entry to the cache of its name space, held in an ordered map.
 * Both first ask the parameter cache whether caching is disabled, so a disabled set never gains a
 * cache. A look-up does not create one either; only adding an entry does.
 */
#include "XDevmodeAttributeBytesIndexedListCaches.h"

XDevmodeAttributeBytesIndexedListCaches::XDevmodeAttributeBytesIndexedListCaches(
    bool fHasLimit, DWORD uiMaxCacheEntries, DWORD uiNumEntriesToPrune, int iUseCountFactor, int iAgeFactor,
    int iIdleFactor)
    : m_oParameters(CXString(), fHasLimit, uiMaxCacheEntries, uiNumEntriesToPrune, iUseCountFactor, iAgeFactor,
                    iIdleFactor) {}

bool XDevmodeAttributeBytesIndexedListCaches::CheckCacheEntry(const AttributeBytesNameSpacesId& kroNameSpace,
                                                              DWORD dwKey, AttributeBytesIndexedList& roList) {
  if (m_oParameters.IsDisabled()) return false;
  auto it = m_oCaches.find(kroNameSpace);
  if (it == m_oCaches.end()) return false;
  // The inner cache decides the hit and fills the list; the earlier returns leave the caller's
  // list untouched.
  return it->second.CheckCacheEntry(dwKey, roList);
}

void XDevmodeAttributeBytesIndexedListCaches::AddCacheEntry(const CXString& krcsCacheName,
                                                            const AttributeBytesNameSpacesId& kroNameSpace,
                                                            DWORD dwKey, const AttributeBytesIndexedList& kroList) {
  if (m_oParameters.IsDisabled()) return;
  // A later name for the same name space is not used.
  auto it = m_oCaches.try_emplace(kroNameSpace, krcsCacheName, m_oParameters).first;
  it->second.AddCacheEntry(dwKey, kroList);
}

void XDevmodeAttributeBytesIndexedListCaches::Dump(LPCWSTR pszPrefix) const {
  for (const auto& krEntry : m_oCaches) krEntry.second.Dump(pszPrefix);
}
