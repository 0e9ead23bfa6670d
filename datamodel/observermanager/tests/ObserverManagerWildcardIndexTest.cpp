// The observer manager's wildcard registrations, found through their match
// keys: the same observers hear a notification, in the same order, as when
// every wildcard registration is tested in turn, also while deliveries add
// and remove registrations.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/SettingIdentifierTestSupport.h"
#include "FeatureChangeObserverSubject.h"
#include "NotificationTestSupport.h"
#include "ObserverManager.h"
#include "ObserverRef.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace notificationtests;
using namespace recordedreports;

namespace {

using settingidentifiertests::IdPath;
using settingidentifiertests::kNoItem;

constexpr int32_t kWildIdxAny = 1;  // FEAT_ANY

FeatureChangeObserverSubject WildIdxSubject(const SettingIdentifier& kroSetting,
                                            DM::SettingsEnum eInstance = DM::SETTINGS_CURRENT,
                                            DM::FeatureChangeEnum eChange = DM::FEAT_CHANGE_VALUE_CHANGED) {
  return FeatureChangeObserverSubject(SettingsInstanceId(eInstance), kroSetting, FeatureChangeId(eChange));
}

// Registrations with wildcards of every shape: a leaf of their own, a
// wildcard leaf (no key), an item index as leaf, and wildcards in the
// instance or the change beside a wildcard in the setting.
std::vector<FeatureChangeObserverSubject> WildIdxRegistrations() {
  return {
      WildIdxSubject(IdPath({{kWildIdxAny, kNoItem}, {210, kNoItem}, {193, kNoItem}})),
      WildIdxSubject(IdPath({{kWildIdxAny, kNoItem}, {193, kNoItem}})),
      WildIdxSubject(IdPath({{kWildIdxAny, kNoItem}, {194, kNoItem}})),
      WildIdxSubject(IdPath({{kWildIdxAny, kNoItem}})),
      WildIdxSubject(IdPath({{200, kNoItem}, {kWildIdxAny, kNoItem}})),
      WildIdxSubject(IdPath({{kWildIdxAny, kNoItem}, {210, kNoItem}})),
      WildIdxSubject(IdPath({{kWildIdxAny, kNoItem}, {200, 2}})),
      WildIdxSubject(IdPath({{kWildIdxAny, kNoItem}, {193, kNoItem}}), DM::SETTINGS_ANY),
      WildIdxSubject(IdPath({{kWildIdxAny, kNoItem}, {193, kNoItem}}), DM::SETTINGS_CURRENT, DM::FEAT_CHANGE_ANY),
      WildIdxSubject(IdPath({{kWildIdxAny, kNoItem}}), DM::SETTINGS_CURRENT, DM::FEAT_CHANGE_SUPPORTED_CHANGED),
      WildIdxSubject(IdPath({{200, 2}, {kWildIdxAny, kNoItem}, {193, kNoItem}})),
  };
}

// Notifications without wildcards that reach some of them, or none.
std::vector<FeatureChangeObserverSubject> WildIdxNotifications() {
  return {
      WildIdxSubject(IdPath({{200, 2}, {210, kNoItem}, {193, kNoItem}})),
      WildIdxSubject(IdPath({{210, kNoItem}, {193, kNoItem}})),
      WildIdxSubject(IdPath({{193, kNoItem}})),
      WildIdxSubject(IdPath({{200, 2}})),
      WildIdxSubject(IdPath({{200, 3}})),
      WildIdxSubject(IdPath({{200, kNoItem}, {210, kNoItem}})),
      WildIdxSubject(IdPath({{194, kNoItem}}), DM::SETTINGS_CAPABILITIES, DM::FEAT_CHANGE_SUPPORTED_CHANGED),
      WildIdxSubject(IdPath({{210, kNoItem}, {193, kNoItem}}), DM::SETTINGS_CURRENT, DM::FEAT_CHANGE_STATE_CHANGED),
      WildIdxSubject(SettingIdentifier()),
  };
}

// The registrations a notification matches, in the manager's order of
// wildcard subjects: what testing each registration in turn delivers.
std::vector<std::string> WildIdxExpected(const std::vector<FeatureChangeObserverSubject>& krvRegistered,
                                         const IObserverSubject& kroNotified) {
  std::vector<size_t> v;
  for (size_t i = 0; i < krvRegistered.size(); ++i)
    if (kroNotified.IsEqualWithWildcardsOnlyOnRight(krvRegistered[i])) v.push_back(i);
  std::sort(v.begin(), v.end(), [&](size_t a, size_t b) { return krvRegistered[a].LessThan(krvRegistered[b]); });
  std::vector<std::string> vNames;
  for (size_t i : v) vNames.push_back(std::to_string(i));
  return vNames;
}

class ObserverManagerWildcardIndexTest : public RecordingTest {
 protected:
  void RegisterAll() {
    for (size_t i = 0; i < m_vRegistered.size(); ++i) {
      m_vapoObservers.push_back(std::make_unique<RecordingObserver>(m_vLog, std::to_string(i)));
      m_oManager.RegisterObserver(m_vapoObservers.back()->GetObserverRef(26012), m_vRegistered[i]);
    }
  }
  void Send(const FeatureChangeObserverSubject& kroSubject) {
    const FeatureChangeNotification oNote(kroSubject.GetSettingsInstanceId(), kroSubject.GetSettingIdWithContext(),
                                          kroSubject.GetFeatureChangeId());
    m_vLog.clear();
    m_oManager.SendNotification(oNote, oNote.GetObserverSubject());
  }

