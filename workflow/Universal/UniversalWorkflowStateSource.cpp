/*
 * Feeds one stored state block into the model in two passes: the whole block first, then its
 * current-settings name space alone. Both passes read m_bufState and write straight to m_roModel,
 * leaving the integrator and services they are handed unused.
 */
#include "UniversalWorkflowStateSource.h"

#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesRawList.h"
#include "AttributeTranslator.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "JobLevelMediaSizeHandler.h"

namespace DM = DataModelIds;

// The model is held by reference, so it must outlive this source.
UniversalWorkflowStateSource::UniversalWorkflowStateSource(const ByteBuffer& krbufState,
                                                           DataModelManager& roModel)
    : m_bufState(krbufState),
      m_roModel(roModel),
      m_apoMediaSizeHandler(std::make_unique<JobLevelMediaSizeHandler>()) {}

// Defaulted here because the header only forward-declares JobLevelMediaSizeHandler, and unique_ptr
// needs the complete type to delete it.
UniversalWorkflowStateSource::~UniversalWorkflowStateSource() = default;

void UniversalWorkflowStateSource::ProvideAdditionalDataSourceObjects(
    std::vector<DataSource*>& rvpoAdditionalSources) {
  // Lends a raw pointer; the unique_ptr keeps ownership, so the receiver must not delete it.
  rvpoAdditionalSources.push_back(m_apoMediaSizeHandler.get());
}

void UniversalWorkflowStateSource::IntegrateSourceData(SourceDataIntegratorInterfaces&) {
  // The current settings it imports too are replaced by the defaults later
  // in start-up; UpdateCurrentSettings brings them back.
  m_roModel.ImportDataModelState(m_bufState, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                 AttributeTranslator::E_ACTION_REPLACE, DM::FPE_ALL_FEATURES,
                                 DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
}

void UniversalWorkflowStateSource::UpdateCurrentSettings(FeatureServices&) {
  const AttributeBytesNameSpaces koNameSpaces(m_bufState, nullptr);
  const AttributeBytesNameSpacesId koCurrent(DM::SETTINGS_CURRENT);
  // A state without this name space leaves the current settings as start-up set them, rather than
  // running a replacing import with an empty list.
  if (!koNameSpaces.Exists(koCurrent)) return;
  AttributeBytesRawList oCurrent;
  koNameSpaces.GetNameSpaceAttributes(koCurrent, oCurrent);
  m_roModel.ImportCurrentSettingsState(oCurrent, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                       AttributeTranslator::E_ACTION_REPLACE, DM::FPE_ALL_FEATURES,
                                       DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
}
