#pragma once
// Makes the attribute filters that translators and the settings store apply
// to a settings instance: one filter per purpose, with the caller's contexts
// and features modes. The data-model manager implements it.
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class AttributeFilter;

class HUBMODEL_API IAttributeFilterCreator {
 public:
  virtual ~IAttributeFilterCreator();
  // An owned new filter.
  virtual OdqUniquePtr<AttributeFilter> CreateAttributeFilter(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) = 0;

 protected:
  IAttributeFilterCreator() = default;
  IAttributeFilterCreator(const IAttributeFilterCreator&) = default;
  IAttributeFilterCreator& operator=(const IAttributeFilterCreator&) = default;
};
