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
#include "DataModelVocabulary.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "MediaCoatingChangedSettingsHandler.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"

namespace {

namespace DM = DataModelIds;
using capabilitiestests::CapabilitiesTestModel;

// Turns values into plain numbers that the test framework can compare and print. The order is
// kept, so a comparison also checks the order in which values are offered; an empty list gives an
// empty result.
std::vector<int32_t> Numbers(const std::vector<ValueId>& krv) {
  std::vector<int32_t> v;
  for (const ValueId& kro : krv) v.push_back(kro.GetValueEnum());
  return v;
}

// A model whose job and front cover hold a media collection; the handlers
// are started on it as the model starts its data sources.
class CoatingRig {
 public:
  // The members decide which settings each media collection supports. The default media types
  // include a glossy cardstock, on which the watching of the front coating depends; a test that
  // wants it unwatched passes its own types.
  explicit CoatingRig(std::initializer_list<int32_t> kaMediaColMembers,
                      std::initializer_list<int32_t> kaMediaTypes = {DM::VAL_MEDIA_TYPE_STATIONERY,
                                                                     DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY}) {
    // The capabilities handler is registered before any capability is added, so that it hears the
    // additions below. The synchronisation only integrates its source data here;
    // StartCurrentSettings registers it for changes of the settings.
    m_oCapabilitiesHandler.RegisterForIntegrateSourceDataChanges(m_oModel);
    m_oCapabilitiesHandler.IntegrateSourceData(m_oIntegrator);
    m_oSynchronisation.IntegrateSourceData(m_oIntegrator);
    ICapabilitiesIntegrator& ro = m_oModel.m_oCapabilities;
    // Supports the product identifier at the job, which the test of the default coating sets to
    // choose a product.
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(),
                                            FeatureIdList({DM::FEAT_PRINTER_PRODUCT_UID}), true);
    for (const SettingIdentifier& kroContext :
         {SettingIdentifier(), SettingIdentifier(DM::FEAT_COVER_FRONT)}) {
      const SettingIdentifier koMediaCol(kroContext, DM::FEAT_MEDIA_COL);
      FeatureIdList oMembers;
      // The lists carry plain int32_t so that features and values can share one parameter type;
      // the feature list wants the enum, hence the cast.
      for (int32_t i : kaMediaColMembers) oMembers.AddFeature(static_cast<DM::tagFeatureEnum>(i));
      ro.AddListOfFeaturesSupportedCapability(koMediaCol, oMembers, true);
      // Both sides get their options even when the member list leaves one out. What counts is
      // therefore the support of the setting: with the front alone as a member, the back still has
      // four options here, yet two-sided must not be offered.
      ro.AddOptionsCapability(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_FRONT_COATING), Coatings(), false);
      ro.AddOptionsCapability(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_BACK_COATING), Coatings(), false);
      ro.AddOptionsCapability(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_TYPE),
                              capabilitiestests::Values(kaMediaTypes), false);
    }
    // Making the collections supported is the change the capabilities handler hears of.
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(),
                                            FeatureIdList({DM::FEAT_MEDIA_COL, DM::FEAT_COVER_FRONT}), true);
    // The cover's own collection has to be supported below the cover; the line above supports only
    // the cover itself and the job's collection.
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_COVER_FRONT),
                                            FeatureIdList({DM::FEAT_MEDIA_COL}), true);
    // Delivers the changes collected so far, so that the simple form is in place when the
    // constructor returns.
    m_oModel.m_oFeatureChanges.NotifyObservers();
  }
  // Kept apart from the constructor so that a test can first change the offered coatings or the
  // product. A test that skips this call exercises the capabilities alone.
  void StartCurrentSettings() {
    m_oSynchronisation.RegisterForCurrentSettingsChanges(m_oModel);
    m_oSynchronisation.UpdateCurrentSettings(m_oModel);
  }
  // The front coating's values serve for the front, the back and the simple coating alike, so one
  // value can be compared across the three settings. Tests also compare this list in order.
  static std::vector<ValueId> Coatings() {
    return capabilitiestests::Values({DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_FRONT_COATING_GLOSSY, DM::VAL_MEDIA_FRONT_COATING_MATTE, DM::VAL_MEDIA_FRONT_COATING_TREATED});
  }
  // Builds the path context, media-col, member. With the empty identifier, which is the job, that
  // is just media-col and the member.
  static SettingIdentifier Member(const SettingIdentifier& kroContext, DM::tagFeatureEnum e) {
    return SettingIdentifier(kroContext, DM::FEAT_MEDIA_COL, e);
  }
  // Sends no notification of its own: outside a mass set the synchronisation has run when this
  // returns, and the tests read the results on the next line.
  void Set(const SettingIdentifier& kro, DM::tagValueEnum e) {
    m_oModel.GetOptionFeature(kro).SetValue(ValueId(e), true, false);
  }
  // The tests expect VAL_UNSPECIFIED from this for a setting that isn't specified, so one
  // comparison covers both the value and its absence.
  DM::tagValueEnum Get(const SettingIdentifier& kro) {
    return m_oModel.GetOptionFeature(kro).GetValue().GetValueEnum();
  }
  bool IsSpecified(const SettingIdentifier& kro) { return m_oModel.GetOptionFeature(kro).IsSpecified(); }

  // Must stay the first member, since the integrator takes a reference to it on construction and
  // the handlers registered with it should be destroyed before it.
  CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
  CoatingCapabilitiesHandler m_oCapabilitiesHandler;
  MediaCoatingChangedSettingsHandler m_oSynchronisation;
};

