// Evaluates the administrator's configuration bytes for one printer with XMLConfigFileParser and
// stores the result beside the file's modification time, so that a later request can be answered
// without a parse. GetCommonConfigurationData and GetRvlConfigData are two paths with separate
// stores; both ask DefaultsConfigurationManager for the bytes and meet in ParseConfigurationFile.
// The common path takes its stored entry only when model, queue and file time are equal, the Rvl
// path parses only when the file is newer than the stored time. The registry hash follows the
// common entry: it is written when data is stored and deleted by ClearCache.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::xmlparse
#include "XMLConfigFileManager.h"

#include <exception>
#include <memory>

#include "ByteBuffer.h"
#include "DataCache.h"
#include "ExceptionClasses.h"
#include "Hash32.h"
#include "HKeyRegistry.h"
#include "LowRightsStorage.h"
#include "MicrosoftXmlParser.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "Printer.h"
#include "ProcmonDiagnosticCounter.h"
#include "RegistryKey.h"
#include "UiWindows.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "UtilitiesStaticOrder.h"
#include "XMLConfigFileParser.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

namespace {

// The manager's names, built with the library.
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_MANAGER_NAMES) const CXString kcsXMLConfiguration(u"XMLConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_MANAGER_NAMES)
const CXString kcsFileRvlConfiguration(u"RvlConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_MANAGER_NAMES) const CXString kcsRvlConfigFile(u"RvlConfigFile");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_MANAGER_NAMES)
const CXString kcsRvlConfigTimeStampLow(u"RvlConfigTimeStampLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_MANAGER_NAMES)
const CXString kcsRvlConfigTimeStampHigh(u"RvlConfigTimeStampHigh");
// Passed to the parser both as model and as queue, so the Name patterns of the file are compared
// with it as with a real printer: a rule for "Ordan*" or "*Roamline*" applies to the Rvl
// configuration.
ORDAN_STATIC_ORDER(ORDAN_ORDER_XML_CONFIG_MANAGER_NAMES) const CXString kcsRoamlineDriver("Ordan Roamline Driver");

// Values of the per-user cache entry and of the hash key.
const WCHAR kszModel[] = u"Model";
const WCHAR kszQueue[] = u"Queue";
const WCHAR kszTimeLow[] = u"TimeLow";
const WCHAR kszTimeHigh[] = u"TimeHigh";
const WCHAR kszData[] = u"Data";
const WCHAR kszHash[] = u"Hash";
// The Rvl document is written, read and deleted with this extension; the calls have to agree on it
// to reach the same stored data.
const WCHAR kszFileCacheExtension[] = u".xcache";
const WCHAR kszSourceFile[] = u"utilities/utilitiesdll/XMLConfigFileManager";
const WCHAR kszParseErrorTitle[] = u"Configuration File Parse Error";

constexpr DWORD kdwCacheSeed = 0xFFFFFFFF;
constexpr DWORD kdwFileCounterLimit = 1000;

// Shared by the three hash methods, one of which is static and has no object at hand. The format
// needs one %s, which is filled with the name of the hash value; the line number is the caller's.
void ReportHashFailure(const std::exception& kroException, int iLine, LPCWSTR pszMethod, LPCWSTR pszFormat) {
  OrdanException::DisplayExceptionMessage(false, true, &kroException, CXString(kszSourceFile), iLine,
                                          CXString(pszMethod),
                                          &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr,
                                          CXString(), OrdanUtilities::formatString(pszFormat, kszHash));
}

// Halves(0, 0) stands for a time that is unknown or not stored yet.
FILETIME Halves(DWORD dwLow, DWORD dwHigh) {
  FILETIME ft;
  ft.dwLowDateTime = dwLow;
  ft.dwHighDateTime = dwHigh;
  return ft;
}

}  // namespace

XMLConfigFileManager::XMLConfigFileManager(const CXString& krcsQueueName)
    : m_hPrinter(nullptr), m_queueName(krcsQueueName), m_pPrinter(nullptr), m_pDataCache(nullptr) {
  // The handle is borrowed from this Printer object and is good only while that object lives.
  m_pPrinter = new Printer(m_queueName.GetLpcwstr(), false);
  m_hPrinter = m_pPrinter->GetPrinterHandle(false);
  MakeDataCache();
}

XMLConfigFileManager::XMLConfigFileManager(void* hPrinter)
    : m_hPrinter(hPrinter), m_pPrinter(new Printer()), m_pDataCache(nullptr) {
  // The caller has to keep the handle open while this object is in use. If the queue name stays
  // empty here, GetCommonConfigurationData takes it from its own caller.
  m_pPrinter->SetPrinterHandle(hPrinter, false);
  m_pPrinter->GetPrinterName(hPrinter, m_queueName);
  MakeDataCache();
}

XMLConfigFileManager::XMLConfigFileManager(XMLConfigFileManager& roOther)
    : m_hPrinter(roOther.m_hPrinter),
      m_queueName(roOther.m_queueName),
      m_pPrinter(roOther.m_pPrinter),
      m_pDataCache(roOther.m_pDataCache) {
  // With both pointers set to null in the source, each object is deleted exactly once. The source
  // keeps its handle value and name but has no cache any more.
  roOther.m_pPrinter = nullptr;
  roOther.m_pDataCache = nullptr;
}

XMLConfigFileManager& XMLConfigFileManager::operator=(XMLConfigFileManager& roOther) {
  // Without this test a self-assignment would set both pointers to null and lose the objects.
  if (this == &roOther) return *this;
  m_hPrinter = roOther.m_hPrinter;
  m_queueName = roOther.m_queueName;
  if (m_pPrinter != roOther.m_pPrinter) delete m_pPrinter;
  m_pPrinter = roOther.m_pPrinter;
  roOther.m_pPrinter = nullptr;
  if (m_pDataCache != roOther.m_pDataCache) delete m_pDataCache;
  m_pDataCache = roOther.m_pDataCache;
  roOther.m_pDataCache = nullptr;
  return *this;
}

// Either pointer may be null, after a copy or without a cache; delete accepts that.
XMLConfigFileManager::~XMLConfigFileManager() {
  delete m_pDataCache;
  delete m_pPrinter;
}

void XMLConfigFileManager::MakeDataCache() {
  try {
    // Only a DataCache failure is turned into working without a cache. The pointer then stays
    // null, so each use has to test it first.
    m_pDataCache = new DataCache(Hkey_Current_User, kcsXMLConfiguration, kdwCacheSeed, true);
  } catch (const ExceptionDataCacheFailure&) {
    m_pDataCache = nullptr;  // every call parses
  }
}

DWORD XMLConfigFileManager::GetHashValueFromRegistery() {
  try {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    std::unique_ptr<RegistryKey> apoKey;
    LONG lStatus = 0;
    // A key that does not open gives 0, the same as a missing value or a failed read; callers
    // cannot tell these cases apart.
    if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, kcsXMLConfiguration, KEY_READ, lStatus) || !apoKey) return 0;
    return static_cast<DWORD>(apoKey->GetLongValue(CXString(kszHash), 0));
  } catch (const OrdanException& e) {
    ReportHashFailure(e, __LINE__, u"XMLConfigFileManager::GetHashValueFromRegistery",
                      u"Exception thrown while trying to get an XML Model Configuration hash in HKCU: '%s'.");
  }
  return 0;
}

