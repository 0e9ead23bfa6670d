// The paper named by "media", described by "media-col" and shown by its name
// follow each other in every context: the side the user changed wins, the
// other is marked unspecified, and the winning name is copied.
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "FeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandlerFixture.h"
#include "MediaNameChangedSettingsHandler.h"
#include "MediaSyncVocabulary.h"

namespace mediatests {
namespace medianamesync {

using capabilitiestests::Support;

// A started model whose job and front cover choose their paper by name or
// by attributes, and the handler on it.
struct NameRig {
  explicit NameRig(bool fPaperCatalog = false) {
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_USE_MEDIA_BY_NAME,
             DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME, DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK,
             DM::FEAT_COVER_OPTIONS});
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_COVER_FRONT),
            {DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL, DM::FEAT_USE_MEDIA_BY_NAME,
             DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME});
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_COVER_BACK),
            {DM::FEAT_MEDIA, DM::FEAT_MEDIA_COL});
    for (const SettingIdentifier& kro : {SettingIdentifier(), SettingIdentifier(DM::FEAT_COVER_FRONT),
                                         SettingIdentifier(DM::FEAT_COVER_BACK)}) {
      Support(m_oModel.Capabilities(), SettingIdentifier(kro, DM::FEAT_MEDIA_COL),
              {DM::FEAT_MEDIA_KEY, DM::FEAT_MEDIA_TYPE});
      Support(m_oModel.Capabilities(), SettingIdentifier(kro, DM::FEAT_EFFECTIVE_COL),
              {DM::FEAT_MEDIA_COL});
    }
    if (fPaperCatalog)
      m_oModel.m_oCapabilities.AddSupportedFeatureCapability(
          SettingIdentifier(), FeatureId(DM::FEAT_PRIV_UI_PAPER_CATALOG), true);
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), e != DM::VAL_UNSPECIFIED, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // The user describes the paper: the media-col specified with its key, in one change.
  void SetMediaCol(const SettingIdentifier& kroContext, DM::tagValueEnum eKey) {
    m_oModel.BeginMassSet();
    m_oModel.GetListOfFeatures(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL)).SetIsSpecified(true, false);
    m_oModel.GetOptionFeature(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY))
        .SetValue(ValueId(eKey), true, false);
    m_oModel.EndMassSet();
  }
  DM::tagValueEnum Get(const SettingIdentifier& kro) {
    return m_oModel.GetOptionFeature(kro).GetValue().GetValueEnum();
  }
  bool Specified(const SettingIdentifier& kro) { return m_oModel.GetFeature(kro)->IsSpecified(); }
  bool ByName(const SettingIdentifier& kroContext) {
    bool f = false;
    m_oModel.GetBooleanFeature(SettingIdentifier(kroContext, DM::FEAT_USE_MEDIA_BY_NAME))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
    return f;
  }

  capabilitiestests::CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  MediaNameChangedSettingsHandler m_oHandler;
};

// Where each of the context's settings stands after a step.
struct State {
  bool fByName;
  bool fMediaCol, fEffective, fMedia;  // specified
  DM::tagValueEnum eMedia, eName;
};

std::string Text(const State& kro) {
  return std::string("by-name ") + (kro.fByName ? "1" : "0") + ", specified media-col " +
         (kro.fMediaCol ? "1" : "0") + " effective " + (kro.fEffective ? "1" : "0") + " media " +
         (kro.fMedia ? "1" : "0") + ", media " + std::to_string(kro.eMedia) + ", name " +
         std::to_string(kro.eName);
}

State StateOf(NameRig& r, const SettingIdentifier& kroContext) {
  return State{r.ByName(kroContext),
               r.Specified(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL)),
               r.Specified(SettingIdentifier(kroContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL)),
               r.Specified(SettingIdentifier(kroContext, DM::FEAT_MEDIA)),
               r.Get(SettingIdentifier(kroContext, DM::FEAT_MEDIA)),
               r.Get(SettingIdentifier(kroContext, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME))};
}

class MediaNameChangedSettingsHandlerTest : public MediaHandlerFixture {};

