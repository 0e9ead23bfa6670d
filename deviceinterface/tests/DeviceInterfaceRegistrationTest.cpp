// What the device interface registers in the model and hands over to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../datamodel/Handlers/tests/PortionTestIntegrator.h"
#include "BidiTestSupport.h"
#include "DataModelObserverInterfaces.h"
#include "DeferSettingsNotifications.h"
#include "DeviceInterface.h"
#include "DeviceInterfaceTestAccess.h"
#include "DisableSettingsNotifications.h"
#include "EventId.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "NotificationBundle.h"
#include "SettingsInstanceId.h"

namespace {

namespace DM = DataModelIds;

// Each registration as "R|U <settings> <path> <change> <priority>" (U: upgrade observer).
class RegistrationRecorder : public DataModelObserverInterfaces {
 public:
  // Entries stay in call order, which the checks on front() and on index 0 rely on. Beside "R" and
  // "U" entries it holds "-R" for a removed observer, "E" for an event registration and "-E" for a
  // removed one.
  std::vector<std::string> m_v;
  static std::string PathOf(const SettingIdentifier& kro) {
    std::string str;
    for (const auto& krPair : kro.GetFeatIndexPairs()) {
      if (!str.empty()) str += "/";
      // The wildcard is picked out before the name lookup and written as a star, so an any-parent
      // registration can be told from one on the bare feature.
      str += krPair.first == DM::FEAT_ANY ? std::string("*")
                                          : std::string(FeatureId(krPair.first).GetUniqueName().GetAsMultiByte(0).data());
    }
    return str;
  }
  // Single spaces separate the five fields, and the tests build their expected strings and
  // prefixes to the same layout. With settings 1, path sides, change 4 and priority 7 a
  // registration reads "R 1 sides 4 7".
  void Add(const char* pszKind, const SettingsInstanceId& i, const SettingIdentifier& s, int iChange, unsigned int ui) {
    m_v.push_back(std::string(pszKind) + " " + std::to_string(i.GetSettingsEnum()) + " " + PathOf(s) + " " +
                  std::to_string(iChange) + " " + std::to_string(ui));
  }
  // Events have neither settings nor path, so the entry has only three fields. It starts with "E "
  // and therefore stays out of the counts taken on "U " or "R ".
  void RegisterObserver(IObserver&, const EventId& kro, unsigned int ui) override {
    m_v.push_back("E " + std::to_string(kro.GetEventEnum()) + " " + std::to_string(ui));
  }
  void RegisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdentifier& s, const FeatureChangeId& c,
                        unsigned int ui) override {
    Add("R", i, s, c.GetFeatureChangeEnum(), ui);
  }
  // This overload gets no change id. A 0 is written in its place so that the priority remains the
  // fifth field.
  void RegisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdentifier& s, unsigned int ui) override {
    Add("R", i, s, 0, ui);
  }
  // The rvalue overloads only read the identifier and do not move from it, so they give the same
  // text as the const reference ones. A test need not know which overload the interface picked.
  void RegisterObserver(IObserver&, const SettingsInstanceId& i, SettingIdentifier&& s, const FeatureChangeId& c,
                        unsigned int ui) override {
    Add("R", i, s, c.GetFeatureChangeEnum(), ui);
  }
  void RegisterObserver(IObserver&, const SettingsInstanceId& i, SettingIdentifier&& s, unsigned int ui) override {
    Add("R", i, s, 0, ui);
  }
  // Only the fact of the removal is kept, without event or priority. The feature overloads that
  // follow record their full text.
  void UnregisterObserver(IObserver&, const EventId&, unsigned int) override { m_v.push_back("-E"); }
  void UnregisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdentifier& s, const FeatureChangeId& c,
                          unsigned int ui) override {
    Add("-R", i, s, c.GetFeatureChangeEnum(), ui);
  }
  void UnregisterObserver(IObserver&, const SettingsInstanceId& i, const SettingIdentifier& s, unsigned int ui) override {
    Add("-R", i, s, 0, ui);
  }
  void UnregisterObserver(IObserver&, const SettingsInstanceId& i, SettingIdentifier&& s, const FeatureChangeId& c,
                          unsigned int ui) override {
    Add("-R", i, s, c.GetFeatureChangeEnum(), ui);
  }
  void UnregisterObserver(IObserver&, const SettingsInstanceId& i, SettingIdentifier&& s, unsigned int ui) override {
    Add("-R", i, s, 0, ui);
  }
  void ProcessEvent(const EventNotification&) override {}
  // Upgrade observers are registered without a change id, so the change field of a "U" entry is 0,
  // as in "U 1 sides 0 7".
  void RegisterUpgradeObserver(IObserver&, const SettingsInstanceId& i, const SettingIdentifier& s,
                               unsigned int ui) override {
    Add("U", i, s, 0, ui);
  }
  void RegisterUpgradeObserver(IObserver&, const SettingsInstanceId& i, SettingIdentifier&& s, unsigned int ui) override {
    Add("U", i, s, 0, ui);
  }
  // From here on the overrides leave no trace in m_v. A check on the size of m_v therefore says
  // nothing about upgrade observers being removed.
  void UnregisterUpgradeObserver(IObserver&, const SettingsInstanceId&, const SettingIdentifier&, unsigned int) override {}
  void UnregisterUpgradeObserver(IObserver&, const SettingsInstanceId&, SettingIdentifier&&, unsigned int) override {}
  void RegisterForUpgradeEvent(IObserver&, unsigned int) override {}
  void UnregisterForUpgradeEvent(IObserver&, unsigned int) override {}
  void RegisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdentifier&) override {}
  void UnregisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdentifier&) override {}
  void BeginMassSet() override {}
  void EndMassSet() override {}
  // Hands back an empty pointer, as does the next method: no deferring or disabling object exists
  // behind this recorder.
  OdqUniquePtr<DeferSettingsNotifications> GetDeferSettingsNotificationsAutoPtr(DM::SettingsEnum) override {
    return OdqUniquePtr<DeferSettingsNotifications>();
  }
  OdqUniquePtr<DisableSettingsNotifications> GetDisableSettingsNotificationsAutoPtr(DM::SettingsEnum) override {
    return OdqUniquePtr<DisableSettingsNotifications>();
  }
  void DumpFeaturesObserverManager() const override {}
  void DumpEventsObserverManager() const override {}

  // Counts entries that begin with the prefix. Callers end it with a space so that a whole field
  // must match: "U 1 " does not count an entry for settings 12. An entry shorter than the prefix
  // compares unequal, and an empty prefix would count everything.
  size_t Count(const std::string& krstrPrefix) const {
    size_t c = 0;
    for (const std::string& kr : m_v) c += kr.compare(0, krstrPrefix.size(), krstrPrefix) == 0 ? 1 : 0;
    return c;
  }
  // Compares whole entries, so change and priority must match too. It does not tell one occurrence
  // from several; Count does.
  bool Has(const std::string& krstr) const {
    for (const std::string& kr : m_v)
      if (kr == krstr) return true;
    return false;
  }
};

