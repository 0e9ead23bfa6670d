// The Fennick-family generators: the PJL header in its two dialects (read
// by a PJL line reader), the job type they settle, and the PostScript set-up
// of trays, covers, media, finishing, output and separators; a table of jobs
// run by Ghostscript over stand-ins of the printer's procedures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AttributeBytesIntegerValue.h"
#include "AttributeBytesRawList.h"
#include "CIPAddress.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "PjlLineReader.h"
#include "PjlPostScriptJob.h"
#include "Printer.h"
#include "PsInsertionCodeTestSupport.h"
#include "ScrambleWideText.h"

namespace psgeneratorfennicktest {

using psinsertioncodetest::Bytes;
using psinsertioncodetest::Code;

constexpr LONG kFax = 7894, kSecure = 7891, kProof = 7899, kNormal = 7890, kDelayed = 7893, kSampleSet = 7892,
               kSave = 7895;
constexpr const char16_t* kDialectA = u"FN10";
constexpr const char16_t* kDialectB = u"FN99";
constexpr const char* kSwitch = "@PJL ENTER LANGUAGE=POSTSCRIPT\n";

bool Has(const std::string& krstr, const std::string& krstrPart) { return krstr.find(krstrPart) != std::string::npos; }
std::string Narrow(const CXString& krcs) { return krcs.GetAsMultiByte(0).data(); }

class PsGeneratorFennickTest : public psinsertioncodetest::PsInsertionCodeTest {
 protected:
  void SetUp() override {
    psinsertioncodetest::PsInsertionCodeTest::SetUp();
    Product(u"F", kDialectB);
    CIPAddress::SetHostInterfaceForTesting(u"10.1.20.255");
    m_oPdev.SetStringItem(46, CXString(u"HOST1"));
  }
  void TearDown() override {
    CIPAddress::ClearHostInterfaceForTesting();
    psinsertioncodetest::PsInsertionCodeTest::TearDown();
  }
  void NewJob() {
    m_oJob.m_oList = AttributeBytesIndexedList();
    m_apoDevmode->m_map.clear();
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = 1;
  }
  static AttributeBytes OptionRecord(LONG lFeature, LONG lValue) {
    return AttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesOptionValue(AttributeBytesValueId(lValue)));
  }
  void ListOf(LONG lFeature, const std::vector<LONG>& krvValues) {
    AttributeBytesRawList oValues;
    for (size_t i = 0; i < krvValues.size(); ++i)
      oValues.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(static_cast<DWORD>(i)),
                                               AttributeBytesOptionValue(AttributeBytesValueId(krvValues[i]))));
    List().SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesListValue(1, oValues));
  }
  // A collection of one media-col holding the tray, plus the cover type when given.
  void TrayCollection(LONG lFeature, LONG lTray, LONG lCoverType = 0, LONG lKindFeature = 0, LONG lKind = 0) {
    AttributeBytesRawList oMedia;
    oMedia.AddAttributeBytes(OptionRecord(DataModelIds::FEAT_INPUT_TRAY, lTray));
    AttributeBytesRawList oCollection;
    oCollection.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(1, oMedia)));
    if (lCoverType != 0)
      oCollection.AddAttributeBytes(OptionRecord(DataModelIds::FEAT_COVER_TYPE, lCoverType));
    if (lKindFeature != 0) oCollection.AddAttributeBytes(OptionRecord(lKindFeature, lKind));
    List().SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesListValue(1, oCollection));
  }
  void Boolean(LONG lFeature, bool f) {
    List().SetAttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesBooleanValue(f));
  }
  std::unique_ptr<Code> Build(XPdlInsertionData& roList, const CXString& krcsUser = CXString(u"alice")) {
    roList.StartUpdate();
    auto apo = std::make_unique<Code>(m_apoWorkflow.get());
    apo->Initialize(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList, krcsUser, nullptr, false);
    if (m_lTray != 0) apo->m_eInputTray = static_cast<DataModelIds::tagValueEnum>(m_lTray);
    if (m_lColourEffects != 0) apo->m_eColorEffects = static_cast<DataModelIds::tagValueEnum>(m_lColourEffects);
    EXPECT_TRUE(apo->GeneratePdlInsertions(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), roList));
    roList.UpdateDone();
    return apo;
  }
  static std::string Header(XPdlInsertionData& ro) { return At(ro, PDLINSERT_AFTERLISTUPDATE); }
  static std::string Setup(XPdlInsertionData& ro) { return At(ro, Code::PSINJECT_BEGINSETUP); }
  // The job with its ticket place left empty, page 1.
  static std::string Job(XPdlInsertionData& ro, const char* pszProlog) {
    return ordantest::InOrder({At(ro, PDLINSERT_AFTERLISTUPDATE), At(ro, Code::PSINJECT_BEGINSTREAM),
                               "%!PS-Adobe-3.0\n", At(ro, Code::PSINJECT_COMMENTS),
                               "%%EndComments\n%%BeginProlog\n", pszProlog, "%%EndProlog\n%%BeginSetup\n",
                               Setup(ro), At(ro, PDLINSERT_ANYSETUP), "%%EndSetup\n%%Page: 1 1\n",
                               At(ro, Code::PSINJECT_BEGINPAGESETUP, 1), "(SETUP DONE) =\nshowpage\n%%EOF\n",
                               At(ro, Code::PSINJECT_ENDSTREAM)});
  }
  LONG m_lTray = 0, m_lColourEffects = 0;
};

