#include <gtest/gtest.h>

#include <string>

#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "ListOfValuesRef.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "SummaryTestModel.h"
#include "UINaturalLanguageListMolecule.h"
#include "UIFeatureSummaryGenerators.h"

namespace {

using namespace summarytest;

constexpr int32_t kFsMediaCol = 210, kFsSize = 168, kFsApplication = 478, kFsMixed = 6732, kFsLetter = 6430;
constexpr int32_t kFsSides = 46, kFsOneSided = 5420, kFsTwoLong = 5421;
constexpr int32_t kFsCorrection = 143, kFsCustom = 6087, kFsRgb = 6010, kFsBlackAndWhite = 652;
constexpr int32_t kFsLightness = 120, kFsSaturation = 122, kFsCyanRed = 140, kFsMagentaGreen = 141, kFsYellowBlue = 142;
constexpr int32_t kFsContrast = 121, kFsTrapping = 117, kFsTrapFast = 118, kFsTrapSlow = 119;

template <class T>
std::u16string FsSummary(SumHost& ro, const SumControl& kroControl, ListOfFeaturesRef oContext, int iKind = 1) {
  T o(kroControl.Data(), &ro.Model(), ro.Strings(), oContext, iKind);
  return SumStr(o.generateSummary());
}

TEST(UIFeatureSummaryGeneratorsTest, TheSingleValueIsOneLineAndMixedSizesInTheApplicationSizeIsText2698) {
  SumHost oHost(SumFacts{{{{}, {kFsMediaCol, kFsApplication, kFsSides}},
                    {{kFsMediaCol}, {kFsSize}},
                    {{kFsApplication}, {kFsMediaCol}},
                    {{kFsApplication, kFsMediaCol}, {kFsSize}}},
                   {{{kFsMediaCol, kFsSize}, {kFsLetter, kFsMixed}},
                    {{kFsApplication, kFsMediaCol, kFsSize}, {kFsLetter, kFsMixed}},
                    {{kFsSides}, {kFsOneSided, kFsTwoLong}}}});
  oHost.Option({kFsApplication, kFsMediaCol, kFsSize}, kFsMixed);
  oHost.Option({kFsMediaCol, kFsSize}, kFsMixed);
  oHost.Option({kFsSides}, kFsTwoLong);
  static const int32_t s_aiApplication[] = {kFsApplication, kFsMediaCol, kFsSize};
  static const UIFeaturePathRecord s_oApplication{s_aiApplication, 3};
  SumControl oApplication({{kFsSize, u"Size"}});
  const_cast<UISummaryItemRecord&>(oApplication.Data()->kind().pItems[0]).feature =
      reinterpret_cast<UIFeatureReference>(&s_oApplication);
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(oHost, oApplication, oHost.Top()), SumText(2698));
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(oHost, SumControl({{kFsSize, u"Size"}}), oHost.Top()),
            SumDisplay(kFsMixed));
  oHost.Option({kFsMediaCol, kFsSize}, kFsLetter);
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(oHost, SumControl({{kFsSize, u"Size"}}), oHost.Top()),
            SumStr(UISummaryGenerator::pageSizeName(&oHost.Model(), ValueId(V(kFsLetter)))));
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(oHost, SumControl({{kFsSides, u"Sides"}}), oHost.Top()),
            SumDisplay(kFsTwoLong));
}

