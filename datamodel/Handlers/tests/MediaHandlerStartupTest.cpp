// What the media handler contributes while a model starts: the saved custom
// sizes and Mixed_Sizes as media sizes, the media features of the
// application and effective collections, the custom-size ranges and units,
// the region's paper as the default, and the media attributes it keeps in
// step with the printer's media types.
#include <algorithm>
#include <string>
#include <vector>

#include "DimensionFeatureRef.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandlerFixture.h"
#include "PageSizeDictionary.h"

namespace DM = DataModelIds;

namespace mediatests {
namespace {

using capabilitiestests::Support;

// Flattens the ids to plain numbers so that a whole list can be compared in one EXPECT_EQ and a
// mismatch prints as numbers. Order and duplicates are kept, so every comparison made through this
// helper is sensitive to both.
std::vector<int32_t> Numbers(const std::vector<ValueId>& krv) {
  std::vector<int32_t> v;
  for (const ValueId& kro : krv) v.push_back(kro.GetValueEnum());
  return v;
}

using StartupTest = MediaHandlerFixture;

// Runs the integration against a media-size option list that already holds two values and checks
// the complete list afterwards. The custom part of the expected list is read back from the
// dictionary, so the test fixes the position of the custom sizes and their agreement with the
// dictionary, not a particular sort order.
TEST_F(StartupTest, SavedCustomSizesFollowTheOptionsValuesInDictionaryOrderThenMixedSizes) {
  const SettingIdentifier koSizes(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  const struct Case {
    const char* pszWhat;
    std::vector<const char16_t*> vSaved;
  } kaCases[] = {{"no custom size", {}}, {"three custom sizes", {u"Gamma", u"Alpha", u"Beta"}}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    // The saved sizes belong to the user under this root, so each case needs a fresh one.
    // Otherwise the number of custom entries in the dictionary would depend on what ran before.
    ordantest::FreshPlatformRoot oRoot;  // a user of its own
    ASSERT_TRUE(oRoot.Enter("ordan-media-sizes", u"sizes-user", false));
    // The sizes are saved before the services and the handler are made, so they are already stored
    // when the dictionary is first asked for. The names are deliberately not in alphabetical
    // order.
    for (const char16_t* psz : c.vSaved) SaveCustomSize(psz, 100000, 200000, true);
    capabilitiestests::CapabilitiesTestModel oModel;
    MediaTestIntegrator oIntegrator(oModel);
    portiontests::ApplicationFeatureServicesDouble oServices;
    Support(oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_MEDIA_COL});
    Support(oModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_MEDIA_SIZE_OPTION});
    // Both values are in the list before the handler runs, which makes the test show that
    // integration appends to the offered sizes and neither replaces nor reorders them.
    oModel.m_oCapabilities.AddOptionsCapability(
        koSizes, {ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER), ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4)}, false);
    MediaHandler oHandler(m_oLoader, oModel, oModel.m_oFeatureChanges, &oServices);
    oHandler.IntegrateSourceData(oIntegrator);

    // With no saved size the expected list is Letter, A4, Mixed_Sizes. With three it has six
    // entries: Letter, A4, the three dictionary entries in their order, then Mixed_Sizes.
    std::vector<int32_t> vExpected{DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_ISO_A4};
    PageSizeDictionary* pDictionary = oServices.GetPageSizeDictionary(true);
    const PageSizeDictionary::EntryVector vCustom =
        pDictionary->GetPageSizeEntryRefs(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM);
    // The expected list is built from this same dictionary, so the count has to be pinned first.
    // If the dictionary had lost the saved sizes, both lists could shrink alike and the comparison
    // below would still pass.
    ASSERT_EQ(vCustom.size(), c.vSaved.size());
    for (const PageSizeDictionaryEntry* kp : vCustom) vExpected.push_back(kp->GetValueId().GetValueEnum());
    vExpected.push_back(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES);
    std::vector<ValueId> vSupported;
    oModel.m_oCapabilities.GetSupportedValues(koSizes, vSupported);
    EXPECT_EQ(Numbers(vSupported), vExpected);
    oRoot.Leave();
  }
}

