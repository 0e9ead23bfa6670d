#pragma once
// The smart-card identity feature: the printer and product its start-of-document
// check works with. It is never handed to a model; as a data source it adds nothing.
#include <memory>

#include "CXString.h"
#include "DataSource.h"
#include "PlatformTypes.h"

class ProductData;
class WorkflowObject;

class CACVerticalFeature : public DataSource {
 public:
  CACVerticalFeature();
  ~CACVerticalFeature() override;
  CACVerticalFeature(const CACVerticalFeature&) = delete;
  CACVerticalFeature& operator=(const CACVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  HANDLE m_hPrinter;
  std::unique_ptr<ProductData> m_apoProductData;  // an empty product until bound
};
