#pragma once
// The feature services of a model, as its clients hold them. This portion is
// the interface's root and the names of the enumerations its operations take;
// the operations themselves come with the data-model manager.
#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"

class HUBMODEL_API FeatureServices {
 public:
  FeatureServices() = default;
  virtual ~FeatureServices();

  // The enumerator's name; "UNKNOWN!" after a report for any other value.
  static CXString GetDebugDisplayStringForFilterMeaning(DataModelIds::IncludeOrExcludeFeaturesEnum eValue);
  static CXString GetDebugDisplayStringForContextFilter(DataModelIds::IncludeOrExcludeContextsEnum eValue);
  static CXString GetDebugDisplayStringForQtsyDefinedFlagEnum(DataModelIds::QtsyDefinedFlagEnum eValue);
  static CXString GetDebugDisplayStringForParticipatingFeatures(
      DataModelIds::FeaturesParticipatingInFormatEnum eValue);

 protected:
  FeatureServices(const FeatureServices&) = default;
  FeatureServices& operator=(const FeatureServices&) = default;
};
