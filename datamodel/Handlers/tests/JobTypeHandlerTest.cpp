// The job types the job-type handler offers from the job features the
// device supports, and the companion features it adds while the model
// integrates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "ConfiguredProductCodes.h"
#include "DataModelVocabulary.h"
#include "DateTimeFeatureRef.h"
#include "IStateInfoManager.h"
#include "InterpretedState.h"
#include "JobTypeHandler.h"
#include "OptionFeatureRef.h"
#include "PlatformTime.h"
#include "PlatformVersion.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "SetOfSettingIds.h"
#include "StringFeatureRef.h"
#include "TestText.h"
#include "UtcTime.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;
using capabilitiestests::Support;

// Zero for iWhere stops after the disposition itself, which gives saving with no known place. Any
// other value is added two levels down, as disposition, then save info, then iWhere.
void SupportSaving(CapabilitiesTestModel& roModel, int32_t iWhere) {
  Support(roModel.Capabilities(), SettingIdentifier(), {DM::FEAT_JOB_SAVE_DISPOSITION});
  if (iWhere == 0) return;
  Support(roModel.Capabilities(), SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION), {DM::FEAT_SAVE_INFO});
  Support(roModel.Capabilities(), SettingIdentifier(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO),
          {iWhere});
}

// An empty list still declares the hold feature, but with no values to choose from; the "no known
// hold" case uses this to show that the feature alone adds no job type.
void SupportHolds(CapabilitiesTestModel& roModel, std::initializer_list<int32_t> kaHolds) {
  Support(roModel.Capabilities(), SettingIdentifier(), {DM::FEAT_JOB_HOLD_UNTIL});
  roModel.m_oCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_JOB_HOLD_UNTIL),
                                               capabilitiestests::Values(kaHolds), false);
}

