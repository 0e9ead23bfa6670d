// The PostScript plug-in's injection dispatcher: what it writes at the core
// driver's injection points for a job, through the core driver's
// DrvWriteSpoolBuf, on a PostScript printer bound to the tests' workflow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "CapabilityWordPrinter.h"
#include "ClientJobDataVerticalFeature.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverPs.h"
#include "DataModelIds.h"
#include "PeerProgram.h"
#include "PdlInsertion.h"
#include "PjlPostScriptJob.h"
#include "PsSpoolDoubles.h"
#include "SaidMessageBoxes.h"
#include "XPdlInsertionData.h"
#include "LastError.h"
#include "MessageBoxPresenter.h"
#include "MsFeatureManager.h"
#include "OrdanUtilities.h"
#include "PersistentAttributes.h"
#include "PrintOemPS.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "RenPs.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "TextResourceLoader.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"
#include "XOemPdevPs.h"

namespace oemrendercommandtest {

// The core driver's PostScript helper: what the plug-in writes, in order.
class SpoolRecorder : public psspooldoubles::PsHelperDouble {
 public:
  HRESULT DrvWriteSpoolBuf(PDEVOBJ, void* pBuffer, DWORD cbSize, DWORD* pdwBytesWritten) override {
    m_str.append(static_cast<const char*>(pBuffer), cbSize);
    ++m_cWrites;
    if (pdwBytesWritten != nullptr) *pdwBytesWritten = cbSize;
    return S_OK;
  }
  std::string m_str;
  int m_cWrites = 0;
};

class OemRenderCommandTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddPostScriptFlowplugPrinter();
    ASSERT_NE(nullptr, m_hPrinter);
    m_hFlowplug = LoadLibraryExW(workflowtest::kFlowplugPath, nullptr, 0);
    ASSERT_NE(nullptr, m_hFlowplug);
    SetPsCommandAnswer(E_NOTIMPL);
    m_poRenPs = new RenPs();
    ASSERT_EQ(S_OK, m_poRenPs->PublishDriverInterface(&m_oSpool));
    m_oPdev.m_pOemDriverPS = &m_oSpool;
    m_oDevobj.hPrinter = m_hPrinter;
    m_oDevobj.pdevOEM = &m_oPdev;
  }
  void TearDown() override {
    m_poRenPs->Release();
    UseProduct(m_hFlowplug, nullptr);
    m_apoProduct.reset();
    ResetProductData();
    SetPsCommandAnswer(E_NOTIMPL);
    SetPdevDevmode(ByteBuffer());
    if (auto pfn = workflowtest::TestExport<void (*)(void (*)(DEVMODEW*))>(m_hFlowplug, "TestWorkflowOnPsCommand"))
      pfn(nullptr);
    if (m_hFlowplug != nullptr) FreeLibrary(m_hFlowplug);
    WorkflowBindingTest::TearDown();
  }
  // A PostScript printer of a driver of its own (capability answers are kept
  // by driver name) that binds the tests' workflow library.
  HANDLE AddPostScriptFlowplugPrinter() {
    // The handle test looks for the library of the code among the driver's files.
    const CXString kcsModule = OrdanUtilities::getFileNameFromFullPath(OrdanUtilities::getModuleName());
    std::u16string driver = u"Driver of the command printer", path = u"C:\\D\\core.dll",
                   list = workflowtest::FileList({u"C:\\D\\core.dll", u"C:\\D\\FLOWPLUG.DLL",
                                                  u"C:\\D\\" + recordedreports::Str(kcsModule)});
    DRIVER_INFO_3W info{};
    info.cVersion = 3;
    info.pName = driver.data();
    info.pDriverPath = path.data();
    info.pDependentFiles = list.data();
    EXPECT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
    std::u16string printer = u"Command printer", port = u"LPT1:";
    PRINTER_INFO_2W printerInfo{};
    printerInfo.pPrinterName = printer.data();
    printerInfo.pPortName = port.data();
    printerInfo.pDriverName = driver.data();
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&printerInfo));
    if (h == nullptr) return nullptr;
    m_vhPrinters.push_back(h);
    BYTE abBase[8] = {};
    for (int i = 0; i < 8; ++i) abBase[i] = BYTE((msdevmodetest::kPsColor & DRVCAP_BASE_DRIVER_MASK) >> (8 * i));
    SetPrinterDataExW(h, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abBase, sizeof(abBase));
    const std::u16string kPdl(u"postscript\0", 11), kColor(u"color\0", 6);
    SetPrinterDataExW(h, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)kPdl.data(), DWORD(kPdl.size() * 2));
    SetPrinterDataExW(h, u"PrinterDriverData", u"xColor", REG_SZ, (LPBYTE)kColor.data(), DWORD(kColor.size() * 2));
    return h;
  }
  static void ResetProductData() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  static void UseProduct(HMODULE hFlowplug, ProductData* pProduct) {
    auto pfn = workflowtest::TestExport<void (*)(ProductData*)>(hFlowplug, "TestWorkflowUseProduct");
    ASSERT_NE(nullptr, pfn);
    pfn(pProduct);
  }
  // The universal driver's product (a fallback-family product), whose PDL
  // command file has a PostScript "BeginStream" command, for the workflow.
  void UseUniversalProduct(HMODULE hFlowplug) {
    ResetProductData();
    ProductData::m_sTransientPath = CXString(u"C:\\PsCommandProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
        CXString(u"Ordan Ps Test"), CXString(u"CONTROLLERFAMILY=T;FAMPATH=UPD0;PDL=pdl.xml;"));
    m_apoProduct =
        std::make_unique<ProductData>(nullptr, CXString(u"Ps Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    std::string strFolder = recordedreports::Narrow(m_apoProduct->GetPublicDCPFolderPath(true).GetLpcwstr());
    ASSERT_EQ(0u, strFolder.rfind("C:\\", 0)) << strFolder;
    strFolder = m_oRoot.Root() + "/drive_c/" + strFolder.substr(3);
    std::replace(strFolder.begin(), strFolder.end(), '\\', '/');
    std::filesystem::create_directories(strFolder);
    std::ofstream(strFolder + "/pdl.xml")
        << "<FeatureSet><Description>BeginStream</Description><FeatureItem><Description></Description>"
           "<Instruction>%%ODQBeginStream\n</Instruction><PDLSet><PDL>PS</PDL></PDLSet></FeatureItem></FeatureSet>";
    UseProduct(hFlowplug, m_apoProduct.get());
  }
  void SetPsCommandAnswer(HRESULT hr) {
    auto pfn = workflowtest::TestExport<void (*)(HRESULT)>(m_hFlowplug, "TestWorkflowSetPsCommandAnswer");
    ASSERT_NE(nullptr, pfn);
    pfn(hr);
  }
  void SetPdevDevmode(const ByteBuffer& krbuf) {
    auto pfn = workflowtest::TestExport<void (*)(const BYTE*, DWORD)>(m_hFlowplug, "TestWorkflowSetPdevDevmode");
    ASSERT_NE(nullptr, pfn);
    pfn(krbuf.getLpbyte(), krbuf.getDword());
  }
  // The job's DEVMODE with a private part holding a job name, in the output
  // format given, stored as the PDEV's item 1.
  // A settings list given replaces the one with the job name.
  void StoreJobDevmode(LONG lOutputFormat, const AttributeBytesIndexedList* kpoSettings = nullptr) {
    CoreDriverDevmode oDm(CoreDriverKind::PostScript, 724, static_cast<WORD>(xdevmodebytes::kcbPart));
    const std::vector<uint8_t> kvPart = xdevmodebytes::Part({});
    std::copy(kvPart.begin(), kvPart.end(), oDm.CorePart() + oDm.CorePartSize());
    {
      XDevmode oXDm(oDm.Get());
      AttributeBytesIndexedList oList;
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME), AttributeBytesStringValue(CXString(u"Command job")));
      oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                        kpoSettings != nullptr ? *kpoSettings : oList);
    }
    // The core driver keeps the output format as a word of its part.
    oDm.SetCoreWord(124, lOutputFormat == DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_EPS ? 2 : 0);
    {
      XDevmode oXDm(oDm.Get());
      auto apoFeatures = MsFeatureManager::CreateMsFeatureManagerFromDevmode(m_hPrinter, oXDm, 3, nullptr, nullptr);
      EXPECT_EQ(lOutputFormat, apoFeatures->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_PS_OUTPUT_FORMAT));
    }
    ByteBuffer oBytes;
    oBytes.appendLpbyte(reinterpret_cast<const BYTE*>(oDm.Get()), static_cast<DWORD>(oDm.Size()));
    m_oPdev.SetItem(XOemPdev::kJobSettingsItem, oBytes);
    // The model's validation at the start of the stream keeps the output
    // format to the printer's own; the workflow hands the job's back.
    SetPdevDevmode(oBytes);
  }
  HRESULT Command(DWORD dwIndex, DWORD& rdwResult) {
    rdwResult = 12345;
    return m_poRenPs->Command(&m_oDevobj, dwIndex, nullptr, 0, &rdwResult);
  }

  HANDLE m_hPrinter = nullptr;
  HMODULE m_hFlowplug = nullptr;
  std::unique_ptr<ProductData> m_apoProduct;
  RenPs* m_poRenPs = nullptr;
  SpoolRecorder m_oSpool;
  XOemPdevPs m_oPdev;
  DEVOBJ m_oDevobj{};
};

