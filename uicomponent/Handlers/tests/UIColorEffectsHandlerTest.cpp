/*
 * Checks the two-way tie between the interface's colour preset and the real colour effects
 * feature, for the job and for single page overrides. EffectsFacts declares the real features, the
 * product map decides which presets exist, and each test then writes one side and reads the other.
 * The preset feature itself is not declared by EffectsFacts: it appears only through the handler,
 * which therefore has to be in the list given to Build. Some tests take the handler's observers
 * away and call ProcessNotification themselves, to control exactly which changes arrive in one
 * bundle.
 */
#include <gtest/gtest.h>

#include "DataModelObserverInterfaces.h"
#include "HandlerTestModel.h"
#include "ListOfValuesRef.h"
#include "ThrowingWriteObserver.h"
#include "UIColorEffectsHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

constexpr const char16_t* kpszColorPrintServer = u"COLORCAPABLE=Color;CONTROLLERFAMILY=Q;";

// Both real features start unspecified, so a preset seen after start-up does not come from a
// chosen colour effect. The adjustment set is optional because on one controller family the
// presets depend on it.
void EffectsFacts(SourceDataIntegratorInterfaces& ro, bool fAdjustmentSet) {
  Supported(ro, u"", {u"color-effects-type", u"rendering-intent-text"});
  Options(ro, u"color-effects-type", {u"color", u"monochrome-grayscale"});
  Options(ro, u"rendering-intent-text", {u"perceptual", u"saturation"});
  ro.GetDefaultSettings().GetOptionFeatureFromContext(Path(u"color-effects-type")).SetValue(ValueId(DM::VAL_UNSPECIFIED), false, false);
  ro.GetDefaultSettings().GetOptionFeatureFromContext(Path(u"rendering-intent-text")).SetValue(ValueId(DM::VAL_UNSPECIFIED), false, false);
  if (fAdjustmentSet) {
    Supported(ro, u"", {u"color-adjustment-set"});
    NumOptions(ro, u"color-adjustment-set",
               {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE}, 0);
  }
}

}  // namespace

TEST(UIColorEffectsHandler, PresetsOnlyWhereColourEffectsApply) {
  // The rows read as a decision. A Mono device gets no presets even with the adjustment set. On
  // family W the set decides: without it there are none, with it two. Family Q has four presets
  // without the set. The preset in force differs as well, 11172 on W and 11171 on Q.
  const struct {
    const char16_t* pszMap;
    bool fAdjustmentSet;
    bool fPresets;
    int iValues;
    int iPreset;  // in force after start-up, colour effects unspecified
  } kaCases[] = {{u"COLORCAPABLE=Mono;CONTROLLERFAMILY=Q;", true, false, 0, 0},
                 {u"COLORCAPABLE=Color;CONTROLLERFAMILY=W;", false, false, 0, 0},
                 {u"COLORCAPABLE=Color;CONTROLLERFAMILY=W;", true, true, 2, 11172},
                 {kpszColorPrintServer, false, true, 4, 11171}};
  for (const auto& k : kaCases) {
    // Text length plus number of values tells the rows apart in a failure message: 37, 38, 40 and
    // 42.
    SCOPED_TRACE(std::u16string(k.pszMap).size() + k.iValues);
    HandlerModel o(k.pszMap);
    UIColorEffectsHandler oHandler(o.Product());
    DataModelManager& ro = o.Build([&k](SourceDataIntegratorInterfaces& r) { EffectsFacts(r, k.fAdjustmentSet); }, {&oHandler});
    EXPECT_EQ(o.Supports(u"kvnd-ui-color-effects"), k.fPresets);
    if (!k.fPresets) continue;
    std::vector<ValueId> v;
    ro.GetCapabilitiesIntegrator().GetSupportedValues(Path(u"kvnd-ui-color-effects"), v);
    EXPECT_EQ(static_cast<int>(v.size()), k.iValues);
    EXPECT_EQ(o.Option(u"kvnd-ui-color-effects"), k.iPreset);
  }
}

