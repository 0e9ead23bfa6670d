#pragma once
// Checks one settings instance against the model's capabilities and brings
// it into line: in every list of attributes an attribute whose feature is
// not supported there is removed (after the list has been walked), every
// other setting is checked against its feature's capabilities and an
// invalid value replaced, starting from its default. Required features are
// enforced at once or announced for later enforcement. What changed is
// reported at the end of the run. Only modes 1 and 2 correct; any other mode
// runs the checks and changes nothing. The capabilities and the settings are
// borrowed and must outlive the validator; the filter is owned.
#include <cstdint>
#include <vector>

#include "AttributeTransformer.h"
#include "DataModelIds.h"
#include "FeatureServices.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"

class Attribute;
class AttributeFilter;
class CapabilitiesManager;
class ListOfFeaturesSettingsReference;
class ListValue;
class SetOfSettingIds;
class SettingIdentifier;
class Settings;

class HUBMODEL_API SettingsValidator : public AttributeTransformer {
 public:
  enum SettingsValidatorModeEnum : int32_t {
    SVM_CURRENT_OR_ACTIVE_DEFAULTS = 1,
    SVM_SUPPLEMENTAL_DEFAULTS = 2,
  };

  // Takes the filter; the caller's pointer is left empty.
  SettingsValidator(CapabilitiesManager& roCapabilities, OdqUniquePtr<AttributeFilter>& rapoAttributeFilter,
                    Settings& roSettingsToValidate);
  ~SettingsValidator() override;
  SettingsValidator(const SettingsValidator&) = delete;
  SettingsValidator& operator=(const SettingsValidator&) = delete;

  // One complete run; runs share nothing.
  void ValidateSettings(SettingsValidatorModeEnum eMode,
                        FeatureServices::EnforceRequiredFeaturesEnum eEnforceRequiredFeatures);

 private:
  using FeatureListHolder = OdqSharedPtr<ListOfFeaturesSettingsReference>;
  struct RunState;

  CapabilitiesManager& GetCapabilities() const { return m_roCapabilities; }

  void ValidateAttributeList(Settings& roSettings, RunState& roRun, const AttributeFilter& kroFilter,
                             const SettingIdentifier& kroListIdWithContext, const SettingIdentifier& kroChangeReportId,
                             const SettingIdentifier& kroListIdWithoutQtsyContext,
                             const FeatureListHolder& krshpoSupported, const FeatureListHolder& krshpoUserDefinable,
                             bool fAnyParentUnspecifiedNow, ListValue& roList);
  // Checks one setting that is not a list against its capabilities and, in a
  // correcting run, replaces an invalid value.
  void ValidateAttributeInstance(Settings& roSettings, bool fCorrecting, const SettingIdentifier& kroFeatureIdWithContext,
                                 const SettingIdentifier& kroFeatureIdWithContextWithoutQtsyContext,
                                 const FeatureListHolder& krshpoUserDefinable, bool fAnyParentUnspecifiedNow,
                                 bool fNotify, Attribute& roAttribute, SetOfSettingIds& rsetChanged);

  CapabilitiesManager& m_roCapabilities;
  OdqUniquePtr<AttributeFilter> m_apoAttributeFilter;
  Settings& m_roSettingsToValidate;
  // The capability types of the setting being checked; kept for its storage.
  std::vector<DataModelIds::CapabilityTypeEnum> m_veCapabilityTypes;
};