TEST(UIFeatureSummaryGeneratorsTest, ColourCorrectionAndAdjustmentsFollowTheCorrectionAndTheDevice) {
  for (bool fBlackAndWhite : {false, true}) {
    SCOPED_TRACE(fBlackAndWhite);
    SumHost oHost(SumFacts{{{{}, {kFsCorrection, kFsBlackAndWhite, kFsTrapping, kFsLightness, kFsSaturation, kFsCyanRed,
                            kFsMagentaGreen, kFsYellowBlue}}},
                     {{{kFsCorrection}, {kFsRgb, kFsCustom}},
                      {{kFsBlackAndWhite}, {9430, 9431}},
                      {{kFsTrapping}, {6000, 6001}}}});
    oHost.Option({kFsBlackAndWhite}, fBlackAndWhite ? 9430 : 9431);
    oHost.Option({kFsCorrection}, kFsRgb);
    oHost.Option({kFsTrapping}, 6000);
    for (int32_t i : {kFsLightness, kFsSaturation, kFsCyanRed, kFsMagentaGreen, kFsYellowBlue}) oHost.Integer({i}, 3);
    const SumControl koControl({{kFsCorrection, u"Correction"},
                             {kFsTrapping, u"Trapping"},
                             {kFsLightness, u"Lightness"},
                             {kFsSaturation, u"Saturation"},
                             {kFsCyanRed, u"C-R"},
                             {kFsMagentaGreen, u"M-G"},
                             {kFsYellowBlue, u"Y-B"}});
    EXPECT_EQ(FsSummary<UIColorCorrectionSummaryGenerator>(oHost, koControl, oHost.Top()), u"");
    oHost.Option({kFsCorrection}, kFsCustom);
    EXPECT_EQ(FsSummary<UIColorCorrectionSummaryGenerator>(oHost, koControl, oHost.Top()),
              u"Trapping: " + SumDisplay(6000) + u"\r\n");
    const std::u16string kstrBalances =
        fBlackAndWhite ? u"" : u"Saturation: 3\r\nC-R: 3\r\nM-G: 3\r\nY-B: 3\r\n";
    // No sentences: the correction line starts the text, no hyphen line.
    EXPECT_EQ(FsSummary<UIColorAdjustmentsSummaryGenerator>(oHost, koControl, oHost.Top()),
              u"Correction: " + SumDisplay(kFsCustom) + u"\r\nTrapping: " + SumDisplay(6000) + u"\r\nLightness: 3\r\n" +
                  kstrBalances);
  }
}

TEST(UIFeatureSummaryGeneratorsTest, FullColourAndTrappingShowWidthsOnlyWhenTrappingIsOn) {
  constexpr int32_t kOverrides = 199;
  SumHost oHost(SumFacts{{{{}, {kFsTrapping, kFsTrapFast, kFsTrapSlow, kFsContrast, kOverrides}}, {{kOverrides}, {kFsTrapping}}},
                   {{{kFsTrapping}, {6000, 6001}}, {{kOverrides, kFsTrapping}, {6000, 6001}}}});
  const SumControl koControl({{kFsTrapping, u"Trapping"}, {kFsTrapFast, u"Fast"}, {kFsTrapSlow, u"Slow"},
                           {kFsContrast, u"Contrast"}});
  oHost.Option({kFsTrapping}, 6001);
  oHost.Integer({kFsTrapFast}, 2);
  oHost.Integer({kFsTrapSlow}, 4);
  struct Case {
    int32_t iTrapping;
    std::u16string strTrapping, strFull;
  };
  const Case kaCases[] = {
      {6001, SumDisplay(6001) + u"\r\n", u"Trapping: " + SumDisplay(6001) + u"\r\n"},
      {6000, SumDisplay(6000) + u"\r\nFast: 2\r\nSlow: 4\r\n", u"Trapping: " + SumDisplay(6000) + u"\r\nFast: 2\r\nSlow: 4\r\n"},
  };
  for (const Case& krc : kaCases) {
    SCOPED_TRACE(krc.iTrapping);
    oHost.Option({kFsTrapping}, krc.iTrapping);
    UITrappingSummaryGenerator oTrapping(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 21);
    oTrapping.setShowUnspecified(false);
    EXPECT_EQ(SumStr(oTrapping.generateSummary()), krc.strTrapping);
    UIPSGFullColorSummaryGenerator oFull(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 16);
    oFull.setShowUnspecified(false);
    EXPECT_EQ(SumStr(oFull.generateSummary()), krc.strFull);
  }
  // Nothing to show: "Same as Job" on an exception page, else the printer default.
  ListOfFeaturesRef oPage = oHost.Model().GetListOfValues(SumAt({kOverrides})).CreateListOfFeatures();
  oPage.GetOptionFeature(FeatureId(F(kFsTrapping))).SetValue(ValueId(), false, false);
  const SumControl koNone({{kFsTrapping, u"Trapping"}});
  UIPSGFullColorSummaryGenerator oPageFull(koNone.Data(), &oHost.Model(), oHost.Strings(), oPage, 16);
  oPageFull.setShowUnspecified(false);
  EXPECT_EQ(SumStr(oPageFull.generateSummary()), SumText(4244));
}