TEST_F(PsGeneratorFennickTest, TheDialectAHeaderHoldsOnlyWithAFullPasscode) {
  struct Case {
    const char* pszName;
    LONG lJobType;
    const char16_t* pszPasscode;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"secure with a 3-character passcode", kSecure, u"123", {"@PJL SET LSTAPLE = OFF\n"}, {"HOLD", "QTY"}},
      {"secure with a 4-character passcode", kSecure, u"1234",
       {"@PJL SET HOLD=ON\n@PJL SET HOLDTYPE=PRIVATE\n@PJL LDUPLICATEHELDJOBS=DELETE\n@PJL SET QTY= 2\n"
        "@PJL SET HOLDKEY= \"1234\"\n"},
       {}},
      {"proof", kProof, nullptr, {"@PJL SET HOLD=PROOF\n@PJL LDUPLICATEHELDJOBS=DELETE\n@PJL SET QTY= 2\n"}, {"HOLDKEY"}},
  };
  Product(u"F", kDialectA);
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COPIES] = 2;
    m_oPdev.SetStringItem(30, CXString(k.pszPasscode != nullptr ? k.pszPasscode : u""));
    m_oPdev.SetStringItem(7, CXString(u"a very long document name of forty characters"));
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrHeader = Header(oList);
    EXPECT_EQ(kstrHeader.rfind("\033%-12345X@PJL JOB\n@PJL LJOBINFO USERID = \"alice\" HOSTID = \"HOST1\"\n"
                               "@PJL SET USERNAME=\"alice\"\n@PJL SET LBLANKPAGES=PRINT\n"
                               "@PJL SET JOBNAME=\"a very long document nam\"\n@PJL SET LCOLORMODEL=",
                               0),
              0u)
        << kstrHeader;
    const std::string kstrStream = At(oList, Code::PSINJECT_BEGINSTREAM);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrStream, kr)) << kr << "\n" << kstrStream;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrStream, kr)) << kr << "\n" << kstrStream;
    EXPECT_EQ(pjllinereader::CheckFramedJob(kstrHeader + kstrStream + "%!PS\n" + At(oList, Code::PSINJECT_ENDSTREAM), kSwitch),
              "");
  }
}