// The full set from which the capabilities handler can derive both simple settings, giving a
// collection all four coating settings. As a namespace-scope constant its array lives for the
// whole program, so copies of the list stay valid.
constexpr std::initializer_list<int32_t> kaBothCoatings = {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_FRONT_COATING,
                                                           DM::FEAT_MEDIA_BACK_COATING};

// Each row is checked in the job and on the front cover. Both sides give uncoated, one-sided and
// two-sided; the front alone gives the first two; with no side coating neither simple setting
// appears.
TEST(CoatingCapabilitiesHandlerTest, TheSimpleFormIsOfferedWhereTheSideCoatingsAreSupported) {
  const struct Case {
    const char* pszName;
    std::initializer_list<int32_t> kaMembers;
    std::vector<int32_t> vSidesCoated;  // none: kvnd-media-sides-coated is not supported
  } kaCases[] = {
      {"front and back", kaBothCoatings, {DM::VAL_MEDIA_SIDES_COATED_UNCOATED, DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED, DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED}},
      {"front only",
       {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_FRONT_COATING},
       {DM::VAL_MEDIA_SIDES_COATED_UNCOATED, DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED}},
      {"no coating", {DM::FEAT_MEDIA_TYPE}, {}},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    CoatingRig oRig(c.kaMembers);
    ICapabilitiesIntegrator& ro = oRig.m_oModel.m_oCapabilities;
    for (const SettingIdentifier& kroContext :
         {SettingIdentifier(), SettingIdentifier(DM::FEAT_COVER_FRONT)}) {
      const SettingIdentifier koSides = CoatingRig::Member(kroContext, DM::FEAT_MEDIA_SIDES_COATED);
      const SettingIdentifier koCoating = CoatingRig::Member(kroContext, DM::FEAT_MEDIA_COATING);
      // The two simple settings must come and go together, so an empty expected list stands for
      // both being unsupported.
      EXPECT_EQ(ro.IsSupported(koSides, true, true), !c.vSidesCoated.empty());
      EXPECT_EQ(ro.IsSupported(koCoating, true, true), !c.vSidesCoated.empty());
      // Without support there are no values to compare.
      if (c.vSidesCoated.empty()) continue;
      std::vector<ValueId> vValues;
      // The same vector is passed again for the coating below, so the comparison there holds only
      // if the call replaces what the vector contained.
      ro.GetSupportedValues(koSides, vValues);
      EXPECT_EQ(Numbers(vValues), c.vSidesCoated);
      ro.GetSupportedValues(koCoating, vValues);
      EXPECT_EQ(Numbers(vValues), Numbers(CoatingRig::Coatings()));
    }
  }
}

