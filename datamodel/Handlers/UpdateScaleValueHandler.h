#pragma once
// Keeps the automatic scale percentage ("kvnd-scaling-fit-to") right while
// automatic scaling ("kvnd-fit-force-to-page" = "auto-scale") is chosen: the
// percentage that fits the application's page on the printed (effective)
// page, the smaller of the width and length ratios of the two page sizes,
// limited by the largest scale the model allows. One bundle of changes
// recalculates at most once. A scale that comes out at 0 or less (a page
// side of 0) is reported and never stored: the setting keeps its value.
// Created and owned by the handler controller.
#include <cstdint>
#include <memory>
#include <set>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "SettingIdentifier.h"

class ApplicationFeatureServicesBase;

class HUBMODEL_API UpdateScaleValueHandler : public IObserver, public DataSource {
 public:
  explicit UpdateScaleValueHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase);
  ~UpdateScaleValueHandler() override;
  UpdateScaleValueHandler(const UpdateScaleValueHandler&) = delete;
  UpdateScaleValueHandler& operator=(const UpdateScaleValueHandler&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  typedef std::set<SettingIdentifier> ChangedFeatures;

  static bool IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature);
  void ProcessChangedFeatures(std::shared_ptr<ChangedFeatures> shpoChanged);
  void UpdateScaleValue();
  int32_t CalculateAutoScale();

  FeatureServices* m_pFeatureServices = nullptr;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
};
