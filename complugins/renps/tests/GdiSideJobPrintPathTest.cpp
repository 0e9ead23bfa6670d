// A side job printed through the same driver while an application's job has
// started, as the LAN fax cover sheet is: both device contexts share the
// rendering plug-in object, the side job goes whole to the output file its
// document names, and the main job still gets its own framing and items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "CapabilityWordPrinter.h"
#include "ClassFactory.h"
#include "ClientJobDataReaderWriter.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverGdi.h"
#include "DataModelIds.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiPrinting.h"
#include "JobDataEscape.h"
#include "MessageBoxPresenter.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "PersistentAttributes.h"
#include "PjlPostScriptJob.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PrintOemPS.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "RenPsModule.h"
#include "SaidMessageBoxes.h"
#include "SecurePrintPromptAnswers.h"
#include "Spooler.h"
#include "TestWorkflow.h"
#include "TextResourceLoader.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"

namespace gdisidejobprintpathtest {

class GdiSideJobPrintPathTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddInstalledFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
    // Printed jobs stay in the queue, so that a job is read back after it reached its file.
    PRINTER_INFO_5W oKeep{nullptr, nullptr, PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS, 0, 0};
    ASSERT_TRUE(SetPrinterW(m_hPrinter, 5, reinterpret_cast<LPBYTE>(&oKeep), 0));
    BYTE abBase[8] = {};
    for (int i = 0; i < 8; ++i) abBase[i] = BYTE((msdevmodetest::kPsColor & DRVCAP_BASE_DRIVER_MASK) >> (8 * i));
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abBase, sizeof(abBase));
    const std::u16string kPdl(u"postscript\0", 11);
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)kPdl.data(), DWORD(kPdl.size() * 2));
    m_hFlowplug = LoadLibraryExW(workflowtest::kFlowplugPath, nullptr, 0);
    ASSERT_NE(nullptr, m_hFlowplug);
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath = CXString(u"C:\\SideJobProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
        CXString(u"Ordan Side Job Test"), CXString(u"CONTROLLERFAMILY=T;FAMPATH=UPD0;"));
    m_apoProduct =
        std::make_unique<ProductData>(nullptr, CXString(u"Side Job Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    UseProduct(m_apoProduct.get());
    m_poUi = new OrdanUI();
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(S_OK, RenPsGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
    ASSERT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IPrintOemPS2, reinterpret_cast<void**>(&m_pRender)));
    pFactory->Release();
    CoreDriverGdi::Install();
    CoreDriverGdi::SetPluginObjectsForTesting(m_poUi, m_pRender);
  }
  void TearDown() override {
    plat::SetProcessKind(plat::ProcessKind::Application);
    CoreDriverGdi::SetPluginObjectsForTesting(nullptr, nullptr);
    CoreDriverGdi::Uninstall();
    if (m_pRender != nullptr) m_pRender->Release();
    if (m_poUi != nullptr) {
      EXPECT_EQ(m_poUi->Release(), 0u);
    }
    UseProduct(nullptr);
    m_apoProduct.reset();
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
    if (m_hFlowplug != nullptr) FreeLibrary(m_hFlowplug);
    WorkflowBindingTest::TearDown();
  }
  // The product of these map data ("FAMPATH" is its product code) for the
  // jobs from here on.
  void UseProductOf(const char16_t* pszMapData) {
    UseProduct(nullptr);
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath = CXString(u"C:\\SideJobProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Side Job Test"),
                                                                         CXString(pszMapData));
    m_apoProduct =
        std::make_unique<ProductData>(nullptr, CXString(u"Side Job Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    UseProduct(m_apoProduct.get());
    ProductData::m_sTransientPath.Empty();
  }
  void UseProduct(ProductData* pProduct) {
    auto pfn = workflowtest::TestExport<void (*)(ProductData*)>(m_hFlowplug, "TestWorkflowUseProduct");
    ASSERT_NE(nullptr, pfn);
    pfn(pProduct);
  }
  // A job of A4 with the driver's private part, of the job type given.
  static std::vector<BYTE> JobDevmode(LONG lJobType = DataModelIds::VAL_JOB_TYPE_NORMAL_PRINT) {
    CoreDriverDevmode oDm(CoreDriverKind::PostScript, 724, WORD(XDevmode::kdwOemDevmodeSize));
    BYTE* pPart = oDm.CorePart() + oDm.CorePartSize();
    for (const auto& [kofs, kdw] : {std::pair<size_t, DWORD>{0, XDevmode::kdwOemDevmodeSize},
                                    {4, XDevmode::kdwOemDevmodeSignature},
                                    {8, XDevmode::kdwOemDevmodeVersion},
                                    {12, XDevmode::kdwPropertyBagAreaSize}})
      for (size_t i = 0; i < 4; ++i) pPart[kofs + i] = BYTE(kdw >> (8 * i));
    DEVMODEW* pPublic = oDm.Get();
    pPublic->dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    pPublic->dmPaperSize = DMPAPER_A4;
    pPublic->dmOrientation = DMORIENT_PORTRAIT;
    pPublic->dmPrintQuality = 300;
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME), AttributeBytesStringValue(CXString(u"Job settings")));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                            AttributeBytesOptionValue(AttributeBytesValueId(lJobType)));
    XDevmode oXDm;
    oXDm.Initialize(oDm.Get());
    oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    oXDm.GenerateBinary(oXDm.GetPOemDm());
    const auto* kpb = reinterpret_cast<const BYTE*>(oDm.Get());
    return std::vector<BYTE>(kpb, kpb + XDevmode::GetDevmodeSize(oDm.Get()));
  }
  static std::string JobBytes(DWORD dwJob) {
    std::vector<BYTE> v;
    EXPECT_TRUE(plat::ReadJobData(dwJob, &v));
    return std::string(v.begin(), v.end());
  }

  HANDLE m_hPrinter = nullptr;
  HMODULE m_hFlowplug = nullptr;
  std::unique_ptr<ProductData> m_apoProduct;
  OrdanUI* m_poUi = nullptr;
  IPrintOemPS2* m_pRender = nullptr;
};