TEST(UIColorEffectsHandler, ColourEffectsChoosesThePreset) {
  const struct {
    const char16_t* pszType;
    bool fIntentSpecified;
    int iPreset;
  } kaCases[] = {{u"color", true, 11174}, {u"color", false, 11172}, {u"monochrome-grayscale", false, 11173}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iPreset);
    HandlerModel o(kpszColorPrintServer);
    UIColorEffectsHandler oHandler(o.Product());
    o.Build([](SourceDataIntegratorInterfaces& r) { EffectsFacts(r, true); }, {&oHandler});
    // The intent is written before colour effects, so it is already in place when the colour
    // effects write chooses the preset. With color, a specified intent gives 11174 and an
    // unspecified one 11172.
    if (k.fIntentSpecified) o.SetOption(u"rendering-intent-text", u"saturation");
    o.SetOption(u"color-effects-type", k.pszType);
    EXPECT_EQ(o.Option(u"kvnd-ui-color-effects"), k.iPreset);
  }
}

TEST(UIColorEffectsHandler, ThePresetChoosesColourEffectsAndTheAdjustmentSet) {
  const struct {
    int iPreset;
    int iType;
    int iSet;
  } kaCases[] = {{11174, 5970, 6087}, {11171, DM::VAL_UNSPECIFIED, 6018}, {11173, 5971, 6018}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iPreset);
    HandlerModel o(kpszColorPrintServer);
    UIColorEffectsHandler oHandler(o.Product());
    o.Build([](SourceDataIntegratorInterfaces& r) { EffectsFacts(r, true); }, {&oHandler});
    // Both real features are moved to known values first. Preset 11171 must then take colour
    // effects back from color to unspecified, and 11173 must move them on to 5971, while 11174 has
    // to keep 5970.
    o.SetOption(u"color-effects-type", u"color");
    o.SetOptionNum(u"color-adjustment-set", DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE);
    o.SetOptionNum(u"kvnd-ui-color-effects", k.iPreset);
    EXPECT_EQ(o.Option(u"color-effects-type"), k.iType);
    EXPECT_EQ(o.Option(u"color-adjustment-set"), k.iSet);
    // The handler stays registered: the real side still reaches the preset.
    o.SetOption(u"color-effects-type", u"monochrome-grayscale");
    EXPECT_EQ(o.Option(u"kvnd-ui-color-effects"), 11173);
  }
}

TEST(UIColorEffectsHandler, ABundleWithBothTopLevelFeaturesRunsNoPresetStep) {
  const struct {
    bool fBoth;
    int iType;
  } kaCases[] = {{true, 5970}, {false, 5971}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fBoth);
    HandlerModel o(kpszColorPrintServer);
    UIColorEffectsHandler oHandler(o.Product());
    DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { EffectsFacts(r, true); }, {&oHandler});
    o.SetOption(u"color-effects-type", u"color");
    // The observers are removed so that the preset write below goes unheard and colour effects
    // stay at color, which reads as 5970. Only the bundle handed in by hand can then cause a
    // change. With both features in it the value stays 5970; with the preset alone the preset step
    // runs and gives 5971.
    for (const char16_t* p : {u"color-effects-type", u"kvnd-ui-color-effects"})
      static_cast<DataModelObserverInterfaces&>(ro).UnregisterObserver(oHandler, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                                       SettingIdentifier(DM::FEAT_ANY, Feat(p).GetFeatureEnum()),
                                                                       DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    o.SetOptionNum(u"kvnd-ui-color-effects", DM::VAL_UI_COLOR_EFFECTS_MONOCHROME);
    oHandler.ProcessNotification(k.fBoth ? CurrentChanges({u"color-effects-type", u"kvnd-ui-color-effects"})
                                         : CurrentChanges({u"kvnd-ui-color-effects"}),
                                 0);
    EXPECT_EQ(o.Option(u"color-effects-type"), k.iType);
  }
}

TEST(UIColorEffectsHandler, CurrentChangesBeforeTheFeatureServicesAreNotActedOn) {
  HandlerModel o(kpszColorPrintServer);
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { EffectsFacts(r, true); });
  // The handler is left out of Build and only gets IntegrateSourceData, so it knows the
  // integration interfaces but has no feature services. The bundle names a job feature and a page
  // override feature, so both levels are covered.
  UIColorEffectsHandler oHandler(o.Product());
  oHandler.IntegrateSourceData(o.Interfaces());
  ExpectModelLeftAlone(ro, [&] {
    oHandler.ProcessNotification(CurrentChanges({u"color-effects-type", u"page-overrides/kvnd-ui-color-effects"}), 0);
  });
}

