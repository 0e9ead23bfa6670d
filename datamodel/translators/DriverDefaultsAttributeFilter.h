#pragma once
// Lets through the features that the driver defaults fully govern, for one
// data-model mode. Features only.
// Secret features never leave through it.

#include "AttributeFilter.h"

class HUBMODEL_API DriverDefaultsAttributeFilter : public AttributeFilter {
 public:
  DriverDefaultsAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures,
                                DataModelIds::DataModelModeEnum eDataModelMode);
  ~DriverDefaultsAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}
  DataModelIds::DataModelModeEnum GetDataModelMode() const { return m_eDataModelMode; }

 private:
  DriverDefaultsAttributeFilter(const DriverDefaultsAttributeFilter& kroOther);

  DataModelIds::DataModelModeEnum m_eDataModelMode;
};
