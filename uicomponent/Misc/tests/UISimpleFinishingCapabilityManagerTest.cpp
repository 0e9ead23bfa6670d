// The simple finishing page's manager on a real model: the choices declared
// from the offered finishings, the narrowing by the installed units, the
// page's features set from the finishings list, and the menu's value.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RecordedReports.h"
#include "SimpleFinishingTestModel.h"

namespace DM = DataModelIds;

namespace {

using namespace simplefinishingtest;
using Keywords = std::vector<std::u16string>;

class UISimpleFinishingCapabilityManagerTest : public recordedreports::RecordingTest {
 protected:
  // A model of the facts with the manager as its second data source.
  // fRules false: the rules are kept but not handed to the engine, so that
  // the declared capabilities are read as declared.
  SimpleFinishingSource& Build(const SfmFacts& kroFacts, bool fRules = true, const std::string& ksFinishers = std::string()) {
    m_apoModel = std::make_unique<handlertest::HandlerModel>(u"CONTROLLERFAMILY=T");
    m_apoSource = std::make_unique<SimpleFinishingSource>(&m_apoModel->Product());
    m_apoSource->m_sFinisherDocument = ksFinishers;
    m_apoSource->m_oInterfaces.m_fForward = fRules;
    m_apoModel->Build([&kroFacts](SourceDataIntegratorInterfaces& ro) { AddFacts(ro, kroFacts); }, {m_apoSource.get()});
    return *m_apoSource;
  }
  // The capabilities keep values in dictionary order: compared as sets.
  Keywords Offered(DM::tagFeatureEnum e) {
    Keywords v = OfferedKeywords(m_apoModel->Interfaces(), e);
    std::sort(v.begin(), v.end());
    return v;
  }
  static Keywords Sorted(Keywords v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  int Current(DM::tagFeatureEnum e) { return Num(m_apoModel->Model().GetOptionFeature(SettingIdentifier(e)).GetValue()); }

  std::unique_ptr<handlertest::HandlerModel> m_apoModel;
  std::unique_ptr<SimpleFinishingSource> m_apoSource;
};

TEST_F(UISimpleFinishingCapabilityManagerTest, TheChoicesFollowTheOfferedFinishings) {
  const struct {
    const char* pszName;
    std::vector<const char16_t*> vFinishings;
    bool fStaplePosition;
    Keywords vSimple, vStaple, vPunch, vFold, vZFold, vBooklet;
  } kaCases[] = {
      {"20 alone", {u"20"}, false,
       {u"kvnd-20", u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {u"kvnd-20"}, {}, {}, {}, {}},
      {"20 with a staple position", {u"20"}, true,
       {u"kvnd-20", u"kvnd-advanced-stapling", u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"},
       {u"kvnd-20", u"kvnd-2002"}, {}, {}, {}, {}},
      {"5 alone", {u"5"}, false,
       {u"kvnd-holepunch-on", u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {},
       {u"kvnd-holepunch-on"}, {}, {}, {}},
      {"90 and 91", {u"90", u"91"}, false,
       {u"kvnd-90", u"kvnd-91", u"kvnd-holepunch-on", u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {},
       {u"kvnd-90", u"kvnd-91", u"kvnd-holepunch-on"}, {}, {}, {}},
      {"both z-folds", {u"1011", u"1008"}, false,
       {u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {}, {}, {u"kvnd-1008", u"kvnd-1011"},
       {u"kvnd-1008", u"kvnd-1011"}, {}},
      {"one z-fold and a fold", {u"1000", u"1011"}, false,
       {u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {}, {}, {u"1000", u"kvnd-z-fold-on"},
       {u"kvnd-z-fold-on"}, {}},
      {"110 alone", {u"110"}, false, {}, {}, {}, {}, {}, {u"kvnd-booklet-layout", u"", u"kvnd-110"}},
      {"every staple in the page's order", {u"44", u"2000", u"28", u"263", u"259", u"20"}, false,
       {u"kvnd-259", u"kvnd-263", u"kvnd-20", u"kvnd-28", u"kvnd-2000", u"kvnd-2001", u"kvnd-folding",
        u"kvnd-multiple-finishing", u"kvnd-fin-other"},
       {u"kvnd-259", u"kvnd-263", u"kvnd-20", u"kvnd-28", u"kvnd-2000", u"kvnd-2001"}, {}, {}, {}, {}},
      {"254 alone", {u"254"}, false, {u"254", u"kvnd-folding", u"kvnd-multiple-finishing", u"kvnd-fin-other"}, {}, {},
       {}, {}, {}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    SfmFacts oFacts;
    oFacts.vFinishings = c.vFinishings;
    oFacts.fStaplePosition = c.fStaplePosition;
    SimpleFinishingSource& ro = Build(oFacts, false);
    EXPECT_EQ(Offered(DataModelIds::FEAT_UI_FINSHING_SIMPLE), Sorted(c.vSimple));
    EXPECT_EQ(Offered(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE), Sorted(c.vStaple));
    EXPECT_EQ(Offered(DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH), Sorted(c.vPunch));
    EXPECT_EQ(Offered(DataModelIds::FEAT_UI_FINSHING_FOLD), Sorted(c.vFold));
    EXPECT_EQ(Offered(DataModelIds::FEAT_UI_FINSHING_Z_FOLD), Sorted(c.vZFold));
    EXPECT_EQ(Offered(DataModelIds::FEAT_UI_FINSHING_BOOKLET), Sorted(c.vBooklet));
    EXPECT_EQ(ro.m_oManager.getStaplePositionHandler() != nullptr, c.fStaplePosition);
  }
}


// The installed booklet module and punch unit narrow what "finishings" offers
// once the current settings exist.
TEST_F(UISimpleFinishingCapabilityManagerTest, TheInstalledUnitsNarrowTheOfferedFinishings) {
  const std::vector<const char16_t*> kvAll = {u"20", u"90", u"91", u"92", u"5", u"110", u"111"};
  const struct {
    const char* pszName;
    std::vector<const char16_t*> vFinishings;
    std::vector<const char16_t*> vPunchUnits;
    const char16_t* pszBookletModule;
    Keywords vLeft;
    int iHolePunchValue;
  } kaCases[] = {
      {"booklet module not installed", kvAll, {}, u"not-installed", {u"20", u"90", u"91", u"92", u"5"}, 5001},
      {"booklet module installed", kvAll, {}, u"installed", {u"20", u"90", u"91", u"92", u"5", u"110", u"111"}, 5001},
      {"three-hole unit", kvAll, {u"punch-3-hole-stack"}, nullptr, {u"20", u"91", u"5", u"110", u"111"}, 6271},
      {"two-hole unit", kvAll, {u"punch-2-hole-stack"}, nullptr, {u"20", u"90", u"5", u"110", u"111"}, 6270},
      {"four-hole sheet unit", kvAll, {u"punch-4-hole-sheet"}, nullptr, {u"20", u"92", u"5", u"110", u"111"}, 6272},
      {"no punch unit", kvAll, {u"not-installed"}, nullptr, {u"20", u"5", u"110", u"111"}, 5001},
      {"unknown unit with plain punching", kvAll, {u"punch-unknown"}, nullptr, {u"20", u"5", u"110", u"111"}, 6299},
      {"unknown unit without plain punching", {u"90", u"91"}, {u"punch-unknown"}, nullptr, {u"90", u"91"}, 5001},
      {"one punch value offered", {u"91"}, {}, nullptr, {u"91"}, 6271},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    SfmFacts oFacts;
    oFacts.vFinishings = c.vFinishings;
    oFacts.vPunchUnits = c.vPunchUnits;
    oFacts.pszBookletModule = c.pszBookletModule;
    SimpleFinishingSource& ro = Build(oFacts, false);
    EXPECT_EQ(Offered(DataModelIds::FEAT_FINISHINGS), Sorted(c.vLeft));
    EXPECT_EQ(static_cast<int>(ro.m_oManager.getHolePunchValue()), c.iHolePunchValue);
  }
}

// The page's features from the current finishings list, and the menu's
// value from them.
TEST_F(UISimpleFinishingCapabilityManagerTest, ThePageFollowsTheFinishingsList) {
  const struct {
    const char* pszName;
    std::vector<const char16_t*> vOffered;
    std::vector<const char16_t*> vList;
    const char16_t* pszSimple;  // nullptr: unspecified
    const char16_t* pszStaple;
    const char16_t* pszPunch;
    const char16_t* pszFold;
  } kaCases[] = {
      {"staple alone", {u"20", u"1000"}, {u"20"}, u"kvnd-20", u"kvnd-20", nullptr, nullptr},
      {"staple and fold", {u"20", u"1000"}, {u"20", u"1000"}, u"kvnd-multiple-finishing", u"kvnd-20", nullptr, u"1000"},
      {"fold alone", {u"20", u"1000"}, {u"1000"}, u"kvnd-folding", nullptr, nullptr, u"1000"},
      // Staple and z-fold without punch: the menu does not look at the fold.
      {"crossed z-fold through the helper", {u"20", u"1011", u"1008"}, {u"1011"}, nullptr, nullptr, nullptr,
       u"kvnd-1008"},
      {"single z-fold", {u"20", u"1011"}, {u"1011"}, u"kvnd-folding", nullptr, nullptr, u"kvnd-z-fold-on"},
      {"plain punching alone", {u"20", u"5"}, {u"5"}, u"kvnd-holepunch-on", nullptr, u"kvnd-holepunch-on", nullptr},
      {"staple and punch", {u"20", u"90", u"91"}, {u"28", u"90"}, u"kvnd-multiple-finishing", u"kvnd-28", u"kvnd-90",
       nullptr},
      {"a hole count the punch choice lacks takes its first", {u"20", u"90", u"91"}, {u"92"}, u"kvnd-90", nullptr,
       u"kvnd-90", nullptr},
      {"none", {u"20", u"90", u"91"}, {u"3"}, nullptr, nullptr, nullptr, nullptr},
      {"a lone unspecified item", {u"20"}, {}, nullptr, nullptr, nullptr, nullptr},
      {"staple-free stapling", {u"259", u"20"}, {u"260"}, nullptr, nullptr, nullptr, nullptr},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    SfmFacts oFacts;
    oFacts.vFinishings = c.vOffered;
    SimpleFinishingSource& ro = Build(oFacts, false);
    ListOfValuesRef oList =
        m_apoModel->Model().GetListOfValues(SettingIdentifier(DataModelIds::FEAT_FINISHINGS));
    oList.DeleteAllItems();
    if (c.vList.empty()) oList.GetOptionFeature(0).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
    for (const char16_t* p : c.vList)
      oList.GetOptionFeature(oList.GetNumItems()).SetValue(Val(u"finishings", p), true, false);
    ro.m_oManager.updateFinishingUIFeatures(true);
    const auto kExpected = [](DM::tagFeatureEnum e, const char16_t* psz) {
      return psz == nullptr ? 5001 : Num(ValueId(FeatureId(e), CXString(psz)));
    };
    EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE),
              kExpected(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, c.pszStaple));
    if (m_apoModel->Supports(u"kvnd-ui-finshing-hole-punch")) {
      EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH),
                kExpected(DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, c.pszPunch));
    }
    if (m_apoModel->Supports(u"kvnd-ui-finshing-fold")) {
      EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_FOLD),
                kExpected(DataModelIds::FEAT_UI_FINSHING_FOLD, c.pszFold));
    }
    EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE),
              kExpected(DataModelIds::FEAT_UI_FINSHING_SIMPLE, c.pszSimple));
    if (c.vList.empty()) {
      EXPECT_EQ(
          m_apoModel->Model().GetListOfValues(SettingIdentifier(DataModelIds::FEAT_FINISHINGS)).GetNumItems(),
          0u);
      EXPECT_FALSE(m_apoModel->Specified(u"finishings"));
    }
  }
}

TEST_F(UISimpleFinishingCapabilityManagerTest, WithoutStaplingPadPrintingGivesTheOtherChoice) {
  for (const bool kfPad : {true, false}) {
    SCOPED_TRACE(kfPad ? "pad printing specified" : "no pad printing");
    SfmFacts oFacts;
    oFacts.vFinishings = {u"90", u"91"};
    oFacts.fPadPrinting = true;
    SimpleFinishingSource& ro = Build(oFacts, false);
    if (kfPad)
      m_apoModel->Model()
          .GetFeature(SettingIdentifier(DataModelIds::FEAT_PAD_PRINTING))
          ->SetIsSpecified(true, false);
    ro.m_oManager.updateSimpleFinishingFeature();
    EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE),
              kfPad ? Num(Val(u"kvnd-ui-finshing-simple", u"kvnd-fin-other")) : 5001);
  }
}

