#include "CustomMediaTypesSourceManager.h"

#include "ByteBuffer.h"
#include "ConfigurationRepository.h"
#include "ConfigurationSourceFile.h"
#include "CustomMediaTypesSourceText.h"
#include "HKeyRegistry.h"
#include "LowRightsStorage.h"
#include "OrdanTiming.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "SimpleFile.h"
#include "User.h"
#include "UtilitiesStaticOrder.h"

namespace {

// Names this manager keeps its state under.
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES) const CXString kcsMediaConfiguration(u"Configuration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsMediaCacheExpirationInMinutes(u"CacheExpirationInMinutes");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsMediaPrivateConfiguration(u"PrivateConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsMediaTimeStampLow(u"CustomMediaTypesSourceTimeStampLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsMediaTimeStampHigh(u"CustomMediaTypesSourceTimeStampHigh");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsMediaFileSizeHigh(u"CustomMediaTypesSourceFileSizeHigh");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsMediaFileSizeLow(u"CustomMediaTypesSourceFileSizeLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES) const CXString kcsMediaSource(u"CustomMediaTypesSource");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsMediaLastUpdateCheckTime(u"CustomMediaTypesSourceLastUpdateCheckTime");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES) const CXString kcsMediaPrinterDriver(u"PrinterDriver");

const WCHAR kszMediaCacheExtension[] = u".xcache";
constexpr LONG kMediaTimeoutMinutes = 1440;

}  // namespace

CustomMediaTypesSourceManager::CustomMediaTypesSourceManager(const CXString& krcsPrinterName,
                                                             const CXString& krcsSourcePath, bool fForce)
    : m_fChanged(false), m_csPrinterName(krcsPrinterName), m_pLowRightsStorage(nullptr) {
  ParseSource(krcsSourcePath, fForce);
}

CustomMediaTypesSourceManager::CustomMediaTypesSourceManager(CustomMediaTypesSourceManager& roOther)
    : m_vAllTypes(roOther.m_vAllTypes),
      m_vVisibleTypes(roOther.m_vVisibleTypes),
      m_fChanged(roOther.m_fChanged),
      m_csPrinterName(roOther.m_csPrinterName),
      m_pLowRightsStorage(roOther.m_pLowRightsStorage) {
  roOther.m_pLowRightsStorage = nullptr;
}

CustomMediaTypesSourceManager& CustomMediaTypesSourceManager::operator=(
    CustomMediaTypesSourceManager& roOther) {
  if (this == &roOther) return *this;
  m_vAllTypes = roOther.m_vAllTypes;
  m_vVisibleTypes = roOther.m_vVisibleTypes;
  m_fChanged = roOther.m_fChanged;
  m_csPrinterName = roOther.m_csPrinterName;
  if (m_pLowRightsStorage != roOther.m_pLowRightsStorage) delete m_pLowRightsStorage;
  m_pLowRightsStorage = roOther.m_pLowRightsStorage;
  roOther.m_pLowRightsStorage = nullptr;
  return *this;
}

CustomMediaTypesSourceManager::~CustomMediaTypesSourceManager() { delete m_pLowRightsStorage; }

bool CustomMediaTypesSourceManager::HasCustomMediaTypesChanged() { return m_fChanged; }
bool CustomMediaTypesSourceManager::HasCustomMediaTypes() const { return !m_vAllTypes.empty(); }
bool CustomMediaTypesSourceManager::HasCustomMediaTypesVisible() const { return !m_vVisibleTypes.empty(); }
LONG CustomMediaTypesSourceManager::GetNumberOfCustomTypes() { return static_cast<LONG>(m_vAllTypes.size()); }
LONG CustomMediaTypesSourceManager::GetNumberOfCustomTypesVisible() {
  return static_cast<LONG>(m_vVisibleTypes.size());
}
std::vector<_CustomMediaType> CustomMediaTypesSourceManager::GetCustomMediaTypes() const {
  return m_vAllTypes;
}
std::vector<_CustomMediaType> CustomMediaTypesSourceManager::GetCustomMediaTypesVisible() const {
  return m_vVisibleTypes;
}

void CustomMediaTypesSourceManager::Sort() {
  CustomMediaTypesSourceText::Sort(m_vAllTypes);
  CustomMediaTypesSourceText::Sort(m_vVisibleTypes);
}

