#pragma once
// The default settings of one model: the standard, overridden, supplemental
// and printer defaults, and which of the first two is active. It holds the
// four settings objects lent by its owner (who keeps them alive as long as
// this object and makes the overridden defaults inactive until their first
// activation), switches the active defaults, marks the inactive ones
// read-only once the model is populated, and looks a default up across the
// kinds, at the setting itself and in its reference contexts. The imports
// into the overridden defaults and default copies come with the data-model
// manager.
#include <cstdint>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class AttributeValue;
class SettingIdentifier;
class Settings;

class HUBMODEL_API DefaultSettings {
 public:
  // The kinds of default settings; the numbers are stored in the model state.
  enum DefaultSettingsEnum : int32_t {
    DEFAULT_SETTINGS_ACTIVE = 0,  // a request only: whichever of 1 and 2 is active
    DEFAULT_SETTINGS_STANDARD = 1,
    DEFAULT_SETTINGS_OVERRIDDEN = 2,
    DEFAULT_SETTINGS_SUPPLEMENTAL = 3,
    DEFAULT_SETTINGS_PRINTER = 4,
  };
  typedef DefaultSettingsEnum DefaultSettingsType;

  // None of the four may be null. The standard defaults start active.
  DefaultSettings(Settings& roStandardDefaults, Settings& roOverriddenDefaults, Settings& roSupplementalDefaults,
                  Settings& roPrinterDefaults);
  virtual ~DefaultSettings();
  DefaultSettings(const DefaultSettings&) = delete;
  DefaultSettings& operator=(const DefaultSettings&) = delete;

  // The active kind: DEFAULT_SETTINGS_STANDARD or DEFAULT_SETTINGS_OVERRIDDEN.
  DefaultSettingsEnum GetCurrentDefaultSettings() const { return m_eCurrentDefaultSettings; }
  CXString GetCurrentDebugDisplayString() const { return GetDebugDisplayString(m_eCurrentDefaultSettings); }
  // DEFAULT_SETTINGS_ACTIVE gives the active defaults; an unknown kind is
  // reported and gives the standard defaults.
  Settings& GetSettings(DefaultSettingsEnum eDefaultSettings);
  const Settings& GetSettings(DefaultSettingsEnum eDefaultSettings) const;
  virtual void Dump() const {}

  // Makes the kind (standard or overridden) the active one, writable and no
  // longer inactive; true when it switched. The active kind, ACTIVE, the
  // supplemental and the printer defaults are refused (the last two with a
  // report) and change nothing.
  bool SwitchTheActiveDefaults(DefaultSettingsEnum eNewDefaultSettings);
  // After population: the defaults that are not active become read-only,
  // and overridden defaults filled with only some features are completed
  // once from the standard defaults. Before population it does nothing.
  void PostProcessActiveDefaultsChange(bool fImported);
  void SetActiveDefaults(DefaultSettingsEnum eNewDefaultSettings, bool fImported);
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
  DefaultSettingsEnum m_eCurrentDefaultSettings;
  bool m_fModelPopulated;
  bool m_fOverriddenDefaultsCompleted;
  Settings* m_poStandardDefaults;
  Settings* m_poOverriddenDefaults;
  Settings* m_poSupplementalDefaults;
  Settings* m_poPrinterDefaults;
  DataModelIds::FeaturesParticipatingInFormatEnum m_eOverriddenDefaultsParticipation;
};
