#include "CoatingCapabilitiesHandler.h"

#include <vector>

#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaNameCapabilitiesHandler.h"
#include "MediaSyncVocabulary.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

CoatingCapabilitiesHandler::CoatingCapabilitiesHandler() = default;

CoatingCapabilitiesHandler::~CoatingCapabilitiesHandler() = default;

void CoatingCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                        SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL),
                                        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void CoatingCapabilitiesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void CoatingCapabilitiesHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void CoatingCapabilitiesHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_pCapabilitiesIntegrator == nullptr) return;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier koContext = MediaNameCapabilitiesHandler::GetMediaColContext(kroChange.GetSettingIdWithContext());
    if (!MediaSyncVocabulary::PathHas(koContext, DM::FEAT_EFFECTIVE_COL) &&
        !MediaSyncVocabulary::PathHas(koContext, DM::FEAT_APPLICATION_COL))
      AddCoatingCapabilities(koContext);
    return true;
  });
}

void CoatingCapabilitiesHandler::AddCoatingCapabilities(const SettingIdentifier& kroContext) {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const SettingIdentifier koMediaCol(kroContext, DM::FEAT_MEDIA_COL);
  // The sides coated live inside the media collection, where the coating
  // synchronisation and the named papers address them.
  const SettingIdentifier koSidesCoated(koMediaCol, DM::FEAT_MEDIA_SIDES_COATED);
  if (roCapabilities.IsSupported(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_FRONT_COATING), true, true)) {
    roCapabilities.AddSupportedFeatureCapability(koMediaCol, FeatureId(DM::FEAT_MEDIA_SIDES_COATED),
                                                 true);
    roCapabilities.AddOptionsCapability(koSidesCoated,
                                        {ValueId(DM::VAL_MEDIA_SIDES_COATED_UNCOATED), ValueId(DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED)}, true);
    roCapabilities.AddSupportedFeatureCapability(koMediaCol, FeatureId(DM::FEAT_MEDIA_COATING), true);
    std::vector<ValueId> vFrontCoatings;
    roCapabilities.GetSupportedValues(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_FRONT_COATING),
                                      vFrontCoatings);
    roCapabilities.AddOptionsCapability(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_COATING),
                                        vFrontCoatings, true);
  }
  if (roCapabilities.IsSupported(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_BACK_COATING), true, true))
    roCapabilities.AddOptionsCapability(koSidesCoated, {ValueId(DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED)}, true);
}
