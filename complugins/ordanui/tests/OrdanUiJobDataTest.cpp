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
#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNewValueId.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CapabilityWordPrinter.h"
#include "CabCompressedBuffer.h"
#include "CompressedBuffer.h"
#include "CXString.h"
#include "ClientJobDataVerticalFeature.h"
#include "DataModelIds.h"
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
#include "WatermarkVerticalFeature.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "ZevOzeVerticalFeature.h"

namespace {

std::u16string JobDataText(const CXString& krcs) { return std::u16string(static_cast<LPCWSTR>(krcs)); }

// A section of a watermark file read through the watermark library.
class JobDataWatermarkSection : public OrdanUI::WatermarkSectionValues {
 public:
  JobDataWatermarkSection(int iSection, const CXString& krcsIni) : m_iSection(iSection), m_csIni(krcsIni) {}
  LONG GetInt(LPCWSTR pszKey) const override { return xWmGetIntFromIni(CXString(pszKey), m_iSection, m_csIni); }
  CXString GetStr(LPCWSTR pszKey) const override { return xWmGetStrFromIni(CXString(pszKey), m_iSection, m_csIni); }

 private:
  int m_iSection;
  CXString m_csIni;
};

class OrdanUiJobDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_oRoot.Enter("jobdata", u"alice", true)); }
  void TearDown() override { m_oRoot.Leave(); }
  // A file below the user's folder of the platform, and its host path (made).
  static CXString PlatformPath(const char16_t* pszName) {
    return CXString(u"C:\\Users\\alice\\Ordan\\") + CXString(pszName);
  }
  static std::string HostPath(const char16_t* pszName) {
    const std::string kHost = plat::ToHostPath(PlatformPath(pszName));
    std::filesystem::create_directories(std::filesystem::path(kHost).parent_path());
    return kHost;
  }
  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(OrdanUiJobDataTest, MaskedJobNameRollsOverAfter999) {
  User oUser;
  oUser.StoreUserDataLongInRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"JobIndex"), false, 999,
                                    false);
  const std::u16string kFirst = JobDataText(OrdanUI::GetMaskedJobName());
  const std::u16string kSecond = JobDataText(OrdanUI::GetMaskedJobName());
  ASSERT_GE(kFirst.size(), 3u);
  EXPECT_EQ(kFirst.substr(kFirst.size() - 3), u"999");
  EXPECT_EQ(kSecond.substr(kSecond.size() - 3), u"001");
  EXPECT_EQ(kFirst.substr(0, kFirst.size() - 3), kSecond.substr(0, kSecond.size() - 3));
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"JobIndex"), 0,
                                              false),
            2);
}

TEST_F(OrdanUiJobDataTest, AbsentJobIndexStartsAtOne) {
  const std::u16string kName = JobDataText(OrdanUI::GetMaskedJobName());
  EXPECT_EQ(kName.substr(kName.size() - 3), u"001");
}

TEST(OrdanUiJobIdentification, FaceNameByLanguage) {
  EXPECT_EQ(std::u16string(OrdanUI::GetJobIdentificationFaceName(0x200)), u"Helvetica");
  EXPECT_EQ(std::u16string(OrdanUI::GetJobIdentificationFaceName(0x40)), u"Arial");
  EXPECT_EQ(std::u16string(OrdanUI::GetJobIdentificationFaceName(0)), u"Arial");
}