TEST_F(OemRenderCommandTest, AnEpsJobGetsNoInsertionItemsAndNoTicketButItsBeginStream) {
  UseUniversalProduct(m_hFlowplug);
  m_oPdev.m_pProductData = m_apoProduct.get();
  StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_EPS);
  DWORD dwResult = 0;
  for (DWORD dwPoint : {DWORD(PSINJECT_BEGINSTREAM), DWORD(PSINJECT_PSADOBE), DWORD(PSINJECT_BEGINSETUP),
                        DWORD(PSINJECT_BEGINPAGESETUP), DWORD(PSINJECT_EOF)}) {
    EXPECT_EQ(S_OK, Command(dwPoint, dwResult)) << dwPoint;
  }
  EXPECT_EQ(XPdlInsertionData::NOLIST, m_oPdev.m_oPdlInsertionData.m_eState);
  EXPECT_TRUE(m_oPdev.m_oPdlInsertionData.m_lstItems.empty());
  EXPECT_EQ(std::string::npos, m_oSpool.m_str.find("ODQbegin")) << m_oSpool.m_str;
  EXPECT_EQ(std::string::npos, m_oSpool.m_str.find("@PJL")) << m_oSpool.m_str;
  EXPECT_EQ(std::string::npos, m_oSpool.m_str.find("<?xml")) << m_oSpool.m_str;
  EXPECT_EQ("%%ODQBeginStream\n", m_oSpool.m_str);
}

TEST_F(OemRenderCommandTest, OnlyTheStreamStartPutsTheQueueBackToClientSideRendering) {
  UseUniversalProduct(m_hFlowplug);
  m_oPdev.m_pProductData = m_apoProduct.get();
  StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_EPS);
  const auto SetAndRun = [&](DWORD dwPoint) {
    DWORD dwSetting = 1, dwType = 0, cb = 0, dwResult = 0;
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"EmfDespoolingSetting", REG_DWORD,
                      reinterpret_cast<LPBYTE>(&dwSetting), sizeof(dwSetting));
    EXPECT_EQ(S_OK, Command(dwPoint, dwResult));
    GetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"EmfDespoolingSetting", &dwType,
                      reinterpret_cast<LPBYTE>(&dwSetting), sizeof(dwSetting), &cb);
    return dwSetting;
  };
  EXPECT_EQ(SetAndRun(PSINJECT_BEGINSETUP), 1u);
  EXPECT_EQ(SetAndRun(PSINJECT_BEGINSTREAM), 0u);
}

TEST_F(OemRenderCommandTest, AWorkflowAnsweringItselfSuppressesAllOutputOfThePoint) {
  StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED);
  SetPsCommandAnswer(S_OK);
  DWORD dwResult = 0;
  for (DWORD dwPoint : {DWORD(PSINJECT_BEGINSTREAM), DWORD(PSINJECT_BEGINSETUP), DWORD(PSINJECT_ENDPAGESETUP),
                        DWORD(PSINJECT_ENDSTREAM)}) {
    m_oPdev.SetLongItem(5, 1);
    EXPECT_EQ(S_OK, Command(dwPoint, dwResult)) << dwPoint;
    EXPECT_EQ(DWORD(ERROR_NOT_SUPPORTED), dwResult) << dwPoint;
  }
  EXPECT_EQ(0, m_oSpool.m_cWrites) << m_oSpool.m_str;
  EXPECT_EQ(XPdlInsertionData::NOLIST, m_oPdev.m_oPdlInsertionData.m_eState);
  // Another answer is the call's result.
  SetPsCommandAnswer(E_FAIL);
  EXPECT_EQ(E_FAIL, Command(PSINJECT_BEGINSETUP, dwResult));
  EXPECT_EQ(0, m_oSpool.m_cWrites);
}

TEST_F(OemRenderCommandTest, EndOfStreamWritesTheEndOfJobByteOnceForARedirectedJob) {
  StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED);
  struct Case {
    bool fRedirected;
    bool fByteWrittenBefore;
    size_t cBytes;
    // The JPEG filter sends the byte after its last page data instead.
    bool fJpegFilter = false;
  };
  for (const Case& k : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}, Case{true, false, 0, true}}) {
    XOemPdevPs oPdev;
    ByteBuffer oDevmode;
    m_oPdev.GetItem(1, oDevmode);
    oPdev.SetItem(1, oDevmode);
    oPdev.m_pOemDriverPS = &m_oSpool;
    if (k.fRedirected) oPdev.SetLongItem(5, 1);
    if (k.fByteWrittenBefore) oPdev.SetLongItem(9, 1);
    if (k.fJpegFilter) oPdev.m_oJpeg.SetUp(m_poRenPs, true, false, 11031);
    m_oDevobj.pdevOEM = &oPdev;
    m_oSpool.m_str.clear();
    DWORD dwResult = 0;
    EXPECT_EQ(S_OK, Command(PSINJECT_ENDSTREAM, dwResult));
    EXPECT_EQ(S_OK, Command(PSINJECT_ENDSTREAM, dwResult));
    const size_t kcEnd = std::count(m_oSpool.m_str.begin(), m_oSpool.m_str.end(), '\x04');
    EXPECT_EQ(k.cBytes, kcEnd) << k.fRedirected << k.fByteWrittenBefore << k.fJpegFilter;
    ByteBuffer oItem;
    EXPECT_EQ(k.fRedirected && (k.fByteWrittenBefore || !k.fJpegFilter), oPdev.GetItem(9, oItem));
    m_oDevobj.pdevOEM = &m_oPdev;
  }
}

// The document set-up starts with the fit-to-page initialisation when the
// prolog carried the fit-to-page procset, and only for a job that takes
// device commands.
TEST_F(OemRenderCommandTest, TheDocumentSetUpInitialisesFitToPageAfterItsProcset) {
  struct Case {
    LONG lOutputFormat;
    bool fProcsetSent;
    size_t cCalls;
  };
  for (const Case& k : {Case{DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED, true, 1}, Case{DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED, false, 0},
                        Case{DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_EPS, true, 0}}) {
    StoreJobDevmode(k.lOutputFormat);
    if (k.fProcsetSent) m_oPdev.SetLongItem(18, 1);
    m_oSpool.m_str.clear();
    DWORD dwResult = 0;
    EXPECT_EQ(S_OK, Command(PSINJECT_BEGINSETUP, dwResult));
    size_t n = 0;
    for (size_t pos = m_oSpool.m_str.find("%ODQFitToPageInit\r\n/OdqRvkFtpInit where {pop ");
         pos != std::string::npos; pos = m_oSpool.m_str.find("%ODQFitToPageInit", pos + 1))
      ++n;
    EXPECT_EQ(k.cCalls, n) << k.lOutputFormat << k.fProcsetSent << "\n" << m_oSpool.m_str;
    EXPECT_EQ(0u, dwResult);
    m_oPdev.ClearItems();
  }
}

// The prolog's start sends the fit-to-page procset when the job scales to
// its output paper, and marks the job for the page calls (item 18); a job
// that does not, or a side job, gets neither. Ghostscript runs the procset:
// an A4 page fitted to A5 paper comes out A5, its drawing scaled into it.
TEST_F(OemRenderCommandTest, ThePrologStartSendsTheFitToPageProcsetThatGhostscriptRuns) {
  struct Case {
    const char* pszName;
    LONG lFitForce;
    LONG lSideJob;
    bool fProcset;
  };
  const std::string kstrProcsetStart = "%%BeginResource: procset OdqRvkFtp";
  std::string strProcset;
  for (const Case& kc : {Case{"auto scale", 7260, 0, true}, Case{"no scale", 7261, 0, false},
                         Case{"a side job", 7260, 1, false}}) {
    SCOPED_TRACE(kc.pszName);
    AttributeBytesIndexedList oSettings;
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME), AttributeBytesStringValue(CXString(u"Fit job")));
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FIT_FORCE_TO_PAGE),
                                AttributeBytesOptionValue(AttributeBytesValueId(kc.lFitForce)));
    StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED, &oSettings);
    if (kc.lSideJob != 0) m_oPdev.SetLongItem(11, kc.lSideJob);
    m_oSpool.m_str.clear();
    DWORD dwResult = 12345;
    EXPECT_EQ(S_OK, Command(PSINJECT_BEGINPROLOG, dwResult));
    EXPECT_EQ(0u, dwResult);
    LONG lItem = 0;
    EXPECT_EQ(kc.fProcset, m_oPdev.GetLongItem(18, lItem) && lItem == 1);
    EXPECT_EQ(kc.fProcset, m_oSpool.m_str.find(kstrProcsetStart) != std::string::npos) << m_oSpool.m_str;
    if (kc.fProcset) strProcset = m_oSpool.m_str.substr(m_oSpool.m_str.find(kstrProcsetStart));
    m_oPdev.ClearItems();
  }
  ASSERT_FALSE(strProcset.empty());
  EXPECT_EQ(std::string::npos, strProcset.find('\0'));
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  // A black frame over the whole A4 page, fitted to A5 and anchored top left.
  const std::string kstrJob = "%!PS-Adobe-3.0\n" + strProcset +
                              "\n%ODQFitToPageInit\n/OdqRvkFtpInit where {pop 420 595 0 0 0 0 0 false false false -1 1 "
                              "OdqRvkFtpInit} if\n<< /PageSize [595 842] >> setpagedevice\n"
                              "/OdqRvkFtpPage where {pop OdqRvkFtpPage} if\n"
                              "0 setgray 0 0 595 842 rectfill showpage\n";
  const std::vector<std::filesystem::path> kvPages =
      pjlpostscriptjob::Render(kstrJob, std::filesystem::path(m_oRoot.Root()) / "gs-fit");
  ASSERT_EQ(1u, kvPages.size()) << kstrJob;
  const pjlpostscriptjob::PngSize koSize = pjlpostscriptjob::ReadPngSize(kvPages[0]);
  EXPECT_EQ(420u, koSize.uWidth);
  EXPECT_EQ(595u, koSize.uHeight);
  // Scaled by 420/595 the frame covers the whole width and 594 of the 595 points.
  const std::vector<double> kvBlack = [&] {
    const std::filesystem::path kFile = std::filesystem::path(m_oRoot.Root()) / "gs-fit" / "fit.ps";
    std::ofstream(kFile, std::ios::binary | std::ios::trunc) << kstrJob;
    std::vector<double> v;
    const std::string kstrCommand = std::string(pjlpostscriptjob::kGhostscript) +
                                    " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=inkcov -o - " + kFile.string() +
                                    " 2>/dev/null";
    if (FILE* pf = popen(kstrCommand.c_str(), "r")) {
      double dC = 0, dM = 0, dY = 0, dK = 0;
      char acRest[64];
      while (std::fscanf(pf, "%lf %lf %lf %lf %63s OK\n", &dC, &dM, &dY, &dK, acRest) == 5) v.push_back(dK);
      pclose(pf);
    }
    return v;
  }();
  ASSERT_EQ(1u, kvBlack.size());
  EXPECT_GT(kvBlack[0], 0.98);
}

