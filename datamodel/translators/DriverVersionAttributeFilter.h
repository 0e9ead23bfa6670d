#pragma once
// Lets through the driver-version attributes of one kind of driver data and
// everything below them; capability identifiers are judged alike.
#include "AttributeFilter.h"
#include "DriverVersionAttributes.h"

class HUBMODEL_API DriverVersionAttributeFilter : public AttributeFilter {
 public:
  DriverVersionAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                               DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                               DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures,
                               DriverVersionAttributes::KindOfDriverDataEnum eKindOfDriverData);
  ~DriverVersionAttributeFilter() override;
  bool MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  bool MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext, bool fIsList) const override;
  OdqUniquePtr<AttributeFilter> Clone() const override;
  void Dump() const override {}

  // A document translator sets its own kind before it collects the
  // version information of what it imports.
  DriverVersionAttributes::KindOfDriverDataEnum m_eKindOfDriverData;

 private:
  DriverVersionAttributeFilter(const DriverVersionAttributeFilter& kroOther);
  bool Participates(const SettingIdentifier& kroSettingIdWithContext, bool fIsList,
                    ParticipationTest pfnSameTest) const;
};
