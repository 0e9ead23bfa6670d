/*
 * Keeps one feature information per setting and passes those touched by a change through queues,
 * one per observer priority. ProcessChangesInCurrentSettings tells the feature informations
 * concerned and queues them, and RunConstraintsAtPriority later drains one queue through the
 * engine. Deleting or reordering list items renumbers settings, so the entries leave the registry
 * and the queues before their settings change and return afterwards. The engine has to be set
 * first: without it lookups answer empty and changes are ignored.
 */
#include "IConstraintEngineMkIIHost.h"

#include <algorithm>

#include "ConstrainableFeature.h"
#include "ConstraintEngineMkII.h"
#include "ContextFeatureInfo.h"
#include "FeatureId.h"
#include "FeatureInfo.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {

// Remembers the priority each feature information was queued at, so that it can go back into the
// same queue.
typedef std::map<DM::ObserverPriorityEnum, std::vector<OdqSharedPtr<FeatureInfo>>> QueuedMap;

// The item index a setting inside the list's items carries at the list's
// place; -1 for the list itself and for settings outside it.
int32_t ItemIndexInList(const SettingIdentifier& kroSetting, const SettingIdentifier& kroList) {
  const size_t uiListLength = kroList.GetNumberOfComponents();
  if (uiListLength == 0 || kroSetting.GetNumberOfComponents() < uiListLength || !kroSetting.StartsWith(kroList)) return -1;
  return kroSetting.GetFeatIndexPairs()[uiListLength - 1].second;
}

}  // namespace

// Both flags start true, so changes processed before the first pass above
// OBSERVER_PRIORITY_FEATURE_SYNC_LOW count as made while recording is suspended.
IConstraintEngineMkIIHost::IConstraintEngineMkIIHost()
    : m_fPreviousValueRecordingSuspended(true), m_fSynchronizationPhase(true) {}

IConstraintEngineMkIIHost::~IConstraintEngineMkIIHost() = default;

// Feature informations and constrainable features receive the engine as a raw pointer when they
// are set up; a later call here does not update those already made.
void IConstraintEngineMkIIHost::SetConstraintEngine(const OdqSharedPtr<ConstraintEngineMkII>& kshpoEngine) {
  m_shpoConstraintEngine = kshpoEngine;
}

OdqSharedPtr<FeatureInfo> IConstraintEngineMkIIHost::GetFeatureInfo(const SettingIdentifier& kroSetting, bool fCreate) {
  if (!m_shpoConstraintEngine) {
    // A feature information made now would have no engine to ask.
    X_VERIFY(m_shpoConstraintEngine.get(),
             u"A feature information was asked for before the host was given its constraint engine.");
    return OdqSharedPtr<FeatureInfo>();
  }
  const auto it = m_mapFeatureInfos.find(kroSetting);
  if (it != m_mapFeatureInfos.end()) return it->second;
  if (!fCreate) return OdqSharedPtr<FeatureInfo>();
  OdqSharedPtr<FeatureInfo> shpoFeatureInfo = FeatureInfo::CreateFeatureInfo(kroSetting, m_shpoConstraintEngine.get());
  if (shpoFeatureInfo) CompleteNewFeatureInfo(shpoFeatureInfo);
  return shpoFeatureInfo;
}

// Filing comes first, so a lookup of the same setting during the later steps finds this entry
// instead of creating a second one.
void IConstraintEngineMkIIHost::CompleteNewFeatureInfo(const OdqSharedPtr<FeatureInfo>& kshpoFeatureInfo) {
  InsertUnderCurrentSetting(kshpoFeatureInfo);
  const SettingIdentifier& kroSetting = kshpoFeatureInfo->GetSettingIdentifier();
  // A list item itself, with a single list in its path, is registered even when its index is not
  // 0. Other settings with a non-zero item rely on the template instead.
  if (kroSetting.GetNumberOfListOfValuesOfListOfAttributes() == 1 && kroSetting.IsLeafAListOfValuesItemId())
    RegisterFeatureInfo(*kshpoFeatureInfo);
  else if (kroSetting.ContainsNonZeroListOfValuesItemId())
    kshpoFeatureInfo->GetZeroedItemsFeatureInfo();  // the item-0 template answers for all items
  else
    RegisterFeatureInfo(*kshpoFeatureInfo);
  if (const OdqSharedPtr<FeatureInfo>& kshpoJobLevel = kshpoFeatureInfo->GetJobLevelFeatureInfo())
    kshpoJobLevel->AddLinkedPageLevelFeatureInfo(kshpoFeatureInfo);
  kshpoFeatureInfo->GetParentFeatureInfo();
}

