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

constexpr DM::tagFeatureEnum kJnPrinterName = static_cast<DM::tagFeatureEnum>(255);
constexpr DM::tagFeatureEnum kJnNotification = static_cast<DM::tagFeatureEnum>(1043);
constexpr DM::tagFeatureEnum kJnCompleted = static_cast<DM::tagFeatureEnum>(974);
constexpr DM::tagFeatureEnum kJnOther = static_cast<DM::tagFeatureEnum>(975);
constexpr DM::tagFeatureEnum kJnTone = static_cast<DM::tagFeatureEnum>(976);
constexpr DM::tagFeatureEnum kJnHelpLink = static_cast<DM::tagFeatureEnum>(977);
constexpr DM::tagValueEnum kJnOn = static_cast<DM::tagValueEnum>(11001);
constexpr DM::tagValueEnum kJnOff = static_cast<DM::tagValueEnum>(11002);
constexpr DM::tagValueEnum kJnCompletedOn = static_cast<DM::tagValueEnum>(10302);
constexpr DM::tagValueEnum kJnCompletedOff = static_cast<DM::tagValueEnum>(10303);
constexpr DM::tagValueEnum kJnOtherOn = static_cast<DM::tagValueEnum>(10304);
constexpr DM::tagValueEnum kJnOtherOff = static_cast<DM::tagValueEnum>(10305);
constexpr DM::tagValueEnum kJnToneOn = static_cast<DM::tagValueEnum>(10306);
constexpr DM::tagValueEnum kJnToneOff = static_cast<DM::tagValueEnum>(10307);
constexpr DM::tagValueEnum kJnHelpOn = static_cast<DM::tagValueEnum>(10308);
constexpr DM::tagValueEnum kJnHelpOff = static_cast<DM::tagValueEnum>(10309);
constexpr DM::EventEnum kJnOk = DM::EVENT_DRIVER_UI_MAIN_OK;
constexpr DM::EventEnum kJnCancel = DM::EVENT_DRIVER_UI_MAIN_CANCEL;
constexpr DM::EventEnum kJnApply = DM::EVENT_DRIVER_UI_MAIN_APPLY;

const char16_t* const kaJnValueNames[] = {u"NotifyOnCompletedJobs", u"NotifyOnOtherJobs", u"PlaySound"};

// The stored choices, in value-name order; nullopt where none is stored.
using Stored = std::vector<std::optional<bool>>;

Stored ReadStored() {
  User oUser{CXString(u"PrinterDriver")};
  Stored v;
  for (const char16_t* psz : kaJnValueNames) {
    if (!oUser.DoesUserDataExistInRegistry(CXString(u"Trackwell"), CXString(psz), true, false))
      v.push_back(std::nullopt);
    else
      v.push_back(oUser.GetUserDataBooleanFromRegistry(CXString(u"Trackwell"), CXString(psz), true, true));
  }
  return v;
}

void Store(const Stored& krv) {
  User oUser{CXString(u"PrinterDriver")};
  for (size_t i = 0; i < krv.size(); ++i)
    if (krv[i])
      oUser.StoreUserDataBooleanInRegistry(CXString(u"Trackwell"), CXString(kaJnValueNames[i]), false, *krv[i], true);
}

