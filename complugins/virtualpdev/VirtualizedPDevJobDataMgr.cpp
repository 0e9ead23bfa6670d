#include "VirtualizedPDevJobDataMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DriverLoadedContext.h"
#include "Hash32.h"
#include "JobDataEscape.h"
#include "MessageText.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformFileMapping.h"
#include "PlatformHandles.h"
#include "PlatformThreads.h"
#include "RevertToPrinterSelfWrapper.h"
#include "StaticLibCriticalResource.h"
#include "UtcTime.h"

namespace {

// Serialises this module's users of the bags; other modules of the process
// have locks of their own.
StaticLibCriticalResource g_oVirtualPDevJobDataLock;

// Offsets of the mapping's record.
constexpr size_t kVpdCheckValueAt = 0;
constexpr size_t kVpdCreationTimeAt = 8;
constexpr size_t kVpdCreationTextAt = 16;
constexpr size_t kVpdMapHandleAt = 48;
constexpr size_t kVpdBagsAt = 56;
constexpr size_t kVpdHashedFrom = 8;

ULONGLONG ReadVpdQword(const BYTE* pb) {
  ULONGLONG ull = 0;
  for (int i = 7; i >= 0; --i) ull = (ull << 8) | pb[i];
  return ull;
}

void WriteVpdQword(BYTE* pb, ULONGLONG ull) {
  for (int i = 0; i < 8; ++i) pb[i] = static_cast<BYTE>(ull >> (8 * i));
}

// The C library's asctime form ("Www Mmm dd hh:mm:ss yyyy\n"), cut to the
// record's 26 bytes with its terminator.
void FormatVpdCreationText(LONG64 llTime, char (&rachText)[26]) {
  static const char kachDays[] = "SunMonTueWedThuFriSat";
  static const char kachMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  std::memset(rachText, 0, sizeof rachText);
  struct tm tmLocal = {};
  if (!UtcTime::ThreadSafe_localtime(llTime, tmLocal) || tmLocal.tm_wday < 0 || tmLocal.tm_wday > 6 ||
      tmLocal.tm_mon < 0 || tmLocal.tm_mon > 11)
    return;
  char achText[64];
  const int cch = std::snprintf(achText, sizeof achText, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                                kachDays + 3 * tmLocal.tm_wday, kachMonths + 3 * tmLocal.tm_mon, tmLocal.tm_mday,
                                tmLocal.tm_hour, tmLocal.tm_min, tmLocal.tm_sec, 1900 + tmLocal.tm_year);
  if (cch > 0) std::memcpy(rachText, achText, std::min<size_t>(static_cast<size_t>(cch), sizeof rachText - 1));
}

VirtualPDevViewData ReadVpdRecord(const BYTE* pbRecord) {
  VirtualPDevViewData oData = {};
  oData.ullCheckValue = ReadVpdQword(pbRecord + kVpdCheckValueAt);
  oData.llCreationTime = static_cast<LONG64>(ReadVpdQword(pbRecord + kVpdCreationTimeAt));
  std::memcpy(oData.achCreationTime, pbRecord + kVpdCreationTextAt, sizeof oData.achCreationTime);
  oData.hMapFileFirstHandle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(ReadVpdQword(pbRecord + kVpdMapHandleAt)));
  oData.upVirtualPDevPropertyBags = static_cast<ULONG_PTR>(ReadVpdQword(pbRecord + kVpdBagsAt));
  return oData;
}

void WriteVpdRecord(BYTE* pbRecord, const VirtualPDevViewData& kroData) {
  std::memset(pbRecord, 0, VirtualPDevViewData::kcbRecord);
  WriteVpdQword(pbRecord + kVpdCreationTimeAt, static_cast<ULONGLONG>(kroData.llCreationTime));
  std::memcpy(pbRecord + kVpdCreationTextAt, kroData.achCreationTime, sizeof kroData.achCreationTime);
  WriteVpdQword(pbRecord + kVpdMapHandleAt, reinterpret_cast<ULONG_PTR>(kroData.hMapFileFirstHandle));
  WriteVpdQword(pbRecord + kVpdBagsAt, kroData.upVirtualPDevPropertyBags);
  WriteVpdQword(pbRecord + kVpdCheckValueAt, VirtualizedPDevJobDataMgr::ComputeCheckValue(pbRecord));
}

// The address is taken for the collection only when the local heap holds a
// live block of the collection's size there; the address itself is not read.
bool IsLiveVirtualPDevCollection(ULONG_PTR upAddress) {
  return upAddress != 0 && LocalSize(reinterpret_cast<HLOCAL>(upAddress)) == sizeof(VirtualPDevPropertyBags);
}

