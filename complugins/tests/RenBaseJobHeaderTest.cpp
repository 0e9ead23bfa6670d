// The comment-form job header over a small model: the whole header of a
// fixture job byte for byte, the defaults of an empty job, the conditions of
// each line, and no job string adding a line of its own.
#include <gtest/gtest.h>

#include <string>

#include "ByteBuffer.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FreshPlatformRoot.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "PortionTestIntegrator.h"
#include "RecordedReports.h"
#include "RenBase.h"
#include "StringFeatureRef.h"
#include "TestIds.h"

namespace renbasejobheadertest {

using ordantest::F;
using ordantest::V;

SettingIdentifier Top(int32_t i) { return SettingIdentifier(F(i)); }
SettingIdentifier In(int32_t iParent, int32_t i) { return SettingIdentifier(F(iParent), F(i)); }

class RenBaseJobHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("renbase-header", u"header-user", false));
    recordedreports::ClearReports();
  }
  void TearDown() override { m_oRoot.Leave(); }

  void Support(const SettingIdentifier& kroPath) {
    SettingIdentifier oContext;
    for (const auto& krPair : kroPath.GetFeatIndexPairs()) {
      m_oIntegrator.GetCapabilitiesIntegrator().AddSupportedFeatureCapability(oContext, FeatureId(krPair.first), true);
      oContext.PushFeature(krPair.first, krPair.second);
    }
  }
  void SetString(const SettingIdentifier& kroPath, const char16_t* pszValue) {
    Support(kroPath);
    m_oModel.GetStringFeature(kroPath).SetValue(CXString(pszValue));
  }
  void SetOption(const SettingIdentifier& kroPath, int32_t iValue) {
    Support(kroPath);
    m_oModel.GetOptionFeature(kroPath).SetValue(ValueId(V(iValue)), true, false);
  }
  void SetInteger(const SettingIdentifier& kroPath, int iValue) {
    Support(kroPath);
    m_oModel.GetIntegerFeature(kroPath).SetValue(iValue);
  }
  void SetMillimetres(int32_t iFeature, double dValue) {
    Support(Top(iFeature));
    m_oModel.GetDimensionFeature(Top(iFeature)).SetValue(Dimension(dValue, Dimension::UNITS_MMS));
  }
  void SetFinishing(int32_t iValue) {
    Support(Top(144));
    m_oModel.GetListOfValues(Top(144)).CreateOptionFeature().SetValue(ValueId(V(iValue)), true, false);
  }
  std::string Header() {
    ByteBuffer oOutput;
    EXPECT_TRUE(RenBase::WriteCommentFormJobHeader(m_oModel, oOutput));
    return std::string(reinterpret_cast<const char*>(oOutput.data()), oOutput.size());
  }

  ordantest::FreshPlatformRoot m_oRoot;
  capabilitiestests::CapabilitiesTestModel m_oModel;
  portiontests::PortionTestIntegrator m_oIntegrator{m_oModel};
};

// The lines every header carries whatever the job.
const std::string kFinishingDefaults = "%ODQbinding: None\n%ODQedgeStitching: None\n%ODQbookletMaker: False\n";

TEST_F(RenBaseJobHeaderTest, AFixtureJobGivesTheWholeHeaderByteForByte) {
  SetString(Top(78), u"Quarterly report");
  SetString(Top(82), u"alice");
  SetString(Top(83), u"bob");
  SetString(Top(84), u"Please staple");
  SetString(Top(85), u"Load blue paper");
  SetOption(Top(59), 5511);  // signature
  SetInteger(Top(43), 3);
  SetOption(Top(46), 5421);  // two-sided-long-edge
  SetFinishing(6254);        // 20
  SetOption(Top(45), 5410);  // collated
  SetOption(Top(88), 5601);  // rotate-90
  SetMillimetres(95, 1.0);
  SetMillimetres(96, -2.4);
  SetMillimetres(97, 2.5);
  SetMillimetres(98, 0.0);
  SetOption(In(202, 63), 5532);  // print-save
  SetOption(Top(101), 5750);     // red
  SetOption(Top(102), 5811);     // yellow
  SetOption(Top(103), 5853);     // color-tables
  SetOption(Top(104), 5902);     // abort
  SetOption(In(210, 174), 6757);  // goldenrod
  SetOption(In(210, 175), 6803);  // pre-cut-tabs
  SetOption(In(210, 178), 6921);  // 3 holes
  SetInteger(In(210, 176), 5);
  SetInteger(In(210, 179), 90);
  EXPECT_EQ(Header(),
            "%ODQbegin: 001.0300\n"
            "%ODQtitle: Quarterly report\n"
            "%ODQsenderName: alice\n"
            "%ODQrecipientName: bob\n"
            "%ODQmessage: Please staple\n"
            "%ODQjobStartMessage: Load blue paper\n"
            "%ODQsignature: True\n"
            "%ODQcopyCount: 3\n"
            "%ODQrequirements: duplex\n"
            "%ODQbinding: None\n"
            "%ODQedgeStitching: SinglePortrait\n"
            "%ODQbookletMaker: False\n"
            "%ODQrequirements: collated\n"
            "%ODQrotation: 90\n"
            "%ODQxImageShift: 1\n"
            "%ODQyImageShift: -2\n"
            "%ODQx2ImageShift: 3\n"
            "%ODQy2ImageShift: 0\n"
            "%ODQdisposition: PRINT&SAVE\n"
            "%ODQhighlightPrintingColor: red\n"
            "%ODQhighlightMappingColor: yellow\n"
            "%ODQhighlightMappingAlgorithm: PictorialTable\n"
            "%ODQmismatchedHighlightPrintingColor: abort\n"
            "%ODQdocumentPaperColors: goldenrod\n"
            "%ODQpaperType-opacity: opaque\n"
            "%ODQpaperType-preFinish: DrilledPreCutTab 3 5\n"
            "%ODQpaperType-weight: 90\n"
            "%ODQend\n");
}

