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

using capabilitiestests::Support;
using portiontests::SupportedFeatures;

// Registers the handler and integrates once in SetUp, before any context has "media". The tests
// then work through capability changes: they add or remove "media", let the model deliver the
// notices and look at what the handler did to that context.
class MediaNameCapabilitiesHandlerTest : public MediaHandlerFixture {
 protected:
  void SetUp() override {
    MediaHandlerFixture::SetUp();
    // The back cover is deliberately not among the root's features; a later case uses it as a
    // context the job does not support. The back-cover pad is offered below pad printing instead.
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {DM::FEAT_MEDIA_COL, DM::FEAT_COVER_FRONT, DM::FEAT_EFFECTIVE_COL,
             DM::FEAT_APPLICATION_COL, DM::FEAT_PAD_PRINTING});
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_PAD_PRINTING), {DM::FEAT_COVER_BACK_PAD});
    // Without this registration the handler would not hear of support changes, and SupportMedia
    // would add "media" and nothing else.
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
  }
  // Adds the capability and then delivers the queued notices, so the handler has already reacted
  // when this returns. Code that changes capabilities directly has to call NotifyObservers itself.
  void SupportMedia(const SettingIdentifier& kroContext) {
    m_oModel.m_oCapabilities.AddSupportedFeatureCapability(kroContext, FeatureId(DM::FEAT_MEDIA), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  std::vector<int32_t> Offered(const SettingIdentifier& kro) {
    return mediasynctests::OfferedValues(m_oModel, kro);
  }
  // The supplemental by-name default of the context; -1 when none is specified.
  int ByNameDefault(const SettingIdentifier& kroContext) {
    // Starts as true so that a result of 0 can only come from a stored false. The result is an int
    // with three outcomes: 0 and 1 for a specified value, and -1 when GetValue reports that there
    // is none.
    bool f = true;
    return m_oIntegrator.GetSupplementalDefaultSettings()
                   .GetBooleanFeatureFromContext(
                       SettingIdentifier(kroContext, DM::FEAT_USE_MEDIA_BY_NAME))
                   .GetValue(f, DM::E_UNSUPPORTED_OK)
               ? f
               : -1;
  }

  // Being a member of the derived class, it is destroyed before the members of the base fixture,
  // among them the model it is registered with.
  MediaNameCapabilitiesHandler m_oHandler;
};

// Two rounds on the same context: the first shows what is added when "media" appears, the second
// what happens when it appears again while the name features are still there.
TEST_F(MediaNameCapabilitiesHandlerTest,
       MediaSupportedInAContextBringsTheNameFeaturesWithBothOriginsAndByNameFalse) {
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT);
  SupportMedia(koCover);
  EXPECT_EQ(
      SupportedFeatures(m_oModel, koCover),
      (std::vector<int32_t>{DM::FEAT_MEDIA, DM::FEAT_USE_MEDIA_BY_NAME,
                            DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_NAMED_PAPER_LIST_ORIGIN}));
  const SettingIdentifier koOrigin(koCover, DM::FEAT_NAMED_PAPER_LIST_ORIGIN);
  EXPECT_EQ(Offered(koOrigin), (std::vector<int32_t>{DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER, DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER}));
  EXPECT_EQ(ByNameDefault(koCover), 0);

  // A second notice adds no feature, merges the origins again and sets the default again.
  m_oModel.m_oCapabilities.AddOptionsCapability(koOrigin, {ValueId(DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER)}, false);
  // Turned to true by hand, so that the 0 expected at the end proves the handler wrote the default
  // a second time.
  m_oIntegrator.GetSupplementalDefaultSettings()
      .GetBooleanFeatureFromContext(SettingIdentifier(koCover, DM::FEAT_USE_MEDIA_BY_NAME))
      .SetValue(true);
  // No notices are delivered between this removal and the renewed support, so the handler finds
  // "media" supported when it is told. This makes it a repeated arrival and not a loss followed by
  // an arrival.
  m_oModel.m_oCapabilities.RemoveFeatureCapability(SettingIdentifier(koCover, DM::FEAT_MEDIA));
  SupportMedia(koCover);
  EXPECT_EQ(
      SupportedFeatures(m_oModel, koCover),
      (std::vector<int32_t>{DM::FEAT_MEDIA, DM::FEAT_USE_MEDIA_BY_NAME,
                            DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_NAMED_PAPER_LIST_ORIGIN}));
  // The order shows a merge and not a replacement: the list had been cut to the user origin, which
  // stays first, and the missing printer origin is appended. In the first round the same two
  // values came out the other way round.
  EXPECT_EQ(Offered(koOrigin), (std::vector<int32_t>{DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_USER, DM::VAL_ACTIVE_NAMED_PAPER_LIST_NAMED_PAPER_PRINTER}));
  EXPECT_EQ(ByNameDefault(koCover), 0);
}