TEST_F(PsGeneratorFennickTest, TheDialectBJobTypeBlocks) {
  struct Case {
    const char* pszName;
    LONG lJobType;
    const char16_t* pszPasscode;
    std::vector<std::string> vPresent, vAbsent;
    bool fSwitch;
  } const kCases[] = {
      {"secure with a long passcode", kSecure, u"1234567890123456789012",
       {"@PJL JOB MODE=PRINTER\n@PJL SET HOLD=STORE\n@PJL SET HOLDTYPE=PRIVATE\n@PJL SET HOLDENCRYPTKEY=\"\"\n"
        "@PJL SET USERNAME=\"alice\"\n@PJL SET JOBNAME=\"report\"\n"},
       {}, true},
      {"secure with a short passcode", kSecure, u"4711",
       {"@PJL SET HOLDENCRYPTKEY=\"" + Narrow(ScrambleWideTextToBase64(CXString(u"4711"))) + "\"\n"}, {}, true},
      {"fax", kFax, nullptr, {"\033%-12345X@PJL JOB MODE=DIRECTFAX\n@PJL SET COPIES=1\n"}, {"PRINTER"}, false},
      {"sample set", kSampleSet, nullptr, {}, {"JOB MODE"}, true},
      {"proof", kProof, nullptr, {"@PJL JOB MODE=PRINTER\n@PJL SET HOLD=PROOF\n@PJL SET USERNAME=\"alice\"\n"}, {}, true},
      {"delayed", kDelayed, nullptr, {"@PJL JOB MODE=PRINTER\n@PJL SET JOBNAME=\"report\"\n@PJL SET JOBATTR=\"@PRTM="},
       {"USERNAME=\"alice\"\n@PJL SET JOBNAME"}, true},
      {"save", kSave, nullptr,
       {"@PJL SET COPIES=1\n@PJL SET QTY=1\n@PJL SET DUPLEX=OFF\n@PJL SET JOBATTR=\"@SPSE=OFF\"\n@PJL SET HOLD=BOXSTORE\n"},
       {}, true},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    m_oPdev.SetStringItem(30, CXString(k.pszPasscode != nullptr ? k.pszPasscode : u""));
    m_oPdev.SetStringItem(7, CXString(u"report"));
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrHeader = Header(oList);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrHeader, kr)) << kr << "\n" << kstrHeader;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrHeader, kr)) << kr << "\n" << kstrHeader;
    EXPECT_TRUE(Has(kstrHeader, "@PJL SET JOBATTR=\"@HOAD=I0A0114FF\"\n@PJL SET JOBATTR=\"@CNAM=HOST1\"\n"
                                "@PJL SET JOBATTR=\"@LUNA=alice\"\n@PJL SET JOBATTR=\"@ACNA=report\"\n"
                                "@PJL SET JOBATTR=\"@BANR=OFF\"\n"))
        << kstrHeader;
    const std::string kstrStream = At(oList, Code::PSINJECT_BEGINSTREAM);
    EXPECT_EQ(Has(kstrStream, kSwitch), k.fSwitch);
    // A fax job without its language switch is PJL from end to end.
    const std::string kstrJob = kstrHeader + kstrStream + (k.fSwitch ? "%!PS\n" : "") + At(oList, Code::PSINJECT_ENDSTREAM);
    EXPECT_EQ(pjllinereader::CheckFramedJob(kstrJob, kSwitch), "") << kstrJob;
  }
}

TEST_F(PsGeneratorFennickTest, TheDialectBAttributesFollowCodePageAddressAndModel) {
  struct Case {
    const char* pszName;
    const char16_t* pszModel;
    bool fUtf8;
    const char16_t* pszAddress;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"UTF-8", kDialectB, true, u"192.168.0.7",
       {"@PJL SET STRINGCODESET=UTF8\n@PJL SET JOBATTR=\"@HOAD=IC0A80007\"\n",
        "@ACNA=1234567890123456789012345678901234567890123456789012345678901234\"\n"},
       {}},
      {"ANSI", kDialectB, false, u"10.1.20.255", {"@ACNA=123456789012345678901234\"\n"}, {"STRINGCODESET"}},
      {"no address", kDialectB, false, u"", {"@PJL SET JOBATTR=\"@CNAM=HOST1\"\n"}, {"@HOAD"}},
      {"the JOEP model", u"FN20", false, u"10.1.20.255",
       {"@PJL SET JOBATTR=\"@JOEP=\"\n@PJL SET JOBATTR=\"@JOAU=alice\"\n"}, {"@LUNA"}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    Product(u"F", k.pszModel);
    NewJob();
    Option(DataModelIds::FEAT_JOB_TYPE, kNormal);
    if (k.fUtf8) Option(DataModelIds::FEAT_ATTRIBUTES_CHARSET, DataModelIds::VAL_ATTRIBUTES_CHARSET_UTF_8);
    CIPAddress::SetHostInterfaceForTesting(k.pszAddress);
    String(DataModelIds::FEAT_JOB_NAME_OVERRIDE,
           CXString(u"1234567890123456789012345678901234567890123456789012345678901234567890"));
    recordedreports::ClearReports();
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrHeader = Header(oList);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrHeader, kr)) << kr << "\n" << kstrHeader;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrHeader, kr)) << kr << "\n" << kstrHeader;
    EXPECT_EQ(recordedreports::CountReports(u"Failed to get computer IP Address."), k.pszAddress[0] == 0 ? 1u : 0u);
  }
}

