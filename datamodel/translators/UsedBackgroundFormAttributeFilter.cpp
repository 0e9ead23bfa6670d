#include "UsedBackgroundFormAttributeFilter.h"

#include "AttributeFilterChecks.h"

namespace DM = DataModelIds;

namespace {
constexpr DM::tagFeatureEnum kApplyFormPages = static_cast<DM::tagFeatureEnum>(62);  // kvnd-apply-form-pages
constexpr DM::tagFeatureEnum kFormsCol = static_cast<DM::tagFeatureEnum>(206);       // forms-col
constexpr DM::tagFeatureEnum kFormName = static_cast<DM::tagFeatureEnum>(71);        // form-name
constexpr DM::tagFeatureEnum kFormCycleStart = static_cast<DM::tagFeatureEnum>(74);  // form-cycle-start
constexpr DM::tagFeatureEnum kFormsXShift = static_cast<DM::tagFeatureEnum>(75);     // forms-x-image-shift
constexpr DM::tagFeatureEnum kFormsYShift = static_cast<DM::tagFeatureEnum>(76);     // forms-y-image-shift
constexpr DM::tagFeatureEnum kShiftUnits =
    static_cast<DM::tagFeatureEnum>(77);  // kvnd-form-image-shift-units
}  // namespace

UsedBackgroundFormAttributeFilter::UsedBackgroundFormAttributeFilter(
    const FeaturePolicies& kroFeaturePolicies, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_ONLY_SPECIFIED) {
  m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier());
  m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier(kApplyFormPages));
  m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier(kFormsCol));
  m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier(kFormsCol, 0u));
  for (DM::tagFeatureEnum eMember : {kFormName, kFormCycleStart, kFormsXShift, kFormsYShift})
    m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier(kFormsCol, 0u, eMember));
  m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier(kShiftUnits));
}

UsedBackgroundFormAttributeFilter::UsedBackgroundFormAttributeFilter(
    const UsedBackgroundFormAttributeFilter& kroOther) = default;

UsedBackgroundFormAttributeFilter::~UsedBackgroundFormAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> UsedBackgroundFormAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new UsedBackgroundFormAttributeFilter(*this));
}

bool UsedBackgroundFormAttributeFilter::Participates(const SettingIdentifier& kroSettingIdWithContext,
                                                     bool fIsList, ParticipationTest pfnSameTest) const {
  return Decide(kroSettingIdWithContext, fIsList,
                m_oUsedBackgroundFormSettings.Contains(kroSettingIdWithContext), pfnSameTest);
}

bool UsedBackgroundFormAttributeFilter::MayParticipateInExport(
    const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInExport);
}

bool UsedBackgroundFormAttributeFilter::MayParticipateInImport(
    const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInImport);
}
