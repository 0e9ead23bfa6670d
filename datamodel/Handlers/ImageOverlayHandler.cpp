#include "ImageOverlayHandler.h"

ImageOverlayHandler::ImageOverlayHandler() = default;

ImageOverlayHandler::~ImageOverlayHandler() = default;

void ImageOverlayHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces&) {
  // The registration on the overlay database of the defaults comes with the image-overlay work.
}

void ImageOverlayHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void ImageOverlayHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // The four current-settings registrations come with the image-overlay work.
}

void ImageOverlayHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void ImageOverlayHandler::ProcessNotification(const INotification&, unsigned int) {
  // The overlay work comes with the image-overlay handler; nothing registers yet.
}
