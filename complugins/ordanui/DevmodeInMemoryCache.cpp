#include "DevmodeInMemoryCache.h"

#include <cstring>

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
constexpr WORD kwItemApplication = 2;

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
  std::shared_ptr<const CachedDevmode> spFound;
  {
    OwnedCriticalResource oLock(goDevmodeCacheContentLock);
    PrinterCache* poCache = Find(krcsPrinterName);
    if (poCache == nullptr) return false;
    const DevmodeCacheEntry* kpoEntry = poCache->CheckCacheEntry(dwHash);
    // Equal hashes of other bytes are no hit.
    if (kpoEntry == nullptr || kpoEntry->m_bufHashedBytes != krbufHashedBytes) return false;
    spFound = kpoEntry->m_spDevmode;
  }
  rbufDevmode = spFound->m_bufDevmode;
  return true;
}

std::shared_ptr<const CachedDevmode> DevmodeInMemoryCache::FindCachedDevmode(const CXString& krcsPrinterName,
                                                                             DWORD dwHash, DWORD dwSeed,
                                                                             const BYTE* pbHashed, DWORD cbHashed) {
  OwnedCriticalResource oLock(goDevmodeCacheContentLock);
  PrinterCache* poCache = Find(krcsPrinterName);
  if (poCache == nullptr) return nullptr;
  const DevmodeCacheEntry* kpoEntry = poCache->CheckCacheEntry(dwHash);
  if (kpoEntry == nullptr) return nullptr;
  const ByteBuffer& krbufKept = kpoEntry->m_bufHashedBytes;
  const BYTE kabSeed[4] = {BYTE(dwSeed), BYTE(dwSeed >> 8), BYTE(dwSeed >> 16), BYTE(dwSeed >> 24)};
  // Equal hashes of other bytes are no hit.
  if (krbufKept.size() != size_t(cbHashed) + 4 || std::memcmp(krbufKept.data(), kabSeed, 4) != 0 ||
      (cbHashed != 0 && std::memcmp(krbufKept.data() + 4, pbHashed, cbHashed) != 0))
    return nullptr;
  return kpoEntry->m_spDevmode;
}

void DevmodeInMemoryCache::AddDevmode(const CXString& krcsPrinterName, DWORD dwHash,
                                      const ByteBuffer& krbufHashedBytes, const ByteBuffer& krbufDevmode) {
  // Item 2 is read from a copy: reading binds the DEVMODE and cuts its names.
  auto spKept = std::make_shared<CachedDevmode>();
  spKept->m_bufDevmode = krbufDevmode;
  if (krbufDevmode.size() >= sizeof(DEVMODEW)) {
    ByteBuffer bufRead = krbufDevmode;
    XDevmode oRead;
    if (oRead.Initialize(reinterpret_cast<DEVMODEW*>(bufRead.data())))
      spKept->m_fHasApplication = oRead.GetStringItem(kwItemApplication, spKept->m_csApplication);
  }
  OwnedCriticalResource oLock(goDevmodeCacheContentLock);
  PrinterCache* poCache = Find(krcsPrinterName);
  if (poCache == nullptr) {
    auto apoCache = std::make_unique<PrinterCache>(krcsPrinterName, true, kuiMaxCacheEntries, kuiEntriesToPrune,
                                                   kiUseFactor, kiAgeFactor, kiIdleFactor);
    poCache = apoCache.get();
    m_mapPrinterCaches.emplace(krcsPrinterName, std::move(apoCache));
  }
  poCache->AddCacheEntry(dwHash, DevmodeCacheEntry{krbufHashedBytes, std::move(spKept)});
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
  DWORD dwSeed = 0;
  const BYTE* kpbHashed = nullptr;
  DWORD cbHashed = 0;
  const DWORD kdwHash = GetDevmodeHashRange(pDevmode, &dwSeed, &kpbHashed, &cbHashed);
  if (pbufHashedBytes != nullptr && cbHashed != 0) *pbufHashedBytes = MakeHashedBytes(dwSeed, kpbHashed, cbHashed);
  return kdwHash;
}

ByteBuffer DevmodeInMemoryCache::MakeHashedBytes(DWORD dwSeed, const BYTE* pbHashed, DWORD cbHashed) {
  ByteBuffer buf;
  buf.reserve(4 + size_t(cbHashed));
  for (int i = 0; i < 4; ++i) buf.push_back(static_cast<BYTE>(dwSeed >> (8 * i)));
  buf.insert(buf.end(), pbHashed, pbHashed + cbHashed);
  return buf;
}

DWORD DevmodeInMemoryCache::GetDevmodeHashRange(DEVMODEW* pDevmode, DWORD* pdwSeed, const BYTE** ppbHashed,
                                                DWORD* pcbHashed) {
  *pdwSeed = 0;
  *ppbHashed = nullptr;
  *pcbHashed = 0;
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
  *pdwSeed = kdwSeed;
  *ppbHashed = kpbDevmode;
  *pcbHashed = kcbHashed;
  if (gpfnDevmodeHashForTesting != nullptr) return gpfnDevmodeHashForTesting(pDevmode);
  return Hash32::AddToHash32(kdwSeed, kpbDevmode, kcbHashed);
}

void DevmodeInMemoryCache::SetDevmodeHashForTesting(DevmodeHashFunction pfnHash) {
  gpfnDevmodeHashForTesting = pfnHash;
}
