#pragma once
// What the model's policies say of a setting: the yes-or-no answers built
// from the policy values of each feature's dictionary entry. The capabilities
// manager implements the pure predicates; the rest read the dictionary.
//
// This portion carries the constructor, the pure predicates and
// IsTransactable, which the transactors ask; the other predicates come with
// the feature-policies work.
#include "DataModelIds.h"
#include "HubmodelExport.h"

class SettingIdentifier;

class HUBMODEL_API FeaturePolicies {
 public:
  explicit FeaturePolicies(DataModelIds::DataModelModeEnum eMode) : m_eMode(eMode) {}
  virtual ~FeaturePolicies() = 0;

  virtual bool IsRequired(const SettingIdentifier& kroSetting, bool fFlag) const = 0;
  virtual bool IsReadOnly(const SettingIdentifier& kroSetting, bool fFlag) const = 0;
  virtual bool IsSavedInJtkf(const SettingIdentifier& kroSetting) const = 0;
  virtual bool IsLoadedFromJtkf(const SettingIdentifier& kroSetting) const = 0;
  virtual bool IsPrintedInJtkf(const SettingIdentifier& kroSetting) const = 0;

  // Whether transactions back the setting up: never a capability; always the
  // job level; otherwise every feature but status, state-only and
  // code-driven ones.
  bool IsTransactable(const SettingIdentifier& kroSetting) const;

  DataModelIds::DataModelModeEnum GetDataModelMode() const { return m_eMode; }
  void Dump() const {}

 protected:
  FeaturePolicies(const FeaturePolicies& kroOther) = default;
  FeaturePolicies& operator=(const FeaturePolicies& kroOther) = default;

 private:
  DataModelIds::DataModelModeEnum m_eMode;
};
