/*
 * Collects constraint definitions, turns them into runnable constraints and runs those by priority
 * when asked. InitializeConstraints marks the change of phase: definitions and removal requests
 * must be in place before it, and the constraints the definitions build come back through
 * AddConstraintMkII. During use, a growing list of collections makes the definitions add
 * constraints for the new items. Run counters raised in a pass are tracked in a separate list, so
 * that the reset at the end touches only those constraints.
 */
#include "ConstraintEngineMkII.h"

#include <vector>

#include "ConstraintMkII.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "ContextFeatureInfo.h"
#include "ContextSet.h"
#include "ContextSetIterator.h"
#include "FeatureInfo.h"
#include "IConditionMkII.h"
#include "IConstraintEngineMkIIHost.h"
#include "IStateInfoManager.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

// The id alone decides identity within a DefinitionSet: of two definitions with the same id, only
// the first inserted is kept. Both pointers must be non-null, which the Add methods check before
// inserting.
bool ConstraintEngineMkII::DefinitionIdLess::operator()(const OdqSharedPtr<ConstraintMkIIDefinition>& kshpoLeft,
                                                        const OdqSharedPtr<ConstraintMkIIDefinition>& kshpoRight) const {
  return kshpoLeft->GetConstraintDefinitionId() < kshpoRight->GetConstraintDefinitionId();
}

// Constraints are told apart by number only. The two overloads below must order by the same
// number, or lookups by plain pointer would miss entries in the set.
bool ConstraintEngineMkII::ConstraintNumberLess::operator()(const OdqSharedPtr<ConstraintMkII>& kshpoLeft,
                                                            const OdqSharedPtr<ConstraintMkII>& kshpoRight) const {
  return kshpoLeft->GetConstraintNumber() < kshpoRight->GetConstraintNumber();
}

bool ConstraintEngineMkII::ConstraintNumberLess::operator()(const OdqSharedPtr<ConstraintMkII>& kshpoLeft,
                                                            const ConstraintMkII* kpoRight) const {
  return kshpoLeft->GetConstraintNumber() < kpoRight->GetConstraintNumber();
}

bool ConstraintEngineMkII::ConstraintNumberLess::operator()(const ConstraintMkII* kpoLeft,
                                                            const OdqSharedPtr<ConstraintMkII>& kshpoRight) const {
  return kpoLeft->GetConstraintNumber() < kshpoRight->GetConstraintNumber();
}

// Ranks start above 0, which leaves 0 free as GetGlobalFeaturePriority's answer for a setting
// without a rank.
ConstraintEngineMkII::ConstraintEngineMkII(const OdqSharedPtr<IConstraintEngineMkIIHost>& kshpoHost)
    : m_shpoConstraintEngineMkIIHost(kshpoHost), m_uiNextFeaturePriority(11), m_uiNextGlobalPosition(2) {}

ConstraintEngineMkII::~ConstraintEngineMkII() = default;

void ConstraintEngineMkII::AddConstraintMkIIDefinition(
    const OdqSharedPtr<ConstraintMkIIDefinition>& rshpoConstraintMkIIDefinition) {
  if (!rshpoConstraintMkIIDefinition.get()) {
    X_VERIFY(rshpoConstraintMkIIDefinition.get());
    return;
  }
  if (!m_oConstraints.empty()) {
    X_VERIFY(m_oConstraints.empty(),
             u"Programming Error: An attempt has been made to add a ConstraintDefinition after the constraint "
             u"engine\nhas been fully initialized. The constraint engine is not currently able to deal\nwith constraint "
             u"definitions added this late.");
    return;
  }
  // A definition whose id is already present is dropped here without a report.
  m_setDefinitions.insert(rshpoConstraintMkIIDefinition);
}

