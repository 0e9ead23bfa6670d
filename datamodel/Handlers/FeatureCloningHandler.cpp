#include "FeatureCloningHandler.h"

#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaSizeOptionSettings.h"
#include "OrdanAssert.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

}  // namespace

FeatureCloningHandler::FeatureCloningHandler() = default;

FeatureCloningHandler::~FeatureCloningHandler() = default;

void FeatureCloningHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                        SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_SIZE_OPTION),
                                        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void FeatureCloningHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void FeatureCloningHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void FeatureCloningHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [this](const FeatureChangeNotification& kroChange) {
        const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
        if (IsNotifiedFeatureMediaSizeOption(kroSetting) && IsMediaSizeSupported(kroSetting) &&
            !IsFaxFeature(kroSetting) && !IsMasterFeature(kroSetting))
          BeginCloning(kroSetting);
        return true;
      });
}

bool FeatureCloningHandler::IsNotifiedFeatureMediaSizeOption(const SettingIdentifier& kroSetting) {
  return kroSetting.GetLeafFeatureEnum() == DM::FEAT_MEDIA_SIZE_OPTION;
}

bool FeatureCloningHandler::IsMediaSizeSupported(const SettingIdentifier& kroSetting) {
  X_ASSERT(0 != m_pCapabilitiesIntegrator);
  if (m_pCapabilitiesIntegrator == nullptr) return false;
  return m_pCapabilitiesIntegrator->IsSupported(kroSetting, true, true) &&
         kroSetting.GetLeafFeatureEnum() == DM::FEAT_MEDIA_SIZE_OPTION;
}

bool FeatureCloningHandler::IsFaxFeature(const SettingIdentifier& kroSetting) {
  return kroSetting.Contains(FeatureId(DM::FEAT_FAX_OUT_COL));
}

bool FeatureCloningHandler::IsMasterFeature(const SettingIdentifier& kroSetting) {
  return kroSetting == MediaSizeOptionSettings::JobMediaSizeOption();
}

void FeatureCloningHandler::BeginCloning(const SettingIdentifier& kroSetting) {
  if (m_oClonedFeatures.count(kroSetting) != 0) return;
  X_ASSERT(0 != m_pCapabilitiesIntegrator);
  if (m_pCapabilitiesIntegrator == nullptr) return;
  m_pCapabilitiesIntegrator->BeginFeatureClone(kroSetting, MediaSizeOptionSettings::JobMediaSizeOption());
  SettingIdentifier oDimension(kroSetting);
  oDimension.SetFeatureId(DM::FEAT_MEDIA_SIZE).PushFeature(DM::FEAT_X_DIMENSION);
  m_pCapabilitiesIntegrator->BeginFeatureClone(
      oDimension, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION));
  oDimension.SetFeatureId(DM::FEAT_Y_DIMENSION);
  m_pCapabilitiesIntegrator->BeginFeatureClone(
      oDimension, SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION));
  m_oClonedFeatures.insert(kroSetting);
}
