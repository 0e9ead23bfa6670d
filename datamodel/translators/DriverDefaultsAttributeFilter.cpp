#include "DriverDefaultsAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;
DriverDefaultsAttributeFilter::DriverDefaultsAttributeFilter(
    const FeaturePolicies& kroFeaturePolicies, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures, DM::DataModelModeEnum eDataModelMode)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN, false, true),
      m_eDataModelMode(eDataModelMode) {}

DriverDefaultsAttributeFilter::DriverDefaultsAttributeFilter(const DriverDefaultsAttributeFilter& kroOther) =
    default;

DriverDefaultsAttributeFilter::~DriverDefaultsAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> DriverDefaultsAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new DriverDefaultsAttributeFilter(*this));
}

bool DriverDefaultsAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                           bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  if (IsSecretKeptOut(kroSettingIdWithContext)) return false;
  return Decide(kroSettingIdWithContext, fIsList,
                m_kroFeaturePolicies.IsAffectedByDriverDefaults(kroSettingIdWithContext, m_eDataModelMode),
                &AttributeFilter::MayParticipateInExport);
}

bool DriverDefaultsAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                           bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Decide(kroSettingIdWithContext, fIsList,
                m_kroFeaturePolicies.IsAffectedByDriverDefaults(kroSettingIdWithContext, m_eDataModelMode),
                &AttributeFilter::MayParticipateInImport);
}
