#pragma once
// The default settings of one model: the standard, overridden, supplemental
// and printer defaults, each its own settings instance, and which of the
// first two is active. The overridden defaults start inactive; once the
// model is populated the defaults that are not active are read-only, and
// overridden defaults filled with only some features are completed once
// from the standard defaults. A default is looked up across the kinds, at
// the setting itself and in its reference contexts.
#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "IDefaultSettings.h"
#include "OdqUniquePtr.h"
#include "Settings.h"

class AttributeValue;
class DataModelFeatureServices;
class EventObserverManager;
class FeatureChangeObserverManager;
class FeaturePolicies;
class SettingIdentifier;

class HUBMODEL_API DefaultSettings : public IDefaultSettings {
 public:
  // The model's services outlive this object; the four instances report
  // through the model's observer managers.
  DefaultSettings(DataModelFeatureServices& roFeatureServices, const FeaturePolicies& kroFeaturePolicies,
                  FeatureChangeObserverManager& roFeatureChangeObserverManager,
                  EventObserverManager& roEventObserverManager);
  ~DefaultSettings() override;
  DefaultSettings(const DefaultSettings&) = delete;
  DefaultSettings& operator=(const DefaultSettings&) = delete;

  DefaultSettingsEnum GetCurrentDefaultSettings() const override { return m_eCurrentDefaultSettings; }
  ListOfFeaturesRef GetDefaultSettingsOfType(DefaultSettingsEnum eDefaultSettings) override;
  // Switches and, when it switched, post-processes.
  void SetActiveDefaults(DefaultSettingsEnum eNewDefaultSettings, bool fImported) override;
  void ImportOverriddenDefaults(DataModelIds::FeaturesParticipatingInFormatEnum eParticipation,
                                const AttributeBytesList& kroList) override;
  void MakeCurrentSettingsTheActiveDefaults(DataModelIds::FeaturesParticipatingInFormatEnum eParticipation) override;
  // Never into the printer defaults, nor into inactive overridden defaults;
  // the notifications are released afterwards.
  void CopyDefaultValue(const SettingIdentifier& kroSource, const SettingIdentifier& kroTarget) override;
  CXString GetCurrentDebugDisplayString() const override { return GetDebugDisplayString(m_eCurrentDefaultSettings); }
  void Dump() const override {}
  // DEFAULT_SETTINGS_ACTIVE gives the active defaults; an unknown kind is
  // reported and gives the standard defaults.
  virtual const Settings& GetSettings(DefaultSettingsEnum eDefaultSettings) const;
  virtual Settings& GetSettings(DefaultSettingsEnum eDefaultSettings);

  // Makes the standard or overridden defaults the active ones, writable and
  // no longer inactive, and hands them the model's supported-feature
  // notification manager; true when it switched. Any other number, like the
  // kind already active, is refused (all but that one with a report) and
  // changes nothing.
  bool SwitchTheActiveDefaults(DefaultSettingsEnum eNewDefaultSettings);
  // After population: the defaults that are not active become read-only,
  // and overridden defaults filled with only some features are completed
  // once from the standard defaults. Before population it does nothing.
  void PostProcessActiveDefaultsChange(bool fImported);
  // The owner's mark that the model holds its source or state data.
  void SetModelPopulated(bool fModelPopulated) { m_fModelPopulated = fModelPopulated; }
  bool IsModelPopulated() const { return m_fModelPopulated; }
  // The features the overridden defaults were filled with (all at first).
  void SetOverriddenDefaultsParticipation(DataModelIds::FeaturesParticipatingInFormatEnum eParticipation) {
    m_eOverriddenDefaultsParticipation = eParticipation;
  }
  bool AreOverriddenDefaultsCompleted() const { return m_fOverriddenDefaultsCompleted; }

  // The default of a setting: the active defaults' value, else (overridden
  // active) the standard one, else the supplemental or printer one. A
  // fall-back from another kind than the active one comes back unspecified.
  // Null, and reSource untouched, when no kind holds the setting.
  OdqUniquePtr<AttributeValue> GetDefaultValueAndSource(const SettingIdentifier& kroSetting,
                                                        DefaultSettingsEnum& reSource) const;
  // The default of a setting looked up at the setting, then at its reference
  // contexts in their order: a specified value wins, a fall-back found where
  // a group of contexts opens waits for something better within its group,
  // and a value found after a context without any comes back unspecified.
  // Null, with reSource and rupoFoundAt untouched, when there is none.
  OdqUniquePtr<AttributeValue> GetFeatureDefaultAttributeValue(const SettingIdentifier& kroSetting,
                                                               DefaultSettingsEnum& reSource,
                                                               OdqUniquePtr<SettingIdentifier>& rupoFoundAt) const;

  // The enumerator's name; "UNKNOWN!" after a report for any other number.
  static CXString GetDebugDisplayString(DefaultSettingsType eDefaultSettingsType);

 private:
  // Copies the source's value to the target when the source is specified.
  static void CopySpecifiedValue(Settings& roSettings, const SettingIdentifier& kroSource,
                                 const SettingIdentifier& kroTarget);

  DataModelFeatureServices& m_roFeatureServices;
  DefaultSettingsEnum m_eCurrentDefaultSettings;
  bool m_fModelPopulated;
  bool m_fOverriddenDefaultsCompleted;
  Settings m_oStandardDefaults;
  Settings m_oOverriddenDefaults;
  Settings m_oSupplementalDefaults;
  Settings m_oPrinterDefaults;
  DataModelIds::FeaturesParticipatingInFormatEnum m_eOverriddenDefaultsParticipation;
};
