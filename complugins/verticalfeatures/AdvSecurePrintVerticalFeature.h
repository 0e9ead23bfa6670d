#pragma once
// The secure print feature: the printer, product and workflow object its
// print-time prompts work with. As a data source it adds nothing to a model yet.
#include <memory>

#include "CXString.h"
#include "DataSource.h"
#include "PlatformTypes.h"

class ProductData;
class WorkflowObject;

class AdvSecurePrintVerticalFeature : public DataSource {
 public:
  AdvSecurePrintVerticalFeature();
  ~AdvSecurePrintVerticalFeature() override;
  AdvSecurePrintVerticalFeature(const AdvSecurePrintVerticalFeature&) = delete;
  AdvSecurePrintVerticalFeature& operator=(const AdvSecurePrintVerticalFeature&) = delete;

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // Binds the feature to the printer, a copy of the product data and the
  // workflow plug-in object (not owned); a null workflow object is a failed
  // check and stays null.
  void Initialize(HANDLE hPrinter, const ProductData& kroProductData, WorkflowObject* pWorkflow);

  HANDLE m_hPrinter;
  std::unique_ptr<ProductData> m_apoProductData;  // an empty product until bound
  WorkflowObject* m_pWorkflow;
};
