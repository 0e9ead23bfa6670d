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

  // The UI plug-in's start-of-document step (its build alone has it): asks
  // for the job's secure-print passcode (kind 0), the job-type save details
  // (1) or the saved-job details (2) when the device's rules want it, stores
  // the answers as client job data and remembers a new passcode. A side job
  // is never asked. False when the user cancelled or could not be asked.
  // hDc may be -1 (the printer handle stands in).
  bool Handle_STARTDOCPOST(HANDLE hDc, DWORD dwJobId, bool fInteractive, int iPromptKind);

  HANDLE m_hPrinter;
  std::unique_ptr<ProductData> m_apoProductData;  // an empty product until bound
  WorkflowObject* m_pWorkflow;
};
