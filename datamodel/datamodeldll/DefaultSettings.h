#pragma once
// The default settings of one model: the standard, overridden, supplemental
// and printer defaults, and which of the first two is active. This portion
// holds the four settings objects lent by its owner and answers which one a
// kind names; the owner keeps them alive as long as this object.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"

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

  // The enumerator's name; "UNKNOWN!" after a report for any other number.
  static CXString GetDebugDisplayString(DefaultSettingsType eDefaultSettingsType);

 private:
  DefaultSettingsEnum m_eCurrentDefaultSettings;
  Settings* m_poStandardDefaults;
  Settings* m_poOverriddenDefaults;
  Settings* m_poSupplementalDefaults;
  Settings* m_poPrinterDefaults;
};