TEST_F(OemRenderCommandTest, PointsOutsideThePlatformsAreNotImplemented) {
  StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED);
  struct Case {
    DWORD dwPoint;
    HRESULT hr;
    DWORD dwResult;
  };
  for (const Case& k : {Case{0, E_NOTIMPL, ERROR_NOT_SUPPORTED}, Case{22, E_NOTIMPL, ERROR_NOT_SUPPORTED},
                        Case{150, E_NOTIMPL, ERROR_NOT_SUPPORTED}, Case{PSINJECT_BEGINSETUP, S_OK, ERROR_SUCCESS},
                        Case{PSINJECT_SHOWPAGE, S_OK, ERROR_SUCCESS}, Case{PSINJECT_PAGETRAILER, S_OK,
                                                                           ERROR_NOT_SUPPORTED}}) {
    DWORD dwResult = 0;
    EXPECT_EQ(k.hr, Command(k.dwPoint, dwResult)) << k.dwPoint;
    EXPECT_EQ(k.dwResult, dwResult) << k.dwPoint;
  }
}

TEST_F(OemRenderCommandTest, AnInvalidPrinterHandleEndsTheCallWithNothingWritten) {
  StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED);
  m_oDevobj.hPrinter = reinterpret_cast<HANDLE>(0x1234);
  DWORD dwResult = 0;
  EXPECT_EQ(S_OK, Command(PSINJECT_BEGINSETUP, dwResult));
  EXPECT_EQ(DWORD(ERROR_NOT_SUPPORTED), dwResult);
  EXPECT_EQ(0, m_oSpool.m_cWrites);
  EXPECT_GE(recordedreports::CountReports(u"pdevobj->hPrinter is unexpectedly"), 1u);
}

TEST_F(OemRenderCommandTest, PageLevelItemsOfLaterPagesFollowTheMixedSizeGuardUnlessOneUp) {
  struct Case {
    WORD wNupWord;  // the core driver's N-up word: 0 one page per sheet, 1 more
    DWORD dwPage;
    int32_t iFeature;
    bool fGuard;
  };
  for (const Case& k : {Case{1, 2, DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE, true}, Case{1, 2, 193, true},
                        Case{1, 1, 193, false}, Case{1, 2, 77, false}, Case{0, 2, 193, false}}) {
    StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED);
    ByteBuffer oBytes;
    m_oPdev.GetItem(1, oBytes);
    reinterpret_cast<WORD*>(oBytes.getLpbyte() + sizeof(DEVMODEW) + 136)[0] = k.wNupWord;
    m_oPdev.SetItem(1, oBytes);
    SetPdevDevmode(oBytes);
    // A built list with one page-level item for every set-up.
    XPdlInsertionData& roList = m_oPdev.m_oPdlInsertionData;
    roList = XPdlInsertionData();
    roList.StartUpdate();
    PdlInsertion oItem;
    oItem.iFeatUniqueId = k.iFeature;
    oItem.bbData = ByteBuffer(reinterpret_cast<const BYTE*>("%item\n"), 6);
    oItem.dwInsertionPoint = PDLINSERT_ANYSETUP;
    oItem.eMode = PdlInsertion::PDLMODE_EVERY_PAGE;
    roList.AddOrUpdateItem(oItem);
    roList.UpdateDone();
    m_oPdev.m_lJobPageCount = static_cast<LONG>(k.dwPage);
    m_oSpool.m_str.clear();
    DWORD dwResult = 0;
    EXPECT_EQ(S_OK, Command(PSINJECT_BEGINSETUP, dwResult));
    EXPECT_EQ(DWORD(ERROR_SUCCESS), dwResult);
    const std::string kstrGuard = "\r\n%%OdqMixedSizeNup\r\n";
    EXPECT_EQ(k.fGuard, m_oSpool.m_str.rfind(kstrGuard, 0) == 0) << k.wNupWord << " " << k.dwPage << " " << k.iFeature
                                                                 << ": " << m_oSpool.m_str;
    EXPECT_NE(std::string::npos, m_oSpool.m_str.find("%item\n"));
  }
}

// The points' working copy of the job's DEVMODE: a write into it at one
// point (here through the services the workflow was handed) or another
// DEVMODE handed by the workflow is not what the next point answers from;
// the job's DEVMODE as handed is. The N-up word shows which one answered:
// a page-level item of a later page is guarded unless one page a sheet.
namespace {
WORD g_wWriteNupWord = 0xffff;  // what the hook writes into the working copy (none)
void WriteNupIntoWorkingCopy(DEVMODEW* pDm) {
  if (pDm != nullptr && g_wWriteNupWord != 0xffff)
    reinterpret_cast<WORD*>(reinterpret_cast<BYTE*>(pDm) + sizeof(DEVMODEW) + 136)[0] = g_wWriteNupWord;
}
}  // namespace

TEST_F(OemRenderCommandTest, EachPointAnswersFromTheJobsDevmodeNotWhatAnEarlierPointWroteIntoItsCopy) {
  struct Case {
    WORD wJobNup;        // the job's N-up word at the first point
    WORD wWritten;       // written into the working copy before the second point (0xffff: nothing)
    WORD wHandedLater;   // the workflow's DEVMODE from the second point on (0xffff: the same)
    bool fGuardSecond;
    bool fStreamStarted = false;
  };
  UseUniversalProduct(m_hFlowplug);
  auto pfnHook = workflowtest::TestExport<void (*)(void (*)(DEVMODEW*))>(m_hFlowplug, "TestWorkflowOnPsCommand");
  ASSERT_NE(nullptr, pfnHook);
  for (const Case& k : {Case{1, 0, 0xffff, true}, Case{0, 1, 0xffff, false}, Case{1, 0xffff, 0xffff, true},
                        Case{1, 0xffff, 0, false}, Case{0, 0xffff, 1, true}, Case{1, 1, 0, false},
                        Case{1, 0, 0xffff, true, true}, Case{0, 1, 0xffff, false, true},
                        Case{1, 0xffff, 0, false, true}, Case{0, 0xffff, 1, true, true}}) {
    StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED);
    ByteBuffer oBytes;
    m_oPdev.GetItem(1, oBytes);
    WORD* pwNup = reinterpret_cast<WORD*>(oBytes.getLpbyte() + sizeof(DEVMODEW) + 136);
    *pwNup = k.wJobNup;
    m_oPdev.SetItem(1, oBytes);
    SetPdevDevmode(oBytes);
    // After the start of the stream the points also re-apply its document attributes.
    if (k.fStreamStarted) {
      m_oPdev.m_pProductData = m_apoProduct.get();
      DWORD dwStart = 0;
      EXPECT_EQ(S_OK, Command(PSINJECT_BEGINSTREAM, dwStart));
    }
    m_oPdev.m_lJobPageCount = 2;
    // A set-up of a later page with a built list of one page-level item: whether it was guarded.
    const auto guardedSetup = [&] {
      XPdlInsertionData& roList = m_oPdev.m_oPdlInsertionData;
      roList = XPdlInsertionData();
      roList.StartUpdate();
      PdlInsertion oItem;
      oItem.iFeatUniqueId = DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE;
      oItem.bbData = ByteBuffer(reinterpret_cast<const BYTE*>("%item\n"), 6);
      oItem.dwInsertionPoint = PDLINSERT_ANYSETUP;
      oItem.eMode = PdlInsertion::PDLMODE_EVERY_PAGE;
      roList.AddOrUpdateItem(oItem);
      roList.UpdateDone();
      m_oSpool.m_str.clear();
      DWORD dwResult = 0;
      EXPECT_EQ(S_OK, Command(PSINJECT_BEGINSETUP, dwResult));
      EXPECT_NE(std::string::npos, m_oSpool.m_str.find("%item\n")) << m_oSpool.m_str;
      return m_oSpool.m_str.rfind("\r\n%%OdqMixedSizeNup\r\n", 0) == 0;
    };
    g_wWriteNupWord = 0xffff;
    pfnHook(&WriteNupIntoWorkingCopy);
    EXPECT_EQ(k.wJobNup != 0, guardedSetup());
    // The second point, after the write or the change.
    g_wWriteNupWord = k.wWritten;
    if (k.wHandedLater != 0xffff) {
      *pwNup = k.wHandedLater;
      SetPdevDevmode(oBytes);
    }
    EXPECT_EQ(k.fGuardSecond, guardedSetup())
        << k.wJobNup << " " << k.wWritten << " " << k.wHandedLater << " " << k.fStreamStarted;
    // The third, with nothing written: the second's answer stands.
    g_wWriteNupWord = 0xffff;
    EXPECT_EQ(k.fGuardSecond, guardedSetup())
        << k.wJobNup << " " << k.wWritten << " " << k.wHandedLater << " " << k.fStreamStarted;
    pfnHook(nullptr);
  }
}