// The rig starts without any side coating, and the loop then adds a front coating to each of the
// two copies. In the job's own collection that same front coating would bring the simple form.
TEST(CoatingCapabilitiesHandlerTest, TheEffectiveAndApplicationCollectionsGetNoCoatingCapabilities) {
  CoatingRig oRig({DM::FEAT_MEDIA_TYPE});
  ICapabilitiesIntegrator& ro = oRig.m_oModel.m_oCapabilities;
  for (DM::tagFeatureEnum eCopy : {DM::FEAT_EFFECTIVE_COL, DM::FEAT_APPLICATION_COL}) {
    SCOPED_TRACE(eCopy);
    const SettingIdentifier koCopy(eCopy);
    const SettingIdentifier koMediaCol(koCopy, DM::FEAT_MEDIA_COL);
    // Built from the inside out, as in the rig: the members are listed before the collection above
    // them becomes supported, so they are there when the handler hears of it.
    ro.AddListOfFeaturesSupportedCapability(koMediaCol, FeatureIdList({DM::FEAT_MEDIA_FRONT_COATING}), true);
    ro.AddListOfFeaturesSupportedCapability(SettingIdentifier(), FeatureIdList({eCopy}), true);
    ro.AddListOfFeaturesSupportedCapability(koCopy, FeatureIdList({DM::FEAT_MEDIA_COL}), true);
    oRig.m_oModel.m_oFeatureChanges.NotifyObservers();
    // Shows that the front coating really is supported there; without this, the two checks below
    // could pass just because the whole collection was unsupported.
    EXPECT_TRUE(ro.IsSupported(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_FRONT_COATING), true, true));
    EXPECT_FALSE(ro.IsSupported(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_SIDES_COATED), true, true));
    EXPECT_FALSE(ro.IsSupported(SettingIdentifier(koMediaCol, DM::FEAT_MEDIA_COATING), true, true));
  }
}

// One user change in a collection whose four coating settings are supported,
// and what the synchronisation leaves.
struct CoatingStep {
  const char* pszName;
  std::vector<std::pair<DM::tagFeatureEnum, DM::tagValueEnum>> vBefore;  // set before, each synchronised
  DM::tagFeatureEnum eChanged;
  // VAL_UNSPECIFIED is allowed here and takes the setting's value away, as the last row does with
  // the sides.
  DM::tagValueEnum eChangedTo;
  DM::tagValueEnum eSides, eCoating, eFront, eBack;  // expected; unspecified: not specified
};