void ConstraintEngineMkII::AddConstraintMkIIDefinitionToBeRemoved(
    const OdqSharedPtr<ConstraintMkIIDefinition>& rshpoConstraintMkIIDefinition) {
  if (!rshpoConstraintMkIIDefinition.get()) {
    X_VERIFY(rshpoConstraintMkIIDefinition.get());
    return;
  }
  // Only notes the request; it takes effect when InitializeConstraints runs.
  m_setDefinitionsToBeRemoved.insert(rshpoConstraintMkIIDefinition);
}

void ConstraintEngineMkII::AddConstraintMsgGenerator(const OdqSharedPtr<IConstraintMsgGenerator>& rshpoConstraintMsgGenerator) {
  if (!rshpoConstraintMsgGenerator.get()) {
    X_VERIFY(rshpoConstraintMsgGenerator.get());
    return;
  }
  m_mapConstraintMsgGenerators.emplace(rshpoConstraintMsgGenerator->GetConstraintMsgTypeEnum(), rshpoConstraintMsgGenerator);
}

OdqSharedPtr<IConstraintMsgGenerator> ConstraintEngineMkII::GetConstraintMsgGenerator(
    IConstraintMsgGenerator::ConstraintMsgTypeEnum eType) const {
  const auto iter = m_mapConstraintMsgGenerators.find(eType);
  if (iter == m_mapConstraintMsgGenerators.end()) {
    X_VERIFY(iter != m_mapConstraintMsgGenerators.end());
    return OdqSharedPtr<IConstraintMsgGenerator>();
  }
  return iter->second;
}

// The pointer stays owned by the engine's shared pointer, so callers must not delete it or keep it
// longer than the engine.
IConstraintEngineMkIIHost* ConstraintEngineMkII::GetMkIIHost() const {
  X_ASSERT(m_shpoConstraintEngineMkIIHost.get());
  return m_shpoConstraintEngineMkIIHost.get();
}

// The order matters. The host learns of the engine before any definition is initialised, and
// removal comes before AddConstraints so that a removed definition never produces constraints that
// would then have to be taken back.
void ConstraintEngineMkII::InitializeConstraints() {
  if (IConstraintEngineMkIIHost* poHost = GetMkIIHost())
    poHost->SetConstraintEngine(OdqSharedPtr<ConstraintEngineMkII>(this, false));
  for (const auto& kshpoDefinition : m_setDefinitions) kshpoDefinition->Initialize(this);
  if (!m_setDefinitionsToBeRemoved.empty()) RemoveConstraintDefinitions();
  // Definitions may be refused meanwhile, never added: a copy keeps the walk safe.
  const std::vector<OdqSharedPtr<ConstraintMkIIDefinition>> vshpoDefinitions(m_setDefinitions.begin(),
                                                                              m_setDefinitions.end());
  for (const auto& kshpoDefinition : vshpoDefinitions) kshpoDefinition->AddConstraints();
}

void ConstraintEngineMkII::RemoveConstraintDefinitions() {
  for (const auto& kshpoToRemove : m_setDefinitionsToBeRemoved) {
    bool fFoundMatch = false;
    for (auto it = m_setDefinitions.begin(); it != m_setDefinitions.end(); ++it) {
      // Only XML definitions can be removed, and they are matched by Equals rather than by id, so
      // the request may carry a different id from the definition it removes.
      if ((*it)->GetIsXmlConstraint() && (*it)->Equals(*kshpoToRemove)) {
        // The erase invalidates the iterator, so the loop has to end here. One request therefore
        // removes at most one definition, the matching one with the lowest id.
        m_setDefinitions.erase(it);
        fFoundMatch = true;
        break;
      }
    }
    X_ASSERT_AS((fFoundMatch), "( fFoundMatch )",
                u"The following constraint was requested to be removed, but a matching constraint was not "
                u"found!\n\n%s",
                kshpoToRemove->GetXmlDebugOutputString().GetLpcwstr());
  }
}

