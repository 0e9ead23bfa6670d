#pragma once
// The settings validator's filter: selects the features whose capabilities
// are not validated. Features only (a capability identifier is reported and
// refused in both modes); no list is a managed parent for it.
#include "AttributeFilter.h"

class HUBMODEL_API SettingsValidationAttributeFilter : public AttributeFilter {
 public:
  SettingsValidationAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                    DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                    DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  ~SettingsValidationAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool IsManagedParentToUnspecifyIfNotFound(const SettingIdentifier&) const override { return false; }
  bool IsManagedParentToResetToDefaults(const SettingIdentifier&) const override { return false; }
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

 private:
  SettingsValidationAttributeFilter(const SettingsValidationAttributeFilter& kroOther);
  bool Participates(const SettingIdentifier& kroSettingIdWithContext, bool fIsList,
                    ParticipationTest pfnSameTest) const;
};
