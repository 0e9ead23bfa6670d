#define ORDAN_FILE_CATEGORIES DebugMessageCategories::xmlparse
#include "CommonConfigurationDataManager.h"

#include <memory>

#include "ByteBuffer.h"
#include "HKeyRegistry.h"
#include "LowRightsStorage.h"
#include "MicrosoftXmlParser.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "ProcmonDiagnosticCounter.h"
#include "UtilitiesStaticOrder.h"
#include "XMLConfigFileManager.h"
#include "XMLConfigFileParser.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

// The manager's names, built with the library.
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMMON_CONFIGURATION_NAMES) const CXString kcsFeature(u"Feature");
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMMON_CONFIGURATION_NAMES) const CXString kcsName(u"Name");
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMMON_CONFIGURATION_NAMES) const CXString kcsSetting(u"Setting");
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMMON_CONFIGURATION_NAMES) const CXString kcsBehavior(u"Behavior");
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMMON_CONFIGURATION_NAMES) const CXString kcsRvlConfiguration(u"RvlConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMMON_CONFIGURATION_NAMES) const CXString kcsRvlDefaultFile(u"RvlDefaultFile");
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMMON_CONFIGURATION_NAMES) const CXString kcsEnforcedSetting(u"EnforcedSetting");
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMMON_CONFIGURATION_NAMES) const CXString kcsRvlSettingsUpdated(u"RvlSettingsUpdated");
ORDAN_STATIC_ORDER(ORDAN_ORDER_COMMON_CONFIGURATION_NAMES)
const CXString kcsCommonPrivateConfiguration(u"PrivateConfiguration");

const WCHAR kszCommonCacheExtension[] = u".xcache";
constexpr DWORD kdwCounterLimit = 1000;

// Stored documents can be rewritten by any process of the user: they are
// read as outside input.
void ReadCacheDocument(const ByteBuffer& krbufDocument, std::vector<ConfigDataStruct>& rvRecords,
                       bool fKeepEmptySettings) {
  MicrosoftXmlParser oParser(CXString(u"xxx"), false);
  XMLConfigFileParser::LoadUntrustedXml(oParser, krbufDocument.getLpbyte(), krbufDocument.getDword());
  std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
  std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
  std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
  XMLConfigFileParser::ParseCachedData(*apoRootNode, rvRecords, fKeepEmptySettings);
}

void MarkCommon(std::vector<ConfigDataStruct>& rvRecords, bool fCommon) {
  for (ConfigDataStruct& roRecord : rvRecords) roRecord.isCommonConfiguration = fCommon;
}

}  // namespace

CommonConfigurationDataManager::CommonConfigurationDataManager() : m_pLowRightsStorage(nullptr) {}

CommonConfigurationDataManager::CommonConfigurationDataManager(CommonConfigurationDataManager& roOther)
    : m_pLowRightsStorage(roOther.m_pLowRightsStorage) {
  roOther.m_pLowRightsStorage = nullptr;
}

CommonConfigurationDataManager& CommonConfigurationDataManager::operator=(CommonConfigurationDataManager& roOther) {
  if (this == &roOther) return *this;
  if (m_pLowRightsStorage != roOther.m_pLowRightsStorage) delete m_pLowRightsStorage;
  m_pLowRightsStorage = roOther.m_pLowRightsStorage;
  roOther.m_pLowRightsStorage = nullptr;
  return *this;
}

CommonConfigurationDataManager::~CommonConfigurationDataManager() { delete m_pLowRightsStorage; }

LowRightsStorage* CommonConfigurationDataManager::GetLowRightsStoragePtr(const CXString& krcsQueue) {
  if (m_pLowRightsStorage != nullptr || krcsQueue.IsEmpty()) return m_pLowRightsStorage;
  try {
    m_pLowRightsStorage = new LowRightsStorage(
        krcsQueue.GetLpcwstr(), nullptr, kcsCommonPrivateConfiguration.GetLpcwstr(), nullptr, Hkey_None);
  } catch (...) {
    m_pLowRightsStorage = nullptr;
  }
  return m_pLowRightsStorage;
}