TEST(OrdanUiJobIdentification, RecordSizeAndGlyphWidths) {
  HDC hdc = CreateCompatibleDC(nullptr);
  ASSERT_NE(hdc, nullptr);
  const CXString kcsText(u"alice, 1/2/2026  10:00, Report");
  struct Case {
    ULONGLONG ullCaps;
    size_t cbExpected;
  } const kaCases[] = {{0x200, 40}, {0x40, (5u + 30u) * 8u}, {0, 40}};
  for (const Case& krCase : kaCases) {
    ByteBuffer oRecord;
    int fError = 0;
    ASSERT_TRUE(OrdanUI::MeasureJobIdentificationText(hdc, kcsText, krCase.ullCaps, 600, 300, oRecord, &fError));
    EXPECT_EQ(fError, 0);
    ASSERT_EQ(oRecord.size(), krCase.cbExpected);
    std::vector<int32_t> vValues(oRecord.size() / 4);
    std::memcpy(vValues.data(), oRecord.data(), oRecord.size());
    EXPECT_GT(vValues[0], 0);
    EXPECT_GT(vValues[1], 0);
    EXPECT_EQ(vValues[3], 600);
    EXPECT_EQ(vValues[4], 300);
    if (krCase.ullCaps == 0x40) {
      LONG lSum = 0;
      for (size_t i = 5; i < 35; ++i) lSum += vValues[i];
      EXPECT_GT(lSum, 0);
      for (size_t i = 35; i < vValues.size(); ++i) EXPECT_EQ(vValues[i], 0);
    } else {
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
  auto facts = [](LONG lCount, LONG lNUp, bool fDuplex, LONG lCopies, bool fNoBanner) {
    OrdanUI::EcotideJobFacts f;
    f.lPageCount = lCount;
    f.lPagesPerSheet = lNUp;
    f.fTwoSided = fDuplex;
    f.lCopies = lCopies;
    f.fNoBannerSheet = fNoBanner;
    return f;
  };
  auto ranged = [&](LONG lCount, LONG lLower, LONG lUpper, LONG lNUp) {
    OrdanUI::EcotideJobFacts f = facts(lCount, lNUp, false, 1, false);
    f.fHasPageRange = true;
    f.lRangeLower = lLower;
    f.lRangeUpper = lUpper;
    return f;
  };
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
  EXPECT_EQ(OrdanUI::GetEcotidePagesPerSheet(5001), 1);
}

TEST(OrdanUiEcotide, UserKeyRefusesIniSyntax) {
  const CXString kcsSpooler(u"spooluser");
  struct Case {
    const char16_t* pszDevmodeName;
    const char16_t* pszKey;
  } const kaCases[] = {{u"alice", u"alice"}, {u"", u"spooluser"},        {u"  ", u"spooluser"},
                       {u"a[b", u"spooluser"}, {u"a]b", u"spooluser"}, {u"a=b", u"spooluser"},
                       {u"a\nb", u"spooluser"}, {u"a\rb", u"spooluser"}};
  for (const Case& krCase : kaCases)
    EXPECT_EQ(JobDataText(OrdanUI::GetEcotideUserKey(CXString(krCase.pszDevmodeName), kcsSpooler)),
              std::u16string(krCase.pszKey));
}

TEST_F(OrdanUiJobDataTest, EcotideIniAddsUnderTheMutexFromManyThreads) {
  const CXString kcsIni = PlatformPath(u"OdqEcotide.ini");
  { std::ofstream oCreate(HostPath(u"OdqEcotide.ini")); }
  std::vector<std::thread> vThreads;
  for (int i = 0; i < 4; ++i)
    vThreads.emplace_back([&] {
      for (int j = 0; j < 5; ++j) OrdanUI::AddEcotideSheetsToIni(kcsIni, CXString(u"Printer A"), CXString(u"bob"), 3);
    });
  for (std::thread& rThread : vThreads) rThread.join();
  EXPECT_EQ(OrdanUI::AddEcotideSheetsToIni(kcsIni, CXString(u"Printer A"), CXString(u"bob"), 0), 1);
  EXPECT_EQ(OrdanUI::AddEcotideSheetsToIni(kcsIni, CXString(u"Printer A"), CXString(u"x=y"), 3), 0);
  std::ifstream oIn(HostPath(u"OdqEcotide.ini"));
  const std::string kText((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
  EXPECT_NE(kText.find("[Printer A]"), std::string::npos) << kText;
  EXPECT_NE(kText.find("bob=60"), std::string::npos) << kText;
  EXPECT_EQ(kText.find("x"), std::string::npos) << kText;
}

TEST(OrdanUiXpsJobData, CoverSheetFragment) {
  OrdanUI::ZevOzeCoverSheetFields oFields;
  oFields.lMediaWidth = 2159;
  oFields.lMediaHeight = 2794;
  oFields.lSenderInfo = 8370;
  oFields.csName = CXString(u"Jo</Name><Email>x & \"y\"");
  oFields.lRecipientInfo = 8362;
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
  const std::u16string kXml = u"<r>" + JobDataText(OrdanUI::BuildZevOzeCoverSheetXml(oFields)) +
                              JobDataText(OrdanUI::BuildWatermarkJobDataXml(
                                  37, 0, JobDataWatermarkSection(1, PlatformPath(u"OdqWmV5.ini")))) +
                              u"</r>";
  const std::string kPath = HostPath(u"fragments.xml");
  std::ofstream(kPath) << std::string(kXml.begin(), kXml.end());
  ordantest::ExpectXmllintAcceptsWherePresent(kPath, std::string(kXml.begin(), kXml.end()));
}

TEST_F(OrdanUiJobDataTest, WatermarkFragmentFromIniSections) {
  {
    std::ofstream oIni(HostPath(u"OdqWmV5.ini"));
    oIni << "[1]\nDensity=150\nText=A<B\nFontFaceName=Arial\n"
         << "[2]\nWatermark Type=2\nDensity=0\nScale=50\nBmpFile=c:\\logo.bmp\n"
         << "[3]\nWatermark Type=1\nDensity=40\nTimeStampFormat=3\n";
  }
  const CXString kcsIni = PlatformPath(u"OdqWmV5.ini");
  const std::u16string kText =
      JobDataText(OrdanUI::BuildWatermarkJobDataXml(37, 0, JobDataWatermarkSection(1, kcsIni)));
  EXPECT_EQ(kText.find(u"<IniDataType>37</IniDataType><Type>0</Type><Density>25</Density>"), 0u)
      << std::string(kText.begin(), kText.end());
  EXPECT_NE(kText.find(u"<OdqWmText>A&lt;B</OdqWmText><Red>"), std::u16string::npos);
  EXPECT_NE(kText.find(u"<FontFace>Arial</FontFace>"), std::u16string::npos);
  const std::u16string kPicture =
      JobDataText(OrdanUI::BuildWatermarkJobDataXml(38, 7170, JobDataWatermarkSection(2, kcsIni)));
  EXPECT_EQ(kPicture.find(u"<IniDataType>38</IniDataType><DrawMode>7170</DrawMode><Type>2</Type><Density>25</Density>"),
            0u);
  EXPECT_NE(kPicture.find(u"<Scale>50</Scale><ImageFile>c:\\logo.bmp</ImageFile>"), std::u16string::npos);
  EXPECT_EQ(kPicture.find(u"OdqWmText"), std::u16string::npos);
  const std::u16string kStamp =
      JobDataText(OrdanUI::BuildWatermarkJobDataXml(37, 0, JobDataWatermarkSection(3, kcsIni)));
  EXPECT_NE(kStamp.find(u"<Density>40</Density>"), std::u16string::npos);
  EXPECT_NE(kStamp.find(u"<OdqWmText>3</OdqWmText>"), std::u16string::npos);
}

// A printer of its own driver, for the calls that read its settings and folders.
class OrdanUiJobDataPrinterTest : public OrdanUiJobDataTest {
 protected:
  void SetUp() override {
    OrdanUiJobDataTest::SetUp();
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Driver of Printer A", u"C:\\D\\core.dll", u"C:\\D\\core.dll"));
    m_hPrinter = ordantest::AddTestPrinter(u"Printer A", u"LPT1:", u"Driver of Printer A");
    ASSERT_NE(m_hPrinter, nullptr);
    m_poUi = new OrdanUI();
  }
  void TearDown() override {
    plat::SetProcessKind(plat::ProcessKind::Application);
    if (m_poUi != nullptr) m_poUi->Release();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    OrdanUiJobDataTest::TearDown();
  }
  void SaveHideJobName(bool fHide) {
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_HIDE_JOB_NAME), AttributeBytesBooleanValue(fHide));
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
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_PAGE_LAYOUT_4_UP)));
    roXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
  }
  CXString PrinterKey() {
    CXString csKey;
    EXPECT_TRUE(Printer(m_hPrinter).GetPrinterNameInStandardFormForUseAsRegKey(csKey));
    return csKey;
  }
  HANDLE m_hPrinter = nullptr;
  OrdanUI* m_poUi = nullptr;
  CoreDriverDevmode m_oDm = ticketprinter::DevmodeWithPrivatePart();
};

