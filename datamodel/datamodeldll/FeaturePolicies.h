#pragma once
// The yes-or-no answers the model asks about where a setting is saved and
// loaded, whether it may change, is transacted or validated and takes part in
// stock lists, read from the policies of the feature's dictionary entry. The
// leaf feature of an identifier without components is FEAT_JOB; the parent
// feature is the next-to-last component's (FEAT_JOB for one component or
// none), and only its own mode is ever read. The owner of a model (its
// capabilities manager) implements the five pure predicates.
#include "DataModelIds.h"
#include "HubmodelExport.h"

class FeatureId;
class SettingId;
class SettingIdentifier;

class HUBMODEL_API FeaturePolicies {
 public:
  explicit FeaturePolicies(DataModelIds::DataModelModeEnum eMode);
  virtual ~FeaturePolicies() = 0;
  virtual bool IsRequired(const SettingIdentifier& kroSettingId, bool fFlag) const = 0;
  virtual bool IsReadOnly(const SettingIdentifier& kroSettingId, bool fFlag) const = 0;
  virtual bool IsSavedInJtkf(const SettingIdentifier& kroSettingId) const = 0;
  virtual bool IsLoadedFromJtkf(const SettingIdentifier& kroSettingId) const = 0;
  virtual bool IsPrintedInJtkf(const SettingIdentifier& kroSettingId) const = 0;

  DataModelIds::DataModelModeEnum GetMode() const { return m_eMode; }

  bool IsDeviceOnly(const SettingIdentifier& kroSettingId) const;
  // Never for a status feature; "maybe" only for a feature of the other mode.
  bool IsImmutable(const SettingIdentifier& kroSettingId) const;
  bool AreConstraintsInvolvingFeatureAllowed(const SettingIdentifier& kroSettingId) const;
  bool IsStateOnlyFeature(const SettingIdentifier& kroSettingId) const;
  // Device capabilities: a device-sourced feature that is not a status
  // feature (for a capability, the feature it belongs to).
  bool IsSavedInDeviceCapabilties(const SettingIdentifier& kroSettingId) const;
  bool IsLoadedFromDeviceCapabilties(const SettingIdentifier& kroSettingId) const;
  bool IsSavedInDeviceCapabilties(const FeatureId& kroFeatureId) const;
  bool IsLoadedFromDeviceCapabilties(const FeatureId& kroFeatureId) const;
  bool IsSavedInDeviceDefaults(const SettingIdentifier& kroSettingId) const;
  bool IsLoadedFromDeviceDefaults(const SettingIdentifier& kroSettingId) const;
  bool IsSavedInDevMode(const SettingIdentifier& kroSettingId) const;
  bool IsLoadedFromDevMode(const SettingIdentifier& kroSettingId) const;
  // Saving also takes the driver-version attributes of attribute bytes read back.
  bool IsSavedInSavedSettings(const SettingIdentifier& kroSettingId,
                              DataModelIds::DataModelModeEnum eMode) const;
  bool IsLoadedFromSavedSettings(const SettingIdentifier& kroSettingId,
                                 DataModelIds::DataModelModeEnum eMode) const;
  bool IsSavedInDefaultSettings(const SettingIdentifier& kroSettingId,
                                DataModelIds::DataModelModeEnum eMode) const;
  bool IsLoadedFromDefaultSettings(const SettingIdentifier& kroSettingId,
                                   DataModelIds::DataModelModeEnum eMode) const;
  // Features from 2000 up never take part in device settings.
  bool IsSavedInDeviceSettings(const SettingIdentifier& kroSettingId) const;
  bool IsLoadedFromDeviceSettings(const SettingIdentifier& kroSettingId) const;
  bool IsAffectedByDriverDefaults(const SettingIdentifier& kroSettingId,
                                  DataModelIds::DataModelModeEnum eMode) const;
  // For a user or printer stock list; "any if parent" asks every ancestor.
  bool IsParticipatingInStockList(const SettingIdentifier& kroSettingId,
                                  DataModelIds::StockListParticipateEnum eStockListParticipate) const;
  bool IsTransactable(const SettingIdentifier& kroSettingId) const;
  bool IsStatusFeatureIdWithContext(const SettingIdentifier& kroSettingId) const;
  bool IsStatusFeature(const FeatureId& kroFeatureId) const;
  bool IsQtsySetting(const SettingId& kroSettingId) const;
  bool IsAllValidationDenied(const SettingIdentifier& kroSettingId) const;
  bool IsSupportForFeatureValidated(const SettingIdentifier& kroSettingId) const;
  bool AreValuesForFeatureValidated(const SettingIdentifier& kroSettingId) const;
  bool IsPrintedJtkfCapable_ThisDoesNotConsiderCapabilities(const SettingIdentifier& kroSettingId) const;
  // Below "context-based-restrictions", "web-link-user-restrictions" itself,
  // or a driver-version attribute of context-based restrictions.
  bool IsSavedInCbrs(const SettingIdentifier& kroSettingId) const;
  bool IsLoadedFromCbrs(const SettingIdentifier& kroSettingId) const;
  bool IsManagedParent(const SettingIdentifier& kroSettingId) const;
  bool IsContextParent(const SettingIdentifier& kroSettingId) const;
  bool IsUnknownFeature(const SettingIdentifier&) const { return false; }
  void Dump() const {}

 protected:
  FeaturePolicies(const FeaturePolicies& kroOther) = default;
  FeaturePolicies& operator=(const FeaturePolicies& kroOther);

  bool IsDocumentOnly(const SettingIdentifier& kroSettingId) const;
  bool IsStatus(const FeatureId& kroFeatureId) const { return IsStatusFeature(kroFeatureId); }
  bool IsExportJtkfCapable(const SettingIdentifier& kroSettingId) const;
  bool IsImportJtkfCapable(const SettingIdentifier& kroSettingId) const;
  bool IsCodeDriven(const FeatureId& kroFeatureId) const;
  DataModelIds::RequiredPolicyEnum GetRequiredPolicyEnum(const FeatureId& kroFeatureId) const;
  bool IsNonDocumentFeatureInDocumentMode(const SettingIdentifier& kroSettingId) const;
  bool IsDeviceOnlyFeatureInDocumentMode(const SettingIdentifier& kroSettingId) const;
  bool IsNonDeviceFeatureInDeviceMode(const SettingIdentifier& kroSettingId) const;
  bool IsDocumentOnlyFeatureInDeviceMode(const SettingIdentifier& kroSettingId) const;

 private:
  bool IsOnlyOfMode(const SettingIdentifier& kroSettingId, DataModelIds::DataModelModeEnum eOnlyMode) const;
  bool IsSpecialCbrRootFeature(const SettingIdentifier& kroSettingId) const;

  DataModelIds::DataModelModeEnum m_eMode;
};
