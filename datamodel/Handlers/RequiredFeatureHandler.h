#pragma once
// Enforces the features that the capabilities require in a list of
// attributes: at once during a validation (the static walk), and, once the
// model has started enforcing, whenever a collection of the current
// settings is created or becomes specified. Registered once, for the life of
// the model.
#include "HubmodelExport.h"
#include "IObserver.h"

class CapabilitiesManager;
class DataModelObserverInterfaces;
class ListValue;
class SettingIdentifier;
class Settings;

class HUBMODEL_API RequiredFeatureHandler : public IObserver {
 public:
  // The model's observer interfaces, capabilities and current settings
  // outlive the handler.
  RequiredFeatureHandler(DataModelObserverInterfaces& roObserverInterfaces,
                         CapabilitiesManager& roCapabilities, Settings& roCurrentSettings);
  ~RequiredFeatureHandler() override;
  RequiredFeatureHandler(const RequiredFeatureHandler&) = delete;
  RequiredFeatureHandler& operator=(const RequiredFeatureHandler&) = delete;

  // A bundle of parent creations: every named collection that the current
  // settings hold specified gets its required members, the changes
  // reported together after the walk.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void Dump(bool fVerbose) const override;

  void StartEnforcingRequiredFeatures();
  // A second registration is reported and made all the same.
  void RegisterForChangeNotifications();
  bool IsRegisteredForChanges() const { return m_fRegisteredForChanges; }

  // Inside deferred notifications of the settings: every feature required
  // directly in the list (status features excepted) that is missing or
  // unspecified there is set to its default, specified, when fApply allows
  // values to be set; required lists of attributes are entered in turn.
  static void RequiredFeaturesSettingsValidation(Settings& roSettings, CapabilitiesManager& roCapabilities,
                                                 const SettingIdentifier& kroListIdWithContext,
                                                 const SettingIdentifier& kroListIdWithoutQtsyContext,
                                                 bool fApply, ListValue& roList);

 private:
  static void EnforceInList(Settings& roSettings, CapabilitiesManager& roCapabilities,
                            const SettingIdentifier& kroListIdWithContext,
                            const SettingIdentifier& kroListIdWithoutQtsyContext, bool fApply,
                            ListValue& roList, unsigned int uiDepth);

  DataModelObserverInterfaces& m_roObserverInterfaces;
  CapabilitiesManager& m_roCapabilities;
  Settings& m_roCurrentSettings;
  bool m_fRegisteredForChanges;
};
