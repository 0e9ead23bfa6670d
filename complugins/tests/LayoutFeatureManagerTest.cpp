// The layout feature manager: the PostScript margins file and lookup, the
// device's custom-size margins, orientation, feed edge, the job's paper and
// the data-source guard.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../datamodel/datamodeldll/tests/CapabilitiesTestModel.h"
#include "AttributeBytes.h"
#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesDimensionValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesReader.h"
#include "AttributeBytesValueId.h"
#include "BooleanFeatureRef.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverJobAttributes.h"
#include "DataModelIds.h"
#include "DeviceCapabilityRecords.h"
#include "DeviceSettingsManager.h"
#include "FeatureIdList.h"
#include "Forms.h"
#include "FreshPlatformRoot.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "OptionFeatureRef.h"
#include "PersistentAttributes.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformVersion.h"
#include "PortionTestIntegrator.h"
#include "Printer.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "TestPrinter.h"
#include "XOemPdev.h"
#include "ValueId.h"
#include "SpoolerFaultSeam.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"

namespace layoutfeaturemanagertest {

namespace DM = DataModelIds;
using recordedreports::CountReports;
using Entry = LayoutFeatureManager::PostScriptMarginsEntry;

// Exercises LayoutFeatureManager from a model's margins file to the attributes given to the
// spooler. Some tests call its static lookups with plain numbers; others put settings into a
// DEVMODE, run it through Initialize, Handle_QueryJobAttributes or Handle_CREATEDCPRE_RESETDCPRE,
// and read the outcome from the manager, the info structure or the DEVMODE. Printers are created
// by capability word, so the driver kind is an input of a case. Process kind, platform version,
// product mappings and the collate answer are shared by the whole process, so a test that changes
// them has to put them back.
constexpr const char16_t* kMalformed = u"iCount==6";
constexpr const char16_t* kGuardText =
    u"LayoutFeatureManager::IntegrateSourceData(): ERROR:  You must call InitializeForDataSource() before "
    u"adding "
    u"this as a DataSource.";

using Row = std::array<LONG, 6>;
// Turns entries into arrays, which gtest can compare and print as a whole. The order is that of a
// line in the file: width, length, then left, top, right and bottom.
std::vector<Row> Rows(const std::vector<Entry>& krv) {
  std::vector<Row> v;
  for (const Entry& k : krv)
    v.push_back({k.lPaperWidth, k.lPaperLength, k.lLeft, k.lTop, k.lRight, k.lBottom});
  return v;
}

// Settings as a job or a DEVMODE hands them over.
class SettingsList : public AttributeBytesReader {
 public:
  // Both overloads return the one list, so what a test writes with Option or EffectiveSize is
  // exactly what the code under test reads.
  const AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() const override { return m_oList; }
  AttributeBytesIndexedList& GetAttributeBytesIndexedListRef() override { return m_oList; }
  void Dump() const override {}
  void Option(LONG lFeature, LONG lValue) {
    m_oList.SetAttributeBytes(AttributeBytesFeatureId(lFeature),
                              AttributeBytesOptionValue(AttributeBytesValueId(lValue)));
  }
  // kvnd-effective-col / media-col / media-size in tenths of a millimetre.
  void EffectiveSize(double dWidth, double dLength) {
    // The nesting is built from the inside out: the two dimensions go into the media size, that
    // into the media collection, and that into the effective collection. Each level is a list
    // value holding one member, and a level left out would hide the size from a reader that walks
    // down the names.
    AttributeBytesRawList oSize;
    oSize.AddAttributeBytes(
        AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_X_DIMENSION),
                       AttributeBytesDimensionValue(Dimension(dWidth, Dimension::UNITS_TENTHS_OF_MMS))));
    oSize.AddAttributeBytes(
        AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_Y_DIMENSION),
                       AttributeBytesDimensionValue(Dimension(dLength, Dimension::UNITS_TENTHS_OF_MMS))));
    AttributeBytesRawList oMedia;
    oMedia.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), AttributeBytesListValue(1, oSize)));
    AttributeBytesRawList oEffective;
    oEffective.AddAttributeBytes(
        AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
    m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(1, oEffective));
  }
  AttributeBytesIndexedList m_oList;
};

namespace layoutcollate {
// The callback is a plain function without a fixture, so its answer and its call count are kept in
// globals. They outlive a test: a test sets the answer before it triggers a call, and one that
// counts zeroes the counter for each case.
int g_iDeviceCollates = 0;
int g_cCollateAsks = 0;
// Answers the collate question only. Another capability gets -1, the value by which
// DeviceCapabilities reports failure, and is not counted, so the counter holds collate questions
// alone.
int DeviceCollateAnswer(void*, LPCWSTR, LPCWSTR, WORD fwCapability, LPWSTR, DWORD, const DEVMODEW*) {
  if (fwCapability != ODQ_DC_DEVICECOLLATE) return -1;
  ++g_cCollateAsks;
  return g_iDeviceCollates;
}
}  // namespace layoutcollate