// The rows run in both directions. From the simple form: coating GLOSSY, then sides ONE_SIDED,
// gives front GLOSSY and back NONE. From the sides: front MATTE, then back NONE, gives ONE_SIDED
// with coating MATTE. Uncoated keeps the simple coating, so GLOSSY remains while both sides are
// NONE. Rows that never set a coating still expect GLOSSY, the default for these options.
const CoatingStep kaCoatingSteps[] = {
    {"two-sided glossy",
     {{DM::FEAT_MEDIA_COATING, DM::VAL_MEDIA_FRONT_COATING_GLOSSY}},
     DM::FEAT_MEDIA_SIDES_COATED,
     DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED,
     DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED,
     DM::VAL_MEDIA_FRONT_COATING_GLOSSY,
     DM::VAL_MEDIA_FRONT_COATING_GLOSSY,
     DM::VAL_MEDIA_FRONT_COATING_GLOSSY},
    {"one-sided glossy",
     {{DM::FEAT_MEDIA_COATING, DM::VAL_MEDIA_FRONT_COATING_GLOSSY}},
     DM::FEAT_MEDIA_SIDES_COATED,
     DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED,
     DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED,
     DM::VAL_MEDIA_FRONT_COATING_GLOSSY,
     DM::VAL_MEDIA_FRONT_COATING_GLOSSY,
     DM::VAL_MEDIA_FRONT_COATING_NONE},
    {"uncoated",
     {{DM::FEAT_MEDIA_COATING, DM::VAL_MEDIA_FRONT_COATING_GLOSSY}},
     DM::FEAT_MEDIA_SIDES_COATED,
     DM::VAL_MEDIA_SIDES_COATED_UNCOATED,
     DM::VAL_MEDIA_SIDES_COATED_UNCOATED,
     DM::VAL_MEDIA_FRONT_COATING_GLOSSY,
     DM::VAL_MEDIA_FRONT_COATING_NONE,
     DM::VAL_MEDIA_FRONT_COATING_NONE},
    {"front matte, then back none",
     {{DM::FEAT_MEDIA_FRONT_COATING, DM::VAL_MEDIA_FRONT_COATING_MATTE}},
     DM::FEAT_MEDIA_BACK_COATING,
     DM::VAL_MEDIA_FRONT_COATING_NONE,
     DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED,
     DM::VAL_MEDIA_FRONT_COATING_MATTE,
     DM::VAL_MEDIA_FRONT_COATING_MATTE,
     DM::VAL_MEDIA_FRONT_COATING_NONE},
    {"back matte after front matte",
     {{DM::FEAT_MEDIA_BACK_COATING, DM::VAL_MEDIA_FRONT_COATING_NONE}, {DM::FEAT_MEDIA_FRONT_COATING, DM::VAL_MEDIA_FRONT_COATING_MATTE}},
     DM::FEAT_MEDIA_BACK_COATING,
     DM::VAL_MEDIA_FRONT_COATING_MATTE,
     DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED,
     DM::VAL_MEDIA_FRONT_COATING_MATTE,
     DM::VAL_MEDIA_FRONT_COATING_MATTE,
     DM::VAL_MEDIA_FRONT_COATING_MATTE},
    {"front none",
     {},
     DM::FEAT_MEDIA_FRONT_COATING,
     DM::VAL_MEDIA_FRONT_COATING_NONE,
     DM::VAL_MEDIA_SIDES_COATED_UNCOATED,
     DM::VAL_MEDIA_FRONT_COATING_GLOSSY,
     DM::VAL_MEDIA_FRONT_COATING_NONE,
     DM::VAL_MEDIA_FRONT_COATING_NONE},
    // Marking the sides unspecified reaches the handler as a change of the
    // sides, which unspecifies both side coatings again.
    {"back none alone",
     {},
     DM::FEAT_MEDIA_BACK_COATING,
     DM::VAL_MEDIA_FRONT_COATING_NONE,
     DM::VAL_UNSPECIFIED,
     DM::VAL_MEDIA_FRONT_COATING_GLOSSY,
     DM::VAL_UNSPECIFIED,
     DM::VAL_UNSPECIFIED},
    {"coating changed while two-sided",
     {{DM::FEAT_MEDIA_COATING, DM::VAL_MEDIA_FRONT_COATING_GLOSSY}, {DM::FEAT_MEDIA_SIDES_COATED, DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED}},
     DM::FEAT_MEDIA_COATING,
     DM::VAL_MEDIA_FRONT_COATING_MATTE,
     DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED,
     DM::VAL_MEDIA_FRONT_COATING_MATTE,
     DM::VAL_MEDIA_FRONT_COATING_MATTE,
     DM::VAL_MEDIA_FRONT_COATING_MATTE},
    {"coating changed while uncoated",
     {{DM::FEAT_MEDIA_COATING, DM::VAL_MEDIA_FRONT_COATING_GLOSSY}, {DM::FEAT_MEDIA_SIDES_COATED, DM::VAL_MEDIA_SIDES_COATED_UNCOATED}},
     DM::FEAT_MEDIA_COATING,
     DM::VAL_MEDIA_FRONT_COATING_MATTE,
     DM::VAL_MEDIA_SIDES_COATED_UNCOATED,
     DM::VAL_MEDIA_FRONT_COATING_MATTE,
     DM::VAL_MEDIA_FRONT_COATING_NONE,
     DM::VAL_MEDIA_FRONT_COATING_NONE},
    {"sides unspecified",
     {{DM::FEAT_MEDIA_COATING, DM::VAL_MEDIA_FRONT_COATING_GLOSSY}, {DM::FEAT_MEDIA_SIDES_COATED, DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED}},
     DM::FEAT_MEDIA_SIDES_COATED,
     DM::VAL_UNSPECIFIED,
     DM::VAL_UNSPECIFIED,
     DM::VAL_MEDIA_FRONT_COATING_GLOSSY,
     DM::VAL_UNSPECIFIED,
     DM::VAL_UNSPECIFIED},
};

