// The effective media type and the media attributes of a collection follow
// each other: changed attributes give the effective type, a chosen effective
// type writes the attributes it stands for.
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DataModelVocabulary.h"
#include "EventNotification.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "MediaHandlerFixture.h"

namespace mediatests {
namespace {

using capabilitiestests::Support;

// A model whose printer offers the given media types, with every media
// attribute in the job's media-col and in its effective media-col, and a
// media handler started on it.
class MediaTypeRig {
 public:
  // Builds two parallel trees, the job's media-col at the root and a second media-col inside the
  // effective collection, and gives both the same attributes. The given types are offered by both
  // media types, so a test steers which effective types are possible through this list alone. The
  // identifiers used here are members with initialisers of their own, so they are ready before
  // this body runs.
  MediaTypeRig(ProductStringLoader& roLoader, std::initializer_list<int32_t> kaTypes) {
    const std::initializer_list<int32_t> kaAttributes = {175, 176, 178, 179, 180, 182, 184, 185};
    Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_MEDIA_COL, DM::FEAT_EFFECTIVE_COL});
    Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_EFFECTIVE_COL), {DM::FEAT_MEDIA_COL});
    Support(m_oModel.Capabilities(), m_oAttributes, kaAttributes);
    Support(m_oModel.Capabilities(), m_oEffective, kaAttributes);
    m_oModel.m_oCapabilities.AddOptionsCapability(Member(DM::FEAT_MEDIA_TYPE),
                                                  capabilitiestests::Values(kaTypes), false);
    m_oModel.m_oCapabilities.AddOptionsCapability(EffectiveType(), capabilitiestests::Values(kaTypes), false);
    // Both types exist, unspecified, as a started model's do.
    m_oModel.GetFeature(Member(DM::FEAT_MEDIA_TYPE))->SetIsSpecified(false, false);
    m_oModel.GetFeature(EffectiveType())->SetIsSpecified(false, false);
    // The handler comes last, when the capabilities and the two unspecified types are in place. It
    // works on the rig's own model and services, not on those of the fixture.
    m_apoHandler =
        std::make_unique<MediaHandler>(roLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  }
  // The model's start-up; the first delivery at the synchronisation
  // priority after it ends the handler's start-up mode.
  void Start(bool fEndStartUpMode = true) {
    // Integration comes first, then one update of the current settings between registering and
    // unregistering for their changes. The closing event is handed straight to the handler. With
    // false it is left out, and the handler stays in its start-up mode.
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
  SettingIdentifier EffectiveType() const { return SettingIdentifier(m_oEffective, DM::FEAT_MEDIA_TYPE); }
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
  }
  // A bare feature means a member of the job's media-col. The effective collection is reached only
  // through a full identifier, as in Set(EffectiveType(), ...).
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
    // GetValue reports through its result whether there is a value. An order count of 0 therefore
    // comes back as 0 and stays distinct from the -1 for an unspecified one.
    int i = -1;
    return m_oModel.GetIntegerFeature(Member(eMember)).GetValue(i, DM::E_UNSUPPORTED_OK) ? i : -1;
  }
  DM::tagValueEnum Effective() { return Get(EffectiveType()); }

  // Declaration order counts here: the integrator holds a reference to the model, and the handler
  // is given the model and the services. Members are destroyed in reverse, so the handler goes
  // before everything it was given.
  capabilitiestests::CapabilitiesTestModel m_oModel;
  MediaTestIntegrator m_oIntegrator{m_oModel};
  portiontests::ApplicationFeatureServicesDouble m_oServices;
  std::unique_ptr<MediaHandler> m_apoHandler;
  const SettingIdentifier m_oAttributes{DM::FEAT_MEDIA_COL};
  const SettingIdentifier m_oEffective{DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL};
};

// Every media type the rig's printer offers (all the attributes follow the type).
const std::initializer_list<int32_t> kaEveryKind = {6800, 6862, 6805, 6806, 6822, 6820,
                                                    6856, 6833, 6864, 6834, 6803};

using MediaTypeTest = MediaHandlerFixture;