// Before the current settings are known there is nothing to read or write.
TEST_F(UISimpleFinishingCapabilityManagerTest, UpdatingBeforeTheCurrentSettingsChangesNothing) {
  SfmFacts oFacts;
  oFacts.vFinishings = {u"20", u"90", u"91"};
  m_apoModel = std::make_unique<handlertest::HandlerModel>(u"CONTROLLERFAMILY=T");
  m_apoSource = std::make_unique<SimpleFinishingSource>(&m_apoModel->Product());
  m_apoSource->m_fAttach = false;
  m_apoSource->m_oInterfaces.m_fForward = false;
  m_apoModel->Build([&oFacts](SourceDataIntegratorInterfaces& ro) { AddFacts(ro, oFacts); }, {m_apoSource.get()});
  ListOfValuesRef oList =
      m_apoModel->Model().GetListOfValues(SettingIdentifier(DataModelIds::FEAT_FINISHINGS));
  oList.GetOptionFeature(0).SetValue(Val(u"finishings", u"20"), true, false);
  m_apoSource->m_oManager.updateFinishingUIFeatures(true);
  m_apoSource->m_oManager.clearFinishingUIFeatures();
  m_apoSource->m_oManager.updateSimpleFinishingFeature();
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE), 5001);
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE), 5001);
  EXPECT_EQ(
      m_apoModel->Model().GetListOfValues(SettingIdentifier(DataModelIds::FEAT_FINISHINGS)).GetNumItems(),
      1u);
}

