#pragma once
#include "DataSource.h"

// The driver's own job features, which no device reports and every printer
// of the driver has: the job's operation attributes its job ticket takes
// (the job's name, by default the document's, and the requesting user), the
// user's watermarks, the user-name override and the booklet switch (off).
class DriverJobFeatures : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices&) override {}
};
