#pragma once
// Enforces the features that the capabilities require in a list of
// attributes. This portion holds the enforcement a validation runs at once;
// the observer that enforces them on notification comes with the handlers.
#include "HubmodelExport.h"

class CapabilitiesManager;
class ListValue;
class SettingIdentifier;
class Settings;

class HUBMODEL_API RequiredFeatureHandler {
 public:
  // Inside deferred notifications of the settings: every feature required
  // directly in the list (status features excepted) that is missing or
  // unspecified there is set to its default, specified, when fApply allows
  // values to be set; required lists of attributes are entered in turn.
  static void RequiredFeaturesSettingsValidation(Settings& roSettings, CapabilitiesManager& roCapabilities,
                                                 const SettingIdentifier& kroListIdWithContext,
                                                 const SettingIdentifier& kroListIdWithoutQtsyContext, bool fApply,
                                                 ListValue& roList);

 private:
  static void EnforceInList(Settings& roSettings, CapabilitiesManager& roCapabilities,
                            const SettingIdentifier& kroListIdWithContext,
                            const SettingIdentifier& kroListIdWithoutQtsyContext, bool fApply, ListValue& roList,
                            unsigned int uiDepth);
};
