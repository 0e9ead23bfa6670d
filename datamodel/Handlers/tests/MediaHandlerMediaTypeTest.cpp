// The effective media type and the media attributes of a collection follow
// each other: changed attributes give the effective type, a chosen effective
// type writes the attributes it stands for.
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EventNotification.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "MediaHandlerFixture.h"
#include "MediaHandlerVocabulary.h"

namespace mediatests {
namespace {

namespace MV = MediaHandlerVocabulary;
using capabilitiestests::Support;

// A model whose printer offers the given media types, with every media
// attribute in the job's media-col and in its effective media-col, and a
// media handler started on it.
class MediaTypeRig {
 public:
  MediaTypeRig(ProductStringLoader& roLoader, std::initializer_list<int32_t> kaTypes) {
    const std::initializer_list<int32_t> kaAttributes = {175, 176, 178, 179, 180, 182, 184, 185};
    Support(m_oModel.Capabilities(), SettingIdentifier(), {ordantest::kMediaCol, kFeatEffectiveCol});
    Support(m_oModel.Capabilities(), SettingIdentifier(kFeatEffectiveCol), {ordantest::kMediaCol});
    Support(m_oModel.Capabilities(), m_oAttributes, kaAttributes);
    Support(m_oModel.Capabilities(), m_oEffective, kaAttributes);
    m_oModel.m_oCapabilities.AddOptionsCapability(Member(MV::kMediaType), capabilitiestests::Values(kaTypes),
                                                  false);
    m_oModel.m_oCapabilities.AddOptionsCapability(EffectiveType(), capabilitiestests::Values(kaTypes), false);
    // Both types exist, unspecified, as a started model's do.
    m_oModel.GetFeature(Member(MV::kMediaType))->SetIsSpecified(false, false);
    m_oModel.GetFeature(EffectiveType())->SetIsSpecified(false, false);
    m_apoHandler =
        std::make_unique<MediaHandler>(roLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  }
  // The model's start-up; the first delivery at the synchronisation
  // priority after it ends the handler's start-up mode.
  void Start(bool fEndStartUpMode = true) {
    MediaHandler& ro = *m_apoHandler;
    ro.RegisterForIntegrateSourceDataChanges(m_oModel);
    ro.IntegrateSourceData(m_oIntegrator);
    ro.RegisterForCurrentSettingsChanges(m_oModel);
    ro.UpdateCurrentSettings(m_oModel);
    ro.UnregisterForCurrentSettingsChanges(m_oModel);
    if (fEndStartUpMode)
      ro.ProcessNotification(EventNotification(EventId(DM::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)),
                             DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  }

  SettingIdentifier Member(DM::tagFeatureEnum e) const { return SettingIdentifier(m_oAttributes, e); }
  SettingIdentifier EffectiveType() const { return SettingIdentifier(m_oEffective, MV::kMediaType); }
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
  }
  void Set(DM::tagFeatureEnum eMember, DM::tagValueEnum e) { Set(Member(eMember), e); }
  void SetInteger(DM::tagFeatureEnum eMember, int i) {
    m_oModel.GetIntegerFeature(Member(eMember)).SetValue(i);
  }
  DM::tagValueEnum Get(const SettingIdentifier& kro) {
    return m_oModel.GetOptionFeature(kro).GetValue().GetValueEnum();
  }
  DM::tagValueEnum Get(DM::tagFeatureEnum eMember) { return Get(Member(eMember)); }
  bool IsSpecified(DM::tagFeatureEnum eMember) { return m_oModel.GetFeature(Member(eMember))->IsSpecified(); }
  // The integer, or -1 when it is not specified.
  int Integer(DM::tagFeatureEnum eMember) {
    int i = -1;
    return m_oModel.GetIntegerFeature(Member(eMember)).GetValue(i, DM::E_UNSUPPORTED_OK) ? i : -1;
  }
  DM::tagValueEnum Effective() { return Get(EffectiveType()); }

  capabilitiestests::CapabilitiesTestModel m_oModel;
  MediaTestIntegrator m_oIntegrator{m_oModel};
  portiontests::ApplicationFeatureServicesDouble m_oServices;
  std::unique_ptr<MediaHandler> m_apoHandler;
  const SettingIdentifier m_oAttributes{DM::FEAT_MEDIA_COL};
  const SettingIdentifier m_oEffective{kFeatEffectiveCol, DM::FEAT_MEDIA_COL};
};

// Every media type the rig's printer offers (all the attributes follow the type).
const std::initializer_list<int32_t> kaEveryKind = {6800, 6862, 6805, 6806, 6822, 6820,
                                                    6856, 6833, 6864, 6834, 6803};

using MediaTypeTest = MediaHandlerFixture;

TEST_F(MediaTypeTest, TheAttributesGiveTheEffectiveMediaType) {
  const std::initializer_list<int32_t> kaNoWeights = {6800, 6856};  // a glossy type, no weight-based one
  const struct Case {
    const char* pszWhat;
    std::initializer_list<int32_t> kaOffered;
    DM::tagValueEnum eType;
    int iWeight;                 // 0: none
    DM::tagFeatureEnum eMember;  // one more option member, when its value is not unspecified
    DM::tagValueEnum eValue;
    DM::tagValueEnum eEffective;
  } kaCases[] = {
      {"stationery at 95", kaEveryKind, MV::kStationery, 95, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kStationeryHeavyweight},
      {"stationery at 350", kaEveryKind, MV::kStationery, 350, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kStationery},
      {"stationery at 89", kaEveryKind, MV::kStationery, 89, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kStationery},
      {"stationery at 104", kaEveryKind, MV::kStationery, 104, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kStationeryHeavyweight},
      {"stationery at 105", kaEveryKind, MV::kStationery, 105, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kCardstockLightweight},
      {"stationery at 219", kaEveryKind, MV::kStationery, 219, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kCardstock},
      {"glossy stationery at 219", kaEveryKind, MV::kStationery, 219, MV::kMediaFrontCoating,
       MV::kCoatingGlossy, MV::kCardstockGlossy},
      {"stationery at 300", kaEveryKind, MV::kStationery, 300, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kCardstockHeavyweight},
      {"glossy stationery without weight", kaEveryKind, MV::kStationery, 0, MV::kMediaFrontCoating,
       MV::kCoatingGlossy, MV::kCardstockLightweightGlossy},
      {"glossy stationery at 95, weights not followed", kaNoWeights, MV::kStationery, 95,
       MV::kMediaFrontCoating, MV::kCoatingGlossy, MV::kCardstockLightweightGlossy},
      {"punched stationery at 219", kaEveryKind, MV::kStationery, 219, MV::kMediaHoleCount, MV::kHoleCount3,
       MV::kStationeryPrePunched},
      {"coarse stationery", kaEveryKind, MV::kStationery, 0, MV::kMediaTooth, MV::kToothCoarse,
       MV::kStationeryRoughSurface},
      {"stationery2 at 200", kaEveryKind, MV::kStationery2, 200, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kCardstockReloaded},
      {"stationery2 at 104", kaEveryKind, MV::kStationery2, 104, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kStationery2},
      {"labels at 220", kaEveryKind, MV::kLabels, 220, MV::kMediaTooth, DM::VAL_UNSPECIFIED, MV::kLabels},
      {"labels at 219", kaEveryKind, MV::kLabels, 219, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kLabelsHeavyweight},
      {"labels at 229", kaEveryKind, MV::kLabels, 229, MV::kMediaTooth, DM::VAL_UNSPECIFIED,
       MV::kLabelsExtraHeavyweight},
      {"pre-printed paper", kaEveryKind, DM::VAL_UNSPECIFIED, 0, MV::kMediaPrePrinted, MV::kPrePrinted,
       MV::kStationeryPrePrinted},
      {"letter-head paper", kaEveryKind, DM::VAL_UNSPECIFIED, 0, MV::kMediaPrePrinted, MV::kLetterHead,
       MV::kStationeryLetterhead},
      {"recycled paper", kaEveryKind, DM::VAL_UNSPECIFIED, 0, MV::kMediaRecycled, MV::kRecycledStandard,
       MV::kStationeryRecycled},
      {"an envelope", kaEveryKind, MV::kEnvelope, 0, MV::kMediaTooth, DM::VAL_UNSPECIFIED, MV::kEnvelope},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    MediaTypeRig oRig(m_oLoader, c.kaOffered);
    oRig.Start();
    // Attributes first, the type last: the last change decides.
    if (c.eValue != DM::VAL_UNSPECIFIED) oRig.Set(c.eMember, c.eValue);
    if (c.iWeight != 0) oRig.SetInteger(MV::kMediaWeightMetric, c.iWeight);
    if (c.eType != DM::VAL_UNSPECIFIED) oRig.Set(MV::kMediaType, c.eType);
    EXPECT_EQ(oRig.Effective(), c.eEffective);
  }
}

TEST_F(MediaTypeTest, AChosenEffectiveMediaTypeWritesItsAttributesAndDerivingBackGivesIt) {
  const struct Case {
    const char* pszWhat;
    DM::tagValueEnum eEffective;
    DM::tagValueEnum eType;  // what the collection's type becomes
    int iWeight;             // -1: unspecified
    DM::tagFeatureEnum eMember;
    DM::tagValueEnum eValue;  // the member's value afterwards
  } kaCases[] = {
      {"cardstock", MV::kCardstock, MV::kStationery, 219, MV::kMediaTooth, DM::VAL_UNSPECIFIED},
      {"heavyweight stationery", MV::kStationeryHeavyweight, MV::kStationery, 97, MV::kMediaTooth,
       DM::VAL_UNSPECIFIED},
      {"glossy cardstock", MV::kCardstockGlossy, MV::kStationery, 219, MV::kMediaFrontCoating,
       MV::kCoatingGlossy},
      {"light glossy cardstock", MV::kCardstockLightweightGlossy, MV::kStationery, -1, MV::kMediaFrontCoating,
       MV::kCoatingGlossy},
      {"pre-printed stationery", MV::kStationeryPrePrinted, DM::VAL_UNSPECIFIED, -1, MV::kMediaPrePrinted,
       MV::kPrePrinted},
      {"pre-punched stationery", MV::kStationeryPrePunched, MV::kStationery, -1, MV::kMediaHoleCount,
       MV::kHoleCount3},
      {"rough stationery", MV::kStationeryRoughSurface, MV::kStationery, -1, MV::kMediaTooth,
       MV::kToothCoarse},
      {"an envelope", MV::kEnvelope, MV::kEnvelope, -1, MV::kMediaTooth, DM::VAL_UNSPECIFIED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    MediaTypeRig oRig(m_oLoader, kaEveryKind);
    oRig.Start();
    // Attributes that the chosen type does not stand for go.
    oRig.SetInteger(MV::kMediaWeightMetric, 150);
    oRig.Set(MV::kMediaHoleCount, MV::kHoleCount3);
    oRig.Set(MV::kMediaTooth, MV::kToothCoarse);
    oRig.SetInteger(MV::kMediaOrderCount, 4);
    oRig.Set(oRig.EffectiveType(), c.eEffective);
    EXPECT_EQ(oRig.Get(MV::kMediaType), c.eType);
    EXPECT_EQ(oRig.Integer(MV::kMediaWeightMetric), c.iWeight);
    EXPECT_EQ(oRig.Get(c.eMember), c.eValue);
    EXPECT_EQ(oRig.Integer(MV::kMediaOrderCount), -1);
    EXPECT_EQ(oRig.Effective(), c.eEffective);

    // Deriving back from what was written gives the chosen type again.
    MediaTypeRig oBack(m_oLoader, kaEveryKind);
    oBack.Start();
    if (c.eValue != DM::VAL_UNSPECIFIED) oBack.Set(c.eMember, c.eValue);
    if (c.iWeight != -1) oBack.SetInteger(MV::kMediaWeightMetric, c.iWeight);
    if (c.eType != DM::VAL_UNSPECIFIED) oBack.Set(MV::kMediaType, c.eType);
    EXPECT_EQ(oBack.Effective(), c.eEffective);
  }
}

TEST_F(MediaTypeTest, AnOrderOfAUsersOwnMediaTypeIsOrderedStock) {
  const struct Case {
    int iOrderCount;
    bool fOwnType;
    DM::tagValueEnum eEffective;  // unspecified: the user's own type
    int iOrderCountAfter;
  } kaCases[] = {
      {2, true, MV::kOrderedStock, 2}, {0, true, DM::VAL_UNSPECIFIED, 0}, {2, false, MV::kStationery, -1}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(std::to_string(c.iOrderCount) + (c.fOwnType ? " own type" : " stationery"));
    MediaTypeRig oRig(m_oLoader, kaEveryKind);
    const ValueId koOwn = oRig.m_oModel.m_oCapabilities.GetOrDefineValue(FeatureId(DM::FEAT_MEDIA_TYPE),
                                                                         CXString(u"my-own-stock"), nullptr);
    ASSERT_TRUE(koOwn.IsDynamicallyGeneratedAttributeId());
    oRig.m_oModel.m_oCapabilities.AddOptionsCapability(oRig.Member(MV::kMediaType), {koOwn}, true);
    oRig.Start();
    oRig.SetInteger(MV::kMediaOrderCount, c.iOrderCount);
    oRig.Set(MV::kMediaType, c.fOwnType ? koOwn.GetValueEnum() : MV::kStationery);
    EXPECT_EQ(oRig.Effective(), c.eEffective == DM::VAL_UNSPECIFIED ? koOwn.GetValueEnum() : c.eEffective);
    EXPECT_EQ(oRig.Integer(MV::kMediaOrderCount), c.iOrderCountAfter);
  }
}

TEST_F(MediaTypeTest, ARequiredEffectiveTypeTakesItsDefaultForATypeItDoesNotOffer) {
  MediaTypeRig oRig(m_oLoader, {6800, 6822});  // no heavyweight stationery
  capabilitiestests::ListFor(oRig.m_oModel.Capabilities(), oRig.m_oEffective, DM::CAPTYPE_REQUIRED_FEATURES,
                             {175});
  oRig.m_oIntegrator.GetDefaultSettings()
      .GetOptionFeatureFromContext(oRig.EffectiveType())
      .SetValue(ValueId(MV::kCardstock), true, false);
  oRig.Start();
  oRig.SetInteger(MV::kMediaWeightMetric, 95);
  oRig.Set(MV::kMediaType, MV::kStationery);
  EXPECT_EQ(oRig.Effective(), MV::kCardstock);
}

TEST_F(MediaTypeTest, UntilTheStartUpEndsEvenAChosenEffectiveTypeIsDerivedFromTheAttributes) {
  for (const bool kfStartUpEnded : {false, true}) {
    SCOPED_TRACE(kfStartUpEnded ? "after the start-up" : "in the start-up");
    MediaTypeRig oRig(m_oLoader, kaEveryKind);
    oRig.Start(kfStartUpEnded);
    oRig.Set(oRig.EffectiveType(), MV::kCardstock);
    EXPECT_EQ(oRig.Get(MV::kMediaType), kfStartUpEnded ? MV::kStationery : DM::VAL_UNSPECIFIED);
    EXPECT_EQ(oRig.Effective(), kfStartUpEnded ? MV::kCardstock : DM::VAL_UNSPECIFIED);
  }
}

TEST_F(MediaTypeTest, AttributesOfTheEffectiveCollectionAreNotGatheredThoseOfTheJobAre) {
  for (const bool kfInEffective : {true, false}) {
    SCOPED_TRACE(kfInEffective ? "effective" : "job");
    MediaTypeRig oRig(m_oLoader, kaEveryKind);
    oRig.Start();
    oRig.Set(MV::kMediaType, MV::kStationery);
    ASSERT_EQ(oRig.Effective(), MV::kStationery);
    const SettingIdentifier koWeight(kfInEffective ? oRig.m_oEffective : oRig.m_oAttributes,
                                     MV::kMediaWeightMetric);
    oRig.m_oModel.GetIntegerFeature(koWeight).SetValue(219);
    EXPECT_EQ(oRig.Effective(), kfInEffective ? MV::kStationery : MV::kCardstock);
  }
}

TEST_F(MediaTypeTest, AMediaTypeNoRowNamesIsReportedAndWrittenAsItIs) {
  MediaTypeRig oRig(m_oLoader, {6800, 6824});  // thick-cardstock
  oRig.Start();
  oRig.SetInteger(MV::kMediaOrderCount, 3);
  oRig.Set(oRig.EffectiveType(), static_cast<DM::tagValueEnum>(6824));
  EXPECT_EQ(recordedreports::CountReports(
                u"ValueId(eMediaTypeEffectiveOption).IsDynamicallyGeneratedAttributeId()"),
            1u);
  EXPECT_EQ(oRig.Get(MV::kMediaType), static_cast<DM::tagValueEnum>(6824));
  EXPECT_EQ(oRig.Integer(MV::kMediaOrderCount), -1);
}

// The rows of the writing rule name media types by number; their keywords
// are the value dictionary's.
TEST(MediaTypeWriteRowsTest, EveryRowNamesADistinctMediaTypeByItsKeyword) {
  struct Row {
    int32_t iEffective;
    const char16_t* pszKeyword;
    int32_t iType;
  };
#define ORDAN_MEDIA_TYPE_WRITE_ROW(effective, keyword, row, type, member, value) {effective, keyword, type},
  const Row kaRows[] = {
#include "MediaTypeWriteRows.inc"
  };
#undef ORDAN_MEDIA_TYPE_WRITE_ROW
  EXPECT_EQ(std::size(kaRows), 239u);
  std::set<int32_t> setSeen;
  for (const Row& r : kaRows) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(r.pszKeyword)));
    EXPECT_TRUE(setSeen.insert(r.iEffective).second);
    const ValueId koByKeyword(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(r.pszKeyword));
    EXPECT_EQ(koByKeyword.GetValueEnum(), r.iEffective);
  }
}

}  // namespace
}  // namespace mediatests