// A damaged collection in the job's settings throws while the insertion code
// initialises: the call goes on, the failure is reported and the list is
// completed as it was, ready for the next point.
TEST_F(OemRenderCommandTest, ADamagedCollectionLeavesTheInsertionListBuiltAsItWas) {
  static const unsigned char kabState[] = {
      0x41, 0x42, 0x49, 0x4c, 0x41, 0x42, 0x52, 0x4c, 0x02, 0x24, 0x00, 0x00, 0x00, 0x02, 0x00, 0x04, 0xdc, 0x1e, 0x00,
      0x58, 0x02, 0x39, 0x00, 0x00, 0x00, 0x02, 0x00, 0x04, 0xdb, 0x20, 0x00, 0x00, 0x02, 0x8f, 0x00, 0x00, 0x00, 0x02,
      0x00, 0x04, 0xc7, 0x17, 0x00, 0x00, 0x02, 0xca, 0x00, 0x00, 0x00, 0x0b, 0x00, 0x01, 0x35, 0x00, 0x00, 0x00, 0x41,
      0x42, 0x52, 0x4c, 0x02, 0xcb, 0x00, 0x00, 0x00, 0x0b, 0x00, 0x01, 0x25, 0x00, 0x00, 0x00, 0x41, 0x42, 0x52, 0x4c,
      0x06, 0x00, 0x00, 0x00, 0x00, 0x0b, 0x00, 0x01, 0x15, 0x04, 0x00, 0x00, 0x41, 0x42, 0x52, 0x4c, 0x02, 0x41, 0x00,
      0x00, 0x00, 0x04, 0x00, 0x04, 0x00, 0x73, 0x00, 0x22, 0x00, 0x0d, 0x00, 0x0a, 0x00, 0x02, 0xa1, 0x02, 0x00, 0x00,
      0x02, 0x00, 0x04, 0xc7, 0x17, 0x00, 0x00};
  const AttributeBytesIndexedList koDamaged(ByteBuffer(kabState, sizeof kabState));
  StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED, &koDamaged);
  // An item of an earlier build, due at every set-up.
  XPdlInsertionData& roList = m_oPdev.m_oPdlInsertionData;
  roList.StartUpdate();
  PdlInsertion oItem;
  oItem.iFeatUniqueId = 77;
  oItem.bbData = ByteBuffer(reinterpret_cast<const BYTE*>("%earlier\n"), 9);
  oItem.dwInsertionPoint = PDLINSERT_ANYSETUP;
  oItem.eMode = PdlInsertion::PDLMODE_EVERY_PAGE;
  roList.AddOrUpdateItem(oItem);
  roList.UpdateDone();
  roList.m_eState = XPdlInsertionData::LISTSTALE;  // a build is due
  recordedreports::ClearReports();
  DWORD dwResult = 0;
  EXPECT_EQ(S_OK, Command(PSINJECT_BEGINSETUP, dwResult));
  EXPECT_EQ(roList.m_eState, XPdlInsertionData::LISTBUILT);
  ASSERT_EQ(roList.m_lstItems.size(), 1u);
  EXPECT_EQ(roList.m_lstItems.front().iFeatUniqueId, 77);
  EXPECT_EQ(recordedreports::CountReports(u"RenPs::BuildInsertionList"), 1u);
  EXPECT_NE(m_oSpool.m_str.find("%earlier\n"), std::string::npos) << m_oSpool.m_str;
}

// A job of the universal driver's product printed by the core PostScript
// driver's stand-in, with the module loaded as the core driver loads it.
class OemRenderUniversalJobTest : public OemRenderCommandTest {
 protected:
  void SetUp() override {
    OemRenderCommandTest::SetUp();
    const std::string kstrFolder = m_oRoot.Root() + "/drive_c/drivers/ordan";
    std::filesystem::create_directories(kstrFolder);
    std::filesystem::copy_file(TestProgramFolder() + "/inkpath.dll", kstrFolder + "/inkpath.dll");
    // Its resources (the procsets) travel beside it.
    std::filesystem::copy_file(TestProgramFolder() + "/inkpath.dll.rsrc", kstrFolder + "/inkpath.dll.rsrc");
    // The module binds the workflow library beside itself.
    std::filesystem::copy_file(TestProgramFolder() + "/ticketsvc-modules/exports/flowplug.dll",
                               kstrFolder + "/flowplug.dll");
    m_hDriverFlowplug = LoadLibraryExW(kszDriverFlowplug, nullptr, 0);
    ASSERT_NE(nullptr, m_hDriverFlowplug);
    UseUniversalProduct(m_hDriverFlowplug);
  }
  void TearDown() override {
    UseProduct(m_hDriverFlowplug, nullptr);
    if (m_hDriverFlowplug != nullptr) {
      auto pfnDevmode = workflowtest::TestExport<void (*)(const BYTE*, DWORD)>(m_hDriverFlowplug, "TestWorkflowSetPdevDevmode");
      if (pfnDevmode != nullptr) pfnDevmode(nullptr, 0);
      FreeLibrary(m_hDriverFlowplug);
    }
    OemRenderCommandTest::TearDown();
  }
  // The job's DEVMODE (the speed job, with the settings given) stored in the
  // PDEV and handed to the workflow as the job's own; its bytes in rvDevmode.
  void HandJobDevmodeToWorkflow(std::vector<BYTE>& rvDevmode, const AttributeBytesIndexedList* kpoSettings = nullptr) {
    StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED, kpoSettings);
    ByteBuffer oDevmodeBytes;
    m_oPdev.GetItem(1, oDevmodeBytes);
    auto pfnDevmode =
        workflowtest::TestExport<void (*)(const BYTE*, DWORD)>(m_hDriverFlowplug, "TestWorkflowSetPdevDevmode");
    ASSERT_NE(nullptr, pfnDevmode);
    pfnDevmode(oDevmodeBytes.getLpbyte(), oDevmodeBytes.getDword());
    rvDevmode.assign(oDevmodeBytes.getLpbyte(), oDevmodeBytes.getLpbyte() + oDevmodeBytes.getDword());
  }
  static constexpr const char16_t* kszDriverFlowplug = u"C:\\drivers\\ordan\\flowplug.dll";
  HMODULE m_hDriverFlowplug = nullptr;
};

TEST_F(OemRenderUniversalJobTest, ATwoPageJobIsFramedByPjlAndRendersTwoA4Pages) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  std::vector<BYTE> vDevmode;
  ASSERT_NO_FATAL_FAILURE(HandJobDevmodeToWorkflow(vDevmode));
  CoreDriverPs oCore;
  ASSERT_TRUE(oCore.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
  ASSERT_EQ(S_OK, oCore.StartPlugin(u"Command printer"));
  ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data())));
  ASSERT_TRUE(oCore.PrintJob(u"Two pages", 0, 2));
  EXPECT_FALSE(oCore.SpoolWriteFailed());
  ASSERT_NE(0u, oCore.SpoolJobId());
  // The spooler's job holds what the core driver wrote, in order.
  std::vector<BYTE> vSpooled;
  ASSERT_TRUE(plat::ReadJobData(oCore.SpoolJobId(), &vSpooled));
  EXPECT_EQ(oCore.Output(), vSpooled);
  JOB_INFO_2W* pInfo = nullptr;
  std::vector<BYTE> vInfo(4096);
  DWORD cbNeeded = 0;
  ASSERT_TRUE(GetJobW(m_hPrinter, oCore.SpoolJobId(), 2, vInfo.data(), static_cast<DWORD>(vInfo.size()), &cbNeeded));
  pInfo = reinterpret_cast<JOB_INFO_2W*>(vInfo.data());
  EXPECT_EQ(2u, pInfo->TotalPages);
  EXPECT_EQ(vSpooled.size(), pInfo->Size);

  const std::string kstrJob(vSpooled.begin(), vSpooled.end());
  const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(kstrJob);
  EXPECT_TRUE(koJob.fFramed) << kstrJob;
  ASSERT_GE(koJob.vPjlLines.size(), 3u) << kstrJob;
  // The document name the job started with names the PJL job.
  EXPECT_EQ("@PJL JOB NAME = \"Two pages\"", koJob.vPjlLines.front());
  EXPECT_EQ("@PJL ENTER LANGUAGE = POSTSCRIPT", koJob.vPjlLines[koJob.vPjlLines.size() - 2]);
  EXPECT_EQ("@PJL EOJ", koJob.vPjlLines.back());
  // The application's page injections are in the job.
  EXPECT_NE(std::string::npos, koJob.strPostScript.find("%%ODQInjectedPage: 2\n"));
  // The opening marker, then the product's own start of the stream.
  EXPECT_NE(std::string::npos, koJob.strPostScript.find("%!PS\n%%ODQbegin\n%%ODQBeginStream\n%!PS-Adobe-3.0\n"))
      << koJob.strPostScript;
  const std::filesystem::path kDir = std::filesystem::path(m_oRoot.Root()) / "gs";
  const std::vector<std::filesystem::path> kvPages = pjlpostscriptjob::Render(koJob.strPostScript, kDir);
  ASSERT_EQ(2u, kvPages.size()) << koJob.strPostScript;
  for (const auto& krPage : kvPages) {
    const pjlpostscriptjob::PngSize koSize = pjlpostscriptjob::ReadPngSize(krPage);
    EXPECT_EQ(595u, koSize.uWidth);
    EXPECT_EQ(842u, koSize.uHeight);
  }
  EXPECT_EQ(S_OK, oCore.DisablePdev());
  oCore.Unload();
}

// A job whose plug-in failed its work at an injection point (here memory
// ran out in it) is not delivered without what the point owed it (its
// ticket at the stream's start, a page's items): every later write fails,
// and the core driver aborts the document; a job whose points work prints.
TEST_F(OemRenderUniversalJobTest, AJobWhosePointFailedIsAbortedNotDeliveredWithoutIt) {
  std::vector<BYTE> vDevmode;
  ASSERT_NO_FATAL_FAILURE(HandJobDevmodeToWorkflow(vDevmode));
  auto pfnAnswer = workflowtest::TestExport<void (*)(HRESULT)>(m_hDriverFlowplug, "TestWorkflowSetPsCommandAnswer");
  ASSERT_NE(nullptr, pfnAnswer);
  for (const HRESULT khrAnswer : {E_NOTIMPL, E_OUTOFMEMORY}) {
    SCOPED_TRACE(khrAnswer);
    pfnAnswer(khrAnswer);
    CoreDriverPs oCore;
    ASSERT_TRUE(oCore.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
    ASSERT_EQ(S_OK, oCore.StartPlugin(u"Command printer"));
    ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data())));
    const bool kfPrinted = oCore.PrintJob(u"A page", 0, 1);
    pfnAnswer(E_NOTIMPL);
    std::vector<BYTE> vSpooled;
    const bool kfDelivered = oCore.SpoolJobId() != 0 && plat::ReadJobData(oCore.SpoolJobId(), &vSpooled);
    EXPECT_EQ(khrAnswer == E_NOTIMPL, kfPrinted);
    EXPECT_EQ(khrAnswer == E_NOTIMPL, kfDelivered);
    EXPECT_EQ(khrAnswer != E_NOTIMPL, oCore.SpoolWriteFailed());
    EXPECT_EQ(S_OK, oCore.DisablePdev());
    oCore.Unload();
  }
}

