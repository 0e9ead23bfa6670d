#include "SettingsNotificationManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "BasicExecutionContext.h"
#include "EventObserverManager.h"
#include "EventWithFeatureNotification.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeRegisterOperator.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "ObserverRef.h"
#include "OrdanAssert.h"
#include "SettingsNotificationRemover.h"
#include "SettingsNotificationReorderer.h"
#include "SettingsNotificationRevoker.h"
#include "StatusFeatureManager.h"
#include "ThreadOwned.h"

namespace DM = DataModelIds;

namespace {

const char16_t kszSetWithWildcards[] =
    u"For performance purposes, we never expect to encounter a SettingIdWithContext containing wildcards in a "
    u"notification. However, this set has one.";

const SettingIdentifier& SendDeferredSetting() {
  static thread_local plat::ThreadOwned<const SettingIdentifier> koSetting;
  return koSetting.Get(DM::FEAT_SETTINGS_SEND_DEFERRED_NOTIFICATIONS);
}

}  // namespace

SettingsNotificationManager::SettingsNotificationManager(const SettingsInstanceId& kroInstance,
                                                         FeatureChangeObserverManager& roFeatureChangeManager,
                                                         EventObserverManager& roEventManager)
    : m_oSettingsInstanceId(kroInstance),
      m_poFeatureChangeObserverManager(&roFeatureChangeManager),
      m_poEventObserverManager(&roEventManager),
      m_uiDisableCount(0),
      m_fRegisteredForDeferredNotifications(false),
      m_uiDeferredModeCount(0),
      m_poStatusFeatureManager(nullptr) {}

SettingsNotificationManager::SettingsNotificationManager(const SettingsNotificationManager& kroOther)
    : IObserver(kroOther),
      m_oSettingsInstanceId(kroOther.m_oSettingsInstanceId),
      m_poFeatureChangeObserverManager(kroOther.m_poFeatureChangeObserverManager),
      m_poEventObserverManager(kroOther.m_poEventObserverManager),
      m_uiDisableCount(0),
      m_fRegisteredForDeferredNotifications(kroOther.m_fRegisteredForDeferredNotifications),
      m_uiDeferredModeCount(0),
      m_poStatusFeatureManager(kroOther.m_poStatusFeatureManager) {}

SettingsNotificationManager& SettingsNotificationManager::operator=(const SettingsNotificationManager& kroOther) {
  if (this == &kroOther) return *this;
  IObserver::operator=(kroOther);
  m_oSettingsInstanceId = kroOther.m_oSettingsInstanceId;
  m_poFeatureChangeObserverManager = kroOther.m_poFeatureChangeObserverManager;
  m_poEventObserverManager = kroOther.m_poEventObserverManager;
  m_fRegisteredForDeferredNotifications = kroOther.m_fRegisteredForDeferredNotifications;
  m_poStatusFeatureManager = kroOther.m_poStatusFeatureManager;
  return *this;
}

SettingsNotificationManager::~SettingsNotificationManager() = default;

bool SettingsNotificationManager::HasObservers() const {
  X_ASSERT(0 != m_poFeatureChangeObserverManager);
  return m_poFeatureChangeObserverManager != nullptr && m_poFeatureChangeObserverManager->HasObservers();
}

void SettingsNotificationManager::SetObserverManagerToUse(FeatureChangeObserverManager& roManager) {
  m_poFeatureChangeObserverManager = &roManager;
  X_ASSERT((m_uiDeferredModeCount == 0),
           u"Not expecting to be in the middle of deferred mode when the ObserverManager changes!");
  m_mapDeferredNotifications.clear();
  m_fRegisteredForDeferredNotifications = false;
}

void SettingsNotificationManager::ReportSettingChange(const SettingIdentifier& kroSetting, const FeatureChangeId& kroChange) {
  if (!AreNotificationsEnabled()) return;
  ReportSettingChange(SettingIdentifier(kroSetting), kroChange);
}

void SettingsNotificationManager::ReportSettingChange(SettingIdentifier&& rroSetting, const FeatureChangeId& kroChange) {
  if (!AreNotificationsEnabled()) return;
  if (CanReportAlone(kroChange)) {
    ReportOneSettingChanged(std::move(rroSetting), kroChange);
    return;
  }
  SetOfSettingIds oSet;
  oSet.InsertSetting(std::move(rroSetting));
  ReportSettingsChangedHelper(std::move(oSet), kroChange, false);
}

