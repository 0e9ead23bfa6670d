/*
 * Checks how UIClearDryInkSubHandler links its own clear-ink choices with the device's
 * output-gloss, the output-gloss-col list, the layer count and print-multipass. ClearFacts
 * declares the basic device, and tests that need more add to it inside the function they pass to
 * Build. The tests write one side and read the other, covering scope, gloss, passes and
 * multi-layer. Two more cover a change that arrives before the handler is fully connected and a
 * write that throws halfway.
 */
#include <gtest/gtest.h>

#include "HandlerTestModel.h"
#include "ListOfValuesRef.h"
#include "ThrowingWriteObserver.h"
#include "UIClearDryInkSubHandler.h"

namespace DM = DataModelIds;

using namespace handlertest;

namespace {

void ClearFacts(SourceDataIntegratorInterfaces& ro) {
  Supported(ro, u"", {u"output-gloss", u"output-gloss-col"});
  Supported(ro, u"output-gloss-col", {u"output-gloss-scope", u"output-gloss-level"});
  Options(ro, u"output-gloss", {u"off", u"on", u"use-pdl-clear-commands"});
  Options(ro, u"output-gloss-col/output-gloss-scope", {u"full-page-flood", u"images", u"text", u"graphics"});
  Options(ro, u"output-gloss-col/output-gloss-level", {u"standard", u"high-gloss"});
}

}  // namespace

// The basic device has neither a layer count nor print-multipass. The three cdr choices are
// declared on the strength of the gloss features alone, and the choices for passes and multi-layer
// stay away.
TEST(UIClearDryInkSubHandler, WithoutPassesOnlyGlossScopeAndLevelAreDeclared) {
  HandlerModel o;
  UIClearDryInkSubHandler oHandler;
  o.Build(ClearFacts, {&oHandler});
  for (const char16_t* p : {u"kvnd-ui-cdr-output-gloss", u"kvnd-ui-cdr-output-gloss-scope", u"kvnd-ui-cdr-output-gloss-level"})
    EXPECT_TRUE(o.Supports(p));
  for (const char16_t* p : {u"kvnd-ui-number-of-passes", u"kvnd-ui-output-gloss-print-multi-pass", u"kvnd-ui-clear-lower-range"})
    EXPECT_FALSE(o.Supports(p));
}

// A scope choice replaces the device list and switches output-gloss: no-graphics gives two items,
// the first with scope 10174, and sets 10179. The suppressing choice sets output-gloss to 10177
// but leaves the list as it is.
TEST(UIClearDryInkSubHandler, TheScopeRebuildsTheDeviceList) {
  const struct {
    const char16_t* pszScope;
    int iItems;   // after the choice, -1: not rebuilt
    int iFirst;   // scope of the first item
    int iGloss;   // output-gloss afterwards
  } kaCases[] = {{u"kvnd-ui-cdr-clearcoat-no-graphics", 2, 10174, 10179},
                 {u"kvnd-ui-cdr-clearcoat-no-images", 2, 10175, 10179},
                 {u"kvnd-ui-cdr-clearcoat-suppress-clear", -1, 0, 10177}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iFirst);
    HandlerModel o;
    UIClearDryInkSubHandler oHandler;
    DataModelManager& ro = o.Build(ClearFacts, {&oHandler});
    ListOfValuesRef oList = ro.GetListOfValues(Path(u"output-gloss-col"));
    // Puts one full-page item into the list, so that a rebuild, which ends with two items and
    // another first scope, differs from doing nothing.
    oList.CreateListOfFeatures().GetOptionFeature(Feat(u"output-gloss-scope")).SetValue(Val(u"output-gloss-scope", u"full-page-flood"), true, false);
    // Counted before either choice is made; the row marked -1 has to end with this same number.
    const unsigned int kuiBefore = ro.GetListOfValues(Path(u"output-gloss-col")).GetNumItems();
    // The level is chosen ahead of the scope, so the items built for the scope can take it up; the
    // first one is expected to carry 10170.
    o.SetOption(u"kvnd-ui-cdr-output-gloss-level", u"kvnd-ui-cdr-clearcoat-level-high");
    o.SetOption(u"kvnd-ui-cdr-output-gloss-scope", k.pszScope);
    const ListOfValuesRef koAfter = ro.GetListOfValues(Path(u"output-gloss-col"));
    if (k.iItems < 0) {
      EXPECT_EQ(koAfter.GetNumItems(), kuiBefore);
    } else {
      ASSERT_EQ(static_cast<int>(koAfter.GetNumItems()), k.iItems);
      EXPECT_EQ(o.Option(u"output-gloss-col[0]/output-gloss-scope"), k.iFirst);
      EXPECT_EQ(o.Option(u"output-gloss-col[0]/output-gloss-level"), 10170);
    }
    EXPECT_EQ(o.Option(u"output-gloss"), k.iGloss);
  }
}

