// The job-ticket generation pass as a whole over a real model: its entry
// conditions, the steps that run before them, the export's encoding by PDL
// and job-ticket level, the comment-form header of ASCII-ticket devices, the
// fax feature set, and the jobs that get no ticket. xmllint judges the plain
// XML tickets.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesListValue.h"
#include "DataModelIds.h"
#include "RenBaseRulesTestSupport.h"
#include "XmllintJudge.h"

namespace renbasejtkftest {

using namespace renrulestest;

constexpr int32_t kNormalPrint = 7890, kSecurePrint = 7891, kFax = 7894, kMonochromeGrayscale = 6018,
                  kAutomatic = 6017, kOrdanSimple1 = 8795;
constexpr ULONGLONG kPdf = 0x80000, kXps = 0x400, kPostScript = 0x200;

class RenBaseJtkfTest : public RenBaseRulesTest {
 protected:
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    m_oSource.Support(SettingIdentifier(DataModelIds::FEAT_COPIES));  // copies
    m_oSource.Support(SettingIdentifier(F(DataModelIds::FEAT_JOB_MESSAGE_TO_OPERATOR)));
    m_oSource.Offer(SettingIdentifier(F(DataModelIds::FEAT_JOB_TYPE)),
                    {kNormalPrint, kSecurePrint, kFax});
    // The copies rule takes the application's count.
    m_oPublic.Get()->dmCopies = 3;
  }
  void PrintJtkf(bool fOn) { Private(DataModelIds::FEAT_PRINT_Jtkf, AttributeBytesBooleanValue(fOn)); }
  // A model whose job says something in every ticket.
  void Job(int32_t iJobType = kNormalPrint) {
    Model();
    m_apoModel->GetIntegerFeature(SettingIdentifier(DataModelIds::FEAT_COPIES)).SetValue(2);
    SetString(DataModelIds::FEAT_JOB_MESSAGE_TO_OPERATOR, u"Use the blue paper");
    SetOption(DataModelIds::FEAT_JOB_TYPE, iJobType);
  }
  bool Generate(ULONGLONG ullPdl) {
    if (!m_apoModel) Job();
    m_apoPrivate->SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                               m_oPrivateList);
    return m_oRen.GenerateJtkf(m_hPrinter, m_oPublic.Get(), m_oPdev, *m_apoPrivate, m_bufOutput, ullPdl,
                               m_ullColorMode, m_apoProduct.get(), nullptr, nullptr);
  }
  std::string Output() const { return std::string(m_bufOutput.begin(), m_bufOutput.end()); }
  void WriteInstalledOptionsOfDevice(int32_t iFeature, int32_t iValue) {
    AttributeBytesRawList oInstalled;
    oInstalled.AddAttributeBytes(
        AttributeBytes(AttributeBytesFeatureId(iFeature), AttributeBytesOptionValue(AttributeBytesValueId(iValue))));
    AttributeBytesIndexedList oDevice;
    oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL), AttributeBytesListValue(1, oInstalled));
    SaveDeviceSettings(oDevice);
  }
};

TEST_F(RenBaseJtkfTest, WithoutARenderingModelThereIsNoTicket) {
  m_oRen.m_apWorkflowWrapperWithRenderingDataModel.reset();
  m_apoPrivate->SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), m_oPrivateList);
  EXPECT_FALSE(m_oRen.GenerateJtkf(m_hPrinter, m_oPublic.Get(), m_oPdev, *m_apoPrivate, m_bufOutput, kPostScript,
                                   m_ullColorMode, m_apoProduct.get(), nullptr, nullptr));
  EXPECT_EQ(recordedreports::CountReports(u"Workflow with rendering DataModel is unexpectedly NULL."), 1u);
  EXPECT_TRUE(m_bufOutput.empty());
}