class DeviceInterfaceRegistrationTest : public biditest::BidiTest {
 protected:
  // The interface receives the product as a raw pointer, so MakeProduct has to run first and the
  // fixture's product has to outlive the returned object. The tests keep that object in a local,
  // which is gone before the fixture is torn down.
  std::unique_ptr<DeviceInterface> Make() {
    MakeProduct(u"TST", u"PRINTERLANG=pscript;");
    CXString csName(u"Bidi Printer"), csPort;
    return std::make_unique<DeviceInterface>(csName, csPort, m_hPrinter, DeviceInterface::BIDI_DISABLED, 2,
                                             m_apoProduct.get(), nullptr, CXString(), CXString(), false);
  }
};

// The interface itself serves as the earlier entry, since only its address is compared. One entry
// before and three appended make the four expected, with the job status directly behind the
// earlier one.
TEST_F(DeviceInterfaceRegistrationTest, ThreeObjectsAreHandedOverAfterTheEarlierEntries) {
  auto apo = Make();
  ASSERT_EQ(nullptr, apo->GetDeviceStatus());
  DataSource* pEarlier = apo.get();
  std::vector<DataSource*> v{pEarlier};
  apo->ProvideAdditionalDataSourceObjects(v);
  ASSERT_EQ(4u, v.size());
  EXPECT_EQ(pEarlier, v[0]);
  EXPECT_EQ(static_cast<DataSource*>(&apo->m_oJobStatus), v[1]);
}

