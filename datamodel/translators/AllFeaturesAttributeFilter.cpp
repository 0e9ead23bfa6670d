/*
 * Judges a setting by its context alone: features go to the base class's context test and other
 * identifiers pass. Exports also drop secrets that are kept out, while imports have no such test.
 */
#include "AllFeaturesAttributeFilter.h"

#include "SettingIdentifier.h"

namespace DM = DataModelIds;

AllFeaturesAttributeFilter::AllFeaturesAttributeFilter(
    const FeaturePolicies& kroFeaturePolicies, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    bool fNoFiltering, bool fKeepsSecretsOut)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, DM::IOEFE_INCLUSIVE,
                      E_ALLOW_ANY_UNSPECIFIED, fNoFiltering, fKeepsSecretsOut) {}

AllFeaturesAttributeFilter::AllFeaturesAttributeFilter(const AllFeaturesAttributeFilter& kroOther) = default;

AllFeaturesAttributeFilter::~AllFeaturesAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> AllFeaturesAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new AllFeaturesAttributeFilter(*this));
}

bool AllFeaturesAttributeFilter::PassesContextTestOfFeature(
    const SettingIdentifier& kroSettingIdWithContext) const {
  // The identifier kind is asked first, so that the context test sees nothing but features.
  return !kroSettingIdWithContext.IsFeatureIdentifier() || PassesContextTest(kroSettingIdWithContext);
}

bool AllFeaturesAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                        bool) const {
  return !IsSecretKeptOut(kroSettingIdWithContext) && PassesContextTestOfFeature(kroSettingIdWithContext);
}

bool AllFeaturesAttributeFilter::AdmitsEveryExport() const {
  // A true answer lets AttributeBytesListTranslator export without making identifiers or asking
  // MayParticipateInExport. A new reason to refuse a setting there must therefore turn this answer
  // false too.
  return !m_fKeepsSecretsOut && m_eIncludeOrExcludeContexts != DM::IOECONTEXT_EXCLUSIVE;
}

bool AllFeaturesAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                        bool) const {
  return PassesContextTestOfFeature(kroSettingIdWithContext);
}
