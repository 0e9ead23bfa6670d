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

namespace SV = MediaSyncVocabulary;
using capabilitiestests::Support;

constexpr DM::tagValueEnum kPlain = static_cast<DM::tagValueEnum>(9132);
constexpr DM::tagValueEnum kStationeryPaper = static_cast<DM::tagValueEnum>(9148);
constexpr DM::tagValueEnum kEnvelopePaper = static_cast<DM::tagValueEnum>(9149);
constexpr DM::tagValueEnum kCoverBothDifferent = static_cast<DM::tagValueEnum>(7764);
constexpr DM::tagValueEnum kU = DM::VAL_UNSPECIFIED;

// A started model whose job and front cover choose their paper by name or
// by attributes, and the handler on it.
struct NameRig {
  explicit NameRig(bool fPaperCatalog = false) {
    Support(m_oModel.Capabilities(), SettingIdentifier(),
            {SV::kMedia, SV::kMediaCol, SV::kEffectiveCol, SV::kUseMediaByName, SV::kMediaOrMediaKeyName,
             SV::kCoverFront, SV::kCoverBack, SV::kCoverOptions});
    Support(m_oModel.Capabilities(), SettingIdentifier(SV::kCoverFront),
            {SV::kMedia, SV::kMediaCol, SV::kEffectiveCol, SV::kUseMediaByName, SV::kMediaOrMediaKeyName});
    Support(m_oModel.Capabilities(), SettingIdentifier(SV::kCoverBack), {SV::kMedia, SV::kMediaCol});
    for (const SettingIdentifier& kro :
         {SettingIdentifier(), SettingIdentifier(SV::kCoverFront), SettingIdentifier(SV::kCoverBack)}) {
      Support(m_oModel.Capabilities(), SettingIdentifier(kro, SV::kMediaCol),
              {SV::kMediaKey, SV::kMediaType});
      Support(m_oModel.Capabilities(), SettingIdentifier(kro, SV::kEffectiveCol), {SV::kMediaCol});
    }
    if (fPaperCatalog)
      m_oModel.m_oCapabilities.AddSupportedFeatureCapability(SettingIdentifier(),
                                                             FeatureId(SV::kPaperCatalog), true);
    m_oHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oHandler.IntegrateSourceData(m_oIntegrator);
    m_oHandler.RegisterForCurrentSettingsChanges(m_oModel);
    m_oHandler.UpdateCurrentSettings(m_oModel);
  }
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), e != kU, false);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // The user describes the paper: the media-col specified with its key, in one change.
  void SetMediaCol(const SettingIdentifier& kroContext, DM::tagValueEnum eKey) {
    m_oModel.BeginMassSet();
    m_oModel.GetListOfFeatures(SettingIdentifier(kroContext, SV::kMediaCol)).SetIsSpecified(true, false);
    m_oModel.GetOptionFeature(SettingIdentifier(kroContext, SV::kMediaCol, SV::kMediaKey))
        .SetValue(ValueId(eKey), true, false);
    m_oModel.EndMassSet();
  }
  DM::tagValueEnum Get(const SettingIdentifier& kro) {
    return m_oModel.GetOptionFeature(kro).GetValue().GetValueEnum();
  }
  bool Specified(const SettingIdentifier& kro) { return m_oModel.GetFeature(kro)->IsSpecified(); }
  bool ByName(const SettingIdentifier& kroContext) {
    bool f = false;
    m_oModel.GetBooleanFeature(SettingIdentifier(kroContext, SV::kUseMediaByName))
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
               r.Specified(SettingIdentifier(kroContext, SV::kMediaCol)),
               r.Specified(SettingIdentifier(kroContext, SV::kEffectiveCol, SV::kMediaCol)),
               r.Specified(SettingIdentifier(kroContext, SV::kMedia)),
               r.Get(SettingIdentifier(kroContext, SV::kMedia)),
               r.Get(SettingIdentifier(kroContext, SV::kMediaOrMediaKeyName))};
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
      {"described by attributes", kMediaKeyOfMediaCol, kPlain, {false, true, true, false, kU, kPlain}, kPlain},
      {"a named paper picked", kMediaByName, kStationeryPaper,
       {true, false, false, true, kStationeryPaper, kStationeryPaper}, kU},
      {"the named paper taken away", kMediaByName, kU, {true, false, false, false, kU, kStationeryPaper}, kU},
      {"a name while by name", kName, kEnvelopePaper, {true, false, false, true, kEnvelopePaper, kEnvelopePaper}, kU},
      {"the attributes changed", kMediaKeyOfMediaCol, kStationeryPaper,
       {false, true, true, false, kU, kStationeryPaper}, kStationeryPaper},
      {"a name while by attributes", kName, kPlain, {false, true, true, false, kU, kPlain}, kPlain},
  };
  // clang-format on
  for (const SettingIdentifier& kroContext : {SettingIdentifier(), SettingIdentifier(SV::kCoverFront)}) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(kroContext));
    NameRig r;
    for (const Step& s : kaSteps) {
      SCOPED_TRACE(s.pszWhat);
      if (s.eChanged == kMediaKeyOfMediaCol)
        r.SetMediaCol(kroContext, s.eValue);
      else
        r.Set(
            SettingIdentifier(kroContext, s.eChanged == kMediaByName ? SV::kMedia : SV::kMediaOrMediaKeyName),
            s.eValue);
      EXPECT_EQ(Text(StateOf(r, kroContext)), Text(s.oExpected));
      EXPECT_EQ(r.Get(SettingIdentifier(kroContext, SV::kMediaCol, SV::kMediaKey)), s.eMediaKey);
    }
  }
  EXPECT_EQ(recordedreports::CountReports(u"Failure!"), 0u);
}