TEST_F(DeviceInterfaceRegistrationTest, DefaultsAndCurrentSettingsAreWatchedAsTheModelBuildAsks) {
  auto apo = Make();
  const std::string kstrDefault = std::to_string(DM::SETTINGS_DEFAULT), kstrCurrent = std::to_string(DM::SETTINGS_CURRENT);
  RegistrationRecorder oIntegration;
  apo->RegisterForIntegrateSourceDataChanges(oIntegration);
  // The interface keeps the address of the recorder it was given. Later removals can go through
  // that pointer, so the recorder has to be alive whenever a notification is processed.
  EXPECT_EQ(&oIntegration, apo->m_poDataModelObserverInterfaces);
  EXPECT_EQ(37u, oIntegration.Count("U " + kstrDefault + " "));
  // The same total without the settings number shows that the 37 upgrade observers all belong to
  // the defaults and none to other settings.
  EXPECT_EQ(37u, oIntegration.Count("U "));
  EXPECT_FALSE(oIntegration.Has("U " + kstrDefault + " installable-options-actual-col 0 " +
                                std::to_string(DM::OBSERVER_PRIORITY_FEATURE_SYNC)));
  // The user restriction has to be the very first registration, not merely one among them.
  EXPECT_EQ("R " + kstrDefault + " kvnd-cbr-user-restricted " + std::to_string(DM::FEAT_CHANGE_VALUE_CHANGED) + " " +
                std::to_string(DM::OBSERVER_PRIORITY_DELAYED),
            oIntegration.m_v.front());

  // Not one of the driver's models: the download objects are not asked, and
  // without a model no tab margin is watched.
  RegistrationRecorder oCurrent;
  apo->RegisterForCurrentSettingsChanges(oCurrent);
  EXPECT_EQ(38u, oCurrent.Count("U " + kstrCurrent + " "));
  EXPECT_EQ(38u, oCurrent.Count("U "));
  // The entry that must be absent for the defaults has to be present for the current settings.
  EXPECT_TRUE(oCurrent.Has("U " + kstrCurrent + " installable-options-actual-col 0 " +
                           std::to_string(DM::OBSERVER_PRIORITY_FEATURE_SYNC)));
  EXPECT_TRUE(oCurrent.Has("R " + kstrCurrent + " */kvnd-device-bidi-refresh-rate " +
                           std::to_string(DM::FEAT_CHANGE_VALUE_CHANGED) + " " +
                           std::to_string(DM::OBSERVER_PRIORITY_FEATURE_SYNC)));
  // With 38 upgrade entries and five others the recorder holds 43 in total. An additional
  // registration of any kind breaks this sum even if the checks above still hold.
  EXPECT_EQ(5u, oCurrent.m_v.size() - 38u);  // three any-parent settings, the event, the colour mode
  // A separate recorder receives the removals, so its size shows directly that the colour mode is
  // the single observer given back here.
  RegistrationRecorder oEnd;
  apo->UnregisterForCurrentSettingsChanges(oEnd);
  ASSERT_EQ(1u, oEnd.m_v.size());
  EXPECT_EQ("-R " + kstrCurrent + " kvnd-ms-color-mode " + std::to_string(DM::FEAT_CHANGE_VALUE_CHANGED) + " " +
                std::to_string(DM::OBSERVER_PRIORITY_FEATURE_SYNC),
            oEnd.m_v[0]);
}

