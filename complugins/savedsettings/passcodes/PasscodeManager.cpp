#include "PasscodeManager.h"

#include <exception>
#include <string>

#include "DataEncrypter.h"
#include "DataModelFeatureServices.h"
#include "DebugMessageCategories.h"
#include "HKeyRegistry.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "PasscodeUtility.h"
#include "Printer.h"
#include "RegistryKey.h"
#include "SettingIdentifier.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr char16_t kszPcmDriverStorage[] = u"PrinterDriver";
constexpr char16_t kszPcmPreferencesKey[] = u"UserPreferenceVerticalFeature";
constexpr char16_t kszPcmDatabaseValue[] = u"PasscodeDatabase";
constexpr char16_t kszPcmDatabaseIndexValue[] = u"PasscodeDatabaseIndex";
constexpr char16_t kszPcmManagementValue[] = u"PasscodeManagement";
constexpr char16_t kszPcmNextIndexValue[] = u"PasscodeNextAvailableIndex";
constexpr char16_t kszPcmTimeValue[] = u"PasscodeTime";
constexpr bool kfPcmVersionedPath = true;

constexpr ULONGLONG kullPcmDefaultNameText = 2366;
constexpr int32_t kaiPcmPasscodeFeatures[] = {638, 2055, 640, 2318};

bool IsPasscodeFeature(DM::tagFeatureEnum eFeature) {
  for (int32_t i : kaiPcmPasscodeFeatures)
    if (i == eFeature) return true;
  return false;
}

}  // namespace

PasscodeManager::PasscodeManager(DataModelFeatureServices* poFeatureServices, WorkflowObject* poWorkflowObject,
                                 HANDLE hPrinter)
    : m_poFeatureServices(poFeatureServices),
      m_poWorkflowObject(poFeatureServices == nullptr ? poWorkflowObject : nullptr),
      m_hPrinter(poFeatureServices == nullptr ? hPrinter : nullptr),
      m_eManagementMode(static_cast<ManagementModeEnum>(0)),
      m_iDatabaseIndex(-1) {
  if (m_poFeatureServices != nullptr) {
    try {
      const OptionFeatureRef koName =
          m_poFeatureServices->GetOptionFeature(SettingIdentifier(DM::FEAT_KVND_PRINTER_NAME));
      if (koName.IsSpecified()) m_csPrinterName = koName.GetValue().GetDisplayString();
    } catch (const std::exception&) {
      // A model without the printer's name has no printer key.
    }
  } else if (m_hPrinter != nullptr) {
    Printer oPrinter(m_hPrinter);
    m_csPrinterName = oPrinter.GetPrinterName();
  }
  LoadPasscodeDatabase();
  LoadSettings();
}

PasscodeManager::PasscodeManager(DataModelFeatureServices* poFeatureServices)
    : PasscodeManager(poFeatureServices, nullptr, nullptr) {}

PasscodeManager::~PasscodeManager() = default;

void PasscodeManager::LoadPasscodeDatabase() {
  m_vPasscodeData.clear();
  User oUser{CXString(kszPcmDriverStorage)};
  const ByteBuffer kbufDatabase = oUser.GetUserDataBytesFromRegistry(
      CXString(kszPcmPreferencesKey), CXString(kszPcmDatabaseValue), ByteBuffer(), kfPcmVersionedPath, false);
  if (!kbufDatabase.empty() && !DeserializePasscodeDatabase(kbufDatabase, m_vPasscodeData))
    X_DEBUG_MSG(DebugMessageCategories::registry,
                u"PasscodeManager::LoadPasscodeDatabase(): the stored database of %lu bytes is damaged and was "
                u"not taken",
                static_cast<ULONG>(kbufDatabase.size()));
  if (m_vPasscodeData.empty()) m_eManagementMode = PM_EMPTY_DATABASE;
}

