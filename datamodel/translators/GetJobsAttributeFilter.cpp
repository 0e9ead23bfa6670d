/*
 * Decides which settings a job query may carry, with separate feature sets for export and import.
 * Each public test picks the two sets of its direction, lets IsAllowedByCustomFilter apply the
 * rule to them, and passes the outcome to Decide. The rule goes from the fixed identifiers to the
 * job-level features and then to the members of job-object-attributes. The sets are public and
 * start empty, so they must be filled before the first question is asked.
 */
#include "GetJobsAttributeFilter.h"

#include "AttributeFilterChecks.h"
#include "FeaturePolicies.h"
#include "OrdanAssert.h"
#include "SettingIdentifierIterator.h"

namespace DM = DataModelIds;

namespace {

}  // namespace

// The root identifier is left to its default constructor. While the four sets are empty, the
// custom rule accepts no job-level feature and no member feature.
GetJobsAttributeFilter::GetJobsAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                               DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                               DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures,
                      E_ALLOW_ONLY_SPECIFIED),
      m_oJobObjectAttributesSettingIdWithContext(DM::FEAT_JOB_OBJECT_ATTRIBUTES),
      m_oJobObjectAttributesFeatureId(DM::FEAT_JOB_OBJECT_ATTRIBUTES) {}

// The identifiers and the FeatureId are built afresh, on the copying thread.
GetJobsAttributeFilter::GetJobsAttributeFilter(const GetJobsAttributeFilter& kroOther)
    : AttributeFilter(kroOther),
      m_oExportMemberFeatures(kroOther.m_oExportMemberFeatures),
      m_oImportMemberFeatures(kroOther.m_oImportMemberFeatures),
      m_oExportJobLevelFeatures(kroOther.m_oExportJobLevelFeatures),
      m_oImportJobLevelFeatures(kroOther.m_oImportJobLevelFeatures),
      m_oJobObjectAttributesSettingIdWithContext(DM::FEAT_JOB_OBJECT_ATTRIBUTES),
      m_oJobObjectAttributesFeatureId(DM::FEAT_JOB_OBJECT_ATTRIBUTES) {}

GetJobsAttributeFilter::~GetJobsAttributeFilter() = default;

// The clone gets its own copies of the four sets, so features added to the original afterwards do
// not reach it.
OdqUniquePtr<AttributeFilter> GetJobsAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new GetJobsAttributeFilter(*this));
}

bool GetJobsAttributeFilter::IsAllowedByCustomFilter(const SettingIdentifier& kroSettingIdWithContext,
                                                     const FeatureIdSet& kroMemberSet,
                                                     const FeatureIdSet& kroJobLevelSet) const {
  if (kroSettingIdWithContext == m_oRootSettingIdWithContext ||
      kroSettingIdWithContext == m_oJobObjectAttributesSettingIdWithContext)
    return true;
  if (kroSettingIdWithContext.IsFeatureIdentifier()) {
    const DM::tagFeatureEnum eLeaf = kroSettingIdWithContext.GetLeafFeatureEnum();
    // Equality with an identifier built from the leaf alone is what ties the feature to the top of
    // the tree. If the job-level set holds FEAT_JOB_NAME, the bare identifier is accepted here,
    // but the same feature under job-object-attributes does not compare equal and goes on to the
    // loop, where the member set must hold it.
    if (kroJobLevelSet.count(FeatureId(eLeaf)) != 0 && kroSettingIdWithContext == SettingIdentifier(eLeaf)) {
      X_ASSERT((m_kroFeaturePolicies.IsQtsySetting(kroSettingIdWithContext.GetFeatureIdByRef())),
               u"There's a feature in the GetJobAttributeFilter's job-level feature filter list that isn't a QTSY "
               u"feature, %s. This is unexpected. Talk to Selvo if you see this.",
               kroSettingIdWithContext.GetFeatureIdByRef().GetUniqueName().GetLpcwstr());
      return true;
    }
  }
  // Only job-object-attributes and then one of its named members lead
  // anywhere; nothing beyond the second feature is looked at.
  unsigned int uiFeatures = 0;
  // For job-object-attributes, a named member and something deeper, the first feature sets the
  // counter to 1 and matches, the second sets it to 2 and is found in the member set, and the loop
  // ends. Entries that are not feature settings are skipped without being counted, so they do not
  // shift which feature is taken as the first or the second.
  for (SettingIdentifierIterator it(kroSettingIdWithContext); !it.IsBeyondTheEnd() && uiFeatures < 2;
       it.IncrementToNextAttributeId()) {
    if (!it.IsSettingId()) continue;
    const SettingId& kroSetting = it.GetSettingIdRef();
    // This check is what makes the static_cast to FeatureId below valid.
    if (kroSetting.GetAttributeIdType() != AttributeId::AIDTE_FEATURE) continue;
    const FeatureId& kroFeature = static_cast<const FeatureId&>(kroSetting);
    if (++uiFeatures == 1) {
      if (kroFeature != m_oJobObjectAttributesFeatureId) return false;
    } else if (kroMemberSet.count(kroFeature) == 0) {
      return false;
    }
  }
  // Passing the path check is not enough: the setting itself must also be Qtsy-defined.
  return m_kroFeaturePolicies.IsQtsySetting(kroSettingIdWithContext.GetSetting());
}

bool GetJobsAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                    bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Decide(kroSettingIdWithContext, fIsList,
                IsAllowedByCustomFilter(kroSettingIdWithContext, m_oExportMemberFeatures, m_oExportJobLevelFeatures),
                &AttributeFilter::MayParticipateInExport);
}

// Reads only the import sets, so a feature named for export alone is refused by the custom rule
// here.
bool GetJobsAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                    bool fIsList) const {
  ATTRIBUTE_FILTER_FEATURES_ONLY(AnswerForCapabilityIdentifier());
  return Decide(kroSettingIdWithContext, fIsList,
                IsAllowedByCustomFilter(kroSettingIdWithContext, m_oImportMemberFeatures, m_oImportJobLevelFeatures),
                &AttributeFilter::MayParticipateInImport);
}