// Whether the record's check value holds and it names a live collection.
bool IsTrustedVpdRecord(const BYTE* pbRecord, VirtualPDevViewData& roRecord) {
  roRecord = ReadVpdRecord(pbRecord);
  return roRecord.ullCheckValue == VirtualizedPDevJobDataMgr::ComputeCheckValue(pbRecord) &&
         IsLiveVirtualPDevCollection(roRecord.upVirtualPDevPropertyBags);
}

// The collection the named mapping now names; 0 when the mapping is gone or
// its record is not trusted.
ULONG_PTR CurrentVirtualPDevCollection(LPCWSTR pszName) {
  HANDLE hMapFile = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, pszName);
  if (hMapFile == nullptr) return 0;
  ULONG_PTR upBags = 0;
  if (const auto* kpbView =
          static_cast<const BYTE*>(MapViewOfFile(hMapFile, FILE_MAP_ALL_ACCESS, 0, 0, VirtualPDevViewData::kcbRecord))) {
    VirtualPDevViewData oRecord;
    if (IsTrustedVpdRecord(kpbView, oRecord)) upBags = oRecord.upVirtualPDevPropertyBags;
    UnmapViewOfFile(kpbView);
  }
  CloseHandle(hMapFile);
  return upBags;
}

CXString LastErrorTextForVpd(DWORD dwError) { return OrdanUtilities::FormatLastErrorDisplayString(dwError, false); }

}  // namespace

StaticLibCriticalResource& VirtualizedPDevJobDataMgr::JobDataLock() { return g_oVirtualPDevJobDataLock; }

VirtualizedPDevJobDataMgr::VirtualizedPDevJobDataMgr(HANDLE hDcOrPdevUniqueId, HANDLE hPrinter,
                                                     DWORD dwInstanceNumber, ULONGLONG ullDriverCapabilities)
    : m_fUseEscape(true),
      m_hDcOrPdevUniqueId(hDcOrPdevUniqueId),
      m_hPrinter(hPrinter),
      m_dwProcessId(0),
      m_dwInstanceNumber(dwInstanceNumber),
      m_oViewData(),
      m_poVirtualPDevPropertyBags(nullptr) {
  if (m_hDcOrPdevUniqueId != nullptr) Initialize(ullDriverCapabilities);
}

VirtualizedPDevJobDataMgr::~VirtualizedPDevJobDataMgr() = default;

void VirtualizedPDevJobDataMgr::Dump() const {}

void VirtualizedPDevJobDataMgr::FormatMappingName(DWORD dwProcessId, DWORD dwInstanceNumber,
                                                  WCHAR (&rachName)[260]) {
  const CXString csName = CXString::FormatString(u"Local\\XpsDocumentEvents_%x_%u", dwProcessId, dwInstanceNumber);
  const int cch = csName.GetLength() < 259 ? csName.GetLength() : 259;
  std::memcpy(rachName, csName.GetLpcwstr(), static_cast<size_t>(cch) * sizeof(WCHAR));
  rachName[cch] = 0;
}

ULONGLONG VirtualizedPDevJobDataMgr::ComputeCheckValue(const BYTE* pbRecord) {
  return Hash32::GetHash32(pbRecord + kVpdHashedFrom, VirtualPDevViewData::kcbRecord - kVpdHashedFrom);
}

