#pragma once
// The job accounting feature. As a data source it adds nothing to a model yet.
#include "DataSource.h"

class JobAccountingVerticalFeature : public DataSource {
 public:
  JobAccountingVerticalFeature();
  ~JobAccountingVerticalFeature() override;
  JobAccountingVerticalFeature(const JobAccountingVerticalFeature&) = delete;
  JobAccountingVerticalFeature& operator=(const JobAccountingVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
};
