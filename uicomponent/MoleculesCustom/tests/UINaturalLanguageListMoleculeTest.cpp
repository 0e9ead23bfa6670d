/*
 * Covers the sentence list from two sides. The first tests call the static functions that turn a
 * stored string of four parts, modifier:colour:strength:adjustment, into a display sentence, look
 * words up in the component tables and feed the stored form to the sentence parser. The later ones
 * build a page with a live list and a colour handler on one model, set features or send events,
 * and compare the strings in the model with the rows in the control. Expected texts are mostly
 * composed from resource ids. Damaged input is recognised by recorded reports, which have to be
 * cleared before they are counted.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../Handlers/tests/HandlerTestModel.h"
#include "ListOfValuesRef.h"
#include "RecordedReports.h"
#include "StringFeatureRef.h"
#include "UINaturalLanguageListMolecule.h"
#include "cp_natlang.h"

namespace {

using NlMolecule = UINaturalLanguageListMolecule;
namespace NlDM = DataModelIds;

std::u16string NlStr(const CXString& kcs) { return std::u16string(static_cast<LPCWSTR>(kcs)); }
std::u16string NlTextOf(UINT ui) { return NlStr(TextResourceLoader::LoadStringW(ui)); }
// Lets the case tables hold plain numbers where the functions under test take the enum.
NlDM::tagValueEnum NlValue(int i) { return static_cast<NlDM::tagValueEnum>(i); }

// Composes the expected sentence from a format id and three phrase ids, in the order colour,
// strength, adjustment. The modifier has no place of its own because it is already part of the
// colour phrase. Ids 1340, 1072, 3411 and 1830 give "Make light reds a lot more vivid;". The
// damaged cases pass 0 for a part that was lost.
std::u16string NlSentence(UINT uiFormat, UINT uiColor, UINT uiStrength, UINT uiAdjustment) {
  return NlStr(CXString::FormatString(TextResourceLoader::LoadStringW(uiFormat),
                                      static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(uiColor)),
                                      static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(uiStrength)),
                                      static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(uiAdjustment))));
}

class UINaturalLanguageListMoleculeTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running on a model that was not entered. The
  // recorded reports live outside the fixture, so what an earlier test left has to go before a
  // test counts its own.
  void SetUp() override {
    ASSERT_TRUE(m_oModel.Entered());
    recordedreports::ClearReports();
  }
  handlertest::HandlerModel m_oModel;
};

}  // namespace

// Sound strings give a sentence and no report. Modifier and colour collapse into one phrase:
// "light" with "red colors" is 1072, whichever format surrounds it. A leading colon is an empty
// modifier, not a missing part, so ":skin tone colors:more:warm" still counts as four.
TEST_F(UINaturalLanguageListMoleculeTest, BuildsTheDisplaySentenceOfAStoredString) {
  struct Case {
    const char16_t* stored;
    // Picks the format: 1340 for a row that others follow, ending in a semicolon, and 1490 for the
    // last row, ending in a full stop.
    bool last;
    UINT format, color, strength, adjustment;
  } cases[] = {
      {u"light:red colors:a lot more:vivid", false, 1340, 1072, 3411, 1830},
      {u"light:red colors:a lot more:vivid", true, 1490, 1072, 3411, 1830},
      {u":skin tone colors:more:warm", false, 1340, 3596, 333, 1307},
      {u"all colors except:white colors:less:cool", true, 1490, 827, 3685, 482},
      {u"very-dark:black colors:completely:zippy", false, 1340, 3781, 1553, 3145},
      {u"medium:colors:slightly less:light", false, 1340, 3790, 3431, 29},
  };
  for (const Case& c : cases) {
    // The narrow copy only labels a failure. It cuts each unit down to a char, which keeps the
    // text readable as long as the cases stay ASCII.
    SCOPED_TRACE(testing::Message() << std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored)));
    EXPECT_EQ(NlStr(NlMolecule::BuildCBWSentence(CXString(c.stored), c.last)),
              NlSentence(c.format, c.color, c.strength, c.adjustment));
  }
  // The loop compares resources with resources and would not notice a wrong text behind an id, so
  // two sentences are also pinned as literals.
  EXPECT_EQ(NlStr(NlMolecule::BuildCBWSentence(CXString(u"light:red colors:a lot more:vivid"), false)),
            u"Make light reds a lot more vivid;");
  EXPECT_EQ(NlStr(NlMolecule::BuildCBWSentence(CXString(u"light:red colors:a lot more:vivid"), true)),
            u"Make light reds a lot more vivid.");
  // These two texts cover both kinds of report: a word found in no table and a wrong number of
  // parts.
  EXPECT_EQ(recordedreports::CountReports(u"in data table"), 0u);
  EXPECT_EQ(recordedreports::CountReports(u"Expecting 4 components"), 0u);
}

// Damage never stops the sentence from being built. With fewer than four parts nothing is used and
// the neutral colour phrase 3136 stands alone; "red colors:more:warm" does not even keep its
// colour. With five, the first four are used and the rest is ignored. An unknown word costs only
// its own part, so "bright:purple colors" still shows the plain purple phrase 2626.
TEST_F(UINaturalLanguageListMoleculeTest, ReportsDamagedStoredStringsAndShowsWhatTheyHold) {
  struct Case {
    const char16_t* stored;
    // A fragment of the report is enough to match. The empty string reads "found 1" because
    // splitting it yields one empty part.
    const char16_t* report;
    std::u16string shown;
  } cases[] = {
      {u"red colors:more:warm", u"instead, found 3", NlSentence(1340, 3136, 0, 0)},
      {u"", u"instead, found 1", NlSentence(1340, 3136, 0, 0)},
      {u"light:red colors:a lot more:vivid:and more", u"instead, found 5", NlSentence(1340, 1072, 3411, 1830)},
      {u"bright:purple colors:more:warm", u"Unable to find value bright in data table!", NlSentence(1340, 2626, 333, 1307)},
      {u"light:mauve colors:more:warm", u"Unable to find value mauve colors in data table!", NlSentence(1340, 3136, 333, 1307)},
      {u":red colors:loads more:warm", u"Unable to find value loads more in data table!", NlSentence(1340, 2653, 0, 1307)},
      {u":red colors:more:lukewarm", u"Unable to find value lukewarm in data table!", NlSentence(1340, 2653, 333, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored)));
    // Cleared for each case, since the count of exactly one below must not include the report of
    // the case before.
    recordedreports::ClearReports();
    EXPECT_EQ(NlStr(NlMolecule::BuildCBWSentence(CXString(c.stored), false)), c.shown);
    EXPECT_EQ(recordedreports::CountReports(c.report), 1u);
  }
  recordedreports::ClearReports();
  // Two parts instead of four. The report carries both the message and the failed condition, and
  // each is looked for separately.
  NlMolecule::BuildCBWSentence(CXString(u"a:b"), false);
  EXPECT_EQ(recordedreports::CountReports(u"Expecting 4 components to the Color by Words adjustment; instead, found 2"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"( vAdjustmentComponents.size() == 4 )"), 1u);
}

// Each row is looked up in both directions: stored keyword to value, and value back to the same
// keyword. For 10521 that is "a lot more" both ways, with 2031 as its menu text and 3411 as its
// phrase inside a sentence.
TEST_F(UINaturalLanguageListMoleculeTest, ComponentTablesBothWays) {
  struct Case {
    const UICBWComponentEntry* table;
    // The table arrives as a bare pointer, so the row count has to travel with it and must be
    // changed here when a table grows or shrinks.
    int rows;
    int value;
    const char16_t* keyword;
    // Zero means that the case checks no menu text or phrase. The modifier and colour rows use it;
    // their wording is checked through getColorPhrase at the end of the test.
    UINT menu, phrase;
  } cases[] = {
      {NlMolecule::s_aoModifierTable, 5, 10487, u"all colors except", 0, 0},
      {NlMolecule::s_aoModifierTable, 5, 10491, u"very-dark", 0, 0},
      {NlMolecule::s_aoColorTable, 17, 10506, u"foliage-green colors", 0, 0},
      {NlMolecule::s_aoColorTable, 17, 10505, u"skin tone colors", 0, 0},
      {NlMolecule::s_aoStrengthTable, 7, 10521, u"a lot more", 2031, 3411},
      {NlMolecule::s_aoStrengthTable, 7, 10530, u"a lot less", 611, 3018},
      {NlMolecule::s_aoAdjustmentTable, 25, 10540, u"vivid", 2846, 1830},
      {NlMolecule::s_aoAdjustmentTable, 25, 10542, u"white", 663, 1991},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(NlMolecule::getValueEnum(c.table, c.rows, CXString(c.keyword)), NlValue(c.value));
    EXPECT_EQ(NlStr(NlMolecule::getStringForJobTicket(c.table, c.rows, NlValue(c.value))), c.keyword);
    if (c.menu != 0) {
      EXPECT_EQ(NlStr(NlMolecule::getMenuString(c.table, c.rows, NlValue(c.value))), NlTextOf(c.menu));
      EXPECT_EQ(NlStr(NlMolecule::getSummaryString(c.table, c.rows, CXString(c.keyword))), NlTextOf(c.phrase));
    }
  }
  // This overload takes a value without a table and finds the strength words. Further down it
  // answers an adjustment value with an empty text and a report.
  EXPECT_EQ(NlStr(NlMolecule::getSummaryString(DataModelIds::VAL_PRIV_NL_MAGNITUDE_COMPLETELY)), NlTextOf(1553));
  // Unspecified and empty answer the neutral result without a report.
  EXPECT_EQ(NlMolecule::getValueEnum(NlMolecule::s_aoColorTable, 17, CXString()), NlDM::VAL_UNSPECIFIED);
  EXPECT_EQ(NlStr(NlMolecule::getStringForJobTicket(NlMolecule::s_aoModifierTable, 5, NlDM::VAL_UNSPECIFIED)), u"");
  EXPECT_EQ(NlStr(NlMolecule::getMenuString(NlMolecule::s_aoStrengthTable, 7, NlDM::VAL_UNSPECIFIED)), u"");
  EXPECT_EQ(NlStr(NlMolecule::getSummaryString(NlMolecule::s_aoStrengthTable, 7, CXString())), u"");
  EXPECT_EQ(recordedreports::CountReports(u"in data table"), 0u);
  // A value of no row is reported and answers the empty text.
  EXPECT_EQ(NlStr(NlMolecule::getMenuString(NlMolecule::s_aoStrengthTable, 7, DataModelIds::VAL_PRIV_NL_ADJUSTMENT_VIVID)), u"");
  EXPECT_EQ(recordedreports::CountReports(u"Unable to find value 10540 in data table!"), 1u);
  EXPECT_EQ(NlStr(NlMolecule::getStringForJobTicket(NlMolecule::s_aoStrengthTable, 7, DataModelIds::VAL_PRIV_NL_ADJUSTMENT_VIVID)), u"");
  EXPECT_EQ(NlStr(NlMolecule::getSummaryString(DataModelIds::VAL_PRIV_NL_ADJUSTMENT_VIVID)), u"");
  // One report from each of the three failed lookups above; nothing has been cleared in between.
  EXPECT_EQ(recordedreports::CountReports(u"in data table!"), 3u);
  // The colour phrases: button texts, 3136 without a colour.
  EXPECT_EQ(NlStr(NlMolecule::getColorPhrase(DataModelIds::VAL_PRIV_NL_COLORS_RED, DataModelIds::VAL_PRIV_NL_MODIFIER_LIGHT)), NlTextOf(157));
  EXPECT_EQ(NlStr(NlMolecule::getColorPhrase(DataModelIds::VAL_PRIV_NL_COLORS_BLACK, NlDM::VAL_UNSPECIFIED)), NlTextOf(3327));
  EXPECT_EQ(NlStr(NlMolecule::getColorPhrase(NlDM::VAL_UNSPECIFIED, DataModelIds::VAL_PRIV_NL_MODIFIER_LIGHT)), NlTextOf(3136));
  // A value that is not a colour ends in the same phrase as no colour at all, whatever the
  // modifier is.
  EXPECT_EQ(NlStr(NlMolecule::getColorPhrase(DataModelIds::VAL_PRIV_NL_ADJUSTMENT_VIVID, DataModelIds::VAL_PRIV_NL_MODIFIER_LIGHT)), NlTextOf(3136));
}

// Ties the table keywords to the parser: a keyword spelled in a way the parser does not know would
// be stored without complaint and then have no effect. With the row counts used above, 17 colours,
// 5 modifiers or none, 7 strengths and 25 adjustments, this makes 17 * 6 * 7 * 25 = 17850 parses.
TEST_F(UINaturalLanguageListMoleculeTest, EveryStoredCombinationIsASentenceOfTheEngine) {
  for (const UICBWComponentEntry& kroColor : NlMolecule::s_aoColorTable) {
    // Starts at -1 to include the sentence without a modifier, whose string begins with a colon.
    for (int iModifier = -1; iModifier < NlMolecule::kiModifierRows; ++iModifier) {
      for (const UICBWComponentEntry& kroStrength : NlMolecule::s_aoStrengthTable) {
        for (const UICBWComponentEntry& kroAdjustment : NlMolecule::s_aoAdjustmentTable) {
          std::u16string s = iModifier < 0 ? u"" : NlMolecule::s_aoModifierTable[iModifier].pszKeyword;
          s = s + u":" + kroColor.pszKeyword + u":" + kroStrength.pszKeyword + u":" + kroAdjustment.pszKeyword;
          const std::string kNarrow(s.begin(), s.end());
          // The parser takes an array of texts ended by a null pointer, not a count.
          const char* texts[] = {kNarrow.c_str(), nullptr};
          nl_mutation* m = parse_nl_sentences(texts);
          // Stops at once on a null result, as the next line reads through it. A result without a
          // first entry is also a failure: the text was taken but nothing was recognised in it.
          ASSERT_NE(m, nullptr);
          EXPECT_NE(m->first, nullptr) << kNarrow;
          // The caller owns the result, and each round makes a new one.
          free_nl_mutation(m);
        }
      }
    }
  }
}

// Uses the overload that takes a list and an index. It does not work out by itself whether the
// item is the last one; the caller says so, here false for index 0 and true for index 1 of two.
TEST_F(UINaturalLanguageListMoleculeTest, ReadsTheItemsOfTheModelsList) {
  using namespace handlertest;
  DataModelManager& ro = m_oModel.Build([](SourceDataIntegratorInterfaces& roi) {
    Supported(roi, u"", {u"natural-language-adjustment-col"});
    Supported(roi, u"natural-language-adjustment-col", {u"natural-language-adjustment-string"});
  });
  const SettingIdentifier koList = Path(u"natural-language-adjustment-col/natural-language-adjustment-string");
  ro.GetListOfValues(koList).CreateStringFeature().SetValue(CXString(u"light:red colors:a lot more:vivid"));
  ro.GetListOfValues(koList).CreateStringFeature().SetValue(CXString(u":skin tone colors:more:warm"));
  const ListOfValuesRef koRef = ro.GetListOfValues(koList);
  ASSERT_EQ(koRef.GetNumItems(), 2u);
  EXPECT_EQ(NlStr(NlMolecule::BuildCBWSentence(koRef, 0, false)), NlSentence(1340, 1072, 3411, 1830));
  EXPECT_EQ(NlStr(NlMolecule::BuildCBWSentence(koRef, 1, true)), NlSentence(1490, 3596, 333, 1307));
}

// ---- the editing cycle -------------------------------------------------------

#include "../../MoleculesGeneric/tests/PickOneTestPage.h"
#include "DialogRobot.h"
#include "EventNotification.h"
#include "IntegerFeatureRef.h"
#include "UIDefinitionRecords.h"
#include "UIDescriptors.h"
#include "UIListBoxControl.h"
#include "UINaturalLanguageColorHandler.h"
#include "SetOfSettingIds.h"

namespace DM = DataModelIds;

namespace {

// A page with the sentence list on the handler's features; n sentences stored before it shows.
class NlListPage {
 public:
  // Builds the page in the order the parts depend on each other: model with handler, stored
  // sentences, molecule, its window controls, activation. The sentences are stored before the
  // molecule exists, so it has to load them and cannot learn of them from change notifications.
  explicit NlListPage(int iStored = 0) {
    using namespace handlertest;
    m_oModel.Build(
        [](SourceDataIntegratorInterfaces& ro) {
          Supported(ro, u"", {u"natural-language-adjustment-col", u"natural-language-adjustment-version"});
          Supported(ro, u"natural-language-adjustment-col", {u"natural-language-adjustment-string"});
        },
        {&m_oHandler});
    // Alternates two sentences, red first: three stored are red, blue, red. The two reds are
    // equal, so only the place of the blue one tells whether a move worked.
    for (int i = 0; i < iStored; ++i) store(i % 2 == 0 ? u":red colors:more:warm" : u"light:blue colors:less:cool");
    m_oRecord = UIMoleculeRecord{297, 0, 0, 1, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr};
    m_apoData = std::make_unique<UIMoleculeData>(&m_oRecord);
    m_apoList = std::make_unique<UINaturalLanguageListMolecule>(_UIMoleculeInitStruct{
        m_apoData.get(), &m_oIds, nullptr, &m_oServices, nullptr, &model(), nullptr, &m_oModel.Product(),
        model().GetFeatures(), nullptr});
    m_apoList->setLocationAndWidth(POINT{10, 10}, 200);
    m_apoList->initialize(m_oPage.hwnd(), m_oPage.font(), m_oPage.font(), nullptr);
    m_oPage.add(m_apoList.get());
    m_apoList->activate();
  }
  // The page holds a bare pointer to the list, so it lets go first. The list is then deactivated
  // and destroyed while the model and the services it was given are still alive.
  ~NlListPage() {
    m_oPage.clear();
    m_apoList->deactivate();
    m_apoList.reset();
  }
  DataModelManager& model() { return m_oModel.Model(); }
  UINaturalLanguageListMolecule& list() { return *m_apoList; }
  // Writes straight into the model, as something other than the list would. The collection is
  // marked as specified before the string is appended.
  void store(const char16_t* psz) {
    model().GetFeature(handlertest::Path(u"natural-language-adjustment-col"))->SetIsSpecified(true, false);
    model().GetListOfValues(listId()).CreateStringFeature().SetValue(CXString(psz));
  }
  static SettingIdentifier listId() {
    return handlertest::Path(u"natural-language-adjustment-col/natural-language-adjustment-string");
  }
  // Reads the strings from the model, while rows() reads the texts in the control. The two differ
  // on purpose while a sentence is unfinished: it has a row but no stored string.
  std::vector<std::u16string> stored() {
    std::vector<std::u16string> v;
    const ListOfValuesRef ko = model().GetListOfValues(listId());
    for (unsigned int ui = 0; ui < ko.GetNumItems(); ++ui) {
      CXString cs;
      ko.GetStringFeature(ui).GetValue(cs, NlDM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
      v.push_back(NlStr(cs));
    }
    return v;
  }
  std::vector<std::u16string> rows() {
    std::vector<std::u16string> v;
    UIListBoxControl* p = m_apoList->getListControl();
    for (int i = 0; i < p->getCount(); ++i) v.push_back(NlStr(p->getOptionText(i)));
    return v;
  }
  int selection() { return m_apoList->getListControl()->getCurrentSelection(true); }
  void set(const char16_t* pszFeature, int iValue) { m_oModel.SetOptionNum(pszFeature, iValue); }
  int option(const char16_t* pszFeature) { return m_oModel.Option(pszFeature); }
  int integer(const char16_t* pszFeature) {
    // Starts at -1 so that a read which leaves it untouched cannot pass for a count of zero.
    int i = -1;
    model().GetIntegerFeature(handlertest::Path(pszFeature)).GetValue(i, NlDM::E_UNSUPPORTED_OK);
    return i;
  }
  bool flag(const char16_t* pszFeature) {
    // Starts as true because the tests expect false; an untouched value then fails the test
    // instead of passing it.
    bool f = true;
    model().GetBooleanFeature(handlertest::Path(pszFeature)).GetValue(f, NlDM::E_UNSUPPORTED_OK);
    return f;
  }
  void event(int iEvent) { model().ProcessEvent(EventNotification(EventId(static_cast<NlDM::EventEnum>(iEvent)))); }
  // Picks the row through the window by control id, so the selection takes the same way as a
  // user's. The result has to be asserted, or a failed pick would leave the later checks looking
  // at the old state.
  bool click(int iRow) {
    plat::DialogRobot oRobot;
    return oRobot.Pick(m_oPage.hwnd(), m_apoList->getListControl()->getId(), iRow);
  }
  bool listSpecified() { return m_oModel.Specified(u"natural-language-adjustment-col"); }
  // One sentence through the menus: colour, strength, adjustment.
  void compose(int iColor, int iStrength, int iAdjustment) {
    set(u"kvnd-priv-nl-colors", iColor);
    set(u"kvnd-priv-nl-magnitude", iStrength);
    set(u"kvnd-priv-nl-adjustment", iAdjustment);
  }

 private:
  // Declaration order matters: the handler is built from the model, and the molecule gets pointers
  // to the data, ids and services above it. The record has to outlive the data object that points
  // to it.
  handlertest::HandlerModel m_oModel;
  UINaturalLanguageColorHandler m_oHandler{m_oModel.Product()};
  UIControlIdGenerator m_oIds;
  UIServices m_oServices;
  pickonetest::TestPage m_oPage;
  UIMoleculeRecord m_oRecord{};
  std::unique_ptr<UIMoleculeData> m_apoData;
  std::unique_ptr<UINaturalLanguageListMolecule> m_apoList;
};

// Raw values of rows in the component tables; 10521 is the number the table test pairs with "a lot
// more".
constexpr int kiNlRed = 10512, kiNlBlue = 10508, kiNlMore = 10524, kiNlALotMore = 10521, kiNlWarm = 10541,
              kiNlCool = 10552, kiNlLight = 10488;

}  // namespace

// Follows one sentence from the first choice to storage. Colour moves the step from 1 to 2,
// strength to 3, and the adjustment completes the sentence and moves it to 5.
TEST_F(UINaturalLanguageListMoleculeTest, ColourStrengthAndAdjustmentStoreOneSentenceThatAStrengthChangeRewrites) {
  NlListPage o;
  EXPECT_EQ(o.list().getStep(), 1);
  EXPECT_TRUE(o.rows().empty());
  o.set(u"kvnd-priv-nl-colors", kiNlRed);
  EXPECT_EQ(o.list().getStep(), 2);
  // The unfinished sentence already has a row, made from its own format, 290, with dots for what
  // is still open.
  EXPECT_EQ(o.rows(), std::vector<std::u16string>{NlStr(CXString::FormatString(TextResourceLoader::LoadStringW(290),
                                                                                u"reds"))});
  EXPECT_EQ(o.list().getPendingRow(), 0);
  // The pending row is not counted: one row shows, yet the count stays at 0 until the sentence is
  // stored.
  EXPECT_EQ(o.integer(u"kvnd-priv-nl-cbwsentence-count"), 0);
  o.set(u"kvnd-priv-nl-magnitude", kiNlMore);
  EXPECT_EQ(o.list().getStep(), 3);
  EXPECT_EQ(o.rows(), std::vector<std::u16string>{u"Make reds more ..."});
  o.set(u"kvnd-priv-nl-adjustment", kiNlWarm);
  EXPECT_EQ(o.list().getStep(), 5);
  // The third choice writes the string. No modifier was chosen, so it begins with a colon.
  EXPECT_EQ(o.stored(), std::vector<std::u16string>{u":red colors:more:warm"});
  EXPECT_EQ(o.rows(), std::vector<std::u16string>{NlSentence(1490, 2653, 333, 1307)});
  EXPECT_EQ(o.selection(), 0);
  EXPECT_TRUE(o.listSpecified());
  EXPECT_EQ(o.integer(u"kvnd-priv-nl-cbwsentence-count"), 1);
  // A strength change rewrites the sentence in place.
  o.set(u"kvnd-priv-nl-magnitude", kiNlALotMore);
  EXPECT_EQ(o.stored(), std::vector<std::u16string>{u":red colors:a lot more:warm"});
  EXPECT_EQ(o.rows().size(), 1u);
  // A second sentence is stored after it, shown last; the first loses the last-row format.
  o.event(NlDM::EVENT_DRIVER_UI_CBW_NEW_SENTENCE);
  o.compose(kiNlBlue, kiNlMore, kiNlCool);
  EXPECT_EQ(o.stored(), (std::vector<std::u16string>{u":red colors:a lot more:warm", u":blue colors:more:cool"}));
  EXPECT_EQ(o.rows(), (std::vector<std::u16string>{NlSentence(1340, 2653, 3411, 1307), NlSentence(1490, 1096, 333, 482)}));
  EXPECT_EQ(o.selection(), 1);
  // Counts selected rows, not sentences, and so stays at 1 with two stored.
  EXPECT_EQ(o.integer(u"kvnd-priv-nl-selection-count"), 1);
}

TEST_F(UINaturalLanguageListMoleculeTest, ANewColourClearsTheModifier) {
  NlListPage o;
  o.set(u"kvnd-priv-nl-colors", kiNlRed);
  o.set(u"kvnd-priv-nl-modifier", kiNlLight);
  EXPECT_EQ(o.rows(), std::vector<std::u16string>{u"Make light reds ..."});
  // A modifier belongs to the colour it was chosen for: "light reds" becomes "blues", not "light
  // blues".
  o.set(u"kvnd-priv-nl-colors", kiNlBlue);
  EXPECT_EQ(o.option(u"kvnd-priv-nl-modifier"), NlDM::VAL_UNSPECIFIED);
  EXPECT_EQ(o.rows(), std::vector<std::u16string>{u"Make blues ..."});
  o.set(u"kvnd-priv-nl-modifier", kiNlLight);
  // The event clears the modifier on its own, even though the colour stays blue.
  o.event(NlDM::EVENT_CBW_COLOR_CHANGE);
  EXPECT_EQ(o.option(u"kvnd-priv-nl-modifier"), NlDM::VAL_UNSPECIFIED);
}

// Starts from red, blue, red and follows the blue sentence, from index 1 to 0, then to 2.
TEST_F(UINaturalLanguageListMoleculeTest, SelectingDeletingAndMoving) {
  NlListPage o(3);
  EXPECT_EQ(o.rows().size(), 3u);
  EXPECT_EQ(o.integer(u"kvnd-priv-nl-cbwsentence-count"), 3);
  // A click loads the sentence's components and enables the buttons that apply.
  ASSERT_TRUE(o.click(1));
  EXPECT_EQ(o.list().getStep(), 5);
  EXPECT_EQ(o.option(u"kvnd-priv-nl-colors"), kiNlBlue);
  EXPECT_EQ(o.option(u"kvnd-priv-nl-modifier"), kiNlLight);
  EXPECT_EQ(o.integer(u"kvnd-priv-nl-selection-count"), 1);
  o.event(NlDM::EVENT_DRIVER_UI_MOVE_UP);
  EXPECT_EQ(o.stored()[0], u"light:blue colors:less:cool");
  // The selection travels with the sentence, so the next move or delete acts on the same one.
  EXPECT_EQ(o.list().getSelectedItemIndex(), 0);
  o.event(NlDM::EVENT_DRIVER_UI_MOVE_DOWN);
  o.event(NlDM::EVENT_DRIVER_UI_MOVE_DOWN);
  EXPECT_EQ(o.stored()[2], u"light:blue colors:less:cool");
  // Moving beyond the end is reported and changes nothing.
  recordedreports::ClearReports();
  // The blue sentence is at index 2 of 3, and 2 < 3 - 1 does not hold.
  o.event(NlDM::EVENT_DRIVER_UI_MOVE_DOWN);
  EXPECT_EQ(recordedreports::CountReports(u"(m_lSelectedItemIndex >= 0 && m_lSelectedItemIndex < lItemCount-1)"), 1u);
  EXPECT_EQ(o.stored()[2], u"light:blue colors:less:cool");
  o.event(NlDM::EVENT_DRIVER_UI_CBW_REMOVE);
  EXPECT_EQ(o.stored().size(), 2u);
  // The last of three was removed, so index 2 no longer exists and the selection falls back to 1,
  // the new last row. This lets the two removals below run without another click.
  EXPECT_EQ(o.list().getSelectedItemIndex(), 1);
  o.event(NlDM::EVENT_DRIVER_UI_CBW_REMOVE);
  o.event(NlDM::EVENT_DRIVER_UI_CBW_REMOVE);
  // Deleting the only sentence leaves the list unspecified and starts over.
  EXPECT_TRUE(o.stored().empty());
  EXPECT_FALSE(o.listSpecified());
  EXPECT_EQ(o.list().getStep(), 1);
  EXPECT_FALSE(o.flag(u"kvnd-priv-nl-delete-enabled"));
}

// A pending row can be placed before it is stored. It starts behind the two stored sentences at
// index 2, moves to 1 without touching the model, and on completion its string is inserted at 1,
// between the two.
TEST_F(UINaturalLanguageListMoleculeTest, ThePendingRowMovesWithTheMoveButtons) {
  NlListPage o(2);
  o.set(u"kvnd-priv-nl-colors", kiNlRed);
  EXPECT_EQ(o.list().getPendingRow(), 2);
  o.event(NlDM::EVENT_DRIVER_UI_MOVE_UP);
  EXPECT_EQ(o.list().getPendingRow(), 1);
  EXPECT_EQ(o.rows()[1], u"Make reds ...");
  EXPECT_EQ(o.stored(), (std::vector<std::u16string>{u":red colors:more:warm", u"light:blue colors:less:cool"}));
  o.set(u"kvnd-priv-nl-magnitude", kiNlMore);
  o.set(u"kvnd-priv-nl-adjustment", kiNlCool);
  EXPECT_EQ(o.stored(), (std::vector<std::u16string>{u":red colors:more:warm", u":red colors:more:cool",
                                                      u"light:blue colors:less:cool"}));
}

// One more than the limit is stored. The count feature follows the rows shown, 100, and not the
// 101 strings written; -1 stands for no pending row.
TEST_F(UINaturalLanguageListMoleculeTest, OverAHundredStoredShowAHundredRowsAndNoPendingRow) {
  NlListPage o(101);
  EXPECT_EQ(o.rows().size(), 100u);
  EXPECT_EQ(o.integer(u"kvnd-priv-nl-cbwsentence-count"), 100);
  EXPECT_EQ(o.list().getPendingRow(), -1);
}

TEST_F(UINaturalLanguageListMoleculeTest, AfterTheCancelEventNothingIsHandledUntilAClick) {
  NlListPage o(1);
  o.event(NlDM::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_CANCEL);
  EXPECT_FALSE(o.list().isListening());
  // The feature itself changes, but the list ignores it: no pending row appears and the step stays
  // at 1. The remove event below is ignored in the same way.
  o.set(u"kvnd-priv-nl-colors", kiNlRed);
  EXPECT_EQ(o.list().getStep(), 1);
  EXPECT_EQ(o.rows().size(), 1u);
  o.event(NlDM::EVENT_DRIVER_UI_CBW_REMOVE);
  EXPECT_EQ(o.stored().size(), 1u);
  // A click on a row switches listening on again and loads that sentence, which takes the step
  // straight to 5.
  ASSERT_TRUE(o.click(0));
  EXPECT_TRUE(o.list().isListening());
  EXPECT_EQ(o.list().getStep(), 5);
}

TEST_F(UINaturalLanguageListMoleculeTest, LoadAndDefaultsStartOver) {
  NlListPage o(2);
  ASSERT_TRUE(o.click(0));
  // Empties the list and also resets the half of the state that lives in features, such as the
  // colour loaded by the click.
  o.event(NlDM::EVENT_DRIVER_DEFAULT_ALL);
  EXPECT_EQ(o.list().getStep(), 1);
  EXPECT_TRUE(o.rows().empty());
  EXPECT_EQ(o.option(u"kvnd-priv-nl-colors"), NlDM::VAL_UNSPECIFIED);
  // A list written from outside shows; the defaults event refills it.
  o.store(u":gray colors:less:flat");
  EXPECT_EQ(o.rows().size(), 1u);
  // Unlike the event above, this one keeps the stored sentence and reads it again. Nothing is
  // selected afterwards, hence the disabled delete flag.
  o.event(NlDM::EVENT_DRIVER_UI_DEFAULT);
  EXPECT_EQ(o.rows(), std::vector<std::u16string>{NlSentence(1490, 1959, 3685, 3788)});
  EXPECT_FALSE(o.flag(u"kvnd-priv-nl-delete-enabled"));
}

TEST_F(UINaturalLanguageListMoleculeTest, ExistsWithTheSentenceListInItsLanguages) {
  {
    NlListPage o;
    EXPECT_EQ(o.list().needsToExist(), 1);
    EXPECT_EQ(o.list().getSize().cy, 126);
    // It manages the sentence list and its strings.
    SetOfSettingIds oManaged;
    // Collects both the collection and the string list inside it; the list edits the one through
    // the other.
    o.list().collectReachableTargets(oManaged);
    EXPECT_TRUE(oManaged.Contains(handlertest::Path(u"natural-language-adjustment-col")));
    EXPECT_TRUE(oManaged.Contains(NlListPage::listId()));
  }
  handlertest::HandlerModel oBare;
  // No natural language collection is supported here, so the list must not exist. A null model
  // gives the same answer.
  DataModelManager& ro = oBare.Build([](SourceDataIntegratorInterfaces&) {});
  EXPECT_EQ(UINaturalLanguageListMolecule::needsToExistForColorByWords(&ro), 0);
  EXPECT_EQ(UINaturalLanguageListMolecule::needsToExistForColorByWords(nullptr), 0);
}