void PasscodeManager::LoadSettings() {
  User oUser{CXString(kszPcmDriverStorage)};
  const CXString kcsPrinterKey = GetPrinterKeyName();
  if (!kcsPrinterKey.IsEmpty())
    m_iDatabaseIndex = static_cast<int>(
        oUser.GetUserDataLongFromRegistry(kcsPrinterKey, CXString(kszPcmDatabaseIndexValue), -1, kfPcmVersionedPath));
  const CXString kcsKey(kszPcmPreferencesKey);
  const CXString kcsValue(kszPcmManagementValue);
  // Whatever the database held, the stored choice decides the mode.
  const LONG klManagement = oUser.DoesUserDataExistInRegistry(kcsKey, kcsValue, kfPcmVersionedPath, false)
                                ? oUser.GetUserDataLongFromRegistry(kcsKey, kcsValue, -1, kfPcmVersionedPath)
                                : -1;
  m_eManagementMode = klManagement < 0    ? PM_NOT_CONFIGURED
                      : klManagement == 0 ? PM_SINGLE_PASSCODE
                                          : PM_MULTIPLE_PASSCODES;
}

CXString PasscodeManager::GetPrinterKeyName() const {
  if (m_csPrinterName.IsEmpty()) return CXString();
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(m_csPrinterName, nullptr);
}

void PasscodeManager::GetPasscode(CXString& rcsPasscode, DM::tagFeatureEnum ePasscodeFeature,
                                  DM::tagValueEnum /*eControllerFamily*/) {
  rcsPasscode = CXString();
  if (!IsPasscodeFeature(ePasscodeFeature)) return;
  int iIndex = m_iDatabaseIndex;
  if (iIndex < 0 && m_eManagementMode == PM_SINGLE_PASSCODE) iIndex = 0;
  if (iIndex < 0) return;
  for (const PasscodeData& kroEntry : m_vPasscodeData) {
    if (kroEntry.iIndex != iIndex) continue;
    try {
      rcsPasscode = DataEncrypter::DecryptString(kroEntry.bufPasscode);
    } catch (const std::exception& e) {
      // Another user's or a damaged passcode is no passcode.
      X_DEBUG_MSG(DebugMessageCategories::registry,
                  u"PasscodeManager::GetPasscode(): the passcode of entry %d does not decrypt: %S", iIndex, e.what());
      rcsPasscode = CXString();
    }
    return;
  }
}

void PasscodeManager::WriteDatabase(const std::vector<PasscodeData>& krvEntries) {
  const ByteBuffer kbufDatabase = SerializePasscodeDatabase(krvEntries);
  if (kbufDatabase.empty()) return;
  User oUser{CXString(kszPcmDriverStorage)};
  RegistryKey oParent(oUser.GetHKEY());
  RegistryKey oKey = RegistryKey::CreateRegistryKey(
      oParent, oUser.BuildRegistryPath(CXString(kszPcmPreferencesKey), kfPcmVersionedPath, false), KEY_WRITE, false);
  oKey.SetBytesValue(CXString(kszPcmDatabaseValue), kbufDatabase);
}

void PasscodeManager::WriteLong(const CXString& krcsKey, const CXString& krcsValue, LONG lValue) {
  User oUser{CXString(kszPcmDriverStorage)};
  RegistryKey oParent(oUser.GetHKEY());
  RegistryKey oKey =
      RegistryKey::CreateRegistryKey(oParent, oUser.BuildRegistryPath(krcsKey, kfPcmVersionedPath, false), KEY_WRITE, false);
  oKey.SetLongValue(krcsValue, lValue);
}

void PasscodeManager::PersistPasscodeData() {
  try {
    // Written here rather than through User, whose writers swallow a
    // failure: the caller's report depends on seeing it.
    WriteDatabase(m_vPasscodeData);
  } catch (...) {
    X_ASSERT(false,
             u"PasscodeManager::PersistPasscodeData() encountered an exception, likely due to registry access issues.  "
             u"This will be caught, but the functionality may fail");
  }
}