bool XMLConfigFileManager::SetHashValueToRegistery(DWORD dwHash) {
  try {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oRoot, kcsXMLConfiguration, KEY_WRITE, false);
    // The cast keeps the bit pattern: 0xFFFFFFFF is stored as -1 and read back as 0xFFFFFFFF. The
    // halves of the file times are stored in the same way.
    oKey.SetLongValue(CXString(kszHash), static_cast<LONG>(dwHash));
    return true;
  } catch (const OrdanException& e) {
    ReportHashFailure(e, __LINE__, u"XMLConfigFileManager::SetHashValueToRegistery",
                      u"Exception thrown while trying to set the XML Model Configuration hash in HKCU: '%s'.");
  }
  return false;
}

bool XMLConfigFileManager::DeleteHashValueFromRegistery() {
  try {
    RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
    std::unique_ptr<RegistryKey> apoKey;
    LONG lStatus = 0;
    // A key that does not open is treated as having no hash to delete, so the result is still
    // true; only an exception gives false.
    if (RegistryKey::OpenRegistryKey(apoKey, oRoot, kcsXMLConfiguration, KEY_WRITE, lStatus) && apoKey)
      apoKey->DeleteValue(CXString(kszHash));
    return true;
  } catch (const OrdanException& e) {
    ReportHashFailure(e, __LINE__, u"XMLConfigFileManager::DeleteHashValueFromRegistery",
                      u"Exception thrown while trying to delete the XML Model Configuration hash in HKCU: '%s'.");
  }
  return false;
}

