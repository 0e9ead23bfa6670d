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

namespace SV = MediaSyncVocabulary;
using capabilitiestests::Support;

const SettingIdentifier kEffectiveType(SV::kEffectiveCol, SV::kMediaCol, SV::kMediaType);
const SettingIdentifier kEffectiveSize(SV::kEffectiveCol, SV::kMediaCol, SV::kMediaSizeOption);
const SettingIdentifier kState(SV::kMediaTypeState);
const SettingIdentifier kPrevious(SV::kPrevMediaType);
constexpr DM::tagValueEnum kEnv10 = static_cast<DM::tagValueEnum>(6441);

class AppMediaTypeHandlerTest : public MediaHandlerFixture {
 protected:
  void Integrate() {
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
  }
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
    return m_oModel.m_oCapabilities.GetValueIdForStringValue(FeatureId(SV::kMediaType), CXString(u"plain"));
  }

  AppMediaTypeHandler m_oHandler{&m_oServices};
};

TEST_F(AppMediaTypeHandlerTest, ANewModelHasTheStateRequiredSetByTheDriverAndThePreviousTypeAtItsDefault) {
  m_oIntegrator.GetDefaultSettings()
      .GetOptionFeatureFromContext(kEffectiveType)
      .SetValue(ValueId(SV::kStationery), true, false);
  Integrate();
  const std::vector<int32_t> kvRequired =
      portiontests::CapabilityList(m_oModel, SettingIdentifier(), DM::CAPTYPE_REQUIRED_FEATURES);
  EXPECT_EQ(kvRequired, std::vector<int32_t>{SV::kMediaTypeState});
  EXPECT_EQ(portiontests::SupportedFeatures(m_oModel, SettingIdentifier()),
            (std::vector<int32_t>{SV::kMediaTypeState, SV::kPrevMediaType}));
  EXPECT_EQ(Offered(kState), (std::vector<int32_t>{SV::kSetByUser, SV::kSetByApplication, SV::kSetByDriver}));
  const ListOfFeaturesRef oDefaults = m_oIntegrator.GetDefaultSettings();
  EXPECT_EQ(oDefaults.GetOptionFeature(FeatureId(SV::kMediaTypeState)).GetDefaultValue().GetValueEnum(),
            SV::kSetByDriver);
  EXPECT_EQ(oDefaults.GetOptionFeature(FeatureId(SV::kPrevMediaType)).GetDefaultValue().GetValueEnum(),
            SV::kStationery);
}

// The previous type follows the effective type's offer from the moment the
// effective type becomes supported.
TEST_F(AppMediaTypeHandlerTest, ThePreviousTypeOffersWhatTheEffectiveTypeOffersOnceItIsSupported) {
  Start();
  Support(m_oModel.Capabilities(), SettingIdentifier(),
          {SV::kEffectiveCol, SV::kMediaTypeState, SV::kPrevMediaType});
  Support(m_oModel.Capabilities(), SettingIdentifier(SV::kEffectiveCol), {SV::kMediaCol});
  m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(SV::kEffectiveCol, SV::kMediaCol),
                                                         FeatureId(SV::kMediaType), true);
  m_oModel.m_oFeatureChanges.NotifyObservers();
  m_oModel.m_oCapabilities.AddOptionsCapability(kEffectiveType,
                                                {ValueId(SV::kStationery), ValueId(SV::kEnvelope)}, false);
  EXPECT_EQ(Offered(kPrevious), (std::vector<int32_t>{SV::kStationery, SV::kEnvelope}));
  m_oModel.m_oCapabilities.AddOptionsCapability(kEffectiveType, {ValueId(SV::kLabels)}, true);
  EXPECT_EQ(Offered(kPrevious), (std::vector<int32_t>{SV::kStationery, SV::kEnvelope, SV::kLabels}));
}