void SettingsNotificationManager::ReportSettingsChanged(const SetOfSettingIds& kroSettings, const FeatureChangeId& kroChange) {
  if (!AreNotificationsEnabled() || kroSettings.IsEmpty()) return;
  ReportSettingsChangedHelper(SetOfSettingIds(kroSettings), kroChange, false);
}

void SettingsNotificationManager::ReportSettingsChanged(SetOfSettingIds&& rroSettings, const FeatureChangeId& kroChange) {
  if (!AreNotificationsEnabled() || rroSettings.IsEmpty()) return;
  ReportSettingsChangedHelper(std::move(rroSettings), kroChange, false);
}

void SettingsNotificationManager::ReportSettingsChangedHelper(SetOfSettingIds&& rroChangedSettings,
                                                              const FeatureChangeId& kroChange, bool fParentsHaveItemIds) {
  X_ASSERT(0 != m_poFeatureChangeObserverManager);
  if (m_poFeatureChangeObserverManager == nullptr) return;
  const bool fWildcards = rroChangedSettings.ContainsWildcards();
  X_ASSERT((!fWildcards), kszSetWithWildcards);
  if (!AreNotificationsEnabled()) return;
  if (!fParentsHaveItemIds) rroChangedSettings.EnsureParentListOfValuesHaveItemIds();
  if (m_uiDeferredModeCount > 0) {
    // The first report of a kind hands its whole set over, nothing copied.
    SetOfSettingIds& roHeld = GetOrCreateSpecificTypeOfNotificationsFromMap(kroChange, m_mapDeferredNotifications);
    if (roHeld.IsEmpty())
      roHeld = std::move(rroChangedSettings);
    else
      roHeld.InsertSettings(std::move(rroChangedSettings));
    return;
  }
  SetOfSettingIds& roDeferred = GetOrCreateSpecificTypeOfNotificationsFromMap(kroChange, m_mapDeferredNotifications);
  if (!roDeferred.IsEmpty()) roDeferred.RemoveSettingsIfInThisSet(rroChangedSettings);
  if (m_poStatusFeatureManager != nullptr && kroChange.GetFeatureChangeEnum() == DM::FEAT_CHANGE_VALUE_CHANGED)
    m_poStatusFeatureManager->ReportCapabilitiesChangesForAnyStatusFeatureValueChanges(rroChangedSettings);
  // Completing item ids adds no wildcard: the set's answer still holds.
  m_poFeatureChangeObserverManager->AddNotification(m_oSettingsInstanceId, rroChangedSettings, kroChange, fWildcards);
}

bool SettingsNotificationManager::CanReportAlone(const FeatureChangeId& kroChange) const {
  return m_poFeatureChangeObserverManager != nullptr && m_uiDeferredModeCount == 0 &&
         (m_poStatusFeatureManager == nullptr || kroChange.GetFeatureChangeEnum() != DM::FEAT_CHANGE_VALUE_CHANGED);
}

void SettingsNotificationManager::ReportOneSettingChanged(SettingIdentifier&& rroSetting, const FeatureChangeId& kroChange) {
  // As a set of one would go, without the set: completed, taken out of the
  // held reports, sent.
  X_ASSERT((!rroSetting.ContainsWildcards()), kszSetWithWildcards);
  rroSetting.EnsureParentListOfValuesHaveItemIds();
  SetOfSettingIds& roDeferred = GetOrCreateSpecificTypeOfNotificationsFromMap(kroChange, m_mapDeferredNotifications);
  if (!roDeferred.IsEmpty()) roDeferred.RemoveSetting(rroSetting);
  m_poFeatureChangeObserverManager->AddNotification(m_oSettingsInstanceId, std::move(rroSetting), kroChange);
}

void SettingsNotificationManager::AddNotificationHelper(SettingIdentifier&& rroSettingIdWithContext,
                                                        const FeatureChangeId& kroChange) {
  X_ASSERT(0 != m_poFeatureChangeObserverManager);
  if (m_poFeatureChangeObserverManager == nullptr) return;
  X_ASSERT((!rroSettingIdWithContext.ContainsWildcards()),
           u"For performance purposes, we never expect to encounter a SettingIdWithContext containing wildcards in a "
           u"notification. However, this setting has one: %s",
           rroSettingIdWithContext.GetDumpDisplayString().GetLpcwstr());
  m_poFeatureChangeObserverManager->AddNotification(m_oSettingsInstanceId, std::move(rroSettingIdWithContext), kroChange);
}

