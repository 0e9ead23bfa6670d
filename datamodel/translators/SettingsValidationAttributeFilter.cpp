#include "SettingsValidationAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeatureId.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

SettingsValidationAttributeFilter::SettingsValidationAttributeFilter(
    const FeaturePolicies& kroFeaturePolicies, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_ANY_UNSPECIFIED) {}

SettingsValidationAttributeFilter::SettingsValidationAttributeFilter(
    const SettingsValidationAttributeFilter& kroOther) = default;

SettingsValidationAttributeFilter::~SettingsValidationAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> SettingsValidationAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new SettingsValidationAttributeFilter(*this));
}

bool SettingsValidationAttributeFilter::Participates(const SettingIdentifier& kroSettingIdWithContext,
                                                     bool fIsList, ParticipationTest pfnSameTest) const {
  const bool fSelected = kroSettingIdWithContext.GetFeatureIdByRef().GetCapabilitiesValidationPolicyEnum() ==
                         DM::E_CAPABILITIES_NOT_VALIDATED;
  return Decide(kroSettingIdWithContext, fIsList, fSelected, pfnSameTest);
}

bool SettingsValidationAttributeFilter::MayParticipateInExport(
    const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(false);
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInExport);
}

bool SettingsValidationAttributeFilter::MayParticipateInImport(
    const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(false);
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInImport);
}
