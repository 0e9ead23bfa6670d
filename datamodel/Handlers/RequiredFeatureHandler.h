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
class ListOfAttributes;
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

  // Inside deferred notifications of the settings, every feature required
  // directly in the parent (status features excepted) ends specified when
  // fApply allows writing: a member that holds a value keeps it, a missing
  // one takes its default; a required plain list (whose entries are not
  // collections) gets its first entry. A required collection is entered in
  // turn, after it is made specified. A member the source collection holds
  // specified (a plain list: with an entry) is already satisfied. The parent
  // is given as the settings address it and as the capabilities do.
  static void RequiredFeaturesSettingsValidation(Settings& roSettings, CapabilitiesManager& roCapabilities,
                                                 const SettingIdentifier& kroSettingsParent,
                                                 const SettingIdentifier& kroCapabilitiesParent, bool fApply,
                                                 const ListOfAttributes* kpoSourceCollection);

 private:
  static void EnforceInParent(Settings& roSettings, CapabilitiesManager& roCapabilities,
                              const SettingIdentifier& kroSettingsParent,
                              const SettingIdentifier& kroCapabilitiesParent, bool fApply,
                              const ListOfAttributes* kpoSourceCollection, unsigned int uiDepth);

  DataModelObserverInterfaces& m_roObserverInterfaces;
  CapabilitiesManager& m_roCapabilities;
  Settings& m_roCurrentSettings;
  bool m_fRegisteredForChanges;
};
