#include "ConfigurationRepository.h"

#include <memory>

#include "Crc32.h"
#include "HKeyRegistry.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "Registry.h"
#include "RegistryKey.h"
#include "SimpleFile.h"

namespace {

const CXString kcsRepositoryConfiguration(u"Configuration");
const CXString kcsRepositoryUNCPath(u"RepositoryUNCPath");
const CXString kcsRepositoryCacheExpirationInMinutes(u"CacheExpirationInMinutes");
const CXString kcsFamilyExtension(u".fam");
const CXString kcsModelExtension(u".mdl");
const CXString kcsQueueExtension(u".que");
constexpr LONG kRepositoryTimeoutMinutes = 1440;

// The machine-wide configuration key; missing keys and values give the
// readers' defaults.
std::unique_ptr<RegistryKey> OpenConfigurationKey() {
  RegistryKey oRoot(Hkey_Local_Machine_Printer_Driver_V5);
  std::unique_ptr<RegistryKey> apoKey;
  LONG lStatus = 0;
  try {
    if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, kcsRepositoryConfiguration, KEY_READ, lStatus))
      apoKey.reset();
  } catch (...) {
    apoKey.reset();
  }
  return apoKey;
}

bool Exists(const CXString& krcsPath) {
  return !krcsPath.IsEmpty() && SimpleFile(krcsPath, SimpleFile::CEM_AS_STORED).FileExists();
}

}  // namespace

CXString ConfigurationRepository::GetFolderFromRegistry() {
  CXString csFolder;
  std::unique_ptr<RegistryKey> apoKey = OpenConfigurationKey();
  if (apoKey) {
    try {
      csFolder = apoKey->GetStringValue(kcsRepositoryUNCPath, CXString());
    } catch (...) {
      csFolder.Empty();
    }
  }
  return csFolder.IsEmpty() ? csFolder : OrdanUtilities::ResolveEnvironmentVariables(csFolder);
}

LONG ConfigurationRepository::GetCacheExpirationInMinutes() {
  std::unique_ptr<RegistryKey> apoKey = OpenConfigurationKey();
  if (!apoKey) return kRepositoryTimeoutMinutes;
  try {
    return apoKey->GetLongValue(kcsRepositoryCacheExpirationInMinutes, kRepositoryTimeoutMinutes);
  } catch (...) {
    return kRepositoryTimeoutMinutes;
  }
}

CXString ConfigurationRepository::MakeFileNameInFolder(const CXString& krcsFolder, const CXString& krcsName,
                                                       const CXString& krcsExtension) {
  if (CXString::CXStringEqualsWideString(krcsName, u".") || CXString::CXStringEqualsWideString(krcsName, u".."))
    return CXString();
  CXString csFileName(krcsName);
  csFileName += krcsExtension;
  for (int i = 0; i < csFileName.GetLength(); ++i) {
    const WCHAR c = csFileName[i];
    if (c == u'\\' || c == u'/' || c == u':' || c < 0x20) return CXString();
  }
  CXString csPath(krcsFolder);
  csPath += u"\\";
  csPath += csFileName;
  return csPath;
}

CXString ConfigurationRepository::FindFullFeatureSetDefaultsFile(const CXString& krcsFolder,
                                                                 const CXString& krcsFamily,
                                                                 const CXString& krcsModel,
                                                                 const CXString& krcsQueue) {
  if (krcsFolder.IsEmpty()) return CXString();
  CXString csPath = MakeFileNameInFolder(krcsFolder, krcsQueue, kcsQueueExtension);
  if (Exists(csPath)) return csPath;
  if (krcsModel.IsEmpty()) return CXString();
  csPath = MakeFileNameInFolder(krcsFolder, krcsModel, kcsModelExtension);
  if (Exists(csPath)) return csPath;
  if (krcsFamily.IsEmpty()) return CXString();
  csPath = MakeFileNameInFolder(krcsFolder, krcsFamily, kcsFamilyExtension);
  return Exists(csPath) ? csPath : CXString();
}

DWORD ConfigurationRepository::GetSourceFingerprint(const FILETIME& krftLastWrite, const LARGE_INTEGER& krliSize) {
  BYTE ab[8];
  for (int i = 0; i < 4; ++i) {
    ab[i] = static_cast<BYTE>(krftLastWrite.dwLowDateTime >> (8 * i));
    ab[4 + i] = static_cast<BYTE>(krftLastWrite.dwHighDateTime >> (8 * i));
  }
  return Crc32::GetCrc(ab, sizeof(ab), krliSize.u.LowPart);
}

LONGLONG ConfigurationRepository::GetCurrentTimeInSeconds() {
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  const ULONGLONG ull = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  constexpr ULONGLONG kEpochDifference = 116444736000000000ULL;  // 1601 to 1970 in 100 ns
  return ull < kEpochDifference ? 0 : static_cast<LONGLONG>((ull - kEpochDifference) / 10000000ULL);
}
