#pragma once
// The process-wide cache of merged DEVMODEs: per printer name (compared
// case-sensitively) a GenericCache from a 32-bit DEVMODE hash to the merged
// DEVMODE's bytes, at most 100 entries, pruned 20 at a time by use and age.
// An entry also keeps the bytes its hash was computed from, and a look-up
// hits only when the caller's hashed bytes are equal: two DEVMODEs that
// hash alike are told apart, the second is merged afresh. One lock
// serialises every operation of every printer; the singleton is made once
// under a lock of its own and goes when the module unloads (each printer's
// cache writes its statistics then).
#include <map>
#include <memory>

#include "ByteBuffer.h"
#include "CXString.h"
#include "GenericCache.h"
#include "PlatformTypes.h"

struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

// A merged DEVMODE as kept, with its application item (item 2) read once
// when it was stored: the bytes never change while they are kept.
struct CachedDevmode {
  ByteBuffer m_bufDevmode;
  bool m_fHasApplication = false;
  CXString m_csApplication;
};

// What one hash keeps: the bytes the hash was computed from and the merged
// DEVMODE (shared, so that a hit hands it out without copying it under the
// lock).
struct DevmodeCacheEntry {
  ByteBuffer m_bufHashedBytes;
  std::shared_ptr<const CachedDevmode> m_spDevmode;
};

class DevmodeInMemoryCache {
 public:
  static constexpr DWORD kuiMaxCacheEntries = 100;
  static constexpr DWORD kuiEntriesToPrune = 20;

  typedef GenericCache<DWORD, DevmodeCacheEntry> PrinterCache;

  virtual ~DevmodeInMemoryCache();
  DevmodeInMemoryCache(const DevmodeInMemoryCache&) = delete;
  DevmodeInMemoryCache& operator=(const DevmodeInMemoryCache&) = delete;

  static DevmodeInMemoryCache* GetInstance();

  // True and the merged bytes when the printer's cache holds the hash and
  // the entry was hashed from krbufHashedBytes; a look-up creates nothing.
  bool GetCachedDevmode(const CXString& krcsPrinterName, DWORD dwHash, const ByteBuffer& krbufHashedBytes,
                        ByteBuffer& rbufDevmode);
  // The same look-up for hashed bytes that are the seed word followed by
  // cbHashed bytes at pbHashed, without copying either: the kept DEVMODE on
  // a hit, else null.
  std::shared_ptr<const CachedDevmode> FindCachedDevmode(const CXString& krcsPrinterName, DWORD dwHash, DWORD dwSeed,
                                                         const BYTE* pbHashed, DWORD cbHashed);
  // Stores (or replaces) the entry, creating the printer's cache on first
  // use.
  void AddDevmode(const CXString& krcsPrinterName, DWORD dwHash, const ByteBuffer& krbufHashedBytes,
                  const ByteBuffer& krbufDevmode);
  // Empties the printer's cache (tested and hit counts restart, the
  // lifetime counts stay); other printers keep theirs.
  void ClearCache(const CXString& krcsPrinterName);

  // For tests and statistics: the printer's entry count, -1 without a cache.
  LONG GetEntryCount(const CXString& krcsPrinterName);
  bool HoldsHash(const CXString& krcsPrinterName, DWORD dwHash);

  // The DEVMODE hash: for a DEVMODE of total size S above 5900 with this
  // driver's private part, Hash32::AddToHash32 seeded with the private
  // part's word at byte 56 over the first S - 5844 bytes; 0 otherwise.
  // pbufHashedBytes (may be null) gets the seed word and those bytes, empty
  // for 0.
  static DWORD GetDevmodeHash(DEVMODEW* pDevmode, ByteBuffer* pbufHashedBytes);
  // The same hash with the seed and the hashed range of the DEVMODE itself
  // (*pcbHashed 0 when the hash is 0 from no bytes).
  static DWORD GetDevmodeHashRange(DEVMODEW* pDevmode, DWORD* pdwSeed, const BYTE** ppbHashed, DWORD* pcbHashed);
  // The hashed bytes as GetDevmodeHash gives them: the seed word, then the range.
  static ByteBuffer MakeHashedBytes(DWORD dwSeed, const BYTE* pbHashed, DWORD cbHashed);
  // Seam: a hash function that replaces the computation (null: none); the
  // hashed bytes stay the real ones.
  typedef DWORD (*DevmodeHashFunction)(DEVMODEW* pDevmode);
  static void SetDevmodeHashForTesting(DevmodeHashFunction pfnHash);

 private:
  DevmodeInMemoryCache();
  struct NameLess {
    bool operator()(const CXString& a, const CXString& b) const;
  };
  PrinterCache* Find(const CXString& krcsPrinterName);

  std::map<CXString, std::unique_ptr<PrinterCache>, NameLess> m_mapPrinterCaches;
};
