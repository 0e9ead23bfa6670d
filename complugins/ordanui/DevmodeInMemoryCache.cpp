#include "DevmodeInMemoryCache.h"

#include "Devmode.h"
#include "Hash32.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OwnedCriticalResource.h"
#include "StaticLibCriticalResource.h"
#include "XDevmode.h"

namespace {

constexpr DWORD kdwHashedTailExcluded = 5844;  // of the private part, not hashed
constexpr DWORD kdwSeedOffset = 56;
constexpr int kiUseFactor = 4;
constexpr int kiAgeFactor = -1;
constexpr int kiIdleFactor = -3;

StaticLibCriticalResource goDevmodeCacheCreationLock;
StaticLibCriticalResource goDevmodeCacheContentLock;
std::atomic<DevmodeInMemoryCache*> gpoDevmodeCacheInstance{nullptr};
DevmodeInMemoryCache::DevmodeHashFunction gpfnDevmodeHashForTesting = nullptr;

// Deletes the singleton at unload.
struct DevmodeCacheCleanup {
  ~DevmodeCacheCleanup() { delete gpoDevmodeCacheInstance.exchange(nullptr); }
} goDevmodeCacheCleanup;

}  // namespace

bool DevmodeInMemoryCache::NameLess::operator()(const CXString& a, const CXString& b) const {
  return CXString::CompareWideStrings(a.GetLpcwstr(), b.GetLpcwstr()) < 0;
}

DevmodeInMemoryCache::DevmodeInMemoryCache() = default;
DevmodeInMemoryCache::~DevmodeInMemoryCache() = default;

DevmodeInMemoryCache* DevmodeInMemoryCache::GetInstance() {
  DevmodeInMemoryCache* po = gpoDevmodeCacheInstance.load();
  if (po != nullptr) return po;
  OwnedCriticalResource oLock(goDevmodeCacheCreationLock);
  po = gpoDevmodeCacheInstance.load();
  if (po == nullptr) {
    po = new DevmodeInMemoryCache();
    gpoDevmodeCacheInstance.store(po);
  }
  return po;
}

DevmodeInMemoryCache::PrinterCache* DevmodeInMemoryCache::Find(const CXString& krcsPrinterName) {
  auto it = m_mapPrinterCaches.find(krcsPrinterName);
  return it != m_mapPrinterCaches.end() ? it->second.get() : nullptr;
}

bool DevmodeInMemoryCache::GetCachedDevmode(const CXString& krcsPrinterName, DWORD dwHash,
                                            const ByteBuffer& krbufHashedBytes, ByteBuffer& rbufDevmode) {
  OwnedCriticalResource oLock(goDevmodeCacheContentLock);
  PrinterCache* poCache = Find(krcsPrinterName);
  if (poCache == nullptr) return false;
  const DevmodeCacheEntry* kpoEntry = poCache->CheckCacheEntry(dwHash);
  // Equal hashes of other bytes are no hit.
  if (kpoEntry == nullptr || kpoEntry->m_bufHashedBytes != krbufHashedBytes) return false;
  rbufDevmode = kpoEntry->m_bufDevmode;
  return true;
}

void DevmodeInMemoryCache::AddDevmode(const CXString& krcsPrinterName, DWORD dwHash,
                                      const ByteBuffer& krbufHashedBytes, const ByteBuffer& krbufDevmode) {
  OwnedCriticalResource oLock(goDevmodeCacheContentLock);
  PrinterCache* poCache = Find(krcsPrinterName);
  if (poCache == nullptr) {
    auto apoCache = std::make_unique<PrinterCache>(krcsPrinterName, true, kuiMaxCacheEntries, kuiEntriesToPrune,
                                                   kiUseFactor, kiAgeFactor, kiIdleFactor);
    poCache = apoCache.get();
    m_mapPrinterCaches.emplace(krcsPrinterName, std::move(apoCache));
  }
  poCache->AddCacheEntry(dwHash, DevmodeCacheEntry{krbufHashedBytes, krbufDevmode});
}

void DevmodeInMemoryCache::ClearCache(const CXString& krcsPrinterName) {
  OwnedCriticalResource oLock(goDevmodeCacheContentLock);
  if (PrinterCache* poCache = Find(krcsPrinterName)) poCache->ClearCache();
  X_DEBUG_MSG(DebugMessageCategories::devmode, u"++++Devmode 1st Level In-Memory Cache CLEARED!");
}

LONG DevmodeInMemoryCache::GetEntryCount(const CXString& krcsPrinterName) {
  OwnedCriticalResource oLock(goDevmodeCacheContentLock);
  const PrinterCache* kpoCache = Find(krcsPrinterName);
  return kpoCache != nullptr ? static_cast<LONG>(kpoCache->GetEntryCount()) : -1;
}

bool DevmodeInMemoryCache::HoldsHash(const CXString& krcsPrinterName, DWORD dwHash) {
  OwnedCriticalResource oLock(goDevmodeCacheContentLock);
  PrinterCache* poCache = Find(krcsPrinterName);
  return poCache != nullptr && poCache->GetMap().count(dwHash) != 0;
}

DWORD DevmodeInMemoryCache::GetDevmodeHash(DEVMODEW* pDevmode, ByteBuffer* pbufHashedBytes) {
  if (pbufHashedBytes != nullptr) pbufHashedBytes->clear();
  if (pDevmode == nullptr || !XDevmode::IsPublicDevmodeSizeValid(pDevmode)) return 0;
  const DWORD kcbTotal = XDevmode::GetDevmodeSize(pDevmode);
  if (kcbTotal <= XDevmode::kdwPropertyBagAreaSize) return 0;
  OEMDEV* pOemDm = XDevmode::GetOemDevmodeFromDevmode(pDevmode);
  if (pOemDm == nullptr) return 0;
  const BYTE* kpbPrivate = reinterpret_cast<const BYTE*>(pOemDm);
  const DWORD kdwSeed = DWORD(kpbPrivate[kdwSeedOffset]) | DWORD(kpbPrivate[kdwSeedOffset + 1]) << 8 |
                        DWORD(kpbPrivate[kdwSeedOffset + 2]) << 16 | DWORD(kpbPrivate[kdwSeedOffset + 3]) << 24;
  const BYTE* kpbDevmode = reinterpret_cast<const BYTE*>(pDevmode);
  const DWORD kcbHashed = kcbTotal - kdwHashedTailExcluded;
  if (pbufHashedBytes != nullptr) {
    pbufHashedBytes->reserve(4 + kcbHashed);
    for (int i = 0; i < 4; ++i) pbufHashedBytes->push_back(static_cast<BYTE>(kdwSeed >> (8 * i)));
    pbufHashedBytes->insert(pbufHashedBytes->end(), kpbDevmode, kpbDevmode + kcbHashed);
  }
  if (gpfnDevmodeHashForTesting != nullptr) return gpfnDevmodeHashForTesting(pDevmode);
  return Hash32::AddToHash32(kdwSeed, kpbDevmode, kcbHashed);
}

void DevmodeInMemoryCache::SetDevmodeHashForTesting(DevmodeHashFunction pfnHash) {
  gpfnDevmodeHashForTesting = pfnHash;
}
