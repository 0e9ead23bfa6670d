// The PCL halftone of a job: the built-in sets by controller family, the
// product's settings file with its conditions and the per-thread cache, the
// printer's test values and their reports, and the default array.
#include "PclHalftone.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CapabilityWordPrinter.h"
#include "DataModelIds.h"
#include "FreshPlatformRoot.h"
#include "MsDevmodeUsingReverseEngineering.h"
#include "MsDevmodeValueMapper.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "ProductData.h"
#include "SettingsListReader.h"
#include "Spooler.h"
#include "XDevmode.h"
#include "XDevmodeBytes.h"

namespace {

using recordedreports::CountReports;
using Inputs = PclHalftone::JobInputs;

constexpr BYTE kabQuillonFirstRow[] = {151, 119, 86, 97, 129, 162, 154, 121, 89, 100, 132, 164};
constexpr BYTE kabQuillonLastRow[] = {59, 145, 199, 210, 113, 49, 62, 148, 202, 213, 116, 51};

Inputs JobOf(LONG lFamily, ULONGLONG ullCapability) {
  Inputs o;
  o.lControllerFamily = lFamily;
  o.ullCapability = ullCapability;
  o.csHalftoneChoice = u"ms-normal";
  o.csResolution = u"600 x 600 x 3";
  o.csJobType = u"print";
  o.csPrintQuality = u"unspecified";
  o.csFaxResolution = u"unspecified";
  o.iRatedSpeed = 40;
  o.csProductId = u"Q4P0";
  return o;
}

struct Result {
  ByteBuffer bufHalftone, bufTrc;
  SIZE size{-1, -1};
};

Result Select(const Inputs& kro, HANDLE hPrinter = nullptr) {
  Result r;
  PclHalftone().GetPclHalftone(r.bufHalftone, hPrinter, kro, r.size, r.bufTrc);
  return r;
}

class PclHalftoneTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("pclhalftone", u"halftone-user", true));
  }
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
  // A settings file of the job's product, under a name of its own.
  Inputs WithFile(Inputs o, const std::string& krXml) {
    static int s_iFile = 0;
    const std::u16string kstrPath = u"C:\\Halftones\\ht" + std::u16string(1, char16_t(u'a' + s_iFile % 26)) +
                                    std::u16string(1, char16_t(u'a' + (s_iFile / 26) % 26)) + u".xml";
    ++s_iFile;
    CreateDirectoryW(u"C:\\Halftones", nullptr);
    std::ofstream(plat::ToHostPath(kstrPath.c_str())) << krXml;
    o.csSettingsFile = CXString(kstrPath.c_str());
    o.csProductId = CXString::FormatString(u"F%03d", s_iFile);
    return o;
  }
  HANDLE Printer() {
    if (m_hPrinter != nullptr) return m_hPrinter;
    PRINTER_INFO_2W oInfo{};
    std::u16string strName = u"Halftone printer", strPort = u"LPT1:", strDriver = u"Ordan PCL Driver";
    oInfo.pPrinterName = strName.data();
    oInfo.pPortName = strPort.data();
    oInfo.pDriverName = strDriver.data();
    m_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
    EXPECT_NE(nullptr, m_hPrinter);
    return m_hPrinter;
  }
  void SetDword(const char16_t* pszName, DWORD dw) {
    std::u16string s(pszName);
    EXPECT_EQ(DWORD(ERROR_SUCCESS), SetPrinterDataW(Printer(), s.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&dw), 4));
  }
  void SetBytes(const char16_t* pszName, const std::vector<BYTE>& krv) {
    std::u16string s(pszName);
    SetPrinterDataW(Printer(), s.data(), REG_BINARY, const_cast<BYTE*>(krv.data()), static_cast<DWORD>(krv.size()));
  }
  // The report value: its type and bytes.
  std::pair<DWORD, std::vector<BYTE>> Report(const char16_t* pszName) {
    std::u16string s(pszName);
    DWORD dwType = 0, cb = 0;
    GetPrinterDataW(Printer(), s.data(), &dwType, nullptr, 0, &cb);
    std::vector<BYTE> v(cb);
    if (GetPrinterDataW(Printer(), s.data(), &dwType, v.data(), cb, &cb) != ERROR_SUCCESS) return {0, {}};
    return {dwType, v};
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
};

