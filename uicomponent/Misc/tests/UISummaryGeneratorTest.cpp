/*
 * Checks the general summary generator: how it joins labels and values, what it writes for a value
 * that is unspecified or missing, and the special cases for tab stock, staples and booleans. Each
 * generator is built from a control's labels, the host's model and its strings. The add methods
 * append to the string that they are given, while generateSummary walks the control's items and
 * returns a string of its own. The two need not agree, and several tests compare them on the same
 * model to fix where they differ.
 */
#include <gtest/gtest.h>

#include <string>

#include "SummaryTestModel.h"
#include "UISummaryGenerator.h"

namespace DM = DataModelIds;

namespace {

using namespace summarytest;

// The model used by most of the tests. It supports more features than any one test labels, since a
// summary covers only the features that have an item in the control.
struct BaseFixture {
  SumHost oHost;
  BaseFixture()
      : oHost(SumFacts{
            {{{},
              {DM::FEAT_SIDES, DM::FEAT_COPIES, DM::FEAT_JOB_NAME, DM::FEAT_BOOKLET, DM::FEAT_MEDIA_COL,
               DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, DM::FEAT_STAPLE_POSITION}},
             {{DM::FEAT_MEDIA_COL},
              {DM::FEAT_MEDIA_TYPE, DM::FEAT_MEDIA_ORDER_COUNT, DM::FEAT_MEDIA_SIZE_OPTION}}},
            {{{DM::FEAT_SIDES}, {DM::VAL_SIDES_ONE_SIDED, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}},
             {{DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE},
              {DM::VAL_MEDIA_TYPE_PRE_CUT_TABS, DM::VAL_MEDIA_TYPE_STATIONERY}},
             {{DM::FEAT_UI_FINSHING_SIMPLE_STAPLE}, {DM::VAL_UI_FINSHING_SIMPLE_STAPLE_2002}},
             {{DM::FEAT_STAPLE_POSITION}, {9501}}}}) {}
};

// Four labels, with a colon, without one, empty and null, go through both ways of writing a line.
// For the last two, addFeatureAndValue falls back to the feature's name "sides", while the generic
// summary starts with the bare separator ": ".
TEST(UISummaryGeneratorTest, ALabelEndingInAColonTakesOneSpaceAnyOtherAColonAndASpace) {
  BaseFixture o;
  o.oHost.Option({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  struct Case {
    const char16_t* pszLabel;
    std::u16string strFeatureAndValue;  // addFeatureAndValue: label with fallback
    std::u16string strGeneric;          // the generic summary: label without fallback
  };
  const std::u16string kstrValue = SumDisplay(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  const Case kaCases[] = {
      {u"Sides:", u"Sides: " + kstrValue + u"\r\n", u"Sides: " + kstrValue + u"\r\n"},
      {u"Sides", u"Sides: " + kstrValue + u"\r\n", u"Sides: " + kstrValue + u"\r\n"},
      {u"", u"sides: " + kstrValue + u"\r\n", u": " + kstrValue + u"\r\n"},
      {nullptr, u"sides: " + kstrValue + u"\r\n", u": " + kstrValue + u"\r\n"},
  };
  for (const Case& krc : kaCases) {
    // A null label has no length to show, so it is traced as 99. That keeps it apart from the
    // empty label, which is traced as 0.
    SCOPED_TRACE(krc.pszLabel != nullptr ? SumStr(CXString(krc.pszLabel)).size() : 99);
    SumControl oControl({{DM::FEAT_SIDES, krc.pszLabel}});
    UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
    // Starts with text in the string, so an add method that assigned instead of appending would
    // lose it and fail.
    CXString cs(u"before\r\n");
    oGenerator.addFeatureAndValue(cs, SumAt({DM::FEAT_SIDES}), CXString());
    EXPECT_EQ(SumStr(cs), u"before\r\n" + krc.strFeatureAndValue) << "appended, never replaced";
    EXPECT_EQ(SumStr(oGenerator.generateSummary()), krc.strGeneric);
  }
  EXPECT_EQ(SumStr(UISummaryGenerator::labelSeparator(CXString(u"A:"))), u" ");
  // Only a colon at the end counts. A label that merely starts with one still gets a colon and a
  // space.
  EXPECT_EQ(SumStr(UISummaryGenerator::labelSeparator(CXString(u":A"))), u": ");
}

// Runs the same five add methods with the flag on and off. With it off they must add nothing, not
// even the prefix or the label, but generateSummary writes its two lines in both passes.
TEST(UISummaryGeneratorTest, WithoutShowUnspecifiedAnUnspecifiedOptionAddsNothingButTheGenericSummaryWritesIt) {
  BaseFixture o;
  o.oHost.Option({DM::FEAT_SIDES}, DM::VAL_UNSPECIFIED);
  o.oHost.Option({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}, DM::VAL_UNSPECIFIED);
  SumControl oControl({{DM::FEAT_SIDES, u"Sides"}, {DM::FEAT_MEDIA_SIZE_OPTION, u"Size"}});
  for (bool fShow : {true, false}) {
    SCOPED_TRACE(fShow);
    UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
    oGenerator.setShowUnspecified(fShow);
    // Two different texts stand for a missing value: the display name of the unspecified value
    // itself, and the word from text 2685. The page size methods and addFeatureAndValueText use
    // the word, the others the display name.
    const std::u16string kstrUnspecified = SumDisplay(DM::VAL_UNSPECIFIED);
    const std::u16string kstrWord = SumText(2685);
    struct Form {
      const char* pszName;
      std::function<void(CXString&)> fn;
      std::u16string strShown;
    };
    // The forms also differ in shape: addFinishingFeature leaves out the label, and
    // addFeatureAndValueText is the only one that doesn't end its line.
    const Form kaForms[] = {
        {"addFeatureAndValue",
         [&](CXString& r) { oGenerator.addFeatureAndValue(r, SumAt({DM::FEAT_SIDES}), CXString(u"> ")); },
         u"> Sides: " + kstrUnspecified + u"\r\n"},
        {"addFinishingFeature",
         [&](CXString& r) { oGenerator.addFinishingFeature(r, SumAt({DM::FEAT_SIDES}), CXString(u"> ")); },
         u"> " + kstrUnspecified + u"\r\n"},
        {"addPageSizeValue",
         [&](CXString& r) {
           oGenerator.addPageSizeValue(r, SumAt({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}), true,
                                       CXString());
         },
         u"Size: " + kstrWord + u"\r\n"},
        {"addPageSizeValue without label",
         [&](CXString& r) {
           oGenerator.addPageSizeValue(r, SumAt({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}), false,
                                       CXString());
         },
         kstrWord + u"\r\n"},
        {"addPageSizeFeatureAndValue",
         [&](CXString& r) {
           oGenerator.addPageSizeFeatureAndValue(
               r, SumAt({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}), CXString());
         },
         u"Size: " + kstrWord + u"\r\n"},
        {"addFeatureAndValueText",
         [&](CXString& r) { oGenerator.addFeatureAndValueText(r, SumAt({DM::FEAT_SIDES}), CXString()); },
         u"Sides: " + kstrWord},
    };
    for (const Form& krf : kaForms) {
      SCOPED_TRACE(krf.pszName);
      // Every form gets a fresh string, so an empty result proves that this form added nothing.
      CXString cs;
      krf.fn(cs);
      EXPECT_EQ(SumStr(cs), fShow ? krf.strShown : u"");
    }
    EXPECT_EQ(SumStr(oGenerator.generateSummary()),
              u"Sides: " + kstrUnspecified + u"\r\nSize: " + kstrUnspecified + u"\r\n");
  }
}

// An integer that was never set is treated like an unspecified option: the flag decides between
// the word from text 2685 and nothing at all.
TEST(UISummaryGeneratorTest, AnIntegerWithoutValueShowsTheUnspecifiedWordOnlyWhileAskedTo) {
  BaseFixture o;
  SumControl oControl({{DM::FEAT_COPIES, u"Copies"}});
  for (bool fShow : {true, false}) {
    UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
    oGenerator.setShowUnspecified(fShow);
    CXString cs;
    oGenerator.addIntegerFeatureAndValue(cs, SumAt({DM::FEAT_COPIES}));
    EXPECT_EQ(SumStr(cs), fShow ? u"Copies: " + SumText(2685) + u"\r\n" : u"");
  }
  o.oHost.Integer({DM::FEAT_COPIES}, 12);
  UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
  // Turning the flag off must not hide a value that exists. addIntegerFeatureAndValue writes the
  // label, 12 and a line end, then addIntegerValue adds just the number, which gives "Copies: 12",
  // a line break and "12".
  oGenerator.setShowUnspecified(false);
  CXString cs;
  oGenerator.addIntegerFeatureAndValue(cs, SumAt({DM::FEAT_COPIES}));
  oGenerator.addIntegerValue(cs, SumAt({DM::FEAT_COPIES}));
  EXPECT_EQ(SumStr(cs), u"Copies: 12\r\n12");
}

// The stock's text comes from a record attached to the item. Every run of three dots is dropped,
// not just the last one, so "Tabs...(precut)..." becomes "Tabs(precut)". With an order count of 5
// it becomes "Tabs(precut) (5)", and without a count no brackets appear.
TEST(UISummaryGeneratorTest, ATabStockLosesItsEllipsisAndGainsTheOrderCount) {
  // Static, because the item's record keeps only a pointer to this array.
  static const UISummaryValueTextRecord s_aTexts[] = {
      {DM::VAL_MEDIA_TYPE_PRE_CUT_TABS, reinterpret_cast<UITextField>(u"Tabs...(precut)..."), 0}};
  for (bool fCount : {true, false}) {
    SCOPED_TRACE(fCount);
    // The type under the effective media; the count three levels up, in the
    // top media-col.
    SumHost oHost(SumFacts{
        {{{}, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL}},
         {{DM::FEAT_EFFECTIVE_COL}, {DM::FEAT_MEDIA_COL}},
         {{DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL}, {DM::FEAT_MEDIA_TYPE}},
         {{DM::FEAT_MEDIA_COL}, fCount ? SumPath{DM::FEAT_MEDIA_ORDER_COUNT} : SumPath{DM::FEAT_MEDIA_TYPE}}},
        {{{DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE},
          {DM::VAL_MEDIA_TYPE_PRE_CUT_TABS, DM::VAL_MEDIA_TYPE_STATIONERY}}}});
    oHost.Option({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE},
                 DM::VAL_MEDIA_TYPE_PRE_CUT_TABS);
    if (fCount) oHost.Integer({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_ORDER_COUNT}, 5);
    SumControl oControl({{DM::FEAT_MEDIA_TYPE, u"Type"}, {DM::FEAT_MEDIA_ORDER_COUNT, u"Count"}});
    // Item 0 is the media type, the first label given to the control. Its record is written to
    // before the generator is built, so the order of the labels matters here.
    auto& rItem = const_cast<UISummaryItemRecord&>(oControl.Data()->kind().pItems[0]);
    rItem.pValueTexts = s_aTexts;
    rItem.iValueTextCount = 1;
    UISummaryGenerator oGenerator(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top(), 1);
    CXString cs;
    oGenerator.addFeatureValue(cs,
                               SumAt({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}),
                               false, CXString(u"- "));
    EXPECT_EQ(SumStr(cs), fCount ? u"- Tabs(precut) (5)\r\n" : u"- Tabs(precut)\r\n");
  }
}

// For this staple value the text describes the staple position and not the option itself: 1006
// while the position is unspecified, 487 once it is set to the rear.
TEST(UISummaryGeneratorTest, TheSimpleStaple2002NamesTheStaplePositionState) {
  BaseFixture o;
  o.oHost.Option({DM::FEAT_UI_FINSHING_SIMPLE_STAPLE}, DM::VAL_UI_FINSHING_SIMPLE_STAPLE_2002);
  o.oHost.Option({DM::FEAT_STAPLE_POSITION}, DM::VAL_UNSPECIFIED);
  SumControl oControl({{DM::FEAT_UI_FINSHING_SIMPLE_STAPLE, u"Staple"}});
  UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
  CXString cs(u"first\r\n");
  oGenerator.addFeatureValue(cs, SumAt({DM::FEAT_UI_FINSHING_SIMPLE_STAPLE}), false, CXString(u"  "));
  EXPECT_EQ(SumStr(cs), u"first\r\n  " + SumText(1006) + u"\r\n");
  o.oHost.Option({DM::FEAT_STAPLE_POSITION}, DM::VAL_STAPLE_POSITION_REAR);
  cs = CXString();
  oGenerator.addFeatureValue(cs, SumAt({DM::FEAT_UI_FINSHING_SIMPLE_STAPLE}), false, CXString());
  EXPECT_EQ(SumStr(cs), SumText(487) + u"\r\n");
  // Guards the two checks above: if both ids loaded the same text, they would pass without the
  // position having any effect.
  EXPECT_NE(SumText(487), SumText(1006));
}

// Separates two kinds of gap. An item whose feature the model doesn't support is left out of the
// summary. A feature that is asked for but has no item in the control is reported, and the calls
// after it still work.
TEST(UISummaryGeneratorTest, UnsupportedItemsGiveAnEmptySummaryAndAMissingItemIsReportedAndSkipped) {
  BaseFixture o;
  SumControl oNone({{DM::FEAT_PERFECT_BIND_BOTTOM_SQUARE_ADJUST, u"X"}, {1039, u"Y"}});
  UISummaryGenerator oEmpty(oNone.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
  EXPECT_EQ(SumStr(oEmpty.generateSummary()), u"");

  // Reports are collected outside the test, so they are cleared first to make the exact count
  // below hold.
  recordedreports::ClearReports();
  o.oHost.Option({DM::FEAT_SIDES}, DM::VAL_SIDES_ONE_SIDED);
  o.oHost.String({DM::FEAT_JOB_NAME}, u"Report");
  // Only the job name has an item. Sides is supported and has a value, so the missing item is the
  // sole reason for the two calls below to add nothing, and they account for the two reports.
  SumControl oControl({{DM::FEAT_JOB_NAME, u"Name"}});
  UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
  CXString cs;
  oGenerator.addFeatureAndValue(cs, SumAt({DM::FEAT_SIDES}), CXString());
  oGenerator.addFeatureValue(cs, SumAt({DM::FEAT_SIDES}), true, CXString());
  oGenerator.addStringValue(cs, SumAt({DM::FEAT_JOB_NAME}));
  EXPECT_EQ(SumStr(cs), u"Report\r\n") << "the rest is built";
  EXPECT_EQ(recordedreports::CountReports(u"SummaryGenerator unable to find feature data for requested feature"), 2u);
  EXPECT_GE(recordedreports::CountReports(u"UISummaryGenerator::addFeatureValue"), 1u);
}

// A boolean has no value text: while it is off the summary stays empty, and once it is on the line
// is the label alone, without a separator.
TEST(UISummaryGeneratorTest, ABooleanThatIsOnWritesItsLabel) {
  BaseFixture o;
  SumControl oControl({{DM::FEAT_BOOKLET, u"Booklet"}});
  UISummaryGenerator oGenerator(oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top(), 1);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), u"");
  o.oHost.Model().GetBooleanFeature(SumAt({DM::FEAT_BOOKLET})).SetValue(true);
  EXPECT_EQ(SumStr(oGenerator.generateSummary()), u"Booklet\r\n");
}

}  // namespace