// Two kinds of exception. The effective and application collections gain nothing beyond "media",
// while an unsupported context still gets the name and origin features and lacks only the by-name
// choice.
TEST_F(MediaNameCapabilitiesHandlerTest,
       TheEffectiveAndApplicationCollectionsAndAnUnsupportedContextGetNoChoiceByName) {
  struct Case {
    const char* pszWhat;
    SettingIdentifier oContext;
    std::vector<int32_t> vExpected;
  } const kaCases[] = {
      {"effective collection", SettingIdentifier(DM::FEAT_EFFECTIVE_COL), {DM::FEAT_MEDIA}},
      {"application collection", SettingIdentifier(DM::FEAT_APPLICATION_COL), {DM::FEAT_MEDIA}},
      // "media" is listed there, but the cover itself is not supported.
      {"a context the job does not support",
       SettingIdentifier(DM::FEAT_COVER_BACK),
       {DM::FEAT_MEDIA, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_NAMED_PAPER_LIST_ORIGIN}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    SupportMedia(c.oContext);
    // The lists are compared in full, so a name feature that slips into one of the two collections
    // fails the case.
    EXPECT_EQ(SupportedFeatures(m_oModel, c.oContext), c.vExpected);
  }
}

// Checks both that the name features disappear with "media" and the order in which observers learn
// of it.
TEST_F(MediaNameCapabilitiesHandlerTest, MediaLosingSupportTakesTheNameFeaturesAwayInOrder) {
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT);
  SupportMedia(koCover);
  // Created and subscribed after "media" was supported, so the additions are not recorded and the
  // list holds removals alone.
  mediasynctests::LeafRecorder oChanges;
  // The subscription order differs from the expected one: the by-name feature is subscribed first
  // but must be reported last. The recorded order therefore reflects the removals and not the
  // subscriptions.
  for (DM::tagFeatureEnum e : {DM::FEAT_USE_MEDIA_BY_NAME, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME,
                               DM::FEAT_NAMED_PAPER_LIST_ORIGIN})
    m_oModel.RegisterObserver(
        oChanges, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(koCover, e),
        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  m_oModel.m_oCapabilities.RemoveFeatureCapability(SettingIdentifier(koCover, DM::FEAT_MEDIA));
  m_oModel.m_oFeatureChanges.NotifyObservers();
  EXPECT_TRUE(SupportedFeatures(m_oModel, koCover).empty());
  EXPECT_EQ(oChanges.vLeaves,
            (std::vector<int32_t>{DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME,
                                  DM::FEAT_NAMED_PAPER_LIST_ORIGIN, DM::FEAT_USE_MEDIA_BY_NAME}));
}

// When "media" arrives on the pad, the handler has to clear the specified marks of pad printing
// and of the pad itself, yet mark the pad's media collection as specified.
TEST_F(MediaNameCapabilitiesHandlerTest,
       ABackCoverPadSpecifiesItsMediaColAndUnspecifiesThePadPrintingDefaults) {
  const SettingIdentifier koPad(DM::FEAT_PAD_PRINTING, DM::FEAT_COVER_BACK_PAD);
  const ListOfFeaturesRef oDefaults = m_oIntegrator.GetDefaultSettings();
  // Both marks are set by hand first; otherwise the checks after SupportMedia would also pass if
  // the handler had cleared nothing.
  oDefaults.GetFeatureFromContext(SettingIdentifier(DM::FEAT_PAD_PRINTING))->SetIsSpecified(true, false);
  oDefaults.GetFeatureFromContext(koPad)->SetIsSpecified(true, false);
  SupportMedia(koPad);
  EXPECT_FALSE(oDefaults.GetFeatureFromContext(koPad)->IsSpecified());
  EXPECT_FALSE(oDefaults.GetFeatureFromContext(SettingIdentifier(DM::FEAT_PAD_PRINTING))->IsSpecified());
  // The pad's media-col kept its own mark below the unspecified pad.
  oDefaults.GetFeatureFromContext(SettingIdentifier(DM::FEAT_PAD_PRINTING))->SetIsSpecified(true, false);
  // With both levels above it marked again, outermost first, the answer for the media collection
  // depends on its own mark.
  oDefaults.GetFeatureFromContext(koPad)->SetIsSpecified(true, false);
  EXPECT_TRUE(oDefaults.GetFeatureFromContext(SettingIdentifier(koPad, DM::FEAT_MEDIA_COL))->IsSpecified());
  EXPECT_EQ(ByNameDefault(koPad), 0);
}

// The function is static, so no model or fixture is needed. It returns the part of the path in
// front of the media collection: page insert 2, media-col, media colour gives page insert 2, with
// the index kept.
TEST(MediaColContextTest, ASettingAtOrBelowAMediaCollectionGivesItsContext) {
  struct Case {
    // The root comes back in two situations: when the media collection or "media" lies directly at
    // the root, and when the path has no media collection, as with the by-name feature of a cover.
    // The result alone does not tell a caller which one applied.
    const char* pszWhat;
    SettingIdentifier oSetting;
    SettingIdentifier oContext;
  } const kaCases[] = {
      {"root", SettingIdentifier(), SettingIdentifier()},
      {"media", SettingIdentifier(DM::FEAT_MEDIA), SettingIdentifier()},
      {"media-col/media-type", SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
       SettingIdentifier()},
      {"effective media type",
       SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
       SettingIdentifier(DM::FEAT_EFFECTIVE_COL)},
      {"cover's media-col", SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL),
       SettingIdentifier(DM::FEAT_COVER_FRONT)},
      {"another feature of a cover", SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_USE_MEDIA_BY_NAME),
       SettingIdentifier()},
      {"an insert's media colour",
       SettingIdentifier(DM::FEAT_PAGE_INSERT, 2, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR),
       SettingIdentifier(DM::FEAT_PAGE_INSERT, 2)},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    const SettingIdentifier koContext = MediaNameCapabilitiesHandler::GetMediaColContext(c.oSetting);
    // Compared with the identifier's own equality, so the path is streamed to make a failure
    // readable.
    EXPECT_TRUE(koContext == c.oContext) << capabilitiestests::FeaturePath(koContext);
    EXPECT_FALSE(koContext.IsCapabilityIdentifier());
  }
}

}  // namespace medianamecaps
}  // namespace mediatests