bool VirtualizedPDevJobDataMgr::Initialize(ULONGLONG ullDriverCapabilities) {
  OwnedCriticalResource oLock(g_oVirtualPDevJobDataLock);
  m_oViewData = VirtualPDevViewData();
  RevertToPrinterSelfWrapper oRevertToPrinterSelf;
  oRevertToPrinterSelf.RemoveImpersonationTokenOnlyIfInSpooler();

  m_dwProcessId = GetCurrentProcessId();
  const DriverLoadedContext oContext;
  if (oContext.IsSplWow64() && oContext.GetProcessIdOfCallingApplication() != 0)
    m_dwProcessId = oContext.GetProcessIdOfCallingApplication();

  XVPJDM_ErrorEnum eError = XVPJDM_None;
  DWORD dwLastError = 0;
  HANDLE hMapFile = nullptr;
  BYTE* pbView = nullptr;
  bool fCreated = false;
  VirtualPDevPropertyBags* poNewBags = nullptr;
  try {
    if ((ullDriverCapabilities & kullVirtualPDevLanguages) != 0) {
      m_fUseEscape = false;
      WCHAR achName[260];
      FormatMappingName(m_dwProcessId, m_dwInstanceNumber, achName);
      hMapFile = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, achName);
      if (hMapFile == nullptr) {
        hMapFile = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, VirtualPDevViewData::kcbRecord,
                                      achName);
        // Another module may have made it in between: then it was opened.
        fCreated = hMapFile != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
      }
      if (hMapFile == nullptr) {
        eError = XVPJDM_CreateFileMappingFailed;
        dwLastError = GetLastError();
      } else if ((pbView = static_cast<BYTE*>(
                      MapViewOfFile(hMapFile, FILE_MAP_ALL_ACCESS, 0, 0, VirtualPDevViewData::kcbRecord))) == nullptr) {
        eError = XVPJDM_MapViewOfFileFailed;
        dwLastError = GetLastError();
      } else if (!fCreated) {
        VirtualPDevViewData oRecord;
        if (!IsTrustedVpdRecord(pbView, oRecord)) {
          eError = XVPJDM_HashCheckFailed;
        } else {
          m_oViewData = oRecord;
          m_poVirtualPDevPropertyBags = reinterpret_cast<VirtualPDevPropertyBags*>(oRecord.upVirtualPDevPropertyBags);
        }
      } else {
        void* pvBags = LocalAlloc(LMEM_ZEROINIT, sizeof(VirtualPDevPropertyBags));
        if (pvBags == nullptr) {
          eError = XVPJDM_LocalAllocFailed;
          dwLastError = GetLastError();
        } else {
          poNewBags = new (pvBags) VirtualPDevPropertyBags();
          VirtualPDevViewData oRecord = {};
          oRecord.llCreationTime = static_cast<LONG64>(std::time(nullptr));
          FormatVpdCreationText(oRecord.llCreationTime, oRecord.achCreationTime);
          oRecord.hMapFileFirstHandle = hMapFile;
          oRecord.upVirtualPDevPropertyBags = reinterpret_cast<ULONG_PTR>(poNewBags);
          WriteVpdRecord(pbView, oRecord);
          m_oViewData = ReadVpdRecord(pbView);
          m_oViewData.fCreatedHere = true;
          m_poVirtualPDevPropertyBags = poNewBags;
        }
      }
    }
  } catch (...) {
    eError = XVPJDM_StructuredExceptionCaught;
  }
  if (pbView != nullptr) UnmapViewOfFile(pbView);
  // The creator's handle keeps the named mapping alive; any other is closed,
  // and so is the creator's when the mapping could not be set up.
  if (hMapFile != nullptr && (!fCreated || eError != XVPJDM_None)) CloseHandle(hMapFile);
  if (eError != XVPJDM_None) {
    if (poNewBags != nullptr) {
      poNewBags->~VirtualPDevPropertyBags();
      LocalFree(poNewBags);
    }
    m_oViewData = VirtualPDevViewData();
    m_poVirtualPDevPropertyBags = nullptr;
  }

  if (m_oViewData.fCreatedHere) {
    X_DEBUG_MSG(DebugMessageCategories::commdll,
                u"+&&&& VirtualizedPDevJobDataMgr: Created file mapping for virtual PDevs. PID=%u.", m_dwProcessId);
  }
  switch (eError) {
    case XVPJDM_None:
      break;
    case XVPJDM_CreateFileMappingFailed:
      X_ASSERT(eError != XVPJDM_CreateFileMappingFailed,
               u"VirtualizedPDevJobDataMgr::Initialize(): Failed to get pointer to virtual PDEVs: OpenFileMapping() "
               u"and CreateFileMapping() both failed (Tip: AccessDenied errors are typically related to "
               u"impersonation. They will occur if the thread's token different than when this was created.): %s",
               LastErrorTextForVpd(dwLastError).GetLpcwstr());
      break;
    case XVPJDM_MapViewOfFileFailed:
      X_ASSERT(eError != XVPJDM_MapViewOfFileFailed,
               u"VirtualizedPDevJobDataMgr::Initialize(): Failed to get pointer to virtual PDEVs: MapViewOfFile() "
               u"failed: %s",
               LastErrorTextForVpd(dwLastError).GetLpcwstr());
      break;
    case XVPJDM_LocalAllocFailed:
      X_ASSERT(eError != XVPJDM_LocalAllocFailed,
               u"VirtualizedPDevJobDataMgr::Initialize(): Failed to get pointer to virtual PDEVs: LocalAlloc() "
               u"failed: %s",
               LastErrorTextForVpd(dwLastError).GetLpcwstr());
      break;
    case XVPJDM_HashCheckFailed:
      X_ASSERT(eError != XVPJDM_HashCheckFailed,
               u"VirtualizedPDevJobDataMgr::Initialize(): Failed to get pointer to virtual PDEVs: Data was "
               u"corrupt-hash did not match.");
      break;
    case XVPJDM_StructuredExceptionCaught:
      X_ASSERT(eError != XVPJDM_StructuredExceptionCaught,
               u"VirtualizedPDevJobDataMgr::Initialize(): Failed to get pointer to virtual PDEVs: A structured "
               u"exception was caught.");
      break;
  }
  return eError == XVPJDM_None;
}

