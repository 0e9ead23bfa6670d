#pragma once
// What code outside the model library may do with a model's default
// settings: ask which kind is active, walk one kind, switch the active kind,
// fill the overridden defaults from a stored list or from the current
// settings, and copy one setting's defaults onto another.
#include <cstdint>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"

class AttributeBytesList;
class ListOfFeaturesRef;
class SettingIdentifier;

class HUBMODEL_API IDefaultSettings {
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

  virtual ~IDefaultSettings();
  // DEFAULT_SETTINGS_STANDARD or DEFAULT_SETTINGS_OVERRIDDEN.
  virtual DefaultSettingsEnum GetCurrentDefaultSettings() const = 0;
  // The job-level feature list of one kind.
  virtual ListOfFeaturesRef GetDefaultSettingsOfType(DefaultSettingsEnum eDefaultSettings) = 0;
  // fImported: the switch comes with an import that reports the changes.
  virtual void SetActiveDefaults(DefaultSettingsEnum eNewDefaultSettings, bool fImported) = 0;
  // Makes the overridden defaults active and fills the participating
  // features from the list; nothing is imported when they were active.
  virtual void ImportOverriddenDefaults(DataModelIds::FeaturesParticipatingInFormatEnum eParticipation,
                                        const AttributeBytesList& kroList) = 0;
  // Makes the overridden defaults active and fills the participating
  // features from the current settings; nothing when they were active.
  virtual void MakeCurrentSettingsTheActiveDefaults(DataModelIds::FeaturesParticipatingInFormatEnum eParticipation) = 0;
  // The source's specified defaults (and those of its "-context" feature)
  // go to the target in the active, standard and supplemental defaults.
  virtual void CopyDefaultValue(const SettingIdentifier& kroSource, const SettingIdentifier& kroTarget) = 0;
  virtual CXString GetCurrentDebugDisplayString() const = 0;
  virtual void Dump() const = 0;

 protected:
  IDefaultSettings() = default;
  IDefaultSettings(const IDefaultSettings&) = default;
  IDefaultSettings& operator=(const IDefaultSettings&) = default;
};