// A model without a printer whose map data names its margins file (in the
// product-data folder of a fresh platform root), and a printer whose device
// settings the tests write.
class LayoutFeatureManagerTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("ordan-layout", u"layout-user", true));
    ResetProductData();
    m_hPrinter = ordantest::AddTestPrinter(u"Layout Printer");
    ASSERT_NE(m_hPrinter, nullptr);
  }
  void TearDown() override {
    // The answer is registered under the printer's name outside the fixture. Unless it is
    // withdrawn here, a later test that creates a printer of the same name would get it too.
    if (m_fCollateAnswer) SpoolerSeamSetDriverCapabilitiesAnswer(CollatePrinterName().c_str(), nullptr, nullptr);
    for (const auto& kr : m_mapCapsPrinters) ClosePrinter(kr.second);
    // The product goes before the static mappings it was built from are cleared.
    m_apoProduct.reset();
    ResetProductData();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  static void ResetProductData() {
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    ProductData::m_sTransientPath.Empty();
  }
  // Replaces the fixture's product by one whose map data is the given text. The old product is
  // destroyed first, so a reference from an earlier call is dangling once this is called again.
  // The mappings have to be in place before the constructor runs, since the new product is
  // validated against them.
  ProductData& Product(const char16_t* pszMapData) {
    m_apoProduct.reset();
    ResetProductData();
    ProductData::m_sTransientPath = CXString(u"C:\\LayoutProduct");
    ProductData::m_oProductMappings[CXString(u"Transient")].emplace_back(CXString(u"Ordan Layout Test"),
                                                                         CXString(pszMapData));
    m_apoProduct = std::make_unique<ProductData>(nullptr, CXString(u"Layout Test"),
                                                 ProductData::MT_MODEL_NAME_ONLY, CXString());
    // A fatal gtest assertion returns without a value and cannot be used in a function that
    // returns a reference, so this is an expectation and the caller goes on even if it fails.
    EXPECT_TRUE(m_apoProduct->IsValidated());
    return *m_apoProduct;
  }
  // This has to be the place where the product looks for its margins: the transient path
  // C:\LayoutProduct, then the folder V5.0, then the MARG value TST\margins.ini from the map data.
  static CXString MarginsPath() { return CXString(u"C:\\LayoutProduct\\V5.0\\TST\\margins.ini"); }
  // Binary mode keeps the \r\n of the test data as written, and truncation removes the lines of
  // the previous case. The stream is a temporary, so the file is closed when the statement ends.
  static void WriteMarginsFile(const std::string& krstrBytes) {
    const std::filesystem::path oPath(plat::ToHostPath(MarginsPath().GetLpcwstr()));
    std::filesystem::create_directories(oPath.parent_path());
    std::ofstream(oPath, std::ios::binary | std::ios::trunc) << krstrBytes;
  }
  void SaveDeviceSettings(const AttributeBytesIndexedList& kroList) {
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(kroList);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
  // The ids do not follow the order of the arguments: 422 is left, 423 right, 424 top and 425
  // bottom. The pairs spell this out so that right and top are not exchanged.
  void SaveCustomSizeMargins(LONG lLeft, LONG lTop, LONG lRight, LONG lBottom) {
    AttributeBytesIndexedList oList;
    for (const auto& [klFeature, klValue] :
         {std::pair<LONG, LONG>{422, lLeft}, {424, lTop}, {423, lRight}, {425, lBottom}})
      oList.SetAttributeBytes(AttributeBytesFeatureId(klFeature), AttributeBytesIntegerValue(klValue));
    SaveDeviceSettings(oList);
  }

  // The layout manager at CreateDC over a feature manager of the DEVMODE;
  // the feature manager for the checks that follow.
  std::unique_ptr<MsFeatureManager> AtCreateDc(HANDLE hPrinter, XDevmode& roXDevmode, LayoutFeatureManager& roManager) {
    // Creation can yield null, and then the handler is not called; the callers assert on the
    // returned pointer before they use either object. The third argument of the handler, the
    // application's raw DEVMODE, is null here, which the handler reports.
    std::unique_ptr<MsFeatureManager> apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        hPrinter, roXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
    if (apoManager) roManager.Handle_CREATEDCPRE_RESETDCPRE(hPrinter, nullptr, nullptr, *apoManager, nullptr, nullptr);
    return apoManager;
  }

  static void SetPrintProcessor(HANDLE hPrinter, const char16_t* pszPrintProcessor) {
    DWORD cbNeeded = 0;
    // The first call passes no buffer and is expected to fail; it is made only for the size in
    // cbNeeded, which the second call then fills.
    GetPrinterW(hPrinter, 2, nullptr, 0, &cbNeeded);
    std::vector<BYTE> vInfo(cbNeeded);
    ASSERT_TRUE(GetPrinterW(hPrinter, 2, vInfo.data(), cbNeeded, &cbNeeded));
    auto* pInfo = reinterpret_cast<PRINTER_INFO_2W*>(vInfo.data());
    // The structure only points to the name. The string therefore has to be a writable local that
    // lives until SetPrinterW has returned.
    std::u16string strProcessor = pszPrintProcessor;
    pInfo->pPrintProcessor = strProcessor.data();
    ASSERT_TRUE(SetPrinterW(hPrinter, 2, vInfo.data(), 0));
  }

  // The PostScript printer whose device answers ODQ_DC_DEVICECOLLATE with
  // layoutcollate::g_iDeviceCollates, until the test ends.
  static std::u16string CollatePrinterName() {
    // The answer is registered by name, so this text must equal the name that
    // AddPrinterWithCapabilities gives a printer of the same capability word.
    return u"Printer " + msdevmodetest::CapsText(msdevmodetest::kPsColor);
  }
  HANDLE CollateAnsweringPrinter() {
    // The answer is in place before the printer is created, and the flag tells TearDown to
    // withdraw it.
    SpoolerSeamSetDriverCapabilitiesAnswer(CollatePrinterName().c_str(), layoutcollate::DeviceCollateAnswer, nullptr);
    m_fCollateAnswer = true;
    return CapsPrinter(msdevmodetest::kPsColor);
  }

  // One printer per capability word and test.
  HANDLE CapsPrinter(ULONGLONG ullCaps) {
    // The reference is to the map's own element, which starts as null when the word is new, so
    // assigning to it stores the printer for later calls. Asking twice for one word in a test
    // gives the same handle, and TearDown closes it once.
    HANDLE& rh = m_mapCapsPrinters[ullCaps];
    if (rh == nullptr) rh = msdevmodetest::AddPrinterWithCapabilities(ullCaps);
    return rh;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::map<ULONGLONG, HANDLE> m_mapCapsPrinters;
  std::unique_ptr<ProductData> m_apoProduct;
  HANDLE m_hPrinter = nullptr;
  bool m_fCollateAnswer = false;
};

TEST_F(LayoutFeatureManagerTest, ReadsSixNumberLinesAndSkipsMalformedOnes) {
  const struct {
    const char* pszName;
    std::string strFile;
    std::vector<Row> vExpected;
    // The number of reports about lines that were dropped. Lines in another section are not looked
    // at and do not count. In the row with a token that is no number both lines are dropped: one
    // has the word five, the other a capital X where a small x must separate width and length.
    size_t cMalformed;
  } kCases[] = {
      {"one entry",
       "[PostScript]\r\n210000x297000=4233 4233 4233 4233\r\n",
       {{210000, 297000, 4233, 4233, 4233, 4233}},
       0},
      {"five numbers",
       "[PostScript]\r\n210000x297000=4233 4233 4233\r\n215900x279400=1 2 3 4\r\n",
       {{215900, 279400, 1, 2, 3, 4}},
       1},
      {"decimals round halves away from zero",
       "[PostScript]\r\n176000.4x250000.5=1.5 -2.5 0.49 3\r\n",
       {{176000, 250001, 2, -3, 0, 3}},
       0},
      {"braces and tabs separate, further numbers are ignored",
       "[PostScript]\r\n1x2={3\t4} 5 6 7 8\r\n",
       {{1, 2, 3, 4, 5, 6}},
       0},
      {"a token that is no number", "[PostScript]\r\n1x2=3 4 five 6\r\n1X2=3 4 5 6\r\n", {}, 2},
      {"a value past 32 bits",
       "[PostScript]\r\n1x2=3 4 5 99999999999\r\n1x2=3 4 5 -2147483648\r\n",
       {{1, 2, 3, 4, 5, -2147483647 - 1}},
       1},
      {"only the PostScript section",
       "[PCL6]\r\n1x2=3 4 5 6\r\n[PostScript]\r\n7x8=9 10 11 12\r\n",
       {{7, 8, 9, 10, 11, 12}},
       0},
      {"no PostScript section", "[PCL6]\r\n1x2=3 4 5 6\r\n", {}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    // Reports add up over the loop, so they are cleared before each file is read.
    recordedreports::ClearReports();
    WriteMarginsFile(c.strFile);
    const std::vector<Entry> kvRead = LayoutFeatureManager::ReadPostScriptMargins(MarginsPath());
    // A line is taken whole or not at all. The value 99999999999 does not fit into 32 bits and
    // costs its line the entry, while -2147483648 on the next line is the smallest value that fits
    // and is kept.
    EXPECT_EQ(Rows(kvRead), c.vExpected);
    EXPECT_EQ(CountReports(kMalformed), c.cMalformed);
  }
  EXPECT_TRUE(LayoutFeatureManager::ReadPostScriptMargins(CXString()).empty());
}

TEST_F(LayoutFeatureManagerTest, ASectionLongerThanTheFirstBufferIsReadWhole) {
  std::string strFile = "[PostScript]\r\n";
  // Each line has 35 characters, so the section comes to 600 x 35 = 21000. The widths run from
  // 100000 to 100599 and are all different, which lets the last entry prove that the end of the
  // section was read.
  for (int i = 0; i < 600; ++i) strFile += std::to_string(100000 + i) + "x297000=1000 2000 3000 4000\r\n";
  WriteMarginsFile(strFile);
  const std::vector<Entry> kvRead = LayoutFeatureManager::ReadPostScriptMargins(MarginsPath());
  ASSERT_EQ(kvRead.size(), 600u);
  EXPECT_EQ(kvRead.back().lPaperWidth, 100599);
  EXPECT_EQ(CountReports(kMalformed), 0u);
}

TEST_F(LayoutFeatureManagerTest, B5TakesTheLargestMarginSumForEnvelopeB5AndTheSmallestOtherwise) {
  // Sizes are matched after rounding to whole millimetres, so 176400 x 249600 counts as 176 x 250.
  // For that size the margin sums are 20, 36, 4 and 4 at indexes 1 to 4: the largest is at index
  // 2, and of the two smallest the earlier one, index 3, is expected. For 210 x 297 the entries at
  // indexes 0 and 5 both match, and the first is taken.
  const std::vector<Entry> kvEntries = {
      {210000, 297000, 1, 1, 1, 1}, {176000, 250000, 5, 5, 5, 5}, {176400, 249600, 9, 9, 9, 9},
      {176000, 250000, 1, 1, 1, 1}, {176000, 250000, 2, 1, 1, 0}, {210400, 296600, 7, 7, 7, 7},
  };
  const struct {
    const char* pszName;
    // The paper size number decides between the two B5 rules, since envelope B5 (34) and ISO B5
    // (13) have the same width and length here.
    LONG lPaperSize, lWidth, lLength;
    int iExpected;  // index, -1 for none
  } kCases[] = {
      {"envelope B5: the largest sum", 34, 176000, 250000, 2},
      {"ISO B5: the smallest sum, the earlier of a tie", 13, 176000, 250000, 3},
      {"another size: the first match in whole millimetres", 9, 210000, 297000, 0},
      {"whole millimetres round", 9, 209600, 297400, 0},
      {"no match", 9, 100000, 200000, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    const Entry* kp =
        LayoutFeatureManager::FindPostScriptMarginsEntry(kvEntries, c.lPaperSize, c.lWidth, c.lLength);
    // The lookup returns a pointer into the vector it was given, not a copy. Comparing addresses
    // tells apart entries with equal contents, and the result is good only while the vector lives.
    EXPECT_EQ(kp, c.iExpected < 0 ? nullptr : &kvEntries[static_cast<size_t>(c.iExpected)]);
  }
}

TEST_F(LayoutFeatureManagerTest, MarginsComeFromTheModelsFileOrElseFromTheDeviceCustomSizeMargins) {
  WriteMarginsFile(
      "[PostScript]\r\n210000x297000=4233 4233 4233 4233\r\n176000x250000=1000 2000 3000 4000\r\n"
      "176000x250000=5000 5000 5000 5000\r\n");
  SaveCustomSizeMargins(1800, 3600, 900, 0);  // hundredths of a point
  const struct {
    const char* pszName;
    const char16_t* pszMapData;
    LONG lPaperSize, lWidth, lLength;
    // The unit of the result. The file holds thousandths of a millimetre, so 4233 stays as it is
    // or becomes 4233 / 25400 x 72 = 11.999, rounded to 12 points. The device's 1800 hundredths of
    // a point are 18 points, or 18 / 72 x 25400 = 6350 thousandths of a millimetre.
    Dimension::UnitsEnum eUnit;
    RECTL rcExpected;
  } kCases[] = {
      {"A4 in thousandths of a millimetre",
       u"MARG=TST\\margins.ini;",
       9,
       210000,
       297000,
       Dimension::UNITS_THOUSANDTHS_OF_MMS,
       {4233, 4233, 4233, 4233}},
      {"A4 in points",
       u"MARG=TST\\margins.ini;",
       9,
       210000,
       297000,
       Dimension::UNITS_POINTS,
       {12, 12, 12, 12}},
      {"envelope B5 takes the larger margins",
       u"MARG=TST\\margins.ini;",
       34,
       176000,
       250000,
       Dimension::UNITS_THOUSANDTHS_OF_MMS,
       {5000, 5000, 5000, 5000}},
      {"ISO B5 takes the smaller margins",
       u"MARG=TST\\margins.ini;",
       13,
       176000,
       250000,
       Dimension::UNITS_THOUSANDTHS_OF_MMS,
       {1000, 2000, 3000, 4000}},
      {"no entry: the device's custom-size margins",
       u"MARG=TST\\margins.ini;",
       256,
       100000,
       200000,
       Dimension::UNITS_THOUSANDTHS_OF_MMS,
       {6350, 12700, 3175, 0}},
      {"no margins file: the device's custom-size margins",
       u"CONTROLLERFAMILY=T;",
       9,
       210000,
       297000,
       Dimension::UNITS_POINTS,
       {18, 36, 9, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    ProductData& roProduct = Product(c.pszMapData);
    // The paper is passed as a rectangle from the origin in thousandths of a millimetre, so its
    // right and bottom edges are the width and the length.
    const RECTL krcPaper{0, 0, c.lWidth, c.lLength};
    // The seed of -1 makes an untouched side visible; the bottom margin of 0 from the device would
    // otherwise pass unwritten.
    RECTL rcMargins{-1, -1, -1, -1};
    // Thousandths of a millimetre are requested by leaving the argument out, which checks the
    // default unit as well.
    if (c.eUnit == Dimension::UNITS_THOUSANDTHS_OF_MMS)
      LayoutFeatureManager::GetPostScriptMarginsForPaperSize(roProduct, m_hPrinter, c.lPaperSize, krcPaper,
                                                             rcMargins);
    else
      LayoutFeatureManager::GetPostScriptMarginsForPaperSize(roProduct, m_hPrinter, c.lPaperSize, krcPaper,
                                                             rcMargins, c.eUnit);
    EXPECT_EQ(rcMargins.left, c.rcExpected.left);
    EXPECT_EQ(rcMargins.top, c.rcExpected.top);
    EXPECT_EQ(rcMargins.right, c.rcExpected.right);
    EXPECT_EQ(rcMargins.bottom, c.rcExpected.bottom);
  }
}

TEST_F(LayoutFeatureManagerTest, DeviceCustomSizeMarginsAreZeroWhereTheDeviceReportsNone) {
  AttributeBytesIndexedList oList;
  // Only the top margin is stored: 7200 hundredths of a point are 72 points, one inch, so 100 is
  // expected in hundredths of an inch. The three sides the device does not report have to come out
  // as 0, not as the seed.
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEV_CUSTOM_SIZE_MARGIN_TOP), AttributeBytesIntegerValue(7200));
  SaveDeviceSettings(oList);
  // The null handle needs the cast so that both elements of the list have the type HANDLE.
  for (HANDLE h : {m_hPrinter, static_cast<HANDLE>(nullptr)}) {
    SCOPED_TRACE(h == nullptr ? "no printer" : "printer");
    RECTL rc{-1, -1, -1, -1};
    LayoutFeatureManager::GetDeviceCustomSizeMargins(h, rc, Dimension::UNITS_HUNDREDTHS_OF_INCHES);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, h == nullptr ? 0 : 100);
    EXPECT_EQ(rc.right, 0);
    EXPECT_EQ(rc.bottom, 0);
  }
}

TEST_F(LayoutFeatureManagerTest, OrientationOneIsPortraitAndTwoUpSixUpAndBookletSwapIt) {
  const SettingIdentifier koLayout(DM::FEAT_PAGE_LAYOUT);
  const SettingIdentifier koBooklet(DM::FEAT_BOOKLET);
  const struct {
    // The orientation of the DEVMODE, where 1 is portrait and 2 landscape. Layout 7241 and 7243
    // turn it round, 7240 and 7242 keep it, and a booklet turns it round even with the one-up
    // layout 7240.
    short sOrientation;
    LONG lLayout;
    bool fBooklet;
    DM::tagValueEnum eExpected;
  } kCases[] = {
      {1, 7240, false, DM::VAL_MS_ORIENTATION_PORTRAIT},  {2, 7240, false, DM::VAL_MS_ORIENTATION_LANDSCAPE},
      {1, 7241, false, DM::VAL_MS_ORIENTATION_LANDSCAPE}, {2, 7241, false, DM::VAL_MS_ORIENTATION_PORTRAIT},
      {1, 7243, false, DM::VAL_MS_ORIENTATION_LANDSCAPE}, {1, 7242, false, DM::VAL_MS_ORIENTATION_PORTRAIT},
      {1, 7240, true, DM::VAL_MS_ORIENTATION_LANDSCAPE},  {2, 7240, true, DM::VAL_MS_ORIENTATION_PORTRAIT},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.sOrientation << " " << c.lLayout << " " << c.fBooklet);
    capabilitiestests::CapabilitiesTestModel oModel;
    // The model has to list the two features, and the layout its options, before values are set on
    // them below.
    oModel.m_oCapabilities.AddListOfFeaturesSupportedCapability(
        SettingIdentifier(), FeatureIdList({DM::FEAT_PAGE_LAYOUT, DM::FEAT_BOOKLET}), true);
    oModel.m_oCapabilities.AddOptionsCapability(
        koLayout,
        {ValueId(DM::VAL_PAGE_LAYOUT_1_UP), ValueId(DM::VAL_PAGE_LAYOUT_2_UP), ValueId(DM::VAL_PAGE_LAYOUT_4_UP), ValueId(DM::VAL_PAGE_LAYOUT_6_UP)}, false);
    oModel.GetOptionFeature(koLayout).SetValue(ValueId(static_cast<DM::tagValueEnum>(c.lLayout)), true,
                                               false);
    oModel.GetBooleanFeature(koBooklet).SetValue(c.fBooklet);
    DEVMODEW oDm{};
    oDm.dmOrientation = c.sOrientation;
    EXPECT_EQ(LayoutFeatureManager::GetPostScriptOrientation(oDm, oModel), c.eExpected);
  }
}

TEST_F(LayoutFeatureManagerTest, IntegratingBeforeInitializeForDataSourceReportsAndDoesNothing) {
  LayoutFeatureManager oManager;
  EXPECT_FALSE(oManager.IsInitializedForDataSource());
  capabilitiestests::CapabilitiesTestModel oModel;
  portiontests::PortionTestIntegrator oIntegrator(oModel);
  // The first call is made on a manager that was not prepared. It must return after a single
  // report, which the later managers in this test must not produce.
  oManager.IntegrateSourceData(oIntegrator);
  EXPECT_EQ(CountReports(kGuardText), 1u);

  const struct {
    const char* pszName;
    ULONGLONG ullCaps;
    // Forcing gives PostScript constraints on a driver that is not PostScript: the PCL XL printer
    // has them in the first row and lacks them in the third.
    bool fForce;
    bool fPostScript;
  } kCases[] = {
      {"forced", msdevmodetest::kPclXlColor, true, true},
      {"PostScript driver", msdevmodetest::kPsColor, false, true},
      {"PCL XL driver", msdevmodetest::kPclXlColor, false, false},
      {"XPS driver", msdevmodetest::kXpsPsUiColor, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    recordedreports::ClearReports();
    HANDLE hPrinter = CapsPrinter(c.ullCaps);
    ASSERT_NE(hPrinter, nullptr);
    LayoutFeatureManager oPrepared;
    // The integration below is allowed only after this call, whether or not the driver turns out
    // to have PostScript constraints.
    oPrepared.InitializeForDataSource(hPrinter, c.fForce, nullptr);
    EXPECT_TRUE(oPrepared.IsInitializedForDataSource());
    EXPECT_EQ(oPrepared.HasPostScriptConstraints(), c.fPostScript);
    oPrepared.IntegrateSourceData(oIntegrator);
    EXPECT_EQ(CountReports(kGuardText), 0u);
  }
}

TEST_F(LayoutFeatureManagerTest, StartDocTakesTheDriversBitsAndAdvancedPrintingOrTheModelsCollation) {
  const struct {
    const char* pszName;
    ULONGLONG ullCaps;
    const char16_t* pszMapData;
    bool fAdvanced;
    // Advanced printing counts as needed if the caller says so or if the model's map data asks for
    // collation by the driver. The last row passes false and is still expected to need it, because
    // of MODELREQDRVCOLLATE=YES.
    bool fPostScript, fNeeded;
  } kCases[] = {
      {"XPS, advanced printing off", msdevmodetest::kXpsPsUiColor, u"CONTROLLERFAMILY=T;", false, false, false},
      {"PCL XL, advanced printing on", msdevmodetest::kPclXlColor, u"CONTROLLERFAMILY=T;", true, false, true},
      {"PostScript, the model collates by driver", msdevmodetest::kPsColor,
       u"CONTROLLERFAMILY=T;MODELREQDRVCOLLATE=YES;", false, true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    HANDLE hPrinter = CapsPrinter(c.ullCaps);
    ASSERT_NE(hPrinter, nullptr);
    LayoutFeatureManager oManager;
    oManager.PrepareForStartDoc(hPrinter, c.fAdvanced, Product(c.pszMapData));
    EXPECT_TRUE(oManager.IsInitializedForDataSource());
    EXPECT_EQ(oManager.HasPostScriptConstraints(), c.fPostScript);
    // A new manager has 0 here, as the next test checks, so a value other than 0 shows that the
    // driver's bits were read from the printer.
    EXPECT_NE(oManager.GetPdlTypeWord(), 0u);
    EXPECT_EQ(oManager.IsAdvancedPrintingNeeded(), c.fNeeded);
  }
}

TEST_F(LayoutFeatureManagerTest, ANewManagerIsOneUpWithOneCopy) {
  LayoutFeatureManager oManager;
  EXPECT_EQ(oManager.GetPageLayout(), DM::VAL_PAGE_LAYOUT_1_UP);
  EXPECT_EQ(oManager.GetCopies(), 1);
  EXPECT_EQ(oManager.GetPdlTypeWord(), 0u);
  EXPECT_FALSE(oManager.IsEmfBooklet());
  EXPECT_FALSE(oManager.IsDriverBooklet());
  EXPECT_FALSE(oManager.IsAdvancedPrintingNeeded());
  EXPECT_FALSE(oManager.HasPostScriptConstraints());
}

TEST_F(LayoutFeatureManagerTest, ShortEdgeFeedForShortEdgeOnlyProductsAndSizesOutsideTheLongEdgeLimits) {
  SettingsList oNoSettings;
  const struct {
    const char* pszName;
    const char16_t* pszMapData;
    // Width and length are in tenths of a millimetre: 2100 x 2970 is A4. With the T family the
    // long edge feeds first only between the limits of 140 and 297 mm, so A4 passes with its
    // length exactly at the limit and A3 with 420 mm does not.
    LONG lWidth, lLength;
    bool fExpected;
  } kCases[] = {
      {"short-edge-only product", u"SEFPRODUCT=YES;", 2100, 2970, true},
      {"A4 long edge first", u"CONTROLLERFAMILY=T;", 2100, 2970, false},
      {"A3 is longer than 297 mm", u"CONTROLLERFAMILY=T;", 2970, 4200, true},
      {"narrower than 140 mm", u"CONTROLLERFAMILY=T;", 1000, 1480, true},
      {"shorter than 140 mm", u"CONTROLLERFAMILY=T;", 1480, 1000, true},
      {"the same envelope on another family", u"CONTROLLERFAMILY=T;", 1095, 2205, true},
      {"a size near no envelope on a long-edge family", u"CONTROLLERFAMILY=P;", 2970, 4200, true},
      {"an envelope of a long-edge family, within 1 mm", u"CONTROLLERFAMILY=P;", 1095, 2205, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    ProductData& roProduct = Product(c.pszMapData);
    EXPECT_EQ(
        LayoutFeatureManager::IsShortEdgeFeedForJob(roProduct, oNoSettings, c.lWidth, c.lLength, nullptr),
        c.fExpected);
  }
}

// A job's capabilities answer as a fresh reading of the printer's store
// does; unbound ones bind to the job's printer and stay bound, ones bound to
// another printer are left bound to it.
TEST_F(LayoutFeatureManagerTest, ShortEdgeFeedAsksTheJobsCapabilitiesAndLeavesOthersBound) {
  SettingsList oNoSettings;
  ProductData& roProduct = Product(u"CONTROLLERFAMILY=T;");
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  ASSERT_NE(hPrinter, nullptr);
  // One size within the limits and three outside them, so the shared capabilities have to agree on
  // both answers.
  const std::array<std::pair<LONG, LONG>, 4> kaSizes{{{2100, 2970}, {2970, 4200}, {1000, 1480}, {1480, 1000}}};
  // Declared outside the loop on purpose: the first round starts with unbound capabilities, the
  // later ones reuse what that round bound to the printer.
  MSDeviceCapabilities oJobCaps;
  for (const auto& [klWidth, klLength] : kaSizes) {
    SCOPED_TRACE(klWidth);
    // The reference answer is taken without capabilities, so the comparison holds whatever limits
    // this printer reports.
    const bool kfFresh =
        LayoutFeatureManager::IsShortEdgeFeedForJob(roProduct, oNoSettings, klWidth, klLength, hPrinter);
    EXPECT_EQ(LayoutFeatureManager::IsShortEdgeFeedForJob(roProduct, oNoSettings, klWidth, klLength, hPrinter,
                                                          &oJobCaps),
              kfFresh);
    EXPECT_EQ(oJobCaps.GetPrinterHandle(), hPrinter);
  }
  MSDeviceCapabilities oOthersCaps;
  // These belong to the fixture's other printer. The query below may not rebind them, because
  // their owner goes on using them for that printer, and the answer still has to be the one for
  // hPrinter.
  oOthersCaps.Initialize(m_hPrinter, 0, true);
  const bool kfFresh = LayoutFeatureManager::IsShortEdgeFeedForJob(roProduct, oNoSettings, 2970, 4200, hPrinter);
  EXPECT_EQ(LayoutFeatureManager::IsShortEdgeFeedForJob(roProduct, oNoSettings, 2970, 4200, hPrinter, &oOthersCaps),
            kfFresh);
  EXPECT_EQ(oOthersCaps.GetPrinterHandle(), m_hPrinter);
}

TEST_F(LayoutFeatureManagerTest, TheJobPaperIsTheEffectiveSizeOnlyWhenTheJobHonoursOrScalesToIt) {
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  ASSERT_NE(hPrinter, nullptr);
  CoreDriverDevmode oDm(CoreDriverKind::PostScript, 0);
  // The DEVMODE paper is A4 in tenths of a millimetre, and differs from the effective size in both
  // directions, so each result shows which source it came from.
  oDm.Get()->dmPaperWidth = 2100;
  oDm.Get()->dmPaperLength = 2970;
  XDevmode oXDevmode(oDm.Get());
  std::unique_ptr<MsFeatureManager> apoDevmode = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
      hPrinter, oXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
  const struct {
    const char* pszName;
    // The job settings of a row, with 5001 for unspecified. Either honouring the output size
    // (9685) or scaling to fit (7260) is enough to use the effective size. A fax job (7894)
    // overrules both, and 7262, a manual scale, does not count as scaling to fit.
    LONG lJobType, lHonor, lFitForce;
    bool fEffective;
    LONG lWidth, lLength;
  } kCases[] = {
      {"honours the output size", 5001, 9685, 5001, true, 1482, 2100},
      {"scales to fit", 5001, 5001, 7260, true, 1482, 2100},
      {"a fax job keeps the DEVMODE paper", 7894, 9685, 7260, true, 2100, 2970},
      {"neither honours nor scales", 5001, 5001, 7262, true, 2100, 2970},
      {"no effective size", 5001, 9685, 5001, false, 2100, 2970},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    SettingsList oJob;
    oJob.Option(DM::FEAT_JOB_TYPE, c.lJobType);
    oJob.Option(DM::FEAT_HONOR_OUTPUT_SIZE, c.lHonor);
    oJob.Option(DM::FEAT_FIT_FORCE_TO_PAGE, c.lFitForce);
    // Half-tenths are used so that rounding shows: 1481.5 has to become 1482 and 2099.6 has to
    // become 2100.
    if (c.fEffective) oJob.EffectiveSize(1481.5, 2099.6);
    LONG lWidth = -1, lLength = -1;
    LayoutFeatureManager::GetJobPaperSize(oJob, *apoDevmode, lWidth, lLength);
    EXPECT_EQ(lWidth, c.lWidth);
    EXPECT_EQ(lLength, c.lLength);
    // The media size follows the same rule as the paper size in all these rows, so the expected
    // numbers are shared.
    LayoutFeatureManager::GetJobMediaSize(oJob, *apoDevmode, lWidth, lLength);
    EXPECT_EQ(lWidth, c.lWidth);
    EXPECT_EQ(lLength, c.lLength);
  }
  apoDevmode.reset();
}

TEST_F(LayoutFeatureManagerTest, InitializeDecidesWhoImposesBookletsAndNup) {
  const struct {
    const char* pszName;
    ULONGLONG ullCaps;
    bool fBooklet;
    LONG lLayout;
    // Who arranges the pages. A booklet is the driver's own on PostScript and an EMF booklet on
    // PCL XL, while the XPS driver gets neither. Advanced printing is needed where the pages are
    // arranged outside the driver, that is in the two PCL XL rows.
    bool fDriverBooklet, fEmfBooklet, fAdvanced;
    // A booklet resets the layout that is kept to one-up (7240), even where the settings ask for
    // two-up (7241) or leave it unspecified; without a booklet the requested layout stays.
    LONG lStoredLayout;
  } kCases[] = {
      {"PostScript booklet", msdevmodetest::kPsColor, true, 7241, true, false, false, 7240},
      {"PCL XL booklet", msdevmodetest::kPclXlColor, true, 7241, false, true, true, 7240},
      {"PostScript 2-up", msdevmodetest::kPsColor, false, 7241, false, false, false, 7241},
      {"PCL XL 2-up", msdevmodetest::kPclXlColor, false, 7241, false, false, true, 7241},
      {"XPS booklet", msdevmodetest::kXpsPsUiColor, true, 5001, false, false, false, 7240},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    HANDLE hPrinter = CapsPrinter(c.ullCaps);
    ASSERT_NE(hPrinter, nullptr);
    AttributeBytesIndexedList oSettings;
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET), AttributeBytesBooleanValue(c.fBooklet));
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT),
                                AttributeBytesOptionValue(AttributeBytesValueId(c.lLayout)));
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COPIES), AttributeBytesIntegerValue(3));
    xdevmodebytes::Devmode oDm =
        xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}));
    XDevmode oXDevmode(oDm.get());
    // The settings travel inside the DEVMODE under the data model's name space. Initialize gets
    // only the printer and the DEVMODE, so settings not stored here could not reach it.
    oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
    LayoutFeatureManager oManager;
    oManager.Initialize(hPrinter, oXDevmode);
    EXPECT_EQ(oManager.IsDriverBooklet(), c.fDriverBooklet);
    EXPECT_EQ(oManager.IsEmfBooklet(), c.fEmfBooklet);
    EXPECT_EQ(oManager.IsAdvancedPrintingNeeded(), c.fAdvanced);
    EXPECT_EQ(oManager.GetPageLayout(), static_cast<DM::tagValueEnum>(c.lStoredLayout));
    EXPECT_EQ(oManager.GetCopies(), 3);
  }
}