TEST(JobTypeHandlerTest, TheOfferedJobTypesFollowTheSupportedJobFeatures) {
  // Types 7890 and 7904 lead the list in every case, even when the device supports nothing, and
  // the others follow them. vCompanions names the extra features expected at the job level, and an
  // empty list means that none of the three checked may appear.
  struct Case {
    const char* pszWhat;
    std::function<void(CapabilitiesTestModel&)> fnSupport;
    std::vector<int32_t> vTypes;  // in the order offered
    std::vector<int32_t> vCompanions;
  } kaCases[] = {
      {"nothing", [](CapabilitiesTestModel&) {}, {7890, 7904}, {}},
      {"job password",
       [](CapabilitiesTestModel& r) {
         Support(r.Capabilities(), SettingIdentifier(), {DM::FEAT_JOB_PASSWORD});
       },
       {7890, 7904, 7891},
       {DM::FEAT_JOB_PASSWORD_OVERRIDE, DM::FEAT_JOB_PASSWORD_BACKUP}},
      {"proof print",
       [](CapabilitiesTestModel& r) {
         Support(r.Capabilities(), SettingIdentifier(), {DM::FEAT_PROOF_PRINT});
       },
       {7890, 7904, 7899},
       {}},
      {"hold-until time",
       [](CapabilitiesTestModel& r) {
         Support(r.Capabilities(), SettingIdentifier(), {DM::FEAT_JOB_HOLD_UNTIL_TIME});
       },
       {7890, 7904, 7893},
       {}},
      {"fax",
       [](CapabilitiesTestModel& r) {
         Support(r.Capabilities(), SettingIdentifier(), {DM::FEAT_FAX_OUT_COL});
       },
       {7890, 7904, 7894},
       {}},
      {"saving to a mailbox",
       [](CapabilitiesTestModel& r) { SupportSaving(r, DM::FEAT_SAVE_LOCATION_MAILBOX_NUMBER); },
       {7890, 7904, 7895},
       {DM::FEAT_SECURE_SAVED_JOB}},
      {"saving to a location",
       [](CapabilitiesTestModel& r) { SupportSaving(r, DM::FEAT_SAVE_LOCATION); },
       {7890, 7904, 7900},
       {}},
      {"saving elsewhere", [](CapabilitiesTestModel& r) { SupportSaving(r, 0); }, {7890, 7904, 7898}, {}},
      {"saving elsewhere on a product that withholds personal saved print",
       [](CapabilitiesTestModel& r) {
         // The product code is written to the default settings through a temporary integrator. The
         // value outlives it because the settings belong to the model, and the integrator built
         // later over the same model gives the handler the same code.
         SupportSaving(r, 0);
         portiontests::PortionTestIntegrator(r)
             .GetDefaultSettings()
             .GetStringFeature(FeatureId(DM::FEAT_PRINTER_PRODUCT_UID))
             .SetValue(CXString(u"QK27"));
       },
       {7890, 7904},
       {}},
      {"saving elsewhere on another product",
       [](CapabilitiesTestModel& r) {
         // "QK2" is only the beginning of the withheld code "QK27". Type 7898 must still be
         // offered, so the handler has to compare whole codes and not look for a piece of text in
         // its list.
         SupportSaving(r, 0);
         portiontests::PortionTestIntegrator(r)
             .GetDefaultSettings()
             .GetStringFeature(FeatureId(DM::FEAT_PRINTER_PRODUCT_UID))
             .SetValue(CXString(u"QK2"));
       },
       {7890, 7904, 7898},
       {}},
      {"personal release",
       [](CapabilitiesTestModel& r) {
         // With both holds present only 7897 is offered. The next case, with 7090 alone, gives
         // 7902, so 7092 takes precedence and the two types do not appear together.
         SupportHolds(r, {7090, 7092});
       },
       {7890, 7904, 7897},
       {}},
      {"indefinite hold", [](CapabilitiesTestModel& r) { SupportHolds(r, {7090}); }, {7890, 7904, 7902}, {}},
      {"no known hold", [](CapabilitiesTestModel& r) { SupportHolds(r, {}); }, {7890, 7904}, {}},
      {"everything",
       [](CapabilitiesTestModel& r) {
         // The helpers have to run before the final Support call. Each writes a job-level list of
         // its own, which that call replaces, while the nested save and hold entries they add stay
         // in place.
         SupportSaving(r, DM::FEAT_SAVE_LOCATION);
         SupportHolds(r, {7092});
         // One list of the job level's supported features, which the two above wrote alone.
         Support(r.Capabilities(), SettingIdentifier(),
                 {DM::FEAT_JOB_PASSWORD, DM::FEAT_PROOF_PRINT, DM::FEAT_JOB_HOLD_UNTIL_TIME,
                  DM::FEAT_FAX_OUT_COL, DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_JOB_HOLD_UNTIL,
                  DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS, DM::FEAT_FORM_SAVE});
       },
       {7890, 7904, 7891, 7899, 7893, 7894, 7900, 7897, 7901, 7903},
       {DM::FEAT_JOB_PASSWORD_OVERRIDE, DM::FEAT_JOB_PASSWORD_BACKUP}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    CapabilitiesTestModel oModel;
    // The capabilities must be complete before IntegrateSourceData, because the handler derives
    // the job types from them during that call.
    c.fnSupport(oModel);
    portiontests::PortionTestIntegrator oIntegrator(oModel);
    JobTypeHandler oHandler;
    oHandler.IntegrateSourceData(oIntegrator);

    std::vector<ValueId> vOffered;
    oModel.m_oCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_JOB_TYPE), vOffered);
    std::vector<int32_t> vTypes;
    for (const ValueId& kroValue : vOffered) vTypes.push_back(kroValue.GetValueEnum());
    // Whole lists are compared, so a type that is missing, repeated or out of order fails the
    // case.
    EXPECT_EQ(vTypes, c.vTypes);

    const ListOfFeaturesRef oDefaults = oIntegrator.GetDefaultSettings();
    // Normal print is the default in every case, however many other types the device allows.
    EXPECT_EQ(oDefaults.GetOptionFeature(FeatureId(DM::FEAT_JOB_TYPE)).GetValue().GetValueEnum(),
              DM::VAL_JOB_TYPE_NORMAL_PRINT);
    const std::vector<int32_t> vRoot = portiontests::SupportedFeatures(oModel, SettingIdentifier());
    // The job type itself must be listed exactly once at the job level, neither left out nor added
    // twice.
    EXPECT_EQ(std::count(vRoot.begin(), vRoot.end(), DM::FEAT_JOB_TYPE), 1);
    // Each companion is checked in both directions. The mailbox case, for example, must add the
    // secure saved job and must not add either password feature.
    for (int32_t iCompanion : {DM::FEAT_SECURE_SAVED_JOB, DM::FEAT_JOB_PASSWORD_OVERRIDE,
                               DM::FEAT_JOB_PASSWORD_BACKUP}) {
      const bool fExpected = std::count(c.vCompanions.begin(), c.vCompanions.end(), iCompanion) == 1;
      EXPECT_EQ(std::count(vRoot.begin(), vRoot.end(), iCompanion), fExpected ? 1 : 0) << iCompanion;
    }
    if (std::count(c.vCompanions.begin(), c.vCompanions.end(), DM::FEAT_SECURE_SAVED_JOB) == 1) {
      // The flag starts as false, so a read that delivers nothing cannot pass as a secure default.
      bool fSecure = false;
      oDefaults.GetBooleanFeature(FeatureId(DM::FEAT_SECURE_SAVED_JOB))
          .GetValue(fSecure, DM::E_UNSUPPORTED_OK);
      EXPECT_TRUE(fSecure);
    }
  }
}