// Integrates once per country and looks for the same paper in three places: two media collections
// in the default settings and one in the supplemental defaults. The size is checked both as an
// option value and as its width and length, since the two are stored as separate features and
// could drift apart.
TEST_F(StartupTest, TheRegionsPaperIsTheDefaultOfBothCollectionsAndOfTheSupplementalDefaults) {
  const struct Case {
    const char16_t* pszCountry;
    DM::tagValueEnum ePaper;
    // Letter is 8.5 by 11 inches: 8.5 times 25.4 mm is 215.9 mm, hence 215900, and 11 times 25.4
    // mm is 279.4 mm, hence 279400. A4 is 210 by 297 mm.
    int iWidth, iLength;  // thousandths of a millimetre
  } kaCases[] = {{u"1", DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, 215900, 279400},
                 {u"49", DM::VAL_MEDIA_SIZE_OPTION_ISO_A4, 210000, 297000}};
  for (const Case& c : kaCases) {
    SCOPED_TRACE(recordedreports::Narrow(CXString(c.pszCountry)));
    // The country has to be in place before IntegrateSourceData runs, because the default paper is
    // chosen during that call.
    UseCountry(c.pszCountry);
    capabilitiestests::CapabilitiesTestModel oModel;
    MediaTestIntegrator oIntegrator(oModel);
    MediaHandler oHandler(m_oLoader, oModel, oModel.m_oFeatureChanges, &m_oServices);
    oHandler.IntegrateSourceData(oIntegrator);

    // The defaults are read from the integrator, which collects them, and not from the current
    // settings of the model.
    const ListOfFeaturesRef oDefaults = oIntegrator.GetDefaultSettings();
    const ListOfFeaturesRef oSupplemental = oIntegrator.GetSupplementalDefaultSettings();
    struct Where {
      // Pairs a settings list with the path of its media collection, because the path differs by
      // list: the default settings hold it below the effective and application collections, the
      // supplemental ones directly at the root.
      const ListOfFeaturesRef* kpSettings;
      SettingIdentifier oMediaCol;
    } const kaWhere[] = {{&oDefaults, SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL)},
                         {&oDefaults, SettingIdentifier(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL)},
                         {&oSupplemental, SettingIdentifier(DM::FEAT_MEDIA_COL)}};
    for (const Where& w : kaWhere) {
      SCOPED_TRACE(capabilitiestests::FeaturePath(w.oMediaCol));
      EXPECT_EQ(
          w.kpSettings
              ->GetOptionFeatureFromContext(SettingIdentifier(w.oMediaCol, DM::FEAT_MEDIA_SIZE_OPTION))
              .GetValue()
              .GetValueEnum(),
          c.ePaper);
      // The results of both reads are checked as well as the values, so a dimension that was never
      // given a default fails at the read and not as a puzzling difference in the text comparison.
      Dimension oX, oY;
      EXPECT_TRUE(w.kpSettings
                      ->GetDimensionFeatureFromContext(SettingIdentifier(
                          SettingIdentifier(w.oMediaCol, DM::FEAT_MEDIA_SIZE), DM::FEAT_X_DIMENSION))
                      .GetValue(oX, DM::E_UNSUPPORTED_OK));
      EXPECT_TRUE(w.kpSettings
                      ->GetDimensionFeatureFromContext(SettingIdentifier(
                          SettingIdentifier(w.oMediaCol, DM::FEAT_MEDIA_SIZE), DM::FEAT_Y_DIMENSION))
                      .GetValue(oY, DM::E_UNSUPPORTED_OK));
      // Text gives the dimension as digits in thousandths of a millimetre, so an A4 width has to
      // read exactly "210000". Comparing text leaves no room for a rounding difference.
      EXPECT_EQ(portiontests::ApplicationFeatureServicesDouble::Text(oX), std::to_string(c.iWidth));
      EXPECT_EQ(portiontests::ApplicationFeatureServicesDouble::Text(oY), std::to_string(c.iLength));
    }
    // These two defaults sit at the top level of the settings, outside the media collections, and
    // are the same for both countries. That is why they are checked once per country and not once
    // per place.
    EXPECT_EQ(
        oDefaults.GetOptionFeature(FeatureId(DM::FEAT_HONOR_OUTPUT_SIZE)).GetValue().GetValueEnum(),
        DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE);
    EXPECT_EQ(oDefaults.GetOptionFeature(FeatureId(DM::FEAT_ANCHOR_POINT)).GetValue().GetValueEnum(),
              DM::VAL_ANCHOR_POINT_CENTER);
  }
}