TEST(UIFeatureSummaryGeneratorsTest, TrayMappingClearCoatAndSpotColourTexts) {
  constexpr int32_t kPrinter = 2333, kScope = 966, kGloss = 968, kLevel = 841, kSpot = 1085;
  SumHost oHost(SumFacts{{{{}, {kPrinter, kScope, kGloss, kLevel, kSpot}}},
                   {{{kPrinter}, {10584, 10585}},
                    {{kScope}, {9845, 10258}},
                    {{kGloss}, {10269, 10264}},
                    {{kLevel}, {10266, 10265}},
                    {{kSpot}, {11108, 11106}}}});
  EXPECT_EQ(FsSummary<UITrayMappingSummaryGenerator>(oHost, SumControl({}), oHost.Top()), u"Unknow Option");
  oHost.Option({kPrinter}, 10584);
  EXPECT_EQ(FsSummary<UITrayMappingSummaryGenerator>(oHost, SumControl({{kPrinter, u"Printer"}}), oHost.Top()), SumText(692));
  oHost.Option({kPrinter}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(FsSummary<UITrayMappingSummaryGenerator>(oHost, SumControl({{kPrinter, u"Printer"}}), oHost.Top()), SumText(1314));

  for (int32_t i : {kScope, kGloss, kLevel}) oHost.Option({i}, DataModelIds::VAL_UNSPECIFIED);
  const std::u16string kstrUnspecified = SumStr(oHost.Strings()->generateUnspecifiedString(oHost.Top(), false, nullptr));
  EXPECT_EQ(FsSummary<UIImageObjectClearSummaryGenerator>(oHost, SumControl({}), oHost.Top()), kstrUnspecified);
  oHost.Option({kLevel}, 10265);
  EXPECT_EQ(FsSummary<UIImageObjectClearSummaryGenerator>(oHost, SumControl({}), oHost.Top()), u"\r\n" + SumText(2723));
  oHost.Option({kScope}, 10258);
  oHost.Option({kGloss}, 10264);
  EXPECT_EQ(FsSummary<UIImageObjectClearSummaryGenerator>(oHost, SumControl({}), oHost.Top()),
            SumText(1243) + SumText(2859) + u"\r\n" + SumText(2723));

  oHost.Option({kSpot}, 11106);
  EXPECT_EQ(FsSummary<UIAdditionalSpotColorSummaryGenerator>(oHost, SumControl({}), oHost.Top()), SumText(4633));
  oHost.Option({kSpot}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(FsSummary<UIAdditionalSpotColorSummaryGenerator>(oHost, SumControl({}), oHost.Top()), kstrUnspecified);
}

TEST(UIFeatureSummaryGeneratorsTest, ImageShiftWritesSideTwoOnlyWhenTwoSidedAndCoverPositionBothAmounts) {
  constexpr int32_t kShift = 431, kUnits = 432, kFinishingsCol = 209, kPerfectBinding = 984;
  SumHost oHost(SumFacts{{{{}, {kShift, kUnits, kFsSides, 95, 96, 97, 98, kFinishingsCol}},
                    {{kFinishingsCol}, {kPerfectBinding}},
                    {{kFinishingsCol, kPerfectBinding}, {1033, 1034}}},
                   {{{kShift}, {8170, 8171}}, {{kUnits}, {7491, 7492}}, {{kFsSides}, {kFsOneSided, kFsTwoLong}}}});
  oHost.Option({kShift}, 8171);
  oHost.Option({kUnits}, 7491);
  for (int32_t i : {95, 96, 97, 98})
    oHost.Model().GetDimensionFeature(SumAt({i})).SetValue(Dimension(static_cast<double>(i - 90), Dimension::UNITS_MMS));
  const SumControl koControl({{95, u"Side 1"}, {97, u"Side 2"}});
  const std::u16string kstrMm = u" " + SumText(2493);
  const std::u16string kstrSide1 =
      u"Side 1:    " + SumText(2937) + u" 5.0" + kstrMm + u",  " + SumText(745) + u" 6.0" + kstrMm + u"\r\n";
  oHost.Option({kFsSides}, kFsOneSided);
  EXPECT_EQ(FsSummary<UIImageShiftSummaryGenerator>(oHost, koControl, oHost.Top()), kstrSide1);
  oHost.Option({kFsSides}, kFsTwoLong);
  EXPECT_EQ(FsSummary<UIImageShiftSummaryGenerator>(oHost, koControl, oHost.Top()),
            kstrSide1 + u"Side 2:    " + SumText(2937) + u" 7.0" + kstrMm + u",  " + SumText(745) + u" 8.0" + kstrMm);

  const std::u16string kstrUnspecified = SumStr(oHost.Strings()->generateUnspecifiedString(oHost.Top(), false, nullptr));
  EXPECT_EQ(FsSummary<UIPBCoverPostionSummaryGenerator>(oHost, SumControl({}), oHost.Top()), kstrUnspecified);
  oHost.Model().GetDimensionFeature(SumAt({kFinishingsCol, kPerfectBinding, 1034})).SetValue(Dimension(2.0, Dimension::UNITS_MMS));
  const std::u16string kstr = FsSummary<UIPBCoverPostionSummaryGenerator>(oHost, SumControl({}), oHost.Top());
  EXPECT_EQ(kstr.substr(0, 1), u" ");
  EXPECT_NE(kstr.find(u",   2.0"), std::u16string::npos) << "both amounts, the unset x too";
  EXPECT_EQ(kstr.substr(kstr.size() - 2), u"\r\n");
}

TEST(UIFeatureSummaryGeneratorsTest, SentencesComeFirstAndTheHyphenLinesSeparateTheParts) {
  constexpr int32_t kList = 728, kString = 730;
  SumHost oHost(SumFacts{{{{}, {kList, kFsCorrection, kFsLightness}}, {{kList}, {kString}}},
                   {{{kFsCorrection}, {kFsRgb, kFsCustom}}}});
  oHost.Option({kFsCorrection}, kFsCustom);
  const SettingIdentifier koList = SumAt({kList, kString});
  oHost.Model().GetListOfValues(koList).CreateStringFeature().SetValue(CXString(u"light:red colors:a lot more:vivid"));
  oHost.Model().GetListOfValues(koList).CreateStringFeature().SetValue(CXString(u":skin tone colors:more:warm"));
  const ListOfValuesRef koRef = oHost.Model().GetListOfValues(koList);
  const std::u16string kstrSentences = SumStr(UINaturalLanguageListMolecule::BuildCBWSentence(koRef, 0, false)) + u"\r\n" +
                                       SumStr(UINaturalLanguageListMolecule::BuildCBWSentence(koRef, 1, true)) + u"\r\n";
  const std::u16string kstrLine(42, u'-');
  const SumControl koControl({{kFsCorrection, u"Correction"}, {kFsLightness, u"Lightness"}});
  EXPECT_EQ(FsSummary<UIColorAdjustmentsSummaryGenerator>(oHost, koControl, oHost.Top()),
            kstrSentences + kstrLine + u"\r\nCorrection: " + SumDisplay(kFsCustom) + u"\r\n");
  oHost.Integer({kFsLightness}, 7);
  EXPECT_EQ(FsSummary<UIColorAdjustmentsSummaryGenerator>(oHost, koControl, oHost.Top()),
            kstrSentences + kstrLine + u"\r\nCorrection: " + SumDisplay(kFsCustom) + u"\r\n" + kstrLine +
                u"\r\nLightness: 7\r\n");
}

TEST(UIFeatureSummaryGeneratorsTest, TheColourByWordsMenusShowTheirChoiceOrTheirPrompt) {
  constexpr int32_t kColors = 2258, kModifier = 2257, kMagnitude = 2259, kAdjustment = 2260;
  using NL = UINaturalLanguageListMolecule;
  const DataModelIds::tagValueEnum keStrength = NL::s_aoStrengthTable[2].eValue;
  const DataModelIds::tagValueEnum keAdjustment = NL::s_aoAdjustmentTable[3].eValue;
  SumHost oHost(SumFacts{{{{}, {kColors, kModifier, kMagnitude, kAdjustment}}},
                   {{{kColors}, {10503, 10504}},
                    {{kModifier}, {10487, 10488}},
                    {{kMagnitude}, {static_cast<int32_t>(keStrength)}},
                    {{kAdjustment}, {static_cast<int32_t>(keAdjustment)}}}});
  for (int32_t i : {kColors, kModifier, kMagnitude, kAdjustment}) oHost.Option({i}, DataModelIds::VAL_UNSPECIFIED);
  const SumControl koControl({});
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 18), SumText(3136));
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 19), SumText(1572));
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 20), SumText(3594));
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 23), u"");
  oHost.Option({kColors}, 10504);
  oHost.Option({kModifier}, 10488);
  oHost.Option({kMagnitude}, static_cast<int32_t>(keStrength));
  oHost.Option({kAdjustment}, static_cast<int32_t>(keAdjustment));
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 18),
            SumStr(NL::getColorPhrase(DataModelIds::VAL_KVND_SKY_BLUE, DataModelIds::VAL_KVND_LIGHT_10488)));
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 19),
            SumStr(NL::getMenuString(NL::s_aoStrengthTable, NL::kiStrengthRows, keStrength)));
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 20),
            SumStr(NL::getMenuString(NL::s_aoAdjustmentTable, NL::kiAdjustmentRows, keAdjustment)));
  EXPECT_NE(SumStr(NL::getColorPhrase(DataModelIds::VAL_KVND_SKY_BLUE, DataModelIds::VAL_KVND_LIGHT_10488)), u"");
}

