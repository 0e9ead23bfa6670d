#pragma once
// The smart-card identity feature. It is never handed to a model; as a data source it adds
// nothing yet.
#include "DataSource.h"

class CACVerticalFeature : public DataSource {
 public:
  CACVerticalFeature();
  ~CACVerticalFeature() override;
  CACVerticalFeature(const CACVerticalFeature&) = delete;
  CACVerticalFeature& operator=(const CACVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
};
