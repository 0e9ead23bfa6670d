/*
 * Checks the text that the summary generators write for a print feature. Each test builds a
 * SumHost from two tables, one giving the features in each collection and one giving the values
 * allowed for an option, then sets values on its model and compares the generated text with the
 * expected string. A SumControl supplies the items, each a feature and its label, and the host
 * supplies the model, the strings and the feature list used as context. Expected texts come mostly
 * from the same string resources by number, so the tests pin down order, separators and conditions
 * rather than wording. Values stay in the host between checks, so later expectations in a test
 * build on earlier settings.
 */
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

namespace DM = DataModelIds;

namespace {

using namespace summarytest;

// Builds a generator of type T over the control and host, runs it once and returns its text. T is
// given explicitly because it can't be deduced from the arguments. The generator is local to the
// call, so tests that must change a setting on it before generating construct it themselves.
template <class T>
std::u16string FsSummary(SumHost& ro, const SumControl& kroControl, ListOfFeaturesRef oContext, int iKind = 1) {
  T o(kroControl.Data(), &ro.Model(), ro.Strings(), oContext, iKind);
  return SumStr(o.generateSummary());
}

// The same mixed-sizes value must read differently depending on where the feature sits: a fixed
// text under the application collection, the value's own display text under the media collection.
TEST(UIFeatureSummaryGeneratorsTest, TheSingleValueIsOneLineAndMixedSizesInTheApplicationSizeIsText2698) {
  // The media size option exists at two paths, directly under the media collection and under the
  // media collection inside the application collection. Both allow the same two values, so only
  // the path can make the summaries differ.
  SumHost oHost(SumFacts{
      {{{}, {DM::FEAT_MEDIA_COL, DM::FEAT_APPLICATION_COL, DM::FEAT_SIDES}},
       {{DM::FEAT_MEDIA_COL}, {DM::FEAT_MEDIA_SIZE_OPTION}},
       {{DM::FEAT_APPLICATION_COL}, {DM::FEAT_MEDIA_COL}},
       {{DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL}, {DM::FEAT_MEDIA_SIZE_OPTION}}},
      {{{DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}, {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES}},
       {{DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION},
        {DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES}},
       {{DM::FEAT_SIDES}, {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}}}});
  oHost.Option({DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION},
               DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES);
  oHost.Option({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES);
  oHost.Option({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  // The array and the record are static because the control's item keeps just a pointer to the
  // record, and the record a pointer to the array. The 3 is the number of ids in the path and must
  // match the array's length.
  static const int32_t s_aiApplication[] = {DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL,
                                            DM::FEAT_MEDIA_SIZE_OPTION};
  static const UIFeaturePathRecord s_oApplication{s_aiApplication, 3};
  SumControl oApplication({{DM::FEAT_MEDIA_SIZE_OPTION, u"Size"}});
  // An item's feature field can carry the address of a path record instead of a plain feature id.
  // The control is first built with the plain id, then its first item is redirected to the
  // three-step application path. The const_cast is needed because the item is changed through a
  // view that the cast has to make writable.
  const_cast<UISummaryItemRecord&>(oApplication.Data()->kind().pItems[0]).feature =
      reinterpret_cast<UIFeatureReference>(&s_oApplication);
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(oHost, oApplication, oHost.Top()), SumText(2698));
  // Here the item holds the bare feature id, with no path record. At this point both paths hold
  // mixed sizes, so the different result comes from the reference and not from the stored value.
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(
                oHost, SumControl({{DM::FEAT_MEDIA_SIZE_OPTION, u"Size"}}), oHost.Top()),
            SumDisplay(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES));
  // Changing only the media collection's option while the application's stays mixed shows which of
  // the two a bare id reads: the result follows the media collection. An ordinary size is expected
  // as the page size name and not as the plain display text.
  oHost.Option({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}, DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER);
  EXPECT_EQ(FsSummary<UISingleValueSummaryGenerator>(
                oHost, SumControl({{DM::FEAT_MEDIA_SIZE_OPTION, u"Size"}}), oHost.Top()),
            SumStr(UISummaryGenerator::pageSizeName(&oHost.Model(), ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER))));
  // An option that isn't a media size takes the plain route: the display text of its current
  // value, without the label "Sides" and without a line break.
  EXPECT_EQ(
      FsSummary<UISingleValueSummaryGenerator>(oHost, SumControl({{DM::FEAT_SIDES, u"Sides"}}), oHost.Top()),
      SumDisplay(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE));
}

// Runs the correction and adjustment generators over one shared control, so that differences in
// the text come from the generator, the correction mode and the device kind.
TEST(UIFeatureSummaryGeneratorsTest, ColourCorrectionAndAdjustmentsFollowTheCorrectionAndTheDevice) {
  // A new host is built on each pass, so no setting made for the colour device carries over to the
  // black-and-white one.
  for (bool fBlackAndWhite : {false, true}) {
    SCOPED_TRACE(fBlackAndWhite);
    SumHost oHost(
        SumFacts{{{{},
                   {DM::FEAT_COLOR_OUTPUT_CORRECTION, DM::FEAT_DEVICE_BLACK_AND_WHITE_ONLY,
                    DM::FEAT_TRAPPING, DM::FEAT_ADJUST_LIGHTNESS, DM::FEAT_ADJUST_SATURATION,
                    DM::FEAT_ADJUST_CYAN_RED, DM::FEAT_ADJUST_MAGENTA_GREEN, DM::FEAT_ADJUST_YELLOW_BLUE}}},
                 {{{DM::FEAT_COLOR_OUTPUT_CORRECTION},
                   {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_RGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION}},
                  {{DM::FEAT_DEVICE_BLACK_AND_WHITE_ONLY}, {9430, 9431}},
                  {{DM::FEAT_TRAPPING}, {6000, 6001}}}});
    oHost.Option({DM::FEAT_DEVICE_BLACK_AND_WHITE_ONLY}, fBlackAndWhite
                                                                  ? DM::VAL_DEVICE_BLACK_AND_WHITE_ONLY_ENABLED
                                                                  : DM::VAL_DEVICE_BLACK_AND_WHITE_ONLY_DISABLED);
    oHost.Option({DM::FEAT_COLOR_OUTPUT_CORRECTION}, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_RGB);
    oHost.Option({DM::FEAT_TRAPPING}, DM::VAL_TRAPPING_ALL);
    // All five adjustments get the same amount on both devices. A line that is absent from the
    // expected text is therefore left out by a rule, not for lack of a value.
    for (int32_t i : {DM::FEAT_ADJUST_LIGHTNESS, DM::FEAT_ADJUST_SATURATION, DM::FEAT_ADJUST_CYAN_RED,
                      DM::FEAT_ADJUST_MAGENTA_GREEN, DM::FEAT_ADJUST_YELLOW_BLUE})
      oHost.Integer({i}, 3);
    const SumControl koControl({{DM::FEAT_COLOR_OUTPUT_CORRECTION, u"Correction"},
                                {DM::FEAT_TRAPPING, u"Trapping"},
                                {DM::FEAT_ADJUST_LIGHTNESS, u"Lightness"},
                                {DM::FEAT_ADJUST_SATURATION, u"Saturation"},
                                {DM::FEAT_ADJUST_CYAN_RED, u"C-R"},
                                {DM::FEAT_ADJUST_MAGENTA_GREEN, u"M-G"},
                                {DM::FEAT_ADJUST_YELLOW_BLUE, u"Y-B"}});
    // Trapping is already set to a value here, yet the text is empty: under this correction mode
    // the generator writes nothing at all.
    EXPECT_EQ(FsSummary<UIColorCorrectionSummaryGenerator>(oHost, koControl, oHost.Top()), u"");
    // With the custom correction the trapping line appears. The correction and the five
    // adjustments are in the same control but stay out of this generator's text; they turn up in
    // the adjustments summary below.
    oHost.Option({DM::FEAT_COLOR_OUTPUT_CORRECTION}, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
    EXPECT_EQ(FsSummary<UIColorCorrectionSummaryGenerator>(oHost, koControl, oHost.Top()),
              u"Trapping: " + SumDisplay(DM::VAL_TRAPPING_ALL) + u"\r\n");
    // On a black-and-white device the saturation line and the three balance lines disappear, while
    // lightness, which still applies without colour, is expected on both. With the flag set the
    // text therefore ends after "Lightness: 3".
    const std::u16string kstrBalances =
        fBlackAndWhite ? u"" : u"Saturation: 3\r\nC-R: 3\r\nM-G: 3\r\nY-B: 3\r\n";
    // No sentences: the correction line starts the text, no hyphen line.
    EXPECT_EQ(FsSummary<UIColorAdjustmentsSummaryGenerator>(oHost, koControl, oHost.Top()),
              u"Correction: " + SumDisplay(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION) + u"\r\nTrapping: " +
                  SumDisplay(DM::VAL_TRAPPING_ALL) + u"\r\nLightness: 3\r\n" + kstrBalances);
  }
}

// Compares two generators on the same control and settings: one writes the trapping value bare,
// the other writes it after its label, and both add the width lines under the same condition.
TEST(UIFeatureSummaryGeneratorsTest, FullColourAndTrappingShowWidthsOnlyWhenTrappingIsOn) {
  // Trapping exists twice, at the top and inside the page exception collection. The second one
  // lets the last part of the test use a page's feature list as the context.
  SumHost oHost(SumFacts{
      {{{},
        {DM::FEAT_TRAPPING, DM::FEAT_TRAP_WIDTH_FAST, DM::FEAT_TRAP_WIDTH_SLOW, DM::FEAT_ADJUST_CONTRAST,
         DM::FEAT_PAGE_EXCEPTION}},
       {{DM::FEAT_PAGE_EXCEPTION}, {DM::FEAT_TRAPPING}}},
      {{{DM::FEAT_TRAPPING}, {6000, 6001}}, {{DM::FEAT_PAGE_EXCEPTION, DM::FEAT_TRAPPING}, {6000, 6001}}}});
  // Contrast is listed but is given no value in this test. With unspecified items switched off it
  // must leave no trace, which is why none of the expected texts has a contrast line.
  const SumControl koControl({{DM::FEAT_TRAPPING, u"Trapping"},
                              {DM::FEAT_TRAP_WIDTH_FAST, u"Fast"},
                              {DM::FEAT_TRAP_WIDTH_SLOW, u"Slow"},
                              {DM::FEAT_ADJUST_CONTRAST, u"Contrast"}});
  oHost.Option({DM::FEAT_TRAPPING}, DM::VAL_TRAPPING_OFF);
  // The widths are set once and keep their values through both cases, so their absence under 6001
  // is due to trapping being off and not to missing amounts.
  oHost.Integer({DM::FEAT_TRAP_WIDTH_FAST}, 2);
  oHost.Integer({DM::FEAT_TRAP_WIDTH_SLOW}, 4);
  struct Case {
    int32_t iTrapping;
    std::u16string strTrapping, strFull;
  };
  // Case 6001 is trapping off and 6000 is trapping on for all. For 6000 the trapping generator
  // gives the value, then "Fast: 2" and "Slow: 4", each line with its own break; the full colour
  // text differs only by the leading "Trapping: ".
  const Case kaCases[] = {
      {6001, SumDisplay(DM::VAL_TRAPPING_OFF) + u"\r\n", u"Trapping: " + SumDisplay(DM::VAL_TRAPPING_OFF) + u"\r\n"},
      {6000, SumDisplay(DM::VAL_TRAPPING_ALL) + u"\r\nFast: 2\r\nSlow: 4\r\n",
       u"Trapping: " + SumDisplay(DM::VAL_TRAPPING_ALL) + u"\r\nFast: 2\r\nSlow: 4\r\n"},
  };
  for (const Case& krc : kaCases) {
    SCOPED_TRACE(krc.iTrapping);
    oHost.Option({DM::FEAT_TRAPPING}, krc.iTrapping);
    // The generators are constructed here instead of through FsSummary because showing of
    // unspecified items has to be switched off between construction and generateSummary.
    UITrappingSummaryGenerator oTrapping(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 21);
    oTrapping.setShowUnspecified(false);
    EXPECT_EQ(SumStr(oTrapping.generateSummary()), krc.strTrapping);
    UIPSGFullColorSummaryGenerator oFull(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 16);
    oFull.setShowUnspecified(false);
    EXPECT_EQ(SumStr(oFull.generateSummary()), krc.strFull);
  }
  // Nothing to show: "Same as Job" on an exception page, else the printer default.
  ListOfFeaturesRef oPage =
      oHost.Model().GetListOfValues(SumAt({DM::FEAT_PAGE_EXCEPTION})).CreateListOfFeatures();
  // An empty ValueId leaves the page's own trapping without a choice, although the job's trapping
  // still holds the last value set in the loop. The summary must follow the context it was given
  // and not fall back to the job's value.
  oPage.GetOptionFeature(FeatureId(DM::FEAT_TRAPPING)).SetValue(ValueId(), false, false);
  // A single item is enough here: once it has nothing to show, the whole text is empty and the
  // generator has to supply its replacement.
  const SumControl koNone({{DM::FEAT_TRAPPING, u"Trapping"}});
  UIPSGFullColorSummaryGenerator oPageFull(koNone.Data(), &oHost.Model(), oHost.Strings(), oPage, 16);
  oPageFull.setShowUnspecified(false);
  EXPECT_EQ(SumStr(oPageFull.generateSummary()), SumText(4244));
}

// Several of these generators are given a control without items and still produce text, so they
// find their features by id in the model and not through the control.
TEST(UIFeatureSummaryGeneratorsTest, TrayMappingClearCoatAndSpotColourTexts) {
  SumHost oHost(SumFacts{{{{},
                           {DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, DM::FEAT_UI_OUTPUT_GLOSS_SCOPE,
                            DM::FEAT_UI_OUTPUT_GLOSS, DM::FEAT_UI_OUTPUT_GLOSS_LEVEL,
                            DM::FEAT_UI_COLORANT_NAME}}},
                         {{{DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER}, {10584, 10585}},
                          {{DM::FEAT_UI_OUTPUT_GLOSS_SCOPE}, {9845, 10258}},
                          {{DM::FEAT_UI_OUTPUT_GLOSS}, {10269, 10264}},
                          {{DM::FEAT_UI_OUTPUT_GLOSS_LEVEL}, {10266, 10265}},
                          {{DM::FEAT_UI_COLORANT_NAME}, {11108, 11106}}}});
  // With no item in the control the tray mapping summary is this fixed text, compared letter for
  // letter; it does not come from the numbered string resources.
  EXPECT_EQ(FsSummary<UITrayMappingSummaryGenerator>(oHost, SumControl({}), oHost.Top()), u"Unknow Option");
  oHost.Option({DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER}, DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER);
  EXPECT_EQ(FsSummary<UITrayMappingSummaryGenerator>(
                oHost, SumControl({{DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, u"Printer"}}), oHost.Top()),
            SumText(692));
  oHost.Option({DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(FsSummary<UITrayMappingSummaryGenerator>(
                oHost, SumControl({{DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, u"Printer"}}), oHost.Top()),
            SumText(1314));

  // All three gloss features are set to unspecified explicitly, so the first clear coat check
  // starts from a state where no part has anything to say.
  for (int32_t i : {DM::FEAT_UI_OUTPUT_GLOSS_SCOPE, DM::FEAT_UI_OUTPUT_GLOSS,
                    DM::FEAT_UI_OUTPUT_GLOSS_LEVEL})
    oHost.Option({i}, DataModelIds::VAL_UNSPECIFIED);
  // The expected text is taken from the host's own string source for this context, so the check
  // stays valid whatever the wording is. It serves both the clear coat and the spot colour checks.
  const std::u16string kstrUnspecified = SumStr(oHost.Strings()->generateUnspecifiedString(oHost.Top(), false, nullptr));
  EXPECT_EQ(FsSummary<UIImageObjectClearSummaryGenerator>(oHost, SumControl({}), oHost.Top()), kstrUnspecified);
  oHost.Option({DM::FEAT_UI_OUTPUT_GLOSS_LEVEL}, DM::VAL_UI_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MAXIMUM);
  // One specified part is enough to replace the unspecified text. The level comes after a line
  // break even though nothing stands before it, so the text begins with "\r\n".
  EXPECT_EQ(FsSummary<UIImageObjectClearSummaryGenerator>(oHost, SumControl({}), oHost.Top()), u"\r\n" + SumText(2723));
  oHost.Option({DM::FEAT_UI_OUTPUT_GLOSS_SCOPE}, DM::VAL_UI_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_IMAGES);
  oHost.Option({DM::FEAT_UI_OUTPUT_GLOSS}, DM::VAL_UI_OUTPUT_GLOSS_CLEARCOAT_SUPPRES_CLEAR);
  // With all three parts set, the two texts for scope and gloss follow each other with no
  // separator, then come the line break and the level. The break belongs to the level part, which
  // is why it was already there when the level stood alone.
  EXPECT_EQ(FsSummary<UIImageObjectClearSummaryGenerator>(oHost, SumControl({}), oHost.Top()),
            SumText(1243) + SumText(2859) + u"\r\n" + SumText(2723));

  oHost.Option({DM::FEAT_UI_COLORANT_NAME}, DM::VAL_UI_COLORANT_NAME_GOLD);
  EXPECT_EQ(FsSummary<UIAdditionalSpotColorSummaryGenerator>(oHost, SumControl({}), oHost.Top()), SumText(4633));
  oHost.Option({DM::FEAT_UI_COLORANT_NAME}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(FsSummary<UIAdditionalSpotColorSummaryGenerator>(oHost, SumControl({}), oHost.Top()), kstrUnspecified);
}

// Covers two position summaries: the image shift, where the second side depends on the sides
// option, and the perfect binding cover position, which consists of two amounts.
TEST(UIFeatureSummaryGeneratorsTest, ImageShiftWritesSideTwoOnlyWhenTwoSidedAndCoverPositionBothAmounts) {
  SumHost oHost(SumFacts{{{{},
                           {DM::FEAT_IMAGE_SHIFT_OPTIONS, DM::FEAT_IMAGE_SHIFT_UNITS,
                            DM::FEAT_SIDES, 95, 96, 97, 98, DM::FEAT_FINISHINGS_COL}},
                          {{DM::FEAT_FINISHINGS_COL}, {DM::FEAT_PERFECT_BINDING}},
                          {{DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING}, {1033, 1034}}},
                         {{{DM::FEAT_IMAGE_SHIFT_OPTIONS}, {8170, 8171}},
                          {{DM::FEAT_IMAGE_SHIFT_UNITS}, {7491, 7492}},
                          {{DM::FEAT_SIDES}, {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}}}});
  oHost.Option({DM::FEAT_IMAGE_SHIFT_OPTIONS}, DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X);
  oHost.Option({DM::FEAT_IMAGE_SHIFT_UNITS}, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
  // Each amount is the feature number less 90, so the four can be told apart in the text: 95 gives
  // 5.0 mm, 96 gives 6.0, 97 gives 7.0 and 98 gives 8.0.
  for (int32_t i : {95, 96, 97, 98})
    oHost.Model().GetDimensionFeature(SumAt({i})).SetValue(Dimension(static_cast<double>(i - 90), Dimension::UNITS_MMS));
  // The control names just one feature for each side, and its label becomes the line's heading.
  // The second amount of each line, from 96 or 98, is found without an item of its own.
  const SumControl koControl({{95, u"Side 1"}, {97, u"Side 2"}});
  const std::u16string kstrMm = u" " + SumText(2493);
  // The spaces are part of the format: four after the colon's label, one before each number and
  // two after the comma. Side 1 ends with a line break even when no second line follows.
  const std::u16string kstrSide1 =
      u"Side 1:    " + SumText(2937) + u" 5.0" + kstrMm + u",  " + SumText(745) + u" 6.0" + kstrMm + u"\r\n";
  // The second side's amounts, 7.0 and 8.0, are already stored at this point, so it is the
  // one-sided option that keeps its line out of the text.
  oHost.Option({DM::FEAT_SIDES}, DM::VAL_SIDES_ONE_SIDED);
  EXPECT_EQ(FsSummary<UIImageShiftSummaryGenerator>(oHost, koControl, oHost.Top()), kstrSide1);
  oHost.Option({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  // Side 2 is added after the unchanged first line and has no line break at its end, unlike side
  // 1.
  EXPECT_EQ(FsSummary<UIImageShiftSummaryGenerator>(oHost, koControl, oHost.Top()),
            kstrSide1 + u"Side 2:    " + SumText(2937) + u" 7.0" + kstrMm + u",  " + SumText(745) + u" 8.0" + kstrMm);

  const std::u16string kstrUnspecified = SumStr(oHost.Strings()->generateUnspecifiedString(oHost.Top(), false, nullptr));
  // Neither amount of the cover position has been set yet, so the summary is the unspecified text.
  // Setting one of them below is enough to leave this state.
  EXPECT_EQ(FsSummary<UIPBCoverPostionSummaryGenerator>(oHost, SumControl({}), oHost.Top()), kstrUnspecified);
  // Only 1034 is given a value. The other amount, 1033, stays unset on purpose, so the next checks
  // can show that it still takes its place in the text.
  oHost.Model()
      .GetDimensionFeature(SumAt({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, 1034}))
      .SetValue(Dimension(2.0, Dimension::UNITS_MMS));
  const std::u16string kstr = FsSummary<UIPBCoverPostionSummaryGenerator>(oHost, SumControl({}), oHost.Top());
  // The text is checked in pieces: a leading space, the second amount after a comma and three
  // spaces, and a closing line break. What is printed for the unset amount itself is not fixed
  // here.
  EXPECT_EQ(kstr.substr(0, 1), u" ");
  EXPECT_NE(kstr.find(u",   2.0"), std::u16string::npos) << "both amounts, the unset x too";
  EXPECT_EQ(kstr.substr(kstr.size() - 2), u"\r\n");
}

// The adjustments summary has up to three parts here: sentences, correction and adjustments. The
// test first leaves out the last part and then adds it, to show when each hyphen line appears.
TEST(UIFeatureSummaryGeneratorsTest, SentencesComeFirstAndTheHyphenLinesSeparateTheParts) {
  SumHost oHost(
      SumFacts{{{{},
                 {DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL, DM::FEAT_COLOR_OUTPUT_CORRECTION,
                  DM::FEAT_ADJUST_LIGHTNESS}},
                {{DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL}, {DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING}}},
               {{{DM::FEAT_COLOR_OUTPUT_CORRECTION},
                 {DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_RGB, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION}}}});
  oHost.Option({DM::FEAT_COLOR_OUTPUT_CORRECTION}, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION);
  const SettingIdentifier koList =
      SumAt({DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL, DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING});
  // Each call to CreateStringFeature adds one more item, so these become items 0 and 1 of the
  // list. An item holds four fields separated by colons, and a field may be empty, as the first
  // one of the second item is.
  oHost.Model().GetListOfValues(koList).CreateStringFeature().SetValue(CXString(u"light:red colors:a lot more:vivid"));
  oHost.Model().GetListOfValues(koList).CreateStringFeature().SetValue(CXString(u":skin tone colors:more:warm"));
  const ListOfValuesRef koRef = oHost.Model().GetListOfValues(koList);
  // The expected sentences come from the same builder that turns list items into prose, so the
  // test checks their place and line breaks and not their wording. The last argument is false for
  // item 0 and true for item 1, the final one.
  const std::u16string kstrSentences = SumStr(UINaturalLanguageListMolecule::BuildCBWSentence(koRef, 0, false)) + u"\r\n" +
                                       SumStr(UINaturalLanguageListMolecule::BuildCBWSentence(koRef, 1, true)) + u"\r\n";
  // The separator is exactly 42 hyphens; each one in the expected text is followed by a line
  // break.
  const std::u16string kstrLine(42, u'-');
  const SumControl koControl(
      {{DM::FEAT_COLOR_OUTPUT_CORRECTION, u"Correction"}, {DM::FEAT_ADJUST_LIGHTNESS, u"Lightness"}});
  // Lightness has no value yet, so there is no adjustment part and no second hyphen line. The
  // single separator stands between the sentences and the correction.
  EXPECT_EQ(FsSummary<UIColorAdjustmentsSummaryGenerator>(oHost, koControl, oHost.Top()),
            kstrSentences + kstrLine + u"\r\nCorrection: " +
                SumDisplay(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION) + u"\r\n");
  // Giving lightness a value adds its line and a separator before it. In the earlier test without
  // sentences, the correction and the adjustments follow each other with no hyphen line between
  // them.
  oHost.Integer({DM::FEAT_ADJUST_LIGHTNESS}, 7);
  EXPECT_EQ(FsSummary<UIColorAdjustmentsSummaryGenerator>(oHost, koControl, oHost.Top()),
            kstrSentences + kstrLine + u"\r\nCorrection: " +
                SumDisplay(DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION) + u"\r\n" + kstrLine +
                u"\r\nLightness: 7\r\n");
}

// The generator's kind number picks the menu: 18 is the colour, 19 the strength and 20 the
// adjustment. While its feature is unspecified a menu shows a prompt, afterwards the chosen
// phrase.
TEST(UIFeatureSummaryGeneratorsTest, TheColourByWordsMenusShowTheirChoiceOrTheirPrompt) {
  using NL = UINaturalLanguageListMolecule;
  // The values are read from rows of the real tables, so they are certain to be found there
  // whatever numbers the rows hold. The same values are then allowed as options in the host below.
  const DataModelIds::tagValueEnum keStrength = NL::s_aoStrengthTable[2].eValue;
  const DataModelIds::tagValueEnum keAdjustment = NL::s_aoAdjustmentTable[3].eValue;
  SumHost oHost(SumFacts{{{{},
                           {DM::FEAT_PRIV_NL_COLORS, DM::FEAT_PRIV_NL_MODIFIER,
                            DM::FEAT_PRIV_NL_MAGNITUDE, DM::FEAT_PRIV_NL_ADJUSTMENT}}},
                         {{{DM::FEAT_PRIV_NL_COLORS}, {10503, 10504}},
                          {{DM::FEAT_PRIV_NL_MODIFIER}, {10487, 10488}},
                          {{DM::FEAT_PRIV_NL_MAGNITUDE}, {static_cast<int32_t>(keStrength)}},
                          {{DM::FEAT_PRIV_NL_ADJUSTMENT}, {static_cast<int32_t>(keAdjustment)}}}});
  for (int32_t i : {DM::FEAT_PRIV_NL_COLORS, DM::FEAT_PRIV_NL_MODIFIER,
                    DM::FEAT_PRIV_NL_MAGNITUDE, DM::FEAT_PRIV_NL_ADJUSTMENT})
    oHost.Option({i}, DataModelIds::VAL_UNSPECIFIED);
  const SumControl koControl({});
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 18), SumText(3136));
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 19), SumText(1572));
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 20), SumText(3594));
  // A kind that is none of the three menus gives an empty text, not a prompt.
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 23), u"");
  oHost.Option({DM::FEAT_PRIV_NL_COLORS}, DM::VAL_PRIV_NL_COLORS_SKY_BLUE);
  oHost.Option({DM::FEAT_PRIV_NL_MODIFIER}, DM::VAL_PRIV_NL_MODIFIER_LIGHT);
  oHost.Option({DM::FEAT_PRIV_NL_MAGNITUDE}, static_cast<int32_t>(keStrength));
  oHost.Option({DM::FEAT_PRIV_NL_ADJUSTMENT}, static_cast<int32_t>(keAdjustment));
  // The colour menu joins two features in one phrase, the colour and its modifier, whereas the
  // other two menus each look up a single value in their table.
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 18),
            SumStr(NL::getColorPhrase(DataModelIds::VAL_PRIV_NL_COLORS_SKY_BLUE, DataModelIds::VAL_PRIV_NL_MODIFIER_LIGHT)));
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 19),
            SumStr(NL::getMenuString(NL::s_aoStrengthTable, NL::kiStrengthRows, keStrength)));
  EXPECT_EQ(FsSummary<UICBWMenuSummaryGenerator>(oHost, koControl, oHost.Top(), 20),
            SumStr(NL::getMenuString(NL::s_aoAdjustmentTable, NL::kiAdjustmentRows, keAdjustment)));
  // Guards the colour check above: if the phrase lookup returned an empty string, both sides of
  // that comparison could be empty and it would still pass.
  EXPECT_NE(SumStr(NL::getColorPhrase(DataModelIds::VAL_PRIV_NL_COLORS_SKY_BLUE, DataModelIds::VAL_PRIV_NL_MODIFIER_LIGHT)), u"");
}

