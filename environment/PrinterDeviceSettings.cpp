// The printer's low-rights storage and the device-settings cache kept in it.
#include <chrono>

#include "ByteBuffer.h"
#include "Crc32.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "LowRightsStorage.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "Printer.h"
#include "OrdanUtilities.h"
#include "Registry.h"
#include "RevertToPrinterSelfWrapper.h"

namespace {

constexpr char16_t kDeviceSettingsValue[] = u"OdqDeviceSettings";
constexpr char16_t kCachedSettings[] = u"CachedOdqDeviceSettings";
constexpr char16_t kCachedTimestamp[] = u"CachedDeviceSettingsTimestamp";
constexpr char16_t kWriteTimestamp[] = u"OdqDeviceSettingsTimestamp";
constexpr char16_t kRecordedHash[] = u"OdqDeviceSettingsHash";
constexpr char16_t kCacheExtension[] = u".cache";

ByteBuffer ReadCacheValue(LowRightsStorage& roStorage, LPCWSTR pszName) {
  return roStorage.GetLowRightsDataValues(pszName, ByteBuffer(), false, 0, u"", kCacheExtension);
}

void WriteCacheValue(LowRightsStorage& roStorage, LPCWSTR pszName, const ByteBuffer& krbufData) {
  roStorage.SetLowRightsDataValues(pszName, krbufData, false, u"", kCacheExtension);
}

// Empty reads as 0. A stored time too short to hold 8 bytes also reads as 0
// rather than being read past its end (a damaged value makes the cache stale).
LONG64 ReadTimestamp(LowRightsStorage& roStorage, LPCWSTR pszName) {
  const ByteBuffer bufValue = ReadCacheValue(roStorage, pszName);
  if (bufValue.size() < 8) return 0;
  const BYTE* pCursor = bufValue.getLpbyte();
  DWORD dwRemaining = bufValue.getDword();
  return ByteBuffer::WalkBufferToGetLong64(pCursor, dwRemaining);
}

DWORD ReadRecordedHash(LowRightsStorage& roStorage) {
  const ByteBuffer bufValue = ReadCacheValue(roStorage, kRecordedHash);
  if (bufValue.size() != 4) return 0;
  const BYTE* pCursor = bufValue.getLpbyte();
  DWORD dwRemaining = bufValue.getDword();
  return static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(pCursor, dwRemaining));
}

}  // namespace

LONG64 Printer::GetCurrentTimeInSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LowRightsStorage* Printer::GetLowRightsStoragePtr() {
  if (m_pLowRightsStorage) return m_pLowRightsStorage.get();
  try {
    Printer oBorrowed;
    oBorrowed.SetPrinterHandle(m_hPrinter, false);
    if (!oBorrowed.IsValidHandle()) return nullptr;
    const CXString csName = oBorrowed.GetPrinterName();
    if (csName.IsEmpty()) return nullptr;
    CXString csSubPath;
    csSubPath.Format(u"%s\\%s", csName.GetLpcwstr(), u"DeviceSettings");
    m_pLowRightsStorage = std::make_unique<LowRightsStorage>(csName.GetLpcwstr(), nullptr, csSubPath.GetLpcwstr(),
                                                             nullptr, HKeyRegistry::Hkey_None);
  } catch (...) {
    // No storage: the callers then work without the cache.
  }
  return m_pLowRightsStorage.get();
}

DWORD Printer::GetHashOfPrinterDriverDataODQDeviceSettings() {
  ByteBuffer bufData;
  if (!Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
          m_hPrinter, CXString(kDeviceSettingsValue), bufData) ||
      bufData.empty())
    return 0;
  DWORD dwElf = 0;
  for (BYTE b : bufData) {
    dwElf = (dwElf << 4) + b;
    const DWORD dwHigh = dwElf & 0xF0000000u;
    if (dwHigh != 0) dwElf ^= dwHigh >> 24;
    dwElf &= ~dwHigh;
  }
  const DWORD dwHash = dwElf ^ Crc32::GetCrc(bufData.getLpbyte(), bufData.getDword());
  return dwHash != 0 ? dwHash : 1;
}