TEST(UIFeatureSummaryGeneratorsTest, AColourByWordsMenuValueOutsideItsTableIsReportedAndGivesNoText) {
  constexpr int32_t kColors = 2258, kModifier = 2257, kMagnitude = 2259, kAdjustment = 2260;
  // 10503 is a colour, so neither the magnitude nor the adjustment table holds it.
  constexpr int32_t kStray = 10503;
  SumHost oHost(SumFacts{{{{}, {kColors, kModifier, kMagnitude, kAdjustment}}},
                   {{{kColors}, {10503}},
                    {{kModifier}, {10487}},
                    {{kMagnitude}, {kStray}},
                    {{kAdjustment}, {kStray}}}});
  oHost.Option({kColors}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kModifier}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kMagnitude}, kStray);
  oHost.Option({kAdjustment}, kStray);
  const SumControl koControl({});
  for (int iKind : {19, 20}) {
    SCOPED_TRACE(iKind);
    recordedreports::ClearReports();
    EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), iKind), u"");
    EXPECT_EQ(recordedreports::CountReports(u"Unable to find value 10503 in data table!"), 1u);
  }
  // The colour menu's own prompt still shows and reports nothing.
  recordedreports::ClearReports();
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 18), SumText(3136));
  EXPECT_EQ(recordedreports::CountReports(u"in data table"), 0u);
}

}  // namespace
