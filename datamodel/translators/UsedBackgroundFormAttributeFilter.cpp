#include "UsedBackgroundFormAttributeFilter.h"

#include "AttributeFilterChecks.h"

namespace DM = DataModelIds;

namespace {
constexpr DM::tagFeatureEnum kApplyFormPages = DM::FEAT_KVND_APPLY_FORM_PAGES;  // kvnd-apply-form-pages
constexpr DM::tagFeatureEnum kFormsCol = DM::FEAT_FORMS_COL;       // forms-col
constexpr DM::tagFeatureEnum kFormName = DM::FEAT_FORM_NAME;        // form-name
constexpr DM::tagFeatureEnum kFormCycleStart = DM::FEAT_FORM_CYCLE_START;  // form-cycle-start
constexpr DM::tagFeatureEnum kFormsXShift = DM::FEAT_FORMS_X_IMAGE_SHIFT;     // forms-x-image-shift
constexpr DM::tagFeatureEnum kFormsYShift = DM::FEAT_FORMS_Y_IMAGE_SHIFT;     // forms-y-image-shift
constexpr DM::tagFeatureEnum kShiftUnits =
    DM::FEAT_KVND_FORM_IMAGE_SHIFT_UNITS;  // kvnd-form-image-shift-units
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