void PasscodeManager::AddNewPasscode(const CXString& krcsName, const ByteBuffer& krbufEncryptedPasscode,
                                     int iManagementMode, DM::tagFeatureEnum ePasscodeFeature, bool /*fUnused*/,
                                     bool fStoreTime) {
  User oUser{CXString(kszPcmDriverStorage)};
  const CXString kcsKey(kszPcmPreferencesKey);
  const int kiMode = iManagementMode != 0 ? iManagementMode : static_cast<int>(m_eManagementMode);
  if (kiMode == PM_MULTIPLE_PASSCODES) {
    const LONG klIndex = oUser.GetUserDataLongFromRegistry(kcsKey, CXString(kszPcmNextIndexValue), 1, kfPcmVersionedPath);
    oUser.StoreUserDataLongInRegistry(kcsKey, CXString(kszPcmNextIndexValue), false, klIndex + 1, kfPcmVersionedPath);
    PasscodeData oEntry;
    oEntry.iIndex = static_cast<int>(klIndex);
    oEntry.csName = FormatPasscodeName(krcsName, oEntry.iIndex);
    oEntry.bufPasscode = krbufEncryptedPasscode;
    m_vPasscodeData.push_back(std::move(oEntry));
    oUser.StoreUserDataLongInRegistry(kcsKey, CXString(kszPcmManagementValue), false, 1, kfPcmVersionedPath);
    m_eManagementMode = PM_MULTIPLE_PASSCODES;
    m_iDatabaseIndex = static_cast<int>(klIndex);
    for (PasscodeData& rEntry : m_vPasscodeData) {
      if (rEntry.iIndex != 0) continue;
      if (rEntry.csName.IsEmpty()) rEntry.csName = FormatPasscodeName(rEntry.csName, 0);
      break;
    }
  } else {
    if (!m_vPasscodeData.empty()) {
      X_ASSERT((m_vPasscodeData[0].iIndex == 0));
      m_vPasscodeData[0].bufPasscode = krbufEncryptedPasscode;
    } else {
      PasscodeData oEntry;
      oEntry.iIndex = 0;
      oEntry.csName = krcsName;
      oEntry.bufPasscode = krbufEncryptedPasscode;
      m_vPasscodeData.push_back(std::move(oEntry));
    }
    oUser.StoreUserDataLongInRegistry(kcsKey, CXString(kszPcmManagementValue), false, 0, kfPcmVersionedPath);
    m_eManagementMode = PM_SINGLE_PASSCODE;
    m_iDatabaseIndex = 0;
  }
  const CXString kcsPrinterKey = GetPrinterKeyName();
  if (!kcsPrinterKey.IsEmpty())
    oUser.StoreUserDataLongInRegistry(kcsPrinterKey, CXString(kszPcmDatabaseIndexValue), false, m_iDatabaseIndex,
                                      kfPcmVersionedPath);
  if (ePasscodeFeature == DM::FEAT_JOB_PASSWORD && fStoreTime) {
    FILETIME ftNow{};
    GetSystemTimeAsFileTime(&ftNow);
    const ULONGLONG kullNow = (static_cast<ULONGLONG>(ftNow.dwHighDateTime) << 32) | ftNow.dwLowDateTime;
    BYTE ab[8];
    for (int i = 0; i < 8; ++i) ab[i] = static_cast<BYTE>(kullNow >> (8 * i));
    oUser.StoreUserDataBytesInRegistry(kcsKey, CXString(kszPcmTimeValue), false, ByteBuffer(ab, 8), kfPcmVersionedPath);
  }
  PersistPasscodeData();
}

PasscodeUtility& PasscodeManager::GetPasscodeUtility() {
  if (!m_apoPasscodeUtility)
    m_apoPasscodeUtility = std::make_unique<PasscodeUtility>(m_poFeatureServices, m_poWorkflowObject, m_hPrinter);
  return *m_apoPasscodeUtility;
}