TEST_F(MediaNameChangedSettingsHandlerTest, TheSideTheUserChangedWinsAndItsNameIsCopied) {
  enum Changed { kMediaKeyOfMediaCol, kMediaByName, kName };
  struct Step {
    const char* pszWhat;
    Changed eChanged;
    DM::tagValueEnum eValue;
    State oExpected;
    DM::tagValueEnum eMediaKey;  // as read: unspecified below an unspecified media-col
    // clang-format off
  } const kaSteps[] = {
      // what, changed, value, {by-name, media-col, effective, media specified, media, name}, media key
      {"described by attributes", kMediaKeyOfMediaCol, DM::VAL_MEDIA_PLAIN, {false, true, true, false, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_PLAIN}, DM::VAL_MEDIA_PLAIN},
      {"a named paper picked", kMediaByName, DM::VAL_MEDIA_STATIONERY,
       {true, false, false, true, DM::VAL_MEDIA_STATIONERY, DM::VAL_MEDIA_STATIONERY}, DM::VAL_UNSPECIFIED},
      {"the named paper taken away", kMediaByName, DM::VAL_UNSPECIFIED, {true, false, false, false, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_STATIONERY}, DM::VAL_UNSPECIFIED},
      {"a name while by name", kName, DM::VAL_MEDIA_ENVELOPE, {true, false, false, true, DM::VAL_MEDIA_ENVELOPE, DM::VAL_MEDIA_ENVELOPE}, DM::VAL_UNSPECIFIED},
      {"the attributes changed", kMediaKeyOfMediaCol, DM::VAL_MEDIA_STATIONERY,
       {false, true, true, false, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_STATIONERY}, DM::VAL_MEDIA_STATIONERY},
      {"a name while by attributes", kName, DM::VAL_MEDIA_PLAIN, {false, true, true, false, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_PLAIN}, DM::VAL_MEDIA_PLAIN},
  };
  // clang-format on
  for (const SettingIdentifier& kroContext : {SettingIdentifier(), SettingIdentifier(DM::FEAT_COVER_FRONT)}) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(kroContext));
    NameRig r;
    for (const Step& s : kaSteps) {
      SCOPED_TRACE(s.pszWhat);
      if (s.eChanged == kMediaKeyOfMediaCol)
        r.SetMediaCol(kroContext, s.eValue);
      else
        r.Set(
            SettingIdentifier(kroContext, s.eChanged == kMediaByName ? DM::FEAT_MEDIA
                                                                     : DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME),
            s.eValue);
      EXPECT_EQ(Text(StateOf(r, kroContext)), Text(s.oExpected));
      EXPECT_EQ(r.Get(SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY)), s.eMediaKey);
    }
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

// Switching back to the choice by name brings back the named paper that the
// attributes had set aside (kept, but no longer specified).
TEST_F(MediaNameChangedSettingsHandlerTest, ChoosingByNameAgainBringsBackTheNamedPaperSetAside) {
  for (const SettingIdentifier& kroContext : {SettingIdentifier(), SettingIdentifier(DM::FEAT_COVER_FRONT)}) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(kroContext));
    NameRig r;
    r.SetMediaCol(kroContext, DM::VAL_MEDIA_PLAIN);
    r.Set(SettingIdentifier(kroContext, DM::FEAT_MEDIA), DM::VAL_MEDIA_STATIONERY);
    r.SetMediaCol(kroContext, DM::VAL_MEDIA_ENVELOPE);
    ASSERT_EQ(Text(StateOf(r, kroContext)),
              Text(State{false, true, true, false, DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_ENVELOPE}));
    r.m_oModel.GetBooleanFeature(SettingIdentifier(kroContext, DM::FEAT_USE_MEDIA_BY_NAME))
        .SetValue(true);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(Text(StateOf(r, kroContext)),
              Text(State{true, false, false, true, DM::VAL_MEDIA_STATIONERY, DM::VAL_MEDIA_STATIONERY}));
  }
}