TEST_F(RenBaseJtkfTest, NoJtkfFeatureGivesNoTicketAfterTheColourRulesAndTelemetryRan) {
  m_oSource.Offer(SettingIdentifier(F(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION)),
                  {kAutomatic, kMonochromeGrayscale});
  AttributeBytesIndexedList oDevice;
  oDevice.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BLACK_AND_WHITE_ONLY), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_DEVICE_BLACK_AND_WHITE_ONLY_ENABLED)));
  SaveDeviceSettings(oDevice);  // a black-and-white-only device
  for (int iPrintJtkf : {-1, 0}) {
    SCOPED_TRACE(iPrintJtkf);
    m_oPrivateList = AttributeBytesIndexedList();
    if (iPrintJtkf >= 0) PrintJtkf(iPrintJtkf != 0);
    Job();
    SetOption(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION, kAutomatic);
    m_oPdev.m_mapTelemetryStrings[CXString(u"Earlier")] = CXString(u"job");
    m_bufOutput = ByteBuffer();
    m_bufOutput.appendByte('k');
    EXPECT_FALSE(Generate(kPostScript));
    EXPECT_EQ(Output(), "k") << "the output is left as it was";
    EXPECT_FALSE(m_oRen.WasJobRefused());
    EXPECT_EQ(Option(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION), kMonochromeGrayscale)
        << "the colour rules ran";
    EXPECT_TRUE(m_oPdev.m_mapTelemetryStrings.empty()) << "the print-event step ran";
  }
}

TEST_F(RenBaseJtkfTest, JobDataWithItem59SkipsThePrintEventStep) {
  PrintJtkf(false);
  m_oPdev.SetLongItem(59, 1);
  m_oPdev.m_mapTelemetryStrings[CXString(u"Earlier")] = CXString(u"job");
  EXPECT_FALSE(Generate(kPostScript));
  EXPECT_EQ(m_oPdev.m_mapTelemetryStrings.size(), 1u);
}

