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
NlDM::tagValueEnum NlValue(int i) { return static_cast<NlDM::tagValueEnum>(i); }

std::u16string NlSentence(UINT uiFormat, UINT uiColor, UINT uiStrength, UINT uiAdjustment) {
  return NlStr(CXString::FormatString(TextResourceLoader::LoadStringW(uiFormat),
                                      static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(uiColor)),
                                      static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(uiStrength)),
                                      static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(uiAdjustment))));
}

class UINaturalLanguageListMoleculeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oModel.Entered());
    recordedreports::ClearReports();
  }
  handlertest::HandlerModel m_oModel;
};

}  // namespace

TEST_F(UINaturalLanguageListMoleculeTest, BuildsTheDisplaySentenceOfAStoredString) {
  struct Case {
    const char16_t* stored;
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
    SCOPED_TRACE(testing::Message() << std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored)));
    EXPECT_EQ(NlStr(NlMolecule::BuildCBWSentence(CXString(c.stored), c.last)),
              NlSentence(c.format, c.color, c.strength, c.adjustment));
  }
  EXPECT_EQ(NlStr(NlMolecule::BuildCBWSentence(CXString(u"light:red colors:a lot more:vivid"), false)),
            u"Make light reds a lot more vivid;");
  EXPECT_EQ(NlStr(NlMolecule::BuildCBWSentence(CXString(u"light:red colors:a lot more:vivid"), true)),
            u"Make light reds a lot more vivid.");
  EXPECT_EQ(recordedreports::CountReports(u"in data table"), 0u);
  EXPECT_EQ(recordedreports::CountReports(u"Expecting 4 components"), 0u);
}

TEST_F(UINaturalLanguageListMoleculeTest, ReportsDamagedStoredStringsAndShowsWhatTheyHold) {
  struct Case {
    const char16_t* stored;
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
    recordedreports::ClearReports();
    EXPECT_EQ(NlStr(NlMolecule::BuildCBWSentence(CXString(c.stored), false)), c.shown);
    EXPECT_EQ(recordedreports::CountReports(c.report), 1u);
  }
  recordedreports::ClearReports();
  NlMolecule::BuildCBWSentence(CXString(u"a:b"), false);
  EXPECT_EQ(recordedreports::CountReports(u"Expecting 4 components to the Color by Words adjustment; instead, found 2"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"( vAdjustmentComponents.size() == 4 )"), 1u);
}

TEST_F(UINaturalLanguageListMoleculeTest, ComponentTablesBothWays) {
  struct Case {
    const UICBWComponentEntry* table;
    int rows;
    int value;
    const char16_t* keyword;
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
  EXPECT_EQ(NlStr(NlMolecule::getSummaryString(NlValue(10531))), NlTextOf(1553));
  // Unspecified and empty answer the neutral result without a report.
  EXPECT_EQ(NlMolecule::getValueEnum(NlMolecule::s_aoColorTable, 17, CXString()), NlDM::VAL_UNSPECIFIED);
  EXPECT_EQ(NlStr(NlMolecule::getStringForJobTicket(NlMolecule::s_aoModifierTable, 5, NlDM::VAL_UNSPECIFIED)), u"");
  EXPECT_EQ(NlStr(NlMolecule::getMenuString(NlMolecule::s_aoStrengthTable, 7, NlDM::VAL_UNSPECIFIED)), u"");
  EXPECT_EQ(NlStr(NlMolecule::getSummaryString(NlMolecule::s_aoStrengthTable, 7, CXString())), u"");
  EXPECT_EQ(recordedreports::CountReports(u"in data table"), 0u);
  // A value of no row is reported and answers the empty text.
  EXPECT_EQ(NlStr(NlMolecule::getMenuString(NlMolecule::s_aoStrengthTable, 7, NlValue(10540))), u"");
  EXPECT_EQ(recordedreports::CountReports(u"Unable to find value 10540 in data table!"), 1u);
  EXPECT_EQ(NlStr(NlMolecule::getStringForJobTicket(NlMolecule::s_aoStrengthTable, 7, NlValue(10540))), u"");
  EXPECT_EQ(NlStr(NlMolecule::getSummaryString(NlValue(10540))), u"");
  EXPECT_EQ(recordedreports::CountReports(u"in data table!"), 3u);
  // The colour phrases: button texts, 3136 without a colour.
  EXPECT_EQ(NlStr(NlMolecule::getColorPhrase(NlValue(10512), NlValue(10488))), NlTextOf(157));
  EXPECT_EQ(NlStr(NlMolecule::getColorPhrase(NlValue(10519), NlDM::VAL_UNSPECIFIED)), NlTextOf(3327));
  EXPECT_EQ(NlStr(NlMolecule::getColorPhrase(NlDM::VAL_UNSPECIFIED, NlValue(10488))), NlTextOf(3136));
  EXPECT_EQ(NlStr(NlMolecule::getColorPhrase(NlValue(10540), NlValue(10488))), NlTextOf(3136));
}

TEST_F(UINaturalLanguageListMoleculeTest, EveryStoredCombinationIsASentenceOfTheEngine) {
  for (const UICBWComponentEntry& kroColor : NlMolecule::s_aoColorTable) {
    for (int iModifier = -1; iModifier < NlMolecule::kiModifierRows; ++iModifier) {
      for (const UICBWComponentEntry& kroStrength : NlMolecule::s_aoStrengthTable) {
        for (const UICBWComponentEntry& kroAdjustment : NlMolecule::s_aoAdjustmentTable) {
          std::u16string s = iModifier < 0 ? u"" : NlMolecule::s_aoModifierTable[iModifier].pszKeyword;
          s = s + u":" + kroColor.pszKeyword + u":" + kroStrength.pszKeyword + u":" + kroAdjustment.pszKeyword;
          const std::string kNarrow(s.begin(), s.end());
          const char* texts[] = {kNarrow.c_str(), nullptr};
          nl_mutation* m = parse_nl_sentences(texts);
          ASSERT_NE(m, nullptr);
          EXPECT_NE(m->first, nullptr) << kNarrow;
          free_nl_mutation(m);
        }
      }
    }
  }
}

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
