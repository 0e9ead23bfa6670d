#pragma once
// The registry and driver of one model's constraints. Definitions arrive
// while the model is built; InitializeConstraints specialises each into
// runnable constraints, after which late definitions are refused (the
// refusal keys on runnable constraints existing). The engine also keeps the
// message generators, the feature priority list from which natural feature
// priorities are built (ranks from 11, global collection first), and the
// item counts of lists of collections, so that constraints for new items can
// be added while the model is in use.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "IConstraintMsgGenerator.h"
#include "IConstraintsIntegratorMkII.h"
#include "OdqSharedPtr.h"
#include "SettingIdentifier.h"

class ConstraintMkII;
class ConstraintMkIIDefinition;
class ContextSet;
class FeatureInfo;
class IConstraintEngineMkIIHost;
class IStateInfoManager;

class HUBMODEL_API ConstraintEngineMkII : public IConstraintsIntegratorMkII {
 public:
  struct DefinitionIdLess {
    bool operator()(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpoLeft,
                    const OdqSharedPtr<ConstraintMkIIDefinition>& kshpoRight) const;
  };
  struct ConstraintNumberLess {
    using is_transparent = void;  // finds a constraint by its address
    bool operator()(const OdqSharedPtr<ConstraintMkII>& kshpoLeft, const OdqSharedPtr<ConstraintMkII>& kshpoRight) const;
    bool operator()(const OdqSharedPtr<ConstraintMkII>& kshpoLeft, const ConstraintMkII* kpoRight) const;
    bool operator()(const ConstraintMkII* kpoLeft, const OdqSharedPtr<ConstraintMkII>& kshpoRight) const;
  };
  typedef std::set<OdqSharedPtr<ConstraintMkIIDefinition>, DefinitionIdLess> DefinitionSet;
  typedef std::set<OdqSharedPtr<ConstraintMkII>, ConstraintNumberLess> ConstraintSet;

  explicit ConstraintEngineMkII(const OdqSharedPtr<IConstraintEngineMkIIHost>& kshpoHost);
  ~ConstraintEngineMkII() override;
  ConstraintEngineMkII(const ConstraintEngineMkII&) = delete;
  ConstraintEngineMkII& operator=(const ConstraintEngineMkII&) = delete;

  void AddConstraintMkIIDefinition(const OdqSharedPtr<ConstraintMkIIDefinition>& rshpoConstraintMkIIDefinition) override;
  void AddConstraintMkIIDefinitionToBeRemoved(
      const OdqSharedPtr<ConstraintMkIIDefinition>& rshpoConstraintMkIIDefinition) override;
  // The first generator of a type stays.
  void AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>& rshpoConstraintMsgGenerator) override;
  // Empty (reported) for a type nobody registered.
  virtual OdqSharedPtr<IConstraintMsgGenerator> GetConstraintMsgGenerator(
      IConstraintMsgGenerator::ConstraintMsgTypeEnum eType) const;
  virtual void Dump() const {}

  IConstraintEngineMkIIHost* GetMkIIHost() const;
  // Hands the host this engine, initialises every definition, removes the
  // ones asked for and specialises the rest.
  void InitializeConstraints();
  void RemoveConstraintDefinitions();
  void AddConstraintMkII(const OdqSharedPtr<ConstraintMkII>& rshpoConstraintMkII);
  // A list of collections may have grown: adds the constraints of new items.
  void ContextInCurrentSettingsChanged(const OdqSharedPtr<FeatureInfo>& rshpoChangedContext);
  void AddGlobalFeaturePriorityCollection(const ContextSet& kroCollection);
  // Takes the next rank; an existing entry keeps its own.
  uint32_t AddGlobalFeaturePriority(const SettingIdentifier& kroSetting);
  // 0 when the setting has no rank.
  uint32_t GetGlobalFeaturePriority(const SettingIdentifier& kroSetting) const;
  void RunConstraintsOfFeatureAtPriority(const OdqSharedPtr<FeatureInfo>& kshpoFeatureInfo,
                                         DataModelIds::ObserverPriorityEnum ePriority);
  // The end of a notification pass: every run counter back to 0. Only the
  // constraints that ran since the last reset have a counter to put back,
  // so a pass costs what ran in it, not what the engine holds.
  void ResetConstraintRunCounters();
  // A constraint's run counter left 0: when it is one of this engine's, the
  // next reset puts it back.
  void RunCounterStarted(ConstraintMkII* poConstraint);

  const DefinitionSet& GetConstraintDefinitions() const { return m_setDefinitions; }
  const ConstraintSet& GetConstraints() const { return m_oConstraints; }
  // The recorded item count of a list-of-collections context, 0 when none.
  uint32_t GetContextItemCount(const SettingIdentifier& kroContext) const;
  // The user-interface state information, null until the model makes it.
  IStateInfoManager* GetStateInfoManager() const;
  void SetStateInfoManager(const OdqSharedPtr<IStateInfoManager>& kshpoStateInfoManager);

 private:
  OdqSharedPtr<IConstraintEngineMkIIHost> m_shpoConstraintEngineMkIIHost;
  DefinitionSet m_setDefinitions;
  DefinitionSet m_setDefinitionsToBeRemoved;
  ConstraintSet m_oConstraints;
  std::vector<ConstraintMkII*> m_vpoCountingConstraints;  // counters above 0, all in m_oConstraints
  std::map<int32_t, OdqSharedPtr<IConstraintMsgGenerator>> m_mapConstraintMsgGenerators;
  std::map<SettingIdentifier, uint32_t> m_mapFeaturePriorityList;
  uint32_t m_uiNextFeaturePriority;
  std::map<SettingIdentifier, uint32_t> m_mapContextItemCounts;
  std::map<SettingIdentifier, uint32_t> m_oGlobalFeaturePriorityMap;
  uint32_t m_uiNextGlobalPosition;
  OdqSharedPtr<IStateInfoManager> m_shpoStateInfoManager;
};
