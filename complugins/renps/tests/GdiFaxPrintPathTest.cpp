// A LAN fax job printed by an application through a printer device context
// of a driver with both plug-ins: the UI plug-in's start-of-document hands
// the recipients, options and a cover sheet (printed as a side job through
// the same driver) to the rendering plug-in, whose job file carries the
// numbers in the family's attribute lines and the cover sheet as page 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "CapabilityWordPrinter.h"
#include "ClassFactory.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverGdi.h"
#include "DataModelIds.h"
#include "Gdi.h"
#include "GdiPrinting.h"
#include "GdiSurface.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "PersistentAttributes.h"
#include "PjlPostScriptJob.h"
#include "PlatformFiles.h"
#include "PlatformProfile.h"
#include "PrintOemPS.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "RenPsModule.h"
#include "Spooler.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"
#include "ZevOzeVerticalFeature.h"

namespace gdifaxprintpathtest {

// Prints a one-page document with fax settings through a printer device context and examines the
// bytes the spooler kept, once for a product with a LAN fax entry and once without. SetUp puts the
// printer, the product and both plug-in objects in place, and PrintFaxJob writes the recipients,
// builds the DEVMODE, prints and returns the job. The first test also renders the PostScript and
// looks for ink where each page should have it. TearDown detaches the plug-ins and the product
// before it destroys them.
class GdiFaxPrintPathTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddInstalledFlowplugPrinter();
    ASSERT_NE(m_hPrinter, nullptr);
    BYTE abBase[8] = {};
    // The capability word is stored lowest byte first: byte i takes bits 8i to 8i+7, so 0x0102
    // would be stored as 02 01 and six zeros.
    for (int i = 0; i < 8; ++i) abBase[i] = BYTE((msdevmodetest::kPsColor & DRVCAP_BASE_DRIVER_MASK) >> (8 * i));
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xBaseDriverCaps", REG_BINARY, abBase, sizeof(abBase));
    // The explicit length of 11 keeps the null after the ten letters, so the registry string is
    // written with its terminator, 22 bytes in all.
    const std::u16string kPdl(u"postscript\0", 11);
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ, (LPBYTE)kPdl.data(), DWORD(kPdl.size() * 2));
    m_hFlowplug = LoadLibraryExW(workflowtest::kFlowplugPath, nullptr, 0);
    ASSERT_NE(nullptr, m_hFlowplug);
    // The mappings are static members that outlast a fixture, so they are emptied before this
    // test's entry goes in and again in TearDown.
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath = CXString(u"C:\\FaxProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
        CXString(u"Ordan Fax Test"), CXString(u"CONTROLLERFAMILY=T;FAMPATH=UPD0;ZEVOZE=YES;"));
    m_apoProduct =
        std::make_unique<ProductData>(nullptr, CXString(u"Fax Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
    UseProduct(m_apoProduct.get());
    m_poUi = new OrdanUI();
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
    IClassFactory* pFactory = nullptr;
    ASSERT_EQ(S_OK, RenPsGetClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&pFactory)));
    ASSERT_EQ(S_OK, pFactory->CreateInstance(nullptr, IID_IPrintOemPS2, reinterpret_cast<void**>(&m_pRender)));
    // The factory is needed for this one object, which holds its own reference, so it can go at
    // once.
    pFactory->Release();
    CoreDriverGdi::Install();
    CoreDriverGdi::SetPluginObjectsForTesting(m_poUi, m_pRender);
  }
  void TearDown() override {
    // The core driver gives up its pointers to the plug-in objects before their references are
    // released below; the other order would leave it with pointers to destroyed objects.
    CoreDriverGdi::SetPluginObjectsForTesting(nullptr, nullptr);
    CoreDriverGdi::Uninstall();
    if (m_pRender != nullptr) m_pRender->Release();
    if (m_poUi != nullptr) {
      // Zero means that nothing in the printing path kept a reference to the UI object; a
      // forgotten Release fails here.
      EXPECT_EQ(m_poUi->Release(), 0u);
    }
    // The module must drop the product before it is destroyed, and the call needs the module still
    // loaded, so this comes before both the reset and FreeLibrary.
    UseProduct(nullptr);
    m_apoProduct.reset();
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
    if (m_hFlowplug != nullptr) FreeLibrary(m_hFlowplug);
    WorkflowBindingTest::TearDown();
  }
  // Hands the product to the loaded plug-in module through a function it exports. The pointer is
  // raw and the fixture stays the owner, so a product has to live until another one or null has
  // been passed.
  void UseProduct(ProductData* pProduct) {
    auto pfn = workflowtest::TestExport<void (*)(ProductData*)>(m_hFlowplug, "TestWorkflowUseProduct");
    ASSERT_NE(nullptr, pfn);
    pfn(pProduct);
  }
  // The user's fax data file of the printer with two recipients.
  void WriteDataFile() {
    ZevOzeVerticalFeature oFeature;
    oFeature.Initialize(m_hPrinter);
    const std::u16string kstrFile(oFeature.GetLanFaxDataFileName().GetLpcwstr());
    std::filesystem::create_directories(std::filesystem::path(plat::ResolveHostPath(kstrFile.c_str())).parent_path());
    ASSERT_TRUE(WritePrivateProfileStringW(u"General", u"Version", u"6", kstrFile.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(u"General", u"Recipients", u"2", kstrFile.c_str()));
    int i = 1;
    for (const std::u16string& krstrNumber : {std::u16string(u"555 0100"), std::u16string(u"555 0101")}) {
      std::vector<BYTE> v(ZevOzeVerticalFeature::kcbRecipientRecord, 0);
      v[4] = 'R';
      // The number is UTF-16 from byte 68 on, low byte first. The high bytes stay zero from the
      // vector's fill: for "555 0100" byte 68 is '5', 69 is zero, 70 is '5', and the last digit
      // lands at byte 82.
      for (size_t j = 0; j < krstrNumber.size(); ++j) v[68 + 2 * j] = BYTE(krstrNumber[j]);
      // Keys count from 1, giving Recipient_1 and Recipient_2, in step with the count of 2 written
      // above. The key is built from a single digit, so this form works for up to nine recipients.
      const std::u16string kstrKey = u"Recipient_" + std::u16string(1, char16_t(u'0' + i++));
      ASSERT_TRUE(WritePrivateProfileStructW(u"Recipients", kstrKey.c_str(), v.data(), UINT(v.size()), kstrFile.c_str()));
    }
  }
  // A fax job of A4 with the cover sheet on.
  static std::vector<BYTE> FaxDevmode() {
    CoreDriverDevmode oDm(CoreDriverKind::PostScript, 724, WORD(XDevmode::kdwOemDevmodeSize));
    BYTE* pPart = oDm.CorePart() + oDm.CorePartSize();
    // The private part starts right behind the core part. Its four leading DWORDs are written byte
    // by byte, lowest first, which needs no alignment of pPart, and they are in place before
    // XDevmode is initialized from this DEVMODE.
    for (const auto& [kofs, kdw] : {std::pair<size_t, DWORD>{0, XDevmode::kdwOemDevmodeSize},
                                    {4, XDevmode::kdwOemDevmodeSignature},
                                    {8, XDevmode::kdwOemDevmodeVersion},
                                    {12, XDevmode::kdwPropertyBagAreaSize}})
      for (size_t i = 0; i < 4; ++i) pPart[kofs + i] = BYTE(kdw >> (8 * i));
    DEVMODEW* pPublic = oDm.Get();
    pPublic->dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    pPublic->dmPaperSize = DMPAPER_A4;
    pPublic->dmOrientation = DMORIENT_PORTRAIT;
    pPublic->dmFields |= DM_YRESOLUTION;
    pPublic->dmPrintQuality = 300;
    pPublic->dmYResolution = 300;
    // The settings are built from the inside out: the cover sheet's list goes into the fax list,
    // and that into the document's list beside the job type. Each list is filled before it is
    // wrapped as a value of the next.
    AttributeBytesRawList oCover;
    oCover.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_NAME), AttributeBytesStringValue(CXString(u"Quarterly figures")));
    // The sizes are in tenths of a millimetre: 2100 by 2970 is A4, 210 by 297 mm.
    oCover.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE_X), AttributeBytesIntegerValue(2100));
    oCover.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE_Y), AttributeBytesIntegerValue(2970));
    AttributeBytesRawList oFax;
    oFax.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_ZEVOZE_COVERSHEET_ON)));
    oFax.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_RECIPIENTINFO), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_ZEVOZE_RECIPIENTINFO_SHOW)));
    oFax.AddAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL), AttributeBytesListValue(1, oCover));
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_FAX)));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FAX_OUT_COL), AttributeBytesListValue(1, oFax));
    XDevmode oXDm;
    oXDm.Initialize(oDm.Get());
    oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    oXDm.GenerateBinary(oXDm.GetPOemDm());
    const auto* kpb = reinterpret_cast<const BYTE*>(oDm.Get());
    // The bytes are copied out because oDm ends with this function, and the size is read after
    // GenerateBinary has written the settings.
    return std::vector<BYTE>(kpb, kpb + XDevmode::GetDevmodeSize(oDm.Get()));
  }

  // Prints a one-page fax document with a rectangle in the page's lower
  // half through both plug-ins; the job file's bytes.
  std::string PrintFaxJob() {
    WriteDataFile();
    std::vector<BYTE> vDevmode = FaxDevmode();
    HDC hdc = CreateDCW(nullptr, u"Printer A", nullptr, reinterpret_cast<DEVMODEW*>(vDevmode.data()));
    EXPECT_NE(hdc, nullptr);
    // The ASSERT macros return without a value and cannot be used in a function that returns a
    // string, so a failure gives an empty string, which both tests assert against.
    if (hdc == nullptr) return std::string();
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Fax document", nullptr, nullptr, 0};
    const int kiJob = StartDocW(hdc, &oDoc);
    EXPECT_GT(kiJob, 0);
    EXPECT_GT(StartPage(hdc), 0);
    // At 300 dpi an A4 page is about 3508 dots high with its middle near 1754, so a rectangle from
    // 1800 to 2400 lies wholly in the lower half, where the first test looks for it.
    EXPECT_TRUE(Rectangle(hdc, 300, 1800, 900, 2400));
    EXPECT_GT(EndPage(hdc), 0);
    EXPECT_GT(EndDoc(hdc), 0);
    EXPECT_TRUE(DeleteDC(hdc));
    std::vector<BYTE> vJob;
    EXPECT_TRUE(plat::ReadJobData(DWORD(kiJob), &vJob));
    return std::string(vJob.begin(), vJob.end());
  }

  HANDLE m_hPrinter = nullptr;
  HMODULE m_hFlowplug = nullptr;
  std::unique_ptr<ProductData> m_apoProduct;
  OrdanUI* m_poUi = nullptr;
  IPrintOemPS2* m_pRender = nullptr;
};

