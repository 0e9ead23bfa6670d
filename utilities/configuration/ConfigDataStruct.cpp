#include "ConfigDataStruct.h"

ConfigDataStruct::ConfigDataStruct() : isCommonConfiguration(false) {}

ConfigDataStruct::ConfigDataStruct(const CXString& krcsFeatureName, const CXString& krcsSettingName,
                                   const CXString& krcsBehavior)
    : featureName(krcsFeatureName), settingName(krcsSettingName), behavior(krcsBehavior), isCommonConfiguration(false) {}
