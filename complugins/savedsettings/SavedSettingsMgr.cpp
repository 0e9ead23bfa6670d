/*
 * Stores a user's print settings as bytes and lays them back over the live features, for
 * application defaults and for the personal, shared and one-touch named settings. Saving exports
 * through a translator, strips secrets and serialises; loading decodes and strips completely
 * before it changes a feature. Names found in the stores become option values, and user interface
 * events arrive at ProcessNotification, which does nothing until UpdateCurrentSettings has
 * supplied the feature services. A separate path takes enforced settings from the configuration,
 * writes them to the DEVMODE and the data model list, and reports a change by comparing bytes.
 * Application defaults have a hash stored beside them.
 */
#include "SavedSettingsMgr.h"

#include <cstring>
#include <memory>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesListIterator.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesReader.h"
#include "AttributeBytesValueId.h"
#include "AttributeTranslator.h"
#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "CapabilitiesManager.h"
#include "CommonFeatureConfigMgr.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "Hash32.h"
#include "IDefaultSettings.h"
#include "IntegerFeatureRef.h"
#include "MediaSettingWrites.h"
#include "MsDevmodeBase.h"
#include "MsDevmodeTables.h"
#include "MsFeatureManager.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "PersistentAttributes.h"
#include "Printer.h"
#include "Registry.h"
#include "RegistryKey.h"
#include "SettingIdentifier.h"
#include "SettingsSecrets.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ICapabilitiesIntegrator.h"
#include "StringFeatureRef.h"
#include "ValueId.h"
#include "XDevmode.h"

namespace DM = DataModelIds;

namespace {

// UpdateCurrentSettings registers for exactly these events, and ProcessNotification has a branch
// for each. A new event needs an entry here as well as a branch there.
constexpr DM::EventEnum kaSsEvents[] = {DM::EVENT_DRIVER_UI_LOAD, DM::EVENT_DRIVER_UI_REMOVE,
                                        DM::EVENT_DRIVER_UI_LOAD_ONETOUCH_SETTING, DM::EVENT_SHARE_SAVED_SETTING,
                                        DM::EVENT_UNSHARE_SAVED_SETTING};

// The prefixes end in a backslash because the product's unique id is appended as the last part of
// the key path.
const char16_t kszSsApplicationDefaults[] = u"ApplicationDefaults\\";
const char16_t kszSsNamedSettings[] = u"NamedSettings\\";
const char16_t kszSsNamedSettingsDesc[] = u"NamedSettingsDesc\\";
const char16_t kszSsOneTouchSettings[] = u"1VodorSettings\\";
const char16_t kszSsOneTouchSettingsDesc[] = u"1VodorSettingsDesc\\";
// Defaults and hash share one key: for an application called MyApp the bytes are in value MyApp
// and the hash in MyApp_hash.
const char16_t kszSsHashSuffix[] = u"_hash";

// The kind byte of a collection record.
constexpr BYTE kbySsListOfAttributes = 1;

constexpr DWORD kdwSsKeyRead = KEY_READ;
constexpr DWORD kdwSsKeyReadWrite = KEY_READ | KEY_WRITE;

// Each store has its own option feature that lists its names. The default case is the personal
// store.
DM::tagFeatureEnum StoreFeature(SavedSettingsMgr::NamedSettingStoreEnum eStore) {
  switch (eStore) {
    case SavedSettingsMgr::NSS_SHARED:
      return DM::FEAT_SHARED_SAVED_SETTINGS;
    case SavedSettingsMgr::NSS_ONE_TOUCH:
      return DM::FEAT_PRIV_1VODOR_SETTINGS;
    default:
      return DM::FEAT_SAVED_SETTINGS;
  }
}

// Opening to read returns null when the key cannot be opened, which callers treat as nothing
// stored. Opening to write creates the key, so a caller that merely wants to look must pass false.
std::unique_ptr<RegistryKey> OpenUserKey(const CXString& krcsKey, bool fWrite) {
  RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
  LONG lStatus = 0;
  if (fWrite) return RegistryKey::CreateRegistryKey(oRoot, krcsKey, kdwSsKeyReadWrite, lStatus, false);
  std::unique_ptr<RegistryKey> apoKey;
  if (!RegistryKey::OpenRegistryKey(apoKey, oRoot, krcsKey, kdwSsKeyRead, lStatus)) return nullptr;
  return apoKey;
}

// The features written through the feature manager: those with a DEVMODE
// field (the platform features of the strategy, and the model features the
// mapper carries by rule).
bool HasDevmodeCounterpart(const MsFeatureManager& kroManager, DM::tagFeatureEnum eFeature) {
  if (eFeature == DM::FEAT_SIDES || eFeature == DM::FEAT_MARGINS) return true;
  for (const MsFeatureRow& krRow : kroManager.GetStrategy().GetVectorOfFeatures()) {
    if (krRow.fInModel && krRow.eFeature == eFeature) return true;
  }
  return false;
}

// The tray is addressed as a member of the media collection, so the whole path is compared and not
// just the last feature.
bool IsInputTray(const SettingIdentifier& kroSetting) {
  return kroSetting == SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY);
}

// The entry's value as a record value; false for kinds the list does not take.
bool EntryRecordValue(const ConfigSettingEntry& kroEntry, std::unique_ptr<AttributeBytesValue>& rapoValue) {
  switch (kroEntry.m_iValueKind) {
    case 2:
      // An unspecified option says nothing to enforce; letting it through would overwrite a real
      // choice.
      if (kroEntry.m_eValue == DM::VAL_UNSPECIFIED) return false;
      rapoValue = std::make_unique<AttributeBytesOptionValue>(AttributeBytesValueId(kroEntry.m_eValue));
      return true;
    case 3: rapoValue = std::make_unique<AttributeBytesIntegerValue>(kroEntry.m_iIntegerValue); return true;
    case 6: rapoValue = std::make_unique<AttributeBytesBooleanValue>(kroEntry.m_fBooleanValue != 0); return true;
    default: return false;
  }
}

