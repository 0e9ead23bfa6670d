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

constexpr DM::tagFeatureEnum kCloningMediaSize = DM::FEAT_MEDIA_SIZE;
constexpr DM::tagFeatureEnum kCloningMediaSizeOption = DM::FEAT_KVND_MEDIA_SIZE_OPTION;
constexpr DM::tagFeatureEnum kCloningXDimension = DM::FEAT_X_DIMENSION;
constexpr DM::tagFeatureEnum kCloningYDimension = DM::FEAT_Y_DIMENSION;
constexpr DM::tagFeatureEnum kCloningFaxOutCol = DM::FEAT_FAX_OUT_COL;

}  // namespace

FeatureCloningHandler::FeatureCloningHandler() = default;

FeatureCloningHandler::~FeatureCloningHandler() = default;

void FeatureCloningHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                        SettingIdentifier(DM::FEAT_ANY, kCloningMediaSizeOption),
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
  return kroSetting.GetLeafFeatureEnum() == kCloningMediaSizeOption;
}

bool FeatureCloningHandler::IsMediaSizeSupported(const SettingIdentifier& kroSetting) {
  X_ASSERT(0 != m_pCapabilitiesIntegrator);
  if (m_pCapabilitiesIntegrator == nullptr) return false;
  return m_pCapabilitiesIntegrator->IsSupported(kroSetting, true, true) &&
         kroSetting.GetLeafFeatureEnum() == kCloningMediaSizeOption;
}

bool FeatureCloningHandler::IsFaxFeature(const SettingIdentifier& kroSetting) {
  return kroSetting.Contains(FeatureId(kCloningFaxOutCol));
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
  oDimension.SetFeatureId(kCloningMediaSize).PushFeature(kCloningXDimension);
  m_pCapabilitiesIntegrator->BeginFeatureClone(
      oDimension, SettingIdentifier(DM::FEAT_MEDIA_COL, kCloningMediaSize, kCloningXDimension));
  oDimension.SetFeatureId(kCloningYDimension);
  m_pCapabilitiesIntegrator->BeginFeatureClone(
      oDimension, SettingIdentifier(DM::FEAT_MEDIA_COL, kCloningMediaSize, kCloningYDimension));
  m_oClonedFeatures.insert(kroSetting);
}