void SettingsNotificationManager::RevokeNotificationHelper(const SettingIdentifier& kroSetting,
                                                           const FeatureChangeId& kroChange) {
  X_ASSERT(0 != m_poFeatureChangeObserverManager);
  if (m_poFeatureChangeObserverManager == nullptr) return;
  m_poFeatureChangeObserverManager->RevokeNotification(m_oSettingsInstanceId, kroSetting, kroChange);
}

void SettingsNotificationManager::BeginDeferredNotifications() {
  ++m_uiDeferredModeCount;
  if (m_fRegisteredForDeferredNotifications) return;
  m_fRegisteredForDeferredNotifications = true;
  X_VERIFY(0 != m_poFeatureChangeObserverManager);
  if (m_poFeatureChangeObserverManager == nullptr) return;
  FeatureChangeRegisterOperator oRegister(*m_poFeatureChangeObserverManager);
  m_poFeatureChangeObserverManager->RegistrationOperation(oRegister, *this, m_oSettingsInstanceId,
                                                          SettingIdentifier(SendDeferredSetting()),
                                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                                          DM::OBSERVER_PRIORITY_SEND_DEFERRED_NOTIFICATIONS);
}

void SettingsNotificationManager::EndDeferredNotifications() {
  X_VERIFY((m_uiDeferredModeCount != 0),
           u"Notications are not currently being deferred (the counter is zero). You may have a mismatch of "
           u"BeginDeferredNotifications() and EndDeferredNotifications() calls!");
  if (m_uiDeferredModeCount == 0) return;
  if (--m_uiDeferredModeCount == 0 && AreThereAnyNotificationsInTheMap(m_mapDeferredNotifications))
    AddNotificationHelper(SettingIdentifier(SendDeferredSetting()), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
}

void SettingsNotificationManager::EnableNotifications() {
  X_VERIFY((m_uiDisableCount != 0),
           u"Notications are already fully-enabled (the counter is zero). You may have a mismatch of "
           u"DisableNotifications() and EnableNotifications() calls!");
  if (m_uiDisableCount != 0) --m_uiDisableCount;
}

void SettingsNotificationManager::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const NotificationBundle* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) {
    X_ASSERT(false, u"SettingsNotificationManager received something other than a NotificationBundle and doesn't know "
                    u"what to do with it.");
    return;
  }
  NotificationBundleIterator oIterator = kpBundle->GetIterator();
  while (oIterator.MoreNotifications()) {
    const FeatureChangeNotification* poNotification = dynamic_cast<const FeatureChangeNotification*>(&oIterator.GetNext());
    X_ASSERT(poNotification, u"SettingsNotificationManager received a NotificationBundle containing something other "
                             u"than a FeatureChangeNotification and doesn't know what to do with it.");
    if (poNotification == nullptr) continue;
    if (poNotification->GetFeatureChangeId().GetFeatureChangeEnum() != DM::FEAT_CHANGE_VALUE_CHANGED) continue;
    X_ASSERT((poNotification->GetSettingIdWithContext() == SettingIdentifier(DataModelIds::FEAT_SETTINGS_SEND_DEFERRED_NOTIFICATIONS)),
             u"Notification is not for FEAT_SETTINGS_SEND_DEFERRED_NOTIFICATIONS! Received a different notification "
             u"than the expected: %s",
             poNotification->GetSettingIdWithContext().GetDumpDisplayString().GetLpcwstr());
    if (m_uiDeferredModeCount > 0) continue;
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        ECIE_SENDING_DEFERRED_NOTIFICATIONS_FROM_EARLIER_CHANGES, CXString(__FILE__),
        CXString(u"SettingsNotificationManager::ProcessNotification"), static_cast<DWORD>(__LINE__), false, CXString()));
    for (auto& entry : m_mapDeferredNotifications) {
      if (entry.second.IsEmpty()) continue;
      SetOfSettingIds oSet(std::move(entry.second));
      ReportSettingsChangedHelper(std::move(oSet), entry.first, true);
    }
  }
}

void SettingsNotificationManager::RevokeNotificationsForSettings(const SetOfSettingIds& kroSettingsToRevoke,
                                                                 const FeatureChangeId& kroChange) {
  X_ASSERT((!kroSettingsToRevoke.ContainsWildcards()), kszSetWithWildcards);
  RemoveMatchingNotificationsFromMap(kroSettingsToRevoke, kroChange, m_mapDeferredNotifications);
  kroSettingsToRevoke.ForEach(SettingsNotificationRevoker(*this, kroChange));
}

