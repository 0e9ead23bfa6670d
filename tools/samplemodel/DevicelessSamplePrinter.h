#pragma once
// A sample printer with no device: what its model would learn from a device,
// declared in code instead, for the tests, tools and benchmarks that build a
// model without one (the main job's printers are learned from their device).
// Copies, collation, two-sided printing, four input trays, Letter and A4 in
// each of the media collections the plug-ins look at, and three resolutions;
// by default one copy, uncollated, one-sided, 600 x 600. It keeps no state.
#include "DataSource.h"
#include "DriverJobFeatures.h"

class DevicelessSamplePrinter : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// What a deviceless document printer adds to the deviceless sample printer:
// its media types (plain paper, transparencies, labels) in each media
// collection, and the driver's own job features (which a workflow's model
// has from the workflow's sources too).
class DevicelessDocumentPrinter : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  DriverJobFeatures m_oDriver;
};