// The product codes of the handler's list: two four-character codes,
// blank-separated, each once.
TEST(JobTypeHandlerTest, TheWithheldProductsAreTwoFourCharacterCodes) {
  // The codes themselves are not compared, only their layout: nine characters are four, a blank
  // and four more.
  const CXString kcsCodes = ConfiguredProductCodes::GetCodes(ConfiguredProductCodes::NO_PERSONAL_SAVED_PRINT);
  const std::u16string strCodes(kcsCodes.GetLpcwstr(), static_cast<size_t>(kcsCodes.GetLength()));
  // This has to be an ASSERT, since the lines below index position 4 and cut the string at
  // position 5.
  ASSERT_EQ(strCodes.size(), 9u);
  EXPECT_EQ(strCodes[4], u' ');
  EXPECT_NE(strCodes.substr(0, 4), strCodes.substr(5));
  // A blank inside either half would mean a code shorter than four characters, even though the
  // total length still came to nine.
  for (char16_t c : strCodes.substr(0, 4) + strCodes.substr(5)) EXPECT_NE(c, u' ');
}

// The test model with the options of a list disabled, as constraints
// would show them.
class DisablingModel : public CapabilitiesTestModel {
 public:
  // The first constructor argument of InterpretedState is the disabled flag. Single settings are
  // therefore always reported as enabled, and only options can be disabled, through vDisabled.
  class States : public IStateInfoManager {
   public:
    OdqSharedPtr<InterpretedState> GetInterpretedState(const SettingIdentifier&) override {
      return OdqSharedPtr<InterpretedState>(new InterpretedState(false, CXString(), CXString()));
    }
    OdqSharedPtr<InterpretedState> GetUnspecifiedInterpretedState(const SettingIdentifier&) override {
      return OdqSharedPtr<InterpretedState>(new InterpretedState(false, CXString(), CXString()));
    }
    // One state is appended for each value asked about, in the same order. The setting identifier
    // is ignored, so a number in vDisabled disables that value under whichever feature it is asked
    // for.
    void GetOptionInterpretedStates(const SettingIdentifier&, const std::vector<ValueId>& krvValues,
                                    VecStateType& rvoStates, bool, CXString&,
                                    CXString&) override {
      for (const ValueId& kro : krvValues) {
        const bool kfDisabled = std::count(vDisabled.begin(), vDisabled.end(), kro.GetValueEnum()) > 0;
        rvoStates.push_back(
            OdqSharedPtr<InterpretedState>(new InterpretedState(kfDisabled, CXString(), CXString())));
      }
    }
    void AddOptionConstrAlias(const SettingIdentifier&, const ValueId&, const SettingIdentifier&,
                              const ValueId&) override {}
    std::vector<int32_t> vDisabled;
  };
  IStateInfoManager* GetStateInfoManagerPtr() const override { return &m_oStates; }
  // The member is mutable because the const getter above hands out a non-const pointer to it. The
  // model keeps ownership, and tests change vDisabled through the model.
  mutable States m_oStates;
};

