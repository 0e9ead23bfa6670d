// The job notification choices: offered when the device supports job
// notification, loaded from the user's "Trackwell" key, and stored again on
// OK or Apply, or at once for a connection to a shared printer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CXString.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FreshPlatformRoot.h"
#include "JobNotificationHandler.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "User.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

// The numeric event ids are wrapped in an EventId only in NotificationRig::Press, so the case
// tables can hold them as plain constants.
constexpr DM::EventEnum kJnOk = DM::EVENT_DRIVER_UI_MAIN_OK;
constexpr DM::EventEnum kJnCancel = DM::EVENT_DRIVER_UI_MAIN_CANCEL;
constexpr DM::EventEnum kJnApply = DM::EVENT_DRIVER_UI_MAIN_APPLY;

// ReadStored and Store both walk this array by index, so its order fixes the meaning of every
// Stored list: completed jobs, other jobs, sound. Reordering the names would silently change what
// each expected list in the tests says.
const char16_t* const kaJnValueNames[] = {u"NotifyOnCompletedJobs", u"NotifyOnOtherJobs", u"PlaySound"};

// The stored choices, in value-name order; nullopt where none is stored.
using Stored = std::vector<std::optional<bool>>;

// The result has one element per value name, stored or not, so it can be compared directly with a
// three-element Stored.
Stored ReadStored() {
  User oUser{CXString(u"PrinterDriver")};
  Stored v;
  for (const char16_t* psz : kaJnValueNames) {
    // Existence is asked first because a boolean read alone could not tell a missing value from a
    // stored false, and the tests depend on that difference.
    if (!oUser.DoesUserDataExistInRegistry(CXString(u"Trackwell"), CXString(psz), true, false))
      v.push_back(std::nullopt);
    else
      v.push_back(oUser.GetUserDataBooleanFromRegistry(CXString(u"Trackwell"), CXString(psz), true, true));
  }
  return v;
}

// An empty list writes nothing, and nullopt entries are skipped. With {nullopt, nullopt, false}
// only "PlaySound" is written, as false. The index also runs into kaJnValueNames, so a list must
// not hold more than three elements.
void Store(const Stored& krv) {
  User oUser{CXString(u"PrinterDriver")};
  for (size_t i = 0; i < krv.size(); ++i)
    if (krv[i])
      oUser.StoreUserDataBooleanInRegistry(CXString(u"Trackwell"), CXString(kaJnValueNames[i]), false, *krv[i], true);
}

