#pragma once
// The default settings of a model, of several kinds; here the names of the
// kinds that a settings instance shows in its debug name.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"

class HUBMODEL_API DefaultSettings {
 public:
  enum DefaultSettingsType : int32_t {
    DEFAULT_SETTINGS_ACTIVE = 0,
    DEFAULT_SETTINGS_STANDARD = 1,
    DEFAULT_SETTINGS_OVERRIDDEN = 2,
    DEFAULT_SETTINGS_SUPPLEMENTAL = 3,
    DEFAULT_SETTINGS_PRINTER = 4,
  };

  // The enumerator's name; any other number is reported and named "UNKNOWN!".
  static CXString GetDebugDisplayString(DefaultSettingsType eType);
};
