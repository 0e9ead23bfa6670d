// The settings notification manager: reporting, disabling, deferral and its
// trigger, revocation, and pending notifications that follow list items.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "../../observermanager/tests/NotificationTestSupport.h"
#include "EventObserverManager.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeRegisterOperator.h"
#include "RecordedReports.h"
#include "SettingsNotificationManager.h"

namespace DM = DataModelIds;

using namespace notificationtests;
using namespace recordedreports;

// The model classes that defer and disable reports, as the tests need them.
class SettingsNotificationManagerAccess {
 public:
  // The calls nest by count: two Begins need two Ends before anything held can go out, so a helper
  // that leaves a Begin open keeps the manager deferred for the rest of its test.
  static void Begin(SettingsNotificationManager& ro) { ro.BeginDeferredNotifications(); }
  static void End(SettingsNotificationManager& ro) { ro.EndDeferredNotifications(); }
  static void Disable(SettingsNotificationManager& ro) { ro.DisableNotifications(); }
  static void Enable(SettingsNotificationManager& ro) { ro.EnableNotifications(); }
  // Both counters are unsigned, so a decrement at zero would wrap round to a huge value. Reading
  // them directly lets a test see that one End or Enable too many leaves zero behind.
  static unsigned int DeferCount(const SettingsNotificationManager& ro) { return ro.m_uiDeferredModeCount; }
  static unsigned int DisableCount(const SettingsNotificationManager& ro) { return ro.m_uiDisableCount; }
};

namespace {

typedef SettingsNotificationManagerAccess ManagerAccess;

// (200, item), (210)
SettingIdentifier InItem(unsigned int uiItem) {
  // The index belongs to the list, and the last feature carries none. InItem(2) names the
  // media-col member of item 2, and 2 is the number that Items() later reads from the first pair.
  return SettingIdentifier(DM::FEAT_PAGE_INSERT, uiItem, DM::FEAT_MEDIA_COL);
}

// Records the settings of every feature change delivered to it.
class SettingObserver : public IObserver {
 public:
  // Notifications arrive either singly or packed in a bundle, and the dynamic_cast tells the two
  // apart. The static_casts after it rely on this observer being registered for feature changes
  // alone.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override {
    const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
    if (kpBundle == nullptr) {
      const auto& kro = static_cast<const FeatureChangeNotification&>(kroNotification);
      vSeen.push_back({kro.GetSettingIdWithContext(), kro.GetFeatureChangeId().GetFeatureChangeEnum()});
      vPriorities.push_back(uiPriority);
      return;
    }
    NotificationBundleIterator it = kpBundle->GetIterator();
    // The bundle is unpacked in its own order, so the position of an entry in vSeen is the order
    // of delivery. The ordering tests depend on that.
    while (it.MoreNotifications()) {
      const auto& kro = static_cast<const FeatureChangeNotification&>(it.GetNext());
      vSeen.push_back({kro.GetSettingIdWithContext(), kro.GetFeatureChangeId().GetFeatureChangeEnum()});
      vPriorities.push_back(uiPriority);
    }
    // The hook runs once the whole bundle is recorded but while the pass is still under way, which
    // lets a test change the manager before an observer of a higher priority number is served. The
    // single-notification path returns earlier and does not reach it.
    if (fnOnBundle) fnOnBundle();
  }
  // The item indexes on the list of the settings seen, ascending.
  std::vector<int> Items() const {
    std::vector<int> v;
    // front() needs a path of at least one step, so this must not be called after the empty
    // identifier was seen. The indexes are sorted because the delivery order is not under test
    // here. Duplicates stay in, so an item notified twice shows up twice.
    for (const auto& ko : vSeen) v.push_back(ko.first.GetFeatIndexPairs().front().second);
    std::sort(v.begin(), v.end());
    return v;
  }
  std::vector<std::pair<SettingIdentifier, int32_t>> vSeen;
  std::vector<unsigned int> vPriorities;
  std::function<void()> fnOnBundle;
};

// Keeps the event numbers in the order in which they arrive. The cast is unchecked, so it may be
// registered with an event observer manager only.
class EventRecorder : public IObserver {
 public:
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    vEvents.push_back(static_cast<const EventNotification&>(kroNotification).GetEventId().GetEventEnum());
  }
  std::vector<int32_t> vEvents;
};