// The job's layout for the spooler: pages per side, order, borders and copies.
TEST_F(LayoutFeatureManagerTest, JobAttributesTellTheSpoolerThePagesPerSideOrderAndCopies) {
  const struct {
    const char* pszName;
    ULONGLONG ullCaps;
    bool fBooklet;
    LONG lLayout;
    bool fCollate;
    DWORD dwLevel;
    // What the spooler is told. Four-up is announced as 4 pages per side on PCL XL but as 1 on
    // PostScript, where the driver arranges them. An EMF booklet is 2 pages per side with page
    // order 2. Collation without a collating device lowers the driver's copies from 3 to 1 and
    // leaves the job's copies at 3.
    DWORD dwJobPages, dwBorder, dwOrder, dwDrvCopies;
  } kCases[] = {
      {"4-up on a GPD-based driver", msdevmodetest::kPclXlColor, false, 7242, false, 1, 4, 1, 0, 3},
      {"4-up on PostScript", msdevmodetest::kPsColor, false, 7242, false, 2, 1, 1, 0, 3},
      {"EMF booklet", msdevmodetest::kPclXlColor, true, 7240, false, 3, 2, 1, 2, 3},
      {"collated copies without a collating device", msdevmodetest::kPclXlColor, false, 7240, true, 4, 1, 1, 0, 1},
      {"level 5 is answered as 4", msdevmodetest::kPclXlColor, false, 7241, false, 5, 2, 1, 0, 3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    recordedreports::ClearReports();
    HANDLE hPrinter = CapsPrinter(c.ullCaps);
    ASSERT_NE(hPrinter, nullptr);
    AttributeBytesIndexedList oSettings;
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET), AttributeBytesBooleanValue(c.fBooklet));
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT),
                                AttributeBytesOptionValue(AttributeBytesValueId(c.lLayout)));
    xdevmodebytes::Devmode oDm =
        xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}));
    if (c.fCollate) {
      // The value of dmCollate counts only if its bit is set in dmFields.
      oDm.get()->dmFields |= DM_COLLATE;
      oDm.get()->dmCollate = 1;
    }
    XDevmode oXDevmode(oDm.get());
    oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
    // The level 4 structure serves all levels, because the lower ones are its leading part and the
    // six fields checked below are at the same place in each. The counts of 3 go in as the
    // spooler's, so a driver count of 1 must come from the handler.
    ATTRIBUTE_INFO_4 oInfo{};
    oInfo.dwJobNumberOfCopies = 3;
    oInfo.dwDrvNumberOfCopies = 3;
    LayoutFeatureManager oManager;
    EXPECT_EQ(S_OK, oManager.Handle_QueryJobAttributes(hPrinter, c.dwLevel, reinterpret_cast<BYTE*>(&oInfo),
                                                       oXDevmode, nullptr, nullptr));
    EXPECT_EQ(c.dwJobPages, oInfo.dwJobNumberOfPagesPerSide);
    EXPECT_EQ(1u, oInfo.dwDrvNumberOfPagesPerSide);
    EXPECT_EQ(c.dwBorder, oInfo.dwNupBorderFlags);
    EXPECT_EQ(c.dwOrder, oInfo.dwJobPageOrderFlags);
    EXPECT_EQ(3u, oInfo.dwJobNumberOfCopies);
    EXPECT_EQ(c.dwDrvCopies, oInfo.dwDrvNumberOfCopies);
    // A level above 4 is not refused: it is reported once and answered like level 4, so the call
    // above still returns S_OK.
    EXPECT_EQ(c.dwLevel > 4 ? 1u : 0u, recordedreports::CountReports(u"QueryJobAttributes() was called with dwLevel=5"));
    // Level 0 and a missing buffer are refused, even with the manager that has just answered a
    // proper request.
    EXPECT_EQ(E_FAIL, oManager.Handle_QueryJobAttributes(hPrinter, 0, reinterpret_cast<BYTE*>(&oInfo), oXDevmode,
                                                         nullptr, nullptr));
    EXPECT_EQ(E_FAIL, oManager.Handle_QueryJobAttributes(hPrinter, 1, nullptr, oXDevmode, nullptr, nullptr));
  }
}