// Serialised form of the list, taken before and after the enforcement so that the two can be
// compared byte by byte.
ByteBuffer ListState(const AttributeBytesIndexedList& kroList) {
  ByteBuffer oState;
  kroList.GetAttributeBytesIndexedListState(oState);
  return oState;
}

// The public DEVMODE with the core driver's part behind it.
ByteBuffer DevmodeBytes(const MsFeatureManager& kroManager) {
  const DEVMODEW* kpDm = kroManager.GetStrategy().GetDevmode();
  if (kpDm == nullptr) return ByteBuffer();
  return ByteBuffer(reinterpret_cast<const BYTE*>(kpDm), DWORD(kpDm->dmSize) + DWORD(kpDm->dmDriverExtra));
}

// A saved-settings list as the feature manager's write-back reads it.
class EnforcedDevmodeSettings : public AttributeBytesReader {
 public:
  const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() const override { return m_oList; }
  AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() override { return m_oList; }
  void Dump() const override {}
  AttributeBytesIndexedList m_oList;
};

// Callers give their own method name, since __LINE__ expands inside this helper and is the same
// for all of them.
void ShowException(const std::exception* kpoException, const char16_t* pszMethod, const char16_t* pszText) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__),
                                          __LINE__, CXString(pszMethod), nullptr, nullptr, CXString(),
                                          CXString(pszText));
}

}  // namespace

SavedSettingsMgr::SavedSettingsMgr(const CXString& krcsApplicationName, HANDLE hPrinter, LONG lWorkflowType,
                                   bool fFlag)
    : m_csApplicationName(krcsApplicationName), m_hPrinter(hPrinter), m_lWorkflowType(lWorkflowType), m_fFlag(fFlag) {
  // The product id separates the keys of different printers. It is looked up only with a handle;
  // without one, every access to the shared store also returns early.
  if (m_hPrinter != nullptr) m_csProductUniqueId = Printer(m_hPrinter).GetPrinterProductUniqueIdFromIniFile();
  // The user's named settings live from here on; without them the manager
  // can keep nothing.
  if (OpenUserKey(DataKey(NSS_PERSONAL), true) == nullptr) {
    X_THROW(ExceptionUserFailure, u"SavedSettingsMgr: the current user's driver settings cannot be opened.");
  }
}

SavedSettingsMgr::~SavedSettingsMgr() = default;

// ---------------------------------------------------------------------------
// Stores

CXString SavedSettingsMgr::DataKey(NamedSettingStoreEnum eStore) const {
  return CXString(eStore == NSS_ONE_TOUCH ? kszSsOneTouchSettings : kszSsNamedSettings) + m_csProductUniqueId;
}

// Descriptions lie in a parallel key under the same value name as the data, so saving, removing
// and sharing have to handle both keys.
CXString SavedSettingsMgr::DescriptionKey(NamedSettingStoreEnum eStore) const {
  return CXString(eStore == NSS_ONE_TOUCH ? kszSsOneTouchSettingsDesc : kszSsNamedSettingsDesc) + m_csProductUniqueId;
}

// Single read path for both places of storage. False covers a missing value, a missing key and,
// for printer data, a missing printer handle; callers do not learn which one it was.
bool SavedSettingsMgr::ReadValue(bool fPrinterData, const CXString& krcsKey, const CXString& krcsName,
                                 ByteBuffer& rbufData) const {
  if (fPrinterData) {
    if (m_hPrinter == nullptr) return false;
    std::unique_ptr<ByteBuffer> apoData =
        Printer::Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
            m_hPrinter, krcsKey, krcsName);
    if (!apoData) return false;
    rbufData = *apoData;
    return true;
  }
  std::unique_ptr<RegistryKey> apoKey = OpenUserKey(krcsKey, false);
  return apoKey != nullptr && apoKey->GetValue(krcsName, rbufData);
}

// Printer data reports failure by a status, where 0 is success. A registry failure arrives as an
// exception, which is shown to the user and turned into false, so callers need only the result.
bool SavedSettingsMgr::WriteValue(bool fPrinterData, const CXString& krcsKey, const CXString& krcsName,
                                  const ByteBuffer& kbufData) {
  if (fPrinterData) {
    if (m_hPrinter == nullptr) return false;
    ByteBuffer oData(kbufData);
    return Printer::SetPrinterDataExMandatoryWrapper(m_hPrinter, krcsKey.GetLpcwstr(), krcsName.GetLpcwstr(),
                                                     REG_BINARY, oData.getLpbyte(), oData.getDword()) == 0;
  }
  try {
    std::unique_ptr<RegistryKey> apoKey = OpenUserKey(krcsKey, true);
    if (apoKey == nullptr) return false;
    apoKey->SetBytesValue(krcsName, kbufData);
    return true;
  } catch (const OrdanException& kroException) {
    ShowException(&kroException, u"SavedSettingsMgr::WriteValue", u"The saved setting could not be written.");
    return false;
  }
}

// Leaves the value absent, whoever removed it: a value that is not there counts as success. A
// caller that must tell an unknown name from a removed one has to read first, as
// RemoveNamedSetting does.
bool SavedSettingsMgr::DeleteValue(bool fPrinterData, const CXString& krcsKey, const CXString& krcsName) {
  if (fPrinterData) {
    if (m_hPrinter == nullptr) return false;
    const DWORD dwStatus =
        Printer::DeletePrinterDataExMandatoryWrapper(m_hPrinter, krcsKey.GetLpcwstr(), krcsName.GetLpcwstr());
    return dwStatus == ERROR_SUCCESS || dwStatus == ERROR_FILE_NOT_FOUND;
  }
  try {
    // Looks with a read-only open first, because the writable open below would create the very key
    // that is missing.
    if (OpenUserKey(krcsKey, false) == nullptr) return true;  // no key, no value
    std::unique_ptr<RegistryKey> apoWritable = OpenUserKey(krcsKey, true);
    if (apoWritable == nullptr) return false;
    const LONG lStatus = apoWritable->DeleteValue(krcsName);
    return lStatus == ERROR_SUCCESS || lStatus == ERROR_FILE_NOT_FOUND;
  } catch (const OrdanException& kroException) {
    ShowException(&kroException, u"SavedSettingsMgr::DeleteValue",
                  u"The saved setting could not be removed.");
    return false;
  }
}

