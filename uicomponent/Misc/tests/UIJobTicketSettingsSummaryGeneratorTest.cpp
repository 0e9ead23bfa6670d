/*
 * Tests the text that UIJobTicketSettingsSummaryGenerator builds from a set of print settings. A
 * test describes the available settings as SumFacts, builds a SumHost from them, writes values
 * through the host or its model, and compares the generated text with a string assembled from
 * SumText, SumDisplay and fixed indents. JtFacts and JtControl supply the common settings and
 * labels, and JtSummary runs the generator in either mode. Tests that look at one section first
 * set sides, media color, offset and, except in the covers test, the cover option to
 * VAL_UNSPECIFIED, so that those settings add no lines. Hosts are built inside the tests, so
 * settings written in one do not reach another.
 */
#include <gtest/gtest.h>

#include <string>

#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "InsertList.h"
#include "IntegerFeatureRef.h"
#include "SpecialPagesServices.h"
#include "ListOfValuesRef.h"
#include "RangeFeatureRef.h"
#include "SummaryTestModel.h"
#include "UIJobTicketSettingsSummaryGenerator.h"
#include "UISummaryTables.h"

namespace {

using namespace summarytest;

// The ids are plain int32_t so that they can stand in the braced lists of SumFacts beside the
// DataModelIds names. Where a call needs the enum type, the tests convert them with F, V or a
// cast.
constexpr int32_t kJtCopies = 43, kJtTwoLong = 5421, kJtMediaCol = 210, kJtColor = 174, kJtWhite = 6751;
constexpr int32_t kJtJobName = 78, kJtOffset = 459, kJtPrintJtkf = 286, kJtCoverOptions = 272, kJtFront = 197;
constexpr int32_t kJtBack = 198, kJtCoverType = 186, kJtFinishings = 144;
constexpr int32_t kJtShiftUnits = 432;
// Indents for the first and second level below a section heading. Third-level lines, such as the
// media line inside an exception page, use 24 spaces written out where they are needed.
const std::u16string kJt8(8, u' '), kJt16(16, u' ');

// Builds the settings tree the tests share. The first group maps a path to the features found
// there, with the empty path as the root; the second maps a path to its option values. Ids in
// viMore are added to the root alone, so a test that adds a list such as kOverrides must also push
// the members of its entries into vLists.
SumFacts JtFacts(bool fJobTicket, std::vector<int32_t> viMore = {}) {
  std::vector<int32_t> v{kJtCopies, DataModelIds::FEAT_SIDES, kJtMediaCol, kJtJobName,
                         kJtOffset, kJtCoverOptions,          kJtFront,    kJtBack};
  // This one root entry separates the two outcomes: without it the first test expects an empty
  // summary in both modes, even though copies, sides and name have values.
  if (fJobTicket) v.push_back(kJtPrintJtkf);
  v.insert(v.end(), viMore.begin(), viMore.end());
  return SumFacts{
      {{{}, v}, {{kJtMediaCol}, {kJtColor}}, {{kJtFront}, {kJtCoverType}}, {{kJtBack}, {kJtCoverType}}},
      {{{DataModelIds::FEAT_SIDES}, {5420, kJtTwoLong}},
       {{kJtMediaCol, kJtColor}, {kJtWhite, 11299}},
       {{kJtOffset}, {8380, 8381}},
       {{kJtCoverOptions}, {7761, 7762, 7763, 7764}},
       {{kJtFront, kJtCoverType}, {5950, 5951}},
       {{kJtBack, kJtCoverType}, {5950, 5951}},
       {{DataModelIds::FEAT_IMAGE_SHIFT_OPTIONS}, {8170, 8171}},
       {{kJtShiftUnits}, {7491, 7492}}}};
}

// The label for sides ends in a colon and the others do not, yet the expected lines read "Sides: "
// and "Copies: 2". The generator must therefore end up with one colon in both cases.
SumControl JtControl() {
  return SumControl({{kJtCopies, u"Copies"},
                     {DataModelIds::FEAT_SIDES, u"Sides:"},
                     {kJtColor, u"Color"},
                     {kJtJobName, u"Name"},
                     {kJtOffset, u"Offset"},
                     {kJtCoverType, u"Cover"},
                     {kJtFinishings, u"Finishing"}},
                    4);
}

// Builds a new generator for each call, so no generator state carries over between modes or cases.
// The last constructor argument changes together with the mode, 4 when loaded and 5 otherwise, and
// the mode is set before the text is generated.
std::u16string JtSummary(SumHost& roHost, const SumControl& kroControl, bool fLoaded) {
  UIJobTicketSettingsSummaryGenerator oGenerator(kroControl.Data(), &roHost.Model(), roHost.Strings(), roHost.Top(),
                                                 fLoaded ? 4 : 5);
  oGenerator.setLoadedMode(fLoaded);
  return SumStr(oGenerator.generateSummary());
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, ASettingOutsideTheJobTicketGivesNoTextNoHeadingNoBlankLine) {
  for (bool fLoaded : {true, false}) {
    SCOPED_TRACE(fLoaded);
    SumHost oHost(JtFacts(false));
    // Copies, sides and name get real values here, so the empty result cannot come from unset
    // settings. The blank result also rules out a stray heading or line break.
    oHost.Integer({kJtCopies}, 2);
    oHost.Option({DataModelIds::FEAT_SIDES}, kJtTwoLong);
    oHost.String({kJtJobName}, u"Q");
    oHost.Option({kJtOffset}, DataModelIds::VAL_UNSPECIFIED);
    oHost.Option({kJtCoverOptions}, DataModelIds::VAL_UNSPECIFIED);
    const SumControl koControl = JtControl();
    EXPECT_EQ(JtSummary(oHost, koControl, fLoaded), u"");
  }
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, TopSectionsStandOneEmptyLineApartWithItemsIndentedByLevel) {
  SumHost oHost(JtFacts(true));
  oHost.Integer({kJtCopies}, 2);
  oHost.Option({DataModelIds::FEAT_SIDES}, kJtTwoLong);
  oHost.Option({kJtMediaCol, kJtColor}, kJtWhite);
  oHost.String({kJtJobName}, u"Q");
  oHost.Option({kJtOffset}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtCoverOptions}, DataModelIds::VAL_UNSPECIFIED);
  const SumControl koControl = JtControl();
  // Both modes read the same host, so generating the first summary must leave the settings as they
  // were for the second to match.
  for (bool fLoaded : {true, false}) {
    SCOPED_TRACE(fLoaded);
    // Lines are joined by CRLF, and the empty line between the sections comes from two CRLFs in a
    // row. Color sits one level deeper than Copies because its path runs through kJtMediaCol,
    // which gets a heading of its own. The text ends right after "Name: Q", with no closing line
    // break, and the unspecified offset and cover option leave no trace.
    EXPECT_EQ(JtSummary(oHost, koControl, fLoaded),
              SumText(567) + u"\r\n" + kJt8 + u"Copies: 2\r\n" + kJt8 + SumText(2247) + u"\r\n" + kJt16 + u"Color: " +
                  SumDisplay(kJtWhite) + u"\r\n" + kJt8 + u"Sides: " + SumDisplay(kJtTwoLong) + u"\r\n\r\n" + SumText(74) +
                  u"\r\n" + kJt8 + u"Name: Q");
  }
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, TheOffsetShowsInLoadedModeThoughTheJobTicketDoesNotCarryIt) {
  SumHost oHost(JtFacts(true));
  // The offset is the one setting given a real value here. Copies and name are never written and
  // must not show up, so the whole summary is one heading and one line. The test covers loaded
  // mode and makes no claim about the other.
  oHost.Option({kJtOffset}, DataModelIds::VAL_UI_OFFSET_SET);
  oHost.Option({kJtCoverOptions}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({DataModelIds::FEAT_SIDES}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtMediaCol, kJtColor}, DataModelIds::VAL_UNSPECIFIED);
  const SumControl koControl = JtControl();
  EXPECT_EQ(JtSummary(oHost, koControl, true),
            SumText(567) + u"\r\n" + kJt8 + u"Offset: " + SumDisplay(DataModelIds::VAL_UI_OFFSET_SET));
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, CoversShowTheBlocksTheCoverOptionNames) {
  SumHost oHost(JtFacts(true));
  oHost.Option({DataModelIds::FEAT_SIDES}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtMediaCol, kJtColor}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtOffset}, DataModelIds::VAL_UNSPECIFIED);
  const SumControl koControl = JtControl();
  // Each cover block ends with its own CRLF. Joining front and back with one more CRLF therefore
  // yields an empty line between them, and a summary that ends in a cover block ends with a line
  // break, unlike one that ends in the name line.
  const std::u16string kstrFront = kJt8 + SumText(948) + u"\r\n" + kJt16 + u"Cover: " +
                                   SumDisplay(DataModelIds::VAL_COVER_TYPE_PRINT_FRONT) + u"\r\n";
  const std::u16string kstrBack = kJt8 + SumText(1494) + u"\r\n" + kJt16 + u"Cover: " +
                                  SumDisplay(DataModelIds::VAL_COVER_TYPE_PRINT_FRONT) + u"\r\n";
  struct Case {
    int32_t iOption;
    std::u16string str;
  };
  // 7763 gives both blocks, front first; 7761 gives the front alone and 7762 the back alone. With
  // VAL_UNSPECIFIED the section heading goes too, so the result is empty.
  const Case kaCases[] = {{7763, SumText(3953) + u"\r\n" + kstrFront + u"\r\n" + kstrBack},
                          {7761, SumText(3953) + u"\r\n" + kstrFront},
                          {7762, SumText(3953) + u"\r\n" + kstrBack},
                          {DataModelIds::VAL_UNSPECIFIED, u""}};
  for (const Case& krc : kaCases) {
    SCOPED_TRACE(krc.iOption);
    oHost.Option({kJtCoverOptions}, krc.iOption);
    // Both cover types are written in each round, whatever the option. A block that is absent from
    // the result is thus left out because of the cover option and not because its type has no
    // value.
    oHost.Option({kJtFront, kJtCoverType}, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT);
    oHost.Option({kJtBack, kJtCoverType}, DataModelIds::VAL_COVER_TYPE_PRINT_FRONT);
    EXPECT_EQ(JtSummary(oHost, koControl, false), krc.str);
  }
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, TwoFoldValuesGiveOneLineAndTheFinishingsTheirLabels) {
  // The finishings list is not among the common settings, so it is added to the root here.
  SumHost oHost(JtFacts(true, {kJtFinishings}));
  oHost.Option({DataModelIds::FEAT_SIDES}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtMediaCol, kJtColor}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtOffset}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtCoverOptions}, DataModelIds::VAL_UNSPECIFIED);
  ListOfValuesRef oList = oHost.Model().GetListOfValues(SumAt({kJtFinishings}));
  // Four values go into the list, but three lines come out below the heading: one label with a
  // value, one line that stands alone, and one line that joins two value names with a colon.
  for (int32_t i : {6270, 6254, 6269, 6252})  // "90", "20", "95", "13"
    oList.CreateOptionFeature().SetValue(ValueId(V(i)), true, false);
  const SumControl koControl = JtControl();
  UIJobTicketSettingsSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 5);
  // This name takes the place of a label in the last expected line, where it stands before the
  // colon and the other value follows it.
  const std::u16string kstrFold = SumDisplay(DataModelIds::VAL_FIN_HOLEPUNCH_2HOLE);
  // The finishing section is nested one level: its later lines carry 16.
  const std::u16string kstrExpected = SumText(567) + u"\r\n" + kJt8 + SumText(767) + u"\r\n" + kJt16 +
                                      SumText(644) + u": " + SumDisplay(DataModelIds::VAL_FIN_1_STAPLE_TL) + u"\r\n" +
                                      kJt16 + SumText(2766) + u"\r\n" + kJt16 + kstrFold + u": " +
                                      SumDisplay(DataModelIds::VAL_FINISHINGS_95);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), kstrExpected);
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, AnInvalidItemTypeIsReportedAndGivesNoText) {
  SumHost oHost(JtFacts(true));
  const SumControl koControl = JtControl();
  UIJobTicketSettingsSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 5);
  // Reports are cleared after the host and the generator are built, so the count below starts from
  // zero and covers the calls made in this test.
  recordedreports::ClearReports();
  static const DataModelIds::tagFeatureEnum s_ae[] = {F(DataModelIds::FEAT_SIDES)};
  oHost.Option({DataModelIds::FEAT_SIDES}, kJtTwoLong);
  // Each of the two types must add one report and return an empty string, which gives the count of
  // 2. The sides option has a value by then, so the empty text is due to the item type.
  for (SummaryItemType e : {SUMMARY_ITEM_VALUE, SUMMARY_ITEM_MEDIA_COLOR}) {
    EXPECT_EQ(SumStr(oGenerator.generateFeatureString(oHost.Top(), SummaryItem{s_ae, 1, e, false, nullptr})), u"");
  }
  EXPECT_EQ(recordedreports::CountReports(u"Invalid summary type for job ticket summary"), 2u);
  // The same feature with a valid type still gives its text afterwards, so the earlier failures
  // must not block the generator. A single item comes back without indent or line break.
  EXPECT_EQ(SumStr(oGenerator.generateFeatureString(oHost.Top(), SummaryItem{s_ae, 1, SUMMARY_ITEM_OPTION, false, nullptr})),
            u"Sides: " + SumDisplay(kJtTwoLong));
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, TheImageShiftAddsSideTwoOnlyOnATwoSidedJob) {
  // Ids 95 to 98 hold the four shift distances. They are added to the root along with the shift
  // option and its units.
  SumHost oHost(JtFacts(true, {DataModelIds::FEAT_IMAGE_SHIFT_OPTIONS, kJtShiftUnits, 95, 96, 97, 98}));
  oHost.Option({DataModelIds::FEAT_IMAGE_SHIFT_OPTIONS}, DataModelIds::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X);
  oHost.Option({kJtShiftUnits}, DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
  // Each distance gets its own size so that a swapped value would show: 95 becomes 5 mm, 96
  // becomes 6, 97 becomes 7 and 98 becomes 8.
  for (int32_t i : {95, 96, 97, 98})
    oHost.Model().GetDimensionFeature(SumAt({i})).SetValue(Dimension(static_cast<double>(i - 90), Dimension::UNITS_MMS));
  const SumControl koControl = JtControl();
  UIJobTicketSettingsSummaryGenerator oGenerator(koControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 5);
  static const DataModelIds::tagFeatureEnum s_ae[] = {F(DataModelIds::FEAT_IMAGE_SHIFT_OPTIONS)};
  const SummaryItem koItem{s_ae, 1, SUMMARY_ITEM_IMAGE_SHIFT, true, nullptr};
  // The spacing is part of the check: two spaces follow the comma between the two distances of a
  // side, while one space follows the comma between the sides. Distances are shown with one
  // decimal, so 5 appears as 5.0.
  const std::u16string kstrSide1 = SumText(697) + u": " + SumText(716) + u" " + SumText(2937) + u" 5.0 " + SumText(2493) + u",  " +
                                   SumText(745) + u" 6.0 " + SumText(2493);
  // One generator serves all three checks while the settings change in between, so it has to read
  // the model again on each call. On a one-sided job 7.0 and 8.0 stay out although both distances
  // have values.
  oHost.Option({DataModelIds::FEAT_SIDES}, DataModelIds::VAL_SIDES_ONE_SIDED);
  EXPECT_EQ(SumStr(oGenerator.generateFeatureString(oHost.Top(), koItem)), kstrSide1);
  oHost.Option({DataModelIds::FEAT_SIDES}, kJtTwoLong);
  EXPECT_EQ(SumStr(oGenerator.generateFeatureString(oHost.Top(), koItem)),
            kstrSide1 + u", " + SumText(3286) + u" " + SumText(2937) + u" 7.0 " + SumText(2493) + u",  " + SumText(745) + u" 8.0 " +
                SumText(2493));
  // The distances and units keep their values; the unspecified shift option alone must empty the
  // text.
  oHost.Option({DataModelIds::FEAT_IMAGE_SHIFT_OPTIONS}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(SumStr(oGenerator.generateFeatureString(oHost.Top(), koItem)), u"");
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, EachExceptionPageGetsANumberedBlockWithItsPagesLine) {
  constexpr int32_t kOverrides = 199, kMedia = 162, kPages = 188;
  SumFacts o = JtFacts(true, {kOverrides});
  // Declares what one entry of the overrides list contains, here a media option and a page list.
  // The path names the list and not a certain entry, so the same description serves all three
  // entries made below.
  o.vLists.push_back({{kOverrides}, {kMedia, kPages}});
  o.vOptions.push_back({{kOverrides, kMedia}, {7120, 7121, 7122}});
  SumHost oHost(o);
  oHost.Option({DataModelIds::FEAT_SIDES}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtMediaCol, kJtColor}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtOffset}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtCoverOptions}, DataModelIds::VAL_UNSPECIFIED);
  ListOfValuesRef oList = oHost.Model().GetListOfValues(SumAt({kOverrides}));
  for (int i = 0; i < 3; ++i) {
    ListOfFeaturesRef oItem = oList.CreateListOfFeatures();
    // The ranges follow one another without overlap: i = 0 gives pages 1-2, i = 1 gives 3-4 and i
    // = 2 gives 5-6.
    oItem.GetListOfValues(FeatureId(F(kPages))).CreateRangeFeature().SetValue(2 * i + 1, 2 * i + 2);
    oItem.GetOptionFeature(FeatureId(F(kMedia))).SetValue(ValueId(V(7120 + i)), true, false);
  }
  SumControl oControl({{kMedia, u"Media"}}, 5);
  UIJobTicketSettingsSummaryGenerator oGenerator(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 5);
  const std::u16string kstr = SumStr(oGenerator.generateSummary());
  std::u16string strExpected = SumText(3953) + u"\r\n";
  for (int i = 0; i < 3; ++i) {
    // The first block follows the section heading directly. Later ones need one CRLF to end the
    // media line before them and a second for the empty line between blocks.
    if (i != 0) strExpected += u"\r\n\r\n" + kJt8;
    else strExpected += kJt8;
    const std::u16string kstrPages = SumStr(CXString::FormatString(u"%d-%d", 2 * i + 1, 2 * i + 2));
    // For i = 1 this adds the block number 2 and the pages "3-4". Numbers start at 1 and follow
    // the order in which the entries were created.
    strExpected += SumText(4298) + u" " + SumStr(CXString::FormatString(u"%d", i + 1)) + u":\r\n" + kJt16 + SumText(3854) +
                   u": " + kstrPages;
    // Expects VAL_MEDIA_1 + i to name the value written above as 7120 + i, so the media ids must
    // stay consecutive for this loop to hold.
    strExpected += u"\r\n" + kJt16 + SumText(2247) + u"\r\n" + std::u16string(24, u' ') + u"Media: " +
                   SumDisplay(DataModelIds::VAL_MEDIA_1 + i);
  }
  EXPECT_EQ(kstr, strExpected + u"\r\n");
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, AnInsertShowsItsQuantityInItsSpecifiedCountLine) {
  constexpr int32_t kInsertSheet = 200, kAfterPage = 189, kCount = 190;
  SumFacts o = JtFacts(true, {kInsertSheet});
  // Page and count are direct members of the insert entry here. The later insert tests place them
  // one level deeper, inside the list with id 808.
  o.vLists.push_back({{kInsertSheet}, {162, kAfterPage, kCount}});
  o.vOptions.push_back({{kInsertSheet, 162}, {7120, 7121}});
  SumHost oHost(o);
  oHost.Option({DataModelIds::FEAT_SIDES}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtMediaCol, kJtColor}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtOffset}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtCoverOptions}, DataModelIds::VAL_UNSPECIFIED);
  // The older form: after page and count on the insert itself.
  ListOfFeaturesRef oInsert = oHost.Model().GetListOfValues(SumAt({kInsertSheet})).CreateListOfFeatures();
  // A count of 3 with page 0: the quantity must appear as its own line, and the place line must
  // carry no page number.
  oInsert.GetIntegerFeature(FeatureId(F(kCount))).SetValue(3);
  oInsert.GetIntegerFeature(FeatureId(F(kAfterPage))).SetValue(0);
  oInsert.GetOptionFeature(FeatureId(DataModelIds::FEAT_MEDIA)).SetValue(ValueId(DataModelIds::VAL_MEDIA_2), true, false);
  SumControl oControl({{162, u"Media"}}, 5);
  UIJobTicketSettingsSummaryGenerator oGenerator(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 5);
  const std::u16string kstr = SumStr(oGenerator.generateSummary());
  // One entry with a count of 3 is still one insert, so the total counts entries and not sheets.
  ASSERT_EQ(oHost.Model().GetSpecialPagesServices().GetInserts().GetTotalInserts(), 1u);
  EXPECT_EQ(kstr, SumText(3953) + u"\r\n" + kJt8 + SumText(4035) + u" 1:\r\n" + kJt16 + SumText(1565) +
                      u"\r\n" + kJt16 + SumText(3103) + u": 3\r\n" + kJt16 + SumText(2247) + u"\r\n" +
                      std::u16string(24, u' ') + u"Media: " + SumDisplay(DataModelIds::VAL_MEDIA_2) + u"\r\n");
  // Read after generateSummary, when the generator has worked through the insert, and must match
  // the 3 in the count line.
  EXPECT_EQ(oGenerator.getInsertQuantity(), 3);
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, AnExceptionPageWithoutPagesLeavesNoBlock) {
  // Exception blocks come one per page range, so a page list is never empty here.
  constexpr int32_t kOverrides = 199, kMedia = 162, kPages = 188;
  SumFacts o = JtFacts(true, {kOverrides});
  o.vLists.push_back({{kOverrides}, {kMedia, kPages}});
  o.vOptions.push_back({{kOverrides, kMedia}, {7120, 7121}});
  SumHost oHost(o);
  oHost.Option({DataModelIds::FEAT_SIDES}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtMediaCol, kJtColor}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtOffset}, DataModelIds::VAL_UNSPECIFIED);
  oHost.Option({kJtCoverOptions}, DataModelIds::VAL_UNSPECIFIED);
  ListOfValuesRef oList = oHost.Model().GetListOfValues(SumAt({kOverrides}));
  ListOfFeaturesRef oFirst = oList.CreateListOfFeatures();
  // A range that starts and ends on the same page is shown as the single number 4 and not as
  // "4-4".
  oFirst.GetListOfValues(FeatureId(F(kPages))).CreateRangeFeature().SetValue(4, 4);
  oFirst.GetOptionFeature(FeatureId(F(kMedia))).SetValue(ValueId(DataModelIds::VAL_MEDIA_1), true, false);
  // The second entry gets a media value but no page range. Its media must not appear, and the
  // summary closes after block 1 with a single line break.
  ListOfFeaturesRef oSecond = oList.CreateListOfFeatures();
  oSecond.GetOptionFeature(FeatureId(F(kMedia))).SetValue(ValueId(DataModelIds::VAL_MEDIA_2), true, false);
  SumControl oControl({{kMedia, u"Media"}}, 5);
  UIJobTicketSettingsSummaryGenerator oGenerator(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 5);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()),
            SumText(3953) + u"\r\n" + kJt8 + SumText(4298) + u" 1:\r\n" + kJt16 + SumText(3854) + u": 4\r\n" +
                kJt16 + SumText(2247) + u"\r\n" + std::u16string(24, u' ') + u"Media: " +
                SumDisplay(DataModelIds::VAL_MEDIA_1) + u"\r\n");
}

