// The job name and identification record, the sheets-saved counter and the
// XPS-class job data fragments of the UI plug-in.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "ClientJobDataVerticalFeature.h"
#include "FreshPlatformRoot.h"
#include "DeviceSettingsManager.h"
#include "Gdi.h"
#include "OrdanUI.h"
#include "PersistentAttributes.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "PrivatePartDevmode.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "XDevmode.h"
#include "XmllintJudge.h"
#include "User.h"
#include "WatermarkIniApi.h"

namespace {

// Tests the job functions of OrdanUI at two levels: static ones fed with literal input, and ones
// that need a printer, called through an OrdanUI object. The plain tests need no platform root,
// while the fixtures enter one for the user alice, so that counters and ini files hold what the
// test itself stored. The printer fixture adds a driver, a printer and a job DEVMODE on top of
// that root. Tests write files through host paths, and the tested code reads them through the
// matching platform paths. Results arrive as CXString and are turned into std::u16string for
// comparing and searching.
std::u16string JobDataText(const CXString& krcs) { return std::u16string(static_cast<LPCWSTR>(krcs)); }

// A section of a watermark file read through the watermark library.
class JobDataWatermarkSection : public OrdanUI::WatermarkSectionValues {
 public:
  // Section number and path are kept as members, so a caller may pass a temporary path, as the
  // tests do with the result of PlatformPath.
  JobDataWatermarkSection(int iSection, const CXString& krcsIni) : m_iSection(iSection), m_csIni(krcsIni) {}
  // The fragment builder asks by key alone. Section and file come from the members, which lets one
  // ini file serve several watermarks.
  LONG GetInt(LPCWSTR pszKey) const override { return xWmGetIntFromIni(CXString(pszKey), m_iSection, m_csIni); }
  CXString GetStr(LPCWSTR pszKey) const override { return xWmGetStrFromIni(CXString(pszKey), m_iSection, m_csIni); }

 private:
  int m_iSection;
  CXString m_csIni;
};

// Every test enters the root before its body and leaves it afterwards. AbsentJobIndexStartsAtOne
// depends on this: a JobIndex left by another test would change the number it expects.
class OrdanUiJobDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_oRoot.Enter("jobdata", u"alice", true)); }
  void TearDown() override { m_oRoot.Leave(); }
  // A file below the user's folder of the platform, and its host path (made).
  static CXString PlatformPath(const char16_t* pszName) {
    return CXString(u"C:\\Users\\alice\\Ordan\\") + CXString(pszName);
  }
  // Translates the platform path and creates its parent folders, but not the file itself. Without
  // the folders an ofstream on the returned path would fail to open, and the test would read an
  // absent file.
  static std::string HostPath(const char16_t* pszName) {
    const std::string kHost = plat::ToHostPath(PlatformPath(pszName));
    std::filesystem::create_directories(std::filesystem::path(kHost).parent_path());
    return kHost;
  }
  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(OrdanUiJobDataTest, MaskedJobNameRollsOverAfter999) {
  User oUser;
  // The stored JobIndex is the number the next masked name will carry, so storing 999 makes the
  // first call below end in 999.
  oUser.StoreUserDataLongInRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"JobIndex"), false, 999,
                                    false);
  const std::u16string kFirst = JobDataText(OrdanUI::GetMaskedJobName());
  const std::u16string kSecond = JobDataText(OrdanUI::GetMaskedJobName());
  // A name shorter than three characters would make size() - 3 wrap around to a huge position, and
  // substr would throw instead of giving a readable failure.
  ASSERT_GE(kFirst.size(), 3u);
  EXPECT_EQ(kFirst.substr(kFirst.size() - 3), u"999");
  // After 999 the number returns to 001, not to 000 or to a fourth digit.
  EXPECT_EQ(kSecond.substr(kSecond.size() - 3), u"001");
  // Apart from the three digits, both names must be the same text.
  EXPECT_EQ(kFirst.substr(0, kFirst.size() - 3), kSecond.substr(0, kSecond.size() - 3));
  // The second call used 1, so the value left for the next job is 2.
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"JobIndex"), 0,
                                              false),
            2);
}