// The handler knows the model's integration interfaces but not yet its
// feature services: the changes it hears of leave the model alone.
TEST(UIClearDryInkSubHandler, CurrentChangesBeforeTheFeatureServicesAreNotActedOn) {
  HandlerModel o;
  DataModelManager& ro = o.Build(ClearFacts);
  o.SetOption(u"output-gloss", u"on");
  UIClearDryInkSubHandler oHandler;
  // Stands in for what Build would do, but goes no further than the integration step, which leaves
  // the handler in its half-connected state.
  oHandler.IntegrateSourceData(o.Interfaces());
  ExpectModelLeftAlone(ro, [&] {
    oHandler.ProcessNotification(CurrentChanges({u"kvnd-ui-cdr-output-gloss-scope", u"output-gloss"}), 0);
  });
  // Had the handler acted on the scope change, output-gloss would be the first value to move.
  EXPECT_EQ(o.Option(u"output-gloss"), Num(Val(u"output-gloss", u"on")));
}

// The whole list decides what is shown, by content and by count. One item 10176 shows as 11129,
// two of them as 11130, and 10176 with 10174 as 11131. The pair 10174 and 10175 shows as 11132 in
// either order.
TEST(UIClearDryInkSubHandler, TheDeviceListShowsItsScope) {
  const struct {
    std::vector<int> vScopes;  // of the device list's items, in order
    int iShown;
  } kaCases[] = {{{10174}, 11127},         {{10176}, 11129},        {{10176, 10176}, 11130},
                 {{10175, 10174}, 11132},  {{10176, 10174}, 11131}, {{10174, 10175}, 11132}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.vScopes.size() * 100000 + k.vScopes.back());
    HandlerModel o;
    UIClearDryInkSubHandler oHandler;
    DataModelManager& ro = o.Build(ClearFacts, {&oHandler});
    // Items are appended one at a time, so the handler also sees the shorter lists on the way; the
    // choice is read when the list is complete.
    for (int i : k.vScopes)
      ro.GetListOfValues(Path(u"output-gloss-col")).CreateListOfFeatures().GetOptionFeature(Feat(u"output-gloss-scope"))
          .SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
    EXPECT_EQ(o.Option(u"kvnd-ui-cdr-output-gloss-scope"), k.iShown);
  }
}

// One layer shows as 11206, two as 11207 and three as 5001. A count of 0 ends at 11206, the same
// as one layer.
TEST(UIClearDryInkSubHandler, TheDeviceLayerCountShowsAsPasses) {
  const struct {
    int iLayers;
    int iPasses;  // shown afterwards; the start is "1"
  } kaCases[] = {{1, 11206}, {2, 11207}, {3, 5001}, {0, 11206}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iLayers);
    HandlerModel o;
    UIClearDryInkSubHandler oHandler;
    DataModelManager& ro = o.Build(
        [](SourceDataIntegratorInterfaces& r) {
          ClearFacts(r);
          // Adding the layer count to the device's features is what makes the handler declare the
          // number of passes.
          Supported(r, u"", {u"output-gloss", u"output-gloss-col", u"output-layercount"});
          r.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(u"output-layercount"), 0, 9);
        },
        {&oHandler});
    ASSERT_TRUE(o.Supports(u"kvnd-ui-number-of-passes"));
    // Brings both sides to one pass first, so that each row starts from the same known choice.
    ro.GetIntegerFeature(Path(u"output-layercount")).SetValue(1);
    ASSERT_EQ(o.Option(u"kvnd-ui-number-of-passes"), 11206);
    ro.GetIntegerFeature(Path(u"output-layercount")).SetValue(k.iLayers);
    EXPECT_EQ(o.Option(u"kvnd-ui-number-of-passes"), k.iPasses);
  }
}

