#include "CustomMediaTypesSourceHandler.h"

#include <algorithm>
#include <map>
#include <string>

#include "CustomMediaTypesSourceManager.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "DefaultsConfigurationManager.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SimpleFile.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"

namespace DM = DataModelIds;

namespace {

constexpr int kcMruEntries = 5;
// The built-in custom media types custom1 to custom7 of media-type.
constexpr int kNumberOfBuiltInCustomMediaTypes = 7;
constexpr char16_t kszMruKeyName[] = u"MRUCustomMediaType";
constexpr char16_t kszMruSourceName[] = u"Source";

// The media collections that take the custom media types, in the order they
// are written; the conditional ones only where their media type is supported.
struct CustomTypeCollection {
  DM::tagFeatureEnum eOuter;  // FEAT_JOB: none
  DM::tagFeatureEnum eInner;  // FEAT_JOB: none
  bool fIfSupported;
};
constexpr CustomTypeCollection kaCustomTypeCollections[] = {
    {DM::FEAT_JOB, DM::FEAT_JOB, false},
    {DM::FEAT_EFFECTIVE_COL, DM::FEAT_JOB, false},
    {DM::FEAT_INPUT_TRAYS_COL, DM::FEAT_JOB, false},
    {DM::FEAT_COVER_BACK, DM::FEAT_JOB, false},
    {DM::FEAT_COVER_FRONT, DM::FEAT_JOB, false},
    {DM::FEAT_PAGE_INSERT, DM::FEAT_JOB, true},
    {DM::FEAT_PAGE_EXCEPTION, DM::FEAT_JOB, true},
    {DM::FEAT_PAD_PRINTING, DM::FEAT_COVER_BACK_PAD, true},
    {DM::FEAT_NEW_EDIT_NAMED_PAPER_COL, DM::FEAT_JOB, true},
    {DM::FEAT_UI_PCL_TRAY_TEMP_COL, DM::FEAT_JOB, true},
    {DM::FEAT_PCL_PAPER_SOURCE_COL, DM::FEAT_JOB, true},
};

SettingIdentifier CollectionMediaType(const CustomTypeCollection& kro) {
  SettingIdentifier o;
  if (kro.eOuter != DM::FEAT_JOB) o.PushFeature(kro.eOuter);
  if (kro.eInner != DM::FEAT_JOB) o.PushFeature(kro.eInner);
  return o.PushFeatures(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
}

CXString MruEntryName(int iPosition) {
  CXString cs;
  cs.Format(u"MRU%d", iPosition);
  return cs;
}

std::u16string CustomTypeText(const CXString& krcs) {
  return std::u16string(krcs.GetLpcwstr(), static_cast<size_t>(krcs.GetLength()));
}

bool HoldsCustomType(const std::vector<ValueId>& krv, const ValueId& kro) {
  return std::find(krv.begin(), krv.end(), kro) != krv.end();
}

// The resolved source path, when it may be read: opening a pipe or a device
// would wait on the model's thread.
CXString ReadableSourcePath(const CXString& krcsPath) {
  const CXString csResolved = OrdanUtilities::ResolveEnvironmentVariables(krcsPath);
  return SimpleFile::IsRegularFile(csResolved) ? csResolved : CXString();
}

}  // namespace

CustomMediaTypesSourceHandler::CustomMediaTypesSourceHandler(HANDLE hPrinter)
    : m_oUser(Hkey_Current_User, CXString(u"PrinterDriver")), m_hPrinter(hPrinter) {}

CustomMediaTypesSourceHandler::~CustomMediaTypesSourceHandler() { delete m_poCustomMediaTypesSourceManager; }

void CustomMediaTypesSourceHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void CustomMediaTypesSourceHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  const auto kfnRegister = [&](SettingIdentifier&& rroSetting) {
    roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), std::move(rroSetting),
                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                          DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  };
  kfnRegister(SettingIdentifier(DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE));
  for (const CustomTypeCollection& kro : kaCustomTypeCollections) {
    if (kro.eOuter != DM::FEAT_EFFECTIVE_COL) kfnRegister(CollectionMediaType(kro));
  }
}

void CustomMediaTypesSourceHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void CustomMediaTypesSourceHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(
      SettingIdentifier(),
      FeatureIdList({DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE, DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU,
                     DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE}),
      true);
  CXString csPath;
  roIntegratorInterfaces.GetDefaultSettings()
      .GetStringFeature(FeatureId(DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE))
      .GetDefaultValue(csPath, DM::E_UNSUPPORTED_OK);
  if (!csPath.IsEmpty()) IntegrateCustomMediaTypes(csPath);
}

CXString CustomMediaTypesSourceHandler::GetPrinterName(bool fHandleFirst) {
  const bool fValidHandle = Printer::IsValidHandle(m_hPrinter);
  CXString csName;
  if (fHandleFirst && fValidHandle && Printer(m_hPrinter).GetPrinterName(csName)) return csName;
  if (m_pFeatureServices != nullptr)
    return dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices)
        .GetOptionFeature(SettingIdentifier(DM::FEAT_KVND_PRINTER_NAME))
        .GetValue()
        .GetDisplayString();
  if (!fHandleFirst) {
    if (fValidHandle && Printer(m_hPrinter).GetPrinterName(csName)) return csName;
    return CXString();
  }
  if (m_pSourceDataIntegratorInterfaces != nullptr)
    return m_pSourceDataIntegratorInterfaces->GetDefaultSettings()
        .GetOptionFeature(FeatureId(DM::FEAT_KVND_PRINTER_NAME))
        .GetDefaultValue()
        .GetDisplayString();
  return CXString();
}

CustomMediaTypesSourceManager* CustomMediaTypesSourceHandler::GetCustomMediaTypesSourceManager(
    const CXString& krcsPath, bool fReload) {
  if (m_poCustomMediaTypesSourceManager == nullptr || fReload) {
    CustomMediaTypesSourceManager* poLoaded =
        new CustomMediaTypesSourceManager(GetPrinterName(true), ReadableSourcePath(krcsPath), fReload);
    delete m_poCustomMediaTypesSourceManager;
    m_poCustomMediaTypesSourceManager = poLoaded;
  }
  return m_poCustomMediaTypesSourceManager;
}

CXString CustomMediaTypesSourceHandler::GetMruRegistryKey() {
  CXString csKey = OrdanUtilities::ConvertPrinterNameToRegistryKey(
      GetPrinterName(false), Printer::IsValidHandle(m_hPrinter) ? m_hPrinter : nullptr);
  csKey += u"\\";
  csKey += kszMruKeyName;
  return csKey;
}

void CustomMediaTypesSourceHandler::IntegrateCustomMediaTypes(const CXString& krcsPath) {
  CustomMediaTypesSourceManager* poManager = GetCustomMediaTypesSourceManager(krcsPath, false);
  if (!poManager->HasCustomMediaTypesVisible()) {
    const CXString csKey = GetMruRegistryKey();
    for (int i = 0; i < kcMruEntries; ++i) m_oUser.DeleteUserDataInRegistry(csKey, MruEntryName(i), true);
    return;
  }
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  m_vCustomMediaTypes.clear();
  std::vector<ValueId> vOffered;
  for (const _CustomMediaType& kroType : poManager->GetCustomMediaTypesVisible()) {
    const ValueId koValue =
        roCapabilities.GetOrDefineValue(FeatureId(DM::FEAT_MEDIA_TYPE), kroType.keyword, &kroType.name);
    m_vCustomMediaTypes.push_back(koValue);
    vOffered.push_back(koValue);
  }
  std::vector<ValueId> vSupported;
  roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), vSupported);
  for (const ValueId& kroValue : vSupported) {
    if (!HoldsCustomType(vOffered, kroValue)) vOffered.push_back(kroValue);
  }
  roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE), vOffered,
                                      false);
  for (const CustomTypeCollection& kro : kaCustomTypeCollections) {
    const SettingIdentifier koMediaType = CollectionMediaType(kro);
    if (!kro.fIfSupported || roCapabilities.IsSupported(koMediaType, true, true))
      roCapabilities.AddOptionsCapability(koMediaType, vOffered, false);
  }
  std::vector<ValueId> vBuiltInCustom;
  for (int i = 0; i < kNumberOfBuiltInCustomMediaTypes; ++i)
    vBuiltInCustom.emplace_back(static_cast<DM::tagValueEnum>(DM::VAL_MEDIA_TYPE_CUSTOM1 + i));
  for (DM::tagFeatureEnum eOuter : {DM::FEAT_JOB, DM::FEAT_EFFECTIVE_COL, DM::FEAT_INPUT_TRAYS_COL})
    roCapabilities.RemoveOptionsCapability(CollectionMediaType({eOuter, DM::FEAT_JOB, false}), vBuiltInCustom);

  std::vector<ValueId> vRecent;
  ReadMruCustomMediaTypes(vRecent);
  std::vector<ValueId> vKept;
  for (const ValueId& kroValue : vRecent) {
    if (HoldsCustomType(m_vCustomMediaTypes, kroValue)) vKept.push_back(kroValue);
  }
  if (!vKept.empty())
    roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU), vKept,
                                        false);
}

void CustomMediaTypesSourceHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    if (m_pFeatureServices == nullptr || kroChange.GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT ||
        kroChange.GetFeatureChangeId().GetFeatureChangeEnum() != DM::FEAT_CHANGE_VALUE_CHANGED)
      return true;
    DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
    CXString csPath;
    if (!roServices.GetStringFeature(SettingIdentifier(DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE))
             .GetValue(csPath, DM::E_UNSUPPORTED_OK) ||
        csPath.IsBlank())
      return true;
    // An imported ticket can name a pipe or a device here: only a regular file is looked at.
    if (!SimpleFile::IsRegularFile(csPath) || !DefaultsConfigurationManager().DoesXMLConfigurationFileExist(m_hPrinter) ||
        !SimpleFile::DoesFileExist(csPath))
      return true;
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    if (kroSetting.GetLeafFeatureEnum() != DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE)
      AddToMruCustomMediaTypes(roServices.GetOptionFeature(kroSetting).GetValue());
    else
      SourceChanged(csPath);
    return true;
  });
}

void CustomMediaTypesSourceHandler::SourceChanged(const CXString& krcsPath) {
  const CXString csKey = GetMruRegistryKey();
  const CXString csRecorded = m_oUser.GetUserDataStringFromRegistry(csKey, kszMruSourceName, CXString(), true);
  const CXString csResolved = OrdanUtilities::ResolveEnvironmentVariables(krcsPath);
  bool fChanged = true;
  if (csRecorded.IsBlank()) {
    m_oUser.StoreUserDataStringInRegistry(csKey, kszMruSourceName, false, csResolved, true);
  } else if (csRecorded.Compare(OrdanUtilities::ResolveEnvironmentVariables(csResolved).GetLpcwstr()) != 0) {
    m_oUser.DeleteUserKeyInRegistry(csKey, true);
    m_oUser.StoreUserDataStringInRegistry(csKey, kszMruSourceName, false, csResolved, true);
  } else {
    fChanged = false;
  }
  SynchronizeMruWithSource(krcsPath, fChanged);
  IntegrateCustomMediaTypes(krcsPath);
}

void CustomMediaTypesSourceHandler::ReadMruCustomMediaTypes(std::vector<ValueId>& rvValues) {
  const CXString csKey = GetMruRegistryKey();
  for (int i = 0; i < kcMruEntries; ++i) {
    const CXString csEntry = m_oUser.GetUserDataStringFromRegistry(csKey, MruEntryName(i), CXString(), true);
    if (csEntry.IsBlank()) break;
    const std::vector<CXString> vParts = csEntry.Tokenize(u'|');
    if (vParts.size() != 2) continue;
    rvValues.push_back(
        m_pCapabilitiesIntegrator->GetOrDefineValue(FeatureId(DM::FEAT_MEDIA_TYPE), vParts[0], &vParts[1]));
  }
}

void CustomMediaTypesSourceHandler::WriteMruEntry(const ValueId& kroValue, int iPosition) {
  CXString csEntry;
  if (kroValue.GetValueEnum() != DM::VAL_UNSPECIFIED) csEntry = kroValue.GetValueName();
  csEntry += u"|";
  csEntry += kroValue.GetDisplayString();
  m_oUser.StoreUserDataStringInRegistry(GetMruRegistryKey(), MruEntryName(iPosition), false, csEntry, true);
}

