// The model's state as one block of name spaces, one settings instance as an
// attribute-bytes list, and both as registry values.
#include <utility>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "AttributeFilter.h"
#include "ByteBuffer.h"
#include "CapabilitiesManager.h"
#include "DataModelManager.h"
#include "DefaultSettings.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "PersistentAttributes.h"
#include "RegistryKey.h"
#include "Settings.h"

namespace DM = DataModelIds;

namespace {

typedef IDefaultSettings::DefaultSettingsEnum DefaultsKind;

// The name spaces of the block, in export and import order; the active
// kind (name space 0) comes last.
struct NameSpace {
  LONG lNumber;
  DM::SettingsEnum eSettings;
  DefaultsKind eDefaults;
  const char16_t* kpszName;
};
constexpr NameSpace kNameSpaces[] = {
    {DM::SETTINGS_CAPABILITIES, DM::SETTINGS_CAPABILITIES, DefaultSettings::DEFAULT_SETTINGS_ACTIVE,
     u"SETTINGS_CAPABILITIES"},
    {DM::SETTINGS_CURRENT, DM::SETTINGS_CURRENT, DefaultSettings::DEFAULT_SETTINGS_ACTIVE,
     u"SETTINGS_CURRENT"},
    {DefaultSettings::DEFAULT_SETTINGS_STANDARD, DM::SETTINGS_DEFAULT,
     DefaultSettings::DEFAULT_SETTINGS_STANDARD, u"DEFAULT_SETTINGS_STANDARD"},
    {DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN, DM::SETTINGS_DEFAULT,
     DefaultSettings::DEFAULT_SETTINGS_OVERRIDDEN, u"DEFAULT_SETTINGS_OVERRIDDEN"},
    {DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL, DM::SETTINGS_DEFAULT,
     DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL, u"DEFAULT_SETTINGS_SUPPLEMENTAL"},
    {DefaultSettings::DEFAULT_SETTINGS_PRINTER, DM::SETTINGS_DEFAULT,
     DefaultSettings::DEFAULT_SETTINGS_PRINTER, u"DEFAULT_SETTINGS_PRINTER"},
};
constexpr LONG klActiveDefaultsNameSpace = DefaultSettings::DEFAULT_SETTINGS_ACTIVE;

void ReportExistingNameSpace(const AttributeBytesNameSpaces& kroNameSpaces, LONG lNumber,
                             const char16_t* kpszName) {
  X_ASSERT((!kroNameSpaces.Exists(AttributeBytesNameSpacesId(lNumber))),
           u"The specified namespace, %s, already exists! Two different sets of enum values are used in this "
           u"method. "
           u"The problem is likely that the enum ranges overlap such that two of them have the same value.",
           kpszName);
}

}  // namespace

// ---- One settings instance --------------------------------------------------------