bool CommonConfigurationDataManager::GetRvlDefaultsData(std::vector<ConfigDataStruct>& rvRecords,
                                                        const CXString& krcsQueue) {
  LowRightsStorage* pStorage = GetLowRightsStoragePtr(krcsQueue);
  if (pStorage == nullptr) return false;
  ByteBuffer bufDocument;
  try {
    bufDocument = pStorage->GetEncryptedLowRightsDataValues(kcsRvlDefaultFile, ByteBuffer(), 0, nullptr,
                                                            kszCommonCacheExtension);
  } catch (...) {
    bufDocument.clear();
  }
  if (bufDocument.empty()) return false;
  try {
    ReadCacheDocument(bufDocument, rvRecords, false);
  } catch (...) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Error parsing cached RVL config file; ignoring");
    return false;
  }
  return !rvRecords.empty();
}

void CommonConfigurationDataManager::PersistRvlDefaultsData(const std::vector<ConfigDataStruct>& kvRecords,
                                                            const CXString& krcsQueue) {
  ByteBuffer bufDocument;
  try {
    XMLConfigFileParser::SerializeCacheDocument(kvRecords, bufDocument);
  } catch (...) {
    X_ASSERT((0), u"Exception thrown parsing template file");
    return;
  }
  LowRightsStorage* pStorage = GetLowRightsStoragePtr(krcsQueue);
  if (pStorage == nullptr) return;
  try {
    if (pStorage->SetEncryptedLowRightsDataValues(kcsRvlDefaultFile, bufDocument, nullptr,
                                                  kszCommonCacheExtension))
      pStorage->SetLongValue(kcsRvlConfiguration, kcsRvlSettingsUpdated, 1);
  } catch (...) {
    // The flag is raised only over stored defaults.
  }
}

DefaultsConfigurationManager::CommonDefaultsSource CommonConfigurationDataManager::GetAdminConfigurationDataForRvl(
    std::vector<ConfigDataStruct>& rvRecords, const CXString& krcsQueue) {
  XMLConfigFileManager oManager(krcsQueue);
  ByteBuffer bufDocument;
  const DefaultsConfigurationManager::CommonDefaultsSource eSource = oManager.GetRvlConfigData(bufDocument, krcsQueue);
  if ((eSource == DefaultsConfigurationManager::NewCommonDefaults ||
       eSource == DefaultsConfigurationManager::CachedCommonDefaults) &&
      !bufDocument.empty()) {
    try {
      ReadCacheDocument(bufDocument, rvRecords, true);
    } catch (...) {
      X_DEBUG_MSG(DebugMessageCategories(), u"Error parsing RVL config file; ignoring");
      return DefaultsConfigurationManager::NoCommonDefaults;
    }
  }
  return eSource;
}

bool CommonConfigurationDataManager::GetRvlConfigurationSettings(std::vector<ConfigDataStruct>& rvRecords,
                                                                 const CXString& krcsQueue) {
  if (!GetRvlDefaultsData(rvRecords, krcsQueue))
    return GetAdminConfigurationDataForRvl(rvRecords, krcsQueue) != DefaultsConfigurationManager::NoCommonDefaults;

  std::vector<ConfigDataStruct> vAdmin;
  if (GetAdminConfigurationDataForRvl(vAdmin, krcsQueue) != DefaultsConfigurationManager::NoCommonDefaults) {
    // Only what the administrator enforces overrides the saved defaults.
    for (const ConfigDataStruct& kroAdmin : vAdmin) {
      if (!CXString::CXStringEqualsCXString(kroAdmin.behavior, kcsEnforcedSetting)) continue;
      for (ConfigDataStruct& roRecord : rvRecords) {
        if (!CXString::CXStringEqualsCXString(roRecord.featureName, kroAdmin.featureName)) continue;
        roRecord.settingName = kroAdmin.settingName;
        roRecord.behavior = kroAdmin.behavior;
      }
    }
  }
  return true;
}

bool CommonConfigurationDataManager::GetRvlConfigurationSettings1(std::vector<ConfigDataStruct>& rvRecords,
                                                                  const CXString& krcsQueue) {
  const bool fResult = GetRvlConfigurationSettings(rvRecords, krcsQueue);
  MarkCommon(rvRecords, false);
  return fResult;
}