// One settings manager for the current settings, wired to real observer managers. Both of these
// are declared before m_oManager, which takes them in its constructor, so they are built before it
// and destroyed after it.
class SettingsNotificationManagerTest : public RecordingTest {
 protected:
  FeatureChangeObserverManager m_oFeatureChanges{CXString(u"DataModelFeatureChangeObserverManager"), true};
  EventObserverManager m_oEvents{CXString(u"DataModelEventObserverManager"), true};
  SettingsNotificationManager m_oManager{SettingsInstanceId(DM::SETTINGS_CURRENT), m_oFeatureChanges, m_oEvents};
  SettingObserver m_oObserver;
  EventRecorder m_oEventRecorder;

  void SetUp() override {
    RecordingTest::SetUp();
    FeatureChangeRegisterOperator oRegister(m_oFeatureChanges);
    // The wildcards also match the trigger setting that the manager sends to itself, so a flush
    // shows up here as the trigger plus the reports. The registration matters for a second reason:
    // a manager whose observer manager has no observers counts as not enabled and loses its
    // reports.
    m_oFeatureChanges.RegistrationOperation(oRegister, m_oObserver, SettingsInstanceId(DM::SETTINGS_ANY),
                                            SettingIdentifier(DM::FEAT_ANY), FeatureChangeId(DM::FEAT_CHANGE_ANY), 26012);
    // The tests read vEvents straight after an update, with no pass over m_oEvents, because events
    // reach the recorder at once. Feature changes at a priority such as 26012 wait for
    // NotifyObservers().
    m_oEvents.RegisterObserver(m_oEventRecorder, EventObserverSubject(), 26023);
  }
  void Report(const SettingIdentifier& kro, DM::FeatureChangeEnum e = DM::FEAT_CHANGE_VALUE_CHANGED) {
    m_oManager.ReportSettingChange(kro, FeatureChangeId(e));
  }
};