TEST_F(PsGeneratorFennickTest, OverrideStringsStayOneValueOnOneLine) {
  Option(DataModelIds::FEAT_JOB_TYPE, kNormal);
  String(DataModelIds::FEAT_JW_JOB_MODE_OVERRIDE, CXString(u"PRINTER\n@PJL ENTER LANGUAGE=PCL"));
  String(DataModelIds::FEAT_JW_SECURE_PRINT_BYPASS, CXString(u"x\"\r\ny"));
  XPdlInsertionData oList;
  Build(oList, CXString(u"bob\"\n@PJL EOJ"));
  const std::string kstrHeader = Header(oList);
  EXPECT_TRUE(Has(kstrHeader, "@PJL JOB MODE=PRINTER @PJL ENTER LANGUAGE=PCL\n@PJL SET JOBATTR=\"@JOET=x'  y\"\n"))
      << kstrHeader;
  EXPECT_TRUE(Has(kstrHeader, "@PJL SET JOBATTR=\"@LUNA=bob' @PJL EOJ\"\n")) << kstrHeader;
  EXPECT_EQ(pjllinereader::CheckPjlLines(kstrHeader), "");
}

TEST_F(PsGeneratorFennickTest, TraysCoversAndBookletMedia) {
  struct Case {
    const char* pszName;
    LONG lTray;
    bool fBooklet;
    LONG lCover, lFrontTray, lFrontType;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"booklet with a printed front cover", 7154, true, 7764, 7155, 5951,
       {"userdict /BookletCoverMediaSelOverrides << /ManualFeed false /MediaPosition 2 /DeferredMediaSelection true >> "
        "put\r\n",
        "userdict /BookletBodyMediaSelOverrides  << /ManualFeed false /MediaPosition 1 /DeferredMediaSelection true >> "
        "put\r\n",
        "*XFrontCover Tray0"},
       {"XInputSlot", "*XBackCover Tray"}},
      {"tray 5", 7157, false, 7760, 0, 0, {"*XInputSlot Tray_5\n\t4 dict dup /ManualFeed true put dup /MediaPosition null"}, {}},
      {"bypass", 7151, false, 7760, 0, 0, {"*XInputSlot Bypass\n\t4 dict dup /ManualFeed true put dup /MediaPosition null"}, {}},
      {"tray 5 as a cover", 7165, false, 7761, 7157, 5950, {"*XFrontCover Tray5\n"}, {}},
      {"bypass as a cover", 7165, false, 7761, 7151, 5950, {"*XFrontCover Tray5\n"}, {}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    m_lTray = k.lTray;
    if (k.fBooklet) Boolean(DataModelIds::FEAT_BOOKLET, true);
    Option(DataModelIds::FEAT_COVER_OPTIONS, k.lCover);
    if (k.lFrontTray != 0) TrayCollection(DataModelIds::FEAT_COVER_FRONT, k.lFrontTray, k.lFrontType);
    XPdlInsertionData oList;
    Build(oList);
    std::string strAll;
    for (const PdlInsertion& kr : oList.m_lstItems) strAll += Bytes(kr.bbData);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(strAll, kr)) << kr;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(strAll, kr)) << kr;
  }
}