OdqUniquePtr<AttributeBytesListTranslator> DataModelManager::CreateAttributeBytesListTranslator(
    DM::SettingsEnum eSettings, DefaultsKind eDefaultSettings,
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  Settings* poSettingsToUse = nullptr;
  switch (eSettings) {
    case DM::SETTINGS_CURRENT:
      poSettingsToUse = &GetCurrentSettingsRef();
      break;
    case DM::SETTINGS_DEFAULT:
      if (eDefaultSettings < DefaultSettings::DEFAULT_SETTINGS_ACTIVE ||
          eDefaultSettings > DefaultSettings::DEFAULT_SETTINGS_PRINTER)
        X_THROW(ExceptionIndexOutOfBounds,
                u"Unrecognized DefaultSettingsType value of %ld (0x%lx). You may need to update "
                u"CreateAttributeBytesListTranslator() with a recently added enum value.",
                static_cast<LONG>(eDefaultSettings), static_cast<DWORD>(eDefaultSettings));
      poSettingsToUse = &GetDefaultSettingsRef().GetSettings(eDefaultSettings);
      break;
    case DM::SETTINGS_CAPABILITIES:
      poSettingsToUse = &GetCapabilitiesRef().GetCapabilitiesSettings();
      break;
    case DM::SETTINGS_SUPPLEMENTAL_DEFAULT:
      poSettingsToUse = &GetDefaultSettingsRef().GetSettings(DefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL);
      break;
    case DM::SETTINGS_PRINTER_DEFAULT:
      poSettingsToUse = &GetDefaultSettingsRef().GetSettings(DefaultSettings::DEFAULT_SETTINGS_PRINTER);
      break;
    case DM::SETTINGS_CBRS:
      X_THROW(ExceptionIndexOutOfBounds,
              u"This method does not accept a SettingsEnum value of SETTINGS_CBRS.");
    case DM::SETTINGS_TEMP:
      X_THROW(ExceptionIndexOutOfBounds,
              u"This method does not accept a SettingsEnum value of SETTINGS_TEMP.");
    default:
      X_THROW(ExceptionIndexOutOfBounds,
              u"Unrecognized SettingsEnum value of %ld (0x%lx). You may need to update "
              u"CreateAttributeBytesListTranslator() with a recently added enum value.",
              static_cast<LONG>(eSettings), static_cast<DWORD>(eSettings));
  }
  X_VERIFY((poSettingsToUse),
           u"Failed to identify a Settings object to use! The poSettingsToUse variable is NULL!");
  if (poSettingsToUse == nullptr) return OdqUniquePtr<AttributeBytesListTranslator>();
  return CreateAttributeBytesListTranslator(*poSettingsToUse, eParticipatingFeatures,
                                            eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
}

OdqUniquePtr<AttributeBytesListTranslator> DataModelManager::CreateAttributeBytesListTranslator(
    Settings& roSettings, DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  return OdqUniquePtr<AttributeBytesListTranslator>(new AttributeBytesListTranslator(
      CreateAttributeFilter(eParticipatingFeatures, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures),
      roSettings));
}

AttributeBytesRawList DataModelManager::ExportAttributeBytesRawList(
    DM::SettingsEnum eSettings, DefaultsKind eDefaultSettings,
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  const OdqUniquePtr<AttributeBytesListTranslator> kapoTranslator =
      CreateAttributeBytesListTranslator(eSettings, eDefaultSettings, eParticipatingFeatures,
                                         eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
  return kapoTranslator ? kapoTranslator->ExportSettings() : AttributeBytesRawList();
}

void DataModelManager::ImportAttributeBytesList(const AttributeBytesList& kroList,
                                                AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                                                AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                                DM::SettingsEnum eSettings, DefaultsKind eDefaultSettings,
                                                DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                                DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                                DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  const OdqUniquePtr<AttributeBytesListTranslator> kapoTranslator =
      CreateAttributeBytesListTranslator(eSettings, eDefaultSettings, eParticipatingFeatures,
                                         eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
  if (kapoTranslator) kapoTranslator->ImportSettings(kroList, eSource, eAction);
}

AttributeBytesRawList DataModelManager::ExportCapabilitiesState(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  return ExportAttributeBytesRawList(DM::SETTINGS_CAPABILITIES, DefaultSettings::DEFAULT_SETTINGS_ACTIVE,
                                     eParticipatingFeatures, eIncludeOrExcludeContexts,
                                     eIncludeOrExcludeFeatures);
}

AttributeBytesRawList DataModelManager::ExportCurrentSettingsState(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  return ExportAttributeBytesRawList(DM::SETTINGS_CURRENT, DefaultSettings::DEFAULT_SETTINGS_ACTIVE,
                                     eParticipatingFeatures, eIncludeOrExcludeContexts,
                                     eIncludeOrExcludeFeatures);
}

AttributeBytesRawList DataModelManager::ExportDefaultsState(
    DefaultsKind eDefaultSettings, DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  return ExportAttributeBytesRawList(DM::SETTINGS_DEFAULT, eDefaultSettings, eParticipatingFeatures,
                                     eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
}

void DataModelManager::ImportCapabilitiesState(const AttributeBytesList& kroList,
                                               AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                               DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                               DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                               DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  ImportAttributeBytesList(kroList, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION, eAction,
                           DM::SETTINGS_CAPABILITIES, DefaultSettings::DEFAULT_SETTINGS_ACTIVE,
                           eParticipatingFeatures, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
}

void DataModelManager::ImportCurrentSettingsState(
    const AttributeBytesList& kroList, AttributeTranslator::SourceOfTranslatorDataEnum eSource,
    AttributeTranslator::ImportListOfValuesActionEnum eAction,
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  ImportAttributeBytesList(kroList, eSource, eAction, DM::SETTINGS_CURRENT,
                           DefaultSettings::DEFAULT_SETTINGS_ACTIVE, eParticipatingFeatures,
                           eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
}

void DataModelManager::ImportDefaultsState(const AttributeBytesList& kroList,
                                           AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                                           AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                           DefaultsKind eDefaultSettings,
                                           DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                           DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                           DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  ImportAttributeBytesList(kroList, eSource, eAction, DM::SETTINGS_DEFAULT, eDefaultSettings,
                           eParticipatingFeatures, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
}

OdqUniquePtr<AttributeBytesListTranslator> DataModelManager::GetAttributeBytesListTranslatorForCapabilities(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures) {
  return CreateAttributeBytesListTranslator(GetCapabilitiesRef().GetCapabilitiesSettings(),
                                            eParticipatingFeatures, DM::IOECONTEXT_INCLUSIVE,
                                            DM::IOEFE_INCLUSIVE);
}

OdqUniquePtr<AttributeBytesListTranslator> DataModelManager::GetAttributeBytesListTranslatorForActiveDefaults(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures) {
  return GetAttributeBytesListTranslatorForDefaultSettings(eParticipatingFeatures,
                                                           DefaultSettings::DEFAULT_SETTINGS_ACTIVE);
}

void DataModelManager::ExportAttributeBytesRawListToRegistryKey(RegistryKey& roKey,
                                                                const CXString& krcsValueName,
                                                                AttributeBytesListTranslator& roTranslator) {
  WriteRegistryBlock(roKey, krcsValueName, roTranslator.ExportSettings().GetAttributeBytesRawListState(),
                     u"Generated an empty block of data!");
}

void DataModelManager::ImportAttributeBytesRawListFromRegistryKey(
    const RegistryKey& kroKey, const CXString& krcsValueName, AttributeBytesListTranslator& roTranslator,
    AttributeTranslator::ImportListOfValuesActionEnum eAction) {
  const ByteBuffer kbufState = ReadRegistryBlock(kroKey, krcsValueName, u"Retrieved an empty block of data!");
  AttributeBytesIndexedList oList;
  if (!kbufState.empty()) oList.ImportFromRawList(AttributeBytesRawList(kbufState));
  roTranslator.ImportSettings(oList, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, eAction);
}

// ---- The whole state -----------------------------------------------------------

void DataModelManager::ExportDataModelNameSpaces(AttributeBytesNameSpaces& roNameSpaces,
                                                 DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                                 DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                                 DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  roNameSpaces = AttributeBytesNameSpaces();
  for (const NameSpace& kro : kNameSpaces) {
    AttributeBytesRawList oList =
        ExportAttributeBytesRawList(kro.eSettings, kro.eDefaults, eParticipatingFeatures,
                                    eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
    ReportExistingNameSpace(roNameSpaces, kro.lNumber, kro.kpszName);
    roNameSpaces.SetNameSpaceAttributes(AttributeBytesNameSpacesId(kro.lNumber), std::move(oList));
  }
  AttributeBytesRawList oActive;
  oActive.AddAttributeBytes(
      AttributeBytes(AttributeBytesFeatureId(0),
                     AttributeBytesIntegerValue(
                         static_cast<LONG>(GetDefaultSettingsRef().GetCurrentDefaultSettings()), true)));
  ReportExistingNameSpace(roNameSpaces, klActiveDefaultsNameSpace, u"DEFAULT_SETTINGS_ACTIVE");
  roNameSpaces.SetNameSpaceAttributes(AttributeBytesNameSpacesId(klActiveDefaultsNameSpace),
                                      std::move(oActive));
}

void DataModelManager::ImportDataModelNameSpaces(const AttributeBytesNameSpaces& kroNameSpaces,
                                                 AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                                                 AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                                 DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                                 DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                                 DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  for (const NameSpace& kro : kNameSpaces) {
    const AttributeBytesNameSpacesId koId(kro.lNumber);
    const bool kfExists = kroNameSpaces.Exists(koId);
    X_VERIFY((kfExists),
             u"Did not find the expected name space, %s. Are you sure that the namespaces object contains "
             u"the data "
             u"generated by the corresponding export method?",
             kro.kpszName);
    if (!kfExists) continue;
    AttributeBytesRawList oList;
    kroNameSpaces.GetNameSpaceAttributes(koId, oList);
    // The capabilities are the model's own: always current-version data.
    const AttributeTranslator::SourceOfTranslatorDataEnum keSource =
        kro.eSettings == DM::SETTINGS_CAPABILITIES ? AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION
                                                   : eSource;
    ImportAttributeBytesList(oList, keSource, eAction, kro.eSettings, kro.eDefaults, eParticipatingFeatures,
                             eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
  }
  const AttributeBytesNameSpacesId koActiveId(klActiveDefaultsNameSpace);
  const bool kfExists = kroNameSpaces.Exists(koActiveId);
  X_VERIFY((kfExists),
           u"Did not find the expected name space, DEFAULT_SETTINGS_ACTIVE. Are you sure that the namespaces "
           u"object "
           u"contains the data generated by the corresponding export method?");
  if (!kfExists) return;
  AttributeBytesRawList oRawList;
  kroNameSpaces.GetNameSpaceAttributes(koActiveId, oRawList);
  AttributeBytesIndexedList oList;
  oList.ImportFromRawList(oRawList);
  const AttributeBytes* kpoEntry = oList.GetAttributeBytesPtr(AttributeBytesFeatureId(0));
  X_VERIFY(
      (kpoEntry),
      u"Did not find an AttributeBytes object with an id of DEFAULT_SETTINGS_ACTIVE. Are you sure that the "
      u"namespaces object contains the data generated by the corresponding export method?");
  if (kpoEntry == nullptr) return;
  const AttributeBytesIntegerValue* kpoValue =
      dynamic_cast<const AttributeBytesIntegerValue*>(&kpoEntry->GetAttributeBytesValue());
  X_VERIFY((kpoValue), u"Somehow the active defaults value is not an AttributeBytesIntegerValue!");
  if (kpoValue == nullptr) return;
  // The defaults refuse a kind they cannot make active (7, -1) and report it.
  GetDefaultSettingsRef().SetActiveDefaults(static_cast<DefaultsKind>(kpoValue->GetValue()), false);
}

void DataModelManager::ExportDataModelState(ByteBuffer& roStateData,
                                            DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                            DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                            DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  AttributeBytesNameSpaces oNameSpaces;
  ExportDataModelNameSpaces(oNameSpaces, eParticipatingFeatures, eIncludeOrExcludeContexts,
                            eIncludeOrExcludeFeatures);
  oNameSpaces.GetAttributeBytesNameSpacesState(roStateData);
}

void DataModelManager::ImportDataModelState(const ByteBuffer& kroStateData,
                                            AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                                            AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                            DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                            DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                            DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  // A block without its signature throws here, before anything changes.
  const AttributeBytesNameSpaces koNameSpaces(kroStateData, nullptr);
  ImportDataModelNameSpaces(koNameSpaces, eSource, eAction, eParticipatingFeatures, eIncludeOrExcludeContexts,
                            eIncludeOrExcludeFeatures);
}

void DataModelManager::ExportDataModelState(RegistryKey& roKey, const CXString& krcsValueName,
                                            DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                            DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                            DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  ByteBuffer bufState;
  ExportDataModelState(bufState, eParticipatingFeatures, eIncludeOrExcludeContexts,
                       eIncludeOrExcludeFeatures);
  roKey.SetBytesValue(krcsValueName, bufState);
}

void DataModelManager::ImportDataModelState(const RegistryKey& kroKey, const CXString& krcsValueName,
                                            AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                            DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                            DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                            DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  ByteBuffer bufState;
  if (kroKey.DoesValueExist(krcsValueName)) bufState = kroKey.GetBytesValue(krcsValueName, ByteBuffer());
  X_VERIFY((!bufState.empty()), u"Retrieved an empty block of data or the value didn't exist!");
  if (bufState.empty()) return;
  ImportDataModelState(bufState, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION, eAction,
                       eParticipatingFeatures, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
}

PersistentAttributes DataModelManager::ExportDataModelPersistentAttributes(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  AttributeBytesNameSpaces oNameSpaces;
  ExportDataModelNameSpaces(oNameSpaces, eParticipatingFeatures, eIncludeOrExcludeContexts,
                            eIncludeOrExcludeFeatures);
  return PersistentAttributes(oNameSpaces);
}

void DataModelManager::ImportDataModelPersistentAttributes(
    const PersistentAttributes& kroAttributes, AttributeTranslator::SourceOfTranslatorDataEnum eSource,
    AttributeTranslator::ImportListOfValuesActionEnum eAction,
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  ImportDataModelNameSpaces(kroAttributes.GetAttributeBytesNameSpaces(), eSource, eAction,
                            eParticipatingFeatures, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
}