// A model as the handler sees it from start-up on, under a fixed clock in
// UTC: the current settings, the standard defaults and the upgrade services.
class JobTypeRig {
 public:
  // The old zone is copied into a string before setenv runs, because the pointer from getenv may
  // no longer be valid afterwards. tzset then makes the C library take up the new zone. The clock
  // starts at 10:00, which the tests that do not set it themselves rely on.
  JobTypeRig() {
    const char* pszZone = std::getenv("TZ");
    m_fHadZone = pszZone != nullptr;
    if (m_fHadZone) m_sZone = pszZone;
    setenv("TZ", "UTC", 1);
    tzset();
    SetClock(10, 0);
  }
  ~JobTypeRig() {
    // A zone that was not set before is removed again and not set to an empty string, because an
    // empty TZ means UTC and not the system's local zone.
    m_fHadZone ? setenv("TZ", m_sZone.c_str(), 1) : unsetenv("TZ");
    tzset();
    // The tests override the clock format of the locale but do not restore it; this does so for
    // them, even when a case ends early.
    plat::ResetLocaleInfoForTesting();
  }

  // The first call gives the handler its observer interfaces, without which later registrations
  // are refused. When this returns, the handler is registered for value changes of both the
  // current and the default settings; the last test depends on that.
  void StartUp() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(m_oIntegrator);
    m_oModel.BeginMassSet();
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oModel.EndMassSet();
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.SaveFeatureServicesReferenceForUpgradeHandling(m_oModel);
  }
  // 2024-03-15 at that hour and minute, UTC.
  void SetClock(WORD wHour, WORD wMinute) {
    // SYSTEMTIME has the day of the week between the month and the day, so the 0 is the weekday
    // and 15 is the day. ASSERT_TRUE works only in a function returning void, which is why the
    // constructor calls this method and does not assert itself.
    const SYSTEMTIME st{2024, 3, 0, 15, wHour, wMinute, 0, 0};
    ASSERT_TRUE(m_oClock.SetSystemTime(st));
  }
  // Both instances come back as the same type, so the tests can run one table against the current
  // settings and the defaults without separate code.
  ListOfFeaturesRef Root(DM::SettingsEnum eInstance) {
    return eInstance == DM::SETTINGS_CURRENT ? m_oModel.GetFeatures() : m_oIntegrator.GetDefaultSettings();
  }
  // An import of those settings into the instance, reported as the
  // translators report one.
  void Imported(DM::SettingsEnum eInstance, std::initializer_list<SettingIdentifier> kSettings) {
    SetOfSettingIds oImported;
    for (const SettingIdentifier& kro : kSettings) oImported.InsertSetting(kro);
    // The notice is first queued, then delivered to the upgrade observers. The NotifyObservers
    // call after that delivers the feature changes the handler made in answer, so results can be
    // read as soon as this returns.
    m_oModel.m_oUpgradeServices.AddUpgradeNotification(SettingsInstanceId(eInstance), oImported);
    m_oModel.m_oUpgradeServices.NotifyUpgradeObservers();
    m_oModel.NotifyObservers();
  }
  // The hold time in UTC and whether it is specified; "<none>" when the
  // setting holds nothing.
  std::u16string HoldTime(DM::SettingsEnum eInstance, const SettingIdentifier& kroTime, bool& rfSpecified) {
    // The flag is filled before the value is read and regardless of whether that read succeeds, so
    // callers interested only in the flag can ignore the returned text.
    const DateTimeFeatureRef oTime = Root(eInstance).GetDateTimeFeatureFromContext(kroTime);
    rfSpecified = oTime.IsSpecified();
    UtcTime oValue;
    // The two instances are read differently: the current settings through GetValue, the defaults
    // through GetDefaultValue.
    const bool kfRead = eInstance == DM::SETTINGS_CURRENT
                            ? oTime.GetValue(oValue, DM::E_UNSUPPORTED_OK)
                            : oTime.GetDefaultValue(oValue, DM::E_UNSUPPORTED_OK);
    return kfRead ? ordantest::Str(oValue.GetAsIso8601StringInUTC()) : u"<none>";
  }

  // The clock must come before the scope that refers to it, and both before the model and handler.
  // Members are destroyed in reverse order, so the fixed clock is in force for as long as the
  // handler exists.
  plat::FakeClock m_oClock;
  plat::ScopedClockForTesting m_oClockScope{m_oClock};
  DisablingModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  JobTypeHandler m_oHandler;

 private:
  bool m_fHadZone = false;
  std::string m_sZone;
};