// The key is the setting held at this moment. An entry must therefore be out of the map while it
// is renumbered, and renumbered before it comes back here.
void IConstraintEngineMkIIHost::InsertUnderCurrentSetting(const OdqSharedPtr<FeatureInfo>& kshpoFeatureInfo) {
  const bool fInserted = m_mapFeatureInfos.emplace(kshpoFeatureInfo->GetSettingIdentifier(), kshpoFeatureInfo).second;
  X_VERIFY(fInserted, u"Two feature informations were filed for one setting; the first one is kept.");
}

void IConstraintEngineMkIIHost::RegisterConstrainableFeature(OdqSharedPtr<ConstrainableFeature>& rshpoFeature) {
  if (!rshpoFeature) return;
  const auto it = m_setConstrainableFeatures.find(rshpoFeature);
  if (it != m_setConstrainableFeatures.end()) {
    rshpoFeature = *it;
    return;
  }
  // Just the instance that enters the set is initialized; a caller's duplicate is swapped for the
  // stored one above and dropped uninitialized.
  m_setConstrainableFeatures.insert(rshpoFeature);
  rshpoFeature->Initialize(m_shpoConstraintEngine.get());
}

void IConstraintEngineMkIIHost::RegisterFeatureInfoObservers(const OdqSharedPtr<FeatureInfo>& kshpoFeatureInfo) {
  if (!kshpoFeatureInfo) return;
  for (DM::ObserverPriorityEnum ePriority : kshpoFeatureInfo->GetRunPriorities()) {
    // Queues are emptied but their map entries are never erased, so fNew is true only when the
    // priority has had no queue so far.
    const auto [it, fNew] = m_mapRunQueue.try_emplace(ePriority);
    // Work filed ahead of the completed user changes gets change priority 4 and is remembered, so
    // that RunConstraintsAtPriority can set it to 5 once synchronization is over.
    if (ePriority < DM::OBSERVER_PRIORITY_CONSTRAINTS_USER_INTENDED_CHANGES_COMPLETE) {
      kshpoFeatureInfo->SetFeatureChangePriority(4);
      m_setSynchronizationFeatureInfos.insert(kshpoFeatureInfo);
    }
    it->second.insert(kshpoFeatureInfo);
    ScheduleRunAtPriority(ePriority, fNew);
  }
}

void IConstraintEngineMkIIHost::RunConstraintsAtPriority(DM::ObserverPriorityEnum ePriority) {
  // The reference stays valid while constraints file work at other priorities, because inserting
  // into a std::map does not move its elements.
  FeatureInfoSet& rsetQueue = m_mapRunQueue[ePriority];
  // The first pass above this priority ends the suspension of recording. A later pass at or below
  // it turns the synchronization phase on again but leaves recording enabled.
  if (ePriority > DM::OBSERVER_PRIORITY_FEATURE_SYNC_LOW) {
    m_fPreviousValueRecordingSuspended = false;
    m_fSynchronizationPhase = false;
    for (const OdqSharedPtr<FeatureInfo>& kshpoFeatureInfo : m_setSynchronizationFeatureInfos)
      kshpoFeatureInfo->SetFeatureChangePriority(5);
    m_setSynchronizationFeatureInfos.clear();
  } else {
    m_fSynchronizationPhase = true;
  }
  while (!rsetQueue.empty()) {
    // The best entry is searched for afresh on each round, since a run can file new work or change
    // priorities. The comparison is strict, so ties go to the earlier entry in set order: with
    // priorities 2, 5, 5 the first 5 runs.
    auto itBest = rsetQueue.begin();
    for (auto it = std::next(itBest); it != rsetQueue.end(); ++it)
      if ((*it)->GetCurrentFeaturePriority() > (*itBest)->GetCurrentFeaturePriority()) itBest = it;
    // This has to be a copy: the erase below destroys the set's own pointer. Erasing before the
    // run also means that an entry filed again by its own constraints gets another turn.
    const OdqSharedPtr<FeatureInfo> shpoFeatureInfo = *itBest;
    rsetQueue.erase(itBest);
    shpoFeatureInfo->SetRunning(true);
    shpoFeatureInfo->FlushDeferredConstraintRemovals();
    m_shpoConstraintEngine->RunConstraintsOfFeatureAtPriority(shpoFeatureInfo, ePriority);
    shpoFeatureInfo->SetRunning(false);
    // The second flush waits until the running mark is off, to carry out removals put off during
    // the run.
    shpoFeatureInfo->FlushDeferredConstraintRemovals();
  }
}