// Checks what one integration adds to a model that offers only an effective media collection. The
// feature lists are compared exactly, so an extra feature fails the test just as a missing one
// does.
TEST_F(StartupTest, TheMediaCollectionsGetTheirFeaturesRangesAndUnits) {
  // The effective collection is the product's.
  Support(m_oModel.Capabilities(), SettingIdentifier(), {DM::FEAT_EFFECTIVE_COL});
  // The path is offered step by step from the root down: the effective collection, its media
  // collection, then the size option and units inside it.
  Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_EFFECTIVE_COL), {DM::FEAT_MEDIA_COL});
  Support(m_oModel.Capabilities(), SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL),
          {DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIZE_UNITS});
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  oHandler.IntegrateSourceData(m_oIntegrator);
  const SettingIdentifier koApplicationMediaCol(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL);
  const SettingIdentifier koEffectiveMediaCol(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
  const struct Case {
    SettingIdentifier oContext;
    DM::CapabilityTypeEnum eType;
    // Ids are listed in ascending order because the comparison with CapabilityList is by position.
    // A feature newly contributed by the handler has to be inserted at its sorted place here.
    std::vector<int32_t> vFeatures;  // ascending
  } kaCases[] = {
      {SettingIdentifier(),
       DM::CAPTYPE_SUPPORTED_FEATURES,
       {161, 210, 434, 435, 436, 437, 477, 478, 747, 751}},
      {SettingIdentifier(DM::FEAT_MEDIA_COL), DM::CAPTYPE_SUPPORTED_FEATURES, {238}},
      {koApplicationMediaCol, DM::CAPTYPE_SUPPORTED_FEATURES, {164, 168, 238}},
      {SettingIdentifier(koApplicationMediaCol, DM::FEAT_MEDIA_SIZE),
       DM::CAPTYPE_SUPPORTED_FEATURES,
       {172, 173}},
      {SettingIdentifier(DM::FEAT_APPLICATION_COL), DM::CAPTYPE_SUPPORTED_FEATURES, {210}},
  };
  // The trace names the context and the capability type, since all rows share one assertion and
  // the bare numbers would not tell which row failed.
  for (const Case& c : kaCases) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(c.oContext) + " " + std::to_string(c.eType));
    EXPECT_EQ(portiontests::CapabilityList(m_oModel, c.oContext, c.eType), c.vFeatures);
  }
  ICapabilitiesIntegrator& roCapabilities = m_oModel.m_oCapabilities;
  const struct Required {
    SettingIdentifier oSetting;
    bool fRequired;
  } kaRequired[] = {
      {SettingIdentifier(koApplicationMediaCol, DM::FEAT_MEDIA_SIZE_OPTION), true},
      {SettingIdentifier(koApplicationMediaCol, DM::FEAT_MEDIA_SIZE_UNITS), true},
      {SettingIdentifier(koEffectiveMediaCol, DM::FEAT_MEDIA_SIZE_OPTION), true},
      {SettingIdentifier(koEffectiveMediaCol, DM::FEAT_MEDIA_SIZE_UNITS), true},
      {SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_ANCHOR_POINT), true},
  };
  for (const Required& r : kaRequired) {
    SCOPED_TRACE(capabilitiestests::FeaturePath(r.oSetting));
    EXPECT_EQ(roCapabilities.IsRequired(r.oSetting, false), r.fRequired);
  }
  EXPECT_TRUE(roCapabilities.AreUserDefinedValuesSupported(
      SettingIdentifier(koApplicationMediaCol, DM::FEAT_MEDIA_SIZE_OPTION), false));
  // One vector serves all four queries. The exact comparisons therefore also rely on
  // GetSupportedValues replacing the contents: if it appended, the second query would yield 7492,
  // 7491, 7492, 7491 instead of two values.
  std::vector<ValueId> vValues;
  roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS), vValues);
  // The order counts here, not only the set: 7492 is expected ahead of 7491, both for the custom
  // units and for the units inside the media collection.
  EXPECT_EQ(Numbers(vValues), (std::vector<int32_t>{7492, 7491}));
  roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS),
                                    vValues);
  EXPECT_EQ(Numbers(vValues), (std::vector<int32_t>{7492, 7491}));
  roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_HONOR_OUTPUT_SIZE), vValues);
  EXPECT_EQ(Numbers(vValues), (std::vector<int32_t>{9685, 9686}));
  roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_ANCHOR_POINT), vValues);
  EXPECT_EQ(Numbers(vValues), (std::vector<int32_t>{7460, 7461, 7462, 7463, 7464, 7465, 7466, 7467, 7468}));
  // Both bounds start at 0, a value that neither expected bound has, so each must really be
  // written by the call.
  int iLower = 0, iUpper = 0;
  EXPECT_TRUE(roCapabilities.GetIntegerRange(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_NAME), iLower,
                                             iUpper));
  EXPECT_EQ(iLower, 1);
  EXPECT_EQ(iUpper, 31);
  // Both features share one range. In thousandths of a millimetre 25400 is 25.4 mm, or one inch,
  // and 25400000 is 25400 mm, or 1000 inches.
  for (const int32_t n : {434, 435}) {
    Dimension oLeast, oGreatest;
    EXPECT_TRUE(roCapabilities.GetDimensionRange(SettingIdentifier(static_cast<DM::tagFeatureEnum>(n)),
                                                 oLeast, oGreatest, false));
    EXPECT_EQ(portiontests::ApplicationFeatureServicesDouble::Text(oLeast), "25400");
    EXPECT_EQ(portiontests::ApplicationFeatureServicesDouble::Text(oGreatest), "25400000");
  }
}

