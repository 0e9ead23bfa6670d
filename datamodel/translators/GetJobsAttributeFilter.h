#pragma once
// Lets through what a job query carries: the job-level features its creator
// names, when they stand at the top of the tree, and, inside the list of
// collections "job-object-attributes", the member features it names (only
// Qtsy-defined settings, the root and that list itself always). The creator
// fills the four sets before handing the filter to a translator. Features
// only.
#include <set>

#include "AttributeFilter.h"
#include "FeatureId.h"
#include "SettingIdentifier.h"

class HUBMODEL_API GetJobsAttributeFilter : public AttributeFilter {
 public:
  typedef std::set<FeatureId> FeatureIdSet;  // ordered by feature number

  GetJobsAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                         DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                         DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  ~GetJobsAttributeFilter() override;

  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

  // The job-query rule for one direction's sets. A job-level feature that is
  // not Qtsy-defined is reported and let through all the same.
  bool IsAllowedByCustomFilter(const SettingIdentifier& kroSettingIdWithContext, const FeatureIdSet& kroMemberSet,
                               const FeatureIdSet& kroJobLevelSet) const;

  // Filled by the creator: the features allowed inside job-object-attributes,
  // and the top-level features allowed by themselves.
  FeatureIdSet m_oExportMemberFeatures;
  FeatureIdSet m_oImportMemberFeatures;
  FeatureIdSet m_oExportJobLevelFeatures;
  FeatureIdSet m_oImportJobLevelFeatures;

 private:
  GetJobsAttributeFilter(const GetJobsAttributeFilter& kroOther);

  SettingIdentifier m_oRootSettingIdWithContext;
  SettingIdentifier m_oJobObjectAttributesSettingIdWithContext;
  FeatureId m_oJobObjectAttributesFeatureId;
};