void XMLConfigFileManager::ClearCache() {
  if (m_pDataCache == nullptr) return;
  // Model and queue stay in the entry. That is enough, because GetCommonConfigurationData refuses
  // an entry whose time halves are 0, and 0 is its default for halves that are gone.
  m_pDataCache->DeleteCache(kszData, false);
  m_pDataCache->DeleteCache(kszTimeLow, false);
  m_pDataCache->DeleteCache(kszTimeHigh, false);
  DeleteHashValueFromRegistery();
}

bool XMLConfigFileManager::GetCommonConfigurationData(ByteBuffer& rbufOut, const CXString& krcsModel,
                                                      const CXString& krcsQueue, bool fForceCheck) {
  // The adopted name stays for later calls and is also the one under which parses are counted.
  if (m_queueName.IsEmpty()) m_queueName = krcsQueue;
  DefaultsConfigurationManager oDefaults;
  ByteBuffer bufFile;
  const DefaultsConfigurationManager::CommonDefaultsSource eSource =
      oDefaults.GetCommonFeatureDefaults(m_queueName, bufFile, fForceCheck);
  if (eSource == DefaultsConfigurationManager::NoCommonDefaults ||
      eSource == DefaultsConfigurationManager::CommonDefaultsRemoved) {
    ClearCache();
    return false;
  }

  // A time that cannot be read becomes 0, which never passes the test below, so the bytes are then
  // parsed on every call.
  FILETIME ftFile = Halves(0, 0);
  if (!oDefaults.GetConfigFileModifiedTime(ftFile)) ftFile = Halves(0, 0);

  // New bytes go straight to the parser. Unchanged bytes alone do not make the entry usable, since
  // it may have been computed for other names: with an entry for queue A, a request for queue B
  // fails the comparison and is evaluated again.
  if (eSource == DefaultsConfigurationManager::CachedCommonDefaults && m_pDataCache != nullptr) {
    bool fValid = false;
    try {
      const CXString csModel = m_pDataCache->GetCachedStringValue(kszModel, CXString(), nullptr);
      const CXString csQueue = m_pDataCache->GetCachedStringValue(kszQueue, CXString(), nullptr);
      const DWORD dwLow = static_cast<DWORD>(m_pDataCache->GetCachedLongValue(kszTimeLow, 0, nullptr));
      const DWORD dwHigh = static_cast<DWORD>(m_pDataCache->GetCachedLongValue(kszTimeHigh, 0, nullptr));
      // Both halves must be non-zero because 0 is the default for a missing value. After
      // ClearCache both read as 0, and the entry is refused even when the file's time is unknown
      // and therefore 0 as well.
      fValid = CXString::CXStringEqualsCXString(csModel, krcsModel) &&
               CXString::CXStringEqualsCXString(csQueue, krcsQueue) && dwLow != 0 && dwHigh != 0 &&
               dwLow == ftFile.dwLowDateTime && dwHigh == ftFile.dwHighDateTime;
    } catch (const OrdanException&) {
      fValid = false;  // a damaged entry is computed again
    }
    if (fValid) {
      m_pDataCache->GetCachedBytesValue(kszData, rbufOut, nullptr, false);
      if (!rbufOut.empty()) {
        // A hash that was lost on its own is put back from the cached bytes, so that it describes
        // the data returned here.
        if (GetHashValueFromRegistery() == 0) SetHashValueToRegistery(Hash32::GetHash32(rbufOut));
        return true;
      }
      // An entry is never stored without data: data that was lost or failed
      // its check is computed again rather than read as no configuration.
    }
  }

  // A file that does not parse also withdraws the earlier result; the old document is not kept in
  // force.
  if (!ParseConfigurationFile(bufFile, rbufOut, krcsModel, krcsQueue)) {
    ClearCache();
    return false;
  }
  // Without a cache neither an entry nor the hash is written, and the result serves this call
  // only.
  if (m_pDataCache == nullptr) return !rbufOut.empty();

  if (!rbufOut.empty()) SetHashValueToRegistery(Hash32::GetHash32(rbufOut));
  // The data is written last. If the evaluation gave nothing, ClearCache below removes the time
  // halves just written, so that no entry without data looks valid.
  m_pDataCache->SetCachedValue(kszModel, krcsModel, false);
  m_pDataCache->SetCachedValue(kszQueue, krcsQueue, false);
  m_pDataCache->SetCachedValue(kszTimeLow, static_cast<LONG>(ftFile.dwLowDateTime), false);
  m_pDataCache->SetCachedValue(kszTimeHigh, static_cast<LONG>(ftFile.dwHighDateTime), false);
  if (!rbufOut.empty()) {
    m_pDataCache->SetCachedValue(kszData, rbufOut, false);
    return true;
  }
  ClearCache();
  return false;
}