// A handler without application services must stop its integration with a report. The root must
// still have no supported feature afterwards, so the check has to come before the first capability
// is added.
TEST_F(StartupTest, WithoutServicesOrDictionaryTheIntegrationReportsAndContributesNothing) {
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, nullptr);
  oHandler.IntegrateSourceData(m_oIntegrator);
  // The report is looked up by the name being checked and by the function's name, so renaming
  // either in the handler means changing these strings too.
  EXPECT_TRUE(Reported(u"m_pApplicationFeatureServicesBase", u"MediaHandler::IntegrateSourceData"));
  EXPECT_TRUE(portiontests::SupportedFeatures(m_oModel, SettingIdentifier()).empty());
}

// A printer whose media types are those given, with media-col offering every attribute.
void OfferMediaTypes(capabilitiestests::CapabilitiesTestModel& roModel,
                     std::initializer_list<int32_t> kaTypes) {
  // The media collection is made a feature of the root before its own members are offered, so the
  // members hang below a supported parent.
  Support(roModel.Capabilities(), SettingIdentifier(), {DM::FEAT_MEDIA_COL});
  Support(roModel.Capabilities(), SettingIdentifier(DM::FEAT_MEDIA_COL),
          {175, 176, 178, 179, 180, 182, 184, 185, 164, 168});
  // The media types must be offered before UpdateCurrentSettings is called on a handler, because
  // that is when the caller's test sees them take effect.
  roModel.m_oCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
                                               capabilitiestests::Values(kaTypes), false);
}

