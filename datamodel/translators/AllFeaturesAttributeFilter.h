#pragma once
// Lets every setting through, except Qtsy context features under the
// exclusive contexts mode; the features mode is always inclusive. Made for
// user preferences it keeps the secret features out of its exports.
#include "AttributeFilter.h"

class HUBMODEL_API AllFeaturesAttributeFilter : public AttributeFilter {
 public:
  AllFeaturesAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                             DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                             bool fNoFiltering, bool fKeepsSecretsOut = false);
  ~AllFeaturesAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  // Without secrets kept out or the exclusive contexts mode.
  bool AdmitsEveryExport() const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

 private:
  AllFeaturesAttributeFilter(const AllFeaturesAttributeFilter& kroOther);
  bool PassesContextTestOfFeature(const SettingIdentifier& kroSettingIdWithContext) const;
};