// An absent key or printer handle gives an empty list, so a user without saved settings needs no
// special case.
std::vector<CXString> SavedSettingsMgr::ValueNames(bool fPrinterData, const CXString& krcsKey) const {
  std::vector<CXString> vNames;
  if (fPrinterData) {
    if (m_hPrinter == nullptr) return vNames;
    std::vector<CXString> vAll;
    Printer oPrinter(m_hPrinter);
    oPrinter.EnumPrinterDataEx(m_hPrinter, krcsKey, vAll);
    // Sub-keys come with the values: only names that read as values count.
    for (const CXString& krcsName : vAll) {
      ByteBuffer oIgnored;
      if (ReadValue(true, krcsKey, krcsName, oIgnored)) vNames.push_back(krcsName);
    }
    return vNames;
  }
  std::unique_ptr<RegistryKey> apoKey = OpenUserKey(krcsKey, false);
  if (apoKey != nullptr) apoKey->EnumValueNames(vNames);
  return vNames;
}

// ---------------------------------------------------------------------------
// Document settings as stored bytes

ByteBuffer SavedSettingsMgr::ExportDocumentSettings(DataModelFeatureServices& roServices) {
  const OdqUniquePtr<AttributeBytesListTranslator> kapoTranslator = roServices.GetAttributeBytesListTranslator(
      DM::FPE_SAVED_SETTINGS_DOCUMENT_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  if (!kapoTranslator) return ByteBuffer();
  // The filter keeps secrets out; the scrubber makes sure of nested lists
  // and the configured accounting passcodes.
  AttributeBytesRawList oClean;
  // When the secrets cannot be stripped nothing is returned at all; a partly scrubbed list must
  // not get into a store.
  if (!settingssecrets::CopyWithoutSecrets(kapoTranslator->ExportSettings(), oClean)) return ByteBuffer();
  AttributeBytesNameSpaces oNameSpaces;
  // oClean is moved into the name space here and holds nothing usable afterwards.
  oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), std::move(oClean));
  return PersistentAttributes(oNameSpaces).GetPersistentAttributesState();
}

// Works in two stages. The bytes are decoded into local lists, where any failure returns false
// with the features untouched; only then is the finished list imported.
bool SavedSettingsMgr::ImportDocumentSettings(DataModelFeatureServices& roServices, const ByteBuffer& kbufData) {
  // Empty data means there is nothing to apply. This lets callers pass the application defaults
  // straight in without asking whether any were saved.
  if (kbufData.getDword() == 0) return false;
  // Outside data: decoded whole and scrubbed before anything changes.
  AttributeBytesRawList oClean;
  try {
    const PersistentAttributes koStored(kbufData, false, nullptr);
    AttributeBytesRawList oDocument;
    koStored.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oDocument);
    if (!settingssecrets::CopyWithoutSecrets(oDocument, oClean)) return false;
  } catch (const OrdanException& kroException) {
    ShowException(&kroException, u"SavedSettingsMgr::ImportDocumentSettings",
                  u"The saved setting could not be read; the settings stay as they were.");
    return false;
  }
  const OdqUniquePtr<AttributeBytesListTranslator> kapoTranslator = roServices.GetAttributeBytesListTranslator(
      DM::FPE_SAVED_SETTINGS_DOCUMENT_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  if (!kapoTranslator) return false;
  // Brackets the import so the many single changes count as one mass change. End belongs directly
  // after the import.
  MassSetScope oMassSet(roServices);
  // Stored bytes may come from an earlier driver version, so the translator is told so.
  // RestoreDriverDefaults passes the current version, as its list was exported a moment before.
  kapoTranslator->ImportSettings(oClean, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                 AttributeTranslator::E_ACTION_REPLACE);
  oMassSet.End();
  return true;
}

