/*
 * Checks the two-way link that UIAdditionalSpotColorantHandler keeps between the interface choices
 * for a fifth colorant and the device's colorant-set-col. SpotDeviceFacts declares a device,
 * SpotColorantModel builds a model with the handler attached, and the tests write one side and
 * read what appears on the other. Further tests take the handler's observers off, change the model
 * unheard, put them back and hand over a bundle of changes themselves, which shows which side
 * wins. The page-override tests repeat this for a set that belongs to one page, and the last test
 * lets a write throw. Tables hold raw value numbers, compared through Num or Option.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BooleanFeatureRef.h"
#include "HandlerTestModel.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "RangeFeatureRef.h"
#include "ThrowingWriteObserver.h"
#include "UIAdditionalSpotColorantHandler.h"

namespace DM = DataModelIds;

namespace spotcolorant_test {

using namespace handlertest;

// A device with a fifth colorant; fWhite adds white to its colorant names.
void SpotDeviceFacts(SourceDataIntegratorInterfaces& ro, bool fWhite) {
  Supported(ro, u"", {u"colorant-set-col", u"print-multipass", u"output-gloss", u"output-gloss-col", u"output-white-col",
                      u"kvnd-priv-ui-ok-button", u"kvnd-ui-clear-cmyk-lower-range", u"kvnd-ui-clear-cmyk-upper-range",
                      u"kvnd-ui-clear-lower-range", u"kvnd-ui-clear-upper-range", u"kvnd-ui-white-cmyk-lower-range",
                      u"kvnd-ui-white-cmyk-upper-range", u"kvnd-ui-white-lower-range", u"kvnd-ui-white-upper-range"});
  Supported(ro, u"colorant-set-col", {u"colorant-set-name", u"colorant-col"});
  Supported(ro, u"colorant-set-col/colorant-col", {u"colorant-name", u"colorant-use", u"colorant-print-pass-range"});
  NumOptions(ro, u"colorant-set-col/colorant-set-name",
             {DM::VAL_COLORANT_SET_NAME_NORMAL, DM::VAL_COLORANT_SET_NAME_EXTENDED_SPOT, DM::VAL_COLORANT_SET_NAME_EXTENDED_GLOSS,
              DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_GREEN, DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_BLUE, DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_ORANGE},
             0);
  std::vector<int> vNames{11093, 11094, 11095, 11096, 11097, 11098, 11099, 11150, 11151, 11152};
  // The device's white name 11223 is the sole difference between the two devices. It decides
  // whether the interface may offer its own white choice, 11222.
  if (fWhite) vNames.push_back(11223);
  NumOptions(ro, u"colorant-set-col/colorant-col/colorant-name", vNames, 0);
  NumOptions(ro, u"colorant-set-col/colorant-col/colorant-use",
             {DM::VAL_COLORANT_USE_PROCESS, DM::VAL_COLORANT_USE_SPOT, DM::VAL_COLORANT_USE_GLOSS}, 0);
  NumOptions(ro, u"print-multipass", {DM::VAL_PRINT_MULTIPASS_AUTO, DM::VAL_PRINT_MULTIPASS_MANUAL}, 0);
  Options(ro, u"output-gloss", {u"off", u"on", u"use-pdl-clear-commands"});
  // Eight bounds, four for clear and four for white: lower and upper pass of the process colorants
  // (the cmyk ones), then lower and upper pass of the extra layer itself. All accept 1 to 3, so
  // the pass tables below stay within three passes.
  for (const char16_t* p : {u"kvnd-ui-clear-cmyk-lower-range", u"kvnd-ui-clear-cmyk-upper-range", u"kvnd-ui-clear-lower-range",
                            u"kvnd-ui-clear-upper-range", u"kvnd-ui-white-cmyk-lower-range", u"kvnd-ui-white-cmyk-upper-range",
                            u"kvnd-ui-white-lower-range", u"kvnd-ui-white-upper-range"})
    ro.GetCapabilitiesIntegrator().AddIntegerRangeCapability(Path(p), 1, 3);
}
// Fixes the white flag so that the function has the one-argument form that Build is given here.
void SpotFacts(SourceDataIntegratorInterfaces& ro) { SpotDeviceFacts(ro, true); }

// Joins a model of the white-capable device with one attached handler, and adds readers for the
// items of the job's colorant list. A fresh object per table row keeps the rows from seeing each
// other's settings.
class SpotColorantModel {
 public:
  // The handler takes the model's product on construction, before Build hands the handler to the
  // model. Build belongs in the body because it needs both members complete.
  SpotColorantModel() : m_oHandler(m_oModel.Product()) { m_oModel.Build(SpotFacts, {&m_oHandler}); }
  // Must stay declared ahead of m_oHandler: members are constructed in this order, and the
  // handler's initializer already calls m_oModel. Destruction runs the other way, so the handler
  // goes while its model still exists.
  HandlerModel m_oModel;
  UIAdditionalSpotColorantHandler m_oHandler;

  DataModelManager& Dm() { return m_oModel.Model(); }
  unsigned int Items() { return Dm().GetListOfValues(Path(u"colorant-set-col/colorant-col")).GetNumItems(); }
  int ItemName(unsigned int ui) { return Item(ui, u"colorant-name"); }
  int ItemUse(unsigned int ui) { return Item(ui, u"colorant-use"); }
  // Returns the lower and upper print pass of one item as a pair, so that a test can compare both
  // in one expectation.
  std::pair<int, int> ItemRange(unsigned int ui) {
    int iLo = 0, iHi = 0;
    Dm().GetRangeFeature(ItemPath(ui, u"colorant-print-pass-range")).GetValue(iLo, iHi, DM::E_ASSERT_IF_UNSUPPORTED);
    return {iLo, iHi};
  }
  // The tests read this flag as the handler's published verdict on the print pass bounds; it is
  // expected to agree with ArePrintPassRangesValid.
  bool OkButton() {
    bool f = false;
    Dm().GetBooleanFeature(Path(u"kvnd-priv-ui-ok-button")).GetValue(f, DM::E_ASSERT_IF_UNSUPPORTED);
    return f;
  }
  void SetInt(const char16_t* p, int i) { Dm().GetIntegerFeature(Path(p)).SetValue(i); }
  // The device side written over the list in place, item by item (a set
  // passing through four items shows none); a shorter list loses its tail
  // first. Only names that change are notified.
  void WriteDeviceSet(int iSetName, std::vector<int> viNames, std::pair<int, int> oFirstRange = {0, 0},
                      std::pair<int, int> oFifthRange = {0, 0}) {
    // The set name goes in before the items, so that a handler reacting to an item's name already
    // finds the new set name. The same five items mean different things under different names, as
    // the device-set table below shows.
    m_oModel.SetOptionNum(u"colorant-set-col/colorant-set-name", iSetName);
    // Trimming from the end keeps the indexes of the remaining items, which the loop below then
    // writes over.
    ListOfValuesRef oList = Dm().GetListOfValues(Path(u"colorant-set-col/colorant-col"));
    while (oList.GetNumItems() > viNames.size()) oList.DeleteItem(oList.GetNumItems() - 1);
    for (unsigned int ui = 0; ui < viNames.size(); ++ui) {
      ListOfFeaturesRef oItem = oList.CreateListOfFeatures(ui);
      // Just the first and the fifth item can carry a range. The first stands for the process
      // colorants and the fifth for the extra layer; a range starting at 0 means that none is
      // written.
      const std::pair<int, int> koRange = ui == 0 ? oFirstRange : ui == 4 ? oFifthRange : std::pair<int, int>{0, 0};
      // Written ahead of the name: the name's change is what the handler hears last for this item,
      // and by then the range has to be readable.
      if (koRange.first != 0) oItem.GetRangeFeature(Feat(u"colorant-print-pass-range")).SetValue(koRange.first, koRange.second);
      oItem.GetOptionFeature(Feat(u"colorant-name")).SetValue(ValueId(static_cast<DM::tagValueEnum>(viNames[ui])), true, false);
    }
  }

 private:
  // Builds the path of a feature inside one list item; for ui = 4 and colorant-name it addresses
  // colorant-set-col/colorant-col[4]/colorant-name.
  SettingIdentifier ItemPath(unsigned int ui, const char16_t* p) {
    return SettingIdentifier(SettingIdentifier(SettingIdentifier(Feat(u"colorant-set-col")), Feat(u"colorant-col").GetFeatureEnum(), ui),
                             Feat(p));
  }
  int Item(unsigned int ui, const char16_t* p) { return Num(Dm().GetOptionFeature(ItemPath(ui, p)).GetValue()); }
};

// Builds the device once with white and once without. The expected choices differ by 11222 alone,
// and both interface features have to start at 11108 on either device.
TEST(UIAdditionalSpotColorantHandler, TheChoicesAreDeclaredWithWhiteOnlyWhereTheDeviceHasIt) {
  for (const bool kfWhite : {true, false}) {
    SCOPED_TRACE(kfWhite);
    HandlerModel o;
    UIAdditionalSpotColorantHandler oHandler(o.Product());
    o.Build([kfWhite](SourceDataIntegratorInterfaces& ro) { SpotDeviceFacts(ro, kfWhite); }, {&oHandler});
    EXPECT_TRUE(o.Supports(u"kvnd-ui-colorant-name"));
    EXPECT_TRUE(o.Supports(u"kvnd-ui-extended-gamut-color"));
    std::vector<ValueId> v;
    o.Model().GetCapabilitiesIntegrator().GetSupportedValues(Path(u"kvnd-ui-colorant-name"), v);
    std::vector<int> vi;
    for (const ValueId& k : v) vi.push_back(Num(k));
    // Sorted because the test is about which values are offered; the order in which the integrator
    // returns them is left open.
    std::sort(vi.begin(), vi.end());
    std::vector<int> viExpected{11105, 11106, 11107, 11108};
    if (kfWhite) viExpected.push_back(11222);
    EXPECT_EQ(vi, viExpected);
    EXPECT_EQ(o.Option(u"kvnd-ui-colorant-name"), 11108);
    EXPECT_EQ(o.Option(u"kvnd-ui-extended-gamut-color"), 11108);
  }
}

// A device that reports print-multipass but no colorant set gets neither interface choice, so the
// handler's declarations hang on the device's own features.
TEST(UIAdditionalSpotColorantHandler, WithoutAColorantSetNothingIsDeclared) {
  HandlerModel o;
  UIAdditionalSpotColorantHandler oHandler(o.Product());
  o.Build([](SourceDataIntegratorInterfaces& ro) { Supported(ro, u"", {u"print-multipass"}); }, {&oHandler});
  EXPECT_FALSE(o.Supports(u"kvnd-ui-colorant-name"));
  EXPECT_FALSE(o.Supports(u"kvnd-ui-extended-gamut-color"));
}

// Follows a choice from the interface into the job's set. Gold, 11106, has to give set name 11092,
// the four process items with use 11102, then a fifth item 11097 with use 11103. The
// extended-gamut choices instead keep use 11102 for their fifth item and get a set name of their
// own, such as 11153 for 11156.
TEST(UIAdditionalSpotColorantHandler, AChoiceWritesTheColorantSet) {
  const struct {
    const char16_t* pszFeature;
    int iChoice;
    int iSetName;
    int iFifth;
    int iFifthUse;
    // True for the rows 11106 and 11107 alone: these choices take the job's print-multipass away,
    // while white, clear and the gamut colours leave it as it was.
    bool fMultipassCleared;
  } kaCases[] = {{u"kvnd-ui-colorant-name", 11106, 11092, 11097, 11103, true},
                 {u"kvnd-ui-colorant-name", 11107, 11092, 11098, 11103, true},
                 {u"kvnd-ui-colorant-name", 11222, 11092, 11223, 11103, false},
                 {u"kvnd-ui-colorant-name", 11105, 11116, 11099, 11104, false},
                 {u"kvnd-ui-extended-gamut-color", 11156, 11153, 11152, 11102, false},
                 {u"kvnd-ui-extended-gamut-color", 11157, 11154, 11151, 11102, false},
                 {u"kvnd-ui-extended-gamut-color", 11158, 11155, 11150, 11102, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iChoice);
    SpotColorantModel o;
    // Specified beforehand, since otherwise a cleared print-multipass could not be told from one
    // that was never set.
    o.m_oModel.SetOptionNum(u"print-multipass", DM::VAL_PRINT_MULTIPASS_MANUAL);
    o.m_oModel.SetOptionNum(k.pszFeature, k.iChoice);
    EXPECT_EQ(o.m_oModel.Option(u"colorant-set-col/colorant-set-name"), k.iSetName);
    ASSERT_EQ(o.Items(), 5u);
    // The expected order matters as well as the names: the extra colorant is looked up at index 4,
    // so the process colorants have to fill indexes 0 to 3.
    const int kaiProcess[] = {11093, 11094, 11095, 11096};
    for (unsigned int ui = 0; ui < 4; ++ui) {
      EXPECT_EQ(o.ItemName(ui), kaiProcess[ui]);
      EXPECT_EQ(o.ItemUse(ui), 11102);
    }
    EXPECT_EQ(o.ItemName(4), k.iFifth);
    EXPECT_EQ(o.ItemUse(4), k.iFifthUse);
    EXPECT_EQ(o.m_oModel.Specified(u"print-multipass"), !k.fMultipassCleared);
    // Of these choices just 11105 brings output-gloss-col into the settings.
    EXPECT_EQ(o.m_oModel.Specified(u"output-gloss-col"), k.iChoice == 11105);
  }
}

TEST(UIAdditionalSpotColorantHandler, ClearCarriesItsPrintPassesIntoTheItems) {
  SpotColorantModel o;
  // The bounds are set before the choice, so the choice itself has to pick them up when it builds
  // the items. The process bounds 1 to 1 land in items 0 to 3 and the layer's bounds 2 to 2 in
  // item 4.
  o.SetInt(u"kvnd-ui-clear-cmyk-lower-range", 1);
  o.SetInt(u"kvnd-ui-clear-cmyk-upper-range", 1);
  o.SetInt(u"kvnd-ui-clear-lower-range", 2);
  o.SetInt(u"kvnd-ui-clear-upper-range", 2);
  o.m_oModel.SetOptionNum(u"kvnd-ui-colorant-name", DM::VAL_UI_COLORANT_NAME_CLEAR);
  ASSERT_EQ(o.Items(), 5u);
  for (unsigned int ui = 0; ui < 4; ++ui) EXPECT_EQ(o.ItemRange(ui), (std::pair<int, int>{1, 1}));
  EXPECT_EQ(o.ItemRange(4), (std::pair<int, int>{2, 2}));
  EXPECT_TRUE(o.m_oModel.Specified(u"output-gloss-col"));
  // Process pass 1 followed by layer pass 2 is an accepted combination, so the button stays
  // enabled.
  EXPECT_TRUE(o.OkButton());
}

// Tries bounds for white (11222) and clear (11105). For white, process 1-1 with layer 2-3 passes,
// but layer 3-3 leaves pass 2 unused and is refused, as is layer 1-3 over process 2-2. For clear,
// the layer may run before the process colorants (2-2 with 1-1) or after them (1-1 with 2-2), yet
// 1-2 with 3-3 is refused.
TEST(UIAdditionalSpotColorantHandler, PrintPassRangesAreCheckedPerLayer) {
  const struct {
    int iChoice;
    int aiProcess[2];
    int aiLayer[2];
    bool fValid;
  } kaCases[] = {{11222, {1, 1}, {2, 3}, true}, {11222, {1, 1}, {3, 3}, false}, {11222, {2, 2}, {1, 3}, false},
                 {11105, {2, 2}, {1, 1}, true}, {11105, {1, 2}, {3, 3}, false}, {11105, {1, 1}, {2, 2}, true}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.iChoice << ' ' << k.aiProcess[0] << '-' << k.aiProcess[1] << ' ' << k.aiLayer[0] << '-'
                                    << k.aiLayer[1]);
    SpotColorantModel o;
    const bool kfWhite = k.iChoice == 11222;
    o.m_oModel.SetOptionNum(u"kvnd-ui-colorant-name", k.iChoice);
    // The four bounds arrive one by one, so the handler passes through half-set combinations. The
    // verdict is read after the last write, when the whole row is in place.
    o.SetInt(kfWhite ? u"kvnd-ui-white-cmyk-lower-range" : u"kvnd-ui-clear-cmyk-lower-range", k.aiProcess[0]);
    o.SetInt(kfWhite ? u"kvnd-ui-white-lower-range" : u"kvnd-ui-clear-lower-range", k.aiLayer[0]);
    o.SetInt(kfWhite ? u"kvnd-ui-white-cmyk-upper-range" : u"kvnd-ui-clear-cmyk-upper-range", k.aiProcess[1]);
    o.SetInt(kfWhite ? u"kvnd-ui-white-upper-range" : u"kvnd-ui-clear-upper-range", k.aiLayer[1]);
    // Asks the handler directly, naming one of the layer's bounds, and then compares the same
    // verdict with the button that the notifications have set.
    EXPECT_EQ(o.m_oHandler.ArePrintPassRangesValid(Path(kfWhite ? u"kvnd-ui-white-upper-range" : u"kvnd-ui-clear-upper-range")),
              k.fValid);
    EXPECT_EQ(o.OkButton(), k.fValid);
  }
}

// Follows the set from the device into the choices. Silver as fifth item, 11098, shows as 11107
// under set name 11092, but under 11091 the same items show as 11108, so the set name counts too.
// With only four items both choices end at 11108.
TEST(UIAdditionalSpotColorantHandler, TheDeviceSetShowsInTheChoices) {
  const struct {
    int iSetName;
    std::vector<int> viNames;
    int iName;   // kvnd-ui-colorant-name afterwards (an extended-gamut colour leaves it)
    int iGamut;  // kvnd-ui-extended-gamut-color afterwards
  } kaCases[] = {{11092, {11094, 11093, 11095, 11096}, 11108, 11108},
                 {11091, {11093, 11094, 11095, 11096, 11098}, 11108, 11108},
                 {11092, {11093, 11094, 11095, 11096, 11098}, 11107, 11108},
                 {11153, {11093, 11094, 11095, 11096, 11152}, 11106, 11156},
                 {11155, {11093, 11094, 11095, 11096, 11150}, 11106, 11158}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.viNames.size() * 100000 + static_cast<size_t>(k.viNames.back()));
    SpotColorantModel o;
    // Starting from gold makes both outcomes visible: a row ending at 11108 or 11107 has really
    // changed the choice, and a gamut row ending at 11106 has really left it alone.
    o.m_oModel.SetOptionNum(u"kvnd-ui-colorant-name",
                            DM::VAL_UI_COLORANT_NAME_GOLD);  // gold before the device speaks
    o.WriteDeviceSet(k.iSetName, k.viNames);
    EXPECT_EQ(o.m_oModel.Option(u"kvnd-ui-colorant-name"), k.iName);
    EXPECT_EQ(o.m_oModel.Option(u"kvnd-ui-extended-gamut-color"), k.iGamut);
  }
}

// The device's item ranges have to come back as interface bounds when the fifth item is white. Its
// range 1-1 gives a white lower bound of 1. The first item's range 2-2 is taken over as process
// bounds when that item is 11093; with 11094 in first place those bounds stay unspecified.
TEST(UIAdditionalSpotColorantHandler, AWhiteFifthColorantFillsTheWhiteBounds) {
  const struct {
    int iFirst;
    bool fCmykBounds;
  } kaCases[] = {{11093, true}, {11094, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.iFirst);
    SpotColorantModel o;
    o.WriteDeviceSet(11092, {k.iFirst, 11094, 11095, 11096, 11223}, {2, 2}, {1, 1});
    EXPECT_EQ(o.m_oModel.Option(u"kvnd-ui-colorant-name"), 11222);
    int i = 0;
    o.Dm().GetIntegerFeature(Path(u"kvnd-ui-white-lower-range")).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(o.m_oModel.Specified(u"kvnd-ui-white-cmyk-lower-range"), k.fCmykBounds);
  }
}

// Taking away one choice is not the end state; once the gamut choice and then the colorant choice
// are both unspecified, the handler has to remove all five items and the set name.
TEST(UIAdditionalSpotColorantHandler, NeitherChoiceSpecifiedEmptiesTheSet) {
  SpotColorantModel o;
  o.m_oModel.SetOptionNum(u"kvnd-ui-colorant-name", DM::VAL_UI_COLORANT_NAME_GOLD);
  // Makes sure that there is something to empty, so the final count of 0 is the handler's work.
  ASSERT_EQ(o.Items(), 5u);
  for (const char16_t* p : {u"kvnd-ui-extended-gamut-color", u"kvnd-ui-colorant-name"}) {
    const OdqUniquePtr<FeatureRef> kapo = o.Dm().GetFeature(Path(p));
    // Stops the test before the pointer is used if no feature was found.
    ASSERT_TRUE(kapo);
    kapo->SetIsSpecified(false, false);
  }
  EXPECT_EQ(o.Items(), 0u);
  EXPECT_FALSE(o.m_oModel.Specified(u"colorant-set-col/colorant-set-name"));
}

TEST(UIAdditionalSpotColorantHandler, ABundleWithBothSidesStillShowsTheSet) {
  SpotColorantModel o;
  o.m_oModel.SetOptionNum(u"kvnd-ui-colorant-name", DM::VAL_UI_COLORANT_NAME_GOLD);
  // The device turns the fifth colorant to silver while the handler looks away.
  o.m_oHandler.UnregisterCurrentSettingsObservers();
  // Changed while the handler hears nothing, so the choice still says gold and the set already
  // says silver. The two sides now disagree on purpose.
  o.m_oModel.SetOptionNum(u"colorant-set-col/colorant-col[4]/colorant-name", DM::VAL_COLORANT_NAME_SILVER);
  o.m_oHandler.RegisterForCurrentSettingsChanges(o.Dm());
  // The bundle names item 0 although item 4 was the one changed, so the handler has to read the
  // whole set again. If the interface side won, gold would be written back and item 4 would return
  // to 11097.
  o.m_oHandler.ProcessNotification(
      CurrentChanges({u"kvnd-ui-colorant-name", u"colorant-set-col/colorant-col[0]/colorant-name"}), 0);
  EXPECT_EQ(o.m_oModel.Option(u"kvnd-ui-colorant-name"), 11107);
  EXPECT_EQ(o.ItemName(4), 11098);
}

// With the interface already showing the device's set, a bundle of both
// sides writes nothing from the interface side; the interface side alone
// writes the set again.
TEST(UIAdditionalSpotColorantHandler, ABundleWithBothSidesWritesNothingFromTheInterface) {
  const struct {
    bool fBothSides;
    int iUse;     // of the fifth item afterwards
    bool fMultipass;  // job print-multipass still specified
  } kaCases[] = {{true, 11102, true}, {false, 11103, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fBothSides);
    SpotColorantModel o;
    o.m_oModel.SetOptionNum(u"kvnd-ui-colorant-name", DM::VAL_UI_COLORANT_NAME_SILVER);
    // Confirms that the silver choice has reached the set, so the two sides agree before the
    // tracers are changed.
    ASSERT_EQ(o.ItemName(4), 11098);
    ASSERT_EQ(o.ItemUse(4), 11103);
    // What the interface-to-set direction would write again, changed while
    // the handler looks away.
    o.m_oHandler.UnregisterCurrentSettingsObservers();
    o.m_oModel.SetOptionNum(u"colorant-set-col/colorant-col[4]/colorant-use", DM::VAL_COLORANT_USE_PROCESS);
    o.m_oModel.SetOptionNum(u"print-multipass", DM::VAL_PRINT_MULTIPASS_MANUAL);
    o.m_oHandler.RegisterForCurrentSettingsChanges(o.Dm());
    o.m_oHandler.ProcessNotification(
        k.fBothSides ? CurrentChanges({u"kvnd-ui-colorant-name", u"colorant-set-col/colorant-col[0]/colorant-name"})
                     : CurrentChanges({u"kvnd-ui-colorant-name"}),
        0);
    EXPECT_EQ(o.m_oModel.Option(u"kvnd-ui-colorant-name"), 11107);
    EXPECT_EQ(o.ItemName(4), 11098);
    EXPECT_EQ(o.ItemUse(4), k.iUse);
    EXPECT_EQ(o.m_oModel.Specified(u"print-multipass"), k.fMultipass);
  }
}

// The handler is never passed to Build here. A change that arrives this early must be passed over,
// and the range check has to answer true instead of reading bounds from a model it does not have
// yet.
TEST(UIAdditionalSpotColorantHandler, CurrentChangesBeforeTheFeatureServicesAreNotActedOn) {
  HandlerModel o;
  UIAdditionalSpotColorantHandler oHandler(o.Product());
  oHandler.ProcessNotification(CurrentChanges({u"kvnd-ui-colorant-name", u"colorant-set-col/colorant-col[0]/colorant-name"}), 0);
  EXPECT_TRUE(oHandler.ArePrintPassRangesValid(Path(u"kvnd-ui-white-lower-range")));
}

// Works on the default settings instead of the current ones. A changed colorant name there puts
// the job's gamut default back to 11108 and leaves the page's one unspecified, whereas a changed
// set name touches neither.
TEST(UIAdditionalSpotColorantHandler, ADefaultColorantChangeResetsTheGamutDefaults) {
  const struct {
    const char16_t* pszChanged;  // in the default settings
    bool fReset;
  } kaCases[] = {{u"colorant-set-col/colorant-col[0]/colorant-name", true}, {u"colorant-set-col/colorant-set-name", false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.fReset);
    SpotColorantModel o;
    ListOfFeaturesRef oDefaults = o.m_oModel.Interfaces().GetDefaultSettings();
    const SettingIdentifier koGamut = Path(u"kvnd-ui-extended-gamut-color");
    const SettingIdentifier koPageGamut = Path(u"kvnd-ui-page-overrides-temp-col/kvnd-ui-extended-gamut-color");
    const ValueId koGreen = Val(u"kvnd-ui-extended-gamut-color", u"kvnd-ui-colorant-name-green");
    // Both places start at green, so a reset shows and so does a value left alone.
    oDefaults.GetOptionFeatureFromContext(koGamut).SetValue(koGreen, true, false);
    oDefaults.GetOptionFeatureFromContext(koPageGamut).SetValue(koGreen, true, false);
    // The second argument marks the bundle as coming from the default settings; the other calls in
    // these tests leave it out and mean the current settings.
    o.m_oHandler.ProcessNotification(CurrentChanges({k.pszChanged}, DM::SETTINGS_DEFAULT), 0);
    EXPECT_EQ(Num(oDefaults.GetOptionFeatureFromContext(koGamut).GetValue()), k.fReset ? 11108 : Num(koGreen));
    EXPECT_EQ(Num(oDefaults.GetOptionFeatureFromContext(koPageGamut).GetValue()), k.fReset ? DM::VAL_UNSPECIFIED : Num(koGreen));
  }
}

// A device whose page overrides carry a colorant set of their own.
void SpotPageFacts(SourceDataIntegratorInterfaces& ro) {
  SpotDeviceFacts(ro, true);
  Supported(ro, u"", {u"colorant-set-col", u"print-multipass", u"output-gloss", u"output-gloss-col", u"output-white-col",
                      u"kvnd-priv-ui-ok-button", u"page-overrides"});
  Supported(ro, u"page-overrides", {u"colorant-set-col"});
  Supported(ro, u"page-overrides/colorant-set-col", {u"colorant-set-name", u"colorant-col"});
  // The page's items have a name and a use but no print pass range, unlike the job's items.
  Supported(ro, u"page-overrides/colorant-set-col/colorant-col", {u"colorant-name", u"colorant-use"});
  NumOptions(ro, u"page-overrides/colorant-set-col/colorant-set-name",
             {DM::VAL_COLORANT_SET_NAME_NORMAL, DM::VAL_COLORANT_SET_NAME_EXTENDED_SPOT, DM::VAL_COLORANT_SET_NAME_EXTENDED_GLOSS,
              DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_GREEN, DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_BLUE, DM::VAL_COLORANT_SET_NAME_EXTENDED_GAMUT_ORANGE},
             0);
  NumOptions(ro, u"page-overrides/colorant-set-col/colorant-col/colorant-name",
             {DM::VAL_COLORANT_NAME_CYAN, DM::VAL_COLORANT_NAME_MAGENTA, DM::VAL_COLORANT_NAME_YELLOW, DM::VAL_COLORANT_NAME_BLACK,
              DM::VAL_COLORANT_NAME_GOLD, DM::VAL_COLORANT_NAME_SILVER, DM::VAL_COLORANT_NAME_CLEAR, DM::VAL_COLORANT_NAME_ORANGE, DM::VAL_COLORANT_NAME_BLUE,
              DM::VAL_COLORANT_NAME_GREEN, DM::VAL_COLORANT_NAME_WHITE},
             0);
  NumOptions(ro, u"page-overrides/colorant-set-col/colorant-col/colorant-use",
             {DM::VAL_COLORANT_USE_PROCESS, DM::VAL_COLORANT_USE_SPOT, DM::VAL_COLORANT_USE_GLOSS}, 0);
}

// Checks that page and job stay apart in both directions: the page's choice fills the page's five
// items and leaves the job's item count alone, and a change in the page's set moves the page's
// choice but not the job's.
TEST(UIAdditionalSpotColorantHandler, APageOverrideKeepsItsOwnColorantSet) {
  const int kaiChoices[] = {11106, 11107};  // gold, silver
  for (int iChoice : kaiChoices) {
    SCOPED_TRACE(iChoice);
    HandlerModel o;
    UIAdditionalSpotColorantHandler oHandler(o.Product());
    DataModelManager& ro = o.Build(SpotPageFacts, {&oHandler});
    ASSERT_TRUE(o.Supports(u"page-overrides/kvnd-ui-colorant-name"));
    // Clears whatever the build left in the list, so index 0 below belongs to this test's own
    // writes.
    ro.GetListOfValues(Path(u"page-overrides")).DeleteAllItems();
    const unsigned int kuiJobItems = ro.GetListOfValues(Path(u"colorant-set-col/colorant-col")).GetNumItems();
    const int kiJobChoice = o.Option(u"kvnd-ui-colorant-name");
    // The page's choice writes the page's set only.
    o.SetOptionNum(u"page-overrides[0]/kvnd-ui-colorant-name", iChoice);
    ASSERT_EQ(ro.GetListOfValues(Path(u"page-overrides[0]/colorant-set-col/colorant-col")).GetNumItems(), 5u);
    EXPECT_EQ(o.Option(u"page-overrides[0]/colorant-set-col/colorant-set-name"), 11092);
    // Choice and device name lie at a fixed distance for these two values: 11106 gives 11097 and
    // 11107 gives 11098.
    EXPECT_EQ(o.Option(u"page-overrides[0]/colorant-set-col/colorant-col[4]/colorant-name"), iChoice - 11106 + 11097);
    EXPECT_EQ(o.Option(u"page-overrides[0]/colorant-set-col/colorant-col[4]/colorant-use"), 11103);
    EXPECT_EQ(ro.GetListOfValues(Path(u"colorant-set-col/colorant-col")).GetNumItems(), kuiJobItems);
    // The page's set written by the device shows in the page's choice only.
    o.SetOptionNum(u"page-overrides[0]/colorant-set-col/colorant-col[4]/colorant-name",
                   iChoice == DM::VAL_UI_COLORANT_NAME_GOLD ? DM::VAL_COLORANT_NAME_SILVER : DM::VAL_COLORANT_NAME_GOLD);
    EXPECT_EQ(o.Option(u"page-overrides[0]/kvnd-ui-colorant-name"), iChoice == 11106 ? 11107 : 11106);
    EXPECT_EQ(o.Option(u"kvnd-ui-colorant-name"), kiJobChoice);
  }
}

// The same within a page override: only a bundle of both sides of the page
// itself writes nothing from the page's choice.
TEST(UIAdditionalSpotColorantHandler, APageBundleWithBothSidesWritesNothingFromThePagesChoice) {
  const struct {
    // The brace-initialized table keeps the arrays behind these lists alive as long as the table
    // itself, so the loops below may read them.
    std::initializer_list<const char16_t*> ilChanged;
    int iUse;  // of the page's fifth item afterwards
  } kaCases[] = {
      {{u"page-overrides[0]/kvnd-ui-colorant-name", u"page-overrides[0]/colorant-set-col/colorant-col[0]/colorant-name"}, 11102},
      {{u"page-overrides[0]/kvnd-ui-colorant-name"}, 11103},
      {{u"page-overrides[0]/kvnd-ui-colorant-name", u"colorant-set-col/colorant-col[0]/colorant-name"}, 11103},
  };
  // The third row is the telling one: its device-side path belongs to the job, so it does not
  // count as the page's other side. The page's choice is written again and the use returns to
  // 11103, just as when the choice comes alone.
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.ilChanged.size() * 10 + k.iUse);
    HandlerModel o;
    UIAdditionalSpotColorantHandler oHandler(o.Product());
    DataModelManager& ro = o.Build(SpotPageFacts, {&oHandler});
    ro.GetListOfValues(Path(u"page-overrides")).DeleteAllItems();
    o.SetOptionNum(u"page-overrides[0]/kvnd-ui-colorant-name", DM::VAL_UI_COLORANT_NAME_SILVER);
    ASSERT_EQ(o.Option(u"page-overrides[0]/colorant-set-col/colorant-col[4]/colorant-use"), 11103);
    oHandler.UnregisterCurrentSettingsObservers();
    o.SetOptionNum(u"page-overrides[0]/colorant-set-col/colorant-col[4]/colorant-use", DM::VAL_COLORANT_USE_PROCESS);
    oHandler.RegisterForCurrentSettingsChanges(ro);
    // Puts each path of the row into one bundle as a changed value of the current settings, so the
    // handler sees the changes together and not one after another.
    NotificationBundle oBundle;
    for (const char16_t* p : k.ilChanged)
      oBundle.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), Path(p),
                                                        FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
    oHandler.ProcessNotification(oBundle, 0);
    EXPECT_EQ(o.Option(u"page-overrides[0]/kvnd-ui-colorant-name"), 11107);
    EXPECT_EQ(o.Option(u"page-overrides[0]/colorant-set-col/colorant-col[4]/colorant-use"), k.iUse);
  }
}

// A write of the handler's that throws brings its observers back: both
// directions still work afterwards.
TEST(UIAdditionalSpotColorantHandler, AThrowingWriteLeavesTheHandlerRegistered) {
  SpotColorantModel o;
  // Refuses the write of the set name, which the handler makes while carrying out the gold choice.
  // The exception therefore passes through the handler and out to the caller.
  ThrowingWriteObserver oRefuse(o.Dm(), Path(u"colorant-set-col/colorant-set-name"));
  oRefuse.m_fArmed = true;
  EXPECT_ANY_THROW(o.m_oModel.SetOptionNum(u"kvnd-ui-colorant-name", DM::VAL_UI_COLORANT_NAME_GOLD));
  ASSERT_EQ(oRefuse.m_cThrown, 1);
  // First direction after the failure: a new choice has to reach the set, which needs the handler
  // to be listening again.
  o.m_oModel.SetOptionNum(u"kvnd-ui-colorant-name", DM::VAL_UI_COLORANT_NAME_SILVER);
  EXPECT_EQ(o.m_oModel.Option(u"colorant-set-col/colorant-set-name"), 11092);
  ASSERT_EQ(o.Items(), 5u);
  EXPECT_EQ(o.ItemName(4), 11098);
  // Second direction: the device's set has to show in the gamut choice.
  o.WriteDeviceSet(11153, {11093, 11094, 11095, 11096, 11152});
  EXPECT_EQ(o.m_oModel.Option(u"kvnd-ui-extended-gamut-color"), 11156);
}

}  // namespace spotcolorant_test