TEST(UIColorEffectsHandler, APageOverrideFollowsItsPresetOnly) {
  HandlerModel o(kpszColorPrintServer);
  UIColorEffectsHandler oHandler(o.Product());
  DataModelManager& ro = o.Build(
      [](SourceDataIntegratorInterfaces& r) {
        EffectsFacts(r, true);
        Supported(r, u"", {u"page-overrides"});
        Supported(r, u"page-overrides", {u"color-effects-type"});
        Options(r, u"page-overrides/color-effects-type", {u"color", u"monochrome-grayscale"});
      },
      {&oHandler});
  // The facts declare only colour effects inside page-overrides; the preset at that level has to
  // come from the handler.
  ASSERT_TRUE(o.Supports(u"page-overrides/kvnd-ui-color-effects"));
  // The steps below address item 0, so the list needs an item before the first write.
  ro.GetListOfValues(Path(u"page-overrides")).CreateListOfFeatures();
  const struct {
    const char16_t* pszSet;
    int iValue;
    int iType, iPreset;  // of the page override afterwards
  } kaSteps[] = {
      {u"page-overrides[0]/kvnd-ui-color-effects", 11173, 5971, 11173},
      // Its colour effects written leave its preset as it was.
      {u"page-overrides[0]/color-effects-type", 5970, 5970, 11173},
      {u"page-overrides[0]/kvnd-ui-color-effects", 11172, 5970, 11172},
      {u"page-overrides[0]/kvnd-ui-color-effects", 11173, 5971, 11173},
  };
  // The steps share one model and build on each other. The second one starts from 5971 with preset
  // 11173 and writes 5970: the preset must stay, although at job level the same write would move
  // it. Reordering the rows changes what they prove.
  for (const auto& k : kaSteps) {
    SCOPED_TRACE(k.iValue);
    o.SetOptionNum(k.pszSet, k.iValue);
    EXPECT_EQ(o.Option(u"page-overrides[0]/color-effects-type"), k.iType);
    EXPECT_EQ(o.Option(u"page-overrides[0]/kvnd-ui-color-effects"), k.iPreset);
  }
  // The job's own preset is not touched by the page's.
  EXPECT_NE(o.Option(u"kvnd-ui-color-effects"), 11173);
}

// The handler steps out of its own observers around its writes; a write that
// throws brings them back as well, each once.
TEST(UIColorEffectsHandler, AThrowingWriteLeavesTheHandlerRegisteredOnce) {
  HandlerModel o(kpszColorPrintServer);
  UIColorEffectsHandler oHandler(o.Product());
  DataModelManager& ro = o.Build([](SourceDataIntegratorInterfaces& r) { EffectsFacts(r, true); }, {&oHandler});
  ThrowingWriteObserver oRefuse(ro, Path(u"color-effects-type"));
  // Armed only after Build, so that start-up writes pass. The test never disarms it, yet the
  // writes further down must go through, which is why the count of one is asserted before them.
  oRefuse.m_fArmed = true;
  EXPECT_ANY_THROW(o.SetOptionNum(u"kvnd-ui-color-effects", DM::VAL_UI_COLOR_EFFECTS_MONOCHROME));
  ASSERT_EQ(oRefuse.m_cThrown, 1);
  // Both directions still work: the preset's observer and colour effects'.
  o.SetOptionNum(u"kvnd-ui-color-effects", DM::VAL_UI_COLOR_EFFECTS_COLOR);
  EXPECT_EQ(o.Option(u"color-effects-type"), 5970);
  o.SetOption(u"color-effects-type", u"monochrome-grayscale");
  EXPECT_EQ(o.Option(u"kvnd-ui-color-effects"), 11173);
  // Once each: unregistering once leaves the handler deaf to the preset.
  static_cast<DataModelObserverInterfaces&>(ro).UnregisterObserver(
      oHandler, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DM::FEAT_ANY, Feat(u"kvnd-ui-color-effects").GetFeatureEnum()),
      DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  // Colour effects stand at 5971 from the write above. If the failed write had left a second
  // registration behind, the handler would still hear this preset and move them to 5970.
  o.SetOptionNum(u"kvnd-ui-color-effects", DM::VAL_UI_COLOR_EFFECTS_COLOR);
  EXPECT_EQ(o.Option(u"color-effects-type"), 5971);
}

