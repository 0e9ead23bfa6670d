#include "WatermarkVerticalFeature.h"

#include "DataModelObserverInterfaces.h"
#include "DriverLoadedContext.h"
#include "EventId.h"
#include "FeatureChangeId.h"
#include "DataModelFeatureServices.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "PlatformFiles.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "User.h"
#include "WatermarkIniApi.h"

namespace DM = DataModelIds;

namespace {

// EVENT_DRIVER_UI_MAIN_OK, EVENT_DRIVER_UI_MAIN_CANCEL,
// EVENT_DRIVER_UI_MAIN_APPLY, EVENT_DRIVER_UI_ADD, EVENT_DRIVER_UI_MODIFY, EVENT_DRIVER_UI_WM_REMOVE,
// EVENT_DRIVER_UI_TAB_ACTIVATED, EVENT_UPDATE_WATERMARK_LIST_NEW,
// EVENT_UPDATE_WATERMARK_LIST_UPDATE and EVENT_DRIVER_DEFAULT_ALL.
constexpr DM::EventEnum kaWatermarkEvents[] = {
    DM::EVENT_DRIVER_UI_MAIN_OK, DM::EVENT_DRIVER_UI_MAIN_CANCEL, DM::EVENT_DRIVER_UI_MAIN_APPLY,
    static_cast<DM::EventEnum>(21007), static_cast<DM::EventEnum>(21011), static_cast<DM::EventEnum>(21009),
    static_cast<DM::EventEnum>(21023), static_cast<DM::EventEnum>(21148), static_cast<DM::EventEnum>(21149),
    DM::EVENT_DRIVER_DEFAULT_ALL,
};

}  // namespace

WatermarkVerticalFeature::WatermarkVerticalFeature()
    : m_pSourceDataIntegrator(nullptr),
      m_pFeatureServices(nullptr),
      m_oSelectedWatermarkValue(DM::VAL_UNSPECIFIED),
      m_oNoneValue(DM::VAL_UNSPECIFIED),
      m_oFixedEntryValue(DM::VAL_UNSPECIFIED),
      m_oDraftValue(DM::VAL_UNSPECIFIED) {}

WatermarkVerticalFeature::~WatermarkVerticalFeature() = default;

void WatermarkVerticalFeature::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegrator = &roIntegratorInterfaces;
  if (m_pProductData != nullptr) {
    m_fModelRequiresDriverCollation = m_pProductData->IsModelRequireDriverCollation();
    m_fDriverCollationSupported = m_pProductData->IsDriverCollationSupported();
  }
  const bool kfNotSpooler = !DriverLoadedContext().IsSpoolerContext();
  RefreshWatermarkValues(false, kfNotSpooler, kfNotSpooler);
  AddSharedWatermarkConstraints();
}

void WatermarkVerticalFeature::RegisterOrUnregister(DataModelObserverInterfaces& roObserverInterfaces,
                                                    bool fRegister) {
  const SettingIdentifier kaWatched[] = {
      SettingIdentifier(DM::FEAT_WATERMARK),
      SettingIdentifier(DM::FEAT_UI_SAVED_WATERMARK_SETTING),
      SettingIdentifier(DM::FEAT_MS_COPIES),
      SettingIdentifier(DM::FEAT_MS_COLLATION),
      SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
      SettingIdentifier(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
  };
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koChange(DM::FEAT_CHANGE_VALUE_CHANGED);
  for (const SettingIdentifier& kroSetting : kaWatched) {
    if (fRegister)
      roObserverInterfaces.RegisterObserver(*this, koCurrent, kroSetting, koChange,
                                            DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    else
      roObserverInterfaces.UnregisterObserver(*this, koCurrent, kroSetting, koChange,
                                              DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }
  for (DM::EventEnum eEvent : kaWatermarkEvents) {
    if (fRegister)
      roObserverInterfaces.RegisterObserver(*this, EventId(eEvent), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
    else
      roObserverInterfaces.UnregisterObserver(*this, EventId(eEvent), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  }
}

void WatermarkVerticalFeature::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  RegisterOrUnregister(roObserverInterfaces, true);
}

void WatermarkVerticalFeature::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void WatermarkVerticalFeature::UnregisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  RegisterOrUnregister(roObserverInterfaces, false);
}

void WatermarkVerticalFeature::ClearDataModelReferences() {
  m_pSourceDataIntegrator = nullptr;
  m_pFeatureServices = nullptr;
}

const CXString& WatermarkVerticalFeature::GetWatermarkINIPath() {
  if (!m_csWatermarkINIPath.IsEmpty()) return m_csWatermarkINIPath;
  const CXString csFolder = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory() + CXString(u"\\Ordan");
  const CXString kcsPath = csFolder + CXString(u"\\OdqWmV5.ini");
  if (GetFileAttributesW(kcsPath.GetLpcwstr()) == INVALID_FILE_ATTRIBUTES) {
    const bool kfCreated = OperatingSystem::CreateDirectoryW(csFolder);
    const DWORD kdwFolder = GetFileAttributesW(csFolder.GetLpcwstr());
    // Kept only once the defaults were made or refused: a first use that
    // ran out of memory on the way is tried again by the next model, not
    // taken as a file without them.
    if (kfCreated || (kdwFolder != INVALID_FILE_ATTRIBUTES && (kdwFolder & FILE_ATTRIBUTE_DIRECTORY) != 0))
      Add3PreExistingWm(kcsPath);
  }
  m_csWatermarkINIPath = kcsPath;
  return m_csWatermarkINIPath;
}

ValueId WatermarkVerticalFeature::GetCurrentWatermarkValue() const {
  DataModelFeatureServices* poServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poServices == nullptr) return ValueId(DM::VAL_UNSPECIFIED);
  return poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK)).GetValue();
}

void WatermarkVerticalFeature::SetWatermarkFeatureToSelectedValue(FeatureServices& roFeatureServices) {
  DataModelFeatureServices* poServices = dynamic_cast<DataModelFeatureServices*>(&roFeatureServices);
  if (poServices == nullptr) return;
  poServices->GetOptionFeature(SettingIdentifier(DM::FEAT_WATERMARK))
      .SetValue(m_oSelectedWatermarkValue, true, false);
}