bool XMLConfigFileManager::ParseConfigurationFile(const ByteBuffer& krbufFile, ByteBuffer& rbufOut,
                                                  const CXString& krcsModel, const CXString& krcsQueue) {
  // Errors in the structure of the file are thrown before the parser writes its output, so they
  // leave rbufOut as it was. They appear with their own text, other exceptions with a general one,
  // and both end in false.
  try {
    MicrosoftXmlParser oParser(CXString(u"xxx"), false);
    // The bytes come from a share or a print server: no document type, no
    // entities, nothing fetched.
    XMLConfigFileParser::LoadUntrustedXml(oParser, krbufFile.getLpbyte(), krbufFile.getDword());
    std::unique_ptr<XmlDomDocument> apoDocument = oParser.getDocument();
    std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
    std::unique_ptr<XmlDomNode> apoRootNode = apoRoot->getNode();
    XMLConfigFileParser oEvaluator(krcsModel, krcsQueue);
    oEvaluator.Parse(*apoRootNode, rbufOut);
    // Counted only after a successful parse, and under m_queueName, because krcsQueue is a fixed
    // driver name on the Rvl path.
    ProcmonDiagnosticCounter::GetGlobal().IncrementProcmonDiagnosticCounter(
        m_queueName, ProcmonDiagnosticCounter::PDC_PRCONFIGREAD, kdwFileCounterLimit);
    return true;
  } catch (const ExceptionXMLConfigurationFileParseFailed& e) {
    if (ShouldPopMessageBoxOnException())
      MessageBoxW(nullptr, e.GetExceptionMesage().GetLpcwstr(), kszParseErrorTitle, MB_OK);
  } catch (...) {
    if (ShouldPopMessageBoxOnException())
      MessageBoxW(nullptr, u"Unknown error parsing Configuration File", kszParseErrorTitle, MB_OK);
  }
  return false;
}

// Called from inside the catch handlers of ParseConfigurationFile, so it must not throw itself: a
// switch that is missing or cannot be read counts as off.
bool XMLConfigFileManager::ShouldPopMessageBoxOnException() {
  // HKLM\Software\Ordan\PrinterDriver\V5.0\Configuration, "ShowParseErrors".
  try {
    RegistryKey oRoot(Hkey_Local_Machine_Printer_Driver_V5);
    std::unique_ptr<RegistryKey> apoKey;
    LONG lStatus = 0;
    if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, CXString(u"Configuration"), KEY_READ, lStatus) || !apoKey)
      return false;
    return apoKey->GetBooleanValue(CXString(u"ShowParseErrors"), false);
  } catch (...) {
    return false;
  }
}

void XMLConfigFileManager::DeleteRvlStorage(LowRightsStorage& roStorage) {
  // Best effort: the caller has already settled that there is no Rvl configuration, and a failed
  // deletion does not change its answer.
  try {
    roStorage.DeleteLowRightsData(kcsRvlConfigFile, nullptr, kszFileCacheExtension);
    roStorage.DeleteLowRightsStorage();
  } catch (...) {
  }
}

