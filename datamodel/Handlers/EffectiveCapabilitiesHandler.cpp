#include "EffectiveCapabilitiesHandler.h"

#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaNameCapabilitiesHandler.h"
#include "MediaSyncVocabulary.h"
#include "MediaHandlerVocabulary.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;
namespace MV = MediaHandlerVocabulary;

EffectiveCapabilitiesHandler::EffectiveCapabilitiesHandler() = default;

EffectiveCapabilitiesHandler::~EffectiveCapabilitiesHandler() = default;

void EffectiveCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  for (DM::tagFeatureEnum eFeature : {MV::kMediaCol, MV::kMediaSizeOption, MV::kMediaType}) {
    roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                          SettingIdentifier(DM::FEAT_ANY, eFeature),
                                          FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                                          DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  }
}

void EffectiveCapabilitiesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void EffectiveCapabilitiesHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void EffectiveCapabilitiesHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_pCapabilitiesIntegrator == nullptr) return;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier koContext = MediaNameCapabilitiesHandler::GetMediaColContext(kroChange.GetSettingIdWithContext());
    if (MediaSyncVocabulary::PathHas(koContext, MV::kEffectiveCol) ||
        MediaSyncVocabulary::PathHas(koContext, MV::kApplicationCol))
      return true;
    const SettingIdentifier koMediaCol(koContext, MV::kMediaCol);
    if (m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(koMediaCol, MV::kMediaSize), true, true) ||
        m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(koMediaCol, MV::kMediaType), true, true))
      AddEffectiveColCapabilities(koContext, koMediaCol);
    return true;
  });
}

void EffectiveCapabilitiesHandler::AddEffectiveColCapabilities(const SettingIdentifier& kroContext,
                                                               const SettingIdentifier& kroMediaCol) {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const SettingIdentifier koEffective(kroContext, MV::kEffectiveCol);
  const SettingIdentifier koEffectiveMediaCol(koEffective, MV::kMediaCol);
  if (!roCapabilities.IsSupported(koEffective, true, true))
    roCapabilities.AddListOfFeaturesSupportedCapability(kroContext, FeatureIdList(MV::kEffectiveCol), true);
  if (!roCapabilities.IsSupported(koEffective, FeatureId(MV::kMediaCol), true, true))
    roCapabilities.AddListOfFeaturesSupportedCapability(koEffective, FeatureIdList(MV::kMediaCol), true);
  AddSupportedEffectiveMediaColMembers(kroMediaCol, koEffectiveMediaCol);
  AddSupportedEffectiveMediaSizeDimensions(SettingIdentifier(koEffectiveMediaCol, MV::kMediaSize));
}

void EffectiveCapabilitiesHandler::AddSupportedEffectiveMediaColMembers(
    const SettingIdentifier& kroMediaCol, const SettingIdentifier& kroEffectiveMediaCol) {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoMediaCol = roCapabilities.GetSupportedFeatures(kroMediaCol, false);
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoEffective =
      roCapabilities.GetSupportedFeatures(kroEffectiveMediaCol, false);
  FeatureIdList oMissing;
  const auto kfnAddMissing = [&](DM::tagFeatureEnum eFeature) {
    if (!kshpoEffective->IsFeatureIdInAnySet(FeatureId(eFeature))) oMissing.AddFeature(eFeature);
  };
  if (kshpoMediaCol->IsFeatureIdInAnySet(FeatureId(MV::kMediaSize))) {
    for (DM::tagFeatureEnum eFeature : {MV::kMediaSize, MV::kMediaSizeOption, MV::kMediaSizeUnits})
      kfnAddMissing(eFeature);
  }
  if (kshpoMediaCol->IsFeatureIdInAnySet(FeatureId(MV::kMediaType))) kfnAddMissing(MV::kMediaType);
  if (oMissing.GetNumberOfFeatures() != 0)
    roCapabilities.AddListOfFeaturesSupportedCapability(kroEffectiveMediaCol, oMissing, true);
}

void EffectiveCapabilitiesHandler::AddSupportedEffectiveMediaSizeDimensions(
    const SettingIdentifier& kroEffectiveMediaSize) {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoSize =
      roCapabilities.GetSupportedFeatures(kroEffectiveMediaSize, false);
  FeatureIdList oMissing;
  for (DM::tagFeatureEnum eFeature : {MV::kXDimension, MV::kYDimension}) {
    if (!kshpoSize->IsFeatureIdInAnySet(FeatureId(eFeature))) oMissing.AddFeature(eFeature);
  }
  if (oMissing.GetNumberOfFeatures() != 0)
    roCapabilities.AddListOfFeaturesSupportedCapability(kroEffectiveMediaSize, oMissing, true);
}
