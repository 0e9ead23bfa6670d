// The upgrade services: which settings instances take upgrade observers, and
// an import's round of feature-imported bundles, event and version record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../observermanager/tests/NotificationTestSupport.h"
#include "EventNotification.h"
#include "EventObserverManager.h"
#include "RecordedReports.h"
#include "SetOfSettingIds.h"
#include "TranslatorUpgradeServices.h"

namespace DM = DataModelIds;

using namespace notificationtests;
using namespace recordedreports;

namespace {

// Registering and unregistering have to name the same priority, so the tests share this constant.
constexpr unsigned int kUpgradePriority = DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING;

// Both observers write to one log under different names, which makes the order between bundle and
// event checkable. The event manager is declared before the services because they are constructed
// with it.
class TranslatorUpgradeServicesTest : public RecordingTest {
 protected:
  EventObserverManager m_oEvents{CXString(u"DataModelEventObserverManager"), true};
  TranslatorUpgradeServices m_oServices{m_oEvents};
  std::vector<Delivery> m_vLog;
  RecordingObserver m_oObserver{m_vLog, "upgrade"};
  RecordingObserver m_oEventObserver{m_vLog, "event"};
};

TEST_F(TranslatorUpgradeServicesTest, OnlyCurrentDefaultAndCbrSettingsTakeUpgradeObservers) {
  struct Case {
    DM::SettingsEnum eSettings;
    bool fAccepted;
  };
  const Case cases[] = {
      {DM::SETTINGS_CURRENT, true},       {DM::SETTINGS_DEFAULT, true},          {DM::SETTINGS_CBRS, true},
      {DM::SETTINGS_CAPABILITIES, false}, {DM::SETTINGS_PRINTER_DEFAULT, false}, {DM::SETTINGS_ANY, false},
  };
  const std::u16string ksReport =
      u"External callers may only register for upgrade notifications on SETTINGS_CURRENT or SETTINGS_DEFAULT (and "
      u"SETTINGS_CBRS if in CbrServices), not ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eSettings);
    const SettingsInstanceId koInstance(c.eSettings);
    // The report ends with the display name of the refused instance, so the expected text is built
    // for each case.
    const std::u16string ksExpected = ksReport + Str(SettingsInstanceId::GetDebugDisplayString(c.eSettings));
    // Passes the setting once as a named constant and once as a temporary, which may select
    // different overloads; both have to behave alike.
    for (bool fMoved : {false, true}) {
      // The counts below run within one pass: a refused instance is reported once on registering
      // and a second time on unregistering, giving 1 and then 2.
      ClearReports();
      const SettingIdentifier koSetting(DataModelIds::FEAT_MS_COPIES);
      if (fMoved)
        m_oServices.RegisterUpgradeObserver(m_oObserver, koInstance, SettingIdentifier(koSetting),
                                            kUpgradePriority);
      else
        m_oServices.RegisterUpgradeObserver(m_oObserver, koInstance, koSetting, kUpgradePriority);
      EXPECT_EQ(m_oServices.HasUpgradeObservers(), c.fAccepted);
      EXPECT_EQ(CountReports(ksExpected.c_str()), c.fAccepted ? 0u : 1u);
      // Unregistering with the same arguments takes back exactly that.
      if (fMoved)
        m_oServices.UnregisterUpgradeObserver(m_oObserver, koInstance, SettingIdentifier(koSetting),
                                              kUpgradePriority);
      else
        m_oServices.UnregisterUpgradeObserver(m_oObserver, koInstance, koSetting, kUpgradePriority);
      // Also the starting point of the next pass: an observer left behind would make the check for
      // a refused registration fail.
      EXPECT_FALSE(m_oServices.HasUpgradeObservers());
      EXPECT_EQ(CountReports(ksExpected.c_str()), c.fAccepted ? 0u : 2u);
    }
  }
}

