// Who set the effective media type, and the envelope that the driver
// replaced on a paper that is no envelope coming back as the user's choice.
#include <vector>

#include "AppMediaTypeHandler.h"
#include "EventNotification.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaHandlerFixture.h"
#include "MediaSyncTestSupport.h"
#include "MediaSyncVocabulary.h"
#include "NotificationBundle.h"

namespace mediatests {
namespace appmediatype {

using capabilitiestests::Support;

// These are full paths from the outer collection down to the leaf, because the media type and size
// are looked up inside the effective collection and not at the top level.
const SettingIdentifier kEffectiveType(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
const SettingIdentifier kEffectiveSize(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                       DM::FEAT_MEDIA_SIZE_OPTION);
const SettingIdentifier kState(DM::FEAT_MEDIA_TYPE_STATE);
const SettingIdentifier kPrevious(DM::FEAT_PREV_MEDIA_TYPE);

class AppMediaTypeHandlerTest : public MediaHandlerFixture {
 protected:
  // Covers only the source data phase, for tests that look at capabilities and defaults without
  // reacting to changes in the current settings.
  void Integrate() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
  }
  // Source data is integrated before the handler registers for current settings, so the tests that
  // change values begin with both phases done.
  void Start() {
    Integrate();
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  std::vector<int32_t> Offered(const SettingIdentifier& kro) {
    return mediasynctests::OfferedValues(m_oModel, kro);
  }
  // "plain" as the media type's keyword gives.
  ValueId Plain() {
    return m_oModel.m_oCapabilities.GetValueIdForStringValue(FeatureId(DM::FEAT_MEDIA_TYPE),
                                                             CXString(u"plain"));
  }

  // Takes the address of the fixture's services, and as a member of the derived class it is
  // destroyed before the inherited members it was given.
  AppMediaTypeHandler m_oHandler{&m_oServices};
};

TEST_F(AppMediaTypeHandlerTest, ANewModelHasTheStateRequiredSetByTheDriverAndThePreviousTypeAtItsDefault) {
  // Set before integration so that the last expectation has a known value to find: stationery here
  // must come back as the default of the previous type.
  m_oIntegrator.GetDefaultSettings()
      .GetOptionFeatureFromContext(kEffectiveType)
      .SetValue(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), true, false);
  Integrate();
  const std::vector<int32_t> kvRequired =
      portiontests::CapabilityList(m_oModel, SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES);
  // Only the state is required, while the next check expects both the state and the previous type
  // to be supported.
  EXPECT_EQ(kvRequired, std::vector<int32_t>{DM::FEAT_MEDIA_TYPE_STATE});
  EXPECT_EQ(portiontests::SupportedFeatures(m_oModel, SettingIdentifier()),
            (std::vector<int32_t>{DM::FEAT_MEDIA_TYPE_STATE, DM::FEAT_PREV_MEDIA_TYPE}));
  EXPECT_EQ(Offered(kState),
            (std::vector<int32_t>{DM::VAL_MEDIA_TYPE_STATE_SET_BY_USER, DM::VAL_MEDIA_TYPE_STATE_SET_BY_APPLICATION, DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER}));
  const ListOfFeaturesRef oDefaults = m_oIntegrator.GetDefaultSettings();
  EXPECT_EQ(
      oDefaults.GetOptionFeature(FeatureId(DM::FEAT_MEDIA_TYPE_STATE)).GetDefaultValue().GetValueEnum(),
      DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER);
  EXPECT_EQ(
      oDefaults.GetOptionFeature(FeatureId(DM::FEAT_PREV_MEDIA_TYPE)).GetDefaultValue().GetValueEnum(),
      DM::VAL_MEDIA_TYPE_STATIONERY);
}

// The previous type follows the effective type's offer from the moment the
// effective type becomes supported.
TEST_F(AppMediaTypeHandlerTest, ThePreviousTypeOffersWhatTheEffectiveTypeOffersOnceItIsSupported) {
  // The handler starts while the effective type is not yet supported, so the test covers support
  // that arrives later, one level of the collection at a time.
  Start();
  Support(m_oModel.Capabilities(), SettingIdentifier(),
          {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_TYPE_STATE, DM::FEAT_PREV_MEDIA_TYPE});
  Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_EFFECTIVE_COL), {DM::FEAT_MEDIA_COL});
  m_oModel.m_oCapabilities.AddSupportedFeatureCapability(
      SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_MEDIA_TYPE),
      true);
  // Delivers the gathered support changes before any options are added, so the handler has seen
  // the effective type become supported by the time its offer changes.
  m_oModel.m_oFeatureChanges.NotifyObservers();
  m_oModel.m_oCapabilities.AddOptionsCapability(
      kEffectiveType, {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE)}, false);
  EXPECT_EQ(Offered(kPrevious), (std::vector<int32_t>{DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_ENVELOPE}));
  // Passing true adds to the offer instead of replacing it: stationery and envelope are already
  // there, labels joins them, and the previous type must show all three.
  m_oModel.m_oCapabilities.AddOptionsCapability(kEffectiveType, {ValueId(DM::VAL_MEDIA_TYPE_LABELS)}, true);
  EXPECT_EQ(Offered(kPrevious),
            (std::vector<int32_t>{DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_ENVELOPE, DM::VAL_MEDIA_TYPE_LABELS}));
}