TEST_F(OrdanUiJobDataPrinterTest, JobNameByDeviceSetting) {
  const CXString kcsDocument(u"Q3\r\nreport");
  EXPECT_EQ(JobDataText(m_poUi->GetJobName(m_hPrinter, kcsDocument)), u"Q3  report");
  SaveHideJobName(false);
  EXPECT_EQ(JobDataText(m_poUi->GetJobName(m_hPrinter, kcsDocument)), u"Q3  report");
  SaveHideJobName(true);
  const std::u16string kMasked = JobDataText(m_poUi->GetJobName(m_hPrinter, kcsDocument));
  EXPECT_EQ(kMasked.find(u"report"), std::u16string::npos);
  EXPECT_EQ(kMasked.substr(kMasked.size() - 3), u"001");
}

TEST_F(OrdanUiJobDataPrinterTest, SheetsSavedInAnApplicationGoToTheUsersValue) {
  XDevmode oXDm;
  Settings4UpTwoSided(oXDm);
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSaved(m_hPrinter, 0, 10, oXDm), 1);
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSaved(m_hPrinter, 0, 10, oXDm), 1);
  User oUser;
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(CXString(u"Ecotide\\") + PrinterKey(), CXString(u"SheetsSaved"), 0,
                                              false),
            16);
  XDevmode oNoDevmode;
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSaved(m_hPrinter, 0, 10, oNoDevmode), 0);
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSaved(m_hPrinter, 12345, 0, oXDm), 0);  // no such job
}

