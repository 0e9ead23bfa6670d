#pragma once
// Lets through the features kept in saved settings, for one data-model mode.
// Features only.
// Secret features never leave through it.
#include <set>

#include "AttributeFilter.h"

class HUBMODEL_API SavedSettingsAttributeFilter : public AttributeFilter {
 public:
  SavedSettingsAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                               DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                               DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures,
                               DataModelIds::DataModelModeEnum eDataModelMode);
  ~SavedSettingsAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  // The leaf feature (kvnd-job for the root) is one the filter names itself.
  bool IsInFixedFeatureList(const SettingIdentifier& kroSettingIdWithContext) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}
  DataModelIds::DataModelModeEnum GetDataModelMode() const { return m_eDataModelMode; }

 private:
  SavedSettingsAttributeFilter(const SavedSettingsAttributeFilter& kroOther);

  DataModelIds::DataModelModeEnum m_eDataModelMode;
  std::set<DataModelIds::tagFeatureEnum> m_oFixedFeatureList;
};