CXString PasscodeManager::FormatPasscodeName(const CXString& krcsName, int iIndex) {
  if (!krcsName.IsEmpty()) return krcsName;
  CXString csName = TextResourceLoader::LoadStringW(kullPcmDefaultNameText);
  csName += CXString::FormatString(u"%d", iIndex);
  return csName;
}

CXString PasscodeManager::GetPasscodeEntryName(size_t uiEntry) const {
  if (uiEntry >= m_vPasscodeData.size()) return CXString();
  return FormatPasscodeName(m_vPasscodeData[uiEntry].csName, m_vPasscodeData[uiEntry].iIndex);
}

ByteBuffer PasscodeManager::SerializePasscodeDatabase(const std::vector<PasscodeData>& krvEntries) {
  ByteBuffer bufDatabase = ByteBuffer::createFromLongValue(static_cast<LONG>(krvEntries.size()));
  for (const PasscodeData& kroEntry : krvEntries) {
    bufDatabase.appendLongValue(kroEntry.iIndex);
    if (!ByteBuffer(kroEntry.csName).persistToByteStream(bufDatabase) ||
        !kroEntry.bufPasscode.persistToByteStream(bufDatabase))
      return ByteBuffer();
  }
  return bufDatabase;
}

bool PasscodeManager::DeserializePasscodeDatabase(const ByteBuffer& krbufDatabase,
                                                  std::vector<PasscodeData>& rvEntries) {
  rvEntries.clear();
  if (krbufDatabase.size() > 0xFFFFFFFFu) return false;
  const BYTE* pCursor = krbufDatabase.getLpbyte();
  DWORD dwRemaining = krbufDatabase.getDword();
  std::vector<PasscodeData> vEntries;
  try {
    const LONG klCount = ByteBuffer::WalkBufferToGetLong(pCursor, dwRemaining);
    // Each entry takes at least eight bytes: the count is bounded by them.
    if (klCount < 0 || static_cast<DWORD>(klCount) > dwRemaining / 8) return false;
    vEntries.reserve(static_cast<size_t>(klCount));
    for (LONG l = 0; l < klCount; ++l) {
      PasscodeData oEntry;
      oEntry.iIndex = static_cast<int>(ByteBuffer::WalkBufferToGetLong(pCursor, dwRemaining));
      ByteBuffer bufName;
      bufName.initializeFromByteStream(pCursor, dwRemaining);
      if (bufName.size() % 2 != 0) return false;
      // Every unit as written: a name reads back to the bytes it came from.
      std::u16string strName(bufName.size() / 2, u'\0');
      for (size_t i = 0; i < strName.size(); ++i)
        strName[i] = static_cast<char16_t>(bufName[2 * i] | (bufName[2 * i + 1] << 8));
      oEntry.csName = CXString(strName.data(), static_cast<int>(strName.size()));
      oEntry.bufPasscode.initializeFromByteStream(pCursor, dwRemaining);
      vEntries.push_back(std::move(oEntry));
    }
  } catch (const std::exception&) {
    return false;
  }
  if (dwRemaining != 0) return false;
  rvEntries = std::move(vEntries);
  return true;
}

void PasscodeManager::AddNewPasscode(const CXString& krcsName, const ByteBuffer& krbufPasscode, int iManagementMode,
                                     DM::tagFeatureEnum ePasscodeFeature) {
  const CXString kcsPasscode(reinterpret_cast<const char*>(krbufPasscode.data()), static_cast<int>(krbufPasscode.size()));
  AddNewPasscode(krcsName, DataEncrypter::EncryptString(kcsPasscode), iManagementMode, ePasscodeFeature, false, true);
}