TEST_F(RenBaseJobHeaderTest, AJobWithoutNamesGetsTheDefaultTitleAndSender) {
  EXPECT_EQ(Header(), "%ODQbegin: 001.0300\n%ODQtitle: Default job\n%ODQsenderName: Default Sender\n"
                      "%ODQsignature: False\n" +
                          kFinishingDefaults + "%ODQend\n");
}

TEST_F(RenBaseJobHeaderTest, NoJobStringAddsALineToTheHeader) {
  SetString(Top(78), u"Line one\nLine two\r\n%ODQend");
  SetString(Top(82), u"ali\rce\f%!PS\x01");
  SetString(Top(85), u"\n%ODQdisposition: SAVE");
  const std::string kstrHeader = Header();
  EXPECT_NE(kstrHeader.find("%ODQtitle: Line one Line two  %ODQend\n"), std::string::npos) << kstrHeader;
  EXPECT_NE(kstrHeader.find("%ODQsenderName: ali ce %!PS \n"), std::string::npos);
  EXPECT_NE(kstrHeader.find("%ODQjobStartMessage:  %ODQdisposition: SAVE\n"), std::string::npos);
  EXPECT_EQ(kstrHeader.find('\r'), std::string::npos);
  size_t cLines = 0;
  for (char ch : kstrHeader) cLines += ch == '\n' ? 1 : 0;
  EXPECT_EQ(cLines, 9u) << "begin, title, sender, start message, signature, three finishing lines, end";
}

TEST_F(RenBaseJobHeaderTest, ShiftsRoundToWholeMillimetresAndSideTwoNeedsTwoSides) {
  const struct {
    const char* pszCase;
    int32_t iSides;
    bool fSideTwoLines;
  } kaCases[] = {{"one-sided", 5420, false}, {"two-sided", 5422, true}, {"sides unspecified", 5001, true}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    SetOption(Top(46), kroCase.iSides);
    SetMillimetres(95, -2.4);
    SetMillimetres(96, 2.5);
    SetMillimetres(97, -2.5);
    SetMillimetres(98, 2.49999);
    const std::string kstrHeader = Header();
    EXPECT_NE(kstrHeader.find("%ODQxImageShift: -2\n%ODQyImageShift: 3\n"), std::string::npos) << kstrHeader;
    EXPECT_EQ(kstrHeader.find("%ODQx2ImageShift: -3\n%ODQy2ImageShift: 2\n") != std::string::npos,
              kroCase.fSideTwoLines)
        << kstrHeader;
  }
}