struct NotificationRig {
  explicit NotificationRig(bool fSupported) {
    if (fSupported) capabilitiestests::Support(m_oModel.Capabilities(), SettingIdentifier(), {kJnNotification});
  }
  // As the data-model manager drives a data source; the current settings
  // are filled from the defaults before the handler sees them.
  void StartUp() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // The value in force: the current one, else the default.
  DM::tagValueEnum Effective(DM::tagFeatureEnum eFeature) {
    ValueId o;
    m_oModel.GetOptionFeature(SettingIdentifier(eFeature)).GetValue(o, DM::E_UNSUPPORTED_OK);
    return o.GetValueEnum();
  }
  DM::tagValueEnum Current(DM::tagFeatureEnum eFeature) {
    return m_oModel.GetOptionFeature(SettingIdentifier(eFeature)).GetValue().GetValueEnum();
  }
  void Set(DM::tagFeatureEnum eFeature, DM::tagValueEnum eValue) {
    m_oModel.GetOptionFeature(SettingIdentifier(eFeature)).SetValue(ValueId(eValue), true, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // "kvnd-printer-name" names the printer (a run-time value shown as its name).
  void NamePrinter(const char16_t* pszPrinter) {
    const ValueId oPrinter = ValueId::CreateNewValue(FeatureId(kJnPrinterName), CXString(u"the-printer"),
                                                     CXString(pszPrinter), DM::VAL_UNSPECIFIED);
    m_oModel.GetOptionFeature(SettingIdentifier(kJnPrinterName)).SetValue(oPrinter, true, false);
  }
  void Press(DM::EventEnum eEvent) { m_oModel.ProcessEvent(EventNotification(EventId(eEvent))); }
  std::vector<int32_t> Options(DM::tagFeatureEnum eFeature) {
    std::vector<ValueId> vValues;
    m_oModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(eFeature), vValues);
    std::vector<int32_t> v;
    for (const ValueId& kro : vValues) v.push_back(kro.GetValueEnum());
    return v;
  }

  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  JobNotificationHandler m_oHandler;
};

// The registry is per platform root; run-time values per thread.
class JobNotificationHandlerTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-jobnotification", u"notification-user", false));
  }
  void TearDown() override {
    EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
    m_oRoot.Leave();
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(JobNotificationHandlerTest, TheStoredChoicesStartTheModelWhenTheDeviceNotifies) {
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
      {"no Trackwell key: all enabled", true, {}, {kJnCompletedOn, kJnOtherOn, kJnToneOn}},
      {"no sound", true, {std::nullopt, std::nullopt, false}, {kJnCompletedOn, kJnOtherOn, kJnToneOff}},
      {"none at all", true, {false, false, false}, {kJnCompletedOff, kJnOtherOff, kJnToneOff}},
      {"all", true, {true, true, true}, {kJnCompletedOn, kJnOtherOn, kJnToneOn}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    User{CXString(u"PrinterDriver")}.DeleteUserKeyInRegistry(CXString(u"Trackwell"), true);
    Store(c.vStored);
    recordedreports::OnNewThread([&c] {
      NotificationRig r(c.fSupported);
      r.StartUp();
      const std::vector<int32_t> vEffective{r.Effective(kJnCompleted), r.Effective(kJnOther), r.Effective(kJnTone)};
      EXPECT_EQ(vEffective, c.vEffective);
      for (DM::tagFeatureEnum e : {kJnCompleted, kJnOther, kJnTone, kJnHelpLink})
        EXPECT_EQ(r.m_oModel.m_oCapabilities.IsSupported(SettingIdentifier(e), true, true), c.fSupported) << e;
      const std::vector<int32_t> vToneOptions =
          c.fSupported ? std::vector<int32_t>{kJnToneOn, kJnToneOff} : std::vector<int32_t>{};
      EXPECT_EQ(r.Options(kJnTone), vToneOptions);
      // The link's values are written in every case; they are read once the link is supported.
      if (!c.fSupported) capabilitiestests::Support(r.m_oModel.Capabilities(), SettingIdentifier(), {kJnHelpLink});
      EXPECT_EQ(r.Options(kJnHelpLink), (std::vector<int32_t>{kJnHelpOn, kJnHelpOff}));
      EXPECT_EQ(r.Current(kJnHelpLink), kJnHelpOn);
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
      {"OK", true, kJnOn, kJnOk, {true, false, true}},
      {"Apply", true, kJnOn, kJnApply, {true, false, true}},
      {"Cancel", true, kJnOn, kJnCancel, {std::nullopt, std::nullopt, std::nullopt}},
      {"notification off", true, kJnOff, kJnOk, {std::nullopt, std::nullopt, std::nullopt}},
      {"no job notification", false, kJnOn, kJnOk, {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    User{CXString(u"PrinterDriver")}.DeleteUserKeyInRegistry(CXString(u"Trackwell"), true);
    recordedreports::OnNewThread([&c] {
      NotificationRig r(c.fSupported);
      r.StartUp();
      r.NamePrinter(u"Local Printer");
      r.Press(kJnOk);
      EXPECT_EQ(ReadStored(), (Stored{std::nullopt, std::nullopt, std::nullopt})) << "no change seen yet";

      r.Set(kJnNotification, c.eNotification);
      r.Set(kJnCompleted, kJnCompletedOn);
      r.Set(kJnOther, kJnOtherOff);
      r.Set(kJnTone, kJnToneOn);
      EXPECT_EQ(ReadStored(), (Stored{std::nullopt, std::nullopt, std::nullopt})) << "a local printer's change";
      r.Press(c.eEvent);
      EXPECT_EQ(ReadStored(), c.vStored);
    });
  }
}

// For a connection to a printer another computer shares, whose driver has
// not been installed here, each change is stored at once.
TEST_F(JobNotificationHandlerTest, AChangeForAConnectionIsStoredAtOnce) {
  std::u16string strConnection = u"\\\\print-server\\shared-printer";
  ASSERT_TRUE(AddPrinterConnectionW(strConnection.data()));
  User{CXString(u"PrinterDriver")}.DeleteUserKeyInRegistry(CXString(u"Trackwell"), true);
  recordedreports::OnNewThread([&strConnection] {
    NotificationRig r(true);
    r.StartUp();
    r.NamePrinter(strConnection.c_str());
    r.Set(kJnNotification, kJnOn);
    r.Set(kJnTone, kJnToneOff);
    EXPECT_EQ(ReadStored(), (Stored{std::nullopt, std::nullopt, false}));
    r.Set(kJnOther, kJnOtherOn);
    EXPECT_EQ(ReadStored(), (Stored{std::nullopt, true, false}));
    r.Set(kJnNotification, kJnOff);
    r.Set(kJnTone, kJnToneOn);
    EXPECT_EQ(ReadStored(), (Stored{std::nullopt, true, false})) << "nothing while notification is off";
  });
}

}  // namespace
