#pragma once
// Keeps the two forms of the paper coating of every media collection (job,
// covers, inserts, exception pages) consistent in the current settings: the
// sides coated (kvnd-media-sides-coated) with the coating
// (kvnd-media-coating) on one side, the front and back coatings on the
// other. The form that changed wins; an unset coating first takes a default
// (treated for the configured product, else glossy, else treated, from what
// the job's coating offers) when all four settings are supported. Without a
// glossy cardstock media type a change of the front coating alone is not
// watched.
#include <set>

#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "SettingIdentifier.h"

class ICapabilitiesIntegrator;

class HUBMODEL_API MediaCoatingChangedSettingsHandler : public IObserver, public DataSource {
 public:
  // The changed coating settings of one bundle, each once.
  typedef std::set<SettingIdentifier> ChangedSettings;

  MediaCoatingChangedSettingsHandler();
  ~MediaCoatingChangedSettingsHandler() override;
  MediaCoatingChangedSettingsHandler(const MediaCoatingChangedSettingsHandler&) = delete;
  MediaCoatingChangedSettingsHandler& operator=(const MediaCoatingChangedSettingsHandler&) = delete;

  // IObserver. Ignores everything until UpdateCurrentSettings.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  // Keeps the services; withdraws the front-coating registration when the
  // first context of media-type offers no glossy cardstock.
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  // Not within media-col-database; within kvnd-effective-col only the size,
  // the type and the collection itself. A missing identifier is reported.
  static bool IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature);
  // Drains the set, one media collection at a time, inside one mass set.
  void SynchronizeMediaCoatingFeatures(ChangedSettings setChanged);

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