std::string SetXml(const std::string& krSwitches, const std::string& krSets, const char* pszLanguage = "PCL6") {
  return "<?xml version=\"1.0\"?><Root><HalftoneSettings>" + krSwitches + "</HalftoneSettings><" + pszLanguage +
         "><ms-normal>" + krSets + "</ms-normal></" + pszLanguage + "></Root>";
}
std::string Set(const std::string& krConditions, int iX, int iY, const std::string& krArray,
                const std::string& krExtra = "") {
  return "<HalftoneSet>" + krConditions + "<HalftoneSizeX>" + std::to_string(iX) + "</HalftoneSizeX><HalftoneSizeY>" +
         std::to_string(iY) + "</HalftoneSizeY><HalftoneArray>" + krArray + "</HalftoneArray>" + krExtra +
         "</HalftoneSet>";
}
std::string Numbers(int n, int iValue) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::to_string(iValue) + (i % 16 == 15 ? "\n" : ", ");
  return s;
}

TEST_F(PclHalftoneTest, TheBuiltInSetsAndTheDefaultArray) {
  const struct Case {
    const char* pszCase;
    LONG lFamily;
    ULONGLONG ullCapability;
    bool fMonochrome;
    const char16_t* pszResolution;
    int iSpeed;
    LONG cx, cy;
  } kaCases[] = {
      {"kvnd-quillon PCL 5", 8432, 0x80, true, u"600 x 600 x 3", 40, 12, 8},
      {"kvnd-quillon PCL XL has no arrays: default", 8432, 0x40, true, u"600 x 600 x 3", 40, 256, 256},
      {"colour PCL XL: default", 8432, 0x40, false, u"600 x 600 x 3", 40, 256, 256},
      {"colour PCL 5: default", 8432, 0x80, false, u"600 x 600 x 3", 40, 128, 128},
      {"kvnd-pellor tier 2", 8431, 0x40, true, u"600 x 600 x 3", 40, 16, 16},
      {"kvnd-pellor 1200 PCL XL", 8431, 0x40, true, u"1200 x 1200 x 3", 38, 24, 16},
      {"kvnd-pellor 1200 PCL 5 has no arrays: default", 8431, 0xC0, true, u"1200 x 1200 x 3", 38, 128, 128},
      {"kvnd-fennick: none, default", 8433, 0x40, true, u"600 x 600 x 3", 40, 256, 256},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    Inputs o = JobOf(c.lFamily, c.ullCapability);
    o.fMonochrome = c.fMonochrome;
    o.csResolution = c.pszResolution;
    o.iRatedSpeed = c.iSpeed;
    const Result r = Select(o);
    EXPECT_EQ(c.cx, r.size.cx);
    EXPECT_EQ(c.cy, r.size.cy);
    ASSERT_EQ(size_t(c.cx) * size_t(c.cy), r.bufHalftone.size());
    for (BYTE b : r.bufHalftone) ASSERT_TRUE(b >= 1) << "thresholds 1 to 255";
    EXPECT_TRUE(r.bufTrc.empty());
  }
  // The maker's array, verbatim.
  const Result kr = Select(JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, 0x80));
  EXPECT_EQ(std::vector<BYTE>(kr.bufHalftone.begin(), kr.bufHalftone.begin() + 12),
            std::vector<BYTE>(std::begin(kabQuillonFirstRow), std::end(kabQuillonFirstRow)));
  EXPECT_EQ(std::vector<BYTE>(kr.bufHalftone.end() - 12, kr.bufHalftone.end()),
            std::vector<BYTE>(std::begin(kabQuillonLastRow), std::end(kabQuillonLastRow)));
  // Lighter and steeper variants of it.
  Inputs oBright = JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, 0x80);
  oBright.csHalftoneChoice = u"ms-hi-brightness";
  const Result krBright = Select(oBright);
  ASSERT_EQ(kr.bufHalftone.size(), krBright.bufHalftone.size());
  for (size_t i = 0; i < kr.bufHalftone.size(); ++i) EXPECT_GE(krBright.bufHalftone[i], kr.bufHalftone[i]);
}

