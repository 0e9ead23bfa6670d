// The PostScript plug-in's layout answers: 180-degree rotation, the Unidrv
// printable areas and PDEV adjustments, the page-start items, the N-up
// patches (Ghostscript reads them) and the sheet paper-size test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "CapabilityWordPrinter.h"
#include "Devmode.h"
#include "Forms.h"
#include "FreshPlatformRoot.h"
#include "GdiTypes.h"
#include "LayoutFeatureManager.h"
#include "MsFeatureManager.h"
#include "PersistentAttributes.h"
#include "PjlPostScriptJob.h"
#include "PlatformPath.h"
#include "Printer.h"
#include "ProductData.h"
#include "ProductWorkflow.h"
#include "PsSpoolDoubles.h"
#include "RecordedReports.h"
#include "RenPsSettingsQuery.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"

namespace layoutpspluginfest {

namespace DM = DataModelIds;
using Settings = std::map<LONG, LONG>;
constexpr LONG kBooleanOn = -1;

// Collects what the plug-in writes through the core driver.
class SpoolCollector : public psspooldoubles::PsHelperDouble {
 public:
  HRESULT DrvWriteSpoolBuf(PDEVOBJ, void* pBuffer, DWORD cbSize, DWORD* pdw) override {
    m_str.append(static_cast<const char*>(pBuffer), cbSize);
    if (pdw != nullptr) *pdw = cbSize;
    return S_OK;
  }
  std::string m_str;
};

class LayoutPsPluginTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-layout-ps", u"layout-ps-user", true));
    ResetProductData();
  }
  void TearDown() override {
    m_apoDevmode.reset();
    m_apoXdm.reset();
    for (const auto& kr : m_mapPrinters) ClosePrinter(kr.second);
    m_apoProduct.reset();
    ResetProductData();
    m_oRoot.Leave();
  }
  static void ResetProductData() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  ProductData& Product(const char16_t* pszFamily, const char16_t* pszMore = u"") {
    m_apoProduct.reset();
    ResetProductData();
    ProductData::m_sTransientPath = CXString(u"C:\\LayoutPsProduct");
    CXString csMap;
    csMap.Format(u"CONTROLLERFAMILY=%s;MARG=TST\\margins.ini;%s", CXString(pszFamily), CXString(pszMore));
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Layout Ps Test"), csMap);
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Layout Ps Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    EXPECT_TRUE(m_apoProduct->IsValidated());
    return *m_apoProduct;
  }
  // The model of the printer of the capability word, bound to it as a
  // plug-in's is, with its margins file.
  ProductData& PrinterProduct(ULONGLONG ullCaps, const char16_t* pszMore, const std::string& krstrMargins) {
    HANDLE hPrinter = CapsPrinter(ullCaps);
    m_apoProduct.reset();
    ResetProductData();
    const std::u16string kstrId = u"TST";
    SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrId.c_str())), DWORD((kstrId.size() + 1) * 2));
    CXString csMap;
    csMap.Format(u"FAMPATH=TST;MARG=TST\\margins.ini;%s", CXString(pszMore));
    ProductData::m_oProductMappings[CXString((u"Printer " + msdevmodetest::CapsText(ullCaps)).c_str())].emplace_back(
        CXString(u"Ordan Layout Ps Test"), csMap);
    m_apoProduct = std::make_unique<ProductData>(hPrinter, CXString(u"Ordan Layout Ps Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    EXPECT_TRUE(m_apoProduct->IsValidated());
    CXString csPath;
    EXPECT_TRUE(m_apoProduct->GetPath(ProductData::PD_MARGINS, csPath));
    const std::filesystem::path oPath(plat::ToHostPath(csPath.GetLpcwstr()));
    std::filesystem::create_directories(oPath.parent_path());
    std::ofstream(oPath, std::ios::binary | std::ios::trunc) << krstrMargins;
    return *m_apoProduct;
  }
  static void WriteMarginsFile(const std::string& krstr) {
    const std::filesystem::path oPath(plat::ToHostPath(u"C:\\LayoutPsProduct\\V5.0\\TST\\margins.ini"));
    std::filesystem::create_directories(oPath.parent_path());
    std::ofstream(oPath, std::ios::binary | std::ios::trunc) << krstr;
  }
  HANDLE CapsPrinter(ULONGLONG ullCaps) {
    HANDLE& rh = m_mapPrinters[ullCaps];
    if (rh == nullptr) rh = msdevmodetest::AddPrinterWithCapabilities(ullCaps);
    return rh;
  }
  // A job of the printer: settings (kBooleanOn for a boolean feature),
  // orientation, paper and the platform features given.
  void Job(HANDLE hPrinter, const Settings& krSettings, short sOrientation = 1,
           const std::map<DM::tagFeatureEnum, LONG>& krMs = {}, short sPaper = 9, short sWidth = 2100,
           short sLength = 2970) {
    m_apoDevmode.reset();
    m_apoXdm.reset();
    m_oDm = xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}));
    m_oDm.get()->dmOrientation = sOrientation;
    m_oDm.get()->dmPaperSize = sPaper;
    m_oDm.get()->dmPaperWidth = sWidth;
    m_oDm.get()->dmPaperLength = sLength;
    m_oDm.get()->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    m_apoXdm = std::make_unique<XDevmode>(m_oDm.get());
    AttributeBytesIndexedList oList;
    for (const auto& [klFeature, klValue] : krSettings) {
      if (klValue == kBooleanOn)
        oList.SetAttributeBytes(AttributeBytesFeatureId(klFeature), AttributeBytesBooleanValue(true));
      else if (klFeature == 160)
        oList.SetAttributeBytes(AttributeBytesFeatureId(klFeature), AttributeBytesIntegerValue(klValue));
      else
        oList.SetAttributeBytes(AttributeBytesFeatureId(klFeature),
                                AttributeBytesOptionValue(AttributeBytesValueId(klValue)));
    }
    m_apoXdm->SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    m_apoDevmode = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        hPrinter, *m_apoXdm, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
    for (const auto& [keFeature, klValue] : krMs) m_apoDevmode->SetMsOptionFeatureValue(keFeature, klValue);
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::map<ULONGLONG, HANDLE> m_mapPrinters;
  std::unique_ptr<ProductData> m_apoProduct;
  xdevmodebytes::Devmode m_oDm;
  std::unique_ptr<XDevmode> m_apoXdm;
  std::unique_ptr<MsFeatureManager> m_apoDevmode;
};

