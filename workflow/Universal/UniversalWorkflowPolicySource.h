#pragma once
// What the administrator enforces for every job (the common configuration's
// "EnforcedSetting" entries) as constraints of the model: each holds its
// setting at the enforced value, whatever a DEVMODE or a user asks, and
// greys its controls with the reason in the user's language, as the
// device's restrictions are shown. An "EnforcedDefault" is no constraint:
// the user may change it. The entries are read as the model integrates its
// sources; a value the printer does not offer adds nothing.
#include "DataSource.h"

class UniversalWorkflow;

class UniversalWorkflowPolicySource final : public DataSource {
 public:
  // The workflow reads the configuration; it outlives the source.
  explicit UniversalWorkflowPolicySource(UniversalWorkflow& roWorkflow);

  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegrator) override;
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  UniversalWorkflow& m_roWorkflow;
};
