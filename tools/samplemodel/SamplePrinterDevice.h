#pragma once
// What the sample printer tells its model about itself, as the device data of
// a real product would: copies, collation, two-sided printing, four input
// trays, Letter and A4 in each of the media collections the plug-ins look at,
// and three resolutions; by default one copy, uncollated, one-sided,
// 600 x 600. It keeps no state.
#include "DataSource.h"

class SamplePrinterDevice : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// The driver's own job features that no device reports: the job's
// operation attributes its job ticket takes (the job's name, by default the
// document's, and the requesting user); on a printer learned from its
// device, where the sample device declares nothing, also the user's
// watermarks, the user-name override and the booklet switch (off).
class SampleDriverFeatures : public DataSource {
 public:
  explicit SampleDriverFeatures(bool fLearnedPrinter) : m_fLearnedPrinter(fLearnedPrinter) {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  bool m_fLearnedPrinter;
};

// What the main job's document printer adds to the sample device: its media
// types (plain paper, transparencies, labels) in each media collection, and
// the driver's own job features.
class SampleDocumentPrinterDevice : public DataSource {
 public:
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices&) override {}

 private:
  SampleDriverFeatures m_oDriver{false};
};