// A job whose PDEV was made while the printer's workflow could not be bound
// (its data rewritten meanwhile by another process) has no product data when
// the workflow binds at the start of the stream, nor when it binds not at
// all: the job is refused with the driver's one message, its writes fail and
// nothing is delivered, where it was delivered without its ticket or
// envelope and with no word (or, a ticket's rules run, ended by a signal in
// them). A job bound from its start prints and says nothing.
TEST_F(OemRenderUniversalJobTest, AJobWithoutProductDataAtItsFirstPageIsRefusedInOneMessage) {
  // The UI plug-in beside the module builds the job's model at the start of
  // the stream, so that the ticket's rules run.
  std::filesystem::copy_file(TestProgramFolder() + "/dlgplug.dll",
                             m_oRoot.Root() + "/drive_c/drivers/ordan/dlgplug.dll");
  // The system's English texts as the printer's language package, under a
  // package name of its own: a library once loaded by a path is kept by the
  // process, and other tests' texts stand at the usual one.
  const std::u16string kstrPackage(u"R\0", 2);
  ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xResDll", REG_SZ,
                                             (LPBYTE)kstrPackage.data(), DWORD(kstrPackage.size() * 2)));
  const std::filesystem::path kTexts =
      plat::ToHostPath((TextResourceLoader::GetLanguageDataFolderPath() + u"\\en-us\\stextpack.dll").GetLpcwstr());
  std::filesystem::create_directories(kTexts.parent_path());
  std::filesystem::copy_file(TestProgramFolder() + "/Ordan/Language Data/V5.0/en-us/textpack.dll", kTexts);
  ASSERT_EQ(recordedreports::Str(TextResourceLoader::GenerateTextDllFilePath(m_hPrinter)),
            recordedreports::Str(TextResourceLoader::GetLanguageDataFolderPath()) + u"\\en-us\\stextpack.dll");
  std::vector<BYTE> vDevmode;
  ASSERT_NO_FATAL_FAILURE(HandJobDevmodeToWorkflow(vDevmode));
  auto pfnFail = workflowtest::TestExport<void (*)(int)>(m_hDriverFlowplug, "TestWorkflowFailCreation");
  ASSERT_NE(nullptr, pfnFail);
  ordantest::SaidMessageBoxes oSaid(IDOK);
  std::vector<std::u16string>& vBoxes = oSaid.vSaid;
  const struct {
    const char* pszName;
    bool fBoundAtStart, fBoundByFirstPage;
  } kaCases[] = {{"bound only by the first page", false, true},
                 {"never bound", false, false},
                 {"bound from the start", true, true}};
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszName);
    vBoxes.clear();
    CoreDriverPs oCore;
    ASSERT_TRUE(oCore.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
    ASSERT_EQ(S_OK, oCore.StartPlugin(u"Command printer"));
    pfnFail(k.fBoundAtStart ? 0 : 1);
    const HRESULT khrEnable = oCore.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data()));
    pfnFail(k.fBoundByFirstPage ? 0 : 1);
    ASSERT_EQ(S_OK, khrEnable);
    const bool kfPrinted = oCore.PrintJob(u"A page", 0, 1);
    pfnFail(0);
    std::vector<BYTE> vSpooled;
    const bool kfDelivered = oCore.SpoolJobId() != 0 && plat::ReadJobData(oCore.SpoolJobId(), &vSpooled);
    EXPECT_EQ(k.fBoundAtStart, kfPrinted);
    EXPECT_EQ(k.fBoundAtStart, kfDelivered);
    EXPECT_EQ(!k.fBoundAtStart, oCore.SpoolWriteFailed());
    if (k.fBoundAtStart) {
      EXPECT_TRUE(vBoxes.empty());
    } else {
      EXPECT_EQ(std::vector<std::u16string>{u"Ordan Printer Driver: The job was not sent. The printer's data could "
                                            u"not be read."},
                vBoxes);
    }
    EXPECT_EQ(S_OK, oCore.DisablePdev());
    oCore.Unload();
  }
  oSaid.End();
}

// The job's settings are made once for its document: the later pages of a
// job read no more of the printer than its first one did; printing the
// same job again, a new document, reads it again.
TEST_F(OemRenderUniversalJobTest, LaterPagesOfAJobReadThePrinterNoMoreThanTheFirst) {
  std::vector<BYTE> vDevmode;
  ASSERT_NO_FATAL_FAILURE(HandJobDevmodeToWorkflow(vDevmode));
  CoreDriverPs oCore;
  ASSERT_TRUE(oCore.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
  ASSERT_EQ(S_OK, oCore.StartPlugin(u"Command printer"));
  ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data())));
  const auto reads = [] {
    return SpoolerSeamCallCount("GetPrinterW") + SpoolerSeamCallCount("GetPrinterDriverW") +
           SpoolerSeamCallCount("GetPrinterDataExW") + SpoolerSeamCallCount("DeviceCapabilitiesW");
  };
  const auto jobReads = [&](unsigned uPages) {
    SpoolerSeamReset();
    EXPECT_TRUE(oCore.PrintJob(u"Pages", 0, uPages));
    return reads();
  };
  const DWORD kdwOnePage = jobReads(1);
  const DWORD kdwElevenPages = jobReads(11);
  EXPECT_GT(kdwOnePage, 0u);
  // Ten pages more read less than half what the first page read (settings
  // made anew at each of a page's points read some twenty times a page).
  // Signed: a later job may read less than the first (what a process reads
  // once), and an unsigned difference would wrap.
  EXPECT_LT(2 * (static_cast<LONG>(kdwElevenPages) - static_cast<LONG>(kdwOnePage)), static_cast<LONG>(kdwOnePage))
      << "one page " << kdwOnePage << " reads, eleven pages " << kdwElevenPages;
  EXPECT_EQ(S_OK, oCore.DisablePdev());
  oCore.Unload();
}

// A watermark macro of the watermark library's layout: the definition once,
// the per-page call (the parity word on the stack first), the closing part.
std::vector<BYTE> WatermarkMacro(DWORD dwFlags) {
  const std::string kstrPerPage = "pop OdqTestWm\n";
  const std::string kstrClosing = "% OdqTestWm end\n";
  const std::string kstrDefinition = "/OdqTestWm { gsave 0 0 1 setrgbcolor 100 100 200 200 rectfill grestore } def\n";
  std::vector<BYTE> v(32);
  const auto put = [&](size_t at, DWORD dw) { std::memcpy(v.data() + at, &dw, 4); };
  DWORD dwAt = 32;
  for (const auto& [kdwField, kstr] : {std::pair<DWORD, std::string>{8, kstrPerPage}, {16, kstrClosing},
                                       {24, kstrDefinition}}) {
    put(kdwField, dwAt);
    put(kdwField + 4, static_cast<DWORD>(kstr.size()));
    v.insert(v.end(), kstr.begin(), kstr.end());
    dwAt += static_cast<DWORD>(kstr.size());
  }
  put(0, static_cast<DWORD>(v.size()));
  put(4, dwFlags);
  return v;
}

// The cyan coverage of each page as Ghostscript's ink counter sees it.
std::vector<double> CyanPerPage(const std::string& krstrPostScript, const std::filesystem::path& krDir) {
  std::filesystem::create_directories(krDir);
  const std::filesystem::path kFile = krDir / "inkcov.ps";
  std::ofstream(kFile, std::ios::binary | std::ios::trunc) << krstrPostScript;
  const std::string kstrCommand = std::string(pjlpostscriptjob::kGhostscript) +
                                  " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=inkcov -o - " + kFile.string() + " 2>/dev/null";
  std::vector<double> v;
  if (FILE* pf = popen(kstrCommand.c_str(), "r")) {
    double dC = 0, dM = 0, dY = 0, dK = 0;
    char acRest[64];
    while (std::fscanf(pf, "%lf %lf %lf %lf %63s OK\n", &dC, &dM, &dY, &dK, acRest) == 5) v.push_back(dC);
    pclose(pf);
  }
  return v;
}

