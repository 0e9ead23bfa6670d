#pragma once
// Lets through the features of the user's or the printer's stock list.
// Features only; no list is a managed parent for it. A participation outside
// the enumeration is reported and kept.
#include "AttributeFilter.h"

class HUBMODEL_API StockListAttributeFilter : public AttributeFilter {
 public:
  StockListAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                           DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                           DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures,
                           DataModelIds::StockListParticipateEnum eStockListParticipate);
  ~StockListAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool IsManagedParentToUnspecifyIfNotFound(const SettingIdentifier&) const override { return false; }
  bool IsManagedParentToResetToDefaults(const SettingIdentifier&) const override { return false; }
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

 private:
  StockListAttributeFilter(const StockListAttributeFilter& kroOther);
  bool Participates(const SettingIdentifier& kroSettingIdWithContext, bool fIsList,
                    ParticipationTest pfnSameTest) const;

  DataModelIds::StockListParticipateEnum m_eStockListParticipate;
};