TEST_F(AppMediaTypeHandlerTest,
       AnEnvelopeTheDriverReplacedOnAPaperThatIsNoEnvelopeComesBackAsTheUsersChoice) {
  Start();
  const ValueId koPlain = Plain();
  // A row gives the state, previous type and size in force, the type then set, and the type and
  // state expected afterwards. The first row meets every condition: set by the driver, envelope
  // before, plain now, on Letter, so the envelope returns and the state becomes set by user. The
  // later rows each break a condition through the size, the state or the types, and expect the new
  // type and the state to stay as they were set.
  struct Case {
    const char* pszWhat;
    DM::tagValueEnum eState;
    ValueId oPrevious;
    ValueId oChangedTo;
    DM::tagValueEnum eSize;
    ValueId oExpectedType;
    DM::tagValueEnum eExpectedState;
  } const kaCases[] = {
      {"replaced on Letter", DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), koPlain,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), DM::VAL_MEDIA_TYPE_STATE_SET_BY_USER},
      {"replaced on an envelope size", DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), koPlain,
       DM::VAL_MEDIA_SIZE_OPTION_NA_NUMBER_10_ENVELOPE, koPlain, DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER},
      {"the user's replacement", DM::VAL_MEDIA_TYPE_STATE_SET_BY_USER, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), koPlain,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, koPlain, DM::VAL_MEDIA_TYPE_STATE_SET_BY_USER},
      {"the application's replacement", DM::VAL_MEDIA_TYPE_STATE_SET_BY_APPLICATION, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), koPlain,
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, koPlain, DM::VAL_MEDIA_TYPE_STATE_SET_BY_APPLICATION},
      {"an envelope replacing plain", DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER, koPlain, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE),
       DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER},
      {"the previous type again", DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE),
       ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE), DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, ValueId(DM::VAL_MEDIA_TYPE_ENVELOPE),
       DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // Starts each row from the same type, whatever the row before left behind, such as the
    // envelope restored by the first one. State and previous type are written after it, so
    // anything the handler does to them on this reset is overwritten.
    Set(kEffectiveType, DM::VAL_MEDIA_TYPE_STATIONERY);
    Set(kState, c.eState);
    m_oModel.GetOptionFeature(kPrevious).SetValue(c.oPrevious, true, false);
    Set(kEffectiveSize, c.eSize);
    // The type changes last because the handler judges the change by the state, previous type and
    // size already in place.
    m_oModel.GetOptionFeature(kEffectiveType).SetValue(c.oChangedTo, true, false);
    EXPECT_EQ(Current(kEffectiveType), c.oExpectedType);
    EXPECT_EQ(Current(kState).GetValueEnum(), c.eExpectedState);
  }
  // Checked once after the loop, so a failure report from any of the rows would break it.
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

TEST_F(AppMediaTypeHandlerTest, WithoutApplicationFeatureServicesTheRuleIsReportedAndDoesNothing) {
  // A separate handler without services is used, and the fixture's own one is never registered in
  // this test, so any reaction comes from this object alone.
  AppMediaTypeHandler oHandler(nullptr);
  oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
  oHandler.IntegrateSourceData(m_oIntegrator);
  oHandler.RegisterForCurrentSettingsChanges(m_oModel);
  oHandler.UpdateCurrentSettings(m_oModel);
  Set(kState, DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER);
  Set(kPrevious, DM::VAL_MEDIA_TYPE_ENVELOPE);
  Set(kEffectiveSize, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  // Completes the conditions under which an envelope would be restored, yet without services the
  // stationery and the driver state must both remain, with exactly one report.
  Set(kEffectiveType, DM::VAL_MEDIA_TYPE_STATIONERY);
  EXPECT_EQ(Current(kEffectiveType).GetValueEnum(), DM::VAL_MEDIA_TYPE_STATIONERY);
  EXPECT_EQ(Current(kState).GetValueEnum(), DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER);
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 1u);
  EXPECT_TRUE(Reported(u"0 != m_pApplicationFeatureServicesBase",
                       u"AppMediaTypeHandler::RestoreEnvelopeReplacedByDriver"));
}

// An event among the changes is reported and the rest of the bundle still counts.
TEST_F(AppMediaTypeHandlerTest, AnEventInTheBundleIsReportedAndTheChangesAreStillHandled) {
  Start();
  Set(kState, DM::VAL_MEDIA_TYPE_STATE_SET_BY_DRIVER);
  Set(kPrevious, DM::VAL_MEDIA_TYPE_ENVELOPE);
  Set(kEffectiveSize, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  // The value is written directly and its change notice is built by hand below, so that a single
  // bundle can hold both the event and the change.
  m_oModel.m_oCurrent.SetOptionValue(kEffectiveType, ValueId(DM::VAL_MEDIA_TYPE_STATIONERY), true);
  NotificationBundle oBundle;
  // The event goes in first: a handler that gave up on it would never reach the type change, and
  // the envelope expected at the end would be missing.
  oBundle.AddNotification(EventNotification(EventId(DM::EVENT_DRIVER_UI_LOAD)));
  oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), kEffectiveType,
                                                    FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  m_oHandler.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  EXPECT_EQ(recordedreports::CountReports(u"( pNotification )"), 1u);
  EXPECT_EQ(Current(kEffectiveType).GetValueEnum(), DM::VAL_MEDIA_TYPE_ENVELOPE);
}

}  // namespace appmediatype
}  // namespace mediatests