TEST_F(PsGeneratorFennickTest, ATrayJobSelectsItsSlotAtTheSetUpAndForPageOne) {
  struct Case {
    LONG lTray;
    size_t nSlots;
  } const kCases[] = {{7155, 2}, {7165, 1}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.lTray);
    NewJob();
    m_lTray = k.lTray;
    XPdlInsertionData oList;
    Build(oList);
    size_t nSlots = 0;
    for (const PdlInsertion& kr : oList.m_lstItems)
      if (Has(Bytes(kr.bbData), "*XInputSlot")) ++nSlots;
    EXPECT_EQ(nSlots, k.nSlots);
    EXPECT_TRUE(std::any_of(oList.m_lstItems.begin(), oList.m_lstItems.end(), [](const PdlInsertion& kr) {
      return kr.iFeatUniqueId == 174 && Has(Bytes(kr.bbData), "*MediaColor Unspecified");
    }));
  }
}

TEST_F(PsGeneratorFennickTest, FinishingCollationAndSeparators) {
  struct Case {
    const char* pszName;
    std::vector<LONG> vFinishings;
    LONG lJobType, lCollation;
    LONG lSeparatorTray;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"no finishings", {}, kNormal, 5410, 0,
       {"*Stapling None\n", "*Punching None\n", "*Collate true\n", "*XSlipSheet Off\n"}, {"BookletFold", "*Fold"}},
      {"booklet staple then a single staple", {6277, 6254}, kNormal, 5410, 0, {"*BookletFold None\n", "*Stapling Single-"},
       {"FoldStaple"}},
      {"a proof is collated", {}, kProof, 5411, 0, {"*Collate true\n"}, {"*Collate false"}},
      {"uncollated copies", {6271}, kNormal, 5411, 0, {"*Collate false\n", "*Punching 3-Hole\n"}, {}},
      {"separator from the bypass tray", {6279}, kNormal, 5410, 7151,
       {"*XSlipSheet Blank\n", "*XSlipSheetTray Tray5\n", "/SheetTray 100 put", "*Fold CLFoldInside\n"}, {}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    m_apoDevmode->m_map[DataModelIds::FEAT_MS_COLLATION] = k.lCollation;
    if (!k.vFinishings.empty()) ListOf(DataModelIds::FEAT_FINISHINGS, k.vFinishings);
    if (k.lSeparatorTray != 0)
      TrayCollection(DataModelIds::FEAT_SEPARATOR_COL, k.lSeparatorTray, 0, 419, 8140);
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrSetup, kr)) << kr << "\n" << kstrSetup;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrSetup, kr)) << kr;
  }
}