TEST_F(DeviceInterfaceRegistrationTest, ARecognisedModelAlsoHasItsDownloadObjectsRegister) {
  auto apo = Make();
  // The colour PIN object as it is after starting on a device.
  ProceedWithBidiOf::Set(apo->m_oK52ColorPin, true);
  // The first pass is the baseline and must run before the check state is changed, because both
  // passes use the same interface object.
  RegistrationRecorder oUnknown;
  apo->RegisterForCurrentSettingsChanges(oUnknown);
  // This is the one thing changed between the two passes, so the additional entries in oKnown come
  // from it.
  apo->m_iDeviceModelCheckState = 0;
  RegistrationRecorder oKnown;
  apo->RegisterForCurrentSettingsChanges(oKnown);
  EXPECT_GT(oKnown.m_v.size(), oUnknown.m_v.size());
  const std::string kstrCurrent = std::to_string(DM::SETTINGS_CURRENT);
  // The prefix ends after the path, so change and priority are left open. Each setting must go
  // from no registration to exactly one, which also rules out two download objects registering the
  // same one.
  for (const char* psz : {"kvnd-login-name", "kvnd-device-bidi-ip-address", "kvnd-color-access"}) {
    SCOPED_TRACE(psz);
    EXPECT_EQ(0u, oUnknown.Count("R " + kstrCurrent + " " + psz + " "));
    EXPECT_EQ(1u, oKnown.Count("R " + kstrCurrent + " " + psz + " "));
  }
  // Everything the unknown model registered is registered again.
  for (const std::string& kr : oUnknown.m_v) EXPECT_TRUE(oKnown.Has(kr)) << kr;
}

// Sends one change notification per case and expects exactly one removal in answer, so a rule that
// has done its work is not called again.
TEST_F(DeviceInterfaceRegistrationTest, TheRestrictionsAndTheRefreshRateRulesUnregisterThemselves) {
  const std::string kstrDefault = std::to_string(DM::SETTINGS_DEFAULT), kstrCurrent = std::to_string(DM::SETTINGS_CURRENT);
  const struct {
    DM::SettingsEnum eSettings;
    SettingIdentifier oSetting;
    std::string strUnregistered;
  } kaCases[] = {
      {DM::SETTINGS_DEFAULT, SettingIdentifier(FeatureId(CXString(u"kvnd-cbr-user-restricted"))),
       "-R " + kstrDefault + " kvnd-cbr-user-restricted " + std::to_string(DM::FEAT_CHANGE_VALUE_CHANGED) + " " +
           std::to_string(DM::OBSERVER_PRIORITY_DELAYED)},
      // Without feature services the rate is not read, and the rule goes all the same.
      {DM::SETTINGS_CURRENT, SettingIdentifier(FeatureId(CXString(u"kvnd-device-bidi-refresh-rate"))),
       "-R " + kstrCurrent + " */kvnd-device-bidi-refresh-rate " + std::to_string(DM::FEAT_CHANGE_VALUE_CHANGED) + " " +
           std::to_string(DM::OBSERVER_PRIORITY_FEATURE_SYNC)},
  };
  // A new interface for each case keeps the first case's initialised flag from showing up in the
  // second.
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.strUnregistered);
    auto apo = Make();
    RegistrationRecorder oRecorder;
    apo->RegisterForIntegrateSourceDataChanges(oRecorder);
    // Drops the registrations made by the call above, so that what is left afterwards was caused
    // by the notification alone.
    oRecorder.m_v.clear();
    NotificationBundle oBundle;
    // The second case reports the bare feature, while the removal carries the any-parent path. The
    // removal has to repeat the path used at registration, not the one in the notification.
    oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(kr.eSettings), kr.oSetting,
                                                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
    // Both cases are delivered at the feature sync priority, yet the restriction is removed with
    // the delayed one. The priority in a removal is that of the registration, not that of the
    // delivery.
    apo->ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    ASSERT_EQ(1u, oRecorder.m_v.size());
    EXPECT_EQ(kr.strUnregistered, oRecorder.m_v[0]);
    // The flag is expected to be true only after the notification for the defaults; the refresh
    // rate rule must leave it false.
    EXPECT_EQ(kr.eSettings == DM::SETTINGS_DEFAULT, apo->m_bContextBasedRestrictionsInitialized);
    EXPECT_EQ(DeviceInterface::kiDefaultRefreshInterval, apo->m_iRefreshInterval);
  }
}

}  // namespace