TEST(UIJobTicketSettingsSummaryGeneratorTest, AnInsertBeforePageOneOrAfterAPageNamesItsPlace) {
  constexpr int32_t kInsertSheet = 200, kAfterPage = 189, kCount = 190, kPageList = 808;
  // Page 0 stands for a place before the first page and has its own label without a number. Other
  // pages share one label followed by the page, and 17 checks a number of two digits.
  struct Case {
    int afterPage;
    UINT label;
    const char16_t* pages;
  } cases[] = {{0, 1565, u""}, {2, 812, u": 2"}, {17, 812, u": 17"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.afterPage);
    SumFacts o = JtFacts(true, {kInsertSheet});
    o.vLists.push_back({{kInsertSheet}, {162, kPageList}});
    o.vLists.push_back({{kInsertSheet, kPageList}, {kAfterPage, kCount}});
    o.vOptions.push_back({{kInsertSheet, 162}, {7120, 7121}});
    // The host is rebuilt for each case, so inserts do not add up across the loop and the total
    // stays at 1.
    SumHost oHost(o);
    const std::u16string kstrPagesLine = SumText(c.label) + c.pages;
    oHost.Option({DataModelIds::FEAT_SIDES}, DataModelIds::VAL_UNSPECIFIED);
    oHost.Option({kJtMediaCol, kJtColor}, DataModelIds::VAL_UNSPECIFIED);
    oHost.Option({kJtOffset}, DataModelIds::VAL_UNSPECIFIED);
    oHost.Option({kJtCoverOptions}, DataModelIds::VAL_UNSPECIFIED);
    // Placed through the insert list, as the insert dialog places them.
    oHost.Model().GetSpecialPagesServices().GetInserts().AddInserts({static_cast<uint32_t>(c.afterPage)});
    ASSERT_EQ(oHost.Model().GetSpecialPagesServices().GetInserts().GetTotalInserts(), 1u);
    SumControl oControl({{162, u"Media"}}, 5);
    UIJobTicketSettingsSummaryGenerator oGenerator(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 5);
    const std::u16string kstr = SumStr(oGenerator.generateSummary());
    const std::u16string kstrHead = SumText(3953) + u"\r\n" + kJt8 + SumText(4035) + u" 1:\r\n" + kJt16;
    // This has to stop the test on a mismatch: if the text were shorter than the heading, the
    // substr call below would start past its end and throw std::out_of_range.
    ASSERT_EQ(kstr.substr(0, kstrHead.size()), kstrHead);
    // The two extra characters take in the CRLF after the place line. Without them ": 2" would
    // also match the start of ": 20", and text after the label for page 0 would go unnoticed.
    EXPECT_EQ(kstr.substr(kstrHead.size(), kstrPagesLine.size() + 2), kstrPagesLine + u"\r\n");
  }
}

}  // namespace

