// The simple finishing page's rules: the capability rules of the installed
// units, the helper's mirrors into "finishings" and its exclusions, its
// events and value mapping, and the picture's click processor; counted from
// the rules kept on the way to the engine and judged by the engine itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "../../../testsupport/SourceTree.h"
#include "DvcfTranslator.h"
#include "EventId.h"
#include "OrdanException.h"
#include <fstream>
#include <iterator>
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "RecordedReports.h"
#include "LearnedFinisherDevice.h"
#include "SimpleFinishingTestModel.h"
#include "UIEventIds.h"
#include "UIFinishingImageClickProcessor.h"
#include "UISimpleFinishingHelper.h"

namespace DM = DataModelIds;

namespace {

using namespace simplefinishingtest;
using Keywords = std::vector<std::u16string>;

// It counts every notification it receives without looking at which event it was, so a count means
// something only because each test registers it for one event id. Tests set m_c back to 0 after
// preparing values when they want the effect of a single event.
class SimpleFinishingEventCounter : public IObserver {
 public:
  // Both parameters go unused: registration has already picked the event, so the arrival alone is
  // the fact to count.
  void ProcessNotification(const INotification&, unsigned int) override { ++m_c; }
  int m_c = 0;
};

class UISimpleFinishingRulesTest : public recordedreports::RecordingTest {
 public:
  // Replaces the model and the source, so a test can call this once per table row and start each
  // row from fresh state. fRules decides whether the rules made during the build reach the engine;
  // fProduct false hands the source a null product. The returned reference is valid until the next
  // build.
  SimpleFinishingSource& Build(const SfmFacts& kroFacts, bool fRules, bool fProduct = true,
                               const char16_t* pszMapData = u"CONTROLLERFAMILY=T") {
    m_apoModel = std::make_unique<handlertest::HandlerModel>(pszMapData);
    // The source keeps company with the product inside the new model, so the model has to exist
    // before this line.
    m_apoSource = std::make_unique<SimpleFinishingSource>(fProduct ? &m_apoModel->Product() : nullptr);
    m_apoSource->m_sFinisherDocument = kSimpleFinisherDocument;
    // Set before the model is built, since the rules are produced during that call. Setting it
    // afterwards would leave the engine without them.
    m_apoSource->m_oInterfaces.m_fForward = fRules;
    m_apoModel->Build([&kroFacts](SourceDataIntegratorInterfaces& ro) { AddFacts(ro, kroFacts); }, {m_apoSource.get()});
    // Forwarding ends with the build. Rules that a test asks for later, by calling the manager or
    // the helper directly, are then recorded in m_vRules without being given to the engine a
    // second time.
    m_apoSource->m_oInterfaces.m_fForward = false;
    return *m_apoSource;
  }
  // On the printer learned from the fixture's device, with every rule in
  // the engine: the device's finishings, finishers and defaults, and the
  // product's own finisher database.
  SimpleFinishingSource& BuildLearned(const sampleproduct::SimulatedDeviceFixture& kroDevice) {
    // The model is made from what was learned from the device instead of from map data. Unlike
    // Build, this sets neither the finisher document nor the forwarding flag, so both keep the
    // values a new source starts with.
    m_apoModel = std::make_unique<handlertest::HandlerModel>(learnedfinishertest::LearnFrom(kroDevice));
    m_apoSource = std::make_unique<SimpleFinishingSource>(&m_apoModel->Product());
    m_apoModel->Build([](SourceDataIntegratorInterfaces&) {}, {m_apoSource.get()});
    m_apoSource->m_oInterfaces.m_fForward = false;
    return *m_apoSource;
  }
  // Returns the recorder's own vector by reference so that tests can clear it. The rules recorded
  // during a build are still in it, which is why the counting tests clear it before calling the
  // one method they measure.
  std::vector<OdqSharedPtr<ConstraintMkIIDefinition>>& Rules() { return m_apoSource->m_oInterfaces.m_vRules; }
  // The cast must succeed, because its result is dereferenced at once: call this after a build
  // whose manager holds a simple finishing helper.
  UISimpleFinishingHelper& Helper() {
    return *dynamic_cast<UISimpleFinishingHelper*>(m_apoSource->m_oManager.getFinishingHelper());
  }
  DataModelManager& Model() { return m_apoModel->Model(); }
  // Gives the current value as a plain number. Where a test expects an unspecified value it
  // compares this with 5001.
  int Current(DM::tagFeatureEnum e) { return Num(Model().GetOptionFeature(SettingIdentifier(e)).GetValue()); }
  // Turns a keyword into its number by looking it up under the given feature. The feature matters:
  // tests look up "kvnd-90" both for the simple menu and for the hole punch control, and each
  // lookup names its own feature.
  static int V(DM::tagFeatureEnum e, const char16_t* psz) { return Num(ValueId(FeatureId(e), CXString(psz))); }
  void Set(DM::tagFeatureEnum e, const char16_t* psz) {
    Model().GetOptionFeature(SettingIdentifier(e)).SetValue(ValueId(static_cast<DM::tagValueEnum>(V(e, psz))), true, false);
  }
  void SetFlag(DM::tagFeatureEnum e, bool f) { Model().GetBooleanFeature(SettingIdentifier(e)).SetValue(f); }
  // Fetches the list afresh on each call, so it reflects whatever the engine did after the last
  // Set. The keyword is wrapped in a string so that the search compares characters and not
  // pointers.
  bool Listed(const char16_t* psz) {
    const Keywords kv = FinishingsList(Model());
    return std::find(kv.begin(), kv.end(), std::u16string(psz)) != kv.end();
  }
  // Asks the click processor instead of reading the engine directly, so the answer is the one the
  // processor itself gives for a choice. The feature serves only to find the number; the processor
  // is passed the value alone.
  bool Disabled(DM::tagFeatureEnum e, const char16_t* psz) {
    UIFinishingImageClickProcessor* po = Helper().getImageClickProcessor();
    return !po->isFinishingValueEnabled(static_cast<DM::tagValueEnum>(V(e, psz)));
  }

