#pragma once
// Offers the printer's resolutions ("printer-resolution") to the user
// interface as options of "kvnd-printer-resolution-option", one run-time
// value per resolution (keyword "600 x 600 x 3", shown "600 x 600"), and
// keeps the two features in step: job-level support and requirement follow
// the resolution feature, the supported options follow the supported
// resolutions and back, and a value set on one feature in the defaults or
// the current settings is carried over to the other. The handler withdraws
// its own observation around each write, so no write echoes back. A member
// data source of the data-model manager.
//
// A resolution whose option value cannot be made (the run-time value
// numbers are spent) is left out of the options and reported; a step that
// reports a missing model reference stops there.
#include <map>
#include <set>

#include "DataModelIds.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "Resolution.h"
#include "SettingIdentifier.h"
#include "ValueId.h"

class ICapabilitiesIntegrator;
class ListOfFeaturesRef;
class SettingsInstanceId;

class HUBMODEL_API ResolutionHandler : public DataSource, public IObserver {
 public:
  ResolutionHandler();
  ~ResolutionHandler() override;
  ResolutionHandler(const ResolutionHandler&) = delete;
  ResolutionHandler& operator=(const ResolutionHandler&) = delete;

  // DataSource
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UnregisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  // Withdraws the capability observations; the value observations stay.
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList) override;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  typedef std::set<SettingIdentifier> ChangedSettings;

  // The eight observations, in the order they are listed.
  enum ObservationEnum : int {
    OBSERVE_JOB_SUPPORTED = 0,
    OBSERVE_JOB_REQUIRED,
    OBSERVE_PRIMARY_SUPPORTED_VALUES,
    OBSERVE_SECONDARY_SUPPORTED_VALUES,
    OBSERVE_PRIMARY_DEFAULT,
    OBSERVE_SECONDARY_DEFAULT,
    OBSERVE_PRIMARY_CURRENT,
    OBSERVE_SECONDARY_CURRENT,
  };

  // Registers or withdraws one observation with the same five arguments.
  void Observe(DataModelObserverInterfaces& roObserverInterfaces, ObservationEnum eObservation, bool fRegister);

  void ProcessJobLevelSupportedChanges();
  void ProcessJobLevelRequiredChanges();
  void ProcessPrimarySupportedValueChanges();
  void ProcessSecondarySupportedValueChanges();
  void ProcessAllFeatureChanges();
  void DealWithSettingChanges(bool fRegistered, const SettingsInstanceId& kroInstance, const ListOfFeaturesRef& kroRoot,
                              ChangedSettings& rsetChanged);
  // False (reported) when the run-time value numbers are spent: no value.
  bool GetOrCreateValueIdFromResolution(ICapabilitiesIntegrator& roCapabilitiesIntegrator,
                                        const Resolution& kroResolution, ValueId& roValue);

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  const FeatureId m_koPrimaryFeature;
  const FeatureId m_koSecondaryFeature;
  const SettingIdentifier m_koPrimarySetting;
  const SettingIdentifier m_koSecondarySetting;
  const SettingIdentifier m_koJobLevelSetting;
  bool m_fGotJobLevelSupportedFeatures = false;
  bool m_fPrimaryFeatureIsSupported = false;
  bool m_fGotJobLevelRequiredFeatures = false;
  bool m_fPrimaryFeatureIsRequired = false;
  bool m_fJobLevelSupportedChanged = false;
  bool m_fJobLevelRequiredChanged = false;
  bool m_fPrimarySupportedValuesChanged = false;
  bool m_fSecondarySupportedValuesChanged = false;
  bool m_fRegisteredForIntegrateSourceDataChanges = false;
  bool m_fRegisteredForCurrentSettingsChanges = false;
  std::map<Resolution, ValueId> m_oValueIdForResolutionMap;
  std::map<ValueId, Resolution> m_oResolutionForValueIdMap;
  ChangedSettings m_setChangedDefaultSettings;
  ChangedSettings m_setChangedCurrentSettings;
};