// At CreateDC a PostScript booklet outside inbox mode is the driver's: no
// EMF booklet, then the portable output format, collated, short edge.
TEST_F(LayoutFeatureManagerTest, APostScriptBookletIsTheDriversAtCreateDc) {
  HANDLE hPrinter = CapsPrinter(msdevmodetest::kPsColor);
  ASSERT_NE(hPrinter, nullptr);
  xdevmodebytes::Devmode oDm =
      xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}));
  XDevmode oXDevmode(oDm.get());
  AttributeBytesIndexedList oSettings;
  oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET), AttributeBytesBooleanValue(true));
  oXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  LayoutFeatureManager oManager;
  std::unique_ptr<MsFeatureManager> apoManager = AtCreateDc(hPrinter, oXDevmode, oManager);
  ASSERT_TRUE(apoManager);
  EXPECT_TRUE(oManager.IsDriverBooklet());
  EXPECT_FALSE(oManager.IsEmfBooklet());
  const struct {
    DM::tagFeatureEnum eFeature;
    LONG lValue;
  } kaSet[] = {{DM::FEAT_MS_PS_OUTPUT_FORMAT, 5161}, {DM::FEAT_MS_COLLATION, 5410},
               {DM::FEAT_MS_INTERNAL_SIDES_IMAGED, 5422}};
  int iChecked = 0;
  for (const auto& kr : kaSet) {
    SCOPED_TRACE(kr.eFeature);
    // A feature this printer does not offer has no value to compare and is passed over. The count
    // after the loop keeps the test from succeeding with nothing compared.
    if (!apoManager->IsMsFeatureAvailable(kr.eFeature)) continue;
    EXPECT_EQ(kr.lValue, apoManager->GetMsOptionFeatureCurrentValue(kr.eFeature));
    ++iChecked;
  }
  EXPECT_GT(iChecked, 0);
  // AtCreateDc passes no raw DEVMODE, and the handler must report that once and still do the rest
  // of its work.
  EXPECT_EQ(1u, recordedreports::CountReports(u"pDmRawIn is NULL"));
  apoManager.reset();
}