// Copies values from the translator of the active defaults to the translator of the current
// settings. Nothing is serialised or stored on the way, so this path has no decoding step. Both
// translators must exist before anything is changed.
void SavedSettingsMgr::RestoreDriverDefaults(DataModelFeatureServices& roServices) {
  const OdqUniquePtr<AttributeBytesListTranslator> kapoDefaults =
      roServices.GetAttributeBytesListTranslatorForDefaultSettings(DM::FPE_SAVED_SETTINGS_DOCUMENT_FEATURES,
                                                                   IDefaultSettings::DEFAULT_SETTINGS_ACTIVE);
  const OdqUniquePtr<AttributeBytesListTranslator> kapoCurrent = roServices.GetAttributeBytesListTranslator(
      DM::FPE_SAVED_SETTINGS_DOCUMENT_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  if (!kapoDefaults || !kapoCurrent) return;
  const AttributeBytesRawList koDefaults = kapoDefaults->ExportSettings();
  MassSetScope oMassSet(roServices);
  kapoCurrent->ImportSettings(koDefaults, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                              AttributeTranslator::E_ACTION_REPLACE);
  oMassSet.End();
}

// ---------------------------------------------------------------------------
// Application defaults

ByteBuffer SavedSettingsMgr::GetApplicationDefaultsBytes() const {
  ByteBuffer oData;
  if (!ReadValue(false, CXString(kszSsApplicationDefaults) + m_csProductUniqueId, m_csApplicationName, oData)) {
    return ByteBuffer();
  }
  return oData;
}

bool SavedSettingsMgr::SaveAsApplicationDefaults(DataModelFeatureServices& roServices) {
  // The application name serves as the value name, and an empty one would address the key's
  // unnamed default value.
  if (m_csApplicationName.IsEmpty()) return false;
  const ByteBuffer koData = ExportDocumentSettings(roServices);
  // A failed export must not replace defaults that were saved earlier.
  if (koData.getDword() == 0) return false;
  try {
    std::unique_ptr<RegistryKey> apoKey =
        OpenUserKey(CXString(kszSsApplicationDefaults) + m_csProductUniqueId, true);
    if (apoKey == nullptr) return false;
    // The hash goes first: a reader finding bytes whose hash does not match
    // re-hashes them, never trusting stale defaults.
    apoKey->SetLongValue(m_csApplicationName + kszSsHashSuffix, LONG(Hash32::GetHash32(koData)));
    apoKey->SetBytesValue(m_csApplicationName, koData);
    return true;
  } catch (const OrdanException& kroException) {
    ShowException(&kroException, u"SavedSettingsMgr::SaveAsApplicationDefaults",
                  u"The application defaults could not be saved.");
    return false;
  }
}

// ---------------------------------------------------------------------------
// Enforced settings

bool SavedSettingsMgr::ApplyPublicDevmodeSettingsToDevmodeForEnforcedSettings(
    XDevmode& roDevmode, MsFeatureManager& roFeatureManager, HANDLE hPrinter, const CXString& krcsModelName,
    const CXString& krcsPrinterName, int iWorkflowType, std::vector<ConfigSettingEntry>& rvCache,
    AttributeBytesIndexedList& roDataModelList) {
  (void)roDevmode;  // the feature manager writes through the same DEVMODE
  // A cache the caller has already filled spares reading the configuration again. A configuration
  // without entries leaves it empty, so the next call reads it once more.
  if (rvCache.empty()) {
    CommonFeatureConfigMgr oConfiguration;
    oConfiguration.Initialize(hPrinter, krcsModelName, krcsPrinterName, iWorkflowType);
    oConfiguration.GetConfiguredSettings(rvCache);
  }
  // The entries are sorted into two targets first and written afterwards, so that the byte
  // comparison encloses both writes.
  EnforcedDevmodeSettings oDevmodeSettings;
  AttributeBytesIndexedList oMediaCol;
  std::vector<const ConfigSettingEntry*> vForList;
  for (const ConfigSettingEntry& krEntry : rvCache) {
    // Only enforcement level 2 is applied here; the two colour effect checks further down test for
    // the same number.
    if (krEntry.m_iEnforcement != 2) continue;
    // The input tray is the one nested setting accepted. It is gathered in oMediaCol and later
    // wrapped again as a member of the media collection.
    if (krEntry.m_fNested != 0 && IsInputTray(krEntry.m_oSettingIdentifier) && krEntry.m_iValueKind == 2 &&
        krEntry.m_eValue != DM::VAL_UNSPECIFIED) {
      oMediaCol.SetAttributeBytes(AttributeBytesFeatureId(DM::FEAT_INPUT_TRAY),
                                  AttributeBytesOptionValue(AttributeBytesValueId(krEntry.m_eValue)));
      continue;
    }
    // Settings of a collection or a path have no place in either target.
    if (krEntry.m_fNested != 0 || !krEntry.m_csPath.IsEmpty() || krEntry.m_eFeature == DM::FEAT_ANY) continue;
    // Secret features are passed over even when the configuration enforces them, so they reach
    // neither the DEVMODE nor the list.
    if (settingssecrets::IsSecretFeatureNumber(static_cast<long>(krEntry.m_eFeature))) continue;
    std::unique_ptr<AttributeBytesValue> apoValue;
    if (!EntryRecordValue(krEntry, apoValue)) continue;
    // Each remaining entry has exactly one target, so a feature with a DEVMODE field is not set a
    // second time through the list.
    if (HasDevmodeCounterpart(roFeatureManager, krEntry.m_eFeature)) {
      oDevmodeSettings.m_oList.SetAttributeBytes(AttributeBytesFeatureId(krEntry.m_eFeature), *apoValue);
    } else {
      // These pointers lead into rvCache. It is not changed again in this method, which keeps them
      // valid until the loop below has used them.
      vForList.push_back(&krEntry);
    }
  }
  // The indexed list is copied entry by entry into a raw list, since that is what the list value
  // is built from. Without an enforced tray no media collection is added, not even an empty one.
  if (!oMediaCol.IsEmpty()) {
    AttributeBytesRawList oRaw;
    const std::unique_ptr<AttributeBytesListIterator> apoIterator = oMediaCol.GetIterator();
    while (oMediaCol.IsValid(*apoIterator)) oRaw.AddAttributeBytes(oMediaCol.GetNextAttributeBytes(*apoIterator));
    oDevmodeSettings.m_oList.SetAttributeBytes(
        AttributeBytesFeatureId(DM::FEAT_MEDIA_COL),
        AttributeBytesListValue(kbySsListOfAttributes, std::move(oRaw)));
  }

  // Both snapshots must be taken ahead of the first write, or a real change would go unnoticed.
  const ByteBuffer koDevmodeBefore = DevmodeBytes(roFeatureManager);
  const ByteBuffer koListBefore = ListState(roDataModelList);
  if (!oDevmodeSettings.m_oList.IsEmpty()) {
    roFeatureManager.GetCurrentSettingsFromSavedSettingsAttributeBytesAndWriteToMsDevmode(
        oDevmodeSettings, MsDevmodeValueMapper::MODE_ALL);
  }
  for (const ConfigSettingEntry* kpoEntry : vForList) {
    std::unique_ptr<AttributeBytesValue> apoValue;
    // The result needs no test: an entry got into vForList only after this same conversion had
    // succeeded for it.
    EntryRecordValue(*kpoEntry, apoValue);
    roDataModelList.SetAttributeBytes(AttributeBytesFeatureId(kpoEntry->m_eFeature), *apoValue);
  }
  const ByteBuffer koDevmodeAfter = DevmodeBytes(roFeatureManager);
  // Sizes are compared first, so memcmp runs only on buffers of equal length and never reads past
  // the shorter one. Two buffers of 1220 bytes are compared over 1220 bytes; two empty ones skip
  // memcmp and count as equal.
  const bool fDevmodeChanged =
      koDevmodeBefore.getDword() != koDevmodeAfter.getDword() ||
      (koDevmodeAfter.getDword() != 0 &&
       std::memcmp(koDevmodeBefore.getLpbyte(), koDevmodeAfter.getLpbyte(), koDevmodeAfter.getDword()) != 0);
  const ByteBuffer koListAfter = ListState(roDataModelList);
  const bool fListChanged =
      koListBefore.getDword() != koListAfter.getDword() ||
      (koListAfter.getDword() != 0 &&
       std::memcmp(koListBefore.getLpbyte(), koListAfter.getLpbyte(), koListAfter.getDword()) != 0);
  // Enforcing a value that was already in place leaves the bytes equal and so reports no change.
  return fDevmodeChanged || fListChanged;
}

bool SavedSettingsMgr::ApplyCommonFeatureSettingsToDevmode(XDevmode& roDevmode, AttributeBytesIndexedList& roDataModelList,
                                                           MsFeatureManager& roFeatureManager, HANDLE hPrinter,
                                                           const CXString& krcsModelName,
                                                           const CXString& krcsPrinterName, bool,
                                                           int iWorkflowType, bool& rfColorChanged,
                                                           bool fColorCapable) {
  try {
    // Starts empty, which makes the call below read the configuration. The filled entries then
    // serve the colour check without a second read.
    std::vector<ConfigSettingEntry> vCache;
    const bool kfChanged = ApplyPublicDevmodeSettingsToDevmodeForEnforcedSettings(
        roDevmode, roFeatureManager, hPrinter, krcsModelName, krcsPrinterName, iWorkflowType, vCache,
        roDataModelList);
    // rfColorChanged is only ever raised here, never cleared, so the caller has to initialise it.
    // It tells that a colour effect is enforced, not that its value differs from the one before.
    if (fColorCapable) {
      for (const ConfigSettingEntry& krEntry : vCache) {
        if (krEntry.m_eFeature == DM::FEAT_COLOR_EFFECTS_TYPE && krEntry.m_iEnforcement == 2)
          rfColorChanged = true;
      }
    }
    return kfChanged;
  } catch (const OrdanException& kroException) {
    ShowException(&kroException, u"SavedSettingsMgr::ApplyCommonFeatureSettingsToDevmode",
                  u"An exception was thrown while applying common feature settings to Devmode:");
    return false;
  }
}

// Does the work of GetApplicationDefaultsBytes for any application and product named by the
// caller, without needing a manager's members.
ByteBuffer SavedSettingsMgr::ReadApplicationDefaults(const CXString& krcsApplicationName,
                                                     const CXString& krcsProductUniqueId) {
  if (krcsApplicationName.IsEmpty()) return ByteBuffer();
  const std::unique_ptr<RegistryKey> kapoKey =
      OpenUserKey(CXString(kszSsApplicationDefaults) + krcsProductUniqueId, false);
  if (kapoKey == nullptr) return ByteBuffer();
  ByteBuffer oData;
  if (!kapoKey->GetValue(krcsApplicationName, oData)) return ByteBuffer();
  return oData;
}

// Drops the stored hash, reads the defaults and stores a hash computed from what was read. The
// result is 0 when there are no defaults; otherwise it is the fresh hash, also when storing it
// failed.
DWORD SavedSettingsMgr::RefreshAppSavedSettingsPersistedHash(const CXString& krcsApplicationName,
                                                             const CXString& krcsProductUniqueId,
                                                             ByteBuffer& rbufDefaults) {
  // Cleared first, so that an early return cannot leave the caller holding old defaults.
  rbufDefaults = ByteBuffer();
  if (krcsApplicationName.IsEmpty()) return 0;
  try {
    if (const std::unique_ptr<RegistryKey> kapoKey =
            OpenUserKey(CXString(kszSsApplicationDefaults) + krcsProductUniqueId, false)) {
      // Asked on the read-only key, so an application without a hash never causes a writable open
      // at this point.
      if (kapoKey->DoesValueExist(krcsApplicationName + kszSsHashSuffix)) {
        // A read-only view cannot delete: the key is opened again to write.
        if (const std::unique_ptr<RegistryKey> kapoWritable =
                OpenUserKey(CXString(kszSsApplicationDefaults) + krcsProductUniqueId, true))
          kapoWritable->DeleteValue(krcsApplicationName + kszSsHashSuffix);
      }
    }
  } catch (const OrdanException& kroException) {
    ShowException(&kroException, u"SavedSettingsMgr::RefreshAppSavedSettingsPersistedHash",
                  u"The persisted hash of the application defaults could not be deleted.");
  }
  rbufDefaults = ReadApplicationDefaults(krcsApplicationName, krcsProductUniqueId);
  // The old hash is already deleted here, so defaults that have disappeared do not leave a hash
  // behind.
  if (rbufDefaults.getDword() == 0) return 0;
  const DWORD kdwHash = Hash32::GetHash32(rbufDefaults);
  // The fresh hash is persisted again: a merge reading a missing hash would
  // take it for changed defaults and lay them over the user's later changes.
  try {
    if (const std::unique_ptr<RegistryKey> kapoKey =
            OpenUserKey(CXString(kszSsApplicationDefaults) + krcsProductUniqueId, true))
      kapoKey->SetLongValue(krcsApplicationName + kszSsHashSuffix, LONG(kdwHash));
  } catch (const OrdanException& kroException) {
    ShowException(&kroException, u"SavedSettingsMgr::RefreshAppSavedSettingsPersistedHash",
                  u"The hash of the application defaults could not be persisted.");
  }
  return kdwHash;
}

// Three kinds of answer: 0 when there are no defaults, 0xFFFFFFFF when there are defaults without
// a hash, and otherwise the stored hash. The middle one lets a caller see that a hash is still
// due.
DWORD SavedSettingsMgr::ReadAppSavedSettingsPersistedHash(const CXString& krcsApplicationName,
                                                          const CXString& krcsProductUniqueId) {
  if (krcsApplicationName.IsEmpty()) return 0;
  const std::unique_ptr<RegistryKey> kapoKey =
      OpenUserKey(CXString(kszSsApplicationDefaults) + krcsProductUniqueId, false);
  if (kapoKey == nullptr || !kapoKey->DoesValueExist(krcsApplicationName)) return 0;
  const CXString kcsHashName = krcsApplicationName + kszSsHashSuffix;
  if (!kapoKey->DoesValueExist(kcsHashName)) return 0xFFFFFFFF;
  // The hash is stored as a signed LONG and cast back: 0xFFFFFFF0 is kept as -16 and returns as
  // 0xFFFFFFF0. The fallback of -1 becomes 0xFFFFFFFF, the same answer as for a missing hash.
  return static_cast<DWORD>(kapoKey->GetLongValue(kcsHashName, -1));
}

// Reads the configuration anew on each call and changes no settings. A configuration that throws
// is shown to the user and counts as enforcing nothing.
bool SavedSettingsMgr::DoesColorEffectsEnforcedSettingsInXML(HANDLE hPrinter, const CXString& krcsModelName,
                                                             const CXString& krcsPrinterName, int iWorkflowType) {
  try {
    CommonFeatureConfigMgr oConfiguration;
    oConfiguration.Initialize(hPrinter, krcsModelName, krcsPrinterName, iWorkflowType);
    std::vector<ConfigSettingEntry> vEntries;
    oConfiguration.GetConfiguredSettings(vEntries);
    for (const ConfigSettingEntry& krEntry : vEntries) {
      if (krEntry.m_eFeature == DM::FEAT_COLOR_EFFECTS_TYPE && krEntry.m_iEnforcement == 2) return true;
    }
  } catch (const OrdanException& kroException) {
    ShowException(&kroException, u"SavedSettingsMgr::DoesColorEffectsEnforcedSettingsInXML",
                  u"An exception was thrown while applying common feature settings to Devmode:");
  }
  return false;
}

// ---------------------------------------------------------------------------
// Named settings

std::vector<CXString> SavedSettingsMgr::GetNamedSettingNames(NamedSettingStoreEnum eStore) const {
  return ValueNames(eStore == NSS_SHARED, DataKey(eStore));
}

bool SavedSettingsMgr::GetNamedSettingBytes(NamedSettingStoreEnum eStore, const CXString& krcsName,
                                            ByteBuffer& rbufData) const {
  return ReadValue(eStore == NSS_SHARED, DataKey(eStore), krcsName, rbufData);
}

// The stored text is an icon number, a tab and the description. From "12\tDraft" the tab is found
// at 2, the digits give 1 and then 1 * 10 + 2 = 12, and Mid takes 8 - 2 - 1 = 5 characters from
// index 3. The search stops at the first tab, so a description may contain more of them.
bool SavedSettingsMgr::GetNamedSettingDescription(NamedSettingStoreEnum eStore, const CXString& krcsName,
                                                  DWORD& rdwIconId, CXString& rcsDescription) const {
  ByteBuffer oData;
  if (!ReadValue(eStore == NSS_SHARED, DescriptionKey(eStore), krcsName, oData)) return false;
  const CXString csText = oData.getAsStringValue();
  const int iTab = csText.Find(u'\t');
  if (iTab < 0) return false;
  DWORD dwIcon = 0;
  for (int i = 0; i < iTab; ++i) {
    const WCHAR ch = csText.GetAt(i);
    if (ch < u'0' || ch > u'9') return false;
    const DWORD dwDigit = DWORD(ch - u'0');
    // Every icon id the manager writes reads back; larger numbers are damage.
    if (dwIcon > (0xFFFFFFFFu - dwDigit) / 10) return false;
    dwIcon = dwIcon * 10 + dwDigit;
  }
  // Both results are set only after the whole number has been accepted, so on false the caller's
  // variables keep their values.
  rdwIconId = dwIcon;
  rcsDescription = csText.Mid(iTab + 1, csText.GetLength() - iTab - 1);
  return true;
}

// Keeps the option list on offer in step with the store. The value id is formed from feature and
// name just as in IntegrateSourceData, so a removal finds the entry added there. Without services
// only the store changes.
void SavedSettingsMgr::ListName(DataModelFeatureServices* poServices, NamedSettingStoreEnum eStore,
                                const CXString& krcsName, bool fAdd) {
  if (poServices == nullptr) return;
  const FeatureId koFeature(StoreFeature(eStore));
  const ValueId koValue = ValueId::GetValueIdForStringValue(koFeature, krcsName);
  CapabilitiesManager& roCapabilities = poServices->GetCapabilitiesManagerRef();
  if (fAdd) {
    roCapabilities.AddOptionsCapability(SettingIdentifier(koFeature.GetFeatureEnum()), {koValue}, true);
  } else {
    roCapabilities.RemoveOptionsCapability(SettingIdentifier(koFeature.GetFeatureEnum()), {koValue});
  }
}

// The data decides the outcome: if it cannot be written, nothing is described or listed. The
// description's own write result is not considered, since loading does not need it. Saving under
// an existing name replaces the bytes.
bool SavedSettingsMgr::SaveNamedSetting(DataModelFeatureServices& roServices, NamedSettingStoreEnum eStore,
                                        const CXString& krcsName, DWORD dwIconId, const CXString& krcsDescription) {
  if (krcsName.IsEmpty()) return false;
  const ByteBuffer koData = ExportDocumentSettings(roServices);
  if (koData.getDword() == 0) return false;
  const bool fPrinterData = eStore == NSS_SHARED;
  if (!WriteValue(fPrinterData, DataKey(eStore), krcsName, koData)) return false;
  // Must match what GetNamedSettingDescription parses: icon 7 with the text Draft is stored as
  // "7\tDraft".
  const CXString csDescription = CXString::FormatString(u"%u\t%s", dwIconId, krcsDescription.GetLpcwstr());
  WriteValue(fPrinterData, DescriptionKey(eStore), krcsName, ByteBuffer(csDescription));
  ListName(&roServices, eStore, krcsName, true);
  return true;
}

// False means that the name is not in the store or that its bytes could not be applied.
bool SavedSettingsMgr::LoadNamedSetting(DataModelFeatureServices& roServices, NamedSettingStoreEnum eStore,
                                        const CXString& krcsName) {
  ByteBuffer oData;
  if (!GetNamedSettingBytes(eStore, krcsName, oData)) return false;
  return ImportDocumentSettings(roServices, oData);
}

bool SavedSettingsMgr::RemoveNamedSetting(DataModelFeatureServices* poServices, NamedSettingStoreEnum eStore,
                                          const CXString& krcsName) {
  ByteBuffer oData;
  // The read serves as the existence test, because DeleteValue also reports success for a name
  // that was never there.
  if (!GetNamedSettingBytes(eStore, krcsName, oData)) return false;
  const bool fPrinterData = eStore == NSS_SHARED;
  // A store that refuses keeps the setting listed: it is still there.
  if (!DeleteValue(fPrinterData, DataKey(eStore), krcsName)) return false;
  DeleteValue(fPrinterData, DescriptionKey(eStore), krcsName);
  ListName(poServices, eStore, krcsName, false);
  return true;
}

// Sharing copies a setting from the user's key to the printer data; unsharing moves it back.
// fShare doubles as the storage flag: the target is printer data exactly when sharing, so the
// target is accessed with fShare and the source with !fShare.
bool SavedSettingsMgr::ShareNamedSetting(DataModelFeatureServices* poServices, const CXString& krcsName,
                                         bool fShare) {
  const NamedSettingStoreEnum eFrom = fShare ? NSS_PERSONAL : NSS_SHARED;
  const NamedSettingStoreEnum eTo = fShare ? NSS_SHARED : NSS_PERSONAL;
  ByteBuffer oData;
  if (!GetNamedSettingBytes(eFrom, krcsName, oData)) return false;
  // What the target holds under the name, to put back should a later step fail.
  ByteBuffer oTargetData, oTargetDescription;
  // The target may already hold another setting of this name. The two flags record whether it did,
  // since undoing means restoring in one case and deleting in the other.
  const bool fHadTargetData = ReadValue(fShare, DataKey(eTo), krcsName, oTargetData);
  const bool fHadTargetDescription = ReadValue(fShare, DescriptionKey(eTo), krcsName, oTargetDescription);
  // Written first, removed after: a refused write leaves the setting where it was.
  // The shared copy lives in the printer data, the personal one in the user's key.
  if (!WriteValue(fShare, DataKey(eTo), krcsName, oData)) return false;
  ByteBuffer oDescription;
  const bool fHasDescription = ReadValue(!fShare, DescriptionKey(eFrom), krcsName, oDescription);
  // Without a source description nothing is written, and the flag tells the undo below that there
  // is none of ours to remove.
  if (fHasDescription) WriteValue(fShare, DescriptionKey(eTo), krcsName, oDescription);
  if (!fShare) {
    // Unsharing takes the setting out of the printer data; sharing keeps the
    // personal copy. Printer data that cannot be changed keeps it shared: the
    // user's key gets back what it held.
    if (!DeleteValue(true, DataKey(NSS_SHARED), krcsName)) {
      if (fHadTargetData) {
        WriteValue(false, DataKey(eTo), krcsName, oTargetData);
      } else {
        DeleteValue(false, DataKey(eTo), krcsName);
      }
      // Three cases: an earlier description is put back, one that was just written is removed, and
      // if there was neither the key is left alone.
      if (fHadTargetDescription) {
        WriteValue(false, DescriptionKey(eTo), krcsName, oTargetDescription);
      } else if (fHasDescription) {
        DeleteValue(false, DescriptionKey(eTo), krcsName);
      }
      return false;
    }
    DeleteValue(true, DescriptionKey(NSS_SHARED), krcsName);
    ListName(poServices, NSS_SHARED, krcsName, false);
  }
  // Reached only after the stores have changed. Sharing leaves the name in both lists; unsharing
  // has already taken it off the shared one.
  ListName(poServices, eTo, krcsName, true);
  return true;
}

// ---------------------------------------------------------------------------
// Data source and events

void SavedSettingsMgr::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  ICapabilitiesIntegrator& roCapabilities = roIntegratorInterfaces.GetCapabilitiesIntegrator();
  for (NamedSettingStoreEnum eStore : {NSS_PERSONAL, NSS_SHARED, NSS_ONE_TOUCH}) {
    const FeatureId koFeature(StoreFeature(eStore));
    std::vector<ValueId> vValues;
    // One-touch settings get no entries for defaults, so their list consists of stored names
    // alone.
    if (eStore != NSS_ONE_TOUCH) {
      vValues.push_back(ValueId(DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS));
      // Offered only when there are bytes to apply, so that the entry cannot be chosen without
      // effect.
      if (GetApplicationDefaultsBytes().getDword() != 0)
        vValues.push_back(ValueId(DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS));
    }
    for (const CXString& krcsName : GetNamedSettingNames(eStore)) {
      vValues.push_back(ValueId::GetValueIdForStringValue(koFeature, krcsName));
    }
    // Only the one-touch list can be empty here, since the other two begin with the driver
    // defaults.
    if (!vValues.empty()) {
      roCapabilities.AddOptionsCapability(SettingIdentifier(koFeature.GetFeatureEnum()), vValues, true);
    }
  }
}

