#pragma once
// The notification front of one settings instance: turns reports of changed
// settings into feature-change notifications of its instance on the shared
// feature-change observer manager. Reporting is silenced while disabled
// (reports are then lost) and held back per kind of change while deferred;
// the held reports go out when the send-deferred trigger, staged at the last
// End, is delivered at priority 26020. Pending notifications, staged and
// deferred, can be revoked, and follow list items that are deleted or
// reordered. Disable and deferral nest and are independent.
#include <map>
#include <utility>
#include <vector>

#include "FeatureChangeId.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "ListOfValuesItemId.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"

class EventObserverManager;
class FeatureChangeObserverManager;
class StatusFeatureManager;

class HUBMODEL_API SettingsNotificationManager : public IObserver {
  // The model's classes that defer or silence reports.
  friend class DeferSettingsNotifications;
  friend class DisableSettingsNotifications;
  friend class Settings;
  friend class SettingsContext;
  friend class DataModelFeatureServices;
  friend class SettingsNotificationManagerAccess;

 public:
  typedef std::map<FeatureChangeId, SetOfSettingIds> DeferredNotificationMap;
  struct ItemIndexLess {
    bool operator()(const ListOfValuesItemId& a, const ListOfValuesItemId& b) const { return a.GetItemIndex() < b.GetItemIndex(); }
  };
  // Old item to new item; only items that move have an entry.
  typedef std::map<ListOfValuesItemId, ListOfValuesItemId, ItemIndexLess> IndexMap;

  SettingsNotificationManager(const SettingsInstanceId& kroInstance, FeatureChangeObserverManager& roFeatureChangeManager,
                              EventObserverManager& roEventManager);
  ~SettingsNotificationManager() override;

  // Drops everything deferred; the next deferral registers with the new manager.
  void SetObserverManagerToUse(FeatureChangeObserverManager& roManager);
  void ReportSettingChange(const SettingIdentifier& kroSetting, const FeatureChangeId& kroChange);
  void ReportSettingChange(SettingIdentifier&& rroSetting, const FeatureChangeId& kroChange);
  void ReportSettingsChanged(const SetOfSettingIds& kroSettings, const FeatureChangeId& kroChange);
  // May rewrite and empty the caller's set.
  void ReportSettingsChanged(SetOfSettingIds&& rroSettings, const FeatureChangeId& kroChange);
  // Withdraws pending notifications, deferred (kinds matched with wildcards)
  // and staged.
  void RevokeNotificationsForSettings(const SetOfSettingIds& kroSettingsToRevoke, const FeatureChangeId& kroChange);
  // Whether a report of exactly that kind is held for the (normalised) setting.
  bool DeferredNotificationExists(const SettingIdentifier& kroSetting, const FeatureChangeId& kroChange) const;

  // List items: the deleted items' pending notifications go, later items'
  // are renumbered; reordered items' are renumbered. Events 21066 (current
  // settings only) and 21067 announce the change.
  void UpdateListOfValuesNotificationsDueToDeletedItems(const SettingIdentifier& kroList,
                                                        const std::vector<ListOfValuesItemId>& krvDeleted,
                                                        unsigned int uiNumberOfItemsPriorToDelete);
  void UpdateListOfValuesNotificationsDueToAllItemsDeleted(const SettingIdentifier& kroList,
                                                           unsigned int uiNumberOfItemsPriorToDelete);
  void UpdateListOfValuesNotificationsDueToReorderedItems(
      const SettingIdentifier& kroList, const std::vector<std::pair<ListOfValuesItemId, ListOfValuesItemId>>& krvReordered);

  // The send-deferred trigger.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void Dump(bool) const override {}
  void DumpDeferredNotificationSets() const {}
  void DumpNotifications() const {}

  bool AreNotificationsEnabled() const { return m_uiDisableCount == 0 && HasObservers(); }
  bool AreNotificationsEnabledForNewlySpecifiedParentChanges() const { return AreNotificationsEnabled(); }
  bool AreNotificationsBeingDeferred() const { return m_uiDeferredModeCount != 0; }
  bool HelperOnly_AreNotificationsExplicitlyDisabled() const { return m_uiDisableCount != 0; }
  bool HasStatusFeatureManager() const { return m_poStatusFeatureManager != nullptr; }
  StatusFeatureManager* GetStatusFeatureManagerPtr() const { return m_poStatusFeatureManager; }
  void SetStatusFeatureManagerForSettings(StatusFeatureManager* poManager) { m_poStatusFeatureManager = poManager; }
  const SettingsInstanceId& GetSettingsInstanceId() const { return m_oSettingsInstanceId; }

 protected:
  // The instance, both managers, the registered flag and the status feature
  // manager; counts and held reports start afresh.
  SettingsNotificationManager(const SettingsNotificationManager& kroOther);
  SettingsNotificationManager& operator=(const SettingsNotificationManager& kroOther);
  void AddNotificationHelper(SettingIdentifier&& rroSettingIdWithContext, const FeatureChangeId& kroChange);
  void RevokeNotificationHelper(const SettingIdentifier& kroSetting, const FeatureChangeId& kroChange);

 private:
  friend class SettingsNotificationRevoker;

  void DisableNotifications() { ++m_uiDisableCount; }
  void EnableNotifications();
  void BeginDeferredNotifications();
  void EndDeferredNotifications();
  void ReportSettingsChangedHelper(SetOfSettingIds&& rroChangedSettings, const FeatureChangeId& kroChange,
                                   bool fParentsHaveItemIds);
  // A single setting is reported without a set while nothing is deferred
  // and no status feature hears of value changes.
  bool CanReportAlone(const FeatureChangeId& kroChange) const;
  void ReportOneSettingChanged(SettingIdentifier&& rroSetting, const FeatureChangeId& kroChange);
  static SetOfSettingIds& GetOrCreateSpecificTypeOfNotificationsFromMap(const FeatureChangeId& kroChange,
                                                                       DeferredNotificationMap& rmapNotificationSet);
  static void RemoveMatchingNotificationsFromMap(const SetOfSettingIds& kroSettings, const FeatureChangeId& kroChange,
                                                 DeferredNotificationMap& rmapNotificationSet);
  static bool AreThereAnyNotificationsInTheMap(const DeferredNotificationMap& kromapNotificationSet);
  bool HasObservers() const;
  bool HasObserversForNewlySpecifiedParentChanges() const { return HasObservers(); }
  void ReindexPendingNotifications(const SettingIdentifier& kroList, const IndexMap& kromapIndexes);
  void ReindexDeferredNotifications(const SettingIdentifier& kroList, const IndexMap& kromapIndexes);
  bool BelongsHere(const SettingsInstanceId& kroInstance) const {
    return kroInstance == m_oSettingsInstanceId || m_oSettingsInstanceId.IsWildcard();
  }

  SettingsInstanceId m_oSettingsInstanceId;
  FeatureChangeObserverManager* m_poFeatureChangeObserverManager;
  EventObserverManager* m_poEventObserverManager;
  unsigned int m_uiDisableCount;
  bool m_fRegisteredForDeferredNotifications;
  unsigned int m_uiDeferredModeCount;
  DeferredNotificationMap m_mapDeferredNotifications;
  StatusFeatureManager* m_poStatusFeatureManager;
};