TEST_F(OemRenderUniversalJobTest, AWatermarkThatCameByEscapeInksItsPagesAndAFirstPageOnlyOneThePageOne) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  std::vector<BYTE> vJobDevmode;
  ASSERT_NO_FATAL_FAILURE(HandJobDevmodeToWorkflow(vJobDevmode));
  const struct {
    const char* pszName;
    DWORD dwFlags;
    bool fLate;
    std::vector<bool> vInked;
  } kCases[] = {
      {"under the page", 0x10, false, {true, true}},
      {"over the page", 0, false, {true, true}},
      {"first page only", 0x10 | 0x20, false, {true, false}},
      {"sent after the first page setup", 0x10, true, {true, true}},
  };
  int iCase = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    std::vector<BYTE> vDevmode = vJobDevmode;
    CoreDriverPs oCore;
    ASSERT_TRUE(oCore.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
    ASSERT_EQ(S_OK, oCore.StartPlugin(u"Command printer"));
    ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data())));
    std::vector<BYTE> vMacro = WatermarkMacro(c.dwFlags);
    BYTE bOut = 0x55;
    ASSERT_TRUE(oCore.StartDocument(u"Watermarked", nullptr));
    if (!c.fLate) {
      EXPECT_EQ(1u, oCore.Escape(0xF4357504u, static_cast<ULONG>(vMacro.size()), vMacro.data(), 1, &bOut));
      EXPECT_EQ(0, bOut);
    }
    for (int iPage = 1; iPage <= 2; ++iPage) {
      ASSERT_TRUE(oCore.StartPage());
      if (c.fLate && iPage == 1) {
        EXPECT_EQ(1u, oCore.Escape(0xF4357504u, static_cast<ULONG>(vMacro.size()), vMacro.data(), 0, nullptr));
      }
      ASSERT_TRUE(oCore.SendPage());
    }
    ASSERT_TRUE(oCore.EndDocument());
    std::vector<BYTE> vSpooled;
    ASSERT_TRUE(plat::ReadJobData(oCore.SpoolJobId(), &vSpooled));
    const std::string kstrJob(vSpooled.begin(), vSpooled.end());
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(kstrJob);
    // Defined once, closed once.
    const std::string& krPs = koJob.strPostScript;
    EXPECT_EQ(krPs.find("/OdqTestWm {"), krPs.rfind("/OdqTestWm {")) << krPs;
    EXPECT_LT(krPs.rfind("showpage"), krPs.find("% OdqTestWm end\n%%Trailer")) << krPs;
    const std::filesystem::path kDir = std::filesystem::path(m_oRoot.Root()) / ("gs-wm" + std::to_string(iCase++));
    const std::vector<std::filesystem::path> kvPages = pjlpostscriptjob::Render(krPs, kDir);
    ASSERT_EQ(2u, kvPages.size()) << krPs;
    const std::vector<double> kvCyan = CyanPerPage(krPs, kDir);
    ASSERT_EQ(2u, kvCyan.size()) << krPs;
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(c.vInked[i], kvCyan[i] > 0.001) << "page " << i + 1 << "\n" << krPs;
    }
    EXPECT_EQ(S_OK, oCore.DisablePdev());
    oCore.Unload();
  }
}

// A fax job through the module: the UI plug-in's escapes come after the
// document's start, as its document events send them; the job carries the
// numbers in the family's attribute lines and the cover sheet as page 1.
std::vector<BYTE> FaxRecipientList(const std::vector<std::u16string>& kvNumbers) {
  std::vector<BYTE> v(4 + kvNumbers.size() * 102 + 108, 0);
  const LONG klCount = static_cast<LONG>(kvNumbers.size());
  std::memcpy(v.data(), &klCount, 4);
  for (size_t i = 0; i < kvNumbers.size(); ++i)
    for (size_t j = 0; j < kvNumbers[i].size(); ++j) v[4 + i * 102 + 2 * j] = BYTE(kvNumbers[i][j]);
  return v;
}

TEST_F(OemRenderUniversalJobTest, AFaxJobCarriesItsNumbersInAttributeLinesAndItsCoverSheetAsPageOne) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  const struct Case {
    const char* pszName;
    const char16_t* pszMapping;
    std::vector<std::string> vLines;
    bool fInPjl;
  } kCases[] = {
      {"a universal driver product", u"CONTROLLERFAMILY=T;FAMPATH=UPD0;PDL=pdl.xml;",
       {"%%OID_ATT_FAX_DESTINATION_PHONE \"9,555 0100\";", "%%OID_ATT_FAX_DESTINATION_PHONE \"9,555 0101\";"}, false},
      {"a Fennick product", u"CONTROLLERFAMILY=F;FAMPATH=QXX1;PDL=pdl.xml;",
       {"@PJL SET JOBATTR=\"@FAEN=9-555 0100{20}{30}\"", "@PJL SET JOBATTR=\"@FAEN=9-555 0101{20}{30}\""}, true},
  };
  int iCase = 0;
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    UseProduct(m_hDriverFlowplug, nullptr);
    ResetProductData();
    ProductData::m_sTransientPath = CXString(u"C:\\PsCommandProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Ps Test"),
                                                                       CXString(kc.pszMapping));
    m_apoProduct =
        std::make_unique<ProductData>(nullptr, CXString(u"Ps Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    UseProduct(m_hDriverFlowplug, m_apoProduct.get());
    AttributeBytesIndexedList oSettings;
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME), AttributeBytesStringValue(CXString(u"Fax job")));
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_FAX)));
    std::vector<BYTE> vDevmode;
    ASSERT_NO_FATAL_FAILURE(HandJobDevmodeToWorkflow(vDevmode, &oSettings));
    CoreDriverPs oCore;
    ASSERT_TRUE(oCore.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
    ASSERT_EQ(S_OK, oCore.StartPlugin(u"Command printer"));
    ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data())));
    ASSERT_TRUE(oCore.StartDocument(u"Fax job", nullptr));
    std::vector<BYTE> vList = FaxRecipientList({u"555 0100", u"555 0101"});
    std::vector<BYTE> vOptions(88, 0);
    const LONG kalOptions[] = {8221, 8111, 8105};
    std::memcpy(vOptions.data(), kalOptions, sizeof(kalOptions));
    vOptions[14] = '9';
    const std::string kstrCover = "%%Begin ZevOze Coversheet\rgsave 0 0 1 setrgbcolor 72 600 300 100 rectfill "
                                  "grestore\r%%End ZevOze Coversheet\rshowpage\r";
    std::vector<BYTE> vCover(kstrCover.begin(), kstrCover.end());
    std::string strEmail = "a@b";
    BYTE bOut = 0;
    EXPECT_EQ(0u, oCore.Escape(0xF43575CCu, ULONG(vList.size()), vList.data(), 1, &bOut));
    EXPECT_EQ(1, bOut);
    EXPECT_EQ(0u, oCore.Escape(0xF43575CFu, ULONG(vOptions.size()), vOptions.data(), 1, &bOut));
    EXPECT_EQ(0u, oCore.Escape(0xF43575D0u, ULONG(strEmail.size()), strEmail.data(), 1, &bOut));
    EXPECT_EQ(0u, oCore.Escape(0xF43575CDu, ULONG(vCover.size()), vCover.data(), 1, &bOut));
    // A second list is refused; the first one stays.
    EXPECT_EQ(static_cast<ULONG>(E_FAIL), oCore.Escape(0xF43575CCu, ULONG(vList.size()), vList.data(), 1, &bOut));
    EXPECT_EQ(0, bOut);
    for (int iPage = 1; iPage <= 2; ++iPage) {
      ASSERT_TRUE(oCore.StartPage());
      ASSERT_TRUE(oCore.SendPage());
    }
    ASSERT_TRUE(oCore.EndDocument());
    std::vector<BYTE> vSpooled;
    ASSERT_TRUE(plat::ReadJobData(oCore.SpoolJobId(), &vSpooled));
    const std::string kstrJob(vSpooled.begin(), vSpooled.end());
    pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(kstrJob);
    // The family writes its language switch without blanks.
    const std::string kstrSwitch = "@PJL ENTER LANGUAGE=POSTSCRIPT\n";
    if (kstrJob.find(kstrSwitch) != std::string::npos) {
      const size_t kat = kstrJob.find(kstrSwitch) + kstrSwitch.size();
      koJob.strPostScript = kstrJob.substr(kat, kstrJob.find("\x1B%-12345X", kat) - kat);
    }
    for (const std::string& krLine : kc.vLines) {
      if (kc.fInPjl) {
        EXPECT_NE(koJob.vPjlLines.end(), std::find(koJob.vPjlLines.begin(), koJob.vPjlLines.end(), krLine))
            << krLine << "\n" << kstrJob;
      } else {
        EXPECT_NE(std::string::npos, koJob.strPostScript.find(krLine + "\n")) << krLine << "\n" << kstrJob;
      }
    }
    // The cover sheet once, ahead of the document's first page.
    const std::string& krPs = koJob.strPostScript;
    EXPECT_EQ(krPs.find("%%Begin ZevOze Coversheet"), krPs.rfind("%%Begin ZevOze Coversheet"));
    EXPECT_LT(krPs.find("%%Begin ZevOze Coversheet"), krPs.find("%%Page: 1 1")) << kstrJob;
    const std::filesystem::path kDir = std::filesystem::path(m_oRoot.Root()) / ("gs-fax" + std::to_string(iCase++));
    const std::vector<double> kvCyan = CyanPerPage(krPs, kDir);
    ASSERT_EQ(3u, kvCyan.size()) << krPs;
    EXPECT_GT(kvCyan[0], 0.001);
    EXPECT_LT(kvCyan[1], 0.001);
    EXPECT_LT(kvCyan[2], 0.001);
    EXPECT_EQ(S_OK, oCore.DisablePdev());
    oCore.Unload();
  }
}

// A booklet job through the module: the page start asks for the booklet,
// the first bytes of the job then go to a spool file, and the finished file
// is re-spooled as booklet sheets: four pages, two sheet sides.
TEST_F(OemRenderUniversalJobTest, ABookletJobIsSpooledFromItsFirstByteAndReSpooledAsSheets) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME), AttributeBytesStringValue(CXString(u"Booklet job")));
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET), AttributeBytesBooleanValue(true));
  std::vector<BYTE> vDevmode;
  ASSERT_NO_FATAL_FAILURE(HandJobDevmodeToWorkflow(vDevmode, &oSettings));
  CoreDriverPs oCore;
  ASSERT_TRUE(oCore.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
  ASSERT_EQ(S_OK, oCore.StartPlugin(u"Command printer"));
  ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data())));
  ASSERT_TRUE(oCore.PrintJob(u"Booklet job", 0, 4));
  std::vector<BYTE> vSpooled;
  ASSERT_TRUE(plat::ReadJobData(oCore.SpoolJobId(), &vSpooled));
  const std::string kstrJob(vSpooled.begin(), vSpooled.end());
  // The whole job went through the booklet module: its procset is in, and
  // the job starts as the job did, with the PJL framing.
  EXPECT_NE(std::string::npos, kstrJob.find("JQXDBM")) << kstrJob;
  const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(kstrJob);
  EXPECT_TRUE(koJob.fFramed) << kstrJob;
  const std::vector<std::filesystem::path> kvSides =
      pjlpostscriptjob::Render(koJob.strPostScript, std::filesystem::path(m_oRoot.Root()) / "gs-booklet");
  ASSERT_EQ(2u, kvSides.size()) << koJob.strPostScript;
  // The sheets are the document's A4 paper, named with its extents though
  // the DEVMODE carries only the paper's number.
  EXPECT_EQ(std::string::npos, koJob.strPostScript.find("/PageSize [0 0]"));
  for (const auto& krSide : kvSides) {
    const pjlpostscriptjob::PngSize koSize = pjlpostscriptjob::ReadPngSize(krSide);
    EXPECT_EQ(595u, koSize.uWidth);
    EXPECT_EQ(842u, koSize.uHeight);
  }
  EXPECT_EQ(S_OK, oCore.DisablePdev());
  oCore.Unload();
}