TEST_F(PsGeneratorFennickTest, ColourAndQuality) {
  struct Case {
    const char* pszName;
    LONG lEffects, lQuality, lToner;
    std::vector<std::string> vPresent, vAbsent;
  } const kCases[] = {
      {"monochrome", 5971, 0, 0,
       {"*ODColorMode Black\n", "*XImageQuality  HighSpeed\n", "*XDraftMode Off\n"}, {"XCMYKSourceColor", "XEngineScreen"}},
      {"colour", 5970, 5478, 7060,
       {"*ODColorMode Color\n", "*XImageQuality  HighResolution\n", "*XCMYKSourceColor Default\n",
        "*XOutputColorCorrection", "*XEngineScreen Automatic\n", "*XImageEnhancement True\n", "*XDraftMode On\n"},
       {}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    m_lColourEffects = k.lEffects;
    if (k.lQuality != 0) Option(DataModelIds::FEAT_PRINT_QUALITY_LEVEL, k.lQuality);
    if (k.lToner != 0) Option(DataModelIds::FEAT_TONER_SAVER, k.lToner);
    XPdlInsertionData oList;
    Build(oList);
    const std::string kstrSetup = Setup(oList);
    for (const std::string& kr : k.vPresent) EXPECT_TRUE(Has(kstrSetup, kr)) << kr << "\n" << kstrSetup;
    for (const std::string& kr : k.vAbsent) EXPECT_FALSE(Has(kstrSetup, kr)) << kr;
  }
}

// A damaged collection in the job's settings throws when it is first read:
// the job goes on with the list as it was before the generator, and the
// failure is reported.
TEST_F(PsGeneratorFennickTest, ADamagedCollectionLeavesTheListAsItWas) {
  static const unsigned char kabState[] = {
      0x41, 0x42, 0x49, 0x4c, 0x41, 0x42, 0x52, 0x4c, 0x02, 0x24, 0x00, 0x00, 0x00, 0x02, 0x00, 0x04, 0xd6, 0x1e, 0x00,
      0x00, 0x02, 0x34, 0x00, 0x00, 0x00, 0x02, 0x00, 0x04, 0x66, 0x15, 0x00, 0x00, 0x02, 0x96, 0x00, 0x00, 0x00, 0x02,
      0x00, 0x04, 0x94, 0x1b, 0x00, 0x00, 0x02, 0xa4, 0x01, 0x00, 0x00, 0x0b, 0x00, 0x01, 0x38, 0x00, 0x00, 0x00, 0x41,
      0x42, 0x52, 0x4c, 0x02, 0xd2, 0x00, 0x00, 0x00, 0x0b, 0x00, 0x01, 0x1c, 0x00, 0x00, 0x00, 0x41, 0x42, 0x52, 0x4c,
      0x02, 0xc1, 0x00, 0x00, 0x00, 0x02, 0x00, 0x04, 0xef, 0x1b, 0xae, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00,
      0x04, 0x61, 0x1a, 0x00, 0x00, 0x02, 0xa3, 0x01, 0x00, 0x00, 0x02, 0x00, 0x04, 0xcc, 0x1f, 0x00, 0x00};
  m_oJob.m_oList = AttributeBytesIndexedList(ByteBuffer(kabState, sizeof kabState));
  recordedreports::ClearReports();
  XPdlInsertionData oList;
  oList.StartUpdate();
  Code oCode(m_apoWorkflow.get());
  oCode.Initialize(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList, CXString(u"alice"), nullptr, false);
  oCode.QueueText(oList, 0, CXString(u"%!PS framing\n"), Code::PSINJECT_BEGINSTREAM,
                  PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0);
  EXPECT_TRUE(oCode.GeneratePdlInsertions(m_hPrinter, &m_oPdev, m_oJob, m_apoDevmode.get(), oList));
  oList.UpdateDone();
  ASSERT_EQ(oList.m_lstItems.size(), 1u);
  EXPECT_EQ(Bytes(oList.m_lstItems.front().bbData), "%!PS framing\n");
  EXPECT_EQ(recordedreports::CountReports(u"XPSInsertionCode::GeneratePdlInsertions"), 1u);
}

// The printer's /Custom procset and page device as stand-ins that print
// what they are given.
constexpr const char* kFennickStandIns =
    "/featurebegin{count /fb_count exch def countdictstack /fb_cds exch def}bind def\n"
    "/featurecleanup{stopped {(FEATURE REFUSED) =} if count fb_count sub {pop} repeat "
    "countdictstack fb_cds sub {end} repeat}bind def\n"
    "/Custom 16 dict dup begin\n"
    "/setjobinstruction {(JOBINSTRUCTION ) print {exch =only ( ) print ==} forall} def\n"
    "/setoutputmode {(OUTPUTMODE ) print =} def\n"
    "/setcoversheet {{exch (COVERSHEET ) print =only ( ) print ==} forall true} def\n"
    "/settargetpaper {(TARGETPAPER ) print =} def /setindexprint {(INDEXPRINT ) print =} def\n"
    "/setenvelopeflaptype {(FLAP ) print =} def /engineoptions {1 dict dup /Finisher {(A)} put} def\n"
    "/currentregioncode {-1} def /setcmykcorrection {/CMYKCorrection exch put} def\n"
    "end /ProcSet defineresource pop\n"
    "/currentpagedevice {//currentpagedevice dup length 4 add dict copy dup /PostRenderingEnhanceDetails 4 dict put "
    "dup /DeviceRenderingInfo 4 dict put dup /OutputAttributes << 0 << /OutputType (TOP) >> 30 << /OutputType "
    "(STACKER) >> >> put dup /Staple 0 put dup /Punch 0 put} bind def\n"
    "/setpagedevice {[/Staple /Punch /Fold /Booklet /MediaColor /MediaClass /Collate /Jog /NumCopies /Duplex "
    "/MediaPosition /ManualFeed /OutputType /SlipSheet] {2 copy known {(KEY ) print dup =only ( ) print 2 copy get ==} {} "
    "ifelse pop} forall //setpagedevice} bind def\n";

TEST_F(PsGeneratorFennickTest, GhostscriptRunsTheSetUpOfFennickJobs) {
  const bool fGhostscript = ordantest::ProgramExists(pjlpostscriptjob::kGhostscript);
  struct Case {
    const char* pszName;
    LONG lJobType, lTray;
    std::vector<LONG> vFinishings;
    LONG lOffset;
    std::vector<std::string> vPrinted;
  } const kCases[] = {
      {"tray 2, stapled and punched", kNormal, 7154, {6254, 6270}, 6361,
       {"KEY MediaPosition 1", "KEY Staple 3", "KEY Punch 3", "JOBINSTRUCTION Jog true", "KEY OutputType (STACKER TRAY)"}},
      {"bypass, booklet", kProof, 7151, {6277}, 6362, {"KEY ManualFeed true", "KEY Booklet true", "KEY Jog 3"}},
      {"secure, folded", kSecure, 7165, {6280}, 0, {"KEY Fold 4", "KEY MediaColor null", "KEY Collate true"}},
  };
  const std::filesystem::path kDir = std::filesystem::temp_directory_path() / ("ps-fennick-" + std::to_string(getpid()));
  std::filesystem::create_directories(kDir);
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    NewJob();
    Option(DataModelIds::FEAT_JOB_TYPE, k.lJobType);
    m_lTray = k.lTray;
    m_oPdev.SetStringItem(30, CXString(u"4711"));
    m_oPdev.SetStringItem(7, CXString(u"a) pop (b\n%%EOF"));
    ListOf(DataModelIds::FEAT_FINISHINGS, k.vFinishings);
    if (k.lOffset != 0) ListOf(DataModelIds::FEAT_JOB_OFFSET, {k.lOffset});
    XPdlInsertionData oList;
    Build(oList, CXString(u"a\"b\n@PJL EOJ"));
    const std::string kstrJob = Job(oList, kFennickStandIns);
    EXPECT_EQ(pjllinereader::CheckFramedJob(kstrJob, kSwitch), "") << kstrJob;
    if (!fGhostscript) continue;
    const size_t start = kstrJob.find(kSwitch);
    ASSERT_NE(start, std::string::npos);
    const size_t from = start + std::string(kSwitch).size();
    const size_t end = kstrJob.rfind(pjllinereader::kUel, kstrJob.size() - 10);
    const std::filesystem::path kInput = kDir / "job.ps";
    std::ofstream(kInput, std::ios::binary) << kstrJob.substr(from, end - from);
    std::string strOut;
    EXPECT_EQ(ordantest::RunProgram(pjlpostscriptjob::kGhostscript,
                                    {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=nullpage", kInput.string()},
                                    &strOut),
              0)
        << strOut;
    EXPECT_FALSE(Has(strOut, "Error")) << strOut;
    EXPECT_FALSE(Has(strOut, "FEATURE REFUSED")) << strOut;
    EXPECT_TRUE(Has(strOut, "SETUP DONE\n")) << strOut;
    for (const std::string& kr : k.vPrinted) EXPECT_TRUE(Has(strOut, kr + "\n")) << kr << "\n" << strOut;
  }
  std::filesystem::remove_all(kDir);
  if (!fGhostscript) ORDAN_PEER_MISSING("Ghostscript");
}

}  // namespace psgeneratorfennicktest
