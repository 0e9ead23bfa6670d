#pragma once
// Lets through the settings of context-based restrictions: the restrictions
// list, the web-link restrictions and the restrictions' driver-version
// attributes. Capability identifiers are judged by the same rule.

#include "AttributeFilter.h"

class HUBMODEL_API CbrAttributeFilter : public AttributeFilter {
 public:
  CbrAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                     DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                     DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  ~CbrAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

 private:
  CbrAttributeFilter(const CbrAttributeFilter& kroOther);
};