// Within a page override the same rule holds per level: its preset and its
// colour effects changed together run no preset step; a preset of the page
// with the job's colour effects does.
TEST(UIColorEffectsHandler, ABundleWithBothPageOverrideFeaturesRunsNoPresetStep) {
  const struct {
    std::initializer_list<const char16_t*> ilChanged;
    int iType;  // of the page override afterwards
  } kaCases[] = {
      {{u"page-overrides[0]/color-effects-type", u"page-overrides[0]/kvnd-ui-color-effects"}, 5970},
      {{u"page-overrides[0]/kvnd-ui-color-effects"}, 5971},
      {{u"color-effects-type", u"page-overrides[0]/kvnd-ui-color-effects"}, 5971},
  };
  for (const auto& k : kaCases) {
    // The sums are 5990, 5981 and 5991, so each row has its own number in a failure message.
    SCOPED_TRACE(k.ilChanged.size() * 10 + k.iType);
    HandlerModel o(kpszColorPrintServer);
    UIColorEffectsHandler oHandler(o.Product());
    DataModelManager& ro = o.Build(
        [](SourceDataIntegratorInterfaces& r) {
          EffectsFacts(r, true);
          Supported(r, u"", {u"page-overrides"});
          Supported(r, u"page-overrides", {u"color-effects-type"});
          Options(r, u"page-overrides/color-effects-type", {u"color", u"monochrome-grayscale"});
        },
        {&oHandler});
    ro.GetListOfValues(Path(u"page-overrides")).CreateListOfFeatures();
    // While the handler still listens, this brings the page's colour effects to 5970, so a later
    // 5971 can only come from a preset step.
    o.SetOptionNum(u"page-overrides[0]/kvnd-ui-color-effects", DM::VAL_UI_COLOR_EFFECTS_COLOR);
    ASSERT_EQ(o.Option(u"page-overrides[0]/color-effects-type"), 5970);
    for (const char16_t* p : {u"color-effects-type", u"kvnd-ui-color-effects"})
      static_cast<DataModelObserverInterfaces&>(ro).UnregisterObserver(oHandler, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                                       SettingIdentifier(DM::FEAT_ANY, Feat(p).GetFeatureEnum()),
                                                                       DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    o.SetOptionNum(u"page-overrides[0]/kvnd-ui-color-effects", DM::VAL_UI_COLOR_EFFECTS_MONOCHROME);
    // Registration is restored only after the monochrome preset has been written, so that write
    // stays unheard and the bundle below is the first the handler learns of it.
    oHandler.RegisterForCurrentSettingsChanges(ro);
    NotificationBundle oBundle;
    // The third row names the job's colour effects next to the page's preset. The levels differ,
    // so the two do not cancel each other and the page moves to 5971.
    for (const char16_t* p : k.ilChanged)
      oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), Path(p),
                                                        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
    oHandler.ProcessNotification(oBundle, 0);
    EXPECT_EQ(o.Option(u"page-overrides[0]/color-effects-type"), k.iType);
  }
}

// On the print-server family the interface's temporary page-override
// collection starts at printer default, the job's preset at colour.
TEST(UIColorEffectsHandler, ThePrintServerDefaultsOfTheJobAndThePageTemplate) {
  HandlerModel o(kpszColorPrintServer);
  UIColorEffectsHandler oHandler(o.Product());
  const FeatureId koTemplate(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL);
  DataModelManager& ro = o.Build(
      [&koTemplate](SourceDataIntegratorInterfaces& r) {
        EffectsFacts(r, true);
        FeatureIdList oTop;
        // The collection is addressed by its feature id, not by a path, so its lists are put
        // together by hand: first the collection itself, then the preset as its member.
        oTop.AddFeature(koTemplate);
        r.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(), oTop, true);
        FeatureIdList oMembers;
        oMembers.AddFeature(Feat(u"kvnd-ui-color-effects"));
        r.GetCapabilitiesIntegrator().AddListOfFeaturesSupportedCapability(SettingIdentifier(koTemplate), oMembers, true);
      },
      {&oHandler});
  // Read from the default settings, not from the values in force. The two can differ: the first
  // test finds 11171 in force for the job on this family, while the job's default here is 11172.
  ListOfFeaturesRef oDefaults = ro.GetDefaultSettings();
  EXPECT_EQ(Num(oDefaults.GetOptionFeatureFromContext(Path(u"kvnd-ui-color-effects")).GetValue()), 11172);
  EXPECT_EQ(
      Num(oDefaults
              .GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL,
                                                             Feat(u"kvnd-ui-color-effects").GetFeatureEnum()))
              .GetValue()),
      11171);
}