struct NotificationRig {
  // Only the parent feature is declared as supported. The three choices and the help link are left
  // for the handler to add during StartUp, which is what the first test checks.
  explicit NotificationRig(bool fSupported) {
    if (fSupported)
      capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(),
                                 {DM::FEAT_JOB_NOTIFICATION});
  }
  // As the data-model manager drives a data source; the current settings
  // are filled from the defaults before the handler sees them.
  void StartUp() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
    // Changes left pending by start-up are delivered here, so that the handler has dealt with them
    // before a test makes its own changes.
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // The value in force: the current one, else the default.
  DM::tagValueEnum Effective(DM::tagFeatureEnum eFeature) {
    // E_UNSUPPORTED_OK lets the read go ahead for a feature the device lacks. The case without job
    // notification relies on this and expects VAL_UNSPECIFIED for all three choices.
    ValueId o;
    m_oModel.GetOptionFeature(SettingIdentifier(eFeature)).GetValue(o, DM::E_UNSUPPORTED_OK);
    return o.GetValueEnum();
  }
  DM::tagValueEnum Current(DM::tagFeatureEnum eFeature) {
    return m_oModel.GetOptionFeature(SettingIdentifier(eFeature)).GetValue().GetValueEnum();
  }
  // The write is followed at once by the notification, so the handler has reacted by the time this
  // returns. A ReadStored directly after it therefore shows whether the change itself was stored.
  void Set(DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(SettingIdentifier(eFeature)).SetValue(ValueId(eValue), true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // "kvnd-printer-name" names the printer (a run-time value shown as its name).
  void NamePrinter(const char16_t* pszPrinter) {
    // The name is passed as the text of a newly created value under the fixed key "the-printer".
    // Unlike Set, this method does not notify, so the next Set delivers the change.
    const ValueId oPrinter =
        ValueId::CreateNewValue(FeatureId(DM::FEAT_KVND_PRINTER_NAME), CXString(u"the-printer"),
                                CXString(pszPrinter), DM::VAL_UNSPECIFIED);
    m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_KVND_PRINTER_NAME)).SetValue(oPrinter, true, false);
  }
  // The event goes through the model and not straight to the handler, so the handler's
  // registration in StartUp is tested as well.
  void Press(DM::EventEnum eEvent) { m_oModel.ProcessEvent(EventNotification(EventId(eEvent))); }
  // The values keep the order in which the capabilities return them, so comparing the result
  // checks the order of the options too.
  std::vector<int32_t> Options(DM::tagFeatureEnum eFeature) {
    std::vector<ValueId> vValues;
    m_oModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(eFeature), vValues);
    std::vector<int32_t> v;
    for (const ValueId& kro : vValues) v.push_back(kro.GetValueEnum());
    return v;
  }

  // The order of these members matters: the integrator is built from the model, and the handler,
  // declared last, is destroyed first, while the model it registered with still exists.
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  JobNotificationHandler m_oHandler;
};