// Each case offers a set of media types and checks two consequences that must agree: what the
// handler says about an attribute's independence, and whether a change of that attribute still
// reaches it. For glossy cardstock, 6800 and 6820, weight and coating depend on the type and their
// changes arrive, while those of hole count and tooth do not.
TEST_F(StartupTest, TheOfferedMediaTypesDecideWhichAttributesFollowAndWhichChangesStillArrive) {
  const struct Case {
    const char* pszWhat;
    std::initializer_list<int32_t> kaTypes;
    bool fWeight, fHoleCount, fCoating;
    // Kept apart from the other flags because tooth is checked only through the arrival of its
    // change; no independence query is made for it.
    bool fTooth;
  } kaCases[] = {
      {"cardstock", {6800, 6822}, true, false, false, false},
      {"glossy cardstock", {6800, 6820}, true, false, true, false},
      {"pre-punched and rough", {6800, 6833, 6864}, false, true, false, true},
      {"plain paper", {6800}, false, false, false, false},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszWhat);
    capabilitiestests::CapabilitiesTestModel oModel;
    OfferMediaTypes(oModel, c.kaTypes);
    RecordingMediaHandler oHandler(m_oLoader, oModel, oModel.m_oFeatureChanges, nullptr);
    // Registration comes first and subscribes the handler to the attributes. UpdateCurrentSettings
    // then withdraws those that no offered media type decides, so swapping the calls would leave
    // nothing to withdraw at that point.
    oHandler.RegisterForCurrentSettingsChanges(oModel);
    oHandler.UpdateCurrentSettings(oModel);
    // The flags say that an attribute follows the media type, while the handler answers the
    // opposite question, hence the negations.
    EXPECT_EQ(oHandler.IsWeightIndependentFromMediaType(), !c.fWeight);
    EXPECT_EQ(oHandler.IsDrilledIndependentFromMediaType(), !c.fHoleCount);
    EXPECT_EQ(oHandler.IsCoatingIndependentFromMediaType(), !c.fCoating);

    // The first four rows take their expectation from the case. Pre-printed and recycled expect
    // arrival in every case, even with plain paper alone, so they show that the withdrawal is
    // selective.
    const struct Change {
      DM::tagFeatureEnum eMember;
      int32_t iValue;  // an option value, or the weight
      bool fArrives;
    } kaChanges[] = {
        {DM::FEAT_MEDIA_HOLE_COUNT, 6921, c.fHoleCount},  {DM::FEAT_MEDIA_TOOTH, 7032, c.fTooth},
        {DM::FEAT_MEDIA_FRONT_COATING, 6931, c.fCoating}, {DM::FEAT_MEDIA_WEIGHT_METRIC, 100, c.fWeight},
        {DM::FEAT_MEDIA_PRE_PRINTED, 6890, true},         {DM::FEAT_MEDIA_RECYCLED, 6910, true}};
    for (const Change& k : kaChanges) {
      SCOPED_TRACE(k.eMember);
      // Cleared before each change, so that a notice left over from the previous row cannot
      // satisfy the check for this one.
      oHandler.vLeaves.clear();
      const SettingIdentifier koMember(DM::FEAT_MEDIA_COL, k.eMember);
      // The metric weight is an integer feature while the others are option features, so the same
      // number has to go through a different accessor and setter.
      if (k.eMember == DM::FEAT_MEDIA_WEIGHT_METRIC)
        oModel.GetIntegerFeature(koMember).SetValue(k.iValue);
      else
        oModel.GetOptionFeature(koMember).SetValue(ValueId(static_cast<DM::tagValueEnum>(k.iValue)), true,
                                                   false);
      // No NotifyObservers call comes between setting the value and this check, so the notice has
      // to arrive while the value is being set.
      EXPECT_EQ(oHandler.Received(k.eMember), k.fArrives);
    }
  }
}