TEST_F(AppMediaTypeHandlerTest,
       AnEnvelopeTheDriverReplacedOnAPaperThatIsNoEnvelopeComesBackAsTheUsersChoice) {
  Start();
  const ValueId koPlain = Plain();
  struct Case {
    const char* pszWhat;
    DM::tagValueEnum eState;
    ValueId oPrevious;
    ValueId oChangedTo;
    DM::tagValueEnum eSize;
    ValueId oExpectedType;
    DM::tagValueEnum eExpectedState;
  } const kaCases[] = {
      {"replaced on Letter", SV::kSetByDriver, ValueId(SV::kEnvelope), koPlain, SV::kNaLetter,
       ValueId(SV::kEnvelope), SV::kSetByUser},
      {"replaced on an envelope size", SV::kSetByDriver, ValueId(SV::kEnvelope), koPlain, kEnv10, koPlain,
       SV::kSetByDriver},
      {"the user's replacement", SV::kSetByUser, ValueId(SV::kEnvelope), koPlain, SV::kNaLetter, koPlain,
       SV::kSetByUser},
      {"the application's replacement", SV::kSetByApplication, ValueId(SV::kEnvelope), koPlain, SV::kNaLetter,
       koPlain, SV::kSetByApplication},
      {"an envelope replacing plain", SV::kSetByDriver, koPlain, ValueId(SV::kEnvelope), SV::kNaLetter,
       ValueId(SV::kEnvelope), SV::kSetByDriver},
      {"the previous type again", SV::kSetByDriver, ValueId(SV::kEnvelope), ValueId(SV::kEnvelope),
       SV::kNaLetter, ValueId(SV::kEnvelope), SV::kSetByDriver},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    Set(kEffectiveType, SV::kStationery);
    Set(kState, c.eState);
    m_oModel.GetOptionFeature(kPrevious).SetValue(c.oPrevious, true, false);
    Set(kEffectiveSize, c.eSize);
    m_oModel.GetOptionFeature(kEffectiveType).SetValue(c.oChangedTo, true, false);
    EXPECT_EQ(Current(kEffectiveType), c.oExpectedType);
    EXPECT_EQ(Current(kState).GetValueEnum(), c.eExpectedState);
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

TEST_F(AppMediaTypeHandlerTest, WithoutApplicationFeatureServicesTheRuleIsReportedAndDoesNothing) {
  AppMediaTypeHandler oHandler(nullptr);
  oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
  oHandler.IntegrateSourceData(m_oIntegrator);
  oHandler.RegisterForCurrentSettingsChanges(m_oModel);
  oHandler.UpdateCurrentSettings(m_oModel);
  Set(kState, SV::kSetByDriver);
  Set(kPrevious, SV::kEnvelope);
  Set(kEffectiveSize, SV::kNaLetter);
  Set(kEffectiveType, SV::kStationery);
  EXPECT_EQ(Current(kEffectiveType).GetValueEnum(), SV::kStationery);
  EXPECT_EQ(Current(kState).GetValueEnum(), SV::kSetByDriver);
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 1u);
  EXPECT_TRUE(Reported(u"0 != m_pApplicationFeatureServicesBase",
                       u"AppMediaTypeHandler::RestoreEnvelopeReplacedByDriver"));
}

// An event among the changes is reported and the rest of the bundle still counts.
TEST_F(AppMediaTypeHandlerTest, AnEventInTheBundleIsReportedAndTheChangesAreStillHandled) {
  Start();
  Set(kState, SV::kSetByDriver);
  Set(kPrevious, SV::kEnvelope);
  Set(kEffectiveSize, SV::kNaLetter);
  m_oModel.m_oCurrent.SetOptionValue(kEffectiveType, ValueId(SV::kStationery), true);
  NotificationBundle oBundle;
  oBundle.AddNotification(EventNotification(EventId(DM::EVENT_DRIVER_UI_LOAD)));
  oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), kEffectiveType,
                                                    FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  m_oHandler.ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  EXPECT_EQ(recordedreports::CountReports(u"( pNotification )"), 1u);
  EXPECT_EQ(Current(kEffectiveType).GetValueEnum(), SV::kEnvelope);
}

}  // namespace appmediatype
}  // namespace mediatests
