#pragma once
// Job-data items of a device context or printer handle that has no real
// PDEV behind it. A driver whose page-description language is XPS or PDF
// keeps them in a virtual PDEV: a property bag per key, in a collection that
// every module of the process finds through the named mapping
// "Local\XpsDocumentEvents_<pid>_<instance>". Other drivers send each item
// to the rendering side by escape.
//
// The mapping holds a 72-byte record (little-endian): check value (8, the
// 32-bit hash of bytes 8-71), creation time (8), its asctime text (26), zero
// (6), the creator's mapping handle (8), the collection's address (8), zero
// (8). Its pointers are meaningful in this process alone: an opened record
// whose hash does not match, or whose address is not a live local block of
// the collection's size, is refused (hash check failed) and nothing in it is
// followed.
//
// A manager keeps the collection's address it read at Initialize. The last
// bag's release by any manager frees the collection, so each use first checks
// that the mapping still names that address and otherwise attaches afresh.
#include <vector>

#include "LocalAllocForStl.h"
#include "PlatformTypes.h"

class ByteBuffer;
class CXString;
class StaticLibCriticalResource;

typedef std::vector<BYTE, LocalAllocForStl<BYTE>> VirtualPDevItemValue;

struct VirtualPDevPropertyBagEntry {
  LONG lItemId;
  VirtualPDevItemValue vbValue;
};
typedef std::vector<VirtualPDevPropertyBagEntry, LocalAllocForStl<VirtualPDevPropertyBagEntry>>
    VirtualPDevPropertyBagEntries;

struct VirtualPDevPropertyBag {
  HANDLE hDcOrPdevUniqueId;
  VirtualPDevPropertyBagEntries vEntries;
};
typedef std::vector<VirtualPDevPropertyBag, LocalAllocForStl<VirtualPDevPropertyBag>> VirtualPDevPropertyBags;

// A manager's copy of the mapping's record; the created-here flag is its own.
struct VirtualPDevViewData {
  static constexpr DWORD kcbRecord = 72;

  ULONGLONG ullCheckValue;
  LONG64 llCreationTime;
  char achCreationTime[26];
  HANDLE hMapFileFirstHandle;
  ULONG_PTR upVirtualPDevPropertyBags;  // an address only; never followed unchecked
  bool fCreatedHere;
};

enum XVPJDM_ErrorEnum : int32_t {
  XVPJDM_None = 0,
  XVPJDM_CreateFileMappingFailed = 1,
  XVPJDM_MapViewOfFileFailed = 2,
  XVPJDM_LocalAllocFailed = 3,
  XVPJDM_HashCheckFailed = 4,
  XVPJDM_StructuredExceptionCaught = 5,
};

class VirtualizedPDevJobDataMgr {
 public:
  // The XPS and PDF bits of the driver capability word: items go to bags.
  static constexpr ULONGLONG kullVirtualPDevLanguages = 0x400 | 0x80000;

  // Initializes with the capability word unless the key is null.
  VirtualizedPDevJobDataMgr(HANDLE hDcOrPdevUniqueId, HANDLE hPrinter, DWORD dwInstanceNumber,
                            ULONGLONG ullDriverCapabilities);
  virtual ~VirtualizedPDevJobDataMgr();
  virtual void Dump() const;
  VirtualizedPDevJobDataMgr(const VirtualizedPDevJobDataMgr&) = delete;
  VirtualizedPDevJobDataMgr& operator=(const VirtualizedPDevJobDataMgr&) = delete;

  // Chooses the escape path or the bags, and for the bags opens the
  // process's mapping or creates it with an empty collection. Failures are
  // reported; false leaves the manager without a collection.
  bool Initialize(ULONGLONG ullDriverCapabilities);

  // This key's items, or null.
  VirtualPDevPropertyBagEntries* GetVirtualPDevPropertyBag();
  // This key's items, made when missing; null only without a collection.
  VirtualPDevPropertyBagEntries* GetOrCreateVirtualPDevPropertyBag();
  VirtualPDevPropertyBagEntry* GetVirtualPDevPropertyBagEntry(LONG lItemId);
  // The item, appended with an empty value when missing.
  VirtualPDevPropertyBagEntry* GetOrCreateVirtualPDevPropertyBagEntry(LONG lItemId);

  // By escape to the key's device context, or into the key's bag, where it
  // replaces the item's value.
  void StorePDevItemViaVirtualizedPDev(LONG lItemId, const ByteBuffer& krbufValue);
  // The value as 4 bytes, little-endian.
  void StorePDevItemViaVirtualizedPDev(LONG lItemId, LONG lValue);

  // ---- the UI plug-in's build (defined in dlgplug only) ----
  // The job's device context, or with INVALID_HANDLE_VALUE the printer
  // handle, is the key; the route follows the driver's PDL bits. A null key
  // initialises nothing (the escape route).
  VirtualizedPDevJobDataMgr(HANDLE hDc, HANDLE hPrinter);
  // A 32-bit item. False only when the read escape fails, 0 or an error
  // (the value then 0); on the bags a missing item reads 0, one of another size is
  // reported and reads 0.
  bool GetPDevItemViaVirtualizedPDev(DWORD dwItemId, LONG& rlValue);
  // A string: its characters and a 16-bit zero, 2 x length + 2 bytes.
  void StorePDevItemViaVirtualizedPDev(DWORD dwItemId, const CXString& krcsValue);
  // The item's bytes (by escape to the key's device context, or a copy of
  // the bag's entry under the process-wide lock); false and empty when the
  // item is missing.
  bool GetPDevItemViaVirtualizedPDev(LONG lItemId, ByteBuffer& rbufValue);

  // True when this key's bag was removed. The last bag's removal frees the
  // collection and closes the mapping, which then is gone.
  bool ReleaseVirtualPDevPropertyBag();

  bool IsUsingEscape() const { return m_fUseEscape; }
  HANDLE GetPrinterHandle() const { return m_hPrinter; }
  const VirtualPDevPropertyBags* GetVirtualPDevPropertyBags() const { return m_poVirtualPDevPropertyBags; }
  const VirtualPDevViewData& GetViewData() const { return m_oViewData; }

  // The mapping's name for a process and instance number.
  static void FormatMappingName(DWORD dwProcessId, DWORD dwInstanceNumber, WCHAR (&rachName)[260]);
  // The check value of a record: the hash of its bytes 8-71.
  static ULONGLONG ComputeCheckValue(const BYTE* pbRecord);

 private:
  void StoreBytes(LONG lItemId, const BYTE* pbValue, size_t cbValue);
  // Initializes again when the collection this manager read was freed.
  void ReattachWhenCollectionFreed();
  // The lock every use of the bags in this module takes (recursive).
  static StaticLibCriticalResource& JobDataLock();

  bool m_fUseEscape;
  HANDLE m_hDcOrPdevUniqueId;
  HANDLE m_hPrinter;
  DWORD m_dwProcessId;
  DWORD m_dwInstanceNumber;
  VirtualPDevViewData m_oViewData;
  VirtualPDevPropertyBags* m_poVirtualPDevPropertyBags;
};
