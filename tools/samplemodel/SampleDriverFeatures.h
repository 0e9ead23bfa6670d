#pragma once
#include "DataSource.h"

// The driver's own job features that no device reports: the job's
// operation attributes its job ticket takes (the job's name, by default the
// document's, and the requesting user); on a printer learned from its
// device, which reports none of them, also the user's
// watermarks, the user-name override and the booklet switch (off).
class SampleDriverFeatures : public DataSource {
 public:
  explicit SampleDriverFeatures(bool fLearnedPrinter) : m_fLearnedPrinter(fLearnedPrinter) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  bool m_fLearnedPrinter;
};
