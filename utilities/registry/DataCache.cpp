/*
 * Stores small named values for a printer or a user and returns them only if they are still
 * intact. A record is the payload, possibly compressed, followed by a time and a check value that
 * starts from the cache name and a seed. Constructors pass through DataCacheInit, which picks
 * between LowRightsStorage and the user registry, sets the read-only flags and computes that
 * starting value last. The typed getters and setters go through GetCachedBytesValue and the
 * ByteBuffer form of SetCachedValue, which must mirror each other step by step. A missing, damaged
 * or foreign record reads as empty, and the caller gets the default.
 */
#include "DataCache.h"

#include <cstring>

#include "CabCompressedBuffer.h"
#include "DataEncrypter.h"
#include "Crc32.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "LowRightsStorage.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "Printer.h"
#include "RegistryKey.h"

namespace {

// Layout from the end of the record: four bytes low time, four bytes high time, four bytes check
// value, all little-endian.
constexpr DWORD kdwTrailerSize = 12;  // FILETIME and check value
constexpr DWORD kdwCompressThreshold = 256;
constexpr char16_t kCacheExtension[] = u".cache";
constexpr char16_t kComponent[] = u"PrinterDriver";

// Callers that name no hive get the low-rights one, which DataCacheInit serves through
// LowRightsStorage; other hives pass unchanged.
_HKEYREGISTRY_ MapHive(_HKEYREGISTRY_ eHive) {
  return eHive == HKeyRegistry::Hkey_None ? HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User : eHive;
}

// Writes the low byte first whatever the machine's own order, so 0x12345678 becomes 78 56 34 12.
// GetLe32 is its counterpart.
void PutLe32(ByteBuffer& rbuf, DWORD dw) {
  for (int i = 0; i < 4; ++i) rbuf.push_back(static_cast<BYTE>(dw >> (8 * i)));
}

// Needs four readable bytes. The casts come before the shifts because a top byte of 0x80 or more
// would otherwise be shifted into the sign bit of an int.
DWORD GetLe32(const BYTE* pb) {
  return static_cast<DWORD>(pb[0]) | (static_cast<DWORD>(pb[1]) << 8) | (static_cast<DWORD>(pb[2]) << 16) |
         (static_cast<DWORD>(pb[3]) << 24);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

DataCache::DataCache()
    : m_dwCurrentCRC(0),
      m_oUser(CXString(kComponent)),
      m_fCompress(false),
      m_hPrinter(nullptr),
      m_fReadOnly(false),
      m_fAssociatedWithPrinter(false),
      m_fRegistryReadOnly(false) {}

// With no name given, GenerateNewCRC later takes the registry key name made from the printer's
// name.
DataCache::DataCache(HANDLE hPrinter, bool fPrinterPorts, DWORD dwSeed, bool fCompress)
    : DataCache(hPrinter, CXString(), fPrinterPorts, dwSeed, fCompress) {}

// The starting value set here is a placeholder that lasts only until DataCacheInit calls
// GenerateNewCRC.
DataCache::DataCache(HANDLE hPrinter, const CXString& krcsName, bool fPrinterPorts, DWORD dwSeed, bool fCompress)
    : m_dwCurrentCRC(0xFFFFFFFFu),
      m_oUser(CXString(kComponent)),
      m_fCompress(fCompress),
      m_hPrinter(hPrinter),
      m_fReadOnly(false),
      m_fAssociatedWithPrinter(true),
      m_fRegistryReadOnly(false) {
  DataCacheInit(hPrinter, krcsName, fPrinterPorts, dwSeed);
}

DataCache::DataCache(HANDLE hPrinter, _HKEYREGISTRY_ eHive, bool fPrinterPorts, DWORD dwSeed, bool fCompress)
    : m_dwCurrentCRC(0xFFFFFFFFu),
      m_oUser(MapHive(eHive), CXString(kComponent)),
      m_fCompress(fCompress),
      m_hPrinter(hPrinter),
      m_fReadOnly(false),
      m_fAssociatedWithPrinter(true),
      m_fRegistryReadOnly(false) {
  DataCacheInit(hPrinter, CXString(), fPrinterPorts, dwSeed);
}

DataCache::DataCache(HANDLE hPrinter, _HKEYREGISTRY_ eHive, const CXString& krcsName, bool fPrinterPorts,
                     DWORD dwSeed, bool fCompress)
    : m_dwCurrentCRC(0xFFFFFFFFu),
      m_oUser(MapHive(eHive), CXString(kComponent)),
      m_fCompress(fCompress),
      m_hPrinter(hPrinter),
      m_fReadOnly(false),
      m_fAssociatedWithPrinter(true),
      m_fRegistryReadOnly(false) {
  DataCacheInit(hPrinter, krcsName, fPrinterPorts, dwSeed);
}

// For data that belongs to no printer. The hive should be a user one: HKLM and the low-rights
// hive, which is also what Hkey_None maps to, need a printer to create their storage, and without
// it the cache becomes read-only.
DataCache::DataCache(_HKEYREGISTRY_ eHive, const CXString& krcsName, DWORD dwSeed, bool fCompress)
    : m_dwCurrentCRC(0xFFFFFFFFu),
      m_oUser(MapHive(eHive), CXString(kComponent)),
      m_fCompress(fCompress),
      m_hPrinter(INVALID_HANDLE_VALUE),
      m_fReadOnly(false),
      m_fAssociatedWithPrinter(false),
      m_fRegistryReadOnly(false) {
  DataCacheInit(INVALID_HANDLE_VALUE, krcsName, false, dwSeed);
}

DataCache::~DataCache() = default;

// The order matters: the cache name must be settled before the storage is created with it, and the
// check value comes last because it is computed from the final name.
void DataCache::DataCacheInit(HANDLE hPrinter, const CXString& krcsName, bool fPrinterPorts, DWORD dwSeed) {
  try {
    if (m_fAssociatedWithPrinter) m_oUser.SetUseLowIntegrityAccessibleRegistryKey(true);

    CXString csPrinterName;
    if (m_fAssociatedWithPrinter) {
      if (!Printer::IsValidHandle(hPrinter)) {
        ORDAN_CHECK_FAIL_(Assert, "Printer::IsValidHandle(hPrinter)", true,
                          u"DataCache::DataCacheInit(HANDLE, CXString, bool, DWORD): hPrinter must be a valid "
                          u"printer handle!");
      } else {
        Printer oPrinter;
        oPrinter.SetPrinterHandle(hPrinter, false);
        csPrinterName = oPrinter.GetPrinterName();
        m_csPrinterKeyName = OrdanUtilities::ConvertPrinterNameToRegistryKey(csPrinterName, hPrinter);
      }
    }

    m_csCacheName = krcsName;
    // Removes one trailing backslash, so that "Jobs\" and "Jobs" lead to the same key and the same
    // check value.
    if (!m_csCacheName.IsEmpty() && m_csCacheName.GetAt(m_csCacheName.GetLength() - 1) == u'\\')
      m_csCacheName = m_csCacheName.Left(m_csCacheName.GetLength() - 1);

    const _HKEYREGISTRY_ eHive = m_oUser.GetHKEY();
    if (eHive == HKeyRegistry::Hkey_Local_Machine || eHive == HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User) {
      if (!m_fAssociatedWithPrinter)
        X_ASSERT(m_fAssociatedWithPrinter,
                 u"HKLM is being used with data not associated with a printer, this is going to end horribly!!");
      // The storage receives the name as the caller gave it, possibly empty; the fallback to the
      // printer key name happens only afterwards, in GenerateNewCRC.
      if (m_fAssociatedWithPrinter)
        m_pLowRightsStorage = std::make_unique<LowRightsStorage>(
            hPrinter, csPrinterName.GetLpcwstr(), fPrinterPorts ? u"PrinterPorts" : u"", m_csCacheName.GetLpcwstr(),
            kCacheExtension, eHive);
      if (!m_pLowRightsStorage) {
        m_fReadOnly = true;
        X_DEBUG_MSG(DebugMessageCategories::registry,
                    u"+++ DataCache::DataCacheInit in READ ONLY mode - process is unable to allocate pointers for "
                    u"LowRightsStorage");
      } else {
        if (m_pLowRightsStorage->IsReadOnly()) {
          m_fReadOnly = true;
          X_DEBUG_MSG(DebugMessageCategories::registry,
                      u"+++ DataCache::DataCacheInit in READ ONLY mode - process does not have permission to write "
                      u"to low rights storage.");
        }
        m_fRegistryReadOnly = m_pLowRightsStorage->IsRegistryReadOnly();
        // Overrides the caller's wish: caches in low-rights storage are not compressed here, so
        // the compression code in this class serves only caches in the user registry.
        m_fCompress = false;
      }
    } else {
      // This platform has no browser protected mode; write permission decides.
      if (!RegistryKey::DoesThreadHavePermissiontoWriteToHkcu()) {
        m_fReadOnly = true;
        X_DEBUG_MSG(DebugMessageCategories::registry,
                    u"+++ DataCache::DataCacheInit in READ ONLY mode - process does not have permission to write to "
                    u"low rights storage.");
      }
    }
    GenerateNewCRC(hPrinter, dwSeed);
  } catch (const OrdanException& e) {
    // Constructors thus report a failure of the library as one exception type; exceptions not
    // derived from OrdanException pass through unchanged.
    X_THROW(ExceptionDataCacheFailure, u"DataCache::DataCacheInit(HANDLE, CXString, bool, DWORD): failed because %s",
            e.GetExceptionMesage());
  }
}

// ---------------------------------------------------------------------------
// Check value
// ---------------------------------------------------------------------------

DWORD DataCache::ComputeCheckValue(const BYTE* pbData, DWORD dwLength, DWORD dwStart) {
  // No data leaves the start value as it is, so the check value of an empty payload is
  // m_dwCurrentCRC itself.
  if (pbData == nullptr || dwLength == 0) return dwStart;
  return Crc32::GetCrc(pbData, dwLength, dwStart);
}

// Runs the seed over the cache name to get the start value for all records of this cache. A record
// written under another name or seed therefore does not match when read, and changing either makes
// existing records read as absent.
DWORD DataCache::GenerateNewCRC(HANDLE hPrinter, DWORD dwSeed) {
  if (m_csCacheName.IsEmpty()) m_csCacheName = m_csPrinterKeyName;
  ByteBuffer bufName;
  bufName.append(m_csCacheName);
  // The terminator is part of the checked bytes; leaving it out would change the start value and
  // invalidate stored records.
  bufName.appendNullChar();
  m_dwCurrentCRC = ComputeCheckValue(bufName.getLpbyte(), bufName.getDword(), dwSeed);
  X_DEBUG_MSG(DebugMessageCategories::registry, u"Initial CRC32 value is %u (0x%lx)", dwSeed, dwSeed);
  (void)hPrinter;
  return m_dwCurrentCRC;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

bool DataCache::UncompressPayload(ByteBuffer& rbufPayload) {
  // Every footer form of a compressed state ends in the original size
  // (big-endian) and a four-byte signature; a claim beyond the cap is refused
  // before anything is allocated for it.
  const DWORD n = rbufPayload.getDword();
  // Too short for a size and a signature, so it cannot be a compressed state. True means the
  // payload may be used as it stands; only an excessive size claim gives false.
  if (n < 8) return true;
  const BYTE* pbTail = rbufPayload.getLpbyte() + n - 4;
  const bool fFooter = std::memcmp(pbTail, CompressedBuffer::m_skrchSignatureBytes, 4) == 0 ||
                       std::memcmp(pbTail, CompressedBuffer::m_skrchSignatureBytes40, 4) == 0 ||
                       std::memcmp(pbTail, CompressedBuffer::m_skrchSignatureBytes37, 4) == 0;
  // An ordinary case even with compression on, since SetCachedValue stores short payloads, and
  // those that do not shrink, as they are.
  if (!fFooter) return true;
  const BYTE* pbSize = pbTail - 4;
  // Big-endian, unlike the trailer: the bytes 00 01 00 00 claim 65,536 bytes.
  const DWORD dwOriginal = (static_cast<DWORD>(pbSize[0]) << 24) | (static_cast<DWORD>(pbSize[1]) << 16) |
                           (static_cast<DWORD>(pbSize[2]) << 8) | static_cast<DWORD>(pbSize[3]);
  if (dwOriginal > kdwMaxUncompressedSize) {
    X_DEBUG_MSG(DebugMessageCategories::registry,
                u"The cached value claims %u bytes when uncompressed, more than the %u allowed; it is ignored.",
                dwOriginal, kdwMaxUncompressedSize);
    return false;
  }
  CabCompressedBuffer::TryToUncompressStateData(rbufPayload);
  return true;
}

// Leaves rbufOut empty whenever there is no usable record. That is unambiguous because
// SetCachedValue refuses empty data. The time is handed out before the check value is compared, so
// pftTime means something only when rbufOut comes back non-empty.
void DataCache::GetCachedBytesValue(LPCWSTR pszValueName, ByteBuffer& rbufOut, FILETIME* pftTime, bool fSpoolerKey) {
  rbufOut.clear();
  try {
    if (pszValueName == nullptr) return;
    if (m_pLowRightsStorage) {
      // No probe first: a value that is not there reads as the empty default,
      // which is no record, just as a probe answering "absent" would make it.
      rbufOut = m_pLowRightsStorage->GetLowRightsDataValues(pszValueName, ByteBuffer(), m_fCompress, 0, nullptr,
                                                             kCacheExtension);
    } else if (!m_csCacheName.IsEmpty() && DoesCacheExist(pszValueName, fSpoolerKey)) {
      rbufOut = m_oUser.GetUserDataBytesFromRegistry(m_csCacheName, CXString(pszValueName), ByteBuffer(), true,
                                                     fSpoolerKey);
    }
  } catch (const ExceptionUserFailure& e) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"%s", e.GetExceptionMesage());
    rbufOut.clear();
    return;
  }
  // Undoes the last step of SetCachedValue by applying the same transform again. It covered the
  // trailer too, so it has to be undone before any trailer field is read.
  if (m_fAssociatedWithPrinter && m_fRegistryReadOnly) rbufOut = DataEncrypter::ObfuscateData(rbufOut);
  // Too short to hold the trailer: no record at all.
  if (rbufOut.getDword() < kdwTrailerSize) {
    rbufOut.clear();
    return;
  }
  // In a 20-byte record the trailer starts at offset 8: time in bytes 8 to 15, check value in 16
  // to 19, and 8 bytes of payload remain.
  const BYTE* pbTrailer = rbufOut.getLpbyte() + rbufOut.getDword() - kdwTrailerSize;
  if (pftTime != nullptr) {
    pftTime->dwLowDateTime = GetLe32(pbTrailer);
    pftTime->dwHighDateTime = GetLe32(pbTrailer + 4);
  }
  const DWORD dwStored = GetLe32(pbTrailer + 8);
  // The trailer must go before the check, which was computed over the payload alone; the time is
  // not covered by it.
  rbufOut.resize(rbufOut.size() - kdwTrailerSize);
  const DWORD dwComputed = ComputeCheckValue(rbufOut.getLpbyte(), rbufOut.getDword(), m_dwCurrentCRC);
  X_DEBUG_MSG(DebugMessageCategories::registry, u"Comparing CRCs - calculated (0x%lx) to stored (0x%lx)", dwComputed,
              dwStored);
  if (dwComputed != dwStored) {
    rbufOut.clear();
    return;
  }
  // Unpacking comes after the comparison because the check value belongs to the stored, possibly
  // compressed, bytes.
  if (m_fCompress && !UncompressPayload(rbufOut)) rbufOut.clear();
}

bool DataCache::GetCachedBoolValue(LPCWSTR pszValueName, bool fDefault, FILETIME* pftTime) {
  ByteBuffer buf;
  GetCachedBytesValue(pszValueName, buf, pftTime, false);
  // The default stands in only for a missing or rejected record; a stored false still occupies
  // bytes and is returned as false.
  if (buf.empty()) return fDefault;
  const BYTE* pb = buf.getLpbyte();
  DWORD dwLeft = buf.getDword();
  return ByteBuffer::WalkBufferToGetByte(pb, dwLeft) != 0;
}

LONG DataCache::GetCachedLongValue(LPCWSTR pszValueName, LONG lDefault, FILETIME* pftTime) {
  ByteBuffer buf;
  // The record carries no type, so a value has to be read with the getter that matches the setter
  // it was written with.
  GetCachedBytesValue(pszValueName, buf, pftTime, false);
  if (buf.empty()) return lDefault;
  const BYTE* pb = buf.getLpbyte();
  DWORD dwLeft = buf.getDword();
  return ByteBuffer::WalkBufferToGetLong(pb, dwLeft);
}

LONG64 DataCache::GetCachedLong64Value(LPCWSTR pszValueName, LONG64 llDefault, FILETIME* pftTime) {
  ByteBuffer buf;
  GetCachedBytesValue(pszValueName, buf, pftTime, false);
  if (buf.empty()) return llDefault;
  const BYTE* pb = buf.getLpbyte();
  DWORD dwLeft = buf.getDword();
  return ByteBuffer::WalkBufferToGetLong64(pb, dwLeft);
}

CXString DataCache::GetCachedStringValue(LPCWSTR pszValueName, const CXString& krcsDefault, FILETIME* pftTime) {
  ByteBuffer buf;
  GetCachedBytesValue(pszValueName, buf, pftTime, false);
  if (buf.empty()) return krcsDefault;
  return buf.getAsStringValue();
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

bool DataCache::SetCachedValue(LPCWSTR pszValueName, const ByteBuffer& krbufData, bool fSpoolerKey) {
  if (m_fReadOnly || krbufData.empty() || pszValueName == nullptr) return false;
  try {
    ByteBuffer bufRecord;
    LPCWSTR pszKind = u"Writing %d bytes of uncompressed data to %s\\%s";
    // Exactly 256 bytes are still stored as they are; 257 is the first size to be compressed.
    if (krbufData.getDword() > kdwCompressThreshold && m_fCompress) {
      CabCompressedBuffer oCompressed;
      oCompressed.Store(krbufData);
      bufRecord = oCompressed.GetCompressedBufferState();
      // Compression can make data larger, in which case the original is kept. No flag is needed,
      // since the reader recognises the compressed form by its footer.
      if (krbufData.getDword() < bufRecord.getDword())
        bufRecord = krbufData;
      else
        pszKind = u"Writing %d bytes of compressed data to %s\\%s";
    } else {
      bufRecord = krbufData;
    }
    // Has to be taken before the trailer is appended, or the time would enter the check and the
    // reader's result would differ.
    const DWORD dwCheck = ComputeCheckValue(bufRecord.getLpbyte(), bufRecord.getDword(), m_dwCurrentCRC);
    FILETIME ftNow{};
    GetSystemTimeAsFileTime(&ftNow);
    PutLe32(bufRecord, ftNow.dwLowDateTime);
    PutLe32(bufRecord, ftNow.dwHighDateTime);
    PutLe32(bufRecord, dwCheck);
    // The same condition as in GetCachedBytesValue; if the two ever differed, records would fail
    // their check on reading.
    if (m_fAssociatedWithPrinter && m_fRegistryReadOnly) {
      bufRecord = DataEncrypter::ObfuscateData(bufRecord);
      pszKind = u"Writing %d bytes of obfuscate data to %s\\%s";
    }
    X_DEBUG_MSG(DebugMessageCategories::registry, pszKind, static_cast<int>(bufRecord.size()), m_csCacheName,
                pszValueName);
    if (m_pLowRightsStorage)
      return m_pLowRightsStorage->SetLowRightsDataValues(pszValueName, bufRecord, m_fCompress, nullptr,
                                                         kCacheExtension);
    const CXString csValueName(pszValueName);
    m_oUser.StoreUserDataBytesInRegistry(m_csCacheName, csValueName, fSpoolerKey, bufRecord, true);
    // The user store swallows registry failures: only a record that reads
    // back as written counts as written.
    return m_oUser.GetUserDataBytesFromRegistry(m_csCacheName, csValueName, ByteBuffer(), true, false) == bufRecord;
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"DataCache::SetCachedValue failed: %s", e.GetExceptionMesage());
  }
  return false;
}

// Among the overloads here, a bare string pointer passed as the value would choose this one,
// because a pointer converts to bool before it converts to CXString. Wrap text in a CXString.
bool DataCache::SetCachedValue(LPCWSTR pszValueName, bool fValue, bool fSpoolerKey) {
  return SetCachedValue(pszValueName, ByteBuffer::createFromBoolValue(fValue), fSpoolerKey);
}

bool DataCache::SetCachedValue(LPCWSTR pszValueName, LONG lValue, bool fSpoolerKey) {
  return SetCachedValue(pszValueName, ByteBuffer::createFromLongValue(lValue), fSpoolerKey);
}

bool DataCache::SetCachedValue(LPCWSTR pszValueName, LONG64 llValue, bool fSpoolerKey) {
  return SetCachedValue(pszValueName, ByteBuffer::createFromLong64Value(llValue), fSpoolerKey);
}

bool DataCache::SetCachedValue(LPCWSTR pszValueName, const CXString& krcsValue, bool fSpoolerKey) {
  ByteBuffer buf;
  buf.append(krcsValue);
  return SetCachedValue(pszValueName, buf, fSpoolerKey);
}

// ---------------------------------------------------------------------------
// Existence, deletion, configuration
// ---------------------------------------------------------------------------

CXString DataCache::GetDataCacheFileName(LPCWSTR pszValueName) {
  CXString csName = pszValueName != nullptr ? CXString(pszValueName) : CXString();
  if (m_pLowRightsStorage && m_pLowRightsStorage->IsRegistryReadOnly()) csName += kCacheExtension;
  return csName;
}

// Tells only that something is stored under the name. The check value is not looked at, so a
// getter may still return its default after a true here. With low-rights storage fSpoolerKey plays
// no part.
bool DataCache::DoesCacheExist(LPCWSTR pszValueName, bool fSpoolerKey) {
  try {
    if (m_pLowRightsStorage) {
      if (pszValueName == nullptr) return false;
      return m_pLowRightsStorage->DoesLowRightsDataExist(m_csCacheName.GetLpcwstr(),
                                                         GetDataCacheFileName(pszValueName).GetLpcwstr());
    }
    if (m_csCacheName.IsEmpty() || pszValueName == nullptr) return false;
    return m_oUser.DoesUserDataExistInRegistry(m_csCacheName, CXString(pszValueName), true, fSpoolerKey);
  } catch (const ExceptionUserFailure& e) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"%s", e.GetExceptionMesage());
  }
  return false;
}