// The counter's two sides and copies are the job's settings' (item 1): the
// public fields count only where the settings hold none.
TEST_F(OrdanUiJobDataPrinterTest, TheSheetsSavedFollowTheJobsSidesAndCopiesWhateverThePublicFieldsSay) {
  // A PostScript driver's platform features.
  HANDLE hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
  ASSERT_NE(hPrinter, nullptr);
  struct Case {
    const char* pszName;
    LONG lSides, lCopies;  // item 1's; 0 none
    SHORT sDmDuplex, sDmCopies;
    bool fTwoSided;
    LONG lCopiesRead, lSaved;  // 10 pages 4-up
  };
  const Case kaCases[] = {
      {"agreeing", DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE, 3, 2, 3, true, 3, 24},
      {"dmDuplex one-sided", DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE, 3, 1, 3, true, 3, 24},
      {"dmCopies 1", DataModelIds::VAL_SIDES_TWO_SIDED_LONG_EDGE, 3, 2, 1, true, 3, 24},
      {"both disagree", DataModelIds::VAL_SIDES_ONE_SIDED, 2, 3, 5, false, 2, 14},
      {"settings hold none", 0, 0, 2, 4, true, 4, 32},
  };
  for (const Case& krc : kaCases) {
    SCOPED_TRACE(krc.pszName);
    CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
    XDevmode oXDm;
    oXDm.Initialize(oDm.Get());
    oDm.Get()->dmDuplex = krc.sDmDuplex;
    oDm.Get()->dmCopies = krc.sDmCopies;
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_PAGE_LAYOUT_4_UP)));
    if (krc.lSides != 0)
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_SIDES), AttributeBytesOptionValue(AttributeBytesValueId(krc.lSides)));
    if (krc.lCopies != 0)
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_COPIES), AttributeBytesIntegerValue(krc.lCopies));
    oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    OrdanUI::EcotideJobFacts oFacts;
    ASSERT_TRUE(OrdanUI::ReadEcotideJobFacts(hPrinter, oXDm, 10, oFacts));
    EXPECT_EQ(oFacts.fTwoSided, krc.fTwoSided);
    EXPECT_EQ(oFacts.lCopies, krc.lCopiesRead);
    EXPECT_EQ(OrdanUI::ComputeEcotideSheetsSaved(oFacts), krc.lSaved);
  }
  ClosePrinter(hPrinter);
}