void SavedSettingsMgr::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  // Services of another kind are ignored, and any stored pointer stays as it was.
  DataModelFeatureServices* poServices = dynamic_cast<DataModelFeatureServices*>(&roFeatureServices);
  if (poServices == nullptr) return;
  // The model drops the observers of its start-up phases: the events of the
  // settings pages are watched through the services themselves, for the
  // model's life (the references die with this observer).
  if (poServices != m_poFeatureServices) {
    for (DM::EventEnum eEvent : kaSsEvents) {
      poServices->RegisterObserver(*this, EventId(eEvent), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    }
  }
  m_poFeatureServices = poServices;
  // The flag is set before the import, so neither a failed import nor a call arriving during it
  // applies the defaults again over what the user has changed since.
  if (!m_fApplicationDefaultsApplied) {
    m_fApplicationDefaultsApplied = true;
    ImportDocumentSettings(*m_poFeatureServices, GetApplicationDefaultsBytes());
  }
}

void SavedSettingsMgr::HandleLoad(DataModelFeatureServices& roServices, DM::tagFeatureEnum eFeature,
                                  void* pvParam) {
  X_ASSERT(pvParam != nullptr, u"SavedSettingsMgr::ProcessNotification(): EVENT_DRIVER_UI_LOAD without a value.");
  if (pvParam == nullptr) return;
  // For this event the parameter points to a value number. The one-touch and share events pass a
  // name in the same place, so the casts must not be mixed up.
  const DM::tagValueEnum eValue = *static_cast<const DM::tagValueEnum*>(pvParam);
  // Asked first because not every product has the feature. The flag is lowered before any of the
  // three kinds of load begins.
  if (roServices.IsFeatureSupported(SettingIdentifier(DM::FEAT_USER_SETTINGS), true)) {
    roServices.GetBooleanFeature(SettingIdentifier(DM::FEAT_USER_SETTINGS)).SetValue(false);
  }
  // The two default entries are fixed values, not names in a store, so they have to be caught
  // before the name lookup below.
  if (eValue == DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS) {
    RestoreDriverDefaults(roServices);
    return;
  }
  if (eValue == DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS) {
    ImportDocumentSettings(roServices, GetApplicationDefaultsBytes());
    return;
  }
  // The list that raised the event names the store; the same setting name may exist in both.
  const bool fShared = eFeature == DM::FEAT_SHARED_SAVED_SETTINGS;
  if (!LoadNamedSetting(roServices, fShared ? NSS_SHARED : NSS_PERSONAL, ValueId(eValue).GetValueName())) return;
  // A setting comes from one list at a time, so loading from one resets the other's selection to
  // unspecified. After a failed load the method has already returned and the other selection
  // stays.
  const SettingIdentifier koOther(fShared ? DM::FEAT_SAVED_SETTINGS
                                          : DM::FEAT_SHARED_SAVED_SETTINGS);
  if (roServices.IsFeatureSupported(koOther, true)) {
    roServices.GetOptionFeature(koOther).SetValue(ValueId(DM::VAL_UNSPECIFIED), false, false);
  }
}