TEST_F(MediaNameChangedSettingsHandlerTest, WithThePaperCatalogueANamedPaperIsNotCopiedIntoTheName) {
  NameRig r(true);
  r.SetMediaCol(SettingIdentifier(), DM::VAL_MEDIA_PLAIN);
  r.Set(SettingIdentifier(DM::FEAT_MEDIA), DM::VAL_MEDIA_STATIONERY);
  EXPECT_EQ(Text(StateOf(r, SettingIdentifier())),
            Text(State{true, false, false, true, DM::VAL_MEDIA_STATIONERY, DM::VAL_MEDIA_PLAIN}));
}

// Covers that are the same while the paper catalogue is supported keep
// their named paper when the name changes.
TEST_F(MediaNameChangedSettingsHandlerTest, ANameGoesIntoACoversMediaUnlessTheCataloguedCoversAreTheSame) {
  struct Case {
    const char* pszWhat;
    bool fPaperCatalog;
    DM::tagValueEnum eCovers;
    DM::tagValueEnum eMedia;
  } const kaCases[] = {
      {"same covers, catalogue", true, DM::VAL_COVER_OPTIONS_BOTH_SAME, DM::VAL_MEDIA_STATIONERY},
      {"different covers, catalogue", true, DM::VAL_COVER_OPTIONS_BOTH_DIFFERENT, DM::VAL_MEDIA_ENVELOPE},
      {"same covers, no catalogue", false, DM::VAL_COVER_OPTIONS_BOTH_SAME, DM::VAL_MEDIA_ENVELOPE},
  };
  const SettingIdentifier koCover(DM::FEAT_COVER_FRONT);
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    NameRig r(c.fPaperCatalog);
    r.Set(SettingIdentifier(DM::FEAT_COVER_OPTIONS), c.eCovers);
    r.SetMediaCol(koCover, DM::VAL_MEDIA_PLAIN);
    r.Set(SettingIdentifier(koCover, DM::FEAT_MEDIA), DM::VAL_MEDIA_STATIONERY);
    ASSERT_TRUE(r.ByName(koCover));
    r.Set(SettingIdentifier(koCover, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME), DM::VAL_MEDIA_ENVELOPE);
    EXPECT_EQ(r.Get(SettingIdentifier(koCover, DM::FEAT_MEDIA)), c.eMedia);
  }
}

TEST_F(MediaNameChangedSettingsHandlerTest, AContextWithoutAChoiceByNameIsLeftAlone) {
  NameRig r;
  const SettingIdentifier koCover(DM::FEAT_COVER_BACK);
  r.SetMediaCol(koCover, DM::VAL_MEDIA_PLAIN);
  r.Set(SettingIdentifier(koCover, DM::FEAT_MEDIA), DM::VAL_MEDIA_STATIONERY);
  EXPECT_TRUE(r.Specified(SettingIdentifier(koCover, DM::FEAT_MEDIA_COL)));
  EXPECT_TRUE(r.Specified(SettingIdentifier(koCover, DM::FEAT_MEDIA)));
}

TEST_F(MediaNameChangedSettingsHandlerTest,
       ChangesInsideTheDatabaseAndMostOfTheEffectiveCollectionAreNotUsable) {
  struct Case {
    const char* pszWhat;
    SettingIdentifier oSetting;
    bool fUsable;
  } const kaCases[] = {
      {"media", SettingIdentifier(DM::FEAT_MEDIA), true},
      {"a cover's media-col member",
       SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR), true},
      {"database", SettingIdentifier(DM::FEAT_MEDIA_COL_DATABASE, 0, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_KEY),
       false},
      {"effective size option",
       SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
       true},
      {"effective media type",
       SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), true},
      {"effective media-col", SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL), true},
      {"effective colour",
       SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR), false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    EXPECT_EQ(MediaNameChangedSettingsHandler::IsChangedFeatureUsable(&c.oSetting), c.fUsable);
  }
  EXPECT_EQ(recordedreports::CountReports(u"kpoChangedFeature"), 0u);
  EXPECT_FALSE(MediaNameChangedSettingsHandler::IsChangedFeatureUsable(nullptr));
  EXPECT_TRUE(Reported(u"kpoChangedFeature", u"MediaNameChangedSettingsHandler::IsChangedFeatureUsable"));
}

}  // namespace medianamesync
}  // namespace mediatests