// Choosing a gloss mode directly overrides an earlier scope: both list items go, their scope and
// level become unspecified, and output-gloss takes the value that belongs to the mode.
TEST(UIClearDryInkSubHandler, TheGlossChoiceEmptiesTheDeviceList) {
  const struct {
    const char16_t* pszGloss;
    int iGloss;  // output-gloss afterwards
  } kaCases[] = {{u"kvnd-ui-cdr-use-pdl-clear-commands", 10178}, {u"kvnd-ui-cdr-clearcoat-suppres-clear", 10177}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iGloss);
    HandlerModel o;
    UIClearDryInkSubHandler oHandler;
    DataModelManager& ro = o.Build(ClearFacts, {&oHandler});
    // The gloss starts at its first value; a choice must change it.
    o.SetOptionNum(u"kvnd-ui-cdr-output-gloss", DM::VAL_UNSPECIFIED);
    o.SetOption(u"kvnd-ui-cdr-output-gloss-level", u"kvnd-ui-cdr-clearcoat-level-high");
    o.SetOption(u"kvnd-ui-cdr-output-gloss-scope", u"kvnd-ui-cdr-clearcoat-no-graphics");
    // Shows that the scope has filled the list, so the count of 0 below is the effect of the gloss
    // choice.
    ASSERT_EQ(ro.GetListOfValues(Path(u"output-gloss-col")).GetNumItems(), 2u);
    o.SetOption(u"kvnd-ui-cdr-output-gloss", k.pszGloss);
    EXPECT_EQ(ro.GetListOfValues(Path(u"output-gloss-col")).GetNumItems(), 0u);
    EXPECT_FALSE(o.Specified(u"output-gloss-col/output-gloss-scope"));
    EXPECT_FALSE(o.Specified(u"output-gloss-col/output-gloss-level"));
    EXPECT_EQ(o.Option(u"output-gloss"), k.iGloss);
  }
}

