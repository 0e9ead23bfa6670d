#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: derives the range of the booklet trim width from the media
// length (half the length less 20 mm to half less 2 mm) and a default of
// half less 8 mm, kept per media size once the user has set a width and
// applied when all settings return to their defaults. Limits are computed
// signed: a bound below 0 becomes 0.
#include <map>
#include <memory>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class Dimension;
class ICapabilitiesIntegrator;

class PANELKIT_API UIBookletTrimWidthCapabilitiesHandler : public DataSource, public IObserver {
 public:
  UIBookletTrimWidthCapabilitiesHandler();
  ~UIBookletTrimWidthCapabilitiesHandler() override;
  UIBookletTrimWidthCapabilitiesHandler(const UIBookletTrimWidthCapabilitiesHandler&) = delete;
  UIBookletTrimWidthCapabilitiesHandler& operator=(const UIBookletTrimWidthCapabilitiesHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The trim width's limits and default for a media length, in thousandths
  // of a millimetre.
  static void CalculateTrimWidthLimits(long long llLength, long long& rllMinimum, long long& rllMaximum, long long& rllDefault);

 private:
  bool isTrimWidthSupported();
  void UpdateTrimWidthCapability();
  void ApplySizeAdjustedTrimWidth();

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  std::map<int, std::unique_ptr<Dimension>> m_mapSizeAdjustedDefaults;
};
