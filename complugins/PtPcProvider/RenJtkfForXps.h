#pragma once
// The rendering base of an XPS job: an XPS job does not pass through the
// PostScript rendering plug-in, so the print ticket provider generates its
// job ticket through this object. It contributes no data sources and owns
// the application feature services it makes once for the job.
#include "RenBase.h"

class ApplicationFeatureServices;

class RenJtkfForXps : public RenBase {
 public:
  explicit RenJtkfForXps(IPrintCoreHelper* pCoreHelper);
  ~RenJtkfForXps() override;

  void ProvideDataSources(DataSourceVector& rvDataSources) override;
  // Meaningless for XPS: reported as unreachable, E_NOTIMPL.
  HRESULT ProcessVerticalFeaturesRequiringJobRedirection() override;
  // Made once per object from the printer's workflow (bound on first use),
  // without device capabilities; asked on another thread than the creator's,
  // the object is reported and handed out all the same.
  ApplicationFeatureServices* GetApplicationFeatureServices(HANDLE hPrinter, DEVMODEW* pPublicDevmode) override;

  // The workflow of the job's printer, for its product data.
  WorkflowObject& GetWorkflowWrapper() { return m_oWorkflowWrapper; }

 private:
  ApplicationFeatureServices* m_poApplicationFeatureServices;
};
