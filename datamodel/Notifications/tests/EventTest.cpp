// Event names, event notifications and the event observer manager.
#include <gtest/gtest.h>

#include <set>

#include "../../observermanager/tests/NotificationTestSupport.h"
#include "EventObserverManager.h"
#include "EventWithFeatureNotification.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace notificationtests;
using namespace recordedreports;

namespace {

// Each event type is judged by its results and by the reports it leaves: permitted lookups and
// comparisons must leave no failure report, while forbidden ones must leave an exact number and
// still return a usable value. The tests go from bare event identifiers to the notifications that
// carry them, with and without a setting, and end with the manager that delivers those
// notifications to registered observers. Reports add up within a test until ClearReports is
// called, so the place of each count among the calls matters.
class EventTest : public RecordingTest {};

// Casts without a range check, so that a test can also ask for numbers that name no event.
DM::EventEnum EventOf(int32_t n) { return static_cast<DM::EventEnum>(n); }

// The range 21001 to 21210 spans 210 numbers and the table has 195 rows, so 15 numbers are gaps.
// Adding an event changes the expected count, and its row has to go in by number.
TEST_F(EventTest, TheTableNames195EventsInNumberOrderWithTheGapsOfTheRange) {
  const EventTableRow* kp = EventId::GetEventTableRows();
  const size_t c = EventId::GetEventTableRowCount();
  ASSERT_EQ(c, 195u);
  std::set<std::u16string> setNames;
  for (size_t i = 0; i < c; ++i) {
    if (i > 0) {
      // Strictly less, so a number listed twice fails as well as one out of order.
      EXPECT_LT(kp[i - 1].nEvent, kp[i].nEvent);
    }
    // The second member of the result is false when the name is already in the set, so two events
    // sharing a name fail at the later row, whose number is printed.
    EXPECT_TRUE(setNames.insert(kp[i].pszName).second) << kp[i].nEvent;
  }
  EXPECT_EQ(kp[0].nEvent, DM::EVENT_ANY);
  EXPECT_EQ(kp[c - 1].nEvent, DM::EVENT_NO_MORE_EVENTS);

  struct Case {
    int32_t n;
    const char16_t* name;
  };
  const Case cases[] = {{21001, u"EVENT_ANY"},
                        {21006, u"EVENT_DRIVER_UI_DEFAULT_ALL"},
                        {21012, u"EVENT_DRIVER_UI_LOAD"},
                        {21065, u"EVENT_SETTINGS_UNDO_STATE_CHANGED"},
                        {21066, u"EVENT_SETTINGS_LIST_ITEMS_DELETED"},
                        {21067, u"EVENT_SETTINGS_LIST_ITEMS_REORDERED"},
                        {21126, u"EVENT_PRE_IMPORT_Jtkf"},
                        {21127, u"EVENT_POST_IMPORT_Jtkf"},
                        {21194, u"EVENT_FORCE_PORT_CHANGE"}, {21203, u"EVENT_LOAD_PAPER_CATALOG_FROM_DEVICE"},
                        {21210, u"EVENT_NO_MORE_EVENTS"}};
  for (const Case& ko : cases) {
    SCOPED_TRACE(ko.n);
    EXPECT_EQ(Str(EventId::GetDebugDisplayString(EventOf(ko.n))), ko.name);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // Five gaps inside the range, then 21211, one past the last event. Reports are cleared for each
  // number because the counts of 1 would otherwise reach 2 on the second pass.
  for (int32_t n : {21014, 21034, 21056, 21195, 21209, 21211}) {
    SCOPED_TRACE(n);
    ClearReports();
    EXPECT_EQ(Str(EventId::GetDebugDisplayString(EventOf(n))), u"UNKNOWN!");
    EXPECT_EQ(CountReports(u"X_UNREACHABLE...() Failure!"), 1u);
    EXPECT_EQ(CountReports(u"Unrecognized DataModelIds::EventEnum of"), 1u);
  }
  EXPECT_EQ(Str(EventId(EventOf(21012)).GetDumpDisplayString()), u"EventId: EVENT_DRIVER_UI_LOAD");
}

TEST_F(EventTest, EveryEventButTheWildcardHasItAsParent) {
  const EventId oAny, oLoad(DM::EVENT_DRIVER_UI_LOAD);
  EXPECT_EQ(oAny.GetEventEnum(), DM::EVENT_ANY);
  EXPECT_FALSE(oAny.HasParent());
  EXPECT_TRUE(oLoad.HasParent());
  EXPECT_EQ(oLoad.GetParent(), oAny);
  EXPECT_TRUE(oLoad.IsEqualWithWildcardsOnlyOnRight(oAny));
  EXPECT_FALSE(oAny.IsEqualWithWildcardsOnlyOnRight(oLoad));
  EXPECT_TRUE(oAny.IsEqualWithWildcards(oLoad));
  // This count has to come before the next call: asking the wildcard for its parent gives back the
  // wildcard itself, but is reported.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_EQ(oAny.GetParent(), oAny);
  EXPECT_EQ(CountReports(u"m_eEventEnum != DataModelIds::EVENT_ANY"), 1u);
}

TEST_F(EventTest, ParametersAreCarriedButNeverCompared) {
  int a = 1, b = 2;
  const EventNotification oA(EventId(DM::EVENT_DRIVER_UI_LOAD), &a), oB(EventId(DM::EVENT_DRIVER_UI_LOAD), &b);
  EXPECT_TRUE(oA.IsEqual(oB));
  EXPECT_FALSE(oA.LessThan(oB));
  // The clone holds the same pointer, not a copy of the integer it points to.
  EXPECT_EQ(static_cast<const EventNotification&>(*oA.Clone()).GetParam(), &a);
  EventNotification oC(EventId(DM::EVENT_DRIVER_UI_DEFAULT_ALL), &b);
  oC = oA;
  EXPECT_EQ(oC.GetEventId(), oA.GetEventId());
  // Assignment takes over the event but not the parameter: oC was built with the address of b and
  // still has it afterwards.
  EXPECT_EQ(oC.GetParam(), &b);
  EXPECT_FALSE(oA.IsEqual(Change(5)));
}

TEST_F(EventTest, EventsAboutSettingsOrderByEventThenCapabilityTypeThenPathThenInstance) {
  int a = 0;
  const EventId oDeleted(DM::EVENT_SETTINGS_LIST_ITEMS_DELETED);
  const EventWithFeatureNotification oJob(oDeleted, SettingIdentifier(), nullptr);
  EXPECT_EQ(oJob.GetFeatureEnum(), DM::FEAT_JOB);
  const EventWithFeatureNotification oShort(oDeleted, SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT), nullptr);
  const EventWithFeatureNotification oLong(oDeleted, SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL), nullptr);
  const EventWithFeatureNotification oLongOfDefaults(oDeleted, SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, DataModelIds::FEAT_MEDIA_COL), nullptr,
                                                     DM::SETTINGS_DEFAULT);
  const EventWithFeatureNotification oCapability(oDeleted, SettingIdentifier(F(300), DM::CAPTYPE_SUPPORTED_VALUES), nullptr);
  const EventWithFeatureNotification oLaterEvent(EventId(DM::EVENT_SETTINGS_LIST_ITEMS_REORDERED),
                                                 SettingIdentifier(DM::FEAT_ANY), nullptr);
  // One parameter is null and the other is the address of a, yet the two are equal. A plain
  // notification of the same event, on the next line, is not.
  EXPECT_TRUE(oShort.IsEqual(EventWithFeatureNotification(oDeleted, SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT), &a)));
  EXPECT_FALSE(oShort.IsEqual(EventNotification(oDeleted)));
  EXPECT_EQ(oShort.GetSettingsEnum(), DM::SETTINGS_CURRENT);
  EXPECT_FALSE(oLong.IsEqual(oLongOfDefaults));
  // Neighbours differ in the key under test: the capability precedes the plain settings, a path
  // precedes its own extension, the current settings precede the defaults, and the later event
  // comes last whatever its setting.
  const EventWithFeatureNotification* kapoOrder[] = {&oCapability, &oShort, &oLong, &oLongOfDefaults, &oLaterEvent};
  for (size_t i = 0; i < 5; ++i)
    for (size_t j = 0; j < 5; ++j) {
      SCOPED_TRACE(testing::Message() << i << " " << j);
      // All 25 pairs are tried, so each notification is also shown not to be less than itself, and
      // no two are less than each other.
      EXPECT_EQ(kapoOrder[i]->LessThan(*kapoOrder[j]), i < j);
    }
}