void IConstraintEngineMkIIHost::ClearAllCachedPreviousValues() {
  for (auto& rEntry : m_mapFeatureInfos) rEntry.second->ClearPreviousValue();
}

void IConstraintEngineMkIIHost::ProcessChangesInCurrentSettings(
    const std::vector<const SettingIdentifier*>& krvpoChangedSettings) {
  if (!m_shpoConstraintEngine) return;
  for (const SettingIdentifier* kpoSetting : krvpoChangedSettings) {
    OdqSharedPtr<FeatureInfo> shpoFeatureInfo;
    const auto it = m_mapFeatureInfos.find(*kpoSetting);
    if (it != m_mapFeatureInfos.end()) {
      shpoFeatureInfo = it->second;
    } else {
      shpoFeatureInfo = FeatureInfo::CreateFeatureInfo(*kpoSetting, m_shpoConstraintEngine.get());
      if (!shpoFeatureInfo) continue;
      InsertUnderCurrentSetting(shpoFeatureInfo);
    }
    shpoFeatureInfo->OnCurrentValueChanged();
    // Set before the registration below, which can follow with 4 for work that belongs to
    // synchronization.
    if (m_fPreviousValueRecordingSuspended) shpoFeatureInfo->SetFeatureChangePriority(2);
    RegisterFeatureInfoObservers(shpoFeatureInfo);

    const FeatureId& kroFeature = kpoSetting->GetFeatureIdByRef();
    const bool fIsList = kroFeature.IsListOfValuesParentFeature();
    // Only parent features go on to the settings inside them. One without a current value stops
    // here unless it is a list, whose items may still need to be told.
    if (!kroFeature.IsParentFeature() || (!shpoFeatureInfo->HasCurrentValue() && !fIsList)) continue;
    const OdqSharedPtr<FeatureInfo> shpoContext = GetFeatureInfo(*kpoSetting, true);
    ContextChanged(shpoContext);

    // The settings inside the changed context follow it; inside a list, those
    // of the item-0 template, while the list has items.
    SettingIdentifier oPrefix(*kpoSetting);
    if (fIsList) {
      if (shpoContext->GetDerivedClassEnum() != FeatureInfo::CONTEXT_FEATURE_INFO ||
          static_cast<ContextFeatureInfo&>(*shpoContext).GetListItemCount() == 0)
        continue;
      oPrefix.PushListOfValuesItemId(0u);
    }
    // Collected before anyone is told, so that a registry change made by the calls below cannot
    // disturb the walk.
    std::vector<OdqSharedPtr<FeatureInfo>> vshpoBelow;
    // Starts at the prefix and stops at the first setting outside it, which relies on the map's
    // comparator keeping settings with a common prefix together.
    for (auto itBelow = m_mapFeatureInfos.lower_bound(oPrefix); itBelow != m_mapFeatureInfos.end(); ++itBelow) {
      if (!itBelow->first.StartsWith(oPrefix)) break;
      if (itBelow->first == *kpoSetting) continue;
      vshpoBelow.push_back(itBelow->second);
    }
    for (const OdqSharedPtr<FeatureInfo>& kshpoBelow : vshpoBelow) {
      kshpoBelow->OnCurrentValueChanged();
      RegisterFeatureInfoObservers(kshpoBelow);
    }
  }
}