  // Declared ahead of the source on purpose or not, this order matters: members are destroyed in
  // reverse, so the source, which was given a pointer to this model's product, goes first.
  std::unique_ptr<handlertest::HandlerModel> m_apoModel;
  std::unique_ptr<SimpleFinishingSource> m_apoSource;
};

// Fills in the offered finishings and leaves every other fact at its default, for the caller to
// change where a case needs it. The list is taken by value so that it can be moved in.
SfmFacts SimpleFacts(std::vector<const char16_t*> vFinishings) {
  SfmFacts o;
  o.vFinishings = std::move(vFinishings);
  return o;
}

// Each row describes an installation, and the counts show which rules it earns. The eleven flag
// rules are part of every total, so a change to the number of flags shifts all the cAll figures
// together, while cTriggered isolates the rules tied to one installed unit.
TEST_F(UISimpleFinishingRulesTest, TheInstalledUnitsGetTheirCapabilityRules) {
  const std::vector<const char16_t*> kvPunches = {u"90", u"91", u"92", u"5"};
  const struct {
    const char* pszName;
    SfmFacts oFacts;
    DM::tagFeatureEnum eTrigger;  // the rules counted are triggered by it
    size_t cTriggered;
    // The total recorded by the one call, whatever the trigger. For the punch rows the remainder
    // is constant: 19 - 6, 18 - 5 and 21 - 8 all give 13, the same 13 that the row offering
    // nothing gets.
    size_t cAll;
  } kaCases[] = {
      // Nothing offered: the tri-fold path (rules A and G) and the eleven flags.
      {"nothing offered", SimpleFacts({u"3"}), DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, 0,
       13},
      {"plain-punch unit",
       [&] {
         // The lambda is called on the spot, so capturing the punch list by reference is enough;
         // the row stores the finished facts and not the lambda.
         SfmFacts o = SimpleFacts(kvPunches);
         o.vPunchUnits = {u"punch-2-hole-stack"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL, 6, 19},
      {"empty punch entry",
       [&] {
         SfmFacts o = SimpleFacts(kvPunches);
         o.vPunchUnits = {u"punch-3-hole-stack"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL, 5, 18},
      {"four-hole unit",
       [&] {
         SfmFacts o = SimpleFacts(kvPunches);
         o.vPunchUnits = {u"punch-4-hole-stack"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL, 8, 21},
      // A unit with plain punching has its hole counts taken away, whatever else it lists.
      {"unit that punches everything",
       [&] {
         SfmFacts o = SimpleFacts(kvPunches);
         o.vPunchUnits = {u"punch-2-3-4-hole-stack"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_HOLE_PUNCH_UNIT_ACTUAL, 6, 19},
      {"finisher that cannot fold",
       [] {
         // With the folds 1000 and 1011 offered, the two rules of the tri-fold path no longer
         // appear: 14 - 3 leaves just the eleven flag rules, against 13 in the rows that offer no
         // fold.
         SfmFacts o = SimpleFacts({u"1000", u"1011"});
         o.vOutputUnits = {u"office-finisher"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, 3, 14},
      {"finisher lacking the z-fold",
       [] {
         SfmFacts o = SimpleFacts({u"1000", u"1011"});
         o.vOutputUnits = {u"hvf-bm"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, 4, 15},
      {"finisher doing every fold",
       [] {
         // The contrast to the two rows before it: the same folds are offered, but this finisher
         // can do them all, so it adds no rule and the total is the eleven flags.
         SfmFacts o = SimpleFacts({u"1000", u"1011"});
         o.vOutputUnits = {u"hvf"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, 0, 11},
      {"tri-fold option without 113",
       [] {
         // No output unit is named here, so the rules counted come from the tri-fold option. 2 +
         // 11 flags = 13.
         SfmFacts o = SimpleFacts({u"1000"});
         o.pszTriFold = u"not-installed";
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_TRI_FOLD_ACTUAL, 2, 13},
      // Rules C to G; C's trigger is a compound, D's the output unit.
      {"tri-fold option with 113",
       [] {
         // Three of the five rules C to G have the option itself as their trigger; with C and D
         // added, 3 + 2 + 11 flags = 16.
         SfmFacts o = SimpleFacts({u"113"});
         o.pszTriFold = u"not-installed";
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_TRI_FOLD_ACTUAL, 3, 16},
      {"booklet module option",
       [] {
         SfmFacts o = SimpleFacts({u"110", u"111"});
         o.pszBookletModule = u"installed";
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL, 2, 15},
      {"finisher that cannot make booklets",
       [] {
         SfmFacts o = SimpleFacts({u"110", u"111"});
         o.vOutputUnits = {u"office-finisher"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, 2, 15},
      {"booklet finisher lacking 111",
       [] {
         // The same two booklet finishings as in the row before, but this finisher lacks one of
         // them instead of both, so it gets one rule where the other gets two and the total drops
         // from 15 to 14.
         SfmFacts o = SimpleFacts({u"110", u"111"});
         o.vOutputUnits = {u"hvf-bm"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, 1, 14},
      {"finisher lacking one staple",
       [] {
         SfmFacts o = SimpleFacts({u"20", u"28"});
         o.vOutputUnits = {u"office-finisher"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, 2, 15},
      {"finisher that cannot staple",
       [] {
         // Offers the same staples 20 and 28 as the row before. A finisher with no stapling at all
         // earns three rules, one more than a finisher that lacks a single staple, so the total is
         // 3 + 13 = 16.
         SfmFacts o = SimpleFacts({u"20", u"28"});
         o.vOutputUnits = {u"hvf-bm"};
         return o;
       }(),
       DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, 3, 16},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    SimpleFinishingSource& ro = Build(c.oFacts, false);
    // The build has already recorded a set of rules of its own. Without this the direct call below
    // would add to them and both counts would come out too high.
    Rules().clear();
    ro.m_oManager.addCapabilityConstraints(Model().GetCapabilitiesIntegrator());
    EXPECT_EQ(CountTriggeredBy(Rules(), c.eTrigger), c.cTriggered);
    EXPECT_EQ(Rules().size(), c.cAll);
  }
}

// The configured products whose folding does not wait for the tri-fold unit
// skip rule B; rule G stays.
TEST_F(UISimpleFinishingRulesTest, ConfiguredProductsSkipTheTriFoldRule) {
  // Both rows use the same facts and differ only in FAMPATH, so the difference of one rule can
  // come from nothing but the product's configuration: B2F0 keeps one rule on the tri-fold option,
  // Q9Z0 keeps two.
  const struct {
    const char16_t* pszMapData;
    size_t cTriggered;
  } kaCases[] = {{u"CONTROLLERFAMILY=T;FAMPATH=B2F0", 1}, {u"CONTROLLERFAMILY=T;FAMPATH=Q9Z0", 2}};
  for (const auto& c : kaCases) {
    // The trace needs narrow text, so each char16_t is converted to a char one by one. That works
    // because the strings used in these tables are plain ASCII.
    SCOPED_TRACE(std::string(c.pszMapData, c.pszMapData + std::char_traits<char16_t>::length(c.pszMapData)));
    SfmFacts oFacts = SimpleFacts({u"1000"});
    oFacts.pszTriFold = u"not-installed";
    SimpleFinishingSource& ro = Build(oFacts, false, true, c.pszMapData);
    Rules().clear();
    ro.m_oManager.addCapabilityConstraints(Model().GetCapabilitiesIntegrator());
    EXPECT_EQ(CountTriggeredBy(Rules(), DataModelIds::FEAT_INSTALLABLE_TRI_FOLD_ACTUAL), c.cTriggered);
  }
}

// Looks at what the rules take away where the test before it looks at how many there are. For this
// unit three hole counts are removed from two features, the punch control and the simple menu,
// while the plain punching choice stays available.
TEST_F(UISimpleFinishingRulesTest, APlainPunchUnitTakesEveryHoleCountAway) {
  SfmFacts oFacts = SimpleFacts({u"90", u"91", u"92", u"5"});
  oFacts.vPunchUnits = {u"punch-2-hole-stack"};
  SimpleFinishingSource& ro = Build(oFacts, false);
  Rules().clear();
  ro.m_oManager.addCapabilityConstraints(Model().GetCapabilitiesIntegrator());
  for (const char16_t* p : {u"kvnd-90", u"kvnd-91", u"kvnd-92"}) {
    // The punch control has no enabling flag rule among those counted here, so the unit's own
    // removal is the single match.
    EXPECT_EQ(CountTargets(Rules(), DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, DM::NOT_EQUAL_TO,
                           V(DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, p)),
              1u);
    // One from the unit, one from the flag that enables that choice.
    EXPECT_EQ(CountTargets(Rules(), DataModelIds::FEAT_UI_FINSHING_SIMPLE, DM::NOT_EQUAL_TO,
                           V(DataModelIds::FEAT_UI_FINSHING_SIMPLE, p)),
              2u);
  }
  // The other side of the check: a unit with plain punching must not lose that choice along with
  // the hole counts, or the user would have no way left to punch.
  EXPECT_EQ(CountTargets(Rules(), DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, DM::NOT_EQUAL_TO,
                         V(DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on")),
            0u);
}

TEST_F(UISimpleFinishingRulesTest, AnUnreadableFinisherDatabaseIsReportedAndTheHelperRulesStillCome) {
  // The last argument gives the source a null product, and that is what makes the finisher
  // database fail to initialize during the build.
  SimpleFinishingSource& ro = Build(SimpleFacts({u"20"}), false, false);
  EXPECT_EQ(recordedreports::CountReports(u"Unable to initialize finisher database."), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"(bIsDatabaseInitialized)"), 1u);
  // Here the rules recorded by the build itself are wanted, so this count is taken before the
  // first clear. The helper's two sets are then produced separately and measured one after the
  // other.
  const size_t kcAll = Rules().size();
  Rules().clear();
  Helper().addSynchronizationConstraints();
  const size_t kcSync = Rules().size();
  Rules().clear();
  Helper().addExclusionConstraints();
  // Equality proves two things at once: the helper's rules are all present after the failure, and
  // no capability rule was added beside them.
  EXPECT_EQ(kcAll, kcSync + Rules().size());
  static_cast<void>(ro);
}

// Counts the helper's mirror rules for different offers. Each expected number is written as a sum
// of its blocks, so a failing row shows which block has changed. Pairs count double, as a mirror
// has one rule for putting a value in and one for taking it out.
TEST_F(UISimpleFinishingRulesTest, TheMirrorBlocksFollowTheSquareFoldTrimmer) {
  // Declares the trimmer one level at a time: the collection, the booklet member inside it, and
  // the square-fold member inside that. Each level is named by the path of the level above.
  const auto kSquareFold = [](SourceDataIntegratorInterfaces& ro) {
    handlertest::Supported(ro, u"", {u"finishings-col"});
    handlertest::Supported(ro, u"finishings-col", {u"booklet-making"});
    handlertest::Supported(ro, u"finishings-col/booklet-making", {u"booklet-square-fold-type"});
  };
  const struct {
    const char* pszName;
    std::vector<const char16_t*> vFinishings;
    bool fSquareFold;
    // The trimmer changes one block only. With staple 20 alone the sum is 2 + 2 + 28 + 12 = 44;
    // with the trimmer block P grows from 2 to 19 and the sum becomes 61.
    size_t cRules;
  } kaCases[] = {
      // shared 2; block P 2; block C 28; pairs: five staples and the menu's 254.
      {"staple, no trimmer", {u"20"}, false, 2 + 2 + 28 + 12},
      // shared 2 + 8 fold pairs; block P 2 + booklet and three fold pairs; C 28 + 12.
      {"staple, fold, booklet", {u"20", u"1000", u"110"}, false, 10 + 2 + 8 + 28 + 12},
      {"staple, square-fold trimmer", {u"20"}, true, 2 + 19 + 28 + 12},
      {"punch only: no staple or menu pairs", {u"90", u"91"}, false, 2 + 2 + 28},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    SfmFacts oFacts = SimpleFacts(c.vFinishings);
    // Rows without the trimmer leave fnMore unset, so nothing beyond the plain facts is declared
    // for them.
    if (c.fSquareFold) oFacts.fnMore = kSquareFold;
    Build(oFacts, false);
    Rules().clear();
    Helper().addSynchronizationConstraints();
    EXPECT_EQ(Rules().size(), c.cRules);
  }
}

// Two punch rules are present in every row, even when no punching is offered; the other seven
// depend on what the device has. So the total runs from 2, when nothing is gated, to 9, when
// everything is there.
TEST_F(UISimpleFinishingRulesTest, ExclusionsNeedTheirFeaturesButThePunchRulesDoNot) {
  const auto kPerfectBinding = [](SourceDataIntegratorInterfaces& ro) {
    handlertest::Supported(ro, u"", {u"finishings-col"});
    handlertest::Supported(ro, u"finishings-col", {u"perfect-binding"});
  };
  const struct {
    const char* pszName;
    std::vector<const char16_t*> vFinishings;
    bool fPerfectBinding;
    // Written as the two constant punch rules plus the gated rows. Without punching two of the
    // seven rows go, 2 + 5 = 7; without perfect binding two of them remain, 2 + 2 = 4.
    size_t cRules;
  } kaCases[] = {
      {"everything", {u"20", u"90", u"91", u"1000", u"110"}, true, 2 + 7},
      {"no punching: rows 2 and 7 left out", {u"20", u"1000", u"110"}, true, 2 + 5},
      {"no perfect binding: only the booklet rows", {u"20", u"90", u"91", u"1000", u"110"}, false, 2 + 2},
      {"nothing gated", {u"3"}, false, 2},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    SfmFacts oFacts = SimpleFacts(c.vFinishings);
    if (c.fPerfectBinding) oFacts.fnMore = kPerfectBinding;
    Build(oFacts, false);
    Rules().clear();
    Helper().addExclusionConstraints();
    EXPECT_EQ(Rules().size(), c.cRules);
  }
}

// The engine, given the page's rules, keeps "finishings" in step.
TEST_F(UISimpleFinishingRulesTest, TheEngineMirrorsThePageIntoTheFinishingsList) {
  // Every finishing that a row expects to see must be offered here. The output units include
  // "not-installed" as well, so that the last row can switch to it.
  SfmFacts oFacts = SimpleFacts({u"3", u"20", u"28", u"90", u"91", u"92", u"5", u"1011", u"1008"});
  oFacts.vOutputUnits = {u"hvf", u"not-installed"};
  const struct {
    const char* pszName;
    // The action is handed the fixture as an argument, so the lambdas need no capture. This is
    // also why the fixture's helpers are public: a test class derived from it could not reach
    // protected members through a reference to the base.
    std::function<void(UISimpleFinishingRulesTest&)> fnDo;
    // Keywords that must be in the list afterwards and keywords that must not. Anything in neither
    // set is left unchecked, so a row makes no claim about the full list.
    Keywords vIn, vOut;
  } kaCases[] = {
      {"plain punching puts every punch in",
       [](UISimpleFinishingRulesTest& ro) {
         ro.Set(DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on");
       },
       {u"90", u"91", u"92", u"5"},
       {u"3"}},
      {"two holes put 90 in and the rest out",
       [](UISimpleFinishingRulesTest& ro) {
         ro.Set(DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-90");
       },
       {u"90"},
       {u"91", u"92", u"5"}},
      {"crossed z-fold",
       [](UISimpleFinishingRulesTest& ro) { ro.Set(DataModelIds::FEAT_UI_FINSHING_FOLD, u"kvnd-1008"); },
       {u"1011"},
       {u"1008"}},
      {"the other crossed z-fold",
       [](UISimpleFinishingRulesTest& ro) { ro.Set(DataModelIds::FEAT_UI_FINSHING_FOLD, u"kvnd-1011"); },
       {u"1008"},
       {u"1011"}},
      {"staple with a position puts 20 in",
       [](UISimpleFinishingRulesTest& ro) {
         ro.Set(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-20");
       },
       {u"20"},
       {u"3", u"28"}},
      {"no finishing asks for 3 alone",
       [](UISimpleFinishingRulesTest& ro) { ro.SetFlag(DataModelIds::FEAT_UI_FINSHING_NONE, true); },
       {u"3"},
       {u"20", u"90"}},
      {"no output unit takes the staples out",
       [](UISimpleFinishingRulesTest& ro) {
         // A staple is chosen first so that the change of output unit has something to remove.
         // Without this step the row would pass even if the unit had no effect.
         ro.Set(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-28");
         ro.Model()
             .GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                                 DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL))
             .SetValue(Val(u"installable-output-delivery-unit-actual", u"not-installed"), true, false);
       },
       {},
       {u"20", u"28"}},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Built anew for each row, with the rules in the engine, so that a finishing put in by one row
    // cannot be mistaken for the work of the next.
    Build(oFacts, true);
    c.fnDo(*this);
    for (const std::u16string& ks : c.vIn) EXPECT_TRUE(Listed(ks.c_str())) << std::string(ks.begin(), ks.end());
    for (const std::u16string& ks : c.vOut) EXPECT_FALSE(Listed(ks.c_str())) << std::string(ks.begin(), ks.end());
  }
}

// Checks each flag in both directions: its own choice is enabled before, disabled after, and the
// eight others are unaffected. The rules must be in the engine for this, since setting a flag has
// to travel through them to reach the choice.
TEST_F(UISimpleFinishingRulesTest, AnEnablingFlagSetFalseTakesAwayItsOneChoice) {
  SfmFacts oFacts = SimpleFacts({u"20", u"28", u"2000", u"44", u"259", u"263", u"90", u"91", u"92", u"1011"});
  oFacts.vOutputUnits = {u"hvf"};
  const struct {
    DM::tagFeatureEnum eFlag;
    DM::tagFeatureEnum eFeature;
    const char16_t* pszChoice;
  } kaCases[] = {
      {DataModelIds::FEAT_PRIV_UI_1_STAPLE_ENABLED, DataModelIds::FEAT_UI_FINSHING_SIMPLE,
       u"kvnd-20"},
      {DataModelIds::FEAT_PRIV_UI_2_STAPLE_ENABLED, DataModelIds::FEAT_UI_FINSHING_SIMPLE,
       u"kvnd-28"},
      {DataModelIds::FEAT_PRIV_UI_4_STAPLE_ENABLED, DataModelIds::FEAT_UI_FINSHING_SIMPLE,
       u"kvnd-2000"},
      {DataModelIds::FEAT_PRIV_UI_MULTIPLE_STAPLE_ENABLED, DataModelIds::FEAT_UI_FINSHING_SIMPLE,
       u"kvnd-2001"},
      {DataModelIds::FEAT_PRIV_UI_1_STAPLE_FREE_STAPLE_ENABLED,
       DataModelIds::FEAT_UI_FINSHING_SIMPLE, u"kvnd-259"},
      {DataModelIds::FEAT_PRIV_UI_2_STAPLE_FREE_STAPLE_ENABLED,
       DataModelIds::FEAT_UI_FINSHING_SIMPLE, u"kvnd-263"},
      {DataModelIds::FEAT_PRIV_UI_2_HOLEPUNCH_ENABLED, DataModelIds::FEAT_UI_FINSHING_SIMPLE,
       u"kvnd-90"},
      {DataModelIds::FEAT_PRIV_UI_3_HOLEPUNCH_ENABLED, DataModelIds::FEAT_UI_FINSHING_SIMPLE,
       u"kvnd-91"},
      {DataModelIds::FEAT_PRIV_UI_4_HOLEPUNCH_ENABLED, DataModelIds::FEAT_UI_FINSHING_SIMPLE,
       u"kvnd-92"},
  };
  // One build serves all rows. That is possible only because each row puts its flag back to true
  // at the end.
  Build(oFacts, true);
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszChoice, c.pszChoice + std::char_traits<char16_t>::length(c.pszChoice)));
    EXPECT_FALSE(Disabled(c.eFeature, c.pszChoice));
    SetFlag(c.eFlag, false);
    EXPECT_TRUE(Disabled(c.eFeature, c.pszChoice));
    for (const auto& kroOther : kaCases) {
      // Compares pointers, not text. This is enough because the nine choices all differ, so two
      // rows never share a string, and a row compared with itself has the same pointer.
      if (kroOther.pszChoice != c.pszChoice) {
        EXPECT_FALSE(Disabled(kroOther.eFeature, kroOther.pszChoice));
      }
    }
    // Restores the starting state. If it were left out, the next row would find this choice still
    // disabled and its check of the other rows would fail.
    SetFlag(c.eFlag, true);
  }
  // The z-fold flag's rule also disables the control.
  size_t cControls = 0;
  // Reads the rules recorded during the build, which are kept even when they are forwarded to the
  // engine. A match needs both the z-fold flag as trigger and the behavior that disables controls,
  // so other rules on the same flag are not counted.
  for (const auto& kro : Rules())
    if (View(kro->GetTriggerCondition()).iFeature ==
            DataModelIds::FEAT_PRIV_UI_ZFOLD_HALFSHEET_ON_ENABLED &&
        kro->GetConstraintOptions()->GetDisableBehaviorEnum() == DM::DBE_DISABLE_CONTROLS)
      ++cControls;
  EXPECT_EQ(cControls, 1u);
}

// End to end on a simple-finisher product with every rule in the engine:
// the printer learned from its device, whose family folds but whose
// installed finisher cannot.
TEST_F(UISimpleFinishingRulesTest, AFinisherThatCannotFoldKeepsFoldingAway) {
  LEARNED_FINISHER_NEEDS_SNMPD();
  BuildLearned(sampleproduct::kSimpleFinisherDevice);
  // Stops the test here if learning did not take place, as everything after it depends on the
  // device's data.
  ASSERT_TRUE(m_apoModel->Learned());
  EXPECT_EQ(learnedfinishertest::FinisherKind(*m_apoModel), "simple");
  EXPECT_EQ(
      Num(Model()
              .GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                                  DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL))
              .GetValue()),
      Num(Val(u"installable-output-delivery-unit-actual", u"office-finisher")));
  // The folds are still among the offered finishings. This matters for the checks that follow:
  // folding is disabled because of the installed finisher, not because the device never listed it.
  const Keywords kvOffered = OfferedKeywords(m_apoModel->Interfaces(), DataModelIds::FEAT_FINISHINGS);
  for (const char16_t* p : {u"1000", u"1011"})
    EXPECT_NE(std::find(kvOffered.begin(), kvOffered.end(), p), kvOffered.end()) << "the family folds";
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_FOLD), 5001);
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_Z_FOLD), 5001);
  EXPECT_TRUE(Disabled(DataModelIds::FEAT_UI_FINSHING_SIMPLE, u"kvnd-folding"));
  // Punching still works on the same printer, and the mirror is exact: choosing two holes lists 90
  // and none of the other punch values.
  Set(DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-90");
  EXPECT_TRUE(Listed(u"90"));
  for (const char16_t* p : {u"91", u"92", u"5"}) EXPECT_FALSE(Listed(p));
}

// The same finishing can have a different answer depending on which feature asks. For example "21"
// becomes "kvnd-20" of the simple menu when the menu asks, but of the staple control when the
// wildcard FEAT_ANY is given.
TEST_F(UISimpleFinishingRulesTest, TheHelperMapsFinishingValuesForTheFeatureAsked) {
  Build(SimpleFacts({u"20", u"110", u"111", u"1000"}), false);
  UISimpleFinishingHelper& ro = Helper();
  const struct {
    const char16_t* pszFinishing;
    DM::tagFeatureEnum eAsked;
    // The feature whose keyword gives the expected number, which need not be the one asked. "113"
    // asked for the simple menu is answered with the fold control's "kvnd-113". It has no effect
    // on a row whose expected keyword is null.
    DM::tagFeatureEnum eResult;
    const char16_t* pszResult;  // nullptr: unspecified
  } kaCases[] = {
      {u"21", DataModelIds::FEAT_UI_FINSHING_SIMPLE, DataModelIds::FEAT_UI_FINSHING_SIMPLE,
       u"kvnd-20"},
      {u"21", DM::FEAT_ANY, DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-20"},
      {u"46", DM::FEAT_ANY, DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-2001"},
      {u"5", DataModelIds::FEAT_UI_FINSHING_SIMPLE, DataModelIds::FEAT_UI_FINSHING_SIMPLE,
       u"kvnd-holepunch-on"},
      {u"5", DM::FEAT_ANY, DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, u"kvnd-holepunch-on"},
      {u"254", DM::FEAT_ANY, DataModelIds::FEAT_UI_FINSHING_SIMPLE, u"254"},
      {u"254", DataModelIds::FEAT_UI_FINSHING_SIMPLE, DataModelIds::FEAT_UI_FINSHING_SIMPLE,
       u"254"},
      {u"1011", DM::FEAT_ANY, DataModelIds::FEAT_UI_FINSHING_FOLD, u"kvnd-1008"},
      {u"1008", DataModelIds::FEAT_UI_FINSHING_FOLD, DataModelIds::FEAT_UI_FINSHING_FOLD,
       u"kvnd-1011"},
      {u"113", DataModelIds::FEAT_UI_FINSHING_SIMPLE, DataModelIds::FEAT_UI_FINSHING_FOLD,
       u"kvnd-113"},
      {u"110", DM::FEAT_ANY, DataModelIds::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110"},
      {u"111", DataModelIds::FEAT_UI_FINSHING_FOLD, DataModelIds::FEAT_UI_FINSHING_FOLD,
       u"kvnd-bifold-multi-staple"},
      {u"111", DataModelIds::FEAT_UI_FINSHING_BOOKLET, DataModelIds::FEAT_UI_FINSHING_BOOKLET,
       u"kvnd-111"},
      {u"3", DM::FEAT_ANY, DataModelIds::FEAT_UI_FINSHING_SIMPLE, nullptr},
      {u"1000", DataModelIds::FEAT_UI_FINSHING_SIMPLE, DataModelIds::FEAT_UI_FINSHING_FOLD,
       u"1000"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszFinishing, c.pszFinishing + std::char_traits<char16_t>::length(c.pszFinishing)));
    // The helper returns a bare number without its feature, so the expected keyword is converted
    // under eResult before comparing. A null keyword stands for 5001, the unspecified value, as
    // with "3".
    EXPECT_EQ(static_cast<int>(ro.getUIValueForFinishingValue(Val(u"finishings", c.pszFinishing), c.eAsked)),
              c.pszResult == nullptr ? 5001 : V(c.eResult, c.pszResult));
  }
  // "111" for the wildcard follows the booklet choice.
  Set(DataModelIds::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110");
  EXPECT_EQ(static_cast<int>(ro.getUIValueForFinishingValue(Val(u"finishings", u"111"), DM::FEAT_ANY)),
            V(DataModelIds::FEAT_UI_FINSHING_FOLD, u"kvnd-bifold-multi-staple"));
  // Only the booklet choice has changed since the call above, yet "111" now maps to the booklet
  // control instead of the fold control. The mapping therefore reads the model's current state and
  // is not a fixed table.
  Set(DataModelIds::FEAT_UI_FINSHING_BOOKLET, u"kvnd-booklet-layout");
  EXPECT_EQ(static_cast<int>(ro.getUIValueForFinishingValue(Val(u"finishings", u"111"), DM::FEAT_ANY)),
            V(DataModelIds::FEAT_UI_FINSHING_BOOKLET, u"kvnd-111"));
}

TEST_F(UISimpleFinishingRulesTest, TheHelperHandlesTheStaplePositionAndMultiFinishingEvents) {
  SfmFacts oFacts = SimpleFacts({u"20", u"28"});
  oFacts.fStaplePosition = true;
  // The rules stay out of the engine, so changes seen below come from the helper's event handling
  // and not from a constraint.
  Build(oFacts, false);
  SimpleFinishingEventCounter oChanges;
  Model().RegisterObserver(oChanges, EventId(DM::EVENT_USER_CHANGED_DATA_MODEL), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  const SettingIdentifier koStaplePosition(DataModelIds::FEAT_STAPLE_POSITION);
  // Sends the staple position event in the form that carries a feature, with no parameter. It
  // takes the model by reference through the fixture, so it acts on whatever position is set at
  // the time of the call.
  const auto kStapleEvent = [&] {
    Model().ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_STAPLE_POSITION_CHANGED), koStaplePosition, nullptr));
  };
  // A specified position changes nothing.
  Set(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-28");
  Set(DataModelIds::FEAT_STAPLE_POSITION, u"kvnd-staple-position-front");
  // Reset after the two values are prepared, so that the check below covers the event alone.
  oChanges.m_c = 0;
  kStapleEvent();
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE),
            V(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-28"));
  EXPECT_EQ(oChanges.m_c, 0);
  // A plain event notification is not handled.
  Model().GetOptionFeature(koStaplePosition).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  // The position is already unspecified at this point, the very state in which the event clears
  // the staple. That the staple remains shows that the kind of notification makes the difference.
  Model().ProcessEvent(EventNotification(EventId(DM::EVENT_STAPLE_POSITION_CHANGED)));
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE),
            V(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-28"));
  // An unspecified position clears the staple and says so once.
  oChanges.m_c = 0;
  kStapleEvent();
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE), 5001);
  EXPECT_EQ(oChanges.m_c, 1);

  bool fTrue = true;
  bool fFalse = false;
  const struct {
    const char* pszName;
    // Points at the flag value that the event carries. A null pointer means an event without a
    // parameter, which the last row expects to be taken as false.
    bool* pf;
    bool fFlag;
  } kaCases[] = {{"true", &fTrue, true}, {"false", &fFalse, false}, {"true again", &fTrue, true}, {"no parameter", nullptr, false}};
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    Model().ProcessEvent(EventWithFeatureNotification(
        EventId(DM::EVENT_DRIVER_UI_MULTI_FINISHING),
        SettingIdentifier(DataModelIds::FEAT_UI_FINSHING_MULTI_FLAG), c.pf));
    // Starts from the opposite of the expected value, so a read that leaves the variable untouched
    // fails the check instead of passing by luck.
    bool f = !c.fFlag;
    Model()
        .GetBooleanFeature(SettingIdentifier(DataModelIds::FEAT_UI_FINSHING_MULTI_FLAG))
        .GetValue(f, DM::E_UNSUPPORTED_OK);
    EXPECT_EQ(f, c.fFlag);
  }
}

// Adds the click and a full set of finishings to the rules fixture. The processor is driven
// through the model's events, as a click on the picture would drive it, and not by calling it
// directly.
class UIFinishingImageClickProcessorTest : public UISimpleFinishingRulesTest {
 protected:
  void Click() { Model().ProcessEvent(EventNotification(EventId(DM::EVENT_INCREMENT_FINISHING_SELECTION))); }
  // Offers all nine choices of the walk along with 254, folds and a booklet, which the walk does
  // not visit. Having them on offer shows that clicks pass them over, and lets a test set them by
  // hand.
  static SfmFacts EveryChoice() {
    SfmFacts o = SimpleFacts({u"259", u"263", u"20", u"28", u"2000", u"44", u"90", u"91", u"92", u"254", u"1000", u"1011", u"110"});
    o.vOutputUnits = {u"hvf"};
    return o;
  }
};

TEST_F(UIFinishingImageClickProcessorTest, ClicksWalkTheEnabledChoicesThenReset) {
  Build(EveryChoice(), false);
  SimpleFinishingEventCounter oChanges;
  Model().RegisterObserver(oChanges, EventId(DM::EVENT_USER_CHANGED_DATA_MODEL), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // The order is part of the behavior under test: the staple-free choices, then the staples, then
  // the hole punches. The starting point is an unspecified value, from which the first click
  // selects "kvnd-259".
  const char16_t* const kapszWalk[] = {u"kvnd-259", u"kvnd-263", u"kvnd-20", u"kvnd-28", u"kvnd-2000",
                                       u"kvnd-2001", u"kvnd-90", u"kvnd-91", u"kvnd-92"};
  for (const char16_t* p : kapszWalk) {
    SCOPED_TRACE(std::string(p, p + std::char_traits<char16_t>::length(p)));
    Click();
    EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE),
              V(DataModelIds::FEAT_UI_FINSHING_SIMPLE, p));
  }
  // These three are set by hand because clicking never touches them. With values in them, the
  // reset below has to clear the other controls too and not just the simple menu.
  Set(DataModelIds::FEAT_UI_FINSHING_FOLD, u"1000");
  Set(DataModelIds::FEAT_UI_FINSHING_BOOKLET, u"kvnd-110");
  Set(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-28");
  Click();
  for (DM::tagFeatureEnum e :
       {DataModelIds::FEAT_UI_FINSHING_SIMPLE, DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE,
        DataModelIds::FEAT_UI_FINSHING_HOLE_PUNCH, DataModelIds::FEAT_UI_FINSHING_FOLD,
        DataModelIds::FEAT_UI_FINSHING_BOOKLET})
    EXPECT_EQ(Current(e), 5001) << static_cast<int>(e);
  // After a reset the walk begins again from its first choice, so clicking goes round in a circle.
  Click();
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE),
            V(DataModelIds::FEAT_UI_FINSHING_SIMPLE, u"kvnd-259"));
  // One notification per click: nine for the walk, one for the reset and one for the restart, 11
  // in all. The three values set by hand in between do not add to it.
  EXPECT_EQ(oChanges.m_c, 11);
}

// Covers clicks that start from values outside the walk. Five of them are expected and lead to a
// reset without a report; "kvnd-bifold" is reported once as unexpected and the walk then starts
// from its first choice.
TEST_F(UIFinishingImageClickProcessorTest, ResetValuesAndUnexpectedValues) {
  Build(EveryChoice(), false);
  SimpleFinishingEventCounter oChanges;
  Model().RegisterObserver(oChanges, EventId(DM::EVENT_USER_CHANGED_DATA_MODEL), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  const struct {
    const char16_t* pszFrom;
    const char16_t* pszTo;  // nullptr: reset
    size_t cReports;
  } kaCases[] = {
      {u"254", nullptr, 0},
      {u"kvnd-fin-other", nullptr, 0},
      {u"kvnd-folding", nullptr, 0},
      {u"kvnd-multiple-finishing", nullptr, 0},
      {u"kvnd-holepunch-on", nullptr, 0},
      {u"kvnd-bifold", u"kvnd-259", 1},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(std::string(c.pszFrom, c.pszFrom + std::char_traits<char16_t>::length(c.pszFrom)));
    // Reports pile up from row to row, so they are cleared here to let each row count its own.
    recordedreports::ClearReports();
    Set(DataModelIds::FEAT_UI_FINSHING_SIMPLE, c.pszFrom);
    // Cleared after the starting value is set, so the one notification expected below belongs to
    // the click.
    oChanges.m_c = 0;
    Click();
    EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE),
              c.pszTo == nullptr ? 5001 : V(DataModelIds::FEAT_UI_FINSHING_SIMPLE, c.pszTo));
    EXPECT_EQ(recordedreports::CountReports(u"Unexpected Finishing Value"), c.cReports);
    EXPECT_EQ(oChanges.m_c, 1);
  }
  // Other events change nothing.
  Set(DataModelIds::FEAT_UI_FINSHING_SIMPLE, u"kvnd-20");
  Model().ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_UI_SINGLE_FINISHING)));
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE),
            V(DataModelIds::FEAT_UI_FINSHING_SIMPLE, u"kvnd-20"));
}

// Needs the rules in the engine, unlike the other click tests, because a flag disables its choice
// through a rule. From "kvnd-259" the next choices would be "kvnd-263" and "kvnd-20"; both are
// switched off, so a single click lands on "kvnd-28".
TEST_F(UIFinishingImageClickProcessorTest, DisabledChoicesAreSkipped) {
  Build(EveryChoice(), true);
  SetFlag(DataModelIds::FEAT_PRIV_UI_2_STAPLE_FREE_STAPLE_ENABLED, false);
  SetFlag(DataModelIds::FEAT_PRIV_UI_1_STAPLE_ENABLED, false);
  Set(DataModelIds::FEAT_UI_FINSHING_SIMPLE, u"kvnd-259");
  Click();
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE),
            V(DataModelIds::FEAT_UI_FINSHING_SIMPLE, u"kvnd-28"));
}


// The device's capabilities document, read as the device interface reads
// it, gives the page its choices and installed units.
class SimpleFinishingDvcfSource : public DataSource {
 public:
  // The raw bytes of the document. They must be filled in before the model is populated, as the
  // import reads them at that moment.
  ByteBuffer m_oDocument;
  // Imports with the replace action, so the document's data takes the place of what the driver
  // translator held. The buffer is declared as external data that may be of an older version.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ro.GetDvcfTranslator(DvcfTranslator::EDVCF_DRIVER)
        ->ImportFromBuffer(m_oDocument, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                           AttributeTranslator::E_ACTION_REPLACE);
  }
  void UpdateCurrentSettings(FeatureServices&) override {}
};

TEST_F(UISimpleFinishingRulesTest, ADeviceCapabilitiesDocumentGivesThePageItsChoices) {
  std::ifstream oFile(ordantest::SourceDir() + "/fuzz/corpus/fuzz_simple_finishing_capabilities/staple_punch_fold",
                      std::ios::binary);
  // A file that cannot be opened would otherwise read as an empty document, and the failure would
  // show up later as lost choices.
  ASSERT_TRUE(oFile.good());
  // The extra parentheses around the first iterator are needed: without them the compiler would
  // take this line for a function declaration.
  const std::string ks((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
  m_apoModel = std::make_unique<handlertest::HandlerModel>(u"CONTROLLERFAMILY=T");
  m_apoSource = std::make_unique<SimpleFinishingSource>(&m_apoModel->Product());
  m_apoSource->m_sFinisherDocument = kSimpleFinisherDocument;
  SimpleFinishingDvcfSource oDevice;
  oDevice.m_oDocument.assign(reinterpret_cast<const BYTE*>(ks.data()), reinterpret_cast<const BYTE*>(ks.data()) + ks.size());
  // The device's source stands ahead of the page's source in the list. Both are passed straight to
  // the model here, in place of the fixture's Build, which supplies its facts through a function.
  std::vector<DataSource*> v{&oDevice, m_apoSource.get()};
  m_apoModel->Model().PopulateFromSourceData(v, false);
  EXPECT_TRUE(m_apoSource->m_oManager.isStapleSupported());
  EXPECT_TRUE(m_apoSource->m_oManager.isHolePunchSupported());
  EXPECT_TRUE(m_apoSource->m_oManager.isFoldSupported());
  // The installed three-hole unit leaves 91 of the hole counts.
  const Keywords kvOffered = OfferedKeywords(m_apoModel->Interfaces(), DataModelIds::FEAT_FINISHINGS);
  EXPECT_NE(std::find(kvOffered.begin(), kvOffered.end(), u"91"), kvOffered.end());
  EXPECT_EQ(std::find(kvOffered.begin(), kvOffered.end(), u"90"), kvOffered.end());
  EXPECT_EQ(std::find(kvOffered.begin(), kvOffered.end(), u"110"), kvOffered.end()) << "no booklet module installed";
  EXPECT_EQ(Current(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE),
            V(DataModelIds::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"kvnd-20"))
      << "from the default finishings";
}

}  // namespace
