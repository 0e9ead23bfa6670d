#pragma once
// Brings settings imported from outside the model (attribute bytes, job
// tickets) written by an older driver into the present feature set: replaced
// features, renamed values, members moved into new collections. A member
// data source of the data-model manager, always the last of its list.
//
// It registers as an upgrade observer of the current and the default
// settings, so it hears, once per import and in one bundle, of exactly the
// settings that import wrote. Most rules run as their settings are met;
// colour, deprecated trays and scaling run after the walk, in that order.
// No rule clears the old setting: it keeps its imported value. Its own
// writes are ordinary changes and do not come back to it. Nothing survives
// from one import to the next.
#include <set>
#include <vector>

#include "DataModelIds.h"
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ListOfFeaturesRef;
class SettingIdentifier;
class UpgradeServices;

class HUBMODEL_API UpgradeImportedDataHandler : public DataSource, public IObserver {
 public:
  UpgradeImportedDataHandler();
  ~UpgradeImportedDataHandler() override;
  UpgradeImportedDataHandler(const UpgradeImportedDataHandler&) = delete;
  UpgradeImportedDataHandler& operator=(const UpgradeImportedDataHandler&) = delete;

  // DataSource: the upgrade registrations of the defaults, then of the
  // current settings; the two save steps keep the model's interfaces.
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
      SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void SaveFeatureServicesReferenceForUpgradeHandling(FeatureServices& roFeatureServices) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // IObserver: the upgrade of one import, its changes reported to the
  // model's observers together after it; a notification that is not a
  // bundle changes nothing.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  // The features of the colour rule that one import wrote, by number.
  typedef std::set<int32_t> ColorFeatureSet;

  // The rules for what one import wrote.
  void UpgradeOneImport(const INotification& kroNotification);
  // The 18 registrations, for one settings instance.
  void RegisterForUpgrades(DataModelObserverInterfaces& roObserverInterfaces,
                           DataModelIds::SettingsEnum eInstance);
  // The model's interface for the instance's settings is known; reported
  // when it is not.
  bool CanReach(DataModelIds::SettingsEnum eInstance) const;
  // The "kvnd-job" collection of the instance's settings (CanReach first).
  ListOfFeaturesRef RootOf(DataModelIds::SettingsEnum eInstance);

  void ProcessColorUpgradeInParticularSettings(UpgradeServices& roUpgradeServices,
                                               const ColorFeatureSet& kroImported, ListOfFeaturesRef& roRoot);
  void ProcessInputTrayUpgradeInParticularSettings(const std::vector<SettingIdentifier>& krvImported,
                                                   ListOfFeaturesRef& roRoot);
  void ProcessJobSheetUpgradeInParticularSettings(ListOfFeaturesRef& roRoot);
  void ProcessDraftModeUpgradeInParticularSettings(ListOfFeaturesRef& roRoot);
  void ProcessPersonalSavedAndPrintUpgradeInParticularSettings(ListOfFeaturesRef& roRoot);
  void ProcessBlackEnhancementUpgradeInParticularSettings(ListOfFeaturesRef& roRoot);
  void ProcessEdgeEnhancementUpgradeInParticularSettings(ListOfFeaturesRef& roRoot);
  void ProcessColorTrappingUpgradeInParticularSettings(ListOfFeaturesRef& roRoot);
  void ProcessFinishingBindingEdgeUpgradeInParticularSettings(ListOfFeaturesRef& roRoot);
  void ProcessFeedEdgeUpgradeInParticularSettings(ListOfFeaturesRef& roRoot);
  void ProcessScalingAndFitToSizeInParticularSettings(ListOfFeaturesRef& roRoot);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
};