bool SettingsNotificationManager::DeferredNotificationExists(const SettingIdentifier& kroSetting,
                                                             const FeatureChangeId& kroChange) const {
  auto it = m_mapDeferredNotifications.find(kroChange);
  if (it == m_mapDeferredNotifications.end()) return false;
  SettingIdentifier oCopy(kroSetting);
  oCopy.EnsureParentListOfValuesHaveItemIds();
  return it->second.Contains(oCopy);
}

SetOfSettingIds& SettingsNotificationManager::GetOrCreateSpecificTypeOfNotificationsFromMap(
    const FeatureChangeId& kroChange, DeferredNotificationMap& rmapNotificationSet) {
  auto iterNotificationSet = rmapNotificationSet.try_emplace(kroChange).first;
  X_ASSERT(rmapNotificationSet.end() != iterNotificationSet);
  return iterNotificationSet->second;
}

void SettingsNotificationManager::RemoveMatchingNotificationsFromMap(const SetOfSettingIds& kroSettings,
                                                                     const FeatureChangeId& kroChange,
                                                                     DeferredNotificationMap& rmapNotificationSet) {
  for (auto& entry : rmapNotificationSet)
    if (!entry.second.IsEmpty() && entry.first.IsEqualWithWildcards(kroChange)) entry.second.RemoveSettingsIfInThisSet(kroSettings);
}

bool SettingsNotificationManager::AreThereAnyNotificationsInTheMap(const DeferredNotificationMap& kromapNotificationSet) {
  for (const auto& entry : kromapNotificationSet)
    if (!entry.second.IsEmpty()) return true;
  return false;
}

// ---- List items ----

void SettingsNotificationManager::UpdateListOfValuesNotificationsDueToDeletedItems(
    const SettingIdentifier& kroList, const std::vector<ListOfValuesItemId>& krvDeleted,
    unsigned int uiNumberOfItemsPriorToDelete) {
  X_ASSERT(0 != m_poFeatureChangeObserverManager);
  if (m_poFeatureChangeObserverManager == nullptr) return;
  if (krvDeleted.empty()) {
    X_UNREACHABLE(u"No items were specified to be deleted. It seems odd that this method would be called. Tell Selvo "
                  u"about it. In the meantime, you can ignore this assertion and the method will just exit safely.");
    return;
  }
  if (m_poEventObserverManager != nullptr && m_oSettingsInstanceId.GetSettingsEnum() == DM::SETTINGS_CURRENT &&
      kroList.IsFeatureIdentifier()) {
    const EventWithFeatureNotification oEvent(EventId(DM::EVENT_SETTINGS_LIST_ITEMS_DELETED), kroList,
                                              const_cast<std::vector<ListOfValuesItemId>*>(&krvDeleted),
                                              m_oSettingsInstanceId.GetSettingsEnum());
    m_poEventObserverManager->ProcessEventNotification(oEvent);
  }
  if (!AreNotificationsEnabled()) return;

  // The deleted indexes ascending, each once (a whole list arrives in order).
  std::vector<unsigned int> vuiDeleted;
  vuiDeleted.reserve(krvDeleted.size());
  for (const ListOfValuesItemId& kroItem : krvDeleted) vuiDeleted.push_back(kroItem.GetItemIndex());
  if (!std::is_sorted(vuiDeleted.begin(), vuiDeleted.end())) std::sort(vuiDeleted.begin(), vuiDeleted.end());
  vuiDeleted.erase(std::unique(vuiDeleted.begin(), vuiDeleted.end()), vuiDeleted.end());
  X_ASSERT((vuiDeleted.back() < uiNumberOfItemsPriorToDelete),
           u"The number of items in the list prior to delete, %ld, that was passed in isn't large enough for this item "
           u"to delete, %ld, that was also passed in!",
           static_cast<LONG>(uiNumberOfItemsPriorToDelete), static_cast<LONG>(vuiDeleted.back()));

  // Each surviving item after a deleted one moves down by the deleted items before it.
  IndexMap mapIndexes;
  unsigned int uiDeletedBefore = 0;
  auto itNextDeleted = vuiDeleted.cbegin();
  for (unsigned int ui = vuiDeleted.front(); ui < uiNumberOfItemsPriorToDelete; ++ui) {
    if (itNextDeleted != vuiDeleted.cend() && *itNextDeleted == ui) {
      ++itNextDeleted;
      ++uiDeletedBefore;
      continue;
    }
    mapIndexes.emplace(ListOfValuesItemId(ui), ListOfValuesItemId(ui - uiDeletedBefore));
  }

  SettingIdentifier oList(kroList);
  oList.EnsureParentListOfValuesHaveItemIds();
  const SettingsNotificationRemover oRemover(oList, true, std::move(vuiDeleted));
  m_poFeatureChangeObserverManager->RevokeMatchingNotifications(
      [&](const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting, const FeatureChangeId&) {
        bool fInDeletedItem = false;
        if (BelongsHere(kroInstance)) oRemover(kroSetting, fInDeletedItem);
        return fInDeletedItem;
      });
  for (auto& entry : m_mapDeferredNotifications)
    if (!entry.second.IsEmpty()) entry.second.ForEachConditionallyRemove(oRemover);

  ReindexPendingNotifications(oList, mapIndexes);
  ReindexDeferredNotifications(oList, mapIndexes);
}

