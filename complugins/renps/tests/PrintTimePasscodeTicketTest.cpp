// A secure-print job's passcode from the print-time prompt to the job
// ticket: the UI plug-in's handler asks for it (the window system's robot
// answers) and stores it with the job, a PostScript job's through the
// rendering PDEV's own escapes, an XPS job's in the spooler job's data that
// the ticket provider copies; the ticket's pass then writes it, encrypted,
// as the ticket's job password.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AdvSecurePrintVerticalFeature.h"
#include "AttributeBytesBooleanValue.h"
#include "ClientJobDataVerticalFeature.h"
#include "DataEncrypter.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "RenBaseRulesTestSupport.h"
#include "SecurePrintPromptAnswers.h"
#include "TestWorkflow.h"
#include "TextResourceLoader.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "WorkflowObject.h"

namespace printtimepasscodetickettest {

using namespace renrulestest;

constexpr ULONGLONG kullPostScript = 0x200, kullXps = 0x400;

// The printer's language: "postscript" or "xps".
class PrintTimePasscodeTicketTest : public RenBaseRulesTest, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  void SetUp() override {
    RenBaseRulesTest::SetUp();
    m_hPrinter = AddProviderPrinter(GetParam());
    ASSERT_NE(m_hPrinter, nullptr);
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_JOB_TYPE)),
                    {DM::VAL_JOB_TYPE_NORMAL_PRINT, DM::VAL_JOB_TYPE_SECURE_PRINT});
    m_oSource.Offer(SettingIdentifier(F(DM::FEAT_JOB_PASSWORD_ENCRYPTION)),
                    {DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1});
    m_oSource.Support(SettingIdentifier(F(DM::FEAT_JOB_PASSWORD)));
    secureprintprompt::WritePromptTexts(m_hPrinter);
    m_apoWorkflow = std::make_unique<WorkflowObject>(m_hPrinter);
    ASSERT_TRUE(m_apoWorkflow->IsWorkflowInitialized());
    static_cast<TestWorkflow*>(m_apoWorkflow->GetWorkflowPtr())->m_pfnPasscodeRule = &secureprintprompt::TheProductsPasscodes;
    // The job's device context: its escapes reach the rendering PDEV.
    m_hdc = CreateDCW(u"WINSPOOL", u"Passcode printer", nullptr, nullptr);
    ASSERT_NE(m_hdc, nullptr);
    ASSERT_TRUE(plat::SetPrinterEscapeHandler(
        m_hdc, [this](int iEscape, int cjIn, const char* pIn, int cjOut, char* pOut) {
          return int(m_oPdev.HandleOemEscape(ULONG(iEscape), ULONG(cjIn), pIn, ULONG(cjOut), pOut));
        }));
  }
  void TearDown() override {
    if (m_hdc != nullptr) DeleteDC(m_hdc);
    m_apoWorkflow.reset();
    TextResourceLoader::ForgetThreadsForTesting();
    RenBaseRulesTest::TearDown();
  }
  bool IsPostScript() const { return std::u16string(GetParam()) == u"postscript"; }

  HDC m_hdc = nullptr;
  std::unique_ptr<WorkflowObject> m_apoWorkflow;
};

// The ticket's octet string: two hexadecimal digits a byte.
std::string Hex(const ByteBuffer& krbb) {
  static const char kszDigits[] = "0123456789ABCDEF";
  std::string str;
  for (BYTE b : krbb) str += {kszDigits[b >> 4], kszDigits[b & 15]};
  return str;
}

TEST_P(PrintTimePasscodeTicketTest, ThePromptsPasscodeBecomesTheTicketsJobPassword) {
  const ByteBuffer kbbPassword = DataEncrypter::EncryptStringWithOrdanSimple1(CXString(u"2580"));
  Private(DM::FEAT_PRINT_Jtkf, AttributeBytesBooleanValue(true));
  EXPECT_EQ(VirtualizedPDevJobDataMgr(m_hdc, m_hPrinter).IsUsingEscape(), IsPostScript());
  // In a process that may show no window nothing is asked and the job
  // cancelled; then the user is asked.
  for (bool fInteractive : {false, true}) {
    SCOPED_TRACE(fInteractive ? "asked" : "a service");
    plat::DialogRobot robot;
    int cPrompts = 0;
    std::u16string strRule;
    secureprintprompt::AnswerWith(robot, u"2580", cPrompts, &strRule);
    std::u16string strDocument = u"Secure report", strType = u"RAW";
    DOC_INFO_1W oDoc{strDocument.data(), nullptr, strType.data()};
    const DWORD kdwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    ASSERT_NE(kdwJob, 0u);
    AdvSecurePrintVerticalFeature oSecurePrint;
    oSecurePrint.Initialize(m_hPrinter, *m_apoProduct, m_apoWorkflow.get());
    EXPECT_EQ(oSecurePrint.Handle_STARTDOCPOST(m_hdc, kdwJob, fInteractive, 0), fInteractive);
    EXPECT_EQ(cPrompts, fInteractive ? 1 : 0);
    EXPECT_EQ(strRule, fInteractive ? u"(4-8 Digits)" : u"") << "the prompt says the product's rule";

    // The ticket's side: the PDEV holds what came by escape; an XPS job's
    // ticket provider copies the spooler job's data into its own. The pass
    // then writes the job's ticket, in the road's form.
    if (!IsPostScript()) ClientJobDataVerticalFeature(m_hPrinter, kdwJob).CopyParametersToOemPdev(m_oPdev);
    m_oPdev.m_sJobPassword.Empty();
    Model();
    SetOption(DM::FEAT_JOB_TYPE, DM::VAL_JOB_TYPE_SECURE_PRINT);
    m_bufOutput = ByteBuffer();
    m_apoPrivate->SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), m_oPrivateList);
    EXPECT_EQ(m_oRen.GenerateJtkf(m_hPrinter, m_oPublic.Get(), m_oPdev, *m_apoPrivate, m_bufOutput,
                                  IsPostScript() ? kullPostScript : kullXps, m_ullColorMode, m_apoProduct.get(), nullptr,
                                  nullptr),
              fInteractive);
    EXPECT_EQ(m_oRen.WasJobRefused(), !fInteractive) << "a job without its passcode gets no ticket";
    EXPECT_EQ(std::u16string(m_oPdev.m_sJobPassword.GetLpcwstr()), fInteractive ? u"2580" : u"");
    const std::string kstrTicket(m_bufOutput.begin(), m_bufOutput.end());
    if (fInteractive) {
      EXPECT_NE(kstrTicket.find("<job-password syntax=\"octetString\">" + Hex(kbbPassword) + "</job-password>"),
                std::string::npos)
          << kstrTicket;
    } else {
      EXPECT_EQ(kstrTicket, "");
    }
    if (!IsPostScript()) VirtualizedPDevJobDataMgr(m_hdc, m_hPrinter).ReleaseVirtualPDevPropertyBag();
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, PrintTimePasscodeTicketTest, ::testing::Values(u"postscript", u"xps"),
                         [](const ::testing::TestParamInfo<const char16_t*>& kr) {
                           return std::u16string(kr.param) == u"postscript" ? std::string("PostScript")
                                                                           : std::string("Xps");
                         });

}  // namespace printtimepasscodetickettest
