/*
 * Builds settings stores whose change reports and events land in recorders that a test can read
 * back. A store made from Context() reports to the fixture's two managers, each of which has one
 * recording observer registered in SetUp(). Feature changes are staged in their manager until
 * Seen() has them delivered, so a test performs its writes first, calls Seen() next and compares
 * the returned list. Default values travel the other way: a store given a TestDefaults takes them
 * from the functions the test has put there.
 */
#pragma once
// A settings store of one instance with an observer of every change it
// reports, and a default-value provider the tests fill, for the store tests.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "AttributeValue.h"
#include "EventNotification.h"
#include "EventObserverManager.h"
#include "EventObserverSubject.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeRegisterOperator.h"
#include "IDefaultValuesProvider.h"
#include "IObserver.h"
#include "IntegerValue.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "TestIds.h"

namespace settingstests {

namespace DM = DataModelIds;

using ordantest::F;

// An integer value as the stores take it.
inline OdqUniquePtr<AttributeValue> IntValue(int i) {
  return OdqUniquePtr<AttributeValue>(new IntegerValue(i));
}

// The setting that changed, with its context, and the kind of change as a plain number, so that
// whole sequences can be compared with ==.
typedef std::pair<SettingIdentifier, int32_t> SeenChange;

class ChangeObserver : public IObserver {
 public:
  // A bundle is unpacked so that its changes become separate entries in delivery order. Anything
  // else is cast unchecked, so this observer may only be registered where feature changes are
  // sent.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
    if (kpBundle == nullptr) return Record(static_cast<const FeatureChangeNotification&>(kroNotification));
    NotificationBundleIterator it = kpBundle->GetIterator();
    while (it.MoreNotifications()) Record(static_cast<const FeatureChangeNotification&>(it.GetNext()));
  }
  std::vector<SeenChange> vSeen;

 private:
  void Record(const FeatureChangeNotification& kro) {
    // The deferral trigger is machinery, not a change.
    if (kro.GetSettingIdWithContext() == SettingIdentifier(DM::FEAT_SETTINGS_SEND_DEFERRED_NOTIFICATIONS)) return;
    vSeen.push_back({kro.GetSettingIdWithContext(), kro.GetFeatureChangeId().GetFeatureChangeEnum()});
  }
};

class EventRecorder : public IObserver {
 public:
  // The cast is unchecked, so register this only with an event manager.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    vEvents.push_back(static_cast<const EventNotification&>(kroNotification).GetEventId().GetEventEnum());
  }
  std::vector<int32_t> vEvents;
};

// Answers the values the test put in, by identifier.
class TestDefaults : public IDefaultValuesProvider {
 public:
  // The first matching entry wins, and no match gives a null pointer. The entry is a function
  // because the caller takes ownership, so each request needs a newly built value.
  OdqUniquePtr<AttributeValue> GetFeatureDefaultAttributeValue(const SettingIdentifier& kroSetting,
                                                               DM::UnsupportedFeatureAssertEnum) override {
    // Noted before the search, so requests without an entry are recorded too.
    vAsked.push_back(kroSetting);
    for (const auto& kro : vDefaults)
      if (kro.first == kroSetting) return kro.second();
    return OdqUniquePtr<AttributeValue>();
  }
  std::vector<std::pair<SettingIdentifier, std::function<OdqUniquePtr<AttributeValue>()>>> vDefaults;
  std::vector<SettingIdentifier> vAsked;
};

class SettingsTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, before anything is registered.
    RecordingTest::SetUp();
    FeatureChangeRegisterOperator oRegister(m_oFeatureChanges);
    // The ANY values for instance, setting and change leave nothing filtered out, so an empty
    // Seen() means that nothing was reported.
    m_oFeatureChanges.RegistrationOperation(oRegister, m_oObserver, SettingsInstanceId(DM::SETTINGS_ANY),
                                            SettingIdentifier(DM::FEAT_ANY), FeatureChangeId(DM::FEAT_CHANGE_ANY), 26012);
    m_oEvents.RegisterObserver(m_oEventRecorder, EventObserverSubject(), 26023);
  }
  // The context refers to the fixture's managers and takes poDefaults as a raw pointer, so a
  // provider has to be declared before the store that uses it.
  SettingsContext Context(DM::SettingsEnum eInstance = DM::SETTINGS_CURRENT, IDefaultValuesProvider* poDefaults = nullptr) {
    return SettingsContext(SettingsInstanceId(eInstance), m_oFeatureChanges, m_oEvents, nullptr, false, false, nullptr,
                           nullptr, poDefaults, nullptr, true, DM::IOECONTEXT_EXCLUSIVE,
                           IDefaultSettings::DEFAULT_SETTINGS_ACTIVE);
  }
  // Delivers what is staged and answers what arrived since the last call.
  std::vector<SeenChange> Seen() {
    m_oFeatureChanges.NotifyObservers();
    std::vector<SeenChange> v;
    // The swap also empties the recorder, so the next call starts from nothing.
    v.swap(m_oObserver.vSeen);
    return v;
  }

  FeatureChangeObserverManager m_oFeatureChanges{CXString(u"DataModelFeatureChangeObserverManager"), true};
  EventObserverManager m_oEvents{CXString(u"DataModelEventObserverManager"), true};
  ChangeObserver m_oObserver;
  EventRecorder m_oEventRecorder;
};

}  // namespace settingstests