void SettingsNotificationManager::UpdateListOfValuesNotificationsDueToAllItemsDeleted(
    const SettingIdentifier& kroList, unsigned int uiNumberOfItemsPriorToDelete) {
  if (!AreNotificationsEnabled()) return;
  std::vector<ListOfValuesItemId> vItems;
  vItems.reserve(uiNumberOfItemsPriorToDelete);
  for (unsigned int ui = 0; ui < uiNumberOfItemsPriorToDelete; ++ui) vItems.emplace_back(ui);
  UpdateListOfValuesNotificationsDueToDeletedItems(kroList, vItems, uiNumberOfItemsPriorToDelete);
}

void SettingsNotificationManager::UpdateListOfValuesNotificationsDueToReorderedItems(
    const SettingIdentifier& kroList, const std::vector<std::pair<ListOfValuesItemId, ListOfValuesItemId>>& krvReordered) {
  X_ASSERT(0 != m_poFeatureChangeObserverManager);
  if (m_poFeatureChangeObserverManager == nullptr) return;
  if (m_poEventObserverManager != nullptr && kroList.IsFeatureIdentifier()) {
    const EventWithFeatureNotification oEvent(
        EventId(DM::EVENT_SETTINGS_LIST_ITEMS_REORDERED), kroList,
        const_cast<std::vector<std::pair<ListOfValuesItemId, ListOfValuesItemId>>*>(&krvReordered),
        m_oSettingsInstanceId.GetSettingsEnum());
    m_poEventObserverManager->ProcessEventNotification(oEvent);
  }
  if (!AreNotificationsEnabled() || krvReordered.empty()) return;
  IndexMap mapIndexes;
  for (const auto& kroPair : krvReordered) mapIndexes.emplace(kroPair.first, kroPair.second);
  SettingIdentifier oList(kroList);
  oList.EnsureParentListOfValuesHaveItemIds();
  ReindexPendingNotifications(oList, mapIndexes);
  ReindexDeferredNotifications(oList, mapIndexes);
}

void SettingsNotificationManager::ReindexPendingNotifications(const SettingIdentifier& kroList, const IndexMap& kromapIndexes) {
  const SettingsNotificationReorderer oReorderer(kroList, kromapIndexes);
  std::map<SettingIdentifier, SettingIdentifier> oReindexedSettingsMap;
  m_poFeatureChangeObserverManager->ReplaceMatchingNotifications(
      [&](const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting, const FeatureChangeId&) {
        OdqUniquePtr<SettingIdentifier> apoNew;
        if (!BelongsHere(kroInstance) || !oReorderer(kroSetting, apoNew)) return false;
        oReindexedSettingsMap.emplace(kroSetting, std::move(*apoNew));
        return true;
      },
      [](const SettingsInstanceId& kroInstance, const SettingIdentifier&, const FeatureChangeId&) { return kroInstance; },
      [&](const SettingsInstanceId&, const SettingIdentifier& kroSetting, const FeatureChangeId&) {
        auto iterMatchingItem = oReindexedSettingsMap.find(kroSetting);
        X_VERIFY(iterMatchingItem != oReindexedSettingsMap.end());
        return iterMatchingItem != oReindexedSettingsMap.end() ? iterMatchingItem->second : kroSetting;
      },
      [](const SettingsInstanceId&, const SettingIdentifier&, const FeatureChangeId& kroChange) { return kroChange; });
}

void SettingsNotificationManager::ReindexDeferredNotifications(const SettingIdentifier& kroList,
                                                               const IndexMap& kromapIndexes) {
  const SettingsNotificationReorderer oReorderer(kroList, kromapIndexes);
  for (auto& entry : m_mapDeferredNotifications) {
    if (entry.second.IsEmpty()) continue;
    SetOfSettingIds oModified;
    entry.second.ForEach(oReorderer, oModified);
    entry.second.InsertSettings(std::move(oModified));
  }
}