TEST_F(EventTest, TheEventManagerServesTheEventThenTheWildcardAtOnce) {
  std::vector<Delivery> vLog;
  EventObserverManager oManager(CXString(u"DataModelEventObserverManager"), true);
  RecordingObserver oAny(vLog, "any"), oLoad(vLog, "load"), oOther(vLog, "other");
  oManager.RegisterObserver(oAny, EventObserverSubject(), 26022);
  oManager.RegisterObserver(oLoad, EventObserverSubject(EventId(DM::EVENT_DRIVER_UI_LOAD)), 26024);
  oManager.RegisterObserver(oOther, EventObserverSubject(EventId(DM::EVENT_DRIVER_UI_DEFAULT_ALL)), 26012);
  // The priority is reported but the registration still counts, as "other" hears its event below.
  EXPECT_EQ(CountReports(u"Invalid priority (26012)!"), 1u);
  oManager.ProcessEventNotification(EventNotification(EventId(DM::EVENT_DRIVER_UI_LOAD)));
  // The wildcard observer registered first but is served last. No NotifyObservers call is needed
  // here, unlike in a manager that stages its notifications.
  EXPECT_EQ(Names(vLog), (std::vector<std::string>{"load", "any"}));
  oManager.ProcessEventNotification(EventNotification(EventId(DM::EVENT_DRIVER_UI_DEFAULT_ALL)));
  EXPECT_EQ(Names(vLog), (std::vector<std::string>{"load", "any", "other", "any"}));
  oManager.UnregisterObserver(oOther, EventObserverSubject(EventId(DM::EVENT_DRIVER_UI_DEFAULT_ALL)), 26012);
  oManager.UnregisterObserver(oLoad, EventObserverSubject(EventId(DM::EVENT_DRIVER_UI_LOAD)), 26024);
  oManager.UnregisterObserver(oAny, EventObserverSubject(), 26022);
  EXPECT_FALSE(oManager.HasObservers());
}

}  // namespace