// The job identification annotation through the module: the text and its
// measurements travel as the job's client job data, every page of an
// "all pages" job gets the fragment at its end, and Ghostscript renders the
// text with its parenthesis and backslash.
TEST_F(OemRenderUniversalJobTest, EveryPageOfAnAllPagesJobGetsItsIdentificationAnnotation) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  const struct Case {
    const char* pszName;
    LONG lIdentification;
    bool fMeasures;
    size_t cFragments;
  } kCases[] = {{"all pages", 10186, true, 2}, {"first page", 10185, true, 1}, {"none", 5001, true, 0},
                {"no measurements", 10186, false, 0}};
  int iCase = 0;
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    AttributeBytesIndexedList oSettings;
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME), AttributeBytesStringValue(CXString(u"Id job")));
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_IDENTIFICATION),
                                AttributeBytesOptionValue(AttributeBytesValueId(kc.lIdentification)));
    std::vector<BYTE> vDevmode;
    ASSERT_NO_FATAL_FAILURE(HandJobDevmodeToWorkflow(vDevmode, &oSettings));
    CoreDriverPs oCore;
    ASSERT_TRUE(oCore.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
    ASSERT_EQ(S_OK, oCore.StartPlugin(u"Command printer"));
    ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data())));
    ASSERT_TRUE(oCore.StartDocument(u"Id job", nullptr));
    {
      // What the UI plug-in leaves with the job at its start.
      ClientJobDataVerticalFeature oData(m_hPrinter, oCore.SpoolJobId());
      oData.AddClientJobDataString(42, CXString(u"alice (x) \\ 1"));
      if (kc.fMeasures) {
        const int32_t kaiRecord[] = {600, 50, 10, 300, 300};
        oData.AddClientJobDataValue(42 + 1, ByteBuffer(reinterpret_cast<const BYTE*>(kaiRecord), sizeof(kaiRecord)));
      }
      oData.CommitAdditions();
    }
    for (int iPage = 1; iPage <= 2; ++iPage) {
      ASSERT_TRUE(oCore.StartPage());
      ASSERT_TRUE(oCore.SendPage());
    }
    ASSERT_TRUE(oCore.EndDocument());
    std::vector<BYTE> vSpooled;
    ASSERT_TRUE(plat::ReadJobData(oCore.SpoolJobId(), &vSpooled));
    const std::string kstrJob(vSpooled.begin(), vSpooled.end());
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(kstrJob);
    size_t cFragments = 0;
    for (size_t at = koJob.strPostScript.find("(alice \\(x\\) \\\\ 1)show"); at != std::string::npos;
         at = koJob.strPostScript.find("(alice \\(x\\) \\\\ 1)show", at + 1))
      ++cFragments;
    EXPECT_EQ(kc.cFragments, cFragments) << koJob.strPostScript;
    // Each fragment comes before its page ends.
    if (kc.cFragments != 0) {
      EXPECT_LT(koJob.strPostScript.find(")show"), koJob.strPostScript.find("showpage")) << koJob.strPostScript;
    }
    const std::vector<std::filesystem::path> kvPages = pjlpostscriptjob::Render(
        koJob.strPostScript, std::filesystem::path(m_oRoot.Root()) / ("gs-id" + std::to_string(iCase++)));
    EXPECT_EQ(2u, kvPages.size()) << koJob.strPostScript;
    EXPECT_EQ(S_OK, oCore.DisablePdev());
    oCore.Unload();
  }
}

// Driver collation decided at the first page: a product that lets the driver
// collate, a job of two collated copies: the device is asked for one copy,
// the job is spooled from its first byte and its pages come out 1, 2, 3, 1,
// 2, 3; one copy, or uncollated copies, go out as the job is, the
// uncollated copies asked of the printer (the core driver's count).
TEST_F(OemRenderUniversalJobTest, CollatedCopiesOfAProductThatLetsTheDriverCollateAreMadeFromTheSpoolFile) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  UseProduct(m_hDriverFlowplug, nullptr);
  ResetProductData();
  ProductData::m_sTransientPath = CXString(u"C:\\PsCommandProduct");
  ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
      CXString(u"Ordan Ps Test"), CXString(u"CONTROLLERFAMILY=T;FAMPATH=UPD0;PDL=pdl.xml;DRIVERCOLLATION=yes;"));
  m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Ps Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  UseProduct(m_hDriverFlowplug, m_apoProduct.get());
  const struct Case {
    const char* pszName;
    short sCopies, sCollate;
    std::vector<int> vPages;
    size_t cPrinted;  // the pages the printer gives
  } kCases[] = {{"two collated copies", 2, 1, {1, 2, 3, 1, 2, 3}, 6},
                {"one copy", 1, 1, {1, 2, 3}, 3},
                {"two uncollated copies", 2, 0, {1, 2, 3}, 6}};
  int iCase = 0;
  for (const Case& kc : kCases) {
    SCOPED_TRACE(kc.pszName);
    StoreJobDevmode(DataModelIds::VAL_MS_PS_OUTPUT_FORMAT_SPEED);
    ByteBuffer oDevmodeBytes;
    m_oPdev.GetItem(1, oDevmodeBytes);
    auto* pDm = reinterpret_cast<DEVMODEW*>(oDevmodeBytes.getLpbyte());
    pDm->dmFields |= DM_COPIES | DM_COLLATE;
    pDm->dmCopies = kc.sCopies;
    pDm->dmCollate = kc.sCollate;
    auto pfnDevmode =
        workflowtest::TestExport<void (*)(const BYTE*, DWORD)>(m_hDriverFlowplug, "TestWorkflowSetPdevDevmode");
    ASSERT_NE(nullptr, pfnDevmode);
    pfnDevmode(oDevmodeBytes.getLpbyte(), oDevmodeBytes.getDword());
    std::vector<BYTE> vDevmode(oDevmodeBytes.getLpbyte(), oDevmodeBytes.getLpbyte() + oDevmodeBytes.getDword());
    CoreDriverPs oCore;
    ASSERT_TRUE(oCore.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
    ASSERT_EQ(S_OK, oCore.StartPlugin(u"Command printer"));
    ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data())));
    ASSERT_TRUE(oCore.PrintJob(u"Copies", 0, 3));
    std::vector<BYTE> vSpooled;
    ASSERT_TRUE(plat::ReadJobData(oCore.SpoolJobId(), &vSpooled));
    const std::string kstrJob(vSpooled.begin(), vSpooled.end());
    std::vector<int> vPages;
    const std::string kstrMark = "%%ODQInjectedPage: ";
    for (size_t at = kstrJob.find(kstrMark); at != std::string::npos; at = kstrJob.find(kstrMark, at + 1))
      vPages.push_back(std::atoi(kstrJob.c_str() + at + kstrMark.size()));
    EXPECT_EQ(kc.vPages, vPages) << kstrJob;
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(kstrJob);
    const std::vector<std::filesystem::path> kvPages = pjlpostscriptjob::Render(
        koJob.strPostScript.empty() ? kstrJob : koJob.strPostScript,
        std::filesystem::path(m_oRoot.Root()) / ("gs-copies" + std::to_string(iCase++)));
    EXPECT_EQ(kc.cPrinted, kvPages.size());
    EXPECT_EQ(S_OK, oCore.DisablePdev());
    oCore.Unload();
  }
}

// A source surface of the image size and bits given (formats 1, 3 and 5),
// its pixels smooth ramps (a checker board for 1 bit).
struct ImageSurface {
  std::vector<BYTE> vBits;
  SURFOBJ oSurface{};
  ImageSurface(LONG cx, LONG cy, ULONG ulFormat) {
    const int kiBits = ulFormat == 1 ? 1 : (ulFormat == 3 ? 8 : 24);
    const LONG klDelta = static_cast<LONG>(((cx * kiBits + 31) / 32) * 4);
    vBits.assign(static_cast<size_t>(klDelta) * static_cast<size_t>(cy), 0);
    for (LONG y = 0; y < cy; ++y)
      for (LONG x = 0; x < cx; ++x) {
        BYTE* pRow = vBits.data() + static_cast<size_t>(y) * static_cast<size_t>(klDelta);
        if (kiBits == 1) {
          if (((x / 8) + (y / 8)) % 2 != 0) pRow[x / 8] |= BYTE(0x80 >> (x % 8));
        } else if (kiBits == 8) {
          pRow[x] = BYTE(40 + (x + y) * 150 / (cx + cy));
        } else {
          pRow[x * 3] = BYTE(x * 255 / cx);
          pRow[x * 3 + 1] = BYTE(y * 255 / cy);
          pRow[x * 3 + 2] = BYTE(200 - (x + y) * 150 / (cx + cy));
        }
      }
    oSurface.sizlBitmapCx = cx;
    oSurface.sizlBitmapCy = cy;
    oSurface.pvBits = vBits.data();
    oSurface.pvScan0 = vBits.data();
    oSurface.lDelta = klDelta;
    oSurface.cjBits = static_cast<ULONG>(vBits.size());
    oSurface.iBitmapFormat = ulFormat;
  }
};

size_t CountOf(const std::string& krstr, const std::string& krstrWhat) {
  size_t n = 0;
  for (size_t pos = krstr.find(krstrWhat); pos != std::string::npos; pos = krstr.find(krstrWhat, pos + 1)) ++n;
  return n;
}

