#pragma once
// The printer's own name as the model's kvnd-printer-name: the one value,
// named and shown as the printer is, supported and the default. No device
// and no product file knows the name the printer was installed under; every
// reader of the feature (the about box, the per-printer stores, the status
// monitor's launch) takes the current value's display string for it. A
// printer without a name (no handle) adds nothing.
#include "CXString.h"
#include "DataSource.h"

class UniversalWorkflowPrinterNameSource final : public DataSource {
 public:
  // The name is the workflow's, read when the model integrates its sources.
  explicit UniversalWorkflowPrinterNameSource(const CXString& krcsPrinterName);

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegrator) override;
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  const CXString& m_krcsPrinterName;
};
