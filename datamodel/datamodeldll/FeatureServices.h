#pragma once
// The feature services of a model, as its clients hold them. This portion is
// the interface's root and the names of the enumerations its operations take;
// the operations themselves come with the data-model manager.
#include <cstdint>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"

class HUBMODEL_API FeatureServices {
 public:
  // How a validation enforces the features the capabilities require.
  enum EnforceRequiredFeaturesEnum : int32_t {
    ERF_DO_NOT_ENFORCE_REQUIRED_FEATURES = 1,
    ERF_IMMEDIATE_ENFORCEMENT_OF_REQUIRED_FEATURES = 2,
    ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES = 3,
  };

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
