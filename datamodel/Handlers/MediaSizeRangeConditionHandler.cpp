#include "MediaSizeRangeConditionHandler.h"

#include "ApplicationFeatureServicesBase.h"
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
  MediaConditionSets::Register(m_mapConditionValSets, roCondition,
                               [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                                 ComputeValueSet(kroOption, kroCondition, roValues);
                               });
}

void MediaSizeRangeConditionHandler::UpdateRegisteredMediaSizeRangeConditions(const SettingIdentifier& kroFeature) {
  MediaConditionSets::Update(m_mapConditionValSets, kroFeature,
                             [this](const auto& kroOption, const auto& kroCondition, ValSet& roValues) {
                               ComputeValueSet(kroOption, kroCondition, roValues);
                             });
}

void MediaSizeRangeConditionHandler::ComputeValueSet(const SettingIdentifier& kroMediaSizeOption,
                                                     const MediaSizeRangeCondition& kroCondition, ValSet& roValues) {
  GetSupportedMediaSizesInRange(kroMediaSizeOption, roValues, kroCondition.GetMinProcessDimension(),
                                kroCondition.GetMaxProcessDimension(), kroCondition.GetMinCrossProcessDimension(),
                                kroCondition.GetMaxCrossProcessDimension());
}

namespace {

// Bounds hold within half a millimetre: lengths equal at whole millimetres
// (halves rounded away from zero) meet the bound.
bool IsSameWholeMillimetre(const Dimension& kroA, const Dimension& kroB) {
  return Dimension::IsEquivalent(kroA, kroB, Dimension::UNITS_MMS, 0, 0.499999);
}
bool IsAtLeastWithinHalfAMillimetre(const Dimension& kroA, const Dimension& kroBound) {
  return kroA > kroBound || IsSameWholeMillimetre(kroA, kroBound);
}
bool IsAtMostWithinHalfAMillimetre(const Dimension& kroA, const Dimension& kroBound) {
  return kroA < kroBound || IsSameWholeMillimetre(kroA, kroBound);
}

}  // namespace

void MediaSizeRangeConditionHandler::GetSupportedMediaSizesInRange(
    const SettingIdentifier& kroMediaSizeOption, ValSet& roValues, const Dimension& kroMinProcess,
    const Dimension& kroMaxProcess, const Dimension& kroMinCrossProcess, const Dimension& kroMaxCrossProcess) {
  MediaConditionSets::AddSupportedSizes(
      m_pCapabilitiesIntegrator, kroMediaSizeOption, roValues,
      [this](const ValueId& kroValue, PageSize& roPageSize) {
        roPageSize = GetPageSize(kroValue);
        return m_pApplicationFeatureServicesBase != nullptr;
      },
      [&](const PageSize& kroPageSize) {
        const Dimension& kroWidth = kroPageSize.GetWidth();
        const Dimension& kroLength = kroPageSize.GetLength();
        auto Fits = [](const Dimension& kroW, const Dimension& kroL, const Dimension& kroMinW,
                       const Dimension& kroMaxW, const Dimension& kroMinL, const Dimension& kroMaxL) {
          return IsAtLeastWithinHalfAMillimetre(kroW, kroMinW) && IsAtMostWithinHalfAMillimetre(kroW, kroMaxW) &&
                 IsAtLeastWithinHalfAMillimetre(kroL, kroMinL) && IsAtMostWithinHalfAMillimetre(kroL, kroMaxL);
        };
        return Fits(kroWidth, kroLength, kroMinProcess, kroMaxProcess, kroMinCrossProcess, kroMaxCrossProcess) ||
               Fits(kroWidth, kroLength, kroMinCrossProcess, kroMaxCrossProcess, kroMinProcess, kroMaxProcess);
      });
}

PageSize MediaSizeRangeConditionHandler::GetPageSize(const ValueId& kroPageSize) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetPageSize(kroPageSize);
}
