#include "UIMRUHandler.h"

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "DriverLoadedContext.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIEventIds.h"
#include "ValueId.h"

namespace DM = DataModelIds;

const MRUDataEntry UIMRUHandler::m_saoRows[UIMRUHandler::kiRowCount] = {
    {177, 2136, 210, -1}, {174, 2133, 1, -1},   {175, 2134, 210, -1},  {2196, 2145, 210, -1}, {437, 2137, 1, -1},
    {2178, 2138, 78, 1031}, {2177, 2139, 82, -1}, {2176, 2140, 83, -1},  {467, 2141, 203, 1031}, {721, 2142, 203, 1946},
    {541, 2135, 204, 1031}, {573, 2146, 210, -1}, {138, 2147, 207, -1},  {244, 2216, 1, -1},    {71, 2143, 206, -1},
};

namespace {

int MruWatched(const MRUDataEntry& kro) { return kro.iWatchedFeature == 1 ? kro.iDataFeature : kro.iWatchedFeature; }

}  // namespace

UIMRUHandler::UIMRUHandler() = default;

UIMRUHandler::~UIMRUHandler() = default;

void UIMRUHandler::forEachCapabilityRegistration(DataModelObserverInterfaces& ro, bool fRegister) {
  const SettingsInstanceId koCaps(DM::SETTINGS_CAPABILITIES);
  for (const MRUDataEntry& kro : m_saoRows) {
    const int kiWatched = MruWatched(kro);
    const SettingIdentifier koSetting(DM::FEAT_ANY, static_cast<DM::tagFeatureEnum>(kiWatched));
    std::vector<DM::FeatureChangeEnum> ve{DM::FEAT_CHANGE_VALUE_CHANGED};
    if (FeatureId(static_cast<DM::tagFeatureEnum>(kiWatched)).IsParentFeature())
      ve.push_back(DM::FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED);
    for (DM::FeatureChangeEnum e : ve) {
      if (fRegister)
        ro.RegisterObserver(*this, koCaps, koSetting, FeatureChangeId(e), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
      else
        ro.UnregisterObserver(*this, koCaps, koSetting, FeatureChangeId(e), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    }
  }
}

void UIMRUHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& ro) { forEachCapabilityRegistration(ro, true); }

void UIMRUHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& ro) { m_pSourceDataIntegratorInterfaces = &ro; }

void UIMRUHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& ro) {
  // Capability changes count only while the model integrates its sources.
  forEachCapabilityRegistration(ro, false);
  for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_REMOVE_ALL, DM::EVENT_DRIVER_UI_UPDATE_MRU, DM::EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE})
    ro.RegisterObserver(*this, EventId(e), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  ro.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_KVND_PRINTER_NAME),
                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIMRUHandler::UpdateCurrentSettings(FeatureServices& ro) { m_pFeatureServices = &ro; }

bool UIMRUHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void UIMRUHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (const auto* kpoEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    const SettingIdentifier& kroSetting = kpoEvent->GetFeatureIdWithContext();
    switch (static_cast<int>(kpoEvent->GetEventId().GetEventEnum())) {
      case DM::EVENT_DRIVER_UI_REMOVE_ALL:
        if (const MRUDataEntry* kpo = findMRUDataByMRU(kroSetting.GetLeafFeatureEnum())) {
          m_oMRUReaderWriter.ClearMostRecentlyUsedValues(static_cast<DM::tagFeatureEnum>(kpo->iDataFeature));
          refreshMRUOptions(*kpo);
        }
        break;
      case DM::EVENT_DRIVER_UI_UPDATE_MRU:
        if (p != nullptr && p->IsFeatureSupported(kroSetting, true)) recordMRUValue(SettingIdentifier(kroSetting), getValueText(kroSetting));
        break;
      case DM::EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE:
        if (p != nullptr && p->IsFeatureSupported(kroSetting, true))
          for (const CXString& krcs : getListValueNames(kroSetting)) recordMRUValue(kroSetting, krcs);
        break;
      default: break;
    }
    return;
  }
  const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpo == nullptr) continue;
    const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
    const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (keInstance == DM::SETTINGS_CAPABILITIES) {
      enableSupportedRows(kiLeaf);
    } else if (keInstance == DM::SETTINGS_CURRENT && kiLeaf == DM::FEAT_KVND_PRINTER_NAME && p != nullptr) {
      const CXString csPrinter =
          p->GetOptionFeature(SettingIdentifier(DM::FEAT_KVND_PRINTER_NAME)).GetValue().GetDisplayString();
      if (DriverLoadedContext().IsSpoolerContext()) continue;
      m_oMRUReaderWriter.Initialize(csPrinter, nullptr);
      for (int i = 0; i < m_iRowCount; ++i)
        if (m_abyRowInUse[i] != 0) refreshMRUOptions(m_saoRows[i]);
    }
  }
}

const MRUDataEntry* UIMRUHandler::findMRUDataByMRU(int32_t iMRUFeature) const {
  for (const MRUDataEntry& kro : m_saoRows)
    if (kro.iMRUFeature == iMRUFeature) return &kro;
  X_ASSERT((false), u"Unhandled request for MRU Data");
  return nullptr;
}