const char* InstanceName(DM::SettingsEnum e) { return e == DM::SETTINGS_CURRENT ? "current" : "defaults"; }

// Typed hour, minute and AM/PM, imported, give the next such time within a
// day; the clock of the user's locale decides how the hour is read.
TEST(JobTypeHandlerTest, ImportedDelayFieldsGiveTheNextSuchTimeOnTheUsersClock) {
  // At 10:00, 7:30 PM is 7 + 12 = 19:30 the same day; at 20:00 that has passed, so the result is
  // 16 March. On a 24-hour clock the PM is ignored and 7 stays 7. Twelve PM stays 12 and does not
  // become 24, and an hour of 11.5 is rounded to 12.
  struct Case {
    const char* pszWhat;
    const char16_t* pszClock;  // LOCALE_ITIME
    WORD wNowHour;
    const char16_t* pszHour;
    const char16_t* pszMinute;
    int32_t iAmPm;  // 8000 AM, 8001 PM, 0 none
    const char16_t* pszExpected;
  } kaCases[] = {
      {"7:30 PM, before it", u"0", 10, u"7", u"30", 8001, u"2024-03-15T19:30:00Z"},
      {"7:30 PM, after it", u"0", 20, u"7", u"30", 8001, u"2024-03-16T19:30:00Z"},
      {"7:30 on a 24-hour clock", u"1", 6, u"7", u"30", 8001, u"2024-03-15T07:30:00Z"},
      {"7:30 on a 24-hour clock, after it", u"1", 10, u"7", u"30", 8001, u"2024-03-16T07:30:00Z"},
      {"12 PM stays noon", u"0", 10, u"12", u"0", 8001, u"2024-03-15T12:00:00Z"},
      {"7 AM", u"0", 6, u"7", u"5", 8000, u"2024-03-15T07:05:00Z"},
      {"25 on a 12-hour clock is midnight", u"0", 10, u"25", u"0", 8000, u"2024-03-16T00:00:00Z"},
      {"a half hour rounds up", u"0", 10, u"11.5", u"0", 8000, u"2024-03-15T12:00:00Z"},
      {"no AM or PM", u"0", 10, u"7", u"30", 0, u"2024-03-16T07:30:00Z"},
      {"an unknown clock is 12-hour", u"x", 10, u"7", u"30", 8001, u"2024-03-15T19:30:00Z"},
  };
  recordedreports::OnNewThread([&] {
    for (DM::SettingsEnum eInstance : {DM::SETTINGS_CURRENT, DM::SETTINGS_DEFAULT}) {
      for (const Case& c : kaCases) {
        SCOPED_TRACE(std::string(InstanceName(eInstance)) + ": " + c.pszWhat);
        JobTypeRig r;
        Support(r.m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_JOB_HOLD_UNTIL_TIME});
        r.StartUp();
        // The clock format and the time are changed after start-up, so the case passes only if the
        // handler reads them when it handles the import and has not kept earlier values.
        plat::SetLocaleInfoForTesting(LOCALE_ITIME, c.pszClock);
        r.SetClock(c.wNowHour, 0);
        const ListOfFeaturesRef oRoot = r.Root(eInstance);
        // The job type has to be delayed print, because a computed time does not stay for a normal
        // job.
        oRoot.GetOptionFeature(FeatureId(DM::FEAT_JOB_TYPE))
            .SetValue(ValueId(DM::VAL_JOB_TYPE_DELAYED_PRINT), true, false);
        oRoot.GetStringFeature(FeatureId(DataModelIds::FEAT_DELAY_PRINT_HOUR)).SetValue(CXString(c.pszHour));
        oRoot.GetStringFeature(FeatureId(DataModelIds::FEAT_DELAY_PRINT_MINUTE)).SetValue(CXString(c.pszMinute));
        // With 0 the field is left unwritten, and the hour is then read as it stands: 7:30 has
        // passed at 10:00, so the next day is expected.
        if (c.iAmPm != 0)
          oRoot.GetOptionFeature(FeatureId(DataModelIds::FEAT_DELAY_PRINT_AM_PM))
              .SetValue(ValueId(static_cast<DM::tagValueEnum>(c.iAmPm)), true, false);
        // The changes to the typed fields are delivered first, so all of them are in place when
        // the import is reported.
        r.m_oModel.NotifyObservers();
        r.Imported(eInstance,
                   {SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_HOUR), SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_MINUTE), SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_AM_PM)});
        bool fSpecified = false;
        EXPECT_EQ(r.HoldTime(eInstance, SettingIdentifier(DM::FEAT_JOB_HOLD_UNTIL_TIME), fSpecified),
                  std::u16string(c.pszExpected));
        EXPECT_TRUE(fSpecified);
      }
    }
  });
}

