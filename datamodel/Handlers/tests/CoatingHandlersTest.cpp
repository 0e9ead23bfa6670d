// The coating handlers: the simple form of the coating offered where the
// per-side coatings are, and the two forms kept consistent in the current
// settings of every media collection.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../../datamodeldll/tests/CapabilitiesTestModel.h"
#include "CoatingCapabilitiesHandler.h"
#include "ConfiguredProductCodes.h"
#include "FeatureIdList.h"
#include "HandlerFeatureNumbers.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaCoatingChangedSettingsHandler.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"

namespace {

namespace DM = DataModelIds;
namespace MV = MediaHandlerVocabulary;
namespace HFN = HandlerFeatureNumbers;
using capabilitiestests::CapabilitiesTestModel;

std::vector<int32_t> Numbers(const std::vector<ValueId>& krv) {
  std::vector<int32_t> v;
  for (const ValueId& kro : krv) v.push_back(kro.GetValueEnum());
  return v;
}

// A model whose job and front cover hold a media collection; the handlers
// are started on it as the model starts its data sources.
class CoatingRig {
 public:
  explicit CoatingRig(std::initializer_list<int32_t> kaMediaColMembers,
                      std::initializer_list<int32_t> kaMediaTypes = {MV::kStationery, MV::kCardstockGlossy}) {
    m_oCapabilitiesHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oCapabilitiesHandler.IntegrateSourceData(m_oIntegrator);
    m_oSynchronisation.IntegrateSourceData(m_oIntegrator);
    ICapabilitiesIntegrator& ro = m_oModel.m_oCapabilities;
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(), FeatureIdList({MV::kPrinterProductUid}), true);
    for (const SettingIdentifier& kroContext : {SettingIdentifier(), SettingIdentifier(HFN::kCoverFront)}) {
      const SettingIdentifier koMediaCol(kroContext, MV::kMediaCol);
      FeatureIdList oMembers;
      for (int32_t i : kaMediaColMembers) oMembers.AddFeature(MV::F(i));
      ro.AddListOfFeaturesSupportedCapability(koMediaCol, oMembers, true);
      ro.AddOptionsCapability(SettingIdentifier(koMediaCol, MV::kMediaFrontCoating), Coatings(), false);
      ro.AddOptionsCapability(SettingIdentifier(koMediaCol, MV::kMediaBackCoating), Coatings(), false);
      ro.AddOptionsCapability(SettingIdentifier(koMediaCol, MV::kMediaType), capabilitiestests::Values(kaMediaTypes),
                              false);
    }
    // Making the collections supported is the change the capabilities handler hears of.
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(), FeatureIdList({MV::kMediaCol, HFN::kCoverFront}),
                                            true);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(HFN::kCoverFront), FeatureIdList({MV::kMediaCol}), true);
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  void StartCurrentSettings() {
    m_oSynchronisation.RegisterForCurrentSettingsChanges(m_oModel);
    m_oSynchronisation.UpdateCurrentSettings(m_oModel);
  }
  static std::vector<ValueId> Coatings() {
    return capabilitiestests::Values({HFN::kCoatingNone, MV::kCoatingGlossy, HFN::kCoatingMatte, HFN::kCoatingTreated});
  }
  static SettingIdentifier Member(const SettingIdentifier& kroContext, DM::tagFeatureEnum e) {
    return SettingIdentifier(kroContext, MV::kMediaCol, e);
  }
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
  }
  DM::tagValueEnum Get(const SettingIdentifier& kro) {
    return m_oModel.GetOptionFeature(kro).GetValue().GetValueEnum();
  }
  bool IsSpecified(const SettingIdentifier& kro) { return m_oModel.GetOptionFeature(kro).IsSpecified(); }

  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  CoatingCapabilitiesHandler m_oCapabilitiesHandler;
  MediaCoatingChangedSettingsHandler m_oSynchronisation;
};

constexpr std::initializer_list<int32_t> kaBothCoatings = {MV::kMediaType, MV::kMediaFrontCoating,
                                                           MV::kMediaBackCoating};