bool Printer::SetCachedDeviceSettingsInRegistry(bool fCacheSettings, ByteBuffer bufSettings) {
  if (IsRemotePrinterConnection(m_hPrinter)) return false;
  LowRightsStorage* pStorage = GetLowRightsStoragePtr();
  if (pStorage == nullptr) return false;
  RevertToPrinterSelfWrapper oRevert;
  oRevert.RemoveImpersonationToken();
  try {
    const ByteBuffer bufNow = ByteBuffer::createFromLong64Value(GetCurrentTimeInSeconds());
    if (fCacheSettings) {
      WriteCacheValue(*pStorage, kCachedSettings, bufSettings);
      WriteCacheValue(*pStorage, kCachedTimestamp, bufNow);
    } else {
      WriteCacheValue(*pStorage, kWriteTimestamp, bufNow);
    }
    WriteCacheValue(*pStorage, kRecordedHash,
                    ByteBuffer::createFromLongValue(static_cast<LONG>(GetHashOfPrinterDriverDataODQDeviceSettings())));
    return true;
  } catch (const ExceptionRegistryRequest& e) {
    X_ASSERT(0, u"Printer::SetCachedDeviceSettingsInRegistry() failed with error %s",
             e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool Printer::GetCachedDeviceSettingsFromRegistry(ByteBuffer& rbufSettings) {
  if (IsRemotePrinterConnection(m_hPrinter)) return false;
  rbufSettings.clear();
  LowRightsStorage* pStorage = GetLowRightsStoragePtr();
  if (pStorage == nullptr) return false;
  try {
    const LONG64 llCached = ReadTimestamp(*pStorage, kCachedTimestamp);
    const LONG64 llWritten = ReadTimestamp(*pStorage, kWriteTimestamp);
    const DWORD dwRecordedHash = ReadRecordedHash(*pStorage);
    const DWORD dwCurrentHash = GetHashOfPrinterDriverDataODQDeviceSettings();
    if (llCached > llWritten && dwRecordedHash == dwCurrentHash) {
      rbufSettings = ReadCacheValue(*pStorage, kCachedSettings);
      return !rbufSettings.empty();
    }
    return false;
  } catch (const ExceptionRegistryRequest& e) {
    rbufSettings.clear();
    X_ASSERT(0, u"Printer::GetCachedDeviceSettingsFromRegistry() failed with: %s",
             e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

namespace {
constexpr char16_t kDriverArea[] = u"Software\\Ordan\\PrinterDriver\\V5.0";

// Deletes the "DeviceSettings" key below a machine key, with all it holds;
// a key that cannot be opened (or created) is left alone.
void DeleteDeviceSettingsBelow(const CXString& krcsKeyPath, bool fCreate) {
  HKEY hKey = nullptr;
  const LSTATUS lStatus =
      fCreate ? RegCreateKeyExW(HKEY_LOCAL_MACHINE, krcsKeyPath.GetLpcwstr(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                &hKey, nullptr)
              : RegOpenKeyExW(HKEY_LOCAL_MACHINE, krcsKeyPath.GetLpcwstr(), 0, KEY_WRITE, &hKey);
  if (lStatus != ERROR_SUCCESS) return;
  RegDeleteTreeW(hKey, u"DeviceSettings");
  RegCloseKey(hKey);
}
}  // namespace

bool Printer::ClearDeviceSettingsCacheIfExists(bool fIncludeDefaultUser) {
  if (IsRemotePrinterConnection(m_hPrinter)) return false;
  CXString csName;
  GetPrinterName(m_hPrinter, csName);
  if (fIncludeDefaultUser) {
    RevertToPrinterSelfWrapper oRevert;
    oRevert.RemoveImpersonationToken();
    DeleteDeviceSettingsBelow(CXString(kDriverArea) + u"\\LowRightsStorage\\.DEFAULT\\" +
                                  OrdanUtilities::ConvertPrinterNameToFilenameCompatible(csName, m_hPrinter),
                              true);
  }
  if (LowRightsStorage* pStorage = GetLowRightsStoragePtr()) pStorage->DeleteKeyAndSubkeys(u"");
  if (!csName.IsEmpty()) DeleteDeviceSettingsBelow(CXString(kDriverArea) + u"\\" + csName, false);
  return false;
}
