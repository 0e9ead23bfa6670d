#include "DefaultsConfigurationManager.h"

#include <exception>
#include <memory>
#include <vector>

#include "CabCompressedBuffer.h"
#include "ConfigurationRepository.h"
#include "ConfigurationSourceFile.h"
#include "HKeyRegistry.h"
#include "LowRightsStorage.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanTiming.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "Printer.h"
#include "SimpleFile.h"
#include "User.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "UtilitiesStaticOrder.h"

namespace {

// Names this manager (and the flag operations of the common configuration
// data) keep their state under.
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsDefaultsConfiguration(u"Configuration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsDefaultsRepositoryUNCPath(u"RepositoryUNCPath");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsDefaultsCacheExpirationInMinutes(u"CacheExpirationInMinutes");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsDefaultsPrivateConfiguration(u"PrivateConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES) const CXString kcsCommonConfigFile(u"CommonConfigFile");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsLastFileUpdateCheckTime(u"LastFileUpdateCheckTime");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsCommonConfigTimeStampLow(u"CommonConfigTimeStampLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsCommonConfigTimeStampHigh(u"CommonConfigTimeStampHigh");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES) const CXString kcsUpdateAvailable(u"UpdateAvailable");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsDefaultsTimeStampLow(u"TimeStampLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsDefaultsTimeStampHigh(u"TimeStampHigh");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsDefaultsFileSizeHigh(u"FileSizeHigh");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsDefaultsFileSizeLow(u"FileSizeLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsCommonConfigSettingsChanged(u"CommonConfigSettingsChanged");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsCustomMediaTypeSourceChanged(u"CustomMediaTypeSourceChanged");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsCustomMediaTypeSourceCRC(u"CustomMediaTypeSourceCRC");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsCommonConfigurationXml(u"CommonConfiguration.xml");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsLastRepositoryUNCPath(u"LastRepositoryUNCPath");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsDefaultsPrinterDriver(u"PrinterDriver");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsMRUCustomMediaType(u"MRUCustomMediaType");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES) const CXString kcsDefaultsSource(u"Source");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES) const CXString kcsXmlConfigFileData(u"XmlConfigFileData");
ORDAN_STATIC_ORDER(ORDAN_ORDER_DEFAULTS_CONFIGURATION_NAMES)
const CXString kcsXmlConfigFileNotFound(u"XmlConfigFileNotFound");

const WCHAR kszDefaultsCacheExtension[] = u".xcache";
constexpr LONG klDefaultTimeoutMinutes = 1440;

// The value names the private configuration holds, read directly once. A
// removal goes to the port monitor as a change even when there is nothing
// to remove; a check that finds no file would otherwise send one for every
// name at every job. A key whose names cannot be read holds every name.
class HeldValues {
 public:
  explicit HeldValues(LowRightsStorage& roStorage)
      : m_fKnown(roStorage.ReadValueNames(kcsDefaultsPrivateConfiguration, m_vNames)) {}
  bool Holds(const CXString& krcsName) const {
    if (!m_fKnown) return true;
    for (const CXString& krcsHeld : m_vNames)
      if (krcsHeld.CompareNoCase(krcsName) == 0) return true;
    return false;
  }

 private:
  std::vector<CXString> m_vNames;
  bool m_fKnown;
};

// Records the time of a check. One within the second of the last finds its
// time stored already and sends no change: a job checks twice.
void RecordCheckTime(LowRightsStorage& roStorage, LONGLONG llNow) {
  if (roStorage.GetLong64Value(kcsDefaultsPrivateConfiguration, kcsLastFileUpdateCheckTime, 0) != llNow)
    roStorage.SetLong64Value(kcsDefaultsPrivateConfiguration, kcsLastFileUpdateCheckTime, llNow);
}

LONG ReadStoredLong(LowRightsStorage* pStorage, const CXString& krcsName) {
  return pStorage->GetLongValue(kcsDefaultsPrivateConfiguration, krcsName, 0);
}

bool FileExists(const CXString& krcsPath) {
  return !krcsPath.IsEmpty() && SimpleFile(krcsPath, SimpleFile::CEM_AS_STORED).FileExists();
}

}  // namespace

DefaultsConfigurationManager::DefaultsConfigurationManager()
    : m_pCommonStorage(nullptr), m_pPerPrinterStorage(nullptr) {}

DefaultsConfigurationManager::DefaultsConfigurationManager(DefaultsConfigurationManager& roOther)
    : m_pCommonStorage(roOther.m_pCommonStorage), m_pPerPrinterStorage(roOther.m_pPerPrinterStorage) {
  roOther.m_pCommonStorage = nullptr;
  roOther.m_pPerPrinterStorage = nullptr;
}

DefaultsConfigurationManager& DefaultsConfigurationManager::operator=(DefaultsConfigurationManager& roOther) {
  if (this == &roOther) return *this;
  if (m_pCommonStorage != roOther.m_pCommonStorage) delete m_pCommonStorage;
  if (m_pPerPrinterStorage != roOther.m_pPerPrinterStorage) delete m_pPerPrinterStorage;
  m_pCommonStorage = roOther.m_pCommonStorage;
  m_pPerPrinterStorage = roOther.m_pPerPrinterStorage;
  roOther.m_pCommonStorage = nullptr;
  roOther.m_pPerPrinterStorage = nullptr;
  return *this;
}

DefaultsConfigurationManager::~DefaultsConfigurationManager() {
  delete m_pPerPrinterStorage;
  delete m_pCommonStorage;
}

LONGLONG DefaultsConfigurationManager::GetCurrentTimeInSeconds() {
  return ConfigurationRepository::GetCurrentTimeInSeconds();
}

CXString DefaultsConfigurationManager::GetConfigurationFilePathFromRegistry() {
  User oUser(Hkey_Local_Machine, kcsDefaultsPrinterDriver);
  const CXString csFolder = oUser.GetUserDataStringFromRegistry(
      kcsDefaultsConfiguration, kcsDefaultsRepositoryUNCPath, CXString(), true);
  // %NAME% references come from this process's own environment.
  return csFolder.IsEmpty() ? csFolder : OrdanUtilities::ResolveEnvironmentVariables(csFolder);
}

LONG DefaultsConfigurationManager::GetConfigurationTimeoutFromRegistry() {
  User oUser(Hkey_Local_Machine, kcsDefaultsPrinterDriver);
  return oUser.GetUserDataLongFromRegistry(kcsDefaultsConfiguration, kcsDefaultsCacheExpirationInMinutes,
                                           klDefaultTimeoutMinutes, true);
}

bool DefaultsConfigurationManager::IsRemoteQueue(const CXString& krcsPrinterName) {
  if (krcsPrinterName.IsEmpty()) return false;
  try {
    Printer oPrinter(krcsPrinterName.GetLpcwstr(), false);
    return oPrinter.IsValidHandle() && oPrinter.IsRemotePrinterConnection();
  } catch (...) {
    return false;
  }
}

bool DefaultsConfigurationManager::GetFullFeatureSetDefaults(const CXString& krcsFamily,
                                                             const CXString& krcsModel,
                                                             const CXString& krcsQueue,
                                                             ByteBuffer& rbufDefaults) {
  { XTIMING_BASIC(); }
  // Names that could reach outside the folder name no file.
  const CXString csPath = ConfigurationRepository::FindFullFeatureSetDefaultsFile(
      GetConfigurationFilePathFromRegistry(), krcsFamily, krcsModel, krcsQueue);
  if (csPath.IsEmpty()) return false;
  SimpleFile(csPath, SimpleFile::CEM_AS_STORED).ReadTheFile(rbufDefaults, 0);
  return true;
}

CXString DefaultsConfigurationManager::GetConfigurationFilePath() {
  const CXString csFolder = GetConfigurationFilePathFromRegistry();
  return csFolder.IsEmpty() ? CXString()
                            : OrdanUtilities::MakeStoragePath(csFolder, kcsCommonConfigurationXml);
}

bool DefaultsConfigurationManager::GetConfigFileModifiedTime(FILETIME& rftModified) {
  rftModified.dwLowDateTime = rftModified.dwHighDateTime = 0;
  const CXString csPath = GetConfigurationFilePath();
  LARGE_INTEGER liSize;
  return !csPath.IsEmpty() && ConfigurationSourceFile::GetLastWriteTimeAndSize(csPath, rftModified, liSize);
}

bool DefaultsConfigurationManager::GetConfigFileSize(LARGE_INTEGER& rliSize) {
  rliSize.QuadPart = 0;
  const CXString csPath = GetConfigurationFilePath();
  FILETIME ft;
  return !csPath.IsEmpty() && ConfigurationSourceFile::GetLastWriteTimeAndSize(csPath, ft, rliSize);
}

LowRightsStorage* DefaultsConfigurationManager::GetCommonLowRightsStoragePtr(
    const CXString& krcsPrinterName) {
  if (m_pCommonStorage == nullptr && !krcsPrinterName.IsEmpty()) {
    try {
      m_pCommonStorage =
          new LowRightsStorage(krcsPrinterName, nullptr, kcsDefaultsPrivateConfiguration, nullptr, Hkey_None);
    } catch (...) {
      m_pCommonStorage = nullptr;
    }
  }
  return m_pCommonStorage;
}

LowRightsStorage* DefaultsConfigurationManager::GetPerPrinterLowRightsStoragePtr(
    const CXString& krcsPrinterName) {
  if (m_pPerPrinterStorage == nullptr && !krcsPrinterName.IsEmpty()) {
    try {
      Printer oPrinter(krcsPrinterName.GetLpcwstr(), false);
      const CXString csPrinterPath = OrdanUtilities::ConvertPrinterNameToFilenameCompatible(
          krcsPrinterName, oPrinter.IsValidHandle() ? oPrinter.GetPrinterHandle(false) : nullptr);
      m_pPerPrinterStorage = new LowRightsStorage(krcsPrinterName, csPrinterPath,
                                                  kcsDefaultsPrivateConfiguration, nullptr, Hkey_None);
    } catch (...) {
      m_pPerPrinterStorage = nullptr;
    }
  }
  return m_pPerPrinterStorage;
}

bool DefaultsConfigurationManager::DidPreConfigPathChange(LowRightsStorage* pStorage,
                                                          const CXString& krcsFolder) {
  XTIMING();
  if (pStorage == nullptr) return false;
  const CXString csLast =
      pStorage->GetStringValue(kcsDefaultsPrivateConfiguration, kcsLastRepositoryUNCPath, CXString());
  if (csLast.CompareNoCase(krcsFolder) == 0) return false;
  pStorage->SetStringValue(kcsDefaultsPrivateConfiguration, kcsLastRepositoryUNCPath, krcsFolder);
  return true;
}

bool DefaultsConfigurationManager::IsTimeToCheckForNewConfigurationFile(LowRightsStorage* pStorage) {
  if (pStorage == nullptr) return true;
  const LONG lTimeout = GetConfigurationTimeoutFromRegistry();
  if (lTimeout == 0) return true;
  const LONGLONG llLast =
      pStorage->GetLong64Value(kcsDefaultsPrivateConfiguration, kcsLastFileUpdateCheckTime, 0);
  if (llLast == 0) return true;
  // Minutes times 60 in 32 bits, as stored settings expect; the wrap is defined.
  const LONG lSeconds = static_cast<LONG>(static_cast<DWORD>(lTimeout) * 60u);
  if (GetCurrentTimeInSeconds() >= llLast + lSeconds) return true;
  return OrdanUtilities::DidLogonTimeChange(pStorage, kcsDefaultsPrivateConfiguration, false);
}

bool DefaultsConfigurationManager::HandleNoXMLConfigurationFile(LowRightsStorage* pStorage) {
  if (pStorage == nullptr) return false;
  RecordCheckTime(*pStorage, GetCurrentTimeInSeconds());
  const HeldValues kHeld(*pStorage);
  // A stamp the configuration does not hold reads as none: a job checks
  // twice, and after the first check holds none.
  const auto kStored = [&](const CXString& krcsName) {
    return kHeld.Holds(krcsName) ? ReadStoredLong(pStorage, krcsName) : 0;
  };
  const LONG lLow = kStored(kcsCommonConfigTimeStampLow);
  const LONG lHigh = kStored(kcsCommonConfigTimeStampHigh);
  try {
    if (kHeld.Holds(kcsCommonConfigFile))
      pStorage->DeleteLowRightsData(kcsCommonConfigFile, nullptr, kszDefaultsCacheExtension);
  } catch (...) {
  }
  for (const CXString* kpcs :
       {&kcsCommonConfigTimeStampLow, &kcsCommonConfigTimeStampHigh, &kcsDefaultsFileSizeLow,
        &kcsDefaultsFileSizeHigh, &kcsCommonConfigSettingsChanged, &kcsCustomMediaTypeSourceChanged,
        &kcsCustomMediaTypeSourceCRC})
    if (kHeld.Holds(*kpcs)) pStorage->DeleteValue(kcsDefaultsPrivateConfiguration, *kpcs);
  return lLow != 0 && lHigh != 0;
}

void DefaultsConfigurationManager::HandleNoCustomMediaTypesFile(LowRightsStorage* pStorage) {
  if (pStorage == nullptr) return;
  const HeldValues kHeld(*pStorage);
  for (const CXString* kpcs : {&kcsCustomMediaTypeSourceChanged, &kcsCustomMediaTypeSourceCRC})
    if (kHeld.Holds(*kpcs)) pStorage->DeleteValue(kcsDefaultsPrivateConfiguration, *kpcs);
}

bool DefaultsConfigurationManager::VerifyXMLDataHasChanged(LowRightsStorage* pStorage, FILETIME& rftTime,
                                                           LARGE_INTEGER& rliSize) {
  if (pStorage == nullptr) return true;
  FILETIME ftStored;
  ftStored.dwLowDateTime = static_cast<DWORD>(ReadStoredLong(pStorage, kcsCommonConfigTimeStampLow));
  ftStored.dwHighDateTime = static_cast<DWORD>(ReadStoredLong(pStorage, kcsCommonConfigTimeStampHigh));
  const LONGLONG llStoredSize = static_cast<LONGLONG>(
      (static_cast<ULONGLONG>(static_cast<DWORD>(ReadStoredLong(pStorage, kcsDefaultsFileSizeHigh))) << 32) |
      static_cast<DWORD>(ReadStoredLong(pStorage, kcsDefaultsFileSizeLow)));
  return !(CompareFileTime(&rftTime, &ftStored) == 0 && llStoredSize == rliSize.QuadPart);
}

bool DefaultsConfigurationManager::VerifyCustomMediaTypeSourceDataHasChanged(LowRightsStorage* pStorage,
                                                                             DWORD& rdwFingerprint) {
  if (pStorage == nullptr) return true;
  return static_cast<DWORD>(ReadStoredLong(pStorage, kcsCustomMediaTypeSourceCRC)) != rdwFingerprint;
}

ByteBuffer DefaultsConfigurationManager::ReadCachedCopy(LowRightsStorage* pStorage) {
  if (pStorage == nullptr) return ByteBuffer();
  try {
    return pStorage->GetEncryptedLowRightsDataValues(kcsCommonConfigFile, ByteBuffer(), 0, nullptr,
                                                     kszDefaultsCacheExtension);
  } catch (...) {
    return ByteBuffer();
  }
}

DefaultsConfigurationManager::CommonDefaultsSource DefaultsConfigurationManager::GetCommonFeatureDefaults(
    const CXString& krcsPrinterName, ByteBuffer& rbufData, bool fCheckForNewFile) {
  const CXString csFolder = GetConfigurationFilePathFromRegistry();
  const bool fRemote = IsRemoteQueue(krcsPrinterName);
  LowRightsStorage* pCommon = GetCommonLowRightsStoragePtr(krcsPrinterName);
  const bool fChanged = DidPreConfigPathChange(pCommon, csFolder);

  const bool fLookAtFolder =
      (!fChanged && csFolder.IsEmpty() && !fRemote) ||
      (fCheckForNewFile && (fChanged || IsTimeToCheckForNewConfigurationFile(pCommon)));
  if (!fLookAtFolder) {
    rbufData = ReadCachedCopy(pCommon);
    if (!rbufData.empty()) return CachedCommonDefaults;
    if (csFolder.IsEmpty()) return NoCommonDefaults;
  }

  const CXString csPath = GetConfigurationFilePath();
  if (csFolder.IsEmpty() || !FileExists(csPath))
    return HandleNoXMLConfigurationFile(pCommon) ? CommonDefaultsRemoved : NoCommonDefaults;

  if (pCommon != nullptr)
    RecordCheckTime(*pCommon, GetCurrentTimeInSeconds());
  FILETIME ftFile;
  const bool bHasFileTime = GetConfigFileModifiedTime(ftFile);
  X_ASSERT((bHasFileTime), u"Something went wrong with retrieving the FileTime for the Config file!");
  LARGE_INTEGER liSize;
  const bool bHasFileSize = GetConfigFileSize(liSize);
  X_ASSERT((bHasFileSize), u"Something went wrong with retrieving the FileSize for the Config file!");

  if (!fChanged && pCommon != nullptr && !VerifyXMLDataHasChanged(pCommon, ftFile, liSize)) {
    rbufData = ReadCachedCopy(pCommon);
    return !rbufData.empty() ? CachedCommonDefaults : NoCommonDefaults;
  }
  if (pCommon != nullptr) {
    pCommon->SetLongValue(kcsDefaultsPrivateConfiguration, kcsCommonConfigTimeStampLow,
                          static_cast<LONG>(ftFile.dwLowDateTime));
    pCommon->SetLongValue(kcsDefaultsPrivateConfiguration, kcsCommonConfigTimeStampHigh,
                          static_cast<LONG>(ftFile.dwHighDateTime));
    pCommon->SetLongValue(kcsDefaultsPrivateConfiguration, kcsDefaultsFileSizeLow,
                          static_cast<LONG>(liSize.u.LowPart));
    pCommon->SetLongValue(kcsDefaultsPrivateConfiguration, kcsDefaultsFileSizeHigh,
                          static_cast<LONG>(liSize.u.HighPart));
  }
  rbufData = ByteBuffer();
  SimpleFile(csPath, SimpleFile::CEM_AS_STORED).ReadTheFile(rbufData, 0);
  if (pCommon != nullptr) {
    try {
      pCommon->SetEncryptedLowRightsDataValues(kcsCommonConfigFile, rbufData, nullptr,
                                               kszDefaultsCacheExtension);
    } catch (...) {
    }
  }
  return NewCommonDefaults;
}

bool DefaultsConfigurationManager::IsNewCommonConfigurationDataAvailable(const CXString& krcsPrinterName,
                                                                         bool& rfDiscard) {
  rfDiscard = false;
  GetCommonLowRightsStoragePtr(krcsPrinterName);
  ByteBuffer bufScratch;
  const CommonDefaultsSource eSource = GetCommonFeatureDefaults(krcsPrinterName, bufScratch, true);
  if (eSource == NoCommonDefaults) return false;
  LowRightsStorage* pPer = GetPerPrinterLowRightsStoragePtr(krcsPrinterName);
  if (pPer == nullptr) return false;
  if (eSource == CommonDefaultsRemoved) {
    pPer->SetLongValue(kcsDefaultsPrivateConfiguration, kcsUpdateAvailable, 1);
    rfDiscard = true;
    return true;
  }
  if (eSource == NewCommonDefaults)
    pPer->SetLongValue(kcsDefaultsPrivateConfiguration, kcsUpdateAvailable, 1);
  const LONG lUpdate = pPer->GetLongValue(kcsDefaultsPrivateConfiguration, kcsUpdateAvailable, -1);
  if (lUpdate == 1) {
    rfDiscard = true;
    return true;
  }
  if (lUpdate == -1) {
    pPer->SetLongValue(kcsDefaultsPrivateConfiguration, kcsUpdateAvailable, 1);
    rfDiscard = eSource != CachedCommonDefaults;
    return true;
  }
  return false;
}

bool DefaultsConfigurationManager::DoesXMLConfigurationFileExist(void* hPrinter) {
  if (hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE) return false;
  Printer oPrinter;
  oPrinter.SetPrinterHandle(hPrinter, false);
  const bool fRemote = oPrinter.IsRemotePrinterConnection();
  if (FileExists(GetConfigurationFilePath())) return true;
  if (!fRemote) return false;

  // What the print server published: its file's text, or the marker that it has none.
  ByteBuffer bufPublished;
  if (!Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
          hPrinter, kcsXmlConfigFileData, bufPublished) ||
      bufPublished.empty())
    return false;
  ByteBuffer bufText;
  try {
    CabCompressedBuffer::UncompressBuffer(bufPublished, bufText);
  } catch (const std::exception& e) {
    CXString csMessage;
    csMessage.Format(u"std::exception thrown during call to uncompress the buffer, %s",
                     kcsCommonConfigurationXml.GetLpcwstr());
    OrdanException::DisplayExceptionMessage(
        false, false, &e, CXString(u"utilities/utilitiesdll/DefaultsConfigurationManager"), __LINE__,
        CXString(u"DefaultsConfigurationManager::DoesXMLConfigurationFileExist"),
        &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr, CXString(), csMessage);
  }
  return bufText.getAsStringValue().Compare(kcsXmlConfigFileNotFound) != 0;
}

bool DefaultsConfigurationManager::CheckForNewCustomMediaTypeSource(const CXString& krcsPrinterName,
                                                                    const CXString& krcsSource) {
  // The data model records the source it last loaded, per user and printer.
  CXString csKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(krcsPrinterName, nullptr);
  csKey += u"\\";
  csKey += kcsMRUCustomMediaType;
  User oUser(Hkey_Current_User, kcsDefaultsPrinterDriver);
  const CXString csLast = oUser.GetUserDataStringFromRegistry(csKey, kcsDefaultsSource, CXString(), true);
  const CXString csResolved = OrdanUtilities::ResolveEnvironmentVariables(krcsSource);
  if (csLast.IsBlank()) return !csResolved.IsEmpty();
  if (FileExists(csResolved))
    return !CXString::CXStringEqualsCXString(OrdanUtilities::ResolveEnvironmentVariables(csResolved), csLast);
  oUser.DeleteUserKeyInRegistry(csKey, true);
  HandleNoCustomMediaTypesFile(GetPerPrinterLowRightsStoragePtr(krcsPrinterName));
  return true;
}

void DefaultsConfigurationManager::SetCustomMediaTypeSourceAvailableFlag(const CXString& krcsPrinterName,
                                                                         const CXString& krcsSource) {
  if (!FileExists(GetConfigurationFilePath())) return;
  LowRightsStorage* pPer = GetPerPrinterLowRightsStoragePtr(krcsPrinterName);
  const bool fRemote = IsRemoteQueue(krcsPrinterName);
  const bool fNew = CheckForNewCustomMediaTypeSource(krcsPrinterName, krcsSource);
  DWORD dwFingerprint = 0;
  if (!krcsSource.IsEmpty()) {
    FILETIME ft;
    LARGE_INTEGER liSize;
    const bool bHasFileTimeandSize = ConfigurationSourceFile::GetLastWriteTimeAndSize(krcsSource, ft, liSize);
    X_ASSERT((bHasFileTimeandSize),
             u"Something went wrong with retrieving the FileSize and FileTime for the CustomMediaTypeSource "
             u"file!");
    dwFingerprint = ConfigurationRepository::GetSourceFingerprint(ft, liSize);
  }
  if (pPer == nullptr || fRemote) return;
  if (fNew || (!krcsSource.IsEmpty() && VerifyCustomMediaTypeSourceDataHasChanged(pPer, dwFingerprint))) {
    pPer->SetBooleanValue(kcsDefaultsPrivateConfiguration, kcsCustomMediaTypeSourceChanged, true);
    if (!krcsSource.IsEmpty())
      pPer->SetLongValue(kcsDefaultsPrivateConfiguration, kcsCustomMediaTypeSourceCRC,
                         static_cast<LONG>(dwFingerprint));
  }
}

bool DefaultsConfigurationManager::GetCustomMediaTypeSourceAvailableFlag(const CXString& krcsPrinterName) {
  LowRightsStorage* pPer = GetPerPrinterLowRightsStoragePtr(krcsPrinterName);
  if (pPer == nullptr || IsRemoteQueue(krcsPrinterName)) return false;
  return pPer->GetBooleanValue(kcsDefaultsPrivateConfiguration, kcsCustomMediaTypeSourceChanged, false);
}

void DefaultsConfigurationManager::ResetCustomMediaTypeSourceAvailableFlag(const CXString& krcsPrinterName) {
  LowRightsStorage* pPer = GetPerPrinterLowRightsStoragePtr(krcsPrinterName);
  if (pPer != nullptr && !IsRemoteQueue(krcsPrinterName))
    pPer->SetBooleanValue(kcsDefaultsPrivateConfiguration, kcsCustomMediaTypeSourceChanged, false);
}

bool DefaultsConfigurationManager::GetCommonConfigurationDataAvailableFlag(const CXString& krcsPrinterName) {
  LowRightsStorage* pPer = GetPerPrinterLowRightsStoragePtr(krcsPrinterName);
  if (pPer == nullptr || IsRemoteQueue(krcsPrinterName)) return false;
  return pPer->GetBooleanValue(kcsDefaultsPrivateConfiguration, kcsCommonConfigSettingsChanged, false);
}

void DefaultsConfigurationManager::SetCommonConfigurationDataAvailableFlag(const CXString& krcsPrinterName,
                                                                           bool fAvailable) {
  LowRightsStorage* pPer = GetPerPrinterLowRightsStoragePtr(krcsPrinterName);
  if (pPer != nullptr && !IsRemoteQueue(krcsPrinterName))
    pPer->SetBooleanValue(kcsDefaultsPrivateConfiguration, kcsCommonConfigSettingsChanged, fAvailable);
}

void DefaultsConfigurationManager::ResetCommonConfigurationDataAvailableFlag(
    const CXString& krcsPrinterName) {
  LowRightsStorage* pPer = GetPerPrinterLowRightsStoragePtr(krcsPrinterName);
  if (pPer == nullptr) return;
  pPer->SetLongValue(kcsDefaultsPrivateConfiguration, kcsUpdateAvailable, 0);
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  pPer->SetLongValue(kcsDefaultsPrivateConfiguration, kcsDefaultsTimeStampLow,
                     static_cast<LONG>(ft.dwLowDateTime));
  pPer->SetLongValue(kcsDefaultsPrivateConfiguration, kcsDefaultsTimeStampHigh,
                     static_cast<LONG>(ft.dwHighDateTime));
}