void VirtualizedPDevJobDataMgr::ReattachWhenCollectionFreed() {
  if (m_fUseEscape || m_poVirtualPDevPropertyBags == nullptr) return;
  OwnedCriticalResource oLock(g_oVirtualPDevJobDataLock);
  RevertToPrinterSelfWrapper oRevertToPrinterSelf;
  oRevertToPrinterSelf.RemoveImpersonationTokenOnlyIfInSpooler();
  WCHAR achName[260];
  FormatMappingName(m_dwProcessId, m_dwInstanceNumber, achName);
  if (CurrentVirtualPDevCollection(achName) == reinterpret_cast<ULONG_PTR>(m_poVirtualPDevPropertyBags)) return;
  // Freed by the manager that released the last bag: this one's bag went
  // with it, and the process's collection is found or made afresh.
  m_poVirtualPDevPropertyBags = nullptr;
  Initialize(kullVirtualPDevLanguages);
}

VirtualPDevPropertyBagEntries* VirtualizedPDevJobDataMgr::GetVirtualPDevPropertyBag() {
  ReattachWhenCollectionFreed();
  X_ASSERT(m_poVirtualPDevPropertyBags,
           u"m_poVirtualPDevPropertyBags unexpectedly NULL. Perhaps release has already been called, or init "
           u"failed.\n\nNew assertion added 26-JUL-11.");
  if (m_poVirtualPDevPropertyBags == nullptr) return nullptr;
  for (VirtualPDevPropertyBag& roBag : *m_poVirtualPDevPropertyBags)
    if (roBag.hDcOrPdevUniqueId == m_hDcOrPdevUniqueId) return &roBag.vEntries;
  return nullptr;
}

VirtualPDevPropertyBagEntries* VirtualizedPDevJobDataMgr::GetOrCreateVirtualPDevPropertyBag() {
  X_ASSERT(m_hDcOrPdevUniqueId != 0, u"NULL is not a valid value for an hDC.");
  VirtualPDevPropertyBagEntries* poEntries = GetVirtualPDevPropertyBag();
  if (poEntries != nullptr || m_poVirtualPDevPropertyBags == nullptr) return poEntries;
  X_DEBUG_MSG(DebugMessageCategories::commdll,
              u"+&&& VirtualizedPDevJobDataMgr: Add virtual PDev property bag for hDC or hPrinter 0x%p",
              m_hDcOrPdevUniqueId);
  VirtualPDevPropertyBag& roBag = m_poVirtualPDevPropertyBags->emplace_back();
  roBag.hDcOrPdevUniqueId = m_hDcOrPdevUniqueId;
  roBag.vEntries.reserve(4);
  return &roBag.vEntries;
}

VirtualPDevPropertyBagEntry* VirtualizedPDevJobDataMgr::GetVirtualPDevPropertyBagEntry(LONG lItemId) {
  VirtualPDevPropertyBagEntries* poEntries = GetVirtualPDevPropertyBag();
  if (poEntries == nullptr) return nullptr;
  for (VirtualPDevPropertyBagEntry& roEntry : *poEntries)
    if (roEntry.lItemId == lItemId) return &roEntry;
  return nullptr;
}

VirtualPDevPropertyBagEntry* VirtualizedPDevJobDataMgr::GetOrCreateVirtualPDevPropertyBagEntry(LONG lItemId) {
  VirtualPDevPropertyBagEntry* poEntry = GetVirtualPDevPropertyBagEntry(lItemId);
  if (poEntry != nullptr) return poEntry;
  VirtualPDevPropertyBagEntries* poEntries = GetOrCreateVirtualPDevPropertyBag();
  if (poEntries == nullptr) return nullptr;
  VirtualPDevPropertyBagEntry& roEntry = poEntries->emplace_back();
  roEntry.lItemId = lItemId;
  return &roEntry;
}