// Callers must have checked that the engine is set; an empty pointer or a feature information of
// another kind is ignored.
void IConstraintEngineMkIIHost::ContextChanged(const OdqSharedPtr<FeatureInfo>& kshpoContext) {
  if (kshpoContext && kshpoContext->GetDerivedClassEnum() == FeatureInfo::CONTEXT_FEATURE_INFO)
    m_shpoConstraintEngine->ContextInCurrentSettingsChanged(kshpoContext);
}

void IConstraintEngineMkIIHost::ExtractItemFeatureInfos(FeatureInfoSet& rsetFeatureInfos,
                                                        std::vector<OdqSharedPtr<FeatureInfo>>& rvoOut,
                                                        const SettingIdentifier& kroList,
                                                        const std::vector<ListOfValuesItemId>& krvItems) {
  // The output follows the order of the items first: for items 3 and 1, the entries of item 3 come
  // out ahead. An item named twice yields nothing the second time.
  for (const ListOfValuesItemId& kroItem : krvItems) {
    SettingIdentifier oPrefix(kroList);
    oPrefix.PushListOfValuesItemId(kroItem);
    bool fMatched = false;
    for (auto it = rsetFeatureInfos.begin(); it != rsetFeatureInfos.end();) {
      if ((*it)->GetSettingIdentifier().StartsWith(oPrefix)) {
        fMatched = true;
        rvoOut.push_back(*it);
        it = rsetFeatureInfos.erase(it);
      } else if (fMatched) {
        break;
      } else {
        ++it;
      }
    }
  }
}

// Matches by the item ids the entries carry now, so it must run before they are renumbered.
void IConstraintEngineMkIIHost::TakeItemFeatureInfos(const SettingIdentifier& kroList,
                                                     const std::vector<ListOfValuesItemId>& krvItems,
                                                     std::vector<OdqSharedPtr<FeatureInfo>>& rvoSetAside,
                                                     QueuedMap& rmapQueued) {
  ExtractItemFeatureInfos(m_setSetAsideFeatureInfos, rvoSetAside, kroList, krvItems);
  for (auto& rEntry : m_mapRunQueue) ExtractItemFeatureInfos(rEntry.second, rmapQueued[rEntry.first], kroList, krvItems);
}

void IConstraintEngineMkIIHost::PutItemFeatureInfosBack(std::vector<OdqSharedPtr<FeatureInfo>>& rvoSetAside,
                                                        QueuedMap& rmapQueued) {
  // Entries return to the queues directly, without another ScheduleRunAtPriority, because their
  // priority was scheduled when they were first filed.
  for (const OdqSharedPtr<FeatureInfo>& kshpo : rvoSetAside) m_setSetAsideFeatureInfos.insert(kshpo);
  for (auto& rEntry : rmapQueued)
    for (const OdqSharedPtr<FeatureInfo>& kshpo : rEntry.second) m_mapRunQueue[rEntry.first].insert(kshpo);
}