// The registry is per platform root; run-time values per thread.
class JobNotificationHandlerTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // Each test enters its own root, but the cases inside one test share it. That is why the tests
    // delete the "Trackwell" key themselves before they begin a case.
    ASSERT_TRUE(m_oRoot.Enter("ordan-jobnotification", u"notification-user", false));
  }
  void TearDown() override {
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
    m_oRoot.Leave();
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(JobNotificationHandlerTest, TheStoredChoicesStartTheModelWhenTheDeviceNotifies) {
  // A value that is not stored counts as enabled. In "no sound" only the third choice is stored,
  // as false, so the first two are still expected to be enabled.
  struct Case {
    const char* pszWhat;
    bool fSupported;
    Stored vStored;
    std::vector<int32_t> vEffective;  // 974, 975, 976
  } kaCases[] = {
      {"no job notification",
       false,
       {false, false, false},
       {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED}},
      {"no Trackwell key: all enabled",
       true,
       {},
       {DM::VAL_NOTIFY_FOR_COMPLETED_JOBS_ENABLE, DM::VAL_NOTIFY_FOR_OTHER_JOBS_ENABLE,
        DM::VAL_NOTIFICATION_ALERT_TONE_ENABLE}},
      {"no sound",
       true,
       {std::nullopt, std::nullopt, false},
       {DM::VAL_NOTIFY_FOR_COMPLETED_JOBS_ENABLE, DM::VAL_NOTIFY_FOR_OTHER_JOBS_ENABLE,
        DM::VAL_NOTIFICATION_ALERT_TONE_DISABLE}},
      {"none at all",
       true,
       {false, false, false},
       {DM::VAL_NOTIFY_FOR_COMPLETED_JOBS_DISABLE, DM::VAL_NOTIFY_FOR_OTHER_JOBS_DISABLE,
        DM::VAL_NOTIFICATION_ALERT_TONE_DISABLE}},
      {"all",
       true,
       {true, true, true},
       {DM::VAL_NOTIFY_FOR_COMPLETED_JOBS_ENABLE, DM::VAL_NOTIFY_FOR_OTHER_JOBS_ENABLE,
        DM::VAL_NOTIFICATION_ALERT_TONE_ENABLE}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Without this, "no Trackwell key" would find the three false values stored by the case before
    // it and would not start with everything enabled.
    User{CXString(u"PrinterDriver")}.DeleteUserKeyInRegistry(CXString(u"Trackwell"), true);
    Store(c.vStored);
    recordedreports::OnNewThread([&c] {
      NotificationRig r(c.fSupported);
      r.StartUp();
      const std::vector<int32_t> vEffective{r.Effective(DM::FEAT_NOTIFY_FOR_COMPLETED_JOBS),
                                            r.Effective(DM::FEAT_NOTIFY_FOR_OTHER_JOBS),
                                            r.Effective(DM::FEAT_NOTIFICATION_ALERT_TONE)};
      EXPECT_EQ(vEffective, c.vEffective);
      // The help link goes with the three choices: all four are supported exactly when job
      // notification is.
      for (DM::tagFeatureEnum e :
           {DM::FEAT_NOTIFY_FOR_COMPLETED_JOBS, DM::FEAT_NOTIFY_FOR_OTHER_JOBS,
            DM::FEAT_NOTIFICATION_ALERT_TONE, DM::FEAT_DISPLAY_LINK_TO_ONLINE_HELP})
        EXPECT_EQ(r.m_oModel.m_oCapabilities.IsSupported(SettingIdentifier(e), true, true), c.fSupported) << e;
      const std::vector<int32_t> vToneOptions =
          c.fSupported ? std::vector<int32_t>{DM::VAL_NOTIFICATION_ALERT_TONE_ENABLE,
                                              DM::VAL_NOTIFICATION_ALERT_TONE_DISABLE}
                       : std::vector<int32_t>{};
      // Enable is expected before disable, and without support the list must be empty, not merely
      // disabled.
      EXPECT_EQ(r.Options(DM::FEAT_NOTIFICATION_ALERT_TONE), vToneOptions);
      // The link's values are written in every case; they are read once the link is supported.
      if (!c.fSupported)
        capabilitiestests::Support(r.m_oModel.Capabilities(), SettingIdentifier(),
                                   {DM::FEAT_DISPLAY_LINK_TO_ONLINE_HELP});
      EXPECT_EQ(r.Options(DM::FEAT_DISPLAY_LINK_TO_ONLINE_HELP),
                (std::vector<int32_t>{DM::VAL_DISPLAY_LINK_TO_ONLINE_HELP_ENABLE,
                                      DM::VAL_DISPLAY_LINK_TO_ONLINE_HELP_DISABLE}));
      EXPECT_EQ(r.Current(DM::FEAT_DISPLAY_LINK_TO_ONLINE_HELP),
                DM::VAL_DISPLAY_LINK_TO_ONLINE_HELP_ENABLE);
    });
  }
}

// OK and Apply store the three choices once a feature change has shown job
// notification on; a change itself stores nothing for a local printer.
TEST_F(JobNotificationHandlerTest, OkOrApplyStoresAllThreeChoicesAndALocalPrintersChangeNothing) {
  {
    // Installing a printer takes an administrator; the test itself runs as the user.
    plat::Identity::ThreadScope oInstaller(plat::Identity::Account(u"installer", true));
    ASSERT_NE(ordantest::AddTestPrinter(u"Local Printer"), nullptr);
  }
  struct Case {
    const char* pszWhat;
    bool fSupported;
    DM::tagValueEnum eNotification;  // what the change leaves "kvnd-job-notification" at
    DM::EventEnum eEvent;
    Stored vStored;
  } kaCases[] = {
      {"OK", true, DM::VAL_JOB_NOTIFICATION_ON, kJnOk, {true, false, true}},
      {"Apply", true, DM::VAL_JOB_NOTIFICATION_ON, kJnApply, {true, false, true}},
      {"Cancel", true, DM::VAL_JOB_NOTIFICATION_ON, kJnCancel, {std::nullopt, std::nullopt, std::nullopt}},
      {"notification off",
       true,
       DM::VAL_JOB_NOTIFICATION_OFF,
       kJnOk,
       {std::nullopt, std::nullopt, std::nullopt}},
      {"no job notification",
       false,
       DM::VAL_JOB_NOTIFICATION_ON,
       kJnOk,
       {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    User{CXString(u"PrinterDriver")}.DeleteUserKeyInRegistry(CXString(u"Trackwell"), true);
    recordedreports::OnNewThread([&c] {
      NotificationRig r(c.fSupported);
      r.StartUp();
      r.NamePrinter(u"Local Printer");
      // OK is pressed before any feature change has been made. Nothing may be stored even where
      // job notification is supported, because the handler has not yet seen it switched on.
      r.Press(kJnOk);
      EXPECT_EQ(ReadStored(), (Stored{std::nullopt, std::nullopt, std::nullopt})) << "no change seen yet";

      // The parent feature is set first, so the three changes that follow reach the handler with
      // notification already on or off, as the case demands. Enable, disable, enable then become
      // {true, false, true} when OK or Apply stores them.
      r.Set(DM::FEAT_JOB_NOTIFICATION, c.eNotification);
      r.Set(DM::FEAT_NOTIFY_FOR_COMPLETED_JOBS, DM::VAL_NOTIFY_FOR_COMPLETED_JOBS_ENABLE);
      r.Set(DM::FEAT_NOTIFY_FOR_OTHER_JOBS, DM::VAL_NOTIFY_FOR_OTHER_JOBS_DISABLE);
      r.Set(DM::FEAT_NOTIFICATION_ALERT_TONE, DM::VAL_NOTIFICATION_ALERT_TONE_ENABLE);
      EXPECT_EQ(ReadStored(), (Stored{std::nullopt, std::nullopt, std::nullopt})) << "a local printer's change";
      r.Press(c.eEvent);
      EXPECT_EQ(ReadStored(), c.vStored);
    });
  }
}

// For a connection to a printer another computer shares, whose driver has
// not been installed here, each change is stored at once.
TEST_F(JobNotificationHandlerTest, AChangeForAConnectionIsStoredAtOnce) {
  // The string is not const because AddPrinterConnectionW takes a pointer to writable characters.
  std::u16string strConnection = u"\\\\print-server\\shared-printer";
  ASSERT_TRUE(AddPrinterConnectionW(strConnection.data()));
  User{CXString(u"PrinterDriver")}.DeleteUserKeyInRegistry(CXString(u"Trackwell"), true);
  recordedreports::OnNewThread([&strConnection] {
    NotificationRig r(true);
    r.StartUp();
    r.NamePrinter(strConnection.c_str());
    r.Set(DM::FEAT_JOB_NOTIFICATION, DM::VAL_JOB_NOTIFICATION_ON);
    r.Set(DM::FEAT_NOTIFICATION_ALERT_TONE, DM::VAL_NOTIFICATION_ALERT_TONE_DISABLE);
    // Only the changed choice is written; the other two stay absent and are not filled in with
    // their defaults. The next change adds its own value and leaves this one alone.
    EXPECT_EQ(ReadStored(), (Stored{std::nullopt, std::nullopt, false}));
    r.Set(DM::FEAT_NOTIFY_FOR_OTHER_JOBS, DM::VAL_NOTIFY_FOR_OTHER_JOBS_ENABLE);
    EXPECT_EQ(ReadStored(), (Stored{std::nullopt, true, false}));
    r.Set(DM::FEAT_JOB_NOTIFICATION, DM::VAL_JOB_NOTIFICATION_OFF);
    // The tone is enabled while notification is off, so the false stored earlier must remain. A
    // true in the last place would mean that the handler had ignored the parent feature.
    r.Set(DM::FEAT_NOTIFICATION_ALERT_TONE, DM::VAL_NOTIFICATION_ALERT_TONE_ENABLE);
    EXPECT_EQ(ReadStored(), (Stored{std::nullopt, true, false})) << "nothing while notification is off";
  });
}

}  // namespace