TEST_F(GdiSideJobPrintPathTest, ASideJobInsideAStartedJobGoesToItsFileAndLeavesTheMainJobItsItems) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  const std::u16string kstrSideFile = u"C:\\out\\side-job.prn";
  std::filesystem::create_directories(plat::ToHostPath(u"C:\\out"));
  std::vector<BYTE> vMainDevmode = JobDevmode(), vSideDevmode = JobDevmode();
  HDC hdcMain = CreateDCW(nullptr, u"Printer A", nullptr, reinterpret_cast<DEVMODEW*>(vMainDevmode.data()));
  ASSERT_NE(hdcMain, nullptr);
  DOCINFOW oMainDoc{sizeof(DOCINFOW), u"Main document", nullptr, nullptr, 0};
  const int kiMainJob = StartDocW(hdcMain, &oMainDoc);
  ASSERT_GT(kiMainJob, 0);

  // The side job, whole, before the main job's first page.
  HDC hdcSide = CreateDCW(nullptr, u"Printer A", nullptr, reinterpret_cast<DEVMODEW*>(vSideDevmode.data()));
  ASSERT_NE(hdcSide, nullptr);
  DOCINFOW oSideDoc{sizeof(DOCINFOW), u"Side job", kstrSideFile.c_str(), nullptr, 0};
  const int kiSideJob = StartDocW(hdcSide, &oSideDoc);
  ASSERT_GT(kiSideJob, 0);
  ASSERT_GT(StartPage(hdcSide), 0);
  EXPECT_TRUE(Rectangle(hdcSide, 300, 300, 900, 900));
  ASSERT_GT(EndPage(hdcSide), 0);
  ASSERT_GT(EndDoc(hdcSide), 0);
  EXPECT_TRUE(DeleteDC(hdcSide));

  ASSERT_GT(StartPage(hdcMain), 0);
  EXPECT_TRUE(Rectangle(hdcMain, 300, 1800, 900, 2400));
  ASSERT_GT(EndPage(hdcMain), 0);
  ASSERT_GT(EndDoc(hdcMain), 0);
  EXPECT_TRUE(DeleteDC(hdcMain));

  // The side job's document named its output file: the job is in it though
  // the printer's port is "LPT1:".
  const std::string kstrSide = JobBytes(DWORD(kiSideJob));
  std::ifstream oSideFile(plat::ToHostPath(kstrSideFile.c_str()), std::ios::binary);
  ASSERT_TRUE(oSideFile.good());
  EXPECT_EQ(kstrSide, std::string(std::istreambuf_iterator<char>(oSideFile), {}));
  const pjlpostscriptjob::Job koSide = pjlpostscriptjob::SplitJob(kstrSide);
  ASSERT_FALSE(koSide.vPjlLines.empty()) << kstrSide;
  EXPECT_EQ("@PJL JOB NAME = \"Side job\"", koSide.vPjlLines.front());

  // The main job: its own framing, nothing of the side job's.
  const std::string kstrMain = JobBytes(DWORD(kiMainJob));
  const pjlpostscriptjob::Job koMain = pjlpostscriptjob::SplitJob(kstrMain);
  EXPECT_TRUE(koMain.fFramed) << kstrMain;
  ASSERT_FALSE(koMain.vPjlLines.empty()) << kstrMain;
  EXPECT_EQ("@PJL JOB NAME = \"Main document\"", koMain.vPjlLines.front());
  EXPECT_EQ("@PJL EOJ", koMain.vPjlLines.back());
  EXPECT_EQ(std::string::npos, kstrMain.find("Side job"));
  const auto kvPages = pjlpostscriptjob::Render(koMain.strPostScript, std::filesystem::path(m_oRoot.Root()) / "gs-main");
  EXPECT_EQ(1u, kvPages.size()) << koMain.strPostScript;
}