  std::vector<Delivery> m_vLog;
  ObserverManager m_oManager{CXString(u"wildcards"), true};
  std::vector<FeatureChangeObserverSubject> m_vRegistered = WildIdxRegistrations();
  std::vector<std::unique_ptr<RecordingObserver>> m_vapoObservers;
};

TEST_F(ObserverManagerWildcardIndexTest, ASubjectMatchesOnlyRegistrationsWithoutKeyOrWithItsOwn) {
  const std::vector<FeatureChangeObserverSubject> kvNotified = WildIdxNotifications();
  for (size_t n = 0; n < kvNotified.size(); ++n) {
    SCOPED_TRACE(n);
    ULONGLONG uiNotified = 0;
    const bool kfNotifiedKeyed = kvNotified[n].GetWildcardMatchKey(uiNotified);
    for (const FeatureChangeObserverSubject& kroRegistered : m_vRegistered) {
      ULONGLONG uiRegistered = 0;
      if (!kroRegistered.GetWildcardMatchKey(uiRegistered) || !kfNotifiedKeyed) continue;
      if (kvNotified[n].IsEqualWithWildcardsOnlyOnRight(kroRegistered)) {
        EXPECT_EQ(uiNotified, uiRegistered);
      }
    }
  }
  // A wildcard leaf has no key, an item index or a feature leaf has one of its own.
  ULONGLONG uiA = 0, uiB = 0;
  EXPECT_FALSE(WildIdxSubject(IdPath({{200, kNoItem}, {kWildIdxAny, kNoItem}})).GetWildcardMatchKey(uiA));
  EXPECT_FALSE(WildIdxSubject(SettingIdentifier()).GetWildcardMatchKey(uiA));
  ASSERT_TRUE(WildIdxSubject(IdPath({{200, 2}})).GetWildcardMatchKey(uiA));
  ASSERT_TRUE(WildIdxSubject(IdPath({{2, kNoItem}})).GetWildcardMatchKey(uiB));
  EXPECT_NE(uiA, uiB);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(ObserverManagerWildcardIndexTest, EachNotificationReachesTheMatchingRegistrationsInTheirOrder) {
  RegisterAll();
  const std::vector<FeatureChangeObserverSubject> kvNotified = WildIdxNotifications();
  for (size_t n = 0; n < kvNotified.size(); ++n) {
    SCOPED_TRACE(n);
    Send(kvNotified[n]);
    EXPECT_EQ(Names(m_vLog), WildIdxExpected(m_vRegistered, kvNotified[n]));
  }
  // Withdrawn registrations, with and without a key, are heard no more.
  for (size_t i : {size_t{1}, size_t{3}}) {
    m_oManager.UnregisterObserver(m_vapoObservers[i]->GetObserverRef(26012), m_vRegistered[i]);
  }
  const FeatureChangeObserverSubject koNotified = WildIdxNotifications()[1];
  Send(koNotified);
  std::vector<std::string> vExpected = WildIdxExpected(m_vRegistered, koNotified);
  std::erase_if(vExpected, [](const std::string& s) { return s == "1" || s == "3"; });
  EXPECT_EQ(Names(m_vLog), vExpected);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(ObserverManagerWildcardIndexTest, RegistrationsMadeWhileDeliveringAreHeardWhenTheyOrderAfter) {
  const FeatureChangeObserverSubject koNotified = WildIdxNotifications()[0];
  // Each matching registration in turn adds, while it hears, one with its
  // key and one without; the walk goes on in order over whatever is there.
  for (size_t uiAdder = 0; uiAdder < m_vRegistered.size(); ++uiAdder) {
    if (!koNotified.IsEqualWithWildcardsOnlyOnRight(m_vRegistered[uiAdder])) continue;
    SCOPED_TRACE(uiAdder);
    ObserverManager oManager(CXString(u"adding"), true);
    std::vector<Delivery> vLog;
    std::vector<std::unique_ptr<RecordingObserver>> vapo;
    for (size_t i = 0; i < m_vRegistered.size(); ++i) {
      vapo.push_back(std::make_unique<RecordingObserver>(vLog, std::to_string(i)));
      oManager.RegisterObserver(vapo.back()->GetObserverRef(26012), m_vRegistered[i]);
    }
    std::vector<FeatureChangeObserverSubject> vAdded = {
        WildIdxSubject(IdPath({{200, 2}, {kWildIdxAny, kNoItem}, {210, kNoItem}, {193, kNoItem}})),
        WildIdxSubject(IdPath({{200, 2}, {kWildIdxAny, kNoItem}})),
    };
    RecordingObserver oLate(vLog, "late");
    vapo[uiAdder]->fnOnNotify = [&](const INotification&, unsigned int) {
      for (const FeatureChangeObserverSubject& kro : vAdded) oManager.RegisterObserver(oLate.GetObserverRef(26012), kro);
    };
    const FeatureChangeNotification oNote(koNotified.GetSettingsInstanceId(), koNotified.GetSettingIdWithContext(),
                                          koNotified.GetFeatureChangeId());
    oManager.SendNotification(oNote, oNote.GetObserverSubject());

    // Expected: the registrations in order up to the adder, then the rest
    // with the added ones that order after the adder.
    std::vector<FeatureChangeObserverSubject> vAll = m_vRegistered;
    std::vector<std::string> vExpected;
    std::vector<std::pair<const FeatureChangeObserverSubject*, std::string>> vMatching;
    for (size_t i = 0; i < vAll.size(); ++i)
      if (koNotified.IsEqualWithWildcardsOnlyOnRight(vAll[i])) vMatching.emplace_back(&vAll[i], std::to_string(i));
    for (const FeatureChangeObserverSubject& kro : vAdded)
      if (koNotified.IsEqualWithWildcardsOnlyOnRight(kro) && m_vRegistered[uiAdder].LessThan(kro))
        vMatching.emplace_back(&kro, "late");
    std::sort(vMatching.begin(), vMatching.end(),
              [](const auto& a, const auto& b) { return a.first->LessThan(*b.first); });
    for (const auto& kr : vMatching) vExpected.push_back(kr.second);
    EXPECT_EQ(Names(vLog), vExpected);
    vapo[uiAdder]->fnOnNotify = nullptr;
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(ObserverManagerWildcardIndexTest, RegistrationsWithdrawnWhileDeliveringLeaveTheIndexWhole) {
  RegisterAll();
  const FeatureChangeObserverSubject koNotified = WildIdxNotifications()[0];
  const std::vector<std::string> kvAll = WildIdxExpected(m_vRegistered, koNotified);
  ASSERT_GE(kvAll.size(), 3u);
  // The first to hear withdraws itself and the last; the last hears nothing.
  const size_t kuiFirst = std::stoul(kvAll.front()), kuiLast = std::stoul(kvAll.back());
  m_vapoObservers[kuiFirst]->fnOnNotify = [&](const INotification&, unsigned int) {
    m_oManager.UnregisterObserver(m_vapoObservers[kuiFirst]->GetObserverRef(26012), m_vRegistered[kuiFirst]);
    m_oManager.UnregisterObserver(m_vapoObservers[kuiLast]->GetObserverRef(26012), m_vRegistered[kuiLast]);
  };
  Send(koNotified);
  std::vector<std::string> vExpected(kvAll.begin(), kvAll.end() - 1);
  EXPECT_EQ(Names(m_vLog), vExpected);
  // Both are gone after the walk; registered again, each is heard in its place.
  Send(koNotified);
  EXPECT_EQ(Names(m_vLog), std::vector<std::string>(kvAll.begin() + 1, kvAll.end() - 1));
  m_vapoObservers[kuiFirst]->fnOnNotify = nullptr;
  for (size_t i : {kuiFirst, kuiLast})
    m_oManager.RegisterObserver(m_vapoObservers[i]->GetObserverRef(26012), m_vRegistered[i]);
  Send(koNotified);
  EXPECT_EQ(Names(m_vLog), kvAll);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