// Mirroring between print-multipass and the interface's multi-layer choice depends on the extra
// colorant. From the device side the fifth list item decides: 11099 lets manual through as 11225,
// and 11097 leaves 11224. From the interface side the chosen colorant name decides: 11105 gives
// 11245, and 11106 leaves 11244.
TEST(UIClearDryInkSubHandler, MultiLayerIsMirroredOnlyWhileTheFifthColorantIsClear) {
  const struct {
    bool fModelSide;  // print-multipass changed (else the interface choice)
    int iColorant;    // fifth colorant (model side) or interface colorant name
    bool fMirrored;
  } kaCases[] = {{true, 11099, true}, {true, 11097, false}, {false, 11105, true}, {false, 11106, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.fModelSide << " " << k.iColorant);
    HandlerModel o;
    UIClearDryInkSubHandler oHandler;
    DataModelManager& ro = o.Build(
        [](SourceDataIntegratorInterfaces& r) {
          ClearFacts(r);
          Supported(r, u"", {u"output-gloss", u"output-gloss-col", u"print-multipass", u"colorant-set-col", u"kvnd-ui-colorant-name",
                             u"kvnd-priv-ui-ok-button"});
          Supported(r, u"colorant-set-col", {u"colorant-col"});
          Supported(r, u"colorant-set-col/colorant-col", {u"colorant-name"});
          NumOptions(r, u"colorant-set-col/colorant-col/colorant-name",
                     {DM::VAL_COLORANT_NAME_CYAN, DM::VAL_COLORANT_NAME_MAGENTA, DM::VAL_COLORANT_NAME_YELLOW, DM::VAL_COLORANT_NAME_BLACK,
                      DM::VAL_COLORANT_NAME_GOLD, DM::VAL_COLORANT_NAME_CLEAR},
                     0);
          NumOptions(r, u"kvnd-ui-colorant-name",
                     {DM::VAL_UI_COLORANT_NAME_NONE, DM::VAL_UI_COLORANT_NAME_GOLD,
                      DM::VAL_UI_COLORANT_NAME_SILVER, DM::VAL_UI_COLORANT_NAME_CLEAR},
                     DM::VAL_UI_COLORANT_NAME_NONE);
          NumOptions(r, u"print-multipass", {DM::VAL_PRINT_MULTIPASS_AUTO, DM::VAL_PRINT_MULTIPASS_MANUAL}, DM::VAL_PRINT_MULTIPASS_AUTO);
        },
        {&oHandler});
    ASSERT_TRUE(o.Supports(u"kvnd-ui-output-gloss-print-multi-pass"));
    // Both sides start at auto, so a manual value on the far side can only have come from
    // mirroring.
    o.SetOption(u"kvnd-ui-output-gloss-print-multi-pass", u"kvnd-ui-multi-layer-auto");
    o.SetOptionNum(u"print-multipass", DM::VAL_PRINT_MULTIPASS_AUTO);
    if (k.fModelSide) {
      ListOfValuesRef oList = ro.GetListOfValues(Path(u"colorant-set-col/colorant-col"));
      // The tested colorant is appended last, behind four others, which puts it in the fifth place
      // that the handler looks at.
      for (int i : {11093, 11094, 11095, 11096, k.iColorant})
        oList.CreateListOfFeatures().GetOptionFeature(Feat(u"colorant-name")).SetValue(ValueId(static_cast<DM::tagValueEnum>(i)), true, false);
      // Changed after the list is complete, because the colorant is judged at the moment
      // print-multipass changes.
      o.SetOptionNum(u"print-multipass", DM::VAL_PRINT_MULTIPASS_MANUAL);
      EXPECT_EQ(o.Option(u"kvnd-ui-output-gloss-print-multi-pass"), k.fMirrored ? 11225 : 11224);
    } else {
      // The colorant has to be chosen before the multi-layer choice for the same reason: it is
      // what permits or blocks the mirroring that follows.
      o.SetOptionNum(u"kvnd-ui-colorant-name", k.iColorant);
      o.SetOption(u"kvnd-ui-output-gloss-print-multi-pass", u"kvnd-ui-multi-layer-manual");
      EXPECT_EQ(o.Option(u"print-multipass"), k.fMirrored ? 11245 : 11244);
    }
  }
}

// A write of the handler's that throws brings its observers back.
TEST(UIClearDryInkSubHandler, AThrowingWriteLeavesTheHandlerRegistered) {
  HandlerModel o;
  UIClearDryInkSubHandler oHandler;
  DataModelManager& ro = o.Build(ClearFacts, {&oHandler});
  o.SetOption(u"kvnd-ui-cdr-output-gloss-level", u"kvnd-ui-cdr-clearcoat-level-high");
  // Refuses the write of output-gloss, which the handler makes while carrying out the scope
  // choice, so the exception comes out of SetOption.
  ThrowingWriteObserver oRefuse(ro, Path(u"output-gloss"));
  oRefuse.m_fArmed = true;
  EXPECT_ANY_THROW(o.SetOption(u"kvnd-ui-cdr-output-gloss-scope", u"kvnd-ui-cdr-clearcoat-no-graphics"));
  ASSERT_EQ(oRefuse.m_cThrown, 1);
  // Moves output-gloss to a value other than the expected one, so the 10179 read below is the work
  // of the second choice and not a leftover.
  o.SetOption(u"output-gloss", u"off");
  // A different scope from the refused one, so it counts as a change. Its first item 10175 also
  // tells its list from one built for no-graphics, which would begin with 10174.
  o.SetOption(u"kvnd-ui-cdr-output-gloss-scope", u"kvnd-ui-cdr-clearcoat-no-images");
  EXPECT_EQ(o.Option(u"output-gloss"), 10179);
  ASSERT_EQ(static_cast<int>(ro.GetListOfValues(Path(u"output-gloss-col")).GetNumItems()), 2);
  EXPECT_EQ(o.Option(u"output-gloss-col[0]/output-gloss-scope"), 10175);
}
