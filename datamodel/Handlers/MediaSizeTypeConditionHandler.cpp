#include "MediaSizeTypeConditionHandler.h"

#include "FeatureChangeNotification.h"
#include "MediaConditionSets.h"
#include "MediaSizeTypeCondition.h"
#include "SourceDataIntegratorInterfaces.h"

MediaSizeTypeConditionHandler::MediaSizeTypeConditionHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

MediaSizeTypeConditionHandler::~MediaSizeTypeConditionHandler() = default;

void MediaSizeTypeConditionHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    UpdateRegisteredMediaSizeTypeConditions(kroChange.GetSettingIdWithContext());
    return true;
  });
}

void MediaSizeTypeConditionHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  MediaConditionSets::RegisterForSupportedSizes(roObserverInterfaces, *this);
}

void MediaSizeTypeConditionHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void MediaSizeTypeConditionHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void MediaSizeTypeConditionHandler::RegisterMediaSizeTypeCondition(MediaSizeTypeCondition& roCondition) {
  MediaConditionSets::Register(m_mapConditions, roCondition,
                               [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                                 ComputeValueSet(kroOption, kroCondition, roValues);
                               });
}

void MediaSizeTypeConditionHandler::UpdateRegisteredMediaSizeTypeConditions(const SettingIdentifier& kroFeature) {
  MediaConditionSets::Update(m_mapConditions, kroFeature,
                             [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                               ComputeValueSet(kroOption, kroCondition, roValues);
                             });
}

void MediaSizeTypeConditionHandler::ComputeValueSet(const SettingIdentifier&, const MediaSizeTypeCondition&, ValSet&) {}
