#include "MediaWeightHandler.h"

#include "SourceDataIntegratorInterfaces.h"

MediaWeightHandler::MediaWeightHandler(ProductStringLoader& roProductStringLoader)
    : m_roProductStringLoader(roProductStringLoader) {}

MediaWeightHandler::~MediaWeightHandler() = default;

void MediaWeightHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {}

void MediaWeightHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  // The clone of the nested weights comes with the media-weight work.
}

void MediaWeightHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // The registration on the product code comes with the media-weight work.
}

void MediaWeightHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void MediaWeightHandler::ProcessNotification(const INotification&, unsigned int) {
  // The weight synchronisation comes with the media-weight work; nothing registers yet.
}