// The item the rendering PDEV of the context holds, as text; "<none>"
// when it holds none.
std::u16string RenderingItemText(HDC hdc, DWORD dwItem) {
  ByteBuffer oItem;
  if (!GetJobDataEscape(hdc, dwItem, oItem)) return u"<none>";
  std::u16string str(oItem.size() / 2, u'\0');
  std::memcpy(str.data(), oItem.data(), str.size() * 2);
  while (!str.empty() && str.back() == 0) str.pop_back();
  return str;
}

// An application's main job carries no side-job marker, and its PDEV says
// it holds none: a secure-print job's start asks for its passcode, which the
// rendering side then holds and the spooler's job carries; where no window
// may show, the job is cancelled: its output goes nowhere, its end answers
// cancelled, and the file it would have gone into keeps the older job. The
// universal driver's basic set-up carries no secure job: it refuses one at
// its start, before any prompt, and says why where a window may show.
TEST_F(GdiSideJobPrintPathTest, TheMainJobIsAskedForItsPasscodeAndTheRenderingSideHoldsIt) {
  secureprintprompt::WritePromptTexts(m_hPrinter);
  // Beside the prompt's texts, the basic set-up's refusal.
  std::ofstream(plat::ToHostPath(TextResourceLoader::GenerateTextDllFilePath(m_hPrinter).GetLpcwstr()), std::ios::app)
      << "S\t5777\tA secure print is not sent by this printer.\n";
  m_poUi->m_oWorkflowWrapper.InitializeWorkflowIfNotAlreadyInitialized(m_hPrinter);
  auto* poWorkflow = static_cast<TestWorkflow*>(m_poUi->m_oWorkflowWrapper.GetWorkflowPtr());
  ASSERT_NE(poWorkflow, nullptr);
  // The workflow each job's start binds answers with the product's rule too.
  poWorkflow->m_pfnPasscodeRule = &secureprintprompt::TheProductsPasscodes;
  const auto kpfnUseRule = workflowtest::TestExport<void (*)(bool (*)(HANDLE, LONG, LONG&, CXString&))>(
      m_hFlowplug, "TestWorkflowUsePasscodeRule");
  ASSERT_NE(kpfnUseRule, nullptr);
  kpfnUseRule(&secureprintprompt::TheProductsPasscodes);
  const struct RuleGone {
    void (*pfn)(bool (*)(HANDLE, LONG, LONG&, CXString&));
    ~RuleGone() { pfn(nullptr); }
  } koRuleGone{kpfnUseRule};
  ordantest::SaidMessageBoxes oSaid(IDOK);
  std::vector<std::u16string>& vBoxes = oSaid.vSaid;
  const struct {
    const char* pszName;
    const char16_t* pszProduct;
    bool fInteractive;
  } kaCases[] = {{"a Tarvos printer, a service", u"CONTROLLERFAMILY=T;FAMPATH=QT01;", false},
                 {"a Tarvos printer, an application", u"CONTROLLERFAMILY=T;FAMPATH=QT01;", true},
                 {"the universal driver's basic set-up, a service", u"CONTROLLERFAMILY=T;FAMPATH=UPD0;", false},
                 {"the universal driver's basic set-up, an application", u"CONTROLLERFAMILY=T;FAMPATH=UPD0;", true}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    const bool fInteractive = krCase.fInteractive;
    const bool kfCarries = std::u16string(krCase.pszProduct).find(u"UPD0") == std::u16string::npos;
    const bool kfPrinted = kfCarries && fInteractive;
    UseProductOf(krCase.pszProduct);
    vBoxes.clear();
    plat::SetProcessKind(fInteractive ? plat::ProcessKind::Application : plat::ProcessKind::Spooler);
    plat::DialogRobot robot;
    int cPrompts = 0;
    std::u16string strRule;
    secureprintprompt::AnswerWith(robot, u"2580", cPrompts, &strRule);
    std::vector<BYTE> vDevmode = JobDevmode(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT);
    HDC hdc = CreateDCW(nullptr, u"Printer A", nullptr, reinterpret_cast<DEVMODEW*>(vDevmode.data()));
    ASSERT_NE(hdc, nullptr);
    const std::u16string kstrOutput = u"C:\\out\\secure.prn";
    const std::string kstrOutputFile = plat::ToHostPath(kstrOutput.c_str());
    std::filesystem::create_directories(std::filesystem::path(kstrOutputFile).parent_path());
    std::ofstream(kstrOutputFile, std::ios::binary | std::ios::trunc) << "the older job";
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Secure document", kstrOutput.c_str(), nullptr, 0};
    const int kiJob = StartDocW(hdc, &oDoc);
    ASSERT_GT(kiJob, 0);
    EXPECT_EQ(cPrompts, kfPrinted ? 1 : 0);
    EXPECT_EQ(strRule, kfPrinted ? u"(4-8 Digits)" : u"") << "the prompt says the product's rule";
    EXPECT_EQ(RenderingItemText(hdc, 30), kfPrinted ? u"2580" : u"<none>");
    EXPECT_EQ(RenderingItemText(hdc, 6), kfPrinted ? u"<none>" : u"NUL") << "a cancelled job's output";
    ClientJobDataReaderWriter oJobData(m_hPrinter, DWORD(kiJob));
    CXString csPasscode;
    EXPECT_EQ(oJobData.GetStringFromParameterList(30, csPasscode), kfPrinted);
    EXPECT_EQ(recordedreports::Str(csPasscode), kfPrinted ? u"2580" : u"");
    ASSERT_GT(StartPage(hdc), 0);
    EXPECT_TRUE(Rectangle(hdc, 300, 300, 900, 900));
    ASSERT_GT(EndPage(hdc), 0);
    const int kiEnd = EndDoc(hdc);
    const DWORD kdwEndError = GetLastError();
    EXPECT_TRUE(DeleteDC(hdc));
    std::ifstream oOutput(kstrOutputFile, std::ios::binary);
    const std::string kstrDelivered{std::istreambuf_iterator<char>(oOutput), {}};
    if (kfPrinted) {
      EXPECT_GT(kiEnd, 0);
      EXPECT_NE(kstrDelivered, "the older job");
      EXPECT_FALSE(kstrDelivered.empty());
    } else {
      EXPECT_LE(kiEnd, 0) << "a cancelled job is not printed";
      EXPECT_EQ(kdwEndError, DWORD(ERROR_CANCELLED));
      EXPECT_EQ(kstrDelivered, "the older job");
    }
    const std::u16string kstrRefused = u"Secure Print: A secure print is not sent by this printer.";
    EXPECT_EQ(std::count(vBoxes.begin(), vBoxes.end(), kstrRefused), !kfCarries && fInteractive ? 1 : 0);
  }
  oSaid.End();
  // The jobs' end lets the workflow go; one still bound is reset.
  if (m_poUi->m_oWorkflowWrapper.IsWorkflowInitialized())
    if (auto* poNow = dynamic_cast<TestWorkflow*>(m_poUi->m_oWorkflowWrapper.GetWorkflowPtr()))
      poNow->m_pfnPasscodeRule = nullptr;
}

}  // namespace gdisidejobprintpathtest
