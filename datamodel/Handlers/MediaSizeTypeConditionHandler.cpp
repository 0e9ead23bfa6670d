/*
 * Collects the supported media sizes whose page-size type is on a condition's list and hands the
 * resulting sets to the registered conditions. Registering a condition and being notified of a
 * changed option both end in the virtual ComputeValueSet, which passes the condition's types to
 * GetSupportedMediaSizesOfTypes. MediaConditionSets does the work on the map and the walk over the
 * supported values, while this class supplies the lookup of a page size and the test of its type.
 * The capabilities integrator handed to that walk comes from IntegrateSourceData and is null until
 * then.
 */
#include "MediaSizeTypeConditionHandler.h"

#include <algorithm>

#include "ApplicationFeatureServicesBase.h"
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
  MediaConditionSets::Register(m_mapConditionValSets, roCondition,
                               [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                                 // Called through this handler, so an override of ComputeValueSet
                                 // in a derived class takes effect both here and in later updates.
                                 ComputeValueSet(kroOption, kroCondition, roValues);
                               });
}

void MediaSizeTypeConditionHandler::UpdateRegisteredMediaSizeTypeConditions(const SettingIdentifier& kroFeature) {
  MediaConditionSets::Update(m_mapConditionValSets, kroFeature,
                             [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                               ComputeValueSet(kroOption, kroCondition, roValues);
                             });
}

void MediaSizeTypeConditionHandler::ComputeValueSet(const SettingIdentifier& kroMediaSizeOption,
                                                    const MediaSizeTypeCondition& kroCondition, ValSet& roValues) {
  GetSupportedMediaSizesOfTypes(kroMediaSizeOption, roValues, kroCondition.GetPageSizeTypes());
}

void MediaSizeTypeConditionHandler::GetSupportedMediaSizesOfTypes(
    const SettingIdentifier& kroMediaSizeOption, ValSet& roValues,
    const std::vector<DataModelIds::PageSizeTypeEnum>& krvPageSizeTypes) {
  MediaConditionSets::AddSupportedSizes(
      m_pCapabilitiesIntegrator, kroMediaSizeOption, roValues,
      [this](const ValueId& kroValue, PageSize& roPageSize) {
        roPageSize = GetPageSize(kroValue);
        // GetPageSize gives a default page size when there are no services, so this result tells a
        // real lookup from that placeholder.
        return m_pApplicationFeatureServicesBase != nullptr;
      },
      [&krvPageSizeTypes](const PageSize& kroPageSize) {
        // One match is enough, and duplicates in the list change nothing. With an empty list no
        // size matches.
        return std::find(krvPageSizeTypes.begin(), krvPageSizeTypes.end(), kroPageSize.GetType()) !=
               krvPageSizeTypes.end();
      });
}

PageSize MediaSizeTypeConditionHandler::GetPageSize(const ValueId& kroPageSize) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  // Needed besides the check above, which need not stop execution: the call below would otherwise
  // go through a null pointer.
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetPageSize(kroPageSize);
}