void ConstraintEngineMkII::AddConstraintMkII(const OdqSharedPtr<ConstraintMkII>& rshpoConstraintMkII) {
  if (!rshpoConstraintMkII.get()) {
    X_VERIFY(rshpoConstraintMkII.get());
    return;
  }
  ConstraintMkIIOptions& roOptions = rshpoConstraintMkII->GetConstraintOptions();
  // Capability removal stays possible only if both the trigger and the target condition agree to
  // it. Otherwise the constraint's own options are switched to prevention before it is stored.
  if (roOptions.GetAllowOrPreventCapabilityRemovalEnum() != DM::CRE_PREVENT_CAPABILITY_REMOVAL) {
    const bool fIncluded = rshpoConstraintMkII->GetTriggerCondition()->CanCapabilityConstraintIncludeThisCondition(*this) &&
                           rshpoConstraintMkII->GetTargetCondition()->CanCapabilityConstraintIncludeThisCondition(*this);
    if (!fIncluded) roOptions.SetAllowOrPreventCapabilityRemovalEnum(DM::CRE_PREVENT_CAPABILITY_REMOVAL);
  }
  // A constraint may have run before it was registered, when RunCounterStarted could not find it
  // in the set. Listing it here lets the next reset reach it. A constraint whose number is already
  // taken is not inserted and so not listed either.
  if (m_oConstraints.insert(rshpoConstraintMkII).second && rshpoConstraintMkII->GetRunCounter() != 0)
    m_vpoCountingConstraints.push_back(rshpoConstraintMkII.get());
}

void ConstraintEngineMkII::ContextInCurrentSettingsChanged(const OdqSharedPtr<FeatureInfo>& rshpoChangedContext) {
  if (!(rshpoChangedContext.get() && rshpoChangedContext->GetDerivedClassEnum() == FeatureInfo::CONTEXT_FEATURE_INFO)) {
    X_VERIFY(rshpoChangedContext.get() && rshpoChangedContext->GetDerivedClassEnum() == FeatureInfo::CONTEXT_FEATURE_INFO);
    return;
  }
  // The class check above is what makes this cast valid.
  const uint32_t uiItems = static_cast<ContextFeatureInfo&>(*rshpoChangedContext).GetListItemCount();
  // Counts of 0 and 1 are not recorded, so a list growing from one item to two still reports 0
  // known items.
  if (uiItems <= 1) return;
  const SettingIdentifier& kroContext = rshpoChangedContext->GetSettingIdentifier();
  const uint32_t uiKnown = GetContextItemCount(kroContext);
  // The recorded count only ever grows. If 4 items were known and the list shrinks to 3, the
  // record stays at 4, and growing back to 4 adds nothing; a fifth item does.
  if (uiItems <= uiKnown) return;
  // Record first: adding constraints may bring the same change back here.
  m_mapContextItemCounts[kroContext] = uiItems;
  const std::vector<OdqSharedPtr<ConstraintMkIIDefinition>> vshpoDefinitions(m_setDefinitions.begin(),
                                                                              m_setDefinitions.end());
  // The definitions get the old count, not the one just recorded, so they can tell new items from
  // known ones: with 2 known and 4 present, they are passed 2.
  for (const auto& kshpoDefinition : vshpoDefinitions)
    if (kshpoDefinition->IsListOfCollectionsFeatureInvolved(rshpoChangedContext))
      kshpoDefinition->AddMissingListOfCollectionsConstraints(rshpoChangedContext, uiKnown);
}

uint32_t ConstraintEngineMkII::GetContextItemCount(const SettingIdentifier& kroContext) const {
  const auto it = m_mapContextItemCounts.find(kroContext);
  return it != m_mapContextItemCounts.end() ? it->second : 0;
}