TEST(CoatingCapabilitiesHandlerTest, TheSimpleFormIsOfferedWhereTheSideCoatingsAreSupported) {
  const struct Case {
    const char* pszName;
    std::initializer_list<int32_t> kaMembers;
    std::vector<int32_t> vSidesCoated;  // none: kvnd-media-sides-coated is not supported
  } kaCases[] = {
      {"front and back", kaBothCoatings, {HFN::kUncoated, HFN::kOneSided, HFN::kTwoSided}},
      {"front only", {MV::kMediaType, MV::kMediaFrontCoating}, {HFN::kUncoated, HFN::kOneSided}},
      {"no coating", {MV::kMediaType}, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    CoatingRig oRig(c.kaMembers);
    ICapabilitiesIntegrator& ro = oRig.m_oModel.m_oCapabilities;
    for (const SettingIdentifier& kroContext : {SettingIdentifier(), SettingIdentifier(HFN::kCoverFront)}) {
      const SettingIdentifier koSides = CoatingRig::Member(kroContext, MV::kMediaSidesCoated);
      const SettingIdentifier koCoating = CoatingRig::Member(kroContext, MV::kMediaCoating);
      EXPECT_EQ(ro.IsSupported(koSides, true, true), !c.vSidesCoated.empty());
      EXPECT_EQ(ro.IsSupported(koCoating, true, true), !c.vSidesCoated.empty());
      if (c.vSidesCoated.empty()) continue;
      std::vector<ValueId> vValues;
      ro.GetSupportedValues(koSides, vValues);
      EXPECT_EQ(Numbers(vValues), c.vSidesCoated);
      ro.GetSupportedValues(koCoating, vValues);
      EXPECT_EQ(Numbers(vValues), Numbers(CoatingRig::Coatings()));
    }
  }
}

TEST(CoatingCapabilitiesHandlerTest, TheEffectiveAndApplicationCollectionsGetNoCoatingCapabilities) {
  CoatingRig oRig({MV::kMediaType});
  ICapabilitiesIntegrator& ro = oRig.m_oModel.m_oCapabilities;
  for (DM::tagFeatureEnum eCopy : {MV::kEffectiveCol, MV::kApplicationCol}) {
    SCOPED_TRACE(eCopy);
    const SettingIdentifier koCopy(eCopy);
    const SettingIdentifier koMediaCol(koCopy, MV::kMediaCol);
    ro.AddListOfFeaturesSupportedCapability(koMediaCol, FeatureIdList({MV::kMediaFrontCoating}), true);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(), FeatureIdList({eCopy}), true);
    ro.AddListOfFeaturesSupportedCapability(koCopy, FeatureIdList({MV::kMediaCol}), true);
    oRig.m_oModel.m_oFeatureChanges.NotifyObservers();
    EXPECT_TRUE(ro.IsSupported(SettingIdentifier(koMediaCol, MV::kMediaFrontCoating), true, true));
    EXPECT_FALSE(ro.IsSupported(SettingIdentifier(koMediaCol, MV::kMediaSidesCoated), true, true));
    EXPECT_FALSE(ro.IsSupported(SettingIdentifier(koMediaCol, MV::kMediaCoating), true, true));
  }
}

// One user change in a collection whose four coating settings are supported,
// and what the synchronisation leaves.
struct CoatingStep {
  const char* pszName;
  std::vector<std::pair<DM::tagFeatureEnum, DM::tagValueEnum>> vBefore;  // set before, each synchronised
  DM::tagFeatureEnum eChanged;
  DM::tagValueEnum eChangedTo;
  DM::tagValueEnum eSides, eCoating, eFront, eBack;  // expected; unspecified: not specified
};