// Runs each row in the job and on the cover with a new rig, so that no specified setting carries
// over from one row to the next.
TEST(MediaCoatingChangedSettingsHandlerTest, TheFormThatChangedWinsInEveryMediaCollection) {
  for (const SettingIdentifier& kroContext : {SettingIdentifier(), SettingIdentifier(DM::FEAT_COVER_FRONT)}) {
    for (const CoatingStep& s : kaCoatingSteps) {
      // The context is part of the trace because the same row name occurs once for each.
      SCOPED_TRACE(std::string(s.pszName) + (kroContext.IsFeatJob() ? " (job)" : " (front cover)"));
      CoatingRig oRig(kaBothCoatings);
      oRig.StartCurrentSettings();
      // The earlier values go in one at a time, so the final change meets a state that the handler
      // itself has produced, not four raw values.
      for (const auto& krBefore : s.vBefore) oRig.Set(CoatingRig::Member(kroContext, krBefore.first), krBefore.second);
      oRig.Set(CoatingRig::Member(kroContext, s.eChanged), s.eChangedTo);
      // All four settings are read, including the changed one, so a handler that overwrites the
      // user's own choice is noticed too.
      EXPECT_EQ(oRig.Get(CoatingRig::Member(kroContext, DM::FEAT_MEDIA_SIDES_COATED)), s.eSides);
      EXPECT_EQ(oRig.Get(CoatingRig::Member(kroContext, DM::FEAT_MEDIA_COATING)), s.eCoating);
      EXPECT_EQ(oRig.Get(CoatingRig::Member(kroContext, DM::FEAT_MEDIA_FRONT_COATING)), s.eFront);
      EXPECT_EQ(oRig.Get(CoatingRig::Member(kroContext, DM::FEAT_MEDIA_BACK_COATING)), s.eBack);
    }
  }
}

// Both sides arrive in one batch, so the handler has to work from the two current values. Front
// MATTE with back NONE must give ONE_SIDED and MATTE, the same as when they are set one after the
// other, and the back must not be filled from the front.
TEST(MediaCoatingChangedSettingsHandlerTest, FrontAndBackChangedTogetherGiveTheSidesAndTheCoating) {
  CoatingRig oRig(kaBothCoatings);
  oRig.StartCurrentSettings();
  oRig.m_oModel.BeginMassSet();
  oRig.Set(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_FRONT_COATING), DM::VAL_MEDIA_FRONT_COATING_MATTE);
  oRig.Set(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_BACK_COATING), DM::VAL_MEDIA_FRONT_COATING_NONE);
  oRig.m_oModel.EndMassSet();
  EXPECT_EQ(oRig.Get(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_SIDES_COATED)),
            DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED);
  EXPECT_EQ(oRig.Get(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_COATING)), DM::VAL_MEDIA_FRONT_COATING_MATTE);
  EXPECT_EQ(oRig.Get(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_FRONT_COATING)), DM::VAL_MEDIA_FRONT_COATING_MATTE);
  EXPECT_EQ(oRig.Get(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_BACK_COATING)),
            DM::VAL_MEDIA_FRONT_COATING_NONE);
}

