#include "DefaultSettings.h"

#include "OrdanAssert.h"

CXString DefaultSettings::GetDebugDisplayString(DefaultSettingsType eType) {
  switch (eType) {
    case DEFAULT_SETTINGS_ACTIVE: return CXString(u"DEFAULT_SETTINGS_ACTIVE");
    case DEFAULT_SETTINGS_STANDARD: return CXString(u"DEFAULT_SETTINGS_STANDARD");
    case DEFAULT_SETTINGS_OVERRIDDEN: return CXString(u"DEFAULT_SETTINGS_OVERRIDDEN");
    case DEFAULT_SETTINGS_SUPPLEMENTAL: return CXString(u"DEFAULT_SETTINGS_SUPPLEMENTAL");
    case DEFAULT_SETTINGS_PRINTER: return CXString(u"DEFAULT_SETTINGS_PRINTER");
  }
  X_UNREACHABLE(u"Unrecognized DefaultSettingsType of %ld (0x%lx). You may need to update GetDebugDisplayString() with a "
                u"recently added enum value.",
                static_cast<LONG>(eType), static_cast<LONG>(eType));
  return CXString(u"UNKNOWN!");
}
