#pragma once
// The calling thread's caches of decoded DEVMODE property bags and of PCL
// halftone screens. Each thread has its own, made on first use and released
// with the thread's per-thread storage; a value cached on one thread is
// invisible to the others. Values are copies; a property bag is a vector of
// shared pairs, so the cache and its callers share the pairs and buffers.
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "UiTypes.h"

typedef std::pair<WORD, OdqSharedPtr<ByteBuffer>> XDevmodeProperty;
typedef std::vector<OdqSharedPtr<XDevmodeProperty>> XDevmodePropertyBag;
typedef std::pair<SIZE, ByteBuffer> PCLHalftone;

namespace GlobalCaches {

// The cached bag of that key, or null; valid until the entry is replaced or
// the thread's storage goes.
TOOLBASE_API XDevmodePropertyBag* CheckXDevmodePropertyBagCache(DWORD dwKey);
TOOLBASE_API void AddXDevmodePropertyBagCacheEntry(DWORD dwKey, const XDevmodePropertyBag& krBag);

TOOLBASE_API bool CheckPCLHalftonesCache(CXString csKey, PCLHalftone& rHalftone);
TOOLBASE_API void AddPCLHalftonesCacheEntry(CXString csKey, const PCLHalftone& krHalftone);

// Dumps the calling thread's property-bag cache with that prefix (the
// halftones cache is not dumped).
TOOLBASE_API void DumpCacheStatistics(LPCWSTR pszPrefix);

// For the per-thread storage, which holds the caches untyped: making,
// dumping and freeing them. Making answers null when memory runs out.
void* NewXDevmodePropertyBagCache();
void DumpXDevmodePropertyBagCache(void* pvCache, LPCWSTR pszPrefix);
void DeleteXDevmodePropertyBagCache(void* pvCache);
void* NewPCLHalftonesCache();
void DeletePCLHalftonesCache(void* pvCache);

}  // namespace GlobalCaches