DefaultsConfigurationManager::CommonDefaultsSource XMLConfigFileManager::GetRvlConfigData(
    ByteBuffer& rbufOut, const CXString& krcsQueue) {
  std::unique_ptr<LowRightsStorage> apoStorage;
  try {
    apoStorage = std::make_unique<LowRightsStorage>(m_queueName.GetLpcwstr(), nullptr,
                                                    kcsFileRvlConfiguration.GetLpcwstr(), nullptr, Hkey_None);
  } catch (...) {
    apoStorage.reset();
  }
  if (!apoStorage) {
    X_UNREACHABLE(u"");
    return DefaultsConfigurationManager::NoCommonDefaults;
  }

  DefaultsConfigurationManager oDefaults;
  ByteBuffer bufFile;
  const DefaultsConfigurationManager::CommonDefaultsSource eSource =
      oDefaults.GetCommonFeatureDefaults(krcsQueue, bufFile, true);
  // The reported source is used only to learn whether there is a file at all; whether to parse is
  // decided below by the stored time.
  if (eSource == DefaultsConfigurationManager::NoCommonDefaults ||
      eSource == DefaultsConfigurationManager::CommonDefaultsRemoved) {
    DeleteRvlStorage(*apoStorage);
    return DefaultsConfigurationManager::NoCommonDefaults;
  }

  FILETIME ftFile = Halves(0, 0);
  const bool bHasFileTime = oDefaults.GetConfigFileModifiedTime(ftFile);
  if (!bHasFileTime) ftFile = Halves(0, 0);
  X_ASSERT((bHasFileTime), u"Something went wrong with retrieving the FileTime for the Config file!");

  // While nothing is stored both halves are 0. A real file time is later than that, so the first
  // call parses.
  FILETIME ftStored = Halves(0, 0);
  try {
    ftStored = Halves(static_cast<DWORD>(apoStorage->GetLongValue(nullptr, kcsRvlConfigTimeStampLow, 0)),
                      static_cast<DWORD>(apoStorage->GetLongValue(nullptr, kcsRvlConfigTimeStampHigh, 0)));
  } catch (...) {
    ftStored = Halves(0, 0);
  }

  // The halves are compared as one 64-bit time: a file with high 6 and low 0x10 is newer than a
  // stored high 5 and low 0xFFFFFFF0, although its low half is smaller. If the file is not newer,
  // the stored document is the answer, and an empty or unreadable one is reported as no
  // configuration.
  if (CompareFileTime(&ftFile, &ftStored) <= 0) {
    try {
      rbufOut = apoStorage->GetEncryptedLowRightsDataValues(kcsRvlConfigFile, ByteBuffer(), 0, nullptr,
                                                            kszFileCacheExtension);
    } catch (...) {
      rbufOut.clear();
    }
    return rbufOut.empty() ? DefaultsConfigurationManager::NoCommonDefaults
                           : DefaultsConfigurationManager::CachedCommonDefaults;
  }

  if (!ParseConfigurationFile(bufFile, rbufOut, kcsRoamlineDriver, kcsRoamlineDriver)) {
    DeleteRvlStorage(*apoStorage);
    return DefaultsConfigurationManager::NoCommonDefaults;
  }

  try {
    // Stored even when the evaluation gave nothing, so that the next call with the same file ends
    // in the branch above instead of parsing again.
    apoStorage->SetLongValue(nullptr, kcsRvlConfigTimeStampLow, static_cast<LONG>(ftFile.dwLowDateTime));
    apoStorage->SetLongValue(nullptr, kcsRvlConfigTimeStampHigh, static_cast<LONG>(ftFile.dwHighDateTime));
  } catch (...) {
  }

  ByteBuffer bufPrevious;
  try {
    bufPrevious = apoStorage->GetEncryptedLowRightsDataValues(kcsRvlConfigFile, ByteBuffer(), 0, nullptr,
                                                              kszFileCacheExtension);
  } catch (...) {
    return DefaultsConfigurationManager::CachedCommonDefaults;
  }
  // A newer file need not change anything for the Rvl name. If only rules for other printers were
  // edited, the evaluation gives the same bytes as before and the caller is not told of new data.
  if (!bufPrevious.empty() && bufPrevious == rbufOut) return DefaultsConfigurationManager::CachedCommonDefaults;

  if (!rbufOut.empty()) {
    try {
      apoStorage->SetEncryptedLowRightsDataValues(kcsRvlConfigFile, rbufOut, nullptr, kszFileCacheExtension);
    } catch (...) {
    }
    return DefaultsConfigurationManager::NewCommonDefaults;
  }
  // The file no longer holds anything for the Rvl name. The old document has to go, or the branch
  // for an unchanged file would hand it out on the next call.
  try {
    apoStorage->DeleteLowRightsData(kcsRvlConfigFile, nullptr, kszFileCacheExtension);
  } catch (...) {
  }
  return DefaultsConfigurationManager::NoCommonDefaults;
}

#undef ORDAN_FILE_CATEGORIES
