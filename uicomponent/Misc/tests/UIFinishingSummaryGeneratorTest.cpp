/*
 * Checks the text of the simple and the production finishing summaries against a model whose
 * supported features and offered values come from FnFacts. A test builds a SumHost from those
 * facts, writes settings to it, and gives the generator the host's model, strings and top-level
 * features along with a control that supplies labels. The generators read the model again on each
 * generateSummary call, so one generator can be kept while the host changes, and values from
 * earlier steps stay in force until a later step overwrites them.
 */
#include <gtest/gtest.h>

#include <string>

#include "BooleanFeatureRef.h"
#include "SummaryTestModel.h"
#include "UIFinishingSummaryGenerator.h"

namespace {

using namespace summarytest;

constexpr int32_t kFnBooklet = 410, kFnFold = 323, kFnSimple = 1013, kFnEdge = 2380, kFnPad = 2321;
constexpr int32_t kFnStaple = 314, kFnOneStaple = 317, kFnTwoHoles = 320, kFnMultiStaple = 327;
constexpr int32_t kFnMultiPunch = 328, kFnBind = 326, kFnPerfectBind = 2379, kFnFinishingsCol = 209;
constexpr int32_t kFnTrimming = 1103, kFnTrimMode = 1100, kFnTrimUpdate = 2441, kFnMenuSelection = 2443;

std::u16string FnLine(UINT u) { return u"- " + SumText(u) + u"\r\n"; }

// The first part says which features exist below which path, the empty path being the top level;
// the second gives the values a path offers. The trimming mode is reached through entries at both
// levels above it, {209} and {209, 1103}, and offers the single value 11181.
SumFacts FnFacts(std::vector<int32_t> vTop) {
  return SumFacts{{{{}, vTop}, {{kFnFinishingsCol}, {kFnTrimming}}, {{kFnFinishingsCol, kFnTrimming}, {kFnTrimMode}}},
               {{{kFnBooklet}, {8060, 8039}},
                {{kFnFold}, {8040, 8041}},
                {{kFnSimple}, {10625, 10618, 10630}},
                {{kFnEdge}, {10574, 10575}},
                {{kFnPad}, {10572, 10573}},
                {{kFnStaple}, {8066}},
                {{kFnOneStaple}, {8023, 8024}},
                {{kFnTwoHoles}, {8035, 8036}},
                {{kFnMultiStaple}, {8052, 11279}},
                {{kFnMultiPunch}, {8055, 8056}},
                {{kFnBind}, {8049, 8050}},
                {{kFnFinishingsCol, kFnTrimming, kFnTrimMode}, {11181}}}};
}

// Writes the unspecified value explicitly, treating each id as a top-level option. kFnPerfectBind
// is not passed here, as it is a boolean feature.
void FnClear(SumHost& ro, std::initializer_list<int32_t> il) {
  for (int32_t i : il) ro.Option({i}, DataModelIds::VAL_UNSPECIFIED);
}

TEST(UIFinishingSummaryGeneratorTest, TheSimpleSummaryFollowsTheBookletAndTheSimpleChoice) {
  SumHost oHost(FnFacts({kFnBooklet, kFnFold, kFnSimple, kFnEdge, kFnPad}));
  const SumControl koControl({{kFnFold, u"Fold"}, {kFnSimple, u"Simple"}});
  UIFinishingSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 6);
  oGenerator.setShowUnspecified(false);
  FnClear(oHost, {kFnFold, kFnSimple});
  oHost.Option({kFnEdge}, DataModelIds::VAL_PRIV_UI_PB_REF_EDGE_PORT_LEFT);
  oHost.Option({kFnPad}, DataModelIds::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED);
  oHost.Option({kFnBooklet}, DataModelIds::VAL_UI_FINSHING_BOOKLET_LAYOUT);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), FnLine(4166)) << "the booklet line alone";
  oHost.Option({kFnBooklet}, DataModelIds::VAL_UI_FINSHING_BOOKLET_111);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), FnLine(4166) + FnLine(2719) + FnLine(196));
  oHost.Option({kFnBooklet}, DataModelIds::VAL_UNSPECIFIED);
  FnClear(oHost, {kFnEdge});
  oHost.Option({kFnPad}, DataModelIds::VAL_PRIV_UI_PAD_PRINT_STATUS_DISABLED);
  oHost.Option({kFnSimple}, DataModelIds::VAL_UI_FINSHING_SIMPLE_MULTIPLE_FINISHING);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), FnLine(4036));
  // Nothing set: the supported items' "not set" lines.
  FnClear(oHost, {kFnSimple});
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), FnLine(3501));
}

