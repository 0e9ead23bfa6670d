/*
 * Listens for changes to the user-definable features in the capabilities and answers each by
 * extending the capabilities of the same collection. IntegrateSourceData has to run before the
 * first notification has any effect, as it supplies the integrator that is both asked and changed.
 */
#include "UserDefinableFeaturesChangedHandler.h"

#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

UserDefinableFeaturesChangedHandler::UserDefinableFeaturesChangedHandler() = default;

UserDefinableFeaturesChangedHandler::~UserDefinableFeaturesChangedHandler() = default;

void UserDefinableFeaturesChangedHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  // FEAT_ANY takes in every setting, so unwanted collections are filtered out in
  // ProcessNotification.
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                        SettingIdentifier(DM::FEAT_ANY),
                                        FeatureChangeId(DM::FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UserDefinableFeaturesChangedHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  // Addresses only, so the interfaces must outlive the notifications.
  m_poSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void UserDefinableFeaturesChangedHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void UserDefinableFeaturesChangedHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // A notification that comes before IntegrateSourceData is dropped.
  if (m_pCapabilitiesIntegrator == nullptr) return;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    // The media size is skipped too, along with the three collections. Only the leaf is tested, so
    // they are skipped at any depth.
    switch (static_cast<int32_t>(kroSetting.GetLeafFeatureEnum())) {
      case DM::FEAT_MEDIA_SIZE:
      case DM::FEAT_MEDIA_COL:
      case DM::FEAT_EFFECTIVE_COL:
      case DM::FEAT_APPLICATION_COL:
        return true;
      default:
        break;
    }
    // If FEAT_MEDIA takes user-defined values in this context, FEAT_MEDIA_OR_MEDIA_KEY_NAME is
    // added to that same context; otherwise nothing changes.
    if (m_pCapabilitiesIntegrator->AreUserDefinedValuesSupportedInContext(kroSetting,
                                                                          FeatureId(DM::FEAT_MEDIA), true))
      m_pCapabilitiesIntegrator->AddFeatureSupportingUserDefinedValuesCapability(
          kroSetting, FeatureId(DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), true);
    return true;
  });
}
