#pragma once
// Lets through the features stored in the DEVMODE: saved ones on export,
// loaded ones on import. Features only. Its fixed list names the features
// the DEVMODE code handles by hand.
// Secret features never leave through it.
#include <set>

#include "AttributeFilter.h"

class HUBMODEL_API DevModeAttributeFilter : public AttributeFilter {
 public:
  DevModeAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                         DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                         DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  ~DevModeAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  // The leaf feature (kvnd-job for the root) is one the filter names itself.
  bool IsInFixedFeatureList(const SettingIdentifier& kroSettingIdWithContext) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

 private:
  DevModeAttributeFilter(const DevModeAttributeFilter& kroOther);
  static bool IsDevModeParticipation(const SettingIdentifier& kroSettingIdWithContext,
                                     DataModelIds::DevmodeParticipationEnum eOneWay);

  std::set<DataModelIds::tagFeatureEnum> m_oFixedFeatureList;
};
