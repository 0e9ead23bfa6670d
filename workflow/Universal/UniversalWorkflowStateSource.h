#pragma once
// The printer's stored model state as a data source: it brings the device
// data that only the state holds (what the workflow learned from the device
// when it stored the state) into a model that is built from data sources,
// so that other sources (the property sheets' own) can join it. It goes
// first: the sources after it add to, or refine, what it brought. It brings
// the job-level media size handler along, so that the sheets' model keeps
// the job's three paper sizes in step as a whole model does: a document
// size picked in the sheets is the paper's too.
#include <memory>

#include "ByteBuffer.h"
#include "DataSource.h"

class DataModelManager;
class JobLevelMediaSizeHandler;

class UniversalWorkflowStateSource final : public DataSource {
 public:
  // The model it fills must be the one the source is handed to.
  UniversalWorkflowStateSource(const ByteBuffer& krbufState, DataModelManager& roModel);
  ~UniversalWorkflowStateSource() override;

  // The media size handler, which lives as long as this source.
  void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoAdditionalSources) override;

  // Capabilities and every kind of defaults from the state. A block that is
  // not a model state throws before anything changes.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegrator) override;
  // The stored current settings again: start-up made the current settings
  // the defaults in between.
  void UpdateCurrentSettings(FeatureServices& roServices) override;

 private:
  ByteBuffer m_bufState;
  DataModelManager& m_roModel;
  std::unique_ptr<JobLevelMediaSizeHandler> m_apoMediaSizeHandler;
};