// A time computed from the fields stays only where it applies: for a
// delayed job, or a fax sent later.
TEST(JobTypeHandlerTest, AComputedHoldTimeStaysOnlyForADelayedJobOrALaterFax) {
  const SettingIdentifier koJobTime(DM::FEAT_JOB_HOLD_UNTIL_TIME);
  const SettingIdentifier koFaxTime(DM::FEAT_FAX_OUT_COL, DM::FEAT_JOB_HOLD_UNTIL_TIME);
  // A missing mode is treated differently for the two kinds: a job whose type cannot be read keeps
  // its time, while a fax without a send mode loses it.
  struct Case {
    const char* pszWhat;
    bool fFax;
    int32_t iMode;  // the job type, or the send mode of the fax; 0 none
    bool fKept;
  } kaCases[] = {
      {"delayed print", false, 7893, true}, {"normal print", false, 7890, false},
      {"no job type read", false, 0, true}, {"fax sent at a time", true, 8231, true},
      {"fax sent now", true, 8230, false},  {"fax with no send mode read", true, 0, false},
  };
  recordedreports::OnNewThread([&] {
    for (DM::SettingsEnum eInstance : {DM::SETTINGS_CURRENT, DM::SETTINGS_DEFAULT}) {
      for (const Case& c : kaCases) {
        SCOPED_TRACE(std::string(InstanceName(eInstance)) + ": " + c.pszWhat);
        JobTypeRig r;
        // Both the job's time and the fax's are supported in every case, so the closing check that
        // the other one is untouched is not met merely by a missing feature.
        Support(r.m_oModel.Capabilities(), SettingIdentifier(),
                {DM::FEAT_JOB_HOLD_UNTIL_TIME, DM::FEAT_FAX_OUT_COL});
        r.StartUp();
        // A 24-hour clock lets 18 stand without an AM or PM field. The rig's clock shows 10:00, so
        // 18:45 falls on the same day.
        plat::SetLocaleInfoForTesting(LOCALE_ITIME, u"1");
        const ListOfFeaturesRef oRoot = r.Root(eInstance);
        const SettingIdentifier koMode =
            c.fFax ? SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_SEND)
                   : SettingIdentifier(DM::FEAT_JOB_TYPE);
        const SettingIdentifier koHour =
            c.fFax ? SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_DELAY_HOUR)
                   : SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_HOUR);
        const SettingIdentifier koMinute =
            c.fFax ? SettingIdentifier(DM::FEAT_FAX_OUT_COL, DataModelIds::FEAT_ZEVOZE_DELAY_MINUTE)
                   : SettingIdentifier(DataModelIds::FEAT_DELAY_PRINT_MINUTE);
        // For mode 0 a fax needs no step, as its send mode is simply not written. The default job
        // type does need one: integration sets it to normal print, which would withdraw the time,
        // so it is marked as not specified.
        if (c.iMode != 0)
          oRoot.GetOptionFeatureFromContext(koMode).SetValue(ValueId(static_cast<DM::tagValueEnum>(c.iMode)),
                                                             true, false);
        else if (!c.fFax && eInstance == DM::SETTINGS_DEFAULT)
          oRoot.GetOptionFeatureFromContext(koMode).SetIsSpecified(false, false);
        oRoot.GetStringFeatureFromContext(koHour).SetValue(CXString(u"18"));
        oRoot.GetStringFeatureFromContext(koMinute).SetValue(CXString(u"45"));
        r.m_oModel.NotifyObservers();
        r.Imported(eInstance, {koHour, koMinute});
        bool fSpecified = false;
        const std::u16string ksTime = r.HoldTime(eInstance, c.fFax ? koFaxTime : koJobTime, fSpecified);
        // Only the flag tells whether the time was kept. For a withdrawn time the text is not
        // compared, since a value may still be readable there.
        EXPECT_EQ(fSpecified, c.fKept);
        if (c.fKept) {
          EXPECT_EQ(ksTime, u"2024-03-15T18:45:00Z");
        }
        // The other time is not touched.
        r.HoldTime(eInstance, c.fFax ? koJobTime : koFaxTime, fSpecified);
        // HoldTime has just overwritten the flag with that of the other setting, so this no longer
        // concerns the time checked above.
        EXPECT_FALSE(fSpecified);
      }
    }
    // The reports about repeated registering and unregistering end in these words. None may
    // appear, so the handler must keep its own registrations in step while it handles changes.
    EXPECT_EQ(recordedreports::CountReports(u"Is this right?"), 0u);
  });
}