// A PostScript DEVMODE of the copies and collation given.
xdevmodebytes::Devmode CopiesDevmode(short sCopies, short sCollate) {
  xdevmodebytes::Devmode oDm = xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}));
  // Both bits are set even for a count of 1 or a collation of 0, so the two values are explicit
  // requests and not fields to be ignored.
  oDm.get()->dmFields |= DM_COPIES | DM_COLLATE;
  oDm.get()->dmCopies = sCopies;
  oDm.get()->dmCollate = sCollate;
  return oDm;
}

// The settings' copies selection and the driver's own count (0: none of it).
void SetCopiesSettings(XDevmode& roXDevmode, LONG lSelection, LONG lDriverCopies) {
  AttributeBytesIndexedList oSettings;
  // A zero leaves the setting out of the list, which is not the same as storing a value of 0.
  if (lSelection != 0)
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COPIES_SELECTION),
                                AttributeBytesOptionValue(AttributeBytesValueId(lSelection)));
  if (lDriverCopies != 0)
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COPIES), AttributeBytesIntegerValue(lDriverCopies));
  roXDevmode.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
}

// A device that collates gets a single uncollated copy as collated: the
// application's copy count with one copy, or the driver's own count of one.
TEST_F(LayoutFeatureManagerTest, ACollatingDeviceCollatesASingleCopy) {
  constexpr LONG kUseApplication = 5400, kOverride = 5401, kPrinterDefault = 5402, kNone = 0;
  const struct {
    const char* pszName;
    int iDeviceCollates;
    LONG lSelection;  // 0: no copies selection in the settings
    // The copy count that matters depends on the selection. With the override the driver's own
    // count decides: 1 gives collation although the DEVMODE says 3 copies, and 2 gives none
    // although the DEVMODE says 1. With the application's copies, or no selection, the DEVMODE's
    // count decides.
    LONG lDriverCopies;
    short sDmCopies;
    short sExpectedCollate;
  } kCases[] = {
      {"no selection, one copy", 1, kNone, 0, 1, 1},
      {"application copies, one copy", 1, kUseApplication, 0, 1, 1},
      {"application copies, two copies", 1, kUseApplication, 0, 2, 0},
      {"device does not collate", 0, kUseApplication, 0, 1, 0},
      {"the driver's count of one", 1, kOverride, 1, 3, 1},
      {"the driver's count of two", 1, kOverride, 2, 1, 0},
      {"printer default copies", 1, kPrinterDefault, 0, 1, 0},
  };
  HANDLE hPrinter = CollateAnsweringPrinter();
  ASSERT_NE(hPrinter, nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    layoutcollate::g_iDeviceCollates = c.iDeviceCollates;
    // The DEVMODE starts uncollated in all rows, so a 1 at the end was put there by the handler.
    xdevmodebytes::Devmode oDm = CopiesDevmode(c.sDmCopies, 0);
    XDevmode oXDevmode(oDm.get());
    SetCopiesSettings(oXDevmode, c.lSelection, c.lDriverCopies);
    LayoutFeatureManager oManager;
    std::unique_ptr<MsFeatureManager> apoManager = AtCreateDc(hPrinter, oXDevmode, oManager);
    ASSERT_TRUE(apoManager);
    // The result is read from the feature manager's DEVMODE, the one the handler was given to
    // change.
    const DEVMODEW* kpDevmode = apoManager->GetXDevmode().GetPPublicDevmode();
    ASSERT_NE(kpDevmode, nullptr);
    EXPECT_EQ(c.sExpectedCollate, kpDevmode->dmCollate);
  }
}