TEST_F(RenBaseJtkfTest, TheEncodingFollowsThePdlAndTheJobTicketLevel) {
  const struct {
    const char* pszCase;
    ULONGLONG ullPdl;
    const char16_t* pszMapData;
    bool fPjlLines;
  } kaCases[] = {
      {"PDF", kPdf, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", true},
      {"XPS at level 1.0", kXps, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", false},
      {"XPS and PDF bits", kXps | kPdf, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", true},
      {"PostScript at level 1.0", kPostScript, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", true},
      {"PostScript at level 2.5", kPostScript, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=2.5;", true},
      {"PostScript at level 0.9", kPostScript, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=0.9;", false},
      {"PostScript, no level", kPostScript, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;", false},
      {"PostScript, a level that is no number", kPostScript, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=yes;",
       false},
      {"PCL 6 at level 1.0", 0x40, u"FAMPATH=QXX1;CONTROLLERFAMILY=T;VTKQ_SUPPORT=1.0;", true},
  };
  PrintJtkf(true);
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    UseProduct(kroCase.pszMapData);
    Job();
    m_bufOutput = ByteBuffer();
    ASSERT_TRUE(Generate(kroCase.ullPdl));
    const std::string kstrTicket = Output();
    ASSERT_FALSE(kstrTicket.empty());
    EXPECT_NE(kstrTicket.find("Use the blue paper"), std::string::npos) << kstrTicket;
    if (kroCase.fPjlLines) {
      // Every line a PJL comment.
      size_t cAt = 0;
      while (cAt < kstrTicket.size()) {
        EXPECT_EQ(kstrTicket.compare(cAt, 10, "@PJL VTKQ "), 0) << kstrTicket.substr(cAt, 40);
        const size_t kcEnd = kstrTicket.find('\n', cAt);
        if (kcEnd == std::string::npos) break;
        cAt = kcEnd + 1;
      }
    } else {
      EXPECT_EQ(kstrTicket.find("@PJL"), std::string::npos) << kstrTicket;
      EXPECT_EQ(kstrTicket.rfind("<?xml", 0), 0u) << kstrTicket;
      const std::string kstrPath = m_oRoot.Root() + "/ticket.xml";
      std::ofstream(kstrPath, std::ios::binary) << kstrTicket;
      EXPECT_EQ(ordantest::RunXmllint(kstrPath), 0) << kstrTicket;
    }
  }
}

TEST_F(RenBaseJtkfTest, AnAsciiTicketDeviceGetsTheCommentFormHeaderOnly) {
  PrintJtkf(true);
  WriteInstalledOptionsOfDevice(DataModelIds::FEAT_INSTALLABLE_ASCII_JOB_TICKET_ACTUAL,
                                DataModelIds::VAL_INSTALLABLE_ASCII_JOB_TICKET_ACTUAL_ASCII_JOB_TICKET_REQUIRED);
  ASSERT_TRUE(Generate(kPostScript));
  const std::string kstrTicket = Output();
  EXPECT_EQ(kstrTicket.rfind("%ODQbegin: 001.0300\n", 0), 0u) << kstrTicket;
  EXPECT_NE(kstrTicket.find("%ODQcopyCount: 3\n"), std::string::npos) << kstrTicket;
  EXPECT_NE(kstrTicket.find("%ODQjobStartMessage: Use the blue paper\n"), std::string::npos);
  EXPECT_EQ(kstrTicket.find("<?xml"), std::string::npos);
  EXPECT_EQ(kstrTicket.substr(kstrTicket.size() - 8), "%ODQend\n");
}

TEST_F(RenBaseJtkfTest, AFaxJobIsExportedWithTheFaxFeatureSet) {
  PrintJtkf(true);
  for (int32_t iJobType : {kNormalPrint, kFax}) {
    SCOPED_TRACE(iJobType);
    Job(iJobType);
    m_bufOutput = ByteBuffer();
    ASSERT_TRUE(Generate(kXps));
    const std::string kstrTicket = Output();
    // A fax job keeps the model's count; a printed one takes the application's.
    const std::string kstrCopies = iJobType == kFax ? "2" : "3";
    EXPECT_NE(kstrTicket.find("<copies syntax=\"integer\">" + kstrCopies + "</copies>"), std::string::npos)
        << kstrTicket;
    // The operator's message is no fax feature.
    EXPECT_EQ(kstrTicket.find("Use the blue paper") != std::string::npos, iJobType == kNormalPrint) << kstrTicket;
  }
}

TEST_F(RenBaseJtkfTest, ASecurePrintJobWithABlankPasscodeGetsNoTicket) {
  m_oSource.Support(SettingIdentifier(F(DataModelIds::FEAT_JOB_PASSWORD)));
  m_oSource.Offer(SettingIdentifier(F(DataModelIds::FEAT_JOB_PASSWORD_ENCRYPTION)), {kOrdanSimple1});
  PrintJtkf(true);
  Job(kSecurePrint);
  EXPECT_FALSE(Generate(kXps));
  EXPECT_TRUE(m_oRen.WasJobRefused());
  EXPECT_TRUE(m_bufOutput.empty()) << "no blank passcode leaves";

  // With its passcode the same job gets its ticket, and the next pass starts
  // unrefused.
  m_oPdev.SetStringItem(30, CXString(u"4711"));
  Job(kSecurePrint);
  EXPECT_TRUE(Generate(kXps));
  EXPECT_FALSE(m_oRen.WasJobRefused());
  EXPECT_NE(Output().find("<job-password "), std::string::npos) << Output();
}

// A job whose printer's product data could not be read (its PDEV was made
// before the workflow bound) gets no ticket and is refused, said as the
// printer's data that could not be read: every rule group reads the product,
// and the layout group's short-edge rule ended the job by a signal. The same
// job with its product gets its ticket.
TEST_F(RenBaseJtkfTest, AJobWithoutProductDataIsRefusedBeforeAnyRuleReadsIt) {
  PrintJtkf(true);
  for (const bool kfProduct : {false, true}) {
    SCOPED_TRACE(kfProduct);
    Job();
    m_apoPrivate->SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                               m_oPrivateList);
    m_bufOutput = ByteBuffer();
    m_bufOutput.appendByte('k');
    EXPECT_EQ(kfProduct, m_oRen.GenerateJtkf(m_hPrinter, m_oPublic.Get(), m_oPdev, *m_apoPrivate, m_bufOutput,
                                             kPostScript, m_ullColorMode, kfProduct ? m_apoProduct.get() : nullptr,
                                             nullptr, nullptr));
    EXPECT_EQ(!kfProduct, m_oRen.WasJobRefused());
    if (kfProduct) {
      EXPECT_NE(Output().find("Use the blue paper"), std::string::npos) << Output();
    } else {
      EXPECT_EQ(Output(), "k") << "the output is left as it was";
      EXPECT_EQ(m_oRen.JobRefusalTitleId(), 962u);
      EXPECT_EQ(m_oRen.JobRefusalTextId(), 5786u);
    }
  }
}

}  // namespace renbasejtkftest