TEST_F(RenBaseJobHeaderTest, HighlightAndRotationLinesFollowTheirTables) {
  const struct {
    const char* pszCase;
    SettingIdentifier oPath;
    int32_t iValue;
    const char* pszLine;  // null: the header has none of the feature's lines
    const char* pszKeyword;
  } kaCases[] = {
      {"yellow printing colour", Top(101), 5761, nullptr, "%ODQhighlightPrintingColor"},
      {"use-ready printing colour", Top(101), 5763, nullptr, "%ODQhighlightPrintingColor"},
      {"other printing colour", Top(101), 5762, "%ODQhighlightPrintingColor: other\n", nullptr},
      {"brown mapping colour", Top(102), 5810, "%ODQhighlightMappingColor: brown\n", nullptr},
      {"use-ready mapping colour", Top(102), 5813, nullptr, "%ODQhighlightMappingColor"},
      {"object-based mapping", Top(103), 5850, "%ODQhighlightMappingAlgorithm: Automatic\n", nullptr},
      {"monochrome mapping", Top(103), 5855, "%ODQhighlightMappingAlgorithm: Monochrome\n", nullptr},
      {"stop on mismatch", Top(104), 5903, nullptr, "%ODQmismatched"},
      {"use-ready on mismatch", Top(104), 5900, "%ODQmismatchedHighlightPrintingColor: selectCurrent\n", nullptr},
      {"rotate-0", Top(88), 5600, "%ODQrotation: 0\n", nullptr},
      {"rotate-270", Top(88), 5603, "%ODQrotation: 270\n", nullptr},
      {"save-only", In(202, 63), 5531, "%ODQdisposition: SAVE\n", nullptr},
      {"no disposition", In(202, 63), 5530, "%ODQdisposition: PRINT\n", nullptr},
      {"uncollated", Top(45), 5411, "%ODQrequirements: uncollated\n", nullptr},
      {"short-edge duplex", Top(46), 5422, "%ODQrequirements: duplex(tumble)\n", nullptr},
      {"no-color paper", In(210, 174), 6750, "%ODQdocumentPaperColors: noColor\n", nullptr},
      {"transparency", In(210, 175), 6801, "%ODQpaperType-opacity: transparency\n%ODQpaperType-preFinish: Plain 0 0\n",
       nullptr},
      {"labels", In(210, 175), 6805, "%ODQpaperType-opacity: opaque\n%ODQpaperType-preFinish: labels 0 0\n", nullptr},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    capabilitiestests::CapabilitiesTestModel oModel;
    portiontests::PortionTestIntegrator oIntegrator{oModel};
    SettingIdentifier oContext;
    for (const auto& krPair : kroCase.oPath.GetFeatIndexPairs()) {
      oIntegrator.GetCapabilitiesIntegrator().AddSupportedFeatureCapability(oContext, FeatureId(krPair.first), true);
      oContext.PushFeature(krPair.first, krPair.second);
    }
    oModel.GetOptionFeature(kroCase.oPath).SetValue(ValueId(V(kroCase.iValue)), true, false);
    ByteBuffer oOutput;
    ASSERT_TRUE(RenBase::WriteCommentFormJobHeader(oModel, oOutput));
    const std::string kstrHeader(reinterpret_cast<const char*>(oOutput.data()), oOutput.size());
    if (kroCase.pszLine != nullptr) {
      EXPECT_NE(kstrHeader.find(kroCase.pszLine), std::string::npos) << kstrHeader;
    }
    if (kroCase.pszKeyword != nullptr) {
      EXPECT_EQ(kstrHeader.find(kroCase.pszKeyword), std::string::npos) << kstrHeader;
    }
  }
}

TEST_F(RenBaseJobHeaderTest, ATemplateBypassesTheFinishingLinesAndSlipSheetsStillWriteThem) {
  Support(In(209, 146));
  const ValueId koTemplate = m_oModel.GetOptionFeature(In(209, 146)).SetValue(CXString(u"Saddle Stitch A"), true);
  ASSERT_NE(koTemplate.GetValueEnum(), DataModelIds::VAL_UNSPECIFIED);
  SetOption(In(208, 145), 6351);  // separator sheets "none"
  SetFinishing(6252);             // 13, booklet
  std::string kstrHeader = Header();
  EXPECT_NE(kstrHeader.find("%ODQsignature: False\n%ODQoutputLocation: FinishingBypass Saddle Stitch A\n%ODQend\n"),
            std::string::npos)
      << kstrHeader;
  EXPECT_EQ(kstrHeader.find("%ODQbinding"), std::string::npos);

  m_oModel.GetOptionFeature(In(209, 146)).SetValue(ValueId(V(DataModelIds::VAL_UNSPECIFIED)), true, false);
  kstrHeader = Header();
  EXPECT_NE(kstrHeader.find("%ODQrequirements: slipSheeting\n" + kFinishingDefaults), std::string::npos) << kstrHeader;
}

TEST_F(RenBaseJobHeaderTest, TheHeaderFollowsWhatTheOutputHeldAlready) {
  ByteBuffer oOutput;
  oOutput.appendAscii(CXString(u"@PJL\n"));
  EXPECT_TRUE(RenBase::WriteCommentFormJobHeader(m_oModel, oOutput));
  const std::string kstrAll(reinterpret_cast<const char*>(oOutput.data()), oOutput.size());
  EXPECT_EQ(kstrAll.rfind("@PJL\n%ODQbegin: 001.0300\n", 0), 0u);
}

}  // namespace renbasejobheadertest
