#pragma once
// The secure print feature. As a data source it adds nothing to a model yet.
#include "DataSource.h"

class AdvSecurePrintVerticalFeature : public DataSource {
 public:
  AdvSecurePrintVerticalFeature();
  ~AdvSecurePrintVerticalFeature() override;
  AdvSecurePrintVerticalFeature(const AdvSecurePrintVerticalFeature&) = delete;
  AdvSecurePrintVerticalFeature& operator=(const AdvSecurePrintVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
};
