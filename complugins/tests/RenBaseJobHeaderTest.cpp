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
    Support(Top(DataModelIds::FEAT_FINISHINGS));
    m_oModel.GetListOfValues(Top(DataModelIds::FEAT_FINISHINGS))
        .CreateOptionFeature()
        .SetValue(ValueId(V(iValue)), true, false);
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
  SetString(Top(DataModelIds::FEAT_JOB_NAME), u"Quarterly report");
  SetString(Top(DataModelIds::FEAT_REQUESTING_USER_NAME), u"alice");
  SetString(Top(DataModelIds::FEAT_JOB_RECIPIENT_NAME), u"bob");
  SetString(Top(DataModelIds::FEAT_JOB_SHEET_MESSAGE), u"Please staple");
  SetString(Top(DataModelIds::FEAT_JOB_MESSAGE_TO_OPERATOR), u"Load blue paper");
  SetOption(Top(DataModelIds::FEAT_IMPOSITION_TEMPLATE), DataModelIds::VAL_IMPOSITION_TEMPLATE_SIGNATURE);
  SetInteger(Top(DataModelIds::FEAT_COPIES), 3);
  SetOption(Top(DataModelIds::FEAT_SIDES), DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE);
  SetFinishing(DataModelIds::VAL_FIN_1_STAPLE_TL);
  SetOption(Top(DataModelIds::FEAT_SHEET_COLLATE), DataModelIds::VAL_MS_COLLATION_COLLATED);
  SetOption(Top(DataModelIds::FEAT_KVND_PAGE_ROTATION), DataModelIds::VAL_KVND_PAGE_ROTATION_ROTATE_90);
  SetMillimetres(DataModelIds::FEAT_X1_IMAGE_SHIFT, 1.0);
  SetMillimetres(DataModelIds::FEAT_Y_SIDE1_IMAGE_SHIFT, -2.4);
  SetMillimetres(DataModelIds::FEAT_X_SIDE2_IMAGE_SHIFT, 2.5);
  SetMillimetres(DataModelIds::FEAT_Y_SIDE2_IMAGE_SHIFT, 0.0);
  SetOption(In(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_DISPOSITION),
            DataModelIds::VAL_SAVE_DISPOSITION_PRINT_SAVE);
  SetOption(Top(DataModelIds::FEAT_HIGHLIGHT_COLORANT), DataModelIds::VAL_HIGHLIGHT_COLORANT_RED);
  SetOption(Top(DataModelIds::FEAT_HIGHLIGHT_MAP_COLOR), DataModelIds::VAL_HIGHLIGHT_MAP_COLOR_YELLOW);
  SetOption(Top(DataModelIds::FEAT_HIGHLIGHT_MAP), DataModelIds::VAL_HIGHLIGHT_MAP_COLOR_TABLES);
  SetOption(Top(DataModelIds::FEAT_HIGHLIGHT_COLORANT_MISMATCH), DataModelIds::VAL_HIGHLIGHT_COLORANT_MISMATCH_ABORT);
  SetOption(In(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_COLOR), DataModelIds::VAL_MEDIA_COLOR_GOLDENROD);
  SetOption(In(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_TYPE),
            DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS);
  SetOption(In(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_HOLE_COUNT),
            DataModelIds::VAL_MEDIA_HOLE_COUNT_3);  // 3 holes
  SetInteger(In(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_ORDER_COUNT), 5);
  SetInteger(In(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_WEIGHT_METRIC), 90);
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
  SetString(Top(DataModelIds::FEAT_JOB_NAME), u"Line one\nLine two\r\n%ODQend");
  SetString(Top(DataModelIds::FEAT_REQUESTING_USER_NAME), u"ali\rce\f%!PS\x01");
  SetString(Top(DataModelIds::FEAT_JOB_MESSAGE_TO_OPERATOR), u"\n%ODQdisposition: SAVE");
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
    SetOption(Top(DataModelIds::FEAT_SIDES), kroCase.iSides);
    SetMillimetres(DataModelIds::FEAT_X1_IMAGE_SHIFT, -2.4);
    SetMillimetres(DataModelIds::FEAT_Y_SIDE1_IMAGE_SHIFT, 2.5);
    SetMillimetres(DataModelIds::FEAT_X_SIDE2_IMAGE_SHIFT, -2.5);
    SetMillimetres(DataModelIds::FEAT_Y_SIDE2_IMAGE_SHIFT, 2.49999);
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
      {"yellow printing colour", Top(DataModelIds::FEAT_HIGHLIGHT_COLORANT), 5761, nullptr,
       "%ODQhighlightPrintingColor"},
      {"use-ready printing colour", Top(DataModelIds::FEAT_HIGHLIGHT_COLORANT), 5763, nullptr,
       "%ODQhighlightPrintingColor"},
      {"other printing colour", Top(DataModelIds::FEAT_HIGHLIGHT_COLORANT), 5762,
       "%ODQhighlightPrintingColor: other\n", nullptr},
      {"brown mapping colour", Top(DataModelIds::FEAT_HIGHLIGHT_MAP_COLOR), 5810,
       "%ODQhighlightMappingColor: brown\n", nullptr},
      {"use-ready mapping colour", Top(DataModelIds::FEAT_HIGHLIGHT_MAP_COLOR), 5813, nullptr,
       "%ODQhighlightMappingColor"},
      {"object-based mapping", Top(DataModelIds::FEAT_HIGHLIGHT_MAP), 5850,
       "%ODQhighlightMappingAlgorithm: Automatic\n", nullptr},
      {"monochrome mapping", Top(DataModelIds::FEAT_HIGHLIGHT_MAP), 5855,
       "%ODQhighlightMappingAlgorithm: Monochrome\n", nullptr},
      {"stop on mismatch", Top(DataModelIds::FEAT_HIGHLIGHT_COLORANT_MISMATCH), 5903, nullptr,
       "%ODQmismatched"},
      {"use-ready on mismatch", Top(DataModelIds::FEAT_HIGHLIGHT_COLORANT_MISMATCH), 5900,
       "%ODQmismatchedHighlightPrintingColor: selectCurrent\n", nullptr},
      {"rotate-0", Top(DataModelIds::FEAT_KVND_PAGE_ROTATION), 5600, "%ODQrotation: 0\n", nullptr},
      {"rotate-270", Top(DataModelIds::FEAT_KVND_PAGE_ROTATION), 5603, "%ODQrotation: 270\n", nullptr},
      {"save-only", In(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_DISPOSITION), 5531,
       "%ODQdisposition: SAVE\n", nullptr},
      {"no disposition", In(DataModelIds::FEAT_JOB_SAVE_DISPOSITION, DataModelIds::FEAT_SAVE_DISPOSITION),
       5530, "%ODQdisposition: PRINT\n", nullptr},
      {"uncollated", Top(DataModelIds::FEAT_SHEET_COLLATE), 5411, "%ODQrequirements: uncollated\n", nullptr},
      {"short-edge duplex", Top(DataModelIds::FEAT_SIDES), 5422, "%ODQrequirements: duplex(tumble)\n",
       nullptr},
      {"no-color paper", In(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_COLOR), 6750,
       "%ODQdocumentPaperColors: noColor\n", nullptr},
      {"transparency", In(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_TYPE), 6801,
       "%ODQpaperType-opacity: transparency\n%ODQpaperType-preFinish: Plain 0 0\n", nullptr},
      {"labels", In(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_TYPE), 6805,
       "%ODQpaperType-opacity: opaque\n%ODQpaperType-preFinish: labels 0 0\n", nullptr},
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
  Support(In(DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_FINISHING_TEMPLATE));
  const ValueId koTemplate =
      m_oModel.GetOptionFeature(In(DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_FINISHING_TEMPLATE))
          .SetValue(CXString(u"Saddle Stitch A"), true);
  ASSERT_NE(koTemplate.GetValueEnum(), DataModelIds::VAL_UNSPECIFIED);
  SetOption(In(DataModelIds::FEAT_SEPARATOR_SHEETS, DataModelIds::FEAT_SEPARATOR_SHEETS_TYPE),
            DataModelIds::VAL_SEPARATOR_SHEETS_TYPE_NONE);  // separator sheets "none"
  SetFinishing(DataModelIds::VAL_FIN_BOOKLET_MAKER);      // 13, booklet
  std::string kstrHeader = Header();
  EXPECT_NE(kstrHeader.find("%ODQsignature: False\n%ODQoutputLocation: FinishingBypass Saddle Stitch A\n%ODQend\n"),
            std::string::npos)
      << kstrHeader;
  EXPECT_EQ(kstrHeader.find("%ODQbinding"), std::string::npos);

  m_oModel.GetOptionFeature(In(DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_FINISHING_TEMPLATE))
      .SetValue(ValueId(V(DataModelIds::VAL_UNSPECIFIED)), true, false);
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