TEST_F(OrdanUiJobDataTest, AbsentJobIndexStartsAtOne) {
  const std::u16string kName = JobDataText(OrdanUI::GetMaskedJobName());
  EXPECT_EQ(kName.substr(kName.size() - 3), u"001");
}

TEST(OrdanUiJobIdentification, FaceNameByLanguage) {
  // Of the three capability words tried here, 0x200 alone selects Helvetica. The word 0, with no
  // bit set, gets the same Arial as 0x40.
  EXPECT_EQ(std::u16string(OrdanUI::GetJobIdentificationFaceName(0x200)), u"Helvetica");
  EXPECT_EQ(std::u16string(OrdanUI::GetJobIdentificationFaceName(0x40)), u"Arial");
  EXPECT_EQ(std::u16string(OrdanUI::GetJobIdentificationFaceName(0)), u"Arial");
}

TEST(OrdanUiJobIdentification, RecordSizeAndGlyphWidths) {
  HDC hdc = CreateCompatibleDC(nullptr);
  ASSERT_NE(hdc, nullptr);
  // The text has exactly 30 characters. The expected size for 0x40 and the index bounds 5 to 35
  // below are built on that count, so a change of the text must change them too.
  const CXString kcsText(u"alice, 1/2/2026  10:00, Report");
  struct Case {
    ULONGLONG ullCaps;
    // A record is a run of 32-bit values, five of them at the front. For 0x40 the size is (5 + 30)
    // * 8 = 280 bytes, or 70 values; in the other cases it is a fixed 40 bytes, or 10 values.
    size_t cbExpected;
  } const kaCases[] = {{0x200, 40}, {0x40, (5u + 30u) * 8u}, {0, 40}};
  for (const Case& krCase : kaCases) {
    ByteBuffer oRecord;
    int fError = 0;
    ASSERT_TRUE(OrdanUI::MeasureJobIdentificationText(hdc, kcsText, krCase.ullCaps, 600, 300, oRecord, &fError));
    EXPECT_EQ(fError, 0);
    ASSERT_EQ(oRecord.size(), krCase.cbExpected);
    // The bytes are copied into a vector of int32_t rather than read through a cast pointer, which
    // avoids alignment and aliasing trouble.
    std::vector<int32_t> vValues(oRecord.size() / 4);
    std::memcpy(vValues.data(), oRecord.data(), oRecord.size());
    EXPECT_GT(vValues[0], 0);
    EXPECT_GT(vValues[1], 0);
    // The two numbers passed to the call, 600 and 300, come back unchanged and in the same order
    // at indexes 3 and 4.
    EXPECT_EQ(vValues[3], 600);
    EXPECT_EQ(vValues[4], 300);
    if (krCase.ullCaps == 0x40) {
      LONG lSum = 0;
      // Indexes 5 to 34 hold one width for each of the 30 characters. Their sum is tested because
      // single widths depend on the font in use. The remaining 35 values, up to index 69, must be
      // zero.
      for (size_t i = 5; i < 35; ++i) lSum += vValues[i];
      EXPECT_GT(lSum, 0);
      for (size_t i = 35; i < vValues.size(); ++i) EXPECT_EQ(vValues[i], 0);
    } else {
      // Without 0x40 no widths are delivered, but the five values after the front part still have
      // to be zeroed.
      for (size_t i = 5; i < vValues.size(); ++i) EXPECT_EQ(vValues[i], 0);
    }
  }
  DeleteDC(hdc);
}

