/*
 * Checks the translation between the white scope, level and multi-pass choices of the interface
 * and the model's output-white settings and list of white layers. A choice on the interface side
 * rebuilds the layers, and layers written to the model show up again as a scope. Most tests build
 * the model with the handler attached and then write to one side and read the other. The remaining
 * cases cover a handler that has only been given the integration interfaces and a write that
 * throws halfway.
 */
#include <gtest/gtest.h>

#include "HandlerTestModel.h"
#include "ListOfValuesRef.h"
#include "ThrowingWriteObserver.h"
#include "UIWhiteCoatHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

// Colorants and print-multipass are left out on purpose of the base facts, which is what makes the
// multi-pass feature unsupported in the first test; the mirroring test adds them on top.
void WhiteFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"output-white", u"output-white-col"});
  Supported(ro, u"output-white-col", {u"output-white-scope", u"output-white-level"});
  Options(ro, u"output-white", {u"off", u"on", u"use-pdl-white-commands"});
  Options(ro, u"output-white-col/output-white-scope", {u"full-page-flood", u"images", u"text", u"graphics"});
  Options(ro, u"output-white-col/output-white-level", {u"high-white", u"maximum-white"});
}

}  // namespace

TEST(UIWhiteCoatHandler, WithoutPassesOnlyLevelAndScopeAreDeclared) {
  HandlerModel o;
  UIWhiteCoatHandler oHandler;
  o.Build(WhiteFacts, {&oHandler});
  EXPECT_TRUE(o.Supports(u"kvnd-ui-output-white-level"));
  EXPECT_TRUE(o.Supports(u"kvnd-ui-output-white-scope"));
  EXPECT_FALSE(o.Supports(u"kvnd-ui-output-white-print-multi-pass"));
  EXPECT_FALSE(o.Supports(u"kvnd-ui-white-lower-range"));
}

TEST(UIWhiteCoatHandler, TheScopeChoiceRebuildsTheWhiteLayers) {
  const struct {
    const char16_t* pszScope;
    // -1 selects the branch that expects no specified scope or level instead of counting layers.
    int iLayers;
    int iFirst;   // scope of layer 0 (two layers) or unspecified
    int iOutput;  // output-white afterwards
  } kaCases[] = {{u"kvnd-ui-cdr-clearcoat-no-text", 2, 11242, 11250},
                 {u"kvnd-ui-cdr-clearcoat-no-graphics", 2, 11240, 11250},
                 {u"kvnd-ui-cdr-clearcoat-suppress-clear", -1, DM::VAL_UNSPECIFIED, 11248}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iFirst);
    HandlerModel o;
    UIWhiteCoatHandler oHandler;
    DataModelManager& ro = o.Build(WhiteFacts, {&oHandler});
    // The level is chosen before the scope, so the layers rebuilt by the scope choice have a level
    // to take over; 11236 is expected on the second layer.
    o.SetOption(u"kvnd-ui-output-white-level", u"kvnd-ui-cdr-clearcoat-level-high");
    o.SetOption(u"kvnd-ui-output-white-scope", k.pszScope);
    EXPECT_EQ(o.Option(u"output-white"), k.iOutput);
    if (k.iLayers > 0) {
      ASSERT_EQ(static_cast<int>(ro.GetListOfValues(Path(u"output-white-col")).GetNumItems()), k.iLayers);
      EXPECT_EQ(o.Option(u"output-white-col[0]/output-white-scope"), k.iFirst);
      EXPECT_EQ(o.Option(u"output-white-col[1]/output-white-level"), 11236);
    } else {
      EXPECT_FALSE(o.Specified(u"output-white-col/output-white-scope"));
      EXPECT_FALSE(o.Specified(u"output-white-col/output-white-level"));
    }
    // The model shows the same choice back.
    EXPECT_EQ(o.Option(u"kvnd-ui-output-white-scope"), Num(Val(u"kvnd-ui-output-white-scope", k.pszScope)));
  }
}

// The handler knows the model's integration interfaces but not yet its
// feature services: the changes it hears of leave the model alone.
TEST(UIWhiteCoatHandler, CurrentChangesBeforeTheFeatureServicesAreNotActedOn) {
  HandlerModel o;
  // Built without a handler, so that the one below can be handed the interfaces by itself and
  // receive nothing more.
  DataModelManager& ro = o.Build(WhiteFacts);
  // Gives the model a definite value, which the check at the end can tell apart from one written
  // by the handler.
  o.SetOption(u"output-white", u"on");
  UIWhiteCoatHandler oHandler;
  oHandler.IntegrateSourceData(o.Interfaces());
  ExpectModelLeftAlone(ro, [&] {
    // Both directions are announced in one notification: an interface feature and a model feature.
    oHandler.ProcessNotification(CurrentChanges({u"kvnd-ui-output-white-scope", u"output-white"}), 0);
  });
  EXPECT_EQ(o.Option(u"output-white"), Num(Val(u"output-white", u"on")));
}