void IConstraintEngineMkIIHost::ItemsDeletedFromList(const SettingIdentifier& kroList,
                                                     const std::vector<ListOfValuesItemId>& krvDeletedItems) {
  if (!m_shpoConstraintEngine || kroList.GetNumberOfComponents() == 0) return;
  const FeatureId& kroFeature = kroList.GetFeatureIdByRef();
  if (kroFeature.GetUniqueSyntax() != AttributeValue::AVTE_LISTOFVALUES ||
      kroFeature.GetSyntax() != AttributeValue::AVTE_LISTOFATTRIBUTES)
    return;
  const auto itList = m_mapFeatureInfos.find(kroList);
  if (itList == m_mapFeatureInfos.end() || itList->second->GetDerivedClassEnum() != FeatureInfo::CONTEXT_FEATURE_INFO)
    return;
  const OdqSharedPtr<FeatureInfo> shpoList = itList->second;
  auto& roListInfo = static_cast<ContextFeatureInfo&>(*shpoList);
  uint32_t uiCount = roListInfo.GetLastListItemCount();
  if (uiCount == 0) return;
  ContextChanged(shpoList);

  std::vector<uint32_t> vDeleted;
  for (const ListOfValuesItemId& kroItem : krvDeletedItems) vDeleted.push_back(kroItem.GetItemIndex());
  std::sort(vDeleted.begin(), vDeleted.end());
  // The searches below need sorted indices, and a duplicate would be counted twice when the gaps
  // are closed: 3, 1, 3 becomes 1, 3.
  vDeleted.erase(std::unique(vDeleted.begin(), vDeleted.end()), vDeleted.end());
  if (vDeleted.empty()) return;

  // Every entry inside an item at or after the first deleted one moves. All
  // of them leave the registry and the ordered sets before any is re-keyed,
  // and come back under their new settings afterwards.
  std::vector<OdqSharedPtr<FeatureInfo>> vshpoMoving;
  std::vector<ListOfValuesItemId> voShiftedItems;
  for (auto it = m_mapFeatureInfos.lower_bound(kroList); it != m_mapFeatureInfos.end();) {
    if (!it->first.StartsWith(kroList)) break;
    const int32_t iItem = ItemIndexInList(it->first, kroList);
    // The test for -1 comes before the cast, which would turn it into a huge index. Items ahead of
    // the first deleted one keep their numbers.
    if (iItem < 0 || static_cast<uint32_t>(iItem) < vDeleted.front()) {
      ++it;
      continue;
    }
    // An entry may lie beyond the known count. With a count of 3 and an entry in item 4 the count
    // becomes 5, which keeps the target index computed below from going under zero.
    uiCount = std::max(uiCount, static_cast<uint32_t>(iItem) + 1);
    if (!std::binary_search(vDeleted.begin(), vDeleted.end(), static_cast<uint32_t>(iItem)) &&
        (voShiftedItems.empty() || voShiftedItems.back().GetItemIndex() != static_cast<uint32_t>(iItem)))
      voShiftedItems.emplace_back(static_cast<uint32_t>(iItem));
    vshpoMoving.push_back(it->second);
    it = m_mapFeatureInfos.erase(it);
  }
  std::vector<OdqSharedPtr<FeatureInfo>> vshpoSetAside, vshpoShiftedSetAside;
  QueuedMap mapQueued, mapShiftedQueued;
  // Kept apart from the shifted items because entries of deleted items are told of the change and
  // filed again, while shifted ones just return to their queues.
  TakeItemFeatureInfos(kroList, krvDeletedItems, vshpoSetAside, mapQueued);
  TakeItemFeatureInfos(kroList, voShiftedItems, vshpoShiftedSetAside, mapShiftedQueued);

  // Deleted items go to the end of the list, the first to n - 1; the items
  // after them close the gaps.
  std::vector<OdqSharedPtr<FeatureInfo>> vshpoTold;
  for (const OdqSharedPtr<FeatureInfo>& kshpo : vshpoMoving) {
    const uint32_t uiItem = static_cast<uint32_t>(ItemIndexInList(kshpo->GetSettingIdentifier(), kroList));
    // The position found equals the number of deleted items before this one. With five items and 1
    // and 3 deleted, item 1 goes to 4 and item 3 to 3, while item 2 moves to 1 and item 4 to 2.
    const auto itDeleted = std::lower_bound(vDeleted.begin(), vDeleted.end(), uiItem);
    const uint32_t uiPassed = static_cast<uint32_t>(itDeleted - vDeleted.begin());
    if (itDeleted != vDeleted.end() && *itDeleted == uiItem) {
      const std::pair<ListOfValuesItemId, ListOfValuesItemId> oEntry(ListOfValuesItemId(uiItem),
                                                                     ListOfValuesItemId(uiCount - uiPassed - 1));
      kshpo->RemapListOfValuesItemId(kroList, oEntry);
      vshpoTold.push_back(kshpo);
    } else {
      kshpo->ShiftListOfValuesItemId(kroList, -static_cast<int32_t>(uiPassed));
    }
  }
  for (const OdqSharedPtr<FeatureInfo>& kshpo : vshpoMoving) InsertUnderCurrentSetting(kshpo);
  for (const OdqSharedPtr<FeatureInfo>& kshpo : vshpoTold) {
    kshpo->OnCurrentValueChanged();
    RegisterFeatureInfoObservers(kshpo);
  }
  PutItemFeatureInfosBack(vshpoShiftedSetAside, mapShiftedQueued);
  PutItemFeatureInfosBack(vshpoSetAside, mapQueued);
  // An entry queued at two priorities appears here twice and is told twice, but the queues are
  // sets and hold it once each.
  std::vector<OdqSharedPtr<FeatureInfo>> vshpoTaken(vshpoSetAside);
  for (auto& rEntry : mapQueued) vshpoTaken.insert(vshpoTaken.end(), rEntry.second.begin(), rEntry.second.end());
  for (const OdqSharedPtr<FeatureInfo>& kshpo : vshpoTaken) {
    kshpo->OnCurrentValueChanged();
    RegisterFeatureInfoObservers(kshpo);
  }
}