// The device is asked whether it collates only where its answer could change
// the DEVMODE's copies or collation; the DEVMODE comes out as it would with
// the answer.
TEST_F(LayoutFeatureManagerTest, TheDeviceIsAskedToCollateOnlyWhereItsAnswerCounts) {
  constexpr LONG kUseApplication = 5400, kOverride = 5401, kPrinterDefault = 5402, kNone = 0;
  const struct {
    const char* pszName;
    plat::ProcessKind eProcess;
    LONG lSelection;  // 0: no copies selection in the settings
    LONG lDriverCopies;
    short sDmCopies, sDmCollate;
    // How often the device is asked. One copy that is already collated cannot change, so nothing
    // is asked; one uncollated copy needs one question. With the driver's count or the printer
    // default, several copies lead to a question only in the spooler, where the DEVMODE is cut
    // from 3 copies to 1; in an application it keeps its 3.
    int cAsks;
    short sExpectedCopies, sExpectedCollate;
  } kCases[] = {
      {"one copy already collated", plat::ProcessKind::Application, kNone, 0, 1, 1, 0, 1, 1},
      {"one uncollated copy", plat::ProcessKind::Application, kNone, 0, 1, 0, 1, 1, 1},
      {"application copies, two copies", plat::ProcessKind::Application, kUseApplication, 0, 2, 0, 0, 2, 0},
      {"the driver's count of two in an application", plat::ProcessKind::Application, kOverride, 2, 3, 0, 0, 3, 0},
      {"the driver's count of two in the spooler", plat::ProcessKind::Spooler, kOverride, 2, 3, 0, 1, 1, 0},
      {"the driver's count of one, collated", plat::ProcessKind::Spooler, kOverride, 1, 1, 1, 0, 1, 1},
      {"printer default copies in an application", plat::ProcessKind::Application, kPrinterDefault, 0, 3, 0, 0, 3, 0},
      {"printer default copies in the spooler", plat::ProcessKind::Spooler, kPrinterDefault, 0, 3, 0, 1, 1, 0},
  };
  HANDLE hPrinter = CollateAnsweringPrinter();
  ASSERT_NE(hPrinter, nullptr);
  // The device says yes in all rows, so differences between them come from the process and the
  // settings, not from the answer.
  layoutcollate::g_iDeviceCollates = 1;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    xdevmodebytes::Devmode oDm = CopiesDevmode(c.sDmCopies, c.sDmCollate);
    XDevmode oXDevmode(oDm.get());
    SetCopiesSettings(oXDevmode, c.lSelection, c.lDriverCopies);
    // The process kind applies only while the handler runs and is put back before the checks, so a
    // failed assertion below cannot leave the later tests running as the spooler.
    plat::SetProcessKind(c.eProcess);
    // Zeroed just before the call under test, so questions from earlier rows are not counted.
    layoutcollate::g_cCollateAsks = 0;
    LayoutFeatureManager oManager;
    std::unique_ptr<MsFeatureManager> apoManager = AtCreateDc(hPrinter, oXDevmode, oManager);
    plat::SetProcessKind(plat::ProcessKind::Application);
    ASSERT_TRUE(apoManager);
    EXPECT_EQ(c.cAsks, layoutcollate::g_cCollateAsks);
    const DEVMODEW* kpDevmode = apoManager->GetXDevmode().GetPPublicDevmode();
    ASSERT_NE(kpDevmode, nullptr);
    EXPECT_EQ(c.sExpectedCopies, kpDevmode->dmCopies);
    EXPECT_EQ(c.sExpectedCollate, kpDevmode->dmCollate);
  }
}