TEST(UIWhiteCoatHandler, TheDeviceLayersShowAsTheScope) {
  const struct {
    bool fSuppressFirst;       // suppress-clear chosen before the device's layers arrive
    std::vector<int> vScopes;  // of the device's white layers, in order
    // The shown scope depends on which layers exist, not on their order: 11241 with 11240 gives
    // 11132 either way round. Two layers of the same scope differ from a mixed pair: 11242 twice
    // gives 11130, while 11242 with 11240 gives 11131.
    int iShown;
  } kaCases[] = {{false, {11240}, 11127},        {false, {11241, 11240}, 11132}, {false, {11240, 11241}, 11132},
                 {false, {11242, 11242}, 11130}, {false, {11242, 11240}, 11131}, {true, {11240}, 11127},
                 {true, {11241, 11240}, 11132}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.fSuppressFirst << " " << k.vScopes.size() << " " << k.vScopes.back());
    HandlerModel o;
    UIWhiteCoatHandler oHandler;
    DataModelManager& ro = o.Build(WhiteFacts, {&oHandler});
    // The defaults hold a layer of their own; the device's layers replace it.
    ro.GetListOfValues(Path(u"output-white-col")).DeleteAllItems();
    if (k.fSuppressFirst) {
      // Another scope is chosen first, so that suppressing is a change away from an earlier
      // choice.
      o.SetOption(u"kvnd-ui-output-white-scope", u"kvnd-ui-cdr-clearcoat-only-text");
      o.SetOption(u"kvnd-ui-output-white-scope", u"kvnd-ui-cdr-clearcoat-suppress-clear");
      ASSERT_EQ(o.Option(u"output-white"), 11248);
      // Suppressing leaves no layer behind.
      ASSERT_EQ(ro.GetListOfValues(Path(u"output-white-col")).GetNumItems(), 0u);
    }
    // Layers arrive one at a time with the handler listening, so it also sees the incomplete list;
    // only the scope shown after the last layer is checked.
    for (int i : k.vScopes)
      ro.GetListOfValues(Path(u"output-white-col")).CreateListOfFeatures().GetOptionFeature(Feat(u"output-white-scope"))
          .SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
    EXPECT_EQ(o.Option(u"kvnd-ui-output-white-scope"), k.iShown);
    // An unchanged count shows that displaying the scope did not make the handler rebuild the
    // device's layers.
    EXPECT_EQ(static_cast<size_t>(ro.GetListOfValues(Path(u"output-white-col")).GetNumItems()), k.vScopes.size());
  }
}