using MarginsWorkflow = productworkflow::ProductWorkflow;

// kvnd-job-type, kvnd-page-layout, kvnd-booklet, kvnd-subsequent-rotation,
// kvnd-sizes-to-rotate, kvnd-orientation.
constexpr LONG kJobType = 36, kLayout = 215, kBooklet = 216, kSubsequent = 950, kSizes = 947, kOrientations = 948;

TEST_F(LayoutPsPluginTest, FaxAndEpsJobsNeverTurnAndTwoUpPortraitPostScriptTurnsLandscapeOnlyWhenMirrored) {
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  ASSERT_NE(hPrinter, nullptr);
  ProductData& roProduct = Product(u"Q");
  const struct {
    const char* pszName;
    Settings settings;
    short sOrientation;
    std::map<DM::tagFeatureEnum, LONG> ms;
    LONG lSideJob;
    bool fTurned;
  } kCases[] = {
      {"2-up portrait", {{kLayout, 7241}}, 1, {}, 0, true},
      {"6-up portrait", {{kLayout, 7243}}, 1, {}, 0, true},
      {"1-up portrait", {{kLayout, 7240}}, 1, {}, 0, false},
      {"2-up landscape", {{kLayout, 7241}}, 2, {}, 0, false},
      {"2-up landscape mirrored", {{kLayout, 7241}}, 2, {{DM::FEAT_MS_PS_MIRRORED_IMAGE, 5191}}, 0, true},
      {"booklet landscape", {{kBooklet, kBooleanOn}}, 2, {}, 0, true},
      {"a fax job", {{kLayout, 7241}, {kJobType, 7894}}, 1, {}, 0, false},
      {"EPS output", {{kLayout, 7241}}, 1, {{DM::FEAT_MS_PS_OUTPUT_FORMAT, 5162}}, 0, false},
      {"archive output", {{kLayout, 7241}}, 1, {{DM::FEAT_MS_PS_OUTPUT_FORMAT, 5163}}, 0, false},
      {"a side job", {{kLayout, 7241}}, 1, {}, 2, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    Job(hPrinter, c.settings, c.sOrientation, c.ms);
    XOemPdevPs oPdev;
    oPdev.m_lJobPageCount = 1;
    if (c.lSideJob != 0) oPdev.SetLongItem(11, c.lSideJob);
    EXPECT_EQ(LayoutFeatureManager::IsInternalRotate180Needed(roProduct, *m_apoXdm, *m_apoDevmode, oPdev, hPrinter,
                                                              false),
              c.fTurned);
  }
  // A fax job is not turned by the common-print-ticket rule either.
  Job(hPrinter, {{kLayout, 7241}, {kJobType, 7894}});
  XOemPdevPs oPdev;
  EXPECT_FALSE(
      LayoutFeatureManager::IsInternalRotate180NeededForBrumetDevices(roProduct, *m_apoXdm, *m_apoDevmode, oPdev, hPrinter));
}

TEST_F(LayoutPsPluginTest, AllSizesSubsequentRotationForcesOnThroughTheEntryPointAndInvertsInTheBrumetRule) {
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  ASSERT_NE(hPrinter, nullptr);
  ProductData& roProduct = Product(u"Q", u"VTKQ_SUPPORT=1.0;");
  const struct {
    const char* pszName;
    LONG lLayout, lOrientations;
    bool fEntry, fBrumet;
  } kCases[] = {
      {"2-up, already turned", 7241, 10237, true, false},
      {"1-up, not turned before", 7240, 10237, true, true},
      // 2-up portrait is landscape after the swap: a portrait-only request does not apply.
      {"2-up, portrait only", 7241, 10235, true, true},
      {"1-up, landscape only", 7240, 10236, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    Job(hPrinter, {{kLayout, c.lLayout}, {kSubsequent, 10240}, {kSizes, 6521}, {kOrientations, c.lOrientations}});
    XOemPdevPs oPdev;
    oPdev.m_lJobPageCount = 1;
    EXPECT_EQ(LayoutFeatureManager::IsInternalRotate180Needed(roProduct, *m_apoXdm, *m_apoDevmode, oPdev, hPrinter,
                                                              false),
              c.fEntry);
    EXPECT_EQ(LayoutFeatureManager::IsInternalRotate180NeededForBrumetDevices(roProduct, *m_apoXdm, *m_apoDevmode,
                                                                              oPdev, hPrinter),
              c.fBrumet);
  }
}

// The insertion code decides the turn of the common-print-ticket products by
// their own rule, and the others' by the entry point; without the platform
// feature manager it turns nothing.
TEST_F(LayoutPsPluginTest, TheInsertionCodeTurnsByTheBrumetRuleOrTheEntryPoint) {
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  ASSERT_NE(hPrinter, nullptr);
  ProductData& roProduct = Product(u"Q", u"VTKQ_SUPPORT=1.0;");
  productworkflow::ProductWorkflow oWorkflow(&roProduct);
  for (const LONG klLayout : {7241L, 7240L}) {
    SCOPED_TRACE(klLayout);
    Job(hPrinter, {{kLayout, klLayout}, {kSubsequent, 10240}, {kSizes, 6521}, {kOrientations, 10237}});
    XOemPdevPs oPdev;
    oPdev.m_lJobPageCount = 1;
    XPSInsertionCode oCode(&oWorkflow);
    EXPECT_EQ(LayoutFeatureManager::IsInternalRotate180NeededForBrumetDevices(roProduct, *m_apoXdm, *m_apoDevmode,
                                                                              oPdev, hPrinter),
              oCode.IsRotate180Needed(hPrinter, &oPdev, *m_apoXdm, m_apoDevmode.get(), true));
    EXPECT_EQ(LayoutFeatureManager::IsInternalRotate180Needed(roProduct, *m_apoXdm, *m_apoDevmode, oPdev, hPrinter,
                                                              false),
              oCode.IsRotate180Needed(hPrinter, &oPdev, *m_apoXdm, m_apoDevmode.get(), false));
    // 2-up already turned: the entry point says yes, the Brumet rule no.
    if (klLayout == 7241) {
      EXPECT_TRUE(oCode.IsRotate180Needed(hPrinter, &oPdev, *m_apoXdm, m_apoDevmode.get(), false));
      EXPECT_FALSE(oCode.IsRotate180Needed(hPrinter, &oPdev, *m_apoXdm, m_apoDevmode.get(), true));
    }
    EXPECT_FALSE(oCode.IsRotate180Needed(hPrinter, &oPdev, *m_apoXdm, nullptr, false));
  }
}

TEST_F(LayoutPsPluginTest, EnvelopesAreNotShortEdgeFedOnEnvelopeFamiliesAndSefOnlyProductsAlwaysAre) {
  const struct {
    const char* pszName;
    const char16_t* pszFamily;
    const char16_t* pszMore;
    LONG lWidth, lLength;
    bool fSef;
  } kCases[] = {
      {"C5 envelope on Pellor", u"P", u"", 1625, 2285, false},
      {"C5 envelope on Fennick", u"F", u"", 1620, 2290, false},
      {"C5 envelope on Tarvos fits the long-edge extents", u"T", u"", 1620, 2290, false},
      {"DL envelope on Tarvos is narrower than 140 mm", u"T", u"", 1100, 2200, true},
      {"DL envelope on Pellor", u"P", u"", 1100, 2200, false},
      {"A3 is longer than 297 mm", u"Q", u"", 2970, 4200, true},
      {"A4", u"Q", u"", 2100, 2970, false},
      {"A4 on a short-edge-only product", u"Q", u"SEFPRODUCT=YES;", 2100, 2970, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    ProductData& roProduct = Product(c.pszFamily, c.pszMore);
    EXPECT_EQ(LayoutFeatureManager::IsShortEdgeFeedNeeded(roProduct, c.lWidth, c.lLength, nullptr), c.fSef);
  }
}

TEST_F(LayoutPsPluginTest, TwoSidedIdenticalPagesFlipTheBackSideAndOneSidedPagesNever) {
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  ASSERT_NE(hPrinter, nullptr);
  for (const LONG klSides : {5421L, 5420L}) {
    SCOPED_TRACE(klSides);
    Job(hPrinter,
        {{kLayout, 7240}, {DM::FEAT_INTELLIGENT_ROTATION, DM::VAL_INTELLIGENT_ROTATION_ENABLE}}, 1,
        {{DM::FEAT_MS_INTERNAL_SIDES_IMAGED, klSides}});
    XOemPdevPs oPdev;
    std::vector<bool> vToggles;
    for (LONG lPage = 1; lPage <= 4; ++lPage) {
      oPdev.m_lJobPageCount = lPage;
      LayoutFeatureManager::IsIntelligentRotate180NeededForPage(false, *m_apoXdm, *m_apoDevmode, oPdev);
      vToggles.push_back(oPdev.m_fRotationStateBackSide);
      LONG lItem52 = -1;
      EXPECT_TRUE(oPdev.GetLongItem(52, lItem52));
      EXPECT_EQ(lItem52, lPage == 1 || klSides != 5420 ? 1 : 0);
    }
    if (klSides == 5421)
      EXPECT_EQ(vToggles, (std::vector<bool>{false, true, false, true}));
    else
      EXPECT_EQ(vToggles, (std::vector<bool>{false, false, false, false}));
  }
}

TEST_F(LayoutPsPluginTest, UnidrvLinesUseTenNumbersAndTheLandscapeOriginStandsYBeforeX) {
  WriteMarginsFile(
      "[PCL6]\r\n210000x297000=1 2 {3 4 5 6} {7 8 9 10} 11 12\r\n"
      "176000x250000=0 0 100 100 0 0 100\r\n"
      "176000x250000=1000 1000 {1000 1000 1000 1000} {1000 1000}\r\n"
      "176000x250000=9000 9000 {9000 9000 9000 9000} {9000 9000}\r\n"
      "176000x250000=5000 5000 {5000 5000 5000 5000} {5000 5000}\r\n");
  const std::vector<LayoutFeatureManager::UnidrvPrintableAreaEntry> kv = LayoutFeatureManager::ReadUnidrvPrintableArea(
      CXString(u"PCL6"), CXString(u"C:\\LayoutPsProduct\\V5.0\\TST\\margins.ini"));
  ASSERT_EQ(kv.size(), 4u);
  EXPECT_EQ(recordedreports::CountReports(u"iCount==10"), 1u);
  EXPECT_EQ(kv[0].lPortraitOriginX, 1);
  EXPECT_EQ(kv[0].lPortraitHeight, 4);
  EXPECT_EQ(kv[0].lLandscapeOriginY, 5);
  EXPECT_EQ(kv[0].lLandscapeOriginX, 6);
  EXPECT_EQ(kv[0].lLandscapeHeight, 7);
  EXPECT_EQ(kv[0].lLandscapeWidth, 8);

  // B5: envelope B5 (34) takes the largest sum, ISO B5 the smallest;
  // landscape takes its origin and area from the landscape numbers.
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPclXlColor);
  ProductData& roProduct = Product(u"Q");
  const struct {
    short sPaper, sOrientation;
    LONG lOriginX;
  } kCases[] = {{34, 1, 9000}, {13, 1, 1000}, {34, 2, 9000}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sPaper);
    DEVMODEW oDm{};
    oDm.dmPaperSize = c.sPaper;
    oDm.dmOrientation = c.sOrientation;
    oDm.dmPaperWidth = 1760;
    oDm.dmPaperLength = 2500;
    oDm.dmPrintQuality = 254;
    oDm.dmYResolution = 254;
    POINTL ptArea{0, 0}, ptOrigin{0, 0};
    bool fFound = false;
    EXPECT_TRUE(LayoutFeatureManager::GetUnidrvPaperSizeData(roProduct, hPrinter, DRVCAP_PDL_PCLXL, oDm, ptArea,
                                                             ptOrigin, &fFound));
    EXPECT_TRUE(fFound);
    // 254 dpi: ten pixels a millimetre.
    EXPECT_EQ(ptOrigin.x, c.lOriginX / 100);
  }
  // No entry: 0.16 inch on a PCL XL driver outside the Darevi family, none for PostScript.
  DEVMODEW oA5{};
  oA5.dmPaperWidth = 1480;
  oA5.dmPaperLength = 2100;
  oA5.dmPrintQuality = 600;
  oA5.dmYResolution = 600;
  POINTL ptArea{4000, 5000}, ptOrigin{0, 0};
  EXPECT_TRUE(LayoutFeatureManager::GetUnidrvPaperSizeData(roProduct, hPrinter, DRVCAP_PDL_PCLXL, oA5, ptArea, ptOrigin));
  EXPECT_EQ(ptOrigin.x, 96);
  EXPECT_EQ(ptArea.x, 4000 - 192);
  EXPECT_FALSE(LayoutFeatureManager::GetDefaultUnidrvMargins(roProduct, oA5, DRVCAP_PDL_POSTSCRIPT, ptArea, ptOrigin));
}

// A program holding the device context asks the imageable origin by escape;
// the answer is the model's, in the job's device pixels.
TEST_F(LayoutPsPluginTest, TheImageableOriginEscapeAnswersTheModelsOrigin) {
  // A PostScript driver reads the "OTHER" section: A4 has an entry there,
  // A5 takes the model's 4 mm (0.16 inch) PCL margins.
  const std::string kstrMargins =
      "[OTHER]\r\n210000x297000=4233 6350 {201534 284300 6350 4233} {284300 201534}\r\n";
  const struct {
    const char* pszName;
    const char16_t* pszModel;
    short sPaper, sWidth, sLength;
    ULONG ulAnswer;
  } kCases[] = {
      {"A4 from the margins file", u"PCL4MMMARGINS=yes;", 9, 2100, 2970, (150u << 16) | 100u},
      {"A5 with 4 mm PCL margins", u"PCL4MMMARGINS=yes;", 11, 1480, 2100, (96u << 16) | 96u},
      {"A5 with no margins for PostScript", u"", 11, 1480, 2100, (40u << 16) | 30u},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    ProductData& roProduct = PrinterProduct(msdevmodetest::kPsColor, c.pszModel, kstrMargins);
    Job(CapsPrinter(msdevmodetest::kPsColor), {}, 1, {}, c.sPaper, c.sWidth, c.sLength);
    m_oDm.get()->dmPrintQuality = 600;
    m_oDm.get()->dmYResolution = 600;
    XOemPdevPs oPdev;
    oPdev.m_pProductData = &roProduct;
    DEVOBJ oDevobj{};
    oDevobj.pdevOEM = &oPdev;
    oDevobj.pPublicDM = m_oDm.get();
    SURFOBJ oSurface{};
    oSurface.dhpdev = &oDevobj;
    LONG alIn[2] = {30, 40};
    EXPECT_EQ(c.ulAnswer,
              OemEscapeSettingsQuery(*m_apoXdm, &oSurface, kulRenPsQueryImageableOrigin, sizeof(alIn), alIn, 0, nullptr));
  }
}

TEST_F(LayoutPsPluginTest, StandardMarginsShrinkThePaperRectangleAndNoMarginsLeaveItWhole) {
  WriteMarginsFile("[PostScript]\r\n210000x297000=4233 6350 4233 2000\r\n");
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  MarginsWorkflow oWorkflow(&Product(u"Q"));
  const struct {
    const char* pszName;
    Settings settings;
    DWORD cbRect;
    RECTL rcExpected;
    BOOL fDone;
  } kCases[] = {
      {"standard",
       {{DM::FEAT_MARGINS, DM::VAL_MARGINS_STANDARD}},
       sizeof(RECTL),
       {4233, 6350, 210000 - 4233, 297000 - 2000},
       TRUE},
      {"unspecified", {}, sizeof(RECTL), {4233, 6350, 210000 - 4233, 297000 - 2000}, TRUE},
      {"none",
       {{DM::FEAT_MARGINS, DM::VAL_MARGINS_NONE}},
       sizeof(RECTL),
       {0, 0, 210000, 297000},
       FALSE},
      {"not a rectangle",
       {{DM::FEAT_MARGINS, DM::VAL_MARGINS_STANDARD}},
       8,
       {0, 0, 210000, 297000},
       FALSE},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    Job(hPrinter, c.settings);
    RECTL rc{0, 0, 210000, 297000};
    BOOL fDone = FALSE;
    EXPECT_EQ(S_OK, LayoutFeatureManager::Handle_GetPDEVAdjustment_PAPER_MARGIN(&oWorkflow, *m_apoXdm, nullptr, &rc,
                                                                               c.cbRect, &fDone));
    EXPECT_EQ(rc.left, c.rcExpected.left);
    EXPECT_EQ(rc.top, c.rcExpected.top);
    EXPECT_EQ(rc.right, c.rcExpected.right);
    EXPECT_EQ(rc.bottom, c.rcExpected.bottom);
    EXPECT_EQ(fDone, c.fDone);
  }
  // Without the public DEVMODE the answer is a failure, reported.
  XDevmode oEmpty;
  RECTL rc{0, 0, 1, 1};
  BOOL fDone = FALSE;
  EXPECT_EQ(E_FAIL, LayoutFeatureManager::Handle_GetPDEVAdjustment_PAPER_MARGIN(&oWorkflow, oEmpty, nullptr, &rc,
                                                                               sizeof(rc), &fDone));
  EXPECT_EQ(1u, recordedreports::CountReports(u"LayoutFeatureManager::Handle_GetPDEVAdjustment_PAPER_MARGIN returning E_FAIL!"));
}

TEST_F(LayoutPsPluginTest, TrueColourTurnsABookletJobMonochromeOnlyWhenTheDevmodeAsksForIt) {
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  const struct {
    bool fBooklet;
    short sColor;
    DWORD dwIn, dwOut;
    BOOL fDone;
  } kCases[] = {{true, 1, 1, 0, TRUE}, {true, 1, 0, 0, FALSE}, {true, 2, 1, 1, FALSE}, {false, 1, 1, 1, FALSE}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.fBooklet << c.sColor << c.dwIn);
    Job(hPrinter, c.fBooklet ? Settings{{kBooklet, kBooleanOn}} : Settings{});
    m_oDm.get()->dmColor = c.sColor;
    DWORD dw = c.dwIn;
    BOOL fDone = FALSE;
    EXPECT_EQ(LayoutFeatureManager::Handle_PSCRIPT_GetPDEVAdjustment_PDEV_USE_TRUE_COLOR_TYPE(*m_apoXdm, nullptr, &dw,
                                                                                            sizeof(dw), &fDone),
              S_OK);
    EXPECT_EQ(dw, c.dwOut);
    EXPECT_EQ(fDone, c.fDone);
  }
  DWORD dw = 1;
  EXPECT_EQ(LayoutFeatureManager::Handle_PSCRIPT_GetPDEVAdjustment_PDEV_USE_TRUE_COLOR_TYPE(*m_apoXdm, nullptr, &dw, 2,
                                                                                          nullptr),
            E_FAIL);
}

