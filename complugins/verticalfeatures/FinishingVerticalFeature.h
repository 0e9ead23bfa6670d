#pragma once
// The finishing feature. As a data source it adds nothing to a model yet.
#include "DataSource.h"

class FinishingVerticalFeature : public DataSource {
 public:
  FinishingVerticalFeature();
  ~FinishingVerticalFeature() override;
  FinishingVerticalFeature(const FinishingVerticalFeature&) = delete;
  FinishingVerticalFeature& operator=(const FinishingVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
};