TEST(UIFinishingSummaryGeneratorTest, TheProductionSummaryNamesOnlyTheFirstByPrecedence) {
  SumHost oHost(FnFacts({kFnOneStaple, kFnTwoHoles, kFnMultiStaple, kFnMultiPunch, kFnFold, kFnBind, kFnPerfectBind}));
  const SumControl koControl({{kFnFold, u"Fold"}, {kFnBind, u"Bind"}, {kFnPerfectBind, u"Perfect binding"}});
  FnClear(oHost, {kFnOneStaple, kFnTwoHoles, kFnMultiStaple, kFnMultiPunch, kFnFold, kFnBind});
  UIPSGFinishingSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 7);
  oGenerator.setShowUnspecified(false);
  // Nothing set: the staple and punch "not set" lines, the last without its line end.
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), FnLine(1621) + FnLine(3644) + u"- " + SumText(3501));
  // One staple and two holes are both set, but a single line comes out. Both stay set below, where
  // multi staple and multi punch replace that line with 4036 instead of adding to it.
  oHost.Option({kFnOneStaple}, DataModelIds::VAL_UI_FINSHING_1_STAPLE_20);
  oHost.Option({kFnTwoHoles}, DataModelIds::VAL_UI_FINSHING_2_HOLE_PUNCH_93);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), u"- " + SumText(644));
  oHost.Option({kFnMultiStaple}, DataModelIds::VAL_UI_FINSHING_MULTI_STAPLE_1);
  oHost.Option({kFnMultiPunch}, DataModelIds::VAL_UI_FINSHING_MULTI_PUNCH_2);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), u"- " + SumText(4036));
}

TEST(UIFinishingSummaryGeneratorTest, TheTrimmingSummaryLeavesOutFoldBindAndPerfectBind) {
  SumHost oHost(FnFacts({kFnFold, kFnBind, kFnPerfectBind, 2440}));
  oHost.Option({kFnFold}, DataModelIds::VAL_UI_FINSHING_FOLD_1001);
  oHost.Option({kFnBind}, DataModelIds::VAL_UI_FINSHING_BIND_52);
  oHost.Model().GetBooleanFeature(SumAt({kFnPerfectBind})).SetValue(true);
  for (int32_t iOwn : {1, 2440}) {
    SCOPED_TRACE(iOwn);
    SumControl oControl({{kFnFold, u"Fold"}, {kFnBind, u"Bind"}, {kFnPerfectBind, u"Perfect binding"}}, 7);
    // The generator is built before the feature is written, so it has to look at the control's
    // record while generating. Fold, bind and perfect binding are set in both passes, yet 2440
    // yields text 3501 alone.
    UIPSGFinishingSummaryGenerator oGenerator(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 7);
    oGenerator.setShowUnspecified(false);
    // The control's own feature names the summary.
    const_cast<UIControlRecord&>(oControl.Data()->record()).feature = static_cast<UIFeatureReference>(iOwn);
    EXPECT_EQ(SumStr(oGenerator.generateSummary()),
              iOwn == 2440 ? u"- " + SumText(3501)
                           : u"- " + SumDisplay(DataModelIds::VAL_UI_FINSHING_FOLD_1001) + u"\r\n- " +
                                 SumDisplay(DataModelIds::VAL_UI_FINSHING_BIND_52) + u"\r\n- Perfect binding");
  }
}

TEST(UIFinishingSummaryGeneratorTest, TheTopAndBottomTrimClearsTheMenuSelectionFlag) {
  SumHost oHost(FnFacts({kFnFinishingsCol, kFnTrimUpdate, kFnMenuSelection}));
  oHost.Option({kFnFinishingsCol, kFnTrimming, kFnTrimMode}, DataModelIds::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM);
  oHost.Model().GetBooleanFeature(SumAt({kFnTrimUpdate})).SetValue(true);
  oHost.Model().GetBooleanFeature(SumAt({kFnMenuSelection})).SetValue(true);
  const SumControl koControl({});
  UIPSGFinishingSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 7);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), FnLine(4725));
  // Generating the summary also writes to the model: the flag set to true above reads back as
  // false. Starting f at true makes the check depend on GetValue really delivering false.
  bool f = true;
  oHost.Model().GetBooleanFeature(SumAt({kFnMenuSelection})).GetValue(f, DataModelIds::E_UNSUPPORTED_OK);
  EXPECT_FALSE(f);
}

}  // namespace