void VirtualizedPDevJobDataMgr::StorePDevItemViaVirtualizedPDev(LONG lItemId, const ByteBuffer& krbufValue) {
  if (m_fUseEscape) {
    SendJobDataEscape(reinterpret_cast<HDC>(m_hDcOrPdevUniqueId), lItemId, krbufValue);
    return;
  }
  StoreBytes(lItemId, krbufValue.data(), krbufValue.size());
}

void VirtualizedPDevJobDataMgr::StorePDevItemViaVirtualizedPDev(LONG lItemId, LONG lValue) {
  const ByteBuffer bufValue = ByteBuffer::createFromLongValue(lValue);
  if (m_fUseEscape) {
    SendJobDataEscape(reinterpret_cast<HDC>(m_hDcOrPdevUniqueId), lItemId, bufValue);
    return;
  }
  StoreBytes(lItemId, bufValue.data(), bufValue.size());
}

bool VirtualizedPDevJobDataMgr::GetPDevItemViaVirtualizedPDev(LONG lItemId, ByteBuffer& rbufValue) {
  rbufValue.clear();
  if (m_fUseEscape)
    return GetJobDataEscape(reinterpret_cast<HDC>(m_hDcOrPdevUniqueId), static_cast<DWORD>(lItemId), rbufValue);
  OwnedCriticalResource oLock(g_oVirtualPDevJobDataLock);
  const VirtualPDevPropertyBagEntry* kpoEntry = GetVirtualPDevPropertyBagEntry(lItemId);
  if (kpoEntry == nullptr) return false;
  if (!kpoEntry->vbValue.empty())
    rbufValue = ByteBuffer(kpoEntry->vbValue.data(), static_cast<DWORD>(kpoEntry->vbValue.size()));
  return true;
}

void VirtualizedPDevJobDataMgr::StoreBytes(LONG lItemId, const BYTE* pbValue, size_t cbValue) {
  OwnedCriticalResource oLock(g_oVirtualPDevJobDataLock);
  VirtualPDevPropertyBagEntry* pPropBagEntry = GetOrCreateVirtualPDevPropertyBagEntry(lItemId);
  X_ASSERT(pPropBagEntry, u"GetOrCreateVirtualPDevPropertyBagEntry() unexpectedly returned NULL.");
  if (pPropBagEntry == nullptr) return;
  pPropBagEntry->vbValue.assign(pbValue, pbValue + cbValue);
}

bool VirtualizedPDevJobDataMgr::ReleaseVirtualPDevPropertyBag() {
  if (m_fUseEscape) return false;
  OwnedCriticalResource oLock(g_oVirtualPDevJobDataLock);
  ReattachWhenCollectionFreed();
  X_ASSERT(m_poVirtualPDevPropertyBags,
           u"m_poVirtualPDevPropertyBags unexpectedly NULL. Perhaps release has already been called, or init "
           u"failed.\n\nNew assertion added 26-JUL-11.");
  if (m_poVirtualPDevPropertyBags == nullptr) return false;
  VirtualPDevPropertyBags& roBags = *m_poVirtualPDevPropertyBags;
  auto it = roBags.begin();
  while (it != roBags.end() && it->hDcOrPdevUniqueId != m_hDcOrPdevUniqueId) ++it;
  if (it == roBags.end()) return false;
  roBags.erase(it);
  X_DEBUG_MSG(DebugMessageCategories::commdll,
              u"-&&& VirtualizedPDevJobDataMgr: Delete virtual PDev property bag for hDC or hPrinter 0x%p",
              m_hDcOrPdevUniqueId);
  if (roBags.empty()) {
    roBags.~VirtualPDevPropertyBags();
    HLOCAL hLocal = LocalFree(m_poVirtualPDevPropertyBags);
    X_ASSERT(!hLocal);
    m_poVirtualPDevPropertyBags = nullptr;
    m_oViewData.upVirtualPDevPropertyBags = 0;
    if (m_oViewData.hMapFileFirstHandle != nullptr) {
      X_DEBUG_MSG(DebugMessageCategories::commdll,
                  u"-&&&& VirtualizedPDevJobDataMgr: Freeing struct and closing file mapping for virtual PDevs. "
                  u"PID=%u. (Note: Do not test with Wordpad-it is known to leak DeviceContexts at least in WinXP!)",
                  m_dwProcessId);
      const BOOL bOk = CloseHandle(m_oViewData.hMapFileFirstHandle);
      X_ASSERT(bOk, u"CloseHandle(m_poViewData->hMapFileFirstHandle) failed!");
      m_oViewData.hMapFileFirstHandle = nullptr;
    }
  }
  return true;
}