TEST_F(OrdanUiJobDataPrinterTest, SheetsSavedInTheSpoolerGoToTheSharedIniUnderTheJobsUser) {
  // The driver's data folder exists once the driver is installed.
  const CXString kcsDataFolder = PrintDriver::GetOrdanDriverDataFilePathFromHandle(m_hPrinter);
  std::filesystem::create_directories(plat::ToHostPath(kcsDataFolder));
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  DOC_INFO_1W oDoc = {};
  std::u16string strDocument = u"Report";
  oDoc.pDocName = strDocument.data();
  const DWORD kdwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
  ASSERT_NE(kdwJob, 0u);
  XDevmode oXDm;
  Settings4UpTwoSided(oXDm);
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSaved(m_hPrinter, kdwJob, 10, oXDm), 1);
  EXPECT_EQ(m_poUi->UpdateEcotideSheetsSaved(m_hPrinter, kdwJob, 10, oXDm), 1);
  EndDocPrinter(m_hPrinter);
  const CXString kcsIni = CXString::FormatString(u"%s\\Ecotide\\OdqEcotide.ini", kcsDataFolder);
  std::ifstream oIn(plat::ToHostPath(kcsIni));
  const std::string kText((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
  EXPECT_NE(kText.find("alice=16"), std::string::npos) << kText;
  User oUser;
  EXPECT_EQ(oUser.GetUserDataLongFromRegistry(CXString(u"Ecotide\\") + PrinterKey(), CXString(u"SheetsSaved"), 0,
                                              false),
            0);
}

TEST(OrdanUiJobIdentification, TextOfUserDateTimeAndDocument) {
  JOB_INFO_2W oJob = {};
  std::u16string strUser = u"alice";
  std::u16string strDocument = u"Report";
  oJob.Submitted = SYSTEMTIME{2026, 3, 0, 14, 9, 30, 0, 0};
  oJob.pUserName = strUser.data();
  CXString csText;
  ASSERT_TRUE(OrdanUI::FormatJobIdentificationText(oJob, csText));
  const std::u16string kNoDocument = JobDataText(csText);
  EXPECT_EQ(kNoDocument.substr(0, 2), u", ") << std::string(kNoDocument.begin(), kNoDocument.end());
  EXPECT_EQ(kNoDocument.substr(kNoDocument.size() - 2), u", ");
  EXPECT_NE(kNoDocument.find(u"  "), std::u16string::npos);  // date, two blanks, time
  oJob.pDocument = strDocument.data();
  ASSERT_TRUE(OrdanUI::FormatJobIdentificationText(oJob, csText));
  const std::u16string kFull = JobDataText(csText);
  EXPECT_EQ(kFull, u"alice" + kNoDocument + u"Report");
}

TEST_F(OrdanUiJobDataPrinterTest, ClientJobDataValueTravelsAsBase64) {
  DOC_INFO_1W oDoc = {};
  std::u16string strDocument = u"Report";
  oDoc.pDocName = strDocument.data();
  const DWORD kdwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
  ASSERT_NE(kdwJob, 0u);
  const BYTE kab[] = {0, 1, 2, 0xFF, 0x80, 'x', 0};
  const ByteBuffer kRecord(kab, sizeof(kab));
  {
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

// What an XPS-class job hands its rendering side: the job's settings read
// from its DEVMODE, the watermark and fax files of the user.
class OrdanUiXpsJobDataTest : public OrdanUiJobDataPrinterTest {
 protected:
  struct JobSettings {
    const char16_t* pszWatermark = nullptr;  // run-time value text of kvnd-watermark
    bool fFax = false;
    bool fCoverSheetOn = false;
    LONG lSenderInfo = 8370;
    const char16_t* pszCoverWatermark = nullptr;
    LONG lDrawMode = 0;  // 0: absent
  };
  void WriteJobSettings(XDevmode& roXDm, const JobSettings& krSettings) {
    roXDm.Initialize(m_oDm.Get());
    AttributeBytesIndexedList oList;
    if (krSettings.pszWatermark != nullptr)
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_WATERMARK),
                              AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(krSettings.pszWatermark))));
    if (krSettings.fFax) {
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_FAX)));
      AttributeBytesRawList oCover;
      oCover.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE_X), AttributeBytesIntegerValue(2159)));
      oCover.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE_Y), AttributeBytesIntegerValue(2794)));
      oCover.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_NAME),
                                              AttributeBytesStringValue(CXString(u"0123456789012345678901234567890123456789"))));
      if (krSettings.pszCoverWatermark != nullptr)
        oCover.AddAttributeBytes(AttributeBytes(
            AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_WATERMARK),
            AttributeBytesOptionValue(AttributeBytesNewValueId(CXString(krSettings.pszCoverWatermark)))));
      if (krSettings.lDrawMode != 0)
        oCover.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_WATERMARK_DRAWMODE),
                                                AttributeBytesOptionValue(AttributeBytesValueId(krSettings.lDrawMode))));
      AttributeBytesRawList oFaxOut;
      oFaxOut.AddAttributeBytes(AttributeBytes(
          AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET), AttributeBytesOptionValue(AttributeBytesValueId(krSettings.fCoverSheetOn ? 8211 : 8210))));
      oFaxOut.AddAttributeBytes(
          AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_SENDERINFO), AttributeBytesOptionValue(AttributeBytesValueId(krSettings.lSenderInfo))));
      oFaxOut.AddAttributeBytes(
          AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_RECIPIENTINFO), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_ZEVOZE_RECIPIENTINFO_SHOW))));
      oFaxOut.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ZEVOZE_COVERSHEET_COL), AttributeBytesListValue(1, oCover)));
      oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_FAX_OUT_COL), AttributeBytesListValue(1, oFaxOut));
    }
    roXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
  }
  static void WriteHostFile(const CXString& krcsPlatformPath, const std::string& krText) {
    const std::string kHost = plat::ToHostPath(krcsPlatformPath);
    std::filesystem::create_directories(std::filesystem::path(kHost).parent_path());
    std::ofstream(kHost, std::ios::binary) << krText;
  }
  DWORD StartJob() {
    DOC_INFO_1W oDoc = {};
    std::u16string strDocument = u"Report";
    oDoc.pDocName = strDocument.data();
    return StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
  }
  // The job's items after the routine ran and the additions were committed.
  void Run(const JobSettings& krSettings, DWORD dwJob) {
    XDevmode oXDm;
    WriteJobSettings(oXDm, krSettings);
    ClientJobDataVerticalFeature oData(m_hPrinter, dwJob);
    EXPECT_TRUE(OrdanUI::SetWatermarkAndZevOzeDataForXpsDrivers(oData, m_oWorkflow, oXDm, CXString(u"Printer A")));
    oData.CommitAdditions();
  }
  std::u16string Item(DWORD dwJob, int iId, bool& rfFound) {
    ClientJobDataVerticalFeature oRead(m_hPrinter, dwJob);
    CXString cs;
    rfFound = oRead.GetStringFromParameterList(iId, cs);
    return JobDataText(cs);
  }
  WorkflowObjectWithReusableDataModel m_oWorkflow;
};