// A hold time set outside the next day moves into it, once: the handler's
// own write does not come back to it as a change to handle.
TEST(JobTypeHandlerTest, AHoldTimeOutsideTheNextDayMovesIntoItOnce) {
  // It is 10:00 on 15 March, and only the time of day survives a move. 08:15 has already passed,
  // so it lands on the 16th; 12:00 set for the 17th is still to come today and moves back to the
  // 15th; 11:00 already lies within the next day and is left alone.
  struct Case {
    const char* pszWhat;
    const char16_t* pszSet;
    const char16_t* pszExpected;
  } kaCases[] = {
      {"in the past", u"2024-03-14T08:15:00Z", u"2024-03-16T08:15:00Z"},
      {"later today", u"2024-03-15T11:00:00Z", u"2024-03-15T11:00:00Z"},
      {"two days ahead", u"2024-03-17T12:00:00Z", u"2024-03-15T12:00:00Z"},
  };
  recordedreports::OnNewThread([&] {
    for (DM::SettingsEnum eInstance : {DM::SETTINGS_CURRENT, DM::SETTINGS_DEFAULT}) {
      // The job's own time and the one nested under the fax must follow the same rule, so every
      // case runs for both.
      for (const SettingIdentifier& koTime :
           {SettingIdentifier(DM::FEAT_JOB_HOLD_UNTIL_TIME),
            SettingIdentifier(DM::FEAT_FAX_OUT_COL, DM::FEAT_JOB_HOLD_UNTIL_TIME)}) {
        for (const Case& c : kaCases) {
          SCOPED_TRACE(std::string(InstanceName(eInstance)) + " " + capabilitiestests::FeaturePath(koTime) +
                       ": " + c.pszWhat);
          JobTypeRig r;
          Support(r.m_oModel.Capabilities(), SettingIdentifier(),
                  {DM::FEAT_JOB_HOLD_UNTIL_TIME, DM::FEAT_FAX_OUT_COL});
          r.StartUp();
          // Every write of the time, as it happens.
          std::vector<notificationtests::Delivery> vWrites;
          notificationtests::RecordingObserver oWrites(vWrites, "writes");
          // The immediate priority makes each write count separately, where a later delivery could
          // combine them. Registering after StartUp keeps any writes made during start-up out of
          // the count.
          r.m_oModel.RegisterObserver(oWrites, SettingsInstanceId(eInstance), koTime,
                                      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                      DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
          r.Root(eInstance).GetDateTimeFeatureFromContext(koTime).SetValue(UtcTime(CXString(c.pszSet)));
          r.m_oModel.NotifyObservers();
          bool fSpecified = false;
          EXPECT_EQ(r.HoldTime(eInstance, koTime, fSpecified), std::u16string(c.pszExpected));
          EXPECT_TRUE(fSpecified);
          // One write is the test's own; a second is the handler's correction, expected only when
          // the time had to move. A third would mean that the handler had reacted to its own
          // correction.
          EXPECT_EQ(vWrites.size(), std::u16string(c.pszSet) == c.pszExpected ? 1u : 2u);
        }
      }
    }
    EXPECT_EQ(recordedreports::CountReports(u"Is this right?"), 0u);
  });
}

// A default job type set to "none" after start-up gives way to the first
// enabled other type offered; with none such it stays.
TEST(JobTypeHandlerTest, ADefaultJobTypeOfNoneGivesWayToTheFirstOtherType) {
  // The order offered decides, not a preference for normal print: {7904, 7893, 7890} gives 7893.
  // Disabled types are passed over, so with 7890 disabled the choice falls to 7891, and when
  // nothing usable is left 7904 stays.
  struct Case {
    const char* pszWhat;
    std::vector<int32_t> vOffered;
    std::vector<int32_t> vDisabled;
    int32_t iExpected;
  } kaCases[] = {
      {"normal print first", {7890, 7904, 7891}, {}, 7890},
      {"none first", {7904, 7893, 7890}, {}, 7893},
      {"normal print disabled", {7890, 7904, 7891}, {7890}, 7891},
      {"every other type disabled", {7890, 7904, 7891}, {7890, 7891}, 7904},
      {"nothing else", {7904}, {}, 7904},
  };
  recordedreports::OnNewThread([&] {
    for (const Case& c : kaCases) {
      SCOPED_TRACE(c.pszWhat);
      JobTypeRig r;
      r.StartUp();
      // This and the option list below must come after StartUp, since integration writes its own
      // list of job types, which would replace the one under test.
      r.m_oModel.m_oStates.vDisabled = c.vDisabled;
      std::vector<ValueId> vOffered;
      for (int32_t i : c.vOffered) vOffered.emplace_back(static_cast<DM::tagValueEnum>(i));
      r.m_oModel.m_oCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_JOB_TYPE), vOffered,
                                                      false);
      OptionFeatureRef oDefault =
          r.m_oIntegrator.GetDefaultSettings().GetOptionFeature(FeatureId(DM::FEAT_JOB_TYPE));
      // The write alone is not enough; the handler replaces the value when NotifyObservers
      // delivers the change.
      oDefault.SetValue(ValueId(DM::VAL_JOB_TYPE_NONE), true, false);
      r.m_oModel.NotifyObservers();
      EXPECT_EQ(oDefault.GetDefaultValue().GetValueEnum(), c.iExpected);
      // The current job type is the user's: "none" there stays.
      OptionFeatureRef oCurrent = r.m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_JOB_TYPE));
      oCurrent.SetValue(ValueId(DM::VAL_JOB_TYPE_NONE), true, false);
      r.m_oModel.NotifyObservers();
      // This holds in every case, including those where another enabled type was available and the
      // default has just been replaced.
      EXPECT_EQ(oCurrent.GetValue().GetValueEnum(), 7904);
    }
  });
}

