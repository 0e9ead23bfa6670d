// The media-name features come and go with "media" in each media-col
// context, with their offered origins and by-name default, and the
// media-col context of any setting below a media collection.
#include <vector>

#include "BooleanFeatureRef.h"
#include "FeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaHandlerFixture.h"
#include "MediaNameCapabilitiesHandler.h"
#include "MediaSyncTestSupport.h"
#include "MediaSyncVocabulary.h"

namespace mediatests {
namespace medianamecaps {

namespace SV = MediaSyncVocabulary;
using capabilitiestests::Support;
using portiontests::SupportedFeatures;

constexpr DM::tagFeatureEnum kInsertSheet = static_cast<DM::tagFeatureEnum>(ordantest::kInsertSheet);

class MediaNameCapabilitiesHandlerTest : public MediaHandlerFixture {
 protected:
  void SetUp() override {
    MediaHandlerFixture::SetUp();
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {SV::kMediaCol, SV::kCoverFront, SV::kEffectiveCol, SV::kApplicationCol, SV::kPadPrinting});
    Support(m_oModel.Capabilities(), SettingIdentifier(SV::kPadPrinting), {SV::kCoverBackPad});
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
  }
  void SupportMedia(const SettingIdentifier& kroContext) {
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(kroContext, FeatureId(SV::kMedia), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  std::vector<int32_t> Offered(const SettingIdentifier& kro) {
    return mediasynctests::OfferedValues(m_oModel, kro);
  }
  // The supplemental by-name default of the context; -1 when none is specified.
  int ByNameDefault(const SettingIdentifier& kroContext) {
    bool f = true;
    return m_oIntegrator.GetSupplementalDefaultSettings()
                   .GetBooleanFeatureFromContext(SettingIdentifier(kroContext, SV::kUseMediaByName))
                   .GetValue(f, DM::E_UNSUPPORTED_OK)
               ? f
               : -1;
  }

  MediaNameCapabilitiesHandler m_oHandler;
};

TEST_F(MediaNameCapabilitiesHandlerTest,
       MediaSupportedInAContextBringsTheNameFeaturesWithBothOriginsAndByNameFalse) {
  const SettingIdentifier koCover(SV::kCoverFront);
  SupportMedia(koCover);
  EXPECT_EQ(SupportedFeatures(m_oModel, koCover),
            (std::vector<int32_t>{SV::kMedia, SV::kUseMediaByName, SV::kMediaOrMediaKeyName,
                                  SV::kNamedPaperListOrigin}));
  const SettingIdentifier koOrigin(koCover, SV::kNamedPaperListOrigin);
  EXPECT_EQ(Offered(koOrigin), (std::vector<int32_t>{SV::kNamedPaperPrinter, SV::kNamedPaperUser}));
  EXPECT_EQ(ByNameDefault(koCover), 0);

  // A second notice adds no feature, merges the origins again and sets the default again.
  m_oModel.m_oCapabilities.AddOptionsCapability(koOrigin, {ValueId(SV::kNamedPaperUser)}, false);
  m_oIntegrator.GetSupplementalDefaultSettings()
      .GetBooleanFeatureFromContext(SettingIdentifier(koCover, SV::kUseMediaByName))
      .SetValue(true);
  m_oModel.m_oCapabilities.RemoveFeatureCapability(SettingIdentifier(koCover, SV::kMedia));
  SupportMedia(koCover);
  EXPECT_EQ(SupportedFeatures(m_oModel, koCover),
            (std::vector<int32_t>{SV::kMedia, SV::kUseMediaByName, SV::kMediaOrMediaKeyName,
                                  SV::kNamedPaperListOrigin}));
  EXPECT_EQ(Offered(koOrigin), (std::vector<int32_t>{SV::kNamedPaperUser, SV::kNamedPaperPrinter}));
  EXPECT_EQ(ByNameDefault(koCover), 0);
}

TEST_F(MediaNameCapabilitiesHandlerTest,
       TheEffectiveAndApplicationCollectionsAndAnUnsupportedContextGetNoChoiceByName) {
  struct Case {
    const char* pszWhat;
    SettingIdentifier oContext;
    std::vector<int32_t> vExpected;
  } const kaCases[] = {
      {"effective collection", SettingIdentifier(SV::kEffectiveCol), {SV::kMedia}},
      {"application collection", SettingIdentifier(SV::kApplicationCol), {SV::kMedia}},
      // "media" is listed there, but the cover itself is not supported.
      {"a context the job does not support",
       SettingIdentifier(SV::kCoverBack),
       {SV::kMedia, SV::kMediaOrMediaKeyName, SV::kNamedPaperListOrigin}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    SupportMedia(c.oContext);
    EXPECT_EQ(SupportedFeatures(m_oModel, c.oContext), c.vExpected);
  }
}

TEST_F(MediaNameCapabilitiesHandlerTest, MediaLosingSupportTakesTheNameFeaturesAwayInOrder) {
  const SettingIdentifier koCover(SV::kCoverFront);
  SupportMedia(koCover);
  mediasynctests::LeafRecorder oChanges;
  for (DM::tagFeatureEnum e : {SV::kUseMediaByName, SV::kMediaOrMediaKeyName, SV::kNamedPaperListOrigin})
    m_oModel.RegisterObserver(
        oChanges, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(koCover, e),
        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  m_oModel.m_oCapabilities.RemoveFeatureCapability(SettingIdentifier(koCover, SV::kMedia));
  m_oModel.m_oFeatureChanges.NotifyObservers();
  EXPECT_TRUE(SupportedFeatures(m_oModel, koCover).empty());
  EXPECT_EQ(oChanges.vLeaves,
            (std::vector<int32_t>{SV::kMediaOrMediaKeyName, SV::kNamedPaperListOrigin, SV::kUseMediaByName}));
}

TEST_F(MediaNameCapabilitiesHandlerTest,
       ABackCoverPadSpecifiesItsMediaColAndUnspecifiesThePadPrintingDefaults) {
  const SettingIdentifier koPad(SV::kPadPrinting, SV::kCoverBackPad);
  const ListOfFeaturesRef oDefaults = m_oIntegrator.GetDefaultSettings();
  oDefaults.GetFeatureFromContext(SettingIdentifier(SV::kPadPrinting))->SetIsSpecified(true, false);
  oDefaults.GetFeatureFromContext(koPad)->SetIsSpecified(true, false);
  SupportMedia(koPad);
  EXPECT_FALSE(oDefaults.GetFeatureFromContext(koPad)->IsSpecified());
  EXPECT_FALSE(oDefaults.GetFeatureFromContext(SettingIdentifier(SV::kPadPrinting))->IsSpecified());
  // The pad's media-col kept its own mark below the unspecified pad.
  oDefaults.GetFeatureFromContext(SettingIdentifier(SV::kPadPrinting))->SetIsSpecified(true, false);
  oDefaults.GetFeatureFromContext(koPad)->SetIsSpecified(true, false);
  EXPECT_TRUE(oDefaults.GetFeatureFromContext(SettingIdentifier(koPad, SV::kMediaCol))->IsSpecified());
  EXPECT_EQ(ByNameDefault(koPad), 0);
}

TEST(MediaColContextTest, ASettingAtOrBelowAMediaCollectionGivesItsContext) {
  struct Case {
    const char* pszWhat;
    SettingIdentifier oSetting;
    SettingIdentifier oContext;
  } const kaCases[] = {
      {"root", SettingIdentifier(), SettingIdentifier()},
      {"media", SettingIdentifier(SV::kMedia), SettingIdentifier()},
      {"media-col/media-type", SettingIdentifier(SV::kMediaCol, SV::kMediaType), SettingIdentifier()},
      {"effective media type", SettingIdentifier(SV::kEffectiveCol, SV::kMediaCol, SV::kMediaType),
       SettingIdentifier(SV::kEffectiveCol)},
      {"cover's media-col", SettingIdentifier(SV::kCoverFront, SV::kMediaCol),
       SettingIdentifier(SV::kCoverFront)},
      {"another feature of a cover", SettingIdentifier(SV::kCoverFront, SV::kUseMediaByName),
       SettingIdentifier()},
      {"an insert's media colour", SettingIdentifier(kInsertSheet, 2, SV::kMediaCol, SV::kMediaColor),
       SettingIdentifier(kInsertSheet, 2)},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    const SettingIdentifier koContext = MediaNameCapabilitiesHandler::GetMediaColContext(c.oSetting);
    EXPECT_TRUE(koContext == c.oContext) << capabilitiestests::FeaturePath(koContext);
    EXPECT_FALSE(koContext.IsCapabilityIdentifier());
  }
}

}  // namespace medianamecaps
}  // namespace mediatests
