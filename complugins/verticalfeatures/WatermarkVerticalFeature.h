#pragma once
// The watermark job feature. As a data source it adds nothing to a model yet.
#include "DataSource.h"

class WatermarkVerticalFeature : public DataSource {
 public:
  WatermarkVerticalFeature();
  ~WatermarkVerticalFeature() override;
  WatermarkVerticalFeature(const WatermarkVerticalFeature&) = delete;
  WatermarkVerticalFeature& operator=(const WatermarkVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
};
