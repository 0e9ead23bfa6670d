#pragma once
// The calling thread's caches: decoded DEVMODE property bags, decoded
// attribute-bytes lists of DEVMODEs (one cache per name space), the device
// settings manager's lists and PCL halftone screens. Each thread has its
// own, made on first use and released with the thread's per-thread storage;
// a value cached on one thread is invisible to the others. Values are
// copies; a property bag is a vector of shared pairs, so the cache and its
// callers share the pairs and buffers.
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "UiTypes.h"

class AttributeBytesIndexedList;
class AttributeBytesNameSpacesId;

typedef std::pair<WORD, OdqSharedPtr<ByteBuffer>> XDevmodeProperty;
typedef std::vector<OdqSharedPtr<XDevmodeProperty>> XDevmodePropertyBag;
typedef std::pair<SIZE, ByteBuffer> PCLHalftone;

namespace GlobalCaches {

// The cached bag of that key, or null; valid until the entry is replaced or
// the thread's storage goes.
TOOLBASE_API XDevmodePropertyBag* CheckXDevmodePropertyBagCache(DWORD dwKey);
TOOLBASE_API void AddXDevmodePropertyBagCacheEntry(DWORD dwKey, const XDevmodePropertyBag& krBag);

// A miss when the name space has no cache yet.
TOOLBASE_API bool CheckXDevmodeAttributeBytesIndexedListCache(const AttributeBytesNameSpacesId& kroNameSpace,
                                                              DWORD dwKey, AttributeBytesIndexedList& roList);
// The name is given to the name space's cache when this entry makes it.
TOOLBASE_API void AddXDevmodeAttributeBytesIndexedListCacheEntry(const CXString& krcsCacheName,
                                                                 const AttributeBytesNameSpacesId& kroNameSpace,
                                                                 DWORD dwKey, const AttributeBytesIndexedList& kroList);

TOOLBASE_API bool CheckDeviceSettingsManagerAttributeBytesIndexedListCache(DWORD dwKey,
                                                                          AttributeBytesIndexedList& roList);
TOOLBASE_API void AddDeviceSettingsManagerAttributeBytesIndexedListCacheEntry(DWORD dwKey,
                                                                             const AttributeBytesIndexedList& kroList);

TOOLBASE_API bool CheckPCLHalftonesCache(CXString csKey, PCLHalftone& rHalftone);
TOOLBASE_API void AddPCLHalftonesCacheEntry(CXString csKey, const PCLHalftone& krHalftone);

// Dumps, with that prefix, the property-bag cache, each name space's
// attribute-bytes cache in order of name-space id and the device settings
// manager's cache (making those that do not exist yet); the halftones cache
// is not dumped.
TOOLBASE_API void DumpCacheStatistics(LPCWSTR pszPrefix);

// For the per-thread storage, which holds the caches untyped: making and
// freeing them. Making answers null when memory runs out.
void* NewXDevmodePropertyBagCache();
void* NewXDevmodeAttributeBytesIndexedListCaches();
void* NewDeviceSettingsManagerCache();
void* NewPCLHalftonesCache();
// Any of them may be null.
void DeleteCaches(void* pvPropertyBagCache, void* pvAttributeBytesCaches, void* pvDeviceSettingsManagerCache,
                  void* pvHalftonesCache);

}  // namespace GlobalCaches