// Setting two-sided with no coating chosen makes the handler pick one. Glossy wins if offered,
// except for the configured product, which gets treated; treated is next if glossy isn't offered;
// otherwise the coating stays unspecified.
TEST(MediaCoatingChangedSettingsHandlerTest, AnUnsetCoatingTakesTheDefaultThatTheJobsCoatingOffers) {
  const SettingIdentifier koSides = CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_SIDES_COATED);
  const SettingIdentifier koCoating = CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_COATING);
  const SettingIdentifier koFront = CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_FRONT_COATING);
  const SettingIdentifier koBack = CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_BACK_COATING);
  // Taken from the configuration and not written out, so the row follows the configured code if
  // that changes.
  const CXString kcsTreatedCode = ConfiguredProductCodes::GetCodes(ConfiguredProductCodes::COATING_DEFAULT_TREATED);
  // Stops the test unless exactly one four-character code is there, as the row below uses the
  // whole text as a product. The string must also outlive the table, which keeps a pointer into
  // it.
  ASSERT_EQ(kcsTreatedCode.GetLength(), 4);
  const struct Case {
    const char* pszName;
    std::vector<int32_t> vOffered;  // the job's coating values
    const char16_t* pszProduct;
    // False only where no coating is offered at all. In the "neither" row a default is written,
    // but its value is unspecified, so the setting counts as unspecified there as well.
    bool fCoatingWritten;
    DM::tagValueEnum eCoating;  // the default written, and the side coatings of "two-sided"
  } kaCases[] = {
      {"glossy and treated offered",
       {DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_FRONT_COATING_GLOSSY, DM::VAL_MEDIA_FRONT_COATING_TREATED},
       u"S5K0",
       true,
       DM::VAL_MEDIA_FRONT_COATING_GLOSSY},
      {"the configured product",
       {DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_FRONT_COATING_GLOSSY, DM::VAL_MEDIA_FRONT_COATING_TREATED},
       kcsTreatedCode.GetLpcwstr(),
       true,
       DM::VAL_MEDIA_FRONT_COATING_TREATED},
      {"treated without glossy", {DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_FRONT_COATING_TREATED}, u"S5K0", true, DM::VAL_MEDIA_FRONT_COATING_TREATED},
      {"neither", {DM::VAL_MEDIA_FRONT_COATING_NONE, DM::VAL_MEDIA_FRONT_COATING_MATTE}, u"S5K0", true, DM::VAL_UNSPECIFIED},
      {"none offered", {}, u"S5K0", false, DM::VAL_UNSPECIFIED},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    CoatingRig oRig(kaBothCoatings);
    std::vector<ValueId> vOffered;
    for (int32_t i : c.vOffered) vOffered.emplace_back(static_cast<DM::tagValueEnum>(i));
    // Takes the place of the four coatings that the capabilities handler offered for the job. This
    // and the product are set before the synchronisation starts, so it meets them from the
    // beginning.
    oRig.m_oModel.m_oCapabilities.AddOptionsCapability(koCoating, vOffered, false);
    oRig.m_oModel.GetStringFeature(SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID))
        .SetValue(CXString(c.pszProduct));
    oRig.StartCurrentSettings();
    // The only user change in the test. For glossy and treated with the product S5K0 it must leave
    // GLOSSY in the coating, the front and the back.
    oRig.Set(koSides, DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED);
    EXPECT_EQ(oRig.Get(koCoating), c.eCoating);
    // Needs both conditions: a default must have been written, and it must be a real value.
    EXPECT_EQ(oRig.IsSpecified(koCoating), c.fCoatingWritten && c.eCoating != DM::VAL_UNSPECIFIED);
    EXPECT_EQ(oRig.Get(koFront), c.eCoating);
    EXPECT_EQ(oRig.Get(koBack), c.eCoating);
  }
}

// The default is given only where all four settings are supported. Synchronising from a coating
// that is already set has no such condition, which the last step shows.
TEST(MediaCoatingChangedSettingsHandlerTest, ACollectionWithoutAllFourCoatingSettingsGetsNoDefaultNorSynchronisation) {
  CoatingRig oRig(
      {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_FRONT_COATING});  // no back coating: two-sided is not offered
  const SettingIdentifier koFront = CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_FRONT_COATING);
  oRig.StartCurrentSettings();
  // One-sided is among the values offered for a front coating alone, so the change itself is
  // valid. With no coating set and no default given, there is nothing to put on the front.
  oRig.Set(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_SIDES_COATED), DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED);
  EXPECT_FALSE(oRig.IsSpecified(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_COATING)));
  EXPECT_FALSE(oRig.IsSpecified(koFront));
  // With a coating set, the collection is brought into step all the same.
  oRig.Set(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_COATING), DM::VAL_MEDIA_FRONT_COATING_MATTE);
  EXPECT_EQ(oRig.Get(koFront), DM::VAL_MEDIA_FRONT_COATING_MATTE);
}

