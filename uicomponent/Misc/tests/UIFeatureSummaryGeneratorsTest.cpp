#include <gtest/gtest.h>

#include <string>

#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "ListOfValuesRef.h"
#include "SummaryTestModel.h"
#include "UIFeatureSummaryGenerators.h"

namespace {

using namespace summarytest;

constexpr int32_t kFsMediaCol = 210, kFsSize = 168, kFsApplication = 478, kFsMixed = 6732, kFsLetter = 6430;
constexpr int32_t kFsSides = 46, kFsOneSided = 5420, kFsTwoLong = 5421;
constexpr int32_t kFsCorrection = 143, kFsCustom = 6087, kFsRgb = 6010, kFsBlackAndWhite = 652;
constexpr int32_t kFsLightness = 120, kFsSaturation = 122, kFsCyanRed = 140, kFsMagentaGreen = 141, kFsYellowBlue = 142;
constexpr int32_t kFsContrast = 121, kFsTrapping = 117, kFsTrapFast = 118, kFsTrapSlow = 119;

template <class T>
std::u16string FsSummary(Host& ro, const Control& kroControl, ListOfFeaturesRef oContext, int iKind = 1) {
  T o(kroControl.Data(), &ro.Model(), ro.Strings(), oContext, iKind);
  return Str(o.generateSummary());
}

TEST(UIFeatureSummaryGeneratorsTest, TheSingleValueIsOneLineAndMixedSizesInTheApplicationSizeIsText2698) {
  Host oHost(SummaryFacts{{{{}, {kFsMediaCol, kFsApplication, kFsSides}},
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
  Control oApplication({{kFsSize, u"Size"}});
  const_cast<UISummaryItemRecord&>(oApplication.Data()->kind().pItems[0]).feature =
      reinterpret_cast<UIFeatureReference>(&s_oApplication);
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(oHost, oApplication, oHost.Top()), Text(2698));
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(oHost, Control({{kFsSize, u"Size"}}), oHost.Top()),
            Display(kFsMixed));
  oHost.Option({kFsMediaCol, kFsSize}, kFsLetter);
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(oHost, Control({{kFsSize, u"Size"}}), oHost.Top()),
            Str(UISummaryGenerator::pageSizeName(&oHost.Model(), ValueId(V(kFsLetter)))));
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(oHost, Control({{kFsSides, u"Sides"}}), oHost.Top()),
            Display(kFsTwoLong));
}

TEST(UIFeatureSummaryGeneratorsTest, ColourCorrectionAndAdjustmentsFollowTheCorrectionAndTheDevice) {
  for (bool fBlackAndWhite : {false, true}) {
    SCOPED_TRACE(fBlackAndWhite);
    Host oHost(SummaryFacts{{{{}, {kFsCorrection, kFsBlackAndWhite, kFsTrapping, kFsLightness, kFsSaturation, kFsCyanRed,
                            kFsMagentaGreen, kFsYellowBlue}}},
                     {{{kFsCorrection}, {kFsRgb, kFsCustom}},
                      {{kFsBlackAndWhite}, {9430, 9431}},
                      {{kFsTrapping}, {6000, 6001}}}});
    oHost.Option({kFsBlackAndWhite}, fBlackAndWhite ? 9430 : 9431);
    oHost.Option({kFsCorrection}, kFsRgb);
    oHost.Option({kFsTrapping}, 6000);
    for (int32_t i : {kFsLightness, kFsSaturation, kFsCyanRed, kFsMagentaGreen, kFsYellowBlue}) oHost.Integer({i}, 3);
    const Control koControl({{kFsCorrection, u"Correction"},
                             {kFsTrapping, u"Trapping"},
                             {kFsLightness, u"Lightness"},
                             {kFsSaturation, u"Saturation"},
                             {kFsCyanRed, u"C-R"},
                             {kFsMagentaGreen, u"M-G"},
                             {kFsYellowBlue, u"Y-B"}});
    EXPECT_EQ(FsSummary<UIColorCorrectionSummaryGenerator>(oHost, koControl, oHost.Top()), u"");
    oHost.Option({kFsCorrection}, kFsCustom);
    EXPECT_EQ(FsSummary<UIColorCorrectionSummaryGenerator>(oHost, koControl, oHost.Top()),
              u"Trapping: " + Display(6000) + u"\r\n");
    const std::u16string kstrBalances =
        fBlackAndWhite ? u"" : u"Saturation: 3\r\nC-R: 3\r\nM-G: 3\r\nY-B: 3\r\n";
    // No sentences: the correction line starts the text, no hyphen line.
    EXPECT_EQ(FsSummary<UIColorAdjustmentsSummaryGenerator>(oHost, koControl, oHost.Top()),
              u"Correction: " + Display(kFsCustom) + u"\r\nTrapping: " + Display(6000) + u"\r\nLightness: 3\r\n" +
                  kstrBalances);
  }
}