// The name to delete comes from different places: for one-touch settings it is the feature's
// current value, for the two named lists it is the previous preset name kept in a string feature.
void SavedSettingsMgr::HandleRemove(DataModelFeatureServices& roServices, DM::tagFeatureEnum eFeature) {
  if (eFeature == DM::FEAT_PRIV_1VODOR_SETTINGS) {
    const ValueId koCurrent =
        roServices.GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_1VODOR_SETTINGS)).GetValue();
    // Nothing is selected, so there is no name to remove.
    if (koCurrent.GetValueEnum() == DM::VAL_UNSPECIFIED) return;
    RemoveNamedSetting(&roServices, NSS_ONE_TOUCH, koCurrent.GetValueName());
    if (roServices.IsFeatureSupported(SettingIdentifier(DM::FEAT_PRIV_UI_1VODOR_SETTING_LIST_MODIFIED),
                                      true)) {
      roServices.GetBooleanFeature(SettingIdentifier(DM::FEAT_PRIV_UI_1VODOR_SETTING_LIST_MODIFIED))
          .SetValue(true);
    }
    return;
  }
  CXString csName;
  // An unsupported or unspecified feature is accepted here and leads to the empty name tested
  // next, so a removal without a preset does nothing.
  roServices.GetStringFeature(SettingIdentifier(DM::FEAT_PRIV_UI_PREVIOUS_PRESET_NAME))
      .GetValue(csName, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  if (csName.IsEmpty()) return;
  RemoveNamedSetting(&roServices, eFeature == DM::FEAT_SHARED_SAVED_SETTINGS ? NSS_SHARED : NSS_PERSONAL,
                     csName);
}