TEST_F(PclHalftoneTest, RatedSpeedsFallInTiers) {
  const struct Case {
    int iSpeed;
    bool fTuned;
  } kaCases[] = {{38, true}, {40, true}, {39, false}};
  std::vector<ByteBuffer> vTuned;
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.iSpeed);
    recordedreports::ClearReports();
    Inputs o = JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 0x40);
    o.csResolution = u"1200 x 1200 x 3";
    o.iRatedSpeed = c.iSpeed;
    const Result r = Select(o);
    EXPECT_EQ(c.fTuned ? 24 : 256, r.size.cx);
    EXPECT_EQ(c.fTuned ? 0u : 1u,
              CountReports(u"PCL HALFTONE: Error: No halftone has been specified for this speed, so pHalftoneSet is "
                           u"NULL: Product ID=Q4P0, RatedSpeedPPM=39"));
    if (c.fTuned) vTuned.push_back(r.bufHalftone);
  }
  ASSERT_EQ(2u, vTuned.size());
  EXPECT_FALSE(vTuned[0] == vTuned[1]) << "38 and 40 are two tiers";
}

// A kvnd-pellor print job traces each input it reads, with the PDL bits and
// the resolution's value number.
TEST_F(PclHalftoneTest, APellorPrintJobTracesItsInputs) {
  Inputs o = JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 0x40);
  o.lResolution = 5023;  // "600 x 600 x 3"
  recordedreports::ClearReports();
  Select(o);
  for (const char16_t* psz : {u"Getting the Normal/High Brightness/Hi Contrast Setting",
                              u"Getting the PDL so that we can support the different halftones.", u"PDL = 64",
                              u"Getting the rendering resolution.", u"Rendering Resolution = 5023",
                              u"Product ID for halftone usage = Q4P0"}) {
    SCOPED_TRACE(ordantest::Narrow(std::u16string(psz)));
    EXPECT_EQ(1u, CountReports(psz));
  }
}

TEST_F(PclHalftoneTest, UltraFineFaxReportsAndPrintsWithTheStandardFaxSet) {
  Inputs o = JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 0x40);
  o.csJobType = u"fax";
  o.csResolution = u"200 x 200 x 3";
  o.csFaxResolution = u"standard";
  const Result kStandard = Select(o);
  o.csFaxResolution = u"ultra-fine";
  const Result kUltra = Select(o);
  EXPECT_EQ(16, kUltra.size.cx);
  EXPECT_TRUE(kStandard.bufHalftone == kUltra.bufHalftone);
  EXPECT_EQ(1u, CountReports(u"Error: Unrecognized or unspecified Lan Fax resolution"));
}

TEST_F(PclHalftoneTest, TheSettingsFileConditionsAndNumbers) {
  const std::string kSwitches =
      "<UseFaxHalftones>yEs</UseFaxHalftones><UseRatedSpeedHalftones>YES</UseRatedSpeedHalftones>";
  const struct Case {
    const char* pszCase;
    std::string strSets;
    LONG cx, cy;
    int iFirst;
  } kaCases[] = {
      {"Fax does not match fax; a set without a speed matches every speed",
       Set("<kvnd-job-type>Fax</kvnd-job-type>", 4, 4, Numbers(16, 9)) + Set("", 4, 4, Numbers(16, 7)), 4, 4, 7},
      {"speeds with blanks around the commas", Set("<kvnd-rated-speed>30 , 32 , 35</kvnd-rated-speed>", 4, 4, Numbers(16, 5)), 4,
       4, 5},
      {"300 numbers in 16 x 16 keep 256", Set("", 16, 16, Numbers(300, 3)), 16, 16, 3},
      {"0x10, 16 and 020 are 16", Set("", 3, 1, "0x10, 16 020"), 3, 1, 16},
      {"an output width of 8 on 16 x 16", Set("", 16, 16, Numbers(256, 2), "<HalftoneOutputSizeX>8</HalftoneOutputSizeX>"),
       8, 16, 2},
      {"a set over 256 x 256 is skipped", Set("", 4096, 4096, "1") + Set("", 4, 4, Numbers(16, 6)), 4, 4, 6},
  };
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    Inputs o = WithFile(JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 0x40), SetXml(kSwitches, c.strSets));
    o.iRatedSpeed = 32;
    Result r;
    r.size = SIZE{0, 0};
    PclHalftone().GetPclHalftoneFromFile(r.bufHalftone, o.csSettingsFile, o, r.size, r.bufTrc);
    EXPECT_EQ(c.cx, r.size.cx);
    EXPECT_EQ(c.cy, r.size.cy);
    ASSERT_EQ(size_t(c.cx) * size_t(c.cy), r.bufHalftone.size());
    EXPECT_EQ(c.iFirst, r.bufHalftone[0]);
    for (BYTE b : r.bufHalftone) EXPECT_EQ(c.iFirst == 16 ? 16 : c.iFirst, b);
  }
  EXPECT_EQ(1u, CountReports(u"exceeds 256 x 256 and is skipped"));
  // The three numbers of "0x10, 16 020".
  ByteBuffer buf;
  PclHalftone::ParseNumbers(CXString(u"{0x10,16\t020}\r\n0777 -1 zz 255"), 100, buf);
  EXPECT_EQ((std::vector<BYTE>{16, 16, 16, 0xFF, 0, 0, 255}), std::vector<BYTE>(buf.begin(), buf.end()));
}