TEST_F(UISimpleFinishingCapabilityManagerTest, SupportAnswersFollowWhatWasDeclared) {
  SfmFacts oFacts;
  oFacts.vFinishings = {u"90", u"110"};
  SimpleFinishingSource& ro = Build(oFacts, false);
  UISimpleFinishingCapabilityManager& roManager = ro.m_oManager;
  const struct {
    DM::tagFeatureEnum eFeature;
    bool fSupported;
  } kaCases[] = {
      {DataModelIds::FEAT_UI_FINSHING_SIMPLE, false},
      {DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, false},
      {DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, true},
      {DataModelIds::FEAT_UI_FINSHING_FOLD, false},
      {DataModelIds::FEAT_UI_FINSHING_Z_FOLD, false},
      {DataModelIds::FEAT_UI_FINSHING_NONE, true},
      {DataModelIds::FEAT_UI_FINSHING_BOOKLET, true},
      {DataModelIds::FEAT_UI_FINSHING_BOOKLET_CREATION, true},
      {DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE, false},
      {DataModelIds::FEAT_PRIV_UI_PB_REF_EDGE, false},
      {DataModelIds::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(static_cast<int>(c.eFeature));
    EXPECT_EQ(roManager.isFeatureSupported(c.eFeature), c.fSupported);
  }
  recordedreports::ClearReports();
  EXPECT_FALSE(roManager.isFeatureSupported(DataModelIds::FEAT_UI_FINSHING_CUSTOM));
  EXPECT_EQ(recordedreports::CountReports(u"unreachable code"), 1u);
  // The menu is declared for punching alone although its answer follows stapling.
  EXPECT_TRUE(m_apoModel->Supports(u"kvnd-ui-finshing-simple"));
}

// Removing the page's features takes the page away but leaves the flags.
TEST_F(UISimpleFinishingCapabilityManagerTest, RemovingThePageKeepsTheFlags) {
  SfmFacts oFacts;
  oFacts.vFinishings = {u"20", u"90", u"91", u"1000", u"110"};
  SimpleFinishingSource& ro = Build(oFacts, false);
  ro.m_oManager.removeSupportedFinishingUIFeatures(m_apoModel->Interfaces());
  for (const char16_t* p : {u"kvnd-ui-finshing-simple", u"kvnd-ui-finshing-simple-staple", u"kvnd-ui-finshing-hole-punch",
                            u"kvnd-ui-finshing-fold", u"kvnd-ui-finshing-booklet", u"kvnd-ui-finshing-none"}) {
    SCOPED_TRACE(std::string(p, p + std::char_traits<char16_t>::length(p)));
    EXPECT_FALSE(m_apoModel->Supports(p));
  }
  EXPECT_TRUE(m_apoModel->Supports(u"kvnd-ui-finshing-multi-flag"));
  EXPECT_TRUE(m_apoModel->Supports(u"kvnd-priv-ui-1-staple-enabled"));
}

}  // namespace