// Sorts events by kind and by feature together; a known event for a feature not named in its
// branch is ignored. Until UpdateCurrentSettings has run there are no services to work on, and
// every event is dropped.
void SavedSettingsMgr::ProcessNotification(const INotification& kroNotification, unsigned int /*uiPriority*/) {
  const auto* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  if (kpoEvent == nullptr || m_poFeatureServices == nullptr) return;
  DataModelFeatureServices& roServices = *m_poFeatureServices;
  const DM::tagFeatureEnum eFeature = kpoEvent->GetFeatureEnum();
  const DM::EventEnum eEvent = kpoEvent->GetEventId().GetEventEnum();
  const bool fNamedList =
      eFeature == DM::FEAT_SAVED_SETTINGS || eFeature == DM::FEAT_SHARED_SAVED_SETTINGS;
  if (eEvent == DM::EVENT_DRIVER_UI_LOAD && fNamedList) {
    HandleLoad(roServices, eFeature, kpoEvent->GetParam());
  } else if (eEvent == DM::EVENT_DRIVER_UI_REMOVE &&
             (fNamedList || eFeature == DM::FEAT_PRIV_1VODOR_SETTINGS)) {
    HandleRemove(roServices, eFeature);
  } else if (eEvent == DM::EVENT_DRIVER_UI_LOAD_ONETOUCH_SETTING &&
             eFeature == DM::FEAT_PRIV_1VODOR_SETTINGS) {
    // The parameter is read as a wide string in the next step, so a missing one ends the handling
    // before anything is loaded or announced.
    if (kpoEvent->GetParam() == nullptr) return;
    LoadNamedSetting(roServices, NSS_ONE_TOUCH, CXString(static_cast<LPCWSTR>(kpoEvent->GetParam())));
    // Sent after the load, so that those listening find the features already set.
    roServices.ProcessEvent(
        EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_ONETOUCH_SETTING_LOADED),
                                     SettingIdentifier(DM::FEAT_PRIV_1VODOR_SETTINGS), nullptr));
  } else if ((eEvent == DM::EVENT_SHARE_SAVED_SETTING || eEvent == DM::EVENT_UNSHARE_SAVED_SETTING) &&
             eFeature == DM::FEAT_PRIV_UI_SAVED_SETTINGS_STATUS) {
    if (kpoEvent->GetParam() == nullptr) return;
    // One method handles both directions; the comparison supplies its fShare argument, true for
    // sharing and false for taking it back.
    ShareNamedSetting(&roServices, CXString(static_cast<LPCWSTR>(kpoEvent->GetParam())),
                      eEvent == DM::EVENT_SHARE_SAVED_SETTING);
  }
}