TEST(UIFeatureSummaryGeneratorsTest, FullColourAndTrappingShowWidthsOnlyWhenTrappingIsOn) {
  constexpr int32_t kOverrides = 199;
  Host oHost(SummaryFacts{{{{}, {kFsTrapping, kFsTrapFast, kFsTrapSlow, kFsContrast, kOverrides}}, {{kOverrides}, {kFsTrapping}}},
                   {{{kFsTrapping}, {6000, 6001}}, {{kOverrides, kFsTrapping}, {6000, 6001}}}});
  const Control koControl({{kFsTrapping, u"Trapping"}, {kFsTrapFast, u"Fast"}, {kFsTrapSlow, u"Slow"},
                           {kFsContrast, u"Contrast"}});
  oHost.Option({kFsTrapping}, 6001);
  oHost.Integer({kFsTrapFast}, 2);
  oHost.Integer({kFsTrapSlow}, 4);
  struct Case {
    int32_t iTrapping;
    std::u16string strTrapping, strFull;
  };
  const Case kaCases[] = {
      {6001, Display(6001) + u"\r\n", u"Trapping: " + Display(6001) + u"\r\n"},
      {6000, Display(6000) + u"\r\nFast: 2\r\nSlow: 4\r\n", u"Trapping: " + Display(6000) + u"\r\nFast: 2\r\nSlow: 4\r\n"},
  };
  for (const Case& krc : kaCases) {
    SCOPED_TRACE(krc.iTrapping);
    oHost.Option({kFsTrapping}, krc.iTrapping);
    UITrappingSummaryGenerator oTrapping(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 21);
    oTrapping.setShowUnspecified(false);
    EXPECT_EQ(Str(oTrapping.generateSummary()), krc.strTrapping);
    UIPSGFullColorSummaryGenerator oFull(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 16);
    oFull.setShowUnspecified(false);
    EXPECT_EQ(Str(oFull.generateSummary()), krc.strFull);
  }
  // Nothing to show: "Same as Job" on an exception page, else the printer default.
  ListOfFeaturesRef oPage = oHost.Model().GetListOfValues(At({kOverrides})).CreateListOfFeatures();
  oPage.GetOptionFeature(FeatureId(F(kFsTrapping))).SetValue(ValueId(), false, false);
  const Control koNone({{kFsTrapping, u"Trapping"}});
  UIPSGFullColorSummaryGenerator oPageFull(koNone.Data(), &oHost.Model(), oHost.Strings(), oPage, 16);
  oPageFull.setShowUnspecified(false);
  EXPECT_EQ(Str(oPageFull.generateSummary()), Text(4244));
}

