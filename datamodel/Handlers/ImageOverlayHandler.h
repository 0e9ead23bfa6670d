#pragma once
// Offers the image overlays stored for the printer ("image-overlay-database")
// as the names of "kvnd-ui-image-overlay-name", and applies a chosen overlay
// to its context: its name, merge method and save type go into the
// context's "image-overlay", and a tray or media type chosen afterwards
// drops the overlay again. A member data source of the data-model manager.
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class SettingIdentifier;
class ValueId;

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

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  // Once, from the defaults: the names of the database become the supported overlay names.
  void UpdateOverlayNameCapabilityFromDatabase();
  // P is the context of the changed name, C of the changed collection.
  void ProcessOverlayNameChange(const SettingIdentifier& kroContext);
  void ApplyOverlayFromDatabase(const SettingIdentifier& kroContext, const ValueId& kroName);
  void ProcessOverlaySaveNameChange(const SettingIdentifier& kroOverlay);
  void ProcessTrayOrMediaTypeChange(const SettingIdentifier& kroParent);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  // The overlay names have been offered.
  bool m_fOverlayNamesOffered = false;
};
