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
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES) const CXString kcsConfiguration(u"Configuration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsCacheExpirationInMinutes(u"CacheExpirationInMinutes");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsPrivateConfiguration(u"PrivateConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsTimeStampLow(u"CustomMediaTypesSourceTimeStampLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsTimeStampHigh(u"CustomMediaTypesSourceTimeStampHigh");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsFileSizeHigh(u"CustomMediaTypesSourceFileSizeHigh");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsFileSizeLow(u"CustomMediaTypesSourceFileSizeLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES) const CXString kcsSource(u"CustomMediaTypesSource");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES)
const CXString kcsLastUpdateCheckTime(u"CustomMediaTypesSourceLastUpdateCheckTime");
ORDAN_STATIC_ORDER(ORDAN_ORDER_CUSTOM_MEDIA_NAMES) const CXString kcsPrinterDriver(u"PrinterDriver");

const WCHAR kszCacheExtension[] = u".xcache";
constexpr LONG kDefaultTimeoutMinutes = 1440;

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
      pStorage->SetLong64Value(kcsSource, kcsLastUpdateCheckTime,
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
    ftStored.dwLowDateTime = static_cast<DWORD>(pStorage->GetLongValue(kcsSource, kcsTimeStampLow, 0));
    ftStored.dwHighDateTime = static_cast<DWORD>(pStorage->GetLongValue(kcsSource, kcsTimeStampHigh, 0));
    liStored.QuadPart = static_cast<LONGLONG>(
        (static_cast<ULONGLONG>(static_cast<DWORD>(pStorage->GetLongValue(kcsSource, kcsFileSizeHigh, 0)))
         << 32) |
        static_cast<DWORD>(pStorage->GetLongValue(kcsSource, kcsFileSizeLow, 0)));
  }
  if (!fForce && CompareFileTime(&ftWrite, &ftStored) == 0 && liStored.QuadPart == liSize.QuadPart) {
    ReadVectorFromCache(pStorage);
    return;
  }
  m_fChanged = true;
  if (pStorage != nullptr) {
    pStorage->SetLongValue(kcsSource, kcsTimeStampLow, static_cast<LONG>(ftWrite.dwLowDateTime));
    pStorage->SetLongValue(kcsSource, kcsTimeStampHigh, static_cast<LONG>(ftWrite.dwHighDateTime));
    pStorage->SetLongValue(kcsSource, kcsFileSizeLow, static_cast<LONG>(liSize.u.LowPart));
    pStorage->SetLongValue(kcsSource, kcsFileSizeHigh, static_cast<LONG>(liSize.u.HighPart));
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
      pStorage->DeleteLowRightsData(kcsSource, nullptr, kszCacheExtension);
      return;
    }
    ByteBuffer buf = CustomMediaTypesSourceText::BuildCacheBytes(m_vAllTypes);
    pStorage->SetEncryptedLowRightsDataValues(kcsSource, buf, nullptr, kszCacheExtension);
  } catch (...) {
  }
}

void CustomMediaTypesSourceManager::ReadVectorFromCache(LowRightsStorage* pStorage) {
  m_vAllTypes.clear();
  m_vVisibleTypes.clear();
  if (pStorage == nullptr) return;
  ByteBuffer buf;
  try {
    buf = pStorage->GetEncryptedLowRightsDataValues(kcsSource, ByteBuffer(), 0, nullptr, kszCacheExtension);
  } catch (...) {
    return;
  }
  CustomMediaTypesSourceText::ReadCacheBytes(buf, m_vAllTypes, m_vVisibleTypes);
}

bool CustomMediaTypesSourceManager::IsTimeToCheckForNewConfigurationFile(LowRightsStorage* pStorage) {
  if (pStorage == nullptr) return true;
  const LONG lTimeout = GetConfigurationTimeoutFromRegistry();
  if (lTimeout == 0) return true;
  const LONGLONG llLast = pStorage->GetLong64Value(kcsSource, kcsLastUpdateCheckTime, 0);
  if (llLast == 0) return true;
  // The product is 32-bit as stored settings expect; wrapping is defined.
  const LONG lSeconds = static_cast<LONG>(static_cast<DWORD>(lTimeout) * 60u);
  if (ConfigurationRepository::GetCurrentTimeInSeconds() >= llLast + lSeconds) return true;
  return OrdanUtilities::DidLogonTimeChange(pStorage, kcsSource, true);
}

LONG CustomMediaTypesSourceManager::GetConfigurationTimeoutFromRegistry() {
  User oUser(Hkey_Local_Machine, kcsPrinterDriver);
  return oUser.GetUserDataLongFromRegistry(kcsConfiguration, kcsCacheExpirationInMinutes,
                                           kDefaultTimeoutMinutes, true);
}

void CustomMediaTypesSourceManager::HandleNoCustomMediaFile(LowRightsStorage* pStorage) {
  if (pStorage == nullptr) return;
  try {
    pStorage->DeleteValue(kcsSource, kcsTimeStampLow);
    pStorage->DeleteValue(kcsSource, kcsTimeStampHigh);
    pStorage->DeleteValue(kcsSource, kcsFileSizeLow);
    pStorage->DeleteValue(kcsSource, kcsFileSizeHigh);
    pStorage->DeleteLowRightsData(kcsSource, nullptr, kszCacheExtension);
  } catch (...) {
  }
}

LowRightsStorage* CustomMediaTypesSourceManager::GetLowRightsStoragePtr() {
  if (m_pLowRightsStorage == nullptr && !m_csPrinterName.IsEmpty()) {
    try {
      m_pLowRightsStorage =
          new LowRightsStorage(m_csPrinterName, nullptr, kcsPrivateConfiguration, nullptr, Hkey_None);
    } catch (...) {
      m_pLowRightsStorage = nullptr;
    }
  }
  return m_pLowRightsStorage;
}