TEST_F(PclHalftoneTest, OneJobPrintedTwiceOnAThreadReadsTheFileOnce) {
  const std::string kXml =
      SetXml("", Set("", 4, 4, Numbers(16, 8), "<TRCArray>1 2 3</TRCArray>"));
  const Inputs ko = WithFile(JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 0x40), kXml);
  recordedreports::OnNewThread([&] {
    const Result kFirst = Select(ko);
    EXPECT_EQ(4, kFirst.size.cx);
    ASSERT_EQ(256u, kFirst.bufTrc.size());
    EXPECT_EQ(3, kFirst.bufTrc[2]);
    // The file goes; the thread's cache still answers.
    DeleteFileW(ko.csSettingsFile.GetLpcwstr());
    const Result kSecond = Select(ko);
    EXPECT_TRUE(kFirst.bufHalftone == kSecond.bufHalftone);
    EXPECT_TRUE(kFirst.bufTrc == kSecond.bufTrc);
    EXPECT_EQ(1u, CountReports(u"GetPclHalftone: Found the halftone in the cache for"));
    EXPECT_EQ(1u, CountReports(u"GetPclHalftone: Found the TRC in the cache for"));
  });
  // A set that matches nothing is cached empty and ends as the default.
  const Inputs koNone = WithFile(JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 0x40), SetXml("", "", "PCL5"));
  recordedreports::OnNewThread([&] {
    for (int i = 0; i < 2; ++i) EXPECT_EQ(256, Select(koNone).size.cx);
  });
}

TEST_F(PclHalftoneTest, TheTestValuesReplaceOrSwitchOffAndAreReported) {
  const HANDLE khPrinter = Printer();
  // Enable 2: the driver's halftone is switched off and the string reported.
  SetDword(u"TestHalftone_Enable", 2);
  const Result kOff = Select(JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, 0x80), khPrinter);
  EXPECT_EQ(128, kOff.size.cx) << "the default fills in";
  const auto [kdwType, kvReport] = Report(u"TestHalftoneOutput_Actual_Data_Used");
  EXPECT_EQ(DWORD(REG_SZ), kdwType);
  const std::u16string kstrText(reinterpret_cast<const char16_t*>(kvReport.data()), kvReport.size() / 2);
  EXPECT_EQ(std::u16string(u"Unidrv used a default halftone, not a Ordan custom halftone.") + u'\0', kstrText);
  // Enable 1 with SizeX 3: reported, the driver's halftone stays.
  recordedreports::ClearReports();
  SetDword(u"TestHalftone_Enable", 1);
  SetDword(u"TestHalftone_SizeX", 3);
  SetDword(u"TestHalftone_SizeY", 4);
  EXPECT_EQ(12, Select(JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, 0x80), khPrinter).size.cx);
  EXPECT_EQ(1u, CountReports(u"TestHalftone_SizeX is missing or out of range"));
  EXPECT_EQ(0u, CountReports(u"TestHalftone_SizeY is missing or out of range"));
  // In range with the data: it replaces the halftone and is reported.
  SetDword(u"TestHalftone_SizeX", 4);
  SetBytes(u"TestHalftone_Data", std::vector<BYTE>(16, 0x42));
  const Result kReplaced = Select(JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, 0x80), khPrinter);
  EXPECT_EQ(4, kReplaced.size.cx);
  EXPECT_EQ((std::pair<DWORD, std::vector<BYTE>>{REG_BINARY, std::vector<BYTE>(16, 0x42)}),
            Report(u"TestHalftoneOutput_Actual_Data_Used"));
  // TRC enable 0 with a file's TRC: that TRC is reported.
  SetDword(u"TestTRC_Enable", 0);
  const Inputs ko = WithFile(JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 0x40),
                             SetXml("", Set("", 4, 4, "9", "<TRCArray>7</TRCArray>")));
  EXPECT_EQ(256u, Select(ko, khPrinter).bufTrc.size());
  const auto kTrc = Report(u"TestTRCOutput_Actual_Data_Used");
  EXPECT_EQ(DWORD(REG_BINARY), kTrc.first);
  ASSERT_EQ(256u, kTrc.second.size());
  EXPECT_EQ(7, kTrc.second[0]);
}