// The saved-duplex byte of the application's DEVMODE: cleared from platform
// 6 on and for another print processor; before 6, in the spooler, a device
// that collates a duplex job in normal order gets the duplex hidden from the
// print processor (kept in the byte, the DEVMODE simplex).
TEST_F(LayoutFeatureManagerTest, BeforePlatformSixACollatingDeviceHidesTheDuplexFromThePrintProcessor) {
  // A pattern that is neither 0 nor a duplex value from 1 to 3, so the three outcomes can be told
  // apart: cleared to 0, overwritten with the duplex, or left alone.
  constexpr BYTE kbUntouched = 0x55;
  constexpr LONG kNormal = 5120, kReverse = 5121;
  constexpr const char16_t* kHidden = u"Printer can collate, so hide duplex from print processor";
  constexpr const char16_t* kKept = u"Printer can collate, but padding pages NOT disabled";
  const struct {
    const char* pszName;
    DWORD dwMajor, dwMinor;
    const char16_t* pszPrintProcessor;
    plat::ProcessKind eProcess;
    int iDeviceCollates;
    short sDuplex;
    LONG lPageOrder;
    // The saved byte and the DEVMODE's duplex belong together. In the hidden case a duplex of 3
    // moves into the byte and the DEVMODE becomes 1, simplex; in the other rows the DEVMODE keeps
    // its duplex and the byte is either cleared or untouched.
    BYTE bExpected;
    short sExpectedDuplex;
    const char16_t* pszLog;
  } kCases[] = {
      {"platform 6", 6, 0, u"winprint", plat::ProcessKind::Spooler, 1, 2, kNormal, 0, 2, nullptr},
      {"another print processor", 5, 1, u"OtherProc", plat::ProcessKind::Spooler, 1, 2, kNormal, 0, 2, nullptr},
      {"collating device, normal order", 5, 1, u"winprint", plat::ProcessKind::Spooler, 1, 3, kNormal, 3, 1, kHidden},
      {"collating device, reverse order", 5, 1, u"winprint", plat::ProcessKind::Spooler, 1, 2, kReverse, kbUntouched, 2,
       kKept},
      {"in an application", 5, 1, u"winprint", plat::ProcessKind::Application, 1, 2, kNormal, kbUntouched, 2, nullptr},
      {"device does not collate", 5, 1, u"winprint", plat::ProcessKind::Spooler, 0, 2, kNormal, kbUntouched, 2, nullptr},
      {"simplex job", 5, 1, u"winprint", plat::ProcessKind::Spooler, 1, 1, kNormal, kbUntouched, 1, nullptr},
  };
  HANDLE hPrinter = CollateAnsweringPrinter();
  ASSERT_NE(hPrinter, nullptr);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    recordedreports::ClearReports();
    // The rows share one printer, so the print processor has to be written for each of them and
    // not only for the row that differs.
    SetPrintProcessor(hPrinter, c.pszPrintProcessor);
    plat::PlatformVersion oVersion;
    oVersion.dwCompatMajor = c.dwMajor;
    oVersion.dwCompatMinor = c.dwMinor;
    plat::SetPlatformVersionForTesting(oVersion);
    plat::SetProcessKind(c.eProcess);
    layoutcollate::g_iDeviceCollates = c.iDeviceCollates;
    xdevmodebytes::Devmode oDm =
        xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}));
    // Two DEVMODEs play different parts: oDm is the one the features are read from, and oRaw is
    // the application's, which the handler gets as a raw pointer and changes in place. The checks
    // at the end therefore look at oRaw.
    xdevmodebytes::Devmode oRaw =
        xdevmodebytes::MakeDevmode(xdevmodebytes::Core::PostScript, 724, xdevmodebytes::Part({}));
    oRaw.get()->dmFields |= DM_DUPLEX;
    oRaw.get()->dmDuplex = c.sDuplex;
    oRaw.PartBytes()[16] = kbUntouched;
    XDevmode oXDevmode(oDm.get());
    std::unique_ptr<MsFeatureManager> apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        hPrinter, oXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
    ASSERT_TRUE(apoManager);
    // The page order separates the hidden from the kept case. If the printer did not offer the
    // feature, setting it would not make that difference, so the test stops here.
    ASSERT_TRUE(apoManager->IsMsFeatureAvailable(DM::FEAT_MS_PAGE_ORDER));
    apoManager->SetMsOptionFeatureValue(DM::FEAT_MS_PAGE_ORDER, c.lPageOrder);
    LayoutFeatureManager oManager;
    oManager.Handle_CREATEDCPRE_RESETDCPRE(hPrinter, nullptr, oRaw.get(), *apoManager, nullptr, nullptr);
    plat::SetProcessKind(plat::ProcessKind::Application);
    plat::ResetPlatformVersionForTesting();
    EXPECT_EQ(c.bExpected, oRaw.PartBytes()[16]);
    EXPECT_EQ(c.sExpectedDuplex, oRaw.get()->dmDuplex);
    // Comparing pointers is enough on the left side, because the table holds the same constants
    // kHidden and kKept. A row with a null text expects neither message.
    EXPECT_EQ(c.pszLog == kHidden ? 1u : 0u, CountReports(kHidden));
    EXPECT_EQ(c.pszLog == kKept ? 1u : 0u, CountReports(kKept));
  }
}

