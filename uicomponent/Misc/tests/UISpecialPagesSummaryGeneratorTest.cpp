/*
 * Checks the section and item tables that drive the summaries of covers, inserts and exception
 * pages, and the texts that the exception, insert and helper generators build from them. A test
 * sets values in an in-memory model, asks a generator for one string and compares it with texts
 * loaded by id or taken from a value's display string. The generators work on the host's model and
 * on labels from a control, so a value set after a generator is built still shows in its next
 * string. Where a test walks a list, it empties that list before each case, because one model
 * serves all cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "ListOfValuesRef.h"
#include "SummaryTestModel.h"
#include "UISpecialPagesSummaryGenerator.h"
#include "UISummaryGeneratorHelper.h"
#include "UISummaryTables.h"

namespace DM = DataModelIds;

namespace {

using namespace summarytest;

// Builds a plain table item: n is the number of entries in the path pe, and the last two members
// are switched off. The paths passed in are static arrays, so they outlive the items that refer to
// them.
SummaryItem SpItem(const DataModelIds::tagFeatureEnum* pe, int32_t n, SummaryItemType e) {
  return SummaryItem{pe, n, e, false, nullptr};
}

// Each row names a table, its number of sections and one section to look into. "SpExceptions" has
// three rows because three of its seven sections are checked, for instance section 3 with 17 items
// under heading 1720. A heading of 0 means that the section has no heading text. Anyone who adds
// or removes a table item has to change the count here as well.
TEST(UISpecialPagesSummaryTablesTest, TheTablesHaveTheirSectionsAndItems) {
  struct Case {
    const char* pszTable;
    int32_t iSections;
    int32_t iSection;  // one section whose items are counted
    int32_t iItems;
    int32_t iHeading;
  };
  const Case kaCases[] = {
      {"SpCovers", 2, 1, 11, 0},      {"SpInserts", 2, 1, 11, 0},    {"SpExceptions", 7, 1, 11, 0},
      {"SpExceptions", 7, 3, 17, 1720}, {"SpExceptions", 7, 4, 18, 2398}, {"JtTop", 5, 0, 13, 567},
      {"JtTop", 5, 2, 22, 3604},      {"JtPaper", 1, 0, 15, 2247},   {"JtColour", 1, 0, 22, 3604},
      {"JtTop", 5, 4, 4, 3953},
  };
  for (const Case& krc : kaCases) {
    SCOPED_TRACE(std::string(krc.pszTable) + " " + std::to_string(krc.iSection));
    const SummaryTable ko = getSummaryTable(krc.pszTable);
    // An ASSERT, not an EXPECT: the next two lines index pSections, which must not happen when the
    // table is shorter than the row says. It leaves the whole test, so later rows are not run.
    ASSERT_EQ(ko.iSectionCount, krc.iSections);
    EXPECT_EQ(ko.pSections[krc.iSection].iItemCount, krc.iItems);
    EXPECT_EQ(ko.pSections[krc.iSection].iHeading, krc.iHeading);
  }
  // An unknown name gives a table without sections, so a caller can loop over the result without a
  // special case.
  EXPECT_EQ(getSummaryTable("nothing").iSectionCount, 0);
  // The paper section is one table, shared by its users.
  EXPECT_EQ(getSummaryTable("SpCovers").pSections[1].pItems, getSummaryTable("SpExceptions").pSections[1].pItems);
  // Compares pointers, not contents: the third item of the first "JtTop" section has to refer to
  // the very sections that "JtPaper" returns, so that an edit to the paper table reaches both.
  const SummaryTable koTop = getSummaryTable("JtTop");
  EXPECT_EQ(koTop.pSections[0].pItems[2].pSections, getSummaryTable("JtPaper").pSections);
  EXPECT_EQ(koTop.pSections[4].pItems[2].eType, SUMMARY_ITEM_EXCEPTION_PAGES);
  // Counts the items shown even without a value. The loop looks only at the direct items of each
  // table and doesn't descend into an item's own pSections, so a nested table counts only under
  // its own name in this list.
  int iAlways = 0;
  for (const char* psz : {"JtTop", "JtPaper", "JtImage", "JtColour", "JtException", "JtInsert", "SpExceptions"}) {
    const SummaryTable ko = getSummaryTable(psz);
    for (int32_t i = 0; i < ko.iSectionCount; ++i)
      for (int32_t k = 0; k < ko.pSections[i].iItemCount; ++k) iAlways += ko.pSections[i].pItems[k].fAlwaysShow ? 1 : 0;
  }
  EXPECT_EQ(iAlways, 3) << "kvnd-ui-offset and the image shift of top section 2 and of the image section";
}

// One model and one set of labels for the special-page tests. "Copies:" is the only label that
// ends in a colon, which lets the tests cover both ways of joining a label to its value.
struct SpFixture {
  SumHost oHost;
  SumControl oControl{{{DM::FEAT_SIDES, u"Sides"},
                       {DM::FEAT_COPIES, u"Copies:"},
                       {DM::FEAT_ADJUST_LIGHTNESS, u"Light"},
                       {DM::FEAT_MEDIA_COLOR, u"Color"},
                       {DM::FEAT_INPUT_TRAY, u"Tray"},
                       {DM::FEAT_MEDIA_COATING, u"Coating"},
                       {DM::FEAT_INSERT_COUNT, u"Count"}}};
  // The facts come in three parts: which features each path supports, which options they offer,
  // and a callback for further capabilities. A feature that is missing from the first part counts
  // as unsupported, and the heading test relies on that.
  SpFixture()
      : oHost(
            SumFacts{{{{},
                       {DM::FEAT_SIDES, DM::FEAT_COPIES, DM::FEAT_ADJUST_LIGHTNESS, DM::FEAT_MEDIA_COL,
                        DM::FEAT_MEDIA}},
                      {{DM::FEAT_MEDIA_COL},
                       {DM::FEAT_MEDIA_COLOR, DM::FEAT_INPUT_TRAY, DM::FEAT_MEDIA_COATING,
                        DM::FEAT_MEDIA_SIDES_COATED}}},
                     {{{DM::FEAT_SIDES}, {5420, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}},
                      {{DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}, {DM::VAL_MEDIA_COLOR_WHITE, 11299}},
                      {{DM::FEAT_MEDIA}, {7120, 7121, 8260, 11007}},
                      {{DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIDES_COATED}, {6980, 6981, 6982}},
                      {{DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COATING}, {6931, 6932}}},
                     [](SourceDataIntegratorInterfaces& ro) {
                       // Colour and input tray accept values that are not in the option list. The
                       // tests that set "sunset" and "drawer-9" by text depend on this capability.
                       FeatureIdList o;
                       o.AddFeature(DM::FEAT_MEDIA_COLOR);
                       o.AddFeature(DM::FEAT_INPUT_TRAY);
                       ro.GetCapabilitiesIntegrator().AddListOfFeaturesSupportingUserDefinedValuesCapability(
                           SumAt({DM::FEAT_MEDIA_COL}), o, true);
                     }}) {}
  // The generator gets the addresses of the fixture's model and control data, so the fixture has
  // to outlive it. Each test therefore declares the fixture first.
  UIExceptionSummaryGenerator Generator() {
    return UIExceptionSummaryGenerator(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top());
  }
};

// Sections are joined by a semicolon and two spaces, items within a section by a comma and one
// space. Neither separator may appear next to an item or a section that gives no text.
TEST(UISpecialPagesSummaryGeneratorTest, HeadingsStandOnlyBeforeSectionsWithTextAndTheJoinsTakeOnlyTexts) {
  SpFixture o;
  o.oHost.Option({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  o.oHost.Integer({DM::FEAT_COPIES}, 3);
  // The feature in s_aeNone is not supported by the fixture's model, so an item with this path
  // gives no text and serves as the gap that the joins must skip.
  static const DataModelIds::tagFeatureEnum s_aeSides[] = {DM::FEAT_SIDES}, s_aeCopies[] = {DM::FEAT_COPIES},
                                            s_aeLight[] = {DM::FEAT_ADJUST_LIGHTNESS},
                                            s_aeNone[] = {
                                                DataModelIds::FEAT_PERFECT_BIND_BOTTOM_SQUARE_ADJUST};
  const SummaryItem kaFirst[] = {SpItem(s_aeSides, 1, SUMMARY_ITEM_VALUE), SpItem(s_aeNone, 1, SUMMARY_ITEM_OPTION)};
  const SummaryItem kaSecond[] = {SpItem(s_aeCopies, 1, SUMMARY_ITEM_INTEGER), SpItem(s_aeLight, 1, SUMMARY_ITEM_INTEGER)};
  const SummaryItem kaThird[] = {SpItem(s_aeNone, 1, SUMMARY_ITEM_OPTION)};
  // The first section has no heading, the second has 1409, and the third holds just the
  // unsupported item, so its heading 4104 must not appear in the result.
  const SummarySection kaSections[] = {{0, kaFirst, 2}, {1409, kaSecond, 2}, {4104, kaThird, 1}};
  UIExceptionSummaryGenerator oGenerator = o.Generator();
  // Lightness has no value yet, so the second section is its heading and "Copies: 3". The sides
  // item is of the value type and appears without its label.
  EXPECT_EQ(SumStr(oGenerator.generateItemSummary(o.oHost.Top(), kaSections, 3)),
            SumDisplay(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE) + u";  " + SumText(1409) + u";  Copies: 3");
  // Setting the lightness changes the next string of the same generator. "Light" has no colon of
  // its own and gains one, and the negative sign is kept.
  o.oHost.Integer({DM::FEAT_ADJUST_LIGHTNESS}, -5);
  EXPECT_EQ(SumStr(oGenerator.generateItemSummary(o.oHost.Top(), kaSections, 3)),
            SumDisplay(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE) + u";  " + SumText(1409) + u";  Copies: 3, Light: -5");
}

// Runs the real exception table, all seven sections, over a page on which only the sides are set.
// The result has to be the bare value text, with no heading and no separator from the other
// sections.
TEST(UISpecialPagesSummaryGeneratorTest, AnExceptionPageSettingOnlySidesGivesItsValueText) {
  SpFixture o;
  const SummaryTable koTable = getSummaryTable("SpExceptions");
  UIExceptionSummaryGenerator oGenerator = o.Generator();
  o.oHost.Option({DM::FEAT_SIDES}, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  o.oHost.Option({DM::FEAT_MEDIA}, DataModelIds::VAL_UNSPECIFIED);
  o.oHost.Option({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}, DataModelIds::VAL_UNSPECIFIED);
  // Unspecified coated sides also silence the coating text, as the table of coating cases further
  // down shows, so the coating itself needs no value here.
  o.oHost.Option({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIDES_COATED}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(SumStr(oGenerator.generateItemSummary(o.oHost.Top(), koTable.pSections, koTable.iSectionCount)),
            SumDisplay(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE));
}

// A value from the option list is known by its name alone. One that was added by text gets the
// feature's label in front, because its name alone may not tell what it belongs to.
TEST(UISpecialPagesSummaryGeneratorTest, ABuiltInColourShowsItsNameARunTimeOneItsLabelToo) {
  SpFixture o;
  UIExceptionSummaryGenerator oGenerator = o.Generator();
  o.oHost.Option({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}, DM::VAL_MEDIA_COLOR_WHITE);
  EXPECT_EQ(SumStr(oGenerator.generateMediaColorString(
                o.oHost.Model().GetOptionFeature(SumAt({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR})),
                DM::FEAT_MEDIA_COLOR)),
            SumDisplay(DM::VAL_MEDIA_COLOR_WHITE));
  // SetValue hands back the id of the value it made, and the expected text is taken from that id
  // instead of from the literal.
  const ValueId koSunset = o.oHost.Model()
                               .GetOptionFeature(SumAt({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}))
                               .SetValue(CXString(u"sunset"), true);
  // A run-time value has to be numbered 11342 or higher. If it isn't, the test stops here, as the
  // label case below would prove nothing.
  ASSERT_GE(static_cast<int32_t>(koSunset.GetValueEnum()), 11342);
  EXPECT_EQ(SumStr(oGenerator.generateMediaColorString(
                o.oHost.Model().GetOptionFeature(SumAt({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR})),
                DM::FEAT_MEDIA_COLOR)),
            u"Color: " + SumStr(koSunset.GetDisplayString()));
  // The tray follows the same rule through its own method: a run-time tray is shown as label,
  // colon and name.
  const ValueId koTray = o.oHost.Model()
                             .GetOptionFeature(SumAt({DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY}))
                             .SetValue(CXString(u"drawer-9"), true);
  EXPECT_EQ(SumStr(oGenerator.generatePaperTrayString(
                o.oHost.Model().GetOptionFeature(SumAt({DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY})),
                DM::FEAT_INPUT_TRAY)),
            u"Tray: " + SumStr(koTray.GetDisplayString()));
}

// Three kinds of stock are told apart: an ordinary one is text 2446, a space and its name, an
// unspecified one is empty, and an inserter has a name of its own without that text.
TEST(UISpecialPagesSummaryGeneratorTest, AStockIsItsLabelAndNameAndCoatingUncoatedIsOneText) {
  SpFixture o;
  UIExceptionSummaryGenerator oGenerator = o.Generator();
  o.oHost.Option({DM::FEAT_MEDIA}, DM::VAL_MEDIA_2);
  EXPECT_EQ(SumStr(oGenerator.generateMediaString(o.oHost.Top())),
            SumText(2446) + u" " + SumDisplay(DM::VAL_MEDIA_2));
  o.oHost.Option({DM::FEAT_MEDIA}, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(SumStr(oGenerator.generateMediaString(o.oHost.Top())), u"");
  // An inserter is its finisher-specific name alone: this product names the
  // post-fuser inserter (text 3064) and not the wrap-cover inserter.
  const struct {
    int32_t iInserter;
    std::u16string strName;
  } kaInserters[] = {{8260, SumText(3064)}, {11007, u""}};
  // If text 3064 were empty, both rows would expect an empty string and the first could no longer
  // show that the inserter is named.
  ASSERT_FALSE(kaInserters[0].strName.empty());
  for (const auto& krInserter : kaInserters) {
    SCOPED_TRACE(krInserter.iInserter);
    o.oHost.Option({DM::FEAT_MEDIA}, krInserter.iInserter);
    EXPECT_EQ(SumStr(oGenerator.generateMediaString(o.oHost.Top())), krInserter.strName);
  }

  UISummaryGeneratorHelper oHelper(o.oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top());
  struct Case {
    int32_t iSides;
    std::u16string str;
  };
  // The coating stays glossy for all four cases, so the differences come from the coated sides
  // alone.
  o.oHost.Option({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COATING}, DM::VAL_MEDIA_FRONT_COATING_GLOSSY);
  // Unspecified sides give nothing although a coating is set. 6980 gives text 2916 without label
  // or coating name. 6981 and 6982 give label, coating and side, the side being text 27 or 364.
  const Case kaCases[] = {{DataModelIds::VAL_UNSPECIFIED, u""},
                          {6980, SumText(2916)},
                          {6981, u"Coating: " + SumDisplay(DM::VAL_MEDIA_FRONT_COATING_GLOSSY) + u" - " + SumText(27)},
                          {6982, u"Coating: " + SumDisplay(DM::VAL_MEDIA_FRONT_COATING_GLOSSY) + u" - " + SumText(364)}};
  for (const Case& krc : kaCases) {
    SCOPED_TRACE(krc.iSides);
    o.oHost.Option({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIDES_COATED}, krc.iSides);
    EXPECT_EQ(SumStr(oHelper.generateCoatingString(o.oHost.Top())), krc.str);
  }
}

// Both generators receive the same integer feature with the value 4. The insert generator ignores
// it once a quantity text has been set and returns that text unchanged, while the exception
// generator writes text 3103 and the number in brackets.
TEST(UISpecialPagesSummaryGeneratorTest, TheInsertGeneratorWritesItsQuantityTextInPlaceOfTheCount) {
  SpFixture o;
  UIInsertSummaryGenerator oInsert(o.oControl.Data(), &o.oHost.Model(), o.oHost.Strings(), o.oHost.Top());
  UIExceptionSummaryGenerator oPlain = o.Generator();
  o.oHost.Integer({DM::FEAT_COPIES}, 4);
  oInsert.setQuantityText(CXString(u"Sheets [3]"));
  IntegerFeatureRef oCount = o.oHost.Model().GetIntegerFeature(SumAt({DM::FEAT_COPIES}));
  EXPECT_EQ(SumStr(oInsert.generateQuantityString(oCount, o.oHost.Top(), DM::FEAT_COPIES)), u"Sheets [3]");
  EXPECT_EQ(SumStr(oPlain.generateQuantityString(oCount, o.oHost.Top(), DM::FEAT_COPIES)),
            SumText(3103) + u" [4]");
}

// The text depends on how many gloss entries there are and on their scopes. One text scope gives
// 499, two give 2206. Images followed by text gives 1218, but 10176 followed by text gives 2206,
// the same as text twice.
TEST(UISpecialPagesSummaryGeneratorTest, TwoGlossEntriesNameTheirScopesByTheLastRuleThatMatches) {
  SumHost oHost(SumFacts{
      {{{}, {DM::FEAT_OUTPUT_GLOSS_COL}}, {{DM::FEAT_OUTPUT_GLOSS_COL}, {DM::FEAT_OUTPUT_GLOSS_SCOPE}}},
      {{{DM::FEAT_OUTPUT_GLOSS_COL, DM::FEAT_OUTPUT_GLOSS_SCOPE},
        {DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES, DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT, 10176}}}});
  SumControl oControl({{DM::FEAT_OUTPUT_GLOSS_SCOPE, u"Scope"}});
  UISummaryGeneratorHelper oHelper(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top());
  struct Case {
    std::vector<int32_t> viScopes;
    UINT uText;  // after the heading
  };
  const Case kaCases[] = {{{DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT}, 499},
                          {{DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES}, 1243},
                          {{DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT, DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT}, 2206},
                          {{DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES, DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES}, 1655},
                          {{DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES, DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT}, 1218},
                          {{10176, DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT}, 2206}};
  for (const Case& krc : kaCases) {
    // Makes the trace number from the entry count and the last scope: two entries give 200000 plus
    // the number of that scope.
    SCOPED_TRACE(krc.viScopes.size() * 100000 + static_cast<size_t>(krc.viScopes.back()));
    ListOfValuesRef oList = oHost.Model().GetListOfValues(SumAt({DM::FEAT_OUTPUT_GLOSS_COL}));
    // The model is shared by all cases, so entries left from the previous one would raise the
    // count and select another text.
    oList.DeleteAllItems();
    for (int32_t i : krc.viScopes)
      oList.CreateListOfFeatures()
          .GetOptionFeature(FeatureId(DM::FEAT_OUTPUT_GLOSS_SCOPE))
          .SetValue(ValueId(V(i)), true, false);
    // The path points at entry 0 only, yet the expected text depends on the whole list, so the
    // generator has to look beyond the entry it is given.
    SettingIdentifier oScope(DM::FEAT_OUTPUT_GLOSS_COL, 0u, DM::FEAT_OUTPUT_GLOSS_SCOPE);
    EXPECT_EQ(SumStr(oHelper.generateGlossString(oHost.Top(), oScope)), SumText(4643) + SumText(krc.uText));
  }
}

// Sound form: a set of fewer than five colorants that is not the normal set
// gives text 5, as four do; no entry past the list is read.
TEST(UISpecialPagesSummaryGeneratorTest, AColorantSetOfFourOrFewerOrTheNormalSetIsText5) {
  SumHost oHost(SumFacts{
      {{{}, {DM::FEAT_COLORANT_SET_COL}},
       {{DM::FEAT_COLORANT_SET_COL}, {DM::FEAT_COLORANT_SET_NAME, DM::FEAT_COLORANT_COL}},
       {{DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL}, {DM::FEAT_COLORANT_NAME, 1084}}},
      {{{DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_SET_NAME}, {11091, 11092}},
       {{DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL, DM::FEAT_COLORANT_NAME}, {11150, 11097, 11098}},
       {{DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL, 1084}, {11102, 11103}}}});
  SumControl oControl({{DM::FEAT_COLORANT_NAME, u"Colorant"}});
  UISummaryGeneratorHelper oHelper(oControl.Data(), &oHost.Model(), oHost.Strings(), oHost.Top());
  struct Case {
    int32_t iSet;
    unsigned int uiCount;
    std::u16string str;
  };
  // The limit lies between four and five entries: with set 11092, four still give text 5, while
  // five give 4647 followed by 4633. Set 11091 gives text 5 even with six entries, so the set name
  // outweighs the count.
  const Case kaCases[] = {{11092, 1, SumText(5)},  {11092, 3, SumText(5)}, {11092, 4, SumText(5)},
                          {11092, 5, SumText(4647) + SumText(4633)}, {11092, 6, SumText(4647) + SumText(4633)},
                          {11091, 6, SumText(5)}};
  for (const Case& krc : kaCases) {
    SCOPED_TRACE(krc.uiCount);
    oHost.Option({DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_SET_NAME}, krc.iSet);
    ListOfValuesRef oList =
        oHost.Model().GetListOfValues(SumAt({DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL}));
    oList.DeleteAllItems();
    for (unsigned int i = 0; i < krc.uiCount; ++i) {
      ListOfFeaturesRef o = oList.CreateListOfFeatures();
      // The fifth entry is named 11097 and the others 11150, so a list of four or fewer never
      // contains 11097, and a sixth entry must not change the text.
      o.GetOptionFeature(FeatureId(DM::FEAT_COLORANT_NAME))
          .SetValue(ValueId(V(i == 4 ? 11097 : 11150)), true, false);
      o.GetOptionFeature(FeatureId(DataModelIds::FEAT_COLORANT_USE)).SetValue(ValueId(DataModelIds::VAL_COLORANT_USE_SPOT), true, false);
    }
    // This constructor takes the two collections and the index of the colorant. The name is pushed
    // afterwards to complete the path to a single feature.
    SettingIdentifier oName(DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL, 0u);
    oName.PushFeature(DM::FEAT_COLORANT_NAME);
    EXPECT_EQ(SumStr(oHelper.generateColorantString(oHost.Top(), oName)), krc.str);
  }
}

}  // namespace