TEST_F(SettingsNotificationManagerTest, DeferredReportsWaitForTheLastEndAndArriveInTheTriggerPass) {
  ManagerAccess::Begin(m_oManager);
  ManagerAccess::Begin(m_oManager);
  // The same setting and kind are reported twice on purpose. They are held as one entry, which is
  // why two notifications are expected below, the trigger and a single report, and not three.
  Report(SettingIdentifier(DataModelIds::FEAT_MS_COPIES));
  Report(SettingIdentifier(DataModelIds::FEAT_MS_COPIES));
  EXPECT_TRUE(m_oManager.DeferredNotificationExists(SettingIdentifier(DataModelIds::FEAT_MS_COPIES), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  // The count goes from 2 to 1, so the manager is still deferring. No trigger is staged yet, and
  // the pass that follows has nothing to deliver.
  ManagerAccess::End(m_oManager);
  m_oFeatureChanges.NotifyObservers();
  EXPECT_TRUE(m_oObserver.vSeen.empty());
  ManagerAccess::End(m_oManager);
  // A single call delivers both. The last End staged the trigger, the manager reacts to it during
  // this pass by sending what it held, and the same pass goes on to deliver that as well.
  m_oFeatureChanges.NotifyObservers();
  // The wildcard observer hears the trigger first; the report follows from
  // the pass of 26020.
  ASSERT_EQ(m_oObserver.vSeen.size(), 2u);
  EXPECT_EQ(m_oObserver.vSeen[0].first, SettingIdentifier(DM::FEAT_SETTINGS_SEND_DEFERRED_NOTIFICATIONS));
  EXPECT_EQ(m_oObserver.vSeen[1].first, SettingIdentifier(DataModelIds::FEAT_MS_COPIES));
  EXPECT_FALSE(m_oManager.DeferredNotificationExists(SettingIdentifier(DataModelIds::FEAT_MS_COPIES), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SettingsNotificationManagerTest, HeldReportsAreFlushedKindByKindInAscendingNumber) {
  // An immediate observer hears the flush in the order it is sent.
  SettingObserver oImmediate;
  // Registered for two features and not for the wildcard, this observer does not hear the trigger.
  // It therefore counts three notifications where m_oObserver counts four.
  FeatureChangeRegisterOperator oRegister(m_oFeatureChanges);
  for (int32_t n : {5, 6})
    m_oFeatureChanges.RegistrationOperation(oRegister, oImmediate, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                            SettingIdentifier(F(n)), FeatureChangeId(DM::FEAT_CHANGE_ANY), 0);
  ManagerAccess::Begin(m_oManager);
  // The parent kind is reported first but expected last. The flush goes by the number of the kind
  // and not by the order of the reports, so both state changes overtake it.
  Report(SettingIdentifier(DataModelIds::FEAT_MS_COPIES), DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
  Report(SettingIdentifier(DataModelIds::FEAT_MS_COPIES), DM::FEAT_CHANGE_STATE_CHANGED);
  Report(SettingIdentifier(DataModelIds::FEAT_MS_COLLATION), DM::FEAT_CHANGE_STATE_CHANGED);
  ManagerAccess::End(m_oManager);
  m_oFeatureChanges.NotifyObservers();
  ASSERT_EQ(oImmediate.vSeen.size(), 3u);
  EXPECT_EQ(oImmediate.vSeen[0].second, DM::FEAT_CHANGE_STATE_CHANGED);
  EXPECT_EQ(oImmediate.vSeen[1].second, DM::FEAT_CHANGE_STATE_CHANGED);
  EXPECT_EQ(oImmediate.vSeen[2].second, DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
  EXPECT_EQ(m_oObserver.vSeen.size(), 4u);
}

TEST_F(SettingsNotificationManagerTest, UnbalancedEndsAndEnablesAreReportedAndLeaveTheCountAtZero) {
  // No Begin came before this, so the count is already zero. The call has to report the mistake
  // and leave the count alone. If it went below zero, later Begins and Ends would no longer pair
  // up.
  ManagerAccess::End(m_oManager);
  // The searched text repeats the message letter for letter, spelling included, so a change to the
  // manager's wording has to be made here too.
  EXPECT_EQ(CountReports(u"Notications are not currently being deferred (the counter is zero)."), 1u);
  EXPECT_EQ(ManagerAccess::DeferCount(m_oManager), 0u);
  ManagerAccess::Enable(m_oManager);
  EXPECT_EQ(CountReports(u"Notications are already fully-enabled (the counter is zero)."), 1u);
  EXPECT_EQ(ManagerAccess::DisableCount(m_oManager), 0u);
  EXPECT_TRUE(m_oManager.AreNotificationsEnabled());
}

TEST_F(SettingsNotificationManagerTest, ReportsWhileDisabledOrUnobservedAreLost) {
  // The report is made while the manager is both disabled and deferring. Being disabled wins at
  // that moment: nothing is held, so enabling again before the End does not bring the report back.
  // The wildcard observer sees no trigger either.
  ManagerAccess::Disable(m_oManager);
  ManagerAccess::Begin(m_oManager);
  Report(SettingIdentifier(DataModelIds::FEAT_MS_COPIES));
  ManagerAccess::Enable(m_oManager);
  ManagerAccess::End(m_oManager);
  m_oFeatureChanges.NotifyObservers();
  EXPECT_TRUE(m_oObserver.vSeen.empty());

  FeatureChangeObserverManager oEmpty(CXString(u"empty"), true);
  // Its observer manager has no observers, and that alone makes it answer as not enabled although
  // its disable count was not touched. The report is dropped and registers nothing.
  SettingsNotificationManager oUnobserved(SettingsInstanceId(DM::SETTINGS_DEFAULT), oEmpty, m_oEvents);
  EXPECT_FALSE(oUnobserved.AreNotificationsEnabled());
  oUnobserved.ReportSettingChange(SettingIdentifier(DataModelIds::FEAT_MS_COPIES), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  EXPECT_FALSE(oEmpty.HasObservers());
  // Deferring registers the manager for its trigger, and so enables it.
  ManagerAccess::Begin(oUnobserved);
  EXPECT_TRUE(oUnobserved.AreNotificationsEnabled());
}

TEST_F(SettingsNotificationManagerTest, TriggersAreQueuedOnlyForHeldReportsAndWaitWhileDeferredAgain) {
  // Nothing held: the last End queues no trigger.
  ManagerAccess::Begin(m_oManager);
  // The wildcard observer would hear a trigger, so the empty vSeen after the pass shows that none
  // was queued.
  ManagerAccess::End(m_oManager);
  m_oFeatureChanges.NotifyObservers();
  EXPECT_TRUE(m_oObserver.vSeen.empty());

  // A trigger delivered while deferred again is ignored; the next one flushes.
  SettingObserver oTrigger;
  FeatureChangeRegisterOperator oRegister(m_oFeatureChanges);
  // Priority 26019 lies just before the 26020 at which the manager hears its trigger. The hook can
  // therefore defer again after the trigger has gone out but before the manager acts on it.
  m_oFeatureChanges.RegistrationOperation(oRegister, oTrigger, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                          SettingIdentifier(DM::FEAT_SETTINGS_SEND_DEFERRED_NOTIFICATIONS),
                                          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), 26019);
  oTrigger.fnOnBundle = [&] { ManagerAccess::Begin(m_oManager); };
  ManagerAccess::Begin(m_oManager);
  Report(SettingIdentifier(DataModelIds::FEAT_MS_COPIES));
  ManagerAccess::End(m_oManager);
  // The count runs 1 at Begin, 0 at End, which stages the trigger, and back to 1 through the hook
  // in this pass. The manager then meets its trigger while deferring and keeps the report.
  m_oFeatureChanges.NotifyObservers();
  EXPECT_TRUE(m_oManager.DeferredNotificationExists(SettingIdentifier(DataModelIds::FEAT_MS_COPIES), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  // The hook has to go first, or the next trigger would start another deferral and the report
  // would stay held. The End below pairs with the Begin that the hook made and stages a fresh
  // trigger.
  oTrigger.fnOnBundle = nullptr;
  ManagerAccess::End(m_oManager);
  m_oFeatureChanges.NotifyObservers();
  EXPECT_FALSE(m_oManager.DeferredNotificationExists(SettingIdentifier(DataModelIds::FEAT_MS_COPIES), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));

  // Switching managers while deferred drops what is held, after a report.
  ManagerAccess::Begin(m_oManager);
  Report(SettingIdentifier(DataModelIds::FEAT_MS_COLLATION));
  FeatureChangeObserverManager oOther(CXString(u"other"), true);
  // The count is still 1 here, from the Begin above. What is held was meant for the observers of
  // the old manager, so it is discarded and not carried over to oOther.
  m_oManager.SetObserverManagerToUse(oOther);
  EXPECT_EQ(CountReports(u"Not expecting to be in the middle of deferred mode when the ObserverManager changes!"), 1u);
  EXPECT_FALSE(m_oManager.DeferredNotificationExists(SettingIdentifier(DataModelIds::FEAT_MS_COLLATION), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
}

TEST_F(SettingsNotificationManagerTest, HeldReportsAreFoundUnderTheNormalisedSetting) {
  ManagerAccess::Begin(m_oManager);
  // Reported for item 0 and looked up by a path without an index, the entry is still found.
  // HeldItems() below tells six items apart, so filing does not simply strip the indexes.
  Report(InItem(0));
  EXPECT_TRUE(
      m_oManager.DeferredNotificationExists(SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL),
                                            FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  // The kind is part of what is looked up: a held value change does not answer for a state change
  // of the same setting.
  EXPECT_FALSE(
      m_oManager.DeferredNotificationExists(SettingIdentifier(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL),
                                            FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED)));
}

TEST_F(SettingsNotificationManagerTest, RevokingWithAKindWildcardReachesDeferredAndStagedNotifications) {
  struct Case {
    DM::FeatureChangeEnum eRevoke;
    bool fParentKindStays;
  };
  for (const Case& c : {Case{DM::FEAT_CHANGE_ANY, false}, Case{DM::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED, true}}) {
    SCOPED_TRACE(c.eRevoke);
    m_oObserver.vSeen.clear();
    // Reported before Begin, this one is already staged in m_oFeatureChanges, while the two that
    // follow are held in the manager. The revocation has to reach both places.
    Report(SettingIdentifier(DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE));
    ManagerAccess::Begin(m_oManager);
    Report(SettingIdentifier(DataModelIds::FEAT_MS_COPIES));
    Report(SettingIdentifier(DataModelIds::FEAT_MS_COPIES), DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
    SetOfSettingIds oRevoke;
    oRevoke.InsertSetting(SettingIdentifier(DataModelIds::FEAT_MS_COPIES));
    oRevoke.InsertSetting(SettingIdentifier(DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE));
    // With the plain wildcard both held kinds of copies go. With the wildcard that spares the
    // parent kind, the value change goes and the parent report stays, to be sent by the End below.
    m_oManager.RevokeNotificationsForSettings(oRevoke, FeatureChangeId(c.eRevoke));
    EXPECT_FALSE(m_oManager.DeferredNotificationExists(SettingIdentifier(DataModelIds::FEAT_MS_COPIES), FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
    EXPECT_EQ(m_oManager.DeferredNotificationExists(SettingIdentifier(DataModelIds::FEAT_MS_COPIES),
                                                    FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED)),
              c.fParentKindStays);
    ManagerAccess::End(m_oManager);
    m_oFeatureChanges.NotifyObservers();
    size_t cSevens = 0;
    // Each comparison adds 0 or 1. Only the tray setting is counted, because in the second case
    // the trigger and the spared parent report are rightly among those seen.
    for (const auto& ko : m_oObserver.vSeen) cSevens += ko.first == SettingIdentifier(DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE);
    EXPECT_EQ(cSevens, 0u);
  }
}

// Six items, a staged and a held notification in each.
class ListItemsTest : public SettingsNotificationManagerTest {
 protected:
  // The order decides where a report ends up: value changes made before Begin are staged, state
  // changes made after it are held. The two kinds keep the groups apart. The manager is left
  // deferring, so a caller that wants another round must call End.
  void StageAndHoldSixItems() {
    for (unsigned int ui = 0; ui < 6; ++ui) Report(InItem(ui));
    ManagerAccess::Begin(m_oManager);
    for (unsigned int ui = 0; ui < 6; ++ui) Report(InItem(ui), DM::FEAT_CHANGE_STATE_CHANGED);
  }
  // Asks for items 0 to 5 one by one, so the result is ascending and a notification moved outside
  // that range would be missing from it.
  std::vector<int> HeldItems() const {
    std::vector<int> v;
    for (unsigned int ui = 0; ui < 6; ++ui)
      if (m_oManager.DeferredNotificationExists(InItem(ui), FeatureChangeId(DM::FEAT_CHANGE_STATE_CHANGED)))
        v.push_back(static_cast<int>(ui));
    return v;
  }
  // Delivering uses the staged notifications up, so a second call finds none of them. Held ones do
  // not slip in as long as the manager is still deferring, since the trigger comes with the last
  // End.
  std::vector<int> StagedItems() {
    m_oObserver.vSeen.clear();
    m_oFeatureChanges.NotifyObservers();
    return m_oObserver.Items();
  }
};

TEST_F(ListItemsTest, DeletingItemsDropsTheirNotificationsAndRenumbersTheLaterOnes) {
  StageAndHoldSixItems();
  // Out of order and with 3 named twice, this removes two items and not three. Items 0, 2, 4 and 5
  // remain and become 0, 1, 2 and 3. The 6 passed below is the length of the list before the
  // deletion.
  const std::vector<ListOfValuesItemId> vDeleted{ListOfValuesItemId(3), ListOfValuesItemId(1), ListOfValuesItemId(3)};
  m_oManager.UpdateListOfValuesNotificationsDueToDeletedItems(SettingIdentifier(DM::FEAT_PAGE_INSERT),
                                                              vDeleted, 6);
  EXPECT_EQ(HeldItems(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(StagedItems(), (std::vector<int>{0, 1, 2, 3}));
  // The whole deletion is announced by one event, however many items it names.
  EXPECT_EQ(m_oEventRecorder.vEvents, (std::vector<int32_t>{DM::EVENT_SETTINGS_LIST_ITEMS_DELETED}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(ListItemsTest, DeletedItemsInAnyOrderTakeTheirNotificationsAndTheRestCloseUp) {
  struct Case {
    std::vector<unsigned int> vDeleted;
    std::vector<int> vLeft;
  };
  // In the first case 1, 2, 3 and 5 move up to 0, 1, 2 and 3. Deleting the last item renumbers
  // nothing. In the third, with 2 repeated, 1, 3 and 5 become 0, 1 and 2. The last case leaves
  // nothing to number.
  const Case kaCases[] = {
      {{4, 0}, {0, 1, 2, 3}}, {{5}, {0, 1, 2, 3, 4}}, {{0, 2, 4, 2}, {0, 1, 2}}, {{5, 4, 3, 2, 1, 0}, {}}};
  for (const Case& kr : kaCases) {
    SCOPED_TRACE(::testing::PrintToString(kr.vDeleted));
    StageAndHoldSixItems();
    std::vector<ListOfValuesItemId> vDeleted;
    for (unsigned int ui : kr.vDeleted) vDeleted.emplace_back(ui);
    m_oManager.UpdateListOfValuesNotificationsDueToDeletedItems(SettingIdentifier(DM::FEAT_PAGE_INSERT),
                                                                vDeleted, 6);
    EXPECT_EQ(HeldItems(), kr.vLeft);
    EXPECT_EQ(StagedItems(), kr.vLeft);
    // The held ones go out, so that the next case starts with none.
    ManagerAccess::End(m_oManager);
    // Run for its effect: this pass carries the trigger and the flushed reports, and the list it
    // returns is not needed.
    StagedItems();
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(ListItemsTest, SwappingTwoItemsExchangesTheirNotifications) {
  // The kinds act as labels: the staged value change starts at item 0, the staged state change at
  // item 1. After the swap the kind still tells where each one came from.
  Report(InItem(0));
  Report(InItem(1), DM::FEAT_CHANGE_STATE_CHANGED);
  ManagerAccess::Begin(m_oManager);
  Report(InItem(1), DM::FEAT_CHANGE_STATE_CHANGED);
  // Both moves refer to the positions before the change. Carried out one after the other, 0 to 1
  // and then 1 to 0, they would leave both notifications at item 0.
  const std::vector<std::pair<ListOfValuesItemId, ListOfValuesItemId>> vSwap{{ListOfValuesItemId(0), ListOfValuesItemId(1)},
                                                                             {ListOfValuesItemId(1), ListOfValuesItemId(0)}};
  m_oManager.UpdateListOfValuesNotificationsDueToReorderedItems(SettingIdentifier(DM::FEAT_PAGE_INSERT),
                                                                vSwap);
  EXPECT_EQ(HeldItems(), (std::vector<int>{0}));
  m_oObserver.vSeen.clear();
  m_oFeatureChanges.NotifyObservers();
  // Two and not three, because the manager is still deferring and the held state change stays
  // behind.
  ASSERT_EQ(m_oObserver.vSeen.size(), 2u);
  for (const auto& ko : m_oObserver.vSeen) {
    SCOPED_TRACE(ko.second);
    EXPECT_EQ(ko.first.GetFeatIndexPairs().front().second, ko.second == DM::FEAT_CHANGE_VALUE_CHANGED ? 1 : 0);
  }
  EXPECT_EQ(m_oEventRecorder.vEvents, (std::vector<int32_t>{DM::EVENT_SETTINGS_LIST_ITEMS_REORDERED}));
}

TEST_F(ListItemsTest, OnlyTheCurrentSettingsAnnounceDeletionsButEveryInstanceAnnouncesReorders) {
  SettingsNotificationManager oDefaults(SettingsInstanceId(DM::SETTINGS_DEFAULT), m_oFeatureChanges, m_oEvents);
  oDefaults.UpdateListOfValuesNotificationsDueToDeletedItems(SettingIdentifier(DM::FEAT_PAGE_INSERT),
                                                             {ListOfValuesItemId(0)}, 1);
  oDefaults.UpdateListOfValuesNotificationsDueToReorderedItems(
      SettingIdentifier(DM::FEAT_PAGE_INSERT), {{ListOfValuesItemId(0), ListOfValuesItemId(1)}});
  // The deletion above produced no event, so the single entry is the reorder.
  EXPECT_EQ(m_oEventRecorder.vEvents, (std::vector<int32_t>{DM::EVENT_SETTINGS_LIST_ITEMS_REORDERED}));
  // A staged notification of another instance stays where it is.
  Report(InItem(2));
  // Deleting item 0 would turn item 2 into item 1 if the instance were ignored. The staged report
  // belongs to the current settings and the deletion to the defaults, so 2 has to survive.
  oDefaults.UpdateListOfValuesNotificationsDueToDeletedItems(SettingIdentifier(DM::FEAT_PAGE_INSERT),
                                                             {ListOfValuesItemId(0)}, 3);
  m_oFeatureChanges.NotifyObservers();
  EXPECT_EQ(m_oObserver.Items(), (std::vector<int>{2}));
}

TEST_F(ListItemsTest, DeletingNothingIsReportedAndChangesNothing) {
  StageAndHoldSixItems();
  // A count of zero names nothing to delete. It is reported, and all six held notifications keep
  // their numbers. With the real count of 6 below, both the held and the staged ones go.
  m_oManager.UpdateListOfValuesNotificationsDueToAllItemsDeleted(SettingIdentifier(DM::FEAT_PAGE_INSERT), 0);
  EXPECT_EQ(CountReports(u"No items were specified to be deleted."), 1u);
  EXPECT_EQ(HeldItems(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  m_oManager.UpdateListOfValuesNotificationsDueToAllItemsDeleted(SettingIdentifier(DM::FEAT_PAGE_INSERT), 6);
  EXPECT_TRUE(HeldItems().empty());
  EXPECT_TRUE(StagedItems().empty());
}

}  // namespace