// A value missing from the menu's table must give an empty text and exactly one report, not a
// prompt and not some other row's text.
TEST(UIFeatureSummaryGeneratorsTest, AColourByWordsMenuValueOutsideItsTableIsReportedAndGivesNoText) {
  // 10503 is a colour, so neither the magnitude nor the adjustment table holds it.
  SumHost oHost(SumFacts{{{{},
                           {DM::FEAT_PRIV_NL_COLORS, DM::FEAT_PRIV_NL_MODIFIER,
                            DM::FEAT_PRIV_NL_MAGNITUDE, DM::FEAT_PRIV_NL_ADJUSTMENT}}},
                         {{{DM::FEAT_PRIV_NL_COLORS}, {10503}},
                          {{DM::FEAT_PRIV_NL_MODIFIER}, {10487}},
                          {{DM::FEAT_PRIV_NL_MAGNITUDE}, {DM::VAL_PRIV_NL_COLORS_COLORS}},
                          {{DM::FEAT_PRIV_NL_ADJUSTMENT}, {DM::VAL_PRIV_NL_COLORS_COLORS}}}});
  // The colour and modifier stay unspecified so that the last check can show the colour menu's
  // prompt, while the other two features hold the misplaced value.
  oHost.Option({DM::FEAT_PRIV_NL_COLORS}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({DM::FEAT_PRIV_NL_MODIFIER}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({DM::FEAT_PRIV_NL_MAGNITUDE}, DM::VAL_PRIV_NL_COLORS_COLORS);
  oHost.Option({DM::FEAT_PRIV_NL_ADJUSTMENT}, DM::VAL_PRIV_NL_COLORS_COLORS);
  const SumControl koControl({});
  for (int iKind : {19, 20}) {
    SCOPED_TRACE(iKind);
    // Reports are cleared on each pass, so the count of one applies to each menu by itself and not
    // to the two together.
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