TEST_F(OrdanUiXpsJobDataTest, ItemsByJobKind) {
  WriteHostFile(m_oWorkflow.CreateWatermarkVerticalFeatureIfNone()->GetWatermarkINIPath(),
                "[1]\r\nDensity=150\r\nText=Draft\r\n");
  WriteHostFile(m_oWorkflow.CreateZevOzeVerticalFeatureIfNone()->GetINIPath(),
                "[2]\r\nWatermark Type=2\r\nScale=50\r\nBmpFile=c:\\logo.bmp\r\n");
  m_oWorkflow.GetZevOzeVerticalFeature()->GenerateDataFileName(CXString(u"Printer A"));
  const std::string kRecipients = "[General]\r\nRecipients=1\r\n";
  struct Case {
    const char* pszName;
    JobSettings settings;
    bool afItems[4];  // 37, 38, 39, 44
  };
  auto fax = [](bool fCoverSheetOn, const char16_t* pszCoverWatermark, LONG lSenderInfo) {
    JobSettings o;
    o.fFax = true;
    o.fCoverSheetOn = fCoverSheetOn;
    o.pszCoverWatermark = pszCoverWatermark;
    o.lSenderInfo = lSenderInfo;
    return o;
  };
  JobSettings oWatermarkOnly;
  oWatermarkOnly.pszWatermark = u"1";
  JobSettings oNoSection;
  oNoSection.pszWatermark = u"0";
  const Case kaCases[] = {
      {"a non-fax job with a watermark", oWatermarkOnly, {true, false, false, false}},
      {"section 0 is no watermark", oNoSection, {false, false, false, false}},
      {"fax with the cover sheet off", fax(false, u"2", 8370), {false, false, false, true}},
      {"fax, cover sheet with its watermark", fax(true, u"2", 8371), {false, true, true, true}},
      {"fax, cover sheet without a watermark", fax(true, nullptr, 8370), {false, false, true, true}},
  };
  const int kaiIds[] = {37, 38, 39, 44};
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszName);
    WriteHostFile(m_oWorkflow.GetZevOzeVerticalFeature()->GetLanFaxDataFileName(), kRecipients);
    const DWORD kdwJob = StartJob();
    ASSERT_NE(kdwJob, 0u);
    Run(krCase.settings, kdwJob);
    for (int i = 0; i < 4; ++i) {
      bool fFound = false;
      Item(kdwJob, kaiIds[i], fFound);
      EXPECT_EQ(fFound, krCase.afItems[i]) << "item " << kaiIds[i];
    }
    EndDocPrinter(m_hPrinter);
  }
}