// Covers two separate points: UpdateCurrentSettings queues a notice for the output-size setting,
// and unregistering ends the inserter notices while leaving those for units and hole count in
// place.
TEST_F(StartupTest, TheOutputSizeIsAnnouncedAndTheInserterServesTheStartUpAlone) {
  RecordingMediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, nullptr);
  oHandler.RegisterForCurrentSettingsChanges(m_oModel);
  // No context of media-type: nothing is withdrawn, the announcement is still queued.
  RecordingMediaHandler oOutputSizeObserver(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, nullptr);
  // This second handler is used purely as a recorder. It is subscribed by hand to this one setting
  // and never calls its own registration.
  m_oModel.RegisterObserver(oOutputSizeObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                            SettingIdentifier(DM::FEAT_HONOR_OUTPUT_SIZE),
                            DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  oHandler.UpdateCurrentSettings(m_oModel);
  // Nothing may have arrived yet: the notice waits in the model until NotifyObservers delivers it.
  // The pair of checks around that call tells a queued notice from an immediate one.
  EXPECT_FALSE(oOutputSizeObserver.Received(DM::FEAT_HONOR_OUTPUT_SIZE));
  m_oModel.NotifyObservers();
  EXPECT_TRUE(oOutputSizeObserver.Received(DM::FEAT_HONOR_OUTPUT_SIZE));
  // Unregisters with the same settings, feature and priority as the registration. The model
  // belongs to the fixture and outlives this local observer, so the subscription must not stay
  // behind.
  m_oModel.UnregisterObserver(oOutputSizeObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                              SettingIdentifier(DM::FEAT_HONOR_OUTPUT_SIZE),
                              DM::OBSERVER_PRIORITY_FEATURE_SYNC);

  const SettingIdentifier koInserter(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                     DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL);
  const SettingIdentifier koUnits(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS);
  const SettingIdentifier koHoleCount(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_HOLE_COUNT);
  // The order of the two passes matters, because unregistering in the second is not undone. Each
  // pass also sets values different from the other's, for example 8301 then 8300 and millimetres
  // then inches, so the second pass makes real changes and not repeats that might go unannounced.
  for (const bool kfAfterStartUp : {false, true}) {
    SCOPED_TRACE(kfAfterStartUp ? "after the start-up" : "during the start-up");
    if (kfAfterStartUp) oHandler.UnregisterForCurrentSettingsChanges(m_oModel);
    oHandler.vLeaves.clear();
    const DM::tagValueEnum eInstalled = static_cast<DM::tagValueEnum>(kfAfterStartUp ? 8300 : 8301);
    m_oModel.GetOptionFeature(koInserter).SetValue(ValueId(eInstalled), true, false);
    m_oModel.GetOptionFeature(koUnits).SetValue(
        ValueId(kfAfterStartUp ? DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES : DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), true, false);
    m_oModel.GetOptionFeature(koHoleCount)
        .SetValue(ValueId(static_cast<DM::tagValueEnum>(kfAfterStartUp ? 6920 : 6921)), true, false);
    // Only this subscription ends with the start-up. The two checks after it expect arrival in
    // both passes, so unregistering must not drop everything.
    EXPECT_EQ(oHandler.Received(DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL), !kfAfterStartUp);
    EXPECT_TRUE(oHandler.Received(DM::FEAT_MEDIA_SIZE_UNITS));
    EXPECT_TRUE(oHandler.Received(DM::FEAT_MEDIA_HOLE_COUNT));
  }
}

// Integration comes before the current settings because UpdateCurrentSettings receives only the
// model: the integrator it binds has to be the one remembered from IntegrateSourceData.
TEST_F(StartupTest, TheCurrentSettingsBindAllFourServicesToTheApplication) {
  MediaHandler oHandler(m_oLoader, m_oModel, m_oModel.m_oFeatureChanges, &m_oServices);
  oHandler.IntegrateSourceData(m_oIntegrator);
  // Making the handler and integrating already call the services, so the log is emptied to let
  // front() show the first call of UpdateCurrentSettings.
  m_oServices.ClearCalls();
  oHandler.UpdateCurrentSettings(m_oModel);
  // Has to be fatal, since front() on an empty list is undefined behaviour.
  ASSERT_FALSE(m_oServices.Calls().empty());
  EXPECT_EQ(m_oServices.Calls().front(), "SetDatamodelServices(true, true, true, true)");
  // The logged text does not identify the objects, so the bound pointers are compared with the
  // fixture's own model, capabilities and integrator.
  EXPECT_EQ(m_oServices.BoundFeatureServices(), &m_oModel);
  EXPECT_EQ(m_oServices.GetCapabilitiesManager(), &m_oModel.m_oCapabilities);
  EXPECT_EQ(m_oServices.BoundIntegratorInterfaces(), &m_oIntegrator);
}

}  // namespace
}  // namespace mediatests
