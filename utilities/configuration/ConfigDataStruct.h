#pragma once
// One pre-configured feature setting: what the configuration file (or the
// cache document made from it) says a feature is set to for one printer.
#include "CXString.h"
#include "ToolbaseExport.h"

struct TOOLBASE_API ConfigDataStruct {
  ConfigDataStruct();
  ConfigDataStruct(const CXString& krcsFeatureName, const CXString& krcsSettingName, const CXString& krcsBehavior);

  CXString featureName;
  CXString settingName;
  // "Default" when the file gives none; "EnforcedSetting" overrides saved defaults.
  CXString behavior;
  // Set by the exported getters: true for the common, false for the Rvl configuration.
  bool isCommonConfiguration;
};