// The media types on offer decide whether a change of the front coating is heard; the back coating
// is heard either way.
TEST(MediaCoatingChangedSettingsHandlerTest, WithoutGlossyCardstockOnlyTheFrontCoatingGoesUnwatched) {
  for (bool fGlossyCardstock : {true, false}) {
    SCOPED_TRACE(fGlossyCardstock);
    // Heavyweight glossy cardstock is enough for the front to be watched; plain cardstock and
    // stationery aren't. The temporary lists last until the constructor returns, and it doesn't
    // keep them.
    CoatingRig oRig(kaBothCoatings,
                    fGlossyCardstock
                        ? std::initializer_list<int32_t>{DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY}
                        : std::initializer_list<int32_t>{DM::VAL_MEDIA_TYPE_STATIONERY, DM::VAL_MEDIA_TYPE_CARDSTOCK});
    const SettingIdentifier koSides =
        CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_SIDES_COATED);
    oRig.StartCurrentSettings();
    // Sets the coating while the sides are still unspecified, so that any sides value seen below
    // comes from the side coatings.
    oRig.Set(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_COATING), DM::VAL_MEDIA_FRONT_COATING_GLOSSY);
    oRig.Set(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_FRONT_COATING), DM::VAL_MEDIA_FRONT_COATING_MATTE);
    // When the front is heard, MATTE on it with no back set counts as two-sided. When it isn't,
    // the sides stay unspecified although the front now holds MATTE.
    EXPECT_EQ(oRig.Get(koSides), fGlossyCardstock ? DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED : DM::VAL_UNSPECIFIED);
    // The back coating is still heard, and takes the front coating as it stands.
    oRig.Set(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_BACK_COATING), DM::VAL_MEDIA_FRONT_COATING_NONE);
    // Both variants end alike: front MATTE and back NONE are one-sided, and the coating follows
    // the front, replacing the GLOSSY set earlier.
    EXPECT_EQ(oRig.Get(koSides), DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED);
    EXPECT_EQ(oRig.Get(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_COATING)), DM::VAL_MEDIA_FRONT_COATING_MATTE);
  }
}

// Gives the tests below the recording of reports, which the plain tests above do without.
class MediaCoatingReportsTest : public recordedreports::RecordingTest {};

TEST_F(MediaCoatingReportsTest, AnUnknownSidesValueIsReportedAndChangesNothing) {
  CoatingRig oRig(kaBothCoatings);
  oRig.StartCurrentSettings();
  const SettingIdentifier koFront = CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_FRONT_COATING);
  // With GLOSSY set, a sides value that the handler knows would have written to the front coating.
  // The front staying unspecified is therefore a real sign that nothing was changed.
  oRig.Set(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_COATING), DM::VAL_MEDIA_FRONT_COATING_GLOSSY);
  // A value of the sides coated that a later data source may define.
  const ValueId koHalfCoated = oRig.m_oModel.m_oCapabilities.GetOrDefineValue(
      FeatureId(DM::FEAT_MEDIA_SIDES_COATED), CXString(u"half"), nullptr);
  // Drops whatever set-up and the definition of the new value may have reported, so the count
  // covers the change alone.
  recordedreports::ClearReports();
  // Goes to the model directly because the rig's Set takes an enum constant, and the new value
  // exists only as a ValueId.
  oRig.m_oModel.GetOptionFeature(CoatingRig::Member(SettingIdentifier(), DM::FEAT_MEDIA_SIDES_COATED))
      .SetValue(koHalfCoated, true, false);
  // Expects exactly one report, so a change handled twice would fail here as well.
  EXPECT_EQ(recordedreports::CountReports(u"that it doesn't recognize"), 1u);
  EXPECT_FALSE(oRig.IsSpecified(koFront));
  // A missing identifier is reported under the handler's own name.
  recordedreports::ClearReports();
  EXPECT_FALSE(MediaCoatingChangedSettingsHandler::IsChangedFeatureUsable(nullptr));
  EXPECT_EQ(recordedreports::CountReports(u"MediaCoatingChangedSettingsHandler::IsChangedFeatureUsable"), 1u);
}

// The rule depends on the path of the setting. A front coating is admitted in the job's collection
// but refused in the media database and in the effective collection, while the effective media
// type and the effective collection as a whole are admitted.
TEST(MediaCoatingChangedSettingsHandlerTest, ChangesThatTheNamedPaperRuleDoesNotAdmitAreLeftAlone) {
  const struct Case {
    SettingIdentifier oSetting;
    bool fUsable;
  } kaCases[] = {
      {SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_FRONT_COATING), true},
      {SettingIdentifier(DM::FEAT_MEDIA_COL_DATABASE, 0u, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_FRONT_COATING),
       false},
      {SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_FRONT_COATING),
       false},
      {SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), true},
      {SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL), true},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(c.oSetting));
    // Static and given a pointer, so the rule can be asked without a model or a started handler.
    EXPECT_EQ(MediaCoatingChangedSettingsHandler::IsChangedFeatureUsable(&c.oSetting), c.fUsable);
  }
}

}  // namespace