void CustomMediaTypesSourceManager::ParseSource(const CXString& krcsPath, bool fForce) {
  { XTIMING_BASIC(); }
  if (krcsPath.IsEmpty()) return;
  LowRightsStorage* pStorage = GetLowRightsStoragePtr();
  if (!fForce && pStorage != nullptr && !IsTimeToCheckForNewConfigurationFile(pStorage)) {
    ReadVectorFromCache(pStorage);
    return;
  }
  if (pStorage != nullptr) {
    try {
      pStorage->SetLong64Value(kcsMediaSource, kcsMediaLastUpdateCheckTime,
                               ConfigurationRepository::GetCurrentTimeInSeconds());
    } catch (...) {
    }
  }
  FILETIME ftWrite = {0, 0};
  LARGE_INTEGER liSize;
  liSize.QuadPart = 0;
  if (!SimpleFile(krcsPath, SimpleFile::CEM_AS_STORED).FileExists() ||
      !ConfigurationSourceFile::GetLastWriteTimeAndSize(krcsPath, ftWrite, liSize) || liSize.QuadPart == 0) {
    HandleNoCustomMediaFile(pStorage);
    return;
  }
  FILETIME ftStored = {0, 0};
  LARGE_INTEGER liStored;
  liStored.QuadPart = 0;
  if (pStorage != nullptr) {
    ftStored.dwLowDateTime =
        static_cast<DWORD>(pStorage->GetLongValue(kcsMediaSource, kcsMediaTimeStampLow, 0));
    ftStored.dwHighDateTime =
        static_cast<DWORD>(pStorage->GetLongValue(kcsMediaSource, kcsMediaTimeStampHigh, 0));
    liStored.QuadPart = static_cast<LONGLONG>(
        (static_cast<ULONGLONG>(
             static_cast<DWORD>(pStorage->GetLongValue(kcsMediaSource, kcsMediaFileSizeHigh, 0)))
         << 32) |
        static_cast<DWORD>(pStorage->GetLongValue(kcsMediaSource, kcsMediaFileSizeLow, 0)));
  }
  if (!fForce && CompareFileTime(&ftWrite, &ftStored) == 0 && liStored.QuadPart == liSize.QuadPart) {
    ReadVectorFromCache(pStorage);
    return;
  }
  m_fChanged = true;
  if (pStorage != nullptr) {
    pStorage->SetLongValue(kcsMediaSource, kcsMediaTimeStampLow, static_cast<LONG>(ftWrite.dwLowDateTime));
    pStorage->SetLongValue(kcsMediaSource, kcsMediaTimeStampHigh, static_cast<LONG>(ftWrite.dwHighDateTime));
    pStorage->SetLongValue(kcsMediaSource, kcsMediaFileSizeLow, static_cast<LONG>(liSize.u.LowPart));
    pStorage->SetLongValue(kcsMediaSource, kcsMediaFileSizeHigh, static_cast<LONG>(liSize.u.HighPart));
  }
  ByteBuffer bufFile;
  SimpleFile(krcsPath, SimpleFile::CEM_AS_STORED).ReadTheFile(bufFile, 0);
  if (CustomMediaTypesSourceText::Parse(bufFile.getAsStringValue(), m_vAllTypes, m_vVisibleTypes)) Sort();
  if (pStorage != nullptr) WriteVectorToCache(pStorage);
}

void CustomMediaTypesSourceManager::WriteVectorToCache(LowRightsStorage* pStorage) {
  if (pStorage == nullptr) return;
  try {
    if (m_vAllTypes.empty()) {
      // A file that now yields nothing must not leave the earlier list to
      // later readers of the cache.
      pStorage->DeleteLowRightsData(kcsMediaSource, nullptr, kszMediaCacheExtension);
      return;
    }
    ByteBuffer buf = CustomMediaTypesSourceText::BuildCacheBytes(m_vAllTypes);
    pStorage->SetEncryptedLowRightsDataValues(kcsMediaSource, buf, nullptr, kszMediaCacheExtension);
  } catch (...) {
  }
}

void CustomMediaTypesSourceManager::ReadVectorFromCache(LowRightsStorage* pStorage) {
  m_vAllTypes.clear();
  m_vVisibleTypes.clear();
  if (pStorage == nullptr) return;
  ByteBuffer buf;
  try {
    buf = pStorage->GetEncryptedLowRightsDataValues(kcsMediaSource, ByteBuffer(), 0, nullptr,
                                                    kszMediaCacheExtension);
  } catch (...) {
    return;
  }
  CustomMediaTypesSourceText::ReadCacheBytes(buf, m_vAllTypes, m_vVisibleTypes);
}

bool CustomMediaTypesSourceManager::IsTimeToCheckForNewConfigurationFile(LowRightsStorage* pStorage) {
  if (pStorage == nullptr) return true;
  const LONG lTimeout = GetConfigurationTimeoutFromRegistry();
  if (lTimeout == 0) return true;
  const LONGLONG llLast = pStorage->GetLong64Value(kcsMediaSource, kcsMediaLastUpdateCheckTime, 0);
  if (llLast == 0) return true;
  // The product is 32-bit as stored settings expect; wrapping is defined.
  const LONG lSeconds = static_cast<LONG>(static_cast<DWORD>(lTimeout) * 60u);
  if (ConfigurationRepository::GetCurrentTimeInSeconds() >= llLast + lSeconds) return true;
  return OrdanUtilities::DidLogonTimeChange(pStorage, kcsMediaSource, true);
}

LONG CustomMediaTypesSourceManager::GetConfigurationTimeoutFromRegistry() {
  User oUser(Hkey_Local_Machine, kcsMediaPrinterDriver);
  return oUser.GetUserDataLongFromRegistry(kcsMediaConfiguration, kcsMediaCacheExpirationInMinutes,
                                           kMediaTimeoutMinutes, true);
}

void CustomMediaTypesSourceManager::HandleNoCustomMediaFile(LowRightsStorage* pStorage) {
  if (pStorage == nullptr) return;
  try {
    pStorage->DeleteValue(kcsMediaSource, kcsMediaTimeStampLow);
    pStorage->DeleteValue(kcsMediaSource, kcsMediaTimeStampHigh);
    pStorage->DeleteValue(kcsMediaSource, kcsMediaFileSizeLow);
    pStorage->DeleteValue(kcsMediaSource, kcsMediaFileSizeHigh);
    pStorage->DeleteLowRightsData(kcsMediaSource, nullptr, kszMediaCacheExtension);
  } catch (...) {
  }
}

LowRightsStorage* CustomMediaTypesSourceManager::GetLowRightsStoragePtr() {
  if (m_pLowRightsStorage == nullptr && !m_csPrinterName.IsEmpty()) {
    try {
      m_pLowRightsStorage =
          new LowRightsStorage(m_csPrinterName, nullptr, kcsMediaPrivateConfiguration, nullptr, Hkey_None);
    } catch (...) {
      m_pLowRightsStorage = nullptr;
    }
  }
  return m_pLowRightsStorage;
}
