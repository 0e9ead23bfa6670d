#pragma once
// The filter factory the data-model manager owns: the purpose picks the
// filter class and its fixed arguments; the model's mode stands in for the
// purposes "for the model's mode". Every call gives a new filter, never an
// empty pointer; a purpose it cannot serve is reported and gets the
// all-features filter without filtering. Filters of stored purposes keep the
// secret features out of their exports, user preferences included (so that
// filter is not a no-filtering one).
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "IAttributeFilterCreator.h"

class FeaturePolicies;

class HUBMODEL_API AttributeFilterCreator : public IAttributeFilterCreator {
 public:
  // The policies belong to the model and outlive the creator and its filters.
  AttributeFilterCreator(const FeaturePolicies& kroFeaturePolicies,
                         DataModelIds::DataModelModeEnum eDataModelMode);
  ~AttributeFilterCreator() override;

  OdqUniquePtr<AttributeFilter> CreateAttributeFilter(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) override;

  DataModelIds::DataModelModeEnum GetDataModelMode() const { return m_eDataModelMode; }

 private:
  const FeaturePolicies& m_kroFeaturePolicies;
  DataModelIds::DataModelModeEnum m_eDataModelMode;
};