const CoatingStep kaCoatingSteps[] = {
    {"two-sided glossy", {{MV::kMediaCoating, MV::kCoatingGlossy}}, MV::kMediaSidesCoated, HFN::kTwoSided,
     HFN::kTwoSided, MV::kCoatingGlossy, MV::kCoatingGlossy, MV::kCoatingGlossy},
    {"one-sided glossy", {{MV::kMediaCoating, MV::kCoatingGlossy}}, MV::kMediaSidesCoated, HFN::kOneSided,
     HFN::kOneSided, MV::kCoatingGlossy, MV::kCoatingGlossy, HFN::kCoatingNone},
    {"uncoated", {{MV::kMediaCoating, MV::kCoatingGlossy}}, MV::kMediaSidesCoated, HFN::kUncoated, HFN::kUncoated,
     MV::kCoatingGlossy, HFN::kCoatingNone, HFN::kCoatingNone},
    {"front matte, then back none",
     {{MV::kMediaFrontCoating, HFN::kCoatingMatte}},
     MV::kMediaBackCoating,
     HFN::kCoatingNone,
     HFN::kOneSided,
     HFN::kCoatingMatte,
     HFN::kCoatingMatte,
     HFN::kCoatingNone},
    {"back matte after front matte",
     {{MV::kMediaBackCoating, HFN::kCoatingNone}, {MV::kMediaFrontCoating, HFN::kCoatingMatte}},
     MV::kMediaBackCoating,
     HFN::kCoatingMatte,
     HFN::kTwoSided,
     HFN::kCoatingMatte,
     HFN::kCoatingMatte,
     HFN::kCoatingMatte},
    {"front none", {}, MV::kMediaFrontCoating, HFN::kCoatingNone, HFN::kUncoated, MV::kCoatingGlossy,
     HFN::kCoatingNone, HFN::kCoatingNone},
    // Marking the sides unspecified reaches the handler as a change of the
    // sides, which unspecifies both side coatings again.
    {"back none alone", {}, MV::kMediaBackCoating, HFN::kCoatingNone, DM::VAL_UNSPECIFIED, MV::kCoatingGlossy,
     DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED},
    {"coating changed while two-sided",
     {{MV::kMediaCoating, MV::kCoatingGlossy}, {MV::kMediaSidesCoated, HFN::kTwoSided}},
     MV::kMediaCoating,
     HFN::kCoatingMatte,
     HFN::kTwoSided,
     HFN::kCoatingMatte,
     HFN::kCoatingMatte,
     HFN::kCoatingMatte},
    {"coating changed while uncoated",
     {{MV::kMediaCoating, MV::kCoatingGlossy}, {MV::kMediaSidesCoated, HFN::kUncoated}},
     MV::kMediaCoating,
     HFN::kCoatingMatte,
     HFN::kUncoated,
     HFN::kCoatingMatte,
     HFN::kCoatingNone,
     HFN::kCoatingNone},
    {"sides unspecified",
     {{MV::kMediaCoating, MV::kCoatingGlossy}, {MV::kMediaSidesCoated, HFN::kTwoSided}},
     MV::kMediaSidesCoated,
     DM::VAL_UNSPECIFIED,
     DM::VAL_UNSPECIFIED,
     MV::kCoatingGlossy,
     DM::VAL_UNSPECIFIED,
     DM::VAL_UNSPECIFIED},
};

TEST(MediaCoatingChangedSettingsHandlerTest, TheFormThatChangedWinsInEveryMediaCollection) {
  for (const SettingIdentifier& kroContext : {SettingIdentifier(), SettingIdentifier(HFN::kCoverFront)}) {
    for (const CoatingStep& s : kaCoatingSteps) {
      SCOPED_TRACE(std::string(s.pszName) + (kroContext.IsFeatJob() ? " (job)" : " (front cover)"));
      CoatingRig oRig(kaBothCoatings);
      oRig.StartCurrentSettings();
      for (const auto& krBefore : s.vBefore) oRig.Set(CoatingRig::Member(kroContext, krBefore.first), krBefore.second);
      oRig.Set(CoatingRig::Member(kroContext, s.eChanged), s.eChangedTo);
      EXPECT_EQ(oRig.Get(CoatingRig::Member(kroContext, MV::kMediaSidesCoated)), s.eSides);
      EXPECT_EQ(oRig.Get(CoatingRig::Member(kroContext, MV::kMediaCoating)), s.eCoating);
      EXPECT_EQ(oRig.Get(CoatingRig::Member(kroContext, MV::kMediaFrontCoating)), s.eFront);
      EXPECT_EQ(oRig.Get(CoatingRig::Member(kroContext, MV::kMediaBackCoating)), s.eBack);
    }
  }
}

TEST(MediaCoatingChangedSettingsHandlerTest, FrontAndBackChangedTogetherGiveTheSidesAndTheCoating) {
  CoatingRig oRig(kaBothCoatings);
  oRig.StartCurrentSettings();
  oRig.m_oModel.BeginMassSet();
  oRig.Set(CoatingRig::Member(SettingIdentifier(), MV::kMediaFrontCoating), HFN::kCoatingMatte);
  oRig.Set(CoatingRig::Member(SettingIdentifier(), MV::kMediaBackCoating), HFN::kCoatingNone);
  oRig.m_oModel.EndMassSet();
  EXPECT_EQ(oRig.Get(CoatingRig::Member(SettingIdentifier(), MV::kMediaSidesCoated)), HFN::kOneSided);
  EXPECT_EQ(oRig.Get(CoatingRig::Member(SettingIdentifier(), MV::kMediaCoating)), HFN::kCoatingMatte);
  EXPECT_EQ(oRig.Get(CoatingRig::Member(SettingIdentifier(), MV::kMediaFrontCoating)), HFN::kCoatingMatte);
  EXPECT_EQ(oRig.Get(CoatingRig::Member(SettingIdentifier(), MV::kMediaBackCoating)), HFN::kCoatingNone);
}

