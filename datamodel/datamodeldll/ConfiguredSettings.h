#pragma once
// The settings that the driver's configuration file configures, as the
// configuration manager of the plug-ins gives them. That manager lives with
// the plug-ins, above the property sheet's library that asks for them: the
// module that hosts the sheet installs its reader here, below both, so that
// installing it at load loads no user interface.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"

// One setting that the driver's configuration file configures.
struct HUBMODEL_API UIConfiguredSetting {
  int32_t iKind = 1;  // 1 job setting, 2 device or administrative setting, 3 as 2
  DataModelIds::tagFeatureEnum eFeature = DataModelIds::FEAT_ANY;
  CXString csAttributePath;          // may be empty
  bool fHasSettingIdentifier = false;
  SettingIdentifier oSettingIdentifier;
  int32_t iValueKind = 0;  // 2 option, 3 integer, 5 string, 6 Boolean, 11 list
  DataModelIds::tagValueEnum eValue = DataModelIds::VAL_UNSPECIFIED;
  CXString csStringValue;  // may hold a configured passcode: never logged

  // The setting it names: its identifier, else its attribute path, else its
  // feature; false when the path names no setting.
  bool resolveSetting(SettingIdentifier& roSetting) const;
};

class HUBMODEL_API ConfiguredSettings {
 public:
  // The installed reader asks the configuration manager (model or driver
  // name, printer name, workflow, product id, printer). Without one no
  // setting counts as configured.
  using Reader = bool (*)(const CXString& krcsModelName, const CXString& krcsPrinterName, int32_t iWorkflow,
                          const CXString& krcsProductUniqueId, HANDLE hPrinter,
                          std::vector<UIConfiguredSetting>& rvSettings);
  // Answers the reader it replaces.
  static Reader setReader(Reader pfnReader);
  // Asks the installed reader; false without one.
  static bool read(const CXString& krcsModelName, const CXString& krcsPrinterName, int32_t iWorkflow,
                   const CXString& krcsProductUniqueId, HANDLE hPrinter, std::vector<UIConfiguredSetting>& rvSettings);
};