TEST_F(TranslatorUpgradeServicesTest, AnImportIsDeliveredInBundlesThenAnnouncedAndItsRecordForgotten) {
  // The running driver's record is there from the start, while the imported one does not exist
  // until it is asked for.
  EXPECT_EQ(m_oServices.GetDriverVersionAttributesRef().GetKindOfDriverData(), DriverVersionAttributes::KODD_RUNNING_DRIVER);
  EXPECT_FALSE(m_oServices.GetImportedDriverVersionAttributes());

  // The first kind asked for makes the record; a second leaves it as it is.
  DriverVersionAttributes& roImported = m_oServices.GetDriverVersionAttributes(DriverVersionAttributes::KODD_JTKF);
  EXPECT_EQ(&m_oServices.GetDriverVersionAttributes(DriverVersionAttributes::KODD_CBRS), &roImported);
  EXPECT_EQ(roImported.GetKindOfDriverData(), DriverVersionAttributes::KODD_JTKF);
  EXPECT_EQ(m_oServices.GetImportedDriverVersionAttributes().get(), &roImported);

  // One observer takes two settings at the same priority, and is expected to get both in a single
  // bundle rather than in two deliveries.
  m_oServices.RegisterUpgradeObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                      SettingIdentifier(DataModelIds::FEAT_MS_COPIES), kUpgradePriority);
  m_oServices.RegisterUpgradeObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                      SettingIdentifier(DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE), kUpgradePriority);
  m_oServices.RegisterForUpgradeEvent(m_oEventObserver, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // The event observer seen from the record: it still exists when the event comes.
  bool fRecordAtEvent = false;
  // Runs inside NotifyUpgradeObservers and writes to a local variable, the one way to see the
  // state in the middle of the round; afterwards the record is gone.
  m_oEventObserver.fnOnNotify = [&](const INotification&, unsigned int) {
    fRecordAtEvent = static_cast<bool>(m_oServices.GetImportedDriverVersionAttributes());
  };

  SetOfSettingIds oImported;
  for (int32_t n : {5, 6, 7}) oImported.InsertSetting(SettingIdentifier(F(n)));
  // Only queues the changes; the empty log below shows that nothing is delivered before the round.
  m_oServices.AddUpgradeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), oImported);
  // Another instance's imports do not reach observers of the current settings.
  m_oServices.AddUpgradeNotification(SettingsInstanceId(DM::SETTINGS_DEFAULT), oImported);
  EXPECT_TRUE(m_vLog.empty());

  m_oServices.NotifyUpgradeObservers();
  // The entries are read by index below, so the test stops if a delivery is missing or an extra
  // one came.
  ASSERT_EQ(m_vLog.size(), 2u);
  EXPECT_EQ(m_vLog[0].sObserver, "upgrade");
  EXPECT_TRUE(m_vLog[0].fBundle);
  // Sorted in a copy because the order inside a bundle is not what is checked. Of the imported 5,
  // 6 and 7, the 6 has no registration and is left out.
  std::vector<int32_t> vDelivered = m_vLog[0].vFeatures;
  std::sort(vDelivered.begin(), vDelivered.end());
  EXPECT_EQ(vDelivered, (std::vector<int32_t>{5, 7}));
  EXPECT_EQ(m_vLog[1].sObserver, "event");
  // For an event the log's feature list holds the event's number.
  EXPECT_EQ(m_vLog[1].vFeatures, std::vector<int32_t>{DM::EVENT_EXTERNAL_DATA_IMPORTED_AND_READY_FOR_UPGRADE});
  EXPECT_TRUE(fRecordAtEvent);
  EXPECT_FALSE(m_oServices.GetImportedDriverVersionAttributes());

  // Without an import the round raises the event alone.
  m_vLog.clear();
  m_oServices.UnregisterForUpgradeEvent(m_oEventObserver, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // The upgrade observer is still registered, so the empty log shows that the first round used up
  // the queued imports and does not deliver them twice.
  m_oServices.NotifyUpgradeObservers();
  EXPECT_TRUE(m_vLog.empty());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