TEST(OrdanUiEcotide, SheetsSavedCases) {
  struct Case {
    const char* pszName;
    OrdanUI::EcotideJobFacts facts;
    LONG lSaved;
  };
  // Sets the facts by position, in the order page count, pages per sheet, two-sided, copies, no
  // banner sheet. Page range fields keep their defaults.
  auto facts = [](LONG lCount, LONG lNUp, bool fDuplex, LONG lCopies, bool fNoBanner) {
    OrdanUI::EcotideJobFacts f;
    f.lPageCount = lCount;
    f.lPagesPerSheet = lNUp;
    f.fTwoSided = fDuplex;
    f.lCopies = lCopies;
    f.fNoBannerSheet = fNoBanner;
    return f;
  };
  // Builds a one-sided, single-copy job with a banner sheet, so that the page range and the pages
  // per sheet alone decide the result.
  auto ranged = [&](LONG lCount, LONG lLower, LONG lUpper, LONG lNUp) {
    OrdanUI::EcotideJobFacts f = facts(lCount, lNUp, false, 1, false);
    f.fHasPageRange = true;
    f.lRangeLower = lLower;
    f.lRangeUpper = lUpper;
    return f;
  };
  // The saving is pages minus sheets, times copies. Ten pages 4-up fill 3 sides, two-sided 2
  // sheets, so 10 - 2 = 8. Five pages two-sided take 3 sheets, and (5 - 3) * 3 copies = 6. A range
  // of 4 to 99 in a 5-page job counts pages 4 and 5, which 2-up share one sheet, so 1. A left-out
  // banner sheet adds 1, but not to a job without pages.
  const Case kaCases[] = {
      {"10 pages 4-up two-sided", facts(10, 4, true, 1, false), 8},
      {"1 page, no banner sheet", facts(1, 1, false, 1, true), 1},
      {"range 2-3 of 5, 2-up", ranged(5, 2, 3, 2), 1},
      {"range beyond the count, 2-up", ranged(5, 4, 99, 2), 1},
      {"two-sided 1 sheet stays 1", facts(2, 2, true, 1, false), 1},
      {"two-sided 1-up", facts(5, 1, true, 3, false), 6},
      {"no pages", facts(0, 4, true, 1, true), 0},
      {"1-up one-sided", facts(7, 1, false, 2, false), 0},
  };
  for (const Case& krCase : kaCases)
    EXPECT_EQ(OrdanUI::ComputeEcotideSheetsSaved(krCase.facts), krCase.lSaved) << krCase.pszName;
  EXPECT_EQ(OrdanUI::GetEcotidePagesPerSheet(7242), 4);
  EXPECT_EQ(OrdanUI::GetEcotidePagesPerSheet(7245), 16);
  // An option value that is no N-up choice counts as one page per sheet.
  EXPECT_EQ(OrdanUI::GetEcotidePagesPerSheet(5001), 1);
}

TEST(OrdanUiEcotide, UserKeyRefusesIniSyntax) {
  const CXString kcsSpooler(u"spooluser");
  struct Case {
    const char16_t* pszDevmodeName;
    // An empty or blank DEVMODE name falls back to the spooler's user. So does one holding a
    // bracket, an equals sign or a line break: the key becomes the left side of a "name=value"
    // line, and such a character could open a section or a second entry.
    const char16_t* pszKey;
  } const kaCases[] = {{u"alice", u"alice"}, {u"", u"spooluser"},        {u"  ", u"spooluser"},
                       {u"a[b", u"spooluser"}, {u"a]b", u"spooluser"}, {u"a=b", u"spooluser"},
                       {u"a\nb", u"spooluser"}, {u"a\rb", u"spooluser"}};
  for (const Case& krCase : kaCases)
    EXPECT_EQ(JobDataText(OrdanUI::GetEcotideUserKey(CXString(krCase.pszDevmodeName), kcsSpooler)),
              std::u16string(krCase.pszKey));
}