// Ghostscript reads the patch and answers the values it defines.
std::string GhostscriptValues(const std::string& krstrPatch) {
  const std::filesystem::path oPath =
      std::filesystem::temp_directory_path() / ("layout-ps-patch-" + std::to_string(::getpid()) + ".ps");
  std::ofstream(oPath, std::ios::binary | std::ios::trunc)
      << "/framenup true def /papermarg_nup -1 def\n"
      << krstrPatch << "\nframenup == papermarg_nup ==\n";
  const std::string kstrCommand =
      std::string(pjlpostscriptjob::kGhostscript) + " -q -dNODISPLAY -dBATCH -dNOPAUSE -dSAFER " + oPath.string() + " 2>&1";
  std::string strOut;
  if (FILE* pf = popen(kstrCommand.c_str(), "r")) {
    char ac[256];
    while (std::fgets(ac, sizeof(ac), pf) != nullptr) strOut += ac;
    pclose(pf);
  }
  std::filesystem::remove(oPath);
  return strOut;
}

TEST_F(LayoutPsPluginTest, EndOfSetupWritesTheBorderPatchOrTheMarginPatchWithTheLargestMargin) {
  if (!std::filesystem::exists(pjlpostscriptjob::kGhostscript)) GTEST_SKIP() << "no Ghostscript";
  WriteMarginsFile("[PostScript]\r\n210000x297000=4233 6350 4233 4233\r\n");
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  ProductData& roProduct = Product(u"Q");
  const struct {
    const char* pszName;
    Settings settings;
    std::string strPatch;
    std::string strValues;
  } kCases[] = {
      // 6.35 mm is 18 points.
      {"4-up with outlines",
       {{kLayout, 7242}, {DM::FEAT_PAGE_LAYOUT_OUTLINES, DM::VAL_PAGE_LAYOUT_OUTLINES_ON}},
       "\r\n%%ODQ Nup Margin Patch\r\n/papermarg_nup 18 def\r\n",
       "true\n18\n"},
      {"4-up without outlines",
       {{kLayout, 7242}},
       "\r\n%ODQ Disable Nup Borders\r\n/framenup false def\r\n",
       "false\n-1\n"},
      {"4-up with outlines and no margins",
       {{kLayout, 7242},
        {DM::FEAT_PAGE_LAYOUT_OUTLINES, DM::VAL_PAGE_LAYOUT_OUTLINES_ON},
        {DM::FEAT_MARGINS, DM::VAL_MARGINS_NONE}},
       "",
       ""},
      {"a booklet", {{kLayout, 7242}, {kBooklet, kBooleanOn}}, "", ""},
      {"1-up", {{kLayout, 7240}}, "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    Job(hPrinter, c.settings);
    XOemPdevPs oPdev;
    SpoolCollector oSpool;
    DEVOBJ oDevobj{};
    LayoutFeatureManager().Handle_PSINJECT_ENDSETUP(*m_apoXdm, &oPdev, &oDevobj, &oSpool, roProduct, hPrinter);
    EXPECT_EQ(oSpool.m_str, c.strPatch);
    if (!c.strValues.empty()) {
      EXPECT_EQ(GhostscriptValues(oSpool.m_str), c.strValues);
    }
  }
  SpoolCollector oSpool;
  EXPECT_ANY_THROW(LayoutFeatureManager().Handle_PSINJECT_ENDSETUP(*m_apoXdm, nullptr, nullptr, &oSpool, roProduct,
                                                                   hPrinter));
}

TEST_F(LayoutPsPluginTest, PageStartSetsBookletModeSmartTwoUpAndAStaleList) {
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  const struct {
    const char* pszName;
    Settings settings;
    LONG lItem52;
    LONG lBooklet, lSmart;
    bool fStale;
  } kCases[] = {
      {"a booklet", {{kBooklet, kBooleanOn}}, 0, 1, 0, false},
      {"a booklet fitted to the output size",
       {{kBooklet, kBooleanOn}, {DM::FEAT_FIT_FORCE_TO_PAGE, DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE}},
       0,
       2,
       0,
       false},
      {"smart 2-up",
       {{kLayout, 7241}, {DM::FEAT_ADV_SMART_2_UP, DM::VAL_ADV_SMART_2_UP_ENABLED}},
       0,
       0,
       1,
       false},
      {"item 52 set", {{kLayout, 7241}}, 1, 0, 0, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    Job(hPrinter, c.settings);
    XOemPdevPs oPdev;
    oPdev.m_oPdlInsertionData.m_eState = XPdlInsertionData::LISTBUILT;
    if (c.lItem52 != 0) oPdev.SetLongItem(52, c.lItem52);
    LayoutFeatureManager().Handle_STARTPAGE(oPdev, *m_apoXdm, hPrinter);
    LONG l8 = -1, l32 = -1;
    EXPECT_TRUE(oPdev.GetLongItem(8, l8));
    EXPECT_TRUE(oPdev.GetLongItem(32, l32));
    EXPECT_EQ(l8, c.lBooklet);
    EXPECT_EQ(l32, c.lSmart);
    EXPECT_EQ(oPdev.m_oPdlInsertionData.m_eState == XPdlInsertionData::LISTSTALE, c.fStale);
  }
}

TEST_F(LayoutPsPluginTest, ManualScalingAtOneHundredPercentNeedsNoFitToPageProcset) {
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  const struct {
    Settings settings;
    LONG lItem8;
    bool fNeeded;
  } kCases[] = {
      {{{DM::FEAT_FIT_FORCE_TO_PAGE, DM::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE}, {160, 100}}, 0, false},
      {{{DM::FEAT_FIT_FORCE_TO_PAGE, DM::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE}, {160, 99}}, 0, true},
      {{{DM::FEAT_FIT_FORCE_TO_PAGE, DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE}}, 0, true},
      {{{DM::FEAT_FIT_FORCE_TO_PAGE, DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE}, {kJobType, 7894}}, 0, false},
      {{{DM::FEAT_FIT_FORCE_TO_PAGE, DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE}}, 1, false},
      {{{DM::FEAT_FIT_FORCE_TO_PAGE, DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE}, {kLayout, 7241}}, 0, false},
  };
  for (const auto& c : kCases) {
    Job(hPrinter, c.settings);
    XOemPdevPs oPdev;
    oPdev.SetLongItem(8, c.lItem8);
    EXPECT_EQ(LayoutFeatureManager().IsPostScriptFitToPageNeeded(hPrinter, *m_apoXdm, oPdev), c.fNeeded);
  }
}

TEST_F(LayoutPsPluginTest, ATwoUpDuplexPaperChangeCountsOnlyAtTheStartOfASheetSide) {
  XOemPdev::SheetTracking oRecord;
  oRecord.eSides = DM::VAL_SIDES_TWO_SIDED_LONG_EDGE;
  oRecord.ePageLayout = DM::VAL_PAGE_LAYOUT_2_UP;
  // Pages 1 and 2 on A4, page 3 on A3 (a new side), pages 4 and 5 on letter
  // (4 on the same side, 5 a new one).
  const struct {
    SHORT sPaper;
    bool fChanged, fSincePrevious;
  } kPages[] = {{9, true, false}, {9, false, false}, {8, true, true}, {1, false, true}, {1, true, false}};
  for (const auto& kp : kPages) {
    SCOPED_TRACE(oRecord.ulPagesStarted + 1);
    EXPECT_EQ(XOemPdev::HasSheetPaperSizeChanged(oRecord, kp.sPaper, DM_PAPERSIZE, 0, 0), kp.fChanged);
    EXPECT_EQ(oRecord.fPaperSizeChangedSincePreviousPage, kp.fSincePrevious);
    ++oRecord.ulPagesStarted;
  }
  // One-sided jobs are not tested.
  XOemPdev::SheetTracking oSimplex;
  oSimplex.eSides = DM::VAL_SIDES_ONE_SIDED;
  oSimplex.ePageLayout = DM::VAL_PAGE_LAYOUT_2_UP;
  EXPECT_FALSE(XOemPdev::HasSheetPaperSizeChanged(oSimplex, 9, DM_PAPERSIZE, 0, 0));
}

}  // namespace layoutpspluginfest
