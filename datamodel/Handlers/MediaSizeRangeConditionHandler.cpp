/*
 * Keeps, for each registered size range condition, the set of supported media sizes that fit its
 * range. Registration fills a condition's set and a change of the supported sizes refreshes it;
 * both go through ComputeValueSet, which passes the condition's four bounds to
 * GetSupportedMediaSizesInRange. MediaConditionSets does the bookkeeping, while the code here
 * supplies the page dimensions and the range test. IntegrateSourceData must have run before there
 * are capabilities to read sizes from.
 */
#include "MediaSizeRangeConditionHandler.h"

#include <algorithm>
#include <cmath>

#include "ApplicationFeatureServicesBase.h"
#include "FeatureChangeNotification.h"
#include "MediaConditionSets.h"
#include "MediaSizeRangeCondition.h"
#include "SourceDataIntegratorInterfaces.h"

// The services may be null: no page size can then be looked up, and GetSupportedMediaSizesInRange
// reports each size as unavailable.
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
  // The same computation is handed over here and in the update below; keep the two alike, or a
  // condition's values would change meaning at the first change of capabilities.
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
  // The bounds go in as process minimum and maximum, then cross-process minimum and maximum. All
  // four share one type, so the compiler would not notice a swap.
  GetSupportedMediaSizesInRange(kroMediaSizeOption, roValues, kroCondition.GetMinProcessDimension(),
                                kroCondition.GetMaxProcessDimension(), kroCondition.GetMinCrossProcessDimension(),
                                kroCondition.GetMaxCrossProcessDimension());
}

namespace {

// A length as the range tests compare it, converted once: at whole
// thousandths of a millimetre (as Dimension's < and > compare, lengths beyond
// 32 bits at its ends) and at whole millimetres (as Dimension::IsEquivalent
// with 0 decimals compares), each rounded with the threshold 0.499999.
struct RangeTestLength {
  explicit RangeTestLength(const Dimension& kro) {
    const double kdThousandths = std::trunc(kro.GetDoubleValue(Dimension::UNITS_THOUSANDTHS_OF_MMS, 0, 0.499999));
    // Not-a-number becomes 0 because clamp would let it through, and the limits are those of a
    // signed 32-bit integer.
    dThousandths = std::isnan(kdThousandths) ? 0.0 : std::clamp(kdThousandths, -2147483648.0, 2147483647.0);
    dWholeMillimetres = std::trunc(kro.GetDoubleValue(Dimension::UNITS_MMS, 0, 0.499999));
  }
  double dThousandths;
  double dWholeMillimetres;
};

// Bounds hold within half a millimetre: lengths equal at whole millimetres
// (halves rounded away from zero) meet the bound.
bool IsAtLeastWithinHalfAMillimetre(const RangeTestLength& kroA, const RangeTestLength& kroBound) {
  // A width of 215.9 mm meets a minimum of 216 mm: 215900 is below 216000, but both are 216 at
  // whole millimetres. 215.4 mm rounds to 215 and fails. As both sides are rounded, the tolerance
  // depends on where each lies between whole millimetres.
  return kroA.dThousandths > kroBound.dThousandths || kroA.dWholeMillimetres == kroBound.dWholeMillimetres;
}
bool IsAtMostWithinHalfAMillimetre(const RangeTestLength& kroA, const RangeTestLength& kroBound) {
  return kroA.dThousandths < kroBound.dThousandths || kroA.dWholeMillimetres == kroBound.dWholeMillimetres;
}
// Both dimensions must fit, ends included. The caller chooses which range serves as width and
// which as length.
bool IsWithinRangeTestBounds(const RangeTestLength& kroWidth, const RangeTestLength& kroLength,
                             const RangeTestLength& kroMinWidth, const RangeTestLength& kroMaxWidth,
                             const RangeTestLength& kroMinLength, const RangeTestLength& kroMaxLength) {
  return IsAtLeastWithinHalfAMillimetre(kroWidth, kroMinWidth) &&
         IsAtMostWithinHalfAMillimetre(kroWidth, kroMaxWidth) &&
         IsAtLeastWithinHalfAMillimetre(kroLength, kroMinLength) &&
         IsAtMostWithinHalfAMillimetre(kroLength, kroMaxLength);
}

}  // namespace

void MediaSizeRangeConditionHandler::GetSupportedMediaSizesInRange(
    const SettingIdentifier& kroMediaSizeOption, ValSet& roValues, const Dimension& kroMinProcess,
    const Dimension& kroMaxProcess, const Dimension& kroMinCrossProcess, const Dimension& kroMaxCrossProcess) {
  // Converted once here, because the test below runs for one page size after another against the
  // same bounds.
  const RangeTestLength koMinP(kroMinProcess), koMaxP(kroMaxProcess), koMinC(kroMinCrossProcess),
      koMaxC(kroMaxCrossProcess);
  MediaConditionSets::AddSupportedSizes(
      m_pCapabilitiesIntegrator, kroMediaSizeOption, roValues,
      [this](const ValueId& kroValue, PageSize& roPageSize) {
        roPageSize = GetPageSize(kroValue);
        // False without services, so that the empty page size GetPageSize returns in that case is
        // not offered as a real one.
        return m_pApplicationFeatureServicesBase != nullptr;
      },
      [&](const PageSize& kroPageSize) {
        const RangeTestLength koWidth(kroPageSize.GetWidth()), koLength(kroPageSize.GetLength());
        // The page may lie either way round. With a process range of 200 to 220 mm and a
        // cross-process range of 280 to 300 mm, 210 x 297 mm passes the first test and 297 x 210
        // mm the second. Both dimensions change ranges together; 210 x 210 mm fails both.
        return IsWithinRangeTestBounds(koWidth, koLength, koMinP, koMaxP, koMinC, koMaxC) ||
               IsWithinRangeTestBounds(koWidth, koLength, koMinC, koMaxC, koMinP, koMaxP);
      });
}

PageSize MediaSizeRangeConditionHandler::GetPageSize(const ValueId& kroPageSize) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  // Reached where the assertion does not stop the program; the caller then gets a default page
  // size.
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetPageSize(kroPageSize);
}
