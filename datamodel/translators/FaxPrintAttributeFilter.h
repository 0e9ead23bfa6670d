#pragma once
// Lets through the fax features printed in the job ticket: the leaf feature
// is one of the filter's own set (at any depth) and the model prints it with
// its capabilities considered. Features only.
#include <set>

#include "AttributeFilter.h"

class HUBMODEL_API FaxPrintAttributeFilter : public AttributeFilter {
 public:
  FaxPrintAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                          DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                          DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  ~FaxPrintAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

 private:
  FaxPrintAttributeFilter(const FaxPrintAttributeFilter& kroOther);
  bool Participates(const SettingIdentifier& kroSettingIdWithContext, bool fIsList,
                    ParticipationTest pfnSameTest) const;

  std::set<DataModelIds::tagFeatureEnum> m_oFaxFeatures;
};