// With low-rights storage just the one value is deleted and fDeleteKey is ignored.
void DataCache::DeleteCache(LPCWSTR pszValueName, bool fDeleteKey) {
  try {
    if (m_pLowRightsStorage) {
      if (pszValueName != nullptr)
        m_pLowRightsStorage->DeleteLowRightsData(GetDataCacheFileName(pszValueName).GetLpcwstr(), nullptr,
                                                 m_csCacheName.GetLpcwstr());
      return;
    }
    if (m_csCacheName.IsEmpty() || pszValueName == nullptr) return;
    m_oUser.DeleteUserDataInRegistry(m_csCacheName, CXString(pszValueName), true);
    // The key is shared by the values of this cache, so fDeleteKey concerns more than the one
    // value named.
    if (fDeleteKey) m_oUser.DeleteUserKeyInRegistry(m_csCacheName, true);
  } catch (const ExceptionUserFailure& e) {
    X_DEBUG_MSG(DebugMessageCategories::registry, u"%s", e.GetExceptionMesage());
  }
}

// Replaces only the printer key name. The cache name and the start value of the check stay as they
// are, and GenerateNewCRC looks at the new key name only while the cache name is empty. An invalid
// handle changes nothing.
void DataCache::SetRegKeyFromPrinterName(HANDLE hPrinter) {
  if (!Printer::IsValidHandle(hPrinter)) return;
  Printer oPrinter;
  oPrinter.SetPrinterHandle(hPrinter, false);
  m_csPrinterKeyName = OrdanUtilities::ConvertPrinterNameToRegistryKey(oPrinter.GetPrinterName(), hPrinter);
}

// Affects only the user store. Hkey_None is not mapped here, and the storage object and read-only
// flags chosen by DataCacheInit for the earlier hive remain in force.
void DataCache::SetHKEY(_HKEYREGISTRY_ eHive) { m_oUser.SetHKEY(eHive); }