void CustomMediaTypesSourceHandler::RemoveMruEntry(int iPosition) {
  const CXString csKey = GetMruRegistryKey();
  for (int a = iPosition; a < kcMruEntries; ++a) {
    const CXString csNext = m_oUser.GetUserDataStringFromRegistry(csKey, MruEntryName(a + 1), CXString(), true);
    m_oUser.DeleteUserDataInRegistry(csKey, MruEntryName(a), true);
    if (!csNext.IsBlank()) m_oUser.StoreUserDataStringInRegistry(csKey, MruEntryName(a), false, csNext, true);
  }
}

void CustomMediaTypesSourceHandler::AddToMruCustomMediaTypes(const ValueId& kroValue) {
  if (!HoldsCustomType(m_vCustomMediaTypes, kroValue)) return;
  std::vector<ValueId> vRecent;
  ReadMruCustomMediaTypes(vRecent);
  if (!HoldsCustomType(vRecent, kroValue)) {
    vRecent.insert(vRecent.begin(), kroValue);
    if (vRecent.size() > static_cast<size_t>(kcMruEntries)) vRecent.resize(kcMruEntries);
    for (size_t i = 0; i < vRecent.size(); ++i) WriteMruEntry(vRecent[i], static_cast<int>(i));
    m_pCapabilitiesIntegrator->AddOptionsCapability(
        SettingIdentifier(DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU), vRecent, false);
  }
  dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices)
      .GetOptionFeature(SettingIdentifier(DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU))
      .SetValue(kroValue, true, false);
}

void CustomMediaTypesSourceHandler::SynchronizeMruWithSource(const CXString& krcsPath, bool fSourceChanged) {
  CustomMediaTypesSourceManager* poManager = GetCustomMediaTypesSourceManager(krcsPath, fSourceChanged);
  if (!poManager->HasCustomMediaTypes() || !poManager->HasCustomMediaTypesChanged()) return;
  const CXString csKey = GetMruRegistryKey();
  std::map<std::u16string, int> mapPositionOfKeyword;
  std::map<int, CXString> mapNameAtPosition;
  for (int i = 0; i < kcMruEntries; ++i) {
    const CXString csEntry = m_oUser.GetUserDataStringFromRegistry(csKey, MruEntryName(i), CXString(), true);
    const std::vector<CXString> vParts = csEntry.Tokenize(u'|');
    if (vParts.size() != 2) continue;
    mapPositionOfKeyword.emplace(CustomTypeText(vParts[0]), i);
    mapNameAtPosition.emplace(i, vParts[1]);
  }
  for (const _CustomMediaType& kroType : poManager->GetCustomMediaTypes()) {
    if (mapPositionOfKeyword.empty()) break;
    const auto itKeyword = mapPositionOfKeyword.find(CustomTypeText(kroType.keyword));
    if (itKeyword == mapPositionOfKeyword.end()) continue;
    const int iPosition = itKeyword->second;
    if (!kroType.visible) {
      RemoveMruEntry(iPosition);
      // The later entries moved up by one: their positions follow them.
      mapNameAtPosition.erase(iPosition);
      std::map<int, CXString> mapMoved;
      for (const auto& krEntry : mapNameAtPosition)
        mapMoved.emplace(krEntry.first > iPosition ? krEntry.first - 1 : krEntry.first, krEntry.second);
      mapNameAtPosition.swap(mapMoved);
      for (auto& krEntry : mapPositionOfKeyword) {
        if (krEntry.second > iPosition) --krEntry.second;
      }
    } else {
      const auto itName = mapNameAtPosition.find(iPosition);
      if (itName != mapNameAtPosition.end() && itName->second.Compare(kroType.name.GetLpcwstr()) != 0) {
        CXString csEntry = kroType.keyword;
        csEntry += u"|";
        csEntry += kroType.name;
        m_oUser.StoreUserDataStringInRegistry(csKey, MruEntryName(iPosition), false, csEntry, true);
      }
      mapNameAtPosition.erase(iPosition);
    }
    mapPositionOfKeyword.erase(itKeyword);
  }
}