TEST_F(PclHalftoneTest, TheCacheKeyNamesEveryInput) {
  Inputs o = JobOf(DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 0xC0);
  o.csApplication = u"winword.exe";
  o.csHalftoneChoice = CXString();
  EXPECT_EQ(u"Q4P0_PCL5_ms-normal_print_unspecified_600 x 600 x 3_unspecified_40_winword.exe",
            recordedreports::Str(PclHalftone::GetPclHalftoneCacheKey(o)));
  o.ullCapability = 0x40;
  o.csJobType = u"fax";
  EXPECT_EQ(u"Q4P0_PCL6_ms-normal_fax_unspecified_600 x 600 x 3_unspecified_40_winword.exe_TRC",
            recordedreports::Str(PclHalftone::GetPclTrcCacheKey(o)));
}

// The halftone's monochrome choice is the job's colour mode: with the
// features bound to the job's settings, a dmColor that says otherwise does
// not count; only where the settings hold no mode does dmColor say.
TEST_F(PclHalftoneTest, MonochromeIsTheJobsColourModeWhateverDmColorSays) {
  struct Case {
    LONG lColorMode;  // the settings' kvnd-ms-color-mode; unspecified: none held
    SHORT sDmColor;
    bool fMonochrome;
  };
  constexpr SHORT ksMono = 1, ksColour = 2;  // dmColor
  const Case kaCases[] = {
      {DataModelIds::VAL_MS_COLOR_MODE_COLOR, ksMono, false},
      {DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, ksColour, true},
      {DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_CUSTOM, ksColour, true},
      {DataModelIds::VAL_MS_COLOR_MODE_COLOR, ksColour, false},
      {DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE, ksMono, true},
      {DataModelIds::VAL_UNSPECIFIED, ksMono, true},
      {DataModelIds::VAL_UNSPECIFIED, ksColour, false},
  };
  ProductData oProduct(nullptr, CXString(u"Halftone Test"), ProductData::MT_MODEL_NAME_ONLY, CXString());
  m_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kHpgl2Color);
  ASSERT_NE(nullptr, m_hPrinter);
  for (const Case& k : kaCases) {
    SCOPED_TRACE(testing::Message() << "colour mode " << k.lColorMode << ", dmColor " << k.sDmColor);
    xdevmodebytes::Devmode oDm = xdevmodebytes::MakeDevmode(xdevmodebytes::Core::Gpd, 8, xdevmodebytes::Part({}));
    oDm.get()->dmFields |= DM_COLOR;
    oDm.get()->dmColor = k.sDmColor;
    XDevmode oXDevmode(oDm.get());
    ordantest::SettingsListReader oJob;
    if (k.lColorMode != DataModelIds::VAL_UNSPECIFIED)
      oJob.m_oList.SetAttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_MS_COLOR_MODE),
          AttributeBytesOptionValue(AttributeBytesValueId(k.lColorMode)));
    MsDevmodeUsingReverseEngineering oStrategy(m_hPrinter, oDm.get(), 0, false);
    MsDevmodeValueMapper oFeatures(oStrategy, oXDevmode, nullptr);
    oFeatures.AnswerFromJobSettings(&oJob);
    EXPECT_EQ(k.fMonochrome, PclHalftone::ReadJobInputs(m_hPrinter, oProduct, oXDevmode, oFeatures).fMonochrome);
  }
}

}  // namespace
