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

  // The UI plug-in's start-of-document check (its build alone has it): true
  // unless the smart-card readers cannot be listed once a smart-card context
  // exists; then the user learns why (when a window may be shown) and the
  // caller cancels the job.
  bool Handle_STARTDOCPOST(HANDLE hDc, bool fInteractive);

  HANDLE m_hPrinter;
  std::unique_ptr<ProductData> m_apoProductData;  // an empty product until bound
};
