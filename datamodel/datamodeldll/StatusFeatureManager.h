#pragma once
// Answers capability questions about status features, which have no stored
// capabilities, from the settings that hold their values (the active
// default settings until the owner switches to the current settings), and
// turns value changes of status features into capability reports: the
// supported features of each parent list, then a value change of each
// status feature in the capabilities. The owner registers it with the
// settings notification managers whose value changes it should hear.
#include "DataModelIds.h"
#include "DefaultSettings.h"
#include "HubmodelExport.h"

class AttributeValue;
class FeaturePolicies;
class IListOfFeaturesNotifier;
class ListOfValuesSettingsReference;
class SetOfSettingIds;
class SettingIdentifier;
class Settings;

class HUBMODEL_API StatusFeatureManager {
 public:
  // Every argument belongs to the model and outlives the manager.
  StatusFeatureManager(const FeaturePolicies& kroFeaturePolicies, IListOfFeaturesNotifier& roListOfFeaturesNotifier,
                       Settings& roCapabilitiesSettings, DefaultSettings& roDefaultSettings,
                       Settings& roCurrentSettings);
  StatusFeatureManager(const StatusFeatureManager&) = delete;
  StatusFeatureManager& operator=(const StatusFeatureManager&) = delete;

  // The owner's switch to the current settings once they are populated.
  void SetUseCurrentSettings(bool fUseCurrentSettings) { m_fUseCurrentSettings = fUseCurrentSettings; }
  bool IsUsingCurrentSettings() const { return m_fUseCurrentSettings; }

  // Questions about a status feature, answered from the status settings.
  // Another feature is reported and answered all the same.
  bool IsSupported(const SettingIdentifier& kroSettingIdWithContext) const;
  // The span of the values held in every item of the lists on the path;
  // false, outputs untouched, when none is held.
  bool GetIntegerRange(const SettingIdentifier& kroSettingIdWithContext, int& riMinimum, int& riMaximum) const;
  // Those values, ascending and each once, in a list of its own; an empty
  // reference (found false) when none is held. pfFound may be null.
  void GetSupportedValues(ListOfValuesSettingsReference& roResult, const SettingIdentifier& kroSettingIdWithContext,
                          bool* pfFound) const;

  // Whether status features of those settings count as supported when
  // specified; an unknown instance or kind is reported and answers false.
  bool StatusFeaturesAreSupportedIfSpecifiedInTheseSettings(
      DataModelIds::SettingsEnum eSettings, DefaultSettings::DefaultSettingsType eDefaultSettingsType) const;
  // Per parent list of changed status features: the supported-features
  // change to the notifier, then a value change of each feature in the
  // capabilities. Other settings of the set are passed over.
  void ReportCapabilitiesChangesForAnyStatusFeatureValueChanges(const SetOfSettingIds& kroChangedSettings);

  // One status value folded into an integer range (start from 2147483647 and
  // -2147483648): an integer is itself, a range its bounds, a string or an
  // option 0 to the length of its text, bytes 0 to their count. Any other
  // syntax is reported and leaves the range as it was.
  static void FoldValueIntoIntegerRange(const AttributeValue& kroValue, const SettingIdentifier& kroSettingIdWithContext,
                                        int& riMinimum, int& riMaximum);

  // The current settings after the switch, else the active defaults.
  const Settings& GetStatusSettings() const;

 private:
  bool m_fUseCurrentSettings;
  const FeaturePolicies& m_kroFeaturePolicies;
  IListOfFeaturesNotifier& m_roListOfFeaturesNotifier;
  Settings& m_roCapabilitiesSettings;
  DefaultSettings& m_roDefaultSettings;
  Settings& m_roCurrentSettings;
};