TEST_F(OrdanUiJobDataTest, EcotideIniAddsUnderTheMutexFromManyThreads) {
  // Threads capture this path by reference, so they must be joined before it goes out of scope.
  const CXString kcsIni = PlatformPath(u"OdqEcotide.ini");
  { std::ofstream oCreate(HostPath(u"OdqEcotide.ini")); }
  std::vector<std::thread> vThreads;
  for (int i = 0; i < 4; ++i)
    vThreads.emplace_back([&] {
      // Four threads add 3 sheets five times each, 4 * 5 * 3 = 60. Each addition reads the old
      // total and writes a new one, so two of them overlapping would lose sheets and leave less
      // than 60.
      for (int j = 0; j < 5; ++j) OrdanUI::AddEcotideSheetsToIni(kcsIni, CXString(u"Printer A"), CXString(u"bob"), 3);
    });
  for (std::thread& rThread : vThreads) rThread.join();
  // Adding 0 sheets still reports success and leaves the total as it is.
  EXPECT_EQ(OrdanUI::AddEcotideSheetsToIni(kcsIni, CXString(u"Printer A"), CXString(u"bob"), 0), 1);
  // A user key with an equals sign is refused with 0. Nothing of it may reach the file, which the
  // search for "x" below confirms, as neither the section nor bob's entry contains that letter.
  EXPECT_EQ(OrdanUI::AddEcotideSheetsToIni(kcsIni, CXString(u"Printer A"), CXString(u"x=y"), 3), 0);
  std::ifstream oIn(HostPath(u"OdqEcotide.ini"));
  const std::string kText((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
  EXPECT_NE(kText.find("[Printer A]"), std::string::npos) << kText;
  EXPECT_NE(kText.find("bob=60"), std::string::npos) << kText;
  EXPECT_EQ(kText.find("x"), std::string::npos) << kText;
}

TEST(OrdanUiXpsJobData, CoverSheetFragment) {
  OrdanUI::ZevOzeCoverSheetFields oFields;
  // Media sizes are converted by 96 / 254: 2159 * 96 / 254 = 816 and 2794 * 96 / 254 = 1056, the
  // numbers expected in PaperSizeX and PaperSizeY.
  oFields.lMediaWidth = 2159;
  oFields.lMediaHeight = 2794;
  // With 8370 the sender's fields are written and with 8371 they are left out. For the recipient,
  // 8362 brings the custom text and 8360 does not. The codes themselves appear in both cases.
  oFields.lSenderInfo = 8370;
  oFields.csName = CXString(u"Jo</Name><Email>x & \"y\"");
  oFields.lRecipientInfo = 8362;
  // Forty characters go in and the first 31 come out.
  oFields.csCustomRecipientText = CXString(u"0123456789012345678901234567890123456789");
  const std::u16string kXml = JobDataText(OrdanUI::BuildZevOzeCoverSheetXml(oFields));
  EXPECT_EQ(kXml.find(u"<PaperSizeX>816</PaperSizeX><PaperSizeY>1056</PaperSizeY><SenderInfo>8370</SenderInfo>"), 0u)
      << std::string(kXml.begin(), kXml.end());
  EXPECT_NE(kXml.find(u"<Name>Jo&lt;/Name&gt;&lt;Email&gt;x &amp; &quot;y&quot;</Name>"), std::u16string::npos);
  EXPECT_NE(kXml.find(u"<CustomRecipientText>0123456789012345678901234567890</CustomRecipientText>"),
            std::u16string::npos);
  oFields.lSenderInfo = 8371;
  oFields.lRecipientInfo = 8360;
  const std::u16string kHidden = JobDataText(OrdanUI::BuildZevOzeCoverSheetXml(oFields));
  EXPECT_NE(kHidden.find(u"<SenderInfo>8371</SenderInfo><RecipientInfo>8360</RecipientInfo>"), std::u16string::npos);
  EXPECT_EQ(kHidden.find(u"<Name>"), std::u16string::npos);
  EXPECT_EQ(kHidden.find(u"CustomRecipientText"), std::u16string::npos);
}

// Markup in user texts stays inside its element: the fragments under one
// root are well-formed XML for an outside parser.
TEST_F(OrdanUiJobDataTest, FragmentsWithMarkupInTextsAreWellFormed) {
  OrdanUI::ZevOzeCoverSheetFields oFields;
  oFields.lSenderInfo = 8370;
  oFields.csName = CXString(u"a</Name><b>");
  oFields.csEmail = CXString(u"x&y<z>'\"");
  oFields.lRecipientInfo = 8362;
  oFields.csCustomRecipientText = CXString(u"<![CDATA[");
  {
    std::ofstream oIni(HostPath(u"OdqWmV5.ini"));
    oIni << "[1]\nText=</OdqWmText>&\nFontFaceName=<Arial>\n";
  }
  // The fragments are several elements side by side, whereas an XML document needs a single root,
  // hence the <r> around them.
  const std::u16string kXml = u"<r>" + JobDataText(OrdanUI::BuildZevOzeCoverSheetXml(oFields)) +
                              JobDataText(OrdanUI::BuildWatermarkJobDataXml(
                                  37, 0, JobDataWatermarkSection(1, PlatformPath(u"OdqWmV5.ini")))) +
                              u"</r>";
  const std::string kPath = HostPath(u"fragments.xml");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // xmllint opens it. Narrowing each unit to char is lossless for the ASCII texts used here.
  std::ofstream(kPath) << std::string(kXml.begin(), kXml.end());
  const int kiStatus = ordantest::RunXmllint(kPath);
  // A status of -1 means the tool could not be run, which skips the test. Other nonzero values are
  // a failed parse.
  if (kiStatus == -1) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(kiStatus, 0) << std::string(kXml.begin(), kXml.end());
}

TEST_F(OrdanUiJobDataTest, WatermarkFragmentFromIniSections) {
  {
    std::ofstream oIni(HostPath(u"OdqWmV5.ini"));
    // The densities cover three cases: 150 and 0 both come out as 25, while 40 is kept. Section 1
    // has no "Watermark Type", which is read as type 0, a text.
    oIni << "[1]\nDensity=150\nText=A<B\nFontFaceName=Arial\n"
         << "[2]\nWatermark Type=2\nDensity=0\nScale=50\nBmpFile=c:\\logo.bmp\n"
         << "[3]\nWatermark Type=1\nDensity=40\nTimeStampFormat=3\n";
  }
  const CXString kcsIni = PlatformPath(u"OdqWmV5.ini");
  const std::u16string kText =
      JobDataText(OrdanUI::BuildWatermarkJobDataXml(37, 0, JobDataWatermarkSection(1, kcsIni)));
  // With a draw mode of 0 the DrawMode element is missing altogether, so Type follows IniDataType
  // directly. The picture below passes 7170 and gets the element.
  EXPECT_EQ(kText.find(u"<IniDataType>37</IniDataType><Type>0</Type><Density>25</Density>"), 0u)
      << std::string(kText.begin(), kText.end());
  EXPECT_NE(kText.find(u"<OdqWmText>A&lt;B</OdqWmText><Red>"), std::u16string::npos);
  EXPECT_NE(kText.find(u"<FontFace>Arial</FontFace>"), std::u16string::npos);
  const std::u16string kPicture =
      JobDataText(OrdanUI::BuildWatermarkJobDataXml(38, 7170, JobDataWatermarkSection(2, kcsIni)));
  EXPECT_EQ(kPicture.find(u"<IniDataType>38</IniDataType><DrawMode>7170</DrawMode><Type>2</Type><Density>25</Density>"),
            0u);
  EXPECT_NE(kPicture.find(u"<Scale>50</Scale><ImageFile>c:\\logo.bmp</ImageFile>"), std::u16string::npos);
  // A picture carries its scale and file in place of a text element.
  EXPECT_EQ(kPicture.find(u"OdqWmText"), std::u16string::npos);
  const std::u16string kStamp =
      JobDataText(OrdanUI::BuildWatermarkJobDataXml(37, 0, JobDataWatermarkSection(3, kcsIni)));
  EXPECT_NE(kStamp.find(u"<Density>40</Density>"), std::u16string::npos);
  // For a time stamp the text element holds the number of its format instead of a text.
  EXPECT_NE(kStamp.find(u"<OdqWmText>3</OdqWmText>"), std::u16string::npos);
}

// A printer of its own driver, for the calls that read its settings and folders.
class OrdanUiJobDataPrinterTest : public OrdanUiJobDataTest {
 protected:
  // The order matters: the root must be entered before anything is installed in it, and the driver
  // must exist before a printer can name it.
  void SetUp() override {
    OrdanUiJobDataTest::SetUp();
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Driver of Printer A", u"C:\\D\\core.dll", u"C:\\D\\core.dll"));
    m_hPrinter = ordantest::AddTestPrinter(u"Printer A", u"LPT1:", u"Driver of Printer A");
    ASSERT_NE(m_hPrinter, nullptr);
    m_poUi = new OrdanUI();
  }
  // The process kind is set back first because it outlives the fixture, and a test that chose
  // Spooler would otherwise change the tests after it. The null checks cover a SetUp that stopped
  // halfway. The root is left last, after the printer handle is closed.
  void TearDown() override {
    plat::SetProcessKind(plat::ProcessKind::Application);
    if (m_poUi != nullptr) m_poUi->Release();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    OrdanUiJobDataTest::TearDown();
  }
  // Stores feature 822 the way a settings dialog's result is saved: the indexed list is converted
  // to a raw list, which the device settings manager writes for the printer.
  void SaveHideJobName(bool fHide) {
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(822), AttributeBytesBooleanValue(fHide));
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oList);
    Printer oPrinter(m_hPrinter);
    DeviceSettingsManager(oPrinter).SaveUpdatedDeviceSettingsFromDataModel(oRaw);
  }
  // A job DEVMODE: 4-up, two-sided, one copy.
  void Settings4UpTwoSided(XDevmode& roXDm) {
    roXDm.Initialize(m_oDm.Get());
    m_oDm.Get()->dmDuplex = 2;
    m_oDm.Get()->dmCopies = 1;
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(215), AttributeBytesOptionValue(AttributeBytesValueId(7242)));
    roXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
  }
  // Gives the printer's name in the form used below the Ecotide key, so that the tests look up the
  // same registry value as the plug-in.
  CXString PrinterKey() {
    CXString csKey;
    EXPECT_TRUE(Printer(m_hPrinter).GetPrinterNameInStandardFormForUseAsRegKey(csKey));
    return csKey;
  }
  HANDLE m_hPrinter = nullptr;
  OrdanUI* m_poUi = nullptr;
  // Belongs to the fixture, so it outlives the XDevmode objects that the tests set up from it.
  CoreDriverDevmode m_oDm = ticketprinter::DevmodeWithPrivatePart();
};