TEST_F(LayoutFeatureManagerTest, TheFitToPageProcsetIsNeededForScaledOneUpPostScriptJobs) {
  constexpr LONG kAutoScale = 7260, kManualScale = 7262, kHonour = 9685, kFax = 7894, kTwoUp = 7241, kOneUp = 7240;
  // In this table 0 leaves a setting out of the job. Scaling uses -1 for that instead, because it
  // is written for any number from 0 up.
  struct Case {
    const char* pszName;
    LONG lFitForce;
    int iScaling;  // -1: absent
    // Honouring the output size calls for the procset only with a definite size: 5036 does, while
    // mixed sizes (6732) and an unspecified one (5001) do not. A fax, a two-up layout, a booklet
    // made by the plug-in or a driver that is not PostScript each rule it out even when the job is
    // scaled to fit.
    LONG lHonour, lOutputOption, lJobType, lLayout;
    ULONGLONG ullCaps;
    LONG lPdevBooklet;
    bool fNeeded;
  } const kCases[] = {
      {"manual scale at 100 %", kManualScale, 100, 0, 0, 0, 0, msdevmodetest::kPsColor, 0, false},
      {"manual scale at 99 %", kManualScale, 99, 0, 0, 0, 0, msdevmodetest::kPsColor, 0, true},
      {"scaled to fit", kAutoScale, -1, 0, 0, 0, kOneUp, msdevmodetest::kPsColor, 0, true},
      {"a fax scaled to fit", kAutoScale, -1, 0, 0, kFax, 0, msdevmodetest::kPsColor, 0, false},
      {"honouring a named output size", 0, -1, kHonour, 5036, 0, 0, msdevmodetest::kPsColor, 0, true},
      {"honouring mixed sizes", 0, -1, kHonour, 6732, 0, 0, msdevmodetest::kPsColor, 0, false},
      {"honouring an unspecified size", 0, -1, kHonour, 5001, 0, 0, msdevmodetest::kPsColor, 0, false},
      {"nothing asked", 0, -1, 0, 0, 0, 0, msdevmodetest::kPsColor, 0, false},
      {"a PCL XL driver", kAutoScale, -1, 0, 0, 0, 0, msdevmodetest::kPclXlColor, 0, false},
      {"the plug-in's booklet", kAutoScale, -1, 0, 0, 0, 0, msdevmodetest::kPsColor, 1, false},
      {"two pages per side", kAutoScale, -1, 0, 0, 0, kTwoUp, msdevmodetest::kPsColor, 0, false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    SettingsList oJob;
    if (k.lFitForce != 0) oJob.Option(DM::FEAT_FIT_FORCE_TO_PAGE, k.lFitForce);
    // The percentage matters with a manual scale: 100 leaves the page as it is and needs nothing,
    // 99 already needs the procset.
    if (k.iScaling >= 0)
      oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SCALING_FIT_TO), AttributeBytesIntegerValue(k.iScaling));
    if (k.lHonour != 0) oJob.Option(DM::FEAT_HONOR_OUTPUT_SIZE, k.lHonour);
    if (k.lJobType != 0) oJob.Option(DM::FEAT_JOB_TYPE, k.lJobType);
    if (k.lLayout != 0) oJob.Option(DM::FEAT_PAGE_LAYOUT, k.lLayout);
    // The size option is nested in the same way as the effective size, inside the media collection
    // of the effective collection.
    if (k.lOutputOption != 0) {
      AttributeBytesRawList oMedia;
      oMedia.AddAttributeBytes(
          AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE_OPTION), AttributeBytesOptionValue(AttributeBytesValueId(k.lOutputOption))));
      AttributeBytesRawList oEffective;
      oEffective.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
      oJob.m_oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), AttributeBytesListValue(1, oEffective));
    }
    XOemPdev oPdev;
    // Item 8 of the PDEV marks the plug-in's booklet. It is left unset in the other rows, so the
    // function is also given a PDEV without that item.
    if (k.lPdevBooklet != 0) oPdev.SetLongItem(8, k.lPdevBooklet);
    EXPECT_EQ(LayoutFeatureManager::IsPostScriptFitToPageNeeded(CapsPrinter(k.ullCaps), oJob, &oPdev), k.fNeeded);
  }
}

}  // namespace layoutfeaturemanagertest
