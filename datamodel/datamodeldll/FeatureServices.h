#pragma once
// The feature services of a model, as its clients hold them: the observer
// interfaces data sources receive, and the names of the enumerations the
// feature operations take.
#include <cstdint>

#include "CXString.h"
#include "DataModelIds.h"
#include "DataModelObserverInterfaces.h"
#include "HubmodelExport.h"

class HUBMODEL_API FeatureServices : public DataModelObserverInterfaces {
 public:
  // How a validation enforces the features the capabilities require.
  enum EnforceRequiredFeaturesEnum : int32_t {
    ERF_DO_NOT_ENFORCE_REQUIRED_FEATURES = 1,
    ERF_IMMEDIATE_ENFORCEMENT_OF_REQUIRED_FEATURES = 2,
    ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES = 3,
  };

  FeatureServices() = default;
  ~FeatureServices() override;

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