TEST_F(GdiFaxPrintPathTest, TheJobFileCarriesBothNumbersAndTheCoverSheetAsPageOne) {
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  const std::string kstrJob = PrintFaxJob();
  ASSERT_FALSE(kstrJob.empty());
  for (const char* pszLine : {"%%OID_ATT_FAX_DESTINATION_PHONE \"555 0100\";\n",
                              "%%OID_ATT_FAX_DESTINATION_PHONE \"555 0101\";\n", "%%OID_ATT_FAX_COVER_SHEET TRUE;\n"})
    EXPECT_NE(std::string::npos, kstrJob.find(pszLine)) << pszLine << "\n" << kstrJob;
  const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(kstrJob);
  // When the split yields no PostScript part, the whole job is taken as PostScript.
  const std::string& krPs = koJob.strPostScript.empty() ? kstrJob : koJob.strPostScript;
  ASSERT_NE(std::string::npos, krPs.find("%%Begin ZevOze Coversheet")) << kstrJob;
  // The cover sheet's block brings the side job's own page header; the
  // document's page is the last one.
  EXPECT_LT(krPs.find("%%Begin ZevOze Coversheet"), krPs.rfind("%%Page: 1 1"));
  const auto kvPages = pjlpostscriptjob::Render(krPs, std::filesystem::path(m_oRoot.Root()) / "gs-fax");
  ASSERT_EQ(2u, kvPages.size()) << krPs;
  // Page 1, the cover sheet: its texts in the upper half; page 2 the
  // document's rectangle in its lower half.
  for (size_t i = 0; i < 2; ++i) {
    const auto kspPage = GdiSurface::ReadPng(kvPages[i].string().c_str());
    ASSERT_TRUE(kspPage);
    size_t acInk[2] = {0, 0};
    // The index 2 * y / height is 0 for the upper half and 1 for the lower: with 842 rows, row 420
    // gives 0 and row 421 gives 1. The mask leaves out the top byte, so a pixel counts as ink by
    // its colour alone.
    for (int y = 0; y < kspPage->Height(); ++y)
      for (int x = 0; x < kspPage->Width(); ++x)
        if ((kspPage->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++acInk[2 * y / kspPage->Height()];
    EXPECT_GT(acInk[i == 0 ? 0 : 1], 50u) << i;
  }
}

// A product without a LAN fax entry makes no fax job of the same DEVMODE.
TEST_F(GdiFaxPrintPathTest, AProductWithoutLanFaxSendsNeitherNumbersNorACoverSheet) {
  // The new entry differs from SetUp's in lacking ZEVOZE=YES; the family and path stay the same,
  // so a difference in the job comes from that key.
  ProductData::m_oProductMappings[CXString(u"Transient")].clear();
  ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(
      CXString(u"Ordan Fax Test"), CXString(u"CONTROLLERFAMILY=T;FAMPATH=UPD0;"));
  auto apoPlain =
      std::make_unique<ProductData>(nullptr, CXString(u"Fax Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  // The module is switched to the new product before the assignment below destroys the old one.
  // Moving the unique_ptr leaves the object at its address, so the pointer just passed stays good.
  UseProduct(apoPlain.get());
  m_apoProduct = std::move(apoPlain);
  const std::string kstrJob = PrintFaxJob();
  // An empty job would satisfy both searches below without proving anything.
  ASSERT_FALSE(kstrJob.empty());
  EXPECT_EQ(std::string::npos, kstrJob.find("OID_ATT_FAX_DESTINATION_PHONE")) << kstrJob;
  EXPECT_EQ(std::string::npos, kstrJob.find("%%Begin ZevOze Coversheet")) << kstrJob;
}

}  // namespace gdifaxprintpathtest