// Switching back to the choice by name brings back the named paper that the
// attributes had set aside (kept, but no longer specified).
TEST_F(MediaNameChangedSettingsHandlerTest, ChoosingByNameAgainBringsBackTheNamedPaperSetAside) {
  for (const SettingIdentifier& kroContext : {SettingIdentifier(), SettingIdentifier(SV::kCoverFront)}) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(kroContext));
    NameRig r;
    r.SetMediaCol(kroContext, kPlain);
    r.Set(SettingIdentifier(kroContext, SV::kMedia), kStationeryPaper);
    r.SetMediaCol(kroContext, kEnvelopePaper);
    ASSERT_EQ(Text(StateOf(r, kroContext)), Text(State{false, true, true, false, kU, kEnvelopePaper}));
    r.m_oModel.GetBooleanFeature(SettingIdentifier(kroContext, SV::kUseMediaByName)).SetValue(true);
    r.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_EQ(Text(StateOf(r, kroContext)),
              Text(State{true, false, false, true, kStationeryPaper, kStationeryPaper}));
  }
}

TEST_F(MediaNameChangedSettingsHandlerTest, WithThePaperCatalogueANamedPaperIsNotCopiedIntoTheName) {
  NameRig r(true);
  r.SetMediaCol(SettingIdentifier(), kPlain);
  r.Set(SettingIdentifier(SV::kMedia), kStationeryPaper);
  EXPECT_EQ(Text(StateOf(r, SettingIdentifier())),
            Text(State{true, false, false, true, kStationeryPaper, kPlain}));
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
      {"same covers, catalogue", true, SV::kCoverBothSame, kStationeryPaper},
      {"different covers, catalogue", true, kCoverBothDifferent, kEnvelopePaper},
      {"same covers, no catalogue", false, SV::kCoverBothSame, kEnvelopePaper},
  };
  const SettingIdentifier koCover(SV::kCoverFront);
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    NameRig r(c.fPaperCatalog);
    r.Set(SettingIdentifier(SV::kCoverOptions), c.eCovers);
    r.SetMediaCol(koCover, kPlain);
    r.Set(SettingIdentifier(koCover, SV::kMedia), kStationeryPaper);
    ASSERT_TRUE(r.ByName(koCover));
    r.Set(SettingIdentifier(koCover, SV::kMediaOrMediaKeyName), kEnvelopePaper);
    EXPECT_EQ(r.Get(SettingIdentifier(koCover, SV::kMedia)), c.eMedia);
  }
}

TEST_F(MediaNameChangedSettingsHandlerTest, AContextWithoutAChoiceByNameIsLeftAlone) {
  NameRig r;
  const SettingIdentifier koCover(SV::kCoverBack);
  r.SetMediaCol(koCover, kPlain);
  r.Set(SettingIdentifier(koCover, SV::kMedia), kStationeryPaper);
  EXPECT_TRUE(r.Specified(SettingIdentifier(koCover, SV::kMediaCol)));
  EXPECT_TRUE(r.Specified(SettingIdentifier(koCover, SV::kMedia)));
}

TEST_F(MediaNameChangedSettingsHandlerTest,
       ChangesInsideTheDatabaseAndMostOfTheEffectiveCollectionAreNotUsable) {
  const DM::tagFeatureEnum kMediaColor = SV::kMediaColor;
  struct Case {
    const char* pszWhat;
    SettingIdentifier oSetting;
    bool fUsable;
  } const kaCases[] = {
      {"media", SettingIdentifier(SV::kMedia), true},
      {"a cover's media-col member", SettingIdentifier(SV::kCoverFront, SV::kMediaCol, kMediaColor), true},
      {"database", SettingIdentifier(SV::kMediaColDatabase, 0, SV::kMediaCol, SV::kMediaKey), false},
      {"effective size option", SettingIdentifier(SV::kEffectiveCol, SV::kMediaCol, SV::kMediaSizeOption),
       true},
      {"effective media type", SettingIdentifier(SV::kEffectiveCol, SV::kMediaCol, SV::kMediaType), true},
      {"effective media-col", SettingIdentifier(SV::kEffectiveCol, SV::kMediaCol), true},
      {"effective colour", SettingIdentifier(SV::kEffectiveCol, SV::kMediaCol, kMediaColor), false},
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