TEST_F(OrdanUiJobDataPrinterTest, JobNameByDeviceSetting) {
  const CXString kcsDocument(u"Q3\r\nreport");
  // Carriage return and line feed each become one blank, which is why two blanks stand between the
  // words. A setting never saved acts like one saved as false.
  EXPECT_EQ(JobDataText(m_poUi->GetJobName(m_hPrinter, kcsDocument)), u"Q3  report");
  SaveHideJobName(false);
  EXPECT_EQ(JobDataText(m_poUi->GetJobName(m_hPrinter, kcsDocument)), u"Q3  report");
  SaveHideJobName(true);
  const std::u16string kMasked = JobDataText(m_poUi->GetJobName(m_hPrinter, kcsDocument));
  EXPECT_EQ(kMasked.find(u"report"), std::u16string::npos);
  // The two calls before used the document's name and took no number, so the first masked name
  // still gets 001.
  EXPECT_EQ(kMasked.substr(kMasked.size() - 3), u"001");
}

TEST_F(OrdanUiJobDataPrinterTest, SheetsSavedInAnApplicationGoToTheUsersValue) {
  XDevmode oXDm;
  Settings4UpTwoSided(oXDm);
  // Job number 0 goes with an explicit count of 10 pages. Each call saves 8 sheets and adds them
  // to the user's value, giving 16 after two.
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSavedForJob(m_hPrinter, 0, 10, oXDm), 1);
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSavedForJob(m_hPrinter, 0, 10, oXDm), 1);
  User oUser;
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(CXString(u"Ecotide\\") + PrinterKey(), CXString(u"SheetsSaved"), 0,
                                              false),
            16);
  XDevmode oNoDevmode;
  // An XDevmode that was never initialized gives no settings to count with, so the call returns 0.
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSavedForJob(m_hPrinter, 0, 10, oNoDevmode), 0);
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSavedForJob(m_hPrinter, 12345, 0, oXDm), 0);  // no such job
}