void IConstraintEngineMkIIHost::ItemsReorderedInList(const SettingIdentifier& kroAffectedFeature,
                                                     const std::vector<ReorderEntry>& krvReorderedItems) {
  if (kroAffectedFeature.GetNumberOfComponents() == 0 ||
      kroAffectedFeature.GetLeafFeatureEnum() != DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING)
    X_UNREACHABLE(u"Due to the special pages redesign, I never expect to fall into this method again. Please contact "
                  u"Dorrin if you see this.");
  if (!kroAffectedFeature.IsLeafListOfValuesParentSetting()) {
    X_VERIFY(kroAffectedFeature.IsLeafListOfValuesParentSetting());
    return;
  }
  if (!m_shpoConstraintEngine) return;
  const auto itList = m_mapFeatureInfos.find(kroAffectedFeature);
  if (itList == m_mapFeatureInfos.end()) return;
  ContextChanged(itList->second);

  std::vector<ListOfValuesItemId> voOldItems;
  for (const ReorderEntry& kroEntry : krvReorderedItems) voOldItems.push_back(kroEntry.first);
  std::vector<OdqSharedPtr<FeatureInfo>> vshpoSetAside;
  QueuedMap mapQueued;
  TakeItemFeatureInfos(kroAffectedFeature, voOldItems, vshpoSetAside, mapQueued);

  // Every record applies: all moved entries leave the registry first, then
  // come back under their new item ids, so no two ever share a setting.
  std::vector<ReorderEntry> vSorted(krvReorderedItems);
  // Ordering by old and then new index makes the result independent of the order of the records.
  // Should two share an old index, the smaller new one takes the entries: with 2 to 5 and 2 to 3,
  // they go to 3.
  std::sort(vSorted.begin(), vSorted.end(), [](const ReorderEntry& a, const ReorderEntry& b) {
    if (a.first.GetItemIndex() != b.first.GetItemIndex()) return a.first.GetItemIndex() < b.first.GetItemIndex();
    return a.second.GetItemIndex() < b.second.GetItemIndex();
  });
  // The pointers refer into vSorted, which must stay unchanged until the entries have been
  // renumbered.
  std::vector<std::pair<OdqSharedPtr<FeatureInfo>, const ReorderEntry*>> vMoving;
  for (const ReorderEntry& kroEntry : vSorted) {
    SettingIdentifier oPrefix(kroAffectedFeature);
    oPrefix.PushListOfValuesItemId(kroEntry.first);
    for (auto it = m_mapFeatureInfos.lower_bound(oPrefix); it != m_mapFeatureInfos.end();) {
      if (!it->first.StartsWith(oPrefix)) break;
      vMoving.emplace_back(it->second, &kroEntry);
      it = m_mapFeatureInfos.erase(it);
    }
  }
  for (auto& rMove : vMoving) rMove.first->RemapListOfValuesItemId(kroAffectedFeature, *rMove.second);
  // In a swap of items 0 and 1, filing the old item 0 early would meet the old item 1 and be
  // refused. A target index whose own entries have not moved away is refused in the same way.
  for (auto& rMove : vMoving) InsertUnderCurrentSetting(rMove.first);
  PutItemFeatureInfosBack(vshpoSetAside, mapQueued);
}
