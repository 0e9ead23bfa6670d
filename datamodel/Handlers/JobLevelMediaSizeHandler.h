#pragma once
// Keeps the job's three paper sizes in step: the job-level size
// ("media-col"/"kvnd-media-size-option"), the size the application asked for
// ("kvnd-application-col"/...) and the size the output is produced on
// ("kvnd-effective-col"/...). While the user does not ask to keep an output
// size the effective size follows the application's; after saved settings
// were imported the effective size and its dimensions are the application's
// again. Holds nothing but the model's interfaces; made by the handler
// controller and never unregisters.
#include <set>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "SettingIdentifier.h"

class DataModelFeatureServices;
class ICapabilitiesIntegrator;

class HUBMODEL_API JobLevelMediaSizeHandler : public IObserver, public DataSource {
 public:
  JobLevelMediaSizeHandler();
  ~JobLevelMediaSizeHandler() override;
  JobLevelMediaSizeHandler(const JobLevelMediaSizeHandler&) = delete;
  JobLevelMediaSizeHandler& operator=(const JobLevelMediaSizeHandler&) = delete;

  // IObserver: the saved-settings event restores the output size; a bundle at
  // the delayed priority lets the effective size follow the application's,
  // any other bundle synchronises the three sizes.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

 private:
  void FollowApplicationMediaSize(const SettingIdentifier& kroApplicationSize);
  void SynchronizeMediaSizeOptions(const std::set<SettingIdentifier>& krsetChanged);
  void RestoreOutputSizeAfterSavedSettingsImport();
  // The current settings, null (after a report) before UpdateCurrentSettings.
  DataModelFeatureServices* GetCurrentSettings() const;

  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
