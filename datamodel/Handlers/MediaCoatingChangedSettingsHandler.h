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

class DataModelFeatureServices;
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

  // How an unset coating of a collection with all four coating settings
  // takes its default.
  enum CoatingDefaultEnum : int {
    // This handler's: treated for the configured product, else glossy, else
    // treated, from what the job's coating offers; nothing when it offers nothing.
    COATING_DEFAULT_FROM_OFFERED,
    // The media handler's retained form: treated for the configured product,
    // glossy for any other, whatever is offered.
    COATING_DEFAULT_BY_PRODUCT,
  };
  // What the caller reports (X_UNREACHABLE) per value of the sides coated
  // the synchronisation did not recognise.
  static constexpr char16_t kszUnrecognisedSidesCoated[] =
      u"MediaHandler found a value for FEAT_MEDIA_SIDES_COATED that it doesn't recognize. If the value is "
      u"appropriate for this feature, please update the MediaHandler::SynchronizeMediaCoatingFeatures() "
      u"method to handle the new value";
  // Drains the set inside the caller's mass set; answers how many values of
  // the sides coated it did not recognise.
  static unsigned int SynchronizeCoatingsOfCollections(DataModelFeatureServices& roServices,
                                                       ICapabilitiesIntegrator* pCapabilitiesIntegrator,
                                                       ChangedSettings& rsetChanged, CoatingDefaultEnum eDefault);

 private:
  FeatureServices* m_pFeatureServices = nullptr;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
