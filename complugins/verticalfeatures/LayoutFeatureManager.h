#pragma once
// The layout job features (pages per sheet, booklet, scaling). As a data source it adds nothing
// to a model yet.
#include "DataSource.h"

class LayoutFeatureManager : public DataSource {
 public:
  LayoutFeatureManager();
  ~LayoutFeatureManager() override;
  LayoutFeatureManager(const LayoutFeatureManager&) = delete;
  LayoutFeatureManager& operator=(const LayoutFeatureManager&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
};