TEST(MediaCoatingChangedSettingsHandlerTest, AnUnsetCoatingTakesTheDefaultThatTheJobsCoatingOffers) {
  const SettingIdentifier koSides = CoatingRig::Member(SettingIdentifier(), MV::kMediaSidesCoated);
  const SettingIdentifier koCoating = CoatingRig::Member(SettingIdentifier(), MV::kMediaCoating);
  const SettingIdentifier koFront = CoatingRig::Member(SettingIdentifier(), MV::kMediaFrontCoating);
  const SettingIdentifier koBack = CoatingRig::Member(SettingIdentifier(), MV::kMediaBackCoating);
  const CXString kcsTreatedCode = ConfiguredProductCodes::GetCodes(ConfiguredProductCodes::COATING_DEFAULT_TREATED);
  ASSERT_EQ(kcsTreatedCode.GetLength(), 4);
  const struct Case {
    const char* pszName;
    std::vector<int32_t> vOffered;  // the job's coating values
    const char16_t* pszProduct;
    bool fCoatingWritten;
    DM::tagValueEnum eCoating;  // the default written, and the side coatings of "two-sided"
  } kaCases[] = {
      {"glossy and treated offered", {HFN::kCoatingNone, MV::kCoatingGlossy, HFN::kCoatingTreated}, u"S5K0", true,
       MV::kCoatingGlossy},
      {"the configured product", {HFN::kCoatingNone, MV::kCoatingGlossy, HFN::kCoatingTreated},
       kcsTreatedCode.GetLpcwstr(), true, HFN::kCoatingTreated},
      {"treated without glossy", {HFN::kCoatingNone, HFN::kCoatingTreated}, u"S5K0", true, HFN::kCoatingTreated},
      {"neither", {HFN::kCoatingNone, HFN::kCoatingMatte}, u"S5K0", true, DM::VAL_UNSPECIFIED},
      {"none offered", {}, u"S5K0", false, DM::VAL_UNSPECIFIED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    CoatingRig oRig(kaBothCoatings);
    std::vector<ValueId> vOffered;
    for (int32_t i : c.vOffered) vOffered.emplace_back(MV::V(i));
    oRig.m_oModel.m_oCapabilities.AddOptionsCapability(koCoating, vOffered, false);
    oRig.m_oModel.GetStringFeature(SettingIdentifier(MV::kPrinterProductUid)).SetValue(CXString(c.pszProduct));
    oRig.StartCurrentSettings();
    oRig.Set(koSides, HFN::kTwoSided);
    EXPECT_EQ(oRig.Get(koCoating), c.eCoating);
    EXPECT_EQ(oRig.IsSpecified(koCoating), c.fCoatingWritten && c.eCoating != DM::VAL_UNSPECIFIED);
    EXPECT_EQ(oRig.Get(koFront), c.eCoating);
    EXPECT_EQ(oRig.Get(koBack), c.eCoating);
  }
}

TEST(MediaCoatingChangedSettingsHandlerTest, ACollectionWithoutAllFourCoatingSettingsGetsNoDefaultNorSynchronisation) {
  CoatingRig oRig({MV::kMediaType, MV::kMediaFrontCoating});  // no back coating: two-sided is not offered
  const SettingIdentifier koFront = CoatingRig::Member(SettingIdentifier(), MV::kMediaFrontCoating);
  oRig.StartCurrentSettings();
  oRig.Set(CoatingRig::Member(SettingIdentifier(), MV::kMediaSidesCoated), HFN::kOneSided);
  EXPECT_FALSE(oRig.IsSpecified(CoatingRig::Member(SettingIdentifier(), MV::kMediaCoating)));
  EXPECT_FALSE(oRig.IsSpecified(koFront));
  // With a coating set, the collection is brought into step all the same.
  oRig.Set(CoatingRig::Member(SettingIdentifier(), MV::kMediaCoating), HFN::kCoatingMatte);
  EXPECT_EQ(oRig.Get(koFront), HFN::kCoatingMatte);
}

TEST(MediaCoatingChangedSettingsHandlerTest, WithoutGlossyCardstockOnlyTheFrontCoatingGoesUnwatched) {
  for (bool fGlossyCardstock : {true, false}) {
    SCOPED_TRACE(fGlossyCardstock);
    CoatingRig oRig(kaBothCoatings, fGlossyCardstock ? std::initializer_list<int32_t>{MV::kCardstockHeavyweightGlossy}
                                                     : std::initializer_list<int32_t>{MV::kStationery, MV::kCardstock});
    const SettingIdentifier koSides = CoatingRig::Member(SettingIdentifier(), MV::kMediaSidesCoated);
    oRig.StartCurrentSettings();
    oRig.Set(CoatingRig::Member(SettingIdentifier(), MV::kMediaCoating), MV::kCoatingGlossy);
    oRig.Set(CoatingRig::Member(SettingIdentifier(), MV::kMediaFrontCoating), HFN::kCoatingMatte);
    EXPECT_EQ(oRig.Get(koSides), fGlossyCardstock ? HFN::kTwoSided : DM::VAL_UNSPECIFIED);
    // The back coating is still heard, and takes the front coating as it stands.
    oRig.Set(CoatingRig::Member(SettingIdentifier(), MV::kMediaBackCoating), HFN::kCoatingNone);
    EXPECT_EQ(oRig.Get(koSides), HFN::kOneSided);
    EXPECT_EQ(oRig.Get(CoatingRig::Member(SettingIdentifier(), MV::kMediaCoating)), HFN::kCoatingMatte);
  }
}

class MediaCoatingReportsTest : public recordedreports::RecordingTest {};

TEST_F(MediaCoatingReportsTest, AnUnknownSidesValueIsReportedAndChangesNothing) {
  CoatingRig oRig(kaBothCoatings);
  oRig.StartCurrentSettings();
  const SettingIdentifier koFront = CoatingRig::Member(SettingIdentifier(), MV::kMediaFrontCoating);
  oRig.Set(CoatingRig::Member(SettingIdentifier(), MV::kMediaCoating), MV::kCoatingGlossy);
  // A value of the sides coated that a later data source may define.
  const ValueId koHalfCoated =
      oRig.m_oModel.m_oCapabilities.GetOrDefineValue(FeatureId(MV::kMediaSidesCoated), CXString(u"half"), nullptr);
  recordedreports::ClearReports();
  oRig.m_oModel.GetOptionFeature(CoatingRig::Member(SettingIdentifier(), MV::kMediaSidesCoated))
      .SetValue(koHalfCoated, true, false);
  EXPECT_EQ(recordedreports::CountReports(u"that it doesn't recognize"), 1u);
  EXPECT_FALSE(oRig.IsSpecified(koFront));
  // A missing identifier is reported under the handler's own name.
  recordedreports::ClearReports();
  EXPECT_FALSE(MediaCoatingChangedSettingsHandler::IsChangedFeatureUsable(nullptr));
  EXPECT_EQ(recordedreports::CountReports(u"MediaCoatingChangedSettingsHandler::IsChangedFeatureUsable"), 1u);
}

TEST(MediaCoatingChangedSettingsHandlerTest, ChangesThatTheNamedPaperRuleDoesNotAdmitAreLeftAlone) {
  const struct Case {
    SettingIdentifier oSetting;
    bool fUsable;
  } kaCases[] = {
      {SettingIdentifier(MV::kMediaCol, MV::kMediaFrontCoating), true},
      {SettingIdentifier(MV::kMediaColDatabase, 0u, MV::kMediaCol, MV::kMediaFrontCoating), false},
      {SettingIdentifier(MV::kEffectiveCol, MV::kMediaCol, MV::kMediaFrontCoating), false},
      {SettingIdentifier(MV::kEffectiveCol, MV::kMediaCol, MV::kMediaType), true},
      {SettingIdentifier(MV::kEffectiveCol, MV::kMediaCol), true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(c.oSetting));
    EXPECT_EQ(MediaCoatingChangedSettingsHandler::IsChangedFeatureUsable(&c.oSetting), c.fUsable);
  }
}

}  // namespace