void ConstraintEngineMkII::AddGlobalFeaturePriorityCollection(const ContextSet& kroCollection) {
  for (ContextSetIterator cIter = kroCollection.GetIterator(); !cIter.IsAtEnd();) {
    const SettingIdentifier& kroSetting = cIter.GetItemThenIncrement();
    // A repeated feature keeps its first position.
    if (!m_oGlobalFeaturePriorityMap.emplace(kroSetting, m_uiNextGlobalPosition).second) {
      // The one-line name can be empty; the message then falls back to the multi-line form.
      const CXString csName = kroSetting.GetDumpDisplayString();
      X_ASSERT_AS(false, "m_oGlobalFeaturePriorityMap.find(*cIter) == m_oGlobalFeaturePriorityMap.end( )",
                  u"Feature %s is added to the global feature priority list more than once!",
                  (csName.IsEmpty() ? kroSetting.GetDumpDisplayStringMultiLine() : csName).GetLpcwstr());
    }
    // Also runs for a repeated feature, which uses up a rank and a position while keeping its
    // first ones. On a new engine the collection A, B, A, C gives A, B and C the ranks 11, 12 and
    // 14 and the positions 2, 3 and 5.
    AddGlobalFeaturePriority(kroSetting);
    ++m_uiNextGlobalPosition;
  }
}

uint32_t ConstraintEngineMkII::AddGlobalFeaturePriority(const SettingIdentifier& kroSetting) {
  const uint32_t uiRank = m_uiNextFeaturePriority++;
  // An existing entry is left alone, so for a repeated setting the returned number is the one just
  // used up, while GetGlobalFeaturePriority still gives the stored one.
  m_mapFeaturePriorityList.emplace(kroSetting, uiRank);
  return uiRank;
}

uint32_t ConstraintEngineMkII::GetGlobalFeaturePriority(const SettingIdentifier& kroSetting) const {
  const auto it = m_mapFeaturePriorityList.find(kroSetting);
  return it != m_mapFeaturePriorityList.end() ? it->second : 0;
}

// Runs only the feature's constraints of the given priority; the others wait for a call with
// theirs. An empty pointer is accepted and does nothing.
void ConstraintEngineMkII::RunConstraintsOfFeatureAtPriority(const OdqSharedPtr<FeatureInfo>& kshpoFeatureInfo,
                                                             DM::ObserverPriorityEnum ePriority) {
  if (!kshpoFeatureInfo) return;
  // Constraints added during the runs wait for the next pass.
  const std::vector<ConstraintMkII*> vpoConstraints(kshpoFeatureInfo->GetConstraints());
  for (ConstraintMkII* poConstraint : vpoConstraints) {
    if (poConstraint->GetRunPriority() != ePriority) continue;
    // The constraint's earlier effects on this feature go before it runs. In the opposite order,
    // the removal could take away what the run has just set.
    kshpoFeatureInfo->RemoveConstraintEffects(poConstraint, true);
    poConstraint->Run();
  }
}

void ConstraintEngineMkII::ResetConstraintRunCounters() {
  // The others are at 0 already.
  for (ConstraintMkII* poConstraint : m_vpoCountingConstraints) poConstraint->ResetRunCounter();
  // Emptied after the reset, so that a constraint is listed again only once its counter leaves 0
  // anew.
  m_vpoCountingConstraints.clear();
}

void ConstraintEngineMkII::RunCounterStarted(ConstraintMkII* poConstraint) {
  // Constraints built on this engine but kept elsewhere are not the engine's
  // to reset; the engine's own live as long as it does.
  const auto it = m_oConstraints.find(poConstraint);
  // The lookup goes by number, so the address is compared too: a constraint kept elsewhere could
  // carry the same number as one of the engine's. Nothing here filters repeats, so the call
  // belongs at the moment the counter leaves 0, not at every run.
  if (it != m_oConstraints.end() && it->get() == poConstraint) m_vpoCountingConstraints.push_back(poConstraint);
}

IStateInfoManager* ConstraintEngineMkII::GetStateInfoManager() const { return m_shpoStateInfoManager.get(); }

// Gives up the engine's share of the previous manager. A plain pointer obtained earlier from
// GetStateInfoManager should not be used after this, as nothing here keeps the old object alive.
void ConstraintEngineMkII::SetStateInfoManager(const OdqSharedPtr<IStateInfoManager>& kshpoStateInfoManager) {
  m_shpoStateInfoManager = kshpoStateInfoManager;
}