// Registering twice, or withdrawing what is not registered, is reported and
// carried out; before the observer interfaces are known nothing happens.
TEST(JobTypeHandlerTest, MisplacedRegistrationsAreReported) {
  recordedreports::OnNewThread([] {
    // Earlier reports are dropped so that the exact counts below cover only what this rig causes.
    recordedreports::ClearReports();
    JobTypeRig r;
    // The handler has no observer interfaces before StartUp, so the call is reported and must
    // leave no trace. Were it remembered as a registration, the one made during start-up would
    // already count as a repeat.
    r.m_oHandler.RegisterForValueChanges(DM::SETTINGS_CURRENT);
    EXPECT_EQ(recordedreports::CountReports(u"before we have access to DataModelObserverInterfaces!"), 1u);
    r.StartUp();
    // StartUp has already registered for this, so a single extra call is enough to bring the
    // report.
    r.m_oHandler.RegisterForUpgradeChanges(DM::SETTINGS_DEFAULT);
    EXPECT_EQ(recordedreports::CountReports(u"Asked to register for default settings upgrade changes, but "
                                            u"already registered. Is this right?"),
              1u);
    r.m_oHandler.RegisterForValueChanges(DM::SETTINGS_CURRENT);
    EXPECT_EQ(
        recordedreports::CountReports(
            u"Asked to register for current settings value changes, but already registered. Is this right?"),
        1u);
    // The first call withdraws the registration made during start-up and is silent; only the
    // second finds nothing to withdraw. The count of one confirms both.
    r.m_oHandler.UnregisterForValueChanges(DM::SETTINGS_DEFAULT);
    r.m_oHandler.UnregisterForValueChanges(DM::SETTINGS_DEFAULT);
    EXPECT_EQ(recordedreports::CountReports(u"Asked to unregister for default settings value changes, but "
                                            u"already unregistered. Is this right?"),
              1u);
  });
}

}  // namespace