void UIMRUHandler::refreshMRUOptions(const MRUDataEntry& kroRow) {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  std::vector<CXString> vTexts;
  m_oMRUReaderWriter.GetMostRecentlyUsedStrings(static_cast<DM::tagFeatureEnum>(kroRow.iDataFeature), vTexts);
  std::vector<ValueId> vValues;
  for (const CXString& krcs : vTexts)
    vValues.push_back(roCaps.GetValueIdForStringValue(
        FeatureId(static_cast<DM::tagFeatureEnum>(kroRow.iMRUFeature)), krcs));
  roCaps.AddOptionsCapability(SettingIdentifier(static_cast<DM::tagFeatureEnum>(kroRow.iMRUFeature)), vValues,
                              false);
}

void UIMRUHandler::recordMRUValue(const SettingIdentifier& kroSetting, const CXString& krcsText) {
  if (krcsText.IsEmpty()) return;
  bool fRecorded = false;
  for (const MRUDataEntry& kro : m_saoRows) {
    if (kro.iDataFeature != static_cast<int>(kroSetting.GetLeafFeatureEnum())) continue;
    if (kro.iExcludedTextId != -1 &&
        TextResourceLoader::LoadStringW(static_cast<ULONGLONG>(kro.iExcludedTextId)).Compare(krcsText) == 0)
      continue;
    if (!fRecorded)
      m_oMRUReaderWriter.UpdateMostRecentlyUsedValues(static_cast<DM::tagFeatureEnum>(kro.iDataFeature),
                                                      krcsText);
    fRecorded = true;
    refreshMRUOptions(kro);
  }
}

CXString UIMRUHandler::getValueText(const SettingIdentifier& kroSetting) const {
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (p == nullptr) return CXString();
  const OdqUniquePtr<FeatureRef> kapo = p->GetFeature(kroSetting);
  if (!kapo) return CXString();
  switch (kapo->GetFeatureRefType()) {
    case FEATURE_REF_INTEGER_FEATURE: {
      int i = 0;
      if (!p->GetIntegerFeature(kroSetting).GetValue(i, DM::E_UNSUPPORTED_OK)) return CXString();
      CXString cs;
      cs.Format(u"%d", i);
      return cs;
    }
    case FEATURE_REF_STRING_FEATURE: {
      CXString cs;
      p->GetStringFeature(kroSetting).GetValue(cs, DM::E_UNSUPPORTED_OK);
      return cs;
    }
    case FEATURE_REF_OPTION_FEATURE: {
      const ValueId ko = p->GetOptionFeature(kroSetting).GetValue();
      return ko.GetValueEnum() == DM::VAL_UNSPECIFIED ? CXString() : ko.GetDisplayString();
    }
    default: return CXString();
  }
}

std::vector<CXString> UIMRUHandler::getListValueNames(const SettingIdentifier& kroSetting) const {
  std::vector<CXString> v;
  auto* p = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (p == nullptr) return v;
  const ListOfValuesRef ko = p->GetListOfValues(kroSetting);
  for (unsigned int i = 0; i < ko.GetNumItems(); ++i) v.push_back(ko.GetOptionFeature(i).GetValue().GetValueName());
  return v;
}

void UIMRUHandler::enableSupportedRows(int32_t iFeature) {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  for (int i = 0; i < m_iRowCount; ++i) {
    if (m_abyRowInUse[i] != 0) continue;
    const MRUDataEntry& kro = m_saoRows[i];
    bool fInUse = false;
    if (iFeature == MruWatched(kro) && kro.iWatchedFeature != 1) {
      fInUse = isRowSupported(kro, iFeature == DM::FEAT_MEDIA_COL);
    } else if (iFeature == kro.iDataFeature) {
      fInUse = true;
    } else {
      if (!m_fJobMembersRead) {
        const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo = roCaps.GetSupportedFeatures(SettingIdentifier(DM::FEAT_JOB), false);
        if (kshpo) m_oJobMembers = *kshpo;
        m_fJobMembersRead = true;
      }
      fInUse =
          m_oJobMembers.IsFeatureIdInAnySet(FeatureId(static_cast<DM::tagFeatureEnum>(kro.iDataFeature)));
    }
    if (!fInUse) continue;
    FeatureIdList oList;
    oList.AddFeature(FeatureId(static_cast<DM::tagFeatureEnum>(kro.iMRUFeature)));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_JOB), oList, true);
    roCaps.AddListOfFeaturesSupportingUserDefinedValuesCapability(SettingIdentifier(DM::FEAT_JOB), oList, true);
    m_abyRowInUse[i] = 1;
  }
}

bool UIMRUHandler::isRowSupported(const MRUDataEntry& kroRow, bool fMedia) {
  if (m_pSourceDataIntegratorInterfaces == nullptr) return false;
  ICapabilitiesIntegrator& roCaps = m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  if (!fMedia)
    return roCaps.IsSupported(
        SettingIdentifier(SettingIdentifier(static_cast<DM::tagFeatureEnum>(kroRow.iWatchedFeature)),
                          FeatureId(static_cast<DM::tagFeatureEnum>(kroRow.iDataFeature))),
        true, true);
  if (kroRow.iDataFeature == DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME)
    return roCaps.IsSupported(SettingIdentifier(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), true, true);
  if (!m_fMediaMembersRead) {
    const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpo =
        roCaps.GetSupportedFeatures(SettingIdentifier(DM::FEAT_MEDIA_COL), false);
    if (kshpo) m_oMediaMembers = *kshpo;
    m_fMediaMembersRead = true;
  }
  return m_oMediaMembers.IsFeatureIdInAnySet(FeatureId(static_cast<DM::tagFeatureEnum>(kroRow.iDataFeature)));
}