// Each row sets up to three attributes of the job's media-col on a freshly started rig and reads
// the effective type derived from them. The rows probe the edges of the weight bands, attributes
// that outrank the weight, and attributes that decide without a type.
TEST_F(MediaTypeTest, TheAttributesGiveTheEffectiveMediaType) {
  const std::initializer_list<int32_t> kaNoWeights = {6800, 6856};  // a glossy type, no weight-based one
  const struct Case {
    const char* pszWhat;
    // Copying an initializer_list does not copy its elements. The rows refer to the arrays of
    // kaEveryKind and kaNoWeights, both of which outlive the loop.
    std::initializer_list<int32_t> kaOffered;
    DM::tagValueEnum eType;
    // For plain stationery the rows give 89 as stationery, 95 and 104 as heavyweight, 105 as
    // lightweight cardstock, 219 as cardstock and 300 as heavyweight cardstock, while 350 is
    // stationery again. Labels do not simply climb with the weight: 219 is heavyweight, 220 plain
    // and 229 extra heavyweight.
    int iWeight;                 // 0: none
    // A hole count outranks the weight: stationery at 219 is cardstock, but with three holes it is
    // pre-punched stationery. A glossy front coating works together with the weight instead and
    // turns 219 into glossy cardstock.
    DM::tagFeatureEnum eMember;  // one more option member, when its value is not unspecified
    DM::tagValueEnum eValue;
    DM::tagValueEnum eEffective;
  } kaCases[] = {
      {"stationery at 95", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 95, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT},
      {"stationery at 350", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 350, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY},
      {"stationery at 89", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 89, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY},
      {"stationery at 104", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 104, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT},
      {"stationery at 105", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 105, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT},
      {"stationery at 219", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 219, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK},
      {"glossy stationery at 219", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 219, DM::FEAT_MEDIA_FRONT_COATING,
       DM::VAL_MEDIA_FRONT_COATING_GLOSSY, DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY},
      {"stationery at 300", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 300, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT},
      {"glossy stationery without weight", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 0,
       DM::FEAT_MEDIA_FRONT_COATING, DM::VAL_MEDIA_FRONT_COATING_GLOSSY, DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY},
      {"glossy stationery at 95, weights not followed", kaNoWeights, DM::VAL_MEDIA_TYPE_STATIONERY, 95,
       DM::FEAT_MEDIA_FRONT_COATING, DM::VAL_MEDIA_FRONT_COATING_GLOSSY, DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY},
      {"punched stationery at 219", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 219, DM::FEAT_MEDIA_HOLE_COUNT,
       DM::VAL_MEDIA_HOLE_COUNT_3, DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED},
      {"coarse stationery", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY, 0, DM::FEAT_MEDIA_TOOTH, DM::VAL_MEDIA_TOOTH_COARSE,
       DM::VAL_MEDIA_TYPE_STATIONERY_ROUGH_SURFACE},
      {"stationery2 at 200", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY2, 200, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_CARDSTOCK_RELOADED},
      {"stationery2 at 104", kaEveryKind, DM::VAL_MEDIA_TYPE_STATIONERY2, 104, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_TYPE_STATIONERY2},
      {"labels at 220", kaEveryKind, DM::VAL_MEDIA_TYPE_LABELS, 220, DM::FEAT_MEDIA_TOOTH, DM::VAL_UNSPECIFIED,
       DM::VAL_MEDIA_TYPE_LABELS},
      {"labels at 219", kaEveryKind, DM::VAL_MEDIA_TYPE_LABELS, 219, DM::FEAT_MEDIA_TOOTH, DM::VAL_UNSPECIFIED,
       DM::VAL_MEDIA_TYPE_LABELS_HEAVYWEIGHT},
      {"labels at 229", kaEveryKind, DM::VAL_MEDIA_TYPE_LABELS, 229, DM::FEAT_MEDIA_TOOTH, DM::VAL_UNSPECIFIED,
       DM::VAL_MEDIA_TYPE_LABELS_EXTRA_HEAVYWEIGHT},
      {"pre-printed paper", kaEveryKind, DM::VAL_UNSPECIFIED, 0, DM::FEAT_MEDIA_PRE_PRINTED,
       DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED, DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED},
      {"letter-head paper", kaEveryKind, DM::VAL_UNSPECIFIED, 0, DM::FEAT_MEDIA_PRE_PRINTED,
       DM::VAL_MEDIA_PRE_PRINTED_LETTER_HEAD, DM::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD},
      {"recycled paper", kaEveryKind, DM::VAL_UNSPECIFIED, 0, DM::FEAT_MEDIA_RECYCLED, DM::VAL_MEDIA_RECYCLED_STANDARD,
       DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED},
      {"an envelope", kaEveryKind, DM::VAL_MEDIA_TYPE_ENVELOPE, 0, DM::FEAT_MEDIA_TOOTH, DM::VAL_UNSPECIFIED,
       DM::VAL_MEDIA_TYPE_ENVELOPE},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // A new rig for each row keeps attributes from carrying over. It is started before the first
    // change, since in the start-up mode the handler treats some changes differently.
    MediaTypeRig oRig(m_oLoader, c.kaOffered);
    oRig.Start();
    // Attributes first, the type last: the last change decides.
    if (c.eValue != DM::VAL_UNSPECIFIED) oRig.Set(c.eMember, c.eValue);
    if (c.iWeight != 0) oRig.SetInteger(DM::FEAT_MEDIA_WEIGHT_METRIC, c.iWeight);
    // The pre-printed, letter-head and recycled rows skip this step. Their type stays unspecified,
    // and the one attribute set before has to be enough.
    if (c.eType != DM::VAL_UNSPECIFIED) oRig.Set(DM::FEAT_MEDIA_TYPE, c.eType);
    EXPECT_EQ(oRig.Effective(), c.eEffective);
  }
}

