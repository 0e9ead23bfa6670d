#include "CoatingCapabilitiesHandler.h"

#include <vector>

#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "HandlerFeatureNumbers.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaNameCapabilitiesHandler.h"
#include "MediaSyncVocabulary.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace MV = MediaHandlerVocabulary;
namespace HFN = HandlerFeatureNumbers;

CoatingCapabilitiesHandler::CoatingCapabilitiesHandler() = default;

CoatingCapabilitiesHandler::~CoatingCapabilitiesHandler() = default;

void CoatingCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                        SettingIdentifier(DM::FEAT_ANY, MV::kMediaCol),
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
    if (!MediaSyncVocabulary::PathHas(koContext, MV::kEffectiveCol) &&
        !MediaSyncVocabulary::PathHas(koContext, MV::kApplicationCol))
      AddCoatingCapabilities(koContext);
    return true;
  });
}

void CoatingCapabilitiesHandler::AddCoatingCapabilities(const SettingIdentifier& kroContext) {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const SettingIdentifier koMediaCol(kroContext, MV::kMediaCol);
  // The sides coated live inside the media collection, where the coating
  // synchronisation and the named papers address them.
  const SettingIdentifier koSidesCoated(koMediaCol, MV::kMediaSidesCoated);
  if (roCapabilities.IsSupported(SettingIdentifier(koMediaCol, MV::kMediaFrontCoating), true, true)) {
    roCapabilities.AddSupportedFeatureCapability(koMediaCol, FeatureId(MV::kMediaSidesCoated), true);
    roCapabilities.AddOptionsCapability(koSidesCoated, {ValueId(HFN::kUncoated), ValueId(HFN::kOneSided)}, true);
    roCapabilities.AddSupportedFeatureCapability(koMediaCol, FeatureId(MV::kMediaCoating), true);
    std::vector<ValueId> vFrontCoatings;
    roCapabilities.GetSupportedValues(SettingIdentifier(koMediaCol, MV::kMediaFrontCoating), vFrontCoatings);
    roCapabilities.AddOptionsCapability(SettingIdentifier(koMediaCol, MV::kMediaCoating), vFrontCoatings, true);
  }
  if (roCapabilities.IsSupported(SettingIdentifier(koMediaCol, MV::kMediaBackCoating), true, true))
    roCapabilities.AddOptionsCapability(koSidesCoated, {ValueId(HFN::kTwoSided)}, true);
}