TEST(UIFeatureSummaryGeneratorsTest, TrayMappingClearCoatAndSpotColourTexts) {
  constexpr int32_t kPrinter = 2333, kScope = 966, kGloss = 968, kLevel = 841, kSpot = 1085;
  Host oHost(SummaryFacts{{{{}, {kPrinter, kScope, kGloss, kLevel, kSpot}}},
                   {{{kPrinter}, {10584, 10585}},
                    {{kScope}, {9845, 10258}},
                    {{kGloss}, {10269, 10264}},
                    {{kLevel}, {10266, 10265}},
                    {{kSpot}, {11108, 11106}}}});
  EXPECT_EQ(FsSummary<UITrayMappingSummaryGenerator>(oHost, Control({}), oHost.Top()), u"Unknow Option");
  oHost.Option({kPrinter}, 10584);
  EXPECT_EQ(FsSummary<UITrayMappingSummaryGenerator>(oHost, Control({{kPrinter, u"Printer"}}), oHost.Top()), Text(692));
  oHost.Option({kPrinter}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(FsSummary<UITrayMappingSummaryGenerator>(oHost, Control({{kPrinter, u"Printer"}}), oHost.Top()), Text(1314));

  for (int32_t i : {kScope, kGloss, kLevel}) oHost.Option({i}, DataModelIds::VAL_UNSPECIFIED);
  const std::u16string kstrUnspecified = Str(oHost.Strings()->generateUnspecifiedString(oHost.Top(), false, nullptr));
  EXPECT_EQ(FsSummary<UIImageObjectClearSummaryGenerator>(oHost, Control({}), oHost.Top()), kstrUnspecified);
  oHost.Option({kLevel}, 10265);
  EXPECT_EQ(FsSummary<UIImageObjectClearSummaryGenerator>(oHost, Control({}), oHost.Top()), u"\r\n" + Text(2723));
  oHost.Option({kScope}, 10258);
  oHost.Option({kGloss}, 10264);
  EXPECT_EQ(FsSummary<UIImageObjectClearSummaryGenerator>(oHost, Control({}), oHost.Top()),
            Text(1243) + Text(2859) + u"\r\n" + Text(2723));

  oHost.Option({kSpot}, 11106);
  EXPECT_EQ(FsSummary<UIAdditionalSpotColorSummaryGenerator>(oHost, Control({}), oHost.Top()), Text(4633));
  oHost.Option({kSpot}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(FsSummary<UIAdditionalSpotColorSummaryGenerator>(oHost, Control({}), oHost.Top()), kstrUnspecified);
}

TEST(UIFeatureSummaryGeneratorsTest, ImageShiftWritesSideTwoOnlyWhenTwoSidedAndCoverPositionBothAmounts) {
  constexpr int32_t kShift = 431, kUnits = 432, kFinishingsCol = 209, kPerfectBinding = 984;
  Host oHost(SummaryFacts{{{{}, {kShift, kUnits, kFsSides, 95, 96, 97, 98, kFinishingsCol}},
                    {{kFinishingsCol}, {kPerfectBinding}},
                    {{kFinishingsCol, kPerfectBinding}, {1033, 1034}}},
                   {{{kShift}, {8170, 8171}}, {{kUnits}, {7491, 7492}}, {{kFsSides}, {kFsOneSided, kFsTwoLong}}}});
  oHost.Option({kShift}, 8171);
  oHost.Option({kUnits}, 7491);
  for (int32_t i : {95, 96, 97, 98})
    oHost.Model().GetDimensionFeature(At({i})).SetValue(Dimension(static_cast<double>(i - 90), Dimension::UNITS_MMS));
  const Control koControl({{95, u"Side 1"}, {97, u"Side 2"}});
  const std::u16string kstrMm = u" " + Text(2493);
  const std::u16string kstrSide1 =
      u"Side 1:    " + Text(2937) + u" 5.0" + kstrMm + u",  " + Text(745) + u" 6.0" + kstrMm + u"\r\n";
  oHost.Option({kFsSides}, kFsOneSided);
  EXPECT_EQ(FsSummary<UIImageShiftSummaryGenerator>(oHost, koControl, oHost.Top()), kstrSide1);
  oHost.Option({kFsSides}, kFsTwoLong);
  EXPECT_EQ(FsSummary<UIImageShiftSummaryGenerator>(oHost, koControl, oHost.Top()),
            kstrSide1 + u"Side 2:    " + Text(2937) + u" 7.0" + kstrMm + u",  " + Text(745) + u" 8.0" + kstrMm);

  const std::u16string kstrUnspecified = Str(oHost.Strings()->generateUnspecifiedString(oHost.Top(), false, nullptr));
  EXPECT_EQ(FsSummary<UIPBCoverPostionSummaryGenerator>(oHost, Control({}), oHost.Top()), kstrUnspecified);
  oHost.Model().GetDimensionFeature(At({kFinishingsCol, kPerfectBinding, 1034})).SetValue(Dimension(2.0, Dimension::UNITS_MMS));
  const std::u16string kstr = FsSummary<UIPBCoverPostionSummaryGenerator>(oHost, Control({}), oHost.Top());
  EXPECT_EQ(kstr.substr(0, 1), u" ");
  EXPECT_NE(kstr.find(u",   2.0"), std::u16string::npos) << "both amounts, the unset x too";
  EXPECT_EQ(kstr.substr(kstr.size() - 2), u"\r\n");
}

}  // namespace
