#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: derives the range of the trim height (the trimmer's final height,
// the booklet's and the pad's) from the media edge the feed uses - that edge
// less 50 mm, at least 182 mm, to the edge less 12 mm - the trim positions'
// range and default, and a default height kept per media size once the
// user has set one. Limits are computed signed: nothing wraps round.
#include <map>
#include <memory>

#include "DataModelIds.h"
#include "DataSource.h"
#include "Dimension.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class ICapabilitiesIntegrator;

class PANELKIT_API UIBookletTwoSidedTrimCapabilitiesHandler : public DataSource, public IObserver {
 public:
  UIBookletTwoSidedTrimCapabilitiesHandler();
  ~UIBookletTwoSidedTrimCapabilitiesHandler() override;
  UIBookletTwoSidedTrimCapabilitiesHandler(const UIBookletTwoSidedTrimCapabilitiesHandler&) = delete;
  UIBookletTwoSidedTrimCapabilitiesHandler& operator=(const UIBookletTwoSidedTrimCapabilitiesHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The trim height's limits, in thousandths of a millimetre, for the media
  // edge the feed uses.
  static void CalculateTrimHeightLimits(long long llEdge, long long& rllMinimum, long long& rllMaximum);

 private:
  bool IsTrimHeightSupported();
  void AddTrimPositionCapabilities();
  bool readMedia(Dimension& roWidth, Dimension& roLength, bool& rfWidth);
  long long feedEdge(const Dimension& kroWidth, const Dimension& kroLength);
  void UpdateTrimHeightCapability(DataModelIds::FeatureChangeEnum eChange);
  void ApplySizeAdjustedTrimHeight();
  void rememberMediaWidth();

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  Dimension m_oLastMediaWidth;
  std::map<int, std::unique_ptr<Dimension>> m_mapSizeAdjustedDefaults;
};