// Tests the rule in both directions. First an effective type is chosen over a set of unrelated
// attributes, and the job's attributes are read back. Then a second rig receives just the
// attributes the row lists, and has to arrive at the same effective type.
TEST_F(MediaTypeTest, AChosenEffectiveMediaTypeWritesItsAttributesAndDerivingBackGivesIt) {
  const struct Case {
    const char* pszWhat;
    DM::tagValueEnum eEffective;
    DM::tagValueEnum eType;  // what the collection's type becomes
    // The weight written has to fall in the band that leads back to the type. Heavyweight
    // stationery gets 97, which lies between the 95 and 104 that the deriving test maps to it.
    int iWeight;             // -1: unspecified
    DM::tagFeatureEnum eMember;
    DM::tagValueEnum eValue;  // the member's value afterwards
  } kaCases[] = {
      {"cardstock", DM::VAL_MEDIA_TYPE_CARDSTOCK, DM::VAL_MEDIA_TYPE_STATIONERY, 219, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED},
      {"heavyweight stationery", DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT, DM::VAL_MEDIA_TYPE_STATIONERY, 97,
       DM::FEAT_MEDIA_TOOTH, DM::VAL_UNSPECIFIED},
      {"glossy cardstock", DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY, DM::VAL_MEDIA_TYPE_STATIONERY, 219,
       DM::FEAT_MEDIA_FRONT_COATING, DM::VAL_MEDIA_FRONT_COATING_GLOSSY},
      {"light glossy cardstock", DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY, DM::VAL_MEDIA_TYPE_STATIONERY, -1,
       DM::FEAT_MEDIA_FRONT_COATING, DM::VAL_MEDIA_FRONT_COATING_GLOSSY},
      {"pre-printed stationery", DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED, DM::VAL_UNSPECIFIED, -1,
       DM::FEAT_MEDIA_PRE_PRINTED, DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED},
      {"pre-punched stationery", DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED, DM::VAL_MEDIA_TYPE_STATIONERY, -1,
       DM::FEAT_MEDIA_HOLE_COUNT, DM::VAL_MEDIA_HOLE_COUNT_3},
      {"rough stationery", DM::VAL_MEDIA_TYPE_STATIONERY_ROUGH_SURFACE, DM::VAL_MEDIA_TYPE_STATIONERY, -1,
       DM::FEAT_MEDIA_TOOTH, DM::VAL_MEDIA_TOOTH_COARSE},
      {"an envelope", DM::VAL_MEDIA_TYPE_ENVELOPE, DM::VAL_MEDIA_TYPE_ENVELOPE, -1, DM::FEAT_MEDIA_TOOTH,
       DM::VAL_UNSPECIFIED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    MediaTypeRig oRig(m_oLoader, kaEveryKind);
    oRig.Start();
    // Attributes that the chosen type does not stand for go.
    oRig.SetInteger(DM::FEAT_MEDIA_WEIGHT_METRIC, 150);
    // Three holes and a coarse tooth are also what the pre-punched and the rough row expect at the
    // end, so those rows show that a fitting attribute survives the choice.
    oRig.Set(DM::FEAT_MEDIA_HOLE_COUNT, DM::VAL_MEDIA_HOLE_COUNT_3);
    oRig.Set(DM::FEAT_MEDIA_TOOTH, DM::VAL_MEDIA_TOOTH_COARSE);
    oRig.SetInteger(DM::FEAT_MEDIA_ORDER_COUNT, 4);
    // This single change sets off the writing. For cardstock the weight goes from 150 to 219, the
    // type becomes stationery and the coarse tooth is gone.
    oRig.Set(oRig.EffectiveType(), c.eEffective);
    EXPECT_EQ(oRig.Get(DM::FEAT_MEDIA_TYPE), c.eType);
    EXPECT_EQ(oRig.Integer(DM::FEAT_MEDIA_WEIGHT_METRIC), c.iWeight);
    EXPECT_EQ(oRig.Get(c.eMember), c.eValue);
    // No row stands for an order, so the count of 4 must be gone whichever type was chosen.
    EXPECT_EQ(oRig.Integer(DM::FEAT_MEDIA_ORDER_COUNT), -1);
    // Writing the attributes changes the very members the effective type is derived from. The
    // chosen type must still be there afterwards.
    EXPECT_EQ(oRig.Effective(), c.eEffective);

    // Deriving back from what was written gives the chosen type again.
    MediaTypeRig oBack(m_oLoader, kaEveryKind);
    // This rig never has an effective type chosen, so what it shows comes from the attributes
    // alone. They are set in the order of the deriving test, with the type last.
    oBack.Start();
    if (c.eValue != DM::VAL_UNSPECIFIED) oBack.Set(c.eMember, c.eValue);
    if (c.iWeight != -1) oBack.SetInteger(DM::FEAT_MEDIA_WEIGHT_METRIC, c.iWeight);
    if (c.eType != DM::VAL_UNSPECIFIED) oBack.Set(DM::FEAT_MEDIA_TYPE, c.eType);
    EXPECT_EQ(oBack.Effective(), c.eEffective);
  }
}

// A user's own type with an order count of 2 becomes ordered stock and keeps the count. With a
// count of 0 the own type itself is effective. With stationery the count has no meaning, so 2 is
// cleared and reads -1.
TEST_F(MediaTypeTest, AnOrderOfAUsersOwnMediaTypeIsOrderedStock) {
  const struct Case {
    int iOrderCount;
    bool fOwnType;
    // The number of the user's own type is known only once the rig has defined it, so the table
    // uses unspecified as a marker that the comparison below replaces.
    DM::tagValueEnum eEffective;  // unspecified: the user's own type
    int iOrderCountAfter;
  } kaCases[] = {{2, true, DM::VAL_MEDIA_TYPE_ORDERED_STOCK, 2},
                 {0, true, DM::VAL_UNSPECIFIED, 0},
                 {2, false, DM::VAL_MEDIA_TYPE_STATIONERY, -1}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(std::to_string(c.iOrderCount) + (c.fOwnType ? " own type" : " stationery"));
    MediaTypeRig oRig(m_oLoader, kaEveryKind);
    // Defines the keyword as a new value of the media type feature in this rig's capabilities. The
    // check below makes sure that it got a generated id and not that of a predefined type.
    const ValueId koOwn = oRig.m_oModel.m_oCapabilities.GetOrDefineValue(FeatureId(DM::FEAT_MEDIA_TYPE),
                                                                         CXString(u"my-own-stock"), nullptr);
    ASSERT_TRUE(koOwn.IsDynamicallyGeneratedAttributeId());
    // The value is added to the job's media type alone and before the start. The effective type is
    // not extended, yet the row with a count of 0 expects the own type there.
    oRig.m_oModel.m_oCapabilities.AddOptionsCapability(oRig.Member(DM::FEAT_MEDIA_TYPE), {koOwn}, true);
    oRig.Start();
    oRig.SetInteger(DM::FEAT_MEDIA_ORDER_COUNT, c.iOrderCount);
    oRig.Set(DM::FEAT_MEDIA_TYPE, c.fOwnType ? koOwn.GetValueEnum() : DM::VAL_MEDIA_TYPE_STATIONERY);
    EXPECT_EQ(oRig.Effective(), c.eEffective == DM::VAL_UNSPECIFIED ? koOwn.GetValueEnum() : c.eEffective);
    EXPECT_EQ(oRig.Integer(DM::FEAT_MEDIA_ORDER_COUNT), c.iOrderCountAfter);
  }
}

TEST_F(MediaTypeTest, ARequiredEffectiveTypeTakesItsDefaultForATypeItDoesNotOffer) {
  MediaTypeRig oRig(m_oLoader, {6800, 6822});  // no heavyweight stationery
  // This list and the default below have to be set before Start, because Start is where the
  // handler integrates them.
  capabilitiestests::ListFor(oRig.m_oModel.Capabilities(), oRig.m_oEffective, DM::CAPTYPE_REQUIRED_FEATURES,
                             {175});
  oRig.m_oIntegrator.GetDefaultSettings()
      .GetOptionFeatureFromContext(oRig.EffectiveType())
      .SetValue(ValueId(DM::VAL_MEDIA_TYPE_CARDSTOCK), true, false);
  oRig.Start();
  // Stationery at 95 would be heavyweight stationery if the printer offered it. Since it does not
  // and the effective type is required, the default set above, cardstock, has to appear.
  oRig.SetInteger(DM::FEAT_MEDIA_WEIGHT_METRIC, 95);
  oRig.Set(DM::FEAT_MEDIA_TYPE, DM::VAL_MEDIA_TYPE_STATIONERY);
  EXPECT_EQ(oRig.Effective(), DM::VAL_MEDIA_TYPE_CARDSTOCK);
}

TEST_F(MediaTypeTest, UntilTheStartUpEndsEvenAChosenEffectiveTypeIsDerivedFromTheAttributes) {
  for (const bool kfStartUpEnded : {false, true}) {
    SCOPED_TRACE(kfStartUpEnded ? "after the start-up" : "in the start-up");
    MediaTypeRig oRig(m_oLoader, kaEveryKind);
    oRig.Start(kfStartUpEnded);
    // In the start-up the choice does not last: no attribute is set, so deriving gives unspecified
    // again and the job's type stays unspecified too. After the start-up the same change writes
    // stationery to the job and cardstock remains effective.
    oRig.Set(oRig.EffectiveType(), DM::VAL_MEDIA_TYPE_CARDSTOCK);
    EXPECT_EQ(oRig.Get(DM::FEAT_MEDIA_TYPE), kfStartUpEnded ? DM::VAL_MEDIA_TYPE_STATIONERY : DM::VAL_UNSPECIFIED);
    EXPECT_EQ(oRig.Effective(), kfStartUpEnded ? DM::VAL_MEDIA_TYPE_CARDSTOCK : DM::VAL_UNSPECIFIED);
  }
}

TEST_F(MediaTypeTest, AttributesOfTheEffectiveCollectionAreNotGatheredThoseOfTheJobAre) {
  for (const bool kfInEffective : {true, false}) {
    SCOPED_TRACE(kfInEffective ? "effective" : "job");
    MediaTypeRig oRig(m_oLoader, kaEveryKind);
    oRig.Start();
    oRig.Set(DM::FEAT_MEDIA_TYPE, DM::VAL_MEDIA_TYPE_STATIONERY);
    // Fixes the starting point, so that the last check shows the effect of the weight alone.
    ASSERT_EQ(oRig.Effective(), DM::VAL_MEDIA_TYPE_STATIONERY);
    const SettingIdentifier koWeight(kfInEffective ? oRig.m_oEffective : oRig.m_oAttributes,
                                     DM::FEAT_MEDIA_WEIGHT_METRIC);
    // The same 219 goes to one of the two collections. In the job's it turns stationery into
    // cardstock, in the effective one it must change nothing, or the handler would derive from its
    // own output.
    oRig.m_oModel.GetIntegerFeature(koWeight).SetValue(219);
    EXPECT_EQ(oRig.Effective(), kfInEffective ? DM::VAL_MEDIA_TYPE_STATIONERY : DM::VAL_MEDIA_TYPE_CARDSTOCK);
  }
}

TEST_F(MediaTypeTest, AMediaTypeNoRowNamesIsReportedAndWrittenAsItIs) {
  MediaTypeRig oRig(m_oLoader, {6800, 6824});  // thick-cardstock
  oRig.Start();
  oRig.SetInteger(DM::FEAT_MEDIA_ORDER_COUNT, 3);
  oRig.Set(oRig.EffectiveType(), DM::VAL_MEDIA_TYPE_THICK_CARDSTOCK);
  // The handler expects a type without a row to be a generated one. This type is predefined, so
  // that check fails once. The report is found by the text of the expression, which has to stay in
  // step with the handler's source.
  EXPECT_EQ(recordedreports::CountReports(
                u"ValueId(eMediaTypeEffectiveOption).IsDynamicallyGeneratedAttributeId()"),
            1u);
  // With no row to translate it, the type goes to the job unchanged, and the order count of 3 is
  // cleared as for a type that has a row.
  EXPECT_EQ(oRig.Get(DM::FEAT_MEDIA_TYPE), DM::VAL_MEDIA_TYPE_THICK_CARDSTOCK);
  EXPECT_EQ(oRig.Integer(DM::FEAT_MEDIA_ORDER_COUNT), -1);
}

// The rows of the writing rule name media types by number; their keywords
// are the value dictionary's.
TEST(MediaTypeWriteRowsTest, EveryRowNamesADistinctMediaTypeByItsKeyword) {
  struct Row {
    int32_t iEffective;
    const char16_t* pszKeyword;
    int32_t iType;
  };
// The included file holds calls of this macro, which therefore must be defined before the include.
// Each call becomes one initialiser with a trailing comma; the row, member and value arguments are
// dropped.
#define ORDAN_MEDIA_TYPE_WRITE_ROW(effective, keyword, row, type, member, value) {effective, keyword, type},
  const Row kaRows[] = {
#include "MediaTypeWriteRows.inc"
  };
#undef ORDAN_MEDIA_TYPE_WRITE_ROW
  // Pins the size of the table, so a row lost or added by mistake is noticed. An intended change
  // of the rows has to change this number too.
  EXPECT_EQ(std::size(kaRows), 239u);
  std::set<int32_t> setSeen;
  for (const Row& r : kaRows) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(r.pszKeyword)));
    // Inserting a number already in the set returns false, so a second row for the same effective
    // type fails here under its keyword.
    EXPECT_TRUE(setSeen.insert(r.iEffective).second);
    // Looks the keyword up among the values of the media type feature. A row whose number and
    // keyword belong to different types fails on the next line.
    const ValueId koByKeyword(FeatureId(DM::FEAT_MEDIA_TYPE), CXString(r.pszKeyword));
    EXPECT_EQ(koByKeyword.GetValueEnum(), r.iEffective);
  }
}

}  // namespace
}  // namespace mediatests