TEST_F(OrdanUiJobDataPrinterTest, SheetsSavedInTheSpoolerGoToTheSharedIniUnderTheJobsUser) {
  // The driver's data folder exists once the driver is installed.
  const CXString kcsDataFolder = PrintDriver::GetOrdanDriverDataFilePathFromHandle(m_hPrinter);
  // The ini file lies below this folder, so the folder is made before the first update.
  std::filesystem::create_directories(plat::ToHostPath(kcsDataFolder));
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  DOC_INFO_1W oDoc = {};
  std::u16string strDocument = u"Report";
  oDoc.pDocName = strDocument.data();
  // The updates need a real job, since its user names the entry in the ini file. The job is ended
  // only after both updates.
  const DWORD kdwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
  ASSERT_NE(kdwJob, 0u);
  XDevmode oXDm;
  Settings4UpTwoSided(oXDm);
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSavedForJob(m_hPrinter, kdwJob, 10, oXDm), 1);
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSavedForJob(m_hPrinter, kdwJob, 10, oXDm), 1);
  EndDocPrinter(m_hPrinter);
  const CXString kcsIni = CXString::FormatString(u"%s\\Ecotide\\OdqEcotide.ini", kcsDataFolder);
  std::ifstream oIn(plat::ToHostPath(kcsIni));
  const std::string kText((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
  // Two updates of 8 sheets add up under the job's user.
  EXPECT_NE(kText.find("alice=16"), std::string::npos) << kText;
  User oUser;
  // In the spooler the user's own registry value must stay untouched, or the same sheets would be
  // counted in two places.
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(CXString(u"Ecotide\\") + PrinterKey(), CXString(u"SheetsSaved"), 0,
                                              false),
            0);
}