bool CommonConfigurationDataManager::IsNewRvlConfigurationDataAvailable(void* hPrinter, const CXString& krcsQueue) {
  (void)hPrinter;
  // Read where PersistRvlDefaultsData raises it: the user's storage of the queue.
  LowRightsStorage* pStorage = GetLowRightsStoragePtr(krcsQueue);
  if (pStorage == nullptr) return false;
  try {
    return pStorage->GetLongValue(kcsRvlConfiguration, kcsRvlSettingsUpdated, -1) > 0;
  } catch (...) {
    return false;
  }
}

void CommonConfigurationDataManager::ResetRvlConfigurationDataAvailableFlag(const CXString& krcsQueue) {
  LowRightsStorage* pStorage = GetLowRightsStoragePtr(krcsQueue);
  if (pStorage == nullptr) return;
  try {
    pStorage->SetLongValue(kcsRvlConfiguration, kcsRvlSettingsUpdated, 0);
  } catch (...) {
  }
}

bool CommonConfigurationDataManager::GetCommonConfigurationSettings(std::vector<ConfigDataStruct>& rvRecords,
                                                                    const CXString& krcsModel,
                                                                    const CXString& krcsQueue, bool fForceCheck) {
  XMLConfigFileManager oManager(krcsQueue);
  ByteBuffer bufDocument;
  if (oManager.GetCommonConfigurationData(bufDocument, krcsModel, krcsQueue, fForceCheck) && !bufDocument.empty()) {
    try {
      ReadCacheDocument(bufDocument, rvRecords, true);
    } catch (...) {
      X_DEBUG_MSG(DebugMessageCategories(), u"Error parsing RVL config file; ignoring");
      return false;
    }
  }
  return true;
}

bool CommonConfigurationDataManager::GetCommonConfigurationSettings1(std::vector<ConfigDataStruct>& rvRecords,
                                                                     const CXString& krcsModel,
                                                                     const CXString& krcsQueue, bool fForceCheck) {
  const bool fResult = GetCommonConfigurationSettings(rvRecords, krcsModel, krcsQueue, fForceCheck);
  MarkCommon(rvRecords, true);
  return fResult;
}

bool CommonConfigurationDataManager::IsNewCommonConfigurationDataAvailable(const CXString& krcsQueue) {
  DefaultsConfigurationManager oDefaults;
  bool fDiscard = false;
  const bool fAvailable = oDefaults.IsNewCommonConfigurationDataAvailable(krcsQueue, fDiscard);
  if (fDiscard) {
    XMLConfigFileManager oManager(krcsQueue);
    oManager.ClearCache();
  }
  if (fAvailable)
    ProcmonDiagnosticCounter::GetGlobal().IncrementProcmonDiagnosticCounter(
        krcsQueue, ProcmonDiagnosticCounter::PDC_PRCONFIGChg, kdwCounterLimit);
  return fAvailable;
}

// The flags live in the defaults manager's per-printer storage; it applies
// the same rules (nothing for a client connection, except the reset).
void CommonConfigurationDataManager::SetCustomMediaTypeSourceAvailableFlag(const CXString& krcsQueue,
                                                                           const CXString& krcsSource) {
  DefaultsConfigurationManager().SetCustomMediaTypeSourceAvailableFlag(krcsQueue, krcsSource);
}

bool CommonConfigurationDataManager::GetCustomMediaTypeSourceAvailableFlag(const CXString& krcsQueue) {
  return DefaultsConfigurationManager().GetCustomMediaTypeSourceAvailableFlag(krcsQueue);
}

void CommonConfigurationDataManager::ResetCustomMediaTypeSourceAvailableFlag(const CXString& krcsQueue) {
  DefaultsConfigurationManager().ResetCustomMediaTypeSourceAvailableFlag(krcsQueue);
}

void CommonConfigurationDataManager::ResetCommonConfigurationDataAvailableFlag(const CXString& krcsQueue) {
  DefaultsConfigurationManager().ResetCommonConfigurationDataAvailableFlag(krcsQueue);
}

void CommonConfigurationDataManager::SetCommonConfigurationDataAvailableFlag(const CXString& krcsQueue,
                                                                             bool fAvailable) {
  DefaultsConfigurationManager().SetCommonConfigurationDataAvailableFlag(krcsQueue, fAvailable);
}

bool CommonConfigurationDataManager::GetCommonConfigurationDataAvailableFlag(const CXString& krcsQueue) {
  return DefaultsConfigurationManager().GetCommonConfigurationDataAvailableFlag(krcsQueue);
}

#undef ORDAN_FILE_CATEGORIES