namespace {
// The decrypted passcode as ASCII bytes; false when it does not decrypt.
bool DecryptedPasscodeBytes(const ByteBuffer& krbufEncrypted, ByteBuffer& rbufPasscode) {
  try {
    const CXString kcsPasscode = DataEncrypter::DecryptString(krbufEncrypted);
    rbufPasscode.clear();
    for (int i = 0; i < kcsPasscode.GetLength(); ++i) rbufPasscode.push_back(static_cast<BYTE>(kcsPasscode.GetAt(i)));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

void PasscodeManager::GetPasscodeList(std::vector<PasscodeData>& rvEntries) const {
  rvEntries.clear();
  for (const PasscodeData& kroEntry : m_vPasscodeData) {
    PasscodeData oEntry;
    oEntry.iIndex = kroEntry.iIndex;
    oEntry.csName = kroEntry.csName;
    // Another user's or a damaged passcode is no entry.
    if (DecryptedPasscodeBytes(kroEntry.bufPasscode, oEntry.bufPasscode)) rvEntries.push_back(std::move(oEntry));
  }
}

bool PasscodeManager::GetPasscodeByIndex(int iIndex, PasscodeData& roEntry) const {
  roEntry = PasscodeData();
  for (const PasscodeData& kroEntry : m_vPasscodeData) {
    if (kroEntry.iIndex != iIndex) continue;
    ByteBuffer bufPasscode;
    if (!DecryptedPasscodeBytes(kroEntry.bufPasscode, bufPasscode)) return false;
    roEntry.iIndex = kroEntry.iIndex;
    roEntry.csName = kroEntry.csName;
    roEntry.bufPasscode = std::move(bufPasscode);
    return true;
  }
  return false;
}

void PasscodeManager::EditPasscode(int iIndex, const CXString& krcsName, const ByteBuffer& krbufPasscode) {
  bool fEntryFound = false;
  for (PasscodeData& rEntry : m_vPasscodeData) {
    if (rEntry.iIndex != iIndex) continue;
    const CXString kcsPasscode(reinterpret_cast<const char*>(krbufPasscode.data()),
                               static_cast<int>(krbufPasscode.size()));
    rEntry.csName = krcsName;
    rEntry.bufPasscode = DataEncrypter::EncryptString(kcsPasscode);
    fEntryFound = true;
    break;
  }
  X_ASSERT((fEntryFound));
  PersistPasscodeData();
}

void PasscodeManager::DeletePasscode(int iIndex) {
  std::vector<PasscodeData> vEntries;
  bool fEntryFound = false;
  for (const PasscodeData& kroEntry : m_vPasscodeData) {
    if (kroEntry.iIndex == iIndex && !fEntryFound)
      fEntryFound = true;
    else
      vEntries.push_back(kroEntry);
  }
  X_ASSERT((fEntryFound));
  try {
    if (fEntryFound && vEntries.empty()) WriteLong(CXString(kszPcmPreferencesKey), CXString(kszPcmManagementValue), -1);
    WriteDatabase(vEntries);
  } catch (...) {
    X_ASSERT(false,
             u"PasscodeManager::DeletePasscode() encountered an exception, likely due to registry access issues.  "
             u"This will be caught, but the functionality may fail");
    return;
  }
  m_vPasscodeData = std::move(vEntries);
  if (m_iDatabaseIndex == iIndex) m_iDatabaseIndex = -1;
  if (fEntryFound && m_vPasscodeData.empty()) m_eManagementMode = PM_NOT_CONFIGURED;
}

void PasscodeManager::SelectPasscode(int iIndex) {
  m_iDatabaseIndex = iIndex;
  try {
    const CXString kcsPrinterKey = GetPrinterKeyName();
    if (!kcsPrinterKey.IsEmpty()) WriteLong(kcsPrinterKey, CXString(kszPcmDatabaseIndexValue), iIndex);
  } catch (...) {
    X_ASSERT(false,
             u"PasscodeManager::SelectPasscode() encountered an exception, likely due to registry access issues.  "
             u"This will be caught, but the functionality may fail");
  }
}
