#pragma once
// Lets through the background-form settings of the first form: the filter's
// set of whole identifiers (the root list, "forms-col" and its item 0 with
// four of its members, and two settings beside it). Features only.
#include "AttributeFilter.h"
#include "SetOfSettingIds.h"

class HUBMODEL_API UsedBackgroundFormAttributeFilter : public AttributeFilter {
 public:
  UsedBackgroundFormAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                    DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                    DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  ~UsedBackgroundFormAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

 private:
  UsedBackgroundFormAttributeFilter(const UsedBackgroundFormAttributeFilter& kroOther);
  bool Participates(const SettingIdentifier& kroSettingIdWithContext, bool fIsList,
                    ParticipationTest pfnSameTest) const;

  SetOfSettingIds m_oUsedBackgroundFormSettings;
};
