#pragma once
// What a condition talks about: one feature together with the contexts (a
// shared ContextSet) in which it is meant, or, with NOT_IN_SET, every context
// outside the set. Copies and assignments share the set; the constructors
// that take a set by reference copy it.
#include <cstdint>
#include <vector>

#include "DataModelIds.h"
#include "FeatureId.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class ConstraintEngineMkII;
class ContextSet;
class ContextSetIterator;
class FeatureInfo;
class SettingIdentifier;

class HUBMODEL_API ConstrainableFeature {
 public:
  // FEAT_JOB in no context: represents nothing.
  ConstrainableFeature();
  // The feature at the job level.
  explicit ConstrainableFeature(DataModelIds::tagFeatureEnum eFeature);
  explicit ConstrainableFeature(const FeatureId& kroFeature);
  // The setting's feature in the setting's context (its path without the
  // feature itself).
  explicit ConstrainableFeature(const SettingIdentifier& kroSetting);
  ConstrainableFeature(const FeatureId& kroFeature, const SettingIdentifier& kroContext);
  ConstrainableFeature(const FeatureId& kroFeature, const ContextSet& kroContexts,
                       DataModelIds::tagSetIncludeOrExcludeEnum eIncludeOrExclude);
  ConstrainableFeature(const FeatureId& kroFeature, const OdqSharedPtr<ContextSet>& kshpoContexts,
                       DataModelIds::tagSetIncludeOrExcludeEnum eIncludeOrExclude);
  ConstrainableFeature(const ConstrainableFeature& kroOther);
  ~ConstrainableFeature();

  ConstrainableFeature& operator=(const ConstrainableFeature& kroOther);
  // Feature number, include/exclude and the sets' contexts in order.
  bool operator==(const ConstrainableFeature& kroOther) const;
  bool operator<(const ConstrainableFeature& kroOther) const;

  const FeatureId& GetFeatureId() const { return m_oFeature; }
  DataModelIds::tagSetIncludeOrExcludeEnum GetIncludeOrExcludeEnum() const { return m_eIncludeOrExclude; }
  uint32_t GetNumberOfContexts() const;
  ContextSetIterator GetContextSetIterator() const;
  void Initialize(ConstraintEngineMkII* poEngine) { m_poEngine = poEngine; }
  ConstraintEngineMkII* GetEngine() const { return m_poEngine; }

  // Whether the setting is one of this feature's settings; list item ids are
  // ignored and the set's wildcards honoured.
  bool IsRepresented(const SettingIdentifier& kroSetting) const;
  // Whether one of the contexts lies on the setting's path (always with
  // NOT_IN_SET).
  bool IsContextInvolved(const SettingIdentifier& kroSetting) const;
  // Appends the feature information of every represented setting, created
  // through the host: one per context; inside a list of collections the
  // item-0 one first, then those of the existing items.
  void GetAllRepresentedFeatures(std::vector<OdqSharedPtr<FeatureInfo>>& rvoFeatureInfos) const;

  void Dump(bool, uint64_t) const {}

 private:
  FeatureId m_oFeature;
  OdqSharedPtr<ContextSet> m_shpoContexts;
  DataModelIds::tagSetIncludeOrExcludeEnum m_eIncludeOrExclude;
  ConstraintEngineMkII* m_poEngine;
};
