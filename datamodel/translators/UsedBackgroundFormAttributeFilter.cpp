/*
 * Decides participation by looking a setting up in a set of nine identifiers that the constructor
 * fills and nothing changes afterwards. Both tests deal with capability identifiers first, then
 * pass the result of the lookup to the base class's Decide(), together with the test being
 * answered. Clone() copies the set along with the rest of the filter.
 */
#include "UsedBackgroundFormAttributeFilter.h"

#include "AttributeFilterChecks.h"

namespace DM = DataModelIds;

namespace {}  // namespace

UsedBackgroundFormAttributeFilter::UsedBackgroundFormAttributeFilter(
    const FeaturePolicies& kroFeaturePolicies, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_ONLY_SPECIFIED) {
  // The default identifier is the root list. It and the other parents are entries of their own,
  // because the lookup is for the identifier as given and a member in the set does not bring its
  // parents in.
  m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier());
  m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier(DM::FEAT_APPLY_FORM_PAGES));
  m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier(DM::FEAT_FORMS_COL));
  // Only index 0 is entered, so item 1 of the list and its members are not found in the set.
  m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier(DM::FEAT_FORMS_COL, 0u));
  for (DM::tagFeatureEnum eMember : {DM::FEAT_FORM_NAME, DM::FEAT_FORM_CYCLE_START,
                                     DM::FEAT_FORMS_X_IMAGE_SHIFT, DM::FEAT_FORMS_Y_IMAGE_SHIFT})
    m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier(DM::FEAT_FORMS_COL, 0u, eMember));
  m_oUsedBackgroundFormSettings.InsertSetting(SettingIdentifier(DM::FEAT_FORM_IMAGE_SHIFT_UNITS));
}

UsedBackgroundFormAttributeFilter::UsedBackgroundFormAttributeFilter(
    const UsedBackgroundFormAttributeFilter& kroOther) = default;

UsedBackgroundFormAttributeFilter::~UsedBackgroundFormAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> UsedBackgroundFormAttributeFilter::Clone() const {
  // The copy constructor is private, so the new object is made here and wrapped at once.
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