namespace {

// An insert written straight into the settings, not through the insert
// dialog, is read with its page whether the insert list existed before it
// or not, in one mass set or in separate writes.
TEST(UIJobTicketSettingsSummaryGeneratorTest, AnInsertWrittenStraightIntoTheSettingsNamesItsPage) {
  constexpr int32_t kInsertSheet = 200, kAfterPage = 189, kCount = 190, kPageList = 808;
  // Covers the four combinations of the two flags. A failing case can be told from its trace,
  // since testing::Message prints the bools as words, for example "falsetrue" for the second one.
  const struct {
    bool fListFirst, fMassSet;
  } kaCases[] = {{false, false}, {false, true}, {true, true}, {true, false}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(testing::Message() << k.fListFirst << k.fMassSet);
    SumFacts o = JtFacts(true, {kInsertSheet});
    o.vLists.push_back({{kInsertSheet}, {162, kPageList}});
    o.vLists.push_back({{kInsertSheet, kPageList}, {kAfterPage, kCount}});
    o.vOptions.push_back({{kInsertSheet, 162}, {7120, 7121}});
    SumHost oHost(o);
    oHost.Option({DataModelIds::FEAT_SIDES}, DataModelIds::VAL_UNSPECIFIED);
    oHost.Option({kJtMediaCol, kJtColor}, DataModelIds::VAL_UNSPECIFIED);
    oHost.Option({kJtOffset}, DataModelIds::VAL_UNSPECIFIED);
    oHost.Option({kJtCoverOptions}, DataModelIds::VAL_UNSPECIFIED);
    const auto kF = [](int32_t i) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(i)); };
    // Called for its effect and not its result: it makes the insert list exist before the entry is
    // written, so the list has to notice the later change. In the other cases the list is first
    // requested after the settings are complete.
    if (k.fListFirst) oHost.Model().GetSpecialPagesServices().GetInserts();
    // The mass set encloses the creation of both entries as well as the two values, and it is
    // closed before the inserts are read.
    if (k.fMassSet) oHost.Model().BeginMassSet();
    ListOfFeaturesRef oEntry =
        oHost.Model().GetListOfValues(SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(kInsertSheet))).CreateListOfFeatures();
    ListOfFeaturesRef oPage = oEntry.GetListOfValues(kF(kPageList)).CreateListOfFeatures();
    oPage.GetIntegerFeature(kF(kAfterPage)).SetValue(2);
    // The count is written after the page, so without a mass set there is a moment when the entry
    // has a page but no count. The final result must not depend on that.
    oPage.GetIntegerFeature(kF(kCount)).SetValue(3);
    if (k.fMassSet) oHost.Model().EndMassSet();
    ASSERT_EQ(oHost.Model().GetSpecialPagesServices().GetInserts().GetTotalInserts(), 1u);
    SumControl oControl({{162, u"Media"}}, 5);
    UIJobTicketSettingsSummaryGenerator oGenerator(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 5);
    const std::u16string kstr = SumStr(oGenerator.generateSummary());
    const std::u16string kstrHead = SumText(3953) + u"\r\n" + kJt8 + SumText(4035) + u" 1:\r\n" + kJt16;
    ASSERT_EQ(kstr.substr(0, kstrHead.size()), kstrHead);
    // The line break is part of this string, so the comparison needs no extra length to make sure
    // that the page number ends after the 2.
    const std::u16string kstrPagesLine = SumText(812) + u": 2\r\n";
    EXPECT_EQ(kstr.substr(kstrHead.size(), kstrPagesLine.size()), kstrPagesLine);
  }
}

}  // namespace
