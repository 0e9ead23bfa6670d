#pragma once
// What the accounting entry molecules share: the device's accounting system
// and print-time prompt, the white-space rule of codes, a notification's
// current-value changes of one feature, and the request to validate again.
// The guarded reads of a setting serve the job molecules too.
#include "CXString.h"
#include "DataModelIds.h"
#include "ListOfFeaturesRef.h"

class DataModelFeatureServices;
class INotification;
class SettingIdentifier;
class UIEventProcessor;

namespace accountingsupport {

// The feature under the context list.
SettingIdentifier At(ListOfFeaturesRef oContext, int32_t iFeature);
// The accounting system (239 inside 926) under the context.
SettingIdentifier SystemSetting(ListOfFeaturesRef oContext);
bool Supported(DataModelFeatureServices* p, const SettingIdentifier& kro);
// The option's value number; 0 when unsupported or unreadable.
int32_t Option(DataModelFeatureServices* p, const SettingIdentifier& kro);
CXString String(DataModelFeatureServices* p, const SettingIdentifier& kro);
bool Boolean(DataModelFeatureServices* p, const SettingIdentifier& kro);
// A code that is not empty and holds nothing but white space.
bool WhiteSpaceOnly(const CXString& krcs);
// The notification holds a current-value change whose leaf is the feature.
bool ChangesCurrentValueOf(const INotification& kro, int32_t iLeaf);
// The dialog asks every molecule whether it is valid again.
void NotifyValidation(UIEventProcessor* pEvents);

}  // namespace accountingsupport
