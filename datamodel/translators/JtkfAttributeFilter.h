#pragma once
// Lets through the features of the job ticket: as a file (217: the features
// the ticket exports or imports; secret features never leave) or as printed
// (218: printed with the capabilities considered). Features only. Any
// other purpose is reported and taken as 218.
#include "AttributeFilter.h"

class HUBMODEL_API JtkfAttributeFilter : public AttributeFilter {
 public:
  JtkfAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures,
                      DataModelIds::FeaturesParticipatingInFormatEnum epfeParticipatingFeatures);
  ~JtkfAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}
  DataModelIds::FeaturesParticipatingInFormatEnum GetParticipatingFeatures() const {
    return m_epfeParticipatingFeatures;
  }

 private:
  JtkfAttributeFilter(const JtkfAttributeFilter& kroOther);

  DataModelIds::FeaturesParticipatingInFormatEnum m_epfeParticipatingFeatures;
};