TEST(OrdanUiJobIdentification, TextOfUserDateTimeAndDocument) {
  JOB_INFO_2W oJob = {};
  std::u16string strUser = u"alice";
  std::u16string strDocument = u"Report";
  // The fields are year, month, day of week, day, hour, minute, second and millisecond: 14 March
  // 2026, 9:30.
  oJob.Submitted = SYSTEMTIME{2026, 3, 0, 14, 9, 30, 0, 0};
  oJob.pUserName = strUser.data();
  CXString csText;
  ASSERT_TRUE(OrdanUI::FormatJobIdentificationText(oJob, csText));
  const std::u16string kNoDocument = JobDataText(csText);
  // Without a document name the user is left out as well, although pUserName is set. What remains
  // is a comma and blank, the date and time, and another comma and blank.
  EXPECT_EQ(kNoDocument.substr(0, 2), u", ") << std::string(kNoDocument.begin(), kNoDocument.end());
  EXPECT_EQ(kNoDocument.substr(kNoDocument.size() - 2), u", ");
  EXPECT_NE(kNoDocument.find(u"  "), std::u16string::npos);  // date, two blanks, time
  oJob.pDocument = strDocument.data();
  ASSERT_TRUE(OrdanUI::FormatJobIdentificationText(oJob, csText));
  const std::u16string kFull = JobDataText(csText);
  // The first result serves as the middle part, so the test does not depend on how the date and
  // time are written.
  EXPECT_EQ(kFull, u"alice" + kNoDocument + u"Report");
}

TEST_F(OrdanUiJobDataPrinterTest, ClientJobDataValueTravelsAsBase64) {
  DOC_INFO_1W oDoc = {};
  std::u16string strDocument = u"Report";
  oDoc.pDocName = strDocument.data();
  const DWORD kdwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
  ASSERT_NE(kdwJob, 0u);
  // Zero bytes at the start and the end, and bytes above 0x7F, would be cut off or altered if the
  // record travelled as plain text.
  const BYTE kab[] = {0, 1, 2, 0xFF, 0x80, 'x', 0};
  const ByteBuffer kRecord(kab, sizeof(kab));
  {
    // The writer commits and is destroyed before the reader is created, so the value read back has
    // to come from the job and not from the writer's memory.
    ClientJobDataVerticalFeature oData(m_hPrinter, kdwJob);
    oData.AddClientJobDataValue(43, kRecord);
    oData.CommitAdditions();
  }
  ClientJobDataVerticalFeature oRead(m_hPrinter, kdwJob);
  ByteBuffer oBack;
  ASSERT_TRUE(oRead.GetByteBufferFromParameterList(43, oBack));
  EXPECT_TRUE(oBack == kRecord);
  EndDocPrinter(m_hPrinter);
}

}  // namespace
