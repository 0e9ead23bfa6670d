// Notification bundles, immediate delivery by the observer manager, and
// staged delivery by the bundling manager.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ExceptionClasses.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeObserverSubject.h"
#include "NotificationTestSupport.h"
#include "ObserverManager.h"
#include "ObserverManagerWithNotificationBundling.h"
#include "ObserverRef.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace notificationtests;
using namespace recordedreports;

namespace {

class NotificationBundleTest : public RecordingTest {};

TEST_F(NotificationBundleTest, EqualNotificationsMergeAndTheFirstStays) {
  NotificationBundle oBundle;
  const FeatureChangeNotification oFirst = Change(5);
  oBundle.AddNotification(oFirst);
  // An equal notification adds no entry: 5, 5 and 7 leave two, which the count and the iterator
  // must agree on.
  oBundle.AddNotification(Change(5));
  oBundle.AddNotification(Change(7));
  EXPECT_EQ(oBundle.GetNumberOfNotifications(), 2u);
  NotificationBundleIterator it = oBundle.GetIterator();
  std::vector<int32_t> vSeen;
  while (it.MoreNotifications()) vSeen.push_back(static_cast<int32_t>(it.GetNext().GetObserverSubject().GetSubjectEnum()));
  EXPECT_EQ(vSeen.size(), 2u);
  // Reading past the last entry throws, so callers have to ask MoreNotifications before each
  // GetNext.
  EXPECT_THROW(it.GetNext(), ExceptionIteratorOutOfBounds);
  EXPECT_FALSE(oBundle.HasWildcards());

  // Filled in the opposite order, 7 before 5, and still equal: the order of adding does not count
  // in the comparison. A bundle never equals a plain notification here, even one that it contains.
  NotificationBundle oSame;
  oSame.AddNotification(Change(7));
  oSame.AddNotification(Change(5));
  EXPECT_TRUE(oBundle.IsEqual(oSame));
  EXPECT_FALSE(oBundle.IsEqual(oFirst));
  const NotificationBundle oCopy(oBundle);
  EXPECT_TRUE(oCopy.IsEqual(oBundle));
}

TEST_F(NotificationBundleTest, AnEmptyBundleIsNothingAndOrdersFirst) {
  NotificationBundle oEmpty;
  EXPECT_EQ(oEmpty.GetNumberOfNotifications(), 0u);
  EXPECT_FALSE(oEmpty.HasWildcards());
  NotificationBundleIterator it = oEmpty.GetIterator();
  EXPECT_FALSE(it.MoreNotifications());
  EXPECT_NE(MessageOf([&] { it.GetNext(); }).find(u"beyond the end"), std::u16string::npos);
  // An empty bundle sorts before a single notification as well as before a bundle with entries, as
  // the last line of this test shows.
  EXPECT_TRUE(oEmpty.LessThan(Change(5)));
  bool fCalled = false;
  // The lambda assigns and returns true, so one call would both set the flag and ask for a
  // discard. With no entries it must not run, and the result must be false.
  EXPECT_FALSE(oEmpty.DiscardAnyMatching([&](const NotificationBundle::NotificationPtr&) { return fCalled = true; }));
  EXPECT_FALSE(fCalled);

  // Bundles order lexicographically, strictly.
  NotificationBundle oA, oB;
  oA.AddNotification(Change(5));
  oB.AddNotification(Change(5));
  oB.AddNotification(Change(7));
  // Asks only that exactly one of the two orders holds. {5} and {5, 7} share their first entry, so
  // only the length can tell them apart; a comparison that stopped at the shared part would call
  // them equivalent and fail here.
  EXPECT_NE(oA.LessThan(oB), oB.LessThan(oA));
  EXPECT_FALSE(oA.LessThan(oA));
  EXPECT_TRUE(oEmpty.LessThan(oA));
}

// Immediate delivery.
class ObserverManagerTest : public RecordingTest {
 protected:
  std::vector<Delivery> m_vLog;
  ObserverManager m_oManager{CXString(u"test"), true};
  const FeatureChangeNotification m_oNote = Change(5);
  const IObserverSubject& Subject() { return m_oNote.GetObserverSubject(); }
};

// Observer, priority and subject together make a registration, so the repeated 26012 for "second"
// adds nothing while its 26005 counts separately. Four calls leave three deliveries: "second" at
// 26005, then at 26012 "first" before "second", because oFirst was constructed first although it
// was registered last.
TEST_F(ObserverManagerTest, OneDeliveryPerRegistrationLowerPriorityFirstThenConstructionOrder) {
  RecordingObserver oFirst(m_vLog, "first"), oSecond(m_vLog, "second");
  m_oManager.RegisterObserver(oSecond.GetObserverRef(26012), Subject());
  m_oManager.RegisterObserver(oSecond.GetObserverRef(26012), Subject());
  m_oManager.RegisterObserver(oSecond.GetObserverRef(26005), Subject());
  m_oManager.RegisterObserver(oFirst.GetObserverRef(26012), Subject());
  m_oManager.SendNotification(m_oNote, Subject());
  ASSERT_EQ(m_vLog.size(), 3u);
  EXPECT_EQ(Names(m_vLog), (std::vector<std::string>{"second", "first", "second"}));
  EXPECT_EQ(m_vLog[0].uiPriority, 26005u);
  EXPECT_EQ(m_vLog[1].uiPriority, 26012u);
  EXPECT_FALSE(m_vLog[0].fBundle);
}

TEST_F(ObserverManagerTest, AnObserverUnregisteredDuringTheWalkHearsNothingAndLeavesAfterTheOutermostSend) {
  RecordingObserver oA(m_vLog, "a"), oB(m_vLog, "b");
  m_oManager.RegisterObserver(oA.GetObserverRef(26012), Subject());
  m_oManager.RegisterObserver(oB.GetObserverRef(26012), Subject());
  bool fHadObserversInside = false;
  // "a" is served first, being constructed first at the same priority. It removes "b", which is
  // still ahead in the walk, and then itself while its own call is running. Both are only marked,
  // so HasObservers still answers true in here and turns false once the send has returned and
  // purged them.
  oA.fnOnNotify = [&](const INotification&, unsigned int) {
    m_oManager.UnregisterObserver(oB.GetObserverRef(26012), Subject());
    m_oManager.UnregisterObserver(oA.GetObserverRef(26012), Subject());
    fHadObserversInside = m_oManager.HasObservers();
  };
  m_oManager.SendNotification(m_oNote, Subject());
  EXPECT_EQ(Names(m_vLog), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(fHadObserversInside);
  EXPECT_FALSE(m_oManager.HasObservers());
}

TEST_F(ObserverManagerTest, AnExactSubjectMayHaveObserversExactlyWhileOneIsRegisteredForItsHash) {
  const DWORD dwHash = Subject().GetHashValue();
  const FeatureChangeNotification oOther = Change(6);
  RecordingObserver oA(m_vLog, "a"), oB(m_vLog, "b");
  // The answer follows the registrations for this hash step by step: none, two, one after "b"
  // leaves, none after "a" leaves inside the send, then one again. The registration for feature 6
  // stays throughout and must neither keep the hash of feature 5 alive nor vanish with it.
  EXPECT_FALSE(m_oManager.MayHaveObserversOfExactSubject(dwHash));
  m_oManager.RegisterObserver(oA.GetObserverRef(26012), Subject());
  m_oManager.RegisterObserver(oB.GetObserverRef(26012), Subject());
  m_oManager.RegisterObserver(oA.GetObserverRef(26012), oOther.GetObserverSubject());
  EXPECT_TRUE(m_oManager.MayHaveObserversOfExactSubject(dwHash));
  // One subject's observers leave one by one, the second while delivering
  // (its removal waits for the walk's end).
  m_oManager.UnregisterObserver(oB.GetObserverRef(26012), Subject());
  EXPECT_TRUE(m_oManager.MayHaveObserversOfExactSubject(dwHash));
  oA.fnOnNotify = [&](const INotification&, unsigned int) {
    m_oManager.UnregisterObserver(oA.GetObserverRef(26012), Subject());
  };
  m_oManager.SendNotification(m_oNote, Subject());
  EXPECT_FALSE(m_oManager.MayHaveObserversOfExactSubject(dwHash));
  EXPECT_TRUE(m_oManager.MayHaveObserversOfExactSubject(oOther.GetObserverSubject().GetHashValue()));
  oA.fnOnNotify = nullptr;
  // Registering again after the subject's last observer was purged must bring the hash back, and
  // the send below must find "b" alone, with no trace of the earlier entries.
  m_oManager.RegisterObserver(oB.GetObserverRef(26012), Subject());
  EXPECT_TRUE(m_oManager.MayHaveObserversOfExactSubject(dwHash));
  m_vLog.clear();
  m_oManager.SendNotification(m_oNote, Subject());
  EXPECT_EQ(Names(m_vLog), (std::vector<std::string>{"b"}));
  // A registration with wildcards may take any subject.
  m_oManager.UnregisterObserver(oB.GetObserverRef(26012), Subject());
  const FeatureChangeObserverSubject oAnyInstance((SettingsInstanceId(DM::SETTINGS_ANY)), SettingIdentifier(DataModelIds::FEAT_MS_COPIES),
                                                  FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  m_oManager.RegisterObserver(oB.GetObserverRef(26012), oAnyInstance);
  // One wildcard registration is enough for true. The query gets only a hash and cannot test
  // whether the wildcard would match, so it must not rule the subject out.
  EXPECT_TRUE(m_oManager.MayHaveObserversOfExactSubject(dwHash));
}

TEST_F(ObserverManagerTest, AnObserverRegisteredDuringTheWalkHearsItOnlyWhenItOrdersAfter) {
  RecordingObserver oEarly(m_vLog, "early"), oServed(m_vLog, "served"), oLate(m_vLog, "late");
  m_oManager.RegisterObserver(oServed.GetObserverRef(26010), Subject());
  // The walk stands at 26010 when both are added. "early" at 26005 sorts before that point and is
  // passed over for this send, while "late" at 26012 is still ahead and is reached. Neither may
  // upset the walk that is in progress.
  oServed.fnOnNotify = [&](const INotification&, unsigned int) {
    m_oManager.RegisterObserver(oEarly.GetObserverRef(26005), Subject());
    m_oManager.RegisterObserver(oLate.GetObserverRef(26012), Subject());
  };
  m_oManager.SendNotification(m_oNote, Subject());
  EXPECT_EQ(Names(m_vLog), (std::vector<std::string>{"served", "late"}));
}

// The wildcard registration has the lower number, 26005, and would come first if priority alone
// decided. It is served second because priority orders observers only within one subject's group,
// and the exact subject's group goes first.
TEST_F(ObserverManagerTest, TheExactRegistrationIsServedBeforeAMatchingWildcardOne) {
  RecordingObserver o(m_vLog, "o");
  const FeatureChangeObserverSubject oWildcard{SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DM::FEAT_ANY),
                                               FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)};
  ASSERT_TRUE(oWildcard.HasWildcards());
  m_oManager.RegisterObserver(o.GetObserverRef(26005), oWildcard);
  m_oManager.RegisterObserver(o.GetObserverRef(26012), Subject());
  m_oManager.SendNotification(m_oNote, Subject());
  ASSERT_EQ(m_vLog.size(), 2u);
  EXPECT_EQ(m_vLog[0].uiPriority, 26012u);
  EXPECT_EQ(m_vLog[1].uiPriority, 26005u);
}

TEST_F(ObserverManagerTest, AnObserverFailingOutsideTheFamilyIsDroppedAndTheOthersStillHear) {
  RecordingObserver oBad(m_vLog, "bad"), oGood(m_vLog, "good");
  m_oManager.RegisterObserver(oBad.GetObserverRef(26005), Subject());
  m_oManager.RegisterObserver(oGood.GetObserverRef(26012), Subject());
  // An int is outside the exception family that is passed on to the caller. The observer writes to
  // the log before it throws, so the first send logs "bad" and "good" and reports once; the second
  // logs only "good", because "bad" has lost its registration.
  oBad.fnOnNotify = [](const INotification&, unsigned int) { throw 42; };
  m_oManager.SendNotification(m_oNote, Subject());
  EXPECT_EQ(CountReports(u"Call to ProcessNotification() on an IObserver failed."), 1u);
  m_oManager.SendNotification(m_oNote, Subject());
  EXPECT_EQ(Names(m_vLog), (std::vector<std::string>{"bad", "good", "good"}));

  // A failure of the family reaches the caller, and the manager stays usable.
  oGood.fnOnNotify = [](const INotification&, unsigned int) { throw std::runtime_error("family"); };
  EXPECT_THROW(m_oManager.SendNotification(m_oNote, Subject()), std::runtime_error);
  oGood.fnOnNotify = nullptr;
  // This also shows that the exception left no delivery open. Were the manager still counting
  // itself inside a send, the removal would only be marked and HasObservers would stay true, as it
  // does inside a callback. The failing observer has to be unregistered by hand, since a passed-on
  // exception does not drop it.
  m_oManager.UnregisterObserver(oGood.GetObserverRef(26012), Subject());
  EXPECT_FALSE(m_oManager.HasObservers());
}

TEST_F(ObserverManagerTest, AManagerObservingAnotherResendsWhatItReceivesAndLinearLookupFindsTheSame) {
  for (bool fHashed : {true, false}) {
    SCOPED_TRACE(fHashed);
    m_vLog.clear();
    ObserverManager oInner(CXString(u"inner"), fHashed);
    RecordingObserver o(m_vLog, "o");
    oInner.RegisterObserver(o.GetObserverRef(26012), Subject());
    m_oManager.RegisterObserver(oInner.GetObserverRef(26012), Subject());
    NotificationBundle oBundle;
    oBundle.AddNotification(m_oNote);
    oBundle.AddNotification(Change(6));
    // Resending the bundle by hand gives one "o": feature 5 has an observer in the inner manager
    // and feature 6 has none. The send through the outer manager reaches the inner one as an
    // observer and gives the second "o".
    oInner.ProcessNotification(oBundle, 0);
    m_oManager.SendNotification(m_oNote, Subject());
    EXPECT_EQ(Names(m_vLog), (std::vector<std::string>{"o", "o"}));
    // The inner manager ends with this pass of the loop while the outer one lives on, so it is
    // taken out before it is destroyed.
    m_oManager.UnregisterObserver(oInner.GetObserverRef(26012), Subject());
  }
  ObserverManager oInner(CXString(u"inner"), true);
  // An empty bundle has nothing to resend and must pass without a failure report.
  oInner.ProcessNotification(NotificationBundle(), 0);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(ObserverManagerTest, SubjectKindsAreNamedAndAssignmentKeepsTheKind) {
  // A kind without a name gives the fallback text and one report that carries its number, here 3,
  // instead of failing.
  EXPECT_EQ(Str(IObserverSubject::GetDebugDisplayString(IObserverSubject::IOSET_EVENT)), u"IOSET_EVENT");
  EXPECT_EQ(Str(IObserverSubject::GetDebugDisplayString(static_cast<IObserverSubject::IObserverSubjectEnum>(3))),
            u"UNKNOWN!");
  EXPECT_EQ(CountReports(u"Unrecognized IObserverSubjectEnumType of 3"), 1u);
  FeatureChangeObserverSubject oTarget((SettingsInstanceId(DM::SETTINGS_CURRENT)), SettingIdentifier(DataModelIds::FEAT_MS_COPIES),
                                       FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  // The target starts without wildcards and takes over SETTINGS_ANY. Its wildcard state must be
  // that of the new value, and its kind must still be feature change.
  oTarget = FeatureChangeObserverSubject(SettingsInstanceId(DM::SETTINGS_ANY), SettingIdentifier(DataModelIds::FEAT_MS_COPIES),
                                         FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
  EXPECT_EQ(oTarget.GetIObserverSubjectType(), IObserverSubject::IOSET_FEATURECHANGE);
  EXPECT_TRUE(oTarget.HasWildcards());
}

// Staged delivery.
class BundlingTest : public RecordingTest {
 protected:
  std::vector<Delivery> m_vLog;
  ObserverManagerWithNotificationBundling m_oManager{CXString(u"bundling"), true};
  // A priority of 0 makes the observer immediate, so Add calls it before returning. With any other
  // priority the notification waits for NotifyObservers.
  void Register(RecordingObserver& ro, unsigned int uiPriority, int32_t nFeature) {
    const FeatureChangeNotification o = Change(nFeature);
    m_oManager.RegisterObserver(ro.GetObserverRef(uiPriority), o.GetObserverSubject());
  }
  void Add(int32_t nFeature) {
    const FeatureChangeNotification o = Change(nFeature);
    m_oManager.AddNotification(o, o.GetObserverSubject());
  }
};

TEST_F(BundlingTest, EqualNotificationsMakeOneBundleOfOne) {
  RecordingObserver o(m_vLog, "o");
  Register(o, 26012, 5);
  Add(5);
  Add(5);
  Add(5);
  EXPECT_TRUE(m_vLog.empty());
  m_oManager.NotifyObservers();
  ASSERT_EQ(m_vLog.size(), 1u);
  // Staged delivery hands over a bundle even when it holds one notification, so an observer with a
  // nonzero priority must be able to take bundles.
  EXPECT_TRUE(m_vLog[0].fBundle);
  EXPECT_EQ(m_vLog[0].vFeatures, (std::vector<int32_t>{5}));
}

TEST_F(BundlingTest, LowerPriorityNumbersAreServedFirstWhateverTheStagingOrder) {
  for (bool fSyncFirst : {true, false}) {
    SCOPED_TRACE(fSyncFirst);
    m_vLog.clear();
    ObserverManagerWithNotificationBundling oManager(CXString(u"order"), true);
    RecordingObserver oSync(m_vLog, "sync"), oConstraint(m_vLog, "constraint"), oNow(m_vLog, "now");
    const FeatureChangeNotification oA = Change(5), oB = Change(7);
    oManager.RegisterObserver(oSync.GetObserverRef(26007), oA.GetObserverSubject());
    oManager.RegisterObserver(oConstraint.GetObserverRef(26012), oB.GetObserverSubject());
    oManager.RegisterObserver(oNow.GetObserverRef(0), oB.GetObserverSubject());
    if (fSyncFirst) oManager.AddNotification(oA, oA.GetObserverSubject());
    oManager.AddNotification(oB, oB.GetObserverSubject());
    if (!fSyncFirst) oManager.AddNotification(oA, oA.GetObserverSubject());
    // Only "now" has been called at this point, during the add of feature 7, since its priority is
    // 0. The other two wait, and NotifyObservers serves 26007 before 26012 whichever of them was
    // staged first.
    EXPECT_EQ(Names(m_vLog), (std::vector<std::string>{"now"}));
    oManager.NotifyObservers();
    EXPECT_EQ(Names(m_vLog), (std::vector<std::string>{"now", "sync", "constraint"}));
  }
}

TEST_F(BundlingTest, ANotificationCausedForALowerNumberIsServedBeforeTheRest) {
  RecordingObserver oFirst(m_vLog, "first"), oSync(m_vLog, "sync"), oLast(m_vLog, "last");
  Register(oFirst, 26005, 5);
  Register(oSync, 26007, 9);
  Register(oLast, 26012, 5);
  // Staged while the bundles are being handed out: "last" at 26012 already waits when "sync" at
  // 26007 gets its bundle. The next observer therefore has to be chosen afresh after each call; a
  // list fixed at the start would serve "last" first or miss "sync".
  oFirst.fnOnNotify = [&](const INotification&, unsigned int) { Add(9); };
  Add(5);
  m_oManager.NotifyObservers();
  EXPECT_EQ(Names(m_vLog), (std::vector<std::string>{"first", "sync", "last"}));
}

TEST_F(BundlingTest, RunawayObserversAreCutOff) {
  struct Case {
    bool fEqualBundles;
    size_t cDeliveries;
    const char16_t* pszReport;
  };
  // Two limits apply. Changing bundles stop after 21 deliveries in a row, and identical ones
  // sooner, after 12. Each case must give its own report, and give it once.
  const Case cases[] = {{false, 21, u"has been notified more than 20 times in a row"},
                        {true, 12, u"has received the same exact same notification bundle more than 10 times"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fEqualBundles);
    ClearReports();
    m_vLog.clear();
    ObserverManagerWithNotificationBundling oManager(CXString(u"runaway"), true);
    RecordingObserver o(m_vLog, "o");
    int32_t nNext = 100;
    // A single observer takes all features from 100 to 199, so whatever the handler adds finds it
    // again. With changing bundles the handler adds 101, 102 and so on, and 21 calls only get to
    // 121, well inside the range: the loop ends by the limit and not for want of an observer.
    for (int32_t n = 100; n < 200; ++n) {
      const FeatureChangeNotification oN = Change(n);
      oManager.RegisterObserver(o.GetObserverRef(26012), oN.GetObserverSubject());
    }
    o.fnOnNotify = [&](const INotification&, unsigned int) {
      const FeatureChangeNotification oN = Change(c.fEqualBundles ? DM::FEAT_Y_IMAGE_SHIFT : ++nNext);
      oManager.AddNotification(oN, oN.GetObserverSubject());
    };
    const FeatureChangeNotification oStart = Change(DM::FEAT_Y_IMAGE_SHIFT);
    oManager.AddNotification(oStart, oStart.GetObserverSubject());
    oManager.NotifyObservers();
    EXPECT_EQ(m_vLog.size(), c.cDeliveries);
    EXPECT_EQ(CountReports(c.pszReport), 1u);
  }
}

// An observer whose last registration is taken back while a notification
// is being sent is served nothing staged for it, as it hears nothing more of
// that send; nor is one taken back outside a send while its bundle waited.
// One still registered for another subject, or one registered again, keeps
// its bundle; so does the import's second pass, whose manager leaves as the
// import ends (outside a send), before what the import staged is delivered.
TEST_F(BundlingTest, AnObserverUnregisteredDuringASendIsServedNothingStaged) {
  enum When { kInASend, kStillRegisteredElsewhere, kRegisteredAgain, kOutsideASend, kImportsSecondPassOutsideASend };
  for (When e : {kInASend, kStillRegisteredElsewhere, kRegisteredAgain, kOutsideASend, kImportsSecondPassOutsideASend}) {
    SCOPED_TRACE(static_cast<int>(e));
    m_vLog.clear();
    // The derived manager is needed for the import case: the bundling manager inherits an
    // IsServedAfterItLeaves that answers false for every observer.
    FeatureChangeObserverManager oManager(CXString(u"leaving"), true);
    RecordingObserver oNow(m_vLog, "now"), oLast(m_vLog, "last");
    const unsigned int kuiLast =
        e == kImportsSecondPassOutsideASend ? unsigned(DM::OBSERVER_PRIORITY_IMPORT_SETTINGS_NOTIFY_SECOND_PASS) : 26012u;
    const FeatureChangeNotification oFive = Change(5), oSeven = Change(7), oNine = Change(9);
    oManager.RegisterObserver(oNow.GetObserverRef(0), oSeven.GetObserverSubject());
    oManager.RegisterObserver(oLast.GetObserverRef(kuiLast), oFive.GetObserverSubject());
    if (e == kStillRegisteredElsewhere)
      oManager.RegisterObserver(oLast.GetObserverRef(kuiLast), oNine.GetObserverSubject());
    // Runs at priority 0 inside the send of feature 7, which puts the unregistration within a
    // delivery while the bundle of "last" for feature 5 is already staged. In the two outside
    // cases feature 7 is never sent, so this does not run and "now" is missing from the expected
    // names.
    oNow.fnOnNotify = [&](const INotification&, unsigned int) {
      oManager.UnregisterObserver(oLast.GetObserverRef(kuiLast), oFive.GetObserverSubject());
      if (e == kRegisteredAgain) oManager.RegisterObserver(oLast.GetObserverRef(kuiLast), oFive.GetObserverSubject());
    };
    const bool kfOutside = e == kOutsideASend || e == kImportsSecondPassOutsideASend;
    // The qualified name picks the bundling manager's own AddNotification even if the derived
    // class overrides it.
    oManager.ObserverManagerWithNotificationBundling::AddNotification(oFive, oFive.GetObserverSubject());
    if (kfOutside)
      oManager.UnregisterObserver(oLast.GetObserverRef(kuiLast), oFive.GetObserverSubject());
    else
      oManager.ObserverManagerWithNotificationBundling::AddNotification(oSeven, oSeven.GetObserverSubject());
    oManager.NotifyObservers();
    const std::vector<std::string> kvExpected = e == kInASend                         ? std::vector<std::string>{"now"}
                                                : e == kOutsideASend                  ? std::vector<std::string>{}
                                                : e == kImportsSecondPassOutsideASend ? std::vector<std::string>{"last"}
                                                                                      : std::vector<std::string>{"now", "last"};
    EXPECT_EQ(Names(m_vLog), kvExpected);
  }
}

TEST_F(BundlingTest, DisabledDeliveryWaitsForTheLastEnable) {
  RecordingObserver o(m_vLog, "o");
  Register(o, 26012, 5);
  m_oManager.DisableObserverNotification();
  m_oManager.DisableObserverNotification();
  // Holding stops the handing out and not the staging. The count goes from 2 to 1 without a call,
  // then to 0, where the enable itself delivers; no NotifyObservers is needed.
  Add(5);
  m_oManager.EnableObserverNotification();
  EXPECT_TRUE(m_vLog.empty());
  m_oManager.EnableObserverNotification();
  EXPECT_EQ(m_vLog.size(), 1u);
}

// A revocable scope holds delivery; revoked, it takes back exactly what it
// and the scopes inside it staged (bundles it made go too, so their
// observers hear nothing), leaves earlier staging alone and delivers nothing.
TEST_F(BundlingTest, ARevokedScopeTakesBackOnlyWhatItStaged) {
  struct Case {
    bool fRevokeInner, fRevokeOuter;
    // What is logged right after the outer scope ends, before the last NotifyObservers. Keeping
    // the outer scope delivers at that moment; revoking it leaves only the earlier "now".
    std::vector<std::string> vAtOuterEnd;
    std::vector<int32_t> vFirst;
    bool fSecondServed;
  };
  const Case cases[] = {{false, false, {"now", "first", "second"}, {5, 7}, true},
                        {true, false, {"now", "first"}, {5, 7}, false},
                        {false, true, {"now"}, {5}, false},
                        {true, true, {"now"}, {5}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fRevokeInner << c.fRevokeOuter);
    m_vLog.clear();
    ObserverManagerWithNotificationBundling oManager(CXString(u"revocable"), true);
    RecordingObserver oFirst(m_vLog, "first"), oSecond(m_vLog, "second"), oNow(m_vLog, "now");
    auto fnRegister = [&](RecordingObserver& ro, unsigned int uiPriority, int32_t n) {
      oManager.RegisterObserver(ro.GetObserverRef(uiPriority), Change(n).GetObserverSubject());
    };
    auto fnAdd = [&](int32_t n) { oManager.AddNotification(Change(n), Change(n).GetObserverSubject()); };
    fnRegister(oFirst, 26012, 5);
    fnRegister(oFirst, 26012, 7);
    fnRegister(oSecond, 26013, 9);
    fnRegister(oNow, 0, 7);
    fnAdd(5);
    const size_t uiOuter = oManager.BeginRevocableStaging();
    fnAdd(5);  // already staged before the scope: not the scope's to take back
    // Reaches "now" at once, because priority 0 is never staged. That call cannot be taken back,
    // so "now" heads the log in all four cases.
    fnAdd(7);
    const size_t uiInner = oManager.BeginRevocableStaging();
    fnAdd(9);
    oManager.EndRevocableStaging(uiInner, c.fRevokeInner);
    // Does nothing: the inner end, kept or revoked, has lowered the hold from 2 to 1, and the
    // outer scope still has its own.
    oManager.NotifyObservers();
    EXPECT_EQ(Names(m_vLog), std::vector<std::string>{"now"});
    oManager.EndRevocableStaging(uiOuter, c.fRevokeOuter);
    EXPECT_EQ(Names(m_vLog), c.vAtOuterEnd);
    // After a revoked outer scope this is the call that delivers the surviving 5, which shows that
    // the hold was let go. After a kept one nothing is left to hand out.
    oManager.NotifyObservers();
    ASSERT_GE(m_vLog.size(), 2u);
    EXPECT_EQ(m_vLog[1].vFeatures, c.vFirst);
    EXPECT_EQ(m_vLog.back().sObserver == "second", c.fSecondServed);
  }
}

TEST_F(BundlingTest, AnUnmatchedEndOfRevocableStagingIsReportedAndLeavesDeliveryOn) {
  RecordingObserver o(m_vLog, "o");
  Register(o, 26012, 5);
  ClearReports();
  // The hold count is 0 here and must stay 0. Lowered to -1 it would block the NotifyObservers
  // below, and the observer would never get its 5.
  m_oManager.EndRevocableStaging(0, true);
  EXPECT_EQ(CountReports(u"EndRevocableStaging() without a matching BeginRevocableStaging()."), 1u);
  Add(5);
  m_oManager.NotifyObservers();
  EXPECT_EQ(m_vLog.size(), 1u);
}

TEST_F(BundlingTest, RevokingTheOnlyNotificationLeavesAnEmptyBundleThatIsDelivered) {
  RecordingObserver o(m_vLog, "o");
  Register(o, 26012, 5);
  Add(5);
  // Revoking takes the notification out and leaves its bundle in place, unlike a revoked scope,
  // which drops the bundles it made. The observer is still called once, so it must cope with a
  // bundle that has no entries.
  m_oManager.RevokeNotification(Change(5));
  m_oManager.NotifyObservers();
  ASSERT_EQ(m_vLog.size(), 1u);
  EXPECT_TRUE(m_vLog[0].fBundle);
  EXPECT_TRUE(m_vLog[0].vFeatures.empty());
}

TEST_F(BundlingTest, AReplacementReachesOnlyWhoHeldTheOldOneAndTheImmediateObservers) {
  RecordingObserver oHolder(m_vLog, "holder"), oOther(m_vLog, "other"), oNow(m_vLog, "now");
  Register(oHolder, 26012, 5);
  // The holder needs this second registration, because the replacement is matched by its own
  // subject, feature 6, and not by that of the old notification.
  Register(oHolder, 26012, 6);
  Register(oOther, 26010, 6);
  Register(oNow, 0, 6);
  Add(5);
  // "other" is registered for 6 and even has the lower number, but it held no 5 and gets nothing.
  // "holder" has its 5 exchanged for 6, and "now" hears the 6 immediately.
  m_oManager.ReplaceNotification(Change(5), Change(6));
  // Nobody holds an 8, so nothing is staged by this call, yet the send still takes place and "now"
  // is called a second time.
  m_oManager.ReplaceNotification(Change(8), Change(6));
  m_oManager.NotifyObservers();
  EXPECT_EQ(Names(m_vLog), (std::vector<std::string>{"now", "now", "holder"}));
  EXPECT_EQ(m_vLog.back().vFeatures, (std::vector<int32_t>{6}));
}

TEST_F(BundlingTest, ANotificationWithWildcardsIsReportedAndStillStaged) {
  RecordingObserver o(m_vLog, "o");
  const FeatureChangeNotification oAny = Change(5, DM::FEAT_CHANGE_VALUE_CHANGED, DM::SETTINGS_ANY);
  m_oManager.RegisterObserver(o.GetObserverRef(26012), oAny.GetObserverSubject());
  m_oManager.AddNotification(oAny, oAny.GetObserverSubject());
  // The report does not reject the notification: it is staged and delivered like any other, to the
  // observer registered with the same wildcard subject.
  EXPECT_EQ(CountReports(u"notifications are not allowed to contain wildcards"), 1u);
  m_oManager.NotifyObservers();
  EXPECT_EQ(m_vLog.size(), 1u);
}

}  // namespace
