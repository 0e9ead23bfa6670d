#include "DefaultSettings.h"

#include "OrdanAssert.h"
#include "PlatformTypes.h"

DefaultSettings::DefaultSettings(Settings& roStandardDefaults, Settings& roOverriddenDefaults,
                                 Settings& roSupplementalDefaults, Settings& roPrinterDefaults)
    : m_eCurrentDefaultSettings(DEFAULT_SETTINGS_STANDARD),
      m_poStandardDefaults(&roStandardDefaults),
      m_poOverriddenDefaults(&roOverriddenDefaults),
      m_poSupplementalDefaults(&roSupplementalDefaults),
      m_poPrinterDefaults(&roPrinterDefaults) {}

DefaultSettings::~DefaultSettings() = default;

Settings& DefaultSettings::GetSettings(DefaultSettings::DefaultSettingsEnum eDefaultSettings) {
  switch (eDefaultSettings) {
    case DEFAULT_SETTINGS_ACTIVE:
      if (m_eCurrentDefaultSettings == DEFAULT_SETTINGS_ACTIVE) {
        X_ASSERT(false,
                 u"It never makes sense for m_eCurrentDefaultSettings to be DEFAULT_SETTINGS_ACTIVE! The whole idea is "
                 u"to be specific about WHICH Default Settings are active. Returning the Standard Defaults, instead.");
        return *m_poStandardDefaults;
      }
      return GetSettings(m_eCurrentDefaultSettings);
    case DEFAULT_SETTINGS_STANDARD:
      return *m_poStandardDefaults;
    case DEFAULT_SETTINGS_OVERRIDDEN:
      return *m_poOverriddenDefaults;
    case DEFAULT_SETTINGS_SUPPLEMENTAL:
      return *m_poSupplementalDefaults;
    case DEFAULT_SETTINGS_PRINTER:
      return *m_poPrinterDefaults;
  }
  X_UNREACHABLE(u"Unrecognized DefaultSettingsType of %ld (0x%lx). Returning the Standard Defaults, instead.",
                static_cast<LONG>(eDefaultSettings), static_cast<DWORD>(eDefaultSettings));
  return *m_poStandardDefaults;
}

const Settings& DefaultSettings::GetSettings(DefaultSettings::DefaultSettingsEnum eDefaultSettings) const {
  return const_cast<DefaultSettings*>(this)->GetSettings(eDefaultSettings);
}

CXString DefaultSettings::GetDebugDisplayString(DefaultSettings::DefaultSettingsType eDefaultSettingsType) {
  switch (eDefaultSettingsType) {
    case DEFAULT_SETTINGS_ACTIVE:
      return CXString(u"DEFAULT_SETTINGS_ACTIVE");
    case DEFAULT_SETTINGS_STANDARD:
      return CXString(u"DEFAULT_SETTINGS_STANDARD");
    case DEFAULT_SETTINGS_OVERRIDDEN:
      return CXString(u"DEFAULT_SETTINGS_OVERRIDDEN");
    case DEFAULT_SETTINGS_SUPPLEMENTAL:
      return CXString(u"DEFAULT_SETTINGS_SUPPLEMENTAL");
    case DEFAULT_SETTINGS_PRINTER:
      return CXString(u"DEFAULT_SETTINGS_PRINTER");
  }
  X_UNREACHABLE(u"Unrecognized DefaultSettingsType of %ld (0x%lx). You may need to update GetDebugDisplayString() with "
                u"a recently added derived class enum type.",
                static_cast<LONG>(eDefaultSettingsType), static_cast<DWORD>(eDefaultSettingsType));
  return CXString(u"UNKNOWN!");
}
