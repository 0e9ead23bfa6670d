#include "DriverVersionAttributeFilter.h"

#include "SettingIdentifier.h"

namespace DM = DataModelIds;

DriverVersionAttributeFilter::DriverVersionAttributeFilter(
    const FeaturePolicies& kroFeaturePolicies, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures,
    DriverVersionAttributes::KindOfDriverDataEnum eKindOfDriverData)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN),
      m_eKindOfDriverData(eKindOfDriverData) {}

DriverVersionAttributeFilter::DriverVersionAttributeFilter(const DriverVersionAttributeFilter& kroOther) =
    default;

DriverVersionAttributeFilter::~DriverVersionAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> DriverVersionAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new DriverVersionAttributeFilter(*this));
}

bool DriverVersionAttributeFilter::Participates(const SettingIdentifier& kroSettingIdWithContext,
                                                bool fIsList, ParticipationTest pfnSameTest) const {
  return Decide(kroSettingIdWithContext, fIsList,
                DriverVersionAttributes::IsDriverVersionAttributeFeatureOrChildOfOne(kroSettingIdWithContext,
                                                                                     m_eKindOfDriverData),
                pfnSameTest);
}

bool DriverVersionAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                          bool fIsList) const {
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInExport);
}

bool DriverVersionAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                          bool fIsList) const {
  return Participates(kroSettingIdWithContext, fIsList, &AttributeFilter::MayParticipateInImport);
}