// The condition is read from a different place on each side: from the fifth entry of the colorant
// list when the model changes, and from kvnd-ui-colorant-name when the interface changes.
TEST(UIWhiteCoatHandler, MultiPassIsMirroredOnlyWhileTheFifthColorantIsWhite) {
  const struct {
    bool fModelSide;  // print-multipass changed (else the interface choice)
    int iColorant;    // fifth colorant (model side) or interface colorant name
    bool fMirrored;
  } kaCases[] = {{true, 11223, true}, {true, 11097, false}, {false, 11222, true}, {false, 11106, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.fModelSide << " " << k.iColorant);
    HandlerModel o;
    UIWhiteCoatHandler oHandler;
    DataModelManager& ro = o.Build(
        [](SourceDataIntegratorInterfaces& r) {
          WhiteFacts(r);
          Supported(r, u"", {u"output-white", u"output-white-col", u"print-multipass", u"colorant-set-col", u"kvnd-ui-colorant-name",
                             u"kvnd-priv-ui-ok-button"});
          Supported(r, u"colorant-set-col", {u"colorant-col"});
          Supported(r, u"colorant-set-col/colorant-col", {u"colorant-name"});
          NumOptions(r, u"colorant-set-col/colorant-col/colorant-name",
                     {DM::VAL_COLORANT_NAME_CYAN, DM::VAL_COLORANT_NAME_MAGENTA, DM::VAL_COLORANT_NAME_YELLOW, DM::VAL_COLORANT_NAME_BLACK,
                      DM::VAL_COLORANT_NAME_GOLD, DM::VAL_COLORANT_NAME_WHITE},
                     0);
          NumOptions(r, u"kvnd-ui-colorant-name",
                     {DM::VAL_UI_COLORANT_NAME_NONE, DM::VAL_UI_COLORANT_NAME_GOLD,
                      DM::VAL_UI_COLORANT_NAME_SILVER, DM::VAL_UI_COLORANT_NAME_CLEAR,
                      DM::VAL_UI_COLORANT_NAME_WHITE},
                     DM::VAL_UI_COLORANT_NAME_NONE);
          NumOptions(r, u"print-multipass", {DM::VAL_PRINT_MULTIPASS_AUTO, DM::VAL_PRINT_MULTIPASS_MANUAL}, DM::VAL_PRINT_MULTIPASS_AUTO);
        },
        {&oHandler});
    ASSERT_TRUE(o.Supports(u"kvnd-ui-output-white-print-multi-pass"));
    // Both sides start at auto, so a mirrored change to manual is visible on the other side and an
    // ignored one leaves auto standing.
    o.SetOption(u"kvnd-ui-output-white-print-multi-pass", u"kvnd-ui-multi-layer-auto");
    o.SetOptionNum(u"print-multipass", DM::VAL_PRINT_MULTIPASS_AUTO);
    if (k.fModelSide) {
      ListOfValuesRef oList = ro.GetListOfValues(Path(u"colorant-set-col/colorant-col"));
      // Four fixed colorants fill the first places so that the case's own colorant lands fifth.
      // The list must be complete before print-multipass changes, since that change is what gets
      // mirrored or not.
      for (int i : {11093, 11094, 11095, 11096, k.iColorant})
        oList.CreateListOfFeatures().GetOptionFeature(Feat(u"colorant-name")).SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
      o.SetOptionNum(u"print-multipass", DM::VAL_PRINT_MULTIPASS_MANUAL);
      // With 11223 in fifth place the interface follows to 11225; with 11097 it keeps 11224.
      EXPECT_EQ(o.Option(u"kvnd-ui-output-white-print-multi-pass"), k.fMirrored ? 11225 : 11224);
    } else {
      // The colorant name is set before the multi-pass choice for the same reason: 11222 lets
      // manual through as 11245, while 11106 leaves print-multipass at 11244.
      o.SetOptionNum(u"kvnd-ui-colorant-name", k.iColorant);
      o.SetOption(u"kvnd-ui-output-white-print-multi-pass", u"kvnd-ui-multi-layer-manual");
      EXPECT_EQ(o.Option(u"print-multipass"), k.fMirrored ? 11245 : 11244);
    }
  }
}

// A write of the handler's that throws brings its observers back: both
// directions still work afterwards.
TEST(UIWhiteCoatHandler, AThrowingWriteLeavesTheHandlerRegistered) {
  HandlerModel o;
  UIWhiteCoatHandler oHandler;
  DataModelManager& ro = o.Build(WhiteFacts, {&oHandler});
  o.SetOption(u"kvnd-ui-output-white-level", u"kvnd-ui-cdr-clearcoat-level-high");
  ThrowingWriteObserver oRefuse(ro, Path(u"output-white"));
  // Armed only now, so that the setup and the level choice go through and the first refused write
  // is the one caused by the scope choice.
  oRefuse.m_fArmed = true;
  EXPECT_ANY_THROW(o.SetOption(u"kvnd-ui-output-white-scope", u"kvnd-ui-cdr-clearcoat-no-text"));
  // The expectation above accepts any exception; the count shows that it came from this observer,
  // and from a single write.
  ASSERT_EQ(oRefuse.m_cThrown, 1);
  // The device's one layer shows as its scope.
  ro.GetListOfValues(Path(u"output-white-col")).DeleteAllItems();
  ro.GetListOfValues(Path(u"output-white-col"))
      .CreateListOfFeatures()
      .GetOptionFeature(Feat(u"output-white-scope"))
      .SetValue(ValueId(DM::VAL_OUTPUT_WHITE_SCOPE_IMAGES), true, false);
  EXPECT_EQ(o.Option(u"kvnd-ui-output-white-scope"), 11127);
  // Moves output-white away from whatever the earlier steps left, so the 11250 expected below has
  // to come from the new scope choice.
  o.SetOption(u"output-white", u"off");
  // The interface's choice reaches the model again.
  o.SetOption(u"kvnd-ui-output-white-scope", u"kvnd-ui-cdr-clearcoat-no-graphics");
  EXPECT_EQ(o.Option(u"output-white"), 11250);
  ASSERT_EQ(static_cast<int>(ro.GetListOfValues(Path(u"output-white-col")).GetNumItems()), 2);
  EXPECT_EQ(o.Option(u"output-white-col[0]/output-white-scope"), 11240);
}
