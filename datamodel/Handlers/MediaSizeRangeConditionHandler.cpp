#include "MediaSizeRangeConditionHandler.h"

#include "FeatureChangeNotification.h"
#include "MediaConditionSets.h"
#include "MediaSizeRangeCondition.h"
#include "SourceDataIntegratorInterfaces.h"

MediaSizeRangeConditionHandler::MediaSizeRangeConditionHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

MediaSizeRangeConditionHandler::~MediaSizeRangeConditionHandler() = default;

void MediaSizeRangeConditionHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    UpdateRegisteredMediaSizeRangeConditions(kroChange.GetSettingIdWithContext());
    return true;
  });
}

void MediaSizeRangeConditionHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  MediaConditionSets::RegisterForSupportedSizes(roObserverInterfaces, *this);
}

void MediaSizeRangeConditionHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void MediaSizeRangeConditionHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void MediaSizeRangeConditionHandler::RegisterMediaSizeRangeCondition(MediaSizeRangeCondition& roCondition) {
  MediaConditionSets::Register(m_mapConditions, roCondition,
                               [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                                 ComputeValueSet(kroOption, kroCondition, roValues);
                               });
}

void MediaSizeRangeConditionHandler::UpdateRegisteredMediaSizeRangeConditions(const SettingIdentifier& kroFeature) {
  MediaConditionSets::Update(m_mapConditions, kroFeature,
                             [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                               ComputeValueSet(kroOption, kroCondition, roValues);
                             });
}

void MediaSizeRangeConditionHandler::ComputeValueSet(const SettingIdentifier&, const MediaSizeRangeCondition&,
                                                     ValSet&) {}