// Images through the core driver and the module: with image compression the
// PDEV's filter re-encodes both images of the page, sending its procset
// first, and leaves the 1-bit image as the core driver wrote it, in the text
// and the binary output protocol; Ghostscript renders the page as it renders
// the job without compression.
TEST_F(OemRenderUniversalJobTest, ImagesOfAPageAreReencodedAndRenderAsTheUnfilteredPage) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  const std::string kstrStartMarker =
      "%abcdefghijklmnopqrstuvwxys@#$^&*()-_+=? ABC1DEF2GHI4JKL6MNO6PQR7STU8VWY9XZ0\r\n";
  auto printPage = [&](bool fBinary, LONG lCompression, std::string& rstrPostScript, std::string& rstrCore) {
    AttributeBytesIndexedList oSettings;
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME), AttributeBytesStringValue(CXString(u"Images")));
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_IMAGE_COMPRESSION),
                                AttributeBytesOptionValue(AttributeBytesValueId(lCompression)));
    std::vector<BYTE> vDevmode;
    ASSERT_NO_FATAL_FAILURE(HandJobDevmodeToWorkflow(vDevmode, &oSettings));
    ImageSurface oMono(64, 64, 1), oColour(96, 64, 5), oGrey(128, 96, 3);
    CoreDriverPs oCore;
    oCore.SetBinaryProtocol(fBinary);
    ASSERT_TRUE(oCore.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
    ASSERT_EQ(S_OK, oCore.StartPlugin(u"Command printer"));
    ASSERT_EQ(S_OK, oCore.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data())));
    ASSERT_TRUE(oCore.StartDocument(u"Images", nullptr));
    ASSERT_TRUE(oCore.StartPage());
    EXPECT_TRUE(oCore.StretchImage(&oMono.oSurface, RECTL{3600, 300, 4660, 1360}));
    EXPECT_TRUE(oCore.StretchImage(&oColour.oSurface, RECTL{300, 300, 3400, 3400}));
    EXPECT_TRUE(oCore.CopyImage(&oGrey.oSurface, RECTL{4000, 3000, 0, 0}));
    EXPECT_TRUE(oCore.StretchImage(&oGrey.oSurface, RECTL{300, 3600, 4660, 6700}));
    ASSERT_TRUE(oCore.SendPage());
    ASSERT_TRUE(oCore.EndDocument());
    std::vector<BYTE> vSpooled;
    ASSERT_TRUE(plat::ReadJobData(oCore.SpoolJobId(), &vSpooled));
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(std::string(vSpooled.begin(), vSpooled.end()));
    EXPECT_TRUE(koJob.fFramed);
    rstrPostScript = koJob.strPostScript;
    rstrCore.assign(oCore.Output().begin(), oCore.Output().end());
    EXPECT_EQ(S_OK, oCore.DisablePdev());
    oCore.Unload();
  };
  for (const bool kfBinary : {false, true}) {
    SCOPED_TRACE(kfBinary ? "binary" : "text");
    std::string strPlain, strPlainCore, strJpeg, strJpegCore;
    printPage(kfBinary, DataModelIds::VAL_IMAGE_COMPRESSION_DISABLED, strPlain, strPlainCore);
    printPage(kfBinary, DataModelIds::VAL_IMAGE_COMPRESSION_GOOD, strJpeg, strJpegCore);
    if (HasFatalFailure()) return;
    // Without compression the core driver's four calls go out as written.
    EXPECT_EQ(4u, CountOf(strPlain, "doNimage\r\n"));
    EXPECT_EQ(0u, CountOf(strPlain, "beginjpeg "));
    EXPECT_EQ(0u, CountOf(strPlainCore, kstrStartMarker));
    // With it the three deeper images were bracketed, the 1-bit one not.
    EXPECT_EQ(3u, CountOf(strJpegCore, kstrStartMarker));
    EXPECT_EQ(0u, CountOf(strJpeg, kstrStartMarker));
    EXPECT_EQ(1u, CountOf(strJpeg, "doNimage\r\n")) << "only the 1-bit image keeps its call";
    EXPECT_EQ(3u, CountOf(strJpeg, " endjpeg\r\n"));
    const size_t kProcSet = strJpeg.find("/beginjpeg");
    ASSERT_NE(std::string::npos, kProcSet);
    EXPECT_LT(strJpeg.find("%%BeginResource: file Pscript_Win_Dib_L2 5.0 0\r\n"), kProcSet)
        << "the core driver's procset is in the prolog";
    EXPECT_EQ(kProcSet + 1, strJpeg.find("beginjpeg ")) << "the filter's procset before the first re-encoded image";
    EXPECT_LT(strJpeg.size(), strPlain.size());
    // The 1-bit image's call, byte for byte.
    const size_t kCall = strPlain.find("doNimage\r\n");
    const size_t kBegin = kfBinary ? kCall - 78 : strPlain.rfind("gsave\r\n", kCall);
    const size_t kEnd = strPlain.find(" Z\r\ngrestore\r\n", kCall) + 14;
    ASSERT_LT(kEnd, strPlain.size());
    EXPECT_NE(std::string::npos, strJpeg.find(strPlain.substr(kBegin, kEnd - kBegin)));

    const std::filesystem::path kDir = std::filesystem::path(m_oRoot.Root()) / (kfBinary ? "gs-binary" : "gs-text");
    const std::vector<unsigned char> kvPlain = pjlpostscriptjob::RenderPixels(strPlain, kDir / "plain");
    const std::vector<unsigned char> kvJpeg = pjlpostscriptjob::RenderPixels(strJpeg, kDir / "jpeg");
    ASSERT_FALSE(kvPlain.empty());
    ASSERT_EQ(kvPlain.size(), kvJpeg.size());
    double dDifference = 0;
    size_t nInk = 0;
    for (size_t i = 0; i < kvPlain.size(); ++i) {
      dDifference += std::abs(int(kvPlain[i]) - int(kvJpeg[i]));
      if (kvPlain[i] != 255) ++nInk;
    }
    EXPECT_GT(nInk, kvPlain.size() / 2) << "the images cover the page";
    const double kdMean = dDifference / static_cast<double>(kvPlain.size());
    EXPECT_LE(kdMean, 4.0);
    RecordProperty(kfBinary ? "MeanDifferenceBinary" : "MeanDifferenceText", std::to_string(kdMean));
  }
}

// One plug-in object serving two device contexts, as when a job prints a
// side job through the same driver while its own document has started: the
// side job runs whole between the main job's start and its first page, and
// each job gets its own framing and items in its own spooler job.
TEST_F(OemRenderUniversalJobTest, ASideJobPrintedInsideAStartedJobLeavesTheMainJobItsItems) {
  std::vector<BYTE> vMainDevmode;
  ASSERT_NO_FATAL_FAILURE(HandJobDevmodeToWorkflow(vMainDevmode));
  std::vector<BYTE> vSideDevmode = vMainDevmode;
  CoreDriverPs oMain;
  ASSERT_TRUE(oMain.LoadPlugin(u"C:\\drivers\\ordan\\inkpath.dll"));
  ASSERT_EQ(S_OK, oMain.StartPlugin(u"Command printer"));
  ASSERT_EQ(S_OK, oMain.EnablePdev(m_hPrinter, reinterpret_cast<DEVMODEW*>(vMainDevmode.data())));
  ASSERT_TRUE(oMain.StartDocument(u"Main job", nullptr));
  {
    // The side job's device context has a printer handle of its own.
    std::u16string strPrinter = u"Command printer";
    HANDLE hSidePrinter = nullptr;
    ASSERT_TRUE(OpenPrinterW(strPrinter.data(), &hSidePrinter, nullptr));
    m_vhPrinters.push_back(hSidePrinter);
    CoreDriverPs oSide;
    ASSERT_EQ(S_OK, oSide.StartPluginObject(oMain.Plugin(), u"Command printer"));
    ASSERT_EQ(S_OK, oSide.EnablePdev(hSidePrinter, reinterpret_cast<DEVMODEW*>(vSideDevmode.data())));
    ASSERT_TRUE(oSide.StartDocument(u"Side job", nullptr));
    ASSERT_TRUE(oSide.StartPage());
    ASSERT_TRUE(oSide.SendPage());
    ASSERT_TRUE(oSide.EndDocument());
    EXPECT_EQ(S_OK, oSide.DisablePdev());
    std::vector<BYTE> vSide;
    ASSERT_TRUE(plat::ReadJobData(oSide.SpoolJobId(), &vSide));
    const pjlpostscriptjob::Job koSide = pjlpostscriptjob::SplitJob(std::string(vSide.begin(), vSide.end()));
    EXPECT_TRUE(koSide.fFramed);
    ASSERT_FALSE(koSide.vPjlLines.empty());
    EXPECT_EQ("@PJL JOB NAME = \"Side job\"", koSide.vPjlLines.front());
  }
  ASSERT_TRUE(oMain.StartPage());
  ASSERT_TRUE(oMain.SendPage());
  EXPECT_TRUE(oMain.EndDocument());
  EXPECT_FALSE(oMain.SpoolWriteFailed());
  std::vector<BYTE> vMain;
  ASSERT_TRUE(plat::ReadJobData(oMain.SpoolJobId(), &vMain));
  const std::string kstrMain(vMain.begin(), vMain.end());
  const pjlpostscriptjob::Job koMain = pjlpostscriptjob::SplitJob(kstrMain);
  EXPECT_TRUE(koMain.fFramed) << kstrMain;
  ASSERT_FALSE(koMain.vPjlLines.empty()) << kstrMain;
  EXPECT_EQ("@PJL JOB NAME = \"Main job\"", koMain.vPjlLines.front());
  EXPECT_EQ(std::string::npos, kstrMain.find("Side job"));
  EXPECT_NE(std::string::npos, koMain.strPostScript.find("%%ODQBeginStream\n")) << kstrMain;
  EXPECT_EQ(S_OK, oMain.DisablePdev());
  oMain.Unload();
}

}  // namespace oemrendercommandtest
