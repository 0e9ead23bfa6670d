#include "CbrAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;
CbrAttributeFilter::CbrAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                       DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                       DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_ONLY_SPECIFIED, false, false) {}

CbrAttributeFilter::CbrAttributeFilter(const CbrAttributeFilter& kroOther) = default;

CbrAttributeFilter::~CbrAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> CbrAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new CbrAttributeFilter(*this));
}

bool CbrAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                bool fIsList) const {
  return Decide(kroSettingIdWithContext, fIsList, m_kroFeaturePolicies.IsSavedInCbrs(kroSettingIdWithContext),
                &AttributeFilter::MayParticipateInExport);
}

bool CbrAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                bool fIsList) const {
  return Decide(kroSettingIdWithContext, fIsList,
                m_kroFeaturePolicies.IsLoadedFromCbrs(kroSettingIdWithContext),
                &AttributeFilter::MayParticipateInImport);
}