TEST_F(OrdanUiXpsJobDataTest, FaxItemsCarryTheCoverSheetTheDrawModeAndTheRecipientsFile) {
  WriteHostFile(m_oWorkflow.CreateZevOzeVerticalFeatureIfNone()->GetINIPath(),
                "[3]\r\nDensity=0\r\nText=Fax\r\n");
  m_oWorkflow.GetZevOzeVerticalFeature()->GenerateDataFileName(CXString(u"Printer A"));
  std::string strRecipients = "[General]\r\nRecipients=2\r\n";
  for (int i = 0; i < 200; ++i) strRecipients += "Name" + std::to_string(i) + "=x\r\n";
  struct Case {
    LONG lDrawMode;
    const char16_t* pszDrawMode;
  } const kaCases[] = {{0, u"<DrawMode>7172</DrawMode>"}, {7170, u"<DrawMode>7170</DrawMode>"}};
  for (const Case& krCase : kaCases) {
    JobSettings oSettings;
    oSettings.fFax = true;
    oSettings.fCoverSheetOn = true;
    oSettings.pszCoverWatermark = u"3";
    oSettings.lDrawMode = krCase.lDrawMode;
    WriteHostFile(m_oWorkflow.GetZevOzeVerticalFeature()->GetLanFaxDataFileName(), strRecipients);
    const DWORD kdwJob = StartJob();
    ASSERT_NE(kdwJob, 0u);
    Run(oSettings, kdwJob);
    bool fFound = false;
    const std::u16string kCover = Item(kdwJob, 39, fFound);
    EXPECT_EQ(kCover.find(u"<PaperSizeX>816</PaperSizeX><PaperSizeY>1056</PaperSizeY><SenderInfo>8370</SenderInfo>"
                          u"<Name>0123456789012345678901234567890</Name>"),
              0u)
        << std::string(kCover.begin(), kCover.end());
    const std::u16string kWatermark = Item(kdwJob, 38, fFound);
    EXPECT_EQ(kWatermark.find(std::u16string(u"<IniDataType>38</IniDataType>") + krCase.pszDrawMode +
                              u"<Type>0</Type><Density>25</Density>"),
              0u)
        << std::string(kWatermark.begin(), kWatermark.end());
    ClientJobDataVerticalFeature oRead(m_hPrinter, kdwJob);
    ByteBuffer oState;
    ASSERT_TRUE(oRead.GetByteBufferFromParameterList(44, oState));
    const DWORD kcbFooter = CompressedBuffer::GetSizeOfFooterInfo();
    ASSERT_GT(oState.size(), kcbFooter);
    ASSERT_LT(oState.size(), strRecipients.size());
    ByteBuffer oData;
    CabCompressedBuffer::UncompressBuffer(ByteBuffer(oState.data(), DWORD(oState.size() - kcbFooter)), oData);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(oData.data()), oData.size()), strRecipients);
    EndDocPrinter(m_hPrinter);
  }
}

TEST_F(OrdanUiXpsJobDataTest, AMissingRecipientsFileLeavesItem44Out) {
  JobSettings oSettings;
  oSettings.fFax = true;
  const DWORD kdwJob = StartJob();
  ASSERT_NE(kdwJob, 0u);
  Run(oSettings, kdwJob);
  bool fFound = true;
  Item(kdwJob, 44, fFound);
  EXPECT_FALSE(fFound);
  EndDocPrinter(m_hPrinter);
}
