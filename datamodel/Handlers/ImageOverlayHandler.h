#pragma once
// Offers the image overlays stored for the printer ("image-overlay-database")
// as the names of "kvnd-ui-image-overlay-name", and applies a chosen overlay
// to its context. A member data source of the data-model manager. This
// portion keeps the model's interfaces; the registrations and the overlay
// work come with the image-overlay handler.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class HUBMODEL_API ImageOverlayHandler : public DataSource, public IObserver {
 public:
  ImageOverlayHandler();
  ~ImageOverlayHandler() override;
  ImageOverlayHandler(const ImageOverlayHandler&) = delete;
  ImageOverlayHandler& operator=(const ImageOverlayHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  // The overlay names have been offered.
  [[maybe_unused]] bool m_fOverlayNamesOffered = false;
};
